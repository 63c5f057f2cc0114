/*
 * Builds the basic types of the language and ties the external declarations of the System text to
 * C++ code. Initialize creates the types; BindVariable handles one declared variable per call,
 * either hooking randomSeed to the generator or looking the name up in a table of lambdas. A
 * lambda reads its arguments from the link and returns a value the link creates, or null when it
 * has no result. The random functions share one atomic 32-bit seed for the whole process, and the
 * type listings share the helpers that spell out types and signatures.
 */
#include "script/interpreter/module_system.h"

#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/run_time_services.h"
#include "script/interpreter/value.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>

namespace vialtro {

namespace {

// Starts at 0, so the sequence repeats from run to run as long as nothing sets a seed.
std::atomic<uint32_t> RandomSeed{0};

// The monotonic clock counted from the start of the process, so that the
// counts stay small.
const auto ProcessStart = std::chrono::steady_clock::now();

// Written as a suffix to a name. Null gives no text, so an untyped argument shows just its name; a
// list shows its item type, as in ": Integer[]".
std::string TypeText(const TType* type)
{
    if (type == nullptr)
        return {};
    if (type->Tag == tgList && type->OfForm != nullptr)
        return ": " + type->OfForm->Name + "[]";
    return ": " + type->Name;
}

// With a of type Integer, b a list of String and a Real result this gives "def f(a: Integer; b:
// String[]): Real"; without a return type nothing follows the closing parenthesis.
std::string SignatureText(const std::string& name, const TType* function)
{
    std::string text = "def " + name + "(";
    for (size_t i = 0; i < function->Arguments.size(); ++i) {
        if (i > 0)
            text += "; ";
        text += function->Arguments[i].Name + TypeText(function->Arguments[i].Form);
    }
    text += ")" + TypeText(function->ReturnType);
    if (function->FunctionStatic)
        text += " static";
    if (function->FunctionImported)
        text += " external";
    return text;
}

// Tests the upper limit alone, since the callers here pass values that are not negative:
// 2147483647 passes and 2147483648 is a script error.
int32_t Fit32(int64_t value)
{
    if (value > 2147483647)
        RaiseLangRuntimeErrorText("Value will not fit in 32 bits");
    return static_cast<int32_t>(value);
}

using TSystemProc = std::function<TValue*(TLink& link)>;

TValue* Argument(TLink& link, int index) { return link.GetArgument(index)->Value; }

// A missing run time and a missing scope end alike in a script error, before the root is asked
// for.
TSymbolTable* RootModule(TLink& link)
{
    TSymbolTable* scope = link.RunTime != nullptr ? link.RunTime->CurrentScope() : nullptr;
    if (scope == nullptr)
        RaiseLangRuntimeErrorFmt(1, {std::string("getModuleName")});
    return scope->GetRoot();
}

// The table is built on the first call and kept for the life of the process. Its keys have to
// match the declared names exactly, since BindVariable finds the code by them.
const std::map<std::string, TSystemProc>& Procedures()
{
    static const std::map<std::string, TSystemProc> procedures = {
        {"inspect",
         [](TLink& link) -> TValue* {
             link.StdOutLn(Argument(link, 0)->GetInspectText());
             return nullptr;
         }},
        {"inspectType",
         [](TLink& link) -> TValue* {
             // Describes the type of the value that the argument reads as, whereas listType takes
             // an argument that is itself a type.
             link.StdOutLn(DescribeType(Argument(link, 0)->Read()->Form));
             return nullptr;
         }},
        {"listType",
         [](TLink& link) -> TValue* {
             link.StdOutLn(DescribeType(Argument(link, 0)->ToTypeEx()));
             return nullptr;
         }},
        {"findType",
         [](TLink& link) -> TValue* {
             const std::string name = Argument(link, 0)->ToStringEx();
             TSymbolTable* scope = link.RunTime != nullptr ? link.RunTime->CurrentScope() : nullptr;
             TSymbol* symbol = scope != nullptr ? scope->FindSymbolRecursive(name) : nullptr;
             // An unknown name is a script error, but a name that belongs to something other than
             // a type just writes an empty line. The tag test must come before the cast to TType
             // below.
             if (symbol == nullptr)
                 RaiseLangRuntimeErrorFmt(28, {name});
             if (symbol->Tag != stType) {
                 link.StdOutLn("");
                 return nullptr;
             }
             const auto* type = static_cast<const TType*>(symbol);
             // The class layout is used here whatever the tag of the type, unlike in DescribeType.
             std::string text = "<Structure>\r\nclass " + type->Name;
             for (const TField& field : type->Fields) {
                 text += "\r\n  ";
                 if (field.Form != nullptr && field.Form->Tag == tgFunction)
                     text += SignatureText(field.Name, field.Form);
                 else
                     text += field.Name + TypeText(field.Form);
             }
             link.StdOutLn(text);
             return nullptr;
         }},
        {"getModuleName", [](TLink& link) -> TValue* { return link.CreateString(RootModule(link)->Name); }},
        {"getModuleText", [](TLink& link) -> TValue* { return link.CreateString(RootModule(link)->SourceText); }},
        {"getModuleFileName",
         [](TLink& link) -> TValue* { return link.CreateString(RootModule(link)->SourceFile); }},
        {"getCurrentLine",
         [](TLink& link) -> TValue* {
             return link.CreateInteger(link.RunTime != nullptr ? link.RunTime->CurrentLocation().LineIndex : 0);
         }},
        {"randomize",
         [](TLink&) -> TValue* {
             const auto now = std::chrono::system_clock::now().time_since_epoch();
             // Keeps the low 32 bits of the microsecond clock; the way through uint32_t makes the
             // cut well defined.
             SetScriptRandomSeed(static_cast<int32_t>(
                 static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count())));
             return nullptr;
         }},
        {"random", [](TLink& link) -> TValue* { return link.CreateReal(ScriptRandom()); }},
        {"write",
         [](TLink& link) -> TValue* {
             link.StdOut(Argument(link, 0)->GetWriteText());
             return nullptr;
         }},
        {"writeLn",
         [](TLink& link) -> TValue* {
             link.StdOutLn(Argument(link, 0)->GetWriteText());
             return nullptr;
         }},
        {"queryTimerCount",
         [](TLink& link) -> TValue* {
             const auto elapsed = std::chrono::steady_clock::now() - ProcessStart;
             // Counts microseconds, so the value fits for about 35 minutes and 47 seconds after
             // the process started and is a script error from then on.
             return link.CreateInteger(
                 Fit32(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
         }},
        {"queryTimerFrequency", [](TLink& link) -> TValue* { return link.CreateInteger(Fit32(1000000)); }},
        {"getTickCount",
         [](TLink& link) -> TValue* {
             const auto elapsed = std::chrono::steady_clock::now() - ProcessStart;
             const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
             // Wraps instead of failing: after 2147483647 ms, nearly 25 days, the result turns
             // negative, but a wrapped 32-bit difference of two counts still gives the time
             // between them.
             return link.CreateInteger(static_cast<int32_t>(static_cast<uint32_t>(ms)));
         }},
    };
    return procedures;
}

}  // namespace

std::string DescribeType(const TType* type)
{
    // A value or field without a form counts as a variant.
    if (type == nullptr)
        return "<Variant>";
    switch (type->Tag) {
    case tgVariant: return "<Variant>";
    case tgBoolean: return "<Boolean>";
    case tgInteger: return "<Integer>";
    case tgReal: return "<Real>";
    case tgString: return "<String>";
    case tgEnumerated: return "<Enumerated>";
    case tgType: return "<Type>";
    // Lists are written without angle brackets, as "Integer[]", and a list with no item type as
    // "Variant[]".
    case tgList: return (type->OfForm != nullptr ? type->OfForm->Name : std::string("Variant")) + "[]";
    case tgFunction: return "<Function>\r\n" + SignatureText(type->Name, type);
    case tgStructure: {
        std::string text = "<Structure>\r\nclass " + type->Name;
        for (const TField& field : type->Fields) {
            text += "\r\n  ";
            if (field.Form != nullptr && field.Form->Tag == tgFunction)
                text += SignatureText(field.Name, field.Form);
            else
                text += field.Name + TypeText(field.Form);
        }
        return text;
    }
    }
    // Reached for a tag that has no case above; the description is then empty.
    return {};
}

int32_t ScriptRandomSeed() { return static_cast<int32_t>(RandomSeed.load()); }

// The signed and unsigned forms hold the same 32 bits: -1 is stored as 4294967295 and read back as
// -1.
void SetScriptRandomSeed(int32_t seed) { RandomSeed.store(static_cast<uint32_t>(seed)); }

double ScriptRandom()
{
    // A linear congruential generator over the whole 32-bit seed; the
    // result is the new seed as a fraction of 2^32.
    uint32_t seed = RandomSeed.load();
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From seed 0 the new
    // seed is 1 and the result 1/2^32; the next seed is 134775814, which gives about 0.0314.
    seed = seed * 134775813u + 1u;
    RandomSeed.store(seed);
    return static_cast<double>(seed) / 4294967296.0;
}

void TModuleSystem::Initialize(TRunTimeServices&)
{
    CVariant = CreateType("Variant", tgVariant);
    CBoolean = CreateType("Boolean", tgBoolean);
    CInteger = CreateType("Integer", tgInteger);
    CReal = CreateType("Real", tgReal);
    CString = CreateType("String", tgString);
    CType = CreateType("Type", tgType);
    // Comes after CVariant, which it takes as its item type.
    CListOfVariant = CreateTypeList("List", CVariant);
}

void TModuleSystem::BindVariable(TRunTimeServices&, TVariable& variable)
{
    if (variable.Name == "randomSeed") {
        // Scripts read the seed as a real holding the signed 32-bit number; a write is converted
        // to an integer and restarts the sequence from there.
        variable.Value->GetValueProc = [](TLink& link) -> TValue* {
            return link.CreateReal(static_cast<double>(ScriptRandomSeed()));
        };
        variable.Value->SetValueProc = [](TValue* value, TLink&) { SetScriptRandomSeed(value->ToIntegerEx()); };
        return;
    }
    const auto& procedures = Procedures();
    const auto found = procedures.find(variable.Name);
    // A declaration without an entry in the table, or one that is not a function, fails while
    // binding and not at its first call.
    if (found == procedures.end() || variable.Value == nullptr || variable.Value->Form == nullptr ||
        variable.Value->Form->Tag != tgFunction)
        RaiseLangRuntimeErrorFmt(43, {variable.Name});
    variable.Value->Form->ExecuteProc = found->second;
}

}  // namespace vialtro
