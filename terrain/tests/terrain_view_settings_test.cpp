// The shading, colour mappings and per-terrain settings of a view: their
// defaults from the built-in lists, the elevation ramp texture, the legend
// requests and the copies between views.
#include "terrain/terrain_view_settings.h"

#include "terrain/scale_libraries.h"
#include "terrain/terrain.h"

#include "core/folders.h"
#include "core/log.h"
#include "engine/colors.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace vialtro {
namespace {

using Source = TTerrainSetShadingColorSource;
constexpr double Inf = std::numeric_limits<double>::infinity();

// The built-in lists are shared globals that the default colour scales are taken from, so tests
// that look at those scales use this fixture. They are made anew for each test and freed in the
// reverse order.
class TerrainViewSettingsDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateBuiltInNumericalScales();
        CreateBuiltInColorScales();
    }
    void TearDown() override
    {
        FreeBuiltInColorScales();
        FreeBuiltInNumericalScales();
    }
};

// Builds a scale from its limits and colours. The two counts need not match: {-Inf, 50, 50, Inf}
// makes three intervals from two colours.
std::shared_ptr<TColorScale2> Scale(std::vector<double> values, std::vector<polyra::vcTColor3> colors)
{
    TListOfReals v;
    for (double x : values)
        v.Append(x);
    TListOfColors c;
    for (const auto& x : colors)
        c.Append(x);
    auto s = std::make_shared<TColorScale2>();
    s->SetValues(v);
    s->SetColors(c);
    return s;
}

// Drops the top byte, so that comparisons look at red, green and blue and leave alpha out.
uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }

TEST(TerrainViewSettings, PackedColoursRoundHalvesToEven)
{
    EXPECT_EQ(PackedTerrainColor(0.2, 0.1, 0), 0x331A00u);   // 51, 26, 0
    // 0.1 * 255 = 25.5 goes up to 26 above, while 0.3 * 255 = 76.5 goes down to 76 here. Rounding
    // halves up would give 77, 0x4D, so the two cases together tell the rules apart.
    EXPECT_EQ(PackedTerrainColor(0.6, 0.3, 0), 0x994C00u);   // 153, 76, 0 (76.5 to even)
    EXPECT_EQ(PackedTerrainColor(0.5, 0.5, 1), 0x8080FFu);   // 127.5 to even is 128
    EXPECT_EQ(PackedTerrainColor(1, 0.5, 0.5), 0xFF8080u);
    TTerrainViewSettings vs;
    vs.SetDefaults();
    EXPECT_EQ(vs.Color, PackedTerrainColor(0.5, 0.5, 1));
    EXPECT_EQ(vs.InsertLayer(nullptr).Color, PackedTerrainColor(1, 0.5, 0.5));
}

TEST_F(TerrainViewSettingsDefaults, ShadingTakesTheBuiltInListsAndTheLighting)
{
    TTerrainSetShading sh;
    // Set before SetDefaults, so that the last check can tell a gamma left alone from one that was
    // reset.
    sh.ColorMapping.Elevation.Gamma = 2.2;
    sh.SetDefaults();
    EXPECT_EQ(sh.Points.Source, Source::csColor);
    EXPECT_EQ(sh.Lines.Source, Source::csColor);
    EXPECT_EQ(sh.Contours.Source, Source::csColor);
    EXPECT_EQ(sh.Triangles.Source, Source::csElevation);
    EXPECT_TRUE(sh.Triangles.Lighting.Enabled);
    // The direction is the unit vector (2, -2, -1) / 3, whose squares 4/9 + 4/9 + 1/9 add up to 1.
    EXPECT_NEAR(sh.Triangles.Lighting.Direction.X, 0.6667, 1e-4);
    EXPECT_NEAR(sh.Triangles.Lighting.Direction.Y, -0.6667, 1e-4);
    EXPECT_NEAR(sh.Triangles.Lighting.Direction.Z, -0.3333, 1e-4);
    EXPECT_EQ(sh.Triangles.Lighting.Ambient, 0.2);
    const TTerrainSetColorMapping& m = sh.ColorMapping;
    // Stops the test on a missing scale, since the lines below dereference all three.
    ASSERT_TRUE(m.Elevation.ColorScale && m.Aspect.ColorScale && m.Slope.ColorScale);
    EXPECT_EQ(m.Elevation.ColorScale->Values().Values(), DefaultElevationValues->Values());
    EXPECT_EQ(m.Aspect.ColorScale->Values().Values(), DefaultAspectValues->Values());
    EXPECT_EQ(m.Slope.ColorScale->Values().Values(), DefaultSlopeValues->Values());
    EXPECT_EQ(m.Elevation.TextureWidth, 8192);
    EXPECT_EQ(m.Elevation.TextureHeight, 2);
    EXPECT_TRUE(m.Elevation.Boundaries);
    EXPECT_TRUE(m.Legend);
    EXPECT_EQ(m.Elevation.Gamma, 2.2) << "defaults leave the display gamma";
}

TEST_F(TerrainViewSettingsDefaults, RampColumnsRunFromTheLowestToTheHighestFiniteLimit)
{
    TTerrainSetShading sh;
    sh.SetDefaults();
    const TTerrainSetColorMappingElevation& e = sh.ColorMapping.Elevation;
    const polyra::vcTSurface* t = e.GetTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width, 8192);
    EXPECT_EQ(t->Height, 2);
    const TColorScale2& s = *e.ColorScale;
    // The column numbers below hold only for a scale from 100 to 400, so the test stops here if
    // the built-in limits differ.
    ASSERT_EQ(s.MinRealValue(), 100);
    ASSERT_EQ(s.MaxRealValue(), 400);
    // Column i stands for 100 + 300 i / 8191: column 0 is 100, 8191 is 400,
    // and the column of 125 (i = 682.58..) is where the shade changes.
    EXPECT_EQ(Rgb(t->GetPixel(0, 1)), Rgb(polyra::vcColor3ToARGB(s.GetColorFromValue(100), 1)));
    EXPECT_EQ(Rgb(t->GetPixel(8191, 0)), Rgb(polyra::vcColor3ToARGB(s.GetColorFromValue(400), 1)));
    // Column 682 stands for about 124.979 and column 683 for about 125.015, so the two neighbours
    // lie on either side of the limit 125. The values 124.99 and 125.01 only pick the shade on
    // each side.
    EXPECT_EQ(Rgb(t->GetPixel(682, 0)), Rgb(polyra::vcColor3ToARGB(s.GetColorFromValue(124.99), 1)));
    EXPECT_EQ(Rgb(t->GetPixel(683, 0)), Rgb(polyra::vcColor3ToARGB(s.GetColorFromValue(125.01), 1)));
    EXPECT_EQ(e.GetTexture(), t) << "built once";
}

TEST(TerrainViewSettings, RampOfASingleInfiniteIntervalOrOfEqualLimits)
{
    const polyra::vcTColor3 red{1, 0, 0}, blue{0, 0, 1};
    TTerrainSetColorMappingElevation e;
    e.TextureWidth = 9;
    e.TextureHeight = 2;
    // With no finite limit there is no range to spread over the columns, so all nine must get one
    // colour in both rows.
    e.ColorScale = Scale({-Inf, Inf}, {red, blue});
    const polyra::vcTSurface* t = e.GetTexture();
    ASSERT_NE(t, nullptr);
    for (int32_t x = 0; x < 9; ++x)
        EXPECT_EQ(Rgb(t->GetPixel(x, 1)), Rgb(t->GetPixel(0, 0))) << x;

    // Giving the mapping another scale is enough for GetTexture to build a new ramp;
    // InvalidateTexture is not called here. The lowest and highest finite limits are both 50, so
    // the range is zero and a plain division by it would fail.
    e.ColorScale = Scale({-Inf, 50, 50, Inf}, {red, blue});
    t = e.GetTexture();
    // Interval 0 lies below 50, interval 1 is the empty one from 50 to 50, and interval 2 lies
    // above. The ramp shows only the outer two: columns 0 to 3 the first, the middle column 4 and
    // those after it the last.
    const uint32_t first = Rgb(polyra::vcColor3ToARGB(e.ColorScale->GetShadeColor(0), 1));
    const uint32_t last = Rgb(polyra::vcColor3ToARGB(e.ColorScale->GetShadeColor(2), 1));
    ASSERT_NE(first, last);
    for (int32_t x = 0; x < 9; ++x)
        EXPECT_EQ(Rgb(t->GetPixel(x, 0)), x < 4 ? first : last) << x;
}

TEST(TerrainViewSettings, GammaDarkensOnlyComponentsStrictlyBetweenZeroAndOne)
{
    TTerrainSetColorMappingElevation e;
    e.TextureWidth = 2;
    e.TextureHeight = 1;
    // One colour holds all three cases: red at 1, green between the ends and blue at 0.
    e.ColorScale = Scale({0, 1}, {{1, 0.5, 0}});
    EXPECT_EQ(Rgb(e.GetTexture()->GetPixel(0, 0)), 0xFF8000u);
    e.Gamma = 2.2;
    // A built texture is kept, so it is dropped here before the pixels are asked for with the new
    // gamma.
    e.InvalidateTexture();
    const uint32_t c = Rgb(e.GetTexture()->GetPixel(0, 0));
    EXPECT_EQ(c >> 16, 0xFFu);
    EXPECT_EQ(c & 0xFF, 0u);
    // 0.5 to the power 2.2 is about 0.2176, times 255 about 55.5, just under the half: green falls
    // from 128 to 55.
    EXPECT_EQ((c >> 8) & 0xFF, static_cast<uint32_t>(std::lround(std::pow(0.5, 2.2) * 255)));
}

TEST(TerrainViewSettings, LegendRequestsIgnoreLines)
{
    TTerrainSetShading sh;
    sh.Points.Source = sh.Triangles.Source = sh.Contours.Source = Source::csColor;
    // Lines stay on elevation through all the cases below, so a false elevation result there also
    // shows that they are left out.
    sh.Lines.Source = Source::csElevation;
    EXPECT_FALSE(sh.RequiresLegendElevation());
    struct Case {
        Source Points, Triangles, Contours;
        bool Aspect, Elevation, Slope;
    };
    // The second case asks for two legends at once, aspect from the triangles and elevation from
    // the contours. In the last one aspect on points and slope on contours ask for nothing: those
    // two legends follow the triangles.
    for (const Case& c : {Case{Source::csElevation, Source::csColor, Source::csColor, false, true, false},
                          Case{Source::csColor, Source::csAspect, Source::csElevation, true, true, false},
                          Case{Source::csColor, Source::csSlope, Source::csColor, false, false, true},
                          Case{Source::csAspect, Source::csColor, Source::csSlope, false, false, false}}) {
        sh.Points.Source = c.Points;
        sh.Triangles.Source = c.Triangles;
        sh.Contours.Source = c.Contours;
        EXPECT_EQ(sh.RequiresLegendAspect(), c.Aspect);
        EXPECT_EQ(sh.RequiresLegendElevation(), c.Elevation);
        EXPECT_EQ(sh.RequiresLegendSlope(), c.Slope);
    }
}

TEST(TerrainViewSettings, DefaultsDependOnTheTerrainKindAndTheRenderer)
{
    TTerrainViewSettings free;
    // Starts from the opposite value, so that the true below must come from SetDefaults.
    free.Points = false;
    free.SetDefaults();
    EXPECT_TRUE(free.Points);
    EXPECT_TRUE(free.Layers.empty());
    EXPECT_EQ(free.HeightTextDistance, 128.0);
    EXPECT_EQ(free.DecimalPlaces, (std::array<int32_t, 3>{3, 1, 1}));
    TTerrain raster(nullptr);
    raster.TerrainMode = 1;
    TTerrainViewSettings r;
    // The settings refer to the terrain by pointer, and raster is declared first so that it
    // outlives them. Its mode is set before SetDefaults, which reads it to decide on the points.
    r.Terrain = &raster;
    r.ForPrinting = true;
    r.SetDefaults();
    EXPECT_FALSE(r.Points);
    EXPECT_EQ(r.HeightTextDistance, 8.0);
}

TEST(TerrainViewSettings, CopyToAnotherViewOfTheTerrainKeepsItsLayersAndBands)
{
    TTerrain terrain(nullptr);
    for (int i = 0; i < 3; ++i)
        terrain.NewLayer();
    ASSERT_EQ(terrain.Layers.size(), 3u);
    TTerrainViewSettings a, b;
    a.Terrain = b.Terrain = &terrain;
    for (const auto& l : terrain.Layers)
        a.InsertLayer(l.get());
    // Defaults come first and the changes after them, or they could be overwritten. Layer 0 keeps
    // its defaults, so the loop below compares both changed and unchanged layers.
    a.SetDefaults();
    a.Layers[1].Visible = false;
    a.Layers[2].Selectable = false;
    a.Layers[2].Color = 0x123456;
    a.ContourSplineFactor = 0.25;
    a.Selectable = false;
    a.ElevationBoundaries.emplace_back().Z = 150;
    b.CopyFrom(a);
    ASSERT_EQ(b.Layers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Nothing was inserted into b, so its three entries come from CopyFrom, and they point at
        // the terrain's own layers, not at copies.
        EXPECT_EQ(b.Layers[i].Layer, terrain.Layers[i].get());
        EXPECT_EQ(b.Layers[i].Visible, a.Layers[i].Visible);
        EXPECT_EQ(b.Layers[i].Selectable, a.Layers[i].Selectable);
        EXPECT_EQ(b.Layers[i].Color, a.Layers[i].Color);
    }
    EXPECT_EQ(b.ContourSplineFactor, 0.25);
    EXPECT_TRUE(b.Selectable) << "selectability is not copied";
    ASSERT_EQ(b.ElevationBoundaries.size(), 1u);
    EXPECT_EQ(b.ElevationBoundaries[0].Z, 150);
}

TEST(TerrainViewSettings, ElevationCopyTakesTheTextureOnlyOfTheSameSize)
{
    TTerrainSetColorMappingElevation a, b;
    a.TextureWidth = b.TextureWidth = 4;
    a.TextureHeight = b.TextureHeight = 1;
    a.ColorScale = Scale({0, 1, 2}, {{1, 0, 0}, {0, 1, 0}});
    // This call also builds the texture of a, so that there are pixels to copy when CopyFrom runs.
    ASSERT_NE(a.GetTexture(), nullptr);
    b.Gamma = 2.2;
    b.CopyFrom(a);
    EXPECT_EQ(b.Gamma, 2.2);
    ASSERT_NE(b.GetTexture(), nullptr);
    // Each mapping has a surface of its own, so dropping or rebuilding one leaves the other as it
    // was.
    EXPECT_NE(b.GetTexture(), a.GetTexture());
    EXPECT_EQ(b.GetTexture()->GetPixel(3, 0), a.GetTexture()->GetPixel(3, 0)) << "the pixels copied, not rebuilt";
    EXPECT_EQ(b.ColorScale->Values().Values(), a.ColorScale->Values().Values());
    EXPECT_NE(b.ColorScale, a.ColorScale) << "each mapping owns its scale";
}

TEST(TerrainViewSettings, TooLargeRasterLogsAndKeepsItsBands)
{
    TTerrain raster(nullptr);
    raster.TerrainMode = 1;
    // One more than the largest size the message names. Only the counts are set and no heights are
    // stored, so the size must be refused before any height is read.
    raster.DEM2.XCount = 26755;
    raster.DEM2.YCount = 26755;
    TTerrainViewSettings vs;
    vs.Terrain = &raster;
    vs.ElevationBoundaries.emplace_back().Z = 7;
    const auto scale = Scale({0, 10}, {{1, 1, 1}});
    // A log of its own, whatever folder earlier tests left.
    const TPath saved = SettingsFolder;
    // The log file's place follows SettingsFolder, so the folder is set and created first and the
    // log restarted after that, all before the call that writes the message.
    SettingsFolder = std::filesystem::temp_directory_path() / "vialtro_view_settings_log";
    std::filesystem::create_directories(SettingsFolder);
    log_internal::Restart();
    vs.UpdateElevationBoundaries(scale.get());
    ASSERT_EQ(vs.ElevationBoundaries.size(), 1u);
    EXPECT_EQ(vs.ElevationBoundaries[0].Z, 7);
    std::ifstream log(LogFilePath());
    std::stringstream text;
    text << log.rdbuf();
    // The folder and the log are put back before the text is checked, so a missing message does
    // not leave later tests logging here.
    SettingsFolder = saved;
    log_internal::Restart();
    EXPECT_NE(text.str().find("Cannot contour. DEM width/height bigger than 26754."), std::string::npos);
}

}  // namespace
}  // namespace vialtro
