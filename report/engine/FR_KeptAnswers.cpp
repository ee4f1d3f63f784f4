#include "report/engine/FR_KeptAnswers.h"

#include "report/engine/FR_AheadState.h"
#include "report/engine/FR_Globals.h"
#include "report/engine/FR_Pars.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

// Named, as the classes of the header hold these.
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
struct TAnswerCursor
{
    std::vector<TAnswer>* Items = nullptr;
    size_t Next = 0;
    bool Asking = false;
};

static TAnswerCursor* Running = nullptr;

class TRunning
{
public:
    explicit TRunning(TAnswerCursor* Cursor) : FSaved(Running) { Running = Cursor; }
    ~TRunning() { Running = FSaved; }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;

private:
    TAnswerCursor* FSaved;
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


} // namespace frkept

using namespace frkept;

struct TfrKeptSet
{
    std::vector<std::pair<const TStrings*, std::vector<TAnswer>>> Scripts;
};

void TfrKeptAnswers::Answer(TKind Kind, const QString& Name, const Variant& P1, const Variant& P2,
                            const Variant& P3, Variant& Value, const std::function<void(Variant&)>& Ask)
{
    TAnswerCursor* C = Running;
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
    TAnswerCursor Inner{&Items[At].Nested, 0, C->Asking};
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

std::shared_ptr<const TfrKeptSet> TfrKeptAnswers::Take(const TfrBand* Owner)
{
    auto Set = std::make_shared<TfrKeptSet>();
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

TfrKeptAnswers::TGiven::TGiven(const std::shared_ptr<const TfrKeptSet>& Set) : FSet(Set)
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
    TAnswerCursor Cursor;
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
        It = S.emplace(Script, TEntry{TfrAheadState::Owner(), {}, 0}).first;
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
