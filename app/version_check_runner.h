#pragma once
// The version check as the program runs it: off the main thread, its result
// handed back to the main thread through the event loop. At start-up it
// runs when due and announces a newer build unless the start page shows the
// result itself; "Έλεγχος για νέα έκδοση" and the start page's button run it
// on request.
#include "online/version_check.h"

#include <functional>

namespace vialtro {

// Runs Function on the main thread from any thread (queued to the
// application object); after ClosePostsToMainThread, or without an
// application, nothing is posted.
void PostToMainThread(std::function<void()> Function);
// At the end of the program, before the application object goes.
void ClosePostsToMainThread();

// A check on request. Done runs on the main thread with the result; while
// one check runs, another request is ignored (false).
bool RunVersionCheck(std::function<void(const TLatestVersionInfo&)> Done);
// True while a requested check runs.
bool VersionCheckRunning();

// The start-up check (registered with SetVersionCheckStarter).
void StartStartupVersionCheck();

}  // namespace vialtro
