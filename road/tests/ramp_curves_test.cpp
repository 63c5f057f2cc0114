// The transition value a ramp's curve is edited by, and the loop solvers
// whose clothoid shifts follow the radii they give.
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cubic_element.h"
#include "geometry/egg_curve.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "geometry/transition_curve.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_two_vertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    ~TPlanProject()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TPrefs& Prefs() { return *Project->Prefs; }
};

// The clothoid's shift on R from its parameter.
double Shift(double R, double A)
{
    double L = 0, e = 0;
    KlothParams(R, A, L, e, 0);
    return e;
}

}  // namespace

TEST(RampCurveValues, TheEditedClothoidValueIsStoredAndTheOtherTwoCompletedOnTheRadius)
{
    TPlanProject p;
    for (int editType : {0, 1, 2}) {
        p.Prefs().KlothEditType = editType;
        TKlothElement k;
        k.R = 300;
        const double typed = editType == 0 ? 120 : editType == 1 ? 48 : 0.32;
        ASSERT_TRUE(p.Plan().PutToKloth(k, typed)) << editType;
        EXPECT_DOUBLE_EQ(p.Plan().GetFromKloth(k), typed) << editType;
        EXPECT_NEAR(k.A * k.A, k.R * k.L, 1e-6) << editType;
        EXPECT_NEAR(k.e, Shift(300, k.A), 1e-9) << editType;
    }
    // Another edit type: nothing read, nothing stored; a value the radius
    // does not allow (A of twice the radius) leaves the element as it was.
    TKlothElement k;
    k.R = 300;
    k.A = 100;
    p.Prefs().KlothEditType = 3;
    EXPECT_EQ(p.Plan().GetFromKloth(k), 0);
    EXPECT_FALSE(p.Plan().PutToKloth(k, 50));
    p.Prefs().KlothEditType = 0;
    EXPECT_FALSE(p.Plan().PutToKloth(k, 600));
    EXPECT_FALSE(p.Plan().PutToKloth(k, std::nan("")));
    EXPECT_EQ(k.A, 100);
    EXPECT_EQ(k.L, 0);
}

TEST(RampCurveValues, ATypedParabolaLengthIsStoredAsItsProjectionUnlessLengthsAreProjections)
{
    TPlanProject p;
    p.Prefs().KlothEditType = 1;
    p.Prefs().DefaultParabolaType = 0;
    p.Prefs().ParabLengthAccurate = false;
    TCubicElement c;
    c.R = 150;
    p.Prefs().ParabProjection = false;
    ASSERT_TRUE(p.Plan().PutToCubic(c, 80));
    const double x = TransitionXAtLengthR(80, 150, 0, false);
    EXPECT_LT(x, 80 - 1e-3);
    EXPECT_DOUBLE_EQ(c.L, x);
    double A = 0, L = x, e = 0;
    ASSERT_TRUE(TransitionParams(150, A, L, e, 1, 0));
    EXPECT_DOUBLE_EQ(c.A, A);
    EXPECT_DOUBLE_EQ(c.e, e);
    p.Prefs().ParabProjection = true;
    ASSERT_TRUE(p.Plan().PutToCubic(c, 80));
    EXPECT_DOUBLE_EQ(c.L, 80);
    // The projection is for lengths only: a parameter is stored as typed.
    p.Prefs().ParabProjection = false;
    p.Prefs().KlothEditType = 0;
    ASSERT_TRUE(p.Plan().PutToCubic(c, 90));
    EXPECT_DOUBLE_EQ(c.A, 90);
}

TEST(LoopSolvers, TheRadiiAgreeWithTheShiftsOfTheirOwnClothoids)
{
    const double d = 220, g1 = 40, g2 = 65, A1 = 90, A2 = 110;
    int passes = 0;
    const double R1 = 180;
    const double R2 = LoopR2FromR1TwoAngles(R1, d, g1, g2, Shift(R1, A1), 0, A2, 0, 0, 1e-7, &passes);
    EXPECT_LT(passes, 51);
    EXPECT_NEAR(SecondRadiusForConsecutiveCurves(R1, d, g1, g2, Shift(R1, A1), Shift(R2, A2)), R2, 1e-5);

    double r1 = 0, r2 = 0, E = 0;
    LoopSelectR1R2OfDblKor(d, g1, g2, 0, 0, A1, A2, 0, 0, r1, r2, E, 0, 1e-7, &passes);
    EXPECT_LT(passes, 51);
    double s1 = 0, s2 = 0, F = 0;
    SelectRadiiOfDoubleCurve(d, g1, g2, Shift(r1, A1), Shift(r2, A2), s1, s2, F);
    EXPECT_NEAR(s1, r1, 1e-5);
    EXPECT_NEAR(s2, r2, 1e-5);
    EXPECT_NEAR(E, F, 1e-5);

    LoopSelectR1R2OfEgg(d, g1, g2, 0, 0, A1, 0, A2, 0, r1, r2, E, 0, 1e-7, &passes);
    EXPECT_LT(passes, 51);
    SelectRadiiOfEggCurve(d, g1, g2, Shift(r1, A1), Shift(r2, A2), s1, s2, F);
    EXPECT_NEAR(s1, r1, 1e-5);
    EXPECT_NEAR(s2, r2, 1e-5);
    EXPECT_NEAR(F, E, 1e-5);
    EXPECT_GT(r1, r2);  // the smaller deflection has the greater radius
}

TEST(LoopSolvers, ShiftsThatNeverSettleStopAfter51PassesWithTheLastRadii)
{
    const double d = 220, g1 = 40, g2 = 65, A1 = 90, A2 = 110;
    // A tolerance no change is strictly below: every solver makes 51 passes
    // and answers the radii of the last one (here the settled radii).
    int passes = 0;
    const double settled = LoopR2FromR1TwoAngles(180, d, g1, g2, Shift(180, A1), 0, A2, 0, 0);
    EXPECT_NEAR(LoopR2FromR1TwoAngles(180, d, g1, g2, Shift(180, A1), 0, A2, 0, 0, 0, &passes), settled, 1e-6);
    EXPECT_EQ(passes, 51);
    double r1 = 0, r2 = 0, E = 0, q1 = 0, q2 = 0, F = 0;
    LoopSelectR1R2OfDblKor(d, g1, g2, 0, 0, A1, A2, 0, 0, q1, q2, F, 0);
    LoopSelectR1R2OfDblKor(d, g1, g2, 0, 0, A1, A2, 0, 0, r1, r2, E, 0, 0, &passes);
    EXPECT_EQ(passes, 51);
    EXPECT_NEAR(r1, q1, 1e-6);
    EXPECT_NEAR(r2, q2, 1e-6);
    LoopSelectR1R2OfEgg(d, g1, g2, 0, 0, A1, 0, A2, 0, q1, q2, F, 0);
    LoopSelectR1R2OfEgg(d, g1, g2, 0, 0, A1, 0, A2, 0, r1, r2, E, 0, 0, &passes);
    EXPECT_EQ(passes, 51);
    EXPECT_NEAR(r1, q1, 1e-6);
    // One pass only when the shifts are already those of the radii.
    LoopR2FromR1TwoAngles(180, d, g1, g2, Shift(180, A1), Shift(settled, A2), A2, 0, 0, 1e-7, &passes);
    EXPECT_LE(passes, 2);
}

namespace {

// Road A east along y = 0 from x = -1000, road B north along x = 0 from
// y = -1000; they cross at the origin at both roads' station 1000.
struct TCrossingRoads : TPlanProject {
    TRoad* A = Road({{-1000, 0}, {1000, 0}});
    TRoad* B = Road({{0, -1000}, {0, 1000}});
    TRoad* Road(std::initializer_list<std::pair<double, double>> points)
    {
        TRoad* road = Plan().NewRoad(true);
        for (auto [x, y] : points) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        return road;
    }
};

}  // namespace

TEST(RampVertices, TheFirstPlacementPutsTheEndsAtTheTangentLengthsOnTheirLines)
{
    TCrossingRoads t;
    TDirectRampOptions o;
    DefaultDirectRampOptions(o);
    // A ramp in the north-east quarter, its ends 10 m off the axes (A's
    // left, B's right): K1 on A before K2, K3 on B after it.
    double K1X = 0, K1Y = 0, K2X = 60, K2Y = 60, K3X = 0, K3Y = 0;
    t.Plan().InitK1toK3ofRamp(*t.A, *t.B, true, 0, 1, 1, -1, 1, o, K1X, K1Y, K2X, K2Y, K3X, K3Y, -10, 10);
    const double T1 = o.TangentLength(90, true, false, false) - o.D1Length;
    const double T3 = o.TangentLength(90, false, false, false) - o.D1Length;
    // The roads are straight: the ends lie on the offset lines, and K2 at the
    // crossing of their directions.
    EXPECT_NEAR(K1Y, 10, 1e-6);
    EXPECT_NEAR(K3X, 10, 1e-6);
    EXPECT_NEAR(K2X, K3X, 1e-6);
    EXPECT_NEAR(K2Y, K1Y, 1e-6);
    // After the first pass K2 sits at (10, 10): the ends at T from there.
    EXPECT_NEAR(K1X, 10 - T1, 1e-6);
    EXPECT_NEAR(K3Y, 10 + T3, 1e-6);
}

TEST(RampVertices, RefinementLeavesTheEndsAtTheTangentLengthsOfTheFinalAngle)
{
    TCrossingRoads t;
    TDirectRampOptions o;
    DefaultDirectRampOptions(o);
    double K1X = -100, K1Y = 10, K2X = 15, K2Y = 12, K3X = 10, K3Y = 120;
    t.Plan().RefineRampVertices(*t.A, *t.B, true, false, false, 1, -1, -1, 1, o, K1X, K1Y, K2X, K2Y, K3X, K3Y, -10,
                                10);
    const double gamma = AngleDifference(AngleOfVector(K1X - K2X, K1Y - K2Y), AngleOfVector(K3X - K2X, K3Y - K2Y));
    const double T1 = o.TangentLength(180 - gamma, true, false, false);
    const double T3 = o.TangentLength(180 - gamma, false, false, false);
    EXPECT_NEAR(std::hypot(K1X - K2X, K1Y - K2Y), T1, 1e-5);
    EXPECT_NEAR(std::hypot(K3X - K2X, K3Y - K2Y), T3, 1e-5);
    EXPECT_NEAR(K1Y, 10, 1e-6);
    EXPECT_NEAR(K3X, 10, 1e-6);
}

TEST(RampVertices, TheChordAtADistanceFromTheCrossingAndItsMissingEnd)
{
    TCrossingRoads t;
    TRealPoint K1, K3;
    ASSERT_TRUE(t.Plan().FindChordAtDistance(*t.A, *t.B, 0, 0, 1, 1, {0, 0}, 50, K1, K3, Undefined, Undefined));
    // Equal offsets l from the crossing: the chord is l / sqrt 2 away.
    EXPECT_NEAR(K1.xi, 50 * std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(K1.yi, 0, 1e-9);
    EXPECT_NEAR(K3.yi, 50 * std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(std::fabs(SignedDistToLineXY(K1.xi, K1.yi, K3.xi, K3.yi, 0, 0)), 50, 1e-4);
    // A road without the line asked gives no chord.
    EXPECT_FALSE(t.Plan().FindChordAtDistance(*t.A, *t.B, 0, 977, 1, 1, {0, 0}, 50, K1, K3, Undefined, Undefined));
}

namespace {

// The quarter dialog scripted: the request kept, the quarters answered and
// each quarter's ramp width marked in the options.
struct TScriptedQuarters {
    TInterQuarterDialog Saved = InterQuarterDialog();
    std::vector<TInterQuarterRequest> Requests;
    int Answer = 0;
    TScriptedQuarters()
    {
        InterQuarterDialog() = [this](const TInterQuarterRequest& r, TDirectRampOptions (&O)[4],
                                      TLoopOptions (&L)[4]) {
            Requests.push_back(r);
            for (int q = 0; q < 4; ++q) {
                O[q].DstRoadWidth = 10 + q;
                L[q].DstRoadWidth = 20 + q;
            }
            return Answer;
        };
    }
    ~TScriptedQuarters() { InterQuarterDialog() = Saved; }
};

}  // namespace

TEST(InterQuarters, ACrossingNearRoad1sStartOffersQuarters3And4Only)
{
    TCrossingRoads t;
    TScriptedQuarters dialog;
    TRoad* nearStart = t.Road({{-30, 0}, {1000, 0}});
    TDirectRampOptions O[4];
    TLoopOptions L[4];
    bool flipped = true;
    dialog.Answer = 15;
    EXPECT_EQ(t.Plan().AskForInterQuarter(*nearStart, *t.B, 15, 0, 0, false, flipped, O[0], O[1], O[2], O[3], L[0],
                                          L[1], L[2], L[3]),
              12);
    ASSERT_EQ(dialog.Requests.size(), 1u);
    EXPECT_EQ(dialog.Requests[0].Available, 12);
    EXPECT_EQ(dialog.Requests[0].Quarter, 12);
    EXPECT_FALSE(flipped);  // B starts south, on A's right
    // Far from the ends all four are offered; the labels sit between the
    // roads' points 50 m either side (quarter 1 between A's west and B's
    // north point).
    EXPECT_EQ(t.Plan().AskForInterQuarter(*t.A, *t.B, 2, 0, 0, false, flipped, O[0], O[1], O[2], O[3], L[0], L[1],
                                          L[2], L[3]),
              15);
    const TInterQuarterRequest& r = dialog.Requests.back();
    EXPECT_EQ(r.Available, 15);
    EXPECT_EQ(r.Quarter, 2);
    EXPECT_NEAR(r.Labels[0].xi, -25, 1e-6);
    EXPECT_NEAR(r.Labels[0].yi, 25, 1e-6);
    EXPECT_NEAR(r.Labels[2].xi, 25, 1e-6);
    EXPECT_NEAR(r.Labels[2].yi, 25, 1e-6);
    EXPECT_EQ(O[3].DstRoadWidth, 13);
    EXPECT_NE(L[3].DstRoadWidth, 23);  // direct ramps: the loop options stay
    // Road 2 running south starts on road 1's left.
    TRoad* south = t.Road({{0, 1000}, {0, -1000}});
    t.Plan().AskForInterQuarter(*t.A, *south, 15, 0, 0, true, flipped, O[0], O[1], O[2], O[3], L[0], L[1], L[2],
                                L[3]);
    EXPECT_TRUE(flipped);
    EXPECT_NEAR(dialog.Requests.back().Labels[0].yi, 25, 1e-6);
    EXPECT_EQ(L[0].DstRoadWidth, 20);
}

TEST(InterQuarters, CancellingLeavesTheOptionsAndWithoutADialogNothingIsChosen)
{
    TCrossingRoads t;
    TDirectRampOptions O[4];
    TLoopOptions L[4];
    bool flipped = false;
    {
        TScriptedQuarters dialog;
        dialog.Answer = 0;
        EXPECT_EQ(t.Plan().AskForInterQuarter(*t.A, *t.B, 15, 0, 0, false, flipped, O[0], O[1], O[2], O[3], L[0],
                                              L[1], L[2], L[3]),
                  0);
        EXPECT_EQ(O[0].DstRoadWidth, TDirectRampOptions().DstRoadWidth);
    }
    const TInterQuarterDialog saved = InterQuarterDialog();
    InterQuarterDialog() = nullptr;
    EXPECT_EQ(t.Plan().AskForInterQuarter(*t.A, *t.B, 15, 0, 0, false, flipped, O[0], O[1], O[2], O[3], L[0], L[1],
                                          L[2], L[3]),
              0);
    InterQuarterDialog() = saved;
}

TEST(RoadEnds, ADivergeAndMergeNeedsThirtyDegreesAndAnEndStrictlyInsideTheDeck)
{
    TCrossingRoads t;
    const double deck = std::fabs(t.A->ParLineByID(101)->GetWidthAtXth(1000));
    ASSERT_GT(deck, 2);
    // A road ending 1 m left of A's axis, its first leg at the angle given.
    struct TCase {
        double Angle, EndOffset;
        bool Applies;
    };
    const std::vector<TCase> cases = {
        {29, 1, false}, {30, 1, true}, {90, 1, true}, {150, 1, true}, {151, 1, false},
        {90, deck, false}, {90, deck - 0.01, true}, {90, -1, true},
    };
    for (const TCase& c : cases) {
        const double a = DegToRad(c.Angle);
        TRoad* R = t.Road({{0, c.EndOffset}, {200 * std::cos(a), c.EndOffset + 200 * std::sin(a)}});
        EXPECT_EQ(t.Plan().CanDetectDivergeAndMerge(*t.A, *R->iPI(0)), c.Applies) << c.Angle << " " << c.EndOffset;
        // As the road's last vertex the same end applies the same way.
        TRoad* Rr = t.Road({{200 * std::cos(a), c.EndOffset + 200 * std::sin(a)}, {0, c.EndOffset}});
        EXPECT_EQ(t.Plan().ShowDetectDivergeAndMergeItem(*t.A, *Rr), c.Applies) << c.Angle << " " << c.EndOffset;
        EXPECT_EQ(t.Plan().ShowDetectDivergeAndMergeItem(*Rr, *t.A), c.Applies) << c.Angle << " " << c.EndOffset;
    }
    // An inner vertex is no road end; a main road not calculated applies to
    // nothing.
    TRoad* M = t.Road({{-100, 1}, {0, 1}, {0, 200}});
    EXPECT_FALSE(t.Plan().CanDetectDivergeAndMerge(*t.A, *M->iPI(1)));
    t.A->Calculated = false;
    TRoad* R = t.Road({{0, 1}, {0, 200}});
    EXPECT_FALSE(t.Plan().CanDetectDivergeAndMerge(*t.A, *R->iPI(0)));
}
