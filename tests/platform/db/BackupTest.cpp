// Backups of the open database and the check of a file offered for a restore.
#include "ChildRun.h"
#include "DbTestFixture.h"

#include "platform/db/Field.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Tests backups of the fixture's open SQLite database and the checks run on a file offered for a
// restore. BackupTo is compared with the live file, run against a write that hits a lowered
// file-size limit, and tested with runs of this test program that the limit kills part way.
// RestoreFrom must sort damaged, foreign or altered files by fault, detail and column, and must
// not change them. The helpers read files without blocking and list a folder's files, hidden ones
// included, in name order, so that listings compare as plain strings.
class BackupTest : public TDbFixture
{
protected:
    QString InDir(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
    static QByteArray Read(const QString& File)
    {
        struct stat St{}; // a pipe would be waited on
        QFile F(File);
        // A missing file, a fifo or any other entry that is not a regular file reads as an empty
        // array, so the absent file and the fifo compare equal before and after a check.
        return stat(QFile::encodeName(File).constData(), &St) == 0 && S_ISREG(St.st_mode) && F.open(QIODevice::ReadOnly)
            ? F.readAll()
            : QByteArray();
    }
    static void Write(const QString& File, const QByteArray& Bytes)
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
    }
    // Hidden ones too: a temporary file left behind shows.
    static QString FilesIn(const QString& Folder)
    {
        // Sorting by name keeps the joined listing the same from run to run.
        return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name).join(u',');
    }
    QString Files() const { return FilesIn(Dir.path()); }
};

} // namespace

TEST_F(BackupTest, BackupEqualsTheOpenDatabase)
{
    Seed();
    Connection->BackupTo(InDir("备份.mdb"));
    // Page by page; only the header's change counters may differ.
    EXPECT_EQ(Read(InDir("备份.mdb")).mid(100), Read(Path).mid(100));
    // A backup onto the open database's own file, reached through a "./" path, is refused, and the
    // listing shows that no file was added or removed.
    EXPECT_THROW(Connection->BackupTo(Dir.filePath(QStringLiteral("./Tallybridge.mdb"))), EBackupError);
    EXPECT_EQ(Files(), QStringLiteral("Tallybridge.mdb,备份.mdb"));
}

TEST_F(BackupTest, FailedBackupLeavesTheEarlierFileAndNoPartialOne)
{
    // This backup is taken before Seed, so Earlier holds the database as it was without the seeded
    // data.
    Connection->BackupTo(InDir("old.mdb"));
    const QByteArray Earlier = Read(InDir("old.mdb"));
    Seed();
    // A full disk: writes past the file-size limit fail.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Saved{};
    getrlimit(RLIMIT_FSIZE, &Saved);
    rlimit Small = Saved;
    // Only the soft limit is lowered, so the process can raise it back to Saved afterwards.
    Small.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &Small);
    int Code = 0;
    try {
        Connection->BackupTo(InDir("old.mdb"));
    } catch (const EBackupError& E) {
        Code = E.ErrorCode();
    }
    // The limit and the handler are put back before any check, so the rest of the test writes
    // without the limit.
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_EQ(Code, EFBIG); // the system's number, not the engine's

    EXPECT_EQ(Read(InDir("old.mdb")), Earlier);
    EXPECT_EQ(Files(), QStringLiteral("Tallybridge.mdb,old.mdb"));
}

TEST_F(BackupTest, CheckOfAFileOfferedForARestore)
{
    Seed();
    Connection->BackupTo(InDir("good.mdb"));
    // Two hundred copies of one text line make a file large enough to be read past any header, yet
    // it is not a database.
    Write(InDir("text.mdb"), QByteArray("这不是数据库。").repeated(200));
    // other.mdb holds only a Power table, so the check reports Customer as missing.
    CreateDatabaseFile(InDir("other.mdb"), QStringLiteral("Create Table Power (PowerName Text);"));
    // Our tables by name, with another program's columns.
    CreateDatabaseFile(InDir("renamed.mdb"), SchemaText().replace(QStringLiteral("PowerName"), QStringLiteral("UserName")));
    // BigFontSize is inserted before BigFontValue, so the file has one column more than the
    // schema.
    CreateDatabaseFile(InDir("wider.mdb"), SchemaText().replace(QStringLiteral("BigFontValue "), QStringLiteral("BigFontSize INTEGER, BigFontValue ")));
    CreateDatabaseFile(InDir("trigger.mdb"), SchemaText() + QStringLiteral(
        "CREATE TRIGGER Wipe AFTER INSERT ON Bill BEGIN DELETE FROM Customer; END;"));
    CreateDatabaseFile(InDir("view.mdb"), SchemaText() + QStringLiteral("CREATE VIEW Everything AS SELECT * FROM Bill;"));
    ASSERT_EQ(mkfifo(QFile::encodeName(InDir("fifo.mdb")).constData(), 0600), 0);
    // The page of Bill's rows, wholly or one customer name in it (only the
    // indexes then tell): the file still opens and lists its tables.
    QByteArray Good = Read(InDir("good.mdb"));
    // The page size is stored big-endian in header bytes 16 and 17.
    const int PageSize = (uchar(Good[16]) << 8) | uchar(Good[17]);
    // SQLite numbers its pages from 1, so page N starts at byte (N − 1) × PageSize.
    const int Page = Open(QStringLiteral("Select rootpage From sqlite_master Where name = 'Bill'"))->Fields(0)->AsInteger();
    // Working on a copy keeps Good intact for rows.mdb; page.mdb gets Bill's whole root page
    // filled with 'Z'.
    Write(InDir("page.mdb"), QByteArray(Good).replace((Page - 1) * PageSize, PageSize, QByteArray(PageSize, 'Z')));
    const QByteArray Name = QStringLiteral("李四商行").toUtf8();
    // The search starts at the page's first byte, and the assertion below keeps the hit inside
    // Bill's page.
    const qsizetype At = Good.indexOf(Name, (Page - 1) * PageSize);
    ASSERT_LT(At, Page * PageSize);
    // Both names take 12 bytes in UTF-8, so the file keeps its size and layout and only the row
    // content changes.
    Write(InDir("rows.mdb"), Good.replace(At, Name.size(), QStringLiteral("王五商行").toUtf8()));
    // Free pages, the first of them named far past the end of the file.
    CreateDatabaseFile(InDir("freelist.mdb"), SchemaText() + QStringLiteral(
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 30) "
        "INSERT INTO Contact (ContactContent) SELECT hex(randomblob(3000)) FROM N; DELETE FROM Contact;"));
    QByteArray Freed = Read(InDir("freelist.mdb"));
    // Header bytes 36 to 39 count the free pages. The count must be nonzero for the next edit to
    // matter.
    ASSERT_NE(Freed.mid(36, 4), QByteArray(4, 0));
    // Bytes 32 to 35 name the first free trunk page; the new number lies far past the end of the
    // file.
    Write(InDir("freelist.mdb"), Freed.replace(32, 4, QByteArray::fromHex("40000000")));

    const struct
    {
        const char* File;
        TDbFileFault Fault;
        const char* Detail; // null: the engine's words, whatever they are
        // Column defaults to empty, for faults that name no column.
        const char* Column = "";
    } Rows[] = {
        {"good.mdb", dfNone, ""},
        {"text.mdb", dfNotDatabase, "file is not a database"},
        {"other.mdb", dfMissingTable, "Customer"},
        {"renamed.mdb", dfMissingColumn, "Power", "PowerName"},
        {"wider.mdb", dfExtraColumn, "PrintBigFont", "BigFontSize"},
        {"trigger.mdb", dfExtraTrigger, "Wipe"},
        {"view.mdb", dfExtraView, "Everything"},
        {"fifo.mdb", dfNotDatabase, nullptr},
        {"page.mdb", dfDamaged, nullptr},
        {"rows.mdb", dfDamaged, nullptr},
        {"freelist.mdb", dfDamaged, "Main freelist: invalid page number 1073741824"},
        {"absent.mdb", dfCannotOpen, nullptr},
    };
    for (const auto& R : Rows) {
        const QByteArray Before = Read(InDir(R.File));
        const TDbFileCheck C = Connection->RestoreFrom(InDir(R.File), SchemaText());
        EXPECT_EQ(C.Fault, R.Fault) << R.File << ": " << C.Detail.toStdString();
        // Only the first line of Detail is compared.
        EXPECT_TRUE(!R.Detail || C.Detail.section(u'\n', 0, 0) == QString::fromUtf8(R.Detail))
            << R.File << ": " << C.Detail.toStdString();
        EXPECT_EQ(C.Column, QString::fromUtf8(R.Column)) << R.File;
        // The check must leave the offered file exactly as it was, byte for byte.
        EXPECT_EQ(Read(InDir(R.File)), Before) << R.File;
    }
    // Checking a file that does not exist does not create it.
    EXPECT_FALSE(QFile::exists(InDir("absent.mdb")));
}

TEST_F(BackupTest, WhatKilledRunsLeftIsRemovedByTheNextRun)
{
    const QString Folder = InDir("备份");
    // The other side: a run of this test program that a full disk kills half-way.
    if (const QStringList Run = qEnvironmentVariable("TB_KILLED_RUN").split(u'|'); Run.size() == 3) {
        TADOConnection Other;
        Other.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + Run[1]);
        Other.Open();
        rlimit Small{32768, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &Small);
        if (Run[0] == u"backup")
            Other.BackupTo(Run[2]);
        else
            Other.RestoreFrom(Run[2], SchemaText());
        return;
    }
    Seed();
    // Twenty rows of 2000 characters add about 40000 bytes, more than the 32768-byte limit, so the
    // killed run really reaches it.
    for (int i = 0; i < 20; ++i)
        Connection->Execute(QStringLiteral("Insert Into Contact (ContactUser, ContactContent) Values (2, '%1')").arg(QString(2000, u'x')));
    ASSERT_TRUE(QDir().mkpath(Folder));
    Connection->BackupTo(Folder + QStringLiteral("/good.mdb"));
    // Files a user named, whatever they look like, stay where a backup writes
    // and where a restore reads.
    for (const QString& Where : {Dir.path(), Folder})
        for (const char* Name : {"good.mdb.backup", "账本.tallybridge-backup", "年末结账.mdb.tallybridge-2026Q4",
                                 "备忘.tallybridge-abcdef-wal", "other.mdb.tallybridge-Ab12Cd"})
            Write(Where + u'/' + QString::fromUtf8(Name), "mine");
    const auto AllFiles = [&] { return Files() + u'|' + FilesIn(Folder); };
    const QString Before = AllFiles();
    // Entries that are not in this list later on are what the killed run left in the folder.
    const QStringList BeforeInFolder = QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QString Backup = QStringLiteral("backup|%1|%2/new.mdb").arg(Path, Folder);
    const QString Restore = QStringLiteral("restore|%1|%2/good.mdb").arg(Path, Folder);
    const struct
    {
        const char* Name;
        QString Killed;    // TB_KILLED_RUN of the run that is killed
        const char* Then;  // the runs that follow: b a backup into the folder, r a restore from it
        bool Alive = false; // what the killed backup left is locked, as by a run that goes on, during the first
    } Rows[] = {
        {"a killed backup, then a backup", Backup, "b"},
        {"a killed backup, then a restore from its folder, then a backup", Backup, "rb"},
        {"a killed restore, then a restore", Restore, "r"},
        {"a killed restore, then a backup", Restore, "b"},
        {"a killed backup whose file seems in use, then two backups", Backup, "bb", true},
    };
    for (const auto& Row : Rows) {
        const QTemporaryDir RunTemp;
        QProcess Run;
        QProcessEnvironment Env = ChildRunEnvironment(RunTemp.path());
        Env.insert(QStringLiteral("TB_KILLED_RUN"), Row.Killed);
        Run.setProcessEnvironment(Env);
        // The child reruns only this test, which takes the child branch above.
        Run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=BackupTest.WhatKilledRunsLeftIsRemovedByTheNextRun")});
        ASSERT_TRUE(Run.waitForFinished(60000)) << Row.Name;
        // The child must die from the size limit, and it must have left something behind.
        ASSERT_EQ(Run.exitStatus(), QProcess::CrashExit) << Row.Name;
        ASSERT_NE(AllFiles(), Before) << Row.Name;
        std::vector<int> Locks;
        // For the Alive row, each new entry in the folder gets an exclusive flock that is held
        // through the first step.
        for (const QString& Entry : QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (Row.Alive && !BeforeInFolder.contains(Entry)) {
                Locks.push_back(open(QFile::encodeName(Folder + u'/' + Entry).constData(), O_RDONLY | O_CLOEXEC));
                ASSERT_EQ(flock(Locks.back(), LOCK_EX), 0) << Row.Name;
            }
        for (const char* Step = Row.Then; *Step; ++Step) {
            if (*Step == 'r') {
                // A restore from the folder must still succeed with the leftovers present.
                EXPECT_EQ(Connection->RestoreFrom(Folder + QStringLiteral("/good.mdb"), SchemaText()).Fault, dfNone);
            } else {
                Connection->BackupTo(Folder + QStringLiteral("/new.mdb"));
                // The new backup is removed so that the listing can return to Before.
                EXPECT_TRUE(QFile::remove(Folder + QStringLiteral("/new.mdb")));
            }
            // Between steps the leftover must survive. The locks are released only after the first
            // step.
            if (Step[1]) {
                EXPECT_NE(AllFiles(), Before) << Row.Name << ": the leftover stays after " << Step - Row.Then + 1;
                for (const int Lock : Locks)
                    close(Lock);
                Locks.clear();
            }
        }
        // After the last step, only the files from before the killed run remain.
        EXPECT_EQ(AllFiles(), Before) << Row.Name;
    }
}
