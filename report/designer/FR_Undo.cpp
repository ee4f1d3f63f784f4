/*
 * Keeps the designer's undo and redo histories and its views clipboard. Each record holds copies
 * of the views an edit or delete changes, the IDs of inserted views and the page's view order.
 * Replaying a record from one buffer first pushes its inverse onto the other, then removes,
 * restores or reinserts views and puts the order back. RecordChange is the one path that adds
 * records and clears redo. The clipboard is a byte block of serialized views, written on copy and
 * read back whole or not at all on paste, where the views are placed and recorded as an insert.
 */
#include "report/designer/FR_Undo.h"

#include "platform/gui/ComCtrls.h"
#include "platform/rtl/Streams.h"
#include "report/designer/FR_Desgn.h"
#include "report/designer/FR_DsgPage.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_Page.h"
#include "report/engine/FR_Dock.h"
#include "platform/gui/Menus.h"
#include "report/engine/FR_Utils.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>

// Shared by every designer in the process; empty means nothing to paste.
QByteArray ClipboardList;

void ClearClipboardList()
{
    ClipboardList.clear();
}

// ---------------------------------------------------------------- buffer

void TfrUndoBuffer::Add(TfrUndoRecord Record)
{
    // At MaxRecords the oldest record is dropped; FAdded counts every Add and never decreases, so
    // a caller can compare it before and after a call.
    if (Count() >= MaxRecords)
        FRecords.pop_front();
    FRecords.push_back(std::move(Record));
    ++FAdded;
}

TfrUndoRecord TfrUndoBuffer::TakeLast()
{
    // The buffer must not be empty; callers check Empty or the count of added records first.
    TfrUndoRecord Record = std::move(FRecords.back());
    FRecords.pop_back();
    return Record;
}

std::unique_ptr<TfrView> frCopyView(TfrView* Source)
{
    auto Copy = CreateViewByType(Source->ObjectType(), Source->ClassName());
    Copy->Assign(Source);
    // The ID is set explicitly so the copy can later be matched to the page's view.
    Copy->SetID(Source->ID());
    return Copy;
}

// ---------------------------------------------------------------- clipboard block

namespace {

// The smallest view entry: type byte, empty class name (length and 0 byte).
constexpr int64_t MinEntryBytes = 4;

}

// The block is a 32-bit count, then for each view its type byte, class name and the view's own
// stream data.
QByteArray frWriteViewsBlock(const std::vector<TfrView*>& Views)
{
    TMemoryStream Stream;
    Stream.WriteU32(static_cast<uint32_t>(Views.size()));
    for (TfrView* View : Views) {
        Stream.WriteU8(View->ObjectType());
        WriteStreamString(Stream, View->ClassName());
        View->SaveToStream(Stream);
    }
    return Stream.Data();
}

std::vector<std::unique_ptr<TfrView>> frReadViewsBlock(const QByteArray& Block)
{
    std::vector<std::unique_ptr<TfrView>> Views;
    TMemoryStream Stream(Block);
    // Loading may change these globals; they are put back whichever way the read ends.
    const int SavedVersion = FormVersion;
    const bool SavedError = frErrorFlag;
    const QString SavedMissing = frMissingClasses;
    try {
        if (Stream.Remaining() < 4)
            return {};
        const uint32_t Count = Stream.ReadU32();
        // Each entry takes at least four bytes, so 20 remaining bytes allow at most five views and
        // a larger count is refused before anything is built.
        if (Count > static_cast<uint64_t>(Stream.Remaining()) / MinEntryBytes)
            return {};
        for (uint32_t i = 0; i < Count; ++i) {
            const uint8_t Type = Stream.ReadU8();
            // Each class name and each view is read as the current format version.
            FormVersion = frCurrentVersion;
            const QString ClassName = ReadStreamString(Stream);
            if (Type > gtLine && Type != gtAddIn)
                throw EReadError(QStringLiteral("Unknown view type"));
            auto View = CreateViewByType(Type, ClassName);
            if (!View)
                throw EReadError(QStringLiteral("Unknown view type"));
            FormVersion = frCurrentVersion;
            View->LoadFromStream(Stream);
            // One view out of range, or bytes left over after the last view, discards the whole
            // block.
            if (!frViewWithinLimits(View.get()))
                throw EReadError(QStringLiteral("View out of range"));
            Views.push_back(std::move(View));
        }
        if (Stream.Remaining() != 0)
            Views.clear();
    } catch (const Exception&) {
        Views.clear();
    }
    FormVersion = SavedVersion;
    frErrorFlag = SavedError;
    frMissingClasses = SavedMissing;
    return Views;
}

// ---------------------------------------------------------------- recording

namespace {

std::vector<int32_t> PageOrder(const TfrPage* Page)
{
    std::vector<int32_t> Order;
    Order.reserve(Page->Count());
    for (int i = 0; i < Page->Count(); ++i)
        Order.push_back(Page->Objects(i)->ID());
    return Order;
}

TfrUndoAction Inverse(TfrUndoAction Action)
{
    // Insert and delete swap; edit and z-order stay as they are.
    return Action == acInsert ? acDelete : Action == acDelete ? acInsert : Action;
}

// Puts the page's views into Order; views it does not name keep their
// relative order behind the others.
void RestoreOrder(TfrPage* Page, const std::vector<int32_t>& Order)
{
    // IDs not in Order rank last and the stable sort keeps them in place: Order {7,3} on a page
    // [3,9,7] gives [7,3,9].
    QHash<int32_t, int> Rank;
    for (size_t i = 0; i < Order.size(); ++i)
        Rank.insert(Order[i], static_cast<int>(i));
    std::vector<std::unique_ptr<TfrView>> Views;
    while (Page->Count() > 0)
        Views.push_back(Page->Extract(0));
    std::stable_sort(Views.begin(), Views.end(), [&](const auto& A, const auto& B) {
        return Rank.value(A->ID(), INT_MAX) < Rank.value(B->ID(), INT_MAX);
    });
    for (auto& V : Views)
        Page->Add(std::move(V));
}

} // namespace

void TfrDesignerForm::AddUndoAction(TfrUndoAction Action)
{
    std::vector<TfrUndoPair> Pairs;
    for (int i = 0; Page && i < Page->Count(); ++i) {
        TfrView* V = Page->Objects(i);
        // A delete records only what it really removes.
        if ((Action == acZOrder || V->Selected()) && !(Action == acDelete && (V->Restrictions() & frrfDontDelete)))
            Pairs.push_back({V, i, Action});
    }
    RecordChange(Action, std::move(Pairs));
}

void TfrDesignerForm::RecordRename()
{
    // The bands linking to a renamed view by name change with it.
    QStringList Names;
    // The names are collected first, so a band is recorded when any renamed view is its child band
    // or master.
    for (int i = 0; Page && i < Page->Count(); ++i)
        if (Page->Objects(i)->Selected())
            Names << Page->Objects(i)->Name();
    std::vector<TfrUndoPair> Pairs;
    for (int i = 0; Page && i < Page->Count(); ++i) {
        TfrView* V = Page->Objects(i);
        auto* B = dynamic_cast<TfrBandView*>(V);
        if (V->Selected() || (B && (Names.contains(B->ChildBand()) || Names.contains(B->Master()))))
            Pairs.push_back({V, i, acEdit});
    }
    RecordChange(acEdit, std::move(Pairs));
}

void TfrDesignerForm::RecordChange(TfrUndoAction Action, std::vector<TfrUndoPair> Pairs,
                                   const std::vector<int32_t>* Order)
{
    // With undo disabled the change only marks the report modified.
    if (DisableUndo) {
        SetModified(true);
        return;
    }
    // Any new change ends the redo history, even one that records nothing.
    ClearRedoBuffer();
    // Views flagged flNoUndo are left out; when none remain, nothing is recorded.
    std::erase_if(Pairs, [](const TfrUndoPair& P) { return P.View->Flags() & flNoUndo; });
    if (Pairs.empty() || !Page) {
        SetModified(true);
        return;
    }
    // Entries are kept in page order, so deleted views are reinserted lowest index first.
    std::stable_sort(Pairs.begin(), Pairs.end(), [](const auto& A, const auto& B) { return A.Index < B.Index; });
    // A paste passes the order from before its views were added.
    AddUndoRecord(FUndoBuffer, Action, Pairs, Order ? *Order : PageOrder(Page));
}

void TfrDesignerForm::AddUndoRecord(TfrUndoBuffer& Buffer, TfrUndoAction Action,
                                    const std::vector<TfrUndoPair>& Pairs, std::vector<int32_t> Order)
{
    TfrUndoRecord Record;
    Record.Action = Action;
    Record.Page = FCurPageIndex;
    Record.Order = std::move(Order);
    for (const TfrUndoPair& P : Pairs) {
        TfrUndoEntry E;
        E.ID = P.View->ID();
        E.Action = P.Action;
        E.Index = P.Index;
        // Inserts keep only the ID; deletes and edits keep a copy of the view as it is now.
        if (P.Action == acDelete || P.Action == acEdit)
            E.Copy = frCopyView(P.View);
        Record.Entries.push_back(std::move(E));
    }
    Buffer.Add(std::move(Record));
    // The buttons and menu items of the buffer that got the record are enabled.
    const bool Undo = &Buffer == &FUndoBuffer;
    EnableControl(Undo ? UndoB : RedoB, true);
    EnableControl(Undo ? N46 : N48, true);
    SetModified(true);
}

void TfrDesignerForm::DropLastRecord()
{
    // The edited views get their recorded state back and the record is discarded; insert and
    // delete entries change nothing here.
    TfrUndoRecord Record = FUndoBuffer.TakeLast();
    for (const TfrUndoEntry& E : Record.Entries)
        if (const int i = Page->FindObjectByID(E.ID); i >= 0 && E.Action == acEdit && E.Copy)
            Page->Objects(i)->Assign(E.Copy.get());
    EnableControl(UndoB, !FUndoBuffer.Empty());
    EnableControl(N46, !FUndoBuffer.Empty());
}

void TfrDesignerForm::ClearUndoBuffer()
{
    FUndoBuffer.Clear();
    EnableControl(UndoB, false);
    EnableControl(N46, false);
}

void TfrDesignerForm::ClearRedoBuffer()
{
    FRedoBuffer.Clear();
    EnableControl(RedoB, false);
    EnableControl(N48, false);
}

// ---------------------------------------------------------------- replay

// A record that does not fit the page would change the wrong views, or put
// back a page of which part is the one before the change and part is not:
// each entry's view must be where its kind needs it, and every view of the
// page before the change must be there again once the record is applied.
bool TfrDesignerForm::RecordFits(const TfrUndoRecord& Record) const
{
    // After starts as the views on the page now; deleted entries come back, so their IDs are
    // added.
    QSet<int32_t> After;
    for (int i = 0; i < Page->Count(); ++i)
        After.insert(Page->Objects(i)->ID());
    // An insertion recorded after it happened names its views in the order too.
    QSet<int32_t> Removed;
    for (const TfrUndoEntry& E : Record.Entries) {
        const bool OnPage = Page->FindObjectByID(E.ID) >= 0;
        // A delete entry needs its view absent and a copy present; the others need the view
        // present, and an edit needs a copy too.
        if (E.Action == acDelete ? OnPage || !E.Copy : !OnPage || (E.Action == acEdit && !E.Copy))
            return false;
        if (E.Action == acDelete)
            After.insert(E.ID);
        else if (E.Action == acInsert)
            Removed.insert(E.ID);
    }
    return std::all_of(Record.Order.begin(), Record.Order.end(),
                       [&](int32_t ID) { return Removed.contains(ID) || After.contains(ID); });
}

void TfrDesignerForm::ReplayUndo(TfrUndoBuffer& Buffer)
{
    // Only records made on the current page are replayed.
    if (Buffer.Empty() || !Page || Buffer.Last().Page != FCurPageIndex)
        return;
    TfrUndoBuffer& Other = &Buffer == &FUndoBuffer ? FRedoBuffer : FUndoBuffer;
    TfrUndoRecord Record = Buffer.TakeLast();

    // A record that does not fit empties both histories and leaves the page unchanged.
    if (!RecordFits(Record)) {
        ClearUndoBuffer();
        ClearRedoBuffer();
        ResetSelection();
        RedrawPage();
        return;
    }

    // The inverse is built before the page changes, so edits copy the current state and undone
    // inserts become deletes holding a copy.
    std::vector<TfrUndoPair> Pairs;
    for (const TfrUndoEntry& E : Record.Entries) {
        if (E.Action == acDelete) {
            Pairs.push_back({E.Copy.get(), E.Index, acInsert});
        } else {
            const int Index = Page->FindObjectByID(E.ID);
            Pairs.push_back({Page->Objects(Index), Index, Inverse(E.Action)});
        }
    }
    AddUndoRecord(Other, Inverse(Record.Action), Pairs, PageOrder(Page));

    for (const TfrUndoEntry& E : Record.Entries)
        if (E.Action == acInsert) {
            // RefView is cleared before its view is deleted.
            if (RefView && RefView->ID() == E.ID)
                RefView = nullptr;
            Page->Delete(Page->FindObjectByID(E.ID));
        } else if (E.Action == acEdit) {
            Page->Objects(Page->FindObjectByID(E.ID))->Assign(E.Copy.get());
        }
    // Deleted views return after the removals; RestoreOrder then sets the final order.
    for (TfrUndoEntry& E : Record.Entries)
        if (E.Action == acDelete)
            Page->Insert(E.Index, std::move(E.Copy));
    RestoreOrder(Page, Record.Order);

    PageView->SelRegionStale = true;
    ResetSelection();
    UpdatePageTabs();
    RedrawPage();
    EnableControl(UndoB, !FUndoBuffer.Empty());
    EnableControl(N46, !FUndoBuffer.Empty());
    EnableControl(RedoB, !FRedoBuffer.Empty());
    EnableControl(N48, !FRedoBuffer.Empty());
}

void TfrDesignerForm::UndoBClick()
{
    ReplayUndo(FUndoBuffer);
}

void TfrDesignerForm::RedoBClick()
{
    ReplayUndo(FRedoBuffer);
}

// ---------------------------------------------------------------- clipboard

bool TfrDesignerForm::CanPaste() const
{
    // A non-empty block may still fail to read, so a paste can add nothing.
    return !ClipboardList.isEmpty();
}

void TfrDesignerForm::CopySelection()
{
    ClearClipboardList();
    std::vector<TfrView*> Views;
    for (int i = 0; Page && i < Page->Count(); ++i)
        if (Page->Objects(i)->Selected())
            Views.push_back(Page->Objects(i));
    // With nothing selected the clipboard stays empty.
    if (!Views.empty())
        ClipboardList = frWriteViewsBlock(Views);
}

void TfrDesignerForm::CopyBClick()
{
    CopySelection();
    SelectionChanged();
}

void TfrDesignerForm::CutBClick()
{
    // The deletion is recorded before the views are copied and removed, so it can be undone.
    RecordDeletion();
    CopySelection();
    DeleteSelection(false);
    RefView = nullptr;
    SelectionChanged();
    RedrawPage();
}

void TfrDesignerForm::PasteFromClipboard()
{
    if (!Page)
        return;
    std::vector<std::unique_ptr<TfrView>> Views = frReadViewsBlock(ClipboardList);
    const std::vector<int32_t> Before = PageOrder(Page);

    TfrView* Target = nullptr;
    // The first selected band becomes Target, and pasted views take its top; other selected bands
    // stay selected.
    for (int i = 0; i < Page->Count(); ++i) {
        TfrView* V = Page->Objects(i);
        if (V->ObjectType() == gtBand && V->Selected() && !Target)
            Target = V;
        if (V->ObjectType() != gtBand || V == Target)
            SetViewSelected(V, false);
    }

    // A class allowed once per page is left out when the page has one.
    auto MayPaste = [this](const TfrView* View) {
        for (int i = 0; i < Page->Count(); ++i) {
            const TfrView* V = Page->Objects(i);
            if ((V->Flags() & flOnePerPage) && V->ObjectType() == View->ObjectType()
                && V->ClassName() == View->ClassName())
                return false;
        }
        return true;
    };
    // Views are shifted so the top-left one lands at the page's origin, or, when the page is
    // scrolled, at the first grid step inside the visible area: Origin.x of -250 with GridSizeX 8
    // gives 248.
    int MinX = 32767, MinY = 32767;
    for (const auto& V : Views)
        if (MayPaste(V.get())) {
            MinX = std::min(MinX, V->Left());
            MinY = std::min(MinY, V->Top());
        }

    const QPoint Origin = PageView->mapTo(ScrollBox1->viewport(), QPoint(0, 0));
    std::vector<TfrUndoPair> Pasted;
    for (auto& Owned : Views) {
        TfrView* V = Owned.get();
        if (!MayPaste(V))
            continue;
        if (auto* Band = dynamic_cast<TfrBandView*>(V)) {
            const int T = Band->BandType();
            const bool Repeatable = (T >= btMasterHeader && T <= btSubDetailFooter) || T == btGroupHeader
                || T == btGroupFooter;
            if (!Repeatable && PageHasBandType(T))
                continue;
        }
        if (CurReport->FindObject(V->Name()))
            V->CreateUniqueName();
        V->SetPropValue(QStringLiteral("Name"), V->Name());
        V->SetLeft(Origin.x() < 0 ? (-Origin.x()) / GridSizeX * GridSizeX + (V->Left() - MinX) : V->Left() - MinX);
        V->SetTop(Origin.y() < 0 ? (-Origin.y()) / GridSizeY * GridSizeY + (V->Top() - MinY) : V->Top() - MinY);
        if (Target)
            V->SetTop(Target->Top());
        SetViewSelected(V, true);
        Page->Add(std::move(Owned));
        Pasted.push_back({V, Page->Count() - 1, acInsert});
    }
    if (Pasted.empty()) {
        SelectionChanged();
        RedrawPage();
        return;
    }
    // ReorderBands may move views, so each index is looked up again by ID before recording.
    ReorderBands(Page);
    for (TfrUndoPair& P : Pasted)
        P.Index = Page->FindObjectByID(P.View->ID());
    // Recorded before anything is drawn, so that the views stay undoable
    // whatever the repaint meets.
    RecordChange(acInsert, Pasted, &Before);
    PageView->ComputeSelectionBounds();
    PageView->SelRegionStale = true;
    SelectionChanged();
    RedrawPage();
}

void TfrDesignerForm::PstBClick()
{
    PasteFromClipboard();
}

// ---------------------------------------------------------------- select all, delete, z-order

void TfrDesignerForm::SelAllBClick()
{
    SelectAll();
}

void TfrDesignerForm::N5Click()
{
    DeleteSelection();
}

void TfrDesignerForm::ZB1Click()
{
    if (!Page)
        return;
    AddUndoAction(acZOrder);
    const int N = Page->Count();
    // A moved view pulls the next one into place i, so i advances only past a view that stays;
    // [A*,B,C*] becomes [B,A,C], selected views keeping their relative order at the end.
    for (int Step = 0, i = 0; Step < N; ++Step) {
        TfrView* V = Page->Objects(i);
        if (V->Selected() && !(V->Restrictions() & frrfDontMove))
            Page->Move(i, N - 1);
        else
            ++i;
    }
    ReorderBands(Page);
    RedrawPage();
}

void TfrDesignerForm::ZB2Click()
{
    if (!Page)
        return;
    AddUndoAction(acZOrder);
    const int N = Page->Count();
    // Scanning from the end, [A,B*,C*] becomes [B,C,A], selected views keeping their relative
    // order at the front.
    for (int Step = 0, i = N - 1; Step < N; ++Step) {
        TfrView* V = Page->Objects(i);
        if (V->Selected() && !(V->Restrictions() & frrfDontMove))
            Page->Move(i, 0);
        else
            --i;
    }
    ReorderBands(Page);
    RedrawPage();
}
