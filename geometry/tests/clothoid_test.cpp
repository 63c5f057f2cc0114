#include "geometry/clothoid.h"

#include "geometry/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vialtro;

namespace {

const double SqrtPi = std::sqrt(Pi);

double KlothX(double L, double A)
{
    double x, y;
    KlothXY(L, A, x, y);
    return x;
}

double KlothY(double L, double A)
{
    double x, y;
    KlothXY(L, A, x, y);
    return y;
}

TEST(Clothoid, PointsAtTheirLengths)
{
    double x, y;
    KlothXY(100, 100, x, y);
    EXPECT_NEAR(x, 97.52876882003445, 1e-10);
    EXPECT_NEAR(y, 16.371404737570059, 1e-10);
    // The series' first terms: L - L^5/(40 A^4) and L^3/(6 A^2) - L^7/(336 A^6).
    KlothXY(10, 100, x, y);
    EXPECT_NEAR(x, 10 - 1e5 / (40 * 1e8), 1e-10);
    EXPECT_NEAR(y, 1000.0 / 6e4 - 1e7 / (336 * 1e12), 1e-13);
    struct {
        double L, A;
    } zeros[] = {{0, 100}, {50, 0}, {5e-6, 100}, {50, 5e-6}, {-10, 100}};
    for (const auto& c : zeros) {
        KlothXY(c.L, c.A, x, y);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);
    }
}

TEST(Clothoid, LimitedPointStopsAtNinetyDegrees)
{
    const double R = 100;
    double x, y, ex, ey;
    // A beyond R sqrt(pi): the point of the clothoid A = R sqrt(pi) at L = pi R.
    KlothXYLimited(R, 500, 200, x, y);
    KlothXY(Pi * R, R * SqrtPi, ex, ey);
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
    KlothXYLimited(R, 50, 120, x, y);
    KlothXY(50, 120, ex, ey);
    EXPECT_EQ(x, ex);
}

TEST(Clothoid, ElementsOfAClothoidOnItsRadius)
{
    const double R = 200, A = 100, L = 50;
    double p = 0;
    KlothShift(A, R, p);
    EXPECT_NEAR(p, 0.5205427860431741, 1e-12);
    double x, y, xm, rs, tau;
    KlothElements(R, L, A, p, x, y, xm, rs, tau);
    EXPECT_NEAR(x, 49.92193149366026, 1e-11);
    EXPECT_NEAR(y, 2.0810093401773634, 1e-12);
    EXPECT_NEAR(tau, L / (2 * R) * DegPerRad, 1e-9);
    EXPECT_NEAR(rs, R * std::sin(L / (2 * R)), 1e-9);
    EXPECT_NEAR(xm, x - rs, 1e-12);
    // Roughly half the length, as the shifted circle predicts.
    EXPECT_NEAR(xm, L / 2 - L * L * L / (240 * R * R), 1e-4);

    KlothElements(0, L, A, p, x, y, xm, rs, tau);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(tau, 0);
    // Beyond 90 degrees the unlimited form keeps the true end angle.
    const double A2 = 380, L2 = A2 * A2 / R;
    KlothElementsUnlimited(R, L2, A2, KlothShiftOf(A2, R), x, y, xm, rs, tau);
    EXPECT_NEAR(tau, L2 / (2 * R) * DegPerRad, 1e-9);
    EXPECT_GT(tau, 90);
    KlothElements(R, L2, A2, KlothShiftOf(A2, R), x, y, xm, rs, tau);
    EXPECT_LE(tau, 90);
}

TEST(Clothoid, SignedClothoidFormsAgreeWithThePoint)
{
    const double R = 300, Lt = 80, A = std::sqrt(R * Lt);
    for (double L : {0.0, 10.0, 40.0, 80.0, 160.0}) {
        EXPECT_NEAR(ClothoidXAtLength(R, Lt, L), KlothX(L, A), 1e-12) << L;
        EXPECT_NEAR(ClothoidYAtLength(R, Lt, L), KlothY(L, A), 1e-12) << L;
        // A negative R Lt bends the other way.
        EXPECT_NEAR(ClothoidYAtLength(-R, Lt, L), -KlothY(L, A), 1e-12) << L;
    }
    EXPECT_EQ(ClothoidXAtLength(0, Lt, 10), 0.0);
    EXPECT_EQ(ClothoidYAtLength(R, 0, 10), 0.0);
    const double L = ClothoidLengthAtX(70, R, Lt);
    EXPECT_NEAR(ClothoidXAtLength(R, Lt, L), 70, 1e-6);
    EXPECT_NEAR(ClothoidYAtX(R, Lt, 70), ClothoidYAtLength(R, Lt, L), 1e-12);
    EXPECT_EQ(ClothoidYAtX(0, Lt, 70), 0.0);
    EXPECT_EQ(ClothoidLengthAtX(70, 0, Lt), 0.0);
}

TEST(Clothoid, LengthAtUnreachableAbscissaEndsAtItsCap)
{
    // The clothoid A = 100 never passes x = 138.3; the search must still end.
    const double L = ClothoidLengthAtX(500, 100, 100);
    EXPECT_TRUE(std::isfinite(L));
    EXPECT_GT(L, 500);
    EXPECT_TRUE(std::isfinite(KlothLengthAtX(100, 500)));
    EXPECT_TRUE(std::isfinite(KlothYAtX(100, 500)));
}

TEST(Clothoid, InverseProblemsInvertThePoint)
{
    struct {
        double A, L;
    } cases[] = {{50, 10}, {100, 50}, {250, 200}, {400, 500}, {1000, 900}};
    for (const auto& c : cases) {
        double x, y;
        KlothXY(c.L, c.A, x, y);
        EXPECT_NEAR(KlothLengthAtX(c.A, x), c.L, 1e-4) << c.A << " " << c.L;
        EXPECT_NEAR(KlothX(KlothLengthAtX(c.A, x), c.A), x, 1e-6);
        EXPECT_NEAR(KlothYAtX(c.A, x), y, 1e-5);
        EXPECT_NEAR(KlothY(KlothLengthAtY(c.A, y), c.A), y, 1e-8) << c.A << " " << c.L;
        EXPECT_NEAR(KlothXAtY(c.A, y), x, 1e-6);
        bool reached;
        double largest;
        EXPECT_NEAR(KlothLengthAtXLimited(c.A, x, reached, largest), c.L, 1e-4);
        EXPECT_TRUE(reached);
        EXPECT_NEAR(largest, KlothX(c.A * SqrtPi, c.A), 1e-12);
    }
    EXPECT_EQ(KlothLengthAtX(0, 10), 0.0);
    EXPECT_EQ(KlothLengthAtX(100, 0), 0.0);
    EXPECT_EQ(KlothYAtX(0, 10), 0.0);
}

TEST(Clothoid, LimitedLengthBeyondTheNinetyDegreePoint)
{
    const double A = 100;
    bool reached = true;
    double largest = 0;
    EXPECT_DOUBLE_EQ(KlothLengthAtXLimited(A, 160, reached, largest), A * SqrtPi);
    EXPECT_FALSE(reached);
    EXPECT_NEAR(largest, KlothX(A * SqrtPi, A), 1e-12);
    EXPECT_LT(largest, 160);
    EXPECT_EQ(KlothLengthAtXLimited(A, 0, reached, largest), 0.0);
    EXPECT_FALSE(reached);
    EXPECT_EQ(largest, Undefined);
}

TEST(Clothoid, ParameterThroughPointAndForOrdinates)
{
    const double A = 120;
    double x, y;
    KlothXY(80, A, x, y);
    const double found = KlothParamThroughPoint(x, y);
    EXPECT_NEAR(KlothYAtX(found, x), y, 1e-4);
    EXPECT_NEAR(found, A, 0.05);
    EXPECT_EQ(KlothParamThroughPoint(10, 0), 0.0);
    EXPECT_EQ(KlothParamThroughPoint(-1, 1), 0.0);

    // The ordinates y(30) and y(60) of A = 100 lie x(60) - x(30) apart.
    double x1, y1, x2, y2;
    KlothXY(30, 100, x1, y1);
    KlothXY(60, 100, x2, y2);
    EXPECT_NEAR(KlothParamForOrdinates(90, x2 - x1, y1, y2), 100, 0.01);
    // A start whose abscissa is out of reach is rescaled, and still ends.
    EXPECT_TRUE(std::isfinite(KlothParamForOrdinates(5, 400, 1, 50)));
}

TEST(Clothoid, ShiftAndLengthFromShift)
{
    double p = 7;
    KlothShift(450, 200, p);  // A >= 2R
    EXPECT_EQ(p, 7);
    KlothShift(100, 1e-6, p);
    EXPECT_EQ(p, 0);
    p = 7;
    KlothShift(1e-4, 200, p);  // L < 1e-5
    EXPECT_EQ(p, 0);
    EXPECT_GT(KlothShiftOf(450, 200), 0);  // no 2R limit
    EXPECT_EQ(KlothShiftOf(100, 0), 0);
    const double shift = KlothShiftOf(100, 200);
    EXPECT_NEAR(KlothLengthFromShift(shift, 200), 50, 0.01);
    EXPECT_EQ(KlothLengthFromShift(1e-8, 200), 0);
    EXPECT_EQ(KlothLengthFromShift(1, 0), 0);
}

TEST(Clothoid, ParamsCompleteFromOneValue)
{
    const double sentinel = -1234.5;
    struct {
        double R, A, L, p;
        int given;
        bool ok;
        double eA, eL;  // expected; sentinel where untouched
    } cases[] = {
        {200, 100, sentinel, sentinel, 0, true, 100, 50},
        {200, 400, sentinel, sentinel, 0, false, 400, sentinel},
        {200, sentinel, 50, sentinel, 1, true, 100, 50},
        {200, sentinel, 800, sentinel, 1, false, sentinel, 800},
        {200, sentinel, sentinel, 100, 2, false, sentinel, sentinel},
        {0, 100, sentinel, sentinel, 0, true, 100, 0},
        {-5, sentinel, 50, sentinel, 1, true, 0, 50},
        {0, sentinel, sentinel, 3, 2, true, 0, 0},
        {200, 1, 2, 3, 7, true, 1, 2},
    };
    for (const auto& c : cases) {
        double A = c.A, L = c.L, p = c.p;
        EXPECT_EQ(KlothParams(c.R, A, L, p, c.given), c.ok) << c.R << " given " << c.given;
        EXPECT_NEAR(A, c.eA, 1e-9) << c.R << " given " << c.given;
        EXPECT_NEAR(L, c.eL, 1e-9) << c.R << " given " << c.given;
        if (!c.ok) {
            EXPECT_EQ(p, c.p);
        }
    }
    double A = 100, L = 0, p = 0;
    ASSERT_TRUE(KlothParams(200, A, L, p, 0));
    EXPECT_NEAR(p, KlothShiftOf(100, 200), 1e-15);
    double A2 = 0, L2 = 0, p2 = p;
    ASSERT_TRUE(KlothParams(200, A2, L2, p2, 2));
    EXPECT_NEAR(L2, 50, 0.01);
    EXPECT_NEAR(A2, 100, 0.01);
    A = 0, L = 0, p = 5;
    ASSERT_TRUE(KlothParams(0, A, L, p, 0));
    EXPECT_EQ(p, 0);
}

TEST(Clothoid, AngleFits)
{
    EXPECT_NEAR(KlothParamFromAngle(200, 90), 200 * SqrtPi, 1e-9);
    EXPECT_TRUE(KlothParamFits(200, 100, 10));
    EXPECT_FALSE(KlothParamFits(200, 200, 10));
    EXPECT_TRUE(KlothsFitAngle(0, 0, 0, 0));
    EXPECT_FALSE(KlothsFitAngle(0, 10, 0, 90));
    // A1 = A2 = 100 on R = 200 turn through 2 * 0.125 rad = 14.3 degrees.
    EXPECT_TRUE(KlothsFitAngle(200, 100, 100, 14.33));
    EXPECT_FALSE(KlothsFitAngle(200, 100, 100, 14.32));
}

TEST(Clothoid, RadiusFromTangentLength)
{
    EXPECT_EQ(KlothRadiusFromTangentByParams(0.0005, 100, 50, 50), 0.0);
    EXPECT_EQ(KlothRadiusFromTangentByParams(30, 0.004, 50, 50), 0.0);
    EXPECT_EQ(KlothRadiusFromTangentByLengths(0.0005, 100, 50, 50), 0.0);
    // The tangent length of R = 300 with A = 150 both sides at D = 40 recovers R.
    const double R = 300, A = 150, L = A * A / R, D = 40;
    const double T = L / 2 + (R + KlothShiftOf(A, R)) * std::tan(DegToRad(D / 2));
    // The passes stop once R moves by less than 2e-4.
    EXPECT_NEAR(KlothRadiusFromTangentByParams(D, T, A, A), R, 5e-3);
    EXPECT_NEAR(KlothRadiusFromTangentByLengths(D, T, L, L), R, 5e-3);
    // Keeping the lengths that A has on R = 250 (90 m).
    double r = 250, a1 = 150, a2 = 150;
    KlothRadiusFromTangentKeepLengths(D, T, r, a1, a2);
    EXPECT_NEAR(a1 * a1 / r, 90, 1e-9);
    EXPECT_NEAR(a2, a1, 1e-12);
    EXPECT_NEAR(r, KlothRadiusFromTangentByLengths(D, T, 90, 90), 1e-12);
}

KlothItemType EastwardItem(double lenStart, double lenStop, bool first)
{
    KlothItemType item;
    item.Xstart = 1000;
    item.Ystart = 2000;
    item.XStop = 1100;
    item.YStop = 2050;
    item.XstartL = 1000;
    item.YstartL = 2000;
    item.AParam = 100;
    item.LenStart = lenStart;
    item.LenStop = lenStop;
    item.LineAngle = 0;
    item.CAngle = 1;
    item.SAngle = 0;
    item.CRAngle = 0;   // cos(-90)
    item.SRAngle = -1;  // sin(-90)
    item.FirstKloth = first;
    item.DevSign = -1;  // bends left
    return item;
}

TEST(Clothoid, ItemPoints)
{
    const KlothItemType item = EastwardItem(0, 50, true);
    const TRealPoint start = item.GetPoint(-1), stop = item.GetPoint(51);
    EXPECT_EQ(start.xi, 1000);
    EXPECT_EQ(start.yi, 2000);
    EXPECT_EQ(stop.xi, 1100);
    EXPECT_EQ(stop.yi, 2050);
    const TRealPoint p = item.GetPoint(50);
    EXPECT_NEAR(p.xi, 1000 + KlothX(50, 100), 1e-9);
    EXPECT_NEAR(p.yi, 2000 + KlothY(50, 100), 1e-9);  // left of an eastward axis is north

    KlothItemType cleared = item;
    ClearKlothItem(cleared);
    EXPECT_EQ(cleared.AParam, 0);
    EXPECT_FALSE(cleared.FirstKloth);
    EXPECT_EQ(cleared.DevSign, 0);
}

TEST(Clothoid, DrawingEmitsOnePointPerMetreAtLeastTwo)
{
    struct {
        double lenStart, lenStop;
        bool first, includeStart;
        std::size_t count;
    } cases[] = {
        {0, 0.4, true, false, 2}, {0, 0.4, true, true, 3}, {0, 10, true, false, 10},
        {0, 10.4, false, true, 11}, {20, 20, true, true, 0},
    };
    for (const auto& c : cases) {
        std::vector<TRealPoint> pts;
        DrawKlothItem(EastwardItem(c.lenStart, c.lenStop, c.first), c.includeStart,
                      [&](double x, double y) { pts.push_back({x, y}); });
        EXPECT_EQ(pts.size(), c.count) << c.lenStop;
    }
    // A leaving clothoid runs from its end back to the zero-curvature point.
    std::vector<TRealPoint> pts;
    DrawKlothItem(EastwardItem(0, 10, false), true, [&](double x, double y) { pts.push_back({x, y}); });
    ASSERT_EQ(pts.size(), 11u);
    EXPECT_NEAR(pts.front().xi, 1000 + KlothX(10, 100), 1e-9);
    EXPECT_EQ(pts.back().xi, 1000);
    EXPECT_EQ(pts.back().yi, 2000);
}

TEST(Clothoid, DrawPointArrayEveryQuarterMetre)
{
    TDrawPntArray points(1);
    KlothItemToDrawPnts(points, EastwardItem(0, 10, true), true);
    ASSERT_EQ(points.size(), 1u + 41u);
    // The record is packed: read its fields into aligned values.
    const double firstX = points[1].X, lastX = points.back().X;
    EXPECT_EQ(firstX, 1000);
    EXPECT_NEAR(lastX, 1000 + KlothX(10, 100), 1e-9);
    for (const TDrawPnt& p : points) {
        const double z = p.Z, bulge = p.Bulge;
        const int penUp = p.PenUp;
        EXPECT_EQ(z, 0);
        EXPECT_EQ(penUp, 0);
        EXPECT_EQ(bulge, 0);
    }
}

TEST(Clothoid, CorruptItemLengthsDrawNothingOrABoundedCount)
{
    EXPECT_EQ(kloth_internal::ItemStepCount(std::numeric_limits<double>::quiet_NaN(), 1), 0);
    EXPECT_EQ(kloth_internal::ItemStepCount(std::numeric_limits<double>::infinity(), 1), 0);
    EXPECT_EQ(kloth_internal::ItemStepCount(1e300, 0.25), 1000000);
    EXPECT_EQ(kloth_internal::ItemStepCount(2.5, 1), 2);  // halves to even
    EXPECT_EQ(kloth_internal::ItemStepCount(3.5, 1), 4);
}

}  // namespace
