#include "terrain/triangulation/robust_predicates.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

int ExactInCircleSign(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c, TPredicatePoint d)
{
    mpq_class adx = mpq_class(a.X) - d.X, ady = mpq_class(a.Y) - d.Y;
    mpq_class bdx = mpq_class(b.X) - d.X, bdy = mpq_class(b.Y) - d.Y;
    mpq_class cdx = mpq_class(c.X) - d.X, cdy = mpq_class(c.Y) - d.Y;
    mpq_class det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                    (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                    (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return sgn(det);
}

int ExactOrientSign(TPredicatePoint a, TPredicatePoint b, TPredicatePoint c)
{
    mpq_class det = (mpq_class(a.X) - c.X) * (mpq_class(b.Y) - c.Y) - (mpq_class(a.Y) - c.Y) * (mpq_class(b.X) - c.X);
    return sgn(det);
}

int Sign(double v) { return (v > 0) - (v < 0); }

TEST(RobustPredicates, RectangleCornersAreExactlyCocircular)
{
    for (double off : {0.0, 5e5, 5e6, 123456.789}) {
        TPredicatePoint a{off + 0.1, off + 0.3}, b{off + 7.7, off + 0.3}, c{off + 7.7, off + 2.9}, d{off + 0.1, off + 2.9};
        EXPECT_EQ(InCircle(a, b, c, d), 0.0) << off;
        EXPECT_EQ(InCircle(b, c, d, a), 0.0) << off;
    }
    EXPECT_EQ(PredicateSplitter, 134217729.0);
    EXPECT_EQ(PredicateEpsilon, std::ldexp(1.0, -53));
}

TEST(RobustPredicates, ClockwiseOrderNegatesAndRotationKeepsTheSign)
{
    TPredicatePoint a{0, 0}, b{4, 0}, c{0, 3}, in{1, 1}, out{5, 5};
    EXPECT_GT(InCircle(a, b, c, in), 0);
    EXPECT_LT(InCircle(a, c, b, in), 0);
    EXPECT_LT(InCircle(a, b, c, out), 0);
    EXPECT_GT(InCircle(a, c, b, out), 0);
    EXPECT_EQ(Sign(InCircle(b, c, a, in)), Sign(InCircle(a, b, c, in)));
    EXPECT_GT(Orient2D(a, b, c), 0);
    EXPECT_LT(Orient2D(a, c, b), 0);
    EXPECT_EQ(Orient2D(a, b, {8, 0}), 0);
}

// Near-cocircular quadruples at large coordinates, where the plain
// determinant often has the wrong sign, against exact rationals.
TEST(RobustPredicates, InCircleSignMatchesExactArithmeticNearCocircularPoints)
{
    // Integer points of the circle of radius 65 (exactly cocircular at any
    // whole-unit centre), scaled by a power of two, each case nudged by a
    // few units in the last place.
    std::vector<std::pair<int, int>> lattice;
    for (int x = -65; x <= 65; ++x)
        for (int y = -65; y <= 65; ++y)
            if (x * x + y * y == 65 * 65) lattice.push_back({x, y});
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<size_t> pick(0, lattice.size() - 1);
    std::uniform_int_distribution<int> ulps(-3, 3);
    int plainWrong = 0;
    for (int i = 0; i < 100000; ++i) {
        const double cx = 5e6 + (i % 97), cy = 5e6 - (i % 89), scale = (i % 3 == 0) ? 0.125 : 1.0;
        TPredicatePoint p[4];
        for (auto& q : p) {
            const auto [lx, ly] = lattice[pick(rng)];
            q = {cx + lx * scale, cy + ly * scale};
            for (int k = ulps(rng); k != 0; k += k > 0 ? -1 : 1) q.X = std::nextafter(q.X, k > 0 ? 1e300 : -1e300);
            for (int k = ulps(rng); k != 0; k += k > 0 ? -1 : 1) q.Y = std::nextafter(q.Y, k > 0 ? 1e300 : -1e300);
        }
        const int exact = ExactInCircleSign(p[0], p[1], p[2], p[3]);
        ASSERT_EQ(Sign(InCircle(p[0], p[1], p[2], p[3])), exact) << i;
        const double adx = p[0].X - p[3].X, ady = p[0].Y - p[3].Y, bdx = p[1].X - p[3].X, bdy = p[1].Y - p[3].Y;
        const double cdx = p[2].X - p[3].X, cdy = p[2].Y - p[3].Y;
        const double plain = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                             (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                             (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
        if (Sign(plain) != exact) ++plainWrong;
    }
    EXPECT_GT(plainWrong, 0);  // the cases do reach the exact stages
}

TEST(RobustPredicates, OrientSignMatchesExactArithmeticNearCollinearPoints)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 100000; ++i) {
        TPredicatePoint a{5e6 + u(rng), 5e6 + u(rng)}, b{5e6 + 100 + u(rng), 5e6 + 50 + u(rng)};
        const double t = u(rng);
        TPredicatePoint c{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
        ASSERT_EQ(Sign(Orient2D(a, b, c)), ExactOrientSign(a, b, c)) << i;
    }
}

// Gridded data: every square of a lattice is cocircular and every row
// collinear, so nearly every test needs the exact stages. Lattices of
// several spacings (whole, binary fractions, decimal fractions that round)
// and offsets, with quadruples and triples drawn from a small window.
TEST(RobustPredicates, SignsMatchExactArithmeticOnLattices)
{
    struct TLattice {
        double Spacing, X0, Y0;
    };
    const TLattice lattices[] = {{1, 0, 0},        {0.5, 0, 0},       {0.25, 1000, 2000}, {0.1, 0, 0},
                                 {0.1, 5e5, 5e6},  {3, 123456, 654321}, {1024, 0, 0},     {1.0 / 3, 7, 11},
                                 {2e-9, 1, 1},     {1e12, 0, 0},       {4095, 0, 0},      {1, 4094, 4093}};
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<int> cell(-6, 6), far(0, 5000);
    for (const TLattice& l : lattices) {
        auto at = [&](int i, int j) { return TPredicatePoint{l.X0 + i * l.Spacing, l.Y0 + j * l.Spacing}; };
        int zeros = 0;
        for (int n = 0; n < 20000; ++n) {
            // Mostly a small window, sometimes points far apart (differences
            // over 4096 spacings).
            const int bx = far(rng), by = far(rng);
            const int s = n % 4 == 0 ? 997 : 1;
            TPredicatePoint p[4];
            for (auto& q : p) q = at(bx + s * cell(rng), by + s * cell(rng));
            if (n % 3 == 0) {
                // A square or rectangle: exactly cocircular.
                const int w = 1 + n % 5, h = 1 + n % 7;
                p[0] = at(bx, by), p[1] = at(bx + w, by), p[2] = at(bx + w, by + h), p[3] = at(bx, by + h);
            }
            const int exact = ExactInCircleSign(p[0], p[1], p[2], p[3]);
            zeros += exact == 0;
            ASSERT_EQ(Sign(InCircle(p[0], p[1], p[2], p[3])), exact) << l.Spacing << " " << n;
            if (n % 2 == 0) p[2] = at(bx + 2 * (bx % 3), by + 2 * (by % 3)), p[0] = at(bx, by),
                            p[1] = at(bx + (bx % 3), by + (by % 3));  // collinear
            ASSERT_EQ(Sign(Orient2D(p[0], p[1], p[2])), ExactOrientSign(p[0], p[1], p[2])) << l.Spacing << " " << n;
        }
        EXPECT_GT(zeros, 1000) << l.Spacing;  // the cocircular cases are there
    }
}

// Near-degenerate inputs where each stage has to decide: differences that
// round (large offsets with fractions), perturbations from the last place
// to 1e-3 of the size, and magnitudes from 1e-60 to 1e60 (fourth powers
// within the range of doubles: beyond it no stage can be exact).
TEST(RobustPredicates, SignsMatchExactArithmeticAcrossStagesAndMagnitudes)
{
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> pow10(-12, 0), ulps(-4, 4);
    for (double size : {1e-60, 1e-20, 1e-3, 1.0, 1e3, 1e6, 1e9, 1e20, 1e60}) {
        for (double offset : {0.0, 1.0, 1e6}) {
            for (int n = 0; n < 4000; ++n) {
                // Four points on a circle of radius size about (offset, offset).
                const double cx = offset * size + 0.37 * size, cy = -offset * size + 0.11 * size;
                const double nudge = std::pow(10.0, pow10(rng));
                TPredicatePoint p[4];
                for (int k = 0; k < 4; ++k) {
                    const double t = u(rng) * M_PI;
                    p[k] = {cx + size * std::cos(t), cy + size * std::sin(t)};
                    if (n % 2 == 0) {
                        p[k].X += nudge * size * u(rng);
                    } else {
                        for (int m = ulps(rng); m != 0; m += m > 0 ? -1 : 1)
                            p[k].Y = std::nextafter(p[k].Y, m > 0 ? HUGE_VAL : -HUGE_VAL);
                    }
                }
                ASSERT_EQ(Sign(InCircle(p[0], p[1], p[2], p[3])), ExactInCircleSign(p[0], p[1], p[2], p[3]))
                    << size << " " << offset << " " << n;
                // Three nearly collinear points.
                const double t = u(rng);
                TPredicatePoint c{p[0].X + t * (p[1].X - p[0].X), p[0].Y + t * (p[1].Y - p[0].Y)};
                if (n % 3 == 0) c.X += nudge * 1e-9 * size * u(rng);
                ASSERT_EQ(Sign(Orient2D(p[0], p[1], c)), ExactOrientSign(p[0], p[1], c)) << size << " " << n;
            }
        }
    }
}

// Exactly degenerate inputs whose differences round: rectangles and lines
// through points of very different magnitudes (1 beside 2^-70), where only
// the last, exact stage can answer 0, beside random mixed-magnitude cases.
TEST(RobustPredicates, RoundedDifferencesReachTheExactStage)
{
    std::mt19937_64 rng(9);
    std::uniform_int_distribution<int> expo(-80, 10), mant(1, 1 << 20), sign(0, 1);
    auto value = [&] { return (sign(rng) ? -1.0 : 1.0) * std::ldexp(mant(rng), expo(rng) - 20); };
    for (int n = 0; n < 20000; ++n) {
        const double x1 = value(), x2 = value(), y1 = value(), y2 = value();
        TPredicatePoint r[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        ASSERT_EQ(ExactInCircleSign(r[0], r[1], r[2], r[3]), 0);
        ASSERT_EQ(InCircle(r[0], r[1], r[2], r[3]), 0.0) << n;
        ASSERT_EQ(InCircle(r[1], r[3], r[2], r[0]), 0.0) << n;
        // Points of the line y = 2^k x.
        const int k = n % 7 - 3;
        TPredicatePoint l[3] = {{x1, std::ldexp(x1, k)}, {x2, std::ldexp(x2, k)}, {y1, std::ldexp(y1, k)}};
        ASSERT_EQ(Orient2D(l[0], l[1], l[2]), 0.0) << n;
        // The same magnitudes, not degenerate.
        TPredicatePoint p[4] = {{x1, y2}, {value(), value()}, {y1, x2}, {value(), value()}};
        ASSERT_EQ(Sign(InCircle(p[0], p[1], p[2], p[3])), ExactInCircleSign(p[0], p[1], p[2], p[3])) << n;
        ASSERT_EQ(Sign(Orient2D(p[0], p[1], p[2])), ExactOrientSign(p[0], p[1], p[2])) << n;
        // A rectangle's corner moved by one unit in the last place.
        r[n % 4].X = std::nextafter(r[n % 4].X, n % 8 < 4 ? HUGE_VAL : -HUGE_VAL);
        ASSERT_EQ(Sign(InCircle(r[0], r[1], r[2], r[3])), ExactInCircleSign(r[0], r[1], r[2], r[3])) << n;
    }
}

}  // namespace
}  // namespace vialtro
