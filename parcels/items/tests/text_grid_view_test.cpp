// The label grid drawn by its view item into an off-screen plan view: the
// overlapping label hidden, and nothing at all once the view is zoomed out
// to a scale of 0.2 or below.
#include "parcels/items/text_grid_view.h"

#include "drawing_test_support.h"
#include "graphics/generic_output.h"
#include "grx_test_support.h"
#include "parcels/items/text_grid.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::parcels;
using namespace vialtro::testing;

namespace {

class TextGridInAView : public ::testing::Test, public TViewFixture, public TViewTarget {
protected:
    void TearDown() override { polyra::vcSetContext(nullptr); }
    // The labels drawn over a black surface at the scale: the lit pixels.
    int64_t DrawAt(double Scale)
    {
        View->SetViewPosition(0, 0);
        View->SetViewScale(Scale);
        View->ChangeWorld();
        Paint(*View);
        Off->Surface->Fill(0, 1);
        Item.Draw();
        int64_t lit = 0;
        for (uint32_t p : polyra::testing::SurfacePixels(*Off->Surface))
            lit += (p & 0xFFFFFFu) != 0;
        return lit;
    }
    TTextGrid Grid{1, 0};
    TTextGridView Item{&Project};
};

}  // namespace

TEST_F(TextGridInAView, LabelsKeepTheirPlaceAndAreNotDrawnWhenZoomedFarOut)
{
    Open(*View, 200, 100);
    Item.Grid = &Grid;
    TTextGridItem* a = Grid.Items.AddAfterLast("1234", {0, 0});
    TTextGridItem* b = Grid.Items.AddAfterLast("5678", {1, 1});
    TTextGridItem* c = Grid.Items.AddAfterLast("9", {-60, 20});
    const int64_t lit = DrawAt(1);
    EXPECT_GT(lit, 0) << "no label was drawn";
    EXPECT_TRUE(TTextGrid::Shown(*a));
    EXPECT_FALSE(TTextGrid::Shown(*b)) << "the label over the first one is drawn";
    EXPECT_TRUE(TTextGrid::Shown(*c));
    EXPECT_TRUE(a->Measured());
    EXPECT_GT(a->TextRect.X2 - a->TextRect.X1, 0);
    EXPECT_EQ(Grid.Grx, View);
    // Zoomed in the two labels part; the box keeps its screen size.
    const double width = a->TextPos2.X - a->TextPos1.X;
    DrawAt(40);
    EXPECT_TRUE(TTextGrid::Shown(*b));
    EXPECT_DOUBLE_EQ(a->TextPos2.X - a->TextPos1.X, width);
    EXPECT_EQ(DrawAt(0.2), 0) << "drawn at the scale of 0.2";
    EXPECT_EQ(DrawAt(0.05), 0);
}

namespace {

class TTextLog final : public TGenericOutput {
public:
    TTextLog() : TGenericOutput(nullptr) {}
    void PrnStringSimpleText(const std::string& Text, polyra::vcTRectAlignment, const std::string&, int32_t, double,
                             double, double, double, double) override
    {
        Log += Text + ";";
    }
    std::string Log;
};

}  // namespace

TEST_F(TextGridInAView, OnlyAViewThatPrintsItsLabelsPutsThemOnPaper)
{
    Open(*View, 200, 100);
    Item.Grid = &Grid;
    Grid.Items.AddAfterLast("1000", {0, 0});
    Grid.Items.AddAfterLast("1001", {0.1, 0})->SetIgnore(true);
    TTextLog out;
    View->Prn = &out;
    Item.Print();
    EXPECT_EQ(out.Log, "");
    Item.PrintLabels = true;
    Item.Print();
    // Hidden and ignored labels print too.
    EXPECT_EQ(out.Log, "1000;1001;");
    View->Prn = nullptr;
}
