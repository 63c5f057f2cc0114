#pragma once
// The program's busy state. A long model run (a terrain triangulation, a
// terrain check) holds a TBusyState for its whole duration: the first holder
// turns the busy indication on, the last one to end turns it off again, so
// nested runs (the check inside a triangulation) show it once and every way
// out of a run, an exception too, restores what showed before.
//
// The program installs hooks at start-up that show the hourglass cursor;
// without hooks nothing shows (headless runs), and tests install counters.
// Main thread only, like the model runs that use it.
#include <functional>

namespace vialtro {

struct TBusyStateHooks {
    std::function<void()> Begin;  // show the busy indication
    std::function<void()> End;    // restore what showed before Begin
};

TBusyStateHooks& BusyStateHooks();
// Whether some run holds the busy state.
bool IsBusy();

class TBusyState {
public:
    TBusyState();
    ~TBusyState();
    TBusyState(const TBusyState&) = delete;
    TBusyState& operator=(const TBusyState&) = delete;
};

}  // namespace vialtro
