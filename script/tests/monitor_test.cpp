// Monitor run times: they own nothing and work on the state of the run time
// they copied (breakpoint conditions, evaluation consoles, hints of a
// paused run).
#include "script/interpreter/breakpoint.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/value.h"
#include "script_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace vialtro;
using vialtro::test::ScriptLibFolder;

namespace {

// A console run time with the library's module texts and its output kept.
struct TConsole {
    explicit TConsole(TRunTime& runTime) : RunTime(runTime)
    {
        RunTime.SearchPath = ScriptLibFolder();
        RunTime.OnStdOut = [this](TRunTime&, const std::string& text) { Output += text; };
        RunTime.OnStdError = [this](TRunTime&, TRunResults& results) { Errors.push_back(results.ErrorMsg); };
    }
    std::string Run(const std::string& text)
    {
        Output.clear();
        RunTime.InteractiveRun(text);
        return Output;
    }
    TRunTime& RunTime;
    std::string Output;
    std::vector<std::string> Errors;
};

}  // namespace

TEST(ScriptMonitor, AMonitorOwnsNothingAndItsConsoleWorksOnTheCopiedState)
{
    TRunTime runTime;
    TConsole console(runTime);
    runTime.InteractiveBegin();
    console.Run("a = 41");
    const size_t modules = runTime.Modules().size();
    {
        std::unique_ptr<TRunTime> monitor = runTime.NewMonitor();
        ASSERT_TRUE(monitor->Monitor);
        EXPECT_EQ(monitor->Heap, nullptr);
        EXPECT_TRUE(monitor->Modules().empty());
        EXPECT_TRUE(monitor->Bindings().empty());
        // Beginning and ending a console change nothing on a monitor.
        monitor->InteractiveBegin();
        EXPECT_TRUE(monitor->Modules().empty());
        EXPECT_EQ(monitor->CurrentScope(), nullptr);
        monitor->InteractiveEnd();

        TConsole evaluator(*monitor);
        monitor->CopyFrom(runTime);
        EXPECT_EQ(monitor->Heap, runTime.Heap);
        EXPECT_EQ(&monitor->Modules(), &runTime.Modules());
        EXPECT_EQ(monitor->CurrentScope(), runTime.CurrentScope());
        EXPECT_EQ(evaluator.Run("a = a + 1\r\nb = 'from the monitor'\r\na"), "Integer: 42\r\n");
        EXPECT_TRUE(evaluator.Errors.empty());
        // An import through the monitor lands in the copied run time.
        evaluator.Run("import Math");
        EXPECT_TRUE(evaluator.Errors.empty());
        EXPECT_EQ(runTime.Modules().size(), modules + 1);
        monitor->InteractiveEnd();
    }
    // Freeing the monitor left the heap, the modules and what its inputs
    // declared to the console.
    EXPECT_EQ(console.Run("a\r\nb\r\nMath::pi > 3"), "Integer: 42\r\nString: 'from the monitor'\r\nBoolean: true\r\n");
    EXPECT_TRUE(console.Errors.empty()) << console.Errors.front();
    runTime.InteractiveEnd();
}

TEST(ScriptMonitor, AFailedEvaluationInTheMonitorLeavesTheLevelAndStepOverFlagsOfTheRun)
{
    TRunTime runTime;
    TConsole console(runTime);
    runTime.InteractiveBegin();
    console.Run("def broken()\r\n  for i in [1, 2] do\r\n    x = [1][5]\r\n  return 1\r\n");
    ASSERT_TRUE(console.Errors.empty());
    const int32_t level = runTime.Level;
    const auto flags = runTime.StepOverStack;

    std::unique_ptr<TRunTime> monitor = runTime.NewMonitor();
    TConsole evaluator(*monitor);
    TSymbolTable* scope = runTime.CurrentScope();
    monitor->CopyFrom(runTime);
    // The error leaves the call and the loop without their ends running.
    evaluator.Run("broken()");
    ASSERT_EQ(evaluator.Errors.size(), 1u);
    EXPECT_EQ(evaluator.Errors[0], "List index out of bounds [0..0]: 5");
    EXPECT_EQ(monitor->Level, level);
    EXPECT_EQ(monitor->StepOverStack, flags);
    EXPECT_EQ(monitor->CurrentScope(), scope);
    EXPECT_EQ(monitor->GetTypeOfTextSection("broken()", true), nullptr);
    EXPECT_EQ(monitor->Level, level);
    EXPECT_EQ(monitor->StepOverStack, flags);
    EXPECT_EQ(runTime.Level, level);
    EXPECT_EQ(runTime.StepOverStack, flags);
    EXPECT_EQ(runTime.CurrentScope(), scope);
    runTime.InteractiveEnd();
}

TEST(ScriptMonitor, ABreakpointConditionRunsInTheMonitorWhereTheFunctionsItCallsMeetNoBreakpoint)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("vialtro-bp-monitor-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << "def check(v)\r\n  return v > 1\r\nx = 1\r\nfor i in [1, 2, 3] do\r\n"
                                             "  x = x + i\r\nwriteLn(x)\r\n";
    TBreakpointList list;
    // A plain breakpoint inside the function the other one's condition
    // calls: only the script's own call would stop there.
    list.Add(file.string(), 1);
    list.Add(file.string(), 4)->Condition.SetSource("check(i)");
    TRunTime runTime;
    runTime.BreakpointLists.push_back(&list);
    std::vector<std::pair<int, int>> stops;
    runTime.OnSuspend = [&](TRunTime& rt) {
        TSymbol* i = rt.LookUpSymbol("", "i");
        stops.emplace_back(rt.RunResults.LineIndex, i != nullptr ? static_cast<TVariable*>(i)->Value->ToInteger() : 0);
    };
    const auto run = test::RunScript(runTime, file.string(), "");
    EXPECT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
    EXPECT_EQ(run.Output, "7\r\n");
    EXPECT_EQ(stops, (std::vector<std::pair<int, int>>{{5, 2}, {5, 3}}));
    fs::remove(file);
}
