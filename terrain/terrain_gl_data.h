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
#include <memory>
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

// The textured passes on buffer objects of the current OpenGL context
// (terrain_render_gl.cpp): the vertices and triangles for the depth pass,
// and for each distant pass its triangles' corners as drawn beyond the near
// fading distance, in triangle order; the vertices by ground cells and each
// vertex's triangles, to find the few triangles near the eye that each
// frame draws itself.
struct TTerrainGLBuffers {
    TTerrainGLBuffers() = default;
    TTerrainGLBuffers(const TTerrainGLBuffers&) = delete;
    TTerrainGLBuffers& operator=(const TTerrainGLBuffers&) = delete;
    // Deletes the buffer objects.
    ~TTerrainGLBuffers();

    uint32_t Positions = 0, Indices = 0;
    int32_t IndexCount = 0;
    // Each distant pass's corners (a vertex's corners alike in every
    // attribute kept once) and its triangles over them.
    std::array<uint32_t, 4> Distant{}, DistantIndices{};
    std::array<int32_t, 4> DistantCount{};
    // Per triangle its place in each distant pass, -1 when not in it.
    std::array<std::vector<int32_t>, 4> DistantEntry;
    polyra::vcTColor4 Light{};
    double CellSize = 100, CellX = 0, CellZ = 0;
    int32_t CellsX = 0, CellsZ = 0;
    std::vector<int32_t> CellStart, CellVertices;
    std::vector<int32_t> VertexStart, VertexTriangles;
    // The triangles in runs of a fixed count, each run with the box of its
    // vertices and where it starts in the triangles and in each distant
    // pass (one more start than runs: the ends).
    std::vector<std::array<float, 6>> ChunkBoxes;
    std::vector<int32_t> ChunkStart;
    std::array<std::vector<int32_t>, 4> ChunkEntry;
    // Per frame: the triangles near the eye, ascending, and the runs in the
    // view's frustum.
    std::vector<int32_t> Near;
    std::vector<uint8_t> ChunkShown;
};

struct TTerrainGLStreams {
    // Set whenever the vertices, the triangles' texture data or their light
    // change; the buffers are then made again.
    bool BuffersStale = true;
    std::unique_ptr<TTerrainGLBuffers> Buffers;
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
