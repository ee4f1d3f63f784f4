// The designer window and its inspector: rows from the selection, edits
// applied to every selected view through the one change path.
#include "DesignerTestUtil.h"

#include "report/designer/FR_Insp.h"
#include "report/designer/FR_pgopt.h"
#include "report/engine/FR_PictureView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using designertest::TDesignerTest;

class TInspectorLinkTest : public TDesignerTest
{
protected:
    // Builds the views from their text form and tells the designer the selection changed, so the
    // inspector rebuilds its rows.
    void Select(const QString& Text)
    {
        Build(Text);
        Designer->SelectionChanged();
    }
    // The row's text, or "<none>" when the property is not listed.
    QString Row(const QString& Name) const
    {
        TfrInspForm* I = Designer->InspForm;
        for (int i = 0; i < I->GetCount(); ++i)
            if (I->GetItemName(i) == Name)
                return I->GetItemText(i);
        return QStringLiteral("<none>");
    }
    // Types into a row and presses Enter, as the user does.
    void Edit(const QString& Name, const QString& Text)
    {
        // The last row with the name becomes current; if none matches, the current row is left as
        // it was.
        TfrInspForm* I = Designer->InspForm;
        for (int i = 0; i < I->GetCount(); ++i)
            if (I->GetItemName(i) == Name)
                I->SetItemIndex(i);
        I->Edit1->setText(Text);
        // QLineEdit::setText clears the modified flag, so it is set again to look like typed
        // input.
        I->Edit1->setModified(true);
        QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent synchronously, so the edit is applied before Edit returns.
        QCoreApplication::sendEvent(I->Edit1, &Enter);
    }
};

TEST_F(TInspectorLinkTest, RowsShowWhatTheSelectionHasInCommon)
{
    // Expected: "Property=Text" pairs.
    struct TCase { const char* Name; const char* Views; bool Picture; const char* Expected; } Cases[] = {
        {"nothing selected shows the page", "", false, "Type=ptReport;Name=<none>;Visible=True"},
        {"one memo", "Memo1 10,10 96x20 sel", false,
         "Name=Memo1;Left=10;Font=(Font);FrameColor=clBlack;Flags=<none>;Font.Name=<none>"},
        {"two memos alike", "Memo1 10,10 96x20 sel; Memo2 10,40 96x20 sel", false,
         "Name=<none>;Left=10;FrameColor=clBlack;Width=96"},
        {"two memos differing", "Memo1 10,10 96x20 sel; Memo2 20,40 50x20 sel", false, "Left=;Width=;Top="},
        {"memo and picture", "Memo1 10,10 96x20 sel", true, "Font=<none>;Highlight=<none>;Left=10;Visible=True"},
        {"memo and band", "Memo1 10,10 96x20 sel; Band1 band 0,40 600x40 sel", false,
         "Font=<none>;Left=;FrameColor=<none>;Visible=True"},
    };
    // Each case opens a fresh designer and then resets the designer, page and selection count, so
    // no state carries into the next case.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Open();
        // The picture is added and selected directly, and SelCount is raised by hand to keep the
        // count in step with the selection.
        if (C.Picture) {
            auto P = CreateViewByType(gtPicture, QString());
            P->SetName("Picture1");
            P->SetBounds(10, 50, 40, 40);
            P->SetSelected(true);
            ++SelCount;
            Page()->Add(std::move(P));
        }
        Select(QString::fromUtf8(C.Views));
        QStringList Got;
        // Only the properties named in Expected are looked up, and each is paired with its row
        // text, so the comparison ignores every other row.
        for (const QString& Pair : QString::fromUtf8(C.Expected).split(u';'))
            Got << Pair.section(u'=', 0, 0) + u'=' + Row(Pair.section(u'=', 0, 0));
        EXPECT_EQ(Got.join(u';'), QString::fromUtf8(C.Expected));
        Designer.reset();
        Page()->Clear();
        SelCount = 0;
    }
}

TEST_F(TInspectorLinkTest, FrameColourEditReachesEveryViewOnce)
{
    Open();
    Select("Memo1 10,10 96x20 sel; Memo2 20,40 50x20 sel");
    // Clearing the undo buffer makes Records show only this edit: one record naming both memos.
    Designer->ClearUndoBuffer();
    Edit("FrameColor", "clRed");
    EXPECT_EQ(Records(), "2:Memo1,Memo2");
    EXPECT_EQ(Page()->Objects(0)->FrameColor(), clRed);
    EXPECT_EQ(Page()->Objects(1)->FrameColor(), clRed);
    EXPECT_EQ(Row("FrameColor"), "clRed");
}

TEST_F(TInspectorLinkTest, MillimetresShownAndStoredAsPixels)
{
    Open();
    // Units 1 shows millimetres; 36 px reads 10.00, so 3.6 px per mm, and typing 20 stores 20 ×
    // 3.6 = 72 px.
    Designer->Units = 1;
    Select("Memo1 36,18 96x20 sel");
    EXPECT_EQ(Row("Left"), "10.00");
    EXPECT_EQ(Row("Top"), "5.00");
    Edit("Left", "20");
    EXPECT_EQ(Page()->Objects(0)->Left(), 72);
    EXPECT_EQ(Row("Left"), "20.00");
}

TEST_F(TInspectorLinkTest, NudgedViewsShowInTheRowsOnceTheEventLoopRuns)
{
    Open();
    Select("Memo1 10,10 96x20 sel");
    // Each Ctrl+Right moves the memo one pixel, 10 to 13 after three presses.
    for (int i = 0; i < 3; ++i) {
        int Key = VK_RIGHT;
        Designer->FormKeyDown(Key, TShiftState() << ssCtrl);
    }
    // Rows are refreshed through the event loop, so Left reads 13 only after pending events run.
    QCoreApplication::processEvents();
    EXPECT_EQ(Row("Left"), "13");
}

TEST_F(TInspectorLinkTest, RestrictedAndInvalidEditsAreRefused)
{
    // Row and Message, when given: the row's text and the page's value
    // afterwards (nothing selected), and the message shown.
    struct TCase {
        // When Row is null, the row, page-value and message checks are skipped; Units picks the
        // unit for that case.
        const char *Name, *Views, *Property, *Text, *Page, *Records, *Row = nullptr, *Message = nullptr;
        int Units = 0;
    } Cases[] = {
        {"may not move", "Memo1 10,10 96x20 sel r32", "Left", "40", "Memo1 10,10 96x20 sel", "2:Memo1"},
        {"may not size", "Memo1 10,10 96x20 sel r16", "Width", "40", "Memo1 10,10 96x20 sel", "2:Memo1"},
        {"rename to a used name", "Memo1 10,10 96x20 sel; Memo2 10,40 96x20", "Name", "Memo2",
         "Memo1 10,10 96x20 sel; Memo2 10,40 96x20", ""},
        {"rename to no identifier", "Memo1 10,10 96x20 sel", "Name", "9 lives", "Memo1 10,10 96x20 sel", ""},
        {"rename", "Memo1 10,10 96x20 sel", "Name", "合计_1", "合计_1 10,10 96x20 sel", "2:Memo1"},
        {"junk width", "Memo1 10,10 96x20 sel", "Width", "abc", "Memo1 10,10 96x20 sel", ""},
        {"frame lines beyond 16 bits", "Memo1 10,10 96x20 sel", "FrameTyp", "65536", "Memo1 10,10 96x20 sel", ""},
        {"left beyond any page", "Memo1 10,10 96x20 sel", "Left", "2147483600", "Memo1 10,10 96x20 sel", "", "10",
         "'2147483600' is not a valid value"},
        {"width whose sum with left leaves the range", "Memo1 10,10 96x20 sel; Memo2 10,40 96x20 sel", "Width",
         "99995", "Memo1 10,10 96x20 sel; Memo2 10,40 96x20 sel", "", "96", "'99995' is not a valid value"},
        {"gap beyond any page", "Memo1 10,10 96x20 sel", "GapX", "100001", "Memo1 10,10 96x20 sel", "", "2",
         "'100001' is not a valid value"},
        {"millimetres no view can take", "Memo1 36,10 96x20 sel", "Left", "1e30", "Memo1 36,10 96x20 sel", "",
         "10.00", "'1e30' is not a valid value", 1},
        {"left margin wider than the paper", "", "LeftMargin", "100000", "", "", "0",
         "The margins leave no room on the paper."},
        {"negative columns", "", "Columns", "-3", "", "", "1", "'-3' is not a valid integer value"},
        {"negative column gap", "", "ColumnGap", "-500", "", "", "0", "The columns do not fit on the page."},
    };
    // A case with no views edits the page's own rows, and its Row is also compared with the page's
    // property value.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QStringList Shown;
        // Refusals show up as message texts collected here; every message is answered with OK.
        TModalHandlers H(nullptr, [&Shown](const TMessageRequest& M) {
            Shown << M.Text;
            return mrOk;
        });
        // Open comes after the handlers are set, and Units is set before Select so the rows are
        // built in that unit.
        Open();
        Designer->Units = C.Units;
        Select(QString::fromUtf8(C.Views));
        Designer->ClearUndoBuffer();
        const QString Property = QString::fromUtf8(C.Property);
        Edit(Property, QString::fromUtf8(C.Text));
        EXPECT_EQ(PageText(), QString::fromUtf8(C.Page));
        EXPECT_EQ(Records(), QString::fromUtf8(C.Records));
        if (C.Row) {
            EXPECT_EQ(Row(Property), QString::fromUtf8(C.Row));
            if (!*C.Views) {
                EXPECT_EQ(Page()->GetPropValue(Property).AsString(), QString::fromUtf8(C.Row));
            }
            EXPECT_EQ(Shown.join(u'|'), QString::fromUtf8(C.Message));
        }
        Designer.reset();
        Page()->Clear();
        SelCount = 0;
    }
}

TEST_F(TInspectorLinkTest, CustomLandscapePaperTakesMarginsThatFitItsSidesAsLaidOut)
{
    // A custom 300 x 100 mm landscape sheet is laid out 300 mm across and
    // 100 mm down; page options and the inspector judge margins alike.
    struct TCase { const char *Name, *MarginsMM, *Inspector, *Options, *Message; } Cases[] = {
        {"120 mm left and right fit across", "120 0 120 0", "432,0,432,0", "432,0,432,0", ""},
        {"100 mm top and bottom leave nothing down", "0 100 0 100", "0,360,0,0", "0,0,0,0",
         "The margins leave no room on the paper."},
    };
    // Inspector row names in the same order as the case's four margins and the page-options boxes
    // E3 to E6.
    const char* Names[] = {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin"};
    const auto Margins = [this] {
        return QStringLiteral("%1,%2,%3,%4")
            .arg(Page()->LeftMargin).arg(Page()->TopMargin).arg(Page()->RightMargin).arg(Page()->BottomMargin);
    };
    // Each case runs twice, through page options and through the inspector, from zero margins and
    // the same 3000×1000 landscape sheet.
    for (const TCase& C : Cases) {
        const QStringList MM = QString::fromLatin1(C.MarginsMM).split(u' ');
        for (const bool Options : {false, true}) {
            SCOPED_TRACE(std::string(C.Name) + (Options ? " in page options" : " in the inspector"));
            Page()->LeftMargin = Page()->TopMargin = Page()->RightMargin = Page()->BottomMargin = 0;
            Page()->ChangePaper(frCustomPaper, 3000, 1000, 0xFFFF, poLandscape);
            Open();
            TModalHandlers H(
                [&](TForm* F) {
                    auto* P = static_cast<TfrPgoptForm*>(F);
                    P->ComB1->setCurrentIndex(P->PaperCodes.indexOf(frCustomPaper));
                    P->RB2->setChecked(true);
                    P->E1->setText(QStringLiteral("300"));
                    P->E2->setText(QStringLiteral("100"));
                    QLineEdit* Boxes[] = {P->E3, P->E4, P->E5, P->E6};
                    for (int i = 0; i < 4; ++i)
                        Boxes[i]->setText(MM[i]);
                    return mrOk;
                },
                [](const TMessageRequest&) { return mrOk; });
            if (Options) {
                Designer->PgB3Click();
            } else {
                Designer->SelectionChanged();
                for (int i = 0; i < 4; ++i)
                    if (MM[i] != u"0")
                        Edit(QString::fromLatin1(Names[i]), QString::number(MM[i].toInt() * 18 / 5));
            }
            // The inspector takes the 360 top margin and refuses the equal bottom one, while page
            // options rejects all four and keeps zeros.
            EXPECT_EQ(Margins(), QString::fromLatin1(Options ? C.Options : C.Inspector));
            EXPECT_EQ(TModalSeam::MessageTexts().join(u'|'), QString::fromUtf8(C.Message));
            // Whatever the margins, the sheet stays 3000×1000 in orientation 1.
            EXPECT_EQ(QStringLiteral("%1x%2 %3").arg(Page()->Width).arg(Page()->Height).arg(Page()->Orientation),
                      QStringLiteral("3000x1000 1"));
            Designer.reset();
        }
    }
}

TEST_F(TInspectorLinkTest, RenameCarriesBandLinks)
{
    Open();
    Select("Band1 band 0,0 600x40; Band2 band 0,60 600x40 sel");
    // Band1 names Band2 as its child before Band2, the selected band, is renamed.
    static_cast<TfrBandView*>(Page()->Objects(0))->SetChildBand("Band2");
    Designer->SelectionChanged();
    Edit("Name", "Child");
    // The rename reaches the link in the unselected Band1.
    EXPECT_EQ(static_cast<TfrBandView*>(Page()->Objects(0))->ChildBand(), "Child");
}

TEST_F(TInspectorLinkTest, PageTypeAsksBeforeEmptyingThePage)
{
    struct TCase { TModalResult Answer; TfrPageType Type; const char *Page, *Records; } Cases[] = {
        {mrNo, ptReport, "Memo1 10,10 96x20", "2:Memo1"},
        {mrYes, ptDialog, "", ""},
    };
    for (const TCase& C : Cases) {
        Open();
        // The page is emptied and set to a report page so both cases start alike.
        while (Page()->Count() > 0)
            Page()->Delete(0);
        Page()->PageType = ptReport;
        Build("Memo1 10,10 96x20 sel");
        // The undo record made here shows whether the type change keeps or clears the undo
        // history.
        Designer->AddUndoAction(acEdit);
        // Deselecting the memo makes the inspector show the page's rows, where Type is listed.
        SetViewSelected(Page()->Objects(0), false);
        SelCount = 0;
        Designer->SelectionChanged();
        QStringList Asked;
        TModalHandlers H(nullptr, [&](const TMessageRequest& M) {
            Asked << M.Caption + u'|' + M.Text;
            // Answering No keeps the report type, the memo and its record; Yes empties the page
            // and the records and turns it into a dialog page.
            return C.Answer;
        });
        Edit("Type", "ptDialog");
        EXPECT_EQ(Asked.join(u';'), "Warning|This will delete all objects on this page.");
        EXPECT_EQ(Page()->PageType, C.Type);
        EXPECT_EQ(PageText(), C.Page);
        EXPECT_EQ(Records(), C.Records);
    }
}

} // namespace
