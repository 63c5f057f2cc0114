#pragma once
// TGlossyPanel: a small pre-rendered picture for the start page and the view
// overlays: a rounded rectangle with a drop shadow, a vertical colour
// gradient, a white gloss over its upper half and a centred caption or an
// arrow. Each of the three states (disabled, enabled, hot) is drawn once by
// Generate, four times larger and reduced (super-sampling), with its opacity
// in the alpha channel, so that Render costs one blend (fixed panels) or two
// blends and a few filled rectangles (resizable panels, whose two ends are
// pre-rendered and whose middle stretches).
//
// Render draws into the surface of the current viewport, at (X, Y) pixels
// from the viewport's top-left corner; the middle of a resizable panel is
// drawn through the current 2D transform, which the caller sets to one world
// unit per pixel with the origin at the viewport's top-left corner and y
// growing downward (as the start page does).
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

enum TGlossyPanelState : int32_t { psDisabled, psEnabled, psHot };
enum TGlossyPanelContent : int32_t { pcText, pcIcon };
enum TGlossyPanelIcon : int32_t { piLargeArrowLeft, piLargeArrowRight, piSmallArrowLeft, piSmallArrowRight };

// Color1 the gradient's colour at the panel's top-left corner, Color2 at its
// bottom edge.
struct TGlossyPanelColors {
    polyra::vcTColor3 Color1{0, 0, 0};
    polyra::vcTColor3 Color2{0, 0, 0};
};

constexpr TGlossyPanelColors MakeGlossyColorPair(const polyra::vcTColor3& Color1, const polyra::vcTColor3& Color2)
{
    return {Color1, Color2};
}

// Both colours lightened by 25 % toward white: c + 0.25 (1 - c) per channel.
constexpr TGlossyPanelColors LightenGlossyColors(const TGlossyPanelColors& Colors)
{
    auto lighten = [](const polyra::vcTColor3& c) {
        return polyra::vcTColor3{c.R + 0.25 * (1 - c.R), c.G + 0.25 * (1 - c.G), c.B + 0.25 * (1 - c.B)};
    };
    return {lighten(Colors.Color1), lighten(Colors.Color2)};
}

// The presets that callers copy into a panel's Colors (gray for disabled).
inline constexpr TGlossyPanelColors GlossyColorsGray = MakeGlossyColorPair({0.1, 0.1, 0.1}, {0.5, 0.5, 0.5});
inline constexpr TGlossyPanelColors GlossyColorsOrange = MakeGlossyColorPair({0.5, 0, 0}, {1, 0.5, 0});
inline constexpr TGlossyPanelColors GlossyColorsOrangeHot = LightenGlossyColors(GlossyColorsOrange);
inline constexpr TGlossyPanelColors GlossyColorsBlue = MakeGlossyColorPair({0, 0, 0.5}, {0, 0.5, 1});
inline constexpr TGlossyPanelColors GlossyColorsBlueHot = LightenGlossyColors(GlossyColorsBlue);
inline constexpr TGlossyPanelColors GlossyColorsGreen = MakeGlossyColorPair({0, 0.25, 0}, {0, 0.5, 0});
inline constexpr TGlossyPanelColors GlossyColorsGreenHot = LightenGlossyColors(GlossyColorsGreen);
inline constexpr TGlossyPanelColors GlossyColorsBrown = MakeGlossyColorPair({0.5, 0, 0}, {0.5, 0.25, 0});
inline constexpr TGlossyPanelColors GlossyColorsBrownHot = LightenGlossyColors(GlossyColorsBrown);

class TGlossyPanel {
public:
    using TSurfacePtr = std::unique_ptr<polyra::vcTSurface>;

    TGlossyPanelState State = psEnabled;
    int32_t X = 0, Y = 0;
    // The body without its shadow.
    int32_t Width = 0, Height = 0;
    // Horizontal and vertical radius of the corners.
    int32_t Radius1 = 0, Radius2 = 0;
    // Not set by the constructor beyond black: callers copy presets in.
    std::array<TGlossyPanelColors, 3> Colors{};
    double PanelAlpha = 0.5;
    double ShadowAlpha = 0.2;
    TGlossyPanelColors GlossColors{{1, 1, 1}, {1, 1, 1}};
    double GlossAlpha1 = 0.5, GlossAlpha2 = 0;
    bool Resizable = false;
    // 0 plain, 1 wide gloss, 2 progress bar.
    int32_t Style = 0;
    TGlossyPanelContent Content = pcText;
    std::string Text;
    int32_t TextSize = 0;
    TGlossyPanelIcon Icon = piLargeArrowLeft;
    // The super-sampling factor is 2^SuperSampling.
    int32_t SuperSampling = 2;
    int32_t ShadowOffset = 0;
    // Resizable panels: the gloss strip's inset (X) and top (Y).
    polyra::vcTVector2i GlowOffset{};
    std::array<TSurfacePtr, 3> Surfaces;
    int32_t TotalWidth = 0, TotalHeight = 0;
    int32_t CornerWidth = 0;
    // The filled fraction 0..1 of a style-2 panel.
    double Progress = 0;
    double ScaleFactor = 1;
    // Left and right end of a resizable panel per state.
    std::array<std::array<TSurfacePtr, 2>, 3> CachedSurfaces;

    // ShadowOffset Scale(8), GlowOffset (Scale(8), Scale(2)).
    TGlossyPanel(int32_t AWidth, int32_t AHeight, int32_t ARadius1, int32_t ARadius2, double AScale);
    ~TGlossyPanel();
    TGlossyPanel(const TGlossyPanel&) = delete;
    TGlossyPanel& operator=(const TGlossyPanel&) = delete;

    // Value * ScaleFactor rounded.
    int32_t Scale(int32_t Value) const;
    // The sizes and, per state, the fixed surface or the two end pieces.
    void Generate();
    // The panel in its State at (X, Y); a resizable panel whose size changed
    // generates itself again first.
    void Render();

    // Steps of Generate.
    // Halves a super-sampled surface down to its target size (a copy when
    // SuperSampling < 1); the halvings before the last are done in place.
    TSurfacePtr Reduce(polyra::vcTSurface& Surface) const;
    TSurfacePtr GenerateColor(TGlossyPanelState AState);
    void GenerateColorCorner(TGlossyPanelState AState);
    // The caption and the arrow, in the current viewport and transform.
    void RenderText();
    void RenderIcon();

private:
    // One piece: TargetWidth x TotalHeight, ShiftX moving the panel left.
    TSurfacePtr GeneratePiece(TGlossyPanelState AState, int32_t TargetWidth, double ShiftX, bool Corner);
};

}  // namespace vialtro
