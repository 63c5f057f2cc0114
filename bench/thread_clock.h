#pragma once
// The calling thread's processor time, for benchmarks that run beside other
// work on a shared machine.
#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/work_pieces.h"

namespace vialtro::bench {

struct TThreadClock {
    using duration = std::chrono::nanoseconds;
    static duration now()
    {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return duration(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec);
    }
};

// Drawing and opening split their work over work threads, whose processor
// time the calling thread's clock does not see: a benchmark timed on this
// clock keeps all the work on the calling thread by making one of these at
// namespace scope, so that it never under-reports.
struct TWorkOnTimedThread {
    TWorkOnTimedThread() { platform::SetWorkThreadLimit(1); }
};

inline double ThreadMilliseconds(TThreadClock::duration D)
{
    return std::chrono::duration<double, std::milli>(D).count();
}

}  // namespace vialtro::bench
