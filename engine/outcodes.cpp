/*
 * Classifies positions against a clip rectangle with SSE2, two positions per step and without
 * branches. Each comparison yields an all-ones or all-zero lane, which is masked down to that
 * side's outcode bit.
 */
#include "engine/outcodes.h"

#include <emmintrin.h>

namespace polyra {

vcTOutcodeRect vcSWOutcodeRect = {0, 0, 0, 0};

void vcSWComputeOutcodes2(int32_t Count, const vcTVector2i* Positions, uint8_t* Codes)
{
    const vcTOutcodeRect r = vcSWOutcodeRect;
    const __m128i lo = _mm_setr_epi32(r.XMin, r.YMin, r.XMin, r.YMin);
    const __m128i hi = _mm_setr_epi32(r.XMax, r.YMax, r.XMax, r.YMax);
    const __m128i aboveBits = _mm_setr_epi32(1, 4, 1, 4);
    const __m128i belowBits = _mm_setr_epi32(2, 8, 2, 8);
    for (int32_t i = 0; i < Count; i += 2) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Positions + i));
        // With a rectangle of 0 .. 10 both ways, the position (12, -3) sets 1 in its x lane and 8
        // in its y lane, and folding them gives code 9.
        __m128i bits = _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi32(p, hi), aboveBits),
                                    _mm_and_si128(_mm_cmplt_epi32(p, lo), belowBits));
        // Lanes (x0, y0, x1, y1): fold each position's two lanes into one code.
        __m128i folded = _mm_or_si128(bits, _mm_srli_epi64(bits, 32));
        Codes[i] = static_cast<uint8_t>(_mm_cvtsi128_si32(folded));
        Codes[i + 1] = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(folded, 8)));
    }
}

}  // namespace polyra
