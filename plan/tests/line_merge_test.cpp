// The closed outlines of a set of lines: duplicates and overlaps merged,
// crossings split, tails left as open segments, the outer boundary dropped,
// and the command on a drawing with its one undo step.
#include "plan/line_merge.h"

#include "drawing_view_test_support.h"

#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/line_type.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using vialtro::testing::TDrawingProject;

namespace {

// Feeds small sets of lines to the merge and checks the outlines by their number, vertex count and
// area. A closed outline comes back with its first point repeated at the end, and what bounds no
// area comes back as open segments of two points. The last part runs the command on a real
// drawing, where the selected lines are replaced and a single undo brings them back.
TMergeLine Line(std::vector<TRealPoint> points, bool closed = false, int32_t parent = 0)
{
    return TMergeLine{std::move(points), closed, parent};
}

// Counts the closed or the open outlines, as the flag says, so a test can check both kinds apart.
int Count(const std::vector<TMergeOutline>& v, bool open)
{
    int n = 0;
    for (const TMergeOutline& o : v)
        n += o.Open == open;
    return n;
}

// The shoelace sum, which needs the first point repeated at the end since it adds no closing side.
// A square of side 10 sums to 200 either way round, and half of the absolute value is 100. An
// empty list gives 0.
double Area(const std::vector<TRealPoint>& p)
{
    double a = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        a += p[i].xi * p[i + 1].yi - p[i + 1].xi * p[i].yi;
    return std::fabs(a) / 2;
}

TEST(LineMerge, ASquareGivesOneOutlineOfFiveVertices)
{
    const auto out = MergeIntoClosedOutlines({Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)});
    // Only one outline: the boundary seen from outside, which has the same four sides, must not
    // come back as a second one.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].Open);
    ASSERT_EQ(out[0].Points.size(), 5u);
    EXPECT_DOUBLE_EQ(out[0].Points.front().xi, out[0].Points.back().xi);
    EXPECT_DOUBLE_EQ(out[0].Points.front().yi, out[0].Points.back().yi);
    EXPECT_DOUBLE_EQ(Area(out[0].Points), 100);
}

TEST(LineMerge, ASquareOfFourLinesDrawnAnyWay)
{
    // The four sides run in mixed directions and in no drawing order, so the merge has to join
    // them by their ends and not by their sequence.
    const auto out = MergeIntoClosedOutlines({Line({{0, 0}, {10, 0}}), Line({{10, 10}, {10, 0}}),
                                              Line({{10, 10}, {0, 10}}), Line({{0, 0}, {0, 10}})});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Points.size(), 5u);
    EXPECT_DOUBLE_EQ(Area(out[0].Points), 100);
}

TEST(LineMerge, ATailIsLeftAsOpenSegments)
{
    const auto out = MergeIntoClosedOutlines(
        {Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), Line({{10, 10}, {15, 15}, {20, 15}})});
    EXPECT_EQ(Count(out, false), 1);
    EXPECT_EQ(Count(out, true), 2);
    // The tail of three points comes back as two separate segments of two points, not as one line.
    for (const TMergeOutline& o : out)
        EXPECT_EQ(o.Points.size(), o.Open ? 2u : 5u);
}

TEST(LineMerge, TwoSquaresSharingASideGiveTwoOutlines)
{
    // The side at x = 10 occurs in both squares. It has to serve both cells, and the 20 by 10
    // rectangle around them must not be returned, which the area of 100 for each confirms.
    const auto out = MergeIntoClosedOutlines(
        {Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), Line({{10, 0}, {20, 0}, {20, 10}, {10, 10}}, true)});
    ASSERT_EQ(Count(out, false), 2);
    EXPECT_EQ(Count(out, true), 0);
    for (const TMergeOutline& o : out)
        EXPECT_DOUBLE_EQ(Area(o.Points), 100);
}

TEST(LineMerge, IdenticalAndReversedSegmentsLeaveOne)
{
    // The square's bottom drawn twice more, once reversed.
    const auto out = MergeIntoClosedOutlines({Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true),
                                              Line({{0, 0}, {10, 0}}), Line({{10, 0}, {0, 0}})});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Points.size(), 5u);
}

TEST(LineMerge, ASegmentOnAnotherIsRemovedAndOverlapsTrimmed)
{
    // A piece lying on the bottom side, and a bottom of two overlapping halves.
    auto out = MergeIntoClosedOutlines({Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), Line({{2, 0}, {5, 0}})});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Points.size(), 5u);
    // The two halves overlap from x = 4 to 6 and together make the bottom from 0 to 10; the third
    // line closes the square without its closed flag.
    out = MergeIntoClosedOutlines(
        {Line({{0, 0}, {6, 0}}), Line({{4, 0}, {10, 0}}), Line({{10, 0}, {10, 10}, {0, 10}, {0, 0}})});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(Area(out[0].Points), 100);
}

TEST(LineMerge, AnXIsSplitIntoFourOpenSegments)
{
    const auto out = MergeIntoClosedOutlines({Line({{0, 0}, {10, 10}}), Line({{0, 10}, {10, 0}})});
    ASSERT_EQ(out.size(), 4u);
    for (const TMergeOutline& o : out) {
        EXPECT_TRUE(o.Open);
        // Either end may lie at the crossing (5, 5), as the direction of a split piece is not
        // fixed.
        const bool atCentre = (std::fabs(o.Points[0].xi - 5) < 1e-9 && std::fabs(o.Points[0].yi - 5) < 1e-9) ||
                              (std::fabs(o.Points[1].xi - 5) < 1e-9 && std::fabs(o.Points[1].yi - 5) < 1e-9);
        EXPECT_TRUE(atCentre);
    }
}

TEST(LineMerge, ACrossThroughASquareGivesFourCells)
{
    // The cross ends in the middle of the sides, so those are split at 5 as well: four cells of 5
    // by 5, each with an area of 25.
    const auto out = MergeIntoClosedOutlines({Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true),
                                              Line({{5, 0}, {5, 10}}), Line({{0, 5}, {10, 5}})});
    ASSERT_EQ(Count(out, false), 4);
    EXPECT_EQ(Count(out, true), 0);
    for (const TMergeOutline& o : out)
        EXPECT_NEAR(Area(o.Points), 25, 1e-9);
}

TEST(LineMerge, VerticesCloserThanTheToleranceMakeNoSegment)
{
    // Two of the six vertices lie 1e-7 and 2e-7 from a neighbour. They are merged into it, which
    // leaves four corners and the repeated first one.
    const auto out =
        MergeIntoClosedOutlines({Line({{0, 0}, {10, 0}, {10, 1e-7}, {10, 10}, {0, 10}, {0, 10 + 2e-7}}, true)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Points.size(), 5u);
}

TEST(LineMerge, ALongChainOfTailsDoesNotExhaustTheStack)
{
    std::vector<TRealPoint> tail;
    // The zigzag starts at the square's corner (10, 10) and leads away from it. Its 100000 points
    // make 99999 segments, far too many for a removal that calls itself once for each segment.
    for (int i = 0; i < 100000; ++i)
        tail.push_back({10.0 + i, 10.0 + (i % 2)});
    const auto out = MergeIntoClosedOutlines({Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), Line(tail)});
    EXPECT_EQ(Count(out, false), 1);
    EXPECT_EQ(Count(out, true), 99999);
}

// Puts lines on the default layer of a real drawing and selects them, since the command works on
// the view's selection.
struct LineMergeCommand : ::testing::Test {
    void SetUp() override { CreateLineTypes(); }
    void TearDown() override { FreeLineTypes(); }
    TDrawingLine* Line(std::initializer_list<TRealPoint> points, bool closed = false)
    {
        TDrawingLine* l = P.Drawing->GetDefaultLayer()->NewLine();
        for (const TRealPoint& p : points)
            l->AddPoint(-1, p.xi, p.yi, 0, false);
        l->Closed = closed;
        // A colour other than that of open segments, so that results and restored originals can be
        // told apart.
        l->Color = 0x00FF00;
        P.View->SelectItem(*l);
        return l;
    }
    size_t Lines() const { return static_cast<size_t>(P.Drawing->GetDefaultLayer()->Count()); }
    // Gives null for an item that is not a line, so callers check the pointer first.
    TDrawingLine* At(int32_t i) const { return dynamic_cast<TDrawingLine*>(P.Drawing->GetDefaultLayer()->Item(i)); }
    TDrawingProject P;
};

TEST_F(LineMergeCommand, ReplacesTheSelectionInOneUndoStep)
{
    Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    Line({{10, 10}, {20, 20}});
    ASSERT_EQ(Lines(), 2u);
    MergeLinesIntoClosedLines(*P.View, P.Project.OrizUndo.get());
    // The count is 2 before and after, so it proves nothing alone; the colours and vertex counts
    // below show that the lines were replaced.
    ASSERT_EQ(Lines(), 2u);
    int blue = 0, green = 0;
    for (int32_t i = 0; i < 2; ++i) {
        TDrawingLine* l = At(i);
        ASSERT_NE(l, nullptr);
        if (l->Color == OpenSegmentColor) {
            ++blue;
            EXPECT_EQ(l->Count(), 2);
        } else {
            ++green;
            EXPECT_EQ(l->Count(), 5);
            // The outline is closed by its fifth vertex, equal to the first, and not by the flag;
            // with both, the closing side would be there twice.
            EXPECT_FALSE(l->Closed);
        }
    }
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(green, 1);
    // The outline is selected, the open segment is not.
    ASSERT_EQ(P.View->Selection().size(), 1u);
    EXPECT_NE(dynamic_cast<TDrawingLine*>(P.View->Selection()[0])->Color, OpenSegmentColor);
    // One call has to undo the removal of the old lines and the adding of the new ones together.
    ASSERT_TRUE(P.Project.OrizUndo->UndoAction());
    ASSERT_EQ(Lines(), 2u);
    for (int32_t i = 0; i < 2; ++i) {
        TDrawingLine* l = At(i);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Color, 0x00FF00);
        // The original square has 4 vertices and its merged outline 5, so this tells the restored
        // lines from the result.
        EXPECT_TRUE(l->Count() == 4 || l->Count() == 2);
    }
}

}  // namespace
