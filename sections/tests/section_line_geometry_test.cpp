// The section line helpers: tolerant comparisons, slopes and the points
// reached along them, and crossings of segments and circles.
#include "sections/section_line_geometry.h"

#include "core/real_point.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(SectionLineGeometry, ComparisonsWithinTolerance)
{
    EXPECT_EQ(CompareWithTolerance(1.000001, 1), 0);
    EXPECT_EQ(CompareWithTolerance(1.00002, 1), 1);
    EXPECT_EQ(CompareWithTolerance(0.99998, 1), -1);
    EXPECT_TRUE(GreaterTol(1.00002, 1, 1e-5));
    EXPECT_FALSE(GreaterTol(1.000005, 1, 1e-5));
    EXPECT_TRUE(GreaterOrEqualTol(0.999995, 1, 1e-5));
    EXPECT_TRUE(LessOrEqualTol(1.000005, 1, 1e-5));
    EXPECT_TRUE(LessTol(0.99998, 1, 1e-5));
    EXPECT_TRUE(EqualTol(1.000009, 1, 1e-5));
    // Points 0.000009 apart coincide, 0.000011 apart do not.
    EXPECT_TRUE(SamePoint(0, 0, 0.000009, -0.000009));
    EXPECT_FALSE(SamePoint(0, 0, 0.000011, 0));
    EXPECT_FALSE(SamePoint(0, 0, 0, 0.000011));
    EXPECT_DOUBLE_EQ(DistanceXY(0, 0, 3, 4), 5);
}

TEST(SectionLineGeometry, Slopes)
{
    double s = 0;
    EXPECT_EQ(SlopePercent(0, 0, 0, 5, s), 0);
    EXPECT_EQ(s, 100000);
    EXPECT_EQ(SlopePercent(0, 5, 0, 0, s), 0);
    EXPECT_EQ(s, -100000);
    EXPECT_EQ(SlopePercent(0, 0, 10, 0.0000001, s), 2);
    EXPECT_EQ(SlopePercent(0, 0, 10, 1, s), 1);
    EXPECT_DOUBLE_EQ(s, 10);
    EXPECT_DOUBLE_EQ(SignedSlopePercent(0, 0, 10, -1), 10);
    EXPECT_DOUBLE_EQ(SignedSlopePercent(0, 0, 10, 1), -10);
    EXPECT_EQ(SideSign(1), -1);
    EXPECT_EQ(SideSign(3), 1);
}

TEST(SectionLineGeometry, PointsAlongSlopes)
{
    double X = 0, Y = 0;
    PointBySlopeAndHeight(0, 0, 50, 1, -1, X, Y);
    EXPECT_DOUBLE_EQ(X, -2);
    EXPECT_DOUBLE_EQ(Y, 1);
    PointBySlopeAndHeight(0, 0, 0, -3, 1, X, Y);
    EXPECT_DOUBLE_EQ(X, 3);
    EXPECT_DOUBLE_EQ(Y, 0);
    PointBySlopeAndWidth(0, 0, 200000, 3, 1, X, Y);
    EXPECT_DOUBLE_EQ(X, 0);
    EXPECT_DOUBLE_EQ(Y, 3);
    PointBySlopeAndWidth(0, 0, 99999, 3, 1, X, Y);
    EXPECT_DOUBLE_EQ(X, 3);
    EXPECT_NEAR(Y, -3000, 0.1);
    PointBySlopeAndLengthSide(0, 0, 100, std::sqrt(2.0), -1, X, Y);
    EXPECT_NEAR(X, -1, 1e-12);
    EXPECT_NEAR(Y, -1, 1e-12);
    PointBySlopeAndLengthSide(0, 0, 200000, 2, 1, X, Y);
    EXPECT_DOUBLE_EQ(Y, -2);
    PointBySlopeAndRun(1, 1, 10, -5, X, Y);
    EXPECT_DOUBLE_EQ(X, -4);
    EXPECT_DOUBLE_EQ(Y, 0.5);
    PointBySlopeAndRise(0, 0, -50, 1, X, Y);
    EXPECT_DOUBLE_EQ(X, -2);
    PointBySlopeAndRise(0, 0, 0, 2, X, Y);
    EXPECT_DOUBLE_EQ(X, -2);
    EXPECT_DOUBLE_EQ(Y, 0);
    PointBySlopeAndLength(0, 0, 100, std::sqrt(8.0), X, Y);
    EXPECT_NEAR(X, 2, 1e-12);
    EXPECT_NEAR(Y, 2, 1e-12);
    // A wall's top: with flag 0 the height follows the slope's sign.
    PointBySlopeSide(0, 0, -50, 1, 2, 0, X, Y);
    EXPECT_DOUBLE_EQ(X, 2);
    EXPECT_DOUBLE_EQ(Y, -1);
    PointBySlopeSide(0, 0, 50, 1, 1, 1, X, Y);
    EXPECT_DOUBLE_EQ(X, -2);
    EXPECT_DOUBLE_EQ(Y, -1);
}

TEST(SectionLineGeometry, SegmentCrossings)
{
    double X, Y;
    bool found;
    int a, b;
    IntersectSegments(0, 0, 10, 10, 0, 10, 10, 0, X, Y, found, a, b);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(X, 5);
    EXPECT_DOUBLE_EQ(Y, 5);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    // A shared end point is reported with its codes.
    IntersectSegments(0, 0, 10, 0, 10, 0, 10, 5, X, Y, found, a, b);
    EXPECT_TRUE(found);
    EXPECT_EQ(X, 10);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    // Parallel overlapping segments: the end point the rules choose.
    IntersectSegments(0, 0, 10, 0, 5, 0, 15, 0, X, Y, found, a, b);
    EXPECT_TRUE(found);
    EXPECT_EQ(X, 5);
    EXPECT_EQ(b, 1);
    IntersectSegments(0, 0, 10, 0, 0, 1, 10, 1, X, Y, found, a, b);
    EXPECT_FALSE(found);
    EXPECT_EQ(X, Undefined);
    IntersectSegments(0, 0, 0.000001, 0, 0, -1, 0, 1, X, Y, found, a, b);
    EXPECT_FALSE(found);
    IntersectSegments(0, 0, 1, 1, 5, 0, 6, -1, X, Y, found, a, b);
    EXPECT_FALSE(found);

    ExtendSegment(0, 0, 3, 4, 5, X, Y);
    EXPECT_DOUBLE_EQ(X, 6);
    EXPECT_DOUBLE_EQ(Y, 8);
    ExtendSegment(1, 1, 1, 1, 5, X, Y);
    EXPECT_EQ(X, 1);

    EXPECT_TRUE(SegmentsStraddle(0, 0, 10, 0, 5, 5, 5, -5));
    EXPECT_TRUE(SegmentsStraddle(0, 0, 10, 0, 5, 5, 5, 0));
    EXPECT_FALSE(SegmentsStraddle(0, 0, 10, 0, 5, 5, 5, 1));
    EXPECT_EQ(VectorCross(1, 2, 3, 4), 1 * 4 - 3 * 2);
}

TEST(SectionLineGeometry, SegmentAndCircle)
{
    double X1, Y1, X2, Y2;
    int count, c1, c2;
    IntersectSegmentCircle(-10, 0, 10, 0, 0, 0, 5, X1, Y1, X2, Y2, count, c1, c2);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(X1, 5);
    EXPECT_DOUBLE_EQ(X2, -5);
    EXPECT_EQ(c1, 3);
    // Touching: one point.
    IntersectSegmentCircle(-10, 5, 10, 5, 0, 0, 5, X1, Y1, X2, Y2, count, c1, c2);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(X1, 0, 1e-9);
    EXPECT_DOUBLE_EQ(Y1, 5);
    EXPECT_EQ(X2, Undefined);
    // One crossing within the segment, at its end.
    IntersectSegmentCircle(0, 0, 5, 0, 0, 0, 5, X1, Y1, X2, Y2, count, c1, c2);
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(X1, 5);
    EXPECT_EQ(c1, 2);
    IntersectSegmentCircle(0, 10, 5, 10, 0, 0, 5, X1, Y1, X2, Y2, count, c1, c2);
    EXPECT_EQ(count, 0);
    IntersectSegmentCircle(1, 1, 1, 1, 0, 0, 5, X1, Y1, X2, Y2, count, c1, c2);
    EXPECT_EQ(count, 0);
    double u1, u2;
    ASSERT_TRUE(LineCircleParameters(0, 0, 1, 0, 0, 0, 5, u1, u2));
    EXPECT_DOUBLE_EQ(u1, 5);
    EXPECT_DOUBLE_EQ(u2, -5);
    EXPECT_FALSE(LineCircleParameters(0, 10, 1, 10, 0, 0, 5, u1, u2));
}
