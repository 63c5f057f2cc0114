// The box highlight on a terrain: triangles inside stay whole, crossing
// ones are clipped to the box (a corner cut gives at most 7 points), the
// box sides are draped on the triangles' planes, and a box too small gives
// nothing.
#include "view3d/overlay/selection_highlight.h"

#include "engine/vectors.h"
#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using namespace polyra;

// A terrain of two triangles over the square 0..100 in x and z: the plane
// y = 0.1 x + 0.2 z, its 3D vertices given as the view's scene frame.
struct TPlane {
    TTerrain T{nullptr};
    TPlane()
    {
        T.CurrentLayer = T.NewLayer();
        const double corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        for (const auto& c : corners) {
            TTerrainPoint& p = T.NewPoint();
            p.FX = c[0], p.FY = c[1], p.FZ = Y(c[0], c[1]);
        }
        T.NewTriangle().Points = {0, 1, 2};
        T.NewTriangle().Points = {0, 2, 3};
        T.T3dVertices.resize(4);
        for (size_t i = 0; i < 4; ++i) {
            T.T3dVertices[i].Pos[0] = corners[i][0];
            T.T3dVertices[i].Pos[1] = Y(corners[i][0], corners[i][1]);
            T.T3dVertices[i].Pos[2] = corners[i][1];
        }
        T.TriangleIntensity = {0.25f, 0.75f};
    }
    static double Y(double X, double Z) { return 0.1 * X + 0.2 * Z; }
};

double Area(const TSelectionHighlightTriangle& T)
{
    const vcTVector3 a = vcVector3Subtract(T.P[1], T.P[0]), b = vcVector3Subtract(T.P[2], T.P[0]);
    return std::fabs(a.X * b.Z - a.Z * b.X) / 2;
}

TEST(SelectionHighlight, ClipsToTheBoxAndDrapesItsSides)
{
    TPlane plane;
    BuildSelectionHighlight(plane.T, vcVector3(60, 0, 30), vcVector3(20, 5, 70));
    const TSelectionHighlight& h = SelectionHighlight();
    ASSERT_FALSE(h.Triangles.empty());
    double area = 0;
    for (const auto& t : h.Triangles) {
        area += Area(t);
        for (const vcTVector3& p : t.P) {
            EXPECT_GE(p.X, 20 - 1e-9);
            EXPECT_LE(p.X, 60 + 1e-9);
            EXPECT_GE(p.Z, 30 - 1e-9);
            EXPECT_LE(p.Z, 70 + 1e-9);
            EXPECT_NEAR(p.Y, TPlane::Y(p.X, p.Z), 1e-9);
        }
        EXPECT_TRUE(t.Intensity == 0.25 || t.Intensity == 0.75);
    }
    EXPECT_NEAR(area, 40 * 40, 1e-6);
    // Each of the four sides crosses both triangles (the diagonal cuts the
    // box), all on the plane.
    double length = 0;
    for (const auto& s : h.Segments) {
        for (const vcTVector3& p : s)
            EXPECT_NEAR(p.Y, TPlane::Y(p.X, p.Z), 1e-9);
        length += std::hypot(s[1].X - s[0].X, s[1].Z - s[0].Z);
    }
    EXPECT_NEAR(length, 4 * 40, 1e-6);
}

TEST(SelectionHighlight, TrianglesInsideStayWholeAndSmallBoxesGiveNothing)
{
    TPlane plane;
    BuildSelectionHighlight(plane.T, vcVector3(-10, 0, -10), vcVector3(110, 0, 110));
    ASSERT_EQ(SelectionHighlight().Triangles.size(), 2u);
    EXPECT_EQ(SelectionHighlight().Triangles[0].P[1].X, 100);
    BuildSelectionHighlight(plane.T, vcVector3(50, 0, 50), vcVector3(50.05, 0.05, 50.05));
    EXPECT_TRUE(SelectionHighlight().Triangles.empty());
    EXPECT_TRUE(SelectionHighlight().Segments.empty());
    // A box that misses the terrain.
    BuildSelectionHighlight(plane.T, vcVector3(200, 0, 200), vcVector3(300, 0, 300));
    EXPECT_TRUE(SelectionHighlight().Triangles.empty());
}

TEST(SelectionHighlight, ACornerCutStaysWithinSevenPoints)
{
    // A triangle across the box's corner: clipped by all four sides.
    std::vector<vcTVector3> poly{vcVector3(-10, 0, 5), vcVector3(5, 0, -10), vcVector3(30, 0, 30)};
    const double lo = 0, hi = 10;
    const double sides[4][4] = {{lo, lo, hi, lo}, {hi, lo, hi, hi}, {hi, hi, lo, hi}, {lo, hi, lo, lo}};
    for (const auto& s : sides) {
        poly = ClipPolygonBySide(poly, s[0], s[1], s[2], s[3]);
        EXPECT_LE(poly.size(), 7u);
    }
    ASSERT_GE(poly.size(), 3u);
    for (const vcTVector3& p : poly) {
        EXPECT_GE(p.X, lo - 1e-9);
        EXPECT_LE(p.Z, hi + 1e-9);
    }
}

}  // namespace
}  // namespace vialtro
