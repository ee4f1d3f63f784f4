// The customer window: the balance up to the working day, footers per
// customer, a salesman's rights, what each action hands over, the list
// statements sent to the main window, the customer folder, a vanished
// customer, and a whole walk from a new customer to its changed card.
#include "ProgramFixture.h"

#include "app/BuySellForm.h"
#include "app/CardPage.h"
#include "app/ContactForm.h"
#include "app/Customer2Form.h"
#include "app/CustomerForm.h"
#include "app/GetPayForm.h"
#include "grid/DBGridEh.h"
#include "platform/gui/Shell.h"
#include "platform/gui/TestRender.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <functional>

// Fixture for the customer window. Each run logs in, opens the main window and works on one seeded
// customer whose bills, money rows and contact row are dated around a working day of 15 March
// 2024.
class Customer : public TProgramFixture
{
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        // These windows are made fresh for every run and deleted in TearDown, so no state carries
        // from one run to the next.
        FormCustomer = new TFormCustomer();
        FormCustomer2 = new TFormCustomer2();
        FormContact = new TFormContact();
        FormBuySell = new TFormBuySell();
        FormGetPay = new TFormGetPay();
        // Customer 2 has a quote in its name, 3 has nothing booked.
        Exec(QStringLiteral("Insert Into Customer (CustomerName, CustomerOwe) Values ('甲''乙公司', 100), ('丙', 0)"));
        Exec(QStringLiteral("Insert Into Account (AccountName) Values ('现金')"));
        // For customer 2 there are two sales (500 on 1 March, 1000 on 1 April) and one purchase
        // stored as -200 on 10 March; only the April sale falls after the working day.
        Exec(QStringLiteral("Insert Into Bill (BillKind, BillUser, BillSum, BillCreateTime) Values "
                            "('销售开单', '甲''乙公司', 500, '2024-03-01'), ('采购开单', '甲''乙公司', -200, '2024-03-10'), "
                            "('销售开单', '甲''乙公司', 1000, '2024-04-01')"));
        // A receipt of 300 on 5 March is tied to bill 2, and a payment of 50 on 12 March is tied
        // to no bill; MoneySum carries the sign, so the net is 250.
        Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyBill, MoneyUser, MoneyIn, MoneyOut, MoneySum, "
                            "MoneyCreateTime) Values (2, 2, '甲''乙公司', 300, 0, 300, '2024-03-05'), "
                            "(2, 0, '甲''乙公司', 0, 50, -50, '2024-03-12')"));
        Exec(QStringLiteral("Insert Into Contact (ContactUser, ContactCreateTime, ContactHead, ContactContent) Values "
                            "(2, '2024-03-02', '来电', '来电')"));
        // The handler lives only until SetUp ends. It answers the login window that Show raises by
        // pressing SpeedButton4, and the assertion after Show proves that login did not end the
        // application.
        TModalHandlers Handlers(User({Press(FormLogin->SpeedButton4)}), nullptr);
        FormMain->Show();
        ASSERT_FALSE(Application()->Terminated());
        // 15 March lies between the March documents and the April sale, which is what the balance
        // cases turn on.
        FormMain->SetWorkingDay(EncodeDate(2024, 3, 15));
    }

    // Nulling the pointer after delete leaves no dangling window pointer for the next run's SetUp
    // or for other code that reads these globals.
    template <class T> static void Free(T*& Form)
    {
        delete Form;
        Form = nullptr;
    }

    void TearDown() override
    {
        // This drops the shell handler the folder test installs, so it cannot outlive that run.
        SetShellHandler(nullptr);
        Free(FormCustomer), Free(FormCustomer2), Free(FormContact), Free(FormBuySell), Free(FormGetPay);
        TProgramFixture::TearDown();
    }

    // Shows the customer window for Index; Act plays the user there, Inner
    // answers every window opened from it.
    TModalResult Run(int Index, const std::function<void()>& Act,
                     const std::function<TModalResult(TForm*)>& Inner = nullptr)
    {
        // CustomerIndex must be set before ShowModal, since the window loads its customer when it
        // is shown.
        FormCustomer->CustomerIndex = Index;
        TModalHandlers Handlers(
            [&](TForm* Form) -> TModalResult {
                // Every modal window passes through this one handler. The customer window itself
                // gets Act, and any window opened from it gets Inner, or mrCancel when there is no
                // Inner.
                if (Form != FormCustomer)
                    return Inner ? Inner(Form) : mrCancel;
                Act();
                // mrNone sets no result here, so ShowModal returns what the window itself closes
                // with; for example, the list buttons yield mrCancel.
                return mrNone;
            },
            [](const TMessageRequest&) { return mrOk; });
        return FormCustomer->ShowModal();
    }

    // The five labels read as opening owe, sales, purchases, net money and owe. For customer 2 on
    // 15 March the string is 100|500|200|250|150, because 100 + 500 − 200 − 250 = 150.
    QString Balance() const
    {
        const TFormCustomer* F = FormCustomer;
        return QStringList{F->LabelFirstOwe->text(), F->LabelSell->text(), F->LabelBuy->text(), F->LabelGet->text(),
                           F->LabelOwe->text()}
            .join(u'|');
    }

    // Reads footer row 0 of each listed column and joins the values with '|'. A customer without
    // rows gives empty texts, such as "|||".
    static QString Footers(TDBGridEh* Grid, std::initializer_list<int> Columns)
    {
        QStringList Texts;
        for (int Column : Columns)
            Texts << Grid->GetFooterValueText(0, Grid->Columns(Column));
        return Texts.join(u'|');
    }
};

TEST_F(Customer, BalanceUpToTheWorkingDayAndFootersOfTheShownCustomer)
{
    struct TCase { const char* Row; int Index; TDateTime Day; const char* Balance; const char* Bills; const char* Money;
                   const char* Contacts; };
    // The grid footers are the same on 15 March and 1 April: 3 bills summing to 1300 (500 − 200 +
    // 1000), 300 paid and 1000 open. Only the balance labels stop at the working day, so the April
    // sale raises sales to 1500 and the owe figure to 1150.
    const TCase Cases[] = {
        {"documents up to the day", 2, EncodeDate(2024, 3, 15), "100|500|200|250|150", "共3条|1300|300|1000", "共2条|300|50|250",
         "共1条"},
        {"a later sale counts from its day", 2, EncodeDate(2024, 4, 1), "100|1500|200|250|1150", "共3条|1300|300|1000",
         "共2条|300|50|250", "共1条"},
        {"nothing booked, after another customer", 3, EncodeDate(2024, 3, 15), "0|0|0|0|0", "|||", "|||", ""},
    };
    Exec(QStringLiteral("Update Customer Set CustomerPhone = '0571-88886666', CustomerContact = '王建国', "
                        "CustomerAddress = '杭州市西湖区文三路 90 号', CustomerEMail = 'wang@example.com' Where CustomerIndex = 2"));
    // This gives every bill a serial, a man and a reason, so the rendered grid has text in those
    // columns.
    Exec(QStringLiteral("Update Bill Set BillSerial = 'XS' || (1000 + BillIndex), BillMan = '张明', BillReason = '批发'"));
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Row);
        // The working day is set before Run, because the labels are computed when the window
        // shows.
        FormMain->SetWorkingDay(C.Day);
        QString Bills, Money, Contacts;
        QImage Shot;
        QRect Unpaid;
        Run(C.Index, [&] {
            Bills = Footers(FormCustomer->DBGridEhBill, {0, 4, 5, 6});
            Money = Footers(FormCustomer->DBGridEhMoney, {0, 4, 5, 6});
            Contacts = Footers(FormCustomer->DBGridEhContact, {0});
            // Switching to page 1 before the render puts the bill grid on screen, so the picture
            // includes it.
            FormCustomer->PageControl1->setCurrentIndex(1);
            TDBGridEh* Grid = FormCustomer->DBGridEhBill;
            Shot = RenderWidget(FormCustomer);
            // Column 7 of the grid's last row is the cell checked for red. It is mapped into the
            // form's coordinates because Shot covers the whole form.
            const QRect Cell = Grid->CellRect(7, Grid->RowCount() - 1);
            Unpaid = QRect(Grid->mapTo(FormCustomer, Cell.topLeft()), Cell.size());
        });
        // The unpaid sum shows in red; TB_CUSTOMER_PNG names a file to keep the first picture in.
        int Red = 0;
        for (int Y = Unpaid.top(); Y <= Unpaid.bottom(); ++Y)
            for (int X = Unpaid.left(); X <= Unpaid.right(); ++X) {
                const QColor P = Shot.pixelColor(X, Y);
                // A pixel counts as red when its red channel is above 150 and both other channels
                // are below 100. More than 10 such pixels mark the cell as red.
                Red += P.red() > 150 && P.green() < 100 && P.blue() < 100;
            }
        EXPECT_EQ(Red > 10, C.Index == 2);
        // The check &C == Cases keeps only the first row's picture, even though the loop renders
        // one for every row.
        if (const QByteArray Keep = qgetenv("TB_CUSTOMER_PNG"); !Keep.isEmpty() && &C == Cases)
            Shot.save(QString::fromLocal8Bit(Keep));
        EXPECT_EQ(Balance(), QString::fromUtf8(C.Balance));
        EXPECT_EQ(Bills, QString::fromUtf8(C.Bills));
        EXPECT_EQ(Money, QString::fromUtf8(C.Money));
        EXPECT_EQ(Contacts, QString::fromUtf8(C.Contacts));
    }
}

TEST_F(Customer, ASalesmanSeesTheButtonsOfHisRights)
{
    struct TCase { const char* Role; const char* Range; bool Business, Money; };
    // Each salesman range shows one group of buttons and hides the other, while a 总经理 with an
    // empty range sees both groups.
    const TCase Cases[] = {
        {"业务员", "财务管理；", false, true},
        {"业务员", "业务管理；", true, false},
        {"总经理", "", true, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Range);
        // CurrentRole and CurrentRange are set before Run, because the window applies them when it
        // shows.
        CurrentRole = QString::fromUtf8(C.Role);
        CurrentRange = QString::fromUtf8(C.Range);
        TFormCustomer* F = FormCustomer;
        Run(2, [&] {
            // isHidden reads the widget's own hide flag, so the result does not depend on whether
            // the page holding the button is current.
            for (QWidget* W : std::initializer_list<QWidget*>{F->SellButton, F->BuyButton, F->Button1, F->Button2,
                                                              F->Button7, F->Button8})
                EXPECT_EQ(!W->isHidden(), C.Business) << W->objectName().toStdString();
            for (QWidget* W : std::initializer_list<QWidget*>{F->GetButton, F->PayButton, F->Button3, F->Button4,
                                                              F->Button9, F->Button10})
                EXPECT_EQ(!W->isHidden(), C.Money) << W->objectName().toStdString();
        });
    }
}

TEST_F(Customer, EachActionHandsOverItsFieldsAndCountsItsChange)
{
    // What the opened window was given, as "window|mode|kind|index|customer|fixed";
    // an existing record names its own customer.
    const auto Given = [](TForm* Form) {
        if (Form == FormContact)
            return QStringLiteral("Contact|%1|%2|%3").arg(FormContact->ContactMode)
                .arg(FormContact->ContactMode == QStringLiteral("修改") ? FormContact->ContactIndex : 0)
                .arg(FormContact->ContactUser);
        if (Form == FormBuySell)
            return QStringLiteral("BuySell|%1|%2|%3|%4|%5").arg(FormBuySell->Mode, FormBuySell->Kind)
                .arg(FormBuySell->BillIndex).arg(FormBuySell->Mode == QStringLiteral("新增") ? FormBuySell->CustomerIndex : 0)
                .arg(int(FormBuySell->CustomerFixed));
        // For a new record the report shows BillIndex, and for an existing one it shows
        // MoneyIndex. The four text fields are appended after the customer flag.
        return QStringLiteral("GetPay|%1|%2|%3|%4|%5").arg(FormGetPay->Mode, FormGetPay->Kind)
            .arg(FormGetPay->Mode == QStringLiteral("新增") ? FormGetPay->BillIndex : FormGetPay->MoneyIndex)
            .arg(FormGetPay->Mode == QStringLiteral("新增") ? FormGetPay->CustomerIndex : 0).arg(int(FormGetPay->CustomerFixed))
            + FormGetPay->CustomerName + FormGetPay->Reason + FormGetPay->AmountText + FormGetPay->RemarkText;
    };
    // The fields are seeded with 旧 first. The expected strings carry nothing after the customer
    // flag, so the window must clear all four fields before it opens the money window.
    FormGetPay->CustomerName = FormGetPay->Reason = FormGetPay->AmountText = FormGetPay->RemarkText = QStringLiteral("旧");
    TFormCustomer* F = FormCustomer;
    struct TCase { const char* Row; std::function<void()> Act; TModalResult Answer; bool Unlock; const char* Given;
                   bool Changed; };
    // For an existing document the result does not decide the change. Answering mrOk while it
    // stays locked counts as no change, while mrCancel after EditUnlocked counts as one.
    const std::vector<TCase> Cases = {
        {"contact saved", [F] { F->ActionContact->trigger(); }, mrOk, false, "Contact|新增|0|2", true},
        {"contact cancelled", [F] { F->ActionContact->trigger(); }, mrCancel, false, "Contact|新增|0|2", false},
        {"sale", [F] { F->SellButton->Click(); }, mrOk, false, "BuySell|新增|销售开单|1|2|1", true},
        {"purchase cancelled", [F] { F->BuyButton->Click(); }, mrCancel, false, "BuySell|新增|采购开单|1|2|1", false},
        {"receipt", [F] { F->GetButton->Click(); }, mrOk, false, "GetPay|新增|财务收入单|0|2|1", true},
        {"payment", [F] { F->PayButton->Click(); }, mrOk, false, "GetPay|新增|财务支出单|0|2|1", true},
        {"contact row", [F] { F->DBGridEhContact->OnDblClick(nullptr); }, mrOk, false, "Contact|修改|2|2", true},
        {"document left locked", [F] { F->DBGridEhBill->OnDblClick(nullptr); }, mrOk, false, "BuySell|修改|销售开单|2|0|0", false},
        {"document unlocked", [F] { F->DBGridEhBill->OnDblClick(nullptr); }, mrCancel, true, "BuySell|修改|销售开单|2|0|0", true},
        {"money row", [F] { F->DBGridEhMoney->OnDblClick(nullptr); }, mrOk, false, "GetPay|修改|财务收入单|2|0|0", true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Row);
        // A refresh after the change shows what the window stored meanwhile.
        QString Seen, Header;
        bool Changed = false;
        Run(2, [&] {
            C.Act();
            Changed = F->DataChanged;
            // Reading the phone after the action shows whether the window reloaded the customer
            // once the inner window closed.
            Header = F->CustomerPhone->text();
        }, [&](TForm* Form) {
            Seen = Given(Form);
            if (Form == FormBuySell && C.Unlock)
                FormBuySell->EditUnlocked = true;
            // Each row writes its own name as the phone number, so a header equal to C.Row can
            // only come from this row's reload.
            Exec(QStringLiteral("Update Customer Set CustomerPhone = '%1' Where CustomerIndex = 2").arg(C.Row));
            return C.Answer;
        });
        EXPECT_EQ(Seen, QString::fromUtf8(C.Given));
        EXPECT_EQ(Changed, C.Changed);
        EXPECT_EQ(Header == QString::fromUtf8(C.Row), C.Changed);
    }
    TModalSeam::ClearMessages();
    // Customer 3 has no bills, so a double-click finds no current record and the window shows a
    // message and opens no window.
    Run(3, [F] { F->DBGridEhBill->OnDblClick(nullptr); });
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{QStringLiteral("请先选中需要查看的记录")});
}

TEST_F(Customer, ListButtonsHandTheCustomersStatementToTheMainWindow)
{
    const QString Name = QStringLiteral("(BillUser = '甲''乙公司')");
    struct TCase { const char* Row; TButton* TFormCustomer::*Button; TDateTime Day; bool Document; const char* Ends; };
    // The 15 February rows cover the whole month, ending on 29 February because 2024 is a leap
    // year. The "all" rows end with only a kind or a sign filter and no date range.
    const TCase Cases[] = {
        {"sales of 31 January", &TFormCustomer::Button1, EncodeDate(2024, 1, 31), true,
         "(BillUser = '甲''乙公司') And (BillKind = '销售开单') And (BillCreateTime Between #2024-01-01# And #2024-01-31#)"},
        {"sales of 15 February", &TFormCustomer::Button1, EncodeDate(2024, 2, 15), true,
         "(BillKind = '销售开单') And (BillCreateTime Between #2024-02-01# And #2024-02-29#)"},
        {"payments of the month", &TFormCustomer::Button4, EncodeDate(2024, 2, 15), false,
         "(MoneyUser = '甲''乙公司') And (MoneySum < 0) And (MoneyCreateTime Between #2024-02-01# And #2024-02-29#)"},
        {"all purchases", &TFormCustomer::Button8, EncodeDate(2024, 2, 15), true, "(BillKind = '采购开单')"},
        {"all receipts", &TFormCustomer::Button9, EncodeDate(2024, 2, 15), false, "(MoneySum >= 0)"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Row);
        FormMain->SetWorkingDay(C.Day);
        // The main window is reset to page 0 first, so landing on page 2 or 5 afterwards proves
        // that the button switched it.
        FormMain->PageControl1->setCurrentIndex(0);
        const TModalResult Result = Run(2, [&] {
            FormCustomer->PageControl1->setCurrentIndex(3);
            (FormCustomer->*C.Button)->Click();
        });
        // After handing over its statement, the customer window closes with mrCancel.
        EXPECT_EQ(Result, mrCancel);
        const QString SQL = C.Document ? FormMain->BillReportSQL() : FormMain->MoneyReportSQL();
        EXPECT_TRUE(SQL.endsWith(QString::fromUtf8(C.Ends))) << SQL.toStdString();
        EXPECT_EQ(FormMain->PageControl1->currentIndex(), C.Document ? 2 : 5);
    }
    // The statement kept from the last bill list joins the money rows to the bills, and the
    // customer's filter comes first after Where.
    EXPECT_TRUE(FormMain->BillReportSQL().contains(
        QStringLiteral("From (Bill Left Join MoneyTable On Bill.BillIndex = MoneyTable.MoneyBill) Where ") + Name));
}

// The administrator reaches the customer window through the telephone lookup,
// but not the list pages its buttons hand over to.
TEST_F(Customer, ListButtonsShowNoPageTheRoleMayNotSee)
{
    {
        // The block ends this login's handlers before Run installs its own.
        TModalHandlers Handlers(User({Press(FormLogin->SpeedButton3)}), nullptr);
        FormMain->Login->Click();
    }
    ASSERT_EQ(FormMain->PageControl1->currentIndex(), 6);
    for (TButton* TFormCustomer::*Button : {&TFormCustomer::Button7, &TFormCustomer::Button9}) {
        EXPECT_EQ(Run(2,
                      [&] {
                          FormCustomer->PageControl1->setCurrentIndex(3);
                          (FormCustomer->*Button)->Click();
                      }),
                  mrCancel);
        // This role stays on page 6, and among the three sheets only TabSheet5 is visible,
        // whichever list button was pressed.
        EXPECT_EQ(FormMain->PageControl1->currentIndex(), 6);
        for (QWidget* Sheet : {FormMain->TabSheet2, FormMain->TabSheet4, FormMain->TabSheet5})
            EXPECT_EQ(Sheet->isVisible(), Sheet == FormMain->TabSheet5) << Sheet->objectName().toStdString();
    }
}

TEST_F(Customer, TheFolderKeepsInsideTheCustomerFolders)
{
    QString Opened;
    // The handler records the target instead of opening it, and returns true so the window takes
    // the call as a success.
    SetShellHandler([&](const QString& Target) {
        Opened = Target;
        return true;
    });
    struct TCase { const char* Name; const char* Folder; };
    // '/', '\\' and the tab each become '_', and ".." gets a leading '_' so it stays a name inside
    // the folder. Other characters are kept as they are.
    const TCase Cases[] = {{"a/b", "a_b"}, {"..", "_.."}, {"甲公司", "甲公司"}, {"c\\d\te", "c_d_e"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Exec(QStringLiteral("Update Customer Set CustomerName = %1 Where CustomerIndex = 3").arg(SqlQuoted(QString::fromUtf8(C.Name))));
        Opened.clear();
        Run(3, [] { FormCustomer->Button6->Click(); });
        // cleanPath makes the expected path match the form the window passes, such as one without
        // doubled separators.
        const QString Expected = QDir::cleanPath(AppPath + QStringLiteral("客户目录/") + QString::fromUtf8(C.Folder));
        EXPECT_EQ(Opened, Expected);
        EXPECT_TRUE(QDir(Expected).exists());
        // Only the folder name is altered; the stored customer name stays as it was written.
        EXPECT_EQ(Scalar(QStringLiteral("Select CustomerName From Customer Where CustomerIndex = 3")), QString::fromUtf8(C.Name));
    }
}

TEST_F(Customer, AVanishedCustomerClosesTheWindow)
{
    // No customer has index 99, so the window reports the record as deleted and closes with
    // mrCancel.
    EXPECT_EQ(Run(99, [] {}), mrCancel);
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{QStringLiteral("该客户记录已被删除")});
    // Deleted while a contact was being written: the refresh after it closes the window.
    TModalSeam::ClearMessages();
    // The customer is deleted while the contact window is open. Answering mrOk makes the window
    // reload, and the reload finds the customer gone.
    const TModalResult Result = Run(3, [] { FormCustomer->ActionContact->trigger(); }, [this](TForm*) {
        Exec(QStringLiteral("Delete From Customer Where CustomerIndex = 3"));
        return mrOk;
    });
    EXPECT_EQ(Result, mrOk);
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{QStringLiteral("该客户记录已被删除")});
}

// From the main window: a new customer, a contact, a sale and a receipt from
// the customer window, and the customer's card shows the new amounts.
TEST_F(Customer, WalkFromANewCustomerToItsChangedCard)
{
    // RefreshAll fills the customer cards before the new customer is added.
    FormMain->RefreshAll();
    // Each window is filled and confirmed from its own branch. mrNone leaves its closing to the
    // button pressed.
    TModalHandlers Handlers(
        [&](TForm* Form) -> TModalResult {
            if (Form == FormCustomer2) {
                FormCustomer2->CustomerName->setText(QStringLiteral("新客户"));
                // The owed amount of 20 becomes the opening balance in the 20|800|0|300|520 check
                // below, because 20 + 800 − 300 = 520.
                FormCustomer2->CustomerOwe->setText(QStringLiteral("20"));
                FormCustomer2->BitBtn1->Click();
            } else if (Form == FormCustomer) {
                // The three actions run in order, and each one opens its window, which the
                // matching branch below fills and saves before the next action runs.
                FormCustomer->ActionContact->trigger();
                FormCustomer->ActionSell->trigger();
                FormCustomer->ActionGet->trigger();
                EXPECT_EQ(Balance(), QStringLiteral("20|800|0|300|520"));
                FormCustomer->ActionCancel->trigger();
            } else if (Form == FormContact) {
                FormContact->Memo1->setPlainText(QStringLiteral("首次拜访"));
                FormContact->SpeedButton1->Click();
            } else if (Form == FormBuySell) {
                FormBuySell->Edit2->setText(QStringLiteral("800"));
                FormBuySell->BitBtn1->Click();
            } else if (Form == FormGetPay) {
                FormGetPay->Edit2->setText(QStringLiteral("300"));
                FormGetPay->BitBtn1->Click();
            }
            return mrNone;
        },
        [](const TMessageRequest&) { return mrOk; });
    // The new customer takes card 0. Its money reads 0 until the walk through its window stores
    // the sale.
    FormMain->CustomerCards->NewButton->Click();
    ASSERT_EQ(FormMain->CustomerCards->Names[0]->text(), QStringLiteral("新客户"));
    EXPECT_EQ(FormMain->CustomerCards->Moneys[0]->text(), QStringLiteral("0 元"));
    FormMain->CustomerCards->Panels[0]->Click();
    // The messages come in the order of the walk: the customer, then the contact, the sale and the
    // receipt.
    EXPECT_EQ(TModalSeam::MessageTexts(), (QStringList{QStringLiteral("客户　新客户　新增成功"), QStringLiteral("记录新增成功"),
                                                       QStringLiteral("单据新增成功"), QStringLiteral("记录新增成功")}));
    EXPECT_EQ(FormMain->CustomerCards->Names[0]->text(), QStringLiteral("新客户"));
    EXPECT_EQ(FormMain->CustomerCards->Moneys[0]->text(), QStringLiteral("800 元"));
    // Extras shows 520, the same figure as the owe label in the customer window.
    EXPECT_EQ(FormMain->CustomerCards->Extras[0]->text(), QStringLiteral("520 元"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Contact Where ContactContent = '首次拜访'")), QStringLiteral("1"));
}
