// Pages printed through the output driver base into a surface by a test
// driver that paints the Driver calls, compared with golden images.
#include "output_test_support.h"

#include "drawing_test_support.h"

#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"

#include "core/global_texts.h"
#include "core/translate.h"
#include "engine/polygon_pattern.h"

using namespace vialtro;
using polyra::testing::MatchesGolden;

namespace {

class PrintedPage : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override
    {
        FreeTranslations();
        SetGlobalTexts();
        CreateLineTypes();
        // An 8 x 6 cm page at 4 pixels per millimetre, white.
        Open(320, 240, 0xFFFFFF);
    }
    void TearDown() override
    {
        FreeLineTypes();
        FreeTranslations();
        TDrawingTest::TearDown();
    }
    vialtro::testing::TPaintingOutput Out;
};

}  // namespace

TEST_F(PrintedPage, GridCrossesWithLabels)
{
    Out.SetWorld(1000, 500, 8, 6, 0, 500, 500, TPageMargins{});
    GridInfoRec grid;
    grid.GridType = 2;
    grid.GridStep = 10;
    grid.CrossUnit = 0;
    grid.CrossLen = 0.4;
    grid.CrossColor = 0x0000FF;
    grid.CrossLabel = true;
    grid.CrossLabelColor = 0xA00000;
    grid.CrossFont = "DejaVu Sans";
    grid.CrossFontSize = 1.6;
    Out.PrnGrid(grid);
    EXPECT_TRUE(MatchesGolden(*Surface, "page_grid_crosses"));
}

TEST_F(PrintedPage, RulersOnAPageTurnedThirtyDegrees)
{
    Out.RulerBand = 0.6;
    Out.SetWorld(1000, 500, 8, 6, 30, 500, 500, TPageMargins{});
    GridInfoRec grid;
    grid.GridType = 1;
    grid.GridStep = 10;
    grid.CrossColor = 0x808080;
    grid.Rulers = true;
    grid.CrossLabelX = "E";
    grid.CrossLabelY = "N";
    grid.RulerFont = "DejaVu Sans";
    grid.RulerFontSize = 1.4;
    grid.RulerColor = 0x000000;
    Out.PrnGrid(grid);
    Out.PrnRulers(grid);
    EXPECT_TRUE(MatchesGolden(*Surface, "page_rulers_turned"));
}

TEST_F(PrintedPage, DashedAndShapeLineTypes)
{
    Out.SetWorld(40, 30, 8, 6, 0, 1000, 1000, TPageMargins{});
    // Dashed, centre line, guard rail (ticks), the dry wall of shapes only,
    // the fence and one of the types with the engine's standard shapes, each
    // along a bent line.
    const int32_t types[] = {2, 4, 9, 37, 41, 50};
    for (int i = 0; i < 6; ++i) {
        const double y = 55 - i * 9;
        Out.PrnSetPen(i % 2 ? 0x00A000 : 0x0000C0, 25, types[i], 1, false);
        Out.PrnPolylineBegin(false);
        Out.PrnPolyPoint(5, y);
        Out.PrnPolyPoint(40, y);
        Out.PrnPolyPoint(50, y - 4);
        Out.PrnPolyPoint(75, y - 4);
        Out.PrnPolylineEnd(0);
    }
    EXPECT_TRUE(MatchesGolden(*Surface, "page_line_types"));
}

TEST_F(PrintedPage, HatchedAreaWithAHole)
{
    Out.SetWorld(40, 30, 8, 6, 0, 1000, 1000, TPageMargins{});
    auto def = std::make_unique<polyra::vcTPolygonPattern>();
    def->AddLine(M_PI / 4, 0, 0, 0, 3);
    const double dashes[] = {4, -2};
    def->AddLine(-M_PI / 4, 0, 0, 1, 3, dashes);
    TPolygonPattern hatch(ppGeometric, "t", "cross", std::move(def));
    Out.PrnSetPen(0x000000, 25, 1, 1, false);
    Out.PrnSetBrush(0xC04000, &hatch);
    Out.PrnAreaBegin();
    Out.PrnRectangle(8, 6, 72, 54, true);
    Out.PrnCircleArc(40, 30, 14, 0, 360, true, 0);
    Out.PrnAreaEnd();
    Out.PrnRectangle(8, 6, 72, 54, false);
    Out.PrnCircle(40, 30, 14, false);
    EXPECT_TRUE(MatchesGolden(*Surface, "page_hatched_area"));
}
