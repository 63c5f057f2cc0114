// The plan window's file commands on the sample: the drawing's lines
// written and read back, the weighted gradient report along the lines and
// along the terrain under them, and the file menu they sit in.
#include "road/road_pi.h"
#include "road/road.h"
#include "road/horiz.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "profile/model/lse.h"
#include "profile/model/lse_project_model.h"
#include "road/road_hooks.h"
#include "road/road_services.h"
#include "sections/batch/maz_calc_form.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/sec_set.h"
#include "sections/typical/typ_typikh.h"
#include "updates/road_update_hub.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/scene/scene_objects.h"
#include "core/program_settings.h"
#include "core/tests/shell_output.h"
#include "core/tests/test_folders.h"
#include "document/prefs.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/grx_oriz.h"
#include "plan/plan_drape.h"
#include "plan/ui/koryfes_list_form.h"
#include "platform/gdal_library.h"
#include "terrain/terrain_view_settings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_triangle.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/workwindow/menu_tools.h"

#include "plan/ui/oriz_form.h"

#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

using namespace vialtro;

namespace {

class OrizFileCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return mrOk;
        });
        Form->ChooseFile = [this](bool Save, const std::string&, const std::string&) {
            Saves.push_back(Save);
            return Chosen;
        };
        Form->ExecDialog = [this](QDialog& d) {
            if (auto* input = qobject_cast<QInputDialog*>(&d))
                input->setTextValue(QString::fromStdString(Typed));
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TTerrain& Terrain() { return *dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain; }
    TDrawing& Drawing() { return *Form->GetDrawing(); }
    // The centre of a terrain triangle.
    std::pair<double, double> Centre(int32_t Triangle)
    {
        const TTerrain& t = Terrain();
        double x = 0, y = 0;
        for (int32_t p : t.TriangleList.at(static_cast<size_t>(Triangle)).Points) {
            x += t.GetPoint(p).X() / 3;
            y += t.GetPoint(p).Y() / 3;
        }
        return {x, y};
    }
    // A drawing line of two vertices at height 0 across the terrain,
    // selected.
    TDrawingLine& LineAcrossTheTerrain()
    {
        TDrawingLine* line = Drawing().GetDefaultLayer()->NewLine();
        const auto [x1, y1] = Centre(0);
        const auto [x2, y2] = Centre(Terrain().TriangleCount() / 2);
        line->AddPoint(-1, x1, y1, 0, false);
        line->AddPoint(-1, x2, y2, 0, false);
        Form->Grx()->ClearSelected();
        line->SelectItem();
        Form->SelectionChanged();
        return *line;
    }
    int CountLines()
    {
        int n = 0;
        for (int i = 0; i < Drawing().Count(); ++i)
            for (const auto& item : Drawing().Layer(i)->List)
                n += dynamic_cast<const TDrawingLine*>(item.get()) != nullptr;
        return n;
    }
    TMessageBoxHandler Old = nullptr;
    std::vector<std::string> Boxes;
    std::vector<bool> Saves;
    std::string Chosen;
    std::string Typed = "10";
    vialtro::testing::TempFolder Folder;
};

TEST_F(OrizFileCommands, TheFileMenuHoldsTheDrawingImportsAndExportsUnderItsGroup)
{
    auto* file = Form->findChild<QMenu*>("m_File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GroupIndex(*file->menuAction()), 10);
    auto* import = Form->findChild<QMenu*>("mi_LoadASCII");
    auto* exportMenu = Form->findChild<QMenu*>("mi_SaveASCII");
    ASSERT_NE(import, nullptr);
    ASSERT_NE(exportMenu, nullptr);
    std::vector<std::string> names;
    for (QMenu* m : {import, exportMenu})
        for (QAction* a : m->actions())
            names.push_back(a->objectName().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"mi_ImportLandXML", "mi_LoadASCIIGroundPoints", "mi_LoadAsciiGround", "mi_LoadASCIIDrawing",
                                               "mi_ImportSHP", "mi_ImportDXF", "mi_ImportDXFTerrain", "mi_DiatFromDxf", "mi_ImportTerrainFromDEM",
                                               "mi_ImportDEMFromDEM", "mi_ImportTexnika", "", "mi_LoadAsciiAcs", "mi_LoadAsciiRoad", "mi_LoadRoadS01",
                                               "mi_LoadXthFromDiaplaces", "mi_LoadXthFromGrd", "mi_LoadAsciiEpikl", "mi_LoadAsciiDiaplat",
                                               "", "mi_ImportDiagrams", "mi_ImportPolygonPatterns", "mi_ImportRoad",
                                               "mi_SaveAsciiGround", "mi_SaveASCIIDrawing", "mi_SaveAsciiMesostathmikes",
                                               "mi_ExportDEMToFile", "mi_ExportTexnika", "", "mi_SaveAsciiRoad", "mi_SaveAsciiRoadS01",
                                               "mi_SaveAsciiRoadV3", "mi_SaveDiaplaces", "mi_SaveAsciiEpikl", "mi_SaveAsciiDiaplat",
                                               "mi_ExportKML", "mi_ExportEmvadaKatalipsis"}));
}

// The two sub-menus as the main window's File menu shows them, side by side.
TEST_F(OrizFileCommands, TheImportAndExportSubMenusLookAsTheirGolden)
{
    auto* import = Form->findChild<QMenu*>("mi_LoadASCII");
    auto* exportMenu = Form->findChild<QMenu*>("mi_SaveASCII");
    ASSERT_NE(import, nullptr);
    ASSERT_NE(exportMenu, nullptr);
    const QPixmap a = import->grab(), b = exportMenu->grab();
    QImage picture(a.width() + b.width() + 8, std::max(a.height(), b.height()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.drawPixmap(0, 0, a);
        p.drawPixmap(a.width() + 8, 0, b);
    }
    QLabel view;
    view.setPixmap(QPixmap::fromImage(picture));
    view.resize(picture.size());
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(view, "oriz_file_menus"));
}

// A straight of 200, an arc of radius 300 turning 45 degrees left and a
// straight, northing first: the vertex where the straights cross lies
// 324.264069 along the first.
const char* const ThreeElementRoad = R"(
<Line><Start>0 0</Start><End>0 200</End></Line>
<Curve rot="ccw" radius="300"><Start>0 200</Start><Center>300 200</Center><End>87.867966 412.132034</End></Curve>
<Line><Start>87.867966 412.132034</Start><End>229.289322 553.553391</End></Line>
)";

TEST_F(OrizFileCommands, ALandXmlFileFromTheImportMenuBringsItsRoadAndARefusedOneChangesNothing)
{
    const auto roads = [this] { return dynamic_cast<THoriz&>(*Project->Horiz).Count(); };
    const int before = roads();
    QAction* entry = Form->findChild<QAction*>("mi_ImportLandXML");
    ASSERT_NE(entry, nullptr);
    Chosen = (Folder.Path / "road.xml").string();
    std::ofstream(Chosen) << R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Imported"><CoordGeom>)"
                          << ThreeElementRoad << "</CoordGeom></Alignment></Alignments></LandXML>\n";
    entry->trigger();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(roads(), before + 1);

    std::ofstream(Chosen) << "<LandXML><Alignments><Alignment><CoordGeom><Line><Start>1 x</Start>";
    entry->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("road.xml"), std::string::npos);
    EXPECT_EQ(roads(), before + 1);
}

// A road in US survey feet came in 3.28 times too large, the file's units
// only named among what was not read. Through the import menu in Greek and
// English: the road's vertex where the tangents cross, 324.264069 ft =
// 98.836... m along the first, its radius 300 ft, the summary naming the
// feet; a unit not known refuses the file in words and adds no road.
TEST_F(OrizFileCommands, ALandXmlRoadInUsSurveyFeetComesInMetresAndAnUnknownUnitIsRefused)
{
    const bool loaded = TranslationsLoaded();
    ASSERT_TRUE(LoadTranslations(std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path()
                                     .parent_path() / "resources" / "i18n" / "i18n.txt"));
    const auto roads = [this] { return dynamic_cast<THoriz&>(*Project->Horiz).Count(); };
    QAction* entry = Form->findChild<QAction*>("mi_ImportLandXML");
    ASSERT_NE(entry, nullptr);
    const double foot = 1200.0 / 3937.0;
    struct TCase {
        const char* Language;
        const char* Converted;
        const char* Unknown;
    };
    for (const TCase& c : {TCase{"EL", "μετατράπηκαν σε μέτρα", "δεν είναι γνωστή"},
                           TCase{"EN", "Lengths of the file in USSurveyFoot and heights in USSurveyFoot: converted to "
                                       "metres.",
                                 "The unit \"furlong\" of the attribute \"linearUnit\" is not known"}}) {
        SCOPED_TRACE(c.Language);
        SetTranslationLanguages("EL", c.Language);
        Boxes.clear();
        const int before = roads();
        const std::string name = std::string("Feet ") + c.Language;
        Chosen = (Folder.Path / "feet.xml").string();
        std::ofstream(Chosen) << R"(<?xml version="1.0"?>
<LandXML><Units><Imperial areaUnit="squareFoot" linearUnit="USSurveyFoot" volumeUnit="cubicYard" angularUnit="decimal degrees"/></Units>
<Alignments><Alignment name=")" << name
                              << R"(" staStart="1000"><CoordGeom>)" << ThreeElementRoad
                              << "</CoordGeom></Alignment></Alignments></LandXML>\n";
        entry->trigger();
        EXPECT_TRUE(Boxes.empty()) << Boxes.front();
        ASSERT_EQ(roads(), before + 1);
        TRoadSet* set = nullptr;
        for (const auto& rs : Project->Manager->RoadSets)
            if (rs->Name == name)
                set = rs.get();
        ASSERT_NE(set, nullptr);
        EXPECT_NEAR(set->Options.StartKilometer, 1000 * foot, 1e-9);
        TRoad* road = dynamic_cast<THoriz&>(*Project->Horiz).RoadByRoadSetID(set->Id);
        ASSERT_NE(road, nullptr);
        ASSERT_EQ(road->PICount(), 3);
        EXPECT_NEAR(road->iPI(1)->X, 324.264069 * foot, 1e-5);
        EXPECT_NEAR(road->iPI(1)->Y, 0, 1e-6);
        EXPECT_NEAR(dynamic_cast<TCycleElement*>(road->iPI(1)->Element(1))->R, 300 * foot, 1e-4);
        const std::string messages = Form->MessagesText();
        EXPECT_NE(messages.find(c.Converted), std::string::npos) << messages;
        EXPECT_EQ(messages.find("Imperial ("), std::string::npos) << messages;

        std::ofstream(Chosen) << R"(<?xml version="1.0"?>
<LandXML><Units><Imperial linearUnit="furlong"/></Units>
<Alignments><Alignment name="Furlongs"><CoordGeom><Line><Start>0 0</Start><End>0 200</End></Line></CoordGeom></Alignment></Alignments></LandXML>
)";
        entry->trigger();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("feet.xml"), std::string::npos) << Boxes[0];
        EXPECT_NE(Boxes[0].find(c.Unknown), std::string::npos) << Boxes[0];
        EXPECT_EQ(roads(), before + 1);
    }
    SetTranslationLanguages("EL", "EL");
    if (!loaded)
        FreeTranslations();
}

// The plan window over the sample with the models an imported road brings,
// as the program registers them: its profile, diagrams and sections, and
// the automatic updates that build them from the plan.
class OrizLandXmlImport : public OrizFileCommands {
protected:
    void SetUp() override
    {
        SavedRegistry = ProjectModelRegistry();
        SavedServices = RoadServices();
        SavedHooks = RoadHooks();
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterUpdateHub();
        RegisterProjectScene3d();
        OrizFileCommands::SetUp();
    }
    void TearDown() override
    {
        OrizFileCommands::TearDown();
        RoadHooks() = SavedHooks;
        RoadServices() = SavedServices;
        ProjectModelRegistry() = SavedRegistry;
    }
    // The file of every case, copied where the file dialog answers.
    void ImportTheCases()
    {
        Chosen = (Folder.Path / "landxml_cases.xml").string();
        std::filesystem::copy_file(std::filesystem::path(VIALTRO_TEST_DATA) / "landxml_cases.xml", Chosen);
        QAction* entry = Form->findChild<QAction*>("mi_ImportLandXML");
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        EXPECT_TRUE(Boxes.empty());
    }
    TRoadSet* ImportedSet(const std::string& name = "Axis A")
    {
        for (const auto& rs : Project->Manager->RoadSets)
            if (rs->Name == name)
                return rs.get();
        return nullptr;
    }
    TProjectModelRegistry SavedRegistry;
    TRoadServices SavedServices;
    TRoadHooks SavedHooks;
};

// The file (made by make_landxml_cases.py) holds a crest written with a
// negative radius, a parabolic curve, values separated by tabs, line breaks
// and runs of blanks, breaklines, CgPoints and a coordinate system.
TEST_F(OrizLandXmlImport, AFileAsOtherProgramsWriteItIsReadWholeThroughTheMenuAndSummedUp)
{
    auto& terrains = dynamic_cast<TTerrainSet&>(*Project->TerrainSet);
    const int32_t before = terrains.Count();
    // An empty terrain of the default name, shown in 3D under that name,
    // takes the surface.
    TTerrain* empty = terrains.NewTerrain();
    auto* scene = dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get());
    ASSERT_NE(scene, nullptr);
    const int32_t object = scene->GetT3dObjectIndexByContents(empty->Id);
    ASSERT_GE(object, 0);
    EXPECT_EQ(scene->GetT3dObject(object)->Name, empty->Name);
    terrains.CurrentTerrain = empty;
    int32_t listed = 0, terrainLists = 0;
    Project->OnT3dObjectsChanged = [&] { ++listed; };
    Project->OnTerrainsChanged = [&] { ++terrainLists; };
    ImportTheCases();
    Project->OnT3dObjectsChanged = nullptr;
    Project->OnTerrainsChanged = nullptr;

    // The surface goes into that terrain, every point and face read, and
    // its 3D object and the lists of them take its name.
    ASSERT_EQ(terrains.Count(), before + 1);
    const TTerrain& ground = *terrains.GetTerrain(before);
    ASSERT_EQ(&ground, empty);
    EXPECT_EQ(ground.Name, "Site ground");
    EXPECT_EQ(scene->GetT3dObject(object)->Name, "Site ground");
    EXPECT_GE(listed, 1);
    EXPECT_GE(terrainLists, 1);
    ASSERT_EQ(ground.PointList.size(), 20u);
    EXPECT_EQ(ground.TriangleList.size(), 24u);
    EXPECT_EQ(ground.GetPoint(0).X(), -50);
    EXPECT_EQ(ground.GetPoint(0).Y(), -100);
    EXPECT_DOUBLE_EQ(ground.GetPoint(0).Z(), 99.6);

    // The road: straight, clothoid, arc, clothoid, straight from 1+000.
    TRoadSet* set = ImportedSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Options.StartKilometer, 1000);
    TRoad* road = dynamic_cast<THoriz&>(*Project->Horiz).RoadByRoadSetID(set->Id);
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->PICount(), 3);
    EXPECT_NEAR(dynamic_cast<TCycleElement*>(road->iPI(1)->Element(1))->R, 300, 1e-3);
    EXPECT_NEAR(dynamic_cast<TTransitionFields*>(road->iPI(1)->Element(0))->L, 60, 1e-3);
    EXPECT_NEAR(dynamic_cast<TTransitionFields*>(road->iPI(1)->Element(2))->L, 60, 1e-3);
    // Its vertex list counts from its start station.
    TfrmKoryfesList vertices;
    vertices.Ergo = Project.get();
    vertices.Undo = Project->OrizUndo.get();
    vertices.Grx = Form->Grx();
    vertices.SetRoad(road);
    EXPECT_EQ(vertices.ExportTable()[1][1], "1000.000");

    // The grade lines at the elevations worked out by hand in the LandXml
    // tests of the import: the crest's curve of radius 2000 and the
    // parabola's vertex as the circle of radius 3000.
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(set->Id));
    ASSERT_NE(lse, nullptr);
    const std::vector<std::tuple<std::string, double, double>> elevations = {
        {"Crest", 100, 103.9004}, {"Crest", 150, 104.7754}, {"Sag", 200, 98.5999}, {"Sag", 240, 99.2665}};
    for (const auto& [name, station, elevation] : elevations) {
        SCOPED_TRACE(name + " at " + std::to_string(station));
        TPolyLine* line = nullptr;
        for (int64_t i = 0; i < lse->PLines.Count(); ++i)
            if (lse->PLines[i]->KoryfesProps.Name == name)
                line = lse->PLines[i];
        ASSERT_NE(line, nullptr);
        double y = 0;
        ASSERT_GE(line->Curve.YatX(station, y), 0);
        EXPECT_NEAR(y, elevation, 1e-4);
    }
    // The ground line and the sections, their values split at tabs and
    // line breaks.
    const TMhkoLine* existing = nullptr;
    for (int64_t i = 0; i < lse->MLines.Count(); ++i)
        if (lse->MLines[i]->Props.Name == "Existing ground")
            existing = lse->MLines[i];
    ASSERT_NE(existing, nullptr);
    // Its points (1+000 100.1, 1+100 101.2, 1+200 102.0) stand at their
    // own stations: the profile's stations take the heights between them,
    // worked out by hand, and those past 1+200 have none.
    ASSERT_EQ(existing->Points.Count(), lse->SectionsCount());
    const std::vector<std::pair<double, double>> heights = {
        {0, 100.1}, {40, 100.54}, {100, 101.2}, {160, 101.68}, {200, 102.0}};
    for (const auto& [x, h] : heights) {
        int32_t i = 0;
        while (i < lse->SectionsCount() && std::abs(lse->Sections[i]->x - x) > 1e-6)
            ++i;
        ASSERT_LT(i, lse->SectionsCount()) << "no station at " << x;
        EXPECT_TRUE(existing->Points[i]->Valid) << x;
        EXPECT_NEAR(existing->GetPointY(i), h, 1e-6) << x;
    }
    for (int32_t i = 0; i < lse->SectionsCount(); ++i)
        EXPECT_EQ(existing->Points[i]->Valid, lse->Sections[i]->x <= 200 + 1e-6) << lse->Sections[i]->x;
    auto* sec = dynamic_cast<TSec*>(Project->SecByRoadSetId(set->Id, false));
    ASSERT_NE(sec, nullptr);
    ASSERT_EQ(sec->SecIndex.Count(), 2);
    for (int32_t k = 0; k < 2; ++k) {
        int32_t points = 0;
        for (const TCurve* c : sec->GetCSectionByIndex(k)->Curves)
            if (c->eCode() == 16)
                points += c->Count();
        EXPECT_EQ(points, 3) << "section " << k;
    }

    // The summary in the window's messages: what was read and, by name,
    // what was left.
    const std::string messages = Form->MessagesText();
    for (const char* text : {"landxml_cases.xml", "\"Site ground\"", " 20", " 24", "Breakline (2)", "CgPoint (3)",
                             "CgPoints (1)", "CoordinateSystem (1)", "Application (1)"})
        EXPECT_NE(messages.find(text), std::string::npos) << text << " in " << messages;
    // Its units are metres: read, and nothing converted.
    EXPECT_EQ(messages.find("Units ("), std::string::npos) << messages;
    EXPECT_EQ(messages.find("μετατράπηκαν σε μέτρα"), std::string::npos) << messages;
    EXPECT_NE(messages.find(TranslateTextFmt("Παραβολικές κατακόρυφες καμπύλες που έγιναν κυκλικές ίδιου μήκους: %d.",
                                             {1LL})),
              std::string::npos)
        << messages;

    // The view was brought round to show what came: the road's vertices
    // lie in the window.
    TGrx& g = *Form->Grx();
    for (int i = 0; i < road->PICount(); ++i) {
        double px = 0, py = 0;
        g.WorldToPixel(road->iPI(i)->X, road->iPI(i)->Y, px, py);
        EXPECT_TRUE(px >= 0 && px <= Form->PolyraControl->width() && py >= 0 && py <= Form->PolyraControl->height())
            << "vertex " << i << " at " << px << ", " << py;
    }
}

// An imported road has no diagrams, and so no existing road: the batch
// computation with the default typical section (which asks to keep the
// topsoil under an existing road) computes every section of it.
TEST_F(OrizLandXmlImport, AnImportedRoadComputesItsSectionsWithTheDefaultTypicalSection)
{
    // The file's surface fills an empty current terrain, and the plan's
    // sections of the second road stand on it.
    auto& terrains = dynamic_cast<TTerrainSet&>(*Project->TerrainSet);
    terrains.CurrentTerrain = terrains.NewTerrain();
    ImportTheCases();
    TRoadSet* set = ImportedSet("Axis B");
    ASSERT_NE(set, nullptr);
    auto* sec = dynamic_cast<TSecProjectModel*>(Project->SecByRoadSetId(set->Id, false));
    ASSERT_NE(sec, nullptr);
    ASSERT_GT(sec->SecIndex.Count(), 10);
    TD_MazCalcForm form(sec, nullptr, nullptr);
    form.InitializeForm();
    ASSERT_NE(form.DTyp, nullptr);
    ASSERT_TRUE(form.DTyp->FytYfistamenosDel);
    ASSERT_EQ(form.Way(), 0);
    EXPECT_EQ(form.SelectedCount(), sec->SecIndex.Count());
    form.CalcBtnClick();
    // The batch's word at its end, naming no section it could not compute.
    EXPECT_EQ(Boxes, std::vector<std::string>{TranslateTextFmt("Ολοκληρώθηκε ο υπολογισμός %s διατομών.",
                                                                {std::to_string(sec->SecIndex.Count())})});
    int32_t computed = 0;
    for (TIndexItem* e : sec->SecIndex)
        computed += e->Diatomh && e->Diatomh->CalcOk;
    std::string messages;
    for (int32_t i = 0; i < sec->Errors->Count(); ++i)
        messages += sec->Errors->Item(i)->Msg.Mess + "\n";
    EXPECT_EQ(computed, sec->SecIndex.Count()) << messages;
}

TEST_F(OrizFileCommands, ARasterFileBecomesTheCurrentTerrainsDemWithItsPointsHiddenAndGoesBackOutAsGeoTiff)
{
    static const bool gdal = platform::StartProgramGdal([](const std::string&) {});
    ASSERT_TRUE(gdal);
    const std::string grid = (Folder.Path / "grid.asc").string();
    std::ofstream(grid) << "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n"
                           "1 2 3\n4 5 -9999\n";
    Chosen = grid;
    QAction* entry = Form->findChild<QAction*>("mi_ImportDEMFromDEM");
    ASSERT_NE(entry, nullptr);
    // The sample's terrain holds points: the user is asked before they go.
    const TMessageBoxHandler fixture = SetMessageBoxHandler([this](const TMessageRequest& r) {
        Boxes.push_back(r.Text);
        return int(mrYes);
    });
    entry->trigger();
    SetMessageBoxHandler(fixture);
    ASSERT_FALSE(Boxes.empty());
    Boxes.clear();
    TTerrain& t = Terrain();
    EXPECT_EQ(t.TerrainMode, 1);
    EXPECT_TRUE(t.PointList.empty());
    EXPECT_EQ(t.DEM2.XCount, 3);
    EXPECT_EQ(t.DEM2.YCount, 2);
    // The grid's first node is the centre of the file's upper left cell.
    EXPECT_DOUBLE_EQ(t.DEM2.XPosition, 1002.5);
    EXPECT_DOUBLE_EQ(t.DEM2.YPosition, 2007.5);
    auto* oriz = dynamic_cast<TGrxOriz*>(Form->Grx());
    ASSERT_NE(oriz, nullptr);
    EXPECT_FALSE(oriz->TerrainViewSettings(t).Points);

    Chosen = (Folder.Path / "out.tif").string();
    std::vector<std::string> shown;
    Form->ShowFolder = [&shown](const std::string& f) { shown.push_back(f); };
    Form->findChild<QAction*>("mi_ExportDEMToFile")->trigger();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(std::filesystem::exists(Chosen));
    EXPECT_EQ(shown, std::vector<std::string>{Folder.Path.string()});
    // As GDAL reads the GeoTIFF: each height where the grid file had it, at
    // the centre of its cell, and no height where it had none.
    const auto at = [this](double X, double Y) {
        int status = 0;
        return vialtro::testing::Shell("gdallocationinfo -valonly -geoloc '" + Chosen + "' " + std::to_string(X) + " " +
                                           std::to_string(Y),
                                       status);
    };
    const struct {
        double X, Y;
        const char* Value;
    } cells[] = {{1002.5, 2007.5, "1\n"}, {1007.5, 2007.5, "2\n"}, {1012.5, 2007.5, "3\n"},
                 {1002.5, 2002.5, "4\n"}, {1007.5, 2002.5, "5\n"}};
    for (const auto& c : cells)
        EXPECT_EQ(at(c.X, c.Y), c.Value) << c.X << ", " << c.Y;
    int status = 0;
    const std::string info = vialtro::testing::Shell("gdalinfo '" + Chosen + "'", status);
    EXPECT_NE(info.find("AREA_OR_POINT=Point"), std::string::npos) << info;
    EXPECT_NE(info.find("Size is 3, 2"), std::string::npos) << info;
    const std::string missing = at(1012.5, 2002.5);
    EXPECT_NE(info.find("NoData Value=" + missing.substr(0, missing.find('\n'))), std::string::npos)
        << missing << info;
}

TEST_F(OrizFileCommands, LinesWrittenByTheExportComeBackByTheImport)
{
    LineAcrossTheTerrain();
    const int before = CountLines();
    ASSERT_GT(before, 0);
    Chosen = (Folder.Path / "lines.rln").string();
    Form->Command("mi_SaveASCIIDrawing")->trigger();
    ASSERT_TRUE(std::filesystem::exists(Chosen));
    Form->Command("mi_LoadASCIIDrawing")->trigger();
    EXPECT_EQ(CountLines(), 2 * before);
    EXPECT_EQ(Saves, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(OrizFileCommands, CancellingTheFileDialogWritesAndReadsNothing)
{
    LineAcrossTheTerrain();
    const int before = CountLines();
    Chosen.clear();
    Form->Command("mi_LoadASCIIDrawing")->trigger();
    Form->Command("mi_SaveAsciiMesostathmikes")->trigger();
    EXPECT_EQ(CountLines(), before);
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path));
}

TEST_F(OrizFileCommands, TheGradientReportFollowsTheTerrainUnderTheLineOnlyWhileTrianglesAreUsed)
{
    LineAcrossTheTerrain();
    Chosen = (Folder.Path / "gradients.txt").string();
    Form->Command("mi_SaveAsciiMesostathmikes")->trigger();
    const std::string withTerrain = vialtro::testing::ReadFile(Chosen);
    EXPECT_NE(withTerrain.find("Type 1 Calculation"), std::string::npos);
    EXPECT_NE(withTerrain.find("Type 2 Calculation"), std::string::npos);

    Project->Prefs->UseTriangles = false;
    Form->Command("mi_SaveAsciiMesostathmikes")->trigger();
    const std::string without = vialtro::testing::ReadFile(Chosen);
    EXPECT_NE(without.find("Type 1 Calculation"), std::string::npos);
    EXPECT_EQ(without.find("Type 2 Calculation"), std::string::npos);
    // The drape is the project's only while the report is written.
    EXPECT_FALSE(TDrawing::DrapeOnTerrain);
}

TEST_F(OrizFileCommands, AGradientLimitThatIsNoNumberWritesNoReport)
{
    LineAcrossTheTerrain();
    Chosen = (Folder.Path / "gradients.txt").string();
    for (const char* typed : {"1,5", "INF", ""}) {
        Typed = typed;
        Form->Command("mi_SaveAsciiMesostathmikes")->trigger();
        EXPECT_FALSE(std::filesystem::exists(Chosen)) << typed;
    }
    EXPECT_EQ(Boxes.size(), 3u);
}

TEST_F(OrizFileCommands, TheDrapeRunsOnTheTerrainFromEndToEndWithItsHeights)
{
    const TDrawingLine& line = LineAcrossTheTerrain();
    const std::vector<double> points{line.GetPointX(0), line.GetPointY(0), 0, line.GetPointX(1), line.GetPointY(1), 0};
    std::vector<double> draped;
    ASSERT_TRUE(DrapeOnTerrain(*Project, points, draped));
    ASSERT_GT(draped.size() / 3, 2u);  // the edges crossed between the ends
    EXPECT_NEAR(draped[0], points[0], 1e-6);
    EXPECT_NEAR(draped[1], points[1], 1e-6);
    EXPECT_NEAR(draped[draped.size() - 3], points[3], 1e-6);
    EXPECT_NEAR(draped[draped.size() - 2], points[4], 1e-6);
    double z = 0;
    ASSERT_TRUE(Terrain().GetZFromXY(points[0], points[1], z));
    EXPECT_NEAR(draped[2], z, 1e-6);

    // One point, or the triangles not used: nothing, the result untouched.
    std::vector<double> kept{1, 2, 3};
    EXPECT_FALSE(DrapeOnTerrain(*Project, {points[0], points[1], 0}, kept));
    Project->Prefs->UseTriangles = false;
    EXPECT_FALSE(DrapeOnTerrain(*Project, points, kept));
    EXPECT_EQ(kept, (std::vector<double>{1, 2, 3}));
}

}  // namespace

TEST_F(OrizFileCommands, GroundPointsFromATextFileJoinTheCurrentLayerAndTheViewFitsThem)
{
    const auto file = Folder.Path / "ground.csv";
    std::ofstream(file, std::ios::binary) << "1000,2000,10,G1\n1010,2020,11,G2\nbad,line\n";
    Chosen = file.string();
    AsciiDelimiters = ",";
    AsciiDelimiters2.clear();
    AsciiMergeDelimiters = false;
    Form->ExecDialog = [](QDialog& d) {
        if (auto* columns = dynamic_cast<TImportASCIIForm*>(&d))
            columns->ReadOptions();
        return int(QDialog::Accepted);
    };
    TTerrain& t = Terrain();
    const int32_t before = t.PointCount();
    Form->Command("mi_LoadASCIIGroundPoints")->trigger();
    ASSERT_EQ(t.PointCount(), before + 2);
    EXPECT_EQ(t.GetPoint(before + 1).FName, "G2");
    EXPECT_EQ(t.GetPoint(before + 1).FLayer, t.CurrentLayer);
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Δεν μπόρεσε να διαβαστεί 1 γραμμή του αρχείου.\nΓραμμές: 3"}));
    double l, r, b, top;
    Form->Grx()->GetExtents(l, r, b, top);
    EXPECT_LE(l, 1000 + 1e-6);
    EXPECT_GE(r, 1010 - 1e-6);
    EXPECT_LE(b, 2000 + 1e-6);
    EXPECT_GE(top, 2020 - 1e-6);
    EXPECT_LT(r - l, 100);  // fitted to the new points, not to the whole sample
}

TEST_F(OrizFileCommands, StructuresOfTheCurrentRoadGoToTheirFileAndComeBack)
{
    TRoad* road = Horiz().Road(0);
    Form->Grx()->SetCurrentItem(road);
    ASSERT_EQ(Form->CurrentRoad(), road);
    ASSERT_TRUE(road->Calculated);
    road->Texnika.clear();
    TOrzTexniko* box = road->NewTexniko();
    box->Calculator().SetKmPos(road->StartKilometer() + 120);
    box->Calculator().SetName("Οχετός 1");
    Chosen = (Folder.Path / "texnika.csv").string();
    Form->Command("mi_ExportTexnika")->trigger();
    ASSERT_TRUE(std::filesystem::exists(Chosen));
    road->Texnika.clear();
    Form->Command("mi_ImportTexnika")->trigger();
    ASSERT_EQ(road->Texnika.size(), 1u);
    EXPECT_EQ(road->Texnika[0]->Name(), "Οχετός 1");
    EXPECT_DOUBLE_EQ(road->Texnika[0]->KmPos(), 120);
    EXPECT_EQ(Saves, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Boxes.empty());
    // A file the road refuses: the error is shown and nothing is made.
    std::ofstream(Chosen, std::ios::binary) << "#\r\n#\r\n1;0+010.00;x;;a;;Φ?\r\n";
    Form->Command("mi_ImportTexnika")->trigger();
    EXPECT_EQ(road->Texnika.size(), 1u);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("Γραμμή 3", 0), 0u);
}

// A diameter written without its sign lost its first digit ("1.500" read
// as 0.500, "2.000" as a pipe of diameter 0). Through the plan's import:
// rows with and without the sign keep their diameters; a zero diameter
// refuses the file with its line, nothing comes in and no step is left.
TEST_F(OrizFileCommands, AStructuresFileWithDiametersWithoutTheSignReadsThemWhole)
{
    TRoad* road = Horiz().Road(0);
    Form->Grx()->SetCurrentItem(road);
    ASSERT_TRUE(road->Calculated);
    road->Texnika.clear();
    Chosen = (Folder.Path / "diameters.csv").string();
    std::ofstream(Chosen, std::ios::binary | std::ios::trunc)
        << "#h\r\n#t\r\n1;0+050.00;Σωληνωτός;;Α;;\xCE\xA6" "1.200\r\n2;0+080.00;Σωληνωτός;;Β;;1.500\r\n"
           "3;0+110.00;Σωληνωτός;;Γ;;2.000;\r\n4;0+140.00;Σωληνωτός;;Δ;;\xC3\x98" "0.800;\r\n";
    TUndo* undo = Form->GetUndo();
    ASSERT_NE(undo, nullptr);
    const size_t steps = undo->UndoCaptions().size();
    Form->Command("mi_ImportTexnika")->trigger();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    ASSERT_EQ(road->Texnika.size(), 4u);
    const double diameters[] = {1.2, 1.5, 2.0, 0.8};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(road->Texnika[i]->Diameter(), diameters[i]) << road->Texnika[i]->Name();
    EXPECT_EQ(undo->UndoCaptions().size(), steps + 1);
    // A zero diameter in the second row: the error names the line.
    std::ofstream(Chosen, std::ios::binary | std::ios::trunc)
        << "#h\r\n#t\r\n1;0+050.00;Σωληνωτός;;Ε;;1.000\r\n2;0+080.00;Σωληνωτός;;Ζ;;0.000\r\n";
    Form->Command("mi_ImportTexnika")->trigger();
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Γραμμή 4: Πρέπει να εισάγετε θετικό αριθμό."}));
    EXPECT_EQ(road->Texnika.size(), 4u);
    EXPECT_EQ(undo->UndoCaptions().size(), steps + 1);
}

// A file of fewer than three lines, or of its headings alone, holds no
// structure: the import says so instead of doing nothing without a word.
TEST_F(OrizFileCommands, AStructuresFileWithoutStructureRowsSaysWhyNothingCameIn)
{
    TRoad* road = Horiz().Road(0);
    Form->Grx()->SetCurrentItem(road);
    road->Texnika.clear();
    road->NewTexniko()->Calculator().SetKmPos(road->StartKilometer() + 120);
    Chosen = (Folder.Path / "short.csv").string();
    for (const char* text : {"", "1;0+050.00;Σωληνωτός;;Ο;;Φ1.000", "#h\r\n1;0+050.00;Σωληνωτός;;Ο;;Φ1.000\r\n",
                             "#h\r\n#t\r\n", "#h\r\n#t\r\n\r\n  \r\n"}) {
        SCOPED_TRACE(text);
        std::ofstream(Chosen, std::ios::binary | std::ios::trunc) << text;
        Boxes.clear();
        Form->Command("mi_ImportTexnika")->trigger();
        EXPECT_EQ(Boxes, (std::vector<std::string>{"Το αρχείο δεν περιέχει τεχνικά: οι δύο πρώτες γραμμές του "
                                                   "είναι επικεφαλίδες και ακολουθεί ένα τεχνικό σε κάθε γραμμή."}));
        EXPECT_EQ(road->Texnika.size(), 1u);
    }
}

// The English and French diameter "Ø" is no character of the ANSI code
// page: the file is UTF-8 with its mark, and reads back; a file of the ANSI
// code page, as earlier versions wrote, still reads.
TEST_F(OrizFileCommands, TheEnglishStructuresFileKeepsTheDiameterSignAndReadsBack)
{
    const bool loaded = TranslationsLoaded();
    ASSERT_TRUE(LoadTranslations(std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path()
                                     .parent_path() / "resources" / "i18n" / "i18n.txt"));
    SetTranslationLanguages("EL", "EN");
    TRoad* road = Horiz().Road(0);
    Form->Grx()->SetCurrentItem(road);
    road->Texnika.clear();
    TOrzTexniko* pipe = road->NewTexniko();
    pipe->Calculator().SetKmPos(road->StartKilometer() + 150);
    pipe->Calculator().SetType(1);
    pipe->Calculator().SetName("Pipe 1");
    pipe->Calculator().SetDiameter(1.2);
    Chosen = (Folder.Path / "structures_en.csv").string();
    Form->Command("mi_ExportTexnika")->trigger();
    std::ifstream in(Chosen, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF#", 0), 0u) << bytes.substr(0, 40);
    // Field 7 of the structure's row: "Ø" (U+00D8, C3 98 in UTF-8) and the
    // diameter.
    EXPECT_NE(bytes.find(";Pipe 1;;\xC3\x98" "1.200;"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find('?'), std::string::npos) << bytes;
    road->Texnika.clear();
    Form->Command("mi_ImportTexnika")->trigger();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    ASSERT_EQ(road->Texnika.size(), 1u);
    EXPECT_EQ(road->Texnika[0]->TexType(), 1);
    EXPECT_EQ(road->Texnika[0]->Name(), "Pipe 1");
    EXPECT_DOUBLE_EQ(road->Texnika[0]->Diameter(), 1.2);
    // The ANSI code page of earlier files: the Greek "Φ" as byte D6.
    std::ofstream(Chosen, std::ios::binary)
        << "#\r\n#\r\n1;0+200.00;\xD3\xf9\xeb\xe7\xed\xf9\xf4\xfc\xf2;;\xCF\xF7\xE5\xF4\xFC\xF2;;\xD6" "0.800;\r\n";
    road->Texnika.clear();
    Form->Command("mi_ImportTexnika")->trigger();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    ASSERT_EQ(road->Texnika.size(), 1u);
    EXPECT_EQ(road->Texnika[0]->Name(), "Οχετός");
    EXPECT_DOUBLE_EQ(road->Texnika[0]->Diameter(), 0.8);
    SetTranslationLanguages("EL", "EL");
    if (!loaded)
        FreeTranslations();
}

// With nothing selected the structures' import and export ask for the road
// in the road selection dialog, as the plan's other road commands do, and
// go on with the road chosen; a cancelled choice reads and writes nothing.
TEST_F(OrizFileCommands, WithoutACurrentRoadTheStructuresFileCommandsAskForTheRoadInsteadOfDoingNothing)
{
    TRoad* road = Horiz().Road(0);
    ASSERT_TRUE(road->Calculated);
    road->Texnika.clear();
    road->NewTexniko()->Calculator().SetKmPos(road->StartKilometer() + 120);
    Chosen = (Folder.Path / "asked.csv").string();
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "a road chosen" : "cancelled");
        Form->Grx()->ClearSelected();
        ASSERT_EQ(Form->CurrentRoad(), nullptr) << "the sample shows several roads";
        int asked = 0;
        Form->SelectRoad = [&](const std::vector<TRoad*>&, bool) -> std::optional<TRoadSelection> {
            ++asked;
            if (!chosen)
                return {};
            return TRoadSelection{road, false};
        };
        Form->Command("mi_ExportTexnika")->trigger();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(std::filesystem::exists(Chosen), chosen);
        const size_t before = road->Texnika.size();
        Form->Command("mi_ImportTexnika")->trigger();
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(road->Texnika.size(), chosen ? before + 1 : before);
    }
}
