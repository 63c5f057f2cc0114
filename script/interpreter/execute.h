#pragma once
// The evaluation of an expression node against a run time.
namespace vialtro {

class TParserExpression;
class TRunTime;
class TValue;

// The value of the expression, made on the run time's heap or read from a
// variable, field or list element. The operands are evaluated left before
// right (both sides of "and" and "or" too), each held against the
// collection while the next one runs. On an error the run time's position
// is left at the innermost expression being evaluated.
TValue* EvaluateExpression(TRunTime& runTime, const TParserExpression& expression);

}  // namespace vialtro
