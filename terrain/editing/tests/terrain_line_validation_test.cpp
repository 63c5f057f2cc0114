/*
 * Checks how a proposed terrain-line segment is turned into a chain of points, and which existing
 * lines and near points are reported against it. Each test builds a small terrain with P and Line,
 * runs pass 1 once per segment and then pass 2 once, and reads the chain, the crossings, the near
 * points and the validity from the validation object. The settings and the key query are globals,
 * so the fixture saves and restores them around each test. Two tests with seeded random data
 * compare the results with plain loops over every point and every line side, order included.
 */
#include "terrain/editing/terrain_line_validation.h"

#include "core/program_settings.h"
#include "geometry/space_helpers.h"
#include "terrain/modifier_keys.h"
#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace vialtro {
namespace {

// The terrain-line settings and the key query, put back after each test.
class TerrainLineValidationTest : public ::testing::Test {
protected:
    // The crossings test also calls this by hand to get an empty terrain for each case. That
    // second call saves the settings again, so it keeps the right values only while the test has
    // not changed a setting before it.
    void SetUp() override
    {
        Mode = BreaklineInsertMode;
        Validation = TerrainLineValidation;
        Inclusion = TerrainLinePointInclusion;
        Angle = TerrainLinePointInclusionAngle;
        T = std::make_unique<TTerrain>(nullptr);
        T->CurrentLayer = T->NewLayer();
    }
    void TearDown() override
    {
        BreaklineInsertMode = Mode;
        TerrainLineValidation = Validation;
        TerrainLinePointInclusion = Inclusion;
        TerrainLinePointInclusionAngle = Angle;
        // Tests install queries that report a held key. Left in place, such a query would invert
        // validation or inclusion in the tests that follow.
        SetModifierKeysQuery(nullptr);
    }
    // Returns the index of the appended point, so indices count up from 0 in call order. Several
    // tests rely on this and use literal indices such as 2 or 3000. Inside a braced list the calls
    // run left to right.
    int32_t P(double x, double y)
    {
        TTerrainPoint& p = T->NewPoint();
        p.FX = x;
        p.FY = y;
        p.SetEnabled(true);
        return T->PointCount() - 1;
    }
    void Line(int32_t kind, std::vector<int32_t> pts)
    {
        TTerrainLine& l = T->NewLine(kind);
        for (int32_t p : pts) l.NewPoint(*T, p);
    }
    // Runs a whole validation of one segment. The first flag opens a new chain at a and the second
    // closes it at b; a path of two segments splits them over two pass 1 calls. Because the first
    // flag starts afresh, one validation object can be used for many segments.
    std::vector<int32_t> Segment(int32_t a, int32_t b, TTerrainLineValidation& v)
    {
        v.ValidatePOBPass1(a, b, true, true);
        v.ValidatePOBPass2(false);
        return v.NodeIndex;
    }
    int Mode = 0;
    bool Validation = true, Inclusion = true;
    double Angle = 0.5;
    std::unique_ptr<TTerrain> T;
};

// Reads the globals as the program sets them. After other tests this holds only because TearDown
// puts their changes back.
TEST_F(TerrainLineValidationTest, SettingsStartAsModeOneWithValidationAndInclusionAtHalfADegree)
{
    EXPECT_EQ(BreaklineInsertMode, 1);
    EXPECT_TRUE(TerrainLineValidation);
    EXPECT_TRUE(TerrainLinePointInclusion);
    EXPECT_EQ(TerrainLinePointInclusionAngle, 0.5);
}

TEST_F(TerrainLineValidationTest, NodesByAngleAndProjectionAndTheChainInOrderAlongTheSegment)
{
    const int32_t a = P(0, 0), b = P(10, 0);
    const int32_t on = P(5, 0);                                     // on the segment
    const int32_t near = P(3, 3 * std::tan(0.19 * std::numbers::pi / 180));  // within the angle
    const int32_t justOn = P(7, 7 * std::tan(0.9e-5));              // type 1 up to 1e-5 rad
    const int32_t justOff = P(8, 8 * std::tan(1.2e-5));
    P(12, 0);                                                        // beyond the end
    P(-2, 0);                                                        // before the start
    P(4, 0.5);                                                       // outside the angle
    const int32_t off = P(6, 0);
    // The point lies exactly on the segment, so only the cleared flag keeps it out of the chain.
    T->PointList[static_cast<size_t>(off)].SetEnabled(false);        // not enabled
    TTerrainLineValidation v(*T);
    // The position along a-b decides the order, not the order of creation: near projects to 0.3,
    // on to 0.5, justOn to 0.7 and justOff to 0.8, although on was made before near.
    EXPECT_EQ(Segment(a, b, v), (std::vector<int32_t>{a, near, on, justOn, justOff, b}));
    std::vector<int32_t> types;
    for (const TTerrainValidationNode& n : v.Node) types.push_back(n.NodeType);
    // Type 0 marks the two ends, 1 a point on the segment and 2 a point near its direction.
    EXPECT_EQ(types, (std::vector<int32_t>{0, 2, 1, 1, 2, 0}));
    // Distance is an angle in radians, not a length: 0.19 degrees is about 0.0033.
    EXPECT_NEAR(v.Node[1].Distance, 0.19 * std::numbers::pi / 180, 1e-12);
    EXPECT_EQ(v.NodeReturnCode, NodeFoundEnd | NodeFoundOnSegment | NodeFoundNearDirection);
    EXPECT_TRUE(v.ItemValid);
}

TEST_F(TerrainLineValidationTest, WithoutInclusionAPointOnTheSegmentMakesItInvalidAndShiftInvertsInclusion)
{
    const int32_t a = P(0, 0), b = P(10, 0);
    P(5, 0);
    P(3, 0.005);
    TTerrainLineValidation v(*T);
    // The second flag is Shift. It inverts the inclusion setting, which is on here, so the chain
    // shrinks to its ends and the point at (5, 0) blocks the segment.
    SetModifierKeysQuery([] { return TModifierKeys{false, true}; });
    EXPECT_EQ(Segment(a, b, v), (std::vector<int32_t>{a, b}));
    EXPECT_FALSE(v.ItemValid);
    // Inclusion off in the settings and Shift held: inclusion on.
    TerrainLinePointInclusion = false;
    // The four nodes are a, the point at x 3, the point at x 5 and b.
    EXPECT_EQ(Segment(a, b, v).size(), 4u);
    EXPECT_TRUE(v.ItemValid);
    // Off, no key: only a point near the direction keeps it valid.
    SetModifierKeysQuery(nullptr);
    // Lifts the point at x 5 by 0.004, an angle of about 0.0008 rad. That is over the 1e-5 rad
    // limit for lying on the segment, so the point is merely near the direction and no longer
    // blocks it.
    T->PointList[2].FY = 0.004;
    Segment(a, b, v);
    EXPECT_TRUE(v.ItemValid);
    EXPECT_EQ(v.NodeIndex, (std::vector<int32_t>{a, b}));
}

// Both points project to the parameter 0.5, since their coordinates are the same two numbers
// swapped. A new node goes in front of one with an equal parameter, so the later point comes
// first.
TEST_F(TerrainLineValidationTest, EqualParametersKeepReverseArrivalOrder)
{
    const int32_t a = P(0, 0), b = P(10, 10);
    const int32_t first = P(5.01, 4.99), second = P(4.99, 5.01);
    TTerrainLineValidation v(*T);
    EXPECT_EQ(Segment(a, b, v), (std::vector<int32_t>{a, second, first, b}));
}

TEST_F(TerrainLineValidationTest, CrossingsCountOnOtherLinesButNotAtSharedEndsOrABreaklinesGap)
{
    const int32_t a = P(0, 0), b = P(10, 0);
    struct TCase {
        const char* Name;
        int32_t Kind;
        std::vector<std::pair<double, double>> Points;
        bool ShareA;  // the line's first point is the segment's start
        int Crossings;
    };
    // A crossing needs a side that meets y = 0 between x 0 and 10. The oasis does so at x 2 and x
    // 8, while its closing side runs along y -1. Apart from the shared start, no line point that
    // projects onto the segment is nearer its direction than about 6.3 degrees, seen at (9, 1), so
    // none joins the chain and the segment stays whole.
    const std::vector<TCase> cases = {
        {"breakline across", pobBreakline, {{5, -1}, {5, 1}}, false, 1},
        {"breakline twice across", pobBreakline, {{3, -1}, {3, 1}, {6, 1}, {6, -1}}, false, 2},
        {"breakline ending at the start", pobBreakline, {{0, 0}, {5, 1}}, true, 0},
        // Around the segment's end: only the closing side crosses, and a
        // breakline has no closing side.
        {"breakline gap", pobBreakline, {{9, -1}, {11, -1}, {11, 1}, {9, 1}}, false, 0},
        {"perimeter closing segment", pobPerimeter, {{9, 1}, {11, 1}, {11, -1}, {9, -1}}, false, 1},
        {"oasis around", pobOasis, {{2, -1}, {2, 1}, {8, 1}, {8, -1}}, false, 2},
        {"perimeter elsewhere", pobPerimeter, {{2, 2}, {2, 3}, {3, 3}}, false, 0},
    };
    for (const TCase& c : cases) {
        // Replaces the terrain, so the ends are made again; the asserts confirm they get the same
        // indices. The validation is built further down because it has to refer to this case's
        // terrain.
        SetUp();
        const int32_t A = P(0, 0), B = P(10, 0);
        ASSERT_EQ(A, a);
        ASSERT_EQ(B, b);
        std::vector<int32_t> pts;
        // With ShareA the line takes the index of A instead of a second point at (0, 0), because a
        // shared end is recognised by its index.
        for (size_t k = 0; k < c.Points.size(); ++k)
            pts.push_back(k == 0 && c.ShareA ? A : P(c.Points[k].first, c.Points[k].second));
        Line(c.Kind, pts);
        TTerrainLineValidation v(*T);
        Segment(A, B, v);
        EXPECT_EQ(static_cast<int>(v.Intersections.size()), c.Crossings) << c.Name;
        EXPECT_EQ(v.ItemValid, c.Crossings == 0) << c.Name;
        EXPECT_EQ((v.NodeReturnCode & NodeFoundIntersection) != 0, c.Crossings > 0) << c.Name;
    }
}

// ValidationRequired combines the setting with the Ctrl key and tells the caller whether to heed
// the result. The passes do not depend on it: they still record the crossing at (5, 0) and clear
// ItemValid.
TEST_F(TerrainLineValidationTest, CtrlInvertsValidationButTheCrossingsAreStillFound)
{
    const int32_t a = P(0, 0), b = P(10, 0);
    Line(pobBreakline, {P(5, -1), P(5, 1)});
    TTerrainLineValidation v(*T);
    EXPECT_TRUE(TTerrainLineValidation::ValidationRequired());
    SetModifierKeysQuery([] { return TModifierKeys{true, false}; });
    EXPECT_FALSE(TTerrainLineValidation::ValidationRequired());
    Segment(a, b, v);
    EXPECT_FALSE(v.ItemValid);
    ASSERT_EQ(v.Intersections.size(), 1u);
    EXPECT_NEAR(v.Intersections[0].X, 5, 1e-12);
    EXPECT_NEAR(v.Intersections[0].Y, 0, 1e-12);
    // Ctrl is still held, so switching the setting off turns validation on again.
    TerrainLineValidation = false;
    EXPECT_TRUE(TTerrainLineValidation::ValidationRequired());
}

TEST_F(TerrainLineValidationTest, TwoSegmentsOfAPerimeterVertexAndTheStoredRest)
{
    // A new vertex P between A and B: A-P and the closing P-B are validated.
    const int32_t a = P(0, 0), p = P(10, 0), b = P(10, 10);
    const int32_t onFirst = P(5, 0), onSecond = P(10, 4);
    TTerrainLineValidation v(*T);
    // The order matters: p ends the first segment and starts the second, and it appears once in
    // the chain. Pass 2 runs once, after both segments are in.
    v.ValidatePOBPass1(a, p, true, false);
    v.ValidatePOBPass1(p, b, false, true);
    v.ValidatePOBPass2(false);
    EXPECT_EQ(v.NodeIndex, (std::vector<int32_t>{a, onFirst, p, onSecond, b}));
    EXPECT_TRUE(v.ItemValid);
    // Keeps the part of the chain from p to b, three of its five nodes, in NodeBuffer.
    v.StorePoints(p, b);
    EXPECT_EQ(v.NodeBuffer, (std::vector<int32_t>{p, onSecond, b}));
    v.ClearValidateLists();
    v.RestorePoints();
    EXPECT_EQ(v.NodeIndex, v.NodeBuffer);
}

TEST_F(TerrainLineValidationTest, MovingAVertexSkipsTheSegmentsItReplaces)
{
    // The breakline L0-L1-L2 whose middle vertex moves to M: the new side
    // M-L2 crosses the old side L0-L1, which the move replaces.
    const int32_t l0 = P(0, 0), l1 = P(10, 0), l2 = P(5, -5), m = P(5, 5);
    Line(pobBreakline, {l0, l1, l2});
    Line(pobBreakline, {P(3, 2), P(1, 4)});  // across L0-M
    TTerrainLineValidation v(*T);
    // Holds the old points of the line, and sides between neighbours in it are skipped when moving
    // is true. It is filled before pass 1 and must still be there in pass 2.
    v.NodeBuffer = {l0, l1, l2};
    auto crossings = [&](bool moving) {
        v.ValidatePOBPass1(l0, m, true, false);
        v.ValidatePOBPass1(m, l2, false, true);
        v.ValidatePOBPass2(moving);
        return v.Intersections.size();
    };
    // Only the crossing of L0-M with the other breakline, at (2.5, 2.5), is left.
    EXPECT_EQ(crossings(true), 1u);
    // Without the moving flag the old side L0-L1 counts as well, crossed by M-L2 at (5, 0).
    EXPECT_EQ(crossings(false), 2u);
}

TEST_F(TerrainLineValidationTest, NearPointsOfTheChainThatAreNotNodesAreProximate)
{
    // D lies 0.4 degrees off A-B; R lies 0.4 degrees off A-D on the other
    // side, 0.8 from A-B: a near point of the chain's first segment only.
    const double deg = std::numbers::pi / 180;
    const int32_t a = P(0, 0), b = P(10, 0);
    const int32_t d = P(8 * std::cos(0.4 * deg), 8 * std::sin(0.4 * deg));
    const int32_t r = P(4 * std::cos(0.8 * deg), 4 * std::sin(0.8 * deg));
    TTerrainLineValidation v(*T);
    EXPECT_EQ(Segment(a, b, v), (std::vector<int32_t>{a, d, b}));
    ASSERT_EQ(v.Proximate.size(), 1u);
    EXPECT_EQ(v.Proximate[0].Index, r);
    // The angle is taken from the chain segment A-D: 0.8 less 0.4 degrees, about 0.007 rad.
    // Measured from A-B it would be twice that.
    EXPECT_NEAR(v.Proximate[0].Distance, 0.4 * deg, 1e-9);
    EXPECT_TRUE(v.NodeReturnCode & NodeFoundProximate);
    EXPECT_TRUE(v.ItemValid);  // near points are only shown
}

// The passes use the Excluded flag of the points as their node mark and clear it when done. A mark
// set earlier on a node is therefore lost, while one on a point outside the chain, here 45 degrees
// off, stays.
TEST_F(TerrainLineValidationTest, NodeMarksAreClearedEvenOnAPointMarkedBefore)
{
    const int32_t a = P(0, 0), b = P(10, 0), on = P(5, 0), other = P(3, 3);
    T->PointList[static_cast<size_t>(on)].Flags.SetExcluded(true);
    T->PointList[static_cast<size_t>(other)].Flags.SetExcluded(true);
    TTerrainLineValidation v(*T);
    Segment(a, b, v);
    for (int32_t p : {a, b, on}) EXPECT_FALSE(T->PointList[static_cast<size_t>(p)].Flags.GetExcluded()) << p;
    EXPECT_TRUE(T->PointList[static_cast<size_t>(other)].Flags.GetExcluded());
}

// The passes as the words say them: every point tested, in index order.
std::vector<int32_t> EveryPointChain(const TTerrain& t, int32_t a, int32_t b, double angle)
{
    struct TN {
        double U;
        int32_t P;
    };
    // The start is in the list from the beginning and the end is appended last, so no point with
    // parameter 0 or 1 can land outside them.
    std::vector<TN> nodes{{0, a}};
    const TTerrainPoint& A = t.PointList[static_cast<size_t>(a)];
    const TTerrainPoint& B = t.PointList[static_cast<size_t>(b)];
    for (int32_t i = 0; i < t.PointCount(); ++i) {
        if (i == a || i == b) continue;
        const TTerrainPoint& p = t.PointList[static_cast<size_t>(i)];
        // A point at the same place as an end is skipped, matching the rule that such a point is
        // no node.
        if ((p.FX == A.FX && p.FY == A.FY) || (p.FX == B.FX && p.FY == B.FY)) continue;
        double u;
        DistanceToSegmentParam(p.FX, p.FY, A.FX, A.FY, B.FX, B.FY, u);
        // Written as a negation so that a NaN parameter is rejected too; u < 0 || u > 1 would let
        // it through.
        if (!(u >= 0 && u <= 1)) continue;
        const double d = std::abs(VectorAngle(A.FX, A.FY, p.FX, p.FY) - VectorAngle(A.FX, A.FY, B.FX, B.FY));
        if (d > angle) continue;
        // Starting at 1 keeps a in front. The scan stops at the first node whose parameter is not
        // smaller, which puts equal parameters in reverse order of arrival, as the validation
        // does.
        size_t at = 1;
        while (at < nodes.size() && nodes[at].U < u) ++at;
        nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), {u, i});
    }
    std::vector<int32_t> chain;
    for (const TN& n : nodes) chain.push_back(n.P);
    chain.push_back(b);
    return chain;
}

TEST_F(TerrainLineValidationTest, TheSearchFindsWhatATestOfEveryPointFinds)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-500, 500);
    // These take the indices 0 to 2999. The loop after them adds two points a turn, so the points
    // on the sloping line have the even offsets from 3000.
    for (int i = 0; i < 3000; ++i) P(coord(rng), coord(rng));
    // Points on lines through the origin: many on or near the segments.
    for (int i = 0; i < 300; ++i) {
        const double s = coord(rng);
        P(s, s * 0.5 + (i % 3) * 1e-3);
        P(s * 1e-7, s);  // almost vertical
    }
    const int32_t n = T->PointCount();
    std::uniform_int_distribution<int32_t> pick(0, n - 1);
    TTerrainLineValidation v(*T);
    for (double angleDeg : {0.5, 5.0, 60.0, 120.0}) {
        // The setting is in degrees while EveryPointChain takes radians. One validation object
        // serves all the angles, so each run has to read the setting anew.
        TerrainLinePointInclusionAngle = angleDeg;
        // Wide angles make long chains, each of whose segments is searched again.
        for (int k = 0; k < (angleDeg < 10 ? 60 : 4); ++k) {
            int32_t a = pick(rng), b = pick(rng);
            if (k == 0) {  // along the dense line
                // Index 3000 comes from turn 0 and 3300 from turn 150. Both turns are multiples of
                // 3, so both ends lie on y = x / 2 without the small offset.
                a = 3000;
                b = 3000 + 2 * 150;
            }
            if (a == b) continue;
            EXPECT_EQ(Segment(a, b, v), EveryPointChain(*T, a, b, angleDeg * std::numbers::pi / 180))
                << angleDeg << " " << a << " " << b;
        }
    }
}

TEST_F(TerrainLineValidationTest, TheSegmentIndexFindsEveryCrossingATestOfEveryLineFinds)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-100, 100);
    for (int i = 0; i < 600; ++i) P(coord(rng), coord(rng));
    std::uniform_int_distribution<int32_t> pick(0, 599), kind(0, 2);
    for (int l = 0; l < 80; ++l) {
        std::vector<int32_t> pts;
        for (int k = 0; k < 3 + l % 4; ++k) pts.push_back(pick(rng));
        Line(kind(rng), pts);
    }
    // A line far longer than the others, across everything.
    Line(pobBreakline, {P(-150, -150), P(150, 150)});
    TTerrainLineValidation v(*T);
    // With no points taken in, the loops below need to test just the one segment a-b.
    TerrainLinePointInclusion = false;  // the chain is the segment itself
    for (int k = 0; k < 100; ++k) {
        const int32_t a = pick(rng), b = pick(rng);
        if (a == b) continue;
        Segment(a, b, v);
        const TTerrainPoint& A = T->PointList[static_cast<size_t>(a)];
        const TTerrainPoint& B = T->PointList[static_cast<size_t>(b)];
        std::vector<std::pair<double, double>> expected;
        for (const TTerrainLine& l : T->POBList) {
            // A breakline of 4 points has 3 sides. The other kinds have 4, the last running from
            // point 3 back to point 0 through the modulo.
            const int32_t c = l.Count(), n = l.FPOBType == pobBreakline ? c - 1 : c;
            for (int32_t s = 0; s < n; ++s) {
                const int32_t C = l.POBPointList[static_cast<size_t>(s)], D = l.POBPointList[static_cast<size_t>((s + 1) % c)];
                if (C == a || C == b || D == a || D == b) continue;
                const TTerrainPoint& cp = T->PointList[static_cast<size_t>(C)];
                const TTerrainPoint& dp = T->PointList[static_cast<size_t>(D)];
                double t, u;
                if (SegmentsIntersectParamsTol(A.FX, A.FY, B.FX, B.FY, cp.FX, cp.FY, dp.FX, dp.FY, t, u, 1e-9))
                    expected.emplace_back(A.FX + t * (B.FX - A.FX), A.FY + t * (B.FY - A.FY));
            }
        }
        // Stops the test when the counts differ, so the loop below cannot read past the shorter
        // list.
        ASSERT_EQ(v.Intersections.size(), expected.size()) << a << " " << b;
        for (size_t i = 0; i < expected.size(); ++i) {
            // Compared exactly and in order. The validation must therefore report crossings by
            // line and then by side, and compute each as start plus t times the difference; a
            // rearranged formula could differ in the last bit.
            EXPECT_EQ(v.Intersections[i].X, expected[i].first);
            EXPECT_EQ(v.Intersections[i].Y, expected[i].second);
        }
    }
    // A vertex moved without changing any count: told, the index follows.
    TTerrainLine& last = T->POBList.back();
    // The old line ran through the origin; the new one runs along y -150. A crossing at (0, 0)
    // could then come only from an index that still holds the old side.
    last.POBPointList[1] = P(150, -150);
    v.InvalidateLines();
    // C++ leaves the order of the two P calls open, so the segment may run up or down. The check
    // holds either way.
    Segment(P(0, -10), P(0, 10), v);
    // Random lines may still cross this segment elsewhere, so only a crossing at the origin is
    // ruled out.
    for (const polyra::vcTVector2& c : v.Intersections) EXPECT_FALSE(std::abs(c.X) < 1e-9 && std::abs(c.Y) < 1e-9);
}

TEST_F(TerrainLineValidationTest, CoincidentAndNonFinitePointsAreNeverNodes)
{
    const int32_t a = P(0, 0), b = P(10, 0);
    const int32_t same = P(0, 0);  // on the start: no direction
    P(std::nan(""), 0);
    P(5, HUGE_VAL);
    TTerrainLineValidation v(*T);
    const std::vector<int32_t> chain = Segment(a, b, v);
    // A point on an end has no direction from it: it is no node (it would
    // come before the start).
    EXPECT_EQ(chain, (std::vector<int32_t>{a, b}));
    // A segment of zero length.
    const std::vector<int32_t> zero = Segment(a, same, v);
    EXPECT_EQ(zero.front(), a);
    EXPECT_EQ(zero.back(), same);
    EXPECT_TRUE(v.ItemValid);
}

}  // namespace
}  // namespace vialtro
