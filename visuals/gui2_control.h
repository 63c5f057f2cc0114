#pragma once
// The base of every control of an in-view panel (gui2_panel.h): a framed
// rectangle of the view's 2D overlay, relative to its panel's top-left
// corner, with a drop shadow, rounded corners where it touches the panel's
// corners, an optional vector icon and an optional custom renderer. The
// overlay has whole pixels, the origin at the top-left corner of the drawing
// area and y downwards.
//
// Event handlers are plain functions that get the control as their first
// argument; only the hint drawing handler is bound to an object.
#include "engine/colors.h"
#include "engine/vector_types.h"
#include "visuals/hint_position.h"

#include <cstdint>
#include <memory>
#include <string>

namespace polyra {
class vcTLineMesh;
}

namespace vialtro {

class TGui2Control;
class TGui2Panel;

using TGui2ControlOnShow = void (*)(TGui2Control* Self);
// Draws the control's content in overlay pixels inside Rect, the control's
// clip rectangle; TimeElapsed is the milliseconds since its animation began
// (0 while it does not animate).
using TGui2ControlOnCustomRender = void (*)(TGui2Control* Self, uint32_t TimeElapsed, polyra::vcTRectanglei& Rect);
using TGui2ControlOnGetHintText = std::string (*)(TGui2Control* Self);

// The millisecond tick count of the animations: 32 bits that wrap, so that
// differences stay right across the wrap. Tests may install their own
// clock (null restores the steady clock); returns the previous one.
using TGui2TickSource = uint32_t (*)();
uint32_t Gui2TickCount();
TGui2TickSource SetGui2TickSource(TGui2TickSource Source);

// A vector icon inside a control: the mesh drawn twice, a shadow 2 pixels
// down and right and the icon itself.
class TGui2Icon {
public:
    TGui2Icon(TGui2Control* AOwner, polyra::vcTVector2i APosition, const polyra::vcTLineMesh* AMesh);

    TGui2Control* Owner;
    polyra::vcTVector2i Position;  // relative to the control
    const polyra::vcTLineMesh* Mesh;  // not owned: an entry of the icon table, or none

    // Called inside the control's frame, with the matrix at the control.
    void Render() const;
};

class TGui2Control {
public:
    TGui2Control(TGui2Panel* AOwner, polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                 const polyra::vcTColor3& AColor, std::string AHint);
    virtual ~TGui2Control();
    TGui2Control(const TGui2Control&) = delete;
    TGui2Control& operator=(const TGui2Control&) = delete;

    TGui2Panel* Owner;
    polyra::vcTColor3 Color;  // background of the frame
    polyra::vcTVector2i Position;  // relative to the panel
    polyra::vcTVector2i Size;
    // Rounded corners of the frame: 1 top-left, 2 top-right, 4 bottom-right,
    // 8 bottom-left.
    int32_t Corners = 0;
    std::unique_ptr<TGui2Icon> Icon;
    std::string Hint;
    bool Visible = true;
    bool Enabled = true;
    bool Hit = false;
    bool PreAnimate = false;
    bool Animate = false;
    uint32_t TimeStamp = 0;
    TGui2ControlOnShow OnShow = nullptr;
    TGui2ControlOnCustomRender OnCustomRender = nullptr;
    TGui2ControlOnGetHintText OnGetHintText = nullptr;
    THintOnCustomDrawEvent HintOnCustomDraw;  // kept for the view's hint system

    // A new icon at APosition relative to the control (it replaces and frees
    // an earlier one); the mesh may be none when a custom renderer draws.
    void CreateIcon(polyra::vcTVector2i APosition, const polyra::vcTLineMesh* AMesh);
    // Color at alpha 1 while a hovered, enabled button; else alpha 0.5.
    polyra::vcTColor4 GetBackColor() const;
    // White at alpha 1 under the same condition, else 0.7.
    polyra::vcTColor4 GetForeColor() const;
    virtual polyra::vcTVector2i ClientToScreen(polyra::vcTVector2i P) const;
    virtual polyra::vcTVector2i ScreenToClient(polyra::vcTVector2i P) const;
    // The screen point of the control's centre.
    THintPosition GetHintPosition() const;
    std::string GetHintText();
    void AnimationBegin();
    void AnimationEnd();
    // The frame (shadow, fill, border), then the content clipped inside it.
    virtual void Render();

protected:
    // A push, check or radio button: the frame lights up under the pointer.
    virtual bool IsButton() const { return false; }
};

}  // namespace vialtro
