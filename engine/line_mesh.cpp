/*
 * Builds, edits, lights and draws a list of lines that refer to shared vertices by index. Vertices
 * have to be added before the lines that use them, because AddLine checks indices against the
 * current VertexCount. Adding geometry leaves the bounding box stale until Transform, Project,
 * CalculateBoundingBox or Finalize recomputes it. The light methods add to the colours already at
 * the line ends, and Render sends those colours to OpenGL when asked to.
 */
#include "engine/line_mesh.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/mesh_welding.h"
#include "engine/triangle_mesh.h"
#include "engine/utils.h"
#include "engine/vectors.h"


namespace polyra {

// The result exceeds Count, so an array resized to it has room for element Count. Steps widen with
// size: from empty the lengths run 1, 2, 3, 4, 8, 12, 16, 32 and so on by 16 to 256, then 512, 768
// and on by 256.
int32_t vcMeshGrowLength(int32_t Count)
{
    if (Count <= 3)
        return Count + 1;
    if (Count <= 15)
        return Count + 4;
    if (Count <= 255)
        return Count + 16;
    return Count + 256;
}

vcTLineMesh::vcTLineMesh() { Clear(); }

// Resets the counts but keeps the arrays at their length, so a refilled mesh reuses their memory.
// Elements past the counts are leftovers and must not be read.
void vcTLineMesh::Clear()
{
    VertexCount = 0;
    LineCount = 0;
    vcMeshVertexBounds(Vertices, 0, BoundingBox);
    Size = vcVector3(0, 0, 0);
    Monochrome = true;
    MaterialColor = vcColor4(1, 1, 1, 1);
}

void vcTLineMesh::SetMaterialColor(const vcTColor4& AMaterialColor)
{
    if (vcColor4Same(AMaterialColor, MaterialColor, 0))
        return;
    MaterialColor = AMaterialColor;
    // Lines already present keep the colour they were added with, so a new colour makes the mesh
    // mixed. In a mesh without lines the change leaves Monochrome as it is.
    if (LineCount > 0)
        Monochrome = false;
}

void vcTLineMesh::AddVertex(double X, double Y, double Z) { AddVertex(vcVector3(X, Y, Z)); }

void vcTLineMesh::AddVertex(const vcTVector3& V) { vcAppendMeshVertex(Vertices, VertexCount, V); }

void vcTLineMesh::AddLine(int32_t V0, int32_t V1) { AddLine(V0, V1, MaterialColor); }

void vcTLineMesh::AddLine(int32_t V0, int32_t V1, const vcTColor4& AMaterialColor)
{
    // Negative indices count back from the newest vertex: with 8 vertices, -1 becomes 7 and -8
    // becomes 0, while -9 becomes -1 and is refused below.
    if (V0 < 0)
        V0 += VertexCount;
    if (V1 < 0)
        V1 += VertexCount;
    if (V0 < 0 || V0 >= VertexCount || V1 < 0 || V1 >= VertexCount) {
        vcDebugOutput("Line mesh: vertex index out of range");
        return;
    }
    // Also holds after Finalize has trimmed the array, so lines can still be added then.
    if (int32_t(Lines.size()) <= LineCount)
        Lines.resize(size_t(vcMeshGrowLength(LineCount)));
    vcTLine3& line = Lines[size_t(LineCount++)];
    line.MaterialColor = AMaterialColor;
    line.V[0] = V0;
    line.V[1] = V1;
    // Both ends start at the full material colour; call SetColorsToBlack before lighting if the
    // lights alone should decide the result.
    line.Colors[0] = AMaterialColor;
    line.Colors[1] = AMaterialColor;
    if (!vcColor4Same(AMaterialColor, MaterialColor, 0))
        Monochrome = false;
}

void vcTLineMesh::AddLines(const int32_t* V, size_t N)
{
    for (size_t k = 0; k + 1 < N; ++k)
        AddLine(V[k], V[k + 1]);
}

void vcTLineMesh::AddLine(std::initializer_list<int32_t> V) { AddLines(V.begin(), V.size()); }
void vcTLineMesh::AddLine(const std::vector<int32_t>& V) { AddLines(V.data(), V.size()); }

// Reverses the direction of each line by its indices alone; colours, normals and texture
// coordinates keep their slots.
void vcTLineMesh::ReorderVertices()
{
    for (int32_t i = 0; i < LineCount; ++i)
        std::swap(Lines[size_t(i)].V[0], Lines[size_t(i)].V[1]);
}

// Only the vertices pass through M; the normals stored in the lines are not touched.
void vcTLineMesh::Transform(const vcTMatrix4& M)
{
    vcTransformMeshVertices(Vertices, VertexCount, M);
    CalculateBoundingBox();
}

void vcTLineMesh::Project(double D)
{
    vcProjectMeshVertices(Vertices, VertexCount, D);
    CalculateBoundingBox();
}

void vcTLineMesh::RemoveDuplicates()
{
    const std::vector<int32_t> number = vcWeldMeshVertices(Vertices, VertexCount);
    for (int32_t i = 0; i < LineCount; ++i)
        for (int32_t& v : Lines[size_t(i)].V)
            v = number[size_t(v)];
}

void vcTLineMesh::CalculateBoundingBox()
{
    if (VertexCount == 0) {
        BoundingBox.P1 = vcVector3(0, 0, 0);
        BoundingBox.P2 = vcVector3(0, 0, 0);
        return;
    }
    vcMeshVertexBounds(Vertices, VertexCount, BoundingBox);
    Size = vcVector3Subtract(BoundingBox.P2, BoundingBox.P1);
}

void vcTLineMesh::Finalize()
{
    CalculateBoundingBox();
    Vertices.resize(size_t(VertexCount));
    Lines.resize(size_t(LineCount));
}

void vcTLineMesh::SetColorsFromMaterials()
{
    for (int32_t i = 0; i < LineCount; ++i) {
        vcTLine3& l = Lines[size_t(i)];
        l.Colors[0] = l.Colors[1] = l.MaterialColor;
    }
}

// Gives the light methods a zero to add to. All ends are now equal, hence Monochrome.
void vcTLineMesh::SetColorsToBlack()
{
    for (int32_t i = 0; i < LineCount; ++i)
        Lines[size_t(i)].Colors[0] = Lines[size_t(i)].Colors[1] = vcColor4(0, 0, 0, 1);
    Monochrome = true;
}

// The result is not limited here; the light methods clamp when they add it to an end's colour.
vcTColor4 vcMeshLightContribution(const vcTColor4& MaterialColor, const vcTColor4& Color, double Intensity, double K)
{
    const vcTColor4 a = vcColor4Modulate(MaterialColor, Color);
    return vcColor4(a.R * Intensity * K, a.G * Intensity * K, a.B * Intensity * K, a.A);
}

namespace {

vcTColor4 Contribution(const vcTLine3& Line, const vcTColor4& Color, double Intensity, double K)
{
    return vcMeshLightContribution(Line.MaterialColor, Color, Intensity, K);
}

}  // namespace

void vcTLineMesh::LightAmbient(const vcTColor4& Color, double Intensity)
{
    for (int32_t i = 0; i < LineCount; ++i) {
        vcTLine3& l = Lines[size_t(i)];
        // Ambient light ignores normals and position, so one contribution serves both ends.
        const vcTColor4 c = Contribution(l, Color, Intensity, 1);
        for (vcTColor4& end : l.Colors)
            end = vcColor4AddClamped(end, c);
    }
}

void vcTLineMesh::LightDirectional(const vcTVector3& Direction, const vcTColor4& Color, double Intensity)
{
    for (int32_t i = 0; i < LineCount; ++i) {
        vcTLine3& l = Lines[size_t(i)];
        for (int j = 0; j < 2; ++j) {
            // Direction points the way the light travels, so a negative product means the normal
            // faces the light. A normal (0, 0, 1) under direction (0, 0, -1) gives d = -1 and full
            // strength K = 1. Nothing is normalised here: the lengths of both vectors scale the
            // light.
            const double d = vcVector3Dot(l.Normals[j], Direction);
            if (d < 0)
                l.Colors[j] = vcColor4AddClamped(l.Colors[j], Contribution(l, Color, Intensity, -d));
        }
    }
    Monochrome = false;
}

void vcTLineMesh::LightPoint(const vcTVector3& Position, double Attenuation, const vcTColor4& Color,
                             double Intensity)
{
    for (int32_t i = 0; i < LineCount; ++i) {
        vcTLine3& l = Lines[size_t(i)];
        for (int j = 0; j < 2; ++j) {
            const vcTVector3 e = vcVector3Subtract(Position, Vertices[size_t(l.V[j])]);
            const double h = vcVector3Length(e);
            // A light exactly on the vertex has no direction, and 1 / h would divide by zero; that
            // end receives nothing.
            if (h == 0)
                continue;
            // Here e runs from the vertex to the light, so a positive product means facing it. The
            // strength falls with the square of the distance: Attenuation 4, h = 2 and c = 0.5
            // give K = 4 / 4 * 0.5 = 0.5.
            const double c = vcVector3Dot(l.Normals[j], vcVector3Scale(e, 1 / h));
            if (c > 0)
                l.Colors[j] =
                    vcColor4AddClamped(l.Colors[j], Contribution(l, Color, Intensity, Attenuation / (h * h) * c));
        }
    }
    Monochrome = false;
}

void vcTLineMesh::MergeWith(const vcTLineMesh& OtherMesh, const vcTMatrix4& M)
{
    const int32_t b = VertexCount;
    const int32_t vertices = OtherMesh.VertexCount, lines = OtherMesh.LineCount;
    for (int32_t i = 0; i < vertices; ++i)
        AddVertex(vcMatrix4TransformPoint(M, OtherMesh.Vertices[size_t(i)]));
    for (int32_t i = 0; i < lines; ++i) {
        const vcTLine3& l = OtherMesh.Lines[size_t(i)];
        // Just the indices and the material colour go over. AddLine sets the end colours from the
        // material, so light already computed on the other mesh is not carried along.
        AddLine(b + l.V[0], b + l.V[1], l.MaterialColor);
    }
}

void vcTLineMesh::MergeWith(const vcTLineMesh& OtherMesh) { MergeWith(OtherMesh, vcMatrix4Identity()); }

void vcTLineMesh::MergeWith(const vcTTriangleMesh& OtherMesh, const vcTMatrix4& M)
{
    const int32_t b = VertexCount;
    const int32_t vertices = OtherMesh.VertexCount, edges = OtherMesh.EdgeCount;
    for (int32_t i = 0; i < vertices; ++i)
        AddVertex(vcMatrix4TransformPoint(M, OtherMesh.Vertices[size_t(i)]));
    for (int32_t i = 0; i < edges; ++i) {
        const vcTLine3& e = OtherMesh.Edges[size_t(i)];
        AddLine(b + e.V[0], b + e.V[1]);
    }
}

void vcTLineMesh::MergeWith(const vcTTriangleMesh& OtherMesh) { MergeWith(OtherMesh, vcMatrix4Identity()); }

void vcTLineMesh::Render(vcTMeshRenderFlags Flags) const
{
    // Contexts without the fixed-function calls may leave glBegin null, so both conditions are
    // checked.
    if (!vcIsOpenGLContext() || !vcGL.glBegin)
        return;
    const bool colors = Flags & vcMeshRenderFlag(vcrfColors), normals = Flags & vcMeshRenderFlag(vcrfNormals),
               tex = Flags & vcMeshRenderFlag(vcrfTexCoords);
    vcGL.glBegin(GL_LINES);
    for (int32_t i = 0; i < LineCount; ++i) {
        const vcTLine3& l = Lines[size_t(i)];
        for (int j = 0; j < 2; ++j) {
            // Colour, normal and texture coordinate must precede glVertex3f, which emits the
            // vertex with the attributes current at that moment. Those not asked for by Flags keep
            // whatever value the context holds.
            if (colors)
                vcGL.glColor4f(float(l.Colors[j].R), float(l.Colors[j].G), float(l.Colors[j].B),
                               float(l.Colors[j].A));
            if (normals)
                vcGL.glNormal3f(float(l.Normals[j].X), float(l.Normals[j].Y), float(l.Normals[j].Z));
            if (tex)
                vcGL.glTexCoord2f(float(l.TexCoords[j].X), float(l.TexCoords[j].Y));
            const vcTVector3& v = Vertices[size_t(l.V[j])];
            vcGL.glVertex3f(float(v.X), float(v.Y), float(v.Z));
        }
    }
    vcGL.glEnd();
}

}  // namespace polyra
