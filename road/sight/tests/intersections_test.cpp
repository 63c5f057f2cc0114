#include "road/sight/intersections.h"
#include "road/sight/total_visibility.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vialtro::sight {
namespace {

using Points = std::vector<std::pair<double, double>>;

void Fill(TCurve& c, const Points& p)
{
    c.Clear();
    for (auto [x, y] : p)
        c.AddAfterLast(x, y);
}

Points Of(const TCurve& c)
{
    Points p;
    for (pCurveNode n = c.First(); n; n = n->fNext)
        p.emplace_back(n->fPoint.X, n->fPoint.Y);
    return p;
}

TMyIntersection Segments(TCurveNode (&n)[4], const Points& p)
{
    for (int i = 0; i < 4; ++i) {
        n[i].fPoint.X = p[size_t(i)].first;
        n[i].fPoint.Y = p[size_t(i)].second;
    }
    TMyIntersection r;
    r.Node1 = &n[0];
    r.Node2 = &n[1];
    r.Node3 = &n[2];
    r.Node4 = &n[3];
    return r;
}

TEST(SightIntersection, SegmentsTouchingCrossingApartOrOverlapping)
{
    struct Case {
        Points p;
        int result;
        double s, t;
    };
    const Case cases[] = {
        // Crossing in the middle.
        {{{0, 0}, {10, 0}, {5, -5}, {5, 5}}, 1, 0.5, 0.5},
        // Touching at an end point, 1e-7 short.
        {{{0, 0}, {10, 0}, {10, 1e-7}, {10, 5}}, 1, 1, 0},
        // Collinear and apart.
        {{{0, 0}, {10, 0}, {12, 0}, {20, 0}}, 0, 0, 0},
        // Collinear overlap: s, t bound it on segment one.
        {{{0, 0}, {10, 0}, {8, 0}, {4, 0}}, 2, 0.4, 0.8},
        // Parallel, apart.
        {{{0, 0}, {10, 0}, {0, 1}, {10, 1}}, 0, 0, 0},
        // Wholly on one side.
        {{{0, 0}, {10, 0}, {2, 1}, {3, 4}}, -1, 0, 0},
        // The lines cross beyond segment two.
        {{{0, 0}, {10, 0}, {5, 1}, {5, 3}}, -1, 0, 0},
        {{{0, 0}, {10, 0}, {20, -1}, {20, 1}}, 0, 0, 0},
    };
    for (const Case& k : cases) {
        TCurveNode n[4];
        TMyIntersection r = Segments(n, k.p);
        r.CalculateSegments();
        EXPECT_EQ(r.Result, k.result) << k.p[2].first << "," << k.p[2].second;
        if (k.result >= 1) {
            EXPECT_NEAR(r.s, k.s, 1e-6);
            EXPECT_NEAR(r.t, k.t, 1e-6);
        }
    }
    // A crossing from the right to the left of segment one.
    TCurveNode n[4];
    TMyIntersection r = Segments(n, {{0, 0}, {10, 0}, {5, -5}, {5, 5}});
    r.CalculateSegments();
    EXPECT_EQ(r.SideOf3, 1);
    EXPECT_EQ(r.SideOf4, -1);
    double x, y;
    r.GetPoint(x, y);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    // The infinite lines cross beyond both segments.
    TMyIntersection far = Segments(n, {{0, 0}, {10, 0}, {20, -1}, {20, 1}});
    far.Calculate();
    EXPECT_EQ(far.Result, 1);
    EXPECT_NEAR(far.s, 2, 1e-12);
}

TEST(SightIntersection, AChordThroughAVertexCrossesOnce)
{
    TCurve c(64);
    Fill(c, {{0, -1}, {5, 0}, {10, -1}, {15, 0}});
    TMyIntersectionList list(64);
    TCurveNode a, b;
    // Through the inner vertex (5, 0), and along y = 0 it also meets the
    // last vertex (15, 0).
    a.fPoint = {{{-5, 0}}};
    b.fPoint = {{{20, 0}}};
    IntersectCurveWithChord(c, list, &a, &b);
    ASSERT_EQ(list.Count(), 2);
    double x, y;
    list.First()->GetPoint(x, y);
    EXPECT_NEAR(x, 5, 1e-9);
    list.Last()->GetPoint(x, y);
    EXPECT_NEAR(x, 15, 1e-9);
    // Over the stretch between the second and the last node only: the
    // same two crossings; over the first segment alone: none.
    IntersectCurveWithChord(c, list, &a, &b, c.First()->fNext, c.Last());
    EXPECT_EQ(list.Count(), 2);
    IntersectCurveWithChord(c, list, &a, &b, c.First(), c.First()->fNext->fNext);
    EXPECT_EQ(list.Count(), 1);
    IntersectCurveWithChord(c, list, &a, &b, c.First(), c.First());
    EXPECT_EQ(list.Count(), 0);
    // Plain points name no chord nodes.
    IntersectSegment(c, list, a.fPoint, b.fPoint);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.First()->Node1, nullptr);
}

TEST(SightIntersection, ClippingReplacesTheStretchLeftOfTheChordAndLeavesARightChordAlone)
{
    TCurve c(64);
    TMyIntersectionList list(64);
    TCurveNode a, b;
    a.fPoint = {{{0, 0}}};
    b.fPoint = {{{10, 0}}};
    // The bump north of the eastward chord is on its left.
    Fill(c, {{0, -1}, {4, -1}, {5, 3}, {6, -1}, {10, -1}});
    IntersectCurveWithChord(c, list, &a, &b);
    ClipCurveByChord(c, list);
    const Points clipped = Of(c);
    const Points expected = {{0, -1}, {4, -1}, {4.25, 0}, {5.75, 0}, {6, -1}, {10, -1}};
    ASSERT_EQ(clipped.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(clipped[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(clipped[i].second, expected[i].second, 1e-9);
    }
    EXPECT_TRUE(c.First()->fNext->fNext->fEnforcedByCliping);
    EXPECT_FALSE(c.First()->fNext->fEnforcedByCliping);

    // A chord wholly on the right (south) of the curve changes nothing.
    Fill(c, {{0, 1}, {5, 2}, {10, 1}});
    a.fPoint = {{{0, -1}}};
    b.fPoint = {{{10, -1}}};
    IntersectCurveWithChord(c, list, &a, &b);
    ClipCurveByChord(c, list);
    EXPECT_EQ(Of(c), (Points{{0, 1}, {5, 2}, {10, 1}}));
}

TEST(SightIntersection, ClippingAtACollinearOverlapRaisesTheMultipleCrossingsError)
{
    TCurve c(64);
    TMyIntersectionList list(64);
    TCurveNode a, b;
    a.fPoint = {{{0, 0}}};
    b.fPoint = {{{10, 0}}};
    // Into the left side at x = 1, back onto the chord at x = 3 and along it.
    Fill(c, {{0, -1}, {2, 1}, {3, 0}, {5, 0}, {6, -1}});
    IntersectCurveWithChord(c, list, &a, &b);
    ASSERT_GE(list.Count(), 2);
    EXPECT_EQ(list.First()->SideOf4, -1);
    EXPECT_EQ(list.First()->fNext->Result, 2);
    EXPECT_THROW(ClipCurveByChord(c, list), EVialtroError);
}

TEST(SightIntersection, UnlimitedRunsBecomePlateausAtFiftyThousand)
{
    TCurve c(16);
    Fill(c, {{0, 100}, {10, 0}, {20, 0}, {30, 120}, {40, 0}});
    c.First()->fNext->fInvalid = true;
    c.First()->fNext->fNext->fInvalid = true;
    c.Last()->fInvalid = true;
    EXPECT_EQ(Of(*MakeInfCurve(c)),
              (Points{{0, 100}, {0, 50000}, {30, 50000}, {30, 120}, {30, 50000}, {40, 50000}}));
    for (pCurveNode n = c.First(); n; n = n->fNext)
        n->fInvalid = true;
    EXPECT_EQ(Of(*MakeInfCurve(c)), (Points{{0, 50000}, {40, 50000}}));
}

TEST(SightTotal, TheTotalIsTheLowerEnvelopeAndUnlimitedOnlyWhereBothAre)
{
    TCurve plan(64), profile(64), total(64);
    // The plan is unlimited from 0 to 20, the profile from 10 to 40.
    Fill(plan, {{0, 0}, {10, 0}, {20, 0}, {30, 100}, {40, 100}});
    plan.First()->fInvalid = plan.First()->fNext->fInvalid = plan.First()->fNext->fNext->fInvalid = true;
    Fill(profile, {{0, 300}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    for (pCurveNode n = profile.First()->fNext; n; n = n->fNext)
        n->fInvalid = true;
    TTotalVisibilityFinder f;
    f.fCurveA = &plan;
    f.fCurveB = &profile;
    f.fUpperCurve = &total;
    f.FindLowerCurve(0);
    // An unlimited run stands from its last known node to its next one: the
    // plan is unlimited over 0..30, the profile from 0 on. The total is
    // limited only at the profile's start and from 30 on, by the plan.
    bool sawUnlimited = false;
    for (pCurveNode n = total.First(); n; n = n->fNext) {
        const double x = n->fPoint.X;
        if (n->fInvalid) {
            sawUnlimited = true;
            EXPECT_TRUE(x >= 0 && x <= 30) << x;
            EXPECT_EQ(n->fPoint.Y, -98765.0);
        } else {
            EXPECT_TRUE((x == 0 && n->fPoint.Y == 300) || (x >= 30 && n->fPoint.Y == 100)) << x << " " << n->fPoint.Y;
        }
    }
    EXPECT_EQ(total.First()->fPoint.Y, 300);
    EXPECT_EQ(total.Last()->fPoint.X, 40);
    EXPECT_EQ(total.Last()->fPoint.Y, 100);
    EXPECT_TRUE(sawUnlimited);

    // Two crossing lines: the lower of the two, through the crossing.
    Fill(plan, {{0, 0}, {10, 100}});
    Fill(profile, {{0, 100}, {10, 0}});
    f.FindLowerCurve(0);
    const Points lower = Of(total);
    ASSERT_EQ(lower.size(), 3u);
    EXPECT_EQ(lower[0], (std::pair<double, double>{0, 0}));
    EXPECT_NEAR(lower[1].first, 5, 1e-9);
    EXPECT_NEAR(lower[1].second, 50, 1e-9);
    EXPECT_EQ(lower[2], (std::pair<double, double>{10, 0}));

    // Identical inputs: no crossing, the walk stays on the second.
    Fill(plan, {{0, 10}, {5, 20}, {10, 10}});
    Fill(profile, {{0, 10}, {5, 20}, {10, 10}});
    f.FindLowerCurve(0);
    EXPECT_EQ(Of(total), Of(profile));

    // An empty profile curve: the total is the plan curve.
    profile.Clear();
    f.FindLowerCurve(0);
    EXPECT_EQ(Of(total), Of(plan));
}

TEST(SightTotal, TheRatioIsTheShareWhereTheAvailableMeetsTheNeededTimesTheFactor)
{
    TCurve avail(64), needed(64);
    TAvailToNeededFiner f;
    f.fTtlAvailVisLength = &avail;
    f.fNeededVisLength = &needed;
    struct Case {
        Points avail, needed;
        double ratio;
    };
    const Case cases[] = {
        // 1.3 x 100 = 130 is met everywhere, nowhere, or on the second half.
        {{{0, 131}, {100, 131}}, {{0, 100}, {100, 100}}, 1},
        {{{0, 129}, {100, 129}}, {{0, 100}, {100, 100}}, 0},
        {{{0, 0}, {100, 260}}, {{0, 100}, {100, 100}}, 0.5},
        {{{0, 260}, {100, 0}}, {{0, 100}, {100, 100}}, 0.5},
        // An undefined needed distance counts as met.
        {{{0, 10}, {100, 10}}, {{0, -98765}, {100, -98765}}, 1},
    };
    for (const Case& k : cases) {
        Fill(avail, k.avail);
        Fill(needed, k.needed);
        f.FindRatio();
        EXPECT_NEAR(f.fRatio, k.ratio, 1e-9) << k.avail[0].second << " " << k.avail[1].second;
    }
    // Unlimited available sight meets any need.
    Fill(avail, {{0, 0}, {100, 0}});
    avail.First()->fInvalid = avail.Last()->fInvalid = true;
    Fill(needed, {{0, 100}, {100, 100}});
    f.FindRatio();
    EXPECT_NEAR(f.fRatio, 1, 1e-9);
    // Nothing to measure: 0.
    avail.Clear();
    f.FindRatio();
    EXPECT_EQ(f.fRatio, 0);
    Fill(avail, {{0, 10}});
    Fill(needed, {{5, 10}});
    f.FindRatio();
    EXPECT_EQ(f.fRatio, 0);
}

}  // namespace
}  // namespace vialtro::sight
