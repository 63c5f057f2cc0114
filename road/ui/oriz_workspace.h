#pragma once
// The plan window as workspace type 0 of the main window.
namespace vialtro {

// Registers the factory that makes the plan window of a project: the
// window shows the project's plan view (made when the project has none and
// a plan view kind is registered) and fills the main window's plan message
// list.
void RegisterOrizWorkspace();

}  // namespace vialtro
