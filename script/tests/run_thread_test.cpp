/*
 * Runs scripts on a thread of their own and checks what the owner's thread sees when they are
 * paused, stopped or fail. The run's callbacks record counts and text in a TOwner under its lock,
 * while the test's thread blocks in WaitFor until a predicate over those fields holds. Each test
 * waits for the reset before it compares the final results. Commands reach the run through
 * Command, replaced before the start or during a pause, or through its Id alone while statements
 * execute.
 */
#include "script/interpreter/link.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/symbol_table.h"
#include "script/interpreter/value.h"
#include "script_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

using namespace vialtro;

namespace {

// What the owner's thread sees of a threaded run.
struct TOwner {
    std::mutex Lock;
    std::condition_variable Changed;
    int Suspends = 0;
    int Errors = 0;
    int Terminates = 0;
    int Resets = 0;
    std::string Output;
    std::string Message;

    // The callbacks capture this, so the owner must stay where it is and outlive the run. Call it
    // before Run.
    void Attach(TRunTime& runTime)
    {
        runTime.Threaded = true;
        runTime.SearchPath = test::ScriptLibFolder();
        runTime.OnStdOut = [this](TRunTime&, const std::string& s) { Note([&] { Output += s; }); };
        runTime.OnSuspend = [this](TRunTime&) { Note([&] { ++Suspends; }); };
        runTime.OnStdError = [this](TRunTime&, TRunResults& results) {
            Note([&] {
                ++Errors;
                Message = results.ErrorMsg;
            });
        };
        runTime.OnTerminate = [this](TRunTime&) { Note([&] { ++Terminates; }); };
        runTime.OnReset = [this](TRunTime&) { Note([&] { ++Resets; }); };
    }
    template <class F>
    void Note(F&& f)
    {
        // Notified under the lock: once the owner sees the reset it frees
        // everything, and the run thread must be done with this by then.
        std::lock_guard lock(Lock);
        f();
        Changed.notify_all();
    }
    // The predicate is evaluated with Lock held, so it may read the fields directly but must not
    // call Note, as the mutex is not recursive. A run that never gets there yields false after 30
    // seconds.
    template <class P>
    bool WaitFor(P&& predicate)
    {
        std::unique_lock lock(Lock);
        return Changed.wait_for(lock, std::chrono::seconds(30), predicate);
    }
};

class TThrowingModule : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;
    void BindVariable(TRunTimeServices&, TVariable& variable) override
    {
        // Binding succeeds; the exception comes only when the script calls the procedure, on the
        // run's thread.
        variable.Value->Form->ExecuteProc = [](TLink&) -> TValue* { throw std::runtime_error("native failure"); };
    }
};

}  // namespace

TEST(ScriptRunThread, StopWhilePausedEndsTheRunWithoutAnErrorAndWithItsReset)
{
    // Declared before the runtime and so destroyed after it, since the runtime's callbacks point
    // into the owner.
    TOwner owner;
    TRunTime runTime;
    owner.Attach(runTime);
    runTime.Command = NewParserCommand(pcTraceInto);
    runTime.Run("", "writeLn(1)\r\nwriteLn(2)\r\n");
    ASSERT_TRUE(owner.WaitFor([&] { return owner.Suspends == 1; }));
    // One step, then stop at the second statement.
    runTime.Command = NewParserCommand(pcTraceInto);
    runTime.Resume();
    ASSERT_TRUE(owner.WaitFor([&] { return owner.Suspends == 2; }));
    // The run is paused before writeLn(2), so stopping here leaves the output at "1\r\n".
    runTime.Command.Id = pcStop;
    runTime.Resume();
    ASSERT_TRUE(owner.WaitFor([&] { return owner.Resets == 1; }));
    EXPECT_EQ(owner.Output, "1\r\n");
    EXPECT_EQ(owner.Errors, 0);
    EXPECT_EQ(owner.Terminates, 1);
}

TEST(ScriptRunThread, PauseWhileRunningStopsAtTheNextStatement)
{
    TOwner owner;
    TRunTime runTime;
    owner.Attach(runTime);
    runTime.Run("", "n = 0\r\nwhile true do\r\n  n += 1\r\n");
    // The owner changes only the command's id while the run goes on.
    runTime.Command.Id = pcStepOver;
    ASSERT_TRUE(owner.WaitFor([&] { return owner.Suspends >= 1; }));
    runTime.Command.Id = pcStop;
    // A paused run meets the new command only once it is resumed.
    runTime.Resume();
    ASSERT_TRUE(owner.WaitFor([&] { return owner.Resets == 1; }));
    EXPECT_EQ(owner.Errors, 0);
}

TEST(ScriptRunThread, StopEndsAnEndlessLoopWithoutStatements)
{
    // The loop's condition never changes and its body is empty: only its
    // own line can meet the Stop command.
    for (const char* text :
         {"n = 0\r\nwriteLn(1)\r\ndo\r\nloop until n >= 3\r\n", "writeLn(1)\r\ndo\r\nloop while true\r\n"}) {
        TOwner owner;
        TRunTime runTime;
        owner.Attach(runTime);
        runTime.Run("", text);
        // The line before the loop has run: the run is in the loop now.
        ASSERT_TRUE(owner.WaitFor([&] { return owner.Output == "1\r\n"; })) << text;
        // No Resume follows, as this run was never paused and has to notice the changed Id by
        // itself.
        runTime.Command.Id = pcStop;
        ASSERT_TRUE(owner.WaitFor([&] { return owner.Resets == 1; })) << text;
        EXPECT_EQ(owner.Errors, 0) << text;
    }
}

TEST(ScriptRunThread, ANativeExceptionIsReportedAsARunTimeErrorAndTheRunEnds)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vialtro-thread-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // import reads it.
    std::ofstream(folder / "Thrower.txt", std::ios::binary) << "def boom() external\r\n";
    TOwner owner;
    TRunTime runTime;
    owner.Attach(runTime);
    // Replaces the path that Attach set, so it has to come after it. The closing "/" is needed
    // because file names are appended to an entry as they are.
    runTime.SearchPath = test::ScriptLibFolder() + ";" + folder.string() + "/";
    runTime.AddBinding("Thrower", ModuleClassOf<TThrowingModule>(), msTextOnly);
    runTime.Run("", "import Thrower\r\nboom()\r\n");
    ASSERT_TRUE(owner.WaitFor([&] { return owner.Resets == 1; }));
    EXPECT_EQ(owner.Errors, 1);
    EXPECT_EQ(owner.Message, "native failure");
    EXPECT_EQ(runTime.RunResults.ErrorClass, ecRuntimeError);
    // Rows count from 1: the import is row 1 and the failing call row 2.
    EXPECT_EQ(runTime.RunResults.LineIndex, 2);
    fs::remove_all(folder);
}
