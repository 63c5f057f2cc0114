#pragma once
// The script module VialtroView: the plan view of a project, where it
// looks, its scale, the items it shows and the items selected in it.
// Writing the position or the scale moves the view at once.
#include "script/interpreter/symbol_table.h"

#include <string>

namespace vialtro {

class TGrx;
class TLink;

class TModuleVialtroView : public TSymbolTable {
public:
    TModuleVialtroView(std::string name, TSymbolTable* parent) : TSymbolTable(std::move(name), parent) {}

    // A View value bound to the view; none for a project without a plan
    // view, whose members then fail with "No plan view".
    TValue* ViewValue(TLink& link, TGrx* view);
    TValue* GetView(TLink& link);
};

}  // namespace vialtro
