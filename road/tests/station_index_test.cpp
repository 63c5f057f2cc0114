// The cells of the point-to-station search: asking only the vertices that a
// point's cell lists gives the answer of asking every vertex, on points near
// and far, on the ties between two elements and beyond the road's ends, and
// the cells follow every change of the road.
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TProbe {
    double X, Y;
    std::string What;
};

// The point at offset off (positive to the right) from the axis at station s.
TProbe Beside(const TRoad& road, double s, double off, const std::string& what)
{
    double x = 0, y = 0, px = 0, py = 0;
    int k = 0, e = 0;
    const double az = road.ExtItemsofAxis(s, x, y, k, e, 0);
    px = x + off * std::cos(DegToRad(az - 90));
    py = y + off * std::sin(DegToRad(az - 90));
    return {px, py, what + " at " + std::to_string(s) + " offset " + std::to_string(off)};
}

// Points near and far from the axis, on the bisectors of corners, on the
// normals where two elements meet, at arc centres and beyond both ends.
std::vector<TProbe> Probes(const TRoad& road, uint32_t seed)
{
    std::vector<TProbe> probes;
    std::mt19937 rng(seed);
    auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); };
    const double end = road.EndXth();
    for (int k = 0; k < 1500; ++k)
        probes.push_back(Beside(road, uniform(0, end), uniform(-60, 60), "near"));
    for (int k = 0; k < 500; ++k)
        probes.push_back(Beside(road, uniform(0, end), uniform(-650, 650), "far"));
    for (double off : {-500.5, -499.5, 499.5, 500.5})
        for (int k = 0; k < 20; ++k)
            probes.push_back(Beside(road, uniform(0, end), off, "at the search radius"));
    // Beyond the ends, along the prolonged tangents and beside them.
    for (double d : {0.0, 5.0, 60.0, 99.0, 150.0, 400.0, 1000.0})
        for (double off : {-30.0, 0.0, 30.0}) {
            probes.push_back(Beside(road, -d, off, "before the start"));
            probes.push_back(Beside(road, end + d, off, "after the end"));
        }
    for (int i = 1; i < road.PICount() - 1; ++i) {
        const TRoadPI& pi = *road.iPI(i);
        // On both bisectors of the vertex: equidistant from its two straights
        // (a corner) or from the two halves of its group.
        double a, d, b, l;
        road.GetKorAngles(i, a, d, b, l);
        for (double r : {-40.0, -5.0, 5.0, 40.0, 300.0})
            probes.push_back({pi.X + r * std::cos(DegToRad(l)), pi.Y + r * std::sin(DegToRad(l)), "on a bisector"});
        // On the normals where two elements meet: equidistant from both.
        for (const auto& e : pi.Elements) {
            for (double off : {-25.0, -2.0, 2.0, 25.0})
                probes.push_back(Beside(road, e->Kilopos, off, "where two elements meet"));
            if (e->ElementType == ElementArc) {
                const auto& arc = dynamic_cast<const TGeneralCycleElement&>(*e);
                probes.push_back({arc.XO, arc.YO, "an arc centre"});
            }
        }
        // Halfway between two vertices, and beside the vertex itself.
        const TRoadPI& next = *road.iPI(i + 1);
        probes.push_back({(pi.X + next.X) / 2, (pi.Y + next.Y) / 2, "between two vertices"});
        probes.push_back({pi.X, pi.Y, "a vertex"});
    }
    return probes;
}

void ExpectSameAsScan(const TRoad& road, const std::vector<TProbe>& probes, const std::string& roadName)
{
    int found = 0;
    for (int flag : {-1, 0, 1})
        for (const TProbe& p : probes) {
            double d1 = 0, d2 = 0;
            const double s1 = road.KmPosOfPoint(p.X, p.Y, d1, flag);
            const double s2 = road.KmPosOfPointByScan(p.X, p.Y, d2, flag);
            // The same vertices are asked in the same order: the very same numbers.
            ASSERT_EQ(s1, s2) << roadName << ", " << p.What << ", flag " << flag;
            ASSERT_EQ(d1, d2) << roadName << ", " << p.What << ", flag " << flag;
            found += s1 != Undefined;
        }
    // The table is not one of points that no search finds.
    EXPECT_GT(found, static_cast<int>(probes.size()));
}

// A road of clothoid and basket groups with a corner without a curve at
// every seventh inner vertex.
void MixedRoad(TRoad& road, int vertices)
{
    test_road::BuildAccuracyRoad(road, 20261229, vertices, 5);
    for (int i = 7; i < road.PICount() - 1; i += 7) {
        road.iPI(i)->KorType = KorNone;
        road.iPI(i)->DefaultElements();
    }
    road.AutoDiaPlace = false;
    road.Calculate();
}

}  // namespace

TEST(StationIndex, AnswersAsTheScanOfEveryVertexOnATableOfPoints)
{
    TRoad road;
    MixedRoad(road, 120);
    ASSERT_TRUE(road.Calculated);
    ExpectSameAsScan(road, Probes(road, 5), "mixed road");
}

TEST(StationIndex, AnswersAsTheScanOnAClosedRoadAndOnShortRoads)
{
    // A closed ring of 24 legs around (0, 0): its first and last straights
    // are not prolonged.
    TRoad ring;
    for (int k = 0; k <= 24; ++k) {
        TRoadPI* pi = ring.NewPI();
        const double a = DegToRad(15.0 * (k % 24));
        pi->X = 400 * std::cos(a);
        pi->Y = 400 * std::sin(a);
        if (k > 0 && k < 24) {
            // Plain arcs: no clothoids.
            pi->KorType = KorClassic;
            pi->DefaultElements();
            for (int j : {0, 2}) {
                auto* t = dynamic_cast<TTransitionFields*>(pi->Element(j));
                ASSERT_NE(t, nullptr);
                t->R = 250;
                t->A = t->L = t->e = 0;
            }
            static_cast<TCycleElement*>(pi->Element(1))->R = 250;
        }
    }
    ring.AutoDiaPlace = false;
    ring.Calculate();
    ASSERT_TRUE(ring.Calculated);
    ASSERT_TRUE(ring.IsRoadClosed());
    ExpectSameAsScan(ring, Probes(ring, 6), "closed ring");

    for (int vertices : {3, 4}) {
        TRoad shortRoad;
        MixedRoad(shortRoad, vertices);
        ASSERT_TRUE(shortRoad.Calculated);
        ExpectSameAsScan(shortRoad, Probes(shortRoad, 7), std::to_string(vertices) + " vertices");
    }
}

TEST(StationIndex, FollowsEveryChangeOfTheRoad)
{
    TRoad road;
    MixedRoad(road, 60);
    ASSERT_TRUE(road.Calculated);
    const TProbe p = Beside(road, road.iPI(30)->KKiloPos, 12, "near vertex 30");
    double d = 0;
    ASSERT_NE(road.KmPosOfPoint(p.X, p.Y, d, 0), Undefined);
    auto expectScan = [&](const TRoad& r, const std::string& after) {
        for (const TProbe& q : Probes(r, 8)) {
            double d1 = 0, d2 = 0;
            ASSERT_EQ(r.KmPosOfPoint(q.X, q.Y, d1, 0), r.KmPosOfPointByScan(q.X, q.Y, d2, 0)) << after << ", " << q.What;
            ASSERT_EQ(d1, d2) << after << ", " << q.What;
        }
    };
    // A vertex moved by 3 m, with its recalculation.
    road.iPI(31)->X += 3;
    road.Calculate();
    ASSERT_TRUE(road.Calculated) << (road.RoadMsg.size() > 1 ? road.RoadMsg[1].Text : "");
    expectScan(road, "a moved vertex");
    // The whole road moved.
    road.Translate(5000, -3000, 0);
    expectScan(road, "a translation");
    // A vertex deleted.
    road.DeletePI(20);
    ASSERT_TRUE(road.Calculated);
    expectScan(road, "a deleted vertex");
    // A preview of a moved vertex, and a copy.
    road.Calculate(true);
    road.iPI(40)->X += 2;
    road.CalculatePreviewOf(40);
    ASSERT_TRUE(road.Calculated);
    expectScan(road, "a preview");
    std::unique_ptr<TCloneable> copy = road.CloneObject(nullptr);
    expectScan(dynamic_cast<TRoad&>(*copy), "a copy");
    // A corner moved while the road does not calculate by itself, and one
    // moved through the vertex list's setter.
    road.AutoCalculate = false;
    ASSERT_EQ(road.iPI(27)->KorType, KorNone);
    road.iPI(27)->SetX(road.iPI(27)->X + 800);
    expectScan(road, "a corner moved without a calculation");
    road.SetKorY(13, road.iPI(13)->Y - 800);
    expectScan(road, "a corner moved by the list's setter");
    road.AutoCalculate = true;
    // An uncalculated road has no stations.
    road.UnCalculate();
    EXPECT_EQ(road.KmPosOfPoint(p.X, p.Y, d, 0), Undefined);
}

TEST(StationIndex, AnswersAsTheScanWithAStraightTooLongForTheCells)
{
    // A 300 km straight in the middle of a road of 100 m legs: it is asked
    // for every point, beside the vertices of the point's cell.
    TRoad road;
    test_road::BuildAccuracyRoad(road, 20261229, 60, 5);
    for (int i = 30; i < road.PICount(); ++i) {
        road.iPI(i)->X += 300000;
        road.iPI(i)->Y += 20000;
    }
    road.AutoDiaPlace = false;
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    std::vector<TProbe> probes = Probes(road, 9);
    // Along the long straight, near both of its ends and in its middle.
    const double a = road.iPI(29)->CurveEnd(), b = road.iPI(30)->CurveStart();
    for (double s : {a + 1, a + 400, (a + b) / 2, b - 400, b - 1})
        for (double off : {-499.0, -20.0, 0.0, 20.0, 499.0})
            probes.push_back(Beside(road, s, off, "on the long straight"));
    ExpectSameAsScan(road, probes, "a long straight");
}
