// A 4 km² terrain cut by corridors of every shape the clip edges' grid
// meets (straight, bend, L, S, ring, a cluster with a far point, collinear
// and doubled vertices, map coordinates): the ground kept against the
// polygon's own area, by the plain run and by the drawing line's.
#include "terrain/clipping/terrain_clip.h"

#include "geometry/tests/grid_shapes.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace vialtro {
namespace {

using grid_shapes::TPolyline;

// 2 km by 2 km, points 50 m apart, from (X0, Y0), on a tilted plane.
std::unique_ptr<TTerrain> Ground(double X0, double Y0)
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    terrain_test::GridNetwork(*t, 41, 50.0, [](double x, double y) { return 100 + 0.01 * x + 0.02 * y; },
                              [](int, int) { return false; });
    for (TTerrainPoint& p : t->PointList) {
        p.FX += X0;
        p.FY += Y0;
    }
    return t;
}

// The plan area of the triangles, measured from (X0, Y0) so that map
// coordinates lose nothing to their size.
double PlanArea(const TTerrain& t, double X0, double Y0)
{
    double a = 0;
    for (const TTerrainTriangle& tri : t.TriangleList) {
        const TTerrainPoint& p = t.PointList[static_cast<size_t>(tri.Points[0])];
        const TTerrainPoint& q = t.PointList[static_cast<size_t>(tri.Points[1])];
        const TTerrainPoint& r = t.PointList[static_cast<size_t>(tri.Points[2])];
        const double px = p.FX - X0, py = p.FY - Y0;
        a += std::fabs((q.FX - X0 - px) * (r.FY - Y0 - py) - (r.FX - X0 - px) * (q.FY - Y0 - py)) / 2;
    }
    return a;
}

polyra::vcTVector3 V(double x, double y)
{
    polyra::vcTVector3 v;
    v.X = x;
    v.Y = y;
    v.Z = 0;
    return v;
}

struct TCase {
    std::string Name;
    TPolyline Polygon;  // local to the terrain's corner
    double X0 = 0, Y0 = 0;
};

// The shapes moved off the terrain's points: an outline through them would
// be moved by the clip (by a tenth of a millimetre or so), and the area kept
// would no longer be the polygon's.
std::vector<TCase> Cases()
{
    std::vector<TCase> cases;
    auto off = [](const TPolyline& p) { return grid_shapes::Offset(p, 0.3183, 0.2718); };
    for (double spacing : {5.0, 50.0})
        for (const grid_shapes::TShape& s : grid_shapes::Shapes(spacing))
            cases.push_back({s.Name + " at " + std::to_string(static_cast<int>(spacing)) + " m", off(s.Polygon)});
    for (const grid_shapes::TShape& s : grid_shapes::Shapes(50))
        if (s.Name == "L" || s.Name == "bend R 200")
            cases.push_back({s.Name + " at map coordinates", off(s.Polygon), 480000, 4200000});
    return cases;
}

constexpr double TerrainArea = 2000.0 * 2000.0;

// Each row's ground is cut inside (kept: the polygon) and outside (kept:
// the rest), and the areas kept are compared with the polygon's own area
// by the shoelace formula; no triangle may be lost.
TEST(TerrainClipShapes, TheGroundKeptIsThePolygonsAreaWhateverTheShapeOfTheCorridor)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        auto src = Ground(c.X0, c.Y0);
        const double exact = std::fabs(grid_shapes::SignedArea(c.Polygon));
        for (int32_t orientation : {-1, 1}) {
            ClearClipPolygon();
            for (const auto& [x, y] : c.Polygon) AddClipPolygonVertex(V(x + c.X0, y + c.Y0), 0);
            CloseClipPolygon(orientation);
            auto out = std::make_unique<TTerrain>(nullptr);
            out->CurrentLayer = out->NewLayer();
            const int32_t anomalies = ClipTerrainAgainstPolygon(*src, *out, nullptr);
            const double kept = PlanArea(*out, c.X0, c.Y0);
            const double want = orientation == -1 ? exact : TerrainArea - exact;
            std::printf("[ shape ] %-34s %-7s kept %14.3f exact %14.3f anomalies %d\n", c.Name.c_str(),
                        orientation == -1 ? "inside" : "outside", kept, want, anomalies);
            EXPECT_EQ(anomalies, 0) << orientation;
            EXPECT_NEAR(kept, want, c.X0 == 0 ? 0.01 : 0.1) << orientation;
            EXPECT_TRUE(terrain_test::LinksConsistent(*out)) << orientation;
        }
    }
}

// Clipping by a drawing line (Mode 1 removes the inside) on the same rows.
TEST(TerrainClipShapes, ADrawingLineRemovesExactlyItsInside)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        auto src = Ground(c.X0, c.Y0);
        const double exact = std::fabs(grid_shapes::SignedArea(c.Polygon));
        TDrawingLine line(nullptr);
        for (const auto& [x, y] : c.Polygon) line.AddPoint(-1, x + c.X0, y + c.Y0, 0, false);
        line.SetClosed(true);
        for (int32_t mode : {1, -1}) {
            auto out = ClipAgainstLine(*src, line, mode);
            ASSERT_TRUE(out);
            EXPECT_NEAR(PlanArea(*out, c.X0, c.Y0), mode == 1 ? TerrainArea - exact : exact,
                        c.X0 == 0 ? 0.01 : 0.1)
                << mode;
        }
    }
}

// The L's band with its inner side folded back at the corner (the offsets
// of centre points nearer the corner than the half width), through the
// terrain's points: a piece of a split triangle that cannot be cut into
// triangles loses its ground, and that is counted, never silent.
TEST(TerrainClipShapes, GroundLostToAPieceThatCannotBeTriangulatedIsCounted)
{
    grid_shapes::TPolyline c;
    grid_shapes::AddStraight(c, {200, 200}, {1800, 200}, 5);
    grid_shapes::AddStraight(c, {1800, 200}, {1800, 1800}, 5);
    c.emplace_back(1800, 1800);
    grid_shapes::TPolyline left, right;
    grid_shapes::Sides(c, 10, left, right);
    TPolyline band(left);
    band.insert(band.end(), right.rbegin(), right.rend());
    const double exact = std::fabs(grid_shapes::SignedArea(band));
    auto src = Ground(0, 0);
    for (int32_t orientation : {-1, 1}) {
        ClearClipPolygon();
        for (const auto& [x, y] : band) AddClipPolygonVertex(V(x, y), 0);
        CloseClipPolygon(orientation);
        auto out = std::make_unique<TTerrain>(nullptr);
        out->CurrentLayer = out->NewLayer();
        const int32_t anomalies = ClipTerrainAgainstPolygon(*src, *out, nullptr);
        const double kept = PlanArea(*out, 0, 0), want = orientation == -1 ? exact : TerrainArea - exact;
        // The outline moved off the terrain's points changes the area by
        // about a square metre at most.
        EXPECT_TRUE(anomalies > 0 || std::fabs(kept - want) < 1) << orientation << ": " << kept << " for " << want;
    }
}

}  // namespace
}  // namespace vialtro
