#include "core/program_settings.h"

namespace vialtro {

bool AutomaticVersionCheck = true;
int AutomaticVersionCheckInterval = 30;
TDateTime LastCheckedVersion = 0.0;

}  // namespace vialtro
