#include "script/interpreter/breakpoint.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/value.h"
#include "script_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vialtro;

TEST(ScriptBreakpoints, TextFormQuotesConditionsAndReadsItBack)
{
    TBreakpoint breakpoint("/s/a.txt", 12);
    EXPECT_EQ(breakpoint.Serialize(), "Enabled|/s/a.txt,12|\"\"\"\"\"\"|Every,1");
    breakpoint.Condition.SetSource("x > 3");
    breakpoint.Pass.CountOp = coEqualTo;
    breakpoint.Pass.CountArg = 4;
    breakpoint.Enabled = false;
    const std::string text = breakpoint.Serialize();
    EXPECT_EQ(text, "Disabled|/s/a.txt,12|\"\"\"x > 3\"\"\"|EqualTo,4");
    TBreakpoint read("", 0);
    ASSERT_TRUE(read.Deserialize(text));
    EXPECT_FALSE(read.Enabled);
    EXPECT_EQ(read.Location.FileName, "/s/a.txt");
    EXPECT_EQ(read.Location.LineIndex, 12);
    EXPECT_EQ(read.Condition.Source, "x > 3");
    EXPECT_EQ(read.Condition.Status, csValid);
    EXPECT_EQ(read.Pass.CountOp, coEqualTo);
    EXPECT_EQ(read.Pass.CountArg, 4);
}

TEST(ScriptBreakpoints, MalformedLinesAreRejected)
{
    for (const char* line : {"Enabled|/s/a.txt,12|\"\"", "Enabled|/s/a.txt,12|\"\"|Every,1|x",
                             "Maybe|/s/a.txt,12|\"\"\"\"\"\"|Every,1", "Enabled|/s/a.txt|\"\"\"\"\"\"|Every,1",
                             "Enabled|/s/a.txt,x|\"\"\"\"\"\"|Every,1", "Enabled|/s/a.txt,1|\"\"\"\"\"\"|Often,1",
                             "Enabled|/s/a.txt,1|\"\"\"(\"\"\"|Every,1", ""}) {
        TBreakpoint breakpoint("", 0);
        EXPECT_FALSE(breakpoint.Deserialize(line)) << line;
    }
    TBreakpoint lower("", 0);
    EXPECT_TRUE(lower.Deserialize("enabled|/s/a.txt,1|\"\"\"\"\"\"|every,2"));
}

TEST(ScriptBreakpoints, BlankConditionsCountAsNone)
{
    TBreakpointCondition condition;
    condition.SetSource("   \t ");
    EXPECT_EQ(condition.Status, csPassThrough);
    condition.SetSource("1 +");
    EXPECT_EQ(condition.Status, csSyntaxError);
    EXPECT_FALSE(condition.ErrorMessage.empty());
}

TEST(ScriptBreakpoints, ListsFindPlacesIgnoringTheCaseOfFileNames)
{
    TBreakpointList list;
    ASSERT_NE(list.Toggle("/S/A.txt", 3), nullptr);
    EXPECT_EQ(list.IndexOf("/s/a.TXT", 3), 0);
    EXPECT_EQ(list.Add("/s/a.txt", 3), list.Get("/S/A.TXT", 3));
    EXPECT_EQ(list.Toggle("/s/a.txt", 3), nullptr);
    EXPECT_EQ(list.Count(), 0);
}

namespace {

// The passes at which a run of a loop of ten passes stops at the
// breakpoint inside it.
std::vector<int> StopsAt(TBreakpointPassCountOp op, int32_t arg, const std::string& condition = "")
{
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("vialtro-bp-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << "for i in 1..10 do\r\n  x = i\r\n";
    TBreakpointList list;
    TBreakpoint* breakpoint = list.Add(file.string(), 1);
    breakpoint->Pass.CountOp = op;
    breakpoint->Pass.CountArg = arg;
    breakpoint->Condition.SetSource(condition);
    TRunTime runTime;
    runTime.BreakpointLists.push_back(&list);
    std::vector<int> stops;
    runTime.OnSuspend = [&](TRunTime& rt) {
        stops.push_back(rt.LookUpSymbol({}, "i") != nullptr
                            ? static_cast<TVariable*>(rt.LookUpSymbol({}, "i"))->Value->ToInteger()
                            : -1);
    };
    const auto run = test::RunScript(runTime, file.string(), "");
    EXPECT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
    fs::remove(file);
    return stops;
}

}  // namespace

TEST(ScriptBreakpoints, PassCountsDecideWhichHitsStop)
{
    EXPECT_EQ(StopsAt(coEvery, 3), (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(StopsAt(coEqualTo, 3), (std::vector<int>{3}));
    EXPECT_EQ(StopsAt(coEqualToOrGreaterThan, 8), (std::vector<int>{8, 9, 10}));
    // The count moves only when the condition holds.
    EXPECT_EQ(StopsAt(coEvery, 2, "i > 5"), (std::vector<int>{7, 9}));
    // A count of 0 would divide by zero; it counts as 1.
    EXPECT_EQ(StopsAt(coEvery, 0, "i >= 9"), (std::vector<int>{9, 10}));
}

TEST(ScriptBreakpoints, ABreakpointInACallSteppedOverStillStops)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("vialtro-bp-step-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << "def f()\r\n  y = 2\r\n  return y\r\nx = f()\r\nz = 3\r\n";
    TBreakpointList list;
    list.Add(file.string(), 1);
    TRunTime runTime;
    runTime.BreakpointLists.push_back(&list);
    runTime.Command = NewParserCommand(pcStepOver);
    std::vector<int> lines;
    runTime.OnSuspend = [&](TRunTime& rt) { lines.push_back(rt.RunResults.LineIndex); };
    const auto run = test::RunScript(runTime, file.string(), "");
    EXPECT_EQ(run.Errors, 0);
    // Step over stops at each statement of the module and at the
    // breakpoint inside the call, then goes on stepping from there.
    EXPECT_EQ(lines, (std::vector<int>{1, 4, 2, 3, 5}));
    fs::remove(file);
}
