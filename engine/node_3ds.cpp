// The node hierarchy of 3D Studio models: key-frame tracks, the node's
// matrix at a frame, bounds, totals, lights and shadow volumes over a
// subtree, and lookup by name.
#include "engine/model_3ds.h"

#include "engine/triangle_mesh.h"

#include "engine/matrices.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cctype>

namespace polyra {

namespace {

// Starting corners for an empty box: the first point widened in is below the one and above the
// other, so it replaces both.
constexpr double SingleMax = 3.4028234663852886e38;

vcTVector3 ToVector(const TVector3ds& V) { return vcVector3(V.X, V.Y, V.Z); }

bool SameText(const std::string& A, const std::string& B)
{
    // The sizes are compared first because std::equal takes its length from A alone and would read
    // past a shorter B. The casts matter too: tolower is undefined for negative char values.
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The key at or after the frame (clamped to the track) and the one before
// it with the parameter between them; Previous is null on a key.
struct TKeySpan {
    // Null when the track has no keys; callers then use their own default.
    const TKeyFrame3ds* Key = nullptr;
    const TKeyFrame3ds* Previous = nullptr;
    double T = 0;
};

// Takes the first key not before the frame, so the keys must be in ascending order. With keys at
// 0, 10 and 30 and a track running from 0 to 30, frame 15 gives Key 30, Previous 10 and T = 5 / 20
// = 0.25; frame 10 gives Key 10 alone.
TKeySpan FindKeys(const TTrack3ds& Track, int32_t Frame)
{
    TKeySpan span;
    if (Track.KeyFrameCount == 0)
        return span;
    // std::clamp needs FrameStart not to exceed FrameEnd. The 64-bit type keeps the differences
    // taken below from overflowing.
    const int64_t f = std::clamp<int64_t>(Frame, Track.FrameStart, Track.FrameEnd);
    for (int32_t i = 0; i < Track.KeyFrameCount; ++i) {
        const TKeyFrame3ds* key = Track.KeyFrames[size_t(i)].get();
        const int64_t at = int32_t(key->FrameIndex);
        if (at < f)
            continue;
        span.Key = key;
        // Before the first key there is nothing to blend from, so that key's value is held.
        if (at != f && i > 0) {
            span.Previous = Track.KeyFrames[size_t(i) - 1].get();
            const int64_t before = int32_t(span.Previous->FrameIndex);
            span.T = double(f - before) / double(at - before);
        }
        return span;
    }
    // The frame lies after the last key, whose value is held.
    span.Key = Track.KeyFrames[size_t(Track.KeyFrameCount) - 1].get();
    return span;
}

// The unnamed member pointer only selects the overload, here for positions; its value is not used.
// The cast is valid only for spans found in a track of TKeyFrameT3ds keys, and Span.Key must not
// be null.
vcTVector3 Interpolate(const TKeySpan& Span, TVector3ds TKeyFrameT3ds::*)
{
    const auto* key = static_cast<const TKeyFrameT3ds*>(Span.Key);
    if (!Span.Previous)
        return ToVector(key->Position);
    return vcVector3Lerp(ToVector(static_cast<const TKeyFrameT3ds*>(Span.Previous)->Position),
                         ToVector(key->Position), Span.T);
}

vcTVector3 Interpolate(const TKeySpan& Span, TVector3ds TKeyFrameS3ds::*)
{
    const auto* key = static_cast<const TKeyFrameS3ds*>(Span.Key);
    if (!Span.Previous)
        return ToVector(key->Scale);
    return vcVector3Lerp(ToVector(static_cast<const TKeyFrameS3ds*>(Span.Previous)->Scale), ToVector(key->Scale),
                         Span.T);
}

// Moves the pivot to the origin on the mesh side of N, so the node turns and scales about its
// pivot. Only the node's own mesh is placed this way; children are given N without the pivot
// shift.
vcTMatrix4 PivotPlacement(const vcTMatrix4& N, const TVector3ds& Pivot)
{
    return vcMatrix4Multiply(N, vcMatrix4Translation(-double(Pivot.X), -double(Pivot.Y), -double(Pivot.Z)));
}

void Widen(TBoundingBox3ds& Box, const vcTVector3& P)
{
    Box.C1 = vcVector3Min(Box.C1, P);
    Box.C2 = vcVector3Max(Box.C2, P);
}

// The centre is the middle of the box and the radius half its diagonal. A box from (0, 0, 0) to
// (2, 4, 4) gives centre (1, 2, 2) and radius 3. The sphere encloses the box, so it can be larger
// than the vertices need.
void SphereOfBox(TBoundingSphere3ds& Sphere, const TBoundingBox3ds& Box)
{
    Sphere.C = vcVector3Scale(vcVector3Add(Box.C1, Box.C2), 0.5);
    Sphere.R = vcVector3Length(vcVector3Subtract(Box.C2, Sphere.C));
}

}  // namespace

TNode3ds::TNode3ds()
{
    // The getters below dereference the tracks without a null check, so each one starts as an
    // empty track, for which FindKeys returns no key.
    for (auto& t : Tracks)
        t = std::make_unique<TTrack3ds>();
}

TNode3ds::~TNode3ds() = default;

// Stores the plain pointer, and the destructor does not delete it, so the child must stay alive
// while this node is in use. The tree must not contain a loop, because the subtree methods recurse
// without a check.
void TNode3ds::AddChild(TNode3ds* Node) { Children.push_back(Node); }

// Tracks[0] holds positions, Tracks[1] rotations and Tracks[2] scalings. An empty track gives the
// neutral value of its kind, so a node without keys gets an identity matrix.
vcTVector3 TNode3ds::GetKfPosition(int32_t FrameIndex) const
{
    const TKeySpan span = FindKeys(*Tracks[0], FrameIndex);
    return span.Key ? Interpolate(span, &TKeyFrameT3ds::Position) : vcVector3(0, 0, 0);
}

vcTVector3 TNode3ds::GetKfScaling(int32_t FrameIndex) const
{
    const TKeySpan span = FindKeys(*Tracks[2], FrameIndex);
    return span.Key ? Interpolate(span, &TKeyFrameS3ds::Scale) : vcVector3(1, 1, 1);
}

vcTQuaternion TNode3ds::GetKfRotation(int32_t FrameIndex) const
{
    const TKeySpan span = FindKeys(*Tracks[1], FrameIndex);
    if (!span.Key)
        return vcQuaternionIdentity();
    const auto* key = static_cast<const TKeyFrameR3ds*>(span.Key);
    if (!span.Previous)
        return key->Quaternion;
    return vcQuaternionSlerp(static_cast<const TKeyFrameR3ds*>(span.Previous)->Quaternion, key->Quaternion, span.T);
}

// Composes scaling first, then rotation, then translation. In another order the scaling would also
// stretch the position, or act along turned axes.
vcTMatrix4 TNode3ds::GetKfMatrix(int32_t FrameIndex) const
{
    const vcTVector3 s = GetKfScaling(FrameIndex);
    return vcMatrix4Multiply(vcMatrix4TranslationV(GetKfPosition(FrameIndex)),
                             vcMatrix4Multiply(vcQuaternionToMatrix4(GetKfRotation(FrameIndex)),
                                               vcMatrix4Scaling(s.X, s.Y, s.Z)));
}

// Entry 0 of the box and sphere covers this node's own mesh, entry 1 the whole subtree.
// ParentMatrix is carried down the recursion, so the boxes of parent and children lie in the same
// space and can be merged by corners.
void TNode3ds::CalculateBoundingVolumes(int32_t FrameIndex, const vcTMatrix4& ParentMatrix)
{
    const vcTMatrix4 n = vcMatrix4Multiply(ParentMatrix, GetKfMatrix(FrameIndex));
    const vcTMatrix4 w = PivotPlacement(n, Pivot);
    // Children go first because their subtree boxes are merged below.
    for (TNode3ds* child : Children)
        child->CalculateBoundingVolumes(FrameIndex, n);
    if (Mesh) {
        BoundingBox[0].C1 = vcVector3(SingleMax, SingleMax, SingleMax);
        BoundingBox[0].C2 = vcVector3(-SingleMax, -SingleMax, -SingleMax);
        for (int32_t i = 0; i < Mesh->VertexCount; ++i) {
            const TVertex3ds& v = Mesh->Vertices[size_t(i)];
            Widen(BoundingBox[0], vcMatrix4TransformPoint(w, vcVector3(v.X, v.Y, v.Z)));
        }
        SphereOfBox(BoundingSphere[0], BoundingBox[0]);
    } else {
        BoundingBox[0] = {};
        BoundingSphere[0] = {};
    }
    BoundingBox[1] = BoundingBox[0];
    for (const TNode3ds* child : Children) {
        BoundingBox[1].C1 = vcVector3Min(BoundingBox[1].C1, child->BoundingBox[1].C1);
        BoundingBox[1].C2 = vcVector3Max(BoundingBox[1].C2, child->BoundingBox[1].C2);
    }
    // Built from the merged box, not from the children's spheres.
    SphereOfBox(BoundingSphere[1], BoundingBox[1]);
}

// Sets totals for the subtree, children first. The node's own counts are assigned before the sums
// are added, so a repeated call does not add up twice: a mesh of 8 vertices with child totals of 4
// and 6 gives 18 each time.
void TNode3ds::GetCounts()
{
    for (TNode3ds* child : Children)
        child->GetCounts();
    if (Mesh) {
        VertexCount = Mesh->VertexCount;
        EdgeCount = Mesh->EdgeCount;
        FaceCount = Mesh->FaceCount;
        DuplicateCount = Mesh->DuplicateCount;
        TJunctionCount = Mesh->TJunctionCount;
        OneConnectedCount = Mesh->OneConnectedCount;
        NConnectedCount = Mesh->NConnectedCount;
        DegenerateCount = Mesh->DegenerateCount;
    } else {
        VertexCount = EdgeCount = FaceCount = DuplicateCount = TJunctionCount = OneConnectedCount =
            NConnectedCount = DegenerateCount = 0;
    }
    for (const TNode3ds* c : Children) {
        VertexCount += c->VertexCount;
        EdgeCount += c->EdgeCount;
        FaceCount += c->FaceCount;
        DuplicateCount += c->DuplicateCount;
        TJunctionCount += c->TJunctionCount;
        OneConnectedCount += c->OneConnectedCount;
        NConnectedCount += c->NConnectedCount;
        DegenerateCount += c->DegenerateCount;
    }
}

namespace {

// The node matrix and the light direction in the mesh's space; the lit faces
// of the mesh marked and its shadow faces cleared.
vcTVector3 PrepareShadow(TNode3ds& Node, const vcTVector3& D, const vcTMatrix4& N)
{
    // The inverse takes D into the mesh's space, so vertices and normals can be used
    // untransformed. N must therefore be invertible, with no scale of zero. The pivot shift and
    // the translation do not affect a direction and are left out.
    const vcTVector3 l = vcMatrix3Transform(vcInvert3(vcMatrix4To3(N)), D);
    if (Node.Mesh) {
        for (int32_t i = 0; i < Node.Mesh->FaceCount; ++i) {
            TFace3ds& f = Node.Mesh->Faces[size_t(i)];
            // A face is lit when its normal points against the light: l = (0, 0, -1) with normal
            // (0, 0, 1) gives -1. A face seen exactly edge-on gives 0 and counts as unlit.
            f.Visible = vcVector3Dot(l, f.Normal) < 0;
        }
        // Shadow faces are appended later, so those of an earlier call have to go first.
        Node.Mesh->ClearShadowFaces();
    }
    return l;
}

vcTVector3 VertexAt(const TMesh3ds& Mesh, int32_t Index)
{
    const TVertex3ds& v = Mesh.Vertices[size_t(Index)];
    return vcVector3(v.X, v.Y, v.Z);
}

// Extends the edge P1-P2 along L into a quad of two triangles that share the diagonal P1-p3. The
// order of P1 and P2 decides the winding. L is not normalised here, so the distance covered is
// Length times the length of L.
void AddQuad(TMesh3ds& Mesh, const vcTVector3& P1, const vcTVector3& P2, const vcTVector3& L, double Length)
{
    const vcTVector3 p3 = vcVector3Add(P2, vcVector3Scale(L, Length));
    const vcTVector3 p4 = vcVector3Add(P1, vcVector3Scale(L, Length));
    Mesh.AddShadowFace(P1, P2, p3);
    Mesh.AddShadowFace(P1, p3, p4);
}

}  // namespace

// Builds the side walls of the volume from the silhouette: the edges between a lit and an unlit
// face, and the open edges of lit faces. It relies on the mesh's edge list and adds no cap faces.
void TNode3ds::GetShadowVolume(const vcTVector3& D, int32_t FrameIndex, const vcTMatrix4& ParentMatrix)
{
    const vcTMatrix4 n = vcMatrix4Multiply(ParentMatrix, GetKfMatrix(FrameIndex));
    const vcTVector3 l = PrepareShadow(*this, D, n);
    if (Mesh) {
        for (int32_t i = 0; i < Mesh->EdgeCount; ++i) {
            const TEdge3ds& e = Mesh->Edges[size_t(i)];
            // A negative index means there is no face on that side of the edge.
            const int32_t f0 = e.Face[0], f1 = e.Face[1];
            const bool v0 = f0 >= 0 && Mesh->Faces[size_t(f0)].Visible;
            const bool v1 = f1 >= 0 && Mesh->Faces[size_t(f1)].Visible;
            // Both faces lit or both unlit: the edge is not on the outline.
            if (f0 >= 0 && f1 >= 0 && v0 == v1)
                continue;
            // An open edge counts only if its one face is lit. An edge with no face at all is
            // dropped here too.
            if ((f1 < 0 && !v0) || (f0 < 0 && !v1))
                continue;
            // Exactly one side is lit by now. Swapping the ends according to that side flips the
            // winding, so the quads face consistently around the outline.
            const bool first = v0;
            const vcTVector3 p1 = VertexAt(*Mesh, first ? e.Vertex[1] : e.Vertex[0]);
            const vcTVector3 p2 = VertexAt(*Mesh, first ? e.Vertex[0] : e.Vertex[1]);
            AddQuad(*Mesh, p1, p2, l, 200000);
        }
    }
    // D is passed on unchanged, not l: n already holds the parents' transforms, and each child
    // inverts its own full matrix.
    for (TNode3ds* child : Children)
        child->GetShadowVolume(D, FrameIndex, n);
}

// Needs no edge list: each lit face extends all three of its edges. Two lit triangles sharing an
// edge give six quads, where the silhouette method gives four.
void TNode3ds::GetShadowVolumeNaive(const vcTVector3& D, int32_t FrameIndex, const vcTMatrix4& ParentMatrix)
{
    const vcTMatrix4 n = vcMatrix4Multiply(ParentMatrix, GetKfMatrix(FrameIndex));
    const vcTVector3 l = PrepareShadow(*this, D, n);
    if (Mesh) {
        // Each edge of the face taken backwards, matching the reversed order GetShadowVolume uses
        // when Face[0] is lit.
        static constexpr int Pairs[3][2] = {{1, 0}, {2, 1}, {0, 2}};
        for (int32_t i = 0; i < Mesh->FaceCount; ++i) {
            const TFace3ds& f = Mesh->Faces[size_t(i)];
            if (!f.Visible)
                continue;
            for (const auto& p : Pairs)
                AddQuad(*Mesh, VertexAt(*Mesh, f.Vertex[p[0]]), VertexAt(*Mesh, f.Vertex[p[1]]), l, 100000);
        }
    }
    for (TNode3ds* child : Children)
        child->GetShadowVolumeNaive(D, FrameIndex, n);
}

// Searches depth first, the node before its children, and returns the first match at frame 0.
// Matrix goes in as the parent's matrix and comes out as the placement of the found node's mesh,
// pivot included; without a match it is left as it was.
TNode3ds* TNode3ds::GetNode(const std::string& AName, vcTMatrix4& Matrix)
{
    const vcTMatrix4 n = vcMatrix4Multiply(Matrix, GetKfMatrix(0));
    if (SameText(AName, Name)) {
        Matrix = PivotPlacement(n, Pivot);
        return this;
    }
    for (TNode3ds* child : Children) {
        // A child writes its result into the matrix it is given, so each one gets a copy of n.
        vcTMatrix4 m = n;
        if (TNode3ds* found = child->GetNode(AName, m)) {
            Matrix = m;
            return found;
        }
    }
    return nullptr;
}

// Converts this node's mesh only, without children or parent transforms, in its pose at frame 0.
// Vertices are added in their own order, so the face indexes carry over unchanged.
std::unique_ptr<vcTTriangleMesh> TNode3ds::ConvertToTriangleMesh() const
{
    if (!Mesh)
        return nullptr;
    auto m = std::make_unique<vcTTriangleMesh>();
    for (int32_t i = 0; i < Mesh->VertexCount; ++i) {
        const TVertex3ds& v = Mesh->Vertices[size_t(i)];
        m->AddVertex(v.X, v.Y, v.Z);
    }
    // Faces are taken from the material groups, so a face in no group is left out and one listed
    // in two groups is added twice.
    for (const auto& group : Mesh->Materials)
        for (const int32_t f : group->Faces) {
            const TFace3ds& face = Mesh->Faces[size_t(f)];
            m->AddFace(face.Vertex[0], face.Vertex[1], face.Vertex[2], 0);
        }
    m->Transform(PivotPlacement(GetKfMatrix(0), Pivot));
    m->Finalize();
    return m;
}

// Appends one mesh per material group, each with only the vertices its faces use. A group without
// faces still adds an empty mesh.
void TNode3ds::ConvertToTriangleMeshList(std::vector<std::unique_ptr<vcTTriangleMesh>>& MeshList) const
{
    if (!Mesh)
        return;
    const vcTMatrix4 w = PivotPlacement(GetKfMatrix(0), Pivot);
    // Maps a vertex of the source mesh to its index in the group's mesh: -1 is unused, 0 is first
    // a mark for used and then replaced by the real index.
    std::vector<int32_t> number(size_t(Mesh->VertexCount));
    for (const auto& group : Mesh->Materials) {
        auto m = std::make_unique<vcTTriangleMesh>();
        std::fill(number.begin(), number.end(), -1);
        for (const int32_t f : group->Faces)
            for (const uint16_t v : Mesh->Faces[size_t(f)].Vertex)
                number[v] = 0;
        for (int32_t i = 0; i < Mesh->VertexCount; ++i)
            if (number[size_t(i)] == 0) {
                // VertexCount before the add is the index the vertex will get. If the faces use
                // vertices 2, 5 and 7, these become 0, 1 and 2.
                number[size_t(i)] = m->VertexCount;
                const TVertex3ds& v = Mesh->Vertices[size_t(i)];
                m->AddVertex(v.X, v.Y, v.Z);
            }
        for (const int32_t f : group->Faces) {
            const TFace3ds& face = Mesh->Faces[size_t(f)];
            m->AddFace(number[face.Vertex[0]], number[face.Vertex[1]], number[face.Vertex[2]], 0);
        }
        m->Transform(w);
        m->Finalize();
        MeshList.push_back(std::move(m));
    }
}

void TNode3ds::GenerateDisplayList()
{
    if (Mesh)
        Mesh->GenerateDisplayList();
    for (TNode3ds* child : Children)
        child->GenerateDisplayList();
}

void TNode3ds::ReleaseDisplayList()
{
    if (Mesh)
        Mesh->ReleaseDisplayList();
    for (TNode3ds* child : Children)
        child->ReleaseDisplayList();
}

void TNode3ds::ResetColors()
{
    if (Mesh)
        Mesh->ResetColors();
    for (TNode3ds* child : Children)
        child->ResetColors();
}

// This light has no direction, so no matrices are needed and the same values go to the whole
// subtree.
void TNode3ds::Light(const vcTColor3& Color, double Intensity)
{
    if (Mesh)
        Mesh->Light(Color, Intensity);
    for (TNode3ds* child : Children)
        child->Light(Color, Intensity);
}

void TNode3ds::Light(const vcTVector3& Direction, const vcTColor3& Color, double Intensity,
                     const vcTMatrix4& Matrix, int32_t FrameIndex)
{
    const vcTMatrix4 n = vcMatrix4Multiply(Matrix, GetKfMatrix(FrameIndex));
    // The mesh gets the matrix with the pivot shift, the children below the one without it.
    if (Mesh)
        Mesh->Light(Direction, Color, Intensity, PivotPlacement(n, Pivot));
    for (TNode3ds* child : Children)
        child->Light(Direction, Color, Intensity, n, FrameIndex);
}

}  // namespace polyra
