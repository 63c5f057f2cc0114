#pragma once
// The program's script run time: the plain run time with the program
// modules, which scripts load by importing VialtroRoot (or one of the
// others) from the program's script library.
#include "script/interpreter/run_time.h"

namespace vialtro {

class TVialtroRunTime : public TRunTime {
public:
    // The plain run time's modules, then the program modules.
    void Initialize() override;

    // Each set when a script first loads the module.
    TSymbolTable* ModuleRoot = nullptr;
    TSymbolTable* ModuleGraphics = nullptr;
    TSymbolTable* ModuleTerrain = nullptr;
    TSymbolTable* ModuleHorizontal = nullptr;
};

}  // namespace vialtro
