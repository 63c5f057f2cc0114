/*
 * Turns clock seconds into day counts: 43200 seconds, half a day, give 25569.5.
 */
#include "core/date_time.h"

#include <chrono>

namespace vialtro {

TDateTime DateTimeFromLocalSeconds(double seconds) { return UnixEpochDateTime + seconds / 86400.0; }

TDateTime DateTimeNow()
{
    auto now = std::chrono::system_clock::now();
    double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The clock counts in UTC; tm_gmtoff is the local offset in seconds at that same moment,
    // summer time included.
    return DateTimeFromLocalSeconds(seconds + static_cast<double>(local.tm_gmtoff));
}

}  // namespace vialtro
