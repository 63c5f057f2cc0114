// TIntersection: the outer lines of an access taken over from its roads'
// sections, and its corner outlines rejoined with those of the other
// accesses on the same main road (the arms of a roundabout).
#include "document/project.h"
#include "junctions/island.h"
#include "road/horiz.h"
#include "road/intersection_join_ends.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_services.h"

namespace vialtro {

namespace {

// The update option that takes the edge lines over from the sections.
constexpr int32_t EdgesFromSections = 256;

}  // namespace

void TIntersection::FixCrossIslands(int myParId, const std::vector<TIntersection*>& InterSorted,
                                    TRealPointArray& pKappaArray, TRealPointArray& pDeltaArray,
                                    TRealPointArray& pCenterArray)
{
    join_ends::StartRecords(myParId, pKappaArray, pDeltaArray, pCenterArray);
    TRealPointArray mine, theirs;
    TIslandArray myIslands, otherIslands;
    GetMergedIslands(myParId, mine, myIslands);
    for (TIntersection* other : InterSorted) {
        if (!other || other == this)
            continue;
        other->GetMergedIslands(myParId, theirs, otherIslands);
        FixTwoCrossIslands(*other, myParId, mine, theirs, myIslands, otherIslands, pKappaArray, pDeltaArray,
                           pCenterArray);
    }
}

void TIntersection::UpdateRoundAboutPranh()
{
    TProject* project = Project();
    const auto& update = RoadServices().PlanFromSections;
    for (const int32_t id : {MainRoadId, SecondaryRoadId, InRoadId, OutRoadId})
        if (id >= 0 && project && update) {
            int32_t updated = 0, total = 0;
            update(*project, id, EdgesFromSections, updated, total);
        }
    THoriz* plan = Plan();
    TRoad* main = MainRoad();
    if (!plan || !main)
        return;
    const std::vector<TIntersection*> sorted = plan->GetIntersectionsWithMainRoad_Connected(main);
    TRealPointArray kappaA, deltaA, centreA, kappaB, deltaB, centreB;
    for (const join_ends::TJoinLine& line : join_ends::JoinLines)
        if (line.SetA)
            FixCrossIslands(line.Id, sorted, kappaA, deltaA, centreA);
        else
            FixCrossIslands(line.Id, sorted, kappaB, deltaB, centreB);
    // The corner outlines changed: their ticks are drawn anew.
    PrecalcedPranh = false;
    for (TIntersection* x : sorted)
        x->PrecalcedPranh = false;
    if (const auto& reset = RoadHooks().ResetPranh)
        reset(*main);
}

}  // namespace vialtro
