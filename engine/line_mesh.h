#pragma once
// vcTLineMesh, the engine's indexed 3D line list: vertices and lines between
// vertex indices, each line with a material colour and a colour, normal and
// texture coordinate per end. Grids, boxes, outlines and vector text are
// built as line meshes, transformed, merged, lit on the processor and drawn
// through OpenGL.
//
// Counts, not array lengths, are authoritative until Finalize trims the
// arrays. A line whose index (after the negative-index rule) lies outside the
// vertices is refused with a debug message, so drawing, lighting and welding
// never read past the vertex array.
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace polyra {

struct vcTLine3 {
    vcTColor4 MaterialColor{};
    int32_t V[2] = {0, 0};
    vcTVector3 Normal{};
    vcTVector3 Normals[2]{};
    vcTColor4 Colors[2]{};
    vcTVector2 TexCoords[2]{};
};

using vcTArrayOfVertices = std::vector<vcTVector3>;
using vcTArrayOfLines = std::vector<vcTLine3>;

enum vcTMeshRenderFlag : uint8_t { vcrfColors, vcrfNormals, vcrfTexCoords };
using vcTMeshRenderFlags = uint8_t;  // bit n for ordinal n
constexpr vcTMeshRenderFlags vcMeshRenderFlag(vcTMeshRenderFlag F) { return vcTMeshRenderFlags(1u << F); }

class vcTTriangleMesh;

class vcTLineMesh {
public:
    vcTLineMesh();

    vcTArrayOfVertices Vertices;
    int32_t VertexCount = 0;
    vcTArrayOfLines Lines;
    int32_t LineCount = 0;
    vcTAxisAlignedBox3 BoundingBox{};
    vcTVector3 Size{};
    bool Monochrome = true;
    vcTColor4 MaterialColor{1, 1, 1, 1};

    void Clear();
    void SetMaterialColor(const vcTColor4& AMaterialColor);
    void AddVertex(double X, double Y, double Z);
    void AddVertex(const vcTVector3& V);
    void AddLine(int32_t V0, int32_t V1);
    void AddLine(int32_t V0, int32_t V1, const vcTColor4& AMaterialColor);
    void AddLine(std::initializer_list<int32_t> V);
    void AddLine(const std::vector<int32_t>& V);
    void ReorderVertices();
    void Transform(const vcTMatrix4& M);
    void Project(double D);
    void RemoveDuplicates();
    void CalculateBoundingBox();
    void Finalize();
    void SetColorsFromMaterials();
    void SetColorsToBlack();
    void LightAmbient(const vcTColor4& Color, double Intensity);
    void LightDirectional(const vcTVector3& Direction, const vcTColor4& Color, double Intensity);
    void LightPoint(const vcTVector3& Position, double Attenuation, const vcTColor4& Color, double Intensity);
    void MergeWith(const vcTLineMesh& OtherMesh, const vcTMatrix4& M);
    void MergeWith(const vcTLineMesh& OtherMesh);
    // The triangle mesh's vertices and one line per entry of its edge list
    // (none without one), in this mesh's MaterialColor.
    void MergeWith(const vcTTriangleMesh& OtherMesh, const vcTMatrix4& M);
    void MergeWith(const vcTTriangleMesh& OtherMesh);
    // Draws through the current OpenGL context as GL_LINES; nothing without one.
    void Render(vcTMeshRenderFlags Flags) const;

private:
    void AddLines(const int32_t* V, std::size_t N);
};

// The light a line end or face corner receives: the material colour
// modulated by Color, its red, green and blue times Intensity × K, its alpha
// the modulated alpha.
vcTColor4 vcMeshLightContribution(const vcTColor4& MaterialColor, const vcTColor4& Color, double Intensity, double K);

// The growth rule of the mesh arrays: the new length for an array whose
// length does not exceed Count.
int32_t vcMeshGrowLength(int32_t Count);

}  // namespace polyra
