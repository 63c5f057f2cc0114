/*
 * Draws lines, filled rectangles, gradients and bevels into an engine surface, and works out grid
 * steps and length texts for display. The drawing functions set the engine's current colour first
 * and then let the surface draw with it, so the colour is shared state that most of them leave
 * changed. Where a second colour is asked for, BeginColors and EndColors have to enclose the
 * drawing, as they switch the surface shader on and back. The number helpers at the end touch no
 * engine state.
 */
#include "graphics/overlay_drawing.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Values outside 0 to 1 are clamped first, so a channel can't spill into its neighbour; 0.5 gives
// 127.5, rounded to 128.
uint32_t Channel(double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Each channel of A towards B by t in [0, 1].
uint32_t Lerp(uint32_t A, uint32_t B, double t)
{
    uint32_t out = 0;
    // The four bytes, alpha included, are blended apart so that none carries into the next.
    // Doubles let a channel fall as well as rise: 200 towards 100 at 0.25 gives 175.
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = (A >> shift) & 255, b = (B >> shift) & 255;
        out |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

// The colour stays set after EndColors, which puts back only the shader operation; a caller that
// needs the old colour has to save the state, as DrawBevelPanel does.
void BeginColors(uint32_t Color, uint32_t ColorAlt, bool SwitchOnBright)
{
    vcSetColor(Color);
    if (SwitchOnBright) {
        vcSetSecondaryColor(ColorAlt);
        vcSetSurfaceShaderOp(OverlaySwitchOp);
    }
}

void EndColors(bool SwitchOnBright)
{
    if (SwitchOnBright)
        vcSetSurfaceShaderOp(OverlayPlainOp);
}

}  // namespace

uint32_t OverlayColor(double R, double G, double B, double A)
{
    // Alpha goes into the top byte, then red, green and blue: opaque red is 0xFFFF0000.
    return Channel(A) << 24 | Channel(R) << 16 | Channel(G) << 8 | Channel(B);
}

void PutOverlayPixel(vcTSurface& Surface, int32_t X, int32_t Y, uint32_t Color)
{
    // The pixel is written as one 32-bit value, so other pixel sizes are left alone along with
    // points outside the surface.
    if (Surface.BytesPerPixel != 4 || X < 0 || Y < 0 || X >= Surface.Width || Y >= Surface.Height)
        return;
    *reinterpret_cast<uint32_t*>(Surface.GetPixelOffset(X, Y)) = Color;
}

// Fills with the current colour, both corners included, so equal corners give one pixel. Rows are
// cut to the surface before the loop, which keeps it short for a rectangle reaching far outside.
void FillOverlayRect(vcTSurface& Surface, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    if (X1 > X2 || Y1 > Y2)
        return;
    Y1 = std::max(Y1, 0);
    Y2 = std::min(Y2, Surface.Height - 1);
    for (int32_t y = Y1; y <= Y2; ++y)
        Surface.DrawHorLine(X1, X2, y, 0xFFFFFFFFu);
}

void DrawOverlayHorLine(vcTSurface& Surface, int32_t X1, int32_t X2, int32_t Y, uint32_t Color, uint32_t ColorAlt,
                        uint32_t Pattern, bool Bold, bool SwitchOnBright)
{
    BeginColors(Color, ColorAlt, SwitchOnBright);
    // A bold line is two pixels thick, covers Y and Y + 1, and ignores Pattern. The ends are put
    // in order because FillOverlayRect draws nothing for reversed ones.
    if (Bold)
        FillOverlayRect(Surface, std::min(X1, X2), Y, std::max(X1, X2), Y + 1);
    else
        Surface.DrawHorLine(X1, X2, Y, Pattern);
    EndColors(SwitchOnBright);
}

void DrawOverlayVerLine(vcTSurface& Surface, int32_t X, int32_t Y1, int32_t Y2, uint32_t Color, uint32_t ColorAlt,
                        uint32_t Pattern, bool Bold, bool SwitchOnBright)
{
    BeginColors(Color, ColorAlt, SwitchOnBright);
    if (Bold)
        FillOverlayRect(Surface, X, std::min(Y1, Y2), X + 1, std::max(Y1, Y2));
    else
        Surface.DrawVerLine(X, Y1, Y2, Pattern);
    EndColors(SwitchOnBright);
}

void FillRectGradientH(vcTSurface& Surface, const TOverlayRect& Rect, uint32_t C1, uint32_t C2)
{
    // Right and Bottom lie just outside the filled area, hence the - 1 below. The blend starts at
    // C1 and stops one step short of C2: a width of 4 gives 0, 0.25, 0.5 and 0.75.
    const int32_t n = Rect.Right - Rect.Left;
    if (n <= 0 || Rect.Bottom <= Rect.Top)
        return;
    for (int32_t x = Rect.Left; x < Rect.Right; ++x) {
        vcSetColor(Lerp(C1, C2, double(x - Rect.Left) / n));
        Surface.DrawVerLine(x, Rect.Top, Rect.Bottom - 1, 0xFFFFFFFFu);
    }
}

void FillRectGradientV(vcTSurface& Surface, const TOverlayRect& Rect, uint32_t C1, uint32_t C2)
{
    const int32_t n = Rect.Bottom - Rect.Top;
    if (n <= 0 || Rect.Right <= Rect.Left)
        return;
    // Only the rows are cut, while the blend still counts from Rect.Top, so the colours don't
    // shift when part lies outside. From -10 to 10 the first visible row, 0, is blended at 0.5.
    const int32_t y1 = std::max(Rect.Top, 0), y2 = std::min(Rect.Bottom, Surface.Height);
    for (int32_t y = y1; y < y2; ++y) {
        vcSetColor(Lerp(C1, C2, double(y - Rect.Top) / n));
        Surface.DrawHorLine(Rect.Left, Rect.Right - 1, y, 0xFFFFFFFFu);
    }
}

void FillRectSplitGradient(vcTSurface& Surface, const TOverlayRect& Rect, uint32_t A1, uint32_t A2, uint32_t B1,
                           uint32_t B2, bool Across)
{
    if (Across) {
        // Row m belongs to the second half, so the halves neither overlap nor leave a gap. For
        // non-negative edges an odd size gives the first half the extra row: 0 to 5 splits at 3.
        const int32_t m = (Rect.Top + Rect.Bottom + 1) / 2;
        FillRectGradientV(Surface, {Rect.Left, Rect.Top, Rect.Right, m}, A1, A2);
        FillRectGradientV(Surface, {Rect.Left, m, Rect.Right, Rect.Bottom}, B1, B2);
    } else {
        const int32_t m = (Rect.Left + Rect.Right + 1) / 2;
        FillRectGradientH(Surface, {Rect.Left, Rect.Top, m, Rect.Bottom}, A1, A2);
        FillRectGradientH(Surface, {m, Rect.Top, Rect.Right, Rect.Bottom}, B1, B2);
    }
}

void DrawBevelSides(vcTSurface& Surface, const TOverlayRect& R, TBevelEdges Edges, const TOverlayFrameColors& Colors,
                    const TOverlayFrameColors& ColorsAlt, bool SwitchOnBright)
{
    // The lines include R.Right and R.Bottom, and sides drawn later cover shared corners: right
    // over top, bottom over left and right.
    const uint32_t solid = 0xFFFFFFFFu;
    if (Edges & beLeft)
        DrawOverlayVerLine(Surface, R.Left, R.Top, R.Bottom, Colors.BevelBright, ColorsAlt.BevelBright, solid, false,
                           SwitchOnBright);
    if (Edges & beTop)
        DrawOverlayHorLine(Surface, R.Left, R.Right, R.Top, Colors.BevelBright, ColorsAlt.BevelBright, solid, false,
                           SwitchOnBright);
    if (Edges & beRight)
        DrawOverlayVerLine(Surface, R.Right, R.Top, R.Bottom, Colors.BevelDark, ColorsAlt.BevelDark, solid, false,
                           SwitchOnBright);
    if (Edges & beBottom)
        DrawOverlayHorLine(Surface, R.Left, R.Right, R.Bottom, Colors.BevelDark, ColorsAlt.BevelDark, solid, false,
                           SwitchOnBright);
}

void DrawBevelPanel(vcTSurface& Surface, const TOverlayRect& R, TBevelEdges Edges, const TOverlayFrameColors& Colors,
                    const TOverlayFrameColors& ColorsAlt, bool SwitchOnBright)
{
    // Saves the colour and the shader, which the calls below change, until vcPopState puts them
    // back.
    vcPushState(vcsmColor | vcsmSurfaceShader);
    TOverlayRect inner = R;
    // The fill leaves out the bevelled sides. With all four on a rectangle from 0 to 10, the fill
    // and the side lines run from 1 to 9, and the top and bottom lines from 0 to 10.
    ShrinkRectSides(inner, Edges);
    BeginColors(Colors.Fill, ColorsAlt.Fill, SwitchOnBright);
    FillOverlayRect(Surface, inner.Left, inner.Top, inner.Right, inner.Bottom);
    EndColors(SwitchOnBright);
    const uint32_t solid = 0xFFFFFFFFu;
    // Side bevels between the top and bottom ones; those over the full width.
    const int32_t top = (Edges & beTop) ? R.Top + 1 : R.Top;
    const int32_t bottom = (Edges & beBottom) ? R.Bottom - 1 : R.Bottom;
    if (Edges & beLeft)
        DrawOverlayVerLine(Surface, R.Left, top, bottom, Colors.BevelBright, ColorsAlt.BevelBright, solid, false,
                           SwitchOnBright);
    if (Edges & beRight)
        DrawOverlayVerLine(Surface, R.Right, top, bottom, Colors.BevelDark, ColorsAlt.BevelDark, solid, false,
                           SwitchOnBright);
    if (Edges & beTop)
        DrawOverlayHorLine(Surface, R.Left, R.Right, R.Top, Colors.BevelBright, ColorsAlt.BevelBright, solid, false,
                           SwitchOnBright);
    if (Edges & beBottom)
        DrawOverlayHorLine(Surface, R.Left, R.Right, R.Bottom, Colors.BevelDark, ColorsAlt.BevelDark, solid, false,
                           SwitchOnBright);
    vcPopState();
}

void ShrinkRectSides(TOverlayRect& Rect, TBevelEdges Sides)
{
    if (Sides & beLeft)
        ++Rect.Left;
    if (Sides & beTop)
        ++Rect.Top;
    if (Sides & beRight)
        --Rect.Right;
    if (Sides & beBottom)
        --Rect.Bottom;
}

TOverlayRect RoundRealRect(const TOverlayRealRect& R)
{
    // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    auto r = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
    return {r(R.Left), r(R.Top), r(R.Right), r(R.Bottom)};
}

void CalcOverlayIntervalStep(double Lo, double Hi, bool RoundUp, int32_t Count, double& GridLo, double& GridHi,
                             double& Step)
{
    const double f = Count > 0 ? (Hi - Lo) / Count : 0.0;
    // Written as a negation so that NaN is caught too. Step 0 tells the caller there is no grid,
    // and returning here avoids the divisions by Step below.
    if (!(f > 0) || !std::isfinite(f)) {
        Step = 0;
        GridLo = Lo;
        GridHi = Hi;
        return;
    }
    // The power of ten in single precision, as the steps have always been.
    const double P = std::pow(10.0f, std::ceil(std::log10(static_cast<float>(f))));
    // For 0 to 30 in 5 parts f is 6 and P is 10, giving 1, 2, 2.5, 5 and 10. Rounding up takes 10,
    // the nearest is 5.
    const double candidates[5] = {P / 10, P / 5, P / 4, P / 2, P};
    if (RoundUp) {
        // When f lies just above the single-precision power (f = 0.01), no
        // candidate reaches it: P, the closest, is taken.
        Step = P;
        for (double c : candidates)
            if (c >= f) {
                Step = c;
                break;
            }
    } else {
        // The comparison is strict, so a tie keeps the smaller step: 1.5 lies midway between 1 and
        // 2 and gives 1.
        Step = candidates[0];
        for (double c : candidates)
            if (std::fabs(c - f) < std::fabs(Step - f))
                Step = c;
    }
    // The limits widen outwards to whole steps: 3 to 47 with step 10 becomes 0 to 50.
    GridLo = Step * std::floor(Lo / Step);
    GridHi = Step * std::ceil(Hi / Step);
}

namespace {

// The unit a length is shown in, by its size, and its length in metres.
const char* LengthUnit(double Value, double& divisor)
{
    divisor = 1;
    // Zero is handled first because its logarithm is minus infinity, which would select
    // millimetres.
    if (Value == 0)
        return "m";
    const double e = std::log10(std::fabs(Value));
    if (e < -2) {
        divisor = 0.001;
        return "mm";
    }
    if (e < 0) {
        divisor = 0.01;
        return "cm";
    }
    if (e < 3)
        return "m";
    divisor = 1000;
    return "km";
}

}  // namespace

int32_t LengthUnitDigits(double Value, double Step, int32_t Digits)
{
    double divisor = 1;
    LengthUnit(Value, divisor);
    // Finds the decimal place of the step's first significant digit in the unit chosen for Value.
    // At 2000 m a step of 50 m is 0.05 km, which needs 2 digits. The small subtraction keeps
    // rounding noise from adding a digit to an exact power of ten; a zero step gives infinity and
    // leaves Digits as it was.
    const double need = std::ceil(-std::log10(std::fabs(Step) / divisor) - 1e-9);
    if (std::isfinite(need) && need > Digits)
        Digits = static_cast<int32_t>(std::min(need, 15.0));
    return std::clamp(Digits, 0, 15);
}

std::string LengthUnitText(double Value, int32_t Digits)
{
    double divisor = 1;
    const char* unit = LengthUnit(Value, divisor);
    const double scale = std::pow(10.0, std::clamp(Digits, 0, 15));
    // Digits is an upper limit, as trailing zeros aren't written: 1500 with 2 digits gives
    // "1.5km". The unit was chosen before rounding, so 999.96 with 1 digit gives "1000m", not
    // kilometres.
    double v = std::round(Value / divisor * scale) / scale;
    if (v == 0)
        v = 0;  // no "-0"
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general);
    return std::string(buffer, ec == std::errc() ? end : buffer) + unit;
}

// Halves are rounded away from zero, for negative values too.
double RoundTo6(double Value) { return std::round(Value * 1e6) / 1e6; }

}  // namespace vialtro
