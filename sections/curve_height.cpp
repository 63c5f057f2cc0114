/*
 * Finds how high a section curve stands at an offset by cutting its straight segments with a
 * vertical line. CurveHeightAt first has CurveXRange rule out offsets beyond the curve, then
 * probes neighbouring points in the chosen direction and stops at the first hit. Neither function
 * changes the curve or keeps state between calls.
 */
#include "sections/curve_height.h"

#include "core/real_point.h"
#include "sections/curve.h"
#include "sections/section_line_geometry.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

bool CurveXRange(const TCurve& curve, double& minX, double& maxX)
{
    // The seeds are inverted so that the first point sets both ends; an empty curve leaves them
    // inverted.
    minX = 1e100;
    maxX = -1e100;
    for (int32_t i = 0; i < curve.Count(); ++i) {
        const TSecPoint& p = curve.Point(i);
        double lo = p.X(), hi = p.X();
        if (const auto* c = dynamic_cast<const TSecCircle*>(&p)) {
            lo = p.X() - c->r();
            hi = p.X() + c->r();
        } else if (const auto* a = dynamic_cast<const TSecArc*>(&p)) {
            lo = a->xk() - a->r();
            hi = a->xk() + a->r();
        }
        minX = std::min(minX, lo);
        maxX = std::max(maxX, hi);
    }
    return curve.Count() > 0;
}

bool CurveHeightAt(const TCurve& curve, double x, double& y, int32_t& index, int32_t start)
{
    y = Undefined;
    index = -1;
    double minX = 0, maxX = 0;
    // The finite test has to be explicit: comparisons with NaN are false, so a NaN offset would
    // pass both range tests.
    if (!std::isfinite(x) || !CurveXRange(curve, minX, maxX) || x < minX || x > maxX)
        return false;
    const auto probe = [&](int32_t from, int32_t to) {
        if (curve.Typos(to) != 1)
            return false;
        double X = 0, Y = 0;
        bool found = false;
        int codeA = 0, codeB = 0;
        IntersectSegments(curve.GetX(from), curve.GetY(from), curve.GetX(to), curve.GetY(to), x, -1e9, x, 1e9, X, Y,
                          found, codeA, codeB);
        if (!found)
            return false;
        y = Y;
        index = to;
        return true;
    };
    if (start == 1) {
        for (int32_t i = 1; i < curve.Count(); ++i)
            if (probe(i - 1, i))
                return true;
    } else {
        for (int32_t i = curve.Count() - 2; i >= 0; --i)
            if (probe(i + 1, i))
                return true;
    }
    return false;
}

}  // namespace vialtro
