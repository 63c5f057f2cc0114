#pragma once
// The built-in vector font as point lists: text widths, the flattened
// contours of a glyph, and placing contours on a drawing.
#include "engine/list_of_vector2.h"

#include <string_view>
#include <vector>

namespace polyra {

struct TVectorGlyph;

// The sum of Size times the advance of each character of Text (UTF-8).
double VectorTextWidth(double Size, std::string_view Text);
// Clears List and adds one list per contour of the glyph of Character (a
// code point), its flattened vertices in order; returns the glyph.
const TVectorGlyph* VectorGlyphContours(int32_t Character, std::vector<TListOfVector2>& List);
// Moves every point p of every list to (X + OffsetX + Scale p.x, Y + Scale p.y).
void PlaceContours(double X, double Y, double Scale, double OffsetX, std::vector<TListOfVector2>& List);

}  // namespace polyra
