// The terrain manager's New, Copy and Delete terrain and the management's
// Delete all, given through the started program's windows on the sample of
// its language: each is one step of its name, and Edit > Undo and Redo give
// back every block Save writes, the 3D scene's among them. A deleted
// terrain that an earlier step had changed crashed Undo (the step held the
// freed terrain), and a road set's 3D model was lost to Undo of its
// deletion.
#include "app/ergo_admin_form.h"
#include "app/main_form.h"
#include "app/terrain_manager_form.h"
#include "app/tests/saved_blocks.h"
#include "app/tests/started_program_fixture.h"
#include "app/tests/vertex_table_edit.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/grx_oriz.h"
#include "plan/printing.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain_view_settings.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/propgrid/property_grid2.h"
#include "ui/quicksettings/quick_settings_form.h"
#include "properties/general_property.h"
#include "updates/sections_from_plan.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/scene/view_settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;


using TBlocks = std::map<std::string, std::string>;

std::vector<std::string> Differing(const TBlocks& A, const TBlocks& B)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : A)
        if (const auto it = B.find(name); it == B.end() || it->second != bytes)
            names.push_back(name + " (" + std::to_string(bytes.size()) + " bytes, then " +
                            (it == B.end() ? std::string("none") : std::to_string(it->second.size())) + ")");
    for (const auto& [name, bytes] : B)
        if (!A.count(name))
            names.push_back(name + " (none, then " + std::to_string(bytes.size()) + " bytes)");
    return names;
}

struct TerrainAndRoadSetSteps : ::testing::TestWithParam<const char*> {
    TStartedProgram Program{TStartedProgram::InLanguage(GetParam())};
    TMainForm* Form = nullptr;
    fs::path File;

    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        Form = MainFormList.front();
        const std::string name = std::string(GetParam()) == "EN" ? "Sample_EN.qzw" : "Sample.qzw";
        File = Program.Root / name;
        fs::copy_file(TStartedProgram::SourceSample(name), File, fs::copy_options::overwrite_existing);
        Form->show();
        ASSERT_TRUE(Form->DoLoadFile(File));
        Form->InitializeProject();
        Form->Action("mi_ShowOriz")->trigger();
        Pump();
        ASSERT_NE(Plan(), nullptr);
        Program.Messages.clear();
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    TOrizForm* Plan() { return dynamic_cast<TOrizForm*>(Form->CurrentWorkspace()); }
    TTerrainSet& Terrains() { return dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet); }
    TVialtro3d& Scene() { return dynamic_cast<TVialtro3d&>(*Form->Project->Vialtro3d); }
    TUndo& History() { return *Form->Project->OrizUndo; }
    TGrx3d* View3d() { return dynamic_cast<TGrx3d*>(Form->Project->GetGrxByClass(ViewType3d)); }
    // The 3D view keeps each scene object's settings at the object's place
    // in the scene, which its current object is the index of.
    bool SettingsInTheScenesOrder()
    {
        TGrx3d* view = View3d();
        for (int32_t i = 0; view && i < Scene().Count(); ++i)
            if (!view->GetT3dObjectViewSettings(i) || view->GetT3dObjectViewSettings(i)->T3dObject != Scene().GetT3dObject(i))
                return false;
        return view != nullptr;
    }
    TBlocks Blocks() { return SavedData(*Form->Project, Program.Root / "blocks.qzw"); }
    bool CloseAsks() { return Program.CloseAsks(*Form); }
    void Undo()
    {
        Form->Action("mi_Undo")->trigger();
        Pump();
    }
    void Redo()
    {
        Form->Action("mi_Redo")->trigger();
        Pump();
    }
    // The modal dialog Opener shows, with Do done in it and the dialog then
    // accepted.
    template <class TDialog>
    void InTheDialog(QAction* Opener, const std::function<void(TDialog&)>& Do)
    {
        ASSERT_NE(Opener, nullptr);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            Do(*dialog);
            dialog->accept();
        });
        Opener->trigger();
        Pump();
        ASSERT_TRUE(seen) << "the dialog was shown";
    }
    // The plan's Terrain manager, as the user opens it.
    void InTheManager(const std::function<void(TTerrainManagerForm2&)>& Do)
    {
        InTheDialog(Plan()->findChild<QAction*>("tbTerrainManager"), Do);
    }
    // The terrain chosen in the manager's list, then its button pressed
    // (its question answered OK).
    static void Press(TTerrainManagerForm2& Dialog, TTerrain* Terrain, QAction* Button)
    {
        if (Terrain)
            Dialog.CurrentTerrain = Terrain;
        ASSERT_TRUE(Button->isEnabled()) << Button->objectName().toStdString();
        Button->trigger();
    }
    // Project > Management, the road set chosen in its list, the entry of
    // its Delete menu: OK to the management's question, Yes to the plan's
    // about the junctions.
    void DeleteInManagement(int32_t Id, const char* Entry)
    {
        Program.Answers = {mrOk, mrYes};
        InTheDialog<TErgoAdminForm>(Form->Action("mi_ErgoAdmin"), [&](TErgoAdminForm& dialog) {
            dialog.ListView->clearSelection();
            for (int i = 0; i < dialog.ListView->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = dialog.ListView->topLevelItem(i);
                item->setSelected(item->data(0, Qt::UserRole).toInt() == Id);
            }
            QAction* entry = dialog.DelPopup->findChild<QAction*>(Entry);
            ASSERT_NE(entry, nullptr);
            entry->trigger();
        });
        Program.Answers.clear();
    }
    void NewTerrain()
    {
        InTheManager([](TTerrainManagerForm2& d) { Press(d, nullptr, d.tbNewTerrain); });
    }
    // A step of the caption was made, the blocks changed, and the history
    // takes the step back and gives it again exactly.
    void ExpectStep(const char* Caption, const TBlocks& Before, int Steps)
    {
        EXPECT_EQ(History().BlockCount(), Steps + 1) << "one step";
        ASSERT_FALSE(History().UndoCaptions().empty());
        EXPECT_EQ(History().UndoCaptions().front(), TranslateText(Caption));
        const TBlocks after = Blocks();
        EXPECT_NE(after, Before);
        Undo();
        EXPECT_EQ(Differing(Before, Blocks()), std::vector<std::string>{}) << "after Undo of " << Caption;
        Redo();
        EXPECT_EQ(Differing(after, Blocks()), std::vector<std::string>{}) << "after Redo of " << Caption;
    }
};

TEST_P(TerrainAndRoadSetSteps, NewAndCopyTerrainAreStepsOfTheirNamesThatUndoTakesBackExactly)
{
    const TBlocks before = Blocks();
    const int steps = History().BlockCount();
    const int32_t count = Terrains().Count();
    NewTerrain();
    ASSERT_EQ(Terrains().Count(), count + 1);
    ASSERT_NO_FATAL_FAILURE(ExpectStep("Νέο έδαφος#Terrain manager#", before, steps));
    EXPECT_EQ(Terrains().Count(), count + 1);

    const TBlocks beforeCopy = Blocks();
    TTerrain* sample = Terrains().GetTerrain(0);
    InTheManager([&](TTerrainManagerForm2& d) { Press(d, sample, d.tbCopyTerrain); });
    ASSERT_EQ(Terrains().Count(), count + 2);
    ASSERT_NO_FATAL_FAILURE(ExpectStep("Αντιγραφή εδάφους", beforeCopy, steps + 1));
    // Back to the file: both undone, nothing to save.
    Undo();
    Undo();
    EXPECT_EQ(Terrains().Count(), count);
    EXPECT_EQ(Differing(before, Blocks()), std::vector<std::string>{});
    EXPECT_FALSE(Form->Project->Modified());
}

// Delete terrain of a terrain just made, and of the sample's own survey
// (the current terrain, shown by an object of the 3D scene), each with a
// colour of its own in the plan: one step, and Undo puts the terrain back
// in its place with its 3D object and its plan settings.
TEST_P(TerrainAndRoadSetSteps, DeleteTerrainIsAStepWhoseUndoGivesBackTheTerrainInItsPlaceWithIts3dObject)
{
    for (const bool sampleTerrain : {false, true}) {
        SCOPED_TRACE(sampleTerrain ? "the sample's terrain" : "a new terrain");
        NewTerrain();
        TTerrain* gone = sampleTerrain ? Terrains().GetTerrain(0) : Terrains().GetTerrain(Terrains().Count() - 1);
        const bool current = Terrains().CurrentTerrain == gone;
        // A colour of its own in the plan, which its view settings keep.
        InTheManager([&](TTerrainManagerForm2& d) {
            d.CurrentTerrain = gone;
            d.SetTerrainColor(sampleTerrain ? 0x2040a0 : 0x10c030);
        });
        const int objects = Scene().Count();
        const TBlocks before = Blocks();
        const int steps = History().BlockCount();
        InTheManager([&](TTerrainManagerForm2& d) { Press(d, gone, d.tbDeleteTerrain); });
        ASSERT_EQ(Scene().Count(), objects - 1) << "its 3D object went with it";
        // The object the 3D view turned to stays its current one when the
        // terrain's object comes back before it.
        ASSERT_NE(View3d(), nullptr);
        const TT3dObject* shownObject = View3d()->CurrentT3dObject();
        ASSERT_NE(shownObject, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectStep("Διαγραφή εδάφους", before, steps));
        Undo();
        EXPECT_EQ(Terrains().GetTerrain(sampleTerrain ? 0 : Terrains().Count() - 1), gone);
        EXPECT_EQ(Terrains().CurrentTerrain == gone, current);
        EXPECT_EQ(Scene().Count(), objects);
        EXPECT_EQ(Differing(before, Blocks()), std::vector<std::string>{});
        EXPECT_TRUE(SettingsInTheScenesOrder());
        EXPECT_EQ(View3d()->CurrentT3dObject(), shownObject) << "the 3D view on the object it showed";
        // The colour, a step of its own, then the new terrain.
        Undo();
        Undo();
    }
    EXPECT_FALSE(Form->Project->Modified());
}

// New terrain, a survey point picked in the plan, Copy selected elements
// into the new terrain (a step), Delete terrain of it, then Undo: the step
// of the copy held the freed terrain and Undo crashed. Every Undo and Redo
// gives back the blocks of its state.
TEST_P(TerrainAndRoadSetSteps, UndoOfACopyIntoATerrainDeletedAfterItFindsTheTerrainBack)
{
    std::vector<TBlocks> states{Blocks()};
    NewTerrain();
    states.push_back(Blocks());
    TTerrain* target = Terrains().GetTerrain(Terrains().Count() - 1);
    TTerrain* survey = Terrains().GetTerrain(0);
    ASSERT_GT(survey->PointCount(), 0);
    Plan()->Grx()->ClearSelected();
    survey->ElementItem(TTerrainElementKind::tePoint, 0).SelectItem();
    InTheManager([&](TTerrainManagerForm2& d) { Press(d, target, d.tbCopySelected); });
    ASSERT_EQ(target->PointCount(), 1);
    states.push_back(Blocks());
    InTheManager([&](TTerrainManagerForm2& d) { Press(d, target, d.tbDeleteTerrain); });
    states.push_back(Blocks());
    ASSERT_EQ(History().UndoCaptions().size(), 3u);
    for (int i = 2; i >= 0; --i) {
        Undo();
        EXPECT_EQ(Differing(states[size_t(i)], Blocks()), std::vector<std::string>{}) << "Undo to state " << i;
    }
    EXPECT_FALSE(Form->Project->Modified());
    for (int i = 1; i <= 3; ++i) {
        Redo();
        EXPECT_EQ(Differing(states[size_t(i)], Blocks()), std::vector<std::string>{}) << "Redo to state " << i;
    }
    EXPECT_EQ(Terrains().Count(), 1);
    // And back again, the point's copy in the terrain given back.
    Undo();
    ASSERT_EQ(Terrains().Count(), 2);
    EXPECT_EQ(Terrains().GetTerrain(1), target);
    EXPECT_EQ(target->PointCount(), 1);
}

// Project > Management, the main alignment (the sample's road with a 3D
// model), Delete > Delete all, OK, Yes: Undo gave back every block but the
// 3D scene's, which lost the road's model (2.7 MB to 50 bytes), and Close
// did not ask.
TEST_P(TerrainAndRoadSetSteps, DeleteAllOfTheMainAlignmentUndoneGivesBackIts3dModel)
{
    TManager& manager = *Form->Project->Manager;
    const std::string mainName = std::string(GetParam()) == "EN" ? "Main alignment" : "Κεντρικός άξονας";
    TRoadSet* main = nullptr;
    for (const auto& set : manager.RoadSets)
        if (set->Name == mainName)
            main = set.get();
    ASSERT_NE(main, nullptr);
    const int32_t id = main->Id;
    const TRoadSetIds alone{id};
    const auto modelOfTheRoad = [&] {
        for (int32_t i = 0; i < Scene().Count(); ++i)
            if (const TT3dObject* o = Scene().GetT3dObject(i); o->CSectionListSet && o->CSectionListSet->ConsistsOfRoads(alone))
                return i;
        return -1;
    };
    const int32_t model = modelOfTheRoad();
    ASSERT_GE(model, 0) << "the sample's main alignment has a 3D model";
    // The 3D view shows the road's model; each object's settings stand at
    // its place in the scene.
    TGrx3d* view = View3d();
    ASSERT_NE(view, nullptr) << "the sample's 3D view";
    view->SetCurrentT3dObjectIndex(model);
    ASSERT_TRUE(SettingsInTheScenesOrder());
    const TBlocks before = Blocks();
    const int steps = History().BlockCount();
    // The project as opened writes the file's own 3D scene.
    const std::string scene = "Vialtro3d (2006.12.22) 0";
    const TBlocks file = FileBlocks(File);
    ASSERT_TRUE(file.count(scene) && before.count(scene));
    ASSERT_EQ(file.at(scene), before.at(scene));

    ASSERT_NO_FATAL_FAILURE(DeleteInManagement(id, "miDelAll"));
    ASSERT_EQ(manager.RoadSetById(id), nullptr);
    EXPECT_EQ(modelOfTheRoad(), -1);
    ASSERT_NO_FATAL_FAILURE(ExpectStep("Διαγραφή Δρόμου", before, steps));
    Undo();
    const TBlocks undone = Blocks();
    EXPECT_EQ(Differing(before, undone), std::vector<std::string>{});
    EXPECT_TRUE(undone.count(scene) && undone.at(scene) == file.at(scene)) << "the file's 3D scene";
    EXPECT_EQ(modelOfTheRoad(), model) << "the model in its place";
    EXPECT_TRUE(SettingsInTheScenesOrder());
    EXPECT_EQ(view->CurrentT3dObjectIndex(), model) << "the 3D view shows the model again";
    EXPECT_FALSE(Form->Project->Modified());
}

// The terrain manager's layer commands on the sample's survey: New layer,
// Delete layer (of a new empty layer, and of the survey's own layer with
// its points selected in the plan) and the import of points into a layer
// changed what Save writes with no step, so that Undo took back an earlier
// edit instead and a deleted layer with all its points was gone for good.
// Each is one step of its name; Undo, Redo and Undo give back every block,
// and Close asks whenever the project is left changed.
struct TLayerCommandCase {
    const char* Name;
    const char* Caption;
    // Delete: a layer made first (a step of its own), then this one deleted:
    // the new one, or the survey's first with its points selected.
    enum { NewLayer, DeleteNewLayer, DeleteSurveyLayer, ImportPoints } Kind;
};

TEST_P(TerrainAndRoadSetSteps, EachLayerCommandOfTheTerrainManagerIsAStepOfItsNameThatUndoTakesBackExactly)
{
    const TLayerCommandCase cases[] = {
        {"New layer", "Νέα ενότητα", TLayerCommandCase::NewLayer},
        {"Delete layer, a new one", "Διαγραφή ενότητας", TLayerCommandCase::DeleteNewLayer},
        {"Delete layer, the survey's own with its points selected", "Διαγραφή ενότητας",
         TLayerCommandCase::DeleteSurveyLayer},
        {"Import layer points", "Εισαγωγή σημείων ενότητας", TLayerCommandCase::ImportPoints},
    };
    // The import reads this file, its columns as the dialog finds them.
    const TBlocks file = Blocks();
    TTerrain* survey = Terrains().GetTerrain(0);
    ASSERT_GT(survey->PointCount(), 10);
    const fs::path points = Program.Root / "layer points.txt";
    {
        const TTerrainPoint& p = survey->GetPoint(0);
        std::ofstream(points, std::ios::binary) << std::fixed << p.FX + 1.5 << "," << p.FY + 2.5 << "," << p.FZ
                                                << ",N1\n" << p.FX + 3.5 << "," << p.FY - 1.5 << "," << p.FZ + 1
                                                << ",N2\n";
    }
    AsciiDelimiters = ",";
    AsciiDelimiters2.clear();
    for (const TLayerCommandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t layers = survey->Layers.size();
        TTerrainLayer* gone = nullptr;
        if (c.Kind == TLayerCommandCase::DeleteNewLayer || c.Kind == TLayerCommandCase::DeleteSurveyLayer) {
            InTheManager([&](TTerrainManagerForm2& d) { Press(d, survey, d.tbNewTerrainLayer); });
            ASSERT_EQ(survey->Layers.size(), layers + 1);
            gone = c.Kind == TLayerCommandCase::DeleteNewLayer ? survey->Layers.back().get()
                                                                : survey->Layers.front().get();
        }
        if (c.Kind == TLayerCommandCase::DeleteSurveyLayer) {
            // Points of the layer selected in the plan, one of them current.
            Plan()->Grx()->ClearSelected();
            for (int32_t i : {0, 3, 7})
                survey->ElementItem(TTerrainElementKind::tePoint, i).SelectItem();
            Plan()->SelectionChanged();
            ASSERT_EQ(Plan()->Grx()->SelectedCount(), 3);
        }
        const TBlocks before = Blocks();
        // The redo records of the rows before go with the new step.
        const int steps = History().BlockCount() - static_cast<int>(History().RedoCaptions().size());
        const int32_t pointCount = survey->PointCount();
        InTheManager([&](TTerrainManagerForm2& d) {
            d.CurrentTerrain = survey;
            d.UpdateTerrainLayers();
            if (gone)
                d.CurrentTerrainLayer = gone;
            d.ImportCalls.ChooseFile = [&](const std::string&, const std::string&) { return points.string(); };
            d.ImportCalls.RunColumns = [](TImportASCIIForm& Columns) {
                Columns.ReadOptions();
                return int(QDialog::Accepted);
            };
            d.UpdateControls();
            QAction* button = c.Kind == TLayerCommandCase::NewLayer       ? d.tbNewTerrainLayer
                              : c.Kind == TLayerCommandCase::ImportPoints ? d.tbImportTerrainLayer
                                                                          : d.tbDeleteTerrainLayer;
            Press(d, nullptr, button);
        });
        switch (c.Kind) {
        case TLayerCommandCase::NewLayer: EXPECT_EQ(survey->Layers.size(), layers + 1); break;
        case TLayerCommandCase::ImportPoints: EXPECT_EQ(survey->PointCount(), pointCount + 2); break;
        default:
            EXPECT_EQ(survey->Layers.size(), layers);
            EXPECT_EQ(survey->LayerIndex(gone), -1);
            break;
        }
        if (c.Kind == TLayerCommandCase::DeleteSurveyLayer) {
            EXPECT_LT(survey->PointCount(), pointCount) << "the layer's points went with it";
        }
        EXPECT_TRUE(CloseAsks()) << "after " << c.Name;
        ASSERT_NO_FATAL_FAILURE(ExpectStep(c.Caption, before, steps));
        EXPECT_TRUE(CloseAsks()) << "after Redo of " << c.Name;
        Undo();
        EXPECT_EQ(Differing(before, Blocks()), std::vector<std::string>{}) << "after the second Undo";
        if (gone) {
            EXPECT_GE(survey->LayerIndex(gone), 0) << "the deleted layer is back";
        }
        // Back to the file: the layer made first undone too.
        if (gone)
            Undo();
        EXPECT_EQ(Differing(file, Blocks()), std::vector<std::string>{});
        EXPECT_FALSE(CloseAsks()) << "back to the file";
    }
}

// The sample's main alignment and Road 1, each with its cross sections,
// Road 1's holding guide curves of the main alignment (what a composite
// computation leaves in the sections of the roads it joins), saved and
// opened again. Project > Management, the main alignment, Delete Cross
// Sections or Delete All: the deletion took the guides out of Road 1's
// sections with no record, so that Undo gave back the main alignment and
// Road 1's sections block without them.
TEST_P(TerrainAndRoadSetSteps, DeletingARoadsSectionsUndoneGivesBackTheGuideCurvesOtherRoadsHoldOfIt)
{
    constexpr int32_t GuideWork = 27;
    TManager* manager = Form->Project->Manager.get();
    ASSERT_GE(manager->RoadSets.size(), 2u);
    const int32_t main = manager->RoadSets[0]->Id, other = manager->RoadSets[1]->Id;
    ASSERT_NE(Form->Project->SecByRoadSetId(main, false), nullptr) << "the sample's main alignment has sections";
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Form->Project, other, psRebuild | psSilent, &messages))
        << (messages.empty() ? "" : messages.front());
    auto* sections = dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(other, false));
    ASSERT_NE(sections, nullptr);
    ASSERT_GE(sections->SecIndex.Count(), 5);
    for (int32_t i : {0, 2, 4}) {
        TDiatomh* d = sections->SecIndex.GetItem(i)->Diatomh.get();
        ASSERT_NE(d, nullptr);
        TCurve* guide = d->NewCurveByEKS(GuideWork, 0, 0);
        guide->Road = main;
        ASSERT_NE(guide->NewPoint(-1, spPoint, -3.5, 0.02 * i, 0), nullptr);
        ASSERT_NE(guide->NewPoint(-1, spPoint, 0, 0.1, 0), nullptr);
        ASSERT_NE(guide->NewPoint(-1, spPoint, 4.25, -0.05, 0), nullptr);
        guide->ReCalcLimits();
    }
    const auto guides = [&] {
        int n = 0;
        auto* set = dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(other, false));
        for (int32_t i = 0; set && i < set->SecIndex.Count(); ++i)
            if (const TDiatomh* d = set->SecIndex.GetItem(i)->Diatomh.get())
                for (const TCurve* c : d->Curves)
                    n += c->eCode() == GuideWork && c->Road == main;
        return n;
    };
    ASSERT_EQ(guides(), 3);
    Form->Project->SaveToFile(File, true, nullptr);
    ASSERT_TRUE(Form->CloseFile(false));
    ASSERT_TRUE(Form->DoLoadFile(File));
    Form->InitializeProject();
    Form->Action("mi_ShowOriz")->trigger();
    Pump();
    ASSERT_EQ(guides(), 3) << "the guides read back from the file";
    struct TRow {
        const char* Entry;
        const char* Caption;
    };
    for (const TRow& row : {TRow{"miDelSec", "Διαγραφή Διατομών"}, TRow{"miDelAll", "Διαγραφή Δρόμου"}}) {
        SCOPED_TRACE(row.Entry);
        const TBlocks before = Blocks();
        const int steps = History().BlockCount() - static_cast<int>(History().RedoCaptions().size());
        ASSERT_NO_FATAL_FAILURE(DeleteInManagement(main, row.Entry));
        EXPECT_EQ(Form->Project->SecByRoadSetId(main, false), nullptr);
        EXPECT_EQ(guides(), 0) << "the guides of the road go with its sections";
        EXPECT_TRUE(CloseAsks());
        ASSERT_NO_FATAL_FAILURE(ExpectStep(row.Caption, before, steps));
        Undo();
        // The management window and the work window buttons read the road
        // set's flags, which Undo left saying "no sections" until a save.
        TRoadSet* set = Form->Project->Manager->RoadSetById(main);
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(set->SecExists) << "the flag follows the sections given back";
        EXPECT_EQ(Differing(before, Blocks()), std::vector<std::string>{}) << "after the second Undo";
        EXPECT_EQ(guides(), 3);
        EXPECT_FALSE(CloseAsks()) << "back to the file";
    }
    // A plan edit of the main alignment, whose automatic update replaces its
    // sections (and Undo puts the stored ones back in their place): the
    // guides Road 1 holds of it stay.
    auto* plan = dynamic_cast<THoriz*>(Form->Project->Horiz.get());
    ASSERT_NE(plan, nullptr);
    TRoad* road = plan->RoadByRoadSetID(main);
    ASSERT_NE(road, nullptr);
    const TBlocks before = Blocks();
    const double x = road->iPI(0)->X, y = road->iPI(0)->Y;
    ASSERT_TRUE(TypeVertexInTheTable(*Plan(), *road, 0, x - 20, y - 20));
    Pump();
    ASSERT_NE(road->iPI(0)->X, x) << "the vertex moved";
    EXPECT_EQ(guides(), 3) << "after the plan edit";
    Undo();
    EXPECT_EQ(guides(), 3) << "after its Undo";
    EXPECT_EQ(Differing(before, Blocks()), std::vector<std::string>{}) << "after Undo of the plan edit";
    Redo();
    EXPECT_EQ(guides(), 3) << "after its Redo";
}

// Terrain manager, the name of the sample's survey or of its layer typed in
// its grid: the project was marked changed with no step, so that Edit >
// Undo took back an earlier edit instead and the new name stayed. Each is
// one step of its name; Undo gives the old name back in the manager's grid,
// the plan's options tree, the 3D scene's object of the terrain and every
// block of the file, Redo the new one, and Close asks whenever the project
// is left changed.
TEST_P(TerrainAndRoadSetSteps, ATerrainOrLayerRenamedInTheManagersGridIsAStepThatUndoTakesBack)
{
    struct TRow {
        const char* Name;
        bool Layer;
        const char* Caption;
        const char* NewName;
    };
    TTerrain* survey = Terrains().GetTerrain(0);
    const TRow rows[] = {{"the terrain", false, "Μετονομασία εδάφους", "Renamed ground"},
                         {"its layer", true, "Μετονομασία ενότητας", "Renamed layer"}};
    const auto nameOf = [&](bool Layer) { return Layer ? survey->Layers.front()->Name : survey->Name; };
    const auto column = [](TPropertyGrid2& Grid) {
        for (size_t c = 0; c < Grid.Columns.size(); ++c)
            if (Grid.Columns[c]->Names.back() == TranslateText("Όνομα"))
                return int(c);
        return -1;
    };
    const auto rowOf = [](TPropertyGrid2& Grid, int Column, const std::string& Name) {
        for (int r = 1; r < Grid.RowCount(); ++r)
            if (TGeneralProperty* p = Grid.CellProperty(Column, r); p && p->GetValue(-1) == Name)
                return r;
        return -1;
    };
    // The name the manager's grid shows, as the user opens it again.
    const auto shownInTheManager = [&](bool Layer, const std::string& Name) {
        bool shown = false;
        InTheManager([&](TTerrainManagerForm2& d) {
            d.CurrentTerrain = survey;
            d.UpdateTerrainLayers();
            TPropertyGrid2& grid = Layer ? *d.pgTerrainLayers : *d.pgTerrains;
            shown = rowOf(grid, column(grid), Name) >= 1;
        });
        return shown;
    };
    // The plan's options tree: a node of the name.
    const auto inTheTree = [&](const std::string& Name) {
        auto* settings = dynamic_cast<TQuickSettingsForm*>(Plan()->QuickSettingsForm);
        if (!settings)
            return false;
        settings->UpdateControls();
        for (QTreeWidgetItem* node : settings->TreeViewL->Nodes())
            if (node->text(0).toStdString() == Name)
                return true;
        return false;
    };
    // The names of the 3D scene's objects of the terrain (the sample's
    // names its own, "Terrain 1").
    const auto inTheScene = [&] {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Scene().Count(); ++i)
            if (const TT3dObject* o = Scene().GetT3dObject(i); o->TerrainId == survey->Id)
                names.push_back(o->Name);
        return names;
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string old = nameOf(row.Layer);
        ASSERT_TRUE(inTheTree(survey->Name));
        const std::vector<std::string> scene = inTheScene();
        const TBlocks before = Blocks();
        const int steps = History().BlockCount() - static_cast<int>(History().RedoCaptions().size());
        InTheManager([&](TTerrainManagerForm2& d) {
            d.CurrentTerrain = survey;
            d.UpdateTerrainLayers();
            TPropertyGrid2& grid = row.Layer ? *d.pgTerrainLayers : *d.pgTerrains;
            const int c = column(grid), r = rowOf(grid, c, old);
            ASSERT_GE(r, 1);
            grid.SetCurrentCell(c, r);
            grid.SetEditText(c, r, row.NewName);
        });
        ASSERT_EQ(nameOf(row.Layer), row.NewName);
        EXPECT_TRUE(CloseAsks());
        ASSERT_NO_FATAL_FAILURE(ExpectStep(row.Caption, before, steps));
        EXPECT_EQ(nameOf(row.Layer), row.NewName) << "after Redo";
        EXPECT_TRUE(CloseAsks()) << "after Redo";
        Undo();
        EXPECT_EQ(nameOf(row.Layer), old);
        EXPECT_EQ(Differing(before, Blocks()), std::vector<std::string>{}) << "after the second Undo";
        EXPECT_TRUE(shownInTheManager(row.Layer, old)) << "the manager's grid shows the old name";
        EXPECT_FALSE(shownInTheManager(row.Layer, row.NewName));
        if (!row.Layer) {
            EXPECT_TRUE(inTheTree(old)) << "the plan's options tree";
            EXPECT_FALSE(inTheTree(row.NewName));
            EXPECT_EQ(inTheScene(), scene) << "the 3D objects of the terrain";
        }
        EXPECT_FALSE(CloseAsks()) << "back to the file";
    }
}

// Terrain manager, a layer of the sample's survey (a new one, and the
// survey's own with its points) given a colour of its own, hidden and not
// selectable in the plan, then Delete layer and Edit > Undo: the layer came
// back at the plan's defaults (shown, selectable, the default colour). Undo
// gives back its settings as they were, and every block; Redo and Undo
// again the same.
TEST_P(TerrainAndRoadSetSteps, UndoOfALayersDeletionGivesBackItsViewSettingsInThePlan)
{
    TTerrain* survey = Terrains().GetTerrain(0);
    auto* plan = dynamic_cast<TGrxOriz*>(Plan()->Grx());
    ASSERT_NE(plan, nullptr);
    const auto settingsOf = [&](const TTerrainLayer* Layer) -> const TTerrainLayerSettings* {
        for (const TTerrainLayerSettings& l : plan->TerrainViewSettings(survey).Layers)
            if (l.Layer == Layer)
                return &l;
        return nullptr;
    };
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "the survey's own layer" : "a new layer");
        InTheManager([&](TTerrainManagerForm2& d) { Press(d, survey, d.tbNewTerrainLayer); });
        TTerrainLayer* layer = own ? survey->Layers.front().get() : survey->Layers.back().get();
        const uint32_t color = own ? 0x2040a0 : 0x10c030;
        InTheManager([&](TTerrainManagerForm2& d) {
            d.CurrentTerrain = survey;
            d.UpdateTerrainLayers();
            TPropertyGrid2& grid = *d.pgTerrainLayers;
            for (int r = 1; r < grid.RowCount(); ++r)
                if (TGeneralProperty* p = grid.CellProperty(0, r); p && p->GetValue(-1) == layer->Name)
                    grid.SetCurrentCell(0, r);
            ASSERT_EQ(d.GetCurrentTerrainLayer(), layer);
            d.SetTerrainLayerColor(int32_t(color));
            d.SetTerrainLayerVisible(false);
            d.SetTerrainLayerSelectable(false);
        });
        ASSERT_NE(settingsOf(layer), nullptr);
        ASSERT_EQ(settingsOf(layer)->Color, color);
        const TBlocks before = Blocks();
        InTheManager([&](TTerrainManagerForm2& d) {
            d.CurrentTerrain = survey;
            d.UpdateTerrainLayers();
            d.CurrentTerrainLayer = layer;
            d.UpdateControls();
            Press(d, nullptr, d.tbDeleteTerrainLayer);
        });
        ASSERT_EQ(survey->LayerIndex(layer), -1);
        EXPECT_EQ(settingsOf(layer), nullptr);
        for (const char* pass : {"Undo", "Redo and Undo"}) {
            SCOPED_TRACE(pass);
            if (std::string(pass) != "Undo") {
                Redo();
                ASSERT_EQ(survey->LayerIndex(layer), -1);
            }
            Undo();
            ASSERT_GE(survey->LayerIndex(layer), 0);
            const TTerrainLayerSettings* back = settingsOf(layer);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->Color, color);
            EXPECT_FALSE(back->Visible);
            EXPECT_FALSE(back->Selectable);
            EXPECT_EQ(Differing(before, Blocks()), std::vector<std::string>{});
        }
        // The layer made first undone: its terrain as the file has it.
        Undo();
    }
}

// Terrain manager, New layer (and the layer's DXF export left as it comes),
// then File > Save and the file opened again: the block "Terrain DXF
// settings" was written with the survey's layers of the file alone (552
// bytes) and read back with an entry for the new layer too (561), so that
// every later Save wrote another file. Save then Open gives back the same
// block, with an entry for every layer of each terrain.
TEST_P(TerrainAndRoadSetSteps, TheTerrainDxfSettingsSavedAfterANewLayerReadBackAsTheyWereWritten)
{
    const std::string block = std::string(TerrainDxfSettingsBlockName) + " 0";
    TTerrain* survey = Terrains().GetTerrain(0);
    const size_t layers = survey->Layers.size();
    ASSERT_TRUE(FileBlocks(File).count(block)) << "the sample's file holds the block";
    InTheManager([&](TTerrainManagerForm2& d) { Press(d, survey, d.tbNewTerrainLayer); });
    ASSERT_EQ(survey->Layers.size(), layers + 1);
    ASSERT_TRUE(Form->SaveFile());
    const TBlocks saved = FileBlocks(File);
    ASSERT_TRUE(saved.count(block));
    ASSERT_TRUE(Form->CloseFile(false));
    ASSERT_TRUE(Form->DoLoadFile(File));
    Form->InitializeProject();
    Form->Action("mi_ShowOriz")->trigger();
    Pump();
    ASSERT_EQ(Terrains().GetTerrain(0)->Layers.size(), layers + 1);
    const TBlocks read = Blocks();
    ASSERT_TRUE(read.count(block));
    EXPECT_EQ(read.at(block).size(), saved.at(block).size());
    EXPECT_TRUE(read.at(block) == saved.at(block)) << "the block as it was written";
    EXPECT_EQ(Differing(saved, read), std::vector<std::string>{}) << "the file as it was written";
    EXPECT_FALSE(CloseAsks()) << "the project as its file has it";
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, TerrainAndRoadSetSteps, ::testing::Values("EN", "EL"));

}  // namespace
}  // namespace vialtro::testing
