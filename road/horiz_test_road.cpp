// The test road of the program's test sequence, read from a polygon file
// in the projects folder.
#include "core/error.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "road/horiz.h"
#include "road/road.h"

namespace vialtro {

TRoad* THoriz::TestOriz()
{
    TRoad* road = NewRoad(true);
    if (!road)
        return nullptr;
    try {
        road->LoadFromASCIIPoly((ProjectsFolder / "TestProject" / "RoadPoly.XYV").string());
    } catch (const EVialtroError& e) {
        RemoveRoadAndRoadSet(*road);
        ShowMessageBox(e.what(), TMsgKind::Error);
        return nullptr;
    }
    // A road that is no road leaves nothing behind, not even its road set.
    if (road->PICount() < 2) {
        RemoveRoadAndRoadSet(*road);
        return nullptr;
    }
    road->Calculate();
    road->ReCalcLimits();
    return road;
}

}  // namespace vialtro
