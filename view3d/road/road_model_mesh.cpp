// The road model's mesh: edges shared by neighbouring triangles, a triangle
// per vertex, diagonal flips, face and corner normals, the light of the two
// render sets and the texture coordinates.
#include "view3d/road/road_model.h"

#include "engine/mesh_scratch.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace vialtro {

using namespace polyra;

namespace {

// The directed sides that leave one vertex, as far as the linking has made
// them, in one cache line: each side's far end and the edge it made (the
// last made for that pair). A vertex with more sides keeps the rest in the
// linking's overflow table.
struct TSidesFrom {
    // Eight far ends and eight edges of four bytes each fill the 64 bytes of a cache line; another
    // count fails the assertion below.
    static constexpr int32_t Ways = 8;
    int32_t Far[Ways];
    int32_t Edge[Ways];
};
static_assert(sizeof(TSidesFrom) == 64);

}  // namespace

// Gives every triangle its three edges, with Edges[k] joining V[k] and the corner after it. The
// triangle that comes first makes the edge in its own direction and becomes Triangles[0]; the one
// running it the other way becomes Triangles[1]. Triangles (0, 1, 2) and (2, 1, 3) give 0-1, 1-2
// and 2-0 from the first, then the second shares 1-2 and adds 1-3 and 3-2.
void TCSectionList::LinkTriangles()
{
    // The edges' blocks are kept for the edges made now.
    CSectionEdges.reset();
    const size_t vertices = CSectionVertices.size(), triangles = CSectionTriangles.size();
    // One pass over the triangles, which are large: each is read and linked
    // in turn, its sides looked up in the small tables of their first
    // vertex, which lie in the order of the vertices and so mostly near
    // those of the triangles just linked.
    const vcTScratchArray<TSidesFrom> room{vertices + 1};
    // Rounds the start up to a multiple of 64, so that an entry does not straddle two cache lines.
    // The one entry more than there are vertices makes room for that shift.
    TSidesFrom* const sides =
        reinterpret_cast<TSidesFrom*>((reinterpret_cast<uintptr_t>(room.data()) + 63) & ~uintptr_t(63));
    // Tells how many entries of a vertex's table are filled. Entries beyond that are not read, so
    // the tables themselves need no clearing.
    const vcTScratchArray<uint8_t> used(vertices, 0);
    std::unordered_map<uint64_t, int32_t> overflow;
    // From takes the upper half, which keeps 1 to 2 apart from 2 to 1.
    const auto key = [](int32_t From, int32_t To) { return uint64_t(uint32_t(From)) << 32 | uint32_t(To); };
    // The edge made last from From to To, or null.
    const auto find = [&](int32_t From, int32_t To) -> int32_t* {
        TSidesFrom& s = sides[size_t(From)];
        const int32_t n = used[size_t(From)];
        for (int32_t k = 0; k < n; ++k)
            if (s.Far[k] == To)
                return &s.Edge[k];
        // A side can be in the overflow just when its vertex has filled all eight places, so most
        // lookups end before this.
        if (n == TSidesFrom::Ways && !overflow.empty())
            if (const auto i = overflow.find(key(From, To)); i != overflow.end())
                return &i->second;
        return nullptr;
    };
    // The triangles lie too far apart for the processor to fetch the next
    // ones by itself: the lines of their corners and links are asked for
    // ahead.
    constexpr size_t Ahead = 12;
    for (size_t i = 0; i < triangles; ++i) {
        if (i + Ahead < triangles) {
            const TCSectionTriangle& next = CSectionTriangles[i + Ahead];
            __builtin_prefetch(next.V, 1);
            __builtin_prefetch(&next.Edges[2], 1);
        }
        TCSectionTriangle& t = CSectionTriangles[i];
        const int32_t v[3] = {t.V[0], t.V[1], t.V[2]};
        // The unsigned comparison catches negative corners too, as -1 turns into 4294967295. It
        // has to come before the corners index the tables.
        if (uint32_t(v[0]) >= vertices || uint32_t(v[1]) >= vertices || uint32_t(v[2]) >= vertices) {
            // No triangle keeps a link to an edge that is gone.
            CSectionEdges.clear();
            for (TCSectionTriangle& u : CSectionTriangles)
                u.Edges[0] = u.Edges[1] = u.Edges[2] = nullptr;
            throw EVialtroError("Error in road structure");
        }
        for (int k = 0; k < 3; ++k) {
            const int32_t a = v[k], b = v[k == 2 ? 0 : k + 1];
            // A neighbour's edge that runs the other way is shared.
            if (const int32_t* twin = find(b, a)) {
                TCSectionEdge& e = CSectionEdges[size_t(*twin)];
                // Edges and triangles hold plain pointers to each other. CSectionTriangles must
                // not reallocate afterwards, and CSectionEdges must keep its edges in place while
                // NewEdge adds more.
                e.Triangles[1] = &t;
                t.Edges[k] = &e;
                continue;
            }
            TCSectionEdge* e = NewEdge(a, b, &t, nullptr);
            t.Edges[k] = e;
            if (int32_t* same = find(a, b)) {
                *same = e->Index;  // a pair made again names the later edge
            } else if (const uint8_t n = used[size_t(a)]; n < TSidesFrom::Ways) {
                sides[size_t(a)].Far[n] = b;
                sides[size_t(a)].Edge[n] = e->Index;
                used[size_t(a)] = uint8_t(n + 1);
            } else {
                overflow.emplace(key(a, b), e->Index);
            }
        }
    }
}

// Each corner overwrites the link, so a vertex ends up with the last triangle that uses it. A
// vertex without triangles keeps null, which GenerateNormalsE checks for.
void TCSectionList::LinkPointsToTriangles()
{
    for (TCSectionVertex& v : CSectionVertices)
        v.Triangle = nullptr;
    for (TCSectionTriangle& t : CSectionTriangles)
        for (int32_t k : t.V)
            CSectionVertices[size_t(k)].Triangle = &t;
}

namespace {

// Edge k joins corners k and k + 1, so the corner facing it is k + 2: V[2] for edge 0, V[0] for
// edge 1. A missing triangle gives -1.
int32_t Opposite(const TCSectionTriangle* T, const TCSectionEdge* E)
{
    if (!T)
        return -1;
    if (T->Edges[0] == E)
        return T->V[2];
    if (T->Edges[1] == E)
        return T->V[0];
    return T->V[1];
}

}  // namespace

void TCSectionEdge::GetOppositePoints(int32_t& P1, int32_t& P2) const
{
    P1 = Opposite(Triangles[0], this);
    P2 = Opposite(Triangles[1], this);
}

// True when T runs the edge from V[0] to V[1]. Straight after LinkTriangles that holds for
// Triangles[0] and not for Triangles[1]. An edge that T does not have throws.
bool TCSectionEdge::GetOriented(const TCSectionTriangle* T) const
{
    for (int k = 0; k < 3; ++k)
        if (T->Edges[k] == this)
            return V[0] == T->V[k];
    throw EVialtroError("Error in road structure");
}

// 0 means the diagonal can be flipped within one task and 3 that it separates two tasks. 1 is a
// border edge with one triangle, and 2 a pair whose outline is not convex, where the other
// diagonal would not lie inside.
int32_t TCSectionEdge::GetFlipStatus() const
{
    if (!Triangles[0] || !Triangles[1])
        return 1;
    int32_t p1, p2;
    GetOppositePoints(p1, p2);
    // Goes round the outline of the pair, from one end of the edge over a facing corner to the
    // other end and back. Four equal turns mean a convex outline.
    const int32_t q[4] = {V[0], p1, V[1], p2};
    const std::vector<TT3dRoadVertex>& v = Owner->T3dVertices;
    int32_t turn[4];
    for (int k = 0; k < 4; ++k) {
        const vcTVector3& a = v[size_t(q[k])].Pos;
        const vcTVector3& b = v[size_t(q[(k + 1) % 4])].Pos;
        const vcTVector3& c = v[size_t(q[(k + 2) % 4])].Pos;
        turn[k] = RoadModelOrientation(a.X, a.Z, b.X, b.Z, c.X, c.Z);
    }
    if (turn[0] != turn[1] || turn[1] != turn[2] || turn[2] != turn[3])
        return 2;
    return Triangles[0]->TaskIndex == Triangles[1]->TaskIndex ? 0 : 3;
}

// Replaces the diagonal a-b by pb-pa. With a = 0, b = 1, pa = 2 and pb = 3, triangles (0, 1, 2)
// and (1, 0, 3) become (3, 2, 0) and (2, 3, 1), keeping their turning sense. Both triangles must
// exist, so an edge with status 1 may not come here. Vertex links, corner counts and normals are
// not renewed; LinkPointsToTriangles and the normal passes do that.
void TCSectionEdge::Flip()
{
    TCSectionTriangle* ta = GetOriented(Triangles[1]) ? Triangles[1] : Triangles[0];
    TCSectionTriangle* tb = ta == Triangles[1] ? Triangles[0] : Triangles[1];
    const int32_t a = V[0], b = V[1];
    const int32_t pa = Opposite(ta, this), pb = Opposite(tb, this);
    // The four outer edges are fetched before anything is rewritten, because GetEdge finds them by
    // the old corners.
    TCSectionEdge* e1 = ta->GetEdge(a, pa);
    TCSectionEdge* e2 = ta->GetEdge(pa, b);
    TCSectionEdge* e3 = tb->GetEdge(b, pb);
    TCSectionEdge* e4 = tb->GetEdge(pb, a);
    V[0] = pb;
    V[1] = pa;
    // The edge pa-b passes from ta to tb, and pb-a below from tb to ta. The other two outer edges
    // keep their triangles.
    for (TCSectionTriangle*& t : e2->Triangles)
        if (t == ta)
            t = tb;
    for (TCSectionTriangle*& t : e4->Triangles)
        if (t == tb)
            t = ta;
    ta->V[0] = pb;
    ta->V[1] = pa;
    ta->V[2] = a;
    // The order must match the new corners: pb-pa is this edge, pa-a is e1 and a-pb is e4.
    // Opposite and GetVertexNormal rely on that pairing.
    ta->Edges[0] = this;
    ta->Edges[1] = e1;
    ta->Edges[2] = e4;
    tb->V[0] = pa;
    tb->V[1] = pb;
    tb->V[2] = b;
    tb->Edges[0] = this;
    tb->Edges[1] = e3;
    tb->Edges[2] = e2;
    Owner->InvalidateStreams();
}

// The corners may be given in either order; a pair that is not a side of the triangle throws.
TCSectionEdge* TCSectionTriangle::GetEdge(int32_t P1, int32_t P2) const
{
    for (int k = 0; k < 3; ++k) {
        const int32_t a = V[k], b = V[(k + 1) % 3];
        if ((a == P1 && b == P2) || (a == P2 && b == P1))
            return Edges[k];
    }
    throw EVialtroError("Error in road structure");
}

// Null at a border, which is how GetVertexNormal notices that a fan of triangles is open.
TCSectionTriangle* TCSectionTriangle::GetAdjacentTriangle(const TCSectionEdge* E) const
{
    return E->Triangles[0] == this ? E->Triangles[1] : E->Triangles[0];
}

namespace {

double SegmentDistance(const vcTVector3& P, const vcTVector3& A, const vcTVector3& B)
{
    const vcTVector3 ab = vcVector3Subtract(B, A);
    const double l = vcVector3LengthSquared(ab);
    double t = l > 0 ? vcVector3Dot(vcVector3Subtract(P, A), ab) / l : 0.0;
    // Clamping makes the distance one to the segment, not to the endless line; a segment without
    // length counts as its point A.
    t = std::clamp(t, 0.0, 1.0);
    return vcVector3Length(vcVector3Subtract(P, vcVector3Add(A, vcVector3Scale(ab, t))));
}

vcTVector3 FaceNormal(const vcTVector3& A, const vcTVector3& B, const vcTVector3& C)
{
    const vcTVector3 n = vcVector3Cross(vcVector3Subtract(B, A), vcVector3Subtract(C, A));
    const double l = vcVector3Length(n);
    // A triangle without area gets a zero normal, which adds nothing when normals are summed.
    return l > 0 ? vcVector3Scale(n, 1 / l) : vcVector3(0, 0, 0);
}

}  // namespace

TCSectionEdge* TCSectionTriangle::GetClosestEdge(const polyra::vcTVector3& P) const
{
    const std::vector<TT3dRoadVertex>& v = Owner->T3dVertices;
    const double d0 = SegmentDistance(P, v[size_t(V[0])].Pos, v[size_t(V[1])].Pos);
    const double d1 = SegmentDistance(P, v[size_t(V[1])].Pos, v[size_t(V[2])].Pos);
    const double d2 = SegmentDistance(P, v[size_t(V[2])].Pos, v[size_t(V[0])].Pos);
    if (d0 < d1 && d0 < d2)
        return Edges[0];
    if (d0 > d1 && d1 < d2)
        return Edges[1];
    return Edges[2];
}

// Counts the triangle corners at each vertex. GetVertexNormal uses the count to bound its walks.
void TCSectionList::GenerateVertexConnectivity()
{
    T3dVertexConnectivity.assign(CSectionVertices.size(), 0);
    for (const TCSectionTriangle& t : CSectionTriangles)
        for (int32_t k : t.V)
            ++T3dVertexConnectivity[size_t(k)];
}

// Sums the face normals of the triangles round V, starting from T and stepping over shared edges,
// then brings the sum to unit length. A face counts when the cosine of its angle to T's face
// exceeds Threshold, so a sharp crease stays visible. Faces weigh the same whatever their size.
// The edges, the triangles' NormalE and the corner counts must be up to date.
polyra::vcTVector3 TCSectionList::GetVertexNormal(int32_t V, const TCSectionTriangle* T, double Threshold) const
{
    vcTVector3 sum = vcVector3(0, 0, 0);
    const vcTVector3 n0 = T->NormalE;
    auto visit = [&](const TCSectionTriangle* t) {
        if (vcVector3Dot(n0, t->NormalE) > Threshold)
            sum = vcVector3Add(sum, t->NormalE);
    };
    auto corner = [V](const TCSectionTriangle* t) {
        for (int k = 0; k < 3; ++k)
            if (t->V[k] == V)
                return k;
        return -1;
    };
    const int32_t limit = V < int32_t(T3dVertexConnectivity.size()) ? T3dVertexConnectivity[size_t(V)] : 0;
    int32_t visits = 0;
    const TCSectionTriangle* t = T;
    bool open = false;
    // Each walk is bounded by the vertex's corner count: a mesh whose fan
    // does not close cleanly cannot make it circle for ever.
    const int32_t bound = std::max(limit, 1) + 1;
    while (true) {
        visit(t);
        ++visits;
        const int k = corner(t);
        // Edges[k] leaves V, so crossing it leads to the next triangle of the fan on that side.
        const TCSectionTriangle* next = k >= 0 && t->Edges[k] ? t->GetAdjacentTriangle(t->Edges[k]) : nullptr;
        if (!next) {
            open = true;
            break;
        }
        if (next == T || visits >= bound)
            break;
        t = next;
    }
    // The first walk met a border with corners still unvisited, so the rest lie behind T. If an
    // open fan has two triangles ahead of T and one behind, the first walk visits three and this
    // one the last.
    if (open && visits < limit) {
        t = T;
        int32_t steps = 0;
        while (steps++ < bound) {
            const int k = corner(t);
            // The edge that arrives at V is the one before corner k, with 0 wrapping round to 2.
            const int back = k == 0 ? 2 : k - 1;
            const TCSectionTriangle* next = k >= 0 && t->Edges[back] ? t->GetAdjacentTriangle(t->Edges[back]) : nullptr;
            if (!next || next == T)
                break;
            visit(next);
            t = next;
        }
    }
    const double l = vcVector3Length(sum);
    return l > 0 ? vcVector3Scale(sum, 1 / l) : sum;
}

void TCSectionList::GenerateNormalsE(bool Smooth)
{
    // All face normals come first, since the averaging below reads those of the neighbours.
    for (TCSectionTriangle& t : CSectionTriangles)
        t.NormalE = FaceNormal(T3dVertices[size_t(t.V[0])].Pos, T3dVertices[size_t(t.V[1])].Pos,
                               T3dVertices[size_t(t.V[2])].Pos);
    if (!Smooth)
        return;
    GenerateVertexConnectivity();
    // With a threshold of -1 nearly every face round the vertex counts; just one turned exactly
    // the opposite way is left out. Vertices without a triangle are skipped, as there is nothing
    // to walk round.
    for (size_t v = 0; v < CSectionVertices.size(); ++v)
        if (CSectionVertices[v].Triangle)
            T3dVertices[v].NormalE = GetVertexNormal(int32_t(v), CSectionVertices[v].Triangle, -1);
    // Corners are smoothed across faces up to 22.5 degrees away from their own triangle's.
    const double threshold = std::cos(22.5 * std::numbers::pi / 180);
    for (TCSectionTriangle& t : CSectionTriangles)
        for (int k = 0; k < 3; ++k)
            t.NormalsE[k] = GetVertexNormal(t.V[k], &t, threshold);
}

// Computes the same face normals again, so it does not depend on GenerateNormalsE having run. The
// wider limit rounds off bends that the E set shows as creases.
void TCSectionList::GenerateNormalsR()
{
    for (TCSectionTriangle& t : CSectionTriangles)
        t.NormalE = FaceNormal(T3dVertices[size_t(t.V[0])].Pos, T3dVertices[size_t(t.V[1])].Pos,
                               T3dVertices[size_t(t.V[2])].Pos);
    GenerateVertexConnectivity();
    // The cosine of 60 degrees as single precision gives it.
    const double threshold = std::cos(1.0471975803375244);
    for (TCSectionTriangle& t : CSectionTriangles)
        for (int k = 0; k < 3; ++k)
            t.NormalsR[k] = GetVertexNormal(t.V[k], &t, threshold);
}

void TCSectionList::LightE(const polyra::vcTVector3& Direction, double Ambient)
{
    auto light = [&](const vcTVector3& n) {
        const double a = vcVector3Dot(n, Direction);
        // Direction points towards the light. With an Ambient of 0.3, a face at a = 0.5 gets 0.3 +
        // 0.7 * 0.5 = 0.65, and one turned away gets 0.3.
        return a < 0 ? Ambient : std::clamp(Ambient + (1 - Ambient) * a, 0.0, 1.0);
    };
    for (TCSectionTriangle& t : CSectionTriangles) {
        t.IntensityE = light(t.NormalE);
        for (int k = 0; k < 3; ++k)
            t.IntensitiesE[k] = light(t.NormalsE[k]);
    }
}

void TCSectionList::LightRAmbient(double Intensity)
{
    for (TCSectionTriangle& t : CSectionTriangles)
        for (double& i : t.IntensitiesR)
            i = Intensity;
}

void TCSectionList::LightRDirectional(const polyra::vcTVector3& Direction, double Intensity)
{
    for (TCSectionTriangle& t : CSectionTriangles)
        for (int k = 0; k < 3; ++k) {
            const double a = vcVector3Dot(t.NormalsR[k], Direction);
            // Adds to what is already there: 0.4 with an Intensity of 0.5 and a = 0.8 becomes 0.8.
            // Corners turned away keep their value, and the sum stops at 1.
            if (a > 0)
                t.IntensitiesR[k] = std::clamp(t.IntensitiesR[k] + Intensity * a, 0.0, 1.0);
        }
}

void TCSectionList::LightR(const polyra::vcTVector3& Direction, double Ambient, double Diffuse1, double Diffuse2)
{
    // The ambient pass overwrites the intensities and the directional passes add to them, so it
    // has to be first.
    LightRAmbient(Ambient);
    LightRDirectional(Direction, Diffuse1);
    // The second light comes from the opposite side at the same height, Y being up here; a
    // Diffuse2 of 0 or less leaves it out.
    if (Diffuse2 > 0)
        LightRDirectional(vcVector3(-Direction.X, Direction.Y, -Direction.Z), Diffuse2);
}

void TCSectionList::ProjectPointsDistance()
{
    AsphaltIndex.Valid = false;
    for (auto& s : CSections)
        for (const TCSectionPoint& p : s->Points[0]) {
            // The point's index is taken as one into the model's vertices, so this is for a model
            // whose sections have handed their vertices over.
            TCSectionVertex& v = CSectionVertices[size_t(p.Index)];
            v.U = p.Distance;
            v.V = s->Position;
        }
    // Follows the loop above because it blends the U values written there. Halfway between edge
    // points with U -4 and -5 at stations 20 and 30, a side point gets U -4.5 and V 25. Each
    // section needs at least one profile point for front() and back().
    for (size_t i = 0; i + 1 < CSections.size(); ++i) {
        const TCSection& cs1 = *CSections[i];
        const TCSection& cs2 = *CSections[i + 1];
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t e1 = side == 0 ? cs1.Points[0].front().Index : cs1.Points[0].back().Index;
            const int32_t e2 = side == 0 ? cs2.Points[0].front().Index : cs2.Points[0].back().Index;
            const TCSectionVertex E1 = CSectionVertices[size_t(e1)], E2 = CSectionVertices[size_t(e2)];
            const double e = vcVector3Length(vcVector3Subtract(E2.Pos, E1.Pos));
            for (const TCSectionSidePoint& sp : cs1.SidePoints[side]) {
                TCSectionVertex& v = CSectionVertices[size_t(sp.Index)];
                const double t = e > 0 ? vcVector3Length(vcVector3Subtract(v.Pos, E1.Pos)) / e : 0.0;
                v.U = E1.U + t * (E2.U - E1.U);
                v.V = cs1.Position + t * (cs2.Position - cs1.Position);
            }
        }
    }
}

// The names are string literals, so the caller has nothing to free.
const char* RoadTextureOfMaterial(TCSectionMaterial Material)
{
    switch (Material) {
    case TCSectionMaterial::mtAsphalt: return "Road\\Asphalt1.bmp";
    case TCSectionMaterial::mtDirt: return "Road\\Dirt5.bmp";
    case TCSectionMaterial::mtGrass:
    case TCSectionMaterial::mtOverlay:
    case TCSectionMaterial::mtUnknown: return "Road\\Dirt6.bmp";
    case TCSectionMaterial::mtSolid: return "Road\\Cement1.bmp";
    case TCSectionMaterial::mtWall: return "Road\\Cement3.bmp";
    case TCSectionMaterial::mtGround: break;
    }
    return "";
}

void TCSectionList::GenerateTexCoordsR()
{
    // Must come first: the road triangles below take their coordinates from the U and V it writes.
    ProjectPointsDistance();
    for (TCSectionTriangle& t : CSectionTriangles) {
        // Task 0 is the terrain, which has no distance from the axis to use and is mapped by
        // position instead. Other tasks use lateral distance and station.
        if (t.TaskIndex != 0) {
            for (int k = 0; k < 3; ++k) {
                const TCSectionVertex& v = CSectionVertices[size_t(t.V[k])];
                t.TexCoords[k] = vcVector2(v.U, v.V);
            }
            t.Texture = RoadTextureOfMaterial(SegmentTasks[size_t(t.TaskIndex)].GetMaterial());
            continue;
        }
        t.Texture = "Terrain\\Dirt1.bmp";
        const vcTVector3& p0 = T3dVertices[size_t(t.V[0])].Pos;
        const vcTVector3& p1 = T3dVertices[size_t(t.V[1])].Pos;
        const vcTVector3& p2 = T3dVertices[size_t(t.V[2])].Pos;
        const vcTVector3 n = vcVector3Abs(vcVector3Cross(vcVector3Subtract(p1, p0), vcVector3Subtract(p2, p0)));
        int a = 0, b = 1;
        // Drops the axis the triangle faces most, so the texture is stretched least. A normal of
        // (0, 5, 1) gives plane 0 with X and Z; a largest X gives Y and Z. In the remaining cases,
        // ties for the largest included, X and Y are used.
        if (n.X > n.Y && n.X > n.Z) {
            t.Plane = 2;
            a = 1;
            b = 2;
        } else if (n.Y > n.X && n.Y > n.Z) {
            t.Plane = 0;
            a = 0;
            b = 2;
        } else
            t.Plane = 1;
        for (int k = 0; k < 3; ++k) {
            const vcTVector3& p = T3dVertices[size_t(t.V[k])].Pos;
            t.TexCoords[k] = vcVector2(p.Coords[a], p.Coords[b]);
        }
    }
}

}  // namespace vialtro
