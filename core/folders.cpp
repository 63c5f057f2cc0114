#include "core/folders.h"
#include "core/resource_files.h"

#include "core/error.h"
#include "core/language.h"
#include "core/log.h"
#include "core/translate.h"
#include "platform/process_info.h"

#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

TPath ProgramFolder;
TPath DevelopmentFolder;
TPath DevelopmentResourcesFolder;
TPath VideoGridFolder;
TPath VideoGridServerFolder;
TPath VideoGridClientFolder;
TPath VideoGridScriptsFolder;
TPath DevelopmentScriptFolder;
TPath ScriptDebugFolder;
TPath DevelopmentTempFolder;
TPath SettingsFolder;
TPath DocumentsFolder;
TPath CacheFolder;
TPath LibraryFolder;
TPath CommonLibraryFolder;
TPath ResourcesFolder;
TPath CommonResourcesFolder;
TPath HatchPatternsFolder;
TPath HatchImportFolder;
TPath ScriptLibCoreFolder;
TPath ScriptLibVialtroFolder;
TPath ScriptSamplesFolder;
TPath ScriptProgramsFolder;
std::string ScriptLibraryPath;
TPath ExportFolder;
TPath ProjectsFolder;
TPath LastProjectsFolder;
TPath SnapshotsFolder;
TPath VideoStatesFolder;
TPath VideoRendersFolder;
TPath VideoAviFolder;
TPath ProjDataFolder;
TPath GdalDataFolder;
TPath FontsFolder;
TPath DocumentationFolder;
TPath LanguageLibraryFolder;
TPath LanguageResourcesFolder;
TPath CrossSectionLibrarySubfolder;
TPath VehiclesFolder;
TPath ProgramDataFolder;

namespace {

std::optional<TPath> LocalAppDataSource;

// The library's two folders below Lib, and the search path of the four.
void SetScriptLibrary(const TPath& Lib)
{
    ScriptLibCoreFolder = Lib / "Core" / "";
    ScriptLibVialtroFolder = Lib / "Vialtro" / "";
    ScriptLibraryPath = ScriptLibCoreFolder.string() + ";" + ScriptLibVialtroFolder.string() + ";" +
                        ScriptSamplesFolder.string() + ";" + ScriptProgramsFolder.string();
}

// folder + name, ending with a separator.
TPath Sub(const TPath& folder, const std::string& name) { return folder / name / ""; }

TPath WithSeparator(const TPath& folder)
{
    TPath p = folder;
    if (!p.empty() && !p.filename().empty())
        p /= "";
    return p;
}

}  // namespace

TFolderSources SystemFolderSources()
{
    TFolderSources s;
    s.ExecutablePath = platform::ExecutablePath();
    s.PublicDocuments = platform::XdgDataHome();
    s.MyDocuments = platform::UserDocumentsDir();
    s.LocalAppData = platform::XdgCacheHome();
    return s;
}

TPath CommonDocumentsProductFolder(const TFolderSources& sources)
{
    if (!sources.PublicDocuments)
        throw EVialtroError(TranslateText("Δεν βρέθηκε ο φάκελος My Documents"));
    return Sub(*sources.PublicDocuments, ProductFolderName);
}

TPath MyDocumentsProductFolder(const TFolderSources& sources)
{
    if (!sources.MyDocuments)
        throw EVialtroError(TranslateText("Δεν βρέθηκε ο φάκελος My Documents"));
    return Sub(*sources.MyDocuments, ProductFolderName);
}

void BuildProgramFolders() { BuildProgramFolders(SystemFolderSources()); }

void BuildProgramFolders(const TFolderSources& sources)
{
    ProgramFolder = WithSeparator(sources.ExecutablePath.parent_path());

    DevelopmentFolder = Sub(ProgramFolder, "Development");
    DevelopmentResourcesFolder = Sub(DevelopmentFolder, "Resources");
    VideoGridFolder = Sub(DevelopmentFolder, "VideoGrid");
    VideoGridServerFolder = Sub(VideoGridFolder, "Server");
    VideoGridClientFolder = Sub(VideoGridFolder, "Client");
    VideoGridScriptsFolder = Sub(VideoGridFolder, "Scripts");
    DevelopmentScriptFolder = Sub(DevelopmentFolder, "Script");
    ScriptDebugFolder = Sub(DevelopmentScriptFolder, "Debug");
    DevelopmentTempFolder = Sub(DevelopmentFolder, "Temp");

    std::error_code ec;
    const bool development = fs::is_directory(DevelopmentFolder, ec);
    if (sources.ModernSystem && !development) {
        // Computed into locals first: a failure leaves the earlier values.
        TPath settings = CommonDocumentsProductFolder(sources);
        TPath documents = MyDocumentsProductFolder(sources);
        SettingsFolder = settings;
        DocumentsFolder = documents;
        // No installer prepares the shared-data folder here, so the first
        // start makes it: the log, the settings and the write test live in it.
        // A failure shows in the write test.
        fs::create_directories(SettingsFolder, ec);
    } else {
        SettingsFolder = ProgramFolder;
        DocumentsFolder = ProgramFolder;
    }
    LocalAppDataSource = sources.LocalAppData;

    CacheFolder = Sub(SettingsFolder, "Cache");
    if (!fs::exists(CacheFolder, ec))
        fs::create_directory(CacheFolder, ec);  // one level; a failure shows later

    LibraryFolder = Sub(SettingsFolder, "Library");
    CommonLibraryFolder = Sub(LibraryFolder, "Common");
    ResourcesFolder = Sub(SettingsFolder, "Resources");
    CommonResourcesFolder = Sub(ResourcesFolder, "Common");
    HatchPatternsFolder = CommonResourcesFolder;
    HatchImportFolder.clear();

    TPath scriptFolder = SettingsFolder / "Script";
    ScriptSamplesFolder = Sub(scriptFolder, "Samples");
    ScriptProgramsFolder = Sub(scriptFolder, "Programs");
    SetScriptLibrary(scriptFolder / "Lib");
    // An installed copy found earlier keeps reading its own library.
    UseProgramDataFolder(ProgramDataFolder);

    ExportFolder = Sub(DocumentsFolder, "Export");
    ProjectsFolder = Sub(DocumentsFolder, "Projects");
    LastProjectsFolder = DocumentsFolder / "Projects";
    SnapshotsFolder = Sub(ExportFolder, "Images");
    VideoStatesFolder = ExportFolder / "Video" / "States" / "";
    VideoRendersFolder = ExportFolder / "Video" / "Renders" / "";
    VideoAviFolder = ExportFolder / "Video" / "AVI" / "";

    ProjDataFolder = ProgramFolder / "External" / "Proj" / "";
    GdalDataFolder = ProgramFolder / "External" / "GDAL64" / "";

    // Font files are found through fontconfig; this is where the system keeps them.
    FontsFolder = "/usr/share/fonts/";

    LogLine(sources.ModernSystem ? "Vista+ file structure assumed" : "Windows XP file structure assumed");
}

std::string LanguageFolderCode()
{
    if (CurrentLanguage == "FR" || CurrentLanguage == "HR")
        return "EN";
    return CurrentLanguage;
}

void BuildLanguageFolders()
{
    const std::string l = LanguageFolderCode();
    DocumentationFolder = SettingsFolder / "Documentation" / l / "";
    LanguageLibraryFolder = Sub(LibraryFolder, l);
    LanguageResourcesFolder = SettingsFolder / "Resources" / l / "";
    CrossSectionLibrarySubfolder = TPath(l) / "CrossSections" / "";
    VehiclesFolder = Sub(CommonLibraryFolder, "SweptPathCars");
    std::error_code ec;
    fs::create_directories(VehiclesFolder, ec);
    if (ec || !fs::is_directory(VehiclesFolder, ec))
        LogLine("Failed creating dir " + VehiclesFolder.string());
}

TPath LocalAppDataFolder()
{
    if (!LocalAppDataSource)
        return {};
    return WithSeparator(*LocalAppDataSource);
}

TPath ThumbnailCacheFolder()
{
    TPath base = LocalAppDataFolder();
    if (base.empty())
        return {};
    TPath folder = base / ProductFolderName / "ThumbnailCache";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

bool ProgramFoldersBuilt() { return !SettingsFolder.empty(); }

void UseProgramDataFolder(const TPath& Data)
{
    if (Data.empty())
        return;
    ProgramDataFolder = WithSeparator(Data);
    std::error_code ec;
    if (!fs::exists(ScriptLibCoreFolder / "System.txt", ec) &&
        fs::exists(ProgramDataFolder / "Script" / "Lib" / "Core" / "System.txt", ec))
        SetScriptLibrary(ProgramDataFolder / "Script" / "Lib");
}

TPath ResourceFile(const TPath& Relative)
{
    const TPath user = ResourcesFolder / Relative;
    std::error_code ec;
    if (fs::exists(user, ec) || ProgramDataFolder.empty())
        return user;
    const TPath installed = ProgramDataFolder / "Resources" / Relative;
    return fs::exists(installed, ec) ? installed : user;
}

TPath CommonResourceFile(const std::string& Name) { return ResourceFile(TPath("Common") / Name); }

}  // namespace vialtro
