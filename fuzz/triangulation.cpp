// Small point and segment sets on a coarse grid (so duplicates, collinear
// and cocircular points are common) through the terrain triangulation.
// Byte 0: point count (mod 48); then per point x, y (low nibbles of two
// bytes, bit 7 of the first clears the enabled flag); the remaining byte
// pairs name breakline segments. A finished TIN must be clockwise, hold
// every enabled point and, when no two segments cross, be Delaunay off
// the segments.
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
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

using namespace vialtro;

namespace {
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "triangulation fuzz: %s\n", what);
    std::abort();
}
}  // namespace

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
    if (!TriangulateTerrain(*T, nullptr, false)) return 0;
    auto P = [&](int32_t i) { return TPredicatePoint{T->GetPoint(i).FX, T->GetPoint(i).FY}; };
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
        for (auto [c, d] : segs) {
            auto sg = [](double v) { return (v > 0) - (v < 0); };
            if (sg(Orient2D(P(a), P(b), P(c))) * sg(Orient2D(P(a), P(b), P(d))) < 0 &&
                sg(Orient2D(P(c), P(d), P(a))) * sg(Orient2D(P(c), P(d), P(b))) < 0)
                crossing = true;
        }
    if (crossing) return 0;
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
