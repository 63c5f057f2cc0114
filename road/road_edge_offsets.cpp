// Where the road's edges lie at a chainage, answered from the cross-section
// stations rather than from the points of the lines: interpolated between
// the two stations around it, with the jump of the slope and ditch lines in
// the middle of an interval where the slope changes class.
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vialtro {

namespace {

// Works out how far a road line lies from its inner line or from the axis at a chainage, and
// places the matching point in the plan. DistFromProperInner is the centre: it picks the station
// interval and interpolates, and for slope and ditch lines whose class changes it takes two values
// at the middle from a BreakBetweenDiaplaces method. The ByXth methods then turn the distance into
// a point square to the axis. Line ids are negative on the left and positive on the right, and the
// stations must lie in order of chainage.
const TDiaPlace& Station(const TRoad& road, int k) { return *road.DiaPlaceList[static_cast<size_t>(k)]; }

// The stations i - 1, i around x (x before station i's chainage); 0 when
// there are fewer than two stations or x is at or past the last one.
int IntervalEnd(const TRoad& road, double x)
{
    const int n = static_cast<int>(road.DiaPlaceList.size());
    // A chainage before the first station is lifted to interval 1, so it is answered from stations
    // 0 and 1. With stations at 0, 20 and 40, x = 25 gives 2 and x = 40 gives 0.
    const int i = std::max(road.FirstDiaplaceAfter(x), 1);
    return i < n ? i : 0;
}

// The first station after x, -1 when none.
int StationAfter(const TRoad& road, double x)
{
    // Callers come here after IntervalEnd gave 0, so with two or more stations the answer is -1;
    // an index comes back for a lone station ahead of x.
    const int i = road.FirstDiaplaceAfter(x);
    return i < static_cast<int>(road.DiaPlaceList.size()) ? i : -1;
}

double LineWidth(const TRoad& road, int id, double x)
{
    const TParLine* line = road.ParLineByID(id);
    if (!line)
        return 0;
    const double w = line->GetWidthAtXth(x);
    return w == Undefined ? 0 : w;
}

bool Zero(double v) { return std::abs(v) < 0.01; }

// The station values of a side that the break rules read.
struct TSideValues {
    // Offsets signed by side, except e and TafBi, which carry no side sign. U + V equals s * e
    // because KatUser cancels: on the left with KatPlatos 4.5, KatUser 5 and TexBegin 8, U is
    // -0.5, V is -3 and e is 3.5.
    double U, T, V, Y, Z, e, TafBi;
    bool A;
};

TSideValues Values(const TDiaPlace& d, int s)
{
    const bool l = s < 0;
    const double katUser = l ? d.KatUserLeft : d.KatUserRight;
    const double katPlatos = l ? d.KatPlatosLeft : d.KatPlatosRight;
    const double texBegin = l ? d.TexBeginLeft : d.TexBeginRight;
    const double taf = l ? d.TafLeft : d.TafRight;
    const double tafBi = l ? d.TafBiLeft : d.TafBiRight;
    // The order must follow the fields of TSideValues; the first seven are doubles, so a swapped
    // pair would still compile.
    return {s * (katUser - katPlatos), s * taf,     s * (texBegin - katUser),
            s * (taf - katUser),       s * (tafBi - katUser), texBegin - katPlatos,
            tafBi,                     l ? d.UseEpendTafrosL : d.UseEpendTafrosR};
}

}  // namespace

// Maps a line to the one its distance is measured from and keeps the side: -142 gives -52, 121
// gives 101. An id not listed maps to itself.
int TRoad::ParIdofProperInner(int ParId)
{
    const int s = ParId < 0 ? -1 : 1;
    switch (std::abs(ParId)) {
    case 52: return s * 51;
    case 102:
    case 111:
    case 121: return s * 101;
    case 141:
    case 142:
    case 143: return s * 52;
    default: return ParId;
    }
}

double TRoad::DistProperInnerFromAxis(int ParId, double Xth) const
{
    const int R = ParIdofProperInner(ParId);
    if (const int i = IntervalEnd(*this, Xth); i > 0) {
        const TDiaPlace& b = Station(*this, i - 1);
        const TDiaPlace& n = Station(*this, i);
        return LineYAtX(b.KiloPos, b.DistFromAxis(R), n.KiloPos, n.DistFromAxis(R), Xth);
    }
    if (const int a = StationAfter(*this, Xth); a >= 0)
        return Station(*this, a).DistFromAxis(R);
    return 0;
}

// Gives the shifts that the break methods add to values measured from KatUser: ZA goes with V, ZD
// with Y and Z. Both start as the mean U of the two stations and are replaced together at the end,
// so a crossing refused by either check leaves the mean in both.
void TRoad::BreakCornerShifts(int ParId, int i, double L, double& ZA, double& ZD) const
{
    const int s = ParId < 0 ? -1 : 1;
    const TDiaPlace& b = Station(*this, i - 1);
    const TDiaPlace& n = Station(*this, i);
    const double mid = (b.KiloPos + n.KiloPos) / 2;
    const double Um = (Values(b, s).U + Values(n, s).U) / 2;
    ZA = ZD = Um;
    const auto& crossings = RoadServices().CornerIslandCrossings;
    double deck = 0, pavement = 0;
    bool hasPavement = false;
    if (!crossings || !crossings(*this, s, mid, L, deck, hasPavement, pavement))
        return;
    double ab = s * std::abs(deck);
    if (std::abs(LineWidth(*this, s * 102, mid) + LineWidth(*this, s * 101, mid) - ab) > 0.8)
        return;
    ab -= LineWidth(*this, s * 101, mid);
    double ac = 0;
    if (hasPavement) {
        ac = s * std::abs(pavement);
        if (std::abs(LineWidth(*this, s * 52, mid) - ac) > 0.8)
            return;
        ac -= LineWidth(*this, s * 52, mid);
    }
    ZA = ab;
    ZD = ab - ac;
}

double TRoad::BreakBetweenDiaplacesBegP(int ParId, int i, double& W1, double& W2) const
{
    const int s = ParId < 0 ? -1 : 1;
    const TDiaPlace& b = Station(*this, i - 1);
    const TDiaPlace& n = Station(*this, i);
    const double mid = (b.KiloPos + n.KiloPos) / 2;
    double ZA = 0, ZD = 0;
    BreakCornerShifts(ParId, i, 20, ZA, ZD);
    const TSideValues p = Values(b, s), c = Values(n, s);
    const bool sameZero = SameZeroState(p.T, c.T);
    if (s * p.V > s * c.V) {
        if (p.A && sameZero) {
            W1 = W2 = (p.V + p.U + c.V + c.U) / 2;
        } else {
            // On the right with p.V 3, c.V 1, ZA 0.5, p.A false and p.T zero, W1 is 3.5 and W2 is
            // 1.5, a step of 2 at the middle.
            W1 = (p.A || Zero(p.T)) ? p.V + ZA : p.Y + ZD;
            W2 = (Zero(p.T) || !p.A) ? c.V + ZA : p.Y + ZD;
        }
    } else if (c.A && sameZero) {
        W1 = W2 = (p.V + p.U + c.V + c.U) / 2;
    } else {
        W1 = (c.A && !Zero(c.T)) ? c.Y + ZD : p.V + ZA;
        W2 = (c.A || Zero(c.T)) ? c.V + ZA : c.Y + ZD;
    }
    return mid;
}

double TRoad::BreakBetweenDiaplacesEndP(int ParId, int i, double& W1, double& W2) const
{
    const int s = ParId < 0 ? -1 : 1;
    const TDiaPlace& b = Station(*this, i - 1);
    const TDiaPlace& n = Station(*this, i);
    const double mid = (b.KiloPos + n.KiloPos) / 2;
    double ZA = 0, ZD = 0;
    BreakCornerShifts(ParId, i, 10, ZA, ZD);
    const TSideValues p = Values(b, s), c = Values(n, s);
    const bool sameZero = SameZeroState(p.T, c.T);
    if (p.A && c.A && sameZero) {
        W1 = W2 = (p.V + p.U + c.V + c.U) / 2;
    } else if (p.A != c.A && !sameZero) {
        W1 = W2 = s * std::max(p.e, c.e);
    } else if (p.e < c.e) {
        W2 = !Zero(c.T) ? c.Y + ZD : s * c.e;
        W1 = W2;
        // Z + U is TafBi measured from KatPlatos, which makes it comparable with e. On the right
        // with c.T set, c.Y 5, c.Z 4 and U and ZD 0, W2 is 5; W1 is 4 for p.e 2, but 4.5 for p.e
        // 4.5.
        if (!Zero(c.TafBi))
            W1 = p.e < std::abs(c.Z + c.U) ? c.Z + ZD : s * p.e;
    } else {
        W1 = !Zero(p.T) ? p.Y + ZD : s * p.e;
        W2 = W1;
        if (!Zero(p.TafBi))
            W2 = c.e < std::abs(p.Z + p.U) ? p.Z + ZD : s * c.e;
    }
    return mid;
}

double TRoad::BreakBetweenDiaplacesTafros(int ParId, int i, double& W1, double& W2) const
{
    const int s = ParId < 0 ? -1 : 1;
    const int a = std::abs(ParId);
    const TDiaPlace& b = Station(*this, i - 1);
    const TDiaPlace& n = Station(*this, i);
    const auto ditch = [&](const TDiaPlace& d, double& e, double& c, bool& L) {
        const bool l = s < 0;
        const double v = a == 141 ? (l ? d.TafLeft : d.TafRight)
                                  : a == 142 ? (l ? d.TafBiLeft : d.TafBiRight) : (l ? d.TafBoLeft : d.TafBoRight);
        const double odoUser = l ? d.OdoUserLeft : d.OdoUserRight;
        e = v < 0.001 ? 0 : s * (v - odoUser);
        c = s * ((l ? d.KatUserLeft : d.KatUserRight) - odoUser);
        L = l ? d.UseEpendTafrosL : d.UseEpendTafrosR;
    };
    double e0 = 0, c0 = 0, e1 = 0, c1 = 0;
    bool L0 = false, L1 = false;
    ditch(b, e0, c0, L0);
    ditch(n, e1, c1, L1);
    const double Q = (c0 + c1) / 2;
    // The ditch keeps its station's distance from KatUser while KatUser moves to the mean Q: with
    // e0 4, c0 1 and c1 2, Q is 1.5 and W1 is 4.5.
    W1 = e0 - c0 + Q;
    W2 = e1 - c1 + Q;
    if (SameZeroState(e0, e1) && L0 == L1)
        return Undefined;
    const double mid = (b.KiloPos + n.KiloPos) / 2;
    const double X = LineWidth(*this, s * 102, mid) + LineWidth(*this, s * 101, mid) - LineWidth(*this, s * 52, mid);
    if (SameZeroState(e0, e1)) {
        // Here the stations agree on having a ditch and differ in UseEpendTafros: the half with
        // the larger width gets X and the other drops to 0.
        if (std::abs(W2) > std::abs(W1) && std::abs(W2) > std::abs(c1)) {
            W1 = 0;
            W2 = X;
        } else if (std::abs(W2) < std::abs(W1) && std::abs(W1) > std::abs(c0)) {
            W1 = X;
            W2 = 0;
        } else {
            W1 = W2 = (e0 + e1) / 2;
        }
    } else {
        if (s * W2 > s * W1 && s * W2 > s * c1)
            W1 = X;
        if (s * W1 > s * W2 && s * W1 > s * c0)
            W2 = X;
    }
    return mid;
}

double TRoad::DistFromProperInner(int ParId, double Xth, int& XthPranType, int& XthMainTafros) const
{
    XthPranType = XthMainTafros = 0;
    const bool left = ParId < 0;
    const double s = left ? -1 : 1;
    const auto flags = [&](const TDiaPlace& d) {
        XthPranType = d.PranColor(left);
        XthMainTafros = d.TafrosUsed(left);
    };
    const int i = IntervalEnd(*this, Xth);
    if (i == 0) {
        const int after = StationAfter(*this, Xth);
        if (after < 0)
            return 0;
        flags(Station(*this, after));
        return Station(*this, after).DistFromProper(ParId, true);
    }
    const TDiaPlace& b = Station(*this, i - 1);
    const TDiaPlace& n = Station(*this, i);
    flags(b);
    const int a = std::abs(ParId);
    if (a == 52 || a == 102)
        return LineYAtX(b.KiloPos, b.DistFromProper(ParId, true), n.KiloPos, n.DistFromProper(ParId, true), Xth);
    if (SamePranes(b.PranType, n.PranType, ParId))
        return LineYAtX(b.KiloPos, b.DistFromProper(ParId, false), n.KiloPos, n.DistFromProper(ParId, false), Xth);
    if (a != 111 && a != 121 && a != 141 && a != 142 && a != 143)
        return 0;
    double W1 = 0, W2 = 0;
    const double xb = a == 111   ? BreakBetweenDiaplacesBegP(ParId, i, W1, W2)
                      : a == 121 ? BreakBetweenDiaplacesEndP(ParId, i, W1, W2)
                                 : BreakBetweenDiaplacesTafros(ParId, i, W1, W2);
    // W1 + W2 reduces to e0 + e1, since the two c values cancel against twice Q. The whole
    // interval therefore gets the mean of the two ditch widths, and just the flags switch at the
    // middle.
    if (xb == Undefined) {
        if (Xth > (b.KiloPos + n.KiloPos) / 2)
            flags(n);
        return std::abs(W1 + W2) / 2;
    }
    // Multiplying by s turns the signed break values into outward distances. With stations at 100
    // and 120 giving 3 and 1, W1 3.5 and W2 1.5, chainage 105 gives 3.25 and 115 gives 1.25; 110
    // itself belongs to the second half.
    if (Xth < xb)
        return LineYAtX(b.KiloPos, b.DistFromProper(ParId, false), xb, s * W1, Xth);
    flags(n);
    return LineYAtX(xb, s * W2, n.KiloPos, n.DistFromProper(ParId, false), Xth);
}

double TRoad::DistFromAxisByXth(int ParId, double Xth, TRealPoint& Point, int& XthPranType,
                                int& XthMainTafros) const
{
    double d = DistFromProperInner(ParId, Xth, XthPranType, XthMainTafros);
    TRealPoint P{0, 0};
    const double a = ItemsofAxis(Xth, P);
    if (a == Undefined) {
        Point = {0, 0};
        return d;
    }
    d += std::max(DistProperInnerFromAxis(ParId, Xth), 0.0);
    // The left side lies at the axis direction plus 90 degrees, the right side at minus 90.
    Point = PolarPoint(P, d, a - (ParId < 0 ? -90 : 90));
    return d;
}

double TRoad::DistFromAxisByXth(int ParId, double Xth, TRealPoint& Point) const
{
    int t = 0, m = 0;
    return DistFromAxisByXth(ParId, Xth, Point, t, m);
}

// Point lies ExtraPlatos outside the inner line, not on line ParId, while the result is still the
// distance of ParId from that inner line.
double TRoad::PointofProperByXth(int ParId, double Xth, double ExtraPlatos, TRealPoint& Point) const
{
    int t = 0, m = 0;
    const double d = DistFromProperInner(ParId, Xth, t, m);
    TRealPoint P{0, 0};
    const double a = ItemsofAxis(Xth, P);
    if (a == Undefined)
        Point = {0, 0};
    else
        Point = PolarPoint(P, ExtraPlatos + std::max(DistProperInnerFromAxis(ParId, Xth), 0.0),
                           a - (ParId < 0 ? -90 : 90));
    return d;
}

// Places the same point as DistFromAxisByXth, but the result leaves out the inner line's distance
// from the axis.
double TRoad::DistFromProperByXth(int ParId, double Xth, TRealPoint& Point, int& XthPranType,
                                  int& XthMainTafros) const
{
    const double d = DistFromProperInner(ParId, Xth, XthPranType, XthMainTafros);
    TRealPoint P{0, 0};
    const double a = ItemsofAxis(Xth, P);
    if (a == Undefined)
        Point = {0, 0};
    else
        Point = PolarPoint(P, d + std::max(DistProperInnerFromAxis(ParId, Xth), 0.0), a - (ParId < 0 ? -90 : 90));
    return d;
}

double TRoad::DistFromProperByXth(int ParId, double Xth, TRealPoint& Point) const
{
    int t = 0, m = 0;
    return DistFromProperByXth(ParId, Xth, Point, t, m);
}

bool TRoad::CheckCreatePar(int ParId, int i1, int i2) const
{
    const int a = std::abs(ParId);
    if (a != 142 && a != 143)
        return true;
    const int s = ParId < 0 ? -1 : 1;
    const TParLine* twin = ParLineByID(s * (a == 142 ? 143 : 142));
    if (!twin || twin->Count() == 0)
        return true;
    if (i2 < i1)
        return false;
    const int n = static_cast<int>(DiaPlaceList.size());
    for (int k = std::max(i1, 0); k <= std::min(i2, n - 1); ++k) {
        const TDiaPlace& d = Station(*this, k);
        if (s < 0 ? d.TafBiLeft != d.TafBoLeft : d.TafBiRight != d.TafBoRight)
            return true;
    }
    return false;
}

namespace {

// The value shared by the stations inside (Xth1, Xth2] and their
// neighbours just outside; differ when they do not agree, none when no
// station is inside.
template <class F>
int SegmentValue(const TRoad& road, double Xth1, double Xth2, F value, int differ, int none)
{
    const int n = static_cast<int>(road.DiaPlaceList.size());
    int first = -1, last = -1;
    for (int k = 0; k < n; ++k) {
        const double x = Station(road, k).KiloPos;
        if (Xth1 < x && x <= Xth2) {
            if (first < 0)
                first = k;
            last = k;
        }
    }
    if (first < 0)
        return none;
    // The stations inside form one block, widened here by one station each way where there is one.
    // With stations at 0, 20, 40 and 60 and the segment (10, 40], all four must agree.
    const int v = value(Station(road, first));
    for (int k = std::max(first - 1, 0); k <= std::min(last + 1, n - 1); ++k)
        if (value(Station(road, k)) != v)
            return differ;
    return v;
}

}  // namespace

int TRoad::SegmentPranColor(double Xth1, double Xth2, bool Left) const
{
    // Stations that disagree give 0, a segment without stations gives -1.
    return SegmentValue(*this, Xth1, Xth2, [Left](const TDiaPlace& d) { return d.PranColor(Left); }, 0, -1);
}

int TRoad::SegmentTafros(double Xth1, double Xth2, bool Left) const
{
    return SegmentValue(*this, Xth1, Xth2, [Left](const TDiaPlace& d) { return d.TafrosUsed(Left); }, 1, 1);
}

}  // namespace vialtro
