// The grid index: calibration, cells, area searches, nearest items,
// duplicates, intersections, properties and statistics.
#include "geometry/uniform_grid.h"

#include "container_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

using namespace vialtro;
using vialtro::testing::ErrorOf;

namespace {

// Copies the first SearchResultCount entries in result order and stops there, since SearchResult
// may be longer and can hold an end marker or leftovers behind the count. Tests that depend on the
// order of the results use this one.
std::vector<int32_t> ResultIds(const gdTGrid2D& g)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < g.SearchResultCount; ++i)
        ids.push_back(g.SearchResult[static_cast<size_t>(i)].ItemId);
    return ids;
}

// Drops order and repeats, so a test that also cares about an item being reported twice must check
// SearchResultCount beside it.
std::set<int32_t> ResultSet(const gdTGrid2D& g)
{
    // The vector is kept in a local because both iterators must come from the same object; two
    // calls to ResultIds would give begin and end of different temporaries.
    const std::vector<int32_t> ids = ResultIds(g);
    return {ids.begin(), ids.end()};
}

// A calibrated grid of points with ids 0, 1, 2 ... in class 1.
struct PointGrid {
    gdTGrid2D Grid;
    explicit PointGrid(std::initializer_list<std::pair<double, double>> points, double density = 1) : Grid(density)
    {
        int32_t id = 0;
        // The position in the list becomes the id, which is what the expected sets in the tests
        // refer to: in {{0, 0}, {3, 4}} the point (3, 4) is item 1.
        for (auto [x, y] : points)
            Grid.CreateItem(id++, 1, x, y);
        // The order is fixed: Calibrate needs items to measure and raises an error without them,
        // and inserting needs the cells that Calibrate lays out. SearchGrid then opens the search
        // area to the whole grid, so a test can call GetItems at once.
        Grid.Calibrate();
        Grid.InsertAll();
        Grid.SearchGrid();
    }
};

}  // namespace

// A single point has no extent of its own, so half a unit is added on each side: 10 gives 9.5 to
// 10.5. Without that margin the width would be 0 and no cell size could be derived. ItemsInGrid[0]
// is the total over the classes.
TEST(UniformGrid, OnePointGivesOneUnitCellAroundIt)
{
    PointGrid p({{10, 20}});
    const gdTGrid2D& g = p.Grid;
    EXPECT_EQ(g.CellCountX, 1);
    EXPECT_EQ(g.CellCountY, 1);
    EXPECT_DOUBLE_EQ(g.Left, 9.5);
    EXPECT_DOUBLE_EQ(g.Right, 10.5);
    EXPECT_DOUBLE_EQ(g.Bottom, 19.5);
    EXPECT_DOUBLE_EQ(g.Top, 20.5);
    EXPECT_DOUBLE_EQ(g.CellWidth, 1);
    EXPECT_EQ(g.ItemsInGrid[0], 1);
    EXPECT_EQ(g.ItemsInGrid[1], 1);
}

// The margin of half a unit counts here too. The points run from 0 to 99 on both axes, so the
// extent is 100 by 100; 100 items at density 1 ask for 100 cells, hence 10 by 10 cells of side 10.
TEST(UniformGrid, CalibrationSizesTheCellsByDensity)
{
    gdTGrid2D square(1);
    for (int i = 0; i < 100; ++i)
        square.CreateItem(i, 1, (i % 10) * 11.0, (i / 10) * 11.0);
    square.Calibrate();
    EXPECT_EQ(square.CellCountX, 10);
    EXPECT_EQ(square.CellCountY, 10);
    EXPECT_DOUBLE_EQ(square.CellWidth, 10);

    // 100 wide and 1 high with four items: n = 4 over 101 by 2 gives
    // sqrt(202) = 14.2 columns and sqrt(0.0792) = 0.28 rows, raised to 1.
    gdTGrid2D flat(1);
    // The first two items fix the extent; the other two lie within it and only raise the item
    // count to four.
    flat.CreateItem(0, 1, 0, 0);
    flat.CreateItem(1, 1, 100, 1);
    flat.CreateItem(2, 1, 30, 0.5);
    flat.CreateItem(3, 1, 60, 0.2);
    flat.Calibrate();
    EXPECT_EQ(flat.CellCountX, 14);
    EXPECT_EQ(flat.CellCountY, 1);
    EXPECT_DOUBLE_EQ(flat.Width, 101);
    EXPECT_DOUBLE_EQ(flat.Height, 2);
}

// The order of the calls matters, as each refusal depends on the state reached so far: inserting
// is tried before Calibrate, then for an item that does not exist, then removal of an item that
// exists but is in no cell, then a second insertion.
TEST(UniformGrid, MisuseRaisesTypedErrors)
{
    gdTGrid2D g(1);
    EXPECT_EQ(ErrorOf([&] { g.Calibrate(); }), "Cannot calibrate");
    g.CreateItem(1, 1, 0, 0);
    // An item is identified by id and class together. The different position does not make it a
    // new item.
    EXPECT_EQ(ErrorOf([&] { g.CreateItem(1, 1, 5, 5); }), "Duplicate item");
    EXPECT_EQ(ErrorOf([&] { g.InsertItem(1, 1); }), "Grid has not been calibrated");
    g.CreateItem(2, 1, 10, 10);
    g.Calibrate();
    EXPECT_EQ(ErrorOf([&] { g.InsertItem(3, 1); }), "Item not found");
    EXPECT_EQ(ErrorOf([&] { g.RemoveItem(1, 1); }), "Item not in grid");
    g.InsertItem(1, 1);
    EXPECT_EQ(ErrorOf([&] { g.InsertItem(1, 1); }), "Item already in grid");
    // The segment is to run from item (1, 1) to item (9, 9), and the second does not exist. The
    // count of 2 checked below shows that the refused segment was not left behind half made.
    EXPECT_EQ(ErrorOf([&] { g.CreateItemIndex(5, 2, 1, 1, 9, 9); }), "Item not found");
    EXPECT_EQ(ErrorOf([&] { g.SuperPatch(1, 1); }), "Item not a line");
    EXPECT_EQ(g.Items, 2);
    // The grid is still whole after every refusal.
    g.InsertItem(2, 1);
    g.GetItems();
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{1, 2}));
}

// The cell of a position is taken by truncation; an item outside the
// calibrated extent is refused rather than written outside the cells.
TEST(UniformGrid, ItemOutsideTheExtentIsRefused)
{
    // Items 1 and 2 give an extent from -0.5 to 10.5 on both axes. The others are created after
    // Calibrate, because items that exist before it would stretch the extent to hold them.
    gdTGrid2D g(1);
    g.CreateItem(1, 1, 0, 0);
    g.CreateItem(2, 1, 10, 10);
    g.Calibrate();
    // The offset from the left border is -0.7 + 0.5 = -0.2, which truncates towards zero, so a
    // check of the column number alone would accept it.
    g.CreateItem(3, 1, -0.7, 5);  // truncation would put it in column 0
    g.CreateItem(4, 1, 1e300, 5);
    // NaN compares false with everything, so a range test of the form "below the left or above the
    // right" would let it pass.
    g.CreateItem(5, 1, NAN, 5);
    // Its first end (5, 5) is inside and only the second, at x = 50, is not, so both ends have to
    // be checked.
    g.CreateItem(6, 2, 5, 5, 50, 5);  // a segment leaving the extent
    for (int id : {3, 4, 5})
        EXPECT_EQ(ErrorOf([&] { g.InsertItem(id, 1); }), "Item outside grid") << id;
    EXPECT_EQ(ErrorOf([&] { g.InsertItem(6, 2); }), "Item outside grid");
    EXPECT_FALSE(g.IsInGrid(3, 1));
    // A refused insertion must leave the counters as they were.
    EXPECT_EQ(g.ItemsInGrid[0], 0);
    // Masks out segment 6, so InsertAll meets the two good points first and then the stray ones.
    // It stops with the error but does not undo what it has inserted: items 1 and 2 stay in their
    // cells.
    g.Search.Options.ItemClass = 1;
    EXPECT_EQ(ErrorOf([&] { g.InsertAll(); }), "Item outside grid");
    EXPECT_TRUE(g.IsInGrid(1, 1));
    EXPECT_TRUE(g.IsInGrid(2, 1));
}

// Five items at density 1.25 ask for four cells, so the extent from -0.5 to 9.5 is split at 4.5 on
// both axes. The expected cells all follow from that border.
TEST(UniformGrid, SegmentCellsAreTheCellsWhoseSidesItTouches)
{
    // Corners (0,0) and (9,9): a 10 by 10 extent from -0.5 in cells of 5.
    gdTGrid2D g(1.25);
    g.CreateItem(1, 1, 0, 0);
    g.CreateItem(2, 1, 9, 9);
    g.CreateItem(10, 2, 0.5, 0.5, 3, 1);      // inside cell (0, 0)
    g.CreateItem(11, 2, 0.5, 0.5, 8.5, 8.5);  // through the corner (4.5, 4.5)
    g.CreateItem(12, 2, 0, 2, 8, 3);          // along row 0
    g.Calibrate();
    ASSERT_EQ(g.CellCountX, 2);
    ASSERT_EQ(g.CellCountY, 2);
    // Only the segments go into the cells; the two corner points have done their work once the
    // extent is set.
    g.Search.Options.ItemClass = 2;
    // Insertion follows the item indexes. The points have 0 and 1, segments 10, 11 and 12 have 2,
    // 3 and 4, and a cell puts new entries in front, so cell (0, 0), which all three touch, reads
    // 4, 3, 2.
    g.InsertAll();
    auto cellsOf = [&](int32_t id) {
        // Cells store item indexes rather than ids, so the id must be translated before comparing.
        const int32_t index = g.ItemIndexOf(id, 2);
        std::set<std::pair<int, int>> cells;
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                for (int32_t i : g.CellItems(x, y))
                    if (i == index)
                        cells.insert({x, y});
        return cells;
    };
    EXPECT_EQ(cellsOf(10), (std::set<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(cellsOf(11), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(cellsOf(12), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}}));
    // Newest first within a cell.
    EXPECT_EQ(g.CellItems(0, 0), (std::vector<int32_t>{4, 3, 2}));
}

// The borders are hit with coordinates that are exact in binary, such as the 3-4-5 triangle, so
// the comparisons at the edge do not hang on rounding.
TEST(UniformGrid, AreaSearchesIncludeTheirBorders)
{
    PointGrid p({{0, 0}, {3, 4}, {10, 0}, {5, 5}, {2, 0}});
    gdTGrid2D& g = p.Grid;
    g.SearchCircle(0, 0, 5);  // (3, 4) lies exactly on the circle
    g.GetItems();
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{0, 1, 4}));
    // The corners are put in order first: the box is x from 2 to 5 and y from 0 to 5. It takes (3,
    // 4), (5, 5) and (2, 0), and leaves out (0, 0) and (10, 0).
    g.SearchRectangle(5, 5, 2, 0);  // corners in any order; (2, 0) and (5, 5) on its sides
    g.GetItems();
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{1, 3, 4}));
    g.SearchTriangle(-5, -5, 15, -5, 5, 15);
    g.GetItems();
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{0, 1, 2, 3, 4}));
    // The centre lies on x = 3, midway between (0, 0) and (6, 0). Equal distance to (0, 0) and (3,
    // 4) gives 9 + k*k = (4 - k)*(4 - k), so k = 7/8.
    g.SearchCircle(0, 0, 3, 4, 6, 0);  // through three points: centre (3, 7/8)
    EXPECT_NEAR(g.Search.Area.CircleX, 3, 1e-12);
    EXPECT_NEAR(g.Search.Area.CircleY, 0.875, 1e-12);
    // No circle passes through three points on one line, so the call keeps the circle of the call
    // before; the centre is still at x = 3.
    g.SearchCircle(0, 0, 1, 1, 2, 2);  // collinear: the circle stays
    EXPECT_NEAR(g.Search.Area.CircleX, 3, 1e-12);
}

// The polygon is named by items, not coordinates: each corner starts with an item id and class.
// The corners run anticlockwise, which is reported as Orientation 1.
TEST(UniformGrid, PolygonSearchLeavesOutItsVertexItems)
{
    PointGrid p({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {20, 20}});
    gdTGrid2D& g = p.Grid;
    const gdTVertex corners[4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}};
    g.SearchPolygonIndex(corners, 4);
    EXPECT_EQ(g.Search.Area.Orientation, 1);
    g.GetItems();
    // By default the four corner items are left out, and (20, 20) is outside, so only the centre
    // point remains.
    EXPECT_EQ(ResultIds(g), (std::vector<int32_t>{4}));
    g.Search.Options.ExcludeVertices = false;
    g.GetItems();
    // Even-odd with one bound strict: the points on the left and bottom
    // edges are outside, (10, 10) inside.
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{2, 4}));
}

// An empty result is a count of 0 with an entry of id -1 in the first slot, both for GetItems and
// for the single GetItem. A caller may therefore walk the list by marker or by count.
TEST(UniformGrid, EmptySearchLeavesTheEndMarker)
{
    PointGrid p({{0, 0}, {10, 10}, {1, 1}, {2, 2}, {3, 3}});
    gdTGrid2D& g = p.Grid;
    g.SearchCircle(8, 1, 0.5);
    g.GetItems();
    EXPECT_EQ(g.SearchResultCount, 0);
    EXPECT_EQ(g.SearchResult[0].ItemId, -1);
    g.GetItem();
    EXPECT_EQ(g.SearchResultCount, 0);
    EXPECT_EQ(g.SearchResult[0].ItemId, -1);

    g.SearchGrid();
    // Five points qualify but the limit is 3. Filling the list with id 77 beforehand shows which
    // slots the search writes: slot 3 keeps its 77. After a search that reaches its limit, a
    // caller must go by the count, as no marker ends the list.
    g.Search.Options.SearchItems = 3;
    g.SearchResult.assign(256, gdTResult{77, 0, 0, 0});
    g.GetItems();
    EXPECT_EQ(g.SearchResultCount, 3);
    EXPECT_EQ(g.SearchResult[3].ItemId, 77) << "no end marker after a full result list";
}

// At y = 5 the triangle spans x from about 4.1 to 5.9, so the segment from x = 0 to 10 crosses it
// with both ends outside. It counts as found by the crossing alone, which PartiallyInside = false
// turns off.
TEST(UniformGrid, SegmentAcrossATriangleIsInsideOnlyWhenPartlyInsideCounts)
{
    gdTGrid2D g(1);
    g.CreateItem(1, 1, 0, 0);
    g.CreateItem(2, 1, 10, 10);
    g.CreateItem(3, 2, 0, 5, 10, 5);
    g.Calibrate();
    g.InsertAll();
    g.Search.Options.ItemClass = 2;
    g.SearchTriangle(3, 0, 7, 0, 5, 9);
    g.GetItems();
    EXPECT_EQ(ResultIds(g), (std::vector<int32_t>{3}));
    g.Search.Options.PartiallyInside = false;
    g.GetItems();
    EXPECT_EQ(g.SearchResultCount, 0);
    g.Search.Options.PartiallyInside = true;
    // The circle's centre is 3 above the segment, so radius 3.1 reaches it and 2.9 does not. Both
    // ends are more than 5 away and play no part.
    g.SearchCircle(5, 8, 3.1);
    g.GetItems();
    EXPECT_EQ(ResultIds(g), (std::vector<int32_t>{3}));
    g.SearchCircle(5, 8, 2.9);
    g.GetItems();
    EXPECT_EQ(g.SearchResultCount, 0);
}

// The filter reads a byte of each item and the operation changes it during the same search. All
// bytes start at 0 and match, become 1, and no longer match on the second run, so a search can be
// used to mark what it has found.
TEST(UniformGrid, ScratchpadFiltersAndMarks)
{
    PointGrid p({{0, 0}, {1, 1}, {2, 2}});
    gdTGrid2D& g = p.Grid;
    g.Search.Scratchpad.Func = 2;  // the byte equals Reference (0)
    g.Search.Scratchpad.Op = {0, 0, 4};  // add 1 to what qualifies
    g.GetItems();
    EXPECT_EQ(g.SearchResultCount, 3);
    g.GetItems();
    EXPECT_EQ(g.SearchResultCount, 0) << "every byte is now 1";
    EXPECT_EQ(g.Item[1].Scratchpad[0], 1);
    g.Search.Scratchpad.Index = 4;
    EXPECT_EQ(ErrorOf([&] { g.GetItems(); }), "Index outside limits");
    // Level -1 means that no search is open. The error must unwind the level the search had
    // opened, or later searches would run nested in it.
    EXPECT_EQ(g.State().SearchLevel, -1) << "a failed search leaves no level open";
}

// Indexes stay without gaps: the last item, id 3, moves from index 3 to index 0. As the cells
// refer to items by index, its cell entry has to be renumbered along with the key lookup. An index
// held by a caller does not survive a deletion.
TEST(UniformGrid, DeletedItemLeavesTheCellsAndTheLastItemTakesItsIndex)
{
    PointGrid p({{0, 0}, {10, 10}, {5, 5}, {6, 6}});
    gdTGrid2D& g = p.Grid;
    // Deleting item 0 while it is still in the cells: it is taken out first.
    EXPECT_TRUE(g.DeleteItem(0, 1));
    EXPECT_EQ(g.Items, 3);
    EXPECT_EQ(g.ItemIndexOf(3, 1), 0);
    EXPECT_EQ(g.ItemsInGrid[0], 3);
    g.GetItems();
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{1, 2, 3}));
    // Item 0 itself is gone, so the nearest to the origin is (5, 5), item 2, ahead of the moved
    // item at (6, 6).
    g.GetClosestItem(0, 0);
    EXPECT_EQ(g.SearchResult[0].ItemId, 2);
    // Removes the item that was renumbered; this works only if its cell entry carries the new
    // index.
    g.RemoveItem(3, 1);
    g.RemoveItem(1, 1);
    g.GetItems();
    EXPECT_EQ(ResultIds(g), (std::vector<int32_t>{2}));
}

TEST(UniformGrid, RecalibrationTakesEveryItemOutOfTheCells)
{
    gdTGrid2D g(1);
    g.CreateItem(1, 1, 0, 0);
    g.CreateItem(2, 2, 10, 10);
    g.Calibrate();
    g.InsertAll();
    // The mask decides what InsertAll puts in, but it must not decide what Calibrate takes out. An
    // item left behind would be marked as in the grid while its cells belonged to the old layout.
    g.Search.Options.ItemClass = 1;  // item 2 no longer qualifies
    g.CreateItem(3, 1, 40, 40);
    g.Calibrate();
    EXPECT_FALSE(g.IsInGrid(2, 2));
    EXPECT_EQ(g.ItemsInGrid[0], 0);
    // -1 has every bit set and so matches all classes.
    g.Search.Options.ItemClass = -1;
    g.InsertAll();
    g.RemoveItem(2, 2);
    g.GetItems();
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{1, 3}));
}

// From (1, 1) the distances are 1.41 to (0, 0), 2.24 to (3, 0) and 3.16 to (0, 4), so the ids come
// back in the order 0, 1, 2.
TEST(GridNearest, PointsComeBackByDistanceThenTheEndMarker)
{
    PointGrid p({{0, 0}, {3, 0}, {0, 4}});
    gdTGrid2D& g = p.Grid;
    // Stepwise use: ProximitySearch opens a search, each GetNextClosestItem goes one item further,
    // and EndSearch closes it, which brings the level back to -1. GetClosestItems below does all
    // of it in one call.
    g.ProximitySearch(1, 1);
    std::vector<int32_t> order;
    for (int i = 0; i < 4; ++i) {
        // The results are appended at the count, so setting it to 0 makes every step write to slot
        // 0. The fourth step finds nothing left and puts -1 there.
        g.SearchResultCount = 0;
        g.GetNextClosestItem();
        order.push_back(g.SearchResult[0].ItemId);
    }
    g.EndSearch();
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, -1}));
    EXPECT_EQ(g.State().SearchLevel, -1);

    g.GetClosestItems(1, 1);
    EXPECT_EQ(ResultIds(g), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(g.SearchResult[3].ItemId, -1);
    EXPECT_DOUBLE_EQ(g.SearchResult[2].EventY, 4);
}

// Both points are exactly 1 away from (1, 0). The checks leave open which comes first and require
// that each is returned once: continuing after a tie must neither skip the second point nor repeat
// the first. The count is not reset, so the two steps add up to 2.
TEST(GridNearest, TiesGoToTheItemMetFirst)
{
    PointGrid p({{0, 0}, {2, 0}, {10, 10}});
    gdTGrid2D& g = p.Grid;
    g.ProximitySearch(1, 0);
    g.GetNextClosestItem();
    g.GetNextClosestItem();
    g.EndSearch();
    ASSERT_EQ(g.SearchResultCount, 2);
    EXPECT_NE(g.SearchResult[0].ItemId, g.SearchResult[1].ItemId);
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{0, 1}));
}

TEST(GridNearest, IndexSearchSkipsItsItemAndRadiusLimits)
{
    PointGrid p({{0, 0}, {1, 0}, {5, 5}, {9, 9}});
    gdTGrid2D& g = p.Grid;
    g.GetClosestItemIndex(0, 1);
    EXPECT_EQ(g.SearchResult[0].ItemId, 1);
    // From (5, 5) the distances are 5.66 to (9, 9), 6.40 to (1, 0) and 7.07 to (0, 0). Item 2 is
    // at distance 0 from itself and would come first if it were not skipped.
    g.GetClosestItemsIndex(2, 1);
    EXPECT_EQ(ResultIds(g), (std::vector<int32_t>{3, 1, 0}));

    g.Search.Options.SearchRadius = 0.001;
    g.GetClosestItem(3, 3);
    EXPECT_EQ(g.SearchResultCount, 0);
    EXPECT_EQ(g.SearchResult[0].ItemId, -1);
    // 0.0005 from item 2, within the radius of 0.001, while the search from (3, 3) had nothing so
    // near.
    g.GetClosestItem(5.0005, 5);
    EXPECT_EQ(g.SearchResult[0].ItemId, 2);
}

TEST(GridNearest, SearchPointOutsideTheAreaCellsIsMovedIntoThem)
{
    PointGrid p({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {60, 60}});
    gdTGrid2D& g = p.Grid;
    g.GetClosestItem(1000, 1000);
    EXPECT_EQ(g.SearchResult[0].ItemId, 2);
    // The point is moved to just inside the right border, not onto it: at Right itself the offset
    // divided by the cell width is the number of columns, one past the last. From (100.5, 100.5),
    // less that small step, item 2 is nearest.
    EXPECT_NEAR(g.State().SearchX, g.Right - g.Epsilon, 1e-9);
}

// The nearest-item search against a brute-force scan over random points,
// with a class mask, a radius and a changing grid.
TEST(GridNearest, AgreesWithBruteForceOnRandomPoints)
{
    // A fixed seed keeps the points the same from run to run, so a failure can be repeated.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1000);
    gdTGrid2D g(1);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 3000; ++i) {
        pts.push_back({u(rng), u(rng) * 0.3});
        g.CreateItem(i, (i % 3 == 0) ? 2 : 1, pts.back().first, pts.back().second);
    }
    g.Calibrate();
    g.InsertAll();
    g.SearchGrid();
    // Removing every seventh item after insertion leaves gaps in the cells; the expected list
    // skips the same ids.
    for (int i = 0; i < 3000; i += 7)
        g.RemoveItem(i, (i % 3 == 0) ? 2 : 1);
    for (double radius : {DBL_MAX, 25.0}) {
        g.Search.Options.SearchRadius = radius;
        for (int mask : {-1, 1}) {
            g.Search.Options.ItemClass = mask;
            for (int q = 0; q < 200; ++q) {
                const double x = u(rng), y = u(rng) * 0.3;
                g.Search.Options.SearchItems = 5;
                g.GetClosestItems(x, y);
                std::vector<double> expected;
                for (int i = 0; i < 3000; ++i) {
                    const int cls = (i % 3 == 0) ? 2 : 1;
                    if (i % 7 == 0 || (cls & mask) == 0)
                        continue;
                    const double d = std::hypot(pts[i].first - x, pts[i].second - y);
                    if (d <= radius)
                        expected.push_back(d);
                }
                std::sort(expected.begin(), expected.end());
                // Fewer than five points may lie within a radius of 25, for example near a corner,
                // so the expected count is the smaller of the two.
                expected.resize(std::min<size_t>(expected.size(), 5));
                ASSERT_EQ(g.SearchResultCount, static_cast<int32_t>(expected.size()));
                for (size_t k = 0; k < expected.size(); ++k) {
                    const gdTResult& r = g.SearchResult[k];
                    // Distances are compared, not ids, so two points equally far away may come
                    // back in either order.
                    EXPECT_NEAR(std::hypot(r.EventX - x, r.EventY - y), expected[k], 1e-9);
                }
            }
        }
    }
}

TEST(GridSearch, CircleSearchAgreesWithBruteForce)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 500);
    gdTGrid2D g(4);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 2000; ++i) {
        pts.push_back({u(rng), u(rng)});
        g.CreateItem(i, 1, pts.back().first, pts.back().second);
    }
    g.Calibrate();
    g.InsertAll();
    for (int q = 0; q < 100; ++q) {
        // Radii go up to 50, and centres near the edge give circles that reach beyond the grid's
        // extent.
        const double x = u(rng), y = u(rng), r = u(rng) / 10;
        g.SearchCircle(x, y, r);
        g.GetItems();
        std::set<int32_t> expected;
        for (int i = 0; i < 2000; ++i)
            if (std::hypot(pts[i].first - x, pts[i].second - y) <= r)
                expected.insert(i);
        EXPECT_EQ(ResultSet(g), expected);
    }
}

// The two close pairs are 1e-7 and 2e-7 apart, well within the radius of 1e-3; items 0 and 3 have
// no neighbour that near.
TEST(GridDuplicates, ItemsWithinTheRadiusOfOthers)
{
    PointGrid p({{0, 0}, {5, 5}, {5.0000001, 5}, {9, 9}, {0, 9}, {0, 9.0000002}});
    gdTGrid2D& g = p.Grid;
    g.Search.Options.SearchRadius = 1e-3;
    g.GetDuplicateItems();
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(g.SearchResult[static_cast<size_t>(g.SearchResultCount)].ItemId, -1);

    // Stepwise form: each call returns one whole group and starts the results afresh, so the count
    // is 2 both times and does not grow to 4. Which pair comes first depends on the order in which
    // the cells are visited, so either is accepted.
    g.AreaSearch();
    g.GetNextDuplicateItem();
    ASSERT_EQ(g.SearchResultCount, 2);
    const std::set<int32_t> first = ResultSet(g);
    g.GetNextDuplicateItem();
    ASSERT_EQ(g.SearchResultCount, 2);
    g.EndSearch();
    EXPECT_TRUE(first == (std::set<int32_t>{1, 2}) || first == (std::set<int32_t>{4, 5}));
}

// Segments built with CreateItemIndex take their ends from point items. Segments 10 and 12 touch
// at (0, 0), but that is item 1, an end of both, and is not reported. In the same way a point item
// does not intersect the segment it ends, while item 5 in the middle of segment 10 does.
TEST(GridIntersections, SegmentsSharingAnEndPointItemDoNotIntersect)
{
    gdTGrid2D g(1);
    g.CreateItem(1, 1, 0, 0);
    g.CreateItem(2, 1, 10, 10);
    g.CreateItem(3, 1, 10, 0);
    g.CreateItem(4, 1, 0, 10);
    g.CreateItem(5, 1, 5, 5);
    g.CreateItemIndex(10, 2, 1, 1, 2, 1);  // the diagonal through (5, 5)
    g.CreateItemIndex(11, 2, 3, 1, 4, 1);  // the other diagonal
    g.CreateItemIndex(12, 2, 1, 1, 3, 1);  // shares item 1 with segment 10
    g.Calibrate();
    g.InsertAll();
    g.SearchGrid();
    const int32_t s10 = g.ItemIndexOf(10, 2), s11 = g.ItemIndexOf(11, 2), s12 = g.ItemIndexOf(12, 2);
    double x = 0, y = 0;
    EXPECT_TRUE(g.ItemsIntersect(s10, s11, x, y));
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 5, 1e-12);
    EXPECT_FALSE(g.ItemsIntersect(s10, s12, x, y));
    const int32_t p1 = g.ItemIndexOf(1, 1), p5 = g.ItemIndexOf(5, 1);
    EXPECT_FALSE(g.ItemsIntersect(p1, s10, x, y)) << "an end point item lies on its segment";
    EXPECT_TRUE(g.ItemsIntersect(s10, p5, x, y));

    // The items that intersect segment 10: point 5 and segment 11, once each.
    g.BeginSearch2();
    // Segment 10 can share several cells with another item, so the same meeting may be come upon
    // more than once. The count of 2 beside the set shows that repeats are filtered out. This form
    // runs within a search that the caller opens and closes.
    g.GetIntersectingItems(10, 2);
    g.EndSearch();
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{5, 11}));
    EXPECT_EQ(g.SearchResultCount, 2);
}

TEST(GridIntersections, EventReportingBySearchResults)
{
    gdTGrid2D g(1);
    g.CreateItem(1, 1, 0, 0);
    g.CreateItem(2, 1, 10, 10);
    g.CreateItem(3, 1, 10, 0);
    g.CreateItem(4, 1, 0, 10);
    g.CreateItem(6, 1, 0, 5);
    g.CreateItem(7, 1, 10, 5);
    g.CreateItemIndex(10, 2, 1, 1, 2, 1);
    g.CreateItemIndex(11, 2, 3, 1, 4, 1);
    g.CreateItemIndex(12, 2, 6, 1, 7, 1);  // crosses both at (5, 5)
    g.Calibrate();
    g.Search.Options.ItemClass = 2;
    g.InsertAll();
    g.SearchGrid();
    // SearchResults selects what is reported. With three segments through one point, 0 gives each
    // item once (3), 2 gives each pair once (3 pairs of 2 entries, 6), and 1 gives each pair in
    // both orders (6 pairs, 12).
    g.Search.Options.SearchResults = 0;
    g.GetIntersectingItems();
    EXPECT_EQ(g.SearchResultCount, 3) << "every item once";
    g.Search.Options.SearchResults = 2;
    g.GetIntersectingItems();
    EXPECT_EQ(g.SearchResultCount, 6) << "three unordered pairs";
    g.Search.Options.SearchResults = 1;
    g.GetIntersectingItems();
    EXPECT_EQ(g.SearchResultCount, 12) << "six ordered pairs";

    g.Search.Options.SearchResults = 0;
    // A vertical line at x = 5 that is not itself an item; it stays inside the extent of -0.5 to
    // 10.5 and meets all three segments at (5, 5).
    g.SuperPatch(5, -0.4, 5, 10.4);
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{10, 11, 12}));
    // With the added arguments 1 and 2, segment 10, which runs from item 1 to item 2, is no longer
    // in the result.
    g.SuperPatch2(1, 2, 5, -0.4, 5, 10.4);
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{11, 12}));
    // Clears what the call above found, so that 10 and 11 can only come from the next call. Item
    // 12, the line being followed, does not report itself.
    g.SearchResultCount = 0;
    g.SuperPatch(12, 2);
    EXPECT_EQ(ResultSet(g), (std::set<int32_t>{10, 11}));
    g.Search.Options.ItemClass1 = 2;
    g.Search.Options.ItemClass2 = 2;
    // Class 1 alone would rule out every segment in the grid. The pair is found through ItemClass1
    // and ItemClass2, which take the place of this mask during the call.
    g.Search.Options.ItemClass = 1;
    g.GetIntersectingItem();
    EXPECT_GE(g.SearchResultCount, 2);
    EXPECT_EQ(g.Search.Options.ItemClass, 1) << "the caller's mask is restored";
}

// These are pure coordinate checks and need neither items nor calibration. With both ends at (2,
// 2) there is no direction to project on, so the test falls back to closeness: 1e-9 away counts as
// on it, 0.001 does not. (3, 3) lies on the line through the last segment's ends but beyond its
// end.
TEST(GridIntersections, ZeroLengthSegmentMeetsOnlyPointsOnIt)
{
    gdTGrid2D g(1);
    EXPECT_TRUE(g.PointIntersectsLineSegment(2, 2, 2, 2, 2, 2));
    EXPECT_TRUE(g.PointIntersectsLineSegment(2 + 1e-9, 2, 2, 2, 2, 2));
    EXPECT_FALSE(g.PointIntersectsLineSegment(2.001, 2, 2, 2, 2, 2));
    EXPECT_TRUE(g.PointIntersectsLineSegment(1, 1, 0, 0, 2, 2));
    EXPECT_FALSE(g.PointIntersectsLineSegment(3, 3, 0, 0, 2, 2));
    EXPECT_TRUE(g.PointIntersectsLineSegment(0, 1, 0, 0, 0, 2));
}

// Properties are packed in order of creation without padding: a boolean takes 1 byte, an integer 4
// and a real 8, so the offsets are 0, 1 and 5 and the block has 13 bytes. Properties are created
// for a class mask, while offsets are asked by the number of the class bit, so mask 1 is 0 and
// mask 2 is 1.
TEST(GridProperties, OffsetsFollowTheTypes)
{
    gdTGrid2D g(1);
    int32_t hb, hi, hr;
    g.CreateProperty(1, hb, gdBoolean);
    g.CreateProperty(1, hi, gdInteger);
    g.CreateProperty(1, hr, gdReal);
    EXPECT_EQ(g.PropertyOffset(0, hb), 0);
    EXPECT_EQ(g.PropertyOffset(0, hi), 1);
    EXPECT_EQ(g.PropertyOffset(0, hr), 5);
    EXPECT_EQ(g.PropertyBlockSize(0), 13);

    int32_t both;
    // Mask 3 covers two classes, and the property has its own offset in each: 13 behind the three
    // of the first class, 0 in the second, which had none. A property that a class lacks has
    // offset -1.
    g.CreateProperty(3, both, gdInteger, int32_t{42});
    EXPECT_EQ(both, 3);
    EXPECT_EQ(g.PropertyOffset(0, both), 13);
    EXPECT_EQ(g.PropertyOffset(1, both), 0);
    EXPECT_EQ(g.PropertyOffset(1, hb), -1);

    EXPECT_EQ(ErrorOf([&] { g.SetPropertyDefault(1, hb, 1.5); }), "Type mismatch");
    g.CreateItem(7, 2, 0, 0);
    g.CreateItem(8, 1, 1, 1);
    // 6 is 2 | 4, two classes at once. Creating a property accepts that, but a value belongs to
    // one item and needs a single class.
    EXPECT_EQ(ErrorOf([&] { g.SetProperty(7, 6, both, int32_t{1}); }), "Only one class can be specified");
    // Writing checks the type as reading does.
    EXPECT_EQ(ErrorOf([&] { g.SetProperty(8, 1, hb, 2.5); }), "Type mismatch");
    EXPECT_EQ(ErrorOf([&] { g.SetProperty(9, 1, hb, true); }), "Item not found");

    int32_t v = 0;
    g.GetProperty(7, 2, both, v);
    EXPECT_EQ(v, 42) << "an item without a block reads the default";
    // The first write gives the item a block of its own; until then reads fall back to the
    // default.
    g.SetProperty(7, 2, both, int32_t{-5});
    g.GetProperty(7, 2, both, v);
    EXPECT_EQ(v, -5);
    g.SetProperty(8, 1, hr, 2.25);
    double r = 0;
    g.GetProperty(8, 1, hr, r);
    EXPECT_EQ(r, 2.25);
    bool b = true;
    // No default was given for this property. b starts as true so that the false must come from
    // the read.
    g.GetProperty(8, 1, hb, b);
    EXPECT_FALSE(b);
    g.SetProperty(8, 1, hb, true);
    g.GetProperty(8, 1, hb, b);
    EXPECT_TRUE(b);
    // A property defined after the block was made reads its default.
    int32_t late;
    // Item 8's block was made when its class needed 13 + 4 = 17 bytes, and the new property lies
    // behind that. Reading must notice the short block and return the default.
    g.CreateProperty(1, late, gdReal, 9.5);
    g.GetProperty(8, 1, late, r);
    EXPECT_EQ(r, 9.5);
    // This write has to enlarge the block, and the values already in it must survive: the real
    // written earlier still reads 2.25.
    g.SetProperty(8, 1, late, 1.0);
    g.GetProperty(8, 1, hr, r);
    EXPECT_EQ(r, 2.25);

    g.CreatePropertySet(1);
    g.CreateItem(20, 1, 2, 2);
    g.GetProperty(20, 1, both, v);
    EXPECT_EQ(v, 42);
    int32_t def = 0;
    g.GetPropertyDefault(2, both, def);
    EXPECT_EQ(def, 42);
}

// Eight items at density 2 ask for four cells. The class 2 corners take part in Calibrate but are
// kept out of the cells by the mask, so both variants have the same extent and only the four class
// 1 points are counted.
TEST(GridStatistics, MeanAndDeviationOfEntriesPerCell)
{
    // Four corner points (class 2) shape a 2 by 2 grid at density 2.
    auto grid = [](bool clustered) {
        auto g = std::make_unique<gdTGrid2D>(2);
        const double corners[4][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
        for (int i = 0; i < 4; ++i)
            g->CreateItem(i, 2, corners[i][0], corners[i][1]);
        for (int i = 0; i < 4; ++i)
            g->CreateItem(10 + i, 1, clustered ? i % 2 : corners[i][0], clustered ? i / 2 : corners[i][1]);
        g->Calibrate();
        g->Search.Options.ItemClass = 1;
        g->InsertAll();
        return g;
    };
    auto spread = grid(false);
    ASSERT_EQ(spread->CellCountX, 2);
    spread->CalculateStats();
    EXPECT_DOUBLE_EQ(spread->Mean, 1);
    EXPECT_DOUBLE_EQ(spread->Deviation, 0);
    auto clustered = grid(true);
    clustered->CalculateStats();
    EXPECT_DOUBLE_EQ(clustered->Mean, 1);
    // The counts are 4, 0, 0, 0 with mean 1. The squared differences add up to 9 + 1 + 1 + 1 = 12,
    // and dividing by one less than the number of cells gives 4, so the deviation is 2.
    EXPECT_DOUBLE_EQ(clustered->Deviation, 2);

    // With one cell that divisor would be 0. CalculateStats leaves the fields as they are, which
    // the preset 7 shows.
    PointGrid one({{3, 3}});
    one.Grid.Mean = 7;
    one.Grid.CalculateStats();
    EXPECT_EQ(one.Grid.Mean, 7);
}

// Keys move between the flat per-class tables and the hash table as ids are
// dense or sparse; a lookup must find each key wherever it went, also after
// deletions moved the last item into a freed index.
TEST(UniformGrid, ItemKeysFoundWhetherDenseSparseOrNegative)
{
    gdTGrid2D g(1);
    // The list mixes dense, far apart and negative ids, the same id in several classes, class 0,
    // and a class of two bits: (3, 1 | 2) is a key of its own, distinct from (3, 1). Position k in
    // the list is the index the item gets.
    const std::vector<std::pair<int32_t, int32_t>> keys = {
        {0, 1},       {1, 1},  {5, 1},   {-3, 1}, {2000000000, 1}, {50000, 1}, {7, 2}, {7, 4},
        {0, 0},       {3, 8},  {3, 16},  {3, 32}, {3, 64},         {3, 128},  {3, 256}, {3, 512},
        {3, 1 | 2},   {1999, 1}, {4000, 2}};
    for (size_t k = 0; k < keys.size(); ++k)
        g.CreateItem(keys[k].first, keys[k].second, static_cast<double>(k), 0);
    // Dense ids now reach the sparse one of 50000: the table grows over it.
    for (int32_t id = 2; id < 60000; ++id)
        if (id != 5 && id != 1999 && id != 50000) g.CreateItem(id, 1, 0.5, 1);
    for (size_t k = 0; k < keys.size(); ++k)
        EXPECT_EQ(g.ItemIndexOf(keys[k].first, keys[k].second), static_cast<int32_t>(k)) << keys[k].first;
    EXPECT_EQ(ErrorOf([&] { g.CreateItem(50000, 1, 0, 0); }), "Duplicate item");
    EXPECT_EQ(ErrorOf([&] { g.CreateItem(-3, 1, 0, 0); }), "Duplicate item");
    // Id 6 exists in class 1 only, so a lookup must not match on the id alone.
    EXPECT_EQ(ErrorOf([&] { g.ItemIndexOf(6, 2); }), "Item not found");
    EXPECT_EQ(ErrorOf([&] { g.ItemIndexOf(-4, 1); }), "Item not found");
    // Deleting moves the last item into the freed index; every key still maps
    // to the item that carries it.
    for (const auto& [id, cls] : keys) {
        EXPECT_TRUE(g.DeleteItem(id, cls));
        // The freed index now holds another item; the old key must be forgotten and not lead to
        // that one.
        EXPECT_EQ(ErrorOf([&] { g.ItemIndexOf(id, cls); }), "Item not found");
    }
    // Samples every 997th item from the other side: the key stored in the item must lead back to
    // its index.
    for (int32_t i = 0; i < g.Items; i += 997) {
        const gdTItem& item = g.Item[static_cast<size_t>(i)];
        EXPECT_EQ(g.ItemIndexOf(item.ItemId, item.ItemClass), i);
    }
}

// ---- cells that follow the items ----

namespace {

struct TPointSet {
    const char* Name;
    std::vector<std::pair<double, double>> Points;
    // Query points about which the searches are run.
    std::vector<std::pair<double, double>> Queries;
    // Chosen to suit the scale of each set: 20 in a square of side 1000 with 3000 points takes in
    // about four of them.
    double Radius;  // of the circle searches
};

std::vector<std::pair<double, double>> Normal(int n, double cx, double cy, double sigma, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> u(0, sigma);
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < n; ++i)
        p.push_back({cx + u(rng), cy + u(rng)});
    return p;
}

std::vector<TPointSet> PointSets()
{
    std::vector<TPointSet> sets;
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(0, 1000);
    TPointSet uniform{"uniform", {}, {}, 20};
    for (int i = 0; i < 3000; ++i)
        uniform.Points.push_back({u(rng), u(rng)});
    uniform.Queries = Normal(200, 500, 500, 300, 1);
    sets.push_back(uniform);
    // A cluster and one point a million kilometres away: every point of
    // the cluster shared one cell.
    TPointSet outlier{"clustered with one far point", Normal(3000, 5000, 5000, 20, 2), {}, 3};
    // With even cells the extent of about 1e9 would be cut into some 55 columns, each about 2e7
    // wide, against a cluster only some hundred units across.
    outlier.Points.push_back({1e9, -1e9});
    outlier.Queries = Normal(200, 5000, 5000, 30, 3);
    outlier.Queries.push_back({1e9 - 5, -1e9});
    sets.push_back(outlier);
    // Two clusters at the ends of a very long narrow box.
    TPointSet ends{"two clusters far apart", Normal(1500, 0, 0, 1, 4), {}, 0.2};
    // Adding a deviation of about 1 to -8.9e204 does not change the double, so these 1500 points
    // share one y and differ only in x. The square of such a distance also overflows, so distances
    // cannot be formed by plain squaring.
    for (auto p : Normal(1500, 0, -8.9e204, 1, 5))
        ends.Points.push_back(p);
    ends.Queries = Normal(100, 0, 0, 2, 6);
    sets.push_back(ends);
    sets.push_back({"all coincident", std::vector<std::pair<double, double>>(500, {7, -3}), {{7, -3}, {8, -2}, {-100, 50}}, 1});
    TPointSet line{"collinear", {}, {}, 5};
    for (int i = 0; i < 2000; ++i)
        line.Points.push_back({i * 0.7, i * 0.7 * 3 + 10});
    line.Queries = {{0, 0}, {700, 2100}, {350.3, 1060}, {-50, 5000}, {1400, 4210}};
    sets.push_back(line);
    // Coordinates whose extent is no finite double (the even cells were
    // refused), and coordinates of 1e150.
    TPointSet huge{"near the largest doubles", {}, {}, 1e307};
    // Each coordinate is finite, but the width is at least 1.2e308 + 1.2e308, beyond the largest
    // double of about 1.8e308.
    std::uniform_real_distribution<double> h(1.2e308, 1.7e308);
    for (int i = 0; i < 500; ++i) {
        huge.Points.push_back({h(rng), -h(rng)});
        huge.Points.push_back({-h(rng), h(rng)});
    }
    huge.Queries = {{1.5e308, -1.5e308}, {-1.3e308, 1.6e308}};
    sets.push_back(huge);
    TPointSet large{"coordinates of 1e150", {}, {}, 1e148};
    std::uniform_real_distribution<double> l(-1e150, 1e150);
    for (int i = 0; i < 2000; ++i)
        large.Points.push_back({l(rng), l(rng)});
    large.Queries = {{0, 0}, {5e149, -5e149}};
    sets.push_back(large);
    return sets;
}

}  // namespace

// Each set's nearest items, circles and rectangles against the brute
// force, and no cell holding far more points than the density asks when
// the points spread in two dimensions.
TEST(GridSpread, SearchesAgreeWithBruteForceWhateverTheSpreadOfThePoints)
{
    for (const TPointSet& set : PointSets()) {
        SCOPED_TRACE(set.Name);
        gdTGrid2D g(1);
        const auto& p = set.Points;
        for (size_t i = 0; i < p.size(); ++i)
            g.CreateItem(static_cast<int32_t>(i), 1, p[i].first, p[i].second);
        // A failed ASSERT leaves the whole test, so the remaining sets are not run; the trace
        // above names the set in the message.
        ASSERT_NO_THROW(g.Calibrate());
        ASSERT_NO_THROW(g.InsertAll());
        ASSERT_EQ(g.ItemsInGrid[0], static_cast<int32_t>(p.size())) << "every point in the cells";
        // Queries within the points' extent (one outside it is moved in).
        double l = DBL_MAX, r = -DBL_MAX, b = DBL_MAX, t = -DBL_MAX;
        for (auto [px, py] : p) {
            l = std::min(l, px);
            r = std::max(r, px);
            b = std::min(b, py);
            t = std::max(t, py);
        }
        for (auto [qx, qy] : set.Queries) {
            // The grid moves an outside query into its cells, so the brute force must start from a
            // point inside as well, or the two would measure from different places.
            const double x = std::clamp(qx, l, r), y = std::clamp(qy, b, t);
            // Sets the area back to the whole grid after the rectangle of the query before.
            g.SearchGrid();
            g.GetClosestItem(x, y);
            ASSERT_GE(g.SearchResultCount, 1);
            double best = DBL_MAX;
            for (auto [px, py] : p)
                best = std::min(best, gdDistance(x, y, px, py));
            const auto& found = p[static_cast<size_t>(g.SearchResult[0].ItemId)];
            // Exact equality is sound because both sides call gdDistance with the same argument
            // order. Ids could not be compared: in the coincident set all 500 points are equally
            // near.
            EXPECT_EQ(gdDistance(x, y, found.first, found.second), best) << x << ", " << y;

            g.SearchCircle(x, y, set.Radius);
            g.GetItems();
            std::set<int32_t> inCircle, inBox;
            for (size_t i = 0; i < p.size(); ++i)
                if (gdDistance(p[i].first, p[i].second, x, y) <= set.Radius)
                    inCircle.insert(static_cast<int32_t>(i));
            EXPECT_EQ(ResultSet(g), inCircle) << "circle about " << x << ", " << y;

            // The box is lopsided on purpose of the check: with radius 20 it reaches 20 left, 10
            // right, 6.7 down and 20 up, so exchanged sides or axes change the result.
            const double x1 = x - set.Radius, x2 = x + set.Radius / 2, y1 = y - set.Radius / 3, y2 = y + set.Radius;
            g.SearchRectangle(x1, y1, x2, y2);
            g.GetItems();
            for (size_t i = 0; i < p.size(); ++i)
                if (x1 <= p[i].first && p[i].first <= x2 && y1 <= p[i].second && p[i].second <= y2)
                    inBox.insert(static_cast<int32_t>(i));
            EXPECT_EQ(ResultSet(g), inBox) << "rectangle about " << x << ", " << y;
        }
        // The work of a search stays near that of a few cells: no cell
        // holds more than a few times the square root of the points (those
        // that coincide along an axis share a row there), where one cell
        // held them all (coincident and collinear points excepted, which
        // no cell size parts).
        if (set.Name != std::string("all coincident") && set.Name != std::string("collinear")) {
            size_t most = 0;
            for (int32_t cx = 0; cx < g.CellCountX; ++cx)
                for (int32_t cy = 0; cy < g.CellCountY; ++cy)
                    most = std::max(most, g.CellItems(cx, cy).size());
            // For 3001 points the limit is about 164 in a cell.
            EXPECT_LE(static_cast<double>(most), 3 * std::sqrt(static_cast<double>(p.size())))
                << g.CellCountX << " x " << g.CellCountY << " cells";
        }
    }
}

// Points spread evenly keep the even cells, as they were.
TEST(GridSpread, EvenlySpreadPointsKeepEvenCells)
{
    // 5000 points at density 2 ask for 2500 cells over an area about 1000 by 250; four times as
    // wide as high gives 100 by 25. Empty border arrays mean that cell edges are computed from the
    // index, as in the last check.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1000);
    gdTGrid2D g(2);
    for (int i = 0; i < 5000; ++i)
        g.CreateItem(i, 1, u(rng), u(rng) / 4);
    g.Calibrate();
    EXPECT_TRUE(g.BorderX.empty());
    EXPECT_TRUE(g.BorderY.empty());
    EXPECT_EQ(g.CellCountX, 100);
    EXPECT_EQ(g.CellCountY, 25);
    EXPECT_DOUBLE_EQ(g.CellLeft(3), g.Left + 3 * g.CellWidth);
}

// A coordinate that is not a number, or infinite, in any item is refused
// by name; the first item's alone was.
TEST(GridSpread, ANonFiniteCoordinateAnywhereIsRefused)
{
    // The bad value is put first, in the middle and last, because a NaN compares false and would
    // slip unnoticed through a plain minimum and maximum scan. After the refusal Calibrated stays
    // false, so nothing can be inserted.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        for (int at : {0, 3, 99}) {
            gdTGrid2D g(1);
            for (int i = 0; i < 100; ++i)
                g.CreateItem(i, 1, i == at ? bad : i, i == at ? 0.0 : -i);
            EXPECT_EQ(ErrorOf([&] { g.Calibrate(); }), "Cannot calibrate") << bad << " at " << at;
            EXPECT_FALSE(g.Calibrated);
        }
}
