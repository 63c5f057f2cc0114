#include "properties/script_condition.h"

#include <algorithm>

namespace vialtro {

void TScriptCondition::SetStatus(TScriptConditionStatus status, int errorPos, const std::string& errorMessage)
{
    Expression.reset();
    Status = status;
    ErrorPos = errorPos;
    ErrorMessage = errorMessage;
}

void TScriptCondition::SetSource(const std::string& source, IConditionCompiler& compiler)
{
    Source = source;
    Expression.reset();
    const bool blank = std::all_of(source.begin(), source.end(),
                                   [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (blank) {
        SetStatus(csPassThrough);
        return;
    }
    try {
        auto expression = compiler.Compile(source);
        SetStatus(csValid);
        Expression = std::move(expression);
    } catch (const EConditionLexicalError& e) {
        SetStatus(csLexicalError, e.Position, e.what());
    } catch (const EConditionSyntaxError& e) {
        SetStatus(csSyntaxError, e.Position, e.what());
    }
}

void TScriptCondition::CopyFrom(const TScriptCondition& other, IConditionCompiler& compiler)
{
    SetSource(other.Source, compiler);
    Enabled = other.Enabled;
}

}  // namespace vialtro
