#pragma once
// The program's busy indication: while a model run holds the busy state
// (core/busy_state.h) the application shows Qt's wait cursor over every
// window, as its override cursor; when the run ends the cursor that showed
// before comes back.

namespace vialtro {

// Installs the busy state's hooks; RemoveBusyCursor takes them out again.
void InstallBusyCursor();
void RemoveBusyCursor();

}  // namespace vialtro
