/*
 * Runs a script on a TRunTime and gathers its output, its error count and its last error results
 * in an RScriptRun.
 */
#include "script_run.h"

namespace vialtro::test {

std::string ScriptLibFolder() { return std::string(VIALTRO_TEST_DATA) + "/../../lib/"; }

RScriptRun RunScript(const std::string& text)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    return RunScript(runTime, "", text);
}

RScriptRun RunScript(TRunTime& runTime, const std::string& sourceFile, const std::string& text)
{
    RScriptRun run;
    if (runTime.SearchPath.empty())
        runTime.SearchPath = ScriptLibFolder();
    // The caller's handler still receives each piece of output. It is put back after the run,
    // because the wrapper refers to the local result.
    auto previousOut = runTime.OnStdOut;
    runTime.OnStdOut = [&run, previousOut](TRunTime& rt, const std::string& s) {
        run.Output += s;
        if (previousOut)
            previousOut(rt, s);
    };
    runTime.OnStdError = [&run](TRunTime&, TRunResults& results) {
        ++run.Errors;
        run.Results = results;
    };
    runTime.Run(sourceFile, text);
    runTime.OnStdOut = previousOut;
    return run;
}

}  // namespace vialtro::test
