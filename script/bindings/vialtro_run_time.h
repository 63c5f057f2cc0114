#pragma once
// The program's script run time: the plain run time with the program
// modules, which scripts load by importing VialtroRoot (or one of the
// others) from the program's script library.
#include "script/interpreter/run_time.h"

#include <functional>

namespace vialtro {

class TProject;

class TVialtroRunTime : public TRunTime {
public:
    explicit TVialtroRunTime(bool monitor = false) : TRunTime(monitor) {}

    // The plain run time's modules, then the program modules.
    void Initialize() override;
    std::unique_ptr<TRunTime> NewMonitor() const override;
    // Also the project and the program modules of the other run time, so
    // that native code reached from the monitor finds them.
    void CopyFrom(TRunTime& runTime) override;

    // The project a host runs the script for: the root module's current
    // project ("project") when a script loads it. Not owned.
    TProject* CurrentProject = nullptr;
    // A window's run asks its window for the project at each read of
    // "project" instead: the project that window shows then, or none once
    // it closed, so that a run paused over a closing project never reads
    // the project that went.
    std::function<TProject*()> HostProject;

    // Each set when a script first loads the module.
    TSymbolTable* ModuleRoot = nullptr;
    TSymbolTable* ModuleGraphics = nullptr;
    TSymbolTable* ModuleView = nullptr;
    TSymbolTable* ModuleDesign = nullptr;
    TSymbolTable* ModuleTerrain = nullptr;
    TSymbolTable* ModuleRoad = nullptr;
    TSymbolTable* ModuleHorizontal = nullptr;
    TSymbolTable* ModuleAttach = nullptr;
};

}  // namespace vialtro
