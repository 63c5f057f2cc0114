#pragma once
// The dialogs of a section set that the section window opens by command.

namespace vialtro {

// Registers every one of them with the section window's commands.
void RegisterSectionSetDialogs();

}  // namespace vialtro
