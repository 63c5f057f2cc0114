#pragma once
// The pixel combiners: every pixel the software rasteriser writes passes
// through the surface combiner chosen by SurfaceShader.ColorOp (how a source
// colour meets the destination pixel); a texel first meets the primitive
// colour in the texture combiner chosen by TextureShader.ColorOp. The state
// setters put the chosen routines into the rasteriser's slots
// (vcRasterFrame), so no inner loop tests a mode.
//
// Colours are packed $AARRGGBB; every operation works on the four channels
// independently. The blend step of X over D is, per channel,
// D + floor((X - D) * alpha(X) / 256).
//
// Each surface operation comes in three forms chosen together: one pixel
// (with the intensity that operation 13 reads, the glyph coverage of text),
// a row of source pixels, and a span of one colour (both with intensity
// 255). The forms give the same bytes. Operations 12 and 13 read
// SecondaryColor, operation 15 and texture operation 11 TextureFactor, from
// the current state at the moment of the call.
#include <array>
#include <cstdint>

#include <emmintrin.h>

namespace polyra {

using vcTSurfaceCombiner = void (*)(uint32_t* Destination, uint32_t Source, uint32_t Intensity);
using vcTSurfaceRowCombiner = void (*)(uint32_t* Destination, const uint32_t* Source, int32_t Count);
using vcTSurfaceSpanCombiner = void (*)(uint32_t* Destination, uint32_t Color, int32_t Count);
using vcTTextureCombiner = uint32_t (*)(uint32_t Texel, uint32_t Color);

struct vcTSurfaceCombinerSet {
    vcTSurfaceCombiner Pixel;
    vcTSurfaceRowCombiner Row;
    vcTSurfaceSpanCombiner Span;
};

// Operations 0..15: 0 nothing, 1 replace, 2 modulate, 3 modulate x 2,
// 4 modulate x 4, 5 add, 6 add signed, 7 add signed x 2, 8 subtract (D - S),
// 9 blend by the source alpha, 10 source colour with the destination alpha,
// 11 blend keeping the destination alpha, 12 the source where the
// destination alpha is set and SecondaryColor where it is clear, blended,
// 13 the same with SecondaryColor's alpha scaled by the intensity, 14 the
// grey of the source blended, 15 that grey times TextureFactor blended.
extern const std::array<vcTSurfaceCombinerSet, 16> vcSWSurfaceCombiners;
// Operations 0..11: 0 texel, 1 colour, 2 modulate, 3 modulate x 2,
// 4 modulate x 4, 5 add, 6 add signed, 7 add signed x 2, 8 subtract (T - C),
// 9 colour blended over the texel, 10 grey of the texel, 11 that grey times
// TextureFactor.
extern const std::array<vcTTextureCombiner, 12> vcSWTextureCombiners;

// The table entries of an operation number; a number outside a table gives
// its operation 0 (nothing drawn, or the texel unchanged).
const vcTSurfaceCombinerSet& vcSWSurfaceCombiner(int32_t Op);
vcTTextureCombiner vcSWTextureCombiner(int32_t Op);

// The blend step of X over D (operation 9), all four channels. Per channel
// D + floor((X - D) * a / 256) is floor((X * a + D * (256 - a)) / 256),
// both terms positive and their sum below 65536: two channels at a time in
// the 16-bit halves of a 32-bit word, no carry crossing between them.
inline uint32_t vcSWBlendPixel(uint32_t X, uint32_t D)
{
    const uint32_t a = X >> 24, b = 256 - a;
    const uint32_t even = (((X & 0x00FF00FFu) * a + (D & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
    const uint32_t odd = (((X >> 8) & 0x00FF00FFu) * a + ((D >> 8) & 0x00FF00FFu) * b) & 0xFF00FF00u;
    return even | odd;
}

// vcSWBlendPixel on the two pixels side by side at D, of the colour Rgb
// with the alphas A0 and A1 (0 to 255; an alpha of 0 leaves its pixel as it
// is): every channel in a 16-bit lane, the same bytes.
inline void vcSWBlendPixelPair(uint32_t* D, uint32_t Rgb, uint32_t A0, uint32_t A1)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(Rgb | A0 << 24)), _mm_cvtsi32_si128(int32_t(Rgb | A1 << 24))),
        zero);
    __m128i a = _mm_cvtsi32_si128(int32_t(A0 | A1 << 16));
    a = _mm_unpacklo_epi16(a, a);
    a = _mm_unpacklo_epi32(a, a);
    const __m128i b = _mm_sub_epi16(_mm_set1_epi16(256), a);
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(D)), zero);
    const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, b)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(D), _mm_packus_epi16(r, zero));
}

// The pixel form of operation 9 along a row of glyph coverage: pixel i gets
// the source of the colour's red, green and blue with the alpha
// (Coverage[i] * alpha of Color) >> 8, intensity Coverage[i]; pixels of
// coverage 0 stay as they are. The same bytes as the pixel form, four
// pixels at a time.
void vcSWBlendCoverage(uint32_t* Destination, const uint8_t* Coverage, uint32_t Color, int32_t Count);

// The grey level (85 B + 85 G + 85 R) >> 8 in the three colour channels, alpha kept.
uint32_t vcSWGrey(uint32_t Color);

// Ends a batch of pixel operations. The combiners run on SSE registers,
// which share no state with floating-point code, so nothing needs undoing.
inline void vcSWEndPixelOps() {}

}  // namespace polyra
