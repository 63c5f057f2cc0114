// Writes the sample project of the repository with the program's own code:
//   vialtro_make_sample <file.qzw> [--thumbnail | --no-thumbnail] [--language CODE]
// The sample holds what a project holds today: road sets with their plan
// roads (clothoid curve groups), preferences, custom colours and line
// widths, the colour scales, a triangulated terrain under the roads and a
// plan drawing, and a thumbnail of the plan drawn by the plan view as the
// program draws it when it saves. Run it again (the build target
// sample_project does) whenever the project format grows.
// --thumbnail puts a test picture in place of the plan's, for the fuzz corpus;
// --no-thumbnail leaves it out, for the tests of files without one.
// --language makes it as the program in that language makes a project: its
// names and the texts its records keep in that language (EN: the sample the
// English interface opens); without it, in Greek.
//   vialtro_make_sample --library-defaults <sample.qzw> <folder>
// writes the default typical works and typical sections of new section sets
// (Default.KTE, Default.KTD) from the sample's section set into folder.
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/prefs.h"
#include "document/project.h"
#include "core/program_globals.h"
#include "core/translate.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/graphics_start.h"
#include "graphics/screen_drawing.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"
#include "plan/grx_oriz.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "profile/model/lse.h"
#include "profile/model/lse_project_model.h"
#include "road/horiz.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"
#include "sections/catalogue/typ_ergasies_file.h"
#include "sections/curve.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "updates/sections_from_plan.h"
#include "view3d/scene/project/project_scene.h"
#include "samples/sample_parts.h"

#include <cmath>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

TRgbImage TestPicture()
{
    TRgbImage image;
    image.Width = TProject::ThumbnailWidth;
    image.Height = TProject::ThumbnailHeight;
    image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 3];
            p[0] = static_cast<uint8_t>(x / 2);
            p[1] = static_cast<uint8_t>(y / 2);
            p[2] = static_cast<uint8_t>(128);
        }
    return image;
}

// The plan as the program pictures it for the thumbnail when it saves: a
// copy of the project written, opened again with a plan view, and that
// view's picture of the whole plan. The plan view is registered only for
// this, so that the sample itself stores no views. Empty when no plan view
// can be made.
TRgbImage PlanThumbnail(TProject& project, const std::filesystem::path& scratch)
{
    std::filesystem::remove(scratch);
    project.SaveToFile(scratch, true, nullptr);
    TRgbImage picture;
    const TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    {
        TProject opened;
        if (opened.LoadFromFile(scratch))
            if (auto* plan = dynamic_cast<TGrxOriz*>(opened.FindOrCreateGrxOriz())) {
                opened.GrxInProject = plan;
                if (auto drawn = plan->ThumbnailPicture(TProject::ThumbnailWidth, TProject::ThumbnailHeight))
                    picture = std::move(*drawn);
            }
    }
    ProjectModelRegistry() = saved;
    std::filesystem::remove(scratch);
    return picture;
}

// The roads of the plan. The main road of the first road set: 12 vertices
// in the sample's coordinates, each inner one with a clothoid group (the
// clothoids of some groups differ). The branch of the north interchange
// leaves it northwards, and the side road of the third road set crosses it
// in the west.
constexpr TSampleVertex MainRoadVertices[] = {
    {476500.00, 4205300.00, 0, 0, 0},     {476820.00, 4205410.00, 480, 170, 150},
    {477140.00, 4205380.00, 310, 135, 125}, {477430.00, 4205560.00, 470, 175, 175},
    {477610.00, 4205850.00, 400, 160, 140}, {477920.00, 4206010.00, 300, 140, 130},
    {478250.00, 4205930.00, 310, 140, 140}, {478560.00, 4206080.00, 340, 150, 135},
    {478720.00, 4206380.00, 320, 145, 145}, {479040.00, 4206520.00, 390, 160, 150},
    {479380.00, 4206470.00, 370, 155, 155}, {479700.00, 4206620.00, 0, 0, 0},
};
constexpr TSampleVertex BranchRoadVertices[] = {
    {478100.00, 4205990.00, 0, 0, 0},
    {478180.00, 4206250.00, 250, 110, 100},
    {478420.00, 4206420.00, 260, 110, 110},
    {478650.00, 4206700.00, 0, 0, 0},
};
constexpr TSampleVertex SideRoadVertices[] = {
    {476950.00, 4205100.00, 0, 0, 0},
    {477050.00, 4205650.00, 600, 200, 200},
    {477300.00, 4206200.00, 0, 0, 0},
};

// The ground under the road: about 20,000 points on a jittered 18 m grid
// over the road's area with a rolling surface, a stream bed and a ridge as
// breaklines and a perimeter around it, triangulated. The jitter comes from
// a fixed linear congruential sequence, so the file is the same every run.
bool BuildSampleTerrain(TTerrain& t)
{
    constexpr double X0 = 476300, Y0 = 4205050, X1 = 479900, Y1 = 4206850, Step = 18;
    auto ground = [](double x, double y) {
        return 140 + 18 * std::sin((x - 476000) / 430) + 11 * std::cos((y - 4205000) / 310) +
               6 * std::sin((x + y - 8681000) / 170);
    };
    t.Name = TranslateText("Έδαφος μελέτης");
    t.Settings.PointNaming = false;
    t.Settings.MaximumEdgeLength = 60;
    // The perimeter's corners and edge points come first, on the straight
    // edges of the area; the grid stays a cell inside them.
    AddGridTerrain(t, X0, Y0, X1, Y1, Step, ground, 20031029);
    auto add = [&t](double x, double y, double z) { return AddTerrainPoint(t, x, y, z); };
    // A stream bed crossing the area from south to north, a metre below the
    // ground, and a ridge along the east.
    TTerrainLine& stream = t.NewLine(pobBreakline);
    for (int k = 0; k <= 40; ++k) {
        const double y = Y0 + 40 + k * (Y1 - Y0 - 80) / 40;
        const double x = 477700 + 120 * std::sin(k * 0.35) + 5;
        stream.NewPoint(t, add(x, y, ground(x, y) - 1.0));
    }
    TTerrainLine& ridge = t.NewLine(pobBreakline);
    for (int k = 0; k <= 24; ++k) {
        const double x = 478800 + k * 40 + 3, y = 4205300 + k * 45 + 7;
        ridge.NewPoint(t, add(x, y, ground(x, y) + 0.5));
    }
    t.LinkPointsToLines();
    return TriangulateTerrain(t, nullptr, false);
}

// The plan drawing: a survey line with an arc and a roundabout circle on
// the default layer, and a solid-filled area on a layer of its own.
void FillSampleDrawing(TDrawing& drawing)
{
    TDrawingLayer& base = *drawing.GetDefaultLayer();
    TDrawingLine* survey = base.NewLine();
    for (auto [x, y] : {std::pair{476520.0, 4205260.0}, {476900.0, 4205330.0}, {477200.0, 4205320.0}})
        survey->AddPoint(-1, x, y, 0, false);
    survey->Items[1]->SetBulge(-0.15);
    TDrawingLayer& areas = *drawing.NewLayer(TranslateText("Όρια"));
    areas.SetColor(0x3C8C3C);
    areas.SetLType(2);
    areas.SetPattern(&SolidPolygonPattern());
    TDrawingLine* area = areas.NewLine();
    for (auto [x, y] : {std::pair{477380.0, 4205500.0}, {477480.0, 4205500.0}, {477480.0, 4205620.0},
                        {477380.0, 4205620.0}})
        area->AddPoint(-1, x, y, 0, false);
    area->SetClosed(true);
    area->SetPattern(&ByLayerPolygonPattern());
    TDrawingCircle* roundabout = base.NewArc();
    roundabout->SetClosed(true);
    roundabout->SetPoint(0, {477430.0, 4205560.0});
    roundabout->SetRad(25);
}

// The ring dialog's figure: a roundabout's cross section as concentric
// rings around the origin, each dimension of the dialog on the layer of its
// name (outer shoulder, clearance from the wheels, circulatory roadway,
// inner clearance, apron), and the inscribed circle's diameter as a line
// across it.
void FillRingFigure(TDrawing& drawing)
{
    struct TRing {
        const char* Layer;
        int32_t Color;
        double Inner, Outer;
    };
    constexpr TRing Rings[] = {
        {"Outer_shoulder_width", 0x808080, 20.0, 20.75},   {"Clearance_from_wheels", 0x404040, 19.0, 20.0},
        {"Circulatory_roadway_width", 0x202020, 13.5, 19.0}, {"Inner_clearance", 0x404040, 13.0, 13.5},
        {"Apron", 0x806040, 11.5, 13.0},
    };
    for (const TRing& r : Rings) {
        TDrawingLayer& layer = *drawing.NewLayer(r.Layer);
        layer.SetColor(r.Color);
        for (double radius : {r.Inner, r.Outer}) {
            TDrawingCircle* c = layer.NewArc();
            c->SetClosed(true);
            c->SetPoint(0, {0.0, 0.0});
            c->SetRad(radius);
        }
    }
    // Four approaches, their edges 4 m either side of the axes.
    for (auto [dx, dy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}})
        for (double side : {-4.0, 4.0}) {
            TDrawingLine* edge = drawing.GetDefaultLayer()->NewLine();
            const double from = std::sqrt(20.75 * 20.75 - side * side);
            edge->AddPoint(-1, dx * from - dy * side, dy * from + dx * side, 0, false);
            edge->AddPoint(-1, dx * 40 - dy * side, dy * 40 + dx * side, 0, false);
        }
    TDrawingLayer& icd = *drawing.NewLayer("Inscribed_circle_diameter");
    icd.SetColor(0x000000);
    TDrawingLine* diameter = icd.NewLine();
    diameter->AddPoint(-1, -20.0, 0.0, 0, false);
    diameter->AddPoint(-1, 20.0, 0.0, 0, false);
}

int MakeRingFigure(const std::filesystem::path& file)
{
    try {
        CreateLineTypes();
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPolygonPatterns(ProjectModelRegistry());
        RegisterPlanDrawing(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        TProject project;
        if (auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get()))
            FillRingFigure(*drawing);
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::remove(file);
        project.SaveToFile(file, false, nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
        return 1;
    }
    return 0;
}

}  // namespace

// Three print pages along the start of the main road on A4 paper: two
// landscape pages turned with the road, one portrait page.
void AddSamplePages(TPrinting& Printing)
{
    struct TSamplePage {
        double X, Y, Angle;
        bool Landscape;
    };
    constexpr TSamplePage pages[] = {
        {476640, 4205352, 341, true},
        {476955, 4205410, 0, true},
        {477250, 4205455, 30, false},
    };
    for (const TSamplePage& s : pages) {
        PrinterInfoRec rec;
        rec.Orientation = s.Landscape ? 2 : 1;
        rec.PaperSize = 9;
        rec.PaperName = "A4";
        rec.PaperWidth = s.Landscape ? 2970 : 2100;
        rec.PaperLength = s.Landscape ? 2100 : 2970;
        rec.cX = rec.PaperWidth * 100;
        rec.cY = rec.PaperLength * 100;
        rec.W = rec.cX - 10000;
        rec.H = rec.cY - 10000;
        rec.ImageableArea = {5000, 5000, 5000 + rec.W, 5000 + rec.H};
        rec.Source = 1;
        TPrintingPage* page = Printing.NewPrintingPage(rec);
        page->SetXc(s.X);
        page->SetYc(s.Y);
        page->SetAngle(s.Angle);
        page->ExtraBorder = {0.5, 0.5, 0.5, 0.5};
    }
}

// The default library of new section sets in the sample's language: the
// works catalogue of the sample's main section set as the typical works
// file Default.KTE and its typical sections as the typical-sections file
// Default.KTD, both in Folder, as the program's own dialogs write them.
int MakeLibraryDefaults(const std::filesystem::path& Sample, const std::filesystem::path& Folder)
{
    try {
        if (!RegisterSampleModels("EL"))
            return 1;
        TProject project;
        if (!project.LoadFromFile(Sample) || project.SecList.empty()) {
            std::fprintf(stderr, "%s holds no section set\n", Sample.string().c_str());
            return 1;
        }
        auto* set = dynamic_cast<TSecProjectModel*>(project.SecList.front().get());
        if (!set || !set->TypErgasies() || set->Typikes.Count() == 0) {
            std::fprintf(stderr, "the section set of %s has no works or typical sections\n", Sample.string().c_str());
            return 1;
        }
        std::filesystem::create_directories(Folder);
        for (const std::string& failure :
             {SaveTypErgasies(*set->TypErgasies(), Folder / "Default.KTE"), SaveTypikesLibrary(*set, Folder / "Default.KTD")})
            if (!failure.empty()) {
                std::fprintf(stderr, "%s\n", failure.c_str());
                return 1;
            }
        std::error_code ec;
        std::filesystem::remove(Folder / "Default.KTE.old", ec);
        std::filesystem::remove(Folder / "Default.KTD.old", ec);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s <file.qzw> [--thumbnail | --no-thumbnail] [--language CODE] | --ring-figure <file.qzw>"
                     " | --library-defaults <sample.qzw> <folder>\n",
                     argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--ring-figure") == 0)
        return argc > 2 ? MakeRingFigure(argv[2]) : 2;
    if (std::strcmp(argv[1], "--library-defaults") == 0)
        return argc > 3 ? MakeLibraryDefaults(argv[2], argv[3]) : 2;
    const std::filesystem::path file = argv[1];
    bool thumbnail = false, noThumbnail = false;
    std::string language = "EL";
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--thumbnail") == 0)
            thumbnail = true;
        else if (std::strcmp(argv[i], "--no-thumbnail") == 0)
            noThumbnail = true;
        else if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc)
            language = argv[++i];
        else {
            std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    try {
        if (!RegisterSampleModels(language))
            return 1;
        TProject project;
        TRoadSet* main = project.Manager->AddRoadSet(-1);
        main->Name = TranslateText("Κεντρικός άξονας");
        project.Manager->AddRoadSet(-1)->Name = TranslateText("Κλάδος Βόρειου κόμβου");
        TRoadSet* side = project.Manager->AddRoadSet(-1);
        side->AutoUpdateSecToOriz = false;
        project.Manager->AllocateTexnikoID();

        // The plan: a road for each road set.
        auto& plan = dynamic_cast<THoriz&>(*project.Horiz);
        const std::span<const TSampleVertex> designs[] = {MainRoadVertices, BranchRoadVertices, SideRoadVertices};
        for (size_t k = 0; k < std::size(designs); ++k) {
            TRoad& road = *plan.NewRoad(false);
            road.RoadSetID = project.Manager->RoadSets[k]->Id;
            // The main road runs in deep cuts and high fills over the hills:
            // its sections take the terrain 50 m either side, so that every
            // slope meets the ground.
            if (k == 0)
                road.Options.DiaZoneWidthLeft = road.Options.DiaZoneWidthRight = 50;
            BuildSampleRoad(road, designs[k]);
            if (!road.Calculated) {
                std::fprintf(stderr, "%s: sample road %zu does not calculate\n", file.c_str(), k + 1);
                for (const TRoadMessage& m : road.RoadMsg)
                    std::fprintf(stderr, "  %s\n", m.Text.c_str());
                return 1;
            }
            // The road set's standard diagrams over the road's length.
            if (auto* diagrams = dynamic_cast<TDiagrammata*>(project.Manager->RoadSets[k]->Diagrammata.get()))
                diagrams->MakeDefaults(0, road.EndXth(), "");
        }

        // The at-grade intersection where the side road crosses the main
        // road in the west.
        {
            std::vector<TCloneable*> crossing{plan.RoadByRoadSetID(main->Id), plan.RoadByRoadSetID(side->Id)};
            if (!crossing[0] || !crossing[1] || !plan.CreateIntersection(crossing, false, nullptr) ||
                !plan.iIntersection(0)) {
                std::fprintf(stderr, "%s: the sample intersection cannot be made\n", file.c_str());
                return 1;
            }
        }

        auto& terrains = dynamic_cast<TTerrainSet&>(*project.TerrainSet);
        TTerrain& terrain = *terrains.NewTerrain();
        terrains.CurrentTerrain = &terrain;
        if (!BuildSampleTerrain(terrain)) {
            std::fprintf(stderr, "%s: the sample terrain does not triangulate\n", file.c_str());
            return 1;
        }

        // The profile of the first road set.
        {
            auto model = ProjectModelRegistry().Profile(project);
            model->SetRoadSetId(main->Id);
            auto& lse = dynamic_cast<TLse&>(*model);
            const TRoad* road = plan.RoadByRoadSetID(main->Id);
            if (!road || !FillSampleProfile(lse, *road, terrain)) {
                std::fprintf(stderr, "%s: the sample profile cannot be made\n", file.c_str());
                return 1;
            }
            main->LseExists = true;
            project.LseList.push_back(std::move(model));
        }

        // The cross sections of the first road set.
        {
            const TRoad* road = plan.RoadByRoadSetID(main->Id);
            auto* lse = dynamic_cast<TLse*>(project.LseByRoadSetId(main->Id));
            if (!road || !lse || !FillSampleSections(project, *main, *road, *lse)) {
                std::fprintf(stderr, "%s: the sample sections cannot be made\n", file.c_str());
                return 1;
            }
        }

        // The 3D scene: besides the terrain's own object, the central road
        // built on the terrain, which the 3D window opens on.
        {
            auto* scene = dynamic_cast<TVialtro3d*>(project.Vialtro3d.get());
            TT3dObject* road = scene ? scene->UpdateT3dObject(terrain.Id, {main->Id}, nullptr) : nullptr;
            if (!road) {
                std::fprintf(stderr, "%s: the sample 3D scene cannot be made\n", file.c_str());
                return 1;
            }
            scene->LastUpdated = scene->GetT3dObjectIndex(road);
        }

        TPrefs& prefs = *project.Prefs;
        prefs.SetPrintScaleX(500);
        prefs.SetPrintScaleY(500);
        prefs.PlGrid.GridType = 1;
        prefs.PlGrid.GridStep = 50;
        prefs.DxfLayerRoad = "AXONAS";
        prefs.PrnRoadLengthAcc = 3;

        if (TPrinting* printing = ProjectPrinting(project))
            AddSamplePages(*printing);

        project.AddCustomColor(0x3C8C3C, TranslateText("Πράσινο πρανών"));
        project.AddCustomColor(0x404040, TranslateText("Άσφαλτος"));
        for (double width : {0.18, 0.35, 0.5})
            project.AddCustomLineWidth(width);
        if (auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get()))
            FillSampleDrawing(*drawing);
        if (!noThumbnail)
            project.Thumbnail = thumbnail ? TestPicture() : PlanThumbnail(project, file.string() + ".plan.qzw");
        if (!noThumbnail && project.Thumbnail.Empty()) {
            std::fprintf(stderr, "%s: the plan view drew no thumbnail\n", file.c_str());
            return 1;
        }

        // A fresh file: the sample has no numbered backups.
        std::filesystem::remove(file);
        project.SaveToFile(file, false, nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
        return 1;
    }
    return 0;
}
