#include "visuals/image_resampler.h"

#include "core/error.h"
#include "engine/surface.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <vector>

namespace vialtro {

namespace {

struct TSums {
    uint32_t C[3];
};
static_assert(sizeof(TSums) == 12);

TSums* Row(void* Table, int64_t Pitch, int64_t Y) { return reinterpret_cast<TSums*>(static_cast<uint8_t*>(Table) + Y * Pitch); }
const TSums* Row(const void* Table, int64_t Pitch, int64_t Y)
{
    return reinterpret_cast<const TSums*>(static_cast<const uint8_t*>(Table) + Y * Pitch);
}

// Each entry is the one above plus the running sum of its own row, which is
// S(x, y - 1) + p + S(x - 1, y) - S(x - 1, y - 1) summed out.
template <int BytesPerPixel>
void BuildRow(const uint8_t* P, const TSums* Above, TSums* Row, int32_t Width)
{
    uint32_t b = 0, g = 0, r = 0;
    for (int32_t x = 0; x < Width; ++x, P += BytesPerPixel) {
        b += P[0];
        g += P[1];
        r += P[2];
        if (Above)
            Row[x] = TSums{{Above[x].C[0] + b, Above[x].C[1] + g, Above[x].C[2] + r}};
        else
            Row[x] = TSums{{b, g, r}};
    }
}

#if defined(__SSE2__)
// Four pixels a step: their bytes widened to four 32-bit lanes each (blue,
// green, red and alpha, which is summed but never stored), the running sums
// of the four, packed to four 12-byte entries in three 16-byte vectors, plus
// the four entries above. The pixels left over at the row's end go singly.
template <bool HasAbove>
void BuildRow32(const uint8_t* P, const TSums* Above, TSums* Row, int32_t Width)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low3 = _mm_set_epi32(0, -1, -1, -1), low2 = _mm_set_epi32(0, 0, -1, -1),
                  low1 = _mm_set_epi32(0, 0, 0, -1);
    __m128i run = zero;
    auto* out = reinterpret_cast<uint8_t*>(Row);
    const auto* above = reinterpret_cast<const uint8_t*>(Above);
    int32_t x = 0;
    for (; x + 4 <= Width; x += 4, P += 16) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        const __m128i lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);
        const __m128i s0 = _mm_add_epi32(run, _mm_unpacklo_epi16(lo, zero));
        const __m128i s1 = _mm_add_epi32(s0, _mm_unpackhi_epi16(lo, zero));
        const __m128i s2 = _mm_add_epi32(s1, _mm_unpacklo_epi16(hi, zero));
        const __m128i s3 = _mm_add_epi32(s2, _mm_unpackhi_epi16(hi, zero));
        run = s3;
        __m128i v0 = _mm_or_si128(_mm_and_si128(s0, low3), _mm_slli_si128(s1, 12));
        __m128i v1 = _mm_or_si128(_mm_and_si128(_mm_srli_si128(s1, 4), low2), _mm_slli_si128(s2, 8));
        __m128i v2 = _mm_or_si128(_mm_and_si128(_mm_srli_si128(s2, 8), low1), _mm_slli_si128(s3, 4));
        uint8_t* o = out + 12 * int64_t(x);
        if constexpr (HasAbove) {
            const uint8_t* a = above + 12 * int64_t(x);
            v0 = _mm_add_epi32(v0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
            v1 = _mm_add_epi32(v1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16)));
            v2 = _mm_add_epi32(v2, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 32)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), v1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 32), v2);
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), run);
    uint32_t b = lanes[0], g = lanes[1], r = lanes[2];
    for (; x < Width; ++x, P += 4) {
        b += P[0];
        g += P[1];
        r += P[2];
        if constexpr (HasAbove)
            Row[x] = TSums{{Above[x].C[0] + b, Above[x].C[1] + g, Above[x].C[2] + r}};
        else
            Row[x] = TSums{{b, g, r}};
    }
}
#endif

template <int BytesPerPixel>
void BuildTable(const uint8_t* Pixels, int64_t Pitch, int32_t Width, int32_t Height, void* Table, int64_t TablePitch)
{
    const TSums* above = nullptr;
    for (int32_t y = 0; y < Height; ++y) {
        TSums* row = Row(Table, TablePitch, y);
#if defined(__SSE2__)
        if constexpr (BytesPerPixel == 4) {
            if (above)
                BuildRow32<true>(Pixels + y * Pitch, above, row, Width);
            else
                BuildRow32<false>(Pixels + y * Pitch, above, row, Width);
        } else
#endif
            BuildRow<BytesPerPixel>(Pixels + y * Pitch, above, row, Width);
        above = row;
    }
}

void CheckSize(int64_t Width, int64_t Height)
{
    if (Width < 1 || Height < 1)
        throw EVialtroError("Empty image");
    if (Width * Height > MaxAreaSumPixels)
        throw EVialtroError("Image too large");
}

// The whole source pixels of footprints along one axis: footprint i starts
// at i * Step (16.16, from Origin) and holds pixels First[i] .. Last[i].
void Footprints(int32_t Origin, int32_t Size, int32_t Count, std::vector<int32_t>& First, std::vector<int32_t>& Last)
{
    const uint64_t step = (uint64_t(Size) << 16) / uint64_t(Count);
    const int64_t last = int64_t(Origin) + Size - 1;
    First.resize(size_t(Count));
    Last.resize(size_t(Count));
    uint64_t v = uint64_t(Origin) << 16;
    for (int32_t i = 0; i < Count; ++i) {
        const uint64_t next = v + step;
        int64_t c0 = int64_t((v + 65535) >> 16);
        int64_t c1 = std::min(int64_t((next - 1) >> 16), last);
        if (c1 < c0) {
            // No whole pixel: the one under the footprint's start.
            c0 = c1 = std::min(int64_t(v >> 16), last);
        }
        First[size_t(i)] = int32_t(c0);
        Last[size_t(i)] = int32_t(c1);
        v = next;
    }
}

// floor(Sum / N) as a multiplication: with M = ceil(2^64 / N) the high half
// of Sum * M is exact for every 32-bit Sum (N > 1); N = 1 has M = 0.
uint64_t Reciprocal(uint64_t N) { return N > 1 ? ~uint64_t(0) / N + 1 : 0; }

inline uint8_t Average(uint32_t Sum, uint64_t M)
{
    return uint8_t(M ? uint32_t((static_cast<unsigned __int128>(Sum) * M) >> 64) : Sum);
}

// One destination row: Below the table row of the footprints' last source
// row, Above the row before their first (absent for footprints that start
// at row 0); columns Before (c0 - 1, or -1) and Last (c1); M the
// reciprocals of the footprint areas.
template <bool HasAbove>
void ResampleScalar(const TSums* Below, const TSums* Above, const int32_t* Before, const int32_t* Last,
                    const uint64_t* M, int32_t From, int32_t To, uint8_t* Out)
{
    Out += 4 * From;
    for (int32_t i = From; i < To; ++i, Out += 4) {
        const TSums& br = Below[Last[i]];
        uint32_t s0 = br.C[0], s1 = br.C[1], s2 = br.C[2];
        if constexpr (HasAbove) {
            const TSums& ar = Above[Last[i]];
            s0 -= ar.C[0];
            s1 -= ar.C[1];
            s2 -= ar.C[2];
        }
        const int32_t before = Before[i];
        if (before >= 0) {
            const TSums& bl = Below[before];
            s0 -= bl.C[0];
            s1 -= bl.C[1];
            s2 -= bl.C[2];
            if constexpr (HasAbove) {
                const TSums& al = Above[before];
                s0 += al.C[0];
                s1 += al.C[1];
                s2 += al.C[2];
            }
        }
        const uint64_t m = M[i];
        Out[0] = Average(s0, m);
        Out[1] = Average(s1, m);
        Out[2] = Average(s2, m);
    }
}

// Footprints of at most this many pixels take the vector path, whose
// division is a multiplication by 1 / n in doubles plus 2^-24: an average is
// at most 255, so the product is off by less than 2^-44, and the true
// quotient is either whole or at least 1 / n >= 2^-20 below the next whole
// number; the floor is therefore exact.
constexpr uint64_t VectorFootprintLimit = uint64_t(1) << 20;

#if defined(__SSE2__)
inline __m128i LoadSums(const TSums* Row, int32_t Index)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row + Index));
}

// The columns whose footprints end before the source's last column (a
// 16-byte read of a last entry could pass the table's end). A footprint's
// sum is the column difference D(last) - D(before), D the table row below
// less the row above; where footprints tile (before is the previous
// footprint's last) the previous D serves, so most pixels read two entries.
// The fourth lane is not used.
template <bool HasAbove>
void ResampleVector(const TSums* Below, const TSums* Above, const int32_t* Before, const int32_t* Last,
                    const double* Inverse, int32_t To, uint8_t* Out)
{
    const __m128d bias = _mm_set1_pd(1.0 / 16777216.0);
    auto column = [&](int32_t c) {
        __m128i d = LoadSums(Below, c);
        if constexpr (HasAbove)
            d = _mm_sub_epi32(d, LoadSums(Above, c));
        return d;
    };
    __m128i previous = _mm_setzero_si128();
    int32_t previousColumn = -1;
    for (int32_t i = 0; i < To; ++i, Out += 4) {
        const __m128i d = column(Last[i]);
        const int32_t before = Before[i];
        __m128i sum = d;
        if (before >= 0)
            sum = _mm_sub_epi32(d, before == previousColumn ? previous : column(before));
        previous = d;
        previousColumn = Last[i];
        // The sums of these footprints are below 2^28: signed conversion.
        const __m128d inverse = _mm_set1_pd(Inverse[i]);
        const __m128d low = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(sum), inverse), bias);
        const __m128d high = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(sum, 8)), inverse), bias);
        const __m128i q = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q, q), q);
        // Byte 3 of the pixel stays as it was.
        uint32_t pixel;
        std::memcpy(&pixel, Out, 4);
        pixel = (pixel & 0xFF000000u) | (uint32_t(_mm_cvtsi128_si32(bytes)) & 0xFFFFFFu);
        std::memcpy(Out, &pixel, 4);
    }
}
#endif

template <bool HasAbove>
void ResampleRow(const TSums* Below, const TSums* Above, const int32_t* Before, const int32_t* Last,
                 const uint64_t* M, const double* Inverse, int32_t VectorCount, int32_t Count, uint8_t* Out)
{
    int32_t done = 0;
#if defined(__SSE2__)
    if (VectorCount > 0) {
        ResampleVector<HasAbove>(Below, Above, Before, Last, Inverse, VectorCount, Out);
        done = VectorCount;
    }
#else
    (void)Inverse;
    (void)VectorCount;
#endif
    ResampleScalar<HasAbove>(Below, Above, Before, Last, M, done, Count, Out);
}

}  // namespace

void SurfaceToChannels(const polyra::vcTSurface& Surface, void* Table, int64_t TablePitch)
{
    if (Surface.BitsPerPixel != 32)
        throw EVialtroError("Unsupported pixel format");
    CheckSize(Surface.Width, Surface.Height);
    BuildTable<4>(Surface.PixelBuffer.Offset, Surface.PixelBuffer.Pitch, Surface.Width, Surface.Height, Table,
                  TablePitch);
}

void BitmapToChannels(const TBitmapPixels& Bitmap, void* Table, int64_t TablePitch)
{
    if (Bitmap.BitsPerPixel != 24 && Bitmap.BitsPerPixel != 32)
        throw EVialtroError("Unsupported pixel format");
    CheckSize(Bitmap.Width, Bitmap.Height);
    const int64_t pitch = Bitmap.Height < 2 ? 0 : Bitmap.Pitch;
    if (Bitmap.BitsPerPixel == 24)
        BuildTable<3>(Bitmap.ScanLine0, pitch, Bitmap.Width, Bitmap.Height, Table, TablePitch);
    else
        BuildTable<4>(Bitmap.ScanLine0, pitch, Bitmap.Width, Bitmap.Height, Table, TablePitch);
}

void ResampleChannelsToPixels(int32_t Left, int32_t Top, int32_t Width, int32_t Height, const void* Table,
                              int64_t TablePitch, int32_t DstWidth, int32_t DstHeight, uint8_t* Dst,
                              int64_t DstPitch)
{
    if (DstWidth < 1 || DstHeight < 1 || Width < 1 || Height < 1 || Left < 0 || Top < 0)
        return;
    std::vector<int32_t> c0, c1, r0, r1;
    Footprints(Left, Width, DstWidth, c0, c1);
    Footprints(Top, Height, DstHeight, r0, r1);
    std::vector<int32_t> before(c0.size());
    for (size_t i = 0; i < c0.size(); ++i)
        before[i] = c0[i] - 1;
    // The reciprocals of the footprint areas, made again whenever the
    // footprint height changes (footprints take at most a few heights).
    std::vector<uint64_t> m(static_cast<size_t>(DstWidth));
    std::vector<double> inverse(static_cast<size_t>(DstWidth));
    int32_t mRows = 0;
    bool vector = false;
    // Last entries are non-decreasing: the columns before the first that
    // ends on the source's last column.
    const int32_t lastColumn = Left + Width - 1;
    const auto vectorColumns = int32_t(std::find(c1.begin(), c1.end(), lastColumn) - c1.begin());
    for (int32_t j = 0; j < DstHeight; ++j) {
        const int32_t top = r0[size_t(j)], bottom = r1[size_t(j)];
        const int32_t rows = bottom - top + 1;
        if (rows != mRows) {
            vector = true;
            for (size_t i = 0; i < m.size(); ++i) {
                const uint64_t n = uint64_t(rows) * uint64_t(c1[i] - c0[i] + 1);
                m[i] = Reciprocal(n);
                inverse[i] = 1.0 / double(n);
                vector = vector && n <= VectorFootprintLimit;
            }
            mRows = rows;
        }
        const TSums* below = Row(Table, TablePitch, bottom);
        uint8_t* out = Dst + j * DstPitch;
        if (top > 0)
            ResampleRow<true>(below, Row(Table, TablePitch, top - 1), before.data(), c1.data(), m.data(),
                              inverse.data(), vector ? vectorColumns : 0, DstWidth, out);
        else
            ResampleRow<false>(below, nullptr, before.data(), c1.data(), m.data(), inverse.data(),
                               vector ? vectorColumns : 0, DstWidth, out);
    }
}

}  // namespace vialtro
