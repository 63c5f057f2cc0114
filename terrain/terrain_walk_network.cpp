#include "terrain/terrain_walk_network.h"

#include "geometry/space_helpers.h"
#include "platform/memory_advice.h"
#include "platform/work_pieces.h"
#include "terrain/hilbert_order.h"
#include "terrain/terrain.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// F(first, last) over runs of [0, Count) on the work threads, each run
// writing only its own items; false when a run answered false.
template <class F>
bool InRuns(size_t Count, F f)
{
    const size_t pieces = platform::PiecesFor(Count, 65536);
    std::vector<char> ok(pieces, 1);
    platform::RunPieces(pieces, [&](size_t i) {
        const platform::TPieceRange r = platform::PieceRange(Count, pieces, i);
        ok[i] = f(r.First, r.Last) ? 1 : 0;
    });
    return std::all_of(ok.begin(), ok.end(), [](char v) { return v != 0; });
}

// An element's place on the curve and its index.
struct TCurvePlace {
    uint32_t Key;
    int32_t Item;
};

}  // namespace

TTerrainWalkNetwork::TTerrainWalkNetwork(const TTerrain& T)
{
    FUsable = Copy(T);
    if (!FUsable) {
        Triangles = {};
        Corners = {};
        PlaceOf = {};
        PointOf = {};
    }
}

bool TTerrainWalkNetwork::Copy(const TTerrain& T)
{
    const std::vector<TTerrainTriangleEdge>& edges = T.TriangleEdges();
    FEditCount = T.EditCount();
    FPointCount = T.PointList.size();
    FTriangleCount = T.TriangleList.size();
    FEdgeCount = edges.size();
    const size_t np = FPointCount, nt = FTriangleCount, ne = FEdgeCount;
    constexpr size_t Largest = static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 1;
    if (nt == 0 || np > Largest || nt > Largest || ne > Largest)
        return false;
    const std::vector<TTerrainPoint>& points = T.PointList;
    const std::vector<TTerrainTriangle>& triangles = T.TriangleList;

    // The points along the curve over the box of their finite positions;
    // a point without one goes last. Equal places keep the points' order.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    for (const TTerrainPoint& p : points)
        if (std::isfinite(p.FX) && std::isfinite(p.FY)) {
            if (!any) {
                x0 = x1 = p.FX;
                y0 = y1 = p.FY;
                any = true;
            }
            x0 = std::min(x0, p.FX);
            x1 = std::max(x1, p.FX);
            y0 = std::min(y0, p.FY);
            y1 = std::max(y1, p.FY);
        }
    const double sx = x1 > x0 ? 65535.0 / (x1 - x0) : 0.0;
    const double sy = y1 > y0 ? 65535.0 / (y1 - y0) : 0.0;
    std::vector<TCurvePlace> order;
    platform::ReserveAdvised(order, std::max(np, nt));
    order.resize(np);
    InRuns(np, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const TTerrainPoint& p = points[i];
            uint32_t key = std::numeric_limits<uint32_t>::max();
            if (std::isfinite(p.FX) && std::isfinite(p.FY)) {
                const double hx = std::clamp((p.FX - x0) * sx, 0.0, 65535.0);
                const double hy = std::clamp((p.FY - y0) * sy, 0.0, 65535.0);
                key = HilbertKey(static_cast<uint32_t>(hx), static_cast<uint32_t>(hy));
            }
            order[i] = {key, static_cast<int32_t>(i)};
        }
        return true;
    });
    RadixSort(order, 32, [](const TCurvePlace& k) { return k.Key; });
    std::vector<int32_t> rank;
    platform::ReserveAdvised(rank, np);
    rank.resize(np);
    platform::ReserveAdvised(Corners, np);
    platform::ReserveAdvised(PointOf, np);
    Corners.resize(np);
    PointOf.resize(np);
    // The points read in their list's order, each written at its place.
    InRuns(np, [&](size_t first, size_t last) {
        for (size_t c = first; c < last; ++c) {
            const int32_t p = order[c].Item;
            rank[static_cast<size_t>(p)] = static_cast<int32_t>(c);
            PointOf[c] = p;
        }
        return true;
    });
    InRuns(np, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const TTerrainPoint& q = points[i];
            Corners[static_cast<size_t>(rank[i])] = {q.FX, q.FY, q.FZ};
        }
        return true;
    });

    // The triangles by the place of their first corner on the curve, equal
    // places in the triangles' order: a triangle lies beside the others
    // around its corners.
    order.resize(nt);
    if (!InRuns(nt, [&](size_t first, size_t last) {
            for (size_t t = first; t < last; ++t) {
                const std::array<int32_t, 3>& p = triangles[t].Points;
                for (int32_t v : p)
                    if (static_cast<size_t>(v) >= np)  // a negative index too
                        return false;
                const uint32_t least = static_cast<uint32_t>(std::min(
                    {rank[static_cast<size_t>(p[0])], rank[static_cast<size_t>(p[1])], rank[static_cast<size_t>(p[2])]}));
                order[t] = {least, static_cast<int32_t>(t)};
            }
            return true;
        }))
        return false;
    RadixSort(order, std::bit_width(static_cast<uint32_t>(np)), [](const TCurvePlace& k) { return k.Key; });

    // Each triangle's sides as a walk finds them: the first of its edge
    // links that joins a side's two corners, the triangle on the edge's
    // other side. The triangles and their edges are read in their lists'
    // order, each record written at its place.
    platform::ReserveAdvised(Triangles, nt);
    Triangles.resize(nt);
    PlaceOf.resize(nt);
    InRuns(nt, [&](size_t first, size_t last) {
        for (size_t place = first; place < last; ++place)
            PlaceOf[static_cast<size_t>(order[place].Item)] = static_cast<int32_t>(place);
        return true;
    });
    const auto side = [&](size_t t) {
        const TTerrainTriangle& tri = triangles[t];
        const std::array<int32_t, 3>& p = tri.Points;
        TTriangle out{};
        out.Origin = static_cast<int32_t>(t);
        for (size_t k = 0; k < 3; ++k)
            out.Corner[k] = rank[static_cast<size_t>(p[k])];
        int32_t found = 0;
        for (int32_t e : T.LinesOf(tri)) {
            if (e < 0 || static_cast<size_t>(e) >= ne)
                continue;
            const TTerrainTriangleEdge& edge = edges[static_cast<size_t>(e)];
            const size_t k = SideJoinedBy(edge, p);
            if (k == 3)
                continue;
            // Two links to one side: the walks and the search across a side
            // might take different ones; such a network is left to the lists.
            if (found & (1 << k))
                return false;
            found |= 1 << k;
            int32_t B;
            if (!OtherSideOf(edge, static_cast<int32_t>(t), B))
                return false;
            if (B < -1 || B >= static_cast<int32_t>(nt))
                return false;
            out.Edge[k] = e;
            out.Across[k] = B < 0 ? -1 : PlaceOf[static_cast<size_t>(B)];
            if (edge.Flags.None())
                out.Sides |= static_cast<uint8_t>(1 << k);
            if (edge.Points[0] == p[k])
                out.Sides |= static_cast<uint8_t>(8 << k);
        }
        if (found != 7)
            return false;
        Triangles[static_cast<size_t>(PlaceOf[t])] = out;
        return true;
    };
    return InRuns(nt, [&](size_t first, size_t last) {
        for (size_t t = first; t < last; ++t)
            if (!side(t))
                return false;
        return true;
    });
}

double TTerrainWalkNetwork::ZAt(int32_t Place, double X, double Y) const
{
    const TTriangle& t = Triangles[static_cast<size_t>(Place)];
    const TCorner& a = Corners[static_cast<size_t>(t.Corner[0])];
    const TCorner& b = Corners[static_cast<size_t>(t.Corner[1])];
    const TCorner& c = Corners[static_cast<size_t>(t.Corner[2])];
    return InterpolateZInTriangle(X, Y, a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z);
}

bool TTerrainWalkNetwork::MadeFrom(const TTerrain& T) const
{
    return FEditCount == T.EditCount() && FPointCount == T.PointList.size() &&
           FTriangleCount == T.TriangleList.size() && FEdgeCount == T.TriangleEdges().size();
}

}  // namespace vialtro
