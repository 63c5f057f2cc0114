/*
 * Paints the grid as lines and marks and snaps points to its nodes. Draw cuts the rulers and
 * scroll bars off the client area, maps the levels for the lines and draws them, then does the
 * same for the marks. The mapping is kept in the owner and replaced on each call, so it has to
 * come right before the scan that uses it. Both passes take their ticks from ScanValues, while
 * snapping goes by the owner's steps and unmapped factors.
 */
#include "graphics/world_overlay2d_grid.h"

#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_rulers.h"
#include "graphics/world_overlay2d_scroll_bars.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

using namespace polyra;

void TWorldOverlay2dOptionsGrid::SetDefaults()
{
    Visible = true;
    Border = 4;
    // A tick of a level that is not in the set falls back to a lower one: a gsMajor tick (factor
    // 50) is drawn as gsOne (10), while gsHalfMajor (25) is not a multiple of 10 and becomes
    // gsHalf (5).
    Lines = SetOf({gsTenth, gsHalf, gsOne});
    Marks = SetOf({gsMajor});
    const uint32_t solid = 0xFFFFFFFFu;
    auto white = [](double a) { return OverlayColor(1, 1, 1, a); };
    auto black = [](double a) { return OverlayColor(0, 0, 0, a); };
    LineStyles[gsNone] = {};
    LineStyles[gsTenth] = {white(0.02), black(0.2), 0x55555555u, false, true};
    LineStyles[gsHalf] = {white(0.05), black(0.2), solid, false, true};
    LineStyles[gsOne] = {white(0.1), black(0.5), solid, false, false};
    LineStyles[gsHalfMajor] = {white(0.1), black(0.5), solid, false, false};
    LineStyles[gsMajor] = {white(0.5), black(0.5), solid, true, false};
    MarkStyles[gsNone] = {};
    MarkStyles[gsTenth] = {0, 1, white(0.5), black(0.5), false, true};
    MarkStyles[gsHalf] = {0, 1, white(0.5), black(0.5), false, false};
    MarkStyles[gsOne] = {0, 3, white(0.5), black(0.5), false, false};
    MarkStyles[gsHalfMajor] = {1, 5, white(0.5), black(0.2), false, false};
    MarkStyles[gsMajor] = {1, 33, white(0.5), black(0.5), false, true};
}

bool TWorldOverlay2dOptionsGrid::GetReqProcessing() const
{
    for (int i = gsTenth; i <= gsMajor; ++i)
        if ((InSet(Lines, i) && LineStyles[i].SwitchOnBright) || (InSet(Marks, i) && MarkStyles[i].SwitchOnBright))
            return true;
    return false;
}

TWorldOverlay2dGrid::TWorldOverlay2dGrid(TWorldOverlay2d* AOwner) : Owner(AOwner) { Options.SetDefaults(); }

void TWorldOverlay2dGrid::Draw()
{
    // Starts from the full client area each time, so the cuts below do not add up over repeated
    // draws.
    GridRect = Owner->ClientRect;
    if (Owner->Rulers->Options.Visible) {
        GridRect.Left += Owner->Rulers->Options.Size;
        GridRect.Top += Owner->Rulers->Options.Size;
    }
    if (Owner->ScrollBars->Options.Visible) {
        GridRect.Right -= Owner->ScrollBars->Options.Size;
        GridRect.Bottom -= Owner->ScrollBars->Options.Size;
    }
    if (!Surface || GridRect.Left > GridRect.Right || GridRect.Top > GridRect.Bottom)
        return;
    if (Options.Lines) {
        Owner->MapSubdivisions(Options.Lines);
        DrawGridLines();
    }
    if (Options.Marks) {
        Owner->MapSubdivisions(Options.Marks);
        DrawGridMarks();
    }
}

void TWorldOverlay2dGrid::DrawGridLines()
{
    DrawGridLinesScan(Owner->GridStepX, true);
    DrawGridLinesScan(Owner->GridStepY, false);
}

namespace {

// Value is measured from the owner's origin; the origin is added back before the value is turned
// into a pixel.
struct TGridValue {
    double Value;
    TGridSubdivision Level;
};

// The tick values of [lo, hi] at tenths of GridStep with their levels. The
// values step by a value rounded to 6 decimals; the loop is bounded by the
// pixels the range covers, so that a step too small to advance ends.
std::vector<TGridValue> ScanValues(const TWorldOverlay2d& Owner, double lo, double hi, double GridStep,
                                   int32_t Pixels)
{
    std::vector<TGridValue> values;
    if (!(GridStep > 0) || !std::isfinite(lo) || !std::isfinite(hi))
        return values;
    const double t = GridStep / 10;
    // g is the full step at or below lo, from which tenths are counted. With GridStep 10, lo 23
    // and hi 41.5, t is 1, g is 20 and v runs from 23 to 41; at 30 the index is 10, taken modulo
    // 10 as 0, a full step again.
    const double g = GridStep * std::floor(lo / GridStep);
    const double last = t * std::floor(hi / t);
    double v = t * std::ceil(lo / t);
    for (int32_t n = 0; v <= last && n <= Pixels + 2; ++n) {
        const long index = std::lround((v - g) / t);
        values.push_back({v, Owner.GetSubdivision(v, GridStep, static_cast<int32_t>(index % 10))});
        const double next = RoundTo6(v + t);
        // Rounding can swallow a tiny step: with v 0 and t 0.0000001 next is 0 again, and the loop
        // would repeat the same tick.
        if (next <= v)
            break;
        v = next;
    }
    return values;
}

int32_t Round(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

// Horizontal names the axis scanned, not the lines: true walks along x and draws vertical lines.
void TWorldOverlay2dGrid::DrawGridLinesScan(double GridStep, bool Horizontal)
{
    vcPushState(vcsmLine | vcsmText | vcsmSurfaceShader | vcsmColor | vcsmScissor);
    const TOverlayRect& r = GridRect;
    double lo, hi;
    int32_t pixels;
    if (Horizontal) {
        lo = Owner->WorldX(r.Left) - Owner->OriginX;
        hi = Owner->WorldX(r.Right) - Owner->OriginX;
        pixels = r.Right - r.Left + 1;
    } else {
        lo = Owner->WorldY(r.Bottom) - Owner->OriginY;
        hi = Owner->WorldY(r.Top) - Owner->OriginY;
        pixels = r.Bottom - r.Top + 1;
    }
    for (const TGridValue& gv : ScanValues(*Owner, lo, hi, GridStep, pixels)) {
        if (gv.Level == gsNone)
            continue;
        const TOverlayGridLineStyle& s = Options.LineStyles[gv.Level];
        if (Horizontal)
            DrawOverlayVerLine(*Surface, Round(Owner->ScreenX(gv.Value + Owner->OriginX)), r.Top, r.Bottom, s.Color,
                               s.ColorAlt, s.Pattern, s.Bold, s.SwitchOnBright);
        else
            DrawOverlayHorLine(*Surface, r.Left, r.Right, Round(Owner->ScreenY(gv.Value + Owner->OriginY)), s.Color,
                               s.ColorAlt, s.Pattern, s.Bold, s.SwitchOnBright);
    }
    vcPopState();
}

void TWorldOverlay2dGrid::DrawGridMarks()
{
    vcPushState(vcsmText | vcsmColor | vcsmScissor | vcsmSurfaceShader);
    const TOverlayRect& r = GridRect;
    const std::vector<TGridValue> xs =
        ScanValues(*Owner, Owner->WorldX(r.Left) - Owner->OriginX, Owner->WorldX(r.Right) - Owner->OriginX,
                   Owner->GridStepX, r.Right - r.Left + 1);
    const std::vector<TGridValue> ys =
        ScanValues(*Owner, Owner->WorldY(r.Bottom) - Owner->OriginY, Owner->WorldY(r.Top) - Owner->OriginY,
                   Owner->GridStepY, r.Bottom - r.Top + 1);
    for (const TGridValue& y : ys) {
        if (y.Level == gsNone)
            continue;
        const int32_t py = Round(Owner->ScreenY(y.Value + Owner->OriginY));
        for (const TGridValue& x : xs) {
            // Levels rise from gsNone to gsMajor, so a node takes the weaker of its two. With just
            // gsMajor in Marks, a mark appears where both ticks are major and nowhere else.
            const TGridSubdivision level = std::min(x.Level, y.Level);
            if (level == gsNone)
                continue;
            const int32_t px = Round(Owner->ScreenX(x.Value + Owner->OriginX));
            const TOverlayGridMarkStyle& s = Options.MarkStyles[level];
            if (s.Kind == 0)
                DrawSquare(px, py, s.Size, s.Color, s.ColorAlt, s.SwitchOnBright);
            else
                DrawCross(px, py, s.Size, s.Color, s.ColorAlt, s.Bold, s.SwitchOnBright);
        }
    }
    vcPopState();
}

void TWorldOverlay2dGrid::DrawSquare(int32_t X, int32_t Y, int32_t Size, uint32_t Color, uint32_t ColorAlt,
                                     bool SwitchOnBright)
{
    vcSetColor(Color);
    if (SwitchOnBright) {
        vcSetSecondaryColor(ColorAlt);
        vcSetSurfaceShaderOp(OverlaySwitchOp);
    }
    // An odd size is centred on the point; an even one reaches one pixel further right and down:
    // Size 4 gives h 1.5, lo 1 and hi 2.
    const double h = (Size - 1) / 2.0;
    const int32_t lo = static_cast<int32_t>(std::floor(h)), hi = static_cast<int32_t>(std::ceil(h));
    FillOverlayRect(*Surface, X - lo, Y - lo, X + hi, Y + hi);
    // Later marks in the same pass share this state, so a switching square must not leave its
    // shader operation behind.
    if (SwitchOnBright)
        vcSetSurfaceShaderOp(OverlayPlainOp);
}

void TWorldOverlay2dGrid::DrawCross(int32_t X, int32_t Y, int32_t Size, uint32_t Color, uint32_t ColorAlt, bool Bold,
                                    bool SwitchOnBright)
{
    const double h = (Size - 1) / 2.0;
    const int32_t lo = static_cast<int32_t>(std::floor(h)), hi = static_cast<int32_t>(std::ceil(h));
    // The vertical stroke is split so that it leaves out the rows of the horizontal one;
    // half-transparent colours would otherwise be laid on twice there. Size 33 without Bold gives
    // arms of 16 pixels.
    const int32_t b = Bold ? 2 : 1;
    const uint32_t solid = 0xFFFFFFFFu;
    DrawOverlayHorLine(*Surface, X - lo, X + hi, Y, Color, ColorAlt, solid, Bold, SwitchOnBright);
    DrawOverlayVerLine(*Surface, X, Y - lo, Y - b, Color, ColorAlt, solid, Bold, SwitchOnBright);
    DrawOverlayVerLine(*Surface, X, Y + b, Y + hi, Color, ColorAlt, solid, Bold, SwitchOnBright);
}

bool TWorldOverlay2dGrid::SnapToGrid(double X, double Y, TGridSubdivision Subdivision, double SnapDistanceX,
                                     double SnapDistanceY, double& SnapX, double& SnapY)
{
    // A snap can come between draws, so the steps are worked out afresh for the current window.
    Owner->GetIntervalStep();
    const double f = Owner->SubdivisionFactors[Subdivision];
    // With GridStepX 10 and gsHalf, sx is 5 * 10 / 10 = 5: X 12 goes to 10 and snaps if
    // SnapDistanceX is at least 2. gsNone has factor 0, so both axes are skipped and the result is
    // false.
    const double sx = f * Owner->GridStepX / 10, sy = f * Owner->GridStepY / 10;
    bool snapped = false;
    if (sx > 0) {
        const double nx = sx * std::nearbyint(X / sx);
        // SnapX stays as the caller left it when this axis does not snap, even if the other one
        // does.
        if (std::fabs(X - nx) <= SnapDistanceX) {
            SnapX = nx;
            snapped = true;
        }
    }
    if (sy > 0) {
        const double ny = sy * std::nearbyint(Y / sy);
        if (std::fabs(Y - ny) <= SnapDistanceY) {
            SnapY = ny;
            snapped = true;
        }
    }
    return snapped;
}

}  // namespace vialtro
