// Text labels: the point label boxes, the contour label spacing, the grid's
// thinning, and the priority of contour labels over point labels.
#include "terrain/terrain.h"
#include "terrain/terrain_text_label.h"
#include "terrain/terrain_view_settings.h"
#include "terrain/text_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vialtro;
using polyra::vcTRectangle;
using polyra::vcTVector2;

namespace {

vcTVector2 V(double x, double y) { return {{{x, y}}}; }

// A view of scale 1 with y down: device (x, y) = (X, -Y); texts are boxes
// of 10 x 6 pixels centred at the cursor (the angle ignored).
class TFakeView : public TTerrainLabelView {
public:
    vcTVector2 TransformPoint(double X, double Y) const override { return V(X * Scale, -Y * Scale); }
    vcTVector2 InverseTransformPoint(const vcTVector2& P) const override { return V(P.X / Scale, -P.Y / Scale); }
    double InverseTransformDistance(const vcTVector2& D) const override { return std::hypot(D.X, D.Y) / Scale; }
    vcTRectangle TextBoundsAtCursor(const vcTVector2& P, double, const std::string&) const override
    {
        vcTRectangle r{};
        r.Left = P.X - 5;
        r.Right = P.X + 5;
        r.Top = P.Y - 3;
        r.Bottom = P.Y + 3;
        return r;
    }
    double Scale = 1;
};

struct TLabel : TTextGridLabel {
    TLabel(double l, double t, double r, double b)
    {
        Bounds.Left = l;
        Bounds.Top = t;
        Bounds.Right = r;
        Bounds.Bottom = b;
    }
};

}  // namespace

TEST(TerrainLabels, PointLabelBoxesFollowTheRequestedTexts)
{
    const vcTVector2 a = V(100, 50), n = V(30, 11), e = V(40, 12);
    const vcTRectangle only = PointTextLabelBounds(a, n, e, false, true);
    EXPECT_EQ(only.Left, 108);
    EXPECT_EQ(only.Top, 54);
    EXPECT_EQ(only.Bottom, 54 + 12 + 1);
    EXPECT_EQ(only.Right, 148);
    const vcTRectangle both = PointTextLabelBounds(a, n, e, true, true);
    EXPECT_EQ(both.Left, 108);
    EXPECT_EQ(both.Top, 50 - (11 + 4));
    EXPECT_EQ(both.Bottom, both.Top + 11 + 12 + 9);
    EXPECT_EQ(both.Right, 148);
    const vcTRectangle names = PointTextLabelBounds(a, n, e, true, false);
    EXPECT_EQ(names.Top, 35);
    EXPECT_EQ(names.Bottom, 46);
    EXPECT_EQ(names.Right, 138);
}

TEST(TerrainLabels, GridRejectsTouchingAndKeepsTheFirst)
{
    struct Case {
        double Gap;
        bool SecondRejected;
    };
    // Border 2: the bordered boxes touch at a gap of 4 and part above it.
    for (const Case& c : {Case{4, true}, Case{4.001, false}, Case{-1, true}}) {
        TTextGrid grid(1, 2);
        TLabel a(0, 0, 10, 10), b(10 + c.Gap, 0, 20 + c.Gap, 10);
        grid.ValidateLabels({&a, &b});
        EXPECT_FALSE(a.Rejected);
        EXPECT_EQ(b.Rejected, c.SecondRejected) << c.Gap;
    }
    // A rejected label blocks nothing.
    TTextGrid grid(1, 0);
    TLabel a(0, 0, 10, 10), b(8, 0, 18, 10), c(15, 0, 25, 10);
    grid.ValidateLabels({&a, &b, &c});
    EXPECT_TRUE(b.Rejected);
    EXPECT_FALSE(c.Rejected);
    // Small extents get cells of the minimum size; empty lists no cells.
    TTextGrid cells(64, 8);
    TLabel d(0, 0, 100, 20);
    cells.ValidateLabels({&d});
    EXPECT_EQ(cells.CellWidth, 64);
    EXPECT_EQ(cells.ColCount, 2);
    cells.ValidateLabels({});
    EXPECT_EQ(cells.ColCount, 0);
}

TEST(TerrainLabels, ContourSpacingsFiveAndTenOverTwoUnitSegmentsLabelSegmentsFourAndEleven)
{
    TTerrain t(nullptr);
    TTerrainContour& c = t.NewContour();
    for (int i = 0; i <= 14; ++i)
        c.NewPoint(-1, i * 2.0, 0);
    c.TextSizeElevation = V(1, 1);
    TTerrainViewSettings vs;
    vs.ContourSplines = false;
    TFakeView view;
    c.GenerateTextLabels(view, vs, 5, 10, 0.5);
    std::vector<int> labelled;
    for (int32_t i = 0; i < c.Count(); ++i)
        if (c.PointList[static_cast<size_t>(i)].TextLabel)
            labelled.push_back(i + 1);
    EXPECT_EQ(labelled, (std::vector<int>{4, 11}));
    const TTerrainTextLabel& l = *c.PointList[3].TextLabel;
    EXPECT_DOUBLE_EQ(l.PosWorld.X, 7);
    EXPECT_NEAR(l.U, (2 - 1.25) * 0.5 / 2, 1e-6);
}

TEST(TerrainLabels, LeftPointingSegmentsAreNotWrittenUpsideDown)
{
    TTerrain t(nullptr);
    TTerrainContour& c = t.NewContour();
    for (int i = 0; i < 4; ++i)
        c.NewPoint(-1, -i * 20.0, 0);
    TTerrainViewSettings vs;
    vs.ContourSplines = false;
    TFakeView view;
    c.GenerateTextLabels(view, vs, -1, 100, 1);
    ASSERT_NE(c.PointList[0].TextLabel, nullptr);
    EXPECT_NEAR(c.PointList[0].TextLabel->Angle, 0, 1e-6);
}

TEST(TerrainLabels, ContourLabelsBeatPointLabels)
{
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    TTerrainPoint& p = t.NewPoint();
    p.FX = 10;
    p.FY = -2;
    t.CreateTextLabelData(true);
    TTerrainPointTextData& data = *t.PointTextLabelData->Items(0);
    data.NameSize[0] = 20;
    data.NameSize[1] = 10;
    data.ElevationSize[0] = 20;
    data.ElevationSize[1] = 10;
    TTerrainContour& c = t.NewContour();
    for (int i = 0; i < 4; ++i)
        c.NewPoint(-1, i * 40.0, 0);
    TTerrainViewSettings vs;
    vs.ContourSplines = false;
    vs.HeightTextDistance = 1.5;  // s = 1: the first label after half a unit
    t.ReqContourElevations = true;
    t.ReqPointElevations = true;
    TFakeView view;
    // Labels need r < 0: the first segment only lowers r, the second gets it.
    t.GenerateTextLabels(view, vs);
    ASSERT_EQ(t.TextLabels.size(), 2u);
    EXPECT_EQ(t.TextLabels[0].get(), c.PointList[1].TextLabel) << "contour labels come first";
    EXPECT_EQ(t.TextLabels[1].get(), data.TextLabel);
    EXPECT_FALSE(t.TextLabels[0]->Rejected);
    // The point label (starting at x 18) overlaps the contour label at x 60
    // only once the point lies near it.
    EXPECT_FALSE(t.TextLabels[1]->Rejected);
    t.PointList[0].FX = 55;
    t.GenerateTextLabels(view, vs);
    ASSERT_EQ(t.TextLabels.size(), 2u);
    EXPECT_FALSE(t.TextLabels[0]->Rejected);
    EXPECT_TRUE(t.TextLabels[1]->Rejected);
}
