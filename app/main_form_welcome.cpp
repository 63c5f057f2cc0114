/*
 * Runs the one start page of the process: builds it, finds it by window, and hides, shows, pauses
 * or deletes it. The shared state is TheWelcomeScreen, which is null while no page exists. A page
 * belongs to the window whose central widget is its Parent, so hiding or showing from another
 * window does nothing. Commands on the page call back into its window, and the recent files are
 * copied from that window at creation and again at each show.
 */
#include "app/main_form_welcome.h"

#include "app/main_form.h"
#include "app/recent_files.h"
#include "app/version_check_runner.h"
#include "app/welcome_screen.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "online/version_check.h"
#include "view3d/tuning/tuning_switches.h"

#include <QGuiApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QUrl>

namespace vialtro {

namespace fs = std::filesystem;
using namespace welcome;

TWelcomeScreen* TheWelcomeScreen = nullptr;

void OpenScreencastsOnline() { OpenWithSystem("https://" + std::string(MakerWebSite) + "/?s=screencasts"); }

std::vector<fs::path> SampleProjectFiles() { return ListFiles(DocumentationFolder / "Samples", "*.QZW"); }

void ShowFileInFileManager(const fs::path& File)
{
    const QString url = QUrl::fromLocalFile(QString::fromStdString(File.string())).toString();
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    // ShowItems takes a list of URIs and a startup id. The empty string must be sent so that the
    // argument types match the method.
    call << QStringList{url} << QString();
    // Sent without waiting, so the interface does not block; the reply, an error included, is not
    // read.
    QDBusConnection::sessionBus().asyncCall(call);
}

// Sets the global without freeing an earlier page, so call it only while TheWelcomeScreen is null.
// The commands hold Form by reference; the page must therefore go before its window does.
void CreateWelcomeScreen(TMainForm& Form)
{
    LogLine("Creating welcome screen");
    TStartPageCommands commands;
    commands.LoadFile = [&Form](const fs::path& f) { Form.LoadFile(f); };
    commands.NewProject = [&Form] { Form.NewFileOriz(); };
    commands.OpenProject = [&Form] { Form.OpenFile(); };
    commands.QuickStart = [] { ShowHelpTopic(2190); };
    commands.TrainingVideos = OpenScreencastsOnline;
    // The check off the main thread; its text shows once it ends.
    commands.CheckForUpdates = [] {
        RunVersionCheck([](const TLatestVersionInfo&) {
            // The check may end after the page was deleted, so the global is tested here instead
            // of a page pointer being captured.
            if (TheWelcomeScreen)
                TheWelcomeScreen->UpdateSectionProjects();
        });
    };
    commands.VersionCheckText = [] { return LatestVersionInfoText(LatestVersionInfo); };
    auto* page = new TWelcomeScreen(Form.centralWidget(), std::move(commands));
    TheWelcomeScreen = page;
    // Evaluated at each call, not once: animation is allowed only while no project is open.
    page->AnimationAllowed = [] { return ProjectList.empty(); };
    for (TFileList* list : {&page->HowToStart->Examples->Files, &page->Projects->Recent->Files}) {
        list->ShiftDown = [] { return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); };
        list->ShowInFileManager = ShowFileInFileManager;
    }
    page->HowToStart->Examples->Files.Fill(SampleProjectFiles());
    std::vector<fs::path> recent(Form.RecentFiles->Recent.begin(), Form.RecentFiles->Recent.end());
    page->Projects->Recent->Files.Fill(recent);
    LogLine("Creating welcome screen done");
}

TWelcomeScreen* WelcomeScreenOf(const TMainForm& Form)
{
    return TheWelcomeScreen && TheWelcomeScreen->Parent == Form.centralWidget() ? TheWelcomeScreen : nullptr;
}

void WelcomeScreenWindowDestroyed(TMainForm& Form)
{
    if (WelcomeScreenOf(Form)) {
        delete TheWelcomeScreen;
        TheWelcomeScreen = nullptr;
    }
    // The closing window may still be in MainFormList, hence the comparison with Form: a page must
    // not be built in a window that is going away.
    if (WelcomeScreen && MainFormList.size() == 1 && !TheWelcomeScreen && MainFormList.front() != &Form)
        CreateWelcomeScreen(*MainFormList.front());
}

void HideWelcomeScreen(TMainForm& Form)
{
    // The reset is tied to a page that was visible, so a second hide leaves the switches of an
    // open project alone.
    if (TWelcomeScreen* page = WelcomeScreenOf(Form); page && page->Visible()) {
        page->Hide();
        // A project's 3D views start from the switches' start values.
        ResetT3dDebug();
    }
}

void ShowWelcomeScreen(TMainForm& Form)
{
    TWelcomeScreen* page = WelcomeScreenOf(Form);
    if (!page)
        return;
    std::vector<fs::path> recent(Form.RecentFiles->Recent.begin(), Form.RecentFiles->Recent.end());
    page->Projects->Recent->Files.Fill(recent);
    page->Show();
}

void PauseWelcomeScreen()
{
    if (TheWelcomeScreen && TheWelcomeScreen->Visible())
        TheWelcomeScreen->Pause();
}

void ResumeWelcomeScreen()
{
    if (TheWelcomeScreen)
        TheWelcomeScreen->Resume();
}

}  // namespace vialtro
