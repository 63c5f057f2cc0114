#pragma once
// TTerrainLayer: a named group of a terrain's points. PointCount is kept by
// the points' layer setters; OtherLayer links a source layer to its copy
// while a terrain copies another.
#include "document/cloneable.h"

#include <cstdint>
#include <map>
#include <memory>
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
    // What each view (by its serial) kept of the layer while it is out of
    // its terrain (the history holding it): given back with the layer, the
    // view's settings of it return as they were.
    std::map<uint64_t, std::unique_ptr<TCloneable>> LeftInViews;
};

}  // namespace vialtro
