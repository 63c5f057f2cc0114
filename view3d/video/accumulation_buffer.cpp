/*
 * Sums the pixels of several renders in 16-bit words, four to a pixel, and reads the sum back
 * divided by a divisor. Clear starts a new sum, the store methods add a surface to it and the read
 * methods leave it unchanged. The SSE and scalar pair methods keep the bytes in memory order,
 * while Store and Read pick channels out of the pixel value and put bits 16 to 23 first. On a
 * little-endian machine these layouts differ, so a sum should be read by the family that stored
 * it.
 */
#include "view3d/video/accumulation_buffer.h"

#include "engine/surface.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vialtro {

namespace {

// The limit keeps the byte count within the int32_t BlockLength: 16384 by 16384 needs 2147483648
// bytes, one more than allowed, and throws.
int64_t CheckedBlockBytes(int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0 || int64_t{8} * w * h > INT32_MAX)
        throw std::invalid_argument("Accumulation buffer size out of range");
    return int64_t{8} * w * h;
}

// A 16-bit fixed-point reciprocal, with divisor 0 taken as 1. Multiplying by it and dropping 16
// bits replaces a division, but rounds down: four renders of 255 sum to 1020, and 1020 * 16383 >>
// 16 gives 254, where Read gives 255.
uint32_t Scale(uint32_t Divisor) { return 65535u / (Divisor ? Divisor : 1u); }

}  // namespace

// The block comes from aligned_alloc, so it has to go back through free, not delete.
void TAccumulationBuffer::TFree::operator()(uint16_t* p) const noexcept { std::free(p); }

TAccumulationBuffer::TAccumulationBuffer(int32_t AWidth, int32_t AHeight)
    : Width(AWidth),
      Height(AHeight),
      BlockPitch(int64_t{8} * AWidth),
      BlockLength(static_cast<int32_t>(CheckedBlockBytes(AWidth, AHeight)))
{
    // aligned_alloc is given a multiple of the alignment: a 3 by 1 buffer needs 24 bytes and gets
    // 32. The memory is not zeroed, so Clear must run before the first store.
    const size_t bytes = (static_cast<size_t>(BlockLength) + 15) / 16 * 16;
    FBlock.reset(static_cast<uint16_t*>(std::aligned_alloc(16, bytes)));
    if (!FBlock)
        throw std::bad_alloc();
}

void TAccumulationBuffer::Clear() { std::memset(FBlock.get(), 0, static_cast<size_t>(BlockLength)); }

void TAccumulationBuffer::Check(const polyra::vcTSurface& Surface) const
{
    if (Surface.Width != Width || Surface.Height != Height || Surface.BytesPerPixel != 4)
        throw std::invalid_argument("Surface does not match the accumulation buffer");
}

// Walks the surface as one run of bytes from row 0, so its rows must follow each other in memory
// without gaps. All four bytes of a pixel are summed.
void TAccumulationBuffer::StorePairsScalar(const polyra::vcTSurface& Surface)
{
    Check(Surface);
    const uint8_t* src = Surface.GetScanlineOffset(0);
    const int64_t words = (int64_t{Width} * Height / 2) * 8;
    uint16_t* acc = FBlock.get();
    for (int64_t i = 0; i < words; ++i) {
        const uint32_t sum = uint32_t{acc[i]} + src[i];
        // Saturates as the vector add does, keeping both paths equal.
        acc[i] = static_cast<uint16_t>(sum > 65535 ? 65535 : sum);
    }
}

void TAccumulationBuffer::ReadPairsScalar(polyra::vcTSurface& Surface, uint32_t Divisor) const
{
    Check(Surface);
    uint8_t* dst = Surface.GetScanlineOffset(0);
    const int64_t words = (int64_t{Width} * Height / 2) * 8;
    const uint32_t s = Scale(Divisor);
    const uint16_t* acc = FBlock.get();
    for (int64_t i = 0; i < words; ++i) {
        // The vector pack saturates signed words: a quotient of 32768 or
        // more (only with fewer renders than the divisor says) gives 0.
        const auto v = static_cast<int16_t>((uint32_t{acc[i]} * s) >> 16);
        dst[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

void TAccumulationBuffer::StoreSSE(const polyra::vcTSurface& Surface)
{
#if defined(__SSE2__)
    Check(Surface);
    const uint8_t* src = Surface.GetScanlineOffset(0);
    const int64_t pairs = int64_t{Width} * Height / 2;
    uint16_t* acc = FBlock.get();
    const __m128i zero = _mm_setzero_si128();
    for (int64_t i = 0; i < pairs; ++i) {
        // Widens the eight bytes of two pixels to eight words by interleaving them with zeros.
        const __m128i px = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 8 * i)), zero);
        __m128i* a = reinterpret_cast<__m128i*>(acc + 8 * i);
        // The aligned load and store rely on the 16-byte aligned block and on each pair filling
        // exactly 16 bytes.
        _mm_store_si128(a, _mm_adds_epu16(_mm_load_si128(a), px));
    }
#else
    StorePairsScalar(Surface);
#endif
}

void TAccumulationBuffer::ReadSSE(polyra::vcTSurface& Surface, uint32_t Divisor) const
{
#if defined(__SSE2__)
    Check(Surface);
    uint8_t* dst = Surface.GetScanlineOffset(0);
    const int64_t pairs = int64_t{Width} * Height / 2;
    const uint16_t* acc = FBlock.get();
    // The cast to short keeps the bit pattern, and the unsigned multiply below reads it as 0 to
    // 65535 again.
    const __m128i scale = _mm_set1_epi16(static_cast<short>(Scale(Divisor)));
    for (int64_t i = 0; i < pairs; ++i) {
        const __m128i w = _mm_load_si128(reinterpret_cast<const __m128i*>(acc + 8 * i));
        const __m128i hi = _mm_mulhi_epu16(w, scale);
        // The pack clamps to 0 to 255 and yields the eight bytes twice; just the low half is
        // written.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 8 * i), _mm_packus_epi16(hi, hi));
    }
#else
    ReadPairsScalar(Surface, Divisor);
#endif
}

void TAccumulationBuffer::Store(const polyra::vcTSurface& Surface)
{
    Check(Surface);
    for (int32_t y = 0; y < Height; ++y) {
        const uint8_t* row = Surface.GetScanlineOffset(y);
        uint16_t* acc = FBlock.get() + static_cast<int64_t>(y) * (BlockPitch / 2);
        for (int32_t x = 0; x < Width; ++x, acc += 4) {
            uint32_t p;
            std::memcpy(&p, row + 4 * x, 4);
            // These sums wrap instead of saturating: 257 renders of 255 reach exactly 65535, and
            // one more would overflow. The top byte of the pixel is not summed.
            acc[0] = static_cast<uint16_t>(acc[0] + ((p >> 16) & 255));
            acc[1] = static_cast<uint16_t>(acc[1] + ((p >> 8) & 255));
            acc[2] = static_cast<uint16_t>(acc[2] + (p & 255));
        }
    }
}

void TAccumulationBuffer::Read(polyra::vcTSurface& Surface, uint32_t Divisor) const
{
    Check(Surface);
    const uint32_t d = Divisor ? Divisor : 1;
    for (int32_t y = 0; y < Height; ++y) {
        uint8_t* row = Surface.GetScanlineOffset(y);
        const uint16_t* acc = FBlock.get() + static_cast<int64_t>(y) * (BlockPitch / 2);
        for (int32_t x = 0; x < Width; ++x, acc += 4) {
            // Clamps the quotient to 255, so a divisor smaller than the number of renders cannot
            // spill into the neighbouring channel. The top byte is written as 0.
            auto channel = [&](uint16_t w) { const uint32_t q = w / d; return q >= 256 ? 255u : q; };
            const uint32_t p = (channel(acc[0]) << 16) | (channel(acc[1]) << 8) | channel(acc[2]);
            std::memcpy(row + 4 * x, &p, 4);
        }
    }
}

}  // namespace vialtro
