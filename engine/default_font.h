#pragma once
// The program-wide default label font: the font name and text height that
// label layers take when they are made.
#include <cstdint>
#include <string>

namespace polyra {

// "Arial" at start.
extern std::string vcDefaultFontName;
// 8 at start.
extern int32_t vcDefaultFontHeight;

}  // namespace polyra
