#pragma once
// The pictures of the about window's slide show, drawn by the program itself
// (at build time, into the resource pack): schematic views of the cross
// sections, the plan alignment, the 3D editor and renderings, and the
// profile, and the two overlays laid over every slide. Each is drawn in
// software with the engine and is the same on every run.
#include <cstdint>
#include <filesystem>
#include <memory>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

// Sizes for the about window's 145 x 281 picture area at the slide offset
// 88: ComposeSlide takes the picture's rows from 88 on, centred by its
// height, so a picture 281 + 88 rows high shows its most (its first 237 rows
// of them); the overlay's name band covers the rows below.
constexpr int32_t StaticImageWidth = 145;
constexpr int32_t StaticImageHeight = 369;
constexpr int32_t StaticOverlayHeight = 369;

// Index as in StaticImageNames (0..12), opaque.
std::unique_ptr<polyra::vcTSurface> DrawStaticImage(int32_t Index);
// Index 0 or 1, with alpha.
std::unique_ptr<polyra::vcTSurface> DrawStaticOverlay(int32_t Index);
// Draws every picture and overlay and writes the pack (written safely).
void WriteStaticImagesPack(const std::filesystem::path& PackFileName);

}  // namespace vialtro
