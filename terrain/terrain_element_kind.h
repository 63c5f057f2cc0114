#pragma once
// The kinds of terrain element that have items in the plan views.
#include <cstdint>

namespace vialtro {

enum class TTerrainElementKind : uint8_t { tePoint, teTriangle, teEdge, teLine };

}  // namespace vialtro
