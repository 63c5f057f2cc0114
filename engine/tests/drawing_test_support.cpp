/*
 * Turns a surface into a row-by-row vector of 32-bit pixels and compares that vector exactly with
 * one decoded from a PNG file. MatchesGolden drives this path: SurfacePixels supplies the drawn
 * side, ReadPng the expected side, and WritePng stores either a new golden image or the drawn one
 * after a mismatch. The fixture's checks read the current surface directly, so they need one to be
 * open.
 */
#include "drawing_test_support.h"
#include "core/tests/test_folders.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace polyra::testing {

int32_t TDrawingTest::CountOther(uint32_t Value) const
{
    int32_t n = 0;
    for (int32_t y = 0; y < Surface->Height; ++y)
        for (int32_t x = 0; x < Surface->Width; ++x)
            n += Pixel(x, y) != Value;
    return n;
}

bool TDrawingTest::UntouchedOutside(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Value) const
{
    for (int32_t y = 0; y < Surface->Height; ++y)
        for (int32_t x = 0; x < Surface->Width; ++x) {
            // Both corners belong to the rectangle: X1 = 2 and X2 = 4 exempt three columns.
            bool inside = x >= X1 && x <= X2 && y >= Y1 && y <= Y2;
            if (!inside && Pixel(x, y) != Value)
                return false;
        }
    return true;
}

bool TDrawingTest::SpareRowsUntouched() const
{
    const vcTMipMap& b = Surface->PixelBuffer;
    // The index is in bytes and widened before the multiplication, so a large Height times Pitch
    // cannot overflow 32 bits. A buffer without spare bytes passes.
    for (int64_t i = int64_t(b.Height) * b.Pitch; i < b.Length; ++i)
        if (b.Offset[i] != 0)
            return false;
    return true;
}

std::vector<uint32_t> SurfacePixels(const vcTSurface& Surface)
{
    std::vector<uint32_t> p;
    for (int32_t y = 0; y < Surface.Height; ++y)
        for (int32_t x = 0; x < Surface.Width; ++x)
            p.push_back(Surface.GetPixel(x, y));
    return p;
}

bool ReadPng(const std::string& FileName, int32_t& Width, int32_t& Height, std::vector<uint32_t>& Pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, FileName.c_str()))
        return false;
    // Setting the format between the two read calls makes libpng convert whatever the file holds.
    // The bytes B, G, R, A read as $AARRGGBB on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    Width = int32_t(image.width);
    Height = int32_t(image.height);
    Pixels.assign(size_t(Width) * size_t(Height), 0);
    // A failure here comes after the size and Pixels have been overwritten, so callers must test
    // the result before using them.
    bool ok = png_image_finish_read(&image, nullptr, Pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool WritePng(const std::string& FileName, int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(Width);
    image.height = png_uint_32(Height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, FileName.c_str(), 0, Pixels.data(), 0, nullptr) != 0;
}

::testing::AssertionResult MatchesGolden(const vcTSurface& Surface, const std::string& Name)
{
    namespace fs = std::filesystem;
    const std::vector<uint32_t> actual = SurfacePixels(Surface);
    const std::string golden = std::string(VIALTRO_TEST_DATA) + "/golden/" + Name + ".png";
    const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        WritePng(golden, Surface.Width, Surface.Height, actual);
        return ::testing::AssertionSuccess();
    }
    int32_t w = 0, h = 0;
    std::vector<uint32_t> expected;
    bool read = ReadPng(golden, w, h, expected);
    // The sizes are compared too, because a 2 x 8 and a 4 x 4 image could hold equal vectors.
    if (read && w == Surface.Width && h == Surface.Height && expected == actual)
        return ::testing::AssertionSuccess();
    const fs::path folder = vialtro::testing::OutputFolder() / "golden";
    fs::create_directories(folder);
    const std::string drawn = (folder / (Name + ".png")).string();
    WritePng(drawn, Surface.Width, Surface.Height, actual);
    // Stays 0 when the file is unreadable or its size differs, so a "differs from" message with 0
    // pixels means a size mismatch.
    int32_t differing = 0;
    if (read && w == Surface.Width && h == Surface.Height)
        for (size_t i = 0; i < actual.size(); ++i)
            differing += actual[i] != expected[i];
    return ::testing::AssertionFailure() << (read ? "differs from " : "cannot read ") << golden << " ("
                                         << differing << " pixels differ); drawn image: " << drawn;
}

}  // namespace polyra::testing
