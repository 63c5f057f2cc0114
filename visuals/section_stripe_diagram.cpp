/*
 * Computes lateral offsets by station, either constant or wavering along a fixed hundred-metre
 * stretch.
 */
#include "visuals/section_stripe_diagram.h"

#include <cmath>
#include <numbers>

namespace vialtro {

double TCSectionStripeDiagramStraight::GetValue(double) const { return Distance; }

double TCSectionStripeDiagramDrunk::GetValue(double Position) const
{
    // The negated test sends NaN here too.
    if (!(Position >= 200 && Position <= 300))
        return Distance;
    const double t = (Position - 200) / 100;
    return Distance + (1 - std::fabs(2 * t - 1)) * std::sin(16 * std::numbers::pi * t);
}

}  // namespace vialtro
