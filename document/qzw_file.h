#pragma once
// Opening a chunk file for reading in whichever form it is: the binary form
// when it begins with the signature "KVDF", else the text form.
#include "document/qzw.h"

namespace vialtro {

// Raises what the text form raises for a file that is in neither form.
std::unique_ptr<TQZW> OpenQZWFile(const std::filesystem::path& fileName);

}  // namespace vialtro
