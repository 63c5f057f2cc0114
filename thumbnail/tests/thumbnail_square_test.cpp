// The square: where the picture lands, how it is scaled, and the
// placeholder's frame.
#include "thumbnail/placeholder.h"
#include "thumbnail/thumbnail_square.h"
#include "thumbnail_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// Points at the red byte of pixel (x, y). Rows follow each other without padding, three bytes a
// pixel, so in an image 4 wide (1, 2) starts at byte (2 * 4 + 1) * 3 = 27. Nothing checks the
// range, so callers compare the image's size with an ASSERT or keep to its own bounds.
const uint8_t* At(const TRgbImage& image, int x, int y)
{
    return &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 3];
}

bool IsColour(const TRgbImage& image, int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    const uint8_t* p = At(image, x, y);
    return p[0] == r && p[1] == g && p[2] == b;
}

// The smallest rectangle of pixels that are not white.
TSquarePlacement PaintedArea(const TRgbImage& square)
{
    // The start values lie outside the image on the far side, so the first painted pixel sets all
    // four edges. White counts as unpainted, which is why the pictures drawn in these tests have
    // another colour.
    int left = square.Width, top = square.Height, right = -1, bottom = -1;
    for (int y = 0; y < square.Height; ++y)
        for (int x = 0; x < square.Width; ++x)
            if (!IsColour(square, x, y, 255, 255, 255)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // right is still -1 only when no pixel was painted. The default placement returned then is
    // what the empty picture's test compares with.
    if (right < 0)
        return {};
    // Both edges are inclusive, hence the + 1: columns 0 to 255 are 256 wide.
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

TEST(ThumbnailSquare, PictureIsScaledByItsLongerSideRoundedHalfToEvenAndCentred)
{
    // 512 x 384 at 96 scales by 96 / 512, so the short side is 384 * 0.1875 = 72 and the offset
    // (96 - 72) / 2 = 12. An odd remainder drops its half: (16 - 1) / 2 gives 7. Of the three ties
    // only 8 x 5 tells half to even from half up, which would make 2.5 a 3.
    const struct {
        int W, H, Size;
        TSquarePlacement Expected;
    } cases[] = {
        {512, 384, 256, {0, 32, 256, 192}},
        {512, 384, 96, {0, 12, 96, 72}},
        {100, 200, 100, {25, 0, 50, 100}},
        {1000, 1, 16, {0, 7, 16, 1}},   // the short side would round to 0
        {1, 1000, 16, {7, 0, 1, 16}},
        {64, 64, 48, {0, 0, 48, 48}},
        {4, 3, 2, {0, 0, 2, 2}},        // 1.5 rounds to 2 (even)
        {4, 5, 2, {0, 0, 2, 2}},        // s = 2 / 5: 1.6 by 2
        {8, 5, 4, {0, 1, 4, 2}},        // 2.5 rounds to 2 (even), centred down
        {8, 7, 4, {0, 0, 4, 4}},        // 3.5 rounds to 4 (even)
        {3, 1, 256, {0, 85, 256, 85}},  // 85.33: a picture smaller than the square grows
        {512, 384, 1, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " at " + std::to_string(c.Size));
        EXPECT_EQ(PlaceInSquare(c.W, c.H, c.Size), c.Expected);
    }
}

TEST(ThumbnailSquare, DrawnPictureFillsItsPlaceExactlyOnWhite)
{
    // The sizes cover shrinking, an upright picture, a short side held at one pixel, and growing:
    // 7 x 3 at 50 becomes 50 x 21, starting at row 14.
    for (const auto& [w, h, size] : std::vector<std::array<int, 3>>{{512, 384, 256}, {512, 384, 96},
                                                                   {100, 200, 100}, {1000, 1, 16}, {7, 3, 50}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(size));
        const TRgbImage square = DrawThumbnailSquare(SolidPicture(w, h, 10, 120, 250), size);
        // ASSERT rather than EXPECT, because the pixel checks below index by place and would read
        // outside a square of another size.
        ASSERT_EQ(square.Width, size);
        ASSERT_EQ(square.Height, size);
        const TSquarePlacement place = PlaceInSquare(w, h, size);
        // The painted area counts a pixel as soon as it differs from white, so an edge blended
        // with the background would still pass here. The check of the two opposite corners below
        // is what catches such blending.
        EXPECT_EQ(PaintedArea(square), place);
        // A picture of one colour keeps it, to the edges of its place.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {place.X, place.Y}, {place.X + place.Width - 1, place.Y + place.Height - 1}})
            EXPECT_TRUE(IsColour(square, x, y, 10, 120, 250)) << x << "," << y;
    }
}

TEST(ThumbnailSquare, EmptyPictureLeavesTheWhiteSquare)
{
    const TRgbImage square = DrawThumbnailSquare(TRgbImage{}, 32);
    EXPECT_EQ(square.Width, 32);
    EXPECT_EQ(PaintedArea(square), TSquarePlacement{});
}

TEST(ThumbnailSquare, AreaAveragingWeighsPartlyCoveredPixelsByTheirShare)
{
    // Black, white, black: each of two target pixels covers 1.5 source pixels.
    TRgbImage row = SolidPicture(3, 1, 0, 0, 0);
    // Three bytes in is the second pixel, the white one. The two target pixels share it, half
    // each.
    std::fill_n(row.Pixels.begin() + 3, 3, uint8_t(255));
    const TRgbImage two = ScaleAreaAverage(row, 2, 1);
    EXPECT_EQ(two.Pixels, std::vector<uint8_t>(6, 85));  // 255 * 0.5 / 1.5

    // A 2 x 2 checker averages to the middle grey; a 4 x 4 checker of 2 x 2
    // cells halves to the 2 x 2 checker exactly.
    TRgbImage checker = SolidPicture(4, 4, 0, 0, 0);
    // The cells at the upper right and lower left turn white, 8 of the 16 pixels. That is why the
    // 1 x 1 average further down is 127.5, stored as 128.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (((x / 2) + (y / 2)) % 2)
                std::fill_n(checker.Pixels.begin() + (y * 4 + x) * 3, 3, uint8_t(255));
    const TRgbImage half = ScaleAreaAverage(checker, 2, 2);
    EXPECT_EQ(half.Pixels, (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0}));
    EXPECT_EQ(ScaleAreaAverage(checker, 1, 1).Pixels, std::vector<uint8_t>(3, 128));

    // Growing keeps a colour and fills the whole target.
    const TRgbImage grown = ScaleAreaAverage(SolidPicture(1, 1, 7, 8, 9), 5, 3);
    for (size_t i = 0; i < grown.Pixels.size(); i += 3)
        EXPECT_EQ((std::array<int, 3>{grown.Pixels[i], grown.Pixels[i + 1], grown.Pixels[i + 2]}),
                  (std::array<int, 3>{7, 8, 9}));
}

TEST(ThumbnailSquare, AreaAveragingKeepsTheMeanOfAGradient)
{
    const TRgbImage picture = GradientPicture(512, 384);
    // 37 and 29 do not divide 512 and 384, so target pixels cover about 13.8 by 13.2 source pixels
    // and many source pixels are split between neighbours. A wrong share would shift the mean.
    const TRgbImage small = ScaleAreaAverage(picture, 37, 29);
    for (int c = 0; c < 3; ++c) {
        double a = 0, b = 0;
        // Starting at c and stepping by 3 stays within one channel.
        for (size_t i = size_t(c); i < picture.Pixels.size(); i += 3)
            a += picture.Pixels[i];
        for (size_t i = size_t(c); i < small.Pixels.size(); i += 3)
            b += small.Pixels[i];
        // Rounding a target pixel to a whole byte moves it by at most 0.5, so the mean cannot move
        // further than that either.
        EXPECT_NEAR(a / (512 * 384), b / (37 * 29), 0.5) << "channel " << c;
    }
}

TEST(ThumbnailSquare, PlaceholderIsAGreySquareInABlackFrame)
{
    for (const int size : {1, 2, 3, 16, 256}) {
        SCOPED_TRACE(size);
        const TRgbImage square = DrawPlaceholder("", size);
        ASSERT_EQ(square.Width, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // At sizes 1 and 2 every pixel lies on an edge and the whole square is black. Size
                // 3 is the smallest with an inside, the one grey pixel at (1, 1).
                const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                const uint8_t v = frame ? 0 : 128;
                ASSERT_TRUE(IsColour(square, x, y, v, v, v)) << x << "," << y;
            }
    }
}

TEST(ThumbnailSquare, PlaceholderNameStartsAtEightEightAndStaysInTheSquare)
{
    // The two squares differ only in the name passed, so the pixels that differ between them are
    // those the name changed.
    const TRgbImage plain = DrawPlaceholder("", 64);
    const TRgbImage named = DrawPlaceholder("Road plan with a long name.qzw", 64);
    int left = 64, top = 64, bottom = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (!std::equal(At(plain, x, y), At(plain, x, y) + 3, At(named, x, y))) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Without a differing pixel left and top would keep their 64 and pass the checks below, so
    // this has to come first.
    ASSERT_GE(bottom, 0) << "no name drawn";
    EXPECT_GE(left, 8);
    EXPECT_GE(top, 8);
    EXPECT_LE(bottom, 8 + 14);
    // The text's cell runs over the frame where the name is longer than the square.
    EXPECT_TRUE(IsColour(named, 63, 9, 128, 128, 128));
    // Row 40 lies below the lowest row the name may reach, 8 + 14 = 22, so the right-hand frame is
    // still black there, while in row 9 the text's grey cell has replaced it.
    EXPECT_TRUE(IsColour(named, 63, 40, 0, 0, 0));
}

TEST(ThumbnailSquare, SizeOutsideOneToTheLimitDrawsNothing)
{
    // The path is the same in all four calls, so the size alone decides the outcome. The refused
    // values are zero, a negative one and the first above the limit; 1 is the smallest accepted.
    EXPECT_FALSE(RenderThumbnailSquare("", 0));
    EXPECT_FALSE(RenderThumbnailSquare("", -3));
    EXPECT_FALSE(RenderThumbnailSquare("", MaxSquareSize + 1));
    EXPECT_TRUE(RenderThumbnailSquare("", 1));
}
