// Turning the side after a vertex and the deflection of a road.
#include "core/message_box.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_reshape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

void Polygon(TRoad& Road, const std::vector<TRealPoint>& Points)
{
    for (const TRealPoint& p : Points) {
        TRoadPI* pi = Road.NewPI();
        pi->X = p.xi;
        pi->Y = p.yi;
    }
    Road.Calculate();
}

// The polygon with a clothoid group of radius R (clothoids A = 0.4 R) at
// every inner vertex.
void Curved(TRoad& Road, const std::vector<TRealPoint>& Points, double R)
{
    for (const TRealPoint& p : Points) {
        TRoadPI* pi = Road.NewPI();
        pi->X = p.xi;
        pi->Y = p.yi;
    }
    for (int i = 1; i + 1 < Road.PICount(); ++i) {
        TRoadPI* pi = Road.iPI(i);
        pi->KorType = KorClassic;
        pi->DefaultElements();
        auto* arc = static_cast<TCycleElement*>(pi->Element(1));
        arc->R = R;
        for (int k : {0, 2}) {
            auto* t = static_cast<TKlothElement*>(pi->Element(k));
            t->R = R;
            t->A = 0.4 * R;
            KlothParams(R, t->A, t->L, t->e, 0);
        }
        arc->e1 = static_cast<TKlothElement*>(pi->Element(0))->e;
        arc->e2 = static_cast<TKlothElement*>(pi->Element(2))->e;
    }
    Road.Calculate();
}

TRealPoint At(const TRoad& Road, int i) { return {Road.iPI(i)->X, Road.iPI(i)->Y}; }

// The cross product of (b - a) and (c - a): 0 when c lies on the line ab.
double Cross(TRealPoint a, TRealPoint b, TRealPoint c)
{
    return (b.xi - a.xi) * (c.yi - a.yi) - (b.yi - a.yi) * (c.xi - a.xi);
}

// The messages shown while it lives.
struct TShownMessages {
    std::vector<std::string> Texts;
    TMessageBoxHandler Previous;
    TShownMessages()
    {
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Texts.push_back(r.Text);
            return 0;
        });
    }
    ~TShownMessages() { SetMessageBoxHandler(Previous); }
};

TEST(RoadRotateTangent, TheTurnedSideTakesTheAngleAndItsVerticesStayOnTheNeighbouringSides)
{
    const std::vector<TRealPoint> zigzag{{0, 0}, {300, 150}, {600, 0}, {900, 150}};
    for (int pivot : {RotateAboutSideMiddle, RotateAboutCurrentVertex, RotateAboutNextVertex}) {
        TRoad road;
        Polygon(road, zigzag);
        const double before = PointBearing(At(road, 1), At(road, 2));
        ASSERT_TRUE(RotateNextTangent(road, 1, 5, pivot)) << pivot;
        EXPECT_NEAR(NormalizeAngle360(PointBearing(At(road, 1), At(road, 2)) - before), 5, 1e-9) << pivot;
        // Vertices 1 and 2 slid along the sides from 0 and to 3.
        EXPECT_NEAR(Cross(zigzag[0], zigzag[1], At(road, 1)), 0, 1e-6) << pivot;
        EXPECT_NEAR(Cross(zigzag[2], zigzag[3], At(road, 2)), 0, 1e-6) << pivot;
        EXPECT_EQ(road.iPI(0)->X, 0);
        EXPECT_EQ(road.iPI(3)->X, 900);
        EXPECT_TRUE(road.Calculated);
        if (pivot == RotateAboutCurrentVertex) {
            EXPECT_EQ(road.iPI(1)->X, 300);
        }
        if (pivot == RotateAboutNextVertex) {
            EXPECT_EQ(road.iPI(2)->X, 600);
        }
    }
}

TEST(RoadRotateTangent, TheFirstAndTheLastSideMoveTheirEndVertexFreely)
{
    TRoad road;
    Polygon(road, {{0, 0}, {300, 150}, {600, 0}});
    ASSERT_TRUE(RotateNextTangent(road, 0, -10, RotateAboutNextVertex));
    EXPECT_NEAR(PointDistance(At(road, 0), At(road, 1)), std::hypot(300, 150), 1e-9);
    EXPECT_NEAR(PointBearing(At(road, 1), At(road, 0)), NormalizeAngle360(PointBearing({300, 150}, {0, 0}) - 10), 1e-9);
    ASSERT_TRUE(RotateNextTangent(road, 1, 10, RotateAboutCurrentVertex));
    EXPECT_NEAR(PointDistance(At(road, 1), At(road, 2)), std::hypot(300, 150), 1e-9);
}

TEST(RoadRotateTangent, AParallelNeighbourOrAMissingCentreChangesNothing)
{
    TRoad road;
    Polygon(road, {{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    // Turned by 90 degrees the middle side would run along its neighbours.
    EXPECT_FALSE(RotateNextTangent(road, 1, 90, RotateAboutSideMiddle));
    // The first vertex has no curve to turn about, nor has the last.
    EXPECT_FALSE(RotateNextTangent(road, 0, 5, RotateAboutCurrentCentre));
    EXPECT_FALSE(RotateNextTangent(road, 2, 5, RotateAboutNextCentre));
    EXPECT_FALSE(RotateNextTangent(road, 3, 5, RotateAboutSideMiddle));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(road.iPI(i)->X, (i == 0 ? 0.0 : i < 3 ? 100.0 : 200.0));
        EXPECT_EQ(road.iPI(i)->Y, (i < 2 ? 0.0 : 100.0));
    }
}

TEST(RoadRotateTangent, TurningAboutACurveCentreKeepsTheSidesDistanceFromIt)
{
    TRoad road;
    Curved(road, {{0, 0}, {400, 100}, {800, 0}, {1200, 100}}, 300);
    ASSERT_TRUE(road.Calculated);
    const TRealPoint centre = road.iPI(1)->GetCircleCenter();
    TRealPoint foot;
    const double before = std::fabs(PerpFootOnLine(At(road, 1), At(road, 2), centre, foot));
    ASSERT_TRUE(RotateNextTangent(road, 1, 3, RotateAboutCurrentCentre));
    EXPECT_NEAR(std::fabs(PerpFootOnLine(At(road, 1), At(road, 2), centre, foot)), before, 1e-6);
    EXPECT_NEAR(NormalizeAngle360(PointBearing(At(road, 1), At(road, 2)) - PointBearing({400, 100}, {800, 0})), 3,
                1e-9);
}

TEST(RoadDeflection, AStraightRoadGetsThreeCurvesAndItsAxisLeavesByTheShiftToTheRight)
{
    TShownMessages shown;
    TRoad road;
    Polygon(road, {{0, 0}, {2000, 0}});
    CreateConnectedBreak(road, 1000, 200, 7, false, nullptr);
    EXPECT_TRUE(shown.Texts.empty());
    ASSERT_EQ(road.PICount(), 5);
    ASSERT_TRUE(road.Calculated);
    // The middle vertex is on the right of the eastward road, the two others
    // on the old line.
    EXPECT_LT(road.iPI(2)->Y, 0);
    EXPECT_NEAR(road.iPI(1)->Y, 0, 1e-9);
    EXPECT_NEAR(road.iPI(3)->Y, 0, 1e-9);
    EXPECT_NEAR(road.iPI(2)->KKiloPos, 1000, 0.5);
    double lowest = 0;
    for (double s = 0; s <= road.EndXth(); s += 0.5) {
        TRealPoint p;
        road.ItemsofAxis(s, p);
        lowest = std::min(lowest, p.yi);
    }
    std::printf("deepest axis point %.4f m right of the old line\n", -lowest);
    EXPECT_NEAR(-lowest, 7, 0.5);
    EXPECT_NEAR(road.iPI(-1)->X, 2000, 1e-9);

    // With the side reversed the shift goes left.
    TRoad left;
    Polygon(left, {{0, 0}, {2000, 0}});
    CreateConnectedBreak(left, 1000, 200, 7, true, nullptr);
    ASSERT_EQ(left.PICount(), 5);
    EXPECT_GT(left.iPI(2)->Y, 0);
}

TEST(RoadDeflection, AStationOutOfReachOrNoShiftWarnsAndChangesNothing)
{
    struct TCase {
        double Xth, R, Deflection;
        const char* Ending;
    };
    for (const TCase& c : std::vector<TCase>{{1999.5, 200, 7, " "},   // within 1 m of the end
                                             {-1900, 200, 7, " "},    // back from the end to the start
                                             {1000, 200, 0, " "},     // no shift
                                             {1000, 0, 7, " "},       // no radius
                                             {5000, 200, 7, " #1"}})  // beyond the axis
    {
        TShownMessages shown;
        TRoad road;
        Polygon(road, {{0, 0}, {2000, 0}});
        CreateConnectedBreak(road, c.Xth, c.R, c.Deflection, false, nullptr);
        EXPECT_EQ(road.PICount(), 2) << c.Xth;
        ASSERT_EQ(shown.Texts.size(), 1u) << c.Xth;
        EXPECT_EQ(shown.Texts[0], std::string("Δεν μπορεί να γίνει εκτροπή εντός των ορίων του κλάδου.") + c.Ending)
            << c.Xth;
    }
}

TEST(RoadDeflection, ACurveTighterThanTwiceTheRadiusIsRefused)
{
    TShownMessages shown;
    TRoad road;
    Curved(road, {{0, 0}, {1000, 0}, {2000, 1000}}, 300);
    ASSERT_TRUE(road.Calculated);
    // In the arc of radius 300 a deflection of radius 200 (needing 400) is
    // refused, of radius 140 it is not.
    const TRoadPI* pi = road.iPI(1);
    const double inside = (pi->CurveStart() + pi->CurveEnd()) / 2;
    CreateConnectedBreak(road, inside, 200, 3, false, nullptr);
    ASSERT_EQ(shown.Texts.size(), 1u);
    EXPECT_EQ(shown.Texts[0], "Δεν μπορεί να γίνει εκτροπή σε περιοχή με μεγάλη καμπυλότητα.");
    EXPECT_EQ(road.PICount(), 3);
    // Its own vertex lies between the new ones: it goes, the middle one
    // takes its place.
    CreateConnectedBreak(road, inside, 140, 3, false, nullptr);
    EXPECT_EQ(shown.Texts.size(), 1u);
    EXPECT_GT(road.PICount(), 3);
    for (int i = 0; i < road.PICount(); ++i)
        EXPECT_FALSE(road.iPI(i)->X == 1000 && road.iPI(i)->Y == 0) << i;
}

}  // namespace
