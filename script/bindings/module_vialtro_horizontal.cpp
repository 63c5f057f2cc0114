#include "script/bindings/module_vialtro_horizontal.h"

#include "script/bindings/binding_support.h"
#include "script/bindings/module_vialtro_terrain.h"

#include "document/project.h"
#include "script/interpreter/link.h"
#include "terrain/terrain_set.h"

namespace vialtro {

TValue* TModuleVialtroHorizontal::HorizontalValue(TLink& link, void* project)
{
    return BindValue(link, ModuleType(*this, "Horizontal"), project, -1,
                     OnMainThread([this](TLink& l) { return GetHorizontal(l); }), {});
}

TValue* TModuleVialtroHorizontal::GetHorizontal(TLink& link)
{
    if (link.LookAhead() != ltName || link.MatchName() != "terrain")
        return nullptr;
    TProject& project = LiveProject(link.AsObject);
    auto* terrain = dynamic_cast<TModuleVialtroTerrain*>(&ImportedModule(*this, "VialtroTerrain"));
    auto* set = dynamic_cast<TTerrainSet*>(project.TerrainSet.get());
    if (terrain == nullptr || set == nullptr)
        return EmptyVariant(link);
    return terrain->TerrainSetValue(link, set);
}

}  // namespace vialtro
