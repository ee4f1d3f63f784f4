/*
 * Snapshots the report's mutable state while scripts run ahead and puts it back when the state
 * object is destroyed. Constructing a TfrAheadState copies the script variables and the
 * dictionary's values by index, and pushes the object as the innermost one, linking to the
 * previous one. While it lives, Touch records each changed view once, in the innermost state only.
 * The destructor replays the recorded views in reverse order of first touch, then restores the
 * variables and dictionary values. Finally it pops back to the outer state and its band owner, so
 * states must end in reverse order of creation.
 */
#include "report/engine/FR_AheadState.h"

#include "report/engine/FR_Band.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_MemoView.h"
#include "report/engine/FR_PictureView.h"
#include "report/engine/FR_Variables.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace frahead {

// Everything a script can set on a view: its properties by name and its
// methods (lines, visibility, picture, a measured height), and on a band
// view the run-time band's values.
struct TViewState
{
    // Copies every property Restore writes back. Memo lines are taken in the initializer, so the
    // view must already have its memo.
    explicit TViewState(TfrView* V) : View(V), Memo(*V->Memo())
    {
        Name = V->Name();
        Bounds = {V->Left(), V->Top(), V->Width(), V->Height()};
        Flags = V->Flags();
        FrameTyp = V->FrameTyp();
        FrameWidth = V->FrameWidth();
        FrameColor = V->FrameColor();
        FrameStyle = V->FrameStyle();
        FillColor = V->FillColor();
        Format = V->Format();
        FormatStr = V->FormatStr();
        Visible = V->Visible();
        Gaps = {V->GapX(), V->GapY()};
        Restrictions = V->Restrictions();
        Tag = V->Tag();
        BandAlign = V->BandAlign();
        // Each optional part is filled only when the view has that dynamic type. Restore tests the
        // part, not the type, before casting back.
        if (auto* S = dynamic_cast<TfrStretcheable*>(V))
            CalcState = S->CalcState();
        if (auto* M = dynamic_cast<TfrMemoView*>(V))
            MemoLook = TMemo{M->Font()->Name(), M->Font()->Size(), M->Font()->Style(), M->Font()->Color(),
                          M->Font()->Charset(), M->Alignment(), M->Highlight(), M->HighlightCondition(),
                          M->LineSpacing(), M->CharSpacing()};
        // The picture is copied into a separately owned object, so later changes to the view's
        // picture do not reach the snapshot.
        if (auto* P = dynamic_cast<TfrPictureView*>(V)) {
            BlobType = P->BlobType();
            Picture = std::make_unique<TfrPicture>();
            Picture->Assign(*P->Picture());
        }
        // Only a band view bound to a run-time band has band values to keep.
        if (auto* B = dynamic_cast<TfrBandView*>(V); B && B->RunBand())
            Band = B->RunBand()->ScriptValues();
    }

    void Restore() const
    {
        TfrView* V = View;
        // The band's values go back first. Any view fields they also touch are then overwritten by
        // the view's own snapshot below.
        if (Band)
            static_cast<TfrBandView*>(V)->RunBand()->SetScriptValues(*Band);
        V->SetName(Name);
        V->SetBounds(Bounds[0], Bounds[1], Bounds[2], Bounds[3]);
        V->SetFlags(Flags);
        V->SetFrameTyp(FrameTyp);
        V->SetFrameWidth(FrameWidth);
        V->SetFrameColor(FrameColor);
        V->SetFrameStyle(FrameStyle);
        V->SetFillColor(FillColor);
        V->SetFormat(Format);
        V->SetFormatStr(FormatStr);
        V->SetVisible(Visible);
        V->SetGapX(Gaps[0]);
        V->SetGapY(Gaps[1]);
        V->SetRestrictions(Restrictions);
        V->SetTag(Tag);
        V->SetBandAlign(BandAlign);
        V->Memo()->Assign(Memo);
        if (CalcState)
            static_cast<TfrStretcheable*>(V)->SetCalcState(*CalcState);
        if (MemoLook) {
            auto* M = static_cast<TfrMemoView*>(V);
            M->Font()->SetName(MemoLook->FontName);
            M->Font()->SetSize(MemoLook->FontSize);
            M->Font()->SetStyle(MemoLook->FontStyle);
            M->Font()->SetColor(MemoLook->FontColor);
            M->Font()->SetCharset(MemoLook->Charset);
            M->SetAlignment(MemoLook->Alignment);
            M->SetHighlight(MemoLook->Highlight);
            M->SetHighlightCondition(MemoLook->HighlightCondition);
            M->SetLineSpacing(MemoLook->LineSpacing);
            M->SetCharSpacing(MemoLook->CharSpacing);
        }
        if (Picture) {
            auto* P = static_cast<TfrPictureView*>(V);
            P->SetBlobType(BlobType);
            P->Picture()->Assign(*Picture);
        }
    }

    // Font and text layout of a memo view, kept as plain values.
    struct TMemo
    {
        QString FontName;
        int FontSize;
        TFontStyles FontStyle;
        uint32_t FontColor;
        int Charset;
        int Alignment;
        TfrHighlightAttr Highlight;
        QString HighlightCondition;
        int LineSpacing, CharSpacing;
    };

    TfrView* View;
    TStringList Memo;
    QString Name;
    std::array<int, 4> Bounds{};
    uint16_t Flags = 0, FrameTyp = 0, FrameStyle = 0, Restrictions = 0;
    float FrameWidth = 0;
    uint32_t FrameColor = 0, FillColor = 0, Format = 0;
    QString FormatStr, Tag;
    bool Visible = true;
    std::array<int, 2> Gaps{};
    uint8_t BandAlign = 0;
    std::optional<uint8_t> CalcState;
    std::optional<TMemo> MemoLook;
    uint8_t BlobType = 0;
    std::unique_ptr<TfrPicture> Picture;
    std::optional<TfrBand::TScriptValues> Band;
};

// Top of the stack of live states, or null when nothing runs ahead; Active tests it.
static TfrAheadState* Innermost = nullptr;

// Band whose scripts run now. Each state saves the value it found and puts it back when it ends.
static TfrBand* Owner = nullptr;

} // namespace frahead

using namespace frahead;

struct TfrAheadState::TSaved
{
    TfrAheadState* Outer = nullptr;
    TfrBand* Owner = nullptr;
    TfrVariables Variables;
    TfrVariables* Dictionary = nullptr;
    QList<Variant> Values;
    std::vector<std::unique_ptr<TViewState>> Views;
};

// Without a current report there is no dictionary, and no values are saved for it.
TfrAheadState::TfrAheadState() : F(std::make_unique<TSaved>())
{
    F->Outer = Innermost;
    F->Owner = frahead::Owner;
    F->Variables.Assign(frVariables());
    F->Dictionary = CurReport ? &CurReport->Dictionary()->Variables : nullptr;
    for (int i = 0; F->Dictionary && i < F->Dictionary->Count(); ++i)
        F->Values << F->Dictionary->GetValue(i);
    Innermost = this;
}

TfrAheadState::~TfrAheadState()
{
    // Views are undone last-touched first; each holds its state from before its first change.
    for (auto It = F->Views.rbegin(); It != F->Views.rend(); ++It)
        (*It)->Restore();
    frVariables().Assign(F->Variables);
    // Only indices both saved and still present are written back, so variables added meanwhile
    // keep their values. For example, 5 saved and 7 now present restores indices 0 to 4.
    for (int i = 0; F->Dictionary && i < F->Values.size() && i < F->Dictionary->Count(); ++i)
        F->Dictionary->SetValue(i, F->Values[i]);
    Innermost = F->Outer;
    frahead::Owner = F->Owner;
}

bool TfrAheadState::Active()
{
    return Innermost != nullptr;
}

// Ignored when no state is live or Obj is not a view.
void TfrAheadState::Touch(TfrObject* Obj)
{
    auto* View = Innermost ? dynamic_cast<TfrView*>(Obj) : nullptr;
    if (!View)
        return;
    std::vector<std::unique_ptr<TViewState>>& Views = Innermost->F->Views;
    // A view already kept is not snapshotted again, so the earliest state wins. For example, three
    // changes to one view yield one snapshot taken before the first change.
    if (std::none_of(Views.begin(), Views.end(), [View](const auto& S) { return S->View == View; }))
        Views.push_back(std::make_unique<TViewState>(View));
}

void TfrAheadState::SetOwner(TfrBand* Band)
{
    frahead::Owner = Band;
}

TfrBand* TfrAheadState::Owner()
{
    return frahead::Owner;
}
