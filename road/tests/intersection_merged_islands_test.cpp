// The corner outlines of two neighbouring accesses joined where they run
// into each other: a fillet between two straight pieces, between two arcs
// and between ends that already meet, the records the slope start leaves
// for the lines after it (the deck edge's radius, the land take split and
// tied to the slope start's fillet), the pairs that are never joined and
// bad outlines. The outlines are built by hand, two accesses without roads.
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/intersection_join_ends.h"
#include "road/plan_junctions.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/horiz.h"
#include "road/tests/intersection_fixture.h"
#include "road/tests/island_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

double Dist(TRealPoint a, TRealPoint b) { return std::hypot(a.xi - b.xi, a.yi - b.yi); }

// Two accesses without roads, each holding the outlines given to it.
struct TPair {
    std::unique_ptr<TIntersection> A = std::make_unique<TIntersection>(nullptr);
    std::unique_ptr<TIntersection> B = std::make_unique<TIntersection>(nullptr);
    TRealPointArray Kappa, Delta, Center;

    TPair()
    {
        A->ConnectedRoad = B->ConnectedRoad = true;
    }
    static TIsland& Polyline(TIntersection& x, uint8_t type, int parId, std::initializer_list<TRealPoint> points)
    {
        TIsland& s = x.NewIsland(type);
        s.ParId = parId;
        for (const TRealPoint& p : points)
            s.AddPoint(p);
        return s;
    }
    static TIsland& Arc(TIntersection& x, uint8_t type, int parId, TRealPoint K, double R, double A1, double A2)
    {
        TIsland& s = x.NewIsland(type);
        s.ParId = parId;
        s.AddArc(K, R, A1, A2, true);
        return s;
    }
    void Join(int parId) { A->FixCrossIslands(parId, {A.get(), B.get()}, Kappa, Delta, Center); }
    std::string Dump() const { return DumpIslands(*A) + DumpIslands(*B); }
};

// The slope-start outlines that cross in a V: the first access's (ends at
// its join end) comes down to (5, -2), the second's starts at (-5, -2) and
// climbs; they cross at (0, -1).
void StraightV(TPair& p, int parId)
{
    TPair::Polyline(*p.A, 18, parId, {{-30, 20}, {-5, 0}, {5, -2}});
    TPair::Polyline(*p.B, 17, parId, {{-5, -2}, {5, 0}, {30, 20}});
}

// Two arcs of radius 30 about (-20, -30) and (20, -30) that cross at
// (0, -7.639), each running on 12.4 m beyond the other.
void ArcLens(TPair& p, int parId)
{
    TPair::Arc(*p.A, 18, parId, {-20, -30}, 30, 340, 60);
    TPair::Arc(*p.B, 17, parId, {20, -30}, 30, 120, 200);
}

// The first fault of an open outline: an arc that does not start within
// 1e-6 m of where the element before it ends, or a value that is no number.
std::string ChainFault(const TIsland& s)
{
    for (int k = 0; k < s.Count(); ++k) {
        const TEnds e = Ends(s.Element(k));
        if (!std::isfinite(e.First.xi + e.First.yi + e.Last.xi + e.Last.yi))
            return "element " + std::to_string(k) + " is no number";
        if (k > 0 && e.Arc && Dist(Ends(s.Element(k - 1)).Last, e.First) > 1e-6)
            return "gap before element " + std::to_string(k);
    }
    return "";
}

// The first and last element of the outline in running order.
const TIslandArc* FirstArc(const TIsland& s) { return dynamic_cast<const TIslandArc*>(s.Element(0)); }
const TIslandArc* LastArc(const TIsland& s) { return dynamic_cast<const TIslandArc*>(s.Element(s.Count() - 1)); }

// The halves of one fillet: the first outline ends with one, the second
// starts with the other, about one centre, meeting end to end.
void ExpectSharedFillet(const TIsland& i, const TIsland& j)
{
    EXPECT_EQ(ChainFault(i), "");
    EXPECT_EQ(ChainFault(j), "");
    const TIslandArc* a = LastArc(i);
    const TIslandArc* b = FirstArc(j);
    ASSERT_TRUE(a && b);
    EXPECT_LT(Dist(a->K, b->K), 1e-9);
    EXPECT_NEAR(a->R, b->R, 1e-9);
    EXPECT_LT(Dist(a->LastPoint(), b->FirstPoint()), 1e-6);
}

TEST(MergedIslands, CrossingStraightsAreCutAndJoinedByOneFilletTangentToBoth)
{
    TPair p;
    StraightV(p, 111);
    p.Join(111);
    const TIsland& i = *p.A->IslandList[0];
    const TIsland& j = *p.B->IslandList[0];
    ExpectSharedFillet(i, j);
    const TIslandArc& a = *LastArc(i);
    // The fillet lies above the crossing, touching both straights; the
    // halves meet on the axis of symmetry.
    ASSERT_EQ(i.Count(), 4);
    const TRealPoint Ti = static_cast<const TIslandPoint*>(i.Element(2))->P;
    EXPECT_NEAR(SignedDistToLineXY(-5, 0, 5, -2, Ti.xi, Ti.yi), 0, 1e-6);
    EXPECT_LT(Dist(a.FirstPoint(), Ti), 1e-6);
    const double along = PointBearing({-5, 0}, {5, -2}), radial = PointBearing(a.K, Ti);
    EXPECT_NEAR(AngleDifference(along, radial), 90, 1e-6) << "the fillet touches the straight";
    EXPECT_NEAR(a.LastPoint().xi, 0, 1e-3);
    EXPECT_GT(a.K.yi, 0);
    const TRealPoint Tj = static_cast<const TIslandPoint*>(j.Element(1))->P;
    EXPECT_NEAR(Tj.xi, -Ti.xi, 1e-3);
    EXPECT_NEAR(Tj.yi, Ti.yi, 1e-3);
    // Everything beyond the tangent points is gone.
    EXPECT_EQ(Ends(i.Element(0)).First.xi, -30);
    EXPECT_EQ(Ends(j.Element(j.Count() - 1)).Last.xi, 30);
    // The record: the meeting point, the middle of the fillet, its centre.
    ASSERT_EQ(p.Kappa.size(), 1u);
    EXPECT_NEAR(p.Kappa[0].xi, 0, 1e-3);
    EXPECT_NEAR(p.Kappa[0].yi, -1, 1e-3);
    EXPECT_LT(Dist(p.Delta[0], a.LastPoint()), 1e-6);
    EXPECT_LT(Dist(p.Center[0], a.K), 1e-9);
}

TEST(MergedIslands, CrossingArcsAreJoinedByAFilletInsideBoth)
{
    TPair p;
    ArcLens(p, 52);
    p.Join(52);
    const TIsland& i = *p.A->IslandList[0];
    const TIsland& j = *p.B->IslandList[0];
    ASSERT_EQ(i.Count(), 2);
    ASSERT_EQ(j.Count(), 2);
    ExpectSharedFillet(i, j);
    const TIslandArc& f = *LastArc(i);
    // Three quarters of the distance to where the radii through the arcs'
    // far ends meet.
    const double toRadii = 30 - 20 / std::cos(DegToRad(20));
    EXPECT_NEAR(f.R, 0.75 * toRadii, 1e-6);
    EXPECT_NEAR(Dist(f.K, {-20, -30}), 30 - f.R, 1e-6) << "touches the first arc from inside";
    EXPECT_NEAR(Dist(f.K, {20, -30}), 30 - f.R, 1e-6) << "and the second";
    EXPECT_NEAR(f.K.xi, 0, 1e-6);
    // The trimmed arcs end where the fillet begins.
    const TIslandArc& ai = *FirstArc(i);
    EXPECT_LT(Dist(ai.LastPoint(), f.FirstPoint()), 1e-6);
    EXPECT_NEAR(ai.A1, 340, 1e-9);
    const TIslandArc& aj = *LastArc(j);
    EXPECT_NEAR(aj.A2, 200, 1e-9);
    EXPECT_NEAR(f.LastPoint().xi, 0, 1e-6);
}

TEST(MergedIslands, EndsThatAlreadyMeetAreCutAMillimetreInAndRounded)
{
    TPair p;
    TPair::Polyline(*p.A, 19, 143, {{-20, 10}, {0, 0}});
    TPair::Polyline(*p.B, 20, 143, {{0, 0}, {20, 10}});
    p.Join(143);
    const TIsland& i = *p.A->IslandList[0];
    const TIsland& j = *p.B->IslandList[0];
    ExpectSharedFillet(i, j);
    const TIslandArc& f = *LastArc(i);
    // Tangent 0.1 short of the far ends.
    EXPECT_NEAR(Dist(f.FirstPoint(), {0, 0}), std::hypot(20, 10) - 0.1, 1e-6);
    EXPECT_EQ(p.Kappa.size(), 1u);
}

TEST(MergedIslands, PairsThatMustNotBeJoinedAreLeftAsTheyAre)
{
    struct TCase {
        const char* What;
        uint8_t TypeA;
        std::initializer_list<TRealPoint> A;
        double Shift;
    } cases[] = {
        // Both join at their start, 10 m apart.
        {"the same corner kind", 17, {{5, -2}, {-5, 0}, {-30, 20}}, 0},
        {"join ends more than 20 m apart", 18, {{-30, 20}, {-5, 0}, {5, -2}}, 10.5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TPair p;
        TPair::Polyline(*p.A, c.TypeA, 52, c.A);
        TPair::Polyline(*p.B, 17, 52, {{-5 - c.Shift, -2}, {5 + c.Shift, 0}, {30 + c.Shift, 20}});
        const std::string before = p.Dump();
        p.Join(52);
        EXPECT_EQ(p.Dump(), before);
        EXPECT_TRUE(p.Kappa.empty());
    }
}

TEST(MergedIslands, LinesAfterTheSlopeStartFollowItsRecordAndAddNone)
{
    // The slope start's join leaves its record.
    TPair lead;
    ArcLens(lead, 111);
    lead.Join(111);
    ASSERT_EQ(lead.Kappa.size(), 1u);
    const double slopeRadius = LastArc(*lead.A->IslandList[0])->R;

    // The deck edge at the same meeting point: its fillet no larger than
    // the record's (a radius of 3 set in the record here).
    TPair deck;
    ArcLens(deck, 102);
    deck.Kappa = lead.Kappa;
    deck.Delta = lead.Delta;
    deck.Center = {{lead.Delta[0].xi, lead.Delta[0].yi - 3}};
    deck.Join(102);
    ASSERT_EQ(deck.Kappa.size(), 1u) << "the following lines add no record";
    const TIslandArc* capped = LastArc(*deck.A->IslandList[0]);
    ASSERT_TRUE(capped);
    EXPECT_NEAR(capped->R, 3, 1e-6);
    ExpectSharedFillet(*deck.A->IslandList[0], *deck.B->IslandList[0]);

    // A record whose fillet middle lies more than 5 m away is not used.
    TPair far;
    ArcLens(far, 102);
    far.Kappa = lead.Kappa;
    far.Delta = {{lead.Delta[0].xi, lead.Delta[0].yi - 20}};
    far.Center = {{lead.Delta[0].xi, lead.Delta[0].yi - 23}};
    far.Join(102);
    EXPECT_NEAR(LastArc(*far.A->IslandList[0])->R, slopeRadius, 1e-6);

    // A leading line empties the records first.
    TPair ditch;
    ArcLens(ditch, 142);
    ditch.Kappa = ditch.Delta = ditch.Center = {{1, 1}, {2, 2}};
    ditch.Join(142);
    EXPECT_EQ(ditch.Kappa.size(), 1u);
}

TEST(MergedIslands, TheLandTakeEndsAtTheSlopeStartsFilletAndSplitsWhereItsRadiusCrosses)
{
    TPair p;
    ArcLens(p, 121);
    // A slope-start record beside the meeting point: its fillet middle D
    // and centre V on the vertical through x = 1.
    const TRealPoint D{1, -10}, V{1, -13};
    p.Kappa = {{0, -7.639}};
    p.Delta = {D};
    p.Center = {V};
    p.Join(121);
    const TIsland& i = *p.A->IslandList[0];
    const TIsland& j = *p.B->IslandList[0];
    // ... arc, fillet half, D  /  D, fillet half, arc ...
    ASSERT_EQ(i.Count(), 3);
    ASSERT_EQ(j.Count(), 3);
    EXPECT_LT(Dist(Ends(i.Element(2)).Last, D), 1e-9);
    EXPECT_LT(Dist(Ends(j.Element(0)).First, D), 1e-9);
    const auto* hi = dynamic_cast<const TIslandArc*>(i.Element(1));
    const auto* hj = dynamic_cast<const TIslandArc*>(j.Element(1));
    ASSERT_TRUE(hi && hj);
    // Both halves end on the line D-V.
    EXPECT_NEAR(hi->LastPoint().xi, 1, 1e-6);
    EXPECT_NEAR(hj->FirstPoint().xi, 1, 1e-6);
    EXPECT_EQ(p.Kappa.size(), 1u);
}

TEST(MergedIslands, BadOutlinesAreLeftIntactAndNeverHang)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* What;
        std::vector<TRealPoint> A, B;
    } cases[] = {
        {"outlines of one point", {{0, 0}}, {{1, 0}}},
        {"a point that is no number", {{-30, 20}, {nan, 0}, {5, -2}}, {{-5, -2}, {5, 0}, {30, 20}}},
        {"coincident outlines", {{-30, 0}, {30, 0}}, {{-30, 0}, {30, 0}}},
        {"parallel outlines 0.5 m apart", {{-30, 0}, {0, 0}}, {{0, 0.5}, {30, 0.5}}},
        {"an empty outline", {}, {{-5, -2}, {5, 0}, {30, 20}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TPair p;
        TIsland& a = p.A->NewIsland(18);
        a.ParId = 52;
        for (const TRealPoint& q : c.A)
            a.AddPoint(q);
        TIsland& b = p.B->NewIsland(17);
        b.ParId = 52;
        for (const TRealPoint& q : c.B)
            b.AddPoint(q);
        p.Join(52);
        for (const TIsland* s : {&a, &b})
            for (int k = 0; k < s->Count(); ++k) {
                const TEnds e = Ends(s->Element(k));
                if (!std::isnan(e.First.xi)) {
                    EXPECT_TRUE(std::isfinite(e.First.yi) && std::isfinite(e.Last.xi) && std::isfinite(e.Last.yi));
                }
            }
        EXPECT_LE(p.Kappa.size(), 1u);
    }
    // Arrays of different lengths and missing outlines are taken as far as
    // they go.
    TPair p;
    StraightV(p, 52);
    TRealPointArray points{{5, -2}, {nan, nan}};
    TIslandArray islands{p.A->IslandList[0].get(), nullptr};
    TRealPointArray other{{-5, -2}};
    TIslandArray otherIslands{p.B->IslandList[0].get(), nullptr, nullptr};
    p.A->FixTwoCrossIslands(*p.B, 52, points, other, islands, otherIslands, p.Kappa, p.Delta, p.Center);
    ExpectSharedFillet(*p.A->IslandList[0], *p.B->IslandList[0]);
}

TEST(MergedIslands, OutlinesThatPartAreCutWhereTheirRoadsLineCrossesAndThatLineIsInterruptedToTheRing)
{
    // The first access's outline comes up x = 0 to its join end at the
    // origin, the second's leaves (6, 0) down to the left: they move apart
    // toward their join ends. The first access's secondary road runs down
    // x = -3.5 from beside the main road; its left pavement edge (the side
    // of quarter 2) lies on x = 0 and crosses the second outline at
    // (0, -7.2).
    TJunctionPlan J(TKind::Crossing);
    TRoad& sec = *J.Plan->NewRoad(true);
    sec.Options.PlatosLeft = sec.Options.PlatosRight = 3.5;
    for (const double y : {-5.0, -100.0}) {
        TRoadPI* pi = sec.NewPI();
        pi->X = -3.5;
        pi->Y = y;
    }
    sec.Calculate();
    TParLine* edge = sec.ParLineByID(-51);
    ASSERT_TRUE(edge);
    TIntersection& a = *J.Plan->NewInterSection(true);
    TIntersection& b = *J.Plan->NewInterSection(true);
    for (TIntersection* x : {&a, &b}) {
        x->ConnectedRoad = true;
        x->MainRoadId = J.Main->RoadSetID;
    }
    a.SecondaryRoadId = sec.RoadSetID;
    TIsland& i = TPair::Polyline(a, 18, 51, {{0, -5}, {0, 0}});
    TIsland& j = TPair::Polyline(b, 17, 51, {{6, 0}, {-4, -12}});
    TRealPointArray kappa, delta, center;
    a.FixCrossIslands(51, {&a, &b}, kappa, delta, center);
    EXPECT_EQ(i.Count(), 0) << "the road's own line takes the outline's place";
    ASSERT_EQ(j.Count(), 2);
    const TRealPoint cut = Ends(j.Element(0)).First;
    EXPECT_NEAR(cut.xi, 0, 1e-3);
    EXPECT_NEAR(cut.yi, -7.2, 1e-3);
    EXPECT_EQ(Ends(j.Element(1)).Last.xi, -4);
    // The road starts at the ring: its edge is pen-up from its start to
    // the cut (station 2.2), drawn after it.
    bool before = false, after = false;
    for (int k = 0; k < edge->Count(); ++k) {
        const TParPoint& p = *edge->iPoint(k);
        if (p._Xth < 2.2 - 1e-3)
            before = before || p.PenIsUp();
        if (p._Xth > 2.2 + 1e-3)
            after = after || p.PenIsUp();
    }
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    // No fillet: the record is the meeting point.
    ASSERT_EQ(kappa.size(), 1u);
    EXPECT_LT(Dist(center[0], cut), 1e-3);
}

TEST(MergedIslands, PartingOutlinesThatNeverMeetGiveWayToTheCrossingOfBothRoadsLines)
{
    // As above, but the second outline is too short to be met by the first
    // one's continuation, and the other way round; the second access's
    // road runs down to the left, its left edge crossing the first road's
    // left edge (x = 0).
    TJunctionPlan J(TKind::Crossing);
    const auto road = [&](TRealPoint from, TRealPoint to) -> TRoad& {
        TRoad& r = *J.Plan->NewRoad(true);
        r.Options.PlatosLeft = r.Options.PlatosRight = 3.5;
        for (const TRealPoint& p : {from, to}) {
            TRoadPI* pi = r.NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
        }
        r.Calculate();
        return r;
    };
    TRoad& secA = road({-3.5, -5}, {-3.5, -100});
    TRoad& secB = road({8, -5}, {-20, -60});
    TParLine* edgeA = secA.ParLineByID(-51);
    TParLine* edgeB = secB.ParLineByID(-51);
    ASSERT_TRUE(edgeA && edgeB);
    TIntersection& a = *J.Plan->NewInterSection(true);
    TIntersection& b = *J.Plan->NewInterSection(true);
    for (TIntersection* x : {&a, &b}) {
        x->ConnectedRoad = true;
        x->MainRoadId = J.Main->RoadSetID;
    }
    a.SecondaryRoadId = secA.RoadSetID;
    b.SecondaryRoadId = secB.RoadSetID;
    TIsland& i = TPair::Polyline(a, 18, 51, {{0, -5}, {0, 0}});
    TIsland& j = TPair::Polyline(b, 17, 51, {{6, 0}, {4, -4}});
    TRealPointArray kappa, delta, center;
    a.FixCrossIslands(51, {&a, &b}, kappa, delta, center);
    // Both roads' own lines take the outlines' place, each interrupted at
    // the crossing.
    EXPECT_EQ(i.Count(), 0);
    EXPECT_EQ(j.Count(), 0);
    ASSERT_EQ(kappa.size(), 1u);
    EXPECT_NEAR(kappa[0].xi, 0, 1e-3) << "on the first road's edge";
    const auto penUp = [](const TParLine& line) {
        for (int k = 0; k < line.Count(); ++k)
            if (line.iPoint(k)->PenIsUp())
                return true;
        return false;
    };
    EXPECT_TRUE(penUp(*edgeA));
    EXPECT_TRUE(penUp(*edgeB));
}

TEST(JoinEnds, MeasuredFromTheEndThatMeetsTheNeighbour)
{
    using namespace join_ends;
    TIsland start, end;
    start.iType = 17;
    end.iType = 19;
    for (TIsland* s : {&start, &end}) {
        s->AddPoint({0, 0});
        s->AddPoint({10, 0});
    }
    EXPECT_EQ(JoinEndLength(start, 2), 2);
    EXPECT_EQ(JoinEndLength(end, 2), 8);
    EXPECT_NEAR(PointFromJoinEnd(start, 0).xi, 0, 1e-12);
    EXPECT_NEAR(PointFromJoinEnd(end, 0).xi, 9.999, 1e-12);
    EXPECT_NEAR(FarEndPoint(start).xi, 9.999, 1e-12);
    EXPECT_NEAR(FarEndPoint(end).xi, 0.001, 1e-12);
    EXPECT_NEAR(BeyondJoinEnd(start, 3).xi, -2.999, 1e-9);
    EXPECT_NEAR(BeyondJoinEnd(end, 3).xi, 12.999, 1e-9);
    EXPECT_NEAR(BeyondFarEnd(start, 3).xi, 12.999, 1e-9);
    EXPECT_NEAR(BeyondFarEnd(end, 3).xi, -2.999, 1e-9);
    EXPECT_NEAR(LengthBeyondJoinEnd(start, {-2, 0}), -2.001, 1e-9);
    EXPECT_NEAR(LengthBeyondJoinEnd(end, {12, 0}), 12.001, 1e-9);
    EXPECT_EQ(MoveIntoOutline(20, 5, 1), 6);
    EXPECT_EQ(MoveIntoOutline(18, 5, 1), 4);
}

}  // namespace
