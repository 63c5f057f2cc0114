/*
 * Checks that image lists hold 32-bit pictures of one fixed size, whether these come from an
 * engine surface or from converting a list of another format. Sizes that do not fit are answered
 * by an EVialtroError.
 */
#include "ui/image_list.h"

#include "core/error.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vialtro;

namespace {

std::unique_ptr<polyra::vcTSurface> Surface(int width, int height)
{
    auto surface = std::make_unique<polyra::vcTSurface>(width, height, 32, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alpha is 0x80, red and green grow with x and y, and blue is fixed, so a swapped axis
            // or channel shows. At (3, 2) red is 120 = 0x78 and green 80 = 0x50, giving
            // 0x80785011. From 7 on, x * 40 exceeds 255 and spills into the next channel.
            const uint32_t pixel = 0x80000000u | uint32_t(x * 40) << 16 | uint32_t(y * 40) << 8 | 0x11;
            std::memcpy(surface->GetPixelOffset(x, y), &pixel, 4);
        }
    return surface;
}

}  // namespace

TEST(ImageList, SurfacesJoinAsThirtyTwoBitPicturesOfTheListsSize)
{
    TImageList list = NewImageList(4, 3);
    EXPECT_FALSE(list.Masked());
    AddSurfaceToImageList(list, *Surface(4, 3));
    ASSERT_EQ(list.Count(), 1);
    const QImage& image = list.Image(0);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(0, 0), 0x80000011u);
    EXPECT_EQ(image.pixel(3, 2), 0x80785011u);
}

TEST(ImageList, ASurfaceOfAnotherSizeIsRefusedAndNothingAdded)
{
    TImageList list = NewImageList(32, 32);
    // Caught by hand because EXPECT_THROW would check the type but not the message.
    try {
        AddSurfaceToImageList(list, *Surface(16, 16));
        ADD_FAILURE() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Invalid image size");
    }
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, MakeImageList32KeepsSizeAndPictures)
{
    TImageList list(2, 2, true, 8);
    QImage small(2, 2, QImage::Format_RGB16);
    // Full red survives the 16-bit format exactly, so it converts to 0xFFFF0000, opaque because
    // RGB16 has no alpha.
    small.fill(Qt::red);
    list.Add(small);
    MakeImageList32(list);
    EXPECT_EQ(list.Width(), 2);
    EXPECT_EQ(list.GrowBy(), 8);
    EXPECT_TRUE(list.Masked());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Image(0).format(), QImage::Format_ARGB32);
    EXPECT_EQ(list.Image(0).pixel(1, 1), 0xFFFF0000u);
    TImageList broken(0, 16);
    EXPECT_THROW(MakeImageList32(broken), EVialtroError);
}
