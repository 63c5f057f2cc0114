/*
 * Decides during a script run whether a source row stops it, and converts those settings to one
 * line of text and back. ShallStop finds a breakpoint by file name and row under the list's lock,
 * then TBreakpoint::Evaluate consults the enabled flag, the parsed condition and the pass count in
 * that order. A condition is parsed when its source is set, so the run evaluates a ready
 * expression. The text form nests: location, condition and pass are joined with commas, and their
 * texts are joined again with bars.
 */
#include "script/interpreter/breakpoint.h"

#include "core/case_fold.h"
#include "core/error.h"
#include "script/interpreter/execute.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/module_strings.h"
#include "script/interpreter/parser.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/scanner.h"
#include "script/interpreter/value.h"

#include <algorithm>

namespace vialtro {

namespace {

// Takes an optional sign and decimal digits, and leaves value untouched on failure. The length
// limit keeps the sum far inside int64_t, so the range test can wait until after the loop:
// "2147483648" is summed in full and then refused, while "-2147483648" passes.
bool ToInteger32(const std::string& text, int32_t& value)
{
    if (text.empty() || text.size() > 12)
        return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size())
        return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

std::vector<std::string> Split(const std::string& text, char delimiter)
{
    return SplitDelimitedText(text, std::string(1, delimiter));
}

}  // namespace

std::string JoinDelimitedText(const std::vector<std::string>& items, char delimiter)
{
    // A lone empty item is written as two quotes to tell it from an empty list, which gives an
    // empty text.
    if (items.size() == 1 && items[0].empty())
        return "\"\"";
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.push_back(delimiter);
        const std::string& item = items[i];
        const bool quote = std::any_of(item.begin(), item.end(), [&](char c) {
            return static_cast<unsigned char>(c) <= 32 || c == '"' || c == delimiter;
        });
        if (!quote) {
            out += item;
            continue;
        }
        out.push_back('"');
        // Doubling inner quotes lets one text nest in another: an empty condition is two quotes by
        // itself and six in the breakpoint's line, one at each end and the two inner ones doubled.
        for (char c : item) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    return out;
}

// ---- location and pass ----

std::string TBreakpointLocation::Serialize() const
{
    return JoinDelimitedText({FileName, std::to_string(LineIndex)}, ',');
}

bool TBreakpointLocation::Deserialize(const std::string& text)
{
    const std::vector<std::string> items = Split(text, ',');
    int32_t row = 0;
    if (items.size() != 2 || !ToInteger32(items[1], row))
        return false;
    FileName = items[0];
    LineIndex = row;
    return true;
}

std::string TBreakpointPass::Serialize() const
{
    const char* word = CountOp == coEvery ? "Every" : CountOp == coEqualTo ? "EqualTo" : "EqualToOrGreaterThan";
    return JoinDelimitedText({word, std::to_string(CountArg)}, ',');
}

bool TBreakpointPass::Deserialize(const std::string& text)
{
    const std::vector<std::string> items = Split(text, ',');
    if (items.size() != 2)
        return false;
    TBreakpointPassCountOp op = coEvery;
    if (SameTextIgnoringAsciiCase(items[0], "Every"))
        op = coEvery;
    else if (SameTextIgnoringAsciiCase(items[0], "EqualTo"))
        op = coEqualTo;
    else if (SameTextIgnoringAsciiCase(items[0], "EqualToOrGreaterThan"))
        op = coEqualToOrGreaterThan;
    else
        return false;
    int32_t count = 0;
    if (!ToInteger32(items[1], count))
        return false;
    // Both fields are set only after the whole text has been accepted. CountValue is not part of
    // the text and keeps its value.
    CountOp = op;
    CountArg = count;
    return true;
}

// ---- condition ----

void TBreakpointCondition::SetStatus(TBreakpointConditionStatus status)
{
    // Leaves Expression alone, because SetSource has just stored the parsed one when it reports
    // csValid through here; the overload with an error position drops it.
    Status = status;
    ErrorPos = 0;
    ErrorMessage.clear();
}

void TBreakpointCondition::SetStatus(TBreakpointConditionStatus status, int32_t errorPos,
                                     const std::string& errorMessage)
{
    Expression.reset();
    Status = status;
    ErrorPos = errorPos;
    ErrorMessage = errorMessage;
}

void TBreakpointCondition::SetSource(const std::string& source)
{
    Source = source;
    Expression.reset();
    const bool blank = std::all_of(source.begin(), source.end(),
                                   [](char c) { return static_cast<unsigned char>(c) <= 32; });
    if (blank) {
        SetStatus(csPassThrough);
        return;
    }
    // Lexical and syntax errors are recorded with their position instead of leaving this method,
    // so a bad condition can be set; it is Evaluate that throws later.
    try {
        TScanner scanner;
        scanner.Scan("", source);
        TParser parser;
        Expression = parser.ParseInteractiveExpression(scanner.Tokens);
        SetStatus(csValid);
    } catch (const ELangLexicalError& e) {
        SetStatus(csLexicalError, e.Token.CharIndex, e.what());
    } catch (const ELangSyntaxError& e) {
        SetStatus(csSyntaxError, e.Token.CharIndex, e.what());
    }
}

bool TBreakpointCondition::Evaluate(TRunTime& runTime)
{
    switch (Status) {
    case csPassThrough: return true;
    case csValid: break;
    default: throw EVialtroError("Invalid breakpoint condition");
    }
    return EvaluateExpression(runTime, *Expression)->ToBooleanEx();
}

std::string TBreakpointCondition::Serialize() const { return JoinDelimitedText({Source}, ','); }

bool TBreakpointCondition::Deserialize(const std::string& text)
{
    const std::vector<std::string> items = Split(text, ',');
    if (items.size() != 1)
        return false;
    SetSource(items[0]);
    // A faulty condition gives false, yet its source and error details have already been stored.
    return Status != csLexicalError && Status != csSyntaxError;
}

// ---- breakpoint ----

TBreakpoint::TBreakpoint(std::string fileName, int32_t lineIndex)
{
    Location.FileName = std::move(fileName);
    Location.LineIndex = lineIndex;
}

void TBreakpoint::CopyFrom(const TBreakpoint& breakpoint)
{
    Enabled = breakpoint.Enabled;
    Location = breakpoint.Location;
    // The running CountValue is copied along with the operator and its argument.
    Pass = breakpoint.Pass;
    Condition.SetSource(breakpoint.Condition.Source);
}

bool TBreakpoint::Evaluate(TRunTime& runTime)
{
    // Tested first, so a disabled breakpoint neither evaluates its condition nor moves its count.
    if (!Enabled)
        return false;
    if (!Condition.Evaluate(runTime))
        return false;
    ++Pass.CountValue;
    // With CountArg 3, coEvery stops on passes 3, 6 and 9, coEqualTo on pass 3 alone, and
    // coEqualToOrGreaterThan on pass 3 and each later one. std::max keeps zero and negative counts
    // from becoming the divisor.
    switch (Pass.CountOp) {
    case coEvery: return Pass.CountValue % std::max(Pass.CountArg, 1) == 0;
    case coEqualTo: return Pass.CountValue == Pass.CountArg;
    case coEqualToOrGreaterThan: return Pass.CountValue >= Pass.CountArg;
    }
    return false;
}

std::string TBreakpoint::Serialize() const
{
    return JoinDelimitedText(
        {Enabled ? "Enabled" : "Disabled", Location.Serialize(), Condition.Serialize(), Pass.Serialize()}, '|');
}

bool TBreakpoint::Deserialize(const std::string& text)
{
    const std::vector<std::string> items = Split(text, '|');
    if (items.size() != 4)
        return false;
    if (SameTextIgnoringAsciiCase(items[0], "Enabled"))
        Enabled = true;
    else if (SameTextIgnoringAsciiCase(items[0], "Disabled"))
        Enabled = false;
    else
        return false;
    return Location.Deserialize(items[1]) && Condition.Deserialize(items[2]) && Pass.Deserialize(items[3]);
}

// ---- list ----

TBreakpointList::~TBreakpointList() { Clear(); }

// The caller must hold FLock. The first match wins, which matters because Append does not look for
// an existing breakpoint at the same place.
int TBreakpointList::IndexOfLocked(const std::string& fileName, int32_t lineIndex) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Location.LineIndex == lineIndex &&
            SameTextIgnoringCase(FItems[i]->Location.FileName, fileName))
            return static_cast<int>(i);
    return -1;
}

int TBreakpointList::IndexOf(const std::string& fileName, int32_t lineIndex) const
{
    std::lock_guard lock(FLock);
    return IndexOfLocked(fileName, lineIndex);
}

TBreakpoint* TBreakpointList::Get(const std::string& fileName, int32_t lineIndex) const
{
    std::lock_guard lock(FLock);
    const int index = IndexOfLocked(fileName, lineIndex);
    return index >= 0 ? FItems[static_cast<size_t>(index)] : nullptr;
}

TBreakpoint* TBreakpointList::Append(TBreakpoint* breakpoint)
{
    std::lock_guard lock(FLock);
    FItems.push_back(breakpoint);
    // FCount mirrors the size of FItems so that Count and ShallStop can read it without the lock;
    // a change to FItems has to update it too.
    FCount = static_cast<int>(FItems.size());
    return breakpoint;
}

TBreakpoint* TBreakpointList::Add(const std::string& fileName, int32_t lineIndex)
{
    std::lock_guard lock(FLock);
    // Search and append happen under one hold of the lock, so two threads adding the same place
    // cannot both create a breakpoint. Get and Append lock again on this thread, which needs the
    // recursive mutex.
    if (TBreakpoint* existing = Get(fileName, lineIndex))
        return existing;
    return Append(new TBreakpoint(fileName, lineIndex));
}

// The caller holds FLock and passes a valid index. A list that does not own its objects drops the
// pointer and leaves the breakpoint alive.
void TBreakpointList::Delete(size_t index)
{
    if (OwnsObjects)
        delete FItems[index];
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
    FCount = static_cast<int>(FItems.size());
}

void TBreakpointList::Remove(const std::string& fileName, int32_t lineIndex)
{
    std::lock_guard lock(FLock);
    const int index = IndexOfLocked(fileName, lineIndex);
    if (index >= 0)
        Delete(static_cast<size_t>(index));
}

TBreakpoint* TBreakpointList::Toggle(const std::string& fileName, int32_t lineIndex)
{
    std::lock_guard lock(FLock);
    const int index = IndexOfLocked(fileName, lineIndex);
    if (index >= 0) {
        Delete(static_cast<size_t>(index));
        return nullptr;
    }
    return Append(new TBreakpoint(fileName, lineIndex));
}

void TBreakpointList::Clear()
{
    std::lock_guard lock(FLock);
    while (!FItems.empty())
        Delete(FItems.size() - 1);
}

int TBreakpointList::Count() const { return FCount.load(); }

TBreakpoint* TBreakpointList::Item(int index) const
{
    std::lock_guard lock(FLock);
    return index >= 0 && static_cast<size_t>(index) < FItems.size() ? FItems[static_cast<size_t>(index)] : nullptr;
}

bool TBreakpointList::ShallStop(const std::string& fileName, int32_t lineIndex, TRunTime& runTime)
{
    // Spares a run without breakpoints the lock. The relaxed read may miss a breakpoint added at
    // that very moment; a nonzero count is settled by the search under the lock.
    if (FCount.load(std::memory_order_relaxed) == 0)
        return false;
    std::lock_guard lock(FLock);
    const int index = IndexOfLocked(fileName, lineIndex);
    if (index < 0)
        return false;
    // Evaluated with the lock held, so another thread cannot delete the breakpoint meanwhile;
    // threads that want to change the list wait until the condition has finished.
    return FItems[static_cast<size_t>(index)]->Evaluate(runTime);
}

}  // namespace vialtro
