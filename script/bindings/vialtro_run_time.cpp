/*
 * Adds the program's modules to the script run time and brackets a run with a history step.
 * Initialize registers a factory and a pointer slot under each module name, RunBegins and RunEnds
 * open and close the step, and CopyFrom hands the loaded modules to another run time, such as a
 * monitor.
 */
#include "script/bindings/vialtro_run_time.h"

#include "script/bindings/module_vialtro_attach.h"
#include "script/bindings/module_vialtro_design.h"
#include "script/bindings/module_vialtro_graphics.h"
#include "script/bindings/module_vialtro_horizontal.h"
#include "script/bindings/module_vialtro_road.h"
#include "script/bindings/module_vialtro_root.h"
#include "script/bindings/module_vialtro_terrain.h"
#include "script/bindings/module_vialtro_view.h"
#include "script/bindings/script_run_step.h"

#include "core/log.h"
#include "core/main_thread_call.h"

namespace vialtro {

TVialtroRunTime::TVialtroRunTime(bool monitor) : TRunTime(monitor), RunStep(std::make_unique<TScriptRunStep>()) {}

// Defined here because the header only declares TScriptRunStep, and a unique_ptr needs the
// complete type to destroy it.
TVialtroRunTime::~TVialtroRunTime() = default;

void TVialtroRunTime::RunBegins() { RunStep->Begin(RunName, RunSerial); }

// An exception leaving a noexcept function would end the program, so failures of the step stop
// here: standard ones are logged, others dropped.
void TVialtroRunTime::RunEnds() noexcept
{
    try {
        // With a runner set, the step is closed on the main thread; otherwise on the calling one.
        if (MainThreadRunnerSet())
            RunOnMainThread([this] { RunStep->End(); });
        else
            RunStep->End();
    } catch (const std::exception& failure) {
        LogLine(std::string("Script run's step: ") + failure.what());
    } catch (...) {
    }
}

void TVialtroRunTime::Initialize()
{
    TRunTime::Initialize();
    // The factory reads CurrentProject when it is called, not when it is registered.
    AddBinding("VialtroRoot", [this](const std::string& name) -> std::unique_ptr<TSymbolTable> {
        auto root = std::make_unique<TModuleVialtroRoot>(name, nullptr);
        root->CurrentProject = CurrentProject;
        return root;
    }, msTextOnly, &ModuleRoot);
    AddBinding("VialtroGraphics", ModuleClassOf<TModuleVialtroGraphics>(), msTextOnly, &ModuleGraphics);
    AddBinding("VialtroView", ModuleClassOf<TModuleVialtroView>(), msTextOnly, &ModuleView);
    AddBinding("VialtroDesign", ModuleClassOf<TModuleVialtroDesign>(), msTextOnly, &ModuleDesign);
    AddBinding("VialtroTerrain", ModuleClassOf<TModuleVialtroTerrain>(), msTextOnly, &ModuleTerrain);
    AddBinding("VialtroRoad", ModuleClassOf<TModuleVialtroRoad>(), msTextOnly, &ModuleRoad);
    AddBinding("VialtroHorizontal", ModuleClassOf<TModuleVialtroHorizontal>(), msTextOnly, &ModuleHorizontal);
    AddBinding("VialtroAttach", ModuleClassOf<TModuleVialtroAttach>(), msTextOnly, &ModuleAttach);
}

std::unique_ptr<TRunTime> TVialtroRunTime::NewMonitor() const { return std::make_unique<TVialtroRunTime>(true); }

void TVialtroRunTime::CopyFrom(TRunTime& runTime)
{
    // The base part is copied from any run time, the rest only from one of this class.
    TRunTime::CopyFrom(runTime);
    auto* other = dynamic_cast<TVialtroRunTime*>(&runTime);
    if (other == nullptr)
        return;
    CurrentProject = other->CurrentProject;
    HostProject = other->HostProject;
    // Only pointers are shared, so the modules must outlive their use here. RunStep is not copied.
    ModuleRoot = other->ModuleRoot;
    ModuleGraphics = other->ModuleGraphics;
    ModuleView = other->ModuleView;
    ModuleDesign = other->ModuleDesign;
    ModuleTerrain = other->ModuleTerrain;
    ModuleRoad = other->ModuleRoad;
    ModuleHorizontal = other->ModuleHorizontal;
    ModuleAttach = other->ModuleAttach;
}

}  // namespace vialtro
