#pragma once
// The picture of a project file that has no thumbnail to show: a grey square
// framed by a 1-pixel black line, with the file's name at (8, 8) in black, in
// DejaVu Sans at 11 pixels (found through fontconfig; without the font the
// name is left out).
#include "document/rgb_image.h"

#include <string_view>

namespace vialtro {

// fileName is the name without its folder, in UTF-8.
TRgbImage DrawPlaceholder(std::string_view fileName, int size);

}  // namespace vialtro
