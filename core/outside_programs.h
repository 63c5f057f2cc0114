#pragma once
// Reaching outside the program: a web map at a plan point, the help pages,
// the folder of a file in the file browser, and the hatch-pattern file of an
// installed AutoCAD. Opening goes through a handler that the program installs
// (the desktop's services); without one, through xdg-open.
#include <filesystem>
#include <functional>
#include <string>

namespace vialtro {

// Opens a file, a folder (absolute paths) or an address (with its scheme).
// Returns whether it could be handed over; the program's answer is not seen.
using TOpenHandler = std::function<bool(const std::string& target)>;
// Installs the handler; returns the one it replaces.
TOpenHandler SetOpenHandler(TOpenHandler handler);
bool OpenWithSystem(const std::string& target);

// The map page of a point in the project's coordinate system ("Project
// CRS"), converted to latitude and longitude when GDAL can; the coordinates
// as given otherwise.
std::string MapAddressAt(double x, double y);
void ShowMapAt(double x, double y);

// The folder of the help pages (set at start-up from the documentation
// folder of the language). A topic is the page "<context>.html" of that
// folder, or its "index.html" when the topic has no page of its own.
extern std::filesystem::path HelpFolder;
std::filesystem::path HelpTopicFile(int context);
void ShowHelpTopic(int context);

// Opens the folder part of the path.
void OpenFileFolder(const std::filesystem::path& file);

// The registry key of the current AutoCAD profile, AutoCAD's roamable root
// folder and the full path of its ISO hatch-pattern file; empty when any part
// is missing.
std::string AutoCADProfileKey();
std::string AutoCADUserRoot();
std::string AutoCADHatchFile();

}  // namespace vialtro
