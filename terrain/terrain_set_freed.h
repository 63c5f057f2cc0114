#pragma once
// Told at the start of every terrain set's destruction (its project
// closing): the modeless dialogs that hold a terrain set's volume, or the
// project and views of that set, let go of them. A listener keeps the one
// it replaces and calls it.
#include <functional>

namespace vialtro {

class TTerrainSet;

std::function<void(TTerrainSet&)>& TerrainSetFreed();

}  // namespace vialtro
