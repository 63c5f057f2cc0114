#pragma once
// The flat layer a 3D view draws over its scene: the window frame and the
// lines between its panels, the frames-per-second and chainage read-outs,
// the view's drawable panels, and the full-screen loading and video-server
// screens. The software overlay draws into the context's surface through
// the engine's 2D primitives; pixels are counted from the top left.
//
// The debug panels, the hint and the icon buttons belong to the window
// that shows the view; it hands them in as hooks, each drawn in the inner
// area when set. Main thread only, with the view's context current.
#include "engine/vector_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vialtro {

class TGrx;

// How the view's panels lie: the view mode (0 single, 1 split vertical,
// 2 split horizontal, 3 inset) and the cell of the second panel.
struct TT3dOverlayLayout {
    uint8_t ViewMode = 0;
    polyra::vcTVector2i Position{}, Size{};
};

struct TT3dOverlayHooks {
    // The view's own in-view panels, in the software overlay only.
    std::function<void()> EditorPanels;
    std::function<void()> DebugPanels;
    std::function<void()> Hints;
    // Drawn with y counted upwards from the inner area's bottom.
    std::function<void()> IconButtons;
};

// The chainage as the read-out shows it: the nearest integer, halves to
// the even one.
std::string OverlayChainageText(double ChainageValue);

class TT3dOverlaySoftware {
public:
    explicit TT3dOverlaySoftware(TGrx* AGrx) : Grx(AGrx) { }

    TGrx* Grx;
    int32_t Width = 0, Height = 0, Border = 0;
    TT3dOverlayHooks Hooks;

    // The overlay of one frame over the finished scene; nothing at all when
    // twice the border reaches the width or the height of the context.
    void Render(const TT3dOverlayLayout& Layout);
    // The whole loading screen of a resource step, over a cleared context.
    void RenderLoadingState(int32_t TaskIndex, const std::string& TaskDescription, const TT3dOverlayLayout& Layout);
    void RenderServingState(const TT3dOverlayLayout& Layout);
    // The screen of a frame that failed: its reason under the title, over a
    // cleared context.
    void RenderPaintError(const std::string& Text, const TT3dOverlayLayout& Layout);

    // Four bands of thickness S inside (X1, Y1)-(X2, Y2).
    static void RenderBorder(double X1, double Y1, double X2, double Y2, double S);
    // A white outline round an inset panel with a shadow below and right.
    static void RenderInsetFrame(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight);
    // Text in the current colour shifted by a pixel four ways, then white.
    static void RenderOutlineText(double X, double Y, double AHeight, const std::string& Text);

private:
    bool SetSize();
    void RenderFrame(const TT3dOverlayLayout& Layout);
    void RenderFPS();
    void RenderChainage();
    void RenderScreen(const std::string& Title, const std::string& Line, const TT3dOverlayLayout& Layout);
    void SetInnerViewport();
};

// The same layer drawn with OpenGL: a black and a white band as the frame
// (none while recording, in full screen or demonstration), the panel
// separation, the read-outs as OpenGL glyphs and the loading screens.
class TT3dOverlayOpenGL {
public:
    explicit TT3dOverlayOpenGL(TGrx* AGrx) : Grx(AGrx) { }

    TGrx* Grx;
    int32_t Width = 0, Height = 0, Border = 0;
    TT3dOverlayHooks Hooks;

    void Render(const TT3dOverlayLayout& Layout);
    void RenderLoadingState(int32_t TaskIndex, const std::string& TaskDescription, const TT3dOverlayLayout& Layout);
    void RenderServingState(const TT3dOverlayLayout& Layout);
    void RenderPaintError(const std::string& Text, const TT3dOverlayLayout& Layout);

    static void RenderBorder(double X1, double Y1, double X2, double Y2, double S);
    static void RenderInsetFrame(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight);
    static void RenderOutlineText(double X, double Y, double AHeight, const std::string& Text);

private:
    bool SetSize();
    void Area(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight);
    void RenderFrame(const TT3dOverlayLayout& Layout);
    void RenderFPS();
    void RenderChainage();
    void RenderScreen(const std::string& Title, const std::string& Line, const TT3dOverlayLayout& Layout);
};

}  // namespace vialtro
