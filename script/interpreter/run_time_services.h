#pragma once
// What the value layer asks of the run time that executes a script: its
// output, its scope chain and current position, expression evaluation, with
// scopes, and the execution of a script function's body. The run time
// implements these; values, links and calls reach it only through here.
#include "script/interpreter/run_results.h"
#include "script/interpreter/token.h"

#include <string>

namespace vialtro {

class TParserExpression;
class TParserStatement;
class TSymbolTable;
class TValue;

// How a function body ended: by a return statement (with its value, which
// may be none) or by running to its end.
struct RFunctionBodyResult {
    bool Returned = false;
    TValue* Value = nullptr;
};

class TRunTimeServices {
public:
    virtual ~TRunTimeServices() = default;

    // The run's output: the text as it is (no line end added).
    virtual void StdOut(const std::string& text) = 0;

    // Where the run stopped and why; script errors fill it.
    virtual TRunResults& Results() = 0;
    // The statement being executed; none before any statement ran.
    virtual const TParserStatement* CurrentStatement() = 0;

    virtual TSymbolTable* CurrentScope() = 0;
    virtual void SetCurrentScope(TSymbolTable* scope) = 0;
    // The position of what executes now; empty before any statement ran.
    virtual TTokenLocation CurrentLocation() = 0;
    // The same without a copy, valid while it executes; none before any
    // statement ran.
    virtual const TTokenLocation* CurrentLocationPtr() = 0;

    // The value of an expression in the current scope.
    virtual TValue* Evaluate(const TParserExpression& expression) = 0;
    // A with-scope over a value, so that its members are visible by their
    // bare names, and its end. The value layer matches every EnterWith with
    // one LeaveWith, also when an error passes out in between.
    virtual void EnterWith(TValue* value) = 0;
    virtual void LeaveWith() = 0;

    // Executes the body of a script function in the current scope: pushes
    // the step-over flag (set exactly when the current command is step
    // over), raises the call level, executes the statement, and on a normal
    // end (also by a return statement) lowers the call level and pops the
    // flag again. Other errors pass out unchanged.
    virtual RFunctionBodyResult ExecuteFunctionBody(const TParserStatement& body) = 0;
};

}  // namespace vialtro
