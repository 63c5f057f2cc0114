#pragma once
// The controls of an in-view panel: labels of several text lines, push,
// check and radio buttons, a horizontal slider, and button panels that
// carry a row of small icon buttons (push or check buttons; a panel's title
// bar is a button panel too). Each draws on top of the frame of
// TGui2Control.
//
// Button states: bsDown is checked or pressed; bsAlpha and bsBeta are the
// pressed looks of a check button that is up and of one that is down. A
// push button fires when it comes back up, a check button when it becomes
// checked or unchecked, a radio button when it goes down. Firing a button
// whose custom renderer animates first suspends the view's world caching.
#include "engine/state.h"
#include "visuals/gui2_control.h"

#include <vector>

namespace vialtro {

enum class TGui2ButtonState : int32_t { bsUp, bsAlpha, bsDown, bsBeta };

class TGui2Button;
class TGui2PanelButton;
class TGui2Slider;

using TGui2ButtonOnClick = void (*)(TGui2Button* Self);
using TGui2PanelButtonOnClick = void (*)(TGui2PanelButton* Self);
using TGui2SliderOnChange = void (*)(TGui2Slider* Self);

// One text line of a label.
struct TGui2Strings {
    polyra::vcTVector2i Position{};  // relative to the label
    int32_t Size = 0;  // text height in pixels
    polyra::vcTRectAlignment Alignment = polyra::vcalBottomLeft;
    polyra::vcTFontStyles Styles{};
    std::string Text;
};

class TGui2Label : public TGui2Control {
public:
    using TGui2Control::TGui2Control;
    ~TGui2Label() override;

    std::vector<TGui2Strings> Strings;

    void AddString(polyra::vcTVector2i APosition, int32_t ASize, polyra::vcTRectAlignment AAlignment,
                   polyra::vcTFontStyles AStyles, std::string AText);
    // Bottom-left aligned, no styles.
    void AddString(polyra::vcTVector2i APosition, int32_t ASize, std::string AText);
    void Render() override;
};

class TGui2Button : public TGui2Control {
public:
    using TGui2Control::TGui2Control;

    TGui2ButtonState State = TGui2ButtonState::bsUp;
    TGui2ButtonOnClick OnClick = nullptr;

    virtual void SetState(TGui2ButtonState AState) = 0;
    // The next state in answer to the pointer; nothing while disabled.
    virtual void NextState() = 0;
    polyra::vcTVector2i ClientToScreen(polyra::vcTVector2i P) const override;
    polyra::vcTVector2i ScreenToClient(polyra::vcTVector2i P) const override;
    // The frame moved by the pressed offset.
    void Render() override;

protected:
    bool IsButton() const override { return true; }
    // The pixels the button is drawn and mapped down and right in its state.
    virtual int32_t PressedOffset() const;
    // OnClick, after suspending the view's caching when the button animates.
    void Fire();
};

class TGui2PushButton : public TGui2Button {
public:
    using TGui2Button::TGui2Button;
    void SetState(TGui2ButtonState AState) override;
    void NextState() override;
};

class TGui2CheckButton : public TGui2Button {
public:
    using TGui2Button::TGui2Button;

    int32_t Group = 0;  // 0: no group
    bool Exclusive = false;

    bool GetChecked() const { return State == TGui2ButtonState::bsDown; }
    void SetChecked(bool Value);
    void SetState(TGui2ButtonState AState) override;
    void NextState() override;

protected:
    int32_t PressedOffset() const override;
};

class TGui2RadioButton : public TGui2Button {
public:
    using TGui2Button::TGui2Button;

    int32_t Group = 0;  // 0: no group

    void SetState(TGui2ButtonState AState) override;
    void NextState() override;
};

// A horizontal slider 8 pixels high whose knob travels from 10 pixels to
// Size.X - 10 pixels from its left edge.
class TGui2Slider : public TGui2Control {
public:
    using TGui2Control::TGui2Control;

    int32_t FValue = 0, FMin = 0, FMax = 100;
    bool SliderHit = false;  // the pointer is over the knob
    double SliderAnchor = 0;  // pointer x minus the knob centre at the last hit
    bool SliderEngaged = false;  // the knob is being dragged (set by the caller)
    TGui2SliderOnChange OnChange = nullptr;

    // Limited to FMin .. FMax; OnChange fires even when nothing changed.
    void SetValue(int32_t Value);
    void SetMin(int32_t Value);
    void SetMax(int32_t Value);
    // The knob centre in pixels from the slider's left edge; at the left end
    // while the range is empty.
    int32_t KnobCenter() const;
    // X relative to the panel.
    void GetSliderHit(double X);
    // X in overlay pixels.
    void SetValueFromPos(int32_t X);
    void Render() override;
};

// One small icon button of a button panel.
class TGui2PanelButton {
public:
    TGui2PanelButton(TGui2Control* AOwner, polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                     const polyra::vcTLineMesh* AIcon, polyra::vcTVector2i AIconPosition, std::string AHint);
    virtual ~TGui2PanelButton() = default;
    TGui2PanelButton(const TGui2PanelButton&) = delete;
    TGui2PanelButton& operator=(const TGui2PanelButton&) = delete;

    TGui2Control* Owner;  // the button panel
    polyra::vcTVector2i Position;  // relative to the button panel
    polyra::vcTVector2i Size;
    const polyra::vcTLineMesh* Icon;  // not owned
    polyra::vcTVector2i IconPosition;  // relative to the button
    std::string Hint;
    bool Visible = true;
    bool Enabled = true;
    bool Hit = false;
    TGui2ButtonState State = TGui2ButtonState::bsUp;
    TGui2PanelButtonOnClick OnClick = nullptr;
    THintOnCustomDrawEvent HintOnCustomDraw;

    virtual void SetState(TGui2ButtonState AState) = 0;
    virtual void NextState() = 0;
    // The screen point of the button's centre.
    THintPosition GetHintPosition() const;
    std::string GetHintText() const { return Hint; }
};

class TGui2PanelPushButton : public TGui2PanelButton {
public:
    using TGui2PanelButton::TGui2PanelButton;
    void SetState(TGui2ButtonState AState) override;
    void NextState() override;
};

class TGui2PanelCheckButton : public TGui2PanelButton {
public:
    using TGui2PanelButton::TGui2PanelButton;
    bool GetChecked() const { return State == TGui2ButtonState::bsDown; }
    void SetChecked(bool Value);
    void SetState(TGui2ButtonState AState) override;
    void NextState() override;
};

class TGui2ButtonPanel : public TGui2Control {
public:
    using TGui2Control::TGui2Control;
    ~TGui2ButtonPanel() override;

    polyra::vcTColor3 HitColor{};  // icon colour of a hovered button
    std::vector<std::unique_ptr<TGui2PanelButton>> Buttons;

    virtual TGui2PanelButton* AddButton(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                        const polyra::vcTLineMesh* AIcon, polyra::vcTVector2i AIconPosition,
                                        std::string AHint) = 0;
    // X and Y relative to the panel: the index of the last visible button
    // under the point (each marked Hit, the others not), -1 for none.
    int32_t GetButtonsHit(int32_t X, int32_t Y);

protected:
    // The visible buttons' icons, with the matrix at the control: each
    // shadowed, then in the hover colour, in white at EnabledAlpha or dimmed
    // to 0.5 when disabled. With CheckStyle the pressed looks bsAlpha and
    // bsBeta are drawn a pixel down and right, else bsDown is.
    void RenderButtons(bool CheckStyle, double EnabledAlpha);
    // What a button gets under its icon before it is drawn (nothing here).
    virtual void RenderUnderButton(const TGui2PanelButton&) {}
    // A new button of class TButton owned by the panel, appended to Buttons.
    template <class TButton>
    TGui2PanelButton* AppendButton(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                   const polyra::vcTLineMesh* AIcon, polyra::vcTVector2i AIconPosition,
                                   std::string AHint)
    {
        Buttons.push_back(std::make_unique<TButton>(this, APosition, ASize, AIcon, AIconPosition, std::move(AHint)));
        return Buttons.back().get();
    }
};

class TGui2PushButtonPanel : public TGui2ButtonPanel {
public:
    using TGui2ButtonPanel::TGui2ButtonPanel;
    TGui2PanelButton* AddButton(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                const polyra::vcTLineMesh* AIcon, polyra::vcTVector2i AIconPosition,
                                std::string AHint) override;
    void Render() override;
};

class TGui2CheckButtonPanel : public TGui2ButtonPanel {
public:
    using TGui2ButtonPanel::TGui2ButtonPanel;

    // The bar under a checked button: its height and left and right colours.
    int32_t CheckBarHeight = 0;
    polyra::vcTColor4 CheckBarColor1{}, CheckBarColor2{};

    TGui2PanelButton* AddButton(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                const polyra::vcTLineMesh* AIcon, polyra::vcTVector2i AIconPosition,
                                std::string AHint) override;
    void Render() override;

protected:
    // The check bar under a button in bsDown or bsBeta, in overlay pixels.
    void RenderUnderButton(const TGui2PanelButton& Button) override;
};

}  // namespace vialtro
