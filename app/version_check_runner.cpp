/*
 * Hands calls from other threads to the main thread through the application's event queue, and
 * runs the version checks whose results come back that way. PostMutex guards PostsOpen;
 * RequestRunning has no lock, so RunVersionCheck and VersionCheckRunning belong on the main
 * thread.
 */
#include "app/version_check_runner.h"

#include "app/main_form_welcome.h"
#include "app/welcome_screen.h"
#include "core/log.h"
#include "core/message_box.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>

namespace vialtro {

namespace {

std::mutex PostMutex;
bool PostsOpen = true;
bool RequestRunning = false;

}  // namespace

void PostToMainThread(std::function<void()> Function)
{
    // The lock covers both the test and the post, so no call can be queued once
    // ClosePostsToMainThread has returned.
    std::lock_guard lock(PostMutex);
    QCoreApplication* application = QCoreApplication::instance();
    if (PostsOpen && application)
        QMetaObject::invokeMethod(application, std::move(Function), Qt::QueuedConnection);
}

void ClosePostsToMainThread()
{
    std::lock_guard lock(PostMutex);
    PostsOpen = false;
}

bool VersionCheckRunning() { return RequestRunning; }

bool RunVersionCheck(std::function<void(const TLatestVersionInfo&)> Done)
{
    if (RequestRunning)
        return false;
    // Cleared again before Done is called, so Done may request the next check itself.
    RequestRunning = true;
    RunVersionCheckInBackground(PostToMainThread, [Done = std::move(Done)](const TLatestVersionInfo& info) {
        RequestRunning = false;
        if (Done)
            Done(info);
    });
    return true;
}

void StartStartupVersionCheck()
{
    LogLine("Starting version check");
    TVersionCheckHooks hooks;
    hooks.Post = PostToMainThread;
    hooks.StartPageShown = [] { return TheWelcomeScreen && TheWelcomeScreen->Visible(); };
    hooks.ShowMessage = [](const std::string& text) { ShowMessageBox(text, TMsgKind::Information); };
    hooks.UpdateStartPage = [] {
        if (TheWelcomeScreen)
            TheWelcomeScreen->UpdateSectionProjects();
    };
    StartVersionCheck(std::move(hooks));
}

}  // namespace vialtro
