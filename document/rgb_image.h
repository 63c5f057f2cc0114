#pragma once
// Pictures of 24-bit pixels as the document keeps them (the project's
// thumbnail), and their JPEG and Windows bitmap forms.
//
// The decoders take outside bytes: they refuse pictures larger than
// MaxImagePixels and anything they cannot read whole, answering nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// Red, green, blue, row by row from the top.
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // Width * Height * 3 bytes
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const TRgbImage&) const = default;
};

inline constexpr int64_t MaxImagePixels = 4096 * 4096;

// A JPEG file of the picture (libjpeg, quality 1..100); raises EVialtroError
// for an empty picture.
std::string EncodeJpeg(const TRgbImage& image, int quality);
std::optional<TRgbImage> DecodeJpeg(std::string_view bytes);
// An uncompressed Windows bitmap file of 24 or 32 bits per pixel, or of 8
// bits with a palette.
std::optional<TRgbImage> DecodeBmp(std::string_view bytes);

}  // namespace vialtro
