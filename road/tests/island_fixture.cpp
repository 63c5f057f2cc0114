#include "road/tests/island_fixture.h"

#include "road/design_intersection.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "geometry/plane_geometry.h"

#include <charconv>
#include <cmath>

namespace vialtro::test_junction {

TEnds Ends(const TIslandElement* e)
{
    if (const auto* a = dynamic_cast<const TIslandArc*>(e))
        return {a->FirstPoint(), a->LastPoint(), a};
    if (const auto* l = dynamic_cast<const TIslandLine*>(e))
        return {l->P1, l->P2};
    const auto* p = static_cast<const TIslandPoint*>(e);
    return {p->P, p->P};
}

namespace {

// Whether the straight join from p (on arc a, when given) runs along the
// tangent of the arc there.
bool TangentAt(const TIslandArc* a, TRealPoint p, TRealPoint towards)
{
    if (!a)
        return false;
    const double gx = towards.xi - p.xi, gy = towards.yi - p.yi, g = std::hypot(gx, gy);
    const double rx = p.xi - a->K.xi, ry = p.yi - a->K.yi, r = std::hypot(rx, ry);
    return std::abs((gx * rx + gy * ry) / (g * r)) < 1e-6;
}

}  // namespace

// The first fault of a closed outline: consecutive elements (the last
// before the first) meet within 1e-6 m or are joined by a straight piece
// that touches both arcs; every value a number. Empty when none.
std::string OutlineFault(const TIsland& island)
{
    const int n = island.Count();
    if (n == 0)
        return "empty";
    for (int i = 0; i < n; ++i) {
        const TEnds a = Ends(island.Element(i)), b = Ends(island.Element((i + 1) % n));
        for (TRealPoint p : {a.First, a.Last})
            if (!std::isfinite(p.xi) || !std::isfinite(p.yi))
                return "no value at element " + std::to_string(i);
        const double gap = PointDistance(a.Last, b.First);
        if (gap < 1e-6)
            continue;
        // A straight join runs along the arcs it leaves and reaches; a
        // closing point is reached along the arc before it.
        const bool toPoint = island.Element((i + 1) % n)->Kind == TIslandElement::TKind::Point;
        if (!TangentAt(a.Arc, a.Last, b.First) || (!toPoint && !TangentAt(b.Arc, b.First, a.Last)))
            return "gap of " + std::to_string(gap) + " after element " + std::to_string(i);
    }
    return "";
}

void AskForIslands(TIntersection& x)
{
    for (int q = 1; q <= 4; ++q) {
        TIntersectionOptions& o = x.Options[q];
        o.LeftTurn = true;
        o.LeftWaitingLane = false;
        o.RightTurn = true;
        o.RightCorridor = true;
    }
}

TIslandPlan::TIslandPlan(TIslandKind kind) : X(J.X)
{
    X->Name = "K1";
    if (kind == TIslandKind::Curved60) {
        // From the main road's right at 60 degrees to its axis, bending to
        // the east 150 m beyond the crossing.
        const double c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
        TRoadPI* a = J.Sec->iPI(0);
        a->X = 1000 - 600 * c;
        a->Y = -600 * s;
        TRoadPI* b = J.Sec->iPI(1);
        b->X = 1000 + 250 * c;
        b->Y = 250 * s;
        TRoadPI* e = J.Sec->NewPI();
        e->X = 1400;
        e->Y = 450;
        J.Sec->Calculate();
    }
    AskForIslands(*X);
    if (kind == TIslandKind::Median) {
        // A 2 m median each side of the axis and a left-turn waiting lane
        // in quarter 2.
        J.Main->Options.NisidaLeft = J.Main->Options.NisidaRight = 2;
        J.Main->Calculate();
        X->Options[2].LeftWaitingLane = true;
    }
    if (kind == TIslandKind::Curved60)
        for (int side = 1; side <= 2; ++side) {
            TIslandOptions& o = X->StagonaOptions[side - 1];
            o.Major = false;
            X->DefaultStagonesOptions(side, false);
            o.RadiusIn = 8;
            o.RadiusOut = 20;
        }
    for (int q = 1; q <= 4; ++q)
        X->Options[q].KeepEntered();
}

bool TIslandPlan::Calculate()
{
    auto* d = dynamic_cast<TDesignIntersection*>(X);
    return d && d->CalculateIntersection(true);
}

TTwinPlan::TTwinPlan() : X(J.X)
{
    THoriz& plan = *J.Plan;
    Sec2 = plan.NewRoad(true);
    Sec2->Options = J.Sec->Options;
    for (double y : {0.0, -600.0}) {
        TRoadPI* pi = Sec2->NewPI();
        pi->X = 1010;
        pi->Y = y;
    }
    Sec2->Calculate();
    Y = plan.NewInterSection(false);
    Y->MainRoadId = J.Main->RoadSetID;
    Y->SecondaryRoadId = Sec2->RoadSetID;
    X->Name = "K1";
    Y->Name = "K2";
    // Both placed on the main road, as the plan's creation does.
    X->FindCrossing();
    Y->FindCrossing();
    for (TIntersection* x : {X, Y}) {
        AskForIslands(*x);
        for (int q = 1; q <= 4; ++q)
            x->Options[q].KeepEntered();
    }
}

bool TTwinPlan::Calculate()
{
    Y->DoRecalc = true;
    auto* d = dynamic_cast<TDesignIntersection*>(X);
    return d && d->CalculateIntersection(true) && X->Calculated;
}

std::string DumpIslands(const TIntersection& x)
{
    std::string out;
    const auto line = [&out](const std::string& s) { out += s + "\n"; };
    line("calculated " + std::to_string(x.Calculated ? 1 : 0) + " angle " + Num(x.InterAngle));
    for (const auto& i : x.IslandList) {
        line("island " + std::to_string(i->iType) + " par " + std::to_string(i->ParId) + " helper " +
             std::to_string(i->Helper) + " segments " + std::to_string(i->Segments) + " pattern " +
             Num(i->PatternAngle) + " elements " + std::to_string(i->Count()));
        for (int e = 0; e < i->Count(); ++e) {
            const TIslandElement* el = i->Element(e);
            const std::string cut = std::string(el->OnCut ? " cut" : "") + (el->PenUp ? " penup" : "");
            if (const auto* p = dynamic_cast<const TIslandPoint*>(el))
                line("  point " + Pt(p->P) + cut);
            else if (const auto* a = dynamic_cast<const TIslandArc*>(el))
                line("  arc centre " + Pt(a->K) + " radius " + Num(a->R) + " angles " + Num(a->A1) + " " + Num(a->A2) +
                     (a->CCW ? " ccw" : " cw") + " from " + Pt(a->FirstPoint()) + " to " + Pt(a->LastPoint()) + cut);
            else if (const auto* l = dynamic_cast<const TIslandLine*>(el))
                line("  line " + Pt(l->P1) + " to " + Pt(l->P2) + cut);
        }
    }
    for (const auto& m : x.MessageList)
        if (m.Text.find("Υπολογισμός") == std::string::npos)
            line("message " + std::to_string(m.Kind) + " " + m.Text);
    return out;
}

}  // namespace vialtro::test_junction
