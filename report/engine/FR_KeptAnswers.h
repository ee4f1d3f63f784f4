// What running band scripts ahead keeps and puts back. Before a walk's first
// record the band engine runs the scripts of the bands that would print
// before it, in their order, to learn which source they name for the walk
// (FR_BandEngine). They run against the report as it stands (TfrAheadState),
// which is put back once they have answered, so a band that finally does not
// print leaves no trace. What they ask the application and the user (the
// value handler, the application's functions, message boxes and input) is
// kept per script (TfrKeptAnswers): the script's own run, as its band
// prints, takes the same answer for the same question with the same values
// instead of asking again, so each is asked once for one output of a band.
#pragma once

#include "platform/rtl/Variants.h"

#include <QString>
#include <functional>
#include <memory>

class TfrBand;
class TfrObject;
class TStrings;

class TfrKeptAnswers
{
public:
    enum class TKind { Value, Call };
    // What was kept for the scripts run ahead as one band's, taken out for a
    // recorded action to give back when it plays.
    struct TSet;

    // Value as Ask gives it: the value handler's for Name, or a call of Name
    // with the argument texts P1..P3. Inside a script's run (TfrAnsweringRun)
    // the questions are met in the order asked: asked ahead, they are asked
    // and kept; as the band prints, a kept answer is taken for the same kind,
    // name and argument values (evaluated here, their own questions kept with
    // the call), and the first other question drops what is kept from there
    // on. Outside a script's run Ask answers alone.
    static void Answer(TKind Kind, const QString& Name, const Variant& P1, const Variant& P2, const Variant& P3,
                       Variant& Value, const std::function<void(Variant&)>& Ask);

    // Drops what was kept for the scripts run ahead as the bands Drop names.
    static void Forget(const std::function<bool(const TfrBand* Owner)>& Drop);
    static std::shared_ptr<const TSet> Take(const TfrBand* Owner);

    // Gives a taken set back for one output of its band; what that output's
    // scripts do not take is dropped when the gift ends.
    class TGiven
    {
    public:
        explicit TGiven(const std::shared_ptr<const TSet>& Set);
        ~TGiven();
        TGiven(const TGiven&) = delete;
        TGiven& operator=(const TGiven&) = delete;

    private:
        std::shared_ptr<const TSet> FSet;
    };
};

// While it lives, Script runs: ahead (a TfrAheadState lives), keeping what it
// is answered for the band that state runs; or as its band prints, taking
// what was kept for it, which is then forgotten.
class TfrAnsweringRun
{
public:
    explicit TfrAnsweringRun(const TStrings* Script);
    ~TfrAnsweringRun();
    TfrAnsweringRun(const TfrAnsweringRun&) = delete;
    TfrAnsweringRun& operator=(const TfrAnsweringRun&) = delete;

private:
    struct TRun;
    std::unique_ptr<TRun> F;
};

// The report before scripts run ahead: the script variables, the
// dictionary's variables and every view a script changes meanwhile (its
// properties, memo lines, picture, a band's run-time values), put back when
// it ends. The innermost one living is the one that keeps what is changed.
class TfrAheadState
{
public:
    TfrAheadState();
    ~TfrAheadState();
    TfrAheadState(const TfrAheadState&) = delete;
    TfrAheadState& operator=(const TfrAheadState&) = delete;

    static bool Active();
    // Keeps Obj's state before a script running ahead changes it; only views
    // are kept, so nothing else may be changed then.
    static void Touch(TfrObject* Obj);
    // The band whose scripts run now, which owns what they are answered.
    static void SetOwner(TfrBand* Band);

private:
    struct TSaved;
    std::unique_ptr<TSaved> F;
};
