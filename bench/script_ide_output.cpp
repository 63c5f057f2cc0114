// The output of a script run on its own thread as the script IDE shows it:
// 100,000 short lines written by a threaded run reach the output window as
// posted messages, appended at the end and joined per turn of the event
// loop. The peer appends the same lines to a bare plain-text control, one
// call per line, without any script.
#include "bench_application.h"
#include "script/ide/ide_tool_forms.h"
#include "script/interpreter/run_time.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>

#include <atomic>
#include <chrono>

namespace {

constexpr int LineCount = 100000;

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_ThreadedRunWrites100000Lines(benchmark::State& state)
{
    vialtro::bench::BenchApplication();
    double ours = 0, peer = 0;
    for (auto _ : state) {
        vialtro::TIDEOutputForm output;
        std::atomic<bool> ended{false};
        vialtro::TRunTime runTime;
        runTime.SearchPath = VIALTRO_SCRIPT_LIB;
        runTime.Threaded = true;
        runTime.OnStdOut = [&output](vialtro::TRunTime& sender, const std::string& text) {
            vialtro::PostTextMsg(&output, std::make_unique<vialtro::TTextMsg>(vialtro::TTextMsg{&sender, text}));
        };
        runTime.OnReset = [&ended](vialtro::TRunTime&) { ended = true; };
        const auto t0 = std::chrono::steady_clock::now();
        runTime.Run("", "i = 0\r\nwhile i < " + std::to_string(LineCount) + " do\r\n  writeLn('line')\r\n  i += 1\r\n");
        QEventLoop loop;
        while (!ended)
            loop.processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(&output);
        output.Flush();
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(output.meConsole->document()->blockCount());

        QPlainTextEdit plain;
        plain.setReadOnly(true);
        const auto t2 = std::chrono::steady_clock::now();
        for (int i = 0; i < LineCount; ++i)
            plain.appendPlainText(QStringLiteral("line"));
        const auto t3 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plain.document()->blockCount());
        ours += Milliseconds(t1 - t0);
        peer += Milliseconds(t3 - t2);
    }
    const double n = double(state.iterations());
    state.counters["ide_output_ms"] = ours / n;
    state.counters["plaintextedit_ms"] = peer / n;
    state.counters["plaintextedit_per_ide_output"] = ours > 0 ? peer / ours : 0;
}
BENCHMARK(BM_ThreadedRunWrites100000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
