#pragma once
// Outcodes of transformed 2D positions against the rectangle vcSWOutcodeRect
// (in the positions' fixed-point units; the caller copies the line or the
// polygon clip rectangle into it first). Bits: 1 X > XMax, 2 X < XMin,
// 4 Y > YMax, 8 Y < YMin; inside, edges included, is 0.
#include "engine/vector_types.h"

#include <cstdint>

namespace polyra {

struct vcTOutcodeRect {
    int32_t XMin, YMin, XMax, YMax;
};

// Engine-wide, used on the drawing thread.
extern vcTOutcodeRect vcSWOutcodeRect;

// Writes Codes[i] for every position i < Count. Positions are coded two at a
// time, so for an odd Count the position after the last one is coded too:
// both arrays need room for an even number of entries (one spare when Count
// is odd).
void vcSWComputeOutcodes2(int32_t Count, const vcTVector2i* Positions, uint8_t* Codes);

}  // namespace polyra
