#include "terrain/triangulation/robust_predicates.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// Built with -ffp-contract=off: every error-free transformation below relies
// on each operation being rounded once, in double precision.
//
// Expansions are arrays of doubles in increasing magnitude, nonoverlapping,
// with zero components dropped (a zero expansion keeps one zero). Every
// buffer lives on the stack: a product of k input differences has a bounded
// number of components, so the sizes below are the worst cases and no
// operation allocates.

namespace vialtro {
namespace {

constexpr double Eps = PredicateEpsilon;
constexpr double ResultErrBound = (3.0 + 8.0 * Eps) * Eps;
constexpr double CcwErrBoundA = (3.0 + 16.0 * Eps) * Eps;
constexpr double CcwErrBoundB = (2.0 + 12.0 * Eps) * Eps;
constexpr double CcwErrBoundC = (9.0 + 64.0 * Eps) * Eps * Eps;
constexpr double IccErrBoundA = (10.0 + 96.0 * Eps) * Eps;
constexpr double IccErrBoundB = (4.0 + 48.0 * Eps) * Eps;
constexpr double IccErrBoundC = (44.0 + 576.0 * Eps) * Eps * Eps;

// |a| >= |b|: a + b = x + y exactly.
inline void FastTwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a;
    y = b - bv;
}
// a + b = x + y exactly.
inline void TwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}
// The roundoff y of x = a - b.
inline double TwoDiffTail(double a, double b, double x)
{
    const double bv = a - x;
    const double av = x + bv;
    return (a - av) + (bv - b);
}
inline void TwoDiff(double a, double b, double& x, double& y)
{
    x = a - b;
    y = TwoDiffTail(a, b, x);
}
inline void Split(double a, double& hi, double& lo)
{
    const double c = PredicateSplitter * a;
    const double big = c - a;
    hi = c - big;
    lo = a - hi;
}
// a * b = x + y exactly.
inline void TwoProduct(double a, double b, double& x, double& y)
{
    x = a * b;
    double ahi, alo, bhi, blo;
    Split(a, ahi, alo);
    Split(b, bhi, blo);
    const double err1 = x - (ahi * bhi);
    const double err2 = err1 - (alo * bhi);
    const double err3 = err2 - (ahi * blo);
    y = (alo * blo) - err3;
}
// a * a = x + y exactly.
inline void Square(double a, double& x, double& y)
{
    x = a * a;
    double ahi, alo;
    Split(a, ahi, alo);
    const double err1 = x - (ahi * ahi);
    const double err3 = err1 - ((ahi + ahi) * alo);
    y = (alo * alo) - err3;
}
// (a1 + a0) - b as three components.
inline void TwoOneDiff(double a1, double a0, double b, double& x2, double& x1, double& x0)
{
    double i;
    TwoDiff(a0, b, i, x0);
    TwoSum(a1, i, x2, x1);
}
inline void TwoOneSum(double a1, double a0, double b, double& x2, double& x1, double& x0)
{
    double i;
    TwoSum(a0, b, i, x0);
    TwoSum(a1, i, x2, x1);
}
// (a1 + a0) - (b1 + b0) as the four-component expansion x.
inline void TwoTwoDiff(double a1, double a0, double b1, double b0, double* x)
{
    double j, z;
    TwoOneDiff(a1, a0, b0, j, z, x[0]);
    TwoOneDiff(j, z, b1, x[3], x[2], x[1]);
}
inline void TwoTwoSum(double a1, double a0, double b1, double b0, double* x)
{
    double j, z;
    TwoOneSum(a1, a0, b0, j, z, x[0]);
    TwoOneSum(j, z, b1, x[3], x[2], x[1]);
}
// a * d - b * c of doubles as a four-component expansion.
inline void CrossProduct(double a, double d, double b, double c, double* x)
{
    double p1, p0, q1, q0;
    TwoProduct(a, d, p1, p0);
    TwoProduct(b, c, q1, q0);
    TwoTwoDiff(p1, p0, q1, q0, x);
}

// h = e + f; h has room for elen + flen components. Returns h's length.
int FastExpansionSumZeroElim(int elen, const double* e, int flen, const double* f, double* h)
{
    int ei = 0, fi = 0, hi = 0;
    double Q, Qnew, hh;
    double enow = e[0], fnow = f[0];
    // The smaller of the two heads goes first.
    if ((fnow > enow) == (fnow > -enow)) {
        Q = enow;
        if (++ei < elen) enow = e[ei];
    } else {
        Q = fnow;
        if (++fi < flen) fnow = f[fi];
    }
    if (ei < elen && fi < flen) {
        if ((fnow > enow) == (fnow > -enow)) {
            FastTwoSum(enow, Q, Qnew, hh);
            if (++ei < elen) enow = e[ei];
        } else {
            FastTwoSum(fnow, Q, Qnew, hh);
            if (++fi < flen) fnow = f[fi];
        }
        Q = Qnew;
        if (hh != 0.0) h[hi++] = hh;
        while (ei < elen && fi < flen) {
            if ((fnow > enow) == (fnow > -enow)) {
                TwoSum(Q, enow, Qnew, hh);
                if (++ei < elen) enow = e[ei];
            } else {
                TwoSum(Q, fnow, Qnew, hh);
                if (++fi < flen) fnow = f[fi];
            }
            Q = Qnew;
            if (hh != 0.0) h[hi++] = hh;
        }
    }
    while (ei < elen) {
        TwoSum(Q, enow, Qnew, hh);
        if (++ei < elen) enow = e[ei];
        Q = Qnew;
        if (hh != 0.0) h[hi++] = hh;
    }
    while (fi < flen) {
        TwoSum(Q, fnow, Qnew, hh);
        if (++fi < flen) fnow = f[fi];
        Q = Qnew;
        if (hh != 0.0) h[hi++] = hh;
    }
    if (Q != 0.0 || hi == 0) h[hi++] = Q;
    return hi;
}

// a * b = x + y exactly, with b split into bhi + blo before.
inline void TwoProductPresplit(double a, double b, double bhi, double blo, double& x, double& y)
{
    x = a * b;
    double ahi, alo;
    Split(a, ahi, alo);
    const double err1 = x - (ahi * bhi);
    const double err2 = err1 - (alo * bhi);
    const double err3 = err2 - (ahi * blo);
    y = (alo * blo) - err3;
}

// h = e * b; h has room for 2 * elen components. Returns h's length.
int ScaleExpansionZeroElim(int elen, const double* e, double b, double* h)
{
    double bhi, blo;
    Split(b, bhi, blo);
    double Q, hh;
    TwoProductPresplit(e[0], b, bhi, blo, Q, hh);
    int hi = 0;
    if (hh != 0.0) h[hi++] = hh;
    for (int i = 1; i < elen; ++i) {
        double p1, p0, sum;
        TwoProductPresplit(e[i], b, bhi, blo, p1, p0);
        TwoSum(Q, p0, sum, hh);
        if (hh != 0.0) h[hi++] = hh;
        FastTwoSum(p1, sum, Q, hh);
        if (hh != 0.0) h[hi++] = hh;
    }
    if (Q != 0.0 || hi == 0) h[hi++] = Q;
    return hi;
}

// Drops the zero components of a short expansion in place (one zero stays
// for zero): the products of small or whole-numbered differences are mostly
// exact, and every later stage then works on fewer components.
int Compress(int elen, double* e)
{
    int n = 0;
    for (int i = 0; i < elen; ++i)
        if (e[i] != 0.0) e[n++] = e[i];
    if (n == 0) e[n++] = 0.0;
    return n;
}

double Estimate(int elen, const double* e)
{
    double s = e[0];
    for (int i = 1; i < elen; ++i) s += e[i];
    return s;
}

// The running sum of the exact in-circle stage: two buffers taking turns.
struct TRunningSum {
    double A[1152], B[1152];
    double* Now = A;
    double* Other = B;
    int Length = 0;
    void Add(int len, const double* e)
    {
        Length = FastExpansionSumZeroElim(Length, Now, len, e, Other);
        double* t = Now;
        Now = Other;
        Other = t;
    }
};

// Lattices and gridded data: when the six differences were exact and all
// hold their significant bits within 12 bits below the largest one's
// leading bit (whole numbers below 4096 times one power of two), every
// product and sum of the plain determinant is exact in double precision
// (at most 4 * 12 + 4 bits), so the plain determinant is the exact one.
// True with that determinant in Det; false when the stages must decide.
bool ShortDifferences(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c, TPredicatePoint d,
                      const double* dx, const double* dy, double& Det)
{
    if (TwoDiffTail(a.X, d.X, dx[0]) != 0.0 || TwoDiffTail(b.X, d.X, dx[1]) != 0.0 ||
        TwoDiffTail(c.X, d.X, dx[2]) != 0.0 || TwoDiffTail(a.Y, d.Y, dy[0]) != 0.0 ||
        TwoDiffTail(b.Y, d.Y, dy[1]) != 0.0 || TwoDiffTail(c.Y, d.Y, dy[2]) != 0.0)
        return false;
    const double m = std::max({std::fabs(dx[0]), std::fabs(dx[1]), std::fabs(dx[2]), std::fabs(dy[0]),
                               std::fabs(dy[1]), std::fabs(dy[2])});
    // The largest difference's binary exponent; far from both ends of the
    // range, so that scaling and the products neither underflow nor overflow.
    const int e = static_cast<int>((std::bit_cast<uint64_t>(m) >> 52) & 0x7ff) - 1023;
    if (m == 0.0 || e < -200 || e > 200) return false;
    // 2^(11 - e): the largest difference scaled into [2^11, 2^12).
    const double scale = std::bit_cast<double>(static_cast<uint64_t>(1023 + 11 - e) << 52);
    for (int i = 0; i < 3; ++i) {
        const double x = dx[i] * scale, y = dy[i] * scale;
        if (x != static_cast<double>(static_cast<int32_t>(x)) || y != static_cast<double>(static_cast<int32_t>(y)))
            return false;
    }
    const double bc = dx[1] * dy[2] - dx[2] * dy[1];
    const double ca = dx[2] * dy[0] - dx[0] * dy[2];
    const double ab = dx[0] * dy[1] - dx[1] * dy[0];
    Det = (dx[0] * dx[0] + dy[0] * dy[0]) * bc + (dx[1] * dx[1] + dy[1] * dy[1]) * ca +
          (dx[2] * dx[2] + dy[2] * dy[2]) * ab;
    return true;
}

}  // namespace

double Orient2D(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c)
{
    const double detleft = (a.X - c.X) * (b.Y - c.Y);
    const double detright = (a.Y - c.Y) * (b.X - c.X);
    const double det = detleft - detright;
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
    const double errbound = CcwErrBoundA * detsum;
    if (det >= errbound || -det >= errbound) return det;

    // The exact determinant of the rounded differences.
    const double acx = a.X - c.X, bcx = b.X - c.X, acy = a.Y - c.Y, bcy = b.Y - c.Y;
    double B[4];
    CrossProduct(acx, bcy, acy, bcx, B);
    double est = Estimate(4, B);
    double bound = CcwErrBoundB * detsum;
    if (est >= bound || -est >= bound) return est;
    const double acxt = TwoDiffTail(a.X, c.X, acx), bcxt = TwoDiffTail(b.X, c.X, bcx);
    const double acyt = TwoDiffTail(a.Y, c.Y, acy), bcyt = TwoDiffTail(b.Y, c.Y, bcy);
    if (acxt == 0.0 && acyt == 0.0 && bcxt == 0.0 && bcyt == 0.0) return est;
    // First-order correction by the differences' roundoff.
    bound = CcwErrBoundC * detsum + ResultErrBound * std::fabs(est);
    est += (acx * bcyt + bcy * acxt) - (acy * bcxt + bcx * acyt);
    if (est >= bound || -est >= bound) return est;
    // Exact: the remaining products of the tails.
    double u[4], C1[8], C2[12], D[16];
    CrossProduct(acxt, bcy, acyt, bcx, u);
    const int c1 = FastExpansionSumZeroElim(4, B, 4, u, C1);
    CrossProduct(acx, bcyt, acy, bcxt, u);
    const int c2 = FastExpansionSumZeroElim(c1, C1, 4, u, C2);
    CrossProduct(acxt, bcyt, acyt, bcxt, u);
    const int d = FastExpansionSumZeroElim(c2, C2, 4, u, D);
    return D[d - 1];
}

double InCircle(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c, TPredicatePoint d)
{
    const double adx = a.X - d.X, ady = a.Y - d.Y;
    const double bdx = b.X - d.X, bdy = b.Y - d.Y;
    const double cdx = c.X - d.X, cdy = c.Y - d.Y;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double alift = adx * adx + ady * ady;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double blift = bdx * bdx + bdy * bdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double errbound = IccErrBoundA * permanent;
    if (det > errbound || -det > errbound) return det;
    return InCircleAdapt(a, b, c, d, permanent);
}

namespace {

// The last stage of the in-circle test: the exact determinant of the rounded
// differences (FinB) plus every term of the differences' roundoff (xt, yt).
// Kept apart, so that the earlier stages need no room for its sums.
[[gnu::noinline]] double InCircleTails(const double* dx, const double* dy, const double* xt, const double* yt,
                                       const double (*M)[4], const int* mLen, int finBLength, const double* finB)
{
    TRunningSum fin;
    std::copy(finB, finB + finBLength, fin.Now);
    fin.Length = finBLength;
    bool tails[3];
    for (int i = 0; i < 3; ++i) tails[i] = xt[i] != 0.0 || yt[i] != 0.0;
    double L[3][4];  // dx^2 + dy^2 of each point
    int lLen[3];
    for (int i = 0; i < 3; ++i) {
        double x1, x0, y1, y0;
        Square(dx[i], x1, x0);
        Square(dy[i], y1, y0);
        TwoTwoSum(x1, x0, y1, y0, L[i]);
        lLen[i] = Compress(4, L[i]);
    }
    double xtM[3][8], ytM[3][8];  // M[i] times point i's tails
    int xtMLen[3] = {0, 0, 0}, ytMLen[3] = {0, 0, 0};
    double t8[8], t16a[16], t16b[16], t16c[16], t32a[32], t32b[32], t48[48], t64[64];
    // The terms of one tail s of point i: M[i] s 2 d + L[k] s e + L[j] s (-f).
    auto firstOrder = [&](int i, double s, double d2, int k, double e, int j, double f, double* sm, int& smLen) {
        smLen = ScaleExpansionZeroElim(mLen[i], M[i], s, sm);
        const int la = ScaleExpansionZeroElim(smLen, sm, 2.0 * d2, t16a);
        const int l1 = ScaleExpansionZeroElim(lLen[k], L[k], s, t8);
        const int lb = ScaleExpansionZeroElim(l1, t8, e, t16b);
        const int l2 = ScaleExpansionZeroElim(lLen[j], L[j], s, t8);
        const int lc = ScaleExpansionZeroElim(l2, t8, -f, t16c);
        const int l32 = FastExpansionSumZeroElim(la, t16a, lb, t16b, t32a);
        const int l48 = FastExpansionSumZeroElim(lc, t16c, l32, t32a, t48);
        fin.Add(l48, t48);
    };
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        if (xt[i] != 0.0) firstOrder(i, xt[i], dx[i], k, dy[j], j, dy[k], xtM[i], xtMLen[i]);
        if (yt[i] != 0.0) firstOrder(i, yt[i], dy[i], j, dx[k], k, dx[j], ytM[i], ytMLen[i]);
    }
    for (int i = 0; i < 3; ++i) {
        if (!tails[i]) continue;
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        // The minor of j and k with one or both of their coordinates'
        // tails: T its first-order part, TT the product of tails.
        double T[8], TT[4];
        int tLen = 1, ttLen = 1;
        T[0] = TT[0] = 0.0;
        if (tails[j] || tails[k]) {
            double u[4], v[4], i1, i0, j1, j0;
            TwoProduct(xt[j], dy[k], i1, i0);
            TwoProduct(dx[j], yt[k], j1, j0);
            TwoTwoSum(i1, i0, j1, j0, u);
            TwoProduct(xt[k], -dy[j], i1, i0);
            TwoProduct(dx[k], -yt[j], j1, j0);
            TwoTwoSum(i1, i0, j1, j0, v);
            tLen = FastExpansionSumZeroElim(4, u, 4, v, T);
            TwoProduct(xt[j], yt[k], i1, i0);
            TwoProduct(xt[k], yt[j], j1, j0);
            TwoTwoDiff(i1, i0, j1, j0, TT);
            ttLen = 4;
        }
        if (xt[i] != 0.0) {
            double sT[16], sTT[8];
            const int la = ScaleExpansionZeroElim(xtMLen[i], xtM[i], xt[i], t16a);
            const int lst = ScaleExpansionZeroElim(tLen, T, xt[i], sT);
            const int l32 = ScaleExpansionZeroElim(lst, sT, 2.0 * dx[i], t32a);
            const int l48 = FastExpansionSumZeroElim(la, t16a, l32, t32a, t48);
            fin.Add(l48, t48);
            if (yt[j] != 0.0) {
                const int l8 = ScaleExpansionZeroElim(lLen[k], L[k], xt[i], t8);
                const int l16 = ScaleExpansionZeroElim(l8, t8, yt[j], t16a);
                fin.Add(l16, t16a);
            }
            if (yt[k] != 0.0) {
                const int l8 = ScaleExpansionZeroElim(lLen[j], L[j], -xt[i], t8);
                const int l16 = ScaleExpansionZeroElim(l8, t8, yt[k], t16a);
                fin.Add(l16, t16a);
            }
            const int l32a = ScaleExpansionZeroElim(lst, sT, xt[i], t32a);
            const int lstt = ScaleExpansionZeroElim(ttLen, TT, xt[i], sTT);
            const int l16a = ScaleExpansionZeroElim(lstt, sTT, 2.0 * dx[i], t16a);
            const int l16b = ScaleExpansionZeroElim(lstt, sTT, xt[i], t16b);
            const int l32b = FastExpansionSumZeroElim(l16a, t16a, l16b, t16b, t32b);
            const int l64 = FastExpansionSumZeroElim(l32a, t32a, l32b, t32b, t64);
            fin.Add(l64, t64);
        }
        if (yt[i] != 0.0) {
            double sT[16], sTT[8];
            const int la = ScaleExpansionZeroElim(ytMLen[i], ytM[i], yt[i], t16a);
            const int lst = ScaleExpansionZeroElim(tLen, T, yt[i], sT);
            const int l32 = ScaleExpansionZeroElim(lst, sT, 2.0 * dy[i], t32a);
            const int l48 = FastExpansionSumZeroElim(la, t16a, l32, t32a, t48);
            fin.Add(l48, t48);
            const int l32a = ScaleExpansionZeroElim(lst, sT, yt[i], t32a);
            const int lstt = ScaleExpansionZeroElim(ttLen, TT, yt[i], sTT);
            const int l16a = ScaleExpansionZeroElim(lstt, sTT, 2.0 * dy[i], t16a);
            const int l16b = ScaleExpansionZeroElim(lstt, sTT, yt[i], t16b);
            const int l32b = FastExpansionSumZeroElim(l16a, t16a, l16b, t16b, t32b);
            const int l64 = FastExpansionSumZeroElim(l32a, t32a, l32b, t32b, t64);
            fin.Add(l64, t64);
        }
    }
    return fin.Now[fin.Length - 1];
}

}  // namespace

double InCircleAdapt(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c, TPredicatePoint d, double permanent)
{
    // The three points relative to d, in turn: index i, its successor j and
    // its predecessor k in the order a, b, c.
    const double dx[3] = {a.X - d.X, b.X - d.X, c.X - d.X};
    const double dy[3] = {a.Y - d.Y, b.Y - d.Y, c.Y - d.Y};
    double exact;
    if (ShortDifferences(a, b, c, d, dx, dy, exact)) return exact;

    // Stage B: the exact determinant of the rounded differences. M[i] is the
    // 2x2 minor of the two other points (bc, ca, ab), each lifted by point i.
    double M[3][4];
    int mLen[3];
    double lifted[3][32];
    int liftedLen[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        CrossProduct(dx[j], dy[k], dx[k], dy[j], M[i]);
        mLen[i] = Compress(4, M[i]);
        double x1[8], xx[16], y1[8], yy[16];
        const int lx1 = ScaleExpansionZeroElim(mLen[i], M[i], dx[i], x1);
        const int lxx = ScaleExpansionZeroElim(lx1, x1, dx[i], xx);
        const int ly1 = ScaleExpansionZeroElim(mLen[i], M[i], dy[i], y1);
        const int lyy = ScaleExpansionZeroElim(ly1, y1, dy[i], yy);
        liftedLen[i] = FastExpansionSumZeroElim(lxx, xx, lyy, yy, lifted[i]);
    }
    double fin[96];
    int finLength;
    {
        double ab[64];
        const int lab = FastExpansionSumZeroElim(liftedLen[0], lifted[0], liftedLen[1], lifted[1], ab);
        finLength = FastExpansionSumZeroElim(lab, ab, liftedLen[2], lifted[2], fin);
    }
    double det = Estimate(finLength, fin);
    double errbound = IccErrBoundB * permanent;
    if (det >= errbound || -det >= errbound) return det;

    const double xt[3] = {TwoDiffTail(a.X, d.X, dx[0]), TwoDiffTail(b.X, d.X, dx[1]), TwoDiffTail(c.X, d.X, dx[2])};
    const double yt[3] = {TwoDiffTail(a.Y, d.Y, dy[0]), TwoDiffTail(b.Y, d.Y, dy[1]), TwoDiffTail(c.Y, d.Y, dy[2])};
    bool tails[3];
    for (int i = 0; i < 3; ++i) tails[i] = xt[i] != 0.0 || yt[i] != 0.0;
    if (!tails[0] && !tails[1] && !tails[2]) return det;

    // Stage C: the first-order correction by the differences' roundoff.
    errbound = IccErrBoundC * permanent + ResultErrBound * std::fabs(det);
    double term[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        term[i] = (dx[i] * dx[i] + dy[i] * dy[i]) *
                      ((dx[j] * yt[k] + dy[k] * xt[j]) - (dy[j] * xt[k] + dx[k] * yt[j])) +
                  2.0 * (dx[i] * xt[i] + dy[i] * yt[i]) * (dx[j] * dy[k] - dy[j] * dx[k]);
    }
    // Summed in the order the bound was derived for.
    det += (term[0] + term[1]) + term[2];
    if (det >= errbound || -det >= errbound) return det;

    return InCircleTails(dx, dy, xt, yt, M, mLen, finLength, fin);
}

}  // namespace vialtro
