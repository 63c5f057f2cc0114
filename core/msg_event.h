#pragma once
// What a calculation message points at, so that the message list can act on
// it (show the place of a road message, for instance).
#include "core/date_time.h"

#include <cstdint>
#include <memory>

namespace vialtro {

class TMsgEvent {
public:
    int ErrorType = 0;   // the severity, set when the event is attached to its message
    int EventType = 0;   // greater than 0; its values belong to the subsystems that make events
    double EventData1 = 0.0;
    double EventData2 = 0.0;
    TDateTime EventDateTime = 0.0;  // time of day at creation
    // A monotonic counter at creation: it orders events made within one clock
    // tick, and events made one after the other get increasing values.
    int64_t EventMicroSecs = 0;
};

// A new event, or nothing when the event type is 0 or negative.
std::unique_ptr<TMsgEvent> NewMsgEvent(int eventType, double data1, double data2);

}  // namespace vialtro
