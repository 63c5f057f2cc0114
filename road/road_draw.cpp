// The road in a plan view: its vertex polygon, and its axis once it is
// calculated. What hangs on the axis (its lines, widenings, structures) are
// items of their own that the view lists and draws.
#include "road/road.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "graphics/grx.h"
#include "road/axis_sampler.h"
#include "road/road_pick_visibility.h"
#include "road/road_services.h"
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

std::vector<TRoad::TAxisSample> TRoad::AxisSamples(double step) const
{
    std::vector<TAxisSample> samples;
    if (!(step > 0) || PIList.empty())
        return samples;
    // Only the stretches of the axis that can reach the pixels drawn to are
    // sampled within their curves.
    const std::vector<std::pair<double, double>> shown = ShownAxisStretches();
    size_t stretch = 0;
    // Whether [a, b] meets a shown stretch; a never decreases.
    const auto meets = [&](double a, double b) {
        while (stretch < shown.size() && shown[stretch].second < a)
            ++stretch;
        return stretch < shown.size() && shown[stretch].first <= b;
    };
    const auto add = [&](double s, double x, double y) {
        if (samples.empty() || s > samples.back().Station)
            samples.push_back({s, meets(s, s), x, y});
    };
    TAxisSampler axis(*this);
    for (const auto& pi : PIList) {
        const TKorElement* first = nullptr;
        const TKorElement* last = nullptr;
        for (const auto& e : pi->Elements)
            if (e->Length > 0) {
                first = first ? first : e.get();
                last = e.get();
            }
        if (!first) {
            // A corner without a curve, or an end of the road.
            if (pi->KorType != KorAuxiliary)
                add(pi->KKiloPos, pi->X, pi->Y);
            continue;
        }
        // The group's own grid from its start, so that it is drawn the same
        // wherever the road before it changed length: equal parts of about
        // the step (up to one and a half of it), at most 20000.
        const double a = first->Kilopos, b = last->Kilopos + last->Length;
        add(a, first->X1, first->Y1);
        if (!(b > a))
            continue;
        if (meets(a, b)) {
            const double length = b - a;
            const int parts = static_cast<int>(std::clamp(std::round(length / step), 1.0, 20000.0));
            for (int j = 1; j < parts; ++j) {
                const double s = a + length * j / parts;
                double x = 0, y = 0;
                if (axis.At(s, x, y))
                    add(s, x, y);
            }
        }
        add(b, last->X2, last->Y2);
    }
    return samples;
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
    // The vertex labels, fainter when the view is far out.
    const auto& visibility = RoadServices().PickVisibility;
    if (!visibility || visibility(*this).PolyLineVisible) {
        const TGrx* grx = GetGrx();
        polyra::vcSetColor4f(1, 0.8f, 0, grx && grx->ViewScaleX > 0.5 ? 0.5f : 0.2f);
        DrawTopLabels();
    }
    const double end = EndXth();
    if (Calculated && std::isfinite(end) && end > 0) {
        // Curves are drawn through points about 3 pixels apart, straights
        // through their ends.
        double step = polyra::vcInverseTransformDistance(3, 0);
        if (!std::isfinite(step) || step <= 0)
            step = end / 1000;
        if (PreviewDraw)
            polyra::vcSetColor4f(0.3f, 0.8f, 1, 1);
        else
            polyra::vcSetColor4f(1, 1, 0.25f, 1);
        const std::vector<TAxisSample> samples = AxisSamples(step);
        // The strip breaks where it is well outside the pixels drawn to.
        bool open = false;
        for (size_t i = 0; i < samples.size(); ++i) {
            const bool near = samples[i].Shown || (i > 0 && samples[i - 1].Shown) ||
                              (i + 1 < samples.size() && samples[i + 1].Shown);
            if (near) {
                if (!open) {
                    polyra::vcBegin(polyra::vcpmLineStrip);
                    open = true;
                }
                polyra::vcVertex2(samples[i].X, samples[i].Y);
            } else if (open) {
                polyra::vcEnd();
                open = false;
            }
        }
        if (open)
            polyra::vcEnd();
    }
    polyra::vcPopState();
}

}  // namespace vialtro
