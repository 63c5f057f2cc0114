#pragma once
// Helpers of the start page tests: a folder of their own and an off-screen
// engine context made current while it lives.
#include "engine/off_screen.h"
#include "engine/state.h"
#include "engine/state_stack.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vialtro::testing {

struct TWelcomeTemp {
    std::filesystem::path Path;
    TWelcomeTemp()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-welcome-XXXXXX").string();
        Path = ::mkdtemp(pattern.data());
    }
    ~TWelcomeTemp() { std::filesystem::remove_all(Path); }
};

struct TCurrentContext {
    polyra::vcTOffScreen Context;
    TCurrentContext(int32_t W, int32_t H) : Context(W, H)
    {
        polyra::vcPushState(polyra::vcsmContext);
        polyra::vcSetContext(&Context);
    }
    ~TCurrentContext() { polyra::vcPopState(); }
};

}  // namespace vialtro::testing
