/*
 * Keeps one replaceable sound function for the process and calls it on request.
 */
#include "core/beep.h"

namespace vialtro {

std::function<void()>& BeepHook()
{
    static std::function<void()> hook;
    return hook;
}

void SystemBeep()
{
    if (const auto& hook = BeepHook())
        hook();
}

}  // namespace vialtro
