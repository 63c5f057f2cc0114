#pragma once
// The OpenGL data of a terrain: per triangle the texture projection plane,
// the texture coordinates in object units and the blend weights of the
// four texture layers (flat or steep ground, each unselected or selected by
// a noise pattern), and per frame the eight pass lists for the camera. The
// per-triangle data lives beside the triangle list, made by
// TTerrain::CreateStreamsR, so that a terrain never shown through OpenGL
// carries none of it.
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vialtro {

class TTerrain;

// The texture switches of the 3D view's debug state, with their defaults.
struct TTerrainTextureSwitches {
    int32_t TexViewMode = 0;   // 0 textured, 1 planes, 2 slopes, 3 select
    bool Wireframe = false;
    int32_t TexGenMode = 0;    // 0 planar, 1 adaptive
    int32_t TexWeightsSlopeThreshold = 5;   // x 5 degrees
    int32_t TexWeightsSelectTileFactor = 2; // noise tile 10^n
    int32_t TexWeightsSelectFunc = 4;       // 0 none, 1..3 ease, 4 step
    bool Grass = false;
};

struct TTerrainTriangleGL {
    uint8_t Plane = 0;
    std::array<std::array<float, 2>, 3> TexCoords{};
    std::array<std::array<float, 4>, 3> TexWeights{};
    std::array<float, 3> TexSlopes{};
    std::array<float, 3> TexSelect{};
};

struct TT3dMultipassTriangle {
    int32_t Plane = 0;
    std::array<int32_t, 3> Indices{};
    std::array<polyra::vcTVector2, 3> TexCoords{};
    std::array<polyra::vcTColor4, 3> Colors{};
};

struct TTerrainGLStreams {
    std::vector<TTerrainTriangleGL> Triangles;
    // Eight pass lists; the arrays grow by 1024 records and keep their
    // capacity between frames, Count[p] entries of pass p are in use.
    std::array<std::vector<TT3dMultipassTriangle>, 8> Passes;
    std::array<int32_t, 8> Count{};
};

// The texture scale of a pass (0.005 for the distant passes, 0.1 for the
// near grass, 0.05 for the other near ones); 0 outside 0..7.
double TerrainPassTextureScale(int32_t Pass);
// The step of the raster cells drawn as quads: about 4,000,000 at most.
int32_t TerrainDEMQuadStep(int64_t Cells);

// Planes and texture coordinates of every triangle (TexGenMode 0: the
// horizontal plane; 1: the plane the normal points at most).
void GenerateTexCoordsR(TTerrain& T, TTerrainGLStreams& S, int32_t TexGenMode);
// Slope steps, noise selection and the four layer weights of every
// triangle corner (they add up to 1), and the triangles' flat marks.
void GenerateTexWeights(TTerrain& T, TTerrainGLStreams& S, const TTerrainTextureSwitches& Switches);
// Every 3D vertex's Distance from the camera P (object frame), and the
// eight pass lists of the triangles Visible accepts: per corner the light
// colour times its intensity with the pass weight, near passes fading out
// over the first 100 units, distant ones in.
void BuildMultipassTriangleLists(TTerrain& T, TTerrainGLStreams& S, const polyra::vcTVector3& P,
                                 const polyra::vcTColor4& Light, const std::function<bool(int32_t)>& Visible);

}  // namespace vialtro
