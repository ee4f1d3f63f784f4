// Formatting of the selected views from the "Text" and "Rectangle" tool bars
// (one handler dispatching on the control's tag), the highlight, font and
// restrictions editors, the edit command and the page's context menu.
#include "report/designer/FR_Desgn.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/gui/FontDialog.h"
#include "platform/gui/Menus.h"
#include "report/designer/FR_ColorSel.h"
#include "report/designer/FR_Combo.h"
#include "report/designer/FR_DsgPage.h"
#include "report/designer/FR_Hilit.h"
#include "report/designer/FR_IFlds.h"
#include "report/designer/FR_Restr.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_Dock.h"
#include "report/engine/FR_Ctrls.h"
#include "report/engine/FR_DBSet.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_Fmt.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_MemoView.h"
#include "report/engine/FR_Page.h"
#include "report/engine/FR_SubReportView.h"
#include "report/engine/FR_TextMeasure.h"
#include "report/engine/FR_Utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QVariant>


namespace {

// Reads the dispatch tag of a sender: a TCustomControl's own Tag, otherwise the dynamic "Tag"
// property that BuildFormatting sets on the combos; a null sender gives 0, which DoClick's
// switches ignore.
int TagOf(const QObject* Sender)
{
    if (auto* C = dynamic_cast<const TCustomControl*>(Sender))
        return C->Tag();
    return Sender ? Sender->property("Tag").toInt() : 0;
}

// True only for a TfrSpeedButton that is currently down; any other sender, a combo or null
// included, counts as up, so a style or frame toggle from it clears its bit.
bool DownOf(const QObject* Sender)
{
    auto* B = dynamic_cast<const TfrSpeedButton*>(Sender);
    return B && B->Down();
}

// The text of a combo box of the tool bars, whatever class it is.
QString TextOf(const QObject* Sender)
{
    // Reads the "currentText" property that QComboBox provides; a null sender or one without that
    // property gives an empty string.
    return Sender ? Sender->property("currentText").toString() : QString();
}

// The topmost selected memo view of the current page, or none.
TfrMemoView* TopSelectedMemo(TfrPage* Page)
{
    // Walks from the highest index down, so the selected memo latest in the page's list wins;
    // other selected views are skipped, and a null page starts at -1 and finds nothing.
    for (int i = Page ? Page->Count() - 1 : -1; i >= 0; --i)
        if (Page->Objects(i)->Selected())
            if (auto* M = dynamic_cast<TfrMemoView*>(Page->Objects(i)))
                return M;
    return nullptr;
}

// Same downward scan as TopSelectedMemo, but any selected view counts, bands included.
TfrView* TopSelected(TfrPage* Page)
{
    for (int i = Page ? Page->Count() - 1 : -1; i >= 0; --i)
        if (Page->Objects(i)->Selected())
            return Page->Objects(i);
    return nullptr;
}

} // namespace

void TfrDesignerForm::BuildFormatting()
{
    const std::pair<const char*, int> Tags[] = {
        {"FrB1", 1},  {"FrB2", 2},  {"FrB3", 3},  {"FrB4", 4},  {"ClB1", 5},  {"FnB1", 9},  {"FnB2", 10},
        {"AlB1", 11}, {"AlB2", 12}, {"AlB3", 13}, {"AlB4", 14}, {"AlB5", 15}, {"AlB6", 15}, {"AlB7", 15},
        {"ClB2", 17}, {"FnB3", 18}, {"ClB3", 19}, {"FrB5", 20}, {"FrB6", 21}, {"AlB8", 22},
    };
    for (const auto& [Name, Tag] : Tags) {
        TfrSpeedButton* B = SpeedButton(QString::fromLatin1(Name));
        // A button the form does not have is skipped and the rest are still set up.
        if (!B)
            continue;
        B->SetTag(Tag);
        B->SetEnabled(true);
        // Toggles stay down until clicked again; the alignments are groups.
        if (Tag <= 4 || Tag == 9 || Tag == 10 || Tag == 18 || Tag == 14) {
            // Each toggle gets a group of its own (100 + tag) with AllowAllUp, so it can be
            // released again; tags 11 to 13 and 22 share group 20 and the three tag-15 buttons
            // share group 21, so pressing one releases the others of its group.
            B->SetGroupIndex(100 + Tag);
            B->SetAllowAllUp(true);
        } else if ((Tag >= 11 && Tag <= 13) || Tag == 22) {
            B->SetGroupIndex(20);
        } else if (Tag == 15) {
            B->SetGroupIndex(21);
        }
        // Tags 5, 17 and 19 are the colour buttons; their handler is set further down and opens
        // the colour selector instead of applying at once.
        if (Tag != 5 && Tag != 17 && Tag != 19)
            B->OnClick = [this](QObject* Sender) { DoClick(Sender); };
    }
    // The combos apply a name, size or width when one is chosen or entered.
    const std::pair<QComboBox*, int> Combos[] = {{C2, 7}, {C3, 8}, {C4, 6}};
    // C2 gets tag 7 (font name), C3 tag 8 (font size) and C4 tag 6 (width), the values DoClick
    // reads back through TagOf.
    for (const auto& [Combo, Tag] : Combos) {
        Combo->setProperty("Tag", Tag);
        Combo->setEnabled(true);
        // Both choosing an entry and pressing Return in an editable combo's line edit reach
        // DoClick, so a typed size or width applies without picking from the list.
        QObject::connect(Combo, &QComboBox::activated, this, [this, C = Combo] { DoClick(C); });
        if (Combo->lineEdit())
            QObject::connect(Combo->lineEdit(), &QLineEdit::returnPressed, this, [this, C = Combo] { DoClick(C); });
    }
    // Each line style button hides the drop-down panel before DoClick applies its tag.
    for (TfrSpeedButton* B : LineStyleButtons)
        B->OnClick = [this](QObject* Sender) {
            LinePanel->hide();
            DoClick(Sender);
        };
    ColorSelector = new TColorSelector(this);
    ColorSelector->hide();
    // On a pick the selector closes, the colour goes into ChosenColor and into the bar of the
    // button that opened it, and DoClick runs with that button, so its tag (5, 17 or 19) decides
    // whether fill, font or frame colour changes.
    ColorSelector->OnColorSelected = [this](QObject*) {
        ColorSelector->hide();
        // ColorButton is set only by ClB1Click; a pick before any colour button was clicked
        // changes nothing.
        if (!ColorButton)
            return;
        ChosenColor = static_cast<uint32_t>(ColorSelector->Color());
        SetColorGlyph(ColorButton, ChosenColor);
        DoClick(ColorButton);
    };
    const std::pair<TfrSpeedButton*, uint32_t> Colours[] = {
        {ClB1, frLastUsed.FillColor}, {ClB2, frLastUsed.FontColor}, {ClB3, frLastUsed.FrameColor}};
    for (const auto& [B, Colour] : Colours) {
        // The three colour buttons start out showing the last used fill, font and frame colours.
        SetColorGlyph(B, Colour);
        B->OnClick = [this, Button = B](QObject*) { ClB1Click(Button); };
    }
    StB1->SetEnabled(true);
    StB1->OnClick = [this](QObject*) {
        ColorSelector->hide();
        // The line styles drop down under the button, or go away when shown there.
        const QPoint At = StB1->mapTo(this, QPoint(0, 26));
        // The panel shows unless it was already showing at this very spot, so a second click on
        // StB1 closes it.
        LinePanel->setVisible(!(LinePanel->isVisible() && LinePanel->pos() == At));
        LinePanel->move(At);
        LinePanel->raise();
    };
}

void TfrDesignerForm::DoClick(QObject* Sender)
{
    // While ToolbarBusy is set, or with no current page, a click does nothing.
    if (ToolbarBusy || !Page)
        return;
    const int Tag = TagOf(Sender);
    // Entries the views cannot take change nothing at all.
    int FontSize = 0;
    float Width = 0;
    // Size and width are parsed and checked before the undo record and the selection redraw, so an
    // entry rejected here leaves no undo step behind.
    if (Tag == 8) {
        bool Ok = false;
        FontSize = TextOf(Sender).trimmed().toInt(&Ok);
        // Example: "12" gives 12 and goes on; "abc", "0" or "1200" return at once.
        if (!Ok || FontSize < 1 || FontSize > 999)
            return;
    } else if (Tag == 6) {
        try {
            Width = static_cast<float>(StrToFloatAnySep(TextOf(Sender)));
        } catch (const Exception&) {
            return;
        }
        // The negated range test also rejects a NaN from the parser; "0.5" goes on, "0.05" or
        // "150" return.
        if (!(Width >= 0.1f && Width <= 100.0f))
            return;
    }
    // One undo record covers every view changed in the loop below.
    AddUndoAction(acEdit);
    PageView->DrawSelected(1);
    const auto Down = [this](const char* Name) {
        TfrSpeedButton* B = SpeedButton(QString::fromLatin1(Name));
        return B && B->Down();
    };
    // Every selected view is changed except bands and views whose restrictions include
    // frrfDontModify; the memo block handles font and alignment tags, the switch after it the
    // frame, colour, width and style tags for any kind of view.
    for (int i = 0; i < Page->Count(); ++i) {
        TfrView* V = Page->Objects(i);
        if (!V->Selected() || (V->Restrictions() & frrfDontModify) || V->ObjectType() == gtBand)
            continue;
        if (auto* M = dynamic_cast<TfrMemoView*>(V)) {
            TFont* F = M->Font();
            TFontStyles Style = F->Style();
            // Adds the style when the sender is a pressed speed button and removes it otherwise,
            // then records the memo's resulting style as the last used one.
            const auto SetStyle = [&](TFontStyle S) {
                if (DownOf(Sender))
                    Style << S;
                else
                    Style >> S;
                F->SetStyle(Style);
                frLastUsed.FontStyle = static_cast<uint16_t>(GetFontStyleBits(Style));
            };
            // Adjust starts from the memo's current alignment; only the alignment tags change it.
            int Adjust = M->Alignment();
            switch (Tag) {
            case 7:
                F->SetName(TextOf(Sender));
                frLastUsed.FontName = F->Name();
                break;
            case 8:
                F->SetSize(FontSize);
                frLastUsed.FontSize = F->Size();
                break;
            case 9:
                SetStyle(fsBold);
                break;
            case 10:
                SetStyle(fsItalic);
                break;
            case 18:
                SetStyle(fsUnderline);
                break;
            case 11:
            case 12:
            case 13:
            case 22:
                // The two low bits become 0, 1 or 2 for tags 11, 12 and 13 and 3 for tag 22, the
                // higher bits kept: alignment 6 with tag 12 gives (6 & ~3) | 1 = 5.
                Adjust = (Adjust & ~3) | (Tag == 22 ? 3 : Tag - 11);
                break;
            case 14:
                // Sets or clears frtaVertical according to whether AlB4 is down after the click.
                Adjust = frSetBit(static_cast<uint16_t>(Adjust), frtaVertical, Down("AlB4"));
                break;
            case 15:
                // The group's state after the click decides: AlB5 down gives frtaMiddle, AlB7 down
                // gives frtaDown, and with AlB6 down both bits end up clear.
                Adjust = (Adjust & ~(frtaMiddle | frtaDown)) | (Down("AlB5") ? frtaMiddle : 0)
                         | (Down("AlB7") ? frtaDown : 0);
                break;
            case 17:
                F->SetColor(static_cast<TColor>(ChosenColor));
                frLastUsed.FontColor = ChosenColor;
                break;
            default:
                break;
            }
            // The alignment is written back and remembered as last used when it changed or when
            // any alignment button was clicked, so pressing the alignment already in force still
            // records it.
            if (Adjust != M->Alignment() || (Tag >= 11 && Tag <= 15) || Tag == 22) {
                M->SetAlignment(Adjust);
                frLastUsed.Adjust = static_cast<uint16_t>(Adjust);
            }
        }
        switch (Tag) {
        case 1:
        case 2:
        case 3:
        case 4:
            // Tags 1 to 4 select frame bits 8, 4, 2 and 1 (1 << (4 - tag)); the bit follows the
            // button's down state.
            V->SetFrameTyp(frSetBit(V->FrameTyp(), static_cast<uint16_t>(1 << (4 - Tag)), DownOf(Sender)));
            break;
        case 20:
            // Tag 20 sets all four low frame bits and tag 21 clears them; bits above the low four
            // stay as they were.
            V->SetFrameTyp(V->FrameTyp() | 15);
            frLastUsed.FrameTyp = 15;
            break;
        case 21:
            V->SetFrameTyp(V->FrameTyp() & 0xFFF0);
            frLastUsed.FrameTyp = 0;
            break;
        case 5:
            // Fill and frame colour come from ChosenColor, which the colour selector sets just
            // before it calls DoClick.
            V->SetFillColor(ChosenColor);
            frLastUsed.FillColor = ChosenColor;
            break;
        case 19:
            V->SetFrameColor(ChosenColor);
            frLastUsed.FrameColor = ChosenColor;
            break;
        case 6:
            // The width is remembered as the last line width for line views and as the last frame
            // width for all others.
            V->SetFrameWidth(Width);
            (V->ObjectType() == gtLine ? frLastUsed.LineWidth : frLastUsed.FrameWidth) = Width;
            break;
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
            // Tags 25 to 30 give frame styles 0 to 5.
            V->SetFrameStyle(static_cast<uint16_t>(Tag - 25));
            break;
        default:
            break;
        }
    }
    // The repaint brings the marks back: toggling them once more would wipe them.
    RedrawPage();
    // The inspector is refilled so it shows the changed values, and the active control is cleared
    // afterwards.
    FillInspector();
    SetActiveControl(nullptr);
    // Only the tags that set or clear the whole frame call SelectionChanged afterwards.
    if (Tag == 20 || Tag == 21)
        SelectionChanged();
}

void TfrDesignerForm::ClB1Click(TfrSpeedButton* Button)
{
    LinePanel->hide();
    // The selector drops down 26 pixels below the button's top left corner, in form coordinates;
    // only the x coordinate is compared, which tells the three colour buttons apart.
    const QPoint At = Button->mapTo(this, QPoint(0, 26));
    // A second click on the same button closes the selector again.
    ColorSelector->setVisible(!(ColorSelector->isVisible() && ColorSelector->x() == At.x()));
    ColorSelector->move(At);
    ColorSelector->raise();
    // Remembered so that OnColorSelected knows which button's bar to repaint and which tag to
    // apply.
    ColorButton = Button;
    const QImage Glyph = Button->Glyph() ? Button->Glyph()->ToImage() : QImage();
    // SetColorGlyph paints pixels (1,13) and (2,14) alike for a colour, but for clNone draws a
    // gray outline through (1,13) and leaves (2,14) olive, so equal pixels mean a colour is shown;
    // the selector starts from it, or from clNone.
    const bool Shown = !Glyph.isNull() && Glyph.pixel(2, 14) == Glyph.pixel(1, 13);
    ColorSelector->SetColor(Shown ? static_cast<TColor>(QColorToColor(QColor(Glyph.pixel(2, 14)))) : clNone);
}

void TfrDesignerForm::SetColorGlyph(TfrSpeedButton* Button, uint32_t Color)
{
    // Works on a 32-bit RGB copy of the button's glyph, or on a new 16 by 16 image when it has
    // none; a null image leaves the button unchanged.
    QImage Glyph = Button->Glyph() ? Button->Glyph()->ToImage().convertToFormat(QImage::Format_RGB32)
                                   : QImage(16, 16, QImage::Format_RGB32);
    if (Glyph.isNull())
        return;
    QPainter P(&Glyph);
    // The bottom four rows are first painted olive, the colour made transparent below, so only the
    // bar or outline drawn next stays visible there.
    P.fillRect(QRect(0, 12, 16, 4), ColorToQColor(clOlive));
    if (Color == static_cast<uint32_t>(clNone)) {
        // No colour: an empty frame, so that the bar's pixels differ.
        P.setPen(ColorToQColor(clGray));
        P.drawRect(1, 13, 13, 2);
    } else {
        // A 14 by 3 bar from (1,13) in the chosen colour.
        P.fillRect(QRect(1, 13, 14, 3), ColorToQColor(static_cast<TColor>(Color)));
    }
    P.end();
    TBitmap B;
    B.LoadFromImage(Glyph);
    B.SetTransparentColor(clOlive);
    B.SetTransparent(true);
    Button->SetGlyph(&B);
}

// ---------------------------------------------------------------- editors

void TfrDesignerForm::HlB1Click()
{
    // The highlight belongs to memo views only.
    TfrMemoView* Top = TopSelectedMemo(Page);
    if (!Top)
        return;
    // The dialog is filled from the topmost selected memo; CB1, CB2 and CB3 stand for style bits
    // 2, 1 and 4.
    TfrHilightForm F;
    F.Edit1->setText(Top->HighlightCondition());
    F.FontColor = Top->Highlight().FontColor;
    F.FillColor = Top->Highlight().FillColor;
    F.CB1->setChecked(Top->Highlight().FontStyle & 2);
    F.CB2->setChecked(Top->Highlight().FontStyle & 1);
    F.CB3->setChecked(Top->Highlight().FontStyle & 4);
    if (F.ShowModal() != mrOk)
        return;
    // After OK every selected memo gets the same colours, style bits and condition; the other
    // parts of its TfrHighlightAttr stay its own.
    AddUndoAction(acEdit);
    for (int i = 0; i < Page->Count(); ++i) {
        auto* M = dynamic_cast<TfrMemoView*>(Page->Objects(i));
        if (!M || !M->Selected())
            continue;
        TfrHighlightAttr H = M->Highlight();
        H.FontColor = F.FontColor;
        H.FillColor = F.FillColor;
        // Rebuilds the bits with the same mapping used to fill the boxes: CB1 and CB3 checked give
        // 2 | 4 = 6.
        H.FontStyle = (F.CB1->isChecked() ? 2 : 0) | (F.CB2->isChecked() ? 1 : 0) | (F.CB3->isChecked() ? 4 : 0);
        M->SetHighlight(H);
        M->SetHighlightCondition(F.Edit1->text());
    }
    RedrawPage();
}

void TfrDesignerForm::RestrictionsEditorHook()
{
    TfrView* Top = TopSelected(Page);
    if (!Top)
        return;
    TfrRestrictionsForm F;
    // The seven check boxes mirror bits 0 to 6 of the topmost selected view's restrictions.
    for (int b = 0; b < 7; ++b)
        F.Box(b)->setChecked(Top->Restrictions() & (1 << b));
    if (F.ShowModal() != mrOk)
        return;
    // The new set replaces each selected view's restrictions whole, bands included, instead of
    // being merged with its own bits.
    uint16_t Bits = 0;
    for (int b = 0; b < 7; ++b)
        if (F.Box(b)->isChecked())
            Bits |= static_cast<uint16_t>(1 << b);
    AddUndoAction(acEdit);
    for (int i = 0; i < Page->Count(); ++i)
        if (Page->Objects(i)->Selected())
            Page->Objects(i)->SetRestrictions(Bits);
    RedrawPage();
}

void TfrDesignerForm::FontEditorHook()
{
    // Fonts belong to memo views only; the dialog starts from the topmost one.
    TfrMemoView* Top = TopSelectedMemo(Page);
    if (!Top)
        return;
    if (!FontDialog1)
        FontDialog1 = new TFontDialog(this);
    // Start keeps the font the dialog opened with, so after OK the properties the user changed can
    // be told apart.
    TFont Start;
    Start.Assign(*Top->Font());
    FontDialog1->Font()->Assign(Start);
    if (!FontDialog1->Execute())
        return;
    const TFont* Chosen = FontDialog1->Font();
    BeforeChange();
    for (int i = 0; i < Page->Count(); ++i) {
        auto* M = dynamic_cast<TfrMemoView*>(Page->Objects(i));
        if (!M || !M->Selected() || (M->Restrictions() & frrfDontModify))
            continue;
        TFont* F = M->Font();
        // Each property is copied only when it differs from Start, so the memos keep their own
        // values for the rest: changing only the size leaves each memo's name, colour and style as
        // they were.
        if (Chosen->Name() != Start.Name())
            F->SetName(Chosen->Name());
        if (Chosen->Size() != Start.Size())
            F->SetSize(Chosen->Size());
        if (Chosen->Color() != Start.Color())
            F->SetColor(Chosen->Color());
        if (Chosen->Style() != Start.Style())
            F->SetStyle(Chosen->Style());
        if (Chosen->Charset() != Start.Charset()) {
            F->SetCharset(Chosen->Charset());
            // A charset is recorded as last used only when it was changed.
            frLastUsed.Charset = static_cast<uint16_t>(Chosen->Charset());
        }
    }
    AfterChange();
}

void TfrDesignerForm::DisplayFormatEditorHook()
{
    // A band keeps its data source or group condition in FormatStr: only
    // memos take a display format.
    TfrMemoView* Top = TopSelectedMemo(Page);
    if (!Top)
        return;
    TfrFmtForm F;
    // The dialog starts from the topmost memo's format and format string; after OK both go to
    // every selected memo not marked frrfDontModify.
    F.SetFormat(Top->Format());
    F.SetFormatStr(Top->FormatStr());
    if (F.ShowModal() != mrOk)
        return;
    BeforeChange();
    for (int i = 0; i < Page->Count(); ++i) {
        auto* M = dynamic_cast<TfrMemoView*>(Page->Objects(i));
        if (!M || !M->Selected() || (M->Restrictions() & frrfDontModify))
            continue;
        M->SetFormat(F.Format());
        M->SetFormatStr(F.FormatStr());
    }
    AfterChange();
}

void TfrDesignerForm::N6Click()
{
    TfrView* V = TopSelected(Page);
    // Nothing happens without a selected view or when its restrictions include
    // frrfDontEditContents.
    if (!V || (V->Restrictions() & frrfDontEditContents))
        return;
    PageView->DrawSelected(1);
    if (auto* S = dynamic_cast<TfrSubReportView*>(V)) {
        // A subreport opens by switching to its own page; the return skips the redraw and
        // SelectionChanged below.
        SetCurPage(S->SubPage());
        return;
    }
    if (auto* B = dynamic_cast<TfrBandView*>(V)) {
        // Data bands, group headers and cross data bands have editors; other bands none.
        switch (B->BandType()) {
        case btMasterData:
        case btDetailData:
        case btSubDetailData:
            BandEditorHook();
            break;
        case btGroupHeader:
            GroupEditorHook();
            break;
        case btCrossData:
            VBandEditorHook();
            break;
        default:
            break;
        }
    } else {
        // Any other view opens its own editor through ShowEditor.
        V->ShowEditor();
    }
    RedrawPage();
    SelectionChanged();
}

void TfrDesignerForm::Popup1Popup()
{
    TMenuItem* Items = Popup1->Items();
    // Items past the seventh were added by an earlier DefinePopupMenu and are deleted, so each
    // popup starts from the fixed seven.
    while (Items->Count() > 7)
        delete Items->Items(Items->Count() - 1);
    // The seventh item is enabled only while something is selected.
    Items->Items(6)->SetEnabled(SelCount > 0);
    if (!Page || SelCount == 0)
        return;
    TfrView* Top = TopSelected(Page);
    bool Alike = true;
    // Alike stays true only while no selected view is a band and each is a memo like Top or shares
    // Top's object type, add-ins also needing Top's class name; the loop stops at the first
    // mismatch.
    for (int i = 0; i < Page->Count() && Alike; ++i) {
        const TfrView* V = Page->Objects(i);
        if (!V->Selected())
            continue;
        const bool BothMemos = dynamic_cast<const TfrMemoView*>(V) && dynamic_cast<const TfrMemoView*>(Top);
        Alike = V->ObjectType() != gtBand
                && (BothMemos
                    || (V->ObjectType() == Top->ObjectType()
                        && (V->ObjectType() != gtAddIn || V->ClassName() == Top->ClassName())));
    }
    // With one selected view the topmost adds its entries even when it is a band; with several,
    // only when all are alike.
    if (SelCount == 1 || Alike)
        Top->DefinePopupMenu(Popup1);
}

// ---------------------------------------------------------------- insert DB fields

namespace {

QString BandName(int BandType)
{
    // "Master data" gives "MasterData1", as bands drawn with the mouse are named.
    QString Base = frBandName(BandType);
    // Only the first blank is removed and the letter after it capitalised; a blank at the very end
    // is left in place.
    if (const int Blank = Base.indexOf(u' '); Blank >= 0 && Blank + 1 < Base.size()) {
        Base.remove(Blank, 1);
        Base[Blank] = Base[Blank].toUpper();
    }
    // Counts up from 1 until the report has no object of that name, so with "MasterData1" taken
    // the band gets "MasterData2".
    for (int n = 1;; ++n)
        if (!CurReport->FindObject(Base + QString::number(n)))
            return Base + QString::number(n);
}

// The name of the report adapter that reads DataSet: owner name + "." + name
// when it lives elsewhere than the report's owner.
QString AdapterOf(const TDataSet* DataSet)
{
    TStringList Names;
    // Collects the names of TfrDBDataSet components found under the report's parent.
    GetComponents(CurReport->parent(), TfrDBDataSet::staticMetaObject, Names, nullptr);
    for (int i = 0; i < Names.Count(); ++i)
        if (auto* A = qobject_cast<TfrDBDataSet*>(FindReportComponent(Names.Strings(i)))) {
            // An adapter reads the dataset behind its DataSource when it has one, else its own
            // DataSet; the first match wins, and no match, or a null DataSet, gives an empty name.
            const TDataSet* Read = A->DataSource() ? A->DataSource()->DataSet() : A->DataSet();
            if (Read && Read == DataSet)
                return Names.Strings(i);
        }
    return {};
}

// The dataset's own name of a field listed under its alias.
QString RealFieldName(const TfrDataDictionary* Dict, const QString& DataSet, const QString& Listed)
{
    // FieldAliases maps "dataset.field" keys to listed aliases; the first key with a
    // case-insensitive DataSet prefix and a matching value gives the part after the dot, e.g.
    // "Orders.CustNo" listed as "Customer" gives "CustNo". Without a match the listed name is
    // taken as the real one.
    for (int a = 0; a < Dict->FieldAliases.Count(); ++a) {
        const QString Key = Dict->FieldAliases.GetName(a);
        if (Key.startsWith(DataSet + u'.', Qt::CaseInsensitive) && VarToStr(Dict->FieldAliases.GetValue(a)) == Listed)
            return Key.mid(DataSet.size() + 1);
    }
    return Listed;
}

// A row wider than the page's usable width is scaled into it: each field
// memo's offset and width, each header's offset, its width cut to its field's.
void FitRowIntoPage(TfrPage* Page, const std::vector<TfrMemoView*>& Fields, const std::vector<TfrMemoView*>& Headers)
{
    const int Left = Page->GetLeftBound(), Usable = Page->GetRightBound() - Left;
    // Fields must not be empty; Needed runs from the left bound to the right edge of the last
    // field memo, the rightmost one as InsertFieldsClick places fields left to right.
    const int Needed = Fields.back()->Left() + Fields.back()->Width() - Left;
    // Margins that leave the sheet no width (a page an earlier version laid
    // out, which does not print until they are corrected) scale nothing: the
    // memos keep their own widths rather than turning negative.
    if (Needed <= Usable || Needed <= 0 || Usable <= 0)
        return;
    // Example: left bound 20, usable width 700 and a last field ending at 920 give Needed 900 and
    // Scale 0.778; a memo at 120 with width 90 moves to 20 + 78 = 98 and gets width 70.
    const double Scale = static_cast<double>(Usable) / Needed;
    const auto Scaled = [Scale](int Value) { return static_cast<int>(std::nearbyint(Value * Scale)); };
    for (size_t i = 0; i < Fields.size(); ++i) {
        TfrMemoView* M = Fields[i];
        M->SetLeft(Left + Scaled(M->Left() - Left));
        M->SetWidth(Scaled(M->Width()));
        if (i < Headers.size()) {
            Headers[i]->SetLeft(Left + Scaled(Headers[i]->Left() - Left));
            // Headers pair with fields by index; a header never ends up wider than its scaled
            // field.
            Headers[i]->SetWidth(std::min(Headers[i]->Width(), M->Width()));
        }
    }
}

// The bands of inserted fields, selected: a page header over the headers of a
// row (unless the page has one) and a master data band 72 pixels lower, else
// one master data band over everything; the data band reads Adapter.
std::vector<TfrView*> AddFieldBands(TfrPage* Page, const std::vector<TfrMemoView*>& Fields,
                                    const std::vector<TfrMemoView*>& Headers, bool HeaderRow, const QString& Adapter)
{
    std::vector<TfrView*> Bands;
    const int Top = Page->GetTopBound();
    // A band's bottom is the lowest memo bottom in its group, measured from the page top.
    const auto Bottom = [](const std::vector<TfrMemoView*>& Memos) {
        int B = 0;
        for (const TfrMemoView* M : Memos)
            B = std::max(B, M->Top() + M->Height());
        return B;
    };
    const auto NewBand = [&](int Type, int BTop, int BBottom) {
        auto View = CreateViewByType(gtBand, QString());
        auto* B = static_cast<TfrBandView*>(View.get());
        B->SetBandType(Type);
        B->SetName(BandName(Type));
        // Bands span the full paper width; a negative height becomes 0.
        B->SetBounds(0, BTop, Page->PrnInfo.PaperWidthPx, std::max(0, BBottom - BTop));
        B->SetSelected(true);
        Page->Add(std::move(View));
        Bands.push_back(B);
        return B;
    };
    TfrBandView* Data = nullptr;
    if (HeaderRow) {
        bool HasPageHeader = false;
        // A page header already on the page is kept and no second one is added.
        for (int i = 0; i < Page->Count(); ++i)
            if (auto* B = dynamic_cast<TfrBandView*>(Page->Objects(i)))
                HasPageHeader = HasPageHeader || B->BandType() == btPageHeader;
        if (!HasPageHeader)
            NewBand(btPageHeader, Top, Bottom(Headers));
        // 72 pixels is the offset at which InsertFieldsClick puts the field row under the header
        // row.
        Data = NewBand(btMasterData, Top + 72, Bottom(Fields));
    } else {
        std::vector<TfrMemoView*> All = Fields;
        All.insert(All.end(), Headers.begin(), Headers.end());
        Data = NewBand(btMasterData, Top, Bottom(All));
    }
    // The data band's FormatStr takes the adapter name, empty when no adapter reads the dataset.
    Data->SetFormatStr(Adapter);
    return Bands;
}

} // namespace

void TfrDesignerForm::InsertFieldsClick()
{
    // Only report pages take fields; the dialog must end with OK, a dataset chosen and at least
    // one field selected.
    if (!Page || Page->PageType != ptReport)
        return;
    TfrInsertFieldsForm F;
    if (F.ShowModal() != mrOk || F.DatasetCB->currentIndex() < 0 || F.FieldsL->selectedItems().isEmpty())
        return;
    const QString Entry = F.DatasetCB->currentText();
    TfrDataDictionary* Dict = CurReport->Dictionary();
    // RealDataSet is used only to resolve field aliases; the expression keeps the dataset name as
    // listed.
    const QString RealDataSet = Dict->GetRealDataSetName(Entry);
    const bool Horizontal = F.HorzRB->isChecked(), Headers = F.HeaderCB->isChecked();
    // The height a memo drawn with one click gets.
    const int Size = frLastUsed.FontSize;
    // Font size 14 to 16 gives 24, 12 or 13 gives 20, any other size 18 on an 18-pixel vertical
    // grid and 20 otherwise.
    const int Height = Size >= 14 && Size <= 16 ? 24 : Size == 12 || Size == 13 ? 20 : GridSizeY == 18 ? 18 : 20;
    int X = Page->GetLeftBound(), Y = Page->GetTopBound();
    // The earlier selection is cleared, so only the new memos and bands end up selected.
    ResetSelection();

    TFont Font;
    if (!frLastUsed.FontName.isEmpty())
        Font.SetName(frLastUsed.FontName);
    Font.SetSize(frLastUsed.FontSize);
    TFont Bold;
    Bold.Assign(Font);
    Bold.SetStyle(TFontStyles() << fsBold);
    const auto NewMemo = [&](int MX, int MY, int MW, const TFont& MFont, const QString& Text) {
        auto View = CreateViewByType(gtMemo, QString());
        auto* M = static_cast<TfrMemoView*>(View.get());
        M->CreateUniqueName();
        M->SetBounds(MX, MY, MW, Height);
        M->Font()->Assign(MFont);
        M->Memo()->Add(Text);
        M->SetSelected(true);
        Page->Add(std::move(View));
        return M;
    };

    std::vector<TfrMemoView*> FieldMemos, HeaderMemos;
    for (int i = 0; i < F.FieldsL->count(); ++i) {
        if (!F.FieldsL->item(i)->isSelected())
            continue;
        const QString Listed = F.FieldsL->item(i)->text();
        // The field is looked up by its real name so that display label and width come from the
        // dataset; without a dataset or field the listed name and 6 characters are used.
        const TField* Field = F.DataSet ? F.DataSet->FindField(RealFieldName(Dict, RealDataSet, Listed)) : nullptr;
        const QString Label = Field ? Field->DisplayLabel() : Listed;
        int Chars = Field ? Field->DisplayWidth() : 0;
        // A display width of 0 or less, or of 256 or more, falls back to 6 characters.
        if (Chars <= 0 || Chars >= 256)
            Chars = 6;
        // The width of "=" times the characters, rounded down to the grid: "=" 7 pixels wide, 6
        // characters and a grid of 8 give 42, then 40.
        const int FieldWidth = GridSizeX * ((frTextWidth(Font, QStringLiteral("="), 0) * Chars) / GridSizeX);
        // Entry "Orders" and field "Name" give [Orders."Name"].
        const QString Expression = u'[' + Entry + QStringLiteral(".\"") + Listed + QStringLiteral("\"]");
        int Advance = FieldWidth;
        if (Headers) {
            // The bold label plus three blanks, also rounded down to the grid.
            const int HeaderWidth = GridSizeX * (frTextWidth(Bold, Label + QStringLiteral("   "), 0) / GridSizeX);
            HeaderMemos.push_back(NewMemo(X, Y, HeaderWidth, Bold, Label));
            // Horizontally each header stands over its field; vertically beside it.
            FieldMemos.push_back(Horizontal ? NewMemo(X, Y + 72, FieldWidth, Font, Expression)
                                            : NewMemo(X + HeaderWidth + 2 * GridSizeX, Y, FieldWidth, Font, Expression));
            // The next column starts past the wider of header and field, plus one grid step.
            Advance = std::max(HeaderWidth, FieldWidth);
        } else {
            FieldMemos.push_back(NewMemo(X, Y, FieldWidth, Font, Expression));
        }
        // Vertically each field takes a row one memo height plus one grid step lower.
        if (Horizontal)
            X += GridSizeX + Advance;
        else
            Y += GridSizeY + Height;
    }

    // Only a horizontal row can run past the right bound, so only it is scaled.
    if (Horizontal)
        FitRowIntoPage(Page, FieldMemos, HeaderMemos);

    std::vector<TfrView*> Bands;
    // HeaderRow is true only for a horizontal layout with headers, the one case with a separate
    // header row.
    if (F.BandCB->isChecked())
        Bands = AddFieldBands(Page, FieldMemos, HeaderMemos, Headers && Horizontal, AdapterOf(F.DataSet));

    // One insert record covers the memos and the bands; then only the memos
    // stay selected.
    SelCount = static_cast<int>(FieldMemos.size() + HeaderMemos.size() + Bands.size());
    // SelCount includes the bands at the moment AddUndoAction runs.
    AddUndoAction(acInsert);
    for (TfrView* B : Bands)
        B->SetSelected(false);
    SelCount -= static_cast<int>(Bands.size());
    ReorderBands(Page);
    // The selection bounds are recomputed after the bands are deselected, so they cover only the
    // memos.
    PageView->ComputeSelectionBounds();
    SelectionChanged();
    RedrawPage();
}
