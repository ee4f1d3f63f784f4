// TFormMain: the two query lists, "业务报表" and "财务报表": their grids over
// their queries, the list routines with their orders and footers, the cell
// colours and width memory, opening a row, print and export.
#include "app/MainForm.h"

#include "app/BillReportForm.h"
#include "app/BuySellForm.h"
#include "app/GetPayForm.h"
#include "app/ListGrid.h"
#include "app/MoneyReportForm.h"
#include "app/PublicFunction.h"
#include "app/ShareDM.h"
#include "grid/DBGridEh.h"
#include "grid/DBSumLst.h"
#include "platform/db/ADOQuery.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/gui/StdCtrls.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_DBSet.h"

#include <QComboBox>

namespace {

// A list row's fields for its footers: the count column and three sums.
struct TListFooters
{
    // Names of the three summed fields, in grid columns 4, 5 and 6.
    const char* Sums[3];
    // Footer font colour for each of those sums, in the same order.
    TColor Colours[3];
};

// Money shows income in blue, spending in red and the total in black; bills show the amount in
// black, received in blue and owed in red.
const TListFooters MoneyFooters{{"MoneyIn", "MoneyOut", "MoneySum"}, {clBlue, clRed, clBlack}};
const TListFooters BillFooters{{"BillSum", "BillGet", "BillOwe"}, {clBlack, clBlue, clRed}};

// The grouping lists every bill column the grid shows except BillGet and BillOwe, so the stored
// statement has to produce those two per group.
const QString BillGroupBy = QStringLiteral(
    " Group By BillIndex,BillCreateTime,BillSerial,BillKind,BillUser,BillSum,BillMan,BillReason,BillState,BillRemark");

// Column 0 counts the rows, columns 4 to 6 sum; an empty or failed list
// counts 0 rather than keeping the previous list's count.
void SetListFooters(TDBGridEh* Grid, TADOQuery* Query, const TListFooters& F)
{
    const int Rows = Query->Active() ? Query->RecordCount() : 0;
    TColumnFooterEh* Count = Grid->Columns(0)->Footer();
    Count->SetValueType(fvtStaticText);
    // For example, 12 rows show 共12条, centred in black.
    Count->SetValue(QStringLiteral("共%1条").arg(Rows));
    Count->SetAlignment(taCenter);
    Count->Font()->SetColor(clBlack);
    for (int I = 0; I < 3; ++I) {
        // The sums are tied to column positions, not names. In the money grid, columns 4 to 6 are
        // MoneyIn, MoneyOut and MoneySum; in the bill grid they are BillSum, BillGet and BillOwe.
        // Moving a column puts a sum under a different title.
        TColumnFooterEh* Footer = Grid->Columns(4 + I)->Footer();
        Footer->SetFieldName(QString::fromLatin1(F.Sums[I]));
        Footer->SetValueType(fvtSum);
        Footer->SetAlignment(taCenter);
        Footer->Font()->SetColor(F.Colours[I]);
    }
    // Recalculates after the footer fields are set, so the sums match the rows just opened.
    Grid->SumList()->RecalcAll();
}

// The amount column is red when the amount, rounded to a whole number, is
// below 0; every column's Tag keeps the widest text drawn so far plus 20.
void ListCellParams(TDBGridEh* Grid, TColumnEh* Column, TFont* AFont, const QString& AmountField)
{
    if (Column->FieldName() == AmountField && Column->Field())
        AFont->SetColor(RoundHalfEven(Column->Field()->AsFloat()) < 0 ? clRed : clBlack);
    const int Width = Grid->Canvas()->TextWidth(Column->GetDisplayText());
    // For example, a first text 50 pixels wide sets Tag to 70, and a later one of 80 pixels raises
    // it to 100.
    if (Width > Column->Tag())
        Column->SetTag(Width + 20);
}

// One click widens a column to the widest text seen; it never narrows.
void ListTitleClick(TColumnEh* Column)
{
    // A column 120 wide with Tag 100 stays at 120; one 80 wide becomes 100.
    if (Column->Width() < Column->Tag())
        Column->SetWidth(Column->Tag());
}

TButton* NewListButton(QWidget* Parent, const char* Name, const QString& Caption, int Column)
{
    auto* Button = new TButton(Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->SetCaption(Caption);
    // Buttons step 98 pixels from x = 120, so columns 0, 1 and 2 sit at 120, 218 and 316, on the
    // row above the grid.
    Button->setGeometry(120 + Column * 98, 6, 90, 26);
    return Button;
}

// Both grids use these bounds, each on its own sheet, starting below the button row.
const QRect ListBounds(4, 38, 654, 436);

} // namespace

void TFormMain::BuildListPages()
{
    // The numbering crosses over: MReportADOQuery with DataSource1 feeds DBGridEh1 on the money
    // list sheet TabSheet4, and BReportADOQuery with DataSource2 feeds DBGridEh2 on the bill list
    // sheet TabSheet2.
    MReportADOQuery = new TADOQuery(this);
    MReportADOQuery->setObjectName(QStringLiteral("MReportADOQuery"));
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(MReportADOQuery);
    BReportADOQuery = new TADOQuery(this);
    BReportADOQuery->setObjectName(QStringLiteral("BReportADOQuery"));
    DataSource2 = new TDataSource(this);
    DataSource2->SetDataSet(BReportADOQuery);

    // Each column entry gives the field name, title and starting width; columns 0 and 4 to 6 are
    // the ones SetListFooters fills.
    DBGridEh1 = NewListGrid(TabSheet4, "DBGridEh1", ListBounds, DataSource1,
                            {{"MoneyCreateTime", "创建时间", 70},
                             {"MoneySerial", "单据编号", 65},
                             {"AccountName", "帐户名称", 80},
                             {"MoneyUser", "客户名称", 100},
                             {"MoneyIn", "收入", 65},
                             {"MoneyOut", "支出", 65},
                             {"MoneySum", "合计", 65},
                             {"MoneyMan", "业务员", 50},
                             {"MoneyReason", "收支种类", 60},
                             {"MoneyType", "类别", 60},
                             {"MoneyToken", "凭证", 60},
                             {"MoneyRemark", "备注信息", 100}},
                            true, TListCells::Centred);
    DBGridEh2 = NewListGrid(TabSheet2, "DBGridEh2", ListBounds, DataSource2,
                            {{"BillCreateTime", "创建时间", 70},
                             {"BillSerial", "单据编号", 80},
                             {"BillKind", "单据类型", 80},
                             {"BillUser", "客户名称", 120},
                             {"BillSum", "单据金额", 70},
                             {"BillGet", "已收金额", 70},
                             {"BillOwe", "未收金额", 70},
                             {"BillMan", "业务员", 60},
                             {"BillReason", "业务种类", 70},
                             {"BillState", "业务进度", 70},
                             {"BillRemark", "备注信息", 120}},
                            true, TListCells::Centred);

    BillReportButton = NewListButton(TabSheet2, "BillReportButton", QStringLiteral("查找单据"), 0);
    BillPrintButton = NewListButton(TabSheet2, "BillPrintButton", QStringLiteral("打印报表"), 1);
    BillExcelButton = NewListButton(TabSheet2, "BillExcelButton", QStringLiteral("导出Excel"), 2);
    MoneyReportButton = NewListButton(TabSheet4, "MoneyReportButton", QStringLiteral("查找单据"), 0);
    MoneyPrintButton = NewListButton(TabSheet4, "MoneyPrintButton", QStringLiteral("打印报表"), 1);
    MoneyExcelButton = NewListButton(TabSheet4, "MoneyExcelButton", QStringLiteral("导出Excel"), 2);

    // The entries hold references to the members, so the loop assigns frDBDataSet2, frReport2,
    // frDBDataSet3 and frReport3 themselves.
    const struct
    {
        TfrDBDataSet*& DataSet;
        TfrReport*& Report;
        const char* DataSetName;
        const char* ReportName;
        TADOQuery* Query;
    } Reports[] = {{frDBDataSet2, frReport2, "frDBDataSet2", "frReport2", MReportADOQuery},
                   {frDBDataSet3, frReport3, "frDBDataSet3", "frReport3", BReportADOQuery}};
    // Each report reads its list query through its own data set, with the same preview settings as
    // frReport1.
    for (const auto& R : Reports) {
        R.DataSet = new TfrDBDataSet(this);
        R.DataSet->setObjectName(QString::fromLatin1(R.DataSetName));
        R.DataSet->SetDataSet(R.Query);
        R.Report = new TfrReport(this);
        R.Report->SetName(QString::fromLatin1(R.ReportName));
        R.Report->SetDataset(R.DataSet);
        R.Report->SetInitialZoom(pzDefault);
        R.Report->SetPreviewButtons(pbZoom | pbPrint | pbFind | pbExit);
        R.Report->SetRebuildPrinter(false);
    }
}

void TFormMain::BindListHandlers()
{
    BillReportButton->OnClick = [this](QObject* Sender) { ActionBillReportExecute(Sender); };
    BillPrintButton->OnClick = [this](QObject* Sender) { ActionPrintBillReportExecute(Sender); };
    MoneyReportButton->OnClick = [this](QObject* Sender) { ActionMoneyReportExecute(Sender); };
    MoneyPrintButton->OnClick = [this](QObject* Sender) { ActionPrintMoneyReportExecute(Sender); };
    BillExcelButton->OnClick = [this](QObject* Sender) { ActionBExecelExecute(Sender); };
    MoneyExcelButton->OnClick = [this](QObject* Sender) { ActionMExcelExecute(Sender); };
    DBGridEh1->OnDblClick = [this](QObject* Sender) { DBGridEh1DblClick(Sender); };
    DBGridEh2->OnDblClick = [this](QObject* Sender) { DBGridEh2DblClick(Sender); };
    // Only the column and font are passed on; the background colour and draw state are left as the
    // grid gives them.
    DBGridEh1->OnGetCellParams = [this](QObject*, TColumnEh* Column, TFont* AFont, TColor&, TGridDrawState) {
        DBGridEh1GetCellParams(Column, AFont);
    };
    DBGridEh2->OnGetCellParams = [this](QObject*, TColumnEh* Column, TFont* AFont, TColor&, TGridDrawState) {
        DBGridEh2GetCellParams(Column, AFont);
    };
    DBGridEh1->OnTitleClick = [this](TColumnEh* Column) { DBGridEh1TitleClick(Column); };
    DBGridEh2->OnTitleClick = [this](TColumnEh* Column) { DBGridEh2TitleClick(Column); };
}

// ---------------------------------------------------------------- list routines

void TFormMain::RunMoneyReport(const QString& BaseSQL)
{
    // An empty argument keeps the stored statement, which is how a sort change reruns the last
    // search.
    if (!BaseSQL.isEmpty())
        LastMoneyReportSQL = BaseSQL;
    const QString Sort = ComboBox9->currentText();
    // 按帐户排 sorts by account then time, and 按金额排 by total descending then time. Any other text,
    // 按时间排 included, sorts by time. The record index breaks ties.
    const QString Order = Sort == QStringLiteral("按帐户排")   ? QStringLiteral(" Order By AccountName,MoneyCreateTime,MoneyIndex")
                          : Sort == QStringLiteral("按金额排") ? QStringLiteral(" Order By MoneySum Desc,MoneyCreateTime,MoneyIndex")
                                                              : QStringLiteral(" Order By MoneyCreateTime,MoneyIndex");
    // Before any statement has been stored there is nothing to rerun, so the list stays as it is.
    if (LastMoneyReportSQL.isEmpty())
        return;
    const TRefreshing Refreshing(this);
    // Row 1 is the reserved row that only dates the card pages; no list shows or sums it.
    OpenSQL(MReportADOQuery, LastMoneyReportSQL + MoneyFilter + QStringLiteral(" And (MoneyIndex <> 1)") + Order,
            QStringLiteral("数据库打开失败"));
    // Footers are set even when the open failed; the count then shows 0.
    SetListFooters(DBGridEh1, MReportADOQuery, MoneyFooters);
}

void TFormMain::RunBillReport(const QString& BaseSQL)
{
    if (!BaseSQL.isEmpty())
        LastBillReportSQL = BaseSQL;
    const QString Sort = ComboBox2->currentText();
    const QString Order = Sort == QStringLiteral("按客户排")   ? QStringLiteral(" Order By BillUser,BillCreateTime,BillIndex")
                          : Sort == QStringLiteral("按金额排") ? QStringLiteral(" Order By BillSum Desc,BillCreateTime,BillIndex")
                                                              : QStringLiteral(" Order By BillCreateTime,BillIndex");
    if (LastBillReportSQL.isEmpty())
        return;
    const TRefreshing Refreshing(this);
    OpenSQL(BReportADOQuery, BillListStatement(Order), QStringLiteral("数据库打开失败"));
    SetListFooters(DBGridEh2, BReportADOQuery, BillFooters);
}

QString TFormMain::BillListStatement(const QString& Order) const
{
    // The pieces go in a fixed order: the stored statement, the filter, the row-1 exclusion, the
    // grouping, then the order. This keeps the exclusion among the conditions ahead of Group By.
    return LastBillReportSQL + BillFilter + QStringLiteral(" And (BillIndex <> 1)") + BillGroupBy + Order;
}

void TFormMain::ComboBox2Change(QObject*)
{
    // A sort change reruns the bill list with its stored statement.
    RunBillReport(QString());
}

void TFormMain::ComboBox9Change(QObject*)
{
    RunMoneyReport(QString());
}

// ---------------------------------------------------------------- filter windows

void TFormMain::ActionBillReportExecute(QObject*)
{
    // Opens the filter window only if it was created; nothing is rerun here.
    if (FormBillReport)
        FormBillReport->ShowModal();
}

void TFormMain::ActionMoneyReportExecute(QObject*)
{
    if (FormMoneyReport)
        FormMoneyReport->ShowModal();
}

// ---------------------------------------------------------------- grid events

void TFormMain::DBGridEh1GetCellParams(TColumnEh* Column, TFont* AFont)
{
    ListCellParams(DBGridEh1, Column, AFont, QStringLiteral("MoneySum"));
}

void TFormMain::DBGridEh2GetCellParams(TColumnEh* Column, TFont* AFont)
{
    ListCellParams(DBGridEh2, Column, AFont, QStringLiteral("BillSum"));
}

void TFormMain::DBGridEh1TitleClick(TColumnEh* Column)
{
    ListTitleClick(Column);
}

void TFormMain::DBGridEh2TitleClick(TColumnEh* Column)
{
    ListTitleClick(Column);
}

void TFormMain::DBGridEh1DblClick(QObject*)
{
    TADOQuery* Q = MReportADOQuery;
    // A closed or empty list, or a row without an index, shows the prompt instead of opening a
    // window.
    if (!Q->Active() || Q->IsEmpty() || Q->FieldByName(QStringLiteral("MoneyIndex"))->IsNull()) {
        ShowMessage(QStringLiteral("请先选中需要查看的记录"));
        return;
    }
    if (!FormGetPay)
        return;
    FormGetPay->Mode = QStringLiteral("修改");
    // The kind follows the sign of the total: 0 and above opens as income, below 0 as spending.
    FormGetPay->Kind = Q->FieldByName(QStringLiteral("MoneySum"))->AsFloat() >= 0 ? QStringLiteral("财务收入单")
                                                                                  : QStringLiteral("财务支出单");
    FormGetPay->MoneyIndex = Q->FieldByName(QStringLiteral("MoneyIndex"))->AsInteger();
    FormGetPay->CustomerFixed = false;
    if (FormGetPay->ShowModalListChanged())
        RefreshAll();
}

void TFormMain::DBGridEh2DblClick(QObject*)
{
    TADOQuery* Q = BReportADOQuery;
    if (!Q->Active() || Q->IsEmpty() || Q->FieldByName(QStringLiteral("BillIndex"))->IsNull()) {
        ShowMessage(QStringLiteral("请先选中需要查看的记录"));
        return;
    }
    if (!FormBuySell)
        return;
    FormBuySell->Mode = QStringLiteral("修改");
    // Any kind other than 销售开单 opens as 采购开单.
    FormBuySell->Kind = Q->FieldByName(QStringLiteral("BillKind"))->AsString() == QStringLiteral("销售开单")
                            ? QStringLiteral("销售开单")
                            : QStringLiteral("采购开单");
    FormBuySell->BillIndex = Q->FieldByName(QStringLiteral("BillIndex"))->AsInteger();
    FormBuySell->EditUnlocked = false;
    FormBuySell->CustomerFixed = false;
    // As with a bill card, every page is refreshed only when the bill window reports a changed
    // list.
    if (FormBuySell->ShowStoredListChanged())
        RefreshAll();
}

// ---------------------------------------------------------------- print

void TFormMain::PrintList(TADOQuery* Query, TfrReport* Report, const QString& Name)
{
    // A list that was never opened prints nothing.
    if (!Query->Active())
        return;
    // A missing setting reads as 纵向打印, so portrait is the default.
    const bool Portrait = ReadIni(QStringLiteral("Tallybridge"), QStringLiteral("PrintType"), QStringLiteral("纵向打印"),
                                  IniFileName)
                          == QStringLiteral("纵向打印");
    // Portrait loads Frf/Name.frf under AppPath and any other setting loads Frf/Name2.frf; a
    // landscape bill list, for example, loads Frf/BillReport2.frf. A failed load shows no preview.
    if (!LoadReportTemplate(Report, AppPath + QStringLiteral("Frf/") + Name + (Portrait ? QString() : QStringLiteral("2"))
                                        + QStringLiteral(".frf")))
        return;
    PreviewReport(Report);
}

void TFormMain::ActionPrintMoneyReportExecute(QObject*)
{
    PrintList(MReportADOQuery, frReport2, QStringLiteral("MoneyReport"));
}

void TFormMain::ActionPrintBillReportExecute(QObject*)
{
    PrintList(BReportADOQuery, frReport3, QStringLiteral("BillReport"));
}

// ---------------------------------------------------------------- export

void TFormMain::ActionBExecelExecute(QObject*)
{
    // The bill list export uses DBGridEh2 and the money list DBGridEh1, following the crossed
    // numbering.
    ShareDataModule->ExportGridToExcel(DBGridEh2);
}

void TFormMain::ActionMExcelExecute(QObject*)
{
    ShareDataModule->ExportGridToExcel(DBGridEh1);
}
