// The report as it stands before band scripts run ahead (FR_BandEngine runs
// the scripts of the bands before a walk's first record to learn which source
// they name for it): the script variables, the dictionary's variables and
// every view a script changes meanwhile (its properties, memo lines, picture,
// a band's run-time values), put back when it ends, so a band that finally
// does not print leaves no trace. What the scripts are answered meanwhile is
// kept apart (TfrKeptAnswers).
#pragma once

#include <memory>

class TfrBand;
class TfrObject;

class TfrAheadState
{
public:
    TfrAheadState();
    ~TfrAheadState();
    TfrAheadState(const TfrAheadState&) = delete;
    TfrAheadState& operator=(const TfrAheadState&) = delete;

    // Some state lives: scripts run ahead. The innermost one keeps what is
    // changed.
    static bool Active();
    // Keeps Obj's state before a script running ahead changes it; only views
    // are kept, so nothing else may be changed then.
    static void Touch(TfrObject* Obj);
    // The band whose scripts run now, which owns what they are answered.
    static void SetOwner(TfrBand* Band);
    static TfrBand* Owner();

private:
    struct TSaved;
    std::unique_ptr<TSaved> F;
};
