/*
 * Builds the triangle meshes of road markings, textured rectangles placed by a tree of nodes in
 * road coordinates. A node's Generate passes its transform down to its marking and its children,
 * and the marking either lays a grid over its rectangle or clips the road's asphalt triangles to
 * it. Clipping draws its candidates from an index sorted along the road, which is built on first
 * use and kept in the road model. Setters invalidate the whole tree, because generation stops at
 * the first clean node. Vertex and triangle arrays grow in blocks, so their counts, not their
 * sizes, tell how much is filled.
 */
#include "view3d/road/road_markings.h"

#include "engine/matrices.h"
#include "engine/quad_tree.h"
#include "engine/vectors.h"
#include "view3d/road/road_model.h"
#include "view3d/tuning/tuning_switches.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vialtro {

using namespace polyra;

namespace {

// Where the rectangle's corner (0, 0) lies in the node's frame: Origin is
// the rectangle's point that stands at the node's position (the signs'
// origins are half their sizes, so they stand centred on it).
vcTVector2 MarkingOffset(const vcTVector2& Origin) { return vcVector2(-Origin.X, -Origin.Y); }

// Raises the mesh above the surface it copies, so that the two do not lie in the same plane.
constexpr double MarkingLift = 0.01;
constexpr double SameVertex = 1e-9;

bool Near(double A, double B) { return std::fabs(A - B) <= SameVertex; }

vcTVector2 Lerp2(const vcTVector2& A, const vcTVector2& B, double T)
{
    return vcVector2(A.X + (B.X - A.X) * T, A.Y + (B.Y - A.Y) * T);
}

vcTVector3 Lerp3(const vcTVector3& A, const vcTVector3& B, double T)
{
    return vcVector3(A.X + (B.X - A.X) * T, A.Y + (B.Y - A.Y) * T, A.Z + (B.Z - A.Z) * T);
}

}  // namespace

// ------------------------------------------------------- asphalt index

void TCSectionList::GetAsphaltTriangles(double U1, double V1, double U2, double V2,
                                        std::vector<int32_t>& Result) const
{
    // The index is rebuilt only while Valid is false, so whatever changes the triangles, their
    // vertices or the segment materials has to reset that flag.
    Result.clear();
    TCSectionAsphaltIndex& x = AsphaltIndex;
    if (!x.Valid) {
        x = TCSectionAsphaltIndex{};
        struct TEntry {
            int32_t Index;
            double VLo, VHi, ULo, UHi;
        };
        std::vector<TEntry> entries;
        for (size_t i = 0; i < CSectionTriangles.size(); ++i) {
            const TCSectionTriangle& t = CSectionTriangles[i];
            if (t.TaskIndex < 0 || size_t(t.TaskIndex) >= SegmentTasks.size() ||
                SegmentTasks[size_t(t.TaskIndex)].GetMaterial() != TCSectionMaterial::mtAsphalt)
                continue;
            TEntry e{int32_t(i), HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
            bool finite = true;
            for (int32_t k = 0; k < 3; ++k) {
                const TCSectionVertex& v = CSectionVertices[size_t(t.V[k])];
                // The flag is needed because std::min and std::max, called in this argument order,
                // pass over a NaN and would leave a box that looks valid.
                finite = finite && std::isfinite(v.U) && std::isfinite(v.V);
                e.VLo = std::min(e.VLo, v.V);
                e.VHi = std::max(e.VHi, v.V);
                e.ULo = std::min(e.ULo, v.U);
                e.UHi = std::max(e.UHi, v.U);
            }
            // A triangle with a corner off the road plane cannot be clipped
            // to a piece of positive area.
            if (finite)
                entries.push_back(e);
        }
        // Sorting by the lower V end lets the query use binary search; the arrays filled below
        // stay parallel to Order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TEntry& A, const TEntry& B) { return A.VLo < B.VLo; });
        for (const TEntry& e : entries) {
            x.Order.push_back(e.Index);
            x.VLo.push_back(e.VLo);
            x.VHi.push_back(e.VHi);
            x.ULo.push_back(e.ULo);
            x.UHi.push_back(e.UHi);
            // Span ends up as the longest extent of a triangle along the road. With Span 5, a
            // query from V 100 to 110 scans the starts from 95 to 110.
            x.Span = std::max(x.Span, e.VHi - e.VLo);
        }
        x.Valid = true;
    }
    // Every triangle that reaches V1 starts at V1 - Span or later.
    const auto first = std::lower_bound(x.VLo.begin(), x.VLo.end(), V1 - x.Span);
    const auto last = std::upper_bound(x.VLo.begin(), x.VLo.end(), V2);
    for (auto it = first; it != last; ++it) {
        const size_t k = size_t(it - x.VLo.begin());
        // A start within the scanned range is not enough: with Span 5 a triangle from 96 to 98 is
        // scanned for V1 = 100 but ends too early.
        if (x.VHi[k] >= V1 && x.ULo[k] <= U2 && x.UHi[k] >= U1)
            Result.push_back(x.Order[k]);
    }
    // Back to the model's triangle order, so the mesh does not depend on how the index is sorted.
    std::sort(Result.begin(), Result.end());
}

// ------------------------------------------------------ marking polygon

void TCSectionMarkingPolygon::AddVertex(int32_t Index)
{
    // Indices beyond the array's size are dropped without notice.
    if (IndexCount < int32_t(Indices.size()))
        Indices[size_t(IndexCount++)] = Index;
}

// -------------------------------------------------------------- marking

TCSectionMarking::TCSectionMarking(TCSectionList* AOwner, TCSectionMarkingNode* ANode)
    : Owner(AOwner), ClipVerticesA(8), ClipVerticesB(8), FNode(ANode)
{
}

// Goes through the node because the dirty flag lives there; a marking without a node has nothing
// to flag.
void TCSectionMarking::Invalidate()
{
    if (FNode)
        FNode->Invalidate();
}

void TCSectionMarking::SetNode(TCSectionMarkingNode* Value)
{
    FNode = Value;
    Invalidate();
}
void TCSectionMarking::SetOrigin(const vcTVector2& Value)
{
    FOrigin = Value;
    Invalidate();
}
void TCSectionMarking::SetSize(const vcTVector2& Value)
{
    FSize = Value;
    Invalidate();
}
void TCSectionMarking::SetTexture(const std::string& Value)
{
    FTexture = Value;
    Invalidate();
}
void TCSectionMarking::SetTexCoord(int32_t I, const vcTVector2& Value)
{
    FTexCoords.at(size_t(I)) = Value;
    Invalidate();
}

// Generate starts from an empty mesh, since the New functions append at the counts and share
// vertices already present.
void TCSectionMarking::Clear()
{
    VertexCount = 0;
    TriangleCount = 0;
    Vertices.clear();
    Triangles.clear();
    Polygons.clear();
}

// Maps a point of the rectangle linearly between the two texture corners. With size (2, 4) and
// corners (0, 0) and (1, 0.5), the point (1, 1) gives (0.5, 0.125). Both sizes must be nonzero.
vcTVector2 TCSectionMarking::TransformTexCoord(const vcTVector2& T) const
{
    const vcTVector2& a = FTexCoords[0];
    const vcTVector2& b = FTexCoords[1];
    return vcVector2(a.X + T.X / FSize.X * (b.X - a.X), a.Y + T.Y / FSize.Y * (b.Y - a.Y));
}

void TCSectionMarking::Generate(const vcTMatrix3& NodeTransform)
{
    // The result takes rectangle coordinates, with a corner at (0, 0), to road coordinates; Origin
    // lands on the node's position.
    const vcTMatrix3 t = vcMatrix3Multiply(NodeTransform, vcMatrix3TranslationV(MarkingOffset(FOrigin)));
    if (T3dSwitches().MarkingsClipping)
        GenerateC(t);
    else
        GenerateU(t);
}

void TCSectionMarking::GenerateU(const vcTMatrix3& T)
{
    Clear();
    // Without tesselation the single cell is the whole rectangle, which gives two triangles.
    vcTVector2 cell = FSize;
    if (T3dSwitches().MarkingsTesselation) {
        const int32_t k = std::clamp<int32_t>(T3dSwitches().MarkingsTesselationStep, 0,
                                              int32_t(MarkingTesselationSteps.size()) - 1);
        cell = MarkingTesselationSteps[size_t(k)];
    }
    const double w = cell.X, h = cell.Y;
    // A size or step that is not a positive number gives no cells.
    if (!(w > 0) || !(h > 0) || !(FSize.X > 0) || !(FSize.Y > 0) || !std::isfinite(FSize.X) ||
        !std::isfinite(FSize.Y))
        return;
    const vcTVector2 t0 = FTexCoords[0];
    const vcTVector2 dt = vcVector2(FTexCoords[1].X - t0.X, FTexCoords[1].Y - t0.Y);
    const auto corner = [&](double x, double y) {
        TCSectionMarkingClipVertex v;
        v.Pos = vcMatrix3TransformPoint2(T, vcVector2(x, y));
        v.Tex = vcVector2(t0.X + x / FSize.X * dt.X, t0.Y + y / FSize.Y * dt.Y);
        return NewGeoVertexU(v);
    };
    // Rounding up keeps a last cell that is needed in part: a length of 1 with a step of 0.3 gives
    // 4 cells.
    const int32_t rows = int32_t(std::ceil(FSize.Y / h));
    const int32_t cols = int32_t(std::ceil(FSize.X / w));
    for (int32_t r = 0; r < rows; ++r) {
        const double y = r * h;
        for (int32_t c = 0; c < cols; ++c) {
            const double x = c * w;
            const int32_t i1 = corner(x, y);
            const int32_t i2 = corner(x + w, y);
            const int32_t i3 = corner(x + w, y + h);
            const int32_t i4 = corner(x, y + h);
            NewGeoTriangle(i1, i2, i3);
            NewGeoTriangle(i1, i3, i4);
        }
    }
}

// Takes a corner in road coordinates and finds its place in the world, or returns an existing
// vertex with the same texture coordinates. Neighbouring cells share their corners this way.
int32_t TCSectionMarking::NewGeoVertexU(const TCSectionMarkingClipVertex& V)
{
    for (int32_t i = 0; i < VertexCount; ++i) {
        // Pos of a stored vertex holds its texture coordinates, not its road position, hence the
        // comparison with Tex.
        const vcTVector2& p = Vertices[size_t(i)].Pos;
        if (Near(p.X, V.Tex.X) && Near(p.Y, V.Tex.Y))
            return i;
    }
    const TT3dRoadFrame frame = Owner->GetFrame(V.Pos.Y);
    vcTVector3 point{};
    vcTVector3 up = vcVector3(0, 1, 0);
    if (T3dSwitches().MarkingsRoadAsSource) {
        vcTVector3 lateral, forward;
        frame.GetBasis(V.Pos.X, lateral, up, forward);
        point = frame.GetPointAtDistance(V.Pos.X);
    } else {
        TCSection* cs1 = nullptr;
        TCSection* cs2 = nullptr;
        vcTVector3 local{};
        // The check for an empty list comes first because front and back need at least one
        // section.
        const bool inside = !Owner->CSections.empty() && V.Pos.Y >= Owner->CSections.front()->Position &&
                            V.Pos.Y <= Owner->CSections.back()->Position;
        if (inside) {
            Owner->GetCSectionsFromPosition(V.Pos.Y, cs1, cs2);
        }
        if (inside && Owner->GetPointFromDistance(V.Pos.Y, V.Pos.X, cs1, cs2, local))
            point = Owner->T3dObject->TransformVector(local);
        else
            // Beyond the road's ends or sides: the frame's surface there.
            point = frame.GetPointAtDistance(V.Pos.X);
    }
    // The height comes from the surface triangle found at X and Z, replacing the one computed
    // above. Without a tree or a finite hit it stays 0.
    double height = 0;
    if (vcTQuadTree* tree = Owner->T3dObject->QuadTree()) {
        int32_t id = 0, kind = 0;
        vcTVector3 hit{};
        if (tree->PickTriangle(point.X, point.Z, id, kind, hit) && std::isfinite(hit.Y))
            height = hit.Y;
    }
    point.Y = height;
    TCSectionMarkingClipVertex out;
    out.Pos = V.Tex;
    // The lift follows the road's up vector when the road is the source, and the vertical
    // otherwise.
    out.World = vcVector3Add(point, vcVector3Scale(up, MarkingLift));
    if (VertexCount >= int32_t(Vertices.size()))
        Vertices.resize(Vertices.size() + 16);
    Vertices[size_t(VertexCount)] = out;
    return VertexCount++;
}

// Shares vertices by world position, so pieces cut from neighbouring asphalt triangles join along
// their common edge.
int32_t TCSectionMarking::NewGeoVertexC(const TCSectionMarkingClipVertex& V)
{
    for (int32_t i = 0; i < VertexCount; ++i) {
        const vcTVector3& w = Vertices[size_t(i)].World;
        // Stored heights include the lift and incoming ones do not: a stored 5.01 has to match an
        // incoming 5.00.
        if (Near(w.X, V.World.X) && Near(w.Y - MarkingLift, V.World.Y) && Near(w.Z, V.World.Z))
            return i;
    }
    TCSectionMarkingClipVertex out;
    out.World = vcVector3(V.World.X, V.World.Y + MarkingLift, V.World.Z);
    out.Pos = TransformTexCoord(V.Pos);
    if (VertexCount >= int32_t(Vertices.size()))
        Vertices.resize(Vertices.size() + 16);
    Vertices[size_t(VertexCount)] = out;
    return VertexCount++;
}

void TCSectionMarking::NewGeoTriangle(int32_t Index1, int32_t Index2, int32_t Index3)
{
    if (TriangleCount >= int32_t(Triangles.size()))
        Triangles.resize(Triangles.size() + 16);
    TCSectionMarkingTriangle& t = Triangles[size_t(TriangleCount++)];
    t.Indices = {Index1, Index2, Index3};
    // A slot may be reused, so texture coordinates from an earlier triangle must not remain.
    t.TexCoords.clear();
}

void TCSectionMarking::NewTexTriangle(int32_t Index1, int32_t Index2, int32_t Index3, const vcTVector2& T1,
                                      const vcTVector2& T2, const vcTVector2& T3)
{
    NewGeoTriangle(Index1, Index2, Index3);
    Triangles[size_t(TriangleCount - 1)].TexCoords = {T1, T2, T3};
}

// Writes to list B while ClipTriangle holds references into list A, so growing B does not disturb
// them.
void TCSectionMarking::AddClipVertex(const TCSectionMarkingClipVertex& P)
{
    if (ClipVertexBCount >= int32_t(ClipVerticesB.size()))
        ClipVerticesB.resize(ClipVerticesB.size() + 8);
    ClipVerticesB[size_t(ClipVertexBCount++)] = P;
}

// Cuts the triangle by the four sides of ClipRectangle in turn, carrying the world positions
// along. The points are in the rectangle's own frame, and the remaining polygon is left in list A.
bool TCSectionMarking::ClipTriangle(const vcTVector2& P1, const vcTVector2& P2, const vcTVector2& P3,
                                    const vcTVector3& W1, const vcTVector3& W2, const vcTVector3& W3)
{
    ClipVertexACount = 0;
    ClipVerticesA[0] = {P1, {}, W1};
    ClipVerticesA[1] = {P2, {}, W2};
    ClipVerticesA[2] = {P3, {}, W3};
    // Each side adds at most one corner to a convex polygon, so no more than 7 come out and the
    // initial 8 slots suffice.
    ClipVertexACount = 3;
    const vcTRectangle& r = ClipRectangle;
    // Signed inside distance of a point for each pass.
    const auto inside = [&r](int32_t Pass, const vcTVector2& P) {
        switch (Pass) {
        case 0: return P.Y - r.P1.Y;
        case 1: return r.P2.X - P.X;
        case 2: return r.P2.Y - P.Y;
        default: return P.X - r.P1.X;
        }
    };
    for (int32_t pass = 0; pass < 4; ++pass) {
        ClipVertexBCount = 0;
        for (int32_t i = 0; i < ClipVertexACount; ++i) {
            const TCSectionMarkingClipVertex& c = ClipVerticesA[size_t(i)];
            const TCSectionMarkingClipVertex& n = ClipVerticesA[size_t((i + 1) % ClipVertexACount)];
            const double e = inside(pass, c.Pos);
            const double q = inside(pass, n.Pos);
            const bool ci = e >= 0, ni = q >= 0;
            if (ci != ni) {
                // The signs differ here, so e - q cannot be zero. With e = 1 and q = -3 the cut
                // lies at t = 0.25 from c to n.
                const double t = e / (e - q);
                AddClipVertex({Lerp2(c.Pos, n.Pos, t), {}, Lerp3(c.World, n.World, t)});
            }
            if (ni)
                AddClipVertex(n);
        }
        // The output of this pass is the input of the next; an empty polygon simply passes through
        // the remaining sides.
        std::swap(ClipVerticesA, ClipVerticesB);
        std::swap(ClipVertexACount, ClipVertexBCount);
    }
    if (ClipVertexACount < 3)
        return false;
    // Twice the signed area by the shoelace sum. Slivers fail the test below, and so do pieces
    // with clockwise corners, whose sum is negative.
    double area2 = 0;
    for (int32_t i = 0; i < ClipVertexACount; ++i) {
        const vcTVector2& a = ClipVerticesA[size_t(i)].Pos;
        const vcTVector2& b = ClipVerticesA[size_t((i + 1) % ClipVertexACount)].Pos;
        area2 += a.X * b.Y - b.X * a.Y;
    }
    return area2 > 1e-9;
}

void TCSectionMarking::GenerateC(const vcTMatrix3& T)
{
    // Bringing the road triangles into the rectangle's frame turns a rotated rectangle into an
    // upright box from (0, 0) to its size.
    const vcTMatrix3 inverse = vcInvert3(T);
    Clear();
    ClipRectangle.P1 = vcVector2(0, 0);
    ClipRectangle.P2 = FSize;

    // The rectangle's box in road coordinates selects the candidates.
    double u1 = HUGE_VAL, u2 = -HUGE_VAL, v1 = HUGE_VAL, v2 = -HUGE_VAL;
    for (const vcTVector2& c : {vcVector2(0, 0), vcVector2(FSize.X, 0), FSize, vcVector2(0, FSize.Y)}) {
        const vcTVector2 p = vcMatrix3TransformPoint2(T, c);
        u1 = std::min(u1, p.X);
        u2 = std::max(u2, p.X);
        v1 = std::min(v1, p.Y);
        v2 = std::max(v2, p.Y);
    }
    // Written with negations so that NaN bounds also end here.
    if (!(u1 <= u2) || !(v1 <= v2))
        return;
    // Room for the rounding of the inverse transform.
    const double margin = 1e-6 * (1 + std::max({std::fabs(u1), std::fabs(u2), std::fabs(v1), std::fabs(v2)}));
    std::vector<int32_t> candidates;
    Owner->GetAsphaltTriangles(u1 - margin, v1 - margin, u2 + margin, v2 + margin, candidates);

    for (int32_t index : candidates) {
        const TCSectionTriangle& tri = Owner->CSectionTriangles[size_t(index)];
        vcTVector3 w[3];
        vcTVector2 p[3];
        for (int32_t k = 0; k < 3; ++k) {
            const size_t v = size_t(tri.V[k]);
            // The world and road vertices are read with the same index, so both arrays must be
            // built and match before a clipped marking is generated.
            w[k] = Owner->T3dVertices[v].Pos;
            const TCSectionVertex& cv = Owner->CSectionVertices[v];
            p[k] = vcMatrix3TransformPoint2(inverse, vcVector2(cv.U, cv.V));
        }
        if (!ClipTriangle(p[0], p[1], p[2], w[0], w[1], w[2]))
            continue;
        if (T3dSwitches().MarkingsTextureBased) {
            auto polygon = std::make_unique<TCSectionMarkingPolygon>();
            for (int32_t i = 0; i < ClipVertexACount; ++i)
                polygon->AddVertex(NewGeoVertexC(ClipVerticesA[size_t(i)]));
            Polygons.push_back(std::move(polygon));
            // These indices refer to the road model's vertices, unlike those of the polygon, which
            // refer to this marking's. The full triangle's corners may lie outside the rectangle,
            // so their texture coordinates can pass the texture corners.
            NewTexTriangle(tri.V[0], tri.V[1], tri.V[2], TransformTexCoord(p[0]), TransformTexCoord(p[1]),
                           TransformTexCoord(p[2]));
        } else {
            const int32_t first = NewGeoVertexC(ClipVerticesA[0]);
            // The clipped piece is convex, so a fan from its first corner covers it: 5 corners
            // give 3 triangles.
            for (int32_t i = 1; i + 1 < ClipVertexACount; ++i) {
                const int32_t b = NewGeoVertexC(ClipVerticesA[size_t(i)]);
                const int32_t c = NewGeoVertexC(ClipVerticesA[size_t(i + 1)]);
                NewGeoTriangle(first, b, c);
            }
        }
    }
}

// ----------------------------------------------------------------- node

TCSectionMarkingNode::TCSectionMarkingNode(TCSectionList* AOwner, TCSectionMarkingNode* AParent)
    : Owner(AOwner), FParent(AParent)
{
}

TCSectionMarkingNode::~TCSectionMarkingNode() = default;

// Ancestors have to be flagged because Generate returns at a clean node and would never reach a
// dirty child; descendants because their transforms build on this node's.
void TCSectionMarkingNode::Invalidate()
{
    // Up to the root, then the root's whole tree.
    TCSectionMarkingNode* root = this;
    while (root->FParent)
        root = root->FParent;
    std::vector<TCSectionMarkingNode*> stack{root};
    while (!stack.empty()) {
        TCSectionMarkingNode* n = stack.back();
        stack.pop_back();
        n->FInvalidated = true;
        for (auto& c : n->Nodes)
            stack.push_back(c.get());
    }
}

// Changes just the link upwards; the Nodes list that owns this node is left as it is.
void TCSectionMarkingNode::SetParent(TCSectionMarkingNode* Value)
{
    FParent = Value;
    Invalidate();
}
void TCSectionMarkingNode::SetPosition(const vcTVector2& Value)
{
    FPosition = Value;
    Invalidate();
}
void TCSectionMarkingNode::SetAngle(double Value)
{
    FAngle = Value;
    Invalidate();
}
// Takes ownership and frees the previous marking, so pointers to that one become invalid.
void TCSectionMarkingNode::SetMarking(std::unique_ptr<TCSectionMarking> Value)
{
    FMarking = std::move(Value);
    Invalidate();
}

TCSectionMarking* TCSectionMarkingNode::NewMarking()
{
    SetMarking(std::make_unique<TCSectionMarking>(Owner, this));
    return FMarking.get();
}

TCSectionMarkingNode* TCSectionMarkingNode::NewNode() { return NewNode(vcVector2(0, 0), 0); }

TCSectionMarkingNode* TCSectionMarkingNode::NewNode(const vcTVector2& APosition, double AAngle)
{
    auto n = std::make_unique<TCSectionMarkingNode>(Owner, this);
    // The fields are set directly since one Invalidate after the insertion covers the new node as
    // well.
    n->FPosition = APosition;
    n->FAngle = AAngle;
    Nodes.push_back(std::move(n));
    Invalidate();
    return Nodes.back().get();
}

vcTMatrix3 TCSectionMarkingNode::NodeTransform(const vcTMatrix3& ParentTransform) const
{
    // A point is turned by the node's angle first, then moved to its position, then taken through
    // the parent. A child's position is therefore measured in its parent's turned frame.
    return vcMatrix3Multiply(vcMatrix3Multiply(ParentTransform, vcMatrix3TranslationV(FPosition)),
                             vcMatrix3Rotation(FAngle));
}

// A clean node ignores ParentTransform, so a caller passing a different one has to invalidate the
// tree first.
void TCSectionMarkingNode::Generate(const vcTMatrix3& ParentTransform)
{
    if (!FInvalidated)
        return;
    const vcTMatrix3 t = NodeTransform(ParentTransform);
    TotalTriangles = 0;
    if (FMarking) {
        FMarking->Generate(t);
        TotalTriangles += FMarking->TriangleCount;
    }
    for (auto& c : Nodes) {
        c->Generate(t);
        // The child was generated just before, so its total already includes its own descendants.
        TotalTriangles += c->TotalTriangles;
    }
    FInvalidated = false;
}

// Tests the rectangles themselves, not the mesh, so a point counts even where clipping left no
// triangles. The transforms are computed as in Generate.
bool TCSectionMarkingNode::ContainsPoint(const vcTMatrix3& ParentTransform, const vcTVector2& P) const
{
    const vcTMatrix3 t = NodeTransform(ParentTransform);
    if (FMarking) {
        const vcTMatrix3 m = vcMatrix3Multiply(t, vcMatrix3TranslationV(MarkingOffset(FMarking->Origin())));
        const vcTVector2 s = FMarking->Size();
        const vcTVector2 c[4] = {vcMatrix3TransformPoint2(m, vcVector2(0, 0)),
                                 vcMatrix3TransformPoint2(m, vcVector2(s.X, 0)),
                                 vcMatrix3TransformPoint2(m, s),
                                 vcMatrix3TransformPoint2(m, vcVector2(0, s.Y))};
        // Barycentric test: the weights are ratios of signed areas, so the winding does not
        // matter. For (0, 0), (2, 0), (0, 2) and P = (0.5, 0.5) they are 0.5, 0.25 and 0.25. The
        // small tolerance counts points on an edge, including the shared diagonal.
        const auto in = [&P](const vcTVector2& A, const vcTVector2& B, const vcTVector2& C) {
            const double d = (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
            // A rectangle without area contains nothing, and the division below is avoided.
            if (d == 0)
                return false;
            const double l1 = ((B.X - P.X) * (C.Y - P.Y) - (B.Y - P.Y) * (C.X - P.X)) / d;
            const double l2 = ((C.X - P.X) * (A.Y - P.Y) - (C.Y - P.Y) * (A.X - P.X)) / d;
            const double l3 = 1 - l1 - l2;
            return l1 >= -1e-9 && l2 >= -1e-9 && l3 >= -1e-9;
        };
        if (in(c[0], c[1], c[2]) || in(c[0], c[2], c[3]))
            return true;
    }
    for (const auto& n : Nodes)
        if (n->ContainsPoint(t, P))
            return true;
    return false;
}

}  // namespace vialtro
