#pragma once
// Colours and pictures through the program's gamma: the screen colour of a
// packed RGB value, and the linear-light copy of an image that drawing
// uses.
#include <cstdint>
#include <memory>

namespace polyra {
class vcTImage;
}

namespace vialtro {

// The engine's current colour from a packed $RRGGBB and an alpha, each
// channel passed through the program's gamma table (core GammaTable, built
// on first use when nobody has built it yet).
void SetColorRGB(uint32_t Color, double Alpha);
// A new image of the same size whose red, green and blue are
// round(255 (c / 255)^Gamma), alpha kept; the caller owns it.
std::unique_ptr<polyra::vcTImage> GammaCorrectedImage(const polyra::vcTImage& Image, double Gamma);

}  // namespace vialtro
