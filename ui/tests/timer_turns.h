#pragma once
// Waiting, in a test that checks that a repeating timer has stopped, for the
// turn of the event loop in which it would have fired had it gone on, rather
// than for a time.
#include <QTest>
#include <QTimer>

namespace vialtro::testing {

// True once the event loop has served every tick that a repeating timer of
// Period milliseconds, started before the call, would give until its third:
// a timer of the test's own falls due after them, and Qt serves due timers in
// the order they fall due, however long the machine takes to come to them.
// The bound only ends a loop that never turns.
inline bool TicksOfPeriodServed(int Period)
{
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    marker.start(3 * Period);
    return QTest::qWaitFor([&] { return !marker.isActive(); }, 60000);
}

}  // namespace vialtro::testing
