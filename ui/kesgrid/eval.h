#pragma once
// The formula language of the spreadsheet grid. A cell whose text begins
// with "=" holds a formula; the evaluator computes the text after the "=".
//
// The language: numbers (digits with at most one "."), strings in double or
// single quotes, names (a letter, then letters, digits, "_" and ":"), the
// operators + - * / ^ and !, parentheses, comma lists, the functions abs,
// sum and sumfix2 and the constant pi. Names are looked up first through
// the resolver the user of the evaluator sets (the grid's resolver reads
// cell references such as B3 and ranges such as A1:C4), then among the
// functions and then among the constants; names are case-insensitive.
//
// + - * / group from the left, ^ from the right; a unary operator or a
// function applies at once to the operand that follows it, so -2^2 is 4 and
// 2(3+4) is 14. A comma list is a one-dimensional array (indexed from 1), a
// range a two-dimensional one (row offset, column offset from its top-left
// cell, indexed from 0).
//
// Every failure stops the evaluation with a code in EvalError (see
// TEvalErrorCode) and the result 0; the grid then shows "*****". Parentheses
// nested deeper than MaxNesting and formulas reading formulas deeper than
// MaxChain are errors (eeFailure), so no input can exhaust the stack.
#include "ui/kesgrid/cells.h"

#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vialtro::kesgrid {

enum TEvalErrorCode : int32_t {
    eeNone = 0,
    eeDivisionByZero = 1,
    eeMissingOperand = 2,
    eeOperandAfterOperand = 3,
    eeBangBetweenOperands = 4,
    eeUnclosedParenthesis = 5,
    eeUnopenedParenthesis = 6,
    eeInvalidCharacter = 7,
    eeUnknownName = 8,
    eeFailure = 9,
};

// A fixed-point decimal with four decimal places (the sums), held as ten
// thousandths.
struct TFixed4 {
    int64_t Units = 0;
    bool operator==(const TFixed4&) const = default;
};

struct TFormulaArray;

// A value of the formula language.
struct TFormulaValue {
    std::variant<std::monostate, double, TFixed4, std::string, std::complex<double>,
                 std::shared_ptr<const TFormulaArray>>
        V;
    TFormulaValue() = default;
    TFormulaValue(double d) : V(d) {}
    TFormulaValue(TFixed4 f) : V(f) {}
    TFormulaValue(std::string s) : V(std::move(s)) {}
    TFormulaValue(std::complex<double> z) : V(z) {}
    TFormulaValue(std::shared_ptr<const TFormulaArray> a) : V(std::move(a)) {}
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(V); }
    bool IsString() const { return std::holds_alternative<std::string>(V); }
    bool IsArray() const { return std::holds_alternative<std::shared_ptr<const TFormulaArray>>(V); }
    bool IsComplex() const { return std::holds_alternative<std::complex<double>>(V); }
    const TFormulaArray& Array() const { return *std::get<std::shared_ptr<const TFormulaArray>>(V); }
};

// A list (one dimension, Rows 1) or a range (two dimensions), items row by
// row.
struct TFormulaArray {
    int Dimensions = 1;
    int32_t Rows = 0;
    int32_t Cols = 0;
    std::vector<TFormulaValue> Items;
    const TFormulaValue& At(int32_t row, int32_t col) const { return Items[static_cast<size_t>(row * Cols + col)]; }
};

// What a resolver says of a name. trOutside: a cell reference outside the
// sheet, never read; it fails the evaluation unless the name is also one of
// the evaluator's functions or constants (sumfix2 has the shape of a
// reference).
enum TTranslateResult : int32_t { trOutside = -1, trUnknown = 0, trFunction = 1, trValue = 2 };
using TransProc = std::function<int32_t(const std::string& id, TFormulaValue& val)>;

// The cell value of a formula result: a fixed decimal or a whole number as
// a number, a complex number as its text, an array as rows of values.
TCellValue ToCellValue(const TFormulaValue& v);
// A text that is wholly a number ('.' decimals, optional sign): that number.
bool TextAsNumber(const std::string& text, double& value);
// The column and row of a cell reference (letters, then digits, nothing
// after): false when the name has not that shape. The column or row may lie
// outside any sheet (very long letters give a column below 0).
bool ParseCellReference(const std::string& name, int32_t& col, int32_t& row);

class TEvaluator : public TCellEvaluator {
public:
    static constexpr int MaxNesting = 256;
    static constexpr int MaxChain = 64;

    TEvaluator();
    ~TEvaluator() override;

    // Does nothing: an evaluation keeps nothing between calls.
    void Clear() {}
    // The value of an expression (the text after "="); after an error the
    // integer 0, with its code in EvalError.
    TFormulaValue Eval(const std::string& expr);
    int32_t EvalError() const { return FEvalError; }

    // TCellEvaluator: a formula cell's text after the "=".
    bool Evaluate(const std::string& expression, TCellData& cell, TCellValue& result) override;

    TransProc OnTranslate;

    int32_t FuncCount() const { return static_cast<int32_t>(FuncTable.size()); }
    int32_t VarCount() const { return static_cast<int32_t>(VarTable.size()); }

private:
    struct TFuncEntry {
        std::string Name;
        std::string Name2;
        std::function<TFormulaValue(const TFormulaValue&)> Fn;
    };
    struct TVarEntry {
        std::string Name;
        TFormulaValue Value;
    };
    void AddFunction(const std::string& name, std::function<TFormulaValue(const TFormulaValue&)> fn);
    void AddConstant(const std::string& name, TFormulaValue value);

    std::vector<TFuncEntry> FuncTable;
    std::vector<TVarEntry> VarTable;
    int32_t FEvalError = 0;
    // Evaluations under way, one inside the other (formulas reading formulas).
    int FDepth = 0;
};

// The grid's resolver over a store: a range A1:C4 or a cell reference gives
// the cells' values (trValue); a reference outside the store trOutside; a
// name of any other shape trUnknown. A plain text that is wholly a number
// is read as that number, so typed numbers add up.
int32_t ResolveCellName(TCells& cells, const std::string& id, TFormulaValue& val);
// Binds ResolveCellName over cells to the evaluator.
void BindCellResolver(TEvaluator& evaluator, TCells& cells);

}  // namespace vialtro::kesgrid
