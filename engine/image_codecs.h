#pragma once
// The codecs of the BMP, JPEG and PNG files that surfaces read and write (in
// place of a platform's image classes): libpng for PNG, libjpeg for JPEG and
// our own code for BMP. Decoders take the whole file in memory and give
// 32-bit pixels $AARRGGBB, rows from the top; encoders take such pixels.
//
// A damaged or hostile file raises vialtro::EVialtroError with the codec's
// reason, and no decoder sizes an image larger than its data could describe
// (the deflate and JPEG limits of expansion, the BMP row sizes), so a small
// file cannot claim a huge allocation.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace polyra {

struct vcTDecodedImage {
    int32_t Width = 0;
    int32_t Height = 0;
    // Width x Height pixels, rows from the top.
    std::vector<uint32_t> Pixels;
    // For 8-bit palette BMP files, the palette index of every pixel (what an
    // 8-bit surface takes); empty otherwise.
    std::vector<uint8_t> Indices;
    // Whether the file carries alpha (PNG with an alpha channel or tRNS).
    bool HasAlpha = false;
};

// The images that the engine accepts: no side beyond this, and no more
// pixels than a 32-bit surface can hold (vcMaxSurfaceBytes / 4), so that a
// header announcing more is refused before its pixels are allocated.
constexpr int32_t vcMaxImageSide = 1 << 16;
constexpr int64_t vcMaxImagePixels = int64_t(1) << 30;

vcTDecodedImage vcDecodePNG(std::span<const uint8_t> Data);
// 24 bits per pixel writes colour only, 32 bits colour and straight alpha.
std::vector<uint8_t> vcEncodePNG(int32_t Width, int32_t Height, const uint32_t* Pixels, int64_t Pitch,
                                 int32_t BitsPerPixel);

// Grey, YCbCr, RGB and (Adobe) CMYK images; every pixel opaque.
vcTDecodedImage vcDecodeJPEG(std::span<const uint8_t> Data);
std::vector<uint8_t> vcEncodeJPEG(int32_t Width, int32_t Height, const uint32_t* Pixels, int64_t Pitch,
                                  int32_t Quality);

// Uncompressed, bit-field and run-length (4 and 8-bit) images of 1, 4, 8,
// 16, 24 and 32 bits, bottom-up or top-down; the alpha of 32-bit pixels as
// stored.
vcTDecodedImage vcDecodeBitmap(std::span<const uint8_t> Data);
// 24 or 32 bits per pixel, uncompressed, bottom-up.
std::vector<uint8_t> vcEncodeBitmap(int32_t Width, int32_t Height, const uint32_t* Pixels, int64_t Pitch,
                                    int32_t BitsPerPixel);

}  // namespace polyra
