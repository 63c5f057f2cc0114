// A terrain on a print page: what a TIN or a raster without points prints,
// the driver's colour state while a terrain prints and after a failure, the
// contours given back after clipping whatever happens, contour labels
// placed first and turned to read left to right, and a rejected point label
// that prints no text but keeps the symbol.
#include "plan/terrain_printer.h"

#include "recording_output.h"

#include "core/program_settings.h"
#include "plan/printing.h"
#include "plan/terrain_set_view_settings.h"
#include "engine/colors.h"
#include "terrain/color_scale2.h"
#include "terrain/scale_lists.h"
#include "terrain/terrain.h"
#include "terrain/terrain_clipper.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_text_label.h"
#include "terrain/terrain_triangle.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace vialtro {
namespace {

using printtest::TRecorder;

class TerrainPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedGamma = DisplayGamma;
        DisplayGamma = 2.2;
        auto out = std::make_unique<TRecorder>();
        Out = out.get();
        Out->DevScaleX = 0.01;
        Printing.Output = std::move(out);
        T.Name = "Ground";
    }
    void TearDown() override
    {
        DisplayGamma = SavedGamma;
        TTerrain::ClipperSource = nullptr;
    }
    TTerrainPoint& AddPoint(double X, double Y, double Z, const char* Name)
    {
        TTerrainPoint& p = T.NewPoint();
        p.FX = X, p.FY = Y, p.FZ = Z;
        p.FName = Name;
        p.FixLayer(T.GetOrCreateLayer("0"));
        return p;
    }
    void Network()
    {
        AddPoint(0, 0, 10, "A");
        AddPoint(100, 0, 11, "B");
        AddPoint(100, 100, 12, "C");
        AddPoint(0, 100, 13, "D");
        T.NewTriangle().Points = {0, 3, 2};
        T.NewTriangle().Points = {0, 2, 1};
        T.SetVertexOrder();
        T.LinkTriangles();
        T.NewLine(pobBreakline).POBPointList = {0, 2};
    }
    // A long contour running right to left, straight, at 11.5.
    TTerrainContour& LongContour()
    {
        TTerrainContour& c = T.NewContour();
        c.Z = 11.5;
        for (int i = 0; i <= 20; ++i)
            c.NewPoint(-1, 100 - i * 5.0, 50);
        c.ReCalcLimits();
        return c;
    }
    TTerrainViewSettings& Settings() { return Printing.TerrainSetPrintSettings->Terrain.InsertTerrain(&T); }

    TPrinting Printing{nullptr};
    TRecorder* Out = nullptr;
    TTerrain T{nullptr};
    double SavedGamma = 1;
};

TEST_F(TerrainPrint, ATinWithoutPointsPrintsNothingARasterWithoutPointsItsCellsAndContours)
{
    LongContour();
    Settings();
    Printing.TerrainPrinter->PrintTerrain(T);
    EXPECT_EQ(Out->Quads + Out->Beziers + Out->BezierRanges, 0);
    EXPECT_TRUE(Out->Lines.empty() && Out->Triangles.empty() && Out->TextCalls.empty());

    T.TerrainMode = 1;
    TTerrainDEM2& d = T.DEM2;
    d.XCount = d.YCount = 3;
    d.XDistance = 1, d.YDistance = -1;
    d.Heights = {1, 2, 3, 2, 3, 4, 3, 4, 5};
    Printing.TerrainPrinter->PrintTerrain(T);
    EXPECT_EQ(Out->Quads, 4);
    EXPECT_GT(Out->Beziers, 0) << "the contour";
    // A cell with a corner without data is left out.
    Out->Quads = 0;
    d.Heights[0] = d.NoDataHeight;
    Printing.TerrainPrinter->PrintTerrain(T);
    EXPECT_EQ(Out->Quads, 3);
    // A raster finer than five device units a cell: every second node
    // starts a cell; of 6 x 6 nodes the last partial band is left out.
    Out->Quads = 0;
    d.XCount = d.YCount = 6;
    d.Heights.assign(36, 7.0f);
    Out->DevScaleX = 0.4;  // 1 / 0.4 / 5 = 0.5: a step of 2
    Printing.TerrainPrinter->PrintTerrain(T);
    EXPECT_EQ(Out->Quads, 4);
    // Faces off: no cells.
    Out->Quads = 0;
    Settings().TriangleFaces = false;
    Printing.TerrainPrinter->PrintTerrain(T);
    EXPECT_EQ(Out->Quads, 0);
}

TEST_F(TerrainPrint, TheDriverPrintsWithTheDisplayGammaAndAFailureStillGivesColoursAndContoursBack)
{
    Network();
    LongContour();
    TTerrainViewSettings& s = Settings();
    // A clipper of the project cuts the contour in two for the print.
    TTerrain::ClipperSource = [](TTerrain& t) {
        TTerrainClipper& c = t.NewClipper(ClipContoursMode);
        for (auto [x, y] : {std::pair{45.0, 0.0}, {55.0, 0.0}, {55.0, 100.0}, {45.0, 100.0}})
            c.Vertex(x, y);
    };
    Printing.TerrainPrinter->PrintTerrain(T);
    EXPECT_EQ(Printing.TerrainPrinter->ContourCount(), 2) << "printed clipped";
    EXPECT_EQ(Printing.TerrainPrinter->GetContour(0).Item, nullptr);
    ASSERT_EQ(T.ContourCount(), 1);
    EXPECT_EQ(T.ContourList[0]->Count(), 21);
    ASSERT_EQ(Out->Triangles.size(), 2u);
    for (const auto& t : Out->Triangles) {
        EXPECT_FALSE(t.Translation);
        EXPECT_DOUBLE_EQ(t.Gamma, 2.2);
    }
    EXPECT_TRUE(Out->ColorTranslation);
    EXPECT_DOUBLE_EQ(Out->ColorGamma, 1.0);
    // Lines on with breaklines: red 3D lines.
    ASSERT_FALSE(Out->Lines3D.empty());

    // Points coloured by a layer that has no entry fail the print.
    s.Layers.clear();
    Printing.TerrainSetPrintSettings->Terrain.Shading.Points.Source =
        TTerrainSetShadingColorSource::csTerrainLayerColor;
    Out->SetColorTranslation(false);
    Out->SetColorGamma(3);
    EXPECT_THROW(Printing.TerrainPrinter->PrintTerrain(T), std::out_of_range);
    EXPECT_TRUE(Out->ColorTranslation);
    EXPECT_DOUBLE_EQ(Out->ColorGamma, 1.0);
    ASSERT_EQ(T.ContourCount(), 1) << "the clipped contours were not kept";
    EXPECT_EQ(T.ContourList[0]->Count(), 21);
}

TEST_F(TerrainPrint, ContourLabelsComeFirstReadLeftToRightAndLeaveGaps)
{
    Network();
    LongContour();
    TTerrainViewSettings& s = Settings();
    s.ContourElevations = true;
    s.ContourSplines = false;
    s.HeightTextDistance = 2;  // 2 cm: a label every 20 m at 1:1000
    Printing.TerrainPrinter->PrintTerrain(T);
    TTerrainPrinter2d& p = *Printing.TerrainPrinter;
    ASSERT_EQ(p.ContourCount(), 1);
    const TTerrainPrinter2dContour& c = p.GetContour(0);
    int labels = 0;
    for (const TTerrainTextLabel* l : c.TextLabels)
        if (l) {
            ++labels;
            EXPECT_TRUE(l->Angle > -std::numbers::pi / 2 && l->Angle <= std::numbers::pi / 2) << l->Angle;
            EXPECT_GT(l->U, 0);
            EXPECT_LT(l->U, 0.5);
        }
    ASSERT_GT(labels, 1);
    EXPECT_EQ(p.TextLabelCount(), labels) << "no point labels asked for";
    int texts = 0;
    for (const auto& t : Out->TextCalls)
        if (t.Text == "11.5") {
            ++texts;
            EXPECT_DOUBLE_EQ(t.Size, 0.1);
            EXPECT_EQ(t.Align, polyra::vcalCenter);
        }
    EXPECT_GT(texts, 0);
    EXPECT_DOUBLE_EQ(p.TextGrid.MinCellSize, 2 * 1000.0 / 100);
    EXPECT_DOUBLE_EQ(p.TextGrid.LabelBorder, 0.1 * 1000.0 / 100);
}

TEST_F(TerrainPrint, ARejectedPointLabelPrintsNoTextNorSeparatorButTheSymbol)
{
    Network();
    AddPoint(0, 0, 10, "E");  // on top of A: its label collides with A's
    TTerrainViewSettings& s = Settings();
    s.PointNames = s.PointElevations = true;
    s.Triangles = s.Lines = false;
    Printing.TerrainPrinter->PrintTerrain(T);
    TTerrainPrinter2d& p = *Printing.TerrainPrinter;
    ASSERT_EQ(p.PointCount(), 5);
    EXPECT_FALSE(p.GetPoint(0).TextLabel->Rejected);
    EXPECT_TRUE(p.GetPoint(4).TextLabel->Rejected);
    EXPECT_EQ(Out->PointSizes.size(), 10u) << "every point keeps its two symbols";
    int names = 0;
    for (const auto& t : Out->TextCalls) {
        EXPECT_NE(t.Text, "E");
        names += t.Align == polyra::vcalBottomLeft ? 1 : 0;
        EXPECT_DOUBLE_EQ(t.Size, 0.15);
    }
    EXPECT_EQ(names, 4);
    EXPECT_EQ(Out->TextCalls.size(), 8u);
    EXPECT_EQ(Out->Lines.size(), 4u) << "one separator per accepted named label";
}

TEST_F(TerrainPrint, OnATurnedPagePointTextsStayUprightBesideThePointAndBoundariesBringTheBreaklines)
{
    Network();
    TTerrainViewSettings& s = Settings();
    s.PointNames = true;
    s.Triangles = false;
    s.Breaklines = false;  // boundaries alone: the lines print as a whole
    T.NewLine(2).POBPointList = {0, 1, 2, 3};
    Printing.PageRotation = std::numbers::pi / 2;
    Printing.TerrainPrinter->PrintTerrain(T);
    ASSERT_EQ(Out->TextCalls.size(), 4u);
    const auto& name = Out->TextCalls[0];
    EXPECT_EQ(name.Text, "A");
    EXPECT_NEAR(name.Angle, -90, 1e-9) << "upright on the paper";
    // The anchor (0.1 × 1000 / 100, 0.05 × 1000 / 100) beside point A at the
    // origin, turned by -90 degrees about it.
    EXPECT_NEAR(name.X, 0.5, 1e-9);
    EXPECT_NEAR(name.Y, -1.0, 1e-9);
    int red = 0, green = 0;
    for (uint32_t c : Out->Lines3D)
        (c == 0xFF0000u ? red : green) += 1;
    EXPECT_EQ(red, 1) << "the breakline";
    EXPECT_EQ(green, 4) << "the closed perimeter";
}

TEST_F(TerrainPrint, OneInfiniteIntervalGivesEveryCornerTheFirstRampColour)
{
    Network();
    Settings();
    auto scale = std::make_shared<TColorScale2>();
    TListOfReals values;
    values.Append(-std::numeric_limits<double>::infinity());
    values.Append(std::numeric_limits<double>::infinity());
    TListOfColors colours;
    colours.Append({1, 0, 0});
    colours.Append({0, 0, 1});
    scale->SetValues(values);
    scale->SetColors(colours);
    ASSERT_TRUE(scale->IsSingleInfiniteInterval());
    Printing.TerrainSetPrintSettings->Terrain.Shading.ColorMapping.Elevation.ColorScale = scale;
    Printing.TerrainPrinter->PrintTerrain(T);
    const TTerrainPrinter2dTriangle& t = Printing.TerrainPrinter->GetTriangle(0);
    for (double u : t.TexCoords)
        EXPECT_EQ(u, 0);
    // Rendered for a driver: every pixel in the first shade, lit.
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(t.GetImageData(0, 0, 8, 0, 0, 8, 8, 8, pixels));
    const uint32_t first = polyra::vcColor3ToARGB(scale->GetShadeColor(0), 1.0) & 0xFFFFFFu;
    EXPECT_EQ(pixels[0], polyra::vcARGBScale(first, t.Intensity) & 0xFFFFFFu);
    EXPECT_EQ(pixels[63], pixels[0]) << "no background left along the edges";
}

}  // namespace
}  // namespace vialtro
