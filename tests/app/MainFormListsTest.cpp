// The query lists of the main window and their filter windows: the texts each
// source runs, the three orders, footers, the reserved row, colours, widths,
// opening a row, print, and the conditions the filter windows build.
#include "PrintTestUtil.h"
#include "ProgramFixture.h"

#include "app/BillReportForm.h"
#include "app/BuySellForm.h"
#include "app/GetPayForm.h"
#include "app/MoneyReportForm.h"
#include "grid/DBGridEh.h"
#include "platform/gui/Shell.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestRender.h"
#include "platform/rtl/PinyinOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTabWidget>
#include <QXmlStreamReader>
#include <map>

namespace {

// The exact text the money list runs when it shows everything. The filter windows append their
// conditions after it, and the filter test checks that the last logged text starts with this base
// plus those conditions. Each money row is joined to its account through AccountIndex =
// MoneyAccount.
const QString MoneyBase = QStringLiteral(
    "Select MoneyIndex,MoneyCreateTime,MoneySerial,AccountName,MoneyUser,MoneyIn,MoneyOut,MoneySum,MoneyMan,"
    "MoneyReason,MoneyType,MoneyToken,MoneyRemark From Account,MoneyTable Where (AccountIndex = MoneyAccount)");
// The left join keeps bills that have no money rows. For those, the IIF turns a null sum into 0,
// so BillGet is 0 and BillOwe equals BillSum. Example: S1 is 100 and SK1 pays 30 against it, so
// BillGet is 30 and BillOwe is 70. BillIndex > 1 skips the reserved row. There is no Group By
// here; the bill filter case shows it arriving after the conditions.
const QString BillBase = QStringLiteral(
    "Select BillIndex,BillCreateTime,BillSerial,BillKind,BillUser,BillSum,IIF(Round(Sum(MoneySum),2) Is Null,0,"
    "Round(Sum(MoneySum),2)) As BillGet,BillSum-IIF(Round(Sum(MoneySum),2) Is Null,0,Round(Sum(MoneySum),2)) As "
    "BillOwe,BillMan,BillReason,BillState,BillRemark From (Bill Left Join MoneyTable On Bill.BillIndex = "
    "MoneyTable.MoneyBill) Where (BillIndex > 1)");

// "serial amount" of every row, then the footers of columns 0, 4, 5, 6.
QString ListText(TDBGridEh* Grid, const char* Serial, const char* Amount)
{
    // Each entry is the serial and the amount of one row, read in the grid's current order.
    QStringList Rows;
    TDataSet* D = Grid->DataSource()->DataSet();
    // An inactive dataset contributes no rows, but the footers are still read. The loop moves the
    // dataset's cursor and leaves it at Eof.
    if (D->Active())
        for (D->First(); !D->Eof(); D->Next())
            Rows << D->FieldByName(QString::fromLatin1(Serial))->AsString() + u' '
                        + D->FieldByName(QString::fromLatin1(Amount))->AsString();
    QStringList Footers;
    // Column 0's footer is the count text "共N条"; the other three hold amount totals. Example for
    // the full money list: in 30 + 0.4 = 30.4, out 20, net 30 + 0.4 - 20 = 10.4. The reserved
    // row's 999 must not appear.
    for (int C : {0, 4, 5, 6})
        Footers << Grid->GetFooterValueText(0, Grid->Columns(C));
    // The result looks like "rows|footers", with commas inside each part.
    return Rows.join(u',') + u'|' + Footers.join(u',');
}

} // namespace

// Each test starts with two accounts (2 and 3). The reserved row 1 of Bill and of MoneyTable is
// given a date and 999, so any list that let it through would show it or change a total. There are
// three bills and three money rows, a login already done, and a fixed working day.
class MainFormLists : public TProgramFixture
{
protected:
    void SetUp() override
    {
        // This runs first, because everything below uses the forms and database it prepares.
        TProgramFixture::SetUp();
        // Tests reach these windows through their globals; TearDown sets the globals back to null.
        Application()->CreateForm(FormMoneyReport);
        Application()->CreateForm(FormBillReport);
        // The indices are given explicitly because the money rows below refer to accounts 2 and 3
        // by number.
        Exec(QStringLiteral("Insert Into Account (AccountIndex, AccountName, AccountMan) Values "
                            "(2, '现金', '财务主管'), (3, '银行', '财务主管')"));
        // The reserved rows carry a date, an account and an amount: no list may show or sum them.
        Exec(QStringLiteral("Update Bill Set BillCreateTime = '2024-03-14', BillSum = 999, BillKind = '销售开单' "
                            "Where BillIndex = 1"));
        // The reserved money row is moved into account 2 with 999, so an unfiltered list that kept
        // it would change the 现金 totals.
        Exec(QStringLiteral("Update MoneyTable Set MoneyCreateTime = '2024-03-14', MoneyAccount = 2, MoneyIn = 999, "
                            "MoneySum = 999 Where MoneyIndex = 1"));
        // S1, P1 and S2 take the bill indices 2, 3 and 4, which is what the expected BillOwe
        // values rely on. P1's -50 less FK1's -20 gives owe -30. The doubled quote in O''Neil is
        // SQL escaping for one apostrophe.
        Exec(QStringLiteral(
            "Insert Into Bill (BillSerial, BillKind, BillUser, BillSum, BillCreateTime, BillMan, BillRemark) Values "
            "('S1', '销售开单', '乙', 100, '2024-03-15', '张三', 'O''Neil'), "
            "('P1', '采购开单', '甲', -50, '2024-03-14', '李四', ''), "
            "('S2', '销售开单', '丁', 30, '2024-03-16', '张三', '')"));
        // SK1 pays bill 2 and FK1 pays bill 3. SK2 points at bill 0, so it belongs to no bill; its
        // 0.4 tests rounding in the totals.
        Exec(QStringLiteral(
            "Insert Into MoneyTable (MoneySerial, MoneyAccount, MoneyBill, MoneyUser, MoneyIn, MoneyOut, MoneySum, "
            "MoneyCreateTime, MoneyMan) Values ('SK1', 2, 2, '乙', 30, 0, 30, '2024-03-15', '张三'), "
            "('FK1', 3, 3, '甲', 0, 20, -20, '2024-03-12', '李四'), "
            "('SK2', 3, 0, '丁', 0.4, 0, 0.4, '2024-03-13', '张三')"));
        // Logs in with SpeedButton4; the design test maps that button to the role 总经理.
        TModalHandlers Handlers(User({Press(FormLogin->SpeedButton4)}), nullptr);
        FormMain->Show();
        // A login that fails ends the application, so the setup stops here instead of running
        // tests on a closed program.
        ASSERT_FALSE(Application()->Terminated());
        // A fixed working day makes period filters cover March 2024; the bill filter case expects
        // #2024-03-01# to #2024-03-31#.
        FormMain->SetWorkingDay(EncodeDate(2024, 3, 20));
    }

    void TearDown() override
    {
        // Cleared before the base TearDown, so later code never sees pointers left from this test.
        FormMoneyReport = nullptr;
        FormBillReport = nullptr;
        TProgramFixture::TearDown();
    }

    QString Money() { return ListText(FormMain->DBGridEh1, "MoneySerial", "MoneySum"); }
    // The bill list is read by BillOwe, the amount still owed, not by BillSum.
    QString Bills() { return ListText(FormMain->DBGridEh2, "BillSerial", "BillOwe"); }
};

TEST_F(MainFormLists, TextsAndOrders)
{
    struct TCase
    {
        const char* Name;
        bool IsMoney;
        QString Text;
        const char* Filter;
        // The three sort-box entries, in index order: by time, by account or customer, and by
        // amount.
        std::array<const char*, 3> ByOrder; // 按时间排, 按帐户/客户排, 按金额排
    };
    // For MoneyAll, time order is FK1 (03-12), SK2 (03-13), SK1 (03-15). Account order puts 现金
    // before 银行, and within an account rows follow time. Amount order is 30, 0.4, -20. For bills,
    // customer order is 丁, 甲, 乙. The bill footers 80, 10, 70 come from 100 - 50 + 30, 30 - 20, and
    // their difference.
    const TCase Cases[] = {
        {"MoneyAll", true, MoneyBase, "",
         {"FK1 -20,SK2 0.4,SK1 30|共3条,30.4,20,10.4", "SK1 30,FK1 -20,SK2 0.4|共3条,30.4,20,10.4",
          "SK1 30,SK2 0.4,FK1 -20|共3条,30.4,20,10.4"}},
        {"MoneyOfAnAccount", true, MoneyBase + QStringLiteral(" And (AccountName = '银行')"), "",
         {"FK1 -20,SK2 0.4|共2条,0.4,20,-19.6", "FK1 -20,SK2 0.4|共2条,0.4,20,-19.6",
          "SK2 0.4,FK1 -20|共2条,0.4,20,-19.6"}},
        {"MoneyOfASalesman", true, MoneyBase, " And (MoneyMan = '张三')",
         {"SK2 0.4,SK1 30|共2条,30.4,0,30.4", "SK1 30,SK2 0.4|共2条,30.4,0,30.4", "SK1 30,SK2 0.4|共2条,30.4,0,30.4"}},
        {"BillsAll", false, BillBase, "",
         {"P1 -30,S1 70,S2 30|共3条,80,10,70", "S2 30,P1 -30,S1 70|共3条,80,10,70",
          "S1 70,S2 30,P1 -30|共3条,80,10,70"}},
        {"BillsOfACustomer", false, BillBase + QStringLiteral(" And (BillUser = '甲')"), "",
         {"P1 -30|共1条,-50,-20,-30", "P1 -30|共1条,-50,-20,-30", "P1 -30|共1条,-50,-20,-30"}},
        {"BillsOfASalesman", false, BillBase, " And (BillMan = '张三')",
         {"S1 70,S2 30|共2条,130,30,100", "S2 30,S1 70|共2条,130,30,100", "S1 70,S2 30|共2条,130,30,100"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        (C.IsMoney ? MoneyFilter : BillFilter) = QString::fromUtf8(C.Filter);
        QComboBox* Sort = C.IsMoney ? FormMain->ComboBox9 : FormMain->ComboBox2;
        // Index 0 is set before running so the list starts in time order. Each later index change
        // re-sorts the rows already read, without running the text again.
        Sort->setCurrentIndex(0);
        C.IsMoney ? FormMain->RunMoneyReport(C.Text) : FormMain->RunBillReport(C.Text);
        for (int I = 0; I < 3; ++I) {
            Sort->setCurrentIndex(I);
            EXPECT_EQ(C.IsMoney ? Money() : Bills(), QString::fromUtf8(C.ByOrder[I])) << I;
        }
        // Resetting the filters stops the next case from inheriting a condition.
        MoneyFilter = BillFilter = QString();
    }
    EXPECT_TRUE(TModalSeam::Messages().empty());
}

TEST_F(MainFormLists, EmptyAfterFullCountsNoneAndRefreshReruns)
{
    // A full list is run first, so the empty result below must replace rows that were already
    // shown.
    FormMain->RunMoneyReport(MoneyBase);
    FormMain->RunMoneyReport(MoneyBase + QStringLiteral(" And (MoneyUser = '无')"));
    EXPECT_EQ(Money(), QStringLiteral("|共0条,0,0,0"));
    Exec(QStringLiteral("Update MoneyTable Set MoneyUser = '无' Where MoneySerial = 'SK1'"));
    // RefreshAll reruns the last text. SK1, now under '无', becomes the single row.
    FormMain->RefreshAll();
    EXPECT_EQ(Money(), QStringLiteral("SK1 30|共1条,30,0,30"));
}

TEST_F(MainFormLists, AmountColoursAndWidthMemory)
{
    struct TCase { double Sum; TColor Colour; };
    // -0.4 and -0.5 stay black, -0.6 turns red, and 12 stays black. The font starts green, so a
    // case passes only if the handler sets the colour itself.
    for (const TCase C : {TCase{-0.4, clBlack}, TCase{-0.5, clBlack}, TCase{-0.6, clRed}, TCase{12, clBlack}}) {
        Exec(QStringLiteral("Update MoneyTable Set MoneySum = %1 Where MoneySerial = 'FK1'").arg(C.Sum));
        FormMain->RunMoneyReport(MoneyBase + QStringLiteral(" And (MoneySerial = 'FK1')"));
        TDBGridEh* G = FormMain->DBGridEh1;
        TFont Font;
        Font.SetColor(clGreen);
        TColor Back = clWhite;
        // Column 6 is the amount column whose colour the handler decides.
        G->OnGetCellParams(G, G->Columns(6), &Font, Back, TGridDrawState());
        EXPECT_EQ(Font.Color(), C.Colour) << C.Sum;
    }
    TDBGridEh* G = FormMain->DBGridEh1;
    // Column 11 is the remark. Its Tag records the widest drawn text plus 20 pixels; it is cleared
    // first so only this run's width counts.
    TColumnEh* Remark = G->Columns(11);
    Remark->SetTag(0);
    Exec(QStringLiteral("Update MoneyTable Set MoneyRemark = '一段很长很长很长很长很长很长很长的备注' Where MoneySerial = 'FK1'"));
    FormMain->RunMoneyReport(QString());
    TFont Font;
    TColor Back = clWhite;
    // Drawing one cell is enough to record that width in Tag.
    G->OnGetCellParams(G, Remark, &Font, Back, TGridDrawState());
    const int Wide = G->Canvas()->TextWidth(Remark->GetDisplayText()) + 20;
    EXPECT_EQ(Remark->Tag(), Wide);
    // A title click widens the column to the recorded width.
    G->OnTitleClick(Remark);
    EXPECT_EQ(Remark->Width(), Wide);
    Remark->SetWidth(Wide + 50);
    G->OnTitleClick(Remark);
    EXPECT_EQ(Remark->Width(), Wide + 50);  // never narrows
}

TEST_F(MainFormLists, DoubleClickOpensTheRowsWindow)
{
    Application()->CreateForm(FormGetPay);
    Application()->CreateForm(FormBuySell);
    QStringList Opened;
    TModalHandlers Handlers(
        [&](TForm* Form) -> TModalResult {
            if (Form == FormGetPay)
                Opened << FormGetPay->Mode + FormGetPay->Kind + QString::number(FormGetPay->MoneyIndex);
            if (Form == FormBuySell)
                Opened << FormBuySell->Mode + FormBuySell->Kind + QString::number(FormBuySell->BillIndex);
            // Cancelling closes each opened window without saving, so the rows stay as they were.
            return mrCancel;
        },
        nullptr);
    // With no list run yet, this shows the first "请先选中需要查看的记录".
    FormMain->DBGridEh1->OnDblClick(nullptr);  // no list yet
    FormMain->RunMoneyReport(MoneyBase + QStringLiteral(" And (MoneySerial = 'FK1')"));
    // FK1 is the third money row once the reserved row is counted. It opens the receipt window in
    // 修改 mode as 财务支出单 with index 3.
    FormMain->DBGridEh1->OnDblClick(nullptr);
    FormMain->RunBillReport(BillBase + QStringLiteral(" And (BillSerial = 'P1')"));
    FormMain->DBGridEh2->OnDblClick(nullptr);
    FormMain->RunBillReport(BillBase + QStringLiteral(" And (BillSerial = '无')"));
    // An empty list gives the second "please select" message and opens nothing.
    FormMain->DBGridEh2->OnDblClick(nullptr);
    EXPECT_EQ(Opened.join(u','), QStringLiteral("修改财务支出单3,修改采购开单3"));
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList({QStringLiteral("请先选中需要查看的记录"),
                                                       QStringLiteral("请先选中需要查看的记录")}));
    // A row another copy deleted since the list was read: its window says so
    // and the list is read again.
    for (const bool Money : {true, false}) {
        TModalSeam::ClearMessages();
        TADOQuery* Q = Money ? FormMain->MReportADOQuery : FormMain->BReportADOQuery;
        if (Money)
            FormMain->RunMoneyReport(MoneyBase + QStringLiteral(" And (MoneySerial = 'FK1')"));
        else
            FormMain->RunBillReport(BillBase + QStringLiteral(" And (BillSerial = 'P1')"));
        // The row is deleted behind the list, so the list still shows it when it is
        // double-clicked.
        Exec(Money ? QStringLiteral("Delete From MoneyTable Where MoneySerial = 'FK1'")
                   : QStringLiteral("Delete From Bill Where BillSerial = 'P1'"));
        (Money ? FormMain->DBGridEh1 : FormMain->DBGridEh2)->OnDblClick(nullptr);
        EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{QStringLiteral("找不到要修改的记录")}) << Money;
        // After the message the list is read again, and it no longer holds the deleted row.
        EXPECT_TRUE(Q->IsEmpty()) << Money << ": the list shows a row the file does not hold";
    }
    FormGetPay = nullptr;
    FormBuySell = nullptr;
}

TEST_F(MainFormLists, PrintPicksTheTemplateByPrintType)
{
    // Copies the report templates into the program folder so the print buttons can find them.
    InstallTemplates(AppPath);
    struct TCase { const char* PrintType; bool IsMoney; const char* First; const char* Last; };
    const TCase Cases[] = {{"纵向打印", true, "FK1", "SK1"}, {"横向打印", true, "FK1", "SK1"},
                           {"纵向打印", false, "P1", "S2"}, {"横向打印", false, "P1", "S2"}};
    FormMain->RunMoneyReport(MoneyBase);
    FormMain->RunBillReport(BillBase);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.PrintType) + (C.IsMoney ? " money" : " bills"));
        // PrintType in the ini file picks the template: 纵向打印 uses the plain file, and any other
        // value uses the file ending in 2.frf.
        WriteIni(QStringLiteral("Tallybridge"), QStringLiteral("PrintType"), QString::fromUtf8(C.PrintType), IniFileName);
        TfrReport* Report = C.IsMoney ? FormMain->frReport2 : FormMain->frReport3;
        QString Text;
        // OnEndDoc captures the prepared text, so rows can be checked without a printer.
        Report->OnEndDoc = [&] { Text = PreparedText(Report); };
        TModalHandlers Handlers([](TForm* Form) { return RunProgress(Form) ? mrNone : mrCancel; }, nullptr);
        // Page 5 holds the money list and page 2 the bill list. The print button used belongs to
        // that page.
        FormMain->PageControl1->setCurrentIndex(C.IsMoney ? 5 : 2);
        (C.IsMoney ? FormMain->MoneyPrintButton : FormMain->BillPrintButton)->Click();
        const bool Wide = QString::fromUtf8(C.PrintType) != QStringLiteral("纵向打印");
        EXPECT_EQ(Report->FileName().endsWith(QStringLiteral("2.frf")), Wide);
        // First and Last are the earliest and latest rows in time order, so the prepared report
        // keeps the list's order.
        EXPECT_LT(Text.indexOf(QString::fromLatin1(C.First)), Text.indexOf(QString::fromLatin1(C.Last))) << Text.toStdString();
        EXPECT_GE(Text.indexOf(QString::fromLatin1(C.First)), 0);
    }
    // With the template gone, printing shows a message naming the missing path instead of
    // preparing.
    QFile::remove(AppPath + QStringLiteral("Frf/BillReport.frf"));
    WriteIni(QStringLiteral("Tallybridge"), QStringLiteral("PrintType"), QStringLiteral("纵向打印"), IniFileName);
    TModalSeam::ClearMessages();
    FormMain->ActionPrintBillReportExecute(nullptr);
    EXPECT_EQ(TModalSeam::MessageTexts(),
              QStringList(QStringLiteral("找不到报表模板\n") + AppPath + QStringLiteral("Frf/BillReport.frf")));
}

// ---------------------------------------------------------------- filter windows

TEST_F(MainFormLists, FilterWindowsBuildTheirConditions)
{
    struct TCase
    {
        const char* Name;
        bool IsMoney;
        std::function<void()> Fill;
        const char* Conditions; // what follows the base text
        int Page;
    };
    TReportFilterForm* M = FormMoneyReport;
    TReportFilterForm* B = FormBillReport;
    // Picks an amount kind, ticks the range box that enables the bounds, then fills the low and
    // high edits.
    auto Amounts = [](TReportFilterForm* F, int Kind, const char* Low, const char* High) {
        F->ComboBox5->setCurrentIndex(Kind);
        F->CheckBox2->click();
        F->Edit2->setText(QString::fromLatin1(Low));
        F->Edit4->setText(QString::fromLatin1(High));
    };
    // Receipts keep the bounds as given and add MoneySum >= 0. Payments negate and swap them and
    // add < 0. "500." is accepted as a number. Going back to kind 0 drops the bounds. Apostrophes
    // are doubled inside the quoted texts. Every case excludes the reserved index 1.
    const TCase Cases[] = {
        {"Receipts100To500", true, [&] { Amounts(M, 1, "100", "500"); },
         " And (MoneySum >= 100) And (MoneySum <= 500) And (MoneySum >= 0) And (MoneyIndex <> 1)", 5},
        {"Payments100To500", true, [&] { Amounts(M, 2, "100", "500."); },
         " And (MoneySum <= -100) And (MoneySum >= -500) And (MoneySum < 0) And (MoneyIndex <> 1)", 5},
        {"KindBackToAllClearsBounds", true, [&] { Amounts(M, 1, "100", "500"); M->ComboBox5->setCurrentIndex(0); },
         " And (MoneyIndex <> 1)", 5},
        {"QuotedTexts", true,
         [&] { M->ComboBox6->setEditText(QStringLiteral("O'Neil")); M->Edit3->setText(QStringLiteral("a'b")); },
         " And (InStr(MoneyUser,'O''Neil')) And (InStr(MoneyRemark,'a''b')) And (MoneyIndex <> 1)", 5},
        {"BillPeriodKindSerial", false,
         [&] { B->CheckBox1->click(); B->ComboBox5->setCurrentIndex(2); B->Edit5->setText(QStringLiteral("P")); },
         " And (BillCreateTime Between #2024-03-01# And #2024-03-31#) And (BillKind = '采购开单') "
         "And (InStr(BillSerial,'P')) And (BillIndex <> 1) Group By",
         2},
    };
    QStringList Log;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TForm* Form = C.IsMoney ? static_cast<TForm*>(FormMoneyReport) : FormBillReport;
        Log.clear();
        // Records every text the program opens; the last one is the list the window produced.
        SetOpenSQLLog(&Log);
        // Starts on page 0 so the move to the list's page can be seen.
        FormMain->PageControl1->setCurrentIndex(0);
        TModalResult Result = mrNone;
        TModalHandlers Handlers(
            [&](TForm* F) -> TModalResult {
                if (F == Form) {
                    C.Fill();
                    static_cast<TReportFilterForm*>(F)->BitBtn1->Click();
                    Result = F->ModalResult();
                }
                // Returning mrNone leaves the result to the OK button, which sets the window's
                // ModalResult itself.
                return mrNone;
            },
            nullptr);
        C.IsMoney ? FormMain->ActionMoneyReportExecute(nullptr) : FormMain->ActionBillReportExecute(nullptr);
        SetOpenSQLLog(nullptr);
        EXPECT_EQ(Result, mrOk);
        EXPECT_EQ(FormMain->PageControl1->currentIndex(), C.Page);
        ASSERT_FALSE(Log.isEmpty());
        const QString& Base = C.IsMoney ? MoneyBase : BillBase;
        EXPECT_TRUE(Log.last().startsWith(Base + QString::fromUtf8(C.Conditions))) << Log.last().toStdString();
    }
    EXPECT_TRUE(TModalSeam::Messages().empty());
}

TEST_F(MainFormLists, FilterWindowRefusals)
{
    struct TCase { const char* Low; const char* High; const char* Focus; };
    // "1.2.3" and "-5" in the low box are refused with focus on Edit2; "." in the high box is
    // refused with focus on Edit4.
    const TCase Cases[] = {{"1.2.3", "", "Edit2"}, {"", ".", "Edit4"}, {"-5", "", "Edit2"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Low + std::string("|") + C.High);
        TModalSeam::ClearMessages();
        QString Focus;
        TModalHandlers Handlers(
            [&](TForm* F) -> TModalResult {
                FormMoneyReport->ComboBox5->setCurrentIndex(1);
                FormMoneyReport->CheckBox2->click();
                FormMoneyReport->Edit2->setText(QString::fromLatin1(C.Low));
                FormMoneyReport->Edit4->setText(QString::fromLatin1(C.High));
                FormMoneyReport->BitBtn1->Click();
                // A refused amount leaves the window open.
                EXPECT_EQ(F->ModalResult(), mrNone);
                Focus = FormMoneyReport->focusWidget() ? FormMoneyReport->focusWidget()->objectName() : QString();
                return mrCancel;
            },
            nullptr);
        FormMoneyReport->ShowModal();
        EXPECT_EQ(TModalSeam::MessageTexts(), QStringList(QStringLiteral("金额格式有误，请重新输入")));
        // No money list text is stored after a refusal.
        EXPECT_TRUE(FormMain->MoneyReportSQL().isEmpty());
        EXPECT_EQ(Focus, QString::fromLatin1(C.Focus));
    }
    // The amount box asks for a kind first, and a salesman's own box is locked.
    CurrentRole = QStringLiteral("业务员");
    // A salesman login, for the bill window's locked salesman box.
    CurrentUser = QStringLiteral("张三");
    TModalSeam::ClearMessages();
    TModalHandlers Handlers(
        [&](TForm*) -> TModalResult {
            // Without a document kind chosen, ticking the amount box is undone and a message asks
            // for the kind.
            FormBillReport->CheckBox2->click();
            EXPECT_FALSE(FormBillReport->CheckBox2->isChecked());
            EXPECT_FALSE(FormBillReport->Edit2->isEnabled());
            // The salesman box holds the current user's own name and cannot be edited.
            EXPECT_EQ(FormBillReport->Edit6->text(), QStringLiteral("张三"));
            EXPECT_TRUE(FormBillReport->Edit6->isReadOnly());
            return mrCancel;
        },
        nullptr);
    FormBillReport->ShowModal();
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList(QStringLiteral("请先选定“单据类型”后再填金额范围")));
}

// ---------------------------------------------------------------- export

namespace {

// Every cell of the first sheet: "A1" -> "s:text", "n:value" or "d:value"
// (a number with a date style).
std::map<QString, QString> ReadSheet(const QString& File)
{
    QProcess Unzip;
    // Extracts the first sheet's XML with an external unzip. If that fails the output is empty,
    // and so is the map.
    Unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), File, QStringLiteral("xl/worksheets/sheet1.xml")});
    Unzip.waitForFinished();
    QXmlStreamReader Xml(Unzip.readAllStandardOutput());
    std::map<QString, QString> Cells;
    QString Ref, Kind;
    while (!Xml.atEnd()) {
        Xml.readNext();
        if (!Xml.isStartElement())
            continue;
        // A c element opens a cell. Its r attribute names the cell, and its kind is chosen from
        // its t and s attributes before the value element is read.
        if (Xml.name() == u"c") {
            Ref = Xml.attributes().value(QStringLiteral("r")).toString();
            // inlineStr and str cells are text. Any other cell that has a style attribute counts
            // as a date, so a styled plain number would read as "d:".
            const bool Text = Xml.attributes().value(QStringLiteral("t")) == u"inlineStr" || Xml.attributes().value(QStringLiteral("t")) == u"str";
            Kind = Text ? QStringLiteral("s:") : Xml.attributes().hasAttribute(QStringLiteral("s")) ? QStringLiteral("d:") : QStringLiteral("n:");
        } else if (Xml.name() == u"v" || Xml.name() == u"t")
            Cells[Ref] = Kind + Xml.readElementText();
    }
    return Cells;
}

// Points HOME and the user's folder settings into the test's folder while it lives.
class TScopedHome
{
public:
    explicit TScopedHome(const QString& Home)
    {
        // Records whether each variable was set, and its value, so the destructor can restore or
        // unset it.
        for (const char* Name : {"HOME", "XDG_CONFIG_HOME"})
            FSaved.push_back({Name, qEnvironmentVariableIsSet(Name), qgetenv(Name)});
        // The export falls back to the home folder; pointing HOME here keeps its files inside the
        // test folder.
        qputenv("HOME", QFile::encodeName(Home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home + QStringLiteral("/.config")));
    }
    ~TScopedHome()
    {
        for (const TSaved& S : FSaved)
            S.WasSet ? qputenv(S.Name, S.Value) : qunsetenv(S.Name);
    }

private:
    struct TSaved { const char* Name; bool WasSet; QByteArray Value; };
    std::vector<TSaved> FSaved;
};

} // namespace

TEST_F(MainFormLists, ExportWritesTheVisibleColumnsAndEveryRow)
{
    ShareDataModule->ExportFolder = AppPath + QStringLiteral("out");
    QDir().mkpath(ShareDataModule->ExportFolder);
    QStringList Opened;
    // Opening the exported file is recorded instead of launched. Returning true reports the open
    // as done.
    const TShellHandler Old = SetShellHandler([&](const QString& Target) { Opened << Target; return true; });
    // Serial '007' checks that the leading zeros survive as text. 08:30 becomes the fraction 8.5 /
    // 24 = 0.3541666667 of the date value in A4.
    Exec(QStringLiteral("Update MoneyTable Set MoneySerial = '007', MoneyCreateTime = '2024-03-12 08:30:00' "
                        "Where MoneySerial = 'FK1'"));
    FormMain->RunMoneyReport(MoneyBase);
    TDBGridEh* G = FormMain->DBGridEh1;
    // Hiding the remark column leaves column L empty in both the titles and the rows.
    G->Columns(11)->SetVisible(false);
    // The key and pick lists make the export write Bank for 银行. 现金 has no entry, so it is written
    // unchanged.
    G->Columns(2)->KeyList()->Add(QStringLiteral("银行"));
    G->Columns(2)->PickList()->Add(QStringLiteral("Bank"));
    // Frozen columns and the cursor at the last row are both expected to be as before after the
    // export.
    G->SetFrozenCols(2);
    FormMain->MReportADOQuery->Last();
    FormMain->ActionMExcelExecute(nullptr);
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(QFileInfo(Opened[0]).fileName().startsWith(QStringLiteral("财务报表-")));
    EXPECT_EQ(QDir(ShareDataModule->ExportFolder).entryList(QDir::Files).size(), 1);
    std::map<QString, QString> Cells = ReadSheet(Opened[0]);
    EXPECT_TRUE(Cells[QStringLiteral("A1")].startsWith(QStringLiteral("s:日期:")));
    // Row 1 holds the date line, row 3 the titles, and rows 4 to 6 the three money rows in time
    // order; A5 is the next day, 45364. A7 being empty shows no fourth data row is written.
    const std::pair<const char*, const char*> Expected[] = {
        {"A3", "s:创建时间"}, {"K3", "s:凭证"}, {"L3", ""},  {"B4", "s:007"},    {"C4", "s:Bank"},
        {"D4", "s:甲"},      {"G4", "n:-20"},  {"L4", ""},  {"G6", "n:30"},     {"C6", "s:现金"},
        {"A4", "d:45363.3541666667"},           {"A5", "d:45364"}, {"A7", ""}};
    for (const auto& [Ref, Value] : Expected)
        EXPECT_EQ(Cells[QString::fromLatin1(Ref)].left(16), QString::fromUtf8(Value).left(16)) << Ref;
    EXPECT_EQ(G->FrozenCols(), 2);
    EXPECT_TRUE(FormMain->MReportADOQuery->Eof() || FormMain->MReportADOQuery->RecNo() == 3);

    // An empty list writes the date line and the titles only.
    Opened.clear();
    FormMain->RunMoneyReport(MoneyBase + QStringLiteral(" And (MoneyUser = '无')"));
    FormMain->ActionMExcelExecute(nullptr);
    ASSERT_EQ(Opened.size(), 1);
    Cells = ReadSheet(Opened[0]);
    // Twelve cells: the A1 date line plus the titles of the 11 visible columns A to K.
    EXPECT_EQ(Cells.size(), 12u);
    EXPECT_EQ(Cells.count(QStringLiteral("A4")), 0u);

    // A documents folder not made yet is made; one that cannot be made gives way to the home folder.
    ShareDataModule->ExportFolder.clear();
    const QString Home = AppPath + QStringLiteral("home");
    ASSERT_TRUE(QDir().mkpath(Home));
    {
        const TScopedHome Scoped(Home);
        Opened.clear();
        FormMain->ActionMExcelExecute(nullptr);
        ASSERT_EQ(Opened.size(), 1);
        EXPECT_EQ(QFileInfo(Opened[0]).path(), Home + QStringLiteral("/Documents"));
        ASSERT_TRUE(QDir(Home + QStringLiteral("/Documents")).removeRecursively());
        // A file put where Documents would be stops the folder being made, so the export falls
        // back to the home folder.
        WriteIni(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), Home + QStringLiteral("/Documents"));
        Opened.clear();
        FormMain->ActionMExcelExecute(nullptr);
        ASSERT_EQ(Opened.size(), 1);
        EXPECT_EQ(QFileInfo(Opened[0]).path(), Home);
    }

    // A folder that cannot take the file, nor a home in its place, leaves nothing behind.
    Opened.clear();
    // The export folder and the home folder both lie under a regular file, so neither can be
    // created.
    ShareDataModule->ExportFolder = IniFileName + QStringLiteral("/out");
    WriteIni(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), IniFileName);
    {
        const TScopedHome Scoped(IniFileName + QStringLiteral("/home"));
        FormMain->ActionMExcelExecute(nullptr);
    }
    EXPECT_TRUE(Opened.isEmpty());
    // The failure shows the "建立Excel文件不成功" message, and nothing is opened.
    EXPECT_TRUE(TModalSeam::MessageTexts().last().startsWith(QStringLiteral("建立Excel文件不成功，请重试!\n")));
    SetShellHandler(Old);
}

// ---------------------------------------------------------------- order of names

TEST_F(MainFormLists, NamesEqualButForCaseSortByTheNextTerm)
{
    // Keeps only the reserved bill, so the names below decide the order on their own.
    Exec(QStringLiteral("Delete From Bill Where BillIndex > 1"));
    // The names 张a公司/张A公司 and A张/a张 differ only in letter case. The expected order sorts them by
    // name, and within a name by creation time.
    Exec(QStringLiteral("Insert Into Bill (BillSerial, BillUser, BillCreateTime) Values "
                        "('1', '张a公司', '2024-03-01'), ('2', '张A公司', '2024-03-02'), ('3', '张a公司', '2024-03-03'), "
                        "('4', 'A张', '2024-03-01'), ('5', 'a张', '2024-03-02'), ('6', 'A张', '2024-03-03')"));
    FormMain->ComboBox2->setCurrentIndex(1);
    FormMain->RunBillReport(BillBase);
    EXPECT_EQ(Bills().section(u'|', 0, 0), QStringLiteral("4 0,5 0,6 0,1 0,2 0,3 0"));

    const QStringList Texts{QStringLiteral("张A公司"), QStringLiteral("张a公司"), QStringLiteral("a张"),
                            QStringLiteral("A张"),     QStringLiteral("張a"),     QStringLiteral("张"),
                            QStringLiteral("丁"),      QStringLiteral("ab"),      QStringLiteral("")};
    // Reduces a comparison result to -1, 0 or 1.
    auto Sign = [](int V) { return (V > 0) - (V < 0); };
    for (const QString& A : Texts)
        for (const QString& B : Texts) {
            // Reversing the arguments must flip the sign; the UTF-8 variant must agree with the
            // QString one.
            EXPECT_EQ(Sign(PinyinCompare(A, B)), -Sign(PinyinCompare(B, A))) << A.toStdString() << B.toStdString();
            EXPECT_EQ(Sign(PinyinCompareUtf8(A.toUtf8(), B.toUtf8())), Sign(PinyinCompare(A, B)));
            for (const QString& C : Texts) {
                // Checks transitivity over all 729 ordered triples of the nine texts, including
                // the empty one.
                if (PinyinCompare(A, B) <= 0 && PinyinCompare(B, C) <= 0) {
                    EXPECT_LE(PinyinCompare(A, C), 0) << A.toStdString() << B.toStdString() << C.toStdString();
                }
            }
        }
}

TEST_F(MainFormLists, ListPagesRenderWithNegativeAmountsInRed)
{
    // Page 2 shows the bill list, so the grid is laid out before it is rendered.
    FormMain->PageControl1->setCurrentIndex(2);
    auto RedAboveFooter = [] {
        const QImage Grid = RenderWidget(FormMain->DBGridEh2);
        // Only the upper half is scanned, which holds the data rows and not the footer.
        const int Bottom = Grid.height() / 2;  // the three rows; the footer is at the foot
        for (int Y = 0; Y < Bottom; ++Y)
            for (int X = 0; X < Grid.width(); ++X) {
                const QColor C = Grid.pixelColor(X, Y);
                // A strongly red pixel means some amount was drawn in red.
                if (C.red() > 200 && C.green() < 80 && C.blue() < 80)
                    return true;
            }
        return false;
    };
    FormMain->RunBillReport(BillBase + QStringLiteral(" And (BillSum > 0)"));
    EXPECT_FALSE(RedAboveFooter());
    // The full list includes P1 with owe -30, so red is expected only in this run.
    FormMain->RunBillReport(BillBase);
    EXPECT_TRUE(RedAboveFooter());

    // Screenshots are saved only when TB_IMAGES_DIR names a folder; otherwise the test ends here.
    const QString Keep = QString::fromLocal8Bit(qgetenv("TB_IMAGES_DIR"));
    if (Keep.isEmpty())
        return;
    RenderWidget(FormMain).save(Keep + QStringLiteral("/bill-list.png"));
    TModalHandlers Handlers(
        [&](TForm* Form) {
            RenderWidget(Form).save(Keep + QStringLiteral("/money-filter.png"));
            return mrCancel;
        },
        nullptr);
    FormMoneyReport->ShowModal();
}
