#include "terrain/terrain_set.h"

#include "terrain/terrain.h"

#include "core/error.h"

#include <algorithm>
#include <cfloat>

namespace vialtro {

TTerrainSet::TTerrainSet(TCloneable* AOwner) : TCloneable(AOwner) {}

TTerrainSet::~TTerrainSet() = default;

int32_t TTerrainSet::GetTerrainIndex(const TTerrain* Terrain) const
{
    for (size_t i = 0; i < Terrains.size(); ++i)
        if (Terrains[i].get() == Terrain)
            return static_cast<int32_t>(i);
    throw EVialtroError("Terrain not found");
}

TTerrain* TTerrainSet::GetTerrainById(int32_t Id) const
{
    for (const auto& t : Terrains)
        if (t->Id == Id)
            return t.get();
    throw EVialtroError("Terrain not found");
}

TTerrain* TTerrainSet::NewTerrain()
{
    auto terrain = std::make_unique<TTerrain>(this);
    terrain->CurrentLayer = terrain->NewLayer();
    return InsertTerrain(std::move(terrain));
}

TTerrain* TTerrainSet::InsertTerrain(std::unique_ptr<TTerrain> Terrain)
{
    Terrain->Owner = this;
    Terrains.push_back(std::move(Terrain));
    return Terrains.back().get();
}

void TTerrainSet::RemoveTerrain(TTerrain* Terrain)
{
    const int32_t i = GetTerrainIndex(Terrain);
    std::unique_ptr<TTerrain> gone = std::move(Terrains[static_cast<size_t>(i)]);
    Terrains.erase(Terrains.begin() + i);
    if (CurrentTerrain == Terrain)
        CurrentTerrain = Terrains.empty() ? nullptr : Terrains.front().get();
}

bool TTerrainSet::UpdateExtentsPosition()
{
    ValidExtentsPosition = false;
    MinimumX = MinimumY = MinimumZ = DBL_MAX;
    MaximumX = MaximumY = MaximumZ = -DBL_MAX;
    for (const auto& t : Terrains) {
        if (!t->ValidExtentsPosition)
            continue;
        ValidExtentsPosition = true;
        if (t->MinimumX < MinimumX)
            MinimumX = t->MinimumX;
        if (t->MinimumY < MinimumY)
            MinimumY = t->MinimumY;
        if (t->MinimumZ < MinimumZ)
            MinimumZ = t->MinimumZ;
        if (t->MaximumX > MaximumX)
            MaximumX = t->MaximumX;
        if (t->MaximumY > MaximumY)
            MaximumY = t->MaximumY;
        if (t->MaximumZ > MaximumZ)
            MaximumZ = t->MaximumZ;
    }
    return ValidExtentsPosition;
}

bool TTerrainSet::UpdateExtentsSlope()
{
    ValidExtentsSlope = false;
    MinimumSlope = DBL_MAX;
    MaximumSlope = -DBL_MAX;
    for (const auto& t : Terrains) {
        if (!t->ValidExtentsSlope)
            continue;
        ValidExtentsSlope = true;
        if (t->MinimumSlope < MinimumSlope)
            MinimumSlope = t->MinimumSlope;
        if (t->MaximumSlope > MaximumSlope)
            MaximumSlope = t->MaximumSlope;
    }
    return ValidExtentsSlope;
}

void TTerrainSet::UpdateExtents()
{
    UpdateExtentsPosition();
    UpdateExtentsSlope();
}

}  // namespace vialtro
