#pragma once
// The square picture that a file manager asks for: the project's thumbnail
// scaled into it on white, or the placeholder with the file's name.
#include "document/rgb_image.h"

#include <filesystem>
#include <optional>

namespace vialtro {

// The largest square drawn: its pixels stay within MaxImagePixels.
inline constexpr int MaxSquareSize = 4096;

// Where a picture of width by height pixels lies in a square of size pixels:
// scaled by s = size / width, or size / height when height * s > size; the
// scaled sides rounded half to even, each at least 1; centred, the offsets
// rounded down.
struct TSquarePlacement {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TSquarePlacement&) const = default;
};
TSquarePlacement PlaceInSquare(int width, int height, int size);

// The picture scaled to width by height pixels, each target pixel the mean
// of the source area it covers (pixels partly covered count by their share).
TRgbImage ScaleAreaAverage(const TRgbImage& picture, int width, int height);

// A size by size square, white, with the picture placed and scaled into it;
// an empty picture leaves the square white.
TRgbImage DrawThumbnailSquare(const TRgbImage& picture, int size);

// The square for the project file at path: its thumbnail, or the placeholder
// when there is none to read (no file, not a container, held by a writer, no
// thumbnail block). Nothing when the thumbnail block cannot be decoded.
// size must be 1 .. MaxSquareSize.
std::optional<TRgbImage> RenderThumbnailSquare(const std::filesystem::path& path, int size);

}  // namespace vialtro
