// PNG files through libpng's simplified interface.
#include "engine/image_codecs.h"

#include "core/error.h"

#include <png.h>

#include <cstring>
#include <memory>

namespace polyra {

namespace {

// Reason is copied into the exception's string before unwinding starts, so a caller may pass the
// message buffer of its own local png_image.
[[noreturn]] void Fail(const char* Reason)
{
    throw vialtro::EVialtroError(std::string("Invalid PNG image: ") + Reason);
}

uint32_t BigEndian32(const uint8_t* P)
{
    return (uint32_t(P[0]) << 24) | (uint32_t(P[1]) << 16) | (uint32_t(P[2]) << 8) | P[3];
}

// The bytes of filtered image data that the header announces, from the
// first chunk (IHDR); 0 when the header cannot be read.
uint64_t FilteredBytes(std::span<const uint8_t> Data)
{
    // 33 bytes cover the 8-byte signature and the whole IHDR chunk: length, type at 12, 13 data
    // bytes from 16, checksum.
    if (Data.size() < 33 || std::memcmp(Data.data() + 12, "IHDR", 4) != 0)
        return 0;
    const uint64_t w = BigEndian32(Data.data() + 16), h = BigEndian32(Data.data() + 20);
    const uint32_t depth = Data[24], colourType = Data[25];
    // One channel stands for greyscale and for palette images, whose pixels are single indices.
    uint32_t channels = 1;
    switch (colourType) {
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: break;
    }
    // A row is rounded up to whole bytes and gains one filter byte: 10 pixels of 1 channel at
    // depth 1 take (10 + 7) / 8 + 1 = 3 bytes.
    return h * ((w * channels * depth + 7) / 8 + 1);
}

struct TImageFree {
    void operator()(png_image* Image) const { png_image_free(Image); }
};

}  // namespace

vcTDecodedImage vcDecodePNG(std::span<const uint8_t> Data)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, Data.data(), Data.size()))
        Fail(image.message);
    // From here on a Fail unwinds through the guard, which frees libpng's read state; a failed
    // begin has already freed its own.
    std::unique_ptr<png_image, TImageFree> guard(&image);
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(vcMaxImageSide) ||
        image.height > uint32_t(vcMaxImageSide))
        Fail("image size out of range");
    if (int64_t(image.width) * image.height > vcMaxImagePixels)
        Fail("image too large");
    // Deflate expands at most 1032 times: a header that announces more data
    // than the file could hold is refused before the pixels are allocated.
    if (FilteredBytes(Data) > 1032 * uint64_t(Data.size()) + 1032)
        Fail("image data too short for its size");
    vcTDecodedImage result;
    result.Width = static_cast<int32_t>(image.width);
    result.Height = static_cast<int32_t>(image.height);
    // Must be read before the next line replaces the file's format with the requested one.
    result.HasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // libpng converts every colour type to this layout, giving images without alpha an opaque 255.
    image.format = PNG_FORMAT_BGRA;
    result.Pixels.resize(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, result.Pixels.data(), 0, nullptr))
        Fail(image.message);
    // A successful finish has already freed the read state, so the guard has nothing left to do.
    guard.release();
    return result;
}

std::vector<uint8_t> vcEncodePNG(int32_t Width, int32_t Height, const uint32_t* Pixels, int64_t Pitch,
                                 int32_t BitsPerPixel)
{
    // Any depth other than 24 keeps the alpha byte.
    const bool alpha = BitsPerPixel != 24;
    const int32_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> rows(size_t(Width) * Height * channels);
    uint8_t* q = rows.data();
    for (int32_t y = 0; y < Height; ++y) {
        // Pitch counts bytes, so the row address is computed on a byte pointer.
        const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(Pixels) + y * Pitch);
        for (int32_t x = 0; x < Width; ++x) {
            // Low byte first gives B, G, R, A: $80112233 is stored as 33 22 11 80.
            const uint32_t p = row[x];
            *q++ = uint8_t(p);
            *q++ = uint8_t(p >> 8);
            *q++ = uint8_t(p >> 16);
            if (alpha)
                *q++ = uint8_t(p >> 24);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(Width);
    image.height = static_cast<png_uint_32>(Height);
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr))
        throw vialtro::EVialtroError(std::string("PNG write failed: ") + image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), 0, nullptr))
        throw vialtro::EVialtroError(std::string("PNG write failed: ") + image.message);
    // The second call sets size to the bytes really written.
    out.resize(size);
    return out;
}

}  // namespace polyra
