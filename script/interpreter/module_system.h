#pragma once
// The module System: the basic types of the language, created in code, and
// the functions its declaration text declares external (output, inspection
// of values and types, module information, random numbers, timers).
#include "script/interpreter/symbol_table.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TModuleSystem : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;
    void Initialize(TRunTimeServices& runTime) override;
    void BindVariable(TRunTimeServices& runTime, TVariable& variable) override;
};

// The description of a type that inspectType, listType and findType write.
std::string DescribeType(const TType* type);

// The pseudo-random generator of scripts: one 32-bit seed per process that
// fully determines the sequence.
int32_t ScriptRandomSeed();
void SetScriptRandomSeed(int32_t seed);
// The next number, at least 0 and less than 1.
double ScriptRandom();

}  // namespace vialtro
