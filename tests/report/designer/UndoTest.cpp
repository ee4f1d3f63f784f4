/*
 * Exercises the report designer's undo, redo and clipboard through the same entry points a user
 * reaches: key-down events, button click handlers and mouse scripts given to Run. The UndoTest
 * fixture can snapshot every page in three ways: as saved bytes, as readable text of names and
 * bounds, and as view IDs. A test takes a snapshot, edits, replays the undo or redo buffer, and
 * compares the snapshots. A seeded random edit generator drives the broadest test over two pages,
 * with previews and failed opens mixed in. Further tests cover the history cap, records bound to a
 * page, disabled undo, stale records, previews, paste placement and separate clipboards. The last
 * ones cover failing or oversized pasted blocks.
 */
#include "DesignerTestUtil.h"

#include "platform/gui/Clipbrd.h"
#include "platform/gui/ComCtrls.h"
#include "platform/rtl/Streams.h"
#include "report/designer/FR_DsOpt.h"
#include "report/designer/FR_Undo.h"
#include "report/engine/FR_Dock.h"
#include "report/engine/FR_MemoView.h"
#include "report/engine/FR_Preview.h"

#include <QCheckBox>
#include <QDir>
#include <QScrollBar>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace designertest {
namespace {

class UndoTest : public TDesignerTest
{
protected:
    // Delivers K with Shift to the designer's key-down handler, the path a real keystroke takes.
    // Tests use it for Ctrl, Shift and Alt arrows, Delete and Ctrl/Shift+Insert.
    void Key(int K, TShiftState Shift = {})
    {
        Designer->FormKeyDown(K, Shift);
    }
    // Saves all pages into one memory stream. A byte-for-byte match also catches differences that
    // Text() does not show, such as other properties or object order.
    QByteArray Bytes() const
    {
        TMemoryStream S;
        Report.Pages()->SaveToStream(S);
        return S.Data();
    }
    // Builds one entry per view, in page order and then object order, as "page:name left,top WxH",
    // joined by "; ", for example "0:M1 8,104 60x20". A failed comparison then shows which view
    // moved.
    QString Text() const
    {
        QStringList L;
        for (int p = 0; p < Report.Pages()->Count(); ++p)
            for (int i = 0; i < Report.Pages()->Pages(p)->Count(); ++i) {
                const TfrView* V = Report.Pages()->Pages(p)->Objects(i);
                L << QStringLiteral("%1:%2 %3,%4 %5x%6").arg(p).arg(V->Name()).arg(V->Left()).arg(V->Top())
                         .arg(V->Width()).arg(V->Height());
            }
        return L.join(QStringLiteral("; "));
    }
    // Lists view IDs in the same page-then-object order as Text(). After redo this checks that the
    // views are the very objects the edits ended with, not merely views with equal bounds.
    std::vector<int> IDs() const
    {
        std::vector<int> L;
        for (int p = 0; p < Report.Pages()->Count(); ++p)
            for (int i = 0; i < Report.Pages()->Pages(p)->Count(); ++i)
                L.push_back(Report.Pages()->Pages(p)->Objects(i)->ID());
        return L;
    }
    // Replaces the selection with the named views. ComputeSelectionBounds runs last so the page
    // view's selection rectangle matches the new set before the next key or mouse action.
    void Select(const QStringList& Names)
    {
        Designer->UnselectAll();
        for (const QString& N : Names)
            SetViewSelected(Designer->Page->FindObject(N), true);
        Designer->PageView->ComputeSelectionBounds();
    }
    // Replays a whole buffer, turning to each record's page.
    void ReplayAll(TfrUndoBuffer& Buffer, bool Undo)
    {
        // Before each step it switches to the page of the newest record, because a record applies
        // only on its own page (see ARecordWaitsForItsPage). The guard of 200 steps ends the loop
        // if a buffer never empties.
        for (int Guard = 0; !Buffer.Empty() && Guard < 200; ++Guard) {
            Designer->SetCurPage(Buffer.Last().Page);
            Undo ? Designer->UndoBClick() : Designer->RedoBClick();
        }
    }
    void RandomEdit(std::mt19937& R);
};

// Returns the point DX,DY from the view's top-left as "x,y", the form Run scripts take. For
// example, a view at 240,300 with DX 1 and DY 5 gives "241,305".
QString At(const TfrView* V, int DX, int DY)
{
    return QStringLiteral("%1,%2").arg(V->Left() + DX).arg(V->Top() + DY);
}

// Each call selects 0 to 3 random views, possibly the same one twice, and then performs one of 16
// actions chosen from the same generator. The whole sequence is therefore fixed by the seed.
void UndoTest::RandomEdit(std::mt19937& R)
{
    TfrPage* P = Designer->Page;
    // Only called when the page has views: the selection loop and cases 10 and 11 check Count()
    // first, so the modulo never divides by zero.
    auto Pick = [&]() { return P->Objects(static_cast<int>(R() % P->Count())); };
    Designer->UnselectAll();
    for (int k = R() % 4; P->Count() > 0 && k > 0; --k)
        SetViewSelected(Pick(), true);
    Designer->PageView->ComputeSelectionBounds();
    const int Arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    const int Arrow = Arrows[R() % 4];
    // Cases 0 to 2 press arrows with modifiers; 3 to 5 align, or use other designer buttons; 6 and
    // 7 delete; 8 copies and pastes; 9 to 12 draw or drag; 13 and 14 preview or fail an open; 15
    // switches page.
    switch (R() % 16) {
    case 0: Key(Arrow, TShiftState() << ssCtrl); break;
    case 1: Key(Arrow, TShiftState() << ssShift); break;
    case 2: Key(Arrow, R() % 2 ? TShiftState() << ssAlt : TShiftState()); break;
    case 3: Designer->AlignClick(1 + static_cast<int>(R() % 10)); break;
    case 4: Designer->GB3Click(); break;
    case 5: R() % 2 ? Designer->ZB1Click() : Designer->ZB2Click(); break;
    case 6: Key(VK_DELETE); break;
    case 7: Key(VK_DELETE, TShiftState() << ssShift); break;
    // Copies, then on a coin flip switches to the other page before pasting, so a paste can land
    // on a page other than the one copied from.
    case 8:
        Key(VK_INSERT, TShiftState() << ssCtrl);
        if (R() % 2)
            Designer->SetCurPage(1 - Designer->CurPageIndex());
        Key(VK_INSERT, TShiftState() << ssShift);
        break;
    // Presses the line or memo tool and drags at a random point from 8 to 407. A line is dragged
    // 40 to the right; a memo is a press and release in place. PressTool(-1) then leaves the tool,
    // so later mouse actions act on views.
    case 9: {
        const int X = 8 + static_cast<int>(R() % 400), Y = 8 + static_cast<int>(R() % 400);
        const bool Line = R() % 2;
        Designer->PressTool(Line ? gtLine : gtMemo);
        Run(QStringLiteral("M %1,%2; D %1,%2; M %3,%2; U %3,%2").arg(X).arg(Y).arg(X + (Line ? 40 : 0)));
        Designer->PressTool(-1);
        break;
    }
    // Drags a random view from its centre 8 right and 4 down.
    case 10:
        if (P->Count() > 0) {
            TfrView* V = Pick();
            const QString From = At(V, V->Width() / 2, V->Height() / 2), To = At(V, V->Width() / 2 + 8, V->Height() / 2 + 4);
            Run(QStringLiteral("M %1; D %1; M %2; U %2").arg(From, To));
        }
        break;
    // Selects one random view alone and drags its bottom-right corner 8 right and 4 down.
    case 11:
        if (P->Count() > 0) {
            TfrView* V = Pick();
            Select({V->Name()});
            const QString From = At(V, V->Width(), V->Height()), To = At(V, V->Width() + 8, V->Height() + 4);
            Run(QStringLiteral("M %1; D %1; M %2; U %2").arg(From, To));
        }
        break;
    // Runs only while SplitA and SplitB still sit side by side, A's right edge on B's left edge at
    // the same top. It selects both and drags from 1 pixel inside B's left edge, next to the
    // shared border, 8 to the right.
    case 12: {
        TfrView *A = P->FindObject(QStringLiteral("SplitA")), *B = P->FindObject(QStringLiteral("SplitB"));
        if (A && B && A->Left() + A->Width() == B->Left() && A->Top() == B->Top()) {
            Select({A->Name(), B->Name()});
            const QString From = At(B, 1, 5), To = At(B, 9, 5);
            Run(QStringLiteral("M %1; D %1; M %2; U %2").arg(From, To));
        }
        break;
    }
    case 13: Designer->FileBtn4Click(); break;   // preview
    case 14: Designer->FileBtn2Click(); break;   // open a file that is not there
    // Value 15 toggles between page 0 and page 1; 1 - index is valid because the fixture report
    // has exactly two pages here.
    default: Designer->SetCurPage(1 - Designer->CurPageIndex()); break;
    }
}

// Every edit undone gives back the starting page bytes; every edit redone,
// the final bytes with the very same objects. Previews and failed opens come
// between the edits.
TEST_F(UndoTest, UndoAndRedoOfRandomEditsRestoreThePagesExactly)
{
    // Adds a second page, so edits and undo records are spread over two pages.
    Report.Pages()->Add();
    Report.SetShowProgress(false);
    // Every modal form is answered OK, every message No, and every file request with a path under
    // the settings folder, which the open then fails to read.
    TModalHandlers H([](TForm*) { return mrOk; }, [](const TMessageRequest&) { return mrNo; },
                     [this](const TFileRequest&) { return Settings.filePath(QStringLiteral("none.frf")); });
    Open();
    // Inserted views are not opened in their editors here.
    Designer->EditAfterInsert = false;
    // Each seed starts from scratch. Page 1 is cleared before page 0, so the designer ends on page
    // 0 for the first Build.
    for (int Seed = 0; Seed < 120; ++Seed) {
        for (int p = 1; p >= 0; --p) {
            Designer->SetCurPage(p);
            Designer->Page->Clear();
        }
        Build(QStringLiteral("Title band 0,20 600x40 bt0 child=Child1; Child1 band 0,60 600x30 bt21; "
                             "Data band 0,100 600x40 bt5; M1 8,104 60x20 text=a; M2 80,106 30x20 r32; "
                             "M3 120,24 40x20 r64; M4 200,108 40x20 r16; Line1 line 8,150 80x0; "
                             "Pic1 pic 300,20 40x40; SplitA 200,300 40x20; SplitB 240,300 40x20"));
        Designer->SetCurPage(1);
        Build(QStringLiteral("Head band 0,10 600x30 bt2; N1 20,50 50x20; N2 90,50 50x20"));
        Designer->SetCurPage(0);
        // Both buffers are emptied after building, so the history holds only the random edits and
        // a full undo must reach exactly Start.
        Designer->ClearUndoBuffer();
        Designer->ClearRedoBuffer();
        const QByteArray Start = Bytes();
        const QString StartText = Text();

        std::mt19937 R(static_cast<unsigned>(Seed));
        // From 1 to 60 edits per seed.
        const int Edits = 1 + static_cast<int>(R() % 60);
        for (int e = 0; e < Edits; ++e)
            RandomEdit(R);
        const QByteArray Final = Bytes();
        const QString FinalText = Text();
        const std::vector<int> FinalIDs = IDs();

        // The text is compared before the bytes, so a failure first reports a readable difference.
        ReplayAll(Designer->UndoBuffer(), true);
        ASSERT_EQ(Text(), StartText) << "seed " << Seed;
        ASSERT_TRUE(Bytes() == Start) << "seed " << Seed;
        // Redoing everything must give the final bytes and, through IDs(), the same objects in the
        // same order.
        ReplayAll(Designer->RedoBuffer(), false);
        ASSERT_EQ(Text(), FinalText) << "seed " << Seed;
        ASSERT_TRUE(Bytes() == Final) << "seed " << Seed;
        ASSERT_EQ(IDs(), FinalIDs) << "seed " << Seed;
    }
}

// Each Ctrl+Right moves Memo1 one pixel, from 8 to 109 over 101 presses. The buffer keeps only 100
// records, so the first move (8 to 9) is dropped and undoing everything stops at 9.
TEST_F(UndoTest, TheHundredAndFirstRecordDropsTheOldest)
{
    Open();
    Build(QStringLiteral("Memo1 8,8 40x20 sel"));
    for (int i = 0; i < 101; ++i)
        Key(VK_RIGHT, TShiftState() << ssCtrl);
    EXPECT_EQ(Designer->UndoBuffer().Count(), 100);
    ReplayAll(Designer->UndoBuffer(), true);
    EXPECT_EQ(PageText(), QStringLiteral("Memo1 9,8 40x20"));
}

// The move is recorded on page 1. Undo pressed on page 0 leaves the record in place (count still
// 1), and only after returning to page 1 does it put Left back to 8.
TEST_F(UndoTest, ARecordWaitsForItsPage)
{
    Report.Pages()->Add();
    Open();
    Designer->SetCurPage(1);
    Build(QStringLiteral("Memo1 8,8 40x20 sel"));
    Key(VK_RIGHT, TShiftState() << ssCtrl);
    Designer->SetCurPage(0);
    Designer->UndoBClick();
    EXPECT_EQ(Designer->UndoBuffer().Count(), 1);
    Designer->SetCurPage(1);
    Designer->UndoBClick();
    EXPECT_EQ(Designer->Page->Objects(0)->Left(), 8);
}

TEST_F(UndoTest, DisableUndoDropsTheHistoryAndThenOnlyMarksTheReportModified)
{
    Open();
    Build(QStringLiteral("Memo1 8,8 40x20 sel"));
    Key(VK_RIGHT, TShiftState() << ssCtrl);
    // The options form handler ticks CB8 and answers OK. N14Click turns on DisableUndo, which
    // empties the buffer at once. Later moves only mark the report modified and leave the Undo
    // button disabled.
    TModalHandlers H([](TForm* F) {
        static_cast<TfrDesOptionsForm*>(F)->CB8->setChecked(true);
        return mrOk;
    }, nullptr);
    Designer->N14Click();
    ASSERT_TRUE(Designer->DisableUndo);
    EXPECT_TRUE(Designer->UndoBuffer().Empty());
    Key(VK_RIGHT, TShiftState() << ssCtrl);
    EXPECT_TRUE(Designer->GetModified());
    EXPECT_TRUE(Designer->UndoBuffer().Empty());
    EXPECT_FALSE(Designer->findChild<QWidget*>(QStringLiteral("UndoB"))->isEnabled());
}

// Undo moves the single record to the redo buffer. Any new recorded change then empties the redo
// buffer and disables the Redo button.
TEST_F(UndoTest, ANewChangeDropsTheRedoHistory)
{
    Open();
    Build(QStringLiteral("Memo1 8,8 40x20 sel"));
    Key(VK_RIGHT, TShiftState() << ssCtrl);
    Designer->UndoBClick();
    EXPECT_EQ(Designer->RedoBuffer().Count(), 1);
    Select({QStringLiteral("Memo1")});
    Key(VK_DOWN, TShiftState() << ssCtrl);
    EXPECT_TRUE(Designer->RedoBuffer().Empty());
    EXPECT_FALSE(Designer->findChild<QWidget*>(QStringLiteral("RedoB"))->isEnabled());
}

// Memo2 stays on the page through the delete. Undo must therefore put back Memo1 alone, with no
// second copy of Memo2.
TEST_F(UndoTest, UndoOfADeleteLeavesProtectedViewsSingle)
{
    Open();
    Build(QStringLiteral("Memo1 8,8 40x20 sel; Memo2 60,8 40x20 sel r64"));
    Key(VK_DELETE);
    EXPECT_EQ(PageText(), QStringLiteral("Memo2 60,8 40x20"));
    Designer->UndoBClick();
    EXPECT_EQ(PageText(), QStringLiteral("Memo1 8,8 40x20; Memo2 60,8 40x20"));
}

// Deleting Child1 clears Title's child link. The undo record also holds Title, so undo restores
// both the band and the link, leaving 2 views.
TEST_F(UndoTest, DeletingAChildBandRecordsTheBandLinkingIt)
{
    Open();
    Build(QStringLiteral("Title band 0,20 600x40 bt0 child=Child1; Child1 band 0,60 600x30 bt21 sel"));
    Key(VK_DELETE);
    auto* Title = static_cast<TfrBandView*>(Page()->FindObject(QStringLiteral("Title")));
    EXPECT_EQ(Title->ChildBand(), QString());
    Designer->UndoBClick();
    EXPECT_EQ(Title->ChildBand(), QStringLiteral("Child1"));
    EXPECT_EQ(Page()->Count(), 2);
}

// A record that no longer fits the page is dropped with the whole history
// instead of changing whatever view stands at its index, or of putting back
// one view among others it does not know: views deleted behind its back, or
// the page read anew with new IDs.
TEST_F(UndoTest, ARecordThatDoesNotFitThePageIsNotApplied)
{
    Open();
    Build(QStringLiteral("Band1 band 0,0 600x80 bt0; Memo1 8,8 40x20 sel; Memo2 60,8 40x20"));
    Key(VK_RIGHT, TShiftState() << ssCtrl);
    // The view is removed behind the designer's back, so the move record names a view that is
    // gone. Undo clears both buffers and leaves Memo2 at 60,8 unmoved.
    Page()->Delete(1);
    Designer->UndoBClick();
    EXPECT_EQ(PageText(), QStringLiteral("Band1 0,0 758x80; Memo2 60,8 40x20"));
    EXPECT_TRUE(Designer->UndoBuffer().Empty());
    EXPECT_TRUE(Designer->RedoBuffer().Empty());

    // Second case: a delete is recorded, then the whole report is saved and read back, so the page
    // holds the same views under new IDs. Undo again clears the history instead of re-inserting
    // Memo2.
    Select({QStringLiteral("Memo2")});
    Key(VK_DELETE);
    TMemoryStream Copy;
    Report.SaveToStream(Copy);
    // The designer lets go of its page before the report is read back. SetCurPage(0) then attaches
    // it to the newly read page.
    Designer->ReleasePage();
    Report.RestoreForm(Copy, false);
    Designer->SetCurPage(0);
    Designer->UndoBClick();
    EXPECT_EQ(PageText(), QStringLiteral("Band1 0,0 758x80"));
    EXPECT_TRUE(Designer->UndoBuffer().Empty());
    EXPECT_TRUE(Designer->RedoBuffer().Empty());
}

// A preview, and a page edit from it in a designer of its own, rebuild the
// template: Undo and Redo afterwards still put every view back in its place
// and its order under the band, where a click finds it.
struct TPreviewUndoRow
{
    // Also becomes the suffix of the generated test name.
    const char* Name;
    bool EditPage;     // the preview's page edit opens
    bool Change;       // the page is changed there
    TModalResult Keep; // the answer to "Save changes?"
};

class PreviewUndoTest : public UndoTest, public ::testing::WithParamInterface<TPreviewUndoRow>
{
};

// Two records are made first: Memo3 moved to 111 and Memo1 deleted. Then a preview runs,
// optionally with a nested page edit. Whatever happens there, the page reads as Edited afterwards.
// Both undos and both redos work through the rebuilt template.
TEST_P(PreviewUndoTest, UndoAndRedoAfterThePreviewRestoreThePage)
{
    const TPreviewUndoRow& Row = GetParam();
    Report.SetShowProgress(false);
    Open();
    Build(QStringLiteral("Band1 band 0,40 600x80 bt0; Memo1 10,44 40x20 text=a; Memo2 60,44 40x20 text=b; "
                         "Memo3 110,44 40x20 text=c"));
    const QString Start = PageText();
    Select({QStringLiteral("Memo3")});
    Key(VK_RIGHT, TShiftState() << ssCtrl);
    Select({QStringLiteral("Memo1")});
    Key(VK_DELETE);
    const QString Edited = PageText();
    ASSERT_EQ(Edited, QStringLiteral("Band1 0,40 758x80; Memo2 60,44 40x20; Memo3 111,44 40x20"));
    // Counts the nested designers opened from the preview, expected 1 only when the row opens the
    // page edit.
    int Nested = 0;
    TModalHandlers H(
        [&](TForm* F) {
            // The one handler serves every modal form. A preview form opens its page edit when the
            // row asks; a nested designer form is counted and, for changing rows, moves all its
            // views with Ctrl+Right.
            if (auto* Preview = dynamic_cast<TfrPreviewForm*>(F); Preview && Row.EditPage)
                Preview->EditPageClick();
            if (auto* Other = dynamic_cast<TfrDesignerForm*>(F)) {
                ++Nested;
                if (Row.Change) {
                    Other->SelectAll();
                    int K = VK_RIGHT;
                    Other->FormKeyDown(K, TShiftState() << ssCtrl);
                }
            }
            return mrOk;
        },
        [&](const TMessageRequest&) { return Row.Keep; });
    Designer->FileBtn4Click();
    EXPECT_EQ(Nested, Row.EditPage ? 1 : 0);
    EXPECT_EQ(PageText(), Edited);

    Designer->UndoBClick();
    EXPECT_EQ(PageText(), QStringLiteral("Band1 0,40 758x80; Memo1 10,44 40x20; Memo2 60,44 40x20; Memo3 111,44 40x20"));
    // 30,54 lies inside Memo1's restored box 10,44 40x20. The click selects it only if it is back
    // at index 1, under Band1.
    Run(QStringLiteral("D 30,54; U 30,54"));
    EXPECT_EQ(Designer->Page->Objects(1)->Selected() ? Designer->Page->Objects(1)->Name() : QString(),
              QStringLiteral("Memo1"));
    Designer->UndoBClick();
    EXPECT_EQ(PageText(), Start);
    EXPECT_TRUE(Designer->UndoBuffer().Empty());
    Designer->RedoBClick();
    Designer->RedoBClick();
    EXPECT_EQ(PageText(), Edited);
    EXPECT_TRUE(Designer->RedoBuffer().Empty());
    // After both redos the two records are back in the undo buffer.
    EXPECT_EQ(Designer->UndoBuffer().Count(), 2);
}

const TPreviewUndoRow PreviewUndoRows[] = {
    {"PreviewAlone", false, false, mrNo},
    {"PageEditUnchanged", true, false, mrNo},
    {"PageEditKept", true, true, mrYes},
    {"PageEditDropped", true, true, mrNo},
};
// Names each instance after its row, for example
// Designer/PreviewUndoTest.UndoAndRedoAfterThePreviewRestoreThePage/PageEditKept.
INSTANTIATE_TEST_SUITE_P(Designer, PreviewUndoTest, ::testing::ValuesIn(PreviewUndoRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------- clipboard

TEST_F(UndoTest, PasteIntoASecondDesignerSkipsAUniqueBandTypeAlreadyThere)
{
    // Copies a page header band (bt2), Data1 and Memo1, then destroys the designer. The copied
    // block outlives it.
    Open();
    Build(QStringLiteral("Head band 0,40 600x30 bt2 sel; Data1 band 0,80 600x30 bt5 sel; Memo1 30,84 40x20 sel text=x"));
    Key(VK_INSERT, TShiftState() << ssCtrl);
    Designer.reset();

    TfrReport Other;
    Other.Pages()->Add();
    // Open() works on CurReport, so pointing it at Other makes the second designer edit Other's
    // first page.
    CurReport = &Other;
    Open();
    Build(QStringLiteral("Own band 0,0 600x30 bt2; Data1 band 0,200 600x30 bt5"));
    // Other already has a bt2 band (Own), so the copied header is skipped. Data1 arrives as Band1,
    // since the name is taken, together with Memo1, both selected. Undo removes the whole paste
    // and leaves the 2 original views.
    Key(VK_INSERT, TShiftState() << ssShift);
    QStringList L;
    for (int i = 0; i < Designer->Page->Count(); ++i) {
        const TfrView* V = Designer->Page->Objects(i);
        L << QStringLiteral("%1 %2,%3%4").arg(V->Name()).arg(V->Left()).arg(V->Top()).arg(V->Selected() ? " sel" : "");
    }
    EXPECT_EQ(L.join(QStringLiteral("; ")), QStringLiteral("Own 0,0; Data1 0,200; Band1 0,40 sel; Memo1 30,44 sel"));
    Designer->UndoBClick();
    EXPECT_EQ(Designer->Page->Count(), 2);
    // The designer built on Other goes before Other leaves scope, and CurReport points back at the
    // fixture's report.
    Designer.reset();
    CurReport = &Report;
}

struct TPasteRow
{
    const char* Name;
    const char* Page;
    int ScrollX;
    const char* After;
};

class PasteTest : public UndoTest, public ::testing::WithParamInterface<TPasteRow>
{
};

TEST_P(PasteTest, PlacesThePastedViews)
{
    Open();
    // Gives the designer a fixed 400x300 size, so the visible area that a paste position depends
    // on is the same on every run.
    Designer->resize(400, 300);
    Designer->FormResize();
    Build(QStringLiteral("Memo1 30,20 40x20 sel; Memo2 50,60 40x20 sel"));
    // Copies two views 20 right and 40 below each other. The page is then cleared and rebuilt per
    // row, and the horizontal scroll is set before pasting.
    Key(VK_INSERT, TShiftState() << ssCtrl);
    Page()->Clear();
    Designer->UnselectAll();
    Build(QString::fromUtf8(GetParam().Page));
    Designer->ScrollBox1->horizontalScrollBar()->setRange(0, 1000);
    Designer->ScrollBox1->horizontalScrollBar()->setValue(GetParam().ScrollX);
    Designer->PstBClick();
    EXPECT_EQ(PageText(), QString::fromUtf8(GetParam().After));
    // The designer's selection count must agree with the views shown as selected.
    EXPECT_EQ(SelCount, PageText().count(QStringLiteral(" sel")));
}

// Rows cover four cases. With no scroll the block goes to 0,0 and keeps its 20,40 offset. Scrolled
// by 203, it starts at left 192. With a selected band, the views go to that band's top. With two
// selected bands, the first takes the views and keeps no selection.
const TPasteRow PasteRows[] = {
    {"AtTheTopLeft", "", 0, "Memo1 0,0 40x20 sel; Memo2 20,40 40x20 sel"},
    {"AtTheVisibleLeftEdgeOnTheGrid", "", 203, "Memo1 192,0 40x20 sel; Memo2 212,40 40x20 sel"},
    {"OnTheTargetBand", "Data band 0,100 600x40 bt5 sel", 0,
     "Data 0,100 758x40; Memo1 0,100 40x20 sel; Memo2 20,100 40x20 sel"},
    {"OnTheFirstOfTwoSelectedBands", "Data band 0,100 600x40 bt5 sel; Data2 band 0,200 600x40 bt5 sel", 0,
     "Data 0,100 758x40; Data2 0,200 758x40 sel; Memo1 0,100 40x20 sel; Memo2 20,100 40x20 sel"},
};
INSTANTIATE_TEST_SUITE_P(Designer, PasteTest, ::testing::ValuesIn(PasteRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Copied views and copied text keep out of each other's way.
TEST_F(UndoTest, TheDesignerKeepsItsOwnClipboard)
{
    Open();
    // Text already on the system clipboard does not enable Paste. Copying views leaves that text
    // untouched. Pasting after the text changes still inserts the copied view, renamed Memo2, at
    // 0,0.
    Clipboard()->SetAsText(QStringLiteral("text"));
    Build(QStringLiteral("Memo1 30,20 40x20 sel"));
    EXPECT_FALSE(Designer->PstB->isEnabled());
    Key(VK_INSERT, TShiftState() << ssCtrl);
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("text"));
    EXPECT_TRUE(Designer->PstB->isEnabled());
    Clipboard()->SetAsText(QStringLiteral("other text"));
    Designer->PstBClick();
    EXPECT_EQ(PageText(), QStringLiteral("Memo1 30,20 40x20; Memo2 0,0 40x20 sel"));
}

// An add-in whose drawing fails, as a drawing that runs out of memory does.
class TfrFaultyView : public TfrMemoView
{
public:
    // Throws from every drawing, so any paste of this view fails at the moment it is drawn.
    void Draw(TCanvas*) override { throw std::bad_alloc(); }
    QString ClassName() const override { return QStringLiteral("TfrFaultyView"); }
};

TEST_F(UndoTest, APasteIsRecordedBeforeItIsDrawn)
{
    // Registers the add-in so CreateViewByType can make it. The block goes straight into
    // ClipboardList, bypassing a copy. frAddIns is cleared at the end so later tests do not see
    // it.
    frAddIns.push_back({QStringLiteral("TfrFaultyView"), [] { return std::make_unique<TfrFaultyView>(); },
                        QString(), QStringLiteral("Faulty"), nullptr, 0});
    Open();
    auto Faulty = CreateViewByType(gtAddIn, QStringLiteral("TfrFaultyView"));
    Faulty->SetName(QStringLiteral("Faulty1"));
    ClipboardList = frWriteViewsBlock({Faulty.get()});
    EXPECT_THROW(Designer->PstBClick(), std::bad_alloc);
    // The record "0:Faulty1" exists although the paste threw, so undo removes the half-pasted view
    // and leaves the page empty.
    EXPECT_EQ(Records(), QStringLiteral("0:Faulty1"));
    Designer->UndoBClick();
    EXPECT_EQ(Page()->Count(), 0);
    frAddIns.clear();
}

// A block asking for more memory than there is must not end the program:
// pasted in a process of its own whose address space leaves room for the
// paste and not for a line kept pixel by pixel.
TEST_F(UndoTest, ACraftedBlockIsPastedWithinLimitedMemory)
{
    Open();
    auto Line = CreateViewByType(gtLine, QString());
    Line->SetName(QStringLiteral("Line1"));
    // The line is 1800000000 pixels wide and 0 high. The child process's address-space limit
    // leaves no room to hold such a line pixel by pixel.
    Line->SetBounds(0, 8, 1800000000, 0);
    ClipboardList = frWriteViewsBlock({Line.get()});
    const auto PasteUnderLimit = [this] {
        std::ifstream Status("/proc/self/status");
        long long SizeKB = 0;
        // Reads whitespace-separated words until "VmSize:", then takes the number after it in kB.
        // If the word is never found, SizeKB stays 0 and the limit is 1 GiB alone.
        for (std::string Word; Status >> Word;)
            if (Word == "VmSize:" && Status >> SizeKB)
                break;
        // The limit is the current size plus 1 GiB. For example, 500000 kB gives 512000000 +
        // 1073741824 bytes.
        const rlim_t Bytes = static_cast<rlim_t>(SizeKB) * 1024 + (rlim_t(1) << 30);
        const rlimit Limit{Bytes, Bytes};
        setrlimit(RLIMIT_AS, &Limit);
        // The exit code reports the outcome: 0 when the paste left the page empty, 1 when the line
        // was pasted, 3 when the paste threw. 2 stays only if neither branch finished.
        int Code = 2;
        try {
            Designer->PstBClick();
            Code = Page()->Count() == 0 ? 0 : 1;
        } catch (...) {
            Code = 3;
        }
        // _exit runs no destructor: the folders this process made go first
        // (the test main's configuration folder is a temporary one).
        Settings.remove();
        if (const QString Config = qEnvironmentVariable("XDG_CONFIG_HOME"); Config.startsWith(QDir::tempPath() + u'/'))
            QDir(Config).removeRecursively();
        _exit(Code);
    };
    // A fresh run of this test in a new process, not a fork of this one with
    // whatever other threads hold.
    const std::string Style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PasteUnderLimit(), ::testing::ExitedWithCode(0), "") << "1 pasted, 3 failed";
    GTEST_FLAG_SET(death_test_style, Style);
}

TEST_F(UndoTest, CopyWithNothingSelectedLeavesNothingToPaste)
{
    Open();
    Build(QStringLiteral("Memo1 30,20 40x20"));
    // Neither Ctrl+Insert nor the Copy button copies anything with no view selected. Paste stays
    // unavailable, and calling it anyway leaves the single view.
    Key(VK_INSERT, TShiftState() << ssCtrl);
    Designer->CopyBClick();
    EXPECT_FALSE(Designer->CanPaste());
    Designer->PstBClick();
    EXPECT_EQ(Page()->Count(), 1);
}

} // namespace
} // namespace designertest
