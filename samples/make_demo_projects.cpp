// Writes the demonstration projects the start page's tours play, with the
// program's own code:
//   vialtro_make_demo_projects <common folder> <language folder>...
// "Demo1.qzw", "Demo2.qzw", "NiceRoad.qzw" and "MountainRoad.qzw" go into
// the common folder, "Intersections.qzw" into each language folder, in the
// language the folder is named after (".../EN/WelcomeScreen": English). Each is
// small: a road on a coarse terrain with its profile, cross sections and 3D
// object, long enough for the frames the tours fly to, where the tours'
// plan views look.
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "profile/model/lse.h"
#include "road/horiz.h"
#include "core/translate.h"
#include "road/road.h"
#include "samples/sample_parts.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "updates/plan_from_sections.h"
#include "updates/road_update_hub.h"
#include "view3d/scene/project/project_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

void Fail(const std::string& What) { throw std::runtime_error(What); }

// A fresh file: no numbered backups.
void Save(TProject& project, const fs::path& file)
{
    fs::create_directories(file.parent_path());
    fs::remove(file);
    project.SaveToFile(file, false, nullptr);
    std::printf("written %s\n", file.c_str());
}

// A road set with its road built from the vertices.
TRoad& AddRoad(TProject& project, const std::string& Name, std::span<const TSampleVertex> Vertices)
{
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    set->Name = Name;
    project.Manager->AllocateTexnikoID();
    auto& plan = dynamic_cast<THoriz&>(*project.Horiz);
    TRoad& road = *plan.NewRoad(false);
    road.RoadSetID = set->Id;
    road.Options.DiaZoneWidthLeft = road.Options.DiaZoneWidthRight = 60;
    BuildSampleRoad(road, Vertices);
    if (!road.Calculated) {
        std::string what = "the road " + Name + " does not calculate";
        for (const TRoadMessage& m : road.RoadMsg)
            what += "\n  " + m.Text;
        Fail(what);
    }
    // The road set's standard diagrams over the road's length.
    if (auto* diagrams = dynamic_cast<TDiagrammata*>(set->Diagrammata.get()))
        diagrams->MakeDefaults(0, road.EndXth(), "");
    return road;
}

// The ground of a demonstration project's area and how it is sampled.
struct TDemoGround {
    double X0, Y0, X1, Y1, Step;
    std::function<double(double, double)> Height;
    uint32_t Seed;
    bool NamedPoints;
};

// The terrain of the area with a stream bed along the road's line as a
// breakline, triangulated; the road set's profile and cross sections over
// it and the 3D object of both.
void FillRoadOnTerrain(TProject& project, TRoad& road, const TDemoGround& g, bool TwoBranches)
{
    auto& terrains = dynamic_cast<TTerrainSet&>(*project.TerrainSet);
    TTerrain& t = *terrains.NewTerrain();
    terrains.CurrentTerrain = &t;
    t.Name = "Έδαφος";
    t.Settings.PointNaming = g.NamedPoints;
    t.Settings.MaximumEdgeLength = 3 * g.Step;
    AddGridTerrain(t, g.X0, g.Y0, g.X1, g.Y1, g.Step, g.Height, g.Seed);
    // A stream bed winding from south to north across the area's middle,
    // a metre below the ground.
    TTerrainLine& stream = t.NewLine(pobBreakline);
    for (int k = 0; k <= 20; ++k) {
        const double y = g.Y0 + 2 * g.Step + k * (g.Y1 - g.Y0 - 4 * g.Step) / 20;
        const double x = (g.X0 + g.X1) / 2 + 3 * g.Step * std::sin(k * 0.5);
        stream.NewPoint(t, AddTerrainPoint(t, x, y, g.Height(x, y) - 1.0));
    }
    t.LinkPointsToLines();
    if (!TriangulateTerrain(t, nullptr, false))
        Fail("the terrain does not triangulate");

    TRoadSet& set = *project.Manager->RoadSetById(road.RoadSetID);
    auto model = ProjectModelRegistry().Profile(project);
    model->SetRoadSetId(set.Id);
    auto& lse = dynamic_cast<TLse&>(*model);
    if (!FillSampleProfile(lse, road, t))
        Fail("the profile cannot be made");
    set.LseExists = true;
    project.LseList.push_back(std::move(model));
    if (!FillSampleSections(project, set, road, lse, TwoBranches))
        Fail("the cross sections cannot be made");
    // The slopes' starts and ends and the edges the sections found, back
    // into the plan road's lines, for the tours that show them.
    int32_t updated = 0, total = 0;
    if (!UpdatePlanFromSections(project, set.Id, spEdges, updated, total) || updated != total)
        Fail("the plan's lines do not follow the cross sections");
    auto* scene = dynamic_cast<TVialtro3d*>(project.Vialtro3d.get());
    if (!scene || !scene->UpdateT3dObject(t.Id, {set.Id}, nullptr))
        Fail("the 3D object cannot be made");
}

// Two roads crossing at right angles at the origin with their at-grade
// junction, and the kerb lines of the corners drawn on a layer of their own.
void WriteIntersections(const fs::path& file)
{
    TProject project;
    constexpr TSampleVertex west_east[] = {{-160, -4, 0, 0, 0}, {160, 4, 0, 0, 0}};
    constexpr TSampleVertex south_north[] = {{-5, -160, 0, 0, 0}, {5, 160, 0, 0, 0}};
    TRoad& a = AddRoad(project, TranslateText("Κύριος δρόμος"), west_east);
    TRoad& b = AddRoad(project, TranslateText("Κάθετος δρόμος"), south_north);
    auto& plan = dynamic_cast<THoriz&>(*project.Horiz);
    std::vector<TCloneable*> crossing{&a, &b};
    if (!plan.CreateIntersection(crossing, false, nullptr) || !plan.iIntersection(0))
        Fail("the junction cannot be made");
    auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get());
    if (!drawing)
        Fail("the project has no drawing");
    TDrawingLayer& kerbs = *drawing->NewLayer(TranslateText("Κράσπεδα"));
    kerbs.SetColor(0x606060);
    for (auto [sx, sy] : {std::pair{1.0, 1.0}, {-1.0, 1.0}, {-1.0, -1.0}, {1.0, -1.0}}) {
        TDrawingLine* kerb = kerbs.NewLine();
        kerb->AddPoint(-1, sx * 60, sy * 6, 0, false);
        kerb->AddPoint(-1, sx * 12, sy * 6, 0, false);
        kerb->AddPoint(-1, sx * 6, sy * 12, 0, false);
        kerb->AddPoint(-1, sx * 6, sy * 60, 0, false);
    }
    Save(project, file);
}

// One road on its terrain.
void WriteRoadProject(const fs::path& file, const char* Name, std::span<const TSampleVertex> Vertices,
                      const TDemoGround& Ground, bool TwoBranches)
{
    TProject project;
    TRoad& road = AddRoad(project, Name, Vertices);
    FillRoadOnTerrain(project, road, Ground, TwoBranches);
    Save(project, file);
}

// Demo1: the tours look at (587420, 4565840) and (587550, 4565800) and fly
// to frame 1000; the heights lie in the first demo scale (250 to 400 m).
constexpr TSampleVertex Demo1Road[] = {
    {586850, 4565560, 0, 0, 0},
    {587350, 4565830, 420, 160, 160},
    {587800, 4565820, 380, 150, 150},
    {588250, 4566150, 0, 0, 0},
};

// Demo2: flights to frame 1400 along a road of two carriageways.
constexpr TSampleVertex Demo2Road[] = {
    {401000, 4402000, 0, 0, 0},
    {401600, 4402200, 600, 200, 200},
    {402200, 4402000, 500, 180, 180},
    {402750, 4402250, 0, 0, 0},
};

// NiceRoad: around (-18600, -28800) and (-19500, -28500), flights to frame
// 2200; the heights lie in the second demo scale (100 to 340 m).
constexpr TSampleVertex NiceRoad[] = {
    {-20000, -28350, 0, 0, 0},       {-19400, -28500, 700, 230, 230},
    {-18600, -28800, 650, 220, 220}, {-17900, -28700, 600, 210, 210},
    {-17350, -29150, 0, 0, 0},
};

// MountainRoad: a long simple road over hills, flights to frame 2620.
constexpr TSampleVertex MountainRoad[] = {
    {301000, 4501000, 0, 0, 0},
    {301900, 4501500, 500, 180, 180},
    {302700, 4501200, 450, 170, 170},
    {303700, 4501600, 0, 0, 0},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <common folder> <language folder>...\n", argv[0]);
        return 2;
    }
    const fs::path common = argv[1];
    try {
        RegisterSampleModels();
        // The plan's side lines that follow the sections, as the running
        // program registers them.
        RegisterUpdateHub();
        // The Greek projects first: the tours' common ones, then the Greek
        // folders', then the other languages'.
        std::vector<fs::path> folders(argv + 2, argv + argc);
        std::stable_partition(folders.begin(), folders.end(),
                              [](const fs::path& f) { return f.parent_path().filename() == "EL"; });
        WriteRoadProject(common / "Demo1.qzw", "Κεντρικός άξονας", Demo1Road,
                         {586750, 4565450, 588350, 4566300, 30,
                          [](double x, double y) {
                              return 320 + 30 * std::sin((x - 586000) / 260) + 20 * std::cos((y - 4565000) / 210);
                          },
                          19700101, true},
                         false);
        WriteRoadProject(common / "Demo2.qzw", "Οδός δύο κλάδων", Demo2Road,
                         {400900, 4401850, 402850, 4402400, 30,
                          [](double x, double y) {
                              return 300 + 25 * std::sin((x - 400000) / 300) + 15 * std::cos((y - 4400000) / 180);
                          },
                          19800202, false},
                         true);
        WriteRoadProject(common / "NiceRoad.qzw", "Ωραίος δρόμος", NiceRoad,
                         {-20100, -29300, -17250, -28200, 40,
                          [](double x, double y) {
                              return 220 + 25 * std::sin((x + 20000) / 900) + 15 * std::cos((y + 28000) / 600);
                          },
                          19900303, true},
                         false);
        WriteRoadProject(common / "MountainRoad.qzw", "Ορεινός δρόμος", MountainRoad,
                         {300900, 4500850, 303800, 4501750, 40,
                          [](double x, double y) {
                              return 600 + 40 * std::sin((x - 300000) / 800) + 25 * std::cos((y - 4500000) / 500);
                          },
                          20000404, false},
                         false);
        for (const fs::path& folder : folders) {
            if (!SetSampleLanguage(folder.parent_path().filename().string()))
                return 1;
            WriteIntersections(folder / "Intersections.qzw");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
