/*
 * Checks the private-profile functions on one INI file inside a temporary folder. Reads match
 * sections and keys without regard to case or surrounding spaces, strip quotes and trim values.
 * Writes replace a single line in place and keep every other byte, put new keys after the last key
 * of their section and append new sections after a blank line. A file with a byte order mark keeps
 * its encoding, while GBK files are rewritten as UTF-8. Writes that would not read back are
 * refused, and fifos and devices are neither opened nor replaced; those cases are checked in child
 * processes with a time limit.
 */
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/GbkText.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Each test gets a new temporary folder, so no file is left over from another test.
class IniFilesProfileTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    // This initializer uses Dir, which works only because Dir is declared first and so is built
    // first.
    QString Name = Dir.filePath("Tallybridge.ini");

    // A failing ASSERT here returns from Put only, not from the calling test.
    void Put(const QByteArray& Bytes)
    {
        QFile F(Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
    }

    QByteArray Bytes() const
    {
        QFile F(Name);
        // A missing file gives an empty array, so "no file" and "empty file" look the same to
        // callers.
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }

    // The default "dflt" makes a row that expects "dflt" mean the key was not found.
    QString Read(const char* Section, const char* Key, const char* Default = "dflt") const
    {
        return GetPrivateProfileString(U(Section), U(Key), U(Default), Name);
    }
};

// The sample covers the reading rules: a value with a trailing space, a key with leading spaces,
// double- and single-quoted values, an unclosed quote, a line without '=', a commented-out key, a
// section name padded inside its brackets, non-ASCII names and a value that only starts with a
// number.
const QByteArray Sample = "; settings of the shop\r\n"
                          "[Database]\r\n"
                          "Path = C:\\Shop\\Tallybridge.mdb \r\n"
                          "  Password=\"s e c\"\r\n"
                          "Single='x'\r\n"
                          "Half=\"open\r\n"
                          "NoEquals\r\n"
                          ";Hidden=1\r\n"
                          "\r\n"
                          "[ 打印 ]\r\n"
                          "打印机=LQ-1600K\r\n"
                          "Copies=3 copies\r\n";

} // namespace

TEST_F(IniFilesProfileTest, ReadsValuesTheClassicWay)
{
    Put(Sample);
    const struct
    {
        const char* Section;
        const char* Key;
        const char* Expected;
    } Rows[] = {
        {"Database", "Path", "C:\\Shop\\Tallybridge.mdb"},
        {"DATABASE", "path", "C:\\Shop\\Tallybridge.mdb"},
        {" database ", " PATH ", "C:\\Shop\\Tallybridge.mdb"},
        {"Database", "Password", "s e c"},
        {"Database", "Single", "x"},
        {"Database", "Half", "\"open"},
        {"Database", "NoEquals", "dflt"},
        {"Database", ";Hidden", "dflt"},
        {"Database", "Hidden", "dflt"},
        {"Database", "Missing", "dflt"},
        {"Missing", "Path", "dflt"},
        {"打印", "打印机", "LQ-1600K"},
        {"打印", "Copies", "3 copies"},
        {"Database", "打印机", "dflt"},
    };
    // Each row names its section and key in the trace. The rows show that quotes are stripped only
    // when the value is closed at both ends, and that ";Hidden" is neither a key nor readable
    // under its bare name.
    for (const auto& Row : Rows) {
        SCOPED_TRACE(std::string(Row.Section) + "/" + Row.Key);
        EXPECT_EQ(Read(Row.Section, Row.Key), U(Row.Expected));
    }
    // "3 copies" reads as 3 from its leading digits, and the key matches "copies" in another case.
    // A value that does not start with a number, such as the path, gives the default 7.
    EXPECT_EQ(GetPrivateProfileInt(U("打印"), U("copies"), 1, Name), 3);
    EXPECT_EQ(GetPrivateProfileInt(U("Database"), U("Path"), 7, Name), 7);
}

TEST_F(IniFilesProfileTest, MissingFileGivesTheDefault)
{
    // The default is trimmed as well: "fallback  " comes back as "fallback". Reading does not
    // create the file.
    EXPECT_EQ(Read("A", "B", "fallback  "), "fallback");
    EXPECT_TRUE(GetPrivateProfileSectionNames(Name).isEmpty());
    EXPECT_FALSE(QFile::exists(Name));
}

TEST_F(IniFilesProfileTest, NonAsciiNamesMatchWithoutRegardToCase)
{
    Put(U("[Ärger]\nÉcole=1\n名=甲\n").toUtf8());
    // Case folding goes beyond ASCII, so "Ä" matches "ä" and "É" matches "é".
    EXPECT_EQ(Read("ärger", "école"), "1");
}

TEST_F(IniFilesProfileTest, ReplacesInPlaceAndKeepsEveryOtherLine)
{
    Put(Sample);
    ASSERT_TRUE(WritePrivateProfileString(U("DATABASE"), U("path"), U("D:\\new.mdb"), Name));
    QByteArray Expected = Sample;
    // Only the value changes: "Path = " keeps its spacing and the CRLF stays, while the old
    // trailing space goes with the old value. Every other line is byte-identical.
    Expected.replace("Path = C:\\Shop\\Tallybridge.mdb \r\n", "Path = D:\\new.mdb\r\n");
    EXPECT_EQ(Bytes(), Expected);

    ASSERT_TRUE(WritePrivateProfileString(U("打印"), U("打印机"), U("针式"), Name));
    EXPECT_EQ(Read("打印", "打印机"), U("针式"));
    // The non-ASCII key is replaced where it stands, still before Copies, in UTF-8 with CRLF.
    EXPECT_TRUE(Bytes().endsWith(U("打印机=针式\r\nCopies=3 copies\r\n").toUtf8()));
}

TEST_F(IniFilesProfileTest, NewKeyGoesAfterTheLastKeyOfItsSection)
{
    Put("[A]\nx=1\n; note\n\n[B]\ny=2");
    ASSERT_TRUE(WritePrivateProfileString("a", "z", "3", Name));
    ASSERT_TRUE(WritePrivateProfileString("B", "w", "4", Name));
    // z goes after x=1 and before the comment and blank line, so trailing non-key lines stay with
    // the next section. [B] had no final break; one is added in the file's LF style before w=4.
    EXPECT_EQ(Bytes(), QByteArray("[A]\nx=1\nz=3\n; note\n\n[B]\ny=2\nw=4\n"));
}

TEST_F(IniFilesProfileTest, NewSectionIsAppendedAfterABlankLine)
{
    const struct
    {
        const char* Name;
        QByteArray Before;
        QByteArray After;
    } Rows[] = {
        {"no file", QByteArray(), "[新]\r\n键=值\r\n"},
        {"crlf file", "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n\r\n[新]\r\n键=值\r\n"},
        {"lf file without final break", "[A]\nx=1", "[A]\nx=1\n\n[新]\n键=值\n"},
        {"ends with a blank line", "[A]\nx=1\n\n", "[A]\nx=1\n\n[新]\n键=值\n"},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        // The file is removed before each row so the "no file" row really starts without one.
        QFile::remove(Name);
        if (!Row.Before.isNull())
            Put(Row.Before);
        ASSERT_TRUE(WritePrivateProfileString(U("新"), U("键"), U("值"), Name));
        EXPECT_EQ(QString::fromUtf8(Bytes()), QString::fromUtf8(Row.After));
        EXPECT_EQ(Read("新", "键"), U("值"));
    }
}

TEST_F(IniFilesProfileTest, EachEncodingIsReadAndWrittenBackWithEveryValue)
{
    // A file with a byte order mark keeps its encoding; an older GBK file is
    // written back whole as UTF-8. In GBK, SaleLink 陆 or 石裕 happens to be
    // UTF-8 too ("½", "ʯԣ"); the sort key beside it is not.
    const auto InEncoding = [](QByteArray Mark, QStringConverter::Encoding Encoding) {
        // Each encoder writes its byte order mark and then the text in that encoding, so Before
        // and After can be compared as raw bytes.
        return [=](const QString& Text) { return Mark + QByteArray(QStringEncoder(Encoding).encode(Text)); };
    };
    const auto Utf8 = InEncoding("\xEF\xBB\xBF", QStringConverter::Utf8);
    const auto Utf16LE = InEncoding("\xFF\xFE", QStringConverter::Utf16LE);
    const auto Utf16BE = InEncoding("\xFE\xFF", QStringConverter::Utf16BE);
    // GBK input is written back in Plain, that is UTF-8 without a mark, which is what After holds
    // for the GBK rows.
    const auto Gbk = [](const QString& Text) { return ToGbk(Text); };
    const auto Plain = [](const QString& Text) { return Text.toUtf8(); };
    const struct
    {
        const char* Name;
        std::function<QByteArray(const QString&)> Before, After;
        const char* SaleLink;
        // Two rows use the ASCII name "Sort" in place of this default, to leave SaleLink as the
        // only non-ASCII text in the file.
        const char* SortKey = "客户排序方式";
    } Rows[] = {
        {"UTF-8 with its mark", Utf8, Utf8, "陆"},
        {"UTF-16LE with its mark", Utf16LE, Utf16LE, "陆"},
        {"UTF-16BE with its mark", Utf16BE, Utf16BE, "陆"},
        {"GBK", Gbk, Plain, "中"},
        {"GBK, one character that is UTF-8 too", Gbk, Plain, "陆"},
        {"GBK, two characters that are UTF-8 too", Gbk, Plain, "石裕"},
        {"GBK, no other text beyond ASCII", Gbk, Plain, "陆", "Sort"},
        {"UTF-8 with its mark, no Chinese", Utf8, Utf8, "½", "Sort"},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        // %1 is filled now and %2 and %3 later, so one template gives both the file before the
        // writes (value "v") and the file after them (value "w").
        const QString File = U("[Tallybridge]\r\n%1=1\r\nSaleLink=%2\r\nk=%3\r\n").arg(U(Row.SortKey));
        const QString SaleLink = U(Row.SaleLink);
        Put(Row.Before(File.arg(SaleLink, "v")));
        EXPECT_EQ(GetPrivateProfileInt("Tallybridge", U(Row.SortKey), 0, Name), 1);
        EXPECT_EQ(Read("tallybridge", "SaleLink"), SaleLink);
        EXPECT_EQ(Read("Tallybridge", "K"), "v");
        ASSERT_TRUE(WritePrivateProfileString("Tallybridge", "k", "w", Name));
        ASSERT_TRUE(WritePrivateProfileString(U("打印"), U("方向"), U("横向"), Name));
        // Expected after both writes: k is replaced in place, and the new section follows one
        // blank line. The whole file is in the row's After encoding.
        EXPECT_EQ(Bytes(), Row.After(File.arg(SaleLink, "w") + U("\r\n[打印]\r\n方向=横向\r\n")));
        EXPECT_EQ(Read("Tallybridge", "SaleLink"), SaleLink);
        EXPECT_EQ(Read("打印", "方向"), U("横向"));
    }
}

TEST_F(IniFilesProfileTest, ALineThatIsNoUtf8ChangesNoOtherLine)
{
    // Each file is read, then loses a key, gets a new one and has values
    // replaced, L in [Tallybridge] too; the line that is no UTF-8 keeps its
    // bytes until it is written.
    const struct
    {
        const char* Name;
        QByteArray Before;
        QByteArray After;
    } Rows[] = {
        {"a stray byte in a later section", "[Tallybridge]\r\nD=0\r\nName=甲乙\r\n[L]\r\nL=\xFF\r\n",
         "[Tallybridge]\r\nName=丙\r\nB=7\r\nL=新\r\n[L]\r\nL=\xFF\r\n"},
        {"a character cut short, last line unended", "[Tallybridge]\r\nL=\xE7\x94\r\nD=0\r\nName=甲乙",
         "[Tallybridge]\r\nL=新\r\nName=丙\r\nB=7\r\n"},
        {"a section name, behind a UTF-8 mark", "\xEF\xBB\xBF[\xFF]\nx=1\n\n[Tallybridge]\nD=0\nName=甲乙\n",
         "\xEF\xBB\xBF[\xFF]\nx=1\n\n[Tallybridge]\nName=丙\nB=7\nL=新\n"},
        // A GBK file that an earlier version wrote one line into as UTF-8 is
        // mostly GBK: written back whole as UTF-8, that line read as it was.
        {"an older GBK file with one UTF-8 line",
         "[Tallybridge]\r\nD=0\r\nName=甲乙\r\n" + ToGbk(U("客户排序方式=1\r\n业务单据排序方式=2\r\nSaleLink=陆\r\n")),
         "[Tallybridge]\r\nName=丙\r\n客户排序方式=1\r\n业务单据排序方式=2\r\nSaleLink=陆\r\nB=7\r\nL=新\r\n"},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        Put(Row.Before);
        EXPECT_EQ(Read("Tallybridge", "Name"), U("甲乙"));
        ASSERT_TRUE(DeletePrivateProfileKey("Tallybridge", "D", Name));
        ASSERT_TRUE(WritePrivateProfileString("Tallybridge", "B", "7", Name));
        ASSERT_TRUE(WritePrivateProfileString("Tallybridge", "Name", U("丙"), Name));
        ASSERT_TRUE(WritePrivateProfileString("Tallybridge", "L", U("新"), Name));
        // The bytes are compared as hex strings so a failure shows which byte differs.
        EXPECT_EQ(Bytes().toHex(' ').toStdString(), Row.After.toHex(' ').toStdString());
    }
}

TEST_F(IniFilesProfileTest, Utf16WithoutItsMarkIsNeverWrittenInto)
{
    for (const auto Encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        SCOPED_TRACE(QStringConverter::nameForEncoding(Encoding));
        const QByteArray Before = QStringEncoder(Encoding).encode(U("[S]\r\nk=值\r\n"));
        Put(Before);
        // UTF-16 without its mark is refused both for an existing section and a new one, and the
        // file's bytes stay as they were.
        EXPECT_FALSE(WritePrivateProfileString("S", "k", "w", Name));
        EXPECT_FALSE(WritePrivateProfileString("T", "k", "w", Name));
        EXPECT_EQ(Bytes(), Before);
    }
}

TEST_F(IniFilesProfileTest, RefusesNamesAndValuesThatWouldNotReadBack)
{
    Put("[S]\r\nk=v\r\n");
    const struct
    {
        const char* Name;
        const char* Section;
        const char* Key;
        std::string_view Value;
    } Rows[] = {
        {"line break in value", "S", "k", "a\r\n[Other]"},
        {"NUL in value", "S", "k", std::string_view("a\0b", 3)},
        {"line break in key", "S", "a\nb", "1"},
        {"equals in key", "S", "a=b", "1"},
        {"empty key", "S", " ", "1"},
        {"bracket in section", "S]x", "k", "1"},
        {"empty section", "", "k", "1"},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        // The explicit length keeps the embedded NUL, which would otherwise end the string.
        const QString Value = QString::fromUtf8(Row.Value.data(), qsizetype(Row.Value.size()));
        EXPECT_FALSE(WritePrivateProfileString(U(Row.Section), U(Row.Key), Value, Name));
        EXPECT_EQ(Bytes(), QByteArray("[S]\r\nk=v\r\n"));
    }
}

TEST_F(IniFilesProfileTest, UnwritableFolderReportsFailure)
{
    // Missing folders are not created, and the write reports failure.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", Dir.filePath("no/such/dir/x.ini")));
}

TEST_F(IniFilesProfileTest, DeletesKeysAndSections)
{
    Put("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n[a]\r\nq=4\r\n");
    // "a" and "X" match [A] and x regardless of case; only that line goes, and the second section
    // [a] is untouched.
    EXPECT_TRUE(DeletePrivateProfileKey("a", "X", Name));
    EXPECT_EQ(Bytes(), QByteArray("[A]\r\ny=2\r\n\r\n[B]\r\nz=3\r\n[a]\r\nq=4\r\n"));
    // Deleting a key that is not there still counts as success.
    EXPECT_TRUE(DeletePrivateProfileKey("A", "absent", Name));
    // [A] and [a] read as one section: its name is listed once, in the first spelling, and its
    // keys include q from the later [a].
    EXPECT_EQ(GetPrivateProfileSectionNames(Name), QStringList({"A", "B"}));
    EXPECT_EQ(GetPrivateProfileKeys("A", Name), QStringList({"y", "q"}));
    EXPECT_TRUE(DeletePrivateProfileSection("A", Name));
    // Deleting the section removes both [A] and [a] with all their lines, including the blank line
    // after [A].
    EXPECT_EQ(Bytes(), QByteArray("[B]\r\nz=3\r\n"));
}

TEST_F(IniFilesProfileTest, EmptyValueIsWrittenAndReadAsEmpty)
{
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "", Name));
    // An empty value reads back as empty, not as the default "dflt", and a padded value reads back
    // trimmed.
    EXPECT_EQ(Read("S", "k"), "");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "  padded  ", Name));
    EXPECT_EQ(Read("S", "k"), "padded");
}

namespace {

// Runs Call in a child process and gives its result, or -1 when it did not end
// within five seconds (it blocked) and was killed.
int InChild(const std::function<int()>& Call)
{
    // The child runs Call and leaves through _exit, which skips atexit handlers and static
    // destructors. Only the low 8 bits of the result reach the parent.
    const pid_t Child = fork();
    if (Child == 0)
        _exit(Call());
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int Status = 0;
    // The parent polls every 10 ms with WNOHANG. At the deadline it sends SIGKILL and then reaps
    // the child so no zombie is left. A child killed by a signal also gives -1.
    while (waitpid(Child, &Status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

mode_t TypeOf(const QString& Path)
{
    struct stat St;
    // lstat examines a link itself rather than its target. A missing path gives 0.
    return lstat(QFile::encodeName(Path).constData(), &St) == 0 ? (St.st_mode & S_IFMT) : 0;
}

class IniFilesSpecialFileTest : public IniFilesProfileTest
{
protected:
    // Name is Node itself, or a link to it. Nothing reads or writes it: reads
    // give the defaults at once, writes fail, and the node stays what it was.
    void ExpectNeitherReadNorReplaced(const QString& Node, bool Link)
    {
        // Node must not be a regular file, or the test would not cover what it claims.
        const mode_t Type = TypeOf(Node);
        ASSERT_NE(Type, mode_t(S_IFREG));
        if (Link) {
            ASSERT_TRUE(QFile::link(Node, Name));
        }
        // The reads run in a child so that an open that blocks on a fifo cannot hang the test. The
        // child returns 1 only if all four reads give defaults or empty lists.
        const int Read = InChild([this] {
            return this->Read("S", "k") == "dflt" && GetPrivateProfileInt("S", "k", 7, Name) == 7
                && GetPrivateProfileSectionNames(Name).isEmpty() && GetPrivateProfileKeys("S", Name).isEmpty();
        });
        EXPECT_EQ(Read, 1) << "-1: the read blocked";
        const int Written = InChild([this] {
            // The three results are packed as bits (1 for the write, 2 for the key delete, 4 for
            // the section delete), so 0 means all three failed; 5, for example, would mean the
            // write and the section delete succeeded.
            return int(WritePrivateProfileString("S", "k", "v", Name))
                + 2 * int(DeletePrivateProfileKey("S", "k", Name)) + 4 * int(DeletePrivateProfileSection("S", Name));
        });
        EXPECT_EQ(Written, 0) << "-1: the write blocked; else the calls that succeeded";
        EXPECT_EQ(TypeOf(Node), Type);
        if (Link) {
            EXPECT_EQ(TypeOf(Name), mode_t(S_IFLNK));
        }
        // Only Name, plus the node when Name is a link to it, may be present, so no replacement or
        // temporary file was left behind.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), Link ? 2 : 1);
    }
};

} // namespace

TEST_F(IniFilesSpecialFileTest, FifoIsNeitherReadNorReplaced)
{
    // Each pass first removes what the last one left; the link case puts the fifo at "pipe" and
    // links Name to it.
    for (const bool Link : {false, true}) {
        SCOPED_TRACE(Link ? "a link to a fifo" : "a fifo");
        QFile::remove(Name);
        const QString Fifo = Link ? Dir.filePath("pipe") : Name;
        QFile::remove(Fifo);
        ASSERT_EQ(mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
        ExpectNeitherReadNorReplaced(Fifo, Link);
    }
}

TEST_F(IniFilesSpecialFileTest, DeviceNodeIsNeitherReadNorReplaced)
{
    // A node of its own, with the numbers of the null device: reading it gives nothing.
    const QString Node = Dir.filePath("null");
    // Making a device node needs privileges, so the test is skipped when mknod fails.
    if (mknod(QFile::encodeName(Node).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno) << "); it needs root";
    ExpectNeitherReadNorReplaced(Node, true);
}

TEST_F(IniFilesProfileTest, LinkToAFileIsReadAndWrittenThrough)
{
    const QString Target = Dir.filePath("real.ini");
    {
        QFile F(Target);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("[S]\r\nk=v\r\n");
    }
    ASSERT_TRUE(QFile::link(Target, Name));
    EXPECT_EQ(Read("S", "k"), "v");
    // Writing through the link changes the target. Name stays a link, and Bytes, which reads
    // through the link, shows the new value.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "w", Name));
    EXPECT_EQ(TypeOf(Name), mode_t(S_IFLNK));
    EXPECT_EQ(Bytes(), QByteArray("[S]\r\nk=w\r\n"));
}
