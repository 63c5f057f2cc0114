#pragma once
// Helpers shared by the engine tests: a capture of the diagnostic channel, a
// software context over a memory surface, and a fixture that leaves the
// engine-wide state as it found it.
#include "engine/context.h"
#include "engine/current_state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/utils.h"
#include "engine/viewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace polyra::testing {

// Collects the texts sent to vcDebugOutput while it lives.
class TDebugCapture {
public:
    TDebugCapture()
    {
        Previous = vcSetDebugOutputHandler([this](std::string_view t) { Texts.emplace_back(t); });
    }
    ~TDebugCapture() { vcSetDebugOutputHandler(std::move(Previous)); }
    bool Saw(const std::string& Text) const
    {
        for (const std::string& t : Texts)
            if (t == Text)
                return true;
        return false;
    }
    std::vector<std::string> Texts;

private:
    vcTDebugOutputHandler Previous;
};

// A context that draws in software into its own surface (or pretends to hold
// an OpenGL rendering context), recording what the engine asks of it.
class TTestContext : public vcTContext {
public:
    explicit TTestContext(int32_t Width = 64, int32_t Height = 48, int32_t Mode = 0)
    {
        GraphicsMode = Mode;
        vcTViewport* viewport = nullptr;
        vcCreateSurfaceViewport(Surface, Width, Height, viewport);
    }
    bool SetGammaMode(int32_t Mode) override
    {
        GammaMode = Mode;
        return Mode <= 1;
    }
    bool RequestGammaMode(int32_t Mode) override { return Mode <= 1; }
    void SetGamma(double R, double G, double B) override { Gamma = {R, G, B}; }
    bool ReleaseRenderingContext() override
    {
        ++Releases;
        return ReleaseSucceeds;
    }
    void ApplyScissor(int32_t X, int32_t Y, int32_t W, int32_t H) override { Scissors.push_back({X, Y, W, H}); }
    void ApplyViewport(int32_t X, int32_t Y, int32_t W, int32_t H) override { Viewports.push_back({X, Y, W, H}); }
    void ApplyColor(double R, double G, double B, double A) override { Colors.push_back({R, G, B, A}); }
    void ApplyClearColor(double R, double G, double B, double A) override { ClearColors.push_back({R, G, B, A}); }
    void DrawLine(double X1, double Y1, double X2, double Y2) override { Lines.push_back({X1, Y1, X2, Y2}); }

    int32_t GammaMode = 0;
    std::vector<double> Gamma;
    int Releases = 0;
    bool ReleaseSucceeds = true;
    std::vector<std::vector<int32_t>> Scissors, Viewports;
    std::vector<std::vector<double>> Colors, ClearColors, Lines;
};

// Releases whatever a test made current, so that the next test starts with
// no context and no viewport current and both stacks empty.
class TEngineTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        vcSetViewport(nullptr);
        vcCurrentState.Context = nullptr;
        while (vcGlobalStateStackDepth() > 0)
            vcPopState();
        vcSetViewport(nullptr);
        vcCurrentState.Context = nullptr;
    }
    TDebugCapture Debug;
};

}  // namespace polyra::testing
