#pragma once
// Exact-sign plane predicates on doubles: a cheap floating-point filter with
// a forward error bound, and exact expansion arithmetic when the filter
// cannot decide. Only the sign of a result is exact.

namespace vialtro {

struct TPredicatePoint {
    double X, Y;
};

// Positive when A, B, C turn counter-clockwise, negative clockwise, zero when
// collinear.
double Orient2D(TPredicatePoint A, TPredicatePoint B, TPredicatePoint C);

// Positive when D lies inside the circle through A, B, C taken
// counter-clockwise, negative outside, zero on it; clockwise A, B, C negate
// the sign.
double InCircle(TPredicatePoint A, TPredicatePoint B, TPredicatePoint C, TPredicatePoint D);
// The exact stages of InCircle; Permanent bounds the determinant's terms.
double InCircleAdapt(TPredicatePoint A, TPredicatePoint B, TPredicatePoint C, TPredicatePoint D,
                     double Permanent);

// The splitter 2^27 + 1 and the unit roundoff 2^-53.
inline constexpr double PredicateSplitter = 134217729.0;
inline constexpr double PredicateEpsilon = 1.1102230246251565e-16;

}  // namespace vialtro
