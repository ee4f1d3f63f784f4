// Numbers of documents, receipts and payments while another copy of the
// program stores numbers of the same kind under an open window: a document
// stored for its first receipt and then kept with OK, and the next new one.
#include "DocumentFixture.h"

#include "grid/DBCtrlsEh.h"
#include "platform/gui/Buttons.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using DocumentNumbers = TDocumentFixture;

// One case: the window kind, what the other copy stores, and the messages and numbers expected
// once both windows are done.
struct TNumberRow
{
    // Passed to SCOPED_TRACE so that a failing row is named in the test output.
    const char* Name;
    // Kinds ending in 开单 open the document window; the other kinds open the receipt window.
    const char* Kind;
    // What the other copy stores while the first window is open, each number
    // counted as its save counts it: "," between.
    const char* Other;
    // Every message text shown during the row, in order, joined with "/".
    const char* Messages;
    // The numbers of that kind stored, by index; the counter after each of
    // this copy's saves.
    const char* Numbers;
};

// Example SaleTypedBehind: the counter restarts at XS1003. The other copy stores XS1005 then
// XS1002 and leaves the counter at XS1002. This copy's first window takes XS1004. The second
// window finds its XS1005 taken and moves to XS1006.
const TNumberRow NumberRows[] = {
    {"SaleShownNumberTaken", "销售开单", "XS1004",
     "单据编号已被其他单据使用，本单据编号改为：XS1005/记录新增成功/单据新增成功/单据新增成功",
     "XS1004,XS1005,XS1006|XS1005,XS1005,XS1006"},
    // The number shown stays free, as after the other stored and cancelled it.
    {"SaleLaterNumber", "销售开单", "XS1005", "记录新增成功/单据新增成功/单据新增成功",
     "XS1005,XS1004,XS1006|XS1005,XS1005,XS1006"},
    {"SaleTypedFar", "销售开单", "XS2000", "记录新增成功/单据新增成功/单据新增成功",
     "XS2000,XS1004,XS2001|XS2000,XS2000,XS2001"},
    // A number typed behind a stored one leaves the counter before it.
    {"SaleTypedBehind", "销售开单", "XS1005,XS1002",
     "记录新增成功/单据新增成功/单据新增成功/单据编号已被其他单据使用，本单据编号改为：XS1006",
     "XS1005,XS1002,XS1004,XS1006|XS1004,XS1004,XS1006"},
    {"SaleAlone", "销售开单", "", "记录新增成功/单据新增成功/单据新增成功", "XS1004,XS1005|XS1004,XS1004,XS1005"},
    {"PurchaseLaterNumber", "采购开单", "CG1005", "记录新增成功/单据新增成功/单据新增成功",
     "CG1005,CG1004,CG1006|CG1005,CG1005,CG1006"},
    {"ReceiptShownNumberTaken", "财务收入单", "SK1004",
     "记录新增成功/单据编号已被其他单据使用，本单据编号改为：SK1005/记录新增成功", "SK1004,SK1005,SK1006|SK1005,SK1006"},
    {"ReceiptTypedBehind", "财务收入单", "SK1005,SK1002",
     "记录新增成功/记录新增成功/单据编号已被其他单据使用，本单据编号改为：SK1006",
     "SK1005,SK1002,SK1004,SK1006|SK1004,SK1006"},
    {"PaymentTypedBehind", "财务支出单", "FK1005,FK1002",
     "记录新增成功/记录新增成功/单据编号已被其他单据使用，本单据编号改为：FK1006",
     "FK1005,FK1002,FK1004,FK1006|FK1004,FK1006"},
};

TEST_F(DocumentNumbers, NoNumberTwiceAndTheCounterNeverBack)
{
    for (const TNumberRow& R : NumberRows) {
        SCOPED_TRACE(R.Name);
        const QString Kind = QString::fromUtf8(R.Kind);
        const bool Document = Kind.endsWith(QStringLiteral("开单"));
        // The counter's SettingIndex, 1 to 4 in the order of AllLetters, so Setting - 1 picks this
        // kind's letters.
        const int Setting = Kind == u"销售开单" ? 1 : Kind == u"采购开单" ? 2 : Kind == u"财务收入单" ? 3 : 4;
        const QStringList AllLetters{"XS", "CG", "SK", "FK"};
        const QString Letters = AllLetters.at(Setting - 1);
        const QString Table = Document ? QStringLiteral("Bill") : QStringLiteral("MoneyTable");
        const QString Column = Document ? QStringLiteral("BillSerial") : QStringLiteral("MoneySerial");
        // Rows with index 1 stay, and everything earlier rows added is removed, so each row starts
        // from the same tables.
        Exec(QStringLiteral("Delete From Bill Where BillIndex > 1"));
        Exec(QStringLiteral("Delete From MoneyTable Where MoneyIndex > 1"));
        // All four counters restart at their letters plus 1003, so with nothing else stored the
        // first number is 1004, as SaleAlone expects.
        for (int I = 1; I <= 4; ++I)
            Exec(QStringLiteral("Update Setting Set SettingValue = '%1' Where SettingIndex = %2")
                     .arg(AllLetters.at(I - 1) + QStringLiteral("1003"))
                     .arg(I));
        // Reads this kind's counter at the moment of the call, so each entry in Counters is a
        // snapshot taken right after a save.
        const auto Counter = [&] {
            return Scalar(QStringLiteral("Select SettingValue From Setting Where SettingIndex = %1").arg(Setting));
        };
        QStringList Counters;
        // The other copy's numbers are stored only at the first window shown, so they fall between
        // that window opening and its first save.
        bool OtherDone = false;
        TModalHandlers Handlers(
            [&](TForm* Form) -> TModalResult {
                if (!OtherDone) {
                    OtherDone = true;
                    // SkipEmptyParts makes an empty Other, as in SaleAlone, store nothing.
                    for (const QString& Number : QString::fromUtf8(R.Other).split(u',', Qt::SkipEmptyParts)) {
                        Exec(Document ? QStringLiteral("Insert Into Bill (BillKind, BillSerial) Values ('%1', '%2')")
                                            .arg(Kind, Number)
                                      : QStringLiteral("Insert Into MoneyTable (MoneySerial) Values ('%1')").arg(Number));
                        // Each stored number also becomes the counter, so with two numbers the
                        // last one wins even when it is the lower one.
                        Exec(QStringLiteral("Update Setting Set SettingValue = '%1' Where SettingIndex = %2")
                                 .arg(Number)
                                 .arg(Setting));
                    }
                }
                if (Form == FormBuySell) {
                    FormBuySell->ComboBox5->setEditText(QStringLiteral("甲"));
                    FormBuySell->Edit2->setText(QStringLiteral("10"));
                    // Only the first document window clicks Button1 before OK and takes the extra
                    // reading. Document rows therefore record three counters and receipt rows two.
                    if (Counters.isEmpty()) {
                        FormBuySell->Button1->Click();
                        Counters << Counter();
                    }
                    FormBuySell->BitBtn1->Click();
                    Counters << Counter();
                } else {
                    FormGetPay->Edit2->SetText(QStringLiteral("5"));
                    FormGetPay->BitBtn1->Click();
                    // In a document row the loop never opens the receipt window itself, so a
                    // receipt save there takes no reading of its own.
                    if (!Document)
                        Counters << Counter();
                }
                return mrNone;
            },
            nullptr);
        // Two windows in a row: the second shows whether the counter left by the first save still
        // gives a free number.
        for (int Window = 0; Window < 2; ++Window) {
            if (Document) {
                FormBuySell->Mode = QStringLiteral("新增");
                FormBuySell->Kind = Kind;
                FormBuySell->BillIndex = 1;
                FormBuySell->CustomerIndex = 0;
                FormBuySell->CustomerFixed = false;
                FormBuySell->ShowModal();
            } else {
                FormGetPay->Mode = QStringLiteral("新增");
                FormGetPay->Kind = Kind;
                FormGetPay->BillIndex = 0;
                FormGetPay->CustomerIndex = 0;
                FormGetPay->CustomerFixed = false;
                FormGetPay->CustomerName = QStringLiteral("甲");
                FormGetPay->ShowModal();
            }
        }
        EXPECT_EQ(TModalSeam::MessageTexts().join(u'/'), QString::fromUtf8(R.Messages));
        // Ordering by RowId lists this kind's stored numbers in insertion order, so the other
        // copy's numbers come first. The counter readings follow after "|".
        EXPECT_EQ(Scalar(QStringLiteral("Select Group_Concat(%1) From (Select %1 From %2 Where %1 Like '%3%' "
                                        "Order By RowId)")
                             .arg(Column, Table, Letters))
                      + u'|' + Counters.join(u','),
                  QString::fromUtf8(R.Numbers));
        // Clears the recorded messages so the next row compares only its own.
        TModalSeam::ClearMessages();
    }
}

} // namespace
