#include "geometry/junction_corners.h"

#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace vialtro;

namespace {

constexpr double Eps = 1e-9;

TRealPoint Mirror(TRealPoint p) { return {p.xi, -p.yi}; }

void ExpectPoint(TRealPoint p, TRealPoint q, double eps = Eps)
{
    EXPECT_NEAR(p.xi, q.xi, eps);
    EXPECT_NEAR(p.yi, q.yi, eps);
}

// A right-angle junction at the origin: in along +x, out along +y (a left
// turn of 90 degrees).
const TRealPoint V{0, 0};

TEST(JunctionCorners, CornerArcAngle)
{
    EXPECT_NEAR(CornerArcAngle(10, 30, 2), std::acos(0.9) * DegPerRad, 1e-12);
    EXPECT_NEAR(CornerArcAngle(10, 30, 0), 0, 1e-6);
}

TEST(JunctionCorners, TwoArcsMeetOnTheirCentreLines)
{
    // Equal radii make a plain fillet: the centres coincide.
    TRealPoint C1, Cm, C2, J1, J2;
    EXPECT_TRUE(CornerTwoArcs({-20, 0}, V, {0, 20}, 20, 20, 20, 0, 0, true, C1, Cm, C2, J1, J2));
    ExpectPoint(C1, {-20, 20});
    ExpectPoint(C2, {-20, 20});
    ExpectPoint(J1, {-20, 0});
    ExpectPoint(J2, {0, 20});

    // A compound corner: each junction lies on both of its circles.
    const TRealPoint A{-60, 0}, B{0, 55};
    const double R1 = 40, Rm = 20, R2 = 35, a1 = 20, a2 = 25;
    EXPECT_TRUE(CornerTwoArcs(A, V, B, R1, Rm, R2, a1, a2, true, C1, Cm, C2, J1, J2));
    EXPECT_NEAR(PointDistance(J1, C1), R1, Eps);
    EXPECT_NEAR(PointDistance(J2, C2), R2, Eps);
    EXPECT_NEAR(PointDistance(J2, Cm), Rm, Eps);
    // Angles beyond the deflection: no fit, outputs all the same.
    J1 = {1e9, 1e9};
    EXPECT_FALSE(CornerTwoArcs(A, V, B, R1, Rm, R2, 50, 45, true, C1, Cm, C2, J1, J2));
    EXPECT_NEAR(PointDistance(J1, C1), R1, Eps);

    // The second pass places the middle centre exactly between both ends.
    EXPECT_TRUE(CornerTwoArcsPts(A, V, B, R1, Rm, R2, a1, a2, true, C1, Cm, C2, J1, J2));
    EXPECT_NEAR(PointDistance(Cm, C1), R1 - Rm, Eps);
    EXPECT_NEAR(PointDistance(Cm, C2), R2 - Rm, Eps);
    EXPECT_NEAR(PointDistance(J1, C1), R1, Eps);
    EXPECT_NEAR(PointDistance(J1, Cm), Rm, Eps);
    EXPECT_NEAR(PointDistance(J2, C2), R2, Eps);
    EXPECT_NEAR(PointDistance(J2, Cm), Rm, Eps);
}

TEST(JunctionCorners, RightTurnsMirrorLeftTurns)
{
    // Out along -y instead: every point mirrors across the x axis.
    const TRealPoint A{-60, 0}, B{0, 55};
    TRealPoint l[5], r[5];
    CornerTwoArcsPts(A, V, B, 40, 20, 35, 20, 25, true, l[0], l[1], l[2], l[3], l[4]);
    CornerTwoArcsPts(A, V, Mirror(B), 40, 20, 35, 20, 25, false, r[0], r[1], r[2], r[3], r[4]);
    for (int i = 0; i < 5; ++i)
        ExpectPoint(r[i], Mirror(l[i]));

    // The taper's second pass measures the last centre from the first leg on
    // the side of the turn.
    const TRealPoint Bt{0, 30};
    TRealPoint lc, lc2, lt, lj, rc, rc2, rt, rj;
    ASSERT_TRUE(CornerArcWithTaperPts(A, V, Bt, 15, 30, 40, 20, true, lc, lc2, lt, lj));
    ASSERT_TRUE(CornerArcWithTaperPts(A, V, Mirror(Bt), 15, 30, 40, 20, false, rc, rc2, rt, rj));
    ExpectPoint(lc, {-20, 15});
    ExpectPoint(lt, {-20, 0});
    ExpectPoint(rc, Mirror(lc));
    ExpectPoint(rc2, Mirror(lc2));
    ExpectPoint(rt, Mirror(lt));
    ExpectPoint(rj, Mirror(lj));
}

TEST(JunctionCorners, ThreeArcsAndThreeAngles)
{
    const TRealPoint A{-80, 0}, B{0, 70};
    TRealPoint C1, Cm, C2, C3, J1, J2, E, J3;
    EXPECT_TRUE(CornerThreeArcs(A, V, B, 50, 20, 30, 45, 15, 20, 25, 0, true, C1, Cm, C2, C3, J1, J2, E, J3));
    EXPECT_NEAR(PointDistance(J3, C3), 45, Eps);
    ExpectPoint(E, J3);  // no straight
    EXPECT_NEAR(PointDistance(J3, C2), 30, Eps);
    EXPECT_NEAR(PointDistance(J2, C2), 30, Eps);
    EXPECT_NEAR(PointDistance(J2, Cm), 20, Eps);
    // With a straight of 10 m before the last arc.
    EXPECT_TRUE(CornerThreeArcs(A, V, B, 50, 20, 30, 45, 15, 20, 25, 10, true, C1, Cm, C2, C3, J1, J2, E, J3));
    EXPECT_NEAR(PointDistance(E, J3), 10, Eps);
    EXPECT_NEAR(PointDistance(E, C2), 30, Eps);
    EXPECT_FALSE(CornerThreeArcs(A, V, B, 50, 20, 30, 45, 40, 30, 25, 0, true, C1, Cm, C2, C3, J1, J2, E, J3));

    TRealPoint K1, Km, K2, I1, I2, F;
    EXPECT_TRUE(CornerTwoRadiiThreeAngles(A, V, B, 50, 20, 30, 15, 20, 25, true, K1, Km, K2, I1, I2, F));
    EXPECT_NEAR(PointDistance(I1, K1), 50, Eps);
    EXPECT_NEAR(PointDistance(I1, Km), 20, Eps);
    EXPECT_NEAR(PointDistance(I2, Km), 20, Eps);
    EXPECT_NEAR(PointDistance(I2, K2), 30, Eps);
    EXPECT_NEAR(PointDistance(F, K2), 30, Eps);
    EXPECT_FALSE(CornerTwoRadiiThreeAngles(A, V, B, 50, 20, 30, 40, 30, 25, true, K1, Km, K2, I1, I2, F));
}

TEST(JunctionCorners, TapersIntoAnArc)
{
    // Symmetric legs and tapers: the taper ends mirror each other across
    // the bisector y = -x.
    const double d = 60;
    TRealPoint C, T1, T2;
    double start, end;
    EXPECT_TRUE(CornerArcWithTwoTapers({-d, 0}, V, {0, d}, 25, 2, 2, 10, 10, true, C, T1, T2, start, end));
    ExpectPoint(T2, {-T1.yi, -T1.xi});
    EXPECT_NEAR(PointDistance(C, T2), 25, Eps);
    EXPECT_NEAR(start, PointBearing(C, T1), Eps);
    EXPECT_NEAR(end, PointBearing(C, T2), Eps);
    // A taper ratio of 0.1 or less has no taper: a finite centre, not a division by zero.
    EXPECT_TRUE(CornerArcWithTwoTapers({-d, 0}, V, {0, d}, 25, 2, 2, 0.05, 0.05, true, C, T1, T2, start, end));
    EXPECT_TRUE(std::isfinite(C.xi) && std::isfinite(C.yi));
    ExpectPoint(C, {-27, 60});

    TRealPoint C2, T, J;
    double direction;
    EXPECT_TRUE(CornerArcWithTaper({-d, 0}, V, {0, d}, 25, 2, 10, 40, 30, true, C, C2, T, J, direction));
    EXPECT_NEAR(PointDistance(C, J), 25, Eps);
    EXPECT_NEAR(PointDistance(C2, J), 40, Eps);
    EXPECT_TRUE(CornerArcWithTaper({-d, 0}, V, {0, -d}, 25, 2, 10, 40, 30, false, C, C2, T, J, direction));
    EXPECT_NEAR(direction, PointBearing(C, J), Eps);
    // Taper angle atan(1/10) = 5.7 degrees and 85 degrees of arc exceed 90.
    EXPECT_FALSE(CornerArcWithTaper({-d, 0}, V, {0, d}, 25, 2, 10, 40, 85, true, C, C2, T, J, direction));
}

TEST(JunctionCorners, SingleArcSecondPass)
{
    TRealPoint C, T1;
    double start, end, R = 30;
    // Tangent distance 50 on the first leg, B 30 up the second: R is refitted
    // to touch both legs 30 m from the vertex.
    EXPECT_TRUE(CornerSingleArcPts({-100, 0}, V, {0, 30}, 50, true, R, C, T1, start, end));
    EXPECT_NEAR(R, 30, 1e-9);
    ExpectPoint(C, {-30, 30});
    ExpectPoint(T1, {-30, 0});
    EXPECT_NEAR(start, 270, Eps);
    EXPECT_NEAR(end, 0, Eps);
    R = 40;
    EXPECT_TRUE(CornerSingleArcPts({-100, 0}, V, {0, 30}, 50, true, R, C, T1, start, end));
    EXPECT_NEAR(R, 30, 1e-9);
    // A consistent right turn: the centre is the midpoint of both
    // estimates, R stays, and start and end swap.
    R = 30;
    EXPECT_TRUE(CornerSingleArcPts({-100, 0}, V, {0, -30}, 70, false, R, C, T1, start, end));
    EXPECT_EQ(R, 30);
    ExpectPoint(C, {-30, -30});
    EXPECT_NEAR(start, 0, Eps);
    EXPECT_NEAR(end, 90, Eps);
    R = 0;
    EXPECT_FALSE(CornerSingleArcPts({-100, 0}, V, {0, 30}, 70, true, R, C, T1, start, end));
}

TEST(JunctionCorners, TaperSecondPassGivesUpWithoutACentre)
{
    TRealPoint C, C2, T, J;
    // C2 so far from the first leg that no arc of R reaches both.
    EXPECT_FALSE(CornerArcWithTaperPts({-100, 0}, V, {0, 100}, 15, 5, 20, 20, true, C, C2, T, J));
    // A consistent layout keeps the midpoint of the two estimates.
    EXPECT_TRUE(CornerArcWithTaperPts({-100, 0}, V, {0, 15}, 15, 85, 15, 0, true, C, C2, T, J));
    ExpectPoint(C, {-15, 15}, 1e-9);
    ExpectPoint(T, {-15, 0}, 1e-9);
}

TEST(JunctionCorners, ClothoidCornerMeetsTheClothoidEnds)
{
    const double R = 100, Ak = 80;
    double L = 0, p = 0, a = Ak;
    ASSERT_TRUE(KlothParams(R, a, L, p, 0));
    double x, y, xm, rs, tau;
    KlothElements(R, L, Ak, p, x, y, xm, rs, tau);
    // Legs placed so that both clothoids lead to one centre.
    const double t = xm + R + p;
    const TRealPoint A{-t, 0}, B{0, t};
    TRealPoint C, J1, J2;
    double start, end;
    EXPECT_TRUE(CornerKlothArcsXY(A, V, B, R, Ak, Ak, true, C, J1, J2, start, end));
    ExpectPoint(C, {-(R + p), R + p}, 1e-9);
    {
        // A leg a centimetre too long: the two legs' centres part, and the
        // corner does not close.
        TRealPoint c, j1, j2;
        double s0 = 0, e0 = 0;
        EXPECT_FALSE(CornerKlothArcsXY({A.xi - 0.01, 0}, V, B, R, Ak, Ak, true, c, j1, j2, s0, e0));
        EXPECT_FALSE(CornerKlothArcsXY(A, V, B, 0, Ak, Ak, true, c, j1, j2, s0, e0));
    }
    // The first clothoid, run from A along the leg, ends at J1.
    ExpectPoint(J1, {A.xi + x, y}, 1e-9);
    ExpectPoint(J2, {-y, B.yi - x}, 1e-9);
    EXPECT_NEAR(start, PointBearing(C, J1), Eps);
    EXPECT_NEAR(end, PointBearing(C, J2), Eps);

    // The second pass from legs of unequal length refines both clothoids
    // until their centres agree; the junctions lie where the refined
    // clothoids end.
    double r = R, a1 = Ak, a2 = Ak;
    const TRealPoint A2{-t - 15, 0};
    CornerKlothArcs(A2, V, B, r, a1, a2, true, C, J1, J2, start, end);
    EXPECT_EQ(r, R);
    EXPECT_NEAR(PointDistance(C, J1), r, 1e-9);
    EXPECT_GT(a1, Ak);
    double L1 = 0, p1 = 0, k = a1;
    ASSERT_TRUE(KlothParams(r, k, L1, p1, 0));
    double x1, y1;
    KlothXY(L1, a1, x1, y1);
    ExpectPoint(J1, {A2.xi + x1, y1}, 1e-6);
    double L2 = 0, p2 = 0;
    k = a2;
    ASSERT_TRUE(KlothParams(r, k, L2, p2, 0));
    double x2, y2;
    KlothXY(L2, a2, x2, y2);
    ExpectPoint(J2, {-y2, B.yi - x2}, 1e-6);

    // A leg shorter than R tan(D/2) cuts R to whole metres.
    r = 100;
    a1 = a2 = 40;
    CornerKlothArcs({-50.5, 0}, V, {0, 60}, r, a1, a2, true, C, J1, J2, start, end);
    EXPECT_EQ(r, 50);
    r = 100;
    a1 = a2 = 40;
    CornerKlothArcs({-50.5, 0}, V, {0, -60}, r, a1, a2, false, C, J1, J2, start, end);
    EXPECT_EQ(r, 50);
    EXPECT_LT(C.yi, 0);
}

}  // namespace

namespace {

// Where a clothoid of parameter a run from P along the bearing d (turning
// towards N) ends.
TRealPoint ClothoidEnd(TRealPoint P, double d, double N, double R, double a)
{
    double k = a, L = 0, p = 0;
    if (!KlothParams(R, k, L, p, 0))
        return {NAN, NAN};
    double x, y;
    KlothXY(L, a, x, y);
    return PolarPoint(PolarPoint(P, x, d), y, N);
}

// The legs of a corner built forward from R, A1 and A2 (turning left by D
// degrees at V = 0, the first leg along the x axis): where the clothoids
// leave them.
void ForwardCorner(double D, double R, double A1, double A2, TRealPoint& A, TRealPoint& B)
{
    double a = A1, L1 = 0, p1 = 0, x, y, xm1, xm2, rs, tau;
    KlothParams(R, a, L1, p1, 0);
    KlothElements(R, L1, A1, p1, x, y, xm1, rs, tau);
    double b = A2, L2 = 0, p2 = 0;
    KlothParams(R, b, L2, p2, 0);
    KlothElements(R, L2, A2, p2, x, y, xm2, rs, tau);
    const double d = DegToRad(D);
    const double cx = (std::cos(d) * (R + p1) - (R + p2)) / std::sin(d), cy = R + p1;
    A = {cx - xm1, 0};
    const double along = cx * std::cos(d) + cy * std::sin(d) + xm2;
    B = {along * std::cos(d), along * std::sin(d)};
}

// The second pass once answered corners whose junctions missed the
// clothoid ends by up to 0.6 m (deflection 20.7 degrees, R 86.8, A1 26.5,
// A2 53.5 among them), and later still accepted centres 1 cm apart: the
// junctions now close on both clothoids within 1e-6 m, or the corner is
// reported as not closing.
TEST(JunctionCorners, KlothArcJunctionsCloseOnTheClothoidEnds)
{
    struct TCase {
        double Deflection, R, A1, A2, Move1, Move2;
    };
    std::vector<TCase> cases{{20.7, 86.8, 26.5, 53.5, 0, 0}, {20.7, 86.8, 26.5, 53.5, 2, 0.5}};
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    // Corners whose clothoids fit the deflection (each turns by a share of
    // it, A^2 / (2 R^2) radians, the two by at most 90 %), their legs
    // lengthened by up to 3 m each so that the clothoids must change.
    for (int i = 0; i < 400; ++i) {
        const double D = 10 + 110 * next(), R = 30 + 270 * next();
        const double f1 = 0.05 + 0.4 * next(), f2 = 0.05 + 0.4 * next();
        const double a1 = R * std::sqrt(2 * DegToRad(D) * f1), a2 = R * std::sqrt(2 * DegToRad(D) * f2);
        cases.push_back({D, R, a1, a2, 3 * next(), 3 * next()});
    }
    // And as many corners exactly as built: each of them exists and must
    // close.
    for (int i = 0; i < 100; ++i) {
        const double D = 10 + 110 * next(), R = 30 + 270 * next();
        const double f1 = 0.05 + 0.4 * next(), f2 = 0.05 + 0.4 * next();
        cases.push_back({D, R, R * std::sqrt(2 * DegToRad(D) * f1), R * std::sqrt(2 * DegToRad(D) * f2), 0, 0});
    }
    int closed = 0;
    for (const TCase& c : cases) {
        TRealPoint A, B;
        ForwardCorner(c.Deflection, c.R, c.A1, c.A2, A, B);
        A.xi -= c.Move1;
        const double out = DegToRad(c.Deflection);
        B = {B.xi + c.Move2 * std::cos(out), B.yi + c.Move2 * std::sin(out)};
        const TRealPoint V{0, 0};
        double r = c.R, a1 = c.A1, a2 = c.A2, start, end;
        TRealPoint C, J1, J2;
        if (!CornerKlothArcs(A, V, B, r, a1, a2, true, C, J1, J2, start, end)) {
            EXPECT_FALSE(c.Move1 == 0 && c.Move2 == 0)
                << "an existing corner did not close: D " << c.Deflection << " R " << c.R;
            continue;
        }
        ++closed;
        const double d1 = PointBearing(A, V), d2 = PointBearing(B, V);
        const TRealPoint E1 = ClothoidEnd(A, d1, NormalizeAngle360(d1 + 90), r, a1);
        const TRealPoint E2 = ClothoidEnd(B, d2, NormalizeAngle360(d2 - 90), r, a2);
        EXPECT_LT(PointDistance(E1, J1), 1e-6) << "D " << c.Deflection << " R " << c.R << " A1 " << c.A1 << " A2 " << c.A2;
        EXPECT_LT(PointDistance(E2, J2), 1e-6) << "D " << c.Deflection << " R " << c.R << " A1 " << c.A1 << " A2 " << c.A2;
        EXPECT_NEAR(PointDistance(C, J1), r, 1e-6);
        EXPECT_NEAR(PointDistance(C, J2), r, 1e-6);
        if (c.Move1 == 0 && c.Move2 == 0) {
            EXPECT_NEAR(a1, c.A1, 0.05);
            EXPECT_NEAR(a2, c.A2, 0.05);
        }
    }
    EXPECT_GT(closed, int(cases.size()) * 9 / 10);
}

}  // namespace
