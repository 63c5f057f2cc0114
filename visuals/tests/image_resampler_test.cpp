/*
 * Checks image resampling through a table of running channel sums. A test fills a source surface,
 * Resample turns it into the table and reads the scaled pixels from that, and BruteForce supplies
 * the expected colours for reductions straight from the same source. Raw bitmaps take a second way
 * into the table, checked for both row orders and for refusing bad input before anything is
 * written. The table has to be filled before it is resampled, with a row stride of 12 bytes times
 * the source width.
 */
#include "visuals/image_resampler.h"

#include "core/error.h"
#include "engine/surface.h"
#include "visuals/texture_random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vialtro {
namespace {

using polyra::vcTSurface;

// All four bytes of a pixel are random, so a top byte leaking into the colours would show. The
// language leaves open which of the two draws lands in the upper half; that does not matter, as
// expected values are read back from the finished surface.
std::unique_ptr<vcTSurface> RandomSurface(int32_t W, int32_t H, uint32_t Seed)
{
    auto s = std::make_unique<vcTSurface>(W, H, 32, true);
    TTextureRandom random(Seed);
    for (int32_t y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(s->GetScanlineOffset(y));
        for (int32_t x = 0; x < W; ++x)
            row[x] = uint32_t(random.Next(1 << 16)) << 16 | uint32_t(random.Next(1 << 16));
    }
    return s;
}

// The averages read straight from the pixels, footprint by footprint.
std::vector<uint32_t> BruteForce(const vcTSurface& S, int32_t DW, int32_t DH)
{
    std::vector<uint32_t> out(size_t(DW) * DH);
    // Footprint sizes are 16.16 fixed point, rounded down: 100 columns to 30 give 6553600 / 30 =
    // 218453, about 3.33 columns.
    const uint32_t dx = uint32_t((uint64_t(S.Width) << 16) / DW), dy = uint32_t((uint64_t(S.Height) << 16) / DH);
    for (int32_t j = 0; j < DH; ++j)
        for (int32_t i = 0; i < DW; ++i) {
            const uint32_t x0 = i * dx, x1 = x0 + dx, y0 = j * dy, y1 = y0 + dy;
            // A pixel belongs to the footprint in which its left and top edges fall: the start
            // rounds up, the exclusive end rounds down. For 100 to 30, footprint 1 runs from
            // 218453 to 436906 and takes columns 4 to 6; column 3 went to footprint 0, so no pixel
            // counts twice.
            const int32_t c0 = (x0 + 65535) >> 16, c1 = std::min(int32_t((x1 - 1) >> 16), S.Width - 1);
            const int32_t r0 = (y0 + 65535) >> 16, r1 = std::min(int32_t((y1 - 1) >> 16), S.Height - 1);
            uint64_t sum[3] = {};
            for (int32_t y = r0; y <= r1; ++y)
                for (int32_t x = c0; x <= c1; ++x)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += (S.GetPixel(x, y) >> (8 * k)) & 255;
            // At least 1 as long as the target is no larger than the source. When enlarging it can
            // be 0, so this helper serves reductions only.
            const uint64_t n = uint64_t(c1 - c0 + 1) * (r1 - r0 + 1);
            out[size_t(j) * DW + i] = uint32_t(sum[0] / n) | uint32_t(sum[1] / n) << 8 | uint32_t(sum[2] / n) << 16;
        }
    return out;
}

// Resamples through the table; the alpha bytes start at $AB.
std::vector<uint32_t> Resample(const vcTSurface& S, int32_t DW, int32_t DH)
{
    // Three 32-bit sums for each source pixel, hence 12 bytes.
    std::vector<uint8_t> table(size_t(S.Width) * S.Height * 12);
    SurfaceToChannels(S, table.data(), int64_t(S.Width) * 12);
    std::vector<uint32_t> out(size_t(DW) * DH, 0xAB000000u);
    ResampleChannelsToPixels(0, 0, S.Width, S.Height, table.data(), int64_t(S.Width) * 12, DW, DH,
                             reinterpret_cast<uint8_t*>(out.data()), int64_t(DW) * 4);
    return out;
}

std::vector<uint32_t> WithoutAlpha(std::vector<uint32_t> V)
{
    for (uint32_t& v : V)
        v &= 0xFFFFFF;
    return V;
}

TEST(ImageResampler, AveragesEveryFootprintExactlyAndKeepsTheAlphaBytes)
{
    struct TCase {
        int32_t W, H, DW, DH;
    };
    for (const TCase& c : {TCase{512, 512, 32, 32}, TCase{100, 7, 30, 7}, TCase{512, 384, 256, 192},
                           TCase{512, 384, 128, 96}, TCase{97, 61, 13, 60}, TCase{5, 5, 1, 1}, TCase{300, 2, 299, 1}}) {
        auto s = RandomSurface(c.W, c.H, uint32_t(c.W * 7 + c.DW));
        const std::vector<uint32_t> ours = Resample(*s, c.DW, c.DH);
        EXPECT_EQ(WithoutAlpha(ours), BruteForce(*s, c.DW, c.DH)) << c.W << "x" << c.H << " -> " << c.DW;
        for (uint32_t v : ours)
            ASSERT_EQ(v >> 24, 0xABu);
    }
}

TEST(ImageResampler, HundredColumnsToThirtyTileTheSourceFromItsLeftEdge)
{
    // Column x holds the value x: a footprint's average tells its columns.
    vcTSurface s(100, 1, 32, true);
    for (int32_t x = 0; x < 100; ++x)
        *reinterpret_cast<uint32_t*>(s.GetPixelOffset(x, 0)) = uint32_t(x);
    const std::vector<uint32_t> out = Resample(s, 30, 1);
    // (0 + 1 + 2 + 3) / 4 is 1.5, and the integer division drops the fraction.
    EXPECT_EQ(out[0] & 255, 1u) << "columns 0-3";
    EXPECT_EQ(out[1] & 255, 5u) << "columns 4-6";
    EXPECT_EQ(out[2] & 255, 8u) << "columns 7-9";
    EXPECT_EQ(out[29] & 255, 98u) << "the last ends with column 99 (97-99)";
}

TEST(ImageResampler, UniformImageKeepsItsValueAtEverySmallerSize)
{
    vcTSurface s(64, 48, 32, true);
    s.Fill(0xFF3C7A11u, 1);
    for (int32_t d = 1; d <= 48; d += 5)
        for (uint32_t v : WithoutAlpha(Resample(s, d + 16, d)))
            ASSERT_EQ(v, 0x3C7A11u) << d;
}

TEST(ImageResampler, BottomUpBitmapGivesTheTableOfItsTopDownCopy)
{
    constexpr int32_t W = 37, H = 11, Pitch = 112;  // 3 * 37 rounded up to 4 bytes
    std::vector<uint8_t> topDown(size_t(Pitch) * H), bottomUp(size_t(Pitch) * H);
    TTextureRandom random(5);
    for (uint8_t& b : topDown)
        b = uint8_t(random.Next(256));
    for (int32_t y = 0; y < H; ++y)
        std::memcpy(&bottomUp[size_t(H - 1 - y) * Pitch], &topDown[size_t(y) * Pitch], Pitch);
    std::vector<uint8_t> a(size_t(W) * H * 12), b(a.size());
    BitmapToChannels({topDown.data(), Pitch, W, H, 24}, a.data(), W * 12);
    // The data pointer names the first image row, which is stored last here, and the negative
    // pitch steps back through memory from it.
    BitmapToChannels({bottomUp.data() + size_t(H - 1) * Pitch, -Pitch, W, H, 24}, b.data(), W * 12);
    EXPECT_EQ(a, b);
    // The last entry sums every pixel.
    uint32_t sum = 0;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            sum += topDown[size_t(y) * Pitch + x * 3 + 1];
    uint32_t last;
    // The last entry begins 12 bytes before the end, so 8 before the end is its second sum, that
    // of byte 1 of the pixels.
    std::memcpy(&last, &a[a.size() - 8], 4);
    EXPECT_EQ(last, sum);
}

TEST(ImageResampler, RefusesOtherPixelFormatsAndOversizedSourcesWritingNothing)
{
    std::vector<uint8_t> pixels(64, 1), table(16 * 12, 0x77);
    for (int32_t bits : {1, 8, 16, 48}) {
        try {
            BitmapToChannels({pixels.data(), 16, 4, 4, bits}, table.data(), 48);
            ADD_FAILURE() << bits;
        } catch (const EVialtroError& e) {
            EXPECT_STREQ(e.what(), "Unsupported pixel format");
        }
    }
    // 255 * 4200 * 4200 is 4498200000, more than a 32-bit sum can hold. The buffer has only 64
    // bytes, so the refusal must come before any pixel is read.
    EXPECT_THROW(BitmapToChannels({pixels.data(), 16, 4200, 4200, 32}, table.data(), 48), EVialtroError);
    EXPECT_THROW(BitmapToChannels({pixels.data(), 16, 0, 4, 32}, table.data(), 48), EVialtroError);
    for (uint8_t b : table)
        ASSERT_EQ(b, 0x77);
    vcTSurface grey(4, 4, 8, true);
    EXPECT_THROW(SurfaceToChannels(grey, table.data(), 48), EVialtroError);
}

// Enlarging leaves footprints without a whole pixel: they take the pixel
// under their start instead of dividing by zero.
TEST(ImageResampler, EnlargingTakesThePixelUnderEachFootprint)
{
    vcTSurface s(3, 2, 32, true);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            *reinterpret_cast<uint32_t*>(s.GetPixelOffset(x, y)) = uint32_t(10 * y + x);
    const std::vector<uint32_t> out = WithoutAlpha(Resample(s, 7, 5));
    for (int32_t j = 0; j < 5; ++j)
        for (int32_t i = 0; i < 7; ++i) {
            const uint32_t v = out[size_t(j) * 7 + i];
            ASSERT_LT(v % 10, 3u);
            ASSERT_LT(v / 10, 2u);
        }
    EXPECT_EQ(out[0], 0u);
    // Column 6 starts at 6 * 28086 = 168516, inside source column 2, and row 4 at 4 * 26214 =
    // 104856, inside source row 1: 10 * 1 + 2.
    EXPECT_EQ(out[6 + 4 * 7], 12u);
}

}  // namespace
}  // namespace vialtro
