// The display settings of one view for a drawing layer or a road.
#include "graphics/layer_view_vars.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(LayerViewVars, NewSettingsShowTheUsualAndHideTheDetails)
{
    int layer = 0;
    // The settings only keep the address of their layer, so a plain int can stand for one.
    const TLayerViewVars plain(&layer);
    EXPECT_TRUE(plain.Visible);
    EXPECT_TRUE(plain.Selectable);
    EXPECT_EQ(plain.LayerObj, &layer);
    const TRoadLayerViewVars road(&layer);
    // The flags are listed by hand: a new one is covered only once it is added to this list or to
    // the hidden one below.
    for (bool shown : {road.Visible, road.Selectable, road.AxisVisible, road.KatastrVisible, road.PranhVisible,
                       road.SecVisible, road.SecNamesVisible, road.DiaplatVisible, road.RoadHelpersVisible,
                       road.ShowTexnika, road.ShowTexnikaCaption, road.ShowTexnikaFilled, road.ShowSweptPathEdges,
                       road.ShowSweptPathAxis, road.RoadFilled})
        EXPECT_TRUE(shown);
    for (bool hidden : {road.ShowNeededFreeSpace, road.ShowAvailFreeSpace, road.ShowOpticalRays,
                        road.ShowSweptPathDetails, road.ShowSweptPathFrontWheels, road.SecLinesVisible,
                        road.KorDetail, road.RoadSlopes, road.SecMode})
        EXPECT_FALSE(hidden);
    EXPECT_EQ(road.SketchColor.B, 1.0);
    EXPECT_EQ(road.ShowPathAllLeftRight, 0);
}

TEST(LayerViewVars, CopyCarriesTheRoadDisplayButNotSelectableNorTheRoad)
{
    int a = 0, b = 0;
    TRoadLayerViewVars source(&a), target(&b);
    // Each value set here differs from what a new object starts with. Selectable is false in the
    // source, so finding it still true in the target shows that CopyFrom left it alone, while the
    // other changed values show that they were carried over.
    source.Selectable = false;
    source.Visible = false;
    source.AxisVisible = false;
    source.ShowOpticalRays = true;
    source.ShowPathAllLeftRight = 2;
    source.SketchColor = {0.1, 0.2, 0.3, 0.4};
    target.CopyFrom(source);
    EXPECT_TRUE(target.Selectable);
    EXPECT_EQ(target.LayerObj, &b);
    EXPECT_FALSE(target.Visible);
    EXPECT_FALSE(target.AxisVisible);
    EXPECT_TRUE(target.ShowOpticalRays);
    EXPECT_EQ(target.ShowPathAllLeftRight, 2);
    EXPECT_EQ(target.SketchColor.A, 0.4);
    // The copy left AxisVisible and Visible false, so both turning true again is the work of
    // SetDefaults.
    target.SetDefaults();
    EXPECT_TRUE(target.AxisVisible);
    EXPECT_TRUE(target.Visible);
    EXPECT_EQ(target.LayerObj, &b) << "defaults keep the road";
}
