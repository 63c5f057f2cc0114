/*
 * Builds an indexed triangle mesh, derives its bounds, normals and texture coordinates, and bakes
 * lighting into corner colours. Vertices and Faces may be longer than VertexCount and FaceCount,
 * which mark the live entries, so loops go by the counts. Vertices must be added before the faces
 * that name them. Finalize then welds vertices, computes box and normals and trims the arrays. The
 * directional and point lights read corner normals, so they come after that, and each light adds
 * to the colours already there.
 */
#include "engine/triangle_mesh.h"

#include "engine/matrices.h"
#include "engine/mesh_scratch.h"
#include "engine/mesh_welding.h"
#include "engine/tesselation.h"
#include "engine/mesh_adjacency.h"
#include "engine/utils.h"
#include "engine/vectors.h"

#include <cmath>

namespace polyra {

vcTTriangleMesh::vcTTriangleMesh() { Clear(); }

vcTTriangleMesh::~vcTTriangleMesh() = default;

// Resets the counts but leaves the arrays at their length, so a mesh that is cleared and refilled
// reuses the slots it has.
void vcTTriangleMesh::Clear()
{
    VertexCount = 0;
    EdgeCount = 0;
    FaceCount = 0;
    vcMeshVertexBounds(Vertices, 0, BoundingBox);
    Size = vcVector3(0, 0, 0);
    Monochrome = true;
    MaterialColor = vcColor4(1, 1, 1, 1);
}

// Sets the colour for faces added later without one of their own; faces already present keep
// theirs. Changing it while faces exist ends Monochrome at once, before a face in the new colour
// arrives.
void vcTTriangleMesh::SetMaterialColor(const vcTColor4& AMaterialColor)
{
    if (vcColor4Same(AMaterialColor, MaterialColor, 0))
        return;
    MaterialColor = AMaterialColor;
    if (FaceCount > 0)
        Monochrome = false;
}

void vcTTriangleMesh::AddVertex(double X, double Y, double Z) { AddVertex(vcVector3(X, Y, Z)); }

void vcTTriangleMesh::AddVertex(const vcTVector3& V) { vcAppendMeshVertex(Vertices, VertexCount, V); }

// Resolves a negative index from the end of the vertices added so far, then checks the range. With
// 8 vertices, -1 becomes 7, while -9 becomes -1 and fails. V is changed even on failure, so
// AddFace passes its own by-value copies.
bool vcTTriangleMesh::TakeIndex(int32_t& V) const
{
    if (V < 0)
        V += VertexCount;
    return V >= 0 && V < VertexCount;
}

void vcTTriangleMesh::AddFace(int32_t V0, int32_t V1, int32_t V2, uint32_t SmoothingGroups)
{
    const vcTVector2 zero = vcVector2(0, 0);
    AddFace(V0, V1, V2, MaterialColor, zero, zero, zero, SmoothingGroups);
}

void vcTTriangleMesh::AddFace(int32_t V0, int32_t V1, int32_t V2, const vcTVector2& T0, const vcTVector2& T1,
                              const vcTVector2& T2, uint32_t SmoothingGroups)
{
    AddFace(V0, V1, V2, MaterialColor, T0, T1, T2, SmoothingGroups);
}

void vcTTriangleMesh::AddFace(int32_t V0, int32_t V1, int32_t V2, const vcTColor4& AMaterialColor,
                              const vcTVector2& T0, const vcTVector2& T1, const vcTVector2& T2,
                              uint32_t SmoothingGroups)
{
    // A bad index drops the face before FaceCount moves, so the mesh stays consistent. In a fan
    // only the triangle concerned is lost.
    if (!TakeIndex(V0) || !TakeIndex(V1) || !TakeIndex(V2)) {
        vcDebugOutput("Triangle mesh: vertex index out of range");
        return;
    }
    // Growing may move the array, so it has to happen before the reference f is taken.
    if (int32_t(Faces.size()) <= FaceCount)
        Faces.resize(size_t(vcMeshGrowLength(FaceCount)));
    vcTFace3& f = Faces[size_t(FaceCount++)];
    f.MaterialColor = AMaterialColor;
    f.V[0] = V0;
    f.V[1] = V1;
    f.V[2] = V2;
    // The slot may hold a face from before a Clear. Corner normals stay zero until GenerateNormals
    // or Finalize runs; corner colours start as the material.
    for (int k = 0; k < 3; ++k) {
        f.Normals[k] = vcVector3(0, 0, 0);
        f.Colors[k] = AMaterialColor;
    }
    f.TexCoords[0] = T0;
    f.TexCoords[1] = T1;
    f.TexCoords[2] = T2;
    f.SmoothingGroups = SmoothingGroups;
    if (!vcColor4Same(AMaterialColor, MaterialColor, 0))
        Monochrome = false;
}

// Fans the polygon around its first corner: four corners give (V0, V1, V2) and (V0, V2, V3). The
// fan fits convex polygons, and fewer than three corners add nothing.
void vcTTriangleMesh::AddFace(const std::vector<int32_t>& V, uint32_t SmoothingGroups)
{
    for (size_t k = 1; k + 1 < V.size(); ++k)
        AddFace(V[0], V[k], V[k + 1], SmoothingGroups);
}

void vcTTriangleMesh::AddFace(const std::vector<int32_t>& V, const std::vector<vcTVector2>& T,
                              uint32_t SmoothingGroups)
{
    if (T.empty()) {
        AddFace(V, SmoothingGroups);
        return;
    }
    if (T.size() != V.size()) {
        vcDebugOutput("Triangle mesh: texture coordinates do not match the corners");
        return;
    }
    for (size_t k = 1; k + 1 < V.size(); ++k)
        AddFace(V[0], V[k], V[k + 1], T[0], T[k], T[k + 1], SmoothingGroups);
}

// Exchanging the outer corners reverses the winding, and with it the direction of the normals
// computed later.
void vcTTriangleMesh::ReorderVertices()
{
    for (int32_t i = 0; i < FaceCount; ++i)
        std::swap(Faces[size_t(i)].V[0], Faces[size_t(i)].V[2]);
}

// Takes the vertices in order as a polygon outline in X and Y, ignoring Z, and appends the
// resulting triangles to the faces. The tesselation works on shared state, hence the clearing
// first. Its vertices are added in mesh order, so its triangle indices serve directly as mesh
// indices.
void vcTTriangleMesh::Tesselate(int Direction)
{
    ClearTessVertices();
    for (int32_t i = 0; i < VertexCount; ++i)
        AddTessVertex(Vertices[size_t(i)].X, Vertices[size_t(i)].Y);
    TesselatePolygon(Direction);
    for (int32_t t = 0; t < TessTriangleCount; ++t) {
        const auto& v = TessTriangles[size_t(t)].V;
        AddFace(v[0], v[1], v[2], 0);
    }
}

// Turns a flat outline with its faces into a closed solid: copied vertices, a far cap and side
// walls. The walls join each vertex to the next, so the vertices must be the outline in order,
// with no interior points. D is not normalised, so its length scales the depth.
void vcTTriangleMesh::Extrude(const vcTVector3& D, double Length)
{
    // Both counts are taken before anything is added; loops running to the live counts would chase
    // their own additions.
    const int32_t n = VertexCount, faces = FaceCount;
    const vcTVector3 offset = vcVector3Scale(D, Length);
    for (int32_t i = 0; i < n; ++i)
        AddVertex(vcVector3Add(Vertices[size_t(i)], offset));
    // The far cap is wound the other way so that it faces opposite to the original. v is fetched
    // anew each round because AddFace may move Faces.
    for (int32_t f = 0; f < faces; ++f) {
        const int32_t* v = Faces[size_t(f)].V;
        AddFace(n + v[2], n + v[1], n + v[0], 0);
    }
    // Two triangles per outline edge, the last edge closing the ring. With n = 4 and i = 3, next
    // is 0 and the faces are (3, 0, 4) and (3, 4, 7).
    for (int32_t i = 0; i < n; ++i) {
        const int32_t next = (i + 1) % n;
        AddFace(i, next, n + next, 0);
        AddFace(i, n + next, n + i, 0);
    }
}

// Moves positions and refreshes the box. Stored normals keep their old values until
// GenerateNormals runs again.
void vcTTriangleMesh::Transform(const vcTMatrix4& M)
{
    vcTransformMeshVertices(Vertices, VertexCount, M);
    CalculateBoundingBox();
}

void vcTTriangleMesh::Project(double D)
{
    vcProjectMeshVertices(Vertices, VertexCount, D);
    CalculateBoundingBox();
}

// The weld returns a table from old vertex index to new one, and every face corner is sent through
// it. Faces are kept even when two of their corners end up on one vertex.
void vcTTriangleMesh::RemoveDuplicates()
{
    const std::vector<int32_t> number = vcWeldMeshVertices(Vertices, VertexCount);
    for (int32_t i = 0; i < FaceCount; ++i)
        for (int32_t& v : Faces[size_t(i)].V)
            v = number[size_t(v)];
}

void vcTTriangleMesh::CalculateBoundingBox()
{
    vcMeshVertexBounds(Vertices, VertexCount, BoundingBox);
    Size = vcVector3Subtract(BoundingBox.P2, BoundingBox.P1);  // minus infinity without vertices
}

namespace {

// The faces' corners and smoothing groups as compact arrays, which the
// smoothing walks many times over: a face record is far larger.
struct TFaceCorners {
    vcTScratchArray<int32_t> Corners;  // 3 per face
    vcTScratchArray<uint32_t> Groups;

    explicit TFaceCorners(int32_t FaceCount) : Corners(size_t(FaceCount) * 3), Groups(size_t(FaceCount)) {}
};

// A face's normal and smoothing groups side by side.
struct TFaceNormal {
    vcTVector3 N;
    uint32_t Groups;
};

// Face normals, and corner normals smoothed over the faces around each
// corner's vertex that share a smoothing group and lie within the
// threshold, written to the faces in one pass.
void SmoothedNormals(vcTTriangleMesh& M, const TFaceCorners& F)
{
    const int32_t faces = M.FaceCount;
    const int32_t* corners = F.Corners.data();
    const vcTScratchArray<TFaceNormal> normals{size_t(faces)};
    const vcTVector3* v = M.Vertices.data();
    for (int32_t i = 0; i < faces; ++i) {
        const int32_t* c = corners + 3 * size_t(i);
        const vcTVector3& p0 = v[c[0]];
        normals[size_t(i)].N =
            vcVector3Normalize(vcVector3Cross(vcVector3Subtract(v[c[1]], p0), vcVector3Subtract(v[c[2]], p0)));
        normals[size_t(i)].Groups = F.Groups[size_t(i)];
    }
    // The faces of every vertex in ascending order, each once: the faces j
    // that hold the vertex of corner k of face i, met in the order a walk
    // over all j would meet them, so the sums are the same to the bit.
    const vcTVertexItems around(M.VertexCount, faces, [corners](int32_t I, int32_t* C) {
        const int32_t* c = corners + 3 * size_t(I);
        C[0] = c[0];
        C[1] = c[1];
        C[2] = c[2];
        return 3;
    });
    // Unit normals closer than the angle SmoothThreshold, in radians, have a dot product above its
    // cosine. At a threshold of 60 degrees the cosine is 0.5: faces 45 degrees apart (0.71) blend,
    // faces 90 degrees apart (0) stay sharp.
    const double threshold = std::cos(M.SmoothThreshold);
    for (int32_t i = 0; i < faces; ++i) {
        const TFaceNormal& f = normals[size_t(i)];
        vcTFace3& face = M.Faces[size_t(i)];
        face.Normal = f.N;
        for (int k = 0; k < 3; ++k) {
            // The sum starts with the face's own normal, which is why the face itself is skipped
            // below. Group 0 shares no bit with anything, so such faces stay flat.
            vcTVector3 n = f.N;
            if (f.Groups != 0) {
                const int32_t corner = corners[3 * size_t(i) + size_t(k)];
                for (const int32_t* j = around.Begin(corner); j != around.End(corner); ++j) {
                    if (*j == i)
                        continue;
                    const TFaceNormal& g = normals[size_t(*j)];
                    // Neighbours are compared with the face's own normal, not the running sum, so
                    // which ones join does not depend on their order. Each adds a unit normal,
                    // whatever its area.
                    if ((g.Groups & f.Groups) != 0 && threshold < vcVector3Dot(f.N, g.N))
                        n = vcVector3Add(n, g.N);
                }
            }
            face.Normals[k] = vcVector3SafeNormalize(n);
        }
    }
}

}  // namespace

// Computes normals from the current positions and winding. Without SmoothNormals, all three
// corners take the face normal; otherwise corners are gathered for SmoothedNormals.
void vcTTriangleMesh::GenerateNormals()
{
    if (!SmoothNormals) {
        for (int32_t i = 0; i < FaceCount; ++i) {
            vcTFace3& f = Faces[size_t(i)];
            const vcTVector3& p0 = Vertices[size_t(f.V[0])];
            f.Normal = vcVector3Normalize(vcVector3Cross(vcVector3Subtract(Vertices[size_t(f.V[1])], p0),
                                                         vcVector3Subtract(Vertices[size_t(f.V[2])], p0)));
            f.Normals[0] = f.Normals[1] = f.Normals[2] = f.Normal;
        }
        return;
    }
    TFaceCorners corners(FaceCount);
    for (int32_t i = 0; i < FaceCount; ++i) {
        const vcTFace3& f = Faces[size_t(i)];
        for (int k = 0; k < 3; ++k)
            corners.Corners[3 * size_t(i) + size_t(k)] = f.V[k];
        corners.Groups[size_t(i)] = f.SmoothingGroups;
    }
    SmoothedNormals(*this, corners);
}

// Projects each face along the dominant axis of its normal and overwrites its texture coordinates.
// With normal (0, -5, 2), Y dominates, so the point (3, 9, 4) at Scale 0.5 gets (1.5, 2). Only the
// components' relative size matters, so the normal is not normalised. Ties and zero-area faces
// fall through to X and Y.
void vcTTriangleMesh::GenerateTexCoords(double Scale)
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        vcTFace3& f = Faces[size_t(i)];
        const vcTVector3& p0 = Vertices[size_t(f.V[0])];
        const vcTVector3 n = vcVector3Cross(vcVector3Subtract(Vertices[size_t(f.V[1])], p0),
                                            vcVector3Subtract(Vertices[size_t(f.V[2])], p0));
        const double ax = std::fabs(n.X), ay = std::fabs(n.Y), az = std::fabs(n.Z);
        for (int k = 0; k < 3; ++k) {
            const vcTVector3& p = Vertices[size_t(f.V[k])];
            if (ax > ay && ax > az)
                f.TexCoords[k] = vcVector2(p.Y * Scale, p.Z * Scale);
            else if (ay > ax && ay > az)
                f.TexCoords[k] = vcVector2(p.X * Scale, p.Z * Scale);
            else
                f.TexCoords[k] = vcVector2(p.X * Scale, p.Y * Scale);
        }
    }
}

// Welding comes first because smoothing relies on shared indices. The final resize drops the spare
// slots; adding more afterwards simply grows the arrays again.
void vcTTriangleMesh::Finalize()
{
    if (!SmoothNormals) {
        RemoveDuplicates();
        CalculateBoundingBox();
        GenerateNormals();
    } else {
        // RemoveDuplicates and GenerateNormals, the faces' corners gathered
        // for the smoothing as they are renumbered.
        const std::vector<int32_t> number = vcWeldMeshVertices(Vertices, VertexCount);
        TFaceCorners corners(FaceCount);
        for (int32_t i = 0; i < FaceCount; ++i) {
            vcTFace3& f = Faces[size_t(i)];
            for (int k = 0; k < 3; ++k)
                corners.Corners[3 * size_t(i) + size_t(k)] = f.V[k] = number[size_t(f.V[k])];
            corners.Groups[size_t(i)] = f.SmoothingGroups;
        }
        CalculateBoundingBox();
        SmoothedNormals(*this, corners);
    }
    Vertices.resize(size_t(VertexCount));
    Faces.resize(size_t(FaceCount));
}

void vcTTriangleMesh::SetColorsFromMaterials()
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        vcTFace3& f = Faces[size_t(i)];
        f.Colors[0] = f.Colors[1] = f.Colors[2] = f.MaterialColor;
    }
}

// The starting point for lighting, since the lights add to the corner colours. Alpha is already 1.
void vcTTriangleMesh::SetColorsToBlack()
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        vcTFace3& f = Faces[size_t(i)];
        f.Colors[0] = f.Colors[1] = f.Colors[2] = vcColor4(0, 0, 0, 1);
    }
    Monochrome = true;
}

void vcTTriangleMesh::LightAmbient(const vcTColor4& Color, double Intensity)
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        vcTFace3& f = Faces[size_t(i)];
        const vcTColor4 c = vcMeshLightContribution(f.MaterialColor, Color, Intensity, 1);
        for (vcTColor4& corner : f.Colors)
            corner = vcColor4AddClamped(corner, c);
    }
}

// Direction is the way the light travels, so a corner is lit when its normal points against it. At
// 60 degrees off, d is -0.5 and the factor 0.5. Direction is not normalised here; a longer vector
// brightens the result.
void vcTTriangleMesh::LightDirectional(const vcTVector3& Direction, const vcTColor4& Color, double Intensity)
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        vcTFace3& f = Faces[size_t(i)];
        for (int k = 0; k < 3; ++k) {
            const double d = vcVector3Dot(f.Normals[k], Direction);
            if (d < 0)
                f.Colors[k] =
                    vcColor4AddClamped(f.Colors[k], vcMeshLightContribution(f.MaterialColor, Color, Intensity, -d));
        }
    }
    Monochrome = false;
}

void vcTTriangleMesh::LightPoint(const vcTVector3& Position, double Attenuation, const vcTColor4& Color,
                                 double Intensity)
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        vcTFace3& f = Faces[size_t(i)];
        for (int k = 0; k < 3; ++k) {
            const vcTVector3 e = vcVector3Subtract(Position, Vertices[size_t(f.V[k])]);
            const double h = vcVector3Length(e);
            // A corner exactly at the light has no direction to it, and 1 / h would divide by
            // zero.
            if (h == 0)
                continue;
            // Cosine between the normal and the direction to the light; corners facing away get
            // nothing. The strength falls with the squared distance: Attenuation 8 at distance 2
            // with cosine 0.5 gives 8 / 4 * 0.5 = 1.
            const double c = vcVector3Dot(f.Normals[k], vcVector3Scale(e, 1 / h));
            if (c > 0)
                f.Colors[k] = vcColor4AddClamped(
                    f.Colors[k], vcMeshLightContribution(f.MaterialColor, Color, Intensity, Attenuation / (h * h) * c));
        }
    }
    Monochrome = false;
}

// Appends the other mesh's vertices, moved by M, and then its faces with indices shifted by b:
// with 8 vertices here, (0, 1, 2) becomes (8, 9, 10). Vertices go first because AddFace checks
// indices against VertexCount. Normals and lit colours are not carried over, so normals must be
// generated afterwards.
void vcTTriangleMesh::MergeWith(const vcTTriangleMesh& OtherMesh, const vcTMatrix4& M)
{
    const int32_t b = VertexCount;
    const int32_t vertices = OtherMesh.VertexCount, faces = OtherMesh.FaceCount;
    for (int32_t i = 0; i < vertices; ++i)
        AddVertex(vcMatrix4TransformPoint(M, OtherMesh.Vertices[size_t(i)]));
    for (int32_t i = 0; i < faces; ++i) {
        const vcTFace3& f = OtherMesh.Faces[size_t(i)];
        AddFace(b + f.V[0], b + f.V[1], b + f.V[2], f.MaterialColor, f.TexCoords[0], f.TexCoords[1],
                f.TexCoords[2], f.SmoothingGroups);
    }
}

void vcTTriangleMesh::MergeWith(const vcTTriangleMesh& OtherMesh) { MergeWith(OtherMesh, vcMatrix4Identity()); }

// Texture coordinates and colours are swapped along with the indices so that each stays with its
// vertex. The normals then turn round because GenerateNormals follows the new winding.
void vcTTriangleMesh::FlipNormals()
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        vcTFace3& f = Faces[size_t(i)];
        std::swap(f.V[0], f.V[2]);
        std::swap(f.Normals[0], f.Normals[2]);
        std::swap(f.Colors[0], f.Colors[2]);
        std::swap(f.TexCoords[0], f.TexCoords[2]);
    }
    GenerateNormals();
}

std::optional<vcTMatrix3> vcTTriangleMesh::GetTangentBasis(const vcTVector3& V0, const vcTVector3& V1,
                                                           const vcTVector3& V2, const vcTVector2& T0,
                                                           const vcTVector2& T1, const vcTVector2& T2)
{
    const vcTVector3 e1 = vcVector3Subtract(V1, V0), e2 = vcVector3Subtract(V2, V0);
    const vcTVector2 d1 = vcVector2Subtract(T1, T0), d2 = vcVector2Subtract(T2, T0);
    // A texture edge of zero length gives no direction for the tangents.
    if (vcVector2Length(d1) == 0 || vcVector2Length(d2) == 0)
        return std::nullopt;
    const vcTVector3 n = vcVector3Normalize(vcVector3Cross(e1, e2));
    vcTVector3 t = vcVector3Normalize(vcVector3Subtract(vcVector3Scale(e2, d1.Y), vcVector3Scale(e1, d2.Y)));
    vcTVector3 b = vcVector3Normalize(vcVector3Subtract(vcVector3Scale(e2, d1.X), vcVector3Scale(e1, d2.X)));
    // Negating both vectors leaves their cross product unchanged; the step makes t follow growing
    // U and b falling V, for mirrored mappings too. With edges along X and Y mapped to U and V, t
    // starts as (-1, 0, 0) and b as (0, 1, 0), the test gives -1, and they become (1, 0, 0) and
    // (0, -1, 0).
    if (vcVector3Dot(vcVector3Cross(t, b), n) < 0) {
        t = vcVector3Scale(t, -1);
        b = vcVector3Scale(b, -1);
    }
    return vcMatrix3FromColumns(t, b, n);
}

}  // namespace polyra
