#include "engine/line_rasterizer.h"

#include "engine/current_state.h"
#include "engine/pixel_combiners.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <emmintrin.h>

namespace polyra {

[[gnu::tls_model("initial-exec")]] thread_local constinit vcTLineRegisters vcSWLine;

namespace {

// The blend kinds of the line pixel writers; the walker's width decides the
// weight form (a weight for 1 and 2 pixels across, a filtered coverage for 3
// and 4).
enum TBlend { BlendMix, BlendAddSigned, BlendAdd, BlendTint };

// The source lanes of a line's writer, blue, green, red, alpha: the line
// colour (Mix), the line colour minus the background (the additive writers)
// or the tint colour (Tint).
struct TLineSource {
    int32_t Lane[4];
    int32_t FactorAlpha;
    // The mixing writers' lanes packed in pairs: blue and red, green and alpha.
    uint32_t BlueRed, GreenAlpha;
};

template <int Blend>
TLineSource MakeSource(uint32_t Color)
{
    TLineSource s{};
    uint64_t bg = vcRasterFrame.LineBlendBackground;
    const int32_t background[4] = {int32_t(bg & 255), int32_t((bg >> 16) & 255), int32_t((bg >> 32) & 255), 0};
    uint32_t factor = vcCurrentState.TextureFactor;
    s.FactorAlpha = int32_t(factor >> 24);
    if constexpr (Blend == BlendTint) {
        int32_t g = int32_t(vcSWGrey(Color) & 255);
        for (int i = 0; i < 3; ++i)
            s.Lane[i] = (g * int32_t((factor >> (8 * i)) & 255)) >> 8;
        s.Lane[3] = 0;
    } else {
        for (int i = 0; i < 4; ++i) {
            s.Lane[i] = int32_t((Color >> (8 * i)) & 255);
            if constexpr (Blend == BlendAddSigned || Blend == BlendAdd)
                s.Lane[i] -= background[i];
        }
    }
    uint32_t packed = uint32_t(s.Lane[0]) | uint32_t(s.Lane[1]) << 8 | uint32_t(s.Lane[2]) << 16
        | uint32_t(s.Lane[3]) << 24;
    s.BlueRed = packed & 0x00FF00FFu;
    s.GreenAlpha = (packed >> 8) & 0x00FF00FFu;
    return s;
}

template <int Blend>
inline uint32_t WritePixel(uint32_t D, const TLineSource& S, int32_t W)
{
    if constexpr (Blend == BlendMix || Blend == BlendTint)
        return vcSWMixLinePixel(D, S.BlueRed, S.GreenAlpha, uint32_t(W));
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) {
        int32_t d = int32_t((D >> (8 * i)) & 255);
        int32_t v;
        if constexpr (Blend == BlendAddSigned) {
            v = std::clamp(d + ((S.Lane[i] * W) >> 8), 0, 255);
        } else {
            // Lanes where the line lies below the background add nothing.
            v = std::min(255, d + std::max(0, (S.Lane[i] * W) >> 8));
        }
        r |= uint32_t(v) << (8 * i);
    }
    return r;
}

// The mixing writers' source as 16-bit lanes, twice (two pixels).
inline __m128i SourceLanes16(const TLineSource& S)
{
    const uint32_t packed = S.BlueRed | S.GreenAlpha << 8;
    return _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(packed)), _mm_setzero_si128());
}

// Two 16-bit weights as the lanes of two pixels: A four times, then B.
inline __m128i WeightLanes(int32_t A, int32_t B)
{
    __m128i w = _mm_cvtsi32_si128(A | B << 16);
    w = _mm_unpacklo_epi16(w, w);
    return _mm_unpacklo_epi32(w, w);
}

// floor((d (256 - w) + s w) / 256) in each lane; every term and the sum stay
// below 65536 for weights 0 to 256, so the 16-bit lanes give the mixing
// writers' exact values.
inline __m128i MixLanes(__m128i D, __m128i S, __m128i W, __m128i V)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(D, V), _mm_mullo_epi16(S, W)), 8);
}

inline __m128i Complement(__m128i W) { return _mm_sub_epi16(_mm_set1_epi16(256), W); }

inline __m128i MixLanes(__m128i D, __m128i S, __m128i W) { return MixLanes(D, S, W, Complement(W)); }

inline uint32_t Load32(const uint8_t* P)
{
    uint32_t v;
    std::memcpy(&v, P, 4);
    return v;
}

inline void Store32(uint8_t* P, uint32_t V) { std::memcpy(P, &V, 4); }

// The mixing writer on the W (3 or 4) pixels across one step, Step bytes
// apart, with weights of 0 to 256 in the lanes of W01 (pixels 0 and 1) and
// W23 (pixels 2 and 3, a zero weight for the fourth of three): all of them at
// once, the same values as WritePixel one by one (a weight of 0 writes back
// what was read).
// V01 and V23 hold 256 minus the weights. Row: the pixels across lie side
// by side (Step 4), read and written together. Wide: three pixels in a row
// are read and written as four, the fourth (of weight 0, written back as it
// was read) inside the write rectangle.
template <int W, bool Row = false, bool Wide = false>
inline void MixAcross(uint8_t* P, int64_t Step, __m128i W01, __m128i W23, __m128i V01, __m128i V23, __m128i S16)
{
    constexpr bool Four = Row && (W == 4 || Wide);
    const __m128i zero = _mm_setzero_si128();
    __m128i d01, d23;
    if constexpr (Four) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        d01 = _mm_unpacklo_epi8(d, zero);
        d23 = _mm_unpackhi_epi8(d, zero);
    } else {
        d01 = Row ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(P))
                  : _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(Load32(P))),
                                       _mm_cvtsi32_si128(int32_t(Load32(P + Step))));
        d23 = _mm_cvtsi32_si128(int32_t(Load32(P + 2 * Step)));
        if constexpr (W == 4)
            d23 = _mm_unpacklo_epi32(d23, _mm_cvtsi32_si128(int32_t(Load32(P + 3 * Step))));
        d01 = _mm_unpacklo_epi8(d01, zero);
        d23 = _mm_unpacklo_epi8(d23, zero);
    }
    const __m128i r = _mm_packus_epi16(MixLanes(d01, S16, W01, V01), MixLanes(d23, S16, W23, V23));
    if constexpr (Four) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(P), r);
        return;
    }
    if constexpr (Row) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(P), r);
    } else {
        Store32(P, uint32_t(_mm_cvtsi128_si32(r)));
        Store32(P + Step, uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(r, 1))));
    }
    Store32(P + 2 * Step, uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(r, 2))));
    if constexpr (W == 4)
        Store32(P + 3 * Step, uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(r, 3))));
}

template <int W>
inline void MixAcross(uint8_t* P, int64_t Step, __m128i W01, __m128i W23, __m128i S16)
{
    MixAcross<W>(P, Step, W01, W23, Complement(W01), Complement(W23), S16);
}

// The weights across a step of full coverage, (filter * 256 I) >> 24 for
// the pixel at each of the 33 filter positions (t >> 11 below) of a W-wide
// walker, in the lanes MixAcross takes: the steps between a line's two end
// pixels read them instead of multiplying. Made for an intensity I and the
// filter tables of one version.
struct TAcrossWeights {
    uint64_t Version = 0;  // of the filter tables; 0: nothing made yet
    uint32_t Intensity = 0;
    bool Mixable = false;  // every weight below a whole pixel
    __m128i Lanes[33][4];  // the weights of pixels 0 and 1, 2 and 3, then 256 minus them
    // filter * I of the pixels across in 32-bit lanes (0 past W), below 2^24
    // when Mixable: the weight of a step of coverage c (0 to 256) is then
    // (filter * I * c) >> 24 in 32 bits, the (filter * (c I)) >> 24 of the
    // formula.
    __m128i Products[33];
    // The same products as 16-bit pairs, P >> 9 and P & 511 for each pixel
    // across (P below 2^24 when Mixable): a coverage of 8 j (j up to 32),
    // which every end step of a line two pixels long or more has, gives the
    // weights (P j) >> 21 from one multiply-add of the pairs by (512 j, j),
    // every product and sum within 32 signed bits.
    __m128i Halves[33];
};

// The weights of the loaded line's intensity, kept two to each of the 33
// slope classes of the intensity table (the intensity of a line comes from
// its class and its colour's alpha), the last used first; none where a
// weight reaches a whole pixel.
template <int W>
[[gnu::noinline]] const TAcrossWeights* MakeAcrossWeights(TAcrossWeights* Ways, uint32_t Intensity,
                                                           const int32_t* Filter, uint64_t Version)
{
    std::swap(Ways[0], Ways[1]);
    TAcrossWeights& t = Ways[0];
    if (t.Version != Version || Version == 0 || t.Intensity != Intensity) {
        t.Mixable = true;
        for (int32_t k = 0; k <= 32; ++k) {
            int32_t w[4] = {}, products[4] = {};
            int16_t halves[8] = {};
            for (int32_t i = 0; i < W; ++i) {
                const uint64_t product = uint64_t(uint32_t(Filter[k + 32 * i])) * Intensity;
                w[i] = int32_t((product * 256) >> 24);
                t.Mixable &= uint32_t(w[i]) < 256;
                products[i] = int32_t(uint32_t(product));
                halves[2 * i] = int16_t((product >> 9) & 0x7FFF);
                halves[2 * i + 1] = int16_t(product & 511);
            }
            t.Lanes[k][0] = WeightLanes(w[0], w[1]);
            t.Lanes[k][1] = WeightLanes(w[2], w[3]);
            t.Lanes[k][2] = Complement(t.Lanes[k][0]);
            t.Lanes[k][3] = Complement(t.Lanes[k][1]);
            t.Products[k] = _mm_setr_epi32(products[0], products[1], products[2], products[3]);
            t.Halves[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(halves));
        }
        t.Version = Version;
        t.Intensity = Intensity;
    }
    return t.Mixable ? &t : nullptr;
}

template <int W>
inline const TAcrossWeights* AcrossWeights(uint32_t Intensity, const int32_t* Filter, int32_t SlopeClass)
{
    // Each thread that draws lines keeps its own.
    [[gnu::tls_model("initial-exec")]] static thread_local TAcrossWeights cache[33][2];
    const uint64_t version = vcRasterFrame.FilterTableVersion;
    TAcrossWeights* ways = cache[SlopeClass];
    if (ways[0].Version == version && version != 0 && ways[0].Intensity == Intensity)
        return ways[0].Mixable ? &ways[0] : nullptr;
    return MakeAcrossWeights<W>(ways, Intensity, Filter, version);
}

inline uint32_t Coverage(int64_t X, const vcTLineRegisters& R, uint32_t I)
{
    int64_t c;
    if (X < R.StartPlus) {
        if (X > R.EndMinus)
            c = R.HalfLength;
        else
            c = ((X - R.Start) >> 1) + 128;
    } else if (X > R.EndMinus) {
        c = 128 - ((X - R.End) >> 1);
    } else {
        return I * 256;
    }
    return uint32_t(std::clamp<int64_t>(c, 0, 256)) * I;
}

// Coverage as selections instead of branches (the same values): the start
// fade a is below 256 only before StartPlus, the end fade b only after
// EndMinus, and a line shorter than two pixels takes HalfLength where both
// hold. The walker's end steps come at no predictable step, so branches
// there are mispredicted on every short line.
// StartPlus, EndMinus and HalfLength are those LoadLine makes of Start and
// End, so that a line's values outside the registers give the same.
template <class TLineValues>
inline uint32_t StepCoverage(int64_t X, const TLineValues& R)
{
    int64_t a = ((X - R.Start) >> 1) + 128;
    int64_t b = 128 - ((X - R.End) >> 1);
    int64_t c = std::min<int64_t>(std::min<int64_t>(a, b), 256);
    c = X < R.Start + 256 && X > R.End - 256 ? (R.End - R.Start) >> 1 : c;
    return uint32_t(std::clamp<int64_t>(c, 0, 256));
}

inline uint32_t CoverageSelected(int64_t X, const vcTLineRegisters& R, uint32_t I) { return StepCoverage(X, R) * I; }

inline uint32_t PatternNearest(const int32_t* T, uint32_t C, uint32_t P)
{
    uint32_t i = (P >> 16) & 31;
    return uint32_t((uint64_t(uint32_t(T[i])) * C) >> 8);
}

inline uint32_t PatternLinear(const int32_t* T, uint32_t C, uint32_t P)
{
    uint32_t i = (P >> 16) & 31;
    int64_t u = T[i] + ((int64_t(T[i + 1] - T[i]) * int64_t(P & 0xFFFF)) >> 16);
    return uint32_t((uint64_t(std::max<int64_t>(u, 0)) * C) >> 8);
}

// The bounds of the write rectangle along the major and minor axis.
struct TBounds {
    int64_t MajorLo, MajorHi, MinorLo, MinorHi;
};

inline TBounds WriteBounds(bool YMajor)
{
    const vcTRectanglei& w = vcRasterFrame.WriteRect;
    if (YMajor)
        return {w.Top, w.Bottom, w.Left, w.Right};
    return {w.Left, w.Right, w.Top, w.Bottom};
}

// True when every pixel the loaded line can touch lies inside the write
// rectangle.
inline bool FootprintInside(const vcTLineRegisters& R, int32_t W, const TBounds& B)
{
    int64_t first = R.MajorPosition >> 8, last = first + R.Steps - 1;
    int64_t e0 = R.MinorPosition, e1 = R.MinorPosition + int64_t(R.Steps - 1) * R.Slope;
    int64_t lo = (std::min(e0, e1) + R.FilterOffset) >> 16;
    int64_t hi = ((std::max(e0, e1) + R.FilterOffset) >> 16) + W - 1;
    return first >= B.MajorLo && last <= B.MajorHi && lo >= B.MinorLo && hi <= B.MinorHi;
}

template <int W, bool Stippled, bool Depth, int Blend, bool Checked>
void WalkLoop(const TBounds& B)
{
    const vcTLineRegisters& r = vcSWLine;
    const vcTRasterFrame& f = vcRasterFrame;
    const TLineSource src = MakeSource<Blend>(r.LineColor);
    const __m128i source16 = SourceLanes16(src);
    const uint32_t intensity = (r.LineColor >> 24) * uint32_t(r.Intensity);
    // The table of the walker's width (the active table whenever the slots agree).
    const int32_t* filter = W == 4 ? f.FilterTable4.data() : f.FilterTable3.data();
    const int32_t* pattern = f.ActivePatternWeights;
    const bool linear = f.LinePatternLookup == vcTLinePatternLookup::Linear;
    const bool depthBuffer = Depth && f.DepthDelta != 0;
    uint8_t* const base = f.PixelBase;
    const int64_t majorStep = r.MajorStep, minorStep = r.MinorStep;
    const int32_t slope = r.Slope, patternStep = r.PatternStep;
    const int64_t offset = r.FilterOffset, depthStep = r.DepthStep;
    int64_t x = r.MajorPosition, e = r.MinorPosition, depth = r.Depth;
    int64_t major = x >> 8;
    uint32_t p = r.PatternPosition;

    // The pixels a few steps on lie rows away, past what the processor
    // fetches ahead by itself. The first steps are asked for at once, and
    // nothing past the last step (most lines of a plan are a few steps long).
    constexpr int32_t Ahead = 4;
    const int64_t firstMajor = major, firstMinor = e + offset;
    auto fetch = [&](int32_t Step) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(base) + uintptr_t((firstMajor + Step) * majorStep)
            + uintptr_t(((firstMinor + int64_t(Step) * slope) >> 16) * minorStep);
        for (int32_t i = 0; i < W; ++i)
            __builtin_prefetch(reinterpret_cast<const void*>(at + uintptr_t(i * minorStep)), 1);
    };
    for (int32_t k = 0; k < std::min(Ahead, r.Steps); ++k)
        fetch(k);
    // The steps of full coverage, from StartPlus to EndMinus, take their
    // weights across from the table of the intensity (when it has one).
    constexpr bool Tabled = W >= 3 && !Checked && !Stippled && !Depth && Blend == BlendMix;
    const TAcrossWeights* across = nullptr;
    int64_t fullFirst = 0, fullLast = -1;
    if constexpr (Tabled) {
        across = AcrossWeights<W>(intensity, filter, r.SlopeClass);
        fullFirst = std::max<int64_t>(0, (r.StartPlus - x + 255) >> 8);
        fullLast = std::min<int64_t>(r.Steps - 1, (r.EndMinus - x) >> 8);
        if (!across)
            fullLast = -1;
    }
    for (int32_t k = 0; k < r.Steps;
         ++k, x += 256, ++major, e += slope, p += uint32_t(patternStep), depth += depthStep) {
        if constexpr (Tabled) {
            if (k >= fullFirst && k <= fullLast) {
                constexpr int64_t back = W == 3 ? 32768 : 65536;
                constexpr int64_t ahead = W == 3 ? 98304 : 131072;
                if (k + Ahead < r.Steps)
                    fetch(k + Ahead);
                const int64_t t = ((e - back) & ~int64_t(0xFFFF)) - e + ahead;
                const __m128i* lanes = across->Lanes[t >> 11];
                MixAcross<W>(base + major * majorStep + ((e + offset) >> 16) * minorStep, minorStep, lanes[0],
                             lanes[1], source16);
                continue;
            }
        }
        uint32_t c = Checked ? Coverage(x, r, intensity) : CoverageSelected(x, r, intensity);
        if constexpr (Stippled) {
            c = linear ? PatternLinear(pattern, c, p) : PatternNearest(pattern, c, p);
            if (c == 0)
                continue;
        }
        if constexpr (Checked) {
            if (major < B.MajorLo || major > B.MajorHi)
                continue;
        }
        const int64_t m0 = (e + offset) >> 16;
        // The last steps were asked for with the first ones or on the way.
        if (k + Ahead < r.Steps)
            fetch(k + Ahead);
        uint8_t* row = base + major * majorStep;
        if constexpr (Depth) {
            bool readable = !Checked || (m0 >= B.MinorLo && m0 <= B.MinorHi);
            if (depthBuffer && readable) {
                uint32_t stored = *reinterpret_cast<const uint32_t*>(row + m0 * minorStep + f.DepthDelta);
                if (uint32_t(depth) > stored)
                    continue;
            }
        }
        auto put = [&](int64_t m, int32_t weight) {
            if constexpr (Checked) {
                // A weight of 0 leaves the pixel as it is: it is not even read.
                if (weight == 0 || m < B.MinorLo || m > B.MinorHi)
                    return;
            }
            // Inside, every writer gives back the pixel it read for a weight
            // of 0, which costs less than a test that the processor cannot
            // foresee.
            uint32_t* d = reinterpret_cast<uint32_t*>(row + m * minorStep);
            *d = WritePixel<Blend>(*d, src, weight);
        };
        if constexpr (W == 1) {
            put(m0, int32_t(c >> 16));
        } else if constexpr (W == 2) {
            int32_t w = int32_t(c >> 16);
            int32_t d = int32_t((int64_t(e & 0xFFFF) * w) >> 16);
            put(m0, w - d);
            put(m0 + 1, d);
        } else {
            // Distances from the line centre of the pixels across, 16.16.
            constexpr int64_t back = W == 3 ? 32768 : 65536;
            constexpr int64_t ahead = W == 3 ? 98304 : 131072;
            int64_t t = ((e - back) & ~int64_t(0xFFFF)) - e + ahead;
            // A pixel further across is 65536 further, 32 entries on.
            const int32_t* at = filter + (t >> 11);
            int32_t w[4] = {};
            for (int32_t i = 0; i < W; ++i) {
                w[i] = int32_t((uint64_t(uint32_t(at[32 * i])) * c) >> 24);
                if constexpr (Blend == BlendTint)
                    w[i] = (w[i] * src.FactorAlpha) >> 8;
            }
            if constexpr (!Checked && (Blend == BlendMix || Blend == BlendTint)) {
                // Weights of a whole pixel or more come only from filter curves
                // above 1; they take the writer one pixel at a time.
                if (uint32_t(w[0] | w[1] | w[2] | w[3]) < 256) {
                    MixAcross<W>(row + m0 * minorStep, minorStep, WeightLanes(w[0], w[1]), WeightLanes(w[2], w[3]),
                                 source16);
                    continue;
                }
            }
            for (int32_t i = 0; i < W; ++i)
                put(m0 + i, w[i]);
        }
    }
}

// What the tabled walk reads of a loaded line, kept apart from the line
// registers so that a line set up in place can hand its values over in
// processor registers.
struct TTabledLine {
    int64_t MajorStep, MinorStep, FilterOffset;
    int32_t Slope, Steps;
    int64_t Start, End, MajorPosition, MinorPosition;
    uint32_t LineColor;
};

inline TTabledLine TabledLine(const vcTLineRegisters& R)
{
    return {R.MajorStep, R.MinorStep, R.FilterOffset, R.Slope,        R.Steps,
            R.Start,     R.End,       R.MajorPosition, R.MinorPosition, R.LineColor};
}

// The longest x-major line along a pixel row that WalkRows takes.
constexpr int32_t RowWalkSteps = 16;

// The tabled walk of an x-major line along a pixel row (slope 0) two
// pixels long or more, row by row across it instead of step by step: the
// pixels of each of the W rows lie side by side, four mixed at once. Every
// step has the filter position of the first, whose products' halves are
// Halves; step k has the coverage 8 J(k), J(k) = min(32, J0 + 16 k,
// J3 + 16 (Steps - 1 - k)), which are J0 and J0 + 16 on the first two steps,
// J3 + 16 and J3 on the last two and 32 between, as the step-by-step walk
// weighs them (Steps is at least 4). At writes the first step's pixel of
// the first row across.
template <int W>
[[gnu::always_inline]] inline void WalkRows(uint8_t* At, int64_t Pitch, __m128i Halves, int32_t J0, int32_t J3,
                                            int32_t Steps, __m128i Source16)
{
    // The pairs (512 J, J) of the steps, which a multiply-add with a pixel's
    // (P >> 9, P & 511) makes P J.
    alignas(16) int32_t pairs[RowWalkSteps];
    const __m128i full = _mm_set1_epi32(32 * (512 + 65536));
    for (int32_t k = 0; k < RowWalkSteps; k += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(pairs + k), full);
    pairs[0] = J0 * (512 + 65536);
    pairs[1] = (J0 + 16) * (512 + 65536);
    pairs[Steps - 2] = (J3 + 16) * (512 + 65536);
    pairs[Steps - 1] = J3 * (512 + 65536);
    for (int32_t i = 0; i < W; ++i, At += Pitch) {
        __m128i product;
        switch (i) {
        case 0: product = _mm_shuffle_epi32(Halves, 0x00); break;
        case 1: product = _mm_shuffle_epi32(Halves, 0x55); break;
        case 2: product = _mm_shuffle_epi32(Halves, 0xAA); break;
        default: product = _mm_shuffle_epi32(Halves, 0xFF); break;
        }
        for (int32_t k = 0; k < Steps; k += 4) {
            const __m128i j = _mm_load_si128(reinterpret_cast<const __m128i*>(pairs + k));
            const __m128i w = _mm_srli_epi32(_mm_madd_epi16(product, j), 21);
            __m128i w16 = _mm_packs_epi32(w, w);
            w16 = _mm_unpacklo_epi16(w16, w16);
            const __m128i w01 = _mm_unpacklo_epi32(w16, w16), w23 = _mm_unpackhi_epi32(w16, w16);
            uint8_t* p = At + 4 * k;
            const int32_t n = Steps - k;
            const __m128i zero = _mm_setzero_si128();
            if (n >= 4) {
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i r = _mm_packus_epi16(MixLanes(_mm_unpacklo_epi8(d, zero), Source16, w01),
                                                   MixLanes(_mm_unpackhi_epi8(d, zero), Source16, w23));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), r);
            } else if (n == 3) {
                const __m128i d01 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
                const __m128i d2 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(Load32(p + 8))), zero);
                const __m128i r = _mm_packus_epi16(MixLanes(d01, Source16, w01), MixLanes(d2, Source16, w23));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(p), r);
                Store32(p + 8, uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(r, 2))));
            } else if (n == 2) {
                const __m128i d01 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(p),
                                 _mm_packus_epi16(MixLanes(d01, Source16, w01), zero));
            } else {
                const __m128i d0 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(Load32(p))), zero);
                Store32(p, uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(MixLanes(d0, Source16, w01), zero))));
            }
        }
    }
}

// The filtered mixing walker of a line of four steps or more inside the
// write rectangle, with the weights table T of its intensity. Only its first
// two and last two steps can have less than full coverage: from the third
// step on X is past StartPlus and both fades are at least 256, up to the
// third last. Those four take their weights from T's products (or their
// halves) and their coverage, the steps between from T's full-coverage
// lanes. A short x-major line along a pixel row goes row by row across it
// (WalkRows); Wide as MixAcross takes it.
template <int W, bool Row, bool Wide = false>
[[gnu::always_inline]] inline void WalkTabled(const TTabledLine& r, const TAcrossWeights& T)
{
    const vcTRasterFrame& f = vcRasterFrame;
    const int32_t steps = r.Steps;
    const int64_t majorStep = r.MajorStep, minorStep = r.MinorStep, offset = r.FilterOffset;
    const int32_t slope = r.Slope;
    const __m128i source16 = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(r.LineColor)), _mm_setzero_si128());
    const int64_t x = r.MajorPosition, last = x + 256 * int64_t(steps - 1);
    uint8_t* row = f.PixelBase + (x >> 8) * majorStep;
    int64_t e = r.MinorPosition;

    // No prefetching: the pixels of a short line lie in a few rows that the
    // lines drawn before it mostly brought in, and asking for them ahead
    // measured no faster.
    constexpr int64_t back = W == 3 ? 32768 : 65536;
    constexpr int64_t ahead = W == 3 ? 98304 : 131072;
    auto position = [&]() __attribute__((always_inline)) {
        return (((e - back) & ~int64_t(0xFFFF)) - e + ahead) >> 11;
    };
    auto mix = [&](__m128i W01, __m128i W23, __m128i V01, __m128i V23) __attribute__((always_inline)) {
        MixAcross<W, Row, Wide>(row + ((e + offset) >> 16) * minorStep, minorStep, W01, W23, V01, V23, source16);
        row += majorStep;
        e += slope;
    };
    // The weights of a step in 32-bit lanes, mixed in.
    auto weighed = [&](__m128i Weights) __attribute__((always_inline)) {
        __m128i w = _mm_packs_epi32(Weights, Weights);
        w = _mm_unpacklo_epi16(w, w);
        const __m128i w01 = _mm_unpacklo_epi32(w, w), w23 = _mm_unpackhi_epi32(w, w);
        mix(w01, w23, Complement(w01), Complement(w23));
    };
    const __m128i high = _mm_set_epi32(-1, 0, -1, 0);
    auto partial = [&](uint32_t C) __attribute__((always_inline)) {
        const __m128i products = T.Products[position()];
        const __m128i c = _mm_set1_epi32(int32_t(C));
        const __m128i w02 = _mm_srli_epi64(_mm_mul_epu32(products, c), 24);
        const __m128i w13 = _mm_slli_epi64(_mm_mul_epu32(_mm_srli_epi64(products, 32), c), 8);
        weighed(_mm_or_si128(w02, _mm_and_si128(w13, high)));
    };
    // A coverage of 8 J: (P 8 J) >> 24 = (P J) >> 21.
    auto eighths = [&](int32_t J) __attribute__((always_inline)) {
        const __m128i j = _mm_set1_epi32(J * (512 + 65536));
        weighed(_mm_srli_epi32(_mm_madd_epi16(T.Halves[position()], j), 21));
    };
    auto middle = [&]() __attribute__((always_inline)) {
        for (int32_t k = 2; k < steps - 2; ++k) {
            const __m128i* lanes = T.Lanes[position()];
            mix(lanes[0], lanes[1], lanes[2], lanes[3]);
        }
    };
    if (r.End - r.Start >= 512) {
        // Two pixels long or more: the start fade alone weighs the first two
        // steps, the end fade the last two. The first step lies the start's
        // sixteenths before it, the last one past the end's: coverages of
        // 128 - 8 (start & 15) and 8 (end & 15), and 128 more on the steps
        // next to them.
        const int32_t j0 = 16 - int32_t((r.Start >> 4) & 15), j3 = int32_t((r.End >> 4) & 15);
        if constexpr (!Row) {
            if (slope == 0 && steps <= RowWalkSteps) {
                WalkRows<W>(row + ((e + offset) >> 16) * minorStep, minorStep, T.Halves[position()], j0, j3, steps,
                            source16);
                return;
            }
        }
        eighths(j0);
        eighths(j0 + 16);
        middle();
        eighths(j3 + 16);
        eighths(j3);
    } else {
        const uint32_t c0 = StepCoverage(x, r), c1 = StepCoverage(x + 256, r);
        const uint32_t c2 = StepCoverage(last - 256, r), c3 = StepCoverage(last, r);
        partial(c0);
        partial(c1);
        middle();
        partial(c2);
        partial(c3);
    }
}

// The tabled walk of the loaded line when it can take it (four steps or
// more, inside the write rectangle, a weights table of its intensity);
// false, with nothing drawn, otherwise.
template <int W>
inline bool TryWalkTabled(const TBounds& B)
{
    const vcTLineRegisters& r = vcSWLine;
    if (r.Steps < 4 || !FootprintInside(r, W, B))
        return false;
    const uint32_t intensity = (r.LineColor >> 24) * uint32_t(r.Intensity);
    const int32_t* filter = W == 4 ? vcRasterFrame.FilterTable4.data() : vcRasterFrame.FilterTable3.data();
    const TAcrossWeights* t = AcrossWeights<W>(intensity, filter, r.SlopeClass);
    if (!t)
        return false;
    // A y-major line has the pixels across side by side.
    if (r.MinorStep == 4 && W == 3 && FootprintInside(r, 4, B))
        WalkTabled<W, true, true>(TabledLine(r), *t);
    else if (r.MinorStep == 4)
        WalkTabled<W, true>(TabledLine(r), *t);
    else
        WalkTabled<W, false>(TabledLine(r), *t);
    return true;
}

template <int W, bool Stippled, bool Depth, int Blend>
void WalkBlend()
{
    TBounds b = WriteBounds(vcSWLine.YMajor);
    if constexpr (W >= 3 && !Stippled && !Depth && Blend == BlendMix) {
        if (TryWalkTabled<W>(b))
            return;
    }
    if (FootprintInside(vcSWLine, W, b))
        WalkLoop<W, Stippled, Depth, Blend, false>(b);
    else
        WalkLoop<W, Stippled, Depth, Blend, true>(b);
}

template <int W, bool Stippled, bool Depth>
void Walk()
{
    if (vcSWLine.Steps <= 0 || !vcRasterFrame.PixelBase)
        return;
    switch (static_cast<int>(vcRasterFrame.LineBlendWriter) & 3) {
    case BlendMix: WalkBlend<W, Stippled, Depth, BlendMix>(); break;
    case BlendAddSigned: WalkBlend<W, Stippled, Depth, BlendAddSigned>(); break;
    case BlendAdd: WalkBlend<W, Stippled, Depth, BlendAdd>(); break;
    default: WalkBlend<W, Stippled, Depth, BlendTint>(); break;
    }
}

// The two end points ordered along the major axis.
struct TLine {
    bool YMajor;
    bool Forward;  // the first given point is the start
    int64_t A0, B0, A1, B1;
};

// False when the major coordinates agree (nothing is drawn). ForceYMajor
// keeps the axis of an unclipped segment for its clipped part.
bool OrderLine(int64_t PX, int64_t PY, int64_t QX, int64_t QY, TLine& L, int ForceYMajor = -1)
{
    int64_t dx = QX - PX, dy = QY - PY;
    L.YMajor = ForceYMajor >= 0 ? ForceYMajor == 1 : std::llabs(dx) < std::llabs(dy);
    int64_t da = L.YMajor ? dy : dx;
    L.Forward = da > 0;
    int64_t sx = L.Forward ? PX : QX, sy = L.Forward ? PY : QY;
    int64_t ex = L.Forward ? QX : PX, ey = L.Forward ? QY : PY;
    L.A0 = L.YMajor ? sy : sx;
    L.B0 = L.YMajor ? sx : sy;
    L.A1 = L.YMajor ? ey : ex;
    L.B1 = L.YMajor ? ex : ey;
    return L.A1 != L.A0;
}

int32_t SaturatedSlope(int64_t Minor, int64_t Major)
{
    // The common case in 32 bits, whose division is the faster one.
    if (Minor > -32768 && Minor < 32768 && Major > INT32_MIN && Major <= INT32_MAX)
        return int32_t(Minor * 65536) / int32_t(Major);
    int64_t s = (Minor * 65536) / Major;
    return int32_t(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

void LoadLine(const TLine& L, uint32_t Color)
{
    vcTLineRegisters& r = vcSWLine;
    const vcTRasterFrame& f = vcRasterFrame;
    r.YMajor = L.YMajor;
    r.MajorStep = L.YMajor ? f.Pitch : 4;
    r.MinorStep = L.YMajor ? 4 : f.Pitch;
    r.Slope = SaturatedSlope(L.B1 - L.B0, L.A1 - L.A0);
    r.AbsSlope = r.Slope < 0 ? (r.Slope == INT32_MIN ? INT32_MAX : -r.Slope) : r.Slope;
    // The ends come from 32-bit positions, ordered: at most 2^28 + 2 steps.
    r.Steps = int32_t((L.A1 >> 4) - (L.A0 >> 4) + 2);
    r.LineColor = Color;
    r.FilterWidth = f.LineFilterWidth;
    r.FilterOffset = f.LineFilterOffset;
    // An intensity curve beyond 0..1 would push weights past a whole pixel.
    r.SlopeClass = std::min(32, r.AbsSlope >> 11);
    r.Intensity = vcCurrentState.LineSmoothing ? std::clamp(f.IntensityTable[size_t(r.SlopeClass)], 0, 256) : 255;
    r.Start = L.A0 * 16;
    r.End = L.A1 * 16;
    r.StartPlus = r.Start + 256;
    r.EndMinus = r.End - 256;
    r.HalfLength = (r.End - r.Start) >> 1;
    r.MajorPosition = (L.A0 * 16) & ~int64_t(255);
    r.MinorPosition = L.B0 * 4096 - (((L.A0 & 15) * r.Slope) >> 4);
    r.DepthTest = false;
}

// The pattern registers of a stippled segment (its unclipped ends), and the
// advance of LinePatternOffset past it.
void LoadPattern(const TLine& L)
{
    vcTLineRegisters& r = vcSWLine;
    int32_t s = vcRasterFrame.PatternStep;
    if (vcCurrentState.LinePatternMode == 1)
        s = vcSWPatternStepSlope(s, L.B1 - L.B0, L.A1 - L.A0);
    uint32_t p = uint32_t(vcCurrentState.LinePatternOffset);
    vcSWAdvancePatternOffset(s, L.A0, L.A1);
    if (L.Forward) {
        p -= uint32_t(((L.A0 & 15) * s) / 16);
    } else {
        int64_t steps = (L.A1 >> 4) - (L.A0 >> 4) + 2;
        p += uint32_t((steps - 1) * s - (int64_t(s) * (16 - (L.A1 & 15))) / 16);
        s = -s;
    }
    r.PatternPosition = p;
    r.PatternStep = s;
}

void RunWalker(vcTLineWalker Walker) { vcSWLineWalkers[static_cast<size_t>(Walker)](); }

bool Clip(const vcTVector2i& P, const vcTVector2i& Q, TLine& L, int ForceYMajor)
{
    int32_t x0, y0, x1, y1;
    if (vcSWClipLine(P.X, P.Y, Q.X, Q.Y, x0, y0, x1, y1))
        return false;
    return OrderLine(x0, y0, x1, y1, L, ForceYMajor);
}

// A solid 2D line in the primitive colour. The filtered mixing walkers of
// three and four pixels, the ones of nearly every line of a plan, take most
// lines straight to their tabled walk, as the walker in the slot would.
// The tabled walk of the four-pixel filter, apart from the three-pixel one
// that nearly every plan line takes.
[[gnu::noinline]] bool TryWalkTabled4() { return TryWalkTabled<4>(WriteBounds(vcSWLine.YMajor)); }

[[gnu::flatten]] void Solid2D(const TLine& L)
{
    LoadLine(L, vcRasterFrame.PrimitiveColor);
    vcSWLine.PatternStep = 0;
    const vcTRasterFrame& f = vcRasterFrame;
    if (f.PixelBase && (static_cast<int>(f.LineBlendWriter) & 3) == BlendMix) {
        if (f.LineWalker2D == vcTLineWalker::Walk3 && TryWalkTabled<3>(WriteBounds(vcSWLine.YMajor)))
            return;
        if (f.LineWalker2D == vcTLineWalker::Walk4 && TryWalkTabled4())
            return;
    }
    vcSWLineStart();
}

// The tabled walk of a solid 2D line two pixels long or more in the
// primitive colour, set up straight from its ends as OrderLine and
// LoadLine would load it; false, with nothing drawn and the registers as
// they were, for a line it cannot take (shorter, of a minor extent past
// 32-bit slope arithmetic, reaching outside the write rectangle or of
// weights a whole pixel or more).
template <int W>
[[gnu::always_inline]] inline bool DirectTabled(const vcTVector2i& P, const vcTVector2i& Q)
{
    const vcTRasterFrame& f = vcRasterFrame;
    const int64_t dx = int64_t(Q.X) - P.X, dy = int64_t(Q.Y) - P.Y;
    const bool yMajor = std::llabs(dx) < std::llabs(dy);
    const bool forward = (yMajor ? dy : dx) > 0;
    const vcTVector2i& s = forward ? P : Q;
    const vcTVector2i& t = forward ? Q : P;
    const int64_t a0 = yMajor ? s.Y : s.X, b0 = yMajor ? s.X : s.Y;
    const int64_t major = (yMajor ? t.Y : t.X) - a0, minor = (yMajor ? t.X : t.Y) - b0;
    if (major == 0)
        return true;
    if (major < 32 || major > INT32_MAX || minor <= -32768 || minor >= 32768)
        return false;
    const int32_t slope = int32_t(minor * 65536) / int32_t(major);
    const int64_t a1 = a0 + major;
    const int32_t steps = int32_t((a1 >> 4) - (a0 >> 4) + 2);
    const int64_t e0 = b0 * 4096 - (((a0 & 15) * slope) >> 4);
    const int64_t offset = f.LineFilterOffset;
    const TBounds b = WriteBounds(yMajor);
    const int64_t first = a0 >> 4, e1 = e0 + int64_t(steps - 1) * slope;
    const int64_t across = ((std::max(e0, e1) + offset) >> 16) + W - 1;
    if (first < b.MajorLo || first + steps - 1 > b.MajorHi || ((std::min(e0, e1) + offset) >> 16) < b.MinorLo
        || across > b.MinorHi)
        return false;
    // |minor| <= major: the slope is at most one pixel per pixel.
    const int32_t slopeClass = std::min(32, (slope < 0 ? -slope : slope) >> 11);
    const int32_t intensity =
        vcCurrentState.LineSmoothing ? std::clamp(f.IntensityTable[size_t(slopeClass)], 0, 256) : 255;
    const uint32_t color = f.PrimitiveColor;
    const int32_t* filter = W == 4 ? f.FilterTable4.data() : f.FilterTable3.data();
    const TAcrossWeights* t3 = AcrossWeights<W>((color >> 24) * uint32_t(intensity), filter, slopeClass);
    if (!t3)
        return false;
    const int64_t pitch = f.Pitch;
    const TTabledLine l{yMajor ? pitch : 4, yMajor ? 4 : pitch, offset, slope, steps, a0 * 16, a1 * 16,
                        (a0 * 16) & ~int64_t(255), e0, color};
    if (l.MinorStep == 4 && W == 3 && across < b.MinorHi)
        WalkTabled<W, true, true>(l, *t3);
    else if (l.MinorStep == 4)
        WalkTabled<W, true>(l, *t3);
    else
        WalkTabled<W, false>(l, *t3);
    return true;
}

// A 3D line from its screen vertices, solid or stippled.
void Line3D(const vcTScreenVertex& V0, const vcTScreenVertex& V1, bool Stippled)
{
    TLine l;
    if (!OrderLine(V0.XF, V0.YF, V1.XF, V1.YF, l))
        return;
    const vcTScreenVertex& start = l.Forward ? V0 : V1;
    const vcTScreenVertex& end = l.Forward ? V1 : V0;
    LoadLine(l, start.Color);
    vcSWLine.EndColor = end.Color;
    vcSWLine.DepthTest = vcCurrentState.DepthBufferRead;
    if (vcSWLine.DepthTest)
        vcSWLine.DepthStep = ((int64_t(end.ZF) - int64_t(start.ZF)) * 16) / (l.A1 - l.A0);
    vcSWLine.Depth = uint32_t(start.ZF);
    if (Stippled)
        LoadPattern(l);
    else
        vcSWLine.PatternStep = 0;
    vcSWLineStart3();
}

}  // namespace

const std::array<vcTLineWalkerRoutine, 16> vcSWLineWalkers = {
    &Walk<1, false, false>, &Walk<2, false, false>, &Walk<3, false, false>, &Walk<4, false, false>,
    &Walk<1, true, false>,  &Walk<2, true, false>,  &Walk<3, true, false>,  &Walk<4, true, false>,
    &Walk<1, false, true>,  &Walk<2, false, true>,  &Walk<3, false, true>,  &Walk<4, false, true>,
    &Walk<1, true, true>,   &Walk<2, true, true>,   &Walk<3, true, true>,   &Walk<4, true, true>,
};

uint32_t vcSWLineEndCoverage(int64_t MajorPosition, uint32_t Intensity)
{
    return Coverage(MajorPosition, vcSWLine, Intensity);
}

uint32_t vcSWLinePatternNearest(uint32_t Coverage, uint32_t PatternPosition)
{
    return PatternNearest(vcRasterFrame.ActivePatternWeights, Coverage, PatternPosition);
}

uint32_t vcSWLinePatternLinear(uint32_t Coverage, uint32_t PatternPosition)
{
    return PatternLinear(vcRasterFrame.ActivePatternWeights, Coverage, PatternPosition);
}

int32_t vcSWPatternStepSlope(int32_t Step, int64_t MinorExtent, int64_t MajorExtent)
{
    int64_t minor = std::llabs(MinorExtent), major = std::llabs(MajorExtent);
    int64_t slope = major ? std::min<int64_t>((minor * 65536) / major, 65536) : 0;
    int64_t s = (int64_t(Step) * vcSWSlopeLengthTable()[slope >> 8]) >> 15;
    return int32_t(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

void vcSWAdvancePatternOffset(int32_t Step, int64_t StartMajor, int64_t EndMajor)
{
    int64_t advance = (int64_t(Step) * (EndMajor - StartMajor)) >> 4;
    vcCurrentState.LinePatternOffset =
        int32_t(uint32_t(vcCurrentState.LinePatternOffset) + uint32_t(uint64_t(advance)));
}

namespace {

constexpr int64_t ShortPrefetchSteps = 8;

}  // namespace

void vcSWPrefetchLine2(const vcTVector2i& P, const vcTVector2i& Q)
{
    const vcTRasterFrame& f = vcRasterFrame;
    if (!f.PixelBase)
        return;
    // One pixel step along the major axis at a time (at most 64), the pixels
    // before, at and after the line across it: the rows of an x-major line,
    // the neighbours in the row of a y-major one.
    int64_t x = P.X >> 4, y = P.Y >> 4;
    const int64_t dx = (Q.X >> 4) - x, dy = (Q.Y >> 4) - y;
    const int64_t n = std::min<int64_t>(std::max(std::llabs(dx), std::llabs(dy)), 64);
    // A segment of a few pixels lies in the lines the one before it, which
    // ends where it starts, has just brought in: a marker's sides, or a
    // profile's many points to a pixel.
    if (n < ShortPrefetchSteps)
        return;
    // 65536 / n from a table: a hint needs no exact division.
    static constexpr auto reciprocal = [] {
        std::array<int32_t, 65> r{};
        for (int32_t i = 1; i <= 64; ++i)
            r[size_t(i)] = 65536 / i;
        return r;
    }();
    const int64_t sx = dx * reciprocal[size_t(n)], sy = dy * reciprocal[size_t(n)];
    int64_t fx = x * 65536 + 32768, fy = y * 65536 + 32768;
    const uintptr_t base = reinterpret_cast<uintptr_t>(f.PixelBase);
    const int64_t pitch = f.Pitch;
    for (int64_t k = 0; k <= n; ++k, fx += sx, fy += sy) {
        const uintptr_t at = base + uintptr_t((fy >> 16) * pitch + (fx >> 16) * 4);
        __builtin_prefetch(reinterpret_cast<const void*>(at - uintptr_t(pitch) - 4), 1);
        __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
        __builtin_prefetch(reinterpret_cast<const void*>(at + uintptr_t(pitch) + 4), 1);
    }
}

void vcSWLineStart()
{
    RunWalker(vcRasterFrame.LineWalker2D);
}

void vcSWLineStart3()
{
    vcTLineRegisters& r = vcSWLine;
    if (r.DepthTest)
        r.Depth -= (((r.Start >> 4) & 15) * r.DepthStep) >> 4;
    else
        r.DepthStep = 0;
    RunWalker(vcRasterFrame.LineWalker3D);
}

[[gnu::flatten]] void vcSWRasterLine2(const vcTVector2i& P, const vcTVector2i& Q)
{
    TLine l;
    if (OrderLine(P.X, P.Y, Q.X, Q.Y, l))
        Solid2D(l);
}

void vcSWRasterLine2Direct(const vcTVector2i& P, const vcTVector2i& Q)
{
    const vcTRasterFrame& f = vcRasterFrame;
    if (f.PixelBase && (static_cast<int>(f.LineBlendWriter) & 3) == BlendMix) {
        if (f.LineWalker2D == vcTLineWalker::Walk3 && DirectTabled<3>(P, Q))
            return;
        if (f.LineWalker2D == vcTLineWalker::Walk4 && DirectTabled<4>(P, Q))
            return;
    }
    vcSWRasterLine2(P, Q);
}

void vcSWRasterLine2Clipped(const vcTVector2i& P, const vcTVector2i& Q)
{
    TLine l;
    if (Clip(P, Q, l, -1))
        Solid2D(l);
}

void vcSWRasterLine2Stippled(const vcTVector2i& P, const vcTVector2i& Q)
{
    TLine l;
    if (!OrderLine(P.X, P.Y, Q.X, Q.Y, l))
        return;
    LoadLine(l, vcRasterFrame.PrimitiveColor);
    LoadPattern(l);
    vcSWLineStart();
}

void vcSWRasterLine2StippledClipped(const vcTVector2i& P, const vcTVector2i& Q, bool OutsideOnly)
{
    TLine whole;
    if (!OrderLine(P.X, P.Y, Q.X, Q.Y, whole))
        return;
    LoadPattern(whole);
    if (OutsideOnly)
        return;
    uint32_t p = vcSWLine.PatternPosition;
    int32_t s = vcSWLine.PatternStep;
    TLine l;
    if (!Clip(P, Q, l, whole.YMajor ? 1 : 0))
        return;
    LoadLine(l, vcRasterFrame.PrimitiveColor);
    vcSWLine.PatternPosition = p + uint32_t(int64_t(s) * ((l.A0 >> 4) - (whole.A0 >> 4)));
    vcSWLine.PatternStep = s;
    vcSWLineStart();
}

void vcSWRasterLine(const vcTScreenVertex& V0, const vcTScreenVertex& V1) { Line3D(V0, V1, false); }

void vcSWRasterLineStippled(const vcTScreenVertex& V0, const vcTScreenVertex& V1) { Line3D(V0, V1, true); }

}  // namespace polyra
