// The plan drawing of terrains: the sheet of every colour source lit and
// unlit with lines, contours and labels against a golden image, the sample
// project's terrain drawn whole, and the facts of the labels and the
// drawing order.
#include "terrain_plan_draw_support.h"
#include "terrain_test_support.h"

#include "drawing_test_support.h"

#include "terrain/terrain_plan_streams.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"

#include "core/program_globals.h"
#include "core/program_settings.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/project_models.h"
#include "engine/off_screen.h"
#include "engine/current_state.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

using namespace vialtro;
using namespace vialtro::terrain_test;
using polyra::testing::MatchesGolden;
using Source = TTerrainSetShadingColorSource;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Each test starts with a new project, a view that has shown nothing yet, and two colour scales
// that the view's shading shares with the fixture.
class TerrainPlanDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGammaTable();
        auto v = std::make_unique<TTerrainTestView>(&Project);
        // The raw pointer is taken before the move, which leaves v empty; from then on the project
        // owns the view.
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        // Keeps the references returned by Show valid for up to four terrains, as the settings
        // vector does not have to move.
        View->Settings.reserve(4);
        // Seven limits for six shades. The infinite ends give every finite height an interval;
        // 106, for example, lies in interval 1.
        ElevationScale = std::make_shared<TFixedScale>(
            std::vector<double>{-Inf, 105, 110, 115, 120, 125, Inf},
            std::vector<polyra::vcTColor3>{{0.1, 0.4, 0.2}, {0.3, 0.6, 0.2}, {0.6, 0.7, 0.3}, {0.8, 0.7, 0.4},
                                           {0.7, 0.5, 0.3}, {0.9, 0.9, 0.9}});
        SlopeScale = std::make_shared<TFixedScale>(
            std::vector<double>{-Inf, 5, 10, 20, 30, Inf},
            std::vector<polyra::vcTColor3>{{0.2, 0.6, 0.2}, {0.6, 0.8, 0.2}, {0.9, 0.8, 0.2}, {0.9, 0.5, 0.1},
                                           {0.8, 0.1, 0.1}});
        View->Shading.ColorMapping.Elevation.ColorScale = ElevationScale;
        View->Shading.ColorMapping.Slope.ColorScale = SlopeScale;
    }
    // Render makes a test's local off-screen the current context, and that picture is gone when
    // the test body ends. The global pointer is cleared before the fixture's members are
    // destroyed.
    void TearDown() override { polyra::vcSetContext(nullptr); }

    // Copies the off-screen picture into the sheet at (x, y).
    static void Paste(polyra::vcTSurface& sheet, const polyra::vcTOffScreen& off, int32_t x, int32_t y)
    {
        // Copied row by row because the sheet is wider than the picture. Both surfaces must have 4
        // bytes per pixel, and the picture must fit at (x, y), since nothing is clipped.
        const polyra::vcTSurface& s = *off.Surface;
        for (int32_t j = 0; j < s.Height; ++j)
            std::memcpy(sheet.GetPixelOffset(x, y + j), s.GetPixelOffset(0, j), 4 * static_cast<size_t>(s.Width));
    }

    TProject Project;
    TTerrainTestView* View = nullptr;
    std::shared_ptr<TFixedScale> ElevationScale, SlopeScale;
};

}  // namespace

// Draws one terrain six times under different settings and gathers the pictures in a sheet three
// wide and two high, so a single golden image covers all the combinations.
TEST_F(TerrainPlanDraw, SheetOfColourSourcesLinesContoursAndLabels)
{
    THillTerrain hill;
    TTerrainViewSettings& vs = View->Show(hill.T);
    // The rows below are filled by position, so the order of these fields must match them.
    struct TPanel {
        Source Triangles;
        bool Lit, Faces, Edges, ContourLabels, PointLabels;
        Source Points, Contours;
        double Scale, X, Y;
    };
    // The first five panels show the hill from its middle. The last goes to scale 4 over the top,
    // where 320 by 240 pixels cover 80 by 60 m, to give the labels room.
    const TPanel panels[] = {
        {Source::csElevation, true, true, true, true, false, Source::csElevation, Source::csColor, 1.2, 120, 120},
        {Source::csElevation, false, true, false, false, false, Source::csColor, Source::csElevation, 1.2, 120, 120},
        {Source::csSlope, true, true, true, false, false, Source::csTerrainLayerColor, Source::csTerrainColor, 1.2,
         120, 120},
        {Source::csSlope, false, true, false, true, false, Source::csColor, Source::csColor, 1.2, 120, 120},
        {Source::csColor, true, true, true, false, false, Source::csTerrainColor, Source::csColor, 1.2, 120, 120},
        {Source::csTerrainColor, false, false, true, true, true, Source::csTerrainLayerColor, Source::csColor, 4.0,
         110, 130},
    };
    // Two distinct colours let points coloured by layer show which side they belong to.
    vs.GetLayerSettings(hill.T.Layers[0].get()).Color = 0xFF80FF;
    vs.GetLayerSettings(hill.T.Layers[1].get()).Color = 0x80FFFF;
    vs.ElevationBoundaries.clear();
    const int32_t w = 320, h = 240;
    polyra::vcTSurface sheet(3 * w, 2 * h, 32, true);
    polyra::vcTOffScreen off(w, h);
    for (size_t i = 0; i < std::size(panels); ++i) {
        const TPanel& p = panels[i];
        // Every setting that differs between panels is assigned each time, so nothing carries over
        // from the panel before.
        View->Shading.Triangles.Source = p.Triangles;
        View->Shading.Triangles.Lighting.Enabled = p.Lit;
        View->Shading.Points.Source = p.Points;
        View->Shading.Contours.Source = p.Contours;
        vs.TriangleFaces = p.Faces;
        vs.TriangleEdges = p.Edges;
        vs.ContourElevations = p.ContourLabels;
        vs.PointNames = vs.PointElevations = p.PointLabels;
        // The settings were changed by plain assignment, so the terrain is told to build its
        // streams anew before this panel is drawn.
        hill.T.InvalidateStreams();
        View->Render(off, p.X, p.Y, p.Scale);
        // Panel 4 goes to column 1, row 1, which is pixel (320, 240).
        Paste(sheet, off, static_cast<int32_t>(i % 3) * w, static_cast<int32_t>(i / 3) * h);
    }
    EXPECT_TRUE(MatchesGolden(sheet, "terrain_plan_sheet"));
}

TEST_F(TerrainPlanDraw, SampleProjectTerrainDrawnWhole)
{
    // The samples directory lies beside an ancestor of the test data, reached by three parent
    // steps.
    const std::filesystem::path sample =
        std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
    TTerrainSet set;
    {
        // The inner block closes the archive as soon as the set is loaded; the corruption check
        // comes after the load so that it covers what was read.
        auto arc = TKesFile::CreateRead(sample);
        set.Load(*arc);
        ASSERT_FALSE(arc->Corrupt());
    }
    ASSERT_NE(set.CurrentTerrain, nullptr);
    TTerrain& t = *set.CurrentTerrain;
    // The bands, the scale and the view's centre are all computed from these extents, so they are
    // worked out first.
    t.CalculateExtents();
    // Eight bands over the terrain's elevations.
    std::vector<double> limits{-Inf};
    std::vector<polyra::vcTColor3> shades;
    // Seven inner limits and the two infinite ends make eight intervals. Heights from 100 to 180
    // would give 110, 120 and so on to 170.
    for (int i = 1; i < 8; ++i)
        limits.push_back(t.MinimumZ + (t.MaximumZ - t.MinimumZ) * i / 8);
    limits.push_back(Inf);
    for (int i = 0; i < 8; ++i)
        shades.push_back({0.2 + 0.1 * i, 0.6 - 0.03 * i, 0.2 + 0.05 * i});
    // Replaces the scale in the view only; the fixture's own pointer still holds the old one.
    View->Shading.ColorMapping.Elevation.ColorScale = std::make_shared<TFixedScale>(limits, shades);
    View->Shading.Triangles.Source = Source::csElevation;
    View->Shading.Points.Source = Source::csElevation;
    TTerrainViewSettings& vs = View->Show(t);
    polyra::vcTOffScreen off(640, 480);
    // The smaller ratio makes both directions fit, and 0.95 leaves a margin. A terrain of 1280 by
    // 480 m would give 0.95 * min(0.5, 1) = 0.475.
    const double scale = 0.95 * std::min(640 / (t.MaximumX - t.MinimumX), 480 / (t.MaximumY - t.MinimumY));
    View->Render(off, (t.MinimumX + t.MaximumX) / 2, (t.MinimumY + t.MaximumY) / 2, scale);
    // A completed draw clears the flag that asks for new streams.
    EXPECT_FALSE(t.UpdateStreams2);
    EXPECT_TRUE(vs.Points);
    EXPECT_TRUE(MatchesGolden(*off.Surface, "terrain_plan_sample"));
}

TEST_F(TerrainPlanDraw, NetworkWithoutPointsDrawsNothingEvenWithContours)
{
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    TTerrainContour& c = t.NewContour();
    // The contour runs across the full width of the picture through its centre, so it would be
    // plain to see if it were drawn.
    c.NewPoint(-1, -50, 0);
    c.NewPoint(-1, 50, 0);
    View->Show(t);
    // A source that does draw contours on a terrain with points, so the blank picture comes from
    // the lack of points.
    View->Shading.Contours.Source = Source::csColor;
    polyra::vcTOffScreen off(64, 48);
    View->Render(off, 0, 0, 1);
    const uint32_t background = off.Surface->GetPixel(0, 0);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x)
            ASSERT_EQ(off.Surface->GetPixel(x, y), background) << x << ", " << y;
    // The flag stays set, as no streams were made.
    EXPECT_TRUE(t.UpdateStreams2);
}

TEST_F(TerrainPlanDraw, LabelsReusedAtTheSameScaleAndMadeAgainAfterAChange)
{
    THillTerrain hill;
    TTerrainViewSettings& vs = View->Show(hill.T);
    vs.PointElevations = vs.ContourElevations = true;
    View->Shading.Contours.Source = Source::csColor;
    polyra::vcTOffScreen off(320, 240);
    View->Render(off, 120, 120, 1.2);
    ASSERT_FALSE(hill.T.TextLabels.empty());
    EXPECT_EQ(hill.T.PreviousTextLabelSetting, 2 + 4);
    // The address identifies the label: finding the same object at the front later shows that the
    // labels were kept.
    const TTerrainTextLabel* first = hill.T.TextLabels.front().get();
    const size_t count = hill.T.TextLabels.size();
    // Panning keeps them; the first labels are the contours'.
    View->Render(off, 100, 120, 1.2);
    EXPECT_EQ(hill.T.TextLabels.front().get(), first);
    EXPECT_EQ(hill.T.TextLabels.size(), count);
    // The total must be one label for each point plus one for each contour vertex that carries a
    // label.
    EXPECT_EQ(count, static_cast<size_t>(hill.T.PointCount()) + [&] {
        size_t n = 0;
        for (auto& c : hill.T.ContourList)
            for (auto& v : c->PointList)
                n += v.TextLabel != nullptr;
        return n;
    }());
    // A new scale makes them again.
    View->Render(off, 100, 120, 2.4);
    EXPECT_NE(hill.T.TextLabels.front().get(), first);
    EXPECT_EQ(hill.T.PreviousTextLabelScale, 2.4);
    // A new point is measured and labelled too.
    TTerrainPoint& p = hill.T.NewPoint();
    p.FX = 5;
    p.FY = 5;
    // The five-figure height makes a long text, on which the size check below relies.
    p.FZ = 12345.5;
    EXPECT_TRUE(hill.T.PointsChanged);
    // Centre and scale are those of the previous render, so only the new point can cause the
    // labels to be renewed.
    View->Render(off, 100, 120, 2.4);
    EXPECT_FALSE(hill.T.PointsChanged);
    // A new point goes to the end of the list, so its text data has the last index.
    const TTerrainPointTextData* data = hill.T.PointTextLabelData->Items(hill.T.PointCount() - 1);
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->ElevationSize[0], 20);
    ASSERT_NE(data->TextLabel, nullptr);
    EXPECT_EQ(data->TextLabel->PosWorld.X, 5);
}

TEST_F(TerrainPlanDraw, ContoursOfASourceWithoutContourColoursAreNotDrawn)
{
    THillTerrain hill;
    TTerrainViewSettings& vs = View->Show(hill.T);
    // With everything else switched off, the pixels that differ from the background are those of
    // the contours.
    vs.Triangles = vs.Points = vs.Lines = false;
    polyra::vcTOffScreen off(96, 96);
    auto drawn = [&](Source s) {
        View->Shading.Contours.Source = s;
        // At 0.35 the 240 m terrain covers 84 of the 96 pixels, so the corner pixel read next is
        // sure to be background.
        View->Render(off, 120, 120, 0.35);
        const uint32_t background = off.Surface->GetPixel(0, 0);
        int32_t n = 0;
        for (int32_t y = 0; y < 96; ++y)
            for (int32_t x = 0; x < 96; ++x)
                n += off.Surface->GetPixel(x, y) != background;
        return n;
    };
    // The count only has to show that lines are there; the sources without contour colours must
    // leave the picture entirely blank.
    EXPECT_GT(drawn(Source::csColor), 100);
    EXPECT_GT(drawn(Source::csTerrainColor), 100);
    EXPECT_GT(drawn(Source::csElevation), 100);
    EXPECT_EQ(drawn(Source::csSlope), 0);
    EXPECT_EQ(drawn(Source::csAspect), 0);
    EXPECT_EQ(drawn(Source::csTerrainLayerColor), 0);
}

TEST_F(TerrainPlanDraw, DrawingLeavesTheWorldTransformAsItFoundIt)
{
    THillTerrain hill;
    TTerrainViewSettings& vs = View->Show(hill.T);
    // The labels are switched on so that their drawing is covered by the check as well.
    vs.PointNames = vs.PointElevations = vs.ContourElevations = true;
    polyra::vcTOffScreen off(160, 120);
    // Sets up the context and the world transform that the direct Draw below is to leave alone.
    View->Render(off, 120, 120, 1);
    polyra::vcTMatrix3x3 before{}, after{};
    polyra::vcGetMatrix(before);
    const bool transformation = polyra::vcCurrentState.Transformation;
    hill.T.Draw(*View);
    polyra::vcGetMatrix(after);
    // The comparison is exact, so a matrix brought back by inverse arithmetic with rounding would
    // not pass.
    EXPECT_EQ(before, after);
    EXPECT_EQ(polyra::vcCurrentState.Transformation, transformation);
}

TEST_F(TerrainPlanDraw, AViewThatShowsNoTerrainsIsRefused)
{
    // A 2D view that keeps no terrain settings.
    class TOtherView : public TGrx2d {
    public:
        using TGrx2d::TGrx2d;
        // The same type as the test view reports, so the refusal depends on the missing
        // ITerrainView and not on this value.
        int32_t ViewType() const override { return ViewTypePlan; }
        bool Load(TKesFile&, const std::string&) override { return false; }
        void Save(TKesFile&, const std::string&) override {}
        void Draw() override {}
        void DrawDemonstration() override {}
        void FillGrxList(int) override {}
        void ReCalcLimits() override {}
        void SelectItemsInBox(double, double, double, double) override {}
        std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
        TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
        double SnapOnItem(double, double, double&, double&) override { return Undefined; }
    };
    TOtherView other(&Project);
    THillTerrain hill;
    // Returns the exception's text, or an empty string when nothing was thrown, so a call that
    // succeeds also fails the comparisons below.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message([&] { hill.T.Draw(other); }), "TTerrain.GetViewSettings: Unknown Grx type");
    EXPECT_EQ(message([&] { hill.T.GetViewSettingsShading(other); }), "TTerrain.GetViewSettingsShading: Unknown Grx type");
    // The terrain view without an entry for this terrain.
    EXPECT_EQ(message([&] { hill.T.Draw(*View); }), "Terrain view settings not found");
    // The refused draws stopped before any streams were made, so the flag is still set.
    EXPECT_TRUE(hill.T.UpdateStreams2);
}

TEST_F(TerrainPlanDraw, RasterCellsInTheirElevationColourAndHolesLeftOpen)
{
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    t.TerrainMode = 1;
    TTerrainDEM2& d = t.DEM2;
    d.XPosition = 0;
    d.YPosition = 0;
    // Eight by six nodes 10 apart span 70 by 50, whose middle (35, 25) is the centre of the render
    // below.
    d.XDistance = d.YDistance = 10;
    d.XCount = 8;
    d.YCount = 6;
    // Heights are stored row by row with x running fastest. They depend on the row alone, so
    // between rows the height is 100 + y / 2.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 8; ++i)
            d.Heights.push_back(static_cast<float>(100 + 5 * j));
    // Column 3 of row 2, the node at (30, 20).
    d.Heights[2 * 8 + 3] = d.NoDataHeight;
    TTerrainViewSettings& vs = View->Show(t);
    // Contours and points could cover the cell colours that the pixel checks read.
    vs.Contours = false;
    vs.Points = false;
    View->Shading.ColorMapping.Elevation.Boundaries = false;
    // Unlit, the cells show the elevation ramp alone.
    View->Shading.Triangles.Lighting.Enabled = false;
    polyra::vcTOffScreen off(80, 60);
    View->Render(off, 35, 25, 1);
    // Row j of nodes lies at y = 10 j; the view's centre row is y = 25 (pixel 30).
    auto pixel = [&](double x, double y) {
        // World y runs up and pixel rows run down, hence the subtraction: (15, 12) is read at
        // pixel (20, 43).
        return off.Surface->GetPixel(static_cast<int32_t>(x - 35 + 40), static_cast<int32_t>(30 - (y - 25)));
    };
    // Channels within 2 of the scale's colours (the fill rounds them).
    auto near = [](uint32_t a, uint32_t b) {
        // Compares the three low bytes one by one and leaves the alpha byte out.
        for (int s = 0; s < 24; s += 8)
            if (std::abs(static_cast<int>(a >> s & 255) - static_cast<int>(b >> s & 255)) > 2)
                return false;
        return true;
    };
    // At y = 12 the height is 106, in interval 1 from 105 to 110. A blend towards the next shade
    // would have red 0.36 instead of 0.3, so this asks for the flat shade.
    EXPECT_TRUE(near(pixel(15, 12), polyra::vcColor3ToARGB(ElevationScale->GetShadeColor(1), 1.0)));  // 106
    EXPECT_TRUE(near(pixel(55, 42), polyra::vcColor3ToARGB(ElevationScale->GetShadeColor(4), 1.0)));  // 121
    // The four cells about the no-data node are left out, their neighbours drawn.
    for (auto [x, y] : {std::pair{30.0, 20.0}, {25.0, 15.0}, {35.0, 25.0}})
        EXPECT_EQ(pixel(x, y), 0xFF010101u) << x << " " << y;
    // The centre of a cell from x = 40 to 50, which does not touch the node at x = 30.
    EXPECT_NE(pixel(45, 25), 0xFF010101u);
}
