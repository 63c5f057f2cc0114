#include "geometry/circle_geometry.h"

#include "geometry/plane_geometry.h"
#include "geometry/stationed_axis.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

constexpr double Eps = 1e-9;

TRealPoint OnCircle(double r, double a) { return PolarPoint({0, 0}, r, a); }

void ExpectPoint(TRealPoint p, double x, double y, double eps = Eps)
{
    EXPECT_NEAR(p.xi, x, eps);
    EXPECT_NEAR(p.yi, y, eps);
}

TEST(CircleGeometry, CircleThroughThreePoints)
{
    TRealPoint c;
    double r;
    ASSERT_TRUE(CircleThrough3Points({1, 0}, {0, 1}, {-1, 0}, c, r));
    ExpectPoint(c, 0, 0);
    EXPECT_NEAR(r, 1, Eps);
    EXPECT_FALSE(CircleThrough3Points({0, 0}, {1, 1}, {2, 2}, c, r));
    double cx, cy, a1, a2, a3;
    ASSERT_TRUE(CircleThrough3PointsXY(12, 2, 2, 12, -8, 2, cx, cy, r, a1, a2, a3));
    EXPECT_NEAR(cx, 2, Eps);
    EXPECT_NEAR(cy, 2, Eps);
    EXPECT_NEAR(a1, 0, Eps);
    EXPECT_NEAR(a2, 90, Eps);
    EXPECT_NEAR(a3, 180, Eps);
}

TEST(CircleGeometry, ArcThroughThreePointsOrdersStartAndEnd)
{
    struct {
        double d1, d2, d3, start, end;
    } cases[] = {
        {350, 10, 0, 350, 370},   // across north... east: end raised past 360
        {10, 350, 0, 350, 370},   // the same arc from the other end
        {300, 100, 200, 100, 300},  // swapped so that it passes 200
        {100, 300, 30, 300, 460},
        {20, 80, 50, 20, 80},
    };
    for (const auto& c : cases) {
        const TRealPoint p1 = OnCircle(10, c.d1), p2 = OnCircle(10, c.d2), p3 = OnCircle(10, c.d3);
        double cx, cy, r, start, end;
        ASSERT_TRUE(ArcThrough3PointsXY(p1.xi, p1.yi, p2.xi, p2.yi, p3.xi, p3.yi, cx, cy, r, start, end));
        EXPECT_NEAR(start, c.start, 1e-7) << c.d1 << " " << c.d2 << " " << c.d3;
        EXPECT_NEAR(end, c.end, 1e-7) << c.d1 << " " << c.d2 << " " << c.d3;
        EXPECT_NEAR(r, 10, 1e-9);
    }
}

TEST(CircleGeometry, ArcEndPointsAndExtents)
{
    double sx, sy, ex, ey, mx, my;
    EXPECT_TRUE(ArcEndPointsXY(0, 0, 1, 300, 30, sx, sy, ex, ey, mx, my));
    EXPECT_NEAR(AngleOfVector(mx, my), 345, 1e-9);
    EXPECT_TRUE(ArcEndPointsXY(0, 0, 1, 30, 90, sx, sy, ex, ey, mx, my));
    EXPECT_NEAR(AngleOfVector(mx, my), 60, 1e-9);

    // A quarter arc adds only its two ends.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    ArcExtents(1, 0, 90, 0, 0, minX, minY, maxX, maxY);
    EXPECT_NEAR(minX, 0, Eps);
    EXPECT_NEAR(minY, 0, Eps);
    EXPECT_NEAR(maxX, 1, Eps);
    EXPECT_NEAR(maxY, 1, Eps);
    // An arc across 0 from 315 to 45 reaches x = 1 at 0.
    minX = minY = 1e9;
    maxX = maxY = -1e9;
    ArcExtents(2, 315, 45, 10, 10, minX, minY, maxX, maxY);
    EXPECT_NEAR(maxX, 12, Eps);
    EXPECT_NEAR(minY, 10 - std::sqrt(2.0), Eps);
    EXPECT_NEAR(maxY, 10 + std::sqrt(2.0), Eps);
    // The box is widened, never reset.
    minX = -50;
    ArcExtents(2, 315, 45, 10, 10, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, -50);
}

TEST(CircleGeometry, ArcCenterFromTwoPoints)
{
    TRealPoint c;
    double start, end;
    ASSERT_TRUE(ArcCenterFrom2Points({0, 0}, {10, 0}, 5 * std::sqrt(2.0), true, c, start, end));
    ExpectPoint(c, 5, 5);
    EXPECT_NEAR(start, 225, Eps);
    EXPECT_NEAR(end, 315, Eps);
    ASSERT_TRUE(ArcCenterFrom2Points({0, 0}, {10, 0}, 5 * std::sqrt(2.0), false, c, start, end));
    ExpectPoint(c, 5, -5);
    EXPECT_NEAR(start, 45, Eps);
    EXPECT_NEAR(end, 135, Eps);
    // A chord of exactly 2R puts the centre on the chord's midpoint.
    ASSERT_TRUE(ArcCenterFrom2Points({0, 0}, {10, 0}, 5, true, c, start, end));
    ExpectPoint(c, 5, 0);
    EXPECT_FALSE(ArcCenterFrom2Points({0, 0}, {10, 0}, 4.9, true, c, start, end));
    EXPECT_FALSE(ArcCenterFrom2Points({0, 0}, {0, 0}, 5, true, c, start, end));
    EXPECT_FALSE(ArcCenterFrom2Points({0, 0}, {1, 0}, -5, true, c, start, end));

    const double R = 5 * std::sqrt(2.0);
    EXPECT_TRUE(ArcMatchesCenter({0, 0}, {10, 0}, {5, 5.005}, R, true, start, end, 0));
    EXPECT_FALSE(ArcMatchesCenter({0, 0}, {10, 0}, {5, 5.02}, R, true, start, end, 0));
    EXPECT_TRUE(ArcMatchesCenter({0, 0}, {10, 0}, {5, 5.02}, R, true, start, end, 0.05));
}

TEST(CircleGeometry, Bulges)
{
    EXPECT_DOUBLE_EQ(BulgeRadius({0, 0}, {10, 0}, 1), 5);
    ExpectPoint(BulgeCenter({0, 0}, {10, 0}, 1), 5, 0);
    // A small positive bulge: counter-clockwise, centre left of the chord.
    const TRealPoint c = BulgeCenter({0, 0}, {10, 0}, 0.1);
    EXPECT_NEAR(c.xi, 5, 1e-9);
    EXPECT_GT(c.yi, 0);
    EXPECT_NEAR(PointDistance(c, {0, 0}), PointDistance(c, {10, 0}), 1e-9);
    TRealPoint centre;
    double start, end, r;
    BulgeArc({0, 0}, {10, 0}, -1, centre, start, end, r);
    ExpectPoint(centre, 5, 0);
    EXPECT_NEAR(start, 0, Eps);
    EXPECT_NEAR(end, 180, Eps);
    EXPECT_NEAR(r, 5, Eps);
    BulgeArc({0, 0}, {10, 0}, 1, centre, start, end, r);
    EXPECT_NEAR(start, 180, Eps);
    EXPECT_NEAR(end, 0, Eps);

    EXPECT_EQ(BulgeFromTangent({-10, 0}, {10, 0}, {0, 0}), 0.0);  // straight on
    EXPECT_NEAR(BulgeFromTangent({-1, 0}, {0, 10}, {0, 0}), 1, Eps);  // half circle
    EXPECT_DOUBLE_EQ(BulgeFromChordRadius(30, 10), 1);  // chord longer than 2R
    EXPECT_DOUBLE_EQ(BulgeFromChordRadius(-30, 10), -1);
    EXPECT_NEAR(BulgeFromChordRadius(10, 10), std::tan(DegToRad(15)), Eps);
}

TEST(CircleGeometry, LineCircleCrossings)
{
    double x, y;
    // Horizontal line: the sign of dy counts as +1.
    ASSERT_EQ(LineCircleCrossXY(-20, 0, 20, 0, 0, 0, 5, x, y), 1);
    EXPECT_NEAR(x, -5, Eps);
    EXPECT_NEAR(y, 0, Eps);
    ASSERT_EQ(LineCircleCrossXY(20, 0, -20, 0, 0, 0, 5, x, y), 1);
    EXPECT_NEAR(x, 5, Eps);
    ASSERT_EQ(LineCircleCrossXY(0, 20, 0, -20, 0, 0, 5, x, y), 1);
    EXPECT_NEAR(y, 5, Eps);
    ASSERT_EQ(LineCircleCrossXY(3, -20, 3, 20, 0, 0, 5, x, y), 1);
    EXPECT_NEAR(x, 3, Eps);
    EXPECT_NEAR(y, -4, Eps);
    EXPECT_EQ(LineCircleCrossXY(-20, 6, 20, 6, 0, 0, 5, x, y), 0);
    EXPECT_EQ(LineCircleCrossXY(1, 1, 1, 1, 0, 0, 5, x, y), 0);
    ASSERT_EQ(LineCircleCrossByAngleXY(-20, 0, 0, 0, 0, 5, x, y), 1);
    EXPECT_NEAR(x, -5, Eps);

    TRealPoint p;
    EXPECT_EQ(LineArcCross({-20, 0}, {20, 0}, {0, 0}, 5, 90, 270, p), 1);
    ExpectPoint(p, -5, 0);
    EXPECT_EQ(LineArcCross({-20, 0}, {20, 0}, {0, 0}, 5, 270, 90, p), 0);
    EXPECT_EQ(LineArcCross({-20, 0}, {20, 0}, {0, 0}, 5, 90, 90.005, p), 0);
    EXPECT_EQ(LineArcCross({1, 1}, {1, 1.0000005}, {0, 0}, 5, 0, 180, p), 0);
}

TEST(CircleGeometry, CirclesIntersection)
{
    TRealPoint p, q;
    // Touching from outside: one point.
    ASSERT_EQ(CirclesIntersection({0, 0}, {10, 0}, 5, 5, p, q), 1);
    ExpectPoint(p, 5, 0);
    ExpectPoint(q, 5, 0);
    // P right of C1 -> C2, Q left.
    ASSERT_EQ(CirclesIntersection({0, 0}, {10, 0}, 10, 10, p, q), 2);
    ExpectPoint(p, 5, -std::sqrt(75.0));
    ExpectPoint(q, 5, std::sqrt(75.0));
    EXPECT_EQ(CirclesIntersection({0, 0}, {30, 0}, 10, 10, p, q), 0);
    EXPECT_EQ(CirclesIntersection({0, 0}, {1, 0}, 10, 2, p, q), 0);  // one inside the other
    // Concentric equal circles give no points rather than NaN.
    EXPECT_EQ(CirclesIntersection({0, 0}, {0, 0}, 5, 5, p, q), 0);
    // An inner touch is no special case, but it gives a real point.
    ASSERT_EQ(CirclesIntersection({0, 0}, {5, 0}, 10, 5, p, q), 2);
    ExpectPoint(p, 10, 0, 1e-6);

    // Arcs: touching circles are ignored; of two crossings the one on both arcs.
    TRealPoint a;
    EXPECT_EQ(ArcsIntersection({0, 0}, {10, 0}, 5, 5, 0, 359, 0, 359, a), 0);
    ASSERT_EQ(ArcsIntersection({0, 0}, {10, 0}, 10, 10, 0, 90, 90, 180, a), 1);
    ExpectPoint(a, 5, std::sqrt(75.0));
    EXPECT_EQ(ArcsIntersection({0, 0}, {10, 0}, 10, 10, 100, 200, 90, 180, a), 0);
    EXPECT_EQ(ArcsIntersection({0, 0}, {10, 0}, 10, 10, 0, 0.005, 90, 180, a), 0);
}

TEST(CircleGeometry, TangentCircles)
{
    TRealPoint c;
    double start, end;
    // Through (50, 4), left of the line, radius 10.
    ASSERT_EQ(CircleTangentToLineThroughPoint({0, 0}, {100, 0}, {50, 4}, 10, c, start, end), 1);
    ExpectPoint(c, 42, 10);
    EXPECT_NEAR(PointDistance(c, {50, 4}), 10, Eps);
    EXPECT_NEAR(start, 270, Eps);
    EXPECT_NEAR(end, NormalizeAngle360(270 + 2 * std::asin(0.8) * DegPerRad), Eps);
    EXPECT_EQ(CircleTangentToLineThroughPoint({0, 0}, {100, 0}, {50, 25}, 10, c, start, end), 0);
    // A point on the line: the circle touches there, on the right.
    ASSERT_EQ(CircleTangentToLineThroughPoint({0, 0}, {100, 0}, {50, 0}, 10, c, start, end), 1);
    ExpectPoint(c, 50, -10);

    ASSERT_EQ(CircleTangentToLineAndCircle({0, 0}, {100, 0}, {50, 20}, 5, 10, c, start, end), 1);
    ExpectPoint(c, 50 - std::sqrt(125.0), 10);
    EXPECT_NEAR(PointDistance(c, {50, 20}), 15, Eps);
    EXPECT_EQ(CircleTangentToLineAndCircle({0, 0}, {100, 0}, {50, 100}, 5, 10, c, start, end), 0);

    TRealPoint p3, p4, q;
    EXPECT_EQ(CircleTangentToLineAndCircleInner({0, 0}, {100, 0}, {50, 20}, 30, 6, p3, p4, q), 0);
    ASSERT_EQ(CircleTangentToLineAndCircleInner({0, 0}, {100, 0}, {50, 20}, 40, 5, p3, p4, q), 1);
    EXPECT_NEAR(q.yi, 0, Eps);
    EXPECT_NEAR(q.xi, 50 + std::sqrt(35.0 * 35.0 - 25.0 * 25.0), Eps);
    EXPECT_NEAR(PointDistance(q, p3), 5, Eps);
    EXPECT_NEAR(PointDistance(p3, p4), 5, Eps);
}

TEST(CircleGeometry, CommonTangentsAndTangentFromPoint)
{
    TRealPoint t1, t2;
    ASSERT_TRUE(CirclesTangent({0, 0}, {10, 0}, 2, 2, true, t1, t2));
    ExpectPoint(t1, 0, 2);
    ExpectPoint(t2, 10, 2);
    ASSERT_TRUE(CirclesTangent({0, 0}, {10, 0}, 2, 2, false, t1, t2));
    ExpectPoint(t1, 0, -2);
    // Unequal radii: the tangent is perpendicular to both radii.
    for (bool side : {true, false}) {
        ASSERT_TRUE(CirclesTangent({0, 0}, {10, 0}, 1, 3, side, t1, t2));
        const double dx = t2.xi - t1.xi, dy = t2.yi - t1.yi;
        EXPECT_NEAR(dx * t1.xi + dy * t1.yi, 0, 1e-9);
        EXPECT_NEAR(dx * (t2.xi - 10) + dy * t2.yi, 0, 1e-9);
        ASSERT_TRUE(CirclesTangent({0, 0}, {10, 0}, 3, 1, side, t1, t2));
        EXPECT_NEAR((t2.xi - t1.xi) * t1.xi + (t2.yi - t1.yi) * t1.yi, 0, 1e-9);
    }
    EXPECT_FALSE(CirclesTangent({0, 0}, {1, 0}, 5, 2, true, t1, t2));

    bool ok = false;
    const TRealPoint t = TangentPointFromPoint({10, 0}, {0, 0}, 5, true, ok);
    EXPECT_TRUE(ok);
    ExpectPoint(t, 2.5, -std::sqrt(18.75));
    TangentPointFromPoint({1, 0}, {0, 0}, 5, true, ok);
    EXPECT_FALSE(ok);
    TangentPointFromPoint({0, 0}, {0, 0}, 5, true, ok);
    EXPECT_FALSE(ok);
    TangentPointFromPoint({10, 0}, {0, 0}, 0, true, ok);
    EXPECT_FALSE(ok);
}

TEST(CircleGeometry, Fillets)
{
    double cx = 99, cy = 99, t1x, t1y, t2x, t2y, a1, a2;
    bool cw = true;
    FilletXY(0, 0, 2, 0, 10, 10, 0, cx, cy, t1x, t1y, t2x, t2y, a1, a2, cw);
    EXPECT_NEAR(cx, 2, Eps);
    EXPECT_NEAR(cy, 2, Eps);
    EXPECT_NEAR(t1x, 0, Eps);
    EXPECT_NEAR(t1y, 2, Eps);
    EXPECT_NEAR(t2x, 2, Eps);
    EXPECT_NEAR(t2y, 0, Eps);
    EXPECT_NEAR(a1, 180, Eps);
    EXPECT_NEAR(a2, 270, Eps);
    EXPECT_FALSE(cw);
    // Legs across direction 0: the bisector wraps.
    FilletXY(0, 0, 1, 10 * std::cos(DegToRad(350)), 10 * std::sin(DegToRad(350)), 10 * std::cos(DegToRad(10)),
             10 * std::sin(DegToRad(10)), cx, cy, t1x, t1y, t2x, t2y, a1, a2, cw);
    EXPECT_NEAR(cy, 0, Eps);
    EXPECT_NEAR(cx, 1 / std::sin(DegToRad(10)), 1e-9);
    // Two horizontal legs: the vertex for both tangent points, centre untouched.
    cx = cy = 99;
    FilletXY(5, 1, 2, 0, 1, 10, 1, cx, cy, t1x, t1y, t2x, t2y, a1, a2, cw);
    EXPECT_EQ(t1x, 5);
    EXPECT_EQ(t2y, 1);
    EXPECT_EQ(a1, 0);
    EXPECT_EQ(cx, 99);
    FilletSortedXY(0, 0, 2, 10, 0, 0, 10, cx, cy, t1x, t1y, t2x, t2y, a1, a2);
    EXPECT_LE(a1, a2);
}

TEST(CircleGeometry, FilletBetweenOffsetLines)
{
    TRealPoint c, t1, t2;
    double start, end;
    ASSERT_TRUE(FilletLines({0, 0}, {100, 0}, {50, -50}, {50, 50}, 10, c, t1, t2, start, end));
    ExpectPoint(c, 40, -10);
    ExpectPoint(t1, 40, 0);
    ExpectPoint(t2, 50, -10);
    EXPECT_NEAR(start, 90, Eps);
    EXPECT_NEAR(end, 0, Eps);
    // The point must lie on both moved segments.
    TRealPoint p;
    EXPECT_FALSE(OffsetLinesIntersection({0, 0}, {10, 0}, {50, -50}, {50, 50}, 1, p));
}

}  // namespace

namespace {

// A road axis on the circle of radius 100 about the origin, from (100, 0),
// turning left (sense +1) or right (-1); or a straight along the x axis.
class TTestAxis : public TStationedAxis {
public:
    explicit TTestAxis(int sense) : Sense(sense) {}
    double KmPosOfPoint(TRealPoint P) const override
    {
        if (Sense == 0)
            return P.xi;
        if (P.xi == 0 && P.yi == 0)
            return Undefined;
        double a = std::atan2(Sense * P.yi, P.xi);
        if (a < 0)
            a += 2 * Pi;
        return 100 * a;
    }
    double ItemsofAxis(double s, TRealPoint& p) const override
    {
        p = Sense == 0 ? TRealPoint{s, 0} : TRealPoint{100 * std::cos(s / 100), Sense * 100 * std::sin(s / 100)};
        return 0;
    }
    int Sense;
};

}  // namespace

TEST(CircleGeometry, RoadArcThroughPointsTakesTheAxisPoints)
{
    TRealPoint c;
    double r = 0, start = 0, end = 0;
    // A left-turning axis: the arc from the axis point of p1 (off the axis)
    // along the axis to p2 on it.
    ASSERT_TRUE(RoadArcThroughPoints(TTestAxis(1), {120, 0}, {0, 100}, c, r, start, end));
    ExpectPoint(c, 0, 0, 1e-9);
    EXPECT_NEAR(r, 100, 1e-9);
    EXPECT_NEAR(start, 0, 1e-9);
    EXPECT_NEAR(end, 90, 1e-9);
    // Turning right the centre lies right of the chord: no counter-clockwise arc.
    EXPECT_FALSE(RoadArcThroughPoints(TTestAxis(-1), {100, 0}, {0, -100}, c, r, start, end));
    // A straight axis gives three collinear points.
    EXPECT_FALSE(RoadArcThroughPoints(TTestAxis(0), {0, 0}, {50, 0}, c, r, start, end));
    // A point without a station.
    EXPECT_FALSE(RoadArcThroughPoints(TTestAxis(1), {0, 0}, {0, 100}, c, r, start, end));
}

TEST(SegmentCircle, RootsOnTheSegmentOnlyTheFartherFirst)
{
    double ax, ay, bx, by;
    // A vertical segment through the circle: both points, the lower first
    // for a segment drawn downwards.
    ASSERT_TRUE(SegmentCirclePoints(3, 10, 3, -10, 0, 0, 5, ax, ay, bx, by));
    EXPECT_DOUBLE_EQ(ay, -4);
    EXPECT_DOUBLE_EQ(by, 4);
    // Ending inside the circle: only the entry point, in the second place.
    ASSERT_TRUE(SegmentCirclePoints(3, 10, 3, 0, 0, 0, 5, ax, ay, bx, by));
    EXPECT_EQ(ax, Undefined);
    EXPECT_DOUBLE_EQ(by, 4);
    EXPECT_FALSE(SegmentCirclePoints(6, 10, 6, -10, 0, 0, 5, ax, ay, bx, by));
    EXPECT_FALSE(SegmentCirclePoints(3, 10, 3, 6, 0, 0, 5, ax, ay, bx, by));  // the line meets it, the segment not
}

TEST(SegmentCircle, ArcSideOfAPointOnTheCircle)
{
    // The minor arc between (4, 3) and (-4, 3) about the origin, whichever
    // end it starts from.
    EXPECT_TRUE(PointWithinArc(4, 3, -4, 3, 0, 0, 0, 5));
    EXPECT_FALSE(PointWithinArc(4, 3, -4, 3, 0, 0, 0, -5));
    EXPECT_TRUE(PointWithinArc(-4, 3, 4, 3, 0, 0, 0, 5));
    EXPECT_FALSE(PointWithinArc(-4, 3, 4, 3, 0, 0, 0, -5));
}

TEST(SegmentCircle, PointOnSegmentByKindOfSegment)
{
    struct TRow {
        double x1, y1, x2, y2, px, py, tol;
        bool on;
        int code;
    };
    const TRow rows[] = {
        {0, 0, 10, 5, 0, 0, 0.001, true, 1},         {0, 0, 10, 5, 10, 5, 0.001, true, 2},
        {0, 0, 10, 5, 4, 2.0009, 0.001, true, 3},    {0, 0, 10, 5, 4, 2.0011, 0.001, false, 3},
        {0, 0, 10, 5, 10.002, 5.001, 0.001, false, 3}, {0, 0, 0, 5, 0, 2, 0.001, true, 3},
        {0, 0, 0, 5, 0.01, 2, 0.001, false, 3},      {0, 1, 8, 1, 4, 1, 0.001, true, 3},
        {0, 1, 8, 1, 9, 1, 0.001, false, 3},
    };
    for (const TRow& r : rows) {
        int code = 0;
        EXPECT_EQ(PointOnSegment(r.x1, r.y1, r.x2, r.y2, r.px, r.py, code, r.tol), r.on) << r.px << " " << r.py;
        EXPECT_EQ(code, r.code) << r.px << " " << r.py;
    }
}
