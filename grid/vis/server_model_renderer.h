#pragma once
// The diagram of a server node: a row of panels about the node (services,
// sessions, scheduler, identity, history, event log), a card per worker
// above it, and below it the benchmarking panel and a card per connected
// client. Every client card announces a contact for the client diagrams of
// the same scene to close.
#include "grid/vis/vis_renderer.h"

namespace vialtro {

class TGridMsgServerModel;

void RenderServerModel(const polyra::vcTVector2i& position, const TGridMsgServerModel& model,
                       const TGridNetVisLog& log, TGridNetVisContacts& contacts);

namespace gridvis {

// The x of slot j of n clients below a server: slot 0 the benchmarking panel
// (drawn at this x + 896), slot j the card of client j - 1.
int32_t ServerClientSlotX(int32_t n, int32_t j);
// The x of worker card i of n.
int32_t WorkerCardX(int32_t n, int32_t i);

}  // namespace gridvis

}  // namespace vialtro
