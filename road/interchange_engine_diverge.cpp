// THoriz::NewDivergeRoad: the one computation of an interchange, from the
// diverging road's side and direction through its vertices and the lane
// widenings of both roads to the nose points.
#include "core/program_globals.h"
#include "core/beep.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "road/interchange_hooks.h"
#include "document/undo.h"
#include "geometry/circle_geometry.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/interchange_engine.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/interchange_hooks.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace vialtro {

namespace {

// A diverge's K1 read back within this of the station the interchange holds
// is taken as standing at it.
constexpr double KeptStationTolerance = 1e-3;

TRealPoint At(const TRoadPI& pi) { return {pi.X, pi.Y}; }

// Returns Undefined for a point with a non-finite coordinate, so callers have one failure value to
// test before using the station.
double Station(const TRoad& road, TRealPoint p)
{
    if (!std::isfinite(p.xi) || !std::isfinite(p.yi))
        return Undefined;
    return road.KmPosOfPoint(p);
}

// Also gives the distance from the axis, whose sign tells the side of the road; it stays 0 when
// the point is not finite.
double Station(const TRoad& road, TRealPoint p, double& axisDist)
{
    axisDist = 0;
    if (!std::isfinite(p.xi) || !std::isfinite(p.yi))
        return Undefined;
    return road.KmPosOfPoint(p.xi, p.yi, axisDist, 0);
}

// A missing line, an Undefined width and a non-finite width all come back as 0, so callers can
// subtract or compare without a test, but cannot tell these cases from a line lying on the axis.
double LineWidth(const TRoad& road, int id, double x)
{
    const TParLine* line = road.ParLineByID(id);
    const double w = line ? line->GetWidthAtXth(x) : Undefined;
    return w == Undefined || !std::isfinite(w) ? 0 : w;
}

// Only the direction is wanted, so the perpendicular is asked for at width 0 and its point is
// dropped. The result is in degrees: callers pass it to DegToRad or turn it by 180.
double Azimuth(const TRoad& road, double s)
{
    double x = 0, y = 0;
    int k = -1, e = -1;
    return road.PointPerpToAxis(s, 0, x, y, k, e, 0);
}


// Breaks the link from both ends. The master's pointer is cleared only if it still names this
// widening, so a master that has since taken another slave keeps it.
void Unlink(TDiaplat& slave)
{
    if (slave.Master) {
        if (slave.Master->Slave == &slave)
            slave.Master->Slave = nullptr;
        slave.Master = nullptr;
    }
}

// Every input of the record that the computation divides by or builds
// lengths from is a finite number, the ramp's width and radius above 0 and
// its clothoid parameters not negative.
bool UsableRecord(const TDivergeRec& r)
{
    for (const double v : {r.Xth, r.DstRoadErisma, r.SrcRoadLane, r.SrcTotalRoadLane, r.SrcRoadTransLEA, r.DstRoadLEA,
                           r.DecelerationLength, r.TransLength, r.DstWidenLength, r.DstAngle, r.D1Length})
        if (!std::isfinite(v))
            return false;
    for (const double v : {r.DstRoadWidth, r.DstRadius})
        if (!std::isfinite(v) || !(v > 0))
            return false;
    // A clothoid parameter of 0 is no clothoid (the egg group starts so).
    for (const double v : {r.DstParam, r.DstParam2})
        if (!std::isfinite(v) || v < 0)
            return false;
    // Both are already known to be finite from the first loop; here 0 and negative lengths are
    // refused too, because the nose and the taper are measured out with them.
    return r.D1Length > 0 && r.DstWidenLength > 0;
}

// Does nothing when no pane function is registered or the road has no pane, so the computation can
// report without checking for a user interface.
void PlanMessage(const TRoad& main, const std::string& text)
{
    if (const auto& pane = RoadServices().MessagePane)
        if (TRoadMessagePane* p = pane(main))
            p->AddOrizMessage(text, nullptr, 1);
}

// The main road's side lines that the gore step of a lane widens: its
// pavement edge, deck edge and hard-shoulder line.
bool GoreLine(const TDiaplat& d, int side)
{
    // The sign of ParID carries the side and its absolute value the kind of line: -101 matches
    // side -1 and not side 1.
    const int id = std::abs(d.ParID);
    return (id == 51 || id == 101 || id == 245) && (d.ParID < 0 ? -1 : 1) == side;
}

// The first station at or after From, before To, clear of the valid
// widenings of those lines that are not the interchange's and start before
// To: of two widenings of one line that meet only the first counts, so a
// gore step that met the lane of a junction beside it was lost and left the
// main road wider to its end, or, placed first, took that junction's lane.
double ClearAfter(const TRoad& main, const TInterchange& inter, int side, double From, double To)
{
    // The start test uses To and not the moving station, so the result is the largest end plus
    // 0.01 whatever the order of the list. With From 100 and To 200, a widening from 90 to 120
    // gives 120.01.
    double at = From;
    for (const auto& d : main.DiaplatList)
        if (d->Valid && d->CreatedBy != &inter && GoreLine(*d, side) && d->Xth1 < To && d->Xth2 + 0.01 > at)
            at = d->Xth2 + 0.01;
    // Keeps the result before To even if neighbours cover the whole span: with To 200 and a
    // widening ending at 230 it is 199.99, which leaves the caller a length of 0.01 rather than a
    // negative one.
    return std::min(at, To - 0.01);
}

// The mirror: the last station at or before To, after From, clear of those
// widenings that end after From.
double ClearBefore(const TRoad& main, const TInterchange& inter, int side, double From, double To)
{
    // With From 100 and To 180, a widening from 150 to 190 gives 149.99; one that starts before
    // From is capped at 100.01.
    double at = To;
    for (const auto& d : main.DiaplatList)
        if (d->Valid && d->CreatedBy != &inter && GoreLine(*d, side) && d->Xth2 > From && d->Xth1 - 0.01 < at)
            at = d->Xth1 - 0.01;
    return std::max(at, From + 0.01);
}

}  // namespace

// Returns the diverging road, or nullptr after noting the failure. The steps depend on each other:
// side and direction first, then the station, the main road's lane and the curve, the calculated
// road, the nose, the widenings of the diverging road, and last the trimming of the main lane,
// which needs the crossings of both roads' lines.
TRoad* THoriz::NewDivergeRoad(TInterchange& inter, double OldXth, bool MoveK1, bool MoveK2, bool ModKlados,
                              bool NoUseEgg)
{
    // A registered stand-in (tests of the callers) takes the engine's place.
    if (const auto& f = InterchangeHooks().NewDivergeRoad)
        return f(inter, OldXth, MoveK1, MoveK2, ModKlados, NoUseEgg);
    // Calculated and DoRecalc go off before anything can fail, so an early return leaves the
    // interchange uncalculated and the passes of FinalizeInterchanges, which go by DoRecalc, do
    // not take it up again.
    TDivergeRec& r = inter.DivergeRec;
    TRoad* main = inter.MainRoad();
    inter.Calculated = false;
    inter.DoRecalc = false;
    inter.OrizSession = CurrentOrizSession;
    inter.MessageList.clear();
    inter.CalcHandlePos();

    // Only notes the failure; it removes no widening and resets no option. Each exit therefore
    // does its own clearing before calling it.
    auto fail = [&]() -> TRoad* {
        NoteInterchangeFailure(inter);
        return nullptr;
    };
    auto reset = [&] {
        ResetDstOptions(inter);
        ResetDiverge(inter, false);
    };

    if (main && (main->ParLineByID(52) || main->ParLineByID(-52)))
        main->CalculateParlines();

    // A road with no vertices is let through and filled like a new one. One or two vertices are
    // refused, because the curve needs at least K1, K2 and K3.
    TRoad* road = inter.DivergeRoad();
    if (!main || !main->Calculated || (road && (road->PICount() == 1 || road->PICount() == 2)) ||
        !UsableRecord(r)) {
        reset();
        return fail();
    }
    // Both lines on the interchange's side are read further on: 51 for the offset of the curve,
    // 101 for the deck crossing that ends the shoulder widening.
    if (!main->ParLineByID(r.SrcSide * 51) || !main->ParLineByID(r.SrcSide * 101)) {
        reset();
        return fail();
    }

    // These values hold for a new road, whose junction end is its start. DstSign is the step along
    // the diverging road away from the junction: 1 when K1 is at its start, -1 when it is at its
    // end.
    r.DstInversed = false;
    r.DstSign = 1;
    bool sync = false;
    bool newRoad = false;
    bool k1OnPoint = false;
    TDivergeVertices v;
    // DstSide equals SrcSide when the direction flag is set and the road is not reversed, and each
    // of the two changes flips it. With SrcSide 1, flag false and DstSign 1 it is -1; with DstSign
    // -1 as well it is 1 again.
    auto relateSide = [&] {
        inter.CalcDstApoklisi();
        r.DstSide = r.DstApoklisi ? r.DstSign * r.SrcSide : -r.DstSign * r.SrcSide;
    };
    const double mainEnd = main->iPI(-1)->KKiloPos;

    // DoNoMove asks for the existing geometry to be kept, so without a road there is nothing to
    // work from and none is created.
    if (!road) {
        if (inter.DoNoMove)
            return fail();
        road = NewRoad(true);
        road->AutoDiaPlace = false;
        // The creation is recorded only inside an open undo block, so that undoing the step takes
        // the new road away with it.
        if (TUndo* undo = road->GetUndo(); undo && undo->StartedBlock())
            undo->AddAction(atCreated, road);
        if (const auto& settings = RoadServices().JunctionRoadViewSettings)
            settings(*road, *main);
        inter.DivergeRoadId = road->RoadSetID;
        inter.CalcDstApoklisi();
        SetDstRoadOptions(inter, true);
        newRoad = true;
    } else if (road->PICount() == 0) {
        // With no vertices there is nothing to hold in place, so DoNoMove is lifted and the layout
        // below may run.
        newRoad = true;
        inter.DoNoMove = false;
        inter.CalcDstApoklisi();
        SetDstRoadOptions(inter, false);
    } else {
        // Finds which end of the road is at the junction. Three vertices are judged by their
        // distance from the main road's axis, more by their distance from the stored junction
        // point. On a tie the last vertex counts as the junction end.
        const int n = road->PICount();
        double d1 = 0, d2 = 0;
        const TRealPoint first = At(*road->iPI(0)), last = At(*road->iPI(-1));
        if (n == 3) {
            Station(*main, first, d1);
            Station(*main, last, d2);
        } else {
            d1 = Distance2D(first.xi, first.yi, inter.X, inter.Y);
            d2 = Distance2D(last.xi, last.yi, inter.X, inter.Y);
        }
        r.DstInversed = std::abs(d2) <= std::abs(d1);
        r.DstSign = r.DstInversed ? -1 : 1;
        // Counts vertices from the junction end: in a reversed road k = 0 is the last vertex and k
        // = 2 is iPI(-3), so K1 to K4 mean the same in both directions.
        auto pi = [&](int k) { return road->iPI(r.DstInversed ? -1 - k : k); };
        v.K1 = pi(0);
        v.K2 = pi(1);
        v.K3 = pi(2);
        v.K4 = r.UseEgg && n >= 4 ? pi(3) : nullptr;
        if (r.UseEgg && !v.K4) {
            reset();
            return fail();
        }
        // Vertices that coincide give the curve no legs.
        for (const auto& [a, b] : {std::pair{v.K1, v.K2}, std::pair{v.K2, v.K3}})
            if (std::abs(a->X - b->X) < 0.001 && std::abs(a->Y - b->Y) < 0.001) {
                reset();
                return fail();
            }

        // K1 still at the stored point does not prove that the main road stayed put. The point is
        // built again from the main road's line at that station, and only if it falls within 0.001
        // of the stored one is the moved mark taken off, which leaves K1 out of the placing
        // further down.
        const bool onPoint = Distance2D(v.K1->X, v.K1->Y, inter.X, inter.Y) < 0.1;
        if (onPoint) {
            const double s = Station(*main, At(*v.K1));
            const TParLine* ref = main->ParLineByID(r.SrcSide * 245);
            if (!ref)
                ref = main->ParLineByID(r.SrcSide * 51);
            if (ref && s != Undefined) {
                const double w = FindWidthBeforeInterchange(*ref, s);
                double x = 0, y = 0;
                int k = -1, e = -1;
                main->PointPerpToAxis(s, w, x, y, k, e, 0);
                if (w != Undefined && std::abs(x - inter.X) < 0.001 && std::abs(y - inter.Y) < 0.001)
                    r.DetectedOrMoved = false;
            }
        }
        // After a move the side and direction of the record hold. Otherwise the vertices may have
        // been dragged, so both are read back from them and the record follows.
        if (r.DetectedOrMoved) {
            relateSide();
        } else {
            if (ModKlados)
                SetDstRoadOptions(inter, false);
            // The leg that leaves the curve is the last one: K3 to K4 with an egg, K2 to K3
            // without.
            const TRoadPI* from = r.UseEgg ? v.K3 : v.K2;
            const TRoadPI* to = r.UseEgg ? v.K4 : v.K3;
            TRealPoint T = At(*to);
            double tDist = 0;
            // When the far vertex has no usable station on the main road, a point on the same leg
            // stands in for it, so the side can still be found.
            if (!(Station(*main, T, tDist) >= 0)) {
                PointOnLineAtDistXY(1, 100, from->X, from->Y, to->X, to->Y, T.xi, T.yi);
                Station(*main, T, tDist);
            }
            const int a = tDist < 0 ? -1 : 1;
            if (a == r.SrcSide) {
                // On the same side, the order of K1 and K2 along the main road gives the
                // direction: K1 at 500 and K2 at 560 set the flag, the reverse clears it.
                const bool ahead = Station(*main, At(*v.K1)) < Station(*main, At(*v.K2));
                if (ahead != r.DstApoklisi) {
                    // Called before the new direction is stored, so the interchange is released
                    // from its neighbours while the record still describes the old arrangement.
                    // The change of side below keeps the same order.
                    DeInvolve(Undefined, inter);
                    r.DstApoklisi = ahead;
                    inter.CalcDstDiverge();
                    SetDstRoadOptions(inter, false);
                    r.DetectedOrMoved = true;
                }
            } else {
                DeInvolve(Undefined, inter);
                r.SrcSide = a;
                inter.CalcDstDiverge();
                SetDstRoadOptions(inter, false);
                r.DetectedOrMoved = true;
                r.UseEgg = false;
            }
            relateSide();
        }
        // Values typed into the record win over the shape of the vertices for one build only. The
        // flag then goes off, so the next run reads the curve from the vertices again.
        if (!r.ManuallyEdited)
            ReadBackDivergeCurve(inter, *v.K2, *v.K3);
        r.ManuallyEdited = false;
        k1OnPoint = Distance2D(v.K1->X, v.K1->Y, inter.X, inter.Y) < 0.1;
        if (MoveK1 && !inter.AllowEditFields() && !r.UseEgg) {
            // K1 is set back from K2 along the reversed leg direction: with angle 0, length 80 and
            // K2 at (200, 50) it lands at (120, 50).
            const double g = inter.DstK1K2Length(false);
            const double a = DegToRad(inter.K1K2Angle() + 180);
            v.K1->X = v.K2->X + g * std::cos(a);
            v.K1->Y = v.K2->Y + g * std::sin(a);
        }
        // The place is worked out in px and py and stored in K1 only if the lane fits on the main
        // road. With the flag set, a station of 300, deceleration 150 and transition 50 leave 100
        // before the lane, and D1Length must still fit before the road's end.
        if (r.DetectedOrMoved) {
            double px = v.K1->X, py = v.K1->Y, ax = 0, ay = 0;
            PlaceDstK1(inter, *v.K1, *v.K2, px, py, ax, ay);
            const double s = Station(*main, TRealPoint{px, py});
            const bool fits = s != Undefined && (r.DstApoklisi ? s - r.DecelerationLength - r.TransLength >= 0 &&
                                                                     s + r.D1Length <= mainEnd
                                                               : s - r.D1Length >= 0 &&
                                                                     s + r.DecelerationLength + r.TransLength <= mainEnd);
            if (!fits) {
                reset();
                return fail();
            }
            v.K1->X = px;
            v.K1->Y = py;
        }
        const double xth = Station(*main, At(*v.K1));
        if (xth == Undefined) {
            reset();
            return fail();
        }
        // K1 read back where the last build put it keeps the station it was
        // built for: an egg's start lies 0.1 mm past its station (the curve's
        // start on the vertex line), and taking that back as the station
        // moved the ramp 0.1 mm at every recalculation of an unchanged road.
        if (r.DetectedOrMoved || !(std::abs(xth - r.Xth) < KeptStationTolerance))
            r.Xth = xth;
    }

    // A moved interchange takes its old speed-change lane line along.
    if (OldXth != Undefined && OldXth != r.Xth) {
        for (int i = main->ParLinesCount() - 1; i >= 0; --i) {
            TParLine* line = main->ParLine(i);
            if (std::abs(line->ID) != 42 || line->Count() == 0)
                continue;
            if (std::abs(line->iPoint(0)->_Xth - OldXth) < 1 || std::abs(line->iPoint(-1)->_Xth - OldXth) < 1)
                main->DelParLine(line);
        }
    }

    // The lane of the main road and the diverging road's vertices.
    TDiaplat *W = nullptr, *w2 = nullptr, *w3 = nullptr;
    // Stays Undefined unless the lane is shared with an interchange before this one; it then holds
    // that one's start station and goes to DeInvolve when a later step fails.
    double critical = Undefined;
    double l = 0;
    bool F = false, fitted = false;
    double edgeR = 0;
    TRealPoint K1, K2, K3, K4;
    // The fitted points go into local coordinates, so the road's vertices can still be left as
    // they are. If an egg does not fit but F is set, a second try is made with the egg turned off.
    auto fit = [&] {
        fitted = FitDivergeCurveVertex(newRoad, v.K2, v.K3, v.K4, inter, l, F, K1.xi, K1.yi, K2.xi, K2.yi, K3.xi,
                                       K3.yi, K4.xi, K4.yi, edgeR, NoUseEgg);
        if (!fitted && r.UseEgg && F)
            fitted = FitDivergeCurveVertex(newRoad, v.K2, v.K3, v.K4, inter, l, F, K1.xi, K1.yi, K2.xi, K2.yi,
                                           K3.xi, K3.yi, K4.xi, K4.yi, edgeR, true);
    };
    // Interchanges that share a lane must agree on its widths, so this one takes over its
    // neighbour's values. sync remembers whether any of them differed, for the message at the end.
    auto copyFrom = [&](TInterchange& h) {
        const TDivergeRec& o = h.DivergeRec;
        sync = r.SrcRoadLane != o.SrcRoadLane || r.SrcRoadTransLEA != o.SrcRoadTransLEA ||
               r.DstRoadErisma != o.DstRoadErisma || r.DstRoadLEA != o.DstRoadLEA;
        r.SrcRoadLane = o.SrcRoadLane;
        r.SrcRoadTransLEA = o.SrcRoadTransLEA;
        r.DstRoadErisma = o.DstRoadErisma;
        r.DstRoadLEA = o.DstRoadLEA;
        if (sync)
            inter.SyncDstWidths();
    };
    auto clearBoth = [&] {
        inter.ClearDiaplats(main);
        inter.ClearDiaplats(road);
        main->DiaplatChanged();
        road->DiaplatChanged();
    };
    // For failures between the fit and the diverging road's own widenings, when only the main road
    // has new ones to take back.
    auto clearMain = [&] {
        inter.ClearDiaplats(main);
        main->DiaplatChanged();
    };
    TDiaplat *x1 = nullptr, *x2 = nullptr, *x3 = nullptr;
    if (r.DstApoklisi) {
        // After a move, the interchange that used to precede this one may no longer adjoin it. If
        // its end had been altered from the typical one, its own merge widenings are put back.
        if (OldXth != Undefined && OldXth != r.Xth) {
            TInterchange* old = iInterchange(InterChangeBeforeXth(OldXth, r.SrcSide, &inter));
            TInterchange* now = iInterchange(InterChangeBeforeXth(r.Xth, r.SrcSide, &inter));
            if (old && old != now && old->EndXth() != Undefined && old->EndXth() != old->TypicalEndXth())
                AddMergeLaneWidenings(*old, true, true, x1, x2, x3);
        }
        TInterchange* H = iInterchange(InterChangeBeforeXth(r.Xth, r.SrcSide, &inter));
        // The neighbour is independent if its typical end lies before this lane begins. With a
        // station of 1000, deceleration 150 and transition 50 the limit is 800: an end at 790
        // stands apart, one at 820 shares the lane.
        const bool standalone = !H || H->TypicalEndXth() < r.Xth - r.DecelerationLength - r.TransLength;
        if (standalone) {
            if (H && H->EndXth() != Undefined && H->EndXth() != H->TypicalEndXth())
                AddMergeLaneWidenings(*H, true, true, x1, x2, x3);
        } else {
            copyFrom(*H);
            H->DeleteLastDiaplats();
            critical = H->StartXth();
        }
        if (!AddDivergeLaneWidenings(inter, standalone, false, critical, W, w2, w3)) {
            clearBoth();
            return fail();
        }
        // The line already includes the lane just added, so lane and shoulder are taken off again.
        // On side 1 a width of 9 with 3.5 and 0.5 gives 5; on side -1 a width of -9 gives -5.
        l = LineWidth(*main, r.SrcSide * 51, r.Xth) - r.SrcSide * (r.SrcTotalRoadLane + r.DstRoadLEA);
        fit();
    } else {
        if (OldXth != Undefined && OldXth != r.Xth) {
            TInterchange* old = iInterchange(InterChangeAfterXth(OldXth, r.SrcSide, &inter));
            TInterchange* now = iInterchange(InterChangeAfterXth(r.Xth, r.SrcSide, &inter));
            if (old && old != now && old->StartXth() != Undefined && old->StartXth() != old->TypicalStartXth())
                AddDivergeLaneWidenings(*old, true, true, Undefined, x1, x2, x3);
        }
        TInterchange* H = iInterchange(InterChangeAfterXth(r.Xth, r.SrcSide, &inter));
        // The mirrored test: with the same figures the next interchange stands apart if its
        // typical start lies beyond 1200.
        const bool standalone = !H || H->TypicalStartXth() > r.Xth + r.DecelerationLength + r.TransLength;
        bool restore = false;
        if (standalone) {
            // Only noted here. The neighbour's own widenings are put back after this interchange's
            // have been added.
            restore = H && H->StartXth() != Undefined && H->StartXth() != H->TypicalStartXth();
        } else {
            copyFrom(*H);
            H->DeleteFirstDiaplats();
        }
        const int ref = main->ParLineByID(r.SrcSide * 245) ? r.SrcSide * 245 : r.SrcSide * 51;
        // Read before this interchange's widenings are added, so unlike in the other branch no
        // lane has to be subtracted. Moving the addition above this line would change the offset.
        l = LineWidth(*main, ref, r.Xth);
        fit();
        if (!AddMergeLaneWidenings(inter, standalone, false, W, w2, w3)) {
            clearBoth();
            return fail();
        }
        if (restore)
            AddDivergeLaneWidenings(*H, true, true, Undefined, x1, x2, x3);
        critical = Undefined;
    }

    // Vertices stay untouched only when DoNoMove is set and the fit left F false. The layout comes
    // before the test of fitted, so a road whose fit failed may still be laid out and calculated.
    if (!(inter.DoNoMove && !F)) {
        LayoutDivergeVertices(newRoad, F, k1OnPoint, inter, edgeR, K2, K3, K4, v);
        if (v.K1) {
            v.K1->X = K1.xi;
            v.K1->Y = K1.yi;
        }
        road->AutoCalculate = true;
        road->Calculate();
    }
    if (!fitted) {
        clearMain();
        return fail();
    }
    // For a new road v starts empty and is filled by the layout, so the vertices are checked
    // before the code below dereferences them.
    if (!road->Calculated || !v.K1 || !v.K2 || !v.K3) {
        clearMain();
        DeInvolve(critical, inter);
        return fail();
    }
    // The first leg of the calculated road must point within 1 degree of the planned direction,
    // otherwise the build is given up. A road with an egg is not held to this.
    if (!r.UseEgg) {
        const TRoadPI& a = *road->iPI(r.DstInversed ? -1 : 0);
        const TRoadPI& b = *road->iPI(r.DstInversed ? -2 : 1);
        if (AngleDifference(AngleOfVector(b.X - a.X, b.Y - a.Y), inter.K1K2Angle()) > 1) {
            clearMain();
            DeInvolve(critical, inter);
            return fail();
        }
    }
    // Moving the start of the diverging road shifts the stations along it, so interchanges that
    // use it as their main road get theirs again from their stored points. In a reversed road K1
    // is the end and the start does not move.
    if (MoveK1 && !r.DstInversed)
        for (const auto& o : InterChangeList)
            if (o->MainRoadId == road->RoadSetID) {
                const double s = Station(*road, TRealPoint{o->X, o->Y});
                if (s != Undefined)
                    o->DivergeRec.Xth = s;
            }
    // The main road's lines are those of the lane widenings just added
    // (each addition ends by computing them again); nothing changed the main
    // road since.
    inter.MainRoadId = main->RoadSetID;
    inter.DivergeRoadId = road->RoadSetID;
    inter.X = v.K1->X;
    inter.Y = v.K1->Y;
    inter.ReCalcLimits();

    // The nose.
    bool alt = false;
    if (!FindZebraCritical(*main, *v.K2, *v.K3, *v.K1, inter, std::abs(l), alt)) {
        clearMain();
        DeInvolve(critical, inter);
        reset();
        return fail();
    }
    const double roadEnd = road->iPI(-1)->KKiloPos;
    // The nose may not fall within D1Length of the junction end. With D1Length 20, K is at least
    // 20.1; in a reversed road ending at 300 it is at most 279.9, which also stands in for a nose
    // without a station.
    double K = Station(*road, TRealPoint{r.ZebraCriticalX, r.ZebraCriticalY});
    if (!r.DstInversed)
        K = std::max(K, r.D1Length + 0.1);
    else
        K = K == Undefined ? roadEnd - r.D1Length - 0.1 : std::min(K, roadEnd - r.D1Length - 0.1);

    // The taper ends before the diverging curve, and before the zebra end of
    // another interchange on the road.
    auto clampTo = [&](double L) {
        if (L == Undefined)
            return;
        if ((r.DstSign > 0 && L < K + r.DstWidenLength) || (r.DstSign < 0 && L > K - r.DstWidenLength))
            r.DstWidenLength = (L - K) * r.DstSign - 0.001;
    };
    {
        const TKorElement* e = nullptr;
        if (r.DstSign > 0)
            e = r.UseEgg ? v.K2->Element(-1) : v.K2->Element(2);
        else if (r.UseEgg)
            e = v.K3->Element(1);
        else
            e = v.K2->KorType == KorClassic ? v.K2->Element(1) : v.K3->Element(-2);
        if (e)
            clampTo(e->Kilopos);
        // The other interchange's zebra end counts only if that interchange is calculated, since
        // its stored point may otherwise belong to an earlier state.
        if (const TInterchange* other = GetInterchangeOnSameDiverge(&inter); other && other->Calculated)
            clampTo(Station(*road, TRealPoint{other->DivergeRec.ZebraEndX, other->DivergeRec.ZebraEndY}));
    }

    TDiaplat* W2 = nullptr;
    double S = Undefined, Q = 0;
    const bool own = r.DstInversed ? AddDstEndWidenings(inter, W2, S, Q) : AddDstStartWidenings(inter, W2, S, Q);
    // The line must lie within 0.05 of the axis at D1Length from the junction end; a larger offset
    // there gives up the build.
    const double w = own ? LineWidth(*road, r.DstSide * -245, r.DstInversed ? roadEnd - r.D1Length : r.D1Length) : 0;
    if (!own || std::abs(w) > 0.05) {
        clearBoth();
        DeInvolve(critical, inter);
        return fail();
    }

    // Set before the last two checks, so both failure exits below have to take it back.
    inter.Calculated = true;
    r.AltMode = alt;
    const double C = Station(*main, TRealPoint{r.OdoCrossX, r.OdoCrossY});
    FitZebraKloth(inter, *v.K2, *v.K3);
    {
        const double N = C == Undefined ? 0 : Azimuth(*main, C);
        // The centre lies at DstRadius from the crossing, square to the main road's axis: with an
        // azimuth of 90 the angle is 0 and the centre is straight along X. The line through both
        // points is cut with a circle around X0, Y0; radius 50, width 6 and lane 3.5 make that
        // circle 52.5.
        const double a = DegToRad(N - 90);
        const double Rx = r.OdoCrossX + r.DstRadius * std::cos(a), Ry = r.OdoCrossY + r.DstRadius * std::sin(a);
        double sx = r.ZebraSplitX, sy = r.ZebraSplitY;
        bool split = false;
        if (alt)
            split = inter.FindSingleZebraOrigin(r.OdoCrossX, r.OdoCrossY, sx, sy);
        else
            split = LineCircleCrossXY(r.OdoCrossX, r.OdoCrossY, Rx, Ry, r.X0, r.Y0,
                                      r.DstRadius + r.DstRoadWidth - r.SrcTotalRoadLane, sx, sy) != 0;
        // A missing split point is only a warning: the previous coordinates stay and the
        // interchange still counts as calculated. The zebra end below is treated alike.
        if (split) {
            r.ZebraSplitX = sx;
            r.ZebraSplitY = sy;
        } else {
            SystemBeep();
            NoteInterchangeWarning(inter, TranslateTextFmt("Δεν βρέθηκε το σημείο διαχωρισμού της νησίδας: %s.",
                                                           {TFormatArg(inter.Name)}));
        }
    }
    {
        const TParLine* line = road->ParLineByID(r.DstSide * -245);
        double width = 0;
        TRealPoint p;
        if (line && line->GetWidthXYAtXth(K + r.DstSign * r.DstWidenLength, width, p)) {
            r.ZebraEndX = p.xi;
            r.ZebraEndY = p.yi;
        } else {
            SystemBeep();
            NoteInterchangeWarning(inter, TranslateTextFmt("Δεν βρέθηκε το τέλος της νησίδας: %s.",
                                                           {TFormatArg(inter.Name)}));
        }
    }

    TDiaplat* pair = nullptr;
    // Fills the stretch between the nose and S. With K 50 and S 90 it starts at 50.001 and is
    // 39.999 long; reversed, with K 250 and S 210, it runs from 210 to 249.999. Width 6, lane 3.5,
    // shoulder 0.5 and Q 1 give 2.5.
    if (std::abs(Q) > 0) {
        pair = road->NewDiaplatWithErisma(-r.DstSide, r.DstInversed ? S : K + 0.001,
                                          r.DstSign * (r.DstRoadWidth - r.SrcTotalRoadLane + r.DstRoadLEA -
                                                       std::abs(Q) / 2),
                                          r.DstSign * (S - K) - 0.001, 0, 0, 0);
        if (pair->Slave)
            pair->Slave->_Width += r.DstSign * r.DstRoadErisma;
        inter.DiaplatsAdd(*pair);
        if (pair->Slave)
            inter.DiaplatsAdd(*pair->Slave);
        road->DiaplatChanged();
    }

    const TParLine* mainDeck = main->ParLineByID(r.SrcSide * 101);
    const TParLine* roadDeck = road->ParLineByID(r.DstSide * -101);
    // The search for the deck crossing starts at the end of the taper; if it finds none, a second
    // one starts half a taper length farther on.
    double V = FindParlineCrossXth(mainDeck, roadDeck, K + r.DstSign * r.DstWidenLength, r.KatCrossX, r.KatCrossY);
    if (V == Undefined)
        V = FindParlineCrossXth(mainDeck, roadDeck, K + 1.5 * r.DstSign * r.DstWidenLength, r.KatCrossX,
                                r.KatCrossY);
    if (V == Undefined) {
        clearBoth();
        inter.Calculated = false;
        return fail();
    }

    // The diverging road's shoulder widening ends at the deck crossing.
    if (TDiaplat* slave = pair ? pair->Slave : (W2 ? W2->Slave : nullptr)) {
        // A reversed road needs a new start as well, so the slave is unlinked first: V 225 and K
        // 250 with a pair give a length of 24.999. In the other direction the start stays and only
        // the length changes.
        if (r.DstInversed) {
            Unlink(*slave);
            slave->SetXth(V);
            slave->SetLength(pair ? -0.001 - (V - K) : roadEnd - (V + r.D1Length));
        } else {
            slave->SetLength(pair ? V - K - 0.001 : V - r.D1Length);
        }
        road->DiaplatChanged();
    }

    const double X = Station(*main, TRealPoint{r.KatCrossX, r.KatCrossY});
    // The deck crossing X must lie no nearer to the interchange's station than the pavement
    // crossing C, so the allowed order of the two turns with the direction.
    if (C == Undefined || X == Undefined || (r.DstApoklisi && C > X) || (!r.DstApoklisi && C < X)) {
        clearBoth();
        inter.Calculated = false;
        return fail();
    }

    // The main lane widening trimmed at the nose.
    if (W) {
        // The batch holds back the recomputing of the main road's lines until all changes are in.
        // The returned state goes back to EndDiaplatBatch, so an outer batch stays open.
        const bool wasOpen = main->BeginDiaplatBatch();
        TDiaplat* slave = W->Slave;
        if (!r.DstApoklisi) {
            // The widening ends just short of D1Length before the station: with station 1000 and
            // D1Length 20 that is 979.9, so C at 940 leaves a length of 39.9.
            const double B = r.Xth - r.D1Length - 0.1;
            const double c = ClearAfter(*main, inter, r.SrcSide, C, B);
            const double x = ClearAfter(*main, inter, r.SrcSide, X, B);
            // If W is itself the deck line it takes the deck station. Otherwise W follows the
            // pavement crossing and its slave, once unlinked, the deck crossing, so the two can
            // start at different stations.
            if (std::abs(W->ParID) == 101) {
                Unlink(*W);
                W->SetXth(x);
                W->SetLength(B - x);
            } else {
                W->SetXth(c);
                W->SetLength(B - c);
                if (slave) {
                    Unlink(*slave);
                    slave->SetXth(x);
                    slave->SetLength(B - x);
                }
            }
        } else {
            // In this direction the start stays and only the lengths are set, measured from E:
            // station 1000 and D1Length 20 give 1020.1, and C at 1060 a length of 39.9.
            const double E = r.Xth + r.D1Length + 0.1;
            const double c = ClearBefore(*main, inter, r.SrcSide, E, C);
            const double x = ClearBefore(*main, inter, r.SrcSide, E, X);
            if (std::abs(W->ParID) == 101) {
                Unlink(*W);
                W->SetLength(x - E);
            } else {
                W->SetLength(c - E);
                if (slave) {
                    Unlink(*slave);
                    slave->SetLength(x - E);
                }
            }
        }
        main->DiaplatChanged();
        main->EndDiaplatBatch(wasOpen);
    }

    // The angle of the lane edge with the main road at the critical point.
    r.CriticalAngle = 0;
    {
        const double p = LineWidth(*main, r.SrcSide * 101, X);
        if (!r.DstInversed && std::abs(S - road->EndXth()) > 2 * r.D1Length)
            S -= 5;
        const TParLine* edge = road->ParLineByID(r.DstSide * -245);
        const double T = FindParlineCrossXth(mainDeck, edge, S, r.DstCriticalX, r.DstCriticalY, p);
        double pw = 0;
        TRealPoint P;
        const TParLine* lea = main->ParLineByID(r.SrcSide * 245);
        if (T != Undefined && edge && lea && edge->GetWidthXYAtXth(T + r.DstSign * 0.001, pw, P)) {
            const double a = AngleOfVector(P.xi - r.DstCriticalX, P.yi - r.DstCriticalY);
            double cx = 0, cy = 0;
            const double u = FindParlineCrossLine(*lea, r.DstCriticalX, r.DstCriticalY, P.xi, P.yi, cx, cy, -1);
            if (u != Undefined) {
                r.SrcCriticalX = cx;
                r.SrcCriticalY = cy;
                double b = Azimuth(*main, u);
                // Against the main road's direction its azimuth is turned round first, so both
                // directions compare the same way: azimuth 30 becomes 210, and an edge at 205
                // gives an angle of 5.
                if (!r.DstApoklisi)
                    b = NormalizeAngle360(b + 180);
                r.CriticalAngle = AngleDifference(a, b);
            }
        }
    }

    // Reached only on success, so a failed build does not use up these marks here. The lines are
    // not cut in this method: the request is set, and FinalizeInterchanges cuts after all
    // rebuilds. The handles are computed again because X and Y have changed since the first call.
    r.DetectedOrMoved = false;
    inter.DoNoMove = false;
    inter.SetDoCutParlines(true);
    inter.CalcHandlePos();
    if (sync)
        PlanMessage(*main, TranslateText("Έγινε συγχρονισμός στοιχείων διαδοχικών κόμβων."));
    PlanMessage(*main, TranslateTextFmt("Υπολογίστηκε ο κόμβος %s.", {TFormatArg(inter.Name)}));
    return road;
}

}  // namespace vialtro
