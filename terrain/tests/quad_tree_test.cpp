/*
 * Checks TQuadTree and its box search on trees small enough to work out by hand, and on one dense
 * grid. The tree is given item numbers only and gets their boxes through Boxes, so a test's box
 * vector must outlive the tree, and an item's box must not change while the item is in it. Most
 * tests fill the vector, add the numbers, often more than the 1000 a node's list takes before
 * children open, and call Optimize where the pushed-down shape matters. They then compare node
 * fields, counts, or the order in which a walk offers the items.
 */
#include "terrain/quad_tree.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

using namespace vialtro;

namespace {

struct BoxRec {
    double x1, y1, x2, y2;
};

// Holds a pointer to the vector and no copy, so a box changed by a test is what the tree sees at
// its next look.
struct Boxes {
    const std::vector<BoxRec>* List;
    // The item number is used as an index unchecked, so only numbers below the vector's size may
    // be added to a tree.
    void Box(int32_t item, double& minX, double& minY, double& maxX, double& maxY) const
    {
        const auto& b = (*List)[static_cast<size_t>(item)];
        minX = b.x1;
        minY = b.y1;
        maxX = b.x2;
        maxY = b.y2;
    }
};

using Tree = TQuadTree<Boxes>;

// Collects the items in the order the walk offers them; without a filter that is the whole tree.
std::vector<int32_t> Walk(const Tree& t, const TQuadTreeSearch* f = nullptr)
{
    std::vector<int32_t> out;
    t.ForEach([&](int32_t, int32_t, int32_t item) { out.push_back(item); }, f);
    return out;
}

}  // namespace

TEST(QuadTree, RootHalfSpanFromExtentAtLeastOne)
{
    // Stays empty: the root's size comes from the extent and factor given to the constructor, not
    // from items.
    std::vector<BoxRec> boxes;
    struct Case {
        double x1, y1, x2, y2, a, half;
    } cases[] = {
        {0, 0, 100, 40, 1.5, 75},   // max extent x 0.5 x 1.5
        {0, 0, 10, 40, 1.5, 30},
        {5, 5, 5, 5, 1.5, 1.0},     // a zero extent
        {0, 0, 1, 1, 1.5, 1.0},     // 0.75 raised to 1
    };
    for (const Case& c : cases) {
        Tree t(Boxes{&boxes}, c.x1, c.y1, c.x2, c.y2, c.a);
        EXPECT_DOUBLE_EQ(t.Node(t.Root).halfSpan, c.half);
        EXPECT_DOUBLE_EQ(t.Node(t.Root).centerX, (c.x1 + c.x2) / 2);
    }
}

TEST(QuadTree, ThousandAndFirstPointOpensChildAndOptimizePushesDown)
{
    std::vector<BoxRec> boxes;
    for (int i = 0; i < 1001; ++i) {
        // Rows of 40 put the points at x -50 to -11 and y -50 to -25, all to the lower left of the
        // centre (0, 0), which is quadrant 0.
        const double x = -50 + (i % 40), y = -50 + (i / 40);
        boxes.push_back({x, y, x, y});
    }
    Tree t(Boxes{&boxes}, -100, -100, 100, 100, 1.0);
    for (int32_t i = 0; i < 1000; ++i)
        t.Add(i);
    EXPECT_EQ(t.Node(t.Root).Items.size(), 1000u);
    // A negative index means that there is no child.
    EXPECT_LT(t.Node(t.Root).Children[0], 0);
    t.Add(1000);
    EXPECT_EQ(t.Node(t.Root).Items.size(), 1000u);
    ASSERT_GE(t.Node(t.Root).Children[0], 0) << "the 1001st point in quadrant 0 opens child 0";
    EXPECT_EQ(t.Node(t.Node(t.Root).Children[0]).Items.size(), 1u);
    t.Optimize();
    // The root kept only child 0, so child 0 became the root.
    EXPECT_EQ(t.Count(), 1001);
    EXPECT_EQ(Walk(t).size(), 1001u);
    // Remove finds an item by its box, so this also shows that Optimize left each item in a node
    // where its box leads.
    for (int32_t i = 0; i < 1001; ++i)
        EXPECT_TRUE(t.Remove(i)) << i;
    EXPECT_EQ(t.Count(), 0);
}

TEST(QuadTree, OptimizeEmptiesTheRootListIntoChildZero)
{
    std::vector<BoxRec> boxes;
    // These run from x -10 to -20, all in quadrant 0: 1000 fill the root's list and the last one
    // opens child 0.
    for (int i = 0; i < 1001; ++i)
        boxes.push_back({-10.0 - i * 0.01, -10.0, -10.0 - i * 0.01, -10.0});
    boxes.push_back({50, 50, 50, 50});  // keeps a second child, so the root stays
    Tree t(Boxes{&boxes}, -100, -100, 100, 100, 1.0);
    for (int32_t i = 0; i < 1002; ++i)
        t.Add(i);
    t.Optimize();
    const auto& root = t.Node(t.Root);
    EXPECT_TRUE(root.Items.empty());
    ASSERT_GE(root.Children[0], 0);
    // NodeCount takes in the nodes below the child too, so the check holds however far down the
    // points were pushed.
    EXPECT_EQ(t.NodeCount(root.Children[0]), 1001);
}

TEST(QuadTree, StraddlingTriangleStaysAtRoot)
{
    std::vector<BoxRec> boxes;
    // The box crosses both centre lines and fits in no quadrant, so the root's list has to grow
    // past 1000.
    for (int i = 0; i < 1500; ++i)
        boxes.push_back({-1, -1, 1, 1});
    Tree t(Boxes{&boxes}, -100, -100, 100, 100, 1.0);
    for (int32_t i = 0; i < 1500; ++i)
        t.Add(i);
    EXPECT_EQ(t.Node(t.Root).Items.size(), 1500u);
}

TEST(QuadTree, RootGrowsToTakeAnOutsidePointAndDropsAnEmptyOldRoot)
{
    std::vector<BoxRec> boxes{{1000, 1000, 1000, 1000}, {0, 0, 0, 0}};
    Tree t(Boxes{&boxes}, -1, -1, 1, 1, 1.0);
    t.Add(0);
    const auto& r = t.Node(t.Root);
    // A node takes its lower edge but not its upper one, hence LE here and GT for the upper side.
    EXPECT_LE(r.centerX - r.halfSpan, 1000);
    EXPECT_GT(r.centerX + r.halfSpan, 1000);
    EXPECT_TRUE(std::all_of(r.Children.begin(), r.Children.end(), [](int32_t c) { return c < 0; }))
        << "an empty old root is dropped instead of becoming a child";
    t.Add(1);
    EXPECT_TRUE(t.Remove(0));
    EXPECT_TRUE(t.Remove(1));
}

TEST(QuadTree, CentreLineAndUpperEdge)
{
    std::vector<BoxRec> boxes{{0, 0, 0, 0}, {1, 1, 1, 1}};
    Tree t(Boxes{&boxes}, -1, -1, 1, 1, 1.0);  // centre (0, 0), half span 1
    EXPECT_EQ(t.QuadrantOf(t.Root, 0, 0, 0, 0), 3) << "a centre-line point belongs to the upper right";
    EXPECT_EQ(t.GrowQuadrant(1, 1, 1, 1), 0) << "the upper edge is outside: the root grows right and up";
    t.Add(1);
    EXPECT_GT(t.Node(t.Root).halfSpan, 1);
}

TEST(QuadTree, SingleChildRootsCollapseAtOptimize)
{
    std::vector<BoxRec> boxes;
    for (int i = 0; i < 3000; ++i) {
        // The cluster covers x 10 to 10.49 and y 10 to 10.59. It lies whole in the quadrant from 0
        // to 100, then in those to 50, 25 and 12.5, so several roots in a row have only one child.
        const double x = 10 + (i % 50) * 0.01, y = 10 + (i / 50) * 0.01;
        boxes.push_back({x, y, x, y});
    }
    Tree t(Boxes{&boxes}, -100, -100, 100, 100, 1.0);
    for (int32_t i = 0; i < 3000; ++i)
        t.Add(i);
    t.Optimize();
    const auto& r = t.Node(t.Root);
    int children = 0;
    for (int32_t c : r.Children)
        children += c >= 0;
    // A root without items of its own and with exactly one child could have been collapsed once
    // more.
    EXPECT_TRUE(!r.Items.empty() || children != 1);
    EXPECT_LT(r.halfSpan, 100);
    EXPECT_EQ(t.Count(), 3000);
}

TEST(QuadTree, ExtentsOfEmptyAndNegativeTrees)
{
    std::vector<BoxRec> boxes{{-30, -5, -20, -4}, {-7, -9, -6, -8}};
    Tree empty(Boxes{&boxes}, 0, 0, 10, 10, 1.5);
    // The limits of an empty tree are reversed, the smallest being the largest double, so that
    // taking a minimum or maximum with a real box gives that box.
    EXPECT_EQ(empty.MinX(), 1.7976931348623157e308);
    EXPECT_EQ(empty.MaxX(), -1.7976931348623157e308);
    EXPECT_EQ(empty.MinY(), DBL_MAX);
    EXPECT_EQ(empty.MaxY(), -DBL_MAX);
    Tree t(Boxes{&boxes}, -30, -10, -5, -4, 1.5);
    t.Add(0);
    t.Add(1);
    EXPECT_EQ(t.MinX(), -30);
    // Item 1 gives the -6. A maximum started from 0 would wrongly stay at 0 here.
    EXPECT_EQ(t.MaxX(), -6) << "items at negative x report their true largest x";
    EXPECT_EQ(t.MinY(), -9);
    EXPECT_EQ(t.MaxY(), -4);
}

TEST(QuadTree, ThinnedWalkOffersEveryStepthItem)
{
    struct Case {
        int n;
        size_t offered;
        int32_t step;
    } cases[] = {{600, 300, 2}, {200, 200, 1}};
    for (const Case& c : cases) {
        std::vector<BoxRec> boxes;
        for (int i = 0; i < c.n; ++i)
            boxes.push_back({0.5, 0.5, 0.5, 0.5});  // all in one node's list
        // Half of the extent is 0.5, raised to 1, the half span that is compared with MinD.
        Tree t(Boxes{&boxes}, 0, 0, 1, 1, 1.0);
        for (int32_t i = 0; i < c.n; ++i)
            t.Add(i);
        // The filter takes everything; the root is thinned: halfSpan 1 in [MinD, 10 MinD).
        TQuadTreeSearch f(-10, -10, 10, 10);
        f.SetMinD(0.5);
        std::vector<int32_t> positions;
        t.ForEach([&](int32_t, int32_t, int32_t item) { positions.push_back(item); }, &f);
        ASSERT_EQ(positions.size(), c.offered) << c.n;
        for (size_t k = 0; k < positions.size(); ++k)
            EXPECT_EQ(positions[k], static_cast<int32_t>(k) * c.step);
    }
}

TEST(QuadTree, NodesBelowMinDOfferOneItemWithoutTheFilter)
{
    std::vector<BoxRec> boxes{{0.5, 0.5, 0.5, 0.5}, {0.6, 0.6, 0.6, 0.6}};
    Tree t(Boxes{&boxes}, 0, 0, 1, 1, 1.0);
    t.Add(0);
    t.Add(1);
    TQuadTreeSearch f(5, 5, 6, 6);  // meets nothing
    // The root's half span of 1 is below 10, so the node stands for itself by its first item and
    // the filter's box is not consulted.
    f.SetMinD(10);
    EXPECT_EQ(Walk(t, &f), std::vector<int32_t>{0});
}

TEST(QuadTree, UnfilteredWalkReportsChildrenFirstAndOwnItemsLastToFirst)
{
    std::vector<BoxRec> boxes;
    // The first 1000 fill the root's list and item 1000 goes to a child. Item 1001 is then
    // appended to the root's list after item 999, which gives the order 1000, 1001, 999 and so on
    // down to 0.
    for (int i = 0; i < 1001; ++i)
        boxes.push_back({-5, -5, -5, -5});
    boxes.push_back({-1, -1, 1, 1});  // straddles: root list
    Tree t(Boxes{&boxes}, -10, -10, 10, 10, 1.0);
    for (int32_t i = 0; i < 1002; ++i)
        t.Add(i);
    const std::vector<int32_t> order = Walk(t);
    ASSERT_EQ(order.size(), 1002u);
    EXPECT_EQ(order.front(), 1000) << "the child's item first";
    EXPECT_EQ(order[1], 1001) << "then the root's own items, last to first";
    EXPECT_EQ(order.back(), 0);
}

TEST(QuadTree, BoxSearchContainmentAndOverlap)
{
    std::vector<BoxRec> boxes{{0, 0, 2, 2}, {1, 1, 1, 1}, {5, 5, 6, 6}, {2, 2, 3, 3}};
    Tree t(Boxes{&boxes}, 0, 0, 6, 6, 1.5);
    for (int32_t i = 0; i < 4; ++i)
        t.Add(i);
    TQuadTreeSearch contain(0, 0, 2, 2);
    std::vector<int32_t> in = Walk(t, &contain);
    // Sorted because this test is about which items are taken, not about the walk's order.
    std::sort(in.begin(), in.end());
    EXPECT_EQ(in, (std::vector<int32_t>{0, 1})) << "borders count";
    TQuadTreeSearch overlap(0, 0, 2, 2);
    overlap.FContain = false;
    std::vector<int32_t> meet = Walk(t, &overlap);
    std::sort(meet.begin(), meet.end());
    // Item 3 touches the window only at the corner (2, 2), which is enough for an overlap but not
    // for containment.
    EXPECT_EQ(meet, (std::vector<int32_t>{0, 1, 3}));
}

// Many items at one position neither split for ever nor overflow the stack.
TEST(QuadTree, DuplicatePointsHaveABoundedDepth)
{
    // Equal points fall into the same quadrant at each level, so splitting never separates them.
    std::vector<BoxRec> boxes(20000, BoxRec{3.25, 7.5, 3.25, 7.5});
    Tree t(Boxes{&boxes}, 0, 0, 10, 10, 1.5);
    for (int32_t i = 0; i < 20000; ++i)
        t.Add(i);
    t.Optimize();
    EXPECT_EQ(t.Count(), 20000);
    int depth = 0;
    // Follows a single chain of children. That measures the full depth, because equal points
    // cannot open two children of one node.
    for (int32_t n = t.Root; n >= 0; ++depth) {
        int32_t next = -1;
        for (int32_t c : t.Node(n).Children)
            if (c >= 0)
                next = c;
        n = next;
    }
    EXPECT_LT(depth, 80);
    for (int32_t i = 0; i < 20000; i += 997)
        EXPECT_TRUE(t.Remove(i));
}

// A non-finite box stays with the root's items and never grows the root.
TEST(QuadTree, NonFiniteBoxNeverGrowsTheRoot)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinite in x, not a number at all, ordinary, and infinite only at its lower corner. Only
    // item 2 is finite, and it fits in the root from -0.5 to 2.5, so any growth would come from
    // the others.
    std::vector<BoxRec> boxes{{inf, 0, inf, 0}, {nan, nan, nan, nan}, {1, 1, 1, 1}, {-inf, -inf, 0, 0}};
    Tree t(Boxes{&boxes}, 0, 0, 2, 2, 1.5);
    const double half = t.Node(t.Root).halfSpan;
    for (int32_t i = 0; i < 4; ++i)
        t.Add(i);
    EXPECT_EQ(t.Node(t.Root).halfSpan, half);
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(Walk(t).size(), 4u);
    // The infinite upper x of item 0 does not enter the extents.
    EXPECT_EQ(t.MaxX(), 1);
    EXPECT_TRUE(t.Remove(0));
    // A NaN equals nothing, itself included, so finding this item cannot depend on its box
    // comparing equal.
    EXPECT_TRUE(t.Remove(1));
    EXPECT_TRUE(t.Remove(3));
    EXPECT_EQ(t.Count(), 1);
}

TEST(QuadTree, RemoveFollowsThePresentBox)
{
    std::vector<BoxRec> boxes{{1, 1, 1, 1}};
    for (int i = 0; i < 1500; ++i)
        boxes.push_back({-3, -3, -3, -3});
    Tree t(Boxes{&boxes}, -5, -5, 5, 5, 1.0);
    for (int32_t i = 1; i < 1501; ++i)
        t.Add(i);
    // Added last, when the root's list is full, so it goes to the upper right child while the
    // other points beyond the first 1000 are in the lower left one.
    t.Add(0);
    t.Optimize();
    // Remove now follows the new box into the lower left branch, where item 0 is not. Putting the
    // old box back makes it findable again.
    boxes[0] = {-3, -3, -3, -3};  // moved without leaving the tree
    EXPECT_FALSE(t.Remove(0)) << "an item whose box changed is not found";
    boxes[0] = {1, 1, 1, 1};
    EXPECT_TRUE(t.Remove(0));
    EXPECT_FALSE(t.Remove(0));
}

TEST(QuadTree, EnumeratorCarriesAStepOverIntoTheNextNode)
{
    std::vector<BoxRec> boxes;
    for (int i = 0; i < 1001; ++i)
        boxes.push_back({-5, -5, -5, -5});
    Tree t(Boxes{&boxes}, -10, -10, 10, 10, 1.0);
    for (int32_t i = 0; i < 1001; ++i)
        t.Add(i);
    // The enumerator reads a node's own list before its children, the reverse of ForEach:
    // positions 0 to 999 are the root's items and 1000 is the child's.
    Tree::TQuadTreeEnum e(t, t.Root);
    EXPECT_EQ(e.Count(), 1001);
    int32_t n = 0, last = -1;
    // Each call moves on by two positions, giving 0, 2 and so on to 1000, which is 1000 / 2 + 1 =
    // 501 items. The last step has to cross from the root's list into the child. A negative result
    // ends the walk.
    for (int32_t item; (item = e.Next(2)) >= 0; ++n)
        last = item;
    EXPECT_EQ(n, 501);
    EXPECT_EQ(last, 1000) << "position 1000 of the walk is the child's only item";
}

// A box search offers what the walk without a filter offers, in the same
// order, less what the box does not take: whole nodes inside the box are
// taken untested, and must not bring along an item outside it, also where
// items and the box's borders lie on the nodes' own edges.
TEST(QuadTree, BoxSearchOverWholeNodesTakesTheFilteredWalkInItsOrder)
{
    // The grid alone has 129 * 129 = 16641 points, so the tree is several levels deep. The root's
    // centre is 32 and its half span 32, which puts node edges at 32, 16, 8 and so on, on the
    // grid's own lines.
    std::vector<BoxRec> boxes;
    for (int j = 0; j <= 128; ++j)
        for (int i = 0; i <= 128; ++i) {
            const double x = i * 0.5, y = j * 0.5;  // every node edge carries points
            boxes.push_back({x, y, x, y});
            if ((i + j) % 7 == 0)
                boxes.push_back({x, y, x + 0.75, y + 0.25});  // boxes across edges
        }
    Tree t(Boxes{&boxes}, 0, 0, 64, 64, 1.0);
    for (int32_t i = 0; i < static_cast<int32_t>(boxes.size()); ++i)
        t.Add(i);
    t.Optimize();
    const std::vector<int32_t> all = Walk(t);
    ASSERT_EQ(all.size(), boxes.size());
    // Besides whole quadrants and windows across them there is a single point, a window off the
    // grid, and two whose border misses a node edge by the smallest step a double allows: the one
    // ending just below 32 must not take a point at x 32.
    const BoxRec windows[] = {{0, 0, 64, 64},   {0, 0, 32, 32},      {16, 8, 48, 40},  {32, 32, 64, 64},
                              {-1, -1, 65, 65}, {8, 8, 8, 8},        {3.1, 7.9, 60.2, 33.3},
                              {16, 16, std::nextafter(32.0, 0.0), 32}, {std::nextafter(16.0, 99.0), 0, 48, 64}};
    for (const BoxRec& w : windows)
        for (bool contain : {true, false}) {
            TQuadTreeSearch f(w.x1, w.y1, w.x2, w.y2);
            f.FContain = contain;
            // The expected list uses the filter's own Valid on each item, so this test checks the
            // walk's shortcuts and its order, not the box rule itself.
            std::vector<int32_t> expected;
            for (int32_t item : all) {
                const BoxRec& b = boxes[static_cast<size_t>(item)];
                if (f.Valid(b.x1, b.y1, b.x2, b.y2))
                    expected.push_back(item);
            }
            // Compared unsorted, because the order has to match too.
            EXPECT_EQ(Walk(t, &f), expected) << w.x1 << " " << w.y1 << " " << w.x2 << " " << w.y2 << " " << contain;
        }
}
