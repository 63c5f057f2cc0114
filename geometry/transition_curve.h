#pragma once
// The parabolic transitions of the cubic-parabola family: a curve group of
// transition, arc and transition.
//
// A transition is taken in its local frame like a clothoid (origin at its
// zero-curvature point, x along the tangent there) and is described by the
// abscissa x (not the arc length), its end radius R, its end abscissa L and
// a parameter A. Types (ParabType):
//   0 "Κυβική"            cubic parabola y = x^3 / (6 A^2), A^2 = R L
//   1 "Κυβική ΟΣΕ"        cubic with the coefficient corrected by the end slope
//   2 "Συμμετρική SPTC"   sin(theta) = x^2 / (2 A^2), by series
//   3 "Κυβική διορθωμένη" cubic scaled by (1 + slope^2)^(3/2)
//   4 "4ου Βαθμού"        y = x^4 / (12 A^3), A^3 = R L^2
//   5, 6                  type 2 with its series cut short
// Any other type falls to the cubic formulas (TransitionYAtXRL excepted).
//
// A transition item is a KlothItemType with AParam = A, LenStop = L and
// ParabType = the type.
#include "geometry/clothoid.h"

namespace vialtro {

// The ordinate from the parameter; 0 when x or A is below 1e-4.
void TransitionYAtX(double x, double A, int type, double& y);
// The ordinate from the end values (A = sqrt(L R)); 0 when x or A is below
// 1e-4; y is left unchanged for a type outside 0..6.
void TransitionYAtXRL(double x, double L, double R, int type, double& y);
// The tangent angle in degrees at abscissa x; 0 when x, A or R is below 1e-7.
double TransitionAngle(double x, double A, double R, int type);
// The radius of curvature at abscissa x; 0 when x < 1e-6.
double TransitionRadiusAtX(double x, double R, double L, int type);
// The arc length from the origin to abscissa x; 0 when R < 1e-5, L < 1e-8 or
// x < 1e-5.
double TransitionLengthAtX(double x, double R, double L, int type);
// The same for the whole transition ending at x (L = x).
double TransitionLengthAtXR(double x, double R, int type);
// The abscissa at arc length s (at most 100 evaluations, then a bisection
// over 0 .. s); NaN where no abscissa reaches s (the series do not hold).
double TransitionXAtLength(double s, double R, double L, int type);
// s - s^3 / (40 R^2) for types 0, 1 and 3 unless exact; otherwise the
// inverse of TransitionLengthAtXR. NaN (for R > 0) where the abscissa lies
// past the range in which the type's series hold (see TransitionParams).
double TransitionXAtLengthR(double s, double R, int type, bool exact);
// The shift of the transition A ending on R; 0 when R or L is below 1e-5;
// p is left unchanged when A >= 2R.
void TransitionShift(double A, double R, double& p, int type);
// The same as a result, without the 2R test.
double TransitionShiftOf(double A, double R, int type);
// The end abscissa L whose transition on R has shift p.
double TransitionLengthFromShift(double p, double R, int type);
// Completes a transition on R from A (given 0), L (given 1) or p (given 2).
// False, with the values unchanged, for a value out of range (A >= 2R,
// L >= 4R, p >= R/2) and wherever the transition leaves the range in which
// its series hold: the series of its arc length converges only while its
// slope at the end stays below 1 (for the symmetric transition, the sine of
// its end angle), and its shift must be that of its shape within 1e-6 m.
// With R <= 0 the two other values are 0 (true).
bool TransitionParams(double R, double& A, double& L, double& p, int given, int type);
// The plan point of a transition item at abscissa x.
void TransitionItemPointAt(double x, const KlothItemType& item, double& X, double& Y, int type);

}  // namespace vialtro
