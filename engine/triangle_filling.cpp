/*
 * Fills triangles and quads given in 28.4 pixel coordinates with one colour, a 1D lookup or a 2D
 * texture. A triangle is culled, brought into one orientation, sorted by y and turned into three
 * fixed-point edges, which give each row its left and right x. Flat fills write the rows at once;
 * the others store them in a span table that a loop chosen by sampler and mode then shades.
 * Target, write rectangle, colour and combiners come from vcRasterFrame and must be set before a
 * call. The clipped forms first pass the polygon through the frame's vertex list and the clipper.
 */
#include "engine/triangle_filling.h"

#include "engine/current_state.h"
#include "engine/raster_frame.h"
#include "engine/texture_sampling.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <emmintrin.h>

namespace polyra {

namespace {

enum TKind { KindFlat, KindGradient, KindTextured };
// How a sampled colour reaches the pixel: stored as it is, multiplied by the primitive colour, or
// passed through the frame's two combiners. As a template argument it costs the pixel loop no
// test.
enum TMode { ModeReplace, ModeModulate, ModeCombined };

// X and Y are 28.4, U and V in the units the samplers take. With 64 bits the difference of two
// 32-bit inputs cannot overflow.
struct TVertex {
    int64_t X, Y, U, V;
};

// One row of the span table: x (16.16) and the coordinates of the left and
// right side.
struct TSpanRow {
    int64_t X[2], U[2], V[2];
};

// The span table, grown to the tallest triangle drawn (at most the height of
// the write rectangle) and kept for the life of the thread.
std::vector<TSpanRow>& SpanTable()
{
    // Gradient and textured fills share the table and overwrite it from entry 0 for each triangle.
    // The initial-exec model reaches it without a call into the thread-local runtime.
    [[gnu::tls_model("initial-exec")]] static thread_local std::vector<TSpanRow> table;
    return table;
}

// A reciprocal scaled by 2^30, looked up for small D and divided out for the rest. Zero or less
// gives 0, so a horizontal edge or an empty width gets slope 0 instead of a division by zero.
int64_t Reciprocal(const int32_t* Table, int64_t D)
{
    if (D <= 0)
        return 0;
    if (D < vcSWReciprocalTableSize)
        return Table[D];
    return (int64_t(1) << 30) / D;
}

// The product can need more than 64 bits. The shift rounds toward minus infinity: -1 times 1
// shifted by 1 is -1, not 0.
int64_t MulShift(int64_t A, int64_t B, int Shift) { return int64_t((__int128(A) * B) >> Shift); }

// Any row's values follow directly from the first row, so a fill can begin at the top of the write
// rectangle without stepping through the rows cut off above it.
struct TEdge {
    int64_t X, U, V;     // at the first row
    int64_t DX, DU, DV;  // per row
    int64_t Row;         // the first row
    int64_t XAt(int64_t R) const { return X + (R - Row) * DX; }
    int64_t UAt(int64_t R) const { return U + (R - Row) * DU; }
    int64_t VAt(int64_t R) const { return V + (R - Row) * DV; }
};

// A flat fill takes only the x of its edges.
template <bool Coordinates = true>
TEdge MakeEdge(const TVertex& A, const TVertex& B, const int32_t* R)
{
    TEdge e;
    // A must be the upper end; otherwise the reciprocal is 0 and the slopes are lost. The shift by
    // 14 leaves 16.16 pixels per row: 16 units across over 32 down gives 16 * 2^25 / 2^14 = 32768,
    // half a pixel.
    int64_t r = Reciprocal(R, B.Y - A.Y);
    e.DX = MulShift(B.X - A.X, r, 14);
    // Sixteenths from the vertex down to the first whole row, by which the start values move on. Y
    // = 5 gives 11, and the first row is 1, at 16. The factor 4096 takes 28.4 to 16.16.
    int64_t pre = (-A.Y) & 15;
    e.X = A.X * 4096 + ((pre * e.DX) >> 4);
    e.Row = (A.Y + 15) >> 4;
    if constexpr (Coordinates) {
        // Y differences count sixteenths of a row, so shifting by 26 instead of 30 leaves the
        // change per whole row.
        e.DU = MulShift(B.U - A.U, r, 26);
        e.DV = MulShift(B.V - A.V, r, 26);
        e.U = A.U + ((pre * e.DU) >> 4);
        e.V = A.V + ((pre * e.DV) >> 4);
    } else {
        e.U = e.V = e.DU = e.DV = 0;
    }
    return e;
}

// Multiplies the four bytes separately, alpha included, and drops the low 8 bits of each product:
// 255 times 255 gives 254.
inline uint32_t Modulate(uint32_t T, uint32_t C)
{
    uint32_t r = 0;
    for (int s = 0; s < 32; s += 8)
        r |= ((((T >> s) & 255) * ((C >> s) & 255)) >> 8) << s;
    return r;
}

// The pixels [A, B) of a row cut to the write rectangle; false when none.
inline bool RowSpan(const TSpanRow& Row, const vcTRectanglei& W, int64_t& A, int64_t& B, int64_t& Skip)
{
    // The left column is included and the right one is not, so neighbours sharing a side do not
    // both write its pixels. WriteRect.Right is itself inside the rectangle, hence the 1. Skip
    // counts the columns cut off on the left, by which the caller moves its coordinates on.
    int64_t a = Row.X[0] >> 16, b = Row.X[1] >> 16;
    A = std::max<int64_t>(a, W.Left);
    B = std::min<int64_t>(b, int64_t(W.Right) + 1);
    Skip = A - a;
    return A < B;
}

template <vcTSampler S, int Mode, bool TwoD>
void ShadedSpans(const TSpanRow* Rows, int64_t R0, int64_t R1, int64_t DU, int64_t DV, uint32_t Color)
{
    const vcTRasterFrame& f = vcRasterFrame;
    const vcTSamplerState g = vcSWSamplerState();
    if (!g.Texels)
        return;
    const vcTTextureCombiner combine = f.TextureCombiner;
    constexpr int32_t chunk = 256;
    uint32_t texels[chunk];
    for (int64_t r = R0; r < R1; ++r) {
        // Entry 0 of Rows belongs to row R0, not to row 0 of the surface.
        const TSpanRow& row = Rows[r - R0];
        int64_t a, b, skip;
        if (!RowSpan(row, f.WriteRect, a, b, skip))
            continue;
        int64_t lead = (-row.X[0]) & 0xFFFF;
        int64_t u = row.U[0] + ((lead * DU) >> 16) + skip * DU;
        int64_t v = TwoD ? row.V[0] + ((lead * DV) >> 16) + skip * DV : 0;
        uint32_t* d = reinterpret_cast<uint32_t*>(f.PixelBase + r * f.Pitch) + a;
        // The combined mode buffers up to 256 texels for the surface combiner, so a span of 300
        // goes in pieces of 256 and 44. u and v run on across the pieces.
        for (int64_t x = a; x < b;) {
            int32_t n = int32_t(std::min<int64_t>(chunk, b - x));
            for (int32_t i = 0; i < n; ++i, u += DU, v += DV) {
                uint32_t t = sampling::Sample<S>(g, int32_t(u), int32_t(v));
                if constexpr (Mode == ModeReplace)
                    d[i] = t;
                else if constexpr (Mode == ModeModulate)
                    d[i] = Modulate(t, Color);
                else
                    texels[i] = combine(t, Color);
            }
            if constexpr (Mode == ModeCombined)
                f.SurfaceCombinerRow(d, texels, n);
            d += n;
            x += n;
        }
    }
}

template <int Mode, bool TwoD>
void SpansBySampler(vcTSampler S, const TSpanRow* Rows, int64_t R0, int64_t R1, int64_t DU, int64_t DV,
                    uint32_t Color)
{
    using T = vcTSampler;
    // Turns the run-time sampler into a template argument once per triangle, which keeps the
    // switch out of the pixel loop. A sampler without a case here draws nothing.
    switch (S) {
    case T::Sample1DNearestBorder: ShadedSpans<T::Sample1DNearestBorder, Mode, TwoD>(Rows, R0, R1, DU, DV, Color); break;
    case T::Sample1DLinear: ShadedSpans<T::Sample1DLinear, Mode, TwoD>(Rows, R0, R1, DU, DV, Color); break;
    case T::SampleNearestWrap: ShadedSpans<T::SampleNearestWrap, Mode, TwoD>(Rows, R0, R1, DU, DV, Color); break;
    case T::SampleBilinearWrap: ShadedSpans<T::SampleBilinearWrap, Mode, TwoD>(Rows, R0, R1, DU, DV, Color); break;
    case T::SampleNearestWrap8: ShadedSpans<T::SampleNearestWrap8, Mode, TwoD>(Rows, R0, R1, DU, DV, Color); break;
    case T::SampleBilinearWrap8: ShadedSpans<T::SampleBilinearWrap8, Mode, TwoD>(Rows, R0, R1, DU, DV, Color); break;
    case T::SampleNearestClamp: ShadedSpans<T::SampleNearestClamp, Mode, TwoD>(Rows, R0, R1, DU, DV, Color); break;
    case T::SampleBilinearClamp: ShadedSpans<T::SampleBilinearClamp, Mode, TwoD>(Rows, R0, R1, DU, DV, Color); break;
    case T::SampleNearestClamp8: ShadedSpans<T::SampleNearestClamp8, Mode, TwoD>(Rows, R0, R1, DU, DV, Color); break;
    case T::SampleBilinearClamp8:
        ShadedSpans<T::SampleBilinearClamp8, Mode, TwoD>(Rows, R0, R1, DU, DV, Color);
        break;
    }
}

template <bool TwoD>
void ShadedSpansBySlot(vcTShadedSpans Spans, vcTSampler S, const TSpanRow* Rows, int64_t R0, int64_t R1, int64_t DU,
                       int64_t DV, uint32_t Color)
{
    switch (Spans) {
    case vcTShadedSpans::Replace: SpansBySampler<ModeReplace, TwoD>(S, Rows, R0, R1, DU, DV, Color); break;
    case vcTShadedSpans::Modulate:
        // Gradient modulation looks the colour up in the border lookup
        // whatever the filters are.
        if (TwoD)
            SpansBySampler<ModeModulate, true>(S, Rows, R0, R1, DU, DV, Color);
        else
            SpansBySampler<ModeModulate, false>(vcTSampler::Sample1DNearestBorder, Rows, R0, R1, DU, DV, Color);
        break;
    case vcTShadedSpans::Combined: SpansBySampler<ModeCombined, TwoD>(S, Rows, R0, R1, DU, DV, Color); break;
    }
}

template <int Kind>
void FillTriangle(TVertex A, TVertex B, TVertex C)
{
    const vcTRasterFrame& f = vcRasterFrame;
    if (!f.PixelBase)
        return;
    // The sign of the area, found by comparing two products: differences of 32-bit values take 33
    // bits, their products more than 64. A triangle without area is not negative.
    bool negative = __int128(B.X - A.X) * (C.Y - A.Y) < __int128(C.X - A.X) * (B.Y - A.Y);
    // Mode 1 drops negative triangles, mode 2 the others, including those without area; other
    // values draw both.
    int32_t cull = vcCurrentState.PolygonCullMode;
    if ((cull == 1 && negative) || (cull == 2 && !negative))
        return;
    // From here on triangles with an area are negative, which lets the sort below tell the side of
    // the middle vertex from the y order alone.
    if (!negative)
        std::swap(A, C);
    if constexpr (Kind == KindTextured) {
        // Runs before the spans read Sampler2Current, so a level chosen here already applies to
        // this triangle.
        if (f.Texturing && f.SeparateMinification) {
            auto p = [](const TVertex& V) { return vcTVector2i{{{int32_t(V.X), int32_t(V.Y)}}}; };
            auto t = [](const TVertex& V) { return vcTVector2i{{{int32_t(V.U), int32_t(V.V)}}}; };
            vcSWChooseTextureLevel(p(A), p(B), p(C), t(A), t(B), t(C));
        }
    }
    // Top, middle and bottom, ties in the cyclic order; side 1 puts the
    // middle vertex right of the long edge.
    const TVertex *top, *mid, *bot;
    // For (0, 0), (16, 0), (0, 16) the swap gives A = (0, 16), B = (16, 0), C = (0, 0). The sort
    // then picks B, C, A with side1 false: C lies left of the long edge from B to A.
    bool side1;
    if (A.Y <= B.Y) {
        if (C.Y >= B.Y)
            top = &A, mid = &B, bot = &C, side1 = false;
        else if (C.Y < A.Y)
            top = &C, mid = &A, bot = &B, side1 = false;
        else
            top = &A, mid = &C, bot = &B, side1 = true;
    } else {
        if (C.Y < B.Y)
            top = &C, mid = &B, bot = &A, side1 = true;
        else if (C.Y < A.Y)
            top = &B, mid = &C, bot = &A, side1 = false;
        else
            top = &B, mid = &A, bot = &C, side1 = true;
    }
    // Takes the rows at or below the top and strictly above the bottom: Y from 8 to 40 gives rows
    // 1 and 2. Stacked triangles that meet on a row line therefore do not both draw that row.
    const int64_t first = (top->Y + 15) >> 4, middle = (mid->Y + 15) >> 4, end = (bot->Y + 15) >> 4;
    const int64_t r0 = std::max<int64_t>(first, f.WriteRect.Top);
    const int64_t r1 = std::min<int64_t>(end, int64_t(f.WriteRect.Bottom) + 1);
    if (r0 >= r1)
        return;
    const int32_t* R = vcSWReciprocalTable();
    constexpr bool coordinates = Kind != KindFlat;
    // The long edge e3 spans all rows, and the short ones meet at the middle. A horizontal short
    // edge gets slope 0 and goes unused, as it spans no row.
    const TEdge e1 = MakeEdge<coordinates>(*top, *mid, R), e2 = MakeEdge<coordinates>(*mid, *bot, R),
                e3 = MakeEdge<coordinates>(*top, *bot, R);
    const int near = side1 ? 1 : 0, far = 1 - near;
    const uint32_t color = f.PrimitiveColor;
    if constexpr (Kind == KindFlat) {
        // The rows straight from the edges, as a span table would hold them.
        // The rows above the middle vertex take the first short edge, the
        // rest the second; both sides step on by their slopes.
        const int64_t lo = f.WriteRect.Left, hi = int64_t(f.WriteRect.Right) + 1;
        const bool solid = f.FlatSpans == vcTFlatSpans::FillSpansSolid;
        auto rows = [&](int64_t From, int64_t To, const TEdge& E) {
            if (From >= To)
                return;
            int64_t x = E.XAt(From), x3 = e3.XAt(From);
            const int64_t dx = E.DX, dx3 = e3.DX;
            uint8_t* line = f.PixelBase + From * f.Pitch;
            for (int64_t r = From; r < To; ++r, line += f.Pitch, x += dx, x3 += dx3) {
                const int64_t left = near == 0 ? x : x3, right = near == 0 ? x3 : x;
                const int64_t a = std::max<int64_t>(left >> 16, lo);
                const int64_t b = std::min<int64_t>(right >> 16, hi);
                if (a >= b)
                    continue;
                uint32_t* d = reinterpret_cast<uint32_t*>(line) + a;
                if (solid)
                    std::fill_n(d, b - a, color);
                else
                    f.SurfaceCombinerSpan(d, color, int32_t(b - a));
            }
        };
        // The two ranges cover r0 to r1 exactly once even when the middle lies outside: with r0 =
        // 5, r1 = 20 and middle = 2 the first range is empty and the second is 5 to 20.
        rows(r0, std::min(middle, r1), e1);
        rows(std::max(middle, r0), r1, e2);
    } else {
        std::vector<TSpanRow>& table = SpanTable();
        if (table.size() < size_t(r1 - r0))
            table.resize(size_t(r1 - r0));
        for (int64_t r = r0; r < r1; ++r) {
            TSpanRow& row = table[r - r0];
            const TEdge& e = r < middle ? e1 : e2;
            row.X[near] = e.XAt(r);
            row.X[far] = e3.XAt(r);
            row.U[near] = e.UAt(r);
            row.U[far] = e3.UAt(r);
            if constexpr (Kind == KindTextured) {
                row.V[near] = e.VAt(r);
                row.V[far] = e3.VAt(r);
            }
        }
        // The gradients across, taken at the middle row.
        const int64_t dy = mid->Y - top->Y;
        const int64_t longX = top->X + MulShift(e3.DX, dy, 16);
        const int64_t w = std::llabs(mid->X - longX);
        const int64_t rw = Reciprocal(R, w);
        auto across = [&](int64_t TopValue, int64_t Slope, int64_t MiddleValue) {
            int64_t longValue = TopValue + MulShift(Slope, dy, 4);
            // The difference runs from left to right whichever side the middle vertex is on. 1000
            // over a width of 32, two pixels, gives 1000 * 2^25 / 2^26 = 500 per pixel.
            int64_t delta = side1 ? MiddleValue - longValue : longValue - MiddleValue;
            return MulShift(delta, rw, 26);
        };
        const int64_t du = across(top->U, e3.DU, mid->U);
        if constexpr (Kind == KindGradient) {
            // A gradient leaves the V entries of the table unwritten; the false argument keeps the
            // span loop from reading them.
            ShadedSpansBySlot<false>(f.GradientSpans, f.Sampler1Mag, table.data(), r0, r1, du, 0, color);
        } else {
            const int64_t dv = across(top->V, e3.DV, mid->V);
            ShadedSpansBySlot<true>(f.TexturedSpans, f.Sampler2Current, table.data(), r0, r1, du, dv, color);
        }
    }
}

TVertex Vertex(const vcTVector2i& P, int64_t U = 0, int64_t V = 0) { return {P.X, P.Y, U, V}; }

// The x of an edge of a flat fill at each row it spans, as MakeEdge gives it.
struct TFlatEdge {
    int64_t X, DX, Row;
    int64_t XAt(int64_t R) const { return X + (R - Row) * DX; }
};

// Must round exactly as MakeEdge does, since clipped flat fills go through FillTriangle and
// unclipped ones through FillFlat. The inputs are 32-bit here, so they are widened before
// subtracting.
inline TFlatEdge FlatEdge(const vcTVector2i& A, const vcTVector2i& B, const int32_t* R)
{
    const int64_t dx = MulShift(int64_t(B.X) - A.X, Reciprocal(R, int64_t(B.Y) - A.Y), 14);
    return {int64_t(A.X) * 4096 + ((((-int64_t(A.Y)) & 15) * dx) >> 4), dx, (int64_t(A.Y) + 15) >> 4};
}

// N pixels (one or more) of one colour from D on, four at a time; the last
// four of a span of four or more end it, over pixels already written if they
// must. A span of one to three pixels, the rows of a small triangle, takes
// its first, middle and last pixel, which coincide in the shorter ones: no
// branch on a length the processor cannot foresee.
inline void FillSpan(uint32_t* D, int64_t N, uint32_t Color)
{
    // With N = 2 the writes go to 0, 1 and 1, with N = 3 to 0, 1 and 2. N = 0 would write before
    // D.
    if (N < 4) {
        D[0] = Color;
        D[N >> 1] = Color;
        D[N - 1] = Color;
        return;
    }
    const __m128i c = _mm_set1_epi32(int32_t(Color));
    // Stops short of the last four, which the final store covers: N = 10 stores at 0 and 4, then
    // at 6; N = 4 only at 0. The stores are unaligned because a span can start at any pixel.
    for (int64_t i = 0; i + 4 < N; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D + N - 4), c);
}

// The rows [From, To) between a left and a right edge, cut to the columns
// [Lo, Hi).
template <bool Solid>
inline void FlatRows(int64_t From, int64_t To, const TFlatEdge& Left, const TFlatEdge& Right, int64_t Lo, int64_t Hi,
                     uint32_t Color)
{
    const vcTRasterFrame& f = vcRasterFrame;
    int64_t left = Left.XAt(From), right = Right.XAt(From);
    const int64_t dl = Left.DX, dr = Right.DX, pitch = f.Pitch;
    uint8_t* line = f.PixelBase + From * pitch;
    for (int64_t r = From; r < To; ++r, line += pitch, left += dl, right += dr) {
        const int64_t a = std::max<int64_t>(left >> 16, Lo);
        const int64_t b = std::min<int64_t>(right >> 16, Hi);
        // FillSpan depends on this test for its N of at least 1.
        if (a >= b)
            continue;
        uint32_t* d = reinterpret_cast<uint32_t*>(line) + a;
        if constexpr (Solid)
            FillSpan(d, b - a, Color);
        else
            f.SurfaceCombinerSpan(d, Color, int32_t(b - a));
    }
}

// FillTriangle<KindFlat> on the positions alone: the same orientation,
// culling, order of the vertices, edges and rows.
template <bool Solid>
void FillFlat(const vcTVector2i* A, const vcTVector2i* B, const vcTVector2i* C)
{
    const vcTRasterFrame& f = vcRasterFrame;
    const bool negative = __int128(int64_t(B->X) - A->X) * (int64_t(C->Y) - A->Y)
        < __int128(int64_t(C->X) - A->X) * (int64_t(B->Y) - A->Y);
    const int32_t cull = vcCurrentState.PolygonCullMode;
    if ((cull == 1 && negative) || (cull == 2 && !negative))
        return;
    // Swaps the pointers, not the caller's points. The culling, sort and row limits here repeat
    // those of FillTriangle and have to change together with them.
    if (!negative)
        std::swap(A, C);
    const vcTVector2i *top, *mid, *bot;
    bool side1;
    if (A->Y <= B->Y) {
        if (C->Y >= B->Y)
            top = A, mid = B, bot = C, side1 = false;
        else if (C->Y < A->Y)
            top = C, mid = A, bot = B, side1 = false;
        else
            top = A, mid = C, bot = B, side1 = true;
    } else {
        if (C->Y < B->Y)
            top = C, mid = B, bot = A, side1 = true;
        else if (C->Y < A->Y)
            top = B, mid = C, bot = A, side1 = false;
        else
            top = B, mid = A, bot = C, side1 = true;
    }
    const int64_t first = (int64_t(top->Y) + 15) >> 4, middle = (int64_t(mid->Y) + 15) >> 4,
                  end = (int64_t(bot->Y) + 15) >> 4;
    const int64_t r0 = std::max<int64_t>(first, f.WriteRect.Top);
    const int64_t r1 = std::min<int64_t>(end, int64_t(f.WriteRect.Bottom) + 1);
    if (r0 >= r1)
        return;
    // Looked up once and kept for later calls, which relies on the table staying where it is.
    static const int32_t* const R = vcSWReciprocalTable();
    const TFlatEdge e3 = FlatEdge(*top, *bot, R);
    const int64_t lo = f.WriteRect.Left, hi = int64_t(f.WriteRect.Right) + 1;
    const uint32_t color = f.PrimitiveColor;
    // The rows above the middle vertex take the first short edge, the rest
    // the second; side 1 puts the short edges on the right.
    auto rows = [&](int64_t From, int64_t To, const vcTVector2i& P, const vcTVector2i& Q) __attribute__((always_inline)) {
        if (From >= To)
            return;
        const TFlatEdge e = FlatEdge(P, Q, R);
        if (side1)
            FlatRows<Solid>(From, To, e3, e, lo, hi, color);
        else
            FlatRows<Solid>(From, To, e, e3, lo, hi, color);
    };
    rows(r0, std::min(middle, r1), *top, *mid);
    rows(std::max(middle, r0), r1, *mid, *bot);
}

// Clips the polygon and fans it into triangles of the kind.
template <int Kind>
void FillClipped(const TVertex* V, int32_t Count)
{
    vcTRasterFrame& f = vcRasterFrame;
    // The list belongs to the shared frame, so vertices of an earlier polygon are dropped first.
    // The clipped result is read back from the same list.
    f.Input.Count = 0;
    for (int32_t i = 0; i < Count; ++i)
        vcSWAddPolygonVertex({int32_t(V[i].X), int32_t(V[i].Y), f.PrimitiveColor, int32_t(V[i].U), int32_t(V[i].V)});
    vcSWClipPolygon();
    const vcTFixedVertexList& in = f.Input;
    auto at = [&](int32_t i) {
        const vcTFixedVertex& v = in.Vertex[i];
        return TVertex{v.X, v.Y, v.U, v.V};
    };
    // A fan round vertex 0: five vertices give 0-1-2, 0-2-3 and 0-3-4, fewer than three give
    // nothing. Each piece is culled by itself.
    for (int32_t i = 1; i + 1 < in.Count; ++i)
        FillTriangle<Kind>(at(0), at(i), at(i + 1));
}

}  // namespace

void vcSWFillTriangleFlat(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C)
{
    if (!vcRasterFrame.PixelBase)
        return;
    if (vcRasterFrame.FlatSpans == vcTFlatSpans::FillSpansSolid)
        FillFlat<true>(&A, &B, &C);
    else
        FillFlat<false>(&A, &B, &C);
}

void vcSWFillTriangleFlatClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C)
{
    const TVertex v[3] = {Vertex(A), Vertex(B), Vertex(C)};
    FillClipped<KindFlat>(v, 3);
}

// The corners must go round the quad in order. Both halves compute the diagonal from A to C with
// the same two points, so in a convex quad no pixel along it is drawn twice, which matters when
// the combiner blends.
void vcSWFillQuadFlat(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, const vcTVector2i& D)
{
    vcSWFillTriangleFlat(A, B, C);
    vcSWFillTriangleFlat(A, C, D);
}

void vcSWFillQuadFlatClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, const vcTVector2i& D)
{
    vcSWFillTriangleFlatClipped(A, B, C);
    vcSWFillTriangleFlatClipped(A, C, D);
}

void vcSWFillTriangleGradient(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, int32_t UA,
                              int32_t UB, int32_t UC)
{
    FillTriangle<KindGradient>(Vertex(A, UA), Vertex(B, UB), Vertex(C, UC));
}

void vcSWFillTriangleGradientClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, int32_t UA,
                                     int32_t UB, int32_t UC)
{
    const TVertex v[3] = {Vertex(A, UA), Vertex(B, UB), Vertex(C, UC)};
    FillClipped<KindGradient>(v, 3);
}

// Each half has its own gradient, so the direction of the colours can change at the diagonal from
// A to C when the four values do not lie in one plane.
void vcSWFillQuadGradient(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, const vcTVector2i& D,
                          int32_t UA, int32_t UB, int32_t UC, int32_t UD)
{
    vcSWFillTriangleGradient(A, B, C, UA, UB, UC);
    vcSWFillTriangleGradient(A, C, D, UA, UC, UD);
}

void vcSWFillQuadGradientClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C,
                                 const vcTVector2i& D, int32_t UA, int32_t UB, int32_t UC, int32_t UD)
{
    vcSWFillTriangleGradientClipped(A, B, C, UA, UB, UC);
    vcSWFillTriangleGradientClipped(A, C, D, UA, UC, UD);
}

void vcSWFillTriangleTextured(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C,
                              const vcTVector2i& TA, const vcTVector2i& TB, const vcTVector2i& TC)
{
    FillTriangle<KindTextured>(Vertex(A, TA.X, TA.Y), Vertex(B, TB.X, TB.Y), Vertex(C, TC.X, TC.Y));
}

void vcSWFillTriangleTexturedClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C,
                                     const vcTVector2i& TA, const vcTVector2i& TB, const vcTVector2i& TC)
{
    const TVertex v[3] = {Vertex(A, TA.X, TA.Y), Vertex(B, TB.X, TB.Y), Vertex(C, TC.X, TC.Y)};
    FillClipped<KindTextured>(v, 3);
}

void vcSWFillQuadTextured(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C, const vcTVector2i& D,
                          const vcTVector2i& TA, const vcTVector2i& TB, const vcTVector2i& TC,
                          const vcTVector2i& TD)
{
    vcSWFillTriangleTextured(A, B, C, TA, TB, TC);
    vcSWFillTriangleTextured(A, C, D, TA, TC, TD);
}

void vcSWFillQuadTexturedClipped(const vcTVector2i& A, const vcTVector2i& B, const vcTVector2i& C,
                                 const vcTVector2i& D, const vcTVector2i& TA, const vcTVector2i& TB,
                                 const vcTVector2i& TC, const vcTVector2i& TD)
{
    vcSWFillTriangleTexturedClipped(A, B, C, TA, TB, TC);
    vcSWFillTriangleTexturedClipped(A, C, D, TA, TC, TD);
}

// Compares the top byte of the colour, 0 to 255, with the reference: 0x80FFFFFF has 128, which at
// a reference of 128 fails case 4 and passes case 5. Values without a case pass.
bool vcSWAlphaTestPasses(uint32_t Color)
{
    int32_t a = int32_t(Color >> 24), ref = vcRasterFrame.AlphaReference;
    switch (vcCurrentState.AlphaFunc) {
    case 1: return false;
    case 2: return a == ref;
    case 3: return a != ref;
    case 4: return a < ref;
    case 5: return a <= ref;
    case 6: return a > ref;
    case 7: return a >= ref;
    default: return true;
    }
}

}  // namespace polyra
