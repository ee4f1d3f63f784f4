/*
 * The customer window: it shows one customer's stored details in read-only edits, three grids
 * (contact records, sale and purchase documents with what has been received and what is still
 * owed, and money rows), and a balance counted up to the working day. FormShow binds the three
 * list queries to the shared connection, hides buttons the role does not allow, and calls
 * RefreshCustomer, which reads the Customer row by CustomerIndex and then fills the header, the
 * lists and the balance. Each hand-over opens a shared modal form; when that form reports a
 * change, Changed sets DataChanged and rereads everything, and FormClose then refreshes the main
 * window once. The list buttons instead hand a report statement to the main window and close this
 * one.
 */
#include "app/CustomerForm.h"

#include "app/BuySellForm.h"
#include "app/ContactForm.h"
#include "app/Customer2Form.h"
#include "app/GetPayForm.h"
#include "app/ListGrid.h"
#include "app/MainForm.h"
#include "app/PublicFunction.h"
#include "app/ShareDM.h"
#include "grid/DBGridEh.h"
#include "platform/db/ADOQuery.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/JetSql.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/Shell.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// Starts as nullptr and is never assigned in this file.
TFormCustomer* FormCustomer = nullptr;

namespace {

// Message text handed to OpenSQL for the three list statements, the balance sums and the list
// buttons' customer read.
const QString OpenError = QStringLiteral("数据库打开失败");
// Sale and Purchase are also the BillKind values: DBGridEhBillDblClick compares a row against
// Sale, and ListButtonClick filters on them.
const QString Sale = QStringLiteral("销售开单");
const QString Purchase = QStringLiteral("采购开单");

// Keeps the year and month and replaces the day with 1, so a day on the 17th becomes the 1st of
// the same month.
TDateTime FirstOfMonth(TDateTime Day)
{
    int Y = 0, M = 0, D = 0;
    DecodeDate(Day, Y, M, D);
    return EncodeDate(Y, M, 1);
}

// Falls back to the system date when there is no main window, so RefreshBalance still has a day to
// count up to.
TDateTime WorkingDay()
{
    return FormMain ? FormMain->WorkingDay() : Date();
}

// A sum that the statement gives as its only column; no row or null is 0.
double SumOf(TADOQuery* Q, const QString& SQL)
{
    // Only the first column of the first row is read. A failed open and an empty result both give
    // 0.
    if (!OpenSQL(Q, SQL, OpenError) || Q->IsEmpty())
        return 0;
    return Q->Fields(0)->AsFloat();
}

} // namespace

// The four steps run in this order because BindHandlers attaches handlers to actions, grids and
// buttons that the three build steps create.
TFormCustomer::TFormCustomer(QWidget* AOwner) : TForm(AOwner)
{
    setObjectName(QStringLiteral("FormCustomer"));
    SetCaption(QStringLiteral("客户信息"));
    SetBorderStyle(bsSingle);
    SetPosition(poMainFormCenter);
    Font()->SetName(QStringLiteral("宋体"));
    Font()->SetHeight(-12);
    SetClientSize(760, 540);
    BuildHeader();
    BuildToolBar();
    BuildPages();
    BindHandlers();
}

void TFormCustomer::BuildHeader()
{
    // The white header is 112 pixels high, and BuildToolBar places its bar at y 112, directly
    // below it.
    auto* Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel1"));
    Panel->setGeometry(0, 0, 760, 112);
    Panel->setAutoFillBackground(true);
    QPalette White = Panel->palette();
    White.setColor(QPalette::Window, Qt::white);
    Panel->setPalette(White);
    // Each entry names the member that receives the edit, its object name, its caption, its column
    // x, its row, and the edit's width.
    struct TSpec { QLineEdit* TFormCustomer::*Edit; const char* Name; const char* Caption; int X, Row, Width; };
    static const TSpec Specs[] = {
        {&TFormCustomer::CustomerName, "CustomerName", "客户名称", 12, 0, 190},
        {&TFormCustomer::CustomerPhone, "CustomerPhone", "电话号码", 12, 1, 190},
        {&TFormCustomer::CustomerAddress, "CustomerAddress", "客户地址", 12, 2, 190},
        {&TFormCustomer::CustomerRemark, "CustomerRemark", "备注信息", 12, 3, 430},
        {&TFormCustomer::CustomerContact, "CustomerContact", "联 系 人", 270, 0, 170},
        {&TFormCustomer::CustomerFax, "CustomerFax", "传真号码", 270, 1, 170},
        {&TFormCustomer::CustomerWebsite, "CustomerWebsite", "客户主页", 270, 2, 170},
        {&TFormCustomer::CustomerHandPhone, "CustomerHandPhone", "联系手机", 508, 0, 180},
        {&TFormCustomer::CustomerOwe, "CustomerOwe", "起初欠款", 508, 1, 180},
        {&TFormCustomer::CustomerEMail, "CustomerEMail", "客户邮箱", 508, 2, 180},
    };
    for (const TSpec& S : Specs) {
        // Rows are 25 pixels apart. For example, Row 2 gives Top 60, a label at y 62, and an edit
        // starting 64 pixels to the right of the label's x.
        const int Top = 10 + S.Row * 25;
        auto* Label = new QLabel(QString::fromUtf8(S.Caption) + u'：', Panel);
        Label->setGeometry(S.X, Top + 2, 64, 16);
        QLineEdit* Edit = new QLineEdit(Panel);
        // The object name is the Customer table's column name. RefreshCustomer fills each edit
        // through FieldByName(objectName()), so renaming one breaks that read.
        Edit->setObjectName(QString::fromLatin1(S.Name));
        Edit->setGeometry(S.X + 64, Top, S.Width, 20);
        Edit->setReadOnly(true);
        Edit->setFrame(false);
        this->*S.Edit = Edit;
    }
    Button5 = new TButton(Panel);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->SetCaption(QStringLiteral("资料修改"));
    Button5->setGeometry(572, 83, 80, 24);
    Button6 = new TButton(Panel);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->SetCaption(QStringLiteral("客户目录"));
    Button6->setGeometry(660, 83, 80, 24);
}

void TFormCustomer::BuildToolBar()
{
    // The actions hold the captions and the work; the speed buttons only copy the caption and
    // trigger their action, so a button and its action always do the same thing.
    auto AddAction = [this](const char* Name, const char* Caption) {
        auto* Action = new QAction(QString::fromUtf8(Caption), this);
        Action->setObjectName(QString::fromLatin1(Name));
        return Action;
    };
    ActionCancel = AddAction("ActionCancel", "关闭窗口");
    ActionContact = AddAction("ActionContact", "往来记录");
    ActionSell = AddAction("ActionSell", "销售开单");
    ActionBuy = AddAction("ActionBuy", "采购开单");
    ActionGet = AddAction("ActionGet", "财务收入");
    ActionPay = AddAction("ActionPay", "财务支出");
    auto* Bar = new QFrame(this);
    Bar->setObjectName(QStringLiteral("ToolBar1"));
    Bar->setFrameShape(QFrame::StyledPanel);
    Bar->setGeometry(0, 112, 760, 40);
    // Each button advances Left by 90, giving 8, 98, 188, 278 and 368. Left is then reset to 668
    // so the cancel button ends at 752, at the bar's right side.
    int Left = 8;
    auto AddButton = [&](const char* Name, QAction* Action) {
        auto* Button = new TSpeedButton(Bar);
        Button->setObjectName(QString::fromLatin1(Name));
        Button->SetCaption(Action->text());
        Button->setGeometry(Left, 6, 84, 28);
        Button->OnClick = [Action](QObject*) { Action->trigger(); };
        Left += 90;
        return Button;
    };
    ContactButton = AddButton("ContactButton", ActionContact);
    SellButton = AddButton("SellButton", ActionSell);
    BuyButton = AddButton("BuyButton", ActionBuy);
    GetButton = AddButton("GetButton", ActionGet);
    PayButton = AddButton("PayButton", ActionPay);
    Left = 760 - 92;
    CancelButton = AddButton("CancelButton", ActionCancel);
}

// The grid fills its page whatever the height of the tab bar above it; a
// fixed height left the footer row flush against the window's edge.
static TDBGridEh* FillPage(QWidget* Sheet, TDBGridEh* Grid)
{
    // Once the grid is in the layout, the layout sets its size, so the QRect handed to NewListGrid
    // no longer fixes its height.
    auto* Layout = new QVBoxLayout(Sheet);
    Layout->setContentsMargins(4, 4, 4, 4);
    Layout->addWidget(Grid);
    return Grid;
}

void TFormCustomer::BuildPages()
{
    // The tabs start at y 156, four pixels below the toolbar, which ends at 152, and their height
    // of 384 reaches the client height of 540.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 156, 760, 384);
    // The query and its data source are both owned by this form. The data source member is written
    // through the reference, and the query is returned.
    auto AddQuery = [this](const char* Query, const char* Source, TDataSource*& DataSource) {
        auto* Q = new TADOQuery(this);
        Q->setObjectName(QString::fromLatin1(Query));
        DataSource = new TDataSource(this);
        DataSource->setObjectName(QString::fromLatin1(Source));
        DataSource->SetDataSet(Q);
        return Q;
    };
    ADOQueryContact = AddQuery("ADOQueryContact", "DataSourceContact", DataSourceContact);
    ADOQueryBill = AddQuery("ADOQueryBill", "DataSourceBill", DataSourceBill);
    ADOQueryMoney = AddQuery("ADOQueryMoney", "DataSourceMoney", DataSourceMoney);

    auto* Sheet1 = new QWidget;
    DBGridEhContact = FillPage(Sheet1, NewListGrid(Sheet1, "DBGridEhContact", QRect(4, 4, 744, 352), DataSourceContact,
                              {{"ContactIndex", "记录编号", 70}, {"ContactCreateTime", "创建时间", 90},
                               {"ContactHead", "信息内容", 548}}, true));
    PageControl1->addTab(Sheet1, QStringLiteral("客户往来记录"));
    auto* Sheet2 = new QWidget;
    // SetFooters sums grid columns 4 to 6. Here those are BillSum, BillGet and BillOwe, so moving
    // a column shifts which values are summed.
    DBGridEhBill = FillPage(Sheet2, NewListGrid(Sheet2, "DBGridEhBill", QRect(4, 4, 744, 352), DataSourceBill,
                           {{"BillCreateTime", "创建时间", 80}, {"BillSerial", "单据编号", 80}, {"BillKind", "单据类型", 70},
                            {"BillUser", "客户名称", 130}, {"BillSum", "单据金额", 72}, {"BillGet", "已收金额", 72},
                            {"BillOwe", "未收金额", 72}, {"BillMan", "业务员", 60}, {"BillReason", "业务种类", 70}}, true));
    PageControl1->addTab(Sheet2, QStringLiteral("客户业务单据"));
    auto* Sheet3 = new QWidget;
    // Columns 4 to 6 are MoneyIn, MoneyOut and MoneySum, matching MoneySums in RefreshLists.
    DBGridEhMoney = FillPage(Sheet3, NewListGrid(Sheet3, "DBGridEhMoney", QRect(4, 4, 744, 352), DataSourceMoney,
                            {{"MoneyCreateTime", "创建时间", 80}, {"MoneySerial", "单据编号", 80}, {"AccountName", "帐户名称", 80},
                             {"MoneyUser", "客户名称", 130}, {"MoneyIn", "收入", 72}, {"MoneyOut", "支出", 72},
                             {"MoneySum", "合计", 72}, {"MoneyMan", "业务员", 60}, {"MoneyReason", "收支种类", 60}}, true));
    PageControl1->addTab(Sheet3, QStringLiteral("客户财务单据"));
    auto* Sheet4 = new QWidget;
    // The fourth page holds no grid: only the balance labels and the eight list buttons.
    BuildBalancePage(Sheet4);
    PageControl1->addTab(Sheet4, QStringLiteral("客户业务状况"));
}

void TFormCustomer::BuildBalancePage(QWidget* Sheet)
{
    auto* Balance = new QGroupBox(QStringLiteral("客户欠款"), Sheet);
    Balance->setGeometry(12, 12, 728, 110);
    // Each term names the label member that shows its value and the operator drawn after it.
    // Together they read: first owed + sold − bought − received = owed, the same sum
    // RefreshBalance computes.
    struct TTerm { QLabel* TFormCustomer::*Label; const char* Name; const char* Caption; const char* Operator; };
    static const TTerm Terms[] = {
        {&TFormCustomer::LabelFirstOwe, "LabelFirstOwe", "起初欠款", "+"},
        {&TFormCustomer::LabelSell, "LabelSell", "销售总额", "－"},
        {&TFormCustomer::LabelBuy, "LabelBuy", "采购总额", "－"},
        {&TFormCustomer::LabelGet, "LabelGet", "已收总额", "＝"},
        {&TFormCustomer::LabelOwe, "LabelOwe", "客户欠款", ""},
    };
    // Terms are 144 pixels apart: Left is 16, 160, 304, 448 and 592. The last value ends at 702,
    // inside the 728-wide group, and its operator label is empty.
    int Left = 16;
    for (const TTerm& T : Terms) {
        auto* Caption = new QLabel(QString::fromUtf8(T.Caption), Balance);
        Caption->setGeometry(Left, 28, 110, 18);
        Caption->setAlignment(Qt::AlignCenter);
        QLabel* Value = new QLabel(QStringLiteral("0"), Balance);
        Value->setObjectName(QString::fromLatin1(T.Name));
        Value->setGeometry(Left, 56, 110, 28);
        Value->setAlignment(Qt::AlignCenter);
        Value->setFrameShape(QFrame::Panel);
        Value->setFrameShadow(QFrame::Sunken);
        this->*T.Label = Value;
        auto* Operator = new QLabel(QString::fromUtf8(T.Operator), Balance);
        Operator->setGeometry(Left + 112, 56, 32, 28);
        Operator->setAlignment(Qt::AlignCenter);
        Left += 144;
    }
    // LabelOwe is assigned inside the loop, so it can be made bold only after the loop has run.
    QFont Bold = LabelOwe->font();
    Bold.setBold(true);
    LabelOwe->setFont(Bold);

    GroupBox1 = new QGroupBox(QStringLiteral("客户单据搜索"), Sheet);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(12, 136, 728, 110);
    struct TList { TButton* TFormCustomer::*Button; const char* Name; const char* Caption; };
    static const TList Lists[] = {
        {&TFormCustomer::Button1, "Button1", "本月销售单"}, {&TFormCustomer::Button2, "Button2", "本月采购单"},
        {&TFormCustomer::Button3, "Button3", "本月收入单"}, {&TFormCustomer::Button4, "Button4", "本月支出单"},
        {&TFormCustomer::Button7, "Button7", "所有销售单"}, {&TFormCustomer::Button8, "Button8", "所有采购单"},
        {&TFormCustomer::Button9, "Button9", "所有收入单"}, {&TFormCustomer::Button10, "Button10", "所有支出单"},
    };
    // The loop count 8 must match the length of Lists. I % 4 picks the column and I / 4 the row,
    // so Button7 (I = 4) is placed at x 24, y 70.
    for (int I = 0; I < 8; ++I) {
        auto* Button = new TButton(GroupBox1);
        Button->setObjectName(QString::fromLatin1(Lists[I].Name));
        Button->SetCaption(QString::fromUtf8(Lists[I].Caption));
        Button->setGeometry(24 + (I % 4) * 176, 30 + (I / 4) * 40, 150, 28);
        // All eight buttons share ListButtonClick, which tells them apart by comparing the button
        // pointer with the members.
        Button->OnClick = [this, Button](QObject*) { ListButtonClick(Button); };
        this->*Lists[I].Button = Button;
    }
}

void TFormCustomer::BindHandlers()
{
    OnShow = [this](QObject* Sender) { FormShow(Sender); };
    OnClose = [this](QObject* Sender, TCloseAction&) { FormClose(Sender); };
    QObject::connect(ActionCancel, &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    QObject::connect(ActionContact, &QAction::triggered, this, [this] { ActionContactExecute(ActionContact); });
    QObject::connect(ActionSell, &QAction::triggered, this, [this] { ActionSellExecute(ActionSell); });
    QObject::connect(ActionBuy, &QAction::triggered, this, [this] { ActionBuyExecute(ActionBuy); });
    QObject::connect(ActionGet, &QAction::triggered, this, [this] { ActionGetExecute(ActionGet); });
    QObject::connect(ActionPay, &QAction::triggered, this, [this] { ActionPayExecute(ActionPay); });
    DBGridEhContact->OnDblClick = [this](QObject* Sender) { DBGridEhContactDblClick(Sender); };
    DBGridEhBill->OnDblClick = [this](QObject* Sender) { DBGridEhBillDblClick(Sender); };
    DBGridEhMoney->OnDblClick = [this](QObject* Sender) { DBGridEhMoneyDblClick(Sender); };
    Button5->OnClick = [this](QObject* Sender) { Button5Click(Sender); };
    Button6->OnClick = [this](QObject* Sender) { Button6Click(Sender); };
}

// ---------------------------------------------------------------- showing and refresh

void TFormCustomer::FormShow(QObject*)
{
    // The connection is set on every show, before RefreshCustomer runs its first statement on
    // these queries.
    for (TADOQuery* Q : {ADOQueryContact, ADOQueryBill, ADOQueryMoney})
        Q->SetConnection(ShareDataModule->ADOConnection1);
    // Reset on each show, so FormClose refreshes the main window only for changes made during this
    // showing.
    DataChanged = false;
    ShowRights();
    // If the customer cannot be read or its row is gone, the window closes with cancel as soon as
    // it is shown.
    if (!RefreshCustomer())
        SetModalResult(mrCancel);
}

void TFormCustomer::ShowRights()
{
    // Only the salesman role is limited. Other roles see every button; a salesman sees the
    // document buttons only when CurrentRange holds the business area, and the money buttons only
    // when it holds the finance area. The contact, edit and folder buttons are never hidden.
    const bool Salesman = CurrentRole == QStringLiteral("业务员");
    const bool Business = !Salesman || CurrentRange.contains(QStringLiteral("业务管理"));
    const bool Money = !Salesman || CurrentRange.contains(QStringLiteral("财务管理"));
    for (QWidget* W : std::initializer_list<QWidget*>{SellButton, BuyButton, Button1, Button2, Button7, Button8})
        W->setVisible(Business);
    for (QWidget* W : std::initializer_list<QWidget*>{GetButton, PayButton, Button3, Button4, Button9, Button10})
        W->setVisible(Money);
}

bool TFormCustomer::RefreshCustomer()
{
    // ADOQueryTemp is shared with ListButtonClick. Its row is read up to the CustomerOwe field;
    // after that, only ADOQueryTemp2 is used.
    TADOQuery* Q = ShareDataModule->ADOQueryTemp;
    if (!OpenSQL(Q, QStringLiteral("Select * From Customer Where CustomerIndex = %1").arg(CustomerIndex),
                 QStringLiteral("客户资料表打开失败")))
        return false;
    // Showing the previous customer's details under this one's index would
    // hand its documents to the wrong name.
    if (Q->IsEmpty()) {
        ShowMessage(QStringLiteral("该客户记录已被删除"));
        return false;
    }
    // CustomerOwe is left out of this loop because it is shown rounded, through RoundStr, on the
    // next lines.
    for (QLineEdit* Edit : {CustomerName, CustomerPhone, CustomerAddress, CustomerRemark, CustomerContact, CustomerFax,
                            CustomerWebsite, CustomerHandPhone, CustomerEMail})
        Edit->setText(Q->FieldByName(Edit->objectName())->AsString());
    const double FirstOwe = Q->FieldByName(QStringLiteral("CustomerOwe"))->AsFloat();
    CustomerOwe->setText(RoundStr(FirstOwe));
    // Contact records are matched by CustomerIndex, but documents, money rows and the balance are
    // matched by the name shown here.
    RefreshLists(CustomerName->text());
    RefreshBalance(CustomerName->text(), FirstOwe);
    return true;
}

void TFormCustomer::RefreshLists(const QString& Name)
{
    const QString Quoted = SqlQuoted(Name);
    OpenSQL(ADOQueryContact, QStringLiteral("Select * From Contact Where ContactUser = %1").arg(CustomerIndex), OpenError);
    // What a document has received is its money rows' rounded sum, or 0 when the left join finds
    // none. For example, BillSum 100 with rows of 30 and 20.5 gives BillGet 50.5 and BillOwe 49.5.
    const QString Got = QStringLiteral("IIF(Round(Sum(MoneySum),2) Is Null,0,Round(Sum(MoneySum),2))");
    // Rows with BillIndex 1 or below are left out. BillFilter is inserted between the closing
    // parenthesis and Group By, so it must be empty or continue the Where clause. Every column
    // that is not summed is listed in Group By.
    OpenSQL(ADOQueryBill,
            QStringLiteral("Select BillIndex,BillCreateTime,BillSerial,BillKind,BillUser,BillSum,") + Got
                + QStringLiteral(" As BillGet,BillSum-") + Got
                + QStringLiteral(" As BillOwe,BillMan,BillReason From (Bill Left Join MoneyTable On Bill.BillIndex = "
                                 "MoneyTable.MoneyBill) Where (BillIndex > 1) And (BillUser = ")
                + Quoted + u')' + BillFilter
                + QStringLiteral(" Group By BillIndex,BillCreateTime,BillSerial,BillKind,BillUser,BillSum,BillMan,"
                                 "BillReason Order By BillCreateTime,BillIndex"),
            OpenError);
    // The inner join with Account supplies AccountName, so a money row whose MoneyAccount has no
    // matching account does not appear in this list.
    OpenSQL(ADOQueryMoney,
            QStringLiteral("Select MoneyIndex,MoneyCreateTime,MoneySerial,AccountName,MoneyUser,MoneyIn,MoneyOut,"
                           "MoneySum,MoneyMan,MoneyReason From Account,MoneyTable Where (AccountIndex = MoneyAccount) "
                           "And (MoneyUser = ")
                + Quoted + u')' + MoneyFilter + QStringLiteral(" Order By MoneyCreateTime,MoneyIndex"),
            OpenError);
    // Each array is in grid column order 4, 5, 6. The contact grid passes only nulls, so only its
    // count footer is set.
    static const char* const NoSums[3] = {nullptr, nullptr, nullptr};
    static const unsigned NoColours[3] = {0, 0, 0};
    static const char* const BillSums[3] = {"BillSum", "BillGet", "BillOwe"};
    static const unsigned BillColours[3] = {clBlack, clBlue, clRed};
    static const char* const MoneySums[3] = {"MoneyIn", "MoneyOut", "MoneySum"};
    static const unsigned MoneyColours[3] = {clBlue, clRed, clBlack};
    SetFooters(DBGridEhContact, ADOQueryContact, NoSums, NoColours);
    SetFooters(DBGridEhBill, ADOQueryBill, BillSums, BillColours);
    SetFooters(DBGridEhMoney, ADOQueryMoney, MoneySums, MoneyColours);
}

// A list with rows counts them in column 0 and sums columns 4 to 6; an empty
// or failed list shows no footers, so the previous customer's never remain.
void TFormCustomer::SetFooters(TDBGridEh* Grid, TADOQuery* Query, const char* const Sums[3], const unsigned Colours[3])
{
    // A failed OpenSQL can leave the query inactive, so Active is checked before IsEmpty and
    // RecordCount are used.
    const bool Rows = Query->Active() && !Query->IsEmpty();
    TColumnFooterEh* Count = Grid->Columns(0)->Footer();
    Count->SetValueType(Rows ? fvtStaticText : fvtNon);
    // For example, 16 rows show "共16条" under column 0.
    Count->SetValue(Rows ? QStringLiteral("共%1条").arg(Query->RecordCount()) : QString());
    Count->SetAlignment(taCenter);
    Count->Font()->SetColor(clBlack);
    for (int I = 0; I < 3; ++I) {
        // A null entry leaves that column's footer exactly as it was.
        if (!Sums[I])
            continue;
        TColumnFooterEh* Footer = Grid->Columns(4 + I)->Footer();
        Footer->SetFieldName(QString::fromLatin1(Sums[I]));
        Footer->SetValueType(Rows ? fvtSum : fvtNon);
        Footer->SetAlignment(taCenter);
        Footer->Font()->SetColor(static_cast<TColor>(Colours[I]));
    }
    // Sums are recalculated after the value types change, so the footers show this customer's
    // totals.
    Grid->SumList()->RecalcAll();
}

// The balance counts every document of the customer up to the working day,
// whoever booked it: the salesman filters shape only the lists.
void TFormCustomer::RefreshBalance(const QString& Name, double FirstOwe)
{
    TADOQuery* Q = ShareDataModule->ADOQueryTemp2;
    const QString Quoted = SqlQuoted(Name);
    // Documents and money rows dated after the working day are not counted.
    const QString UpTo = JetDateLiteral(WorkingDay());
    const double Sell = SumOf(Q, QStringLiteral("Select ROUND(Sum(BillSum),2) As TotalMoney From Bill Where (BillKind = "
                                                "'销售开单') And (BillUser = %1) And (BillCreateTime <= %2)")
                                     .arg(Quoted, UpTo));
    // ABS makes the purchase total positive before it is subtracted, whatever sign BillSum is
    // stored with.
    const double Buy = SumOf(Q, QStringLiteral("Select ROUND(ABS(Sum(BillSum)),2) As TotalMoney From Bill Where (BillKind = "
                                               "'采购开单') And (BillUser = %1) And (BillCreateTime <= %2)")
                                    .arg(Quoted, UpTo));
    // All money rows count: receipts are positive and payments negative, the same sign split
    // ListButtonClick uses. For example, first owed 100, sold 500, bought 200 and received 150
    // give an owed balance of 250.
    const double Got = SumOf(Q, QStringLiteral("Select Sum(MoneySum) As TotalMoney From MoneyTable Where (MoneyUser = %1) "
                                               "And (MoneyCreateTime <= %2)")
                                    .arg(Quoted, UpTo));
    LabelFirstOwe->setText(RoundStr(FirstOwe));
    LabelSell->setText(RoundStr(Sell));
    LabelBuy->setText(RoundStr(Buy));
    LabelGet->setText(RoundStr(Got));
    // Each term as its label shows it, so the sum on screen adds up.
    double Terms[4] = {};
    const QLabel* Labels[4] = {LabelFirstOwe, LabelSell, LabelBuy, LabelGet};
    for (int I = 0; I < 4; ++I)
        TryStrToFloat(Labels[I]->text(), Terms[I]);
    LabelOwe->setText(RoundStr(Terms[0] + Terms[1] - Terms[2] - Terms[3]));
}

// ---------------------------------------------------------------- hand-overs

void TFormCustomer::Changed(bool Condition)
{
    // Only a child form that reports a change triggers a reread. If the customer row has since
    // vanished, the window closes with OK, and DataChanged is already set so that FormClose
    // refreshes the main window.
    if (!Condition)
        return;
    DataChanged = true;
    if (!RefreshCustomer())
        SetModalResult(mrOk);
}

void TFormCustomer::ActionContactExecute(QObject*)
{
    // A new contact record is tied to this customer by its index, not by its name.
    FormContact->ContactMode = QStringLiteral("新增");
    FormContact->ContactUser = CustomerIndex;
    Changed(FormContact->ShowModal() == mrOk);
}

void TFormCustomer::NewDocument(bool IsSale)
{
    FormBuySell->Mode = QStringLiteral("新增");
    FormBuySell->Kind = IsSale ? Sale : Purchase;
    FormBuySell->BillIndex = 1;
    FormBuySell->CustomerIndex = CustomerIndex;
    // New documents set CustomerFixed to true; DBGridEhBillDblClick sets it to false when it opens
    // a stored one.
    FormBuySell->CustomerFixed = true;
    Changed(FormBuySell->ShowModal() == mrOk);
}

void TFormCustomer::NewMoney(bool Receipt)
{
    FormGetPay->Mode = QStringLiteral("新增");
    FormGetPay->Kind = Receipt ? QStringLiteral("财务收入单") : QStringLiteral("财务支出单");
    FormGetPay->BillIndex = 0;
    FormGetPay->CustomerIndex = CustomerIndex;
    FormGetPay->CustomerFixed = true;
    // These texts on the shared FormGetPay are cleared, so values left from an earlier use do not
    // carry into the new row.
    FormGetPay->CustomerName.clear();
    FormGetPay->Reason.clear();
    FormGetPay->AmountText.clear();
    FormGetPay->RemarkText.clear();
    // ShowModalListChanged returns whether something changed, and that result goes straight to
    // Changed.
    Changed(FormGetPay->ShowModalListChanged());
}

void TFormCustomer::ActionSellExecute(QObject*) { NewDocument(true); }
void TFormCustomer::ActionBuyExecute(QObject*) { NewDocument(false); }
void TFormCustomer::ActionGetExecute(QObject*) { NewMoney(true); }
void TFormCustomer::ActionPayExecute(QObject*) { NewMoney(false); }

bool TFormCustomer::HasCurrentRow(TADOQuery* Query, const char* IndexField)
{
    // Returns true only when the query is open, has rows, and the current row's key field is not
    // null. Otherwise it shows the message and returns false.
    if (Query->Active() && !Query->IsEmpty() && !Query->FieldByName(QString::fromLatin1(IndexField))->IsNull())
        return true;
    ShowMessage(QStringLiteral("请先选中需要查看的记录"));
    return false;
}

void TFormCustomer::DBGridEhContactDblClick(QObject*)
{
    if (!HasCurrentRow(ADOQueryContact, "ContactIndex"))
        return;
    FormContact->ContactMode = QStringLiteral("修改");
    FormContact->ContactIndex = ADOQueryContact->FieldByName(QStringLiteral("ContactIndex"))->AsInteger();
    FormContact->ContactUser = CustomerIndex;
    Changed(FormContact->ShowModal() == mrOk);
}

void TFormCustomer::DBGridEhBillDblClick(QObject*)
{
    if (!HasCurrentRow(ADOQueryBill, "BillIndex"))
        return;
    FormBuySell->Mode = QStringLiteral("修改");
    // Any BillKind other than Sale is opened as a purchase.
    FormBuySell->Kind = ADOQueryBill->FieldByName(QStringLiteral("BillKind"))->AsString() == Sale ? Sale : Purchase;
    FormBuySell->BillIndex = ADOQueryBill->FieldByName(QStringLiteral("BillIndex"))->AsInteger();
    FormBuySell->EditUnlocked = false;
    FormBuySell->CustomerFixed = false;
    Changed(FormBuySell->ShowStoredListChanged());
}

void TFormCustomer::DBGridEhMoneyDblClick(QObject*)
{
    if (!HasCurrentRow(ADOQueryMoney, "MoneyIndex"))
        return;
    FormGetPay->Mode = QStringLiteral("修改");
    // The sign of MoneySum picks the kind. Zero counts as a receipt, matching the MoneySum >= 0
    // filter of Button3 and Button9.
    FormGetPay->Kind = ADOQueryMoney->FieldByName(QStringLiteral("MoneySum"))->AsFloat() >= 0
                           ? QStringLiteral("财务收入单")
                           : QStringLiteral("财务支出单");
    FormGetPay->MoneyIndex = ADOQueryMoney->FieldByName(QStringLiteral("MoneyIndex"))->AsInteger();
    FormGetPay->CustomerFixed = false;
    Changed(FormGetPay->ShowModalListChanged());
}

// ---------------------------------------------------------------- lists, edit, folder

void TFormCustomer::ListButtonClick(TButton* Sender)
{
    // The name is reread from the table by index rather than taken from the header. A failed open,
    // a missing row or a missing main window returns here without handing anything over.
    TADOQuery* Q = ShareDataModule->ADOQueryTemp;
    if (!OpenSQL(Q, QStringLiteral("Select * From Customer Where CustomerIndex = %1").arg(CustomerIndex), OpenError)
        || Q->IsEmpty() || !FormMain)
        return;
    const QString Name = SqlQuoted(Q->FieldByName(QStringLiteral("CustomerName"))->AsString());
    // Buttons 1, 2, 7 and 8 list documents, and 1 to 4 limit the list to the working day's month.
    // Button 7 to 10 cover every date.
    const bool Document = Sender == Button1 || Sender == Button2 || Sender == Button7 || Sender == Button8;
    const bool ThisMonth = Sender == Button1 || Sender == Button2 || Sender == Button3 || Sender == Button4;
    QString SQL;
    if (Document) {
        const bool IsSale = Sender == Button1 || Sender == Button7;
        const QString Got = QStringLiteral("IIF(Round(Sum(MoneySum),2) Is Null,0,Round(Sum(MoneySum),2))");
        // The statement ends inside its Where clause, so the month condition below can be appended
        // with And. RunBillReport receives it as built.
        SQL = QStringLiteral("Select BillIndex,BillCreateTime,BillSerial,BillKind,BillUser,BillSum,") + Got
              + QStringLiteral(" As BillGet,BillSum-") + Got
              + QStringLiteral(" As BillOwe,BillMan,BillReason,BillState,BillRemark From (Bill Left Join MoneyTable On "
                               "Bill.BillIndex = MoneyTable.MoneyBill) Where (BillUser = ")
              + Name + QStringLiteral(") And (BillKind = ") + SqlQuoted(IsSale ? Sale : Purchase) + u')';
    } else {
        const bool Receipt = Sender == Button3 || Sender == Button9;
        SQL = QStringLiteral("Select MoneyIndex,MoneyCreateTime,MoneySerial,AccountName,MoneyUser,MoneyIn,MoneyOut,"
                             "MoneySum,MoneyMan,MoneyReason,MoneyType,MoneyToken,MoneyRemark From Account,MoneyTable "
                             "Where (AccountIndex = MoneyAccount) And (MoneyUser = ")
              + Name + (Receipt ? QStringLiteral(") And (MoneySum >= 0)") : QStringLiteral(") And (MoneySum < 0)"));
    }
    if (ThisMonth) {
        // The range runs from the 1st to the day before the 1st of the next month. In a 30-day
        // month, IncMonth gives the next 1st, and minus one day gives the 30th.
        const TDateTime First = FirstOfMonth(WorkingDay());
        SQL += QStringLiteral(" And (%1 Between %2 And %3)")
                   .arg(Document ? QStringLiteral("BillCreateTime") : QStringLiteral("MoneyCreateTime"),
                        JetDateLiteral(First), JetDateLiteral(IncMonth(First, 1) - 1));
    }
    if (Document)
        FormMain->RunBillReport(SQL);
    else
        FormMain->RunMoneyReport(SQL);
    // The main window switches to tab 2 for documents or tab 5 for money rows. This window then
    // closes with cancel, so it does not trigger Changed.
    FormMain->PageControl1->setCurrentIndex(Document ? 2 : 5);
    SetModalResult(mrCancel);
}

void TFormCustomer::Button5Click(QObject*)
{
    // The customer edit opens only when CheckEditPassword returns true.
    if (!ShareDataModule->CheckEditPassword(QStringLiteral("修改密码"), QStringLiteral("请输入资料修改密码"), QString()))
        return;
    FormCustomer2->EditMode = 1;
    FormCustomer2->CustomerIndex = CustomerIndex;
    FormCustomer2->CustomerKind = QStringLiteral("正式客户");
    // An OK from the edit form closes this window with OK instead of rereading the customer.
    if (FormCustomer2->ShowModal() == mrOk)
        SetModalResult(mrOk);
}

QString TFormCustomer::CustomerFolder(const QString& Base, const QString& Name)
{
    // The stored name stays as it is; only the folder's name is made safe.
    QString Safe = Name;
    // Slashes, backslashes and control characters become underscores, so the name can never add a
    // folder level.
    for (QChar& C : Safe)
        if (C == u'/' || C == u'\\' || C.category() == QChar::Other_Control)
            C = u'_';
    // A name made only of dots, or an empty name (0 dots in 0 characters), gets a leading
    // underscore: ".." becomes "_.." and "" becomes "_".
    if (Safe.count(u'.') == Safe.size())
        Safe.prepend(u'_');
    const QString Root = QDir::cleanPath(Base);
    const QString Folder = QDir::cleanPath(Root + u'/' + Safe);
    // Any result that is not a direct child of Root gives an empty string, and Button6Click then
    // does nothing.
    if (!Folder.startsWith(Root + u'/'))
        return QString();
    return Folder;
}

void TFormCustomer::Button6Click(QObject*)
{
    const QString Base = AppPath + QStringLiteral("客户目录");
    const QString Folder = CustomerFolder(Base, CustomerName->text());
    // mkpath creates both the base folder and the customer folder when they are missing. If either
    // is refused, nothing is opened.
    if (Folder.isEmpty() || !QDir().mkpath(Folder))
        return;
    ShellOpen(Folder);
}

void TFormCustomer::FormClose(QObject*)
{
    // The main window refreshes only when a change was made during this showing and the main
    // window exists.
    if (DataChanged && FormMain)
        FormMain->RefreshAll();
}
