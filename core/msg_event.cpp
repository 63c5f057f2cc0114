/*
 * Creates message events stamped with the time of day and with a counter that rises strictly from
 * one event to the next, across threads too.
 */
#include "core/msg_event.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace vialtro {

namespace {

int64_t NextCounter()
{
    static std::atomic<int64_t> last{0};
    int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
    int64_t previous = last.load();
    int64_t value;
    do {
        // With a clock reading of 100 and a last value of 105 the result is 106. A failed exchange
        // reloads previous, so the choice is made again.
        value = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, value));
    return value;
}

}  // namespace

std::unique_ptr<TMsgEvent> NewMsgEvent(int eventType, double data1, double data2)
{
    if (eventType <= 0)
        return nullptr;
    auto e = std::make_unique<TMsgEvent>();
    e->EventType = eventType;
    e->EventData1 = data1;
    e->EventData2 = data2;
    TDateTime now = DateTimeNow();
    e->EventDateTime = now - std::floor(now);
    e->EventMicroSecs = NextCounter();
    return e;
}

}  // namespace vialtro
