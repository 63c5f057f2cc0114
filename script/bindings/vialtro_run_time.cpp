#include "script/bindings/vialtro_run_time.h"

#include "script/bindings/module_vialtro_attach.h"
#include "script/bindings/module_vialtro_graphics.h"
#include "script/bindings/module_vialtro_horizontal.h"
#include "script/bindings/module_vialtro_root.h"
#include "script/bindings/module_vialtro_terrain.h"

namespace vialtro {

void TVialtroRunTime::Initialize()
{
    TRunTime::Initialize();
    AddBinding("VialtroRoot", [this](const std::string& name) -> std::unique_ptr<TSymbolTable> {
        auto root = std::make_unique<TModuleVialtroRoot>(name, nullptr);
        root->CurrentProject = CurrentProject;
        return root;
    }, msTextOnly, &ModuleRoot);
    AddBinding("VialtroGraphics", ModuleClassOf<TModuleVialtroGraphics>(), msTextOnly, &ModuleGraphics);
    AddBinding("VialtroTerrain", ModuleClassOf<TModuleVialtroTerrain>(), msTextOnly, &ModuleTerrain);
    AddBinding("VialtroHorizontal", ModuleClassOf<TModuleVialtroHorizontal>(), msTextOnly, &ModuleHorizontal);
    AddBinding("VialtroAttach", ModuleClassOf<TModuleVialtroAttach>(), msTextOnly, &ModuleAttach);
}

}  // namespace vialtro
