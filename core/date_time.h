#pragma once
// Date-times as the files store them: days since 1899-12-30 as a double, the
// fraction being the time of day.
#include <ctime>

namespace vialtro {

using TDateTime = double;

// Midnight of 1970-01-01 in days since 1899-12-30.
inline constexpr TDateTime UnixEpochDateTime = 25569.0;

// The current local date and time.
TDateTime DateTimeNow();
// A moment given as seconds since 1970-01-01 in local time.
TDateTime DateTimeFromLocalSeconds(double seconds);

}  // namespace vialtro
