// Any text run as a script with the modules System, Math, Strings and
// Geometry: the run ends by its end, by a script error reported once with a
// position inside the text, or by the owner's stop once a statement budget,
// a heap size or an amount of string data is spent. Nothing else may leave
// the run. The type pass of the same text for completion at a row that the
// first byte picks, and the static types of a few expressions there, give
// types or script errors and run nothing.
#include "script/interpreter/compound_values.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/value.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TRunTime runTime;
    runTime.SearchPath = VIALTRO_SCRIPT_LIB;
    int errors = 0;
    int ends = 0;
    size_t output = 0;
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s.size(); };
    runTime.OnStdError = [&](TRunTime& rt, TRunResults& results) {
        ++errors;
        if (results.ErrorClass == ecNone || results.ErrorMsg.empty())
            __builtin_trap();
        // Errors of the script itself lie inside it (one past the end is its
        // end; the closing dedents one further).
        if (results.SourceFile.empty() && results.LineIndex > 0 &&
            (results.CharIndex < 1 || static_cast<size_t>(results.CharIndex) > size + 2))
            __builtin_trap();
        (void)rt;
    };
    runTime.OnReset = [&](TRunTime&) { ++ends; };
    runTime.OnStatement = [&](TRunTime& rt) {
        if (rt.StatementCount > 3000 || rt.Heap->EntryCount() > 100000 || output > (1u << 20)) {
            rt.Command.Id = pcStop;
            return;
        }
        if (rt.StatementCount % 16 != 0)
            return;
        size_t bytes = 0;
        for (const THeapEntry& entry : rt.Heap->Entries())
            if (entry.Value != nullptr && entry.Value->Form != nullptr && entry.Value->Form->Tag == tgString &&
                !entry.Value->Imported)
                bytes += entry.Value->AsString()->Data.size();
        if (bytes > (16u << 20))
            rt.Command.Id = pcStop;
    };
    runTime.Run("", text);
    if (errors > 1 || ends != 1)
        __builtin_trap();

    TRunTime inference;
    inference.SearchPath = VIALTRO_SCRIPT_LIB;
    int inferenceErrors = 0;
    inference.OnStdError = [&](TRunTime&, TRunResults& results) {
        ++inferenceErrors;
        if (results.ErrorClass == ecNone || results.ErrorMsg.empty())
            __builtin_trap();
    };
    inference.OnStatement = [&](TRunTime& rt) {
        // Only the module texts run.
        if (rt.StatementCount > 3000)
            __builtin_trap();
    };
    inference.InitializeTypeInference("fuzz.txt", size > 0 ? data[0] % 32 : 0, text);
    if (inferenceErrors > 1)
        __builtin_trap();
    for (const char* expression : {"a", "a.b", "a[0]()", "x.y.z", "[1][0]"}) {
        inferenceErrors = 0;
        (void)inference.GetTypeOfTextSection(expression, false);
        if (inferenceErrors > 1)
            __builtin_trap();
    }
    return 0;
}
