#pragma once
// Opening a file, a folder or an address with the user's preferred program,
// through xdg-open. The target is handed over as one argument, never through
// a shell, so no character of it can run a command.
#include <string>

namespace vialtro::platform {

// Starts xdg-open on the target and does not wait for it; false when it
// could not be started.
bool SystemOpen(const std::string& target);

}  // namespace vialtro::platform
