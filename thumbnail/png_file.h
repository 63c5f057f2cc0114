#pragma once
// The square as the PNG file a file manager keeps: 8-bit RGBA, every pixel
// opaque.
#include "document/rgb_image.h"

#include <filesystem>

namespace vialtro {

// Writes the file through a temporary file beside it, flushed to the disk
// and renamed over it (saved through a symbolic link, as
// platform/atomic_file.h tells); false when it cannot be written whole,
// and then the name holds what it held before (nothing, when it was new).
bool WriteOpaquePng(const std::filesystem::path& file, const TRgbImage& image);

}  // namespace vialtro
