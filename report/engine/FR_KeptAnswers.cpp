#include "report/engine/FR_KeptAnswers.h"

#include "report/engine/FR_Band.h"
#include "report/engine/FR_BandView.h"
#include "report/engine/FR_Class.h"
#include "report/engine/FR_Dict.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_MemoView.h"
#include "report/engine/FR_Pars.h"
#include "report/engine/FR_PictureView.h"
#include "report/engine/FR_Variables.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

// Kept answers and saved views; named, as the classes of the header hold them.
namespace frkept {

// The arguments' values, and the value the call starts from (what the
// current view's method of that name gave).
using TArguments = std::array<Variant, 4>;

struct TAnswer
{
    TfrKeptAnswers::TKind Kind;
    QString Name;
    TArguments Arguments;                // their values
    Variant Value;
    std::vector<TAnswer> Nested;         // asked while this one was, in order
};

struct TEntry
{
    const TfrBand* Owner = nullptr;
    std::vector<TAnswer> Items;
    int InUse = 0;
};

// Kept per script; a node map, so an entry stays where it is while others come and go.
std::map<const TStrings*, TEntry>& Store()
{
    static std::map<const TStrings*, TEntry> Entries;
    return Entries;
}

// Where the running script meets its questions.
struct TCursor
{
    std::vector<TAnswer>* Items = nullptr;
    size_t Next = 0;
    bool Asking = false;
};

static TCursor* Running = nullptr;

class TRunning
{
public:
    explicit TRunning(TCursor* Cursor) : FSaved(Running) { Running = Cursor; }
    ~TRunning() { Running = FSaved; }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;

private:
    TCursor* FSaved;
};

// An argument's value; one that does not evaluate stands as its text, as the
// function it is given to may take it so.
Variant ArgumentValue(const Variant& Text)
{
    if (!Text.IsString() || Text.AsString().isEmpty())
        return Text;
    try {
        return frParser().Calc(Text.AsString());
    } catch (const Exception&) {
        return Text;
    }
}

bool SameArguments(const TArguments& A, const TArguments& B)
{
    for (size_t i = 0; i < A.size(); ++i)
        if (!VarSame(A[i], B[i]))
            return false;
    return true;
}

static TfrBand* AheadOwner = nullptr;

} // namespace frkept

using namespace frkept;

struct TfrKeptAnswers::TSet
{
    std::vector<std::pair<const TStrings*, std::vector<TAnswer>>> Scripts;
};

void TfrKeptAnswers::Answer(TKind Kind, const QString& Name, const Variant& P1, const Variant& P2,
                            const Variant& P3, Variant& Value, const std::function<void(Variant&)>& Ask)
{
    TCursor* C = Running;
    if (!C) {
        Ask(Value);
        return;
    }
    std::vector<TAnswer>& Items = *C->Items;
    const size_t At = C->Next;
    const bool Kept = At < Items.size() && Items[At].Kind == Kind && Items[At].Name == Name;
    if (!Kept) {
        Items.resize(At);
        if (!C->Asking) {
            TRunning Alone(nullptr);
            Ask(Value);
            return;
        }
        Items.push_back({Kind, Name, {}, Variant(), {}});
    }
    C->Next = At + 1;
    // Items grows no more while this question is answered: what it asks
    // goes to its own Nested.
    TCursor Inner{&Items[At].Nested, 0, C->Asking};
    TArguments Arguments;
    if (Kind == TKind::Call) {
        TRunning Evaluating(&Inner);
        Arguments = {ArgumentValue(P1), ArgumentValue(P2), ArgumentValue(P3), Value};
    }
    if (Kept && SameArguments(Items[At].Arguments, Arguments)) {
        Value = Items[At].Value;
        return;
    }
    if (!C->Asking) {
        Items.resize(At);
        C->Next = At;
        TRunning Alone(nullptr);
        Ask(Value);
        return;
    }
    Items.resize(At + 1);
    Items[At].Arguments = Arguments;
    // Asked, the handler evaluates its arguments again and takes what they
    // were answered just now.
    Inner.Next = 0;
    try {
        TRunning Asking(&Inner);
        Ask(Value);
    } catch (...) {
        Items.resize(At);
        C->Next = At;
        throw;
    }
    Items[At].Value = Value;
}

void TfrKeptAnswers::Forget(const std::function<bool(const TfrBand* Owner)>& Drop)
{
    if (!Store().empty())
        std::erase_if(Store(), [&](const auto& Item) { return Item.second.InUse == 0 && Drop(Item.second.Owner); });
}

std::shared_ptr<const TfrKeptAnswers::TSet> TfrKeptAnswers::Take(const TfrBand* Owner)
{
    auto Set = std::make_shared<TSet>();
    std::erase_if(Store(), [&](auto& Item) {
        if (Item.second.InUse > 0 || Item.second.Owner != Owner)
            return false;
        Set->Scripts.emplace_back(Item.first, std::move(Item.second.Items));
        return true;
    });
    if (Set->Scripts.empty())
        return nullptr;
    return Set;
}

TfrKeptAnswers::TGiven::TGiven(const std::shared_ptr<const TSet>& Set) : FSet(Set)
{
    if (!FSet)
        return;
    for (const auto& [Script, Items] : FSet->Scripts) {
        TEntry& Entry = Store()[Script];
        if (Entry.InUse == 0)
            Entry.Items = Items;
    }
}

TfrKeptAnswers::TGiven::~TGiven()
{
    if (!FSet)
        return;
    for (const auto& Item : FSet->Scripts)
        if (auto It = Store().find(Item.first); It != Store().end() && It->second.InUse == 0)
            Store().erase(It);
}

// ---------------------------------------------------------------- a script's run

struct TfrAnsweringRun::TRun
{
    TEntry* Entry = nullptr;
    const TStrings* Script = nullptr;
    TCursor Cursor;
    TRunning Scope{nullptr};
};

TfrAnsweringRun::TfrAnsweringRun(const TStrings* Script)
{
    // Nothing kept and nothing run ahead: no script's answers are running
    // either, and this one asks alone.
    std::map<const TStrings*, TEntry>& S = Store();
    const bool Ahead = TfrAheadState::Active();
    if (!Ahead && S.empty())
        return;
    F = std::make_unique<TRun>();
    auto It = S.find(Script);
    if (Ahead && It == S.end())
        It = S.emplace(Script, TEntry{AheadOwner, {}, 0}).first;
    // A script that runs again inside its own run asks for itself.
    if (It == S.end() || It->second.InUse > 0)
        return;
    F->Entry = &It->second;
    F->Script = Script;
    ++F->Entry->InUse;
    F->Cursor = {&F->Entry->Items, 0, Ahead};
    Running = &F->Cursor;
}

TfrAnsweringRun::~TfrAnsweringRun()
{
    if (!F || !F->Entry)
        return;
    if (F->Cursor.Asking) {
        // What a run before asked beyond this one's questions was for another way through the script.
        F->Entry->Items.resize(std::min(F->Cursor.Next, F->Entry->Items.size()));
        --F->Entry->InUse;
        return;
    }
    // Taken by the run of its band's output, what was kept is spent.
    if (--F->Entry->InUse == 0)
        Store().erase(F->Script);
}

// ---------------------------------------------------------------- the report before

namespace frkept {

// Everything a script can set on a view: its properties by name and its
// methods (lines, visibility, picture, a measured height), and on a band
// view the run-time band's values.
struct TViewState
{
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
        if (auto* S = dynamic_cast<TfrStretcheable*>(V))
            CalcState = S->CalcState();
        if (auto* M = dynamic_cast<TfrMemoView*>(V))
            MemoLook = TMemo{M->Font()->Name(), M->Font()->Size(), M->Font()->Style(), M->Font()->Color(),
                          M->Font()->Charset(), M->Alignment(), M->Highlight(), M->HighlightCondition(),
                          M->LineSpacing(), M->CharSpacing()};
        if (auto* P = dynamic_cast<TfrPictureView*>(V)) {
            BlobType = P->BlobType();
            Picture = std::make_unique<TfrPicture>();
            Picture->Assign(*P->Picture());
        }
        if (auto* B = dynamic_cast<TfrBandView*>(V); B && B->RunBand())
            Band = B->RunBand()->ScriptValues();
    }

    void Restore() const
    {
        TfrView* V = View;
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

static TfrAheadState* Innermost = nullptr;

} // namespace frkept

struct TfrAheadState::TSaved
{
    TfrAheadState* Outer = nullptr;
    TfrBand* Owner = nullptr;
    TfrVariables Variables;
    TfrVariables* Dictionary = nullptr;
    QList<Variant> Values;
    std::vector<std::unique_ptr<TViewState>> Views;
};

TfrAheadState::TfrAheadState() : F(std::make_unique<TSaved>())
{
    F->Outer = Innermost;
    F->Owner = AheadOwner;
    F->Variables.Assign(frVariables());
    F->Dictionary = CurReport ? &CurReport->Dictionary()->Variables : nullptr;
    for (int i = 0; F->Dictionary && i < F->Dictionary->Count(); ++i)
        F->Values << F->Dictionary->GetValue(i);
    Innermost = this;
}

TfrAheadState::~TfrAheadState()
{
    for (auto It = F->Views.rbegin(); It != F->Views.rend(); ++It)
        (*It)->Restore();
    frVariables().Assign(F->Variables);
    for (int i = 0; F->Dictionary && i < F->Values.size() && i < F->Dictionary->Count(); ++i)
        F->Dictionary->SetValue(i, F->Values[i]);
    Innermost = F->Outer;
    AheadOwner = F->Owner;
}

bool TfrAheadState::Active()
{
    return Innermost != nullptr;
}

void TfrAheadState::Touch(TfrObject* Obj)
{
    auto* View = Innermost ? dynamic_cast<TfrView*>(Obj) : nullptr;
    if (!View)
        return;
    std::vector<std::unique_ptr<TViewState>>& Views = Innermost->F->Views;
    if (std::none_of(Views.begin(), Views.end(), [View](const auto& S) { return S->View == View; }))
        Views.push_back(std::make_unique<TViewState>(View));
}

void TfrAheadState::SetOwner(TfrBand* Band)
{
    AheadOwner = Band;
}
