#pragma once
// The terrain that the clipping tests cut.
#include "terrain/terrain.h"
#include "terrain/tests/terrain_test_support.h"
#include "terrain/validation/tests/structural_findings.h"
#include "terrain/validation/validate_terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace vialtro::clip_test {

inline double PlaneZ(double x, double y) { return x + 2 * y; }

// An 11 x 11 lattice 1 apart over [0, 10]^2 on the plane z = x + 2y.
inline std::unique_ptr<TTerrain> Lattice()
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    terrain_test::GridNetwork(*t, 11, 1.0, PlaneZ, [](int, int) { return false; });
    return t;
}

using TPoint2D = std::pair<double, double>;

// Whether two triangles of the terrain overlap: a separating axis among
// their six sides, an overlap thinner than a micrometre counting as none.
inline bool TrianglesOverlap(const std::array<TPoint2D, 3>& a, const std::array<TPoint2D, 3>& b)
{
    for (const auto* t : {&a, &b})
        for (int k = 0; k < 3; ++k) {
            const TPoint2D p = (*t)[static_cast<size_t>(k)], q = (*t)[static_cast<size_t>((k + 1) % 3)];
            const double nx = q.second - p.second, ny = p.first - q.first, l = std::hypot(nx, ny);
            if (!(l > 0))
                return false;
            auto range = [&](const std::array<TPoint2D, 3>& u, double& lo, double& hi) {
                lo = HUGE_VAL;
                hi = -HUGE_VAL;
                for (const TPoint2D& v : u) {
                    const double d = ((v.first - p.first) * nx + (v.second - p.second) * ny) / l;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
            };
            double alo, ahi, blo, bhi;
            range(a, alo, ahi);
            range(b, blo, bhi);
            if (std::min(ahi, bhi) - std::max(alo, blo) <= 1e-6)
                return false;
        }
    return true;
}

// The pairs of triangles that overlap, by brute force over the pairs whose
// boxes meet (in x order); and the pairs of points nearer than 5 mm.
struct TOverlaps {
    int Triangles = 0, NearPoints = 0;
};
inline TOverlaps Overlaps(const TTerrain& t, double X0, double Y0)
{
    TOverlaps r;
    struct TBox {
        double X0, X1, Y0, Y1;
        std::array<TPoint2D, 3> P;
    };
    std::vector<TBox> boxes;
    for (const TTerrainTriangle& tri : t.TriangleList) {
        TBox b{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, {}};
        for (size_t k = 0; k < 3; ++k) {
            const TTerrainPoint& p = t.PointList[static_cast<size_t>(tri.Points[k])];
            b.P[k] = {p.FX - X0, p.FY - Y0};
            b.X0 = std::min(b.X0, b.P[k].first);
            b.X1 = std::max(b.X1, b.P[k].first);
            b.Y0 = std::min(b.Y0, b.P[k].second);
            b.Y1 = std::max(b.Y1, b.P[k].second);
        }
        boxes.push_back(b);
    }
    std::sort(boxes.begin(), boxes.end(), [](const TBox& a, const TBox& b) { return a.X0 < b.X0; });
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && boxes[j].X0 < boxes[i].X1; ++j)
            if (boxes[j].Y0 < boxes[i].Y1 && boxes[i].Y0 < boxes[j].Y1 && TrianglesOverlap(boxes[i].P, boxes[j].P))
                ++r.Triangles;
    std::vector<TPoint2D> pts;
    for (const TTerrainPoint& p : t.PointList)
        pts.emplace_back(p.FX - X0, p.FY - Y0);
    std::sort(pts.begin(), pts.end());
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t j = i + 1; j < pts.size() && pts[j].first - pts[i].first < 0.005; ++j)
            if (std::hypot(pts[j].first - pts[i].first, pts[j].second - pts[i].second) < 0.005)
                ++r.NearPoints;
    return r;
}

// Terrain Check's findings on a terrain, of every kind.
inline int TerrainCheckFindings(TTerrain& t)
{
    ValidateTerrain(t, nullptr, false);
    const TValidationData& d = ValidationData();
    const int n = testing_validation::FindingCount();
    const bool general = d.StructuralError || d.MixedOuterBoundaries || d.WrongTriangleOrientation || d.GeneralError;
    FreeValidationData();
    return n + (general ? 1 : 0);
}

}  // namespace vialtro::clip_test
