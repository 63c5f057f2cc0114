/*
 * Checks the texture that shows video frames, in its software and OpenGL forms, and the arithmetic
 * that places an image in a window. Images go in from pixels, a surface or the current context's
 * frame buffer, and CopyToSurface brings them back for comparison. The context tests push the
 * context state, set their own off-screen context and pop it at the end, because the frame buffer
 * is read from whichever context is current. The OpenGL test skips itself where no such context
 * can be made.
 */
#include "view3d/video/display_texture.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/off_screen.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vialtro {
namespace {

using polyra::vcTSurface;

// Pixels whose every byte tells its place, blue, green, red, alpha.
std::vector<uint32_t> NumberedPixels(int32_t W, int32_t H)
{
    // The pixel at x 3, y 2 has blue 5, green 3 and red 14, so 0xFF0E0305. A shifted row or
    // column, or swapped channels, therefore changes the bytes.
    std::vector<uint32_t> p(size_t(W) * size_t(H));
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            p[size_t(y) * size_t(W) + size_t(x)] = 0xFF000000u | uint32_t(y * 7 % 256) << 16 | uint32_t(x % 256) << 8 |
                                                   uint32_t((x + y) % 256);
    return p;
}

TEST(DisplayTexture, TheSoftwareTextureTakesTheCurrentContextsSurface)
{
    polyra::vcTOffScreen context(100, 60);
    polyra::vcPushState(polyra::vcsmContext);
    polyra::vcSetContext(&context);
    const std::vector<uint32_t> pixels = NumberedPixels(100, 60);
    // The offset into pixels counts whole pixels, 100 a row, while memcpy takes bytes, 100 * 4 =
    // 400.
    for (int32_t y = 0; y < 60; ++y)
        std::memcpy(context.Surface->GetScanlineOffset(y), pixels.data() + size_t(y) * 100, 400);
    TDisplayTexture t;
    t.CopyFromFrameBuffer(80, 50, true);
    // Each side is rounded up to a power of two on its own: 80 becomes 128 and 50 becomes 64.
    EXPECT_EQ(t.Width, 128);
    EXPECT_EQ(t.Height, 64);
    vcTSurface back(80, 50, 32, true);
    t.CopyToSurface(back);
    // The copy is narrower than its source, so 80 * 4 = 320 bytes are compared while the source
    // still advances by 100 pixels a row.
    for (int32_t y = 0; y < 50; ++y)
        ASSERT_EQ(std::memcmp(back.GetScanlineOffset(y), pixels.data() + size_t(y) * 100, 320), 0) << y;
    // One column wider than the 100 the context has, which is refused even though the texture
    // itself could hold it.
    EXPECT_THROW(t.CopyFromFrameBuffer(101, 50, true), std::runtime_error);
    polyra::vcPopState();
}

// The OpenGL texture on an off-screen context: uploads and frame-buffer
// copies come back exactly, and a new size makes a new texture.
TEST(DisplayTexture, TheOpenGLTextureHoldsWhatWasUploadedOrCopiedFromTheFrameBuffer)
{
    std::unique_ptr<polyra::vcTOffScreen> context;
    try {
        context = std::make_unique<polyra::vcTOffScreen>(64, 48, 32, 0, 0, 0, false);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen OpenGL: " << e.what();
    }
    polyra::vcPushState(polyra::vcsmContext);
    polyra::vcSetContext(context.get());
    using polyra::vcGL;
    {
        // The inner block destroys the texture while its context is still current, since an OpenGL
        // texture can be deleted only through the context it belongs to.
        TDisplayTexture t(TDisplayMode::dmOpenGL);
        // No OpenGL texture exists until the first copy gives it a size.
        EXPECT_EQ(t.TexId, 0u);
        const std::vector<uint32_t> pixels = NumberedPixels(40, 30);
        t.CopyFromPixels(40, 30, pixels.data());
        EXPECT_NE(t.TexId, 0u);
        EXPECT_EQ(t.Width, 64);
        EXPECT_EQ(t.Height, 32);
        EXPECT_TRUE(t.TexSurface == nullptr);
        vcTSurface back(40, 30, 32, true);
        t.CopyToSurface(back);
        for (int32_t y = 0; y < 30; ++y)
            ASSERT_EQ(std::memcmp(back.GetScanlineOffset(y), pixels.data() + size_t(y) * 40, 160), 0) << y;
        // The same texture size reuses the texture.
        const uint32_t id = t.TexId;
        // 33 x 17 rounds up to 64 x 32, the same as 40 x 30, so the texture keeps its id.
        t.CopyFromPixels(33, 17, pixels.data());
        EXPECT_EQ(t.TexId, id);
        // The frame buffer's pixels, cleared to one colour.
        vcGL.glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        vcGL.glClear(GL_COLOR_BUFFER_BIT);
        vcGL.glFinish();
        t.CopyFromFrameBuffer(64, 48, false);
        // 48 rows need a height of 64, so the 64 x 32 texture from before no longer fits.
        EXPECT_EQ(t.Height, 64);
        vcTSurface frame(64, 48, 32, true);
        t.CopyToSurface(frame);
        EXPECT_EQ(frame.GetPixel(0, 0), 0xFF00FF00u);
        EXPECT_EQ(frame.GetPixel(63, 47), 0xFF00FF00u);
        // Too large: the texture stays.
        std::vector<uint32_t> wide(size_t(2049));
        // 2049 is one more than the largest side allowed. The refusal must come before any OpenGL
        // call goes wrong, which the error check below confirms.
        EXPECT_THROW(t.CopyFromPixels(2049, 1, wide.data()), std::runtime_error);
        EXPECT_EQ(t.Width, 64);
        EXPECT_EQ(vcGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    polyra::vcPopState();
}

TEST(DisplayTexture, TexturesArePowersOfTwoUpTo2048AndLargerImagesAreRefused)
{
    TDisplayTexture t;
    vcTSurface hd(1280, 720, 32, true);
    t.CopyFromSurface(hd);
    EXPECT_EQ(t.Width, 2048);
    EXPECT_EQ(t.Height, 1024);
    // This pointer is taken at 2048 x 1024 and compared at the end, after growth to 2048 x 2048
    // and a refused image. The surface object must stay the same one throughout.
    const auto* before = t.TexSurface.get();
    vcTSurface big(2048, 1536, 32, true);
    t.CopyFromSurface(big);
    EXPECT_EQ(t.Height, 2048);
    std::vector<uint8_t> wide(size_t(2049) * 4, 0);
    try {
        t.CopyFromPixels(2049, 1, wide.data());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Texture too large");
    }
    EXPECT_EQ(t.Width, 2048);
    EXPECT_EQ(t.Height, 2048);
    // The image size already holds the refused width, while the texture size keeps its last good
    // value.
    EXPECT_EQ(t.ImageWidth, 2049);
    EXPECT_EQ(t.TexSurface.get(), before);  // the texture is reused
}

TEST(DisplayTexture, TheImageComesBackExactlyAtItsSizeAndAveragedWhenSmaller)
{
    TDisplayTexture t;
    std::vector<uint32_t> px(6 * 4);
    // The width is even, so the alternation makes whole columns: even ones are 0xFE grey and odd
    // ones black.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = (i % 2) ? 0xFF000000u : 0xFFFEFEFEu;
    t.CopyFromPixels(6, 4, px.data());
    vcTSurface same(6, 4, 32, true);
    t.CopyToSurface(same);
    uint32_t v;
    std::memcpy(&v, same.GetPixelOffset(1, 0), 4);
    EXPECT_EQ(v, 0xFF000000u);
    std::memcpy(&v, same.GetPixelOffset(2, 3), 4);
    EXPECT_EQ(v, 0xFFFEFEFEu);
    vcTSurface half(3, 2, 32, true);
    // Each target pixel covers two grey and two black pixels, so a channel averages (254 + 254 + 0
    // + 0) / 4 = 127, or 0x7F.
    t.CopyToSurface(half);
    std::memcpy(&v, half.GetPixelOffset(1, 1), 4);
    EXPECT_EQ(v & 0xFFFFFF, 0x7F7F7Fu);
}

TEST(DisplayGeometry, SmallImagesShowOneToOneCentredAndLargeOnesShrinkKeepingTheirAspect)
{
    TDisplayGeometry g;
    // An image that fits is not enlarged but centred: (800 - 320) / 2 = 240 and (600 - 240) / 2 =
    // 180.
    g.SetImageSize(320, 240, 800, 600, 32, 48);
    EXPECT_EQ(g.DisplayWidth, 320);
    EXPECT_EQ(g.DisplayHeight, 240);
    EXPECT_EQ(g.DisplayX, 240);
    EXPECT_EQ(g.DisplayY, 180);
    double x, y;
    g.ClientToImage(g.DisplayX, g.DisplayY, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    g.ClientToImage(g.DisplayX + g.DisplayWidth, g.DisplayY + g.DisplayHeight, x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    // The margins leave 992 - 32 = 960 by 600 - 48 = 552. The width is the tighter limit and
    // halves the image, so the height is 540 and not 552.
    g.SetImageSize(1920, 1080, 992, 600, 32, 48);
    EXPECT_EQ(g.DisplayWidth, 960);
    EXPECT_EQ(g.DisplayHeight, 540);
    g.SetImageSize(1920, 1080, 10, 10, 32, 48);  // no room at all
    EXPECT_EQ(g.DisplayWidth, 0);
    // With a display width of 0 the mapping must give 0 and not divide by it.
    g.ClientToImage(5, 5, x, y);
    EXPECT_EQ(x, 0);
}

}  // namespace
}  // namespace vialtro
