// Backing the database up and restoring it: the answers a user gives, what is
// said, and what happens to the open data.
#include "AppFixture.h"
#include "ChildRun.h"

#include "app/DataMaintenance.h"
#include "platform/gui/Application.h"
#include "platform/gui/FileDialogs.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <linux/capability.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sqlite3.h>
#include <string_view>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Another copy of the program on the same database: this test program run
// again as the other side of RestoreBesideASecondCopy, answering each command
// line with one line.
class TSecondCopy
{
public:
    explicit TSecondCopy(const QString& Database)
    {
        QProcessEnvironment Env = ChildRunEnvironment(FTemp.path());
        Env.insert(QStringLiteral("TB_SECOND_COPY"), Database);
        FProcess.setProcessEnvironment(Env);
        FProcess.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=DataMaintenanceTest.RestoreBesideASecondCopy")});
    }
    ~TSecondCopy() { Kill(); }
    QString Ask(const char* Command)
    {
        FProcess.write(QByteArray(Command) + '\n');
        for (;;) {
            while (!FProcess.canReadLine())
                if (!FProcess.waitForReadyRead(30000))
                    return QStringLiteral("no answer");
            const QByteArray Line = FProcess.readLine().trimmed();
            if (Line.startsWith("=>"))
                return QString::fromUtf8(Line.mid(2).trimmed());
        }
    }
    void Kill()
    {
        FProcess.kill();
        FProcess.waitForFinished();
    }

private:
    QTemporaryDir FTemp;
    QProcess FProcess;
};

// While it lives, this thread opens only what the files' modes let it: the
// superuser's rights to pass them over are dropped (another user has none).
class TModesOnly
{
public:
    TModesOnly()
    {
        syscall(SYS_capget, &FHeader, FSaved);
        __user_cap_data_struct Data[2];
        std::memcpy(Data, FSaved, sizeof Data);
        Data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        EXPECT_EQ(syscall(SYS_capset, &FHeader, Data), 0) << std::strerror(errno);
    }
    ~TModesOnly() { syscall(SYS_capset, &FHeader, FSaved); }
    TModesOnly(const TModesOnly&) = delete;
    TModesOnly& operator=(const TModesOnly&) = delete;

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
};

// The rows a restore of a file made with TaggedRows brings: its account,
// customer, document and contact record.
const char* const TaggedRowsSql =
    "Select AccountName || '|' || CustomerName || '|' || typeof(CustomerOwe) || ' ' || CustomerOwe "
    "|| '|' || BillUser || '|' || ContactHead || length(ContactContent) "
    "From Account, Customer, Bill, Contact "
    "Where AccountIndex = 2 And CustomerIndex = 2 And BillIndex = 2 And ContactIndex = 2";

QString TaggedState(const QString& Tag)
{
    return QStringLiteral("%1|%1客户A|real 12.5|%1客户A|来访😀20000").arg(Tag);
}

class DataMaintenanceTest : public TAppFixture
{
protected:
    void TearDown() override
    {
        Application()->ResetTerminated();
        TAppFixture::TearDown();
    }
    // A restore of File through the program's own dialog, every question
    // answered Yes; the message after the warning. Beside the database it
    // makes only the database's journal and files whose names prove them ours.
    static QString RestoreChosen(const QString& File)
    {
        Application()->ResetTerminated();
        TModalSeam::ClearMessages();
        TModalHandlers Handlers(nullptr, [](const TMessageRequest&) { return mrYes; },
                                [&](const TFileRequest&) { return File; });
        TOpenDialog Dialog;
        const int Watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(Watch, QFile::encodeName(AppPath).constData(), IN_CREATE | IN_MOVED_TO);
        RestoreDatabase(Dialog);
        alignas(inotify_event) char Events[1 << 16];
        for (ssize_t N; (N = read(Watch, Events, sizeof Events)) > 0;)
            for (const char* At = Events; At < Events + N; At += sizeof(inotify_event) + reinterpret_cast<const inotify_event*>(At)->len)
                if (const QString Made = QString::fromUtf8(reinterpret_cast<const inotify_event*>(At)->name);
                    Made != QLatin1String("Tallybridge.mdb-journal") && !Made.startsWith(QLatin1String(".tallybridge~")))
                    ADD_FAILURE() << Made.toStdString();
        close(Watch);
        return TModalSeam::MessageTexts().value(1);
    }
    QString Accounts()
    {
        TADOQuery Q;
        Q.SetConnection(ShareDataModule->ADOConnection1);
        Q.SQL()->Add(QStringLiteral("Select AccountName From Account Where AccountIndex > 1 Order By AccountIndex"));
        Q.Open();
        QStringList Names;
        for (; !Q.Eof(); Q.Next())
            Names << Q.Fields(0)->AsString();
        return Names.join(u',');
    }
    // The other side of a two-copy test, on the first copy's database.
    void ServeAsSecondCopy(const QString& Database)
    {
        TADOConnection* Connection = ShareDataModule->ADOConnection1;
        Connection->SetConnectionString(JetConnectionString(Database, DatabasePassword));
        Connection->Open();
        for (std::string Line; std::getline(std::cin, Line);) {
            QString Answer;
            try {
                if (Line == "accounts") {
                    Answer = Accounts();
                } else if (Line == "save") {
                    Exec(QStringLiteral("Insert Into Account (AccountName) Values ('新帐户')"));
                    Answer = QStringLiteral("saved");
                } else if (Line.starts_with("keep")) {
                    std::cout << "=> started" << std::endl;
                    Answer = KeepWorking(Line);
                } else if (Line == "hold reading") {
                    // A long report's read, or a database browser's: held until the copy ends.
                    sqlite3* Reader = nullptr;
                    sqlite3_open(QFile::encodeName(Database).constData(), &Reader);
                    Answer = sqlite3_exec(Reader, "BEGIN; SELECT count(*) FROM Contact;", nullptr, nullptr, nullptr) == SQLITE_OK
                        ? QStringLiteral("holding")
                        : QString::fromUtf8(sqlite3_errmsg(Reader));
                } else if (Line.starts_with("hold")) {
                    // More than the page cache holds: pages reach the file, the journal stays
                    // beside it. One row stays in memory: others may read meanwhile.
                    Connection->BeginTrans();
                    for (int i = 0, Rows = Line.starts_with("hold one") ? 1 : 500; i < Rows; ++i)
                        Exec(QStringLiteral("Insert Into Contact (ContactUser, ContactContent) Values (2, '%1')")
                                 .arg(QString(2000, u'记')));
                    Answer = QStringLiteral("holding");
                }
            } catch (const Exception& E) {
                Answer = E.Message();
            }
            std::cout << "=> " << Answer.toStdString() << std::endl;
            if (Line.ends_with("briefly")) {
                QThread::msleep(300);
                Connection->CommitTrans();
            }
        }
    }
    // Until the next command line: commits that keep the first account's
    // base equal to the number of customers ("keep writing", in write-ahead
    // logging "keep logging"), or reads of the account list as the program
    // reads it. How many failed of how many.
    QString KeepWorking(const std::string& How)
    {
        const bool Writing = How != "keep reading";
        if (How == "keep logging")
            Exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        if (Writing)
            Exec(QStringLiteral("PRAGMA synchronous = OFF"));
        TADOConnection* Connection = ShareDataModule->ADOConnection1;
        int Done = 0, Failed = 0;
        for (pollfd Next{0, POLLIN, 0}; poll(&Next, 1, 0) == 0; ++Done) {
            try {
                if (!Writing) {
                    TADOQuery Q;
                    Q.SetConnection(Connection);
                    Failed += !OpenSQL(&Q, QStringLiteral("Select * From Account Where AccountIndex > 1"),
                                       QStringLiteral("数据库打开失败"));
                    continue;
                }
                Connection->BeginTrans();
                Exec(QStringLiteral("Insert Into Customer (CustomerName) Values ('客户%1')").arg(Done));
                Exec(QStringLiteral("Update Account Set AccountBase = (Select Count(*) - 1 From Customer) Where AccountIndex = 2"));
                Connection->CommitTrans();
            } catch (const Exception&) {
                ++Failed;
                if (Connection->InTransaction())
                    Connection->RollbackTrans();
            }
        }
        return QStringLiteral("%1 of %2 failed").arg(Failed).arg(Done);
    }
    static QString InFolder(const char* Name) { return BackupFolder() + u'/' + QString::fromUtf8(Name); }
    static QByteArray Read(const QString& File)
    {
        // A pipe would hold the test until a writer came.
        QFile F(File);
        return QFileInfo(File).isFile() && F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    static void Write(const QString& File, const QByteArray& Bytes)
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
    }
    // Leaves a socket's name at File, as a server that is gone leaves it.
    static void MakeSocket(const QString& File)
    {
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        const QByteArray Name = QFile::encodeName(File);
        ASSERT_LT(size_t(Name.size()), sizeof Address.sun_path) << Name.constData();
        std::memcpy(Address.sun_path, Name.constData(), size_t(Name.size()));
        const int Socket = socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0) << std::strerror(errno);
        close(Socket);
    }
    // A left-over copy beside the database would show here.
    static QString ProgramFiles() { return QDir(AppPath).entryList(QDir::Files | QDir::Hidden | QDir::System).join(u','); }
    // Runs Sql on File through a plain connection of its own and, while that
    // still holds what it wrote in its Companion (the journal or the log),
    // copies both aside, closes it and puts the copies back: the file is left
    // as a run killed at that moment would leave it. Committed: the file as
    // its transaction left it, with the journal as it stood.
    static void LeaveInFlight(const QString& File, const char* Sql, const char* Companion, bool Committed = false)
    {
        sqlite3* Db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(File).constData(), &Db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(Db);
        const QByteArray Main = Read(File);
        const QByteArray Side = Read(File + QString::fromLatin1(Companion));
        if (Committed) {
            ASSERT_EQ(sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(Db);
        }
        sqlite3_close(Db);
        ASSERT_FALSE(Side.isEmpty());
        if (!Committed)
            Write(File, Main);
        Write(File + QString::fromLatin1(Companion), Side);
    }
    // Ends File's journal naming Super as the super-journal of its
    // transaction, as SQLite writes that: the lock-byte page's number, the
    // name, its length, the sum of its bytes and the journal's magic.
    static void NameSuperJournal(const QString& File, const QString& Super)
    {
        const QByteArray Name = QFile::encodeName(Super);
        QByteArray Record;
        const auto Number = [&](quint32 N) { Record += QByteArray::number(N, 16).rightJustified(8, '0'); };
        quint32 Sum = 0;
        for (const char C : Name)
            Sum += quint32(C);
        Number(0x40000000 / 4096 + 1);
        Record += Name.toHex();
        Number(quint32(Name.size()));
        Number(Sum);
        QFile F(File + QStringLiteral("-journal"));
        ASSERT_TRUE(F.open(QIODevice::Append));
        F.write(QByteArray::fromHex(Record + "d9d505f920a163d7"));
    }
    // Files beside the program that a chosen file's journal may name.
    static QString StandIn(const char* Name) { return AppPath + QStringLiteral("stand-in/") + QString::fromUtf8(Name); }
    // Runs Sql on File through a plain connection of its own.
    static void Run(const QString& File, const char* Sql, int ReservedBytes = 0)
    {
        sqlite3* Db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(File).constData(), &Db), SQLITE_OK);
        if (ReservedBytes)
            sqlite3_file_control(Db, "main", SQLITE_FCNTL_RESERVE_BYTES, &ReservedBytes);
        EXPECT_EQ(sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(Db);
        sqlite3_close(Db);
    }
    // The first column of the one row of Sql on File through a plain
    // connection, or what SQLite says against it.
    static QString PlainScalar(const QString& File, const QString& Sql)
    {
        sqlite3* Db = nullptr;
        sqlite3_open(QFile::encodeName(File).constData(), &Db);
        sqlite3_stmt* S = nullptr;
        const bool Row = sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &S, nullptr) == SQLITE_OK
            && sqlite3_step(S) == SQLITE_ROW;
        const QString Value = QString::fromUtf8(Row ? reinterpret_cast<const char*>(sqlite3_column_text(S, 0)) : sqlite3_errmsg(Db));
        sqlite3_finalize(S);
        sqlite3_close(Db);
        return Value;
    }
    // What SQLite itself reads of File, its journal and its log, as the
    // restored rows are read: from copies of them in a folder of their own.
    static QString SqliteReads(const QString& File)
    {
        const QString Copy = AppPath + QStringLiteral("sqlite/") + QFileInfo(File).fileName();
        QDir().mkpath(QFileInfo(Copy).path());
        for (const QString& Companion : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
            QFile::remove(Copy + Companion);
            QFile::copy(File + Companion, Copy + Companion);
        }
        return PlainScalar(Copy, U(TaggedRowsSql));
    }
    // Gives File a hot journal, made by hand, that rolls Change back: every
    // page Change alters, the root page of Last (a table or an index) last.
    // The pages keep 255 bytes of their own, and that last page's end in a
    // super-journal record naming StandIn("notes.txt"): its name, length, sum
    // and the first half of its magic, where the record's checksum is the
    // second half. Then SQLite itself reads the state before Change from it.
    static void EndInSuperRecord(const QString& File, const char* Change, const char* Last)
    {
        constexpr int Reserved = 255;
        Run(File, "VACUUM", Reserved);
        const QByteArray Before = Read(File);
        Run(File, Change);
        const QByteArray After = Read(File);
        const int Size = (uchar(Before[16]) << 8 | uchar(Before[17])) == 1 ? 65536 : uchar(Before[16]) << 8 | uchar(Before[17]);
        ASSERT_EQ(uchar(Before[20]), Reserved);
        ASSERT_EQ(After.size(), Before.size());
        const int Root = PlainScalar(File, QStringLiteral("Select rootpage From sqlite_master Where name = '%1'").arg(U(Last))).toInt();
        QList<int> Pages;
        for (int Page = 1; Page <= Before.size() / Size; ++Page)
            if (Page != Root && Before.mid((Page - 1) * Size, Size) != After.mid((Page - 1) * Size, Size))
                Pages << Page;
        ASSERT_NE(Before.mid((Root - 1) * Size, Size), After.mid((Root - 1) * Size, Size)) << Last;
        Pages << Root;
        const auto Number = [](quint32 N) { return QByteArray::fromHex(QByteArray::number(N, 16).rightJustified(8, '0')); };
        const QByteArray Name = QFile::encodeName(StandIn("notes.txt"));
        ASSERT_LE(Name.size() + 12, Reserved);
        quint32 Sum = 0;
        for (const char C : Name)
            Sum += quint32(C);
        QByteArray Tail = Before.mid((Root - 1) * Size, Size);
        Tail.replace(Size - 12 - Name.size(), 12 + Name.size(), Name + Number(Name.size()) + Number(Sum) + QByteArray::fromHex("d9d505f9"));
        // A page record's checksum: the journal's nonce and every 200th byte from the end.
        const auto Weight = [&](const QByteArray& Page) {
            quint32 W = 0;
            for (int I = Size - 200; I > 0; I -= 200)
                W += uchar(Page[I]);
            return W;
        };
        const quint32 Nonce = 0x20a163d7u - Weight(Tail);
        QByteArray Journal = QByteArray::fromHex("d9d505f920a163d7") + Number(quint32(Pages.size())) + Number(Nonce)
            + Number(quint32(Before.size() / Size)) + Number(512) + Number(quint32(Size));
        Journal += QByteArray(512 - Journal.size(), '\0');
        for (const int Page : Pages) {
            const QByteArray Old = Page == Root ? Tail : Before.mid((Page - 1) * Size, Size);
            Journal += Number(quint32(Page)) + Old + Number(Nonce + Weight(Old));
        }
        Write(File + QStringLiteral("-journal"), Journal);
        // SQLite plays it back whole, and deletes the file it names.
        EXPECT_EQ(SqliteReads(File), TaggedState(QFileInfo(File).completeBaseName()));
        EXPECT_FALSE(QFile::exists(StandIn("notes.txt")));
        Write(StandIn("notes.txt"), "备忘");
    }
    // Every table, index and trigger of a database, as its statements.
    static QString SchemaOf(TADOConnection* Connection)
    {
        TADOQuery Q;
        Q.SetConnection(Connection);
        Q.SQL()->Add(QStringLiteral("Select type || ' ' || name || ' ' || ifnull(sql, '') From sqlite_master Order By name"));
        Q.Open();
        QStringList Objects;
        for (; !Q.Eof(); Q.Next())
            Objects << Q.Fields(0)->AsString();
        return Objects.join(u'\n');
    }
    // The program's own work after a restore: a customer and a document
    // stored, the first of them changed and the new one removed, as the
    // windows do; empty text when it all went through, else what failed.
    static QString StoreChangeAndRemove()
    {
        try {
            for (const char* Table : {"Customer", "Bill"}) {
                const bool Bill = Table == std::string_view("Bill");
                const QString Name = Bill ? QStringLiteral("BillUser") : QStringLiteral("CustomerName");
                TADOQuery Q;
                Q.SetConnection(ShareDataModule->ADOConnection1);
                Q.SQL()->Add(QStringLiteral("Select * From %1 Where %1Index > 1 Order By %1Index").arg(U(Table)));
                Q.Open();
                Q.Append();
                Q.FieldByName(Name)->SetAsString(QStringLiteral("新客户A"));
                Q.FieldByName(Bill ? QStringLiteral("BillSum") : QStringLiteral("CustomerOwe"))->SetAsFloat(5000);
                Q.Post();
                Q.First();
                Q.Edit();
                Q.FieldByName(Name)->SetAsString(Q.FieldByName(Name)->AsString() + QStringLiteral("a"));
                Q.Post();
                Q.Last();
                Q.Delete();
            }
        } catch (const Exception& E) {
            return E.Message();
        }
        return QString();
    }
};

// What a file offered for a restore holds besides its schema: an account, a
// customer and a document named after it, and a contact record with text the
// program stores (an emoji, a note of 20,000 characters).
QString TaggedRows(const QString& Tag)
{
    return QStringLiteral(
               "\nINSERT INTO Account (AccountIndex, AccountName) VALUES (2, '%1');"
               "\nINSERT INTO Customer (CustomerIndex, CustomerName, CustomerOwe, CustomerMan) VALUES (2, '%1客户A', '12.5', '%1');"
               "\nINSERT INTO Bill (BillIndex, BillUser, BillSum) VALUES (2, '%1客户A', 100);"
               "\nINSERT INTO Contact (ContactIndex, ContactUser, ContactHead, ContactContent) "
               "VALUES (2, 2, '来访😀', replace(hex(zeroblob(20000)), '00', '记'));\n")
        .arg(Tag);
}

// A change a writer killed before its commit leaves in the file, with its journal.
const char* const Uncommitted = "PRAGMA cache_size = 1; BEGIN; UPDATE Account SET AccountName = 'uncommitted'; "
                                "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 200) "
                                "INSERT INTO Contact (ContactContent) SELECT hex(randomblob(2000)) FROM N;";

// The first free-list trunk page of a database file, set to a page far past its end.
void DamageFreeList(const QString& File)
{
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    const QByteArray Header = F.read(40);
    ASSERT_NE(Header.mid(36, 4), QByteArray(4, 0)) << "no free pages";
    F.seek(32);
    F.write(QByteArray::fromHex("40000000"));
}

} // namespace

TEST_F(DataMaintenanceTest, BackupAnswers)
{
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    Write(InFolder("older.mdb"), "an older backup");
    const struct
    {
        QString Answer;
        const char* Message;
        bool Limited = false; // files may not grow past 8 KB: the system says EFBIG (27)
    } Rows[] = {
        {QString(), nullptr},
        {InFolder("new.mdb"), "恭喜您，数据库备份成功"},
        {InFolder("older.mdb"), "恭喜您，数据库备份成功"},
        {AppPath + QStringLiteral("./Tallybridge.mdb"), "数据库备份失败：不能覆盖正在使用的数据库文件"},
        {AppPath + QStringLiteral("none/new.mdb"), "数据库备份失败，失败号为：2"},
        {InFolder("limited.mdb"), "数据库备份失败，失败号为：27", true},
    };
    const QByteArray Live = Read(AppPath + QStringLiteral("Tallybridge.mdb"));
    rlimit Saved{};
    getrlimit(RLIMIT_FSIZE, &Saved);
    for (const auto& Row : Rows) {
        QString Asked;
        TModalHandlers Handlers(nullptr, nullptr, [&](const TFileRequest& R) {
            Asked = R.FileName + u'|' + R.InitialDir;
            if (Row.Limited) {
                const rlimit Small{8192, Saved.rlim_max};
                setrlimit(RLIMIT_FSIZE, &Small);
            }
            return Row.Answer;
        });
        TSaveDialog Dialog;
        BackupDatabase(Dialog);
        if (Row.Limited)
            setrlimit(RLIMIT_FSIZE, &Saved);
        EXPECT_EQ(TModalSeam::MessageTexts(), Row.Message ? QStringList{QString::fromUtf8(Row.Message)} : QStringList());
        EXPECT_EQ(Asked, QStringLiteral("Tallybridge业务软件%1.mdb|").arg(DateToStr(Date())) + BackupFolder());
        if (QString::fromUtf8(Row.Message).startsWith(u"恭喜")) {
            EXPECT_TRUE(Read(Row.Answer).startsWith("SQLite format 3")) << Row.Answer.toStdString();
        }
    }
    EXPECT_EQ(Read(AppPath + QStringLiteral("Tallybridge.mdb")), Live);
    EXPECT_EQ(ProgramFiles(), QStringLiteral("Tallybridge.mdb"));
}

// The program as started, with nothing of a test's own: this test program
// run again under a file-size limit (its application object is the
// program's). A backup past the limit is refused with the system's number and
// the program goes on.
TEST_F(DataMaintenanceTest, BackupPastTheFileSizeLimitLeavesTheProgramRunning)
{
    if (qEnvironmentVariableIsSet("TB_FILE_SIZE_LIMIT")) {
        ASSERT_TRUE(QDir().mkpath(BackupFolder()));
        rlimit Limit{};
        getrlimit(RLIMIT_FSIZE, &Limit);
        Limit.rlim_cur = 8192;
        setrlimit(RLIMIT_FSIZE, &Limit);
        TModalHandlers Handlers(nullptr, nullptr, [](const TFileRequest&) { return InFolder("limited.mdb"); });
        TSaveDialog Dialog;
        BackupDatabase(Dialog);
        std::cout << "=> " << TModalSeam::MessageTexts().join(u'/').toStdString() << std::endl;
        return;
    }
    const QTemporaryDir Temp;
    QProcess Run;
    QProcessEnvironment Env = ChildRunEnvironment(Temp.path());
    Env.insert(QStringLiteral("TB_FILE_SIZE_LIMIT"), QStringLiteral("8192"));
    Run.setProcessEnvironment(Env);
    Run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=DataMaintenanceTest.BackupPastTheFileSizeLimitLeavesTheProgramRunning")});
    ASSERT_TRUE(Run.waitForFinished(60000));
    EXPECT_EQ(Run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Run.exitCode(), 0);
    EXPECT_TRUE(Run.readAllStandardOutput().contains(QStringLiteral("=> 数据库备份失败，失败号为：27\n").toUtf8()));
}

TEST_F(DataMaintenanceTest, BackupFolderThatCannotBeMadeStopsBeforeTheDialog)
{
    Write(BackupFolder(), "a file where the folder should be");
    TModalHandlers Handlers(nullptr, nullptr, [](const TFileRequest&) -> QString { throw Exception("asked"); });
    TSaveDialog Dialog;
    BackupDatabase(Dialog);
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{QStringLiteral("数据库备份目录创建失败，请检查磁盘属性是否只读")});
}

TEST_F(DataMaintenanceTest, RestoreAnswers)
{
    Exec(QStringLiteral("Insert Into Account (AccountName) Values ('旧帐户')"));
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    ShareDataModule->ADOConnection1->BackupTo(InFolder("good.mdb"));
    Write(InFolder("text.mdb"), QByteArray("这不是数据库。").repeated(300));
    // Another program's database: the same twelve tables, not the same columns.
    CreateDatabaseFile(InFolder("foreign.mdb"), DeliveredSchema().replace(QStringLiteral("PowerName"), QStringLiteral("UserName")));
    CreateDatabaseFile(InFolder("trigger.mdb"), DeliveredSchema() + QStringLiteral(
        "CREATE TRIGGER Wipe AFTER INSERT ON Bill BEGIN DELETE FROM Customer; END;"));
    ASSERT_EQ(mkfifo(QFile::encodeName(InFolder("fifo.mdb")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(InFolder("folder.mdb")));
    // A database in write-ahead logging whose last commit is in its log only:
    // its connection stays open through the restore.
    CreateDatabaseFile(InFolder("wal.mdb"), DeliveredSchema());
    TADOConnection Logging;
    Logging.SetConnectionString(JetConnectionString(InFolder("wal.mdb"), DatabasePassword));
    Logging.Execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    Logging.Execute(QStringLiteral("Insert Into Account (AccountName) Values ('日志帐户')"));
    ASSERT_TRUE(QFile::exists(InFolder("wal.mdb-wal")));
    Exec(QStringLiteral("Delete From Account Where AccountName = '旧帐户'"));

    const QString Warning = QStringLiteral("数据库恢复将导致当前数据全部丢失，是否继续？");
    const struct
    {
        TModalResult AtWarning;
        const char* File; // empty: Cancel
        const char* Message;
        const char* Accounts = "";
    } Rows[] = {
        {mrNo, "good.mdb", nullptr},
        {mrYes, "", nullptr},
        {mrYes, "text.mdb", "数据库恢复失败：所选文件不是数据库文件"},
        {mrYes, "foreign.mdb", "数据库恢复失败：所选数据库的数据表 Power 缺少列 PowerName"},
        {mrYes, "trigger.mdb", "数据库恢复失败：所选数据库多出触发器 Wipe"},
        {mrYes, "fifo.mdb", "数据库恢复失败：所选文件不是数据库文件"},
        {mrYes, "folder.mdb", "数据库恢复失败：所选文件不是数据库文件"},
        {mrYes, "../Tallybridge.mdb", "数据库恢复失败：所选文件就是正在使用的数据库文件"},
        {mrYes, "wal.mdb", "恭喜您，数据库恢复成功，请重新启动软件", "日志帐户"},
        {mrYes, "good.mdb", "恭喜您，数据库恢复成功，请重新启动软件", "旧帐户"},
    };
    for (const auto& Row : Rows) {
        Application()->ResetTerminated();
        const bool Good = QString::fromUtf8(Row.Message).startsWith(u"恭喜");
        QString Asked;
        TModalHandlers Handlers(
            nullptr, [&](const TMessageRequest& M) { return M.Text == Warning ? Row.AtWarning : mrOk; },
            [&](const TFileRequest& R) {
                Asked = R.FileName + u'|' + R.InitialDir;
                return *Row.File ? InFolder(Row.File) : QString();
            });
        TOpenDialog Dialog;
        RestoreDatabase(Dialog);
        EXPECT_EQ(TModalSeam::MessageTexts().join(u'/'),
                  Warning + (Row.Message ? u'/' + QString::fromUtf8(Row.Message) : QString()));
        EXPECT_EQ(Asked, Row.AtWarning == mrYes ? QStringLiteral("*.mdb|") + BackupFolder() : QString());
        EXPECT_TRUE(ShareDataModule->ADOConnection1->Connected());
        EXPECT_EQ(Accounts(), QString::fromUtf8(Row.Accounts)) << Row.File;
        EXPECT_EQ(Application()->Terminated(), Good);
        EXPECT_EQ(ProgramFiles(), QStringLiteral("Tallybridge.mdb"));
    }
}

TEST_F(DataMaintenanceTest, RestoreBesideASecondCopy)
{
    if (const QString Database = qEnvironmentVariable("TB_SECOND_COPY"); !Database.isEmpty())
        return ServeAsSecondCopy(Database);
    Exec(QStringLiteral("Insert Into Account (AccountName) Values ('旧帐户')"));
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    ShareDataModule->ADOConnection1->BackupTo(InFolder("good.mdb"));
    const QString Restored = QStringLiteral("恭喜您，数据库恢复成功，请重新启动软件");
    const struct
    {
        const char* Name;
        const char* Hold; // what the other copy does before the restore
        QString Message;
    } Rows[] = {
        {"idle", nullptr, Restored},
        {"writing until shortly after", "hold briefly", Restored},
        {"writing past the wait", "hold",
         QStringLiteral("数据库恢复失败：另一个程序正在写入数据库，当前数据未作改变，请稍后再试")},
        {"reading past the wait", "hold reading",
         QStringLiteral("数据库恢复失败：数据库正被另一个程序使用，当前数据未作改变，请稍后再试")},
    };
    for (const auto& Row : Rows) {
        // Data the backup does not hold, on pages the other copy's write changes.
        ShareDataModule->ADOConnection1->BeginTrans();
        Exec(QStringLiteral("Delete From Account Where AccountIndex > 1"));
        Exec(QStringLiteral("Delete From Contact Where ContactIndex > 1"));
        for (int i = 0; i < 100; ++i)
            Exec(QStringLiteral("Insert Into Contact (ContactUser, ContactContent) Values (2, '%1')").arg(QString(300, u'旧')));
        ShareDataModule->ADOConnection1->CommitTrans();
        Application()->ResetTerminated();
        TSecondCopy Copy(AppPath + QStringLiteral("Tallybridge.mdb"));
        EXPECT_EQ(Copy.Ask("accounts"), QString()) << Row.Name;
        if (Row.Hold) {
            EXPECT_EQ(Copy.Ask(Row.Hold), QStringLiteral("holding")) << Row.Name;
        }
        // Beside a long read, a third copy's short ones go on through the restore.
        const bool Reading = Row.Hold && std::string_view(Row.Hold) == "hold reading";
        std::optional<TSecondCopy> Third;
        if (Reading) {
            Third.emplace(AppPath + QStringLiteral("Tallybridge.mdb"));
            EXPECT_EQ(Third->Ask("keep reading"), QStringLiteral("started"));
        }
        TModalHandlers Handlers(nullptr, [](const TMessageRequest&) { return mrYes; },
                                [&](const TFileRequest&) { return InFolder("good.mdb"); });
        TOpenDialog Dialog;
        RestoreDatabase(Dialog);
        EXPECT_EQ(TModalSeam::MessageTexts().value(1), Row.Message) << Row.Name;
        if (Reading) {
            const QString Worked = Third->Ask("stop");
            EXPECT_TRUE(Worked.startsWith(u"0 of")) << Worked.toStdString();
        }
        if (Row.Message != Restored) {
            // The worst end of the other copy's write: its journal is left behind.
            Copy.Kill();
            EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << Row.Name;
            EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Contact Where ContactIndex > 1")), QStringLiteral("100"));
            EXPECT_EQ(Accounts(), QString()) << Row.Name;
            continue;
        }
        // Both copies read the restored data and go on saving.
        EXPECT_EQ(Copy.Ask("accounts"), QStringLiteral("旧帐户")) << Row.Name;
        EXPECT_EQ(Copy.Ask("save"), QStringLiteral("saved")) << Row.Name;
        EXPECT_EQ(Accounts(), QStringLiteral("旧帐户,新帐户")) << Row.Name;
        EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << Row.Name;
    }
}

TEST_F(DataMaintenanceTest, RestoreWhileAnotherProgramWorks)
{
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    const QString Restored = QStringLiteral("恭喜您，数据库恢复成功，请重新启动软件");
    const QString InUse = QStringLiteral("数据库恢复失败：所选文件正被另一个程序写入，当前数据未作改变，请稍后再试");
    const struct
    {
        const char* File;
        int Count;
        const char* Rows; // N(I) counts to Count; besides the first account, whose base is the number of customers
        bool OnLive;      // the other side works on the open database, else on the chosen file
        const char* Work;
        int Restores;
        const char* Before = "";
        bool EachRestores = false; // a committed state is always there to copy
    } Rows[] = {
        // Its commits fall between the pages of a copy read without the file's lock.
        {"written.mdb", 1000, "INSERT INTO Contact (ContactContent) SELECT hex(randomblob(2000)) FROM N;", false,
         "keep writing", 10},
        // Its writer never waits for readers of its log, nor they for it.
        {"logging.mdb", 1000, "INSERT INTO Contact (ContactContent) SELECT hex(randomblob(2000)) FROM N;", false,
         "keep logging", 10, "", true},
        // Customers in no order of their names, which the file keeps no index of: the
        // restore makes the index, long enough for a lock held through it to outlast
        // the other copy's wait.
        {"large.mdb", 400000,
         "INSERT INTO Customer (CustomerName, CustomerMan) SELECT hex(randomblob(6)), hex(randomblob(4)) FROM N; "
         "UPDATE Account SET AccountBase = 400000;",
         true, "keep reading", 1, "DROP INDEX CustomerName_Index; DROP INDEX CustomerMan_Index;"},
    };
    for (const auto& Row : Rows) {
        const QString File = InFolder(Row.File);
        CreateDatabaseFile(File, DeliveredSchema() + U(Row.Before) + QStringLiteral(
            "INSERT INTO Account (AccountIndex, AccountName) VALUES (2, '帐户');"
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) ").arg(Row.Count) + U(Row.Rows));
        TSecondCopy Other(Row.OnLive ? AppPath + QStringLiteral("Tallybridge.mdb") : File);
        ASSERT_EQ(Other.Ask(Row.Work), QStringLiteral("started")) << Row.File;
        int Good = 0;
        for (int i = 0; i < Row.Restores; ++i) {
            const QString Message = RestoreChosen(File);
            EXPECT_TRUE(Message == Restored || Message == InUse) << Row.File << ": " << Message.toStdString();
            if (Message != Restored)
                continue;
            ++Good;
            // One committed state of the file.
            EXPECT_EQ(Scalar(QStringLiteral("Select (Select AccountBase From Account Where AccountIndex = 2) - "
                                            "(Select Count(*) - 1 From Customer)")),
                      QStringLiteral("0"))
                << Row.File;
        }
        EXPECT_GT(Good, 0) << Row.File;
        EXPECT_TRUE(!Row.EachRestores || Good == Row.Restores) << Row.File << ": " << Good;
        const QString Worked = Other.Ask("stop");
        EXPECT_TRUE(!Row.OnLive || Worked.startsWith(u"0 of")) << Row.File << ": " << Worked.toStdString();
    }
}

TEST_F(DataMaintenanceTest, WhatAFileBringsIntoTheDatabase)
{
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    using TEdit = QString (*)(QString);
    const TEdit TextOwe = [](QString S) {
        return S.replace(QStringLiteral("CustomerOwe       REAL DEFAULT 0"), QStringLiteral("CustomerOwe       TEXT DEFAULT 0"));
    };
    const TEdit Utf16 = [](QString S) { return S.prepend(QStringLiteral("PRAGMA encoding = 'UTF-16le';\n")); };
    const QString Restored = QStringLiteral("恭喜您，数据库恢复成功，请重新启动软件");
    // With ".mdb" a name of 250 bytes, too long for its "-journal".
    const QByteArray LongName = QString(82, u'帐').toUtf8();
    const struct
    {
        const char* File;
        TEdit Schema;      // the file's own schema, from ours
        const char* Sql;   // run after it
        const char* Refusal; // after "数据库恢复失败："; null: restored
        const char* Note = ""; // after the restore's message
        void (*Then)(const QString& File) = nullptr; // what happens to the file (or the database) once made
    } Rows[] = {
        {"backup", nullptr, "", nullptr},
        {"utf16", Utf16, "", nullptr, "\n所选数据库的文字编码为 UTF-16le，已转换为 UTF-8"},
        // Text that is no whole characters of its encoding as stored (two high
        // surrogates, a lone one, an encoded surrogate, a cut sequence), and
        // amounts that are no finite number.
        {"highs16", Utf16, "UPDATE Customer SET CustomerName = CAST(X'41003DD83DD8' AS TEXT) WHERE CustomerIndex = 2;",
         "所选数据库的数据表 Customer 中有本程序不能保存的数据（CustomerName）"},
        {"lone16", Utf16, "UPDATE Bill SET BillRemark = CAST(X'410000D84200' AS TEXT);",
         "所选数据库的数据表 Bill 中有本程序不能保存的数据（BillRemark）"},
        {"surrogate8", nullptr, "UPDATE Account SET AccountMan = CAST(X'41EDA080' AS TEXT);",
         "所选数据库的数据表 Account 中有本程序不能保存的数据（AccountMan）"},
        {"cut8", nullptr, "UPDATE Contact SET ContactContent = CAST(X'C328' AS TEXT) WHERE ContactIndex = 2;",
         "所选数据库的数据表 Contact 中有本程序不能保存的数据（ContactContent）"},
        {"overflow", TextOwe, "UPDATE Customer SET CustomerOwe = '1e999' WHERE CustomerIndex = 2;",
         "所选数据库的数据表 Customer 中有本程序不能保存的数据（CustomerOwe）"},
        {"infinite", nullptr, "UPDATE Bill SET BillSum = -1e999 WHERE BillIndex = 2;",
         "所选数据库的数据表 Bill 中有本程序不能保存的数据（BillSum）"},
        {"freelist", nullptr,
         "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 30) "
         "INSERT INTO Contact (ContactContent) SELECT hex(randomblob(3000)) FROM N; DELETE FROM Contact WHERE ContactIndex > 1;",
         "所选数据库文件已损坏（Main freelist: invalid page number 1073741824）", "", DamageFreeList},
        {"page512", [](QString S) { return S.prepend(QStringLiteral("PRAGMA page_size = 512;\n")); }, "", nullptr},
        {"page65536", [](QString S) { return S.prepend(QStringLiteral("PRAGMA page_size = 65536;\n")); }, "", nullptr},
        // What a killed writer left: the journal restores the rows before its change.
        {"hot", nullptr, "", nullptr, "", [](const QString& File) { LeaveInFlight(File, Uncommitted, "-journal"); }},
        // A journal or log that cannot be read may hold what is committed.
        {"hidden", nullptr, "", "无法读取所选文件旁的 %1-journal（Permission denied）", "", [](const QString& File) {
             LeaveInFlight(File, Uncommitted, "-journal");
             ASSERT_EQ(chmod(QFile::encodeName(File + QStringLiteral("-journal")).constData(), 0), 0);
         }},
        {"hiddenlog", nullptr, "", "无法读取所选文件旁的 %1-wal（Permission denied）", "", [](const QString& File) {
             LeaveInFlight(File, "PRAGMA journal_mode = WAL; UPDATE Account SET AccountName = 'logged';", "-wal");
             ASSERT_EQ(chmod(QFile::encodeName(File + QStringLiteral("-wal")).constData(), 0), 0);
         }},
        {"logged", nullptr, "", "所选数据库多出触发器 Wipe", "", [](const QString& File) {
             LeaveInFlight(File, "PRAGMA journal_mode = WAL; "
                                 "CREATE TRIGGER Wipe AFTER INSERT ON Bill BEGIN DELETE FROM Customer; END;", "-wal");
         }},
        // Another database's log beside a file that keeps no log.
        {"straylog", nullptr, "", nullptr, "", [](const QString& File) {
             const QString Other = File + QStringLiteral(".other");
             ASSERT_TRUE(QFile::copy(File, Other));
             LeaveInFlight(Other, "PRAGMA journal_mode = WAL; UPDATE Account SET AccountName = 'WALFOREIGN'; "
                                  "UPDATE Customer SET CustomerName = 'WALFOREIGN';", "-wal");
             ASSERT_TRUE(QFile::rename(Other + QStringLiteral("-wal"), File + QStringLiteral("-wal")));
         }},
        {"instr", nullptr, "CREATE INDEX Odd ON Customer (instr(CustomerName, 'a'));", nullptr},
        {"round", nullptr, "CREATE INDEX Rounded ON Customer (round(CustomerOwe));", nullptr},
        {"generated", [](QString S) {
             return S.replace(QStringLiteral("CREATE TABLE Customer ("), QStringLiteral(
                 "CREATE TABLE Customer (\n    CustomerTrimmed TEXT GENERATED ALWAYS AS (trim(CustomerRemark)) STORED,"));
         }, "", "所选数据库的数据表 Customer 多出列 CustomerTrimmed"},
        // A column whose default is not ours: every row made before it holds that default.
        {"zeroblob", [](QString S) {
             return S.replace(QStringLiteral("BigFontValue    TEXT(255) COLLATE NOCASE DEFAULT ''"),
                              QStringLiteral("BigFontValue    TEXT(255) COLLATE NOCASE DEFAULT (zeroblob(900000000))"));
         }, "", "所选数据库的数据表 PrintBigFont 缺少列 BigFontValue"},
        {"default", [](QString S) {
             return S.replace(QStringLiteral("CustomerMan       TEXT(50)  COLLATE NOCASE DEFAULT ''"),
                              QStringLiteral("CustomerMan       TEXT(50)  COLLATE NOCASE DEFAULT '%1'").arg(QString(100000, u'长')));
         }, "", "所选数据库的数据表 Customer 缺少列 CustomerMan"},
        {"nodefault", [](QString S) {
             return S.replace(QStringLiteral("AccountBase     REAL DEFAULT 0"), QStringLiteral("AccountBase     REAL"));
         }, "", "所选数据库的数据表 Account 缺少列 AccountBase"},
        {"fts5", [](QString S) {
             return S.replace(QRegularExpression(QStringLiteral("CREATE TABLE Contact \\([^;]*;")),
                              QStringLiteral("CREATE VIRTUAL TABLE Contact USING fts5(ContactIndex, ContactUser, ContactRecordTime, "
                                             "ContactCreateTime, ContactHead, ContactContent);"))
                 .remove(QStringLiteral("CREATE INDEX ContactUser_Index ON Contact (ContactUser);"));
         }, "", "所选数据库缺少数据表 Contact"},
        {"unique", nullptr, "CREATE UNIQUE INDEX OneMan ON Customer (CustomerMan);", nullptr},
        {"indexes", [](QString S) {
             return S.replace(QStringLiteral("ON Customer (CustomerName);"),
                              QStringLiteral("ON Customer (CustomerName COLLATE BINARY DESC, CustomerPhone);"))
                 .remove(QStringLiteral("CREATE INDEX BillUser_Index ON Bill (BillUser);"));
         }, "", nullptr},
        {"norowid", [](QString S) {
             return S.replace(QStringLiteral("CustomerIndex     INTEGER PRIMARY KEY AUTOINCREMENT"),
                              QStringLiteral("CustomerIndex     INTEGER PRIMARY KEY"))
                 .replace(QStringLiteral("CustomerMan       TEXT(50)  COLLATE NOCASE DEFAULT ''\n)"),
                          QStringLiteral("CustomerMan       TEXT(50)  COLLATE NOCASE DEFAULT ''\n) WITHOUT ROWID"));
         }, "", nullptr},
        {"counterless", [](QString S) {
             return S.replace(QStringLiteral("BillIndex       INTEGER PRIMARY KEY AUTOINCREMENT"),
                              QStringLiteral("BillIndex       INTEGER PRIMARY KEY"));
         }, "", nullptr},
        {"strict", [](QString S) {
             return S.replace(QRegularExpression(QStringLiteral("CREATE TABLE Account \\([^;]*;")), QStringLiteral(
                 "CREATE TABLE Account (AccountIndex INTEGER PRIMARY KEY AUTOINCREMENT, AccountName TEXT DEFAULT '', "
                 "AccountBase REAL DEFAULT 0, AccountMan TEXT DEFAULT '') STRICT;"));
         }, "", nullptr},
        {"types", TextOwe, "", nullptr},
        {"misfit", TextOwe, "UPDATE Customer SET CustomerOwe = 'abc' WHERE CustomerIndex = 2;",
         "所选数据库的数据表 Customer 中有本程序不能保存的数据（CustomerOwe）"},
        {"collation", [](QString S) {
             return S.replace(QStringLiteral("CustomerName      TEXT(100) COLLATE NOCASE"),
                              QStringLiteral("CustomerName      TEXT(100) COLLATE RTRIM"));
         }, "", nullptr},
        {"check", [](QString S) {
             return S.replace(QStringLiteral("BillSum         REAL DEFAULT 0"),
                              QStringLiteral("BillSum         REAL DEFAULT 0 CHECK (BillSum <= 1000)"));
         }, "", nullptr},
        {"counter", nullptr, "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'Bill';",
         "所选数据库的数据表 Bill 的编号已用完"},
        {"last", nullptr,
         "INSERT INTO Bill (BillIndex) VALUES (9223372036854775807); UPDATE sqlite_sequence SET seq = 5 WHERE name = 'Bill';",
         "所选数据库的数据表 Bill 的编号已用完"},
        // Journals SQLite does not find: an empty one (of another user's program),
        // a link loop, and one whose name is longer than a file's may be.
        {"emptyjournal", nullptr, "", nullptr, "", [](const QString& File) {
             Write(File + QStringLiteral("-journal"), QByteArray());
             ASSERT_EQ(chmod(QFile::encodeName(File + QStringLiteral("-journal")).constData(), 0), 0);
         }},
        {"journalloop", nullptr, "", nullptr, "", [](const QString& File) {
             const QByteArray Journal = QFile::encodeName(File + QStringLiteral("-journal"));
             ASSERT_EQ(symlink(Journal.constData(), Journal.constData()), 0);
         }},
        {LongName.constData(), nullptr, "", nullptr},
        // A link: the journal SQLite plays back is the one beside the file it leads to.
        {"linked", nullptr, "", nullptr, "", [](const QString& File) {
             LeaveInFlight(File, Uncommitted, "-journal");
             const QString Target = InFolder("target/linked.mdb");
             ASSERT_TRUE(QDir().mkpath(InFolder("target")));
             for (const char* Companion : {"", "-journal"})
                 ASSERT_TRUE(QFile::rename(File + QLatin1String(Companion), Target + QLatin1String(Companion)));
             ASSERT_TRUE(QFile::link(Target, File));
         }},
        // A journal naming the super-journal of a transaction over several
        // databases: one SQLite does not find means the transaction committed;
        // where SQLite finds it, the journal is played back, and nothing it
        // names is opened for writing or deleted.
        {"supergone", nullptr, "", nullptr, "", [](const QString& File) {
             LeaveInFlight(File, QByteArray("UPDATE Account SET AccountName = 'before'; ")
                                     .append(Uncommitted)
                                     .replace("'uncommitted'", "'supergone'").constData(), "-journal", true);
             NameSuperJournal(File, File + QStringLiteral("-mj0A1B2C3D"));
         }},
        {"superstandin", nullptr, "", nullptr, "", [](const QString& File) {
             LeaveInFlight(File, Uncommitted, "-journal");
             NameSuperJournal(File, StandIn("Tallybridge.mdb"));
         }},
        {"supernotes", nullptr, "", nullptr, "", [](const QString& File) {
             LeaveInFlight(File, Uncommitted, "-journal");
             NameSuperJournal(File, StandIn("notes.txt"));
         }},
        {"superlive", nullptr, "", nullptr, "", [](const QString& File) {
             LeaveInFlight(File, Uncommitted, "-journal");
             NameSuperJournal(File, AppPath + QStringLiteral("Tallybridge.mdb"));
         }},
        // A journal played back whole, whose last page record ends in bytes
        // that read as a super-journal record: with the table's page last, and
        // with its index's.
        {"superrecord", nullptr, "", nullptr, "", [](const QString& File) {
             EndInSuperRecord(File, "UPDATE Customer SET CustomerOwe = 99 WHERE CustomerIndex = 2", "Customer");
         }},
        {"superindex", nullptr, "", nullptr, "", [](const QString& File) {
             EndInSuperRecord(File, "UPDATE Customer SET CustomerName = 'UNCOMMITTED' WHERE CustomerIndex = 2",
                              "CustomerName_Index");
         }},
        // A journal or log beside the file that is a link to another copy's,
        // which SQLite opens through no link; a journal SQLite cannot read.
        {"journallink", nullptr, "", "所选文件旁的 %1-journal 是符号链接，无法读取", "", [](const QString& File) {
             const QString Other = File + QStringLiteral(".other");
             ASSERT_TRUE(QFile::copy(File, Other));
             LeaveInFlight(Other, QByteArray("UPDATE Account SET AccountName = 'OTHER'; ").append(Uncommitted).constData(), "-journal");
             ASSERT_TRUE(QFile::link(Other + QStringLiteral("-journal"), File + QStringLiteral("-journal")));
         }},
        {"loglink", nullptr, "", "所选文件旁的 %1-wal 是符号链接，无法读取", "", [](const QString& File) {
             Run(File, "PRAGMA journal_mode = WAL");
             const QString Other = File + QStringLiteral(".other");
             ASSERT_TRUE(QFile::copy(File, Other));
             LeaveInFlight(Other, "UPDATE Account SET AccountName = 'OTHER';", "-wal");
             ASSERT_TRUE(QFile::link(Other + QStringLiteral("-wal"), File + QStringLiteral("-wal")));
         }},
        {"straylink", nullptr, "", "所选文件旁的 %1-wal 是符号链接，无法读取", "", [](const QString& File) {
             const QString Other = File + QStringLiteral(".other");
             ASSERT_TRUE(QFile::copy(File, Other));
             LeaveInFlight(Other, "PRAGMA journal_mode = WAL; UPDATE Account SET AccountName = 'OTHER';", "-wal");
             ASSERT_TRUE(QFile::link(Other + QStringLiteral("-wal"), File + QStringLiteral("-wal")));
         }},
        {"shmlink", nullptr, "", "所选文件旁的 %1-shm 是符号链接，无法读取", "", [](const QString& File) {
             Run(File, "PRAGMA journal_mode = WAL");
             ASSERT_TRUE(QFile::link(File + QStringLiteral(".other"), File + QStringLiteral("-shm")));
         }},
        {"journalfolder", nullptr, "", "所选文件旁的 %1-journal 不是普通文件，无法读取", "", [](const QString& File) {
             ASSERT_TRUE(QDir().mkpath(File + QStringLiteral("-journal")));
         }},
        {"journalfifo", nullptr, "", "所选文件旁的 %1-journal 不是普通文件，无法读取", "", [](const QString& File) {
             ASSERT_EQ(mkfifo(QFile::encodeName(File + QStringLiteral("-journal")).constData(), 0600), 0);
         }},
        // A log or "-shm" SQLite cannot open or map: a folder, a socket, a
        // pipe as "-shm", one it may not read; a log beside a file that keeps
        // none is opened too. A pipe as the log it reads as an empty one, and
        // a folder as "-shm" keeps the log's index in memory.
        {"logfolder", nullptr, "", "所选文件旁的 %1-wal 不是普通文件，无法读取", "", [](const QString& File) {
             Run(File, "PRAGMA journal_mode = WAL");
             ASSERT_TRUE(QDir().mkpath(File + QStringLiteral("-wal")));
         }},
        {"strayfolder", nullptr, "", "所选文件旁的 %1-wal 不是普通文件，无法读取", "", [](const QString& File) {
             ASSERT_TRUE(QDir().mkpath(File + QStringLiteral("-wal")));
         }},
        {"straysocket", nullptr, "", "所选文件旁的 %1-wal 不是普通文件，无法读取", "", [](const QString& File) {
             MakeSocket(File + QStringLiteral("-wal"));
         }},
        {"shmfifo", nullptr, "", "所选文件旁的 %1-shm 不是普通文件，无法读取", "", [](const QString& File) {
             Run(File, "PRAGMA journal_mode = WAL");
             ASSERT_EQ(mkfifo(QFile::encodeName(File + QStringLiteral("-shm")).constData(), 0600), 0);
         }},
        {"hiddenshm", nullptr, "", "无法读取所选文件旁的 %1-shm（Permission denied）", "", [](const QString& File) {
             Run(File, "PRAGMA journal_mode = WAL");
             Write(File + QStringLiteral("-shm"), QByteArray());
             ASSERT_EQ(chmod(QFile::encodeName(File + QStringLiteral("-shm")).constData(), 0), 0);
         }},
        {"shmfolder", nullptr, "UPDATE Account SET AccountName = 'filed' WHERE AccountIndex = 2;", nullptr, "", [](const QString& File) {
             LeaveInFlight(File, "PRAGMA journal_mode = WAL; UPDATE Account SET AccountName = 'shmfolder' WHERE AccountIndex = 2;",
                           "-wal");
             ASSERT_TRUE(QDir().mkpath(File + QStringLiteral("-shm")));
         }},
        // A hot journal beside a logging file: SQLite plays it back, then reads the log.
        {"hotlog", nullptr, "UPDATE Account SET AccountName = 'filed' WHERE AccountIndex = 2;", nullptr, "", [](const QString& File) {
             LeaveInFlight(File, "PRAGMA journal_mode = WAL; UPDATE Account SET AccountName = 'hotlog' WHERE AccountIndex = 2;",
                           "-wal");
             Write(File + QStringLiteral("-journal"), "x");
             EXPECT_EQ(SqliteReads(File), TaggedState(QStringLiteral("hotlog")));
         }},
        {"logfifo", nullptr, "", nullptr, "", [](const QString& File) {
             Run(File, "PRAGMA journal_mode = WAL");
             ASSERT_EQ(mkfifo(QFile::encodeName(File + QStringLiteral("-wal")).constData(), 0600), 0);
         }},
        // Into a database an earlier version left in UTF-16: nothing is converted.
        {"intoutf16", nullptr, "", nullptr, "", [](const QString&) {
             const QString Database = AppPath + QStringLiteral("Tallybridge.mdb");
             ShareDataModule->ADOConnection1->Close();
             ASSERT_TRUE(QFile::remove(Database));
             CreateDatabaseFile(Database, QStringLiteral("PRAGMA encoding = 'UTF-16le';\n") + DeliveredSchema());
             ConnectTo(Database);
         }},
    };
    const QString Live = AppPath + QStringLiteral("Tallybridge.mdb");
    ASSERT_TRUE(QDir().mkpath(AppPath + QStringLiteral("stand-in")));
    ASSERT_TRUE(QFile::copy(Live, StandIn("Tallybridge.mdb")));
    Write(StandIn("notes.txt"), "备忘");
    const auto StandIns = [] { return Read(StandIn("Tallybridge.mdb")) + '|' + Read(StandIn("notes.txt")); };
    const QByteArray StandInsBefore = StandIns();
    const QString Fresh = AppPath + QStringLiteral("fresh/Tallybridge.mdb");
    ASSERT_TRUE(QDir().mkpath(AppPath + QStringLiteral("fresh")));
    CreateDatabaseFile(Fresh, DeliveredSchema());
    TADOConnection FreshConnection;
    FreshConnection.SetConnectionString(JetConnectionString(Fresh, DatabasePassword));
    const QString OurSchema = SchemaOf(&FreshConnection);
    const auto LiveRows = [&] { return Scalar(U(TaggedRowsSql)); };
    for (const auto& Row : Rows) {
        const QString File = InFolder(Row.File) + QStringLiteral(".mdb");
        const QString Tag = QString::fromUtf8(Row.File);
        // Made under another name and put in place, as a backup is: SQLite
        // writes no file whose journal's name would be too long.
        const QString Made = InFolder("made.mdb");
        CreateDatabaseFile(Made, (Row.Schema ? Row.Schema(DeliveredSchema()) : DeliveredSchema()) + TaggedRows(Tag)
                                     + QString::fromUtf8(Row.Sql));
        ASSERT_TRUE(QFile::rename(Made, File)) << Row.File;
        if (Row.Then)
            Row.Then(File);
        // With another copy whose journal or log its own may lead to.
        const auto Chosen = [&] {
            return Read(File) + '|' + Read(File + QStringLiteral("-journal")) + '|' + Read(File + QStringLiteral("-wal")) + '|'
                + Read(File + QStringLiteral(".other"));
        };
        const QByteArray ChosenBefore = Chosen();
        const QByteArray Before = Read(Live);
        const QString RowsBefore = LiveRows();
        const QString Encoding = Scalar(QStringLiteral("PRAGMA encoding"));
        const QString Message = Row.Refusal ? QStringLiteral("数据库恢复失败：")
                + QString::fromUtf8(Row.Refusal).replace(QStringLiteral("%1"), QFileInfo(File).canonicalFilePath())
                                            : Restored + QString::fromUtf8(Row.Note);
        {
            const TModesOnly Modes;
            EXPECT_EQ(RestoreChosen(File), Message) << Row.File;
        }
        EXPECT_EQ(Chosen(), ChosenBefore) << Row.File;
        if (Row.Refusal) {
            EXPECT_EQ(Read(Live), Before) << Row.File;
            EXPECT_EQ(LiveRows(), RowsBefore) << Row.File;
        } else {
            EXPECT_EQ(LiveRows(), TaggedState(Tag)) << Row.File;
        }
        EXPECT_EQ(Scalar(QStringLiteral("PRAGMA encoding")), Encoding) << Row.File;
        EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << Row.File;
        EXPECT_EQ(SchemaOf(ShareDataModule->ADOConnection1), OurSchema) << Row.File;
        EXPECT_EQ(StoreChangeAndRemove(), QString()) << Row.File;
        EXPECT_LT(QFileInfo(Live).size(), 10 << 20) << Row.File;
        EXPECT_EQ(ProgramFiles(), QStringLiteral("Tallybridge.mdb")) << Row.File;
        EXPECT_EQ(StandIns(), StandInsBefore) << Row.File;
    }
}

TEST_F(DataMaintenanceTest, ARestoreNeverHandsAnIndexOutTwice)
{
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    ShareDataModule->ADOConnection1->BackupTo(InFolder("early.mdb"));
    const struct
    {
        const char* Table;
        const char* Key;
    } Tables[] = {{"Customer", "CustomerIndex"}, {"CustomerHide", "CustomerIndex"}, {"Bill", "BillIndex"},
                  {"MoneyTable", "MoneyIndex"},   {"Account", "AccountIndex"},       {"Contact", "ContactIndex"}};
    // Indices handed out after the backup, the last of them deleted again.
    std::map<QString, qlonglong> HandedOut;
    for (const auto& T : Tables) {
        for (int i = 0; i < 3; ++i)
            Exec(QStringLiteral("Insert Into %1 (%2) Values (Null)").arg(U(T.Table), U(T.Key)));
        Exec(QStringLiteral("Delete From %1 Where %2 = (Select Max(%2) From %1)").arg(U(T.Table), U(T.Key)));
        HandedOut[U(T.Table)] =
            Scalar(QStringLiteral("Select seq From sqlite_sequence Where name = '%1'").arg(U(T.Table))).toLongLong();
    }
    // The backup's own counter of documents is ahead of the database's.
    {
        TADOConnection Early;
        Early.SetConnectionString(JetConnectionString(InFolder("early.mdb"), DatabasePassword));
        Early.Execute(QStringLiteral("Update sqlite_sequence Set seq = 1000 Where name = 'Bill'"));
    }
    HandedOut[QStringLiteral("Bill")] = 1000;
    // Another copy stores a contact while the restore begins: the restore may
    // read meanwhile, and writes once that copy committed.
    TSecondCopy Copy(AppPath + QStringLiteral("Tallybridge.mdb"));
    EXPECT_EQ(Copy.Ask("hold one briefly"), QStringLiteral("holding"));
    HandedOut[QStringLiteral("Contact")] += 1;
    TModalHandlers Handlers(nullptr, [](const TMessageRequest&) { return mrYes; },
                            [&](const TFileRequest&) { return InFolder("early.mdb"); });
    TOpenDialog Dialog;
    RestoreDatabase(Dialog);
    EXPECT_EQ(TModalSeam::MessageTexts().value(1), QStringLiteral("恭喜您，数据库恢复成功，请重新启动软件"));
    for (const auto& T : Tables) {
        Exec(QStringLiteral("Insert Into %1 (%2) Values (Null)").arg(U(T.Table), U(T.Key)));
        EXPECT_GT(Scalar(QStringLiteral("Select Max(%2) From %1").arg(U(T.Table), U(T.Key))).toLongLong(),
                  HandedOut[U(T.Table)])
            << T.Table;
    }
}

TEST_F(DataMaintenanceTest, AWriteTheDatabaseRefusesChangesNothing)
{
    Exec(QStringLiteral("Insert Into Account (AccountName) Values ('现有帐户')"));
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    // A backup with more rows than the database holds now.
    CreateDatabaseFile(InFolder("bigger.mdb"), DeliveredSchema() + TaggedRows(QStringLiteral("备份")) + QStringLiteral(
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100) "
        "INSERT INTO Contact (ContactContent) SELECT hex(randomblob(2000)) FROM N;"));
    const struct
    {
        const char* Name;
        const char* Cause; // on the database's own connection
        const char* Message;
        const char* Gone;  // what ends the cause
    } Rows[] = {
        // No more pages than it has: the engine's "disk full".
        {"no room for more pages", "PRAGMA max_page_count = 1",
         "数据库恢复失败，失败号为：28", "PRAGMA max_page_count = 1073741823"},
        {"a write refused", "Create Trigger Refuse Before Insert On Contact Begin Select json('x'); End",
         "数据库恢复失败：Cannot write into the database: malformed JSON", "Drop Trigger Refuse"},
    };
    const QString Live = AppPath + QStringLiteral("Tallybridge.mdb");
    for (const auto& Row : Rows) {
        Exec(U(Row.Cause));
        const QByteArray Before = Read(Live);
        Application()->ResetTerminated();
        TModalSeam::ClearMessages();
        TModalHandlers Handlers(nullptr, [](const TMessageRequest&) { return mrYes; },
                                [&](const TFileRequest&) { return InFolder("bigger.mdb"); });
        TOpenDialog Dialog;
        RestoreDatabase(Dialog);
        EXPECT_EQ(TModalSeam::MessageTexts().value(1), U(Row.Message)) << Row.Name;
        EXPECT_EQ(Read(Live), Before) << Row.Name;
        EXPECT_EQ(Accounts(), QStringLiteral("现有帐户")) << Row.Name;
        EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << Row.Name;
        EXPECT_FALSE(Application()->Terminated()) << Row.Name;
        EXPECT_EQ(ProgramFiles(), QStringLiteral("Tallybridge.mdb")) << Row.Name;
        // Once the cause is gone the same file restores.
        Exec(U(Row.Gone));
        TModalSeam::ClearMessages();
        RestoreDatabase(Dialog);
        EXPECT_EQ(TModalSeam::MessageTexts().value(1), QStringLiteral("恭喜您，数据库恢复成功，请重新启动软件")) << Row.Name;
        EXPECT_EQ(Accounts(), QStringLiteral("备份")) << Row.Name;
        Exec(QStringLiteral("Update Account Set AccountName = '现有帐户' Where AccountIndex = 2"));
        Exec(QStringLiteral("Delete From Contact Where ContactIndex > 1"));
    }
}

// The engine's memory limited to what it holds now and Room more; the
// returned step lifts the limit.
static std::function<void()> HeapLimit(sqlite3_int64 Room)
{
    const sqlite3_int64 Before = sqlite3_hard_heap_limit64(sqlite3_memory_used() + Room);
    return [Before] { sqlite3_hard_heap_limit64(Before); };
}

TEST_F(DataMaintenanceTest, ARestoreWithoutMemoryOrRoomSaysTheSystemsNumber)
{
    Exec(QStringLiteral("Insert Into Account (AccountName) Values ('现有帐户')"));
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    // A megabyte in the file and one more in its log, as a killed writer leaves them.
    const char* const Contacts = "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 250) "
                                 "INSERT INTO Contact (ContactContent) SELECT hex(randomblob(2000)) FROM N;";
    CreateDatabaseFile(InFolder("logged.mdb"), DeliveredSchema() + TaggedRows(QStringLiteral("备份")) + U(Contacts));
    LeaveInFlight(InFolder("logged.mdb"), (QByteArray("PRAGMA journal_mode = WAL; ") + Contacts).constData(), "-wal");
    using TLimit = std::function<void()> (*)(); // sets the limit; the returned step lifts it
    const struct
    {
        const char* Name;
        TLimit Limit;
        const char* Message;
    } Rows[] = {
        // Too little to read the copy through, then too little to hold what is written.
        {"memory while read", [] { return HeapLimit(256 << 10); }, "数据库恢复失败，失败号为：12"},
        {"memory while written", [] { return HeapLimit(1 << 20); }, "数据库恢复失败，失败号为：12"},
        // Past the file's size and the log's, short of both together.
        {"file size while the log is folded", [] {
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit Saved{};
             getrlimit(RLIMIT_FSIZE, &Saved);
             const rlimit Limit{1536 << 10, Saved.rlim_max};
             setrlimit(RLIMIT_FSIZE, &Limit);
             return std::function<void()>([Saved] {
                 setrlimit(RLIMIT_FSIZE, &Saved);
                 std::signal(SIGXFSZ, SIG_DFL);
             });
         }, "数据库恢复失败，失败号为：27"},
    };
    const QString Live = AppPath + QStringLiteral("Tallybridge.mdb");
    for (const auto& Row : Rows) {
        const QByteArray Before = Read(Live);
        const std::function<void()> Lift = Row.Limit();
        const QString Message = RestoreChosen(InFolder("logged.mdb"));
        Lift();
        EXPECT_EQ(Message, U(Row.Message)) << Row.Name;
        EXPECT_EQ(Read(Live), Before) << Row.Name;
        EXPECT_EQ(Accounts(), QStringLiteral("现有帐户")) << Row.Name;
        EXPECT_EQ(ProgramFiles(), QStringLiteral("Tallybridge.mdb")) << Row.Name;
    }
    EXPECT_EQ(RestoreChosen(InFolder("logged.mdb")), QStringLiteral("恭喜您，数据库恢复成功，请重新启动软件"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Contact")), QStringLiteral("502"));
}
