// Whole database files: our temporary files and what killed runs left of
// them, the copy of a file offered for a restore, and a backup through
// SQLite's online backup.
#include "platform/db/ADOConnection.h"
#include "platform/db/DbEngine_p.h"
#include "platform/db/SqliteFiles_p.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Our temporary files are hidden, ".tallybridge~" + sixteen random letters
// and digits + "~" + eight hex digits of a hash of those + ".tmp", with
// SQLite's files of that name beside them: no one names a file so, so such a
// name proves the file ours. The run that made one holds a lock on it while it
// lives; without the lock it was left by a run that was killed.
const char* const SqliteCompanions[] = {"-journal", "-wal", "-shm"};

QByteArray TempCheck(const QByteArray& Random)
{
    return QCryptographicHash::hash("Tallybridge temporary file " + Random, QCryptographicHash::Sha256).toHex().left(8);
}

QByteArray TempName(const QByteArray& Random)
{
    return ".tallybridge~" + Random + '~' + TempCheck(Random) + ".tmp";
}

QByteArray RandomLetters()
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray Random(16, '0');
    for (char& C : Random)
        C = Letters[QRandomGenerator::system()->bounded(int(sizeof Letters - 1))];
    return Random;
}

void RemoveWithCompanions(const QByteArray& Name)
{
    unlink(Name.constData());
    for (const char* Suffix : SqliteCompanions)
        unlink((Name + Suffix).constData());
}

bool SameFile(const struct stat& A, const struct stat& B)
{
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

EBackupError CannotCopy(const QByteArray& Name, int Error)
{
    return EBackupError(
        QStringLiteral("Cannot copy '%1' beside the database: %2").arg(QFile::decodeName(Name), SystemError(Error)), Error);
}

// Copies the open file From, from its start, into the open file To. 0, or
// the system's error number when From could not be read; raises
// EBackupError when To cannot be written.
int CopyFileInto(int From, const QByteArray& Name, int To)
{
    std::vector<char> Block(1 << 20);
    for (off_t At = 0;;) {
        const ssize_t N = pread(From, Block.data(), Block.size(), At);
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0)
            return errno;
        if (N == 0)
            return 0;
        At += N;
        for (ssize_t Done = 0; Done < N;) {
            const ssize_t W = write(To, Block.data() + Done, size_t(N - Done));
            if (W < 0 && errno == EINTR)
                continue;
            if (W <= 0)
                throw CannotCopy(Name, W < 0 ? errno : ENOSPC);
            Done += W;
        }
    }
}

// The locks SQLite's unix files take on a database: a reader holds the
// shared range for reading while it reads; a writer takes the reserved byte
// while it writes its journal, and the pending byte and the shared range for
// writing before it writes the file itself. In write-ahead logging the
// "-shm" file holds one byte for the log's writer, one for the checkpoint and
// one for each of the readers' marks: a writer starts the log over only when
// it can take every mark but the first, and only a checkpoint writes the file.
constexpr off_t PendingByte = 0x40000000;
constexpr off_t ReservedByte = PendingByte + 1;
constexpr off_t SharedFirst = PendingByte + 2;
constexpr off_t SharedSize = 510;
constexpr off_t CheckpointByte = 121;
constexpr off_t FirstMarkByte = 124; // the marks after the first one
constexpr int MarkCount = 4;

// A lock of the open file description, not of the process: SQLite closing
// its own descriptor of the file cannot drop it, and it meets SQLite's locks
// in this process as in any other. 1: taken, 0: another holds a lock in the
// way, -1: errno tells.
int TakeLock(int Fd, short Type, off_t Start, off_t Length)
{
    struct flock L{};
    L.l_type = Type;
    L.l_whence = SEEK_SET;
    L.l_start = Start;
    L.l_len = Length;
    if (fcntl(Fd, F_OFD_SETLK, &L) == 0)
        return 1;
    return errno == EAGAIN || errno == EACCES ? 0 : -1;
}

// Whether another holds the byte At of Fd's file in any way.
bool HeldByAnother(int Fd, off_t At)
{
    struct flock L{};
    L.l_type = F_WRLCK;
    L.l_whence = SEEK_SET;
    L.l_start = At;
    L.l_len = 1;
    return fcntl(Fd, F_OFD_GETLK, &L) == 0 && L.l_type != F_UNLCK;
}

// Opens Name for reading, never through a link, as SQLite opens the files
// beside a database, and never waiting on a pipe; -1 with errno when it
// cannot.
int OpenNoFollow(const QByteArray& Name)
{
    return open(Name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

class TFd
{
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    ~TFd()
    {
        if (FFd >= 0)
            close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    TFd& operator=(TFd&& Other) noexcept
    {
        std::swap(FFd, Other.FFd);
        return *this;
    }
    int operator*() const { return FFd; }

private:
    int FFd;
};

enum class TTaken { Copied, Busy, Failed };

enum class TJournal { None, Hot, Unreadable };

// Whether SQLite takes a file beside a database as there (its unix files'
// xAccess): one it cannot look up (a name too long, a link loop) or an empty
// regular file is not.
bool SqliteFinds(const QByteArray& Name)
{
    struct stat St{};
    return stat(Name.constData(), &St) == 0 && (!S_ISREG(St.st_mode) || St.st_size > 0);
}

// Why Name, a journal, log or "-shm" beside the chosen file (Fd open on it,
// or -1), cannot be read, said of that file and not of the chosen one: a
// link, which SQLite never opens through, another kind than a regular file,
// which it cannot read as one, or the system's Error.
TDbFileCheck Unreadable(const QByteArray& Name, int Fd, int Error)
{
    struct stat St{};
    const QString File = QFile::decodeName(Name);
    if ((Fd >= 0 ? fstat(Fd, &St) : lstat(Name.constData(), &St)) == 0 && !S_ISREG(St.st_mode))
        return {S_ISLNK(St.st_mode) ? dfLinkBeside : dfNotFileBeside, File, {}, {}};
    return {dfUnreadableBeside, File, SystemError(Error), {}};
}

// Why SQLite could not open Wal as a database's log, none when it can or
// there is none: it opens none through a link, nor a folder, a socket or one
// it may not read. A pipe it opens, and reads as an empty log.
TDbFileCheck LogProblem(const QByteArray& Wal)
{
    const TFd Fd(OpenNoFollow(Wal));
    if (*Fd < 0)
        return errno == ENOENT ? TDbFileCheck{} : Unreadable(Wal, -1, errno);
    struct stat St{};
    return fstat(*Fd, &St) == 0 && S_ISDIR(St.st_mode) ? Unreadable(Wal, *Fd, 0) : TDbFileCheck{};
}

// Whether a journal SQLite would play back before reading the file is there:
// one SQLite finds, not emptied, and no writer holding the file (its own
// journal is no part of what is committed). One that SQLite cannot open or
// read (through a link, a folder, a pipe) it takes for hot and cannot play
// back, so it refuses the file then, and so do we; Problem says why. Read
// while the file is held for reading, so no one can play it back or begin
// another meanwhile; Hot keeps a hot one open.
TJournal JournalState(int Db, const QByteArray& Journal, TFd& Hot, TDbFileCheck& Problem)
{
    if (!SqliteFinds(Journal))
        return TJournal::None;
    TFd Fd(OpenNoFollow(Journal));
    int Error = errno;
    // Gone since it was looked up: its writer is done with it.
    if (*Fd < 0 && Error == ENOENT)
        return TJournal::None;
    char First = 0;
    ssize_t Read = -1;
    if (*Fd >= 0) {
        Read = pread(*Fd, &First, 1, 0);
        Error = errno;
    }
    if (Read == 0 || (Read == 1 && First == 0))
        return TJournal::None;
    struct stat St{};
    if (fstat(Db, &St) != 0 || St.st_size == 0 || HeldByAnother(Db, ReservedByte))
        return TJournal::None;
    if (Read < 0 || fstat(*Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        Problem = Unreadable(Journal, *Fd, Error);
        return TJournal::Unreadable;
    }
    Hot = std::move(Fd);
    return TJournal::Hot;
}

// Copies From, open as Fd, beside Temp as its Companion, as it is; raises
// EBackupError when our file cannot be made or written.
TTaken CopyOpen(int Fd, const QByteArray& From, const TTempFile& Temp, const char* Companion, TDbFileCheck& Problem)
{
    const TFd To(open((Temp.Name() + Companion).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (*To < 0)
        throw CannotCopy(From, errno);
    if (const int Error = CopyFileInto(Fd, From, *To)) {
        Problem = Unreadable(From, Fd, Error);
        return TTaken::Failed;
    }
    return TTaken::Copied;
}

// Copies Companion of Source, if it is there, beside Temp.
TTaken CopyCompanion(const QByteArray& Source, const TTempFile& Temp, const char* Companion, TDbFileCheck& Problem)
{
    const QByteArray From = Source + Companion;
    const TFd Fd(OpenNoFollow(From));
    struct stat St{};
    if (*Fd < 0 && errno != ENOENT) {
        Problem = Unreadable(From, -1, errno);
        return TTaken::Failed;
    }
    if (*Fd < 0 || fstat(*Fd, &St) != 0 || !S_ISREG(St.st_mode))
        return TTaken::Copied;
    return CopyOpen(*Fd, From, Temp, Companion, Problem);
}

// Holds the log of Log's database as its readers do, against what would
// change what is committed in the file and the log: the checkpoint, and the
// writer starting the log over. Its writer may go on adding commits, which a
// copy holds in part at most, and SQLite drops as a crash's.
int HoldLog(int Log)
{
    int Got = TakeLock(Log, F_RDLCK, CheckpointByte, 1);
    for (int Mark = 0; Got == 1 && Mark < MarkCount; ++Mark)
        if (const int Held = TakeLock(Log, F_RDLCK, FirstMarkByte + Mark, 1); Held != 0)
            return Held;
    return Got == 1 ? 0 : Got;
}

// Copies the database Db (the open file Source) into Temp while holding it
// as SQLite's readers do, so that no commit falls into the copy: with the
// journal SQLite would play back and, in write-ahead logging, with its log,
// then held as its readers hold it. A log beside a file whose header does not
// say write-ahead logging is no part of it.
TTaken CopyHeld(int Db, const QByteArray& Source, const TTempFile& Temp, TDbFileCheck& Problem)
{
    const auto Refused = [&](int Got) {
        Problem = {dfCannotOpen, SystemError(errno), {}, {}};
        return Got == 0 ? TTaken::Busy : TTaken::Failed;
    };
    int Got = TakeLock(Db, F_RDLCK, PendingByte, 1);
    if (Got <= 0)
        return Refused(Got);
    Got = TakeLock(Db, F_RDLCK, SharedFirst, SharedSize);
    if (Got <= 0)
        return Refused(Got);
    TakeLock(Db, F_UNLCK, PendingByte, 1);
    char Header[20] = {};
    const bool Logging = pread(Db, Header, sizeof Header, 0) == sizeof Header
        && std::memcmp(Header, "SQLite format 3", 16) == 0 && Header[19] == 2;
    const QByteArray Shm = Source + "-shm";
    const TFd Log(Logging ? OpenNoFollow(Shm) : -1);
    // Without its "-shm" no one uses the log; one who begins meanwhile makes it.
    const bool Unused = Logging && *Log < 0 && errno == ENOENT;
    if (Logging && !Unused && *Log < 0) {
        Problem = Unreadable(Shm, -1, errno);
        return TTaken::Failed;
    }
    // SQLite maps its "-shm" and, the first to use it, shortens it: a pipe or
    // a device it cannot use. A folder it opens for reading only, and keeps
    // the log's index in its own memory.
    struct stat St{};
    if (Logging && !Unused && fstat(*Log, &St) == 0 && !S_ISREG(St.st_mode) && !S_ISDIR(St.st_mode)) {
        Problem = Unreadable(Shm, *Log, 0);
        return TTaken::Failed;
    }
    if (Logging && !Unused && (Got = HoldLog(*Log)) <= 0) {
        Problem = Unreadable(Shm, *Log, errno);
        return Got == 0 ? TTaken::Busy : TTaken::Failed;
    }
    if (const int Error = CopyFileInto(Db, Source, Temp.Handle())) {
        Problem = {dfCannotOpen, SystemError(Error), {}, {}};
        return TTaken::Failed;
    }
    TTaken Taken = TTaken::Copied;
    const QByteArray Journal = Source + "-journal";
    TFd Hot(-1);
    const TJournal State = JournalState(Db, Journal, Hot, Problem);
    if (State == TJournal::Unreadable)
        return TTaken::Failed;
    // SQLite opens a log where it finds one, and in write-ahead logging makes
    // one: one it cannot open refuses the file.
    const QByteArray Wal = Source + "-wal";
    if (Logging || SqliteFinds(Wal))
        if (Problem = LogProblem(Wal); Problem.Fault != dfNone)
            return TTaken::Failed;
    // A hot journal goes beside the copy as it is: SQLite plays it back there
    // as it would beside Source, judging any super-journal it names (of one
    // transaction over several databases) itself, and then reads the log.
    // The copy's connection reaches only the copy's own files (TCopyVfs), so
    // nothing a journal names is opened or deleted.
    if (State == TJournal::Hot)
        Taken = CopyOpen(*Hot, Journal, Temp, "-journal", Problem);
    if (Taken == TTaken::Copied && Logging)
        Taken = CopyCompanion(Source, Temp, "-wal", Problem);
    if (Taken == TTaken::Copied && Unused && access(Shm.constData(), F_OK) == 0)
        return TTaken::Busy;
    return Taken;
}

// Writes every page of Source into Dest in one transaction of Dest; SQLite's
// result code. Dest's busy timeout applies to its locks.
int CopyPages(sqlite3* Source, sqlite3* Dest)
{
    sqlite3_backup* Backup = sqlite3_backup_init(Dest, "main", Source, "main");
    if (!Backup)
        return sqlite3_errcode(Dest);
    const int Step = sqlite3_backup_step(Backup, -1);
    const int Finish = sqlite3_backup_finish(Backup);
    return Step == SQLITE_DONE ? Finish : Step;
}

// Copies Source into the empty file Dest; raises EBackupError.
void CopyPagesInto(sqlite3* Source, const QByteArray& Dest, const QString& FileName)
{
    sqlite3* Db = nullptr;
    int Rc = sqlite3_open_v2(Dest.constData(), &Db, SQLITE_OPEN_READWRITE, nullptr);
    // A copy that fails is thrown away whole, so it needs no journal; each
    // write then goes to the file itself, whose errno SQLite keeps.
    if (Rc == SQLITE_OK)
        Rc = sqlite3_exec(Db, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    if (Rc == SQLITE_OK)
        Rc = CopyPages(Source, Db);
    QString Message;
    int Errno = 0;
    if (Rc != SQLITE_OK) {
        Message = EngineWords(Db, Rc);
        Errno = Db ? SystemErrno(Db, Rc) : 0;
    }
    const int CloseRc = sqlite3_close_v2(Db);
    if (Rc == SQLITE_OK && CloseRc != SQLITE_OK) {
        Rc = CloseRc;
        Message = QString::fromUtf8(sqlite3_errstr(Rc));
    }
    if (Rc != SQLITE_OK)
        throw EBackupError(QStringLiteral("Cannot back up to '%1': %2").arg(FileName, Message), Errno);
}

} // namespace

TTempFile::TTempFile(const QByteArray& Folder)
{
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const QByteArray Name = Folder + '/' + TempName(RandomLetters());
        // The usual permissions: a backup is put in place as it is.
        const int Fd = open(Name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (Fd < 0 && errno == EEXIST)
            continue;
        if (Fd < 0) {
            FError = errno;
            return;
        }
        while (flock(Fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // Another run may have found it unlocked and removed it meanwhile.
        struct stat Mine{}, Named{};
        if (fstat(Fd, &Mine) == 0 && lstat(Name.constData(), &Named) == 0 && SameFile(Mine, Named)) {
            FFd = Fd;
            FName = Name;
            return;
        }
        close(Fd);
    }
    FError = EEXIST;
}

TTempFile::~TTempFile()
{
    // A write that failed half-way may leave SQLite's journal behind.
    if (!FName.isEmpty())
        RemoveWithCompanions(FName);
    if (FFd >= 0)
        close(FFd);
}

void RemoveLeftovers(const QByteArray& Folder)
{
    static const QRegularExpression Ours(
        QStringLiteral("^(\\.tallybridge~([a-z0-9]{16})~([0-9a-f]{8})\\.tmp)(-journal|-wal|-shm)?$"));
    const QDir Dir(QFile::decodeName(Folder));
    QSet<QString> Mains;
    for (const QString& Entry :
         Dir.entryList({QStringLiteral(".tallybridge~*")}, QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch M = Ours.match(Entry);
        if (M.hasMatch() && TempCheck(M.captured(2).toLatin1()) == M.captured(3).toLatin1())
            Mains.insert(M.captured(1));
    }
    for (const QString& Main : Mains) {
        const QByteArray Name = QFile::encodeName(Dir.filePath(Main));
        const int Fd = OpenNoFollow(Name);
        struct stat St{};
        // Without the file its companions are orphans; with it, the lock says
        // whether its run still lives.
        const bool Gone = Fd < 0 ? errno == ENOENT
                                 : fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && flock(Fd, LOCK_EX | LOCK_NB) == 0;
        if (Gone)
            RemoveWithCompanions(Name);
        if (Fd >= 0)
            close(Fd);
    }
}

void RemoveSqliteLeftovers(const QString& Folder)
{
    RemoveLeftovers(QFile::encodeName(Folder));
}

QByteArray FolderOf(const QByteArray& File)
{
    return QFile::encodeName(QFileInfo(QFile::decodeName(File)).absolutePath());
}

bool SameFolder(const QByteArray& A, const QByteArray& B)
{
    std::error_code Ec;
    return std::filesystem::equivalent(A.constData(), B.constData(), Ec);
}

int SystemErrno(sqlite3* Db, int Rc)
{
    const int Code = Rc & 0xff;
    // Memory the engine could not get, which the system's number names too.
    if (Code == SQLITE_NOMEM)
        return ENOMEM;
    // A number the file kept from an earlier failure says nothing of a
    // statement the engine itself refused.
    if (Code != SQLITE_IOERR && Code != SQLITE_CANTOPEN && Code != SQLITE_FULL)
        return 0;
    int Errno = 0;
    sqlite3_file_control(Db, "main", SQLITE_FCNTL_LAST_ERRNO, &Errno);
    // A failure of the journal's or of opening: the engine's last number.
    if (Errno == 0 && Code != SQLITE_FULL)
        Errno = sqlite3_system_errno(Db);
    // SQLite keeps no number for a disk that takes nothing more.
    if (Errno == 0 && Code == SQLITE_FULL)
        Errno = ENOSPC;
    return Errno;
}

QString SystemError(int Error)
{
    return QString::fromLocal8Bit(std::strerror(Error));
}

TDbFileCheck CopySource(const QByteArray& Source, const TTempFile& Temp)
{
    // Not blocking: a pipe is refused, not waited on.
    const TFd Db(open(Source.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (*Db < 0)
        return {dfCannotOpen, SystemError(errno), {}, {}};
    struct stat St{};
    if (fstat(*Db, &St) != 0 || !S_ISREG(St.st_mode))
        return {dfNotDatabase, QStringLiteral("'%1' is not a regular file").arg(QFile::decodeName(Source)), {}, {}};
    // SQLite names a file's journal and log after the file its links lead
    // to, not after the link.
    const std::unique_ptr<char, decltype(&free)> Real(realpath(Source.constData(), nullptr), &free);
    const QByteArray Named = Real ? QByteArray(Real.get()) : Source;
    // As long as the program waits for another copy's write.
    const QDeadlineTimer Wait(BusyWaitMs);
    for (int Pause = 1;; Pause = std::min(Pause * 2, 50)) {
        TDbFileCheck Problem;
        const TTaken Taken = CopyHeld(*Db, Named, Temp, Problem);
        // The "-shm" file's locks went with its descriptor.
        TakeLock(*Db, F_UNLCK, 0, 0);
        if (Taken == TTaken::Copied)
            return {};
        if (Taken == TTaken::Failed)
            return Problem;
        if (Wait.hasExpired())
            return {dfInUse, QFile::decodeName(Source), {}, {}};
        for (const char* Companion : {"-journal", "-wal"})
            unlink((Temp.Name() + Companion).constData());
        if (ftruncate(Temp.Handle(), 0) != 0)
            throw CannotCopy(Source, errno);
        lseek(Temp.Handle(), 0, SEEK_SET);
        QThread::msleep(Pause);
    }
}

void BackupSqlite(sqlite3* Source, const QString& FileName)
{
    const QByteArray Target = QFile::encodeName(FileName);
    const QByteArray Live = sqlite3_db_filename(Source, "main");
    std::error_code Ec;
    if (std::filesystem::equivalent(Live.constData(), Target.constData(), Ec))
        throw EBackupError(QStringLiteral("'%1' is the open database itself").arg(FileName), 0);
    const QByteArray Folder = FolderOf(Target);
    RemoveLeftovers(FolderOf(Live));
    if (!SameFolder(Folder, FolderOf(Live)))
        RemoveLeftovers(Folder);
    TTempFile Temp(Folder);
    if (Temp.Name().isEmpty())
        throw EBackupError(QStringLiteral("Cannot create a file beside '%1': %2").arg(FileName, SystemError(Temp.Error())),
                           Temp.Error());
    CopyPagesInto(Source, Temp.Name(), FileName);
    if (std::rename(Temp.Name().constData(), Target.constData()) != 0) {
        const int Error = errno;
        throw EBackupError(QStringLiteral("Cannot replace '%1': %2").arg(FileName, SystemError(Error)), Error);
    }
    Temp.Release();
}
