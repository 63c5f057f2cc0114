#pragma once
// Work that must run on the main thread, handed over from any thread. The
// program registers a runner that performs the work on its main thread and
// waits for it (a blocking hand-over); without one, and in tests, the work
// runs inline on the calling thread. A failure of the work reaches the
// caller as the exception it raised.
#include <functional>

namespace vialtro {

using TMainThreadRunner = std::function<void(const std::function<void()>& work)>;

// Whether a runner is registered: without one, work may run at once.
bool MainThreadRunnerSet();
// Returns the runner registered before.
TMainThreadRunner SetMainThreadRunner(TMainThreadRunner runner);
void RunOnMainThread(const std::function<void()>& work);

}  // namespace vialtro
