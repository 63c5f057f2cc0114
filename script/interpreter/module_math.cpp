/*
 * Gives native behaviour to the external declarations of a script module: four names become real
 * constants, and the others are looked up in a table of procedures. BindVariable joins them one
 * variable at a time, putting a lambda on the variable's value or on its function type. When the
 * script calls one, the lambda reads its arguments from the link and returns a value created
 * through that same link. Arguments outside a function's domain, such as ln(-1), give NaN or an
 * infinity instead of a script error, while a digit outside roundTo's range raises one.
 */
#include "script/interpreter/module_math.h"

#include "script/interpreter/compound_values.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/value.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <map>

namespace vialtro {

namespace {

using TProc = TExecuteProc;

double RealArg(TLink& link, int index) { return link.GetArgument(index)->Value->ToRealEx(); }

// A real towards a 32-bit integer, wrapping what does not fit.
int32_t Wrap32(double value)
{
    // NaN and the infinities have no remainder to wrap, and casting them to an integer would be
    // undefined, so they get the lowest 32-bit value.
    if (!std::isfinite(value))
        return std::numeric_limits<int32_t>::min();
    // The remainder lies strictly within 2^32 of zero, so the cast to int64_t is defined and the
    // one to uint32_t does the wrapping: 4294967301.0 becomes 5 and 3000000000.0 becomes
    // -1294967296.
    const double wrapped = std::fmod(value, 4294967296.0);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(wrapped)));
}

// Halves to the even neighbour.
double RoundHalfEven(double x)
{
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // put back for the rest of the program. 2.5 gives 2 and 3.5 gives 4.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    std::fesetround(previous);
    return r;
}

// Whole exponents are handled by repeated squaring, which also works for negative bases; others go
// through exp and Ln's domain. The zero exponent is tested first, so even a NaN base gives 1.
double Power(double base, double exponent)
{
    if (exponent == 0.0)
        return 1.0;
    if (base == 0.0 && exponent > 0.0)
        return 0.0;
    if (std::floor(exponent) == exponent && std::fabs(exponent) <= 2147483647.0) {
        int64_t n = static_cast<int64_t>(std::fabs(exponent));
        double result = 1.0;
        double factor = base;
        // Each binary digit of n that is 1 multiplies in the current square. For 2 to the 10th, n
        // is 1010 in binary, so the squares 4 and 256 are taken and give 1024.
        while (n > 0) {
            if (n & 1)
                result *= factor;
            factor *= factor;
            n >>= 1;
        }
        return exponent < 0 ? 1.0 / result : result;
    }
    // A fractional exponent of a negative base has no real result.
    if (base < 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    return std::exp(exponent * std::log(base));
}

double Ln(double x)
{
    // Matches negative zero too, since -0.0 == 0.0.
    if (x == 0.0)
        return -std::numeric_limits<double>::infinity();
    if (x < 0.0 || std::isnan(x))
        return std::numeric_limits<double>::quiet_NaN();
    return std::log(x);
}

TValue* Real(TLink& link, double value) { return link.CreateReal(value); }

// Takes a plain function pointer, so a lambda given to it in the table must not capture anything.
TProc Unary(double (*f)(double))
{
    return [f](TLink& link) { return Real(link, f(RealArg(link, 0))); };
}

TProc Scaled(double factor)
{
    return [factor](TLink& link) { return Real(link, RealArg(link, 0) * factor); };
}

// Returns the largest or smallest item as a real. An empty list gives a variant made from a null
// pointer, not a number, and one NaN item makes the whole result NaN.
TValue* ListExtreme(TLink& link, bool maximum)
{
    TValue* value = link.GetArgument(0)->Value->Read();
    TAsList* list = value->AsListEx();
    const int32_t count = list->GetCount();
    if (count == 0)
        return link.CreateVariant(nullptr);
    constexpr double Max = 1.7976931348623157E308;
    double result = maximum ? -Max : Max;
    bool nan = false;
    for (int32_t i = 0; i < count; ++i) {
        const double x = list->GetItem(i)->ToRealEx();
        if (std::isnan(x))
            nan = true;
        else if (maximum ? x > result : x < result)
            result = x;
    }
    return Real(link, nan ? std::numeric_limits<double>::quiet_NaN() : result);
}

const std::map<std::string, TProc>& Functions()
{
    // Built on the first call and shared by later ones. Argument order matters in the two-argument
    // entries: logN takes the base first, so logN(2, 8) is 3, and arcTan2 takes the y coordinate
    // second.
    static const std::map<std::string, TProc> functions = {
        {"cos", Unary([](double x) { return std::cos(x); })},
        {"sin", Unary([](double x) { return std::sin(x); })},
        {"tan", Unary([](double x) { return std::tan(x); })},
        {"arcCos", Unary([](double x) {
             // Written as a negated range test so that NaN, which fails both comparisons, is
             // caught as well.
             if (!(x >= -1.0 && x <= 1.0))
                 return std::numeric_limits<double>::quiet_NaN();
             // The product (1 + x) * (1 - x) keeps digits that 1 - x * x would lose when x is
             // close to 1 or -1.
             return std::atan2(std::sqrt((1 + x) * (1 - x)), x);
         })},
        {"arcSin", Unary([](double x) {
             if (!(x >= -1.0 && x <= 1.0))
                 return std::numeric_limits<double>::quiet_NaN();
             return std::atan2(x, std::sqrt((1 + x) * (1 - x)));
         })},
        {"arcTan", Unary([](double x) { return std::atan(x); })},
        {"arcTan2", [](TLink& link) { return Real(link, std::atan2(RealArg(link, 1), RealArg(link, 0))); }},
        {"sqrt", Unary([](double x) {
             return x < 0 ? std::numeric_limits<double>::quiet_NaN() : std::sqrt(x);
         })},
        {"exp", Unary([](double x) { return std::exp(x); })},
        {"ln", Unary(Ln)},
        {"log2", Unary([](double x) { return Ln(x) * 1.4426950408889634; })},
        {"log10", Unary([](double x) { return Ln(x) * 0.4342944819032518; })},
        {"logN", [](TLink& link) { return Real(link, Ln(RealArg(link, 1)) / Ln(RealArg(link, 0))); }},
        {"power", [](TLink& link) { return Real(link, Power(RealArg(link, 0), RealArg(link, 1))); }},
        {"isZero",
         [](TLink& link) {
             const double epsilon = RealArg(link, 1);
             return link.CreateBoolean(std::fabs(RealArg(link, 0)) <= (epsilon == 0.0 ? 1E-12 : epsilon));
         }},
        {"sameValue",
         [](TLink& link) {
             const double a = RealArg(link, 0);
             const double b = RealArg(link, 1);
             double epsilon = RealArg(link, 2);
             // An epsilon of 0 asks for a default that grows with the smaller operand but never
             // falls below 1E-12. For values near 1000000 it is about 1E-6.
             if (epsilon == 0.0)
                 epsilon = std::max(1E-12, 1E-12 * std::min(std::fabs(a), std::fabs(b)));
             return link.CreateBoolean(std::fabs(a - b) <= epsilon);
         }},
        {"frac", Unary([](double x) { return x - std::trunc(x); })},
        {"int", Unary([](double x) { return std::trunc(x); })},
        {"round", [](TLink& link) { return link.CreateInteger(Wrap32(RoundHalfEven(RealArg(link, 0)))); }},
        {"trunc", [](TLink& link) { return link.CreateInteger(Wrap32(std::trunc(RealArg(link, 0)))); }},
        {"ceil", [](TLink& link) { return Real(link, Wrap32(std::ceil(RealArg(link, 0)))); }},
        {"floor", [](TLink& link) { return Real(link, Wrap32(std::floor(RealArg(link, 0)))); }},
        {"roundTo",
         [](TLink& link) {
             const double x = RealArg(link, 0);
             const int32_t digit = link.GetArgument(1)->Value->ToIntegerEx();
             if (digit < -20 || digit > 20)
                 RaiseLangRuntimeErrorFmt(4, {"digit " + std::to_string(digit) + " outside -20 to 20"});
             const double factor = std::pow(10.0, std::abs(digit));
             // Scaling by a power of ten that is exact keeps 1.2345 at -2
             // digits from landing just beside 123.45.
             double scaled = digit < 0 ? x * factor : x / factor;
             // From 2^52 upwards a double has no fractional part, so there is nothing left to
             // round.
             if (std::fabs(scaled) < 4503599627370496.0)
                 scaled = RoundHalfEven(scaled);
             // Undoes the scaling: 1234 at digit 2 goes to 12.34, then 12, then 1200.
             return Real(link, digit < 0 ? scaled / factor : scaled * factor);
         }},
        {"isNaN", [](TLink& link) { return link.CreateBoolean(std::isnan(RealArg(link, 0))); }},
        {"isInfinite", [](TLink& link) { return link.CreateBoolean(std::isinf(RealArg(link, 0))); }},
        {"sign",
         [](TLink& link) {
             const double x = RealArg(link, 0);
             // NaN compares false with everything and would come out as 0 below, so its sign bit
             // decides instead.
             if (std::isnan(x))
                 return link.CreateInteger(std::signbit(x) ? -1 : 1);
             return link.CreateInteger(x < 0 ? -1 : x > 0 ? 1 : 0);
         }},
        {"minValue", [](TLink& link) { return ListExtreme(link, false); }},
        {"maxValue", [](TLink& link) { return ListExtreme(link, true); }},
        {"radToDeg", Scaled(57.29577951308232)},
        {"radToGrad", Scaled(63.66197723675813)},
        {"degToRad", Scaled(0.017453292519943295)},
        {"degToGrad", Scaled(1.1111111111111112)},
        {"gradToRad", Scaled(0.015707963267948967)},
        {"gradToDeg", Scaled(0.9)},
    };
    return functions;
}

}  // namespace

void TModuleMath::BindVariable(TRunTimeServices&, TVariable& variable)
{
    const std::string& name = variable.Name;
    double constant = 0;
    bool isConstant = true;
    if (name == "pi")
        constant = 3.141592653589793;
    else if (name == "nan")
        constant = -std::numeric_limits<double>::quiet_NaN();
    else if (name == "infinity")
        constant = std::numeric_limits<double>::infinity();
    else if (name == "negInfinity")
        constant = -std::numeric_limits<double>::infinity();
    else
        isConstant = false;
    if (isConstant) {
        variable.Value->GetValueProc = [constant](TLink& link) -> TValue* { return link.CreateReal(constant); };
        return;
    }
    // A name that is not in the table, or a variable whose type is not a function, stops the
    // binding with error 43 carrying the name.
    const auto found = Functions().find(name);
    if (found == Functions().end() || variable.Value == nullptr || variable.Value->Form == nullptr ||
        variable.Value->Form->Tag != tgFunction)
        RaiseLangRuntimeErrorFmt(43, {name});
    variable.Value->Form->ExecuteProc = found->second;
}

}  // namespace vialtro
