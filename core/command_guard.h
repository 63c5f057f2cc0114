#pragma once
// The commands a window dispatches (a menu item, a tool button, a key or a
// press and release of the pointer in a work window, Undo and Redo, a
// script run) run through RunCommand, around which the test programs check
// the project's history: with HistoryGuardOn, the guard that the work
// windows' library puts in place (CommandGuard, see
// ui/workwindow/history_guard.h) runs the command between its checks and
// tells HistoryGuardFinding what disagreed. The program leaves the guard
// off: RunCommand then only runs the command.
#include <functional>
#include <string>

namespace vialtro {

using TGuardedCommand = std::function<void()>;
using TCommandGuard = std::function<void(const std::string& Command, const TGuardedCommand& Run)>;

// Whether the guard checks the commands (the test programs turn it on).
bool& HistoryGuardOn();
// Told each finding: the command's name and what disagreed.
std::function<void(const std::string& Finding)>& HistoryGuardFinding();
// The end of a finding of a change that the project was marked for
// without a step (a setting, a stored calculation kept outside the
// history), as opposed to one it was not marked for.
inline constexpr const char* MarkedOutsideTheHistory = "[marked outside the history]";
// The guard in place; none without the work windows' library.
TCommandGuard& CommandGuard();
// Runs Run, through the guard when it is on and in place. Command names
// the command for a finding.
void RunCommand(const std::string& Command, const TGuardedCommand& Run);

}  // namespace vialtro
