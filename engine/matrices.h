#pragma once
// Matrix, quaternion, plane and rectangle operations. Matrices here are
// column-vector matrices (p' = M * p, translation in the last column, index
// [row][column]); products return A * B, so the right-hand factor acts first
// on a point. Positive angles turn counter-clockwise seen against the axis.
// The camera matrices look along +z.
#include "engine/vector_types.h"

namespace polyra {

// Constructors (entries not named are those of the identity).
vcTMatrix2 vcMatrix2Identity();
vcTMatrix3 vcMatrix3Identity();
vcTMatrix4 vcMatrix4Identity();
vcTMatrix3 vcMatrix3Translation(double DX, double DY);
vcTMatrix3 vcMatrix3TranslationV(const vcTVector2& V);
vcTMatrix4 vcMatrix4Translation(double DX, double DY, double DZ);
vcTMatrix4 vcMatrix4TranslationV(const vcTVector3& V);
vcTMatrix2 vcMatrix2Scaling(double SX, double SY);
vcTMatrix3 vcMatrix3Scaling(double SX, double SY);
vcTMatrix3 vcMatrix3ScalingXYZ(double SX, double SY, double SZ);
vcTMatrix4 vcMatrix4Scaling(double SX, double SY, double SZ);
vcTMatrix4 vcMatrix4ScalingV(const vcTVector3& V);
vcTMatrix2 vcMatrix2Rotation(double A);
vcTMatrix3 vcMatrix3Rotation(double A);
vcTMatrix3 vcMatrix3RotationZ(double A);
vcTMatrix4 vcMatrix4RotationX(double A);
vcTMatrix4 vcMatrix4RotationY(double A);
vcTMatrix4 vcMatrix4RotationZ(double A);
// Rotation about the axis X, Y, Z (used unchanged: callers pass a unit axis)
// by the angle W.
vcTMatrix3 vcMatrix3AxisRotation(const vcTVector4& AxisAngle);
vcTMatrix4 vcMatrix4AxisRotation(const vcTVector4& AxisAngle);
vcTMatrix3 vcMatrix3FromColumns(const vcTVector3& A, const vcTVector3& B, const vcTVector3& C);
vcTMatrix4 vcMatrix4FromAxes(const vcTVector3& A, const vcTVector3& B, const vcTVector3& C);
// Maps Eye to the origin and the direction to Target onto +z.
vcTMatrix4 vcMatrix4LookAt(const vcTVector3& Eye, const vcTVector3& Target, const vcTVector3& Up);
// x, y of the box to -1..1, depth N..F to 0..1.
vcTMatrix4 vcMatrix4Ortho(double L, double R, double B, double T, double N, double F);
// w = z; after the division depth N maps to 0 (or -1 with DepthMinusOneToOne) and F to 1.
vcTMatrix4 vcMatrix4Frustum(double L, double R, double B, double T, double N, double F, bool DepthMinusOneToOne);

// Transforms.
vcTVector2 vcMatrix2Transform(const vcTMatrix2& M, const vcTVector2& V);
vcTVector3 vcMatrix3Transform(const vcTMatrix3& M, const vcTVector3& V);
vcTVector4 vcMatrix4Transform(const vcTMatrix4& M, const vcTVector4& V);
void vcMatrix2TransformXY(const vcTMatrix2& M, double X, double Y, double& RX, double& RY);
void vcMatrix3TransformXYZ(const vcTMatrix3& M, double X, double Y, double Z, double& RX, double& RY, double& RZ);
// The 2D affine image (x, y, 1) -> first two rows.
vcTVector2 vcMatrix3TransformPoint2(const vcTMatrix3& M, const vcTVector2& P);
// The first three rows of M * (x, y, z, 1), no division.
vcTVector3 vcMatrix4TransformPoint(const vcTMatrix4& M, const vcTVector3& P);
// M * (x, y, z, 1) divided by its w (a zero w is not guarded).
vcTVector3 vcMatrix4Project(const vcTMatrix4& M, const vcTVector3& P);

// Products and parts.
vcTMatrix2 vcMatrix2Multiply(const vcTMatrix2& A, const vcTMatrix2& B);
vcTMatrix3 vcMatrix3Multiply(const vcTMatrix3& A, const vcTMatrix3& B);
vcTMatrix4 vcMatrix4Multiply(const vcTMatrix4& A, const vcTMatrix4& B);
vcTMatrix2 vcTranspose2(const vcTMatrix2& M);
vcTMatrix3 vcTranspose3(const vcTMatrix3& M);
vcTMatrix4 vcTranspose4(const vcTMatrix4& M);
vcTVector2 vcMatrix2Row(const vcTMatrix2& M, int I);
vcTVector3 vcMatrix3Row(const vcTMatrix3& M, int I);
vcTVector4 vcMatrix4Row(const vcTMatrix4& M, int I);
vcTVector4 vcMatrix4Column(const vcTMatrix4& M, int I);
vcTMatrix2 vcMatrix3To2(const vcTMatrix3& M);
vcTMatrix3 vcMatrix4To3(const vcTMatrix4& M);
vcTMatrix4 vcMatrix3To4(const vcTMatrix3& M);
double vcDeterminant2(const vcTMatrix2& M);
double vcDeterminant3(const vcTMatrix3& M);
double vcDeterminant4(const vcTMatrix4& M);
vcTMatrix2 vcMinor3(const vcTMatrix3& M, int Row, int Col);
vcTMatrix3 vcMinor4(const vcTMatrix4& M, int Row, int Col);
// adj[c][r] = (-1)^(r+c) * det(minor(r, c)).
vcTMatrix3 vcAdjugate3(const vcTMatrix3& M);
vcTMatrix4 vcAdjugate4(const vcTMatrix4& M);
vcTMatrix3 vcMatrix3ScaleBy(const vcTMatrix3& M, double S);
vcTMatrix4 vcMatrix4ScaleBy(const vcTMatrix4& M, double S);
// The inverse; raises vialtro::EVialtroError "Cannot invert 3x3 matrix" /
// "Cannot invert 4x4 matrix" when |det| <= 1e-15.
vcTMatrix3 vcInvert3(const vcTMatrix3& M);
vcTMatrix4 vcInvert4(const vcTMatrix4& M);
bool vcMatrix4Same(const vcTMatrix4& A, const vcTMatrix4& B, double Epsilon);

// Quaternions.
vcTQuaternion vcQuaternionIdentity();
// The axis is used unchanged, not normalised.
vcTQuaternion vcQuaternionFromAxisAngle(const vcTVector4& AxisAngle);
vcTQuaternion vcQuaternionMultiply(const vcTQuaternion& A, const vcTQuaternion& B);
// Along the shorter arc, not renormalised; a linear blend when 1 - dot < 0.05.
vcTQuaternion vcQuaternionSlerp(const vcTQuaternion& A, const vcTQuaternion& B, double T);
vcTMatrix3 vcQuaternionToMatrix3(const vcTQuaternion& Q);
vcTMatrix4 vcQuaternionToMatrix4(const vcTQuaternion& Q);

// Planes, rectangles and spherical coordinates.
vcTPlane vcPlane(const vcTVector3& N, double D);
// The plane through the points, its normal on the side from which they run
// counter-clockwise.
vcTPlane vcPlaneFromPoints(const vcTVector3& P1, const vcTVector3& P2, const vcTVector3& P3);
vcTVector3 vcTriangleUnitNormal(const vcTVector3& P1, const vcTVector3& P2, const vcTVector3& P3);
// The point common to three planes (no guard against a zero denominator).
vcTVector3 vcIntersectPlanes3(const vcTPlane& P1, const vcTPlane& P2, const vcTPlane& P3);
vcTRectangle vcRectangle(double X1, double Y1, double X2, double Y2);
vcTRectangle vcInflateRectangle(const vcTRectangle& R, double DX, double DY);
// Edges count as inside; R must have X1 <= X2 and Y1 <= Y2.
bool vcPointInRectangle(double X, double Y, const vcTRectangle& R);
// X = R sin(Theta) cos(Phi), Y = R cos(Theta), Z = R sin(Theta) sin(Phi): y is the polar axis.
void vcSphericalToCartesian(double R, double Theta, double Phi, double& X, double& Y, double& Z);
vcTVector3 vcSphericalToVector3(double R, double Theta, double Phi);

}  // namespace polyra
