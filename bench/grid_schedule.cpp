// The client scheduler's choice of the next item for 16 servers asking in
// turn, over a task of 1 000 and of 10 000 waiting items, beside a plain
// std::deque pop of the same items in the same run. Per item the choice
// should stay flat as the task grows.
#include "grid/client.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>

using namespace vialtro;

namespace {

constexpr int Servers = 16;

// Seconds for handing out every item of a task of `count` items, by the
// scheduler and by a deque.
void Measure(int count, double& schedule, double& deque)
{
    TGridClient client;
    TGridClientTaskGroup* group = client.NewTaskGroup();
    TGridClientTask* task = group->NewTask();
    std::deque<TGridClientTaskItem*> plain;
    for (int i = 0; i < count; ++i) {
        TGridClientTaskItem* item = task->NewItem();
        item->Thaw();
        plain.push_back(item);
    }
    task->Resume();
    group->Resume();
    TGridClientServer* servers[Servers];
    for (auto& s : servers)
        s = client.NewServer();

    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    int64_t handed = 0;
    for (int i = 0; i < count; ++i)
        if (TGridClientTaskItem* item = client.Schedule(servers[i % Servers])) {
            benchmark::DoNotOptimize(item);
            ++handed;
        }
    auto t1 = Clock::now();
    for (int i = 0; i < count; ++i) {
        TGridClientTaskItem* item = plain.front();
        plain.pop_front();
        benchmark::DoNotOptimize(item);
        benchmark::DoNotOptimize(servers[i % Servers]);
    }
    auto t2 = Clock::now();
    if (handed != count)
        throw std::runtime_error("the scheduler lost items");
    schedule = std::chrono::duration<double>(t1 - t0).count();
    deque = std::chrono::duration<double>(t2 - t1).count();
}

void BM_GridSchedule(benchmark::State& state)
{
    double s1k = 0, d1k = 0, s10k = 0, d10k = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        double s, d;
        Measure(1000, s, d);
        s1k += s;
        d1k += d;
        Measure(10000, s, d);
        s10k += s;
        d10k += d;
        ++runs;
    }
    // Milliseconds per 1 000 items handed out.
    state.counters["schedule_ms"] = 1000 * s10k / runs / 10;
    state.counters["deque_ms"] = 1000 * d10k / runs / 10;
    state.counters["deque_per_schedule"] = d10k / s10k;
    state.counters["n10000_ms"] = 1000 * s10k / runs / 10;
    state.counters["n1000_ms"] = 1000 * s1k / runs;
    state.counters["n10000_over_n1000"] = (s10k / 10) / s1k;
    state.counters["n10000_over_n1000_limit"] = 1.5;
}
BENCHMARK(BM_GridSchedule)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
