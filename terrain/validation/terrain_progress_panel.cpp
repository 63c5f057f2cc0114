#include "terrain/validation/terrain_progress_panel.h"

#include "engine/context.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "graphics/grx.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

void Blocks(double x, double y, int32_t count, double s)
{
    for (int32_t k = 0; k < count; ++k) {
        const double l = std::nearbyint((x + 8 * k) * s), t = std::nearbyint(y * s);
        vcRectangleFilled(l, t, l + std::nearbyint(6 * s), t + std::nearbyint(4 * s));
    }
}

}  // namespace

void DrawTerrainWorkProgress(const TTerrainWorkProgress& P, int32_t Width, int32_t Height, double DPIScale)
{
    const double s = DPIScale > 0 ? DPIScale : 1;
    auto px = [s](double v) { return std::nearbyint(v * s); };
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    vcSetCurveQuality(0.1);
    vcSetTextDisplacement(0);
    vcSetTextHeightUnits(1);
    vcSetTextMode(0);
    const double left = Width - px(48) - px(191), top = Height - px(48) - px(135);
    const double right = Width - px(48), bottom = Height - px(48);
    vcClearRect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(px(192)),
                static_cast<int32_t>(px(136)));
    vcSetColor4f(0, 0.2f, 0, 0.1f);
    vcRoundRectFilled(left + px(1), top + px(1), right - px(1), bottom - px(1), px(12));
    vcSetColor4f(1, 1, 1, 1);
    vcRoundRectOutline(left + px(1), top + px(1), right - px(1), bottom - px(1), px(12));

    vcSetTextAlignment(vcalBottomLeft);
    vcSetTextHeight(px(10));
    vcSetTextFontSize(static_cast<int32_t>(px(10)));
    vcTextOut(left + px(17), top + px(20), P.Title);

    // Rows of sixteen blocks; a row's step is 16 pixels whatever the scale.
    const double l0 = left / s + 16;
    for (int32_t i = 0; i < 6; ++i) {
        const double y = top / s + 40 + 16.0 * i / s;
        vcSetColor4f(0, 0.1f, 0, 1);
        Blocks(l0, y, 16, s);
        const double f = std::clamp(P.Fraction[static_cast<size_t>(i)], 0.0, 1.0);
        const double whole = std::floor(16 * f), r = 16 * f - whole;
        vcSetColor4f(0, 0.5f, 0, 1);
        Blocks(l0, y, static_cast<int32_t>(whole), s);
        if (r > 0) {
            vcSetColor4f(0, static_cast<float>(0.1 + 0.4 * r), 0, 1);
            Blocks(l0 + 8 * whole, y, 1, s);
        }
    }
    const int32_t stage = std::clamp(P.Stage, 0, 5);
    const double f = std::clamp(P.Fraction[static_cast<size_t>(stage)], 0.0, 1.0);
    vcSetTextAlignment(vcalMiddleLeft);
    vcSetColor4f(0.5f, 0.5f, 0, 1);
    vcTextOutF(left + px(150), top + px(16.0 * stage + 42), "%3d%%", {static_cast<int32_t>(std::lround(f * 100))});
    vcPopState();
}

void TGrxTerrainWorkView::CachingOn() { FView.CachingOn(); }
void TGrxTerrainWorkView::CachingOff() { FView.CachingOff(); }
void TGrxTerrainWorkView::ChangeWorld() { FView.ChangeWorld(); }

void TGrxTerrainWorkView::Report(const std::string& Text)
{
    if (Reported)
        Reported(Text);
}

void TGrxTerrainWorkView::DrawProgress(const TTerrainWorkProgress& Progress)
{
    vcTContext* target = FView.RenderTarget();
    if (!target) return;
    vcTContext* previous = vcGetContext();
    if (previous != target) vcSetContext(target);
    const int32_t w = FView.ContextWidth(), h = FView.ContextHeight();
    DrawTerrainWorkProgress(Progress, w, h, FView.DPIScale);
    const double s = FView.DPIScale > 0 ? FView.DPIScale : 1;
    const int32_t left = w - static_cast<int32_t>(std::nearbyint(239 * s));
    const int32_t top = h - static_cast<int32_t>(std::nearbyint(183 * s));
    const int32_t pw = static_cast<int32_t>(std::nearbyint(192 * s)), ph = static_cast<int32_t>(std::nearbyint(136 * s));
    vcUpdateRect(left, top, pw, ph, left, top);
    if (previous != target) vcSetContext(previous);
}

}  // namespace vialtro
