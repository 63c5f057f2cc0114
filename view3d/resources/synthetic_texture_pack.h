#pragma once
// The generated pack of synthetic textures (ResourcesD1.dat): the sky's
// sun, flares and lens flares, a test grid, the road damage, the procedural
// road markings and the line test patterns, stored as 24-bit BMP entries in
// a fixed order. Random details come from the shared generator, not seeded
// here, so two builds differ in them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

constexpr int32_t SyntheticTexturePackVersion = 5;

// The entry names of the pack, in the order in which they are written.
const std::vector<std::string>& SyntheticTextureNames();
// The image of an entry (a name of SyntheticTextureNames).
std::unique_ptr<polyra::vcTSurface> CreateSyntheticTexture(const std::string& Name);
// The synthetic images not given by a radial formula.
std::unique_ptr<polyra::vcTSurface> CreateSunFlareTexture();
std::unique_ptr<polyra::vcTSurface> CreateRoadDamageTexture();
// W x H: quarter fans of A arcs Spacing apart and K rays to radius R.
std::unique_ptr<polyra::vcTSurface> CreateRoundTestPattern(int32_t Width, int32_t Height, double Radius, int32_t Arcs,
                                                           int32_t Rays, double Spacing);
// Writes the pack at its version; the file reaches the disk only when the
// whole pack is written, so a failure leaves an older file as it was.
void BuildSyntheticTexturePack(const std::filesystem::path& File);

}  // namespace vialtro
