/*
 * Counts live holders and calls the installed hooks as the count leaves or reaches 0.
 */
#include "core/busy_state.h"

namespace vialtro {

namespace {

int BusyDepth = 0;

}  // namespace

TBusyStateHooks& BusyStateHooks()
{
    static TBusyStateHooks hooks;
    return hooks;
}

bool IsBusy() { return BusyDepth > 0; }

TBusyState::TBusyState()
{
    if (BusyDepth++ == 0)
        if (const auto& begin = BusyStateHooks().Begin)
            begin();
}

TBusyState::~TBusyState()
{
    // Lowered first, so IsBusy is already false while End runs.
    if (--BusyDepth == 0)
        if (const auto& end = BusyStateHooks().End)
            end();
}

}  // namespace vialtro
