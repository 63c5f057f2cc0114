/*
 * Checks the ray and distance queries on small cases whose answers can be worked out by hand, so
 * many results are compared exactly. The intersection queries return whether there is a hit and
 * hand the details back through reference arguments, and the tests look at both. Much of the
 * weight lies on the edges: a negative t, parallel rays, and what the outputs hold after a miss.
 */
#include "engine/matrices.h"
#include "engine/ray_queries.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <limits>

namespace polyra {
namespace {

// The transformed box query starts tn at this value and tf at its negative, an interval that is
// empty until a face is hit.
constexpr double Farthest = std::numeric_limits<double>::max();

TEST(RayPlane, WritesTBehindTheOriginButReportsAMissAndWritesNothingWhenParallel)
{
    double t = 99;
    vcTVector3 p = vcVector3(9, 9, 9);
    EXPECT_TRUE(vcIntersectRayPlane(vcVector3(0, 0, 5), vcVector3(0, 0, -1), vcVector3(0, 0, 1), 0, t, p));
    EXPECT_EQ(t, 5);
    EXPECT_EQ(p.Z, 0);
    // The plane z = 0 lies behind a ray that leaves z = 5 upwards: the result is false, yet t is
    // still written as -5.
    EXPECT_FALSE(vcIntersectRayPlane(vcVector3(0, 0, 5), vcVector3(0, 0, 1), vcVector3(0, 0, 1), 0, t, p));
    EXPECT_EQ(t, -5);
    // The calls above wrote t and p, so the marks are set again before the parallel case, which
    // must leave them alone.
    t = 99;
    p = vcVector3(9, 9, 9);
    EXPECT_FALSE(vcIntersectRayPlane(vcVector3(0, 0, 5), vcVector3(1, 0, 0), vcVector3(0, 0, 1), 0, t, p));
    EXPECT_EQ(t, 99);
    EXPECT_EQ(p.X, 9);
}

TEST(RayTriangle, HitsFromBothSidesBehindTheOriginAndThroughAVertex)
{
    const vcTVector3 a = vcVector3(0, 0, 0), b = vcVector3(1, 0, 0), c = vcVector3(0, 1, 0);
    double u, v, t;
    // Unlike the plane query, a triangle behind the origin counts as a hit, so a caller that looks
    // forward has to test the sign of t.
    ASSERT_TRUE(vcIntersectRayTriangle(a, b, c, vcVector3(0.25, 0.25, 2), vcVector3(0, 0, 1), u, v, t));
    EXPECT_EQ(t, -2);
    ASSERT_TRUE(vcIntersectRayTriangle(a, b, c, vcVector3(0.25, 0.25, -2), vcVector3(0, 0, 1), u, v, t));
    EXPECT_EQ(t, 2);
    EXPECT_DOUBLE_EQ(u, 0.25);
    EXPECT_DOUBLE_EQ(v, 0.25);
    // The ray goes through b, which gives u = 1 and v = 0: u is the weight of b and v that of c.
    ASSERT_TRUE(vcIntersectRayTriangle(a, b, c, vcVector3(1, 0, 1), vcVector3(0, 0, -1), u, v, t));
    EXPECT_EQ(u, 1);
    EXPECT_EQ(v, 0);
    // Both coordinates are below 1, but u + v = 1.6 lies past the edge from b to c.
    EXPECT_FALSE(vcIntersectRayTriangle(a, b, c, vcVector3(0.8, 0.8, 1), vcVector3(0, 0, -1), u, v, t));
    EXPECT_FALSE(vcIntersectRayTriangle(a, b, c, vcVector3(0.2, 0.2, 1), vcVector3(1, 0, 0), u, v, t));
}

TEST(RayBox, FromInsideGivesNegativeEntryAndAParallelRayOutsideItsSlabMisses)
{
    double t;
    vcTVector3 p;
    // From inside, t is the entry at x = -1 and not the exit at x = 1.
    ASSERT_TRUE(vcIntersectRayBox(vcVector3(0, 0, 0), vcVector3(1, 0, 0), vcVector3(-1, -1, -1), vcVector3(1, 1, 1), t, p));
    EXPECT_EQ(t, -1);
    EXPECT_EQ(p.X, -1);
    EXPECT_FALSE(vcIntersectRayBox(vcVector3(-5, 2, 0), vcVector3(1, 0, 0), vcVector3(-1, -1, -1), vcVector3(1, 1, 1), t, p));
    // The slab is entered at t = -6 and left at t = -4, so the whole box is behind the origin and
    // the ray misses.
    EXPECT_FALSE(vcIntersectRayBox(vcVector3(5, 0, 0), vcVector3(1, 0, 0), vcVector3(-1, -1, -1), vcVector3(1, 1, 1), t, p));
    ASSERT_TRUE(vcIntersectRayBox(vcVector3(-5, 0, 0), vcVector3(1, 0, 0), vcVector3(-1, -1, -1), vcVector3(1, 1, 1), t, p));
    EXPECT_EQ(t, 4);
}

TEST(RaySphere, TangentAndNearerRoot)
{
    double t;
    vcTVector3 p;
    // The ray touches the sphere at (0, 1, 0) alone; a double root is still a hit.
    ASSERT_TRUE(vcIntersectRaySphere(vcVector3(-5, 1, 0), vcVector3(1, 0, 0), vcVector3(0, 0, 0), 1, t, p));
    EXPECT_EQ(t, 5);
    EXPECT_EQ(p.Y, 1);
    ASSERT_TRUE(vcIntersectRaySphere(vcVector3(-5, 0, 0), vcVector3(1, 0, 0), vcVector3(0, 0, 0), 1, t, p));
    EXPECT_EQ(t, 4);
    EXPECT_FALSE(vcIntersectRaySphere(vcVector3(-5, 2, 0), vcVector3(1, 0, 0), vcVector3(0, 0, 0), 1, t, p));
}

TEST(RayTransformedBox, IdentityThroughTheCentreEntersAndLeavesAndAMissKeepsTheStartValues)
{
    double tn, tf;
    const vcTMatrix4 id = vcMatrix4Identity();
    EXPECT_EQ(vcIntersectRayTransformedBox(vcVector3(-5, 0, 0), vcVector3(1, 0, 0), id, vcVector3(-1, -1, -1), vcVector3(1, 1, 1), tn, tf), 2);
    EXPECT_DOUBLE_EQ(tn, 4);
    EXPECT_DOUBLE_EQ(tf, 6);
    EXPECT_EQ(vcIntersectRayTransformedBox(vcVector3(-5, 5, 0), vcVector3(1, 0, 0), id, vcVector3(-1, -1, -1), vcVector3(1, 1, 1), tn, tf), 0);
    EXPECT_EQ(tn, Farthest);
    EXPECT_EQ(tf, -Farthest);
    // The matrix places the box in the world: moved by 5 it spans y from 4 to 6, and the ray that
    // just missed now crosses it.
    const vcTMatrix4 moved = vcMatrix4Translation(0, 5, 0);
    EXPECT_EQ(vcIntersectRayTransformedBox(vcVector3(-5, 5, 0), vcVector3(1, 0, 0), moved, vcVector3(-1, -1, -1), vcVector3(1, 1, 1), tn, tf), 2);
}

TEST(ClosestPoints, RayAgainstSegmentsBehindTheOriginClampsToTheRayOriginAndTheSegmentEnd)
{
    // One segment is slanted, the other parallel to the ray. The slanted one's line meets the
    // ray's line at s = -7, t = -1; clamping both on their own would give t = 0, but the segment
    // point nearest the ray origin is at t = 1.
    struct Case {
        vcTVector3 S0, S1;
    } cases[] = {{vcVector3(-5, 1, 0), vcVector3(-3, 2, 0)}, {vcVector3(-5, 1, 0), vcVector3(-3, 1, 0)}};
    for (const auto& c : cases) {
        double sc = 7, tc = 7;
        vcTVector3 pr, ps;
        vcClosestPointsRaySegment3(vcVector3(0, 0, 0), vcVector3(1, 0, 0), c.S0, c.S1, sc, tc, pr, ps);
        EXPECT_EQ(sc, 0);
        EXPECT_EQ(tc, 1);
        EXPECT_EQ(pr.X, 0);
        EXPECT_EQ(ps.X, c.S1.X);
        EXPECT_EQ(ps.Y, c.S1.Y);
    }
    double sc, tc;
    vcTVector3 pr, ps;
    vcClosestPointsRaySegment3(vcVector3(0, 0, 0), vcVector3(1, 0, 0), vcVector3(3, -1, 1), vcVector3(3, 1, 1), sc, tc, pr, ps);
    EXPECT_DOUBLE_EQ(sc, 3);
    EXPECT_DOUBLE_EQ(tc, 0.5);
}

TEST(PointSegment, BeyondAnEndAndOnTheLine)
{
    double t;
    EXPECT_EQ(vcDistancePointSegment3(vcVector3(5, 0, 0), vcVector3(0, 0, 0), vcVector3(2, 0, 0), t), 3);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(vcDistancePointSegment3(vcVector3(1, 2, 0), vcVector3(0, 0, 0), vcVector3(2, 0, 0), t), 2);
    EXPECT_EQ(t, 0.5);
    EXPECT_EQ(vcDistancePointSegment3(vcVector3(-1, 0, 0), vcVector3(0, 0, 0), vcVector3(2, 0, 0), t), 1);
    EXPECT_EQ(t, 0);
    vcTVector3 foot;
    // The line is not bounded by its two points, so t runs on to 3 here, where the segment query
    // would stop at 1.
    vcProjectPointOnLine3(vcVector3(0, 0, 0), vcVector3(2, 0, 0), vcVector3(6, 1, 0), t, foot);
    EXPECT_EQ(t, 3);
    EXPECT_EQ(foot.X, 6);
}

}  // namespace
}  // namespace polyra
