#include "engine/square_marks.h"

#include "engine/current_state.h"
#include "engine/far_primitives.h"
#include "engine/immediate_2d.h"
#include "engine/line_rasterizer.h"
#include "engine/outcodes.h"
#include "engine/pixel_combiners.h"
#include "engine/polygon_fill.h"
#include "engine/raster_frame.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "engine/write_spans.h"

#include <algorithm>
#include <array>
#include <vector>

#include <immintrin.h>

namespace polyra {

namespace {

bool DirectSquares = true;
int64_t DirectCount = 0;

// The four corners in 28.4 through the current transform, as vcEnd
// converts them, and the first again after them (the outline's last
// vertex, converted from the same values).
void Corners(double X, double Y, double H, vcTVector2i (&P)[5])
{
    const double xs[4] = {X - H, X + H, X + H, X - H};
    const double ys[4] = {Y - H, Y - H, Y + H, Y + H};
    const vcTTransformState& t = vcTransforms2D;
    vcSWFixConvertersD[size_t(t.PositionSelector)](4, xs, ys, &P[0].X, *t.PositionTableD);
    P[4] = P[0];
}

// The corners as a rectangle of at most the largest side, none beyond the
// fixed range: P0 and P2 are opposite corners, P1 beside P0 along x and P3
// along y. Its sides in Box (inclusive, 28.4).
bool AxisAligned(const vcTVector2i (&P)[5], vcTRectanglei& Box)
{
    constexpr int64_t most = 16 * int64_t(vcSquareMarkMaxSide);
    const int64_t w = int64_t(P[2].X) - P[0].X, h = int64_t(P[2].Y) - P[0].Y;
    if (P[1].Y != P[0].Y || P[1].X != P[2].X || P[3].X != P[0].X || P[3].Y != P[2].Y || w < -most || w > most
        || h < -most || h > most || vcSWHasFarPosition(3, P))
        return false;
    Box = {{{std::min(P[0].X, P[2].X), std::min(P[0].Y, P[2].Y), std::max(P[0].X, P[2].X),
             std::max(P[0].Y, P[2].Y)}}};
    return true;
}

// Where the rectangle lies against the clip rectangle (which vcEnd leaves
// as the outcodes' rectangle): every corner inside, edges included, or
// every corner beyond one side (nothing drawn); else neither.
enum class TClip { Inside, Outside, Across };

TClip Clipped(const vcTRectanglei& Clip, const vcTRectanglei& Box)
{
    vcSWOutcodeRect = {Clip.Left, Clip.Top, Clip.Right, Clip.Bottom};
    if (Box.Right < Clip.Left || Box.Left > Clip.Right || Box.Bottom < Clip.Top || Box.Top > Clip.Bottom)
        return TClip::Outside;
    if (Box.Left < Clip.Left || Box.Right > Clip.Right || Box.Top < Clip.Top || Box.Bottom > Clip.Bottom)
        return TClip::Across;
    return TClip::Inside;
}

// The pixels a filled rectangle covers, inclusive (Left > Right or
// Top > Bottom: none): the columns and rows whose pixel positions lie on or
// past its left and top sides and before its right and bottom ones.
vcTRectanglei FilledPixels(const vcTRectanglei& Box)
{
    return {{{int32_t((int64_t(Box.Left) + 15) >> 4), int32_t((int64_t(Box.Top) + 15) >> 4),
              int32_t(((int64_t(Box.Right) + 15) >> 4) - 1), int32_t(((int64_t(Box.Bottom) + 15) >> 4) - 1)}}};
}

// ---- outlines ----

// What the walker's writes depend on besides the corners.
struct TLineState {
    uint64_t FilterVersion = 0;
    int32_t FilterOffset = 0;
    int32_t FilterWidth = 0;
    int32_t Intensity = 0;  // of the level sides' slope class
    uint32_t Alpha = 0;
    vcTLineWalker Walker = vcTLineWalker::Walk1;
    bool operator==(const TLineState&) const = default;
};

// A square's outline as the walker writes it, in runs of four pixels side
// by side in a row, each pixel with the weights it gets in turn (the walker
// writes a pixel once a side, so in the order of the sides), a weight of 0
// where a pixel gets fewer: a weight of 0 leaves a pixel as it is, so the
// pixels of a run are mixed together, each weight in turn. The runs also
// hold the pixels the filled square covers, and tell which those are.
constexpr int32_t MaxTurns = 3;

// Four pixels side by side: a run that ends earlier has weights of 0 and
// no fill past its end, its pixels read and written back as they were.
struct TRun {
    int32_t Column = 0, Row = 0;               // of the first pixel, from the first corner's
    std::array<uint32_t, MaxTurns> Weights{};  // the four pixels' k-th weights, a byte each
    uint32_t Filled = 0;                       // $FF in the byte of each pixel the fill covers
};

struct TRecorded {
    uint64_t Key = ~uint64_t(0);
    TLineState State;
    bool Direct = false;  // false: the walker's writes could not be read back
    int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;  // the runs' pixels, from the first corner's
    int32_t Turns = 0;  // the most weights an outline pixel gets
    std::vector<TRun> Runs;
    // Each run's weights as the mixing lanes take them, 2 Turns + 3 a run: for
    // each of the Turns weights and then the blending fill's (the colour's
    // alpha where the fill covers, else 0), the weights of pixels 0 and 1
    // and of 2 and 3, every channel in a 16-bit lane; then the replacing
    // fill's mask, all ones in the pixels it covers.
    struct TLane {
        __m128i Value;
    };
    std::vector<TLane> Lanes;
};

// The kind of square: the first corner's position within its pixel and the
// two sides (signed, at most the largest side).
uint64_t OutlineKey(const vcTVector2i (&P)[5])
{
    return uint64_t(P[0].X & 15) | uint64_t(P[0].Y & 15) << 4 | uint64_t(int64_t(P[2].X) - P[0].X + 4096) << 8
        | uint64_t(int64_t(P[2].Y) - P[0].Y + 4096) << 24;
}

// The recorded squares by the first corner's position within its pixel, a
// few kinds of square at each (the views mark their points with squares of
// one or two sizes), the oldest made again first.
constexpr size_t RecordedWays = 4;

struct TRecordedSet {
    std::array<TRecorded, RecordedWays> Ways;
    size_t Next = 0;
};

TRecorded& Lookup(uint64_t Key, const TLineState& State, bool& Found)
{
    static std::array<TRecordedSet, 256> sets;
    TRecordedSet& set = sets[size_t(Key & 255)];
    for (TRecorded& r : set.Ways)
        if (r.Key == Key && r.State == State) {
            Found = true;
            return r;
        }
    Found = false;
    TRecorded& r = set.Ways[set.Next];
    set.Next = (set.Next + 1) % RecordedWays;
    return r;
}

// The scratch surface of the recordings: the first corner's pixel at
// (Reach + largest side) in both directions, the sides and a reach of the
// line's filter and ends around them.
constexpr int32_t Reach = 6;
constexpr int32_t ScratchSide = 2 * (Reach + vcSquareMarkMaxSide) + 1;
constexpr int32_t ScratchOrigin = Reach + vcSquareMarkMaxSide;

// Records the four sides of the square at P through the line walker on a
// scratch surface: each side drawn alone over white in black of the line
// colour's alpha, where the mixing writer leaves 255 - w in the colour
// channels of a pixel of weight w. A pixel that does not read back as the
// mixing writer's, or whose weight cannot be told (255 and more read as 0),
// leaves the square to the general path.
void Record(TRecorded& R, const vcTVector2i (&P)[5], const TLineState& State)
{
    R.State = State;
    R.Key = OutlineKey(P);
    R.Direct = false;
    R.Runs.clear();
    R.Lanes.clear();
    R.Turns = 0;
    R.Left = R.Top = INT32_MAX;
    R.Right = R.Bottom = INT32_MIN;

    static std::vector<uint32_t> scratch(size_t(ScratchSide) * ScratchSide);
    // The weights each pixel got, in order.
    static std::vector<std::vector<uint8_t>> got(size_t(ScratchSide) * ScratchSide);
    for (auto& weights : got)
        weights.clear();
    static vcTRasterFrame frame;
    const vcTRasterFrame& main = vcRasterFrame;
    static_cast<vcTRasterRegisters&>(frame) = main;
    frame.PixelBase = reinterpret_cast<uint8_t*>(scratch.data());
    frame.Pitch = int64_t(ScratchSide) * 4;
    frame.DepthDelta = 0;
    frame.WriteRect = {{{0, 0, ScratchSide - 1, ScratchSide - 1}}};
    frame.PrimitiveColor = State.Alpha << 24;
    const int32_t dx = 16 * (ScratchOrigin - (P[0].X >> 4)), dy = 16 * (ScratchOrigin - (P[0].Y >> 4));
    vcTVector2i q[5];
    for (int32_t i = 0; i < 5; ++i)
        q[i] = {{{P[i].X + dx, P[i].Y + dy}}};

    struct TRestore {
        vcTRasterFrame* Frame = vcThreadRasterFrame;
        ~TRestore() { vcThreadRasterFrame = Frame; }
    } restore;
    const uint32_t black = State.Alpha << 24;
    size_t passes = 0;
    for (int32_t side = 0; side < 4; ++side) {
        std::fill(scratch.begin(), scratch.end(), 0xFFFFFFFFu);
        vcThreadRasterFrame = &frame;
        vcSWRasterLine2Direct(q[side], q[side + 1]);
        vcThreadRasterFrame = restore.Frame;
        for (int32_t y = 0; y < ScratchSide; ++y)
            for (int32_t x = 0; x < ScratchSide; ++x) {
                const size_t at = size_t(y) * ScratchSide + size_t(x);
                const uint32_t v = scratch[at];
                if (v == 0xFFFFFFFFu)
                    continue;
                const uint32_t w = 255 - (v & 255);
                const bool edge = x == 0 || y == 0 || x == ScratchSide - 1 || y == ScratchSide - 1;
                if (w >= 255 || edge
                    || vcSWMixLinePixel(0xFFFFFFFFu, black & 0x00FF00FFu, (black >> 8) & 0x00FF00FFu, w) != v)
                    return;
                got[at].push_back(uint8_t(w));
                passes = std::max(passes, got[at].size());
            }
    }
    if (passes > size_t(MaxTurns))
        return;
    vcTRectanglei box;
    if (!AxisAligned(P, box))
        return;
    const vcTRectanglei filled = FilledPixels(box);
    const int32_t dx0 = ScratchOrigin - (P[0].X >> 4), dy0 = ScratchOrigin - (P[0].Y >> 4);
    const int32_t fillLeft = filled.Left + dx0, fillRight = filled.Right + dx0;
    const int32_t fillTop = filled.Top + dy0, fillBottom = filled.Bottom + dy0;
    const auto isFilled = [&](int32_t x, int32_t y) {
        return x >= fillLeft && x <= fillRight && y >= fillTop && y <= fillBottom;
    };
    // Each row's pixels from the first written or filled to the last, four
    // at a time.
    for (int32_t y = 0; y < ScratchSide; ++y) {
        const std::vector<uint8_t>* row = &got[size_t(y) * ScratchSide];
        int32_t first = ScratchSide, last = -1;
        for (int32_t x = 0; x < ScratchSide; ++x)
            if (!row[x].empty() || isFilled(x, y)) {
                first = std::min(first, x);
                last = x;
            }
        if (last >= 0 && (first == 0 || last == ScratchSide - 1 || y == 0 || y == ScratchSide - 1))
            return;
        for (int32_t x = first; x <= last; x += 4) {
            TRun run;
            run.Column = x - ScratchOrigin;
            run.Row = y - ScratchOrigin;
            size_t turns = 0;
            for (int32_t i = 0; i < std::min(4, last - x + 1); ++i) {
                const std::vector<uint8_t>& weights = row[x + i];
                turns = std::max(turns, weights.size());
                for (size_t k = 0; k < weights.size(); ++k)
                    run.Weights[k] |= uint32_t(weights[k]) << (8 * i);
                if (isFilled(x + i, y))
                    run.Filled |= 0xFFu << (8 * i);
            }
            if (turns > 0 || run.Filled != 0) {
                R.Runs.push_back(run);
                R.Turns = std::max(R.Turns, int32_t(turns));
                R.Left = std::min(R.Left, x - ScratchOrigin);
                R.Right = std::max(R.Right, x + 3 - ScratchOrigin);
                R.Top = std::min(R.Top, y - ScratchOrigin);
                R.Bottom = std::max(R.Bottom, y - ScratchOrigin);
            }
        }
    }
    const auto lanes = [&](uint32_t Bytes) {
        const __m128i zero = _mm_setzero_si128();
        __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(Bytes)), zero);
        w = _mm_unpacklo_epi16(w, w);
        R.Lanes.push_back({_mm_unpacklo_epi32(w, w)});
        R.Lanes.push_back({_mm_unpackhi_epi32(w, w)});
    };
    for (const TRun& run : R.Runs) {
        for (int32_t k = 0; k < R.Turns; ++k)
            lanes(run.Weights[size_t(k)]);
        lanes(run.Filled & (State.Alpha * 0x01010101u));
        __m128i m = _mm_cvtsi32_si128(int32_t(run.Filled));
        m = _mm_unpacklo_epi8(m, m);
        R.Lanes.push_back({_mm_unpacklo_epi16(m, m)});
    }
    R.Direct = true;
}

// How the fill meets the pixels it covers after the outline: not at all,
// blended by the colour's alpha (the mixing writer's step with that weight)
// or replaced by the colour.
enum class TFillTurn { None, Blend, Replace };

// Mixes the runs' pixels from Origin with the colour by each of their
// first Turns weights in turn, as the mixing writer does one by one, then
// fills those the fill covers as Fill says.
template <int Turns, TFillTurn Fill>
void MixRuns(uint8_t* Origin, int64_t Pitch, const TRecorded& R, uint32_t Color)
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(Color)), zero), color = _mm_set1_epi32(int32_t(Color));
    const TRecorded::TLane* lanes = R.Lanes.data();
    constexpr int32_t stride = 2 * Turns + 3;
    for (const TRun& run : R.Runs) {
        uint8_t* p = Origin + run.Row * Pitch + run.Column * 4;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i d01 = _mm_unpacklo_epi8(d, zero), d23 = _mm_unpackhi_epi8(d, zero);
        const auto mix = [&](const TRecorded::TLane* W) __attribute__((always_inline)) {
            const __m128i w01 = W[0].Value, w23 = W[1].Value;
            d01 = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(d01, _mm_sub_epi16(full, w01)), _mm_mullo_epi16(c, w01)), 8);
            d23 = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(d23, _mm_sub_epi16(full, w23)), _mm_mullo_epi16(c, w23)), 8);
        };
        for (int32_t k = 0; k < Turns; ++k)
            mix(lanes + 2 * k);
        if constexpr (Fill == TFillTurn::Blend)
            mix(lanes + 2 * Turns);
        __m128i r = _mm_packus_epi16(d01, d23);
        if constexpr (Fill == TFillTurn::Replace) {
            const __m128i m = lanes[2 * Turns + 2].Value;
            r = _mm_or_si128(_mm_andnot_si128(m, r), _mm_and_si128(m, color));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), r);
        lanes += stride;
    }
}

// The same, a run's sixteen channels in one register where the processor
// has AVX2: the same lanes and arithmetic, so the same bytes.
#define VIALTRO_AVX2 __attribute__((target("avx2")))

VIALTRO_AVX2 inline __m256i MixWide(__m256i D, const TRecorded::TLane* W, __m256i C)
{
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(W));
    const __m256i v = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(D, v), _mm256_mullo_epi16(C, w)), 8);
}

template <int Turns, TFillTurn Fill>
VIALTRO_AVX2 void MixRunsWide(uint8_t* Origin, int64_t Pitch, const TRecorded& R, uint32_t Color)
{
    const __m256i c = _mm256_cvtepu8_epi16(_mm_set1_epi32(int32_t(Color)));
    const __m128i color = _mm_set1_epi32(int32_t(Color));
    const TRecorded::TLane* lanes = R.Lanes.data();
    constexpr int32_t stride = 2 * Turns + 3;
    for (const TRun& run : R.Runs) {
        uint8_t* p = Origin + run.Row * Pitch + run.Column * 4;
        __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        for (int32_t k = 0; k < Turns; ++k)
            d = MixWide(d, lanes + 2 * k, c);
        if constexpr (Fill == TFillTurn::Blend)
            d = MixWide(d, lanes + 2 * Turns, c);
        __m128i r = _mm_packus_epi16(_mm256_castsi256_si128(d), _mm256_extracti128_si256(d, 1));
        if constexpr (Fill == TFillTurn::Replace) {
            const __m128i m = lanes[2 * Turns + 2].Value;
            r = _mm_or_si128(_mm_andnot_si128(m, r), _mm_and_si128(m, color));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), r);
        lanes += stride;
    }
}

bool& WideLanes()
{
    static bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return wide;
}

template <TFillTurn Fill>
void MixRunsOf(uint8_t* Origin, int64_t Pitch, const TRecorded& R, uint32_t Color)
{
    static_assert(MaxTurns == 3);
    if (WideLanes()) {
        switch (R.Turns) {
        case 0: MixRunsWide<0, Fill>(Origin, Pitch, R, Color); break;
        case 1: MixRunsWide<1, Fill>(Origin, Pitch, R, Color); break;
        case 2: MixRunsWide<2, Fill>(Origin, Pitch, R, Color); break;
        default: MixRunsWide<3, Fill>(Origin, Pitch, R, Color); break;
        }
        return;
    }
    switch (R.Turns) {
    case 0: MixRuns<0, Fill>(Origin, Pitch, R, Color); break;
    case 1: MixRuns<1, Fill>(Origin, Pitch, R, Color); break;
    case 2: MixRuns<2, Fill>(Origin, Pitch, R, Color); break;
    default: MixRuns<3, Fill>(Origin, Pitch, R, Color); break;
    }
}

// The line state of the direct outline, false for a state it does not cover.
bool DirectLineState(uint32_t Color, TLineState& State)
{
    const vcTRasterFrame& f = vcRasterFrame;
    const vcTCurrentState& s = vcCurrentState;
    const vcTLinePattern& pattern = s.LinePattern;
    if (!f.PixelBase || f.LineStippling || f.LineShading || f.FilterTableVersion == 0
        || (static_cast<int>(f.LineBlendWriter) & 3) != 0
        || (pattern.Composite && (pattern.Count > 0 || pattern.Axis != 1))
        || vcSWNotingWrites())
        return false;
    State.FilterVersion = f.FilterTableVersion;
    State.FilterOffset = f.LineFilterOffset;
    State.FilterWidth = f.LineFilterWidth;
    State.Intensity = s.LineSmoothing ? std::clamp(f.IntensityTable[0], 0, 256) : 255;
    State.Alpha = Color >> 24;
    State.Walker = f.LineWalker2D;
    return true;
}

// Draws the outline at P directly, then the fill as Fill says; false, with
// nothing drawn, where it cannot. With a fill, a square across the clip
// rectangles is left to the two primitives.
bool OutlineDirect(const vcTVector2i (&P)[5], TFillTurn Fill)
{
    vcTRasterFrame& f = vcRasterFrame;
    const uint32_t color = vcCurrentState.Color;
    TLineState state;
    if (!DirectLineState(color, state))
        return false;
    vcTRectanglei box;
    if (!AxisAligned(P, box))
        return false;
    // With a fill, the polygon clip rectangle (around the line clip
    // rectangle) is the one the fill leaves as the outcodes' rectangle.
    const TClip clip = Clipped(f.LineClipRect, box);
    if (Fill != TFillTurn::None && Clipped(f.PolygonClipRect, box) == TClip::Outside) {
        // Beyond one edge of both: nothing is drawn, the primitive colour
        // set all the same.
        f.PrimitiveColor = color;
        return true;
    }
    if (clip == TClip::Outside && Fill == TFillTurn::None) {
        f.PrimitiveColor = color;
        return true;
    }
    if (clip != TClip::Inside)
        return false;
    const uint64_t key = OutlineKey(P);
    bool found;
    TRecorded& r = Lookup(key, state, found);
    if (!found)
        Record(r, P, state);
    if (!r.Direct)
        return false;
    const int64_t x = P[0].X >> 4, y = P[0].Y >> 4;
    const vcTRectanglei& w = f.WriteRect;
    if (!r.Runs.empty()
        && (x + r.Left < w.Left || x + r.Right > w.Right || y + r.Top < w.Top || y + r.Bottom > w.Bottom))
        return false;
    f.PrimitiveColor = color;
    ++DirectCount;
    uint8_t* const origin = f.PixelBase + y * f.Pitch + x * 4;
    switch (Fill) {
    case TFillTurn::None: MixRunsOf<TFillTurn::None>(origin, f.Pitch, r, color); break;
    case TFillTurn::Blend: MixRunsOf<TFillTurn::Blend>(origin, f.Pitch, r, color); break;
    case TFillTurn::Replace: MixRunsOf<TFillTurn::Replace>(origin, f.Pitch, r, color); break;
    }
    return true;
}

// ---- fills ----

// Whether the fill state is one the direct fill covers.
bool DirectFillState()
{
    const vcTCurrentState& s = vcCurrentState;
    const vcTRasterFrame& f = vcRasterFrame;
    return f.PixelBase && s.PolygonFillMode == 2 && vcImmediateHandlers.FlushPolygon == vcSWFlushPolygon
        && !s.PolygonPattern && !s.PolygonGradient && !(f.Texturing && s.Texture) && !vcSWCollectingContours()
        && s.Viewport && s.Viewport->Surface && !vcSWNotingWrites();
}

bool FillDirect(const vcTVector2i (&P)[5])
{
    const vcTRasterFrame& f = vcRasterFrame;
    vcTRectanglei box;
    if (!DirectFillState() || !AxisAligned(P, box))
        return false;
    const TClip clip = Clipped(f.PolygonClipRect, box);
    if (clip != TClip::Inside)
        return clip == TClip::Outside;
    const vcTRectanglei& w = f.WriteRect;
    const vcTRectanglei filled = FilledPixels(box);
    const int64_t left = std::max(filled.Left, w.Left), right = std::min(filled.Right, w.Right);
    const int64_t top = std::max(filled.Top, w.Top), bottom = std::min(filled.Bottom, w.Bottom);
    ++DirectCount;
    if (left > right)
        return true;
    for (int64_t row = top; row <= bottom; ++row)
        vcSWFillSpanSolid(reinterpret_cast<uint32_t*>(f.PixelBase + row * f.Pitch + left * 4),
                          int32_t(right - left + 1));
    return true;
}

// How the span writer of the fill meets a pixel, as a turn of a run; None
// for any writer but the replacing and the blending one.
TFillTurn FillTurn()
{
    const vcTSurfaceSpanCombiner span = vcRasterFrame.SurfaceCombinerSpan;
    if (span == vcSWSurfaceCombiners[1].Span)
        return TFillTurn::Replace;
    if (span == vcSWSurfaceCombiners[9].Span)
        return TFillTurn::Blend;
    return TFillTurn::None;
}

// Whether the direct path may be tried at all.
bool Tryable()
{
    if (!DirectSquares || vcImmediateBuffers.Kind != 0)
        return false;
    vcSWLoadTargetRegisters();
    return vcRasterFrame.PixelBase != nullptr;
}

}  // namespace

namespace {

// The square's primitive of Kind through its corners, the first again at
// the end when Closed.
void Primitive(int32_t Kind, double X, double Y, double H, bool Closed)
{
    vcBegin(Kind);
    vcVertex2(X - H, Y - H);
    vcVertex2(X + H, Y - H);
    vcVertex2(X + H, Y + H);
    vcVertex2(X - H, Y + H);
    if (Closed)
        vcVertex2(X - H, Y - H);
    vcEnd();
}

}  // namespace

void vcSquareOutline(double X, double Y, double H)
{
    vcTVector2i p[5];
    if (Tryable()) {
        Corners(X, Y, H, p);
        if (OutlineDirect(p, TFillTurn::None))
            return;
    }
    Primitive(vcpmLineStrip, X, Y, H, true);
}

void vcSquareFilled(double X, double Y, double H)
{
    vcTVector2i p[5];
    if (Tryable()) {
        Corners(X, Y, H, p);
        if (FillDirect(p))
            return;
    }
    Primitive(vcpmPolygon, X, Y, H, false);
}

void vcSquareMark(double X, double Y, double H)
{
    vcTVector2i p[5];
    if (Tryable() && DirectFillState()) {
        const TFillTurn fill = FillTurn();
        Corners(X, Y, H, p);
        if (fill != TFillTurn::None && OutlineDirect(p, fill))
            return;
    }
    vcSquareOutline(X, Y, H);
    vcSquareFilled(X, Y, H);
}

void vcSetDirectSquareMarks(bool On) { DirectSquares = On; }

bool vcSetWideSquareMarkLanes(bool On)
{
    __builtin_cpu_init();
    WideLanes() = On && __builtin_cpu_supports("avx2");
    return WideLanes();
}

int64_t vcDirectSquareMarks() { return DirectCount; }

}  // namespace polyra
