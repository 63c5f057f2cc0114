/*
 * Checks the bridge between engine surfaces and Qt images by writing known 32-bit pixels,
 * converting or drawing them, and reading single pixels back. Colours are ARGB words, with alpha
 * in the top byte.
 */
#include "engine/qt/bitmap_bridge.h"

#include "core/error.h"
#include "engine/surface.h"

#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <cstring>

namespace polyra {
namespace {

void Put(vcTSurface& S, int32_t X, int32_t Y, uint32_t ARGB)
{
    reinterpret_cast<uint32_t*>(S.GetScanlineOffset(Y))[X] = ARGB;
}

uint32_t At(const QImage& I, int X, int Y) { return reinterpret_cast<const uint32_t*>(I.constScanLine(Y))[X]; }

// The two marked pixels lie in opposite corners, so a flipped or mirrored copy would fail. The
// unwritten pixel must be 0, so the new surface has to start cleared.
TEST(BitmapBridge, SurfaceCopiesKeepOrientationAndAlpha)
{
    vcTSurface s(3, 2, 32, true);
    Put(s, 0, 0, 0x80112233u);
    Put(s, 2, 1, 0xFF445566u);
    const QImage image = SurfaceToBitmap(s);
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(At(image, 0, 0), 0x80112233u);
    EXPECT_EQ(At(image, 2, 1), 0xFF445566u);
    EXPECT_EQ(At(image, 1, 0), 0u);
}

TEST(BitmapBridge, PremultiplyRoundsDown)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    uint8_t* p = image.scanLine(0);
    p[0] = 200;  // blue
    p[1] = 100;  // green
    p[2] = 50;   // red
    p[3] = 128;  // alpha
    // Each colour is scaled by 128/255: 200 gives 100.4, 100 gives 50.2 and 50 gives 25.1, stored
    // as 100, 50 and 25. Alpha itself stays 128.
    PremultiplyBitmapAlpha(image);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    const uint8_t* q = image.constScanLine(0);
    EXPECT_EQ(q[0], 100);
    EXPECT_EQ(q[1], 50);
    EXPECT_EQ(q[2], 25);
    EXPECT_EQ(q[3], 128);
}

TEST(BitmapBridge, BlendNeedsSurfacesOfOneSize)
{
    // One row of difference is enough to be refused.
    vcTSurface a(10, 10, 32, true), b(10, 11, 32, true);
    try {
        BlendSurfacesToBitmap(a, b, 0.5);
        FAIL() << "no error";
    } catch (const vialtro::EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Surfaces must have the same size");
    }
    vcTSurface c(10, 10, 32, true);
    a.Fill(0xFF000000u, 1);
    c.Fill(0xFFFFFFFFu, 1);
    const QImage blended = BlendSurfacesToBitmap(a, c, 0.5);
    EXPECT_EQ(blended.format(), QImage::Format_ARGB32_Premultiplied);
    const uint32_t px = At(blended, 4, 4);
    // Halfway between black and white is 127.5, which no byte can hold; the tolerance accepts 126
    // to 129.
    EXPECT_NEAR(double(px & 0xFF), 127.5, 1.5);
    EXPECT_EQ(px >> 24, 0xFFu);
}

TEST(BitmapBridge, DrawingBlendsSourceOverWithTheConstantAlpha)
{
    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(0xFF000000u);
    QImage white(2, 2, QImage::Format_ARGB32);
    white.fill(0xFFFFFFFFu);
    PremultiplyBitmapAlpha(white);
    {
        // The inner scope ends the painter before the target's pixels are read.
        QPainter painter(&target);
        AlphaBlendBitmap(painter, 1, 1, white, 255);
        AlphaBlendBitmapRect(painter, 0, 2, QRect(9, 9, 1, 1), white, 0);
        // Covers columns 2 and 3 of the top two rows, so (3, 0) is white at 128/255 over black,
        // about 128, while (0, 0) lies outside every drawing.
        AlphaBlendBitmapDC(painter, 2, 0, white, 128);
    }
    EXPECT_EQ(At(target, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(At(target, 0, 3), 0xFF000000u);  // opacity 0 draws nothing
    EXPECT_NEAR(double(At(target, 3, 0) & 0xFF), 128, 2);
    EXPECT_EQ(At(target, 0, 0), 0xFF000000u);
}

}  // namespace
}  // namespace polyra
