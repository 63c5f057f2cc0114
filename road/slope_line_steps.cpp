// The numeric steps of the slope lines of a road surface.
#include "road/slope_line_steps.h"

#include <cmath>
#include <limits>

namespace vialtro {

int SplitIntoSteps(double Length, double MaxStep, double& Step)
{
    if (!std::isfinite(Length) || !std::isfinite(MaxStep) || !(MaxStep > 0) || !(Length > 0)) {
        Step = std::isfinite(Length) && Length > 0 ? Length : 0;
        return 1;
    }
    // A count beyond an int is no count of steps anyone walks.
    const double q = std::nearbyint(Length / MaxStep);
    if (!(q < std::numeric_limits<int>::max() - 1)) {
        Step = Length;
        return 1;
    }
    int n = q < 1 ? 1 : static_cast<int>(q);
    Step = Length / n;
    if (Step > MaxStep) {
        ++n;
        Step = Length / n;
    }
    return n;
}

double PeriodicForwardDifference(double a, double b, double c) { return (a > b ? b + c : b) - a; }

double PeriodicDifference(double a, double b, double c)
{
    if (std::fabs(a - b) <= c / 2)
        return b - a;
    if (a < b)
        a += c;
    else
        b += c;
    return b - a;
}

double WrapPeriod(double a, double b)
{
    if (a > b)
        return a - b;
    if (a < 0)
        return a + b;
    return a;
}

}  // namespace vialtro
