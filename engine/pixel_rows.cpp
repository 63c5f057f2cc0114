#include "engine/pixel_rows.h"

#include "engine/raster_frame.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>

namespace polyra {

namespace {

inline uint32_t Mapped(uint32_t P, const vcTGammaRamp32& T)
{
    return T.Red[(P >> 16) & 255] | T.Green[(P >> 8) & 255] | T.Blue[P & 255];
}

inline uint32_t* PixelRow(uint8_t* Base, int64_t Pitch, int32_t Row) { return reinterpret_cast<uint32_t*>(Base + Row * Pitch); }

inline const uint32_t* PixelRow(const uint8_t* Base, int64_t Pitch, int32_t Row)
{
    return reinterpret_cast<const uint32_t*>(Base + Row * Pitch);
}

}  // namespace

const vcTGammaRamp32& vcIdentityGammaRamp32()
{
    static const vcTGammaRamp32 ramp = [] {
        vcTGammaRamp32 r;
        for (uint32_t i = 0; i < 256; ++i) {
            r.Red[i] = i << 16;
            r.Green[i] = i << 8;
            r.Blue[i] = i;
        }
        return r;
    }();
    return ramp;
}

void vcFillPixelRows(uint32_t Value, int32_t Width, int32_t Rows, uint8_t* Destination, int64_t Pitch)
{
    if (Width <= 0)
        return;
    for (int32_t y = 0; y < Rows; ++y)
        std::fill_n(PixelRow(Destination, Pitch, y), Width, Value);
}

void vcCopyByteRows(int32_t WidthInBytes, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                    uint8_t* Destination, int64_t DestinationPitch)
{
    if (WidthInBytes <= 0)
        return;
    for (int32_t y = 0; y < Rows; ++y)
        std::memmove(Destination + y * DestinationPitch, Source + y * SourcePitch, static_cast<size_t>(WidthInBytes));
}

void vcCopyPixelRows(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch, uint8_t* Destination,
                     int64_t DestinationPitch)
{
    if (Width > 0)
        vcCopyByteRows(Width * 4, Rows, Source, SourcePitch, Destination, DestinationPitch);
}

void vcCopyPixelRowsMapped(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                           uint8_t* Destination, int64_t DestinationPitch, const vcTGammaRamp32& Table)
{
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* s = PixelRow(Source, SourcePitch, y);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        for (int32_t x = 0; x < Width; ++x)
            d[x] = Mapped(s[x], Table);
    }
}

void vcCombinePixelRows(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch)
{
    if (Width <= 0)
        return;
    vcTSurfaceRowCombiner combine = vcRasterFrame.SurfaceCombinerRow;
    for (int32_t y = 0; y < Rows; ++y)
        combine(PixelRow(Destination, DestinationPitch, y), PixelRow(Source, SourcePitch, y), Width);
}

void vcCombinePixelRowsMapped(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                              uint8_t* Destination, int64_t DestinationPitch, const vcTGammaRamp32& Table)
{
    if (Width <= 0)
        return;
    vcTSurfaceRowCombiner combine = vcRasterFrame.SurfaceCombinerRow;
    constexpr int32_t chunk = 256;
    uint32_t mapped[chunk];
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* s = PixelRow(Source, SourcePitch, y);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        for (int32_t x = 0; x < Width; x += chunk) {
            int32_t n = std::min(chunk, Width - x);
            for (int32_t i = 0; i < n; ++i)
                mapped[i] = Mapped(s[x + i], Table);
            combine(d + x, mapped, n);
        }
    }
}

void vcBlendPixelRows(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                      uint8_t* Destination, int64_t DestinationPitch, int32_t Weight)
{
    if (Width <= 0)
        return;
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(Weight));
    const __m128i low = _mm_set1_epi16(0xFF);
    // The 16-bit product keeps bits 8..15 of (S - D) * W, which is all the
    // sum modulo 256 needs.
    auto half = [&](__m128i s, __m128i d) {
        __m128i p = _mm_mullo_epi16(_mm_sub_epi16(s, d), w);
        return _mm_and_si128(_mm_add_epi16(d, _mm_srai_epi16(p, 8)), low);
    };
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* s = PixelRow(Source, SourcePitch, y);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        int32_t x = 0;
        for (; x + 4 <= Width; x += 4) {
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
            __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
        }
        for (; x < Width; ++x) {
            uint32_t sp = s[x], dp = d[x], r = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                int32_t sc = (sp >> shift) & 255, dc = (dp >> shift) & 255;
                r |= static_cast<uint32_t>((dc + (((sc - dc) * Weight) >> 8)) & 255) << shift;
            }
            d[x] = r;
        }
    }
}

void vcMapPixelRows(int32_t Width, int32_t Rows, uint8_t* Buffer, int64_t Pitch, const vcTGammaRamp32& Table)
{
    for (int32_t y = 0; y < Rows; ++y) {
        uint32_t* p = PixelRow(Buffer, Pitch, y);
        for (int32_t x = 0; x < Width; ++x)
            p[x] = (p[x] & 0xFF000000u) | Mapped(p[x], Table);
    }
}

void vcReduceByteRows2x2(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                         uint8_t* Destination, int64_t DestinationPitch)
{
    for (int32_t y = 0; y < Rows; ++y) {
        const uint8_t* a = Source + 2 * y * SourcePitch;
        const uint8_t* b = a + SourcePitch;
        uint8_t* d = Destination + y * DestinationPitch;
        for (int32_t x = 0; x < Width; ++x)
            d[x] = static_cast<uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1]) >> 2);
    }
}

void vcReducePixelRows2x2(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                          uint8_t* Destination, int64_t DestinationPitch)
{
    const __m128i zero = _mm_setzero_si128();
    // Two output pixels from four source pixels of each row, in 16-bit lanes.
    auto pair = [&](const uint32_t* A, const uint32_t* B) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B));
        __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
        return _mm_srli_epi16(sum, 2);
    };
    for (int32_t y = 0; y < Rows; ++y) {
        const uint32_t* a = PixelRow(Source, SourcePitch, 2 * y);
        const uint32_t* b = PixelRow(Source, SourcePitch, 2 * y + 1);
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        int32_t x = 0;
        for (; x + 4 <= Width; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                             _mm_packus_epi16(pair(a + 2 * x, b + 2 * x), pair(a + 2 * x + 4, b + 2 * x + 4)));
        for (; x < Width; ++x) {
            uint32_t p0 = a[2 * x], p1 = a[2 * x + 1], p2 = b[2 * x], p3 = b[2 * x + 1], r = 0;
            for (int shift = 0; shift < 32; shift += 8)
                r |= ((((p0 >> shift) & 255) + ((p1 >> shift) & 255) + ((p2 >> shift) & 255) +
                       ((p3 >> shift) & 255)) >> 2) << shift;
            d[x] = r;
        }
    }
}

void vcBlurPixelRows3x3(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch)
{
    for (int32_t y = 1; y + 1 < Rows; ++y) {
        const uint32_t* rows[3] = {PixelRow(Source, SourcePitch, y - 1), PixelRow(Source, SourcePitch, y),
                                   PixelRow(Source, SourcePitch, y + 1)};
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        for (int32_t x = 1; x + 1 < Width; ++x) {
            uint32_t r = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 0;
                for (const uint32_t* row : rows)
                    sum += ((row[x - 1] >> shift) & 255) + ((row[x] >> shift) & 255) + ((row[x + 1] >> shift) & 255);
                r |= std::min<uint32_t>((sum * 7282) >> 16, 255) << shift;
            }
            d[x] = r;
        }
    }
}

void vcBlurPixelRowsNxN(int32_t Width, int32_t Rows, const uint8_t* Source, int64_t SourcePitch,
                        uint8_t* Destination, int64_t DestinationPitch, int32_t N, int32_t Factor)
{
    const int32_t f = static_cast<int16_t>(Factor);
    for (int32_t y = 0; y < Rows; ++y) {
        uint32_t* d = PixelRow(Destination, DestinationPitch, y);
        for (int32_t x = 0; x < Width; ++x) {
            int32_t sums[4] = {0, 0, 0, 0};
            for (int32_t j = 0; j < N; ++j) {
                const uint32_t* s = PixelRow(Source, SourcePitch, y + j) + x;
                for (int32_t i = 0; i < N; ++i)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += (s[i] >> (8 * c)) & 255;
            }
            uint32_t r = 0;
            for (int c = 0; c < 4; ++c) {
                const int32_t v = (static_cast<int16_t>(sums[c]) * f) >> 16;
                r |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << (8 * c);
            }
            d[x] = r;
        }
    }
}

}  // namespace polyra
