#pragma once
// The start page of the main windows: at most one, in the first window
// while it holds no project. The main window creates, hides, shows and
// pauses it and reports its loads to it.
#include <filesystem>
#include <vector>

namespace vialtro {

class TMainForm;
namespace welcome {
class TWelcomeScreen;
}
using welcome::TWelcomeScreen;

// The page of the process, null when none.
extern TWelcomeScreen* TheWelcomeScreen;

// The example projects: the files "*.qzw" (any letter case) of the
// documentation's "Samples" folder.
std::vector<std::filesystem::path> SampleProjectFiles();

// A new page in the window (hidden), with the examples and the recent files.
void CreateWelcomeScreen(TMainForm& Form);
// The page goes when its window goes; a remaining single window gets a new
// hidden one.
void WelcomeScreenWindowDestroyed(TMainForm& Form);
// The page of this window, when it has one.
TWelcomeScreen* WelcomeScreenOf(const TMainForm& Form);
void HideWelcomeScreen(TMainForm& Form);
void ShowWelcomeScreen(TMainForm& Form);
// Around modal dialogs.
void PauseWelcomeScreen();
void ResumeWelcomeScreen();
// The maker's page of training videos in the browser.
void OpenScreencastsOnline();
// Shows the file in the file manager, selected (D-Bus FileManager1).
void ShowFileInFileManager(const std::filesystem::path& File);

}  // namespace vialtro
