#pragma once
// TTerrainLayer: a named group of a terrain's points. PointCount is kept by
// the points' layer setters; OtherLayer links a source layer to its copy
// while a terrain copies another.
#include <cstdint>
#include <string>

namespace vialtro {

class TTerrain;

class TTerrainLayer {
public:
    explicit TTerrainLayer(TTerrain* AOwner) : Owner(AOwner) {}
    TTerrain* Owner;
    std::string Name;
    int32_t PointCount = 0;
    TTerrainLayer* OtherLayer = nullptr;
    // Copies only the name.
    void CopyFrom(const TTerrainLayer& Layer) { Name = Layer.Name; }
};

}  // namespace vialtro
