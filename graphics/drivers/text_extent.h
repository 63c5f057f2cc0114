#pragma once
// The extent of a printed text in world units: its width in the engine at
// Size centimetres of paper on a page of scale ScaleY (Size × ScaleY / 100
// high), turned by Angle degrees, its lines split at the line-break code;
// the height that of one line.
#include "engine/state.h"
#include "engine/vector_types.h"

#include <span>
#include <string>

namespace vialtro {

polyra::vcTVector2 PrintedTextExtent(const std::string& Text, const std::string& FontType,
                                     polyra::vcTFontStyles FontStyle, double Size, double Angle, double ScaleY);

// The box of printed lines whose point is (X, Y), placed by the engine's
// current text state (alignment, height, turn, displacement) and given in
// the same space, its first corner the start of the last line. The engine
// places a box with y running upward, as world y does; with YDown (a
// page's or a device's space) the box is placed in the space turned over
// and turned back, so that a box aligned on its middle stands on its point.
// YStretch is the world's y units to one of its x units on paper (a sheet
// whose vertical scale is not its horizontal one): the engine, which knows
// one scale only, places the box in x units, and its y is stretched back,
// so that an alignment's offsets across the text and a turned text's along
// it are as long on paper as the text's height and length.
polyra::vcTQuad PlacedTextQuad(std::span<const std::string> Lines, double X, double Y, bool YDown,
                               double YStretch = 1);

}  // namespace vialtro
