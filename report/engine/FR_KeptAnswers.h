// What band scripts run ahead (FR_BandEngine, TfrAheadState) ask the
// application and the user (the value handler, the application's functions,
// message boxes and input), kept per script: the script's own run, as its
// band prints, takes the same answer for the same question with the same
// values instead of asking again, so each is asked once for one output of a
// band.
#pragma once

#include "platform/rtl/Variants.h"

#include <QString>
#include <functional>
#include <memory>

class TfrBand;
class TStrings;

// What was kept for the scripts run ahead as one band's, taken out for a
// recorded action to give back when it plays.
struct TfrKeptSet;

class TfrKeptAnswers
{
public:
    enum class TKind { Value, Call };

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
    static std::shared_ptr<const TfrKeptSet> Take(const TfrBand* Owner);

    // Gives a taken set back for one output of its band; what that output's
    // scripts do not take is dropped when the gift ends.
    class TGiven
    {
    public:
        explicit TGiven(const std::shared_ptr<const TfrKeptSet>& Set);
        ~TGiven();
        TGiven(const TGiven&) = delete;
        TGiven& operator=(const TGiven&) = delete;

    private:
        std::shared_ptr<const TfrKeptSet> FSet;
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
