#pragma once
// The script module VialtroAttach: a script attaches itself to a project or
// to a project's plan branch and then reaches its parts through short
// variables.
#include "script/interpreter/symbol_table.h"

#include <string>

namespace vialtro {

class TLink;
class TProject;

class TModuleVialtroAttach : public TSymbolTable {
public:
    TModuleVialtroAttach(std::string name, TSymbolTable* parent) : TSymbolTable(std::move(name), parent) {}

    void BindVariable(TRunTimeServices& runTime, TVariable& variable) override;

    TValue* GetHorizontal(TLink& link);
    TValue* GetTerrain(TLink& link);
    TValue* GetDesign(TLink& link);

    // The project attached, or the project whose plan branch is attached
    // (Branch set). Not owned; checked against the open projects at use.
    TProject* Project = nullptr;
    bool Branch = false;
};

}  // namespace vialtro
