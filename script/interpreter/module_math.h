#pragma once
// The module Math: constants and numeric functions over reals, bound to the
// external declarations of its text.
#include "script/interpreter/symbol_table.h"

namespace vialtro {

class TModuleMath : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;
    void BindVariable(TRunTimeServices& runTime, TVariable& variable) override;
};

}  // namespace vialtro
