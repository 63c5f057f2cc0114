#pragma once
// Text output into the current viewport's surface, in software: glyphs of
// the current font (TextFont, TextFontStyles, TextFontSize, smoothing) from
// the font manager, rasterised through a 2 x 2 glyph matrix that carries the
// height, TextOrientation, the viewport's axis directions and, in text
// mode 1 with the transformation on, the rotation and scale of the world
// matrix. Every string is drawn from the bottom-left point of its box placed
// by the rules of text_placement.h (the start of its baseline), glyph by
// glyph along the pen, each coverage byte blended through the current
// surface combiner in the current colour, clipped to the current scissor.
// No operation moves the cursor.
//
// Texts are UTF-8, drawn per UTF-16 code unit. The formatted forms take the
// program's format syntax (core/text_format.h); a format that does not fit
// its arguments draws nothing and reports "Invalid text format".
#include "core/text_format.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace polyra {

// At (X, Y) with the state's TextHeight and TextMode.
void vcTextOut(double X, double Y, const std::string& Text);
void vcTextOutAtCursor(const std::string& Text);
void vcTextOutHeight(double X, double Y, double Height, const std::string& Text);
void vcTextOutF(double X, double Y, std::string_view Format, std::initializer_list<vialtro::TFormatArg> Args);
void vcTextOutAtCursorF(std::string_view Format, std::initializer_list<vialtro::TFormatArg> Args);
void vcTextOutHeightF(double X, double Y, double Height, std::string_view Format,
                      std::initializer_list<vialtro::TFormatArg> Args);
// Text mode 0: upright glyphs at the transformed anchor, whatever the world
// matrix does.
void vcFixedTextOutAtCursor(const std::string& Text);
void vcFixedTextOutHeight(double X, double Y, double Height, const std::string& Text);
void vcFixedTextOutHeightF(double X, double Y, double Height, std::string_view Format,
                           std::initializer_list<vialtro::TFormatArg> Args);
// A block of lines, the first the highest, baselines vcTextLineSpacing times
// the text height apart; the last line's baseline starts at the placed box's
// bottom-left point.
void vcTextOutLines(double X, double Y, std::span<const std::string> Lines);

// The glyph matrix of height Height in text mode Mode: font pixels (y up)
// to surface pixels (y up).
vcTMatrix2 vcTextGlyphMatrix(double Height, int32_t Mode);

}  // namespace polyra
