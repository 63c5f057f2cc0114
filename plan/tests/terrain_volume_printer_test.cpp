// A terrain volume on a print page: lit or flat prisms, hatched areas, inner
// edges, outlines, labels and centroids, hidden chunks and chunks under the
// minimum volume, the driver's colour state while the volume prints, and the
// prepared prisms kept until the volume changes.
#include "plan/terrain_volume_printer.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "graphics/generic_output.h"
#include "plan/printing.h"
#include "terrain/terrain_volume.h"
#include "recording_output.h"
#include "terrain_volume_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vialtro {
namespace {

using printtest::TRecorder;
using volume_test::RingVolume;

class TerrainVolumePrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedGamma = DisplayGamma;
        DisplayGamma = 2.2;
        RingVolume(Volume);
        ASSERT_EQ(Volume.Fillings.Chunks.size(), 2u);
        auto out = std::make_unique<TRecorder>();
        Out = out.get();
        Printing.Output = std::move(out);
    }
    void TearDown() override
    {
        DisplayGamma = SavedGamma;
    }
    TPrinting Printing{nullptr};
    TRecorder* Out = nullptr;
    TTerrainVolume Volume;
    TTerrainSetViewSettingsVolume Settings;
    TTerrainSetShadingTriangleLighting Lighting;
    volume_test::TMinimumVolumeOn Minimum;
    double SavedGamma = 1;
};

TEST_F(TerrainVolumePrint, TheLabelHasTwoDecimalsAndTheTranslatedUnits)
{
    EXPECT_EQ(TerrainVolumeChunkLabel("E1", 8, 2.5, 1.004, true),
              "(E1) 8.00 " + TranslateText("κ.μ.") + " (2.50 " + TranslateText("τ.μ.") + " / 1.00 " +
                  TranslateText("τ.μ.") + ")");
    EXPECT_EQ(TerrainVolumeChunkLabel("E1", 1234.567, 0, 0, false), "(E1) 1234.57 " + TranslateText("κ.μ."));
}

TEST_F(TerrainVolumePrint, PrismsPrintWithTheDisplayGammaUntranslatedAndTheDriverIsSetBackAfterwards)
{
    Printing.TerrainVolumePrinter->PrintVolume(Volume, Settings, Lighting);
    ASSERT_EQ(Out->Triangles.size(), 17u);
    for (const auto& t : Out->Triangles) {
        EXPECT_FALSE(t.Translation);
        EXPECT_DOUBLE_EQ(t.Gamma, 2.2);
    }
    EXPECT_TRUE(Out->ColorTranslation);
    EXPECT_DOUBLE_EQ(Out->ColorGamma, 1);
    // Lit: the colours follow the slopes; flat: the class colour.
    bool someDiffer = false;
    for (const auto& t : Out->Triangles)
        someDiffer = someDiffer || t.Color != Settings.Fillings.Color;
    EXPECT_TRUE(someDiffer);
    Settings.PrismLighting = false;
    Out->Triangles.clear();
    Printing.TerrainVolumePrinter->PrintVolume(Volume, Settings, Lighting);
    for (const auto& t : Out->Triangles)
        EXPECT_EQ(t.Color, Settings.Fillings.Color);
}

TEST_F(TerrainVolumePrint, AChunkUnderTheMinimumGetsNoLabelNorCentroidButItsPrismsAndAnEmptyClassNoCentroid)
{
    Printing.TerrainVolumePrinter->PrintVolume(Volume, Settings, Lighting);
    EXPECT_EQ(Out->Triangles.size(), 17u) << "the small chunk's prism prints";
    const TTerrainVolumeChunk& ring = Volume.Fillings.Chunks[0];
    const TTerrainVolumeChunk& small = Volume.Fillings.Chunks[1];
    ASSERT_LT(small.Volume, MinimumVolume);
    std::vector<std::string> expected{
        TerrainVolumeChunkLabel(ring.Name, ring.Volume, ring.Surface, ring.Area, true)};
    ASSERT_GE(Out->Texts.size(), 3u);
    EXPECT_EQ(Out->Texts[0], expected[0]);
    // The ring's centroid, then the class's; none for the small chunk.
    EXPECT_EQ(Out->Texts.size(), 3u);
    EXPECT_EQ(Out->Texts[1].rfind("(" + ring.Name + ") ", 0), 0u) << Out->Texts[1];
    EXPECT_EQ(Out->Texts[2].rfind("(" + Volume.Fillings.Name + ") ", 0), 0u) << Out->Texts[2];
    EXPECT_EQ(Out->Align, polyra::vcalBottomMiddle);
    EXPECT_DOUBLE_EQ(Out->TextSize, 0.1);
    // Outlines: the ring's two loops; the small chunk's loop is under 0.1
    // square units (degenerate) and has none.
    EXPECT_EQ(Out->Polylines, 2);
    // The label's circle of radius 8, the chunk centroid's 1, the class's
    // 2; the cut class holds nothing and has no centroid to show.
    EXPECT_EQ(Out->Circles, (std::vector<double>{8, 1, 2}));
}

TEST_F(TerrainVolumePrint, AHiddenChunkDropsOutButItsInnerEdgesPrintWithTheClass)
{
    Settings.PrismEdges = true;
    Settings.Centroids = false;
    Settings.Fillings.Bind(&Volume.Fillings);
    ASSERT_EQ(Settings.Fillings.Chunks.size(), 2u);
    Settings.Fillings.Chunks[0]->Visible = false;
    Printing.TerrainVolumePrinter->PrintVolume(Volume, Settings, Lighting);
    EXPECT_EQ(Out->Triangles.size(), 1u) << "only the small chunk's prism";
    EXPECT_EQ(Out->Polylines, 0) << "the small chunk's loop is degenerate";
    EXPECT_EQ(Out->Areas, 0);
    EXPECT_TRUE(Out->Texts.empty()) << "the ring is hidden, the small chunk under the minimum";
    size_t inner = 0;
    for (const TTerrainVolumeEdge& e : Volume.Fillings.Chunks[0].Edges)
        inner += e.Boundary ? 0 : 1;
    ASSERT_GT(inner, 0u);
    EXPECT_EQ(Out->Lines.size(), inner);
    for (const auto& l : Out->Lines)
        EXPECT_EQ(l.Color, 0xFFFFFFu);
}

TEST_F(TerrainVolumePrint, WithoutPrismsEachVisibleChunkIsOneHatchedAreaOfAllItsLoops)
{
    Settings.Prisms = false;
    Printing.TerrainVolumePrinter->PrintVolume(Volume, Settings, Lighting);
    EXPECT_TRUE(Out->Triangles.empty());
    EXPECT_EQ(Out->Areas, 2);
    EXPECT_EQ(Out->Polygons, 3);
    EXPECT_DOUBLE_EQ(Out->AreaScale, 0.25);
    // The class hidden: nothing of it.
    Settings.Fillings.Visible = false;
    Out->Areas = Out->Polylines = 0;
    Out->Texts.clear();
    Printing.TerrainVolumePrinter->PrintVolume(Volume, Settings, Lighting);
    EXPECT_EQ(Out->Areas, 0);
    EXPECT_EQ(Out->Polylines, 0);
    EXPECT_TRUE(Out->Texts.empty());
}

TEST_F(TerrainVolumePrint, ThePreparedPrismsStayUntilTheVolumeChanges)
{
    TTerrainVolumePrinter2d& p = *Printing.TerrainVolumePrinter;
    p.PrintVolume(Volume, Settings, Lighting);
    ASSERT_EQ(p.TriangleCount(), 17);
    const TTerrainVolumePrinter2dTriangle* first = &p.GetTriangle(0);
    p.PrintVolume(Volume, Settings, Lighting);
    EXPECT_EQ(&p.GetTriangle(0), first);
    ++Volume.Iteration;
    p.PrintVolume(Volume, Settings, Lighting);
    EXPECT_EQ(p.Iteration, Volume.Iteration);
    EXPECT_EQ(p.TriangleCount(), 17);
}

}  // namespace
}  // namespace vialtro
