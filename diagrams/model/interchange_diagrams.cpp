/*
 * Carries a calculated interchange's geometry into the slope and width diagrams of its two roads.
 * Slopes are read from the main road's diagram and written into existing points of the diverging
 * road's; widths are measured from each road's axis to the gore centre line at that road's
 * stations, so the stations must exist first. The final cutting step deletes old lane lines, cuts
 * the edges, passes the slopes on and then creates new lane lines. A missing road, diagram or
 * crossing skips the part that needs it.
 */
#include "diagrams/model/interchange_diagrams.h"

#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>

namespace vialtro {

namespace {

// A missing road, set or diagram all come back as nullptr, so callers need one test.
TDiagramma* DiagramOf(const TRoad* road, int code)
{
    if (!road)
        return nullptr;
    TDiagrammata* set = RoadDiagrams(*road);
    return set ? set->DiagrammaByCode(code) : nullptr;
}

double StationOn(const TRoad& road, double X, double Y)
{
    if (!std::isfinite(X) || !std::isfinite(Y))
        return Undefined;
    return road.KmPosOfPoint(TRealPoint{X, Y});
}

}  // namespace

void SyncEpiklDiagrams(TInterchange& inter)
{
    TRoad* main = inter.MainRoad();
    TRoad* diverge = inter.DivergeRoad();
    if (!main || !diverge || !inter.Calculated || !main->Calculated || !diverge->Calculated)
        return;
    const TDivergeRec& r = inter.DivergeRec;
    const TDiagramma* M = DiagramOf(main, r.SrcSide == 1 ? 4 : -4);
    if (!M)
        return;
    const double c = r.DstApoklisi ? 1.0 : -1.0;
    // The far end of the D1Length stretch: with Xth 500 and D1Length 80 it is 580 when DstApoklisi
    // is set and 420 otherwise.
    const double x1 = r.Xth + c * r.D1Length;
    // The highest point written is q(3) with UseEgg; otherwise the code goes no further than q(2).
    const int needed = r.UseEgg ? 4 : 3;
    // One pass per side of the diverging road. With DstSide 1, diagram -4 takes the negated slope
    // and 4 the slope itself; for another DstSide the two swap.
    for (const bool negated : {true, false}) {
        const int code = (r.DstSide == 1) == negated ? -4 : 4;
        TDiagramma* G = DiagramOf(diverge, code);
        if (!G || G->Count() < needed)
            continue;
        // Undefined is passed through without a sign change, since negating it would defeat the
        // comparisons below.
        auto v = [&](double x) {
            const double y = M->ValueAt(x);
            return y == Undefined ? y : (negated ? -y : y);
        };
        const int n = G->Count();
        // Counts points from the junction end. With six points and DstInversed set, q(0) is point
        // 5 and q(1) is point 4.
        auto q = [&](int k) { return G->Point(r.DstInversed ? n - 1 - k : k); };
        const double at = v(r.Xth), after = v(x1);
        if (at == Undefined)
            continue;
        TDiagrammaPoint& q0 = *q(0);
        TDiagrammaPoint& q1 = *q(1);
        TDiagrammaPoint& q2 = *q(2);
        q0.Y = at;
        if (q0.Y * q2.Y >= 0) {
            if (after != Undefined)
                q1.Y = after;
        } else {
            // Opposite signs: the second point marks where the slope is 0.
            const double d = std::fabs(q0.Y) * std::fabs(q2.X - q0.X) / std::fabs(q2.Y - q0.Y);
            q1.Y = 0;
            // The distance comes from similar triangles: slopes 2 and -3 at 50 apart put the zero
            // 2 * 50 / 5 = 20 from the first point. Opposite signs guarantee a divisor above 0.
            q1.X = r.DstInversed ? q0.X - d : q0.X + d;
        }
        if (r.UseEgg && after != Undefined) {
            q2.Y = after;
            q(3)->Y = after;
        }
    }
    main->UpdateBuildInfo();
    diverge->UpdateBuildInfo();
}

void FillDiagramFromZebra(const TInterchange& inter, TDiagramma& G, const TRoad& R, double a, double b)
{
    // Runs backwards so that a deletion does not shift the points still to be checked.
    for (int i = G.Count(); i-- > 0;)
        if (G.iPoint(i)->X > a && G.iPoint(i)->X < b)
            G.DeletePoint(i);
    for (const auto& place : R.DiaPlaceList) {
        const double s = place->KiloPos;
        // Written as a negation so that a station that is not a number is skipped as well.
        if (!(s > a && s < b))
            continue;
        double x = 0, y = 0;
        if (!inter.ZebraKlothXYAtXth(R, s, x, y))
            continue;
        double dist = 0;
        if (R.KmPosOfPoint(TRealPoint{x, y}, dist) == Undefined || !std::isfinite(dist))
            continue;
        // The sign of the distance tells the side of the axis; the side is already in the
        // diagram's code, so the width is stored positive.
        G.AddPoint(-1, s, std::fabs(dist), 0);
    }
}

void FixIntersectionDiagramms(TInterchange& inter)
{
    const TDivergeRec& r = inter.DivergeRec;
    if (TRoad* main = inter.MainRoad()) {
        const double sO = StationOn(*main, r.OdoCrossX, r.OdoCrossY);
        const double sK = StationOn(*main, r.KatCrossX, r.KatCrossY);
        if (sO != Undefined) {
            double a = r.DstApoklisi ? r.Xth + r.D1Length : sO;
            double b = r.DstApoklisi ? sO : r.Xth - r.D1Length;
            // Draws both ends in by 0.001, which protects diagram points lying practically on a
            // limit from the deletion in FillDiagramFromZebra.
            a += 0.001;
            b -= 0.001;
            if (TDiagramma* G = DiagramOf(main, r.SrcSide == 1 ? 2 : -2))
                FillDiagramFromZebra(inter, *G, *main, a, b);
            if (sK != Undefined) {
                (r.DstApoklisi ? b : a) = sK;
                if (TDiagramma* G = DiagramOf(main, r.SrcSide == 1 ? 3 : -3))
                    FillDiagramFromZebra(inter, *G, *main, a, b);
            }
        }
    }
    if (TRoad* diverge = inter.DivergeRoad()) {
        const double sO = StationOn(*diverge, r.OdoCrossX, r.OdoCrossY);
        const double sK = StationOn(*diverge, r.KatCrossX, r.KatCrossY);
        if (sO != Undefined) {
            // On the diverging road the junction is at station 0, or at EndXth when DstInversed is
            // set, so D1Length is measured from that end.
            double a = r.DstInversed ? sO : r.D1Length;
            double b = r.DstInversed ? diverge->EndXth() - r.D1Length : sO;
            a += 0.001;
            b -= 0.001;
            const int side = r.DstSide == -1 ? 1 : -1;
            if (TDiagramma* G = DiagramOf(diverge, 2 * side))
                FillDiagramFromZebra(inter, *G, *diverge, a, b);
            if (sK != Undefined) {
                (r.DstInversed ? a : b) = sK;
                if (TDiagramma* G = DiagramOf(diverge, 3 * side))
                    FillDiagramFromZebra(inter, *G, *diverge, a, b);
            }
        }
    }
}

void SyncEpiklDiagramOnInterchange(THoriz& plan, int roadSetId)
{
    for (const auto& inter : plan.InterChangeList)
        if (inter->Calculated && (inter->MainRoadId == roadSetId || inter->DivergeRoadId == roadSetId))
            SyncEpiklDiagrams(*inter);
}

void CutInterchangesParLines(THoriz& plan)
{
    // A separate pass, so that the ExistsAccelLane test below cannot see an outdated line of an
    // interchange that is due.
    for (const auto& inter : plan.InterChangeList)
        if (inter->fDoCutParLines && inter->MainRoad() && inter->DivergeRoad())
            inter->DeleteAccelLanes();
    for (const auto& inter : plan.InterChangeList) {
        if (!inter->fDoCutParLines)
            continue;
        inter->CutParlines();
        SyncEpiklDiagrams(*inter);
        TInterchange* neighbour = nullptr;
        // A neighbour that is itself due is left to its own turn in this loop; creating its line
        // here too would do the work twice.
        if (inter->WeavingInvolved(neighbour) && neighbour && !neighbour->fDoCutParLines &&
            !neighbour->ExistsAccelLane())
            neighbour->CreateAccelLaneLine();
        inter->CreateAccelLaneLine();
    }
}

}  // namespace vialtro
