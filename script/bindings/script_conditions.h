#pragma once
// The object inspector's filter conditions on the program's run time: a
// condition is one script expression, compiled once, and evaluated with
// each object as its with-scope, in a run time that has VialtroRoot
// imported (so every program module is at hand).
#include "properties/script_condition.h"

#include <memory>
#include <string>

namespace vialtro {

class TVialtroRunTime;

class TScriptConditionCompiler : public IConditionCompiler {
public:
    std::unique_ptr<TConditionExpression> Compile(const std::string& source) override;
};

class TScriptConditionEvaluator : public IConditionEvaluator {
public:
    TScriptConditionEvaluator();
    ~TScriptConditionEvaluator() override;

    void Begin() override;
    void End() override;
    // A condition that is not a compiled one, a value that is not a
    // Boolean and every script error raise EVialtroError with the message.
    bool Evaluate(const TScriptCondition& condition, TGrxItem& item) override;
    int ErrorPosition() const override { return FErrorPosition; }

    // The folders of the module texts; the program's script library path
    // unless set.
    std::string SearchPath;

private:
    std::unique_ptr<TVialtroRunTime> FRunTime;
    int FErrorPosition = -1;
};

}  // namespace vialtro
