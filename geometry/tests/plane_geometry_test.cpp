/*
 * Checks the plane geometry functions with googletest, partly through tables of cases and partly
 * through direct calls with worked results. Angles are in degrees, counterclockwise from the
 * positive x axis, except in the arcsine and triangle helpers, which use radians. Distances and
 * offsets count as positive to the right of the direction of travel. Much of the checking pins
 * degenerate input, where the convention differs by function: a sentinel value, false, zeros or an
 * output left untouched. The tests share only constants, so their order does not matter.
 */
#include "geometry/plane_geometry.h"


#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace vialtro;

namespace {

constexpr double Eps = 1e-12;

// The zero vector gives 720, a value outside the range of real directions, so it cannot be
// confused with the angle 0 of (1, 0).
TEST(PlaneGeometry, AngleOfVectorConventions)
{
    struct {
        double dx, dy, expected;
    } cases[] = {
        {0, 0, 720},  {0, 5, 90},   {0, -5, 270}, {-1, 0, 180}, {1, -1, 315},
        {1, 0, 0},    {1, 1, 45},   {-1, 1, 135}, {-1, -1, 225},
        // A tiny negative angle must not come back as 360.
        {1, -1e-300, 0},
    };
    // In the last row, adding 360 to -1e-300 would round to exactly 360 in double arithmetic, so
    // wrapping negative angles by a plain addition fails here.
    for (const auto& c : cases)
        EXPECT_NEAR(AngleOfVector(c.dx, c.dy), c.expected, Eps) << c.dx << "," << c.dy;
    EXPECT_EQ(PointBearing({3, 4}, {3, 4}), NoDirection);
}

TEST(PlaneGeometry, NormalizeAnglesStayInTheirHalfOpenRanges)
{
    // The ranges are [0, 360) and [-180, 180), so 180 stays 180 in the first and becomes -180 in
    // the second. For 1e9 + 10, removing 2777777 full turns (999999720) leaves 290, which is -70
    // in the signed range.
    struct {
        double a, n360, n180;
    } cases[] = {
        {360, 0, 0},        {-0.5, 359.5, -0.5}, {180, 180, -180}, {-180, 180, -180},
        {725, 5, 5},        {-725, 355, -5},     {1e9 + 10, 290, -70}, {0, 0, 0},
        {-1e-20, 0, -1e-20}, {540, 180, -180},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(NormalizeAngle360(c.a), c.n360, 1e-9) << c.a;
        EXPECT_NEAR(NormalizeAngle180(c.a), c.n180, 1e-9) << c.a;
        // The near checks above allow 1e-9 of slack, so the open upper ends need exact comparisons
        // of their own.
        EXPECT_LT(NormalizeAngle360(c.a), 360.0);
        EXPECT_LT(NormalizeAngle180(c.a), 180.0);
    }
    // No angle, not a hang.
    EXPECT_TRUE(std::isnan(NormalizeAngle360(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(NormalizeAngle180(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(NormalizeAngle360(std::numeric_limits<double>::quiet_NaN())));
}

TEST(PlaneGeometry, TurnDirectionAndDifferences)
{
    // The turn is -1 when b lies counterclockwise of a by the shorter way (10 to 20, or 350 to 10
    // across zero) and 1 otherwise, including equal and opposite angles. TurnDirectionAt, checked
    // below, gives 1 for a left turn, so the two signs must not be mixed up.
    struct {
        double a, b;
        int turn;
        double diff;
    } cases[] = {
        {10, 20, -1, 10}, {20, 10, 1, 10}, {350, 10, -1, 20}, {10, 350, 1, 20}, {30, 30, 1, 0}, {0, 180, 1, 180},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TurnDirection(c.a, c.b), c.turn) << c.a << "," << c.b;
        EXPECT_NEAR(AngleDifference(c.a, c.b), c.diff, Eps);
        // The signed difference takes its sign from the turn, so opposite angles give +180, not
        // -180.
        EXPECT_NEAR(SignedAngleDifference(c.a, c.b), c.turn * c.diff, Eps);
    }
    // 720 is plain arithmetic for the differences.
    EXPECT_NEAR(AngleDifference(720, 10), 360 - 710, Eps);
    // Lines have no sense of direction, so the 175 degrees between 10 and 185 fold to 180 - 175 =
    // 5.
    EXPECT_NEAR(LineAngleDifference(10, 185), 5, Eps);
    // Half of the 20 degree difference is added to the first angle: 350 + 10 wraps to 0. The order
    // of the arguments therefore matters, as the swapped call shows.
    EXPECT_NEAR(MidAngle(350, 10), 0, Eps);
    // The half difference is always added.
    EXPECT_NEAR(MidAngle(10, 350), 20, Eps);
    // Left turn at (0,0)->(10,0)->(10,10).
    EXPECT_EQ(TurnDirectionAt({0, 0}, {10, 0}, {10, 10}), 1.0);
    EXPECT_NEAR(AngleAtVertex({10, 0}, {0, 0}, {0, 10}), 90, Eps);
}

TEST(PlaneGeometry, AngleBetweenStrictAndWithSlack)
{
    // The end angle comes before the start angle, and the sector runs counterclockwise from start
    // to end, so end 10 with start 350 is the 20 degrees across zero. The strict form leaves out
    // both ends. The tolerant form takes them in with a slack that admits 0.0009 degrees and
    // rejects 0.002. Angles beyond a full turn are wrapped, so 405 acts as 45.
    struct {
        double end, start, a;
        bool strict, tol;
    } cases[] = {
        {10, 350, 0, true, true},     {10, 350, 350, false, true},  {10, 350, 10, false, true},
        {10, 350, 10.0009, false, true}, {10, 350, 10.002, false, false}, {10, 350, 349.9995, false, true},
        {90, 0, 45, true, true},      {90, 0, 180, false, false},   {90, 0, 405, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AngleBetween(c.end, c.start, c.a), c.strict) << c.end << " " << c.start << " " << c.a;
        EXPECT_EQ(AngleBetweenTol(c.end, c.start, c.a), c.tol) << c.end << " " << c.start << " " << c.a;
    }
}

TEST(PlaneGeometry, AngleNearerToSumIsTheLeftTurnTest)
{
    // With a zero last argument the sum and the difference are the same angle, so neither is
    // nearer and the tie gives false. In the cases below, 45 + 135 meets 180, while for 315 it is
    // the difference, 315 - 135, that does.
    for (double a : {0.0, 45.0, 123.0, 359.0})
        EXPECT_FALSE(AngleNearerToSum(a, 100, 0)) << a;
    // Vertex (0,0) between (-10,0) and (10,10): Alpha 180, Delta 45, Beta 135: a left turn.
    EXPECT_TRUE(AngleNearerToSum(180, 45, 135));
    // Mirrored: Delta 315, a right turn.
    EXPECT_FALSE(AngleNearerToSum(180, 315, 135));
}

TEST(PlaneGeometry, SafeArcSinGuards)
{
    // A ratio outside the arcsine's domain gives plus Pi / 2 even when it is negative, as here
    // with -2. The guard for a tiny divisor wins over this one: 1 / 1e-6 is also far above 1, yet
    // the result is 0.
    EXPECT_DOUBLE_EQ(SafeArcSin(-2, 1), Pi / 2);
    EXPECT_DOUBLE_EQ(SafeArcSin(1, 1e-6), 0.0);
    EXPECT_DOUBLE_EQ(SafeArcSin(1, 2), std::asin(0.5));
    EXPECT_NEAR(TriangleAngle(3, 4, 5), Pi / 2, Eps);
    // A flat triangle whose cosine rounds just past -1 is still an angle.
    EXPECT_NEAR(TriangleAngle(0.1, 0.2, 0.30000000000000004), Pi, 1e-6);
    // This is the inverse of the 3-4-5 check above: two sides and the angle between them, in
    // radians, give the third side.
    EXPECT_NEAR(TriangleSide(3, 4, Pi / 2), 5, Eps);
}

TEST(PlaneGeometry, PointHelpers)
{
    TRealPoint p{1, 2};
    // The first argument is both the centre and the output. It receives the image of the second
    // point, 2 * (1, 2) - (0, 0) = (2, 4), not its own mirror image (-1, -2).
    MirrorPoint(p, {0, 0});
    EXPECT_EQ(p.xi, 2);
    EXPECT_EQ(p.yi, 4);
    TRealPoint a{0, 0}, b{10, 0};
    // Each end moves out by the original length of 10. Computing b from the already moved a would
    // give 30 instead of 20.
    ExtendSegmentBothWays(a, b);
    EXPECT_EQ(a.xi, -10);
    EXPECT_EQ(b.xi, 20);
    double x, y;
    // The centre (1, 1) comes first, then the point (2, 1), which turns counterclockwise to (1,
    // 2).
    RotatePoint(1, 1, 2, 1, 90, x, y);
    EXPECT_NEAR(x, 1, Eps);
    EXPECT_NEAR(y, 2, Eps);
    // Each axis has its own factor, and factors are not clamped to 1: a factor of 2 carries y to
    // 20.
    LerpPoint(0, 0, 10, 10, 0.5, 2, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 20);
    // Coincidence is judged per axis and includes the limit, since these points are about 0.141
    // apart with a tolerance of 0.1. The nearness test below excludes its limit.
    EXPECT_TRUE(PointsCoincideXY(0, 0, 0.1, -0.1, 0.1));
    EXPECT_FALSE(PointsNearXY(0, 0, 0.1, 0, 0.1));
    // Ends only 0.00005 apart in x are treated as vertical, and the result is the mean y, (1 + 3)
    // / 2, whatever x is asked for.
    EXPECT_DOUBLE_EQ(LineYAtX(0, 1, 0.00005, 3, 7), 2);
    EXPECT_DOUBLE_EQ(LineYAtX(0, 0, 10, 5, 4), 2);
    const TRealPoint q = PolarPoint({1, 1}, 2, 90);
    EXPECT_NEAR(q.xi, 1, Eps);
    EXPECT_NEAR(q.yi, 3, Eps);
    EXPECT_DOUBLE_EQ(Distance3D(0, 0, 0, 1, 2, 2), 3);
}

TEST(PlaneGeometry, SignedDistancesArePositiveToTheRight)
{
    EXPECT_DOUBLE_EQ(SignedDistToLineXY(0, 0, 1, 0, 0, -1), 1.0);
    EXPECT_DOUBLE_EQ(SignedDistToLineXY(0, 0, 1, 0, 5, 2), -2.0);
    // A line given by two equal points has no sides, so the result is the plain distance, 5.
    EXPECT_DOUBLE_EQ(SignedDistToLineXY(1, 1, 1, 1, 4, 5), 5.0);
    EXPECT_DOUBLE_EQ(SignedDistToSegmentXY(0, 0, 10, 0, 5, -3), 3.0);
    EXPECT_EQ(SignedDistToSegmentXY(0, 0, 10, 0, 12, -3), Undefined);
    // At the end, the near-zero dot product still counts.
    EXPECT_DOUBLE_EQ(SignedDistToSegmentXY(0, 0, 10, 0, 10, 3), -3.0);
}

TEST(PlaneGeometry, PerpendicularFeet)
{
    double fx, fy;
    // Undefined reports that the foot misses the segment, but the foot on the infinite line is
    // still stored.
    EXPECT_EQ(PerpFootOnSegmentXY(0, 0, 10, 0, 12, 3, fx, fy), Undefined);
    EXPECT_DOUBLE_EQ(fx, 12);
    EXPECT_DOUBLE_EQ(fy, 0);
    EXPECT_DOUBLE_EQ(PerpFootOnSegmentXY(0, 0, 10, 0, 4, 3, fx, fy), -3);
    EXPECT_DOUBLE_EQ(fx, 4);

    // A segment of 5e-6 is degenerate for the segment foot, not for the projection.
    EXPECT_DOUBLE_EQ(PerpFootOnSegmentXY(0, 0, 5e-6, 0, 3, 4, fx, fy), 5.0);
    // Once the segment counts as a point, the foot is its first end and the distance carries no
    // side.
    EXPECT_EQ(fx, 0);
    double dist;
    EXPECT_DOUBLE_EQ(ProjectOnSegmentXY(0, 0, 5e-6, 0, 3, 4, dist, fx, fy), -4);
    EXPECT_DOUBLE_EQ(dist, -4);
    EXPECT_DOUBLE_EQ(fx, 3);

    // The projection stores its distance off the segment as well.
    EXPECT_EQ(ProjectOnSegmentXY(0, 0, 10, 0, -5, 2, dist, fx, fy), Undefined);
    EXPECT_DOUBLE_EQ(dist, -2);
    EXPECT_DOUBLE_EQ(PerpFootOnLineXY(0, 0, 10, 0, -5, 2, fx, fy), -2);
    EXPECT_DOUBLE_EQ(fx, -5);

    // Point forms: the output may be the input.
    TRealPoint p{4, 3};
    // Passing p as both input and output works only if its coordinates are read before the foot is
    // stored.
    EXPECT_DOUBLE_EQ(PerpFootOnSegment({0, 0}, {10, 0}, p, p), -3);
    EXPECT_DOUBLE_EQ(p.xi, 4);
    EXPECT_DOUBLE_EQ(p.yi, 0);
}

TEST(PlaneGeometry, PointOnAndNearSegment)
{
    // The on test includes its limit but allows no overshoot past the ends. The near test excludes
    // its limit but accepts -0.01 within 0.1. That is why the end point with zero tolerance is on
    // the segment and not near it.
    struct {
        double px, py, tol;
        bool on, near;
    } cases[] = {
        {5, 0, 1e-6, true, true},  {5, 0.5, 1e-6, false, false}, {5, 0.5, 1, false, true},
        {11, 0, 1e-6, false, false}, {-0.01, 0, 0.1, false, true},  {10, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointOnSegmentXY(0, 0, 10, 0, c.px, c.py, c.tol), c.on) << c.px << "," << c.py;
        EXPECT_EQ(PointNearSegmentXY(0, 0, 10, 0, c.px, c.py, c.tol), c.near) << c.px << "," << c.py;
    }
    // The cross value is an area: a long segment needs a larger tolerance.
    EXPECT_FALSE(PointOnSegmentXY(0, 0, 1000, 0, 500, 0.01, 1));
    // The value compared is length times offset: 1000 * 0.0005 = 0.5 is within 1, while the 0.01
    // offset above gives 10.
    EXPECT_TRUE(PointOnSegmentXY(0, 0, 1000, 0, 500, 0.0005, 1));
}

TEST(PlaneGeometry, SegmentsIntersectionSlopeForm)
{
    double x, y;
    bool on1, on2;
    // Crossing.
    EXPECT_TRUE(SegmentsIntersectionXY(0, 0, 10, 10, 0, 10, 10, 0, x, y, on1, on2));
    EXPECT_NEAR(x, 5, Eps);
    EXPECT_NEAR(y, 5, Eps);
    // Touching at a shared end point counts.
    EXPECT_TRUE(SegmentsIntersectionXY(0, 0, 1, 1, 1, 1, 2, 0, x, y, on1, on2));
    // Parallel: false and (0, 0).
    EXPECT_FALSE(SegmentsIntersectionXY(0, 0, 10, 0, 0, 1, 10, 1, x, y, on1, on2));
    // These zeros look the same as a real crossing at the origin, so the return value has to be
    // read first.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Both vertical.
    EXPECT_FALSE(SegmentsIntersectionXY(0, 0, 0, 10, 1, 0, 1, 10, x, y, on1, on2));
    // A nearly vertical first segment uses its mean x.
    EXPECT_TRUE(SegmentsIntersectionXY(2, -5, 2.00002, 5, 0, 0, 10, 10, x, y, on1, on2));
    // The mean of 2 and 2.00002 is used as x, and y then follows from the other line, y = x.
    EXPECT_DOUBLE_EQ(x, 2.00001);
    EXPECT_DOUBLE_EQ(y, 2.00001);
    // The lines meet beyond the second segment.
    EXPECT_FALSE(SegmentsIntersectionXY(0, 0, 10, 0, 20, -1, 20, 1, x, y, on1, on2));
    // The lines meet at (20, 0), past the first segment's end at x = 10 but within the second, so
    // the flags tell which segment was missed.
    EXPECT_FALSE(on1);
    EXPECT_TRUE(on2);
    TRealPoint p;
    EXPECT_TRUE(SegmentsIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}, p, on1, on2));
    EXPECT_NEAR(p.xi, 5, Eps);
}

TEST(PlaneGeometry, SegmentsCrossAndLineIntersections)
{
    EXPECT_TRUE(SegmentsCrossXY(0, 0, 10, 10, 0, 10, 10, 0, 0));
    EXPECT_FALSE(SegmentsCrossXY(0, 0, 1, 1, 5, 5, 6, 0, 0));
    double x, y;
    EXPECT_FALSE(SegmentsCrossPointXY(0, 0, 1, 0, 5, 1, 6, 2, 0, x, y));
    EXPECT_NEAR(x, 4, Eps);  // the infinite lines still meet
    EXPECT_NEAR(y, 0, Eps);
    EXPECT_FALSE(SegmentsCrossPointXY(0, 0, 1, 0, 0, 1, 1, 1, 0, x, y));
    // Parallel input is reported here by Undefined in both outputs, whereas SegmentsIntersectionXY
    // stores zeros and LinesIntersection leaves its point alone.
    EXPECT_EQ(x, Undefined);
    EXPECT_EQ(y, Undefined);

    TRealPoint p{7, 7};
    EXPECT_FALSE(LinesIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, p));
    EXPECT_EQ(p.xi, 7);  // unchanged
    EXPECT_TRUE(LinesIntersection({0, 0}, {1, 0}, {3, 1}, {3, 2}, p));
    EXPECT_NEAR(p.xi, 3, Eps);
    const TRealPoint r = IntersectRays({0, 0}, {10, 0}, 45, 135);
    EXPECT_NEAR(r.xi, 5, 1e-9);
    EXPECT_NEAR(r.yi, 5, 1e-9);
    // Directions 0 and 180 are parallel, so there is no meeting point and the midpoint of the two
    // origins is returned.
    const TRealPoint m = IntersectRays({0, 0}, {10, 2}, 0, 180);
    EXPECT_EQ(m.xi, 5);
    EXPECT_EQ(m.yi, 1);
}

TEST(PlaneGeometry, LinesIntersectionLeavesThePointOnParallelLines)
{
    TRealPoint p{1, 2};
    EXPECT_FALSE(LinesIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}, p));
    EXPECT_EQ(p.xi, 1);
    EXPECT_EQ(p.yi, 2);
    EXPECT_TRUE(LinesIntersection({0, 0}, {2, 0}, {1, -1}, {1, 1}, p));
    EXPECT_DOUBLE_EQ(p.xi, 1);
    EXPECT_DOUBLE_EQ(p.yi, 0);
    // Beyond the ends of the segments: the infinite lines meet.
    EXPECT_TRUE(LinesIntersection({0, 0}, {1, 1}, {4, 0}, {3, 1}, p));
    EXPECT_DOUBLE_EQ(p.xi, 2);
    EXPECT_DOUBLE_EQ(p.yi, 2);
}

TEST(PlaneGeometry, IntersectPerpendiculars)
{
    double x, y, t, den;
    // Perpendicular to (1,0) through (5,0) and to (0,1) through (0,3): (5,3).
    EXPECT_TRUE(IntersectPerpendicularsXY(5, 0, 0, 3, 1, 0, 0, 1, x, y, t, den));
    EXPECT_NEAR(x, 5, Eps);
    EXPECT_NEAR(y, 3, Eps);
    // Coinciding points.
    EXPECT_TRUE(IntersectPerpendicularsXY(2, 2, 2, 2, 1, 1, 3, 0, x, y, t, den));
    // Coinciding points are themselves the answer, so the call succeeds with den at 0. A zero den
    // alone is therefore no sign of failure.
    EXPECT_EQ(t, 0);
    EXPECT_EQ(den, 0);
    // Parallel lines, and a zero u.
    EXPECT_FALSE(IntersectPerpendicularsXY(0, 0, 5, 0, 1, 0, 2, 0, x, y, t, den));
    EXPECT_FALSE(IntersectPerpendicularsXY(0, 0, 5, 0, 0, 0, 2, 1, x, y, t, den));
}

TEST(PlaneGeometry, OffsetsMoveToTheRight)
{
    double a, b, c, d;
    OffsetSegmentXY(0, 0, 10, 0, 2, a, b, c, d);
    EXPECT_NEAR(a, 0, Eps);
    EXPECT_NEAR(b, -2, Eps);
    EXPECT_NEAR(c, 10, Eps);
    EXPECT_NEAR(d, -2, Eps);

    double x, y;
    // A right-angle vertex moves by d sqrt(2) along the bisector.
    ASSERT_TRUE(OffsetVertexXY(-10, 0, 0, 0, 0, 10, 1, x, y));
    // The two offset lines are y = -1 and x = 1. At this left turn the right side is the outer
    // one, so the vertex moves away from the corner.
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, -1, 1e-12);
    EXPECT_NEAR(std::hypot(x, y), std::sqrt(2.0), 1e-12);
    // Straight on: plain offset.
    ASSERT_TRUE(OffsetVertexXY(-10, 0, 0, 0, 10, 0, 1, x, y));
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, -1, 1e-12);
    // One zero-length segment: the other one's normal.
    ASSERT_TRUE(OffsetVertexXY(0, 0, 0, 0, 0, 10, 1, x, y));
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_FALSE(OffsetVertexXY(1, 1, 1, 1, 1, 1, 1, x, y));
    // A polyline that doubles back has no offset vertex (no NaN).
    EXPECT_FALSE(OffsetVertexXY(-10, 0, 0, 0, -5, 0, 1, x, y));
}

TEST(PlaneGeometry, PointOnLineAtDistanceByMode)
{
    double x, y;
    // Mode 1 measures from the first point towards the second. Mode 2 starts at the second point
    // and continues outwards, giving 10 + 3 = 13.
    PointOnLineAtDistXY(1, 3, 0, 0, 10, 0, x, y);
    EXPECT_NEAR(x, 3, Eps);
    PointOnLineAtDistXY(2, 3, 0, 0, 10, 0, x, y);
    EXPECT_NEAR(x, 13, Eps);
    PointOnLineAtDistXY(1, 5, 0, 0, -3, -4, x, y);
    EXPECT_NEAR(x, -3, Eps);
    EXPECT_NEAR(y, -4, Eps);
    PointOnLineAtDistXY(1, 2, 1, 0, 1, -10, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -2);
    // Equal points give no direction to move in, so y stays at 0 despite the distance of 2.
    PointOnLineAtDistXY(2, 2, 1, 0, 1, 0, x, y);
    EXPECT_EQ(y, 0);
}

TEST(PlaneGeometry, PointInAreas)
{
    EXPECT_TRUE(PointInTriangleXY(1, 1, 0, 0, 4, 0, 0, 4));
    EXPECT_TRUE(PointInTriangleXY(1, 1, 0, 0, 0, 4, 4, 0));  // either orientation
    EXPECT_FALSE(PointInTriangleXY(2, 0, 0, 0, 4, 0, 0, 4));  // on an edge
    // The quadrilateral test ignores every vertex after the fourth.
    const std::vector<double> xs{0, 10, 10, 0, 100, 100}, ys{0, 0, 10, 10, 100, -100};
    EXPECT_TRUE(PointInQuadXY(5, 5, xs, ys));
    EXPECT_FALSE(PointInQuadXY(50, 5, xs, ys));
    EXPECT_FALSE(PointInQuadXY(5, 5, std::vector<double>{0, 1, 1}, std::vector<double>{0, 0, 1}));
    // The polygon form takes every vertex.
    EXPECT_TRUE(PointInPolygonXY(50, 5, xs, ys));
    EXPECT_FALSE(PointInPolygonXY(5, 5, {}, {}));
    EXPECT_TRUE(PointInEllipseXY(0, 0, 2, 1, 1.9, 0));
    // The point lies exactly on the ellipse, and the boundary does not count as inside.
    EXPECT_FALSE(PointInEllipseXY(0, 0, 2, 1, 0, 1));
}

TEST(PlaneGeometry, EllipsePoints)
{
    double x, y;
    ASSERT_TRUE(EllipsePointXY(0, 3, 2, 10, 20, 180, x, y));
    EXPECT_NEAR(x, 7, 1e-12);
    EXPECT_NEAR(y, 20, 1e-12);
    ASSERT_TRUE(EllipsePointXY(0, 3, 2, 0, 0, 270, x, y));
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, -2, 1e-12);
    EXPECT_FALSE(EllipsePointXY(0, 0, 2, 0, 0, 10, x, y));
    EXPECT_EQ(x, 0);
    TRealPoint p0, p90, m0, m90;
    // With a rotation of 90 the first semi-axis, 3, points up from (1, 1) to (1, 4), and the
    // second, 2, points left to (-1, 1). The last two outputs are the opposite ends.
    ASSERT_TRUE(EllipseAxisPointsXY(90, 3, 2, 1, 1, p0, p90, m0, m90));
    EXPECT_NEAR(p0.xi, 1, 1e-12);
    EXPECT_NEAR(p0.yi, 4, 1e-12);
    EXPECT_NEAR(p90.xi, -1, 1e-9);
    EXPECT_NEAR(m0.yi, -2, 1e-12);
    EXPECT_NEAR(m90.xi, 3, 1e-9);
    double rot, a, b;
    // The end of the first axis sets the rotation: (0, -3) lies at 270 degrees. When it coincides
    // with the centre, as in the last call, there is no rotation and the result is false.
    ASSERT_TRUE(EllipseFromCenterAndAxesXY(0, 0, 0, -3, 2, 0, rot, a, b));
    EXPECT_NEAR(rot, 270, Eps);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(EllipseFromCenterAndAxesXY(0, 0, 0, 0, 2, 0, rot, a, b));
}

}  // namespace
