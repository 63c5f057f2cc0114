// Colour scales, polygon gradients' colours, the surface gradient through a
// scale, and the image list's surfaces.
#include "engine/color_scale.h"
#include "engine/image_list.h"
#include "engine/polygon_gradient.h"
#include "engine/surface.h"

#include "core/error.h"

#include <gtest/gtest.h>

namespace polyra {
namespace {

const vcTColor4 Red{1, 0, 0, 1}, Blue{0, 0, 1, 1}, Green{0, 1, 0, 1};

// Compares within 1e-12, so interpolated channels may carry rounding error while a wrong zone or
// step still fails.
bool Same(const vcTColor4& A, const vcTColor4& B) { return vcColor4Same(A, B, 1e-12); }

// The items lie at 0 and 10, so a value between them has the position value / 10. The tests below
// rely on this for their numbers.
vcTColorScale4 RedToBlue()
{
    vcTColorScale4 s;
    s.Add(0, Red);
    s.Add(10, Blue);
    return s;
}

TEST(ColorScale, ZonesHoldTheirValues)
{
    const vcTColorScale4 s = RedToBlue();
    EXPECT_TRUE(Same(s.GetColorFromValue(-5), Red));
    EXPECT_TRUE(Same(s.GetColorFromValue(0), Red));
    // With no step count a zone holds the colour of its lower item, so 5 is still pure red. The
    // second argument 0 asks for a smooth blend instead, and 5 / 10 gives half red and half blue.
    EXPECT_TRUE(Same(s.GetColorFromValue(5), Red));
    EXPECT_TRUE(Same(s.GetColorFromValue(10), Blue));
    EXPECT_TRUE(Same(s.GetColorFromValue(5, 0), vcTColor4{0.5, 0, 0.5, 1}));
    EXPECT_TRUE(Same(s.GetColorFromValue(12, 0), Blue));
    EXPECT_TRUE(Same(s.GetColorFromValue(-1, 0), Red));
    // Four steps per zone: 5 and 6.5 both fall on the step at 0.5.
    EXPECT_DOUBLE_EQ(s.GetPositionFromValue(5, 4), 0.5);
    // 6.5 lies at 0.65, and 0.65 * 4 = 2.6 drops to step 2, which is 0.5. Rounding to the nearest
    // step would give 0.75.
    EXPECT_DOUBLE_EQ(s.GetPositionFromValue(6.5, 4), 0.5);
    EXPECT_TRUE(Same(s.GetColorFromValue(6.5, 4), s.GetColorFromPosition(0.5)));
    EXPECT_EQ(s.GetIndexFromValue(-3), 0);
    // A value equal to an item's belongs to the zone that starts there, not to the one that ends
    // there.
    EXPECT_EQ(s.GetIndexFromValue(10), 1);
}

TEST(ColorScale, AddInsertAndCopy)
{
    vcTColorScale4 s = RedToBlue();
    // The value equals that of the last item, so Add recolours that item and the count stays at 2.
    s.Add(10, Green);
    EXPECT_EQ(s.Count(), 2);
    EXPECT_TRUE(Same(s.GetItem(1).Color, Green));
    s.Add(5, Green);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(s.GetItem(2).Value, 5) << "Add does not sort";

    vcTColorScale4 t = RedToBlue();
    // The new item takes red, the colour the scale already held at 5, so lookups without blending
    // are unchanged by the insertion.
    t.Insert(5);
    ASSERT_EQ(t.Count(), 3);
    EXPECT_EQ(t.GetItem(1).Value, 5);
    EXPECT_TRUE(Same(t.GetItem(1).Color, Red));
    t.Insert(10);
    EXPECT_EQ(t.Count(), 3);
    EXPECT_TRUE(Same(t.GetItem(2).Color, Red)) << "an equal value takes the colour before it";
    t.Delete(1);
    EXPECT_EQ(t.Count(), 2);

    vcTColorScale3 a, b;
    a.Add(1, {1, 0, 0});
    a.Add(2, {0, 1, 0});
    // SetItem gives both items the value 1, which Add would have merged. A copy made through such
    // merging would end up with one item.
    a.SetItem(1, {1, {0, 0, 1}, false});
    b.CopyFrom(a);
    EXPECT_EQ(b.Count(), 2) << "adjacent equal values are both kept";
    EXPECT_EQ(b.GetItem(1).Color.B, 1);
    EXPECT_THROW(b.GetItem(2), vialtro::EVialtroError);
    // An empty scale has no colour for Insert to take over, and the call throws. A colour lookup
    // on an empty scale still answers, with zero in every channel.
    EXPECT_THROW(vcTColorScale4().Insert(1), vialtro::EVialtroError);
    EXPECT_TRUE(Same(vcTColorScale4().GetColorFromValue(3, 0), vcTColor4{0, 0, 0, 0}));
}

TEST(ColorScale, LinearGradientsUseTheFirstTwoZones)
{
    vcTPolygonGradientLinear g;
    g.ColorScale = RedToBlue();
    g.ColorScale.Add(20, Green);
    g.Points = {vcTVector2{{{0, 0}}}, vcTVector2{{{0, 0}}}};
    EXPECT_TRUE(Same(g.GetColorAtPosition(5, 5), Red)) << "equal points: zone 0 everywhere";
    // Parameter 1 reaches blue, the second item. The green item at 20 has no part in a linear
    // gradient.
    EXPECT_TRUE(Same(vcLinearGradientColor(g.ColorScale, 1), Blue));
    // The point (5, 7) is projected onto the axis from (0, 0) to (10, 0), so its y does not count:
    // 5 / 10 = 0.5. Points beyond either end are held at 1 or 0.
    EXPECT_DOUBLE_EQ(vcLinearGradientParameter({{{0, 0}}}, {{{10, 0}}}, 5, 7), 0.5);
    EXPECT_DOUBLE_EQ(vcLinearGradientParameter({{{0, 0}}}, {{{10, 0}}}, 15, 0), 1);
    EXPECT_DOUBLE_EQ(vcLinearGradientParameter({{{0, 0}}}, {{{10, 0}}}, -3, 0), 0);
}

TEST(ColorScale, SurfaceGradientsThroughAScale)
{
    // Eleven pixels put x = 0 to 10 at the positions x / 10, so pixels 0, 5 and 10 land exactly on
    // the three items.
    vcTSurface s(11, 1, 32, true);
    vcTColorScale4 scale;
    scale.Add(0, Red);
    scale.Add(0.5, Green);
    scale.Add(1, Blue);
    s.FillGradient(0, 0, 10, 0, scale);
    EXPECT_EQ(s.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(s.GetPixel(5, 0), 0xFF00FF00u);
    EXPECT_EQ(s.GetPixel(10, 0), 0xFF0000FFu);
    // Start and end coincide, so there is no direction to measure along, and even pixel 9 gets the
    // first colour.
    s.FillGradient(3, 0, 3, 0, scale);
    EXPECT_EQ(s.GetPixel(9, 0), 0xFFFF0000u);
}

class TFakeImages : public vcTPlatformImageList {
public:
    int32_t Count() const override { return 2; }
    int32_t Width() const override { return 2; }
    int32_t Height() const override { return 1; }
    void GetBitmap(int32_t Index, vcTSurface& Bitmap) const override
    {
        // GetBitmap is const in the interface, hence the mutable counter. It lets the test see how
        // often the list really converts.
        ++Draws;
        auto* p = reinterpret_cast<uint32_t*>(Bitmap.GetScanlineOffset(0));
        p[0] = 0xFFFF00FFu;
        // The second pixel carries the image's index, which shows that a surface came from the
        // right image.
        p[1] = 0xFF000000u | uint32_t(Index);
    }
    mutable int32_t Draws = 0;
};

TEST(ImageList, ConvertsOnceWithMagentaTransparent)
{
    TFakeImages images;
    vcTImageList list;
    EXPECT_THROW(list.GetSurface(0), vialtro::EVialtroError);
    // The list is given a pointer. The images are declared before the list and are therefore
    // destroyed after it.
    list.SetImageList(&images);
    EXPECT_EQ(list.GetSurface(1).GetPixel(1, 0), 0xFF000001u);
    // Magenta loses its alpha but keeps its colour bits.
    EXPECT_EQ(list.GetSurface(1).GetPixel(0, 0), 0x00FF00FFu);
    EXPECT_EQ(list.GetSurface(0).GetPixel(1, 0), 0xFF000000u);
    EXPECT_EQ(images.Draws, 2) << "one conversion of every image";
    list.Transparent = false;
    // Dropping the surfaces makes the next request convert both images again, taking the count
    // from 2 to 4. Magenta now stays opaque.
    list.Invalidate();
    EXPECT_EQ(list.GetSurface(0).GetPixel(0, 0), 0xFFFF00FFu);
    EXPECT_EQ(images.Draws, 4);
}

}  // namespace
}  // namespace polyra
