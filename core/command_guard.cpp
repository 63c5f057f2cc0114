/*
 * Holds the guard's shared state in function-local statics, built at first use and handed out by
 * reference for callers to set; RunCommand reads the switch and the guard at each call.
 */
#include "core/command_guard.h"

namespace vialtro {

bool& HistoryGuardOn()
{
    static bool on = false;
    return on;
}

std::function<void(const std::string& Finding)>& HistoryGuardFinding()
{
    static std::function<void(const std::string&)> finding;
    return finding;
}

TCommandGuard& CommandGuard()
{
    static TCommandGuard guard;
    return guard;
}

void RunCommand(const std::string& Command, const TGuardedCommand& Run)
{
    // An empty std::function tests false, so without a guard in place the command still runs.
    if (HistoryGuardOn() && CommandGuard())
        CommandGuard()(Command, Run);
    else
        Run();
}

}  // namespace vialtro
