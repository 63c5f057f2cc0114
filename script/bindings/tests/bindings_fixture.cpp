#include "bindings_fixture.h"

#include "document/project.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"

namespace vialtro::test {

TProject* TFakeApplication::NewWindowProject()
{
    if (Windows == 0)
        return nullptr;
    WindowProject = AdoptProject(std::make_unique<TProject>());
    return WindowProject;
}

std::string BindingsSearchPath() { return std::string(VIALTRO_SCRIPT_LIB) + ";" + VIALTRO_SCRIPT_VIALTRO_LIB; }

TBindingsFixture::TBindingsFixture()
{
    FRegistry = ProjectModelRegistry();
    RegisterTerrainModels(ProjectModelRegistry());
    FPrevious = SetVialtroApplication(&Application);
}

TBindingsFixture::~TBindingsFixture()
{
    // The projects go while the terrain models are still registered.
    while (!Application.Projects().empty())
        Application.CloseProject(*Application.Projects().front(), false);
    SetVialtroApplication(FPrevious);
    ProjectModelRegistry() = FRegistry;
}

TProject& TBindingsFixture::AddProject()
{
    auto project = std::make_unique<TProject>();
    auto* set = dynamic_cast<TTerrainSet*>(project->TerrainSet.get());
    set->CurrentTerrain = set->NewTerrain();
    return *Application.AdoptProject(std::move(project));
}

RBindingsRun TBindingsFixture::Run(const std::string& text)
{
    TVialtroRunTime runTime;
    return Run(runTime, text);
}

RBindingsRun TBindingsFixture::Run(TVialtroRunTime& runTime, const std::string& text, const std::string& firstFolders)
{
    RBindingsRun run;
    runTime.SearchPath = firstFolders + BindingsSearchPath();
    runTime.OnStdOut = [&run](TRunTime&, const std::string& s) { run.Output += s; };
    runTime.OnStdError = [&run](TRunTime&, TRunResults& results) {
        run.Error = results.ErrorMsg;
        run.Line = results.LineIndex;
    };
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    runTime.Run("", crlf);
    return run;
}

}  // namespace vialtro::test
