// The road in a plan view: its vertex polygon, and its axis once it is
// calculated. What hangs on the axis (its lines, widenings, structures) are
// items of their own that the view lists and draws.
#include "road/road.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

void TRoad::Draw()
{
    if (PIList.empty())
        return;
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine);
    // A road previewed by a road selection dialog stands out in light blue.
    if (PreviewDraw)
        polyra::vcSetColor4f(0.85f, 0.95f, 1, 1);
    else
        polyra::vcSetColor4f(0.55f, 0.55f, 0.55f, 1);
    polyra::vcBegin(polyra::vcpmLineStrip);
    for (const auto& pi : PIList)
        polyra::vcVertex2(pi->X, pi->Y);
    polyra::vcEnd();
    const double end = EndXth();
    if (Calculated && std::isfinite(end) && end > 0) {
        // Samples about 3 pixels apart, never more than 20000 along the road.
        double step = polyra::vcInverseTransformDistance(3, 0);
        if (!std::isfinite(step) || step <= 0)
            step = end / 1000;
        step = std::max(step, end / 20000);
        if (PreviewDraw)
            polyra::vcSetColor4f(0.3f, 0.8f, 1, 1);
        else
            polyra::vcSetColor4f(1, 1, 0.25f, 1);
        polyra::vcBegin(polyra::vcpmLineStrip);
        int vertex = 0, element = -1;
        const int steps = static_cast<int>(std::ceil(end / step));
        for (int i = 0; i <= steps; ++i) {
            double x = 0, y = 0;
            const double s = std::min(end, i * step);
            ItemsofAxis(s, x, y, vertex, element, std::max(vertex, 0));
            if (vertex >= 0)
                polyra::vcVertex2(x, y);
            else
                vertex = 0;
        }
        polyra::vcEnd();
    }
    polyra::vcPopState();
}

}  // namespace vialtro
