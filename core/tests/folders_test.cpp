#include "core/error.h"
#include "core/folders.h"
#include "core/language.h"
#include "core/real_point.h"
#include "core/resource_files.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::TempFolder;

namespace {

TFolderSources PerUserSources(const fs::path& root)
{
    TFolderSources s;
    s.ExecutablePath = root / "opt" / "vialtro" / "vialtro";
    s.PublicDocuments = root / "home" / ".local" / "share";
    s.MyDocuments = root / "home" / "Documents";
    s.LocalAppData = root / "home" / ".cache";
    fs::create_directories(root / "opt" / "vialtro");
    return s;
}

bool EndsWithSeparator(const fs::path& p) { return !p.empty() && p.filename().empty(); }

}  // namespace

TEST(Folders, PerUserLayoutUsesDataAndDocumentsFolders)
{
    TempFolder t;
    TFolderSources s = PerUserSources(t.Path);
    log_internal::Restart();
    BuildProgramFolders(s);

    EXPECT_EQ(ProgramFolder, t.Path / "opt" / "vialtro" / "");
    EXPECT_EQ(SettingsFolder, *s.PublicDocuments / "Kestomar Vialtro" / "");
    EXPECT_EQ(DocumentsFolder, *s.MyDocuments / "Kestomar Vialtro" / "");
    EXPECT_EQ(CommonResourcesFolder, SettingsFolder / "Resources" / "Common" / "");
    EXPECT_EQ(HatchPatternsFolder, CommonResourcesFolder);
    EXPECT_EQ(VideoAviFolder, DocumentsFolder / "Export" / "Video" / "AVI" / "");
    EXPECT_EQ(GdalDataFolder, ProgramFolder / "External" / "GDAL64" / "");
    // A first start makes the settings folder (nothing else would), so the
    // log and the cache folder can be there.
    EXPECT_TRUE(fs::is_directory(SettingsFolder));
    EXPECT_TRUE(fs::is_directory(CacheFolder));
    EXPECT_TRUE(fs::is_regular_file(SettingsFolder / "VialtroLog.txt"));
    EXPECT_EQ(LastProjectsFolder, DocumentsFolder / "Projects");
    EXPECT_FALSE(fs::exists(DocumentsFolder));  // made by the first-run step with the projects folder
    for (const fs::path* p : {&ProgramFolder, &SettingsFolder, &DocumentsFolder, &CacheFolder, &LibraryFolder,
                              &ScriptLibCoreFolder, &ExportFolder, &ProjectsFolder, &SnapshotsFolder,
                              &VideoStatesFolder, &ProjDataFolder, &FontsFolder})
        EXPECT_TRUE(EndsWithSeparator(*p)) << *p;
    EXPECT_FALSE(fs::exists(ProjectsFolder));  // made by the first-run step, not here
    log_internal::Restart();
}

TEST(Folders, DevelopmentFolderSelectsPortableLayout)
{
    TempFolder t;
    TFolderSources s = PerUserSources(t.Path);
    fs::create_directory(t.Path / "opt" / "vialtro" / "Development");  // even empty
    log_internal::Restart();
    BuildProgramFolders(s);
    EXPECT_EQ(SettingsFolder, ProgramFolder);
    EXPECT_EQ(DocumentsFolder, ProgramFolder);
    EXPECT_TRUE(fs::is_directory(CacheFolder));
    // The layout line tells the system, not the layout.
    auto lines = vialtro::testing::Lines(vialtro::testing::ReadFile(LogFilePath()));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Vista+ file structure assumed"), lines.end());
    log_internal::Restart();
}

TEST(Folders, UnknownDocumentsFolderRaisesAndKeepsEarlierValues)
{
    vialtro::testing::PortableInstallation inst;
    fs::path before = SettingsFolder;
    TempFolder t;
    TFolderSources s = PerUserSources(t.Path);
    s.MyDocuments.reset();
    try {
        BuildProgramFolders(s);
        FAIL() << "no exception";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Δεν βρέθηκε ο φάκελος My Documents");
    }
    EXPECT_EQ(SettingsFolder, before);
}

TEST(Folders, ScriptPathAndProjectFolderEnds)
{
    vialtro::testing::PortableInstallation inst;
    EXPECT_EQ(std::count(ScriptLibraryPath.begin(), ScriptLibraryPath.end(), ';'), 3);
    EXPECT_NE(ScriptLibraryPath.back(), ';');
    EXPECT_EQ(ScriptLibraryPath.substr(0, ScriptLibCoreFolder.string().size() + 1),
              ScriptLibCoreFolder.string() + ";");
    EXPECT_TRUE(EndsWithSeparator(ProjectsFolder));
    EXPECT_FALSE(EndsWithSeparator(LastProjectsFolder));
    EXPECT_EQ(LastProjectsFolder / "", ProjectsFolder);
}

TEST(Folders, SecondBuildGivesSameValues)
{
    vialtro::testing::PortableInstallation inst;
    TFolderSources s;
    s.ExecutablePath = ProgramFolder / "vialtro";
    const std::vector<fs::path> first = {SettingsFolder, ExportFolder, VideoRendersFolder, ScriptSamplesFolder};
    BuildProgramFolders(s);
    const std::vector<fs::path> second = {SettingsFolder, ExportFolder, VideoRendersFolder, ScriptSamplesFolder};
    EXPECT_EQ(first, second);
}

// An installed copy reads the files it ships (its script library, its
// figures and templates) from its data folder unless the user's folders hold
// their own copy; the user's script folders stay the user's.
TEST(Folders, AnInstalledCopyReadsItsOwnFilesWhereTheUserHasNoCopy)
{
    TempFolder t;
    TFolderSources s = PerUserSources(t.Path);
    log_internal::Restart();
    BuildProgramFolders(s);
    const fs::path data = t.Path / "opt" / "share" / "vialtro";
    fs::create_directories(data / "Script" / "Lib" / "Core");
    fs::create_directories(data / "Resources" / "Common" / "FormFigures");
    std::ofstream(data / "Script" / "Lib" / "Core" / "System.txt") << "module System";
    std::ofstream(data / "Resources" / "Common" / "FormFigures" / "Figure.Qzw") << "figure";
    std::ofstream(data / "Resources" / "Common" / "Both.dxf") << "installed";
    fs::create_directories(CommonResourcesFolder);
    std::ofstream(CommonResourcesFolder / "Both.dxf") << "user";
    const fs::path samples = ScriptSamplesFolder;

    UseProgramDataFolder(data);
    EXPECT_EQ(ProgramDataFolder, data / "");
    EXPECT_EQ(ScriptLibCoreFolder, data / "Script" / "Lib" / "Core" / "");
    EXPECT_EQ(ScriptLibVialtroFolder, data / "Script" / "Lib" / "Vialtro" / "");
    EXPECT_EQ(ScriptLibraryPath.substr(0, ScriptLibCoreFolder.string().size()), ScriptLibCoreFolder.string());
    EXPECT_EQ(ScriptSamplesFolder, samples);
    EXPECT_NE(ScriptLibraryPath.find(samples.string()), std::string::npos);
    EXPECT_EQ(CommonResourceFile("FormFigures/Figure.Qzw"), data / "Resources" / "Common" / "FormFigures" / "Figure.Qzw");
    EXPECT_EQ(CommonResourceFile("Both.dxf"), CommonResourcesFolder / "Both.dxf");
    EXPECT_EQ(CommonResourceFile("Nowhere.dxf"), CommonResourcesFolder / "Nowhere.dxf");
    // The folders built again keep the installed library.
    BuildProgramFolders(s);
    EXPECT_EQ(ScriptLibCoreFolder, data / "Script" / "Lib" / "Core" / "");

    // The user's own library comes first.
    ProgramDataFolder.clear();
    BuildProgramFolders(s);
    fs::create_directories(ScriptLibCoreFolder);
    std::ofstream(ScriptLibCoreFolder / "System.txt") << "mine";
    const fs::path own = ScriptLibCoreFolder;
    UseProgramDataFolder(data);
    EXPECT_EQ(ScriptLibCoreFolder, own);
    ProgramDataFolder.clear();
    log_internal::Restart();
}

TEST(Folders, LanguageFoldersUseEnglishForFrenchAndCroatian)
{
    vialtro::testing::PortableInstallation inst;
    const std::string saved = CurrentLanguage;
    struct Case {
        const char* Language;
        const char* Folder;
    };
    for (Case c : {Case{"FR", "EN"}, Case{"HR", "EN"}, Case{"EL", "EL"}, Case{"EN", "EN"}, Case{"fr", "fr"}}) {
        CurrentLanguage = c.Language;
        EXPECT_EQ(LanguageFolderCode(), c.Folder);
        BuildLanguageFolders();
        EXPECT_EQ(DocumentationFolder, SettingsFolder / "Documentation" / c.Folder / "");
        EXPECT_EQ(CrossSectionLibrarySubfolder, fs::path(c.Folder) / "CrossSections" / "");
        EXPECT_EQ(LanguageLibraryFolder, LibraryFolder / c.Folder / "");
    }
    EXPECT_TRUE(fs::is_directory(VehiclesFolder));
    EXPECT_EQ(VehiclesFolder, CommonLibraryFolder / "SweptPathCars" / "");
    CurrentLanguage = saved;
}

TEST(Folders, VehiclesFolderFailureIsLogged)
{
    vialtro::testing::PortableInstallation inst;
    // The library folder is a regular file, so nothing can be made below it.
    std::ofstream(SettingsFolder / "Library") << "x";
    BuildLanguageFolders();
    auto lines = inst.LogLines();
    EXPECT_EQ(lines.back(), "Failed creating dir " + VehiclesFolder.string());
}

TEST(Folders, ThumbnailCacheFolderIsCreatedOnRequest)
{
    TempFolder t;
    TFolderSources s = PerUserSources(t.Path);
    log_internal::Restart();
    BuildProgramFolders(s);
    fs::path folder = ThumbnailCacheFolder();
    EXPECT_EQ(folder, *s.LocalAppData / "Kestomar Vialtro" / "ThumbnailCache");
    EXPECT_TRUE(fs::is_directory(folder));
    log_internal::Restart();
}

TEST(RealPoint, NanTestIgnoresInfinityAndUndefined)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double snan = std::numeric_limits<double>::signaling_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(RealPointIsNan(MakeRealPoint(nan, 0)));
    EXPECT_TRUE(RealPointIsNan(MakeRealPoint(0, nan)));
    EXPECT_TRUE(RealPointIsNan(MakeRealPoint(0, snan)));
    EXPECT_FALSE(RealPointIsNan(MakeRealPoint(Undefined, Undefined)));
    EXPECT_FALSE(RealPointIsNan(MakeRealPoint(inf, -inf)));
}

TEST(RealPoint, DrawPntKeepsItsStoredLayout)
{
    EXPECT_EQ(offsetof(TDrawPnt, PenUp), 24u);
    EXPECT_EQ(offsetof(TDrawPnt, Forced), 25u);
    EXPECT_EQ(offsetof(TDrawPnt, Color), 26u);
    EXPECT_EQ(offsetof(TDrawPnt, Bulge), 27u);
}
