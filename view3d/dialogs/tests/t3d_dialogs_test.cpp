// The option dialogs of the 3D view on the sample project: the road
// options keep both tabs' changes in a working copy until OK, the
// visibility options show a scale's zones, the object manager renames and
// removes objects and marks the project changed, the update window tells
// the steps; and how each looks, in Greek and without Greek in English.
#include "view3d/dialogs/t3d_object_form.h"
#include "view3d/dialogs/t3d_road_options_form.h"
#include "view3d/dialogs/t3d_update_form.h"
#include "view3d/dialogs/t3d_visibility_options_form.h"

#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/color_scale.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "profile/model/lse_project_model.h"
#include "road/horiz.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain_start.h"
#include "ui/tests/widget_golden.h"
#include "ui/tests/widget_texts.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_road_model.h"
#include "view3d/scene/project/project_scene.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <memory>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Four steps up from the test data folder: /r/a/b/c/d gives /r. The samples and the translation
// file are both found from here.
const fs::path Root = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path();
const fs::path Sample = Root / "samples" / "Sample.qzw";

// The sample read through the project registries, its 3D view on the
// terrain object (0) or the road object (1).
class T3dDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry and the options table are shared by the whole program, so both are saved
        // here and put back in TearDown; otherwise one test's changes would reach the next.
        SavedRegistry = ProjectModelRegistry();
        SavedOptions = T3dRoadClassOptions();
        // Starts from an empty registry, so that it holds just the models registered below. They
        // must be in place before ReadDocument reads the sample.
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterProjectScene3d();
        Project = std::make_unique<TProject>();
        // A failed ASSERT in SetUp skips the test body, so the tests can use Project, View and
        // object 1 without checking them again.
        ASSERT_TRUE(Project->ReadDocument(Sample));
        View = dynamic_cast<TGrx3d*>(Project->FindOrCreateGrx3d());
        ASSERT_NE(View, nullptr);
        ASSERT_NE(Scene(), nullptr);
        ASSERT_EQ(Scene()->Count(), 2);
        ASSERT_TRUE(Scene()->GetT3dObject(1)->HasRoads());
        // Messages are recorded and answered with OK at once; a real modal box would stop the run
        // waiting for a user.
        SavedBox = SetMessageBoxHandler([this](const TMessageRequest& R) {
            Messages.push_back(R.Text);
            return ButtonResult(TMsgButton::OK);
        });
    }
    void TearDown() override
    {
        // The handler goes first because its lambda points at this fixture. The project is
        // destroyed before the registry it was read with is replaced.
        SetMessageBoxHandler(SavedBox);
        Project.reset();
        T3dRoadClassOptions() = SavedOptions;
        ProjectModelRegistry() = SavedRegistry;
    }
    TVialtro3d* Scene() const { return dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()); }

    TProjectModelRegistry SavedRegistry;
    std::array<TT3dRoadClassOptions, 2> SavedOptions;
    TMessageBoxHandler SavedBox;
    std::vector<std::string> Messages;
    std::unique_ptr<TProject> Project;
    TGrx3d* View = nullptr;
};

// ---------------------------------------------------------------- road options

TEST(T3dRoadOptions, HighwaysStartWithTheirOwnAxisAndLightsAndStoredValuesAreClamped)
{
    // This test has no fixture, so it saves the table itself and restores it at the end.
    const auto saved = T3dRoadClassOptions();
    // Entry 0 is the road and entry 1 the highway, here and in the dialog's tabs.
    EXPECT_EQ(DefaultT3dRoadClassOptions(1).AxisType, 4);
    EXPECT_EQ(DefaultT3dRoadClassOptions(0).AxisType, 3);
    EXPECT_TRUE(DefaultT3dRoadClassOptions(1).InsertLights);
    EXPECT_FALSE(DefaultT3dRoadClassOptions(0).InsertLights);
    {
        // One value above its range and one below: 99 must come back as the largest step and -4 as
        // axis type 0.
        const TMyIniFile f(fs::temp_directory_path() / "vialtro_roadopts_unused.ini",
                           "[Vialtro3d Road Settings]\r\nRoad Light Step=99\r\nHighway Axis Type=-4\r\n");
        ReadT3dRoadClassOptions(f);
    }
    EXPECT_EQ(T3dRoadClassOptions()[0].LightSpacing, T3dRoadStepMax);
    EXPECT_EQ(T3dRoadClassOptions()[1].AxisType, 0);
    // The dialog shows the clamped values.
    TT3dRoadOptionsForm form(nullptr);
    EXPECT_EQ(form.trLightStep->value(), T3dRoadStepMax);
    T3dRoadClassOptions() = saved;
}

TEST_F(T3dDialogs, RoadOptionsKeepBothTabsChangesUntilOkAndCancelDropsThem)
{
    // The fixture saves the table but does not reset it, so the defaults are set here for the
    // expected indices 3 and 4 to hold.
    T3dRoadClassOptions() = {DefaultT3dRoadClassOptions(0), DefaultT3dRoadClassOptions(1)};
    {
        TT3dRoadOptionsForm form(nullptr);
        EXPECT_EQ(form.coStripeKindAxis->currentIndex(), 3);
        EXPECT_FALSE(form.cbInsertLights->isChecked());
        // These two edits belong to tab 0. They must survive the switch to tab 1 and back,
        // although both tabs share the same controls.
        form.coStripeKindAxis->setCurrentIndex(0);
        form.trLightStep->setValue(9);
        form.tcRoadOptions->setCurrentIndex(1);  // the highway's values
        EXPECT_EQ(form.coStripeKindAxis->currentIndex(), 4);
        EXPECT_TRUE(form.cbInsertLights->isChecked());
        EXPECT_EQ(form.coStripeColorAxis->currentIndex(), 1);
        form.cbInsertArrows->setChecked(false);
        form.tcRoadOptions->setCurrentIndex(0);  // the road's change kept
        EXPECT_EQ(form.coStripeKindAxis->currentIndex(), 0);
        EXPECT_EQ(form.trLightStep->value(), 9);
        // The change made on tab 1 is in the working copy even though tab 0 is shown again.
        EXPECT_EQ(EditedRoadOptions()[1].InsertArrows, false);
        form.TrackBar3->setValue(1);  // reads into nothing
        // Cancel: nothing reaches the program's table.
    }
    // The form went out of scope without ExportOptions, so the table still has the defaults.
    EXPECT_EQ(T3dRoadClassOptions()[0].AxisType, 3);
    EXPECT_TRUE(T3dRoadClassOptions()[1].InsertArrows);
    {
        TT3dRoadOptionsForm form(nullptr);  // the working copy refilled
        EXPECT_EQ(form.coStripeKindAxis->currentIndex(), 3);
        form.coBarrierPostType->setCurrentIndex(0);
        form.tcRoadOptions->setCurrentIndex(1);
        form.trArrowStep->setValue(2);
        // A single export writes both entries: the barrier post type set on tab 0 and the arrow
        // step set on tab 1.
        form.ExportOptions();  // OK
    }
    EXPECT_EQ(T3dRoadClassOptions()[0].BarrierPostType, 0);
    EXPECT_EQ(T3dRoadClassOptions()[1].ArrowSpacing, 2);
}

TEST_F(T3dDialogs, RoadOptionsApplyNeedsRoadsButOkCopiesWithout)
{
    // Object 0 is the terrain, which has no road models, so Apply must be off.
    View->SetCurrentT3dObjectIndex(0);
    TT3dRoadOptionsForm form(nullptr);
    form.SetGrx(View);
    EXPECT_FALSE(form.bnApply->isEnabled());
    form.cbStripeWideAxis->setChecked(true);
    // Exporting still fills the program's table, as it does not depend on the current object
    // having roads.
    form.ExportOptions();
    EXPECT_TRUE(T3dRoadClassOptions()[0].AxisWide);
    View->SetCurrentT3dObjectIndex(1);
    // SetGrx is called again after the current object changes, and Apply is then expected to be
    // on.
    form.SetGrx(View);
    EXPECT_TRUE(form.bnApply->isEnabled());
    form.cbStripeWideOthers->setChecked(true);
    auto* model = dynamic_cast<TProjectRoadModel*>(&Scene()->GetT3dObject(1)->CSectionListSet->GetCSectionList(0));
    ASSERT_NE(model, nullptr);
    // Cleared first, so that finding it true after the click proves that Apply caused the new
    // drawing.
    model->Model().UpdateStreamsR = false;
    // A click on a disabled button does nothing, so this also depends on the check that Apply is
    // enabled.
    form.bnApply->click();
    EXPECT_TRUE(T3dRoadClassOptions()[0].StripeWide);
    EXPECT_TRUE(model->Model().UpdateStreamsR);  // drawn anew with the options
}

// ---------------------------------------------------------------- visibility

TEST_F(T3dDialogs, VisibilityOptionsShowTwelveZonesTheLastBoundedByTheNextValue)
{
    // Fourteen stops from 0 to 130, two more than the dialog shows, so the last visible zone has a
    // following stop.
    TColorScale wide;
    wide.Name = "Fourteen";
    for (int i = 0; i < 14; ++i)
        wide.Add(i * 10.0, {i / 14.0, 0.5, 1 - i / 14.0});
    TColorScale three;
    three.Name = "Three";
    for (int i = 0; i < 3; ++i)
        three.Add(i * 2.5, {1, 0, 0});
    Project->ColorScales = {three, wide};
    View->SetCurrentT3dObjectIndex(1);
    // Index 1 is the long scale. Choosing it also proves that the stored index is used and not the
    // first entry.
    View->GetT3dObjectViewSettings()->Road.Visibility.ColorScaleIndex = 1;
    TT3dVisibilityOptionsForm form(nullptr);
    form.ImportSettings(Project.get(), View);
    ASSERT_EQ(form.coColorScale->currentIndex(), 1);
    // The form is not shown, so isVisible would be false for all its children; isHidden tells
    // whether the swatch itself was hidden.
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(form.Shapes[size_t(i)]->isHidden()) << i;
    // Row 5 of the right grid is zone index 11: it starts at 11 * 10 = 110 and ends at the
    // thirteenth stop, 120.
    EXPECT_EQ(form.sgColorScaleGridR->item(5, 0)->text(), "110.00");
    EXPECT_EQ(form.sgColorScaleGridR->item(5, 2)->text(), "120.00");  // not "Άπειρο"
    // Stop 11 has red 11/14, green 0.5 and blue 3/14. Times 255 these are 200.4, 127.5 and 54.6,
    // rounded to 200, 128 and 55.
    EXPECT_EQ(form.Shapes[11]->palette().color(QPalette::Window), QColor(200, 128, 55));
    // The change of index alone must redraw the preview; ShowColorScale is not called here.
    form.coColorScale->setCurrentIndex(0);
    // The third stop is 2 * 2.5 = 5 and has none after it, so its zone is open-ended.
    EXPECT_EQ(form.sgColorScaleGridL->item(2, 0)->text(), "5.00");
    EXPECT_EQ(form.sgColorScaleGridL->item(2, 2)->text(), QString::fromStdString(TranslateText("Άπειρο")));
    // With three zones, index 3 is the first unused one: its swatch is hidden and the text left by
    // the longer scale is cleared, as it is in the right grid.
    EXPECT_TRUE(form.Shapes[3]->isHidden());
    EXPECT_TRUE(form.sgColorScaleGridL->item(3, 0)->text().isEmpty());
    EXPECT_TRUE(form.sgColorScaleGridR->item(0, 0)->text().isEmpty());
}

TEST_F(T3dDialogs, VisibilityOptionsWriteTheFiveValuesOnlyOnExport)
{
    View->SetCurrentT3dObjectIndex(1);
    // A reference into the live settings, the same ones the form writes, so the checks below see
    // each change at once.
    TT3dVisibilityViewSettings& v = View->GetT3dObjectViewSettings()->Road.Visibility;
    // Starts from the default values, so that Graph is false before the form touches it.
    v = TT3dVisibilityViewSettings{};
    v.ColorScaleIndex = 2;
    TT3dVisibilityOptionsForm form(nullptr);
    form.ImportSettings(Project.get(), View);
    EXPECT_EQ(form.coColorScale->count(), int(Project->ColorScales.size()));
    // The sample needs at least three scales for this index and five for the index 4 chosen below;
    // otherwise the list could not select them.
    EXPECT_EQ(form.coColorScale->currentIndex(), 2);
    form.cbGraph->setChecked(true);
    form.cbOnCamera->setChecked(true);
    form.cbColorScale->setChecked(false);
    form.coColorScale->setCurrentIndex(4);
    form.cbColorScaleContinuous->setChecked(false);
    EXPECT_FALSE(v.Graph);  // Cancel would leave them
    form.ExportSettings();
    EXPECT_TRUE(v.Graph);
    EXPECT_TRUE(v.OnCamera);
    EXPECT_FALSE(v.ColorScale);
    EXPECT_EQ(v.ColorScaleIndex, 4);
    EXPECT_FALSE(v.ColorScaleContinuous);
}

// ---------------------------------------------------------------- object manager

// A road model whose road set the plan does not have.
class TLostRoadModel final : public TT3dRoadModel {
public:
    // The id must not belong to a road set of the sample's plan, because the test needs the lookup
    // by id to fail.
    int32_t RoadSetId() const override { return 987654; }
    // The remaining overrides do nothing or return zero, false or empty values; the test relies on
    // the id alone.
    int32_t RoadHorBuild() const override { return 0; }
    int32_t RoadSecBuild() const override { return 0; }
    void Update1() override {}
    void Update2() override {}
    void SaveToStream(TStream&) const override {}
    void LoadFromStream(TStream&) override {}
    void InvalidateStreams() override {}
    void TransformHalCoordinates(const TT3dObject&) override {}
    bool GetBoundingBox(polyra::vcTAxisAlignedBox3&) const override { return false; }
    int32_t TriangleCount() const override { return 0; }
    std::array<int32_t, 3> Triangle(int32_t) const override { return {}; }
    polyra::vcTVector3 T3dVertex(int32_t) const override { return {}; }
    polyra::vcTVector2 CSectionVertex(int32_t) const override { return {}; }
    int32_t FrameCount() const override { return 0; }
    TT3dRoadFrame GetFrame(double) const override { return {}; }
    bool MarkerValid(int32_t) const override { return false; }
    polyra::vcTMatrix4 MarkerTransform(int32_t) const override { return {}; }
    bool GetPositionOfPoint(const polyra::vcTVector3&, const polyra::vcTVector3&, double&) const override
    {
        return false;
    }
};

TEST_F(T3dDialogs, ObjectManagerListsTheObjectsWithTheirTerrainAndRoads)
{
    TVialtro3d& scene = *Scene();
    TT3dObject* road = scene.GetT3dObject(1);
    TT3dObjectForm form(nullptr);
    // The form takes its project from this field, so it has to be set before UpdateControls fills
    // the table.
    form.Project = Project.get();
    form.UpdateControls();
    ASSERT_EQ(form.sgT3dObjects->rowCount(), 2);
    // The first column counts from 1, so object index 1 is shown as 2.
    EXPECT_EQ(form.sgT3dObjects->item(1, 0)->text(), "2");
    EXPECT_EQ(form.sgT3dObjects->item(1, 1)->text().toStdString(), road->Name);
    EXPECT_EQ(form.sgT3dObjects->item(1, 2)->text().toStdString(), road->Terrain->Name);
    const auto* plan = dynamic_cast<const THoriz*>(Project->Horiz.get());
    // The expected road name is looked up in the plan through the model's road set id,
    // independently of the form.
    const TRoad* planRoad = plan->RoadByRoadSetID(road->CSectionListSet->GetCSectionList(0).RoadSetId());
    ASSERT_NE(planRoad, nullptr);
    EXPECT_EQ(form.sgT3dObjects->item(1, 3)->text().toStdString(), planRoad->Name());
    EXPECT_TRUE(form.sgT3dObjects->item(0, 3)->text().isEmpty());
    // The terrain object is selected: nothing to update or delete.
    EXPECT_EQ(form.T3dObjectIndex, 0);
    EXPECT_FALSE(form.tbUpdate->isEnabled());
    form.sgT3dObjects->setCurrentCell(1, 1);
    EXPECT_EQ(form.T3dObjectIndex, 1);
    EXPECT_TRUE(form.tbUpdate->isEnabled());
    EXPECT_TRUE(form.tbDelete->isEnabled());
    // Only names are chosen.
    form.sgT3dObjects->setCurrentCell(0, 3);
    EXPECT_EQ(form.T3dObjectIndex, 1);
    // A road set the plan lost.
    road->CSectionListSet->CSectionLists.push_back(std::make_unique<TLostRoadModel>());
    form.UpdateControls();
    // A road that is not found is listed with a placeholder after the comma. The backslash keeps
    // the question marks and the bracket from being read as a trigraph.
    EXPECT_EQ(form.sgT3dObjects->item(1, 3)->text().toStdString(), planRoad->Name() + ", <?\?>");
    // Takes the added model out again, so that the scene ends as it was read.
    road->CSectionListSet->CSectionLists.pop_back();
}

TEST_F(T3dDialogs, RenamingToBlanksKeepsTheNameAndARenameMarksTheProjectChanged)
{
    TT3dObject* object = Scene()->GetT3dObject(1);
    const std::string old = object->Name;
    TT3dObjectForm form(nullptr);
    form.Project = Project.get();
    form.UpdateControls();
    // The form is shown because the editor is found below by being visible, which a child of a
    // hidden window can't be.
    form.show();
    // Cleared before the edit, so that a later true can only come from the rename.
    Project->ForceSave = false;
    form.sgT3dObjects->setCurrentCell(1, 1);
    form.sgT3dObjects->editItem(form.sgT3dObjects->item(1, 1));
    ASSERT_TRUE(form.Renaming());
    EXPECT_FALSE(form.tbUpdate->isEnabled());  // while editing
    // Looks for the visible line edit, since a closed editor may still be a child of the table
    // until its deferred deletion.
    const auto editor = [&form]() -> QLineEdit* {
        for (QLineEdit* e : form.sgT3dObjects->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    auto* edit = editor();
    ASSERT_NE(edit, nullptr);
    edit->setText("   ");
    QTest::keyClick(edit, Qt::Key_Return);
    // Return is handled partly through queued events, so they are run before the name and the
    // buttons are checked.
    QApplication::processEvents();
    // A name of blanks alone is refused: the object and its cell keep the old text and the project
    // is not marked as changed.
    EXPECT_EQ(object->Name, old);
    EXPECT_EQ(form.sgT3dObjects->item(1, 1)->text().toStdString(), old);
    EXPECT_FALSE(Project->ForceSave);
    EXPECT_TRUE(form.tbUpdate->isEnabled());
    form.sgT3dObjects->editItem(form.sgT3dObjects->item(1, 1));
    // The first editor has been closed, so the pointer must be fetched again.
    edit = editor();
    ASSERT_NE(edit, nullptr);
    edit->setText(" New road ");
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(object->Name, " New road ");  // untrimmed
    EXPECT_TRUE(Project->ForceSave);         // closing asks to save
}

TEST_F(T3dDialogs, DeletingTheLastObjectKeepsTheSelectionInTheList)
{
    TT3dObjectForm form(nullptr);
    form.Project = Project.get();
    // The view is given too, because the deletion must also move its current object, as checked
    // below.
    form.Grx = View;
    form.UpdateControls();
    form.sgT3dObjects->setCurrentCell(1, 1);
    Project->ForceSave = false;
    form.tbDelete->trigger();
    EXPECT_EQ(Scene()->Count(), 1);
    // The deleted object had index 1 and one object is left, so the selection falls back to 0, the
    // last valid index.
    EXPECT_EQ(form.T3dObjectIndex, 0);  // not past the end
    EXPECT_EQ(form.sgT3dObjects->rowCount(), 1);
    EXPECT_FALSE(form.tbDelete->isEnabled());  // the terrain object is left
    EXPECT_TRUE(Project->ForceSave);
    EXPECT_EQ(View->CurrentT3dObjectIndex(), 0);
    // The terrain object has no roads: its buttons stay off, nothing raises.
    form.tbDelete->trigger();
    EXPECT_EQ(Scene()->Count(), 1);
}

TEST_F(T3dDialogs, AnUpdateTheRoadsRefuseShowsWhyAndRebuildsNothing)
{
    // The sample's road with its profile diagram emptied cannot be rebuilt.
    TT3dObject* object = Scene()->GetT3dObject(1);
    const int32_t roadSet = object->CSectionListSet->GetCSectionList(0).RoadSetId();
    // The diagrams are reached through the road set of the first road model, so the road made
    // invalid is the one the update would rebuild.
    auto* diagrams = dynamic_cast<TDiagrammata*>(Project->Manager->RoadSetById(roadSet)->Diagrammata.get());
    ASSERT_NE(diagrams, nullptr);
    diagrams->ResetDiagram(0, "");
    std::string why;
    // Checks that emptying the diagram really makes the road invalid, and keeps the reason to
    // compare with the message.
    ASSERT_FALSE(Scene()->ValidateRoads({roadSet}, why));
    TT3dObjectForm form(nullptr);
    form.Project = Project.get();
    form.Grx = View;
    form.UpdateControls();
    form.sgT3dObjects->setCurrentCell(1, 1);
    Project->ForceSave = false;
    form.tbUpdate->trigger();
    // Exactly one message, holding the validation's own text: neither a second error nor the
    // success box may follow.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], why);
    // The same pointer as before shows that the object was not replaced.
    EXPECT_EQ(Scene()->GetT3dObject(1), object);
    EXPECT_FALSE(Project->ForceSave);
    EXPECT_TRUE(form.tbUpdate->isEnabled());
}

// ---------------------------------------------------------------- update window

TEST(T3dUpdateWindow, TellsTheStepAndMovesTheBar)
{
    // The window is driven by direct calls, without a scene, so the texts and the bar are tested
    // apart from a rebuild.
    TT3dUpdateForm form(nullptr);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.pbCurrentTask->maximum(), 24);
    form.UpdateT3dObjectCallback(0, 24);
    EXPECT_EQ(form.lbCurrentTask->text().toStdString(), TranslateText("Ανάγνωση δρόμου"));
    // Step 7 has no case of its own in StepText, so it gets the default text shared by the steps
    // between 0 and 22.
    form.UpdateT3dObjectCallback(7, 24);
    EXPECT_EQ(form.pbCurrentTask->value(), 7);
    // The tag is dropped from the shown text.
    EXPECT_EQ(form.lbCurrentTask->text().toStdString().find('#'), std::string::npos);
    // Translating the same tagged key gives the text without its tag, so the label must equal it.
    EXPECT_EQ(form.lbCurrentTask->text().toStdString(), TranslateText("Συναρμογή εδάφους#ShowProgress#"));
    form.UpdateT3dObjectCallback(22, 24);
    EXPECT_EQ(form.lbCurrentTask->text().toStdString(), TranslateText("Δημιουργία τρισδιάστατου δρόμου"));
    form.UpdateT3dObjectCallback(23, 24);
    EXPECT_EQ(form.lbCurrentTask->text().toStdString(), TranslateText("Ολοκλήρωση ενημέρωσης"));
    // The last step tested leaves the bar at 23, one short of its maximum of 24.
    EXPECT_EQ(form.pbCurrentTask->value(), 23);
}

// ---------------------------------------------------------------- looks

TEST_F(T3dDialogs, TheDialogsLook)
{
    // The road object is made current, so that Apply is enabled and the visibility settings are
    // those of an object with roads.
    View->SetCurrentT3dObjectIndex(1);
    {
        TT3dRoadOptionsForm form(nullptr);
        form.SetGrx(View);
        form.show();
        // The pending layout and paint events are run first, so that the picture is taken of a
        // finished window.
        QApplication::processEvents();
        EXPECT_TRUE(testing::WidgetMatchesGolden(form, "t3d_road_options_form"));
    }
    {
        TT3dVisibilityOptionsForm form(nullptr);
        form.ImportSettings(Project.get(), View);
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(testing::WidgetMatchesGolden(form, "t3d_visibility_options_form"));
    }
    {
        TT3dObjectForm form(nullptr);
        form.Project = Project.get();
        form.UpdateControls();
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(testing::WidgetMatchesGolden(form, "t3d_object_form"));
    }
    {
        TT3dUpdateForm form(nullptr);
        // A fixed step gives the same text and the same bar length, 9 of 24, at each run.
        form.UpdateT3dObjectCallback(9, 24);
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(testing::WidgetMatchesGolden(form, "t3d_update_form"));
    }
}

TEST_F(T3dDialogs, NoGreekIsLeftInTheEnglishDialogs)
{
    // The translations must be loaded before a form is made, because the forms translate their
    // texts as they are built.
    ASSERT_TRUE(LoadTranslations(Root / "resources" / "i18n" / "i18n.txt"));
    SetTranslationLanguages("EL", "EN");
    View->SetCurrentT3dObjectIndex(1);
    std::vector<std::pair<std::string, QString>> texts;
    {
        TT3dRoadOptionsForm form(nullptr);
        testing::CollectWidgetTexts(form, texts);
    }
    {
        TT3dVisibilityOptionsForm form(nullptr);
        form.ImportSettings(Project.get(), View);
        // Chooses the first scale, so that the preview and the column of zone ends read below are
        // those of a known entry.
        form.coColorScale->setCurrentIndex(0);
        testing::CollectWidgetTexts(form, texts);
        // Table items are not widgets, so the ends of the zones are added by hand; the open end is
        // a translated word.
        for (int r = 0; r < 6; ++r)
            texts.emplace_back("grid", form.sgColorScaleGridL->item(r, 2)->text());
    }
    {
        TT3dObjectForm form(nullptr);
        form.Project = Project.get();
        form.UpdateControls();
        testing::CollectWidgetTexts(form, texts);
        // The column headers and the two actions below are not widgets either, so their texts are
        // added one by one.
        for (int c = 0; c < 4; ++c)
            texts.emplace_back("header", form.sgT3dObjects->horizontalHeaderItem(c)->text());
        texts.emplace_back("tbUpdate", form.tbUpdate->text());
        texts.emplace_back("tbDelete", form.tbDelete->text());
    }
    {
        TT3dUpdateForm form(nullptr);
        // One index for each of the four texts of StepText; 5 stands for the default.
        for (int32_t i : {0, 5, 22, 23}) {
            form.UpdateT3dObjectCallback(i, 24);
            testing::CollectWidgetTexts(form, texts);
        }
    }
    // The success message appears in a box and not in a form, so its translation is added
    // directly.
    texts.emplace_back("message", QString::fromStdString(TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία.")));
    // The texts are already collected as strings, so the translations can go before the checks.
    FreeTranslations();
    for (const auto& [name, text] : texts)
        if (name != "coColorScale") {  // the project's own scale names
            // The failure output gives the widget's name and its text, which is enough to find the
            // missing translation.
            EXPECT_FALSE(testing::HasGreek(text)) << name << ": " << text.toStdString();
        }
}

}  // namespace
}  // namespace vialtro
