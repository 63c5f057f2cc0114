#pragma once
// The grass of a terrain in the 3D view: one block per leaf of the 3D
// object's triangle quadtree, populated once with blades scattered over the
// leaf's flat terrain triangles (those the OpenGL texturing marked flat),
// about one blade per unit of surface. Population restarts the noise and
// the block's generator from seed 0, so a block always gets the same grass.
// Each frame the blades are measured from the eye and sorted farthest
// first; a blade fades with the cube of the remaining fraction of 140 units.
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vialtro {

class TGrx;
class TTerrain;

// One triangle record of a quadtree leaf: the item (class 1 is a terrain
// triangle, ItemId its index in the terrain) and its three vertices in the
// 3D scene (second axis up).
struct TVegetationTriangle {
    int32_t ItemId = -1;
    int32_t ItemClass = 0;
    std::array<polyra::vcTVector3, 3> V{};
};

// Grass textures: dark or light, each plain or its variant.
enum class TGrassTexture : uint8_t { DarkBlurred, DarkBlurredF, LightBlurred, LightBlurredF };

struct TT3dGrassObject {
    polyra::vcTVector3 Position{};
    double Distance = 0;
    double Intensity = 0;
    TGrassTexture Texture = TGrassTexture::DarkBlurred;
    // The billboard's anchor, 1 above the ground point, and its height.
    polyra::vcTVector3 Anchor{};
    double Height = 1.0;
};

inline constexpr double GrassFadeDistance = 140;

// (1 - d / 140)^3 below 140, else 0 (the blade is not drawn).
double GrassBladeAlpha(double Distance);

class TT3dVegetationBlock {
public:
    // A block of the terrain for a leaf (Node identifies the leaf).
    TT3dVegetationBlock(TTerrain& AGround, const void* ANode) : Ground(AGround), Node(ANode) {}

    TTerrain& Ground;
    const void* Node;
    std::vector<TT3dGrassObject> Objects;

    // The blades of the leaf's flat terrain triangles: per triangle
    // ceil(area) blades at random barycentric points, intensity from the
    // corners' light (twice it, at most 1), texture by noise and a draw.
    void Populate(const std::vector<TVegetationTriangle>& Leaf);
    // Distance of every blade from the eye through the view transform M
    // (row vectors), farthest first.
    void SortForEye(const polyra::vcTMatrix4& M);
    // Sorts for the eye, then draws every blade nearer than 140 units as a
    // textured billboard in eye coordinates, coloured by its brightness in
    // the light with the blade's fading alpha (OpenGL).
    void Render(TGrx& AGrx);

private:
    void AddObject(double Intensity, const polyra::vcTVector3& Position);
    uint32_t FSeed = 0;
    double NextReal();
};

}  // namespace vialtro
