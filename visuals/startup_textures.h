#pragma once
// The procedural textures made once at start-up: the paper tile (a faint
// dotted grid under short pencil strokes) that the start page, the 2D views
// and the software 3D panels lay under their drawing, and the two seamless
// hatch textures of short diagonal strokes (white, the strokes in the alpha
// channel). Every texture is drawn from a generator seeded with 0, so it is
// the same at every start.
#include <array>
#include <cstdint>
#include <memory>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

// 128 x 128, opaque. Tiled from x = -8 its grid lines fall every 16 pixels.
std::unique_ptr<polyra::vcTSurface> CreatePaperTexture();
// 256 x 256, white with the strokes' coverage in alpha; Direction 0 strokes
// fall to the right, 1 rise to the right. Tiles without seams.
std::unique_ptr<polyra::vcTSurface> CreateHatchTexture(int32_t Count, int32_t Direction);

// The start-up's textures and their copies with the display gamma applied;
// null before InitializeStartupTextures and after FreeStartupTextures.
extern std::unique_ptr<polyra::vcTSurface> PaperTexture;
extern std::array<std::unique_ptr<polyra::vcTSurface>, 2> HatchTextures;
extern std::unique_ptr<polyra::vcTSurface> PaperTextureGamma;
extern std::array<std::unique_ptr<polyra::vcTSurface>, 2> HatchTexturesGamma;

// The stroke count of the start-up's hatch textures.
constexpr int32_t StartupHatchCount = 8000;

// Makes the paper texture and both hatch textures (Count 8000) and their
// gamma copies (Gamma as the "Gamma" setting, 2.2 by default).
void InitializeStartupTextures(double Gamma);
void FreeStartupTextures();

}  // namespace vialtro
