#pragma once
// Runs whole scripts with the module texts of the source tree, collecting
// what they write and the error that ended them.
#include "script/interpreter/run_time.h"

#include <string>

namespace vialtro::test {

// The folder of the module texts, with a trailing "/".
std::string ScriptLibFolder();

struct RScriptRun {
    std::string Output;
    TRunResults Results;
    int Errors = 0;
};

// Runs the text as a module of no file, with the library folder as its
// search path.
RScriptRun RunScript(const std::string& text);
// The same with the run time prepared by the caller (events, command,
// search path are kept where set).
RScriptRun RunScript(TRunTime& runTime, const std::string& sourceFile, const std::string& text);

}  // namespace vialtro::test
