/*
 * Checks the growable vector and integer lists, then the builders that return outlines as such
 * lists. The list tests fix how storage grows and is released, which indexes are accepted and what
 * a failed call leaves behind. The outline tests rely mostly on point counts, which show whether
 * end points are shared, repeated or left out, and on a few coordinates that fix the starting
 * point and direction.
 */
#include "engine/line_mesh.h"
#include "engine/list_of_integer.h"
#include "engine/list_of_vector2.h"
#include "engine/outline_builders.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace polyra;

TEST(VectorLists, SingleAppendsGrowSixteenAtATime)
{
    TListOfVector2 l;
    // An empty list holds no storage; the first item brings room for 16, and the 17th brings 16
    // more.
    EXPECT_EQ(l.Capacity(), 0);
    l.Add(0, 0);
    EXPECT_EQ(l.Capacity(), 16);
    for (int i = 1; i < 16; ++i)
        l.Add(i, 0);
    EXPECT_EQ(l.Capacity(), 16);
    l.Add(16, 0);
    EXPECT_EQ(l.Capacity(), 32);
    EXPECT_EQ(l.Count(), 17);
}

TEST(VectorLists, IndexOutOfBoundsRaisesWithClassName)
{
    TListOfVector2 l;
    // An index equal to the count is valid and appends. With one item in the list, index 2 is past
    // that limit and raises before the list changes.
    l.Insert(0, vcVector2(1, 1));
    try {
        l.Insert(2, vcVector2(2, 2));
        FAIL();
    } catch (const vialtro::EVialtroError& e) {
        EXPECT_STREQ(e.what(), "TListOfVector2: Index out of bounds");
    }
    EXPECT_EQ(l.Count(), 1);
    TListOfInteger i;
    try {
        i.Remove(0);
        FAIL();
    } catch (const vialtro::EVialtroError& e) {
        EXPECT_STREQ(e.what(), "TListOfInteger: Index out of bounds");
    }
}

TEST(VectorLists, InsertFromItselfAndReverse)
{
    TListOfInteger l;
    l.Append(std::vector<int32_t>{1, 2, 3});
    l.Insert(1, l);  // the source is the list itself, read one item at a time
    l.Reverse();
    std::vector<int32_t> got;
    for (int k = 0; k < l.Count(); ++k)
        got.push_back(l[k]);
    // Only the size is checked: exactly three items go in although the source grows while it is
    // read.
    EXPECT_EQ(got.size(), 6u);
    l.Clear();
    // Clearing releases the storage as well as resetting the count.
    EXPECT_EQ(l.Capacity(), 0);
    l.Append(std::vector<int32_t>{1, 2, 3});
    l.Reverse();
    EXPECT_EQ(l[0], 3);
    EXPECT_EQ(l[2], 1);
    EXPECT_EQ(l.Remove(1), 2);
    EXPECT_EQ(l.Count(), 2);
    TListOfInteger one;
    one.Add(5);
    one.Reverse();
    EXPECT_EQ(one[0], 5);
}

TEST(VectorLists, IsClosedNeedsThreePoints)
{
    TListOfVector2 l;
    l.Add(1, 1);
    l.Add(1, 1);
    // The two points coincide, yet two points enclose nothing. Once (3, 3) is put between them,
    // the same end points close the list.
    EXPECT_FALSE(l.IsClosed(1e-9));
    l.Insert(1, vcVector2(3, 3));
    EXPECT_TRUE(l.IsClosed(1e-9));
}

TEST(OutlineBuilders, CirclesAndArcs)
{
    const TListOfVector2 c = CirclePolygon(0, 0, 1, 4);
    // The points run counter-clockwise from angle 0, and the start is not repeated at the end.
    ASSERT_EQ(c.Count(), 4);
    EXPECT_NEAR(c[1].X, 0, 1e-15);
    EXPECT_NEAR(c[1].Y, 1, 1e-15);
    EXPECT_NEAR(c[3].Y, -1, 1e-15);
    const TListOfVector2 a = ArcPolygon(0, 0, 1, 0, std::numbers::pi, 2, false);
    // Two chords need three points, because an arc, unlike the circle, includes its end point.
    ASSERT_EQ(a.Count(), 3);
    EXPECT_NEAR(a[2].X, -1, 1e-15);
    EXPECT_EQ(CirclePolygon(0, 0, 1, 0).Count(), 0);  // no division by zero
}

TEST(OutlineBuilders, RoundedRectangle)
{
    const TListOfVector2 r = RoundedRectanglePolygon(10, 10, 0, 0, 1, 1);
    ASSERT_EQ(r.Count(), 8);  // radius 1: each corner its two end points
    // The outline starts on the right side, one radius below the corner (10, 10), and turns
    // counter-clockwise onto the top.
    EXPECT_EQ(r[0].X, 10);
    EXPECT_EQ(r[0].Y, 9);
    EXPECT_NEAR(r[1].X, 9, 1e-12);
    EXPECT_NEAR(r[1].Y, 10, 1e-12);
    // Radius 100: the step halves to pi/16, eight chords per corner.
    const TListOfVector2 big = RoundedRectanglePolygon(0, 0, 300, 300, 100, 100);
    // Eight chords have nine points, and neighbouring corners share none, which gives 36.
    EXPECT_EQ(big.Count(), 4 * 9);
}

TEST(OutlineBuilders, RoundedRectangleSidesRunBetweenMiddles)
{
    const TListOfVector2 s = RoundedRectangleSides(0, 0, 10, 4, 1, 1, 1, 1, 0);
    // One side with a sharp corner gives the middle of the top, the corner and the middle of the
    // left side.
    ASSERT_EQ(s.Count(), 3);
    EXPECT_EQ(s[0].X, 5);
    EXPECT_EQ(s[0].Y, 4);
    EXPECT_EQ(s[1].X, 0);  // sharp corner 1
    EXPECT_EQ(s[2].Y, 2);  // middle of the left side
    const TListOfVector2 all = RoundedRectangleSides(0, 0, 10, 4, 1, 1, 0, 3, AllRoundedCorners);
    // At radius 1 a corner has two points; with the middle after it that is three per side, plus
    // the starting middle. Going all the way round repeats that first point at the end.
    EXPECT_EQ(all.Count(), 4 * 3 + 1);
    EXPECT_EQ(all[0].X, all[all.Count() - 1].X);
    EXPECT_EQ(all[0].Y, all[all.Count() - 1].Y);
    // LastSide below FirstSide wraps round.
    EXPECT_EQ(RoundedRectangleSides(0, 0, 10, 4, 1, 1, 3, 0, 0).Count(), 5);
}

TEST(OutlineBuilders, LineMeshToList)
{
    vcTLineMesh m;
    m.AddVertex(1, 2, 3);
    m.AddVertex(4, 5, 6);
    const TListOfVector2 l = LineMeshToList(m);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l[1].X, 4);
    EXPECT_EQ(l[1].Y, 5);
}
