// The label grid: overlapping labels hidden in list order, the choice kept
// while panning and made again on a zoom, equal boxes both shown, texts
// measured again after a change, ignored labels left out, the cell grid
// bounded, and the view that draws nothing when zoomed far out.
#include "parcels/items/text_grid.h"

#include "parcels/items/text_grid_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

// A view that maps world to screen by a scale and an offset, and measures a
// text as 10 pixels per character by 10 pixels, anchored at its top left.
struct TFakeView {
    double Scale = 1, OffsetX = 0, OffsetY = 0;
    double Width = 1000, Height = 1000;
    int Measures = 0;
    TTextLayoutView Get()
    {
        TTextLayoutView v;
        v.ToScreen = [this](const polyra::vcTVector2& p) {
            return polyra::vcTVector2{p.X * Scale + OffsetX, p.Y * Scale + OffsetY};
        };
        v.Measure = [this](const std::string& text) {
            ++Measures;
            polyra::vcTRectangle r{};
            r.X1 = 0;
            r.Y1 = 0;
            r.X2 = 10.0 * static_cast<double>(text.size());
            r.Y2 = 10;
            return r;
        };
        v.Width = Width;
        v.Height = Height;
        v.Scale = Scale;
        return v;
    }
};

std::string ShownTexts(const TTextGrid& g)
{
    std::string s;
    for (auto* n = g.Items.First(); n; n = static_cast<TTextGridItem*>(n->Next()))
        if (TTextGrid::Shown(*n))
            s += n->Text() + " ";
    return s;
}

}  // namespace

TEST(TextGrid, AFreshGridAndLabel)
{
    TTextGrid g(1, 0);
    EXPECT_EQ(g.FixedFont(), "Arial");
    EXPECT_EQ(g.FixedFontHeight(), 8);
    EXPECT_EQ(g.FixedFontAlign(), polyra::vcalTopLeft);
    EXPECT_TRUE(g.FixedFontChanged());
    EXPECT_EQ(g.Size, 0);
    EXPECT_EQ(g.Columns, 0);
    TTextGridItem* n = g.Items.AddAfterLast("12", {5, 6});
    EXPECT_FALSE(n->Ignore());
    EXPECT_FALSE(n->Visible());
    EXPECT_FALSE(n->Measured());
    EXPECT_EQ(n->Point.X, 5);
    EXPECT_EQ(g.Items.Count(), 1);
}

TEST(TextGrid, TheFirstOfTwoOverlappingLabelsIsShownUntilTheZoomChanges)
{
    TTextGrid g(1, 0);
    g.Items.AddAfterLast("AAAA", {100, 100});  // 40 x 10 pixels
    g.Items.AddAfterLast("BBBB", {120, 105});  // its top left inside A
    g.Items.AddAfterLast("CCCC", {400, 400});
    TFakeView v;
    g.Layout(v.Get());
    EXPECT_EQ(ShownTexts(g), "AAAA CCCC ");
    // A pan keeps the choice, even where the labels no longer overlap.
    g.Items.First()->Point = {0, 0};
    v.OffsetX = 50;
    g.Layout(v.Get());
    EXPECT_EQ(ShownTexts(g), "AAAA CCCC ");
    // A zoom chooses again: at scale 2 A and B are apart (A went to 0, 0).
    v.Scale = 2;
    g.Layout(v.Get());
    EXPECT_EQ(ShownTexts(g), "AAAA BBBB CCCC ");
    // PreviousSetting forces a new choice at the same scale.
    // PreviousSetting forces a new choice at the same scale: A moved so that
    // B's top left lies inside it again.
    g.Items.First()->Point = {118, 103};
    g.PreviousSetting = 1;
    g.Layout(v.Get());
    EXPECT_EQ(ShownTexts(g), "AAAA CCCC ");
}

TEST(TextGrid, EqualBoxesAreBothShownAndACornerOnTheEdgeDoesNotHide)
{
    TTextGrid g(1, 0);
    g.Items.AddAfterLast("AAAA", {100, 100});
    g.Items.AddAfterLast("BBBB", {100, 100});
    g.Items.AddAfterLast("CCCC", {140, 100});  // touches A's right side
    TFakeView v;
    g.Layout(v.Get());
    EXPECT_EQ(ShownTexts(g), "AAAA BBBB CCCC ");
}

TEST(TextGrid, ChangedTextsAreMeasuredAgainAndIgnoredLabelsTakeNoPart)
{
    TTextGrid g(1, 0);
    TTextGridItem* a = g.Items.AddAfterLast("A", {100, 100});
    TTextGridItem* b = g.Items.AddAfterLast("BBBB", {105, 105});  // its top left inside A
    TTextGridItem* off = g.Items.AddAfterLast("OFF", {5000, 5000});
    TFakeView v;
    g.Layout(v.Get());
    EXPECT_EQ(v.Measures, 3);
    EXPECT_EQ(ShownTexts(g), "A ") << "B's corner lies inside A";
    EXPECT_FALSE(off->Visible());
    g.Layout(v.Get());
    EXPECT_EQ(v.Measures, 3) << "measured again without a change";
    a->SetText("AAAAAAAA");
    EXPECT_FALSE(a->Measured());
    g.Layout(v.Get());
    EXPECT_EQ(v.Measures, 4);
    EXPECT_EQ(a->TextPos2.X, 180);
    // An ignored label neither hides nor shows.
    a->SetIgnore(true);
    g.PreviousSetting = 1;
    g.Layout(v.Get());
    EXPECT_EQ(ShownTexts(g), "BBBB ");
    for (const auto& column : g.Cells)
        for (const TTextGridCell& cell : column)
            for (const TTextGridItem* n : cell.Item)
                EXPECT_NE(n, a) << "an ignored label took a cell";
    (void)b;
}

TEST(TextGrid, TheCellGridStaysBoundedForAColumnOfLabelsAndPlacesThatAreNotFinite)
{
    TTextGrid g(0, 0);
    for (int i = 0; i < 2000; ++i)
        g.Items.AddAfterLast("X", {0, 20.0 * i});
    g.Items.AddAfterLast("far", {NAN, 0});
    g.Items.AddAfterLast("huge", {1e308, 1e308});
    TFakeView v;
    v.Scale = 10;
    g.Layout(v.Get());
    EXPECT_LE(static_cast<int64_t>(g.Columns) * g.Rows, int64_t{TTextGrid::CellsAcross} * TTextGrid::CellsAcross);
    EXPECT_GE(g.Columns, 1);
    EXPECT_GE(g.Rows, 1);
    int shown = 0;
    for (auto* n = g.Items.First(); n; n = static_cast<TTextGridItem*>(n->Next()))
        shown += TTextGrid::Shown(*n);
    // Labels 200 pixels apart in a 1000-pixel view: the first five.
    EXPECT_EQ(shown, 5);
    // No labels at all: the unit extent.
    TTextGrid empty(0, 0);
    empty.Layout(v.Get());
    EXPECT_EQ(empty.X1, 0);
    EXPECT_EQ(empty.Columns, TTextGrid::CellsAcross);
    EXPECT_EQ(empty.Rows, TTextGrid::CellsAcross);
}

TEST(TextGridView, ItsLimitsAreTheAnchorsAndWithoutAViewNothingIsDrawn)
{
    TTextGrid g(1, 0);
    g.Items.AddAfterLast("1", {10, 20});
    g.Items.AddAfterLast("2", {-5, 40});
    TTextGridView view;
    view.Grid = &g;
    view.ReCalcLimits();
    EXPECT_EQ(view.GetminX(), -5);
    EXPECT_EQ(view.GetmaxX(), 10);
    EXPECT_EQ(view.GetminY(), 20);
    EXPECT_EQ(view.GetmaxY(), 40);
    view.Draw();  // no view: nothing, and no layout
    EXPECT_FALSE(g.Items.First()->Measured());
}
