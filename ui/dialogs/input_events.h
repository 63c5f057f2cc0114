#pragma once
// Qt's keys, modifiers and buttons as the input manager knows them, for the
// windows whose pointer and keys drive the 3D cameras.
#include "visuals/input_manager.h"

#include <Qt>

#include <cstdint>

namespace vialtro {

// The input manager's key code of a Qt key (0: none the cameras know).
uint16_t InputKeyOfQtKey(int Key);
// The shift state of Qt's modifiers and held buttons.
TShiftState InputShiftOf(Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons);
TMouseButton InputButtonOf(Qt::MouseButton Button);

}  // namespace vialtro
