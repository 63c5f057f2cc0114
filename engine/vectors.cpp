/*
 * Holds the vector functions too long to be inline: clamping, comparison within a tolerance, and
 * angles. The vector comparisons apply vcSameReal to each component, so one component out of
 * tolerance decides the result.
 */
#include "engine/vectors.h"

#include <numbers>

namespace polyra {

vcTVector3 vcVector3Clamp(const vcTVector3& V, double Lo, double Hi)
{
    vcTVector3 r = V;
    for (double& c : r.Coords) {
        // Both tests are false for a not-a-number, which passes through unchanged.
        if (c < Lo)
            c = Lo;
        else if (c > Hi)
            c = Hi;
    }
    return r;
}

bool vcSameReal(double A, double B, double Epsilon)
{
    if (std::isnan(A) || std::isnan(B))
        return false;
    // The smaller magnitude sets the scale: for 1000000 and 1000000.0000005 the tolerance is 1e-6,
    // so they are the same.
    if (Epsilon == 0) {
        double m = std::fabs(A) < std::fabs(B) ? std::fabs(A) : std::fabs(B);
        Epsilon = m * 1e-12;
        if (Epsilon < 1e-12)
            Epsilon = 1e-12;
    }
    return std::fabs(A - B) <= Epsilon;
}

bool vcVector2Same(const vcTVector2& A, const vcTVector2& B, double Epsilon)
{
    return vcSameReal(A.X, B.X, Epsilon) && vcSameReal(A.Y, B.Y, Epsilon);
}

bool vcVector3Same(const vcTVector3& A, const vcTVector3& B, double Epsilon)
{
    return vcSameReal(A.X, B.X, Epsilon) && vcSameReal(A.Y, B.Y, Epsilon) && vcSameReal(A.Z, B.Z, Epsilon);
}

bool vcVector4Same(const vcTVector4& A, const vcTVector4& B, double Epsilon)
{
    return vcSameReal(A.X, B.X, Epsilon) && vcSameReal(A.Y, B.Y, Epsilon) && vcSameReal(A.Z, B.Z, Epsilon)
        && vcSameReal(A.W, B.W, Epsilon);
}

void vcVector4Normalize3(const vcTVector4& V, vcTVector4& Dest)
{
    // Taken before the first write, so Dest may be V itself.
    double l = vcVector4Length3(V);
    Dest.X = V.X / l;
    Dest.Y = V.Y / l;
    Dest.Z = V.Z / l;
}

double vcVector2Angle(const vcTVector2& V)
{
    // Zero X is handled apart because atan2(0, -0.0) is pi, while the zero vector must give 0.
    if (V.X != 0) {
        double a = std::atan2(V.Y, V.X);
        // For (1, -1), -pi/4 becomes 7 pi/4.
        if (a < 0)
            a += 2 * std::numbers::pi;
        return a;
    }
    if (V.Y > 0)
        return std::numbers::pi / 2;
    if (V.Y < 0)
        return 3 * std::numbers::pi / 2;
    return 0;
}

double vcVector2iAngle(const vcTVector2i& V)
{
    return vcVector2Angle(vcVector2(V.X, V.Y));
}

}  // namespace polyra
