/*
 * Runs the state changes of the panel controls and draws them. NextState and SetValueFromPos work
 * out a new state or value and pass it to SetState or SetValue, which store it before any callback
 * runs, so a handler reads the new one. Drawing starts with the frame from TGui2Control::Render,
 * and the control's own content follows on top. GetSliderHit and GetButtonsHit leave hover flags
 * behind that a later Render turns into highlights.
 */
#include "visuals/gui2_controls.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/rounding.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "engine/vectors.h"
#include "visuals/gui2_panel.h"
#include "visuals/line_mesh_drawing.h"

namespace vialtro {

using namespace polyra;

using enum TGui2ButtonState;

namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Saturating comes last, so a result
// outside the int32_t range ends at its limit.
int32_t RoundedInt(double X) { return vcSaturateToInt32(vcRoundHalfEven(X)); }

// The four-state cycle of check buttons.
TGui2ButtonState NextCheckState(TGui2ButtonState S)
{
    // Two steps lead from bsUp through bsAlpha to bsDown, and two more through bsBeta back to
    // bsUp.
    switch (S) {
    case bsUp: return bsAlpha;
    case bsAlpha: return bsDown;
    case bsDown: return bsBeta;
    case bsBeta: return bsUp;
    }
    // Reached for a value that is none of the four enumerators, which the int32_t underlying type
    // can hold.
    return bsUp;
}

// The toggle of push buttons: up and down swap, the pressed looks stay.
TGui2ButtonState NextPushState(TGui2ButtonState S) { return S == bsUp ? bsDown : (S == bsDown ? bsUp : S); }

}  // namespace

// ---- labels ----

TGui2Label::~TGui2Label() { Strings.clear(); }

void TGui2Label::AddString(vcTVector2i APosition, int32_t ASize, vcTRectAlignment AAlignment,
                           vcTFontStyles AStyles, std::string AText)
{
    Strings.push_back({APosition, ASize, AAlignment, AStyles, std::move(AText)});
}

void TGui2Label::AddString(vcTVector2i APosition, int32_t ASize, std::string AText)
{
    AddString(APosition, ASize, vcalBottomLeft, vcTFontStyles{}, std::move(AText));
}

void TGui2Label::Render()
{
    TGui2Control::Render();
    // Each line sets its own alignment and styles, so the text state is saved here and restored
    // after the loop; otherwise the last line's settings would leak into later drawing.
    vcPushState(vcsmText);
    vcPushMatrix();
    vcTranslate(Position.X, Position.Y);
    for (const TGui2Strings& line : Strings) {
        vcSetTextAlignment(line.Alignment);
        vcSetTextFontStyles(line.Styles);
        Gui2ShadowedText(GetForeColor(), line.Position.X, line.Position.Y, line.Size, line.Text);
    }
    vcPopMatrix();
    vcPopState();
}

// ---- buttons ----

int32_t TGui2Button::PressedOffset() const { return State == bsDown ? 1 : 0; }

vcTVector2i TGui2Button::ClientToScreen(vcTVector2i P) const
{
    const int32_t d = PressedOffset();
    // The offset is added after the base mapping here and taken off before it in ScreenToClient,
    // which keeps the two inverse to each other. Both ask the virtual PressedOffset, so a derived
    // button changes drawing and mapping together.
    return vcVector2iAdd(TGui2Control::ClientToScreen(P), vcVector2i(d, d));
}

vcTVector2i TGui2Button::ScreenToClient(vcTVector2i P) const
{
    const int32_t d = PressedOffset();
    return TGui2Control::ScreenToClient(vcVector2iSubtract(P, vcVector2i(d, d)));
}

void TGui2Button::Render()
{
    const int32_t d = PressedOffset();
    vcPushMatrix();
    vcTranslate(d, d);
    TGui2Control::Render();
    vcPopMatrix();
}

void TGui2Button::Fire()
{
    // Without a handler the view's caching is left alone too. With one, the suspension comes
    // before the call.
    if (!OnClick)
        return;
    if (Animate && Owner && Owner->Grx)
        Owner->Grx->CachingSuspend();
    OnClick(this);
}

void TGui2PushButton::SetState(TGui2ButtonState AState)
{
    // There is no test for a change: setting bsUp on a button that is already up fires again.
    State = AState;
    if (AState == bsUp)
        Fire();
}

void TGui2PushButton::NextState()
{
    // A full click is two calls: the first goes from bsUp to bsDown silently, the second returns
    // to bsUp and fires.
    if (Enabled && (State == bsUp || State == bsDown))
        SetState(NextPushState(State));
}

int32_t TGui2CheckButton::PressedOffset() const
{
    // The pressed looks sink deepest, at 2 pixels; a checked button at rest stays 1 pixel down, so
    // it still differs from an unchecked one at 0.
    return State == bsAlpha || State == bsBeta ? 2 : (State == bsDown ? 1 : 0);
}

// Goes straight to bsDown or bsUp, so OnClick runs even for an unchanged value, and the group
// handling of bsAlpha is passed over.
void TGui2CheckButton::SetChecked(bool Value) { SetState(Value ? bsDown : bsUp); }

void TGui2CheckButton::SetState(TGui2ButtonState AState)
{
    State = AState;
    if (AState == bsAlpha) {
        // The siblings are unchecked at the bsAlpha step, before this button reaches bsDown, so
        // their OnClick calls precede its own. Siblings that were already up fire as well. The
        // walk needs a valid Owner.
        if (Group != 0 && Exclusive)
            for (const auto& control : Owner->Controls) {
                auto* other = dynamic_cast<TGui2CheckButton*>(control.get());
                if (other && other != this && other->Group == Group)
                    other->SetState(bsUp);
            }
    } else if (AState == bsDown || AState == bsUp) {
        Fire();
    }
}

void TGui2CheckButton::NextState()
{
    if (Enabled)
        SetState(NextCheckState(State));
}

void TGui2RadioButton::SetState(TGui2ButtonState AState)
{
    // Ending early on an unchanged state means that a button already down does not fire again.
    if (AState == State)
        return;
    State = AState;
    if (AState != bsDown || !OnClick)
        return;
    // The siblings go up first, so the handler finds the rest of the group raised. Raising them is
    // silent, because SetState returns before Fire for bsUp.
    if (Group != 0)
        for (const auto& control : Owner->Controls) {
            auto* other = dynamic_cast<TGui2RadioButton*>(control.get());
            if (other && other != this && other->Group == Group)
                other->SetState(bsUp);
        }
    Fire();
}

void TGui2RadioButton::NextState()
{
    // A button that is down ignores this; it goes up through a sibling or a direct SetState call.
    if (Enabled && State != bsDown)
        SetState(bsDown);
}

// ---- sliders ----

void TGui2Slider::SetValue(int32_t Value)
{
    // The upper limit is applied last and wins if FMin exceeds FMax. With 0 .. 100, a Value of 150
    // gives 100.
    FValue = std::min(std::max(Value, FMin), FMax);
    if (OnChange)
        OnChange(this);
}

void TGui2Slider::SetMin(int32_t Value)
{
    // The new limit must be stored first, since SetValue clamps against it. OnChange fires just
    // when the value has to move.
    FMin = Value;
    if (FValue < Value)
        SetValue(Value);
}

void TGui2Slider::SetMax(int32_t Value)
{
    // With a value of 80, SetMax(50) moves it to 50 and fires OnChange, while SetMax(90) leaves it
    // alone.
    FMax = Value;
    if (Value < FValue)
        SetValue(Value);
}

int32_t TGui2Slider::KnobCenter() const
{
    if (FMax == FMin)
        return 10;  // an empty range has no position along the track
    // The differences are taken in 64 bits because a wide range can overflow int32_t. For 0 ..
    // 100, a value of 25 and a width of 120, the centre is 0.25 * 100 + 10 = 35.
    return RoundedInt(double(int64_t(FValue) - FMin) / double(int64_t(FMax) - FMin) * (Size.X - 20) + 10);
}

void TGui2Slider::GetSliderHit(double X)
{
    const double x = X - Position.X;
    const int32_t k = KnobCenter();
    // The 17 pixel columns of the drawn knob count as a hit, both ends included. The anchor is
    // stored on a miss too.
    SliderHit = k - 8 <= x && x <= k + 8;
    SliderAnchor = x - k;
}

void TGui2Slider::SetValueFromPos(int32_t X)
{
    const int32_t x = ScreenToClient(vcVector2i(X, 0)).X;
    // Inverts KnobCenter: at width 120 and range 0 .. 100, x = 35 gives 25. Within 10 pixels of an
    // end the formula overshoots, as x = 5 gives -5, and SetValue clamps it.
    if (x <= 0)
        SetValue(FMin);
    else if (x >= Size.X)
        SetValue(FMax);
    else if (Size.X == 20)
        SetValue(FMin);  // a track of no length
    else
        SetValue(RoundedInt(FMin + double(x - 10) / (Size.X - 20) * (double(int64_t(FMax) - FMin))));
}

void TGui2Slider::Render()
{
    TGui2Control::Render();
    vcPushState(vcsmColor | vcsmLine);
    vcPushMatrix();
    vcTranslate(Position.X, Position.Y);
    vcSetLineSmoothing(false);
    vcSetColor4f(1, 1, 1, SliderHit || SliderEngaged ? 1.0f : 0.7f);
    const int32_t k = KnobCenter();
    // Two solid blocks of 6 columns with two single lines between them; columns k - 2, k and k + 2
    // stay open as grooves.
    for (int32_t x = k - 8; x <= k + 8; ++x)
        if (x <= k - 3 || x >= k + 3 || x == k - 1 || x == k + 1)
            vcLine(x, 1, x, 7);
    vcPopMatrix();
    vcPopState();
}

// ---- small buttons ----

TGui2PanelButton::TGui2PanelButton(TGui2Control* AOwner, vcTVector2i APosition, vcTVector2i ASize,
                                   const vcTLineMesh* AIcon, vcTVector2i AIconPosition, std::string AHint)
    : Owner(AOwner), Position(APosition), Size(ASize), Icon(AIcon), IconPosition(AIconPosition),
      Hint(std::move(AHint))
{
}

THintPosition TGui2PanelButton::GetHintPosition() const
{
    THintPosition h;
    h.Transformed = true;
    // Halving is in whole pixels, and Owner does the mapping, so it must be valid.
    h.Viewport = Owner->ClientToScreen(vcVector2iAdd(Position, vcVector2i(Size.X / 2, Size.Y / 2)));
    return h;
}

void TGui2PanelPushButton::SetState(TGui2ButtonState AState)
{
    State = AState;
    if (AState == bsUp && OnClick)
        OnClick(this);
}

void TGui2PanelPushButton::NextState()
{
    if (Enabled && (State == bsUp || State == bsDown))
        SetState(NextPushState(State));
}

void TGui2PanelCheckButton::SetChecked(bool Value) { SetState(Value ? bsDown : bsUp); }

void TGui2PanelCheckButton::SetState(TGui2ButtonState AState)
{
    State = AState;
    // State is already stored here, and the pressed looks pass silently.
    if ((AState == bsDown || AState == bsUp) && OnClick)
        OnClick(this);
}

void TGui2PanelCheckButton::NextState()
{
    if (Enabled)
        SetState(NextCheckState(State));
}

// ---- button panels ----

TGui2ButtonPanel::~TGui2ButtonPanel() { Buttons.clear(); }

int32_t TGui2ButtonPanel::GetButtonsHit(int32_t X, int32_t Y)
{
    const int32_t x = X - Position.X, y = Y - Position.Y;
    int32_t result = -1;
    // The loop does not stop at the first hit, because the remaining buttons still need their old
    // Hit flags cleared. The right and bottom edges are exclusive: a button at 0 of width 16 takes
    // 0 to 15, so touching neighbours never share a pixel.
    for (size_t i = 0; i < Buttons.size(); ++i) {
        TGui2PanelButton& b = *Buttons[i];
        b.Hit = b.Visible && b.Position.X <= x && x < b.Position.X + b.Size.X && b.Position.Y <= y
                && y < b.Position.Y + b.Size.Y;
        if (b.Hit)
            result = int32_t(i);
    }
    return result;
}

void TGui2ButtonPanel::RenderButtons(bool CheckStyle, double EnabledAlpha)
{
    for (const auto& button : Buttons) {
        const TGui2PanelButton& b = *button;
        if (!b.Visible)
            continue;
        // Runs before the button's matrix is pushed, so what it draws does not shift with the
        // pressed look.
        RenderUnderButton(b);
        const bool pressed = CheckStyle ? b.State == bsAlpha || b.State == bsBeta : b.State == bsDown;
        vcPushMatrix();
        vcTranslate(b.Position.X, b.Position.Y);
        if (pressed)
            vcTranslate(1, 1);
        vcTranslate(b.IconPosition.X, b.IconPosition.Y);
        // The shadow is the same icon in half-transparent black, 2 pixels down and right. It is
        // drawn first so that the icon covers it, and the move is undone before the icon follows.
        vcTranslate(2, 2);
        vcSetColor4f(0, 0, 0, 0.5f);
        if (b.Icon)
            RenderLineMeshGL(*b.Icon);
        vcTranslate(-2, -2);
        // A disabled button keeps its dimmed white even while hovered.
        if (b.Hit && b.Enabled)
            vcSetColor3(HitColor);
        else
            vcSetColor4f(1, 1, 1, b.Enabled ? float(EnabledAlpha) : 0.5f);
        if (b.Icon)
            RenderLineMeshGL(*b.Icon);
        vcPopMatrix();
    }
}

TGui2PanelButton* TGui2PushButtonPanel::AddButton(vcTVector2i APosition, vcTVector2i ASize, const vcTLineMesh* AIcon,
                                                  vcTVector2i AIconPosition, std::string AHint)
{
    return AppendButton<TGui2PanelPushButton>(APosition, ASize, AIcon, AIconPosition, std::move(AHint));
}

void TGui2PushButtonPanel::Render()
{
    TGui2Control::Render();
    vcPushMatrix();
    vcTranslate(Position.X, Position.Y);
    RenderButtons(false, 1.0);
    vcPopMatrix();
}

TGui2PanelButton* TGui2CheckButtonPanel::AddButton(vcTVector2i APosition, vcTVector2i ASize,
                                                   const vcTLineMesh* AIcon, vcTVector2i AIconPosition,
                                                   std::string AHint)
{
    return AppendButton<TGui2PanelCheckButton>(APosition, ASize, AIcon, AIconPosition, std::move(AHint));
}

void TGui2CheckButtonPanel::RenderUnderButton(const TGui2PanelButton& Button)
{
    if (Button.State != bsDown && Button.State != bsBeta)
        return;
    // The bar is placed in overlay pixels, so the positions of owner, panel and button are summed
    // instead of relying on the matrix. It is centred in height: a 24 pixel button with an 8 pixel
    // bar starts it 8 pixels down.
    const int32_t x0 = Owner->Position.X + Position.X + Button.Position.X;
    const int32_t y0 = Owner->Position.Y + Position.Y + Button.Position.Y + (Button.Size.Y - CheckBarHeight) / 2;
    if (Button.Enabled)
        Gui2PixelGradient(x0, y0, x0 + Button.Size.X - 1, y0 + CheckBarHeight - 1, CheckBarColor1, CheckBarColor2);
    else
        Gui2PixelGradient(x0, y0, x0 + Button.Size.X - 1, y0 + CheckBarHeight - 1, vcColor4(0.5, 0.5, 0.5, 0.5),
                          vcColor4(0, 0, 0, 0));
}

void TGui2CheckButtonPanel::Render()
{
    TGui2Control::Render();
    vcPushMatrix();
    vcTranslate(Position.X, Position.Y);
    RenderButtons(true, 1.0);
    vcPopMatrix();
}

}  // namespace vialtro
