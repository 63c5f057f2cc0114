#pragma once
// A script run in the program as the script window runs it, on this thread
// or on a thread of its own: its output, and "error: " with the message of
// an error.
#include "script/bindings/vialtro_run_time.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <filesystem>
#include <string>

namespace vialtro::testing {

inline std::string RunProgramScript(const std::string& Text, bool Threaded = false)
{
    const std::filesystem::path source =
        std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();
    TVialtroRunTime runTime;
    runTime.SearchPath =
        (source / "script" / "lib").string() + "/;" + (source / "script" / "bindings" / "lib").string() + "/";
    runTime.Threaded = Threaded;
    std::string output;
    std::atomic<bool> done{false};
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s; };
    runTime.OnStdError = [&](TRunTime&, TRunResults& r) { output += "error: " + r.ErrorMsg; };
    runTime.OnReset = [&](TRunTime&) { done = true; };
    std::string crlf;
    for (char c : Text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    runTime.Run("", crlf);
    // A threaded run hands its module calls to this thread's events.
    QElapsedTimer timer;
    timer.start();
    while (Threaded && !done && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return output;
}

}  // namespace vialtro::testing
