/*
 * Shows one money account's name and its balance as read from the file, lists its movements on the
 * main window's money list, and renames or deletes it. Each show copies the card's index into
 * FIndex and calls ReadShown, which fills FRow, FMoves and FBalance. The edit and delete actions
 * then reopen the row inside a transaction and write only while it still matches those images.
 * Every button triggers an action, and each action either closes the dialog with a modal result or
 * rereads what it shows.
 */
#include "app/AccountForm.h"

#include "app/Account2Form.h"
#include "app/CardQueries.h"
#include "app/MainForm.h"
#include "app/PublicFunction.h"
#include "app/SaveChecks.h"
#include "app/ShareDM.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/ADOQuery.h"
#include "platform/db/Field.h"
#include "platform/db/JetSql.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ModalSeam.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>

TFormAccount* FormAccount = nullptr;

namespace {

const QString EditCaption = QStringLiteral("修改密码");
const QString EditPrompt = QStringLiteral("请输入资料修改密码");

// The main window's money list.
constexpr int MoneyListPage = 5;

// The action is parented to Owner, so Qt deletes it with the form, and the object name lets it be
// found by name.
QAction* NewAction(QObject* Owner, const char* Name, const QString& Caption)
{
    auto* Action = new QAction(Caption, Owner);
    Action->setObjectName(QString::fromLatin1(Name));
    return Action;
}

// The caption is copied from the action once, here. A click goes through Action->trigger(), so the
// button reaches the same handler the constructor connects to the action.
TBitBtn* NewButton(QWidget* Parent, const char* Name, QAction* Action, const QRect& Bounds)
{
    auto* Button = new TBitBtn(Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->SetCaption(Action->text());
    Button->setGeometry(Bounds);
    Button->OnClick = [Action](QObject*) { Action->trigger(); };
    return Button;
}

// The text starts with And so it can be appended after the account condition in ShowMovements;
// Between includes both dates.
QString DateRange(TDateTime First, TDateTime Last)
{
    return QStringLiteral(" And (MoneyCreateTime Between %1 And %2)").arg(JetDateLiteral(First), JetDateLiteral(Last));
}

// No is the default button, so pressing Enter keeps the account; only an explicit Yes returns
// true.
bool ConfirmAccountDelete()
{
    TMessageRequest Ask;
    Ask.Caption = QStringLiteral("删除警告");
    Ask.Text = QStringLiteral("删除帐户将删除该帐户下所有记录，确实要删除吗？");
    Ask.Icon = miWarning;
    Ask.Buttons = {mrYes, mrNo};
    Ask.DefaultButton = mrNo;
    return TModalSeam::Ask(Ask) == mrYes;
}

} // namespace

TFormAccount::TFormAccount(QWidget* AOwner) : TForm(AOwner)
{
    setObjectName(QStringLiteral("FormAccount"));
    SetCaption(QStringLiteral("帐户管理"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientSize(360, 190);
    QFont F(QStringLiteral("宋体"));
    F.setPixelSize(12);
    setFont(F);

    Label1 = new QLabel(QStringLiteral("帐户名称："), this);
    Label1->setGeometry(30, 20, 70, 24);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(100, 20, 230, 24);
    Label3 = new QLabel(QStringLiteral("帐户余额："), this);
    Label3->setGeometry(30, 52, 70, 24);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(100, 52, 230, 24);
    for (QLabel* Value : {Label2, Label4}) {
        QFont Bold = Value->font();
        Bold.setBold(true);
        Value->setFont(Bold);
    }

    ActionMonth = NewAction(this, "ActionMonth", QStringLiteral("当月记录"));
    ActionYear = NewAction(this, "ActionYear", QStringLiteral("当年记录"));
    ActionAll = NewAction(this, "ActionAll", QStringLiteral("所有记录"));
    ActionEdit = NewAction(this, "ActionEdit", QStringLiteral("修改帐户"));
    ActionDelete = NewAction(this, "ActionDelete", QStringLiteral("删除帐户"));
    ActionCancel = NewAction(this, "ActionCancel", QStringLiteral("取消操作"));
    // The buttons form three columns 104 pixels apart and two rows 42 apart: At(2, 1) gives
    // QRect(238, 138, 92, 30).
    auto At = [](int Column, int Row) { return QRect(30 + Column * 104, 96 + Row * 42, 92, 30); };
    BitBtn1 = NewButton(this, "BitBtn1", ActionMonth, At(0, 0));
    BitBtn2 = NewButton(this, "BitBtn2", ActionYear, At(1, 0));
    BitBtn3 = NewButton(this, "BitBtn3", ActionAll, At(2, 0));
    BitBtn4 = NewButton(this, "BitBtn4", ActionEdit, At(0, 1));
    BitBtn5 = NewButton(this, "BitBtn5", ActionDelete, At(1, 1));
    BitBtn6 = NewButton(this, "BitBtn6", ActionCancel, At(2, 1));
    BitBtn6->SetCancel(true);

    QObject::connect(ActionMonth, &QAction::triggered, this, [this] { ActionMonthExecute(ActionMonth); });
    QObject::connect(ActionYear, &QAction::triggered, this, [this] { ActionYearExecute(ActionYear); });
    QObject::connect(ActionAll, &QAction::triggered, this, [this] { ActionAllExecute(ActionAll); });
    QObject::connect(ActionEdit, &QAction::triggered, this, [this] { ActionEditExecute(ActionEdit); });
    QObject::connect(ActionDelete, &QAction::triggered, this, [this] { ActionDeleteExecute(ActionDelete); });
    QObject::connect(ActionCancel, &QAction::triggered, this, [this] { ActionCancelExecute(ActionCancel); });
    // This runs on every show, so each opening rereads the account instead of keeping what an
    // earlier showing read.
    OnShow = [this](QObject* Sender) { FormShow(Sender); };
}

// FIndex is fixed here for the rest of the showing. The name label keeps the card's text, while
// ReadShown fills only the balance.
void TFormAccount::FormShow(QObject*)
{
    Label2->setText(AccountText);
    FIndex = AccountIndex;
    ReadShown();
}

void TFormAccount::ReadShown()
{
    // All three are cleared first, so a failed or empty read leaves no image from an earlier
    // account. FRow.Read() then reports false, and the edit and delete refuse to write.
    FRow = {};
    FMoves = {};
    FBalance.clear();
    // The balance as the file holds it now: the card's may be older.
    TADOQuery* Q = ShareDataModule->ADOQueryTemp;
    // When the statement fails or returns no row, FBalance stays empty and the balance label is
    // blanked.
    if (OpenSQL(Q, BalanceSQL(), QStringLiteral("数据库打开失败")) && !Q->IsEmpty()) {
        FBalance = AccountBalanceText(Q);
        // The balance is shown even when the row carries another name, but the row and its
        // movements are imaged only when it carries the card's.
        if (CarriesName(Q)) {
            FRow = TRowImage::Of(Q, QStringLiteral("Account"));
            // The movements are read on a query of their own on the shared connection. If that
            // read fails, FMoves stays empty while FRow is kept.
            TADOQuery Moves;
            Moves.SetConnection(ShareDataModule->ADOConnection1);
            if (OpenSQL(&Moves, MovementsSQL(), QStringLiteral("数据库打开失败")))
                FMoves = TRowsImage::Of(&Moves);
        }
    }
    Label4->setText(FBalance);
}

QString TFormAccount::RowSQL() const
{
    return QStringLiteral("Select * From Account Where AccountIndex = %1").arg(FIndex);
}

QString TFormAccount::BalanceSQL() const
{
    return AccountBalanceSQL(FIndex, FormMain->WorkingDay());
}

// Every date's: the delete removes them all.
QString TFormAccount::MovementsSQL() const
{
    return QStringLiteral("Select * From MoneyTable Where MoneyAccount = %1 Order By MoneyIndex").arg(FIndex);
}

// Exactly the card's name: names compare without case in statements, but a
// change of letter case is a rename the card does not show either.
bool TFormAccount::CarriesName(TADOQuery* Q) const
{
    // An empty query yields false, so a deleted row counts the same as a renamed one.
    return !Q->IsEmpty() && Q->FieldByName(QStringLiteral("AccountName"))->AsString() == AccountText;
}

void TFormAccount::OpenShownRow(TADOQuery* Q, const QString& SQL, const QString& Gone) const
{
    // This is called inside RunInTransaction, where any throw, including one from OpenOrRaise,
    // aborts the work. The name is checked before the image, so a renamed or missing row reports
    // Gone rather than RecordChanged.
    OpenOrRaise(Q, SQL);
    if (!CarriesName(Q))
        throw ESaveRefused(Gone);
    if (!FRow.Matches(Q))
        throw ESaveRefused(RecordChanged);
}

// ---------------------------------------------------------------- movements

// The movements of the account the card showed, renamed since or not.
void TFormAccount::ShowMovements(const QString& Range)
{
    TADOQuery* Q = ShareDataModule->ADOQueryTemp;
    // The account row is opened only to see that the index still exists; its name is not compared.
    // A failed or empty read returns with the dialog still open.
    if (!OpenSQL(Q, QStringLiteral("Select * From Account Where AccountIndex = %1").arg(FIndex),
                 QStringLiteral("数据库打开失败"))
        || Q->IsEmpty())
        return;
    // Account is joined to supply AccountName for the report. Range, which is empty or starts with
    // And, follows the account condition.
    const QString SQL =
        QStringLiteral("Select MoneyIndex,MoneySerial,MoneyCreateTime,AccountName,MoneyUser,MoneyIn,MoneyOut,MoneySum,"
                       "MoneyMan,MoneyReason,MoneyType,MoneyToken,MoneyRemark From Account,MoneyTable "
                       "Where (AccountIndex = MoneyAccount) And (MoneyAccount = %1)")
            .arg(FIndex)
        + Range;
    FormMain->RunMoneyReport(SQL);
    FormMain->PageControl1->setCurrentIndex(MoneyListPage);
    // Nothing was written, so the dialog closes with mrCancel once the main window shows the list.
    SetModalResult(mrCancel);
}

void TFormAccount::ActionMonthExecute(QObject*)
{
    int Y = 0, M = 0, D = 0;
    // For any working day in a month of 30 days, First is day 1 of that month. IncMonth moves it
    // to day 1 of the next month, and subtracting 1 gives day 30, the last day.
    DecodeDate(FormMain->WorkingDay(), Y, M, D);
    const TDateTime First = EncodeDate(Y, M, 1);
    ShowMovements(DateRange(First, IncMonth(First, 1) - 1));
}

void TFormAccount::ActionYearExecute(QObject*)
{
    int Y = 0, M = 0, D = 0;
    DecodeDate(FormMain->WorkingDay(), Y, M, D);
    // The range covers the working day's whole calendar year, from its first day to its last.
    ShowMovements(DateRange(EncodeDate(Y, 1, 1), EncodeDate(Y, 12, 31)));
}

void TFormAccount::ActionAllExecute(QObject*)
{
    // An empty range adds no date condition, so every movement of the account is listed.
    ShowMovements(QString());
}

// ---------------------------------------------------------------- edit and delete

void TFormAccount::ActionEditExecute(QObject*)
{
    if (!ShareDataModule->CheckEditPassword(EditCaption, EditPrompt, QString()))
        return;
    FormAccount2->AccountName = AccountText;
    // 0 is passed instead of FIndex when ReadShown kept no row for the card's name.
    FormAccount2->AccountIndex = FRow.Read() ? FIndex : 0;
    if (FormAccount2->ShowModal() != mrOk)
        return;
    const QString Name = FormAccount2->AccountName;
    const double Base = FormAccount2->AccountBase;
    // An empty name is refused before the transaction, so nothing is opened or written.
    if (Name.isEmpty()) {
        ShowMessage(QStringLiteral("帐户名不得为空"));
        return;
    }
    if (!FRow.Read()) {
        ShowMessage(QStringLiteral("找不到要修改的帐户"));
    } else {
        TADOQuery* Q = ShareDataModule->ADOQueryTemp;
        bool Taken = false;
        // A taken name ends the lambda with a plain return, not a throw. The code after the call
        // therefore expects Saved and then tests Taken, and in that case nothing was written.
        const bool Saved = RunInTransaction([&] {
            OpenShownRow(Q, RowSQL(), QStringLiteral("找不到要修改的帐户"));
            // Checked where it is stored, so that another copy of the program
            // cannot take the name in between. The account itself never
            // counts: a change of letter case alone is allowed.
            if (Name != AccountText) {
                TADOQuery* Other = ShareDataModule->ADOQueryTemp2;
                OpenOrRaise(Other, QStringLiteral("Select * From Account Where (AccountName = %1) And (AccountIndex <> %2)")
                                       .arg(SqlQuoted(Name), QString::number(FIndex)));
                Taken = !Other->IsEmpty();
                if (Taken)
                    return;
            }
            // Q still holds the row OpenShownRow checked, so the write goes to that row.
            Q->Edit();
            Q->FieldByName(QStringLiteral("AccountName"))->SetAsString(Name);
            Q->FieldByName(QStringLiteral("AccountBase"))->SetAsFloat(Base);
            Q->Post();
        });
        if (!Saved) {
            // Another copy changed the account: what it holds now is shown,
            // and a second edit is judged on that.
            ReadShown();
            return;
        }
        if (Taken) {
            ShowMessage(QStringLiteral("该帐户名已经存在，请重新操作"));
            return;
        }
        ShowMessage(QStringLiteral("帐户　") + Name + QStringLiteral("　修改成功"));
    }
    // This is reached after a save or after the missing-row message, and the main window is
    // refreshed from the file.
    FormMain->RefreshAll();
    SetModalResult(mrOk);
}

void TFormAccount::ActionDeleteExecute(QObject*)
{
    if (!ShareDataModule->CheckEditPassword(EditCaption, EditPrompt, QString()))
        return;
    const QString Gone = QStringLiteral("找不到要删除的记录");
    TADOQuery* Q = ShareDataModule->ADOQueryTemp;
    // This first check runs outside any transaction, before the confirmation is asked, so a row
    // already gone or renamed is reported without asking.
    if (!OpenSQL(Q, RowSQL(), QStringLiteral("数据库打开失败")))
        return;
    if (!FRow.Read() || !CarriesName(Q)) {
        ShowMessage(Gone);
        ReadShown();
        return;
    }
    if (!ConfirmAccountDelete())
        return;
    // The account and every receipt and payment booked to it go together or
    // not at all, and only while they are still what the window read, of any
    // date: another copy of the program may have changed the account or
    // booked into it meanwhile, also after the working day or in amounts
    // that leave the balance shown as it was.
    TADOConnection* Connection = ShareDataModule->ADOConnection1;
    const bool Deleted = RunInTransaction([&] {
        // Everything is checked again inside the transaction, because the user may take any time
        // over the confirmation.
        OpenShownRow(Q, RowSQL(), Gone);
        TADOQuery Moves;
        Moves.SetConnection(Connection);
        OpenOrRaise(&Moves, MovementsSQL());
        // Both images come from MovementsSQL in MoneyIndex order, so any added, changed or removed
        // movement refuses the delete.
        if (!FMoves.Matches(&Moves))
            throw ESaveRefused(RecordChanged);
        Connection->Execute(QStringLiteral("Delete From Account Where AccountIndex = %1").arg(FIndex));
        Connection->Execute(QStringLiteral("Delete From MoneyTable Where MoneyAccount = %1").arg(FIndex));
    });
    // The dialog stays open, showing the account as now read.
    if (!Deleted) {
        ReadShown();
        return;
    }
    FormMain->RefreshAll();
    SetModalResult(mrOk);
}

void TFormAccount::ActionCancelExecute(QObject*)
{
    SetModalResult(mrCancel);
}
