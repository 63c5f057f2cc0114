#pragma once
// Commands of the cross-section work window that other parts of the program
// carry out. The window creates its menu entries and tool buttons with their
// captions; an entry whose work lives elsewhere (print jobs, the earthworks
// table, batch operations, set dialogs) calls the command registered here
// under its name, and is disabled while no command has that name.
//
// A library registers its commands at start-up:
//
//   SectionCommands()["Εκτύπωση Πίνακα Χωματισμών"] =
//       [](TCommonForm& Form, TSec* Sec) { ... };
//
// The name is the entry's caption as the program writes it (the Greek text,
// before translation) or, for a tool button without a menu entry, its
// object name. Form is the section work window that runs the command (its
// Project and its undo history are reachable through it); Sec is the
// section set the window shows, or nothing when the window has none.
#include <functional>
#include <map>
#include <string>

namespace vialtro {

class TCommonForm;
class TSec;

using TSectionCommand = std::function<void(TCommonForm& Form, TSec* Sec)>;

// The registry, by command name. Registering an empty function is the same
// as not registering.
std::map<std::string, TSectionCommand>& SectionCommands();

// Whether a command of that name is registered.
bool SectionCommandRegistered(const std::string& Name);

// Runs the command of that name; false (and nothing runs) when none is
// registered. Exceptions of the command pass to the caller.
bool RunSectionCommand(const std::string& Name, TCommonForm& Form, TSec* Sec);

}  // namespace vialtro
