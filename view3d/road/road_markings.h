#pragma once
// Painted symbols on the road surface (arrows, texts, zebra crossings, test
// patterns): textured rectangles laid onto the triangulated road model.
//
// A marking node places its marking and its child nodes at a position and
// an angle in its parent's frame; a root is placed in road coordinates
// (X the lateral distance from the axis, negative left; Y the position
// along the road). A marking is one rectangle [0, Size.X] x [0, Size.Y] of
// its own frame whose point Origin lies at the node's position, so that its
// corner (0, 0) lies at -Origin in the node's frame.
//
// Generation turns the rectangle into 3D vertices and triangles lifted
// 0.01 m above the road surface, either by sampling the road at a grid of
// cells (uniform mode) or by clipping the road model's asphalt triangles
// against the rectangle (clipped mode, the default). Clipping looks only at
// the asphalt triangles whose road coordinates overlap the rectangle's
// (a station index kept by the model), in model order, so the output is
// that of a test of every triangle.
//
// Any setter of a node or marking invalidates the whole tree; the next
// Generate of the root regenerates it. A singular node transform in
// clipped mode raises "Cannot invert 3x3 matrix".
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TCSectionList;
class TCSectionMarkingNode;

struct TCSectionMarkingClipVertex {
    polyra::vcTVector2 Pos{};
    polyra::vcTVector2 Tex{};
    polyra::vcTVector3 World{};
};

// Indices into the marking's Vertices (uniform and clipped geometry mode),
// or into the road model's vertices with the texture coordinates of the
// three corners (clipped texture mode).
struct TCSectionMarkingTriangle {
    std::array<int32_t, 3> Indices{0, 0, 0};
    std::vector<polyra::vcTVector2> TexCoords;
};

// One clipped piece of a road triangle (at most seven vertices).
class TCSectionMarkingPolygon {
public:
    std::array<int32_t, 8> Indices{};
    int32_t IndexCount = 0;
    void AddVertex(int32_t Index);
};

class TCSectionMarking {
public:
    TCSectionMarking(TCSectionList* AOwner, TCSectionMarkingNode* ANode);
    TCSectionMarking(const TCSectionMarking&) = delete;
    TCSectionMarking& operator=(const TCSectionMarking&) = delete;

    TCSectionMarkingNode* Node() const { return FNode; }
    const polyra::vcTVector2& Origin() const { return FOrigin; }
    const polyra::vcTVector2& Size() const { return FSize; }
    const std::string& Texture() const { return FTexture; }
    const polyra::vcTVector2& TexCoord(int32_t I) const { return FTexCoords.at(size_t(I)); }
    void SetNode(TCSectionMarkingNode* Value);
    void SetOrigin(const polyra::vcTVector2& Value);
    void SetSize(const polyra::vcTVector2& Value);
    // The texture's resource name.
    void SetTexture(const std::string& Value);
    void SetTexCoord(int32_t I, const polyra::vcTVector2& Value);

    TCSectionList* Owner;
    polyra::vcTColor4 Color{1, 1, 1, 1};

    // The cell being clipped against: P1 the minimum, P2 the maximum corner.
    polyra::vcTRectangle ClipRectangle{};
    std::vector<TCSectionMarkingClipVertex> ClipVerticesA, ClipVerticesB;
    int32_t ClipVertexACount = 0, ClipVertexBCount = 0;

    // Generated: in Vertices, Pos is the texture coordinate and World the
    // lifted 3D position.
    std::vector<TCSectionMarkingClipVertex> Vertices;
    int32_t VertexCount = 0;
    std::vector<TCSectionMarkingTriangle> Triangles;
    int32_t TriangleCount = 0;
    std::vector<std::unique_ptr<TCSectionMarkingPolygon>> Polygons;

    void Generate(const polyra::vcTMatrix3& NodeTransform);
    void GenerateU(const polyra::vcTMatrix3& T);
    void GenerateC(const polyra::vcTMatrix3& T);
    // The texture coordinate of a point of the rectangle in the marking's frame.
    polyra::vcTVector2 TransformTexCoord(const polyra::vcTVector2& T) const;
    int32_t NewGeoVertexU(const TCSectionMarkingClipVertex& V);
    int32_t NewGeoVertexC(const TCSectionMarkingClipVertex& V);
    void NewGeoTriangle(int32_t Index1, int32_t Index2, int32_t Index3);
    void NewTexTriangle(int32_t Index1, int32_t Index2, int32_t Index3, const polyra::vcTVector2& T1,
                        const polyra::vcTVector2& T2, const polyra::vcTVector2& T3);
    // Appends to work list B.
    void AddClipVertex(const TCSectionMarkingClipVertex& P);
    // Clips the triangle (marking-frame corners P, 3D corners W) against
    // ClipRectangle; true when a counter-clockwise piece of positive area
    // remains in work list A.
    bool ClipTriangle(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2, const polyra::vcTVector2& P3,
                      const polyra::vcTVector3& W1, const polyra::vcTVector3& W2, const polyra::vcTVector3& W3);

private:
    TCSectionMarkingNode* FNode;
    polyra::vcTVector2 FOrigin{};
    polyra::vcTVector2 FSize{};
    std::string FTexture;
    std::array<polyra::vcTVector2, 2> FTexCoords{};

    void Invalidate();
    void Clear();
};

class TCSectionMarkingNode {
public:
    TCSectionMarkingNode(TCSectionList* AOwner, TCSectionMarkingNode* AParent);
    TCSectionMarkingNode(const TCSectionMarkingNode&) = delete;
    TCSectionMarkingNode& operator=(const TCSectionMarkingNode&) = delete;
    ~TCSectionMarkingNode();

    TCSectionMarkingNode* Parent() const { return FParent; }
    const polyra::vcTVector2& Position() const { return FPosition; }
    double Angle() const { return FAngle; }
    TCSectionMarking* Marking() const { return FMarking.get(); }
    bool Invalidated() const { return FInvalidated; }
    void SetParent(TCSectionMarkingNode* Value);
    void SetPosition(const polyra::vcTVector2& Value);
    void SetAngle(double Value);
    // Takes ownership; null removes the marking.
    void SetMarking(std::unique_ptr<TCSectionMarking> Value);
    // A new marking of this node, owned by it.
    TCSectionMarking* NewMarking();

    TCSectionList* Owner;
    std::vector<std::unique_ptr<TCSectionMarkingNode>> Nodes;
    int32_t TotalTriangles = 0;

    TCSectionMarkingNode* NewNode();
    TCSectionMarkingNode* NewNode(const polyra::vcTVector2& APosition, double AAngle);
    // Invalidates the whole tree: this node, its ancestors and descendants.
    void Invalidate();
    void Generate(const polyra::vcTMatrix3& ParentTransform);
    bool ContainsPoint(const polyra::vcTMatrix3& ParentTransform, const polyra::vcTVector2& P) const;

private:
    TCSectionMarkingNode* FParent;
    polyra::vcTVector2 FPosition{};
    double FAngle = 0;
    std::unique_ptr<TCSectionMarking> FMarking;
    bool FInvalidated = true;

    polyra::vcTMatrix3 NodeTransform(const polyra::vcTMatrix3& ParentTransform) const;
};

}  // namespace vialtro
