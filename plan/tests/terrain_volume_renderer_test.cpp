// The plan's drawing of a calculated volume: the prisms' shading kept until
// the volume is calculated again, flat colours without prism lighting, the
// ambient on faces turned from the light, and the frames of the plan view
// with lit prisms or hatched chunks, their outlines, labels and centroids.
#include "plan/terrain_volume_renderer.h"

#include "drawing_test_support.h"
#include "plan_test_support.h"
#include "terrain_volume_test_support.h"

#include "core/program_globals.h"
#include "core/program_settings.h"
#include "engine/colors.h"
#include "engine/off_screen.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

using polyra::testing::MatchesGolden;
using volume_test::RingVolume;

class TerrainVolumeRender : public ::testing::Test {
protected:
    void SetUp() override { BuildGammaTable(); }
    void TearDown() override { polyra::vcSetContext(nullptr); }
    volume_test::TMinimumVolumeOn Minimum;
};

double Dot(const polyra::vcTVector3& a, const polyra::vcTVector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// The cache follows the volume's iteration, not the settings: a colour
// changed alone reaches the prisms at the next calculation. Without prism
// lighting every prism is flat in the class colour; with it a face turned
// from the light gets exactly the ambient.
TEST_F(TerrainVolumeRender, ThePrismsShadingIsKeptPerCalculationFlatWithoutLightingAndAmbientFacingAway)
{
    TTerrainVolume volume;
    RingVolume(volume);
    TTerrainSetViewSettingsVolume settings(&volume);
    TTerrainSetShadingTriangleLighting lighting;
    polyra::vcTOffScreen off(64, 64);
    polyra::vcSetContext(&off);
    TTerrainVolumeRenderer2d r;
    EXPECT_EQ(r.Iteration, -1);
    r.RenderVolume(volume, settings, lighting);
    ASSERT_EQ(r.TriangleCount(), 17);
    EXPECT_EQ(r.Iteration, volume.Iteration);
    // Tilted prisms (Za = x / 10), lit: the colour is the class colour scaled.
    const TTerrainVolumeRenderer2dTriangle& first = r.GetTriangle(0);
    EXPECT_NEAR(std::abs(Dot(first.Normal, first.Normal)), 1, 1e-12);
    EXPECT_EQ(first.Color, polyra::vcARGBScale(settings.Fillings.Color, first.Intensity) & 0xFFFFFFu);
    // The light from the other side of the first prism's face.
    lighting.Direction = polyra::vcTVector3{{{-first.Normal.X, -first.Normal.Y, -first.Normal.Z}}};
    lighting.Ambient = 0.3;
    r.RenderVolume(volume, settings, lighting);
    EXPECT_NE(r.GetTriangle(0).Intensity, 0.3) << "the cache stays until the volume changes";
    ++volume.Iteration;
    r.RenderVolume(volume, settings, lighting);
    EXPECT_EQ(r.GetTriangle(0).Intensity, 0.3);
    // Full light straight onto it.
    lighting.Direction = r.GetTriangle(0).Normal;
    ++volume.Iteration;
    r.RenderVolume(volume, settings, lighting);
    EXPECT_NEAR(r.GetTriangle(0).Intensity, 1, 1e-12);
    // Without prism lighting: intensity 1, the class colour itself.
    settings.PrismLighting = false;
    settings.Fillings.Color = 0x00336699;
    ++volume.Iteration;
    r.RenderVolume(volume, settings, lighting);
    for (int32_t i = 0; i < r.TriangleCount(); ++i) {
        EXPECT_EQ(r.GetTriangle(i).Intensity, 1);
        EXPECT_EQ(r.GetTriangle(i).Color & 0xFFFFFFu, 0x336699u);
    }
    // A second volume with the same iteration is drawn from the cache.
    TTerrainVolume other;
    other.Iteration = volume.Iteration;
    r.RenderVolume(other, settings, lighting);
    EXPECT_EQ(r.TriangleCount(), 17);
}

class TerrainVolumeFrames : public TerrainVolumeRender {
protected:
    void SetUp() override
    {
        TerrainVolumeRender::SetUp();
        LoadMarkerImages();
        CreateLineTypes();
    }
    void TearDown() override
    {
        FreeLineTypes();
        FreeMarkerImages();
        TerrainVolumeRender::TearDown();
    }
    // The ring volume in the fixture's terrain set, shown by its view.
    TTerrainSetViewSettingsVolume& Show(plan_test::TPlanFixture& f)
    {
        f.Terrains.Volume = std::make_unique<TTerrainVolume>();
        RingVolume(*f.Terrains.Volume);
        TTerrainSetViewSettingsVolume& s = f.View->ViewVars.TerrainSet->Volume;
        s.Bind(f.Terrains.Volume.get());
        s.Legend = false;
        f.View->ViewVars.RulersVisible = false;
        f.View->ViewVars.ScrollBarsVisible = false;
        f.Look(1.5, 1.5, 50);
        // The ring's prisms run counter-clockwise, their faces up: the light
        // comes from under them, nearly straight.
        f.View->ViewVars.TerrainSet->Terrain.Shading.Triangles.Lighting.Direction =
            polyra::vcTVector3{{{0.0, -0.6, 0.8}}};
        return s;
    }
};

// Lit prisms of both chunks; the ring's outline loops in white, its label
// and centroid and the class's centroid; the small chunk (under the minimum
// volume) has prisms but no label and no mark.
TEST_F(TerrainVolumeFrames, LitPrismsWithTheLabelOfTheChunkThatCountsAndBothCentroids)
{
    plan_test::TPlanFixture f(640, 360);
    Show(f);
    // The ring and, at (10, 10), the small chunk.
    f.Look(5.5, 5.5, 25);
    f.Paint();
    EXPECT_TRUE(MatchesGolden(*f.Off->Surface, "plan_volume_prisms"));
}

// Hatched areas with prism mode off; the class reduced to the ring, whose
// one centroid mark is named "chunk / class"; nothing of a hidden class.
TEST_F(TerrainVolumeFrames, HatchedChunksAndTheOneChunkOfAClassNamedWithItsClass)
{
    plan_test::TPlanFixture f(480, 300);
    TTerrainSetViewSettingsVolume& s = Show(f);
    TTerrainVolume& v = *f.Terrains.Volume;
    v.Fillings.Chunks.pop_back();
    ++v.Iteration;
    s.Bind(&v);
    s.Prisms = false;
    s.Verbose = false;
    f.Paint();
    EXPECT_TRUE(MatchesGolden(*f.Off->Surface, "plan_volume_hatches"));
    s.Fillings.Visible = false;
    f.Paint();
    plan_test::TPlanFixture empty(480, 300);
    empty.View->ViewVars.RulersVisible = false;
    empty.View->ViewVars.ScrollBarsVisible = false;
    empty.Look(1.5, 1.5, 50);
    empty.Paint();
    EXPECT_EQ(polyra::testing::SurfacePixels(*f.Off->Surface), polyra::testing::SurfacePixels(*empty.Off->Surface));
}

// Chunks side by side, closer on screen than their labels are wide: the
// labels written never overlap, the largest chunks keep theirs, and zoomed
// in far enough every chunk has its label again. The centres of gravity's
// labels (on by default) are thinned with them: a chunk's quantity before
// any centre's, and no centre's label over a chunk's or another centre's.
TEST_F(TerrainVolumeRender, ChunkAndCentreOfGravityLabelsCloserThanTheirWidthDoNotOverlap)
{
    TTerrainVolume volume;
    std::vector<TTerrainVolumeColumn>& cols = volume.Columns;
    TTerrainVolumeClass& c = volume.Cuttings;
    // Six unit squares 2 m apart in a row, the n-th n + 1 m deep.
    constexpr int Chunks = 6;
    for (int n = 0; n < Chunks; ++n) {
        const double x = 2.0 * n, d = n + 1;
        const int32_t base = static_cast<int32_t>(cols.size());
        for (const auto& [px, py] : {std::pair{x, 0.0}, {x + 1, 0.0}, {x + 1, 1.0}, {x, 1.0}})
            cols.push_back({px, py, 0, -d});
        TTerrainVolumeTriangle& a = c.AddTriangle(x, 0, x + 1, 0, x + 1, 1, 0, 0, 0, -d, -d, -d);
        a.P1 = base, a.P2 = base + 1, a.P3 = base + 2;
        TTerrainVolumeTriangle& b = c.AddTriangle(x, 0, x + 1, 1, x, 1, 0, 0, 0, -d, -d, -d);
        b.P1 = base, b.P2 = base + 2, b.P3 = base + 3;
    }
    c.PostProcess(cols);
    volume.Signature.Valid = true;
    ASSERT_EQ(c.Chunks.size(), size_t(Chunks));
    TTerrainSetViewSettingsVolume settings(&volume);
    EXPECT_TRUE(settings.Centroids);
    settings.Verbose = true;
    TTerrainSetShadingTriangleLighting lighting;
    polyra::vcTOffScreen off(640, 200);
    polyra::vcSetContext(&off);
    const auto look = [&](double pixelsPerMetre) {
        polyra::vcSetWindow(5.5 - 320 / pixelsPerMetre, 5.5 + 320 / pixelsPerMetre, 0.5 - 100 / pixelsPerMetre,
                            0.5 + 100 / pixelsPerMetre);
    };
    TTerrainVolumeRenderer2d r;
    struct TCase {
        double PixelsPerMetre;
        bool Centroids;
        // Every chunk's label written, and every centre's.
        bool ChunksWritten, CentresWritten;
    };
    for (const TCase& k : {TCase{20, false, false, true}, TCase{2000, false, true, true}, TCase{20, true, false, false},
                           TCase{2000, true, true, true}}) {
        settings.Centroids = k.Centroids;
        look(k.PixelsPerMetre);
        r.RenderVolume(volume, settings, lighting);
        const std::string at = std::to_string(k.PixelsPerMetre) + (k.Centroids ? " px/m with centres" : " px/m");
        ASSERT_FALSE(r.LabelBounds.empty()) << at;
        // A label per chunk, and with the centres one per chunk and the class's.
        const size_t labels = Chunks + (k.Centroids ? Chunks + 1 : 0);
        EXPECT_EQ(r.LabelBounds.size() + r.HiddenLabels.size() + r.HiddenCentroidLabels.size(), labels) << at;
        EXPECT_EQ(r.HiddenLabels.empty(), k.ChunksWritten) << at;
        EXPECT_EQ(r.HiddenCentroidLabels.empty(), k.CentresWritten) << at;
        for (size_t i = 0; i < r.LabelBounds.size(); ++i)
            for (size_t j = i + 1; j < r.LabelBounds.size(); ++j) {
                const polyra::vcTRectangle &a = r.LabelBounds[i], &b = r.LabelBounds[j];
                EXPECT_TRUE(a.Right < b.Left || b.Right < a.Left || a.Bottom < b.Top || b.Bottom < a.Top)
                    << at << ": labels " << i << " and " << j << " overlap";
            }
        // The deepest chunk, the last, keeps its label.
        EXPECT_FALSE(r.HiddenLabels.contains({&c, size_t(Chunks - 1)})) << at;
    }
}

}  // namespace
}  // namespace vialtro
