#pragma once
// The module Strings: conversions, formatting, searching and editing of
// strings, bound to the external declarations of its text. Indexes count
// characters (bytes) from 0.
#include "script/interpreter/symbol_table.h"

#include <string>
#include <vector>

namespace vialtro {

class TValue;

class TModuleStrings : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;
    void BindVariable(TRunTimeServices& runTime, TVariable& variable) override;
};

// The items of a delimited text: blanks and control characters separate
// items as the delimiter does, double quotes enclose an item.
std::vector<std::string> SplitDelimitedText(const std::string& text, const std::string& delimiter);

// Fills the conversions of a format ("%d", "%-8.2f", "%1:s", "%*d" ...)
// from the values, each used as its kind allows; a conversion without a
// fitting value is a script error, never undefined behaviour.
std::string FormatScriptText(const std::string& format, const std::vector<TValue*>& arguments);

}  // namespace vialtro
