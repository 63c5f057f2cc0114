#pragma once
// How the cross-view updates report: into the caller's message list when
// one is given, else in the program's message box of that kind; and the
// steps of the windows that the updates call, which the update dialogs
// register at start-up (tests register stand-ins).
#include "core/message_box.h"
#include "geometry/section_constants.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

class TDiaPlace;
class TErgasies;
class TLse;
class TRoad;
class TSec;
struct TFromSecUpdateRec;
class TProject;

void ReportUpdateMessage(const std::string& Text, std::vector<std::string>* Messages, TMsgKind Kind);

// What the plan-to-sections options dialog shows and what the user set.
struct TOrizToSecSettings {
    // ---- shown ----
    struct TWork {
        std::string Text;
        int32_t Code = 0;
    };
    // The works whose line can take the terrain's points.
    std::vector<TWork> Works;
    // The set's catalogue, for the placement of a new line of a layer,
    // solid or wall work.
    const TErgasies* Catalogue = nullptr;
    bool ReadGround = false;  // the group of the receiving line shown
    bool DoSync = false;      // the synchronisation group shown
    double MinKilopos = 0, MaxKilopos = 0;
    // ---- set ----
    bool AddNew = false;
    bool DeleteOld = false;
    bool DeleteAll = false;
    int32_t WorkCode = 1;
    int32_t MatchMode = 3;
    double XYTolerance = 0.01;
    bool Partial = false;
    double From = 0, To = 0;  // chainages
    // The placement of the new lines when the work is a layer, a solid or
    // a wall (asked after the options).
    TDCurveParams CurveParams;
};

struct TUpdateHooks {
    // The options dialog of the plan-to-sections update; false on Cancel.
    // Without it the update refuses to run in dialog mode.
    std::function<bool(TOrizToSecSettings&)> OrizToSecDialog;
    // The message window of the program with the remarks of one run.
    std::function<void(const std::vector<std::string>&)> ShowMessages;
    // The progress of the sections' ground sampled by the plan-to-sections
    // update, on the caller's thread while the workers run: the stations
    // done and their number (once more at the end).
    std::function<void(int32_t Done, int32_t Count)> SectionProgress;
    // The choice of the section point a profile line at a distance is read
    // from, for the set; false on Cancel. Without it the update refuses the
    // line at a distance.
    std::function<bool(TSec& Set, TFromSecUpdateRec& Choice)> SecToLseDialog;
    // The choice of the section point plan lines follow, for the set,
    // offered as Choice holds it (a fresh choice while its xMode is
    // below 0); Choice takes what the dialog shows on any answer; false
    // unless OK. Without it the update refuses the chosen-point lines.
    std::function<bool(TSec& Set, TFromSecUpdateRec& Choice)> SecToHorDialog;
    // The structures of a road carried into its profile and back (the
    // culverts register them): a profile structure made, updated or
    // deleted for every plan structure, and the reverse; false when the
    // other side is missing. Without them no structure is carried.
    std::function<bool(TRoad& Road)> SyncRoadTexnikaToLse;
    std::function<bool(TLse& Profile)> SyncLseTexnikaToRoad;
    // The intersections of the plan that may change the oblique width of a
    // section to an edge line: the road of the station as their main road
    // (Main) or as their secondary road (Sec); true when Width changed.
    std::function<bool(const TDiaPlace& Place, int32_t LineId, double& Width)> FixObliqueWidthMain;
    std::function<bool(const TDiaPlace& Place, int32_t LineId, double& Width)> FixObliqueWidthSec;
};

TUpdateHooks& UpdateHooks();

}  // namespace vialtro
