// The cut and fill between two terrains or a terrain and a plane: exact on
// triangulated terrains (hand-computed volumes, and a fine midpoint-rule
// integration of the difference within its error bound), the pieces split
// along the line where the surfaces cross, the plane checked before the
// last result goes, and the model built from the prisms: chunks, names,
// outlines, totals against the minimum volume, the point lookup and the
// outline's tessellation.
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "document/project_models.h"
#include "terrain/terrain_record.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"
#include "platform/work_pieces.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

using terrain_test::AddPoints;
using terrain_test::AddTriangles;

struct TMessages {
    std::vector<std::string> Seen;
    TMessageBoxHandler Saved;
    TMessages()
    {
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Seen.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    ~TMessages() { SetMessageBoxHandler(Saved); }
};

struct TVolumeFixture {
    TTerrainSet Set;
    TTerrainVolume& V() { return *Set.Volume; }
    TTerrain& Add(const std::function<void(TTerrain&)>& fill)
    {
        Set.Terrains.push_back(std::make_unique<TTerrain>(&Set));
        TTerrain& t = *Set.Terrains.back();
        fill(t);
        terrain_test::Relink(t);
        t.CalculateExtentsPosition();
        return t;
    }
    // The first terrain's volume against the level plane at Z, calculated.
    TTerrainVolume& AgainstTheLevel(double Z)
    {
        V().GroundIndex1 = 0;
        V().Plane.Mode = 2;
        V().Plane.Z = Z;
        EXPECT_TRUE(V().Calculate(Set));
        return V();
    }
};

// The square [0,4]² as z = x in two triangles.
void RampX(TTerrain& t)
{
    AddPoints(t, {{0, 0, 0}, {4, 0, 4}, {4, 4, 4}, {0, 4, 0}});
    AddTriangles(t, {{0, 2, 1}, {0, 3, 2}});
}

// The same square as z = 3 - y in four triangles about its centre.
void RampY(TTerrain& t)
{
    AddPoints(t, {{0, 0, 3}, {4, 0, 3}, {4, 4, -1}, {0, 4, -1}, {2, 2, 1}});
    AddTriangles(t, {{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}});
}

// A pyramid of height 10 on the square [0,10]², apex at (5, 5).
void Pyramid(TTerrain& t)
{
    AddPoints(t, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 10}});
    AddTriangles(t, {{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}});
}

// The midpoint rule over n x n cells of the square of side L from the
// origin, of the positive and negative parts of f.
void Integrate(double L, int n, const std::function<double(double, double)>& f, double& plus, double& minus)
{
    plus = minus = 0;
    const double h = L / n;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double d = f((i + 0.5) * h, (j + 0.5) * h);
            (d > 0 ? plus : minus) += std::fabs(d) * h * h;
        }
}

double Total(const TTerrainVolumeClass& c) { return c.Volume + c.OtherVolume; }

TEST(TerrainVolumeExactness, TwoCrossingTrianglesNetworksGiveTheHandComputedCutAndFill)
{
    // Initial z = x, final z = 3 - y: the difference x + y - 3 over [0,4]².
    // With s = x + y, whose density over the square is s on [0,4] and
    // 8 - s on [4,8]:
    //   cut  = ∫ max(s - 3, 0) = ∫_3^4 (s - 3) s ds + ∫_4^8 (s - 3)(8 - s) ds
    //        = 11/6 + 56/3 = 20.5,
    //   fill = ∫ max(3 - s, 0) = ∫_0^3 (3 - s) s ds = 4.5,
    // and cut - fill = ∫ (s - 3) = 16 · (4 - 3) = 16.
    TVolumeFixture f;
    f.Add(RampX);
    f.Add(RampY);
    TTerrainVolume& v = f.V();
    v.Ground = true;
    v.GroundIndex1 = 0;
    v.GroundIndex2 = 1;
    TMessages m;
    ASSERT_TRUE(v.Calculate(f.Set));
    EXPECT_TRUE(m.Seen.empty());
    EXPECT_TRUE(v.Signature.Valid);
    EXPECT_NEAR(Total(v.Cuttings), 20.5, 20.5 * 1e-9);
    EXPECT_NEAR(Total(v.Fillings), 4.5, 4.5 * 1e-9);
    // The grid integration of the difference within its bound: only cells
    // crossed by the line x + y = 3 (about 1.5 n of them) are not exact,
    // each by at most its area times the difference's change across it.
    const int n = 1000;
    const double h = 4.0 / n;
    double plus = 0, minus = 0;
    Integrate(4, n, [](double x, double y) { return x - (3 - y); }, plus, minus);
    const double bound = 2.0 * n * (h * h) * (2 * h);
    EXPECT_NEAR(plus, 20.5, bound);
    EXPECT_NEAR(minus, 4.5, bound);
    // The prisms run in one sense and every corner is a merged column.
    for (const TTerrainVolumeClass* c : {&v.Cuttings, &v.Fillings})
        for (const TTerrainVolumeTriangle& t : c->Triangles) {
            EXPECT_EQ(t.V1.X, v.Columns[size_t(t.P1)].X);
            EXPECT_GE(t.Volume, 0);
        }
    // In the cut the initial terrain lies above the final: Za (final) < Zb.
    double area = 0, surface = 0, volume = 0, za = 0, zb = 0;
    ASSERT_TRUE(v.GetDataFromXY(3.5, 3.5, area, surface, volume, za, zb));
    EXPECT_NEAR(za, 3 - 3.5, 1e-9);
    EXPECT_NEAR(zb, 3.5, 1e-9);
    EXPECT_FALSE(v.GetDataFromXY(5, 5, area, surface, volume, za, zb));
}

TEST(TerrainVolumeExactness, AHorizontalPlaneOverAPyramidCutsTheGroundAboveItAndFillsBelowByHand)
{
    // The plane z = 4 over a pyramid of height 10 on a 10 x 10 base. Above
    // the plane stands a pyramid of height 6 on a 6 x 6 base: 6² · 6 / 3 =
    // 72, ground above the final surface: cut. The pyramid's whole volume
    // is 100 · 10 / 3, so below the plane it holds 1000/3 - 72; the box
    // under the plane holds 400: fill = 400 - (1000/3 - 72) = 416/3.
    TVolumeFixture f;
    f.Add(Pyramid);
    TTerrainVolume& v = f.AgainstTheLevel(4);
    EXPECT_NEAR(Total(v.Cuttings), 72, 72 * 1e-9);
    EXPECT_NEAR(Total(v.Fillings), 416.0 / 3, 416.0 / 3 * 1e-9);
    const int n = 1000;
    const double h = 10.0 / n;
    double plus = 0, minus = 0;
    Integrate(10, n,
              [](double x, double y) {
                  const double z = 10 * (1 - std::max(std::fabs(x - 5), std::fabs(y - 5)) / 5);
                  return 4 - z;
              },
              plus, minus);
    // The kinks: the pyramid's four ridges (4 · 5√2) and the square where
    // it meets the plane (4 · 6); a kinked cell is off by at most its area
    // times 2 · 2h (the slopes are 2).
    const double kinkCells = 2 * (4 * 5 * std::sqrt(2.0) + 24) / h;
    const double bound = kinkCells * h * h * 4 * h;
    EXPECT_NEAR(plus, 416.0 / 3, bound);
    EXPECT_NEAR(minus, 72, bound);
    // In both classes Zb is the plane's height.
    for (const TTerrainVolumeClass* k : {&v.Cuttings, &v.Fillings})
        for (const TTerrainVolumeTriangle& t : k->Triangles)
            for (const TTerrainVolumeColumn* c : {&t.V1, &t.V2, &t.V3})
                EXPECT_NEAR(c->Zb, 4, 1e-9);
}

// The same final surface given as a plane or as a terrain names the same
// ground cut: a paraboloid against a flat 90 as a level plane, a plane
// through three points, a plane of given coefficients, and a terrain.
TEST(TerrainVolumeCases, APlaneAndATerrainAtTheSameHeightGiveTheSameCutAndFill)
{
    const auto z = [](double x, double y) { return 100 - ((x - 50) * (x - 50) + (y - 50) * (y - 50)) / 100; };
    const auto paraboloid = [&](TTerrain& t) { terrain_test::GridNetwork(t, 21, 5, z, [](int, int) { return false; }); };
    const auto flat = [](TTerrain& t) {
        AddPoints(t, {{0, 0, 90}, {100, 0, 90}, {100, 100, 90}, {0, 100, 90}});
        AddTriangles(t, {{0, 2, 1}, {0, 3, 2}});
    };
    // By hand on the triangulated paraboloid: every triangle is planar
    // over its cell, so the prism of a cell wholly above or below 90 holds
    // its area times the mean height of its corners less 90; the cut and
    // the fill together are the integral of |z - 90|, their difference
    // the integral of z - 90, whose cells all count.
    double net = 0;
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            const double x = i * 5.0, y = j * 5.0;
            net += 12.5 * ((z(x, y) + z(x + 5, y + 5) + z(x + 5, y)) / 3 - 90);
            net += 12.5 * ((z(x, y) + z(x, y + 5) + z(x + 5, y + 5)) / 3 - 90);
        }
    TVolumeFixture ground;
    ground.Add(paraboloid);
    ground.Add(flat);
    TTerrainVolume& g = ground.V();
    g.Ground = true;
    g.GroundIndex1 = 0;
    g.GroundIndex2 = 1;
    ASSERT_TRUE(g.Calculate(ground.Set));
    EXPECT_NEAR(Total(g.Cuttings) - Total(g.Fillings), net, 1e-6);
    ASSERT_GT(Total(g.Cuttings), 0);
    ASSERT_GT(Total(g.Fillings), 0);
    struct TCase {
        const char* Name;
        std::function<void(TTerrainVolumePlane&)> Set;
    } const cases[] = {
        {"level plane", [](TTerrainVolumePlane& p) { p.Mode = 2, p.Z = 90; }},
        {"three points", [](TTerrainVolumePlane& p) {
             p.Mode = 0;
             p.PointA[0] = {0, 0, 90};
             p.PointA[1] = {100, 0, 90};
             p.PointA[2] = {0, 100, 90};
         }},
        {"coefficients", [](TTerrainVolumePlane& p) { p.Mode = 3, p.A = 0, p.B = 0, p.C = 1, p.D = -90; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVolumeFixture f;
        f.Add(paraboloid);
        TTerrainVolume& v = f.V();
        v.GroundIndex1 = 0;
        c.Set(v.Plane);
        ASSERT_TRUE(v.Calculate(f.Set));
        std::printf("[ volume ] %-12s cut %12.3f fill %12.3f; terrain at 90: cut %12.3f fill %12.3f; by hand "
                    "cut - fill %12.3f\n",
                    c.Name, Total(v.Cuttings), Total(v.Fillings), Total(g.Cuttings), Total(g.Fillings), net);
        EXPECT_NEAR(Total(v.Cuttings), Total(g.Cuttings), 1e-6);
        EXPECT_NEAR(Total(v.Fillings), Total(g.Fillings), 1e-6);
    }
}

TEST(TerrainVolumeCases, IdenticalTerrainsGiveNoPrismsAndAPlaneAboveTheGroundGivesOnlyFillings)
{
    {
        TVolumeFixture f;
        f.Add(RampY);
        f.Add(RampY);
        TTerrainVolume& v = f.V();
        v.Ground = true;
        v.GroundIndex1 = 0;
        v.GroundIndex2 = 1;
        ASSERT_TRUE(v.Calculate(f.Set));
        EXPECT_TRUE(v.Cuttings.Triangles.empty());
        EXPECT_TRUE(v.Fillings.Triangles.empty());
        EXPECT_TRUE(v.Signature.Valid);
    }
    TVolumeFixture f;
    f.Add(Pyramid);
    TTerrainVolume& v = f.V();
    v.GroundIndex1 = 0;
    v.Plane.Mode = 2;
    v.Plane.Z = 12;
    ASSERT_TRUE(v.Calculate(f.Set));
    EXPECT_TRUE(v.Cuttings.Triangles.empty());
    EXPECT_NEAR(Total(v.Fillings), 1200 - 1000.0 / 3, 1e-9);
    EXPECT_EQ(v.Fillings.Chunks.size(), 1u);
}

TEST(TerrainVolumeCases, ABadPlaneOrNoTrianglesGiveTheirMessageAndKeepTheLastResult)
{
    TVolumeFixture f;
    f.Add(Pyramid);
    f.Add([](TTerrain&) {});
    TTerrainVolume& v = f.V();
    v.GroundIndex1 = 0;
    v.Plane.Mode = 2;
    v.Plane.Z = 4;
    ASSERT_TRUE(v.Calculate(f.Set));
    const double cut = Total(v.Cuttings);
    const int32_t iteration = v.Iteration;
    TMessages m;
    // Three points on one line, and given coefficients with C = 0.
    v.Plane.Mode = 0;
    v.Plane.PointA[0] = {0, 0, 0};
    v.Plane.PointA[1] = {1, 1, 1};
    v.Plane.PointA[2] = {2, 2, 2};
    EXPECT_FALSE(v.Calculate(f.Set));
    v.Plane.Mode = 3;
    v.Plane.A = 1, v.Plane.B = 0, v.Plane.C = 0.000001, v.Plane.D = 0;
    EXPECT_FALSE(v.Calculate(f.Set));
    ASSERT_EQ(m.Seen.size(), 2u);
    EXPECT_EQ(m.Seen[0], "Λανθασμένος ορισμός επιπέδου");
    EXPECT_TRUE(v.Signature.Valid);
    EXPECT_EQ(Total(v.Cuttings), cut);
    EXPECT_EQ(v.Iteration, iteration);
    // An empty network, and an index outside the set.
    v.Ground = true;
    v.GroundIndex2 = 1;
    EXPECT_FALSE(v.Calculate(f.Set));
    v.GroundIndex2 = 7;
    EXPECT_FALSE(v.Calculate(f.Set));
    ASSERT_EQ(m.Seen.size(), 4u);
    EXPECT_EQ(m.Seen[2], "Δεν έχουν υπολογιστεί τρίγωνα");
    EXPECT_EQ(m.Seen[3], "Δεν έχουν υπολογιστεί τρίγωνα");
}

TEST(TerrainVolumeCases, AxisAndAngleZeroContainsTheAxisAndTheLevelSquareToIt)
{
    TVolumeFixture f;
    f.Add(Pyramid);
    TTerrainVolume& v = f.V();
    v.GroundIndex1 = 0;
    v.Plane.Mode = 1;
    v.Plane.PointB[0] = {0, 0, 2};
    v.Plane.PointB[1] = {10, 10, 7};
    v.Plane.AngleB = 0;
    ASSERT_TRUE(v.Calculate(f.Set));
    const auto on = [&](double x, double y, double z) {
        return v.Plane.PlaneA * x + v.Plane.PlaneB * y + v.Plane.PlaneC * z + v.Plane.PlaneD;
    };
    EXPECT_NEAR(on(0, 0, 2), 0, 1e-9);
    EXPECT_NEAR(on(10, 10, 7), 0, 1e-9);
    EXPECT_NEAR(on(10, -10, 2), 0, 1e-9);  // square to the axis, level
    // A positive angle lowers the side right of the axis.
    v.Plane.AngleB = 10;
    ASSERT_TRUE(v.Calculate(f.Set));
    const double zRight = -(v.Plane.PlaneA * 10 + v.Plane.PlaneB * -10 + v.Plane.PlaneD) / v.Plane.PlaneC;
    EXPECT_LT(zRight, 2);
}

TEST(TerrainVolumeCases, ARasterWithRowsRunningUpwardGivesTheSameVolumeAsOneRunningDown)
{
    // Two rasters of z = x over [0,4]² with 1 m cells, rows running up and
    // down; against the plane z = 3 - y... of the network RampY.
    double totals[2][2] = {};
    for (int k = 0; k < 2; ++k) {
        TVolumeFixture f;
        TTerrain& r = f.Add([](TTerrain&) {});
        r.TerrainMode = 1;
        r.DEM2.XCount = r.DEM2.YCount = 5;
        r.DEM2.XPosition = 0;
        r.DEM2.XDistance = 1;
        r.DEM2.YPosition = k == 0 ? 4 : 0;
        r.DEM2.YDistance = k == 0 ? -1 : 1;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                r.DEM2.Heights.push_back(static_cast<float>(i));
        r.MinimumX = r.MinimumY = 0;
        r.ValidExtentsPosition = true;
        f.Add(RampY);
        TTerrainVolume& v = f.V();
        v.Ground = true;
        v.GroundIndex1 = 0;
        v.GroundIndex2 = 1;
        ASSERT_TRUE(v.Calculate(f.Set));
        totals[k][0] = Total(v.Cuttings);
        totals[k][1] = Total(v.Fillings);
    }
    EXPECT_NEAR(totals[0][0], 20.5, 1e-9);
    EXPECT_NEAR(totals[1][0], 20.5, 1e-9);
    EXPECT_NEAR(totals[1][1], 4.5, 1e-9);
}

TEST(TerrainVolumeModel, ChunksAreNamedInOrderCountAgainstTheMinimumAndHolesGiveTwoLoops)
{
    TTerrainVolume v;
    // A ring of prisms around a hole: the square [0,3]² without [1,2]²,
    // eight squares of two triangles each, all the same sense.
    std::vector<TTerrainVolumeColumn>& cols = v.Columns;
    const auto col = [&](double x, double y) {
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].X == x && cols[i].Y == y)
                return static_cast<int32_t>(i);
        cols.push_back({x, y, 0, 1});
        return static_cast<int32_t>(cols.size()) - 1;
    };
    TTerrainVolumeClass& c = v.Fillings;
    const auto prism = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        TTerrainVolumeTriangle& t = c.AddTriangle(x1, y1, x2, y2, x3, y3, 0, 0, 0, 1, 1, 1);
        t.P1 = col(x1, y1), t.P2 = col(x2, y2), t.P3 = col(x3, y3);
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1)
                continue;
            prism(i, j, i + 1, j, i + 1, j + 1);
            prism(i, j, i + 1, j + 1, i, j + 1);
        }
    // A separate small piece of 0.045 m² and 0.045 m³.
    prism(10, 10, 10.3, 10, 10.3, 10.3);
    const bool usedBefore = MinimumVolumeUsed;
    const double minBefore = MinimumVolume;
    MinimumVolumeUsed = true;
    MinimumVolume = 8;  // the ring holds exactly 8
    c.PostProcess(cols);
    ASSERT_EQ(c.Chunks.size(), 2u);
    const std::string prefix = TranslateText("Ε#Volume Fillings Chunk Name#");
    EXPECT_EQ(c.Chunks[0].Name, prefix + "1");
    EXPECT_EQ(c.Chunks[1].Name, prefix + "2");
    EXPECT_NEAR(c.Chunks[0].Volume, 8, 1e-12);
    EXPECT_NEAR(c.Volume, 8, 1e-12);  // equal to the minimum: it counts
    EXPECT_NEAR(c.OtherVolume, 0.045, 1e-12);
    // The ring: an outer and an inner loop, both counter-clockwise.
    ASSERT_EQ(c.Chunks[0].Boundaries.size(), 2u);
    for (TTerrainVolumeBoundary& b : c.Chunks[0].Boundaries) {
        double a = 0;
        for (size_t i = 0; i < b.Points.size(); ++i) {
            const auto& p = cols[size_t(b.Points[i])];
            const auto& q = cols[size_t(b.Points[(i + 1) % b.Points.size()])];
            a += p.X * q.Y - q.X * p.Y;
        }
        EXPECT_GT(a, 0);
        EXPECT_FALSE(b.Degenerate);
    }
    // The small piece's loop is under 0.1 m².
    ASSERT_EQ(c.Chunks[1].Boundaries.size(), 1u);
    EXPECT_TRUE(c.Chunks[1].Boundaries[0].Degenerate);
    // The ring's label keeps away from both loops.
    const TTerrainVolumeChunk& ring = c.Chunks[0];
    EXPECT_FALSE(ring.PositionX > 1 && ring.PositionX < 2 && ring.PositionY > 1 && ring.PositionY < 2);
    // Closed solid: two faces per prism and two per outline edge (8 + 4).
    EXPECT_EQ(ring.SolidFaces.size(), 16u * 2 + 16u * 2);
    // With the minimum off, everything counts.
    MinimumVolumeUsed = false;
    c.GetTotals();
    EXPECT_NEAR(c.Volume, 8.045, 1e-12);
    EXPECT_EQ(c.OtherVolume, 0);
    MinimumVolumeUsed = usedBefore;
    MinimumVolume = minBefore;
    // The point on the common edge of the first two prisms: the first.
    EXPECT_EQ(c.GetTriangleIndexFromXY(0.5, 0.5), 0);
    EXPECT_EQ(c.GetTriangleIndexFromXY(1.5, 1.5), -1);
}

TEST(TerrainVolumeModel, TheOutlineTessellatesIntoItsAreaAndCollinearPointsGiveNoTrianglesWithoutLooping)
{
    TTerrainVolumeExtents e;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
        e.AddPoint(x, y);
    e.Orient(true);
    e.Tesselate();
    ASSERT_EQ(e.Triangles.size(), 2u);
    EXPECT_EQ(e.Triangles[0].P1, 0);
    EXPECT_EQ(e.Triangles[0].P2, 1);
    EXPECT_EQ(e.Triangles[0].P3, 2);
    EXPECT_EQ(e.Triangles[1].P1, 0);
    EXPECT_EQ(e.Triangles[1].P2, 2);
    EXPECT_EQ(e.Triangles[1].P3, 3);
    // A clockwise outline with a notch is turned first and covered.
    TTerrainVolumeExtents w;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 4.0}, {4.0, 4.0}, {4.0, 0.0}, {2.0, 1.0}})
        w.AddPoint(x, y);
    w.Orient(true);
    w.Tesselate();
    EXPECT_EQ(w.Triangles.size(), 3u);
    double area = 0;
    for (const TExtentsTriangle& t : w.Triangles) {
        const auto& a = w.Points[size_t(t.P1)];
        const auto& b = w.Points[size_t(t.P2)];
        const auto& c = w.Points[size_t(t.P3)];
        area += ((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X)) / 2;
    }
    EXPECT_NEAR(area, 16 - 2, 1e-12);  // the notch takes 4 · 1 / 2
    // Collinear points: no ear at all, no triangles, no endless loop.
    TTerrainVolumeExtents line;
    for (double x : {0.0, 1.0, 2.0, 3.0})
        line.AddPoint(x, 0);
    line.Tesselate();
    EXPECT_TRUE(line.Triangles.empty());
}

TEST(TerrainVolumeModel, AnOutlineLimitsTheCalculationAndTheResultSurvivesTheBlock)
{
    TVolumeFixture f;
    f.Add(Pyramid);
    TTerrainVolume& v = f.V();
    v.GroundIndex1 = 0;
    v.Plane.Mode = 2;
    v.Plane.Z = 12;
    // The outline [0,5]²: a quarter of the pyramid under a plane at 12,
    // filled: 25 · 12 - 1000/12.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 5.0}, {5.0, 5.0}, {5.0, 0.0}})
        v.Extents.AddPoint(x, y);
    ASSERT_TRUE(v.Calculate(f.Set));
    EXPECT_NEAR(Total(v.Fillings), 300 - 1000.0 / 12, 1e-9);
    // Rebuilt from what the block keeps: the same chunks and totals.
    TTerrainVolume copy;
    copy.Columns = v.Columns;
    for (const TTerrainVolumeChunk& ch : v.Fillings.Chunks) {
        TTerrainVolumeChunk stored;
        for (const TTerrainVolumeTriangle& t : ch.Triangles)
            stored.Triangles.push_back({t.P1, t.P2, t.P3});
        copy.Fillings.Chunks.push_back(std::move(stored));
    }
    copy.Rebuild();
    ASSERT_EQ(copy.Fillings.Chunks.size(), v.Fillings.Chunks.size());
    EXPECT_NEAR(Total(copy.Fillings), Total(v.Fillings), 1e-9);
    EXPECT_EQ(copy.Fillings.Chunks[0].Boundaries.size(), v.Fillings.Chunks[0].Boundaries.size());
}

// A volume against a plane that a file of any age holds reads with the
// ground above the plane in the cuttings: such a file keeps the ground
// under the plane first (where the calculation used to name it cut), and
// a block written now keeps that order.
TEST(TerrainVolumeModel, AVolumeAgainstAPlaneReadsFromItsBlockWithTheGroundAboveThePlaneCut)
{
    // The pyramid under the plane z = 4: 72 above it, 416/3 under it.
    TVolumeFixture f;
    f.Add(Pyramid);
    TTerrainVolume& v = f.AgainstTheLevel(4);
    const vialtro::testing::TempFolder folder;
    const auto read = [](const std::filesystem::path& path, TTerrainVolume& into) {
        auto arc = TKesFile::CreateRead(path);
        EXPECT_TRUE(into.Load(*arc));
    };
    // Written by the block's own writer.
    const auto saved = folder.Path / "saved.qzw";
    {
        auto arc = TKesFile::Rewrite(saved);
        v.Save(*arc);
        arc->Close();
    }
    // Written by hand as every earlier file of this mode has it: the
    // signature, the columns, then the ground under the plane, then the
    // ground above it.
    const auto earlier = folder.Path / "earlier.qzw";
    {
        auto arc = TKesFile::Rewrite(earlier);
        TRecordStream s = TRecordStream::CreateNew(*arc, TTerrainVolume::BlockName);
        TTerrainRecordOut out;
        StreamBeginRecord(s);
        out.Text(v.Signature.Time);
        out.Text(v.Signature.Date);
        out.Bool(false);
        out.Text(v.Signature.GroundName1);
        out.Text("");
        for (double d : {v.Signature.PlaneA, v.Signature.PlaneB, v.Signature.PlaneC, v.Signature.PlaneD})
            out.Double(d);
        out.Bool(true);
        out.WriteRecord(s);
        out.Int32(v.ColumnCount());
        for (const TTerrainVolumeColumn& c : v.Columns)
            for (double d : {c.X, c.Y, c.Za, c.Zb})
                out.Double(d);
        out.WriteRecord(s);
        for (const TTerrainVolumeClass* k : {&v.Fillings, &v.Cuttings}) {
            StreamBeginRecord(s);
            out.Int32(static_cast<int32_t>(k->Chunks.size()));
            out.WriteBytes(s);
            for (const TTerrainVolumeChunk& chunk : k->Chunks) {
                out.Int32(static_cast<int32_t>(chunk.Triangles.size()));
                for (const TTerrainVolumeTriangle& t : chunk.Triangles)
                    for (int32_t p : {t.P1, t.P2, t.P3})
                        out.Int32(p);
                out.WriteRecord(s);
                out.Byte(0);
                out.WriteRecord(s);
            }
            StreamEndRecord(s);
        }
        StreamEndRecord(s);
        s.Close();
        arc->Close();
    }
    for (const auto& file : {saved, earlier}) {
        SCOPED_TRACE(file.filename().string());
        TTerrainVolume w;
        read(file, w);
        EXPECT_FALSE(w.Signature.Ground);
        EXPECT_NEAR(Total(w.Cuttings), 72, 72 * 1e-9);
        EXPECT_NEAR(Total(w.Fillings), 416.0 / 3, 416.0 / 3 * 1e-9);
    }
    // Between two terrains the cuttings come first and stay cuttings.
    TVolumeFixture g;
    g.Add(Pyramid);
    g.Add([](TTerrain& t) {
        AddPoints(t, {{0, 0, 4}, {10, 0, 4}, {10, 10, 4}, {0, 10, 4}});
        AddTriangles(t, {{0, 2, 1}, {0, 3, 2}});
    });
    TTerrainVolume& two = g.V();
    two.Ground = true;
    two.GroundIndex1 = 0;
    two.GroundIndex2 = 1;
    ASSERT_TRUE(two.Calculate(g.Set));
    const auto both = folder.Path / "terrains.qzw";
    {
        auto arc = TKesFile::Rewrite(both);
        two.Save(*arc);
        arc->Close();
    }
    TTerrainVolume w;
    read(both, w);
    EXPECT_TRUE(w.Signature.Ground);
    EXPECT_NEAR(Total(w.Cuttings), 72, 72 * 1e-9);
    EXPECT_NEAR(Total(w.Fillings), 416.0 / 3, 416.0 / 3 * 1e-9);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(TerrainVolumeModel, ThePointLookupAnswersTheFirstPrismInListOrderAsAScanWould)
{
    TVolumeFixture f;
    f.Add([](TTerrain& t) {
        // A wavy network of 20 x 20 cells.
        for (int j = 0; j <= 20; ++j)
            for (int i = 0; i <= 20; ++i)
                AddPoints(t, {{double(i), double(j), 3 * std::sin(i * 0.7) * std::cos(j * 0.5)}});
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 20; ++i) {
                const int32_t a = j * 21 + i, b = a + 1, c = a + 21, d = c + 1;
                AddTriangles(t, {{a, c, d}, {a, d, b}});
            }
    });
    TTerrainVolume& v = f.V();
    v.GroundIndex1 = 0;
    v.Plane.Mode = 2;
    v.Plane.Z = 0.5;
    ASSERT_TRUE(v.Calculate(f.Set));
    ASSERT_GT(v.Cuttings.Triangles.size(), 100u);
    const auto scan = [](const TTerrainVolumeClass& c, double x, double y) {
        for (size_t i = 0; i < c.Triangles.size(); ++i) {
            const TTerrainVolumeTriangle& t = c.Triangles[i];
            const double d = (t.V2.X - t.V1.X) * (t.V3.Y - t.V1.Y) - (t.V2.Y - t.V1.Y) * (t.V3.X - t.V1.X);
            if (std::fabs(d) <= 1e-9)
                continue;
            const double a = ((t.V2.X - x) * (t.V3.Y - y) - (t.V2.Y - y) * (t.V3.X - x)) / d;
            const double b = ((x - t.V1.X) * (t.V3.Y - t.V1.Y) - (y - t.V1.Y) * (t.V3.X - t.V1.X)) / d;
            if (a >= -1e-9 && b >= -1e-9 && 1 - a - b >= -1e-9)
                return static_cast<int32_t>(i);
        }
        return -1;
    };
    int hits = 0;
    for (int k = 0; k < 2000; ++k) {
        // Points on a fine lattice, many on prism edges and corners.
        const double x = -1 + (k % 50) * 0.45, y = -1 + (k / 50) * 0.55;
        for (const TTerrainVolumeClass* c : {&v.Cuttings, &v.Fillings}) {
            const int32_t want = scan(*c, x, y);
            EXPECT_EQ(c->GetTriangleIndexFromXY(x, y), want) << x << " " << y;
            hits += want >= 0;
        }
    }
    EXPECT_GT(hits, 1000);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(TerrainVolumeExactness, FarFromTheOriginTheSameNetworksGiveTheSameVolumesAndMergedCorners)
{
    // The crossing ramps moved to map coordinates: the calculation works
    // relative to the rounded smallest corner, so nothing is lost.
    const double ox = 512345.3, oy = 4212345.7;
    TVolumeFixture f;
    f.Add([&](TTerrain& t) {
        AddPoints(t, {{ox, oy, 0}, {ox + 4, oy, 4}, {ox + 4, oy + 4, 4}, {ox, oy + 4, 0}});
        AddTriangles(t, {{0, 2, 1}, {0, 3, 2}});
    });
    f.Add([&](TTerrain& t) {
        AddPoints(t, {{ox, oy, 3}, {ox + 4, oy, 3}, {ox + 4, oy + 4, -1}, {ox, oy + 4, -1}, {ox + 2, oy + 2, 1}});
        AddTriangles(t, {{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}});
    });
    TTerrainVolume& v = f.V();
    v.Ground = true;
    v.GroundIndex1 = 0;
    v.GroundIndex2 = 1;
    ASSERT_TRUE(v.Calculate(f.Set));
    EXPECT_NEAR(Total(v.Cuttings), 20.5, 20.5 * 1e-9);
    EXPECT_NEAR(Total(v.Fillings), 4.5, 4.5 * 1e-9);
    // Prisms are kept in map coordinates, and no two columns lie within
    // the merge radius of each other.
    for (const TTerrainVolumeColumn& c : v.Columns) {
        EXPECT_GE(c.X, ox - 1e-6);
        EXPECT_LE(c.X, ox + 4 + 1e-6);
    }
    for (size_t i = 0; i < v.Columns.size(); ++i)
        for (size_t j = i + 1; j < v.Columns.size(); ++j)
            EXPECT_GT(std::hypot(v.Columns[i].X - v.Columns[j].X, v.Columns[i].Y - v.Columns[j].Y), 0.001);
    // The cut is one connected chunk, and so is the fill.
    EXPECT_EQ(v.Cuttings.Chunks.size(), 1u);
    EXPECT_EQ(v.Fillings.Chunks.size(), 1u);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(TerrainVolumeCases, AHeightThatIsNotANumberLeavesItsTrianglesOutAndTheRestExact)
{
    // The pyramid with a fifth, broken corner outside the base: its
    // triangle holds no volume, the rest is as before.
    TVolumeFixture f;
    f.Add([](TTerrain& t) {
        Pyramid(t);
        AddPoints(t, {{5, -5, std::nan("")}});
        AddTriangles(t, {{0, 1, 5}});
    });
    TTerrainVolume& v = f.V();
    v.GroundIndex1 = 0;
    v.Plane.Mode = 2;
    v.Plane.Z = 4;
    ASSERT_TRUE(v.Calculate(f.Set));
    EXPECT_NEAR(Total(v.Cuttings), 72, 1e-9);
    EXPECT_NEAR(Total(v.Fillings), 416.0 / 3, 1e-9);
    for (const TTerrainVolumeColumn& c : v.Columns)
        EXPECT_TRUE(std::isfinite(c.X + c.Y + c.Za + c.Zb));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// An n x n grid of unit cells, corners jittered but for the border (a fixed
// pattern), at heights that dip below the plane z = 0 in a bowl and rise
// above it around: one cut chunk with a wide interior and a fill ring.
void Bowl(TTerrain& t, int n)
{
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            TTerrainPoint& p = t.NewPoint();
            const bool edge = i == 0 || j == 0 || i == n || j == n;
            p.FX = i + (edge ? 0 : 0.3 * std::sin(7.1 * i + 3.3 * j));
            p.FY = j + (edge ? 0 : 0.3 * std::cos(5.7 * i - 2.9 * j));
            const double dx = p.FX - n / 2.0, dy = p.FY - n / 2.0;
            p.FZ = (dx * dx + dy * dy) / (n * n / 9.0) - 1;
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            t.NewTriangle().Points = {a, c, d};
            t.NewTriangle().Points = {a, d, b};
        }
}

// The neighbours and chunk edges are found through per-column edge lists;
// they must be what the plain rule gives, taken edge by edge in prism order
// with a table of directed edges: an edge meets the first kept edge that
// runs the other way (and that prism's side takes the last one to meet it),
// otherwise it is kept when it is the first of its direction. Prisms here
// share corners at random, repeat edges in both directions and fold onto a
// line, as merged corners can.
TEST(TerrainVolumeModel, NeighboursAndChunkEdgesFollowTheDirectedEdgeRuleOnRepeatedAndFoldedEdges)
{
    TMessages quiet;
    uint32_t seed = 12345;
    const auto next = [&seed](int32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int32_t columns : {4, 12, 60}) {
        TTerrainVolumeClass c;
        c.SetTag(vcCuttings);
        for (int32_t k = 0; k < 400; ++k) {
            TTerrainVolumeTriangle t;
            t.P1 = next(columns), t.P2 = next(columns), t.P3 = next(columns);
            c.Triangles.push_back(t);
        }
        c.LinkTriangles();
        // The plain rule.
        std::map<std::pair<int32_t, int32_t>, int32_t> table;
        std::vector<std::array<int32_t, 3>> links(c.Triangles.size(), {-1, -1, -1});
        for (int32_t t = 0; t < static_cast<int32_t>(c.Triangles.size()); ++t) {
            const auto& tr = c.Triangles[size_t(t)];
            const int32_t p[3] = {tr.P1, tr.P2, tr.P3};
            for (int32_t e = 0; e < 3; ++e) {
                const int32_t a = p[e], b = p[(e + 1) % 3];
                const auto it = table.find({b, a});
                if (it == table.end()) {
                    table.emplace(std::make_pair(a, b), t);
                    continue;
                }
                const int32_t u = it->second;
                links[size_t(t)][size_t(e)] = u;
                const auto& uu = c.Triangles[size_t(u)];
                if (uu.P1 == b && uu.P2 == a)
                    links[size_t(u)][0] = t;
                else if (uu.P2 == b && uu.P3 == a)
                    links[size_t(u)][1] = t;
                else if (uu.P3 == b && uu.P1 == a)
                    links[size_t(u)][2] = t;
            }
        }
        for (size_t t = 0; t < c.Triangles.size(); ++t) {
            const auto& tr = c.Triangles[t];
            EXPECT_EQ((std::array<int32_t, 3>{tr.T1, tr.T2, tr.T3}), links[t]) << columns << " columns, prism " << t;
        }
        TTerrainVolumeChunk chunk;
        chunk.Triangles = c.Triangles;
        chunk.GetEdges();
        std::map<std::pair<int32_t, int32_t>, int32_t> kept;
        std::vector<TTerrainVolumeEdge> edges;
        for (const auto& tr : c.Triangles) {
            const int32_t p[3] = {tr.P1, tr.P2, tr.P3};
            for (int32_t e = 0; e < 3; ++e) {
                const int32_t a = p[e], b = p[(e + 1) % 3];
                const auto it = kept.find({b, a});
                if (it != kept.end()) {
                    edges[size_t(it->second)].Boundary = false;
                    continue;
                }
                kept.emplace(std::make_pair(a, b), static_cast<int32_t>(edges.size()));
                edges.push_back({true, a, b, false});
            }
        }
        ASSERT_EQ(chunk.Edges.size(), edges.size()) << columns << " columns";
        for (size_t i = 0; i < edges.size(); ++i) {
            EXPECT_EQ(chunk.Edges[i].P1, edges[i].P1) << i;
            EXPECT_EQ(chunk.Edges[i].P2, edges[i].P2) << i;
            EXPECT_EQ(chunk.Edges[i].Boundary, edges[i].Boundary) << i;
        }
    }
}

}  // namespace

TEST(TerrainVolumeModel, TheLabelIsTheCentreFarthestFromTheOutlineAndNoTwoColumnsLieWithinTheMergeRadius)
{
    TVolumeFixture f;
    f.Add([](TTerrain& t) { Bowl(t, 60); });
    TTerrainVolume& v = f.V();
    v.GroundIndex1 = 0;
    v.Plane.Mode = 2;
    v.Plane.Z = 0;
    ASSERT_TRUE(v.Calculate(f.Set));
    const auto& cols = v.Columns;
    size_t checked = 0;
    for (const TTerrainVolumeClass* c : {&v.Cuttings, &v.Fillings})
        for (const TTerrainVolumeChunk& chunk : c->Chunks) {
            // Every centre against every outline point, the first of the
            // farthest winning.
            double best = -1, bx = 0, by = 0;
            for (const TTerrainVolumeTriangle& t : chunk.Triangles) {
                const double x = (t.V1.X + t.V2.X + t.V3.X) / 3, y = (t.V1.Y + t.V2.Y + t.V3.Y) / 3;
                double d = std::numeric_limits<double>::infinity();
                for (const TTerrainVolumeBoundary& b : chunk.Boundaries)
                    for (int32_t p : b.Points)
                        d = std::min(d, std::hypot(cols[size_t(p)].X - x, cols[size_t(p)].Y - y));
                if (d > best) {
                    best = d, bx = x, by = y;
                }
            }
            EXPECT_EQ(chunk.PositionX, bx) << chunk.Name;
            EXPECT_EQ(chunk.PositionY, by) << chunk.Name;
            checked += chunk.Triangles.size();
        }
    EXPECT_GT(checked, 7200u);
    // Corners merged: none within 1 mm of another, and every prism's
    // corners are the merged columns.
    std::vector<std::pair<double, double>> xy;
    for (const auto& c : cols)
        xy.emplace_back(c.X, c.Y);
    std::sort(xy.begin(), xy.end());
    for (size_t i = 0; i < xy.size(); ++i)
        for (size_t k = i + 1; k < xy.size() && xy[k].first - xy[i].first <= 0.001; ++k)
            EXPECT_GT(std::hypot(xy[k].first - xy[i].first, xy[k].second - xy[i].second), 0.001) << i << " " << k;
    for (const TTerrainVolumeClass* c : {&v.Cuttings, &v.Fillings})
        for (const TTerrainVolumeTriangle& t : c->Triangles) {
            EXPECT_EQ(t.V1.X, cols[size_t(t.P1)].X);
            EXPECT_EQ(t.V3.Y, cols[size_t(t.P3)].Y);
        }
}

}  // namespace vialtro

namespace vialtro {
namespace {

// Corners merge with the nearest earlier kept corner within 0.001 whichever
// of the nine cells around it that one lies in: clusters are placed across
// cell corners and borders (cells of 0.001), and the result must be what a
// scan of all earlier kept corners gives.
TEST(TerrainVolumeMerge, CornersJoinTheNearestEarlierKeptOneInAnyNeighbouringCell)
{
    uint32_t seed = 99;
    const auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (double base : {0.0, -3.0005, 4000000.0}) {
        std::vector<TTerrainVolumeColumn> corners;
        for (int32_t k = 0; k < 3000; ++k) {
            // Around one of a few cell corners, within about two radii.
            const double cx = base + 0.001 * (k % 7), cy = base * 0.5 + 0.001 * (k % 5);
            corners.push_back({cx + (rnd() - 0.5) * 0.003, cy + (rnd() - 0.5) * 0.003, rnd(), rnd()});
            if (k % 3 == 0)
                corners.push_back(corners[size_t(rnd() * double(corners.size()))]);
        }
        std::vector<TTerrainVolumeColumn> kept;
        std::vector<int32_t> want;
        for (const TTerrainVolumeColumn& c : corners) {
            int32_t best = -1;
            double bestD = 0.001;
            for (int32_t i = 0; i < static_cast<int32_t>(kept.size()); ++i) {
                const double d = std::hypot(kept[size_t(i)].X - c.X, kept[size_t(i)].Y - c.Y);
                if (d < bestD || (d == bestD && best < 0)) {
                    bestD = d;
                    best = i;
                }
            }
            if (best < 0) {
                want.push_back(static_cast<int32_t>(kept.size()));
                kept.push_back(c);
            } else {
                want.push_back(best);
            }
        }
        std::vector<TTerrainVolumeColumn> columns = corners;
        std::vector<int32_t> map;
        TerrainVolumeMergeCorners(columns, map);
        ASSERT_EQ(columns.size(), kept.size()) << base;
        EXPECT_EQ(map, want) << base;
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(columns[i].X, kept[i].X);
            EXPECT_EQ(columns[i].Y, kept[i].Y);
        }
    }
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// A view that notes the chunks it is told of.
class TChunkNotes : public TProjectView {
public:
    std::vector<std::string> Registered, Unregistered;
    int32_t ViewType() const override { return 0; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    void ReCalcLimits(bool) override {}
    void ZoomExtents() override {}
    void ClearZSearchSeed() override {}
    void ClearSelected() override {}
    void RegisterTerrainVolumeChunk(TTerrainVolumeChunk& chunk, TTerrainVolumeClass& c) override
    {
        Registered.push_back(c.Name + "/" + chunk.Name);
    }
    void UnregisterTerrainVolumeChunk(TTerrainVolumeChunk& chunk, TTerrainVolumeClass& c) override
    {
        Unregistered.push_back(c.Name + "/" + chunk.Name);
    }
};

std::vector<std::string> ChunkNames(const TTerrainVolume& v)
{
    std::vector<std::string> names;
    for (const TTerrainVolumeClass* c : {&v.Cuttings, &v.Fillings})
        for (const TTerrainVolumeChunk& ch : c->Chunks)
            names.push_back(c->Name + "/" + ch.Name);
    return names;
}

// The project's views hear of every chunk a calculation makes, and of every
// chunk before it goes (a new calculation or clearing); a refused
// calculation leaves the registered chunks as they were.
TEST(TerrainVolumeModel, ChunksAreRegisteredWithTheProjectWhenMadeAndUnregisteredBeforeTheyGo)
{
    TMessages quiet;
    TProject project;
    auto view = std::make_unique<TChunkNotes>();
    TChunkNotes& notes = *view;
    project.ListOfGrx.push_back(std::move(view));
    TTerrainSet set(&project);
    for (auto fill : {RampX, RampY}) {
        set.Terrains.push_back(std::make_unique<TTerrain>(&set));
        fill(*set.Terrains.back());
        terrain_test::Relink(*set.Terrains.back());
        set.Terrains.back()->CalculateExtentsPosition();
    }
    TTerrainVolume& v = *set.Volume;
    v.Ground = true;
    v.GroundIndex1 = 0;
    v.GroundIndex2 = 1;
    ASSERT_TRUE(v.Calculate(set));
    const std::vector<std::string> first = ChunkNames(v);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(notes.Registered, first);
    EXPECT_TRUE(notes.Unregistered.empty());
    ASSERT_TRUE(v.Calculate(set));
    EXPECT_EQ(notes.Unregistered, first);
    EXPECT_EQ(notes.Registered.size(), 4u);
    v.Ground = false;
    v.Plane.Mode = 3;
    v.Plane.C = 0;
    EXPECT_FALSE(v.Calculate(set));
    EXPECT_EQ(notes.Unregistered.size(), 2u);
    v.Clear();
    EXPECT_EQ(notes.Unregistered.size(), 4u);
    v.Clear();
    EXPECT_EQ(notes.Unregistered.size(), 4u);
    project.ListOfGrx.clear();
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// Two smooth crossing surfaces over [0, n]², n x n cells with jittered
// inner corners (fixed seed), two triangles a cell.
void CrossingNetwork(TTerrain& t, int n, bool second)
{
    std::mt19937 rng(second ? 2u : 1u);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const bool edge = i == 0 || j == 0 || i == n || j == n;
            const double x = i + (edge ? 0 : jitter(rng)), y = j + (edge ? 0 : jitter(rng));
            const double z = second ? 4 * std::cos(x / 35) * std::sin(y / 45) + 0.012 * y
                                    : 5 * std::sin(x / 40) * std::cos(y / 50) + 0.01 * x;
            TTerrainPoint& p = t.NewPoint();
            p.FX = x;
            p.FY = y;
            p.FZ = z;
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            t.NewTriangle().Points = {a, c, d};
            t.NewTriangle().Points = {a, d, b};
        }
}

struct TVolumeDigest {
    std::vector<double> Values;
    void Add(const TTerrainVolumeClass& c)
    {
        Values.insert(Values.end(), {double(c.Triangles.size()), double(c.Chunks.size()), c.Area, c.Surface,
                                     c.Volume, c.OtherVolume, c.Centroid.X, c.Centroid.Y, c.Centroid.Z});
        for (const TTerrainVolumeTriangle& t : c.Triangles)
            Values.insert(Values.end(), {double(t.P1), double(t.P2), double(t.P3), double(t.T1), double(t.T2),
                                         double(t.T3), double(t.Chunk), t.Volume});
        for (const TTerrainVolumeChunk& k : c.Chunks) {
            Values.insert(Values.end(), {double(k.Members.size()), k.Volume, k.PositionX, k.PositionY,
                                         double(k.Boundaries.size()), double(k.SolidFaces.size())});
            for (const TTerrainVolumeBoundary& b : k.Boundaries)
                Values.insert(Values.end(), b.Points.begin(), b.Points.end());
        }
    }
};

// The overlay runs in pieces on the work threads: the prisms, their
// columns, links and chunks must come out as one thread makes them, and
// the totals as the calculation gave them before it was split.
TEST(TerrainVolumeThreads, ThePiecesOfTheOverlayGiveThePrismsAndChunksOfOneThreadInTheirOrder)
{
    TVolumeFixture f;
    f.Add([](TTerrain& t) { CrossingNetwork(t, 100, false); });
    f.Add([](TTerrain& t) { CrossingNetwork(t, 100, true); });
    TTerrainVolume& v = f.V();
    v.Ground = true;
    v.GroundIndex1 = 0;
    v.GroundIndex2 = 1;
    const auto digest = [&](size_t threads) {
        platform::SetWorkThreadLimit(threads);
        std::vector<double> progress;
        v.OnProgress = [&](double p) { progress.push_back(p); };
        EXPECT_TRUE(v.Calculate(f.Set));
        v.OnProgress = nullptr;
        platform::SetWorkThreadLimit(0);
        // Progress only rises, to the end.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.empty() ? 0.0 : progress.back(), 1.0);
        TVolumeDigest d;
        d.Add(v.Cuttings);
        d.Add(v.Fillings);
        for (const TTerrainVolumeColumn& c : v.Columns)
            d.Values.insert(d.Values.end(), {c.X, c.Y, c.Za, c.Zb});
        return d.Values;
    };
    const std::vector<double> one = digest(1);
    // The totals and counts of the calculation before the overlay was split.
    EXPECT_EQ(v.Cuttings.Triangles.size(), 118504u);
    EXPECT_EQ(v.Fillings.Triangles.size(), 69821u);
    EXPECT_EQ(v.Cuttings.Chunks.size(), 4u);
    EXPECT_EQ(v.Fillings.Chunks.size(), 1u);
    EXPECT_EQ(v.Columns.size(), 94411u);
    EXPECT_NEAR(Total(v.Cuttings), 22273.219753426132, 1e-8);
    EXPECT_NEAR(Total(v.Fillings), 9736.4563667640505, 1e-8);
    for (const size_t threads : {size_t{2}, size_t{3}, size_t{0}}) {
        SCOPED_TRACE(threads);
        const std::vector<double> many = digest(threads);
        ASSERT_EQ(many.size(), one.size());
        EXPECT_TRUE(std::equal(one.begin(), one.end(), many.begin()));
    }
}

}  // namespace
}  // namespace vialtro
