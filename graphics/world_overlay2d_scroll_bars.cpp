/*
 * Lays out and draws the scroll bars at the edges of a 2D view and ties them to clickable areas.
 * InitializeInput creates the areas, hidden and with their handlers; after that, Draw copies the
 * owner's geometry, decides edge by edge whether a bar is needed and either hides its areas or
 * draws it and gives them new bounds. The drawing reads the areas' hot and down flags, while their
 * handlers move the owner's view. Horizontal, ProjectSize, ValueLo and ValueHi are scratch members
 * that describe the edge last examined.
 */
#include "graphics/world_overlay2d_scroll_bars.h"

#include "graphics/world_overlay2d.h"

#include "engine/image_list.h"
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
#include <tuple>

namespace vialtro {

using namespace polyra;

void TWorldOverlay2dOptionsScrollBars::SetDefaults(double s)
{
    auto r = [s](double n) { return static_cast<int32_t>(std::nearbyint(n * s)); };
    const uint32_t orange = OverlayColor(1, 0.5, 0), deep = OverlayColor(1, 0.25, 0), white = OverlayColor(1, 1, 1);
    Visible = true;
    Size = r(16);
    CornerEdges = ButtonEdges = GrooveEdges = ThumbEdges = beAll;
    TOverlayFrameColors normal;
    normal.SetValues(orange, white, white);
    CornerColors = {normal, normal, normal};
    CornerColorsAlt = {};
    TOverlayFrameColors hot;
    hot.SetValues(deep, white, white);
    // The three entries are Normal, Hot and Down, so a pressed button keeps its hot look.
    ButtonColors = {normal, hot, hot};
    ButtonColorsAlt = {};
    TOverlayFrameColors groove;
    groove.SetValues(white, OverlayGrey(0.5), white);
    GrooveColors = {groove, groove, groove};
    GrooveColorsAlt = {};
    TOverlayFrameColors thumb, thumbHot;
    thumb.SetValues(OverlayColor(0, 0.5, 0, 0.1), OverlayColor(1, 1, 1, 0.02), OverlayColor(1, 1, 1, 0.2));
    thumbHot.SetValues(OverlayColor(0, 0.5, 0, 0.2), OverlayColor(1, 1, 1, 0.02), OverlayColor(1, 1, 1, 0.2));
    ThumbColors = {thumb, thumbHot, thumbHot};
    ThumbColorsAlt = {};
    SwitchOnBright = false;
    Placement = SetOf({oeRight, oeBottom});
    Extend = true;
    CornerSize = Size;
    CornerButtonSpacing = r(1);
    ButtonSize = Size;
    ButtonGrooveSpacing = r(1);
    MinThumbSize = r(16);
    ButtonHorStep = 32;
    GrooveHorStep = 64;
    ButtonVerStep = 32;
    GrooveVerStep = 64;
}

TWorldOverlay2dScrollBars::TWorldOverlay2dScrollBars(TWorldOverlay2d* AOwner) : Owner(AOwner)
{
    DPIScale = Owner->DPIScale;
    Options.SetDefaults(DPIScale);
}

// Must run before the first drawing that shows a bar, since DrawScrollBar uses the area pointers
// without a null test, and only once, as each call adds twenty areas. The manager owns them; the
// arrays here merely point to them. The handlers hold this, so the object must not move or die
// while they can fire.
void TWorldOverlay2dScrollBars::InitializeInput(TWorldOverlay2dInputManager* AInputManager)
{
    InputManager = AInputManager;
    auto move = [this](int32_t dx, int32_t dy) { Owner->MoveWorld(dx, dy); };
    // move is captured by copy because the handlers outlive this function. CheckThumb goes first,
    // so that a held groove pages towards the cursor and stops when the thumb has arrived under
    // it.
    auto page = [this, move](TWorldOverlay2dInputArea& groove, bool horizontal, int sign) {
        if (CheckThumb(groove))
            return;
        if (horizontal)
            move(sign * Options.GrooveHorStep, 0);
        else
            move(0, sign * Options.GrooveVerStep);
    };
    for (TOverlayEdge edge : {oeLeft, oeTop, oeRight, oeBottom}) {
        const bool horizontal = edge == oeTop || edge == oeBottom;
        TWorldOverlay2dInputArea *btn1, *groove1, *groove2, *btn2, *thumb;
        if (horizontal) {
            btn1 = &InputManager->NewAutoRepeatButton([this, move](auto&) { move(-Options.ButtonHorStep, 0); });
            groove1 = &InputManager->NewAutoRepeatButton([page](auto& g) { page(g, true, -1); });
            thumb = &InputManager->NewArea(akHorThumb);
            groove2 = &InputManager->NewAutoRepeatButton([page](auto& g) { page(g, true, 1); });
            btn2 = &InputManager->NewAutoRepeatButton([this, move](auto&) { move(Options.ButtonHorStep, 0); });
        } else {
            // The first button is the upper one; world Y grows upwards, so it moves by a positive
            // step, opposite in sign to the left button.
            btn1 = &InputManager->NewAutoRepeatButton([this, move](auto&) { move(0, Options.ButtonVerStep); });
            groove1 = &InputManager->NewAutoRepeatButton([page](auto& g) { page(g, false, 1); });
            thumb = &InputManager->NewArea(akVerThumb);
            groove2 = &InputManager->NewAutoRepeatButton([page](auto& g) { page(g, false, -1); });
            btn2 = &InputManager->NewAutoRepeatButton([this, move](auto&) { move(0, -Options.ButtonVerStep); });
        }
        groove1->Data = groove2->Data = thumb;
        // No bar is shown before the first drawing: the areas take no clicks
        // until a drawing places them.
        for (TWorldOverlay2dInputArea* area : {btn1, groove1, thumb, groove2, btn2})
            area->Visible = false;
        arScrollBarBtn1[edge] = btn1;
        arScrollBarGroove1[edge] = groove1;
        arScrollBarThumb[edge] = thumb;
        arScrollBarGroove2[edge] = groove2;
        arScrollBarBtn2[edge] = btn2;
    }
}

void TWorldOverlay2dScrollBars::CopyOwnerGeometry()
{
    ProjectRect = Owner->ProjectRect;
    ViewRect = Owner->ViewRect;
    ViewPosition = Owner->ViewPosition;
}

// Besides answering, this leaves the edge's direction, project size and visible range in members
// that DrawScrollBar reads, so the edge to be drawn has to be the last one examined.
bool TWorldOverlay2dScrollBars::IsScrollBarVisible(TOverlayEdge Edge)
{
    Horizontal = Edge == oeTop || Edge == oeBottom;
    Inverted = Edge == oeRight || Edge == oeBottom;
    if (Horizontal) {
        ProjectSize = ProjectRect.Right - ProjectRect.Left;
        ValueLo = ViewRect.Left;
        ValueHi = ViewRect.Right;
    } else {
        ProjectSize = ProjectRect.Top - ProjectRect.Bottom;
        ValueLo = ViewRect.Bottom;
        ValueHi = ViewRect.Top;
    }
    if (ProjectSize == 0)
        return false;
    // The small slack hides the bar when the view spans the whole project: with a project of 100,
    // a view of 60 shows a bar and one of 100 does not.
    return ValueHi - ValueLo <= ProjectSize - 1e-9;
}

// Answers ahead of a drawing from freshly copied geometry. It can overwrite the scratch members,
// so a caller in the middle of drawing a bar must set them again.
bool TWorldOverlay2dScrollBars::WillScrollBarBeDrawn(TOverlayEdge Edge)
{
    CopyOwnerGeometry();
    return ProjectRect.Left <= ProjectRect.Right && InSet(Options.Placement, Edge) && IsScrollBarVisible(Edge);
}

void TWorldOverlay2dScrollBars::HideAreas(TOverlayEdge Edge)
{
    // The pointers are null until InitializeInput has run. Clearing the flags keeps the bar from
    // coming back in hot or pressed colours.
    for (auto* list : {&arScrollBarBtn1, &arScrollBarGroove1, &arScrollBarThumb, &arScrollBarGroove2,
                       &arScrollBarBtn2})
        if (TWorldOverlay2dInputArea* area = (*list)[Edge]) {
            area->Visible = false;
            area->Hot = area->Down = false;
        }
}

void TWorldOverlay2dScrollBars::Draw()
{
    CopyOwnerGeometry();
    const bool empty = ProjectRect.Left > ProjectRect.Right;
    for (TOverlayEdge edge : {oeLeft, oeTop, oeRight, oeBottom}) {
        // The areas of a bar not drawn in this frame take no clicks.
        if (empty || !Surface || !InSet(Options.Placement, edge) || !IsScrollBarVisible(edge)) {
            HideAreas(edge);
            continue;
        }
        const TOverlayRect r = Owner->GetElementRect(oeScrollBar, edge, Options.Size, Options.CornerButtonSpacing);
        // The layout may have examined other edges: this one's values again.
        CopyOwnerGeometry();
        IsScrollBarVisible(edge);
        DrawScrollBar(r, edge);
    }
}

void TWorldOverlay2dScrollBars::DrawScrollBar(const TOverlayRect& R, TOverlayEdge Edge)
{
    const bool h = Horizontal;
    // Rectangles include their last pixel, hence the - 1. With R from 0 to 199, buttons of 16 and
    // spacing 1, the buttons cover 0 to 15 and 184 to 199 and the groove 17 to 182.
    const int32_t a = Options.ButtonSize - 1, sp = Options.ButtonGrooveSpacing;
    TOverlayRect btn1, btn2, g;
    if (h) {
        btn1 = {R.Left, R.Top, R.Left + a, R.Bottom};
        btn2 = {R.Right - a, R.Top, R.Right, R.Bottom};
        g = {R.Left + a + sp + 1, R.Top, R.Right - a - sp - 1, R.Bottom};
    } else {
        btn1 = {R.Left, R.Top, R.Right, R.Top + a};
        btn2 = {R.Left, R.Bottom - a, R.Right, R.Bottom};
        g = {R.Left, R.Top + a + sp + 1, R.Right, R.Bottom - a - sp - 1};
    }
    const int32_t gLo = h ? g.Left : g.Top, gHi = h ? g.Right : g.Bottom;
    const int32_t n = gHi - gLo + 1;
    // The thumb is centred at the view position's share of the project and is as long as the
    // visible share. On a groove from 17 to 182 (n = 166), a project 0 to 1000 viewed at 500 with
    // width 250 gives centre 100 and length 42, so v = 79 and w = 121. A vertical bar counts back
    // from gHi because world Y grows upwards.
    const double centre = h ? gLo + n * (ViewPosition.X - ProjectRect.Left) / ProjectSize
                            : gHi - n * (ViewPosition.Y - ProjectRect.Bottom) / ProjectSize;
    const double length = std::max(std::nearbyint(n * (ValueHi - ValueLo) / ProjectSize), double(Options.MinThumbSize));
    // Checked before the casts below, as converting a double that does not fit into an int is
    // undefined.
    if (!std::isfinite(centre) || !std::isfinite(length) || std::fabs(centre) > 1e8)
        return;
    const int32_t c = static_cast<int32_t>(std::nearbyint(centre));
    const int32_t t = static_cast<int32_t>(length);
    const int32_t v = static_cast<int32_t>(std::floor(c - t / 2.0)), w = static_cast<int32_t>(std::ceil(c + t / 2.0));
    const int32_t thumbU = (v + w) / 2;
    // The thumb can stick out of the groove or miss it entirely; v and w keep its full extent, tLo
    // and tHi the part inside the groove.
    const bool thumbShown = v < gHi && gLo < w;
    const int32_t tLo = std::max(v, gLo), tHi = std::min(w, gHi);
    auto span = [&](int32_t lo, int32_t hi) {
        return h ? TOverlayRect{lo, R.Top, hi, R.Bottom} : TOverlayRect{R.Left, lo, R.Right, hi};
    };
    const TOverlayRect thumb = span(tLo, tHi);
    const bool groove1Shown = gLo < v, groove2Shown = w < gHi;
    // The limit gHi matters when the thumb lies wholly past the far end: this piece then fills the
    // whole groove.
    const TOverlayRect groove1 = span(gLo, std::min(tLo - 1, gHi));
    const TOverlayRect groove2 = span(std::max(tHi + 1, gLo), gHi);

    TWorldOverlay2dInputArea& aBtn1 = *arScrollBarBtn1[Edge];
    TWorldOverlay2dInputArea& aBtn2 = *arScrollBarBtn2[Edge];
    TWorldOverlay2dInputArea& aThumb = *arScrollBarThumb[Edge];
    TWorldOverlay2dInputArea& aGroove1 = *arScrollBarGroove1[Edge];
    TWorldOverlay2dInputArea& aGroove2 = *arScrollBarGroove2[Edge];
    aThumb.Value = c;
    aThumb.MinValue = gLo;
    aThumb.MaxValue = gHi;

    TOverlayFrameColors colors, alt;
    const uint32_t g06 = OverlayGrey(0.6), g02 = OverlayGrey(0.2);
    aBtn1.GetStateColors(Options.ButtonColors, Options.ButtonColorsAlt, colors, alt);
    DrawButton(btn1, colors, aBtn1.Hot ? g02 : g06, aBtn1.Hot ? g06 : g02, h ? 0 : 2);
    for (auto [area, rect, shown] : {std::tuple{&aGroove1, groove1, groove1Shown}, std::tuple{&aGroove2, groove2, groove2Shown}}) {
        if (!shown)
            continue;
        area->GetStateColors(Options.GrooveColors, Options.GrooveColorsAlt, colors, alt);
        TOverlayRect inner = rect;
        ShrinkRectSides(inner, Options.GrooveEdges);
        // The gradient fill takes right and bottom as exclusive while the overlay rectangles
        // include them, hence + 1.
        FillRectSplitGradient(*Surface, {inner.Left, inner.Top, inner.Right + 1, inner.Bottom + 1}, OverlayGrey(0.1),
                              OverlayGrey(0.2), OverlayGrey(0.25), OverlayGrey(0.3), h);
        DrawBevelSides(*Surface, rect, Options.GrooveEdges, colors, alt, false);
    }
    aBtn2.GetStateColors(Options.ButtonColors, Options.ButtonColorsAlt, colors, alt);
    DrawButton(btn2, colors, g06, g02, h ? 1 : 3);
    if (thumbShown) {
        aThumb.GetStateColors(Options.ThumbColors, Options.ThumbColorsAlt, colors, alt);
        const TWorldOverlay2dInputManagerActionTag drag = h ? acHorThumbMove : acVerThumbMove;
        // The top and bottom bars share one action tag, as do the left and right ones, so the area
        // is compared as well; the label then appears at the dragged thumb alone.
        if (InputManager && InputManager->ActionTag == drag && InputManager->ActionArea == &aThumb)
            DrawDragLabel(thumb, thumbU, Edge, colors, alt);
        FillRectSplitGradient(*Surface, {thumb.Left, thumb.Top, thumb.Right + 1, thumb.Bottom + 1}, g06,
                              OverlayGrey(0.5), OverlayGrey(0.4), g02, h);
        if (Options.MinThumbSize < t)
            DrawThumbGrip(thumb, thumbU, g06, g02, h);
    }
    // Clicks are tested against these bounds until the next drawing, so they must match what was
    // just painted. A groove not shown now stops taking clicks.
    aBtn1.Bounds = btn1;
    aBtn2.Bounds = btn2;
    aBtn1.Visible = aBtn2.Visible = true;
    aGroove1.Bounds = groove1;
    aGroove1.Visible = groove1Shown;
    aGroove2.Bounds = groove2;
    aGroove2.Visible = groove2Shown;
    aThumb.Bounds = thumb;
    aThumb.Visible = thumbShown;
}

void TWorldOverlay2dScrollBars::DrawDragLabel(const TOverlayRect& Thumb, int32_t ThumbU, TOverlayEdge Edge,
                                              const TOverlayFrameColors& Colors, const TOverlayFrameColors& ColorsAlt)
{
    vcPushState(vcsmText | vcsmColor);
    vcSetTextFontSize(8);
    vcSetTextHeight(8);
    vcSetColor(0xFF000000u);
    double vx = ViewPosition.X, vy = ViewPosition.Y;
    Owner->GetViewPos(vx, vy);
    double ax = 0, ay = 0, value = 0;
    switch (Edge) {
    case oeLeft:
        vcSetTextAlignment(vcalBottomMiddle);
        vcSetTextOrientation(std::numbers::pi / 2);
        ax = Thumb.Right + 8, ay = ThumbU, value = vy;
        break;
    case oeTop:
        vcSetTextAlignment(vcalTopMiddle);
        ax = ThumbU, ay = Thumb.Bottom + 8, value = vx;
        break;
    case oeRight:
        vcSetTextAlignment(vcalBottomMiddle);
        vcSetTextOrientation(-std::numbers::pi / 2);
        ax = Thumb.Left - 8, ay = ThumbU, value = vy;
        break;
    case oeBottom:
        vcSetTextAlignment(vcalBottomMiddle);
        ax = ThumbU, ay = Thumb.Top - 8, value = vx;
        break;
    }
    const std::string text = Owner->GetUnitString(Horizontal ? 0 : 1, value, 3);
    // Measured after alignment, orientation and height are set, because the bounds depend on them.
    // The sides may come back in either order, hence min and max.
    const vcTRectangle b = vcTextBounds(ax, ay, vcGetTextHeight(), text);
    TOverlayRect box{static_cast<int32_t>(std::nearbyint(std::min(b.Left, b.Right))),
                     static_cast<int32_t>(std::nearbyint(std::min(b.Top, b.Bottom))),
                     static_cast<int32_t>(std::nearbyint(std::max(b.Left, b.Right))),
                     static_cast<int32_t>(std::nearbyint(std::max(b.Top, b.Bottom)))};
    // The padding is 8 along the text and 4 across it, so the two swap when the text is turned.
    // Horizontal bounds of 100 to 140 by 50 to 58 give a box of 92 to 148 by 46 to 62.
    const int32_t ex = Horizontal ? 8 : 4, ey = Horizontal ? 4 : 8;
    box = {box.Left - ex, box.Top - ey, box.Right + ex, box.Bottom + ey};
    TOverlayRect inner = box;
    ShrinkRectSides(inner, beAll);
    FillRectSplitGradient(*Surface, {inner.Left, inner.Top, inner.Right + 1, inner.Bottom + 1}, OverlayGrey(0.6),
                          OverlayGrey(0.5), OverlayGrey(0.4), OverlayGrey(0.2), Horizontal);
    DrawBevelSides(*Surface, box, beAll, Colors, ColorsAlt, Horizontal);
    vcSetColor(0xFF000000u);
    vcTextOut(ax, ay, text);
    vcPopState();
}

void TWorldOverlay2dScrollBars::DrawButton(const TOverlayRect& R, const TOverlayFrameColors& FrameColors,
                                           uint32_t GradientColor1, uint32_t GradientColor2, int32_t IconIndex)
{
    FillRectGradientV(*Surface, {R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1}, GradientColor1, GradientColor2);
    DrawBevelPanel(*Surface, R, beAll, FrameColors, FrameColors, false);
    vcTImageList& images = *Owner->Images;
    const vcTPlatformImageList* list = images.GetImageList();
    if (!list || IconIndex >= list->Count())
        return;
    // Blended by the icon's own alpha; the destination alpha stays.
    const vcTSurface& icon = images.GetSurface(IconIndex);
    // Centres the icon: on a button from 0 to 15 an icon 8 wide starts at 4 and ends at 11.
    const int32_t x0 = (R.Left + R.Right - icon.Width + 1) / 2, y0 = (R.Top + R.Bottom - icon.Height + 1) / 2;
    for (int32_t y = 0; y < icon.Height; ++y)
        for (int32_t x = 0; x < icon.Width; ++x) {
            const int32_t dx = x0 + x, dy = y0 + y;
            if (dx < 0 || dy < 0 || dx >= Surface->Width || dy >= Surface->Height)
                continue;
            const uint32_t s = icon.GetPixel(x, y), d = Surface->GetPixel(dx, dy), a = s >> 24;
            uint32_t out = d & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int32_t cs = (s >> shift) & 255, cd = (d >> shift) & 255;
                // Signed arithmetic, since the icon may be darker than the ground: cs = 0, cd =
                // 200 and a = 128 give 100. With a = 255 the result is exactly cs, with 0 exactly
                // cd.
                out |= static_cast<uint32_t>(cd + (cs - cd) * int32_t(a) / 255) << shift;
            }
            PutOverlayPixel(*Surface, dx, dy, out);
        }
}

void TWorldOverlay2dScrollBars::DrawThumbGrip(const TOverlayRect& T, int32_t ThumbU, uint32_t C1, uint32_t C2,
                                              bool AHorizontal)
{
    auto p = [this](double n) { return static_cast<int32_t>(std::nearbyint(n * DPIScale)); };
    vcPushState(vcsmScissor | vcsmColor);
    // ThumbU is the middle of the uncut thumb, so near the groove's ends the grip could fall
    // outside the visible part; the scissor cuts it there.
    vcSetScissor(T.Left, T.Top, T.Right - p(1), T.Bottom - p(1));
    const uint32_t solid = 0xFFFFFFFFu;
    for (int i = -1; i <= 1; ++i) {
        // Three line pairs, 3 units apart before scaling. The second line of a pair is shifted by
        // one unit both ways, so that it lies beside the first like a shadow.
        const int32_t u = ThumbU + p(3) * i;
        if (AHorizontal) {
            const int32_t m = (T.Top + T.Bottom) / 2;
            DrawOverlayVerLine(*Surface, u, m - p(4), m + p(4), C1, C1, solid, false, false);
            DrawOverlayVerLine(*Surface, u + p(1), m - p(3), m + p(5), C2, C2, solid, false, false);
        } else {
            const int32_t m = (T.Left + T.Right) / 2;
            DrawOverlayHorLine(*Surface, m - p(4), m + p(4), u, C1, C1, solid, false, false);
            DrawOverlayHorLine(*Surface, m - p(3), m + p(5), u + p(1), C2, C2, solid, false, false);
        }
    }
    vcPopState();
}

// Works with the thumb bounds of the last drawing. A missing link or an unknown cursor position
// counts as not reached, so paging goes on. Once the thumb is reached, the groove's flags and the
// manager's action are reset and the caller skips its step.
bool TWorldOverlay2dScrollBars::CheckThumb(TWorldOverlay2dInputArea& Groove)
{
    int32_t x = 0, y = 0;
    if (!Groove.Data || !Owner->GetCursorPos(x, y) || !Groove.Data->ContainsPoint(x, y))
        return false;
    Groove.Hot = Groove.Down = false;
    if (InputManager)
        InputManager->SetAction(acNone);
    return true;
}

}  // namespace vialtro
