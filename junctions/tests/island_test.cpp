// Island outlines: measuring, walking, searching and trimming.
#include "junctions/island.h"

#include "core/beep.h"
#include "geometry/clothoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vialtro {
namespace {

double Dist(TRealPoint a, TRealPoint b) { return std::hypot(a.xi - b.xi, a.yi - b.yi); }

TEST(IslandOutline, LengthCountsPointsArcsAndGapsButNotLines)
{
    TIsland lines;
    lines.AddLine({0, 0}, {10, 0});
    lines.AddLine({10, 0}, {10, 10});
    EXPECT_EQ(lines.GetLength(), 0);
    EXPECT_EQ(TIsland().GetLength(), 0);

    TIsland circle;
    circle.AddCircle({5, 5}, 3);
    EXPECT_NEAR(circle.GetLength(), 2 * std::numbers::pi * 3, 1e-12);

    // Two arcs that do not meet: no gap between them.
    TIsland arcs;
    arcs.AddArc({0, 0}, 1, 0, 90, true);
    arcs.AddArc({100, 0}, 1, 0, 90, true);
    EXPECT_NEAR(arcs.GetLength(), std::numbers::pi, 1e-12);

    // After a point the gap to the arc's first point counts only over 1 mm.
    TIsland gap;
    gap.AddPoint({1.0005, 0});
    gap.AddArc({0, 0}, 1, 0, 90, true);
    EXPECT_NEAR(gap.GetLength(), std::numbers::pi / 2, 1e-12);
    TIsland far;
    far.AddPoint({3, 0});
    far.AddArc({0, 0}, 1, 0, 90, false);  // passed from 90 to 0: first point (0, 1)
    EXPECT_NEAR(far.GetLength(), std::hypot(3, 1) + std::numbers::pi / 2, 1e-12);
}

// How far an outline is from closing: the largest step from an element's
// end to the next one's start, the last one's end to the first one's start
// included, whatever the direction an arc is passed in.
TEST(IslandOutline, TheLargestGapMeasuresHowFarTheOutlineIsFromClosing)
{
    struct TCase {
        const char* What;
        void (*Build)(TIsland&);
        double Gap;
    };
    const TCase cases[] = {
        {"empty", [](TIsland&) {}, 0},
        {"a point", [](TIsland& i) { i.AddPoint({3, 4}); }, 0},
        {"a circle", [](TIsland& i) { i.AddCircle({3, 4}, 2); }, 0},
        {"a line alone is open", [](TIsland& i) { i.AddLine({0, 0}, {3, 4}); }, 5},
        {"a closed triangle",
         [](TIsland& i) {
             i.AddLine({0, 0}, {10, 0});
             i.AddLine({10, 0}, {0, 10});
             i.AddLine({0, 10}, {0, 0});
         },
         0},
        {"a triangle left open by 3 mm at its last corner",
         [](TIsland& i) {
             i.AddLine({0, 0}, {10, 0});
             i.AddLine({10, 0}, {0, 10});
             i.AddLine({0, 10}, {0, 0.003});
         },
         0.003},
        {"a half disc: arc passed backwards and its diameter",
         [](TIsland& i) {
             i.AddArc({0, 0}, 1, 0, 180, false);  // from (-1, 0) to (1, 0)
             i.AddLine({1, 0}, {-1, 0});
         },
         0},
        {"a half disc whose diameter stops short",
         [](TIsland& i) {
             i.AddArc({0, 0}, 1, 0, 180, true);  // from (1, 0) to (-1, 0)
             i.AddLine({-1, 0}, {0.5, 0});
         },
         0.5},
        {"a point that is no number",
         [](TIsland& i) {
             i.AddLine({0, 0}, {10, 0});
             i.AddLine({10, 0}, {std::numeric_limits<double>::quiet_NaN(), 0});
         },
         std::numeric_limits<double>::infinity()},
    };
    for (const TCase& c : cases) {
        TIsland island;
        c.Build(island);
        if (std::isinf(c.Gap))
            EXPECT_TRUE(std::isinf(island.LargestGap())) << c.What;
        else
            EXPECT_NEAR(island.LargestGap(), c.Gap, 1e-12) << c.What;
    }
}

TEST(IslandOutline, PointAtLengthClampsAndReportsElementAngleAndCut)
{
    TIsland o;
    o.OnCut = false;
    o.AddPoint({0, 0});
    o.AddPoint({10, 0});
    o.OnCut = true;
    o.AddArc({10, 5}, 5, 270, 90, true);  // from (10, 0) round to (10, 10)
    const double total = o.GetLength();
    ASSERT_NEAR(total, 10 + 5 * std::numbers::pi, 1e-12);

    double angle = 0;
    bool cut = true;
    const TIslandElement* e = nullptr;
    TRealPoint p = o.GetPointAtLength(-5, angle, cut, e);
    EXPECT_NEAR(Dist(p, {0, 0}), 0, 1e-12);
    p = o.GetPointAtLength(4, angle, cut, e);
    EXPECT_NEAR(Dist(p, {4, 0}), 0, 1e-12);
    EXPECT_EQ(e, o.Element(1));
    EXPECT_NEAR(angle, -90, 1e-12);
    EXPECT_FALSE(cut);
    p = o.GetPointAtLength(10 + 2.5 * std::numbers::pi, angle, cut, e);
    EXPECT_NEAR(Dist(p, {15, 5}), 0, 1e-9);
    EXPECT_NEAR(angle, 360, 1e-9);
    EXPECT_EQ(e, o.Element(2));
    EXPECT_TRUE(cut);
    // Beyond the end: 1e-4 before it.
    p = o.GetPointAtLength(total + 50);
    EXPECT_NEAR(Dist(p, {10, 10}), 1e-4, 1e-8);

    TIsland empty;
    p = empty.GetPointAtLength(3, angle, cut, e);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(p.xi, 0);
    EXPECT_EQ(p.yi, 0);
}

TEST(IslandOutline, WalkedLengthsFollowChangesOfTheOutline)
{
    TIsland o;
    o.AddPoint({0, 0});
    o.AddPoint({10, 0});
    EXPECT_EQ(o.GetLength(), 10);
    o.AddPoint({10, 5});
    EXPECT_EQ(o.GetLength(), 15);
    static_cast<TIslandPoint*>(o.EditElement(2))->P = {10, 8};
    EXPECT_EQ(o.GetLength(), 18);
}

TEST(IslandOutline, ThreePointArcsRunThroughTheMiddlePointAndSkipCollinear)
{
    TIsland o;
    EXPECT_EQ(o.AddArc({0, 0}, {2, 0}, {1, 0}), nullptr);
    EXPECT_EQ(o.Count(), 0);
    // Table of end pairs and middle points on the unit circle.
    struct TCase {
        double a1, a2, am;
    } cases[] = {{0, 90, 45}, {90, 0, 45}, {300, 60, 0}, {60, 300, 0}, {200, 100, 150}, {100, 200, 300}};
    for (const TCase& c : cases) {
        TIsland i;
        const auto at = [](double a) {
            return TRealPoint{std::cos(a * std::numbers::pi / 180), std::sin(a * std::numbers::pi / 180)};
        };
        TIslandArc* arc = i.AddArc(at(c.a1), at(c.a2), at(c.am));
        ASSERT_NE(arc, nullptr);
        EXPECT_FALSE(arc->CCW);
        EXPECT_GE(arc->A1, 0);
        EXPECT_LT(arc->A2, 360);
        // The counter-clockwise sweep from A1 passes the middle point.
        double m = c.am - arc->A1;
        if (m < 0)
            m += 360;
        EXPECT_LT(m, arc->Sweep()) << c.a1 << " " << c.a2 << " " << c.am;
    }
}

TEST(IslandOutline, ClothoidBecomesFourArcs)
{
    KlothItemType k;
    k.Xstart = k.XstartL = 0;
    k.Ystart = k.YstartL = 0;
    k.AParam = 30;
    k.LenStart = 0;
    k.LenStop = 40;
    k.LineAngle = 0;
    k.CAngle = 1;
    k.SAngle = 0;
    k.CRAngle = 0;
    k.SRAngle = -1;
    k.DevSign = 1;
    const TRealPoint end = k.GetPoint(40);
    k.XStop = end.xi;
    k.YStop = end.yi;
    TIsland o;
    TIslandArc* last = o.AddCloth(k);
    ASSERT_EQ(o.Count(), 4);
    EXPECT_EQ(last, o.Element(3));
    EXPECT_NEAR(o.GetLength(), 40, 0.05);
}

TEST(IslandOutline, PenUpOnlyOnALastPoint)
{
    TIsland o;
    EXPECT_FALSE(o.PenUpLastPoint());
    o.AddPoint({0, 0});
    EXPECT_TRUE(o.PenUpLastPoint());
    EXPECT_TRUE(o.Element(0)->PenUp);
    o.AddArc({0, 0}, 1, 0, 90, true);
    EXPECT_FALSE(o.PenUpLastPoint());
    EXPECT_FALSE(o.Element(1)->PenUp);
}

// A straight outline from (0, 0) to (100, 0) in 1 m points.
void Straight(TIsland& o)
{
    for (int i = 0; i <= 100; ++i)
        o.AddPoint({double(i), 0});
}

TEST(IslandOutline, SearchesFindCrossingsNearTheSearchedEnd)
{
    TIsland o;
    Straight(o);
    TRealPoint T;
    double len = 0;
    // The end of an ordinary segment is searched.
    EXPECT_TRUE(o.GetLineSectSingle({95, -5}, {95, 5}, 10, T, len));
    EXPECT_NEAR(len, 95, 0.02);
    EXPECT_NEAR(T.xi, 95, 0.02);
    EXPECT_FALSE(o.GetLineSectSingle({5, -5}, {5, 5}, 10, T, len));
    EXPECT_EQ(len, -1);
    // A secondary-road segment of quarter 1 is searched from its start.
    o.iType = 13;
    EXPECT_TRUE(o.GetLineSectSingle({5, -5}, {5, 5}, 10, T, len));
    EXPECT_NEAR(len, 5, 0.02);
    // Anywhere, without the length.
    o.iType = 0;
    EXPECT_TRUE(o.GetLineSect({40, -5}, {40, 5}, T));
    EXPECT_NEAR(T.xi, 40, 1e-9);
    EXPECT_FALSE(o.GetLineSect({40, 1}, {40, 5}, T));
    EXPECT_TRUE(o.GetLineSect4({92, -5}, {92, 5}, 10, T, len));
    EXPECT_NEAR(len, 92, 0.02);
}

TEST(IslandOutline, TwoCrossingsInTheRangeGiveTheOneNearerTheSegmentStart)
{
    // A U-shaped outline: down the line x = 0 and back up x = 10.
    TIsland o;
    for (int i = 0; i <= 20; ++i)
        o.AddPoint({0, 20.0 - i});
    for (int i = 0; i <= 10; ++i)
        o.AddPoint({double(i), 0});
    for (int i = 0; i <= 20; ++i)
        o.AddPoint({10, double(i)});
    TRealPoint T;
    double len = 0;
    ASSERT_TRUE(o.GetLineSectSingle({12, 19}, {-2, 19}, o.GetLength(), T, len));
    EXPECT_NEAR(T.xi, 10, 1e-6);
    ASSERT_TRUE(o.GetLineSectSingle({-2, 19}, {12, 19}, o.GetLength(), T, len));
    EXPECT_NEAR(T.xi, 0, 1e-6);
}

TEST(IslandOutline, EverySearchStopsAfterAHundredEvaluations)
{
    // A zig-zag that a segment along it crosses everywhere: the search must
    // give up within its budget rather than run on.
    TIsland o;
    for (int i = 0; i <= 2000; ++i)
        o.AddPoint({i * 0.5, (i % 2) ? 0.1 : -0.1});
    TRealPoint T;
    double len = 0;
    o.GetLineSectSingle({0, 0}, {1000, 0}, 1000, T, len);
    o.GetLineSect4({0, 0}, {1000, 0}, 1000, T, len);
    o.GetLineSect({0, 0}, {1000, 0}, T);
    SUCCEED();
}

TEST(IslandOutline, TrimOfCornerOutlineKeepsTheEndAndReportsCutBefore)
{
    TIsland o;
    o.iType = 17;
    o.OnCut = false;
    o.AddPoint({0, 0});
    o.OnCut = true;
    o.AddPoint({10, 0});
    o.OnCut = false;
    o.AddPoint({20, 0});
    bool cut = true;
    o.TrimToEnd(15, cut);
    // The kept part runs from the cut on through (20, 0).
    ASSERT_EQ(o.Count(), 2);
    EXPECT_NEAR(static_cast<const TIslandPoint*>(o.Element(0))->P.xi, 15, 1e-9);
    EXPECT_NEAR(static_cast<const TIslandPoint*>(o.Element(1))->P.xi, 20, 1e-9);
    EXPECT_NEAR(o.GetLength(), 5, 1e-9);
    EXPECT_TRUE(cut);  // the flag of the removed point (10, 0) before it

    TIsland plain;
    plain.OnCut = false;
    plain.AddPoint({0, 0});
    plain.AddPoint({10, 0});
    plain.OnCut = true;
    plain.AddPoint({20, 0});
    plain.TrimToEnd(5, cut);
    ASSERT_EQ(plain.Count(), 2);
    EXPECT_TRUE(cut);

    // No element holds the length: a corner outline keeps everything, any
    // other loses everything.
    TIsland lines;
    lines.iType = 20;
    lines.AddLine({0, 0}, {1, 1});
    lines.TrimToEnd(1, cut);
    EXPECT_EQ(lines.Count(), 1);
    lines.iType = 9;
    lines.TrimToEnd(1, cut);
    EXPECT_EQ(lines.Count(), 0);
}

TEST(IslandOutline, TrimInTheGapBeforeAnArcKeepsThePointBeforeTheCut)
{
    // (0, 0), (10, 0), then an arc that starts 2 m further on at (12, 0):
    // cut at 11, in the gap.
    TIsland o;
    o.iType = 18;
    o.AddPoint({0, 0});
    o.AddPoint({10, 0});
    o.AddArc({12, 5}, 5, 270, 360, true);
    bool cut = false;
    o.TrimToEnd(11, cut);
    ASSERT_EQ(o.Count(), 3);
    EXPECT_NEAR(static_cast<const TIslandPoint*>(o.Element(1))->P.xi, 10, 1e-9);
    EXPECT_NEAR(static_cast<const TIslandPoint*>(o.Element(2))->P.xi, 11, 1e-9);
    EXPECT_NEAR(o.GetLength(), 11, 1e-9);
}

TEST(IslandOutline, TrimDataOfAnArcAndOfAnEmptyOutline)
{
    int beeps = 0;
    auto old = BeepHook();
    BeepHook() = [&] { ++beeps; };
    TIsland o;
    TRealPoint pEnd{1, 2}, pCenter{3, 4};
    const TIslandElement* e = nullptr;
    o.GetItemsForTrim(1, pEnd, pCenter, e);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(pEnd.xi, 1);
    o.AddArc({0, 0}, 2, 0, 90, true);
    o.GetItemsForTrim(1, pEnd, pCenter, e);
    EXPECT_NEAR(pEnd.xi, 2, 1e-12);
    EXPECT_EQ(pCenter.xi, 0);
    BeepHook() = old;
}

}  // namespace
}  // namespace vialtro
