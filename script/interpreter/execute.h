#pragma once
// The evaluation of an expression node against a run time.
namespace vialtro {

class TParserExpression;
class TRunTime;
class TType;
class TValue;

// The value of the expression, made on the run time's heap or read from a
// variable, field or list element. The operands are evaluated left before
// right (both sides of "and" and "or" too), each held against the
// collection while the next one runs. On an error the run time's position
// is left at the innermost expression being evaluated.
TValue* EvaluateExpression(TRunTime& runTime, const TParserExpression& expression);

// The static type of the expression for the type pass, or none when it is
// not known (arithmetic has none). Nothing is evaluated: a name answers its
// type, the type of its variable's value or the variable's static type; an
// index, member or call answers the element, member or return type of its
// operand's static type. A call of a structure type (a constructor) answers
// the structure. The run time's position is left at the innermost
// expression on an error.
TType* EvaluateType(TRunTime& runTime, const TParserExpression& expression);

}  // namespace vialtro
