#include "report/engine/FR_KeptAnswers.h"

namespace {

TfrKeptAnswers* Running = nullptr;

} // namespace

void TfrKeptAnswers::Clear()
{
    FItems.clear();
    FNext = 0;
}

void TfrKeptAnswers::Answer(TKind Kind, const QString& Name, const Variant& P1, const Variant& P2,
                            const Variant& P3, Variant& Value, const std::function<void(Variant&)>& Ask,
                            bool Changes)
{
    TfrKeptAnswers* A = Running;
    if (!A) {
        Ask(Value);
        return;
    }
    std::vector<TAnswer>& Items = A->FItems;
    if (A->FNext < Items.size()) {
        const TAnswer& Kept = Items[A->FNext];
        if (Kept.Kind == Kind && Kept.Name == Name && VarSame(Kept.P1, P1) && VarSame(Kept.P2, P2) &&
            VarSame(Kept.P3, P3)) {
            A->FNext = Kept.End;
            if (Kept.Left)
                Ask(Value);
            else
                Value = Kept.Value;
            return;
        }
        Items.resize(A->FNext);
    }
    if (!A->FAsking) {
        Ask(Value);
        return;
    }
    // The place is taken before asking: a question asked while this one is
    // answered comes after it.
    const size_t At = Items.size();
    if (Changes) {
        Items.push_back({Kind, Name, P1, P2, P3, Variant(), At + 1, true});
        A->FNext = At + 1;
        Value = Variant::Null();
        return;
    }
    Items.push_back({Kind, Name, P1, P2, P3, Variant(), 0});
    A->FNext = At + 1;
    try {
        Ask(Value);
    } catch (...) {
        Items.resize(At);
        A->FNext = At;
        throw;
    }
    Items[At].Value = Value;
    Items[At].End = Items.size();
    A->FNext = Items.size();
}

TfrAnsweringRun::TfrAnsweringRun(TfrKeptAnswers& Answers, bool Asking) : FSaved(Running)
{
    Answers.FNext = 0;
    Answers.FAsking = Asking;
    Running = &Answers;
}

TfrAnsweringRun::~TfrAnsweringRun()
{
    Running = FSaved;
}
