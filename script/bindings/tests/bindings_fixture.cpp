#include "bindings_fixture.h"

#include "document/project.h"
#include "terrain/terrain.h"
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

TProject& TBindingsFixture::AddSampleProject()
{
    TProject& project = AddProject();
    project.FName = "/samples/Sample.qzw";
    TTerrain& t = *dynamic_cast<TTerrainSet*>(project.TerrainSet.get())->Terrains[0];
    t.Name = "Ground";
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            TTerrainPoint& p = t.NewPoint();
            p.FX = i;
            p.FY = j;
            p.FZ = 0.1 * i + 0.2 * j;
            p.FName = "P" + std::to_string(p.Index + 1);
        }
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const int32_t a = j * 5 + i;
            t.NewTriangle().Points = {a, a + 1, a + 6};
            t.NewTriangle().Points = {a, a + 6, a + 5};
        }
    t.SetVertexOrder();
    t.LinkTriangles();
    t.LinkPointsToTriangles();
    t.LinkPointsToLines();
    t.GenerateNormals();
    return project;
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
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r'))
            crlf += '\r';
        crlf += c;
    }
    runTime.Run("", crlf);
    return run;
}

}  // namespace vialtro::test
