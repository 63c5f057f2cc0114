#include "geometry/space_helpers.h"

#include "geometry/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

constexpr double Eps = 1e-12;

// Restores the shared tolerance when a test changes it.
struct TToleranceGuard {
    double Saved = GetGeometryTolerance();
    ~TToleranceGuard() { SetGeometryTolerance(Saved); }
};

TEST(SpaceHelpers, PseudoAngleAndDirection)
{
    struct {
        double dx, dy, pseudo, direction;
    } cases[] = {
        {0, 0, 0, 0},          {1, 0, 0, 0},
        {1, 1, 0.5, Pi / 4},   {0, 1, 1, Pi / 2},
        {-1, 0, 2, Pi},        {0, -1, 3, 3 * Pi / 2},
        {-1, -1, 2.5, 5 * Pi / 4}, {1, -1, 3.5, 7 * Pi / 4},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PseudoAngle(0, 0, c.dx, c.dy), c.pseudo, Eps) << c.dx << "," << c.dy;
        EXPECT_NEAR(DirectionOfVector(c.dx, c.dy), c.direction, Eps) << c.dx << "," << c.dy;
        EXPECT_NEAR(VectorAngle(5, 5, 5 + c.dx, 5 + c.dy), c.direction, Eps);
    }
}

TEST(SpaceHelpers, PointSideWithTheSharedTolerance)
{
    TToleranceGuard guard;
    EXPECT_EQ(PointSide(0, 0, 1, 0, 0.5, -1), 1);  // clockwise
    EXPECT_EQ(PointSide(0, 0, 1, 0, 0.5, 1), -1);
    EXPECT_EQ(PointSide(0, 0, 1, 1, 2, 2), 0);     // collinear
    EXPECT_EQ(PointSide(0, 0, 1, 0, 0.5, 1e-10), 0);  // within 1e-9
    SetGeometryTolerance(0);  // stands for 1e-12
    EXPECT_EQ(PointSide(0, 0, 1, 0, 0.5, 1e-10), -1);
    EXPECT_EQ(PointSide(0, 0, 1, 0, 0.5, 1e-13), 0);
    EXPECT_EQ(GetGeometryTolerance(), 0);
}

TEST(SpaceHelpers, LineAndSegmentIntersections)
{
    double t, u;
    ASSERT_TRUE(LinesIntersectParams(0, 0, 10, 0, 5, -5, 5, 5, t, u));
    EXPECT_NEAR(t, 0.5, Eps);
    EXPECT_NEAR(u, 0.5, Eps);
    EXPECT_FALSE(LinesIntersectParams(0, 0, 10, 0, 0, 1, 10, 1, t, u));
    // Lines meeting outside the segments.
    ASSERT_TRUE(LinesIntersectParams(0, 0, 1, 0, 5, -1, 5, 1, t, u));
    EXPECT_NEAR(t, 5, Eps);
    EXPECT_FALSE(SegmentsIntersectParams(0, 0, 1, 0, 5, -1, 5, 1, t, u));
    // Touching at an end point counts.
    EXPECT_TRUE(SegmentsIntersectTol(0, 0, 1, 0, 1, 0, 2, 5));
    EXPECT_TRUE(SegmentsIntersectParamsTol(0, 0, 1, 0, 0, 0, 0, 1, t, u, 0));
    EXPECT_EQ(t, 0);
    EXPECT_FALSE(LinesIntersectParamsTol(0, 0, 1, 0, 0, 1, 1, 1.5, t, u, 1));  // "parallel" at a coarse tolerance
    double x, y;
    ASSERT_TRUE(SegmentIntersectionPoint(0, 0, 4, 4, 0, 4, 4, 0, x, y));
    EXPECT_NEAR(x, 2, Eps);
    EXPECT_NEAR(y, 2, Eps);
    EXPECT_FALSE(SegmentIntersectionPointTol(0, 0, 1, 1, 3, 0, 4, -1, x, y, 1e-9));
}

TEST(SpaceHelpers, Distances)
{
    double t;
    EXPECT_NEAR(DistanceToLineParam(5, 3, 0, 0, 10, 0, t), 3, Eps);
    EXPECT_NEAR(t, 0.5, Eps);
    EXPECT_NEAR(DistanceToLineParam(15, 3, 0, 0, 10, 0, t), 3, Eps);
    EXPECT_NEAR(t, 1.5, Eps);
    // Beyond the second end: the distance to that end, t unclamped.
    EXPECT_NEAR(DistanceToSegmentParam(14, 3, 0, 0, 10, 0, t), 5, Eps);
    EXPECT_NEAR(t, 1.4, Eps);
    EXPECT_NEAR(DistanceToSegment(-3, -4, 0, 0, 10, 0), 5, Eps);
    // A zero-length line: the distance to its point.
    EXPECT_NEAR(DistanceToLineParam(3, 4, 0, 0, 0, 0, t), 5, Eps);
    EXPECT_EQ(t, 0);
    EXPECT_NEAR(DistanceToLine(3, 4, 1, 1, 1, 1), std::hypot(2, 3), Eps);
    EXPECT_NEAR(SignedDistanceToLine(0, -1, 0, 0, 1, 0), 1, Eps);  // right
    EXPECT_NEAR(SignedDistanceToLine(0, 2, 0, 0, 1, 0), -2, Eps);
    EXPECT_NEAR(PointDistanceXY(0, 0, 3, 4), 5, Eps);
}

TEST(SpaceHelpers, CirclesTrianglesAndPlanes)
{
    double cx, cy, r;
    ASSERT_TRUE(CircleFrom3Points(1, 0, 0, 1, -1, 0, cx, cy, r));
    EXPECT_NEAR(cx, 0, Eps);
    EXPECT_NEAR(cy, 0, Eps);
    EXPECT_NEAR(r, 1, Eps);
    EXPECT_FALSE(CircleFrom3Points(0, 0, 1, 1, 2, 2, cx, cy, r));

    EXPECT_EQ(CrossProduct3Points(0, 0, 1, 0, 0, 1), 1);
    EXPECT_EQ(CrossProduct3Points(0, 0, 0, 1, 1, 0), -1);
    EXPECT_EQ(TriangleArea2D(0, 0, 0, 1, 1, 0), 0.5);

    EXPECT_TRUE(PointInTriangleTol(0.2, 0.2, 0, 0, 1, 0, 0, 1));
    EXPECT_TRUE(PointInTriangleTol(0.5, 0, 0, 0, 1, 0, 0, 1));  // on an edge
    EXPECT_TRUE(PointInTriangleTol(0.2, 0.2, 0, 0, 0, 1, 1, 0));  // clockwise
    EXPECT_FALSE(PointInTriangleTol(0.6, 0.6, 0, 0, 1, 0, 0, 1));
    EXPECT_FALSE(PointInTriangleTol(0.5, 0.5, 0, 0, 1, 1, 2, 2));  // degenerate

    EXPECT_NEAR(InterpolateZInTriangle(0.25, 0.25, 0, 0, 1, 1, 0, 3, 0, 1, 5), 1 + 0.5 + 1, Eps);
    EXPECT_NEAR(PlaneHeightAt(2, 3, 1, 1, -1, 4), 9, Eps);

    double nx, ny, nz, d;
    PlaneThroughPoints(0, 0, 5, 1, 0, 5, 1, 1, 5, nx, ny, nz, d);
    EXPECT_NEAR(nz, 1, Eps);
    EXPECT_NEAR(d, -5, Eps);
    PlaneThroughPoints(0, 0, 0, 1, 1, 1, 2, 2, 2, nx, ny, nz, d);  // collinear: left as zero
    EXPECT_EQ(nx * nx + ny * ny + nz * nz, 0);
}

TEST(SpaceHelpers, SpaceVectors)
{
    double x = 3, y = 0, z = 4;
    EXPECT_EQ(NormalizeVector3(x, y, z), 5);
    EXPECT_NEAR(x, 0.6, Eps);
    EXPECT_NEAR(z, 0.8, Eps);
    x = y = z = 0;
    EXPECT_EQ(NormalizeVector3(x, y, z), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(DotProduct3(1, 2, 3, 4, 5, 6), 32);
    double cx, cy, cz;
    EXPECT_EQ(CrossProduct3(1, 0, 0, 0, 1, 0, cx, cy, cz), 1);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    EXPECT_NEAR(TriangleArea3D(0, 0, 0, 1, 0, 0, 0, 1, 1), std::sqrt(2.0) / 2, Eps);
    EXPECT_NEAR(TetrahedronVolume(0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1), 1.0 / 6, Eps);
    EXPECT_NEAR(TetrahedronVolume(0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1), -1.0 / 6, Eps);

    // z = 1 and x = 2 meet along the y axis direction through (2, *, 1).
    double x1, y1, z1, x2, y2, z2;
    ASSERT_EQ(PlanesIntersectionSegment(0, 0, 1, -1, 1, 0, 0, -2, x1, y1, z1, x2, y2, z2), 1);
    EXPECT_NEAR(x1, 2, Eps);
    EXPECT_NEAR(z1, 1, Eps);
    EXPECT_NEAR(x2, 2, Eps);
    EXPECT_NEAR(std::abs(y2 - y1), 256, Eps);
    EXPECT_EQ(PlanesIntersectionSegment(0, 0, 1, -1, 0, 0, 2, -5, x1, y1, z1, x2, y2, z2), 0);
}

TEST(SpaceHelpers, PointBufferPolygon)
{
    ClearPointBuffer();
    TrimPointBuffer();
    // Storage grows in steps of 256.
    AddToPointBuffer(0, 0);
    EXPECT_EQ(PointBuffer().Storage.size(), 256u);
    for (int i = 1; i < 256; ++i)
        AddToPointBuffer(i, 0);
    EXPECT_EQ(PointBuffer().Storage.size(), 256u);
    AddToPointBuffer(0, 1);
    EXPECT_EQ(PointBuffer().Storage.size(), 512u);
    EXPECT_EQ(PointBuffer().Count, 257);
    TrimPointBuffer();
    EXPECT_EQ(PointBuffer().Storage.size(), 257u);
    ClearPointBuffer();
    EXPECT_EQ(PointBuffer().Count, 0);
    EXPECT_EQ(PointBuffer().Storage.size(), 257u);  // storage kept

    // A 10 by 10 square, counter-clockwise.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        AddToPointBuffer(x, y);
    EXPECT_NEAR(PointBufferArea(), 100, Eps);
    EXPECT_TRUE(PointInPointBuffer(5, 5));
    EXPECT_FALSE(PointInPointBuffer(15, 5));
    EXPECT_FALSE(PointInPointBuffer(0, 5));  // on the left edge: outside
    EXPECT_TRUE(PointInPointBuffer(10, 5));  // on the right edge: inside
    EXPECT_FALSE(PointInPointBuffer(5, 0));  // horizontal edges do not count
    ClearPointBuffer();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {10.0, 0.0}})
        AddToPointBuffer(x, y);
    EXPECT_NEAR(PointBufferArea(), -100, Eps);
    ClearPointBuffer();
    EXPECT_FALSE(PointInPointBuffer(0, 0));
    EXPECT_EQ(PointBufferArea(), 0);
}

TEST(SpaceHelpers, MeshBufferVolume)
{
    ClearMeshBuffer();
    // The unit cube's eight corners and its twelve faces.
    for (int i = 0; i < 8; ++i)
        AddMeshVertex(i & 1, (i >> 1) & 1, (i >> 2) & 1);
    const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                              {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    for (const auto& f : faces)
        AddMeshTriangle(f[0], f[1], f[2]);
    EXPECT_EQ(MeshBuffer().VertexCount, 8);
    EXPECT_EQ(MeshBuffer().Vertices.size(), 256u);
    EXPECT_NEAR(MeshBufferVolume(), 1, Eps);
    // A triangle with a bad index counts nothing instead of reading outside.
    AddMeshTriangle(0, 9, -1);
    EXPECT_NEAR(MeshBufferVolume(), 1, Eps);
    TrimMeshBuffer();
    EXPECT_EQ(MeshBuffer().Vertices.size(), 8u);
    EXPECT_EQ(MeshBuffer().Triangles.size(), 13u);
    ClearMeshBuffer();
    EXPECT_EQ(MeshBufferVolume(), 0);
}

}  // namespace
