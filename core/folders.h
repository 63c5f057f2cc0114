#pragma once
// The program's folders and product values. Every folder variable ends with a
// path separator (its filename() is empty), so a file name or a sub-folder is
// appended with `/` or `+=`.
//
// Two layouts exist. In the per-user layout, shared data and settings live in
// the user's data folder ($XDG_DATA_HOME) and projects and exports in the
// user's documents folder, each in a folder named ProductFolderName. In the
// portable layout, used when a "Development" folder stands beside the
// executable (a build tree is such a development installation), both are the
// executable's own folder.
#include <filesystem>
#include <optional>
#include <string>

namespace vialtro {

using TPath = std::filesystem::path;

inline const std::string ProductFolderName = "Kestomar Vialtro";
inline const std::string ProgramVersion = "3.9.1";
inline const std::string ProgramRevision = "7e55e2a";
// The display title, the name of the single-instance lock and the caption of
// a main window without a project.
inline const std::string ProgramTitle = ProductFolderName + " 64-bit";

extern TPath ProgramFolder;
extern TPath DevelopmentFolder;
extern TPath DevelopmentResourcesFolder;
extern TPath VideoGridFolder;
extern TPath VideoGridServerFolder;
extern TPath VideoGridClientFolder;
extern TPath VideoGridScriptsFolder;
extern TPath DevelopmentScriptFolder;
extern TPath ScriptDebugFolder;
extern TPath DevelopmentTempFolder;
extern TPath SettingsFolder;
extern TPath DocumentsFolder;
extern TPath CacheFolder;
extern TPath LibraryFolder;
extern TPath CommonLibraryFolder;
extern TPath ResourcesFolder;
extern TPath CommonResourcesFolder;
extern TPath HatchPatternsFolder;
extern TPath HatchImportFolder;
extern TPath ScriptLibCoreFolder;
extern TPath ScriptLibVialtroFolder;
extern TPath ScriptSamplesFolder;
extern TPath ScriptProgramsFolder;
// The four script folders above, joined by ";", without a trailing one.
extern std::string ScriptLibraryPath;
extern TPath ExportFolder;
extern TPath ProjectsFolder;
// No trailing separator: the initial folder of the project dialogs.
extern TPath LastProjectsFolder;
extern TPath SnapshotsFolder;
extern TPath VideoStatesFolder;
extern TPath VideoRendersFolder;
extern TPath VideoAviFolder;
extern TPath ProjDataFolder;
extern TPath GdalDataFolder;
extern TPath FontsFolder;
// Set by BuildLanguageFolders from the current language.
extern TPath DocumentationFolder;
extern TPath LanguageLibraryFolder;
extern TPath LanguageResourcesFolder;
extern TPath CrossSectionLibrarySubfolder;  // relative to LibraryFolder
extern TPath VehiclesFolder;

// Where the folders come from. SystemFolderSources() reads the running
// system; tests pass their own.
struct TFolderSources {
    TPath ExecutablePath;
    std::optional<TPath> PublicDocuments;  // shared data and settings
    std::optional<TPath> MyDocuments;      // the user's documents
    std::optional<TPath> LocalAppData;     // per-user cache
    // The original program told old systems (which always used the portable
    // layout) from new ones; every system this program runs on is new.
    bool ModernSystem = true;
};
TFolderSources SystemFolderSources();

// Computes every folder except the language-dependent ones, creates the
// settings folder of the per-user layout (with its parents) and CacheFolder
// when missing, and logs the layout. Safe to call again.
void BuildProgramFolders();
void BuildProgramFolders(const TFolderSources& sources);

// Computes the language-dependent folders from CurrentLanguage and creates
// VehiclesFolder.
void BuildLanguageFolders();

// "EN" for the languages without folders of their own ("FR", "HR"), else
// CurrentLanguage.
std::string LanguageFolderCode();

// The shared-data and documents folders of the product. Both raise
// EVialtroError when the system does not know the folder.
TPath CommonDocumentsProductFolder(const TFolderSources& sources);
TPath MyDocumentsProductFolder(const TFolderSources& sources);

// Computed on request, not stored. ThumbnailCacheFolder has no trailing
// separator and is created (with its parents) on every call.
TPath LocalAppDataFolder();
TPath ThumbnailCacheFolder();

// True when the folders have been computed.
bool ProgramFoldersBuilt();

}  // namespace vialtro
