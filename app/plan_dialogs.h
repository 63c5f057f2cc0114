#pragma once
// The plan window's shared dialogs: the ramp specifications and the vertex
// data dialog fill their slots, and the inspector's vertex row opens the
// vertex dialog.

namespace vialtro {

void RegisterPlanSharedForms();

}  // namespace vialtro
