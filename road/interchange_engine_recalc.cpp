// THoriz: the marking of the junctions of changed roads and their rebuild
// in a fixed order.
#include "document/undo.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/interchange_engine.h"
#include "road/intersection_rebuild.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace vialtro {

void TIntersection::Calculate(bool /*First*/) { DoRecalc = false; }

TIntersection* TIntersection::TwinIntersection() const
{
    const THoriz* plan = Plan();
    if (!plan)
        return nullptr;
    constexpr double kTwinDistance = 25.0;
    for (const auto& o : plan->InterSectionList) {
        if (o.get() == this || o->MainRoadId != MainRoadId)
            continue;
        // An access on a closed main road may sit just across the road's start:
        // measure the distance round the start as well.
        if (o->ConnectedRoad) {
            const TRoad* main = MainRoad();
            const double e = main ? main->EndXth() : 0.0;
            if (o->MainXth > MainXth && std::abs(MainXth + e - o->MainXth) <= kTwinDistance)
                return o.get();
            if (MainXth >= o->MainXth && std::abs(MainXth - e - o->MainXth) <= kTwinDistance)
                return o.get();
        }
        if (std::abs(MainXth - o->MainXth) <= kTwinDistance)
            return o.get();
    }
    return nullptr;
}

int THoriz::JustMark(TRoad& Road)
{
    int n = 0;
    for (const auto& i : InterChangeList)
        if (i->MainRoadId == Road.RoadSetID || i->DivergeRoadId == Road.RoadSetID) {
            RecordModifiedInOpenBlock(i.get());
            i->DoRecalc = true;
            ++n;
        }
    return n;
}

void THoriz::MarkForRecalcIntersection(TIntersection& x, int Nest)
{
    TRoad* main = x.MainRoad();
    TRoad* sec = x.SecRoad();
    if (!main || !sec || x.DoRecalc)
        return;
    RecordModifiedInOpenBlock(&x);
    RecordModifiedInOpenBlock(main);
    RecordModifiedInOpenBlock(sec);
    x.DoRecalc = true;
    x.DoCutParLines = true;
    if (Nest != 0)
        return;
    // An access brings the neighbouring accesses whose corners overlap its
    // own; any other intersection its twin.
    if (x.ConnectedRoad) {
        for (TIntersection* other : GetOverlappedIntersections_Connected(x))
            MarkForRecalcIntersection(*other, Nest + 1);
    } else if (TIntersection* twin = x.TwinIntersection()) {
        MarkForRecalcIntersection(*twin, 1);
    }
}

void THoriz::MarkForRecalcIntersections(TRoad& Road)
{
    for (const auto& x : InterSectionList) {
        TRoad* main = x->MainRoad();
        TRoad* sec = x->SecRoad();
        if (!main || !sec || (main != &Road && sec != &Road))
            continue;
        RecordModifiedInOpenBlock(x.get());
        RecordModifiedInOpenBlock(main == &Road ? sec : main);
        x->DoRecalc = true;
        x->DoCutParLines = true;
        if (!x->ConnectedRoad)
            if (TIntersection* twin = x->TwinIntersection()) {
                RecordModifiedInOpenBlock(twin);
                twin->DoRecalc = true;
                twin->DoCutParLines = true;
            }
    }
}

int THoriz::MarkForRecalcInterchanges(TRoad& Road, bool NoMove)
{
    MarkForRecalcIntersections(Road);
    int both = 0;
    for (size_t k = 0; k < InterChangeList.size(); ++k) {
        TInterchange& i = *InterChangeList[k];
        TRoad* main = i.MainRoad();
        TRoad* div = i.DivergeRoad();
        if (!main || !div || (main != &Road && div != &Road))
            continue;
        RecordModifiedInOpenBlock(&i);
        if (main == &Road) {
            if (!NoMove) {
                i.DivergeRec.DetectedOrMoved = true;
                if (JustMark(*div) == 2)
                    ++both;
            }
            RecordModifiedInOpenBlock(div);
        } else {
            RecordModifiedInOpenBlock(main);
        }
        i.DoRecalc = true;
        i.DoNoMove = NoMove;
    }
    FinalizeInterchanges();
    SyncJunctionWidths(Road);
    return NoMove ? 0 : both;
}

void THoriz::SyncJunctionWidths(TRoad& Road)
{
    for (const auto& x : InterSectionList) {
        if (!x->Calculated)
            continue;
        if (x->SecondaryRoadId == Road.RoadSetID && x->MainRoadId != Road.RoadSetID)
            x->SyncIntersectionDiagramsSec();
        else if (x->MainRoadId == Road.RoadSetID && !x->ConnectedRoad)
            x->SyncIntersectionDiagramsMain();
    }
}

void THoriz::RebuildJunctionsThenDesign(const std::vector<TRoad*>& Roads, const std::function<void()>& Rebuild)
{
    // A calculation of the roads during the rebuild leaves its design to
    // the release, on the junctions' final widths.
    std::vector<std::unique_ptr<TRoad::TJunctionsFirst>> holds;
    std::vector<TRoad*> held;
    for (TRoad* road : Roads)
        if (road && std::find(held.begin(), held.end(), road) == held.end()) {
            held.push_back(road);
            holds.push_back(std::make_unique<TRoad::TJunctionsFirst>(*road));
        }
    Rebuild();
    for (const auto& hold : holds) {
        hold->WidthsChanged();
        hold->Release();
    }
}

std::vector<TRoad*> RoadsOfMarkedIntersections(const THoriz& Plan)
{
    std::vector<TRoad*> roads;
    for (const auto& x : Plan.InterSectionList)
        if (x->DoRecalc)
            roads.insert(roads.end(), {x->MainRoad(), x->SecRoad()});
    return roads;
}

int THoriz::MarkForRecalcInterchanges(TRoad& MainRoad, double MarkAfterXth, int Side)
{
    for (const auto& i : InterChangeList) {
        double start = i->StartXth();
        if (start == Undefined)
            start = i->TypicalStartXth();
        if (i->MainRoadId != MainRoad.RoadSetID || i->DivergeRec.SrcSide != Side || !(MarkAfterXth < start))
            continue;
        RecordModifiedInOpenBlock(i.get());
        i->DivergeRec.DetectedOrMoved = true;
        if (TRoad* div = i->DivergeRoad()) {
            JustMark(*div);
            RecordModifiedInOpenBlock(div);
        }
        i->DoRecalc = true;
        i->DoNoMove = false;
    }
    FinalizeInterchanges();
    return 0;
}

int THoriz::MarkForRecalcInterchanges(TInterchange& myInter)
{
    const int32_t m = myInter.MainRoadId, d = myInter.DivergeRoadId;
    for (const auto& i : InterChangeList)
        if (i.get() == &myInter || i->MainRoadId == m || i->DivergeRoadId == d || i->MainRoadId == d ||
            i->DivergeRoadId == m)
            i->DoRecalc = true;
    FinalizeInterchanges();
    return 0;
}

void THoriz::RecalcInterchangesWithMain(TRoad& Road)
{
    for (size_t k = 0; k < InterChangeList.size(); ++k) {
        TInterchange& i = *InterChangeList[k];
        if (i.MainRoadId != Road.RoadSetID)
            continue;
        ResetDiverge(i, false);
        NewDivergeRoad(i, Undefined, false, false, false, false);
    }
}

void THoriz::FinalizeInterchanges()
{
    // A registered stand-in (tests of the callers) takes the engine's place.
    if (const auto& f = InterchangeHooks().FinalizeInterchanges) {
        f(*this);
        return;
    }
    // The roads keep their axis while their junctions are rebuilt: their
    // axis points are found once for all the rebuilds of their lines, and
    // lines no widening change reached are kept.
    std::vector<std::unique_ptr<TRoad::TAxisHold>> holds;
    for (const auto& i : InterChangeList)
        if (i->DoRecalc && HoldAxesWhileFinalizing)
            for (TRoad* road : {i->MainRoad(), i->DivergeRoad()})
                if (road)
                    holds.push_back(std::make_unique<TRoad::TAxisHold>(*road));
    for (const auto& x : InterSectionList)
        if (x->DoRecalc)
            ResetIntersection(*x);
    int pending = 0;
    {
        // Each main road's lines are recomputed once for all its resets.
        std::vector<std::pair<TRoad*, bool>> batches;
        for (const auto& i : InterChangeList)
            if (TRoad* main = i->DoRecalc ? i->MainRoad() : nullptr)
                if (std::none_of(batches.begin(), batches.end(), [main](const auto& b) { return b.first == main; }))
                    batches.emplace_back(main, main->BeginDiaplatBatch());
        for (const auto& i : InterChangeList)
            if (i->DoRecalc) {
                ResetDiverge(*i, false);
                ++pending;
            }
        for (auto it = batches.rbegin(); it != batches.rend(); ++it)
            it->first->EndDiaplatBatch(it->second);
    }
    for (const auto& x : InterSectionList)
        if (x->DoRecalc)
            x->Calculate(true);

    for (int pass = 0; pass < 10 && pending > 0; ++pass) {
        int done = 0;
        for (size_t k = 0; k < InterChangeList.size(); ++k) {
            TInterchange& i = *InterChangeList[k];
            if (!i.DoRecalc)
                continue;
            TInterchange* first = nullptr;
            if (i.IsInvolvedAsSecond(first) && first && first->DoRecalc)
                continue;  // after the first of the weave
            TInterchange* other = GetInterchangeOnSameDiverge(&i);
            if (!other) {
                SetDstRoadOptions(i, true);
                NewDivergeRoad(i, Undefined, false, false, false, false);
                ++done;
                continue;
            }
            const TRoad* ramp = i.DivergeRoad();
            bool start = false;
            if (ramp && ramp->PICount() > 0) {
                const TRoadPI& a = *ramp->iPI(0);
                const TRoadPI& b = *ramp->iPI(-1);
                start = std::hypot(b.X - i.X, b.Y - i.Y) > std::hypot(a.X - i.X, a.Y - i.Y);
            }
            if (start || !other->DoRecalc) {
                NewDivergeRoad(i, Undefined, false, false, false, false);
                ++done;
            }
        }
        pending -= done;
    }
    // Ends that kept waiting for each other stay marked, with their note.
    for (const auto& i : InterChangeList)
        if (i->DoRecalc)
            NoteInterchangeFailure(*i);

    // The roads whose lines the junctions cut, checked once they are cut.
    std::vector<TRoad*> cutRoads;
    const auto cuts = [&cutRoads](TRoad* road) {
        if (road && std::find(cutRoads.begin(), cutRoads.end(), road) == cutRoads.end())
            cutRoads.push_back(road);
    };
    for (const auto& i : InterChangeList)
        if (i->fDoCutParLines) {
            cuts(i->MainRoad());
            cuts(i->DivergeRoad());
        }
    for (const auto& x : InterSectionList)
        if (x->DoCutParLines) {
            cuts(x->MainRoad());
            cuts(x->SecRoad());
        }
    // A junction cuts the lines of both its roads, and of a road the edit
    // that called this has not recorded (the other road of a junction
    // beside the one rebuilt): each is recorded in the edit's undo step
    // before its lines change.
    for (const auto& i : InterChangeList)
        if (i->fDoCutParLines)
            RecordModifiedInOpenBlock(i.get());
    for (const auto& x : InterSectionList)
        if (x->DoCutParLines)
            RecordModifiedInOpenBlock(x.get());
    for (TRoad* road : cutRoads)
        RecordModifiedInOpenBlock(road);

    for (const auto& i : InterChangeList)
        if (i->MainRoad() && i->DivergeRoad() && i->fDoCutParLines)
            i->DeleteAccelLanes();
    for (const auto& x : InterSectionList)
        if (x->MainRoad() && x->SecRoad() && x->DoCutParLines)
            x->DeleteAccelLanes();
    for (const auto& i : InterChangeList) {
        if (!i->fDoCutParLines)
            continue;
        i->CutParlines();
        TInterchange* partner = nullptr;
        if (i->WeavingInvolved(partner) && partner && !partner->fDoCutParLines && !partner->ExistsAccelLane())
            partner->CreateAccelLaneLine();
        i->CreateAccelLaneLine();
    }
    for (const auto& x : InterSectionList) {
        if (!x->DoCutParLines)
            continue;
        if (!x->ConnectedRoad)
            x->CutParlines(0);
        x->SyncEpiklDiagrams();
        x->SyncWidthDiagrams();
        if (!x->ConnectedRoad)
            x->CreateGuideLines();
    }
    // Last, the corners of neighbouring accesses on a main road, then of
    // accesses that share a secondary road. The main-road pass cuts every
    // access and so takes its cut mark off; the secondary-road pass still
    // goes by the marks as they were.
    std::vector<TIntersection*> marked;
    for (const auto& x : InterSectionList)
        if (x->ConnectedRoad && x->DoCutParLines)
            marked.push_back(x.get());
    FixOverlaps_OnMain_Connected();
    for (TIntersection* x : marked)
        x->DoCutParLines = true;
    FixOverlaps_OnSec_Connected();
    for (TIntersection* x : marked)
        x->DoCutParLines = false;
    for (TRoad* road : cutRoads)
        if (road->DropRunawayOutlinePoints() > 0)
            road->ReCalcLimits();
}

}  // namespace vialtro
