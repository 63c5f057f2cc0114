/*
 * Converts TGA images between streams or files and rows of 32-bit pixels in memory. Loading checks
 * the header against the bytes that remain, reads the pixel data into one buffer, decodes it in
 * file order and lastly flips it to a top-left origin. Saving writes a header and the rows as they
 * stand, at the depth in BitsPerPixel. The file versions go through a memory stream and share the
 * stream code.
 */
#include "engine/tga.h"

#include "core/error.h"
#include "core/memory_stream.h"
#include "engine/image_codecs.h"
#include "engine/image_files.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace polyra {

namespace {

constexpr int32_t HeaderSize = 18;

[[noreturn]] void NotSupported() { throw vialtro::EVialtroError("Format not supported"); }
[[noreturn]] void ShortFile() { throw vialtro::EReadError("Stream read error"); }

// Spreads 0..31 over 0..255 with rounding: 1 gives 8, 16 gives 132 and 31 gives 255.
uint32_t ScaleFive(uint32_t C) { return (C * 255 + 15) / 31; }

// One pixel of the given depth from P, starting from opaque black.
uint32_t DecodePixel(const uint8_t* P, int32_t Bits)
{
    // Bytes are stored blue first. The top bit of a 16-bit pixel is dropped, and the default case
    // is 32 bits, since LoadFromStream admits no other depth.
    switch (Bits) {
    case 8: return 0xFF000000u | (uint32_t(P[0]) << 16) | (uint32_t(P[0]) << 8) | P[0];
    case 16: {
        uint32_t w = uint32_t(P[0]) | (uint32_t(P[1]) << 8);
        return 0xFF000000u | (ScaleFive((w >> 10) & 31) << 16) | (ScaleFive((w >> 5) & 31) << 8) | ScaleFive(w & 31);
    }
    case 24: return 0xFF000000u | (uint32_t(P[2]) << 16) | (uint32_t(P[1]) << 8) | P[0];
    default: return (uint32_t(P[3]) << 24) | (uint32_t(P[2]) << 16) | (uint32_t(P[1]) << 8) | P[0];
    }
}

}  // namespace

void TTGA::LoadFromStream(vialtro::TStream& Stream)
{
    uint8_t h[HeaderSize];
    Stream.ReadBuffer(h, HeaderSize);
    if (h[0] > 0) {
        // The id length is one byte, so 255 bytes hold the longest id. It is read just to move the
        // stream on to the pixel data.
        uint8_t id[255];
        Stream.ReadBuffer(id, h[0]);
    }
    const int32_t imageType = h[2];
    const int32_t depth = h[16];
    const int32_t descriptor = h[17];
    if (h[1] != 0)
        NotSupported();
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        NotSupported();
    const bool compressed = imageType == 10 || imageType == 11;
    if (!compressed && imageType != 2 && imageType != 3)
        NotSupported();
    const int32_t w = h[12] | (h[13] << 8);
    const int32_t hgt = h[14] | (h[15] << 8);
    const int32_t bpp = depth / 8;

    // The least and the most pixel data the image can take: refuse an image
    // that the rest of the stream cannot hold before sizing anything.
    const int64_t pixels = int64_t(w) * hgt;
    // A packet covers at most 128 pixels and takes at least 1 + bpp bytes, and packets do not span
    // rows. A 24-bit row of 300 pixels thus needs 3 packets, 12 bytes or more.
    const int64_t least = compressed ? int64_t(hgt) * ((w + 127) / 128) * (1 + bpp) : pixels * bpp;
    const int64_t most = compressed ? pixels * (1 + bpp) : pixels * bpp;
    const int64_t available = std::max<int64_t>(0, Stream.Size() - Stream.Position());
    if (available < least)
        ShortFile();
    if (pixels > vcMaxImagePixels)
        NotSupported();
    const int64_t take = std::min(available, most);
    std::vector<uint8_t> data(static_cast<size_t>(take));
    for (int64_t done = 0; done < take;) {
        // ReadBuffer takes a 32-bit count, so large data is read in pieces of at most 2^30 bytes.
        const auto n = static_cast<int32_t>(std::min<int64_t>(take - done, 1 << 30));
        Stream.ReadBuffer(data.data() + done, n);
        done += n;
    }

    // A refusal before this point leaves the object's earlier image untouched. From here on a
    // run-length error leaves the new size with rows partly decoded.
    Width = w;
    Height = hgt;
    BitsPerPixel = depth;
    Pixels.assign(static_cast<size_t>(hgt), std::vector<uint32_t>(static_cast<size_t>(w)));

    const uint8_t* p = data.data();
    const uint8_t* end = p + data.size();
    if (!compressed) {
        for (auto& row : Pixels)
            for (uint32_t& px : row) {
                // No bounds test is needed: for uncompressed data least and most are equal, so the
                // buffer holds exactly pixels * bpp bytes.
                px = DecodePixel(p, depth);
                p += bpp;
            }
    } else {
        for (auto& row : Pixels) {
            int32_t column = 0;
            while (column < w) {
                if (p >= end)
                    ShortFile();
                const uint8_t header = *p++;
                // count is the pixels to write and stored the pixels in the data. Header 0x83
                // writes 4 from 1 stored pixel; header 0x03 has 4 stored, and with 2 columns left
                // it writes 2 but still skips 4.
                const int32_t count = std::min<int32_t>((header & 0x7F) + 1, w - column);
                const int32_t stored = (header & 0x80) ? 1 : (header & 0x7F) + 1;
                if (end - p < int64_t(stored) * bpp)
                    ShortFile();
                if (header & 0x80) {
                    std::fill_n(row.begin() + column, count, DecodePixel(p, depth));
                } else {
                    for (int32_t i = 0; i < count; ++i)
                        row[static_cast<size_t>(column + i)] = DecodePixel(p + i * bpp, depth);
                }
                // The pixels of a packet cut at the row end are passed over.
                p += stored * bpp;
                column += count;
            }
        }
        // Give back what the pixel data did not use.
        Stream.Seek(-(end - p), vialtro::TSeekOrigin::soCurrent);
    }
    // Bit 0x10 marks rows stored right to left, bit 0x20 a top origin; without the latter the file
    // is bottom-up and gets turned over.
    Flip((descriptor & 0x10) != 0, (descriptor & 0x20) == 0);
}

void TTGA::LoadFromFile(const std::string& FileName)
{
    std::vector<uint8_t> bytes = vcReadImageFile(FileName);
    vialtro::TMemoryStream stream;
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    LoadFromStream(stream);
}

void TTGA::SaveToStream(vialtro::TStream& Stream)
{
    // BytesPerPixel is derived here and not by loading. An image loaded at 8 or 16 bits can be
    // saved once BitsPerPixel is set to 24 or 32, as Pixels holds 32-bit values at whatever depth.
    if (BitsPerPixel == 24)
        BytesPerPixel = 3;
    else if (BitsPerPixel == 32)
        BytesPerPixel = 4;
    else
        NotSupported();
    uint8_t h[HeaderSize] = {};
    h[2] = 2;
    h[12] = static_cast<uint8_t>(Width & 0xFF);
    h[13] = static_cast<uint8_t>((Width >> 8) & 0xFF);
    h[14] = static_cast<uint8_t>(Height & 0xFF);
    h[15] = static_cast<uint8_t>((Height >> 8) & 0xFF);
    h[16] = static_cast<uint8_t>(BitsPerPixel);
    // The low four bits give the number of alpha bits; the clear origin bits mean bottom-left.
    h[17] = BitsPerPixel == 32 ? 8 : 0;
    Stream.WriteBuffer(h, HeaderSize);
    std::vector<uint8_t> row;
    // The header uses Width and Height but the data follows Pixels, so a caller that edits one
    // must keep the other in step.
    for (const auto& pixels : Pixels) {
        row.resize(pixels.size() * static_cast<size_t>(BytesPerPixel));
        uint8_t* q = row.data();
        for (uint32_t px : pixels) {
            uint8_t b[4] = {uint8_t(px), uint8_t(px >> 8), uint8_t(px >> 16), uint8_t(px >> 24)};
            // At 24 bits the copy stops before the fourth byte, so alpha is dropped.
            std::memcpy(q, b, static_cast<size_t>(BytesPerPixel));
            q += BytesPerPixel;
        }
        if (!row.empty())
            Stream.WriteBuffer(row.data(), static_cast<int32_t>(row.size()));
    }
}

void TTGA::SaveToFile(const std::string& FileName)
{
    // Tested before the stream is sized, so a refused depth allocates nothing and writes no file.
    if (BitsPerPixel != 24 && BitsPerPixel != 32)
        NotSupported();
    vialtro::TMemoryStream stream;
    stream.SetSize(HeaderSize + int64_t(BitsPerPixel / 8) * Width * Height);
    stream.SetPosition(0);
    SaveToStream(stream);
    // The length comes from the position reached, not from the size reserved above.
    vcWriteImageFile(FileName, std::string_view(reinterpret_cast<const char*>(stream.Memory()),
                                                static_cast<size_t>(stream.Position())));
}

void TTGA::Flip(bool Horizontal, bool Vertical)
{
    if (Horizontal)
        for (auto& row : Pixels)
            std::reverse(row.begin(), row.end());
    if (Vertical)
        std::reverse(Pixels.begin(), Pixels.end());
}

}  // namespace polyra
