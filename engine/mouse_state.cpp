/*
 * Turns button, move and wheel messages into the shared vcMouse state that views read. A button
 * message compares the new down flags with Left, Right and Middle, which carry over from earlier
 * messages, to tell a fresh press from a held button. The press and double-click flags stay set
 * until the next button message, since moves and wheel turns do not clear them.
 */
#include "engine/mouse_state.h"

#include <utility>

namespace polyra {

vcTMouseState vcMouse;

namespace {

struct TButtonMemory {
    bool WasDown = false;
    double PressTime = 0.0;
};
TButtonMemory Left, Right, Middle;

void Buttons(const vcTMouseButtons& B)
{
    vcMouse.LeftButton = B.Left;
    vcMouse.RightButton = B.Right;
    vcMouse.MiddleButton = B.Middle;
    vcMouse.Shift = B.Shift;
    vcMouse.Control = B.Control;
}

void Update(bool Down, bool& Pressed, bool& DoubleClick, TButtonMemory& Memory, double Now)
{
    if (Down && !Memory.WasDown) {
        // A PressTime of 0 means there is no press to pair with. At a DoubleClickTime of 0.2,
        // presses at 1.00 and 1.15 give Pressed, then DoubleClick; one at 1.25 gives Pressed
        // again.
        if (Memory.PressTime != 0.0 && Now - Memory.PressTime < vcMouse.DoubleClickTime) {
            DoubleClick = true;
            Memory.PressTime = 0.0;
        } else {
            Pressed = true;
            Memory.PressTime = Now;
        }
    }
    Memory.WasDown = Down;
}

}  // namespace

void vcMouseButtonMessage(const vcTMouseButtons& B, double Now)
{
    Buttons(B);
    vcMouse.LeftPressed = vcMouse.LeftDoubleClick = false;
    vcMouse.RightPressed = vcMouse.RightDoubleClick = false;
    vcMouse.MiddlePressed = vcMouse.MiddleDoubleClick = false;
    Update(vcMouse.LeftButton, vcMouse.LeftPressed, vcMouse.LeftDoubleClick, Left, Now);
    Update(vcMouse.RightButton, vcMouse.RightPressed, vcMouse.RightDoubleClick, Right, Now);
    Update(vcMouse.MiddleButton, vcMouse.MiddlePressed, vcMouse.MiddleDoubleClick, Middle, Now);
    if (vcMouse.SwapButtons) {
        std::swap(Left, Right);
        std::swap(vcMouse.LeftButton, vcMouse.RightButton);
        std::swap(vcMouse.LeftPressed, vcMouse.RightPressed);
        std::swap(vcMouse.LeftDoubleClick, vcMouse.RightDoubleClick);
    }
}

void vcMouseMoveMessage(int32_t X, int32_t Y, const vcTMouseButtons& B)
{
    // The deltas need the old position, so they come before X and Y are stored.
    vcMouse.DeltaX = X - vcMouse.X;
    vcMouse.DeltaY = Y - vcMouse.Y;
    vcMouse.X = X;
    vcMouse.Y = Y;
    Buttons(B);
}

void vcMouseWheelMessage(int32_t Delta, const vcTMouseButtons& B)
{
    vcMouse.WheelDelta = Delta;
    vcMouse.Wheel += Delta;
    Buttons(B);
}

void vcResetMouse()
{
    Left = Right = Middle = {};
    // This also puts DoubleClickTime and SwapButtons back to their defaults.
    vcMouse = vcTMouseState();
}

}  // namespace polyra
