// The checker's vertex-to-edge snaps against a test of every vertex with
// every edge, on layouts whose vertices crowd the checker's grid in
// different ways: parcels along an L, and the shapes of the grid's tests
// beside a copy of themselves.
#include "geometry/tests/grid_shapes.h"
#include "parcels/kernel/geometry_primitives.h"
#include "parcels/kernel/structure_checker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

using Ring = std::vector<TVector2>;
using Layout = std::vector<std::vector<Ring>>;  // sets of rings

// The snaps the checker would make: every vertex within Tolerance of an edge
// of another set, strictly between its ends, not on one of them.
int32_t BruteForceSnaps(const Layout& sets, double Tolerance)
{
    int32_t snaps = 0;
    for (size_t s = 0; s < sets.size(); ++s)
        for (const Ring& r : sets[s])
            for (const TVector2& v : r)
                for (size_t t = 0; t < sets.size(); ++t) {
                    if (t == s)
                        continue;
                    for (const Ring& e : sets[t])
                        for (size_t i = 0; i < e.size(); ++i) {
                            const TVector2& a = e[i];
                            const TVector2& b = e[(i + 1) % e.size()];
                            if ((a.X == v.X && a.Y == v.Y) || (b.X == v.X && b.Y == v.Y))
                                continue;
                            const TSegmentProjection p = ProjectPointOnSegment(a, b, v);
                            snaps += std::fabs(p.Across) < Tolerance && p.Along >= 0 && p.Along <= p.Length;
                        }
                }
    return snaps;
}

// Squares of 20 m in two rows along an arm, the second row half a parcel on
// and 0.5 mm off the first: each corner of one row lies on an edge of the
// other. Arm 0 runs east from (X0, Y0), arm 1 north from its end.
Layout ParcelsAlongAnL(double X0, double Y0, int32_t PerArm)
{
    Layout sets;
    auto square = [&](double x, double y, bool north) {
        // (x, y) is the corner nearest the start along the arm and the first row.
        if (!north)
            sets.push_back({{TVector2{x, y}, TVector2{x + 20, y}, TVector2{x + 20, y + 20}, TVector2{x, y + 20}}});
        else
            sets.push_back({{TVector2{x, y}, TVector2{x, y + 20}, TVector2{x - 20, y + 20}, TVector2{x - 20, y}}});
    };
    for (int32_t k = 0; k < PerArm; ++k) {
        square(X0 + 20 * k, Y0, false);
        square(X0 + 20 * k + 10, Y0 + 20.0005, false);
    }
    const double xe = X0 + 20 * PerArm + 40;
    for (int32_t k = 0; k < PerArm; ++k) {
        square(xe, Y0 + 60 + 20 * k, true);
        square(xe - 20.0005, Y0 + 60 + 20 * k + 10, true);
    }
    return sets;
}

// A shape, and a second set with a vertex 0.4 mm inside the middle of each
// of its edges.
Layout ShapeBesideItsMiddles(const grid_shapes::TPolyline& p, double X0, double Y0)
{
    Ring a, b;
    for (const auto& [x, y] : p)
        if (a.empty() || a.back().X != x + X0 || a.back().Y != y + Y0)
            a.push_back(TVector2{x + X0, y + Y0});
    for (size_t i = 0; i < a.size(); ++i) {
        const TVector2& u = a[i];
        const TVector2& v = a[(i + 1) % a.size()];
        const double dx = v.X - u.X, dy = v.Y - u.Y, l = std::hypot(dx, dy);
        b.push_back(TVector2{(u.X + v.X) / 2 - dy / l * 0.0004, (u.Y + v.Y) / 2 + dx / l * 0.0004});
    }
    return {{a}, {b}};
}

struct TCase {
    std::string Name;
    Layout Sets;
    grid_shapes::TPolyline Given;  // the first set as given to the checker, when not its ring
};

std::vector<TCase> Cases()
{
    std::vector<TCase> cases;
    cases.push_back({"L of 100 parcels an arm", ParcelsAlongAnL(480000, 4200000, 100), {}});
    cases.push_back({"L of 100 parcels an arm near the origin", ParcelsAlongAnL(0, 0, 100), {}});
    for (const grid_shapes::TShape& s : grid_shapes::Shapes(50)) {
        TCase c{s.Name + " beside its middles", ShapeBesideItsMiddles(s.Polygon, 480000, 4200000), {}};
        if (s.Name == "L, vertices doubled")
            c.Given = grid_shapes::Offset(s.Polygon, 480000, 4200000);
        cases.push_back(c);
    }
    return cases;
}

TEST(StructureCheckerShapes, EveryVertexNearAnotherSetsEdgeIsFoundWhereverTheVerticesCrowd)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const int32_t expected = BruteForceSnaps(c.Sets, 0.001);
        std::vector<std::unique_ptr<TPolySet>> sets;
        std::vector<TPolySet*> all;
        for (size_t s = 0; s < c.Sets.size(); ++s) {
            sets.push_back(std::make_unique<TPolySet>());
            for (const Ring& r : c.Sets[s]) {
                TVertexList* l = sets.back()->NewLine(true);
                if (s == 0 && !c.Given.empty())
                    for (const auto& [x, y] : c.Given) l->AddAfterLast(TVector2{x, y});
                else
                    for (const TVector2& v : r) l->AddAfterLast(v);
            }
            all.push_back(sets.back().get());
        }
        std::vector<TStructureReport> report;
        TStructureChecker checker;
        checker.Calculate(all, 0.001, &report);
        std::printf("[ snaps ] %-40s found %5d of %5d\n", c.Name.c_str(), checker.VertexSegmentSnaps(), expected);
        EXPECT_GT(expected, 0);
        EXPECT_EQ(checker.VertexSegmentSnaps(), expected);
    }
}

}  // namespace
