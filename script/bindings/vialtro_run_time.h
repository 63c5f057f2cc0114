#pragma once
// The program's script run time: the plain run time with the program
// modules, which scripts load by importing VialtroRoot (or one of the
// others) from the program's script library.
#include "script/interpreter/run_time.h"

#include <functional>
#include <memory>

namespace vialtro {

class TProject;
class TScriptRunStep;

class TVialtroRunTime : public TRunTime {
public:
    explicit TVialtroRunTime(bool monitor = false);
    ~TVialtroRunTime() override;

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

    // What each run changes in a project is one step of its history.
    const std::unique_ptr<TScriptRunStep> RunStep;

    // Each set when a script first loads the module.
    TSymbolTable* ModuleRoot = nullptr;
    TSymbolTable* ModuleGraphics = nullptr;
    TSymbolTable* ModuleView = nullptr;
    TSymbolTable* ModuleDesign = nullptr;
    TSymbolTable* ModuleTerrain = nullptr;
    TSymbolTable* ModuleRoad = nullptr;
    TSymbolTable* ModuleHorizontal = nullptr;
    TSymbolTable* ModuleAttach = nullptr;

protected:
    void RunBegins() override;
    void RunEnds() noexcept override;
};

}  // namespace vialtro
