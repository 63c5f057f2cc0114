/*
 * Counts time by hand: Advance adds the passing time to a count that a restart or a new interval
 * clears.
 */
#include "graphics/overlay_timer.h"

namespace vialtro {

std::function<std::unique_ptr<IOverlayTimer>()> NewOverlayTimer = [] {
    return std::make_unique<TManualOverlayTimer>();
};

void TManualOverlayTimer::SetInterval(uint32_t Milliseconds)
{
    FInterval = Milliseconds;
    FElapsed = 0;
}

void TManualOverlayTimer::SetEnabled(bool Enabled)
{
    if (Enabled && !FEnabled)
        FElapsed = 0;
    FEnabled = Enabled;
}

void TManualOverlayTimer::Advance(uint32_t Milliseconds)
{
    // With interval 100 and 30 elapsed, Advance(250) ticks after 70 and 170, then leaves 80
    // counted.
    while (FEnabled && FInterval > 0 && FElapsed + Milliseconds >= FInterval) {
        Milliseconds -= FInterval - FElapsed;
        FElapsed = 0;
        if (FHandler)
            FHandler();
    }
    if (FEnabled)
        FElapsed += Milliseconds;
}

}  // namespace vialtro
