#pragma once
// Vector operations over the records of vector_types.h: pure functions that
// take records by value and return new ones. They run per vertex, so the
// small ones are inline; none allocates or checks its input (a zero vector
// normalises to not-a-number components; floating-point exceptions are
// masked).
//
// Equality within a tolerance (the ...Same functions): a and b are the same
// when |a - b| <= Epsilon; Epsilon 0 stands for max(min(|a|, |b|) * 1e-12,
// 1e-12). A not-a-number is never the same as anything.
#include "engine/vector_types.h"

#include <cmath>
#include <utility>

namespace polyra {

// Constructors and conversions.
inline vcTVector2 vcVector2(double X, double Y) { vcTVector2 v; v.X = X; v.Y = Y; return v; }
inline vcTVector3 vcVector3(double X, double Y, double Z) { vcTVector3 v; v.X = X; v.Y = Y; v.Z = Z; return v; }
inline vcTVector4 vcVector4(double X, double Y, double Z, double W)
{
    vcTVector4 v; v.X = X; v.Y = Y; v.Z = Z; v.W = W; return v;
}
inline vcTVector2i vcVector2i(int32_t X, int32_t Y) { vcTVector2i v; v.X = X; v.Y = Y; return v; }
inline vcTVector2 vcVector3To2(const vcTVector3& V) { return vcVector2(V.X, V.Y); }
inline vcTVector3 vcVector4To3(const vcTVector4& V) { return vcVector3(V.X, V.Y, V.Z); }
inline vcTVector3 vcVector2To3(const vcTVector2& V, double Z) { return vcVector3(V.X, V.Y, Z); }
inline vcTVector4 vcVector3To4(const vcTVector3& V, double W) { return vcVector4(V.X, V.Y, V.Z, W); }
inline vcTSingle3 vcSingle3(float X, float Y, float Z) { return {X, Y, Z}; }
inline vcTSingle4 vcFloat4(float X, float Y, float Z, float W) { return {X, Y, Z, W}; }
inline vcTVector4 vcAxisAngle(const vcTVector3& Axis, double Angle) { return vcVector3To4(Axis, Angle); }
inline vcTVector4 vcAxisAngle(double X, double Y, double Z, double Angle) { return vcVector4(X, Y, Z, Angle); }

// Component-wise rules.
inline vcTVector2 vcVector2Add(const vcTVector2& A, const vcTVector2& B) { return vcVector2(A.X + B.X, A.Y + B.Y); }
inline vcTVector3 vcVector3Add(const vcTVector3& A, const vcTVector3& B)
{
    return vcVector3(A.X + B.X, A.Y + B.Y, A.Z + B.Z);
}
inline vcTVector4 vcVector4Add(const vcTVector4& A, const vcTVector4& B)
{
    return vcVector4(A.X + B.X, A.Y + B.Y, A.Z + B.Z, A.W + B.W);
}
inline vcTVector2i vcVector2iAdd(const vcTVector2i& A, const vcTVector2i& B) { return vcVector2i(A.X + B.X, A.Y + B.Y); }

inline vcTVector2 vcVector2Subtract(const vcTVector2& A, const vcTVector2& B) { return vcVector2(A.X - B.X, A.Y - B.Y); }
inline vcTVector3 vcVector3Subtract(const vcTVector3& A, const vcTVector3& B)
{
    return vcVector3(A.X - B.X, A.Y - B.Y, A.Z - B.Z);
}
inline vcTVector4 vcVector4Subtract(const vcTVector4& A, const vcTVector4& B)
{
    return vcVector4(A.X - B.X, A.Y - B.Y, A.Z - B.Z, A.W - B.W);
}
inline vcTVector2i vcVector2iSubtract(const vcTVector2i& A, const vcTVector2i& B)
{
    return vcVector2i(A.X - B.X, A.Y - B.Y);
}

inline vcTVector2 vcVector2Scale(const vcTVector2& V, double S) { return vcVector2(V.X * S, V.Y * S); }
inline vcTVector3 vcVector3Scale(const vcTVector3& V, double S) { return vcVector3(V.X * S, V.Y * S, V.Z * S); }
inline vcTVector4 vcVector4Scale(const vcTVector4& V, double S) { return vcVector4(V.X * S, V.Y * S, V.Z * S, V.W * S); }

inline vcTVector3 vcVector3Multiply(const vcTVector3& A, const vcTVector3& B)
{
    return vcVector3(A.X * B.X, A.Y * B.Y, A.Z * B.Z);
}
inline vcTVector2 vcVector2Divide(const vcTVector2& A, const vcTVector2& B) { return vcVector2(A.X / B.X, A.Y / B.Y); }

inline vcTVector2 vcVector2Min(const vcTVector2& A, const vcTVector2& B)
{
    return vcVector2(B.X < A.X ? B.X : A.X, B.Y < A.Y ? B.Y : A.Y);
}
inline vcTVector3 vcVector3Min(const vcTVector3& A, const vcTVector3& B)
{
    return vcVector3(B.X < A.X ? B.X : A.X, B.Y < A.Y ? B.Y : A.Y, B.Z < A.Z ? B.Z : A.Z);
}
inline vcTVector2i vcVector2iMin(const vcTVector2i& A, const vcTVector2i& B)
{
    return vcVector2i(B.X < A.X ? B.X : A.X, B.Y < A.Y ? B.Y : A.Y);
}
inline vcTVector2 vcVector2Max(const vcTVector2& A, const vcTVector2& B)
{
    return vcVector2(B.X > A.X ? B.X : A.X, B.Y > A.Y ? B.Y : A.Y);
}
inline vcTVector3 vcVector3Max(const vcTVector3& A, const vcTVector3& B)
{
    return vcVector3(B.X > A.X ? B.X : A.X, B.Y > A.Y ? B.Y : A.Y, B.Z > A.Z ? B.Z : A.Z);
}
inline vcTVector2i vcVector2iMax(const vcTVector2i& A, const vcTVector2i& B)
{
    return vcVector2i(B.X > A.X ? B.X : A.X, B.Y > A.Y ? B.Y : A.Y);
}

// Absolute value and negation act on the sign bit alone (-0 and NaN payloads kept).
inline vcTVector2 vcVector2Abs(const vcTVector2& V) { return vcVector2(std::fabs(V.X), std::fabs(V.Y)); }
inline vcTVector3 vcVector3Abs(const vcTVector3& V)
{
    return vcVector3(std::fabs(V.X), std::fabs(V.Y), std::fabs(V.Z));
}
inline vcTVector2i vcVector2iAbs(const vcTVector2i& V)
{
    return vcVector2i(V.X < 0 ? -V.X : V.X, V.Y < 0 ? -V.Y : V.Y);
}
inline vcTVector2 vcVector2Negate(const vcTVector2& V) { return vcVector2(-V.X, -V.Y); }
inline vcTVector3 vcVector3Negate(const vcTVector3& V) { return vcVector3(-V.X, -V.Y, -V.Z); }

// A + T * (B - A).
inline vcTVector2 vcVector2Lerp(const vcTVector2& A, const vcTVector2& B, double T)
{
    return vcVector2(A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y));
}
inline vcTVector3 vcVector3Lerp(const vcTVector3& A, const vcTVector3& B, double T)
{
    return vcVector3(A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y), A.Z + T * (B.Z - A.Z));
}
inline vcTVector4 vcVector4Lerp(const vcTVector4& A, const vcTVector4& B, double T)
{
    return vcVector4(A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y), A.Z + T * (B.Z - A.Z), A.W + T * (B.W - A.W));
}

// A component below Lo becomes Lo, otherwise one above Hi becomes Hi.
vcTVector3 vcVector3Clamp(const vcTVector3& V, double Lo, double Hi);

bool vcSameReal(double A, double B, double Epsilon);
bool vcVector2Same(const vcTVector2& A, const vcTVector2& B, double Epsilon);
bool vcVector3Same(const vcTVector3& A, const vcTVector3& B, double Epsilon);
bool vcVector4Same(const vcTVector4& A, const vcTVector4& B, double Epsilon);
inline bool vcVector2iSame(const vcTVector2i& A, const vcTVector2i& B) { return A.X == B.X && A.Y == B.Y; }

inline void vcVector2Swap(vcTVector2& A, vcTVector2& B) { std::swap(A, B); }
inline void vcVector3Swap(vcTVector3& A, vcTVector3& B) { std::swap(A, B); }

// Products, lengths and directions.
inline double vcVector2Dot(const vcTVector2& A, const vcTVector2& B) { return A.X * B.X + A.Y * B.Y; }
inline double vcVector3Dot(const vcTVector3& A, const vcTVector3& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
inline double vcVector4Dot(const vcTVector4& A, const vcTVector4& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W;
}
inline double vcVector2Cross(const vcTVector2& A, const vcTVector2& B) { return A.X * B.Y - A.Y * B.X; }
inline vcTVector3 vcVector3Cross(const vcTVector3& A, const vcTVector3& B)
{
    return vcVector3(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X);
}
// V turned by +90 degrees.
inline vcTVector2 vcVector2Perpendicular(const vcTVector2& V) { return vcVector2(-V.Y, V.X); }
// (B - A) x (C - A), not normalised.
inline vcTVector3 vcTriangleNormal(const vcTVector3& A, const vcTVector3& B, const vcTVector3& C)
{
    return vcVector3Cross(vcVector3Subtract(B, A), vcVector3Subtract(C, A));
}
// sqrt(X^2 + Y^2), computed directly.
inline double vcHypot(double X, double Y) { return std::sqrt(X * X + Y * Y); }
inline double vcVector2LengthSquared(const vcTVector2& V) { return V.X * V.X + V.Y * V.Y; }
inline double vcVector3LengthSquared(const vcTVector3& V) { return V.X * V.X + V.Y * V.Y + V.Z * V.Z; }
inline double vcVector2Length(const vcTVector2& V) { return std::sqrt(vcVector2LengthSquared(V)); }
inline double vcVector3Length(const vcTVector3& V) { return std::sqrt(vcVector3LengthSquared(V)); }
inline double vcVector4Length3(const vcTVector4& V) { return std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z); }
inline vcTVector2 vcVector2Normalize(const vcTVector2& V)
{
    double l = vcVector2Length(V);
    return vcVector2(V.X / l, V.Y / l);
}
inline vcTVector3 vcVector3Normalize(const vcTVector3& V)
{
    double l = vcVector3Length(V);
    return vcVector3(V.X / l, V.Y / l, V.Z / l);
}
// V divided by its length when that is above 0, else V unchanged.
inline vcTVector3 vcVector3SafeNormalize(const vcTVector3& V)
{
    const double l = vcVector3Length(V);
    if (l > 0)
        return vcVector3(V.X / l, V.Y / l, V.Z / l);
    return V;
}
// Divides X, Y, Z of V by their 3D length into Dest; Dest.W is not written.
void vcVector4Normalize3(const vcTVector4& V, vcTVector4& Dest);

// Direction angle in [0, 2 pi): atan2 (plus 2 pi when negative) when X is not
// 0; for X exactly 0, pi/2 for Y > 0, 3 pi/2 for Y < 0 and 0 for Y = 0.
double vcVector2Angle(const vcTVector2& V);
double vcVector2iAngle(const vcTVector2i& V);

}  // namespace polyra
