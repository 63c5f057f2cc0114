// Small point and segment sets on a coarse grid (so duplicates, collinear
// and cocircular points are common) through the terrain triangulation.
// Byte 0: point count (mod 48); then per point x, y (low nibbles of two
// bytes, bit 7 of the first clears the enabled flag); the remaining byte
// pairs name breakline segments. A finished TIN must be clockwise, hold
// every enabled point and every segment as an edge and, when no two
// segments cross, be Delaunay off the segments. The working mesh alone
// takes the same points and segments, crossing ones too: every segment it
// forced is still a chain of constrained edges at the end, each one it
// refused crosses one it forced, and the mesh is consistent and Delaunay
// off the constraints.
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/triangulation/delaunay_mesh.h"
#include "terrain/triangulation/robust_predicates.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/validation/validate_terrain.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "triangulation fuzz: %s\n", what);
    std::abort();
}
}  // namespace

// The working mesh on the terrain's points with every segment forced in
// turn.
template <class TP, class TCross>
void CheckMesh(const TTerrain& T, const std::set<std::pair<int32_t, int32_t>>& segs, TP P, TCross crossProperly)
{
    const int32_t pc = T.PointCount();
    if (pc < 3) return;
    std::vector<double> X, Y;
    std::vector<int32_t> enabled;
    for (int32_t i = 0; i < pc; ++i) {
        X.push_back(T.GetPoint(i).FX - 1000);
        Y.push_back(T.GetPoint(i).FY - 2000);
        if (T.GetPoint(i).GetEnabled()) enabled.push_back(i);
    }
    TDelaunayMesh m;
    m.Reset(X, Y);
    int32_t failed = -1;
    const bool all = m.InsertAll(enabled, failed);
    if (all != (m.DuplicatePoints + m.UnplacedPoints == 0)) Fail("the insertion's answer and its counts disagree");
    if (m.UnplacedPoints != 0) Fail("a distinct point could not be placed");
    // Only duplicates are left out.
    int32_t out = 0;
    for (int32_t i : enabled) out += m.IsInserted(i) ? 0 : 1;
    if (out != m.DuplicatePoints || (out > 0) != (failed >= 0)) Fail("an enabled point lost");
    if (!m.RestoreHull()) Fail("the hull could not be restored");
    std::vector<std::pair<int32_t, int32_t>> forced, refused;
    for (auto [a, b] : segs) {
        const TDelaunayMesh::TForce f = m.ForceSegment(a, b);
        if (f == TDelaunayMesh::TForce::Failed) Fail("a segment could not be followed");
        if (f == TDelaunayMesh::TForce::NotInserted && m.IsInserted(a) && m.IsInserted(b))
            Fail("a segment between vertices called not inserted");
        if (f == TDelaunayMesh::TForce::Forced && a != b) forced.push_back({a, b});
        if (f == TDelaunayMesh::TForce::Crosses) refused.push_back({a, b});
    }
    if (m.RefusedSegments != static_cast<int32_t>(refused.size())) Fail("refusals miscounted");
    // Consistency, and no side off the constraints with a vertex inside the
    // circle of the triangle across.
    std::set<std::pair<int32_t, int32_t>> constrained;
    const auto& tris = m.Triangles();
    auto MP = [&](int32_t v) { return TPredicatePoint{m.X(v), m.Y(v)}; };
    for (size_t t = 0; t < tris.size(); ++t) {
        const TDelaunayMesh::TTri& r = tris[t];
        if (r.Dead) continue;
        if (!(Orient2D(MP(r.V[0]), MP(r.V[1]), MP(r.V[2])) > 0)) Fail("mesh triangle not counter-clockwise");
        for (int k = 0; k < 3; ++k) {
            if (r.C >> k & 1) constrained.insert(std::minmax(r.V[k], r.V[(k + 1) % 3]));
            const int32_t n = r.N[k];
            if (n < 0) continue;
            const TDelaunayMesh::TTri& q = tris[static_cast<size_t>(n)];
            int j = 0;
            while (j < 3 && !(q.V[j] == r.V[(k + 1) % 3] && q.V[(j + 1) % 3] == r.V[k])) ++j;
            if (q.Dead || j == 3 || q.N[j] != static_cast<int32_t>(t)) Fail("mesh neighbours disagree");
            if ((q.C >> j & 1) != (r.C >> k & 1)) Fail("constrained bits disagree across a side");
            const int32_t opp = q.V[(j + 2) % 3];
            if (!(r.C >> k & 1) && !m.IsSuper(r.V[0]) && !m.IsSuper(r.V[1]) && !m.IsSuper(r.V[2]) && !m.IsSuper(opp) &&
                InCircle(MP(r.V[0]), MP(r.V[1]), MP(r.V[2]), MP(opp)) > 0)
                Fail("a mesh side off the constraints is not Delaunay");
        }
    }
    // Each forced segment: constrained edges from one end to the other
    // through the vertices on it.
    for (auto [a, b] : forced) {
        int32_t at = a;
        for (int32_t steps = 0; at != b && steps <= pc; ++steps) {
            int32_t next = -1;
            for (auto [u, v] : constrained) {
                const int32_t w = u == at ? v : (v == at ? u : -1);
                if (w < 0) continue;
                const TPredicatePoint pa = P(at), pb = P(b), pw = P(w);
                if (w == b || (Orient2D(pa, pb, pw) == 0 && (pw.X - pa.X) * (pb.X - pa.X) + (pw.Y - pa.Y) * (pb.Y - pa.Y) > 0 &&
                               (pw.X - pb.X) * (pa.X - pb.X) + (pw.Y - pb.Y) * (pa.Y - pb.Y) > 0)) {
                    next = w;
                    if (w == b) break;
                }
            }
            if (next < 0) Fail("a forced segment is no longer an edge");
            at = next;
        }
        if (at != b) Fail("a forced segment is no longer an edge");
    }
    for (auto [a, b] : refused) {
        bool justified = false;
        for (auto [c, d] : forced)
            if (crossProperly(a, b, c, d)) justified = true;
        if (!justified) Fail("a segment refused without crossing a forced one");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    size_t at = 0;
    const int n = data[at++] % 48;
    auto T = std::make_unique<TTerrain>(nullptr);
    T->Settings.MaximumEdgeLengthCheck = false;
    for (int i = 0; i < n && at + 1 < size; ++i, at += 2) {
        TTerrainPoint& p = T->NewPoint();
        p.FX = 1000.0 + (data[at] & 15) * 0.5;
        p.FY = 2000.0 + (data[at + 1] & 15) * 0.5;
        p.SetEnabled((data[at] & 0x80) == 0);
    }
    const int32_t pc = T->PointCount();
    std::set<std::pair<int32_t, int32_t>> segs;
    for (; pc > 1 && at + 1 < size && T->POBCount() < 16; at += 2) {
        const int32_t a = data[at] % pc, b = data[at + 1] % pc;
        TTerrainLine& L = T->NewLine(pobBreakline);
        L.POBPointList = {a, b};
        segs.insert({std::min(a, b), std::max(a, b)});
    }
    auto P = [&](int32_t i) { return TPredicatePoint{T->GetPoint(i).FX, T->GetPoint(i).FY}; };
    auto sign = [](double v) { return (v > 0) - (v < 0); };
    auto crossProperly = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        return sign(Orient2D(P(a), P(b), P(c))) * sign(Orient2D(P(a), P(b), P(d))) < 0 &&
               sign(Orient2D(P(c), P(d), P(a))) * sign(Orient2D(P(c), P(d), P(b))) < 0;
    };
    CheckMesh(*T, segs, P, crossProperly);
    if (!TriangulateTerrain(*T, nullptr, false)) return 0;
    std::set<int32_t> vertices;
    for (const TTerrainTriangle& t : T->TriangleList) {
        if (!(Orient2D(P(t.Points[0]), P(t.Points[1]), P(t.Points[2])) < 0)) Fail("triangle not clockwise");
        for (int32_t v : t.Points) vertices.insert(v);
    }
    for (int32_t i = 0; i < pc; ++i) {
        if (!T->GetPoint(i).GetEnabled()) {
            if (vertices.count(i)) Fail("disabled point is a vertex");
            continue;
        }
        // Coincident points make the run fail, so each enabled point is distinct.
        if (!vertices.count(i)) Fail("enabled point lost");
    }
    // The validation pre-check rejects crossing lines; without them the TIN
    // is the constrained Delaunay triangulation.
    bool crossing = false;
    for (auto [a, b] : segs)
        for (auto [c, d] : segs)
            if (crossProperly(a, b, c, d)) crossing = true;
    if (crossing) return 0;
    // The pre-check refuses lines over points, so each segment is one edge.
    std::set<std::pair<int32_t, int32_t>> tinEdges;
    for (const TTerrainTriangleEdge& e : T->TriangleEdges())
        tinEdges.insert(std::minmax(e.Points[0], e.Points[1]));
    for (auto [a, b] : segs)
        if (a != b && !tinEdges.count({a, b})) Fail("a segment is no edge of the TIN");
    // The checks with the TIN find the result sound.
    const bool valid = ValidateTerrain(*T, nullptr, false);
    FreeValidationData();
    if (!valid) Fail("the TIN of a run fails the validation checks");
    for (const TTerrainTriangleEdge& e : T->TriangleEdges()) {
        if (e.Triangles[0] < 0 || e.Triangles[1] < 0) continue;
        // A segment through other points is forced piece by piece.
        bool onSegment = false;
        for (auto [a, b] : segs) {
            const TPredicatePoint u = P(e.Points[0]), v = P(e.Points[1]), pa = P(a), pb = P(b);
            auto within = [&](TPredicatePoint q) {
                return q.X >= std::min(pa.X, pb.X) && q.X <= std::max(pa.X, pb.X) && q.Y >= std::min(pa.Y, pb.Y) &&
                       q.Y <= std::max(pa.Y, pb.Y);
            };
            if (Orient2D(pa, pb, u) == 0 && Orient2D(pa, pb, v) == 0 && within(u) && within(v)) onSegment = true;
        }
        if (onSegment) continue;
        const auto& t0 = T->TriangleList[e.Triangles[0]];
        for (int32_t v : T->TriangleList[e.Triangles[1]].Points)
            if (v != e.Points[0] && v != e.Points[1] &&
                InCircle(P(t0.Points[2]), P(t0.Points[1]), P(t0.Points[0]), P(v)) > 0)
                Fail("an edge off the segments is not Delaunay");
    }
    return 0;
}
