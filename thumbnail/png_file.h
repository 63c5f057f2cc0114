#pragma once
// The square as the PNG file a file manager keeps: 8-bit RGBA, every pixel
// opaque.
#include "document/rgb_image.h"

#include <filesystem>

namespace vialtro {

// Writes the file; false when it cannot be written whole, and then no file
// is left at that name.
bool WriteOpaquePng(const std::filesystem::path& file, const TRgbImage& image);

}  // namespace vialtro
