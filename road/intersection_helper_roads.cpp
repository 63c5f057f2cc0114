// TIntersection: the helper roads of an access, built, kept or deleted
// quarter by quarter from the computed axes of its turning lanes.
#include "core/log.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/egg_curve.h"
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/road_services.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vialtro {

namespace {

using F = TConnectedQuarterRec;

// Keeps up to two helper roads of an access in step with its quarters. CreateHelperAxes walks the
// active quarters and sends each either to DeleteHelperRoad or to CreateConnectedAxis, which finds
// or makes the road, copies options from the secondary road, takes vertices from
// HelperAxisVertices, sets the curves and calculates. InRoadId serves quarters 1 and 4 and
// OutRoadId quarters 2 and 3, so the two quarters of such a pair share one road. Limits moved for
// one quarter are written to its paired quarter too, which can make the walk start again.
double Trunc2(double v) { return std::trunc(v * 100) / 100; }
double Round2(double v) { return std::round(v * 100) / 100; }
double Dist(TRealPoint a, TRealPoint b) { return std::hypot(a.xi - b.xi, a.yi - b.yi); }
double SinD(double deg) { return std::sin(deg * std::numbers::pi / 180); }
double TanD(double deg) { return std::tan(deg * std::numbers::pi / 180); }

bool Defined(TRealPoint P) { return P.xi != Undefined && P.yi != Undefined && std::isfinite(P.xi) && std::isfinite(P.yi); }

// An undefined point yields Undefined as well, so callers need only one test for a missing point
// and for a point that does not project on the road.
double StationOn(const TRoad& road, TRealPoint P) { return Defined(P) ? road.KmPosOfPoint(P) : Undefined; }

// A vertex with the clothoid-arc-clothoid group of the road's options.
void Classic(TRoadPI& pi)
{
    pi.KorType = KorClassic;
    pi.DefaultElements();
}

void PlainArc(TRoadPI& pi, double R)
{
    Classic(pi);
    pi.SetPlainArc(R);
}

// The egg parameter of the curve over vertices i and i + 1 of the road, as
// the road's own calculation solves it: the largest dividing angle for the
// greater radius, halved while the middle clothoid's angle is too large.
double EggParameter(const TRoad& road, int i, double R1, double R2)
{
    const TRoadPI* a = road.iPI(i - 1);
    const TRoadPI* b = road.iPI(i);
    const TRoadPI* c = road.iPI(i + 1);
    const TRoadPI* d = road.iPI(i + 2);
    if (!a || !b || !c || !d)
        return 0;
    const double g1 = 180 - AngleAtVertex({a->X, a->Y}, {b->X, b->Y}, {c->X, c->Y});
    const double g2 = 180 - AngleAtVertex({b->X, b->Y}, {c->X, c->Y}, {d->X, d->Y});
    const double dist = std::hypot(c->X - b->X, c->Y - b->Y);
    // The vertex with the smaller deflection is treated as the one with the greater radius and
    // goes first; R1 and R2 themselves are not compared.
    const double Emax = g2 > g1 ? MaxEFromGreaterRadiusofEgg(dist, R1, g1, g2, 0, 0)
                                : MaxEFromGreaterRadiusofEgg(dist, R2, g2, g1, 0, 0);
    int status = 0;
    double A = 0, divisor = 2;
    // The divisors are 2, 4, 8 and 16, so an Emax of 12 tries 6, 3, 1.5 and 0.75. A status other
    // than too large an angle ends the search at once.
    for (int attempt = 0; attempt < 4; ++attempt, divisor *= 2) {
        A = FitTransitionBetween(dist, g1, g2, R1, R2, 0, 0, Emax / divisor, status);
        if (status != EggFitAngleTooLarge)
            break;
    }
    return A;
}

// The curve is stored at vertex i but spans i + 1 too. That vertex therefore becomes auxiliary and
// loses its elements, or it would carry a curve of its own; later code must not reset it.
void EggCurve(TRoad& road, int i, double R1, double R2)
{
    TRoadPI* pi = road.iPI(i);
    TRoadPI* next = road.iPI(i + 1);
    if (!pi || !next)
        return;
    const double A = EggParameter(road, i, R1, R2);
    if (!pi->SetEggTransition(R1, R2, A)) {
        // No parameter solves the curve: the kind is kept, with its radii,
        // for the road's calculation to report.
        pi->KorType = KorEgg;
        if (!pi->ElementsFitKorType())
            pi->ZeroedElements();
    }
    next->KorType = KorAuxiliary;
    next->Elements.clear();
}

}  // namespace

// With WholeSet the road set goes along with the road. Without it the set stays, and
// CreateConnectedAxis can later find it by name and give it a new road.
void TIntersection::DeleteHelperRoad(int q, bool WholeSet)
{
    int32_t& id = q == 1 || q == 4 ? InRoadId : OutRoadId;
    if (id < 0)
        return;
    const int32_t setId = id;
    // Cleared before the lookups, so the access forgets the road even when neither road nor set is
    // found any more.
    id = -1;
    THoriz* plan = Plan();
    TProject* project = Project();
    TRoad* road = plan ? plan->RoadByRoadSetID(setId) : nullptr;
    TManager* manager = project ? project->Manager.get() : nullptr;
    TRoadSet* set = WholeSet && manager ? manager->RoadSetById(setId) : nullptr;
    if (!road && !set)
        return;
    TUndo* undo = project ? project->GetUndo() : nullptr;
    // The deletion is one undoable step: inside the edit that is open, or
    // in a block of its own.
    const bool ownBlock = undo && !undo->StartedBlock();
    if (ownBlock)
        undo->NewBlock(TranslateText("Διαγραφή Δρόμου"));
    if (road) {
        if (undo)
            undo->AddAction(atDeleted, road);
        else
            plan->ExtractItem(road);
    }
    if (set) {
        // Runs while the set is still in its place, since the data to delete is looked up by the
        // set's id.
        manager->DeleteLseAndSec(setId);
        if (undo)
            undo->AddAction(atDeleted, set);
        else
            manager->ExtractItem(set);
    }
    if (ownBlock)
        undo->BlockDone();
}

void TIntersection::CreateHelperAxes()
{
    const TRoad* sec = SecRoad();
    if (!sec)
        return;
    const bool oneWay = sec->Options.UniDirectional;
    int built = 0, restarts = 0;
    bool lengthLogged = false;
    for (int q = 1; q <= 4; ++q) {
        if (!Options[q].Active)
            continue;
        const int p = PairedQuarter(q);
        bool drop = ConnectedAndCorner(q);
        // On a one-way secondary road a corner in the paired quarter also rules this quarter out,
        // unless both the RLea and the ROdo entry of that quarter are valid.
        if (!drop && oneWay && !(RLea.RValid[p] && ROdo.RValid[p]) && ConnectedAndCorner(p))
            drop = true;
        const TConnectedQuarterRec& v = V_Connected[q];
        if (!drop && !v.Crossed()) {
            SaveMessage(3, TranslateTextFmt("Δεν υπολογίστηκε ο βοηθητικός στο τεταρτημόριο %d.", {q}));
            drop = true;
        }
        if (!drop) {
            const double limit = v.At(F::fSecLimitXth);
            // Written as a negated range so that a limit that is not a number is dropped too.
            if (!(limit >= 0 && limit <= sec->EndXth())) {
                if (!lengthLogged)
                    SaveMessage(3, TranslateTextFmt("Δεν επαρκεί το μήκος του κλάδου %s.", {sec->Name()}));
                lengthLogged = true;
                drop = true;
            }
        }
        // A quarter that is ruled out loses road and set. One that merely has no valid axis now
        // loses the road alone, so its set can be reused.
        if (drop || !RSAxis.RValid[q]) {
            DeleteHelperRoad(q, drop);
            continue;
        }
        bool adjusted = false;
        if (CreateConnectedAxis(q, adjusted))
            ++built;
        // An adjustment moves the limit for both paired quarters. If it happens with the second
        // road, the first was built on the old limit, so the walk begins again; with the first
        // road, the second simply picks up the new limit. Two restarts are allowed, and a third
        // request ends the loop. Setting q to 0 makes the loop's increment continue at quarter 1.
        if (adjusted && built == 2) {
            SaveMessage(1, TranslateText("Αναπροσαρμογή μήκους βοηθητικών."));
            built = 0;
            if (++restarts > 2)
                break;
            q = 0;
        }
    }
}

// Returns true only once the road is calculated. Adjusted tells that the station limit was moved
// and can be true even when false is returned, because the limit changes before the calculation.
bool TIntersection::CreateConnectedAxis(int q, bool& Adjusted)
{
    Adjusted = false;
    THoriz* plan = Plan();
    TRoad* sec = SecRoad();
    if (!plan || !sec || q < 1 || q > 4)
        return false;
    bool onStart = false;
    HalfSecond(onStart);
    const bool entry = q == 1 || q == 4;
    int32_t& id = entry ? InRoadId : OutRoadId;
    TConnectedQuarterRec& v = V_Connected[q];
    const bool oneWay = sec->Options.UniDirectional;

    // The connection on a two-way secondary road lies on the side of the
    // axis's end tangent; both the tangent point and the axis's vertex must
    // project on that road.
    if (!oneWay && (StationOn(*sec, v.PointAt(F::fSecTangent)) == Undefined ||
                    StationOn(*sec, v.PointAt(F::fPI)) == Undefined))
        return false;
    // Tested before a road is looked up or made, so that an impossible placement creates nothing.
    // Stations below 0.01 are raised to it here and in the placement loop.
    if (!Defined(LaneMiddlePoint(std::max(v.At(F::fSecLimitXth), 0.01), v.PointAt(F::fSecTangent))))
        return false;

    // ---- the road ----
    const std::string name = HelperRoadName(q);
    TProject* project = Project();
    TManager* manager = project ? project->Manager.get() : nullptr;
    TRoad* road = id >= 0 ? plan->RoadByRoadSetID(id) : nullptr;
    if (!road) {
        if (manager)
            for (size_t k = 0; k < manager->RoadSets.size(); ++k) {
                const TRoadSet& set = *manager->RoadSets[k];
                // A road set of that name whose road was deleted gets its
                // road back; one that has a road already is not shared.
                if (set.Name == name && set.LseExists && !plan->RoadByRoadSetID(set.Id)) {
                    road = plan->NewRoad(false);
                    road->RoadSetID = set.Id;
                }
            }
        if (!road) {
            road = plan->NewRoad(true);
            if (TRoadSet* set = road->GetRoadSet())
                set->Name = name;
        }
        // A new road of the command that placed the access: its undo takes
        // it away.
        if (TUndo* undo = road->GetUndo(); undo && undo->StartedBlock())
            undo->AddAction(atCreated, road);
        road->zIndex = sec->zIndex + 1;
        if (TRoadSet* set = road->GetRoadSet())
            set->AutoUpdateOrizToSec = false;
        if (const auto& look = RoadServices().HelperRoadViewSettings)
            look(*road);
        // Held from the start, so that a placement that fails below leaves
        // no road the access does not know of.
        id = road->RoadSetID;
    } else if (TRoadSet* set = road->GetRoadSet()) {
        // The secondary road changed direction.
        const bool nowOut = name.find("_o") != std::string::npos;
        // Only a name with the opposite mark is replaced; a name without either mark, such as one
        // chosen by the user, stays.
        if ((nowOut && set->Name.find("_i") != std::string::npos) ||
            (!nowOut && set->Name.find("_o") != std::string::npos))
            set->Name = name;
    }

    // ---- its options ----
    road->AutoDiaPlace = false;
    TRoadOptions& o = road->Options;
    const TRoadOptions& s = sec->Options;
    const double half = v.At(F::fSecWidth) / 2;
    // The pavement includes the edge strip, the circulating width does not: a width of 5 with
    // strips of 0.5 gives 3 and 2.5 on each side. All widths are assigned afresh, so the
    // subtraction further down does not add up when the same road is built again.
    o.PlatosLeft = half + s.LeaLeft;
    o.PlatosRight = half + s.LeaRight;
    o.PlatosCircLeft = o.PlatosCircRight = half;
    o.LeaLeft = s.LeaLeft;
    o.LeaRight = s.LeaRight;
    o.ErismaLeft = s.ErismaLeft;
    o.ErismaRight = s.ErismaRight;
    o.DiaZoneWidthLeft = s.DiaZoneWidthLeft;
    o.DiaZoneWidthRight = s.DiaZoneWidthRight;
    o.UniDirectional = true;
    o.SameDirection = (q == 3 || q == 4) != onStart;
    o.MaxEpCurve = std::abs(o.EpNormRight);
    // One cross fall across the whole carriageway.
    const bool L = entry != onStart;
    // Equal amounts with opposite signs make one plane: -2.5 on the left becomes -2.5 left and 2.5
    // right. Taking absolute values first keeps the result the same on a repeated run.
    if (L) {
        o.EpNormRight = std::abs(o.EpNormLeft);
        o.EpNormLeft = -o.EpNormRight;
    } else {
        o.EpNormLeft = std::abs(o.EpNormRight);
        o.EpNormRight = -o.EpNormLeft;
    }
    if (!oneWay) {
        if (L) {
            o.PlatosLeft -= o.LeaLeft;
            o.LeaLeft = o.ErismaLeft = 0;
        } else {
            o.PlatosRight -= o.LeaRight;
            o.LeaRight = o.ErismaRight = 0;
        }
    }

    // ---- the placement ----
    THelperAxisPlacement H;
    int passes = 0;
    // Each pass places the axis and, with three vertices, checks whether the corner fits. The
    // third placement is accepted without the check, so the limit moves at most twice.
    for (;;) {
        ++passes;
        const double x = std::max(v.At(F::fSecLimitXth), 0.01);
        const TRealPoint side = v.PointAt(F::fSecTangent);
        const TRealPoint S = LaneMiddlePoint(x, side);
        if (!Defined(S))
            return false;
        double D = 0;
        {
            const TRealPoint S2 = LaneMiddlePoint(x + 0.1, side);
            double d1 = 0, d2 = 0;
            sec->KmPosOfPoint(S, d1);
            if (Defined(S2))
                sec->KmPosOfPoint(S2, d2);
            // Where the offset changes by more than 0.001 over 0.1 of station, the carriageway
            // runs at an angle to the axis and its own middle line gives the direction. Otherwise
            // the axis direction is used.
            if (Defined(S2) && std::abs(d2 - d1) > 0.001) {
                D = PointBearing(S, S2);
            } else {
                TRealPoint axis;
                D = sec->ItemsofAxis(x, axis);
                if (D == Undefined)
                    return false;
            }
        }
        HelperAxisVertices(q, S, D, H);
        if (H.Count == 4 || passes == 3)
            break;
        // Three vertices: does the corner fit between its neighbours?
        const double delta = 180 - AngleAtVertex(H.P[0], H.P[1], H.P[2]);
        const double T = (H.R1 + H.Shift1) * TanD(delta / 2);
        double K = SinD(delta) != 0 ? -H.Shift1 / SinD(delta) : 0;
        if (!isNormalOrder(q))
            K = -K;
        double half = 0;
        // The extra tangent length is half a clothoid, or for a basket curve the radius difference
        // times the sine of the third angle: radii 20 and 40 with 30 degrees give 10.
        if (H.Shift1 > 0 && v.At(F::fAngle1) == 0 && v.At(F::fAngle3) == 0)
            half = std::sqrt(24 * H.R1 * H.Shift1) / 2;
        else if (v.At(F::fAngle3) > 0)
            half = (v.At(F::fRadius3) - v.At(F::fRadius)) * SinD(v.At(F::fAngle3));
        const double needed = T + half - K;
        // The leg towards S is the one that the limit can lengthen; it is last when the road
        // starts at the main road and first when it starts at S.
        const double room = onStart ? Dist(H.P[1], H.P[2]) : Dist(H.P[0], H.P[1]);
        if (!(room < needed + 2))
            break;
        // With needed = 14 and room = 10 the station moves by 6, which leaves 2 in reserve. It
        // grows on the start half and falls on the other, away from the main road in both cases.
        const double move = needed + 2 - room;
        v.At(F::fSecLimitXth) += onStart ? move : -move;
        V_Connected[PairedQuarter(q)].At(F::fSecLimitXth) = v.At(F::fSecLimitXth);
        Adjusted = true;
    }
    if (passes > 1) {
        LogLine("CreateConnectedAxis while check. iq: " + std::to_string(q));
        SaveMessage(3, TranslateTextFmt("Δεν επαρκεί το μήκος του κλάδου %s με μία επανάληψη.", {sec->Name()}));
    }
    // Cut off and not rounded, since a radius rounded up could need more tangent than the legs
    // offer: 24.567 becomes 24.56.
    const double R1 = Trunc2(H.R1), R2 = Trunc2(H.R2);

    // ---- the vertices ----
    while (road->PICount() > H.Count)
        road->DeletePI(road->PICount() - 1);
    while (road->PICount() < H.Count)
        road->NewPI();
    for (int k = 0; k < H.Count; ++k) {
        TRoadPI* pi = road->iPI(k);
        // Takes over the road's options, so these must be complete before this loop; the curves
        // set below then build on them.
        pi->OptionsToPI();
        pi->X = H.P[k].xi;
        pi->Y = H.P[k].yi;
    }
    const bool four = H.Count == 4;
    const bool twoVertex = H.TwoVertexCurve && four;
    const bool sideAngles = v.At(F::fAngle1) != 0 || v.At(F::fAngle3) != 0;
    const double Radius = v.At(F::fRadius), Radius1 = v.At(F::fRadius1), Radius3 = v.At(F::fRadius3);
    const double Angle1 = v.At(F::fAngle1), Angle3 = v.At(F::fAngle3);
    TRoadPI& v1 = *road->iPI(0);
    TRoadPI& v2 = *road->iPI(1);
    TRoadPI& v3 = *road->iPI(2);
    Classic(v1);
    if (onStart) {
        if (sideAngles) {
            SetBasketCurve(v2, Radius1, Radius, Radius3, Angle1, Angle3, H.Shift1, false);
        } else if (twoVertex) {
            EggCurve(*road, 1, R1, R2);
        } else {
            PlainArc(v2, R1);
            if (H.Shift1 > 0)
                v2.SetTransitionFrom(H.Shift1, 2, false);
            if (H.Shift2 > 0)
                v2.SetTransitionFrom(H.Shift2, 2, true);
        }
        // After an egg curve the third vertex is auxiliary and has to stay so.
        if (!twoVertex) {
            Classic(v3);
            if (four) {
                if (H.SideRadius != 0)
                    SetBasketCurve(v3, H.SideRadius, R2, R1, H.SideAngle, 0, 0, false);
                else
                    PlainArc(v3, R2);
            }
        }
    } else {
        if (twoVertex) {
            EggCurve(*road, 1, R1, R2);
        } else {
            Classic(v2);
            if (four) {
                if (H.SideRadius != 0)
                    SetBasketCurve(v2, R2, R1, H.SideRadius, 0, H.SideAngle, 0, true);
                else
                    PlainArc(v2, R1);
            }
        }
        if (!four) {
            // With the road starting at S the main road's curve comes last, so radii, angles and
            // transition ends are given in reverse order. Three vertices leave a single curve, at
            // v2; four put it at v3.
            if (sideAngles) {
                SetBasketCurve(v2, Radius3, Radius, Radius1, Angle3, Angle1, H.Shift1, true);
            } else {
                PlainArc(v2, R1);
                v2.SetTransitionFrom(H.Shift1, 2, true);
                v2.SetTransitionFrom(H.Shift2, 2, false);
            }
            Classic(v3);
        } else if (sideAngles) {
            SetBasketCurve(v3, Radius3, Radius, Radius1, Angle3, Angle1, H.Shift1, true);
        } else if (!twoVertex) {
            PlainArc(v3, R2);
            v3.SetTransitionFrom(H.Shift1, 2, true);
            v3.SetTransitionFrom(H.Shift2, 2, false);
        }
    }
    if (four) {
        TRoadPI& v4 = *road->iPI(3);
        Classic(v4);
        // Curves turning to opposite sides: the one at the secondary road
        // takes the cross fall of the carriageway.
        if (v2.LeftTurnKor() != v3.LeftTurnKor())
            (onStart ? v3 : v2).MaxEpCurve = -std::abs(o.EpNormLeft);
    }

    // ---- the calculation ----
    road->AutoCalculate = true;
    id = road->RoadSetID;
    road->Calculate();
    double f = 0.99, sideRadius = H.SideRadius, shift1 = H.Shift1;
    // Up to ten retries ease the curve next to the secondary road. With four vertices its radius
    // falls by 1 % each time, so 25 becomes 24.75 and reaches 22.61 in the tenth, and a side
    // radius drops to three quarters from the sixth on. With three vertices the shift is cut by a
    // tenth instead.
    for (int retry = 1; retry <= 10 && !road->Calculated; ++retry) {
        if (!four) {
            if (shift1 > 0) {
                shift1 *= 0.9;
                v2.SetTransitionFrom(shift1, 2, !onStart);
            }
        } else if (onStart) {
            if (sideRadius != 0)
                SetBasketCurve(v3, Round2(sideRadius * f), Round2(R2 * f), R1, H.SideAngle, 0, 0, false);
            else
                PlainArc(v3, Round2(R2 * f));
        } else {
            if (sideRadius != 0)
                SetBasketCurve(v2, R2, Round2(R1 * f), Round2(sideRadius * f), 0, H.SideAngle, 0, true);
            else
                PlainArc(v2, Round2(R1 * f));
        }
        f *= 0.99;
        if (retry == 5)
            sideRadius = Round2(0.75 * sideRadius);
        road->Calculate();
    }
    // The road and its id remain although false is returned, so the next run finds the same road
    // and tries again.
    if (!road->Calculated) {
        SaveMessage(2, TranslateTextFmt("Δεν μπόρεσε να υπολογιστεί ο βοηθητικός άξονας στο τεταρτημόριο %d", {q}));
        return false;
    }

    // ---- where the widening becomes effective ----
    const std::string inexact = "Όχι ακριβής υπολογισμός ενεργού μήκους διαπλάτυνσης στο τεταρτημόριο %d.";
    bool exact = false;
    const double effective = FindHelperWidthXth(*road, onStart ? -1 : 1, q, exact);
    if (!exact)
        SaveMessage(1, TranslateTextFmt(inexact, {q}));
    v.At(F::fEffectiveLength) = effective;
    if (effective != Undefined) {
        TRealPoint P;
        if (road->ItemsofAxis(effective, P) != Undefined)
            v.SetPointAt(F::fEffectivePoint, P);
        if (Defined(P) && !IslandList.empty() && IslandList.front()) {
            IslandList.front()->AddArc(P, 0.05, 0, 360, true);
            IslandList.front()->AddArc(P, 0.025, 0, 180, true);
        }
        const double W = StationOn(*road, v.PointAt(F::fStart));
        // Swapping the terms by direction gives the offset one meaning for both halves: W = 30
        // yields 8 for an effective station of 38 on the start half and of 22 on the other.
        if (W != Undefined)
            v.At(F::fWideningOffset) = onStart ? effective - W : W - effective;
    }
    // A carriageway wider at the secondary road than at the start narrows instead of widening,
    // which the negative sign records.
    if (v.At(F::fSecWidth) > v.At(F::fStartWidth)) {
        v.At(F::fWideningOffset) = -v.At(F::fWideningOffset);
        SaveMessage(1, TranslateTextFmt(inexact, {q}));
    }
    return true;
}

}  // namespace vialtro
