#pragma once
// TTerrainPointName: the name of a terrain point, in the 8 bytes of a short
// name: a network holds a million points or more.
#include "core/short_name.h"

namespace vialtro {

using TTerrainPointName = TShortName;

}  // namespace vialtro
