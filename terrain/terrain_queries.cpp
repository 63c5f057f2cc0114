// Height, slope, triangle and edge queries of a terrain.
#include "terrain/terrain.h"
#include "terrain/terrain_segment_walks.h"
#include "terrain/terrain_walk_network.h"

#include "geometry/data_structures.h"
#include "geometry/space_helpers.h"
#include "graphics/grx.h"
#include "platform/memory_advice.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vialtro {

namespace {

const TTerrainPoint& Corner(const TTerrain& T, const TTerrainTriangle& t, size_t k)
{
    return T.PointList[static_cast<size_t>(t.Points[k])];
}

// The barycentric coordinates of (X, Y) in triangle tri, weights of its
// points 0, 1, 2; false for a triangle with a point index outside the list
// or whose doubled area lies within 1e-9 of 0 (it holds nothing).
// The same from the corners' coordinates.
bool BarycentricOfCorners(const double (&x)[3], const double (&y)[3], double X, double Y, std::array<double, 3>& w)
{
    const double D = CrossProduct3Points(x[0], y[0], x[1], y[1], x[2], y[2]);
    if (std::fabs(D) <= 1e-9)
        return false;
    w = {CrossProduct3Points(X, Y, x[1], y[1], x[2], y[2]) / D, CrossProduct3Points(x[0], y[0], X, Y, x[2], y[2]) / D,
         CrossProduct3Points(x[0], y[0], x[1], y[1], X, Y) / D};
    return true;
}

bool Barycentric(const TTerrain& T, int32_t tri, double X, double Y, std::array<double, 3>& w)
{
    const TTerrainTriangle& t = T.TriangleList[static_cast<size_t>(tri)];
    const size_t n = T.PointList.size();
    for (int32_t v : t.Points)
        if (static_cast<size_t>(v) >= n)  // a negative index too
            return false;
    const TTerrainPoint& a = Corner(T, t, 0);
    const TTerrainPoint& b = Corner(T, t, 1);
    const TTerrainPoint& c = Corner(T, t, 2);
    const double x[3] = {a.FX, b.FX, c.FX}, y[3] = {a.FY, b.FY, c.FY};
    return BarycentricOfCorners(x, y, X, Y, w);
}

// The least barycentric coordinate that still counts as inside.
double InsideMargin()
{
    const double tolerance = GetGeometryTolerance();
    return tolerance == 0.0 ? -1e-12 : -tolerance;
}

}  // namespace

// The doubled area of a triangle, made positive, and the cross products of
// a plan point against its sides in the same sign: W[k] / D is the point's
// barycentric coordinate of corner k.
struct TSideWeights {
    double D = 0;
    std::array<double, 3> W{};
};

namespace {

// The side weights of (X, Y) in triangle tri; false for a triangle with a
// corner index outside the point list.
bool SideWeights(const TTerrain& T, int32_t tri, double X, double Y, TSideWeights& s)
{
    const TTerrainTriangle& t = T.TriangleList[static_cast<size_t>(tri)];
    const size_t n = T.PointList.size();
    if (static_cast<size_t>(t.Points[0]) >= n || static_cast<size_t>(t.Points[1]) >= n ||
        static_cast<size_t>(t.Points[2]) >= n)
        return false;
    const TTerrainPoint& a = Corner(T, t, 0);
    const TTerrainPoint& b = Corner(T, t, 1);
    const TTerrainPoint& c = Corner(T, t, 2);
    const double D = CrossProduct3Points(a.FX, a.FY, b.FX, b.FY, c.FX, c.FY);
    const double c0 = CrossProduct3Points(X, Y, b.FX, b.FY, c.FX, c.FY);
    const double c1 = CrossProduct3Points(a.FX, a.FY, X, Y, c.FX, c.FY);
    const double c2 = CrossProduct3Points(a.FX, a.FY, b.FX, b.FY, X, Y);
    if (D < 0)
        s = {-D, {-c0, -c1, -c2}};
    else
        s = {D, {c0, c1, c2}};
    return true;
}

// Inside without dividing: every barycentric coordinate at least 0, in a
// triangle whose doubled area is beyond 1e-9. False says nothing.
bool ClearlyHolds(const TSideWeights& s) { return s.D > 1e-9 && s.W[0] >= 0 && s.W[1] >= 0 && s.W[2] >= 0; }

bool ClearlyContains(const TTerrain& T, int32_t tri, double X, double Y)
{
    TSideWeights s;
    return SideWeights(T, tri, X, Y, s) && ClearlyHolds(s);
}

// Each barycentric coordinate at least minus the geometry tolerance, as
// PointInTriangleTol; but only a triangle whose doubled area lies within
// 1e-9 of 0 holds nothing, also while a path raises the tolerance to 1e-5:
// a small or thin triangle of a dense network still holds the points inside
// it, so a walk can end there.
bool Contains(const TTerrain& T, int32_t tri, double X, double Y)
{
    if (ClearlyContains(T, tri, X, Y))
        return true;
    std::array<double, 3> w;
    const double m = InsideMargin();
    return Barycentric(T, tri, X, Y, w) && w[0] >= m && w[1] >= m && w[2] >= m;
}

// A straight walk from triangle t towards (X, Y), t answering when it holds
// the point within the tolerance: from each triangle it crosses the edge
// facing the point (opposite the corner of the least barycentric
// coordinate), touching one new point per step. Another triangle answers
// only when the point lies clearly inside it (every coordinate above 1e-6,
// or a hundred tolerances), where no other triangle of a sound network holds
// it; near an edge or corner, off the network, over a thin or broken
// triangle, or after too many steps the walk answers -1 and the
// breadth-first walk decides. The coordinates are compared as cross
// products against the doubled area, without dividing. s holds the side
// weights of the point in t.
// Through the terrain's table of triangles across (kept up on a
// non-const terrain, only read on a const one).
template <class Terrain>
int32_t StraightWalk(Terrain& T, double X, double Y, int32_t t, TSideWeights s)
{
    constexpr int32_t MaxSteps = 4096;
    const double margin = InsideMargin();
    const double inside = std::max(1e-6, -100 * margin);
    const double band = 2 * std::max(inside, -margin);
    for (int32_t step = 0; step < MaxSteps; ++step) {
        if (step > 0 && !SideWeights(T, t, X, Y, s))
            return -1;
        const double D = s.D;
        const std::array<double, 3>& w = s.W;
        if (!(D > 1e-9))
            return -1;
        const size_t k = w[0] <= w[1] ? (w[0] <= w[2] ? 0 : 2) : (w[1] <= w[2] ? 1 : 2);
        if (w[k] > inside * D)
            return t;
        // The start answers whenever it holds the point, as the
        // breadth-first walk tests it first.
        if (step == 0 && w[k] >= -band * D)
            return Contains(T, t, X, Y) ? t : -1;
        if (step > 0 && w[k] >= -inside * D)
            return -1;
        // Across the side between the two other corners.
        const int32_t across = T.TriangleAcross(t, k);
        if (across < 0)
            return -1;
        t = across;
    }
    return -1;
}

constexpr double SingleMax = 3.4028234663852886e38;

// The copy the walks from T1 may read, or none.
const TTerrainWalkNetwork* WalkCopy(const TTerrain& T, int32_t T1)
{
    const TTerrainWalkNetwork* n = T.WalkNetwork();
    return n && T1 >= 0 && static_cast<size_t>(T1) < n->PlaceOf.size() ? n : nullptr;
}

// The walks' copy as the straight walk reads a terrain, its triangles the
// copy's places: the same corners in the same order, and across each side
// the triangle the terrain's edges name (-1 where the edge names the
// triangle itself), so that the walk takes the same steps.
struct TCopyTriangles {
    const TTerrainWalkNetwork& N;
    int32_t TriangleAcross(int32_t t, size_t K) const
    {
        const int32_t a = N.Triangles[static_cast<size_t>(t)].Across[(K + 1) % 3];
        return a == t ? -1 : a;
    }
    void Corners(int32_t t, double (&x)[3], double (&y)[3]) const
    {
        const TTerrainWalkNetwork::TTriangle& tri = N.Triangles[static_cast<size_t>(t)];
        for (size_t k = 0; k < 3; ++k) {
            const TTerrainWalkNetwork::TCorner& c = N.Corners[static_cast<size_t>(tri.Corner[k])];
            x[k] = c.X;
            y[k] = c.Y;
        }
    }
};

bool SideWeights(const TCopyTriangles& C, int32_t tri, double X, double Y, TSideWeights& s)
{
    double x[3], y[3];
    C.Corners(tri, x, y);
    const double D = CrossProduct3Points(x[0], y[0], x[1], y[1], x[2], y[2]);
    const double c0 = CrossProduct3Points(X, Y, x[1], y[1], x[2], y[2]);
    const double c1 = CrossProduct3Points(x[0], y[0], X, Y, x[2], y[2]);
    const double c2 = CrossProduct3Points(x[0], y[0], x[1], y[1], X, Y);
    if (D < 0)
        s = {-D, {-c0, -c1, -c2}};
    else
        s = {D, {c0, c1, c2}};
    return true;
}

bool Contains(const TCopyTriangles& C, int32_t tri, double X, double Y)
{
    TSideWeights s;
    if (SideWeights(C, tri, X, Y, s) && ClearlyHolds(s))
        return true;
    double x[3], y[3];
    C.Corners(tri, x, y);
    std::array<double, 3> w;
    const double m = InsideMargin();
    return BarycentricOfCorners(x, y, X, Y, w) && w[0] >= m && w[1] >= m && w[2] >= m;
}


}  // namespace

TQuadTreeSearch::TQuadTreeSearch(TGrx& Grx)
{
    double l = 0, r = 0, b = 0, t = 0;
    Grx.GetExtents(l, r, b, t);
    FX1 = std::min(l, r);
    FX2 = std::max(l, r);
    FY1 = std::min(b, t);
    FY2 = std::max(b, t);
}

double TTerrain::GetZFromTriangle(double X, double Y, int32_t T) const
{
    const TTerrainTriangle& t = TriangleList.at(static_cast<size_t>(T));
    const TTerrainPoint& a = Corner(*this, t, 0);
    const TTerrainPoint& b = Corner(*this, t, 1);
    const TTerrainPoint& c = Corner(*this, t, 2);
    return InterpolateZInTriangle(X, Y, a.FX, a.FY, a.FZ, b.FX, b.FY, b.FZ, c.FX, c.FY, c.FZ);
}

bool TTerrain::GetZFromXY(double X, double Y, double& Z)
{
    if (TerrainMode == 1)
        return DEM2.GetZFromXY(X, Y, Z);
    const int32_t t = GetTriangleFromXYWithTree(X, Y);
    if (t < 0) {
        Z = 0;
        return false;
    }
    Z = GetZFromTriangle(X, Y, t);
    return true;
}

bool TTerrain::GetZFromXY(double X, double Y, int32_t Seed, double& Z) { return GetZFromXY(X, Y, Z); }

double TTerrain::GetSlopeFromTriangle(int32_t T) const
{
    return std::tan(std::acos(-static_cast<double>(TriangleList.at(static_cast<size_t>(T)).Normal.Z)));
}

bool TTerrain::GetSlopeFromXY(double X, double Y, double& Slope)
{
    // The lowest-index containing triangle, as the scan of the list answers.
    int32_t best = -1;
    UpdateTriangleTree();
    if (TriangleTree) {
        TQuadTreeSearch box(X, Y, X, Y);
        box.FContain = false;
        TriangleTree->ForEach(
            [&](int32_t, int32_t, int32_t t) {
                if ((best < 0 || t < best) && Contains(*this, t, X, Y))
                    best = t;
            },
            &box);
    }
    if (best < 0) {
        Slope = 0;
        return false;
    }
    Slope = GetSlopeFromTriangle(best);
    return true;
}

bool TTerrain::GetSlopeFromXY(double X, double Y, int32_t Seed, double& Slope)
{
    if (Seed < 0)
        return GetSlopeFromXY(X, Y, Slope);
    const int32_t t = GetTriangleFromXY(X, Y, Seed);
    if (t < 0) {
        Slope = 0;
        return false;
    }
    Slope = GetSlopeFromTriangle(t);
    return true;
}

int32_t TTerrain::GetTriangleFromVertices(int32_t P1, int32_t P2, int32_t P3) const
{
    for (const TTerrainTriangle& t : TriangleList)
        if (t.SameVertices(P1, P2, P3))
            return t.Index;
    return -1;
}

int32_t TTerrain::GetTriangleFromXY(double X, double Y) const
{
    for (int32_t t = 0; t < TriangleCount(); ++t)
        if (Contains(*this, t, X, Y))
            return t;
    return -1;
}

namespace {

// The breadth-first walk from Seed to the first triangle holding the point,
// over the triangles across the edges; -1 when the seed's part of the
// network does not hold it.
int32_t BreadthFirstWalk(const TTerrain& T, double X, double Y, int32_t Seed, TTerrainWalk& W)
{
    const int32_t edges = T.TriangleLineCount(), triangles = T.TriangleCount();
    W.Start();
    W.Queue.push_back(Seed);
    while (W.Head < W.Queue.size()) {
        const int32_t t = W.Queue[W.Head++];
        if (Contains(T, t, X, Y))
            return t;
        for (int32_t e : T.LinesOf(t)) {
            if (e < 0 || e >= edges)
                continue;
            const auto& sides = T.TriangleEdges()[static_cast<size_t>(e)].Triangles;
            const int32_t across = (sides[0] == -1 || sides[0] == t) ? sides[1] : sides[0];
            if (across < 0 || across >= triangles)
                continue;
            if (W.MarkTriangle(across))
                W.Queue.push_back(across);
        }
    }
    return -1;
}

}  // namespace

TTerrainWalk& TTerrain::OwnWalk()
{
    if (!FOwnWalk)
        FOwnWalk = std::make_unique<TTerrainWalk>();
    return *FOwnWalk;
}

int32_t TTerrain::GetTriangleFromXY(double X, double Y, int32_t Seed)
{
    if (Seed < 0 || Seed >= TriangleCount())
        return GetTriangleFromXY(X, Y);
    if (const int32_t t = SeededOnCopy(X, Y, Seed); t >= 0)
        return t;
    // The walk tests the seed first: a seed that holds the point answers
    // without touching the queue.
    TSideWeights s;
    if (!SideWeights(*this, Seed, X, Y, s))
        return WalkFrom(X, Y, Seed, nullptr);
    if (ClearlyHolds(s)) {
        if (Seed != FAheadTriangle || FAheadStage < 3)
            PrefetchAround(Seed);
        return Seed;
    }
    return WalkFrom(X, Y, Seed, &s);
}

int32_t TTerrain::GetTriangleFromXY(double X, double Y, int32_t Seed, TTerrainWalk& Walk) const
{
    if (Seed < 0 || Seed >= TriangleCount())
        return GetTriangleFromXY(X, Y);
    if (const int32_t t = SeededOnCopy(X, Y, Seed); t >= 0)
        return t;
    TSideWeights s;
    if (!SideWeights(*this, Seed, X, Y, s))
        return BreadthFirstWalk(*this, X, Y, Seed, Walk);
    if (ClearlyHolds(s))
        return Seed;
    if (const int32_t t = StraightWalk(*this, X, Y, Seed, s); t >= 0)
        return t;
    return BreadthFirstWalk(*this, X, Y, Seed, Walk);
}

int32_t TTerrain::SeededOnCopy(double X, double Y, int32_t Seed) const
{
    const TTerrainWalkNetwork* copy = WalkCopy(*this, Seed);
    if (!copy)
        return -1;
    const TCopyTriangles triangles{*copy};
    const int32_t place = copy->PlaceOf[static_cast<size_t>(Seed)];
    TSideWeights s;
    SideWeights(triangles, place, X, Y, s);
    if (ClearlyHolds(s))
        return Seed;
    const int32_t t = StraightWalk(triangles, X, Y, place, s);
    return t < 0 ? -1 : copy->Triangles[static_cast<size_t>(t)].Origin;
}

// Out of line, so that the seed's test stays small.
[[gnu::noinline]] int32_t TTerrain::WalkFrom(double X, double Y, int32_t Seed, const TSideWeights* S)
{
    // The straight walk answers the seed when it holds the point, and where
    // the breadth-first walk has but one answer; the breadth-first walk is
    // the fallback.
    if (S)
        if (const int32_t t = StraightWalk(*this, X, Y, Seed, *S); t >= 0) {
            PrefetchAround(t);
            return t;
        }
    return BreadthFirstWalk(*this, X, Y, Seed, OwnWalk());
}

namespace {

// Entries per triangle in the table of triangles across: three triangles,
// then their corners off the shared sides.
constexpr size_t AcrossStride = 6;

// The corner of points p that is neither u nor v; -1 when there is none.
int32_t CornerOff(const std::array<int32_t, 3>& p, int32_t u, int32_t v)
{
    for (int32_t c : p)
        if (c != u && c != v)
            return c;
    return -1;
}

// The triangle across side K of triangle T through the edges: linked
// networks keep the side's edge in slot K + 1, others are searched.
int32_t SearchAcross(const TTerrain& Terrain, int32_t T, size_t K)
{
    const TTerrainTriangle& tri = Terrain.TriangleList[static_cast<size_t>(T)];
    const int32_t u = tri.Points[(K + 1) % 3], v = tri.Points[(K + 2) % 3];
    const int32_t ne = Terrain.TriangleLineCount();
    int32_t across = -1;
    for (size_t s = 0; s < 3 && across < 0; ++s) {
        const int32_t e = Terrain.LinesOf(tri)[(K + 1 + s) % 3];
        if (e < 0 || e >= ne)
            continue;
        const TTerrainTriangleEdge& edge = Terrain.TriangleEdges()[static_cast<size_t>(e)];
        if (!edge.SameVertices(u, v))
            continue;
        const auto& sides = edge.Triangles;
        across = sides[0] == T ? sides[1] : sides[0];
        if (across == T) {
            across = -1;
            break;
        }
    }
    return across >= Terrain.TriangleCount() ? -1 : across;
}

}  // namespace

int32_t TTerrain::TriangleAcross(int32_t T, size_t K)
{
    constexpr int32_t Unknown = -2;
    const int32_t nt = TriangleCount();
    const TTerrainTriangle& tri = TriangleList[static_cast<size_t>(T)];
    const int32_t u = tri.Points[(K + 1) % 3], v = tri.Points[(K + 2) % 3];
    const size_t slot = AcrossStride * static_cast<size_t>(T) + K;
    if (FAcross.size() != AcrossStride * static_cast<size_t>(nt)) {
        // 24 bytes a triangle, read at random by the walks: on huge pages,
        // as the point and triangle lists of an opened terrain are.
        platform::ReserveAdvised(FAcross, AcrossStride * static_cast<size_t>(nt));
        FAcross.assign(AcrossStride * static_cast<size_t>(nt), Unknown);
    }
    if (const int32_t kept = FAcross[slot]; kept >= 0 && kept < nt && kept != T) {
        const auto& p = TriangleList[static_cast<size_t>(kept)].Points;
        if ((p[0] == u || p[1] == u || p[2] == u) && (p[0] == v || p[1] == v || p[2] == v))
            return kept;
    }
    const int32_t across = SearchAcross(*this, T, K);
    FAcross[slot] = across;
    FAcross[slot + 3] = across >= 0 ? CornerOff(TriangleList[static_cast<size_t>(across)].Points, u, v) : -1;
    return across;
}

int32_t TTerrain::TriangleAcross(int32_t T, size_t K) const
{
    const int32_t nt = TriangleCount();
    const TTerrainTriangle& tri = TriangleList[static_cast<size_t>(T)];
    const int32_t u = tri.Points[(K + 1) % 3], v = tri.Points[(K + 2) % 3];
    if (FAcross.size() == AcrossStride * static_cast<size_t>(nt))
        if (const int32_t kept = FAcross[AcrossStride * static_cast<size_t>(T) + K]; kept >= 0 && kept < nt && kept != T) {
            const auto& p = TriangleList[static_cast<size_t>(kept)].Points;
            if ((p[0] == u || p[1] == u || p[2] == u) && (p[0] == v || p[1] == v || p[2] == v))
                return kept;
        }
    return SearchAcross(*this, T, K);
}

void TTerrain::PrefetchAround(int32_t T)
{
    if (T != FAheadTriangle) {
        FAheadTriangle = T;
        FAheadStage = 0;
    }
    const TTerrainTriangle& t = TriangleList[static_cast<size_t>(T)];
    const int32_t edges = TriangleLineCount(), triangles = TriangleCount();
    const size_t points = PointList.size();
    const size_t row = AcrossStride * static_cast<size_t>(T);
    const bool table = FAcross.size() == AcrossStride * static_cast<size_t>(triangles);
    switch (FAheadStage) {
    case 0: {
        // What the table knows, else the edges that name the triangles across.
        int32_t unknown = 0;
        for (size_t k = 0; k < 3; ++k) {
            const int32_t across = table ? FAcross[row + k] : -2;
            FAheadAcross[k] = across;
            if (across >= 0 && across < triangles) {
                __builtin_prefetch(&TriangleList[static_cast<size_t>(across)].Points);
                __builtin_prefetch(&FAcross[AcrossStride * static_cast<size_t>(across)]);
                if (const int32_t far = FAcross[row + 3 + k]; far >= 0 && static_cast<size_t>(far) < points)
                    __builtin_prefetch(&PointList[static_cast<size_t>(far)].FX);
                continue;
            }
            if (across == -2) {
                ++unknown;
                const int32_t e = LinesOf(t)[(k + 1) % 3];
                if (e >= 0 && e < edges)
                    __builtin_prefetch(&TriangleEdges()[static_cast<size_t>(e)]);
            }
        }
        // Nothing is left to find on later calls.
        FAheadStage = unknown ? 1 : 3;
        return;
    }
    case 1:
        // The sides the table did not know: found now, the triangles across
        // them brought in; their corners off the sides on the next call.
        for (size_t k = 0; k < 3; ++k) {
            if (FAheadAcross[k] != -2)
                continue;
            const int32_t across = TriangleAcross(T, k);
            FAheadAcross[k] = across;
            if (across >= 0)
                __builtin_prefetch(&TriangleList[static_cast<size_t>(across)]);
        }
        break;
    case 2:
        for (size_t k = 0; k < 3; ++k) {
            const int32_t far = FAcross.size() > row + 3 + k ? FAcross[row + 3 + k] : -1;
            if (far >= 0 && static_cast<size_t>(far) < points)
                __builtin_prefetch(&PointList[static_cast<size_t>(far)].FX);
        }
        break;
    default: return;
    }
    ++FAheadStage;
}

int32_t TTerrain::GetTriangleFromXYWithTree(double X, double Y, int32_t Seed)
{
    UpdateTriangleTree();
    return static_cast<const TTerrain&>(*this).GetTriangleFromXYWithTree(X, Y);
}

void TTerrain::PrepareWalks()
{
    EnsureTriangleEdges();
    UpdateTriangleTree();
    // Also a network the walks refuse is tried only once until it changes.
    if (!FWalkNetwork || !FWalkNetwork->MadeFrom(*this)) {
        FWalkNetwork.reset();
        FWalkNetwork = std::make_unique<TTerrainWalkNetwork>(*this);
    }
}

const TTerrainWalkNetwork* TTerrain::WalkNetwork() const
{
    return FWalkNetwork && FWalkNetwork->Serves(*this) ? FWalkNetwork.get() : nullptr;
}

int32_t TTerrain::GetTriangleFromXYWithTree(double X, double Y) const
{
    if (!TriangleTree)
        return -1;
    int32_t found = -1;
    TQuadTreeSearch box(X, Y, X, Y);
    box.FContain = false;
    TriangleTree->ForEach(
        [&](int32_t, int32_t, int32_t t) {
            if (!Contains(*this, t, X, Y))
                return false;
            found = t;
            return true;
        },
        &box);
    return found;
}

// ---- point statistics ----

namespace {

template <class F>
int32_t WalkPoints(const TTerrain& T, const TTerrainPointTree& Tree, const TQuadTreeSearch& Search, F f)
{
    int32_t n = 0;
    Tree.ForEach(
        [&](int32_t, int32_t, int32_t p) {
            ++n;
            f(T.PointList[static_cast<size_t>(p)].FZ);
        },
        &Search);
    return n;
}

}  // namespace

int32_t ZMinFromTree(const TTerrain& T, const TTerrainPointTree& Tree, const TQuadTreeSearch& Search, double& z)
{
    z = SingleMax;
    return WalkPoints(T, Tree, Search, [&](double v) { z = std::min(z, v); });
}

int32_t ZMaxFromTree(const TTerrain& T, const TTerrainPointTree& Tree, const TQuadTreeSearch& Search, double& z)
{
    z = -SingleMax;
    return WalkPoints(T, Tree, Search, [&](double v) { z = std::max(z, v); });
}

int32_t ZAverageFromTree(const TTerrain& T, const TTerrainPointTree& Tree, const TQuadTreeSearch& Search, double& z)
{
    double sum = 0;
    const int32_t n = WalkPoints(T, Tree, Search, [&](double v) { sum += v; });
    if (n > 0)
        z = sum / n;
    return n;
}

int32_t ZMedianFromTree(const TTerrain& T, const TTerrainPointTree& Tree, const TQuadTreeSearch& Search, double& z)
{
    std::vector<double> values;
    const int32_t n = WalkPoints(T, Tree, Search, [&](double v) { values.push_back(v); });
    if (n == 0)
        return 0;
    std::sort(values.begin(), values.end());
    const size_t m = values.size() / 2;
    z = values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
    return n;
}

bool TTerrain::GetZFromXYWithTree(double X, double Y, double Delta, uint8_t Method, double& z)
{
    if (TerrainMode == 1)
        return DEM2.GetZFromXY(X, Y, z);
    UpdatePointTree();
    if (!PointTree)
        return false;
    const TQuadTreeSearch box(X - Delta, Y - Delta, X + Delta, Y + Delta);
    int32_t count = 0;
    switch (Method) {
    case 0: count = ZMinFromTree(*this, *PointTree, box, z); break;
    case 1: count = ZMaxFromTree(*this, *PointTree, box, z); break;
    case 2: count = ZAverageFromTree(*this, *PointTree, box, z); break;
    case 3: count = ZMedianFromTree(*this, *PointTree, box, z); break;
    default: break;
    }
    if (count == 0)
        return GetZFromXY(X, Y, -1, z);
    return true;
}

// ---- edges ----

void TTerrain::GetTriangleEdgeFromXY(double X, double Y, int32_t Seed, int32_t& Edge, int32_t& Triangle)
{
    Edge = -1;
    Triangle = GetTriangleFromXY(X, Y, Seed);
    if (Triangle < 0)
        return;
    const TTerrainTriangle& t = TriangleList[static_cast<size_t>(Triangle)];
    double best = DBL_MAX;
    for (int32_t e : LinesOf(t)) {
        if (e < 0 || e >= TriangleLineCount())
            continue;
        const TTerrainTriangleEdge& edge = TriangleEdges()[static_cast<size_t>(e)];
        const TTerrainPoint& a = PointList[static_cast<size_t>(edge.Points[0])];
        const TTerrainPoint& b = PointList[static_cast<size_t>(edge.Points[1])];
        const double d = DistanceToLine(X, Y, a.FX, a.FY, b.FX, b.FY);
        if (d < best) {
            best = d;
            Edge = e;
        }
    }
}

void TTerrain::GetTriangleEdgeFromXY(double X, double Y, int32_t& Edge, int32_t& Triangle)
{
    GetTriangleEdgeFromXY(X, Y, -1, Edge, Triangle);
}

int32_t TTerrain::GetClosestEdge(double X, double Y) const
{
    int32_t best = -1;
    double bestDistance = DBL_MAX;
    for (const TTerrainTriangleEdge& e : TriangleEdges()) {
        const TTerrainPoint& a = PointList[static_cast<size_t>(e.Points[0])];
        const TTerrainPoint& b = PointList[static_cast<size_t>(e.Points[1])];
        const double d = DistanceToSegment(X, Y, a.FX, a.FY, b.FX, b.FY);
        if (best < 0 || d < bestDistance) {
            best = e.Index;
            bestDistance = d;
        }
    }
    return best;
}

int32_t TTerrain::GetSuitableEdge(double X, double Y, int32_t Index) const
{
    int32_t best = -1;
    double bestDistance = DBL_MAX, bestMean = DBL_MAX;
    for (const TTerrainTriangleEdge& e : TriangleEdges()) {
        if (e.Points[0] == Index || e.Points[1] == Index)
            continue;
        const TTerrainPoint& a = PointList[static_cast<size_t>(e.Points[0])];
        const TTerrainPoint& b = PointList[static_cast<size_t>(e.Points[1])];
        const double d = DistanceToSegment(X, Y, a.FX, a.FY, b.FX, b.FY);
        const double mean = (PointDistanceXY(X, Y, a.FX, a.FY) + PointDistanceXY(X, Y, b.FX, b.FY)) / 2;
        if (best < 0 || d < bestDistance || (d == bestDistance && mean < bestMean)) {
            best = e.Index;
            bestDistance = d;
            bestMean = mean;
        }
    }
    return best;
}

double TTerrain::CalculateArea()
{
    double sum = 0;
    if (TerrainMode == 1)
        DEM2.ForEachCellTriangle([&sum](const double (&p)[3][3]) { sum += PlanTriangleArea(p); });
    else
        for (const TTerrainTriangle& t : TriangleList)
            sum += t.GetArea(*this);
    CachedArea = sum;
    return sum;
}

double TTerrain::CalculateSurface()
{
    double sum = 0;
    if (TerrainMode == 1)
        DEM2.ForEachCellTriangle([&sum](const double (&p)[3][3]) { sum += SpaceTriangleArea(p); });
    else
        for (const TTerrainTriangle& t : TriangleList)
            sum += t.GetSurface(*this);
    CachedSurface = sum;
    return sum;
}

double TTerrain::GetCalculatedArea()
{
    return std::isnan(CachedArea) || UpdateStreams2 ? CalculateArea() : CachedArea;
}

double TTerrain::GetCalculatedSurface()
{
    return std::isnan(CachedSurface) || UpdateStreams2 ? CalculateSurface() : CachedSurface;
}

namespace {

inline bool EdgeCrossing(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                         double& U, double& V)
{
    const double d = (X2 - X1) * (Y4 - Y3) - (Y2 - Y1) * (X4 - X3);
    if (std::fabs(d) <= 1e-9)
        return false;
    U = ((X3 - X1) * (Y4 - Y3) - (Y3 - Y1) * (X4 - X3)) / d;
    V = ((X3 - X1) * (Y2 - Y1) - (Y3 - Y1) * (X2 - X1)) / d;
    return -0.00001 < U && U < 1.00001 && -0.00001 < V && V < 1.00001;
}

}  // namespace

bool TTerrain::EdgeIntersected(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                               double Y4, double& U, double& V)
{
    return EdgeCrossing(X1, Y1, X2, Y2, X3, Y3, X4, Y4, U, V);
}

void TTerrain::GetEdgeListFromLineLinear(double X1, double Y1, double X2, double Y2, TTerrainWalk& W) const
{
    for (const TTerrainTriangleEdge& e : TriangleEdges()) {
        if (!e.Flags.None() || W.EdgeTaken(e.Index))
            continue;
        const TTerrainPoint& a = PointList[static_cast<size_t>(e.Points[0])];
        const TTerrainPoint& b = PointList[static_cast<size_t>(e.Points[1])];
        double u, v;
        if (EdgeIntersected(X1, Y1, X2, Y2, a.FX, a.FY, b.FX, b.FY, u, v))
            W.TakeEdge(e.Index, u, v, a.FZ + v * (b.FZ - a.FZ));
    }
}

namespace {

// Whether EdgeCrossing answers false because the crossing lies clearly off
// the second segment (twice its margin out), found without dividing: true
// only where EdgeCrossing is false.
inline bool ClearlyOff(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4)
{
    const double d = (X2 - X1) * (Y4 - Y3) - (Y2 - Y1) * (X4 - X3);
    const double v = (X3 - X1) * (Y2 - Y1) - (Y3 - Y1) * (X2 - X1);
    const double a = std::fabs(d), sv = d < 0 ? -v : v;
    return sv < -0.00002 * a || sv > 1.00002 * a;
}

// BarycentricOfCorners with every coordinate at least Margin (a negative
// margin), answering false at once where a coordinate lies clearly below it
// (below twice the margin, found without dividing): the answer is the test's
// on BarycentricOfCorners.
inline bool HoldsWithin(const double (&x)[3], const double (&y)[3], double X, double Y, double Margin,
                        std::array<double, 3>& w)
{
    const double D = CrossProduct3Points(x[0], y[0], x[1], y[1], x[2], y[2]);
    const double c0 = CrossProduct3Points(X, Y, x[1], y[1], x[2], y[2]);
    const double c1 = CrossProduct3Points(x[0], y[0], X, Y, x[2], y[2]);
    const double c2 = CrossProduct3Points(x[0], y[0], x[1], y[1], X, Y);
    const double bound = 2 * Margin * std::fabs(D);
    if (D < 0 ? (-c0 < bound || -c1 < bound || -c2 < bound) : (c0 < bound || c1 < bound || c2 < bound))
        return false;
    return BarycentricOfCorners(x, y, X, Y, w) && w[0] >= Margin && w[1] >= Margin && w[2] >= Margin;
}

// What the walks of a segment one triangle at a time share: the segment,
// the triangle of its start, the scratch, the queue of triangles to step
// over and the end of each step.
class TStepWalk {
protected:
    TStepWalk(double AX1, double AY1, double AX2, double AY2, int32_t AT1, TTerrainWalk& AW, int32_t ATriangleCount)
        : X1(AX1), Y1(AY1), X2(AX2), Y2(AY2), T1(AT1), W(AW), margin(InsideMargin()), triangleCount(ATriangleCount)
    {
        W.Start();
        W.ClearItems();
        W.Queue.push_back(T1);
    }

    // The next triangle to step over; false when the walk is over.
    bool Next(int32_t& t)
    {
        if (FDone || W.Head >= W.Queue.size()) {
            FDone = true;
            return false;
        }
        t = W.Queue[W.Head++];
        return true;
    }

    // After the crossings of triangle t (corners cx, cy) are taken, across
    // the triangles beyond its crossed sides: false when t holds the end;
    // else the triangles across are queued, for a start just outside the
    // start triangle also those AcrossStart(k) gives across each side k it
    // lies beyond (within the tolerance: the start may lie in them, and the
    // segment leave through them).
    template <class FAcrossStart>
    bool EndStep(int32_t t, const double (&cx)[3], const double (&cy)[3], std::array<int32_t, 3>& across,
                 FAcrossStart AcrossStart)
    {
        std::array<double, 3> w;
        if (HoldsWithin(cx, cy, X2, Y2, margin, w)) {
            if (w[0] >= 0 && w[1] >= 0 && w[2] >= 0) {
                FT2 = t;
                FDone = true;
                return false;
            }
            if (nearEnd < 0)
                nearEnd = t;
        }
        if (t == T1 && W.Head == 1 && BarycentricOfCorners(cx, cy, X1, Y1, w))
            for (size_t k = 0; k < 3; ++k)
                if (w[(k + 2) % 3] < 0 && across[k] < 0)
                    across[k] = AcrossStart(k);
        for (int32_t B : across) {
            if (B < 0 || B >= triangleCount)
                continue;
            if (W.MarkTriangle(B))
                W.Queue.push_back(B);
        }
        return true;
    }

    // The triangle holding the end, else the first that holds it within
    // the tolerance, else -1.
    int32_t EndTriangle() const { return FT2 < 0 ? nearEnd : FT2; }

    const double X1, Y1, X2, Y2;
    const int32_t T1;
    TTerrainWalk& W;
    const double margin;
    const int32_t triangleCount;

private:
    // A triangle that holds the end only within the tolerance: the walk
    // goes on to one that holds it fully, and answers this one when there is
    // none. Ending on a triangle the end lies just outside would hand the
    // next segment of a path a seed it leaves at once without crossing an
    // edge, a false discontinuity and a scan of all edges.
    int32_t nearEnd = -1;
    int32_t FT2 = -1;
    bool FDone = false;
};

// The walk of GetEdgeListFromLineQuick one triangle at a time, so that the
// walks of two segments may go on in turn: each step's loads are then under
// way while the other walk computes.
class TSegmentEdgeWalk : TStepWalk {
public:
    TSegmentEdgeWalk(const TTerrain& Terrain, double AX1, double AY1, double AX2, double AY2, int32_t AT1,
                     TTerrainWalk& AW)
        : TStepWalk(AX1, AY1, AX2, AY2, AT1, AW, Terrain.TriangleCount()), T(Terrain), edges(Terrain.TriangleEdges()),
          edgeCount(static_cast<int32_t>(edges.size()))
    {
    }

    // The walk's next triangle; false when the walk is over.
    bool Step()
    {
        int32_t t;
        if (!Next(t))
            return false;
        const TTerrainTriangle& tri = T.TriangleList.at(static_cast<size_t>(t));
        const std::array<int32_t, 3> p = tri.Points;
        // Memory hints only: the edges come in beside the corners.
        for (int32_t e : T.LinesOf(tri))
            if (e >= 0 && e < edgeCount)
                __builtin_prefetch(&edges[static_cast<size_t>(e)]);
        std::array<int32_t, 3> crossed{-1, -1, -1};
        std::array<std::pair<double, double>, 3> crossedAt{};  // the crossings' U and V
        std::array<int32_t, 3> across{-1, -1, -1};
        // One pass over the triangle's own edge links: each edge is
        // looked at once, its slot k being the side from p[k] to
        // p[k + 1]. A link outside the list, an edge that is no side of
        // the triangle or does not name it, or a side without an edge is
        // an invalid structure, as for GetEdge.
        // The corners' coordinates are read from the triangle's own
        // point indexes, so that they load beside its edges rather than
        // after them.
        const size_t pointCount = T.PointList.size();
        if (static_cast<size_t>(p[0]) >= pointCount || static_cast<size_t>(p[1]) >= pointCount ||
            static_cast<size_t>(p[2]) >= pointCount)
            throw ETerrainStructureInvalid();
        const TTerrainPoint* corner[3] = {&T.PointList[static_cast<size_t>(p[0])],
                                          &T.PointList[static_cast<size_t>(p[1])],
                                          &T.PointList[static_cast<size_t>(p[2])]};
        const double cx[3] = {corner[0]->FX, corner[1]->FX, corner[2]->FX};
        const double cy[3] = {corner[0]->FY, corner[1]->FY, corner[2]->FY};
        std::array<double, 3> crossedZ{};
        int32_t found = 0;
        for (int32_t e : T.LinesOf(tri)) {
            if (e < 0 || e >= edgeCount)
                continue;
            const TTerrainTriangleEdge& edge = edges[static_cast<size_t>(e)];
            const size_t k = SideJoinedBy(edge, p);
            if (k == 3 || (found & (1 << k)))
                continue;
            found |= 1 << k;
            int32_t B;
            if (!OtherSideOf(edge, t, B))
                throw ETerrainStructureInvalid();
            // The triangle across comes in while the crossing is worked out:
            // the walk may go on to it.
            if (B >= 0 && B < triangleCount)
                __builtin_prefetch(&T.TriangleList[static_cast<size_t>(B)]);
            if (!edge.Flags.None() || W.EdgeTaken(e))
                continue;
            // In the edge's own direction, as the path reads it.
            const size_t k1 = (k + 1) % 3;
            const bool forward = edge.Points[0] == p[k];
            const size_t ia = forward ? k : k1, ib = forward ? k1 : k;
            double u, v;
            if (EdgeCrossing(X1, Y1, X2, Y2, cx[ia], cy[ia], cx[ib], cy[ib], u, v)) {
                crossed[k] = e;
                crossedAt[k] = {u, v};
                crossedZ[k] = corner[ia]->FZ + v * (corner[ib]->FZ - corner[ia]->FZ);
                across[k] = B;
            }
        }
        if (found != 7)
            throw ETerrainStructureInvalid();
        // Memory hints only: the corners and edges of the triangles the walk
        // goes on to, asked for before the tests below.
        for (size_t k = 0; k < 3; ++k)
            if (crossed[k] >= 0 && across[k] >= 0 && across[k] < triangleCount) {
                const TTerrainTriangle& next = T.TriangleList[static_cast<size_t>(across[k])];
                for (int32_t c : next.Points)
                    if (static_cast<size_t>(c) < pointCount)
                        __builtin_prefetch(&T.PointList[static_cast<size_t>(c)].FX);
                for (int32_t e : T.LinesOf(next))
                    if (e >= 0 && e < edgeCount)
                        __builtin_prefetch(&edges[static_cast<size_t>(e)]);
            }
        for (size_t k = 0; k < 3; ++k)
            if (crossed[k] >= 0)
                W.TakeEdge(crossed[k], crossedAt[k].first, crossedAt[k].second, crossedZ[k]);
        // The corners were checked above, as Barycentric checks them.
        return EndStep(t, cx, cy, across, [&](size_t k) {
            int32_t E, B, S;
            T.GetEdge(p[k], p[(k + 1) % 3], t, E, B, S);
            return B;
        });
    }

    // The triangle holding the end, or -1 after a gap, whose edges the scan
    // of every edge then adds.
    void Finish(int32_t& T2, bool& Discontinuity) const
    {
        T2 = EndTriangle();
        Discontinuity = T2 == -1;
        if (Discontinuity)
            T.GetEdgeListFromLineLinear(X1, Y1, X2, Y2, W);
    }
    void Finish(TWalkedSegment& Out) const { Finish(Out.T2, Out.Discontinuity); }

private:
    const TTerrain& T;
    const std::vector<TTerrainTriangleEdge>& edges;
    const int32_t edgeCount;
};

// The same walk over the terrain's copy in plan order
// (TTerrainWalkNetwork), which holds only triangles the walk above takes
// without an error: its triangles are places in the copy, the edges, the
// start and the end the terrain's own. Each step reads one record of the
// copy and its corners, mostly beside the step before.
class TCompactEdgeWalk : TStepWalk {
public:
    TCompactEdgeWalk(const TTerrain& Terrain, const TTerrainWalkNetwork& Network, double AX1, double AY1, double AX2,
                     double AY2, int32_t AT1, TTerrainWalk& AW)
        : TStepWalk(AX1, AY1, AX2, AY2, Network.PlaceOf[static_cast<size_t>(AT1)], AW,
                    static_cast<int32_t>(Network.Triangles.size())),
          T(Terrain), N(Network)
    {
    }

    bool Step()
    {
        int32_t t;
        if (!Next(t))
            return false;
        const TTerrainWalkNetwork::TTriangle& tri = N.Triangles[static_cast<size_t>(t)];
        // Memory hints only: the triangles the walk may go on to.
        for (int32_t a : tri.Across)
            if (a >= 0)
                __builtin_prefetch(&N.Triangles[static_cast<size_t>(a)]);
        const TTerrainWalkNetwork::TCorner* corner[3] = {&N.Corners[static_cast<size_t>(tri.Corner[0])],
                                                         &N.Corners[static_cast<size_t>(tri.Corner[1])],
                                                         &N.Corners[static_cast<size_t>(tri.Corner[2])]};
        const double cx[3] = {corner[0]->X, corner[1]->X, corner[2]->X};
        const double cy[3] = {corner[0]->Y, corner[1]->Y, corner[2]->Y};
        std::array<int32_t, 3> crossed{-1, -1, -1};
        std::array<std::pair<double, double>, 3> crossedAt{};
        std::array<double, 3> crossedZ{};
        std::array<int32_t, 3> across{-1, -1, -1};
        const int32_t lastTaken = W.Items.empty() ? -1 : W.Items.back();
        // A side is crossed where its edge is unmarked, the walk has not
        // taken it yet and the segment crosses it: the cheap sift first,
        // then the walk's table, then the crossing itself.
        for (size_t k = 0; k < 3; ++k) {
            const int32_t e = tri.Edge[k];
            if (!(tri.Sides & (1 << k)))
                continue;
            const size_t k1 = (k + 1) % 3;
            const bool forward = (tri.Sides & (8 << k)) != 0;
            const size_t ia = forward ? k : k1, ib = forward ? k1 : k;
            // The edge the walk took last (mostly the one it came in by) is
            // taken without asking the table or sifting.
            if (e == lastTaken || ClearlyOff(X1, Y1, X2, Y2, cx[ia], cy[ia], cx[ib], cy[ib]) || W.EdgeTaken(e))
                continue;
            double u, v;
            if (EdgeCrossing(X1, Y1, X2, Y2, cx[ia], cy[ia], cx[ib], cy[ib], u, v)) {
                crossed[k] = e;
                crossedAt[k] = {u, v};
                crossedZ[k] = corner[ia]->Z + v * (corner[ib]->Z - corner[ia]->Z);
                across[k] = tri.Across[k];
            }
        }
        for (size_t k = 0; k < 3; ++k)
            if (crossed[k] >= 0)
                W.TakeEdge(crossed[k], crossedAt[k].first, crossedAt[k].second, crossedZ[k]);
        // Across a start just outside: through the terrain's own edges.
        return EndStep(t, cx, cy, across, [&](size_t k) {
            int32_t E, B, S;
            T.GetEdge(N.PointOf[static_cast<size_t>(tri.Corner[k])],
                      N.PointOf[static_cast<size_t>(tri.Corner[(k + 1) % 3])], tri.Origin, E, B, S);
            return B >= 0 && B < triangleCount ? N.PlaceOf[static_cast<size_t>(B)] : B;
        });
    }

    void Finish(int32_t& T2, bool& Discontinuity) const
    {
        const int32_t place = EndTriangle();
        T2 = place < 0 ? -1 : N.Triangles[static_cast<size_t>(place)].Origin;
        Discontinuity = T2 == -1;
        if (Discontinuity)
            T.GetEdgeListFromLineLinear(X1, Y1, X2, Y2, W);
    }
    void Finish(TWalkedSegment& Out) const
    {
        Finish(Out.T2, Out.Discontinuity);
        Out.Place1 = T1;
        Out.Place2 = EndTriangle();
    }

private:
    const TTerrain& T;
    const TTerrainWalkNetwork& N;
};

template <class TWalk>
void WalkInTurn(TWalk& a, TWalk& b, TWalkedSegment& AOut, TWalkedSegment& BOut)
{
    bool goA = true, goB = true;
    while (goA || goB) {
        if (goA)
            goA = a.Step();
        if (goB)
            goB = b.Step();
    }
    a.Finish(AOut);
    b.Finish(BOut);
}

}  // namespace

void TTerrain::GetEdgeListFromLineQuick(double X1, double Y1, double X2, double Y2, int32_t T1, int32_t& T2,
                                        bool& Discontinuity, TTerrainWalk& W) const
{
    if (const TTerrainWalkNetwork* copy = WalkCopy(*this, T1)) {
        TCompactEdgeWalk walk(*this, *copy, X1, Y1, X2, Y2, T1, W);
        while (walk.Step()) {
        }
        walk.Finish(T2, Discontinuity);
        return;
    }
    TSegmentEdgeWalk walk(*this, X1, Y1, X2, Y2, T1, W);
    while (walk.Step()) {
    }
    walk.Finish(T2, Discontinuity);
}

void WalkTwoSegments(const TTerrain& T, const TSegmentToWalk& A, const TSegmentToWalk& B, TWalkedSegment& AOut,
                     TWalkedSegment& BOut)
{
    const TTerrainWalkNetwork* copy = WalkCopy(T, A.T1);
    if (copy && WalkCopy(T, B.T1)) {
        TCompactEdgeWalk a(T, *copy, A.X1, A.Y1, A.X2, A.Y2, A.T1, A.Walk),
            b(T, *copy, B.X1, B.Y1, B.X2, B.Y2, B.T1, B.Walk);
        WalkInTurn(a, b, AOut, BOut);
        return;
    }
    TSegmentEdgeWalk a(T, A.X1, A.Y1, A.X2, A.Y2, A.T1, A.Walk), b(T, B.X1, B.Y1, B.X2, B.Y2, B.T1, B.Walk);
    WalkInTurn(a, b, AOut, BOut);
}

void TTerrain::GetEdgeListFromLine(double X1, double Y1, double X2, double Y2, int32_t& T1, int32_t& T2,
                                   bool& Discontinuity, TTerrainWalk& W) const
{
    if (T1 == -1)
        T1 = GetTriangleFromXY(X1, Y1);
    Discontinuity = T1 == -1;
    if (Discontinuity) {
        W.Start();
        W.ClearItems();
        GetEdgeListFromLineLinear(X1, Y1, X2, Y2, W);
    } else {
        GetEdgeListFromLineQuick(X1, Y1, X2, Y2, T1, T2, Discontinuity, W);
    }
}

void TTerrain::GetEdgeListFromLine(double X1, double Y1, double X2, double Y2, int32_t& T1, int32_t& T2,
                                   bool& Discontinuity)
{
    TTerrainWalk& W = OwnWalk();
    gItemCount = 0;
    W.ClearItems();
    try {
        GetEdgeListFromLine(X1, Y1, X2, Y2, T1, T2, Discontinuity, W);
    } catch (...) {
        for (int32_t e : W.Items)
            InsertItem(e);
        throw;
    }
    for (int32_t e : W.Items)
        InsertItem(e);
}

bool TTerrain::CheckEdgeForOpenness(int32_t P1, int32_t P2, int32_t& Index) const
{
    for (const TTerrainTriangleEdge& e : TriangleEdges())
        if (e.SameVertices(P1, P2) && e.Triangles[0] >= 0 && e.Triangles[1] >= 0) {
            Index = e.Index;
            return true;
        }
    return false;
}

bool TTerrain::CheckEdgeForIntersection(int32_t P1, int32_t P2, polyra::vcTVector2& P) const
{
    const TTerrainPoint& a = PointList.at(static_cast<size_t>(P1));
    const TTerrainPoint& b = PointList.at(static_cast<size_t>(P2));
    for (const TTerrainTriangleEdge& e : TriangleEdges()) {
        if (e.Points[0] == P1 || e.Points[0] == P2 || e.Points[1] == P1 || e.Points[1] == P2)
            continue;
        const TTerrainPoint& c = PointList[static_cast<size_t>(e.Points[0])];
        const TTerrainPoint& d = PointList[static_cast<size_t>(e.Points[1])];
        double x, y;
        if (SegmentIntersectionPoint(a.FX, a.FY, b.FX, b.FY, c.FX, c.FY, d.FX, d.FY, x, y)) {
            P.X = x;
            P.Y = y;
            return true;
        }
    }
    return false;
}

void TTerrain::FindEdgeIntersections(int32_t P1, int32_t P2)
{
    polyra::vcTVector2 p{};
    if (CheckEdgeForIntersection(P1, P2, p))
        AddIntersection(p);
}

void TTerrain::AddClosedEdge(int32_t Index)
{
    if (ClosedEdgeCount < static_cast<int32_t>(ClosedEdges.size()))
        ClosedEdges[static_cast<size_t>(ClosedEdgeCount++)] = Index;
}

void TTerrain::AddIntersection(const polyra::vcTVector2& P)
{
    if (IntersectionCount >= static_cast<int32_t>(Intersections.size()))
        Intersections.resize(Intersections.size() + 16);
    Intersections[static_cast<size_t>(IntersectionCount++)] = P;
}

void TTerrain::AddTrianglesNear(double X, double Y, double Delta, std::vector<int32_t>& List)
{
    UpdateTriangleTree();
    if (!TriangleTree)
        return;
    TQuadTreeSearch box(X - Delta, Y - Delta, X + Delta, Y + Delta);
    box.FContain = false;
    TriangleTree->ForEach([&](int32_t, int32_t, int32_t t) { List.push_back(t); }, &box);
}

}  // namespace vialtro
