/*
 * Builds a road's width, ground, superelevation and cross-slope diagrams from its alignment and
 * options, and reads them back as station widths, slopes and surface heights. The diagrams live in
 * the road's road set and are found by a signed code, negative for left and positive for right, so
 * they are the state shared by the functions here. The cross-slope run appends points vertex by
 * vertex along the road, then joins run-offs that lie close together. Station values are copies
 * and go stale until the CalcDiaplaces functions run again after a diagram changes. The last
 * function installs this work in the hook tables through which the road, intersection and
 * interchange code reaches it.
 */
#include "diagrams/model/road_diagrams.h"

#include "diagrams/model/interchange_stations.h"
#include "diagrams/model/station_marks.h"
#include "diagrams/model/intersection_diagrams.h"
#include "road/interchange_hooks.h"
#include "road/intersection_side_slopes.h"
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"

#include "core/msg_event.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "profile/model/lse.h"
#include "profile/model/mandatory_point.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_plan_links.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

// Null when the road belongs to no road set or the set's diagrams are of another type. The callers
// here take null as nothing to do and return without a message.
TDiagrammata* RoadDiagrams(const TRoad& road)
{
    TRoadSet* set = road.GetRoadSet();
    return set ? dynamic_cast<TDiagrammata*>(set->Diagrammata.get()) : nullptr;
}

namespace {

const std::string& KindName(int32_t code)
{
    return code == 15 ? StraightsAndCurvesDiagramName() : DiagramKindNames(code).Full;
}

TDiagramma* Diagram(const TRoad& road, int32_t code)
{
    TDiagrammata* set = RoadDiagrams(road);
    return set ? set->DiagrammaByCode(code) : nullptr;
}

// The end station used for the diagrams, 0 for a road without vertices. It is read from the last
// vertex, not from the last section station.
double LastVertexStation(const TRoad& road)
{
    const TRoadPI* last = road.iPI(-1);
    return last ? last->KKiloPos : 0.0;
}

}  // namespace

// ---- widths, profile and ground ----

void CalculateWidthDiagrams(TRoad& road, int Side)
{
    // A negative Side rebuilds the left widths, a positive one the right widths and 0 both; the
    // axis offsets, codes -1 and 1, are rebuilt in all cases.
    TDiagrammata* set = RoadDiagrams(road);
    if (!set)
        return;
    const TRoadOptions& o = road.Options;
    struct TWidthKind {
        int32_t Code;
        double Start;
        int32_t ParId;
    };
    // Widths are measured from the axis, so the deck diagrams, codes -3 and 3, start from the
    // pavement and shoulder widths together. The last column selects the widenings that belong to
    // the diagram.
    const TWidthKind kinds[] = {
        {-2, o.PlatosLeft, -51},
        {2, o.PlatosRight, 51},
        {-3, o.PlatosLeft + o.ErismaLeft, -101},
        {3, o.PlatosRight + o.ErismaRight, 101},
        {-1, o.SecAxisLeft, -240},
        {1, o.SecAxisRight, 240},
    };
    const double end = LastVertexStation(road);
    for (const TWidthKind& k : kinds) {
        const bool axisOffset = k.Code == 1 || k.Code == -1;
        if (!axisOffset && ((Side < 0 && k.Code > 0) || (Side > 0 && k.Code < 0)))
            continue;
        TDiagramma& d = set->ReNewDiagramma(k.Code, KindName(k.Code));
        d.NewPoint(0, k.Start);
        // The running width w carries each valid widening on to the next, in list order. With a
        // start of 3.5 and one widening of 0.5 at station 100 over 30 m the points are (0, 3.5),
        // (100, 3.5), (130, 4.0) and (end, 4.0).
        double w = k.Start;
        for (const auto& dp : road.DiaplatList) {
            if (!dp->Valid || dp->ParID != k.ParId)
                continue;
            TDiagrammaPoint& a = d.AddPoint(-1, dp->Xth(), w, dp->R1());
            a.pCode = dp->DiaplType();
            w += dp->Width();
            TDiagrammaPoint& b = d.AddPoint(-1, dp->Xth() + dp->Length(), w, dp->R2());
            b.pCode = dp->DiaplType();
        }
        d.AddPoint(-1, end, w, 0);
    }
}

namespace {

// The ground every 20 m along the axis into D, appended.
void GroundAlongAxis(TRoad& road, TDiagramma& d)
{
    // The hook is called without a test, so callers must have checked that it is set; this holds
    // for the station version below too.
    const auto& ground = RoadHooks().GroundHeight;
    const double end = LastVertexStation(road);
    // With an end that is not finite the loop's exit test would never become true.
    if (!std::isfinite(end))
        return;
    // The station is a multiple of the counter rather than a running sum, so rounding does not
    // build up. The end itself gets no point unless it is a multiple of 20: a road of 95 m is
    // sampled at 0, 20, 40, 60 and 80. Stations without an axis point or a ground height are left
    // out.
    for (int64_t i = 0;; ++i) {
        const double s = 20.0 * static_cast<double>(i);
        if (s > end)
            break;
        TRealPoint p;
        if (road.ItemsofAxis(s, p) == Undefined)
            continue;
        double z = 0;
        if (ground(road, p.xi, p.yi, z))
            d.NewPoint(s, z);
    }
}

// The ground at the stations into D, appended.
void GroundAtStations(TRoad& road, TDiagramma& d)
{
    const auto& ground = RoadHooks().GroundHeight;
    for (const auto& dp : road.DiaPlaceList) {
        double z = 0;
        if (ground(road, dp->X, dp->Y, z))
            d.AddPoint(-1, dp->KiloPos, z, 0);
    }
}

}  // namespace

void CalculateLseGroundDiagramWithoutDiaplaces(TRoad& road)
{
    TDiagrammata* set = RoadDiagrams(road);
    // Without a terrain to ask, the diagram is kept as it is.
    if (!set || !RoadHooks().GroundHeight)
        return;
    GroundAlongAxis(road, set->ReNewDiagramma(11, KindName(11)));
}

void CalculateLseGroundDiagramWithDiaplaces(TRoad& road)
{
    // This test comes before the diagram is renewed, so a road without stations keeps the ground
    // line it had.
    if (road.DiaPlaceList.empty())
        return;
    TDiagrammata* set = RoadDiagrams(road);
    if (!set || !RoadHooks().GroundHeight)
        return;
    GroundAtStations(road, set->ReNewDiagramma(11, KindName(11)));
}

// Fills a diagram of the caller's instead of the one in the road set. On false D is untouched;
// true means that the sampling ran, not that it found ground, so D can still be empty.
bool LseGroundLine(TRoad& road, TDiagramma& D)
{
    if (road.IsRoadClosed() || !RoadHooks().GroundHeight)
        return false;
    D.ClearPoints();
    D.Code = 11;
    D.Name = KindName(11);
    if (!road.DiaPlaceList.empty())
        GroundAtStations(road, D);
    else
        GroundAlongAxis(road, D);
    return true;
}

// Carries the diagrams along when the road's end moves from OldEnd. Changes below half a
// millimetre are ignored, and so are diagrams with fewer than two points or whose last point was
// not at the old end, since those did not follow the end before.
void DiagramsFollowRoadEnd(TRoad& road, double OldEnd)
{
    TDiagrammata* set = RoadDiagrams(road);
    const double end = LastVertexStation(road);
    if (!set || !std::isfinite(OldEnd) || !std::isfinite(end) || std::fabs(end - OldEnd) < 0.0005)
        return;
    for (int32_t i = 0; i < set->Count(); ++i) {
        TDiagramma* d = set->GetDiagramma(i);
        if (!d || d->Count() < 2 || std::fabs(d->iPoint(-1)->X - OldEnd) >= 0.0005)
            continue;
        if (end > OldEnd) {
            // The last point, with its value, moves to the new end.
            d->Point(-1)->X = end;
            continue;
        }
        // Cut at the new end, with the value the diagram has there.
        const double value = d->ValueAt(end);
        if (value == Undefined)
            continue;
        // Runs from the last point so that a deletion does not shift the indexes still to be
        // visited. A point exactly at the new end goes too, as it is added again below.
        for (int32_t k = d->Count(); k-- > 0;)
            if (d->iPoint(k)->X >= end)
                d->DeletePoint(k);
        d->AddPoint(-1, end, value, 0);
    }
}

// Stores with each diagram point its place on the axis in plan. CalculateLseDiagrams later uses
// these places to find the points' stations on a changed axis, so they must be refreshed whenever
// the stations change.
void CalcHorXYOfDiag(const TRoad& road, int32_t Code)
{
    TDiagramma* d = Diagram(road, Code);
    if (!d)
        return;
    for (int32_t i = 0; i < d->Count(); ++i) {
        TDiagrammaPoint* p = d->Point(i);
        TRealPoint a;
        if (road.ItemsofAxis(p->X, a) != Undefined) {
            p->HorX = a.xi;
            p->HorY = a.yi;
        } else {
            p->HorX = p->HorY = Undefined;
        }
    }
}

void CalculateLseDiagrams(TRoad& road)
{
    if (road.IsRoadClosed())
        return;
    // The profile's vertices stay at their places in plan when the alignment changes: the stored
    // plan point is projected on the present axis to give the new station. Only afterwards are the
    // plan points recomputed from the stations; the other order would overwrite the places before
    // they were used.
    if (TDiagramma* d = Diagram(road, 0)) {
        for (int32_t i = 0; i < d->Count(); ++i) {
            TDiagrammaPoint* p = d->Point(i);
            if (p->HorX == Undefined || p->HorY == Undefined)
                continue;
            double dist = 0;
            const double s = road.KmPosOfPoint(TRealPoint{p->HorX, p->HorY}, dist);
            // A plan point that has no station on the road leaves the vertex where it was.
            if (s > Undefined)
                p->X = s;
        }
        CalcHorXYOfDiag(road, 0);
    }
    if (!road.DiaPlaceList.empty())
        CalculateLseGroundDiagramWithDiaplaces(road);
    else
        CalculateLseGroundDiagramWithoutDiaplaces(road);
}

namespace {

// Copies the four width diagrams to the stations. A diagram that does not exist leaves its field
// as it was on every station.
void WidthsFromDiagrams(TRoad& road, bool connected)
{
    struct TTarget {
        int32_t Code;
        double TDiaPlace::*Width;
        double TDiaPlace::*User;
    };
    const TTarget targets[] = {
        {-2, &TDiaPlace::OdoPlatosLeft, &TDiaPlace::OdoUserLeft},
        {2, &TDiaPlace::OdoPlatosRight, &TDiaPlace::OdoUserRight},
        {-3, &TDiaPlace::KatPlatosLeft, &TDiaPlace::KatUserLeft},
        {3, &TDiaPlace::KatPlatosRight, &TDiaPlace::KatUserRight},
    };
    for (const TTarget& t : targets) {
        const TDiagramma* d = Diagram(road, t.Code);
        if (!d)
            continue;
        for (const auto& dp : road.DiaPlaceList) {
            double v = d->ValueAt(dp->KiloPos);
            // In connected mode only the user widths are written, with 0 where the diagram has no
            // value. Otherwise both fields take the value as it is, Undefined included.
            if (connected) {
                (*dp).*t.User = v == Undefined ? 0.0 : v;
            } else {
                (*dp).*t.Width = v;
                (*dp).*t.User = v;
            }
        }
    }
}

}  // namespace

void CalcDiaplacesWidthsFromDiagramms(TRoad& road) { WidthsFromDiagrams(road, false); }

void CalcDiaplacesWidthsFromDiagramms_Connected(TRoad& road) { WidthsFromDiagrams(road, true); }

// ---- superelevation ----

namespace {

// A run-off point: station, slope positive when falling away from the
// axis on its side, point code.
struct TRunOff {
    double x, s;
    // As CalcKorEpikl uses them: 1 is the start of the entry run-off, 3 its end at full slope, 4
    // and 7 the change between two arcs, 8 the start of the exit and 10 its end at normal slope.
    // Codes 2 and 9 are intermediate points that stay, 12 and 19 helpers for the joins that are
    // deleted later, and 0 an unchanged slope.
    int code;
};

// The vertex whose label names a group: the group's first vertex.
const TRoadPI* GroupLabelPI(const TRoad& road, int index)
{
    const TRoadPI* pi = road.iPI(index);
    if (pi && pi->KorType == KorAuxiliary && index > 0)
        return road.iPI(index - 1);
    return pi;
}

// The point p is the one that reaches too far, so the message names the curve before the gap and
// is placed at that curve's vertex. The missing length is in metres.
void OverlapError(TRoad& road, bool left, const TDiagrammaPoint& p, double missing)
{
    const TRoadPI* label = GroupLabelPI(road, p.I1);
    const TRoadPI* at = road.iPI(p.I1);
    std::string text = TranslateTextFmt(
        left ? "Διάγραμμα επικλίσεων, αριστερή οριογραμμή: Δεν υπάρχει το ελάχιστο μήκος απόσβεσης μετά την κορυφή %s."
             : "Διάγραμμα επικλίσεων, δεξιά οριογραμμή: Δεν υπάρχει το ελάχιστο μήκος απόσβεσης μετά την κορυφή %s.",
        {label ? label->TopLabel : std::string()});
    text += TranslateTextFmt("Λείπουν %s μέτρα.", {FixedText(missing, 3)});
    road.SaveRoadMessage(2, text, NewMsgEvent(1, at ? at->X : 0.0, at ? at->Y : 0.0));
}

// Adds the points behind those already there, turning the sign: a fall of 2.5 is stored as -2.5.
// An overlap is reported only where the earlier point rises and the new one falls, or the reverse.
// If the last point is (210, +5) and the new one falls 2.5 at 200, 10 m are missing. The points
// are added even then, and I1 keeps the vertex for SyncJoins.
void Append(TRoad& road, TDiagramma& d, bool left, int index, const std::vector<TRunOff>& list)
{
    for (const TRunOff& r : list) {
        if (const TDiagrammaPoint* p = d.iPoint(-1);
            p && p->X > r.x && r.s != 0 && r.s * p->Y > 0 && p->I1 >= 0)
            OverlapError(road, left, *p, p->X - r.x);
        TDiagrammaPoint& n = d.NewPoint(r.x, -r.s);
        n.I1 = index;
        n.pCode = r.code;
    }
}

// The radius is taken at the middle of the element, away from its joints with the neighbours; a
// missing element gives 0.
double ArcRadius(const TKorElement* e)
{
    return e ? e->RadiusAtKiloPos(e->Kilopos + e->Length / 2) : 0.0;
}

}  // namespace

// Appends one vertex's run-offs to both cross-slope diagrams. It must be called in ascending
// vertex order on freshly renewed diagrams, as CalculateEpiklDiagrams does, and not for auxiliary
// vertices, whose curve belongs to the vertex before. The first and last vertices give a single
// point on each side.
void CalcKorEpikl(TRoad& road, int index)
{
    TDiagramma* dl = Diagram(road, -4);
    TDiagramma* dr = Diagram(road, 4);
    TRoadPI* pi = road.iPI(index);
    if (!dl || !dr || !pi || index < 0)
        return;
    const TRoadOptions& o = road.Options;
    const double bL = o.PlatosCircLeft, bR = o.PlatosCircRight;
    const double nL = bL < 0.01 ? 0.0 : o.EpNormLeft, nR = bR < 0.01 ? 0.0 : o.EpNormRight;
    if (index == 0) {
        Append(road, *dl, true, index, {{0, nL, 0}});
        Append(road, *dr, false, index, {{0, nR, 0}});
        return;
    }
    if (index == road.PICount() - 1) {
        for (const bool left : {true, false}) {
            TDiagramma& d = left ? *dl : *dr;
            const double normal = left ? o.EpNormLeft : o.EpNormRight;
            const double width = left ? bL : bR;
            const TDiagrammaPoint* p = d.iPoint(-1);
            // The last curve's run-off may reach past the road's end; the part beyond it is
            // reported as missing. A side with no slope or no traffic width has no run-off to
            // report.
            if (p && p->X > pi->KKiloPos && normal != 0 && width >= 0.01)
                OverlapError(road, left, *p, p->X - pi->KKiloPos);
            TDiagrammaPoint& n = d.NewPoint(pi->KKiloPos, -(width < 0.01 ? 0.0 : normal));
            n.I1 = index;
            n.pCode = 0;
        }
        return;
    }

    // Step 2: the quantities of the group.
    const bool leftTurn = pi->LeftTurnKor();
    // From here on o stands for the outer and i for the inner side of the curve, so one set of
    // formulas serves both turns: in a left turn the outer side is the right one. The sides are
    // mapped back when the lists are appended.
    const double qo = leftTurn ? o.EpNormRight : o.EpNormLeft;
    const double qi = leftTurn ? o.EpNormLeft : o.EpNormRight;
    const double bo = leftTurn ? bR : bL;
    const double bi = leftTurn ? bL : bR;
    const bool two = pi->KorType == KorEgg || pi->KorType == KorTwoClassic || pi->KorType == KorTwoArcs;
    double e1 = pi->MaxEpCurve;
    const double e2 = two ? pi->MaxEpCurve2 : e1;
    // When the second arc needs no more than the outer normal slope, the first takes the same
    // value. The test qo == -e1 below then holds and the whole group keeps its crown.
    if (two && qo == -e2)
        e1 = e2;
    // The slope at which the outer side has turned as far as it fell before, but not beyond the
    // curve's own slope. With a normal slope of 2.5 and a curve slope of 6 this is 2.5, with a
    // curve slope of 2 it is 2.
    const double h1 = std::abs(e1) > std::abs(qo) ? std::abs(qo) : e1;
    const double h2 = std::abs(e2) > std::abs(qo) ? std::abs(qo) : e2;
    // The inner side keeps its normal slope where that is at least as steep as the curve's: 2.5
    // against 2 stays 2.5.
    const double c1 = qi >= std::abs(e1) ? qi : e1;
    const double c2 = qi >= std::abs(e2) ? qi : e2;
    // The lower limit keeps the run-off lengths below, which divide by dc, finite.
    const double dc = std::max(pi->DsCycle, 0.1);
    const double k = pi->EpiklInLine / 100;
    const double dmin = o.DsMin;
    const bool uniform = o.EniaiaEpiklish == 1;
    const bool linear = o.EniaiaEpiklish == 2;
    const bool half = o.AASHTOHalfKlisi;

    const int n = pi->ElementCount();
    // A to F are stations along the group: A, B and C the starts of the first three elements, D
    // and E those of the last two, F the end. With three elements D equals B and E equals C. A
    // vertex without elements leaves all six at its own station with zero lengths, which leads to
    // the branches without a transition.
    double A = pi->KKiloPos, B = A, C = A, D = A, E = A, F = A;
    double L1 = 0, L2 = 0, ra = 0, ma = 0, rb = 0, mb = 0;
    if (n > 0) {
        // The index is clamped, so a group with one or two elements repeats its last one instead
        // of reading past the list.
        auto el = [&](int i) { return pi->Element(std::clamp(i, 0, n - 1)); };
        A = el(0)->Kilopos;
        B = el(1)->Kilopos;
        C = el(2)->Kilopos;
        D = el(n - 2)->Kilopos;
        E = el(n - 1)->Kilopos;
        F = el(n - 1)->Kilopos + el(n - 1)->Length;
        L1 = el(0)->Length;
        L2 = el(n - 1)->Length;
        ra = ArcRadius(el(1));
        ma = el(1)->Length / 2;
        const TKorElement* exitArc = two ? el(n - 2) : el(1);
        rb = ArcRadius(exitArc);
        mb = exitArc->Length / 2;
    }
    double ta = 0, tb = 0;
    {
        const TRoadPI* prev = road.iPI(index - 1);
        if (prev && prev->KorType == KorAuxiliary && index >= 2)
            prev = road.iPI(index - 2);
        // ta and tb are the straight lengths before and after the curve. They limit how far a
        // run-off may extend along the tangent. For a neighbouring two-vertex group the lengths
        // are measured to the vertex that holds the curve.
        ta = prev ? pi->CurveStart() - prev->CurveEnd() : 0.0;
        // The vertex after a two-vertex group is its own second vertex: the
        // tangent runs to the vertex after that.
        const TRoadPI* next = road.iPI(index + 1);
        if (next && next->KorType == KorAuxiliary && index + 2 < road.PICount())
            next = road.iPI(index + 2);
        tb = next ? next->CurveStart() - pi->CurveEnd() : 0.0;
    }

    std::vector<TRunOff> outer, inner;
    if (qo == -e1) {
        // Step 3: the normal crown is kept.
        outer = {{A, qo, 0}, {F, qo, 0}};
        inner = {{A, qi, 0}, {F, qi, 0}};
    } else {
        // Step 4 to 6: the entry.
        if (L1 < 0.01) {
            // Without an entry transition the length is width times change of slope over the
            // permitted gradient. With a width of 3.5, slopes from 2.5 to -5 and a gradient of 0.5
            // it is 3.5 * 7.5 / 0.5 = 52.5 m. If the outer side has no width, the inner side sets
            // the length.
            double r = bo * (qo + e1) / dc;
            if (bo < 0.01)
                r = bi * (e1 - qi) / dc;
            double t, u;
            if (ra < 0.01) {
                t = r;
                // With no arc radius the whole run-off lies on the tangent and ends 1 cm before A.
                u = -0.01;
            } else {
                // The share k lies on the tangent and the rest in the arc: at 70 percent 52.5 m
                // become 36.75 and 15.75. The part in the arc may take up to 0.9 of half the arc,
                // so entry and exit cannot meet; what is cut off there moves to the tangent.
                t = r * k;
                u = r - t;
                if (u > 0.9 * ma) {
                    u = 0.9 * ma;
                    t = r - u;
                }
            }
            // The limit by the free tangent comes last and shortens the run-off, which makes it
            // steeper than dc.
            t = std::min(t, ta);
            outer.push_back({A - t, qo, 1});
            outer.push_back({A + u, -e1, 3});
            if (two)
                outer.push_back({C, -e1, 4});
            // In uniform mode the inner side starts to turn where the outer one has reached the
            // opposite of its normal slope, so that the two then turn together. In the example
            // that is after 52.5 * 5 / 7.5 = 35 m, which leaves t = 1.75.
            if (uniform && qo * qi >= 0)
                t = t - (t + u) * 2 * qo / (qo + e1);
            inner.push_back({A - t, qi, 1});
            inner.push_back({A + u, c1, 3});
            if (two)
                inner.push_back({C, c1, 4});
        } else if (o.EpCalcType == 1) {
            // Here the outer side turns within the transition, from qo at A to -e1 at B, with
            // gradient g. The distance t is where it reaches -h1 at that gradient, u where it
            // would at the minimum gradient. With a width of 3.5, slopes 2.5 and 5 and a length of
            // 50, g is 0.525 and t is 33.33; a minimum of 0.7 gives u = 25.
            const double g = bo > 0.01 ? bo * (qo + e1) / L1 : dmin;
            const double t = g > 0 ? (qo + h1) * bo / g : 0.001;
            const double u = dmin > 0 ? (qo + h1) * bo / dmin : 0.001;
            const double gi = bi * (e1 - qi) / L1;
            const double v = dmin > 0 ? (h1 - qi) * bi / dmin : 0.001;
            outer.push_back({A, qo, 1});
            // This start point has to be the first in the list, because uniform mode replaces
            // inner[0] below with the place where the outer side reaches -h1.
            inner.push_back({A, qi, 1});
            // Linear mode places an intermediate point between start and full slope for
            // JoinOpposite to move. Where the minimum gradient governs, it is a real point with
            // code 2, otherwise a helper 0.0001 behind the start with code 12.
            auto innerAux = [&] {
                if (qi <= 0 && dmin > gi)
                    inner.push_back({A + v, h1, 2});
                else
                    inner.push_back({A + 0.0001, qi, 12});
            };
            if (g >= dmin || qo <= 0) {
                if (linear)
                    outer.push_back({A + t, -h1, 12});
                if (uniform && qo * qi >= 0)
                    inner[0] = {A + t, qi, 1};
                if (linear)
                    innerAux();
            } else {
                // The transition alone would turn the side too slowly, so the first part runs at
                // the minimum gradient up to -h1 and the remainder, up to B, is flatter.
                outer.push_back({A + u, -h1, 2});
                if (uniform)
                    inner[0] = {A + u, qi, 1};
                if (linear)
                    innerAux();
            }
            outer.push_back({B, -e1, 3});
            inner.push_back({B, c1, 3});
            if (two) {
                outer.push_back({C, -e1, 4});
                inner.push_back({C, e1, 4});
            }
        } else if (o.EpCalcType == 2) {
            // Here the outer side is level at A and reaches -e1 at B, so its normal slope is
            // removed on the tangent before A. With a width of 3.5, a curve slope of 5 and a
            // length of 50, g is 0.35, and for a normal slope of 2.5 both t and w are 25.
            const double g = bo > 0.01 ? bo * e1 / L1 : dmin;
            double t = 0, w = 0;
            if (!(qo < 0 || g < 0.000001)) {
                t = h1 * bo / g;
                w = t;
                if (half && qo > 0)
                    w = qo * bo / std::max(g / 2, dmin);
            }
            w = std::min(w, ta);
            const double u = dmin > 0 ? h1 * bo / dmin : 0.001;
            const double z = dmin > 0 ? qo * bo / dmin : 0.001;
            if (g >= dmin || qo <= 0) {
                outer.push_back({A - w, qo, 1});
                if (half && qo > 0)
                    outer.push_back({A, 0, 2});
                inner.push_back({uniform && qo * qi >= 0 ? A + t : A, qi, 1});
            } else {
                // Below the minimum gradient both parts around A use it: z metres before A to
                // become level and u metres after A to reach -h1.
                outer.push_back({A - z, qo, 1});
                outer.push_back({A + u, -h1, 2});
                inner.push_back({uniform ? A + u : A, qi, 1});
            }
            outer.push_back({B, -e1, 3});
            inner.push_back({B, c1, 3});
            if (two) {
                outer.push_back({C, -e1, 4});
                inner.push_back({C, e1, 4});
            }
        }

        // Step 7: the second arc, then the exit.
        const bool exitPoints = L2 < 0.01 || o.EpCalcType == 1 || o.EpCalcType == 2;
        // The second arc gets its own start point when an element lies between the arcs or their
        // slopes differ. Without exit points it is left out as well.
        if (two && exitPoints && (D > C || e1 != e2)) {
            const double x = L2 < 0.01 ? c2 : e2;
            outer.push_back({D, -e2, 7});
            inner.push_back({D, x, 7});
            if (D == C && e1 != e2) {
                // Arcs that touch have no length for the change of slope, so it is spread evenly
                // around the common point. From 4 to 6 with a width of 3.5 and a gradient of 0.5
                // this takes 14 m, 7 on each side.
                const double spread = bo * std::abs(e2 - e1) / dc;
                for (std::vector<TRunOff>* list : {&outer, &inner}) {
                    for (TRunOff& r : *list) {
                        if (r.code == 4)
                            r.x -= spread / 2;
                        else if (r.code == 7)
                            r.x += spread / 2;
                    }
                }
            }
        }
        if (L2 < 0.01) {
            // The exit mirrors the entry around F, with the last arc's radius and half length and
            // the free tangent behind the curve. Points are pushed in the order of their stations,
            // the full slope first, since Append keeps the list's order.
            double r = bo * (qo + e2) / dc;
            if (bo < 0.01)
                r = bi * (e2 - qi) / dc;
            double t, u;
            if (rb < 0.01) {
                t = r;
                u = -0.01;
            } else {
                t = r * k;
                u = r - t;
                if (u > 0.9 * mb) {
                    u = 0.9 * mb;
                    t = r - u;
                }
            }
            t = std::min(t, tb);
            outer.push_back({F - u, -e2, 8});
            outer.push_back({F + t, qo, 10});
            if (uniform && qo * qi >= 0)
                t = t - (t + u) * 2 * qo / (qo + e2);
            inner.push_back({F - u, c2, 8});
            inner.push_back({F + t, qi, 10});
        } else if (o.EpCalcType == 1) {
            // Distances t, u and v are measured backwards from F here, with the second arc's
            // slopes and the length of the exit transition.
            const double g = bo > 0.01 ? bo * (qo + e2) / L2 : dmin;
            const double t = g > 0 ? (qo + h2) * bo / g : 0.001;
            const double u = dmin > 0 ? (qo + h2) * bo / dmin : 0.001;
            const double gi = bi * (e2 - qi) / L2;
            const double v = dmin > 0 ? (h2 - qi) * bi / dmin : 0.001;
            outer.push_back({E, -e2, 8});
            inner.push_back({E, c2, 8});
            // Unlike the helper of the entry this one also writes the closing point at F, so the
            // test after the branches finds the normal slope already in place.
            auto innerAux = [&] {
                if (qi <= 0 && dmin > gi)
                    inner.push_back({F - v, h2, 9});
                else
                    inner.push_back({F - 0.0001, qi, 19});
                inner.push_back({F, qi, 10});
            };
            if (g >= dmin || qo <= 0) {
                if (linear)
                    outer.push_back({F - t, -h2, 19});
                if (uniform && qo * qi >= 0)
                    inner.push_back({F - t, qi, 10});
                if (linear)
                    innerAux();
            } else {
                outer.push_back({F - u, -h2, 9});
                if (uniform)
                    inner.push_back({F - u, qi, 10});
                if (linear)
                    innerAux();
            }
            // The inner side has to end at its normal slope. The point is left out when one of the
            // branches has written it or when the curve's slope is the normal slope.
            if (inner.back().s != qi)
                inner.push_back({F, qi, 10});
            outer.push_back({F, qo, 10});
        } else if (o.EpCalcType == 2) {
            // The mirror of the entry: full slope at E, level at F, and the normal slope w metres
            // beyond it on the tangent, at most tb.
            const double g = bo > 0.01 ? bo * e2 / L2 : dmin;
            double t = 0, w = 0;
            if (!(qo < 0 || g < 0.000001)) {
                t = h2 * bo / g;
                w = t;
                if (half && qo > 0)
                    w = qo * bo / std::max(g / 2, dmin);
            }
            w = std::min(w, tb);
            const double u = dmin > 0 ? h2 * bo / dmin : 0.001;
            const double z = dmin > 0 ? qo * bo / dmin : 0.001;
            outer.push_back({E, -e2, 8});
            inner.push_back({E, c2, 8});
            if (g >= dmin || qo <= 0) {
                if (half && qo > 0)
                    outer.push_back({F, 0, 9});
                outer.push_back({F + w, qo, 10});
                inner.push_back({uniform && qo * qi >= 0 ? F - t : F, qi, 10});
            } else {
                outer.push_back({F - u, -h2, 9});
                outer.push_back({F + z, qo, 10});
                inner.push_back({uniform ? F - u : F, qi, 10});
            }
        }
    }

    // Step 8: a side without traffic width keeps slope 0.
    if (bi < 0.01)
        for (TRunOff& r : inner)
            r.s = 0;
    if (bo < 0.01)
        for (TRunOff& r : outer)
            r.s = 0;
    // Step 9: the inner edge first.
    Append(road, leftTurn ? *dl : *dr, leftTurn, index, inner);
    Append(road, leftTurn ? *dr : *dl, !leftTurn, index, outer);
}

namespace {

// The joins walk the points by index; a pass reads its count at the start.
struct TJoinPoints {
    // X, Y and I2 return references into the diagram, so an assignment moves the point itself.
    // Points must not be added or deleted while a pass uses it.
    TDiagramma& d;
    double& X(int i) { return d.Point(i)->X; }
    double& Y(int i) { return d.Point(i)->Y; }
    int32_t code(int i) const { return d.iPoint(i)->pCode; }
    int32_t& I2(int i) { return d.Point(i)->I2; }
    int32_t I1(int i) const { return d.iPoint(i)->I1; }
};

// Curves turning opposite ways whose run-offs come closer than the option
// distance: the two normal-slope points become two zero-slope points
// 0.0001 apart, and the run-offs on both sides are stretched to them. A
// move that divides by a zero gradient is left out.
void JoinOpposite(TDiagramma& d, const TRoadOptions& o, double b)
{
    TJoinPoints p{d};
    const int n = d.Count();
    const double dmin = o.DsMin;
    // The limits keep c - 2 and c + 1 inside the list. A pair is the end of one run-off, code 10,
    // followed by the start of the next, code 1. Overlapping run-offs give a negative distance and
    // qualify as well.
    for (int c = 2; c <= n - 2; ++c) {
        if (!(o.UnionDistAntiropes > p.X(c) - p.X(c - 1) && p.code(c) == 1 && p.code(c - 1) == 10 &&
              p.Y(c - 2) * p.Y(c + 1) < 0))
            continue;
        p.Y(c - 1) = 0;
        p.Y(c) = 0;
        // The order matters, since the second point is set from the new station of the first.
        // Points at 200 and 220 move to 209.99995 and 210.00005.
        p.X(c - 1) = (p.X(c - 1) + p.X(c)) / 2 - 0.00005;
        p.X(c) = p.X(c - 1) + 0.0001;
        // An intermediate point at the minimum gradient keeps its slope and that gradient,
        // measured from the new zero point: a slope of 2.5 with a width of 3.5 and a minimum of
        // 0.5 puts it 17.5 m away.
        if (p.code(c - 2) == 9 && dmin > 0)
            p.X(c - 2) = p.X(c - 1) - std::abs(p.Y(c - 2)) * b / dmin;
        if (p.code(c + 1) == 2 && dmin > 0)
            p.X(c + 1) = p.X(c) + std::abs(p.Y(c + 1)) * b / dmin;
        // For a helper the gradient w of the stretched run-off decides. From slope 5 to 0 over 50
        // m with a width of 3.5 it is 0.35. Below a minimum of 0.5 the helper goes 17.5 m from the
        // zero point and takes code 9, so the cleaning pass keeps it. With a minimum of 0.3 it
        // lies on the line, 25 m away, and stays a helper.
        if (p.code(c - 2) == 19 && c >= 3) {
            const double span = p.X(c - 1) - p.X(c - 3);
            const double w = span != 0 ? b * std::abs(p.Y(c - 3)) / span : 0.0;
            if (dmin > w) {
                if (dmin > 0) {
                    p.X(c - 2) = p.X(c - 1) - std::abs(p.Y(c - 2)) * b / dmin;
                    d.Point(c - 2)->pCode = 9;
                }
            } else if (w > 0) {
                p.X(c - 2) = p.X(c - 1) - std::abs(p.Y(c - 2)) * b / w;
            }
        }
        // The same for the entry of the following curve, where a helper of code 12 becomes code 2.
        // The test on c + 2 guards the full-slope point that is read there.
        if (p.code(c + 1) == 12 && c + 2 < n) {
            const double span = p.X(c + 2) - p.X(c);
            const double w = span != 0 ? b * std::abs(p.Y(c + 2)) / span : 0.0;
            if (dmin > w) {
                if (dmin > 0) {
                    p.X(c + 1) = p.X(c) + std::abs(p.Y(c + 1)) * b / dmin;
                    d.Point(c + 1)->pCode = 2;
                }
            } else if (w > 0) {
                p.X(c + 1) = p.X(c) + std::abs(p.Y(c + 1)) * b / w;
            }
        }
    }
}

// The pair c - 1, c put on the straight line through c - 2 and c + 1.
void JoinPair(TJoinPoints& p, int c, int32_t mark)
{
    // Run-offs that overlap are first brought to their common middle, 0.0001 apart, so that the
    // stations rise again.
    if (p.X(c - 1) > p.X(c)) {
        p.X(c - 1) = (p.X(c - 1) + p.X(c)) / 2;
        p.X(c) = p.X(c - 1) + 0.0001;
    }
    const double x1 = p.X(c - 2), y1 = p.Y(c - 2), x2 = p.X(c + 1), y2 = p.Y(c + 1);
    // When the outer two points share a station the mean of their slopes is used, as no line
    // through them could be evaluated. Otherwise, between (100, 5) and (200, 3), a pair at 140 and
    // 160 gets 4.2 and 3.8.
    auto onLine = [&](double x) { return std::abs(x2 - x1) <= 0.0001 ? (y1 + y2) / 2 : LineYAtX(x1, y1, x2, y2, x); };
    p.Y(c - 1) = onLine(p.X(c - 1));
    p.Y(c) = onLine(p.X(c));
    p.I2(c - 1) = mark;
    p.I2(c) = mark;
}

void CleanUpAndJoinSame(TDiagramma& d, const TRoadOptions& o)
{
    // The helpers go first, so that c - 2 and c + 1 below are points of real slope. This must come
    // after JoinOpposite, which needs the helpers. The first and last points are not touched.
    for (int i = d.Count() - 2; i >= 1; --i)
        if (d.iPoint(i)->pCode == 12 || d.iPoint(i)->pCode == 19)
            d.DeletePoint(i);
    TJoinPoints p{d};
    const int n = d.Count();
    // Unlike JoinOpposite this joins curves whose slopes have the same sign on this side, or where
    // one is zero: the return to the normal slope between them is replaced by a straight change
    // from one to the other.
    for (int c = 2; c <= n - 2; ++c)
        if (o.UnionDistOmoropes > p.X(c) - p.X(c - 1) && p.code(c) == 1 && p.code(c - 1) == 10 &&
            p.Y(c - 2) * p.Y(c + 1) >= 0)
            JoinPair(p, c, 1);
}

// In uniform mode a pair joined on one side is joined on the other too.
void SyncJoins(TDiagramma& src, TDiagramma& dst)
{
    if (src.Count() < 4 || dst.Count() < 4)
        return;
    TJoinPoints s{src}, t{dst};
    const int ns = src.Count(), nt = dst.Count();
    for (int h = 2; h <= ns - 2; ++h) {
        // Only joins made by CleanUpAndJoinSame, mark 1, are carried over. The pairs joined here
        // get mark 11, so the second call, with the sides exchanged, does not carry them back.
        if (!(s.I2(h) == 1 && s.I2(h - 1) == 1 && s.code(h) == 1 && s.code(h - 1) == 10))
            continue;
        const int32_t l = s.I1(h - 1), m = s.I1(h);
        // The pair on the other side is found by its two vertices rather than by index or station,
        // because the sides can have different numbers of points.
        for (int c = 2; c <= nt - 2; ++c)
            if (t.I1(c) == m && t.I1(c - 1) == l && t.I2(c) == 0 && t.I2(c - 1) == 0 && t.code(c) == 1 &&
                t.code(c - 1) == 10)
                JoinPair(t, c, 11);
    }
}

}  // namespace

// Applies to corridor type 1. The value is zero at the curve's limits and constant over each arc,
// so the lines between these points form the ramps over the transitions. Left turns are negative
// and right turns positive.
void CalculateSuperElevationDiagrams(TRoad& road)
{
    TDiagrammata* set = RoadDiagrams(road);
    if (!set || road.Options.CorridorType != 1 || !road.Calculated)
        return;
    TDiagramma& d = set->ReNewDiagramma(16, KindName(16));
    d.NewPoint(0, 0);
    for (int i = 1; i < road.PICount() - 1; ++i) {
        TRoadPI* pi = road.iPI(i);
        if (pi->KorType == KorAuxiliary)
            continue;
        d.NewPoint(pi->CurveStart(), 0);
        const double s = pi->LeftTurnKor() ? -1.0 : 1.0;
        for (const auto& e : pi->Elements) {
            if (e->ElementType != ElementArc)
                continue;
            d.NewPoint(e->Kilopos, s * pi->SuperElevation);
            d.NewPoint(e->Kilopos + e->Length, s * pi->SuperElevation);
        }
        d.NewPoint(pi->CurveEnd(), 0);
    }
    if (const TRoadPI* last = road.iPI(-1))
        d.NewPoint(last->CurveEnd(), 0);
}

// Plots the radius of each arc as a signed constant over its length, and zero at the ends of the
// curve. A vertex without elements gives one zero point, so the line still passes through its
// station.
void CalculateEKDiagram(TRoad& road)
{
    TDiagrammata* set = RoadDiagrams(road);
    if (!set)
        return;
    TDiagramma& d = set->ReNewDiagramma(15, KindName(15));
    const int count = road.PICount();
    for (int i = 0; i < count; ++i) {
        TRoadPI* pi = road.iPI(i);
        if (i == 0 || i == count - 1) {
            d.NewPoint(pi->KKiloPos, 0);
            continue;
        }
        if (pi->KorType == KorAuxiliary)
            continue;
        if (pi->Elements.empty()) {
            d.NewPoint(pi->KKiloPos, 0);
            continue;
        }
        const double s = AngleNearerToSum(pi->Alpha, pi->Delta, pi->Beta) ? -1.0 : 1.0;
        d.NewPoint(pi->Element(0)->Kilopos, 0);
        for (const auto& e : pi->Elements) {
            if (e->ElementType != ElementArc && e->ElementType != ElementSideArcFirst &&
                e->ElementType != ElementSideArcLast)
                continue;
            const double r = ArcRadius(e.get());
            d.NewPoint(e->Kilopos, s * r);
            d.NewPoint(e->Kilopos + e->Length, s * r);
        }
        d.NewPoint(pi->CurveEnd(), 0);
    }
}

// The superelevation and the straights-and-curves diagrams are refreshed before the test for a
// user's own cross slopes, so they follow the alignment even when those are kept. ForceAuto
// overwrites the user's cross slopes and switches the automatic calculation on again.
void CalculateEpiklDiagrams(TRoad& road, bool ForceAuto)
{
    CalculateSuperElevationDiagrams(road);
    if (road.SafetyTable)
        road.SafetyTable->SetCalculated(false);
    if (!road.Calculated)
        return;
    CalculateEKDiagram(road);
    if (!ForceAuto && !road.AutoCalcEpikl) {
        road.SaveRoadMessage(
            1, TranslateText("Το διάγραμμα διαπλατύνσεων έχει τροποποιηθεί από την χρήστη και δεν υπολογίστηκε."));
        return;
    }
    TDiagrammata* set = RoadDiagrams(road);
    if (!set)
        return;
    road.AutoCalcEpikl = true;
    // Both sides are renewed before the loop over the vertices, because CalcKorEpikl only appends
    // and needs both diagrams to exist.
    TDiagramma& left = set->ReNewDiagramma(-4, KindName(-4));
    TDiagramma& right = set->ReNewDiagramma(4, KindName(4));
    const TRoadOptions& o = road.Options;
    const std::string prefix = road.Name() + ": ";
    if (o.PlatosCircLeft < 0.01 && o.PlatosCircRight < 0.01) {
        road.SaveRoadMessage(3, prefix + TranslateText("Μηδενικό πλάτος κυκλοφορίας."));
    } else {
        if (o.PlatosCircLeft < 0.01)
            road.SaveRoadMessage(3, prefix + TranslateText("Μηδενικό πλάτος κυκλοφορίας αριστερά."));
        if (o.PlatosCircRight < 0.01)
            road.SaveRoadMessage(3, prefix + TranslateText("Μηδενικό πλάτος κυκλοφορίας δεξιά."));
    }
    for (int i = 0; i < road.PICount(); ++i)
        if (road.iPI(i)->KorType != KorAuxiliary)
            CalcKorEpikl(road, i);
    // The opposite joins use points that CalcKorEpikl places in linear mode with calculation type
    // 1, so they run for that combination alone.
    const bool opposite = o.EniaiaEpiklish == 2 && o.EpCalcType == 1;
    if (opposite)
        JoinOpposite(left, o, o.PlatosCircLeft);
    CleanUpAndJoinSame(left, o);
    if (opposite)
        JoinOpposite(right, o, o.PlatosCircRight);
    CleanUpAndJoinSame(right, o);
    // Both sides must have their own joins before they are compared, otherwise a join made later
    // on one side would be missed on the other.
    if (o.EniaiaEpiklish == 1) {
        SyncJoins(left, right);
        SyncJoins(right, left);
    }
    // What was derived from the old cross slopes is dropped or marked here: the slope tessellation
    // and the cut lines at the junctions.
    road.SlopeTesselation.reset();
    if (auto* links = dynamic_cast<TRoadPlanLinks*>(road.Owner))
        links->MarkJunctionsToCutParLines(road);
    if (TProject* project = road.Project())
        project->Change();
}

// Slopes here are negative when falling outward. For type 1, with a normal shoulder fall of 4 and
// a permitted difference of 8, a carriageway at -5 gives -5, as the shoulder is not flatter than
// the carriageway. One at 2.5 gives the normal -4, and one at 6 gives -2 to keep the difference at
// 8. Other types switch to the outer-curve slope as soon as the carriageway rises outward.
double ErEpiklFromEpikl(const TRoad& road, double odoEpikl, int Side)
{
    const TRoadOptions& o = road.Options;
    const double n = Side < 0 ? -o.EpErismaLeft : -o.EpErismaRight;
    const double p = odoEpikl;
    if (o.EpiklErismaType == 1) {
        if (p < n)
            return p;
        if (p > n + o.EpiklDiff)
            return p - o.EpiklDiff;
        return n;
    }
    return p > 0 ? -o.EpiklOuterCurve : n;
}

// Copies the cross slopes to the stations and derives the shoulder slopes from them. If one side's
// diagram is missing neither side is written.
void CalcDiaplacesEpikl(TRoad& road)
{
    const TDiagramma* left = Diagram(road, -4);
    const TDiagramma* right = Diagram(road, 4);
    if (!road.Calculated || road.DiaPlaceList.empty() || !left || !right)
        return;
    for (const auto& dp : road.DiaPlaceList) {
        dp->OdoEpiklLeft = left->ValueAt(dp->KiloPos);
        dp->OdoEpiklRight = right->ValueAt(dp->KiloPos);
        dp->EriEpiklLeft = ErEpiklFromEpikl(road, dp->OdoEpiklLeft, -1);
        dp->EriEpiklRight = ErEpiklFromEpikl(road, dp->OdoEpiklRight, 1);
    }
}

// Gives the point at the edge of the traffic width on the inner side of the station's curve, or
// the axis point for curve type 2. A station whose vertex is not found is treated as a right turn.
TRealPoint GetTrainXYAt(const TRoad& road, const TDiaPlace& myDiaplace)
{
    if (myDiaplace.CurveType == 2)
        return {myDiaplace.X, myDiaplace.Y};
    TRoadPI* pi = road.iPI(myDiaplace.Koryfh);
    const bool left = pi && pi->LeftTurnKor();
    const double dist = left ? -road.Options.PlatosCircLeft : road.Options.PlatosCircRight;
    TRealPoint p{myDiaplace.X, myDiaplace.Y};
    int koryfi = 0;
    road.PointPerpToAxis(myDiaplace.KiloPos, dist, p, koryfi);
    return p;
}

// ---- heights and slopes ----

double GetZAtXth(const TRoad& road, double Xth, double Dist, double Ext)
{
    // All three diagrams are required, even for a height on the axis where the cross slope is not
    // used.
    const TDiagramma* profile = Diagram(road, 0);
    const TDiagramma* left = Diagram(road, -4);
    const TDiagramma* right = Diagram(road, 4);
    if (!profile || !left || !right || !std::isfinite(Xth) || !std::isfinite(Dist))
        return Undefined;
    // Stations less than Ext outside the road take the values of its end, so a point just past the
    // end still gets a height.
    const double end = road.EndXth();
    if (-Ext < Xth && Xth < 0)
        Xth = 0;
    else if (end < Xth && Xth < end + Ext)
        Xth = end;
    // The slope is read before the station is pulled back to the profile's end, since the profile
    // may stop short of the cross-slope diagrams.
    const double e = (Dist < 0 ? left : right)->ValueAt(Xth);
    if (profile->Count() > 1) {
        const double last = profile->iPoint(-1)->X;
        if (Xth > last && Xth < last + Ext)
            Xth = last;
    }
    const double z = profile->ValueAt(Xth);
    if (z == Undefined)
        return Undefined;
    if (Dist == 0)
        return z;
    // Without a cross slope there the surface off the axis is not known.
    if (e == Undefined)
        return Undefined;
    // The slope is in percent and positive when rising outward, so the distance counts without its
    // sign: 100 on the axis, 4 m to the left at -2.5 gives 99.9.
    return z + std::abs(Dist) * e / 100;
}

double GetZAtPoint(const TRoad& road, TRealPoint P)
{
    double dist = 0;
    const double s = road.KmPosOfPoint(P, dist);
    if (s == Undefined)
        return Undefined;
    return GetZAtXth(road, s, dist, 0.5);
}

double ProfileHeightAtXth(const TRoad& road, double Xth)
{
    const TDiagramma* profile = Diagram(road, 0);
    if (!profile || profile->Count() == 0 || !std::isfinite(Xth))
        return Undefined;
    return profile->ValueAt(Xth);
}

int AddLseSections(TRoad& road)
{
    const TDiagramma* profile = Diagram(road, 0);
    if (!profile)
        return 0;
    // Both ends of every vertical curve; the list of vertices is copied
    // first since new stations do not touch the diagram.
    std::vector<std::pair<double, double>> curves;
    // The first and last vertices are left out because a vertical curve needs a grade line on both
    // sides.
    for (int32_t a = 1; a + 1 < profile->Count(); ++a) {
        double XS = 0, XE = 0;
        if (profile->GetArcPoints(a, XS, XE))
            curves.emplace_back(XS, XE);
    }
    for (const auto& [XS, XE] : curves) {
        road.AddDiaPlace(XS);
        road.AddDiaPlace(XE);
    }
    // Counts the stations asked for, two per curve; the outcome of the additions is not looked at.
    return static_cast<int>(curves.size()) * 2;
}

double LseSlopeAtXth(const TRoad& road, double Xth)
{
    if (-10 < Xth && Xth < 0)
        Xth = 0;
    const TDiagramma* profile = Diagram(road, 0);
    if (!profile || !std::isfinite(Xth))
        return Undefined;
    if (profile->Count() > 1) {
        const double last = profile->iPoint(-1)->X;
        if (Xth > last && Xth < last + 10)
            Xth = last;
    }
    double a, b;
    if (Xth > 0.001) {
        a = profile->ValueAt(Xth - 0.001);
        b = profile->ValueAt(Xth);
    } else {
        a = profile->ValueAt(Xth);
        b = profile->ValueAt(Xth + 0.001);
    }
    if (a == Undefined || b == Undefined)
        return Undefined;
    return (b - a) / 0.001 * 100;
}

// The steepest slope of the surface at an offset from the axis, in percent, and on request the
// direction in which it falls. It returns -1 where it cannot be found, with Angle left Undefined.
double GetSlopeAtXth(const TRoad& road, double Xth, double Dist, bool calcAngle, double& Angle)
{
    Angle = Undefined;
    const double c = LseSlopeAtXth(road, Xth);
    if (c == Undefined)
        return -1;
    const TDiagramma* left = Diagram(road, -4);
    const TDiagramma* right = Diagram(road, 4);
    if (!left || !right)
        return -1;
    if (-10 < Xth && Xth < 0)
        Xth = 0;
    const TDiagramma* side = Dist < 0 ? left : right;
    if (side->Count() > 1) {
        const double last = side->iPoint(-1)->X;
        if (Xth > last && Xth < last + 10)
            Xth = last;
    }
    double d = 0;
    if (side->PolySlopeAt(Xth, d) < 0)
        return -1;
    const double b = side->ValueAt(Xth);
    if (b == Undefined)
        return -1;
    // Off the axis the changing cross slope adds to the grade along the road: a change of 0.1
    // percent per metre adds 0.5 at 5 m. This is combined with the cross slope at a right angle,
    // so 3 along and 4 across give 5.
    const double e = d * std::abs(Dist);
    if (calcAngle) {
        // The angle points downhill, from the direction of rising stations and positive to the
        // left: a road falling forward with no cross slope gives 0. On the axis the right side is
        // used, as in the choice of the diagram above.
        const double dist = Dist == 0 ? 0.001 : Dist;
        Angle = std::atan2((dist < 0 ? -1.0 : 1.0) * b, -(c + e));
    }
    return std::sqrt((c + e) * (c + e) + b * b);
}

// The change of cross slope in percent per metre of road, not multiplied by a width. Undefined
// without a diagram or where it has no slope.
double CalcDsAtXth(const TRoad& road, double Xth, int Side)
{
    const TDiagramma* d = Diagram(road, Side < 0 ? -4 : 4);
    double slope = 0;
    if (!d || d->PolySlopeAt(Xth, slope) < 0)
        return Undefined;
    return slope;
}

// ---- readiness ----

bool IsRoadReadyForTerrain(const TRoad& road, std::string& ErrorMessage)
{
    if (!road.Calculated) {
        ErrorMessage = TranslateText("Ο δρόμος δεν είναι υπολογισμένος.");
        return false;
    }
    if (road.DiaPlaceList.empty()) {
        ErrorMessage = TranslateText("Ο δρόμος δεν έχει διατομές.");
        return false;
    }
    const TProject* project = road.Project();
    const TSectionSetModel* sections = project ? project->SecByRoadSetId(road.RoadSetID, false) : nullptr;
    if (!sections) {
        ErrorMessage = TranslateText("Ο δρόμος δεν έχει αντίστοιχες διατομές.");
        return false;
    }
    // The build numbers tell whether the plan was updated from the present state of the cross
    // sections.
    if (sections->BuildInfo().SecBuildNo != road.BuildInfo.SecBuildNo) {
        ErrorMessage = TranslateText("Πρέπει να γίνει ενημέρωση οριζοντιογραφίας από διατομές.");
        return false;
    }
    // Without a counting service the number is taken as 0 and the road passes.
    const auto& count = RoadServices().UncalculatedSections;
    const int n = count ? count(*sections) : 0;
    if (n == 0)
        return true;
    ErrorMessage = n == 1 ? TranslateText("Δεν έχει υπολογιστεί 1 διατομή.")
                          : TranslateTextFmt("Δεν έχουν υπολογιστεί %d διατομές.", {n});
    return false;
}

// The terrain test has to come first: it guarantees that there are stations, and the last check
// here reads the final one. One of the two deck lines on each side is enough.
bool IsRoadReadyFor3D(const TRoad& road, std::string& ErrorMessage)
{
    if (!IsRoadReadyForTerrain(road, ErrorMessage))
        return false;
    auto fail = [&](const char* text) {
        ErrorMessage = TranslateText(text);
        return false;
    };
    if (!road.ParLineByID(-102) && !road.ParLineByID(-101))
        return fail("Δεν βρέθηκε το διάγραμμα καταστρώματος (αριστερά)");
    if (!road.ParLineByID(102) && !road.ParLineByID(101))
        return fail("Δεν βρέθηκε το διάγραμμα καταστρώματος (δεξιά)");
    if (!Diagram(road, -4))
        return fail("Δεν βρέθηκε το διάγραμμα επικλίσεων (αριστερά)");
    if (!Diagram(road, 4))
        return fail("Δεν βρέθηκε το διάγραμμα επικλίσεων (δεξιά)");
    const TDiagramma* profile = Diagram(road, 0);
    if (!profile)
        return fail("Δεν βρέθηκε το διάγραμμα μηκοτομής");
    if (profile->Count() == 0)
        return fail("Το διάγραμμα μηκοτομής δεν περιέχει σημεία");
    // The profile has to reach from the start to the last station, with half a millimetre for
    // rounding. Its points can be read here because an empty profile was turned away just before.
    if (profile->iPoint(0)->X > 0.0005 ||
        profile->iPoint(-1)->X < road.DiaPlaceList.back()->KiloPos - 0.0005)
        return fail("Το διάγραμμα μηκοτομής δεν καλύπτει το σύνολο των διατομών");
    return true;
}

// Must run before the road, intersection or interchange code calls these hooks. A second call
// assigns the same functions again.
void RegisterRoadDiagrams()
{
    TRoadHooks& hooks = RoadHooks();
    hooks.CalculateWidthDiagrams = [](TRoad& road, int side) { CalculateWidthDiagrams(road, side); };
    hooks.CalcDiaplacesEpikl = [](TRoad& road) { CalcDiaplacesEpikl(road); };
    hooks.CalculateLseDiagrams = [](TRoad& road) { CalculateLseDiagrams(road); };
    hooks.CalculateEpiklDiagrams = [](TRoad& road, bool force) { CalculateEpiklDiagrams(road, force); };
    hooks.CalculateSuperElevationDiagrams = [](TRoad& road) { CalculateSuperElevationDiagrams(road); };
    hooks.DiagramsFollowRoadEnd = [](TRoad& road, double oldEnd) { DiagramsFollowRoadEnd(road, oldEnd); };
    hooks.ProfileHeight = [](TRoad& road, double station) { return ProfileHeightAtXth(road, station); };
    hooks.AddLseSections = [](TRoad& road) { return AddLseSections(road); };
    // A profile that handed its build number to its plan road: the road
    // places the grade-line diagram again, forgets what it drew from the
    // old profile, and its view redraws.
    TLse::RoadLseChanged = [](TCloneable& item, TLse&) {
        auto* road = dynamic_cast<TRoad*>(&item);
        if (!road)
            return;
        // The plan positions are renewed before the notification and the redraw, so that both find
        // the profile points in their new places.
        CalcHorXYOfDiag(*road, 0);
        road->NotifyLseChanged();
        if (const auto& redraw = RoadServices().ChangeWorld)
            redraw(*road);
    };
    TRoadServices& services = RoadServices();
    services.SlopeAtXth = [](const TRoad& road, double station, double offset) {
        double angle = 0;
        return GetSlopeAtXth(road, station, offset, false, angle);
    };
    services.ZAtXth = GetZAtXth;
    services.ZAtPoint = [](const TRoad& road, double x, double y) { return GetZAtPoint(road, TRealPoint{x, y}); };
    services.FallAtXth = [](const TRoad& road, double station, double offset, double& angle) {
        return GetSlopeAtXth(road, station, offset, true, angle);
    };
    services.ProfileGradeAtXth = [](const TRoad& road, double station) { return LseSlopeAtXth(road, station); };
    services.AddUserMandatory = [](TRoad& road, double X, double Y) { AddUserMandatory(road, TRealPoint{X, Y}); };
    // The list stays empty when the road has no profile; empty entries are passed over.
    services.ProfileMandatoryMarks = [](const TRoad& road) {
        std::vector<TRoadProfileMark> marks;
        const TProject* project = road.Project();
        const auto* lse = project ? dynamic_cast<const TLse*>(project->LseByRoadSetId(road.RoadSetID)) : nullptr;
        if (!lse)
            return marks;
        for (int64_t i = 0; i < lse->MandatoryPoints.Count(); ++i)
            if (const TMandatoryPoint* m = lse->MandatoryPoints[i])
                marks.push_back({m->fX, m->fDistFromHorAxis, m->fCaption});
        return marks;
    };
    // The intersections' corners in the width diagrams, and the widths of
    // an access's helper roads that go with them.
    TIntersectionSteps& steps = IntersectionSteps();
    steps.SyncIntersectionDiagramsMain = [](TIntersection& x) { SyncIntersectionDiagramsMain(x); };
    steps.SyncIntersectionDiagramsSec = [](TIntersection& x) { SyncIntersectionDiagramsSec(x); };
    steps.SyncWidthDiagramsHelpers = [](TIntersection& x) {
        const auto& wanted = RoadServices().HelperMiddleLinesWanted;
        SyncWidthDiagramsHelpers(x, wanted && wanted());
    };
    // The secondary road's corner stretches and corner points, as its
    // outline segments find them.
    steps.SecCornerXths = [](const TIntersection& x, const TQuarterRec& R, double& X1L, double& X2L, double& X1R,
                             double& X2R) {
        if (x.ConnectedRoad)
            SecCornerXthsConnected(x, R, X1L, X2L, X1R, X2R);
        else
            SecCornerXths(x, R, X1L, X2L, X1R, X2R);
    };
    steps.SecCornerSidePoints = [](const TIntersection& x, const TQuarterRec& R, int Side, double X2, double WB,
                                   double WA, double& XthB, TRealPoint& PB, double& XthA, TRealPoint& PA) {
        TSecCornerPoints C;
        // Only the asked side's stretch end is handed on, the other side gets 0. Both functions
        // fill the points of the two sides, and the asked side is picked out afterwards.
        const double X2L = Side < 0 ? X2 : 0, X2R = Side < 0 ? 0 : X2;
        if (x.ConnectedRoad)
            SecCornerPointsConnected(x, R, X2L, X2R, WB, WA, C);
        else
            SecCornerPoints(x, R, X2L, X2R, WB, WA, C);
        XthB = Side < 0 ? C.XthLB : C.XthRB;
        PB = Side < 0 ? C.PLB : C.PRB;
        XthA = Side < 0 ? C.XthLA : C.XthRA;
        PA = Side < 0 ? C.PLA : C.PRA;
    };
    services.IntersectionHelperWidths = [](const TIntersection& x, int32_t id, double at, double& l, double& r) {
        // A negative id stands for no helper road and could equal an unset one of the
        // intersection, so it is turned away first. False tells the caller that the road is not a
        // helper of this intersection and that the widths were not written.
        if (id < 0 || (id != x.InRoadId && id != x.OutRoadId))
            return false;
        x.GetHelperWidths(id, at, l, r);
        return true;
    };
    TInterchangeHooks& interchanges = InterchangeHooks();
    interchanges.PiknosiOnMain = [](TInterchange& inter) { PiknosiOnMain(inter); };
    interchanges.PiknosiOnDiverge = [](TInterchange& inter) { PiknosiOnDiverge(inter); };
    interchanges.CreateLseObligPoints = [](TInterchange& inter, bool fromInvert) {
        CreateLseObligPoints(inter, fromInvert);
    };
}

}  // namespace vialtro
