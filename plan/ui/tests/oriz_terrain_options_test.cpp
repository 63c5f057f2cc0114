// The plan window's terrain options: both menu entries, the dialog bound to
// the plan view's and the print job's settings of the sample's terrains,
// the printing entry opened on the current terrain's printing page, and a
// confirmed edit that reaches the plan view's settings.
#include "road/road_pi.h"
#include "road/road.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"
#include "plan/printing.h"
#include "plan/terrain_set_view_settings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_options_form.h"
#include "terrain/ui/terrain_options_frames.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_terrain_options.h"
#include "plan/ui/oriz_form_road_to_terrain.h"
#include "view3d/road/ui/road_to_terrain_form.h"
#include "core/message_box.h"
#include "road/horiz.h"
#include "diagrams/model/diagrammata.h"
#include "document/project_models.h"
#include "sections/project/sec_project_model.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <optional>

using namespace vialtro;

namespace {

// Opens the terrain options over the sample's plan view and converts a road into a new terrain,
// with callbacks in place of the dialogs' modal runs. The options test reads which page comes up,
// then edits a setting and follows it to the plan view. The conversion fixtures build on the same
// setup and add a recording message handler and a fixed choice of road. What a project contains
// depends on program-wide registries, so these are filled before the base setup and restored after
// the base teardown.
class OrizTerrainOptions : public vialtro::testing::TOrizSampleTest {
protected:
    // The project gets its print pages, as in the program.
    static void SetUpTestSuite()
    {
        // Must come before the base suite setup, so that the host is registered by the time the
        // sample is prepared.
        RegisterPrintPagesHost();
        TOrizSampleTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        TOrizSampleTest::TearDownTestSuite();
        // Cleared after the base teardown, so the print pages stay registered while the suite is
        // taken down and do not reach suites that run later.
        ProjectModelRegistry().PrintPages = nullptr;
        PlanContentsHooks().PrintPages = nullptr;
    }
    // Read when the fixture is constructed. GoogleTest makes a new fixture object for each test,
    // so this is the value from just before the test.
    std::string OldSection = TerrainOptionsActiveSection;
    void TearDown() override
    {
        TerrainOptionsActiveSection = OldSection;
        TOrizSampleTest::TearDown();
    }
};

TEST_F(OrizTerrainOptions, BothEntriesOpenTheDialogOverThePlanViewAndThePrintingPageOfTheCurrentTerrain)
{
    QAction* options = Form->findChild<QAction*>("mi_TerrainSettings");
    QAction* printing = Form->findChild<QAction*>("mi_TerrainPrintPrefs");
    ASSERT_NE(options, nullptr);
    ASSERT_NE(printing, nullptr);
    EXPECT_EQ(options->text().toStdString(), TranslateText("Επιλογές Εδάφους"));
    EXPECT_EQ(printing->text().toStdString(), TranslateText("Προδιαγραφές Εκτύπωσης Εδάφους"));

    auto& set = dynamic_cast<TTerrainSet&>(*Project->TerrainSet);
    ASSERT_NE(set.CurrentTerrain, nullptr);
    auto* view = dynamic_cast<TGrxOriz*>(Form->Grx());
    ASSERT_NE(view, nullptr);
    // A reference into the view's own settings, so the last check sees what the dialog wrote; the
    // flag below is a copy of the starting value.
    TTerrainViewSettings& shown = view->ViewVars.TerrainSet->Terrain.GetViewSettings(set.CurrentTerrain);
    const bool triangles = shown.Triangles;

    std::string opened;
    // The callback takes the place of running the dialog: it notes the page that was opened and
    // rejects.
    ShowTerrainOptions(*Form, true, [&](TOptionsForm& Dialog) {
        opened = Dialog.GetActiveSection();
        return int(QDialog::Rejected);
    });
    // A section is named by its path of translated captions joined with dots, ending in the
    // terrain's name.
    EXPECT_EQ(opened, TranslateText("Έδαφος") + "." + TranslateText("Εμφάνιση") + "." + TranslateText("Εκτύπωση") +
                          "." + set.CurrentTerrain->Name);

    // The remembered section decides which page the general entry opens, so it is set to the plan
    // view page of the current terrain.
    TerrainOptionsActiveSection = TranslateText("Έδαφος") + "." + TranslateText("Εμφάνιση") + "." +
                                  TranslateText("Οριζοντιογραφία") + "." + set.CurrentTerrain->Name;
    ShowTerrainOptions(*Form, false, [&](TOptionsForm& Dialog) {
        auto* page = dynamic_cast<TOptionsTabFrame*>(Dialog.SelectedFrame());
        // A fatal ASSERT returns without a value and cannot be used in a callback that returns
        // int, so null pointers are handled by EXPECT and the conditions that follow.
        EXPECT_NE(page, nullptr);
        auto* elements = page ? dynamic_cast<TTerrainOptionsViewElementsFrame*>(
                                    page->Frames.at(size_t(page->CurrentTab())))
                              : nullptr;
        EXPECT_NE(elements, nullptr);
        if (elements) {
            // Compares addresses: the page has to be bound to this very settings object, not to
            // one with equal values.
            EXPECT_EQ(elements->Settings, &shown);
            elements->cbTriangles->click();
        }
        // Presses the real OK button so that its handler runs, then hands back the result the
        // dialog has set.
        Dialog.bnOk->click();
        return Dialog.result();
    });
    // Compared with the opposite of the starting value, so the test holds whichever way the sample
    // has the flag.
    EXPECT_EQ(shown.Triangles, !triangles);
}

}  // namespace

namespace {

// Roads to terrain from the terrain menu: the road picked becomes a new
// terrain after the dialog's OK, with the success message; a road without
// cross sections is refused with its message before any dialog.
class OrizRoadToTerrain : public OrizTerrainOptions {
protected:
    void SetUp() override
    {
        // A copy of the whole registry, taken before anything is added, so TearDown can undo the
        // registrations in one assignment.
        Saved = ProjectModelRegistry();
        // Without these two registrations the picked road has no cross sections, which is the case
        // the derived fixture needs.
        if (WithSections) {
            RegisterSectionSet(ProjectModelRegistry());
            RegisterDiagrams(ProjectModelRegistry());
        }
        OrizTerrainOptions::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return ButtonResult(TMsgButton::OK);
        });
        Plan = dynamic_cast<THoriz*>(Project->Horiz.get());
        ASSERT_NE(Plan, nullptr);
        ASSERT_GT(Plan->Count(), 0);
        // Replaces the road selection and always answers with the plan's first road, which is why
        // the plan must hold at least one.
        Form->SelectRoad = [this](const std::vector<TRoad*>&, bool) {
            return std::optional<TRoadSelection>(TRoadSelection{Plan->Road(0), false});
        };
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Old);
        OrizTerrainOptions::TearDown();
        // Restored last, after the base teardown has run with the registry still filled.
        ProjectModelRegistry() = Saved;
    }
    // Runs the command, OK in the dialog; whether the dialog came.
    bool Convert()
    {
        bool shown = false;
        // Returning true stands for OK. If the road is refused first, the callback never runs and
        // shown stays false.
        ConvertRoadToTerrain(*Form, [&](TRoadToTerrainForm& Dialog) {
            shown = true;
            EXPECT_EQ(Dialog.cmGround->currentText().toStdString(), Set().CurrentTerrain->Name);
            return true;
        });
        return shown;
    }
    TTerrainSet& Set() { return dynamic_cast<TTerrainSet&>(*Project->TerrainSet); }
    bool WithSections = true;
    TProjectModelRegistry Saved;
    TMessageBoxHandler Old;
    std::vector<std::string> Boxes;
    THoriz* Plan = nullptr;
};

class OrizRoadToTerrainWithoutSections : public OrizRoadToTerrain {
protected:
    void SetUp() override
    {
        // Set before the parent's SetUp, which reads the flag; setting it in the test body would
        // be too late.
        WithSections = false;
        OrizRoadToTerrain::SetUp();
    }
};

TEST_F(OrizRoadToTerrain, TheRoadPickedBecomesANewTerrainWithTheSuccessMessage)
{
    QAction* convert = Form->findChild<QAction*>("mi_ConvertRoadToTerrain");
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->text().toStdString(), TranslateText("Μετατροπή σε Έδαφος"));
    // Also the index of the new terrain, which is added at the end: with one terrain before, the
    // new one is number 1.
    const int32_t before = Set().Count();
    EXPECT_TRUE(Convert());
    ASSERT_EQ(Set().Count(), before + 1);
    // Comparing the whole list also proves that no other message came up.
    EXPECT_EQ(Boxes, (std::vector<std::string>{TranslateText("Η μετατροπή σε έδαφος έγινε με επιτυχία.")}));
    EXPECT_GT(Set().GetTerrain(before)->TriangleCount(), 100);
}

TEST_F(OrizRoadToTerrainWithoutSections, ARoadWithoutCrossSectionsIsRefusedBeforeAnyDialog)
{
    const int32_t before = Set().Count();
    // False means the dialog callback was never reached; the unchanged count and the single
    // message below complete the refusal.
    EXPECT_FALSE(Convert());
    EXPECT_EQ(Set().Count(), before);
    EXPECT_EQ(Boxes, (std::vector<std::string>{TranslateText("Ο επιλεγμένος δρόμος δεν έχει διατομές.")}));
}

}  // namespace
