#include "platform/db/NewDatabase.h"

#include "platform/db/SqliteFiles_p.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The working folder's path; empty, with errno set, when it has none (it was
// removed) or it cannot be named.
QByteArray WorkingFolder()
{
    std::vector<char> Buffer(4096);
    while (!getcwd(Buffer.data(), Buffer.size())) {
        if (errno != ERANGE)
            return {};
        Buffer.resize(Buffer.size() * 2);
    }
    return QByteArray(Buffer.data());
}

} // namespace

void CreateDatabaseFile(const QString& FileName, const QString& SchemaSql)
{
    if (FileName.isEmpty())
        throw EDatabaseError(QStringLiteral("No file name given"));
    // SQLite takes ":memory:" and names beginning "file:" as addresses of its
    // own, and Qt a name beginning ':' as a resource; an absolute path is
    // always the file it names.
    QByteArray Path = QFile::encodeName(FileName);
    if (!Path.startsWith('/')) {
        const QByteArray Folder = WorkingFolder();
        const int Error = errno;
        if (Folder.isEmpty())
            throw EDatabaseError(QStringLiteral("Cannot create '%1': the working folder cannot be found (%2)")
                                     .arg(FileName, SystemError(Error)));
        Path = Folder + (Folder.endsWith('/') ? "" : "/") + Path;
    }
    // SQLite deletes a journal or write-ahead log that it finds beside an
    // empty database as left over: one there is someone else's.
    for (const char* Companion : {"-journal", "-wal"}) {
        struct stat St;
        const int Found = lstat((Path + Companion).constData(), &St);
        const int Error = errno;
        if (Found == 0)
            throw EDatabaseError(QStringLiteral("Cannot create '%1': '%1%2' is already there")
                                     .arg(FileName, QLatin1String(Companion)));
        if (Error != ENOENT)
            throw EDatabaseError(QStringLiteral("Cannot create '%1': %2").arg(FileName, SystemError(Error)));
    }
    // O_EXCL makes the very name given and nothing through a link; whatever
    // holds the name already, a dangling link or a loop too, is refused. So
    // the file removed after a failure below is always the one made here, and
    // a second run on the same name never removes the first one's file.
    const int Fd = open(Path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (Fd < 0) {
        const int Error = errno;
        if (Error == EEXIST)
            throw EDatabaseError(QStringLiteral("'%1' already exists; it is not overwritten").arg(FileName));
        throw EDatabaseError(QStringLiteral("Cannot create '%1': %2").arg(FileName, SystemError(Error)));
    }
    close(Fd);
    sqlite3* Db = nullptr;
    const int Rc = sqlite3_open_v2(Path.constData(), &Db, SQLITE_OPEN_READWRITE, nullptr);
    QString Error;
    if (Rc != SQLITE_OK) {
        Error = Db ? QString::fromUtf8(sqlite3_errmsg(Db)) : QStringLiteral("out of memory");
    } else {
        const QByteArray Script = QByteArrayLiteral("BEGIN;\n") + SchemaSql.toUtf8() + QByteArrayLiteral("\nCOMMIT;");
        char* Msg = nullptr;
        if (sqlite3_exec(Db, Script.constData(), nullptr, nullptr, &Msg) != SQLITE_OK) {
            Error = QString::fromUtf8(Msg ? Msg : "error");
            sqlite3_free(Msg);
        }
    }
    sqlite3_close_v2(Db);
    if (!Error.isEmpty()) {
        unlink(Path.constData());
        throw EDatabaseError(QStringLiteral("Cannot create '%1': %2").arg(FileName, Error));
    }
}
