#include "properties/inspector_fader.h"

#include <cmath>

namespace vialtro {

void TInspectorFader::FadeIn(uint32_t now, bool visible)
{
    if (!visible)
        FAlpha = 0;
    FStartTime = now;
    FStartAlpha = FAlpha;
    FEndAlpha = 255;
    FLength = FadeInLength;
    FRunning = true;
}

void TInspectorFader::FadeOut(uint32_t now, bool visible)
{
    if (!visible)
        return;
    FStartTime = now;
    FStartAlpha = FAlpha;
    FEndAlpha = 0;
    FLength = FadeOutLength;
    FRunning = true;
}

void TInspectorFader::Stop(int alpha)
{
    FAlpha = alpha;
    FRunning = false;
}

void TInspectorFader::Tick(uint32_t now, bool visible)
{
    FShow = FHide = false;
    if (!FRunning)
        return;
    uint32_t elapsed = now - FStartTime;
    if (FEndAlpha == 0) {
        if (elapsed < Delay)
            return;
        elapsed -= Delay;
    }
    const double fraction = FLength == 0 ? 1.0 : static_cast<double>(elapsed) / FLength;
    if (fraction < 1.0) {
        FAlpha = FStartAlpha + static_cast<int>(std::nearbyint(fraction * (FEndAlpha - FStartAlpha)));
        FShow = !visible && FAlpha > 0;
        return;
    }
    FAlpha = FEndAlpha;
    FShow = !visible && FAlpha > 0;
    FHide = FEndAlpha == 0;
    FRunning = false;
}

}  // namespace vialtro
