/*
 * Answers geometric questions about one edge of the triangle network and changes the network
 * around it. An edge stores indexes, so the methods here take the terrain and reach points and
 * triangles through it. Triangles name their edges back, and a flip, swap or removal therefore has
 * to rewrite that link as well. GetFlipStatus decides whether Flip may be called; Flip finds the
 * corners through GetOppositePoints and the winding through GetOriented before it rewrites
 * anything.
 */
#include "terrain/terrain_triangle_edge.h"

#include "terrain/terrain.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "engine/vector_types.h"
#include "geometry/space_helpers.h"

#include <algorithm>

namespace vialtro {

namespace {

const TTerrainPoint& EndPoint(const TTerrain& T, const TTerrainTriangleEdge& e, int k)
{
    return T.PointList[static_cast<size_t>(e.Points[static_cast<size_t>(k)])];
}

// The vertex of triangle t opposite the edge e, -1 for a missing triangle or
// one that does not name the edge.
int32_t OppositePoint(const TTerrain& T, int32_t t, int32_t e)
{
    if (t < 0 || t >= T.TriangleCount())
        return -1;
    const TTerrainTriangle& tri = T.TriangleList[static_cast<size_t>(t)];
    const std::array<int32_t, 3>& lines = T.LinesOf(tri);
    if (lines[0] == e)
        return tri.Points[2];
    if (lines[1] == e)
        return tri.Points[0];
    return tri.Points[1];
}

bool ValidPoint(const TTerrain& T, int32_t p) { return p >= 0 && p < T.PointCount(); }

}  // namespace

double TTerrainTriangleEdge::GetminX(const TTerrain& T) const
{
    return std::min(EndPoint(T, *this, 0).FX, EndPoint(T, *this, 1).FX);
}
double TTerrainTriangleEdge::GetminY(const TTerrain& T) const
{
    return std::min(EndPoint(T, *this, 0).FY, EndPoint(T, *this, 1).FY);
}
double TTerrainTriangleEdge::GetmaxX(const TTerrain& T) const
{
    return std::max(EndPoint(T, *this, 0).FX, EndPoint(T, *this, 1).FX);
}
double TTerrainTriangleEdge::GetmaxY(const TTerrain& T) const
{
    return std::max(EndPoint(T, *this, 0).FY, EndPoint(T, *this, 1).FY);
}

void TTerrainTriangleEdge::GetOppositePoints(const TTerrain& T, int32_t& P1, int32_t& P2) const
{
    P1 = OppositePoint(T, Triangles[0], Index);
    P2 = OppositePoint(T, Triangles[1], Index);
}

int32_t TTerrainTriangleEdge::GetOriented(const TTerrain& T, int32_t Triangle) const
{
    if (Triangle < 0 || Triangle >= T.TriangleCount())
        return -1;
    const TTerrainTriangle& t = T.TriangleList[static_cast<size_t>(Triangle)];
    // The edge is oriented when the corner in the matching slot is its first end: for Points {5,
    // 8}, a triangle with corners 5, 8, 2 answers 1 and its neighbour with 8, 5, 3 answers 0.
    for (size_t k = 0; k < 3; ++k)
        if (T.LinesOf(t)[k] == Index)
            return t.Points[k] == Points[0] ? 1 : 0;
    return -1;
}

int32_t TTerrainTriangleEdge::GetFlipStatus(const TTerrain& T) const
{
    if (Triangles[0] < 0 || Triangles[1] < 0)
        return 1;
    int32_t O0, O1;
    GetOppositePoints(T, O0, O1);
    // A triangle index past the end of the list arrives here as an opposite point of -1, so it
    // ends as status 2.
    if (!ValidPoint(T, Points[0]) || !ValidPoint(T, Points[1]) || !ValidPoint(T, O0) || !ValidPoint(T, O1))
        return 2;
    const TTerrainPoint& a = T.PointList[static_cast<size_t>(Points[0])];
    const TTerrainPoint& b = T.PointList[static_cast<size_t>(Points[1])];
    const TTerrainPoint& o0 = T.PointList[static_cast<size_t>(O0)];
    const TTerrainPoint& o1 = T.PointList[static_cast<size_t>(O1)];
    auto side = [](const TTerrainPoint& p, const TTerrainPoint& q, const TTerrainPoint& r) {
        const double v = (r.FX - p.FX) * (q.FY - p.FY) - (q.FX - p.FX) * (r.FY - p.FY);
        return v > 1e-9 ? 1 : (v < -1e-9 ? -1 : 0);
    };
    // The turns follow the outline a, o0, b, o1. With a (0,0), b (2,0), o0 (1,1) and o1 (1,-1)
    // each product is 2, the signs agree and the answer is 0. With o0 at (3,1) the second turn is
    // 0 and the answer 2.
    const int s1 = side(a, o0, b), s2 = side(o0, b, o1), s3 = side(b, o1, a), s4 = side(o1, a, o0);
    // Four collinear corners (all sides 0) would flip into degenerate triangles.
    return s1 != 0 && s1 == s2 && s2 == s3 && s3 == s4 ? 0 : 2;
}

void TTerrainTriangleEdge::Flip(TTerrain& T, const polyra::vcTVector3& Direction, double Ambient)
{
    const int32_t self = Index;
    int32_t T0 = Triangles[0], T1 = Triangles[1];
    if (T0 < 0 || T1 < 0 || T0 >= T.TriangleCount() || T1 >= T.TriangleCount())
        throw ETerrainStructureInvalid();
    T.InvalidateTriangle(T0, false);
    T.InvalidateTriangle(T1, false);
    int32_t O0, O1;
    GetOppositePoints(T, O0, O1);
    const int32_t g = GetOriented(T, T1);
    if (g == -1) {
        ShowMessageBoxEx(TranslateText("Υπάρχει κάποιο πρόβλημα στην δομή του εδάφους."), TMsgKind::Error,
                         MsgButtons({TMsgButton::OK}));
        return;
    }
    // From here on the edge runs A to B in T0 and B to A in T1. The corner orders written below
    // keep the winding only under this arrangement.
    if (g == 1) {
        std::swap(T0, T1);
        std::swap(O0, O1);
    }
    const int32_t A = Points[0], B = Points[1];
    // The outer edges are looked up first, because T0 loses the side O0-B and T1 the side O1-A
    // once the corners are rewritten.
    const int32_t e1 = T.GetEdge(A, O0, T0);
    const int32_t e2 = T.GetEdge(O0, B, T0);
    const int32_t e3 = T.GetEdge(B, O1, T1);
    const int32_t e4 = T.GetEdge(O1, A, T1);
    // The list entry, not this object, may be a copy; write through the list.
    TTerrainTriangleEdge& edge = T.TriangleEdges()[static_cast<size_t>(self)];
    edge.Points = {O1, O0};
    // O0-B passes from T0 to T1, and O1-A from T1 to T0; e1 and e3 stay with their triangles.
    for (int32_t& s : T.TriangleEdges()[static_cast<size_t>(e2)].Triangles)
        if (s == T0) {
            s = T1;
            break;
        }
    for (int32_t& s : T.TriangleEdges()[static_cast<size_t>(e4)].Triangles)
        if (s == T1) {
            s = T0;
            break;
        }
    TTerrainTriangle& t0 = T.TriangleList[static_cast<size_t>(T0)];
    TTerrainTriangle& t1 = T.TriangleList[static_cast<size_t>(T1)];
    t0.Points = {O1, O0, A};
    T.LinesOf(t0) = {self, e1, e4};
    t1.Points = {O0, O1, B};
    T.LinesOf(t1) = {self, e3, e2};
    // A left T1 and B left T0: their recorded triangles follow them.
    if (T.PointList[static_cast<size_t>(A)].GetTriangle(T) == T1)
        T.PointList[static_cast<size_t>(A)].SetTriangle(T, T0);
    if (T.PointList[static_cast<size_t>(B)].GetTriangle(T) == T0)
        T.PointList[static_cast<size_t>(B)].SetTriangle(T, T1);
    T.InvalidatePointFans();
    t0.CalculateNormals(T);
    t1.CalculateNormals(T);
    T.SetIntensity(static_cast<size_t>(T0), t0.CalculateLighting(Direction, Ambient));
    T.SetIntensity(static_cast<size_t>(T1), t1.CalculateLighting(Direction, Ambient));
    T.InvalidateStreams();
}

void TTerrainTriangleEdge::SwapWith(TTerrain& T, int32_t AIndex)
{
    const int32_t I = Index;
    const int32_t A = AIndex;
    if (I == A)
        return;
    TTerrainTriangleEdge& V = T.TriangleEdges().at(static_cast<size_t>(A));
    std::array<int32_t, 4> tris{Triangles[0], Triangles[1], V.Triangles[0], V.Triangles[1]};
    for (size_t k = 0; k < tris.size(); ++k) {
        const int32_t t = tris[k];
        // A triangle naming both edges is listed twice and must be handled once: a second pass
        // would turn {4, 7, 9}, already changed to {7, 4, 9}, back again.
        if (t < 0 || t >= T.TriangleCount() ||
            std::find(tris.begin(), tris.begin() + static_cast<long>(k), t) != tris.begin() + static_cast<long>(k))
            continue;
        for (int32_t& l : T.LinesOf(t)) {
            if (l == I)
                l = A;
            else if (l == A)
                l = I;
        }
    }
    // Each record gets the index of the slot it is about to move to.
    V.Index = I;
    Index = A;
    std::swap(T.TriangleEdges()[static_cast<size_t>(I)], T.TriangleEdges()[static_cast<size_t>(A)]);
}

void TTerrainTriangleEdge::DeleteItem(TTerrain& T)
{
    const int32_t self = Index;
    const int32_t L = T.TriangleLineCount() - 1;
    if (self < 0 || self > L)
        return;
    // The last edge takes over this index: deleting 3 of 10 edges turns edge 9 into edge 3, so its
    // triangles are renamed before the list shrinks.
    TTerrainTriangleEdge& E = T.TriangleEdges()[static_cast<size_t>(L)];
    for (int32_t t : E.Triangles) {
        if (t < 0 || t >= T.TriangleCount())
            continue;
        for (int32_t& l : T.LinesOf(t))
            if (l == L)
                l = self;
    }
    TTerrainTriangleEdge& me = T.TriangleEdges()[static_cast<size_t>(self)];
    me.Points = E.Points;
    me.Triangles = E.Triangles;
    T.TriangleEdges().pop_back();
}

}  // namespace vialtro
