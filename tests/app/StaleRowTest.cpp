// Every save, delete and promotion of a window that keeps a row's index, when
// another copy of the program removed that row meanwhile, or removed it and
// stored another under its index (as a restore once did): the window writes
// and deletes nothing and says why. And a new document whose proposed number
// another save took says the number it was stored under.
#include "ProgramFixture.h"
#include "SaleFields.h"

#include "app/Account2Form.h"
#include "app/AccountForm.h"
#include "app/BuySellForm.h"
#include "app/ContactForm.h"
#include "app/Customer2Form.h"
#include "app/CustomerHideForm.h"
#include "app/GetPayForm.h"
#include "app/User2Form.h"
#include "app/UserForm.h"
#include "grid/DBCtrlsEh.h"
#include "platform/gui/StdCtrls.h"

#include <QComboBox>
#include <QListWidget>
#include <ostream>

namespace {

const char* const StaleText = "该记录已被其他用户修改或删除，请重新启动软件";

enum class TStaleCause { Removed, Replaced };

enum class TStrikeAt { InWindow, InReceipt, AtQuestion };

// What the other copy does to the row Table.rowid = Index while the window is open.
std::function<void()> Strike;

// One case: the test runs Prepare, then shows Window (or calls Act when Window is null) and
// compares the joined messages and the tables with what they were at the moment of the strike.
struct TStaleRow
{
    const char* Name;
    const char* Table;
    // A function rather than a number, so the index can be read when Strike runs; DeletedParameter
    // looks its row up at that moment.
    int (*Index)(); // the row's rowid
    // Also picks which modal form runs Act in the test's form handler, so it is called again each
    // time a form opens.
    TForm* (*Window)(); // none: the main window's handler is called directly
    void (*Prepare)();
    void (*Act)(); // as the user; calls Strike() when the row is struck in the window
    TStrikeAt At;
    // Only messages shown after the strike count, since Strike clears the messages it finds;
    // SavedSalesman's name question comes after its strike and so is listed.
    const char* Removed;  // the messages, "/" between them
    const char* Replaced; // nullptr: the window cannot tell
};

// Lets gtest print a case by its Name instead of the struct's raw bytes.
void PrintTo(const TStaleRow& Row, std::ostream* Os)
{
    *Os << Row.Name;
}

// Index of the cases that strike rowid 2; TStaleRow holds plain function pointers, so a named
// function or a capture-less lambda is needed.
int Two()
{
    return 2;
}

// Opens FormBuySell on the sale document stored under Index, with CustomerFixed and EditUnlocked
// both left false.
void EditSale(int Index)
{
    FormBuySell->Mode = QStringLiteral("修改");
    FormBuySell->Kind = QStringLiteral("销售开单");
    FormBuySell->BillIndex = Index;
    FormBuySell->CustomerFixed = false;
    FormBuySell->EditUnlocked = false;
}

// Stores a new sale through Button1; its receipt window is filled with 5 by the test's handler.
// The strike comes only afterwards, so it hits the document just stored, which the cases using
// this give as rowid 3.
void StoreForReceipt()
{
    FillSale();
    FormBuySell->Button1->Click();
    Strike();
}

// Strikes before the text changes, so the save is the first thing to meet the struck row.
void StoreContact()
{
    Strike();
    FormContact->Memo1->setPlainText(QStringLiteral("新内容"));
    FormContact->SpeedButton1->Click();
}

// MoneyIndex 2 matches the Index the receipt cases strike.
void EditPayment()
{
    FormGetPay->Mode = QStringLiteral("修改");
    FormGetPay->Kind = QStringLiteral("财务支出单");
    FormGetPay->MoneyIndex = 2;
}

// Kind chooses the customer table the window works on; the prospect case strikes CustomerHide, the
// others Customer.
void EditCustomer(const char* Kind)
{
    FormCustomer2->EditMode = 1;
    FormCustomer2->CustomerIndex = 2;
    FormCustomer2->CustomerKind = QString::fromUtf8(Kind);
}

// Read through functions because the forms are created in SetUp, after this static table is built;
// the globals are read at call time.
TForm* BuySellWindow() { return FormBuySell; }
TForm* GetPayWindow() { return FormGetPay; }
TForm* Customer2Window() { return FormCustomer2; }

// Each row runs twice, once per TStaleCause.
const TStaleRow StaleRows[] = {
    {"EditedDocument", "Bill", Two, BuySellWindow, [] { EditSale(2); },
     [] {
         FormBuySell->SpeedButton4->Click();
         // Struck after SpeedButton4 and before the change and OK, so the save meets the struck
         // row.
         Strike();
         FormBuySell->Edit2->setText(QStringLiteral("95"));
         FormBuySell->BitBtn1->Click();
     },
     TStrikeAt::InWindow, "找不到要修改的记录", StaleText},
    // OK refused, then the window left: its Cancel removes nothing either.
    {"DocumentStoredForItsReceipt", "Bill", [] { return 3; }, BuySellWindow, [] { PrepareNewSale(); },
     [] {
         StoreForReceipt();
         FormBuySell->BitBtn1->Click();
     },
     TStrikeAt::InWindow, "该记录已被其他用户修改或删除，请重新启动软件/该记录已被其他用户修改或删除，请重新启动软件",
     "该记录已被其他用户修改或删除，请重新启动软件/该记录已被其他用户修改或删除，请重新启动软件/单据仍然保存着，没有取消"},
    // A Cancel that finds another row under its index keeps the window open
    // once, the user going through it again.
    {"CancelledDocumentStoredForItsReceipt", "Bill", [] { return 3; }, BuySellWindow, [] { PrepareNewSale(); },
     [] {
         StoreForReceipt();
         FormBuySell->BitBtn2->Click();
     },
     TStrikeAt::InWindow, StaleText, "该记录已被其他用户修改或删除，请重新启动软件/单据仍然保存着，没有取消"},
    {"ReceiptForTheDocument", "Bill", Two, BuySellWindow, [] { EditSale(2); },
     [] {
         // Button1 opens the receipt window; the handler strikes inside it, since this case is
         // InReceipt.
         FormBuySell->SpeedButton4->Click();
         FormBuySell->Button1->Click();
     },
     TStrikeAt::InReceipt, StaleText, StaleText},
    {"EditedReceipt", "MoneyTable", Two, GetPayWindow, EditPayment,
     [] {
         // The money row goes before the amount is changed and OK is pressed.
         Strike();
         FormGetPay->Edit2->SetText(QStringLiteral("25"));
         FormGetPay->BitBtn1->Click();
     },
     TStrikeAt::InWindow, "找不到要修改的记录", StaleText},
    {"DeletedDocument", "Bill", Two, BuySellWindow, [] { EditSale(2); },
     [] {
         // BitBtn3 deletes; the row is struck when the confirmation question comes up, not before.
         FormBuySell->SpeedButton4->Click();
         FormBuySell->BitBtn3->Click();
     },
     TStrikeAt::AtQuestion, "找不到要删除的记录", StaleText},
    {"DeletedMoneyRowOfTheDocument", "MoneyTable", [] { return 3; }, BuySellWindow, [] { EditSale(2); },
     [] {
         // Index 3 is the MoneyTable row struck, not the Bill row the window holds.
         FormBuySell->SpeedButton4->Click();
         FormBuySell->Button3->Click();
     },
     TStrikeAt::AtQuestion, "找不到要删除的记录", StaleText},
    {"DeletedReceipt", "MoneyTable", Two, GetPayWindow, EditPayment, [] { FormGetPay->BitBtn3->Click(); },
     TStrikeAt::AtQuestion, "找不到要删除的记录", StaleText},
    {"EditedCustomer", "Customer", Two, Customer2Window, [] { EditCustomer("正式客户"); },
     [] {
         Strike();
         FormCustomer2->CustomerPhone->setText(QStringLiteral("123"));
         FormCustomer2->BitBtn1->Click();
     },
     TStrikeAt::InWindow, "找不到要修改的客户", StaleText},
    {"DeletedCustomer", "Customer", Two, Customer2Window, [] { EditCustomer("正式客户"); },
     [] { FormCustomer2->BitBtn3->Click(); }, TStrikeAt::AtQuestion, "找不到要删除的记录", StaleText},
    {"PromotedProspect", "CustomerHide", Two, Customer2Window, [] { EditCustomer("潜在客户"); },
     [] { FormCustomer2->BitBtn4->Click(); }, TStrikeAt::AtQuestion, "找不到要修改的客户", StaleText},
    {"DeletedProspectFromTheList", "CustomerHide", Two, [] { return static_cast<TForm*>(FormCustomerHide); }, [] {},
     [] { FormCustomerHide->ActionDelete->trigger(); }, TStrikeAt::AtQuestion, "找不到要删除的记录", StaleText},
    {"EditedContact", "Contact", Two, [] { return static_cast<TForm*>(FormContact); },
     [] {
         FormContact->ContactMode = QStringLiteral("修改");
         FormContact->ContactIndex = 2;
     },
     StoreContact,
     TStrikeAt::InWindow, "找不到要修改的记录", StaleText},
    // The contact knows its customer by index only.
    {"NewContactOfTheCustomer", "Customer", Two, [] { return static_cast<TForm*>(FormContact); },
     [] {
         // ContactUser 2 is the Customer row struck; with no Replaced message the Replaced run is
         // skipped.
         FormContact->ContactMode = QStringLiteral("新增");
         FormContact->ContactUser = 2;
     },
     StoreContact,
     TStrikeAt::InWindow, "该客户已被其他用户修改或删除，请重新启动软件", nullptr},
    // The account is known by its index with the name on its card.
    {"DeletedAccount", "Account", Two, [] { return static_cast<TForm*>(FormAccount); },
     [] {
         FormAccount->AccountIndex = 2;
         FormAccount->AccountText = QStringLiteral("现金");
     },
     [] { FormAccount->ActionDelete->trigger(); },
     TStrikeAt::AtQuestion, "找不到要删除的记录", "找不到要删除的记录"},
    {"SavedSalesman", "Power", [] { return 1; }, [] { return static_cast<TForm*>(FormUser); }, [] {},
     [] {
         // Selects Power row 1 before the strike, so the window holds its index when it saves.
         FormUser->ADOQuery1->Locate(QStringLiteral("PowerIndex"), Variant(1));
         Strike();
         FormUser->Edit1->setText(QStringLiteral("张三丰"));
         FormUser->Button1->Click();
     },
     TStrikeAt::InWindow, "业务员名字已改变，是否把旧业务员数据移交给新业务员管理？/该记录已被其他用户修改或删除，请重新启动软件",
     "业务员名字已改变，是否把旧业务员数据移交给新业务员管理？/该记录已被其他用户修改或删除，请重新启动软件"},
    // The table's row ids are used again: the one read before the question may be another value by then.
    {"DeletedParameter", "Parameter",
     [] {
         // Queried on each call instead of a fixed number, because the row's rowid is not known
         // ahead.
         TADOQuery Q;
         Q.SetConnection(ShareDataModule->ADOConnection1);
         Q.SQL()->Add(QStringLiteral("Select rowid From Parameter Where ParameterValue = '商品销售'"));
         Q.Open();
         return Q.Fields(0)->AsInteger();
     },
     [] { return static_cast<TForm*>(nullptr); },
     [] {
         // Fills ListBox1 so DeleteParameter has a selected row to act on.
         FormMain->LoadParameterList1();
         FormMain->ListBox1->setCurrentRow(0);
     },
     [] { FormMain->DeleteParameter(1); }, TStrikeAt::AtQuestion, "该记录已不存在", "该记录已不存在"},
};

// The business tables as text, to tell whether anything was written.
const char* const DumpedTables[] = {"Power", "Customer", "CustomerHide", "Bill", "MoneyTable", "Account",
                                    "Contact", "Parameter", "Setting"};

// Each test gets the program's forms and the seeded rows from SetUp; TearDown resets the globals
// it shares with the tables above.
class StaleRow : public TProgramFixture, public ::testing::WithParamInterface<std::tuple<TStaleRow, TStaleCause>>
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, ahead of the forms and inserts that follow.
        TProgramFixture::SetUp();
        Application()->CreateForm(FormBuySell);
        Application()->CreateForm(FormGetPay);
        Application()->CreateForm(FormCustomer2);
        Application()->CreateForm(FormCustomerHide);
        Application()->CreateForm(FormContact);
        Application()->CreateForm(FormAccount);
        Application()->CreateForm(FormAccount2);
        Application()->CreateForm(FormUser);
        Application()->CreateForm(FormUser2);
        StoreSaleBooks();
        // The prospect cases need a CustomerHide row, EditedContact a Contact row of customer 2,
        // and the receipt cases a MoneyTable row tied to bill 2.
        Exec(QStringLiteral("Insert Into CustomerHide (CustomerName) Values ('丙')"));
        Exec(QStringLiteral("Insert Into Contact (ContactUser, ContactHead, ContactContent) Values (2, '旧', '旧')"));
        Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneyUser, MoneyReason, MoneyIn, MoneySum, "
                            "MoneyType, MoneyToken, MoneySerial) Values (2, 2, '甲', '商品销售', 30, 30, '货款', '现金', "
                            "'SK0500')"));
    }

    void TearDown() override
    {
        // Strike captures the test's locals by reference; clearing it means no later call can
        // reach a finished test's stack.
        Strike = nullptr;
        // Nulled so no later test reaches this test's forms through the globals.
        FormBuySell = nullptr;
        FormGetPay = nullptr;
        FormCustomer2 = nullptr;
        FormCustomerHide = nullptr;
        FormContact = nullptr;
        FormAccount = nullptr;
        FormAccount2 = nullptr;
        FormUser = nullptr;
        FormUser2 = nullptr;
        TProgramFixture::TearDown();
    }

    // Each row becomes "Table|cell|cell…" in rowid order, so any insert, delete or changed cell
    // shows up as a difference in the text. Setting is included so a moved number counter also
    // counts as a write.
    QString Dump()
    {
        QStringList Rows;
        for (const char* Table : DumpedTables) {
            TADOQuery Q;
            Q.SetConnection(ShareDataModule->ADOConnection1);
            Q.SQL()->Add(QStringLiteral("Select * From %1 Order By rowid").arg(QString::fromLatin1(Table)));
            Q.Open();
            for (Q.First(); !Q.Eof(); Q.Next()) {
                QStringList Cells{QString::fromLatin1(Table)};
                for (int I = 0; I < Q.FieldCount(); ++I)
                    Cells << Q.Fields(I)->AsString();
                Rows << Cells.join(u'|');
            }
        }
        return Rows.join(u'\n');
    }
};

TEST_P(StaleRow, WritesNothingAndSaysWhy)
{
    const auto& [R, Cause] = GetParam();
    // A null expectation skips the run, as for NewContactOfTheCustomer when Replaced.
    const char* Expected = Cause == TStaleCause::Removed ? R.Removed : R.Replaced;
    if (!Expected)
        GTEST_SKIP() << "the window knows the row by its index only";
    const QString Table = QString::fromUtf8(R.Table);
    QString Before;
    bool Struck = false;
    // Runs at most once: the AtQuestion path checks Struck first. For Table Bill and Index 2 it
    // runs "Delete From Bill Where rowid = 2", then, when Replaced, "Insert Into Bill (rowid)
    // Values (2)", leaving a bare row under the same index. Before and the message list start from
    // that moment.
    Strike = [&] {
        const int Index = R.Index();
        Exec(QStringLiteral("Delete From %1 Where rowid = %2").arg(Table).arg(Index));
        if (Cause == TStaleCause::Replaced)
            Exec(QStringLiteral("Insert Into %1 (rowid) Values (%2)").arg(Table).arg(Index));
        Before = Dump();
        TModalSeam::ClearMessages();
        Struck = true;
    };
    R.Prepare();
    TModalHandlers Handlers(
        [&](TForm* Form) -> TModalResult {
            if (Form == FormAsk) {
                FormAsk->BitBtn1->Click();
            } else if (Form == R.Window()) {
                R.Act();
            } else if (Form == FormGetPay) {
                // A receipt for the document the window holds.
                if (R.At == TStrikeAt::InReceipt)
                    Strike();
                FormGetPay->Edit2->SetText(QStringLiteral("5"));
                FormGetPay->BitBtn1->Click();
            } else {
                return mrCancel;
            }
            return mrNone;
        },
        [&](const TMessageRequest& M) {
            // One-button messages are only acknowledged; every question is answered Yes, and the
            // first one strikes when the case is AtQuestion.
            if (M.Buttons.size() < 2)
                return mrOk;
            if (R.At == TStrikeAt::AtQuestion && !Struck)
                Strike();
            return mrYes;
        });
    // A null window means the case's action is the main window's handler, called directly.
    if (TForm* Window = R.Window())
        Window->ShowModal();
    else
        R.Act();
    // Without the strike Before stays empty and the comparisons would prove nothing.
    ASSERT_TRUE(Struck);
    EXPECT_EQ(TModalSeam::MessageTexts().join(u'/'), QString::fromUtf8(Expected));
    // The window must leave every table as the other copy left it.
    EXPECT_EQ(Dump(), Before);
}

INSTANTIATE_TEST_SUITE_P(Windows, StaleRow,
                         ::testing::Combine(::testing::ValuesIn(StaleRows),
                                            ::testing::Values(TStaleCause::Removed, TStaleCause::Replaced)),
                         [](const auto& Info) {
                             // Names the run after the case and the cause, as in
                             // EditedDocumentRemoved.
                             return std::string(std::get<0>(Info.param).Name)
                                    + (std::get<1>(Info.param) == TStaleCause::Removed ? "Removed" : "Replaced");
                         });

// Another save stored the number a new document proposed: it is stored under
// the next one, and the user is told which.
TEST_F(StaleRow, TakenNumberIsNamed)
{
    const struct
    {
        const char* Name;
        TForm* Window;
        // SettingIndex of the counter row that holds the last number of this kind.
        int Setting;
        std::function<void()> Prepare, Press;
        const char* Messages;
        const char* Stored; // the last document's number afterwards
    } Rows[] = {
        {"new document", FormBuySell, 1, [] { PrepareNewSale(); },
         [] {
             FillSale();
             FormBuySell->BitBtn1->Click();
         },
         "单据新增成功/单据编号已被其他单据使用，本单据编号改为：XS1002", "XS1002"},
        {"document stored for its receipt", FormBuySell, 1, [] { PrepareNewSale(); },
         [] {
             FillSale();
             FormBuySell->Button1->Click();
             FormBuySell->BitBtn1->Click();
         },
         "单据编号已被其他单据使用，本单据编号改为：XS1004/单据新增成功", "XS1004"},
        {"receipt", FormGetPay, 3,
         [] {
             FormGetPay->Mode = QStringLiteral("新增");
             FormGetPay->Kind = QStringLiteral("财务收入单");
             FormGetPay->BillIndex = 0;
             FormGetPay->CustomerName = QStringLiteral("甲");
         },
         [] {
             FormGetPay->Edit2->SetText(QStringLiteral("30"));
             FormGetPay->BitBtn1->Click();
         },
         "记录新增成功/单据编号已被其他单据使用，本单据编号改为：SK1002", "SK1002"},
    };
    // All rows share one database, so numbers go on from the earlier rows: the first sale ends at
    // XS1002 and the second at XS1004.
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        R.Prepare();
        TModalHandlers Handlers(
            [&](TForm* Form) -> TModalResult {
                if (Form != R.Window)
                    return mrCancel; // the receipt of a stored document: left without a row
                // The number the window proposes, read as it is shown.
                QLineEdit* Number = Form == FormBuySell ? FormBuySell->Edit1 : FormGetPay->Edit4;
                // The other copy stores a document under the number shown.
                Exec(QStringLiteral("Update Setting Set SettingValue = %1 Where SettingIndex = %2")
                         .arg(SqlQuoted(Number->text()))
                         .arg(R.Setting));
                // Inserting a row with that serial takes the number before the user presses
                // anything.
                Exec(QStringLiteral("Insert Into %1 Values (%2)")
                         .arg(Form == FormBuySell ? QStringLiteral("Bill (BillSerial)") : QStringLiteral("MoneyTable (MoneySerial)"),
                              SqlQuoted(Number->text())));
                // Pressed only after the number is taken, so the save finds it in use.
                R.Press();
                return mrNone;
            },
            [](const TMessageRequest&) { return mrOk; });
        R.Window->ShowModal();
        EXPECT_EQ(TModalSeam::MessageTexts().join(u'/'), QString::fromUtf8(R.Messages));
        // The counter row must now hold the number the document was stored under.
        EXPECT_EQ(Scalar(QStringLiteral("Select SettingValue From Setting Where SettingIndex = %1").arg(R.Setting)),
                  QString::fromUtf8(R.Stored));
    }
}

} // namespace
