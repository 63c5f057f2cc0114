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

}  // namespace
}  // namespace vialtro
