/*
 * Makes a script value for a drawable item from the item's dynamic class. ItemValue looks that
 * class up in a table of makers; if no usable maker is there, a drawing item goes to the design
 * module and anything else becomes a plain Drawable. Whichever way is taken, the value comes from
 * a module of the given run time, fetched through a checked cast that raises a script error when
 * it fails. RegisterItemValue changes the same table, so a later registration replaces a built-in
 * maker for every run time.
 */
#include "script/bindings/item_values.h"

#include "script/bindings/module_vialtro_design.h"
#include "script/bindings/module_vialtro_graphics.h"
#include "script/bindings/module_vialtro_road.h"
#include "script/bindings/module_vialtro_terrain.h"
#include "script/bindings/vialtro_run_time.h"

#include "graphics/drawing_item.h"
#include "graphics/grx_item.h"
#include "road/road.h"
#include "script/interpreter/lang_error.h"
#include "terrain/terrain_items.h"

#include <unordered_map>
#include <utility>

namespace vialtro {

namespace {

// The run time's module of an item's type; an error when no script has
// loaded it.
template <class T>
T& Loaded(TSymbolTable* module, const char* name)
{
    // dynamic_cast on a null pointer yields null, so a module that is absent and one of another
    // class end in the same error.
    auto* loaded = dynamic_cast<T*>(module);
    if (loaded == nullptr)
        RaiseLangRuntimeErrorText(std::string("Module ") + name + " not loaded");
    return *loaded;
}

TModuleVialtroTerrain& TerrainModule(TVialtroRunTime& runTime)
{
    return Loaded<TModuleVialtroTerrain>(runTime.ModuleTerrain, "VialtroTerrain");
}

TValue* RoadValue(TVialtroRunTime& runTime, TGrxItem& item, TLink& link)
{
    return Loaded<TModuleVialtroRoad>(runTime.ModuleRoad, "VialtroRoad")
        .RoadHorizontalValue(link, static_cast<TRoad&>(item));
}

// Terrain points and lines are values of the terrain module.
TValue* TerrainElementValue(TVialtroRunTime& runTime, TGrxItem& item, TLink& link)
{
    // The static cast relies on the table key: ItemValue picks this maker only when typeid of the
    // item is exactly TTerrainElementItem.
    auto& element = static_cast<TTerrainElementItem&>(item);
    // Triangles and edges leave here as Drawables, before Valid() is asked, so the "no longer
    // exists" error below concerns only points and lines.
    if (element.Kind != TTerrainElementKind::tePoint && element.Kind != TTerrainElementKind::teLine)
        return Loaded<TModuleVialtroGraphics>(runTime.ModuleGraphics, "VialtroGraphics").DrawableValue(link, item);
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
    // Built on the first call, so a registration made while other static objects are still being
    // constructed finds the table ready.
    static std::unordered_map<std::type_index, TItemValueMaker> makers{
        {std::type_index(typeid(TTerrainElementItem)), TerrainElementValue},
        {std::type_index(typeid(TRoad)), RoadValue},
    };
    return makers;
}

}  // namespace

TItemValueMaker RegisterItemValue(std::type_index itemClass, TItemValueMaker maker)
{
    // operator[] inserts an empty maker for a new class, which is then what the caller gets back.
    // Passing that empty maker in again later is harmless to lookups, because ItemValue tests the
    // maker as well as the entry.
    TItemValueMaker& slot = Makers()[itemClass];
    return std::exchange(slot, std::move(maker));
}

TValue* ItemValue(TVialtroRunTime& runTime, TGrxItem& item, TLink& link)
{
    // The match is on the exact class: an item of a class derived from TRoad does not find the
    // TRoad entry and falls through to the cases below.
    const auto found = Makers().find(std::type_index(typeid(item)));
    if (found != Makers().end() && found->second)
        return found->second(runTime, item, link);
    // Drawing items are values of the drawing's types; any other item is a
    // Drawable.
    if (auto* drawingItem = dynamic_cast<TDrawingItem*>(&item))
        return Loaded<TModuleVialtroDesign>(runTime.ModuleDesign, "VialtroDesign").ItemValue(link, *drawingItem);
    return Loaded<TModuleVialtroGraphics>(runTime.ModuleGraphics, "VialtroGraphics").DrawableValue(link, item);
}

}  // namespace vialtro
