/*
 * Sets up a program without windows for script tests, fills it with a known sample project and
 * runs script texts in it. The constructor registers the models and installs the fake application,
 * which must happen before a project is made. The destructor closes the projects and then puts the
 * former application and registry back, so one test leaves nothing behind for the next. Run
 * collects a script's output and error into a plain result that outlives the run time.
 */
#include "bindings_fixture.h"

#include "document/manager.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/graphics_start.h"
#include "graphics/grx.h"
#include "graphics/line_type.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"

namespace vialtro::test {

TProject* TFakeApplication::NewWindowProject()
{
    // With no main window the request is refused with null. A test that wants a project here sets
    // Windows first.
    if (Windows == 0)
        return nullptr;
    WindowProject = AdoptProject(std::make_unique<TProject>());
    return WindowProject;
}

std::string BindingsSearchPath() { return std::string(VIALTRO_SCRIPT_LIB) + ";" + VIALTRO_SCRIPT_VIALTRO_LIB; }

TBindingsFixture::TBindingsFixture()
{
    // The registry is copied before the registrations below add to it, and the destructor restores
    // this copy.
    FRegistry = ProjectModelRegistry();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    // Line types are numbered from the program's table.
    if (LineTypeCount() == 0)
        CreateLineTypes();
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
    // The terrain that AddProject has just made.
    TTerrain& t = *dynamic_cast<TTerrainSet*>(project.TerrainSet.get())->Terrains[0];
    t.Name = "Ground";
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            TTerrainPoint& p = t.NewPoint();
            p.FX = i;
            p.FY = j;
            // Points run row by row, so column 3 of row 2 has index 2 * 5 + 3 = 13, the name P14
            // and z = 0.3 + 0.4 = 0.7.
            p.FZ = 0.1 * i + 0.2 * j;
            p.FName = "P" + std::to_string(p.Index + 1);
        }
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // The lower left corner of the cell; a + 1 is to its right, a + 5 above it and a + 6
            // across. For i = 2, j = 1 the corner is 7 and the triangles are 7, 8, 13 and 7, 13,
            // 12, both counterclockwise and sharing the diagonal 7 to 13.
            const int32_t a = j * 5 + i;
            t.NewTriangle().Points = {a, a + 1, a + 6};
            t.NewTriangle().Points = {a, a + 6, a + 5};
        }
    // Orders, links and normals are derived from the points and triangles, so these calls follow
    // once both are complete.
    t.SetVertexOrder();
    t.LinkTriangles();
    t.LinkPointsToTriangles();
    t.LinkPointsToLines();
    t.GenerateNormals();

    // A road "Main road" of three vertices with a clothoid-arc-clothoid
    // curve at the middle one.
    auto* plan = dynamic_cast<THoriz*>(project.Horiz.get());
    TRoad* road = plan->NewRoad(true);
    project.Manager->RoadSetById(road->RoadSetID)->Name = "Main road";
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{300.0, 0.0}, std::pair{600.0, 200.0}}) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    // The road runs along x for 300 and then turns by about 34 degrees (200 up for 300 along), so
    // the middle vertex is the one that can carry a curve.
    TRoadPI& middle = *road->PIList[1];
    middle.KorType = KorClassic;
    middle.DefaultElements();
    road->Calculate();

    // The drawing: a layer "Notes" with a line of three vertices, a text
    // and an arc.
    auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get());
    TDrawingLayer* notes = drawing->NewLayer("Notes");
    TDrawingLine* line = notes->NewLine();
    line->AddPoint(-1, 0, 10, 0, false);
    line->AddPoint(-1, 50, 10, 0, false);
    line->AddPoint(-1, 50, 60, 0, false);
    TDrawingString* text = notes->NewString();
    text->SetText("Sample");
    text->SetX(5);
    text->SetY(5);
    TDrawingCircle* arc = notes->NewArc();
    arc->SetCenterX(20);
    arc->SetCenterY(30);
    arc->SetRad(4);

    // The plan view, looking at the origin.
    auto* view = dynamic_cast<TGrx*>(project.FindOrCreateGrxOriz());
    project.GrxInProject = view;
    view->ViewX = 0;
    view->ViewY = 0;
    return project;
}

RBindingsRun TBindingsFixture::Run(const std::string& text)
{
    // This run time ends with the call. A test that looks into a module afterwards passes its own
    // to the other overload.
    TVialtroRunTime runTime;
    return Run(runTime, text);
}

RBindingsRun TBindingsFixture::Run(TVialtroRunTime& runTime, const std::string& text, const std::string& firstFolders)
{
    RBindingsRun run;
    // The folders are joined as they are, so a firstFolders that is not empty has to end with a
    // semicolon.
    runTime.SearchPath = firstFolders + BindingsSearchPath();
    // Both handlers write into this call's result, so they are set anew for each run.
    runTime.OnStdOut = [&run](TRunTime&, const std::string& s) { run.Output += s; };
    runTime.OnStdError = [&run](TRunTime&, TRunResults& results) {
        run.Error = results.ErrorMsg;
        run.Line = results.LineIndex;
    };
    std::string crlf;
    for (char c : text) {
        // Line ends are made CR LF: "a\nb" becomes "a\r\nb", while a pair already there stays as
        // it is. The test for empty guards back() when the text starts with a line feed.
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r'))
            crlf += '\r';
        crlf += c;
    }
    runTime.Run("", crlf);
    return run;
}

}  // namespace vialtro::test
