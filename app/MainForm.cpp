// TFormMain: opening the database, the login and the role's shape of the
// window, the working day, the collapse strip, the size clamp and the stored
// settings.
#include "app/MainForm.h"

#include "app/AnalysisForm.h"
#include "app/Customer2Form.h"
#include "app/DataMaintenance.h"
#include "app/GetPayForm.h"
#include "app/LoginForm.h"
#include "app/OnlineChatForm.h"
#include "app/PhoneForm.h"
#include "app/PublicFunction.h"
#include "app/SaveChecks.h"
#include "app/ShareDM.h"
#include "app/User2Form.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADOQuery.h"
#include "platform/db/Field.h"
#include "platform/db/JetSql.h"
#include "platform/gui/Application.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/FileDialogs.h"
#include "platform/rtl/Classes.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_DBFields.h"
#include "report/engine/FR_DBSet.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_Page.h"
#include "report/engine/FR_Utils.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <array>

TFormMain* FormMain = nullptr;

namespace {

const QString IniSection = QStringLiteral("Tallybridge");

// A query that can give no rows: closed and without a statement (a list
// that never ran, a monthly report not yet made).
bool CannotOpen(const TDataSet* DataSet)
{
    const auto* Query = dynamic_cast<const TADOQuery*>(DataSet);
    return Query && !Query->Active() && Query->SQL()->Text().trimmed().isEmpty();
}

// The names that Text prints, "Value", "Query.Field" or "Module.Query.Field":
// innermost bracketed parts, without their display format.
QStringList BracketedNames(const QString& Text)
{
    static const QRegularExpression Name(QStringLiteral("^[^\\W\\d]\\w*(\\.\\w+){0,3}$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QStringList Names;
    for (qsizetype Close = Text.indexOf(u']'); Close >= 0; Close = Text.indexOf(u']', Close + 1)) {
        const qsizetype Open = Text.lastIndexOf(u'[', Close);
        if (Open < 0 || Text.lastIndexOf(u']', Close - 1) > Open)
            continue;
        const QString Part = Text.mid(Open + 1, Close - Open - 1).section(QStringLiteral(" #"), 0, 0).trimmed();
        if (Name.match(Part).hasMatch())
            Names << Part;
    }
    return Names;
}

// The dataset at Path on a window of the program other than Owner.
bool OnAnotherWindow(QObject* Owner, const QString& Path)
{
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (Window != Owner && dynamic_cast<TDataSet*>(FindComponentByPath(Window, Path)))
            return true;
    return false;
}

// Whether the field Name (dataset path, point, field) can be read from Owner
// as the report reads it: a dataset that can give rows and, while open,
// holds the field. A scratch query of the data module may hold another
// statement's rows by now; a query of another window is not here at all.
// Names the report answers otherwise (its variables, its objects) are its own.
bool FieldHere(TfrReport* Report, QObject* Owner, const QString& Name)
{
    if (Report->Dictionary()->Variables.IndexOf(Name) >= 0)
        return true;
    const qsizetype Point = Name.lastIndexOf(u'.');
    // Either part may be an alias of the report's dictionary.
    const QString Path = Report->Dictionary()->GetRealDataSetName(Name.left(Point));
    QString Field = Report->Dictionary()->GetRealDataSetName(Name.mid(Point + 1));
    Field = Field.mid(Field.lastIndexOf(u'.') + 1);
    auto* DataSet = dynamic_cast<TDataSet*>(FindComponentByPath(Owner, Path));
    if (!DataSet)
        return !OnAnotherWindow(Owner, Path);
    if (CannotOpen(DataSet))
        return false;
    if (!DataSet->Active())
        return true;
    TStringList Fields;
    GetDataSetFieldNames(DataSet, Fields);
    return Fields.IndexOf(Field) >= 0;
}

// Whether Name is a value that only a print window's own report answers
// (the receipt's amount in capital figures), not one Report knows itself.
bool OnlyAPrintGives(TfrReport* Report, const QString& Name)
{
    return Report->Dictionary()->Variables.IndexOf(Name) < 0
           && Name.compare(TFormGetPay::MoneyCNName(), Qt::CaseInsensitive) == 0;
}

// Whether the data Report prints is on Owner: every band runs over a source
// that can give rows, every field its texts name can be read, and no value
// they name is one that only a print window gives.
bool DataHere(TfrReport* Report, QObject* Owner)
{
    for (int p = 0; p < Report->Pages()->Count(); ++p) {
        const TfrPage* Page = Report->Pages()->Pages(p);
        for (int i = 0; i < Page->Count(); ++i) {
            const TfrView* View = Page->Objects(i);
            if (auto* B = dynamic_cast<const TfrBandView*>(View)) {
                const auto* Source = dynamic_cast<TfrDBDataSet*>(
                    FindComponentByPath(Owner, Report->Dictionary()->GetRealDataSetName(B->DataSet())));
                if (Source && CannotOpen(Source->DataSet()))
                    return false;
            }
            for (const QString& Name : BracketedNames(View->Memo()->Text()))
                if (Name.contains(u'.') ? !FieldHere(Report, Owner, Name) : OnlyAPrintGives(Report, Name))
                    return false;
        }
    }
    return true;
}

// The eight boxes whose choice is kept in the settings file, with their keys,
// defaults and the card page each one reorders.
struct TStoredCombo
{
    QString Key;
    QComboBox* TFormMain::*Combo;
    int Default;
    void (TFormMain::*Refresh)();
};

const std::array<TStoredCombo, 8>& StoredCombos()
{
    static const std::array<TStoredCombo, 8> Table{{
        {QStringLiteral("客户排序方式"), &TFormMain::ComboBox6, 0, &TFormMain::RefreshCustomers},
        {QStringLiteral("客户排序方向"), &TFormMain::ComboBox7, 1, &TFormMain::RefreshCustomers},
        {QStringLiteral("业务单据日期范围"), &TFormMain::ComboBox3, 0, &TFormMain::RefreshBills},
        {QStringLiteral("业务单据排序方式"), &TFormMain::ComboBox8, 0, &TFormMain::RefreshBills},
        {QStringLiteral("业务单据排序方向"), &TFormMain::ComboBox10, 1, &TFormMain::RefreshBills},
        {QStringLiteral("财务单据日期范围"), &TFormMain::ComboBox4, 0, &TFormMain::RefreshMoney},
        {QStringLiteral("财务单据排序方式"), &TFormMain::ComboBox11, 0, &TFormMain::RefreshMoney},
        {QStringLiteral("财务单据排序方向"), &TFormMain::ComboBox12, 1, &TFormMain::RefreshMoney},
    }};
    return Table;
}

// A picture that cannot be read shows nothing rather than stopping the window.
void LoadGlyphOrNothing(TSpeedButton* Button, const QString& FileName)
{
    try {
        Button->LoadGlyph(FileName);
    } catch (const Exception&) {
        Button->Glyph()->SetSize(0, 0);
        Button->GlyphChanged();
    }
}

void LoadPictureOrNothing(TImage* Image, const QString& FileName)
{
    try {
        Image->Picture()->LoadFromFile(FileName);
    } catch (const Exception&) {
        Image->Picture()->Clear();
    }
}

constexpr int DatabaseMissingFlags = MB_OK | MB_ICONERROR;

} // namespace

// ---------------------------------------------------------------- start

void TFormMain::FormCreate(QObject*)
{
    AppPath = ExtractFilePath(QCoreApplication::applicationFilePath());
    IniFileName = AppPath + QStringLiteral("Tallybridge.ini");
    CustomerPage = BillPage = MoneyPage = AccountPage = 0;
    LoadPictureOrNothing(Image7, AppPath + QStringLiteral("Res/LeftBar.bmp"));
}

void TFormMain::BindQueries()
{
    // The data module is created after this window; its connection is bound here.
    ADOQueryBig->SetConnection(ShareDataModule->ADOConnection1);
    MReportADOQuery->SetConnection(ShareDataModule->ADOConnection1);
    BReportADOQuery->SetConnection(ShareDataModule->ADOConnection1);
}

void TFormMain::FormShow(QObject*)
{
    // What a killed backup or restore left (a whole copy of the database)
    // goes now, not at the next backup or restore.
    TADOConnection::RemoveLeftovers(AppPath);
    TADOConnection::RemoveLeftovers(BackupFolder());
    const QString Path = AppPath + QStringLiteral("Tallybridge.mdb");
    if (!FileExists(Path)) {
        Application()->MessageBox(QStringLiteral("数据库文件找不到，请联系软件供应商"), QString(), DatabaseMissingFlags);
        Application()->Terminate();
        return;
    }
    TADOConnection* Connection = ShareDataModule->ADOConnection1;
    try {
        Connection->SetConnectionString(JetConnectionString(Path, DatabasePassword));
        Connection->SetConnected(true);
    } catch (const Exception&) {
        // A file that is there but cannot be opened (damaged, not a database)
        // ends the program as a missing one does, instead of failing later.
        Application()->MessageBox(QStringLiteral("数据库打开失败"), QString(), DatabaseMissingFlags);
        Application()->Terminate();
        return;
    }
    BindQueries();
    SetWorkingDay(Date());
    if (!ApplyLogin())
        Close();
}

// ---------------------------------------------------------------- login

void TFormMain::ShowTabs(bool Business, bool Money, bool Admin, int Active)
{
    const bool Allowed[8] = {Business, Business, Business, Money, Money, Money, Admin, Admin};
    {
        // Qt moves the current page off a tab disabled under it; those
        // passing pages are not the user's.
        const QScopedValueRollback Shaping(FShapingTabs, true);
        // Hidden alone is not enough: the tab bar's wheel and arrow keys and
        // the page control's Ctrl+Tab skip disabled tabs, not hidden ones.
        for (int I = 0; I < 8; ++I) {
            PageControl1->setTabVisible(I, Allowed[I]);
            PageControl1->setTabEnabled(I, Allowed[I]);
        }
        if (Allowed[Active])
            PageControl1->setCurrentIndex(Active);
    }
    FShownPage = Allowed[Active] ? Active : -1;
    // With no page to show the page control shows no sheet at all; a sheet
    // hidden so in an earlier session comes back when it is the role's.
    for (int I = 0; I < 8; ++I)
        if (I == PageControl1->currentIndex())
            PageControl1->widget(I)->setVisible(Allowed[I]);
}

void TFormMain::PageControl1Change(int Index)
{
    if (FShapingTabs || Index < 0)
        return;
    if (PageControl1->isTabEnabled(Index)) {
        FShownPage = Index;
        return;
    }
    // A window handing over a list switches pages by code, which Qt does not
    // check: a page the role may not see gives way to the one shown before.
    if (FShownPage >= 0)
        PageControl1->setCurrentIndex(FShownPage);
    else
        PageControl1->widget(Index)->setVisible(false);
}

void TFormMain::SetLoginButton(const QString& Caption, const QString& Picture)
{
    Login->SetCaption(Caption);
    LoadGlyphOrNothing(Login, Picture);
}

bool TFormMain::ApplyLogin()
{
    if (FormLogin->ShowModal() != mrOk)
        return false;
    FLoginChanged = false;
    // The program's folder holds what every user prints and reads (templates,
    // pictures, the database); only the administrator saves files into it,
    // from any window's dialog.
    SetFolderClosedToSaves(CurrentRole == QStringLiteral("管理员") ? QString() : AppPath);
    if (CurrentRole == QStringLiteral("管理员")) {
        ShowTabs(false, false, true, 6);
        // A salesman's filters must not outlive his session.
        CustomerFilter = AccountFilter = BillFilter = MoneyFilter = QString();
        LoadParameterLists();
        ShowRolePasswords();
        SetLoginButton(QStringLiteral("管理员"), AppPath + QStringLiteral("Res/BlueFish.bmp"));
        return true;
    }
    if (CurrentRole != QStringLiteral("业务员")) {
        ShowTabs(true, true, false, 0);
        CustomerFilter = AccountFilter = BillFilter = MoneyFilter = QString();
        ReadComboSettings();
        RefreshAll();
        const QString Fish = CurrentRole == QStringLiteral("财务主管")   ? QStringLiteral("Res/YellowFish.bmp")
                             : CurrentRole == QStringLiteral("财务总监") ? QStringLiteral("Res/OrangeFish.bmp")
                                                                         : QStringLiteral("Res/GreenFish.bmp");
        SetLoginButton(CurrentRole, AppPath + Fish);
        return true;
    }
    const bool Business = CurrentRange.contains(QStringLiteral("业务管理"));
    const bool Money = CurrentRange.contains(QStringLiteral("财务管理"));
    ShowTabs(Business, Money, false, Business ? 0 : 3);
    // The name is quoted as text, so that a name holding a quote cannot break
    // or widen the lists it restricts.
    const QString User = SqlQuoted(CurrentUser);
    // Every statement also asks whether his slot still carries his name:
    // another copy may rename him and give his name to another slot, whose
    // rows no window of this session may show, refreshed or not.
    const QString Held = QStringLiteral(" And (Exists (Select PowerIndex From Power Where (PowerIndex = %1) And "
                                        "(PowerRole = '业务员') And (PowerName = %2)))")
                             .arg(QString::number(CurrentSlot), User);
    CustomerFilter = QStringLiteral(" And (CustomerMan = %1)").arg(User) + Held;
    AccountFilter = QStringLiteral(" And (AccountMan = '财务主管' Or AccountMan = %1)").arg(User) + Held;
    BillFilter = QStringLiteral(" And (BillMan = %1)").arg(User) + Held;
    MoneyFilter = QStringLiteral(" And (MoneyMan = %1)").arg(User) + Held;
    ReadComboSettings();
    RefreshAll();
    TADOQuery* Q = ShareDataModule->ADOQueryTemp;
    if (OpenSQL(Q, QStringLiteral("Select * From Power Where PowerName = ") + User, QStringLiteral("数据库打开失败"))
        && !Q->IsEmpty()) {
        SetLoginButton(Q->FieldByName(QStringLiteral("PowerName"))->AsString(),
                       TFormUser2::FaceFile(Q->FieldByName(QStringLiteral("PowerPicture"))->AsString()));
    }
    return true;
}

void TFormMain::ActionLoginExecute(QObject*)
{
    // A cancelled re-login keeps the user who is logged in.
    ApplyLogin();
}

// ---------------------------------------------------------------- settings

void TFormMain::ReadComboSettings()
{
    for (const TStoredCombo& S : StoredCombos()) {
        QComboBox* Combo = this->*S.Combo;
        bool Ok = false;
        int Index = ReadIni(IniSection, S.Key, QString::number(S.Default), IniFileName).trimmed().toInt(&Ok);
        // The program writes only item numbers; anything else is taken as never written.
        if (!Ok || Index < 0 || Index >= Combo->count())
            Index = S.Default;
        const QSignalBlocker Quiet(Combo);
        Combo->setCurrentIndex(Index);
    }
}

void TFormMain::StoredComboChange(int Index)
{
    const TStoredCombo& S = StoredCombos()[Index];
    WriteIni(IniSection, S.Key, QString::number((this->*S.Combo)->currentIndex()), IniFileName);
    (this->*S.Refresh)();
}

void TFormMain::Button15Click(QObject*)
{
    const QString Kind = ComboBox5->currentText();
    // Announced only once it is stored: a full disk or a settings file that
    // cannot be replaced keeps the old way of printing.
    if (WriteIni(IniSection, QStringLiteral("PrintType"), Kind, IniFileName))
        ShowMessage(QStringLiteral("打印方式设置为：") + Kind);
    else
        ShowMessage(QStringLiteral("打印方式设置失败，无法写入设置文件"));
}

void TFormMain::ActionDesignExecute(QObject*)
{
    // The templates edited here print from this window's queries, which hold
    // rows only once the report behind them ran (a monthly report, a list),
    // from the data module's scratch queries, which the next action reuses,
    // and from queries of other windows. A preview of a template whose data
    // is not here says there is nothing to preview instead of failing.
    frReport1->OnBeginDoc = [this] {
        if (DataHere(frReport1, this))
            return;
        ShowMessage(QStringLiteral("没有可供预览的数据"));
        frReport1->SetTerminated(true);
    };
    const QScopeGuard Restore([this] { frReport1->OnBeginDoc = nullptr; });
    frReport1->DesignReport();
}

// ---------------------------------------------------------------- working day

TDateTime TFormMain::WorkingDay() const
{
    return QDateToDateTime(DateTimePicker1->date());
}

void TFormMain::SetWorkingDay(TDateTime Value)
{
    const QSignalBlocker Quiet(DateTimePicker1);
    DateTimePicker1->setDate(DateTimeToQDate(Value));
}

void TFormMain::BitBtn1Click(QObject*)
{
    SetWorkingDay(WorkingDay() - 1);
    RefreshAll();
}

void TFormMain::BitBtn2Click(QObject*)
{
    SetWorkingDay(WorkingDay() + 1);
    RefreshAll();
}

void TFormMain::DateTimePicker1Change(QObject*)
{
    RefreshAll();
}

// ---------------------------------------------------------------- frame

void TFormMain::Image7Click(QObject*)
{
    if (FImage7Hint != QStringLiteral("LeftBar")) {
        Panel1->setFixedWidth(97);
        LoadPictureOrNothing(Image7, AppPath + QStringLiteral("Res/LeftBar.bmp"));
        FImage7Hint = QStringLiteral("LeftBar");
    } else {
        Panel1->setFixedWidth(0);
        LoadPictureOrNothing(Image7, AppPath + QStringLiteral("Res/RightBar.bmp"));
        FImage7Hint = QStringLiteral("RightBar");
    }
}

void TFormMain::FormResize(QObject*)
{
    // A maximised or stretched window goes back to its working size.
    if (Height() > 600)
        SetBounds(75, 90, 884, 571);
}

// ---------------------------------------------------------------- other windows

void TFormMain::ActionOlineChatExecute(QObject*)
{
    if (FormOnlineChat)
        FormOnlineChat->ShowModal();
}

void TFormMain::ActionAnalysisExecute(QObject*)
{
    if (CurrentRole == QStringLiteral("业务员")) {
        ShowMessage(QStringLiteral("请以财务主管，财务总监，或总经理身份登录软件，查看经营报表"));
        return;
    }
    if (!BReportADOQuery->Active()) {
        ShowMessage(QStringLiteral("请先“查找单据”，生成数据报表，再进行图形分析"));
        return;
    }
    if (FormAnalysis)
        FormAnalysis->ShowModal();
}

void TFormMain::ActionIncomingExecute(QObject*)
{
    if (!FormPhone || !FormCustomer2)
        return;
    // Cleared here, not by the record window, so a promotion in any record
    // window opened from the lookup reaches this refresh.
    FormCustomer2->Promoted = false;
    FormPhone->SearchKind = QStringLiteral("潜在客户");
    FormPhone->ShowModal();
    if (FormCustomer2->Promoted)
        RefreshCustomers();
}

// ---------------------------------------------------------------- refresh

TFormMain::TRefreshing::TRefreshing(TFormMain* Form) : FForm(Form)
{
    if (FForm->FRefreshDepth++ == 0)
        FForm->CheckSession();
}

TFormMain::TRefreshing::~TRefreshing()
{
    --FForm->FRefreshDepth;
}

void TFormMain::CheckSession()
{
    if (!FLoginChanged) {
        try {
            FLoginChanged = LoginChanged();
        } catch (const Exception&) {
            // The refresh's own statements say what failed, and the filters
            // keep asking for the slot themselves.
            return;
        }
    }
    if (!FLoginChanged)
        return;
    // The names compare exactly here, the filters' without letter case; and
    // a slot given the name back does not reopen a session told to log in again.
    CustomerFilter = AccountFilter = BillFilter = MoneyFilter = QStringLiteral(" And (1 = 0)");
    ShowMessage(SalesmanRenamed);
}

void TFormMain::RefreshAll()
{
    const TRefreshing Refreshing(this);
    RefreshCustomers();
    RefreshBills();
    RefreshMoney();
    RefreshAccounts();
    RunMoneyReport(QString());
    RunBillReport(QString());
}
