#pragma once
// An independent evaluation for accuracy tests: composite Gauss-Legendre
// quadrature in long double, and the clothoid point as the Fresnel integrals
// of its tangent angle, with panels short enough that the integrand never
// turns by more than a quarter radian across one.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace vialtro::reference {

using Real = long double;
inline constexpr int Nodes = 10;

struct TGauss {
    std::array<Real, Nodes> X{}, W{};
    TGauss()
    {
        // Roots of the Legendre polynomial P10 by Newton's method.
        const Real pi = 3.141592653589793238462643383279503L;
        for (int i = 0; i < Nodes; ++i) {
            Real z = std::cos(pi * (i + 0.75L) / (Nodes + 0.5L)), dp = 0;
            for (int it = 0; it < 100; ++it) {
                Real p0 = 1, p1 = z;
                for (int k = 2; k <= Nodes; ++k) {
                    const Real p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = Nodes * (z * p1 - p0) / (z * z - 1);
                const Real dz = p1 / dp;
                z -= dz;
                if (std::abs(dz) < 1e-19L)
                    break;
            }
            X[i] = z;
            W[i] = 2 / ((1 - z * z) * dp * dp);
        }
    }
    // The integral of f over [a, b] in n equal panels.
    Real Integrate(const std::function<Real(Real)>& f, Real a, Real b, long n) const
    {
        const Real h = (b - a) / n;
        Real sum = 0;
        for (long k = 0; k < n; ++k) {
            const Real m = a + (k + 0.5L) * h;
            Real s = 0;
            for (int i = 0; i < Nodes; ++i)
                s += W[i] * f(m + X[i] * h / 2);
            sum += s * h / 2;
        }
        return sum;
    }
};

inline const TGauss& Gauss()
{
    static const TGauss gauss;
    return gauss;
}

// The clothoid point at arc length L of parameter A, in its local frame.
inline void ReferenceClothoid(double L, double A, Real& x, Real& y)
{
    const Real c = 1 / (2 * Real(A) * A);
    const Real turn = Real(L) * L * c;  // the total tangent angle
    const long n = std::max<long>(4, static_cast<long>(turn * 8) + 4);
    x = Gauss().Integrate([c](Real t) { return std::cos(c * t * t); }, 0, L, n);
    y = Gauss().Integrate([c](Real t) { return std::sin(c * t * t); }, 0, L, n);
}

}  // namespace vialtro::reference
