#include "document/rgb_image.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

TRgbImage Gradient(int width, int height)
{
    TRgbImage image;
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = static_cast<uint8_t>(i * 7);
    return image;
}

// A thumbnail whose JPEG data ends early used to decode "whole", the missing
// rows made up by the decoder; it is refused now.
TEST(RgbImage, CutOffJpegIsRefusedNotMadeUp)
{
    const std::string jpeg = EncodeJpeg(Gradient(64, 48), 90);
    const auto whole = DecodeJpeg(jpeg);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Width, 64);
    EXPECT_EQ(whole->Height, 48);
    EXPECT_FALSE(DecodeJpeg(std::string_view(jpeg).substr(0, jpeg.size() / 2)));
}

}  // namespace
}  // namespace vialtro
