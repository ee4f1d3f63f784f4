// The preview's commands through the modal seam: links, find, removing and
// adding pages, prepared report files, printing to PDF on the virtual
// printer, page setup and the report's show-prepared call.
#include "PreviewTestUtil.h"

#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestRender.h"
#include "report/engine/FR_ClassDesigner.h"
#include "report/engine/FR_PreviewSearch.h"
#include "report/engine/FR_PrintDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>

using namespace previewtest;
using namespace uitest;

// Each row puts the link on the first prepared page and adds three more. It clicks the link from
// page 2 and checks where the preview lands. "@3" goes to page 3. "@" and "@0" both go to page 1.
// "@99" and "@abc" leave the preview on page 2, and only the numbered forms show a hint.
TEST_F(TPreviewTest, LinksJumpOnlyToPagesThatExist)
{
    // Link text, the current page after clicking it from page 2, the hint.
    const std::tuple<const char*, int, const char*> Rows[] = {
        {"@3", 3, "Page 3"}, {"@", 1, ""}, {"@0", 1, "Page 0"}, {"@99", 2, "Page 99"}, {"@abc", 2, ""},
    };
    for (const auto& [Link, Page, Hint] : Rows) {
        SCOPED_TRACE(Link);
        // Clearing first keeps the linked page at index 0 in every row, so the rectangle mapped
        // below stays the same.
        Report->EMFPages()->Clear();
        AddPreparedPage(Report->EMFPages(), {{"URL1", Link, QRect(100, 100, 200, 20)}});
        AddPages(3);
        TfrPreviewForm* F = Open(1000, 700, 50);   // page 1 at 10,10, half size
        F->CurPage = 2;
        // At half size the link's rectangle 100,100 200x20 lands at 50..150 by 50..60. With the
        // page at 10,10 that becomes 60..160 by 60..70, so 85,65 falls inside it.
        const QPoint OnLink(10 + 75, 10 + 55);
        Mouse(F->PaintBox, QEvent::MouseMove, OnLink);
        EXPECT_EQ(F->PaintBox->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(F->Label2->text(), Hint);
        Click(F->PaintBox, OnLink);
        EXPECT_EQ(F->CurPage, Page);
        // A point at y 210 is far below the link's 60..70 band, so the cursor has to change back
        // from the pointing hand.
        Mouse(F->PaintBox, QEvent::MouseMove, QPoint(10 + 75, 10 + 200));
        EXPECT_NE(F->PaintBox->cursor().shape(), Qt::PointingHandCursor);
        // Every row opens a new form, so this one is disconnected before the next row clears the
        // pages.
        F->Disconnect();
    }
}

TEST_F(TPreviewTest, FindAcrossPagesWithAndWithoutCase)
{
    // Three pages: "Total" on page 1 at top 100, nothing on page 2, and "TOTAL" at 100 plus
    // "total" at 300 on page 3.
    AddPreparedPage(Report->EMFPages(), {{"Memo1", "Total amount", QRect(100, 100, 300, 20)}});
    AddPreparedPage(Report->EMFPages(), {{"Memo1", "nothing here", QRect(100, 100, 300, 20)}});
    AddPreparedPage(Report->EMFPages(), {{"Memo1", "TOTAL due", QRect(100, 100, 300, 20)},
                                         {"Memo2", "the total again", QRect(100, 300, 300, 20)}});
    // The expected hits follow from tops divided by 100. With any case, "total" matches 1:1, 3:1
    // and 3:3. With case on, it matches only "the total again" at 3:3. Searching from page 2 skips
    // page 1.
    struct TRow
    {
        const char* Name;
        const char* Text;
        bool Case;
        bool FromCurrent;     // from page 2, else from the first page
        const char* Hits;     // page:top / 100 of the search and each F3, "-" when none
    };
    const TRow Rows[] = {
        {"AnyCase", "total", false, false, "1:1 3:1 3:3 -"},
        {"CaseSensitive", "total", true, false, "3:3 -"},
        {"FromTheCurrentPage", "TOTAL", false, true, "3:1 3:3 -"},
        {"NotThere", "sum", false, false, "-"},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        TfrPreviewForm* F = Open(800, 600, 100);
        F->CurPage = 2;
        // The handler fills in the search form as a user would: the text, the case box, and RB2
        // (from current) or RB1 (from first). It then presses Button1.
        TModalHandlers Handlers(
            [&](TForm* Form) -> TModalResult {
                auto* Find = dynamic_cast<TfrPreviewSearchForm*>(Form);
                Find->Edit1->setText(Row.Text);
                Find->CB1->setChecked(Row.Case);
                (Row.FromCurrent ? Find->RB2 : Find->RB1)->setChecked(true);
                Find->Button1->Click();
                return mrNone;
            },
            nullptr);
        QStringList Hits;
        F->FindBtnClick();
        // Hits starts empty and its joined text ends in "" rather than "-", so the loop always
        // records at least once. It stops after a "-" or after four rounds. Each round after the
        // first comes from F3 repeating the search.
        for (int Round = 0; Round < 4 && Hits.join(u' ').right(1) != "-"; ++Round) {
            Hits << (F->Found ? QStringLiteral("%1:%2").arg(F->CurPage).arg(F->FoundRect.top() / 100) : "-");
            int Key = VK_F3;
            F->FormKeyDown(Key, TShiftState());
        }
        EXPECT_EQ(Hits.join(u' '), Row.Hits);
        F->Disconnect();
    }
}

TEST_F(TPreviewTest, FoundTextIsInvertedOnScreen)
{
    AddPages(2);
    TfrPreviewForm* F = Open(800, 600, 100);
    F->FindText = "PAGE 2";
    F->FindNext();
    ASSERT_EQ(F->CurPage, 2);
    // FoundRect is in page coordinates. Adding the page's top-left and the preview's scroll
    // offsets moves it into paint box pixels.
    const QRect Hit = F->FoundRect.translated(F->EMFPages->Items(1)->PageRect.topLeft() + QPoint(F->OfsX, F->OfsY));
    ASSERT_TRUE(QRect(0, 0, 800, 600).contains(Hit)) << "scrolled into view";
    const QImage& I = *F->PaintBox->Canvas()->Image();
    int Dark = 0;
    // Every pixel of the hit darker than mid-grey is counted. More than half of the area must be
    // dark for the text to count as inverted.
    for (int Y = Hit.top(); Y <= Hit.bottom(); ++Y)
        for (int X = Hit.left(); X <= Hit.right(); ++X)
            Dark += qGray(I.pixel(X, Y)) < 128;
    EXPECT_GT(Dark * 2, Hit.width() * Hit.height()) << "white paper under the text turned black";
    EXPECT_EQ(Pixel(I, Hit.right() + 3, Hit.top()), 0xFFFFFFu) << "beside it the paper stays";
    F->Disconnect();
}

TEST_F(TPreviewTest, RemovingAndAddingPages)
{
    AddPages(1);
    TfrPreviewForm* F = Open();
    TModalHandlers Handlers(nullptr, [](const TMessageRequest&) { return mrYes; });
    // With a single page the menu item is disabled. The click below must neither ask a question
    // nor remove the page.
    EXPECT_FALSE(F->DelPageItem->Enabled()) << "a single page cannot be removed";
    F->DelPageClick();
    EXPECT_EQ(F->PageCount(), 1);
    EXPECT_TRUE(TModalSeam::Messages().empty());
    F->Disconnect();

    AddPages(2);
    F = Open();
    // The same question is asked twice. The No answer keeps all three pages and Yes removes page
    // 2, which leaves two pages with page 1 current.
    for (TModalResult Answer : {mrNo, mrYes}) {
        TModalHandlers Asked(nullptr, [&](const TMessageRequest&) { return Answer; });
        F->CurPage = 2;
        F->DelPageClick();
        EXPECT_EQ(TModalSeam::Messages().at(0).Describe(), "Confirm|Remove this page?|question|Yes,No");
    }
    EXPECT_EQ(F->PageCount(), 2);
    EXPECT_EQ(F->CurPage, 1);
    // The text of the old third page is now found on page 2, which shows it was page 2 that went.
    F->FindText = "PAGE 3";
    F->FindNext();
    EXPECT_EQ(F->CurPage, 2) << "page 2 went, page 3 stays";

    // Adding needs a designer; the blank page goes before the current one.
    F->AddPageClick();
    // Without a designer class the click changes nothing.
    EXPECT_EQ(F->PageCount(), 2);
    // Any designer class is enough, even one whose factory returns nullptr.
    DesignerClass = [](uint8_t) { return nullptr; };
    F->AddPageClick();
    DesignerClass = nullptr;
    EXPECT_EQ(F->PageCount(), 3);
    // The search left page 2 current, so the blank page goes in at zero-based index 1.
    // ObjectsToPage loads that entry's objects so they can be counted.
    F->EMFPages->ObjectsToPage(1);
    EXPECT_EQ(F->EMFPages->Items(1)->PageObject->Count(), 0);
    F->Disconnect();
}

TEST_F(TPreviewTest, PreparedReportFileRoundTripThroughTheDialogs)
{
    AddPages(3);
    TfrPreviewForm* F = Open();
    const QString Path = Folder.filePath("saved");
    // The save handler returns a name without an extension, and the saved file appears with ".frp"
    // added.
    TModalHandlers Saving(nullptr, nullptr, [&](const TFileRequest& R) {
        EXPECT_TRUE(R.Save);
        EXPECT_EQ(R.NameFilters, QStringList{"Report file (*.frp) (*.frp)"});
        return Path;
    });
    F->SaveBtnClick();
    ASSERT_TRUE(QFile::exists(Path + ".frp"));
    EXPECT_EQ(F->PageCount(), 3) << "connected again";
    F->Disconnect();

    // A separate report and preview form read the file back, so nothing is shared with the first
    // form.
    TfrReport Other;
    TfrPreviewForm G;
    G.Connect(&Other);
    // The paint box gets a size before loading so the pages have room to be laid out.
    G.PaintBox->resize(800, 600);
    TModalHandlers Opening(nullptr, nullptr, [&](const TFileRequest&) { return Path + ".frp"; });
    G.LoadBtnClick();
    ASSERT_EQ(G.PageCount(), 3);
    EXPECT_EQ(G.Label1->text(), "Page 1/3");
    G.FindText = "PAGE 3";
    G.FindNext();
    EXPECT_EQ(G.CurPage, 3);

    // A damaged file is named and the pages shown stay.
    QFile Bad(Folder.filePath("bad.frp"));
    ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
    // Eight bytes that the preview cannot load as a prepared report.
    Bad.write(QByteArray("\x19\x00\x00\x00\x05\x00\x00\x00", 8));
    Bad.close();
    // The message is answered with Ok, and the file request offers the damaged file.
    TModalHandlers Damaged(nullptr, [](const TMessageRequest&) { return mrOk; },
                           [&](const TFileRequest&) { return Bad.fileName(); });
    G.LoadBtnClick();
    // Exactly one message names the failure, and the three pages already loaded remain.
    EXPECT_EQ(TModalSeam::Messages().size(), 1u);
    EXPECT_EQ(G.PageCount(), 3);
    G.Disconnect();
}

// A key does what its button does only where the report shows the button:
// a preview without Save or Open asks for no file on Ctrl+S or Ctrl+O.
TEST_F(TPreviewTest, KeysActOnlyForTheButtonsShown)
{
    AddPages(1);
    // Each key appears twice: once with a button set that lacks its button and once with only that
    // button. Asked holds the shown form's object name, "save" or "open" for a file request, or
    // stays empty when nothing was asked.
    const struct { TfrPreviewButtons Buttons; int Key; const char* Asked; } Rows[] = {
        {pbZoom | pbPrint | pbFind | pbExit, 'S', ""}, {pbSave, 'S', "save"},
        {pbZoom | pbPrint | pbFind | pbExit, 'O', ""}, {pbLoad, 'O', "open"},
        {pbZoom, 'P', ""},                             {pbPrint, 'P', "frPrintForm"},
        {pbZoom, 'F', ""},                             {pbFind, 'F', "frPreviewSearchForm"},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(QString(QChar(Row.Key)).toStdString() + " " + std::to_string(Row.Buttons));
        Report->SetPreviewButtons(Row.Buttons);
        TfrPreviewForm* F = Open();
        QString Asked;
        // Cancelling the form and returning an empty file name stop each command at its first
        // question.
        TModalHandlers Asking([&](TForm* Form) { Asked = Form->objectName(); return mrCancel; }, nullptr,
                              [&](const TFileRequest& R) { Asked = R.Save ? "save" : "open"; return QString(); });
        int Key = Row.Key;
        F->FormKeyDown(Key, TShiftState{ssCtrl});
        EXPECT_EQ(Asked, Row.Asked);
        F->Disconnect();
    }
}

// The PDF's text is read back with pdftotext, so the test cannot run without it.
TEST_F(TPreviewTest, PrintsToPdfOnTheVirtualPrinter)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    AddPages(3);
    Report->SetTitle("Receipt");
    // Page list typed (nullptr: all), dialog confirmed, the pages' texts in
    // the PDF (nullptr: no file).
    const std::tuple<const char*, const char*, bool, const char*> Rows[] = {
        {"AllPages", nullptr, true, "Page 1|Page 2|Page 3"},
        {"ARange", "2-3", true, "Page 2|Page 3"},
        {"AListSelectingNoPagePrintsNothing", "5-2", true, nullptr},
        {"CancelledDialog", nullptr, false, nullptr},
    };
    for (const auto& [Name, Range, Confirm, Text] : Rows) {
        SCOPED_TRACE(Name);
        TfrPreviewForm* F = Open();
        EXPECT_TRUE(F->PrintBtn->Enabled()) << "the virtual printer counts as a printer";
        const QString Pdf = Folder.filePath(QString::fromLatin1(Name) + ".pdf");
        QString Proposed;
        // The print form handler ticks RB3 and types the list only when a range is given. The file
        // handler records the proposed name and returns this row's PDF path.
        TModalHandlers Handlers(
            [&](TForm* Form) -> TModalResult {
                auto* Print = dynamic_cast<TfrPrintForm*>(Form);
                Print->RB3->setChecked(Range != nullptr);
                Print->E2->setText(Range);
                return Confirm ? mrOk : mrCancel;
            },
            nullptr,
            [&](const TFileRequest& R) {
                Proposed = R.FileName;
                return Pdf;
            });
        F->PrintBtnClick();
        // The proposed name is the report title plus ".pdf". It is only asked for once the print
        // form is confirmed.
        EXPECT_EQ(Proposed, Confirm ? "Receipt.pdf" : "");
        QStringList Lines;
        if (QFile::exists(Pdf)) {
            QProcess P;
            P.start("pdftotext", {Pdf, "-"});
            P.waitForFinished();
            // With "-" as its output, pdftotext writes to standard output. Form feeds between
            // pages are dropped, and only lines starting with "Page" are kept.
            for (const QString& L : QString::fromUtf8(P.readAllStandardOutput()).remove(u'\f').split(u'\n'))
                if (L.startsWith("Page"))
                    Lines << L.trimmed();
        }
        EXPECT_EQ(Lines.join(u'|'), Text ? Text : "");
        // "5-2" is confirmed yet selects no page, so, as with a cancelled dialog, no file may
        // appear.
        EXPECT_EQ(QFile::exists(Pdf), Text != nullptr);
        EXPECT_EQ(F->PageCount(), 3) << "connected again";
        F->Disconnect();
    }
}

TEST_F(TPreviewTest, PageSetupConfirmedUnchangedKeepsTheMargins)
{
    AddPages(1);
    // Margins in layout pixels; the dialog shows hundredths of a millimetre.
    const std::array<int32_t, 4> Rows[] = {{0, 0, 0, 0}, {10, 37, 55, 1}, {18, 36, 72, 99}};
    for (const auto& Margins : Rows) {
        SCOPED_TRACE(Margins[1]);
        // The four margins go into the first prepared page in left, top, right, bottom order, the
        // same order compared below.
        std::copy(Margins.begin(), Margins.end(), Report->EMFPages()->Items(0)->PageMargins);
        QMargins Shown;
        // The dialog stub records what it was shown and confirms without changing anything.
        frPageSetupDialog = [&](TDeviceMode&, QMargins& M) {
            Shown = M;
            return true;
        };
        Open()->PageSetupBtnClick();
        frPageSetupDialog = nullptr;
        const TfrPage* Page = Report->Pages()->Pages(0);
        // 18 pixels stand for 500 hundredths of a millimetre. For example, 37 px gives 37 * 500 /
        // 18 = 1027.8, which is shown as 1028.
        EXPECT_EQ(Shown.top(), qRound(Margins[1] * 500 / 18.0));
        // Confirming unchanged values must give back exactly the original pixels, with no drift
        // from converting there and back.
        EXPECT_EQ(QList<int32_t>({Page->LeftMargin, Page->TopMargin, Page->RightMargin, Page->BottomMargin}),
                  QList<int32_t>(Margins.begin(), Margins.end()));
        Form->Disconnect();
    }
    // A landscape choice turns the report's pages.
    frPageSetupDialog = [](TDeviceMode& Mode, QMargins&) { Mode.Orientation = dmoLandscape; return true; };
    Open()->PageSetupBtnClick();
    frPageSetupDialog = nullptr;
    // Choosing landscape makes the report's first page 2970 wide.
    EXPECT_EQ(Report->Pages()->Pages(0)->Width, 2970);
    Form->Disconnect();
}

// A custom 300 x 100 mm landscape sheet is laid out 300 mm across and 100 mm
// down: the page setup judges the margins chosen for it so.
TEST_F(TPreviewTest, PageSetupJudgesACustomLandscapeSheetAsLaidOut)
{
    // 12000 hundredths is 120 mm, which becomes 12000 * 18 / 500 = 432 px each side and fits
    // across 300 mm. Margins of 100 mm top and bottom fill the 100 mm height, so the margins stay
    // at zero and a message is shown.
    const struct { const char* Name; QMargins Hundredths; const char *Margins, *Message; } Rows[] = {
        {"120 mm left and right fit across", QMargins(12000, 0, 12000, 0), "432,0,432,0", ""},
        {"100 mm top and bottom leave nothing down", QMargins(0, 10000, 0, 10000), "0,0,0,0",
         "The margins leave no room on the paper."},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        TfrPage* Page = Report->Pages()->Pages(0);
        // Each row starts the page from zero margins on a 3000 x 1000 custom landscape sheet.
        Page->LeftMargin = Page->TopMargin = Page->RightMargin = Page->BottomMargin = 0;
        Page->ChangePaper(frCustomPaper, 3000, 1000, 0xFFFF, poLandscape);
        // Preparing first gives the preview pages to open.
        ASSERT_TRUE(Report->PrepareReport());
        TModalHandlers Seam(nullptr, [](const TMessageRequest&) { return mrOk; });
        frPageSetupDialog = [&](TDeviceMode&, QMargins& M) {
            M = Row.Hundredths;
            return true;
        };
        Open()->PageSetupBtnClick();
        frPageSetupDialog = nullptr;
        // The page as the preparation after the setup read it back.
        Page = Report->Pages()->Pages(0);
        EXPECT_EQ(QStringLiteral("%1,%2,%3,%4").arg(Page->LeftMargin).arg(Page->TopMargin).arg(Page->RightMargin)
                      .arg(Page->BottomMargin),
                  QString::fromLatin1(Row.Margins));
        EXPECT_EQ(TModalSeam::MessageTexts().join(u'|'), QString::fromLatin1(Row.Message));
        // The sheet keeps its 3000 x 1000 size whether or not the margins were taken.
        EXPECT_EQ(QStringLiteral("%1x%2").arg(Page->Width).arg(Page->Height), QStringLiteral("3000x1000"));
        Form->Disconnect();
    }
}

TEST_F(TPreviewTest, ShowPreparedReportOpensTheWindowModally)
{
    Report->SetTitle("Receipt");
    Report->SetPreviewButtons(pbZoom | pbPrint | pbFind | pbExit);
    Report->SetGrayedButtons(true);
    int Shown = 0;
    TModalHandlers Handlers(
        [&](TForm* Form) -> TModalResult {
            auto* F = dynamic_cast<TfrPreviewForm*>(Form);
            ++Shown;
            EXPECT_EQ(F->Caption(), "Preview - Receipt");
            EXPECT_EQ(F->PageCount(), 2);
            // While the window is shown it holds the prepared pages, so the report's own list is
            // empty.
            EXPECT_EQ(Report->EMFPages()->Count(), 0) << "the window holds the pages";
            QString Visible;
            // The order is Zoom, Load, Save, Print, PageSetup, Find, Help, Exit. "+--+-+-+" means
            // Zoom, Print, Find and Exit show, exactly the buttons set above.
            for (TfrSpeedButton* B : {F->ZoomBtn, F->LoadBtn, F->SaveBtn, F->PrintBtn, F->PageSetupBtn, F->FindBtn,
                                      F->HelpBtn, F->ExitBtn})
                Visible += B->isHidden() ? u'-' : u'+';
            EXPECT_EQ(Visible, "+--+-+-+");
            EXPECT_FALSE(F->Sep1->isHidden() || F->Sep3->isHidden());
            EXPECT_TRUE(F->PrintBtn->GrayedInactive()) << "the report's GrayedButtons";
            EXPECT_FALSE(F->EditPageItem->Visible()) << "no designer installed";
            // Laid out for the box the shown window gave it.
            const QRect Last = F->EMFPages->Items(1)->PageRect;
            // The scroll range runs to the last page's bottom plus 10, minus the paint box height,
            // and is never below zero.
            EXPECT_EQ(F->VScrollBar->Max(), std::max(0, Last.top() + Last.height() - F->PaintBox->height() + 10));
            EXPECT_GT(F->PaintBox->height(), 300);
            // Only when TB_IMAGES_DIR is set does the test zoom to page width and save a picture
            // of the window there.
            const QString Keep = QString::fromLocal8Bit(qgetenv("TB_IMAGES_DIR"));
            if (!Keep.isEmpty()) {
                F->ZoomMenuClick(zmPageWidth);
                RenderToPng(F, Keep + QStringLiteral("/preview.png"));
            }
            // The Exit button closes the window itself, so the handler returns mrNone.
            F->ExitBtn->Click();
            return mrNone;
        },
        nullptr);
    // The report has no prepared pages yet, so no window may open.
    Report->ShowPreparedReport();
    EXPECT_EQ(Shown, 0) << "no pages, no window";
    const int C = frtaCenter | frtaMiddle;
    const int M = frtaMiddle;
    AddPreparedPage(Report->EMFPages(), {{"Memo1", "收款单", QRect(229, 60, 300, 40), clNone, 0, 20, C},
                                         {"Memo2", "日期：2024-03-05", QRect(60, 120, 300, 24), clNone, 0, 10, M},
                                         {"Memo3", "客户", QRect(60, 150, 120, 30), clNone, 15, 10, C},
                                         {"Memo4", "华北机电有限公司", QRect(180, 150, 518, 30), clNone, 15, 10, M},
                                         {"Memo5", "金额", QRect(60, 180, 120, 30), clNone, 15, 10, C},
                                         {"Memo6", "123.45", QRect(180, 180, 518, 30), clNone, 15, 10, M},
                                         {"Memo7", "大写", QRect(60, 210, 120, 30), clNone, 15, 10, C},
                                         {"Memo8", "壹佰贰拾叁元肆角伍分", QRect(180, 210, 518, 30), clNone, 15, 10, M}});
    // A second page is added, which gives the two pages the handler expects.
    AddPages(1);
    Report->ShowPreparedReport();
    EXPECT_EQ(Shown, 1);
    // Showing the prepared report leaves this report as the current one.
    EXPECT_EQ(CurReport, Report.get());
}
