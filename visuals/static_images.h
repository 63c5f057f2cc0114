#pragma once
// The about window's slide show: thirteen pictures of the program's work
// areas and two overlays, read once per run from the resource pack
// "ResourcesS1.dat" of the common resources folder, and the helpers that
// compose a slide over a gradient background through an alpha mask, or
// cross-fade two slides.
//
// The pictures are the program's own, drawn at build time (static_pictures.h)
// and packed under the names of StaticImageNames and StaticOverlayNames.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

constexpr int32_t StaticImageCount = 13;
constexpr int32_t StaticOverlayCount = 2;
// The name of the pack in the common resources folder.
inline constexpr const char* StaticImagesPackName = "ResourcesS1.dat";
// The pack's entry names, in the order of StaticImages and StaticOverlays.
extern const std::array<std::string, StaticImageCount> StaticImageNames;
extern const std::array<std::string, StaticOverlayCount> StaticOverlayNames;

extern std::array<std::unique_ptr<polyra::vcTSurface>, StaticImageCount> StaticImages;
extern std::array<std::unique_ptr<polyra::vcTSurface>, StaticOverlayCount> StaticOverlays;
// The display order of the pictures: 7, 9, 3, 6, 10, 4, 0, 8, 5, 11, 1, 12, 2
// once loaded.
extern std::array<int32_t, StaticImageCount> StaticImageOrder;
extern bool StaticImagesLoaded;

// Reads the overlays and the pictures from the pack and sets the order; does
// nothing when the set is loaded. A missing or damaged pack or picture
// raises (EResourceStreamError, EPolyraException, EStreamError) and leaves
// the set unloaded. The first form reads CommonResourcesFolder's pack.
void LoadStaticImages();
void LoadStaticImages(const std::filesystem::path& PackFileName);
// Frees the pictures and the overlays; the set counts as not loaded.
void FreeStaticImages();

// The whole surface in a linear gradient from its top-left to its
// bottom-right pixel, from colour A to colour B of Kind (0 black to black,
// 1 blue, 2 orange, 3 sky blue, 4 light blue, 5 green; another kind black);
// Swap 1 exchanges A and B.
void FillSlideBackground(polyra::vcTSurface& Surface, int32_t Kind, int32_t Swap);
// Black from alpha a to alpha b the same way: a = 1, b = 0.25 without Dim;
// with Dim a = 0.5 and b = 0.5, 0.25, 0.125 for kinds 0, 1, 2 and both
// transparent for any other kind.
void FillSlideMask(polyra::vcTSurface& Surface, bool Dim, int32_t Kind, int32_t Swap);
// Target := Background; the rectangle of Image from row OffsetY with the
// target's size, centred by the image's size and clipped, takes Mask's
// alpha and is laid over it; then the rectangle of Overlay from row OffsetY
// is laid over the whole by its own alpha. Target keeps Background's alpha.
void ComposeSlide(polyra::vcTSurface& Target, const polyra::vcTSurface& Background, const polyra::vcTSurface& Mask,
                  const polyra::vcTSurface& Image, const polyra::vcTSurface& Overlay, int32_t OffsetY);
// U 0 (or less) composes Image1, U 1 (or more) Image2; between them the
// second slide is laid over the first with alpha U.
void ComposeSlideBlend(polyra::vcTSurface& Target, const polyra::vcTSurface& Background,
                       const polyra::vcTSurface& Mask, const polyra::vcTSurface& Image1,
                       const polyra::vcTSurface& Image2, const polyra::vcTSurface& Overlay, int32_t OffsetY,
                       double U);

}  // namespace vialtro
