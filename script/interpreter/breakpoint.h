#pragma once
// Breakpoints: a place in a source file (file name and 0-based editor
// row), an optional condition in the script language and a pass count that
// decides on which of the passes whose condition held the run stops. Each
// has a one-line text form for the settings file.
#include "script/interpreter/syntax_tree.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vialtro {

class TRunTime;

struct TBreakpointLocation {
    std::string FileName;
    int32_t LineIndex = 0;
    std::string Serialize() const;
    bool Deserialize(const std::string& text);
};

enum TBreakpointConditionStatus : uint8_t { csPassThrough, csValid, csLexicalError, csSyntaxError };

class TBreakpointCondition {
public:
    TBreakpointConditionStatus Status = csPassThrough;
    int32_t ErrorPos = 0;
    std::string ErrorMessage;
    std::string Source;
    TParserExpressionPtr Expression;

    // Stores the source and parses it: blanks only mean no condition.
    void SetSource(const std::string& source);
    void SetStatus(TBreakpointConditionStatus status);
    void SetStatus(TBreakpointConditionStatus status, int32_t errorPos, const std::string& errorMessage);
    void CopyFrom(const TBreakpointCondition& condition) { SetSource(condition.Source); }
    // Whether the condition holds in the run's current scope; a condition
    // in error ends the run (EVialtroError "Invalid breakpoint condition").
    bool Evaluate(TRunTime& runTime);
    std::string Serialize() const;
    bool Deserialize(const std::string& text);
};

enum TBreakpointPassCountOp : uint8_t { coEvery, coEqualTo, coEqualToOrGreaterThan };

struct TBreakpointPass {
    TBreakpointPassCountOp CountOp = coEvery;
    int32_t CountArg = 1;
    int32_t CountValue = 0;
    std::string Serialize() const;
    bool Deserialize(const std::string& text);
};

class TBreakpoint {
public:
    TBreakpoint(std::string fileName, int32_t lineIndex);

    bool Enabled = true;
    TBreakpointLocation Location;
    TBreakpointCondition Condition;
    TBreakpointPass Pass;

    void CopyFrom(const TBreakpoint& breakpoint);
    // Whether the run shall stop here: enabled, the condition holds, and
    // the pass count (counted only when it holds) says so. A count of 0 for
    // "every" counts as 1.
    bool Evaluate(TRunTime& runTime);
    // "Enabled|/s/a.txt,12|""""""|Every,1"
    std::string Serialize() const;
    // False for a malformed line; the parts read before the fault keep
    // their new values.
    bool Deserialize(const std::string& text);
};

// The breakpoints of one source file's page. The owner may change the list
// while a run on another thread reads it: every access takes the list's
// lock, and a run asks for a decision at a place instead of keeping a
// breakpoint.
class TBreakpointList {
public:
    explicit TBreakpointList(bool ownsObjects = true) : OwnsObjects(ownsObjects) {}
    ~TBreakpointList();
    TBreakpointList(const TBreakpointList&) = delete;
    TBreakpointList& operator=(const TBreakpointList&) = delete;

    int IndexOf(const std::string& fileName, int32_t lineIndex) const;
    bool Exists(const std::string& fileName, int32_t lineIndex) const { return IndexOf(fileName, lineIndex) >= 0; }
    TBreakpoint* Get(const std::string& fileName, int32_t lineIndex) const;
    TBreakpoint* Add(const std::string& fileName, int32_t lineIndex);
    // Takes a breakpoint made elsewhere (owned when the list owns).
    TBreakpoint* Append(TBreakpoint* breakpoint);
    void Remove(const std::string& fileName, int32_t lineIndex);
    TBreakpoint* Toggle(const std::string& fileName, int32_t lineIndex);
    void Clear();
    int Count() const;
    TBreakpoint* Item(int index) const;

    // For the run: whether a breakpoint at that place exists, is enabled
    // and shall stop the run now (its pass count moves on). Answers false
    // at once while the list is empty.
    bool ShallStop(const std::string& fileName, int32_t lineIndex, TRunTime& runTime);

    const bool OwnsObjects;

private:
    int IndexOfLocked(const std::string& fileName, int32_t lineIndex) const;
    void Delete(size_t index);
    mutable std::recursive_mutex FLock;
    std::vector<TBreakpoint*> FItems;
    std::atomic<int> FCount{0};
};

// The delimited-text convention of the text form: items joined by the
// delimiter, quoted when they hold a blank, a control character, a double
// quote or the delimiter.
std::string JoinDelimitedText(const std::vector<std::string>& items, char delimiter);

}  // namespace vialtro
