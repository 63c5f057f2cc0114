// The engine's start-up and shut-down. The engine tests run with the engine
// started, as the program does.
#include "engine/builtin_patterns.h"
#include "engine/current_state.h"
#include "engine/curves.h"
#include "engine/engine_startup.h"
#include "engine/gpu_program.h"
#include "engine/model_3ds.h"
#include "engine/raster_frame.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_placement.h"

#include <gtest/gtest.h>

#include <memory>

#include <sstream>
#include <string>
#include <vector>

namespace polyra {
namespace {

// Starts the engine once for the whole test program and checks what start-up builds, how starts
// and stops pair up, and what a fresh viewport draws. The environment makes one start before the
// first test and the matching stop after the last, so tests in between find the engine running.
// Starts are counted, so a test that stops the engine must start it again before it ends, or later
// tests would run without the tables and surfaces.
class TStartedEngine : public ::testing::Environment {
public:
    void SetUp() override { vcStartEngine(); }
    void TearDown() override { vcStopEngine(); }
};

// The initialiser runs before main, so the environment is registered before the tests run.
// GoogleTest takes ownership of the object and deletes it; nothing here may.
const ::testing::Environment* const Started = ::testing::AddGlobalTestEnvironment(new TStartedEngine);

TEST(EngineStartup, TablesPatternsAndDefaultsExistAfterStartUp)
{
    ASSERT_TRUE(vcEngineStarted());
    EXPECT_EQ(vcSWSlopeLengthTable()[0], 32768);
    // The entries grow from 32768 to 32768 times the square root of 2, about 46340.95, with the
    // fraction dropped.
    EXPECT_EQ(vcSWSlopeLengthTable()[256], 46340);
    EXPECT_EQ(vcLinePatternDash8().Pattern, 0x00FF00FFu);
    EXPECT_EQ(vcTextLineSpacing, 1.2);
    EXPECT_EQ(vcDefaultMaterial3ds().Name, "DefaultMaterial");
    EXPECT_EQ(vcChunkNames3ds().size(), 50u);
    EXPECT_EQ(vcChunkNames3ds().at(0x4110), "Vertices");
    ASSERT_NE(vcSmallSurface(), nullptr);
    EXPECT_EQ(vcSmallSurface()->Width, 16);
    EXPECT_EQ(vcSmallSurface()->Height, 16);
    EXPECT_NE(vcSmallViewport(), nullptr);
    const TGPUProgram& program = vcColorMappingProgram();
    EXPECT_EQ(program.Id, 0u);
    std::vector<std::string> lines;
    // Splitting at newlines makes a mismatch show up by line. A final newline yields no extra
    // entry, so its presence is not checked.
    std::stringstream text(program.Text);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const std::vector<std::string> expected = {"!!ARBfp1.0",
                                               "",
                                               "TEMP  temp;",
                                               "",
                                               "TEX   temp, fragment.texcoord[0], texture[0], 2D;",
                                               "TEX   result.color.r, temp.r, texture[1], 1D;",
                                               "TEX   result.color.g, temp.g, texture[1], 1D;",
                                               "TEX   result.color.b, temp.b, texture[1], 1D;",
                                               "",
                                               "END"};
    EXPECT_EQ(lines, expected);
}

TEST(EngineStartup, ASecondStartUpDoesNothingAndTheLastShutDownFreesTheSurfaces)
{
    vcTSurface* small = vcSmallSurface();
    vcStartEngine();
    EXPECT_EQ(vcSmallSurface(), small);
    // This stop only undoes the start above; the environment's own start still holds the engine,
    // so the surface must keep its address.
    vcStopEngine();
    EXPECT_TRUE(vcEngineStarted());
    EXPECT_EQ(vcSmallSurface(), small);
    vcStopEngine();
    EXPECT_FALSE(vcEngineStarted());
    EXPECT_EQ(vcSmallSurface(), nullptr);
    EXPECT_EQ(vcSmallViewport(), nullptr);
    EXPECT_TRUE(vcChunkNames3ds().empty());
    vcStopEngine();  // not started: nothing
    // Restores the one start that the environment's TearDown will undo and that the tests after
    // this one depend on.
    vcStartEngine();
    EXPECT_NE(vcSmallSurface(), nullptr);
    EXPECT_EQ(vcLinePatternDash8().Pattern, 0x00FF00FFu);
    EXPECT_EQ(vcChunkNames3ds().size(), 50u);
}

TEST(EngineStartup, ADefaultViewportDrawsWhiteLinesSmoothedOverThreePixelsWithoutGaps)
{
    std::unique_ptr<vcTSurface> s;
    vcTViewport* v = nullptr;
    vcCreateSurfaceViewport(s, 40, 20, v);
    vcSetViewport(v);
    EXPECT_EQ(vcCurrentState.LineFilter, 1);
    EXPECT_TRUE(vcCurrentState.LineSmoothing);
    EXPECT_TRUE(vcCurrentState.LineStippling);
    vcLine(4, 10, 36, 10);
    // Three rows lit, the middle one most; every channel alike (white ink on
    // the cleared surface); along the line no pixel differs from its
    // neighbours (the solid pattern leaves no gaps).
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(s->GetPixel(x, 8), 0u) << x;
        EXPECT_EQ(s->GetPixel(x, 12), 0u) << x;
    }
    for (int y = 9; y <= 11; ++y)
        for (int x = 4; x < 36; ++x) {
            const uint32_t p = s->GetPixel(x, y);
            EXPECT_NE(p, 0u) << x << ", " << y;
            // Multiplying the low byte by 0x01010101 copies it into all four bytes, so 0x80 must
            // give 0x80808080.
            EXPECT_EQ(p, (p & 0xFFu) * 0x01010101u) << x << ", " << y;
            // The end columns 4 and 35 need only be lit, since the line's ends may be shaded
            // differently; the rest must equal column 5 of their row.
            if (x > 4 && x < 35) {
                EXPECT_EQ(p, s->GetPixel(5, y)) << x << ", " << y;
            }
        }
    EXPECT_GT(s->GetPixel(20, 10) & 0xFFu, 0x80u);
    EXPECT_LT(s->GetPixel(20, 9) & 0xFFu, s->GetPixel(20, 10) & 0xFFu);
    EXPECT_EQ(s->GetPixel(20, 9), s->GetPixel(20, 11));
    // There is no fixture to clean up here, so the viewport is taken out of the current state
    // before its surface is freed.
    vcSetViewport(nullptr);
    vcFreeSurface(s);
}

}  // namespace
}  // namespace polyra
