#pragma once
// The diagram of a client node: a row of panels about the node (services,
// sessions, scheduler, identity, history, event log), one card per server
// the client knows above that row, with connectors, and the task groups with
// their tasks below it. It keeps nothing between frames but the server
// palette; the items of each server are indexed once per diagram.
#include "grid/vis/vis_renderer.h"

#include <array>
#include <unordered_map>

namespace vialtro {

class TGridMsgClientModel;
class TGridNetClientItemDesc;
class TGridNetGroupDesc;
class TGridNetTaskDesc;

// Draws one client diagram at a scene position the caller has already
// translated to; closes the contacts whose server address is a card's.
void RenderClientModel(const polyra::vcTVector2i& position, const TGridMsgClientModel& model,
                       const TGridNetVisLog& log, TGridNetVisContacts& contacts, bool compact);

// The tally of one task's completed items by server, kept in ascending id order.
struct TServerEntry {
    int32_t Id = 0;
    double CPUTime = 0, CPUWork = 0;
    int32_t ItemCount = 0;
};

namespace gridvis {

// The server palette: entry i at i / 7 of the scale from (0.25, 0.5, 0) to
// (0.5, 1, 0). A server's colour is the entry of its id; ids outside 0 to 7
// take the entry of their remainder by 8.
const std::array<polyra::vcTColor3, 8>& ServerColors();
polyra::vcTColor3 ServerColor(int32_t id);

// Where server card i of n sits in its row, and its connector from the top
// of the client's row at rowOrigin.
struct TServerCardPlace {
    int32_t X = 0;
    std::array<polyra::vcTVector2, 4> Connector{};
};
TServerCardPlace ClientServerCardPlace(int32_t n, int32_t i, const polyra::vcTVector2i& rowOrigin);

// The items of one server, with their groups: every dispatched item by
// dispatch time, and the 8 most recently retired completed ones.
struct TServerItem {
    const TGridNetClientItemDesc* Item = nullptr;
    const TGridNetGroupDesc* Group = nullptr;
};
struct TServerItems {
    std::vector<TServerItem> Dispatched, Completed;
};
using TServerItemIndex = std::unordered_map<int32_t, TServerItems>;
inline constexpr size_t CompletedListRows = 8;
TServerItemIndex IndexItemsByServer(const TGridMsgClientModel& model);

std::vector<TServerEntry> TallyTask(const TGridNetTaskDesc& task);

// The drawn sectors of a ring, in degrees from -90: a share of 2 degrees or
// less is skipped without a gap; Rest is where the grey rest begins.
struct TRingSector {
    double Start = 0, End = 0;
    int32_t ServerId = 0;
};
struct TRing {
    std::vector<TRingSector> Sectors;
    double Rest = -90;
};
TRing RingSectors(const std::vector<TServerEntry>& tally, int32_t total);

const char* TaskStateName(uint8_t state);

// The "Scheduler" square, 512 wide, of both node diagrams.
void RenderSchedulerBox();

}  // namespace gridvis

}  // namespace vialtro
