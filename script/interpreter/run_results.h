#pragma once
// Where a run stopped and why: the execution point, or the error that ended
// the run, with its position in the source (all counts from 1).
#include <cstdint>
#include <string>

namespace vialtro {

enum TRunErrorClass : uint8_t { ecNone, ecLexicalError, ecSyntaxError, ecRuntimeError };

struct TRunResults {
    std::string SourceFile;
    std::string SourceText;
    int32_t CharIndex = 0;
    int32_t LineCol = 0;
    int32_t LineIndex = 0;
    TRunErrorClass ErrorClass = ecNone;
    std::string ErrorMsg;

    void Clear() { *this = TRunResults{}; }
};

}  // namespace vialtro
