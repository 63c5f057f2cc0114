#pragma once
// Runs scripts on the program's run time against projects that the test
// owns: an application of its own (projects without windows, a counted
// message processing, a main window that can be asked for), and projects
// that get terrain sets as the program's would.
#include "script/bindings/vialtro_application.h"
#include "script/bindings/vialtro_run_time.h"

#include "document/project_models.h"

#include <memory>
#include <string>

namespace vialtro::test {

class TFakeApplication : public TVialtroProjectList {
public:
    TProject* NewWindowProject() override;
    bool HasWindow(const TProject& project) override { return &project == WindowProject; }
    int32_t MainWindowCount() override { return Windows; }
    bool FirstWindowHasProject() override { return WindowProject != nullptr; }
    bool CloseApplication(bool) override
    {
        ++ApplicationCloses;
        return true;
    }
    void ProcessMessages() override { ++MessagesProcessed; }
    void ProjectRenamed(TProject&) override { ++Renames; }

    int32_t Windows = 0;
    TProject* WindowProject = nullptr;
    int32_t ApplicationCloses = 0;
    int32_t MessagesProcessed = 0;
    int32_t Renames = 0;
};

struct RBindingsRun {
    std::string Output;
    // Empty without an error.
    std::string Error;
    int32_t Line = 0;
};

class TBindingsFixture {
public:
    TBindingsFixture();
    ~TBindingsFixture();

    // A project without a window, with one terrain, among the open ones.
    TProject& AddProject();
    // "Sample.qzw": one terrain "Ground" of 5 x 5 points one unit apart,
    // named P1 ... P25, z = 0.1 x + 0.2 y, two triangles a cell; a road
    // set "Main road" whose plan road has three vertices, the middle one
    // with a clothoid-arc-clothoid curve; a drawing layer "Notes" with a
    // line, a text and an arc; a plan view.
    TProject& AddSampleProject();
    // The text run to its end on a fresh run time (or on runTime).
    RBindingsRun Run(const std::string& text);
    // First folders: searched before the program's library folders.
    RBindingsRun Run(TVialtroRunTime& runTime, const std::string& text, const std::string& firstFolders = {});

    TFakeApplication Application;

private:
    IVialtroApplication* FPrevious = nullptr;
    TProjectModelRegistry FRegistry;
};

// The folders of the module texts, as a search path.
std::string BindingsSearchPath();

}  // namespace vialtro::test
