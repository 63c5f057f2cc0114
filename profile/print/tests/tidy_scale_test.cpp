// The tidy vertical scale of the diagram prints.
#include "profile/print/tidy_scale.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vialtro;

TEST(TidyVerticalScale, TheLastFactorThatStillFitsStrictlyIsTaken)
{
    struct TCase {
        const char* What;
        double Range, Height;
        int32_t Scale;
    } cases[] = {
        // c = 1,000,000: 0.5, 0.4 and 0.3 fit, 0.25 gives exactly the range.
        {"50000 m3 in 0.2 m", 50000, 0.2, 300000},
        // A power of ten: already 0.5 does not fit, c itself.
        {"range over height a power of ten", 100, 0.1, 1000},
        {"every factor fits", 240, 0.2, 1500},
        {"one factor fits", 4500, 0.1, 50000},
        {"below one unit per metre", 0.02, 0.5, 1},
        {"flat diagram", 0, 0.2, 1},
        {"negative range", -5, 0.2, 1},
    };
    for (const TCase& c : cases) {
        const std::optional<int32_t> s = TidyVerticalScale(c.Range, c.Height);
        ASSERT_TRUE(s.has_value()) << c.What;
        EXPECT_EQ(*s, c.Scale) << c.What;
    }
}

TEST(TidyVerticalScale, NoHeightOrNoNumberGivesNoScale)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (auto [r, h] : {std::pair{100.0, 0.0}, {100.0, -0.2}, {nan, 0.2}, {100.0, nan}, {inf, 0.2}, {1e300, 1e-300}})
        EXPECT_FALSE(TidyVerticalScale(r, h).has_value()) << r << " in " << h;
}
