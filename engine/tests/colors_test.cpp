/*
 * Pins the colour helpers to exact values: packing channels of 0 to 1 into 32-bit words, unpacking
 * them, byte arithmetic on packed colours, and conversion to and from HSL and HSV. Packed words
 * hold alpha in the top byte and blue in the lowest, while platform colours hold red in the
 * lowest. The tests are independent of each other, except that the system colours are shared
 * state, which the test that changes them puts back.
 */
#include "engine/colors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace polyra;

TEST(Colors, PackingRoundsHalvesToEven)
{
    EXPECT_EQ(vcColor4ToARGB(vcColor4(1, 0.5, 0, 1)), 0xFFFF8000u);  // rnd(127.5) = 128
    EXPECT_EQ(vcPackRGBf(0.5, 0.5, 0.5), 0x00808080u);
    EXPECT_EQ(vcColor3ToARGB(vcColor3(0.002, 0, 0), 1), 0xFF010000u);  // 0.51 rounds to 1
    // 2.5 / 255 gives 2.5, which goes to the even 2; 3.5 / 255 goes to 4.
    EXPECT_EQ(vcPackARGBf(2.5 / 255, 3.5 / 255, 0, 0), 0x00020400u);
    EXPECT_EQ(vcColor3ToTColor(vcColor3(1, 0.5, 0)), 0x000080FFu);
}

TEST(Colors, ChannelsOutsideTheRangeSaturateInsteadOfSpilling)
{
    // Unclamped, 382 would reach into the alpha byte ($017E0000).
    EXPECT_EQ(vcPackRGBf(1.5, 0, 0), 0x00FF0000u);
    // The arguments run red, green, blue, alpha. The negative red and the NaN blue become 0, and
    // the other two saturate at 255.
    EXPECT_EQ(vcPackARGBf(-0.2, 2, NAN, 1.01), 0xFF00FF00u);
    // 0x80 * 3 = 384 is held at 255 in every byte, alpha included.
    EXPECT_EQ(vcARGBScale(0x80808080u, 3), 0xFFFFFFFFu);
}

TEST(Colors, UnpackAndPlatformColours)
{
    vcTColor4 c = vcColor4FromARGB(0x80FF0033u);
    EXPECT_DOUBLE_EQ(c.A, 128 / 255.0);
    EXPECT_DOUBLE_EQ(c.R, 1);
    EXPECT_DOUBLE_EQ(c.B, 0x33 / 255.0);
    // The swap also clears alpha.
    EXPECT_EQ(vcSwapRedBlue(0xFF112233u), 0x00332211u);
    EXPECT_EQ(vcRGBFromTColor(0x00FF8040), 0x004080FFu);
    vcTColor3 t = vcColor3FromTColor(0x000000FF);
    EXPECT_EQ(t.R, 1);
    EXPECT_EQ(t.B, 0);
    // A system colour resolves through the installed desktop colours.
    int32_t saved = vcGetSystemColor(15);
    vcSetSystemColor(15, 0x00123456);
    // The top byte 0xFF marks a system colour and the low bits give its index, here 15. The
    // installed 0x00123456 has red lowest, so the result comes out reversed.
    EXPECT_EQ(vcRGBFromTColor(static_cast<int32_t>(0xFF00000Fu)), 0x00563412u);
    vcSetSystemColor(15, saved);
    // Index 240 yields black.
    EXPECT_EQ(vcRGBFromTColor(static_cast<int32_t>(0xFF0000F0u)), 0u);
}

TEST(Colors, GreyAndModulateWorkOnBytes)
{
    EXPECT_EQ(vcARGBToGray(0x80FFFFFFu), 0x80FEFEFEu);
    EXPECT_EQ(vcARGBToGray(0x12000000u), 0x12000000u);
    // Each product is shifted right by 8: 255 * 255 = 65025 gives 254, so modulating by white
    // darkens by one.
    EXPECT_EQ(vcARGBModulate(0xFFFFFFFFu, 0xFFFFFFFFu), 0xFEFEFEFEu);
    EXPECT_EQ(vcARGBModulate(0x80402010u, 0x80808080u), 0x40201008u);
    // Weights (77, 150, 29) sum to 256: a weighted mean of the channels.
    EXPECT_EQ(vcARGBToGrayWeighted(0x7FFFFFFFu, 0x004D961Du), 0x7FFFFFFFu);
    // Weights above 256 in total saturate at 65535 before the shift.
    EXPECT_EQ(vcARGBToGrayWeighted(0x00FFFFFFu, 0x00FFFFFFu), 0x00FFFFFFu);
}

TEST(Colors, AddClampedAndLerp)
{
    vcTColor4 c = vcColor4AddClamped(vcColor4(0.8, 0.8, 0.8, 1), vcColor4(0.5, 0.1, -2, 0.5));
    EXPECT_EQ(c.R, 1);
    EXPECT_DOUBLE_EQ(c.G, 0.9);
    EXPECT_EQ(c.B, 0);
    EXPECT_EQ(c.A, 1);
    // 255 * 0.5 = 127.5 rounds to 128 in every byte, alpha too.
    EXPECT_EQ(vcARGBLerp(0x00000000u, 0xFFFFFFFFu, 0.5), 0x80808080u);
    EXPECT_EQ(vcARGBPower(0xFF808080u, 1), 0xFF808080u);
    // NaN passes through this clamp, although packing turns it into 0.
    EXPECT_TRUE(std::isnan(vcClamp01(NAN)));
}

TEST(Colors, HslAndHsvRoundTrips)
{
    double h, s, l;
    vcRGBToHSL(1, 0.5, 0, h, s, l);
    EXPECT_DOUBLE_EQ(h, 30);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(l, 0.5);
    double r, g, b;
    vcHSLToRGB(30, 1, 0.5, r, g, b);
    EXPECT_DOUBLE_EQ(r, 1);
    EXPECT_DOUBLE_EQ(g, 0.5);
    EXPECT_DOUBLE_EQ(b, 0);
    // Grey has no hue, so hue and saturation are reported as 0.
    vcRGBToHSL(0.4, 0.4, 0.4, h, s, l);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_DOUBLE_EQ(l, 0.4);
    double v;
    vcRGBToHSV(0, 0, 0, h, s, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0);
}

TEST(Colors, HueWrapsAndNegativeHsvHueWritesNothing)
{
    double r1, g1, b1, r2, g2, b2;
    vcHSLToRGB(-30, 1, 0.5, r1, g1, b1);
    vcHSLToRGB(330, 1, 0.5, r2, g2, b2);
    EXPECT_DOUBLE_EQ(r1, r2);
    EXPECT_DOUBLE_EQ(g1, g2);
    EXPECT_DOUBLE_EQ(b1, b2);
    double r, g, b;
    vcHSVToRGB(360, 1, 1, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    // -7 lies outside the channel range, so any write by the call below would show.
    r = g = b = -7;
    vcHSVToRGB(-10, 1, 1, r, g, b);
    EXPECT_EQ(r, -7);
    double h, s, v;
    vcRGBToHSV(0.2, 0.6, 0.4, h, s, v);
    vcHSVToRGB(h, s, v, r, g, b);
    EXPECT_NEAR(r, 0.2, 1e-15);
    EXPECT_NEAR(g, 0.6, 1e-15);
    EXPECT_NEAR(b, 0.4, 1e-15);
}
