// The road's lookups of a station by chainage, the stations that depend on
// the stations of another road (the main road) so that the two roads'
// sections can be joined, and the part of the road between the roundabouts
// at its ends.
#include "geometry/kor_element.h"
#include "core/beep.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

inline constexpr double OnXthTolerance = 0.005;
// The reach of the section lines that are crossed with this road's normal.
inline constexpr double CrossReach = 100;

double Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// The direction of the main section line: the section direction less the
// skew; -98765 when the station has no section direction.
double MainLineDirection(const TDiaPlace& S)
{
    const double d = S.DiaAngle();
    return d == Undefined ? Undefined : d - S.Angle;
}


}  // namespace

// ---- lookups ----

TDiaPlace* TRoad::DiaplaceOnXth(double Xth) const
{
    int i = -1;
    return DiaplaceOnXth(Xth, i);
}

TDiaPlace* TRoad::DiaplaceOnXth(double Xth, int& iCount) const
{
    iCount = -1;
    const int n = static_cast<int>(DiaPlaceList.size());
    for (int i = 0; i < n; ++i) {
        TDiaPlace* d = DiaPlaceList[static_cast<size_t>(i)].get();
        if (std::fabs(d->KiloPos - Xth) <= OnXthTolerance) {
            iCount = i;
            return d;
        }
        if (d->KiloPos > Xth) {
            iCount = i;
            return nullptr;
        }
    }
    return nullptr;
}

int TRoad::FirstDiaplaceAfter(double Xth) const
{
    const auto it = std::upper_bound(DiaPlaceList.begin(), DiaPlaceList.end(), Xth,
                                     [](double x, const std::unique_ptr<TDiaPlace>& d) { return x < d->KiloPos; });
    return static_cast<int>(it - DiaPlaceList.begin());
}

TDiaPlace* TRoad::DiaplaceBeforeXth(double Xth, int& iCount) const
{
    iCount = -1;
    const int n = static_cast<int>(DiaPlaceList.size());
    // Station i whose successor is the first station beyond Xth.
    const int i = std::max(FirstDiaplaceAfter(Xth), 1) - 1;
    if (n < 2 || i + 1 >= n)
        return nullptr;
    iCount = i;
    return DiaPlaceList[static_cast<size_t>(i)].get();
}

TDiaPlace* TRoad::DiaplaceAfterXth(double Xth, int& iCount) const
{
    iCount = -1;
    const int i = FirstDiaplaceAfter(Xth);
    if (i >= static_cast<int>(DiaPlaceList.size()))
        return nullptr;
    iCount = i;
    return DiaPlaceList[static_cast<size_t>(i)].get();
}

double TRoad::KmPosOfMainRoadDiaplaceNew(const TDiaPlace& MainDiaplace, double& SignDist) const
{
    SignDist = 1;
    const double d = MainLineDirection(MainDiaplace);
    if (d == Undefined)
        return Undefined;
    const double ux = std::cos(DegToRad(d)), uy = std::sin(DegToRad(d));
    const double px = MainDiaplace.X, py = MainDiaplace.Y;
    SignDist = CrossingSense(px + ux, py + uy, px - ux, py - uy);
    return KmPosOfPoint(TRealPoint{px, py});
}

// ---- one dependent station ----

TDiaPlace* TRoad::Piknosi1DiaplaceFrom(const TDiaPlace& MainDiaplace)
{
    const auto* main = dynamic_cast<const TRoad*>(MainDiaplace.Owner);
    const double dMain = MainDiaplace.DiaAngle();
    if (!main || dMain == Undefined)
        return nullptr;
    double sign = 1;
    const double k = KmPosOfMainRoadDiaplace(MainDiaplace, sign);
    TDiaPlace* d = k == Undefined ? nullptr : AddDiaPlace(k);
    if (!d) {
        SystemBeep();
        return nullptr;
    }
    d->Dependence = 1;
    d->MainRoadId = main->RoadSetID;
    d->KPosofMain = MainDiaplace.KiloPos;
    d->Code = MainDiaplace.Code;
    d->Name = MainDiaplace.Name;
    const double own = d->DiaAngle();
    d->Angle = own == Undefined ? 0 : own - dMain;
    // The sense of the main section line on the main road itself.
    main->KmPosOfMainRoadDiaplace(MainDiaplace, sign);
    d->ReversedKPos = sign < 0;
    if (d->ReversedKPos)
        d->Angle = NormalizeAngle360(d->Angle - 180);
    double a = 0;
    main->KmPosOfPoint(TRealPoint{d->X, d->Y}, a);
    d->DistFromMain = -Sign(a) * Distance(d->X, d->Y, MainDiaplace.X, MainDiaplace.Y);
    return d;
}

TDiaPlace* TRoad::Piknosi1DiaplaceFrom(const TDiaPlace& MainDiaplace, double MiddleX, double MiddleY)
{
    const auto* main = dynamic_cast<const TRoad*>(MainDiaplace.Owner);
    double d0 = MainDiaplace.DiaAngle();
    if (!main || d0 == Undefined || !std::isfinite(MiddleX) || !std::isfinite(MiddleY))
        return nullptr;
    const double k = KmPosOfPoint(TRealPoint{MiddleX, MiddleY});
    if (k == Undefined)
        return nullptr;
    double ax = 0, ay = 0;
    int v = -1, e = -1;
    if (ItemsofAxis(k, ax, ay, v, e, 0) == Undefined)
        return nullptr;
    TDiaPlace* d = AddDiaPlace(k);
    if (!d)
        return nullptr;
    d->Dependence = 2;
    d->X = ax;
    d->Y = ay;
    d->Code = MainDiaplace.Code;
    d->Name = MainDiaplace.Name;
    const TKorElement* el = v >= 0 && e >= 0 ? iPI(v)->Element(e) : nullptr;
    d->CurveType = el ? el->CurveType() : 2;
    d->Angle = 0;
    d->KPosofMain = MainDiaplace.KiloPos;
    d->MainRoadId = main->RoadSetID;
    d0 += MainDiaplace.Angle;
    const double ux = std::cos(DegToRad(d0)), uy = std::sin(DegToRad(d0));
    const double px = MainDiaplace.X, py = MainDiaplace.Y;
    d->ReversedKPos = CrossingSense(px + ux, py + uy, px - ux, py - uy) < 0;
    double a = 0;
    KmPosOfPoint(TRealPoint{px, py}, a);
    d->DistFromMain =
        -Sign(a) * (Distance(px, py, MiddleX, MiddleY) + Distance(MiddleX, MiddleY, d->X, d->Y));
    d->IntermedX = MiddleX;
    d->IntermedY = MiddleY;
    CalcDiaplacesWidths();
    if (RoadHooks().CalcDiaplacesEpikl)
        RoadHooks().CalcDiaplacesEpikl(*this);
    AutoDiaPlace = false;
    return d;
}

void TRoad::Piknosi1DiaplaceFrom(const TDiaPlace& MainDiaplace, double CurXth)
{
    const double az = MainDiaplace.Azimuth(0, 0);
    if (az == Undefined)
        return;
    const double mx = std::cos(DegToRad(az)) * CrossReach, my = std::sin(DegToRad(az)) * CrossReach;
    double ax = 0, ay = 0;
    int v = -1, e = -1;
    const double own = ItemsofAxis(CurXth, ax, ay, v, e, 0);
    if (v < 0 || own == Undefined)
        return;
    const double nx = std::cos(DegToRad(own + 90)) * CrossReach, ny = std::sin(DegToRad(own + 90)) * CrossReach;
    double x = 0, y = 0;
    bool onFirst = false, onSecond = false;
    const double px = MainDiaplace.X, py = MainDiaplace.Y;
    if (SegmentsIntersectionXY(px - mx, py - my, px + mx, py + my, ax - nx, ay - ny, ax + nx, ay + ny, x, y, onFirst,
                               onSecond) &&
        onFirst && onSecond)
        Piknosi1DiaplaceFrom(MainDiaplace, x, y);
}

// ---- densification from another road ----

void TRoad::PiknosiFrom(const TRoad& MainRoad, const TRoad* MiddleRoad, double Xth1, double Xth2, bool withDpKiloPos,
                        double MaxAngle)
{
    // A road does not depend on itself, and an empty range holds nothing.
    if (PICount() == 0 || &MainRoad == this || (Xth1 != -1 && !(Xth1 <= Xth2)))
        return;
    const double lastXth = iPI(-1)->KKiloPos;
    if (Xth1 == -1) {
        DiaPlaceList.clear();
        Xth1 = 0;
        Xth2 = lastXth;
    } else {
        for (int i = static_cast<int>(DiaPlaceList.size()) - 1; i >= 0; --i) {
            const double k = DiaPlaceList[static_cast<size_t>(i)]->KiloPos;
            if (Xth1 <= k && k <= Xth2)
                DeleteDiaplace(i);
        }
    }

    double prev = Undefined;
    for (const auto& owned : MainRoad.DiaPlaceList) {
        const TDiaPlace& S = *owned;
        const double dS = MainLineDirection(S);
        if (dS == Undefined)
            continue;
        double sign = 1, k = Undefined;
        double mx = S.X, my = S.Y;
        bool middleUsed = false;
        if (MiddleRoad) {
            const double km = MiddleRoad->KmPosOfMainRoadDiaplace(S, sign);
            int v = -1;
            TRealPoint M;
            if (km != Undefined)
                MiddleRoad->ItemsofAxis(km, M, v);
            if (km != Undefined && v >= 0) {
                middleUsed = true;
                mx = M.xi;
                my = M.yi;
                k = KmPosOfPoint(M);
            } else {
                k = KmPosOfMainRoadDiaplace(S, sign);
            }
        } else {
            k = withDpKiloPos ? KmPosOfMainRoadDiaplaceNew(S, sign) : KmPosOfMainRoadDiaplace(S, sign);
        }
        if (k == Undefined)
            continue;
        if (k >= Xth1 - 1e-6 && k <= Xth2 + 1e-6)
            k = std::clamp(k, Xth1, Xth2);
        if (k < Xth1 || k > Xth2 || k < 0 || k > lastXth)
            continue;

        double ax = 0, ay = 0;
        int v = -1, e = -1;
        const double az = ItemsofAxis(k, ax, ay, v, e, 0);
        if (az == Undefined)
            continue;
        const bool plain = !middleUsed && !withDpKiloPos;
        if (plain) {
            double o = NormalizeAngle180(az + 90 - dS);
            if (sign < 0)
                o = NormalizeAngle180(o - 180);
            if (std::fabs(o) > MaxAngle)
                continue;
            if (prev != Undefined && ((sign >= 0 && k <= prev) || (sign < 0 && k >= prev)))
                continue;
        }
        TDiaPlace* d = AddDiaPlace(k);
        if (!d)
            continue;
        d->Dependence = middleUsed ? 2 : (withDpKiloPos ? 3 : 1);
        d->X = ax;
        d->Y = ay;
        d->Code = S.Code;
        d->Name = S.Name;
        const TKorElement* el = v >= 0 && e >= 0 ? iPI(v)->Element(e) : nullptr;
        d->CurveType = el ? el->CurveType() : 2;
        d->KPosofMain = S.KiloPos;
        d->MainRoadId = MainRoad.RoadSetID;
        double a = 0;
        KmPosOfPoint(TRealPoint{S.X, S.Y}, a);
        if (plain) {
            const double own = d->DiaAngle();
            d->Angle = NormalizeAngle180((own == Undefined ? az + 90 : own) - dS);
            d->ReversedKPos = sign < 0;
            if (d->ReversedKPos)
                d->Angle = NormalizeAngle180(d->Angle - 180);
            d->DistFromMain = -Sign(a) * Distance(d->X, d->Y, S.X, S.Y);
        } else {
            d->Angle = 0;
            const double ux = std::cos(DegToRad(dS)), uy = std::sin(DegToRad(dS));
            d->ReversedKPos = CrossingSense(S.X + ux, S.Y + uy, S.X - ux, S.Y - uy) < 0;
            d->DistFromMain = -Sign(a) * (Distance(S.X, S.Y, mx, my) + Distance(mx, my, d->X, d->Y));
        }
        d->IntermedX = mx;
        d->IntermedY = my;
        prev = k;
    }
    CalcDiaplacesWidths();
    if (RoadHooks().CalcDiaplacesEpikl)
        RoadHooks().CalcDiaplacesEpikl(*this);
    AutoDiaPlace = false;
    ReCalcLimits();
    if (RoadServices().ChangeWorld)
        RoadServices().ChangeWorld(*this);
}

// ---- the part between roundabouts ----

namespace {

struct TRoundAboutEnd {
    const TIntersection* Inter = nullptr;
    int Q1 = 0;
    bool OnStart = false;
};

// The connected intersections whose secondary road is road, when there are
// one or two and every one answers its quarters.
int RoundAboutEnds(const TRoad& road, TRoundAboutEnd (&ends)[2])
{
    const auto* plan = dynamic_cast<const THoriz*>(road.Owner);
    const TRoadServices& services = RoadServices();
    if (!plan || !services.IntersectionQ1Q2 || !services.IntersectionSecXth)
        return 0;
    TIntersection *first = nullptr, *last = nullptr;
    const int n = plan->GetIntersectionsWithSecRoad_Connected(&road, first, last);
    if (n < 1 || n > 2)
        return 0;
    const TIntersection* found[2] = {first, last};
    for (int i = 0; i < n; ++i) {
        int q2 = 0;
        ends[i].Inter = found[i];
        if (!found[i] || !services.IntersectionQ1Q2(*found[i], ends[i].Q1, q2, ends[i].OnStart))
            return 0;
    }
    return n;
}

// The connection chainage of an end; Otherwise when its corner is not on
// the road.
double ConnectionXth(const TRoundAboutEnd& end, double Otherwise)
{
    const double x = RoadServices().IntersectionSecXth(*end.Inter, end.Q1);
    return x == Undefined || !std::isfinite(x) ? Otherwise : x;
}

}  // namespace

double TRoad::StartXthBetweenRoundAbouts() const
{
    TRoundAboutEnd ends[2];
    const int n = RoundAboutEnds(*this, ends);
    if (n >= 1 && ends[0].OnStart)
        return ConnectionXth(ends[0], 0);
    if (n == 2 && ends[1].OnStart)
        return ConnectionXth(ends[1], 0);
    return 0;
}

double TRoad::EndXthBetweenRoundAbouts() const
{
    TRoundAboutEnd ends[2];
    const int n = RoundAboutEnds(*this, ends);
    if (n == 0)
        return EndXth();
    if (ends[0].OnStart)
        return n == 2 && !ends[1].OnStart ? ConnectionXth(ends[1], EndXth()) : EndXth();
    return ConnectionXth(ends[0], EndXth());
}

}  // namespace vialtro
