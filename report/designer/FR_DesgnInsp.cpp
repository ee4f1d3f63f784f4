// The designer's side of the object inspector and the fields window: filling
// the inspector from the selection, applying its edits to every selected
// object through the one change path, and placing both tool windows.
#include "report/designer/FR_Desgn.h"

#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/rtl/IniFiles.h"
#include "report/designer/FR_DsgPage.h"
#include "report/designer/FR_InsFields.h"
#include "report/designer/FR_Insp.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_Dock.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_Page.h"
#include "report/engine/FR_Utils.h"

#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <tuple>
#include <utility>

// While true, FillInspector returns at once and leaves the rows as they are; ApplyPageProperty
// sets it for the length of SetCurPage.
bool InspectorBusy = false;

namespace {

// The same section names are read in CreateInspector and written in SaveInspectorSettings, so a
// setting saved on close is the one found on the next start.
const QString InspSection = QStringLiteral("Form\\TfrInspForm");
const QString FieldsSection = QStringLiteral("Form\\TfrInsFieldsForm");

// The objects the inspector shows: the selected views, or the page.
std::vector<TfrObject*> InspectedObjects(TfrPage* Page)
{
    std::vector<TfrObject*> Objects;
    for (int i = 0; i < Page->Count(); ++i)
        if (Page->Objects(i)->Selected())
            Objects.push_back(Page->Objects(i));
    // With nothing selected the page itself is the one object, and callers tell the two cases
    // apart by testing whether the front element is the page.
    if (Objects.empty())
        Objects.push_back(Page);
    return Objects;
}

} // namespace

// Units 0 and any other value leave pixels as they are; unit 1 scales by 5/18, so 36 px gives 10;
// unit 2 also divides by 25.4, so 36 px gives about 0.39.
double TfrDesignerForm::ToUnits(double Pixels) const
{
    switch (Units) {
    case 1: return Pixels / 18 * 5;
    case 2: return Pixels / 18 * 5 / 25.4;
    default: return Pixels;
    }
}

// Undoes ToUnits with the same factors, so 10 in unit 1 gives 36 px and a value read back from the
// inspector lands on the pixel it came from.
double TfrDesignerForm::FromUnits(double Value) const
{
    switch (Units) {
    case 1: return Value / 5 * 18;
    case 2: return 25.4 * Value / 5 * 18;
    default: return Value;
    }
}

// ---------------------------------------------------------------- creation

void TfrDesignerForm::CreateInspector()
{
    // Builds the inspector once; a later call does nothing.
    if (InspForm)
        return;
    InspForm = new TfrInspForm(this);
    InspForm->ClearProperties();
    // Edits go to ApplyProperty and a pick from the object list to SelectObject; the list offers
    // the current page's views, then one "PageN" entry per page, the same form FillInspector gives
    // ObjectName.
    InspForm->OnModify = [this](int Index) { ApplyProperty(Index); };
    InspForm->OnSelectionChanged = [this](const QString& Name) { SelectObject(Name); };
    InspForm->OnGetObjects = [this](QStringList& Objects) {
        for (int i = 0; Page && i < Page->Count(); ++i)
            Objects << Page->Objects(i)->Name();
        for (int n = 1; n <= CurReport->Pages()->Count(); ++n)
            Objects << QStringLiteral("Page%1").arg(n);
    };
    InspForm->OnHeightChanged = [this](QObject*) { ArrangeToolWindows(); };

    RestoreFormPosition(InspForm);
    TRegIniFile Reg(frRegRootKey);
    // The saved split position defaults to 75 and is never taken below 20.
    InspForm->SetSplitPos(std::max(20, Reg.ReadInteger(InspSection, QStringLiteral("SplitPos"), 75)));
    // A window saved as visible is shown only while the designer is visible itself.
    if (Reg.ReadBool(InspSection, QStringLiteral("isVisible"), true) && isVisible())
        InspForm->show();
    if (Flag() && Reg.ReadBool(FieldsSection, QStringLiteral("isVisible"), true) && isVisible())
        ShowFieldsWindow(true);
    // Filled last, so the new window shows the selection at once.
    FillInspector();
}

void TfrDesignerForm::SaveInspectorSettings()
{
    if (!InspForm)
        return;
    TRegIniFile Reg(frRegRootKey);
    Reg.WriteBool(InspSection, QStringLiteral("isVisible"), InspForm->isVisible());
    Reg.WriteInteger(InspSection, QStringLiteral("SplitPos"), InspForm->SplitPos());
    // A fields window that was never created is saved as hidden.
    Reg.WriteBool(FieldsSection, QStringLiteral("isVisible"), frInsFieldsForm && frInsFieldsForm->isVisible());
    SaveFormPosition(InspForm);
}

// ---------------------------------------------------------------- filling

void TfrDesignerForm::FillInspectorLater()
{
    // std::exchange returns the old flag, so calls made before the event loop runs share one
    // queued refill; the timer checks the flag again because a direct FillInspector in between
    // clears it and makes the queued one needless.
    if (std::exchange(InspectorRefillPending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (InspectorRefillPending)
            FillInspector();
    });
}

void TfrDesignerForm::FillInspector()
{
    // Cleared first, so a refill still queued from earlier is skipped once this one has run.
    InspectorRefillPending = false;
    if (InspectorBusy || !InspForm)
        return;
    InspForm->ClearProperties();
    InspForm->CurObject = nullptr;
    InspForm->ObjectName.clear();
    // Without a page there is nothing to show, and nothing it showed may stay:
    // the page and its views may be freed next.
    if (!Page) {
        InspForm->ItemsChanged();
        return;
    }
    const std::vector<TfrObject*> Objects = InspectedObjects(Page);
    const bool PageShown = Objects.front() == Page;
    // Each object registers its records before any of them are read.
    for (TfrObject* O : Objects)
        O->RegisterProperties();

    // Names every object has; records without a kind hold nothing to edit.
    QStringList Names;
    const TfrObject* First = Objects.front();
    for (int i = 0; i < First->PropCount(); ++i) {
        const TfrPropRec& R = First->PropRec(i);
        // Records marked PropOneObject are offered only when a single object is shown.
        if (R.PropType == 0 || (Objects.size() > 1 && (R.PropType & PropOneObject)))
            continue;
        // Views of one kind register the same list in the same order, so the
        // record at the same place is nearly always the one; search otherwise.
        const bool Common = std::all_of(Objects.begin(), Objects.end(), [&R, i](const TfrObject* O) {
            return (i < O->PropCount() && O->PropRec(i).PropName == R.PropName) || O->FindPropRec(R.PropName);
        });
        // A name the first object lists twice still gives one row.
        if (Common && !Names.contains(R.PropName))
            Names << R.PropName;
    }
    // Rows are sorted by name, not kept in registration order.
    Names.sort();
    // With several views, CurObject and ObjectName stay as reset above.
    if (PageShown) {
        InspForm->CurObject = Page;
        InspForm->ObjectName = QStringLiteral("Page%1").arg(CurPageIndex() + 1);
    } else if (Objects.size() == 1) {
        auto* V = static_cast<TfrView*>(Objects.front());
        InspForm->CurObject = V;
        InspForm->ObjectName = V->Name();
    }

    // PropValues keeps each row's text in the order of Names.
    PropValues = QStringList(Names.size(), QStringLiteral("-"));
    std::vector<Variant> Values(Names.size());
    for (qsizetype n = 0; n < Names.size(); ++n) {
        const TfrPropRec* R = First->FindPropRec(Names[n]);
        // A property edited only through its editor, unless it is a string, shows "(Name)" in
        // place of a value and is not compared across objects.
        if ((R->PropType & PropHasEditor) && !(R->PropType & PropString)) {
            Values[n] = Variant(u'(' + Names[n] + u')');
            PropValues[n] = Values[n].AsString();
            continue;
        }
        Values[n] = Objects.front()->GetPropValue(Names[n]);
        // Values are compared as text: two views with Left 36 and 40 leave the Left row empty.
        PropValues[n] = Values[n].AsString();
        // The first object that differs leaves the row empty.
        for (TfrObject* O : Objects)
            if (O != Objects.front() && PropValues[n] != O->GetPropValue(Names[n]).AsString()) {
                Values[n] = Variant();
                PropValues[n].clear();
                break;
            }
    }

    // Only with units chosen and a report page are sizes shown as fixed numbers with two decimals
    // (36 px in unit 1 shows "10.00"); otherwise the general format with four significant digits
    // is used.
    const bool Converted = Units != 0 && Page->PageType == ptReport;
    for (qsizetype n = 0; n < Names.size(); ++n) {
        const TfrPropRec* R = First->FindPropRec(Names[n]);
        uint16_t Kind = R->PropType;
        Variant V = Values[n];
        if (Kind & PropSize) {
            if (!V.IsEmpty())
                V = Converted ? FloatToStrF(ToUnits(V.AsFloat()), TFloatFormat::ffFixed, 4, 2)
                              : FloatToStrF(ToUnits(V.AsFloat()), TFloatFormat::ffGeneral, 4, 0);
            // Only a record that is nothing but PropSize changes kind, to float or integer to
            // match that format; combined kinds keep their flags.
            if (Kind == PropSize)
                Kind = Converted ? PropFloat : PropInteger;
        }
        InspForm->AddProperty(Names[n], V, Kind, R->PropEditor, R->EnumNames, R->EnumValues);
    }
    InspForm->ItemsChanged();
}

// ---------------------------------------------------------------- applying

bool TfrDesignerForm::IsValidNewName(const QString& Name) const
{
    // The first character must be a letter or underscore and the rest letters, digits or
    // underscores, so "_Memo2" passes and "2Memo" does not; the name of any object already in the
    // report is refused, the view's own current name included.
    if (Name.isEmpty() || !(Name[0].isLetter() || Name[0] == u'_'))
        return false;
    for (const QChar C : Name)
        if (!(C.isLetterOrNumber() || C == u'_'))
            return false;
    return !CurReport->FindObject(Name);
}

namespace {

// The page fields that its layout rows change, to be put back when a value is refused.
auto LayoutFields(TfrPage* P)
{
    // std::tie yields references, so assigning a saved tuple writes every field back and comparing
    // with one compares the live values.
    return std::tie(P->Size, P->Width, P->Height, P->Orientation, P->UseMargins, P->LeftMargin, P->TopMargin,
                    P->RightMargin, P->BottomMargin, P->ColumnGap, P->Columns);
}

// Whether giving View the value Value (pixels for a position or size) keeps
// it within the limits the designer draws in.
bool KeepsWithinLimits(const TfrView* View, const QString& Name, bool Size, const Variant& Value)
{
    // Band columns must lie between 0 and frMaxBandColumns; the four spacing names must be within
    // the coordinate range.
    if (Name == u"Columns" && dynamic_cast<const TfrBandView*>(View))
        return Value.AsFloat() >= 0 && Value.AsFloat() <= frMaxBandColumns;
    if (Name == u"GapX" || Name == u"GapY" || Name == u"LineSpacing" || Name == u"CharSpacing")
        return frWithinCoordRange(Value.AsFloat());
    if (!Size)
        return true;
    const double Px = Value.AsFloat();
    // The view's box is taken with the new value in place of one side, and the value, right edge
    // and bottom edge are checked: setting Left to 500 on a view 80 wide checks 500 and 580.
    double L = View->Left(), T = View->Top(), W = View->Width(), H = View->Height();
    if (Name == u"Left")
        L = Px;
    else if (Name == u"Top")
        T = Px;
    else if (Name == u"Width")
        W = Px;
    else if (Name == u"Height")
        H = Px;
    return frWithinCoordRange(Px) && frWithinCoordRange(L + W) && frWithinCoordRange(T + H);
}

} // namespace

void TfrDesignerForm::ApplyProperty(int Index)
{
    if (!InspForm || !Page)
        return;
    const QString Name = InspForm->GetItemName(Index);
    const QString Text = InspForm->GetItemText(Index);
    Variant Value;
    // Text that does not convert leaves the row unapplied, with no message.
    try {
        Value = InspForm->GetItemValue(Index);
    } catch (const EConvertError&) {
        return;
    }
    const std::vector<TfrObject*> Objects = InspectedObjects(Page);
    // The record is looked up on the first object only; its PropSize flag decides whether the
    // value is in display units.
    const TfrPropRec* Rec = Objects.front()->FindPropRec(Name);
    const bool Size = Rec && (Rec->PropType & PropSize);
    // A page's size value is always converted from units here; a view's is converted inside
    // ApplyViewProperty, and only on report pages.
    const bool Applied = Objects.front() == Page
                             ? ApplyPageProperty(Name, Text, Size ? Variant(FromUnits(Value.AsFloat())) : Value)
                             : ApplyViewProperty(Objects, Name, Text, Size, Value);
    // A refused or declined change refreshes nothing.
    if (!Applied)
        return;
    UpdatePageTabs();
    if (frInsFieldsForm)
        frInsFieldsForm->RefreshData();
    AfterChange();
}

bool TfrDesignerForm::ApplyPageProperty(const QString& Name, const QString& Text, const Variant& Value)
{
    // "Type" is matched in any letter case.
    const bool TypeChange = Name.compare(QStringLiteral("Type"), Qt::CaseInsensitive) == 0;
    if (TypeChange && Page->Count() > 0) {
        // Declining the prompt refills the inspector so the row shows the old type again.
        if (Application()->MessageBox(LoadEngineString(55436), LoadEngineString(55437), 52) != IDYES) {
            FillInspector();
            return false;
        }
        // Clearing the page frees its views, so both histories go with them.
        Page->Clear();
        // The history named views that are gone now.
        ClearUndoBuffer();
        ClearRedoBuffer();
    }
    // A report page takes only the paper, margins and columns its page
    // options would take.
    const auto Before = std::apply([](const auto&... F) { return std::make_tuple(F...); }, LayoutFields(Page));
    try {
        // A value the page throws on puts every layout field back before frRaiseInvalidValue runs.
        Page->SetPropValue(Name, Value);
    } catch (const Exception&) {
        LayoutFields(Page) = Before;
        frRaiseInvalidValue(Text);
    }
    // Only a report page whose layout fields changed is checked; a non-empty error from
    // frPageLayoutError restores them and is thrown as an EConvertError.
    if (Page->PageType == ptReport && !TypeChange && LayoutFields(Page) != Before) {
        if (const QString Error = frPageLayoutError(Page->Layout()); !Error.isEmpty()) {
            LayoutFields(Page) = Before;
            throw EConvertError(Error);
        }
    }
    SetModified(true);
    // Every accepted change is passed on to ChangePaper, whether or not it touched the paper.
    Page->ChangePaper(Page->Size, Page->Width, Page->Height, Page->Bin, Page->Orientation);
    // For any change but Type, InspectorBusy stays true while SetCurPage runs, so FillInspector
    // does nothing until then; after a Type change the flag keeps its value, and the rollback
    // restores the old value on return.
    const QScopedValueRollback Busy(InspectorBusy, !TypeChange || InspectorBusy);
    SetCurPage(CurPageIndex());
    return true;
}

bool TfrDesignerForm::ApplyViewProperty(const std::vector<TfrObject*>& Objects, const QString& Name,
                                        const QString& Text, bool Size, const Variant& Value)
{
    const bool Rename = Name == u"Name";
    // A refused name refills the inspector so the row shows the current name again.
    if (Rename && !IsValidNewName(Value.AsString())) {
        FillInspector();
        return false;
    }
    // The value each view takes is checked before the change is recorded,
    // so that a refused value leaves neither a change nor an undo step.
    Variant Pixels = Value;
    try {
        // Sizes are turned into pixels only on report pages; a value that cannot be read as a
        // number is reported as invalid text.
        if (Size && Page->PageType == ptReport)
            Pixels = FromUnits(Value.AsFloat());
        for (TfrObject* O : Objects)
            if (!KeepsWithinLimits(static_cast<TfrView*>(O), Name, Size, Pixels))
                frRaiseInvalidValue(Text);
    } catch (const EVariantError&) {
        frRaiseInvalidValue(Text);
    }
    // The count of added records tells afterwards whether recording really added one, since
    // RecordChange may record nothing.
    const int64_t Recorded = FUndoBuffer.Added();
    Rename ? RecordRename() : AddUndoAction(acEdit);
    try {
        for (TfrObject* O : Objects) {
            auto* V = static_cast<TfrView*>(O);
            const uint16_t R = V->Restrictions();
            // A view barred from moving, sizing or renaming is left out without a message while
            // the others still change.
            if ((Name == u"Left" || Name == u"Top") && (R & frrfDontMove))
                continue;
            if ((Name == u"Width" || Name == u"Height") && (R & frrfDontSize))
                continue;
            if (Rename) {
                if (R & frrfDontModify)
                    continue;
                // Bands that point to the view by name are repointed before SetPropValue, while
                // V->Name() is still the old name.
                for (int i = 0; i < Page->Count(); ++i)
                    if (auto* B = dynamic_cast<TfrBandView*>(Page->Objects(i))) {
                        if (B->ChildBand() == V->Name())
                            B->SetChildBand(Value.AsString());
                        if (B->Master() == V->Name())
                            B->SetMaster(Value.AsString());
                    }
            }
            V->SetPropValue(Name, Pixels);
        }
    } catch (const Exception&) {
        // Whatever a view refused half way, the views go back as they were
        // and the step that recorded them goes with them.
        if (FUndoBuffer.Added() != Recorded)
            DropLastRecord();
        frRaiseInvalidValue(Text);
    }
    // The selection's bounds are recomputed from the changed views.
    PageView->ComputeSelectionBounds();
    return true;
}

// ---------------------------------------------------------------- fields window

void TfrDesignerForm::ShowFieldsWindow(bool Visible)
{
    // Hiding deletes the window; showing creates it once, or shows and grows the existing one, and
    // then activates it.
    if (!Visible) {
        delete frInsFieldsForm;
        return;
    }
    if (!frInsFieldsForm) {
        auto* F = new TfrInsFieldsForm(this);
        F->OnHeightChanged = [this](QObject*) { ArrangeToolWindows(); };
        F->show();
    } else {
        frInsFieldsForm->show();
        frInsFieldsForm->Grow();
    }
    frInsFieldsForm->activateWindow();
}

void TfrDesignerForm::ArrangeToolWindows()
{
    TfrInsFieldsForm* F = frInsFieldsForm;
    // Nothing moves unless both windows exist, the inspector is visible, and its top or bottom
    // edge lies within the fields window's vertical span.
    if (!F || !InspForm || !InspForm->isVisible())
        return;
    const QRect Fr = F->frameGeometry(), In = InspForm->frameGeometry();
    const auto Within = [&Fr](int Y) { return Y >= Fr.top() && Y <= Fr.bottom(); };
    if (!Within(In.top()) && !Within(In.bottom()))
        return;
    const QPoint Origin = ScrollBox1->viewport()->mapToGlobal(QPoint(0, 0));
    // The two windows are stacked over the scroll box's height, the fields window keeping its
    // height at the bottom or top as it was before: with a 602-pixel scroll box (600 used) and a
    // 200-pixel fields window, the inspector gets 400.
    const int Top = Origin.y() - 1, Height = ScrollBox1->height() - 2;
    const bool FieldsBelow = Fr.top() > In.top();
    const int FieldsTop = FieldsBelow ? Top + Height - Fr.height() : Top;
    F->move(Fr.left(), FieldsTop);
    // An inspector whose client area is under 20 pixels is taken as collapsed and gets height 0.
    const bool Collapsed = InspForm->ClientHeight() < 20;
    const int InspHeight = Collapsed ? 0 : std::max(0, Height - Fr.height());
    InspForm->move(In.left(), FieldsBelow ? Top : Top + Fr.height());
    InspForm->resize(InspForm->width(), InspHeight);
}
