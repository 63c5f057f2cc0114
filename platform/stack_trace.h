#pragma once
// The call stack of the current thread as text, one frame a line with
// demangled names where the symbols are known.
#include <string>

namespace vialtro::platform {

std::string CurrentStackTrace(int skipFrames = 1);

}  // namespace vialtro::platform
