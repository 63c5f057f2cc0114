#pragma once
// The extent of a printed text in world units: its width in the engine at
// Size centimetres of paper on a page of scale ScaleY (Size × ScaleY / 100
// high), turned by Angle degrees, its lines split at the line-break code;
// the height that of one line.
#include "engine/state.h"
#include "engine/vector_types.h"

#include <string>

namespace vialtro {

polyra::vcTVector2 PrintedTextExtent(const std::string& Text, const std::string& FontType,
                                     polyra::vcTFontStyles FontStyle, double Size, double Angle, double ScaleY);

}  // namespace vialtro
