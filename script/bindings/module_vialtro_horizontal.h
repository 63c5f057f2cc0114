#pragma once
// The script module VialtroHorizontal: a project's plan branch, through
// which scripts reach the project's plan view, plan drawing and terrains.
#include "script/interpreter/symbol_table.h"

#include <string>

namespace vialtro {

class TLink;

class TModuleVialtroHorizontal : public TSymbolTable {
public:
    TModuleVialtroHorizontal(std::string name, TSymbolTable* parent) : TSymbolTable(std::move(name), parent) {}

    // The value of a project's plan branch.
    TValue* HorizontalValue(TLink& link, void* project);
    TValue* GetHorizontal(TLink& link);
};

}  // namespace vialtro
