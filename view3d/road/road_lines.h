#pragma once
// Thick lines draped on a road model: a styled thick line in road
// coordinates (x the lateral distance from the axis, y the position along
// the road) turned into a triangle mesh on the surface under it, lifted
// 0.01 m along the road's up vector. The mesh is either the composed line
// itself (unclipped) or its pieces clipped to the model's asphalt
// triangles (clipped, with the LinesClipping switch).
//
// The road model keeps lines of its own (the dashed cross-section lines,
// the outlines and hatch of a widening taper); the user's lines hold lines
// of this class too.
#include "engine/colors.h"
#include "engine/styled_thick_line.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vialtro {

class TCSectionList;

enum TCSectionLineTag : uint8_t { ltGeneric, ltCrossSection };

// A set of line tags.
struct TCSectionLineTags {
    bool Generic = false, CrossSection = false;
    bool Contains(TCSectionLineTag Tag) const { return Tag == ltGeneric ? Generic : CrossSection; }
};

struct TCSectionLineClipVertex {
    polyra::vcTVector2 Pos{};
    polyra::vcTVector2 Tex{};
    polyra::vcTVector3 World{};
};

struct TCSectionLineTriangle {
    std::array<int32_t, 3> Indices{0, 0, 0};
    std::array<polyra::vcTVector2, 3> TexCoords{};
};

class TCSectionLine : public polyra::TStyledThickLine {
public:
    explicit TCSectionLine(TCSectionList* AOwner);

    // The edges of the clipping triangle, (a, b, c) with a x + b y + c >= 0
    // inside.
    std::array<polyra::vcTVector3, 3> ClipEdges{};
    std::vector<TCSectionLineClipVertex> ClipVerticesA, ClipVerticesB;
    int32_t ClipVertexACount = 0, ClipVertexBCount = 0;
    TCSectionList* Owner;
    TCSectionLineTag Tag = ltGeneric;
    polyra::vcTColor4 Color{1, 1, 1, 1};
    std::vector<TCSectionLineClipVertex> CSectionVertices;
    int32_t CSectionVertexCount = 0;
    std::vector<TCSectionLineTriangle> CSectionTriangles;
    int32_t CSectionTriangleCount = 0;

    // Rebuilds the mesh when the line is invalidated.
    void Generate();
    // The mesh vertex of a road point, shared with one within 1e-9 in both
    // coordinates.
    int32_t NewGeoVertex(const polyra::vcTVector2& V);
    void NewGeoTriangle(int32_t Index1, int32_t Index2, int32_t Index3, const polyra::vcTVector2& T1,
                        const polyra::vcTVector2& T2, const polyra::vcTVector2& T3);
    // Appends to work list B.
    void AddClipVertex(const TCSectionLineClipVertex& P);
    // Clips the triangle against ClipEdges; true when a piece of twice its
    // area above 1e-9 remains in work list A.
    bool ClipTriangle(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2, const polyra::vcTVector2& P3,
                      const polyra::vcTVector2& T1, const polyra::vcTVector2& T2, const polyra::vcTVector2& T3);
    // The line through P1 and P2 with its left side inside: the unit
    // normal (-dy, dx) and c = -n . P1.
    static polyra::vcTVector3 GetLineFromPoints(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2);
    void GenerateU();
    void GenerateC();

private:
    // Mesh vertices by their position rounded to a grid far coarser than
    // the sharing tolerance: a match lies in the cell or a neighbour.
    std::unordered_map<uint64_t, std::vector<int32_t>> VertexGrid;
    void ClearMesh();
};

}  // namespace vialtro
