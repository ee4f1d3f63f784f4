// The main window's design action: the designer opens on frReport1.
#include "ProgramFixture.h"
#include "PrintTestUtil.h"

#include "app/BillReportForm.h"
#include "app/BuySellForm.h"
#include "app/GetPayForm.h"
#include "app/MoneyReportForm.h"
#include "app/ProgressForm.h"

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
