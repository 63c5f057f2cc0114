// Painting a sight-distance curve on an engine surface and writing it into
// a drawing layer: where the line breaks, what an all-invalid curve leaves
// and the node labels.
#include "road/sight/curve_view.h"

#include "drawing_test_support.h"
#include "engine/state_setters.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace vialtro::sight {
namespace {

// Nodes are appended in the order given; `invalid` holds zero-based positions in that order, and a
// position past the last node marks nothing.
std::unique_ptr<TCurve> CurveOf(std::initializer_list<std::pair<double, double>> points,
                                std::initializer_list<int> invalid = {})
{
    auto c = std::make_unique<TCurve>(16);
    for (auto [x, y] : points)
        c->AddAfterLast(x, y);
    int i = 0;
    // The flag is or-ed so that a later entry can't clear an earlier match: with {0, 1, 2}, node 0
    // is set by k = 0 and would be lost again at k = 1.
    for (pCurveNode n = c->First(); n; n = n->fNext, ++i)
        for (int k : invalid)
            n->fInvalid = n->fInvalid || k == i;
    return c;
}

// The point counts of the layer's line items, in order.
std::vector<int32_t> LineSizes(const TDrawingLayer& layer)
{
    // Items that are not lines are skipped, so a position in the result equals the layer's item
    // index only when the layer holds nothing but lines.
    std::vector<int32_t> sizes;
    for (int32_t i = 0; i < layer.Count(); ++i)
        if (const auto* line = dynamic_cast<const TDrawingLine*>(layer.Item(i)))
            sizes.push_back(line->Count());
    return sizes;
}

TEST(CurveView, ANodeLabelIsItsNumberAndItsChainageWithThreeDecimals)
{
    EXPECT_EQ(TCurveView::NodeLabel(12, 1250), "(12) 1250.000");
    EXPECT_EQ(TCurveView::NodeLabel(0, -0.5), "(0) -0.500");
}

TEST(CurveView, LayerLinesBreakAtInvalidNodesUnlessToldOtherwiseAndTheScaledFormsAlways)
{
    // Node 2 of the four is invalid, so a broken curve leaves nodes 0 and 1 in one line and node 3
    // alone in another, hence the sizes {2, 1}.
    const auto c = CurveOf({{0, 10}, {10, 20}, {20, 30}, {30, 40}}, {2});
    TCurveView view;
    view.LineColor = 0xFF123456;
    {
        TDrawingLayer layer(nullptr);
        view.Drawing(*c, layer);
        EXPECT_EQ(LineSizes(layer), (std::vector<int32_t>{2, 1}));
        const auto* first = dynamic_cast<const TDrawingLine*>(layer.Item(0));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Color, 0x123456);  // the alpha byte cleared
    }
    view.SkipInvalid = false;
    {
        TDrawingLayer layer(nullptr);
        view.Drawing(*c, layer);
        EXPECT_EQ(LineSizes(layer), (std::vector<int32_t>{4}));
        TDrawingLayer scaled(nullptr);
        // SkipInvalid is still false here, yet the line must break. Node 1 has Y = 20, which the
        // factor 2 turns into 40.
        view.DrawingMULY(*c, 2, scaled);
        EXPECT_EQ(LineSizes(scaled), (std::vector<int32_t>{2, 1}));
        const auto* line = dynamic_cast<const TDrawingLine*>(scaled.Item(0));
        EXPECT_EQ(line->GetPointY(1), 40);
        TDrawingLayer shifted(nullptr);
        view.DrawingADDY(*c, -5, shifted);
        // Item 1 is the line after the break; its only point is node 3, whose Y of 40 shifted by
        // -5 gives 35.
        EXPECT_EQ(dynamic_cast<const TDrawingLine*>(shifted.Item(1))->GetPointY(0), 35);
    }
    // All invalid: one empty line for each node plus the first.
    view.SkipInvalid = true;
    const auto dead = CurveOf({{0, 1}, {5, 2}, {9, 3}}, {0, 1, 2});
    TDrawingLayer layer(nullptr);
    view.Drawing(*dead, layer);
    EXPECT_EQ(LineSizes(layer), (std::vector<int32_t>{0, 0, 0, 0}));
    // An empty curve writes nothing.
    TCurve empty(4);
    TDrawingLayer none(nullptr);
    view.Drawing(empty, none);
    EXPECT_EQ(none.Count(), 0);
}

class CurveViewPaint : public polyra::testing::TDrawingTest {};

TEST_F(CurveViewPaint, AnAllInvalidCurvePaintsItsMarkersButNoLine)
{
    Open(64, 48, 0);
    const auto live = CurveOf({{5, 5}, {30, 20}, {58, 40}});
    const auto dead = CurveOf({{5, 5}, {30, 20}, {58, 40}}, {0, 1, 2});
    TCurveView view;
    view.EnumEdges = false;
    view.LineColor = 0xFFFF0000;
    view.DrawMarkers = false;
    // The valid curve goes first to show that a line does reach the surface with these settings;
    // without it, the zero count for the invalid curve would prove nothing.
    view.Draw(*live);
    EXPECT_GT(CountOther(0), 20);

    // Wipes the first curve's pixels, which would otherwise be counted for the second.
    Surface->Fill(0, 1);
    polyra::vcSetTransformation(false);
    view.Draw(*dead);
    EXPECT_EQ(CountOther(0), 0);

    view.DrawMarkers = true;
    view.MarkerType = 4;
    polyra::vcSetTransformation(false);
    view.Draw(*dead);
    const int32_t markers = CountOther(0);
    EXPECT_GT(markers, 0);
    // The markers only: nothing between the nodes.
    EXPECT_EQ(Pixel(17, 12), 0u);
    // (44, 30) is the midpoint of the second segment, and (17, 12) the midpoint of the first cut
    // to whole pixels, so a line drawn there by mistake would show up.
    EXPECT_EQ(Pixel(44, 30), 0u);
}

}  // namespace
}  // namespace vialtro::sight
