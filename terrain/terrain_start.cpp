#include "terrain/terrain_start.h"

#include "terrain/terrain_set.h"

#include "core/translate.h"
#include "document/project.h"

namespace vialtro {

void RegisterTerrainModels(TProjectModelRegistry& registry)
{
    registry.TerrainSet = [](TProject& project) -> std::unique_ptr<TProjectModel> {
        return std::make_unique<TTerrainSet>(&project);
    };
    // Every block of the terrains, their extensions, DEM and volumes: each
    // begins with the first word of the terrain set's own block.
    registry.BlockParts.push_back([](const TProject&, const std::string& name) {
        const std::string_view set = TerrainBlockName;
        return name.starts_with(set.substr(0, set.find(' '))) ? TranslateText("Το έδαφος") : std::string();
    });
}

}  // namespace vialtro
