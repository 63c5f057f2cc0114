// The colour scale and volume legends on the plan view: bar sizes and label
// places, the range beside the bar, and the legends as the plan window shows
// them over a terrain coloured by elevation after a volume calculation.
#include "plan_test_support.h"
#include "terrain_test_support.h"

#include "plan/terrain_set_view_settings.h"
#include "plan/terrain_volume_legend.h"

#include "core/program_globals.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "terrain/color_scale2.h"
#include "terrain/color_scale_legend.h"
#include "terrain/scale_libraries.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"

#include "drawing_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vialtro;
using namespace vialtro::plan_test;
using polyra::testing::MatchesGolden;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Builds the shared tables and scales anew for each test and frees them in the reverse order of
// their creation. A test's local TPlanFixture is already destroyed when TearDown runs, so nothing
// in it may be needed there.
class PlanTerrainLegends : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        CreateBuiltInNumericalScales();
        CreateBuiltInColorScales();
    }
    void TearDown() override
    {
        // Unset before the shared resources go, so no drawing context stays current into the next
        // test.
        polyra::vcSetContext(nullptr);
        FreeBuiltInColorScales();
        FreeBuiltInNumericalScales();
        FreeLineTypes();
        FreeMarkerImages();
    }
};

// The client height the panel computed.
class TProbeLegend : public TColorScaleLegend {
public:
    using TColorScaleLegend::TColorScaleLegend;
    double Client() const { return ClientHeight; }
    // Meaningful only after CalculateSize, like the client height.
    double Caption() const { return CaptionWidth; }
};

// Gives every scale the same two colours however many limits it has, so differences between the
// cases come from the limits alone. Infinite limits are passed through as they are.
TColorScale2 Scale(std::initializer_list<double> values)
{
    TListOfReals v;
    for (double x : values)
        v.Append(x);
    TListOfColors c;
    c.Append({0, 0, 1});
    c.Append({1, 0, 0});
    TColorScale2 s;
    s.SetValues(v);
    s.SetColors(c);
    return s;
}

TEST_F(PlanTerrainLegends, BarSizesAndLabelPlacesFollowTheScale)
{
    TPlanFixture f;
    // The expected heights below are plain pixel numbers that hold at this scale only, so the test
    // stops here if it differs.
    ASSERT_EQ(f.View->DPIScale, 1);
    struct Case {
        TColorScale2 S;
        double RealHeight, Total;
    };
    // Each interval between finite limits takes 16 and each one with an infinite end takes 41. So
    // 0, 10, 20, 30 gives 3 * 16 = 48 with no tails, and -inf, 100, 200, +inf gives 16 real and 16
    // + 2 * 41 = 98 in total. With both ends infinite and nothing between them there is one tail,
    // not two.
    const Case cases[] = {{Scale({0, 10, 20, 30}), 48, 48},
                          {Scale({-Inf, 100, 200, Inf}), 16, 98},
                          {Scale({-Inf, 5, Inf}), 0, 82},
                          {Scale({-Inf, Inf}), 0, 41}};
    for (const Case& c : cases) {
        TProbeLegend l(f.View);
        // The legend is given the address of the scale, so the scale has to outlive the legend's
        // use of it.
        l.ColorScale = &c.S;
        l.CalculateSize();
        EXPECT_EQ(l.BarRealHeight, c.RealHeight);
        EXPECT_EQ(l.BarTotalHeight, c.Total);
        EXPECT_EQ(l.Client(), 2 * 8 + 2 * 16 + c.Total);
    }
    TProbeLegend l(f.View);
    l.ColorScale = &cases[0].S;
    l.CalculateSize();
    EXPECT_EQ(l.Client(), 96);
    // The difference is positive because positions grow downwards: a higher value sits higher on
    // the bar, 16 above the limit before it.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(l.GetBarPosition(10 * k) - l.GetBarPosition(10 * (k + 1)), 16);
    EXPECT_EQ(TColorScaleLegend::LimitText(30), "30.0");
    EXPECT_EQ(TColorScaleLegend::LimitText(-Inf), "-Άπειρο");
    // Both ends of [-inf, 5, +inf] sit at the bar's ends, 5 between the tails.
    TProbeLegend t(f.View);
    t.ColorScale = &cases[2].S;
    t.CalculateSize();
    EXPECT_EQ(t.GetBarPosition(Inf), t.Top + t.BarTop);
    EXPECT_EQ(t.GetBarPosition(-Inf), t.Top + t.BarBottom);
    // There is no finite interval here, so 5 lies just below the upper tail of 41. Positions
    // include the panel's own Top.
    EXPECT_EQ(t.GetBarPosition(5), t.Top + t.BarTop + 41);
}

TEST_F(PlanTerrainLegends, AllDataAboveTheScaleWidensThePanel)
{
    TPlanFixture f;
    const TColorScale2 s = Scale({100, 200, 300, 400});
    TProbeLegend inside(f.View), above(f.View);
    inside.TitleText = above.TitleText = "Έδαφος Υψόμετρα (m) και άλλα";
    for (TProbeLegend* l : {&inside, &above})
        l->ColorScale = &s;
    // 120 to 180 lies within the scale's 100 to 400, while 450 to 500 is wholly above it; only the
    // second case needs the extra WidthSlack. The titles are the same, so they don't cause the
    // difference.
    inside.RangeLo = 120;
    inside.RangeHi = 180;
    above.RangeLo = 450;
    above.RangeHi = 500;
    inside.CalculateSize();
    above.CalculateSize();
    // The width is the larger of the minimum and the caption, so a short title can't shrink the
    // panel below MinWidth.
    EXPECT_EQ(inside.Width, std::max(inside.MinWidth, inside.Caption()));
    EXPECT_EQ(above.Width, std::max(above.MinWidth, above.Caption() + above.WidthSlack));
}

// A hill of 100 .. 400 m, a volume of one cut class and an empty fill class.
struct TLegendScene {
    TPlanFixture f{640, 560};
    TLegendScene()
    {
        TTerrain* t = f.Terrains.NewTerrain();
        f.Terrains.CurrentTerrain = t;
        // The height peaks at 100 + 300 = 400 at (120, 120), the point the view looks at below,
        // and falls towards 100 with distance: at (0, 0) the exponent is -3.2 and the height about
        // 112.
        terrain_test::GridNetwork(
            *t, 13, 20, [](double x, double y) { return 100 + 300 * std::exp(-((x - 120) * (x - 120) + (y - 120) * (y - 120)) / 9000); },
            [](int, int) { return false; });
        t->CalculateExtents();
        // The set's height range is filled in by hand from its one terrain, so CalculateExtents
        // has to run on that terrain first.
        f.Terrains.ValidExtentsPosition = true;
        f.Terrains.MinimumZ = t->MinimumZ;
        f.Terrains.MaximumZ = t->MaximumZ;
        TTerrainVolume& v = *f.Terrains.Volume;
        // No calculation is run: the result is marked valid and its figures are typed in, which
        // keeps the legend's numbers fixed for the golden images.
        v.Signature.Valid = true;
        v.Cuttings.SetTag(vcCuttings);
        v.Fillings.SetTag(vcFillings);
        v.Cuttings.Volume = 1234.5;
        v.Cuttings.Surface = 456.25;
        v.Cuttings.Area = 400;
        f.Look(120, 120, 2.0);
    }
};

TEST_F(PlanTerrainLegends, ElevationLegendTopLeftAndVolumeLegendBottomMiddle)
{
    TLegendScene s;
    TTerrainSetViewSettings& ts = *s.f.View->ViewVars.TerrainSet;
    std::vector<TDrawablePanel*> panels;
    ts.GetVisiblePanels(panels);
    ASSERT_EQ(panels.size(), 2u);
    // The order matters too: the volume panel is listed before the elevation one.
    EXPECT_EQ(panels[0], static_cast<TDrawablePanel*>(ts.Volume.LegendPanel.get()));
    EXPECT_EQ(panels[1], &ts.Terrain.Shading.ElevationLegend());
    s.f.Paint();
    EXPECT_EQ(ts.Terrain.Shading.ElevationLegend().Align, TDrawablePanelAlign::alTopLeft);
    EXPECT_EQ(ts.Volume.LegendPanel->Align, TDrawablePanelAlign::alBottomMiddle);
    EXPECT_TRUE(MatchesGolden(*s.f.Off->Surface, "plan_terrain_legends"));
}

TEST_F(PlanTerrainLegends, SlopeLegendAndAHatchedVolumeWithoutVerboseTexts)
{
    TLegendScene s;
    TTerrainSetViewSettings& ts = *s.f.View->ViewVars.TerrainSet;
    ts.Terrain.Shading.Triangles.Source = TTerrainSetShadingColorSource::csSlope;
    ts.Terrain.Shading.ColorMapping.Slope.Continuous = true;
    // The scene supplies a height range only, so colouring by slope needs its own range and valid
    // flag set before painting.
    s.f.Terrains.ValidExtentsSlope = true;
    s.f.Terrains.MinimumSlope = 0.02;
    s.f.Terrains.MaximumSlope = 0.35;
    ts.Volume.Prisms = false;
    ts.Volume.Verbose = false;
    s.f.Paint();
    // Without verbose texts the volume column is the last one, so the panel ends one border after
    // it.
    EXPECT_EQ(ts.Volume.LegendPanel->Width,
              ts.Volume.LegendPanel->ColVolumeX + ts.Volume.LegendPanel->ColVolumeWidth +
                  ts.Volume.LegendPanel->RowHorBorder);
    EXPECT_TRUE(MatchesGolden(*s.f.Off->Surface, "plan_terrain_legends_slope"));
}

}  // namespace

namespace {

TEST_F(PlanTerrainLegends, DataAboveTheWholeScaleIsOneRangeTextWithAnUpArrow)
{
    TLegendScene s;
    TTerrainSetViewSettings& ts = *s.f.View->ViewVars.TerrainSet;
    ts.Volume.Legend = false;
    TListOfReals low;
    for (double v : {0.0, 10.0, 20.0, 50.0})
        low.Append(v);
    // The scale now ends at 50 while the terrain starts above 100, so all the data lies over it.
    // The mapping's texture is invalidated after the new limits are set and before the paint that
    // uses them.
    ts.Terrain.Shading.ColorMapping.Elevation.ColorScale->SetValues(low);
    ts.Terrain.Shading.ColorMapping.Elevation.InvalidateTexture();
    s.f.Paint();
    const TColorScaleLegendElevation& l = ts.Terrain.Shading.ElevationLegend();
    // The range is not set by hand here as in the width test; it is read after Paint, and its
    // lower end alone being above the last finite limit proves the whole range is.
    EXPECT_GT(l.RangeLo, l.MaxRealValue);
    EXPECT_TRUE(MatchesGolden(*s.f.Off->Surface, "plan_terrain_legend_range_above"));
}

}  // namespace
