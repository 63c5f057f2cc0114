/*
 * Evaluates formula text in one left-to-right pass, without building a syntax tree. The scanner
 * hands tokens to Eval, which keeps unfinished operators, functions, parentheses and list elements
 * on its own stack and folds them once precedence or a closing token allows. Names go to the
 * OnTranslate callback, which may lead back into Eval on the same evaluator when a cell holds a
 * formula; the error code and depth counter are shared by inner and outer runs. Helpers report
 * trouble by throwing, and Eval turns the exceptions into codes.
 */
#include "ui/kesgrid/eval.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>
#include <numbers>

namespace vialtro::kesgrid {

namespace {

// A failure of the value arithmetic: error eeFailure.
struct EEvalFailure {};
// An error with its own code, raised by a function (a division by 0 inside
// an operator).
struct EEvalCode {
    int32_t Code;
};

// Folds ASCII letters only and leaves other bytes alone, independent of the locale. Table names
// are stored in this form and looked up in it, which makes them case-insensitive.
std::string Upper(const std::string& s)
{
    std::string u = s;
    for (char& ch : u)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return u;
}

bool IsLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

TFixed4 ToFixed(double d)
{
    // Rounds to whole ten-thousandths: 1.23456 becomes 12346 units. The bound lies just under the
    // int64_t maximum (about 9.223e18), so the cast below cannot overflow.
    const double units = std::nearbyint(d * 10000.0);
    if (!std::isfinite(units) || std::fabs(units) > 9.2e18)
        throw EEvalFailure{};
    return TFixed4{static_cast<int64_t>(units)};
}

double FixedToDouble(TFixed4 f) { return static_cast<double>(f.Units) / 10000.0; }

// A value read as a real number: the empty value is 0, a string must be
// wholly a number; arrays and complex numbers fail.
double ToReal(const TFormulaValue& v)
{
    if (v.IsEmpty())
        return 0.0;
    if (const double* d = std::get_if<double>(&v.V))
        return *d;
    if (const TFixed4* f = std::get_if<TFixed4>(&v.V))
        return FixedToDouble(*f);
    if (const std::string* s = std::get_if<std::string>(&v.V)) {
        double d = 0;
        if (TextAsNumber(*s, d))
            return d;
    }
    throw EEvalFailure{};
}

std::complex<double> ToComplex(const TFormulaValue& v)
{
    if (const auto* z = std::get_if<std::complex<double>>(&v.V))
        return *z;
    return {ToReal(v), 0.0};
}

// The result stays complex even when its imaginary part is 0, so further arithmetic on it takes
// the complex branch of Combine.
TFormulaValue Normalised(std::complex<double> z)
{
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        throw EEvalFailure{};
    return TFormulaValue(z);
}

TFormulaValue Real(double d)
{
    // An overflow or an undefined result is a failed evaluation.
    if (!std::isfinite(d))
        throw EEvalFailure{};
    return TFormulaValue(d);
}

// Picks the method by the sign of the base, because the logarithm of a real number needs a
// positive argument.
TFormulaValue Power(const TFormulaValue& a, const TFormulaValue& b)
{
    if (a.IsComplex() || b.IsComplex())
        return Normalised(std::pow(ToComplex(a), ToComplex(b)));
    const double x = ToReal(a), y = ToReal(b);
    if (x > 0)
        return Real(std::exp(y * std::log(x)));
    // Log(0) must not be reached, so a zero base is answered here; 0^0 is 1.
    if (x == 0)
        return TFormulaValue(y != 0 ? 0.0 : 1.0);
    // A negative base with a whole exponent stays real: the cosine of pi times y is 1 for even and
    // -1 for odd y, so (-2)^3 is 8 * -1 = -8.
    if (std::floor(y) == y)
        return Real(std::pow(-x, y) * std::cos(std::numbers::pi * y));
    // A fractional exponent of a negative base leaves the real line. The principal value is built
    // from log(-x) and the angle pi: (-4)^0.5 is exp(0.5 * log 4 + i * pi / 2), about 2i.
    return Normalised(std::exp(std::complex<double>(y * std::log(-x), std::numbers::pi * y)));
}

// Applies an infix operator, trying the special type pairs before the general real arithmetic. The
// order of the tests matters, since ToReal would refuse a complex number and would turn numeric
// strings into numbers.
TFormulaValue Combine(char op, const TFormulaValue& a, const TFormulaValue& b)
{
    if (a.IsArray() || b.IsArray())
        throw EEvalFailure{};
    if (op == '^')
        return Power(a, b);
    // Two strings are joined even if both look like numbers: "2"+"3" is "23", while "2"+3 falls
    // through to ToReal and is 5.
    if (op == '+' && a.IsString() && b.IsString())
        return TFormulaValue(std::get<std::string>(a.V) + std::get<std::string>(b.V));
    if (a.IsComplex() || b.IsComplex()) {
        const std::complex<double> x = ToComplex(a), y = ToComplex(b);
        switch (op) {
        case '+': return Normalised(x + y);
        case '-': return Normalised(x - y);
        case '*': return Normalised(x * y);
        case '/':
            if (y == std::complex<double>(0, 0))
                throw EEvalCode{eeDivisionByZero};
            return Normalised(x / y);
        default: throw EEvalFailure{};
        }
    }
    const auto* fa = std::get_if<TFixed4>(&a.V);
    const auto* fb = std::get_if<TFixed4>(&b.V);
    // Two fixed decimals add and subtract exactly in integer units and stay fixed. Other
    // operators, or a mix with another type, go through double.
    if (fa && fb && (op == '+' || op == '-')) {
        int64_t r = 0;
        if (op == '+' ? __builtin_add_overflow(fa->Units, fb->Units, &r) : __builtin_sub_overflow(fa->Units, fb->Units, &r))
            throw EEvalFailure{};
        return TFormulaValue(TFixed4{r});
    }
    const double x = ToReal(a), y = ToReal(b);
    switch (op) {
    case '+': return Real(x + y);
    case '-': return Real(x - y);
    case '*': return Real(x * y);
    case '/':
        if (y == 0)
            throw EEvalCode{eeDivisionByZero};
        return Real(x / y);
    default: throw EEvalFailure{};
    }
}

TFormulaValue Unary(char op, const TFormulaValue& v)
{
    switch (op) {
    case '-':
        if (v.IsArray())
            throw EEvalFailure{};
        if (v.IsComplex())
            return TFormulaValue(-std::get<std::complex<double>>(v.V));
        if (const auto* f = std::get_if<TFixed4>(&v.V)) {
            // The smallest int64_t has no positive counterpart, so negating it would overflow.
            if (f->Units == std::numeric_limits<int64_t>::min())
                throw EEvalFailure{};
            return TFormulaValue(TFixed4{-f->Units});
        }
        return Real(-ToReal(v));
    case '+': return v;
    case '!': return {};
    default: throw EEvalFailure{};
    }
}

// Binding strength of the infix operators; a higher number binds tighter.
int Priority(char op)
{
    switch (op) {
    case '+':
    case '-': return 1;
    case '*':
    case '/': return 2;
    case '^': return 3;
    default: return 0;
    }
}

// Adds the elements of v to sum; round2 first rounds each to two decimals.
void AddToSum(const TFormulaValue& v, TFixed4& sum, bool round2, int depth)
{
    // Lists can hold lists, and this function calls itself for each level, so the depth is capped.
    if (depth > TEvaluator::MaxNesting)
        throw EEvalFailure{};
    if (v.IsArray()) {
        for (const TFormulaValue& item : v.Array().Items)
            AddToSum(item, sum, round2, depth + 1);
        return;
    }
    // Empty cells are skipped, but a text that is not a number makes ToReal throw, so a label
    // inside a summed range fails the whole sum.
    if (v.IsEmpty())
        return;
    double d = ToReal(v);
    if (round2)
        d = std::nearbyint(d * 100.0) / 100.0;
    // Each element is rounded to four decimals before it is added, which keeps binary fractions
    // from piling up: 0.1 and 0.2 add as 1000 + 2000 units. With round2, 1.234 twice gives 2.46
    // instead of 2.468.
    const TFixed4 f = ToFixed(d);
    if (__builtin_add_overflow(sum.Units, f.Units, &sum.Units))
        throw EEvalFailure{};
}

enum TEntryKind { ekOperand, ekUnary, ekInfix, ekParen, ekFunction, ekListElement };

// One slot of the evaluation stack; Kind decides which fields count. An infix entry keeps its left
// operand in Value and its operator in Op, a unary entry uses Op, and a function entry holds an
// index into FuncTable in Func.
struct TEntry {
    char Op = 0;
    TEntryKind Kind = ekOperand;
    TFormulaValue Value;
    int32_t Func = -1;
};

enum TTokenKind { tkNumber, tkString, tkName, tkOperator, tkOpen, tkClose, tkComma, tkEnd, tkInvalid };

struct TToken {
    TTokenKind Kind = tkEnd;
    std::string Text;
    double Number = 0;
};

// Reads the tokens of an expression one by one.
class TScanner {
public:
    explicit TScanner(const std::string& s) : FText(s) {}
    TToken Next()
    {
        while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t'))
            ++FPos;
        TToken t;
        // The end of the text gives the default token, whose kind is tkEnd; further calls give it
        // again.
        if (FPos >= FText.size())
            return t;
        const char ch = FText[FPos];
        const size_t start = FPos;
        if (IsDigit(ch)) {
            bool dot = false;
            ++FPos;
            // Takes at most one dot and no exponent. "1.2.3" is read as 1.2 and then an invalid
            // ".", and "1e3" as the number 1 followed by the name e3.
            while (FPos < FText.size() && (IsDigit(FText[FPos]) || (FText[FPos] == '.' && !dot))) {
                if (FText[FPos] == '.')
                    dot = true;
                ++FPos;
            }
            t.Kind = tkNumber;
            const char* first = FText.data() + start;
            const char* last = FText.data() + FPos;
            auto res = std::from_chars(first, last, t.Number);
            // A number too long for a double is a failed read.
            if (res.ec != std::errc() || !std::isfinite(t.Number))
                throw EEvalFailure{};
            return t;
        }
        if (ch == '"' || ch == '\'') {
            ++FPos;
            const size_t end = FText.find(ch, FPos);
            t.Kind = tkString;
            // A string without its closing quote runs to the end of the text and is accepted.
            // There are no escapes, but a string may contain the other kind of quote.
            if (end == std::string::npos) {
                t.Text = FText.substr(FPos);
                FPos = FText.size();
            } else {
                t.Text = FText.substr(FPos, end - FPos);
                FPos = end + 1;
            }
            return t;
        }
        if (IsLetter(ch)) {
            ++FPos;
            // The colon belongs to the name, so a range such as A1:C4 reaches the resolver as a
            // single token.
            while (FPos < FText.size() &&
                   (IsLetter(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == '_' || FText[FPos] == ':'))
                ++FPos;
            t.Kind = tkName;
            t.Text = FText.substr(start, FPos - start);
            return t;
        }
        ++FPos;
        t.Text = std::string(1, ch);
        switch (ch) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
        case '!': t.Kind = tkOperator; break;
        case '(': t.Kind = tkOpen; break;
        case ')': t.Kind = tkClose; break;
        case ',': t.Kind = tkComma; break;
        default: t.Kind = tkInvalid; break;
        }
        return t;
    }

private:
    // Held by reference: the text must outlive the scanner.
    const std::string& FText;
    size_t FPos = 0;
};

}  // namespace

// Callers may use value only when the result is true: for "12x" it has already been set to 12 when
// the check for leftover text fails.
bool TextAsNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // The function std::from_chars accepts a leading minus but no plus, so the plus is skipped by
    // hand; the next test then refuses "+" alone and "+-5".
    if (*first == '+')
        ++first;
    if (first == last || (*first == '-' && text[0] == '+'))
        return false;
    auto res = std::from_chars(first, last, value, std::chars_format::general);
    // The end pointer check demands that the whole text was used, and isfinite drops "inf" and
    // "nan", which from_chars reads as numbers.
    return res.ec == std::errc() && res.ptr == last && std::isfinite(value);
}

TCellValue ToCellValue(const TFormulaValue& v)
{
    if (const double* d = std::get_if<double>(&v.V))
        return TCellValue(*d);
    if (const TFixed4* f = std::get_if<TFixed4>(&v.V))
        return TCellValue(FixedToDouble(*f));
    if (const std::string* s = std::get_if<std::string>(&v.V))
        return TCellValue(*s);
    if (const auto* z = std::get_if<std::complex<double>>(&v.V)) {
        // Two numbers of 15 significant digits with signs and exponents need well under 80
        // characters. The plus flag always writes the sign of the second, as in "1.5-2i" or
        // "0+2i".
        char buf[80];
        std::snprintf(buf, sizeof buf, "%.15g%+.15gi", z->real(), z->imag());
        return TCellValue(std::string(buf));
    }
    if (v.IsArray()) {
        const TFormulaArray& a = v.Array();
        auto rows = std::make_shared<TCellArray>();
        for (int32_t r = 0; r < a.Rows; ++r) {
            std::vector<TCellValue> row;
            for (int32_t c = 0; c < a.Cols; ++c)
                row.push_back(ToCellValue(a.At(r, c)));
            rows->push_back(std::move(row));
        }
        return TCellValue(std::shared_ptr<const TCellArray>(std::move(rows)));
    }
    return {};
}

// Letters count in base 26 with A as 1, and the results are made zero-based: AB12 is 1 * 26 + 2 =
// 28, thus column 27, and row 11. When the shape is wrong, col and row are left untouched.
bool ParseCellReference(const std::string& name, int32_t& col, int32_t& row)
{
    size_t i = 0;
    int64_t c = 0;
    bool tooWide = false;
    while (i < name.size() && IsLetter(name[i])) {
        const char u = static_cast<char>(name[i] >= 'a' ? name[i] - 'a' + 'A' : name[i]);
        c = c * 26 + (u - 'A' + 1);
        // Clamping keeps the next multiplication within int64_t however long the name is. The flag
        // remembers the overflow, so the column ends as -1 and not as some clamped number.
        if (c > std::numeric_limits<int32_t>::max())
            tooWide = true, c = std::numeric_limits<int32_t>::max();
        ++i;
    }
    if (i == 0 || i == name.size())
        return false;
    int64_t r = 0;
    bool tooTall = false;
    for (; i < name.size(); ++i) {
        if (!IsDigit(name[i]))
            return false;
        r = r * 10 + (name[i] - '0');
        if (r > std::numeric_limits<int32_t>::max())
            tooTall = true, r = std::numeric_limits<int32_t>::max();
    }
    col = tooWide ? -1 : static_cast<int32_t>(c - 1);
    // Row 0, as in "A0", also gives -1.
    row = tooTall ? -1 : static_cast<int32_t>(r - 1);
    return true;
}

namespace {

// The value a formula reads from a cell: a plain text that is wholly a
// number as that number.
TFormulaValue CellFormulaValue(TCellData& cell)
{
    const TCellValue v = cell.Value();
    if (v.IsNumber())
        return TFormulaValue(v.Number());
    if (v.IsString()) {
        double d = 0;
        // Only typed text is turned into a number; a string computed by a formula stays a string,
        // so a cell with ="12" yields text.
        if (!(cell.Text().size() > 0 && cell.Text()[0] == '=') && TextAsNumber(v.String(), d))
            return TFormulaValue(d);
        return TFormulaValue(v.String());
    }
    if (v.IsArray()) {
        const TCellArray& rows = *std::get<std::shared_ptr<const TCellArray>>(v.V);
        auto a = std::make_shared<TFormulaArray>();
        a->Dimensions = 2;
        a->Rows = static_cast<int32_t>(rows.size());
        // The first row sets the width. Longer rows are cut and shorter ones filled with empty
        // values, so that Items holds exactly Rows * Cols entries, as At requires.
        a->Cols = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
        for (const auto& row : rows)
            for (int32_t c = 0; c < a->Cols; ++c) {
                const TCellValue& item = c < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(c)] : TCellValue();
                if (item.IsNumber())
                    a->Items.emplace_back(item.Number());
                else if (item.IsString())
                    a->Items.emplace_back(item.String());
                else
                    a->Items.emplace_back();
            }
        return TFormulaValue(std::shared_ptr<const TFormulaArray>(std::move(a)));
    }
    return {};
}

}  // namespace

int32_t ResolveCellName(TCells& cells, const std::string& id, TFormulaValue& val)
{
    const size_t colon = id.find(':');
    if (colon != std::string::npos) {
        int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        // Splits at the first colon; a second one, as in A1:B2:C3, lands in the right half and
        // makes it no reference.
        if (!ParseCellReference(id.substr(0, colon), c1, r1) || !ParseCellReference(id.substr(colon + 1), c2, r2))
            return trUnknown;
        if (!cells.InStore(c1, r1) || !cells.InStore(c2, r2))
            return trOutside;
        // Corners may come in any order: C4:A1 reads the same cells as A1:C4, four rows by three
        // columns.
        const TCellRect r = TCellRect{c1, r1, c2, r2}.Normalized();
        // Widened before the multiplication, since the product of two int32_t sides can exceed 32
        // bits.
        const int64_t count = int64_t(r.Right - r.Left + 1) * (r.Bottom - r.Top + 1);
        // A range over more than a million cells is refused rather than
        // built.
        if (count > 1'000'000)
            return trOutside;
        auto a = std::make_shared<TFormulaArray>();
        a->Dimensions = 2;
        a->Rows = r.Bottom - r.Top + 1;
        a->Cols = r.Right - r.Left + 1;
        a->Items.reserve(static_cast<size_t>(count));
        // Rows outside, columns inside: At finds an item at row * Cols + col.
        for (int32_t row = r.Top; row <= r.Bottom; ++row)
            for (int32_t col = r.Left; col <= r.Right; ++col) {
                TCellData* stored = cells.StoredCell(col, row);
                a->Items.push_back(stored ? CellFormulaValue(*stored) : CellFormulaValue(*cells.GetCellData(col, row)));
            }
        val = TFormulaValue(std::shared_ptr<const TFormulaArray>(std::move(a)));
        return trValue;
    }
    int32_t c = 0, r = 0;
    if (!ParseCellReference(id, c, r))
        return trUnknown;
    if (!cells.InStore(c, r))
        return trOutside;
    val = CellFormulaValue(*cells.GetCellData(c, r));
    return trValue;
}

// The callback keeps a reference to cells, so cells must live as long as the evaluator may call
// it. A resolver set earlier is replaced.
void BindCellResolver(TEvaluator& evaluator, TCells& cells)
{
    evaluator.OnTranslate = [&cells](const std::string& id, TFormulaValue& val) {
        return ResolveCellName(cells, id, val);
    };
}

TEvaluator::TEvaluator()
{
    FuncTable.reserve(16);
    VarTable.reserve(16);
    AddFunction("abs", [](const TFormulaValue& v) -> TFormulaValue {
        if (v.IsArray())
            throw EEvalFailure{};
        if (v.IsComplex())
            return TFormulaValue(std::abs(std::get<std::complex<double>>(v.V)));
        return TFormulaValue(std::fabs(ToReal(v)));
    });
    AddFunction("sum", [](const TFormulaValue& v) {
        TFixed4 sum;
        AddToSum(v, sum, false, 0);
        return TFormulaValue(sum);
    });
    AddFunction("sumfix2", [](const TFormulaValue& v) {
        TFixed4 sum;
        AddToSum(v, sum, true, 0);
        return TFormulaValue(sum);
    });
    AddConstant("pi", TFormulaValue(3.141592653589793));
}

TEvaluator::~TEvaluator() = default;

void TEvaluator::AddFunction(const std::string& name, std::function<TFormulaValue(const TFormulaValue&)> fn)
{
    if (FuncTable.size() == FuncTable.capacity())
        FuncTable.reserve(FuncTable.size() + 16);
    FuncTable.push_back({Upper(name), {}, std::move(fn)});
}

void TEvaluator::AddConstant(const std::string& name, TFormulaValue value)
{
    if (VarTable.size() == VarTable.capacity())
        VarTable.reserve(VarTable.size() + 16);
    VarTable.push_back({Upper(name), std::move(value)});
}

// The slot stack[top] is the operand being read and the entries below it wait for that operand.
// The flag present tells whether the slot is filled, which is what separates a unary from an infix
// operator and an implied multiplication from a plain parenthesis.
TFormulaValue TEvaluator::Eval(const std::string& expr)
{
    // An inner evaluation on this evaluator resets the shared code as well. Nothing is lost,
    // because the outer one stops at its first error and so still has eeNone when it calls the
    // resolver.
    FEvalError = eeNone;
    // Stops chains of formulas, including circular ones, that come back into this evaluator. It
    // returns before the counter is raised, so the guard has nothing to undo.
    if (FDepth >= MaxChain) {
        FEvalError = eeFailure;
        return TFormulaValue(0.0);
    }
    ++FDepth;
    struct TDepthGuard {
        int& D;
        ~TDepthGuard() { --D; }
    } guard{FDepth};

    std::vector<TEntry> stack(32);
    size_t top = 0;
    bool present = false;
    int nesting = 0;
    // Keeps the first error; later ones that follow from it do not replace its code.
    auto fail = [this](int32_t code) {
        if (FEvalError == eeNone)
            FEvalError = code;
    };
    auto grow = [&stack, &top]() {
        ++top;
        if (top >= stack.size())
            stack.resize(stack.size() + 32);
        // Clears the slot, which may still hold an entry from an earlier, already folded part.
        stack[top] = TEntry{};
    };
    // Applies the unary operators and functions waiting directly below an operand, innermost
    // first, and lowers top past them. In -2^2 the minus is used up when 2 arrives, so ^ finds -2
    // as its left operand.
    auto applyBelow = [this, &stack, &top](TFormulaValue v) {
        while (top > 0 && (stack[top - 1].Kind == ekUnary || stack[top - 1].Kind == ekFunction)) {
            const TEntry& e = stack[top - 1];
            v = e.Kind == ekUnary ? Unary(e.Op, v) : FuncTable[static_cast<size_t>(e.Func)].Fn(v);
            --top;
        }
        return v;
    };
    auto push = [&](TFormulaValue v) {
        if (present) {
            fail(eeOperandAfterOperand);
            return;
        }
        stack[top].Value = applyBelow(std::move(v));
        stack[top].Kind = ekOperand;
        present = true;
    };
    auto handleOperator = [&](char op) {
        if (present) {
            if (op == '!') {
                fail(eeBangBetweenOperands);
                return;
            }
            // + - * / group from the left, ^ from the right.
            const int p = Priority(op);
            // Folds what binds tighter, or equally for the left-grouping operators. In 8-3-2 the
            // second minus first folds 8-3 into 5; in 2^3^2 the first ^ waits, giving 2^9 = 512.
            while (top > 0 && stack[top - 1].Kind == ekInfix &&
                   (Priority(stack[top - 1].Op) > p || (op != '^' && Priority(stack[top - 1].Op) == p))) {
                stack[top - 1].Value = Combine(stack[top - 1].Op, stack[top - 1].Value, stack[top].Value);
                --top;
            }
            stack[top].Kind = ekInfix;
            stack[top].Op = op;
        } else {
            stack[top].Kind = ekUnary;
            stack[top].Op = op;
        }
        grow();
        present = false;
    };
    // The closer: ')' , ',' or 0 for the end.
    auto reduce = [&](char closer) {
        if (!present)
            fail(eeMissingOperand);
        for (;;) {
            if (top == 0) {
                if (closer == ')')
                    fail(eeUnopenedParenthesis);
                break;
            }
            TEntry& below = stack[top - 1];
            if (below.Kind == ekUnary) {
                below.Value = Unary(below.Op, stack[top].Value);
                below.Kind = ekOperand;
                --top;
            } else if (below.Kind == ekInfix) {
                below.Value = Combine(below.Op, below.Value, stack[top].Value);
                below.Kind = ekOperand;
                --top;
            } else if (below.Kind == ekFunction) {
                below.Value = FuncTable[static_cast<size_t>(below.Func)].Fn(stack[top].Value);
                below.Kind = ekOperand;
                --top;
            } else if (below.Kind == ekParen) {
                if (closer == ',')
                    break;
                if (closer == ')') {
                    TFormulaValue v = std::move(stack[top].Value);
                    --top;
                    --nesting;
                    // The closed parenthesis is now an operand itself, so a function or sign
                    // before it applies at once: in sum(1,2) the list reaches the function here.
                    stack[top].Value = applyBelow(std::move(v));
                    stack[top].Kind = ekOperand;
                    break;
                }
                fail(eeUnclosedParenthesis);
                break;
            } else if (below.Kind == ekListElement) {
                if (closer == ',')
                    break;
                // Gathers the run of elements below the last one into a single array, stored in
                // the lowest slot. The loop then goes on, so the enclosing parenthesis is handled
                // in the next round.
                size_t i = top - 1;
                while (i > 0 && stack[i - 1].Kind == ekListElement)
                    --i;
                auto a = std::make_shared<TFormulaArray>();
                a->Dimensions = 1;
                a->Rows = 1;
                a->Cols = static_cast<int32_t>(top - i + 1);
                for (size_t k = i; k <= top; ++k)
                    a->Items.push_back(std::move(stack[k].Value));
                stack[i].Value = TFormulaValue(std::shared_ptr<const TFormulaArray>(std::move(a)));
                stack[i].Kind = ekOperand;
                top = i;
            } else {
                break;
            }
            if (FEvalError != eeNone)
                break;
        }
        // The folded result counts as an operand, so (3)(4) multiplies and gives 12.
        present = true;
    };
    auto handleComma = [&]() {
        // A missing element before a comma becomes an empty value, so (1,,2) has three elements.
        // Nothing is filled in before a closing parenthesis, so (1,) fails with eeMissingOperand.
        if (!present)
            push(TFormulaValue());
        reduce(',');
        stack[top].Kind = ekListElement;
        grow();
        present = false;
    };
    auto handleName = [&](const std::string& name) {
        TFormulaValue v;
        const std::string upper = Upper(name);
        if (OnTranslate) {
            const int32_t known = OnTranslate(name, v);
            // A formula read through the name failed: this one fails too.
            if (FEvalError != eeNone)
                return;
            if (known == trValue) {
                push(std::move(v));
                return;
            }
            if (known == trFunction)
                throw EEvalFailure{};
            // The name sumfix2 parses as column 235575441, row 1. When the resolver calls such a
            // name outside the sheet, the tables get their chance before it counts as an error.
            if (known == trOutside) {
                const bool named =
                    std::any_of(FuncTable.begin(), FuncTable.end(), [&](const TFuncEntry& f) { return f.Name == upper; }) ||
                    std::any_of(VarTable.begin(), VarTable.end(), [&](const TVarEntry& c) { return c.Name == upper; });
                if (!named) {
                    fail(eeFailure);
                    return;
                }
            }
        }
        for (size_t i = 0; i < FuncTable.size(); ++i)
            if (FuncTable[i].Name == upper) {
                // No multiplication is implied before a name: 2abs(3) is an error although 2(3) is
                // not.
                if (present) {
                    fail(eeOperandAfterOperand);
                    return;
                }
                stack[top].Kind = ekFunction;
                // The function waits on the stack until its operand is complete; parentheses are
                // not required, so "abs 5" works too.
                stack[top].Func = static_cast<int32_t>(i);
                grow();
                present = false;
                return;
            }
        for (const TVarEntry& c : VarTable)
            if (c.Name == upper) {
                push(c.Value);
                return;
            }
        fail(eeUnknownName);
    };

    try {
        TScanner scanner(expr);
        for (;;) {
            const TToken t = scanner.Next();
            switch (t.Kind) {
            case tkNumber: push(TFormulaValue(t.Number)); break;
            case tkString: push(TFormulaValue(t.Text)); break;
            case tkOpen:
                // Stacked as an ordinary *, so precedence holds: 2(3+4)^2 is 2 * 49 = 98.
                if (present)
                    handleOperator('*');
                if (++nesting > MaxNesting) {
                    fail(eeFailure);
                    break;
                }
                stack[top].Kind = ekParen;
                grow();
                present = false;
                break;
            case tkClose:
                if (present)
                    reduce(')');
                else
                    fail(eeMissingOperand);
                break;
            case tkOperator: handleOperator(t.Text[0]); break;
            case tkComma: handleComma(); break;
            case tkName: handleName(t.Text); break;
            case tkEnd: reduce(0); break;
            case tkInvalid: fail(eeInvalidCharacter); break;
            }
            if (FEvalError != eeNone || t.Kind == tkEnd)
                break;
        }
    } catch (const EEvalCode& e) {
        fail(e.Code);
    } catch (const EEvalFailure&) {
        fail(eeFailure);
    } catch (const std::exception&) {
        fail(eeFailure);
    }
    // After an error the stack may hold a half-finished value, so 0 is returned in its place.
    // After success everything is folded and top is 0.
    if (FEvalError != eeNone)
        return TFormulaValue(0.0);
    return stack[top].Value;
}

// On failure result is left as it was, and the code remains readable through EvalError.
bool TEvaluator::Evaluate(const std::string& expression, TCellData&, TCellValue& result)
{
    const TFormulaValue v = Eval(expression);
    if (FEvalError != eeNone)
        return false;
    result = ToCellValue(v);
    return true;
}

}  // namespace vialtro::kesgrid
