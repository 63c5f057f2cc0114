#pragma once
// A main window over a copy of the sample, in folders of its own, with the
// plan shown and scripted message-box answers (OK after the scripted ones):
// the fixture of the shell dialogs' tests.
#include "app/main_form.h"
#include "app/shell_commands.h"
#include "app/tests/round_trip.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "document/project.h"
#include "graphics/graphics_start.h"
#include "plan/grx_oriz.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "road/horiz.h"
#include "terrain/terrain_start.h"
#include "ui/workwindow/workspaces.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include <functional>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

namespace vialtro::testing {

struct SampleWindow : ::testing::Test {
    std::filesystem::path Root;
    std::vector<TMessageRequest> Messages;
    std::deque<int> Answers;
    TMessageBoxHandler Old;
    // What would have gone to the desktop (an export's file, its folder).
    std::vector<std::string> Opened;
    TOpenHandler OldOpen;
    TProjectModelRegistry SavedModels = ProjectModelRegistry();
    // The profile's print jobs a test registers stay until its project has
    // been saved and read back (a job the writer had and the reader lacks
    // reads the profile as damaged), then go back to what they were.
    decltype(TLse::NewPrintJob) SavedPrintJob = TLse::NewPrintJob;
    decltype(TLse::NewBrucknerPrint) SavedBrucknerPrint = TLse::NewBrucknerPrint;
    decltype(TLse::NewSuperElevationPrint) SavedSuperElevationPrint = TLse::NewSuperElevationPrint;
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;

    // Runs Open (a command that shows a modal window of TWindow and waits
    // for it), hands the window to Use once it shows, then closes it
    // (unless Use closes it itself); whether it showed.
    template <class TWindow>
    static bool WhileModal(const std::function<void()>& Open, const std::function<void(TWindow&)>& Use,
                           bool Close = true)
    {
        bool shown = false;
        QTimer finder;
        QObject::connect(&finder, &QTimer::timeout, [&] {
            auto* window = dynamic_cast<TWindow*>(QApplication::activeModalWidget());
            if (shown || !window || !window->isVisible())
                return;
            shown = true;
            finder.stop();
            Use(*window);
            if (Close)
                window->reject();
        });
        finder.start(0);
        Open();
        return shown;
    }

    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
    }
    SampleWindow()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-shell-XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(Root / "Development");
        TFolderSources sources;
        sources.ExecutablePath = Root / "vialtro";
        WelcomeScreen = false;
        log_internal::Restart();
        BuildProgramFolders(sources);
        std::filesystem::create_directories(ProjectsFolder / "Backup");
        OldOpen = SetOpenHandler([this](const std::string& target) {
            Opened.push_back(target);
            return true;
        });
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r);
            if (Answers.empty())
                return static_cast<int>(mrOk);
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        });
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterProfile(ProjectModelRegistry());
        RegisterOrizWorkspace();
        RegisterShellViewServices();
    }
    // The test's project saved, read back and compared, its windows closed.
    void TearDown() override { CloseMainWindowsAfterRoundTrip(Root); }
    ~SampleWindow() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        WorkspaceFactories().clear();
        ProjectModelRegistry() = SavedModels;
        TLse::NewPrintJob = SavedPrintJob;
        TLse::NewBrucknerPrint = SavedBrucknerPrint;
        TLse::NewSuperElevationPrint = SavedSuperElevationPrint;
        TOrizForm::TerrainManagerCommand = nullptr;
        SetMessageBoxHandler(Old);
        SetOpenHandler(OldOpen);
        log_internal::Restart();
        std::filesystem::remove_all(Root);
    }
    // The events waiting, and those they post, served.
    static void PumpEvents()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The sample (or the sample of that name) in the main window, the plan
    // current.
    void OpenSample(const std::string& Name = "Sample.qzw")
    {
        const auto sourceRoot = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();
        OpenCopy(sourceRoot / "samples" / Name, Name);
    }
    // A copy of the project file Source, named Name, in the main window,
    // the plan current.
    void OpenCopy(const std::filesystem::path& Source, const std::string& Name)
    {
        const std::filesystem::path file = Root / Name;
        std::filesystem::copy_file(Source, file);
        Form = new TMainForm();
        Form->show();
        ASSERT_TRUE(Form->DoLoadFile(file));
        Form->InitializeProject();
        Form->Action("mi_ShowOriz")->trigger();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
    }
};

}  // namespace vialtro::testing
