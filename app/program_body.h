#pragma once
// The program from its entry to its end: the infrastructure start, the
// single-instance and write-rights checks, the forms in their fixed order,
// the message loop, and the shut-down. Each step is logged, so that a
// start-up that stops half way can be traced in the log.
#include "core/folders.h"
#include "core/program_settings.h"

#include <QStringList>

#include <filesystem>
#include <memory>
#include <vector>

namespace vialtro {

class THiddenMainForm;
class TMainForm;

int RunProgram(int argc, char** argv);

// The steps of RunProgram that make the program's services and windows, in
// its order, for the program and for the test of its start-up.
// After the message boxes are installed: the system opener, the folders
// of Folders, the translation, the settings and the program-wide values
// with every subsystem's registrations, then the script application; false
// (told and logged) when the start failed.
bool StartProgramServices(TScreenSize Screen, const TFolderSources& Folders);
// The application's forms in their order: the hidden form (kept in Hidden),
// the shared forms and the first main window, which is answered (not yet
// shown; it deletes itself when closed).
TMainForm* CreateProgramWindows(std::unique_ptr<THiddenMainForm>& Hidden);
// The end of the services, once every main window has gone: the settings
// written back, the engine and the translation freed.
void StopProgramServices();

// The models every project holds, the work windows and their commands, and
// the services (hooks and providers) the lower layers ask of the program:
// the start-up's registration step, also what a test of the program's own
// wiring runs before it opens a main window.
void RegisterProgramServices();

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
// Returns the starter it replaces.
TVersionCheckStarter SetVersionCheckStarter(TVersionCheckStarter starter);

}  // namespace vialtro
