#pragma once
// The program from its entry to its end: the infrastructure start, the
// single-instance and write-rights checks, the forms in their fixed order,
// the message loop, and the shut-down. Each step is logged, so that a
// start-up that stops half way can be traced in the log.
#include "core/program_settings.h"

#include <QStringList>

#include <filesystem>
#include <memory>
#include <vector>

namespace vialtro {

class THiddenMainForm;
class TMainForm;
struct TFolderSources;

int RunProgram(int argc, char** argv);

// The models every project holds, the work windows and their commands, and
// the services (hooks and providers) the lower layers ask of the program:
// the start-up's registration step, also what a test of the program's own
// wiring runs before it opens a main window.
void RegisterProgramServices();

// The steps of RunProgram around its message loop, in its order, for a test
// that walks the running program's windows.
// The infrastructure: the folders (of Sources, else of the program's own
// place), the language, the translation table and the program-wide values.
// False, logged and told, when it fails.
bool StartInfrastructure(TScreenSize Screen, const TFolderSources* Sources);
// The windows: the screen fit and the context help installed, the hidden
// main window with the shared forms, and the first main window (not shown
// yet; it frees itself when closed).
struct TProgramWindows {
    std::unique_ptr<THiddenMainForm> Hidden;
    TMainForm* Main = nullptr;
    TProgramWindows();
    TProgramWindows(TProgramWindows&&) noexcept;
    ~TProgramWindows();
};
TProgramWindows CreateProgramWindows();
// The settings back to their files and the program-wide values freed, as at
// the program's end.
void FinalizeGlobals();

// The files named on the command line (the arguments after the program's
// own name) that exist and are regular files; any other argument (a folder,
// a missing file, a device) is logged and left.
std::vector<std::filesystem::path> FileArguments(const QStringList& arguments);

// The plan view's section panel draws the cross section of the selected
// station.
void RegisterStationPreview();

// The background version check, registered by the subsystem that provides
// it; without one, no check is made.
using TVersionCheckStarter = void (*)();
void SetVersionCheckStarter(TVersionCheckStarter starter);

}  // namespace vialtro
