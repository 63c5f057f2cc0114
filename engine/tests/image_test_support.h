/*
 * Gives tests a scratch folder that lives as long as its object, byte-exact file access, and two
 * opposite conversions between 32-bit surfaces and pixel lists. A list stored by MakeSurface comes
 * back from PixelsOf in the same row-major order, so whole images can be compared as vectors.
 */
#pragma once
// Helpers of the image file, glyph and texture tests: a temporary folder,
// whole-file reads and writes, and surfaces built from pixel lists.
#include "engine/surface.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace polyra::testing {

class TTempFolder {
public:
    TTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-engine-XXXXXX").string();
        // mkdtemp overwrites the trailing X's in the buffer it is given, so the pattern has to be
        // a writable string of its own.
        Path = ::mkdtemp(pattern.data());
    }
    ~TTempFolder() { std::filesystem::remove_all(Path); }
    std::string operator/(const std::string& Name) const { return (Path / Name).string(); }
    std::filesystem::path Path;
};

inline std::vector<uint8_t> ReadBytes(const std::string& FileName)
{
    std::ifstream in(FileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& FileName, const std::vector<uint8_t>& Bytes)
{
    std::ofstream out(FileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

// A 32-bit surface holding the pixels row by row.
inline std::unique_ptr<vcTSurface> MakeSurface(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels)
{
    auto s = std::make_unique<vcTSurface>(Width, Height, 32, true);
    // Pixels must hold at least Width * Height entries. At width 3, pixel (2, 1) is entry 1 * 3 +
    // 2 = 5.
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            reinterpret_cast<uint32_t*>(s->GetScanlineOffset(y))[x] = Pixels[size_t(y) * Width + x];
    return s;
}

inline std::vector<uint32_t> PixelsOf(const vcTSurface& S)
{
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < S.Height; ++y)
        for (int32_t x = 0; x < S.Width; ++x)
            out.push_back(S.GetPixel(x, y));
    return out;
}

// A pattern with every channel varying, alpha included.
inline std::vector<uint32_t> TestPattern(int32_t Width, int32_t Height)
{
    // Masking with 255 keeps each channel inside its byte. Pixel (1, 1) gets alpha 48, red 13,
    // green 29 and blue 7, which is 0x300D1D07.
    std::vector<uint32_t> p;
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            p.push_back((uint32_t((x * 37 + y * 11) & 255) << 24) | (uint32_t((x * 13) & 255) << 16) |
                        (uint32_t((y * 29) & 255) << 8) | uint32_t((x * y * 7) & 255));
    return p;
}

}  // namespace polyra::testing
