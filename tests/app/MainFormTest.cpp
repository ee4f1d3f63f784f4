// The program's start: the database check, the login and each role's shape of
// the main window.
#include "ProgramFixture.h"

#include "app/DataMaintenance.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ExtCtrls.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// "012345--": the index of every visible tab, '-' for a hidden one.
QString VisibleTabs()
{
    // Built one character per tab, so the string's length is the page control's tab count.
    QString Text;
    for (int I = 0; I < FormMain->PageControl1->count(); ++I)
        Text += FormMain->PageControl1->isTabVisible(I) ? QChar(u'0' + I) : QChar(u'-');
    return Text;
}

// The sheet the user sees: its index, or '-' when the page control shows none.
QChar ShownSheet()
{
    // Stays '-' if no sheet is visible and turns to '*' as soon as a second sheet is visible, so a
    // sheet wrongly left showing cannot pass as a single index.
    QChar Shown = u'-';
    for (int I = 0; I < FormMain->PageControl1->count(); ++I)
        if (FormMain->PageControl1->widget(I)->isVisible())
            Shown = Shown == u'-' ? QChar(u'0' + I) : QChar(u'*');
    return Shown;
}

// Every way a user switches pages without code of the window's own: Ctrl+Tab
// and Ctrl+Shift+Tab on the page control, the arrow keys and the wheel on the
// tab bar, and a click on each tab the bar shows. Each is done eight times
// (a click once per tab shown); the sheet shown before and after each, one
// word per way.
QString WalkThePages()
{
    QTabWidget* Pages = FormMain->PageControl1;
    QTabBar* Bar = Pages->tabBar();
    // Sends a press and then a release straight to the widget. sendEvent delivers at once, so the
    // page control or tab bar handles the key before the next step.
    const auto Key = [](QWidget* To, int Code, Qt::KeyboardModifiers Mods) {
        QKeyEvent Press(QEvent::KeyPress, Code, Mods);
        QApplication::sendEvent(To, &Press);
        QKeyEvent Release(QEvent::KeyRelease, Code, Mods);
        QApplication::sendEvent(To, &Release);
    };
    // One wheel notch at the middle of the tab bar: 120 turns up and -120 turns down.
    const auto Wheel = [Bar](int Delta) {
        const QPointF At = Bar->rect().center();
        QWheelEvent Turn(At, Bar->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(Bar, &Turn);
    };
    const std::pair<const char*, std::function<void()>> Ways[] = {
        {"CtrlTab", [&] { Key(Pages, Qt::Key_Tab, Qt::ControlModifier); }},
        {"CtrlShiftTab", [&] { Key(Pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Right", [&] { Key(Bar, Qt::Key_Right, Qt::NoModifier); }},
        {"Left", [&] { Key(Bar, Qt::Key_Left, Qt::NoModifier); }},
        {"WheelDown", [&] { Wheel(-120); }},
        {"WheelUp", [&] { Wheel(120); }},
    };
    // The first word is the sheet shown right after login, before any action.
    QStringList Words{QStringLiteral("Login:") + ShownSheet()};
    for (const auto& [Name, Act] : Ways) {
        QString Word = QString::fromLatin1(Name) + u':';
        // Eight steps are more than the six pages, so each word shows both wrapping
        // (CtrlTab:12345012) and stopping at an end (Right:12345555).
        for (int Step = 0; Step < 8; ++Step) {
            Act();
            // Lets queued events run so the sheet read afterwards is the one finally shown.
            QCoreApplication::processEvents();
            Word += ShownSheet();
        }
        Words << Word;
    }
    QString Clicks = QStringLiteral("Click:");
    // Tabs that are hidden or have an empty rectangle are skipped, so the Click word has one
    // character per tab the bar shows, and no character at all when none are shown.
    for (int I = 0; I < Bar->count(); ++I) {
        const QRect Tab = Bar->tabRect(I);
        if (Tab.isEmpty() || !Bar->isTabVisible(I))
            continue;
        // A left press followed by its release at the middle of the tab; the button is only held
        // during the press.
        for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent Click(Type, Tab.center(), Bar->mapToGlobal(Tab.center()), Qt::LeftButton,
                              Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(Bar, &Click);
        }
        Clicks += ShownSheet();
    }
    Words << Clicks;
    return Words.join(u' ');
}

QString Filters()
{
    // Joined with '|', so "|||" means all four filters are empty.
    return QStringList{CustomerFilter, AccountFilter, BillFilter, MoneyFilter}.join(u'|');
}

} // namespace

class MainFormStart : public TProgramFixture {};

TEST_F(MainFormStart, MissingDatabaseEndsTheProgramWithAMessage)
{
    // The connection is closed first so the database file can be removed.
    ShareDataModule->ADOConnection1->Close();
    ASSERT_TRUE(QFile::remove(AppPath + QStringLiteral("Tallybridge.mdb")));
    // The scripted user does nothing, and every message box is answered with OK.
    TModalHandlers Handlers(User({}), [](const TMessageRequest&) { return mrOk; });
    FormMain->Show();
    ASSERT_EQ(TModalSeam::Messages().size(), 1u);
    EXPECT_EQ(TModalSeam::Messages()[0].Text, QStringLiteral("数据库文件找不到，请联系软件供应商"));
    EXPECT_EQ(TModalSeam::Messages()[0].Icon, miError);
    EXPECT_TRUE(Application()->Terminated());
    // The program ends before the login dialog is ever shown.
    EXPECT_EQ(LoginShows, 0);
}

TEST_F(MainFormStart, DatabaseThatDoesNotOpenEndsTheProgramWithAMessage)
{
    ShareDataModule->ADOConnection1->Close();
    // 4096 bytes of 'x' replace the database, so the file exists but does not open.
    QFile File(AppPath + QStringLiteral("Tallybridge.mdb"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(QByteArray(4096, 'x'));
    File.close();
    TModalHandlers Handlers(User({}), [](const TMessageRequest&) { return mrOk; });
    FormMain->Show();
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{QStringLiteral("数据库打开失败")});
    EXPECT_TRUE(Application()->Terminated());
    EXPECT_EQ(LoginShows, 0);
}

TEST_F(MainFormStart, StartRemovesWhatKilledBackupsAndRestoresLeft)
{
    // The hidden names that prove a file ours.
    const auto Ours = [](const char* Random) {
        // Builds the name from the random part and the first eight hex digits of a SHA-256 over a
        // fixed prefix plus that random part. A file whose check part does not match its random
        // part is not recognised as one of these.
        const QByteArray Check = QCryptographicHash::hash(QByteArray("Tallybridge temporary file ") + Random,
                                                          QCryptographicHash::Sha256).toHex().left(8);
        return QStringLiteral(".tallybridge~%1~%2.tmp").arg(QLatin1String(Random), QLatin1String(Check));
    };
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    // A leftover restore file, its "-journal" companion, and a leftover backup file in the backup
    // folder.
    const QStringList Left{AppPath + Ours("killedrestore001"), AppPath + Ours("killedrestore001") + QStringLiteral("-journal"),
                           BackupFolder() + u'/' + Ours("killedbackup0001")};
    // A live run's, and a user's file that only looks like ours.
    const QStringList Kept{AppPath + Ours("liverunholdsit01"),
                           AppPath + QStringLiteral(".tallybridge~killedrestore001~00000000.tmp")};
    for (const QString& File : Left + Kept) {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("x");
    }
    // An exclusive flock is held on the first kept file during the whole start. It is released
    // only after Show returns, so startup must leave a locked file alone.
    const int Lock = open(QFile::encodeName(Kept[0]).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(Lock, LOCK_EX), 0);
    TModalHandlers Handlers(User({Press(FormLogin->SpeedButton4)}), nullptr);
    FormMain->Show();
    close(Lock);
    for (const QString& File : Left)
        EXPECT_FALSE(QFile::exists(File)) << File.toStdString();
    for (const QString& File : Kept)
        EXPECT_TRUE(QFile::exists(File)) << File.toStdString();
}

TEST_F(MainFormStart, CancelledFirstLoginEndsTheProgram)
{
    // The scripted user clicks the title image and then ImageUp4, which ends the first login
    // without logging in.
    TModalHandlers Handlers(User({[] { FormLogin->ImageTitle->Click(); }, [] { FormLogin->ImageUp4->Click(); }}),
                            nullptr);
    FormMain->Show();
    // The login was shown once, and the main window never appears.
    EXPECT_EQ(LoginShows, 1);
    EXPECT_TRUE(Application()->Terminated());
    EXPECT_FALSE(FormMain->isVisible());
}

TEST_F(MainFormStart, OpensTheWorkingDayOnToday)
{
    TModalHandlers Handlers(User({Press(FormLogin->SpeedButton4)}), nullptr);
    FormMain->Show();
    ASSERT_FALSE(Application()->Terminated());
    const TDateTime Today = Date();
    // After login the working day starts on today's date. BitBtn1 steps back one day, and BitBtn2
    // steps forward one, so two clicks from Today - 1 give Today + 1.
    EXPECT_EQ(FormMain->WorkingDay(), Today);
    FormMain->BitBtn1->Click();
    EXPECT_EQ(FormMain->WorkingDay(), Today - 1);
    FormMain->BitBtn2->Click();
    FormMain->BitBtn2->Click();
    EXPECT_EQ(FormMain->WorkingDay(), Today + 1);
    EXPECT_TRUE(TModalSeam::Messages().empty());
}

// ---------------------------------------------------------------- roles

struct TRoleCase
{
    // Also the name of the test instance, through the name lambda of EachRole.
    const char* Name;
    int RoleButton;      // 1..4: SpeedButton1..4; 0: the salesman of button 1
    const char* Range;   // the salesman's rights
    // A VisibleTabs string, such as "------67" for tabs 6 and 7 only.
    const char* Tabs;
    int Active;          // -1: no tab to show
    const char* Caption; // of the Login button
    // Each role's picture is written at its own size, so this width tells which picture was
    // loaded.
    int Glyph;           // size of the picture the Login button shows
};

class MainFormRoles : public TProgramFixture, public ::testing::WithParamInterface<TRoleCase> {};

TEST_P(MainFormRoles, LoginShapesTheWindow)
{
    const TRoleCase& C = GetParam();
    // Sizes 21 to 24 belong to the four role buttons and 27 to the salesman's face, matching the
    // Glyph column of EachRole.
    WritePicture(QStringLiteral("Res/YellowFish.bmp"), 21, Qt::yellow);
    WritePicture(QStringLiteral("Res/OrangeFish.bmp"), 22, QColor(255, 128, 0));
    WritePicture(QStringLiteral("Res/BlueFish.bmp"), 23, Qt::blue);
    WritePicture(QStringLiteral("Res/GreenFish.bmp"), 24, Qt::green);
    WritePicture(QStringLiteral("Faces/7.bmp"), 27, Qt::gray);
    // Salesman slot 1 takes the case's rights, and Man[0] below is its login button.
    NameSalesman(1, QStringLiteral("张三"), QString(), QString::fromUtf8(C.Range), QStringLiteral("Faces/7.bmp"));
    // A previous salesman's session.
    CustomerFilter = AccountFilter = BillFilter = MoneyFilter = QStringLiteral(" And (X = '旧')");

    // Index 0 is the salesman button, so RoleButton indexes this array directly.
    TSpeedButton* const Buttons[] = {FormLogin->Man[0], FormLogin->SpeedButton1, FormLogin->SpeedButton2,
                                     FormLogin->SpeedButton3, FormLogin->SpeedButton4};
    TModalHandlers Handlers(User({Press(Buttons[C.RoleButton])}), nullptr);
    FormMain->Show();

    ASSERT_FALSE(Application()->Terminated());
    EXPECT_EQ(VisibleTabs(), QString::fromLatin1(C.Tabs));
    // With no tab to show, no sheet may be visible at all, not even the current one.
    if (C.Active >= 0) {
        EXPECT_EQ(FormMain->PageControl1->currentIndex(), C.Active);
    } else {
        for (int I = 0; I < FormMain->PageControl1->count(); ++I)
            EXPECT_FALSE(FormMain->PageControl1->widget(I)->isVisible()) << "sheet " << I;
    }
    EXPECT_EQ(FormMain->Login->Caption(), QString::fromUtf8(C.Caption));
    EXPECT_EQ(FormMain->Login->Glyph()->Width(), C.Glyph);
    if (C.RoleButton == 0) {
        EXPECT_EQ(CurrentRole, QStringLiteral("业务员"));
        EXPECT_EQ(CurrentUser, QStringLiteral("张三"));
        EXPECT_EQ(CurrentRange, QString::fromUtf8(C.Range));
        // Each holds only while slot 1 still carries the name.
        const QString Held = QStringLiteral(" And (Exists (Select PowerIndex From Power Where (PowerIndex = 1) And "
                                            "(PowerRole = '业务员') And (PowerName = '张三')))");
        // The account filter also admits rows whose AccountMan is 财务主管.
        EXPECT_EQ(Filters(), QStringList({QStringLiteral(" And (CustomerMan = '张三')") + Held,
                                          QStringLiteral(" And (AccountMan = '财务主管' Or AccountMan = '张三')") + Held,
                                          QStringLiteral(" And (BillMan = '张三')") + Held,
                                          QStringLiteral(" And (MoneyMan = '张三')") + Held})
                                 .join(u'|'));
    } else {
        // A role button logs in under its caption as both role and user, with no rights range. It
        // replaces the old session's filters with empty ones.
        EXPECT_EQ(CurrentRole, QString::fromUtf8(C.Caption));
        EXPECT_EQ(CurrentUser, QString::fromUtf8(C.Caption));
        EXPECT_EQ(CurrentRange, QString());
        EXPECT_EQ(Filters(), QStringLiteral("|||"));
    }
    EXPECT_TRUE(TModalSeam::Messages().empty());
}

// For example, SalesmanWithMoney has only the money right, so tabs 3 to 5 show and tab 3 is
// current.
INSTANTIATE_TEST_SUITE_P(
    EachRole, MainFormRoles,
    ::testing::Values(TRoleCase{"Supervisor", 1, "", "012345--", 0, "财务主管", 21},
                      TRoleCase{"Director", 2, "", "012345--", 0, "财务总监", 22},
                      TRoleCase{"Administrator", 3, "", "------67", 6, "管理员", 23},
                      TRoleCase{"Manager", 4, "", "012345--", 0, "总经理", 24},
                      TRoleCase{"SalesmanWithBoth", 0, "业务管理；财务管理；", "012345--", 0, "张三", 27},
                      TRoleCase{"SalesmanWithBusiness", 0, "业务管理；", "012-----", 0, "张三", 27},
                      TRoleCase{"SalesmanWithMoney", 0, "财务管理；", "---345--", 3, "张三", 27},
                      TRoleCase{"SalesmanWithNeither", 0, "", "--------", -1, "张三", 27}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Whatever the user does on the page control, it shows only pages the role
// may see, after a first login and after a login over another role's session.
struct TPagesCase
{
    const char* Name;
    const char* Range1; // the rights of 张三 (button 1) and 李四 (button 2)
    const char* Range2;
    std::vector<int> Logins; // 0, 1: the salesman of button 1, 2; 2..5: SpeedButton1..4
    // The expected WalkThePages result, one of the Walk constants below.
    const char* Walk;        // WalkThePages after the last login
};

class MainFormPages : public TProgramFixture, public ::testing::WithParamInterface<TPagesCase> {};

TEST_P(MainFormPages, ShowOnlyWhatTheRoleMaySee)
{
    const TPagesCase& C = GetParam();
    NameSalesman(1, QStringLiteral("张三"), QString(), QString::fromUtf8(C.Range1));
    NameSalesman(2, QStringLiteral("李四"), QString(), QString::fromUtf8(C.Range2));
    TSpeedButton* const Buttons[] = {FormLogin->Man[0], FormLogin->Man[1], FormLogin->SpeedButton1,
                                     FormLogin->SpeedButton2, FormLogin->SpeedButton3, FormLogin->SpeedButton4};
    // The first login runs through Show and each later one through the Login button. Each login
    // gets its own scripted user, ended at the end of its pass.
    for (size_t I = 0; I < C.Logins.size(); ++I) {
        TModalHandlers Handlers(User({Press(Buttons[C.Logins[I]])}), nullptr);
        if (I == 0)
            FormMain->Show();
        else
            FormMain->Login->Click();
    }
    ASSERT_FALSE(Application()->Terminated());
    EXPECT_EQ(WalkThePages(), QString::fromUtf8(C.Walk));
    EXPECT_TRUE(TModalSeam::Messages().empty());
}

namespace {

// The walks over pages 0-5, 0-2, 3-5 and 6-7, and with no page at all.
const char* const WalkSixPages = "Login:0 CtrlTab:12345012 CtrlShiftTab:10543210 Right:12345555 Left:43210000 "
                                 "WheelDown:12345555 WheelUp:43210000 Click:012345";
// With three pages, Ctrl+Tab wraps 1,2,0 while the arrows and the wheel stop at 0 or 2.
const char* const WalkSalesPages = "Login:0 CtrlTab:12012012 CtrlShiftTab:10210210 Right:12222222 Left:10000000 "
                                   "WheelDown:12222222 WheelUp:10000000 Click:012";
const char* const WalkMoneyPages = "Login:3 CtrlTab:45345345 CtrlShiftTab:43543543 Right:45555555 Left:43333333 "
                                   "WheelDown:45555555 WheelUp:43333333 Click:345";
// With two pages, Ctrl+Tab and Ctrl+Shift+Tab both just alternate between 7 and 6.
const char* const WalkAdminPages = "Login:6 CtrlTab:76767676 CtrlShiftTab:76767676 Right:77777777 Left:66666666 "
                                   "WheelDown:77777777 WheelUp:66666666 Click:67";
// The Click word is empty because the bar shows no tab.
const char* const WalkNoPage = "Login:- CtrlTab:-------- CtrlShiftTab:-------- Right:-------- Left:-------- "
                               "WheelDown:-------- WheelUp:-------- Click:";

} // namespace

// The last four cases log in twice. For example, {1, 0} logs in 李四 with both rights and then 张三
// with none, and the walk must reach no page that was left over from the first session.
INSTANTIATE_TEST_SUITE_P(
    EachRole, MainFormPages,
    ::testing::Values(
        TPagesCase{"Supervisor", "", "", {2}, WalkSixPages},
        TPagesCase{"Director", "", "", {3}, WalkSixPages},
        TPagesCase{"Administrator", "", "", {4}, WalkAdminPages},
        TPagesCase{"Manager", "", "", {5}, WalkSixPages},
        TPagesCase{"SalesmanWithBoth", "业务管理；财务管理；", "", {0}, WalkSixPages},
        TPagesCase{"SalesmanWithBusiness", "业务管理；", "", {0}, WalkSalesPages},
        TPagesCase{"SalesmanWithMoney", "财务管理；", "", {0}, WalkMoneyPages},
        TPagesCase{"SalesmanWithNeither", "", "", {0}, WalkNoPage},
        TPagesCase{"ManagerAfterSalesmanWithBusiness", "业务管理；", "", {0, 5}, WalkSixPages},
        TPagesCase{"AdministratorAfterManager", "", "", {5, 4}, WalkAdminPages},
        TPagesCase{"SalesmanWithMoneyAfterAdministrator", "财务管理；", "", {4, 0}, WalkMoneyPages},
        TPagesCase{"SalesmanWithNeitherAfterSalesmanWithBoth", "", "业务管理；财务管理；", {1, 0}, WalkNoPage}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(MainFormStart, SalesmanNameWithAQuoteStaysOneLiteral)
{
    NameSalesman(2, QStringLiteral("O'Neil"), QString(), QStringLiteral("业务管理；"));
    // The stored name doubles the quote, which is how SQL writes a quote inside a literal.
    Exec(QStringLiteral("Insert Into Customer (CustomerName, CustomerMan) Values ('甲', 'O''Neil')"));
    Exec(QStringLiteral("Insert Into Customer (CustomerName, CustomerMan) Values ('乙', '张三')"));
    TModalHandlers Handlers(User({Press(FormLogin->Man[1])}), nullptr);
    FormMain->Show();
    EXPECT_EQ(FormMain->Login->Caption(), QStringLiteral("O'Neil"));
    // Exactly one row is counted with the filter appended. So the filter is valid SQL, and the
    // quote inside the name did not end its literal.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Customer Where (CustomerIndex > 1)") + CustomerFilter),
              QStringLiteral("1"));
    EXPECT_TRUE(TModalSeam::Messages().empty());
}

TEST_F(MainFormStart, WrongPasswordLetsTheUserTryAgain)
{
    // The passwords are tried in order: "x", then "ABC", which differs only in case, then "abc".
    // The first two fail, and only the third gets in.
    Exec(QStringLiteral("Update Power Set PowerKey = 'abc' Where PowerName = '总经理'"));
    TModalHandlers Handlers(User({Press(FormLogin->SpeedButton4), Press(FormLogin->SpeedButton4),
                                  Press(FormLogin->SpeedButton4)},
                                 {QStringLiteral("x"), QStringLiteral("ABC"), QStringLiteral("abc")}),
                            nullptr);
    FormMain->Show();
    EXPECT_EQ(TModalSeam::MessageTexts(),
              (QStringList{QStringLiteral("密码错误，请重新操作"), QStringLiteral("密码错误，请重新操作")}));
    EXPECT_EQ(CurrentRole, QStringLiteral("总经理"));
    // All three tries happen within one showing of the login dialog.
    EXPECT_EQ(LoginShows, 1);
}

TEST_F(MainFormStart, MissingRoleRowIsReported)
{
    // With the director's row gone, pressing SpeedButton2 gives the error message, and the next
    // press, SpeedButton1, logs in as usual.
    Exec(QStringLiteral("Delete From Power Where PowerName = '财务总监'"));
    TModalHandlers Handlers(User({Press(FormLogin->SpeedButton2), Press(FormLogin->SpeedButton1)}), nullptr);
    FormMain->Show();
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{QStringLiteral("数据库出错，资料修改密码被删除")});
    EXPECT_EQ(CurrentRole, QStringLiteral("财务主管"));
}

TEST_F(MainFormStart, CancelledReloginKeepsTheUser)
{
    NameSalesman(1, QStringLiteral("张三"), QString(), QStringLiteral("财务管理；"));
    {
        TModalHandlers Handlers(User({Press(FormLogin->Man[0])}), nullptr);
        FormMain->Show();
    }
    const QString Before = Filters();
    // The cancel handler is called directly, closing the second login without choosing anyone.
    TModalHandlers Handlers(User({[] { FormLogin->ImageUp4Click(nullptr); }}), nullptr);
    FormMain->Login->Click();
    // The second login was shown, yet the user, filters, tabs and caption all stay as they were.
    EXPECT_EQ(LoginShows, 2);
    EXPECT_EQ(CurrentUser, QStringLiteral("张三"));
    EXPECT_EQ(Filters(), Before);
    EXPECT_EQ(VisibleTabs(), QStringLiteral("---345--"));
    EXPECT_EQ(FormMain->Login->Caption(), QStringLiteral("张三"));
    EXPECT_FALSE(Application()->Terminated());
    EXPECT_TRUE(FormMain->isVisible());
}

TEST_F(MainFormStart, ReloginAsAnotherRoleReshapesTheWindow)
{
    NameSalesman(1, QStringLiteral("张三"), QString(), QStringLiteral("业务管理；"));
    {
        TModalHandlers Handlers(User({Press(FormLogin->Man[0])}), nullptr);
        FormMain->Show();
    }
    TModalHandlers Handlers(User({Press(FormLogin->SpeedButton3)}), nullptr);
    FormMain->Login->Click();
    // The administrator's shape replaces the salesman's, and his filters and range are cleared.
    EXPECT_EQ(VisibleTabs(), QStringLiteral("------67"));
    EXPECT_EQ(FormMain->PageControl1->currentIndex(), 6);
    EXPECT_EQ(Filters(), QStringLiteral("|||"));
    EXPECT_EQ(CurrentRange, QString());
}

TEST_F(MainFormStart, SheetsComeBackAfterASessionWithoutTabs)
{
    NameSalesman(1, QStringLiteral("张三"), QString(), QString());
    {
        TModalHandlers Handlers(User({Press(FormLogin->Man[0])}), nullptr);
        FormMain->Show();
    }
    ASSERT_EQ(VisibleTabs(), QStringLiteral("--------"));
    TModalHandlers Handlers(User({Press(FormLogin->SpeedButton1)}), nullptr);
    FormMain->Login->Click();
    EXPECT_EQ(VisibleTabs(), QStringLiteral("012345--"));
    EXPECT_EQ(FormMain->PageControl1->currentIndex(), 0);
    // The sheet must really be shown again, not only listed as a visible tab.
    EXPECT_TRUE(FormMain->TabSheet8->isVisible());
}
