#pragma once
// vcTTriangleMesh, the engine's indexed 3D triangle list: vertices and faces,
// each face with a material colour, a colour, normal and texture coordinate
// per corner, a face normal and a smoothing-group mask. Model readers, the
// mesh generators and the 3D work windows build such meshes, weld coincident
// vertices, generate flat or smoothed normals and planar texture coordinates,
// light the corner colours on the processor, merge meshes and extrude flat
// outlines into solids.
//
// Counts, not array lengths, are authoritative until Finalize trims the
// arrays. A face whose index (after the negative-index rule) lies outside the
// vertices is refused with a debug message, so drawing, lighting and welding
// never read past the vertex array.
#include "engine/colors.h"
#include "engine/line_mesh.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace polyra {

struct vcTFace3 {
    vcTColor4 MaterialColor{};
    int32_t V[3] = {0, 0, 0};  // counter-clockwise seen from the front
    vcTVector3 Normal{};
    vcTVector3 Normals[3]{};
    vcTColor4 Colors[3]{};
    vcTVector2 TexCoords[3]{};
    uint32_t SmoothingGroups = 0;
};

using vcTArrayOfFaces = std::vector<vcTFace3>;
// Only V of an edge record is used.
using vcTArrayOfEdges = std::vector<vcTLine3>;

// A chain of edges: vertex indices in drawing order, with per point the arc
// length L (plus 10 × the strip's place in its list) and the fraction U of
// the strip's length (MarkLineStrips).
class vcTMeshLineStrip {
public:
    std::vector<int32_t> Points;
    int32_t PointCount = 0;
    std::vector<double> L;
    std::vector<double> U;

    void AddPoint(int32_t Index)
    {
        if (int32_t(Points.size()) <= PointCount)
            Points.resize(Points.size() + 8);
        Points[size_t(PointCount++)] = Index;
    }
};

using vcTMeshLineStripList = std::vector<std::unique_ptr<vcTMeshLineStrip>>;

class vcTTriangleMesh {
public:
    vcTTriangleMesh();
    ~vcTTriangleMesh();
    vcTTriangleMesh(const vcTTriangleMesh&) = delete;
    vcTTriangleMesh& operator=(const vcTTriangleMesh&) = delete;

    vcTArrayOfVertices Vertices;
    int32_t VertexCount = 0;
    vcTArrayOfEdges Edges;
    int32_t EdgeCount = 0;
    vcTArrayOfFaces Faces;
    int32_t FaceCount = 0;
    vcTAxisAlignedBox3 BoundingBox{};
    vcTVector3 Size{};
    bool Monochrome = true;
    vcTColor4 MaterialColor{1, 1, 1, 1};
    bool Compiled = false;
    uint32_t OpenGLListId = 0;
    // Made by GetLineStrips; null until then.
    std::unique_ptr<vcTMeshLineStripList> LineStrips;
    bool SmoothNormals = false;
    // The largest angle (radians) between face normals still smoothed together.
    double SmoothThreshold = 0.7853981633974483;

    // Counts to 0 (arrays kept), box, Size, Monochrome and MaterialColor as a
    // new line mesh; strips, display list and smoothing settings untouched.
    void Clear();
    void SetMaterialColor(const vcTColor4& AMaterialColor);
    void AddVertex(double X, double Y, double Z);
    void AddVertex(const vcTVector3& V);
    void AddFace(int32_t V0, int32_t V1, int32_t V2, uint32_t SmoothingGroups);
    void AddFace(int32_t V0, int32_t V1, int32_t V2, const vcTVector2& T0, const vcTVector2& T1,
                 const vcTVector2& T2, uint32_t SmoothingGroups);
    void AddFace(int32_t V0, int32_t V1, int32_t V2, const vcTColor4& AMaterialColor, const vcTVector2& T0,
                 const vcTVector2& T1, const vcTVector2& T2, uint32_t SmoothingGroups);
    // A polygon as a fan from V[0]; fewer than three indices add nothing.
    void AddFace(const std::vector<int32_t>& V, uint32_t SmoothingGroups);
    // The same fan with corner texture coordinates; an empty T is the form
    // above, otherwise T must be as long as V (else nothing is added).
    void AddFace(const std::vector<int32_t>& V, const std::vector<vcTVector2>& T, uint32_t SmoothingGroups);
    void ReorderVertices();
    // Triangulates the vertices as one simple polygon in the x-y plane
    // (Direction 1: clockwise with y up, -1: counter-clockwise); the
    // tessellator's "Tesselation failed" reaches the caller, no face added.
    void Tesselate(int Direction);
    // Turns the vertices, a closed outline in index order with its faces as
    // the cap, into a solid moved by D × Length.
    void Extrude(const vcTVector3& D, double Length);
    void Transform(const vcTMatrix4& M);
    void Project(double D);
    void RemoveDuplicates();
    void CalculateCenters() {}
    void CalculateBoundingBox();
    void GenerateNormals();
    void GenerateTexCoords(double Scale);
    void Finalize();
    void SetColorsFromMaterials();
    void SetColorsToBlack();
    void LightAmbient(const vcTColor4& Color, double Intensity);
    void LightDirectional(const vcTVector3& Direction, const vcTColor4& Color, double Intensity);
    void LightPoint(const vcTVector3& Position, double Attenuation, const vcTColor4& Color, double Intensity);
    void MergeWith(const vcTTriangleMesh& OtherMesh, const vcTMatrix4& M);
    void MergeWith(const vcTTriangleMesh& OtherMesh);
    void FlipNormals();
    void SortFaces(const vcTVector3&) {}
    // The tangent basis (t, b, n) as columns; none when a texture edge has
    // zero length.
    static std::optional<vcTMatrix3> GetTangentBasis(const vcTVector3& V0, const vcTVector3& V1,
                                                     const vcTVector3& V2, const vcTVector2& T0,
                                                     const vcTVector2& T1, const vcTVector2& T2);
    void GetTangentBases() {}

    // Edges, strips and drawing (triangle_mesh_edges.cpp, triangle_mesh_render.cpp).
    // The edge list of every distinct edge, in the order first met.
    void GenerateEdges();
    // The edge list of the feature edges: those of one face or of three or
    // more, between two colours, or where the face normals, folded to 0..90
    // degrees, are LineThreshold radians or more apart. Needs current face
    // normals.
    void GetEdges(double LineThreshold);
    // A new line mesh of every edge; the edge list is released and this mesh
    // finalized.
    std::unique_ptr<vcTLineMesh> GetLineMesh();
    // A new strip appended to LineStrips; null (and a debug message) while
    // there is no list (before GetLineStrips).
    vcTMeshLineStrip* AddLineStrip();
    // Chains the edge list into strips (a new list), then MarkLineStrips.
    void GetLineStrips();
    void MarkLineStrips();
    // Through the current OpenGL context; nothing without one.
    void GenerateDisplayList();
    void ReleaseDisplayList();
    void Render(vcTMeshRenderFlags Flags) const;
    // Through the engine's 3D immediate mode into the current viewport, a
    // face in the colour of its first corner (Render1, Render2, and the S
    // forms multiplied by C); Sorted takes the faces of the sorted-face list.
    void Render0(bool Sorted) const;
    void RenderT(bool Sorted) const;
    void Render1(bool Sorted) const;
    void Render2(bool Sorted) const;
    void Render1S(const vcTColor4& C, bool Sorted) const;
    void Render2S(const vcTColor4& C, bool Sorted) const;
    void RenderPoints() const;
    void RenderWireframe() const;
    // The strips up to U (of their fraction when Coordinated, else of L).
    void RenderWireframeStrips(double U, bool Coordinated) const;
    void RenderReflection1(const vcTMatrix4& ViewTransform, double ReflectionScale) const;
    void RenderReflection2(const vcTVector3& ViewPos, double ReflectionScale) const;

private:
    bool TakeIndex(int32_t& V) const;
    void AppendEdge(int32_t V0, int32_t V1);
    // A vertex, or not-a-number for an index outside the vertices (an edge
    // list or strip made before the vertices were welded or cleared).
    vcTVector3 VertexOrNaN(int32_t I) const;
    template <class TFaceSetup, class TCornerSetup>
    void RenderFaces(bool Sorted, TFaceSetup FaceSetup, TCornerSetup CornerSetup) const;
};

// The engine's sorted-face list: face indices in drawing order for the
// Sorted forms of drawing. Made at engine start-up and freed at shut-down;
// nothing fills it, so it stays empty.
void vcCreateSortedFaceList();
void vcFreeSortedFaceList();
const std::vector<int32_t>* vcSortedFaceList();

}  // namespace polyra
