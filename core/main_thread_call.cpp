#include "core/main_thread_call.h"

#include <exception>
#include <utility>

namespace vialtro {

namespace {

TMainThreadRunner& Runner()
{
    static TMainThreadRunner runner;
    return runner;
}

}  // namespace

bool MainThreadRunnerSet() { return static_cast<bool>(Runner()); }

TMainThreadRunner SetMainThreadRunner(TMainThreadRunner runner) { return std::exchange(Runner(), std::move(runner)); }

void RunOnMainThread(const std::function<void()>& work)
{
    const TMainThreadRunner& runner = Runner();
    if (!runner) {
        work();
        return;
    }
    // The exception leaves the main thread's event loop untouched and is
    // raised again here, on the thread that asked.
    std::exception_ptr failure;
    runner([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace vialtro
