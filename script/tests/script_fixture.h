#pragma once
// A small run time for the tests of the value layer: a System module with the
// basic types, a heap, and an evaluator of expressions that asks the value
// classes for every operator, as the interpreter does.
#include "script/interpreter/compound_values.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/parser.h"
#include "script/interpreter/run_time_services.h"
#include "script/interpreter/scanner.h"
#include "script/interpreter/symbol_table.h"
#include "script/interpreter/syntax_tree.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro::test {

class TTestRunTime : public TRunTimeServices {
public:
    TTestRunTime();
    ~TTestRunTime() override;

    void StdOut(const std::string& text) override { Output += text; }
    TRunResults& Results() override { return RunResults; }
    const TParserStatement* CurrentStatement() override { return Statement; }
    TSymbolTable* CurrentScope() override { return Scope; }
    void SetCurrentScope(TSymbolTable* scope) override { Scope = scope; }
    TTokenLocation CurrentLocation() override { return Location; }
    const TTokenLocation* CurrentLocationPtr() override { return &Location; }
    TValue* Evaluate(const TParserExpression& expression) override;
    void EnterWith(TValue* value) override { Withs.push_back(value); }
    void LeaveWith() override { Withs.pop_back(); }
    RFunctionBodyResult ExecuteFunctionBody(const TParserStatement& body) override;

    // The expression text evaluated: its write text, or "error: " and the
    // message of the script error it raised.
    std::string Run(const std::string& text);
    TValue* EvaluateText(const std::string& text);
    // A script function declared in the module from the text of its
    // declaration ("def f(a, b: Integer): Integer\r  return a + b").
    TType* DeclareFunction(const std::string& text, TType* functionOf = nullptr);
    TVariable* Let(const std::string& name, TValue* value);
    TType* ListOf(TType* element);

    std::unique_ptr<TSymbolTable> System;
    std::unique_ptr<TSymbolTable> Module;
    std::unique_ptr<THeap> Heap;
    TSymbolTable* Scope = nullptr;
    std::vector<TValue*> Withs;
    std::string Output;
    TRunResults RunResults;
    const TParserStatement* Statement = nullptr;
    TTokenLocation Location;
    int Evaluations = 0;
    std::vector<std::unique_ptr<TParserDefModule>> Trees;
    std::vector<TParserExpressionPtr> Expressions;
};

}  // namespace vialtro::test
