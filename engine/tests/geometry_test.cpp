/*
 * Checks the plane geometry routines, the polygon buffer, line simplification, the polygon
 * tessellator and the outcode computation against values worked out by hand. The angle, distance
 * and crossing routines take their input as arguments, while the polygon buffer, the tessellator's
 * lists and the outcode rectangle are globals that the tests clear or set before use. Triangles
 * come back as indices into the vertices in the order they were added. Orient2D's signs serve both
 * to name a polygon's direction and to check the resulting triangles.
 */
#include "core/error.h"
#include "engine/geometry.h"
#include "engine/outcodes.h"
#include "engine/tesselation.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace polyra;

namespace {
}

TEST(Geometry, WrappedAngles)
{
    // The range is half open: pi itself becomes -pi.
    EXPECT_DOUBLE_EQ(WrapAnglePi(std::numbers::pi), -std::numbers::pi);
    EXPECT_DOUBLE_EQ(WrapAnglePi(-std::numbers::pi), -std::numbers::pi);
    EXPECT_DOUBLE_EQ(WrapAngle2Pi(-0.5), 2 * std::numbers::pi - 0.5);
    // Three whole turns, 6 pi, come off here, so one subtraction of 2 pi would not do.
    EXPECT_DOUBLE_EQ(WrapAngle2Pi(7 * std::numbers::pi), std::numbers::pi);
    // From (1, 1) to (1, 0) is straight down, given as 270 degrees and not as -90.
    EXPECT_DOUBLE_EQ(DirectionAngleXY(1, 1, 1, 0), 3 * std::numbers::pi / 2);
}

TEST(Geometry, OrientationSignsAndTolerance)
{
    // With y up these points turn counter-clockwise. Orient2D gives -1 and Orient2Dv gives 1 for
    // the same three, so their signs must not be mixed.
    EXPECT_EQ(Orient2D(0, 0, 1, 0, 0.5, 1), -1);
    EXPECT_EQ(Orient2Dv(vcVector2(0, 0), vcVector2(1, 0), vcVector2(0.5, 1)), 1);
    EXPECT_EQ(Orient2D(0, 0, 1, 0, 0.5, -1), 1);
    // Doubled area 5e-10 lies within Eps.
    EXPECT_EQ(Orient2D(0, 0, 1, 0, 0.5, 5e-10), 0);
}

TEST(Geometry, LineCrossings)
{
    double t = -1, u = -1;
    ASSERT_TRUE(LineIntersectionParamsXY(0, 0, 2, 0, 1, -1, 1, 1, t, u));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.5);
    // Parallel lines must leave both outputs alone, which the 7s reveal.
    t = u = 7;
    EXPECT_FALSE(LineIntersectionParamsXY(0, 0, 1, 0, 0, 1, 1, 1, t, u));
    EXPECT_EQ(t, 7);
    EXPECT_EQ(u, 7);
    EXPECT_TRUE(SegmentsIntersectXY(0, 0, 1, 0, 1, 0, 1, 5, t, u));  // touching at an end
    // The lines meet at x = 2, which is t = 2 on the first segment, past its end.
    EXPECT_FALSE(SegmentsIntersectXY(0, 0, 1, 0, 2, -1, 2, 1, t, u));
    double x, y;
    ASSERT_TRUE(LineIntersectionPoint(0, 0, 2, 2, 0, 2, 2, 0, x, y));
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
}

TEST(Geometry, LineAndCircle)
{
    double t1, t2;
    // The result is 0 for a tangent, 1 for two crossings and 2 for a miss. Here y = 1 touches the
    // unit circle at (0, 1), halfway along.
    EXPECT_EQ(LineCircleParams(-2, 1, 2, 1, 0, 0, 1, t1, t2), 0);
    EXPECT_DOUBLE_EQ(t1, 0.5);
    EXPECT_DOUBLE_EQ(t2, 0.5);
    EXPECT_EQ(LineCircleParams(-2, 0, 2, 0, 0, 0, 1, t1, t2), 1);
    // t1 is the farther crossing: -2 + 4 * 0.75 = 1, while t2 gives -1.
    EXPECT_DOUBLE_EQ(t1, 0.75);
    EXPECT_DOUBLE_EQ(t2, 0.25);
    double x1, y1, x2, y2;
    EXPECT_EQ(CircleLineIntersection(-2, 0, 2, 0, 0, 0, 1, x1, y1, x2, y2), 1);
    EXPECT_DOUBLE_EQ(x1, 1);
    EXPECT_DOUBLE_EQ(x2, -1);
    x1 = 9;
    EXPECT_EQ(CircleLineIntersection(-2, 3, 2, 3, 0, 0, 1, x1, y1, x2, y2), 2);
    EXPECT_EQ(x1, 9);
}

TEST(Geometry, PointDistances)
{
    double t;
    // The distance is taken to the end (2, 0), yet t stays unclamped at 3 / 2.
    EXPECT_DOUBLE_EQ(PointSegmentDistanceParamXY(3, 1, 0, 0, 2, 0, t), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_DOUBLE_EQ(PointLineDistanceParam(3, 1, 0, 0, 2, 0, t), 1);
    EXPECT_DOUBLE_EQ(PointSegmentDistanceXY(1, 1, 4, 4, 4, 4), std::sqrt(18.0));  // a zero-length segment
    EXPECT_DOUBLE_EQ(PointSegmentDistance(vcVector2(-1, 0), vcVector2(0, 0), vcVector2(1, 0)), 1);
}

TEST(Geometry, TrianglesAndPlanes)
{
    EXPECT_TRUE(PointInTriangle(0.5, 0, 0, 0, 1, 0, 0, 1));  // on an edge
    EXPECT_FALSE(PointInTriangle(0.6, 0.6, 0, 0, 1, 0, 0, 1));
    EXPECT_TRUE(PointInTriangleV(vcVector2(0.2, 0.2), vcVector2(0, 0), vcVector2(0, 1), vcVector2(1, 0)));
    // The plane z = 1 + x + 2y.
    EXPECT_DOUBLE_EQ(TriangleHeightAt(0.5, 0.25, 0, 0, 1, 1, 0, 2, 0, 1, 3), 2);
    EXPECT_DOUBLE_EQ(PlaneValueAt(1, 1, 1, 1, 1, -3), 1);
}

TEST(Geometry, PolygonBufferArea)
{
    ClearPolygonBuffer();
    EXPECT_EQ(PolygonBufferArea(), 0);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {0.0, 1.0}})
        AddToPolygonBuffer(x, y);
    EXPECT_DOUBLE_EQ(PolygonBufferArea(), 2);
    for (int i = 0; i < 300; ++i)
        AddToPolygonBuffer(0, 1);
    // Four corners and 300 repeats are in use, while the storage stays larger until it is trimmed.
    EXPECT_EQ(PolygonBufferCount, 304);
    EXPECT_EQ(PolygonBuffer.size(), 512u);
    TrimPolygonBuffer();
    EXPECT_EQ(PolygonBuffer.size(), 304u);
    ClearPolygonBuffer();
}

TEST(Geometry, DouglasPeuckerKeepsPivotsInOrder)
{
    vcTArrayOfVector2 pts = {vcVector2(0, 0), vcVector2(1, 0.1), vcVector2(2, 0), vcVector2(3, 5), vcVector2(4, 0)};
    vcTArrayOfVector2 out;
    // From the chord (0, 0)-(4, 0) the point (3, 5) is farthest and is kept first. Then (2, 0)
    // lies about 1.7 from (0, 0)-(3, 5) and is kept too, and (1, 0.1) is only 0.1 from the last
    // chord and goes. The output must follow the input order, not the order of finding.
    DouglasPeuckerSimplify(pts, out, 0.5);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].X, 2);
    EXPECT_EQ(out[2].X, 3);
    // In place, with one and two points.
    DouglasPeuckerSimplify(pts, pts, 0.5);
    EXPECT_EQ(pts.size(), 4u);
    vcTArrayOfVector2 one = {vcVector2(1, 1)};
    // out still holds four points, which the single one must replace.
    DouglasPeuckerSimplify(one, out, 1);
    EXPECT_EQ(out.size(), 1u);
    vcTArrayOfVector2 two = {vcVector2(1, 1), vcVector2(2, 2)};
    DouglasPeuckerSimplify(two, out, 1);
    EXPECT_EQ(out.size(), 2u);
}

namespace {

void Square()
{
    ClearTessVertices();
    AddTessVertex(0, 0);
    AddTessVertex(1, 0);
    AddTessVertex(1, 1);
    AddTessVertex(0, 1);
}

}  // namespace

TEST(Tesselation, CounterClockwiseSquare)
{
    Square();
    // -1 is Orient2D's sign for counter-clockwise; the triangles themselves come out clockwise.
    TesselatePolygon(-1);
    ASSERT_EQ(TessTriangleCount, 2);
    EXPECT_EQ(TessTriangles[0].V, (std::array<int32_t, 3>{2, 1, 0}));
    EXPECT_EQ(TessTriangles[1].V, (std::array<int32_t, 3>{3, 2, 0}));
}

TEST(Tesselation, WrongDirectionFails)
{
    Square();
    try {
        TesselatePolygon(1);
        // Reached only if the wrong direction raised nothing.
        FAIL();
    } catch (const vialtro::EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Tesselation failed");
    }
}

TEST(Tesselation, ConcavePolygonTrianglesAreClockwiseAndCoverIt)
{
    // An L shape, counter-clockwise, area 3.
    const double p[][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    ClearTessVertices();
    for (auto& v : p)
        AddTessVertex(v[0], v[1]);
    TesselatePolygon(-1);
    // A simple polygon of n corners gives n - 2 triangles, here 6 - 2.
    ASSERT_EQ(TessTriangleCount, 4);
    double area = 0;
    for (int32_t i = 0; i < TessTriangleCount; ++i) {
        const auto& t = TessTriangles[i].V;
        EXPECT_EQ(Orient2D(p[t[0]][0], p[t[0]][1], p[t[1]][0], p[t[1]][1], p[t[2]][0], p[t[2]][1]), 1);
        // The cross product is negative for a clockwise triangle, hence the minus sign.
        area += -((p[t[1]][0] - p[t[0]][0]) * (p[t[2]][1] - p[t[0]][1])
                  - (p[t[2]][0] - p[t[0]][0]) * (p[t[1]][1] - p[t[0]][1])) / 2;
    }
    EXPECT_DOUBLE_EQ(area, 3);
    ClearTessVertices();
    AddTessVertex(0, 0);
    AddTessVertex(1, 0);
    // Two vertices raise no error, but the earlier count of 4 must drop to 0.
    TesselatePolygon(1);
    EXPECT_EQ(TessTriangleCount, 0);
}

TEST(Outcodes, SidesAndTheSparePosition)
{
    vcSWOutcodeRect = {0, 0, 159, 159};
    alignas(16) vcTVector2i pos[4] = {vcVector2i(0, 0), vcVector2i(159, 159), vcVector2i(160, 5), vcVector2i(-1, 200)};
    uint8_t codes[4] = {99, 99, 99, 99};
    vcSWComputeOutcodes2(4, pos, codes);
    // The rectangle includes its edges. The bits are 1 right, 2 left, 4 past the largest y and 8
    // before the smallest, so (-1, 200) gives 2 + 4 = 6.
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 0);
    EXPECT_EQ(codes[2], 1);
    EXPECT_EQ(codes[3], 6);
    uint8_t three[4] = {99, 99, 99, 99};
    // With an odd count both arrays need room for one element more.
    vcSWComputeOutcodes2(3, pos, three);
    EXPECT_EQ(three[3], 6);  // the spare position is coded too
    uint8_t none[2] = {99, 99};
    vcSWComputeOutcodes2(0, pos, none);
    EXPECT_EQ(none[0], 99);
    alignas(16) vcTVector2i above[2] = {vcVector2i(5, -1), vcVector2i(-5, -5)};
    vcSWComputeOutcodes2(2, above, codes);
    EXPECT_EQ(codes[0], 8);
    EXPECT_EQ(codes[1], 10);
}
