#include "engine/arc_angles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace polyra {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// A in 0 .. 2 pi (below).
double IntoTurn(double A)
{
    double r = std::fmod(A, TwoPi);
    if (r < 0)
        r += TwoPi;
    return r < TwoPi ? r : 0;
}

// Adds whole turns to bring V up to at least Low (exact for few turns,
// closed form for many: far from zero a turn is below the spacing of the
// doubles and adding it would never get there).
double RaiseTo(double V, double Low)
{
    if (!(V < Low))
        return V;
    const double gap = Low - V;
    if (gap > 64 * TwoPi || !(V + TwoPi > V) || !(Low + TwoPi > Low)) {
        const double r = std::fmod(gap, TwoPi);
        return r == 0 ? Low : Low + (TwoPi - r);
    }
    while (V < Low)
        V += TwoPi;
    return V;
}

}  // namespace

bool vcNormaliseArcAngles(double& A1, double& A2, bool CounterClockwise, vcTArcAngleConversion Convert, double K)
{
    if (!CounterClockwise)
        std::swap(A1, A2);
    if (!std::isfinite(A1) || !std::isfinite(A2))
        return false;
    double span = A2 - A1;  // infinite when the two overflow apart
    const bool full = !Convert && span > TwoPi;
    if (full)
        span = TwoPi;
    if (std::fabs(A1) > vcLargeArcAngle || std::fabs(A2) > vcLargeArcAngle) {
        A1 = IntoTurn(A1);
        // A span this large, or one computed from angles this far apart,
        // only gives the end modulo a turn.
        A2 = std::fabs(span) <= vcLargeArcAngle ? A1 + span : IntoTurn(A2);
    } else if (full) {
        A2 = A1 + TwoPi;
    }
    const double low = std::min(A1, A2);
    if (low < 0) {
        const double raised = RaiseTo(low, 0);
        A1 += raised - low;
        A2 += raised - low;
        while (A1 < 0 || A2 < 0) {
            A1 += TwoPi;
            A2 += TwoPi;
        }
    }
    if (Convert) {
        A1 = Convert(A1, K);
        A2 = Convert(A2, K);
    }
    A2 = RaiseTo(A2, A1);
    return true;
}

}  // namespace polyra
