#pragma once
// The whole of a road exchange file as bytes, refused (EVialtroError naming
// the file) when it cannot be opened or is larger than MaxSize.
#include <cstddef>
#include <string>

namespace vialtro {

std::string ReadRoadTextFile(const std::string& FileName, size_t MaxSize);

}  // namespace vialtro
