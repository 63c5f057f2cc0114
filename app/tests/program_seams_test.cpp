// What the seams filled at start-up do for the user, through the program's
// own start and its main window on the sample: the plan drawing in the 3D
// window, the image of the drawing menu, the junctions after a vertex edit,
// the station inspector's grade-line height, the stations at the profile's
// curves, the plan told of a profile change, the plan views' road settings
// through a delete and its undo, the road's status text, the measure tool's
// height difference, the road text of an insertion, the section pop-up's
// "add to drawings", the roads manager's section count, the general
// options' version check and library choosers, a terrain renamed in 3D,
// the quick settings after a new terrain, the view commands of the main
// window and the arrows of the plan's scroll bars.
// The model headers come before Qt's, whose "emit" they use as a name.
#include "road/road_pi.h"
#include "road/plan_junctions.h"

#include "app/tests/started_program_fixture.h"

#include "app/ergo_admin_form.h"
#include "app/main_form.h"
#include "app/shared_forms.h"
#include "app/terrain_manager_form.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/language.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "properties/value_kinds.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "engine/image_list.h"
#include "engine/qt/polyra_control.h"
#include "engine/surface.h"
#include "graphics/drawing.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_input_manager.h"
#include "online/tests/local_server.h"
#include "online/version_check.h"
#include "plan/grx_oriz.h"
#include "plan/ui/koryfh_form.h"
#include "plan/ui/oriz_form.h"
#include "profile/model/lse.h"
#include "properties/inspector_presenter.h"
#include "properties/object_inspector.h"
#include "properties/preview_editors.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/texniko.h"
#include "road/par_point.h"
#include "road/par_line.h"
#include "sections/curve.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/diatomh.h"
#include "ui/propgrid/property_grid2.h"
#include "properties/general_property.h"
#include "sections/ui/dia_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "ui/quicksettings/quick_settings_form.h"
#include "ui/tests/timer_turns.h"
#include "ui/tests/widget_golden.h"
#include "analysis/culverts/orz_texniko_item.h"
#include "analysis/culverts/texniko_placing.h"
#include "analysis/culverts/texniko_record.h"
#include "analysis/culverts/texniko_section.h"
#include "parcels/ergo/kthm_ergo.h"
#include "analysis/culverts/ui/debug_texnika_form.h"
#include "ui/shell/general_options_form.h"
#include "ui/shell/general_options_frames.h"
#include "ui/options/options_form.h"
#include "properties/property_group.h"
#include "sections/works/set_defaults.h"
#include "ui/shell/shell_services.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/workspaces.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/scene/view_settings.h"
#include "view3d/workspace/vialtro3d_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include "ui/inspector/inspector2_form.h"
#include "ui/inspector/inspector_grid_view.h"
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <tuple>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

const fs::path SourceRoot = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();

// The program started as the user starts it, the sample open in its main
// window, the plan shown.
struct ProgramOnSample : ::testing::Test {
    TStartedProgram Program{false};
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        Form = Program.Main;
        Form->show();
        const fs::path file = Program.Root / "Sample.qzw";
        fs::copy_file(SourceRoot / "samples" / "Sample.qzw", file);
        ASSERT_TRUE(Form->DoLoadFile(file));
        Form->InitializeProject();
        Form->Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
    }
    TProject& Project() { return *Form->Project; }
    THoriz& PlanModel() { return dynamic_cast<THoriz&>(*Project().Horiz); }
    TDrawing& Drawing() { return dynamic_cast<TDrawing&>(*Project().PlanDrawing); }
    TTerrainSet& Terrains() { return dynamic_cast<TTerrainSet&>(*Project().TerrainSet); }
    // The plan's quick settings shown; false when they are not bound.
    bool ShowPlansQuickSettings()
    {
        Form->Action("mi_QuickSettings")->trigger();
        QApplication::processEvents();
        return Plan->QuickSettingsForm->Settings != nullptr;
    }
    // Whether the left tree of the plan's quick settings holds a node of
    // that caption.
    bool QuickListed(const std::string& Name, Qt::MatchFlag How)
    {
        return !Plan->QuickSettingsForm->TreeViewL
                    ->findItems(QString::fromStdString(Name), Qt::MatchRecursive | How)
                    .isEmpty();
    }
    // The road with a profile and sections (the sample's main road).
    TRoad& MainRoad()
    {
        for (const auto& r : PlanModel().RoadList)
            if (Project().LseByRoadSetId(r->RoadSetID) && Project().SecByRoadSetId(r->RoadSetID, false))
                return *r;
        ADD_FAILURE() << "the sample has no road with a profile and sections";
        return *PlanModel().RoadList.front();
    }
    // A new culvert (Alignment > Tools > New structure) on the main road's
    // axis at the chainage; none when the road took none.
    TOrzTexnikoItem* NewCulvertAt(double Chainage)
    {
        TRoad& road = MainRoad();
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(&road);
        Plan->Command("btnNewTexniko")->trigger();
        const double station = Chainage - road.StartKilometer();
        double x = 0, y = 0;
        int k = -1, e = -1;
        road.PointPerpToAxis(station, 0, x, y, k, e, 0);
        Plan->InsertItemPoint(x, y);
        return road.Texnika.empty() ? nullptr : dynamic_cast<TOrzTexnikoItem*>(road.Texnika.back().get());
    }
    // ... at 0+519.20, where the sample's junction J1 lies over it.
    void NewCulvertUnderTheJunction() { ASSERT_NE(NewCulvertAt(519.2), nullptr); }
    // File > Reload, the plan shown again.
    void ReloadAndShowThePlan()
    {
        Form->Action("mi_ReloadFile")->trigger();
        QApplication::processEvents();
        Form->Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
    }
    // The culvert picked in the plan and shown in the Properties panel.
    TInspector2Form& CulvertInTheProperties(TOrzTexnikoItem& Culvert)
    {
        Plan->Grx()->ClearSelected();
        Culvert.SelectItem();
        Plan->SelectionChanged();
        if (!Form->HorInspectorForm->isVisible())
            Form->Action("mi_Properties")->trigger();
        TInspector2Form& inspector = *Form->HorInspectorForm;
        inspector.Refill();
        return inspector;
    }
    // The plan painted around the culvert, nothing selected.
    void FrameCulvert(const TOrzTexnikoItem& Culvert)
    {
        const auto& st = Culvert.Data().fState;
        TGrx& view = *Plan->Grx();
        view.ClearSelected();
        view.SetCurrentItem(nullptr);
        // Wide enough that the terrain's legend keeps off the culvert.
        Form->resize(1500, 950);
        QApplication::processEvents();
        view.SetExtents(st.fCenter.X - 45, st.fCenter.X + 15, st.fCenter.Y - 30, st.fCenter.Y + 30);
        Plan->PolyraControl->repaint();
        QApplication::processEvents();
    }
    // Runs Do on the next modal dialog of type T that opens.
    template <class T>
    void OnNextDialog(std::function<void(T&)> Do)
    {
        QTimer::singleShot(0, [Do] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible()) {
                    Do(*dialog);
                    return;
                }
        });
    }
};

size_t DrawingLines(const TDrawing& drawing)
{
    size_t n = 0;
    for (const auto& layer : drawing.LayerList)
        n += static_cast<size_t>(std::count_if(layer->List.begin(), layer->List.end(), [](const auto& item) {
            return dynamic_cast<const TDrawingLine*>(item.get()) != nullptr;
        }));
    return n;
}

// The 3D window listed none of the plan drawing's lines: its drawing
// setting did nothing and its searches and box selection found nothing.
TEST_F(ProgramOnSample, TheThreeDimensionalWindowListsAndSelectsThePlanDrawingsLines)
{
    const size_t lines = DrawingLines(Drawing());
    ASSERT_GT(lines, 0u);
    Form->Action("mi_Show3d")->trigger();
    QApplication::processEvents();
    auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
    ASSERT_NE(window, nullptr);
    TGrx3d& view = *window->View();
    view.FillGrxList(2);
    EXPECT_EQ(view.GrxList.size(), lines);
    EXPECT_TRUE(std::all_of(view.GrxList.begin(), view.GrxList.end(),
                            [](TGrxItem* i) { return dynamic_cast<TDrawingLine*>(i) != nullptr; }));
    view.SelectItemsInBox(-1e9, -1e9, 1e9, 1e9);
    EXPECT_EQ(view.SelectedItems.size(), lines);
    view.ClearSelected();
    // With the drawing switched off the lines are not there.
    view.ViewSettings->Drawing = false;
    view.FillGrxList(2);
    EXPECT_TRUE(view.GrxList.empty());
}

// "Νέα Εικόνα" was hidden in the drawing menu and the tool-bar button's
// file went nowhere: the plan now loads the picture into the current layer
// at size 5 and, with a world file the user accepts, places it by that file
// at opacity 0.6 in one undo step.
TEST_F(ProgramOnSample, TheDrawingMenusNewImageLoadsThePictureAndPlacesItByItsWorldFile)
{
    Plan->UpdateDrawingMenu();
    QAction* entry = Plan->CommonMenu()->findChild<QAction*>("mi_NewImage");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());

    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const fs::path plain = Program.Root / "plain.png", placed = Program.Root / "placed.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(plain.string())));
    ASSERT_TRUE(picture.save(QString::fromStdString(placed.string())));
    std::ofstream(Program.Root / "placed.pgw") << "0.5\n0\n0\n-0.5\n1000.5\n2000.25\n";

    TDrawingLayer& layer = *Drawing().CurrentLayer();
    Plan->InsertImageFile(plain.string());
    auto* image = dynamic_cast<TDrawingImage*>(layer.List.back().get());
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->Image, nullptr);
    EXPECT_EQ(image->Description, "plain.png");
    EXPECT_DOUBLE_EQ(image->Size, 5);
    EXPECT_FALSE(image->GeolocationUsed);
    EXPECT_TRUE(Plan->Grx()->PreviewMode) << "placed by the mouse";
    Plan->ClearAction();

    Program.Answers.push_back(mrYes);
    Plan->InsertImageFile(placed.string());
    image = dynamic_cast<TDrawingImage*>(layer.List.back().get());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->GeolocationUsed);
    // The outer corner: half a pixel up and left of the first pixel's centre.
    EXPECT_DOUBLE_EQ(image->X, 1000.25);
    EXPECT_DOUBLE_EQ(image->Y, 2000.5);
    EXPECT_DOUBLE_EQ(image->Alpha, 0.6);
    EXPECT_FALSE(Plan->Grx()->PreviewMode);
    const std::vector<std::string> steps = Project().OrizUndo->UndoCaptions();
    ASSERT_FALSE(steps.empty());
    EXPECT_NE(steps.front().find(TranslateText("Νέα εικόνα")), std::string::npos) << steps.front();
}

// A picture of 100 x 3 pixels whose world file makes them 1 m wide and
// 1.55 m tall came in 93 m wide (its 4.65 m resampled to 5 rows of 1 m, the
// width then taken from those) for the 100 m the file says.
TEST_F(ProgramOnSample, ANewImageOfTallPixelsIsAsWideAndAsTallAsItsWorldFileSays)
{
    QImage picture(100, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const fs::path tall = Program.Root / "tall.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(tall.string())));
    std::ofstream(Program.Root / "tall.pgw") << "1\n0\n0\n-1.55\n478000.5\n4206000\n";
    TDrawingLayer& layer = *Drawing().CurrentLayer();
    Program.Answers.push_back(mrYes);
    Plan->InsertImageFile(tall.string());
    auto* image = dynamic_cast<TDrawingImage*>(layer.List.back().get());
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->GeolocationUsed);
    image->ReCalcLimits();
    // Bottom-left, bottom-right, top-right: 100 m by 3 x 1.55 m.
    const auto& r = image->Rect.P;
    EXPECT_NEAR(std::hypot(r[1].X - r[0].X, r[1].Y - r[0].Y), 100, 1e-6);
    EXPECT_NEAR(std::hypot(r[2].X - r[1].X, r[2].Y - r[1].Y), 4.65, 1e-6);
    EXPECT_NEAR(r[3].X, 478000, 1e-6);
    EXPECT_NEAR(r[3].Y, 4206000 + 1.55 / 2, 1e-6);
}

// The road's recalculation of its plan's marked junctions was empty: the
// vertex dialog's automatic calculation asked it for nothing. It finalises
// the plan's junctions that are marked; the dialog's edit leaves none marked.
TEST_F(ProgramOnSample, TheRoadsFinalisationRecalculatesItsPlansMarkedJunctions)
{
    ASSERT_GT(PlanModel().InterSectionList.size(), 0u);
    TIntersection& junction = *PlanModel().InterSectionList.front();
    TRoad& road = *junction.MainRoad();
    ASSERT_TRUE(RoadServices().FinalizeInterchanges);
    junction.DoRecalc = true;
    RoadServices().FinalizeInterchanges(road);
    EXPECT_FALSE(junction.DoRecalc) << "marked and left";
    EXPECT_TRUE(junction.Calculated);

    road.AutoCalculate = true;
    ASSERT_GE(road.PICount(), 3);
    RoadServices().ShowVertexDialog(*road.iPI(1));
    auto* dialog = qobject_cast<TKoryfhForm*>(SharedForm(TSharedForm::KoryfhForm));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->FillKoryfhFromForm());
    EXPECT_FALSE(junction.DoRecalc);
    EXPECT_TRUE(junction.Calculated);
    dialog->hide();
}

// The inspector's pages of a station, every row registered.
void InspectStation(TObjectInspector& oi, TDiaPlace& station)
{
    oi.DisplayMode = dmShowAll;
    oi.NewMerge();
    oi.NewBlock("station");
    oi.PushOwnerObject(&station);
    station.RegisterProperties(oi);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
}

// The page or group of that caption in a group; nullptr when none.
TPropertyGroup* GroupNamed(TPropertyGroup& g, const std::string& name)
{
    const int i = g.FindProperty(name);
    return i < 0 ? nullptr : dynamic_cast<TPropertyGroup*>(g.Properties[static_cast<size_t>(i)]);
}

// The station inspector never showed "Υψόμετρο ερυθράς": it is the grade
// line's height of the road's profile at the station.
TEST_F(ProgramOnSample, TheStationInspectorShowsTheGradeLineHeightOfTheProfile)
{
    TRoad& road = MainRoad();
    ASSERT_FALSE(road.DiaPlaceList.empty());
    TDiaPlace& station = *road.DiaPlaceList[road.DiaPlaceList.size() / 2];
    TObjectInspector oi;
    InspectStation(oi, station);
    const auto find = GroupNamed;
    TPropertyGroup* page = find(*oi.CurrentMix, TranslateText("Γενικά#Standard#"));
    TPropertyGroup* misc = page ? find(*page, TranslateText("Διάφορα")) : nullptr;
    ASSERT_NE(misc, nullptr);
    const int row = misc->FindProperty(TranslateText("Υψόμετρο ερυθράς"));
    ASSERT_GE(row, 0);
    const double expected = ProfileHeightAtXth(road, station.KiloPos);
    ASSERT_NE(expected, Undefined);
    auto* shown = dynamic_cast<TGeneralProperty*>(misc->Properties[static_cast<size_t>(row)]);
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(std::stod(shown->GetValue(-1)), expected, 0.0005) << "as the row shows it, to the millimetre";
}

// The station inspector's page "Εικόνες" had no rows: its 2D row draws the
// section of the road's section set at the station (the ground along the
// section line elsewhere), its 3D row the state of the project's 3D model,
// through the program's own hooks.
TEST_F(ProgramOnSample, TheStationInspectorsPicturesShowTheSectionTheGroundAndThe3dState)
{
    TRoad& road = MainRoad();
    auto* set = dynamic_cast<TSec*>(Project().SecByRoadSetId(road.RoadSetID, false));
    ASSERT_NE(set, nullptr);
    ASSERT_GT(set->SecIndex.Count(), 2);
    // A station at the chainage of the set's third section, in step.
    const double at = set->SecIndex[2]->KmAA;
    TDiaPlace* station = nullptr;
    for (const auto& d : road.DiaPlaceList)
        if (std::fabs(d->KiloPos - at) < 0.001)
            station = d.get();
    ASSERT_NE(station, nullptr);
    set->BuildInfo.RoadBuildNo = road.BuildInfo.RoadBuildNo;

    TObjectInspector oi;
    InspectStation(oi, *station);
    const auto find = GroupNamed;
    TPropertyGroup* page = find(*oi.CurrentMix, TranslateText("Εικόνες"));
    ASSERT_NE(page, nullptr);
    TPropertyGroup* g2 = find(*page, "2d");
    TPropertyGroup* g3 = find(*page, "3d");
    ASSERT_TRUE(g2 && g3);
    EXPECT_TRUE(g2->Buttons & gbPrevNext);
    ASSERT_EQ(g2->Properties.size(), 1u);
    ASSERT_EQ(g3->Properties.size(), 1u);
    auto* p2 = dynamic_cast<TCSectionMarker2dProperty*>(g2->Properties[0]);
    auto* p3 = dynamic_cast<TCSectionMarker3dProperty*>(g3->Properties[0]);
    ASSERT_TRUE(p2 && p3);

    // In step with a section there: its curves but the ground's.
    p2->GetCSectionMarkerData(*station);
    EXPECT_EQ(p2->Mode, 2);
    size_t expected = 0;
    for (const TCurve* c : set->GetCSectionByIndex(2)->Curves)
        expected += c && c->eCode() >= 0 && c->eCode() != 1;
    ASSERT_GT(expected, 0u);
    EXPECT_EQ(p2->Curves.size(), expected);
    EXPECT_TRUE(p2->CanScale(300, 128));
    // Out of step: the ground along the section line, taken from the terrain.
    set->BuildInfo.RoadBuildNo = road.BuildInfo.RoadBuildNo + 1;
    p2->GetCSectionMarkerData(*station);
    EXPECT_EQ(p2->Mode, 3);
    ASSERT_EQ(p2->Curves.size(), 1u);
    EXPECT_GT(p2->Curves[0].Points.size(), 2u);
    EXPECT_EQ(station->Preview3dState(), TMarker3dState::SectionSetOutOfStep);
    set->BuildInfo.RoadBuildNo = road.BuildInfo.RoadBuildNo;
    // The 3D row: the model of the road set alone on terrain 0, or its lack.
    auto* scene = dynamic_cast<TVialtro3d*>(Project().Vialtro3d.get());
    ASSERT_NE(scene, nullptr);
    const bool modelled = scene->GetT3dObjectIndexByContents(0, TRoadSetIds{road.RoadSetID}) >= 0;
    if (!modelled)
        EXPECT_EQ(station->Preview3dState(), TMarker3dState::No3dObject);
    else
        EXPECT_NE(station->Preview3dState(), TMarker3dState::No3dObject);
    EXPECT_NE(station->CachedImages(), nullptr);
}

// The road option "Προσθήκη διατομών στις καμπύλες μηκοτομής" did nothing:
// the densification now adds a station at both ends of every vertical
// curve of the profile.
TEST_F(ProgramOnSample, TheRoadOptionAddsStationsAtBothEndsOfEveryVerticalCurve)
{
    TRoad& road = MainRoad();
    auto* diagrams = dynamic_cast<TDiagrammata*>(Project().Manager->RoadSetById(road.RoadSetID)->Diagrammata.get());
    ASSERT_NE(diagrams, nullptr);
    const TDiagramma* profile = diagrams->DiagrammaByCode(0);
    ASSERT_NE(profile, nullptr);
    std::vector<double> ends;
    for (int32_t a = 1; a + 1 < profile->Count(); ++a) {
        double s = 0, e = 0;
        if (profile->GetArcPoints(a, s, e))
            ends.insert(ends.end(), {s, e});
    }
    ASSERT_FALSE(ends.empty());
    road.Options.DiaAddLseSections = true;
    road.Piknosi(-1, -1);
    for (double k : ends)
        EXPECT_TRUE(std::any_of(road.DiaPlaceList.begin(), road.DiaPlaceList.end(),
                                [k](const auto& d) { return std::abs(d->KiloPos - k) < 1e-3; }))
            << "no station at " << k;
}

// After a profile update the plan was not told: the road now places the
// grade-line diagram again, drops what it drew from the old profile and its
// view redraws.
TEST_F(ProgramOnSample, AProfileUpdateTellsThePlanRoad)
{
    TRoad& road = MainRoad();
    auto* lse = dynamic_cast<TLse*>(Project().LseByRoadSetId(road.RoadSetID));
    ASSERT_NE(lse, nullptr);
    ASSERT_TRUE(road.Calculated);
    road.CalcSlopeTesselation();
    ASSERT_NE(road.SlopeTesselation, nullptr);
    lse->UpdateBuildInfo();
    lse->UpdateRoadLseInfo();
    EXPECT_EQ(road.BuildInfo.LseBuildNo, lse->BuildInfo.LseBuildNo);
    EXPECT_EQ(road.SlopeTesselation, nullptr) << "the old profile's colouring stayed";
}

// The plan view kept its per-road settings by position: after a road was
// deleted the next road took its settings, and after the undo the road came
// back with the defaults.
TEST_F(ProgramOnSample, PlanViewSettingsStayWithTheirRoadsThroughADeleteAndItsUndo)
{
    auto& view = dynamic_cast<TGrxOriz&>(*Plan->Grx());
    THoriz& plan = PlanModel();
    ASSERT_GE(plan.RoadList.size(), 2u);
    const size_t roads = plan.RoadList.size();
    TRoad* first = plan.RoadList[0].get();
    TRoad* second = plan.RoadList[1].get();
    view.RoadSettings(0)->RoadFilled = true;
    view.RoadSettings(1)->RoadFilled = false;
    view.RoadSettings(1)->KatastrVisible = false;
    TUndo& undo = *Project().OrizUndo;
    undo.NewBlock("delete");
    undo.AddAction(atDeleted, first);
    undo.BlockDone();
    ASSERT_EQ(plan.RoadList.front().get(), second);
    EXPECT_FALSE(view.RoadSettings(0)->RoadFilled);
    EXPECT_FALSE(view.RoadSettings(0)->KatastrVisible);
    EXPECT_EQ(view.RoadSettings(0)->LayerObj, second);
    undo.UndoAction();
    ASSERT_EQ(plan.RoadList.size(), roads);
    const auto at = [&](const TRoad* r) {
        for (size_t i = 0; i < plan.RoadList.size(); ++i)
            if (plan.RoadList[i].get() == r)
                return view.RoadSettings(static_cast<int32_t>(i));
        return static_cast<TRoadLayerViewVars*>(nullptr);
    };
    ASSERT_NE(at(first), nullptr);
    EXPECT_TRUE(at(first)->RoadFilled) << "the road came back without its settings";
    EXPECT_FALSE(at(second)->KatastrVisible);
    EXPECT_EQ(at(first)->LayerObj, first);
}

// A plan being read joins its roads one by one, while the roads' settings
// follow the roads that join and leave: the view's stored per-road settings
// must come back with their roads, not pushed along by defaults for each
// road read.
TEST_F(ProgramOnSample, APlanReadBackKeepsThePerRoadSettingsItStored)
{
    auto& view = dynamic_cast<TGrxOriz&>(*Plan->Grx());
    ASSERT_GE(PlanModel().RoadList.size(), 2u);
    const size_t roads = PlanModel().RoadList.size();
    view.RoadSettings(0)->RoadFilled = true;
    view.RoadSettings(0)->KatastrVisible = true;
    view.RoadSettings(1)->RoadFilled = false;
    view.RoadSettings(1)->KatastrVisible = false;
    const fs::path file = Program.Root / "Settings.qzw";
    ASSERT_TRUE(Project().SaveToFile(file, true, Plan->Grx()));
    TProject read;
    ASSERT_TRUE(read.LoadFromFile(file));
    auto* again = dynamic_cast<TGrxOriz*>(read.GetGrxByClass(ViewTypePlan));
    ASSERT_NE(again, nullptr);
    const auto& readRoads = dynamic_cast<THoriz&>(*read.Horiz).RoadList;
    ASSERT_EQ(readRoads.size(), roads);
    EXPECT_EQ(again->ViewVars.RoadLayers.size(), roads);
    EXPECT_TRUE(again->RoadSettings(0)->RoadFilled);
    EXPECT_TRUE(again->RoadSettings(0)->KatastrVisible);
    EXPECT_FALSE(again->RoadSettings(1)->RoadFilled);
    EXPECT_FALSE(again->RoadSettings(1)->KatastrVisible);
    for (size_t i = 0; i < roads; ++i)
        EXPECT_EQ(again->RoadSettings(static_cast<int32_t>(i))->LayerObj, readRoads[i].get()) << i;
}

// A road's calculation, its new stations and its previews left its plan
// view as it was drawn.
TEST_F(ProgramOnSample, ARoadsCalculationRedrawsItsPlanView)
{
    TGrx& view = *Plan->Grx();
    TRoad& road = MainRoad();
    view.Changed = false;
    road.UnCalculate();
    EXPECT_TRUE(view.Changed) << "uncalculated";
    view.Changed = false;
    road.Calculate();
    EXPECT_TRUE(view.Changed) << "calculated";
}

// The road's insertion and edit texts never reached the status bar.
TEST_F(ProgramOnSample, ARoadsStatusTextGoesToPanelThreeOfItsPlanWindow)
{
    RoadServices().StatusMessage(MainRoad(), "R=120.000");
    EXPECT_EQ(Plan->CurrentMsgArray()[3].s, "R=120.000");
}

// A press and release of Button at the pixel P of a work window's view,
// and a move of the pointer to P, as the window system delivers them.
void ClickIn(QWidget& View, QPoint P, Qt::MouseButton Button)
{
    QMouseEvent press(QEvent::MouseButtonPress, P, View.mapToGlobal(P), Button, Button, Qt::NoModifier);
    QApplication::sendEvent(&View, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, P, View.mapToGlobal(P), Button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&View, &release);
}

void MoveIn(QWidget& View, QPoint P)
{
    QMouseEvent move(QEvent::MouseMove, P, View.mapToGlobal(P), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&View, &move);
}

// The number after "<Label>: " in a status text; NaN when it is missing.
double NumberAfter(const std::string& Text, const std::string& Label)
{
    const size_t at = Text.find(Label + ": ");
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(Text.c_str() + at + Label.size() + 2, nullptr);
}

// The world point under a pixel of a work window's view.
TRealPoint WorldAt(TCommonForm& Work, QPoint P)
{
    TRealPoint w{};
    Work.Grx()->PixelToWorld(P.x(), P.y(), w.xi, w.yi);
    return w;
}

// The plan's mouse handlers had no case for the measure: after the ruler
// button its clicks took no point, and it showed no line, no distance, no
// height difference nor slope.
TEST_F(ProgramOnSample, ThePlansMeasureTakesItsPointsFromTheMouseInThePlanWindow)
{
    Form->resize(1366, 768);
    QApplication::processEvents();
    TGrx& view = *Plan->Grx();
    QWidget& control = *Plan->PolyraControl;
    // Snapping off: the points are the pixels' world points.
    view.SnapEnabled = false;
    TTerrain& terrain = *Terrains().CurrentTerrain;
    terrain.ReCalcLimits();
    double px = 0, py = 0;
    view.WorldToPixel((terrain.minX() + terrain.maxX()) / 2, (terrain.minY() + terrain.maxY()) / 2, px, py);
    const QPoint p0(static_cast<int>(px), static_cast<int>(py)), p1 = p0 + QPoint(40, -30), p2 = p1 + QPoint(50, 20);
    ASSERT_TRUE(control.rect().contains(p0) && control.rect().contains(p2));
    const TRealPoint w0 = WorldAt(*Plan, p0), w1 = WorldAt(*Plan, p1), w2 = WorldAt(*Plan, p2);
    double z0 = 0, z1 = 0;
    ASSERT_TRUE(terrain.GetZFromXY(w0.xi, w0.yi, z0) && terrain.GetZFromXY(w1.xi, w1.yi, z1));

    Form->Action("b_CalcDist")->trigger();
    ASSERT_EQ(Plan->MouseFunc(), 170);
    MoveIn(control, p0);
    ClickIn(control, p0, Qt::LeftButton);
    ASSERT_EQ(Plan->InsertPhase, 0) << "the click took no point";
    MoveIn(control, p1);
    const double d01 = std::hypot(w1.xi - w0.xi, w1.yi - w0.yi);
    EXPECT_NEAR(NumberAfter(Plan->CurrentMsgArray()[2].s, TranslateText("Απόσταση")), d01, 1e-4)
        << Plan->CurrentMsgArray()[2].s;
    const std::string slope = Plan->CurrentMsgArray()[3].s;
    EXPECT_NEAR(NumberAfter(slope, "Dh"), z1 - z0, 1e-3) << slope;
    EXPECT_NEAR(NumberAfter(slope, TranslateText("Κλίση") + " %"), (z1 - z0) / d01 * 100, 1e-2) << slope;

    // A second point: the total runs along both segments to the pointer.
    ClickIn(control, p1, Qt::LeftButton);
    MoveIn(control, p2);
    EXPECT_EQ(Plan->InsertPhase, 1);
    EXPECT_NEAR(NumberAfter(Plan->CurrentMsgArray()[2].s, TranslateText("Απόσταση")),
                d01 + std::hypot(w2.xi - w1.xi, w2.yi - w1.yi), 1e-4)
        << Plan->CurrentMsgArray()[2].s;
    EXPECT_EQ(Plan->CurrentMsgArray()[3].s, "") << "the height difference is of one segment only";

    // The right button ends the tool.
    ClickIn(control, p2, Qt::RightButton);
    EXPECT_EQ(Plan->MouseFunc(), 0);
    EXPECT_EQ(Plan->CurrentMsgArray()[2].s, "");
}

// The profile's measure never moved its live end point: its rubber line ran
// to the origin and a pick at 1+043.70 read a distance of more than a
// kilometre after a move of 65 m.
TEST_F(ProgramOnSample, TheProfilesMeasureRunsToThePointerInTheProfileWindow)
{
    Form->resize(1366, 768);
    QApplication::processEvents();
    Form->tlbLseTag = MainRoad().RoadSetID;
    Form->Action("tlbLse")->trigger();
    QApplication::processEvents();
    auto* lse = dynamic_cast<TCommonForm*>(Form->CurrentWorkspace());
    ASSERT_TRUE(lse && lse->IsProfileWindow());
    TGrx& view = *lse->Grx();
    view.SnapEnabled = false;
    QWidget& control = *lse->PolyraControl;
    const QPoint p0(control.width() / 2, control.height() / 2), p1 = p0 + QPoint(60, -25),
        p2 = p1 + QPoint(45, 30);
    const TRealPoint w0 = WorldAt(*lse, p0), w1 = WorldAt(*lse, p1), w2 = WorldAt(*lse, p2);
    ASSERT_GT(w0.xi, 100) << "the test wants a point far from the origin";

    Form->Action("b_CalcDist")->trigger();
    ASSERT_EQ(lse->MouseFunc(), 170);
    MoveIn(control, p0);
    ClickIn(control, p0, Qt::LeftButton);
    ASSERT_EQ(lse->InsertPhase, 0);
    MoveIn(control, p1);
    const double d01 = std::hypot(w1.xi - w0.xi, w1.yi - w0.yi);
    EXPECT_NEAR(lse->DownPos.X, w1.xi, 1e-6);
    EXPECT_NEAR(lse->DownPos.Y, w1.yi, 1e-6);
    EXPECT_NEAR(NumberAfter(lse->CurrentMsgArray()[2].s, TranslateText("Απόσταση")), d01, 1e-4)
        << lse->CurrentMsgArray()[2].s;
    ClickIn(control, p1, Qt::LeftButton);
    MoveIn(control, p2);
    EXPECT_NEAR(NumberAfter(lse->CurrentMsgArray()[2].s, TranslateText("Απόσταση")),
                d01 + std::hypot(w2.xi - w1.xi, w2.yi - w1.yi), 1e-4)
        << lse->CurrentMsgArray()[2].s;
    EXPECT_EQ(lse->CurrentMsgArray()[3].s, "");
    ClickIn(control, p2, Qt::RightButton);
    EXPECT_EQ(lse->MouseFunc(), 0);
}

// While a drawing item was inserted the status line said nothing of the
// road under the pointer.
TEST_F(ProgramOnSample, TheStatusLineOfAnInsertionTellsOfTheRoadUnderThePointer)
{
    TRoad& road = MainRoad();
    TRealPoint p{};
    road.ItemsofAxis(road.EndXth() / 2, p);
    ASSERT_TRUE(Plan->InsertDrawingItem(DrawingLineKind, 0, "Νέα γραμμή"));
    Plan->ActionFloat(p.xi, p.yi);
    const std::string text = Plan->CurrentMsgArray()[0].s;
    const std::string info = Plan->PlanLink()->RoadAtText(p.xi, p.yi);
    ASSERT_FALSE(info.empty());
    EXPECT_TRUE(text.size() > info.size() && text.compare(text.size() - info.size() - 2, std::string::npos, "  " + info) == 0)
        << text;
    Plan->ClearAction();
}

// The section pop-up's "Προσθήκη στα Σχέδια" asked for the name through an
// input box nobody had installed, and did nothing.
TEST_F(ProgramOnSample, TheSectionPopupAddsTheLineToTheDrawingsUnderTheTypedName)
{
    TRoad& road = MainRoad();
    auto* sections = dynamic_cast<TSecProjectModel*>(Project().SecByRoadSetId(road.RoadSetID, false));
    ASSERT_NE(sections, nullptr);
    ASSERT_NE(sections->Diatomh, nullptr);
    TCurve* line = sections->Diatomh->Curves[0];
    ASSERT_NE(line, nullptr);
    OnNextDialog<QInputDialog>([](QInputDialog& box) {
        box.setTextValue("Έδαφος δοκιμής");
        box.accept();
    });
    ASSERT_TRUE(AddLibGfx(*sections, *line));
    EXPECT_NE(sections->LibGfx.CurveByName("Έδαφος δοκιμής"), nullptr);
}

// An edit in place of a section line ended without a word to the section:
// it still said it was computed (and followed its typical section).
TEST_F(ProgramOnSample, AnEditInPlaceInTheSectionWindowLeavesTheSectionToBeComputed)
{
    Form->ShowWorkspace(WorkspaceSections);
    QApplication::processEvents();
    auto* window = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->Sec, nullptr);
    ASSERT_NE(window->Sec->Diatomh, nullptr);
    TDiatomh& section = *window->Sec->Diatomh;
    ASSERT_GT(section.Curves.Count(), 0);
    ASSERT_TRUE(WorkWindowHooks().EditDone);
    // What the work window calls when an edit in place ends: for the design
    // line (code 2) the section only is to be computed again, for another
    // line it also no longer follows its typical section.
    for (const int32_t code : {2, 7}) {
        TCurve* line = nullptr;
        for (int32_t i = 0; i < section.Curves.Count(); ++i)
            if (TCurve* c = section.Curves[i]; c && (code == 2 ? c->fCode == 2 : c->fCode != 2 && c->fCode != 3))
                line = c;
        ASSERT_NE(line, nullptr) << code;
        section.CalcOk = true;
        section.MeTypikh = 1;
        WorkWindowHooks().EditDone(*window, *line);
        EXPECT_FALSE(section.CalcOk) << line->fCode;
        EXPECT_EQ(section.MeTypikh, code == 2 ? 1 : 0) << line->fCode;
    }
}

// The roads manager never counted the computed sections.
TEST_F(ProgramOnSample, TheRoadsManagerCountsTheComputedSections)
{
    TRoad& road = MainRoad();
    TErgoAdminForm manager(Form);
    manager.Project = &Project();
    manager.ShowSectionsInfo(*Project().Manager->RoadSetById(road.RoadSetID));
    auto* sections = dynamic_cast<TSec*>(Project().SecByRoadSetId(road.RoadSetID, false));
    ASSERT_NE(sections, nullptr);
    int computed = 0;
    for (const TIndexItem* entry : sections->SecIndex)
        computed += entry->Diatomh && entry->Diatomh->CalcOk;
    const std::string expected = computed == static_cast<int>(sections->SecIndex.Count())
                                     ? TranslateText("Οι διατομές είναι όλες υπολογισμένες.#CSEC#")
                                     : TranslateTextFmt("Έχουν υπολογιστεί %s διατομές.#CSEC#", {std::to_string(computed)});
    std::string all;
    for (int i = 0; i < manager.SecListBox->count(); ++i)
        all += manager.SecListBox->item(i)->text().toStdString() + "\n";
    EXPECT_NE(all.find(expected), std::string::npos) << all;
}

// The general options' "Έλεγχος τώρα" and the library choosers were
// disabled: the check now asks the server at once and tells its result.
TEST_F(ProgramOnSample, TheGeneralOptionsCheckNowAsksTheServerAndTellsTheResult)
{
    TLocalServer server({{std::string(VersionFilePath), {200, "EL, Vialtro64, 3.9.2, 2026.06.01\n"}}});
    VersionCheckServer = server.Address();
    Program.Messages.clear();
    ExecuteGeneralOptions(Form, &Project(), Plan->Grx(), [&](TOptionsForm& f) {
        auto* startup = f.findChild<TGeneralOptionsStartupFrame*>();
        auto* sections = f.findChild<TGeneralOptionsCSecFrame*>();
        EXPECT_TRUE(startup && sections);
        if (!startup || !sections)
            return int(QDialog::Rejected);
        EXPECT_TRUE(startup->bnCheckNow->isEnabled());
        startup->bnCheckNow->click();
        for (QPushButton* button : sections->bnLibraries)
            EXPECT_TRUE(button->isEnabled());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(LatestVersionInfo.Code, lvSuccess);
    EXPECT_EQ(LatestVersionInfo.Version, "3.9.2");
    ASSERT_EQ(Program.Messages.size(), 1u);
    EXPECT_EQ(Program.Messages.front(), LatestVersionInfoText(LatestVersionInfo));
}

// A terrain renamed in the terrain manager left its 3D object's old name.
TEST_F(ProgramOnSample, ATerrainRenamedInTheManagerRenamesItsThreeDimensionalObject)
{
    auto& scene = dynamic_cast<TVialtro3d&>(*Project().Vialtro3d);
    TTerrain& terrain = *Terrains().CurrentTerrain;
    const int32_t index = scene.GetT3dObjectIndexByContents(terrain.Id);
    ASSERT_GE(index, 0);
    TTerrainManagerForm2 manager(Form);
    manager.ParentForm = Plan;
    manager.Project = &Project();
    manager.Grx = Plan->Grx();
    manager.TerrainSetViewSettings = dynamic_cast<TGrxOriz*>(Plan->Grx())->ViewVars.TerrainSet.get();
    manager.UpdateTerrains();
    // The name, through the grid's editor on the terrain's cell.
    TPropertyGrid2& grid = *manager.pgTerrains;
    int column = -1, row = -1;
    for (size_t c = 0; c < grid.Columns.size(); ++c)
        if (grid.Columns[c]->Names.back() == TranslateText("Όνομα"))
            column = static_cast<int>(c);
    ASSERT_GE(column, 0);
    for (int r = 1; r < grid.RowCount(); ++r)
        if (TGeneralProperty* p = grid.CellProperty(column, r); p && p->GetValue(-1) == terrain.Name)
            row = r;
    ASSERT_GE(row, 1);
    grid.SetCurrentCell(column, row);
    grid.SetEditText(column, row, "Λόφος");
    EXPECT_EQ(terrain.Name, "Λόφος");
    EXPECT_EQ(scene.GetT3dObject(index)->Name, "Λόφος");
}

// A terrain made after the load did not reach the quick settings windows.
TEST_F(ProgramOnSample, ANewTerrainShowsInThePlansQuickSettings)
{
    ASSERT_TRUE(ShowPlansQuickSettings());
    const auto listed = [this](const std::string& name) { return QuickListed(name, Qt::MatchStartsWith); };
    EXPECT_FALSE(listed("Νέο έδαφος"));
    // A terrain made as the terrain manager makes one: joined to the set,
    // which tells the project.
    auto terrain = std::make_unique<TTerrain>(&Terrains());
    terrain->Name = "Νέο έδαφος";
    terrain->CurrentLayer = terrain->NewLayer();
    Terrains().InsertTerrain(std::move(terrain));
    EXPECT_TRUE(listed("Νέο έδαφος"));
}

// A road made or removed after the load did not reach the plan's quick
// settings: a LandXML import's road was missing from their list of roads,
// and the list kept it after Undo took the import back.
TEST_F(ProgramOnSample, ARoadImportedOrTakenBackShowsInThePlansQuickSettings)
{
    ASSERT_TRUE(ShowPlansQuickSettings());
    const auto listed = [this](const std::string& name) { return QuickListed(name, Qt::MatchExactly); };
    const fs::path file = Program.Root / "survey.xml";
    std::ofstream(file) << R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Survey road" staStart="0">
<CoordGeom><Line><Start>4205000 476600</Start><End>4205400 476900</End></Line>
<Line><Start>4205400 476900</Start><End>4205500 477300</End></Line></CoordGeom>
<Profile><ProfSurf name="Ground"><PntList2D>0 150 300 152 600 151</PntList2D></ProfSurf>
</Profile></Alignment></Alignments></LandXML>
)";
    const size_t roads = PlanModel().RoadList.size();
    EXPECT_FALSE(listed("Survey road"));
    Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return file.string(); };
    Plan->Command("mi_ImportLandXML")->trigger();
    Plan->ChooseFile = nullptr;
    QApplication::processEvents();
    ASSERT_EQ(PlanModel().RoadList.size(), roads + 1) << "the import made its road";
    EXPECT_TRUE(listed("Survey road")) << "after the import";
    Form->Action("mi_Undo")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(PlanModel().RoadList.size(), roads) << "Undo took the import back";
    EXPECT_FALSE(listed("Survey road")) << "after Undo";
    for (const auto& road : PlanModel().RoadList)
        EXPECT_TRUE(listed(road->Name())) << road->Name();
}

// The main window's view commands follow the work window that is ready.
TEST_F(ProgramOnSample, TheReadyWorkWindowEnablesTheMainWindowsViewCommands)
{
    for (const char* name : {"mi_SelectAll", "mi_MassSelect", "mi_CalcDist", "mi_ZoomWindow", "mi_CenterXY"})
        Form->Action(name)->setEnabled(false);
    Plan->UpdateControls();
    for (const char* name : {"mi_SelectAll", "mi_MassSelect", "mi_CalcDist", "mi_ZoomWindow", "mi_CenterXY",
                             "b_CalcDist", "b_ZoomWindow"})
        EXPECT_TRUE(Form->Action(name)->isEnabled()) << name;
}

// The scroll-bar buttons of the plan had no arrows: the overlay's image list
// was empty.
TEST_F(ProgramOnSample, ThePlansScrollBarButtonsCarryTheirFourArrows)
{
    auto& view = dynamic_cast<TGrxOriz&>(*Plan->Grx());
    ASSERT_NE(view.WorldOverlay, nullptr);
    polyra::vcTImageList& images = *view.WorldOverlay->Images;
    ASSERT_NE(images.GetImageList(), nullptr);
    ASSERT_EQ(images.GetImageList()->Count(), 4);
    // Each arrow is an opaque dark triangle on a transparent ground, pointing
    // left, right, up and down.
    const auto ink = [&](int32_t i, int32_t x, int32_t y) { return (images.GetSurface(i).GetPixel(x, y) >> 24) != 0; };
    EXPECT_TRUE(ink(0, 2, 4) && !ink(0, 6, 1) && ink(0, 5, 1));
    EXPECT_TRUE(ink(1, 6, 4) && !ink(1, 2, 1) && ink(1, 3, 1));
    EXPECT_TRUE(ink(2, 4, 2) && !ink(2, 1, 6) && ink(2, 1, 5));
    EXPECT_TRUE(ink(3, 4, 6) && !ink(3, 1, 2) && ink(3, 1, 3));
    EXPECT_FALSE(ink(0, 0, 0));
}

// Culverts read from a structures file stand as a calculation of all of them
// leaves them: set up one value at a time over the box culvert each starts
// as, they kept shapes from that box and drew across the plan as fans
// hundreds of metres long until the road was calculated again.
// A level typed into the culvert's section window (the culvert's context
// entry "Διατομή τεχνικού") is kept when Enter is pressed: Enter pressed
// "Reset", the dialog's default button, and every level went back to the
// calculated ones. The window's edit is one step of the plan's history:
// Undo gives the levels back and keeps the culvert (it took the whole new
// culvert away), Redo the typed level; a window closed without an edit
// records nothing.
TEST_F(ProgramOnSample, EnterInTheCulvertSectionKeepsTheTypedLevelAndTheEditIsOneUndoStep)
{
    TRoad& road = MainRoad();
    Plan->Grx()->ClearSelected();
    Plan->Grx()->SetCurrentItem(&road);
    Plan->Command("btnNewTexniko")->trigger();
    double x = 0, y = 0;
    int k = -1, e = -1;
    // Where the road's slope lines run, so that the culvert is calculated whole.
    road.PointPerpToAxis(1500, 1, x, y, k, e, 0);
    Plan->InsertItemPoint(x, y);
    auto* culvert = dynamic_cast<TOrzTexnikoItem*>(road.Texnika.back().get());
    ASSERT_NE(culvert, nullptr);
    TUndo* undo = road.GetUndo();
    ASSERT_NE(undo, nullptr);
    // The levels the window shows when it opens.
    double right = 0, left = 0, typed = 0;
    int level = 0;
    std::string shownAfterEnter;
    bool stillOpen = false;
    // The window is modal, and has no meta-object of its own.
    const auto onWindow = [](std::function<void(TfrmDebugTexnika&)> Do) {
        QTimer::singleShot(0, [Do] {
            if (auto* form = dynamic_cast<TfrmDebugTexnika*>(QApplication::activeModalWidget()))
                Do(*form);
        });
    };
    onWindow([&](TfrmDebugTexnika& form) {
        level = culvert->CalcLevel();
        right = culvert->Data().fState.fBottomR.Z;
        left = culvert->Data().fState.fBottomL.Z;
        typed = std::round(right) - 1;
        form.txtHeightR->setFocus();
        form.txtHeightR->setText(QString::number(typed, 'f', 3));
        QTest::keyClick(form.txtHeightR, Qt::Key_Return);
        shownAfterEnter = form.txtHeightR->text().toStdString();
        stillOpen = form.isVisible();
        QTest::keyClick(form.txtHeightR, Qt::Key_Escape);
    });
    const int blocks = undo->BlockCount();
    Plan->Grx()->SetCurrentItem(culvert);
    Plan->cmdDebugTexnikaClick();
    ASSERT_EQ(level, 3);
    EXPECT_EQ(shownAfterEnter, QString::number(typed, 'f', 3).toStdString());
    EXPECT_TRUE(stillOpen);
    EXPECT_NEAR(culvert->Data().fState.fBottomR.Z, typed, 1e-9);
    ASSERT_EQ(undo->BlockCount(), blocks + 1);
    ASSERT_FALSE(undo->UndoCaptions().empty());
    EXPECT_EQ(undo->UndoCaptions().front(), "Διατομή τεχνικού");
    ASSERT_TRUE(undo->UndoAction());
    ASSERT_FALSE(road.Texnika.empty());
    EXPECT_EQ(road.Texnika.back().get(), culvert);
    EXPECT_NEAR(culvert->Data().fState.fBottomR.Z, right, 1e-9);
    EXPECT_NEAR(culvert->Data().fState.fBottomL.Z, left, 1e-9);
    ASSERT_TRUE(undo->RedoAction());
    EXPECT_NEAR(culvert->Data().fState.fBottomR.Z, typed, 1e-9);
    // Opened and closed without an edit: no step.
    onWindow([](TfrmDebugTexnika& form) { form.reject(); });
    Plan->cmdDebugTexnikaClick();
    EXPECT_EQ(undo->BlockCount(), blocks + 1);
}

// A culvert where it cannot be calculated (in a cut) has no levels and no
// slope: its section window shows those boxes empty, as the properties show
// them, not "NaN".
TEST_F(ProgramOnSample, TheSectionWindowOfACulvertInACutShowsNoNaN)
{
    TOrzTexnikoItem* culvert = NewCulvertAt(505);
    ASSERT_NE(culvert, nullptr);
    ASSERT_LT(culvert->CalcLevel(), 3) << "the road is in a cut there";
    std::vector<std::string> shown;
    QTimer::singleShot(0, [&] {
        if (auto* form = dynamic_cast<TfrmDebugTexnika*>(QApplication::activeModalWidget())) {
            for (QLineEdit* edit : {form->txtHeightL, form->txtHeightR, form->txtHeightMiddle, form->txtSlope})
                shown.push_back(edit->text().toStdString());
            form->reject();
        }
    });
    Plan->Grx()->SetCurrentItem(culvert);
    Plan->cmdDebugTexnikaClick();
    ASSERT_EQ(shown.size(), 4u) << "the window opened";
    for (const std::string& text : shown)
        EXPECT_EQ(text, "") << "a level or slope the culvert has not";
}

// A skewed culvert was too short: its section kept the deck edge at the
// edge's width along the skewed line, where the line meets the edge at
// width / cos(skew), and only the slope was scaled. The culvert at 1496.634
// on the main road (an 18 m fill), its Angle typed in the Properties panel.
// Its embankment was the grade line with one 2:3 slope from the deck edge,
// where the road's computed section there has its edge at 7.715 m and
// slopes of 2:3, 1:2 and 1:3 (top lengths 60.81 / 69.71 / 84.66 m at 0 /
// 30 / 45 degrees for 63.26 / 72.27 / 87.83 from the section); and the
// ground was read only 70 m along the skewed line, short of the toe at 60
// degrees ("The height of the top of the structure is too great", both
// invert ends on one point). Now the top ends where the line HeightCalc
// above the invert meets the section's design line, its offsets carried
// along the culvert (over cos of the skew), worked by hand from the
// section's own points.
TEST_F(ProgramOnSample, ASkewedCulvertTypedInThePropertiesReachesTheEmbankmentOfTheRoadsSectionByHand)
{
    TRoad& road = MainRoad();
    TOrzTexnikoItem* culvert = NewCulvertAt(1496.634);
    ASSERT_NE(culvert, nullptr);
    const double station = culvert->Data().fKmPos;
    ASSERT_NEAR(station, 1496.634 - road.StartKilometer(), 0.01);
    // The road's computed section nearest the culvert, square to the road.
    auto* set = dynamic_cast<TSec*>(Form->Project->SecByRoadSetId(road.RoadSetID, false));
    ASSERT_NE(set, nullptr);
    TDiatomh* section = nullptr;
    for (int32_t i = 0; i < set->SecIndex.Count(); ++i)
        if (TDiatomh* dia = set->GetCSectionByIndex(i);
            dia && dia->Tex() && dia->Tex()->Count() >= 2 && dia->Gonia == 0 &&
            (!section || std::fabs(dia->KmAA() - station) < std::fabs(section->KmAA() - station)))
            section = dia;
    ASSERT_NE(section, nullptr);
    ASSERT_LT(std::fabs(section->KmAA() - station), 20) << "a computed section beside the culvert";
    std::vector<std::pair<double, double>> design;
    for (int32_t k = 0; k < section->Tex()->Count(); ++k)
        design.push_back({section->Tex()->Point(k).X(), section->Tex()->Point(k).Y()});
    const TDiagramma* grade = RoadDiagrams(road)->DiagrammaByCode(0);
    ASSERT_NE(grade, nullptr);
    const double shift = grade->ValueAt(station) - grade->ValueAt(section->KmAA());
    // The section's level at offset n from the axis, carried to the station.
    const auto level = [&](double n) {
        for (size_t k = 1; k < design.size(); ++k)
            if ((design[k - 1].first - n) * (design[k].first - n) <= 0 && design[k].first != design[k - 1].first)
                return design[k - 1].second + (design[k].second - design[k - 1].second) * (n - design[k - 1].first) /
                                                  (design[k].first - design[k - 1].first) +
                       shift;
        return std::numeric_limits<double>::quiet_NaN();
    };
    const auto typeAngle = [&](double Angle) {
        // Picked in the plan.
        TInspector2Form& inspector = CulvertInTheProperties(*culvert);
        TInspectorPresenter& rows = inspector.Presenter();
        int row = -1;
        for (int r = 0; r < 200 && row < 0; ++r)
            if (TGeneralProperty* p = rows.GetProperty(r); p && p->Name == TranslateText("Γωνία"))
                row = r;
        ASSERT_GE(row, 0);
        rows.SetCurrentRow(row);
        auto* line = qobject_cast<QLineEdit*>(inspector.Grid().Editor());
        ASSERT_NE(line, nullptr);
        line->setText(QString::number(Angle));
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
    };
    for (double phi : {30.0, 45.0, 60.0, 0.0}) {
        SCOPED_TRACE(phi);
        ASSERT_NO_FATAL_FAILURE(typeAngle(phi));
        const TOrzTexnikoData& d = culvert->Data();
        ASSERT_EQ(d.fPhi, phi);
        ASSERT_EQ(d.fState.fCalcLevel, 3);
        const TOrzTexnikoState& s = d.fState;
        const double c = std::cos(phi * M_PI / 180);
        // The invert's ends apart and its slope a number.
        EXPECT_GT(std::hypot(s.fBottomR.X - s.fBottomL.X, s.fBottomR.Y - s.fBottomL.Y), 50);
        EXPECT_TRUE(std::isfinite(d.fState.fSlope));
        // The top by hand over the culvert's invert line: where the line
        // HeightCalc above it meets the section's design line on either
        // side, a distance t along the culvert standing t cos(skew) from
        // the axis.
        double H = 0, W = 0;
        TexnikoSizes(d, H, W);
        const double lx = -std::hypot(s.fBottomL.X - s.fCenter.X, s.fBottomL.Y - s.fCenter.Y),
                     rx = std::hypot(s.fBottomR.X - s.fCenter.X, s.fBottomR.Y - s.fCenter.Y);
        const double g = (s.fBottomR.Z - s.fBottomL.Z) / (rx - lx);
        const double zA = s.fBottomL.Z - lx * g + H;  // the top line at the centre
        const auto meets = [&](int side) {
            // Outwards in centimetres from the axis, then halved.
            double in = 0, out = 0;
            for (double t = 0; t < 300; t += 0.01)
                if (!(zA + side * g * t < level(side * t * c))) {
                    out = t;
                    break;
                } else {
                    in = t;
                }
            for (int k = 0; k < 40; ++k) {
                const double m = (in + out) / 2;
                (zA + side * g * m < level(side * m * c) ? in : out) = m;
            }
            return (in + out) / 2;
        };
        const double tL = meets(-1), tR = meets(1);
        const double program = std::hypot(s.fTopR.X - s.fTopL.X, s.fTopR.Y - s.fTopL.Y);
        EXPECT_NEAR(program, tL + tR, 0.05);
        EXPECT_NEAR(s.fTopL.Z, zA - g * tL, 0.02);
        EXPECT_NEAR(s.fTopR.Z, zA + g * tR, 0.02);
        std::printf("culvert angle %.0f: top %.2f m, by hand from the section at %.3f %.2f m\n", phi, program,
                    section->KmAA() + road.StartKilometer(), tL + tR);
    }
}

// The culvert at 1496.634 (an 18 m fill) with its Station typed as 505 in
// Properties, where the road runs in a 10 m cut: nothing was said, the
// Properties kept the old station's slope and levels and the invert ends
// stayed 1.2 km away, where the plan drew the culvert. The Messages and the
// Properties say why it cannot be calculated there, and the culvert stands
// at its new station.
TEST_F(ProgramOnSample, ACulvertMovedIntoACutSaysWhyInMessagesAndPropertiesAndStandsWhereItIs)
{
    TRoad& road = MainRoad();
    TOrzTexnikoItem* culvert = NewCulvertAt(1496.634);
    ASSERT_NE(culvert, nullptr);
    ASSERT_EQ(culvert->Data().fState.fCalcLevel, 3);
    TInspector2Form& inspector = CulvertInTheProperties(*culvert);
    TInspectorPresenter& rows = inspector.Presenter();
    const auto rowOf = [&](const std::string& Name) {
        for (int r = 0; r < 200; ++r)
            if (TGeneralProperty* p = rows.GetProperty(r); p && p->Name == Name)
                return r;
        return -1;
    };
    const int row = rowOf(TranslateText("Χ.Θ."));
    ASSERT_GE(row, 0);
    rows.SetCurrentRow(row);
    auto* line = qobject_cast<QLineEdit*>(inspector.Grid().Editor());
    ASSERT_NE(line, nullptr);
    line->setText("505");
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    inspector.Refill();
    QApplication::processEvents();

    const TOrzTexnikoData& d = culvert->Data();
    const TOrzTexnikoState& st = d.fState;
    EXPECT_NEAR(d.fKmPos, 505 - road.StartKilometer(), 1e-9);
    EXPECT_NE(st.fCalcLevel, 3);
    const std::string why =
        TranslateText("Η γραμμή του τεχνικού δεν συναντά το έδαφος κάτω από τα πρανή επιχώματος (ο δρόμος είναι σε όρυγμα εκεί)");
    // The Messages.
    const auto said = std::find_if(road.RoadMsg.begin(), road.RoadMsg.end(),
                                   [&](const TRoadMessage& m) { return m.Text.find(why) != std::string::npos; });
    EXPECT_NE(said, road.RoadMsg.end()) << "the Messages say why";
    // The Properties: why, and none of the old station's slope and levels.
    const int state = rowOf(TranslateText("Κατάσταση"));
    ASSERT_GE(state, 0) << "the Properties say why";
    EXPECT_EQ(rows.GetEditText(state), why);
    EXPECT_LT(rowOf(TranslateText("Κλίση (%)")), 0);
    // Where it is: at its new station, the invert ends and the plan's extent
    // with it, in the file too.
    double cx = 0, cy = 0;
    int k = -1, e = -1;
    road.PointPerpToAxis(d.fKmPos, 0, cx, cy, k, e, 0);
    EXPECT_NEAR(st.fCenter.X, cx, 0.01);
    EXPECT_NEAR(st.fCenter.Y, cy, 0.01);
    for (const polyra::vcTVector3* p : {&st.fBottomL, &st.fBottomR, &st.fTopL, &st.fTopR})
        EXPECT_LT(std::hypot(p->X - cx, p->Y - cy), 50) << "an end of the culvert 1.2 km away";
    culvert->ReCalcLimits();
    EXPECT_LT(std::max({std::fabs(culvert->GetminX() - cx), std::fabs(culvert->GetmaxX() - cx),
                        std::fabs(culvert->GetminY() - cy), std::fabs(culvert->GetmaxY() - cy)}),
              50);
    TOrzTexnikoData back;
    ASSERT_TRUE(ReadTexnikoRecord(WriteTexnikoRecord(d), back)) << "the file reads the culvert back";
    EXPECT_LT(std::hypot(back.fState.fBottomL.X - cx, back.fState.fBottomL.Y - cy), 50);
    EXPECT_LT(std::hypot(back.fState.fBottomR.X - cx, back.fState.fBottomR.Y - cy), 50);
}

// The sample opened with the English interface.
struct ProgramOnSampleInEnglish : ProgramOnSample {
    std::string SavedLanguage = CurrentLanguage;
    ProgramOnSampleInEnglish()
    {
        const TTranslationFile table =
            ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
    }
    // The project saved and read back in the language it was made in.
    void TearDown() override { CloseMainWindowsAfterRoundTrip(Program.Root); }
    ~ProgramOnSampleInEnglish() override
    {
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }
};

// The culvert at 1496.634 (an 18 m fill) with its Station typed as 505,
// where the road runs in a cut: the Properties kept showing the slope and
// the axis level of the station it left, and the file kept them with the
// invert ends' stations. Nothing of another station stays with it, in the
// Properties as the user sees them after the edit, in memory or in the
// file, after a Save and Reload too; moved back to 1805.923, every value is
// what a new culvert placed there gets. In Greek and in English.
void MoveACulvertIntoACutAndBack(ProgramOnSample& T)
{
    TMainForm*& Form = T.Form;
    const auto rowOf = [&](TInspectorPresenter& rows, const char* Name) {
        for (int r = 0; r < 200; ++r)
            if (TGeneralProperty* p = rows.GetProperty(r); p && p->Name == TranslateText(Name))
                return r;
        return -1;
    };
    // Typed into the Station row of the Properties, as the user types it;
    // the Properties as they are then, without a new pick.
    const auto typeStation = [&](TOrzTexnikoItem& Culvert, double Station) -> TInspectorPresenter* {
        TInspector2Form& inspector = T.CulvertInTheProperties(Culvert);
        TInspectorPresenter& rows = inspector.Presenter();
        const int row = rowOf(rows, "Χ.Θ.");
        if (row < 0)
            return nullptr;
        rows.SetCurrentRow(row);
        auto* line = qobject_cast<QLineEdit*>(inspector.Grid().Editor());
        if (!line)
            return nullptr;
        line->setText(QString::number(Station, 'f', 3));
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        return &rows;
    };
    const char* levels[] = {"Κλίση (%)", "Υψόμετρο αριστερού άκρου", "Υψόμετρο άξονα", "Υψόμετρο δεξιού άκρου"};
    const auto nothingOfAnotherStation = [&](const TOrzTexnikoData& d, const std::string& Where) {
        const TOrzTexnikoState& s = d.fState;
        for (double v : {s.fSlope, s.fAxisAltitude, s.fBottomL.Z, s.fBottomR.Z, s.fTopL.Z, s.fTopR.Z, s.fLeftKmPos,
                         s.fRightKmPos})
            EXPECT_FALSE(std::isfinite(v)) << Where << ": a value the calculation at 505 did not give";
    };
    {
        TRoad& road = T.MainRoad();
        TOrzTexnikoItem* culvert = T.NewCulvertAt(1496.634);
        ASSERT_NE(culvert, nullptr);
        ASSERT_EQ(culvert->Data().fState.fCalcLevel, 3);
        const int64_t id = culvert->Data().fID;
        TInspectorPresenter* rows = typeStation(*culvert, 505);
        ASSERT_NE(rows, nullptr);
        ASSERT_NEAR(culvert->Data().fKmPos, 505 - road.StartKilometer(), 1e-9);
        ASSERT_NE(culvert->Data().fState.fCalcLevel, 3);
        // The Properties as they stand after the edit, then picked again.
        for (bool picked : {false, true}) {
            if (picked)
                Form->HorInspectorForm->Refill();
            EXPECT_GE(rowOf(*rows, "Κατάσταση"), 0) << picked;
            for (const char* name : levels) {
                if (const int row = rowOf(*rows, name); row >= 0) {
                    EXPECT_EQ(rows->GetEditText(row), "") << TranslateText(name) << (picked ? ", picked again" : "");
                }
            }
        }
        nothingOfAnotherStation(culvert->Data(), "in memory");
        TOrzTexnikoData read;
        ASSERT_TRUE(ReadTexnikoRecord(WriteTexnikoRecord(culvert->Data()), read));
        nothingOfAnotherStation(read, "its record");
        // Saved and opened again.
        ASSERT_TRUE(Form->SaveFile());
        ASSERT_NO_FATAL_FAILURE(T.ReloadAndShowThePlan());
        culvert = dynamic_cast<TOrzTexnikoItem*>(T.MainRoad().TexnikoByID(id));
        ASSERT_NE(culvert, nullptr);
        nothingOfAnotherStation(culvert->Data(), "after Save and Reload");
        // Moved back where it computes: what a new culvert there gets.
        rows = typeStation(*culvert, 1805.923);
        ASSERT_NE(rows, nullptr);
        const TOrzTexnikoData& d = culvert->Data();
        ASSERT_EQ(d.fState.fCalcLevel, 3);
        TOrzTexnikoItem* fresh = T.NewCulvertAt(1805.923);
        ASSERT_NE(fresh, nullptr);
        const TOrzTexnikoData& f = fresh->Data();
        ASSERT_EQ(f.fState.fCalcLevel, 3);
        ASSERT_NEAR(f.fKmPos, d.fKmPos, 1e-6);
        // Field by field: the typed station and the picked one differ in
        // the last bits.
        const TOrzTexnikoState& ms = d.fState;
        const TOrzTexnikoState& fs_ = f.fState;
        const auto near3 = [&](const polyra::vcTVector3& a, const polyra::vcTVector3& b, const char* what) {
            EXPECT_NEAR(a.X, b.X, 1e-6) << what;
            EXPECT_NEAR(a.Y, b.Y, 1e-6) << what;
            EXPECT_NEAR(a.Z, b.Z, 1e-6) << what;
        };
        EXPECT_NEAR(ms.fCenter.X, fs_.fCenter.X, 1e-6);
        EXPECT_NEAR(ms.fCenter.Y, fs_.fCenter.Y, 1e-6);
        near3(ms.fBottomL, fs_.fBottomL, "left invert end");
        near3(ms.fBottomR, fs_.fBottomR, "right invert end");
        near3(ms.fTopL, fs_.fTopL, "left top end");
        near3(ms.fTopR, fs_.fTopR, "right top end");
        EXPECT_NEAR(ms.fSlope, fs_.fSlope, 1e-6);
        EXPECT_NEAR(ms.fAxisAltitude, fs_.fAxisAltitude, 1e-6);
        EXPECT_NEAR(ms.fLeftKmPos, fs_.fLeftKmPos, 1e-6);
        EXPECT_NEAR(ms.fRightKmPos, fs_.fRightKmPos, 1e-6);
        EXPECT_EQ(ms.fLeftSideType, fs_.fLeftSideType);
        EXPECT_EQ(ms.fRightSideType, fs_.fRightSideType);
        for (size_t i = 0; i < std::size(ms.fFront); ++i) {
            EXPECT_NEAR(ms.fFront[i].X, fs_.fFront[i].X, 1e-6) << "outline " << i;
            EXPECT_NEAR(ms.fFront[i].Y, fs_.fFront[i].Y, 1e-6) << "outline " << i;
            EXPECT_NEAR(ms.fBack[i].X, fs_.fBack[i].X, 1e-6) << "outline " << i;
            EXPECT_NEAR(ms.fBack[i].Y, fs_.fBack[i].Y, 1e-6) << "outline " << i;
        }
        for (const auto& [mine, theirs, what] :
             {std::tuple{&d.fPranes, &f.fPranes, "embankment"}, std::tuple{&d.fGround, &f.fGround, "ground"}}) {
            ASSERT_EQ(mine->size(), theirs->size()) << what;
            for (size_t i = 0; i < mine->size(); ++i) {
                EXPECT_NEAR((*mine)[i].X, (*theirs)[i].X, 1e-6) << what << " " << i;
                EXPECT_NEAR((*mine)[i].Y, (*theirs)[i].Y, 1e-6) << what << " " << i;
            }
        }
        // The Properties show the fresh values.
        rows = &T.CulvertInTheProperties(*culvert).Presenter();
        const double values[] = {fs_.fSlope, fs_.fBottomL.Z, fs_.fAxisAltitude, fs_.fBottomR.Z};
        for (size_t i = 0; i < 4; ++i) {
            const int row = rowOf(*rows, levels[i]);
            ASSERT_GE(row, 0) << TranslateText(levels[i]);
            double shown = 0;
            ASSERT_TRUE(ParseReal(rows->GetEditText(row), shown)) << rows->GetEditText(row);
            EXPECT_NEAR(shown, values[i], 0.0005) << TranslateText(levels[i]);
        }
        EXPECT_LT(rowOf(*rows, "Κατάσταση"), 0);
    }
}

TEST_F(ProgramOnSample, ACulvertMovedWhereItCannotBeComputedKeepsNoValueOfTheStationItLeft)
{
    MoveACulvertIntoACutAndBack(*this);
}

TEST_F(ProgramOnSampleInEnglish, ACulvertMovedWhereItCannotBeComputedKeepsNoValueOfTheStationItLeft)
{
    MoveACulvertIntoACutAndBack(*this);
}

// On the sample as shipped the stations hold no free space (the plan takes
// it from the cross sections by "Update plan"): nothing bounded the sight,
// and every station saw to the road's end. The command now says what is
// missing and computes nothing; with free space at some stations only, it
// names how many lack it.
TEST_F(ProgramOnSample, AvailableSightWithoutTheStationsFreeSpaceSaysSoAndComputesNothing)
{
    TRoad& road = MainRoad();
    const auto run = [&] {
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(&road);
        Program.Messages.clear();
        Plan->Command("mi_CalcAvailableVisibility")->trigger();
    };
    for (const auto& s : road.DiaPlaceList)
        s->FreeSpaceL = s->FreeSpaceR = Undefined;
    road.OrzAvailableVisLengthL.reset();
    road.OrzAvailableVisLengthR.reset();
    run();
    ASSERT_EQ(Program.Messages.size(), 1u);
    EXPECT_EQ(Program.Messages[0], "Οι διατομές του " + road.Name() +
                               " δεν έχουν ελεύθερο χώρο ορατότητας. Πρέπει πρώτα να γίνει \"Χάραξη > Ενημέρωση "
                               "Οριζοντιογραφίας\" από τις διατομές.");
    EXPECT_EQ(road.OrzAvailableVisLengthL, nullptr);
    EXPECT_EQ(road.OrzAvailableVisLengthR, nullptr);
    // Free space 4 m each side at every station but the first.
    for (size_t i = 1; i < road.DiaPlaceList.size(); ++i)
        road.DiaPlaceList[i]->FreeSpaceL = road.DiaPlaceList[i]->FreeSpaceR = 4;
    run();
    ASSERT_FALSE(Program.Messages.empty());
    EXPECT_EQ(Program.Messages[0], "1 από τις " + std::to_string(road.DiaPlaceList.size()) + " διατομές του " + road.Name() +
                               " δεν έχουν ελεύθερο χώρο ορατότητας: σε αυτές η ορατότητα δεν περιορίζεται.");
    EXPECT_NE(road.OrzAvailableVisLengthL, nullptr);
}

// Parcels > Tools > Export Parcels to Drawing drew every parcel's outline
// into the drawing with no step of the history: one Undo now takes them all
// away and Redo brings them back.
TEST_F(ProgramOnSample, ExportingTheParcelsToTheDrawingIsOneUndoStep)
{
    auto* work = dynamic_cast<parcels::TKthmErgo*>(Project().KthmErgo.get());
    ASSERT_NE(work, nullptr);
    // Two parcels beside the main road.
    for (double x : {0.0, 40.0}) {
        parcels::TKthma* parcel = work->NewKthma(true);
        parcels::TVertexList* ring = parcel->PolySet()->NewLine(true);
        const TRoadPI& pi = *MainRoad().iPI(0);
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {30.0, 0.0}, {30.0, 30.0}, {0.0, 30.0}})
            ring->AddAfterLast(parcels::TVector2{pi.X + x + dx, pi.Y + 20 + dy});
        parcel->SetLimitsInvalidated(true);
        // Its name placed, as the parcel editor and the parcels made from
        // drawing lines place it.
        parcel->FindNamePos();
    }
    const int32_t before = Drawing().TotalCount();
    QAction* command = Plan->Command("m_KExportKthmToDrawing");
    ASSERT_NE(command, nullptr);
    command->trigger();
    const int32_t after = Drawing().TotalCount();
    ASSERT_GT(after, before) << "the sample has no parcels to export";
    TUndo* undo = Project().OrizUndo.get();
    ASSERT_FALSE(undo->UndoCaptions().empty());
    EXPECT_EQ(undo->UndoCaptions().front(), "Εξαγωγή Κτημάτων σε Σχέδιο");
    ASSERT_TRUE(undo->UndoAction());
    EXPECT_EQ(Drawing().TotalCount(), before);
    ASSERT_TRUE(undo->RedoAction());
    EXPECT_EQ(Drawing().TotalCount(), after);
}

TEST_F(ProgramOnSample, CulvertsReadFromAFileStandAsARecalculationOfAllOfThemLeavesThem)
{
    TRoad& road = *PlanModel().Road(0);
    ASSERT_TRUE(road.Calculated);
    road.Texnika.clear();
    const fs::path file = Program.Root / "pipes.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "#\r\n#\r\n";
        for (int i = 1; i <= 17; ++i)
            out << i << ";" << 200 * i << ";Pipe;;C" << i << ";;D1.20\r\n";
    }
    road.ImportTexnikaFromAscii(file.string());
    ASSERT_EQ(road.Texnika.size(), 17u);
    const auto state = [&road] {
        std::vector<std::string> out;
        for (const auto& t : road.Texnika) {
            const TTexnikoPoint3 l = t->TopL(), r = t->TopR();
            char text[160];
            std::snprintf(text, sizeof text, "%s level %d top %.4f %.4f %.4f %.4f slope %.4f", t->Name().c_str(),
                          t->CalcLevel(), l.X, l.Y, r.X, r.Y, t->Slope());
            out.push_back(text);
        }
        for (const auto& line : road.ParLinesList) {
            std::string points = "line " + std::to_string(line->ID) + ":";
            for (const auto& p : line->ParPoints) {
                char text[64];
                std::snprintf(text, sizeof text, " %.4f/%.4f", p->_Xth, p->_W);
                points += text;
            }
            out.push_back(points);
        }
        return out;
    };
    const std::vector<std::string> imported = state();
    for (const auto& t : road.Texnika) {
        // A culvert crosses the road: tens of metres end to end, not hundreds.
        const TTexnikoPoint3 l = t->TopL(), r = t->TopR();
        EXPECT_LT(std::hypot(l.X - r.X, l.Y - r.Y), 100) << t->Name() << " level " << t->CalcLevel();
    }
    road.RecalcAllTexnika();
    const std::vector<std::string> full = state();
    ASSERT_EQ(imported.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(imported[i], full[i]);
}

// A click on one of the plan's scroll buttons or grooves moves the view
// once: the release never reached the overlay, so the button went on
// repeating every 100 ms and the plan scrolled away by itself, and the
// window stayed in the overlay's mouse function.
TEST_F(ProgramOnSample, AClickOnAScrollButtonMovesThePlanOnceAndTheReleaseStopsIt)
{
    auto& view = dynamic_cast<TGrxOriz&>(*Plan->Grx());
    ASSERT_NE(view.WorldOverlay, nullptr);
    TWorldOverlay2dInputManager& input = *view.WorldOverlay->InputManager;
    Plan->PolyraControl->repaint();
    QApplication::processEvents();
    // Each place with the longer of its repeat's first delay and its step.
    std::vector<std::pair<QPoint, int>> places;
    for (const auto& area : input.Areas)
        if (area->Visible && area->AutoRepeat && area->Kind == akButton && area->Bounds.Right > area->Bounds.Left &&
            area->Bounds.Bottom > area->Bounds.Top)
            places.emplace_back(QPoint((area->Bounds.Left + area->Bounds.Right) / 2,
                                       (area->Bounds.Top + area->Bounds.Bottom) / 2),
                                std::max(area->AutoRepeatDelay, area->AutoRepeatInterval));
    ASSERT_GE(places.size(), 4u) << "two buttons and two grooves on each scroll bar";
    for (const auto& [at, period] : places) {
        SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
        double x0 = 0, y0 = 0;
        view.GetViewPosition(x0, y0);
        QTest::mousePress(Plan->PolyraControl, Qt::LeftButton, {}, at);
        QTest::mouseRelease(Plan->PolyraControl, Qt::LeftButton, {}, at);
        double x1 = 0, y1 = 0;
        view.GetViewPosition(x1, y1);
        EXPECT_TRUE(x1 != x0 || y1 != y0) << "the click moves the view";
        EXPECT_FALSE(input.Timer().Enabled());
        EXPECT_EQ(input.ActionTag, acNone);
        EXPECT_EQ(Plan->MouseFunc(), 0);
        // Past the turns in which the repeat would have moved the view.
        ASSERT_TRUE(TicksOfPeriodServed(period));
        double x2 = 0, y2 = 0;
        view.GetViewPosition(x2, y2);
        EXPECT_EQ(x2, x1);
        EXPECT_EQ(y2, y1);
    }
}


// A culvert placed where the sample's junction J1 lies: the junction's
// layer is drawn over its main road, and its handle areas answered every
// click, so the culvert was neither seen nor picked, after a reload too.
// It is drawn over the junction now, and a click inside its outline picks it.
TEST_F(ProgramOnSample, ACulvertUnderAJunctionIsDrawnAndPickedByAClickInsideIt)
{
    ASSERT_NO_FATAL_FAILURE(NewCulvertUnderTheJunction());
    TRoad& road = MainRoad();
    const size_t index = road.Texnika.size() - 1;
    // The road is in a cut there: the culvert stays at its first level and
    // the Messages say why.
    const std::string why =
        TranslateText("Η γραμμή του τεχνικού δεν συναντά το έδαφος κάτω από τα πρανή επιχώματος (ο δρόμος είναι σε όρυγμα εκεί)");
    EXPECT_NE(std::find_if(road.RoadMsg.begin(), road.RoadMsg.end(),
                           [&](const TRoadMessage& m) { return m.Text.find(why) != std::string::npos; }),
              road.RoadMsg.end());
    ASSERT_TRUE(Form->SaveFile());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "placed" : "after File > Reload");
        if (round == 1) {
            ASSERT_NO_FATAL_FAILURE(ReloadAndShowThePlan());
        }
        TRoad& r = MainRoad();
        ASSERT_GT(r.Texnika.size(), index);
        auto* culvert = dynamic_cast<TOrzTexnikoItem*>(r.Texnika[index].get());
        ASSERT_NE(culvert, nullptr);
        const auto& st = culvert->Data().fState;
        TGrx& view = *Plan->Grx();
        QWidget* control = Plan->PolyraControl;
        FrameCulvert(*culvert);
        // Painted: the outline's colour in a grab of the plan.
        const QImage shot = control->grab().toImage();
        const bool complete = st.fCalcLevel == 3;
        int painted = 0;
        for (int py = 0; py < shot.height(); ++py)
            for (int px = 0; px < shot.width(); ++px) {
                const QColor c = shot.pixelColor(px, py);
                if (complete ? c.red() > 230 && c.green() > 230 && c.blue() > 230
                             : c.red() > 200 && c.green() < 70 && c.blue() < 70)
                    ++painted;
            }
        EXPECT_GT(painted, 20) << "the culvert's outline is painted over the junction";
        // Picked by a click inside its outline, off the junction's handle
        // at the centre (drawn over the culvert, it keeps the click there).
        for (const double t : {0.3, -0.3, 0.6, -0.6}) {
            const double wx = st.fCenter.X + t * (st.fBottomR.X - st.fCenter.X);
            const double wy = st.fCenter.Y + t * (st.fBottomR.Y - st.fCenter.Y);
            double px = 0, py = 0;
            view.WorldToPixel(wx, wy, px, py);
            const QPoint at(int(std::lround(px)), int(std::lround(py)));
            view.ClearSelected();
            QTest::mouseMove(control, at);
            QTest::mouseClick(control, Qt::LeftButton, {}, at);
            QApplication::processEvents();
            EXPECT_TRUE(culvert->GetSelected()) << "a click at " << t << " of the culvert picks it";
        }
        // The Properties show the culvert and why it stands at its first
        // level, read back from the file too.
        Plan->SelectionChanged();
        if (!Form->HorInspectorForm->isVisible())
            Form->Action("mi_Properties")->trigger();
        TInspector2Form& inspector = *Form->HorInspectorForm;
        inspector.Refill();
        TInspectorPresenter& rows = inspector.Presenter();
        int state = -1;
        for (int row = 0; row < 200 && state < 0; ++row)
            if (TGeneralProperty* p = rows.GetProperty(row); p && p->Name == TranslateText("Κατάσταση"))
                state = row;
        ASSERT_GE(state, 0) << "the Properties say why";
        EXPECT_EQ(rows.GetEditText(state), why);
    }
}

// The plan of a culvert under the junction J1 of the sample: its outline
// drawn over the junction's islands and the road, red for the road in a
// cut there; the symbols of the junction's widenings of the lane axes, on
// top, at its centre.
TEST_F(ProgramOnSample, ThePlanOfACulvertUnderAJunctionLooksAsItsGoldenPicture)
{
    ASSERT_NO_FATAL_FAILURE(NewCulvertUnderTheJunction());
    auto* culvert = dynamic_cast<TOrzTexnikoItem*>(MainRoad().Texnika.back().get());
    ASSERT_NE(culvert, nullptr);
    FrameCulvert(*culvert);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Plan->PolyraControl, "plan_culvert_under_junction"));
}

}  // namespace
}  // namespace vialtro::testing
