#pragma once
// Program-wide settings, each with its built-in initial value. The settings
// file fills them at start-up and writes them back at exit; dialogs change
// only these variables.
#include "core/date_time.h"

namespace vialtro {

// Section "Startup Settings".
extern bool AutomaticVersionCheck;          // "Automatic Version Check"
extern int AutomaticVersionCheckInterval;   // "Automatic Version Check Interval", whole days
extern TDateTime LastCheckedVersion;        // "Last Checked Version"

}  // namespace vialtro
