#pragma once
// The program from its entry to its end: the infrastructure start, the
// single-instance and write-rights checks, the forms in their fixed order,
// the message loop, and the shut-down. Each step is logged, so that a
// start-up that stops half way can be traced in the log.
#include <QStringList>

#include <filesystem>
#include <vector>

namespace vialtro {

int RunProgram(int argc, char** argv);

struct TScreenSize;
// The program-wide values, registries and commands of the start-up (after
// the folders and the translation table), and their end at exit; RunProgram
// calls them, and tests that need the program as it starts.
void InitializeGlobals(TScreenSize screen);
void FinalizeGlobals();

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
void SetVersionCheckStarter(TVersionCheckStarter starter);

}  // namespace vialtro
