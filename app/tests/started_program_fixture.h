#pragma once
// The program started as RunProgram starts it (its services, then its
// windows), offscreen, in a portable installation of its own: the real
// start-up chain under the tests of its wiring. Message boxes are answered
// by the test (OK, or the answers queued in Answers). The program settings
// that the start reads from its settings file are put back as they were
// before it when the program ends, as the next test expects them, and so
// is the wiring that the start fills (TProgramWiring).
#include "app/main_form.h"
#include "app/hidden_main_form.h"
#include "app/program_body.h"
#include "app/ergo_admin_form.h"
#include "app/tests/round_trip.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/global_texts.h"
#include "document/project_models.h"
#include "graphics/grx.h"
#include "graphics/overlay_timer.h"
#include "engine/qt/polyra_control_host.h"
#include "core/busy_state.h"
#include "document/project.h"
#include "plan/plan_contents.h"
#include "plan/ui/oriz_form.h"
#include "profile/ui/lse_form.h"
#include "properties/typed_editor_services.h"
#include "road/interchange_hooks.h"
#include "road/road_hooks.h"
#include "road/road_services.h"
#include "ui/icons/image_manager.h"
#include "ui/shell/shell_services.h"
#include "ui/workwindow/common_form.h"
#include "updates/update_messages.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace vialtro::testing {

// What the program's start fills in the process, taken before it and put
// back after its end: the project models, the views' services (the screen's
// scale among them), the overlay timer, the station labels in the start's
// language, the default locale (the interface's) and the hook tables. A test after a started program in the same
// process then finds the wiring as it was (a later window drew the started
// program's print pages over its plan, and a click meant for a vertex took a
// page).
struct TProgramWiring {
    TProjectModelRegistry SavedModels = ProjectModelRegistry();
    TGrxServices SavedViewServices = GrxServices();
    std::function<std::unique_ptr<IOverlayTimer>()> SavedOverlayTimer = NewOverlayTimer;
    std::array<std::array<std::string, 2>, 12> SavedStationLabels = StationLabels;
    TRoadServices Road = RoadServices();
    TRoadHooks RoadH = RoadHooks();
    TWorkWindowHooks WorkWindow = WorkWindowHooks();
    TErgoAdminServices ErgoAdmin = ErgoAdminServices();
    TUpdateHooks Update = UpdateHooks();
    TTypedEditorServices TypedEditor = TypedEditorServices();
    TShellServices Shell = ShellServices();
    TInterchangeHooks Interchange = InterchangeHooks();
    TPlanContentsHooks PlanContents = PlanContentsHooks();
    TOrizEditHooks OrizEdit = OrizEditHooks();
    TInterMergeHooks InterMerge = InterMergeHooks();
    TBusyStateHooks BusyState = BusyStateHooks();
    TProjectHooks Project = ProjectHooks();
    TLseEditHooks LseEdit = LseEditHooks();
    QLocale SavedLocale;
    void PutBack() const
    {
        QLocale::setDefault(SavedLocale);
        ProjectModelRegistry() = SavedModels;
        GrxServices() = SavedViewServices;
        NewOverlayTimer = SavedOverlayTimer;
        StationLabels = SavedStationLabels;
        RoadServices() = Road;
        RoadHooks() = RoadH;
        WorkWindowHooks() = WorkWindow;
        ErgoAdminServices() = ErgoAdmin;
        UpdateHooks() = Update;
        TypedEditorServices() = TypedEditor;
        ShellServices() = Shell;
        InterchangeHooks() = Interchange;
        PlanContentsHooks() = PlanContents;
        OrizEditHooks() = OrizEdit;
        InterMergeHooks() = InterMerge;
        BusyStateHooks() = BusyState;
        ProjectHooks() = Project;
        LseEditHooks() = LseEdit;
    }
};

// A program of its own: the portable layout in a folder of the test's,
// with the translation table and the hatch patterns of the build.
struct TStartedProgram {
    std::filesystem::path Root;
    std::unique_ptr<THiddenMainForm> Hidden;
    TMainForm* Main = nullptr;
    TMessageBoxHandler OldBox;
    std::vector<std::string> Messages;
    std::deque<int> Answers;
    TProgramWiring SavedWiring;

    // How the program starts: without WelcomeScreen the start page stays
    // off, as the user may set; the interface in Language ("EL", "EN"); the
    // Examples copied into the documentation's examples folder of that
    // language, which the start page lists; with AllResources every
    // resource of the build (the start page's demonstration projects among
    // them), else only the translation table and the hatch patterns.
    struct TOptions {
        bool WelcomeScreen = true;
        std::string Language = "EL";
        std::vector<std::filesystem::path> Examples;
        bool AllResources = false;
    };
    static TOptions WithWelcomeScreen(bool WelcomeScreen)
    {
        TOptions options;
        options.WelcomeScreen = WelcomeScreen;
        return options;
    }
    // Without the start page, the interface in Language.
    static TOptions InLanguage(const std::string& Language)
    {
        TOptions options = WithWelcomeScreen(false);
        options.Language = Language;
        return options;
    }
    // The source tree's sample of that name.
    static std::filesystem::path SourceSample(const std::string& Name)
    {
        return std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / Name;
    }
    explicit TStartedProgram(bool WelcomeScreen = true) : TStartedProgram(WithWelcomeScreen(WelcomeScreen)) {}
    explicit TStartedProgram(const TOptions& Options)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-startup-XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(Root / "Development");
        std::filesystem::create_directories(Root / "Resources" / "Common");
        WriteProgramSettings(Root / "Before.ini");
        FirstTimeDemoRunsBefore = FirstTimeDemoRuns;
        const std::filesystem::path resources = std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" / "Resources";
        if (Options.AllResources)
            std::filesystem::copy(resources, Root / "Resources", std::filesystem::copy_options::recursive |
                                                                    std::filesystem::copy_options::overwrite_existing);
        else
            for (const char* file : {"i18n.alf", "Kestomar.pat"})
                std::filesystem::copy_file(resources / "Common" / file, Root / "Resources" / "Common" / file);
        // No test reaches the maker's server.
        std::ofstream(Root / "Vialtro.ini", std::ios::binary)
            << "[Startup Settings]\r\nAutomatic Version Check=0\r\nVersion Check Server=http://127.0.0.1:9\r\n"
            << "Welcome Screen=" << (Options.WelcomeScreen ? 1 : 0) << "\r\n"
            << "[Interface Settings]\r\nLanguage=" << Options.Language << "\r\n";
        if (!Options.Examples.empty()) {
            const std::filesystem::path samples = Root / "Documentation" / Options.Language / "Samples";
            std::filesystem::create_directories(samples);
            for (const std::filesystem::path& example : Options.Examples)
                std::filesystem::copy_file(example, samples / example.filename());
        }
        // What RunProgram does before the start, the message boxes answered
        // by the test.
        polyra::UseQtEGLDisplay();
        OldBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            if (Answers.empty())
                return static_cast<int>(mrOk);
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        });
        // The program's icons as the first start of this process drew them:
        // a later start reads them from the pack the program keeps of them,
        // as a user's second start does, instead of drawing them all again
        // (half a second of each test under the sanitizers).
        const std::filesystem::path pack = Root / "Resources" / "Common" / ProgramIconsPackName;
        if (!DrawnIconsPack().empty() && !std::filesystem::exists(pack))
            std::ofstream(pack, std::ios::binary) << DrawnIconsPack();
        TFolderSources sources;
        sources.ExecutablePath = Root / "vialtro";
        Started = StartProgramServices(TScreenSize{1366, 768}, sources);
        if (Started && DrawnIconsPack().empty()) {
            std::error_code ec;
            const uintmax_t size = std::filesystem::file_size(pack, ec);
            std::ifstream drawn(pack, std::ios::binary);
            if (!ec && drawn) {
                DrawnIconsPack().resize(static_cast<size_t>(size));
                drawn.read(DrawnIconsPack().data(), static_cast<std::streamsize>(size));
                DrawnIconsPack().resize(static_cast<size_t>(drawn.gcount()));
            }
        }
        // The program's start gave the desktop's opener; nothing leaves the
        // test: files, folders and addresses are only noted.
        OldOpen = SetOpenHandler([this](const std::string& target) {
            Opened.push_back(target);
            return true;
        });
        if (Started)
            Main = CreateProgramWindows(Hidden);
    }
    ~TStartedProgram()
    {
        // The test's project saved, read back and compared, its windows
        // closed.
        CloseMainWindowsAfterRoundTrip(Root);
        Hidden.reset();
        if (Started)
            StopProgramServices();
        SetOpenHandler(nullptr);
        SetMessageBoxHandler(OldBox);
        // The file holds every setting; the screen only sets the defaults of
        // those it lacks.
        ReadProgramSettings(Root / "Before.ini", TScreenSize{});
        FirstTimeDemoRuns = FirstTimeDemoRunsBefore;
        SavedWiring.PutBack();
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }
    // A copy of the source tree's sample of that name (in the test's
    // folder, its path in File) open in the program's first window at
    // 1366x728, the plan shown: whether it opened.
    bool OpenSampleInPlan(const std::string& Name, std::filesystem::path& File)
    {
        TMainForm* form = MainFormList.front();
        File = Root / Name;
        std::filesystem::copy_file(SourceSample(Name), File, std::filesystem::copy_options::overwrite_existing);
        form->show();
        form->resize(1366, 728);
        if (!form->DoLoadFile(File))
            return false;
        form->InitializeProject();
        form->Action("mi_ShowOriz")->trigger();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return true;
    }
    // The icons pack the first start of the process wrote, empty before.
    static std::string& DrawnIconsPack()
    {
        static std::string bytes;
        return bytes;
    }
    // The program's event loop, run until the program ends it (File > Exit
    // given from inside it). Ending the program closes its last window while
    // the loop still runs, and the application then posts itself a second
    // quit: left in the queue, the next events served delivered it after the
    // loop was gone, and every event loop opened since in the process ended
    // at once (a later test's dialogs returned unshown, its steps not made).
    static int RunUntilTheProgramEnds()
    {
        const int code = QApplication::exec();
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
        return code;
    }
    // Whether an event loop opened now runs until it is ended, as a modal
    // dialog's does (false: it returned at once, or something else ended it).
    static bool EventLoopsRun()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
        return loop.exec() == 7;
    }
    // Whether File > Close of Form would ask: when it would, it is given and
    // asks, and Cancel keeps the project open (a project that closed counts
    // as not asked).
    bool CloseAsks(TMainForm& Form)
    {
        if (!Form.Project->Modified() && !Form.Project->DiffersFromFile())
            return false;
        Messages.clear();
        Answers = {mrCancel};
        Form.Action("mi_CloseFile")->trigger();
        const bool asked = !Messages.empty();
        Answers.clear();
        return asked && Form.Project != nullptr;
    }
    bool Started = false;
    bool FirstTimeDemoRunsBefore = true;
    // What would have gone to the desktop.
    std::vector<std::string> Opened;
    TOpenHandler OldOpen;
};

}  // namespace vialtro::testing
