// BMP files: the file header, the core (12-byte) and info (40 bytes or more)
// headers, palettes, bit fields and run-length data.
#include "engine/image_codecs.h"

#include "core/error.h"

#include <algorithm>
#include <cstring>

namespace polyra {

namespace {

[[noreturn]] void Invalid() { throw vialtro::EVialtroError("Bitmap image is not valid"); }

uint32_t Get16(std::span<const uint8_t> D, size_t At)
{
    if (At + 2 > D.size())
        Invalid();
    return uint32_t(D[At]) | (uint32_t(D[At + 1]) << 8);
}

uint32_t Get32(std::span<const uint8_t> D, size_t At)
{
    if (At + 4 > D.size())
        Invalid();
    return uint32_t(D[At]) | (uint32_t(D[At + 1]) << 8) | (uint32_t(D[At + 2]) << 16) | (uint32_t(D[At + 3]) << 24);
}

// One channel of a bit-field pixel scaled to 0..255 (0 for an empty mask).
struct TBitField {
    uint32_t Mask = 0;
    int32_t Shift = 0;
    int32_t Bits = 0;
    explicit TBitField(uint32_t M) : Mask(M)
    {
        if (!M)
            return;
        while (!((M >> Shift) & 1))
            ++Shift;
        while (Shift + Bits < 32 && ((M >> (Shift + Bits)) & 1))
            ++Bits;
    }
    uint32_t operator()(uint32_t V) const
    {
        if (!Mask)
            return 0;
        const uint64_t top = (uint64_t(1) << Bits) - 1, c = ((V & Mask) >> Shift) & top;
        return static_cast<uint32_t>((c * 255 + top / 2) / top);
    }
};

void Put(std::vector<uint8_t>& Out, uint32_t V, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Out.push_back(static_cast<uint8_t>(V >> (8 * i)));
}

}  // namespace

vcTDecodedImage vcDecodeBitmap(std::span<const uint8_t> D)
{
    if (D.size() < 26 || D[0] != 'B' || D[1] != 'M')
        Invalid();
    const uint32_t dataOffset = Get32(D, 10);
    const uint32_t headerSize = Get32(D, 14);
    int64_t width, height;
    uint32_t bits, compression = 0, coloursUsed = 0;
    int paletteEntrySize = 4;
    if (headerSize == 12) {
        width = Get16(D, 18);
        height = static_cast<int16_t>(Get16(D, 20));
        bits = Get16(D, 24);
        paletteEntrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 1024) {
        width = static_cast<int32_t>(Get32(D, 18));
        height = static_cast<int32_t>(Get32(D, 22));
        bits = Get16(D, 28);
        compression = Get32(D, 30);
        coloursUsed = Get32(D, 46);
    } else {
        Invalid();
    }
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    if (width <= 0 || height <= 0 || width > vcMaxImageSide || height > vcMaxImageSide ||
        int64_t(width) * height > vcMaxImagePixels)
        Invalid();

    // Bit fields: in the header from version 4 on, else after a 40-byte one.
    size_t afterHeader = 14 + size_t(headerSize);
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    if (bits == 16)
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (compression == 3 || compression == 6) {
        if (bits != 16 && bits != 32)
            Invalid();
        const size_t at = headerSize >= 52 ? 54 : afterHeader;
        const int count = compression == 6 || headerSize >= 56 ? 4 : 3;
        for (int i = 0; i < count; ++i)
            masks[i] = Get32(D, at + 4 * size_t(i));
        if (headerSize < 52)
            afterHeader += 4 * size_t(count);
    } else if (compression == 1 ? bits != 8 : compression == 2 ? bits != 4 : compression != 0) {
        Invalid();
    }

    std::vector<uint32_t> palette;
    if (bits == 1 || bits == 4 || bits == 8) {
        size_t entries = coloursUsed ? std::min<uint32_t>(coloursUsed, 1u << bits) : (1u << bits);
        for (size_t i = 0; i < entries; ++i) {
            const size_t at = afterHeader + i * size_t(paletteEntrySize);
            if (at + 3 > D.size())
                Invalid();
            palette.push_back(0xFF000000u | (uint32_t(D[at + 2]) << 16) | (uint32_t(D[at + 1]) << 8) | D[at]);
        }
        palette.resize(size_t(1) << bits, 0xFF000000u);
    } else if (bits != 16 && bits != 24 && bits != 32) {
        Invalid();
    }
    const size_t start = dataOffset >= 26 && dataOffset < D.size() ? dataOffset : D.size();
    std::span<const uint8_t> data = D.subspan(start);

    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    const uint64_t rowBytes = ((uint64_t(width) * bits + 31) / 32) * 4;
    if (compression == 1 || compression == 2) {
        // Run-length data may skip pixels; it still spends two bytes on at
        // most 255 pixels of a row, which bounds what a file can describe.
        if (pixels > 256 * uint64_t(data.size()) + 65536)
            Invalid();
    } else if (rowBytes * uint64_t(height) > data.size()) {
        Invalid();
    }

    vcTDecodedImage image;
    image.Width = static_cast<int32_t>(width);
    image.Height = static_cast<int32_t>(height);
    image.Pixels.assign(pixels, palette.empty() ? 0xFF000000u : palette[0]);
    const bool indexed = bits == 8;
    if (indexed)
        image.Indices.assign(pixels, 0);
    auto rowOf = [&](int64_t FileRow) { return topDown ? FileRow : height - 1 - FileRow; };
    auto setIndex = [&](int64_t FileRow, int64_t X, uint32_t Index) {
        const size_t at = size_t(rowOf(FileRow)) * size_t(width) + size_t(X);
        image.Pixels[at] = palette[Index];
        if (indexed)
            image.Indices[at] = static_cast<uint8_t>(Index);
    };

    if (compression == 1 || compression == 2) {
        int64_t x = 0, y = 0;
        size_t p = 0;
        while (y < height) {
            if (p + 2 > data.size())
                Invalid();
            const uint32_t count = data[p], value = data[p + 1];
            p += 2;
            if (count > 0) {
                for (uint32_t i = 0; i < count && x < width; ++i, ++x)
                    setIndex(y, x, bits == 8 ? value : (i & 1 ? value & 15 : value >> 4));
            } else if (value == 0) {
                x = 0, ++y;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                if (p + 2 > data.size())
                    Invalid();
                x += data[p], y += data[p + 1];
                p += 2;
            } else {
                const size_t bytes = bits == 8 ? value : (value + 1) / 2;
                if (p + bytes > data.size())
                    Invalid();
                for (uint32_t i = 0; i < value; ++i, ++x) {
                    const uint8_t b = data[p + (bits == 8 ? i : i / 2)];
                    if (x < width)
                        setIndex(y, x, bits == 8 ? b : (i & 1 ? b & 15 : b >> 4));
                }
                p += (bytes + 1) & ~size_t(1);
            }
        }
        return image;
    }

    const TBitField r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
    for (int64_t fy = 0; fy < height; ++fy) {
        const uint8_t* row = data.data() + size_t(fy) * rowBytes;
        uint32_t* out = image.Pixels.data() + size_t(rowOf(fy)) * size_t(width);
        for (int64_t x = 0; x < width; ++x) {
            switch (bits) {
            case 1: setIndex(fy, x, (row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: setIndex(fy, x, (row[x / 2] >> (x & 1 ? 0 : 4)) & 15); break;
            case 8: setIndex(fy, x, row[x]); break;
            case 24:
                out[x] = 0xFF000000u | (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
                break;
            default: {
                const uint32_t v = bits == 16 ? uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8)
                                              : uint32_t(row[4 * x]) | (uint32_t(row[4 * x + 1]) << 8) |
                                                    (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 3]) << 24);
                if (bits == 32 && compression == 0)
                    out[x] = v;
                else
                    out[x] = ((masks[3] ? a(v) : 255u) << 24) | (r(v) << 16) | (g(v) << 8) | b(v);
            }
            }
        }
    }
    return image;
}

std::vector<uint8_t> vcEncodeBitmap(int32_t Width, int32_t Height, const uint32_t* Pixels, int64_t Pitch,
                                    int32_t BitsPerPixel)
{
    const int bytes = BitsPerPixel == 24 ? 3 : 4;
    const uint32_t rowBytes = ((uint32_t(Width) * bytes + 3) / 4) * 4;
    const uint32_t imageBytes = rowBytes * uint32_t(Height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put(out, 54 + imageBytes, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, uint32_t(Width), 4);
    Put(out, uint32_t(Height), 4);
    Put(out, 1, 2);
    Put(out, uint32_t(bytes * 8), 2);
    Put(out, 0, 4);
    Put(out, imageBytes, 4);
    Put(out, 3780, 4);  // 96 pixels per inch
    Put(out, 3780, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (int32_t y = Height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(Pixels) + y * Pitch);
        const size_t begin = out.size();
        for (int32_t x = 0; x < Width; ++x)
            Put(out, row[x], bytes);
        out.resize(begin + rowBytes, 0);
    }
    return out;
}

}  // namespace polyra
