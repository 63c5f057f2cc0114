/*
 * Draws a rounded panel with shadow and gloss into surfaces ahead of time and blends them onto the
 * view later. Generate fixes the total sizes, then GeneratePiece draws an enlarged picture in two
 * passes, colour and opacity, which Reduce shrinks before they are merged. A fixed panel becomes
 * one surface per state with its text or icon inside; a resizable one becomes two end pieces
 * without content. Render blends these and, for a resizable panel, draws the middle and the
 * content live with the same gradient points, so that the parts join.
 */
#include "visuals/glossy_panel.h"

#include "visuals/offscreen_drawing.h"

#include "engine/current_state.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/polygon_gradient.h"
#include "engine/rounding.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

#include <algorithm>

namespace vialtro {

using namespace polyra;

namespace {

// Blending by the source alpha, and plain replacement.
constexpr int32_t BlendOp = 9;
constexpr int32_t ReplaceOp = 1;

vcTColor4 WithAlpha(const vcTColor3& C, double A) { return vcColor4(C.R, C.G, C.B, A); }

// G is handed over by address, so it has to outlive the drawing; callers set the gradient back to
// null before their local ends. The scale is cleared because Render fills the same object twice.
void SetLinearGradient(vcTPolygonGradientLinear& G, double X1, double Y1, double X2, double Y2, const vcTColor4& C1,
                       const vcTColor4& C2)
{
    G.Points = {vcTVector2{{{X1, Y1}}}, vcTVector2{{{X2, Y2}}}};
    G.ColorScale.Clear();
    G.ColorScale.Add(0, C1);
    G.ColorScale.Add(1, C2);
    vcSetPolygonGradient(&G);
}

}  // namespace

TGlossyPanel::TGlossyPanel(int32_t AWidth, int32_t AHeight, int32_t ARadius1, int32_t ARadius2, double AScale)
    : Width(AWidth), Height(AHeight), Radius1(ARadius1), Radius2(ARadius2), ScaleFactor(AScale)
{
    // Set in the body because Scale reads ScaleFactor, which is declared after these two fields
    // and so is initialised later. With a factor of 1.5 they become 12 and (12, 3).
    ShadowOffset = Scale(8);
    GlowOffset = vcTVector2i{{{Scale(8), Scale(2)}}};
}

TGlossyPanel::~TGlossyPanel() = default;

int32_t TGlossyPanel::Scale(int32_t Value) const { return vcRoundToInt32(Value * ScaleFactor); }

void TGlossyPanel::Generate()
{
    // The pieces read these sizes, so they are set before the loop. Width 200, Height 40, Radius1
    // 10 and ShadowOffset 8 give 208, 48 and 26.
    TotalWidth = Width + ShadowOffset;
    TotalHeight = Height + ShadowOffset;
    CornerWidth = Radius1 + ShadowOffset + 8;
    for (TGlossyPanelState s : {psDisabled, psEnabled, psHot}) {
        if (Resizable)
            GenerateColorCorner(s);
        else
            Surfaces[s] = GenerateColor(s);
    }
}

TGlossyPanel::TSurfacePtr TGlossyPanel::Reduce(vcTSurface& Surface) const
{
    const int32_t s = SuperSampling;
    if (s < 1)
        return Surface.Clone();
    int32_t w = Surface.Width, h = Surface.Height;
    // With SuperSampling 2, 832 by 192 is halved in place to 416 by 96, then into a new surface of
    // 208 by 48. The picture in Surface is lost, which is why the mask pass fills it afresh.
    for (int32_t i = 1; i < s; ++i) {
        w /= 2;
        h /= 2;
        Surface.ReduceTo(Surface, w, h);
    }
    auto result = std::make_unique<vcTSurface>(std::max(w / 2, 1), std::max(h / 2, 1), 32, true);
    Surface.ReduceTo(*result, w / 2, h / 2);
    return result;
}

TGlossyPanel::TSurfacePtr TGlossyPanel::GeneratePiece(TGlossyPanelState AState, int32_t TargetWidth, double ShiftX,
                                                      bool Corner)
{
    if (TargetWidth < 1 || TotalHeight < 1)
        return nullptr;
    const int32_t factor = 1 << std::clamp(SuperSampling, 0, 4);
    const TGlossyPanelColors& colors = Colors[AState];
    const std::string font = vcCurrentState.TextFont;

    TSurfacePtr large;
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(large, TargetWidth * factor, TotalHeight * factor, viewport);
    TSurfacePtr color, mask;
    {
        TOffscreenDrawing drawing(viewport, large->Width, large->Height, factor, font);
        if (ShiftX != 0)
            vcTranslate(ShiftX, 0);
        vcTPolygonGradientLinear body, gloss;

        // The colour pass: shadow and body in the gradient, then the content
        // and the gloss blended over them.
        large->Fill(0xFFFFFFFFu, 1);
        vcSetSurfaceShaderOp(ReplaceOp);
        SetLinearGradient(body, 0, 0, Width / 2.0, Height, WithAlpha(colors.Color1, 1), WithAlpha(colors.Color2, 1));
        vcRoundRectFilledXY(ShadowOffset, ShadowOffset, TotalWidth, TotalHeight, Radius1, Radius2);
        vcRoundRectFilledXY(0, 0, Width, Height, Radius1, Radius2);
        vcSetPolygonGradient(nullptr);
        vcSetSurfaceShaderOp(BlendOp);
        // An end piece gets no content, which would be cut at the piece's edge; Render draws it
        // over the joined panel.
        if (!Corner) {
            if (Content == pcText)
                RenderText();
            else
                RenderIcon();
        }
        // The gloss of an end starts at GlowOffset.Y, like the strip that Render draws between the
        // ends, so they meet at the seams.
        const double glossTop = Corner ? GlowOffset.Y : Height / 8.0;
        SetLinearGradient(gloss, 0, glossTop, 0, Height / 2.0, WithAlpha(GlossColors.Color1, GlossAlpha1),
                          WithAlpha(GlossColors.Color2, GlossAlpha2));
        if (Corner)
            vcRoundRectFilledXY(GlowOffset.X, GlowOffset.Y, Width - GlowOffset.X, Height / 2.0, Radius1, Radius2 / 2.0);
        else if (Style == 0 || Style == 2)
            vcRoundRectFilledXY(8, 2, Width - 8, Height / 2.0, Radius1, Radius2 / 2.0);
        else if (Style == 1)
            vcRoundRectFilledXY(2, 2, Width - 2, Height / 2.0, Radius1, Radius2);
        vcSetPolygonGradient(nullptr);
        color = Reduce(*large);

        // The mask pass: the wanted opacity in the blue channel.
        large->Fill(0xFF000000u, 1);
        vcSetSurfaceShaderOp(ReplaceOp);
        vcSetColor4(vcColor4(0, 0, ShadowAlpha, 1));
        // The body follows the shadow so that where they overlap the mask holds PanelAlpha and not
        // ShadowAlpha.
        vcRoundRectFilledXY(ShadowOffset, ShadowOffset, TotalWidth, TotalHeight, Radius1, Radius2);
        vcSetColor4(vcColor4(0, 0, PanelAlpha, 1));
        vcRoundRectFilledXY(0, 0, Width, Height, Radius1, Radius2);
        mask = Reduce(*large);
    }
    color->SetAlphaFromSurface(*mask, 0);
    return color;
}

TGlossyPanel::TSurfacePtr TGlossyPanel::GenerateColor(TGlossyPanelState AState)
{
    return GeneratePiece(AState, TotalWidth, 0, false);
}

void TGlossyPanel::GenerateColorCorner(TGlossyPanelState AState)
{
    CachedSurfaces[AState][0] = GeneratePiece(AState, CornerWidth, 0, true);
    // The negative shift brings the right end into the piece: with TotalWidth 208 and CornerWidth
    // 26 it is -182, so the edge at 208 lands at 26.
    CachedSurfaces[AState][1] = GeneratePiece(AState, CornerWidth, CornerWidth - TotalWidth, true);
}

void TGlossyPanel::RenderText()
{
    TSavedDrawingState saved(vcsmText | vcsmColor);
    vcTFontStyles styles;
    styles.Include(vcfsBold);
    vcSetTextFontStyles(styles);
    vcSetTextAlignment(vcalBottomMiddle);
    vcSetColor4(vcColor4(1, 1, 1, 0.75));
    vcTextOutHeight(Width / 2, Height / 2 + TextSize / 2, TextSize, Text);
}

void TGlossyPanel::RenderIcon()
{
    double d;
    bool left;
    switch (Icon) {
    case piLargeArrowLeft: d = 8, left = true; break;
    case piLargeArrowRight: d = 8, left = false; break;
    case piSmallArrowLeft: d = 4, left = true; break;
    case piSmallArrowRight: d = 4, left = false; break;
    default: return;
    }
    TSavedDrawingState saved(vcsmColor);
    vcSetColor4(vcColor4(1, 1, 1, 0.75));
    // Both halves are integer divisions. A large left arrow in a 100 by 40 panel has its tip at
    // (42, 20) and its back edge at x 58.
    const double cx = Width / 2, cy = Height / 2;
    const double back = left ? cx + d : cx - d, tip = left ? cx - d : cx + d;
    vcBegin(vcpmPolygonFilled);
    vcVertex2(back, cy - d);
    vcVertex2(tip, cy);
    vcVertex2(back, cy + d);
    vcEnd();
}

void TGlossyPanel::Render()
{
    if (!Resizable) {
        BlendOnViewport(Surfaces[State].get(), X, Y);
        return;
    }
    // The totals start at 0, so the first Render normally generates the ends. Changed colours or
    // alphas do not trigger this: they would reach the middle while the ends keep the old look
    // until Generate runs.
    if (TotalWidth != Width + ShadowOffset || TotalHeight != Height + ShadowOffset)
        Generate();
    BlendOnViewport(CachedSurfaces[State][0].get(), X, Y);
    BlendOnViewport(CachedSurfaces[State][1].get(), X + TotalWidth - CornerWidth, Y);

    const TGlossyPanelColors& colors = Colors[State];
    TSavedDrawingState saved(vcsmColor | vcsmSurfaceShader | vcsmText);
    vcSetSurfaceShaderOp(BlendOp);
    vcPushMatrix();
    vcTranslate(X, Y);
    // The middle between the two ends; none when the ends meet or overlap.
    const int32_t left = CornerWidth, right = TotalWidth - CornerWidth;
    if (right > left) {
        vcTPolygonGradientLinear gradient;
        SetLinearGradient(gradient, 0, 0, Width / 2.0, Height, WithAlpha(colors.Color1, PanelAlpha),
                          WithAlpha(colors.Color2, PanelAlpha));
        vcRectangleFilled(left, 0, right, Height);
        if (Style == 2) {
            vcSetPolygonGradient(nullptr);
            // The bar grows through the middle alone: with left 26 and right 182 a Progress of 0.5
            // ends it at 104, and the clamp keeps it off the end pieces.
            const int32_t p = vcRoundToInt32(left + (right - left) * std::clamp(Progress, 0.0, 1.0));
            vcSetColor4(vcColor4(1, 0, 0, 0.2));
            if (p > left)
                vcRectangleFilled(left, 0, p, Height);
        }
        SetLinearGradient(gradient, 0, 0, Width / 2.0, Height, WithAlpha(colors.Color1, ShadowAlpha),
                          WithAlpha(colors.Color2, ShadowAlpha));
        if (TotalHeight > Height)
            vcRectangleFilled(left, Height, right, TotalHeight);
        vcSetPolygonGradient(nullptr);
    }
    if (Content == pcText)
        RenderText();
    else
        RenderIcon();
    // The gloss comes after the content, as in a fixed panel's surface, so it lies over the text
    // or arrow.
    if (right > left && (Style == 0 || Style == 2) && Height / 2.0 > GlowOffset.Y) {
        vcTPolygonGradientLinear gloss;
        SetLinearGradient(gloss, 0, GlowOffset.Y, 0, Height / 2.0, WithAlpha(GlossColors.Color1, GlossAlpha1),
                          WithAlpha(GlossColors.Color2, GlossAlpha2));
        vcRectangleFilled(left, GlowOffset.Y, right, Height / 2.0);
        vcSetPolygonGradient(nullptr);
    }
    vcPopMatrix();
}

}  // namespace vialtro
