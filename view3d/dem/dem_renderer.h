#pragma once
// TTerrainDEMRenderer: draws a raster terrain (TTerrainDEM, a grid of
// heights in patches of 16 x 16 cells of 16 units) through OpenGL. Every
// frame it lays a window of patches under the camera's frustum, keeps the
// patches whose bounding sphere meets the frustum, gives each the coarsest
// level of detail (vertex step 1, 2, 4, 8 or 16 cells) whose largest error
// stays within the allowed screen error, and draws each patch from shared
// index lists: whole, or as its inner part with strips that stitch its
// border to coarser neighbours so that no crack opens. The ground is
// textured by two layers weighted by the vertex colours and a light map,
// in one pass through a GLSL program or in two blended passes; a program
// that does not compile or link gives the two passes.
//
// World units: x and z horizontal, y up; patch (px, pz) covers x from
// 256 px to 256 px + 256 and z likewise. Main thread, with the view's
// OpenGL context current for Render, SetLightmap and the destructor.
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TTerrainDEM;

// The index lists every patch shares: vertex r x 17 + c of a patch's
// 17 x 17 (the row along z, the column along x), three per triangle, each
// triangle clockwise in the (x, z) plane, as the view shows it from above.
struct TDEMPatchIndexLists {
    // Level L (0..4, vertex step 2^L): the whole patch.
    std::array<std::vector<uint32_t>, 5> Whole;
    // Level L without its outer ring of quads (level 4 keeps its quad,
    // level 3 has none).
    std::array<std::vector<uint32_t>, 5> Inner;
    // [own level l 0..3][border level h 0..4][side s 0..3]: the border of
    // side s taken every 2^h joined to the ring of level-l vertices one step
    // inside; empty for h < l. Sides: 0 z minimum, 1 x minimum, 2 z
    // maximum, 3 x maximum.
    std::array<std::array<std::array<std::vector<uint32_t>, 4>, 5>, 4> Link;
};
const TDEMPatchIndexLists& DEMPatchIndexLists();

struct TTerrainDEMRendererCamera {
    double FOV = 0, NearZ = 0, FarZ = 0;
    // P1 the origin, P2 the width and height in pixels.
    polyra::vcTRectanglei Viewport{};
    polyra::vcTMatrix4 TransformP{}, TransformV{}, TransformC{};
    polyra::vcTVector3 Position{};
};

struct TTerrainDEMRendererOptions {
    bool UseShaders = false;
    bool UseBufferObjects = false;
    bool Lod = true;
    double LodScreenError = 4.0;
    bool LodLinkMerging = true;
    bool LodLinkColoring = false;
    bool LodCrackFixing = true;
    bool Wireframe = false;
};

struct TTerrainDEMRendererInfo {
    int32_t PatchCount = 0, PatchTriangleCount = 0, LinkCount = 0, LinkTriangleCount = 0;
};

struct TTerrainDEMFrustumCell {
    bool InFrustum = false;
    int32_t Missing = -1;  // -1 outside a terrain that does not tile, 0 a patch
    polyra::vcTVector2i PatchIndex{};
    int32_t LodLevel = 0;
    double MinHeight = 0, MaxHeight = 0;
};

// The byte sizes of one patch's buffer objects: positions, and each of the
// two colour arrays.
inline constexpr int32_t DEMPatchPositionBytes = 289 * 3 * 4;
inline constexpr int32_t DEMPatchColorBytes = 289 * 4;

// What a patch draws: the list of its own level (whole or inner, or none)
// and, per side, the border level of its stitching strip (-1 for none).
struct TDEMPatchDrawing {
    bool Whole = false;
    bool Inner = false;
    int32_t Level = 0;
    std::array<int32_t, 4> Links{-1, -1, -1, -1};
};

class TTerrainDEMRenderer {
public:
    static constexpr int32_t FrustumMapSize = 512;

    TTerrainDEMRenderer();
    ~TTerrainDEMRenderer();
    TTerrainDEMRenderer(const TTerrainDEMRenderer&) = delete;
    TTerrainDEMRenderer& operator=(const TTerrainDEMRenderer&) = delete;

    const TTerrainDEM* Terrain = nullptr;
    TTerrainDEMRendererCamera Camera;
    TTerrainDEMRendererOptions Options;
    TTerrainDEMRendererInfo Info;
    int32_t FrustumPatchWidth = 0, FrustumPatchHeight = 0;
    int32_t FrustumPatchX1 = 0, FrustumPatchY1 = 0, FrustumPatchX2 = 0, FrustumPatchY2 = 0;
    std::array<uint32_t, 2> TexLayers{};
    uint32_t TexLightmap = 0;
    // The GLSL texts of the one-pass program.
    std::string ShaderVertexText, ShaderFragmentText;
    uint32_t Shader1v = 0, Shader1p = 0, Program1 = 0;
    // A program was tried and failed: the frames draw in two passes.
    bool ShadersFailed = false;
    bool VBOValid = false;

    // The window cell (X, Y) (column, row), or null outside the window.
    const TTerrainDEMFrustumCell* Cell(int32_t X, int32_t Y) const;

    // A light map texture made from the surface, replacing the last one.
    void SetLightmap(const polyra::vcTSurface& Surface);
    // The frustum window, the cells' visibility and levels, without
    // drawing (Render's first steps).
    void PrepareFrame();
    void Render();

    void CheckVisibility();
    // The distance in normalised device units between the projections of
    // two points under TransformC; 0 when either lies behind the eye.
    double GetScreenError(const polyra::vcTVector3& P1, const polyra::vcTVector3& P2) const;
    int32_t GetLodLevel(int32_t Level, int32_t X, int32_t Y) const;
    // What cell (X, Y) draws under the options.
    TDEMPatchDrawing PatchDrawing(int32_t X, int32_t Y) const;

private:
    std::vector<TTerrainDEMFrustumCell> FFrustumMap;
    struct TVBOPatch {
        uint32_t PosId = 0, Col1Id = 0, Col2Id = 0;
    };
    std::vector<TVBOPatch> FVBOPatches;
    const TTerrainDEM* FVBOTerrain = nullptr;
    void InitShaders();
    void DestroyShaders();
    void GenerateBufferObjects();
    void DeleteBufferObjects();
    void RenderGround();
    void RenderGroundPatch(int32_t Pass, int32_t PassCount, int32_t X, int32_t Y);
};

}  // namespace vialtro
