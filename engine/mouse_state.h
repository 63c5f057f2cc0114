#pragma once
// vcMouse, the engine's mouse state as the engine windows' default mouse
// handlers keep it, for views that poll it. Button presses within
// DoubleClickTime of the previous press of the same button count as double
// clicks (the press time is then reset, so a third press is a new press).
#include <cstdint>

namespace polyra {

struct vcTMouseState {
    int32_t X = 0, Y = 0;
    int32_t Wheel = 0;
    int32_t DeltaX = 0, DeltaY = 0;
    // 120 per notch, negative towards the user.
    int32_t WheelDelta = 0;
    bool SwapButtons = false;
    bool LeftButton = false, LeftPressed = false, LeftDoubleClick = false;
    bool RightButton = false, RightPressed = false, RightDoubleClick = false;
    bool MiddleButton = false, MiddlePressed = false, MiddleDoubleClick = false;
    bool Shift = false, Control = false;
    double DoubleClickTime = 0.2;
};

extern vcTMouseState vcMouse;

// The buttons and modifiers held during a mouse message.
struct vcTMouseButtons {
    bool Left = false, Right = false, Middle = false, Shift = false, Control = false;
};

// A press or release: buttons and modifiers (Pressed and DoubleClick
// cleared), then the press and double-click rule at engine time Now.
void vcMouseButtonMessage(const vcTMouseButtons& Buttons, double Now);
// A move to X, Y (the deltas from the previous position).
void vcMouseMoveMessage(int32_t X, int32_t Y, const vcTMouseButtons& Buttons);
// A wheel turn of Delta.
void vcMouseWheelMessage(int32_t Delta, const vcTMouseButtons& Buttons);
// Forgets the previous button states and press times (tests).
void vcResetMouse();

}  // namespace polyra
