// Breaking a road in two at one of its section stations.
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/kor_element.h"
#include "graphics/grx.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>
#include <vector>

namespace vialtro {

namespace {

// How far an end vertex is set off the station or curve point it stands
// on, so that the two roads do not share a point of a curve.
constexpr double EndOffset = 0.001;

// P moved by dist along the direction from (fx, fy) to P.
void MoveAway(double fx, double fy, double& x, double& y, double dist)
{
    const double dx = x - fx, dy = y - fy, len = std::hypot(dx, dy);
    if (!(len > 0))
        return;
    x += dx / len * dist;
    y += dy / len * dist;
}

void KeepVertices(TRoad& road, int from, int to)
{
    if (to + 1 < road.PICount())
        road.PIList.erase(road.PIList.begin() + to + 1, road.PIList.end());
    if (from > 0)
        road.PIList.erase(road.PIList.begin(), road.PIList.begin() + from);
}

// Whether the junction's point lies on the road past the station.
bool Past(const TRoad& road, double x, double y, double Station)
{
    const double s = road.KmPosOfPoint(TRealPoint{x, y});
    return s != Undefined && s > Station;
}

// The junctions of the road that stand on it past the station.
std::vector<TPlanJunction*> JunctionsPast(const THoriz& plan, const TRoad& road, double Station)
{
    const int32_t id = road.RoadSetID;
    std::vector<TPlanJunction*> past;
    for (const auto& x : plan.InterSectionList)
        if ((x->MainRoadId == id || x->SecondaryRoadId == id) && Past(road, x->InterX, x->InterY, Station))
            past.push_back(x.get());
    for (const auto& i : plan.InterChangeList)
        if ((i->MainRoadId == id || i->DivergeRoadId == id) && Past(road, i->HandleX, i->HandleY, Station))
            past.push_back(i.get());
    for (const auto& m : plan.InterMergeList)
        if ((m->MainRoadId == id || m->Road1Id == id || m->Road2Id == id) &&
            Past(road, m->HandleX, m->HandleY, Station))
            past.push_back(m.get());
    return past;
}

// The junction moved from road id From to road id To, whose stations
// begin Start further along; recorded in the open block.
void HandOver(TPlanJunction& j, int32_t From, int32_t To, double Start, TUndo* undo)
{
    if (undo)
        undo->AddAction(atModified, &j);
    const auto to = [&](int32_t& id) {
        const bool was = id == From;
        if (was)
            id = To;
        return was;
    };
    if (auto* x = dynamic_cast<TIntersection*>(&j)) {
        if (to(x->MainRoadId))
            x->MainXth -= Start;
        if (to(x->SecondaryRoadId))
            x->SecXth -= Start;
    } else if (auto* i = dynamic_cast<TInterchange*>(&j)) {
        if (to(i->MainRoadId))
            i->DivergeRec.Xth -= Start;
        to(i->DivergeRoadId);
    } else if (auto* m = dynamic_cast<TInterMerge*>(&j)) {
        to(m->MainRoadId);
        to(m->Road1Id);
        to(m->Road2Id);
    }
}

// Whether the junction has the road among its roads.
bool OnRoad(const TPlanJunction& j, int32_t id)
{
    if (const auto* x = dynamic_cast<const TIntersection*>(&j))
        return x->MainRoadId == id || x->SecondaryRoadId == id || x->InRoadId == id || x->OutRoadId == id;
    if (const auto* i = dynamic_cast<const TInterchange*>(&j))
        return i->MainRoadId == id || i->DivergeRoadId == id;
    if (const auto* m = dynamic_cast<const TInterMerge*>(&j))
        return m->MainRoadId == id || m->Road1Id == id || m->Road2Id == id || m->HelpRoadId == id;
    return false;
}

// The widenings of junctions the road no longer belongs to go: the two
// roads were one, and each has the other's.
void DropOthersJunctionWidenings(TRoad& road)
{
    for (size_t i = road.DiaplatList.size(); i-- > 0;)
        if (const auto* j = dynamic_cast<const TPlanJunction*>(road.DiaplatList[i]->CreatedBy);
            j && !OnRoad(*j, road.RoadSetID))
            road.DeleteDiaplat(road.DiaplatList[i].get());
}

}  // namespace

void THoriz::BreakRoadOnDiaplace(TGrx& Grx)
{
    if (Grx.SelectedCount() != 1 || Grx.SubItem() < 0)
        return;
    auto* R1 = dynamic_cast<TRoad*>(Grx.CurrentItem());
    if (!R1 || IndexOfRoad(R1) < 0)
        return;
    if (const TDiaPlace* station = R1->iDiaPlace(Grx.SubItem()))
        BreakRoad(*R1, *station);
}

TRoad* THoriz::BreakRoad(TRoad& Road, const TDiaPlace& Station)
{
    TRoad* R1 = &Road;
    const TDiaPlace* station = &Station;
    const double kiloPos = station->KiloPos, sx = station->X, sy = station->Y;
    const bool separate = station->Code == 1;
    int element = -1;
    const int i = R1->WhichTop(kiloPos, element);
    const int n = R1->PICount();
    const bool inCurve = element >= 0 && !separate;
    // A break needs a piece of road on each side of it; one at an end would
    // leave a road of no length.
    if (i < 1 || i > n - 1 || (inCurve && i + 1 > n - 1) || !std::isfinite(kiloPos) ||
        !(kiloPos > EndOffset && kiloPos < R1->iPI(-1)->KKiloPos - EndOffset))
        return nullptr;

    if (TProject* project = Project()) {
        size_t start = 0;
        while (TProjectView* view = project->GetGrxByClass(ViewTypePlan, start))
            view->ClearSelected();
    }
    TRoad* R2 = NewRoad(true);
    TUndo* undo = R1->GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Διάσπαση δρόμου"));
        undo->AddAction(atModified, R1);
        undo->AddAction(atCreated, R2);
    }
    const int32_t id2 = R2->RoadSetID;
    const std::vector<TPlanJunction*> past = JunctionsPast(*this, *R1, kiloPos);
    R1->CloneObject(static_cast<TCloneable&>(*R2));
    R2->RoadSetID = id2;
    if (const auto& copy = RoadServices().CopyRoadViewSettings)
        copy(*R2, *R1);
    TRoadSet* set2 = R2->GetRoadSet();
    if (set2)
        set2->Name += "_2";
    double start2 = kiloPos;

    if (!inCurve) {
        KeepVertices(*R1, 0, i);
        KeepVertices(*R2, i - 1, n - 1);
        TRoadPI& last1 = *R1->iPI(-1);
        TRoadPI& first2 = *R2->iPI(0);
        last1.X = first2.X = sx;
        last1.Y = first2.Y = sy;
        if (separate) {
            const TRoadPI& second = *R2->iPI(1);
            MoveAway(second.X, second.Y, first2.X, first2.Y, EndOffset);
            start2 -= EndOffset;
        }
    } else {
        // Both roads keep the whole curve group of vertex i.
        KeepVertices(*R1, 0, i + 1);
        KeepVertices(*R2, i - 1, n - 1);
        const TRoadPI& curve1 = *R1->iPI(-2);
        const TKorElement* lastElement = curve1.Element(-1);
        TRoadPI& last1 = *R1->iPI(-1);
        if (lastElement) {
            last1.X = lastElement->X2;
            last1.Y = lastElement->Y2;
            MoveAway(curve1.X, curve1.Y, last1.X, last1.Y, EndOffset);
        }
        const TRoadPI& curve2 = *R2->iPI(1);
        const TKorElement* firstElement = curve2.Element(0);
        TRoadPI& first2 = *R2->iPI(0);
        if (firstElement) {
            first2.X = firstElement->X1;
            first2.Y = firstElement->Y1;
            MoveAway(curve2.X, curve2.Y, first2.X, first2.Y, EndOffset);
            start2 = firstElement->Kilopos - EndOffset;
        }
    }
    if (set2)
        set2->Options.StartKilometer = start2;

    if (!R1->AutoCalcEpikl) {
        const TRoadSet* set1 = R1->GetRoadSet();
        if (set1 && set1->Diagrammata && set2 && set2->Diagrammata)
            for (const int32_t code : {-4, 4})
                set1->Diagrammata->CopyDiagramTo(code, *set2->Diagrammata);
    }
    // The junctions past the break stand on the second road now, at its
    // stations; each road is calculated as every plan edit ends, its
    // junctions built again on it.
    for (TPlanJunction* j : past)
        HandOver(*j, R1->RoadSetID, id2, start2, undo);
    DropOthersJunctionWidenings(*R1);
    DropOthersJunctionWidenings(*R2);
    R1->ReCalcLimits();
    R2->ReCalcLimits();
    R1->CalculateWithJunctions();
    R2->CalculateWithJunctions();
    if (undo)
        undo->BlockDone();
    return R2;
}

}  // namespace vialtro
