#pragma once
// The search shared by the clothoid and the transition curves for the length
// whose curve on a radius has a required shift. Internal to the geometry
// library.
#include <cmath>

namespace vialtro {

// The end length L on radius R whose shift, shiftOfLength(L), is p. Starts
// from the cubic estimate p = L^2 / (24 R) and corrects L by steps of
// 0.2 sqrt(abs(d) R), halved each time the difference changes its sign,
// until the shift is within 1e-8 or after 31 corrections.
template <class ShiftOfLength>
double LengthFromShift(double p, double R, ShiftOfLength shiftOfLength)
{
    const auto sign = [](double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    double L = std::sqrt(24 * p * R);
    double e = shiftOfLength(L);
    double k = 1.0, previous = p - e;
    for (int n = 0; n < 31 && std::abs(p - e) > 1e-8; ++n) {
        const double d = p - e;
        if (sign(d) != sign(previous))
            k *= 2;
        L += sign(d) * 0.2 * std::sqrt(std::abs(d) * R) / k;
        e = shiftOfLength(L);
        previous = d;
    }
    return L;
}

}  // namespace vialtro
