#pragma once
// The program as scripts see it: the main windows' projects and those that
// scripts made without a window, the window-level commands, and the main
// thread that every call of a program module runs on.
namespace vialtro {

// Registers the program's implementations; UnregisterScriptApplication
// takes them back before the windows go.
void RegisterScriptApplication();
void UnregisterScriptApplication();

}  // namespace vialtro
