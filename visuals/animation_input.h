#pragma once
// The sidebar's floating playback controls: icon and text buttons on a
// translucent (optionally blurred) panel that fades in while the pointer is
// over it, with hints and disabled, enabled, hot and pressed looks, and the
// round start button drawn procedurally (TAnimationInput2). Styles colour
// panel and buttons and blend from one to another as the animation moves
// between nodes. The thirteen icons are line meshes made once.
//
// Drawing goes through the engine into the current viewport, whose world
// units are pixels of the control with y growing downward. Times are
// seconds of Clock (the engine's clock unless a test sets another).
// Main thread only.
#include "engine/colors.h"
#include "engine/vector_types.h"
#include "visuals/input_manager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTLineMesh;
class vcTSurface;
}

namespace vialtro {

// Colors in the order disabled, enabled, hot, pressed.
struct TAnimationButtonStyleElement {
    bool Visible = false;
    std::array<polyra::vcTColor4, 4> Colors{};
};
struct TAnimationButtonStyle {
    TAnimationButtonStyleElement Fill, Border, Content;
};
struct TAnimationPanelStyleElement {
    bool Visible = false;
    polyra::vcTColor4 Color{};
};
struct TAnimationPanelStyle {
    TAnimationPanelStyleElement Fill, Border;
};
struct TAnimationInputStyle {
    TAnimationButtonStyle IconButtons, TextButtons;
    TAnimationPanelStyle Panel;
};

// Prev blended toward Curr by U: every colour Prev + (Curr - Prev) U, every
// Visible flag Prev's; exactly Curr when U = 1.
TAnimationInputStyle BlendAnimationInputStyles(const TAnimationInputStyle& Prev, const TAnimationInputStyle& Curr,
                                               double U);

extern const TAnimationInputStyle AnimationInputStyleOrange;
extern const TAnimationInputStyle AnimationInputStyleBlue;
extern const TAnimationInputStyle AnimationInputStyleBluePlain;

enum TAnimationActionTag : int32_t { aaNone, aaBtnPress };
struct TAnimationAction {
    TAnimationActionTag Tag = aaNone;
    int32_t Index = 0;  // the pressed button
};

enum TAnimationButtonTextJustify : int32_t { jsLeft, jsCenter, jsRight };

class TAnimationInput;
class TAnimationButton;
using TAnimationButtonClickEvent = std::function<void(TAnimationButton& Sender)>;

// An inclusive rectangle of control pixels.
struct TAnimationRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TAnimationButton {
public:
    TAnimationInput* Owner;
    // Relative to the panel's Position.
    polyra::vcTVector2i Position{}, Size{};
    int32_t CornerRadius = 0;
    bool Pressable = false, Enabled = true, Hot = false, Pressed = false;
    std::string Hint;
    TAnimationButtonClickEvent OnClick;

    explicit TAnimationButton(TAnimationInput* AOwner) : Owner(AOwner) {}
    virtual ~TAnimationButton() = default;
    TAnimationButton(const TAnimationButton&) = delete;
    TAnimationButton& operator=(const TAnimationButton&) = delete;

    // Hot := Position <= P < Position + Size on both axes.
    bool IsHot(const polyra::vcTVector2i& P);
    // The element's colour for the button's state (hot, else pressed, else
    // enabled, else disabled), its alpha times the owner's Visibility.
    void ApplyStyleElementSettings(const TAnimationButtonStyleElement& Element) const;
    void Render(const TAnimationButtonStyle& Style);
    // The content between p1 and p2 (control pixels) in the current colour.
    virtual void RenderContent(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2) = 0;
};

class TAnimationButtonIcon : public TAnimationButton {
public:
    using TAnimationButton::TAnimationButton;
    const polyra::vcTLineMesh* Icon = nullptr;  // not owned
    void RenderContent(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2) override;
};

class TAnimationButtonText : public TAnimationButton {
public:
    using TAnimationButton::TAnimationButton;
    std::string Text;
    int32_t TextSize = 0;
    uint8_t TextStyles = 0;  // polyra::vcTFontStyles bits
    TAnimationButtonTextJustify TextJustify = jsLeft;
    // Insets from the left or right edge (X) and from the bottom (Y).
    polyra::vcTVector2i TextSlack{};
    void RenderContent(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2) override;
};

class TAnimationInputObject : public TInputObject {
public:
    TAnimationInputObject(TInputManager* AOwner, TAnimationInput* AInput);
    // "None" or "BtnPress".
    std::string GetActionString() const override;
    TAnimationInput* Input;
};

class TAnimationInput {
public:
    TAnimationRect BoundingRect, PanelRect;
    TAnimationInputStyle StylePrev, StyleCurr;
    double StyleU = 1;
    std::vector<std::unique_ptr<TAnimationButton>> Buttons;
    std::array<std::unique_ptr<polyra::vcTSurface>, 2> PanelSurfaces;
    polyra::vcTVector2i Position{};
    double Visibility = 0, VisibilityTarget = 0;
    bool VisibilityConstant = false, BlurBackground = false;
    double LastTime = 0;
    bool HintShowing = false;
    double HintHideTime = 0, HintHideDelay = 2;
    std::string Hint;
    TAnimationAction Action;
    TInputManager* InputManager = nullptr;
    TAnimationInputObject* InputObject = nullptr;  // owned by InputManager
    std::function<void()> InvalidateProc;
    double Progress = 0;
    std::function<double()> Clock;

    TAnimationInput();
    virtual ~TAnimationInput();
    TAnimationInput(const TAnimationInput&) = delete;
    TAnimationInput& operator=(const TAnimationInput&) = delete;

    // "Animation", priority 1000, into the manager's waiting list.
    void RegisterWithInputManager(TInputManager& AInputManager);
    // Ends the action, removes the input object and forgets both.
    void Unregister();
    void SetAction(TAnimationActionTag Tag, int32_t Index = 0);
    void ShowHint(const std::string& AHint);
    void HideHint();
    // Corner radius 4, appended.
    TAnimationButtonIcon* CreateButtonIcon();
    TAnimationButtonText* CreateButtonText();
    // After the buttons are placed: the rectangles and the work surfaces.
    void AfterCreate();
    void CalculateBoundingRect();
    static TAnimationRect ExpandRect(const TAnimationRect& Rect, int32_t Border);
    polyra::vcTVector2i ClientToGui(int32_t X, int32_t Y) const;
    // The last enabled button hot at P (setting Hot of each), -1 for none.
    int32_t DoPicking(const polyra::vcTVector2i& P);
    void UpdateVisibility();
    void BlurPanelBackground();
    void RenderPanel(const TAnimationPanelStyle& Style);
    virtual void Render();
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);

protected:
    void Invalidate() const
    {
        if (InvalidateProc)
            InvalidateProc();
    }
};

// The round start button: a ring of eight segments round a triangle, whose
// segments vanish one after the other as Progress runs from 0 to 1.
class TAnimationInput2 : public TAnimationInput {
public:
    double HotFactor = 0, TargetHotFactor = 0, SelfIntensity = 1;
    // The picture of the bounding rectangle's size, drawn four times larger
    // and averaged down; white with the opacity in alpha.
    std::unique_ptr<polyra::vcTSurface> GetImage(double Intensity, double AHotFactor) const;
    void Render(double Intensity);
    void Render() override { Render(1); }

private:
    double HotTime = 0;
};

// The icons of the playback controls: line meshes in the x-y plane centred
// on the origin (control pixels), made by MakeAnimationIcons (a second call
// makes them again) and freed by FreeAnimationIcons; null before and after.
extern const polyra::vcTLineMesh *IconPreviousTrack, *IconNextTrack, *IconPlay, *IconPause, *IconPreviousNode,
    *IconSlower, *IconNextNode, *IconFaster, *IconBack1s, *IconBack10s, *IconForward1s, *IconForward10s,
    *IconGotoTrack;
void MakeAnimationIcons();
void FreeAnimationIcons();

}  // namespace vialtro
