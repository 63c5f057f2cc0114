#include "engine/default_font.h"

namespace polyra {

std::string vcDefaultFontName = "Arial";
int32_t vcDefaultFontHeight = 8;

}  // namespace polyra
