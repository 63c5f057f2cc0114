// The arcs that touch road lines and the triangular island, on the straight
// 90 degree crossing of the shared fixture (main road along x from 0 to
// 2000, secondary road along y at x = 1000 from -600 to 600).
#include "geometry/plane_geometry.h"
#include "road/intersection_islands.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/intersection_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using test_junction::TJunctionPlan;
using test_junction::TKind;

// The comparison is strict and a NaN distance compares false, so a point without a value is never
// near another and fails the test.
bool Near(TRealPoint a, TRealPoint b, double tol) { return PointDistance(a, b) < tol; }

bool FinitePoint(TRealPoint p) { return std::isfinite(p.xi) && std::isfinite(p.yi); }

// Every point, centre and radius of an outline is a number.
bool AllFinite(const TIsland& island)
{
    // The element kind is found by casting, and an element that is not a point, arc or line passes
    // unchecked. An outline without elements counts as finite, so a test that needs an outline
    // must check its count separately.
    for (int i = 0; i < island.Count(); ++i) {
        const TIslandElement* e = island.Element(i);
        if (const auto* p = dynamic_cast<const TIslandPoint*>(e); p && !FinitePoint(p->P))
            return false;
        // For an arc the two angles are checked too, because an arc can have a good centre and
        // radius and still lack a start or an end.
        if (const auto* a = dynamic_cast<const TIslandArc*>(e);
            a && (!FinitePoint(a->K) || !std::isfinite(a->R) || !std::isfinite(a->A1) || !std::isfinite(a->A2)))
            return false;
        if (const auto* l = dynamic_cast<const TIslandLine*>(e); l && (!FinitePoint(l->P1) || !FinitePoint(l->P2)))
            return false;
    }
    return true;
}

// ---- arcs between two road lines ----

TEST(ArcBetweenRoadEdges, StraightPerpendicularLinesGiveTheExactTangentPolygon)
{
    TJunctionPlan j(TKind::Crossing);
    struct TCase {
        double R, OffMain, OffSec;
        int DirMain, DirSec;
        TRealPoint A, C, B;
    };
    // Main line y = -OffMain, secondary line x = 1000 + OffSec.
    const TCase cases[] = {
        {20, -5, -5, -1, 1, {975, 5}, {995, 5}, {995, 25}},
        {12, 0, 0, -1, 1, {988, 0}, {1000, 0}, {1000, 12}},
        {30, 4, 3, 1, -1, {1033, -4}, {1003, -4}, {1003, -34}},
        {0, -5, -5, -1, 1, {995, 5}, {995, 5}, {995, 5}},
    };
    // First row: the lines y = 5 and x = 995 meet at C (995, 5). At 90 degrees the tangent length
    // is 20 * tan(45) = 20, so A lies 20 back along the main road at x = 975 and B 20 up the
    // secondary at y = 25. The direction signs choose which way each tangent runs. With radius 0
    // the three points fall together on the vertex.
    for (const TCase& c : cases) {
        // C goes in as a first guess and comes back as the vertex. One guess serves all rows,
        // although the vertices differ from it by up to 19 m.
        TRealPoint A, B, C{990, 10};
        ASSERT_TRUE(FitArcBetweenRoadEdges(*j.X, c.DirMain, c.DirSec, c.R, A, C, B, c.OffMain, c.OffSec)) << c.R;
        EXPECT_TRUE(Near(A, c.A, 1e-6)) << c.R << ": " << A.xi << " " << A.yi;
        EXPECT_TRUE(Near(C, c.C, 1e-6)) << c.R << ": " << C.xi << " " << C.yi;
        EXPECT_TRUE(Near(B, c.B, 1e-6)) << c.R << ": " << B.xi << " " << B.yi;
    }
}

TEST(ArcBetweenRoadEdges, ParallelTangentsAnswerFalseInsteadOfAVertexWithoutValue)
{
    TJunctionPlan j(TKind::Crossing);
    // The secondary road made parallel to the main road, 50 m beside it.
    j.Sec->iPI(0)->X = 0;
    j.Sec->iPI(0)->Y = 50;
    j.Sec->iPI(1)->X = 2000;
    j.Sec->iPI(1)->Y = 50;
    // The vertices were moved by hand, so the road has to be calculated again before the fit can
    // see it as parallel.
    j.Sec->Calculate();
    TRealPoint A, B, C{1000, 25};
    EXPECT_FALSE(FitArcBetweenRoadEdges(*j.X, -1, 1, 20, A, C, B, 0, 0));
    TRealPoint P{1000, 60}, A2, B2, C2{1000, 25};
    // The radius is passed as a variable, because this fit can write a new radius back into it.
    double R = 20;
    // A fixed line along the road: its tangent never meets the road's.
    EXPECT_FALSE(FitPointOnRoadEdge(*j.Main, -1, TRealPoint{1500, 25}, R, A2, C2, B2, 0, false));
    (void)P;
}

TEST(ArcBetweenRoadEdges, TouchingPointOffTheRoadInACoarsePassAnswersFalse)
{
    TJunctionPlan j(TKind::Crossing);
    struct TCase {
        const char* What;
        TRealPoint C;
        int DirMain, DirSec;
    };
    // Each guess lies 5 m inside a road end, so a tangent length of 20 steps over it: 5 - 20 = -15
    // and 1995 + 20 = 2015 on the main road, 595 + 20 = 615 and -595 - 20 = -615 on the secondary.
    // The real crossing is far away, so these rows test the guess and not the final position.
    const TCase cases[] = {
        {"before the main road's start", {5, 5}, -1, 1},
        {"beyond the main road's end", {1995, 5}, 1, 1},
        {"beyond the secondary road's end", {995, 595}, -1, 1},
        {"before the secondary road's start", {995, -595}, -1, -1},
    };
    for (const TCase& c : cases) {
        TRealPoint A, B, C = c.C;
        EXPECT_FALSE(FitArcBetweenRoadEdges(*j.X, c.DirMain, c.DirSec, 20, A, C, B, -5, -5)) << c.What;
        // A failed fit may have changed C, but it must still leave numbers there.
        EXPECT_TRUE(FinitePoint(C)) << c.What;
    }
}

TEST(ArcBetweenRoadEdges, NonNumberInputsAnswerFalse)
{
    TJunctionPlan j(TKind::Crossing);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TRealPoint A, B, C{990, 10};
    EXPECT_FALSE(FitArcBetweenRoadEdges(*j.X, -1, 1, nan, A, C, B, 0, 0));
    EXPECT_FALSE(FitArcBetweenRoadEdges(*j.X, -1, 1, inf, A, C, B, 0, 0));
    // A negative radius is a finite number, yet it is refused in the same way as NaN and infinity.
    EXPECT_FALSE(FitArcBetweenRoadEdges(*j.X, -1, 1, -3, A, C, B, 0, 0));
    EXPECT_FALSE(FitArcBetweenRoadEdges(*j.X, -1, 1, 20, A, C, B, nan, 0));
    C = {nan, 10};
    EXPECT_FALSE(FitArcBetweenRoadEdges(*j.X, -1, 1, 20, A, C, B, 0, 0));
    double R = nan;
    // C gets its numbers back after the NaN guess, so the false answer of the next call comes from
    // the radius alone.
    C = {990, 10};
    EXPECT_FALSE(FitPointOnRoadEdge(*j.Main, -1, TRealPoint{990, 30}, R, A, C, B, 0, false));
    R = 20;
    EXPECT_FALSE(FitPointOnRoadEdge(*j.Main, -1, TRealPoint{nan, 30}, R, A, C, B, 0, false));
    // P on the vertex: no fixed line.
    EXPECT_FALSE(FitPointOnRoadEdge(*j.Main, -1, TRealPoint{990, 10}, R, A, C, B, 0, true));
}

TEST(ArcBetweenRoadEdges, CurvedSecondaryRoadKeepsBothTangentsOfEqualLength)
{
    TJunctionPlan j(TKind::Crossing);
    // A secondary road that bends to the east beyond the crossing.
    TRoadPI* pi = j.Sec->iPI(1);
    pi->X = 1000;
    pi->Y = 200;
    TRoadPI* end = j.Sec->NewPI();
    end->X = 1400;
    end->Y = 500;
    j.Sec->Calculate();
    // The crossing is looked up again because the secondary road has changed shape since the
    // fixture was built. The fit below reads its two roads through this intersection.
    ASSERT_TRUE(j.X->FindCrossing());
    TRealPoint A, B, C{995, 5};
    ASSERT_TRUE(FitArcBetweenRoadEdges(*j.X, -1, 1, 25, A, C, B, -5, -5));
    // The deflection is taken from the points the fit returned, because the bend rules out simple
    // constants as expected values. A deflection of 90 degrees would give T = 25 * tan(45) = 25.
    // Equal tangents alone would not do: they must also match the radius of 25.
    const double delta = 180 - AngleAtVertex(A, C, B);
    const double T = 25 * std::tan(DegToRad(delta / 2));
    EXPECT_NEAR(PointDistance(A, C), T, 1e-5);
    EXPECT_NEAR(PointDistance(B, C), T, 1e-5);
    double dist = 0;
    // Measured from the road itself, B must lie at the offset of -5. This shows that the touching
    // point is on the edge line of the road and not merely on a tangent drawn from the vertex.
    j.Sec->KmPosOfPoint(B, dist);
    EXPECT_NEAR(dist, -5, 1e-5);
}

// ---- arcs between a road line and a fixed line ----

TEST(ArcOnRoadEdge, ThroughPointEndsAtThePointAndFixedRadiusStays)
{
    TJunctionPlan j(TKind::Crossing);
    struct TCase {
        bool ThroughP;
        double R0, R;
        TRealPoint A, C, B;
    };
    // The fixed line x = 990 through the first vertex (990, 10) and P (990, 30).
    const TCase cases[] = {
        {true, 5, 30, {960, 0}, {990, 0}, {990, 30}},
        {false, 12, 12, {978, 0}, {990, 0}, {990, 12}},
        {false, 0, 0, {990, 0}, {990, 0}, {990, 0}},
    };
    // In the first row the vertex slides from (990, 10) down the fixed line to the axis at (990,
    // 0). The arc must end at P, 30 m above, so the tangent length is 30, which at 90 degrees
    // makes R = 30 and puts A at x = 960. The 5 m entered is replaced. Without the through-point
    // the entered radius stays and B follows from it.
    for (const TCase& c : cases) {
        TRealPoint A, B, C{990, 10};
        double R = c.R0;
        ASSERT_TRUE(FitPointOnRoadEdge(*j.Main, -1, TRealPoint{990, 30}, R, A, C, B, 0, c.ThroughP)) << c.R0;
        EXPECT_NEAR(R, c.R, 1e-6) << c.R0;
        EXPECT_TRUE(Near(A, c.A, 1e-6)) << c.R0 << ": " << A.xi << " " << A.yi;
        EXPECT_TRUE(Near(C, c.C, 1e-6)) << c.R0 << ": " << C.xi << " " << C.yi;
        EXPECT_TRUE(Near(B, c.B, 1e-6)) << c.R0 << ": " << B.xi << " " << B.yi;
    }
}

TEST(ArcOnRoadEdge, SlantedFixedLineKeepsEveryVertexOnIt)
{
    TJunctionPlan j(TKind::Crossing);
    // The fixed line climbs at 45 degrees, y = x - 960, and the road edge with offset -2 is y = 2,
    // so the vertex has to travel from (980, 20) to (962, 2). The tangent to P is then 38 *
    // sqrt(2), about 53.74, and A lies as far along the edge, near x = 1015.74.
    const TRealPoint C0{980, 20}, P{1000, 40};
    TRealPoint A, B, C = C0;
    double R = 10;
    ASSERT_TRUE(FitPointOnRoadEdge(*j.Main, 1, P, R, A, C, B, -2, true));
    // The vertex stays on the line through the first vertex and P, and the
    // arc ends at P.
    EXPECT_NEAR(SignedDistToLineXY(C0.xi, C0.yi, P.xi, P.yi, C.xi, C.yi), 0, 1e-6);
    EXPECT_TRUE(Near(B, P, 1e-6));
    EXPECT_NEAR(A.yi, 2, 1e-6);
    EXPECT_NEAR(PointDistance(A, C), PointDistance(B, C), 1e-6);
}

// ---- quarters ----

TEST(IslandQuarters, CoupledQuarterIsTheOtherOfTheSameMainSide)
{
    // The coupling works both ways: 1 goes with 3 and 2 with 4, so applying it twice gives the
    // first quarter back.
    const int expected[5][2] = {{1, 3}, {2, 4}, {3, 1}, {4, 2}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CoupledQuarter(expected[i][0]), expected[i][1]);
}

TEST(IslandQuarters, QuarterAcrossMainFollowsActiveAndTwin)
{
    TJunctionPlan j(TKind::Crossing);
    TIntersection& x = *j.X;
    for (int q = 1; q <= 4; ++q)
        x.Options[q].Active = q == 1 || q == 3;
    // Indexed by quarter, so entry 0 is a filler. Quarters 1 and 3 share a side of the main road.
    // With just those two active, the side across is active for 2 and 4 and inactive for 1 and 3.
    const bool across[5] = {false, false, true, false, true};
    for (int q = 1; q <= 4; ++q) {
        EXPECT_EQ(QuarterAcrossMainActive(x, q), across[q]) << q;
        EXPECT_EQ(QuarterAcrossMainActiveOrTwin(x, q), across[q]) << q;
    }
    // Quarter numbers outside 1 to 4 answer false instead of reading past the options.
    EXPECT_FALSE(QuarterAcrossMainActive(x, 0));
    EXPECT_FALSE(QuarterAcrossMainActive(x, 5));
    // The twin flag alone is enough to make the second query true, even for quarters 1 and 3,
    // which have no active quarter across.
    x.TwinExists = true;
    for (int q = 1; q <= 4; ++q)
        EXPECT_TRUE(QuarterAcrossMainActiveOrTwin(x, q)) << q;
}

// ---- the triangular island ----

TEST(TriangularIsland, ConstructionRadiusByCrossingAngle)
{
    // From 72 to 90 degrees the radius is the angle divided by 3.6, for example 81 / 3.6 = 22.5.
    // Below that it is held at 20 and above it at 25. The rows at 71.99, 72, 89.99 and 90 show
    // that the value does not jump at either limit.
    const double table[][2] = {{45, 20}, {71.99, 20}, {72, 20}, {81, 22.5}, {89.99, 24.997222222222}, {90, 25}, {135, 25}};
    for (const auto& row : table)
        EXPECT_NEAR(TriangularIslandAngleRadius(row[0]), row[1], 1e-9) << row[0];
}

struct TTriangleCase {
    TJunctionPlan J{TKind::Crossing};
    // X refers into J, so J must stay declared before it: members are initialized in the order of
    // declaration.
    TIntersection& X = *J.X;
    TTriangleCase()
    {
        EXPECT_TRUE(X.FindCrossing());
        // Clearing comes after the crossing is found, so the list afterwards holds just what the
        // test itself builds.
        X.IslandList.clear();
    }
    int Count(int q, int parId) const
    {
        int n = 0;
        for (const auto& i : X.IslandList)
            n += i->iType == q && i->ParId == parId;
        return n;
    }
    // The finished triangle is told from the other outlines of its quarter by ParId 250 and by not
    // being made of segments. The first match is returned, or null. The pointer belongs to the
    // island list and must not outlive the entry.
    const TIsland* Triangle(int q) const
    {
        for (const auto& i : X.IslandList)
            if (i->iType == q && i->ParId == 250 && !i->Segments)
                return i.get();
        return nullptr;
    }
    // Searches for a part of the text, since the messages also carry numbers and quarter names. It
    // does not tell which message matched.
    bool HasMessage(const std::string& part) const
    {
        for (const auto& m : X.MessageList)
            if (m.Text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// The teardrop circle of side 1 on quarter 1's side: radius 12 touching the
// main axis and the island side at x = 998.5, the tail point 30 m up.
constexpr TRealPoint Q1Centre{986.5, 12};
constexpr TRealPoint Q1Tail{998.5, 30};

TEST(TriangularIsland, ZeroRoundingRadiusGivesTheClosedFourPointTriangle)
{
    TTriangleCase t;
    // Without rounding the corners are stored as plain points, three of them plus a repeat of the
    // first that closes the outline.
    t.X.Options[1].TriangIslandRadius = 0;
    CalcTriangularIsland(t.X, 1, Q1Centre, Q1Tail, 12);
    const TIsland* tri = t.Triangle(1);
    ASSERT_NE(tri, nullptr);
    ASSERT_EQ(tri->Count(), 4);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(tri->Element(i)->Kind, TIslandElement::TKind::Point);
    const auto pt = [&](int i) { return static_cast<const TIslandPoint*>(tri->Element(i))->P; };
    EXPECT_TRUE(Near(pt(0), pt(3), 1e-9));
    // The sides need a real length, because three coinciding points would also form a closed
    // outline.
    EXPECT_GT(PointDistance(pt(0), pt(1)), 0.5);
    EXPECT_GT(PointDistance(pt(1), pt(2)), 0.5);
    // Its corner is the crossing of the corridor circles: w = 12 + Wl from
    // the teardrop's centre and v = R + Wr from the construction centre,
    // the construction outline's two lines from it.
    const TIntersectionOptions& o = t.X.Options[1];
    const TIsland& help = *t.X.IslandList.front();
    ASSERT_EQ(help.ParId, -2);
    std::vector<const TIslandLine*> lines;
    for (int i = 0; i < help.Count(); ++i)
        if (const auto* l = dynamic_cast<const TIslandLine*>(help.Element(i)))
            lines.push_back(l);
    // The lines are picked by position below, so their number is checked first. A change in the
    // order in which the construction outline is drawn breaks these checks even if the triangle is
    // right.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(Near(lines[2]->P1, pt(0), 1e-9));
    EXPECT_NEAR(PointDistance(lines[2]->P1, lines[2]->P2), 12 + o.LeftTurnCorridorWidth, 1e-9);
    EXPECT_NEAR(PointDistance(lines[3]->P1, lines[3]->P2), 25 + o.RightTurnCorridorWidth, 1e-9);
    EXPECT_TRUE(AllFinite(*tri));
}

TEST(TriangularIsland, RoundedCornersKeepEveryArcOnItsRadiusAndTheOutlineClosed)
{
    for (int q : {1, 4}) {
        TTriangleCase t;
        t.X.Options[q].TriangIslandRadius = 0.5;
        // Quarter 4 uses the points of quarter 1 turned half round the crossing at (1000, 0):
        // (986.5, 12) becomes (1013.5, -12) and (998.5, 30) becomes (1001.5, -30).
        const TRealPoint P = q == 1 ? Q1Centre : TRealPoint{1013.5, -12};
        const TRealPoint K = q == 1 ? Q1Tail : TRealPoint{1001.5, -30};
        CalcTriangularIsland(t.X, q, P, K, 12);
        const TIsland* tri = t.Triangle(q);
        ASSERT_NE(tri, nullptr) << q;
        // Three corner arcs and one closing point. The straight sides have no elements of their
        // own: they are the gaps between one arc's end and the next one's start.
        ASSERT_EQ(tri->Count(), 4) << q;
        const auto* first = dynamic_cast<const TIslandArc*>(tri->Element(0));
        const auto* last = dynamic_cast<const TIslandPoint*>(tri->Element(3));
        ASSERT_TRUE(first && last) << q;
        EXPECT_TRUE(Near(first->FirstPoint(), last->P, 1e-6)) << q;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(static_cast<const TIslandArc*>(tri->Element(i))->R, 0.5, 1e-12) << q;
        EXPECT_TRUE(AllFinite(*tri)) << q;
        EXPECT_EQ(t.Count(q, -2), 1) << q;
    }
}

TEST(TriangularIsland, ReducedConstructionRadiusIsReportedOnlyWhenTheEnteredOneIsLarger)
{
    struct TCase {
        double Rk;
        bool Reported;
    };
    // 90 degrees: the angle gives 25 m.
    const TCase cases[] = {{30, true}, {25.01, false}, {25, false}, {18, false}};
    for (const TCase& c : cases) {
        TTriangleCase t;
        t.X.Options[1].TriangIslandConstrRadius = c.Rk;
        CalcTriangularIsland(t.X, 1, Q1Centre, Q1Tail, 12);
        EXPECT_EQ(t.HasMessage("χρησιμοποιήθηκε ακτίνα R κατασκευής"), c.Reported) << c.Rk;
        if (c.Reported) {
            EXPECT_TRUE(t.HasMessage("25.0")) << c.Rk;
        }
    }
}

TEST(TriangularIsland, TurningCircleOutOfReachGivesTheCombinedWarningAndNoTriangle)
{
    TTriangleCase t;
    // The centre lies about 640 m from the crossing, so a circle of radius 2 cannot meet the one
    // of the right turn and there is no corner to start from.
    CalcTriangularIsland(t.X, 3, TRealPoint{1500, 400}, TRealPoint{1001.5, 30}, 2);
    EXPECT_EQ(t.Triangle(3), nullptr);
    ASSERT_FALSE(t.X.MessageList.empty());
    // Both parts are looked for in the same last message, because the failure and its cause must
    // arrive as one warning and not as two.
    const std::string& text = t.X.MessageList.back().Text;
    EXPECT_NE(text.find("Δεν υπολογίστηκε η τριγωνική νησίδα στο τεταρτημόριο 3: "), std::string::npos) << text;
    EXPECT_NE(text.find("Μεγάλη ακτίνα εισόδου στη σταγόνα 1."), std::string::npos) << text;
    // The construction outline shows the teardrop's full circle.
    bool circle = false;
    for (const auto& i : t.X.IslandList)
        for (int e = 0; e < i->Count(); ++e)
            if (const auto* a = dynamic_cast<const TIslandArc*>(i->Element(e)))
                circle = circle || (Near(a->K, TRealPoint{1500, 400}, 1e-9) && a->R > 2);
    EXPECT_TRUE(circle);
}

TEST(TriangularIsland, BadInputsBuildNothingAndNeverANonNumberPoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* What;
        TRealPoint P, K;
        double Rd;
    };
    const TCase cases[] = {
        {"no centre value", {nan, 12}, Q1Tail, 12},
        {"no radius value", Q1Centre, Q1Tail, nan},
        {"huge radius", Q1Centre, Q1Tail, 5000},
        {"zero radius", Q1Centre, Q1Tail, 0},
        {"coincident centre and tail", Q1Tail, Q1Tail, 12},
    };
    for (const TCase& c : cases) {
        TTriangleCase t;
        CalcTriangularIsland(t.X, 1, c.P, c.K, c.Rd);
        // The loop also passes with an empty list. These rows therefore allow a partial
        // construction outline, as long as it holds no point or radius without a value.
        for (const auto& i : t.X.IslandList)
            EXPECT_TRUE(AllFinite(*i)) << c.What;
    }
    TTriangleCase t;
    // Here the option is bad and not the arguments, and the demand is stricter: not even a
    // construction outline may be left.
    t.X.Options[1].TriangIslandOffset = nan;
    CalcTriangularIsland(t.X, 1, Q1Centre, Q1Tail, 12);
    EXPECT_TRUE(t.X.IslandList.empty());
}

}  // namespace
}  // namespace vialtro
