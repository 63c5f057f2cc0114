#include "terrain/validation/validate_terrain.h"

#include "terrain/validation/tests/structural_findings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"

#include "geometry/uniform_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

struct TFixture {
    std::unique_ptr<TTerrain> T = std::make_unique<TTerrain>(nullptr);
    ~TFixture() { FreeValidationData(); }

    int32_t Point(double x, double y, bool enabled = true)
    {
        TTerrainPoint& p = T->NewPoint();
        p.FX = x;
        p.FY = y;
        p.SetEnabled(enabled);
        return p.Index;
    }
    // An n x n lattice of spacing s from (x0, y0); the point of row r,
    // column c is first + r n + c.
    int32_t Lattice(int32_t n, double s, double x0 = 0, double y0 = 0)
    {
        const int32_t first = T->PointCount();
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c) Point(x0 + c * s, y0 + r * s);
        return first;
    }
    // Clockwise triangles over the lattice with consistent edges.
    void LatticeTin(int32_t first, int32_t n)
    {
        std::vector<std::array<int32_t, 3>> tris;
        for (int32_t r = 0; r + 1 < n; ++r)
            for (int32_t c = 0; c + 1 < n; ++c) {
                const int32_t a = first + r * n + c, b = a + 1, d = a + n, e = d + 1;
                tris.push_back({a, d, e});  // clockwise: up, then right
                tris.push_back({a, e, b});
            }
        Tin(tris);
    }
    void Tin(const std::vector<std::array<int32_t, 3>>& tris)
    {
        std::map<std::pair<int32_t, int32_t>, int32_t> edge;
        for (const auto& v : tris) {
            TTerrainTriangle& t = T->NewTriangle();
            t.Points = v;
            const int32_t ti = t.Index;
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t a = v[static_cast<size_t>(k)], b = v[static_cast<size_t>((k + 1) % 3)];
                const auto key = std::minmax(a, b);
                auto it = edge.find(key);
                if (it == edge.end()) {
                    TTerrainTriangleEdge& e = T->NewTriangleEdge();
                    e.Points = {a, b};
                    e.Triangles = {ti, -1};
                    it = edge.emplace(key, e.Index).first;
                } else {
                    T->GetTriangleEdge(it->second).Triangles[1] = ti;
                }
                T->LinesOf(ti)[static_cast<size_t>(k)] = it->second;
            }
        }
    }
    int32_t Line(int32_t kind, const std::vector<int32_t>& pts)
    {
        TTerrainLine& L = T->NewLine(kind);
        const int32_t l = L.Index;
        for (int32_t p : pts) T->GetLine(l).NewPoint(*T, p);
        return l;
    }
    int32_t Square(int32_t kind, double x0, double y0, double s)
    {
        const int32_t a = Point(x0, y0), b = Point(x0, y0 + s), c = Point(x0 + s, y0 + s), d = Point(x0 + s, y0);
        return Line(kind, {a, b, c, d});
    }
    bool Validate(bool skipTin = false) { return ValidateTerrain(*T, nullptr, skipTin); }
};

bool Has(const tnTRecord& r, int32_t code, int64_t named = -1, int32_t namedClass = -1)
{
    return std::any_of(r.Event.begin(), r.Event.end(), [&](const tnTEvent& e) {
        return e.EventSubClass == code && (named < 0 || e.ItemIndex == named) &&
               (namedClass < 0 || e.ItemClass == namedClass);
    });
}

const tnTRecord& PointRec(int32_t i) { return ValidationData().Points.at(static_cast<size_t>(i)); }
const tnTRecord& TriRec(int32_t i) { return ValidationData().Triangles.at(static_cast<size_t>(i)); }
const tnTRecord& EdgeRec(int32_t i) { return ValidationData().Edges.at(static_cast<size_t>(i)); }
const tnTRecord& LineRec(int32_t i) { return ValidationData().Breaklines.at(static_cast<size_t>(i)); }
const tnTRecord& RingRec(int32_t i) { return ValidationData().Boundaries.at(static_cast<size_t>(i)); }

using testing_validation::FindingCount;

TEST(ValidateTerrain, ConsistentClockwiseTinWithDistinctPointsHasNoFinding)
{
    TFixture f;
    f.LatticeTin(f.Lattice(6, 10), 6);
    EXPECT_TRUE(f.Validate());
    EXPECT_EQ(FindingCount(), 0);
    const TValidationData& d = ValidationData();
    EXPECT_EQ(d.PointAnalysis.Total, 36);
    EXPECT_EQ(d.TriangleAnalysis.Total, 50);
    EXPECT_EQ(d.EdgeAnalysis.Total, static_cast<int32_t>(f.T->TriangleEdges().size()));
    for (double fr : d.Progress.Fraction) EXPECT_EQ(fr, 1);
}

TEST(ValidateTerrain, EmptyTerrainAnswersTrue)
{
    TFixture f;
    EXPECT_TRUE(f.Validate());
    EXPECT_EQ(ValidationData().PointAnalysis.Total, 0);
}

TEST(ValidateTerrain, CounterClockwiseTriangleIsAGeneralFaultWithoutFinding)
{
    TFixture f;
    const int32_t a = f.Point(0, 0), b = f.Point(0, 10), c = f.Point(10, 0);
    f.Tin({{a, c, b}});  // counter-clockwise
    EXPECT_FALSE(f.Validate());
    EXPECT_TRUE(ValidationData().WrongTriangleOrientation);
    EXPECT_TRUE(ValidationData().GeneralError);
    EXPECT_TRUE(TriRec(0).Event.empty());
    EXPECT_TRUE(f.Validate(true)) << "with the TIN skipped the orientation is never examined";
    EXPECT_FALSE(ValidationData().WrongTriangleOrientation);
    EXPECT_EQ(ValidationData().EdgeAnalysis.Total, 0);
    EXPECT_EQ(ValidationData().Progress.Fraction[3], 1) << "the edge stage is reported complete";
}

TEST(ValidateTerrain, CoincidentPointsLowerIndexNamesHigherAndItsUsersAreInvalid)
{
    TFixture f;
    f.Lattice(4, 10);
    const int32_t dup = f.Point(10, 10);  // on lattice point 5
    f.Line(pobBreakline, {5, 6});
    EXPECT_FALSE(f.Validate(true));
    EXPECT_TRUE(Has(PointRec(5), 318, dup, icPoint));
    EXPECT_EQ(PointRec(5).State, evRejected);
    EXPECT_TRUE(PointRec(dup).Event.empty()) << "the higher index drops out without a finding";
    EXPECT_FALSE(PointRec(dup).Active);
    EXPECT_TRUE(Has(LineRec(0), 307, 5, icPoint));
    EXPECT_EQ(ValidationData().BreaklineAnalysis.Invalid, std::vector<int64_t>{PackLineItem(0, 0)});
    EXPECT_EQ(ValidationData().PointAnalysis.Rejected, std::vector<int64_t>{5});
}

TEST(ValidateTerrain, BoundaryNestingRules)
{
    struct TCase {
        const char* Name;
        std::vector<int32_t> Kinds;  // outermost first, each inside the one before
        int32_t Code;                // on the innermost, 0 none
    };
    const std::vector<TCase> cases = {
        {"perimeter in perimeter", {pobPerimeter, pobPerimeter}, 313},
        {"oasis in oasis", {pobOasis, pobOasis}, 314},
        {"perimeter in oasis in perimeter", {pobPerimeter, pobOasis, pobPerimeter}, 0},
        {"oasis in perimeter", {pobPerimeter, pobOasis}, 0},
    };
    for (const TCase& c : cases) {
        TFixture f;
        for (size_t k = 0; k < c.Kinds.size(); ++k)
            f.Square(c.Kinds[k], 10.0 * static_cast<double>(k), 10.0 * static_cast<double>(k),
                     100 - 20.0 * static_cast<double>(k));
        const bool ok = f.Validate(true);
        const tnTRecord& inner = RingRec(static_cast<int32_t>(c.Kinds.size()) - 1);
        if (c.Code) {
            EXPECT_FALSE(ok) << c.Name;
            EXPECT_TRUE(Has(inner, c.Code)) << c.Name;
        } else {
            EXPECT_TRUE(ok) << c.Name;
            EXPECT_EQ(FindingCount(), 0) << c.Name;
        }
        EXPECT_EQ(ValidationData().Boundaries.back().Level, static_cast<int32_t>(c.Kinds.size()) - 1) << c.Name;
    }
}

TEST(ValidateTerrain, LoneOasisBesideLonePerimeterIsMixedOuterBoundaries)
{
    TFixture f;
    f.Square(pobPerimeter, 0, 0, 10);
    f.Square(pobOasis, 50, 0, 10);
    EXPECT_FALSE(f.Validate(true));
    EXPECT_TRUE(ValidationData().MixedOuterBoundaries);
    EXPECT_EQ(FindingCount(), 0);

    TFixture g;
    g.Square(pobOasis, 0, 0, 10);
    g.Square(pobOasis, 50, 0, 10);
    EXPECT_TRUE(g.Validate(true)) << "oases alone are not mixed";
}

TEST(ValidateTerrain, LineShapeFindings)
{
    TFixture f;
    const int32_t a = f.Point(0, 0), b = f.Point(0, 10), c = f.Point(10, 10), d = f.Point(10, 0);
    f.Line(pobPerimeter, {a, b, c, d, a});  // repeats its first vertex
    f.Line(pobBreakline, {c});
    f.Line(pobOasis, {a, b});
    f.Line(7, {b, c});
    EXPECT_FALSE(f.Validate(true));
    EXPECT_TRUE(Has(RingRec(0), 315, a, icPoint));
    EXPECT_EQ(RingRec(0).Event.front().ValueAsReal, 4) << "on the last segment";
    EXPECT_TRUE(Has(RingRec(0), 316, a, icPoint));
    ASSERT_TRUE(Has(LineRec(0), 312));
    EXPECT_EQ(LineRec(0).Event[0].ValueAsInteger, 1);
    ASSERT_TRUE(Has(RingRec(1), 312));
    EXPECT_EQ(RingRec(1).Event[0].ValueAsInteger, 2);
    // The unknown kind: once, excepted, among the breaklines.
    ASSERT_EQ(LineRec(1).Event.size(), 1u);
    EXPECT_EQ(LineRec(1).Event[0].EventSubClass, 311);
    EXPECT_EQ(LineRec(1).Event[0].ValueAsInteger, 7);
    EXPECT_EQ(ValidationData().BreaklineAnalysis.Excepted, std::vector<int64_t>{PackLineItem(1, 0)});
    EXPECT_EQ(ValidationData().BreaklineAnalysis.Total, 2);
    EXPECT_EQ(ValidationData().BoundaryAnalysis.Total, 2);
}

TEST(ValidateTerrain, RepeatedFindingIsDroppedButItsClassStillSetsTheState)
{
    TFixture f;
    f.Lattice(3, 1);
    ASSERT_TRUE(f.Validate(true));
    AddEvent(4, icPoint, evRejected, 202, true);
    AddEvent(4, icPoint, evExcepted, 202, true);
    AddEvent(4, icPoint, evRejected, 202, true);
    const tnTRecord& r = PointRec(4);
    EXPECT_EQ(r.Event.size(), 2u);
    EXPECT_EQ(r.State, evRejected);
    EXPECT_EQ(ValidationData().PointAnalysis.Rejected, std::vector<int64_t>{4});
    EXPECT_TRUE(ValidationData().PointAnalysis.Excepted.empty()) << "listed under its first class only";
}

TEST(ValidateTerrain, LineKeysOfLongLinesDoNotCollide)
{
    EXPECT_NE(PackLineItem(0, 16385), PackLineItem(1, 1));
    int32_t r = 0, v = 0;
    UnpackLineItem(PackLineItem(70000, 20000), r, v);
    EXPECT_EQ(r, 70000);
    EXPECT_EQ(v, 20000);
    EXPECT_EQ(IndexOfItemKey({PackLineItem(3, 9), PackLineItem(2, 16390)}, PackLineItem(2, 5), icBreakline), 1);
    EXPECT_EQ(IndexOfItemKey({PackLineItem(3, 9)}, PackLineItem(2, 5), icBreakline), -1);

    TFixture f;
    std::vector<int32_t> pts;
    for (int32_t i = 0; i < 20000; ++i) pts.push_back(f.Point(i, (i % 2) * 0.5));
    pts.insert(pts.begin() + 16390, pts[16389]);  // a doubled vertex far along
    f.Line(pobBreakline, pts);
    EXPECT_FALSE(f.Validate(true));
    ASSERT_EQ(ValidationData().BreaklineAnalysis.Invalid.size(), 1u);
    UnpackLineItem(ValidationData().BreaklineAnalysis.Invalid[0], r, v);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(v, 16389);
}

TEST(ValidateTerrain, BrokenIndexesAreInvalidAndStopFurtherChecks)
{
    TFixture f;
    const int32_t first = f.Lattice(3, 10);
    f.LatticeTin(first, 3);
    f.T->GetTriangle(0).Points[1] = 99;
    f.T->GetTriangleEdge(2).Triangles[1] = 50;
    f.Line(pobBreakline, {0, 77});
    EXPECT_FALSE(f.Validate());
    EXPECT_TRUE(Has(TriRec(0), 300, 99, icPoint));
    EXPECT_FALSE(TriRec(0).Active);
    EXPECT_TRUE(Has(EdgeRec(2), 300, 50, icTriangle));
    EXPECT_TRUE(Has(LineRec(0), 300, 77, icPoint));
    EXPECT_EQ(ValidationData().Breaklines[0].P[1], 0) << "the bad vertex entry stays 0";
    EXPECT_TRUE(ValidationData().StructuralError);
}

TEST(ValidateTerrain, ConnectivityFaults)
{
    TFixture f;
    const int32_t first = f.Lattice(3, 10);
    f.LatticeTin(first, 3);
    const int32_t nt = f.T->TriangleCount();
    // A copy of triangle 1 under another index, an edge that no triangle
    // names, and an edge whose end point disagrees with its triangle.
    TTerrainTriangle copy = f.T->GetTriangle(1);
    TTerrainTriangle& dupT = f.T->NewTriangle();
    dupT.Points = copy.Points;
    f.T->LinesOf(dupT) = f.T->LinesOf(copy);
    TTerrainTriangleEdge& lone = f.T->NewTriangleEdge();
    lone.Points = {0, 8};
    const int32_t loneIndex = lone.Index;
    EXPECT_FALSE(f.Validate());
    EXPECT_TRUE(Has(TriRec(nt), 328, 1, icTriangle));
    EXPECT_TRUE(Has(EdgeRec(loneIndex), 204));
    EXPECT_TRUE(Has(TriRec(nt), 309)) << "no edge names the copy";
    EXPECT_TRUE(TriRec(1).Event.empty());

    // The left border edge of triangle 0 (points 0 and 3) made to start at
    // the far corner 8.
    TFixture g;
    g.LatticeTin(g.Lattice(3, 10), 3);
    const int32_t edge = g.T->LinesOf(0)[0];
    ASSERT_TRUE(g.T->GetTriangleEdge(edge).SameVertices(0, 3));
    g.T->GetTriangleEdge(edge).Points = {8, 3};
    EXPECT_FALSE(g.Validate());
    EXPECT_TRUE(Has(EdgeRec(edge), 308));
    EXPECT_TRUE(Has(TriRec(0), 308));
    EXPECT_TRUE(Has(TriRec(0), 309)) << "only two of its edges agree with it";
}

TEST(ValidateTerrain, DisabledPointIsExceptedAndItsUsersInvalid)
{
    TFixture f;
    const int32_t first = f.Lattice(3, 10);
    f.LatticeTin(first, 3);
    f.T->GetPoint(4).SetEnabled(false);
    f.Line(pobBreakline, {3, 4, 5});
    EXPECT_FALSE(f.Validate());
    EXPECT_TRUE(Has(PointRec(4), 101));
    EXPECT_EQ(ValidationData().PointAnalysis.Excepted, std::vector<int64_t>{4});
    int32_t users = 0;
    for (const tnTTriangle& t : ValidationData().Triangles) users += Has(t, 306, 4, icPoint);
    EXPECT_EQ(users, 6);
    EXPECT_TRUE(Has(LineRec(0), 306, 4, icPoint));
}

TEST(ValidateTerrain, CrossingsAndPointsOnElements)
{
    TFixture f;
    const int32_t first = f.Lattice(3, 10);
    f.LatticeTin(first, 3);
    // A breakline across the lattice from (-5, 5) to (25, 5), a point on an
    // edge, and a second breakline crossing the first.
    const int32_t a = f.Point(-5, 5), b = f.Point(25, 5);
    const int32_t onEdge = f.Point(15, 0);  // on the edge from (10, 0) to (20, 0)
    const int32_t c = f.Point(-3, 0), d = f.Point(-3, 8);
    f.Line(pobBreakline, {a, b});
    f.Line(pobBreakline, {c, d});
    EXPECT_FALSE(f.Validate());
    int32_t edgesCrossed = 0, trianglesCrossed = 0, edgeOverPoint = 0;
    for (const tnTTriangleEdge& e : ValidationData().Edges) {
        edgesCrossed += Has(e, 323, PackLineItem(0, 0), icBreakline);
        edgeOverPoint += Has(e, 321, onEdge, icPoint);
    }
    for (const tnTTriangle& t : ValidationData().Triangles) trianglesCrossed += Has(t, 323);
    EXPECT_EQ(edgesCrossed, 5);  // three verticals and two diagonals at y = 5
    EXPECT_GT(trianglesCrossed, 0);
    EXPECT_EQ(edgeOverPoint, 1);
    EXPECT_TRUE(Has(LineRec(0), 325));
    EXPECT_TRUE(Has(LineRec(0), 326, PackLineItem(1, 0), icBreakline));
    EXPECT_TRUE(Has(LineRec(1), 326, PackLineItem(0, 0), icBreakline));
    EXPECT_FALSE(ValidationData().Points[static_cast<size_t>(onEdge)].Active);

    TFixture g;
    const int32_t p = g.Point(0, 0), q = g.Point(10, 0), mid = g.Point(5, 0);
    g.Line(pobBreakline, {p, q});
    EXPECT_FALSE(g.Validate(true));
    EXPECT_TRUE(Has(LineRec(0), 324, mid, icPoint));
}

// A network with a hole along a breakline (the triangles on both sides of
// a segment removed, as the maximum edge length once did) passed the check.
// A segment whose end points are vertices of the network but that is no
// edge of it is rejected; segments the network follows, and one whose end
// point is no vertex, are not.
TEST(ValidateTerrain, LineSegmentThatIsNoEdgeOfTheNetworkIsRejected)
{
    TFixture f;
    const int32_t first = f.Lattice(4, 10);
    std::vector<std::array<int32_t, 3>> tris;
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t a = first + r * 4 + c, b = a + 1, d = a + 4, e = d + 1;
            if (r == 1 && c == 1) continue;  // the hole: both triangles along the diagonal a-e
            tris.push_back({a, d, e});
            tris.push_back({a, e, b});
        }
    f.Tin(tris);
    const int32_t outside = f.Point(40, 40);
    f.Line(pobBreakline, {first, first + 5, first + 10, first + 15});  // the diagonal, over the hole
    f.Line(pobBreakline, {first + 5, first + 6});                      // along an edge beside the hole
    f.Line(pobBreakline, {first + 15, outside});                       // to a point off the network
    // The perimeter's sides pass over the lattice points: chains of edges.
    f.Line(pobPerimeter, {first, first + 12, first + 15, first + 3});
    EXPECT_FALSE(f.Validate());
    EXPECT_TRUE(Has(LineRec(0), 329));
    EXPECT_EQ(LineRec(0).State, evRejected);
    EXPECT_FALSE(Has(LineRec(1), 329));
    EXPECT_FALSE(Has(LineRec(2), 329));
    EXPECT_FALSE(Has(RingRec(0), 329));
    EXPECT_TRUE(ValidationData().Breaklines[0].Active) << "the line takes part in the other checks";
    FreeValidationData();
    // With the hole closed the line is followed.
    f.T->TriangleList.clear();
    f.T->ClearTriangleEdges();
    f.LatticeTin(first, 4);
    f.Validate();
    EXPECT_FALSE(Has(LineRec(0), 329));
    FreeValidationData();
    // The pre-check of a triangulation leaves the network out.
    f.Validate(true);
    EXPECT_FALSE(Has(LineRec(0), 329));
}

TEST(ValidateTerrain, NearRadiusIsTheSmallerOfOneHundredthAndMeanOverHundred)
{
    struct TCase {
        double Spacing, Offset;
        bool Near;
    };
    // Spacing 1: r = 0.01; spacing 0.1: r is about 0.001.
    for (const TCase& c : {TCase{1, 0.005, true}, TCase{1, 0.02, false}, TCase{0.1, 0.005, false},
                           TCase{0.1, 0.0005, true}}) {
        TFixture f;
        f.Lattice(20, c.Spacing);
        const int32_t extra = f.Point(5 * c.Spacing + c.Offset, 5 * c.Spacing);
        f.Validate(true);
        const bool near = Has(PointRec(5 * 20 + 5), 200, extra, icPoint);
        EXPECT_EQ(near, c.Near) << c.Spacing << " " << c.Offset;
    }
    TFixture g;
    g.Lattice(20, 1);
    const int32_t a = g.Point(-5, 0.003), b = g.Point(0.5, 0.003);
    g.Line(pobBreakline, {a, b});
    g.Validate(true);
    EXPECT_TRUE(Has(PointRec(0), 201)) << "a segment passing within the radius";
}

// The point searches run in the grid's cell order, but the findings must be
// those of the points taken by index: B (index 0) lies in a higher row of
// cells than its near neighbour A and A's near neighbour C, so a run taken
// in cell order would let C name A first and leave B without a finding.
TEST(ValidateTerrain, NearPointFindingsFollowPointIndexesNotCellOrder)
{
    TFixture f;
    const int32_t b = f.Point(15.3, 15.503);  // the cell rows of the 20 x 20 lattice below end at 15.5
    f.Lattice(20, 1);
    const int32_t c = f.Point(15.3, 15.491), a = f.Point(15.3, 15.497);
    f.Validate(true);
    EXPECT_TRUE(Has(PointRec(b), 200, a, icPoint));
    EXPECT_FALSE(Has(PointRec(c), 200)) << "A dropped out when B named it";
    EXPECT_FALSE(PointRec(a).Active);
    EXPECT_TRUE(PointRec(c).Active);
}

TEST(ValidateTerrain, PointFarFromAllOthersIsRejected)
{
    TFixture f;
    f.Lattice(30, 1);
    const int32_t far = f.Point(5000, 5000);
    EXPECT_TRUE(f.Validate(true)) << "a far point is no structural fault";
    EXPECT_TRUE(Has(PointRec(far), 202));
    EXPECT_EQ(ValidationData().PointAnalysis.Rejected.size(), 1u);
}

// The grid cannot place a coordinate that is not finite: the checks stop
// with a logged structural fault instead of raising.
TEST(ValidateTerrain, CoordinateNotFiniteFailsWithoutRaising)
{
    TFixture f;
    f.Lattice(3, 1);
    f.Point(std::nan(""), 2);
    bool ok = true;
    EXPECT_NO_THROW(ok = f.Validate(true));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ValidationData().StructuralError);
}

// Every finding of the last check as (kind, key, code, named item).
std::vector<std::tuple<int32_t, int64_t, int32_t, int32_t>> Findings()
{
    std::vector<std::tuple<int32_t, int64_t, int32_t, int32_t>> all;
    const TValidationData& d = ValidationData();
    auto add = [&](int32_t kind, const auto& table) {
        for (size_t i = 0; i < table.size(); ++i)
            for (const tnTEvent& e : table[i].Event)
                all.emplace_back(kind, static_cast<int64_t>(i), e.EventSubClass, e.ItemIndex);
    };
    add(icPoint, d.Points);
    add(icBreakline, d.Breaklines);
    add(icBoundary, d.Boundaries);
    return all;
}

// The triangulation's pre-check answers as the full check without the TIN
// on every kind of fault; with lines it keeps every finding of the full
// check except those of the near and far points (codes 200 to 202), which
// it leaves out.
TEST(ValidateTerrain, PrecheckAnswersAsTheFullCheckWithoutTheTin)
{
    struct TCase {
        const char* Name;
        bool Answer;
        void (*Build)(TFixture&);
    };
    auto randomPoints = [](TFixture& f) {
        std::mt19937_64 rng(4);
        std::uniform_real_distribution<double> u(0, 100);
        for (int i = 0; i < 2000; ++i) f.Point(u(rng), u(rng));
    };
    static decltype(randomPoints) points = randomPoints;
    const TCase cases[] = {
        {"random points, a near pair and a far point", true,
         [](TFixture& f) {
             points(f);
             f.Point(50, 50.0001);
             f.Point(50, 50.0001 + 1e-4);
             f.Point(1e5, 1e5);
         }},
        {"random points with oases", true,
         [](TFixture& f) {
             points(f);
             f.Square(pobOasis, 10.5, 10.5, 3);
             f.Square(pobOasis, 60.5, 20.5, 3);
         }},
        {"coincident points", false,
         [](TFixture& f) {
             points(f);
             f.Point(7, 7);
             f.Point(7, 7 + 1e-9);
         }},
        {"coincident points, one disabled", true,
         [](TFixture& f) {
             points(f);
             f.Point(7, 7);
             f.Point(7, 7 + 1e-9, false);
         }},
        {"coincident points with a breakline elsewhere", false,
         [](TFixture& f) {
             points(f);
             const int32_t a = f.Point(7, 7);
             f.Point(7, 7 + 1e-9);
             f.Line(pobBreakline, {a, f.Point(200, 200)});
         }},
        {"disabled point on a perimeter", false,
         [](TFixture& f) {
             points(f);
             f.Line(pobPerimeter, {f.Point(-1, -1), f.Point(-1, 101, false), f.Point(101, 101), f.Point(101, -1)});
         }},
        {"crossing breaklines", false,
         [](TFixture& f) {
             f.Lattice(3, 10, 200, 200);
             f.Line(pobBreakline, {f.Point(0, 0), f.Point(10, 10)});
             f.Line(pobBreakline, {f.Point(0, 10), f.Point(10, 0)});
         }},
        {"breakline over a point", false,
         [](TFixture& f) {
             f.Lattice(3, 10, 200, 200);
             const int32_t a = f.Point(0, 0), b = f.Point(10, 0);
             f.Point(5, 0);
             f.Line(pobBreakline, {a, b});
         }},
        {"perimeter in a perimeter", false,
         [](TFixture& f) {
             f.Square(pobPerimeter, 0, 0, 10);
             f.Square(pobPerimeter, 2, 2, 3);
         }},
        {"lone oasis beside a lone perimeter", false,
         [](TFixture& f) {
             f.Square(pobPerimeter, 0, 0, 10);
             f.Square(pobOasis, 20, 0, 3);
         }},
        {"coordinate not finite", false,
         [](TFixture& f) {
             f.Lattice(3, 1);
             f.Point(std::nan(""), 2);
         }},
        {"infinite coordinate with a line", false,
         [](TFixture& f) {
             f.Lattice(3, 1);
             f.Line(pobBreakline, {0, 4});
             f.Point(HUGE_VAL, 2);
         }},
        {"one point", true, [](TFixture& f) { f.Point(1, 1); }},
    };
    size_t leftOut = 0;
    for (const TCase& c : cases) {
        TFixture f;
        c.Build(f);
        const bool full = ValidateTerrain(*f.T, nullptr, true);
        auto expected = Findings();
        leftOut += std::erase_if(expected, [](const auto& e) { return std::get<2>(e) >= 200 && std::get<2>(e) <= 202; });
        FreeValidationData();
        EXPECT_EQ(full, c.Answer) << c.Name;
        EXPECT_EQ(PrecheckTerrain(*f.T, nullptr), full) << c.Name;
        EXPECT_EQ(ValidationData().StructuralError || ValidationData().GeneralError, !full) << c.Name;
        if (f.T->POBCount() > 0) { EXPECT_EQ(Findings(), expected) << c.Name;
    }
    }
    EXPECT_GE(leftOut, 2u);  // the near pair and the far point
}

TEST(ValidateTerrain, PointDisplayNameFallsBackToTheIndex)
{
    TFixture f;
    f.Point(0, 0);
    f.Point(1, 1);
    f.T->GetPoint(0).FName.clear();
    f.T->GetPoint(1).FName = "Σ12";
    EXPECT_EQ(PointDisplayName(*f.T, 0), "0");
    EXPECT_EQ(PointDisplayName(*f.T, 1), "Σ12");
}

// The point stages read the grid's cells through their own flat copy. Their
// findings must be those of the grid's general searches on the same grid:
// every point coincident with a lower one named in the grid's cell order
// (three and four at one place), the same nearest distances and so the same
// far points, and the same near points in the same order, on a cloud with
// many exact ties.
// The point stages read the grid's cells in their own copy: a cloud beside
// points a few km away, beside a point so far that the cells follow the
// points' spread, and along an L, whose arms crowd a few columns and rows.
TEST(ValidateTerrain, PointStagesFindWhatTheGridsGeneralSearchesFind)
{
    for (const char* cloud : {"a point 5 km away", "a point 5e9 m away", "L"}) {
        SCOPED_TRACE(cloud);
        const std::string kind = cloud;
        TFixture f;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> u(0, 60);
        // A lattice position of the cloud: the L's arms are 3 wide.
        auto place = [&](double x, double y) {
            if (kind != "L") return std::make_pair(x, y);
            return u(rng) % 2 ? std::make_pair(x * 10, y / 20) : std::make_pair(x / 20, y * 20);
        };
        for (int i = 0; i < 3000; ++i) {
            const auto [x, y] = place(u(rng) * 0.5, u(rng) * 0.25);
            f.Point(x, y);
        }
        // Small clusters: points nearer than the near radius, in threes.
        for (int i = 0; i < 40; ++i) {
            const auto [x, y] = place(u(rng) * 0.5 + 0.1, u(rng) * 0.25 + 0.1);
            f.Point(x, y);
            f.Point(x + 0.0004, y);
            f.Point(x, y - 0.0009);
        }
        for (int i = 0; i < 5; ++i) f.Point(900 + i * 0.5, -700);
        if (kind == "a point 5e9 m away")
            f.Point(-4e9, 3e9);
        else
            f.Point(-4000, 3000);
        const int32_t np = f.T->PointCount();

        // What the grid's own searches report, as the check ran them before.
        gdTGrid2D g(4);
        for (int32_t i = 0; i < np; ++i) g.CreateItem(i, icPoint, f.T->GetPoint(i).FX, f.T->GetPoint(i).FY);
        g.Calibrate();
        if (kind != "a point 5 km away") {
            EXPECT_FALSE(g.BorderX.empty()) << "the cells follow the points";
        }
        g.SearchGrid();
        g.Search.Options.ItemClass = -1;
        g.InsertAll();
        g.Search.Options.ItemClass = icPoint;
        std::vector<std::vector<int32_t>> meets(static_cast<size_t>(np));
        for (int32_t i = 0; i < np; ++i) {
            g.BeginSearch2();
            g.GetIntersectingItems(i, icPoint);
            g.EndSearch();
            for (int32_t k = 0; k < g.SearchResultCount; ++k) meets[static_cast<size_t>(i)].push_back(g.SearchResult[static_cast<size_t>(k)].ItemId);
        }
        std::vector<bool> active(static_cast<size_t>(np), true);
        std::vector<std::vector<int32_t>> named(static_cast<size_t>(np));
        for (int32_t i = 0; i < np; ++i) {
            if (!active[static_cast<size_t>(i)]) continue;
            for (int32_t b : meets[static_cast<size_t>(i)]) {
                named[static_cast<size_t>(i)].push_back(b);
                active[static_cast<size_t>(b)] = false;
            }
        }
        g.SearchGrid();
        std::vector<double> nearest(static_cast<size_t>(np), -1);
        double sum = 0;
        int32_t counted = 0;
        for (int32_t i = 0; i < np; ++i) {
            if (!active[static_cast<size_t>(i)]) continue;
            g.GetClosestItemIndex(i, icPoint);
            ASSERT_GT(g.SearchResultCount, 0);
            const gdTResult& b = g.SearchResult[0];
            nearest[static_cast<size_t>(i)] = std::hypot(b.EventX - f.T->GetPoint(i).FX, b.EventY - f.T->GetPoint(i).FY);
            if (nearest[static_cast<size_t>(i)] != 0) {
                sum += nearest[static_cast<size_t>(i)];
                ++counted;
            }
        }
        const double M = sum / counted;
        const double r = std::min(0.01, M / 100);
        g.Search.Options.ItemClass = icPoint;
        std::vector<std::vector<int32_t>> within(static_cast<size_t>(np));
        for (int32_t i = 0; i < np; ++i) {
            if (!active[static_cast<size_t>(i)]) continue;
            g.SearchCircleIndex(i, icPoint, r);
            g.GetItems();
            for (int32_t k = 0; k < g.SearchResultCount; ++k) within[static_cast<size_t>(i)].push_back(g.SearchResult[static_cast<size_t>(k)].ItemId);
        }
        std::vector<std::vector<int32_t>> near(static_cast<size_t>(np));
        for (int32_t i = 0; i < np; ++i) {
            if (!active[static_cast<size_t>(i)]) continue;
            for (int32_t b : within[static_cast<size_t>(i)])
                if (active[static_cast<size_t>(b)]) {
                    near[static_cast<size_t>(i)].push_back(b);
                    active[static_cast<size_t>(b)] = false;
                }
        }

        f.Validate(true);
        int32_t triples = 0, far = 0, clusters = 0;
        for (int32_t i = 0; i < np; ++i) {
            std::vector<int32_t> got;
            for (const tnTEvent& e : PointRec(i).Event)
                if (e.EventSubClass == 318) got.push_back(static_cast<int32_t>(e.ItemIndex));
            EXPECT_EQ(got, named[static_cast<size_t>(i)]) << "point " << i;
            std::vector<int32_t> gotNear;
            for (const tnTEvent& e : PointRec(i).Event)
                if (e.EventSubClass == 200) gotNear.push_back(static_cast<int32_t>(e.ItemIndex));
            EXPECT_EQ(gotNear, near[static_cast<size_t>(i)]) << "point " << i;
            clusters += near[static_cast<size_t>(i)].size() >= 2;
            triples += named[static_cast<size_t>(i)].size() >= 2;
            const bool isFar = nearest[static_cast<size_t>(i)] > 0 && nearest[static_cast<size_t>(i)] >= 100 * M;
            far += isFar;
            EXPECT_EQ(Has(PointRec(i), 202), isFar) << "point " << i;
        }
        EXPECT_GT(triples, 10) << "the cloud must hold points met by two or more";
        EXPECT_EQ(far, 1);
        EXPECT_GT(clusters, 10) << "the cloud must hold points near two others";
    }
}

}  // namespace
}  // namespace vialtro
