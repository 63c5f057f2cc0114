// The transition value a ramp's curve is edited by, and the loop solvers
// whose clothoid shifts follow the radii they give.
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cubic_element.h"
#include "geometry/egg_curve.h"
#include "geometry/kloth_element.h"
#include "geometry/transition_curve.h"
#include "road/horiz.h"
#include "road/road_two_vertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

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
