/*
 * Builds and combines small double-precision matrices, quaternions, planes and rectangles. A
 * matrix is an array of rows that multiplies a column vector standing on its right, so
 * translations sit in the last column and a product A * B applies B first. The templates at the
 * top hold the size-independent loops, and the named functions for sizes 2, 3 and 4 instantiate
 * them. Inversion runs through determinant, minors, adjugate and a final scaling. No function
 * keeps state between calls; results come back by value or through reference parameters, and a
 * singular matrix handed to an inverse raises an exception.
 */
#include "engine/matrices.h"

#include "core/error.h"
#include "engine/vectors.h"

#include <cmath>

namespace polyra {

namespace {

template <size_t N>
std::array<std::array<double, N>, N> Identity()
{
    // The empty braces zero every entry; without them the off-diagonal ones would be
    // indeterminate.
    std::array<std::array<double, N>, N> m{};
    for (size_t i = 0; i < N; ++i)
        m[i][i] = 1;
    return m;
}

// Entry (i, j) is row i of A times column j of B. The sums go into a separate r, so A and B may be
// the same matrix and the result may be assigned back to either.
template <size_t N>
std::array<std::array<double, N>, N> Multiply(const std::array<std::array<double, N>, N>& A,
                                              const std::array<std::array<double, N>, N>& B)
{
    std::array<std::array<double, N>, N> r{};
    for (size_t i = 0; i < N; ++i)
        for (size_t j = 0; j < N; ++j) {
            double s = 0;
            for (size_t k = 0; k < N; ++k)
                s += A[i][k] * B[k][j];
            r[i][j] = s;
        }
    return r;
}

template <size_t N>
std::array<std::array<double, N>, N> Transpose(const std::array<std::array<double, N>, N>& M)
{
    std::array<std::array<double, N>, N> r{};
    for (size_t i = 0; i < N; ++i)
        for (size_t j = 0; j < N; ++j)
            r[i][j] = M[j][i];
    return r;
}

// M without row Row and column Col. Both must lie in 0 to N - 1: an index outside skips nothing,
// and the writes would then run past the end of r.
template <size_t N>
std::array<std::array<double, N - 1>, N - 1> Minor(const std::array<std::array<double, N>, N>& M, int Row, int Col)
{
    std::array<std::array<double, N - 1>, N - 1> r{};
    // ri and rj count kept rows and columns, so they lag behind i and j once the skipped one is
    // passed: with Row = 1 and N = 3, source rows 0 and 2 land in rows 0 and 1.
    size_t ri = 0;
    for (size_t i = 0; i < N; ++i) {
        if (static_cast<int>(i) == Row)
            continue;
        size_t rj = 0;
        for (size_t j = 0; j < N; ++j) {
            if (static_cast<int>(j) == Col)
                continue;
            r[ri][rj++] = M[i][j];
        }
        ++ri;
    }
    return r;
}

// M is taken by value and scaled in place, so the caller's matrix stays as it was.
template <size_t N>
std::array<std::array<double, N>, N> ScaleBy(std::array<std::array<double, N>, N> M, double S)
{
    for (auto& row : M)
        for (double& e : row)
            e *= S;
    return M;
}

// The rotation block about a unit axis.
vcTMatrix3 AxisBlock(const vcTVector4& AxisAngle)
{
    double x = AxisAngle.X, y = AxisAngle.Y, z = AxisAngle.Z;
    double c = std::cos(AxisAngle.W), s = std::sin(AxisAngle.W), t = 1 - c;
    // Each entry adds a cosine part, the axis products times 1 - c, and a sine part that is
    // antisymmetric across the diagonal. The axis must have length 1, or the block also scales and
    // skews. For the axis (0, 0, 1) the corner becomes c + (1 - c) = 1 and the rest equals
    // vcMatrix3Rotation.
    return {{{c + x * x * t, x * y * t - z * s, x * z * t + y * s},
             {x * y * t + z * s, c + y * y * t, y * z * t - x * s},
             {x * z * t - y * s, y * z * t + x * s, c + z * z * t}}};
}

}  // namespace

vcTMatrix2 vcMatrix2Identity() { return Identity<2>(); }
vcTMatrix3 vcMatrix3Identity() { return Identity<3>(); }
vcTMatrix4 vcMatrix4Identity() { return Identity<4>(); }

// Moves plane points in homogeneous form: the third column is multiplied by the third coordinate,
// which vcMatrix3TransformPoint2 takes as 1.
vcTMatrix3 vcMatrix3Translation(double DX, double DY)
{
    vcTMatrix3 m = Identity<3>();
    m[0][2] = DX;
    m[1][2] = DY;
    return m;
}

vcTMatrix3 vcMatrix3TranslationV(const vcTVector2& V) { return vcMatrix3Translation(V.X, V.Y); }

vcTMatrix4 vcMatrix4Translation(double DX, double DY, double DZ)
{
    vcTMatrix4 m = Identity<4>();
    m[0][3] = DX;
    m[1][3] = DY;
    m[2][3] = DZ;
    return m;
}

vcTMatrix4 vcMatrix4TranslationV(const vcTVector3& V) { return vcMatrix4Translation(V.X, V.Y, V.Z); }

vcTMatrix2 vcMatrix2Scaling(double SX, double SY) { return {{{SX, 0}, {0, SY}}}; }

// The third factor stays 1 so that the homogeneous coordinate of a plane point is unchanged.
vcTMatrix3 vcMatrix3Scaling(double SX, double SY) { return vcMatrix3ScalingXYZ(SX, SY, 1); }

vcTMatrix3 vcMatrix3ScalingXYZ(double SX, double SY, double SZ) { return {{{SX, 0, 0}, {0, SY, 0}, {0, 0, SZ}}}; }

vcTMatrix4 vcMatrix4Scaling(double SX, double SY, double SZ)
{
    vcTMatrix4 m = Identity<4>();
    m[0][0] = SX;
    m[1][1] = SY;
    m[2][2] = SZ;
    return m;
}

vcTMatrix4 vcMatrix4ScalingV(const vcTVector3& V) { return vcMatrix4Scaling(V.X, V.Y, V.Z); }

vcTMatrix2 vcMatrix2Rotation(double A)
{
    double c = std::cos(A), s = std::sin(A);
    return {{{c, -s}, {s, c}}};
}

vcTMatrix3 vcMatrix3Rotation(double A)
{
    double c = std::cos(A), s = std::sin(A);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

vcTMatrix3 vcMatrix3RotationZ(double A) { return vcMatrix3Rotation(A); }

vcTMatrix4 vcMatrix4RotationX(double A)
{
    double c = std::cos(A), s = std::sin(A);
    vcTMatrix4 m = Identity<4>();
    m[1][1] = c;
    m[1][2] = -s;
    m[2][1] = s;
    m[2][2] = c;
    return m;
}

// The sines have the opposite places from the X and Z rotations, which keeps the same sense of
// turning about the axis: a quarter turn takes +Z to +X and +X to -Z.
vcTMatrix4 vcMatrix4RotationY(double A)
{
    double c = std::cos(A), s = std::sin(A);
    vcTMatrix4 m = Identity<4>();
    m[0][0] = c;
    m[0][2] = s;
    m[2][0] = -s;
    m[2][2] = c;
    return m;
}

vcTMatrix4 vcMatrix4RotationZ(double A)
{
    double c = std::cos(A), s = std::sin(A);
    vcTMatrix4 m = Identity<4>();
    m[0][0] = c;
    m[0][1] = -s;
    m[1][0] = s;
    m[1][1] = c;
    return m;
}

vcTMatrix3 vcMatrix3AxisRotation(const vcTVector4& AxisAngle) { return AxisBlock(AxisAngle); }

vcTMatrix4 vcMatrix4AxisRotation(const vcTVector4& AxisAngle) { return vcMatrix3To4(AxisBlock(AxisAngle)); }

vcTMatrix3 vcMatrix3FromColumns(const vcTVector3& A, const vcTVector3& B, const vcTVector3& C)
{
    return {{{A.X, B.X, C.X}, {A.Y, B.Y, C.Y}, {A.Z, B.Z, C.Z}}};
}

vcTMatrix4 vcMatrix4FromAxes(const vcTVector3& A, const vcTVector3& B, const vcTVector3& C)
{
    return {{{A.X, B.X, C.X, 0}, {A.Y, B.Y, C.Y, 0}, {A.Z, B.Z, C.Z, 0}, {0, 0, 0, 1}}};
}

// World to view: the eye moves to the origin and the target ends up on the positive Z axis. Eye
// and Target must differ and Up must not be parallel to the line between them, since a zero vector
// has no direction to normalise. With the eye at (0, 0, -5), the target at the origin and Up (0,
// 1, 0), the axes stay as they are and the target lands at (0, 0, 5).
vcTMatrix4 vcMatrix4LookAt(const vcTVector3& Eye, const vcTVector3& Target, const vcTVector3& Up)
{
    vcTVector3 f = vcVector3Normalize(vcVector3Subtract(Target, Eye));
    vcTVector3 r = vcVector3Normalize(vcVector3Cross(Up, f));
    vcTVector3 u = vcVector3Normalize(vcVector3Cross(f, r));
    // The axes are orthonormal, so transposing the matrix that has them as columns inverts it. The
    // translation is the right factor because it must act before the turn.
    vcTMatrix4 rows = vcTranspose4(vcMatrix4FromAxes(r, u, f));
    return vcMatrix4Multiply(rows, vcMatrix4TranslationV(vcVector3Negate(Eye)));
}

// Maps L to R and B to T onto -1 to 1, and N to F onto 0 to 1. The two bounds of each pair must
// differ. With L = 0 and R = 800 the X scale is 0.0025 and the offset -1, so 400 maps to 0.
vcTMatrix4 vcMatrix4Ortho(double L, double R, double B, double T, double N, double F)
{
    vcTMatrix4 m = Identity<4>();
    m[0][0] = 2 / (R - L);
    m[0][3] = -(R + L) / (R - L);
    m[1][1] = 2 / (T - B);
    m[1][3] = -(T + B) / (T - B);
    m[2][2] = 1 / (F - N);
    m[2][3] = -N / (F - N);
    return m;
}

// Perspective for a view looking along +Z, with L, R, B and T measured on the plane Z = N. The
// result needs the division by W that vcMatrix4Project does. With N = 1 and F = 3 the depth row is
// 1.5 and -1.5, so Z = 1 gives 0 and Z = 3 gives 3 / 3 = 1; with DepthMinusOneToOne it is 2 and
// -3, giving -1 and 1.
vcTMatrix4 vcMatrix4Frustum(double L, double R, double B, double T, double N, double F, bool DepthMinusOneToOne)
{
    vcTMatrix4 m = Identity<4>();
    m[0][0] = 2 * N / (R - L);
    m[0][2] = -(R + L) / (R - L);
    m[1][1] = 2 * N / (T - B);
    m[1][2] = -(T + B) / (T - B);
    if (DepthMinusOneToOne) {
        m[2][2] = (F + N) / (F - N);
        m[2][3] = -2 * F * N / (F - N);
    } else {
        m[2][2] = F / (F - N);
        m[2][3] = -N * F / (F - N);
    }
    // W becomes the view Z. The 1 left by the identity must be cleared, or the division would be
    // by Z + 1.
    m[3][2] = 1;
    m[3][3] = 0;
    return m;
}

vcTVector2 vcMatrix2Transform(const vcTMatrix2& M, const vcTVector2& V)
{
    return vcVector2(M[0][0] * V.X + M[0][1] * V.Y, M[1][0] * V.X + M[1][1] * V.Y);
}

vcTVector3 vcMatrix3Transform(const vcTMatrix3& M, const vcTVector3& V)
{
    return vcVector3(M[0][0] * V.X + M[0][1] * V.Y + M[0][2] * V.Z, M[1][0] * V.X + M[1][1] * V.Y + M[1][2] * V.Z,
                     M[2][0] * V.X + M[2][1] * V.Y + M[2][2] * V.Z);
}

vcTVector4 vcMatrix4Transform(const vcTMatrix4& M, const vcTVector4& V)
{
    vcTVector4 r;
    for (int i = 0; i < 4; ++i)
        r.Coords[i] = M[i][0] * V.X + M[i][1] * V.Y + M[i][2] * V.Z + M[i][3] * V.W;
    return r;
}

// X and Y are copies, so RX and RY may refer to the very variables passed for them.
void vcMatrix2TransformXY(const vcTMatrix2& M, double X, double Y, double& RX, double& RY)
{
    vcTVector2 r = vcMatrix2Transform(M, vcVector2(X, Y));
    RX = r.X;
    RY = r.Y;
}

void vcMatrix3TransformXYZ(const vcTMatrix3& M, double X, double Y, double Z, double& RX, double& RY, double& RZ)
{
    vcTVector3 r = vcMatrix3Transform(M, vcVector3(X, Y, Z));
    RX = r.X;
    RY = r.Y;
    RZ = r.Z;
}

vcTVector2 vcMatrix3TransformPoint2(const vcTMatrix3& M, const vcTVector2& P)
{
    return vcVector2(M[0][0] * P.X + M[0][1] * P.Y + M[0][2], M[1][0] * P.X + M[1][1] * P.Y + M[1][2]);
}

// Takes W as 1 and ignores the bottom row, which suits affine matrices; a perspective matrix needs
// vcMatrix4Project.
vcTVector3 vcMatrix4TransformPoint(const vcTMatrix4& M, const vcTVector3& P)
{
    vcTVector3 r;
    for (int i = 0; i < 3; ++i)
        r.Coords[i] = M[i][0] * P.X + M[i][1] * P.Y + M[i][2] * P.Z + M[i][3];
    return r;
}

// A point whose transformed W is 0, such as one at Z = 0 under vcMatrix4Frustum, has no finite
// image.
vcTVector3 vcMatrix4Project(const vcTMatrix4& M, const vcTVector3& P)
{
    vcTVector4 r = vcMatrix4Transform(M, vcVector3To4(P, 1));
    return vcVector3(r.X / r.W, r.Y / r.W, r.Z / r.W);
}

vcTMatrix2 vcMatrix2Multiply(const vcTMatrix2& A, const vcTMatrix2& B) { return Multiply<2>(A, B); }
vcTMatrix3 vcMatrix3Multiply(const vcTMatrix3& A, const vcTMatrix3& B) { return Multiply<3>(A, B); }
vcTMatrix4 vcMatrix4Multiply(const vcTMatrix4& A, const vcTMatrix4& B) { return Multiply<4>(A, B); }
vcTMatrix2 vcTranspose2(const vcTMatrix2& M) { return Transpose<2>(M); }
vcTMatrix3 vcTranspose3(const vcTMatrix3& M) { return Transpose<3>(M); }
vcTMatrix4 vcTranspose4(const vcTMatrix4& M) { return Transpose<4>(M); }

vcTVector2 vcMatrix2Row(const vcTMatrix2& M, int I) { return vcVector2(M[I][0], M[I][1]); }
vcTVector3 vcMatrix3Row(const vcTMatrix3& M, int I) { return vcVector3(M[I][0], M[I][1], M[I][2]); }
vcTVector4 vcMatrix4Row(const vcTMatrix4& M, int I) { return vcVector4(M[I][0], M[I][1], M[I][2], M[I][3]); }
vcTVector4 vcMatrix4Column(const vcTMatrix4& M, int I) { return vcVector4(M[0][I], M[1][I], M[2][I], M[3][I]); }

vcTMatrix2 vcMatrix3To2(const vcTMatrix3& M) { return {{{M[0][0], M[0][1]}, {M[1][0], M[1][1]}}}; }

vcTMatrix3 vcMatrix4To3(const vcTMatrix4& M)
{
    return {{{M[0][0], M[0][1], M[0][2]}, {M[1][0], M[1][1], M[1][2]}, {M[2][0], M[2][1], M[2][2]}}};
}

// Embeds M as the linear part, with no translation. The third column of a plane matrix thus
// becomes a factor of Z: the DX of vcMatrix3Translation would shift X by DX * Z.
vcTMatrix4 vcMatrix3To4(const vcTMatrix3& M)
{
    vcTMatrix4 r = Identity<4>();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = M[i][j];
    return r;
}

double vcDeterminant2(const vcTMatrix2& M) { return M[0][0] * M[1][1] - M[0][1] * M[1][0]; }

double vcDeterminant3(const vcTMatrix3& M)
{
    return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0])
        + M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
}

// Expands along row 0. Each of the 3x3 minors c0 to c3 combines row 1 with three of the shared 2x2
// determinants, and each of those serves two minors.
double vcDeterminant4(const vcTMatrix4& M)
{
    // The six 2x2 determinants of rows 2 and 3, s[i][j] for columns i < j.
    auto s = [&](int i, int j) { return M[2][i] * M[3][j] - M[2][j] * M[3][i]; };
    double s01 = s(0, 1), s02 = s(0, 2), s03 = s(0, 3), s12 = s(1, 2), s13 = s(1, 3), s23 = s(2, 3);
    double c0 = M[1][1] * s23 - M[1][2] * s13 + M[1][3] * s12;
    double c1 = M[1][0] * s23 - M[1][2] * s03 + M[1][3] * s02;
    double c2 = M[1][0] * s13 - M[1][1] * s03 + M[1][3] * s01;
    double c3 = M[1][0] * s12 - M[1][1] * s02 + M[1][2] * s01;
    return M[0][0] * c0 - M[0][1] * c1 + M[0][2] * c2 - M[0][3] * c3;
}

vcTMatrix2 vcMinor3(const vcTMatrix3& M, int Row, int Col) { return Minor<3>(M, Row, Col); }
vcTMatrix3 vcMinor4(const vcTMatrix4& M, int Row, int Col) { return Minor<4>(M, Row, Col); }

vcTMatrix3 vcAdjugate3(const vcTMatrix3& M)
{
    vcTMatrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double d = vcDeterminant2(vcMinor3(M, i, j));
            // Swapping the indices transposes the cofactors, which makes M times the result equal
            // the determinant times the identity. The sign alternates like a chessboard: the minor
            // of row 0, column 1 is negated and stored at row 1, column 0.
            r[j][i] = (i + j) % 2 ? -d : d;
        }
    return r;
}

vcTMatrix4 vcAdjugate4(const vcTMatrix4& M)
{
    vcTMatrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double d = vcDeterminant3(vcMinor4(M, i, j));
            r[j][i] = (i + j) % 2 ? -d : d;
        }
    return r;
}

vcTMatrix3 vcMatrix3ScaleBy(const vcTMatrix3& M, double S) { return ScaleBy<3>(M, S); }
vcTMatrix4 vcMatrix4ScaleBy(const vcTMatrix4& M, double S) { return ScaleBy<4>(M, S); }

vcTMatrix3 vcInvert3(const vcTMatrix3& M)
{
    double det = vcDeterminant3(M);
    // The limit is absolute, not relative to the size of the entries: a uniform scaling by 1e-6
    // has determinant 1e-18 and throws as well. For the diagonal 2, 3, 4 the determinant is 24,
    // the adjugate has the diagonal 12, 8, 6, and the inverse 1/2, 1/3, 1/4.
    if (std::fabs(det) <= 1e-15)
        throw vialtro::EVialtroError("Cannot invert 3x3 matrix");
    return vcMatrix3ScaleBy(vcAdjugate3(M), 1 / det);
}

vcTMatrix4 vcInvert4(const vcTMatrix4& M)
{
    double det = vcDeterminant4(M);
    if (std::fabs(det) <= 1e-15)
        throw vialtro::EVialtroError("Cannot invert 4x4 matrix");
    return vcMatrix4ScaleBy(vcAdjugate4(M), 1 / det);
}

bool vcMatrix4Same(const vcTMatrix4& A, const vcTMatrix4& B, double Epsilon)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!vcSameReal(A[i][j], B[i][j], Epsilon))
                return false;
    return true;
}

vcTQuaternion vcQuaternionIdentity() { return {0, 0, 0, 1}; }

// The angle is halved because a quaternion acts twice in a rotation. A unit axis gives a unit
// quaternion; half a turn about Z gives (0, 0, 1, 0).
vcTQuaternion vcQuaternionFromAxisAngle(const vcTVector4& AxisAngle)
{
    double s = std::sin(AxisAngle.W / 2);
    return {s * AxisAngle.X, s * AxisAngle.Y, s * AxisAngle.Z, std::cos(AxisAngle.W / 2)};
}

// Vector part and scalar part of the product. The order matters because of the cross product: as
// with matrices, the rotation B comes first, then A.
vcTQuaternion vcQuaternionMultiply(const vcTQuaternion& A, const vcTQuaternion& B)
{
    vcTVector3 av = vcVector3(A.X, A.Y, A.Z), bv = vcVector3(B.X, B.Y, B.Z);
    vcTVector3 c = vcVector3Cross(av, bv);
    return {A.W * B.X + B.W * A.X + c.X, A.W * B.Y + B.W * A.Y + c.Y, A.W * B.Z + B.W * A.Z + c.Z,
            A.W * B.W - vcVector3Dot(av, bv)};
}

// Interpolates from A at T = 0 to B at T = 1, both expected to have length 1 so that d is the
// cosine of the angle between them.
vcTQuaternion vcQuaternionSlerp(const vcTQuaternion& A, const vcTQuaternion& B, double T)
{
    vcTQuaternion a = A;
    double d = a.X * B.X + a.Y * B.Y + a.Z * B.Z + a.W * B.W;
    // A quaternion and its negative stand for the same rotation. Flipping one end when the dot
    // product is negative takes the shorter arc; T = 0 then returns -A, the same rotation as A.
    if (d < 0) {
        a = {-a.X, -a.Y, -a.Z, -a.W};
        d = -d;
    }
    double s0, s1;
    // Close together, a straight blend replaces the arc, because sin(w) in the divisor approaches
    // 0. This branch also catches a d rounded slightly above 1, for which acos has no value. The
    // blend is not normalised: at d = 0.95 and T = 0.5 its length is sqrt(0.975), about 0.987.
    if (1 - d < 0.05) {
        s0 = 1 - T;
        s1 = T;
    } else {
        // Here d lies between 0 and 0.95, so sw is at least about 0.31. Perpendicular ends at T =
        // 0.5 get both weights 0.7071.
        double w = std::acos(d), sw = std::sin(w);
        s0 = std::sin((1 - T) * w) / sw;
        s1 = std::sin(T * w) / sw;
    }
    return {s0 * a.X + s1 * B.X, s0 * a.Y + s1 * B.Y, s0 * a.Z + s1 * B.Z, s0 * a.W + s1 * B.W};
}

// Q must have length 1, since the diagonal 1 - 2(...) relies on it.
vcTMatrix3 vcQuaternionToMatrix3(const vcTQuaternion& Q)
{
    double x = Q.X, y = Q.Y, z = Q.Z, w = Q.W;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
             {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
             {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}}};
}

vcTMatrix4 vcQuaternionToMatrix4(const vcTQuaternion& Q) { return vcMatrix3To4(vcQuaternionToMatrix3(Q)); }

vcTPlane vcPlane(const vcTVector3& N, double D) { return {N, D}; }

vcTVector3 vcTriangleUnitNormal(const vcTVector3& P1, const vcTVector3& P2, const vcTVector3& P3)
{
    return vcVector3Normalize(vcTriangleNormal(P1, P2, P3));
}

// The plane holds the points P with N . P + D = 0, so D is minus the projection of any of its
// points on the normal. The three points must not lie on one line.
vcTPlane vcPlaneFromPoints(const vcTVector3& P1, const vcTVector3& P2, const vcTVector3& P3)
{
    vcTVector3 n = vcTriangleUnitNormal(P1, P2, P3);
    return {n, -vcVector3Dot(n, P1)};
}

// Each cross product of two normals is perpendicular to both, so it moves the point relative to
// the remaining plane only. The normals must be linearly independent: with two parallel planes the
// denominator is 0. For the planes X = 1, Y = 2 and Z = 3, D is -1, -2 and -3, the denominator 1
// and the result (1, 2, 3).
vcTVector3 vcIntersectPlanes3(const vcTPlane& P1, const vcTPlane& P2, const vcTPlane& P3)
{
    vcTVector3 c23 = vcVector3Cross(P2.N, P3.N);
    vcTVector3 c31 = vcVector3Cross(P3.N, P1.N);
    vcTVector3 c12 = vcVector3Cross(P1.N, P2.N);
    double denominator = vcVector3Dot(P1.N, c23);
    vcTVector3 num = vcVector3Subtract(vcVector3Subtract(vcVector3Scale(c23, -P1.D), vcVector3Scale(c31, P2.D)),
                                       vcVector3Scale(c12, P3.D));
    return vcVector3Scale(num, 1 / denominator);
}

vcTRectangle vcRectangle(double X1, double Y1, double X2, double Y2)
{
    vcTRectangle r;
    r.X1 = X1;
    r.Y1 = Y1;
    r.X2 = X2;
    r.Y2 = Y2;
    return r;
}

// Negative amounts shrink, and the edges may cross: 0 to 10 with DX = -6 becomes 6 to 4, which
// vcPointInRectangle finds empty.
vcTRectangle vcInflateRectangle(const vcTRectangle& R, double DX, double DY)
{
    return vcRectangle(R.X1 - DX, R.Y1 - DY, R.X2 + DX, R.Y2 + DY);
}

// All four edges count as inside, so a point on an edge shared by two rectangles is in both.
bool vcPointInRectangle(double X, double Y, const vcTRectangle& R)
{
    return R.X1 <= X && X <= R.X2 && R.Y1 <= Y && Y <= R.Y2;
}

// Y is the polar axis: Theta is measured from +Y, and Phi turns from +X towards +Z. Theta = 0
// gives (0, R, 0) whatever Phi is.
void vcSphericalToCartesian(double R, double Theta, double Phi, double& X, double& Y, double& Z)
{
    X = R * std::sin(Theta) * std::cos(Phi);
    Y = R * std::cos(Theta);
    Z = R * std::sin(Theta) * std::sin(Phi);
}

vcTVector3 vcSphericalToVector3(double R, double Theta, double Phi)
{
    vcTVector3 v;
    vcSphericalToCartesian(R, Theta, Phi, v.X, v.Y, v.Z);
    return v;
}

}  // namespace polyra
