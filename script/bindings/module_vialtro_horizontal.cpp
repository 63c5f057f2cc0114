/*
 * Resolves the members "terrain", "view" and "design" of a project's plan branch and hands each on
 * to the module that builds its value. HorizontalValue binds the bare project pointer, and
 * GetHorizontal turns it back into a live project at each read.
 */
#include "script/bindings/module_vialtro_horizontal.h"

#include "script/bindings/binding_support.h"
#include "script/bindings/live_objects.h"
#include "script/bindings/module_vialtro_design.h"
#include "script/bindings/module_vialtro_terrain.h"
#include "script/bindings/module_vialtro_view.h"

#include "core/error.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/grx.h"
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
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    // The name is only peeked at until it is recognised, so an unknown one leaves the link where
    // it stood.
    if (name != "terrain" && name != "view" && name != "design")
        return nullptr;
    link.MatchName();
    TProject& project = LiveProject(link.AsObject);
    if (name == "view")
        return ImportedModuleAs<TModuleVialtroView>(*this, "VialtroView")
            .ViewValue(link, dynamic_cast<TGrx*>(project.GetGrxByClass(ViewTypePlan)));
    if (name == "design") {
        TDrawing* drawing = DrawingOf(project);
        if (drawing == nullptr)
            return EmptyVariant(link);
        return ImportedModuleAs<TModuleVialtroDesign>(*this, "VialtroDesign").DesignValue(link, *drawing);
    }
    // A cast of null gives null, so a project without a terrain set takes the same way out as one
    // whose set has another class.
    auto* set = dynamic_cast<TTerrainSet*>(project.TerrainSet.get());
    if (set == nullptr)
        return EmptyVariant(link);
    return ImportedModuleAs<TModuleVialtroTerrain>(*this, "VialtroTerrain").TerrainSetValue(link, set);
}

}  // namespace vialtro
