#pragma once
// TTerrainDEM: the square height mesh of the 3D view, Size x Size vertices
// 16 world units apart (vertex (column c, row r) at x = 16 c, z = 16 r, the
// height upwards: y = VerticalScale x Height). Each vertex carries a
// normalised height, a normal, a slope, a light intensity, a shadow value
// and two texture weights. The mesh is cut into patches of 16 x 16 cells,
// each with the geometric error of its four coarser levels, ready vertex and
// colour arrays and its height range; a quadtree of height boxes serves ray
// picking. A tiling mesh repeats endlessly, its last row and column standing
// for its first.
//
// The patch index tables (TerrainDEMTables) give the triangles that draw one
// patch at a level of detail and those that stitch it to a neighbour of a
// coarser level; vertex number r x 17 + c within a patch.
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TStream;

struct TTerrainDEMVertex {
    double Height = 0;
    polyra::vcTVector3 Normal{};
    double Slope = 0;
    double Intensity = 0;
    // Scratch of the shadow smoothing.
    double Placeholder = 0;
    double Shadow = 0;
    double Textures[4] = {0, 0, 0, 0};
};

struct TTerrainDEMPatch {
    // For level k (1..4): the patch vertex with the largest geometric error
    // at level k, with the level-k height (P1) and the exact height (P2).
    // Element 0 is zero. Relative to the patch corner when the mesh tiles,
    // world positions otherwise.
    polyra::vcTVector3 P1[5]{};
    polyra::vcTVector3 P2[5]{};
    // World heights of the lowest and highest vertex.
    double MinHeight = 0, MaxHeight = 0;
    // Vertex r x 17 + c: its position (relative as P1) and white with the
    // alpha of texture weight 0, resp. 1.
    float Positions[289][3]{};
    uint32_t Colors1[289]{};
    uint32_t Colors2[289]{};
};

struct TTerrainDEMShadowCache {
    bool Valid = false;
    polyra::vcTVector3 Direction{};
    double Factor = 0;
    int32_t MaxSteps = 0;
};

class TTerrainDEM;

class TTerrainDEMTreeNode {
public:
    TTerrainDEMTreeNode(TTerrainDEM* AOwner, int32_t X, int32_t Y, int32_t Count, int32_t MinCount);
    TTerrainDEMTreeNode(const TTerrainDEMTreeNode&) = delete;
    TTerrainDEMTreeNode& operator=(const TTerrainDEMTreeNode&) = delete;

    TTerrainDEM* Owner = nullptr;
    int32_t CellX = 0, CellY = 0, CellCount = 0;
    // The node's x-z box.
    polyra::vcTVector2 P1{}, P2{};
    // Normalised heights.
    double MinHeight = 0, MaxHeight = 0;
    bool Leaf = true;
    std::unique_ptr<TTerrainDEMTreeNode> Children[4];
    // Whether the last ray met the node's box.
    bool Hit = false;

    // Cells from column X and row Y, Count along each side; leaves of at
    // most MinCount cells per side.
    void Generate(int32_t X, int32_t Y, int32_t Count, int32_t MinCount);
    // Resets Hit in the whole subtree.
    void Clear();
    // Tests the ray against the box and, within it, the children or the
    // leaf's triangles, keeping the nearest hit in the owner's pick state.
    void PickTriangle(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd);
};

class TTerrainDEM {
public:
    TTerrainDEM();
    ~TTerrainDEM();
    TTerrainDEM(const TTerrainDEM&) = delete;
    TTerrainDEM& operator=(const TTerrainDEM&) = delete;

    std::string Name;
    int32_t Size = 0;
    int32_t PatchCount = 0;
    double VerticalScale = 1;
    bool Tiling = false;
    // PatchCount x PatchCount, patch row major.
    std::vector<TTerrainDEMPatch> Patches;
    // Size x Size, row major: vertex (c, r) is Vertices[r * Size + c].
    std::vector<TTerrainDEMVertex> Vertices;
    TTerrainDEMShadowCache ShadowCache;
    std::unique_ptr<polyra::vcTSurface> Lightmap;
    bool LightmapInvalidated = false;
    std::unique_ptr<TTerrainDEMTreeNode> Root;
    // The state of a ray pick: the cell and triangle (0 or 1) of the
    // nearest hit so far and its (u, v, t).
    polyra::vcTVector2i CurrentCell{};
    int32_t CurrentTriangle = -1;
    polyra::vcTVector3 CurrentCoords{};
    // How far around the ray origin tiled copies are searched.
    double RayRange = 0;
    // Boxes and triangles tested by picks.
    int32_t RayBoxCount = 0, RayTriangleCount = 0;

    TTerrainDEMVertex& Vertex(int32_t Column, int32_t Row) { return Vertices[size_t(Row) * size_t(Size) + size_t(Column)]; }
    const TTerrainDEMVertex& Vertex(int32_t Column, int32_t Row) const
    {
        return Vertices[size_t(Row) * size_t(Size) + size_t(Column)];
    }
    TTerrainDEMPatch& Patch(int32_t Row, int32_t Column) { return Patches[size_t(Row) * size_t(PatchCount) + size_t(Column)]; }
    const TTerrainDEMPatch& Patch(int32_t Row, int32_t Column) const
    {
        return Patches[size_t(Row) * size_t(PatchCount) + size_t(Column)];
    }
    // Whether Size - 1 is a power of two and a multiple of 16 (at most
    // MaxSize) and Vertices holds Size x Size records.
    bool Usable() const;
    static bool ValidSize(int64_t ASize);
    static constexpr int32_t MaxSize = 4097;

    // Vertices sized Size x Size (all fields zero); false, nothing changed,
    // for a size the mesh functions cannot use.
    bool SetSize(int32_t ASize);

    // The world corners of the level's triangle under (x = X, z = Y); all
    // zero when the mesh is not usable or the point is not finite.
    void GetTriangleVertices(int32_t Level, double X, double Y, polyra::vcTVector3& P1, polyra::vcTVector3& P2,
                             polyra::vcTVector3& P3) const;
    // The world height on that triangle; 0 off a mesh that does not tile.
    double GetHeightFromXY(int32_t Level, double X, double Y) const;
    void CalculateNormals();
    void CalculateSlopes();
    void CalculateTextures();
    void LightAmbient(double Intensity);
    void LightDirectional(const polyra::vcTVector3& L, double Intensity);
    // Shadows cast along the light direction L scale the intensities;
    // nothing happens for a light straight up or down. With the arguments
    // of the last computation the shadows are not cast again: intensities
    // lit anew since take the shadows already found, and intensities that
    // already have them stay as they are.
    void ComputeShadows(const polyra::vcTVector3& L, double Factor, int32_t MaxSteps);
    // A new light map of (Size - 1)^2 pixels from the intensities.
    void CreateLightmap(const polyra::vcTColor3& Color, bool Tiles);
    void GeneratePatches();
    void GenerateArrays();
    // The colours faded with the distance from the viewer (Mode 1 the other
    // way round).
    void UpdateArrays(int32_t Mode, const polyra::vcTVector3& ViewerPos);
    void GenerateTree(int32_t MinCount);
    // The nearest hit of the ray Ro + t Rd (t >= 0): its barycentric U, V,
    // its distance T and its point P. False, the arguments unchanged, when
    // it meets nothing (or the tree is not made).
    bool PickTriangle(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& U, double& V, double& T,
                      polyra::vcTVector3& P);
    bool PickTriangle(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& T, polyra::vcTVector3& P);

    // The height data: "KVDM", version 1, Size, VerticalScale, Tiling and
    // 8 bytes per vertex (height as uint16, normal, slope and the two
    // texture weights as bytes).
    void SaveDataToStream(TStream& Stream) const;
    // False, with the reason logged and the mesh unchanged, for a wrong
    // signature or version, an unusable Size, a tiling byte other than 0
    // or 1, or fewer bytes left than the vertices need.
    bool LoadDataFromStream(TStream& Stream);
    // The patches: "KVDP", version 1 and 28 bytes per patch (the level
    // error positions within the patch and their heights, the height
    // range).
    void SavePatchesToStream(TStream& Stream) const;
    // Read after the height data, whose Size it needs; false, logged and
    // unchanged, as above.
    bool LoadPatchesFromStream(TStream& Stream);

private:
    friend class TTerrainDEMTreeNode;
    double HighestHeight() const;
    // Whether the intensities hold the shadows (cleared by the lights).
    bool FShadowsApplied = false;
    void ApplyShadows(double Factor);
};

// The patch index tables, made once at the first use.
struct TTerrainDEMTables {
    // Level k = 0..4: the triangles of all cells of a patch.
    uint16_t PatchTriangles[5][6144];
    int32_t PatchTriangleCounts[5];
    // Level k: the triangles of all cells but the outer ring.
    uint16_t PatchInnerTriangles[5][6144];
    int32_t PatchInnerTriangleCounts[5];
    // [neighbour level][own level][side][triangle][corner]: the triangles
    // that join a side of a patch to a neighbour of a coarser level (made for
    // own levels 0..3 and neighbour levels from the own one up to 4).
    uint16_t PatchLinkTriangles[6][6][4][64][3];
    int32_t PatchLinkTriangleCounts[6][6];
};
const TTerrainDEMTables& TerrainDEMTables();

}  // namespace vialtro
