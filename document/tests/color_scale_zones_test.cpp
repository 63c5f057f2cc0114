// The zones of a project colour scale: which zone holds a value, the
// fractional position of a value and the colour there.
#include "document/color_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace vialtro {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(ColourScaleZones, IndexPositionAndColourOfValues)
{
    TColorScale s;
    s.Add(-Inf, {0, 1, 0});
    s.Add(0, {1, 1, 0});
    s.Add(10, {1, 0, 0});
    struct TCase {
        double value;
        int32_t index;
        double position;
    };
    for (const TCase& c : {TCase{-5, 0, 0}, TCase{0, 1, 1}, TCase{5, 1, 1.5}, TCase{10, 2, 2}, TCase{50, 2, 2}})
    {
        EXPECT_EQ(s.GetIndexFromValue(c.value), c.index) << c.value;
        EXPECT_DOUBLE_EQ(s.GetPositionFromValue(c.value, 0), c.position) << c.value;
    }
    const TColorScaleRgb red = s.GetColorFromValue(50, 0);
    EXPECT_EQ((std::vector<double>{red.R, red.G, red.B}), (std::vector<double>{1, 0, 0}));
    const TColorScaleRgb mid = s.GetColorFromValue(5, 0);
    EXPECT_EQ((std::vector<double>{mid.R, mid.G, mid.B}), (std::vector<double>{1, 0.5, 0}));
    // Flat: the zone's own colour; quantised: stepped within the zone.
    const TColorScaleRgb flat = s.GetColorFromValue(5);
    EXPECT_EQ((std::vector<double>{flat.R, flat.G, flat.B}), (std::vector<double>{1, 1, 0}));
    EXPECT_DOUBLE_EQ(s.GetPositionFromValue(7.4, 4), 1.5);

    s.Stops[1].Specified = true;
    TColorScale copy;
    copy.CopyFrom(s);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_FALSE(copy.Stops[1].Specified);
    copy.Delete(0);
    copy.Delete(7);
    EXPECT_EQ(copy.GetIndexFromValue(-100), 0);
    EXPECT_EQ(TColorScale{}.GetIndexFromValue(1), -1);
}

}  // namespace
}  // namespace vialtro
