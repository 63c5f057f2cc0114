#include "bindings_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace vialtro;
using namespace vialtro::test;

namespace {

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Each module's script runs to its end (a last line that fails on purpose
// shows how errors report); its output and error are compared whole.
TEST(ScriptModuleConformance, EachModuleScriptGivesItsCommittedOutput)
{
    for (const char* module : {"VialtroRoot", "VialtroGraphics", "VialtroView", "VialtroDesign", "VialtroTerrain",
                               "VialtroRoad", "VialtroHorizontal", "VialtroAttach"}) {
        TBindingsFixture f;
        f.AddSampleProject();
        const std::string folder = std::string(VIALTRO_BINDINGS_DATA) + "conformance/";
        const RBindingsRun run = f.Run(ReadFile(folder + module + ".txt"));
        std::string got = run.Output;
        if (!run.Error.empty())
            got += "error at line " + std::to_string(run.Line) + ": " + run.Error + "\r\n";
        const std::string expected = ReadFile(folder + module + ".out");
        if (expected.empty())
            std::ofstream(folder + module + ".new", std::ios::binary) << got;
        EXPECT_EQ(got, expected) << module;
    }
}
