#include "app/program_body.h"
#include "app/station_pictures.h"
#include "app/script_application.h"
#include "analysis/culverts/texniko_links.h"
#include "analysis/culverts/ui/debug_texnika_form.h"
#include "updates/update_messages.h"
#include "parcels/ergo/kthm_ergo.h"
#include "app/shell_commands.h"

#include "app/exception_handler.h"
#include "app/hidden_main_form.h"
#include "app/program_data.h"
#include "app/main_form.h"
#include "app/plan_dialogs.h"
#include "document/project.h"
#include "engine/qt/save_file_dialog.h"
#include "plan/ui/diat_from_dxf_form.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "profile/ui/lse_workspace.h"
#include "profile/ui/carpet_data_form.h"
#include "profile/ui/edit_line_form.h"
#include "profile/ui/lse_print_form.h"
#include "profile/ui/lse_print_prefs_form.h"
#include "profile/ui/superel_prn_prefs_form.h"
#include "profile/ui/movement_sheet.h"
#include "profile/ui/mandatory_points_form.h"
#include "plan/plan_contents.h"
#include "plan/plan_panels.h"
#include "sections/batch/batch_commands.h"
#include "sections/works/station_preview.h"
#include "sections/ui/dia_form.h"
#include "sections/catalogue/ui/comp_prefs_form.h"
#include "sections/catalogue/ui/ordering_lists.h"
#include "sections/catalogue/ui/import_typikh_form.h"
#include "sections/catalogue/ui/man_erg_form.h"
#include "junctions/ui/intersection_specs_form.h"
#include "sections/ui/toixia_dialogs.h"
#include "sections/ui/typical_commands.h"
#include "sections/ui/section_set_dialogs.h"
#include "terrain/modifier_keys.h"
#include "terrain/scale_libraries.h"
#include "core/my_ini_file.h"
#include "view3d/resources/common_resources.h"
#include "view3d/road/road_class_options.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/print/superelevation_print.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/form_translation.h"
#include "ui/message_form.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/progress_bar.h"
#include "ui/workwindow/typed_editor_registration.h"
#include "app/shared_forms.h"
#include "app/startup_checks.h"
#include "app/version_check_runner.h"
#include "core/beep.h"
#include "core/dde_service.h"
#include "core/file_filters.h"
#include "core/folders.h"
#include "core/global_texts.h"
#include "core/language.h"
#include "core/log.h"
#include "junctions/intersection_options.h"
#include "ui/context_help.h"
#include "ui/screen_fit.h"
#include "core/message_box.h"
#include "ui/busy_cursor.h"
#include "core/outside_programs.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "ui/controls/drawing_tables.h"
#include "core/property_types.h"
#include "core/road_templates.h"
#include "core/translate.h"
#include "analysis/culverts/orz_texniko_item.h"
#include "analysis/swept/car_library.h"
#include "analysis/swept/swept_path_calc.h"
#include "diagrams/model/diagrammata.h"
#include "sections/earthworks/ui/xom_command.h"
#include "sections/ui/edit_line_form.h"
#include "sections/ui/print_form.h"
#include "sections/project/sec_project_model.h"
#include "sections/view/grx_dia.h"
#include "updates/road_update_hub.h"
#include "updates/ui/d_oriz_to_sec_form.h"
#include "document/translation_file.h"
#include "platform/gdal_library.h"
#include "platform/process_info.h"
#include "platform/system_open.h"
#include "properties/visual_state_settings.h"
#include "grid/ui/grid_net_vis_forms.h"
#include "grid/ui/grid_services_form.h"
#include "grid/ui/grid_visualizer_launch.h"
#include "grid/ui/video_form_remote.h"
#include "view3d/video/grid/video_grid_client.h"
#include "view3d/video/grid/video_grid_payloads.h"
#include "view3d/video/grid/video_grid_server.h"
#include "view3d/video/ui/video_form.h"
#include "view3d/workspace/vialtro3d_form.h"
#include "ui/docking/dock_common.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/icons/image_manager.h"
#include "document/project_models.h"
#include "engine/application.h"
#include "engine/context.h"
#include "engine/state_stack.h"
#include "graphics/grx.h"
#include "road/road.h"
#include "road/road_print_options.h"
#include "road/road_services.h"
#include "graphics/pdf/hpdf.h"
#include "engine/engine_startup.h"
#include "engine/cache.h"
#include "engine/font_manager.h"
#include "engine/image_files.h"
#include "engine/qt/polyra_control_host.h"
#include "graphics/graphics_start.h"
#include "visuals/animation_input.h"
#include "visuals/startup_textures.h"
#include "visuals/static_images.h"
#include "graphics/ui/qt_overlay_timer.h"
#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"
#include "profile/grx_lse.h"
#include "terrain/terrain_start.h"
#include "terrain/editing/terrain_line_insertion.h"
#include "terrain/ui/terrain_analyzer_form.h"
#include "road/sight/sight_services.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road_print_options.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/workspace/workspace3d.h"

#include <QApplication>
#include <filesystem>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLocale>
#include <QScreen>
#include <QSocketNotifier>
#include <QUrl>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

TVersionCheckStarter VersionCheckStarter = nullptr;

// The progress box of a swept-path computation in the engine control of
// the road's view, redrawn when its percentage changes.
class TSweptPathProgressBox final : public TSweptPathProgress {
public:
    TSweptPathProgressBox(TGrx* Grx, const std::string& Caption) : FGrx(Grx), FBar(1) { FBar.Caption = Caption; }
    void SetProgress(double Value) override
    {
        const int percent = static_cast<int>(Value * 100);
        if (percent == FShown)
            return;
        FShown = percent;
        polyra::vcTContext* context = FGrx ? FGrx->GetContext() : nullptr;
        if (!context)
            return;
        polyra::vcTContext* current = polyra::vcGetContext();
        polyra::vcSetContext(context);
        FBar.SetProgress(Value);
        FBar.ShowProgress();
        polyra::vcSetContext(current);
    }

private:
    TGrx* FGrx;
    TVProgressBar FBar;
    int FShown = -1;
};

// The translation layer: the folders, the language, the language's folders,
// then the table. The first line of the log builds the folders once more
// while it starts the file.
void StartTranslation(const TFolderSources& Folders)
{
    LogLine("Initializing I18N");
    LogLine("Initializing program directories");
    BuildProgramFolders(Folders);
    LogLine("Initializing language");
    SelectLanguage();
    LogLine("Initializing localised directories");
    BuildLanguageFolders();
    // An installed copy reads its own files from its data folder.
    std::error_code ec;
    if (!fs::is_directory(DevelopmentFolder, ec)) {
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        if (auto data = FindProgramDataFolder(platform::ExecutablePath(), dirs ? dirs : ""))
            UseProgramDataFolder(*data);
        // The default libraries of new cross-section sets go to the user's
        // library folder, where the options and the import dialogs list them.
        // So do the example projects of the start page, to the user's
        // documentation folder, where the page lists them and where they
        // can be saved again.
        if (!ProgramDataFolder.empty()) {
            CopyMissingLibraryFiles(ProgramDataFolder / "Library", LibraryFolder);
            CopyMissingLibraryFiles(ProgramDataFolder / "Documentation", SettingsFolder / "Documentation");
        }
    }
    LogLine("Initializing localization");
    LoadTranslations(CommonResourceFile("i18n.alf"));
    LogLine("Setting localization parameters");
    SetTranslationLanguages("EL", CurrentLanguage);
    // Qt's own windows write dates, sizes and file types in the interface's
    // language, not the machine's.
    UseInterfaceLocale();
    LogLine("Initializing I18N done");
}

// Reads the settings; a file that cannot be read leaves the defaults.
void ReadSettingsFiles(TScreenSize screen)
{
    const fs::path current = SettingsFolder / "Vialtro.ini";
    std::error_code ec;
    const fs::path file = fs::exists(current, ec) ? current : SettingsFolder / "Pelvo.ini";
    try {
        ReadProgramSettings(file, screen);
        // The 3D road class options keep their own section of the file.
        const TMyIniFile ini(file);
        ReadT3dRoadClassOptions(ini);
    } catch (const std::exception& e) {
        LogLine(std::string("Settings not read: ") + e.what());
    }
    ReadLanguageSettings(LanguageLibraryFolder / "VialtroLoc.ini");
}

}  // namespace

// The models of every project, the work windows, their commands and the
// services the lower layers ask of the program, in their fixed order.
void RegisterProgramServices()
{
    // The drawing library's models of every project.
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    // The breaklines and perimeters drawn in any view use the program's
    // insertion protocol.
    ProgramTerrainLineInsertion();
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    // Every project holds a parcels work.
    parcels::RegisterParcelsWork(ProjectModelRegistry());
    // The print pages, printing on the program's printer.
    RegisterPrintPagesHost();
    RegisterProfile(ProjectModelRegistry());
    // Every profile owns its print job with its pages.
    RegisterProfilePrintJob();
    // And its superelevation print job, and its mass-haul curve's.
    RegisterSuperElevationPrintJob();
    RegisterBrucknerPrintJob();
    // The road sets' diagrams.
    RegisterDiagrams(ProjectModelRegistry());
    // The road sets' cross-section sets.
    RegisterSectionSet(ProjectModelRegistry());
    // Their views in the cross-section work windows.
    RegisterSectionView(ProjectModelRegistry());
    // The 3D scene of every project, over its terrains and road sets.
    RegisterProjectScene3d();
    // The batch dialogs of the section window.
    RegisterBatchSectionCommands();
    // Every model is there: a block none of them reads is one the program
    // cannot read.
    ProjectModelRegistry().EveryModel = true;
    // A road model's message for the work window its project is shown in.
    RoadServices().ActiveFormMessage = [](TProject& Project, const std::string& Text) {
        for (TMainForm* form : MainFormList)
            if (form->Project.get() == &Project)
                if (TCommonForm* work = form->CurrentWorkspace()) {
                    work->AddFormMessage(Text, nullptr, true);
                    return;
                }
    };
    // The helper roads' middle lines are drawn as well when the Shift key
    // is held down while their widths are written.
    RoadServices().HelperMiddleLinesWanted = [] {
        return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
    };
    // Sections from a drawing go only into a project file no main window
    // holds open.
    ProjectFileOpenCheck() = [](const std::string& File) {
        std::error_code ec;
        for (const TMainForm* form : MainFormList)
            if (form->Project && !form->Project->FName.empty() &&
                std::filesystem::equivalent(form->Project->FName, File, ec))
                return true;
        return false;
    };
    // No other command writes over an open project's own file.
    SetOpenProjectFiles([] {
        QStringList files;
        for (const TMainForm* form : MainFormList)
            if (form->Project && !form->Project->FName.empty())
                files << QString::fromStdString(form->Project->FName.string());
        return files;
    });
    sight::RegisterSightServices();
    // The roads' culverts are read, calculated and written as culverts; a
    // record that does not read stays kept as it was stored.
    TOrzTexnikoItem::Register();
    // They are drawn by the display settings of their road in the plan
    // view they are drawn in.
    TOrzTexnikoItem::RoadViewSettings = [](const TRoad& road) -> const TRoadLayerViewVars* {
        auto* view = dynamic_cast<TGrxOriz*>(road.GetGrx());
        if (!view)
            return nullptr;
        const std::vector<TRoad*> roads = view->Contents().Roads();
        for (size_t i = 0; i < roads.size(); ++i)
            if (roads[i] == &road)
                return view->RoadSettings(static_cast<int32_t>(i));
        return nullptr;
    };
    // The culvert's rows of its vertical structure and levels open its
    // section view.
    TOrzTexnikoItem::SectionView = [](TOrzTexnikoItem& t) { ShowTexnikoSectionView(t, QApplication::activeWindow()); };
    RoadServices().ShowTexnikoSection = [](TOrzTexniko& t) {
        if (auto* item = dynamic_cast<TOrzTexnikoItem*>(&t))
            ShowTexnikoSectionView(*item, QApplication::activeWindow());
    };
    // The plan's "Μεταφορά τεχνικού σε διατομή" draws a culvert into its
    // cross section.
    TOrizForm::TexnikoToSecCommand = [](TDiatomh& Section, TOrzTexniko& t) {
        auto* item = dynamic_cast<TOrzTexnikoItem*>(&t);
        return item && TexnikoToSec(Section, *item);
    };
    // The update hub carries culverts between the plan and the profile.
    UpdateHooks().SyncRoadTexnikaToLse = [](TRoad& road) { return SyncRoadTexnikaToLse(road); };
    UpdateHooks().SyncLseTexnikaToRoad = [](TLse& profile) { return SyncLseTexnikaToRoad(profile); };
    // Every road owns its swept-path calculator, which shows its progress
    // in the road's view.
    RegisterSweptPathCalc();
    NewSweptPathProgress = [](TRoad& road, const std::string& caption) -> std::unique_ptr<TSweptPathProgress> {
        return std::make_unique<TSweptPathProgressBox>(road.GetGrx(), caption);
    };
    RegisterStationPreview();
    // The inspector's pictures of a station.
    RegisterStationPictures();
    // The section window's earthworks table.
    RegisterXomPinakasCommand();
    // The section window's line editor.
    RegisterSectionEditCommands();
    RegisterSectionPrintCommands();
    // The section window's drawings and retaining-wall libraries.
    RegisterSectionLibraryCommands();
    // The work windows the main window shows as its workspaces.
    RegisterOrizWorkspace();
    RegisterWorkspace3d();
    // The specifications dialogs of intersections and accesses.
    RegisterIntersectionDialogs();
    RegisterLseWorkspace();
    // The profile window's table of mandatory points.
    RegisterMandatoryPointsCommand();
    // The profile window's band data table.
    RegisterCarpetDataCommand();
    // The profile window's line editor.
    RegisterEditLineCommand();
    // The profile window's preview of its print pages.
    RegisterLsePrintPreviewCommand();
    RegisterSuperElevationPrintCommands();
    RegisterLsePrintPrefsCommand();
    RegisterSuperElPrnPrefsCommand();
    RegisterMovementSheetCommand();
    RegisterSectionsWorkspace();
    RegisterTypicalSectionCommands();
    // The section window's works catalogue manager.
    RegisterWorksCatalogueCommand();
    RegisterCompPrefsCommand();
    RegisterSortModulesCommand();
    RegisterImportTypikhCommands();
    // The section window's dialogs of its section set.
    RegisterSectionSetDialogs();
    // The updates that carry a road's changes into its profile and cross
    // sections, with their dialogs.
    RegisterUpdateHub();
    RegisterUpdateDialogs();
    // The shell's dialogs the plan and profile windows open.
    RegisterShellViewServices();
    // The terrain check window the triangulation opens on a failed pre-check.
    RegisterTerrainValidationWindow();
    // The inspector's typed editors reach their dialogs and tables.
    RegisterTypedEditors([] { return QApplication::activeWindow(); });
    // Every menu item remembers its command for "Επανάληψη τελευταίας εντολής".
    InstallCommandReplay();
}

namespace {

// The program-wide values, in their fixed order: texts and tables before the
// settings, what depends on the settings after them.
void InitializeGlobals(TScreenSize screen)
{
    LogLine("Initializating variables");
    const QString decimal = QLocale::system().decimalPoint();
    CsvSeparator = ListSeparatorFor(decimal.isEmpty() ? '.' : decimal[0].toLatin1());
    BuildFileFilters();
    SetGlobalTexts();
    InternalFeaturesEnabled = false;
    CurrentOrizSession = 0;
    RegisterProgramServices();
    // The version check of the start, in the background.
    SetVersionCheckStarter(StartStartupVersionCheck);
    LogLine("Initializating procedural images");
    RegisterProgramIcons();
    SetPINamePrefix();
    LogLine("Property guid creation");
    BuildPropertyTypes();

    // The dock layouts: the built-in ones and the screen's default, then
    // the user's and the current one from the settings file.
    BuildDockSettingsList(screen.Width, screen.Height);
    RegisterDockSettingsFileClient();
    // The inspector's display states of properties and groups.
    RegisterVisualStateSettingsFileClient();
    // The login of the grid services window's scripted client start.
    RegisterGridServicesSettingsFileClient();

    ReadSettingsFiles(screen);

    // The numerical and colour scale libraries: the built-in scales, then
    // the user's files merged into them.
    CreateBuiltInNumericalScales();
    CreateBuiltInColorScales();
    LoadNumericalScaleLibrary();
    LoadColorScaleLibrary();
    // Model code that inverts a setting while Ctrl or Shift is held (the
    // raster terrain draws every cell with Ctrl) asks the window system.
    SetModifierKeysQuery([] {
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        return TModifierKeys{m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier)};
    });
    // The design vehicles of swept paths: the built-in ones, whose files are
    // written to the vehicles folder, then the user's vehicle files.
    InitCarLibrary();

    // The drawing resources: colours, line types and the hatch patterns of
    // the program's library (the installed one when the user has none).
    LogLine("Creating colors");
    std::error_code ec;
    if (!fs::exists(HatchPatternsFolder / "Kestomar.pat", ec) && !ProgramDataFolder.empty())
        HatchPatternsFolder = ProgramDataFolder / "Resources" / "Common" / "";
    StartGraphics();
    // The PDF library behind the PDF exports.
    if (!HaruLoadLibrary())
        LogLine("The PDF library could not be used: PDF export is off");
    BeepHook() = [] { QApplication::beep(); };
    // The 3D window's "Start Grid Services (*)" runs the grid services
    // window over it. Its nodes are the video grid's: clients that make
    // video tasks of the project's scene, servers whose workers render the
    // frames on this view under the lock the 3D window gives (the window
    // does not draw while it runs).
    GridServicesShowHook() = [](TVialtro3dForm& owner, TProject* project, TGrx3d& view, std::recursive_mutex& lock) {
        TT3dVideoGridView videoView(project, view, lock);
        TGridServicesNodeClasses& classes = GridServicesNodeClasses();
        classes.NewClient = [project, &view](TGridServicesForm&, int32_t id) -> std::unique_ptr<TGridNetClient> {
            auto node = std::make_unique<TT3dVideoGridClient>(id);
            node->Project = project;
            node->Grx = &view;
            UseVideoGridClasses(*node);
            return node;
        };
        classes.NewServer = [&videoView](TGridServicesForm&, int32_t id) -> std::unique_ptr<TGridNetServer> {
            auto node = std::make_unique<TT3dVideoGridServer>(id, videoView);
            UseVideoGridClasses(*node);
            return node;
        };
        {
            TGridServicesForm form(&owner);
            form.Project = project;
            form.Grx = &view;
            form.GrxLock = &videoView.Lock;
            form.exec();
        }
        classes = {};
    };
    // The services window's two "Visualization" buttons.
    GridLocalVisualizerLaunch() = [](QWidget* parent, TGridNet* node) { ShowGridNetVisLocal(parent, node); };
    GridRemoteVisualizerLaunch() = [](QWidget* parent) { ShowGridNetVisRemote(parent); };
    // The video window's network page, beside its recorder.
    VideoRemotePageHook() = [](TT3dVideoForm& window, TT3dVideoFormRecorder& recorder) -> TT3dVideoFormClient* {
        return new TT3dVideoFormRemote(&window, &recorder, &window);
    };
    // Long model runs show the hourglass while they hold the busy state.
    InstallBusyCursor();
    // The views' overlay timers, tick count and screen scale come from Qt.
    InstallQtViewServices();

    LogLine("Initializating help system");
    HelpFolder = DocumentationFolder / "Help";
    LogLine("Loading road templates");
    try {
        EnsureRoadTemplates();
    } catch (const std::exception& e) {
        LogLine(std::string("Road templates not written: ") + e.what());
    }
    InitHorizontalLineDefaults();
    LoadGeneralPrintOptions();
    LoadDefaultDivergeOptions();
    LoadDefaultRampOptions();
    LoadIntersectionDefaults();
    const std::string buildTag = "-";
    LogLine("::" + platform::ExecutablePath().string() + " :: " + ProgramVersion + " :: 0x" +
            buildTag.substr(buildTag.size() >= 2 ? buildTag.size() - 2 : 0) + ProgramRevision + buildTag.substr(0, 2));
    // The engine's global objects and tables (once, before any window), its
    // font character cache and its bitmap resources.
    polyra::vcStartEngine();
    if (polyra::vcTFontManager* fonts = polyra::vcGetApplication().FontManager.get())
        if (fonts->CharacterCache)
            fonts->CharacterCache->SetCapacity(8388608, 65536);
    polyra::vcResourceFolder = CommonResourcesFolder.string();
    LogLine("Initializating textures");
    BuildGammaTable();
    InitializeStartupTextures(DisplayGamma);
    // The icons of the start page's playback controls.
    MakeAnimationIcons();
    LogLine("Getting dock images");
    QScreen* primary = QGuiApplication::primaryScreen();
    InitializeDockCommon(primary ? primary->logicalDotsPerInch() : 96);

    platform::StartProgramGdal([](const std::string& line) { LogLine(line); });

    // A first run (or a deleted projects folder) gets the user's folders.
    ec.clear();
    if (!fs::exists(ProjectsFolder, ec)) {
        for (const fs::path& folder : {ProjectsFolder / "Backup", ExportFolder / "AutoCAD" / "Hatches",
                                       ExportFolder / "AutoCAD" / "Video", ExportFolder / "Video" / "AVI",
                                       ExportFolder / "Video" / "Renders", ExportFolder / "Video" / "States"})
            fs::create_directories(folder, ec);
    }
}

}  // namespace

// At exit the settings go back to their files. A file that cannot be written
// keeps its earlier contents.
void FinalizeGlobals()
{
    // The user's scales go back to their files before the settings.
    try {
        SaveNumericalScaleLibrary();
        SaveColorScaleLibrary();
    } catch (const std::exception& e) {
        LogLine(std::string("Scale libraries not written: ") + e.what());
    }
    try {
        WriteProgramSettings(SettingsFolder / "Vialtro.ini");
        TMyIniFile ini(SettingsFolder / "Vialtro.ini");
        WriteT3dRoadClassOptions(ini);
        ini.UpdateFile();
        WriteLanguageSettings(LanguageLibraryFolder / "VialtroLoc.ini");
    } catch (const std::exception& e) {
        LogLine(std::string("Settings not written: ") + e.what());
    }
    // What the start registered and filled goes with it: the settings
    // file's clients (the dock layouts whose list goes next among them),
    // the drawing colours and line widths, named in the start's language,
    // and the general print options that every road made or read takes.
    ClearSettingsFileClients();
    ClearDrawingColors();
    ClearLineWidths();
    GeneralPrintOptions() = TRoadPrintOptions{};
    FreeDockSettingsList();
    FinalizeDockCommon();
    // The 3D views' resources go while the engine that keeps their textures
    // is still there.
    FreeLoadedResources();
    SetModifierKeysQuery(nullptr);
    FreeBuiltInColorScales();
    FreeBuiltInNumericalScales();
    FreeProgramIcons();
    FreeStaticImages();
    FreeStartupTextures();
    FreeAnimationIcons();
    polyra::vcStopEngine();
    StopGraphics();
    HaruUnloadLibrary();
}

// The folders come first: the log lives in the settings folder.
bool StartInfrastructure(TScreenSize screen, const TFolderSources& Folders)
{
    try {
        StartTranslation(Folders);
        InitializeGlobals(screen);
    } catch (const std::exception& e) {
        // Nothing is shown half made: the reason is logged and told.
        std::fprintf(stderr, "%s\n", e.what());
        LogLine(std::string("Start-up failed: ") + e.what());
        ShowMessageBox(TranslateText("Το πρόγραμμα δεν μπορεί να ξεκινήσει.") + "\n" + e.what(), TMsgKind::Error);
        return false;
    }
    return true;
}


namespace {

TScreenSize PrimaryScreenSize()
{
    TScreenSize size;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        size.Width = screen->size().width();
        size.Height = screen->size().height();
    }
    return size;
}

bool OpenWithDesktop(const std::string& target)
{
    if (platform::OutsideProgramRefused(target))
        return false;
    const QString t = QString::fromStdString(target);
    return QDesktopServices::openUrl(t.startsWith('/') ? QUrl::fromLocalFile(t) : QUrl(t));
}

// A request to end (the session closing, a kill) ends the message loop, so
// that the settings are written as at a normal exit.
int QuitSignalPipe[2] = {-1, -1};
// Set once a quit signal has been taken, also while no event loop runs yet:
// the main loop is then not entered at all.
bool QuitRequested = false;

extern "C" void OnQuitSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(QuitSignalPipe[1], &byte, 1);
}

std::unique_ptr<QSocketNotifier> WatchQuitSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, QuitSignalPipe) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(QuitSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
        char byte;
        [[maybe_unused]] ssize_t n = ::read(QuitSignalPipe[0], &byte, 1);
        QuitRequested = true;
        // Before the main loop runs, quit() does nothing; a dialog then open
        // (a message box of a file named on the command line) is closed
        // instead, and the main loop is not entered.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    return notifier;
}

}  // namespace

void RegisterStationPreview()
{
    // The section of the selected station, its frame kept in the panel.
    PlanContentsHooks().DrawStationPreview = [](TDiaPlace& station, const TPanelRect& rect, TSecPanel& panel) {
        TStationPreviewFrame frame{panel.LockScale, panel.LockX, panel.LockY, panel.LockS};
        HintCustomDraw2D(station, {rect.Left, rect.Top, rect.Right, rect.Bottom}, &frame);
        panel.LockX = frame.LockX;
        panel.LockY = frame.LockY;
        panel.LockS = frame.LockS;
    };
}

std::vector<fs::path> FileArguments(const QStringList& arguments)
{
    std::vector<fs::path> files;
    // Existing regular files only; anything else is logged and left.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const fs::path file = arguments[i].toStdString();
        std::error_code ec;
        if (fs::is_regular_file(file, ec))
            files.push_back(file);
        else
            LogLine("Argument is not a file: " + file.string());
    }
    return files;
}

TVersionCheckStarter SetVersionCheckStarter(TVersionCheckStarter starter)
{
    return std::exchange(VersionCheckStarter, starter);
}

bool StartProgramServices(TScreenSize Screen, const TFolderSources& Folders)
{
    // Numbers in C library calls use "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    SetOpenHandler(OpenWithDesktop);
    if (!StartInfrastructure(Screen, Folders))
        return false;
    // Qt's own dialogs (the file dialog of the start page's File > Open too)
    // in the interface's language.
    TranslateQtDialogTexts();
    RegisterScriptApplication();
    return true;
}

TMainForm* CreateProgramWindows(std::unique_ptr<THiddenMainForm>& Hidden)
{
    LogLine("Initializating application");
    LogLine("Creating forms");
    // The application's title. It is not made the display name, which the
    // desktop platforms append to every window caption ("... 64-bit —
    // Kestomar Vialtro"): each window's caption is exactly its own.
    QApplication::setApplicationName(QString::fromStdString(ProductFolderName));
    // Every dialog fits the screen it opens on.
    InstallScreenFit();
    // F1 and "What's this?" open the help topic of the window.
    InstallContextHelp();
    Hidden = std::make_unique<THiddenMainForm>();
    RegisterPlanSharedForms();
    CreateSharedForms(Hidden.get());
    auto* mainForm = new TMainForm();  // deletes itself when closed
    LogLine("Forms created");
    return mainForm;
}

void StopProgramServices()
{
    FlushRepeatedLines();
    UnregisterScriptApplication();
    FinalizeGlobals();
    FreeTranslations();
    SetOpenHandler(nullptr);
    SetMessageBoxHandler(nullptr);
    RemoveBusyCursor();
}

int RunProgram(int argc, char** argv)
{
    // On X11 Qt draws OpenGL through EGL, on the display of the engine's
    // off-screen contexts, so that all of them share textures.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    TVialtroApplication application(argc, argv);
    polyra::UseQtEGLDisplay();
    SetMessageBoxHandler(ShowMessageDialog);
    if (!StartProgramServices(PrimaryScreenSize(), SystemFolderSources()))
        return 1;
    const std::vector<fs::path> files = FileArguments(QCoreApplication::arguments());
    bool failed = false;

    // An external splash program may leave a window open for the program to
    // close. No such program exists for this platform, so there is none to find.
    LogLine("Checking for splash screen");

    LogLine("Checking for running instances");
    const auto runtimeFolder = platform::UserRuntimeDir();
    TInstanceCheckResult instance;
    if (runtimeFolder) {
        instance = CheckRunningInstance(*runtimeFolder, files);
    } else {
        LogLine("Single-instance lock not available");
        instance.Outcome = TInstanceCheck::First;
    }
    if (instance.Outcome == TInstanceCheck::HandedOver) {
        LogLine("Files handed to the running instance");
        return 0;
    }
    if (instance.Outcome == TInstanceCheck::Refused) {
        ShowMessageBox(TranslateText("Το πρόγραμμα τρέχει ήδη."), TMsgKind::Error);
        failed = true;
    }

    LogLine("Checking for read only media");
    if (!SettingsFolderWritable(SettingsFolder)) {
        ShowMessageBox(TranslateText("Το πρόγραμμα τρέχει μόνο από μέσο στο οποίο έχετε δικαίωματα εγγραφής."),
                       TMsgKind::Error);
        failed = true;
    }
    if (failed)
        return 1;

    // The request service answers only in the instance that holds the lock,
    // so that a second start never takes the socket of the first.
    TDdeService dde;
    std::unique_ptr<QSocketNotifier> ddeNotifier;
    if (runtimeFolder && instance.Lock) {
        LogLine("Initializating DDE");
        auto open = [](const fs::path& file) {
            return !MainFormList.empty() && MainFormList.front()->OpenRequestedFile(file);
        };
        if (dde.Start(*runtimeFolder, open)) {
            ddeNotifier = std::make_unique<QSocketNotifier>(dde.Descriptor(), QSocketNotifier::Read);
            QObject::connect(ddeNotifier.get(), &QSocketNotifier::activated, [&dde] { dde.ProcessPending(); });
        } else {
            LogLine("DDE service not started");
        }
    }

    std::unique_ptr<THiddenMainForm> hidden;
    TMainForm* mainForm = CreateProgramWindows(hidden);
    // Watched from here on, so that a quit signal while a file named on the
    // command line is opening (or its message box is shown) still ends the
    // program through its normal exit, which writes the settings back.
    auto quitNotifier = WatchQuitSignals();
    mainForm->show();
    // Files named on the command line (the desktop's way of opening a file
    // with the program) open as if handed over by another start.
    for (const fs::path& file : files)
        if (!QuitRequested)
            MainFormList.front()->LoadFile(file);

    if (VersionCheckStarter &&
        VersionCheckDue(DateTimeNow(), AutomaticVersionCheck, AutomaticVersionCheckInterval, LastCheckedVersion))
        VersionCheckStarter();

    LogLine("Application running");
    const int rc = QuitRequested ? 0 : QApplication::exec();
    // A check still running hands its result to nobody.
    ClosePostsToMainThread();

    // Main windows that are still open (the session ended the program) go
    // before the application object; the first keeps its place for the
    // next start.
    if (!MainFormList.empty())
        MainFormList.front()->StoreWindowBounds();
    while (!MainFormList.empty())
        delete MainFormList.back();
    ddeNotifier.reset();
    dde.Stop();
    StopProgramServices();
    return rc;
}

}  // namespace vialtro
