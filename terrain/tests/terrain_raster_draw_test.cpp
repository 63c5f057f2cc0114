// A raster terrain's cells and nodes in the plan view: the thinning step,
// cells left out at a no-data corner, the ramp coordinate and the grey of
// the nodes, and a raster lit by elevation, slope and its colour.
#include "terrain_plan_draw_support.h"

#include "drawing_test_support.h"

#include "terrain/modifier_keys.h"
#include "terrain/terrain.h"

#include "core/program_globals.h"
#include "engine/off_screen.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vialtro {
namespace {

using namespace terrain_test;
using polyra::testing::MatchesGolden;
using Source = TTerrainSetShadingColorSource;
constexpr double Inf = std::numeric_limits<double>::infinity();

// Project owns the one view, and the raw View pointer borrows it, so it lives as long as the
// fixture. A test builds its terrain with Raster, which also shows it in the view, then renders
// and reads StatsDrawCount or the pixels.
class TerrainRasterDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGammaTable();
        auto v = std::make_unique<TTerrainTestView>(&Project);
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        // Room for four entries up front, so references into the vector, such as the one Raster
        // hands back, survive further entries up to that number.
        View->Settings.reserve(4);
        // Each colour fills the band between two neighbouring limits, so seven limits take six
        // colours; the infinite ends catch heights below 105 and above 125.
        View->Shading.ColorMapping.Elevation.ColorScale = std::make_shared<TFixedScale>(
            std::vector<double>{-Inf, 105, 110, 115, 120, 125, Inf},
            std::vector<polyra::vcTColor3>{{0.1, 0.4, 0.2}, {0.3, 0.6, 0.2}, {0.6, 0.7, 0.3}, {0.8, 0.7, 0.4},
                                           {0.7, 0.5, 0.3}, {0.9, 0.9, 0.9}});
        View->Shading.ColorMapping.Slope.ColorScale = std::make_shared<TFixedScale>(
            std::vector<double>{-Inf, 5, 10, 20, 30, Inf},
            std::vector<polyra::vcTColor3>{{0.2, 0.6, 0.2}, {0.6, 0.8, 0.2}, {0.9, 0.8, 0.2}, {0.9, 0.5, 0.1},
                                           {0.8, 0.1, 0.1}});
    }
    void TearDown() override
    {
        // The query outlives the test that installs it; left in place, a held Ctrl would switch
        // off the thinning in later tests.
        SetModifierKeysQuery(nullptr);
        polyra::vcSetContext(nullptr);
    }
    // A raster of nx x ny nodes d apart from (0, 0), heights by f.
    template <class F>
    TTerrainViewSettings& Raster(TTerrain& t, int nx, int ny, double d, F f)
    {
        t.CurrentLayer = t.NewLayer();
        t.TerrainMode = 1;
        TTerrainDEM2& r = t.DEM2;
        r.XDistance = r.YDistance = d;
        r.XCount = nx;
        r.YCount = ny;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                r.Heights.push_back(static_cast<float>(f(i * d, j * d)));
        r.CalcExtents();
        t.CalculateExtents();
        TTerrainViewSettings& vs = View->Show(t);
        vs.Contours = vs.Points = false;
        View->Shading.ColorMapping.Elevation.Boundaries = false;
        return vs;
    }
    TProject Project;
    TTerrainTestView* View = nullptr;
};

TEST(TerrainRasterSteps, PlanStepThinsToAboutACellPerPixelUnlessCtrlIsHeld)
{
    // A cell 1 unit wide at 0.25 pixels per unit covers a quarter pixel, so every fourth is taken.
    // At 10 units it covers 2.5 pixels and the step stays at its minimum of 1.
    EXPECT_EQ(TTerrainDEM2::PlanQuadStep(1, 0.25, false), 4);
    EXPECT_EQ(TTerrainDEM2::PlanQuadStep(1, 0.25, true), 1);
    EXPECT_EQ(TTerrainDEM2::PlanQuadStep(10, 0.25, false), 1);
    EXPECT_EQ(TTerrainDEM2::PlanQuadStep(1, 0.4, false), 2);  // 2.5 to even
    // A zero scale gives no usable quotient and falls back to every cell.
    EXPECT_EQ(TTerrainDEM2::PlanQuadStep(1, 0, false), 1);
}

TEST(TerrainRasterSteps, RampCoordinateAndNodeGrey)
{
    const TFixedScale equal({-Inf, 50, 50, Inf}, {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}});
    // The finite limits coincide at 50, leaving no span to divide by: the offset is taken over 128
    // about the middle, here 64 / 128 + 0.5 = 1.
    EXPECT_EQ(TTerrainDEM2::TextureCoordinate(114, &equal), (114 - 50) / 128.0 + 0.5);
    const TFixedScale span({100, 200, 300}, {{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(TTerrainDEM2::TextureCoordinate(150, &span), 0.25);
    const TFixedScale infinite({-Inf, Inf}, {{0, 0, 0}});
    EXPECT_EQ(TTerrainDEM2::TextureCoordinate(150, &infinite), 0);
    // Greys run from 0.2 at the lowest height to 1 at the highest; halfway gives 0.6.
    EXPECT_EQ(TTerrainDEM2::GreyLevel(150, 100, 200), (150 - 100) * 0.8 / 100 + 0.2);
    EXPECT_EQ(TTerrainDEM2::GreyLevel(100, 100, 200), 0.2);
    EXPECT_EQ(TTerrainDEM2::GreyLevel(200, 100, 200), 1.0);
}

TEST_F(TerrainRasterDraw, ACellWithANoDataCornerIsLeftOutAndANaNNodeDrawn)
{
    TTerrain t(nullptr);
    Raster(t, 6, 5, 10, [](double x, double y) { return 100 + 0.1 * x + 0.2 * y; });
    t.DEM2.Heights[0] = t.DEM2.NoDataHeight;  // the corner of cell (0, 0) only
    // Row 3, column 3 is an inner node shared by four cells. All four still count, so 20 cells
    // lose just the one at the no-data corner.
    t.DEM2.Heights[3 * 6 + 3] = std::numeric_limits<float>::quiet_NaN();
    polyra::vcTOffScreen off(100, 80);
    View->Render(off, 25, 20, 1.5);
    EXPECT_EQ(View->StatsDrawCount, 5 * 4 - 1);
}

TEST_F(TerrainRasterDraw, AtAQuarterPixelACellEveryFourthRowAndColumnAndAllWithCtrl)
{
    TTerrain t(nullptr);
    // 81 nodes a side make 80 cells, which a step of 4 thins to 20.
    Raster(t, 81, 81, 1, [](double x, double y) { return 100 + 0.1 * x + 0.05 * y; });
    polyra::vcTOffScreen off(40, 40);
    View->Render(off, 40, 40, 0.25);
    EXPECT_EQ(View->StatsDrawCount, 20 * 20);
    SetModifierKeysQuery([] { return TModifierKeys{true, false}; });
    View->Render(off, 40, 40, 0.25);
    EXPECT_EQ(View->StatsDrawCount, 80 * 80);
}

TEST_F(TerrainRasterDraw, RasterLitByElevationSlopeAndColour)
{
    TTerrain t(nullptr);
    TTerrainViewSettings& vs = Raster(t, 64, 48, 2, [](double x, double y) {
        const double dx = x - 64, dy = y - 48;
        // Heights run from about 100 to 129, so all six elevation bands appear.
        return 100 + 28 * std::exp(-(dx * dx + dy * dy) / 1200) + 0.02 * x;
    });
    t.DEM2.Heights[20 * 64 + 10] = t.DEM2.NoDataHeight;
    vs.Points = true;
    polyra::vcTSurface sheet(3 * 136, 100, 32, true);
    const Source sources[3] = {Source::csElevation, Source::csSlope, Source::csTerrainColor};
    for (int k = 0; k < 3; ++k) {
        View->Shading.Triangles.Source = sources[k];
        // The same terrain is drawn three times, so the ramp texture and the streams are marked
        // stale after each change of source.
        View->Shading.ColorMapping.Elevation.InvalidateTexture();
        t.UpdateStreams2 = true;
        polyra::vcTOffScreen off(136, 100);
        View->Render(off, 63, 47, 1);
        const polyra::vcTSurface& s = *off.Surface;
        // Copied row by row because the sheet is three panels wide; panel k starts at column 136 *
        // k.
        for (int32_t j = 0; j < s.Height; ++j)
            std::memcpy(sheet.GetPixelOffset(136 * k, j), s.GetPixelOffset(0, j), 4 * static_cast<size_t>(s.Width));
    }
    EXPECT_TRUE(MatchesGolden(sheet, "terrain_raster_lit"));
}

}  // namespace
}  // namespace vialtro
