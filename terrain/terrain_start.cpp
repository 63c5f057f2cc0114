#include "terrain/terrain_start.h"

#include "terrain/terrain_set.h"

#include "document/project.h"

namespace vialtro {

void RegisterTerrainModels(TProjectModelRegistry& registry)
{
    registry.TerrainSet = [](TProject& project) -> std::unique_ptr<TProjectModel> {
        return std::make_unique<TTerrainSet>(&project);
    };
}

}  // namespace vialtro
