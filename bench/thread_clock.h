#pragma once
// The calling thread's processor time, for benchmarks that run beside other
// work on a shared machine.
#include <chrono>
#include <cstdint>
#include <ctime>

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

inline double ThreadMilliseconds(TThreadClock::duration D)
{
    return std::chrono::duration<double, std::milli>(D).count();
}

}  // namespace vialtro::bench
