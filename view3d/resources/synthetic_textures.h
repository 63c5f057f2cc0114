#pragma once
// The synthetic images of the generated resource pack: the sun disc and its
// flare, the moon's flare, three lens-flare rings, the test grid and the
// line test patterns. Each returns a new 32-bit surface.
#include <cstdint>
#include <memory>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

// 128 x 128: exp(-2 r / 64) - 0.140625 around (64, 64).
std::unique_ptr<polyra::vcTSurface> CreateSunTexture();
// 256 x 256: exp(-4 min(r / 128, 1)) - 0.01 around (128, 128).
std::unique_ptr<polyra::vcTSurface> CreateMoonFlareTexture();
// 64 x 64 rings of radius 24 around (32, 32); Kind 0, 1 or 2.
std::unique_ptr<polyra::vcTSurface> CreateLensFlareTexture(int32_t Kind);
// 512 x 512: grey with a black 32-pixel grid, four coloured squares at the
// centre and coloured edge bars.
std::unique_ptr<polyra::vcTSurface> CreateTestGridTexture();
// W x H, one-pixel opaque white lines: N vertical lines on each side of the
// middle and M horizontal lines, Spacing apart; lines off the surface skipped.
std::unique_ptr<polyra::vcTSurface> CreateLineTestPattern(int32_t Width, int32_t Height, int32_t Lines, int32_t Rows,
                                                          int32_t Spacing);
// A 3 x 3 filter of the colour channels: the weighted sum over the
// neighbours (wrapping around the edges) divided and rounded; alpha 255.
void ApplyWrappedKernel3x3(polyra::vcTSurface& Surface, const int32_t (&Weights)[9], int32_t Divisor);
// The 3 x 3 blur of the generated images (weights 1, 4 at the centre,
// divided by 12, neighbours wrapping around the edges, alpha 255).
void ApplyWrappedBlur3x3(polyra::vcTSurface& Surface);

}  // namespace vialtro
