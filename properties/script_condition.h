#pragma once
// TScriptCondition: a condition of the inspector's object filter, a script
// expression each selected object must meet, with its counts of the last
// read. The expression is evaluated by the script layer through
// IConditionEvaluator.
#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TGrxItem;

enum TScriptConditionStatus : uint8_t { csPassThrough, csValid, csLexicalError, csSyntaxError };
enum TScriptConditionResultStatus : uint8_t { rsTrue, rsFalse, rsError };

struct TScriptConditionResult {
    TScriptConditionResultStatus Status = rsTrue;
    int ErrorPosition = -1;
    std::string ErrorMessage;
};

struct TScriptCondition {
    TScriptConditionStatus Status = csPassThrough;
    std::string Expression;
    bool Enabled = true;
    int32_t CountTrue = 0;
    int32_t CountFalse = 0;
    int32_t CountError = 0;
};

// Evaluates conditions on objects while the inspector reads a selection.
class IConditionEvaluator {
public:
    virtual ~IConditionEvaluator() = default;
    // Opens a run of evaluations (the script run time) and closes it.
    virtual void Begin() = 0;
    virtual void End() = 0;
    // The condition's value with the object as its scope. A script error
    // is raised as an exception; the inspector counts it.
    virtual bool Evaluate(const TScriptCondition& condition, TGrxItem& item) = 0;
    // The position of the last error.
    virtual int ErrorPosition() const { return -1; }
};

}  // namespace vialtro
