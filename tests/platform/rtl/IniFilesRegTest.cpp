/*
 * Checks TRegIniFile, a registry-like store kept in registry.ini inside a folder set with
 * SetStorageFolder. Section paths and value names match without regard to case or to a leading
 * backslash, and "/" works as well as "\". An object's changes are kept in memory and written in
 * one save when the object ends, merged with what the file holds at that time. Erasing a section
 * also removes its subsections but nothing outside the object's root. A store name that is not a
 * regular file is never opened or replaced. The fixture points the store at a fresh temporary
 * folder for each test.
 */
#include "FifoWatch.h"
#include "platform/rtl/IniFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <sys/sysmacros.h>

namespace {

class IniFilesRegTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    const QString Root = QStringLiteral("Software\\Pagewright\\Tallybridge");
    const QString Designer = QStringLiteral("Form\\TfrDesignerForm");

    // SetUp runs before every test, so each test starts with an empty store.
    void SetUp() override { TRegIniFile::SetStorageFolder(Dir.path()); }
    // TearDown runs before Dir is destroyed, so the setting is changed away from this folder
    // before the folder is deleted.
    void TearDown() override { TRegIniFile::SetStorageFolder(QString()); }
};

} // namespace

TEST_F(IniFilesRegTest, MissingValuesGiveDefaults)
{
    TRegIniFile Reg(Root);
    EXPECT_EQ(Reg.ReadString(Designer, "Units", "none"), "none");
    EXPECT_EQ(Reg.ReadInteger(Designer, "GridSize", 4), 4);
    EXPECT_TRUE(Reg.ReadBool(Designer, "GridShow", true));
    // ValueExists is false even though ReadBool returned a value, because that value was only the
    // default.
    EXPECT_FALSE(Reg.ValueExists(Designer, "GridShow"));
    EXPECT_TRUE(Reg.ReadSection(Designer).isEmpty());
}

TEST_F(IniFilesRegTest, ValuesSurviveReopeningAndMatchWithoutRegardToCase)
{
    {
        TRegIniFile Reg(Root);
        Reg.WriteInteger(Designer, "GridSize", 8);
        Reg.WriteBool(Designer, "GridAlign", false);
        Reg.WriteBool(Designer, "GridShow", true);
        Reg.WriteString("ToolBar\\Panel1", "DockName", QString::fromUtf8("停靠, 上"));
        Reg.WriteString(Designer, QString::fromUtf8("字体"), QString::fromUtf8("宋体"));
        // This value includes a character outside the Basic Multilingual Plane, which QString
        // holds as a surrogate pair. The row for it shows that it round-trips intact.
        Reg.WriteString(Designer, "Shop", QString::fromUtf8("𠮷野家"));
    }
    // The file exists only now that the writing object has ended.
    EXPECT_TRUE(QFile::exists(Dir.filePath("registry.ini")));
    // A leading backslash on the root names the same store.
    TRegIniFile Reg("\\" + Root);
    const struct
    {
        const char* Section;
        const char* Ident;
        const char* Expected;
    } Rows[] = {
        {"Form\\TfrDesignerForm", "GridSize", "8"},
        {"form\\tfrdesignerform", "gridsize", "8"},
        {"Form/TfrDesignerForm", "GRIDALIGN", "0"},
        {"Form\\TfrDesignerForm", "GridShow", "1"},
        {"TOOLBAR\\panel1", "dockname", "停靠, 上"},
        {"Form\\TfrDesignerForm", "字体", "宋体"},
        {"Form\\TfrDesignerForm", "shop", "𠮷野家"},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(std::string(Row.Section) + "/" + Row.Ident);
        EXPECT_EQ(Reg.ReadString(QString::fromUtf8(Row.Section), QString::fromUtf8(Row.Ident), "?"),
                  QString::fromUtf8(Row.Expected));
    }
    EXPECT_EQ(Reg.ReadInteger(Designer, "gridsize", 4), 8);
    EXPECT_FALSE(Reg.ReadBool(Designer, "GridAlign", true));
    EXPECT_TRUE(Reg.ReadBool(Designer, "GridShow", false));

    // Writing with another case replaces the value rather than adding a twin.
    Reg.WriteInteger("FORM\\TFRDESIGNERFORM", "GRIDSIZE", 18);
    EXPECT_EQ(Reg.ReadInteger(Designer, "GridSize", 4), 18);
    // Five values: GridSize, GridAlign, GridShow, 字体 and Shop. The write in upper case replaced
    // GridSize instead of adding a sixth.
    EXPECT_EQ(Reg.ReadSection(Designer).size(), 5);
}

TEST_F(IniFilesRegTest, MalformedNumbersGiveTheDefault)
{
    TRegIniFile Reg(Root);
    Reg.WriteString(Designer, "GridSize", "wide");
    Reg.WriteString(Designer, "GridShow", "maybe");
    Reg.WriteString(Designer, "Units", "True");
    EXPECT_EQ(Reg.ReadInteger(Designer, "GridSize", 4), 4);
    // "maybe" is neither true nor false, so both calls return their own default; "True" reads as
    // true.
    EXPECT_TRUE(Reg.ReadBool(Designer, "GridShow", true));
    EXPECT_FALSE(Reg.ReadBool(Designer, "GridShow", false));
    EXPECT_TRUE(Reg.ReadBool(Designer, "Units", false));
}

TEST_F(IniFilesRegTest, EraseSectionAndDeleteKeyStayWithinTheirScope)
{
    TRegIniFile Reg(Root);
    Reg.WriteInteger("Form\\TfrInspForm", "SplitPos", 75);
    Reg.WriteInteger("Form\\TfrInspForm\\Sub", "X", 1);
    Reg.WriteInteger(Designer, "GridSize", 4);
    Reg.WriteInteger(Designer, "Units", 1);
    TRegIniFile Other("Software\\Pagewright\\MRUFont");
    Other.WriteString("", "Font0", "Arial");

    // Erasing the section matches it regardless of case and also removes its subsection "\Sub".
    Reg.EraseSection("form\\tfrinspform");
    EXPECT_FALSE(Reg.ValueExists("Form\\TfrInspForm", "SplitPos"));
    EXPECT_FALSE(Reg.ValueExists("Form\\TfrInspForm\\Sub", "X"));
    Reg.DeleteKey(Designer, "UNITS");
    // Names are listed in the case they were stored in, and only GridSize is left.
    EXPECT_EQ(Reg.ReadSection(Designer), QStringList({"GridSize"}));
    // An empty section erases everything under Reg's root but leaves the other root's values.
    Reg.EraseSection("");
    EXPECT_EQ(Other.ReadString("", "Font0", ""), "Arial");
    EXPECT_FALSE(Reg.ValueExists(Designer, "GridSize"));
}

// What one object changes reaches the file in one save, at its end, made on
// the file as it then is: what another object saved meanwhile is seen at once
// and stays.
TEST_F(IniFilesRegTest, AnObjectsChangesReachTheFileTogetherAtItsEnd)
{
    {
        TRegIniFile Reg(Root);
        Reg.WriteInteger(Designer, "Width", 300);
        Reg.WriteInteger(Designer, "Height", 200);
        // Reg's two writes are still in memory, so the file does not exist yet.
        EXPECT_FALSE(QFile::exists(Dir.filePath("registry.ini")));
        // The temporary object saves when it ends. Reg sees that value at once, and its own later
        // save merges with it rather than overwriting it.
        TRegIniFile(Root).WriteInteger("Form\\TfrInspForm", "SplitPos", 75);
        EXPECT_EQ(Reg.ReadInteger(Designer, "Height", 0), 200);
        EXPECT_EQ(Reg.ReadInteger("Form\\TfrInspForm", "SplitPos", 0), 75);
    }
    const TRegIniFile Reg(Root);
    EXPECT_EQ(Reg.ReadInteger(Designer, "Width", 0), 300);
    EXPECT_EQ(Reg.ReadInteger(Designer, "Height", 0), 200);
    EXPECT_EQ(Reg.ReadInteger("Form\\TfrInspForm", "SplitPos", 0), 75);
}

// A store whose name is no regular file through its links is neither read nor
// replaced: reads give the defaults at once, writes say they did nothing, and
// the name stays what it was. A link to a regular file is written through.
TEST_F(IniFilesRegTest, ANameThatIsNoRegularFileIsNeitherReadNorReplaced)
{
    const QString Name = Dir.filePath("registry.ini");
    const struct
    {
        const char* Row;
        bool Fifo;
        const char* Target; // a link to it, or the node itself at Name
    } Rows[] = {
        {"a fifo", true, nullptr},
        {"a link to a fifo", true, "pipe"},
        {"a device", false, nullptr},
        {"a link to a device", false, "null"},
    };
    QString NoDevice;
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Row);
        // The folder is emptied and recreated before each row.
        QDir(Dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Dir.path()));
        const QString Node = R.Target ? Dir.filePath(R.Target) : Name;
        std::unique_ptr<TFifoWatch> Watch;
        if (R.Fifo) {
            Watch = std::make_unique<TFifoWatch>(Node);
            ASSERT_TRUE(Watch->Made());
        } else if (mknod(QFile::encodeName(Node).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
            // A node of its own with the null device's numbers; making one needs root.
            NoDevice = QString::fromLocal8Bit(std::strerror(errno));
            // Device rows are passed over without failing; the reason is kept for the skip at the
            // end.
            continue;
        }
        if (R.Target) {
            ASSERT_TRUE(QFile::link(Node, Name));
        }
        // This listing, compared after the object ends, shows that nothing was added, removed or
        // replaced.
        const QStringList Before = QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        {
            TRegIniFile Reg(Root);
            EXPECT_EQ(Reg.ReadString(Designer, "Units", "dflt"), "dflt");
            EXPECT_EQ(Reg.ReadInteger(Designer, "GridSize", 4), 4);
            EXPECT_FALSE(Reg.ValueExists(Designer, "GridSize"));
            EXPECT_TRUE(Reg.ReadSection(Designer).isEmpty());
            Reg.DeleteKey(Designer, "Units");
            Reg.EraseSection(Designer);
            Reg.WriteInteger(Designer, "GridSize", 8);
            Reg.WriteString(Designer, "Units", "1");
            Reg.WriteBool(Designer, "GridShow", false);
            // Flush returns false because nothing could be saved.
            EXPECT_FALSE(Reg.Flush());
        }
        EXPECT_EQ(QFileInfo(Name).isSymLink(), R.Target != nullptr);
        EXPECT_EQ(QFileInfo(Node).isFile(), false) << "the node was replaced";
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), Before);
        if (Watch) {
            // The message treats a released watch as the store having waited on the fifo.
            EXPECT_FALSE(Watch->Released()) << "the store waited on a fifo";
        }
    }

    QDir(Dir.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Dir.path()));
    // The link's target does not exist yet. The write creates real.ini through the link, and Name
    // stays a link.
    ASSERT_TRUE(QFile::link(Dir.filePath("real.ini"), Name));
    TRegIniFile(Root).WriteInteger(Designer, "GridSize", 8);
    EXPECT_TRUE(QFileInfo(Name).isSymLink());
    EXPECT_TRUE(QFileInfo(Dir.filePath("real.ini")).isFile());
    EXPECT_EQ(TRegIniFile(Root).ReadInteger(Designer, "GridSize", 4), 8);
    // The skip comes last, so every other row and the link check above still count.
    if (!NoDevice.isEmpty())
        GTEST_SKIP() << "the device rows: cannot make a device node here (" << NoDevice.toStdString() << ")";
}
