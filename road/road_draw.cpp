// The road in a plan view: its vertex polygon, and its axis once it is
// calculated. What hangs on the axis (its lines, widenings, structures) are
// items of their own that the view lists and draws.
#include "road/road.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "road/axis_sampler.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vialtro {

std::vector<std::pair<double, double>> TRoad::ShownAxisStretches() const
{
    const int n = PICount();
    // Without a viewport the scissor stays empty: everything is drawn.
    int32_t sx1 = 0, sy1 = 0, sx2 = -1, sy2 = -1;
    polyra::vcGetScissor(sx1, sy1, sx2, sy2);
    if (sx2 < sx1 || sy2 < sy1 || n < 2)
        return {{-INFINITY, INFINITY}};
    // The scissor (pixels from the viewport's corner, where the transform
    // leads) in the world, widened by 16 pixels for line widths and caps.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto [px, py] : {std::pair<double, double>{sx1 - 16.0, sy1 - 16.0}, {sx2 + 17.0, sy1 - 16.0},
                          {sx1 - 16.0, sy2 + 17.0}, {sx2 + 17.0, sy2 + 17.0}}) {
        polyra::vcInverseTransformPoint(px, py);
        if (!std::isfinite(px) || !std::isfinite(py))
            return {{-INFINITY, INFINITY}};
        x0 = std::min(x0, px);
        y0 = std::min(y0, py);
        x1 = std::max(x1, px);
        y1 = std::max(y1, py);
    }
    // From the start of vertex k's curve to the start of the next one the
    // axis stays inside the box of vertices k - 1 to k + 1: a curve lies in
    // the corner of its tangents, a straight on its leg of the polygon.
    std::vector<std::pair<double, double>> shown;
    for (int k = 0; k < n; ++k) {
        double bx0 = INFINITY, by0 = INFINITY, bx1 = -INFINITY, by1 = -INFINITY;
        for (int j = std::max(0, k - 1); j <= std::min(n - 1, k + 1); ++j) {
            const TRoadPI& pi = *PIList[static_cast<size_t>(j)];
            bx0 = std::min(bx0, pi.X);
            by0 = std::min(by0, pi.Y);
            bx1 = std::max(bx1, pi.X);
            by1 = std::max(by1, pi.Y);
        }
        if (bx1 < x0 || bx0 > x1 || by1 < y0 || by0 > y1)
            continue;
        const double from = k == 0 ? -INFINITY : PIList[static_cast<size_t>(k)]->CurveStart();
        const double to = k == n - 1 ? INFINITY : PIList[static_cast<size_t>(k + 1)]->CurveStart();
        if (!shown.empty() && shown.back().second >= from)
            shown.back().second = std::max(shown.back().second, to);
        else
            shown.emplace_back(from, to);
    }
    return shown;
}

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
        // Only the stretches of the axis that can reach the pixels drawn
        // to are sampled; the strip breaks where it is well outside them.
        const std::vector<std::pair<double, double>> shown = ShownAxisStretches();
        size_t stretch = 0;
        const auto isShown = [&](double s) {
            while (stretch < shown.size() && shown[stretch].second < s)
                ++stretch;
            return stretch < shown.size() && shown[stretch].first <= s;
        };
        TAxisSampler axis(*this);
        const int steps = static_cast<int>(std::ceil(end / step));
        bool open = false, before = false, here = isShown(0);
        for (int i = 0; i <= steps; ++i) {
            const bool next = i < steps && isShown(std::min(end, (i + 1) * step));
            if (here || before || next) {
                if (!open) {
                    polyra::vcBegin(polyra::vcpmLineStrip);
                    open = true;
                }
                double x = 0, y = 0;
                if (axis.At(std::min(end, i * step), x, y))
                    polyra::vcVertex2(x, y);
            } else if (open) {
                // Far from the pixels drawn to: the strip breaks here.
                polyra::vcEnd();
                open = false;
            }
            before = here;
            here = next;
        }
        if (open)
            polyra::vcEnd();
    }
    polyra::vcPopState();
}

}  // namespace vialtro
