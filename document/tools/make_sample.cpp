// Writes the sample project of the repository with the program's own code:
//   vialtro_make_sample <file.qzw> [--thumbnail]
// The sample holds what a project holds today: road sets, preferences,
// custom colours and line widths, the colour scales and a plan drawing. Run it again (the
// build target sample_project does) whenever the project format grows.
// --thumbnail adds a test picture as the thumbnail, for the fuzz corpus.
#include "document/manager.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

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

// The road of the first road set: 12 vertices in the sample's coordinates,
// each inner one with a clothoid group (radius, entry and exit clothoid
// parameters; the clothoids of some groups differ). It is calculated.
std::unique_ptr<TRoad> BuildSampleRoad(TCloneable* owner, int32_t roadSetId)
{
    struct TVertex {
        double X, Y, R, A1, A2;
    };
    static constexpr TVertex Vertices[] = {
        {476500.00, 4205300.00, 0, 0, 0},     {476820.00, 4205410.00, 480, 170, 150},
        {477140.00, 4205380.00, 310, 135, 125}, {477430.00, 4205560.00, 470, 175, 175},
        {477610.00, 4205850.00, 400, 160, 140}, {477920.00, 4206010.00, 300, 140, 130},
        {478250.00, 4205930.00, 310, 140, 140}, {478560.00, 4206080.00, 340, 150, 135},
        {478720.00, 4206380.00, 320, 145, 145}, {479040.00, 4206520.00, 390, 160, 150},
        {479380.00, 4206470.00, 370, 155, 155}, {479700.00, 4206620.00, 0, 0, 0},
    };
    auto road = std::make_unique<TRoad>(owner);
    road->RoadSetID = roadSetId;
    for (const TVertex& v : Vertices) {
        TRoadPI* pi = road->NewPI();
        pi->X = v.X;
        pi->Y = v.Y;
        if (v.R == 0)
            continue;
        pi->KorType = KorClassic;
        pi->DefaultElements();
        auto* in = static_cast<TKlothElement*>(pi->Element(0));
        auto* out = static_cast<TKlothElement*>(pi->Element(2));
        for (auto [t, a] : {std::pair{static_cast<TTransitionFields*>(in), v.A1}, {out, v.A2}}) {
            t->R = v.R;
            t->A = a;
            KlothParams(v.R, t->A, t->L, t->e, 0);
        }
        auto* arc = static_cast<TCycleElement*>(pi->Element(1));
        arc->R = v.R;
        arc->e1 = in->e;
        arc->e2 = out->e;
    }
    road->Calculate();
    return road;
}

// The plan drawing: the outline of a junction area on its own layer, a
// survey line with an arc and a roundabout circle.
void FillSampleDrawing(TDrawing& drawing)
{
    TDrawingLayer& base = *drawing.GetDefaultLayer();
    TDrawingLine* survey = base.NewLine();
    for (auto [x, y] : {std::pair{476520.0, 4205260.0}, {476900.0, 4205330.0}, {477200.0, 4205320.0}})
        survey->AddPoint(-1, x, y, 0, false);
    survey->Items[1]->SetBulge(-0.15);
    TDrawingLayer& areas = *drawing.NewLayer("Όρια");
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file.qzw> [--thumbnail]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path file = argv[1];
    const bool thumbnail = argc > 2 && std::strcmp(argv[2], "--thumbnail") == 0;
    try {
        CreateLineTypes();
        RegisterPolygonPatterns(ProjectModelRegistry());
        RegisterPlanDrawing(ProjectModelRegistry());
        TProject project;
        TRoadSet* main = project.Manager->AddRoadSet(-1);
        main->Name = "Κεντρικός άξονας";
        project.Manager->AddRoadSet(-1)->Name = "Κλάδος Βόρειου κόμβου";
        project.Manager->AddRoadSet(-1);
        TRoadSet* side = project.Manager->RoadSets.back().get();
        side->AutoUpdateSecToOriz = false;
        project.Manager->AllocateTexnikoID();

        // The plan road of the first road set; the project stores it once it
        // holds a plan.
        const std::unique_ptr<TRoad> road = BuildSampleRoad(&project, main->Id);
        if (!road->Calculated) {
            std::fprintf(stderr, "%s: the sample road does not calculate\n", file.c_str());
            for (const TRoadMessage& m : road->RoadMsg)
                std::fprintf(stderr, "  %s\n", m.Text.c_str());
            return 1;
        }

        TPrefs& prefs = *project.Prefs;
        prefs.SetPrintScaleX(500);
        prefs.SetPrintScaleY(500);
        prefs.PlGrid.GridType = 1;
        prefs.PlGrid.GridStep = 50;
        prefs.DxfLayerRoad = "AXONAS";
        prefs.PrnRoadLengthAcc = 3;

        project.AddCustomColor(0x3C8C3C, "Πράσινο πρανών");
        project.AddCustomColor(0x404040, "Άσφαλτος");
        for (double width : {0.18, 0.35, 0.5})
            project.AddCustomLineWidth(width);
        if (thumbnail)
            project.Thumbnail = TestPicture();
        if (auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get()))
            FillSampleDrawing(*drawing);

        // A fresh file: the sample has no numbered backups.
        std::filesystem::remove(file);
        project.SaveToFile(file, false, nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
        return 1;
    }
    return 0;
}
