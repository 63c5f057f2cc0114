// The basket curve group of a vertex: its geometry checked in closed form on
// both turning sides, the plain-arc case, the input and overlap checks and
// the degenerate corners.
#include "geometry/cycle_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace vialtro;

namespace {

TRoadPI* AddVertex(TRoad& road, double x, double y)
{
    TRoadPI* pi = road.NewPI();
    pi->X = x;
    pi->Y = y;
    return pi;
}

struct TBasket {
    double R1, R, R3, p1, p3;
};

// The basket elements of a vertex with the given radii and shifts.
void SetBasket(TRoadPI& pi, const TBasket& b)
{
    pi.KorType = KorKanistr;
    pi.DefaultElements();
    static_cast<TCycleSideElement*>(pi.Element(0))->R = b.R1;
    auto* m = static_cast<TCycleElement*>(pi.Element(1));
    m->R = b.R;
    m->e1 = b.p1;
    m->e2 = b.p3;
    static_cast<TCycleSideElement*>(pi.Element(2))->R = b.R3;
}

// Three vertices: from (0, 0) east for `leg`, then turning by `turn` degrees
// (left positive) for `leg` again.
TRoadPI& ThreeVertexRoad(TRoad& road, double turn, const TBasket& b, double leg = 1000)
{
    AddVertex(road, 0, 0);
    TRoadPI* v = AddVertex(road, leg, 0);
    AddVertex(road, leg + leg * std::cos(DegToRad(turn)), leg * std::sin(DegToRad(turn)));
    SetBasket(*v, b);
    return *v;
}

bool HasText(const TRoad& road, const std::string& part)
{
    for (const TRoadMessage& m : road.RoadMsg)
        if (m.Text.find(part) != std::string::npos)
            return true;
    return false;
}

double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// The distance of a point from the line through p along direction deg.
double OffLine(TRealPoint p, double deg, double x, double y)
{
    return std::fabs(-(x - p.xi) * std::sin(DegToRad(deg)) + (y - p.yi) * std::cos(DegToRad(deg)));
}

TEST(BasketCurve, GeometryHoldsInClosedFormOnBothTurningSides)
{
    struct TCase {
        double turn;
        TBasket b;
    };
    const TCase cases[] = {
        {50, {400, 200, 400, 2, 2}},    {-50, {400, 200, 400, 2, 2}},   {70, {600, 250, 350, 5, 1.5}},
        {-70, {600, 250, 350, 5, 1.5}}, {35, {300, 200, 900, 0.5, 6}},  {-35, {300, 200, 900, 0.5, 6}},
        {80, {150, 300, 500, -3, 4}},   {-80, {150, 300, 500, -3, 4}},
        // The middle centre's foot on the leaving tangent lies beyond the
        // vertex although the last arc turns by less than half the
        // deflection: the foot's side must come from its position.
        {61.61, {962.37, 325.33, 1270.74, 6.03, 231.87}},
        {-61.61, {962.37, 325.33, 1270.74, 6.03, 231.87}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.turn);
        TRoad road;
        TRoadPI& v = ThreeVertexRoad(road, c.turn, c.b);
        road.Calculate();
        ASSERT_TRUE(road.Calculated);
        ASSERT_EQ(v.ElementCount(), 3);
        const TRealPoint V{v.X, v.Y};
        const double alpha = 180, delta = c.turn;
        // A and E on the two tangents at T1 and T3 from the vertex.
        const TKorElement* first = v.Element(0);
        const TKorElement* last = v.Element(2);
        EXPECT_NEAR(first->X1, V.xi - v.KA, 1e-9);
        EXPECT_NEAR(first->Y1, 0, 1e-9);
        EXPECT_NEAR(last->X2, V.xi + v.KAT * std::cos(DegToRad(delta)), 1e-9);
        EXPECT_NEAR(last->Y2, v.KAT * std::sin(DegToRad(delta)), 1e-9);
        EXPECT_LT(OffLine(V, alpha, first->X1, first->Y1), 1e-9);
        for (int k = 0; k < 3; ++k) {
            const auto* e = static_cast<const TGeneralCycleElement*>(v.Element(k));
            // Each arc's points at its radius from its centre.
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                double x, y;
                e->AngleXYOfKiloPos(e->Kilopos + t * e->Length, x, y);
                EXPECT_NEAR(Dist(x, y, e->XO, e->YO), e->R, 1e-9) << k << " " << t;
            }
            EXPECT_NEAR(Dist(e->X1, e->Y1, e->XO, e->YO), e->R, 1e-9);
            EXPECT_NEAR(Dist(e->X2, e->Y2, e->XO, e->YO), e->R, 1e-9);
            // The end evaluated along the arc is the stored end.
            double x, y;
            e->AngleXYOfKiloPos(e->EndKiloPos(), x, y);
            EXPECT_NEAR(Dist(x, y, e->X2, e->Y2), 0, 1e-6);
            if (k > 0) {
                // Neighbouring arcs meet, their centres collinear with the contact point.
                const auto* p = static_cast<const TGeneralCycleElement*>(v.Element(k - 1));
                EXPECT_NEAR(Dist(p->X2, p->Y2, e->X1, e->Y1), 0, 1e-9);
                const double cross = (p->XO - e->X1) * (e->YO - e->Y1) - (p->YO - e->Y1) * (e->XO - e->X1);
                EXPECT_NEAR(cross / std::max(p->R, e->R), 0, 1e-6);
                // Stations run on without gap.
                EXPECT_NEAR(p->EndKiloPos(), e->Kilopos, 1e-6);
            }
        }
        // The arcs start and end tangent to the straights.
        double x, y;
        const double a0 = first->AngleXYOfKiloPos(first->Kilopos, x, y);
        EXPECT_NEAR(AngleDifference(a0, 0), 0, 1e-7);
        const double a1 = last->AngleXYOfKiloPos(last->EndKiloPos(), x, y);
        EXPECT_NEAR(AngleDifference(a1, NormalizeAngle360(delta)), 0, 1e-7);
        // The straight after the curve starts at E with the road's stations.
        EXPECT_NEAR(first->Kilopos, 1000 - v.KA, 1e-6);
        EXPECT_NEAR(road.iPI(2)->KKiloPos, last->EndKiloPos() + 1000 - v.KAT, 1e-6);
        EXPECT_NEAR(v.AVDVA, first->Length + v.Element(1)->Length + last->Length, 1e-9);
        EXPECT_EQ(v.XT1, Undefined);
    }
}

TEST(BasketCurve, EqualRadiiGiveAPlainArc)
{
    for (double turn : {40.0, -40.0}) {
        TRoad road;
        TRoadPI& v = ThreeVertexRoad(road, turn, {200 + 5e-6, 200, 200 - 5e-6, 3, 7});
        road.Calculate();
        ASSERT_TRUE(road.Calculated);
        const double t = 200 * std::tan(DegToRad(std::fabs(turn) / 2));
        EXPECT_NEAR(v.KA, t, 1e-6);
        EXPECT_NEAR(v.KAT, t, 1e-6);
        EXPECT_EQ(static_cast<TCycleElement*>(v.Element(1))->e1, 3);  // the designer's values stay
        EXPECT_EQ(static_cast<TCycleSideElement*>(v.Element(0))->e, 0);
        EXPECT_EQ(v.Element(0)->Length, 0);
        EXPECT_EQ(v.Element(2)->Length, 0);
        EXPECT_NEAR(v.Element(1)->Length, 200 * DegToRad(std::fabs(turn)), 1e-6);
    }
}

TEST(BasketCurve, BadShiftsFailWithoutMessageAndOverlappingSideArcsAreNamed)
{
    const TBasket bad[] = {
        {210, 200, 400, 11, 2},  // shift larger than the radius difference
        {400, 200, 400, -2, 2},  // shift of the wrong sign
        {150, 200, 400, 2, 2},   // positive shift on a smaller side arc
    };
    for (const TBasket& b : bad) {
        TRoad road;
        TRoadPI& v = ThreeVertexRoad(road, 40, b);
        road.Calculate();
        EXPECT_FALSE(road.Calculated);
        EXPECT_TRUE(v.CalcError);
        EXPECT_FALSE(HasText(road, "[Λάθος]"));
    }
    TRoad road;
    TRoadPI& v = ThreeVertexRoad(road, 20, {2000, 200, 2000, 100, 100});
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    EXPECT_TRUE(HasText(road, "Κορυφή " + v.TopLabel + ": Επικάλυψη κυκλικών τόξων."));
}

TEST(BasketCurve, EnteringStraightFailsAtEqualityLastLegOnlyWhenShorter)
{
    auto build = [](TRoad& road, double x) {
        road.PIList.clear();
        AddVertex(road, -100, -100);
        AddVertex(road, 0, 0);
        AddVertex(road, x, 0);
        AddVertex(road, x + 100, 100);
        SetBasket(*road.iPI(1), {300, 100, 250, 4, 2});
        SetBasket(*road.iPI(2), {200, 100, 400, 3, 6});
    };
    TRoad road;
    build(road, 500);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    const double sum = road.iPI(2)->KA + road.iPI(1)->KAT;
    build(road, sum);
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    EXPECT_TRUE(road.iPI(2)->CalcError);
    EXPECT_FALSE(road.iPI(1)->CalcError);
    const std::string expected = "Επικάλυψη καμπυλών ανάμεσα στις κορυφές " + road.iPI(1)->TopLabel + ", " +
                                 road.iPI(2)->TopLabel + ": " + FixedText(road.iPI(2)->KA, 2) + " + " +
                                 FixedText(road.iPI(1)->KAT, 2) + " = " + FixedText(sum, 2) + " > " +
                                 FixedText(sum, 3);
    EXPECT_TRUE(HasText(road, expected)) << expected;

    // The last leg: as long as the leaving tangent passes, shorter fails.
    TRoad end;
    TRoadPI& v = ThreeVertexRoad(end, 60, {300, 100, 250, 4, 2});
    end.Calculate();
    ASSERT_TRUE(end.Calculated);
    const double kat = v.KAT;
    end.iPI(2)->X = kat * std::cos(DegToRad(60)) + 1000;
    end.iPI(2)->Y = kat * std::sin(DegToRad(60));
    end.Calculate();
    const double leg = Dist(v.X, v.Y, end.iPI(2)->X, end.iPI(2)->Y);
    if (leg >= v.KAT) {
        EXPECT_TRUE(end.Calculated) << leg - v.KAT;
    }
    end.iPI(2)->X = 0.999 * kat * std::cos(DegToRad(60)) + 1000;
    end.iPI(2)->Y = 0.999 * kat * std::sin(DegToRad(60));
    end.Calculate();
    EXPECT_FALSE(end.Calculated);
    EXPECT_TRUE(HasText(end, "Επικάλυψη καμπυλών ανάμεσα στις κορυφές " + v.TopLabel));
}

TEST(BasketCurve, ReversedOrCollinearTangentsFailWithFiniteValues)
{
    for (double turn : {0.0, 180.0}) {
        TRoad road;
        TRoadPI& v = ThreeVertexRoad(road, turn, {400, 200, 400, 2, 2});
        EXPECT_EQ(road.CalculateKorKanistr(1), 3);
        for (double x : {v.KA, v.KAT, v.KDelta, v.AVDVA, v.XKT, v.YKT, v.Xd, v.Yd, v.KKiloPos})
            EXPECT_TRUE(std::isfinite(x));
        for (const auto& e : v.Elements)
            for (double x : {e->X1, e->Y1, e->X2, e->Y2, e->Length, e->Kilopos, e->f})
                EXPECT_TRUE(std::isfinite(x));
    }
}

TEST(BasketCurve, EndVerticesCollapseOntoTheirPoint)
{
    TRoad road;
    AddVertex(road, 0, 0);
    TRoadPI* end = AddVertex(road, 100, 50);
    SetBasket(*end, {400, 200, 400, 2, 2});
    end->KKiloPos = 12;
    EXPECT_EQ(road.CalculateKorKanistr(1), 0);
    for (const auto& e : end->Elements) {
        EXPECT_EQ(e->X2, 100);
        EXPECT_EQ(e->YZ1, 50);
        EXPECT_EQ(e->Length, 0);
        EXPECT_EQ(e->Kilopos, 12);
    }
    EXPECT_EQ(end->KA, 0);
    EXPECT_EQ(end->XKT, 100);
}

TEST(BasketCurve, LongRoadWithBasketVerticesRunsOnWithoutGaps)
{
    TRoad road;
    const auto design = test_road::BuildAccuracyRoad(road, 20261217, 200, 5);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    int baskets = 0;
    double x, y;
    for (int i = 1; i < road.PICount() - 1; ++i) {
        const TRoadPI& v = *road.iPI(i);
        if (v.KorType != KorKanistr)
            continue;
        ++baskets;
        EXPECT_GT(v.Element(0)->Length, 0);
        EXPECT_GT(v.Element(1)->Length, 0);
        // The curve starts where the straight from the previous group ends.
        double xth, ex, ey;
        road.EndofPrevKor(i, xth, ex, ey);
        EXPECT_NEAR(v.Element(0)->Kilopos, xth + Dist(ex, ey, v.Element(0)->X1, v.Element(0)->Y1), 1e-6);
        for (int k = 0; k < 3; ++k) {
            const TKorElement* e = v.Element(k);
            e->AngleXYOfKiloPos(e->EndKiloPos(), x, y);
            EXPECT_NEAR(Dist(x, y, e->X2, e->Y2), 0, 1e-6);
        }
        // The vertex is re-stationed onto its group.
        EXPECT_GT(v.KKiloPos, v.CurveStart());
        EXPECT_LT(v.KKiloPos, v.CurveEnd());
    }
    EXPECT_EQ(baskets, 39);
    (void)design;
}

}  // namespace
