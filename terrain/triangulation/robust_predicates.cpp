#include "terrain/triangulation/robust_predicates.h"

#include <cmath>
#include <vector>

// Built with -ffp-contract=off: every error-free transformation below relies
// on each operation being rounded once, in double precision.

namespace vialtro {
namespace {

constexpr double Eps = PredicateEpsilon;
constexpr double ResultErrBound = (3.0 + 8.0 * Eps) * Eps;
constexpr double CcwErrBoundA = (3.0 + 16.0 * Eps) * Eps;
constexpr double CcwErrBoundB = (2.0 + 12.0 * Eps) * Eps;
constexpr double IccErrBoundA = (10.0 + 96.0 * Eps) * Eps;
constexpr double IccErrBoundB = (4.0 + 48.0 * Eps) * Eps;

// a + b = x + y exactly.
inline void TwoSum(double a, double b, double& x, double& y) {
    x = a + b;
    double bv = x - a;
    double av = x - bv;
    y = (a - av) + (b - bv);
}
inline void TwoDiff(double a, double b, double& x, double& y) {
    x = a - b;
    double bv = a - x;
    double av = x + bv;
    y = (a - av) + (bv - b);
}
inline void Split(double a, double& hi, double& lo) {
    double c = PredicateSplitter * a;
    double big = c - a;
    hi = c - big;
    lo = a - hi;
}
// a * b = x + y exactly.
inline void TwoProduct(double a, double b, double& x, double& y) {
    x = a * b;
    double ahi, alo, bhi, blo;
    Split(a, ahi, alo);
    Split(b, bhi, blo);
    double err1 = x - (ahi * bhi);
    double err2 = err1 - (alo * bhi);
    double err3 = err2 - (ahi * blo);
    y = (alo * blo) - err3;
}

using Expansion = std::vector<double>;

// Sum of two expansions (increasing magnitude, nonoverlapping), zeros dropped.
Expansion Add(const Expansion& e, const Expansion& f) {
    if (e.empty()) return f;
    if (f.empty()) return e;
    // Grow-expansion of each component of f into the running sum.
    Expansion q = e;
    for (double b : f) {
        Expansion r;
        r.reserve(q.size() + 1);
        double Q = b;
        for (double a : q) {
            double s, t;
            TwoSum(Q, a, s, t);
            if (t != 0.0) r.push_back(t);
            Q = s;
        }
        if (Q != 0.0 || r.empty()) r.push_back(Q);
        q.swap(r);
    }
    return q;
}
Expansion Negate(Expansion e) {
    for (double& v : e) v = -v;
    return e;
}
// Expansion times a double, zeros dropped.
Expansion Scale(const Expansion& e, double b) {
    Expansion h;
    h.reserve(2 * e.size());
    if (e.empty() || b == 0.0) return h;
    double Q, hh;
    TwoProduct(e[0], b, Q, hh);
    if (hh != 0.0) h.push_back(hh);
    for (size_t i = 1; i < e.size(); ++i) {
        double p1, p0;
        TwoProduct(e[i], b, p1, p0);
        double s, t;
        TwoSum(Q, p0, s, t);
        if (t != 0.0) h.push_back(t);
        TwoSum(p1, s, Q, t);
        if (t != 0.0) h.push_back(t);
    }
    if (Q != 0.0 || h.empty()) h.push_back(Q);
    return h;
}
Expansion Mul(const Expansion& e, const Expansion& f) {
    Expansion r;
    for (double b : f) r = Add(r, Scale(e, b));
    return r;
}
double Sign(const Expansion& e) {
    for (size_t i = e.size(); i-- > 0;)
        if (e[i] != 0.0) return e[i];
    return 0.0;
}
double Estimate(const Expansion& e) {
    double s = 0;
    for (double v : e) s += v;
    return s;
}
// The exact difference a - b as an expansion.
Expansion Diff(double a, double b) {
    double x, y;
    TwoDiff(a, b, x, y);
    Expansion r;
    if (y != 0.0) r.push_back(y);
    if (x != 0.0 || r.empty()) r.push_back(x);
    return r;
}
// a*d - b*c of doubles, exactly.
Expansion Cross(double a, double d, double b, double c) {
    double x1, y1, x2, y2;
    TwoProduct(a, d, x1, y1);
    TwoProduct(b, c, x2, y2);
    Expansion p{y1, x1};
    Expansion q{-y2, -x2};
    // drop zeros
    Expansion pp, qq;
    for (double v : p)
        if (v != 0.0) pp.push_back(v);
    for (double v : q)
        if (v != 0.0) qq.push_back(v);
    return Add(pp, qq);
}

double Orient2DExact(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c) {
    Expansion acx = Diff(a.X, c.X), acy = Diff(a.Y, c.Y);
    Expansion bcx = Diff(b.X, c.X), bcy = Diff(b.Y, c.Y);
    return Sign(Add(Mul(acx, bcy), Negate(Mul(acy, bcx))));
}

}  // namespace

double Orient2D(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c) {
    double detleft = (a.X - c.X) * (b.Y - c.Y);
    double detright = (a.Y - c.Y) * (b.X - c.X);
    double det = detleft - detright;
    double detsum;
    if (detleft > 0.0) {
        if (detright <= 0.0) return det;
        detsum = detleft + detright;
    } else if (detleft < 0.0) {
        if (detright >= 0.0) return det;
        detsum = -detleft - detright;
    } else {
        return det;
    }
    double errbound = CcwErrBoundA * detsum;
    if (det >= errbound || -det >= errbound) return det;
    // Exact determinant of the rounded differences when they are exact.
    double acx, acy, bcx, bcy;
    double t1, t2, t3, t4;
    TwoDiff(a.X, c.X, acx, t1);
    TwoDiff(b.X, c.X, bcx, t2);
    TwoDiff(a.Y, c.Y, acy, t3);
    TwoDiff(b.Y, c.Y, bcy, t4);
    Expansion B = Cross(acx, bcy, acy, bcx);
    double est = Estimate(B);
    if (t1 == 0.0 && t2 == 0.0 && t3 == 0.0 && t4 == 0.0) return Sign(B);
    errbound = CcwErrBoundB * detsum;
    if (est >= errbound || -est >= errbound) return est;
    return Orient2DExact(a, b, c);
}

double InCircle(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c, TPredicatePoint d) {
    double adx = a.X - d.X, ady = a.Y - d.Y;
    double bdx = b.X - d.X, bdy = b.Y - d.Y;
    double cdx = c.X - d.X, cdy = c.Y - d.Y;
    double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    double alift = adx * adx + ady * ady;
    double cdxady = cdx * ady, adxcdy = adx * cdy;
    double blift = bdx * bdx + bdy * bdy;
    double adxbdy = adx * bdy, bdxady = bdx * ady;
    double clift = cdx * cdx + cdy * cdy;
    double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                       (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                       (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    double errbound = IccErrBoundA * permanent;
    if (det > errbound || -det > errbound) return det;
    return InCircleAdapt(a, b, c, d, permanent);
}

double InCircleAdapt(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c, TPredicatePoint d,
                     double permanent) {
    double adx, ady, bdx, bdy, cdx, cdy;
    double adxt, adyt, bdxt, bdyt, cdxt, cdyt;
    TwoDiff(a.X, d.X, adx, adxt);
    TwoDiff(a.Y, d.Y, ady, adyt);
    TwoDiff(b.X, d.X, bdx, bdxt);
    TwoDiff(b.Y, d.Y, bdy, bdyt);
    TwoDiff(c.X, d.X, cdx, cdxt);
    TwoDiff(c.Y, d.Y, cdy, cdyt);
    // Stage B: the exact determinant of the rounded differences.
    Expansion bc = Cross(bdx, cdy, cdx, bdy);
    Expansion ca = Cross(cdx, ady, adx, cdy);
    Expansion ab = Cross(adx, bdy, bdx, ady);
    auto lifted = [](const Expansion& m, double x, double y) {
        return Add(Scale(Scale(m, x), x), Scale(Scale(m, y), y));
    };
    Expansion fin = Add(Add(lifted(bc, adx, ady), lifted(ca, bdx, bdy)), lifted(ab, cdx, cdy));
    double det = Estimate(fin);
    double errbound = IccErrBoundB * permanent;
    if (det >= errbound || -det >= errbound) return det;
    if (adxt == 0.0 && adyt == 0.0 && bdxt == 0.0 && bdyt == 0.0 && cdxt == 0.0 && cdyt == 0.0) {
        return Sign(fin);
    }
    // The differences were rounded: the whole determinant in exact
    // arithmetic on the exact differences.
    Expansion ax = Diff(a.X, d.X), ay = Diff(a.Y, d.Y);
    Expansion bx = Diff(b.X, d.X), by = Diff(b.Y, d.Y);
    Expansion cx = Diff(c.X, d.X), cy = Diff(c.Y, d.Y);
    Expansion mbc = Add(Mul(bx, cy), Negate(Mul(cx, by)));
    Expansion mca = Add(Mul(cx, ay), Negate(Mul(ax, cy)));
    Expansion mab = Add(Mul(ax, by), Negate(Mul(bx, ay)));
    auto lift = [](const Expansion& x, const Expansion& y) { return Add(Mul(x, x), Mul(y, y)); };
    Expansion e = Add(Add(Mul(lift(ax, ay), mbc), Mul(lift(bx, by), mca)), Mul(lift(cx, cy), mab));
    return Sign(e);
}

}  // namespace vialtro
