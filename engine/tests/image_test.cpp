// Images: their power-of-two surfaces and texture coordinates, copies from
// surfaces, and drawing at the cursor.
#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/image.h"
#include "engine/polyra_exception.h"
#include "engine/state_setters.h"

#include <gtest/gtest.h>

#include <numbers>

namespace polyra {
namespace {

using testing::TDrawingTest;

TEST(Image, SurfacesArePowersOfTwoAndCoordinatesStopAtTheLastPixel)
{
    struct TCase {
        int32_t Width, Height, SurfaceWidth, SurfaceHeight;
        double U, V;
    };
    const TCase cases[] = {{100, 50, 128, 64, 99.0 / 128, 49.0 / 64},
                           {64, 64, 64, 64, 63.0 / 64, 63.0 / 64},
                           {1, 1, 1, 1, 0, 0},
                           {0, -3, 1, 1, 0, 0}};
    for (const TCase& c : cases) {
        std::unique_ptr<vcTImage> image;
        vcTSurface* s = vcCreateImage(image, c.Width, c.Height);
        ASSERT_EQ(s, image->Surface.get());
        EXPECT_EQ(s->Width, c.SurfaceWidth);
        EXPECT_EQ(s->Height, c.SurfaceHeight);
        EXPECT_DOUBLE_EQ(image->U, c.U);
        EXPECT_DOUBLE_EQ(image->V, c.V);
        vcFreeImage(image);
        EXPECT_EQ(image, nullptr);
        vcFreeImage(image);
    }
    std::unique_ptr<vcTImage> huge;
    EXPECT_THROW(vcCreateImage(huge, (1 << 30) + 1, 1), EPolyraCreateSurfaceFailed);
}

TEST(Image, CopiesOfSurfacesAreOpaque)
{
    vcTSurface source(3, 2, 32, true);
    source.Fill(0x00336699u, 1);
    std::unique_ptr<vcTImage> image;
    vcCreateImageFromSurface(image, source);
    EXPECT_EQ(image->Width, 3);
    EXPECT_EQ(image->Surface->Width, 4);
    EXPECT_EQ(image->Surface->GetPixel(2, 1), 0xFF336699u);
}

class ImageDrawTest : public TDrawingTest {
protected:
    void SetUp() override { Open(64, 48, 0xFFFFFFFFu); }
};

TEST_F(ImageDrawTest, DrawsThePictureUprightAndRestoresTheTexture)
{
    std::unique_ptr<vcTImage> image;
    vcTSurface* s = vcCreateImage(image, 8, 4);
    // Top row red, last row blue, first column green.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x)
            reinterpret_cast<uint32_t*>(s->GetScanlineOffset(y))[x] =
                x == 0 ? 0xFF00FF00u : (y == 0 ? 0xFFFF0000u : (y == 3 ? 0xFF0000FFu : 0xFF808080u));
    // Eight pixels per image pixel on a y-up world of one unit per pixel.
    vcSetTransformation(true);
    vcSetWindow(0, 64, 0, 48);
    vcSetImageSizeUnits(0);
    vcSetImageSize(4, 4);
    const vcTPixelShader shader = vcCurrentState.TextureShader;
    vcDrawImage(10, 10, *image);
    EXPECT_EQ(vcCurrentState.CursorX, 10);
    EXPECT_EQ(vcCurrentState.CursorY, 10);
    EXPECT_EQ(vcCurrentState.Texture, nullptr);
    EXPECT_EQ(vcCurrentState.TextureShader.ColorArg1, shader.ColorArg1);
    // World (10, 10) is pixel (10, 38); the picture spans 32 x 16 pixels up from there.
    EXPECT_EQ(Pixel(20, 24), 0xFFFF0000u) << "top row at the top";
    // The coordinates stop at the top edge of the last row, so it does not show.
    EXPECT_EQ(Pixel(20, 37), 0xFF808080u);
    EXPECT_EQ(Pixel(12, 30), 0xFF00FF00u) << "first column on the left";
    EXPECT_EQ(Pixel(8, 30), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(20, 40), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace polyra
