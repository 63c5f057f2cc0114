/*
 * Compiles filter conditions into parsed expressions and evaluates them against drawing items in a
 * script run time kept between calls. Compile needs no run time and turns lexical and syntax
 * errors into condition errors with a character index. Evaluate takes only expressions made by
 * Compile, starts the run time if Begin has not, and leaves it open for the next item until End or
 * the destructor closes it.
 */
#include "script/bindings/script_conditions.h"

#include "script/bindings/item_values.h"
#include "script/bindings/vialtro_run_time.h"

#include "core/error.h"
#include "core/folders.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/parser.h"
#include "script/interpreter/scanner.h"
#include "script/interpreter/value.h"

namespace vialtro {

namespace {

class TCompiledCondition : public TConditionExpression {
public:
    TParserExpressionPtr Expression;
};

}  // namespace

std::unique_ptr<TConditionExpression> TScriptConditionCompiler::Compile(const std::string& source)
{
    // Expression stays null if scanning or parsing throws, and the half-made object is released as
    // the exception leaves.
    auto compiled = std::make_unique<TCompiledCondition>();
    try {
        TScanner scanner;
        scanner.Scan("", source);
        TParser parser;
        compiled->Expression = parser.ParseInteractiveExpression(scanner.Tokens);
    } catch (const ELangLexicalError& error) {
        throw EConditionLexicalError(error.Token.CharIndex, error.what());
    } catch (const ELangSyntaxError& error) {
        throw EConditionSyntaxError(error.Token.CharIndex, error.what());
    }
    return compiled;
}

TScriptConditionEvaluator::TScriptConditionEvaluator() = default;
TScriptConditionEvaluator::~TScriptConditionEvaluator() { End(); }

void TScriptConditionEvaluator::Begin()
{
    // A second Begin starts over with a fresh run time, which is also when a changed SearchPath
    // takes effect.
    End();
    FRunTime = std::make_unique<TVialtroRunTime>();
    FRunTime->SearchPath = SearchPath.empty() ? ScriptLibraryPath : SearchPath;
    FRunTime->InteractiveBegin();
    FRunTime->InteractiveRun("import VialtroRoot\r\n");
}

void TScriptConditionEvaluator::End()
{
    if (!FRunTime)
        return;
    FRunTime->InteractiveEnd();
    FRunTime.reset();
}

bool TScriptConditionEvaluator::Evaluate(const TScriptCondition& condition, TGrxItem& item)
{
    // -1 stands for no position. It is reset first, so an error below that has no place in the
    // source does not show the position of an earlier one.
    FErrorPosition = -1;
    const auto* compiled = dynamic_cast<const TCompiledCondition*>(condition.Expression.get());
    if (compiled == nullptr || !compiled->Expression)
        throw EVialtroError("Condition not compiled");
    if (!FRunTime)
        Begin();
    // Without the root module there is nothing to evaluate with, so the import's own message is
    // passed on if there is one.
    if (FRunTime->ModuleRoot == nullptr)
        throw EVialtroError(FRunTime->RunResults.ErrorMsg.empty() ? "Module VialtroRoot not loaded"
                                                                  : FRunTime->RunResults.ErrorMsg);
    TRunTime& runTime = *FRunTime;
    TLink link(runTime.Heap);
    link.RunTime = &runTime;
    TValue* value = nullptr;
    bool entered = false;
    try {
        // The reference taken here keeps the item's value alive while it is the with-scope. It is
        // given back on both the normal and the error path.
        value = ItemValue(*FRunTime, item, link)->IncRefCount();
        runTime.EnterWith(value);
        entered = true;
        const bool result = runTime.Evaluate(*compiled->Expression)->ToBooleanEx();
        runTime.LeaveWith();
        value->DecRefCount();
        return result;
    } catch (const ELangException& error) {
        // The position is read before the scope is left, while the run time still stands where the
        // error arose. The flag and the null check undo only what was done: ItemValue may throw
        // before there is a value, EnterWith before there is a scope.
        FErrorPosition = runTime.CurrentLocation().CharIndex;
        if (entered)
            runTime.LeaveWith();
        if (value != nullptr)
            value->DecRefCount();
        throw EVialtroError(error.what());
    }
}

}  // namespace vialtro
