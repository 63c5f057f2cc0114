// The engine's start-up and shut-down. The engine tests run with the engine
// started, as the program does.
#include "engine/builtin_patterns.h"
#include "engine/engine_startup.h"
#include "engine/gpu_program.h"
#include "engine/model_3ds.h"
#include "engine/raster_frame.h"
#include "engine/surface.h"
#include "engine/text_placement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace polyra {
namespace {

class TStartedEngine : public ::testing::Environment {
public:
    void SetUp() override { vcStartEngine(); }
    void TearDown() override { vcStopEngine(); }
};

const ::testing::Environment* const Started = ::testing::AddGlobalTestEnvironment(new TStartedEngine);

TEST(EngineStartup, TablesPatternsAndDefaultsExistAfterStartUp)
{
    ASSERT_TRUE(vcEngineStarted());
    EXPECT_EQ(vcSWSlopeLengthTable()[0], 32768);
    EXPECT_EQ(vcSWSlopeLengthTable()[256], 46340);
    EXPECT_EQ(vcLinePatternDash8().Pattern, 0x00FF00FFu);
    EXPECT_EQ(vcTextLineSpacing, 1.2);
    EXPECT_EQ(vcDefaultMaterial3ds().Name, "DefaultMaterial");
    ASSERT_NE(vcSmallSurface(), nullptr);
    EXPECT_EQ(vcSmallSurface()->Width, 16);
    EXPECT_EQ(vcSmallSurface()->Height, 16);
    EXPECT_NE(vcSmallViewport(), nullptr);
    const TGPUProgram& program = vcColorMappingProgram();
    EXPECT_EQ(program.Id, 0u);
    std::vector<std::string> lines;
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
    vcStopEngine();
    EXPECT_TRUE(vcEngineStarted());
    EXPECT_EQ(vcSmallSurface(), small);
    vcStopEngine();
    EXPECT_FALSE(vcEngineStarted());
    EXPECT_EQ(vcSmallSurface(), nullptr);
    EXPECT_EQ(vcSmallViewport(), nullptr);
    vcStopEngine();  // not started: nothing
    vcStartEngine();
    EXPECT_NE(vcSmallSurface(), nullptr);
    EXPECT_EQ(vcLinePatternDash8().Pattern, 0x00FF00FFu);
}

}  // namespace
}  // namespace polyra
