// Printed pages into a plan drawing: line items on the first layer.
#include "graphics/drivers/drawing_output.h"

#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"

#include "core/global_texts.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/polygon_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vialtro;

namespace {

class TTestTarget : public TDrawingTarget {
public:
    explicit TTestTarget(TProject& Project) : Drawing(std::make_unique<TDrawing>(&Project)) {}
    TDrawing* NewDrawing(const std::string& PlotName) override
    {
        Names.push_back(PlotName);
        return Drawing.get();
    }
    void Finish() override { ++Finished; }
    std::unique_ptr<TDrawing> Drawing;
    std::vector<std::string> Names;
    int Finished = 0;
};

class PrintToDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeTranslations();
        SetGlobalTexts();
        CreateLineTypes();
        Target = std::make_unique<TTestTarget>(Project);
        Out = std::make_unique<TDrawingOutput>(&Project, *Target);
        Out->BeginOut("plot");
        Page();
    }
    void TearDown() override
    {
        Out.reset();
        Target.reset();
        FreeLineTypes();
        FreeTranslations();
    }
    // An A4 page at 1:500 centred on (1000, 1000): 105 x 148.5 m.
    void Page(double Xc = 1000)
    {
        Out->SetPage(21, 29.7);
        Out->SetWorld(Xc, 1000, 21, 29.7, 0, 500, 500, TPageMargins{});
        Out->NextPage();
    }
    TDrawingLayer& Layer() { return *Target->Drawing->Layer(0); }
    TDrawingLine& Line(int32_t i) { return static_cast<TDrawingLine&>(*Layer().Item(i)); }

    TProject Project;
    std::unique_ptr<TTestTarget> Target;
    std::unique_ptr<TDrawingOutput> Out;
};

}  // namespace

TEST_F(PrintToDrawing, ClosedThreePointPolylineBecomesAFourPointLineItem)
{
    EXPECT_EQ(Out->Driver, 5);
    EXPECT_EQ(Target->Names, std::vector<std::string>{"plot"});
    Out->PrnSetPen(0x0000FF, 25, 1, 1, false);
    Out->PrnPolylineBegin(true);
    Out->PrnPolyPoint(1000, 1000);
    Out->PrnPolyPoint(1010, 1000);
    Out->PrnPolyPoint(1005, 1008);
    Out->PrnPolylineEnd(0);
    ASSERT_EQ(Layer().Count(), 1);
    ASSERT_EQ(Line(0).Count(), 4);
    EXPECT_EQ(Line(0).Items[3]->x(), 1000);
    EXPECT_EQ(Line(0).Items[3]->y(), 1000);
    Out->EndOut();
    EXPECT_EQ(Target->Finished, 1);
}

TEST_F(PrintToDrawing, PagingDropsTwoPointLinesOffThePageAndKeepsCrossingOnesWhole)
{
    Out->DoPaging = true;
    Out->PrnLine(2000, 1000, 2010, 1000);  // wholly outside
    EXPECT_EQ(Layer().Count(), 0);
    Out->PrnLine(1000, 1000, 2000, 1000);  // crosses the right edge
    ASSERT_EQ(Layer().Count(), 1);
    EXPECT_EQ(Line(0).Items[1]->x(), 2000);
    // Three points are never tested.
    Out->PrnPolylineBegin(false);
    Out->PrnPolyPoint(3000, 1000);
    Out->PrnPolyPoint(3010, 1000);
    Out->PrnPolyPoint(3020, 1000);
    Out->PrnPolylineEnd(0);
    EXPECT_EQ(Layer().Count(), 2);
}

TEST_F(PrintToDrawing, EllipseArcStepsFollowTheRadius)
{
    Out->DriverEllipseArc(1000, 1000, 10, 10, 0, 0, 0);
    EXPECT_EQ(Layer().Count(), 32);  // π/16
    Out->DriverEllipseArc(1000, 1000, 1, 1, 0, 2, 2);
    EXPECT_EQ(Layer().Count(), 32 + 8);  // π/4
}

TEST_F(PrintToDrawing, TextsHatchesAndMarkersAddNothingAndItemsOnTwoPagesComeTwice)
{
    Out->PrnString("text", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 1, 0, 1000, 1000, 0);
    Out->PrnPoint(1000, 1000, 0, 2, psCircle);
    auto def = std::make_unique<polyra::vcTPolygonPattern>();
    def->AddLine(M_PI / 4, 0, 0, 0, 3);
    TPolygonPattern hatch(ppGeometric, "t", "diagonal", std::move(def));
    Out->PrnSetBrush(0xC04000, &hatch);
    Out->PrnRectangle(990, 990, 1010, 1010, true);
    Out->PrnSetBrush(0xC04000, &SolidPolygonPattern());
    Out->PrnRectangle(990, 990, 1010, 1010, true);
    EXPECT_EQ(Layer().Count(), 0);
    EXPECT_EQ(Out->VerticesCount, 4);  // the solid fill's outline, kept
    // One line on two pages.
    Out->PrnLine(1000, 1000, 1040, 1000);
    Page(1050);
    Out->PrnLine(1000, 1000, 1040, 1000);
    EXPECT_EQ(Layer().Count(), 2);
}

TEST_F(PrintToDrawing, PolylinesLongerThanThirtyThousandPointsArriveWhole)
{
    Out->PrnPolylineBegin(false);
    for (int32_t i = 0; i < 40000; ++i)
        Out->PrnPolyPoint(1000 + i * 0.001, 1000 + (i % 2) * 0.001);
    Out->PrnPolylineEnd(0);
    ASSERT_EQ(Layer().Count(), 1);
    EXPECT_EQ(Line(0).Count(), 40000);
    std::vector<TPrnPoint> polygon(40000);
    for (size_t i = 0; i < polygon.size(); ++i)
        polygon[i] = {1000 + std::cos(i * 1e-4), 1000 + std::sin(i * 1e-4)};
    Out->DriverPolygon(polygon.data(), int32_t(polygon.size()));
    EXPECT_EQ(Out->VerticesCount, 40000);
}
