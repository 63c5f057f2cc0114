#pragma once
// The rulers of a 2D view's overlay: strips along the edges (left and top
// in every style the program uses) with ticks at every tenth of the grid
// step, longer ticks at the half, whole and major steps and value labels at
// chosen levels. Five presets (Black1, Black1Orange, Black2, Gray,
// Textured) give the styles the views offer (index 0 to 4).
#include "graphics/overlay_drawing.h"

#include <array>
#include <cstdint>
#include <memory>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TWorldOverlay2d;

struct TOverlayRulerTickStyle {
    int32_t Length = 0;
    uint32_t Color = 0, ColorAlt = 0;
    bool SwitchOnBright = false;
};

struct TOverlayRulerLabelStyle {
    uint8_t Styles = 0;  // bit 0 bold
    int32_t Size = 8;
    uint32_t Color = 0, ColorAlt = 0;
    bool SwitchOnBright = false;
};

struct TWorldOverlay2dOptionsRulers {
    bool Visible = true;
    int32_t Size = 36;
    std::array<TBevelEdges, 4> BevelEdges{};  // by edge
    TOverlayFrameColors Colors, ColorsAlt;
    bool SwitchOnBright = false;
    TOverlayEdgeSet Placement = 0;
    bool Extend = true;
    int32_t CornerSize = 36;
    int32_t CornerRulerSpacing = 0;
    TGridSubdivisionSet Ticks = 0;
    std::array<TOverlayRulerTickStyle, 6> TickStyles{};  // by level, gsTenth..gsMajor
    int32_t TickSpacing = 1;
    TGridSubdivisionSet Labels = 0;
    std::array<TOverlayRulerLabelStyle, 6> LabelStyles{};
    int32_t LabelSpacing = 4;
    // A label whose tick lies on the ruler is moved along it as far as it
    // takes to be shown whole, instead of being cut at the ruler's ends
    // (the origin's label of a view that starts at it, for one).
    bool KeepEndLabelsWhole = false;
    bool Textured = false;
    bool LabelsEmbossed = false;
    bool CastShadows = false;
    int32_t ShadowSize = 16;
    double ShadowIntensity1 = 0.8;
    double ShadowIntensity2 = 0;

    void SetDefaultsBlack1(double DPIScale);
    void SetDefaultsBlack1Orange(double DPIScale);
    void SetDefaultsBlack2(double DPIScale);
    void SetDefaultsGray(double DPIScale);
    void SetDefaultsTextured(double DPIScale);
    void SetDefaults(double DPIScale) { SetDefaultsGray(DPIScale); }
    // The preset of a view's ruler style 0 to 4 (others: Gray).
    void SetPreset(int32_t Index, double DPIScale);
    bool GetReqProcessing() const;

private:
    void SetCommon(double DPIScale);
};

class TWorldOverlay2dRulers {
public:
    explicit TWorldOverlay2dRulers(TWorldOverlay2d* AOwner);
    ~TWorldOverlay2dRulers();

    void Draw();
    void DrawRuler(double AGridStep, const TOverlayRect& ARulerRect, TOverlayEdge Edge);
    void DrawRulerBackground(TOverlayEdge Edge);
    void DrawRulerForeground();
    void DrawRulerShadow(TOverlayEdge Edge);
    void DrawRulerCorner(TOverlayCorner Corner);

    TOverlayRect RulerRect;
    double GridStep = 0;
    bool Horizontal = false, Inverted = false;
    double ValueLo = 0, ValueHi = 0, TickStep = 0, ValueGridLo = 0, ValueTickLo = 0, ValueTickHi = 0;
    TWorldOverlay2d* Owner;
    std::unique_ptr<polyra::vcTSurface> Texture;
    polyra::vcTSurface* Surface = nullptr;
    TWorldOverlay2dOptionsRulers Options;
};

// The ruler texture: 128 x 128, a grey band over rows 0 to 35 with 500
// faint strokes from a fixed seed, opaque, blended with its mirror image so
// that it tiles across its width.
std::unique_ptr<polyra::vcTSurface> CreateRulerTexture();
void MirrorBlendSurface(polyra::vcTSurface& Surface);

}  // namespace vialtro
