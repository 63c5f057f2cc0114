#pragma once
// The system's default beep. The program installs the sound at start-up;
// without it a beep is silent. Tests install a counter.
#include <functional>

namespace vialtro {

std::function<void()>& BeepHook();
void SystemBeep();

}  // namespace vialtro
