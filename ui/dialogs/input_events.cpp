/*
 * Translates Qt keys, modifiers and mouse buttons into the input manager's own values, through
 * independent functions that keep no state.
 */
#include "ui/dialogs/input_events.h"

namespace vialtro {

uint16_t InputKeyOfQtKey(int Key)
{
    switch (Key) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_F4: return 115;
    default: break;
    }
    // Qt numbers digits and capital letters by their ASCII codes, so these pass unchanged: Key_A
    // gives 65.
    if ((Key >= Qt::Key_0 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z))
        return uint16_t(Key);
    return 0;
}

TShiftState InputShiftOf(Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons)
{
    TShiftState s;
    if (Mods & Qt::ShiftModifier)
        s.Include(ssShift);
    if (Mods & Qt::AltModifier)
        s.Include(ssAlt);
    if (Mods & Qt::ControlModifier)
        s.Include(ssCtrl);
    if (Buttons & Qt::LeftButton)
        s.Include(ssLeft);
    if (Buttons & Qt::RightButton)
        s.Include(ssRight);
    if (Buttons & Qt::MiddleButton)
        s.Include(ssMiddle);
    return s;
}

TMouseButton InputButtonOf(Qt::MouseButton B)
{
    switch (B) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    // Left is also the answer for Qt::NoButton and extra buttons, so this result alone does not
    // prove a press; InputShiftOf reports which of the three main buttons are held.
    default: return TMouseButton::mbLeft;
    }
}

}  // namespace vialtro
