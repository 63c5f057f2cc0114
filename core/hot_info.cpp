/*
 * Moves a factor linearly between 0 and 1: SetHot records where and when a fade begins, UpdateFade
 * advances it.
 */
#include "core/hot_info.h"

namespace vialtro {

void THotInfo::SetHot(bool AHot, uint32_t Time)
{
    if (Hot == AHot)
        return;
    Hot = AHot;
    ChangeStart = ChangeFactor;
    ChangeTime = Time;
    // Only the remaining distance is timed: turning back at factor 0.4 takes 200 ms.
    ChangeDuration = AHot ? (1 - ChangeFactor) * 500 : ChangeFactor * 500;
}

bool THotInfo::UpdateFade(uint32_t Time)
{
    const double target = Hot ? 1 : 0;
    if (ChangeFactor == target)
        return false;
    const double e = ChangeDuration > 0 ? static_cast<uint32_t>(Time - ChangeTime) / ChangeDuration : 1;
    ChangeFactor = e >= 1 ? target : ChangeStart + e * (target - ChangeStart);
    return true;
}

}  // namespace vialtro
