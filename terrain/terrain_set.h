#pragma once
// TTerrainSet: the ordered list of a project's terrains, the current terrain
// and the extents of all terrains together. A terrain's position in Terrains
// is its index. Terrain ids are unique within the set.
#include "document/cloneable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TTerrain;

class TTerrainSet : public TCloneable {
public:
    explicit TTerrainSet(TCloneable* AOwner = nullptr);
    ~TTerrainSet() override;

    std::vector<std::unique_ptr<TTerrain>> Terrains;
    TTerrain* CurrentTerrain = nullptr;
    bool ValidExtentsPosition = false;
    double MinimumX = 0, MinimumY = 0, MinimumZ = 0, MaximumX = 0, MaximumY = 0, MaximumZ = 0;
    bool ValidExtentsSlope = false;
    double MinimumSlope = 0, MaximumSlope = 0;

    int32_t Count() const { return static_cast<int32_t>(Terrains.size()); }
    // std::out_of_range outside the list.
    TTerrain* GetTerrain(int32_t Index) const { return Terrains.at(static_cast<size_t>(Index)).get(); }
    // "Terrain not found" when it is not a member.
    int32_t GetTerrainIndex(const TTerrain* Terrain) const;
    // The first terrain with the id; "Terrain not found" when none.
    TTerrain* GetTerrainById(int32_t Id) const;
    // A terrain owned by the set with one new layer as its current layer,
    // appended with InsertTerrain.
    TTerrain* NewTerrain();
    // Appends the terrain.
    TTerrain* InsertTerrain(std::unique_ptr<TTerrain> Terrain);
    // Takes the terrain out of the list and frees it; the current terrain
    // becomes the first remaining one when it was this one.
    void RemoveTerrain(TTerrain* Terrain);
    // Over the terrains with valid extents; false, with the minima at the
    // largest double and the maxima at its negative, when none has them.
    bool UpdateExtentsPosition();
    bool UpdateExtentsSlope();
    void UpdateExtents();
};

}  // namespace vialtro
