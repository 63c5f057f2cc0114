// A roundabout's ring: the edge lines and slopes of the ring and of the
// roads of its accesses taken over from their cross sections, and the
// islands between neighbouring accesses joined line by line.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "junctions/island.h"
#include "road/intersection_join_ends.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"

#include <algorithm>
#include <string>

namespace vialtro {

namespace {

// The update option that takes the edge lines over.
constexpr int32_t EdgesFromSections = 256;

void PlanMessage(const TRoad& road, const std::string& text, int kind)
{
    if (const auto& pane = RoadServices().MessagePane)
        if (TRoadMessagePane* p = pane(road))
            p->AddOrizMessage(text, nullptr, kind);
}

// The road's lines from its sections; Updated and Total stay equal when the
// update cannot run.
void LinesFromSections(TRoad& road, int32_t& Updated, int32_t& Total)
{
    Updated = Total = 0;
    TProject* project = road.Project();
    const auto& update = RoadServices().PlanFromSections;
    if (!project || !update || !update(*project, road.RoadSetID, EdgesFromSections, Updated, Total))
        Updated = Total;
}

}  // namespace

bool TRoad::ReportSectionUpdate(int Updated, int Total)
{
    if (Updated == Total)
        return false;
    const std::string text =
        TranslateText("Προειδοποίηση") + " - " + Name() + ": " +
        TranslateTextFmt("Έγινε ενημέρωση %s από τις %s διατομές του Δρόμου από Διατομές.",
                         {std::to_string(Updated), std::to_string(Total)});
    PlanMessage(*this, text, 3);
    return true;
}

bool TIntersection::GetMergedIslands(int ParId, TRealPointArray& MergedPoints, TIslandArray& MergedIslands) const
{
    MergedPoints.clear();
    MergedIslands.clear();
    TIsland* first = nullptr;
    TIsland* second = nullptr;
    for (const auto& island : IslandList) {
        if (std::abs(island->ParId) != ParId || island->iType < 17 || island->iType > 20 ||
            ConnectedAndCorner(island->iType - 16))
            continue;
        (first ? second : first) = island.get();
    }
    for (TIsland* island : {first, second}) {
        if (!island || island->Count() == 0)
            continue;
        MergedPoints.push_back(join_ends::PointFromJoinEnd(*island, 0));
        MergedIslands.push_back(island);
    }
    return first != nullptr;
}

void THoriz::FixCrossIslandsForRoundRoad(TRoad& RoundRoad, int ParId, const std::vector<TIntersection*>& InterSorted,
                                         TRealPointArray& pKappaArray, TRealPointArray& pDeltaArray,
                                         TRealPointArray& pCenterArray)
{
    join_ends::StartRecords(ParId, pKappaArray, pDeltaArray, pCenterArray);
    const size_t n = InterSorted.size();
    for (size_t k = 0; k < n; ++k) {
        TIntersection& a = *InterSorted[k];
        TIntersection& next = *InterSorted[(k + 1) % n];
        TRealPointArray aPoints, nextPoints;
        TIslandArray aIslands, nextIslands;
        a.GetMergedIslands(ParId, aPoints, aIslands);
        next.GetMergedIslands(ParId, nextPoints, nextIslands);
        a.FixTwoCrossIslands(next, ParId, aPoints, nextPoints, aIslands, nextIslands, pKappaArray, pDeltaArray,
                             pCenterArray);
    }
}

void THoriz::UpdateRoundPrani(TRoad& RoundRoad)
{
    PlanMessage(RoundRoad, TranslateText("Ενημέρωση οριογραμμών και πρανών."), 1);
    int32_t updated = 0, total = 0;
    LinesFromSections(RoundRoad, updated, total);
    bool problem = RoundRoad.ReportSectionUpdate(updated, total);

    const std::vector<TIntersection*> accesses = GetIntersectionsWithMainRoad_Connected(&RoundRoad);
    for (TIntersection* access : accesses)
        for (const int32_t id : {access->SecondaryRoadId, access->InRoadId, access->OutRoadId}) {
            TRoad* road = id >= 0 ? RoadByRoadSetID(id) : nullptr;
            if (!road || !road->Calculated)
                continue;
            LinesFromSections(*road, updated, total);
            problem = road->ReportSectionUpdate(updated, total) || problem;
        }
    LinesFromSections(RoundRoad, updated, total);
    if (problem)
        ShowMessageBox(TranslateText("Ενημέρωση οριογραμμών και πρανών: Βρέθηκαν προβλήματα."), TMsgKind::Warning);

    // Two sets of working arrays: the lines of the pavement and the ditch
    // share one, those of the slope and the land take the other.
    TRealPointArray kappaA, deltaA, centreA, kappaB, deltaB, centreB;
    for (const join_ends::TJoinLine& line : join_ends::JoinLines)
        if (line.SetA)
            FixCrossIslandsForRoundRoad(RoundRoad, line.Id, accesses, kappaA, deltaA, centreA);
        else
            FixCrossIslandsForRoundRoad(RoundRoad, line.Id, accesses, kappaB, deltaB, centreB);
}

}  // namespace vialtro
