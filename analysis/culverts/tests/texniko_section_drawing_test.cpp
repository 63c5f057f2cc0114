#include "analysis/culverts/texniko_section_drawing.h"

#include "analysis/culverts/texniko_record.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

TOrzTexnikoData Culvert(bool curves)
{
    TOrzTexnikoData d;
    d.fState.fBottomL = {-10, 0, 50};
    d.fState.fBottomR = {12, 0, 49};
    d.fState.fTopL = {-8, 0, 52.3};
    d.fState.fTopR = {9, 0, 51.4};
    d.fState.fCalcLevel = 3;
    if (curves) {
        d.fPranes = {{-30, 0}, {-10, 51}, {0, 60}, {10, 51}, {30, 0}};
        d.fGround = {{-70, 49.5}, {70, 48.5}};
    }
    return d;
}

TEST(TexnikoSectionDrawing, ASecondDrawingLeavesOnlyItsCulvertInTheLayer)
{
    TDrawing drawing(nullptr);
    DrawingDrawSec(Culvert(true), drawing, 100, 50, 10);
    TDrawingLayer* layer = drawing.LayerByName("Texniko");
    ASSERT_NE(layer, nullptr);
    // Terrain, ground, three embankment pieces, two slabs, H0 line, top
    // line, two coping marks, the reference cross.
    EXPECT_EQ(layer->Count(), 12);
    TOrzTexnikoData bare = Culvert(false);
    bare.fState.fRightSideType = 1;
    DrawingDrawSec(bare, drawing, 100, 50, 10);
    EXPECT_EQ(drawing.LayerByName("Texniko"), layer);
    ASSERT_EQ(layer->Count(), 6);
    // The section stands 10 m right of the plan, centred on its height:
    // the reference cross's corner at (110, 30).
    auto* cross = dynamic_cast<TDrawingLine*>(layer->Item(layer->Count() - 1));
    ASSERT_NE(cross, nullptr);
    ASSERT_EQ(cross->Count(), 3);
    EXPECT_DOUBLE_EQ(cross->GetPointX(1), 110);
    EXPECT_DOUBLE_EQ(cross->GetPointY(1), 30);
    // The slabs are closed.
    auto* slab = dynamic_cast<TDrawingLine*>(layer->Item(0));
    ASSERT_NE(slab, nullptr);
    EXPECT_TRUE(slab->Closed);
    EXPECT_DOUBLE_EQ(slab->GetPointX(0), -10 + 110);
    EXPECT_DOUBLE_EQ(slab->GetPointY(0), 50 + 30);
}

}  // namespace
}  // namespace vialtro
