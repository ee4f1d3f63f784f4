// What the application and the user answer a band's script while it is asked
// ahead which source it names for a walk (the value handler, the application's
// functions, objects' methods, message boxes and input), kept in the order
// asked: the band's own run, when it prints, meets the same questions and
// takes the same answers without asking again, so each is asked once for one
// output of the band and the band prints what its answer decided.
#pragma once

#include "platform/rtl/Variants.h"

#include <QString>
#include <functional>
#include <vector>

class TfrKeptAnswers
{
public:
    enum class TKind { Value, Call };

    // Value as Ask gives it. Inside a band script's run (TfrAnsweringRun) an
    // answer kept for that script is taken while the run meets the questions
    // in the order they were asked; the first other question drops what is
    // kept from there on. While the script is asked ahead, what Ask gives is
    // kept; a call that Changes something (an object's method that hides it,
    // fills it or moves a source) is not made then but keeps its place, and
    // the band's run makes it.
    static void Answer(TKind Kind, const QString& Name, const Variant& P1, const Variant& P2, const Variant& P3,
                       Variant& Value, const std::function<void(Variant&)>& Ask, bool Changes = false);

    bool IsEmpty() const { return FItems.empty(); }
    void Clear();

private:
    friend class TfrAnsweringRun;
    struct TAnswer
    {
        TKind Kind;
        QString Name;
        Variant P1, P2, P3;
        Variant Value;
        size_t End = 0;   // past the questions asked while this one was
        bool Left = false; // not made while asked: made by the band's run
    };
    std::vector<TAnswer> FItems;
    size_t FNext = 0;
    bool FAsking = false;
};

// While it lives, Answers are those of the band script that runs: asked ahead
// (Asking: questions are asked and kept) or run as its band prints (kept
// answers are taken).
class TfrAnsweringRun
{
public:
    TfrAnsweringRun(TfrKeptAnswers& Answers, bool Asking);
    ~TfrAnsweringRun();
    TfrAnsweringRun(const TfrAnsweringRun&) = delete;
    TfrAnsweringRun& operator=(const TfrAnsweringRun&) = delete;

private:
    TfrKeptAnswers* FSaved;
};
