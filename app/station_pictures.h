#pragma once
// The inspector's pictures of a road's station: the road's hooks for its
// cross section, its ground, the 3D road model there and the project's
// cache of those pictures, filled at start-up.

namespace vialtro {

void RegisterStationPictures();

}  // namespace vialtro
