/*
 * Builds two tables of routines indexed by operation number: one combines a source colour with
 * destination pixels, the other a texel with a colour. SurfaceOp holds the scalar arithmetic, used
 * by the pixel forms and by the rows and spans of operations 0 and 12 to 15. The remaining rows
 * and spans use SSE2 steps or block copies that must give the same bytes, so a change to one
 * arithmetic needs the same change in the other. Colours from vcCurrentState are fetched when a
 * routine is called; vcSWBlendCoverage stands outside the tables and takes its colour as an
 * argument.
 */
#include "engine/pixel_combiners.h"

#include "engine/current_state.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>

namespace polyra {

namespace {

// The colours operations 12, 13, 15 and texture operation 11 read.
struct TInputs {
    uint32_t Secondary;
    uint32_t Factor;
    uint32_t Intensity;
};

// Only the operations that read the current colours load them.
template <int Op>
TInputs CurrentInputs(uint32_t Intensity)
{
    // Decided at compile time, so the other operations never touch vcCurrentState and get zeros
    // that they do not read.
    if constexpr (Op == 12 || Op == 13 || Op == 15)
        return {vcCurrentState.SecondaryColor, vcCurrentState.TextureFactor, Intensity};
    else
        return {0, 0, Intensity};
}

// Runs f on the four byte pairs of A and B and puts the results back in their places. Results are
// cut to 8 bits, not saturated, so an f that can leave 0..255 has to clamp by itself.
template <class F>
inline uint32_t PerChannel(uint32_t A, uint32_t B, F f)
{
    uint32_t r = 0;
    for (int s = 0; s < 32; s += 8)
        r |= (static_cast<uint32_t>(f(static_cast<int32_t>((A >> s) & 255), static_cast<int32_t>((B >> s) & 255)))
              & 255u) << s;
    return r;
}

inline int32_t Saturate(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// X over D by the alpha of X, all four channels.
inline uint32_t Blend(uint32_t X, uint32_t D) { return vcSWBlendPixel(X, D); }

inline uint32_t KeepAlpha(uint32_t Colour, uint32_t D) { return (Colour & 0x00FFFFFFu) | (D & 0xFF000000u); }

// The destination alpha as a bit-wise stencil between the two colours.
inline uint32_t Stencil(uint32_t S, uint32_t Secondary, uint32_t D)
{
    // The multiplication copies the alpha byte into all four bytes. A destination alpha of 0xF0
    // gives the mask 0xF0F0F0F0: the upper four bits of every channel come from S, the lower four
    // from Secondary. The alpha is mixed the same way and becomes the weight of the blend that
    // follows.
    uint32_t m = (D >> 24) * 0x01010101u;
    return (S & m) | (Secondary & ~m);
}

template <int Op>
inline uint32_t SurfaceOp(uint32_t S, uint32_t D, const TInputs& In)
{
    // Channel example with s = 200 and d = 100: operation 2 gives 20000 >> 8 = 78, operation 3
    // gives 156, operation 4 gives 312 cut to 255, operation 6 gives 172, operation 7 gives 244,
    // and operation 8 gives 0 because d - s is negative.
    if constexpr (Op == 0)
        return D;
    else if constexpr (Op == 1)
        return S;
    else if constexpr (Op == 2)
        return PerChannel(S, D, [](int32_t s, int32_t d) { return (s * d) >> 8; });
    else if constexpr (Op == 3)
        return PerChannel(S, D, [](int32_t s, int32_t d) { return std::min(255, (s * d) >> 7); });
    else if constexpr (Op == 4)
        return PerChannel(S, D, [](int32_t s, int32_t d) { return std::min(255, (s * d) >> 6); });
    else if constexpr (Op == 5)
        return PerChannel(S, D, [](int32_t s, int32_t d) { return std::min(255, s + d); });
    else if constexpr (Op == 6)
        return PerChannel(S, D, [](int32_t s, int32_t d) { return Saturate(s - 128 + d); });
    else if constexpr (Op == 7)
        return PerChannel(S, D, [](int32_t s, int32_t d) { return Saturate(2 * (s - 128) + d); });
    else if constexpr (Op == 8)
        return PerChannel(S, D, [](int32_t s, int32_t d) { return std::max(0, d - s); });
    else if constexpr (Op == 9)
        return Blend(S, D);
    else if constexpr (Op == 10)
        return KeepAlpha(S, D);
    else if constexpr (Op == 11)
        return KeepAlpha(Blend(S, D), D);
    else if constexpr (Op == 12)
        return KeepAlpha(Blend(Stencil(S, In.Secondary, D), D), D);
    else if constexpr (Op == 13) {
        // Even at intensity 255 the scaling takes one off a non-zero alpha: 255 * 255 >> 8 is 254.
        // The row and span forms pass 255 and so show the same loss as a pixel drawn at full
        // intensity.
        uint32_t secondary = (In.Secondary & 0x00FFFFFFu) | (((In.Intensity * (In.Secondary >> 24)) >> 8) << 24);
        return KeepAlpha(Blend(Stencil(S, secondary, D), D), D);
    } else if constexpr (Op == 14)
        return Blend(vcSWGrey(S), D);
    else {
        static_assert(Op == 15);
        // The alpha is scaled along with the grey, so the weight of the blend is the source alpha
        // times the factor's alpha, shifted down by 8.
        uint32_t g = PerChannel(vcSWGrey(S), In.Factor, [](int32_t g, int32_t f) { return (g * f) >> 8; });
        return Blend(g, D);
    }
}

template <int Op>
void SurfacePixel(uint32_t* Destination, uint32_t Source, uint32_t Intensity)
{
    if constexpr (Op != 0) {
        // The destination is read before it is written, because the operations from 2 up depend on
        // its old value.
        TInputs in = CurrentInputs<Op>(Intensity);
        *Destination = SurfaceOp<Op>(Source, *Destination, in);
    }
}

template <int Op>
void SurfaceRow(uint32_t* Destination, const uint32_t* Source, int32_t Count)
{
    if constexpr (Op != 0) {
        // Loaded once for the whole row: a change of the current colours takes effect from the
        // next call on.
        TInputs in = CurrentInputs<Op>(255);
        for (int32_t i = 0; i < Count; ++i)
            Destination[i] = SurfaceOp<Op>(Source[i], Destination[i], in);
    }
}

template <int Op>
void SurfaceSpan(uint32_t* Destination, uint32_t Color, int32_t Count)
{
    if constexpr (Op != 0) {
        TInputs in = CurrentInputs<Op>(255);
        for (int32_t i = 0; i < Count; ++i)
            Destination[i] = SurfaceOp<Op>(Color, Destination[i], in);
    }
}

// Four pixels of the blend step at once, in 16-bit lanes: the difference
// times alpha keeps its low 16 bits, the arithmetic shift by 8 and the sum
// taken modulo 256 give exactly D + floor((S - D) * A / 256).
inline __m128i BlendHalf(__m128i S16, __m128i D16, __m128i A16)
{
    // With S = 255, D = 0 and A = 255 the product 65025 does not fit a signed lane and reads as
    // -511. Shifted by 8 it is -2, and -2 modulo 256 is 254, the same as 65025 >> 8.
    __m128i product = _mm_mullo_epi16(_mm_sub_epi16(S16, D16), A16);
    // The mask has to come before the caller's saturating pack, which would turn a lane of -2 into
    // 0 instead of 254.
    return _mm_and_si128(_mm_add_epi16(D16, _mm_srai_epi16(product, 8)), _mm_set1_epi16(0xFF));
}

inline __m128i Alpha16(__m128i P16)
{
    // Once widened, a pixel lies as blue, green, red, alpha from its lowest lane up, so lane 3 of
    // each half holds the alpha. The selector 0xFF copies that lane over its half.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(P16, 0xFF), 0xFF);
}

inline __m128i Blend4(__m128i S, __m128i D)
{
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero widens the bytes to 16 bits, two pixels per register; the pack at the
    // end restores the same pixel order.
    __m128i slo = _mm_unpacklo_epi8(S, zero), shi = _mm_unpackhi_epi8(S, zero);
    __m128i dlo = _mm_unpacklo_epi8(D, zero), dhi = _mm_unpackhi_epi8(D, zero);
    return _mm_packus_epi16(BlendHalf(slo, dlo, Alpha16(slo)), BlendHalf(shi, dhi, Alpha16(shi)));
}

template <bool KeepDestinationAlpha>
inline __m128i Combine4(__m128i S, __m128i D)
{
    __m128i r = Blend4(S, D);
    if constexpr (KeepDestinationAlpha) {
        // Operation 11 differs from operation 9 in this step alone: the blended alpha is thrown
        // away and the destination's put back.
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        r = _mm_or_si128(_mm_andnot_si128(alpha, r), _mm_and_si128(alpha, D));
    }
    return r;
}

// A row (span) through a four-pixel step F; the last 1 to 3 pixels go
// through the same step by way of a small buffer (short spans are mostly
// remainder).
template <class F>
inline void FourAtATime(uint32_t* Destination, __m128i S, int32_t Count, F Four)
{
    // Count is 1 to 3 here. The step always computes four pixels, but the unused ones are zeros
    // from the buffer and are not copied back, so memory beyond the row is neither read nor
    // written.
    alignas(16) uint32_t d[4] = {};
    for (int32_t i = 0; i < Count; ++i)
        d[i] = Destination[i];
    _mm_store_si128(reinterpret_cast<__m128i*>(d), Four(S, _mm_load_si128(reinterpret_cast<const __m128i*>(d))));
    for (int32_t i = 0; i < Count; ++i)
        Destination[i] = d[i];
}

template <class F>
inline void RowOf4(uint32_t* Destination, const uint32_t* Source, int32_t Count, F Four)
{
    // A Count of 0 or less passes both tests below and touches nothing. Each group is loaded from
    // both rows before its store, so Source and Destination may be the same row.
    int32_t i = 0;
    for (; i + 4 <= Count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Destination + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Destination + i), Four(s, d));
    }
    if (i < Count) {
        alignas(16) uint32_t s[4] = {};
        for (int32_t k = i; k < Count; ++k)
            s[k - i] = Source[k];
        FourAtATime(Destination + i, _mm_load_si128(reinterpret_cast<const __m128i*>(s)), Count - i, Four);
    }
}

template <class F>
inline void SpanOf4(uint32_t* Destination, uint32_t Color, int32_t Count, F Four)
{
    int32_t i = 0;
    // The colour is spread over four pixels once, and the remainder uses the same register, so a
    // span needs no source buffer.
    const __m128i s = _mm_set1_epi32(static_cast<int>(Color));
    for (; i + 4 <= Count; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Destination + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Destination + i), Four(s, d));
    }
    if (i < Count)
        FourAtATime(Destination + i, s, Count - i, Four);
}

template <bool KeepDestinationAlpha>
void BlendRow(uint32_t* Destination, const uint32_t* Source, int32_t Count)
{
    RowOf4(Destination, Source, Count,
           [](__m128i s, __m128i d) { return Combine4<KeepDestinationAlpha>(s, d); });
}

template <bool KeepDestinationAlpha>
void BlendSpan(uint32_t* Destination, uint32_t Color, int32_t Count)
{
    SpanOf4(Destination, Color, Count,
            [](__m128i s, __m128i d) { return Combine4<KeepDestinationAlpha>(s, d); });
}

// Four pixels of the per-channel operations 2 to 8 and 10. Products of two
// bytes fit an unsigned 16-bit lane; the shifts are logical, and packing
// back to bytes saturates the signed 16-bit results to 0..255.
template <int Op>
inline __m128i Lanes4(__m128i S, __m128i D)
{
    // Addition and subtraction that saturate at byte width give the same limits as the min and max
    // of the scalar form, so operations 5 and 8 need no widening.
    if constexpr (Op == 5)
        return _mm_adds_epu8(S, D);
    else if constexpr (Op == 8)
        return _mm_subs_epu8(D, S);
    else if constexpr (Op == 10) {
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        return _mm_or_si128(_mm_andnot_si128(alpha, S), _mm_and_si128(alpha, D));
    } else {
        const __m128i zero = _mm_setzero_si128();
        // The largest results are 65025 >> 6 = 1016 for the products and 509 for operation 7, the
        // smallest is -256. They stay within a signed lane, which the closing pack needs in order
        // to clamp them as the scalar form does.
        auto half = [](__m128i s, __m128i d) {
            if constexpr (Op == 2)
                return _mm_srli_epi16(_mm_mullo_epi16(s, d), 8);
            else if constexpr (Op == 3)
                return _mm_srli_epi16(_mm_mullo_epi16(s, d), 7);
            else if constexpr (Op == 4)
                return _mm_srli_epi16(_mm_mullo_epi16(s, d), 6);
            else if constexpr (Op == 6)
                return _mm_add_epi16(_mm_sub_epi16(s, _mm_set1_epi16(128)), d);
            else {
                static_assert(Op == 7);
                __m128i t = _mm_sub_epi16(s, _mm_set1_epi16(128));
                return _mm_add_epi16(_mm_add_epi16(t, t), d);
            }
        };
        return _mm_packus_epi16(half(_mm_unpacklo_epi8(S, zero), _mm_unpacklo_epi8(D, zero)),
                                half(_mm_unpackhi_epi8(S, zero), _mm_unpackhi_epi8(D, zero)));
    }
}

template <int Op>
void LanesRow(uint32_t* Destination, const uint32_t* Source, int32_t Count)
{
    RowOf4(Destination, Source, Count, [](__m128i s, __m128i d) { return Lanes4<Op>(s, d); });
}

template <int Op>
void LanesSpan(uint32_t* Destination, uint32_t Color, int32_t Count)
{
    SpanOf4(Destination, Color, Count, [](__m128i s, __m128i d) { return Lanes4<Op>(s, d); });
}

void ReplaceRow(uint32_t* Destination, const uint32_t* Source, int32_t Count)
{
    // The test also keeps a negative Count from becoming a huge size; memmove allows the two rows
    // to overlap.
    if (Count > 0)
        std::memmove(Destination, Source, static_cast<size_t>(Count) * 4);
}

// Four pixels per store; the last store of a span of four or more overlaps
// the one before it instead of a loop over the remainder.
void ReplaceSpan(uint32_t* Destination, uint32_t Color, int32_t Count)
{
    if (Count < 4) {
        for (int32_t i = 0; i < Count; ++i)
            Destination[i] = Color;
        return;
    }
    // The first four pixels, then aligned stores from the next 16-byte
    // boundary on, so that no store but the first and last splits a line.
    const __m128i s = _mm_set1_epi32(static_cast<int>(Color));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Destination), s);
    // Pixels up to the next 16-byte boundary, 0 to 3. With an address 4 bytes past a boundary and
    // a Count of 10, i starts at 3: the stores cover pixels 0 to 3, 3 to 6, and finally 6 to 9.
    int32_t i = static_cast<int32_t>((16 - (reinterpret_cast<uintptr_t>(Destination) & 15)) & 15) / 4;
    for (; i + 4 <= Count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Destination + i), s);
    // Writing some pixels twice is harmless because the value does not depend on what was there. A
    // blending span could not end this way, as it would blend those pixels twice.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Destination + Count - 4), s);
}

template <int Op>
constexpr vcTSurfaceCombinerSet Set()
{
    return {&SurfacePixel<Op>, &SurfaceRow<Op>, &SurfaceSpan<Op>};
}

// Pairs the scalar pixel form with the SSE2 row and span of the same operation number.
template <int Op>
constexpr vcTSurfaceCombinerSet LanesSet()
{
    return {&SurfacePixel<Op>, &LanesRow<Op>, &LanesSpan<Op>};
}

// The texel takes the place of the source and the colour that of the destination, except in
// operation 9, where the colour is laid over the texel by the colour's own alpha. Operation 8
// subtracts the colour from the texel, the reverse of the surface operation's direction.
template <int Op>
uint32_t TextureOp(uint32_t T, uint32_t C)
{
    if constexpr (Op == 0)
        return T;
    else if constexpr (Op == 1)
        return C;
    else if constexpr (Op == 2)
        return PerChannel(T, C, [](int32_t t, int32_t c) { return (t * c) >> 8; });
    else if constexpr (Op == 3)
        return PerChannel(T, C, [](int32_t t, int32_t c) { return std::min(255, (t * c) >> 7); });
    else if constexpr (Op == 4)
        return PerChannel(T, C, [](int32_t t, int32_t c) { return std::min(255, (t * c) >> 6); });
    else if constexpr (Op == 5)
        return PerChannel(T, C, [](int32_t t, int32_t c) { return std::min(255, t + c); });
    else if constexpr (Op == 6)
        return PerChannel(T, C, [](int32_t t, int32_t c) { return Saturate(t + (c - 128)); });
    else if constexpr (Op == 7)
        return PerChannel(T, C, [](int32_t t, int32_t c) { return Saturate(t + 2 * (c - 128)); });
    else if constexpr (Op == 8)
        return PerChannel(T, C, [](int32_t t, int32_t c) { return std::max(0, t - c); });
    else if constexpr (Op == 9)
        return Blend(C, T);
    else if constexpr (Op == 10)
        return vcSWGrey(T);
    else {
        static_assert(Op == 11);
        // Read again for every texel, since this form has no row call that could load it once.
        uint32_t factor = vcCurrentState.TextureFactor;
        return PerChannel(vcSWGrey(T), factor, [](int32_t g, int32_t f) { return (g * f) >> 8; });
    }
}

}  // namespace

void vcSWBlendCoverage(uint32_t* Destination, const uint8_t* Coverage, uint32_t Color, int32_t Count)
{
    const uint32_t rgb = Color & 0x00FFFFFFu, alpha = Color >> 24;
    const __m128i zero = _mm_setzero_si128();
    // Marks lanes 3 and 7, the alpha lanes of the two pixels in a register. They are cleared in
    // rgb16 and filled with the scaled alphas further down.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i rgb16 = _mm_andnot_si128(alphaLanes, _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero));
    const __m128i alpha16 = _mm_set1_epi16(static_cast<int16_t>(alpha));
    int32_t i = 0;
    for (; i + 4 <= Count; i += 4) {
        uint32_t four;
        // Four coverage bytes are tested with one comparison. Skipping is purely a saving, since a
        // source alpha of 0 leaves a pixel unchanged in the blend too.
        std::memcpy(&four, Coverage + i, 4);
        if (four == 0)
            continue;  // empty coverage leaves its pixels as they are
        // The source alphas (c * alpha) >> 8 of the four pixels, each spread
        // over the four lanes of its pixel.
        const __m128i c16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
        // Coverage 128 with a colour alpha of 200 gives 25600 >> 8 = 100. The largest product,
        // 65025, needs the logical shift, as an arithmetic one would take it for negative.
        const __m128i a16 = _mm_srli_epi16(_mm_mullo_epi16(c16, alpha16), 8);
        // Doubling twice turns the alphas a0 a1 a2 a3 into four lanes of a0 and four of a1 in a01,
        // and likewise a2 and a3 in a23.
        const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
        const __m128i a01 = _mm_unpacklo_epi32(pairs, pairs), a23 = _mm_unpackhi_epi32(pairs, pairs);
        const __m128i s01 = _mm_or_si128(rgb16, _mm_and_si128(alphaLanes, a01));
        const __m128i s23 = _mm_or_si128(rgb16, _mm_and_si128(alphaLanes, a23));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Destination + i));
        const __m128i lo = BlendHalf(s01, _mm_unpacklo_epi8(d, zero), a01);
        const __m128i hi = BlendHalf(s23, _mm_unpackhi_epi8(d, zero), a23);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Destination + i), _mm_packus_epi16(lo, hi));
    }
    // The last 1 to 3 pixels, with the same alpha scaling and blend in scalar form.
    for (; i < Count; ++i)
        if (const uint32_t c = Coverage[i])
            Destination[i] = Blend(rgb | (((c * alpha) >> 8) << 24), Destination[i]);
}

uint32_t vcSWGrey(uint32_t Color)
{
    // The three weights add up to 255, not 256, so white (255, 255, 255) gives 65025 >> 8 = 254.
    uint32_t g = (85 * ((Color & 255) + ((Color >> 8) & 255) + ((Color >> 16) & 255))) >> 8;
    return (Color & 0xFF000000u) | (g << 16) | (g << 8) | g;
}

// The position in the list is the operation number, so the order must not change. Operations 12 to
// 15 have no SSE2 form and run SurfaceOp pixel by pixel.
const std::array<vcTSurfaceCombinerSet, 16> vcSWSurfaceCombiners = {{
    Set<0>(),
    {&SurfacePixel<1>, &ReplaceRow, &ReplaceSpan},
    LanesSet<2>(),
    LanesSet<3>(),
    LanesSet<4>(),
    LanesSet<5>(),
    LanesSet<6>(),
    LanesSet<7>(),
    LanesSet<8>(),
    {&SurfacePixel<9>, &BlendRow<false>, &BlendSpan<false>},
    LanesSet<10>(),
    {&SurfacePixel<11>, &BlendRow<true>, &BlendSpan<true>},
    Set<12>(),
    Set<13>(),
    Set<14>(),
    Set<15>(),
}};

const std::array<vcTTextureCombiner, 12> vcSWTextureCombiners = {
    &TextureOp<0>, &TextureOp<1>, &TextureOp<2>, &TextureOp<3>, &TextureOp<4>, &TextureOp<5>,
    &TextureOp<6>, &TextureOp<7>, &TextureOp<8>, &TextureOp<9>, &TextureOp<10>, &TextureOp<11>,
};

const vcTSurfaceCombinerSet& vcSWSurfaceCombiner(int32_t Op)
{
    // Checked here once, so that the table itself is never indexed out of bounds by a mode number.
    if (Op < 0 || Op >= static_cast<int32_t>(vcSWSurfaceCombiners.size()))
        Op = 0;
    return vcSWSurfaceCombiners[Op];
}

vcTTextureCombiner vcSWTextureCombiner(int32_t Op)
{
    if (Op < 0 || Op >= static_cast<int32_t>(vcSWTextureCombiners.size()))
        Op = 0;
    return vcSWTextureCombiners[Op];
}

}  // namespace polyra
