/*
 * Draws a panel of buttons over a viewport, fades it as the mouse comes and goes, and turns left
 * presses into clicks. Button positions are relative to the panel, and AfterCreate must measure
 * the layout once the buttons exist. The mouse handlers set the hot, pressed and action state and
 * the visibility target; drawing reads that state and moves the visibility by the clock. A second
 * kind of panel draws a start button with a progress ring as an image. The icons are shared meshes
 * in one store, made and freed together.
 */
#include "visuals/animation_input.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_mesh.h"
#include "engine/rounding.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/utils.h"
#include "engine/viewport.h"
#include "visuals/line_mesh_drawing.h"
#include "visuals/offscreen_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr int32_t BlendOp = 9;

vcTColor4 Blend(const vcTColor4& A, const vcTColor4& B, double U)
{
    return {A.R + (B.R - A.R) * U, A.G + (B.G - A.G) * U, A.B + (B.B - A.B) * U, A.A + (B.A - A.A) * U};
}

TAnimationButtonStyleElement Blend(const TAnimationButtonStyleElement& A, const TAnimationButtonStyleElement& B,
                                   double U)
{
    // Starting from a copy of A keeps A's Visible flag, since a flag has no halfway value. A part
    // that only B shows therefore stays hidden until BlendAnimationInputStyles returns the current
    // style itself.
    TAnimationButtonStyleElement r = A;
    for (size_t i = 0; i < 4; ++i)
        r.Colors[i] = Blend(A.Colors[i], B.Colors[i], U);
    return r;
}

TAnimationButtonStyle Blend(const TAnimationButtonStyle& A, const TAnimationButtonStyle& B, double U)
{
    return {Blend(A.Fill, B.Fill, U), Blend(A.Border, B.Border, U), Blend(A.Content, B.Content, U)};
}

TAnimationPanelStyleElement Blend(const TAnimationPanelStyleElement& A, const TAnimationPanelStyleElement& B,
                                  double U)
{
    return {A.Visible, Blend(A.Color, B.Color, U)};
}

vcTColor4 WithAlpha(const vcTColor3& C, double A) { return {C.R, C.G, C.B, A}; }

// The four alphas follow the state index of ApplyStyleElementSettings: disabled, enabled, hot,
// pressed. The colour itself is the same in all four.
TAnimationButtonStyleElement Element(bool Visible, const vcTColor3& C, std::array<double, 4> Alpha)
{
    return {Visible, {WithAlpha(C, Alpha[0]), WithAlpha(C, Alpha[1]), WithAlpha(C, Alpha[2]), WithAlpha(C, Alpha[3])}};
}

TAnimationInputStyle MakeStyle(const vcTColor3& C, bool IconFill, bool PanelBorder)
{
    const vcTColor3 white{1, 1, 1}, black{0, 0, 0};
    TAnimationInputStyle s;
    // The fill doubles its alpha from 0.2 to 0.4 when the button is hot or pressed. Border and
    // content keep 0.5 throughout, so without IconFill the colours do not show the state.
    s.IconButtons.Fill = Element(IconFill, C, {0.2, 0.2, 0.4, 0.4});
    s.IconButtons.Border = Element(true, C, {0.5, 0.5, 0.5, 0.5});
    s.IconButtons.Content = Element(true, C, {0.5, 0.5, 0.5, 0.5});
    s.TextButtons.Content = Element(true, black, {0.5, 0.5, 0.5, 0.5});
    s.Panel.Fill = {false, IconFill ? WithAlpha(white, 0.4) : vcTColor4{}};
    s.Panel.Border = {PanelBorder, WithAlpha(C, 0.5)};
    return s;
}

// Scales the alpha alone, so a fading panel keeps its hues: alpha 0.4 at a factor of 0.5 is drawn
// with 0.2.
void SetColorScaled(const vcTColor4& C, double Factor) { vcSetColor4(vcColor4(C.R, C.G, C.B, C.A * Factor)); }

// The footprint of a rectangle in the current viewport's surface, clipped.
bool SurfaceRect(const vcTSurface& S, int32_t& X, int32_t& Y, int32_t& W, int32_t& H)
{
    // The far edges must be taken before X and Y are clamped, or the part cut off on the left
    // would be added on the right. With X = -10, W = 50 and a surface 100 wide, x2 is 40 and the
    // result is X = 0, W = 40. A rectangle wholly outside ends with W or H at zero or below, which
    // returns false.
    int32_t x2 = std::min(X + W, S.Width), y2 = std::min(Y + H, S.Height);
    X = std::max(X, 0);
    Y = std::max(Y, 0);
    W = x2 - X;
    H = y2 - Y;
    return W > 0 && H > 0;
}

// A filled circle sector of radius R round (CX, CY) from angle A1 to A2
// (degrees, counter-clockwise on the screen: y grows downward).
void Sector(double CX, double CY, double R, double A1, double A2)
{
    // The polygon is the centre and 25 rim points, because both ends of the arc are included. A 45
    // degree sector advances by 1.875 degrees a step.
    constexpr int32_t Steps = 24;
    vcBegin(vcpmPolygonFilled);
    vcVertex2(CX, CY);
    for (int32_t k = 0; k <= Steps; ++k) {
        const double a = (A1 + (A2 - A1) * k / Steps) * std::numbers::pi / 180;
        vcVertex2(CX + R * std::cos(a), CY - R * std::sin(a));
    }
    vcEnd();
}

}  // namespace

TAnimationInputStyle BlendAnimationInputStyles(const TAnimationInputStyle& Prev, const TAnimationInputStyle& Curr,
                                               double U)
{
    // At the end of a blend the current style is returned whole, which is also where its Visible
    // flags take over from those of Prev.
    if (U == 1)
        return Curr;
    return {Blend(Prev.IconButtons, Curr.IconButtons, U), Blend(Prev.TextButtons, Curr.TextButtons, U),
            {Blend(Prev.Panel.Fill, Curr.Panel.Fill, U), Blend(Prev.Panel.Border, Curr.Panel.Border, U)}};
}

const TAnimationInputStyle AnimationInputStyleOrange = MakeStyle({1, 0.5, 0}, true, true);
const TAnimationInputStyle AnimationInputStyleBlue = MakeStyle({0, 0.5, 1}, true, true);
const TAnimationInputStyle AnimationInputStyleBluePlain = MakeStyle({0, 0.5, 1}, false, false);

// ---------------------------------------------------------------------------
// Buttons

bool TAnimationButton::IsHot(const vcTVector2i& P)
{
    // P is in panel coordinates. The far edges are excluded: a button at 10 with a size of 20
    // takes 10 to 29, which agrees with the inclusive edges in CalculateBoundingRect. The answer
    // is also kept in Hot, which the drawing reads.
    Hot = P.X >= Position.X && P.X < Position.X + Size.X && P.Y >= Position.Y && P.Y < Position.Y + Size.Y;
    return Hot;
}

void TAnimationButton::ApplyStyleElementSettings(const TAnimationButtonStyleElement& Element) const
{
    // The order of the tests matters when several flags hold: Hot goes before Pressed, and Pressed
    // before Enabled. The result indexes Colors, so it must stay within 0 to 3.
    const size_t state = Hot ? 2 : (Pressed ? 3 : (Enabled ? 1 : 0));
    SetColorScaled(Element.Colors[state], Owner->Visibility);
}

void TAnimationButton::Render(const TAnimationButtonStyle& Style)
{
    // A pressed button is drawn one pixel right and down, while its hit area in IsHot stays where
    // it was.
    const int32_t shift = Pressed ? 1 : 0;
    const vcTVector2 p1{{{double(Owner->Position.X + Position.X + shift), double(Owner->Position.Y + Position.Y + shift)}}};
    const vcTVector2 p2{{{p1.X + Size.X, p1.Y + Size.Y}}};
    if (Style.Fill.Visible) {
        ApplyStyleElementSettings(Style.Fill);
        vcRoundRectFilled(p1.X, p1.Y, p2.X, p2.Y, CornerRadius);
    }
    if (Style.Border.Visible) {
        ApplyStyleElementSettings(Style.Border);
        // The outline ends one pixel short of the fill's far corner, on the last column and row
        // that belong to the button.
        vcRoundRectOutline(p1.X, p1.Y, p2.X - 1, p2.Y - 1, CornerRadius);
    }
    if (Style.Content.Visible) {
        // RenderContent sets no colour of its own, so the content colour has to be current before
        // the call.
        ApplyStyleElementSettings(Style.Content);
        RenderContent(p1, p2);
    }
}

void TAnimationButtonIcon::RenderContent(const vcTVector2& P1, const vcTVector2&)
{
    // A button without an icon still gets its fill and border.
    if (!Icon)
        return;
    vcPushMatrix();
    // The mesh is drawn round its own origin, so the origin is moved to the middle of the button.
    // The push and pop keep this shift from adding up over the following buttons.
    vcTranslate(P1.X + Size.X * 0.5, P1.Y + Size.Y * 0.5);
    RenderLineMeshGL(*Icon);
    vcPopMatrix();
}

void TAnimationButtonText::RenderContent(const vcTVector2& P1, const vcTVector2&)
{
    vcSetTextFontSize(TextSize);
    vcSetTextFontStyles(vcTFontStyles{TextStyles});
    double x;
    switch (TextJustify) {
    case jsCenter:
        vcSetTextAlignment(vcalBottomMiddle);
        // Size is integral, so half of an odd width is rounded down: 33 gives 16. Centred text
        // does not use the horizontal slack; the other two cases keep that distance from their
        // edge.
        x = P1.X + Size.X / 2;
        break;
    case jsRight:
        vcSetTextAlignment(vcalBottomRight);
        x = P1.X + Size.X - TextSlack.X;
        break;
    default:
        vcSetTextAlignment(vcalBottomLeft);
        x = P1.X + TextSlack.X;
        break;
    }
    vcTextOutHeight(x, P1.Y + Size.Y - TextSlack.Y, TextSize, Text);
}

// ---------------------------------------------------------------------------
// The panel

TAnimationInputObject::TAnimationInputObject(TInputManager* AOwner, TAnimationInput* AInput)
    : TInputObject(AOwner), Input(AInput)
{
}

std::string TAnimationInputObject::GetActionString() const
{
    return Input->Action.Tag == aaBtnPress ? "BtnPress" : "None";
}

TAnimationInput::TAnimationInput() : Clock(vcTime)
{
    // One pixel surfaces stand in until AfterCreate knows the size of the panel.
    for (auto& s : PanelSurfaces)
        s = std::make_unique<vcTSurface>(1, 1, 32, true);
}

// The registered handlers hold a plain pointer to this panel, so they have to be withdrawn before
// it goes.
TAnimationInput::~TAnimationInput() { Unregister(); }

void TAnimationInput::RegisterWithInputManager(TInputManager& AInputManager)
{
    // Registering again first leaves the previous manager, so the panel has at most one input
    // object. The manager is kept as a plain pointer and must still exist when Unregister runs.
    Unregister();
    auto object = std::make_unique<TAnimationInputObject>(&AInputManager, this);
    object->Actor = this;
    object->Name = "Animation";
    object->SetPriority(1000);
    object->OnMouseDown = [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) { MouseDown(B, S, X, Y, H); };
    object->OnMouseUp = [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) { MouseUp(B, S, X, Y, H); };
    object->OnMouseMove = [this](TShiftState S, int32_t X, int32_t Y, bool& H) { MouseMove(S, X, Y, H); };
    // The plain pointer is taken before the move below, which leaves the unique_ptr empty.
    InputObject = object.get();
    InputManager = &AInputManager;
    AInputManager.InsertToWaiting(std::move(object));
}

void TAnimationInput::Unregister()
{
    if (!InputManager)
        return;
    // Ending the action first brings an active input object back to the waiting ones, which is
    // where the next call removes it from. InputObject must still be set for that.
    SetAction(aaNone);
    InputManager->RemoveFromWaiting(InputObject);
    InputObject = nullptr;
    InputManager = nullptr;
}

// Keeps the input object's place in step with the action: active while a button is held, waiting
// otherwise. It moves only on a change to or from aaNone, so repeating the current tag does not
// move it twice. Without registration InputObject is null and only the action changes.
void TAnimationInput::SetAction(TAnimationActionTag Tag, int32_t Index)
{
    const TAnimationActionTag old = Action.Tag;
    if (InputObject) {
        if (old == aaNone && Tag != aaNone)
            InputObject->MoveToActive();
        else if (old != aaNone && Tag == aaNone)
            InputObject->MoveToWaiting();
    }
    Action.Tag = Tag;
    // Index is a position in Buttons and has meaning only during a press, so the list must not be
    // changed while one is running.
    Action.Index = Tag == aaNone ? 0 : Index;
    if (old != Tag)
        Invalidate();
}

void TAnimationInput::ShowHint(const std::string& AHint)
{
    if (AHint.empty())
        return;
    HintShowing = true;
    Hint = AHint;
}

// The text is kept and only the time is noted, so the hint can linger; UpdateVisibility clears it
// after HintHideDelay.
void TAnimationInput::HideHint()
{
    if (!HintShowing)
        return;
    HintShowing = false;
    HintHideTime = Clock();
}

TAnimationButtonIcon* TAnimationInput::CreateButtonIcon()
{
    auto b = std::make_unique<TAnimationButtonIcon>(this);
    b->CornerRadius = 4;
    // The list takes over ownership; the caller gets a plain pointer to set the button up, valid
    // while the button stays in the list.
    TAnimationButtonIcon* p = b.get();
    Buttons.push_back(std::move(b));
    return p;
}

TAnimationButtonText* TAnimationInput::CreateButtonText()
{
    auto b = std::make_unique<TAnimationButtonText>(this);
    b->CornerRadius = 4;
    TAnimationButtonText* p = b.get();
    Buttons.push_back(std::move(b));
    return p;
}

// To be called when the buttons have their final places and sizes, and again if these change. A
// single 32 by 32 button at the origin has bounds 0 to 31; the margin of 16 makes that -16 to 47,
// and the surfaces become 64 by 64.
void TAnimationInput::AfterCreate()
{
    CalculateBoundingRect();
    PanelRect = ExpandRect(BoundingRect, 16);
    const int32_t w = std::max(PanelRect.Right - PanelRect.Left + 1, 1);
    const int32_t h = std::max(PanelRect.Bottom - PanelRect.Top + 1, 1);
    for (auto& s : PanelSurfaces)
        s->Resize(w, h);
}

void TAnimationInput::CalculateBoundingRect()
{
    // The bounds start inside out, so the first button replaces all four of them.
    BoundingRect = {2147483647, 2147483647, -2147483647, -2147483647};
    for (const auto& b : Buttons) {
        BoundingRect.Left = std::min(BoundingRect.Left, b->Position.X);
        BoundingRect.Top = std::min(BoundingRect.Top, b->Position.Y);
        // Right and Bottom are the last pixels inside, hence the -1 here and the +1 wherever a
        // width or height is computed.
        BoundingRect.Right = std::max(BoundingRect.Right, b->Position.X + b->Size.X - 1);
        BoundingRect.Bottom = std::max(BoundingRect.Bottom, b->Position.Y + b->Size.Y - 1);
    }
}

TAnimationRect TAnimationInput::ExpandRect(const TAnimationRect& Rect, int32_t Border)
{
    return {Rect.Left - Border, Rect.Top - Border, Rect.Right + Border, Rect.Bottom + Border};
}

vcTVector2i TAnimationInput::ClientToGui(int32_t X, int32_t Y) const
{
    return vcTVector2i{{{X - Position.X, Y - Position.Y}}};
}

// Refreshes Hot on each button besides finding the one hit, so the loop may not stop at the first
// match. Where buttons overlap, the later one wins. Disabled buttons are neither hot nor picked,
// and -1 means that nothing was hit.
int32_t TAnimationInput::DoPicking(const vcTVector2i& P)
{
    int32_t picked = -1;
    for (size_t i = 0; i < Buttons.size(); ++i) {
        TAnimationButton& b = *Buttons[i];
        if (!b.Enabled) {
            b.Hot = false;
            continue;
        }
        if (b.IsHot(P))
            picked = int32_t(i);
    }
    return picked;
}

void TAnimationInput::UpdateVisibility()
{
    const double now = Clock();
    // On the first call there is no earlier time to measure from, so the visibility jumps straight
    // to its target.
    if (LastTime == 0) {
        Visibility = VisibilityTarget;
        Invalidate();
    } else if (Visibility != VisibilityTarget) {
        const double step = now - LastTime;
        // The elapsed time is itself the step, so a full fade takes one unit of the clock. From
        // 0.2 towards 1, a step of 0.5 gives 0.7 and the next is stopped at 1. Stopping exactly on
        // the target lets the comparison above end the fade and its redraws.
        Visibility = Visibility < VisibilityTarget ? std::min(Visibility + step, VisibilityTarget)
                                                   : std::max(Visibility - step, VisibilityTarget);
        Invalidate();
    }
    LastTime = now;
    if (!Hint.empty() && !HintShowing && now > HintHideTime + HintHideDelay)
        Hint.clear();
}

void TAnimationInput::BlurPanelBackground()
{
    vcTViewport* viewport = vcGetViewport();
    if (!viewport || !viewport->Surface)
        return;
    vcTSurface& target = *viewport->Surface;
    vcTSurface& first = *PanelSurfaces[0];
    vcTSurface& second = *PanelSurfaces[1];
    // The panel's place is turned into surface coordinates by adding the viewport's origin.
    // SurfaceRect then shrinks w and h to the part that lies on the target.
    int32_t x = viewport->FX + Position.X + PanelRect.Left, y = viewport->FY + Position.Y + PanelRect.Top;
    int32_t w = first.Width, h = first.Height;
    if (!SurfaceRect(target, x, y, w, h))
        return;
    // Takes what is already drawn on the target, so this has to run before the panel's own fill
    // and border.
    first.CopyFrom(target, x, y, w, h, 0, 0);
    second.CopyFrom(first);
    // Each round blurs first into second and copies it back, because the next round reads first
    // again. Four small blurs spread wider than one, and the result ends in first.
    for (int32_t i = 0; i < 4; ++i) {
        second.Blur3x3From(first);
        first.CopyFrom(second);
    }
    // Blending by Visibility makes the blur fade along with the panel instead of appearing at
    // once.
    first.BlendOn(target, 0, 0, w, h, x, y, Visibility);
}

void TAnimationInput::RenderPanel(const TAnimationPanelStyle& Style)
{
    if (BlurBackground)
        BlurPanelBackground();
    const double x1 = Position.X + PanelRect.Left, y1 = Position.Y + PanelRect.Top;
    const double x2 = Position.X + PanelRect.Right, y2 = Position.Y + PanelRect.Bottom;
    if (Style.Fill.Visible) {
        SetColorScaled(Style.Fill.Color, Visibility);
        vcRoundRectFilled(x1, y1, x2, y2, 8);
    }
    if (Style.Border.Visible) {
        SetColorScaled(Style.Border.Color, Visibility);
        vcRoundRectOutline(x1, y1, x2, y2, 8);
    }
}

void TAnimationInput::Render()
{
    // With VisibilityConstant set, Visibility keeps the value it was given. Otherwise it is
    // updated before the test for zero, or a hidden panel could never come back.
    if (!VisibilityConstant)
        UpdateVisibility();
    if (Visibility == 0)
        return;
    const TAnimationInputStyle style = BlendAnimationInputStyles(StylePrev, StyleCurr, StyleU);
    TSavedDrawingState saved(vcsmColor | vcsmText | vcsmSurfaceShader | vcsmLine);
    vcSetSurfaceShaderOp(BlendOp);
    RenderPanel(style.Panel);
    // The style goes by the type of the button: icon buttons use IconButtons, any other kind uses
    // TextButtons.
    for (const auto& b : Buttons)
        b->Render(dynamic_cast<TAnimationButtonIcon*>(b.get()) ? style.IconButtons : style.TextButtons);
}

void TAnimationInput::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    if (Button != TMouseButton::mbLeft)
        return;
    const int32_t i = DoPicking(ClientToGui(X, Y));
    if (i < 0)
        return;
    // A button that is not pressable starts no action and so gets no click, yet the event still
    // counts as handled and does not pass through the panel.
    if (Buttons[size_t(i)]->Pressable) {
        SetAction(aaBtnPress, i);
        Buttons[size_t(i)]->Pressed = true;
    }
    Handled = true;
}

void TAnimationInput::MouseUp(TMouseButton Button, TShiftState, int32_t, int32_t, bool& Handled)
{
    // The position is not tested here: MouseMove ends the press as soon as the mouse leaves the
    // button, so an action still running means it was last seen on it.
    if (Button != TMouseButton::mbLeft || Action.Tag != aaBtnPress)
        return;
    TAnimationButton& button = *Buttons[size_t(Action.Index)];
    // The press ends before the click, so that a click handler may rebuild
    // or free the panel.
    button.Pressed = false;
    // The handler is copied because it may free the button that holds the original while it runs.
    // For the same reason nothing of the panel is used after the call.
    TAnimationButtonClickEvent click = button.OnClick;
    SetAction(aaNone);
    Handled = true;
    if (click)
        click(button);
}

void TAnimationInput::MouseMove(TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    const vcTVector2i p = ClientToGui(X, Y);
    // Anywhere in the panel, margin included, asks for full visibility, and outside asks for none.
    // Both edges count because PanelRect is inclusive. Render does the actual fading.
    VisibilityTarget = p.X >= PanelRect.Left && p.X <= PanelRect.Right && p.Y >= PanelRect.Top &&
                               p.Y <= PanelRect.Bottom
                           ? 1
                           : 0;
    if (Action.Tag == aaBtnPress) {
        // Leaving the pressed button, even for another one, cancels the press for good; coming
        // back with the mouse held does not resume it.
        if (DoPicking(p) != Action.Index) {
            Buttons[size_t(Action.Index)]->Pressed = false;
            SetAction(aaNone);
            Handled = true;
        }
        return;
    }
    for (const auto& b : Buttons)
        b->Hot = false;
    const int32_t i = DoPicking(p);
    // A button under the mouse handles the move. Off the buttons, the move is handled just once,
    // when it hides a hint.
    if (i >= 0) {
        ShowHint(Buttons[size_t(i)]->Hint);
        Handled = true;
    } else if (HintShowing) {
        HideHint();
        Handled = true;
    }
}

// ---------------------------------------------------------------------------
// The start button

std::unique_ptr<vcTSurface> TAnimationInput2::GetImage(double Intensity, double AHotFactor) const
{
    const int32_t w = std::max(BoundingRect.Right - BoundingRect.Left + 1, 1);
    const int32_t h = std::max(BoundingRect.Bottom - BoundingRect.Top + 1, 1);
    std::unique_ptr<vcTSurface> color, alpha;
    vcTViewport *colorViewport = nullptr, *alphaViewport = nullptr;
    // Everything is drawn at four times the size and halved twice at the end, which smooths the
    // edges. The radii are fixed: 80 here is 20 in the result, so the ring needs an image at least
    // 40 pixels wide and high.
    vcCreateSurfaceViewport(color, 4 * w, 4 * h, colorViewport);
    vcCreateSurfaceViewport(alpha, 4 * w, 4 * h, alphaViewport);
    const double cx = (4 * w) / 2, cy = (4 * h) / 2;
    const double level = AHotFactor * Intensity;
    auto draw = [&](vcTViewport* Viewport, bool Mask) {
        TOffscreenDrawing drawing(Viewport, 4 * w, 4 * h, 1, "Arial");
        vcSetSurfaceShaderOp(1);
        for (int32_t i = 0; i < 8; ++i) {
            double grey = 1;
            if (Mask) {
                // The eight sectors fade out one after another, clockwise from the top, as
                // Progress goes from 0 to 1. At 0.5 the first two are gone (a is 0.125 and 0), the
                // third has a = -0.125, b = 0.75 and a quarter of the level, the fourth has half,
                // the fifth three quarters, and the rest are full.
                const double a = Progress * 1.5 - (i + 1) / 8.0 - 0.5;
                const double b = a >= 0 ? 1 : std::max(0.0, a / 0.5 + 1);
                grey = level * (1 - b);
            }
            vcSetColor4(vcColor4(grey, grey, grey, 1));
            Sector(cx, cy, 80, 90 - 45 * (i + 1), 90 - 45 * i);
            vcSetColor4(vcColor4(0, 0, 0, 1));
            // The black sector covers the inside of the white one and leaves a rim from 72 to 80.
            // In the mask black means transparent.
            Sector(cx, cy, 72, 90 - 45 * (i + 1), 90 - 45 * i);
        }
        const double grey = Mask ? level : 1;
        vcSetColor4(vcColor4(grey, grey, grey, 1));
        vcBegin(vcpmPolygonFilled);
        // The first corner lies at angle 0, so the triangle points right.
        for (double a : {0.0, 120.0, 240.0})
            vcVertex2(cx + 32 * std::cos(a * std::numbers::pi / 180), cy - 32 * std::sin(a * std::numbers::pi / 180));
        vcEnd();
    };
    // The same shapes are drawn twice: plain white for the colour, then in grey levels that
    // SetAlphaFromSurface turns into the alpha.
    draw(colorViewport, false);
    draw(alphaViewport, true);
    color->SetAlphaFromSurface(*alpha, 0);
    color->ReduceTo(*color, 2 * w, 2 * h);
    auto result = std::make_unique<vcTSurface>(w, h, 32, true);
    color->ReduceTo(*result, w, h);
    return result;
}

void TAnimationInput2::Render(double Intensity)
{
    const double now = Clock();
    const bool firstHot = !Buttons.empty() && Buttons[0]->Hot;
    // The image is dimmed to 0.75 until the first button is hot. The factor moves by elapsed time,
    // so the change takes a quarter of a clock unit; the first call sets it at once.
    TargetHotFactor = firstHot ? 1 : 0.75;
    if (HotTime == 0)
        HotFactor = TargetHotFactor;
    else if (HotFactor < TargetHotFactor)
        HotFactor = std::min(HotFactor + (now - HotTime), TargetHotFactor);
    else
        HotFactor = std::max(HotFactor - (now - HotTime), TargetHotFactor);
    // Noted before the early return, so time spent invisible does not turn into one large step
    // later.
    HotTime = now;
    if (SelfIntensity * Intensity <= 0)
        return;
    const std::unique_ptr<vcTSurface> image = GetImage(SelfIntensity * Intensity, HotFactor);
    const int32_t shift = !Buttons.empty() && Buttons[0]->Pressed ? 1 : 0;
    BlendOnViewport(image.get(), Position.X + shift, Position.Y + shift);
}

// ---------------------------------------------------------------------------
// Icons

const vcTLineMesh *IconPreviousTrack = nullptr, *IconNextTrack = nullptr, *IconPlay = nullptr, *IconPause = nullptr,
                  *IconPreviousNode = nullptr, *IconSlower = nullptr, *IconNextNode = nullptr, *IconFaster = nullptr,
                  *IconBack1s = nullptr, *IconBack10s = nullptr, *IconForward1s = nullptr, *IconForward10s = nullptr,
                  *IconGotoTrack = nullptr;

namespace {

// Owns the meshes that the Icon pointers refer to. Holding each by unique_ptr keeps its address
// fixed when the vector grows.
std::vector<std::unique_ptr<vcTLineMesh>> IconStore;

using TPoints = std::vector<vcTVector2>;

// Moves the points so that their bounding box is centred on the origin.
void Centre(TPoints& P)
{
    // Reads the first point unasked, so the list must not be empty.
    double x1 = P[0].X, x2 = x1, y1 = P[0].Y, y2 = y1;
    for (const vcTVector2& p : P) {
        x1 = std::min(x1, p.X);
        x2 = std::max(x2, p.X);
        y1 = std::min(y1, p.Y);
        y2 = std::max(y2, p.Y);
    }
    for (vcTVector2& p : P) {
        p.X -= (x1 + x2) / 2;
        p.Y -= (y1 + y2) / 2;
    }
}

TPoints BlockArrow(int32_t QuarterTurns)
{
    // After centring, the tip is at (0, 4), which points down on the screen because y grows
    // downward. Each turn maps (x, y) to (-y, x): one turn puts the tip at (-4, 0), pointing left,
    // and three put it at (4, 0), pointing right.
    TPoints p = {{{{0, 5}}}, {{{2, 5}}}, {{{2, 2}}}, {{{8, 2}}}, {{{8, 5}}}, {{{10, 5}}}, {{{5, 10}}}};
    Centre(p);
    for (int32_t k = 0; k < QuarterTurns; ++k)
        for (vcTVector2& v : p)
            v = vcTVector2{{{-v.Y, v.X}}};
    return p;
}

// Strips hold indices into Points, and a closed outline repeats its first index at the end. The
// scale of 1.6 makes a shape from -5 to 5 16 units wide. The returned pointer is valid until
// FreeAnimationIcons.
const vcTLineMesh* MakeIcon(const TPoints& Points, const std::vector<std::vector<int32_t>>& Strips)
{
    auto mesh = std::make_unique<vcTLineMesh>();
    for (const vcTVector2& p : Points)
        mesh->AddVertex(p.X * 1.6, p.Y * 1.6, 0);
    for (const auto& strip : Strips)
        mesh->AddLine(strip);
    mesh->CalculateBoundingBox();
    IconStore.push_back(std::move(mesh));
    return IconStore.back().get();
}

TPoints Points(std::initializer_list<std::pair<double, double>> List)
{
    TPoints p;
    for (const auto& [x, y] : List)
        p.push_back(vcTVector2{{{x, y}}});
    return p;
}

// These tables are filled when the program starts, so MakeAnimationIcons must not be called from
// the initialiser of a global object in another source file.
const std::vector<std::vector<int32_t>> ArrowEdges = {{0, 1, 2, 3, 4, 5, 6, 0}};
const std::vector<std::vector<int32_t>> Triangle = {{0, 1, 2, 0}};
const std::vector<std::vector<int32_t>> TwoTriangles = {{0, 1, 2, 0}, {3, 4, 5, 3}};

}  // namespace

void MakeAnimationIcons()
{
    // Makes a repeated call start from an empty store. Pointers copied from an earlier set are
    // invalid afterwards and have to be fetched again.
    FreeAnimationIcons();
    IconPreviousTrack = MakeIcon(BlockArrow(1), ArrowEdges);
    IconNextTrack = MakeIcon(BlockArrow(3), ArrowEdges);
    IconPlay = MakeIcon(Points({{5, 0}, {-5, 5}, {-5, -5}}), Triangle);
    IconPause = MakeIcon(Points({{1, -5}, {5, -5}, {5, 5}, {1, 5}, {-5, -5}, {-1, -5}, {-1, 5}, {-5, 5}}),
                         {{0, 1, 2, 3, 0}, {4, 5, 6, 7, 4}});
    IconPreviousNode = MakeIcon(Points({{-3, 0}, {2, -2.5}, {2, 2.5}}), Triangle);
    IconSlower = MakeIcon(Points({{0, 0}, {5, -2.5}, {5, 2.5}, {-6, 0}, {-1, -2.5}, {-1, 2.5}}), TwoTriangles);
    IconNextNode = MakeIcon(Points({{3, 0}, {-2, 2.5}, {-2, -2.5}}), Triangle);
    IconFaster = MakeIcon(Points({{6, 0}, {1, 2.5}, {1, -2.5}, {0, 0}, {-5, 2.5}, {-5, -2.5}}), TwoTriangles);
    // The backward and forward icons are mirror images, so a change to one belongs in its partner
    // too.
    IconBack1s = MakeIcon(Points({{-2, 0}, {3, -2.5}, {3, 2.5}, {-4, -2.5}, {-4, 2.5}}), {{0, 1, 2, 0}, {3, 4}});
    IconBack10s = MakeIcon(Points({{1, 0}, {6, -2.5}, {6, 2.5}, {-5, 0}, {0, -2.5}, {0, 2.5}, {-7, -2.5}, {-7, 2.5}}),
                           {{0, 1, 2, 0}, {3, 4, 5, 3}, {6, 7}});
    IconForward1s = MakeIcon(Points({{2, 0}, {-3, 2.5}, {-3, -2.5}, {4, -2.5}, {4, 2.5}}), {{0, 1, 2, 0}, {3, 4}});
    IconForward10s = MakeIcon(Points({{5, 0}, {0, 2.5}, {0, -2.5}, {-1, 0}, {-6, 2.5}, {-6, -2.5}, {7, -2.5}, {7, 2.5}}),
                              {{0, 1, 2, 0}, {3, 4, 5, 3}, {6, 7}});
    TPoints gotoTrack = BlockArrow(0);
    gotoTrack.push_back(vcTVector2{{{-5, 7}}});
    gotoTrack.push_back(vcTVector2{{{5, 7}}});
    // The added line at y = 7 stretches the box to -4 to 7, so the whole is centred again:
    // everything moves up by 1.5, with the tip at 2.5 and the line at 5.5.
    Centre(gotoTrack);
    IconGotoTrack = MakeIcon(gotoTrack, {{0, 1, 2, 3, 4, 5, 6, 0}, {7, 8}});
}

void FreeAnimationIcons()
{
    // The shared pointers are cleared along with the store, so that a later test for null still
    // tells whether an icon exists.
    IconPreviousTrack = IconNextTrack = IconPlay = IconPause = IconPreviousNode = IconSlower = IconNextNode =
        IconFaster = IconBack1s = IconBack10s = IconForward1s = IconForward10s = IconGotoTrack = nullptr;
    IconStore.clear();
}

}  // namespace vialtro
