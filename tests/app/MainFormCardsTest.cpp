// The card pages on the main window: the login's refresh, the boxes and the
// working day that reorder and recount them, hover, clicks and new accounts.
#include "ProgramFixture.h"

#include "app/BuySellForm.h"
#include "app/CardPage.h"
#include "app/GetPayForm.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestRender.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QLabel>
#include <algorithm>
#include <map>

namespace {

// 15 March 2024; the SetUp data falls on the 14th and the 15th, so moving one day changes what
// each page counts.
const TDateTime TheWorkingDay = EncodeDate(2024, 3, 15);

// Joins the names of the visible cards, in page order and separated by commas. Hidden panels are
// skipped, so an empty page gives an empty text.
QString Names(const TCardPage* Page)
{
    QStringList N;
    for (int I = 0; I < CardsPerPage; ++I)
        if (!Page->Panels[I]->isHidden())
            N << Page->Names[I]->text();
    return N.join(u',');
}

} // namespace

// Logs in through FormLogin while FormMain shows, then fixes the working day and fills every page.
class MainFormCards : public TProgramFixture
{
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        for (const char* Name : {"甲", "乙"})
            Exec(QStringLiteral("Insert Into Customer (CustomerName) Values ('%1')").arg(QString::fromUtf8(Name)));
        // 甲 has a sale of 100 on the 14th and 乙 a purchase of -50 on the 15th.
        Exec(QStringLiteral("Insert Into Bill (BillKind, BillUser, BillSum, BillCreateTime) Values "
                            "('销售开单', '甲', 100, '2024-03-14 00:00:00'), ('采购开单', '乙', -50, '2024-03-15 00:00:00')"));
        // Both money rows fall on the 15th: 甲 +30 and 乙 -20.
        Exec(QStringLiteral("Insert Into MoneyTable (MoneyUser, MoneySum, MoneyCreateTime) Values "
                            "('甲', 30, '2024-03-15 00:00:00'), ('乙', -20, '2024-03-15 00:00:00')"));
        Exec(QStringLiteral("Insert Into Account (AccountName, AccountBase, AccountMan) Values ('现金', 10, '财务主管')"));
        // The login is played by pressing SpeedButton4; no message handler is installed.
        TModalHandlers Handlers(User({Press(FormLogin->SpeedButton4)}), nullptr);
        FormMain->Show();
        ASSERT_FALSE(Application()->Terminated());
        // The working day is set before RefreshAll, so "today" means the 15th.
        FormMain->SetWorkingDay(TheWorkingDay);
        FormMain->RefreshAll();
    }
};

TEST_F(MainFormCards, RefreshAllFillsTheFourPages)
{
    // The defaults: customers by number descending, today's documents by record number descending.
    EXPECT_EQ(Names(FormMain->CustomerCards), QStringLiteral("乙,甲"));
    // Only 乙's bill falls on the 15th.
    EXPECT_EQ(Names(FormMain->BillCards), QStringLiteral("乙"));
    EXPECT_EQ(Names(FormMain->MoneyCards), QStringLiteral("乙,甲"));
    EXPECT_EQ(Names(FormMain->AccountCards), QStringLiteral("现金"));
    EXPECT_EQ(FormMain->AccountCards->SumLabel->text(), QStringLiteral("合计：10 元"));
    // Card 1 is 甲, second in descending order, showing its sale of 100.
    EXPECT_EQ(FormMain->CustomerCards->Moneys[1]->text(), QStringLiteral("100 元"));
    EXPECT_EQ(FormMain->findChild<QLabel*>(QStringLiteral("CustomerSum"))->text(), QStringLiteral("共 2 记录，第 1/1 页"));
    // The money page builds at least fifteen named panels.
    EXPECT_NE(FormMain->findChild<TCardPanel*>(QStringLiteral("MoneyPanel15")), nullptr);
}

TEST_F(MainFormCards, BoxesReorderAndRecountTheirPage)
{
    // Money cards switch to ascending order.
    FormMain->ComboBox12->setCurrentIndex(0); // 按升序排
    EXPECT_EQ(Names(FormMain->MoneyCards), QStringLiteral("甲,乙"));
    // This month's documents also bring in 甲's bill of the 14th.
    FormMain->ComboBox3->setCurrentIndex(1); // 当月单据
    EXPECT_EQ(Names(FormMain->BillCards), QStringLiteral("乙,甲"));
    // Customers switch to ascending order.
    FormMain->ComboBox7->setCurrentIndex(0);
    EXPECT_EQ(Names(FormMain->CustomerCards), QStringLiteral("甲,乙"));
}

TEST_F(MainFormCards, TheDayBeforeCountsLess)
{
    // The day moves back to the 14th. Only 甲's bill falls on it, and no money row does, so the
    // no-data picture shows.
    FormMain->BitBtn1->Click();
    EXPECT_EQ(Names(FormMain->BillCards), QStringLiteral("甲"));
    EXPECT_EQ(Names(FormMain->MoneyCards), QString());
    EXPECT_FALSE(FormMain->MoneyCards->NoDataImage->isHidden());
    // 甲 owes its sale of the 14th; its receipt of the 15th is not yet counted.
    EXPECT_EQ(FormMain->CustomerCards->Extras[1]->text(), QStringLiteral("100 元"));
    // Back on the 15th, 甲's receipt counts: 100 - 30 = 70.
    FormMain->BitBtn2->Click();
    EXPECT_EQ(FormMain->CustomerCards->Extras[1]->text(), QStringLiteral("70 元"));
}

TEST_F(MainFormCards, HoverByPageWord)
{
    // The number is one-based, so 2 lights Panels[1], and only on the page named by the word.
    FormMain->HighlightCard(QStringLiteral("Money"), 2);
    EXPECT_EQ(FormMain->MoneyCards->Panels[1]->Color(), CardHotColor);
    EXPECT_EQ(FormMain->BillCards->Panels[1]->Color(), clBtnFace);
    // 0 clears the highlight.
    FormMain->HighlightCard(QStringLiteral("Money"), 0);
    EXPECT_EQ(FormMain->MoneyCards->Panels[1]->Color(), clBtnFace);
}

// A record gone before its card's click opens nothing; one gone while the
// receipt window shows it refuses its OK. Either way the page is read again
// and shows what the file holds.
TEST_F(MainFormCards, VanishedDocumentCardOpensNothing)
{
    // The windows the cards open are there, so only the check keeps them shut.
    FormBuySell = new TFormBuySell();
    FormGetPay = new TFormGetPay();
    struct TCase { const char* Table; TCardPage* Page; bool InWindow; };
    const TCase Cases[] = {{"Bill", FormMain->BillCards, false},
                           {"MoneyTable", FormMain->MoneyCards, false},
                           {"MoneyTable", FormMain->MoneyCards, true}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Table) + (C.InWindow ? " in the window" : ""));
        // A fresh receipt each round, since the round before deleted every row of its table.
        Exec(QStringLiteral("Insert Into MoneyTable (MoneyAccount, MoneyUser, MoneyReason, MoneyIn, MoneySum, MoneyType, "
                            "MoneyToken, MoneyCreateTime) Values (2, '甲', '商品销售', 5, 5, '货款', '现金', "
                            "'2024-03-15 00:00:00')"));
        FormMain->RefreshAll();
        const QString Delete = QStringLiteral("Delete From ") + QString::fromLatin1(C.Table);
        // The not-in-window cases delete before the click, so the click meets no record.
        if (!C.InWindow)
            Exec(Delete);
        // Modes are cleared so a window that was handed the card would show a non-empty mode.
        FormBuySell->Mode = FormGetPay->Mode = QString();
        // This runs only if a window opens. It deletes the rows while the window shows them, then
        // presses OK.
        TModalHandlers Handlers(
            [&](TForm*) {
                Exec(Delete);
                FormGetPay->BitBtn1->Click();
                return mrNone;
            },
            [](const TMessageRequest&) { return mrOk; });
        C.Page->Panels[0]->Click();
        if (!C.InWindow) {
            EXPECT_EQ(FormBuySell->Mode + FormGetPay->Mode, QString()) << "a window was handed the card";
        }
        EXPECT_EQ(TModalSeam::MessageTexts().join(u'|'), QStringLiteral("找不到要修改的记录"));
        EXPECT_EQ(Names(C.Page), QString()) << "the page shows a record the file does not hold";
    }
    // The test created both windows, so it deletes them and clears the globals.
    delete FormGetPay;
    FormGetPay = nullptr;
    delete FormBuySell;
    FormBuySell = nullptr;
}

TEST_F(MainFormCards, NewAccountShowsOnItsPage)
{
    TModalHandlers Handlers(nullptr, [](const TMessageRequest&) { return mrOk; });
    // New account 银行 with a base of 5.
    FormMain->AddNewAccount(QStringLiteral("银行"), 5);
    EXPECT_EQ(TModalSeam::MessageTexts(), QStringList{QStringLiteral("帐户　银行　新增成功")});
    EXPECT_EQ(Names(FormMain->AccountCards), QStringLiteral("现金,银行"));
    // 10 + 5 = 15.
    EXPECT_EQ(FormMain->AccountCards->SumLabel->text(), QStringLiteral("合计：15 元"));
}

// The customer page of a small firm, one card under the mouse, rendered as a
// user sees it; TB_CARDS_PNG names a file to keep the picture in.
TEST_F(MainFormCards, RenderedCustomerPage)
{
    const QString Res = QCoreApplication::applicationDirPath() + QStringLiteral("/Res/");
    QDir().mkpath(AppPath + QStringLiteral("Res"));
    for (const QString& File : QDir(Res).entryList(QDir::Files))
        QFile::copy(Res + File, AppPath + QStringLiteral("Res/") + File);
    const struct
    {
        const char* Name;
        const char* Contact;
        double Sale;
        double Paid;
    } Firms[] = {
        {"华东机电设备有限公司", "王建国", 128000, 20000}, {"明达五金", "李明达", 4500, 4500},
        {"杭州西湖茶叶贸易公司", "陈静", 36500.5, 10000}, {"蓝天办公用品", "赵蓝天", -2600, 0},
        {"顺丰物流服务部", "刘顺", 0, 0},                    {"金穗粮油批发中心", "孙金穗", 88000, 88000},
        {"新世纪电脑城", "周新", 15200, 3000},              {"宏远建材", "吴宏远", -45800, -20000},
        {"佳美装饰工程有限公司", "郑佳美", 9900, 0},        {"恒通汽车配件", "冯恒通", 230000, 150000},
        {"绿源农业科技", "褚绿源", 1200, 1200},             {"长江印刷厂", "卫长江", 56000, 6000},
        {"星光文具店", "蒋星光", 380, 0}};
    Exec(QStringLiteral("Delete From Customer Where CustomerIndex > 1"));
    for (const auto& F : Firms) {
        const QString Name = QString::fromUtf8(F.Name);
        Exec(QStringLiteral("Insert Into Customer (CustomerName, CustomerContact) Values ('%1', '%2')")
                 .arg(Name, QString::fromUtf8(F.Contact)));
        // A positive sale becomes a 销售开单 and a negative one a 采购开单, with the signed sum; zero adds
        // no bill.
        if (F.Sale != 0)
            Exec(QStringLiteral("Insert Into Bill (BillKind, BillUser, BillSum, BillCreateTime) Values ('%1', '%2', %3, "
                                "'2024-03-01 00:00:00')")
                     .arg(F.Sale > 0 ? QStringLiteral("销售开单") : QStringLiteral("采购开单"), Name)
                     .arg(F.Sale));
        // A zero payment adds no money row.
        if (F.Paid != 0)
            Exec(QStringLiteral("Insert Into MoneyTable (MoneyUser, MoneySum, MoneyCreateTime) Values ('%1', %2, "
                                "'2024-03-02 00:00:00')")
                     .arg(Name)
                     .arg(F.Paid));
    }
    FormMain->ComboBox7->setCurrentIndex(0);
    FormMain->PageControl1->setCurrentIndex(0);
    FormMain->Login->LoadGlyph(AppPath + QStringLiteral("Res/GreenFish.bmp"));
    // The fifth card is put under the mouse; it is the H in the expected string.
    FormMain->HighlightCard(QStringLiteral("Customer"), 5);
    const QImage Shot = RenderWidget(FormMain);
    const QByteArray Keep = qgetenv("TB_CARDS_PNG");
    if (!Keep.isEmpty())
        Shot.save(QString::fromLocal8Bit(Keep));
    // Read from the picture, card by card: its face (H under the mouse, P
    // plain, - no card drawn) and the colour of its sales amount.
    const auto Where = [](QWidget* W) { return QRect(W->mapTo(FormMain, QPoint()), W->size()); };
    // Takes the most common colour in the rectangle, with alpha masked off; the hot colour gives
    // H, button face gives P, and anything else gives -.
    const auto Face = [&](const QRect& R) {
        std::map<QRgb, int> Count;
        for (int Y = R.top(); Y <= R.bottom(); ++Y)
            for (int X = R.left(); X <= R.right(); ++X)
                ++Count[Shot.pixel(X, Y) & 0xFFFFFF];
        const QRgb Most = std::max_element(Count.begin(), Count.end(), [](const auto& A, const auto& B) {
                              return A.second < B.second;
                          })->first;
        return Most == (ColorToQColor(CardHotColor).rgb() & 0xFFFFFF) ? u'H'
            : Most == (ColorToQColor(clBtnFace).rgb() & 0xFFFFFF)     ? u'P'
                                                                       : u'-';
    };
    // Scans row by row, and the first strongly red or strongly blue pixel decides; a rectangle
    // with neither gives a space.
    const auto Tint = [&](const QRect& R) {
        for (int Y = R.top(); Y <= R.bottom(); ++Y)
            for (int X = R.left(); X <= R.right(); ++X) {
                const QColor C = Shot.pixelColor(X, Y);
                if (C.green() < 100 && C.red() > 160 && C.blue() < 100)
                    return u'r';
                if (C.green() < 100 && C.blue() > 160 && C.red() < 100)
                    return u'b';
            }
        return u' ';
    };
    QStringList Cards;
    for (int I = 0; I < CardsPerPage; ++I) {
        const QChar Kind = Face(Where(FormMain->CustomerCards->Panels[I]));
        // Undrawn cards get only -, with no tint read.
        Cards << (Kind == u'-' ? QString(Kind) : QString(Kind) + Tint(Where(FormMain->CustomerCards->Moneys[I])));
    }
    // Fifteen cards: thirteen drawn and two empty. The fourth and eighth firms, 蓝天 and 宏远, have
    // negative sales and read red.
    EXPECT_EQ(Cards.join(u','), QStringLiteral("Pb,Pb,Pb,Pr,Hb,Pb,Pb,Pr,Pb,Pb,Pb,Pb,Pb,-,-"));
}
