// The grid's one way to find a position's and a box's cells, against brute
// force, on shapes that crowd its columns and rows (even cells and cells
// that follow the items alike).
#include "geometry/tests/grid_shapes.h"
#include "geometry/uniform_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace vialtro {
namespace {

using grid_shapes::TPoint;
using grid_shapes::TPolyline;

// Whether the segment a-b meets the closed box, by clipping it to the box.
bool SegmentMeetsBox(TPoint a, TPoint b, double l, double bo, double r, double t)
{
    double t0 = 0, t1 = 1;
    const double dx = b.first - a.first, dy = b.second - a.second;
    auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double u = q / p;
        if (p < 0)
            t0 = std::max(t0, u);
        else
            t1 = std::min(t1, u);
        return t0 <= t1;
    };
    return clip(-dx, a.first - l) && clip(dx, r - a.first) && clip(-dy, a.second - bo) && clip(dy, t - a.second);
}

// The items listed in the cells a box meets, found by the grid's own range.
std::set<int32_t> ListedInBox(const gdTGrid2D& g, double l, double b, double r, double t)
{
    std::set<int32_t> ids;
    const gdTGrid2D::TCellRange c = g.CellsOf(l, b, r, t);
    for (int32_t y = c.Y1; y <= c.Y2; ++y)
        for (int32_t x = c.X1; x <= c.X2; ++x)
            for (int32_t i : g.CellItems(x, y)) ids.insert(g.Item[static_cast<size_t>(i)].ItemId);
    return ids;
}

struct TCase {
    std::string Name;
    TPolyline Polygon;
};

std::vector<TCase> Cases()
{
    std::vector<TCase> cases;
    for (double spacing : {5.0, 50.0})
        for (const grid_shapes::TShape& s : grid_shapes::Shapes(spacing)) {
            cases.push_back({s.Name + " at " + std::to_string(static_cast<int>(spacing)) + " m", s.Polygon});
            if (spacing == 50)
                cases.push_back({s.Name + " at map coordinates", grid_shapes::Offset(s.Polygon, 480000, 4200000)});
        }
    // Far beyond any map: a double keeps about a millimetre there.
    cases.push_back({"L at 1e12", grid_shapes::Offset(grid_shapes::Shapes(50)[2].Polygon, 1e12, -1e12)});
    return cases;
}

// Every edge of each shape is listed in the cells of its own ends and of
// points along it, and a box's cells list every edge that meets the box.
TEST(GridCells, EveryUserFindsAnEdgeInTheCellsOfItsPointsAndOfABoxAroundIt)
{
    for (const TCase& c : Cases())
        for (double density : {0.05, 1.0}) {
            SCOPED_TRACE(c.Name + ", density " + std::to_string(density));
            const TPolyline& p = c.Polygon;
            const int32_t n = static_cast<int32_t>(p.size());
            gdTGrid2D g(density);
            for (int32_t i = 0; i < n; ++i) {
                const TPoint& a = p[static_cast<size_t>(i)];
                const TPoint& b = p[static_cast<size_t>((i + 1) % n)];
                g.CreateItem(i, 1, a.first, a.second, b.first, b.second);
            }
            g.Calibrate();
            g.Search.Options.ItemClass = 1;
            g.InsertAll();
            int32_t missing = 0, boxMissing = 0;
            for (int32_t i = 0; i < n; ++i) {
                const TPoint& a = p[static_cast<size_t>(i)];
                const TPoint& b = p[static_cast<size_t>((i + 1) % n)];
                for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                    const double x = a.first + (b.first - a.first) * f, y = a.second + (b.second - a.second) * f;
                    int32_t cx = -1, cy = -1;
                    ASSERT_TRUE(g.CellOf(x, y, cx, cy)) << i;
                    EXPECT_EQ(cx, g.ColumnOf(x));
                    EXPECT_EQ(cy, g.RowOf(y));
                    const std::vector<int32_t> listed = g.CellItems(cx, cy);
                    if (std::find(listed.begin(), listed.end(), g.ItemIndexOf(i, 1)) == listed.end())
                        ++missing;
                }
                const std::set<int32_t> box = ListedInBox(g, std::min(a.first, b.first), std::min(a.second, b.second),
                                                          std::max(a.first, b.first), std::max(a.second, b.second));
                boxMissing += box.count(i) == 0;
            }
            EXPECT_EQ(missing, 0) << "points of edges whose cell does not list them, of " << 5 * n;
            EXPECT_EQ(boxMissing, 0) << "edges missing from their own box's cells, of " << n;

            // Boxes of several sizes about the shape against a test of every edge.
            std::mt19937 rng(7);
            double l = p[0].first, r = l, b = p[0].second, t = b;
            for (const TPoint& q : p) {
                l = std::min(l, q.first);
                r = std::max(r, q.first);
                b = std::min(b, q.second);
                t = std::max(t, q.second);
            }
            std::uniform_real_distribution<double> ux(l - 10, r + 10), uy(b - 10, t + 10);
            int32_t wrong = 0;
            for (int32_t k = 0; k < 300; ++k) {
                const double size = k % 3 == 0 ? 0.001 : k % 3 == 1 ? 5 : 200;
                const double x = ux(rng), y = uy(rng);
                const std::set<int32_t> listed = ListedInBox(g, x, y, x + size, y + size);
                for (int32_t i = 0; i < n; ++i)
                    if (SegmentMeetsBox(p[static_cast<size_t>(i)], p[static_cast<size_t>((i + 1) % n)], x, y, x + size,
                                        y + size) &&
                        listed.count(i) == 0)
                        ++wrong;
            }
            EXPECT_EQ(wrong, 0) << "edges meeting a box but not listed in its cells";
        }
}

// Points only: all on one line, all on one place but one, a cluster beside
// a far point; each point lies in the cell the grid names for it.
TEST(GridCells, APointIsListedInTheCellItsPositionNames)
{
    struct TRow {
        const char* Name;
        std::vector<TPoint> Points;
    };
    std::vector<TRow> rows;
    {
        TRow r{"collinear", {}};
        for (int i = 0; i < 2000; ++i) r.Points.emplace_back(480000 + i * 0.7, 4200000 + i * 0.3);
        rows.push_back(r);
    }
    {
        TRow r{"coincident", {}};
        for (int i = 0; i < 500; ++i) r.Points.emplace_back(480000.25, 4200000.5);
        r.Points.emplace_back(480100, 4200100);
        rows.push_back(r);
    }
    {
        TRow r{"cluster and a far point", {}};
        for (int i = 0; i < 2000; ++i) r.Points.emplace_back(100 + (i % 50) * 0.01, 100 + (i / 50) * 0.01);
        r.Points.emplace_back(1e9, 1e9);
        rows.push_back(r);
    }
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        gdTGrid2D g(1);
        for (size_t i = 0; i < row.Points.size(); ++i)
            g.CreateItem(static_cast<int32_t>(i), 1, row.Points[i].first, row.Points[i].second);
        g.Calibrate();
        g.Search.Options.ItemClass = 1;
        g.InsertAll();
        int32_t wrong = 0;
        for (size_t i = 0; i < row.Points.size(); ++i) {
            int32_t cx, cy;
            ASSERT_TRUE(g.CellOf(row.Points[i].first, row.Points[i].second, cx, cy));
            const std::vector<int32_t> listed = g.CellItems(cx, cy);
            wrong += std::find(listed.begin(), listed.end(), static_cast<int32_t>(i)) == listed.end();
            const std::set<int32_t> box = ListedInBox(g, row.Points[i].first, row.Points[i].second,
                                                      row.Points[i].first, row.Points[i].second);
            wrong += box.count(static_cast<int32_t>(i)) == 0;
        }
        EXPECT_EQ(wrong, 0);
        // Outside the cells: no cell, and a box there is taken to the border cells.
        int32_t cx, cy;
        EXPECT_FALSE(g.CellOf(g.Left - 1, g.Bottom, cx, cy));
        EXPECT_FALSE(g.CellOf(NAN, g.Bottom, cx, cy));
        const gdTGrid2D::TCellRange all = g.CellsOf(-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL);
        EXPECT_EQ(all.X1, 0);
        EXPECT_EQ(all.Y1, 0);
        EXPECT_EQ(all.X2, g.CellCountX - 1);
        EXPECT_EQ(all.Y2, g.CellCountY - 1);
    }
    gdTGrid2D uncalibrated(1);
    const gdTGrid2D::TCellRange none = uncalibrated.CellsOf(0, 0, 1, 1);
    EXPECT_LT(none.X2, none.X1);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// A segment that crosses a border between two cells of one column almost
// along it, and between two cells of one row: the side tests take it for
// parallel to the border, and the cells of its own ends must list it.
TEST(GridCells, ASegmentAlmostAlongACellBorderIsListedInTheCellsOfItsEnds)
{
    gdTGrid2D g(1);
    int32_t id = 0;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) g.CreateItem(id++, 2, i, j);
    g.Calibrate();
    ASSERT_TRUE(g.BorderX.empty());
    const double y = g.CellBottom(5), x = g.CellLeft(5);
    g.CreateItem(0, 1, g.CellLeft(3) + 0.1, y - 1e-9, g.CellLeft(3) + 0.9, y + 1e-9);
    g.CreateItem(1, 1, x - 1e-9, g.CellBottom(3) + 0.1, x + 1e-9, g.CellBottom(3) + 0.9);
    g.Search.Options.ItemClass = -1;
    g.InsertAll();
    for (int32_t k = 0; k < 2; ++k) {
        const gdTItem& item = g.Item[static_cast<size_t>(g.ItemIndexOf(k, 1))];
        for (const gdTVertex& v : item.Vertex) {
            int32_t cx, cy;
            ASSERT_TRUE(g.CellOf(v.X, v.Y, cx, cy));
            const std::vector<int32_t> listed = g.CellItems(cx, cy);
            EXPECT_NE(std::find(listed.begin(), listed.end(), g.ItemIndexOf(k, 1)), listed.end())
                << "segment " << k << " in cell " << cx << " " << cy;
        }
    }
}

}  // namespace
}  // namespace vialtro
