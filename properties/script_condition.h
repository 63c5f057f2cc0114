#pragma once
// TScriptCondition: a condition of the inspector's object filter, a script
// expression each selected object must meet, with its counts of the last
// read. The script layer compiles the typed source through
// IConditionCompiler and evaluates the compiled expression through
// IConditionEvaluator.
#include <cstdint>
#include <memory>
#include <stdexcept>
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

// The compiled form of a condition, owned by the condition.
class TConditionExpression {
public:
    virtual ~TConditionExpression() = default;
};

// The scanner's and the parser's failures on a source, at the character
// position of the offending token.
class EConditionLexicalError : public std::runtime_error {
public:
    EConditionLexicalError(int position, const std::string& message)
        : std::runtime_error(message), Position(position) {}
    int Position;
};

class EConditionSyntaxError : public std::runtime_error {
public:
    EConditionSyntaxError(int position, const std::string& message)
        : std::runtime_error(message), Position(position) {}
    int Position;
};

// Scans and parses a source as one interactive expression of the script
// language; raises EConditionLexicalError or EConditionSyntaxError.
class IConditionCompiler {
public:
    virtual ~IConditionCompiler() = default;
    virtual std::unique_ptr<TConditionExpression> Compile(const std::string& source) = 0;
};

struct TScriptCondition {
    TScriptConditionStatus Status = csPassThrough;
    // The character position and message of the scan or parse failure (0
    // and empty without one).
    int ErrorPos = 0;
    std::string ErrorMessage;
    // The text as typed.
    std::string Source;
    // Set only while the status is csValid.
    std::unique_ptr<TConditionExpression> Expression;
    bool Enabled = true;
    int32_t CountTrue = 0;
    int32_t CountFalse = 0;
    int32_t CountError = 0;

    // Takes the text: blank text passes through uncompiled; otherwise the
    // compiler's expression makes it valid, its lexical or syntax failure
    // sets that status with its position and message. Other failures pass
    // to the caller.
    void SetSource(const std::string& source, IConditionCompiler& compiler);
    void SetStatus(TScriptConditionStatus status, int errorPos = 0, const std::string& errorMessage = {});
    // The other condition's source (compiled afresh) and enabled flag.
    void CopyFrom(const TScriptCondition& other, IConditionCompiler& compiler);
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
