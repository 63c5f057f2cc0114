/*
 * Triangulations are compared as sets of sorted vertex-index triples, so neither the order of the
 * triangles nor their winding counts. The CGAL side carries each terrain point's index in its
 * vertex info, which makes the two sets comparable. Winding, edge links and the empty-circle rule
 * are checked separately on the terrain itself, with the forced segments passed in by the test.
 */
#pragma once
// Shared checks of the TIN tests: CGAL's constrained Delaunay triangulation
// as the reference, and the soundness of a terrain's TIN.
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/triangulation/robust_predicates.h"
#include "terrain/validation/validate_terrain.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace vialtro::tin_testing {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<int, K>;
using Fb = CGAL::Constrained_triangulation_face_base_2<K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;

using Tri = std::array<int32_t, 3>;
using Seg = std::pair<int32_t, int32_t>;

// Works on its own copy and drops the winding: {7, 2, 5} and {5, 7, 2} both become {2, 5, 7}.
inline Tri Sorted(Tri t)
{
    std::sort(t.begin(), t.end());
    return t;
}

inline std::set<Tri> TerrainTriangles(const TTerrain& T)
{
    std::set<Tri> s;
    for (const TTerrainTriangle& t : T.TriangleList) s.insert(Sorted(t.Points));
    return s;
}

// Takes in every point, disabled ones too, and keeps the whole convex hull, so it matches only
// terrains without disabled points, perimeters or an acting edge limit. Points must be distinct:
// CGAL returns the existing vertex for a coincident one, and the later index would replace the
// earlier.
inline std::set<Tri> CgalTriangles(const TTerrain& T, const std::vector<Seg>& segs)
{
    CDT cdt;
    std::vector<CDT::Vertex_handle> vh(T.PointList.size());
    for (size_t i = 0; i < T.PointList.size(); ++i) {
        vh[i] = cdt.insert(K::Point_2(T.PointList[i].FX, T.PointList[i].FY));
        vh[i]->info() = static_cast<int>(i);
    }
    // Segments must not cross, since CGAL would add a vertex at the crossing that stands for no
    // terrain point.
    for (auto [a, b] : segs) cdt.insert_constraint(vh[a], vh[b]);
    std::set<Tri> s;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
        s.insert(Sorted({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()}));
    return s;
}

inline TPredicatePoint P(const TTerrain& T, int32_t i) { return {T.PointList[i].FX, T.PointList[i].FY}; }

// Clockwise, consistent links, every segment an edge, and no edge off the
// segments with its opposite vertex strictly inside its circle.
inline void ExpectSoundTin(const TTerrain& T, const std::vector<Seg>& segs)
{
    std::set<Seg> isSeg;
    for (auto [a, b] : segs) isSeg.insert({std::min(a, b), std::max(a, b)});
    std::set<Seg> edges;
    for (const TTerrainTriangle& t : T.TriangleList) {
        // A failed ASSERT leaves only this function; the calling test runs on.
        ASSERT_LT(Orient2D(P(T, t.Points[0]), P(T, t.Points[1]), P(T, t.Points[2])), 0) << "counter-clockwise triangle";
        for (int k = 0; k < 3; ++k) {
            const auto& e = T.TriangleEdges().at(T.LinesOf(t)[k]);
            const int32_t a = t.Points[k], b = t.Points[(k + 1) % 3];
            ASSERT_TRUE(e.SameVertices(a, b)) << "Lines[i] must join Points[i] and Points[i+1]";
        }
    }
    int bad = 0;
    for (const TTerrainTriangleEdge& e : T.TriangleEdges()) {
        edges.insert({std::min(e.Points[0], e.Points[1]), std::max(e.Points[0], e.Points[1])});
        // A negative index means no triangle on that side, so a rim edge has no opposite vertex to
        // test.
        if (e.Triangles[0] < 0 || e.Triangles[1] < 0) continue;
        if (isSeg.count({std::min(e.Points[0], e.Points[1]), std::max(e.Points[0], e.Points[1])})) continue;
        const auto& t0 = T.TriangleList[e.Triangles[0]];
        const auto& t1 = T.TriangleList[e.Triangles[1]];
        // The vertex of t1 off the shared edge: for t1 {4, 9, 6} and edge 4-6 it is 9.
        int32_t opp = -1;
        for (int32_t v : t1.Points)
            if (v != e.Points[0] && v != e.Points[1]) opp = v;
        // t0 is clockwise: its reversed order is counter-clockwise.
        if (InCircle(P(T, t0.Points[2]), P(T, t0.Points[1]), P(T, t0.Points[0]), P(T, opp)) > 0) ++bad;
    }
    EXPECT_EQ(bad, 0) << "edges whose opposite vertex lies inside the circle";
    for (const Seg& s : isSeg) EXPECT_TRUE(edges.count(s)) << "segment " << s.first << "-" << s.second << " is no edge";
    // The checks, TIN included, find nothing structural in the result.
    EXPECT_TRUE(ValidateTerrain(const_cast<TTerrain&>(T), nullptr, false));
    FreeValidationData();
}

// Appends to the points already there. The offset does not touch the random sequence, so equal
// seeds give the same layout, merely shifted.
inline void RandomPoints(TTerrain& T, int n, double ox, double oy, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 1000);
    for (int i = 0; i < n; ++i) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = ox + u(rng);
        p.FY = oy + u(rng);
        p.FZ = u(rng) / 10;
    }
}

inline TTerrain& Fresh(std::unique_ptr<TTerrain>& t)
{
    t = std::make_unique<TTerrain>(nullptr);
    // With the limit on, long sides could be left out and the result would no longer equal CGAL's
    // full triangulation.
    t->Settings.MaximumEdgeLengthCheck = false;
    return *t;
}

}  // namespace vialtro::tin_testing
