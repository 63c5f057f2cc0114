#pragma once
// What the 3D model exporters read of a 3D object of the scene: its terrain
// (vertices in the object's local frame, points in world coordinates) and,
// when it has a road-model set, its road models in index order. The 3D
// window fills it from its current object.
#include <vector>

namespace vialtro {

class TTerrain;
class TCSectionList;

struct TT3dExportObject {
    const TTerrain* Terrain = nullptr;
    bool HasRoadSet = false;
    std::vector<const TCSectionList*> RoadModels;
};

}  // namespace vialtro
