/*
 * Draws the rulers along the edges of a 2D view and holds their style presets. A preset fills the
 * options from a shared base; Draw then goes through the placed edges, gets each ruler's rectangle
 * from the owner and passes it to DrawRuler, which works out the value and tick range and keeps
 * them in members. The background, foreground and shadow steps read those members, so DrawRuler
 * has to set them first. Draw does nothing while Surface is null. The texture is built once, in
 * the constructor, and sampled at each textured drawing.
 */
#include "graphics/world_overlay2d_rulers.h"

#include "graphics/world_overlay2d.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/viewport.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace vialtro {

using namespace polyra;

namespace {

int32_t Scaled(double n, double s) { return static_cast<int32_t>(std::nearbyint(n * s)); }
uint32_t White(double a) { return OverlayColor(1, 1, 1, a); }
uint32_t Black(double a) { return OverlayColor(0, 0, 0, a); }

// The lengths run from gsTenth to gsMajor and the levels count from 1, hence i - 1; slot 0 of
// TickStyles is not touched.
void SetTicks(TWorldOverlay2dOptionsRulers& o, std::array<int32_t, 5> lengths, uint32_t color, uint32_t alt,
              bool sw)
{
    for (int i = gsTenth; i <= gsMajor; ++i)
        o.TickStyles[i] = {lengths[i - 1], color, alt, sw};
}

void SetLabels(TWorldOverlay2dOptionsRulers& o, std::array<int32_t, 5> sizes, uint32_t color, uint32_t alt, bool sw)
{
    for (int i = gsTenth; i <= gsMajor; ++i)
        o.LabelStyles[i] = {static_cast<uint8_t>(i == gsMajor ? 1 : 0), sizes[i - 1], color, alt, sw};
}

}  // namespace

// The base each preset starts from. Size, CornerSize and the tick and label styles are left for
// the preset to fill in; KeepEndLabelsWhole is not touched, so it survives a change of preset.
void TWorldOverlay2dOptionsRulers::SetCommon(double s)
{
    Visible = true;
    Placement = SetOf({oeLeft, oeTop});
    TickSpacing = Scaled(1, s);
    Labels = SetOf({gsOne, gsMajor});
    ShadowSize = Scaled(16, s);
    ShadowIntensity1 = 0.8;
    ShadowIntensity2 = 0;
    Extend = true;
    CornerRulerSpacing = 0;
    Ticks = SetOf({gsTenth, gsHalf, gsOne, gsHalfMajor, gsMajor});
    LabelSpacing = Scaled(4, s);
    Textured = LabelsEmbossed = CastShadows = false;
    SwitchOnBright = false;
    BevelEdges = {beRight, beBottom, beLeft, beTop};
    Colors.SetValues(Black(0.5), White(0.5), White(0.5));
    ColorsAlt = Colors;
}

void TWorldOverlay2dOptionsRulers::SetDefaultsBlack1(double s)
{
    SetCommon(s);
    Size = Scaled(36, s);
    CornerSize = Size;
    SetTicks(*this, {4, 8, 12, 12, 12}, White(1), White(1), true);
    SetLabels(*this, {8, 8, 8, 10, 12}, White(1), White(1), true);
}

void TWorldOverlay2dOptionsRulers::SetDefaultsBlack1Orange(double s)
{
    // Black1 comes first because it rewrites the label styles whole; the lines below then recolour
    // the major labels, which keep their size 12 and bold bit.
    SetDefaultsBlack1(s);
    LabelStyles[gsMajor].Color = OverlayColor(1, 0.5, 0, 1);
    LabelStyles[gsMajor].ColorAlt = White(1);
    LabelStyles[gsMajor].SwitchOnBright = false;
}

void TWorldOverlay2dOptionsRulers::SetDefaultsBlack2(double s)
{
    SetCommon(s);
    Size = Scaled(26, s);
    CornerSize = Size;
    Ticks = SetOf({gsTenth, gsHalf, gsOne, gsMajor});
    LabelSpacing = 0;
    BevelEdges = {0, 0, beLeft, beTop};
    SetTicks(*this, {2, 4, 8, 8, 10}, White(1), White(1), true);
    SetLabels(*this, {8, 8, 8, 8, 10}, White(1), White(1), true);
    LabelStyles[gsMajor].Color = OverlayColor(1, 0.5, 0, 1);
    LabelStyles[gsMajor].ColorAlt = White(1);
    LabelStyles[gsMajor].SwitchOnBright = false;
}

void TWorldOverlay2dOptionsRulers::SetDefaultsGray(double s)
{
    SetCommon(s);
    Size = Scaled(36, s);
    CornerSize = Size;
    CornerRulerSpacing = Scaled(1, s);
    BevelEdges = {beAll, beAll, beAll, beAll};
    Colors.SetValues(OverlayGrey(0.5, 0.5), OverlayGrey(0.25, 0.5), OverlayGrey(0.75, 0.5));
    ColorsAlt = Colors;
    SetTicks(*this, {4, 8, 12, 12, 12}, Black(0.5), Black(1), true);
    SetLabels(*this, {8, 8, 8, 10, 12}, Black(1), Black(1), false);
}

void TWorldOverlay2dOptionsRulers::SetDefaultsTextured(double s)
{
    SetCommon(s);
    Size = Scaled(36, s);
    CornerSize = Size;
    Extend = false;
    Textured = LabelsEmbossed = CastShadows = true;
    SwitchOnBright = true;
    Colors.SetValues(White(0.4), White(0.5), White(0.5));
    ColorsAlt.SetValues(White(0.4), White(1), White(1));
    SetTicks(*this, {4, 8, 12, 12, 12}, Black(0.5), Black(0.5), true);
    SetLabels(*this, {8, 8, 8, 10, 12}, Black(1), Black(1), true);
}

void TWorldOverlay2dOptionsRulers::SetPreset(int32_t Index, double DPIScale)
{
    // Index 3 and any index outside 0 to 4 take the default branch, so an unknown style still
    // yields a complete set of options.
    switch (Index) {
    case 0: SetDefaultsBlack1(DPIScale); break;
    case 1: SetDefaultsBlack1Orange(DPIScale); break;
    case 2: SetDefaultsBlack2(DPIScale); break;
    case 4: SetDefaultsTextured(DPIScale); break;
    default: SetDefaultsGray(DPIScale); break;
    }
}

// A level counts when it is both drawn and set to switch colour; the switching of labels and
// background is not looked at.
bool TWorldOverlay2dOptionsRulers::GetReqProcessing() const
{
    for (int i = gsTenth; i <= gsMajor; ++i)
        if (InSet(Ticks, i) && TickStyles[i].SwitchOnBright)
            return true;
    return false;
}

// ---- the texture ------------------------------------------------------------------

std::unique_ptr<vcTSurface> CreateRulerTexture()
{
    constexpr int32_t W = 128, H = 128, Band = 36;
    std::vector<double> grey(static_cast<size_t>(W) * H, 0.0);
    for (int32_t row = 0; row < Band; ++row) {
        const double t = double(row) / Band;
        for (int32_t x = 0; x < W; ++x)
            grey[static_cast<size_t>(row) * W + x] = 0.8 + (0.4 - 0.8) * t;
    }
    // 500 faint black strokes from a fixed seed, so the texture is the same
    // on every run.
    std::mt19937 random(20090611u);
    // The standard fixes the number sequence of mt19937 but not the results of its distributions,
    // so a plain remainder keeps the texture equal across standard libraries.
    auto next = [&random](uint32_t n) { return static_cast<int32_t>(random() % n); };
    for (int i = 0; i < 500; ++i) {
        const int32_t x = next(128), a = next(64), b = next(64), row = next(Band);
        // A stroke reaches up to 63 pixels to either side of x: x = 10, a = 5, b = 40 gives -25 to
        // 10, which the loop cuts to 0 to 10.
        const int32_t x1 = std::min(x, x + a - b), x2 = std::max(x, x + a - b);
        for (int32_t c = std::max(x1, 0); c <= std::min(x2, W - 1); ++c) {
            double& g = grey[static_cast<size_t>(row) * W + c];
            g = g * (1 - 0.02);
        }
    }
    auto surface = std::make_unique<vcTSurface>(W, H, 32, true);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t v = static_cast<uint32_t>(std::lround(grey[static_cast<size_t>(y) * W + x] * 255));
            PutOverlayPixel(*surface, x, y, 0xFF000000u | v << 16 | v << 8 | v);
        }
    return surface;
}

void MirrorBlendSurface(vcTSurface& Surface)
{
    const int32_t W = Surface.Width;
    if (W < 2)
        return;
    // The row is copied first because pixel j also needs pixel W - 1 - j, which for the right half
    // has already been overwritten in the surface.
    std::vector<uint32_t> row(static_cast<size_t>(W));
    for (int32_t y = 0; y < Surface.Height; ++y) {
        for (int32_t x = 0; x < W; ++x)
            row[static_cast<size_t>(x)] = Surface.GetPixel(x, y);
        for (int32_t j = 0; j < W; ++j) {
            // The mirrored pixel's weight grows from 0 at the left end to 1 at the right. Column 0
            // keeps its colour and the last column takes that same colour, so the ends match where
            // copies of the texture meet.
            const double t = double(j) / (W - 1);
            const uint32_t a = row[static_cast<size_t>(j)], b = row[static_cast<size_t>(W - 1 - j)];
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const double ca = (a >> shift) & 255, cb = (b >> shift) & 255;
                out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
            }
            PutOverlayPixel(Surface, j, y, out);
        }
    }
}

// ---- the rulers -------------------------------------------------------------------

TWorldOverlay2dRulers::TWorldOverlay2dRulers(TWorldOverlay2d* AOwner) : Owner(AOwner)
{
    // Made whatever the preset, so a later switch to a textured one needs no set-up. The owner's
    // DPIScale must be set by now.
    Texture = CreateRulerTexture();
    MirrorBlendSurface(*Texture);
    Options.SetDefaults(Owner->DPIScale);
}

TWorldOverlay2dRulers::~TWorldOverlay2dRulers() = default;

void TWorldOverlay2dRulers::Draw()
{
    if (!Surface)
        return;
    Owner->MapSubdivisions(Options.Ticks);
    for (TOverlayEdge edge : {oeLeft, oeTop, oeRight, oeBottom}) {
        if (!InSet(Options.Placement, edge))
            continue;
        const TOverlayRect r = Owner->GetElementRect(oeRuler, edge, Options.Size, Options.CornerRulerSpacing);
        const bool vertical = edge == oeLeft || edge == oeRight;
        DrawRuler(vertical ? Owner->GridStepY : Owner->GridStepX, r, edge);
    }
    if (!InSet(Owner->Options.Corners, coTopLeft) && InSet(Options.Placement, oeTop) &&
        InSet(Options.Placement, oeLeft))
        DrawRulerCorner(coTopLeft);
}

void TWorldOverlay2dRulers::DrawRuler(double AGridStep, const TOverlayRect& ARulerRect, TOverlayEdge Edge)
{
    GridStep = AGridStep;
    RulerRect = ARulerRect;
    Horizontal = Edge == oeTop || Edge == oeBottom;
    Inverted = Edge == oeRight || Edge == oeBottom;
    if (Horizontal) {
        // The range is widened by 32 pixels at both ends, so that a label whose tick lies just off
        // the ruler still shows the part reaching onto it. Values count from the origin.
        ValueLo = Owner->WorldX(RulerRect.Left - 32) - Owner->OriginX;
        ValueHi = Owner->WorldX(RulerRect.Right + 32) - Owner->OriginX;
    } else {
        ValueLo = Owner->WorldY(RulerRect.Bottom + 32) - Owner->OriginY;
        ValueHi = Owner->WorldY(RulerRect.Top - 32) - Owner->OriginY;
    }
    TickStep = GridStep / 10;
    // A zero, negative or NaN step fails this test: no division takes place and the foreground is
    // skipped below, leaving a strip without ticks.
    if (GridStep > 0) {
        // The grid start is rounded down, the first tick up. With GridStep 10 and a range of -3.4
        // to 25.2, ValueGridLo is -10, ValueTickLo -3 and ValueTickHi 25. The tick index of the
        // foreground loop thus starts at 7 and cannot be negative, which its remainder by 10
        // relies on.
        ValueGridLo = GridStep * std::floor(ValueLo / GridStep);
        ValueTickLo = TickStep * std::ceil(ValueLo / TickStep);
        ValueTickHi = TickStep * std::floor(ValueHi / TickStep);
    }
    DrawRulerBackground(Edge);
    if (GridStep > 0)
        DrawRulerForeground();
    if (Options.CastShadows)
        DrawRulerShadow(Edge);
}

void TWorldOverlay2dRulers::DrawRulerBackground(TOverlayEdge Edge)
{
    if (!Options.Textured) {
        DrawBevelPanel(*Surface, RulerRect, Options.BevelEdges[Edge], Options.Colors, Options.ColorsAlt,
                       Options.SwitchOnBright);
        return;
    }
    // The texture as one quad that scrolls with the view: u along the ruler
    // from the view position in pixels, v across it; texels replace the
    // colour, the destination alpha stays.
    const vcTSurface& tex = *Texture;
    const int32_t W = tex.Width, H = tex.Height;
    const double pos = Horizontal ? Owner->ViewPosition.X / Owner->ViewScale.X
                                  : Owner->ViewPosition.Y / Owner->ViewScale.Y;
    // llround has no defined result for infinity or NaN, which a zero view scale would produce;
    // the strip is then left unpainted.
    if (!std::isfinite(pos))
        return;
    const int64_t p = std::llround(pos);
    // The C++ remainder keeps the sign of v, so n is added before the second one: -5 with n = 128
    // gives 123. Negative view positions need this.
    auto wrap = [](int64_t v, int32_t n) { return static_cast<int32_t>(((v % n) + n) % n); };
    const TOverlayRect& r = RulerRect;
    for (int32_t y = std::max(r.Top, 0); y <= std::min(r.Bottom, Surface->Height - 1); ++y)
        for (int32_t x = std::max(r.Left, 0); x <= std::min(r.Right, Surface->Width - 1); ++x) {
            // On a vertical ruler u counts from the bottom up, in step with world Y, so the
            // pattern moves with the content.
            const int32_t u = Horizontal ? wrap(p + (x - r.Left), W) : wrap(p + (r.Bottom - y), W);
            const int32_t v = Horizontal ? wrap(y - r.Top, H) : wrap(x - r.Left, H);
            const uint32_t texel = tex.GetPixel(u, v);
            PutOverlayPixel(*Surface, x, y, (texel & 0x00FFFFFFu) | (Surface->GetPixel(x, y) & 0xFF000000u));
        }
}

void TWorldOverlay2dRulers::DrawRulerForeground()
{
    const TOverlayRect& r = RulerRect;
    if (r.Right - r.Left < 2 || r.Bottom - r.Top < 2)
        return;  // the scissor inside the border leaves nothing
    // Everything changed below, from scissor to shader op, is undone by vcPopState at the end, so
    // the loop must leave by break and not by return.
    vcPushState(vcsmText | vcsmColor | vcsmScissor | vcsmSurfaceShader);
    vcSetScissor(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    vcSetTextAlignment(Inverted ? vcalTopMiddle : vcalBottomMiddle);
    vcSetTextOrientation(Horizontal ? 0 : -std::numbers::pi / 2);
    // The loop is bounded by the pixels the ruler covers (with the 32 beyond
    // each end), so a step too small to advance ends.
    const int32_t pixels = (Horizontal ? r.Right - r.Left : r.Bottom - r.Top) + 64 + 3;
    double v = ValueTickLo;
    for (int32_t n = 0; v <= ValueTickHi && n <= pixels; ++n) {
        // v may carry rounding error, so the index is rounded to the nearest tick; truncating
        // could turn 3.9999999 into 3. The remainder by 10 is the tick's place in its grid cell.
        const long index = std::lround((v - ValueGridLo) / TickStep);
        const TGridSubdivision level = Owner->GetSubdivision(v, GridStep, static_cast<int32_t>(index % 10));
        if (level != gsNone) {
            const TOverlayRulerTickStyle& tick = Options.TickStyles[level];
            const int32_t pos = static_cast<int32_t>(std::nearbyint(
                Horizontal ? Owner->ScreenX(v + Owner->OriginX) : Owner->ScreenY(v + Owner->OriginY)));
            // Ticks start just inside the edge facing the view and labels lie beyond them. With
            // r.Bottom = 35, TickSpacing 1, LabelSpacing 4 and length 12, a top ruler gets t2 =
            // 33, t1 = 22 and anchor = 17; the inverted case counts up from the near edge.
            const int32_t gap = Options.TickSpacing + 1, len = tick.Length;
            int32_t t1, t2, anchor;  // across the ruler
            if (!Inverted) {
                t2 = (Horizontal ? r.Bottom : r.Right) - gap;
                t1 = t2 - len + 1;
                anchor = t1 - (Options.LabelSpacing + 1);
            } else {
                t1 = (Horizontal ? r.Top : r.Left) + gap;
                t2 = t1 + len - 1;
                anchor = t2 + (Options.LabelSpacing + 1);
            }
            if (Horizontal)
                DrawOverlayVerLine(*Surface, pos, t1, t2, tick.Color, tick.ColorAlt, 0xFFFFFFFFu, false,
                                   tick.SwitchOnBright);
            else
                DrawOverlayHorLine(*Surface, t1, t2, pos, tick.Color, tick.ColorAlt, 0xFFFFFFFFu, false,
                                   tick.SwitchOnBright);
            if (InSet(Options.Labels, level)) {
                const TOverlayRulerLabelStyle& label = Options.LabelStyles[level];
                // As many decimals as the ticks need, so that neighbouring
                // labels differ however far from the origin.
                const std::string text =
                    Owner->GetUnitString(Horizontal ? 0 : 1, v, LengthUnitDigits(v, TickStep, 3));
                vcTFontStyles styles;
                if (label.Styles & 1)
                    styles.Include(vcfsBold);
                vcSetTextFontStyles(styles);
                vcSetTextFontSize(label.Size);
                vcSetTextHeight(label.Size);
                double along = pos;
                const int32_t lo = (Horizontal ? r.Left : r.Top) + 1, hi = (Horizontal ? r.Right : r.Bottom) - 1;
                // A tick on the ruler's border pixels counts as on it.
                if (Options.KeepEndLabelsWhole && pos >= lo - 2 && pos <= hi + 2) {
                    // Two pixels clear of the ruler's ends.
                    const double half = vcTextExtent(text).X / 2 + 2;
                    // std::clamp needs its lower bound not to exceed the upper, so a label longer
                    // than the ruler stays centred on its tick. With lo = 1, hi = 199 and half =
                    // 22, a tick at 0 has its label centred at 23.
                    if (hi - lo > 2 * half)
                        along = std::clamp(along, lo + half, hi - half);
                }
                const double ax = Horizontal ? along : anchor, ay = Horizontal ? anchor : along;
                if (Options.LabelsEmbossed) {
                    vcSetColor(Black(0.5));
                    vcTextOut(ax, ay - 1, text);
                    vcSetColor(White(0.5));
                    vcTextOut(ax, ay + 1, text);
                }
                vcSetColor(label.Color);
                if (label.SwitchOnBright) {
                    vcSetSecondaryColor(label.ColorAlt);
                    vcSetSurfaceShaderOp(OverlaySwitchTextOp);
                }
                vcTextOut(ax, ay, text);
                // Put back at once, since the next label may not switch and does not set the op
                // itself.
                if (label.SwitchOnBright)
                    vcSetSurfaceShaderOp(OverlayPlainOp);
            }
        }
        const double next = RoundTo6(v + TickStep);
        if (next <= v)
            break;
        v = next;
    }
    vcPopState();
}

void TWorldOverlay2dRulers::DrawRulerShadow(TOverlayEdge Edge)
{
    const TOverlayRect& r = RulerRect;
    const int32_t S = Options.ShadowSize;
    if (S <= 0)
        return;
    vcPushState(vcsmPolygon | vcsmColor);
    const double i1 = Options.ShadowIntensity1, i2 = Options.ShadowIntensity2;
    // One line per pixel across the band, its alpha interpolated from the
    // band's start line to its end line.
    for (int32_t k = 0; k < S; ++k) {
        // t stops short of 1, so the end intensity itself is not drawn. With size 16 and
        // intensities 0.8 and 0, alpha goes from 0.8 through 0.4 at k = 8 to 0.05 at k = 15.
        const double t = double(k) / S;
        switch (Edge) {
        case oeLeft:
            vcSetColor(Black(i1 + (i2 - i1) * t));
            Surface->DrawVerLine(r.Right + k, r.Top, r.Bottom, 0xFFFFFFFFu);
            break;
        case oeTop:
            vcSetColor(Black(i1 + (i2 - i1) * t));
            Surface->DrawHorLine(r.Left, r.Right, r.Bottom + k, 0xFFFFFFFFu);
            break;
        case oeRight:
            vcSetColor(Black(i1 + (i2 - i1) * t));
            Surface->DrawVerLine(r.Left - S + k, r.Top, r.Bottom, 0xFFFFFFFFu);
            break;
        case oeBottom:
            vcSetColor(Black(i1 + (i2 - i1) * t));
            Surface->DrawHorLine(r.Left, r.Right, r.Top - S + k, 0xFFFFFFFFu);
            break;
        }
    }
    vcPopState();
}

// The parameter has no name because it is not read: the square goes to the top left of the client
// rectangle whichever corner is passed. Its colours are fixed here, not taken from the preset.
void TWorldOverlay2dRulers::DrawRulerCorner(TOverlayCorner)
{
    TOverlayFrameColors colors;
    colors.SetValues(Black(0.5), White(0.5), White(1));
    const TOverlayRect& c = Owner->ClientRect;
    DrawBevelPanel(*Surface, {c.Left, c.Top, c.Left + Options.CornerSize - 1, c.Top + Options.CornerSize - 1},
                   beRight | beBottom, colors, colors, true);
}

}  // namespace vialtro
