#pragma once
// The batch dialogs registered as commands of the section window's
// "Μαζικές λειτουργίες" menu.

namespace vialtro {

void RegisterBatchSectionCommands();

}  // namespace vialtro
