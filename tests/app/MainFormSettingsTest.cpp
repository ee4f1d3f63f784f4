// The main window's stored settings, print orientation, size clamp, collapse
// strip.
#include "ProgramFixture.h"

#include "platform/gui/ExtCtrls.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QSignalBlocker>

namespace {

// Every setting these tests write or read sits under this one section of the settings file at
// IniFileName.
const QString Section = QStringLiteral("Tallybridge");

// The eight sort and date-range combos, in the same order as the Rows table in
// EveryChangeIsWritten, joined by commas. A combo with no selection shows as -1, so an expected
// string such as "0,1,0,0,1,0,0,1" checks every combo by position.
QString StoredIndexes()
{
    QStringList Items;
    for (QComboBox* C : {FormMain->ComboBox6, FormMain->ComboBox7, FormMain->ComboBox3, FormMain->ComboBox8,
                         FormMain->ComboBox10, FormMain->ComboBox4, FormMain->ComboBox11, FormMain->ComboBox12})
        Items << QString::number(C->currentIndex());
    return Items.join(u',');
}

} // namespace

class MainFormSettings : public TProgramFixture
{
protected:
    // Scripts a user who presses the given role button in the modal login, then shows the main
    // window, whose show runs the database check and the login. The assert stops the test if the
    // program ended, so later checks only ever see a logged-in window; the handlers end when this
    // returns.
    void LoginAs(TSpeedButton* Button)
    {
        TModalHandlers Handlers(User({Press(Button)}), nullptr);
        FormMain->Show();
        ASSERT_FALSE(Application()->Terminated());
    }
};

TEST_F(MainFormSettings, MissingSectionGivesTheDefaultsAndWritesNothing)
{
    LoginAs(FormLogin->SpeedButton1);
    // Customers by number descending, today's documents by record number descending.
    EXPECT_EQ(StoredIndexes(), QStringLiteral("0,1,0,0,1,0,0,1"));
    // Reading the defaults must not create the settings file.
    EXPECT_FALSE(FileExists(IniFileName));
}

TEST_F(MainFormSettings, StoredValuesAreReadAndBadOnesFallBack)
{
    // Traced against the defaults 0,1,0,0,1,0,0,1: ComboBox8 takes 3 and ComboBox4 takes 1.
    // ComboBox12 takes 0, replacing its default 1. The text "abc" for ComboBox6, 5 for ComboBox3
    // and -1 for ComboBox7 are not taken, so those combos keep 0, 0 and 1.
    WriteIni(Section, QStringLiteral("业务单据排序方式"), QStringLiteral("3"), IniFileName);
    WriteIni(Section, QStringLiteral("财务单据排序方向"), QStringLiteral("0"), IniFileName);
    WriteIni(Section, QStringLiteral("财务单据日期范围"), QStringLiteral("1"), IniFileName);
    WriteIni(Section, QStringLiteral("客户排序方式"), QStringLiteral("abc"), IniFileName);
    WriteIni(Section, QStringLiteral("业务单据日期范围"), QStringLiteral("5"), IniFileName);
    WriteIni(Section, QStringLiteral("客户排序方向"), QStringLiteral("-1"), IniFileName);
    LoginAs(FormLogin->SpeedButton4);
    EXPECT_EQ(StoredIndexes(), QStringLiteral("0,1,0,3,1,1,0,0"));
}

TEST_F(MainFormSettings, AdministratorLoginDoesNotReadThem)
{
    // SpeedButton3 is the administrator's button (see EachRole in MainFormTest), and the stored 3
    // must not reach ComboBox8.
    WriteIni(Section, QStringLiteral("业务单据排序方式"), QStringLiteral("3"), IniFileName);
    LoginAs(FormLogin->SpeedButton3);
    EXPECT_EQ(FormMain->ComboBox8->currentIndex(), 0);
}

TEST_F(MainFormSettings, EveryChangeIsWritten)
{
    LoginAs(FormLogin->SpeedButton1);
    struct TRow { const char* Key; QComboBox* Combo; } const Rows[] = {
        {"客户排序方式", FormMain->ComboBox6},      {"客户排序方向", FormMain->ComboBox7},
        {"业务单据日期范围", FormMain->ComboBox3},  {"业务单据排序方式", FormMain->ComboBox8},
        {"业务单据排序方向", FormMain->ComboBox10}, {"财务单据日期范围", FormMain->ComboBox4},
        {"财务单据排序方式", FormMain->ComboBox11}, {"财务单据排序方向", FormMain->ComboBox12},
    };
    for (const TRow& R : Rows) {
        const QString Key = QString::fromUtf8(R.Key);
        SCOPED_TRACE(Key.toStdString());
        // Chooses an index different from the current one, so every row really changes and
        // triggers a write. ComboBox8 starts at 0 with four items, so After is 3, the 3 expected
        // at position four below.
        const int After = R.Combo->currentIndex() == 0 ? R.Combo->count() - 1 : 0;
        R.Combo->setCurrentIndex(After);
        // The "?" default makes a missing key fail visibly instead of matching an index.
        EXPECT_EQ(ReadIni(Section, Key, QStringLiteral("?"), IniFileName), QString::number(After));
    }
    // A second change to a combo already written must replace its stored value; the relogin must
    // bring back 2.
    FormMain->ComboBox11->setCurrentIndex(2);
    // The next login reads back what was chosen.
    for (const TRow& R : Rows) {
        // With signals blocked, setting -1 writes nothing, so any index seen after the relogin can
        // only come from the file.
        const QSignalBlocker Quiet(R.Combo);
        R.Combo->setCurrentIndex(-1);
    }
    // The relogin goes through the window's own Login button, not through Show.
    TModalHandlers Handlers(User({Press(FormLogin->SpeedButton2)}), nullptr);
    FormMain->Login->Click();
    EXPECT_EQ(StoredIndexes(), QStringLiteral("1,0,1,3,0,1,2,0"));
}

TEST_F(MainFormSettings, PrintTypeIsWrittenAndAnnounced)
{
    WriteIni(Section, QStringLiteral("PrintType"), QStringLiteral("横向打印"), IniFileName);
    LoginAs(FormLogin->SpeedButton3);
    // After this login the combo shows 纵向打印, not the 横向打印 stored in the file.
    EXPECT_EQ(FormMain->ComboBox5->currentText(), QStringLiteral("纵向打印"));
    // No scripted user; the message boxes are only recorded.
    TModalHandlers Handlers(nullptr, nullptr);
    FormMain->ComboBox5->setCurrentIndex(1);
    // Button15 stores the combo's current text under PrintType and announces it.
    FormMain->Button15->Click();
    EXPECT_EQ(ReadIni(Section, QStringLiteral("PrintType"), QString(), IniFileName), QStringLiteral("横向打印"));
    FormMain->ComboBox5->setCurrentIndex(0);
    FormMain->Button15->Click();
    EXPECT_EQ(ReadIni(Section, QStringLiteral("PrintType"), QString(), IniFileName), QStringLiteral("纵向打印"));
    // A settings file that cannot be replaced (here a folder in its place) keeps the old setting, and says so.
    ASSERT_TRUE(QFile::remove(IniFileName));
    // A folder at the file's path makes replacing the file fail.
    ASSERT_TRUE(QDir().mkdir(IniFileName));
    FormMain->ComboBox5->setCurrentIndex(1);
    FormMain->Button15->Click();
    // One message per click, in order: two announcements, then the failure.
    EXPECT_EQ(TModalSeam::MessageTexts(),
              (QStringList{QStringLiteral("打印方式设置为：横向打印"), QStringLiteral("打印方式设置为：纵向打印"),
                           QStringLiteral("打印方式设置失败，无法写入设置文件")}));
}

TEST_F(MainFormSettings, TallWindowIsPutBackToItsWorkingSize)
{
    // Clearing OnShow skips the database check and login, so only the window's own sizing runs.
    FormMain->OnShow = nullptr; // the window alone, without database and login
    FormMain->Show();
    // Heights above 600 are clamped, and 600 and below are kept as asked.
    struct TRow { int Height; bool Clamped; } const Rows[] = {{700, true}, {601, true}, {600, false}, {560, false}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Height);
        FormMain->SetBounds(10, 20, 800, R.Height);
        // The clamped bounds are always 884 by 571 at (75, 90), whatever position and width were
        // asked for.
        const QRect Expected = R.Clamped ? QRect(75, 90, 884, 571) : QRect(10, 20, 800, R.Height);
        EXPECT_EQ(QRect(FormMain->Left(), FormMain->Top(), FormMain->Width(), FormMain->Height()), Expected);
    }
}

TEST_F(MainFormSettings, CollapseStripClosesAndReopensTheLeftPanel)
{
    // Each strip picture gets its own height, 50 or 60, so the picture's height tells which file
    // was loaded.
    WritePicture(QStringLiteral("Res/LeftBar.bmp"), 50, Qt::blue);
    WritePicture(QStringLiteral("Res/RightBar.bmp"), 60, Qt::cyan);
    EXPECT_EQ(FormMain->Image7Hint(), QStringLiteral("LeftBar"));
    EXPECT_EQ(FormMain->Panel1->width(), 97);
    FormMain->Image7->Click();
    EXPECT_EQ(FormMain->Image7Hint(), QStringLiteral("RightBar"));
    EXPECT_EQ(FormMain->Panel1->width(), 0);
    EXPECT_EQ(FormMain->Image7->Picture()->Height(), 60);
    FormMain->Image7->Click();
    EXPECT_EQ(FormMain->Image7Hint(), QStringLiteral("LeftBar"));
    EXPECT_EQ(FormMain->Panel1->width(), 97);
    EXPECT_EQ(FormMain->Image7->Picture()->Height(), 50);
}

// Nothing is written under Res, so after the click the strip has no picture and the panel is still
// closed to width 0.
TEST_F(MainFormSettings, MissingStripPictureShowsNothing)
{
    FormMain->Image7->Click();
    EXPECT_TRUE(FormMain->Image7->Picture()->Empty());
    EXPECT_EQ(FormMain->Panel1->width(), 0);
}
