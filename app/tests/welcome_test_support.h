#pragma once
// Helpers of the start page tests: a folder of their own and an off-screen
// engine context made current while it lives.
#include "engine/off_screen.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <QImage>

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

// An engine picture as an opaque image for the golden comparison.
inline QImage ImageOf(const polyra::vcTSurface& S)
{
    QImage image(S.Width, S.Height, QImage::Format_RGB32);
    for (int32_t y = 0; y < S.Height; ++y)
        for (int32_t x = 0; x < S.Width; ++x)
            image.setPixel(x, y, S.GetPixel(x, y) | 0xFF000000u);
    return image;
}

}  // namespace vialtro::testing
