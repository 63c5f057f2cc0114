// TIntersection: the access zone of an access on its secondary road, the
// connected quarters and the widths of the secondary road before the access.
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

using F = TConnectedQuarterRec;

// A point with either coordinate Undefined gives an Undefined station, so callers can pass quarter
// points that were never set and test only the result.
double StationOf(const TRoad& road, TRealPoint P)
{
    if (P.xi == Undefined || P.yi == Undefined)
        return Undefined;
    return road.KmPosOfPoint(P);
}

}  // namespace

// Q1 comes from quarters 2 and 3, Q2 from 4 and 1. Only 2 and 4 are tested for Active; 3 and 1 are
// the fallback and may themselves be inactive. HalfSecond is called for the onStart it fills in.
void TIntersection::GetQ1Q2(int& Q1, int& Q2, bool& onStart) const
{
    onStart = false;
    HalfSecond(onStart);
    Q1 = Options[2].Active ? 2 : 3;
    Q2 = Options[4].Active ? 4 : 1;
}

// Walks along Road from the station of the quarter's fMid3 point until the road's total width
// equals the target. Dir sets only the first direction, since the search turns by itself. A
// station can come back with Exact false, so callers must check both.
double TIntersection::FindHelperWidthXth(const TRoad& Road, int Dir, int iQ, bool& Exact) const
{
    Exact = false;
    if (iQ < 1 || iQ > 4)
        return Undefined;
    const TConnectedQuarterRec& v = V_Connected[iQ];
    double x = StationOf(Road, v.PointAt(F::fMid3));
    if (x == Undefined || !std::isfinite(x))
        return Undefined;
    Exact = true;
    // The target is the mean of the two widths: 4 and 6 give 5.
    const double target = (v.At(F::fStartWidth) + v.At(F::fSecWidth)) / 2;
    const auto& widths = RoadServices().IntersectionHelperWidths;
    // The distance still to go from the road's total width at station x to
    // the target width; NaN when the widths are not known there.
    const auto miss = [&](double at) {
        double w1 = 0, w2 = 0;
        if (!widths || !widths(*this, Road.RoadSetID, at, w1, w2))
            return std::numeric_limits<double>::quiet_NaN();
        return target - (w1 + w2);
    };
    double h = miss(x);
    // Without the road's widths there is nothing to search for.
    if (!std::isfinite(h)) {
        Exact = false;
        return Undefined;
    }
    // The first step grows with the miss but stops at 2: a miss of 0.1 gives 0.5, a miss of 1
    // gives 2.
    double step = std::min(2.0, 5 * std::abs(h));
    double previous = 10;
    double dir = Dir < 0 ? -1 : 1;
    const double end = Road.EndXth();
    // The search ends after 100 rounds or as soon as x leaves the open range between 0 and the
    // road's end. A start exactly on either end runs no round at all.
    for (int round = 0; round < 100 && x > 0 && x < end; ++round) {
        x += dir * step;
        h = miss(x);
        // A NaN miss fails this test and the next one, so the search walks on in the same
        // direction with the same step.
        if (std::abs(h) < 0.0004)
            return x;
        // Passed the target or going away from it: turn back with a finer step.
        if (std::abs(h) > std::abs(previous) || h * previous < 0) {
            dir = -dir;
            // Each turn quarters the step, 2 to 0.5 to 0.125, which closes in on the target from
            // alternating sides.
            step /= 4;
        }
        previous = h;
    }
    // Reached only when the rounds or the road ran out. A miss below 0.01 still counts as exact
    // here, and a NaN miss does not.
    Exact = std::abs(h) < 0.01;
    return x;
}

// Places the stations of one helper road in a fixed order: those taken over from the secondary
// road along the leg, the tied station at the leg's end, then up to three guide stations. The
// profile update comes last so that it sees them all. Nothing happens unless the helper road is
// already calculated.
void TIntersection::PiknosiOnHelperAndMore(int32_t helpRoadid)
{
    if (helpRoadid < 0)
        return;
    THoriz* plan = Plan();
    TRoad* road = RoadById(helpRoadid);
    TRoad* sec = SecRoad();
    if (!plan || !road || !road->Calculated || !sec)
        return;
    int Q1 = 0, Q2 = 0;
    bool onStart = false;
    GetQ1Q2(Q1, Q2, onStart);
    // The InRoadId helper belongs to quarter Q2, any other helper to Q1.
    const int iQ = helpRoadid == InRoadId ? Q2 : Q1;
    const TConnectedQuarterRec& v = V_Connected[iQ];
    const bool oneWay = sec->Options.UniDirectional;
    const double end = road->EndXth();
    const auto stationOf = [&](TRealPoint P) { return StationOf(*road, P); };

    // The leg: the part of the helper road that runs along the secondary road.
    double FromXth = 0, ToXth = end;
    const TRoadPI* legEnd = sec->PIList.empty() ? nullptr : (onStart ? sec->PIList.front() : sec->PIList.back()).get();
    // On a one-way secondary road the leg's limit is the fMid1 point shifted by the offset. On a
    // two-way road it is the secondary road's end vertex, and the offset is ignored. Undefined
    // makes the caller fall back to the helper road's own end.
    const auto legStation = [&](double oneWayOffset) {
        double x = Undefined;
        if (oneWay) {
            x = stationOf(v.PointAt(F::fMid1));
            if (x != Undefined)
                x += oneWayOffset;
        } else if (legEnd) {
            x = stationOf(TRealPoint{legEnd->X, legEnd->Y});
        }
        return x;
    };
    // With a one-way road and fMid1 at station 12, the leg starts at 12 + 2.5 + 0.1 = 14.6. In the
    // other case, with fMid1 at 40, it ends at 40 - 2.5 - 0.1 = 37.4.
    if (onStart) {
        FromXth = legStation(2.5);
        if (FromXth == Undefined)
            FromXth = 0;
        FromXth += 0.1;
    } else {
        ToXth = legStation(-2.5);
        if (ToXth == Undefined)
            ToXth = end;
        ToXth -= 0.1;
    }
    road->PiknosiFrom(*sec, nullptr, FromXth, ToXth, true, 45);

    // The end of the leg: a station tied to the secondary road's section.
    const double anchor = onStart ? end : 0;
    // R is the helper road's end opposite the anchor; the third guide station below is measured
    // against it.
    const double R = onStart ? 0 : end;
    TDiaPlace* last = road->DiaPlaceList.empty()
                          ? nullptr
                          : (onStart ? road->DiaPlaceList.back() : road->DiaPlaceList.front()).get();
    // A station already within 0.1 of the anchor is moved onto it, which avoids two stations
    // almost on top of each other. It keeps its other fields, so only a newly added station gets
    // the tie to the secondary road.
    if (last && std::abs(last->KiloPos - anchor) <= 0.1) {
        last->KiloPos = anchor;
    } else if (TDiaPlace* d = road->AddDiaPlace(anchor)) {
        double dist = 0;
        const double km = sec->KmPosOfPoint({d->X, d->Y}, dist);
        d->Dependence = 1;
        d->KPosofMain = km;
        d->DistFromMain = dist;
        d->MainRoadId = SecondaryRoadId;
        d->Code = 11;
        // The section line as its tie to the secondary road defines it:
        // across the helper axis through the station's own point.
        d->IntermedX = d->X;
        d->IntermedY = d->Y;
        d->CalcDiaplaceWidth();
        if (const TDiaPlace* master = plan->MainDiaplace(*sec, *d))
            d->Name = master->Name;
    }

    // The guide stations.
    std::string dA = "1", dC = "3";
    if (onStart)
        std::swap(dA, dC);
    // The sign of the side towards which a guide's section line points. Quarter 1 with onStart
    // false gives 1 * -1 = -1, so the guide point lies at offset -2.
    const int p = (iQ == 1 || iQ == 4 ? 1 : -1) * (onStart ? 1 : -1);
    const std::string prefix = TranslateText("E#ConName#");
    // Adds a named station with code 12. The section point starts as the station's own point and
    // stays so when sideways is off or no perpendicular is found.
    const auto guide = [&](double xth, const std::string& d, bool sideways) -> TDiaPlace* {
        TDiaPlace* station = road->AddDiaPlace(xth);
        if (!station)
            return nullptr;
        station->CalcDiaplaceWidth();
        station->Name = prefix + d;
        station->Code = 12;
        station->IntermedX = station->X;
        station->IntermedY = station->Y;
        if (sideways) {
            double x = 0, y = 0;
            int koryfi = 0, element = -1;
            if (road->PointPerpToAxis(xth, 2.0 * p, x, y, koryfi, element, 0) != Undefined && koryfi >= 0) {
                station->IntermedX = x;
                station->IntermedY = y;
            }
        }
        return station;
    };
    if (const double xA = stationOf(v.PointAt(F::fStart)); xA != Undefined && !road->DiaplaceNearXth(xA, 1))
        guide(xA, dA, true);
    const double xB = stationOf(v.PointAt(F::fMainEdgePoint));
    if (xB != Undefined)
        guide(xB, "2", true);
    double xC = stationOf(v.PointAt(F::fMainAxisPoint));
    if (xC != Undefined && xB != Undefined) {
        // A station within 0.01 of the road's end is snapped onto it, but not when it would then
        // compete with the second guide.
        if (std::abs(xC - R) < 0.01 && std::abs(xC - xB) > 0.1)
            xC = R;
        if (std::abs(xC - xB) > 0.1) {
            TDiaPlace* station = guide(xC, dC, false);
            if (station && std::abs(xC - xB) > 2) {
                const TRealPoint axisPoint = v.PointAt(F::fMainAxisPoint);
                const TIntersectionOptions& o = Options[iQ];
                // D is the origin of the ray that slants the section line. Types 1 and 2 use
                // Center1, types 3 and 5 choose by taper length, and the rest keep Center.
                TRealPoint D = ROdo.Center[iQ];
                if (o.QuarterType == 1 || o.QuarterType == 2) {
                    D = ROdo.Center1[iQ];
                } else if (o.QuarterType == 3 || o.QuarterType == 5) {
                    if (ProperTaperLength(iQ) < 5) {
                        D = o.QuarterType == 3 ? ROdo.Center[iQ] : ROdo.Center1[iQ];
                    } else {
                        const double t = iQ == 1 || iQ == 4 ? 1 : -1;
                        // With a taper of 5 or more, D lies 10 from the station, square to the
                        // line from Main2Orig to MainOrig. A bearing of 120 becomes 30 for
                        // quarters 1 and 4, and 210 for 2 and 3.
                        const double a = DegToRad(
                            NormalizeAngle360(PointBearing(ROdo.Main2Orig[iQ], ROdo.MainOrig[iQ]) - 90 * t));
                        D = {station->X + 10 * std::cos(a), station->Y + 10 * std::sin(a)};
                    }
                }
                // Past the main-road axis point on the ray from D through it.
                const TRealPoint beyond = PointOnLineAtDist(2, 0.01, D, axisPoint);
                if (std::isfinite(beyond.xi) && std::isfinite(beyond.yi)) {
                    station->IntermedX = beyond.xi;
                    station->IntermedY = beyond.yi;
                }
            }
        } else if (std::abs(xC - R) > 2) {
            guide(R, dC, false);
        }
    }

    if (TRoadUpdateHub* hub = RoadServices().UpdateHub) {
        std::vector<std::string> report;
        hub->UpdateProfileFromPlan(Project(), helpRoadid, 4100, report);
    }
}

double TIntersection::ProperTaperLength(int i) const
{
    const TIntersectionOptions& o = Options[i];
    switch (o.QuarterType) {
        case 5: return o.Taper2LT;
        case 3: return isNormalOrder(i) ? o.TaperLT2 : o.TaperLT1;
        default: return 10;
    }
}

// Both widths come out positive if offsets left of the axis are negative: a -240 line at -0.5 and
// an edge at -4 give -0.5 + 4 = 3.5. On a one-way road the 240 lines are not deducted. A missing
// line counts as 0.
void TIntersection::SecWidthsBeforeIntersection(double Xth, double& wLeft, double& wRight) const
{
    wLeft = wRight = 0;
    const TRoad* sec = SecRoad();
    const THoriz* plan = Plan();
    if (!sec || !plan)
        return;
    const auto before = [&](const TParLine* line) { return line ? plan->FindWidthBeforeIntersection(*line, Xth) : 0.0; };
    const auto edge = [&](int side) {
        const TParLine* l = sec->ParLineByID(245 * side);
        return l ? l : sec->ParLineByID(51 * side);
    };
    if (!sec->Options.UniDirectional) {
        wLeft = before(sec->ParLineByID(-240));
        wRight = -before(sec->ParLineByID(240));
    }
    wLeft -= before(edge(-1));
    wRight += before(edge(1));
}

// Fills fSecLimitXth and fSecWidth of the connected quarters. PiknosiOnSec reads the limit, so
// this must run before it. When neither corner point has a station, the records stay untouched.
void TIntersection::SetSecLimits()
{
    const TRoad* sec = SecRoad();
    if (!sec)
        return;
    bool onStart = false;
    HalfSecond(onStart);
    int a = Options[2].Active ? 2 : 3;
    int b = Options[4].Active ? 4 : 1;
    if (onStart)
        std::swap(a, b);
    const double xa = StationOf(*sec, RLea.Sec[a]);
    const double xb = StationOf(*sec, RLea.Sec[b]);
    if (xa == Undefined && xb == Undefined)
        return;
    double e = 0;
    if (onStart)
        e = std::max(xa, xb);
    else if (xa != Undefined && xb != Undefined)
        e = std::min(xa, xb);
    else
        e = xa != Undefined ? xa : xb;
    const bool oneWay = sec->Options.UniDirectional;
    // The limit lies 10 beyond e, away from the junction, or 5 on a one-way road. Corner stations
    // 12 and 14 at the start give e = 14 and a limit of 24; 86 and 88 at the end give 86 and 76.
    const double g = onStart ? e + (oneWay ? 5 : 10) : e - (oneWay ? 5 : 10);
    V_Connected[a].At(F::fSecLimitXth) = g;
    V_Connected[b].At(F::fSecLimitXth) = g;
    for (auto [q, other] : {std::pair{a, b}, std::pair{b, a}}) {
        if (ConnectedAndCorner(q))
            continue;
        TConnectedQuarterRec& v = V_Connected[q];
        const double h = StationOf(*sec, v.PointAt(F::fMid4));
        const int sxs = SecRoadXthSign(q);
        // The limit must lie at least 3 past fMid4. With sign 1, h = 22 and a limit of 24, it
        // moves to 25. Both quarters get the new value because they share one limit, and the
        // second is tested against the moved one.
        if (h != Undefined && (v.At(F::fSecLimitXth) - h) * sxs < 3) {
            v.At(F::fSecLimitXth) = h + 3 * sxs;
            V_Connected[other].At(F::fSecLimitXth) = v.At(F::fSecLimitXth);
        }
    }
    double wLeft = 0, wRight = 0;
    // Widths are taken at e, not at the limit just set.
    SecWidthsBeforeIntersection(e, wLeft, wRight);
    if (oneWay) {
        for (int q = 1; q <= 4; ++q)
            V_Connected[q].At(F::fSecWidth) = wLeft + wRight;
    } else {
        V_Connected[a].At(F::fSecWidth) = wLeft;
        V_Connected[b].At(F::fSecWidth) = wRight;
    }
}

}  // namespace vialtro

namespace vialtro {

// Replaces the secondary road's stations between the limit and the junction with a numbered row at
// steps of 5, and clears older code 11 stations from the rest of the road.
void TIntersection::PiknosiOnSec()
{
    THoriz* plan = Plan();
    TRoad* main = MainRoad();
    TRoad* sec = SecRoad();
    if (!plan || !main || !sec)
        return;
    int Q1 = 0, Q2 = 0;
    bool onStart = false;
    GetQ1Q2(Q1, Q2, onStart);
    if (onStart)
        std::swap(Q1, Q2);
    const int s = Q1 == 1 || Q1 == 3 ? -1 : 1;
    const bool oneWay = sec->Options.UniDirectional;
    std::vector<TRealPoint> points;
    plan->FindRoadCross(main->ParLineByID(s * 51), sec->ParLineByID(0), points, 0);
    const double end = sec->EndXth();
    double c = onStart ? 0 : end;
    // Only a single crossing on a two-way road is used; otherwise the row runs to the road's own
    // end.
    if (points.size() == 1 && !oneWay)
        if (const double x = sec->KmPosOfPoint(points.front()); x != Undefined)
            c = x;
    const std::string prefix = TranslateText("C#ConName#");
    int n = 1;
    const auto add = [&](double xth, bool coded) {
        if (TDiaPlace* d = sec->AddDiaPlace(xth)) {
            d->Name = prefix + std::to_string(n);
            if (coded)
                d->Code = 11;
        }
        ++n;
    };
    const double limit = V_Connected[Q1].At(TConnectedQuarterRec::fSecLimitXth);
    double FromXth = 0, ToXth = 0, e = 0;
    if (onStart) {
        ToXth = limit;
        FromXth = c;
        e = sec->EndXthBetweenRoundAbouts();
        n = oneWay ? 0 : 1;
        // Starting at 0.01 spares a station at 0. Old stations must go before the new ones are
        // added.
        sec->DeleteDiaplacesXth(0.01, ToXth);
        add(0, false);
    } else {
        FromXth = limit;
        // The crossing must be saved in ToXth and e before c is reused as the lower bound of the
        // clean-up.
        ToXth = e = c;
        c = sec->StartXthBetweenRoundAbouts();
        sec->DeleteDiaplacesXth(FromXth, end + 0.01);
    }
    // Runs backwards because each deletion shifts the later indices, and before the new row is
    // added, since that carries code 11 too.
    for (int i = static_cast<int>(sec->DiaPlaceList.size()) - 1; i >= 0; --i) {
        const TDiaPlace& d = *sec->DiaPlaceList[static_cast<size_t>(i)];
        if (d.Code == 11 && c < d.KiloPos && d.KiloPos < e)
            sec->DeleteDiaplace(i);
    }
    // Stopping 2.5 short keeps the last gap between 2.5 and 7.5. From 10 to 27 the stations are
    // 10, 15, 20 and then 27.
    for (; FromXth < ToXth - 2.5; FromXth += 5) {
        // The named station at the road's start stays as it is.
        if (onStart && std::abs(FromXth) < 0.01)
            continue;
        add(FromXth, true);
    }
    add(ToXth, true);
    if (!onStart && std::abs(ToXth - end) > 0.001)
        add(end, true);
    if (TRoadUpdateHub* hub = RoadServices().UpdateHub) {
        std::vector<std::string> report;
        hub->UpdateProfileFromPlan(Project(), SecondaryRoadId, 4100, report);
    }
}

}  // namespace vialtro
