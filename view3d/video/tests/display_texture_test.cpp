#include "view3d/video/display_texture.h"

#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vialtro {
namespace {

using polyra::vcTSurface;

TEST(DisplayTexture, TexturesArePowersOfTwoUpTo2048AndLargerImagesAreRefused)
{
    TDisplayTexture t;
    vcTSurface hd(1280, 720, 32, true);
    t.CopyFromSurface(hd);
    EXPECT_EQ(t.Width, 2048);
    EXPECT_EQ(t.Height, 1024);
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
    EXPECT_EQ(t.ImageWidth, 2049);
    EXPECT_EQ(t.TexSurface.get(), before);  // the texture is reused
}

TEST(DisplayTexture, TheImageComesBackExactlyAtItsSizeAndAveragedWhenSmaller)
{
    TDisplayTexture t;
    std::vector<uint32_t> px(6 * 4);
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
    t.CopyToSurface(half);
    std::memcpy(&v, half.GetPixelOffset(1, 1), 4);
    EXPECT_EQ(v & 0xFFFFFF, 0x7F7F7Fu);
}

TEST(DisplayGeometry, SmallImagesShowOneToOneCentredAndLargeOnesShrinkKeepingTheirAspect)
{
    TDisplayGeometry g;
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
    g.SetImageSize(1920, 1080, 992, 600, 32, 48);
    EXPECT_EQ(g.DisplayWidth, 960);
    EXPECT_EQ(g.DisplayHeight, 540);
    g.SetImageSize(1920, 1080, 10, 10, 32, 48);  // no room at all
    EXPECT_EQ(g.DisplayWidth, 0);
    g.ClientToImage(5, 5, x, y);
    EXPECT_EQ(x, 0);
}

}  // namespace
}  // namespace vialtro
