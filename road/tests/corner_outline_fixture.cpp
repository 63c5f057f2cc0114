/*
 * Builds plans whose roads carry made-up cross-section results, and turns the resulting corner
 * outlines into text or checks them for gaps. TSlopePlan's constructor sets up roads,
 * intersections and the cut rule. Calculate, FillSections and UpdateSlopes then run in that order,
 * because the corner edges come from calculated intersections and the slope update follows the
 * filled stations. FillSections passes each road through FillSectionResults with CornerEdges as
 * its edge rule, so both roads of a corner get their widths from the same intersections.
 * DumpCornerOutlines and OutlineGap only read the outlines an intersection holds afterwards.
 */
#include "road/tests/corner_outline_fixture.h"

#include "core/road_options.h"
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/design_intersection.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro::test_junction {

namespace {

// The height of the slope at a point of the ground model.
double SlopeHeight(TRealPoint p) { return 1.6 + 0.5 * std::sin(p.xi / 37.0) + 0.2 * std::cos(p.yi / 23.0); }

// The point of a station's section line at a distance from the axis on
// the left or right, as the station places its edges.
TRealPoint SidePoint(const TDiaPlace& d, bool left, double dist)
{
    // The side enters only as a sign on the distance. At an azimuth of 0 and a distance of 3, the
    // left point is (X + 3, Y) and the right one (X - 3, Y).
    const double a = DegToRad(d.Azimuth(0, 0)), side = left ? -1 : 1;
    return {d.X - side * dist * std::cos(a), d.Y - side * dist * std::sin(a)};
}

// The side of a station on the left (true) or right.
void FillSide(const TRoad& road, TDiaPlace& d, bool left, bool cut, const TEdgeRule& edges)
{
    double& odoUser = left ? d.OdoUserLeft : d.OdoUserRight;
    double& katUser = left ? d.KatUserLeft : d.KatUserRight;
    double& texBegin = left ? d.TexBeginLeft : d.TexBeginRight;
    double& texEnd = left ? d.TexEndLeft : d.TexEndRight;
    double& taf = left ? d.TafLeft : d.TafRight;
    double& tafBi = left ? d.TafBiLeft : d.TafBiRight;
    double& tafBo = left ? d.TafBoLeft : d.TafBoRight;
    // The station's own widths are the starting value and the edge rule can only widen them: fmax
    // keeps 4.5 when a corner gives 4, and takes 6 when it gives 6.
    odoUser = left ? d.OdoPlatosLeft : d.OdoPlatosRight;
    katUser = left ? d.KatPlatosLeft : d.KatPlatosRight;
    double pavement = 0, deck = 0;
    if (edges && edges(road, d, left, pavement, deck)) {
        odoUser = std::fmax(odoUser, pavement);
        katUser = std::fmax(katUser, deck);
    }
    // The ground is sampled at the deck edge after any widening, so the height belongs to the edge
    // the slope really starts from. The two waves add at most 0.7 to 1.6, so h stays between 0.9
    // and 2.3 and a slope always has a positive width.
    const double h = SlopeHeight(SidePoint(d, left, katUser));
    // With a deck edge at 5 m and h = 2, cut gives ditch offsets 5.5, 6.0 and 6.5 and a slope from
    // 6.5 to 8.5. Fill gives a slope from 5 to 8 and ditch offsets of 0.
    if (cut) {
        taf = katUser + 0.5;
        tafBi = katUser + 1.0;
        tafBo = katUser + 1.5;
        texBegin = tafBo;
        texEnd = texBegin + h;
    } else {
        taf = tafBi = tafBo = 0;
        texBegin = katUser;
        texEnd = katUser + 1.5 * h;
    }
    (left ? d.UseEpendTafrosL : d.UseEpendTafrosR) = cut;
}

}  // namespace

TEdgeRule CornerEdges(const std::vector<TIntersection*>& X)
{
    // The list is captured by value but holds plain pointers: intersections added to X later are
    // not seen, and those in it must outlive the rule.
    return [X](const TRoad& road, const TDiaPlace& d, bool left, double& pavement, double& deck) {
        // The section line outwards from the axis point, as the station
        // places its edges.
        const TRealPoint P{d.X, d.Y};
        // The end 200 m out only gives the section line a length to meet the corner's curves on;
        // the distances used are those measured along it.
        const TRealPoint C = SidePoint(d, left, 200);
        for (const TIntersection* x : X) {
            if (!x->Calculated)
                continue;
            // A road that is neither the main nor the secondary one, such as a helper road, leaves
            // q at 0 and keeps its own widths. A station exactly at the crossing counts as after
            // it, since only smaller positions give -1.
            int q = 0;
            const int s = left ? -1 : 1;
            if (x->MainRoadId == road.RoadSetID)
                q = x->QuarterFromSigns(s, d.KiloPos < x->MainXth ? -1 : 1);
            else if (x->SecondaryRoadId == road.RoadSetID)
                q = x->QuarterFromSecSideSign(s, d.KiloPos < x->SecXth ? -1 : 1);
            if (!q || !x->QuarterActive(q))
                continue;
            // Both distances start negative, so one that is never set is rejected below just like
            // a corner that is not met.
            double dp = -1, dk = -1;
            TRealPoint M;
            if (!x->CalcCornerMarkPoint(P, C, 2, q, dp, M) || !x->CalcCornerMarkPoint(P, C, 1, q, dk, M))
                continue;
            // A corner met far out belongs to another part of the road.
            const double platos = left ? d.OdoPlatosLeft : d.OdoPlatosRight;
            if (dp < 0 || dk < 0 || dp > platos + 10)
                continue;
            // The outputs are written only once both edges are known, and the first intersection
            // in the list that fits ends the search.
            pavement = dp;
            deck = dk;
            return true;
        }
        return false;
    };
}

void FillSectionResults(TRoad& road, const TCutRule& inCut, const TEdgeRule& edges)
{
    road.CalcDiaplacesWidths();
    for (const auto& p : road.DiaPlaceList) {
        TDiaPlace& d = *p;
        // An empty rule means fill everywhere. The rule is asked at the station's plain deck edge,
        // before a corner widens it, so the choice between cut and fill does not depend on the
        // intersection's curves.
        const bool cutL = inCut && inCut(SidePoint(d, true, d.KatPlatosLeft));
        const bool cutR = inCut && inCut(SidePoint(d, false, d.KatPlatosRight));
        FillSide(road, d, true, cutL, edges);
        FillSide(road, d, false, cutR, edges);
        // The four combinations get distinct values: 1 for fill on both sides, 2 for cut on the
        // right only, 3 for cut on the left only, 4 for cut on both.
        d.PranType = (cutL ? 3 : 1) + (cutR ? 1 : 0);
    }
    road.DeUpdateFromSec();
    // The lines are rebuilt only after every station has both sides filled, since they follow the
    // station values. Positive ids are the right side and negative ones the left, so 121 and -121
    // are the two land takes.
    for (int s : {1, -1}) {
        road.CalcUserOdostromaFromSec(s * 52);
        road.CalcUserKatastromaFromSec(s * 102);
        for (int id : {141, 142, 143})
            road.CalcTafroFromSec(s * id);
        road.CalcBegPranesFromSec(s * 111);
        road.CalcKatalipsiFromSec(s * 121);
    }
}

namespace {

}  // namespace

TRoad* NewSlopeTestRoad(THoriz& plan, const std::vector<TRealPoint>& points)
{
    TRoad* road = plan.NewRoad(true);
    TRoadOptions& o = road->Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1.0;
    o.LeaLeft = o.LeaRight = 0.5;
    for (TRealPoint p : points) {
        TRoadPI* pi = road->NewPI();
        pi->X = p.xi;
        pi->Y = p.yi;
    }
    road->Calculate();
    return road;
}

TSlopePlan::TSlopePlan(TSlopeKind kind)
    : J(kind == TSlopeKind::Ring3 ? TKind::Access : TKind::Crossing), Kind(kind)
{
    X.push_back(J.X);
    if (kind != TSlopeKind::Ring3) {
        // Sections every 2.5 m through the crossing, as a designer takes
        // them there.
        for (TRoad* road : {J.Main, J.Sec}) {
            // The loop runs from 40 m before the crossing to 40 m after it, both included: 33
            // stations. The step of 2.5 is exact in binary, so the last station is not lost to
            // rounding.
            const double centre = road == J.Main ? 1000 : 600;
            for (double k = centre - 40; k <= centre + 40; k += 2.5)
                road->AddDiaPlace(k);
        }
    }
    if (kind == TSlopeKind::Crossing90OneCut)
        // The ground rises in the quarter on the main road's left after the
        // crossing, from 9 m beside the main road's axis: the secondary
        // road's slopes there are in cut, the main road's stay in fill.
        InCut = [](TRealPoint p) { return p.xi > 1000 && p.yi > 9; };
    // The crossing wholly in fill leaves here with InCut empty, which FillSectionResults reads as
    // no cut at all.
    if (kind != TSlopeKind::Ring3)
        return;
    // The fixture's arm leaves the ring northwards; two more at 210 and
    // 330 degrees.
    const TRealPoint centre{1000, -25};
    for (double angle : {210.0, 330.0}) {
        // The arm starts on the ring itself, 25 m from its centre, and runs 600 m outwards.
        TRoad* sec = NewSlopeTestRoad(*J.Plan, {PolarPoint(centre, 25, angle), PolarPoint(centre, 625, angle)});
        TIntersection* x = J.Plan->NewInterSection(true);
        x->MainRoadId = J.Main->RoadSetID;
        x->SecondaryRoadId = sec->RoadSetID;
        x->ConnectedRoad = true;
        x->DefaultOptions();
        X.push_back(x);
    }
    // The ground rises east of the ring's centre: the slopes there are in
    // cut.
    InCut = [](TRealPoint p) { return p.xi > 1000; };
}

bool TSlopePlan::Calculate()
{
    bool ok = true;
    for (TIntersection* x : X) {
        auto* design = dynamic_cast<TDesignIntersection*>(x);
        // The call stands before "&& ok", so the remaining intersections are still calculated
        // after one has failed.
        ok = design && design->CalculateIntersection(true) && ok;
    }
    return ok;
}

std::vector<TRoad*> TSlopePlan::Roads() const
{
    std::vector<TRoad*> roads{J.Main};
    for (const TIntersection* x : X) {
        // A negative id means that the intersection has no such road, and an id the plan does not
        // find is skipped too. Duplicates are not filtered out.
        for (int32_t id : {x->SecondaryRoadId, x->InRoadId, x->OutRoadId})
            if (TRoad* r = id >= 0 ? J.Plan->RoadByRoadSetID(id) : nullptr)
                roads.push_back(r);
    }
    return roads;
}

void TSlopePlan::FillSections()
{
    // Calculate must have run before this: the edge rule passes over intersections that are not
    // calculated, and the stations would then keep their plain widths.
    for (TRoad* road : Roads())
        FillSectionResults(*road, InCut, CornerEdges(X));
}

void TSlopePlan::UpdateSlopes()
{
    for (TRoad* road : Roads())
        road->UpdatePranhOnIntersections();
}

std::string DumpCornerOutlines(const TIntersection& x)
{
    std::string out;
    const auto line = [&out](const std::string& s) { out += s + "\n"; };
    line("intersection " + x.Name + " main " + std::to_string(x.MainRoadParlines ? 1 : 0) + " sec " +
         std::to_string(x.SecRoadParlines ? 1 : 0));
    for (const auto& island : x.IslandList) {
        if (island->iType < 9 || island->iType > 20)
            continue;
        line("outline " + std::to_string(island->iType) + " line " + std::to_string(island->ParId) + " offset " +
             Num(island->DistR) + " cut " + std::to_string(island->OnCut ? 1 : 0) + " colours " +
             std::to_string(island->UseColors ? 1 : 0) + " elements " + std::to_string(island->Count()));
        for (int i = 0; i < island->Count(); ++i) {
            const TIslandElement* e = island->Element(i);
            const std::string flags = std::string(e->OnCut ? " cut" : "") + (e->PenUp ? " up" : "");
            // The three element types are told apart by trying arc, then line; whatever remains is
            // cast to a point without a check, so a new element type needs its own branch before
            // that.
            if (const auto* a = dynamic_cast<const TIslandArc*>(e))
                line("  arc " + Pt(a->K) + " r " + Num(a->R) + " " + Num(a->A1) + " " + Num(a->A2) +
                     (a->CCW ? " ccw" : " cw") + " from " + Pt(a->FirstPoint()) + " to " + Pt(a->LastPoint()) + flags);
            else if (const auto* l = dynamic_cast<const TIslandLine*>(e))
                line("  line " + Pt(l->P1) + " " + Pt(l->P2) + flags);
            else
                line("  point " + Pt(static_cast<const TIslandPoint*>(e)->P) + flags);
        }
    }
    return out;
}

std::string OutlineGap(const TIsland& island, double Tolerance)
{
    TRealPoint end{0, 0};
    for (int i = 0; i < island.Count(); ++i) {
        const TIslandElement* e = island.Element(i);
        TRealPoint first, last;
        if (const auto* a = dynamic_cast<const TIslandArc*>(e)) {
            // These are tested before the end points are used, because a distance that is no
            // number compares false with the tolerance and would pass as no gap. A bad centre is
            // caught by the check on the end points further down.
            if (!std::isfinite(a->R) || !std::isfinite(a->A1) || !std::isfinite(a->A2))
                return "element " + std::to_string(i) + " is no number";
            first = a->FirstPoint();
            last = a->LastPoint();
            // An arc begins where the outline so far ended.
            if (i > 0 && PointDistance(end, first) > Tolerance)
                return "arc " + std::to_string(i) + " starts " + Num(PointDistance(end, first)) + " m away";
        } else if (const auto* l = dynamic_cast<const TIslandLine*>(e)) {
            first = l->P1;
            last = l->P2;
        } else {
            first = last = static_cast<const TIslandPoint*>(e)->P;
        }
        if (!std::isfinite(first.xi) || !std::isfinite(first.yi) || !std::isfinite(last.xi) ||
            !std::isfinite(last.yi))
            return "element " + std::to_string(i) + " is no number";
        // Lines and points only move the end on; the distance is measured where an arc begins. An
        // outline without elements gives the empty result.
        end = last;
    }
    return {};
}

}  // namespace vialtro::test_junction
