#pragma once
// TInspectorFader: the fading in and out of a floating, auto-hiding
// inspector, on a clock of milliseconds (unsigned 32-bit, wrapping) that
// the window gives it. The window calls Tick every 10 ms while Running and
// applies Alpha (0 transparent to 255 opaque), showing the window when
// ShowWanted and hiding it when HideWanted.
#include <cstdint>

namespace vialtro {

class TInspectorFader {
public:
    // Lengths and the wait before a fade-out, milliseconds.
    uint32_t FadeInLength = 500;
    uint32_t FadeOutLength = 1000;
    uint32_t Delay = 2000;

    // visible: whether the window shows now.
    void FadeIn(uint32_t now, bool visible);
    void FadeOut(uint32_t now, bool visible);
    // Opaque, stopped (the window opened explicitly).
    void Stop(int alpha = 255);
    // Advances the fade; visible as above.
    void Tick(uint32_t now, bool visible);

    bool Running() const { return FRunning; }
    int Alpha() const { return FAlpha; }
    // After a Tick: the window is to be shown, or hidden.
    bool ShowWanted() const { return FShow; }
    bool HideWanted() const { return FHide; }

private:
    bool FRunning = false;
    int FAlpha = 255;
    uint32_t FStartTime = 0;
    int FStartAlpha = 255;
    int FEndAlpha = 255;
    uint32_t FLength = 0;
    bool FShow = false;
    bool FHide = false;
};

}  // namespace vialtro
