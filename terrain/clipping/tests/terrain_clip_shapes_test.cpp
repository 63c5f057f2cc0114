// A 4 km² terrain cut by corridors of every shape the clip edges' grid
// meets (straight, bend, L, S, ring, a cluster with a far point, collinear
// and doubled vertices, map coordinates): the ground kept against the
// polygon's own area, by the plain run and by the drawing line's.
#include "terrain/clipping/terrain_clip.h"

#include "terrain/clipping/tests/clip_test_support.h"

#include "geometry/tests/grid_shapes.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using grid_shapes::TPolyline;
using TPoint2 = grid_shapes::TPoint;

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
            int32_t anomalies = -1;
            auto out = ClipAgainstLine(*src, line, mode, anomalies);
            ASSERT_TRUE(out);
            EXPECT_EQ(anomalies, 0) << mode;
            EXPECT_NEAR(PlanArea(*out, c.X0, c.Y0), mode == 1 ? TerrainArea - exact : exact,
                        c.X0 == 0 ? 0.01 : 0.1)
                << mode;
        }
    }
}

// A closed ring road's outline as the road gives it: every section's right
// edge forward, then every section's left edge back, the last section on
// the first. Radius 700, 20 m wide, 441 sections; counter-clockwise or not.
TPolyline ClosedRingOutline(bool Counterclockwise)
{
    constexpr double pi = 3.14159265358979323846;
    const int n = 440;
    TPolyline right, left;
    for (int i = 0; i <= n; ++i) {
        const double a = (Counterclockwise ? 1 : -1) * 2 * pi * (i % n) / n;
        const double c = std::cos(a), s = std::sin(a);
        // Travelling counter-clockwise the right edge is the outer one.
        const double r = Counterclockwise ? 710 : 690, l = Counterclockwise ? 690 : 710;
        right.emplace_back(1000.3183 + r * c, 1000.2718 + r * s);
        left.emplace_back(1000.3183 + l * c, 1000.2718 + l * s);
    }
    TPolyline p(right);
    p.insert(p.end(), left.rbegin(), left.rend());
    return p;
}

// The pairs of points of Out nearer than 5 mm that were not so before: not
// both beside a place where the terrain's points came that near, or where
// the outline runs twice (two of its sides that are not neighbours pass
// there: a slit through one place, a closed ring's last section on its
// first, which are opened there).
int NewNearPairs(const TTerrain& Out, const TTerrain& Source, const TPolyline& Outline)
{
    constexpr double near = 0.005;
    std::vector<TPoint2> crowded;
    for (size_t i = 0; i < Source.PointList.size(); ++i)
        for (size_t j = i + 1; j < Source.PointList.size(); ++j) {
            const TTerrainPoint &a = Source.PointList[i], &b = Source.PointList[j];
            if (std::hypot(a.FX - b.FX, a.FY - b.FY) < near) crowded.emplace_back(a.FX, a.FY);
        }
    const size_t n = Outline.size();
    const auto fromSide = [&](const TTerrainPoint& p, size_t k) {
        const TPoint2 &a = Outline[k], &b = Outline[(k + 1) % n];
        const double dx = b.first - a.first, dy = b.second - a.second, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.FX - a.first) * dx + (p.FY - a.second) * dy) / l2, 0.0, 1.0) : 0;
        return std::hypot(p.FX - a.first - t * dx, p.FY - a.second - t * dy);
    };
    const auto beside = [&](const TTerrainPoint& p) {
        if (std::any_of(crowded.begin(), crowded.end(),
                        [&](const TPoint2& c) { return std::hypot(p.FX - c.first, p.FY - c.second) < 2 * near; }))
            return true;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 2; j < n; ++j)
                if ((i != 0 || j != n - 1) && fromSide(p, i) < 2 * near && fromSide(p, j) < 2 * near) return true;
        return false;
    };
    std::vector<const TTerrainPoint*> pts;
    for (const TTerrainPoint& p : Out.PointList) pts.push_back(&p);
    std::sort(pts.begin(), pts.end(), [](const TTerrainPoint* a, const TTerrainPoint* b) { return a->FX < b->FX; });
    int pairs = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t j = i + 1; j < pts.size() && pts[j]->FX - pts[i]->FX < near; ++j)
            if (std::hypot(pts[j]->FX - pts[i]->FX, pts[j]->FY - pts[i]->FY) < near && !(beside(*pts[i]) && beside(*pts[j])))
                ++pairs;
    return pairs;
}

// 400 m by 400 m, points 10 m apart, on the tilted plane z = 0.03 x + 0.04 y
// + 100, whose surface is its plan area times the square root of 1.0025.
std::unique_ptr<TTerrain> TiltedGround()
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    terrain_test::GridNetwork(*t, 41, 10.0, [](double x, double y) { return 100 + 0.03 * x + 0.04 * y; },
                              [](int, int) { return false; });
    return t;
}

// The outlines the shapes above leave out, each against a figure of its
// own: a slit (an outline running back along itself to an inner ring), a
// closed ring road's outline (its last section on its first), and
// outlines through the terrain's points and along its triangles' edges.
// Both routes keep the ground exactly, with no two triangles over each
// other, and report ground they could not place, and only that. An outline
// through the terrain's points runs through those points: it adds no point
// within 5 mm of another where there was none, and Terrain Check finds
// nothing on the result (it found edges passing over points).
TEST(TerrainClipShapes, AnOutlineRunningBackAlongItselfOrThroughThePointsKeepsItsGroundAndReportsOnlyWhatIsLost)
{
    constexpr double pi = 3.14159265358979323846;
    // The annulus between the ring's two 440-gons.
    const double ring = 440 * std::sin(2 * pi / 440) / 2 * (710.0 * 710 - 690.0 * 690);
    auto wide = Ground(0, 0), tilted = TiltedGround();
    const struct {
        std::string Name;
        TPolyline Polygon;
        double Exact;
        TTerrain* Source;
    } rows[] = {
        {"frame with a slit", grid_shapes::FrameWithASlit(800.3183, 800.2718), 400.0 * 400 - 240.0 * 240, wide.get()},
        {"closed ring, counter-clockwise", ClosedRingOutline(true), ring, wide.get()},
        {"closed ring, clockwise", ClosedRingOutline(false), ring, wide.get()},
        {"frame with a slit through the points", grid_shapes::FrameWithASlit(800, 800), 400.0 * 400 - 240.0 * 240,
         wide.get()},
        {"diamond through the points", {{1000, 900}, {1100, 1000}, {1000, 1100}, {900, 1000}}, 20000, wide.get()},
        {"square along the grid lines", {{800, 800}, {1200, 800}, {1200, 1200}, {800, 1200}}, 160000, wide.get()},
        // Half diagonals of 80 m: 12,800 m² in plan, sides through the
        // nodes, one pair along the triangles' diagonals.
        {"diamond through the nodes, tilted", {{200, 120}, {280, 200}, {200, 280}, {120, 200}}, 12800, tilted.get()},
        {"diamond through the nodes, tilted, clockwise", {{200, 120}, {120, 200}, {200, 280}, {280, 200}}, 12800,
         tilted.get()},
    };
    for (const auto& row : rows) {
        TTerrain& src = *row.Source;
        const double terrainArea = PlanArea(src, 0, 0), slope = row.Source == tilted.get() ? std::sqrt(1.0025) : 0;
        SCOPED_TRACE(row.Name);
        double length = 0;
        for (size_t k = 0; k < row.Polygon.size(); ++k) {
            const TPoint2 &a = row.Polygon[k], &b = row.Polygon[(k + 1) % row.Polygon.size()];
            length += std::hypot(b.first - a.first, b.second - a.second);
        }
        for (int32_t orientation : {-1, 1}) {
            const double want = orientation == -1 ? row.Exact : terrainArea - row.Exact;
            const auto check = [&](const char* route, TTerrain& out, int32_t anomalies) {
                const double kept = PlanArea(out, 0, 0);
                const clip_test::TOverlaps o = clip_test::Overlaps(out, 0, 0);
                const int fresh = NewNearPairs(out, src, row.Polygon), findings = clip_test::TerrainCheckFindings(out);
                std::printf("[ clip ] %-46s %-7s %-12s kept %14.3f exact %14.3f reported %d overlaps %d near %d"
                            " (before %d) new near %d findings %d\n",
                            row.Name.c_str(), orientation == -1 ? "inside" : "outside", route, kept, want, anomalies,
                            o.Triangles, o.NearPoints, clip_test::Overlaps(src, 0, 0).NearPoints, fresh, findings);
                // Where the outline runs back along itself it is opened by
                // 5e-5 at most on each side: under 2e-5 of its length; moved
                // off the terrain's points it keeps its area.
                EXPECT_NEAR(kept, want, 2e-5 * length) << route << " " << orientation;
                EXPECT_EQ(o.Triangles, 0) << route << " " << orientation;
                // Reported, and only then, when ground is missing.
                EXPECT_EQ(anomalies > 0, std::fabs(kept - want) > 2e-5 * length) << route << " " << orientation;
                EXPECT_TRUE(terrain_test::LinksConsistent(out)) << route << " " << orientation;
                EXPECT_EQ(fresh, 0) << route << " " << orientation;
                EXPECT_EQ(findings, 0) << route << " " << orientation;
                if (slope > 0) {
                    // Calculate Area's two figures.
                    EXPECT_NEAR(out.CalculateArea(), want, 1e-6) << route << " " << orientation;
                    EXPECT_NEAR(out.CalculateSurface(), want * slope, 1e-6) << route << " " << orientation;
                }
            };
            ClearClipPolygon();
            for (const auto& [x, y] : row.Polygon) AddClipPolygonVertex(V(x, y), 0);
            CloseClipPolygon(orientation);
            auto out = std::make_unique<TTerrain>(nullptr);
            out->CurrentLayer = out->NewLayer();
            const int32_t anomalies = ClipTerrainAgainstPolygon(src, *out, nullptr);
            check("polygon", *out, anomalies);
            // The drawing line: Mode 1 removes the inside, as orientation 1.
            TDrawingLine line(nullptr);
            for (const auto& [x, y] : row.Polygon) line.AddPoint(-1, x, y, 0, false);
            line.SetClosed(true);
            int32_t lost = 0;
            auto cut = ClipAgainstLine(src, line, orientation, lost);
            ASSERT_TRUE(cut);
            check("drawing line", *cut, lost);
        }
    }
}

// The L's band with its inner side folded back at the corner (the offsets
// of centre points nearer the corner than the half width), through the
// terrain's points: a piece of a split triangle that cannot be cut into
// triangles loses its ground, and that is counted, never silent.
TEST(TerrainClipShapes, GroundLostToAPieceThatCannotBeTriangulatedIsCounted)
{
    const TPolyline band = grid_shapes::FoldedLBand();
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
