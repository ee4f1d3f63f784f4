// Designing templates: the main window's design action opens the designer on
// frReport1; only the administrator's previews lead into the designer.
#include "ProgramFixture.h"
#include "PrintTestUtil.h"

#include "app/BillReportForm.h"
#include "app/BuySellForm.h"
#include "app/GetPayForm.h"
#include "app/MoneyReportForm.h"
#include "app/ProgressForm.h"
#include "platform/gui/Menus.h"

#include <QKeyEvent>
#include <QScopeGuard>

#include "report/engine/FR_Class.h"
#include "report/engine/FR_ClassDesigner.h"
#include "report/engine/FR_DBSet.h"
#include "report/engine/FR_Globals.h"

class MainFormDesign : public TProgramFixture {};

TEST_F(MainFormDesign, DesignActionOpensTheDesignerOnTheFirstReport)
{
    {
        TModalHandlers Handlers(User({Press(FormLogin->SpeedButton3)}), nullptr);
        FormMain->Show();
    }
    const TfrDesignerClass Saved = DesignerClass;
    int Opened = 0;
    TfrReport* Designed = nullptr;
    DesignerClass = [&](uint8_t Flag) -> TfrReportDesigner* {
        ++Opened;
        EXPECT_EQ(Flag, 1);
        Designed = CurReport;
        return nullptr;
    };
    FormMain->DesignButton->Click();
    DesignerClass = Saved;
    EXPECT_EQ(Opened, 1);
    EXPECT_EQ(Designed, FormMain->frReport1);
    EXPECT_EQ(FormMain->frReport1->Dataset(), FormMain->frDBDataSet1);
    EXPECT_EQ(FormMain->frDBDataSet1->DataSet(), FormMain->ADOQueryBig);
}

// The designer's preview from the design action, as the designer prepares the
// report: a template whose data is not on the main window (a query without a
// statement, a scratch query another action reused, a query of another
// window) has the program say there is nothing to preview, with no error;
// one whose data is there prepares.
TEST_F(MainFormDesign, DesignersPreviewWithoutRowsSaysThereIsNothingToPreview)
{
    enum TStep { None, Lists, CustomerReport, AccountReport, Receipt };
    const struct
    {
        TStep Before;           // what the main window ran before
        const char* Template;   // opened in the designer; none: an empty page
        const char* Seen;       // prepared or not, then the messages shown
    } Rows[] = {
        {None, "Bill.frf", "0|没有可供预览的数据"},
        {None, "", "1|"},
        {None, "BillReport.frf", "0|没有可供预览的数据"},
        {None, "BillReport2.frf", "0|没有可供预览的数据"},
        {None, "MoneyReport.frf", "0|没有可供预览的数据"},
        {None, "MoneyReport2.frf", "0|没有可供预览的数据"},
        {Lists, "BillReport2.frf", "1|"},
        {None, "MoneyReport.frf", "1|"},
        {CustomerReport, "CustomerMonth.frf", "1|"},
        // Their data is the receipt's and the document's windows'.
        {None, "Money.frf", "0|没有可供预览的数据"},
        {None, "Bill.frf", "0|没有可供预览的数据"},
        // Without accounts it stops, its accounts left in the scratch query.
        {AccountReport, "CustomerMonth.frf", "0|没有可供预览的数据"},
        {None, "MoneyMonth.frf", "0|没有可供预览的数据"},
        // A receipt's print leaves its row in the scratch query; its amount in
        // capital figures only the receipt window gives.
        {Receipt, "Money.frf", "0|没有可供预览的数据"},
        {Receipt, "", "1|"},
    };
    Application()->CreateForm(FormProgress);
    Application()->CreateForm(FormBuySell);
    Application()->CreateForm(FormMoneyReport);
    Application()->CreateForm(FormBillReport);
    Application()->CreateForm(FormGetPay);
    const TfrDesignerClass Saved = DesignerClass;
    const QScopeGuard Restore([&] {
        DesignerClass = Saved;
        FormGetPay = nullptr;
        FormProgress = nullptr;
        FormBuySell = nullptr;
        FormMoneyReport = nullptr;
        FormBillReport = nullptr;
    });
    InstallTemplates(AppPath);
    {
        TModalHandlers Handlers(User({Press(FormLogin->SpeedButton3)}), nullptr);
        FormMain->Show();
    }
    Exec(QStringLiteral("Insert Into Customer (CustomerName) Values ('甲')"));
    ASSERT_TRUE(FormMain->ADOQueryBig->SQL()->Text().isEmpty());
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Template);
        {
            // A report's preview is closed at once.
            TModalHandlers Handlers(
                [](TForm* F) {
                    if (F == FormGetPay)
                        FormGetPay->PrintButton->Click();
                    return F != FormGetPay && RunProgress(F) ? mrNone : mrCancel;
                },
                [](const TMessageRequest&) { return mrOk; });
            if (Row.Before == Receipt) {
                Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyUser, MoneyIn, MoneySum) "
                                    "Values (1, '甲', 12.5, 12.5)"));
                FormGetPay->Mode = QStringLiteral("修改");
                FormGetPay->Kind = QStringLiteral("财务收入单");
                FormGetPay->MoneyIndex = Scalar(QStringLiteral("Select Max(MoneyIndex) From MoneyTable")).toInt();
                FormGetPay->ShowModal();
                ASSERT_EQ(FormGetPay->CapitalAmount, TFormGetPay::AmountInCapitals(12.5));
            } else if (Row.Before == Lists) {
                FormMoneyReport->Button1->Click();
                FormBillReport->Button1->Click();
            } else if (Row.Before == CustomerReport) {
                FormMain->ActionCustomerReportExecute(nullptr);
            } else if (Row.Before == AccountReport) {
                FormMain->ActionAccountReportExecute(nullptr);
            }
        }
        FormMain->frReport1->Clear();
        if (*Row.Template) {
            ASSERT_TRUE(FormMain->frReport1->LoadFromFile(QCoreApplication::applicationDirPath() + QStringLiteral("/Frf/")
                                                          + QString::fromUtf8(Row.Template)));
        }
        QString Seen;
        TModalHandlers Handlers([](TForm* F) { return RunProgress(F) ? mrNone : mrCancel; },
                                [](const TMessageRequest&) { return mrOk; });
        DesignerClass = [&](uint8_t) -> TfrReportDesigner* {
            const bool Prepared = CurReport->PrepareReport();
            Seen = QString::number(Prepared) + u'|' + TModalSeam::MessageTexts().join(u'|');
            return nullptr;
        };
        FormMain->DesignButton->Click();
        EXPECT_EQ(Seen, QString::fromUtf8(Row.Seen));
        EXPECT_FALSE(FormMain->frReport1->OnBeginDoc);
    }
}

// Only the administrator designs templates. Each role logs in from the login
// window, in turn and back, and prints a document, a receipt, the business
// list and the monthly customer report: the page commands are offered and
// Ctrl+E opens the designer on the page in the administrator's previews
// alone. Ctrl+S there saves the prepared report as "Frf/Bill.frf": the
// administrator's as "Frf/Bill.frf.frp", which leaves the template as it was;
// no other role's preview saves into the program's folder.
TEST_F(MainFormDesign, OnlyTheAdministratorsPreviewsLeadIntoTheDesigner)
{
    Application()->CreateForm(FormProgress);
    Application()->CreateForm(FormBuySell);
    Application()->CreateForm(FormGetPay);
    Application()->CreateForm(FormBillReport);
    const TfrDesignerClass Saved = DesignerClass;
    const QScopeGuard Restore([&] {
        DesignerClass = Saved;
        FormProgress = nullptr;
        FormBuySell = nullptr;
        FormGetPay = nullptr;
        FormBillReport = nullptr;
    });
    InstallTemplates(AppPath);
    const auto Templates = [this] {
        QStringList Files;
        for (const QFileInfo& Info : QDir(AppPath + QStringLiteral("Frf")).entryInfoList({QStringLiteral("*.frf")})) {
            QFile F(Info.filePath());
            Files << Info.fileName() + u':' + QString::fromLatin1(F.open(QIODevice::ReadOnly) ? F.readAll().toHex() : "");
        }
        return Files;
    };
    const QStringList Before = Templates();
    ASSERT_EQ(Before.size(), 8);
    NameSalesman(1, QStringLiteral("张三"), QString(), QStringLiteral("业务管理；财务管理；"));
    NameSalesman(2, QStringLiteral("李四"), QString(), QString());
    Exec(QStringLiteral("Insert Into Customer (CustomerName, CustomerMan) Values ('甲', '张三'), ('乙', '李四')"));
    Exec(QStringLiteral("Insert Into Bill (BillKind, BillSum, BillSerial, BillUser, BillMan) "
                        "Values ('销售开单', 1000, 'XS1001', '甲', '张三')"));
    Exec(QStringLiteral("Insert Into Account (AccountName, AccountMan) Values ('现金', '张三')"));
    Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyUser, MoneyIn, MoneySum, MoneySerial, MoneyMan) "
                        "Select Max(AccountIndex), '甲', 400, 400, 'SK1001', '张三' From Account"));
    FormBuySell->Mode = QStringLiteral("修改");
    FormBuySell->Kind = QStringLiteral("销售开单");
    FormBuySell->BillIndex = Scalar(QStringLiteral("Select Max(BillIndex) From Bill")).toInt();
    FormGetPay->Kind = QStringLiteral("财务收入单");
    FormGetPay->Mode = QStringLiteral("修改");
    FormGetPay->MoneyIndex = Scalar(QStringLiteral("Select Max(MoneyIndex) From MoneyTable")).toInt();

    int Designed = 0;
    DesignerClass = [&](uint8_t) -> TfrReportDesigner* {
        ++Designed;
        return nullptr;
    };
    const std::pair<const char*, std::function<void()>> Prints[] = {
        {"document", [] { FormBuySell->ShowModal(); }},
        {"receipt", [] { FormGetPay->ShowModal(); }},
        {"list",
         [] {
             FormBillReport->Button1->Click();
             FormMain->BillPrintButton->Click();
         }},
        {"month", [] { FormMain->BigReport->Click(); }},
    };
    const struct
    {
        const char* Who;
        TSpeedButton* Button;
        const char* Offered;   // the page commands of each preview, the designer's openings, the files saved
    } Rows[] = {
        {"张三", FormLogin->Man[0], "document:|receipt:|list:|month:|0|"},
        // Neither reaches the lists and the monthly reports: their pages are hidden.
        {"管理员", FormLogin->SpeedButton3,
         "document:Edit page,Add page,Delete page|receipt:Edit page,Add page,Delete page|list:none|month:none|2|"
         "Bill.frf.frp"},
        {"李四", FormLogin->Man[1], "document:|receipt:|list:none|month:none|0|"},   // without rights
        {"财务主管", FormLogin->SpeedButton1, "document:|receipt:|list:|month:|0|"},
        {"财务总监", FormLogin->SpeedButton2, "document:|receipt:|list:|month:|0|"},
        {"总经理", FormLogin->SpeedButton4, "document:|receipt:|list:|month:|0|"},
    };
    bool First = true;
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Who);
        {
            TModalHandlers Handlers(User({Press(Row.Button)}), nullptr);
            if (First)
                FormMain->Show();
            else
                FormMain->Login->Click();
            First = false;
        }
        ASSERT_EQ(CurrentUser, QString::fromUtf8(Row.Who));
        Designed = 0;
        QStringList Seen;
        for (const auto& [Kind, Print] : Prints) {
            QString Offered = QStringLiteral("none");
            TModalHandlers Handlers(
                [&](TForm* Form) {
                    if (Form == FormBuySell)
                        FormBuySell->SpeedButton1->Click();
                    else if (Form == FormGetPay)
                        FormGetPay->PrintButton->Click();
                    auto* Preview = dynamic_cast<TfrPreviewForm*>(Form);
                    if (!Preview)
                        return RunProgress(Form) ? mrNone : mrCancel;
                    QStringList Items;
                    for (const TMenuItem* Item : {Preview->EditPageItem, Preview->AddPageItem, Preview->DelPageItem}) {
                        if (Item->Visible())
                            Items << Item->Caption();
                    }
                    Offered = Items.join(u',');
                    for (const Qt::Key Key : {Qt::Key_E, Qt::Key_S}) {
                        QKeyEvent Event(QEvent::KeyPress, Key, Qt::ControlModifier);
                        QCoreApplication::sendEvent(Preview->ScrollBox1, &Event);
                    }
                    return mrOk;
                },
                [](const TMessageRequest&) { return mrOk; },
                [this](const TFileRequest&) { return AppPath + QStringLiteral("Frf/Bill.frf"); });
            Print();
            Seen << QString::fromUtf8(Kind) + u':' + Offered;
        }
        const QStringList Saved = QDir(AppPath + QStringLiteral("Frf")).entryList({QStringLiteral("*.frp")});
        for (const QString& Name : Saved)
            QFile::remove(AppPath + QStringLiteral("Frf/") + Name);
        EXPECT_EQ(Seen.join(u'|') + u'|' + QString::number(Designed) + u'|' + Saved.join(u','),
                  QString::fromUtf8(Row.Offered));
        EXPECT_EQ(Templates(), Before);
        // The report keeps its own setting for the next preview and the designer.
        EXPECT_TRUE(FormMain->frReport1->ModifyPrepared());
    }
}
