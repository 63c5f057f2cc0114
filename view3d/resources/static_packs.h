#pragma once
// The delivered content of the two static resource packs, drawn and written
// by the program's own generators at build time: the common data of
// ResourcesS1.dat (shader texts, video codec option blocks, a street lamp in
// three levels of detail with its texture images, the road line patterns)
// and the 22 static textures of ResourcesS2.dat (sky, terrain, grass blades
// and road surfaces).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TResourceStream;

constexpr int32_t CommonDataPackVersion = 1;
constexpr int32_t StaticTexturePackVersion = 1;

// The three shader texts: 0 the terrain vertex shader, 1 its fragment
// shader, 2 the monochrome fragment shader.
std::string StaticShaderText(int32_t Which);
// The road line patterns in the hatch pattern text form.
std::string RoadLinePatternText();
// The codec option block of a quality 0..10.
std::vector<uint8_t> VideoCompressOptionBlock(int32_t Quality);
// A street lamp at a level of detail 0..2 as a 3D Studio file, in
// centimetres, its meshes under one root node; its maps
// are LampTextureNames().
std::vector<uint8_t> LampModelBytes(int32_t Level);
const std::vector<std::string>& LampTextureNames();
std::unique_ptr<polyra::vcTSurface> LampTexture(const std::string& Name);
// Stores every 3D entry of the common data pack into an open pack.
void StoreCommonDataEntries(TResourceStream& Pack);

// The entry names of the static texture pack in reading order.
const std::vector<std::string>& StaticTextureNames();
std::unique_ptr<polyra::vcTSurface> CreateStaticTexture(const std::string& Name);
// Stores the static textures into an open pack.
void StoreStaticTextures(TResourceStream& Pack);

}  // namespace vialtro
