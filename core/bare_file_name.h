#pragma once
// Names that come from users or from the network and become one part of a
// path: a bare name has no folder in it and cannot climb out of the folder
// it is joined to.
#include <string>

namespace vialtro {

// Not empty, not "." or "..", and without '/', '\\', ':' or a NUL.
bool IsBareFileName(const std::string& Name);

}  // namespace vialtro
