/*
 * Checks the vector, matrix, quaternion, plane, rectangle and spherical helpers against results
 * that can be worked out by hand. Together the cases fix the conventions that callers depend on:
 * column vectors with the right-hand factor acting first, counter-clockwise rotation, a view that
 * looks along positive Z, and Y as the polar axis. Exact comparison is used where the arithmetic
 * leaves no rounding, and a small tolerance where sines, cosines or divisions come in.
 */
#include "core/error.h"
#include "engine/matrices.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace polyra;

namespace {


// The determinant is the product of the four arguments, so a test can set it directly through A.
vcTMatrix4 Diagonal(double A, double B, double C, double D)
{
    vcTMatrix4 m = vcMatrix4Identity();
    m[0][0] = A;
    m[1][1] = B;
    m[2][2] = C;
    m[3][3] = D;
    return m;
}

}  // namespace

TEST(VectorTypes, ViewsShareStorage)
{
    vcTRectanglei r{};
    // X2, Right, Width and P2.X are names for one stored number. Width is therefore not computed
    // from X1 and X2; the two readings agree here because X1 is 0.
    r.X2 = 7;
    EXPECT_EQ(r.Right, 7);
    EXPECT_EQ(r.Width, 7);
    EXPECT_EQ(r.P2.X, 7);
    vcTVector3 v = vcVector3(1, 2, 3);
    EXPECT_EQ(v.Coords[2], 3);
    vcTQuad q{};
    // The array counts from 0 and the named fields from 1, so P[3] is X4 and Y4.
    q.P[3] = vcVector2(5, 6);
    EXPECT_EQ(q.X4, 5);
    EXPECT_EQ(q.Y4, 6);
}

TEST(VectorTypes, DirectionAngleOfEachAxisAndTheOrigin)
{
    EXPECT_EQ(vcVector2Angle(vcVector2(0, 0)), 0);
    EXPECT_DOUBLE_EQ(vcVector2Angle(vcVector2(0, 5)), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(vcVector2Angle(vcVector2(0, -5)), 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(vcVector2Angle(vcVector2(-1, 0)), std::numbers::pi);
    EXPECT_DOUBLE_EQ(vcVector2Angle(vcVector2(1, -1)), 7 * std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(vcVector2iAngle(vcVector2i(0, -3)), 3 * std::numbers::pi / 2);
    // Negative zero counts as zero.
    EXPECT_DOUBLE_EQ(vcVector2Angle(vcVector2(-0.0, 2)), std::numbers::pi / 2);
}

TEST(VectorTypes, NormalizingTheZeroVector)
{
    vcTVector3 zero = vcVector3(0, 0, 0);
    // The safe version returns zero for a vector without direction. The plain one lets the
    // division by zero length through as NaN, so its callers must rule out zero first.
    vcTVector3 safe = vcVector3SafeNormalize(zero);
    EXPECT_EQ(safe.X, 0);
    EXPECT_EQ(safe.Y, 0);
    EXPECT_EQ(safe.Z, 0);
    vcTVector3 plain = vcVector3Normalize(zero);
    EXPECT_TRUE(std::isnan(plain.X) && std::isnan(plain.Y) && std::isnan(plain.Z));
}

TEST(VectorTypes, SameUsesARelativeToleranceWithAnAbsoluteFloor)
{
    // Even with tolerance 0 a tiny difference passes: 1e-13 near 1 is accepted, while 1e-11 at
    // zero is not. At 1e6 a gap of 1e-7 still passes because the allowance grows with the values.
    // A given tolerance is inclusive, and NaN equals nothing.
    EXPECT_TRUE(vcVector2Same(vcVector2(1, 0), vcVector2(1 + 1e-13, 0), 0));
    EXPECT_FALSE(vcVector2Same(vcVector2(0, 0), vcVector2(1e-11, 0), 0));
    EXPECT_TRUE(vcVector2Same(vcVector2(0, 0), vcVector2(0.5, 0), 0.5));
    EXPECT_FALSE(vcVector3Same(vcVector3(NAN, 0, 0), vcVector3(NAN, 0, 0), 1));
    EXPECT_TRUE(vcVector4Same(vcVector4(1e6, 0, 0, 0), vcVector4(1e6 + 1e-7, 0, 0, 0), 0));
}

TEST(VectorTypes, AbsAndNegateActOnTheSignBitOnly)
{
    vcTVector2 n = vcVector2Negate(vcVector2(0.0, 1));
    // Zero and negative zero compare equal, so only signbit can show the difference. Computing 0 -
    // x would give positive zero here and fail.
    EXPECT_TRUE(std::signbit(n.X));
    vcTVector3 a = vcVector3Abs(vcVector3(-0.0, -2, 3));
    EXPECT_FALSE(std::signbit(a.X));
    EXPECT_EQ(a.Y, 2);
}

TEST(VectorTypes, Normalize3LeavesTheDestinationW)
{
    vcTVector4 dest = vcVector4(9, 9, 9, 42);
    // The length is taken from X, Y and Z alone: 3, 0, 4 gives 5, hence 0.6 and 0.8. The source W
    // of -1 is neither measured nor copied.
    vcVector4Normalize3(vcVector4(3, 0, 4, -1), dest);
    EXPECT_DOUBLE_EQ(dest.X, 0.6);
    EXPECT_DOUBLE_EQ(dest.Z, 0.8);
    EXPECT_EQ(dest.W, 42);
}

TEST(VectorTypes, ClampReplacesLowFirst)
{
    vcTVector3 c = vcVector3Clamp(vcVector3(-1, 0.5, 7), 0, 1);
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 0.5);
    EXPECT_EQ(c.Z, 1);
}

TEST(Matrices, InvertRefusesAlmostSingularMatrices)
{
    try {
        // A determinant of 1e-16 is refused although it is not zero, while 2e-15 below is still
        // inverted, so the limit lies between them.
        vcInvert4(Diagonal(1e-16, 1, 1, 1));
        FAIL() << "no exception";
    } catch (const vialtro::EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Cannot invert 4x4 matrix");
    }
    vcTMatrix4 inv = vcInvert4(Diagonal(2e-15, 1, 1, 1));
    EXPECT_DOUBLE_EQ(inv[0][0], 5e14);
    // A zero scale on Y flattens the plane to a line, which has no inverse.
    EXPECT_THROW(vcInvert3(vcMatrix3ScalingXYZ(1, 0, 1)), vialtro::EVialtroError);
}

TEST(Matrices, InverseTimesMatrixIsIdentity)
{
    vcTMatrix4 m = vcMatrix4Multiply(vcMatrix4Translation(1, -2, 3),
                                     vcMatrix4Multiply(vcMatrix4RotationY(0.7), vcMatrix4Scaling(2, 3, 0.5)));
    // Translation, rotation and uneven scaling are combined so that a mistake in any one part of
    // the inverse shows up.
    EXPECT_TRUE(vcMatrix4Same(vcMatrix4Multiply(m, vcInvert4(m)), vcMatrix4Identity(), 1e-12));
    vcTMatrix3 r = vcMatrix3Multiply(vcMatrix3Rotation(1.1), vcMatrix3Translation(4, 5));
    vcTMatrix3 p = vcMatrix3Multiply(vcInvert3(r), r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(p[i][j], i == j ? 1 : 0, 1e-12);
}

TEST(Matrices, DeterminantsAgreeWithTheExpansion)
{
    vcTMatrix4 m = {{{2, -1, 0, 3}, {1, 4, 2, -2}, {0, 5, -3, 1}, {7, 0, 1, 2}}};
    double expansion = 0;
    // Expands along row 0 with alternating signs: 2 * (-58) - (-1) * (-35) + 0 - 3 * (-149) = 296.
    for (int c = 0; c < 4; ++c)
        expansion += (c % 2 ? -1 : 1) * m[0][c] * vcDeterminant3(vcMinor4(m, 0, c));
    EXPECT_DOUBLE_EQ(vcDeterminant4(m), expansion);
    EXPECT_EQ(vcDeterminant2({{{1, 2}, {3, 4}}}), -2);
}

TEST(Matrices, TheRightHandFactorActsFirst)
{
    // Scaling takes (1, 1, 1) to (2, 2, 2), then the translation gives (3, 2, 2). The opposite
    // order would give X = 4.
    vcTVector3 p = vcMatrix4TransformPoint(vcMatrix4Multiply(vcMatrix4Translation(1, 0, 0), vcMatrix4Scaling(2, 2, 2)),
                                           vcVector3(1, 1, 1));
    EXPECT_EQ(p.X, 3);
    EXPECT_EQ(p.Y, 2);
    EXPECT_EQ(p.Z, 2);
}

TEST(Matrices, RotationsTurnCounterClockwise)
{
    vcTVector2 r = vcMatrix2Transform(vcMatrix2Rotation(std::numbers::pi / 2), vcVector2(1, 0));
    EXPECT_NEAR(r.X, 0, 1e-15);
    EXPECT_NEAR(r.Y, 1, 1e-15);
    vcTVector3 z = vcMatrix4TransformPoint(vcMatrix4AxisRotation(vcAxisAngle(0, 0, 1, std::numbers::pi / 2)), vcVector3(1, 0, 0));
    EXPECT_NEAR(z.Y, 1, 1e-15);
    // About X, a quarter turn takes Y to Z, the same handedness as the turn about Z, which takes X
    // to Y.
    vcTVector3 x = vcMatrix4TransformPoint(vcMatrix4RotationX(std::numbers::pi / 2), vcVector3(0, 1, 0));
    EXPECT_NEAR(x.Z, 1, 1e-15);
}

TEST(Matrices, LookAtAlongZIsTheIdentity)
{
    // The arguments are eye, target and up. An eye at the origin looking along positive Z with Y
    // up is already in view space.
    vcTMatrix4 m = vcMatrix4LookAt(vcVector3(0, 0, 0), vcVector3(0, 0, 5), vcVector3(0, 1, 0));
    EXPECT_TRUE(vcMatrix4Same(m, vcMatrix4Identity(), 1e-15));
    vcTMatrix4 moved = vcMatrix4LookAt(vcVector3(1, 2, 3), vcVector3(1, 2, 10), vcVector3(0, 1, 0));
    // Whatever the eye's position, the view matrix must carry it to the origin.
    vcTVector3 eye = vcMatrix4TransformPoint(moved, vcVector3(1, 2, 3));
    EXPECT_NEAR(vcVector3Length(eye), 0, 1e-15);
}

TEST(Matrices, FrustumMapsNearAndFarDepths)
{
    // The last argument chooses the depth range: false maps near 1 and far 10 to 0 and 1, true
    // maps them to -1 and 1. Points in front have positive Z.
    vcTMatrix4 zeroToOne = vcMatrix4Frustum(-1, 1, -1, 1, 1, 10, false);
    EXPECT_NEAR(vcMatrix4Project(zeroToOne, vcVector3(0, 0, 1)).Z, 0, 1e-15);
    EXPECT_NEAR(vcMatrix4Project(zeroToOne, vcVector3(0, 0, 10)).Z, 1, 1e-15);
    vcTMatrix4 minusOne = vcMatrix4Frustum(-1, 1, -1, 1, 1, 10, true);
    EXPECT_NEAR(vcMatrix4Project(minusOne, vcVector3(0, 0, 1)).Z, -1, 1e-15);
    EXPECT_NEAR(vcMatrix4Project(minusOne, vcVector3(0, 0, 10)).Z, 1, 1e-15);
}

TEST(Matrices, OrthoMapsTheBoxCorners)
{
    // X and Y go from 0..2 to -1..1, while depth keeps the range 0..1.
    vcTMatrix4 m = vcMatrix4Ortho(0, 2, 0, 2, 0, 1);
    vcTVector3 a = vcMatrix4Project(m, vcVector3(0, 0, 0)), b = vcMatrix4Project(m, vcVector3(2, 2, 1));
    EXPECT_EQ(a.X, -1);
    EXPECT_EQ(a.Y, -1);
    EXPECT_EQ(a.Z, 0);
    EXPECT_EQ(b.X, 1);
    EXPECT_EQ(b.Y, 1);
    EXPECT_EQ(b.Z, 1);
}

TEST(Quaternions, SlerpToTheNegatedEndKeepsTheRotation)
{
    vcTQuaternion a = vcQuaternionFromAxisAngle(vcAxisAngle(0, 1, 0, 0.8));
    vcTQuaternion r = vcQuaternionSlerp(a, {-a.X, -a.Y, -a.Z, -a.W}, 0.5);
    // The start is negated onto the shorter arc, so the blend of two equal
    // quaternions gives -A: the rotation of A.
    EXPECT_DOUBLE_EQ(r.X, -a.X);
    EXPECT_DOUBLE_EQ(r.Y, -a.Y);
    EXPECT_DOUBLE_EQ(r.W, -a.W);
    // The matrices match despite the opposite signs, since their entries use products of two
    // components and the signs cancel.
    vcTMatrix3 ma = vcQuaternionToMatrix3(a), mr = vcQuaternionToMatrix3(r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_DOUBLE_EQ(mr[i][j], ma[i][j]);
}

TEST(Quaternions, ProductAndMatrixAgreeWithAxisRotation)
{
    vcTQuaternion q = vcQuaternionMultiply(vcQuaternionFromAxisAngle(vcAxisAngle(0, 0, 1, 0.4)),
                                           vcQuaternionFromAxisAngle(vcAxisAngle(0, 0, 1, 0.6)));
    // Turns about the same axis add up, 0.4 + 0.6 = 1.0.
    vcTMatrix3 m = vcQuaternionToMatrix3(q), r = vcMatrix3AxisRotation(vcAxisAngle(0, 0, 1, 1.0));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m[i][j], r[i][j], 1e-15);
    vcTQuaternion half = vcQuaternionSlerp(vcQuaternionIdentity(), vcQuaternionFromAxisAngle(vcAxisAngle(1, 0, 0, 2)), 0.5);
    // Halfway to a turn by 2 is a turn by 1, and W holds the cosine of half the angle.
    EXPECT_NEAR(half.W, std::cos(0.5), 1e-15);
}

TEST(Planes, ThroughCounterClockwisePointsAndThreePlanesMeeting)
{
    vcTPlane p = vcPlaneFromPoints(vcVector3(0, 0, 2), vcVector3(1, 0, 2), vcVector3(0, 1, 2));
    // The normal is the cross product of the edges from the first point, X cross Y = Z. D is minus
    // the distance along it, so points on the plane satisfy N * p + D = 0.
    EXPECT_EQ(p.N.Z, 1);
    EXPECT_EQ(p.D, -2);
    // With that sign of D the planes are x = 1, y = 2 and z = -3, which are the coordinates of the
    // meeting point.
    vcTVector3 x = vcIntersectPlanes3(vcPlane(vcVector3(1, 0, 0), -1), vcPlane(vcVector3(0, 1, 0), -2),
                                      vcPlane(vcVector3(0, 0, 1), 3));
    EXPECT_DOUBLE_EQ(x.X, 1);
    EXPECT_DOUBLE_EQ(x.Y, 2);
    EXPECT_DOUBLE_EQ(x.Z, -3);
}

TEST(Rectangles, EdgesCountAsInside)
{
    vcTRectangle r = vcRectangle(0, 0, 2, 1);
    EXPECT_TRUE(vcPointInRectangle(2, 1, r));
    EXPECT_TRUE(vcPointInRectangle(0, 0, r));
    EXPECT_FALSE(vcPointInRectangle(2.0001, 0, r));
    // The amounts apply to both sides: X1 becomes 0 - 1 and Y2 becomes 1 + 2.
    vcTRectangle g = vcInflateRectangle(r, 1, 2);
    EXPECT_EQ(g.X1, -1);
    EXPECT_EQ(g.Y2, 3);
}

TEST(Spherical, YIsThePolarAxis)
{
    // The arguments are radius, angle from the Y axis and angle around it. At polar angle 0 the
    // point lies on the axis, so the last angle of 1 has no effect.
    vcTVector3 v = vcSphericalToVector3(2, 0, 1);
    EXPECT_DOUBLE_EQ(v.Y, 2);
    EXPECT_DOUBLE_EQ(v.X, 0);
    vcTVector3 e = vcSphericalToVector3(1, std::numbers::pi / 2, 0);
    EXPECT_NEAR(e.X, 1, 1e-15);
}
