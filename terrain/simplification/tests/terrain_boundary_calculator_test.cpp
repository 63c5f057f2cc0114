#include "terrain/simplification/terrain_boundary_calculator.h"

#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace vialtro {
namespace {

// n x n points 1 apart, two clockwise triangles per cell ((a, c, d) is
// triangle 0 of a cell, (a, d, b) triangle 1); the skipped ones left out.
std::unique_ptr<TTerrain> Lattice(int n, const std::set<std::tuple<int, int, int>>& skip)
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            TTerrainPoint& p = t->NewPoint();
            p.FX = i;
            p.FY = j;
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int32_t a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            if (!skip.count({i, j, 0})) t->NewTriangle().Points = {a, c, d};
            if (!skip.count({i, j, 1})) t->NewTriangle().Points = {a, d, b};
        }
    terrain_test::Relink(*t);
    return t;
}

TTerrainBoundaryCalculator Boundaries(TTerrain& t)
{
    TTerrainBoundaryCalculator c;
    c.Terrain = &t;
    c.UseAllTriangles();
    c.GetBoundaries();
    c.ClassifyBoundaries();
    return c;
}

// The joining as a rescan from the start after every merge, for comparison.
std::vector<std::vector<int32_t>> RescanJoin(std::vector<std::vector<int32_t>> s)
{
    auto adj = [](const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
        if (a.front() == b.front()) return 1;
        if (a.front() == b.back()) return 2;
        if (a.back() == b.front()) return 3;
        if (a.back() == b.back()) return 4;
        return 0;
    };
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < s.size() && !again; ++i)
            for (size_t j = 0; j < s.size() && !again; ++j) {
                if (i == j) continue;
                const int k = adj(s[i], s[j]);
                if (!k) continue;
                const auto &A = s[i], &B = s[j];
                std::vector<int32_t> m;
                if (k == 1) {
                    m.assign(B.rbegin(), B.rend());
                    m.insert(m.end(), A.begin() + 1, A.end());
                } else if (k == 2) {
                    m = B;
                    m.insert(m.end(), A.begin() + 1, A.end());
                } else if (k == 3) {
                    m = A;
                    m.insert(m.end(), B.begin() + 1, B.end());
                } else {
                    m = A;
                    m.insert(m.end(), B.rbegin() + 1, B.rend());
                }
                std::vector<std::vector<int32_t>> rest;
                for (size_t q = 0; q < s.size(); ++q)
                    if (q != i && q != j) rest.push_back(s[q]);
                rest.push_back(m);
                s = rest;
                again = true;
            }
    }
    return s;
}

TEST(TerrainBoundaryCalculator, NoGapsGiveOneClosedSimpleFullOutline)
{
    auto t = Lattice(5, {});
    auto c = Boundaries(*t);
    ASSERT_EQ(c.LineStrips.size(), 1u);
    const TTerrainLineStrip& s = c.GetBoundary(0);
    EXPECT_TRUE(s.Closed);
    EXPECT_TRUE(s.Simple);
    EXPECT_FALSE(s.Complex);
    EXPECT_FALSE(s.Empty);
    EXPECT_EQ(s.PointCount(), 16);  // the ring of a 5 x 5 lattice, its first point once
    EXPECT_EQ(c.CountClosed, 1);
    EXPECT_EQ(c.CountEmpty, 0);
    // Nothing to convert with the check on, nothing to fill.
    c.ConvertLineStripsToBoundaries(true);
    EXPECT_EQ(t->POBCount(), 0);
    EXPECT_EQ(c.TriangulateLineStrips(), 0);
    // No triangles: no strips, every count 0.
    TTerrain none(nullptr);
    auto e = Boundaries(none);
    EXPECT_TRUE(e.LineStrips.empty());
    EXPECT_EQ(e.CountClosed + e.CountSimple + e.CountComplex + e.CountEmpty, 0);
}

TEST(TerrainBoundaryCalculator, AGapIsAnEmptySimpleRingThatBecomesAPerimeterOrIsFilled)
{
    auto t = Lattice(5, {{1, 1, 0}, {1, 1, 1}});  // the cell from (1, 1) to (2, 2)
    auto c = Boundaries(*t);
    ASSERT_EQ(c.LineStrips.size(), 2u);
    EXPECT_EQ(c.CountEmpty, 1);
    EXPECT_EQ(c.CountSimple, 2);
    c.ConvertLineStripsToBoundaries(true);
    ASSERT_EQ(t->POBCount(), 1);
    EXPECT_EQ(t->GetLine(0).FPOBType, pobPerimeter);
    EXPECT_EQ(t->GetLine(0).Count(), 4);
    TDrawing drawing(nullptr);
    c.ConvertLineStripsToLines(drawing);
    ASSERT_EQ(drawing.GetDefaultLayer()->Count(), 2);
    for (const auto& item : drawing.GetDefaultLayer()->List) {
        const auto* line = dynamic_cast<const TDrawingLine*>(item.get());
        ASSERT_NE(line, nullptr);
        // Drawn closed: the gap white, the outline (not empty) blue.
        if (line->Count() == 5) {
            EXPECT_EQ(line->Color, BoundaryWhite);
        } else {
            EXPECT_EQ(line->Count(), 17);
            EXPECT_EQ(line->Color, BoundaryBlue);
        }
    }
    // Filling the gap leaves the outline only.
    auto f = Lattice(5, {{1, 1, 0}, {1, 1, 1}});
    auto g = Boundaries(*f);
    EXPECT_EQ(g.TriangulateLineStrips(), 1);
    EXPECT_EQ(f->TriangleCount(), 32);
    EXPECT_EQ(f->POBCount(), 0);
    EXPECT_EQ(Boundaries(*f).LineStrips.size(), 1u);
}

TEST(TerrainBoundaryCalculator, GapsTouchingAtAVertexJoinTwiceSimpleAndThriceComplex)
{
    // Two cells that touch at point (2, 2) of a 5 x 5 lattice.
    {
        auto t = Lattice(5, {{1, 1, 0}, {1, 1, 1}, {2, 2, 0}, {2, 2, 1}});
        auto c = Boundaries(*t);
        ASSERT_EQ(c.LineStrips.size(), 2u);
        const TTerrainLineStrip& s = c.GetBoundary(0);
        EXPECT_EQ(s.PointCount(), 8);
        EXPECT_FALSE(s.Simple);
        EXPECT_FALSE(s.Complex);
        EXPECT_TRUE(s.Empty);
        TDrawing drawing(nullptr);
        c.ConvertLineStripsToLines(drawing);
        const auto* line = dynamic_cast<const TDrawingLine*>(drawing.GetDefaultLayer()->List[0].get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Color, BoundaryBlue);
        c.ConvertLineStripsToBoundaries(true);
        EXPECT_EQ(t->POBCount(), 0);
    }
    // Three of the six triangles round point (2, 2) that share only it.
    {
        auto t = Lattice(5, {{2, 1, 0}, {2, 2, 0}, {1, 1, 0}});
        auto c = Boundaries(*t);
        ASSERT_EQ(c.LineStrips.size(), 2u);
        EXPECT_TRUE(c.GetBoundary(0).Complex);
        EXPECT_EQ(c.CountComplex, 1);
        int32_t three = 0;
        for (int32_t k : c.GetBoundary(0).Counts) three += k == 3;
        EXPECT_EQ(three, 3);  // every position of the point counts it
    }
}

TEST(TerrainBoundaryCalculator, TheEndPointIndexJoinsLikeARescanAfterEveryMerge)
{
    // Many gaps, some touching at vertices, and selected triangles whose
    // rims run in pieces: the strips, their order and their point order
    // agree with the rescan.
    std::set<std::tuple<int, int, int>> skip;
    for (int j = 1; j < 9; j += 2)
        for (int i = 1; i < 9; ++i) skip.insert({i, j, (i + j) % 2});
    skip.insert({4, 4, 0});
    skip.insert({5, 4, 1});
    auto t = Lattice(11, skip);
    TTerrainBoundaryCalculator c;
    c.Terrain = t.get();
    for (int32_t i = 0; i < t->TriangleCount(); i += 3) c.Triangles.push_back(i);  // a scattered selection
    c.GetBoundaries();
    // The raw edges, as the collection gives them, joined by the rescan.
    TTerrainBoundaryCalculator raw;
    raw.Terrain = t.get();
    raw.Triangles = c.Triangles;
    std::vector<std::vector<int32_t>> edges;
    {
        std::set<std::pair<int32_t, int32_t>> seen;
        std::vector<std::pair<int32_t, int32_t>> order;
        for (int32_t tri : raw.Triangles) {
            const auto& p = t->TriangleList[static_cast<size_t>(tri)].Points;
            for (int k = 0; k < 3; ++k) order.push_back({p[static_cast<size_t>(k)], p[static_cast<size_t>((k + 1) % 3)]});
        }
        std::set<std::pair<int32_t, int32_t>> all(order.begin(), order.end());
        for (const auto& [a, b] : order)
            if (!all.count({b, a})) edges.push_back({a, b});
    }
    auto expected = RescanJoin(edges);
    for (auto& e : expected)
        if (e.size() > 1 && e.front() == e.back()) e.pop_back();
    ASSERT_EQ(c.LineStrips.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(c.LineStrips[i]->Points, expected[i]) << i;
}

}  // namespace
}  // namespace vialtro
