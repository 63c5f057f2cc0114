// Intersection and union of polygon sets: overlapping, disjoint, nested and
// side-sharing squares, empty operands, operands restored after a failure;
// the union of a whole map and the grouping of touching sets.
#include "parcels/kernel/poly_intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

// Runs intersection, union and grouping on squares small enough to work out the expected areas by
// hand. Ring and Square build the operands, counter-clockwise for a region and clockwise for a
// hole, and the signed surface of the result then shows whether the holes were subtracted. One
// TPolyIntersector serves several operations in a row, so these tests also show that nothing is
// carried over from the call before. Picture turns an operand into text before and after a call to
// prove that it was restored.
TVector2 V(double x, double y) { return TVector2{x, y}; }

TVertexList* Ring(TPolySet& s, const std::vector<TVector2>& p)
{
    TVertexList* l = s.NewLine(true);
    for (const TVector2& q : p)
        l->AddAfterLast(q);
    return l;
}

TVertexList* Square(TPolySet& s, double x, double y, double side)
{
    return Ring(s, {V(x, y), V(x + side, y), V(x + side, y + side), V(x, y + side)});
}

// Each vertex's point, flags and marks, to see that an operand is as before.
std::string Picture(const TPolySet& s)
{
    // Vertices are written in list order, so a ring left reversed, an inserted vertex or a
    // leftover mark each changes the text.
    std::string out;
    for (int32_t i = 0; i < s.Count(); ++i) {
        for (const TVertex* v = s.Line(i)->First(); v; v = v->NextV())
            out += PointText(v->Point, 6) + (v->Temporal || v->NotAccessible || v->StartPoint ||
                                                     v->EdgePos != TEdgePos::edgeUndef
                                                 ? "!"
                                                 : "") +
                   " ";
        out += s.Line(i)->HasIntersections ? "H|" : "|";
    }
    return out;
}

}  // namespace

TEST(PolyIntersect, SquaresOverlappingAtACornerGiveOneSquare)
{
    TPolySet a, b, res;
    Square(a, 0, 0, 10);
    Square(b, 5, 5, 10);
    const std::string pa = Picture(a), pb = Picture(b);
    TPolyIntersector x;
    // The last argument 0 replaces what the result held; 1 appends to it.
    x.Intersect(a, b, res, 0);
    ASSERT_EQ(res.Count(), 1);
    EXPECT_EQ(res.Line(0)->Count(), 4);
    // The squares share the area from 5 to 10 on both axes, 5 x 5 = 25.
    EXPECT_NEAR(res.CalcSurface(), 25, 1e-9);
    const TBox2 box = res.FindBoundingBox();
    EXPECT_EQ(box.P1.X, 5);
    EXPECT_EQ(box.P2.Y, 10);
    EXPECT_TRUE(x.IntersectionsExist());
    EXPECT_EQ(Picture(a), pa);
    EXPECT_EQ(Picture(b), pb);
    x.Union(a, b, res);
    ASSERT_EQ(res.Count(), 1);
    // Each square keeps 3 corners and the 2 crossings are added, which gives 8; the area is 100 +
    // 100 - 25 = 175.
    EXPECT_EQ(res.Line(0)->Count(), 8);
    EXPECT_NEAR(res.CalcSurface(), 175, 1e-9);
    EXPECT_EQ(Picture(a), pa) << "orientation restored";
    EXPECT_EQ(Picture(b), pb);
}

TEST(PolyIntersect, DisjointAndNestedSquares)
{
    TPolyIntersector x;
    {
        TPolySet a, b, res;
        Square(a, 0, 0, 10);
        Square(b, 20, 0, 10);
        x.Intersect(a, b, res, 0);
        EXPECT_EQ(res.Count(), 0);
        x.Union(a, b, res);
        EXPECT_EQ(res.Count(), 2);
        EXPECT_NEAR(res.CalcSurface(), 200, 1e-9);
        EXPECT_FALSE(x.IntersectionsExist());
    }
    {
        TPolySet a, b, res;
        Square(a, 0, 0, 10);
        Square(b, 2, 2, 3);
        x.Intersect(a, b, res, 0);
        ASSERT_EQ(res.Count(), 1);
        EXPECT_NEAR(res.CalcSurface(), 9, 1e-9);
        // The inner square is found although no boundaries meet, so this flag cannot be used to
        // tell whether the result is empty.
        EXPECT_FALSE(x.IntersectionsExist());
        x.Union(a, b, res);
        ASSERT_EQ(res.Count(), 1);
        EXPECT_NEAR(res.CalcSurface(), 100, 1e-9);
        // Nested without touching: two components.
        TPolySetMerger m;
        m.Calculate({&a, &b});
        EXPECT_EQ(m.ComponentCount(), 2);
    }
}

TEST(PolyIntersect, SquaresSharingASideHaveNoCommonRingAndOneUnion)
{
    TPolySet a, b, res;
    Square(a, 0, 0, 10);
    Square(b, 10, 0, 10);
    TPolyIntersector x;
    x.Intersect(a, b, res, 0);
    EXPECT_EQ(res.Count(), 0);
    // The reverse of the nested case: the boundaries meet along the side, yet there is no common
    // area.
    EXPECT_TRUE(x.IntersectionsExist());
    x.Union(a, b, res);
    EXPECT_NEAR(res.CalcSurface(), 200, 1e-9);
    ASSERT_GE(res.Count(), 1);
}

TEST(PolyIntersect, AnEmptyOperandEmptiesTheResultEvenWhenAppending)
{
    TPolySet a, empty, res;
    Square(a, 0, 0, 10);
    Square(res, 50, 50, 1);
    TPolyIntersector x;
    // Append mode does not protect the earlier ring here: an empty operand clears the result.
    x.Intersect(a, empty, res, 1);
    EXPECT_EQ(res.Count(), 0);
    Square(res, 50, 50, 1);
    x.Intersect(empty, a, res, 1);
    EXPECT_EQ(res.Count(), 0);
    x.Union(empty, a, res);
    EXPECT_NEAR(res.CalcSurface(), 100, 1e-9);
}

TEST(PolyIntersect, AppendingKeepsTheRingsBefore)
{
    TPolySet a, b, res;
    Square(a, 0, 0, 10);
    Square(b, 5, 5, 10);
    Square(res, 50, 50, 1);
    TPolyIntersector x;
    x.Intersect(a, b, res, 1);
    EXPECT_EQ(res.Count(), 2);
    // The common square of 25 and the earlier square of 1.
    EXPECT_NEAR(res.CalcSurface(), 26, 1e-9);
}

// A zero-length edge makes the segment meeting fail halfway: the result is
// empty and both operands are as they were, without a temporary vertex or a
// mark.
TEST(PolyIntersect, AFailureLeavesTheOperandsRestored)
{
    TPolySet a, b, res;
    Square(a, 0, 0, 10);
    Ring(b, {V(5, 5), V(15, 5), V(15, 15), V(15, 15), V(5, 15)});
    // A second ring in the first operand, so that restoring has to cover more than one list.
    Square(a, 30, 30, 2);
    const std::string pa = Picture(a), pb = Picture(b);
    Square(res, 50, 50, 1);
    TPolyIntersector x;
    EXPECT_THROW(x.Intersect(a, b, res, 1), EGeometricError);
    EXPECT_EQ(res.Count(), 0);
    EXPECT_EQ(Picture(a), pa);
    EXPECT_EQ(Picture(b), pb);
    // The operands are exchanged, so the faulty ring is now the first one; it must be restored in
    // that place too.
    EXPECT_THROW(x.Union(b, a, res), EGeometricError);
    EXPECT_EQ(Picture(a), pa);
    EXPECT_EQ(Picture(b), pb) << "orientation restored";
    // The intersector is usable again.
    TPolySet c;
    Square(c, 5, 5, 10);
    x.Intersect(a, c, res, 0);
    EXPECT_NEAR(res.CalcSurface(), 25, 1e-9);
}

// A square with a clockwise hole, cut by a square across the hole.
TEST(PolyIntersect, AHoleStaysAHoleInTheResult)
{
    TPolySet a, b, res;
    Square(a, 0, 0, 10);
    Ring(a, {V(4, 4), V(4, 6), V(6, 6), V(6, 4)});
    ASSERT_NEAR(a.CalcSurface(), 96, 1e-9);
    Square(b, 5, -1, 10);
    TPolyIntersector x;
    x.Intersect(a, b, res, 0);
    // The overlap is 5 wide and 9 high, 45, and the hole takes away its part from x = 5 to 6 and y
    // = 4 to 6, which is 2.
    EXPECT_NEAR(res.CalcSurface(), 45 - 2, 1e-9);
    x.Union(a, b, res);
    // Both areas less the common 43: 96 + 100 - 43 = 153.
    EXPECT_NEAR(res.CalcSurface(), 96 + 100 - 43, 1e-9);
    // A square wholly inside the hole meets nothing of the region.
    TPolySet c;
    Square(c, 4.5, 4.5, 1);
    x.Intersect(a, c, res, 0);
    EXPECT_EQ(res.Count(), 0);
}

TEST(UnionAll, AGridOfTouchingSquaresBecomesOneRing)
{
    std::vector<std::unique_ptr<TPolySet>> cells;
    std::vector<TPolySet*> all;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            cells.push_back(std::make_unique<TPolySet>());
            Square(*cells.back(), 480000 + 10 * i, 4200000 + 10 * j, 10);
            all.push_back(cells.back().get());
        }
    TPolySet map;
    UnionAll(all, map);
    EXPECT_NEAR(map.CalcSurface(), 1600, 1e-6);
    // A single ring means that no inner side survived as a ring of its own.
    ASSERT_EQ(map.Count(), 1);
    TPolySetMerger m;
    m.Calculate(all);
    EXPECT_EQ(m.ComponentCount(), 1);
    EXPECT_EQ(m.Component(0).size(), 16u);
    TPolySet group;
    // Building the one component must give the same area as the union of all the cells, 40 x 40.
    m.ConstructComponent(0, group);
    EXPECT_NEAR(group.CalcSurface(), 1600, 1e-6);
}

TEST(PolySetMerger, FarSetsAreSeparateComponents)
{
    TPolySet a, b, c;
    Square(a, 0, 0, 10);
    Square(b, 100, 0, 10);
    Square(c, 5, 5, 10);
    TPolySetMerger m;
    m.Calculate({&a, &b, &c});
    ASSERT_EQ(m.ComponentCount(), 2);
    // Components hold positions in the input, not sets: the first and third squares overlap, while
    // the second lies 90 away from the first.
    EXPECT_EQ(m.Component(0), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(m.Component(1), (std::vector<int32_t>{1}));
    // Asked with the larger index first, so the answer must not depend on the order of the pair.
    EXPECT_TRUE(m.Touch(2, 0));
    EXPECT_FALSE(m.Touch(0, 1));
}
