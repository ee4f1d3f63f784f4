// Sales and purchase documents: signs, the checks of OK with their messages
// and focus, serial numbers, edit and delete behind the data-edit password,
// settlement through linked money rows, the cleanup of an abandoned new
// document and what a print prepares.
#include "DocumentFixture.h"
#include "PrintTestUtil.h"

#include "app/BillForm.h"
#include "grid/DBGridEh.h"
#include "platform/db/JetSql.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/TestRender.h"
#include "platform/rtl/SysUtils.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_DBSet.h"
#include "TestText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <utility>

// Each test adds customer 乙 next to the fixture's data and gives the power row 修改 the password
// "pw", which is also the default answer that Run types into FormAsk.
class BuySell : public TDocumentFixture
{
protected:
    void SetUp() override
    {
        TDocumentFixture::SetUp();
        Exec(QStringLiteral("Insert Into Customer (CustomerName) Values ('乙')"));
        Exec(QStringLiteral("Update Power Set PowerKey = 'pw' Where PowerName = '修改'"));
    }

    // Opens the window on a new document in mode 新增 with BillIndex 1; Customer 0 is the default,
    // and Fixed locks the customer choice.
    void PrepareNew(const QString& Kind, int Customer = 0, bool Fixed = false)
    {
        FormBuySell->Mode = QStringLiteral("新增");
        FormBuySell->Kind = Kind;
        FormBuySell->BillIndex = 1;
        FormBuySell->CustomerIndex = Customer;
        FormBuySell->CustomerFixed = Fixed;
    }

    // Opens stored document Index in mode 修改; EditUnlocked false means the data-edit password must
    // be given before OK and delete show.
    void PrepareEdit(int Index, const QString& Kind)
    {
        FormBuySell->Mode = QStringLiteral("修改");
        FormBuySell->Kind = Kind;
        FormBuySell->BillIndex = Index;
        FormBuySell->CustomerFixed = false;
        FormBuySell->EditUnlocked = false;
    }

    // Shows the document window; Script acts as the user. A stand-in receipt
    // window stores one money row of MoneyAmount for the document it was
    // given and hands the row back as the window does.
    TModalResult Run(const std::function<void()>& Script)
    {
        // Any window that the handler does not name is cancelled; a progress window is run through
        // and left open.
        TModalHandlers Handlers(
            [this, Script](TForm* Form) -> TModalResult {
                if (Form == FormBuySell) {
                    Script();
                    return mrNone;
                }
                if (RunProgress(Form))
                    return mrNone;
                if (Form == FormAsk) {
                    FormAsk->Edit1->setText(Password);
                    FormAsk->BitBtn1->Click();
                    return mrNone;
                }
                if (Form == FormGetPay) {
                    // Each receipt call is logged as Mode|Kind|BillIndex|RemarkText, the form the
                    // tests compare against.
                    GetPayCalls << FormGetPay->Mode + u'|' + FormGetPay->Kind + u'|'
                                       + QString::number(FormGetPay->BillIndex) + u'|' + FormGetPay->RemarkText;
                    // Only a new receipt writes a row; any other mode returns OK and writes
                    // nothing.
                    if (FormGetPay->Mode != QStringLiteral("新增"))
                        return mrOk;
                    // MoneyAmount is split by sign. For example, 30 gives MoneyIn 30, MoneyOut 0
                    // and MoneySum 30, while -30 gives MoneyIn 0, MoneyOut 30 and MoneySum -30.
                    Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneyIn, MoneyOut, MoneySum) "
                                        "Values (2, %1, %2, %3, %4)")
                             .arg(FormGetPay->BillIndex)
                             .arg(std::max(MoneyAmount, 0.0))
                             .arg(std::max(-MoneyAmount, 0.0))
                             .arg(MoneyAmount));
                    // The row with the highest MoneyIndex is the one just inserted; its index and
                    // stored values are handed back through WrittenIndex and WrittenRow.
                    TADOQuery Q;
                    Q.SetConnection(ShareDataModule->ADOConnection1);
                    Q.SQL()->Add(QStringLiteral("Select * From MoneyTable Where MoneyIndex = (Select Max(MoneyIndex) From MoneyTable)"));
                    Q.Open();
                    FormGetPay->WrittenIndex = Q.FieldByName(QStringLiteral("MoneyIndex"))->AsInteger();
                    FormGetPay->WrittenRow = TStoredRow::Of(&Q, QStringLiteral("Money"));
                    return mrOk;
                }
                return mrCancel;
            },
            [this](const TMessageRequest& M) -> TModalResult {
                // Any question with more than one button gets DeleteAnswer; a plain message is
                // acknowledged with OK.
                return M.Buttons.size() > 1 ? DeleteAnswer : mrOk;
            });
        const TModalResult Result = FormBuySell->ShowModal();
        // The message texts are read once the window has closed, so Messages covers everything
        // shown during this Run.
        Messages = TModalSeam::MessageTexts();
        return Result;
    }

    // Joins seven columns of the document with '|'. A document that no longer exists yields an
    // empty string, which the delete test relies on.
    QString Row(int Index)
    {
        return Scalar(QStringLiteral("Select BillKind || '|' || BillSum || '|' || BillSerial || '|' || BillUser || '|' "
                                     "|| BillReason || '|' || BillState || '|' || BillMan From Bill Where BillIndex = %1")
                          .arg(Index));
    }

    // Documents are added with growing indexes, so the highest index is the most recently stored
    // one.
    int LastBill() { return Scalar(QStringLiteral("Select Max(BillIndex) From Bill")).toInt(); }

    // Stores a finished document with serial XS0500, state 已签约 and a fixed creation date; Sum is
    // written with four decimals, and the new index is returned.
    int StoreDocument(const QString& Kind, double Sum, const QString& Man)
    {
        Exec(QStringLiteral("Insert Into Bill (BillKind, BillSum, BillSerial, BillUser, BillReason, BillState, BillMan, "
                            "BillCreateTime) Values (%1, %2, 'XS0500', '甲', '商品销售', '已签约', %3, '2024-03-15 00:00:00')")
                 .arg(SqlQuoted(Kind))
                 .arg(Sum, 0, 'f', 4)
                 .arg(SqlQuoted(Man)));
        return LastBill();
    }

    // The password typed into FormAsk; a test changes it to try a wrong one.
    QString Password = QStringLiteral("pw");
    // The answer given to a question with several buttons, such as the delete confirmation.
    TModalResult DeleteAnswer = mrYes;
    // The sum of each receipt row written during Run; its sign chooses between MoneyIn and
    // MoneyOut.
    double MoneyAmount = 30;
    // The texts of the messages shown during the last Run only.
    QStringList Messages;
    // Grows across every Run of a test, which lets a test count or compare all receipt calls.
    QStringList GetPayCalls;
};

// A purchase amount is stored negated, as 1234.5 becomes -1234.5. Sales and purchases number
// separately from setting 1 (XS) and setting 2 (CG), so the second sale takes XS1002. The smallest
// amount with four decimals, 0.0001, is accepted.
TEST_F(BuySell, NewDocumentsAreStoredWithTheirKindsSignAndNextSerial)
{
    struct TCase { const char* Kind; const char* Amount; const char* Stored; const char* Setting; };
    const TCase Cases[] = {
        {"销售开单", "1234.5", "销售开单|1234.5|XS1001|甲|商品销售|洽谈中|张三", "XS1001"},
        {"采购开单", "1234.5", "采购开单|-1234.5|CG1001|甲|商品销售|洽谈中|张三", "CG1001"},
        {"销售开单", "0.0001", "销售开单|0.0001|XS1002|甲|商品销售|洽谈中|张三", "XS1002"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Stored);
        PrepareNew(QString::fromUtf8(C.Kind));
        const TModalResult Result = Run([&] {
            // A new document starts with the focus on the amount, has no delete button, and shows
            // the salesman 张三.
            EXPECT_EQ(FormBuySell->ActiveControl(), FormBuySell->Edit2);
            EXPECT_FALSE(FormBuySell->BitBtn3->isVisibleTo(FormBuySell));
            EXPECT_EQ(FormBuySell->Edit4->text(), QStringLiteral("张三"));
            FormBuySell->ComboBox5->setEditText(QStringLiteral("甲"));
            FormBuySell->Edit2->setText(QString::fromUtf8(C.Amount));
            FormBuySell->BitBtn1->Click();
        });
        EXPECT_EQ(Result, mrOk);
        EXPECT_EQ(Messages, QStringList{QStringLiteral("单据新增成功")});
        EXPECT_EQ(Row(LastBill()), QString::fromUtf8(C.Stored));
        // The record time is today's date, whatever the creation time is.
        EXPECT_EQ(Scalar(QStringLiteral("Select BillRecordTime From Bill Where BillIndex = %1").arg(LastBill())),
                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(Scalar(QStringLiteral("Select SettingValue From Setting Where SettingIndex = %1")
                             .arg(QString::fromUtf8(C.Kind) == QStringLiteral("销售开单") ? 1 : 2)),
                  QString::fromUtf8(C.Setting));
    }
}

// Each case starts from a valid document and spoils one field. OK must refuse with that field's
// message, move the focus there from Edit3, return cancel and store nothing, so the highest index
// stays 1.
TEST_F(BuySell, EachCheckOfOkRefusesWithItsMessageAndFocus)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TFormBuySell*)> Spoil;
        const char* Message;
        std::function<QWidget*(TFormBuySell*)> Focus;
    };
    const TCase Cases[] = {
        {"serial", [](TFormBuySell* F) { F->Edit1->setText(QStringLiteral("XS10A")); },
         "单据编号格式有误，字母不能在数字后面", [](TFormBuySell* F) { return F->Edit1; }},
        {"customer", [](TFormBuySell* F) { F->ComboBox5->setEditText(QString()); }, "请选择客户名称",
         [](TFormBuySell* F) { return F->ComboBox5; }},
        {"kind", [](TFormBuySell* F) { F->ComboBox2->setCurrentIndex(-1); }, "请选择收支种类",
         [](TFormBuySell* F) { return F->ComboBox2; }},
        {"progress", [](TFormBuySell* F) { F->ComboBox3->setCurrentIndex(-1); }, "请选择业务进度",
         [](TFormBuySell* F) { return F->ComboBox3; }},
        {"letters", [](TFormBuySell* F) { F->Edit2->setText(QStringLiteral("12a")); }, "金额格式有误，请重新输入",
         [](TFormBuySell* F) { return F->Edit2; }},
        {"empty", [](TFormBuySell* F) { F->Edit2->clear(); }, "金额格式有误，请重新输入",
         [](TFormBuySell* F) { return F->Edit2; }},
        {"two points", [](TFormBuySell* F) { F->Edit2->setText(QStringLiteral("1.2.3")); }, "金额格式有误，请重新输入",
         [](TFormBuySell* F) { return F->Edit2; }},
        {"five decimals", [](TFormBuySell* F) { F->Edit2->setText(QStringLiteral("12.12345")); },
         "金额内容可能有误，请重新输入", [](TFormBuySell* F) { return F->Edit2; }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        PrepareNew(QStringLiteral("销售开单"));
        QWidget* Focus = nullptr;
        const TModalResult Result = Run([&] {
            FormBuySell->ComboBox5->setEditText(QStringLiteral("甲"));
            FormBuySell->Edit2->setText(QStringLiteral("100"));
            // The focus is parked on Edit3 first, so a later move to the spoiled field can be
            // seen.
            FormBuySell->SetActiveControl(FormBuySell->Edit3);
            C.Spoil(FormBuySell);
            FormBuySell->BitBtn1->Click();
            Focus = FormBuySell->ActiveControl();
        });
        EXPECT_EQ(Result, mrCancel);
        EXPECT_EQ(Messages, QStringList{QString::fromUtf8(C.Message)});
        EXPECT_EQ(Focus, C.Focus(FormBuySell));
        EXPECT_EQ(LastBill(), 1);
    }
}

// Customer index 3 shows 乙. Clearing its text still triggers the customer message, but the focus
// stays on Edit3 because the disabled box cannot take it.
TEST_F(BuySell, AFixedCustomerIsPreselectedAndCannotTakeTheFocus)
{
    PrepareNew(QStringLiteral("销售开单"), 3, true);
    QWidget* Focus = nullptr;
    Run([&] {
        EXPECT_EQ(FormBuySell->ComboBox5->currentText(), QStringLiteral("乙"));
        EXPECT_FALSE(FormBuySell->ComboBox5->isEnabled());
        FormBuySell->ComboBox5->setEditText(QString());
        FormBuySell->SetActiveControl(FormBuySell->Edit3);
        FormBuySell->BitBtn1->Click();
        Focus = FormBuySell->ActiveControl();
    });
    EXPECT_EQ(Messages, QStringList{QStringLiteral("请选择客户名称")});
    EXPECT_EQ(Focus, FormBuySell->Edit3);
}

// A stored -80 shows as 80. With the wrong password OK stays hidden, so the script stops and the
// window ends with cancel. With "pw" OK and delete appear, and 95.5 is stored as -95.5 while kind
// and salesman 李四 are kept.
TEST_F(BuySell, EditingNeedsThePasswordAndKeepsKindAndSalesman)
{
    const int Index = StoreDocument(QStringLiteral("采购开单"), -80, QStringLiteral("李四"));
    struct TCase { const char* Password; bool Unlocked; const char* Message; };
    const TCase Cases[] = {{"wrong", false, "密码错误，请重新操作"}, {"pw", true, "记录修改成功"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Password);
        Password = QString::fromUtf8(C.Password);
        PrepareEdit(Index, QStringLiteral("采购开单"));
        const TModalResult Result = Run([&] {
            EXPECT_EQ(FormBuySell->Edit2->text(), QStringLiteral("80"));
            EXPECT_EQ(FormBuySell->Edit4->text(), QStringLiteral("李四"));
            EXPECT_FALSE(FormBuySell->BitBtn1->isVisibleTo(FormBuySell));
            FormBuySell->SpeedButton4->Click();
            if (!FormBuySell->BitBtn1->isVisibleTo(FormBuySell))
                return;
            EXPECT_TRUE(FormBuySell->BitBtn3->isVisibleTo(FormBuySell));
            FormBuySell->Edit2->setText(QStringLiteral("95.5"));
            FormBuySell->BitBtn1->Click();
        });
        EXPECT_EQ(FormBuySell->EditUnlocked, C.Unlocked);
        EXPECT_EQ(Result, C.Unlocked ? mrOk : mrCancel);
        EXPECT_EQ(Messages, QStringList{QString::fromUtf8(C.Message)});
    }
    // After both runs only the unlocked edit has changed the row.
    EXPECT_EQ(Row(Index), QStringLiteral("采购开单|-95.5|XS0500|甲|商品销售|已签约|李四"));
}

// Index 99 matches no document, so the window reports it and closes with cancel without running
// the script.
TEST_F(BuySell, AMissingDocumentClosesTheWindow)
{
    PrepareEdit(99, QStringLiteral("销售开单"));
    EXPECT_EQ(Run([] {}), mrCancel);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("找不到要修改的记录")});
}

// The answer No keeps the document; Yes deletes it and returns OK. The money row tied to it still
// counts 1 afterwards.
TEST_F(BuySell, DeletingADocumentKeepsItsMoneyRows)
{
    const int Index = StoreDocument(QStringLiteral("销售开单"), 100, QStringLiteral("李四"));
    Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneySum) Values (2, %1, 40)").arg(Index));
    for (TModalResult Answer : {mrNo, mrYes}) {
        SCOPED_TRACE(Answer);
        DeleteAnswer = Answer;
        PrepareEdit(Index, QStringLiteral("销售开单"));
        const TModalResult Result = Run([&] {
            FormBuySell->SpeedButton4->Click();
            FormBuySell->BitBtn3->Click();
        });
        EXPECT_EQ(Result, Answer == mrYes ? mrOk : mrCancel);
        EXPECT_EQ(Messages, QStringList{QStringLiteral("确实要删除该记录吗？")});
    }
    EXPECT_EQ(Row(Index), QString());
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From MoneyTable Where MoneyBill = %1").arg(Index)),
              QStringLiteral("1"));
}

// Another copy of the program stores XS1001 to XS1005 while the window is open.
TEST_F(BuySell, ANumberAnotherSaveTookIsReplacedWhileATypedOneIsKept)
{
    // Meanwhile the counter is set to Counted and documents are stored under Held.
    struct TCase { const char* Name; const char* Typed; bool LinkFirst; const char* Counted; const char* Held;
                   // Stored holds the stored serial and the serial shown afterwards, separated by
                   // '|'; Counter is the final value of setting 1.
                   const char* Stored; const char* Counter; };
    // In the first case XS1001 is already held and the counter reads XS1005, so OK takes XS1006.
    // When XS1006 is held as well, OK takes XS1007. When XS1001 is free it is kept, and the
    // counter is raised to it only if it lags behind: XS0998 becomes XS1001, while XS1005 stays.
    const TCase Cases[] = {
        {"proposed", nullptr, false, "XS1005", "XS1001", "XS1006|XS1006", "XS1006"},
        {"proposed, the next one held too", nullptr, false, "XS1005", "XS1001,XS1006", "XS1007|XS1007", "XS1007"},
        // A restore set the counter back: the number shown is nobody's.
        {"proposed, counter set back", nullptr, false, "XS0998", "", "XS1001|XS1001", "XS1001"},
        {"proposed, counter moved on", nullptr, false, "XS1005", "", "XS1001|XS1001", "XS1005"},
        {"typed", "XS0001", false, "XS1005", "", "XS0001|XS0001", "XS0001"},
        // The document carries its number from its first receipt on; the counter stays.
        {"stored for a receipt first", nullptr, true, "XS1005", "", "XS1001|XS1001", "XS1005"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case starts from the fixture's single document and a sales counter of XS1000, so
        // the window proposes XS1001.
        Exec(QStringLiteral("Delete From Bill Where BillIndex > 1"));
        Exec(QStringLiteral("Update Setting Set SettingValue = 'XS1000' Where SettingIndex = 1"));
        PrepareNew(QStringLiteral("销售开单"), 2);
        QString Shown;
        Run([&] {
            FormBuySell->Edit2->setText(QStringLiteral("10"));
            if (C.Typed)
                FormBuySell->Edit1->setText(QString::fromUtf8(C.Typed));
            if (C.LinkFirst)
                FormBuySell->Button1->Click();
            // The other copy acts inside the script, after the window proposed its serial and
            // before OK.
            Exec(QStringLiteral("Update Setting Set SettingValue = '%1' Where SettingIndex = 1").arg(C.Counted));
            for (const QString& Held : QString::fromUtf8(C.Held).split(u',', Qt::SkipEmptyParts))
                Exec(QStringLiteral("Insert Into Bill (BillKind, BillSerial) Values ('销售开单', '%1')").arg(Held));
            FormBuySell->BitBtn1->Click();
            Shown = FormBuySell->Edit1->text();
        });
        EXPECT_EQ(Scalar(QStringLiteral("Select BillSerial From Bill Where BillIndex = %1").arg(LastBill())) + u'|' + Shown,
                  QString::fromUtf8(C.Stored));
        EXPECT_EQ(Scalar(QStringLiteral("Select SettingValue From Setting Where SettingIndex = 1")),
                  QString::fromUtf8(C.Counter));
    }
}

// Button1 stores the document as index 2 and opens a new income receipt whose remark names the
// document. The footer then counts 1 row, and OK later updates that same row to 120 rather than
// adding another.
TEST_F(BuySell, AFirstReceiptStoresTheDocumentAndOkUpdatesThatRow)
{
    PrepareNew(QStringLiteral("销售开单"), 2);
    QString Footer;
    const TModalResult Result = Run([&] {
        FormBuySell->Edit2->setText(QStringLiteral("100"));
        FormBuySell->Button1->Click();
        Footer = FormBuySell->DBGridEh1->Columns(0)->Footer()->Value();
        FormBuySell->Edit2->setText(QStringLiteral("120"));
        FormBuySell->BitBtn1->Click();
    });
    EXPECT_EQ(Result, mrOk);
    const int Index = LastBill();
    EXPECT_EQ(Index, 2);
    EXPECT_EQ(GetPayCalls, QStringList{QStringLiteral("新增|财务收入单|2|销售开单：XS1001")});
    EXPECT_EQ(Footer, QStringLiteral("1条"));
    EXPECT_EQ(Row(Index), QStringLiteral("销售开单|120.0|XS1001|甲|商品销售|洽谈中|张三"));
    EXPECT_EQ(Messages, QStringList{QStringLiteral("单据新增成功")});
}

TEST_F(BuySell, CancellingAnAbandonedDocumentRemovesItWithItsMoneyRows)
{
    // A money row that belongs to no document, used to show that Cancel removes only rows of the
    // abandoned document.
    Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneySum) Values (2, 0, 5)"));
    PrepareNew(QStringLiteral("采购开单"), 2);
    MoneyAmount = -30;
    // Two receipts of -30 are written for the purchase. Cancel deletes the document and both rows,
    // leaving no row with MoneyBill above 1 and a total of 2.
    EXPECT_EQ(Run([&] {
                  FormBuySell->Button1->Click();
                  FormBuySell->Button1->Click();
              }),
              mrCancel);
    EXPECT_EQ(GetPayCalls.size(), 2);
    EXPECT_EQ(LastBill(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From MoneyTable Where MoneyBill > 1")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From MoneyTable")), QStringLiteral("2"));
    // The serial it used stays used.
    EXPECT_EQ(Scalar(QStringLiteral("Select SettingValue From Setting Where SettingIndex = 2")), QStringLiteral("CG1001"));

    // A new document that was never stored leaves nothing behind on Cancel.
    PrepareNew(QStringLiteral("采购开单"));
    EXPECT_EQ(Run([] {}), mrCancel);
    EXPECT_EQ(LastBill(), 1);
}

// After unlocking, Button3 deletes the single money row, and the count footer goes from 1条 to 0条.
TEST_F(BuySell, DeletingTheLastMoneyRowResetsTheFooters)
{
    const int Index = StoreDocument(QStringLiteral("销售开单"), 100, QStringLiteral("李四"));
    Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneyIn, MoneySum) Values (2, %1, 40, 40)")
             .arg(Index));
    PrepareEdit(Index, QStringLiteral("销售开单"));
    QStringList Footers;
    Run([&] {
        Footers << FormBuySell->DBGridEh1->Columns(0)->Footer()->Value();
        FormBuySell->SpeedButton4->Click();
        FormBuySell->Button3->Click();
        Footers << FormBuySell->DBGridEh1->Columns(0)->Footer()->Value();
    });
    EXPECT_EQ(Footers, (QStringList{QStringLiteral("1条"), QStringLiteral("0条")}));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From MoneyTable Where MoneyBill = %1").arg(Index)),
              QStringLiteral("0"));
}

// BillGet is the paid sum and BillOwe the rest, so -1234.5 with -1000 paid leaves -234.5. Ten
// million and above is refused with a message, and PrintBigFont keeps its old value.
TEST_F(BuySell, PrintWritesTheCapitalsOfTheStoredAmountWithTheSettlement)
{
    struct TCase { double Sum; double Paid; const char* GetOwe; const char* Message; };
    const TCase Cases[] = {
        {-1234.5, -1000, "-1000|-234.5", nullptr},
        {9999999.99, 0, "0|9999999.99", nullptr},
        {10000000, 0, "", "金额达到一千万元，无法打印大写金额"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Sum);
        // Resetting the stored capitals to 'old' each time shows whether this print wrote them.
        Exec(QStringLiteral("Update PrintBigFont Set BigFontValue = 'old'"));
        const int Index = StoreDocument(C.Sum < 0 ? QStringLiteral("采购开单") : QStringLiteral("销售开单"), C.Sum,
                                        QStringLiteral("李四"));
        if (C.Paid != 0)
            Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneySum) Values (2, %1, %2)")
                     .arg(Index)
                     .arg(C.Paid));
        PrepareEdit(Index, C.Sum < 0 ? QStringLiteral("采购开单") : QStringLiteral("销售开单"));
        QString GetOwe;
        Run([&] {
            FormBuySell->SpeedButton1->Click();
            // The settlement is read only when the query is open and has a row.
            if (FormBuySell->ADOQuery1->Active() && !FormBuySell->ADOQuery1->IsEmpty())
                GetOwe = FormBuySell->ADOQuery1->FieldByName(QStringLiteral("BillGet"))->AsString() + u'|'
                    + FormBuySell->ADOQuery1->FieldByName(QStringLiteral("BillOwe"))->AsString();
        });
        // The capitals are built from the absolute sum in fen: -1234.5 gives "1234.50", then
        // "123450".
        const QString Fen = FormatFloat(QStringLiteral("0.00"), std::abs(C.Sum)).remove(u'.');
        if (C.Message) {
            EXPECT_EQ(Messages, QStringList{QString::fromUtf8(C.Message)});
            EXPECT_EQ(Scalar(QStringLiteral("Select BigFontValue From PrintBigFont")), QStringLiteral("old"));
        } else {
            EXPECT_EQ(GetOwe, QString::fromUtf8(C.GetOwe));
            EXPECT_EQ(Scalar(QStringLiteral("Select BigFontValue From PrintBigFont")), AmountToCapital(Fen));
        }
    }
}

// In the chooser, BitBtn2 opens the document window on a new purchase with the proposed serial
// CG1001. That window is cancelled, then the chooser, and the chooser is deleted and its global
// pointer cleared.
TEST_F(BuySell, TheChooserStartsANewDocumentOfItsKind)
{
    FormBill = new TFormBill();
    QStringList Seen;
    {
        TModalHandlers Handlers(
            [&](TForm* Form) -> TModalResult {
                if (Form == FormBill) {
                    FormBill->BitBtn2->Click();
                    return mrNone;
                }
                if (Form == FormBuySell)
                    Seen << FormBuySell->Mode + u'|' + FormBuySell->Kind + u'|' + QString::number(FormBuySell->BillIndex)
                            + u'|' + FormBuySell->Edit1->text();
                return mrCancel;
            },
            nullptr);
        EXPECT_EQ(FormBill->ShowModal(), mrCancel);
    }
    delete FormBill;
    FormBill = nullptr;
    EXPECT_EQ(Seen, QStringList{QStringLiteral("新增|采购开单|1|CG1001")});
}

// Both reports preview the dataset named frDBDataSet1 at the default zoom, without rebuilding the
// printer; only their preview buttons differ.
TEST_F(BuySell, EachWindowsReportPreviewsItsOwnDataset)
{
    const auto Settings = [](const TfrReport* R) {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(R->Dataset() ? R->Dataset()->objectName() : QString())
            .arg(R->InitialZoom())
            .arg(R->PreviewButtons())
            .arg(R->RebuildPrinter());
    };
    struct TCase { const char* Window; const TfrReport* Report; TfrPreviewButtons Buttons; };
    const TCase Cases[] = {
        {"document", FormBuySell->frReport1, pbZoom | pbPrint | pbFind | pbExit},
        {"receipt", FormGetPay->frReport1, pbZoom | pbLoad | pbSave | pbPrint | pbFind | pbHelp | pbExit},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Window);
        EXPECT_EQ(Settings(C.Report), QStringLiteral("frDBDataSet1|%1|%2|0").arg(int(pzDefault)).arg(C.Buttons));
    }
}

TEST_F(BuySell, RendersOffscreen)
{
    const int Index = StoreDocument(QStringLiteral("销售开单"), 100, QStringLiteral("李四"));
    Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneyIn, MoneySum, MoneySerial, MoneyCreateTime) "
                        "Values (2, %1, 40, 40, 'SK1001', '2024-03-15 00:00:00')")
             .arg(Index));
    // The window's pictures are read from Res under AppPath, so they are copied there first.
    const QString Res = QCoreApplication::applicationDirPath() + QStringLiteral("/Res/");
    QDir().mkpath(AppPath + QStringLiteral("Res"));
    for (const QString& File : QDir(Res).entryList(QDir::Files))
        QFile::copy(Res + File, AppPath + QStringLiteral("Res/") + File);
    PrepareEdit(Index, QStringLiteral("销售开单"));
    QImage Shot;
    Run([&] {
        FormBuySell->SpeedButton4->Click();
        Shot = RenderWidget(FormBuySell).convertToFormat(QImage::Format_RGB32);
    });
    // Setting TB_KEEP_RENDER to a file path saves the render there.
    if (qEnvironmentVariableIsSet("TB_KEEP_RENDER"))
        Shot.save(qEnvironmentVariable("TB_KEEP_RENDER"));
    const QImage Picture = QImage(AppPath + QStringLiteral("Res/EditSell.bmp")).convertToFormat(QImage::Format_RGB32);
    // The picture check runs only when EditSell.bmp was found.
    if (!Picture.isNull()) {
        EXPECT_TRUE(Shot.copy(FormBuySell->Image1->geometry()) == Picture) << "the picture of an existing sale";
    }

    // The count and the three sums stand in blue, centred in their footer cells.
    const TDBGridEh* Grid = FormBuySell->DBGridEh1;
    // The footer is the last grid row; the column index is shifted past the indicator, and the
    // cell is mapped into window coordinates to match the render.
    const QPoint Origin = Grid->mapTo(FormBuySell, QPoint());
    QStringList Footers;
    for (int Col = 0; Col < 6; ++Col) {
        const QRect Cell = Grid->CellRect(Col + Grid->IndicatorOffset(), Grid->RowCount() - 1).translated(Origin);
        QRect Ink;
        // Pixels with blue above 160 and red and green below 100 count as blue ink, and their
        // bounding box is gathered in Ink.
        for (int Y = Cell.top(); Y <= Cell.bottom(); ++Y)
            for (int X = Cell.left(); X <= Cell.right(); ++X)
                if (const QColor C = Shot.pixelColor(X, Y); C.blue() > 160 && C.red() < 100 && C.green() < 100)
                    Ink |= QRect(X, Y, 1, 1);
        // Ink is centred when its left and right margins differ by at most 3 pixels. For example,
        // a cell from 100 to 199 with ink from 140 to 160 has margins of 40 and 39, a difference
        // of 1.
        Footers << (Ink.isEmpty() ? QStringLiteral("-")
                                  // Glyph bearings and the writer's halving of cell and text widths.
                                  : std::abs((Ink.left() - Cell.left()) - (Cell.right() - Ink.right())) <= 3
                                        ? QStringLiteral("centred")
                                        : QStringLiteral("off centre"));
    }
    // Column 0 is the count; of the other five, the second and third stay blank and the last three
    // carry the sums.
    EXPECT_EQ(Footers.join(u','), QStringLiteral("centred,-,-,centred,centred,centred"));
}

// A trigger refuses one write. After a failed OK, the count and highest index of the documents
// must equal those taken before. A failed Cancel says twice, once per attempt, that the document
// is still stored, and both the document and its receipt remain.
TEST_F(BuySell, AFailedWriteRollsBackEveryStepAndSaysSo)
{
    const QString Failed = QStringLiteral("数据保存失败，本次修改已全部撤销");
    struct TCase { const char* Name; const char* Trigger; bool LinkFirst; };
    const TCase Cases[] = {
        // The serial counter fails after the document row was written.
        {"save", "Before Update On Setting", false},
        // The document row fails after its money rows were removed.
        {"cleanup", "Before Delete On Bill", true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Raise(Abort) in a trigger makes the refused statement fail; the trigger is dropped after
        // each case so the next one starts clean.
        Exec(QStringLiteral("Create Trigger Refuse %1 Begin Select Raise(Abort, 'refused'); End")
                 .arg(QString::fromUtf8(C.Trigger)));
        // Records the document count and the highest index before the run, for comparison after a
        // rollback.
        const QString Before = Scalar(QStringLiteral("Select Count(*) || '|' || Max(BillIndex) From Bill"));
        PrepareNew(QStringLiteral("销售开单"), 2);
        bool Acted = false;
        const TModalResult Result = Run([&] {
            // A Cancel that failed keeps the window open once: left again.
            if (std::exchange(Acted, true))
                return;
            FormBuySell->Edit2->setText(QStringLiteral("10"));
            if (C.LinkFirst)
                FormBuySell->Button1->Click();
            else
                FormBuySell->BitBtn1->Click();
        });
        EXPECT_EQ(Result, mrCancel);
        const QString Kept = QStringLiteral("单据　XS1001　仍然保存着，没有取消");
        // A Cancel undid nothing of the user's: it only says what stays.
        EXPECT_EQ(Messages, (C.LinkFirst ? QStringList{Kept, Kept} : QStringList{Failed}));
        Exec(QStringLiteral("Drop Trigger Refuse"));
        if (C.LinkFirst) {
            // The abandoned document and its receipt are both still there.
            EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From MoneyTable Where MoneyBill = %1").arg(LastBill())),
                      QStringLiteral("1"));
        } else {
            EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) || '|' || Max(BillIndex) From Bill")), Before);
        }
    }
}

// A double click does nothing while the document is locked. Once unlocked, it opens the row as an
// expense receipt in mode 修改 because its sum of -20 is negative, with an empty remark and that
// row's MoneyIndex.
TEST_F(BuySell, ALinkedRowOpensByTheSignOfItsSumOnlyOnceUnlocked)
{
    const int Index = StoreDocument(QStringLiteral("采购开单"), -80, QStringLiteral("李四"));
    Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneyOut, MoneySum) Values (2, %1, 20, -20)")
             .arg(Index));
    const QString Money = Scalar(QStringLiteral("Select Max(MoneyIndex) From MoneyTable"));
    PrepareEdit(Index, QStringLiteral("采购开单"));
    QStringList Opened;
    Run([&] {
        FormBuySell->DBGridEh1->OnDblClick(FormBuySell->DBGridEh1);
        Opened << QString::number(GetPayCalls.size());
        FormBuySell->SpeedButton4->Click();
        FormBuySell->DBGridEh1->OnDblClick(FormBuySell->DBGridEh1);
        Opened << GetPayCalls.value(0) + u'|' + QString::number(FormGetPay->MoneyIndex);
    });
    EXPECT_EQ(Opened, (QStringList{QStringLiteral("0"),
                                   QStringLiteral("修改|财务支出单|%1||%2").arg(Index).arg(Money)}));
}

TEST_F(BuySell, DocumentPrintsWithItsCapitalsAndMoneyRows)
{
    InstallTemplates(AppPath);
    const int Index = StoreDocument(QStringLiteral("销售开单"), 1234.5, QStringLiteral("李四"));
    Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneyCreateTime, MoneySerial, MoneyIn, "
                        "MoneySum) Values (2, %1, '2024-03-16 00:00:00', 'SK0001', 1000, 1000)").arg(Index));
    PrepareEdit(Index, QStringLiteral("销售开单"));
    QString Text;
    // OnEndDoc captures the prepared report text as soon as the print has prepared it.
    FormBuySell->frReport1->OnEndDoc = [&] { Text = PreparedText(FormBuySell->frReport1); };
    Run([&] { FormBuySell->SpeedButton1->Click(); });
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u' ').toStdString();
    EXPECT_TRUE(Text.startsWith(QStringLiteral("销售开单|单据编号|"))) << Text.toStdString();
    // The parts are the total, the paid sum, the rest, the capitals of 123450, the receipt's date
    // and serial, and the row count.
    for (const QString& Part : {QStringLiteral("|1234.50|"), QStringLiteral("|1000.00|"), QStringLiteral("|234.50|"),
                                AmountToCapital(QStringLiteral("123450")).trimmed(), QStringLiteral("|2024-03-16|SK0001|"),
                                QStringLiteral("共1条")})
        EXPECT_TRUE(Text.contains(Part)) << Part.toStdString() << " in " << Text.toStdString();
}

TEST_F(BuySell, PrintShowsThePreviewWhichPrintsAPdfWithTheCapitals)
{
    // The PDF text is read with pdftotext, so the test is skipped when that tool is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    InstallTemplates(AppPath);
    PrepareEdit(StoreDocument(QStringLiteral("销售开单"), 1234.5, QStringLiteral("李四")), QStringLiteral("销售开单"));
    const QString Pdf = AppPath + QStringLiteral("document.pdf");
    bool Previewed = false;
    {
        // The document window presses print and is then cancelled; the preview prints itself to
        // Pdf, and any other window runs as a progress window.
        TModalHandlers Handlers(
            [&](TForm* Form) -> TModalResult {
                if (Form == FormBuySell)
                    FormBuySell->SpeedButton1->Click();
                else if (PrintPreviewToPdf(Form, Pdf))
                    Previewed = true;
                else
                    RunProgress(Form);
                return Form == FormBuySell ? mrCancel : mrNone;
            },
            [](const TMessageRequest&) { return mrOk; });
        FormBuySell->ShowModal();
    }
    ASSERT_TRUE(Previewed);
    const QString Text = PdfText(Pdf);
    // The capitals are compared with ideographic spaces (U+3000) and plain spaces removed.
    for (const QString& Part : {QStringLiteral("1234.50"), AmountToCapital(QStringLiteral("123450")).remove(QChar(0x3000)).remove(u' ')})
        EXPECT_TRUE(Text.contains(Part)) << Part.toStdString() << " in " << Text.toStdString();
}
