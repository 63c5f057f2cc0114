// The clip helpers, the rectangle list, the arc builder, the scissor of
// both back ends and the tool-bar icons of the in-view panels.
#include "view3d/panels/panel_drawing.h"

#include "drawing_test_support.h"

#include "engine/state.h"
#include "engine/viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vialtro::panels3d {
namespace {

using namespace polyra;

// The corners are taken as given, with no ordering, so Rect(10, 0, 0, 10) stays inverted and can
// serve as an empty clip.
TRectangle Rect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { return {true, {{{X1, Y1}}}, {{{X2, Y2}}}}; }

// Only the first difference is widened, which is enough to make the product 64 bits. A rectangle
// inverted in one direction gives a negative area, one without width or height gives 0, and both
// fail the check for more than 0 further down.
int64_t Area(const TRectangle& R) { return int64_t(R.P2.X - R.P1.X) * (R.P2.Y - R.P1.Y); }

// The comparisons are strict, so rectangles that merely touch do not overlap: with x from 10 to 20
// and from 20 to 30, the test 20 < 20 fails.
bool Overlap(const TRectangle& A, const TRectangle& B)
{
    return A.P1.X < B.P2.X && B.P1.X < A.P2.X && A.P1.Y < B.P2.Y && B.P1.Y < A.P2.Y;
}

// Left and top edges count as inside, right and bottom ones do not, so a point on an edge shared
// by two pieces belongs to one of them. Entries that are not Valid still lie within RectangleCount
// and have to be skipped.
bool Inside(const TRectangleList& L, double X, double Y)
{
    for (int32_t i = 0; i < L.RectangleCount; ++i) {
        const TRectangle& r = L.Rectangles[size_t(i)];
        if (r.Valid && r.P1.X <= X && X < r.P2.X && r.P1.Y <= Y && Y < r.P2.Y)
            return true;
    }
    return false;
}

TEST(PanelClipRectangle, AnEmptyClipRejectsEvenARectangleInsideIt)
{
    TRectangle r = Rect(5, 5, 6, 6);
    const TRectangle before = r;
    // In x the rectangle runs from 5 to 6, between the clip's swapped edges 10 and 0. Comparing it
    // with the two edges as if they were in order could accept it, so this case and the next,
    // inverted in y, pin the refusal.
    EXPECT_FALSE(PanelClipRectangle(Rect(10, 0, 0, 10), r));
    EXPECT_FALSE(PanelClipRectangle(Rect(0, 10, 10, 0), r));
    EXPECT_FALSE(PanelClipRectangle(Rect(20, 20, 30, 30), r));
    EXPECT_EQ(r.P1.X, before.P1.X);
    EXPECT_EQ(r.P2.Y, before.P2.Y);
    // An accepted rectangle is cut in place: x goes from -5..40 to 0..10, while y from 2 to 8
    // already fits and stays.
    TRectangle s = Rect(-5, 2, 40, 8);
    ASSERT_TRUE(PanelClipRectangle(Rect(0, 0, 10, 10), s));
    EXPECT_EQ(s.P1.X, 0);
    EXPECT_EQ(s.P1.Y, 2);
    EXPECT_EQ(s.P2.X, 10);
    EXPECT_EQ(s.P2.Y, 8);
}

TEST(TRectangleList, SubtractingACoveringOrTouchingRectangleLeavesNoEmptyPieces)
{
    TRectangleList list;
    list.Add(Rect(10, 10, 20, 20));
    list.Subtract(Rect(0, 0, 30, 30));
    // The covered entry is still counted and just loses its Valid mark, which is why code walking
    // the list has to test that mark.
    EXPECT_EQ(list.RectangleCount, 1);
    EXPECT_FALSE(list.Rectangles[0].Valid);

    TRectangleList edge;
    edge.Add(Rect(10, 10, 20, 20));
    edge.Subtract(Rect(20, 10, 30, 20));  // shares the right edge only
    int64_t area = 0;
    for (int32_t i = 0; i < edge.RectangleCount; ++i)
        if (edge.Rectangles[size_t(i)].Valid) {
            EXPECT_GT(Area(edge.Rectangles[size_t(i)]), 0);
            area += Area(edge.Rectangles[size_t(i)]);
        }
    // The full 10 by 10 must survive. Into how many pieces it is cut is left open, as long as none
    // of them is empty.
    EXPECT_EQ(area, 100);
}

TEST(TRectangleList, InsertOverTwoEntriesKeepsDisjointPiecesWithTheSameUnion)
{
    TRectangleList list;
    list.Insert({{{0, 0}}}, {{{20, 20}}});
    list.Insert({{{30, 0}}}, {{{50, 20}}});
    // This one overlaps the first entry in x 10..20, y 10..20 and the second in x 30..40, y
    // 10..20, and also fills part of the gap between them.
    list.Insert({{{10, 10}}}, {{{40, 30}}});
    int32_t valid = 0;
    for (int32_t i = 0; i < list.RectangleCount; ++i) {
        const TRectangle& a = list.Rectangles[size_t(i)];
        if (!a.Valid)
            continue;
        ++valid;
        EXPECT_LT(a.P1.X, a.P2.X);
        EXPECT_LT(a.P1.Y, a.P2.Y);
        for (int32_t k = i + 1; k < list.RectangleCount; ++k) {
            if (list.Rectangles[size_t(k)].Valid) {
                EXPECT_FALSE(Overlap(a, list.Rectangles[size_t(k)])) << i << " " << k;
            }
        }
    }
    // A lower bound, since the way the overlaps are cut up is not fixed by this test.
    EXPECT_GE(valid, 3);
    const TRectangle areas[3] = {Rect(0, 0, 20, 20), Rect(30, 0, 50, 20), Rect(10, 10, 40, 30)};
    // Sampling at half units keeps the points off the integer edges, so edge rules cannot blur the
    // result. The grid reaches 51.5 by 31.5, beyond the union's 50 by 30, and so also catches
    // pieces that stick out.
    for (double y = 0.5; y < 32; y += 1)
        for (double x = 0.5; x < 52; x += 1) {
            bool inUnion = false;
            for (const TRectangle& r : areas)
                inUnion = inUnion || (r.P1.X <= x && x < r.P2.X && r.P1.Y <= y && y < r.P2.Y);
            EXPECT_EQ(Inside(list, x, y), inUnion) << x << " " << y;
        }
}

TEST(TRectangleList, ClearKeepsTheGrownArray)
{
    TRectangleList list;
    for (int32_t i = 0; i < 300; ++i)
        list.Add(Rect(i, 0, i + 1, 1));
    // The array holds more slots than entries, 512 for 300 here, so the number of entries has to
    // be taken from RectangleCount and not from size().
    EXPECT_EQ(list.Rectangles.size(), 512u);
    list.Clear();
    EXPECT_EQ(list.RectangleCount, 0);
    EXPECT_EQ(list.Rectangles.size(), 512u);
}

TEST(PanelAddQuarterArc, AQuarterHasSevenPointsEndingExactlyAtTheEndAngle)
{
    // Quarter q runs from q to q + 1 right angles. For q = 1 that is from (100, 58) to (92, 50)
    // around the centre (100, 50). The arc goes into the list PanelPolygonPoints returns, hence
    // the Clear before each run.
    for (int32_t q = 0; q < 4; ++q) {
        TPanelPolygonPoints& points = PanelPolygonPoints();
        points.Clear();
        PanelAddQuarterArc(q, 100, 50, 8);
        ASSERT_EQ(points.Count, 7);
        const double end = (q + 1) * std::numbers::pi / 2;
        EXPECT_DOUBLE_EQ(points.Points[6].X, 100 + 8 * std::cos(end));
        EXPECT_DOUBLE_EQ(points.Points[6].Y, 50 + 8 * std::sin(end));
        EXPECT_DOUBLE_EQ(points.Points[0].X, 100 + 8 * std::cos(q * std::numbers::pi / 2));
    }
    // Quadrant 0 is the lower right with y down.
    PanelPolygonPoints().Clear();
    PanelAddQuarterArc(0, 0, 0, 10);
    // Point 3 is the middle one of the seven. At the two ends one coordinate is about 0, so their
    // signs would not tell the quadrant.
    EXPECT_GT(PanelPolygonPoints().Points[3].X, 0);
    EXPECT_GT(PanelPolygonPoints().Points[3].Y, 0);
}

class PanelClip : public polyra::testing::TDrawingTest { };

TEST_F(PanelClip, TheSoftwareScissorIsFourPixelsWiderAndTaller)
{
    Open(100, 100);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    vcGetScissor(x1, y1, x2, y2);
    const int32_t before[4] = {x1, y1, x2, y2};
    // With true the rectangle grows by 2 on each side: 20..60 becomes 18..62 and 30..70 becomes
    // 28..72, which is 44 both ways.
    PanelBeginClip(Rect(20, 30, 60, 70), true);
    vcGetScissor(x1, y1, x2, y2);
    EXPECT_EQ(x1, 18);
    EXPECT_EQ(y1, 28);
    EXPECT_EQ(x2 - x1, 40 + 4);
    EXPECT_EQ(y2 - y1, 40 + 4);
    PanelEndClip();
    vcGetScissor(x1, y1, x2, y2);
    // Ending the clip has to bring back the scissor that was set before it began, not merely widen
    // it.
    EXPECT_EQ(x1, before[0]);
    EXPECT_EQ(x2, before[2]);
    PanelBeginClip(Rect(20, 30, 60, 70), false);
    vcGetScissor(x1, y1, x2, y2);
    EXPECT_EQ(x1, 20);
    EXPECT_EQ(y2, 70);
    PanelEndClip();
}

TEST(PanelIcons, EveryIconIsCentredOnTheOrigin)
{
    using TIconMaker = std::unique_ptr<vcTLineMesh> (*)();
    const TIconMaker makers[] = {PanelIconBack,     PanelIconForward,  PanelIconRoot,    PanelIconButtonsShown,
                                 PanelIconButtonsHidden, PanelIconExpand, PanelIconCollapse, PanelIconMinimize,
                                 PanelIconRestore,  PanelIconMaximize, PanelIconClose};
    // Matched to the makers by index, and the loop runs over the length of makers, so both lists
    // must change together.
    const int32_t lineCounts[] = {7, 7, 10, 3, 3, 12, 4, 3, 3, 4, 12};
    for (size_t i = 0; i < std::size(makers); ++i) {
        auto mesh = makers[i]();
        EXPECT_EQ(mesh->LineCount, lineCounts[i]) << i;
        const auto& box = mesh->BoundingBox;
        // The sum of two opposite edges is twice the centre, so 0 means centred whatever the
        // icon's size.
        EXPECT_NEAR(box.P1.X + box.P2.X, 0, 1e-9) << i;
        EXPECT_NEAR(box.P1.Y + box.P2.Y, 0, 1e-9) << i;
    }
    // The apex (5, 8) of the design grid lies 3 above the centre; the
    // mirrored minimise icon has it 3 below in mesh y.
    auto minimise = PanelIconMinimize(), restore = PanelIconRestore();
    EXPECT_NEAR(minimise->Vertices[2].Y, -3, 1e-9);
    EXPECT_NEAR(restore->Vertices[2].Y, 3, 1e-9);
}

}  // namespace
}  // namespace vialtro::panels3d
