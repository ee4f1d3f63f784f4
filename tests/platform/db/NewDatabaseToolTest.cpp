// The tool that delivers a new database: a path makes one, an option makes none.
#include "ByteArguments.h"
#include "TestText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs the new-database tool that sits beside the test program as a child process. Each test
// checks the tool's exit code, what it prints and what it leaves in its working folder. Listing
// turns a folder into one string of files, links and fifos that is taken before and after a run
// and compared. The tests cover argument handling, entries that already hold the name or sit
// beside it, a working folder removed before the run, and eight copies racing for one name.
QString Tool()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tallybridge-newdb");
}

// Each entry of Folder: "name=text" for a file ("name=database" for one),
// "name->target" for a link, "name|" for a fifo.
QString Listing(const QString& Folder)
{
    QStringList Entries;
    const auto Filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& Name : QDir(Folder).entryList(Filter, QDir::Name)) {
        const QByteArray Path = QFile::encodeName(QDir(Folder).filePath(Name));
        struct stat St;
        // lstat does not follow links, so a link loop or a dangling link is listed as a link
        // rather than failing.
        if (lstat(Path.constData(), &St) != 0) {
            Entries.append(Name + QStringLiteral("?"));
        } else if (S_ISLNK(St.st_mode)) {
            char Target[256] = {};
            // readlink writes no terminating NUL, so only Size bytes are taken, and the buffer
            // keeps one byte back for the zeroed end.
            const ssize_t Size = readlink(Path.constData(), Target, sizeof Target - 1);
            Entries.append(Name + QStringLiteral("->") + QString::fromUtf8(Target, Size));
        } else if (S_ISFIFO(St.st_mode)) {
            Entries.append(Name + u'|');
        } else {
            QFile File(QString::fromUtf8(Path));
            const QByteArray Bytes = File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("unreadable");
            // "SQLite format 3" begins every SQLite database file, so any database the tool makes
            // is listed as "database", whatever its pages hold.
            const bool Database = Bytes.startsWith("SQLite format 3");
            Entries.append(Name + u'=' + (Database ? QStringLiteral("database") : QString::fromUtf8(Bytes)));
        }
    }
    return Entries.join(u',');
}

} // namespace

TEST(NewDatabaseTool, MakesTheFileNamedOrSaysWhyNot)
{
    const QTemporaryDir Dir;
    // The rows run in order in one folder, so each row sees the files that earlier rows made. The
    // second 账本.mdb row fails because that file already exists.
    const struct
    {
        const char* Argument;
        int Exit;
        bool Usage;        // the usage is printed
        const char* Files; // the folder afterwards
    } Rows[] = {
        {"--help", 0, true, ""},
        {"-h", 0, true, ""},
        {"-x", 2, true, ""},
        {"-", 2, true, ""},
        {"账本.mdb", 0, false, "账本.mdb"},
        {"账本.mdb", 1, false, "账本.mdb"}, // never overwritten
        {"\xFF.mdb", 1, false, "账本.mdb"},  // no UTF-8: never made under another name
        // Names SQLite would read as its own addresses make the file so named.
        {"", 1, false, "账本.mdb"},
        {":memory:", 0, false, ":memory:,账本.mdb"},
        {"file:二.mdb?vfs=unix-none", 0, false, ":memory:,file:二.mdb?vfs=unix-none,账本.mdb"},
    };
    for (const auto& Row : Rows) {
        QProcess Tool;
        Tool.setWorkingDirectory(Dir.path());
        // The argument is passed as raw bytes, so the lone 0xFF byte reaches the tool unchanged.
        StartWithByteArguments(Tool, ::Tool(), {Row.Argument});
        ASSERT_TRUE(Tool.waitForFinished(30000)) << Row.Argument;
        EXPECT_EQ(Tool.exitCode(), Row.Exit) << Row.Argument;
        const QString Said = QString::fromUtf8(Tool.readAllStandardOutput() + Tool.readAllStandardError());
        EXPECT_EQ(Said.contains(QStringLiteral("usage: tallybridge-newdb PATH")), Row.Usage) << Row.Argument << ": " << U8(Said);
        if (Row.Exit != 0) {
            EXPECT_FALSE(Said.isEmpty()) << Row.Argument << ": a tool that made nothing says why";
        }
        // Only files are listed, hidden ones included; ":memory:" and the "file:" name show up as
        // plain files.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).join(u','), U(Row.Files)) << Row.Argument;
    }
}

TEST(NewDatabaseTool, RefusesWhatHoldsTheNameOrSitsBesideItAndChangesNothing)
{
    const struct
    {
        const char* Name;
        const char* Entry;  // made before the run
        char Kind;          // 'l' a link to Text, 'p' a fifo, 'f' a file holding Text
        const char* Text;
    } Rows[] = {
        {"a link loop", "账本.mdb", 'l', "账本.mdb"},
        {"a link into a missing folder", "账本.mdb", 'l', "none/账本.mdb"},
        {"a link to a missing file", "账本.mdb", 'l', "other.mdb"},
        {"a stray journal", "账本.mdb-journal", 'f', "stray"},
        {"a fifo for a journal", "账本.mdb-journal", 'p', ""},
        {"a stray log", "账本.mdb-wal", 'f', "stray"},
        {"a fifo for a log", "账本.mdb-wal", 'p', ""},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        const QTemporaryDir Dir;
        const QByteArray Entry = QFile::encodeName(Dir.filePath(U(Row.Entry)));
        if (Row.Kind == 'l') {
            // The link's target is the text exactly as given, taken relative to the folder, so the
            // first row's link points at itself.
            ASSERT_EQ(symlink(Row.Text, Entry.constData()), 0);
        } else if (Row.Kind == 'p') {
            ASSERT_EQ(mkfifo(Entry.constData(), 0600), 0);
        } else {
            QFile File(QString::fromUtf8(Entry));
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            File.write(Row.Text);
        }
        const QString Before = Listing(Dir.path());
        QProcess Run;
        Run.setWorkingDirectory(Dir.path());
        Run.start(Tool(), {U("账本.mdb")});
        // Opening a fifo can block, so a run that has not ended within 30 seconds fails as
        // blocked.
        ASSERT_TRUE(Run.waitForFinished(30000)) << "the tool blocked";
        EXPECT_EQ(Run.exitCode(), 1);
        EXPECT_FALSE(Run.readAllStandardError().isEmpty()) << "a tool that made nothing says why";
        // A refused run leaves every entry, links and fifos included, exactly as it was before.
        EXPECT_EQ(Listing(Dir.path()), Before);
    }
}

TEST(NewDatabaseTool, RemovedWorkingFolderIsSaidAndNothingIsMadeElsewhere)
{
    const QTemporaryDir Dir;
    const QByteArray Gone = QFile::encodeName(Dir.filePath(QStringLiteral("gone")));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("gone")));
    // A name no other file under "/" has.
    const QString Name = QFileInfo(Dir.path()).fileName() + QStringLiteral(".mdb");
    QProcess Run;
    // In the child, before exec, the working folder is entered and then removed; exit code 99
    // marks a setup that failed.
    Run.setChildProcessModifier([Gone] {
        if (chdir(Gone.constData()) != 0 || rmdir(Gone.constData()) != 0)
            _exit(99);
    });
    Run.start(Tool(), {Name});
    ASSERT_TRUE(Run.waitForFinished(30000));
    // Removing the name from "/" succeeds only if the tool made the file there.
    const bool MadeUnderRoot = QFile::remove(QStringLiteral("/") + Name);
    EXPECT_FALSE(MadeUnderRoot);
    EXPECT_EQ(Run.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(Run.readAllStandardError()).contains(QStringLiteral("working folder")));
}

TEST(NewDatabaseTool, CopiesRacingForOneNameLeaveOneWholeDatabase)
{
    // A copy that loses must not take the winner's file for its own failed one.
    const QTemporaryDir Dir;
    const QByteArray Program = QFile::encodeName(Tool());
    const QByteArray Name = QFile::encodeName(Dir.filePath(QStringLiteral("账本.mdb")));
    // Each of the 16 rounds runs 8 copies, and each round starts with no file.
    for (int Round = 0; Round < 16; ++Round) {
        SCOPED_TRACE(Round);
        QFile::remove(QString::fromUtf8(Name));
        // Every copy waits for the end of Gate, so that all of them start at once.
        int Gate[2];
        ASSERT_EQ(pipe(Gate), 0);
        std::vector<pid_t> Copies;
        for (int I = 0; I < 8; ++I) {
            const pid_t Child = fork();
            if (Child == 0) {
                char Byte;
                // Each child closes its own write end, so its read returns 0 once the parent
                // closes its end too.
                close(Gate[1]);
                // Only an end-of-file read starts the tool. Any other result of the read, or a
                // failed execl, exits with 99.
                if (read(Gate[0], &Byte, 1) == 0)
                    execl(Program.constData(), Program.constData(), Name.constData(), static_cast<char*>(nullptr));
                _exit(99);
            }
            ASSERT_GT(Child, 0);
            Copies.push_back(Child);
        }
        // Closing the last write end wakes all eight copies together.
        close(Gate[1]);
        close(Gate[0]);
        int Made = 0;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (const pid_t Child : Copies) {
            int Status = 0;
            // Each copy is polled against one shared 30-second deadline and killed if it is still
            // running after it.
            while (waitpid(Child, &Status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > Deadline) {
                    kill(Child, SIGKILL);
                    waitpid(Child, &Status, 0);
                    ADD_FAILURE() << "a copy blocked";
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Only an exit with status 0 counts as a made database.
            Made += WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
        }
        EXPECT_EQ(Made, 1);
        // Exactly one database remains, with nothing beside it: no journal and no temporary file.
        EXPECT_EQ(Listing(Dir.path()), U("账本.mdb=database"));
    }
}
