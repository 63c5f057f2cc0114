// The clothoid values of the vertex data dialog: the list of curve kinds,
// the completion from the typed value, the suggested lengths and the
// writing into the vertex.
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/transition_curve.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/vertex_curve_values.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

TEST(VertexCurveValues, TheListOfCurveKindsAndBack)
{
    const int32_t kinds[] = {1, 22, 10, 2, 23, 20};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(KoryfhComboKorType(i), kinds[i]);
        EXPECT_EQ(KoryfhComboIndex(kinds[i]), i);
    }
    EXPECT_EQ(KoryfhComboKorType(-1), -1);
    EXPECT_EQ(KoryfhComboKorType(6), -1);
    EXPECT_EQ(KoryfhComboIndex(KorAuxiliary), -1);
}

TEST(VertexCurveValues, TypedLengthsCompleteParameterAndShift)
{
    TKloth k;
    k.R = 300;
    k.L1 = 60;
    k.L2 = 90;
    ASSERT_TRUE(CompleteClassic(k, 150, 1));
    EXPECT_NEAR(k.A1, 134.164, 1e-3);
    EXPECT_NEAR(k.A1, std::sqrt(300.0 * 60), 1e-9);
    EXPECT_NEAR(k.A2, std::sqrt(300.0 * 90), 1e-9);
    double A = 0, L = 60, e = 0;
    KlothParams(300, A, L, e, 1);
    EXPECT_NEAR(k.e1, e, 1e-12);
    // From the parameters and from the shifts the same group comes back.
    TKloth byA;
    byA.R = 300;
    byA.A1 = k.A1;
    byA.A2 = k.A2;
    ASSERT_TRUE(CompleteClassic(byA, 150, 0));
    EXPECT_NEAR(byA.L1, 60, 1e-9);
    TKloth byE;
    byE.R = 300;
    byE.e1 = k.e1;
    byE.e2 = k.e2;
    ASSERT_TRUE(CompleteClassic(byE, 150, 2));
    EXPECT_NEAR(byE.L2, 90, 1e-6);
}

TEST(VertexCurveValues, ValuesThatCannotBeMetFail)
{
    struct TCase {
        const char* What;
        double R, A1, A2, Beta;
        bool Ok;
    } cases[] = {
        {"a parameter above sqrt(pi) R", 100, 180, 30, 1, false},
        {"just below sqrt(pi) R", 100, 177, 30, 1, true},
        {"more turn than the deflection", 300, 250, 30, 170, false},
        {"both together too much", 300, 150, 150, 168, false},
        {"a parameter of 2 R", 100, 200, 30, 1, false},
    };
    for (const TCase& c : cases) {
        TKloth k;
        k.R = c.R;
        k.A1 = c.A1;
        k.A2 = c.A2;
        EXPECT_EQ(CompleteClassic(k, c.Beta, 0), c.Ok) << c.What;
    }
}

TEST(VertexCurveValues, SuggestedLengthsLieBetweenAThirdOfTheRadiusAndTheRadius)
{
    double lo = 0, hi = 0;
    // Deflection 30 degrees: g = 33.333.
    ClassicLengthRange(300, 150, lo, hi);
    EXPECT_NEAR(lo, 100, 1e-12);  // 62.83 raised to R / 3
    EXPECT_NEAR(hi, 300 * (200 - 150 * 10.0 / 9) / 73.2112655, 1e-9);
    ClassicLengthRange(300, 60, lo, hi);  // large deflection: both capped at R
    EXPECT_NEAR(lo, 300 * (200 - 60 * 10.0 / 9) / 159.154925, 1e-9);
    EXPECT_EQ(hi, 300);
    ClassicLengthRange(300, 179, lo, hi);
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 100);

    TKloth k;
    SuggestClassicLengths(k, 150, 0, 250);
    EXPECT_EQ(k.R, 250);
    ClassicLengthRange(250, 150, lo, hi);
    EXPECT_NEAR(k.L1, (lo + hi) / 2, 1e-12);
    EXPECT_NEAR(k.A2, std::sqrt(250 * k.L2), 1e-9);
    SuggestClassicLengths(k, 150, 2, 999);
    EXPECT_NEAR(k.L2, hi, 1e-12);
    SuggestClassicLengths(k, 150, 1, 999);
    EXPECT_NEAR(k.L1, lo, 1e-12);
}

TEST(VertexCurveValues, ApplyWritesTheGroupAndReleasesTheAuxiliaryVertex)
{
    TRoad road;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {300.0, 0.0}, {600.0, 120.0}, {900.0, 100.0}, {1200.0, 300.0}}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road.iPI(2)->KorType = KorAuxiliary;
    road.iPI(2)->DefaultElements();
    TKloth k;
    k.R = 500;
    k.L1 = 80;
    k.L2 = 60;
    ASSERT_TRUE(CompleteClassic(k, 160, 1));
    EXPECT_FALSE(ApplyClassic(road, *road.iPI(0), k));
    EXPECT_FALSE(ApplyClassic(road, *road.iPI(4), k));
    ASSERT_TRUE(ApplyClassic(road, *road.iPI(1), k));
    const TRoadPI& v = *road.iPI(1);
    EXPECT_EQ(v.KorType, KorClassic);
    EXPECT_EQ(road.iPI(2)->KorType, KorClassic);
    const TKloth back = ClassicOfVertex(v);
    EXPECT_EQ(back.R, 500);
    EXPECT_EQ(back.A1, k.A1);
    EXPECT_EQ(back.L2, 60);
    EXPECT_EQ(back.e2, k.e2);
    const auto* arc = static_cast<const TCycleElement*>(v.Element(1));
    EXPECT_EQ(arc->e1, k.e1);
    EXPECT_EQ(static_cast<const TKlothElement*>(v.Element(2))->R, 500);
    road.Calculate();
    EXPECT_TRUE(road.Calculated);
}

TEST(VertexCurveValues, ParabolaFromProjectionsOrCurveLengthsAndWrittenWithItsType)
{
    TKloth k;
    k.R = 400;
    k.ParabolaType = 0;
    k.L1 = 70;
    k.L2 = 50;
    ASSERT_TRUE(CompleteCubic(k, 1, true, false));
    EXPECT_NEAR(k.LL1, TransitionLengthAtXR(70, 400, 0), 1e-12);
    EXPECT_GT(k.LL1, 70);
    // The curve lengths typed give the projections back.
    TKloth byLL;
    byLL.R = 400;
    byLL.LL1 = k.LL1;
    byLL.LL2 = k.LL2;
    ASSERT_TRUE(CompleteCubic(byLL, 1, false, true));
    EXPECT_NEAR(byLL.L1, 70, 1e-6);
    EXPECT_NEAR(byLL.A2, k.A2, 1e-6);
    // A curve length the series cannot reach fails.
    TKloth tooLong;
    tooLong.R = 10;
    tooLong.LL1 = tooLong.LL2 = 1000;
    EXPECT_FALSE(CompleteCubic(tooLong, 1, false, true));

    TRoad road;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {400.0, 0.0}, {800.0, 150.0}}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    k.ParabolaType = 3;
    ASSERT_TRUE(CompleteCubic(k, 1, true, false));
    ASSERT_TRUE(ApplyCubic(road, *road.iPI(1), k));
    EXPECT_EQ(road.iPI(1)->KorType, KorCubic);
    const TKloth back = CubicOfVertex(*road.iPI(1));
    EXPECT_EQ(back.ParabolaType, 3);
    EXPECT_EQ(back.L1, 70);
    EXPECT_NEAR(back.LL1, k.LL1, 1e-12);
}
