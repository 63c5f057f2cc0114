#pragma once
// The clothoid (Euler spiral) kernel of road alignments, junction corners,
// ramps and the user's drawing.
//
// A clothoid is taken in its local frame: origin at its point of zero
// curvature, x along the tangent there, y towards the side it bends to. With
// parameter A (A^2 = R L at the point of radius R and arc length L) the
// tangent angle at arc length L is tau = L^2 / (2 A^2) radians, L / (2R) at
// the end on radius R. The shift p of a clothoid ending on R is the offset of
// the shifted circle from the tangent, p = y(L) - R (1 - cos tau).
//
// Lengths in metres, angles in degrees unless a routine says radians. Every
// iteration stops at a fixed cap and returns its last value.
#include "core/real_point.h"

#include <cstdint>

namespace vialtro {

// One clothoid or transition of a computed curve group, placed in the plan.
struct KlothItemType {
    double Xstart = 0.0;  // plan point where the item begins
    double Ystart = 0.0;
    double XStop = 0.0;  // plan point where the item ends
    double YStop = 0.0;
    double XstartL = 0.0;  // origin of the local frame (zero curvature)
    double YstartL = 0.0;
    double XStopL = 0.0;  // a second point on the local x axis
    double YStopL = 0.0;
    double AParam = 0.0;    // clothoid parameter A (a transition's parameter)
    double LenStart = 0.0;  // arc length (a transition's abscissa) from the
    double LenStop = 0.0;   // local origin to the item's start and end
    double LineAngle = 0.0;  // direction of the local x axis, degrees
    double CAngle = 0.0;     // cosine and sine of LineAngle
    double SAngle = 0.0;
    double CRAngle = 0.0;  // cosine and sine of LineAngle - 90 (local y, to the right)
    double SRAngle = 0.0;
    bool FirstKloth = false;  // run from its zero-curvature end (an entering clothoid)
    std::int32_t DevSign = 0;    // +1 or -1: -1 bends the curve left of the x axis
    std::int32_t ParabType = 0;  // transition type of a transition item

    // The plan point at length L from the item's start: the start for L < 0,
    // the end beyond the item's length, else KlothItemPointAt(L).
    TRealPoint GetPoint(double L) const;
};
using PKlothItem = KlothItemType*;

// The clothoids and transitions of a curve group as their users describe them.
struct KlothItemsType {
    double Xstart = 0.0;
    double Ystart = 0.0;
    double XStop = 0.0;
    double YStop = 0.0;
    double XstartAxis = 0.0;
    double YstartAxis = 0.0;
    double XStopAxis = 0.0;
    double YStopAxis = 0.0;
    double XstartL = 0.0;
    double YstartL = 0.0;
    double XStopL = 0.0;
    double YStopL = 0.0;
    double Radius = 0.0;
    double Length = 0.0;
    double LenStart = 0.0;
    double LenStop = 0.0;
    double DPlatos = 0.0;
    double DMikos = 0.0;
    std::uint8_t DIdStart = 0;
    std::uint8_t DIdStop = 0;
    bool FirstCurveD = false;
    double CurveDRad = 0.0;
    double DLenStart = 0.0;
    double DLenStop = 0.0;
    double LineAngle = 0.0;
    double CAngle = 0.0;
    double SAngle = 0.0;
    double CRAngle = 0.0;
    double SRAngle = 0.0;
    double CorrAngle = 0.0;
    bool FirstKloth = false;
    std::int32_t DevSign = 0;
};

// ---- Points ----

// Local coordinates at arc length L: the Fresnel integrals of the clothoid.
// x = y = 0 when L < 1e-5 or A < 1e-5.
void KlothXY(double L, double A, double& x, double& y);
// KlothXY, except that beyond the 90-degree point (A > R sqrt(pi)) the point
// at L = pi R of the clothoid A = R sqrt(pi) is given.
void KlothXYLimited(double R, double L, double A, double& x, double& y);
// The end point (x, y), the abscissa xm of the circle centre, R sin tau and tau
// in degrees of the clothoid (A, L) ending on R with shift p; all 0 for R <= 0.
void KlothElements(double R, double L, double A, double p, double& x, double& y, double& xm, double& rSinTau,
                   double& tau);
// The same without the 90-degree limit.
void KlothElementsUnlimited(double R, double L, double A, double p, double& x, double& y, double& xm,
                            double& rSinTau, double& tau);
// x and y at arc length L of the clothoid with A^2 = R Lt (a negative R Lt
// bends it the other way); 0 when R = 0 or Lt = 0.
double ClothoidXAtLength(double R, double Lt, double L);
double ClothoidYAtLength(double R, double Lt, double L);
// The arc length with ClothoidXAtLength = x (at most 1000 corrections).
double ClothoidLengthAtX(double x, double R, double Lt);
double ClothoidYAtX(double R, double Lt, double x);

// ---- Inverse problems ----

// L with x(L) = x; 0 when A or x is below 1e-5.
double KlothLengthAtX(double A, double x);
// As KlothLengthAtX, never beyond the 90-degree point L = A sqrt(pi): reached
// tells whether x was reached there, largestX is x(A sqrt(pi)) (Undefined
// when the iteration cap ended the search).
double KlothLengthAtXLimited(double A, double x, bool& reached, double& largestX);
double KlothYAtX(double A, double x);
// L with y(L) = y, by a halving search.
double KlothLengthAtY(double A, double y);
double KlothXAtY(double A, double y);
// A of the clothoid from the origin through (x, y); 0 unless x, y > 0.
double KlothParamThroughPoint(double x, double y);
// The parameter (searched from A) of the clothoid on which the point at the
// abscissa x(y1) + dx has the ordinate y2.
double KlothParamForOrdinates(double A, double dx, double y1, double y2);

// ---- Shift and completion ----

// p of the clothoid A ending on R; 0 when R or L = A^2/R is below 1e-5; p is
// left unchanged when A >= 2R.
void KlothShift(double A, double R, double& p);
// The same p as a result, without the 2R limit.
double KlothShiftOf(double A, double R);
// The length L whose clothoid on R (A = sqrt(L R)) has shift p.
double KlothLengthFromShift(double p, double R);
// A = R sqrt(tau pi / 90): the clothoid that turns through tau degrees on R.
double KlothParamFromAngle(double R, double tau);
bool KlothParamFits(double R, double A, double tau);
// Whether both clothoids' tangent angles fit into the deflection (degrees).
bool KlothsFitAngle(double R, double A1, double A2, double deflection);
// Completes a clothoid on R from A (given 0), L (given 1) or p (given 2);
// false, with A, L and p untouched, when the given value is out of range.
bool KlothParams(double R, double& A, double& L, double& p, int given);

// ---- Radius from a tangent length (clothoid, arc, clothoid at one vertex) ----

// R giving the tangent length T at deflection D (degrees) with the clothoid
// parameters fixed; 0 when D <= 0.001 or T <= 0.005.
double KlothRadiusFromTangentByParams(double D, double T, double A1, double A2);
// The same with the clothoid lengths fixed.
double KlothRadiusFromTangentByLengths(double D, double T, double L1, double L2);
// Keeps the lengths that A1 and A2 have on the old R and recomputes R, A1, A2.
void KlothRadiusFromTangentKeepLengths(double D, double T, double& R, double& A1, double& A2);

// ---- Clothoid items ----

void ClearKlothItem(KlothItemType& item);
// The plan point at arc length s from the item's local origin.
void KlothItemPointAt(double s, const KlothItemType& item, double& x, double& y);
// The points of the item, one per metre (at least two), in running order,
// the start first when includeStart; for each point Out(x, y) is called.
// The plan drawing passes the engine's polyline vertex call.
template <class Emit>
void DrawKlothItem(const KlothItemType& item, bool includeStart, Emit&& Out);
// Appends the item's points every 0.25 m to a drawing point array (only X
// and Y set).
void KlothItemToDrawPnts(TDrawPntArray& points, const KlothItemType& item, bool includeStart);

namespace kloth_internal {
// The number of steps of an item of length b at the spacing, at least 2 and
// bounded; 0 when there is nothing to draw.
long long ItemStepCount(double b, double spacing);
}  // namespace kloth_internal

// The points of the item at the given spacing (see DrawKlothItem).
template <class Emit>
void ForEachKlothItemPoint(const KlothItemType& item, double spacing, bool includeStart, Emit&& Out)
{
    const double b = item.LenStart > item.LenStop ? item.LenStart - item.LenStop : item.LenStop - item.LenStart;
    const long long count = kloth_internal::ItemStepCount(b, spacing);
    if (count == 0)
        return;
    double e = item.FirstKloth ? item.LenStart : item.LenStop;
    const double step = item.FirstKloth ? b / count : -b / count;
    double x, y;
    if (includeStart) {
        KlothItemPointAt(e, item, x, y);
        Out(x, y);
    }
    for (long long i = 0; i < count; ++i) {
        const double g = e + step;
        e = g < 0 ? 0.0 : g;
        KlothItemPointAt(e, item, x, y);
        Out(x, y);
        if (g < 0)
            break;
    }
}

template <class Emit>
void DrawKlothItem(const KlothItemType& item, bool includeStart, Emit&& Out)
{
    ForEachKlothItemPoint(item, 1.0, includeStart, Out);
}

}  // namespace vialtro
