#pragma once
// The road model turned into a terrain, for the terrain tools' conversion
// of roads: model vertex i becomes terrain point i, every model triangle a
// terrain triangle coloured by its work, then the ground triangles and
// lines the clipping left in the model (unique ids resolved to model
// vertices, in the model too; one that resolves to nothing drops its
// triangle or line).
#include "view3d/road/road_model.h"

#include <cstdint>

namespace vialtro {

class TTerrain;

// A colour of 0..1 components as 0x00RRGGBB.
uint32_t PackRoadModelColor(const polyra::vcTVector3& Color);
// Terrain is new and empty.
void GetAsTerrain(TCSectionList& Model, TTerrain& Terrain);

}  // namespace vialtro
