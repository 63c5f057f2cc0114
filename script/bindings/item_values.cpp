#include "script/bindings/item_values.h"

#include "script/bindings/module_vialtro_terrain.h"
#include "script/bindings/vialtro_run_time.h"

#include "graphics/grx_item.h"
#include "script/interpreter/lang_error.h"
#include "terrain/terrain_items.h"

#include <unordered_map>
#include <utility>

namespace vialtro {

namespace {

TModuleVialtroTerrain& TerrainModule(TVialtroRunTime& runTime)
{
    auto* module = dynamic_cast<TModuleVialtroTerrain*>(runTime.ModuleTerrain);
    if (module == nullptr)
        RaiseLangRuntimeErrorText("Module VialtroTerrain not loaded");
    return *module;
}

// Terrain points and lines are values of the terrain module.
TValue* TerrainElementValue(TVialtroRunTime& runTime, TGrxItem& item, TLink& link)
{
    auto& element = static_cast<TTerrainElementItem&>(item);
    if (element.Kind != TTerrainElementKind::tePoint && element.Kind != TTerrainElementKind::teLine)
        RaiseLangRuntimeErrorText("No script type for this object");
    if (!element.Valid())
        RaiseLangRuntimeErrorText("Object no longer exists");
    TModuleVialtroTerrain& terrain = TerrainModule(runTime);
    switch (element.Kind) {
    case TTerrainElementKind::tePoint:
        return terrain.PointValue(link, element.Terrain, element.Index);
    case TTerrainElementKind::teLine:
        return terrain.LineValue(link, element.Terrain, element.Index);
    case TTerrainElementKind::teTriangle:
    case TTerrainElementKind::teEdge:
        break;
    }
    RaiseLangRuntimeErrorText("No script type for this object");
}

std::unordered_map<std::type_index, TItemValueMaker>& Makers()
{
    static std::unordered_map<std::type_index, TItemValueMaker> makers{
        {std::type_index(typeid(TTerrainElementItem)), TerrainElementValue},
    };
    return makers;
}

}  // namespace

TItemValueMaker RegisterItemValue(std::type_index itemClass, TItemValueMaker maker)
{
    TItemValueMaker& slot = Makers()[itemClass];
    return std::exchange(slot, std::move(maker));
}

TValue* ItemValue(TVialtroRunTime& runTime, TGrxItem& item, TLink& link)
{
    const auto found = Makers().find(std::type_index(typeid(item)));
    if (found == Makers().end() || !found->second)
        RaiseLangRuntimeErrorText("No script type for this object");
    return found->second(runTime, item, link);
}

}  // namespace vialtro
