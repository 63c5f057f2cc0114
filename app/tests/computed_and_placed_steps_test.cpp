// The commands that compute something for the user or place an item with
// the mouse, given through the windows of the started program on the
// sample of its language. A command that changes what Save writes is one
// step of its own name (Edit > Undo takes it back exactly) and Close asks;
// a command that changes nothing leaves no step and Close does not ask.
// The sight-distance window computed the needed lengths and kept them with
// the road without a step (Exit asked, Undo greyed).
#include "road/road.h"

#include "app/tests/command_checks.h"
#include "app/tests/started_program_fixture.h"

#include "app/main_form.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"
#include "parcels/ergo/kthm_ergo.h"
#include "parcels/items/kthma.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/select_road_form.h"
#include "profile/model/lse.h"
#include "profile/model/lse_texniko.h"
#include "profile/model/mandatory_point.h"
#include "profile/ui/lse_form.h"
#include "road/horiz.h"
#include "ui/tests/dialog_watch.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;


struct ComputedAndPlacedSteps : ::testing::TestWithParam<const char*> {
    TStartedProgram Program{TStartedProgram::InLanguage(GetParam())};
    TMainForm* Form = nullptr;
    fs::path File;

    void SetUp() override { ASSERT_TRUE(Program.Started); }
    std::string SampleName() const { return std::string(GetParam()) == "EN" ? "Sample_EN.qzw" : "Sample.qzw"; }
    void Open()
    {
        Form = MainFormList.front();
        File = Program.Root / SampleName();
        fs::copy_file(TStartedProgram::SourceSample(SampleName()), File, fs::copy_options::overwrite_existing);
        Form->show();
        ASSERT_TRUE(Form->DoLoadFile(File));
        Form->InitializeProject();
        Show("mi_ShowOriz");
    }
    TCommonForm* Show(const char* Shower)
    {
        Form->Action(Shower)->trigger();
        QApplication::processEvents();
        return Form->CurrentWorkspace();
    }
    TOrizForm* Plan() { return dynamic_cast<TOrizForm*>(Show("mi_ShowOriz")); }
    TLseForm* Profile() { return dynamic_cast<TLseForm*>(Show("tlbLse")); }
    // The sample's first road, current in the plan.
    void CurrentRoad()
    {
        TOrizForm* plan = Plan();
        TRoad* road = dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList.front().get();
        plan->Grx()->ClearSelected();
        plan->Grx()->SetCurrentItem(road);
    }
    // The entry of the work window shown by Shower, given with every dialog
    // it opens accepted.
    void Run(const char* Shower, const char* Name)
    {
        TCommonForm* work = Show(Shower);
        ASSERT_NE(work, nullptr);
        QAction* entry = EntryOf(*work, Name);
        ASSERT_NE(entry, nullptr) << Name;
        ASSERT_TRUE(entry->isEnabled()) << Name;
        TAcceptDialogs accept;
        entry->trigger();
        QApplication::processEvents();
    }
    bool CloseAsks() { return Program.CloseAsks(*Form); }
    // File > Close at the end, which asks nothing.
    void CloseWithoutQuestion()
    {
        Program.Messages.clear();
        Program.Answers = {mrNo};
        Form->Action("mi_CloseFile")->trigger();
        EXPECT_EQ(Program.Messages, std::vector<std::string>{}) << "Close asked about a project left as it was";
        Program.Answers.clear();
        if (Form->Project)
            Form->CloseFile(false);
    }
};

// One computing entry of the plan's sight-distance menu: run on the
// sample, then run again after a save, where it finds what it found.
struct TComputingEntry {
    const char* Name;
    const char* Caption;  // the step's name, untranslated
    bool ChangesTheSample;
};

TEST_P(ComputedAndPlacedSteps, ASightComputationIsAStepOfItsNameWhenItChangesTheFileAndNoneWhenItDoesNot)
{
    const std::vector<TComputingEntry> entries = {
        {"mi_VisibilityLengths", "Μήκη Ορατότητας", true},
        {"mi_CalcVisibilityCurves", "Απαιτούμενος Πλευρικός Ελεύθερος Χώρος", true},
        {"mi_CalcAvailableVisibility", "Υφιστάμενο Μήκος Ορατότητας", false},
        {"mi_UncalcVisibility", "Διαγραφή Υπολογισμένων Αποτελεσμάτων", false},
    };
    for (const TComputingEntry& e : entries) {
        SCOPED_TRACE(e.Name);
        ASSERT_NO_FATAL_FAILURE(Open());
        TUndo& history = *Form->Project->OrizUndo;
        const auto file = BlockDigests(*Form->Project);
        const std::vector<std::string> steps = history.UndoCaptions();
        CurrentRoad();
        ASSERT_NO_FATAL_FAILURE(Run("mi_ShowOriz", e.Name));
        const std::string changed = ChangedBlocks(file, BlockDigests(*Form->Project));
        EXPECT_EQ(!changed.empty(), e.ChangesTheSample) << changed;
        if (e.ChangesTheSample) {
            ASSERT_EQ(history.UndoCaptions().size(), steps.size() + 1) << "a computation kept is a step";
            EXPECT_EQ(history.UndoCaptions().front(), TranslateText(e.Caption));
            EXPECT_TRUE(Form->Action("mi_Undo")->isEnabled());
            EXPECT_TRUE(CloseAsks());
            Form->Action("mi_Undo")->trigger();
            QApplication::processEvents();
            EXPECT_EQ(ChangedBlocks(file, BlockDigests(*Form->Project)), "") << "Undo gives the road back as it was";
            EXPECT_FALSE(Form->Project->Modified());
            EXPECT_FALSE(CloseAsks());
            Form->Action("mi_Redo")->trigger();
            QApplication::processEvents();
            EXPECT_NE(ChangedBlocks(file, BlockDigests(*Form->Project)), "");
            // Saved, the same computation again finds what it found.
            ASSERT_TRUE(Form->SaveFile());
            const auto saved = BlockDigests(*Form->Project);
            const std::vector<std::string> before = history.UndoCaptions();
            CurrentRoad();
            ASSERT_NO_FATAL_FAILURE(Run("mi_ShowOriz", e.Name));
            EXPECT_EQ(ChangedBlocks(saved, BlockDigests(*Form->Project)), "");
            EXPECT_EQ(history.UndoCaptions(), before) << "a computation that changed nothing is no step";
        } else {
            EXPECT_EQ(history.UndoCaptions(), steps) << "a computation that changed nothing is no step";
        }
        CloseWithoutQuestion();
    }
}

// The results of a computation deleted: a step of the deletion's name,
// which Undo gives back.
TEST_P(ComputedAndPlacedSteps, DeletingTheComputedSightResultsIsAStepThatUndoGivesBack)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TUndo& history = *Form->Project->OrizUndo;
    CurrentRoad();
    ASSERT_NO_FATAL_FAILURE(Run("mi_ShowOriz", "mi_VisibilityLengths"));
    ASSERT_TRUE(Form->SaveFile());
    const auto computed = BlockDigests(*Form->Project);
    const size_t steps = history.UndoCaptions().size();
    CurrentRoad();
    ASSERT_NO_FATAL_FAILURE(Run("mi_ShowOriz", "mi_UncalcVisibility"));
    EXPECT_NE(ChangedBlocks(computed, BlockDigests(*Form->Project)), "");
    ASSERT_EQ(history.UndoCaptions().size(), steps + 1);
    EXPECT_EQ(history.UndoCaptions().front(), TranslateText("Διαγραφή Υπολογισμένων Αποτελεσμάτων"));
    EXPECT_TRUE(CloseAsks());
    Form->Action("mi_Undo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChangedBlocks(computed, BlockDigests(*Form->Project)), "");
    CloseWithoutQuestion();
}

// Calculate Swept Paths kept the tracks it drew with the road without a
// step: the Undo after it took back the step before, and the tracks stayed.
// It is one step of its name, and so is Delete all > Swept Paths.
TEST_P(ComputedAndPlacedSteps, SweptPathsCalculatedAndDeletedAreStepsOfTheirNames)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TUndo& history = *Form->Project->OrizUndo;
    const auto file = BlockDigests(*Form->Project);
    const std::vector<std::string> steps = history.UndoCaptions();
    CurrentRoad();
    {
        // The vehicle window's OK, with the library's vehicle it proposes.
        int vehicles = -1;
        TEachDialogShown okVehicle([&vehicles](QDialog& d) {
            if (auto* list = d.findChild<QListWidget*>("CarList"))
                vehicles = list->count();
            if (auto* ok = d.findChild<QPushButton*>("Button2"))
                ok->click();
        });
        QAction* entry = EntryOf(*Show("mi_ShowOriz"), "mi_CalcSweptBoth");
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QApplication::processEvents();
        ASSERT_GT(vehicles, 0) << "the vehicle window offers the library's vehicles";
    }
    const auto computed = BlockDigests(*Form->Project);
    ASSERT_NE(ChangedBlocks(file, computed), "") << "the swept paths are kept with the road";
    ASSERT_EQ(history.UndoCaptions().size(), steps.size() + 1) << "a computation kept is a step";
    EXPECT_EQ(history.UndoCaptions().front(), TranslateText("Υπολογισμός Τροχιών"));
    EXPECT_TRUE(CloseAsks());
    Form->Action("mi_Undo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChangedBlocks(file, BlockDigests(*Form->Project)), "") << "Undo gives the road back without its tracks";
    Form->Action("mi_Redo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChangedBlocks(computed, BlockDigests(*Form->Project)), "") << "Redo gives the tracks back";

    CurrentRoad();
    ASSERT_NO_FATAL_FAILURE(Run("mi_ShowOriz", "mi_delSweptPaths"));
    EXPECT_EQ(ChangedBlocks(file, BlockDigests(*Form->Project)), "") << "the tracks are gone";
    ASSERT_EQ(history.UndoCaptions().size(), steps.size() + 2);
    EXPECT_EQ(history.UndoCaptions().front(), TranslateText("Διαγραφή Τροχιών"));
    Form->Action("mi_Undo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChangedBlocks(computed, BlockDigests(*Form->Project)), "") << "Undo gives the tracks back";
    // With no tracks left, the deletion changes nothing and is no step.
    Form->Action("mi_Redo")->trigger();
    QApplication::processEvents();
    const std::vector<std::string> after = history.UndoCaptions();
    CurrentRoad();
    ASSERT_NO_FATAL_FAILURE(Run("mi_ShowOriz", "mi_delSweptPaths"));
    EXPECT_EQ(history.UndoCaptions(), after) << "a deletion of nothing is no step";
    Form->CloseFile(false);
}

// Profile > New Structure showed "Input form" with no prompt, and the
// structure a click placed was no step: Undo took back the step before it.
// Given up with Esc, it still took a number from the project's counter. It
// now says where to click, is one step of its name that Undo and Redo take
// back and give back byte for byte, and the step keeps the structures'
// records: Delete All > Structures after it (which freed the structure a
// step held) and Undo of both give the profile back as its file holds it.
TEST_P(ComputedAndPlacedSteps, ANewStructureIsAStepOfItsNameThatOwnsWhatItRecords)
{
    for (const char* entry : {"mi_InsertTexniko", "bt_LseNewTexniko"})
        for (const bool giveUp : {true, false}) {
            SCOPED_TRACE(std::string(entry) + (giveUp ? " given up" : " placed"));
            ASSERT_NO_FATAL_FAILURE(Open());
            TLseForm* profile = Profile();
            ASSERT_NE(profile, nullptr);
            ASSERT_NE(profile->Lse, nullptr);
            TLse& lse = *profile->Lse;
            TUndo* history = profile->GetUndo();
            ASSERT_NE(history, nullptr);
            const auto file = BlockDigests(*Form->Project);
            const std::vector<std::string> steps = history->UndoCaptions();
            const int64_t structures = lse.Texnika.Count();
            const int64_t nextID = Form->Project->Manager->MaxTexnikoID;
            ASSERT_NO_FATAL_FAILURE(Run("tlbLse", entry));
            ASSERT_EQ(profile->MouseFunc(), 401) << "the structure is placed by a click";
            EXPECT_EQ(profile->CurrentMsgArray()[2].s,
                      TranslateText("Επιλέξτε τη θέση του τεχνικού (το μέσο της διατομής του)"))
                << "the command says where to click";
            QWidget* control = profile->PolyraControl;
            const QPoint at(control->width() / 2, control->height() / 3);
            QTest::mouseMove(control, at);
            if (giveUp) {
                QTest::keyClick(control, Qt::Key_Escape);
                QApplication::processEvents();
                EXPECT_EQ(profile->MouseFunc(), 0);
                EXPECT_EQ(lse.Texnika.Count(), structures);
                EXPECT_EQ(history->UndoCaptions(), steps);
                EXPECT_EQ(ChangedBlocks(file, BlockDigests(*Form->Project)), "") << "given up, it leaves no mark";
                CloseWithoutQuestion();
                continue;
            }
            // Where the click falls, before the Messages window that says
            // what was made takes its room.
            double wx = 0, wy = 0;
            profile->Grx()->PixelToWorld(at.x(), at.y(), wx, wy);
            QTest::mouseClick(control, Qt::LeftButton, {}, at);
            QApplication::processEvents();
            EXPECT_EQ(profile->MouseFunc(), 0);
            ASSERT_EQ(lse.Texnika.Count(), structures + 1);
            const TLseTexniko& made = *lse.Texnika.Last();
            EXPECT_NEAR(made.KmPos(), wx, 1e-6) << "placed where clicked";
            EXPECT_NEAR(made.BaseAltitude(), wy - made.fHeight / 2, 1e-6) << "the click is the section's middle";
            EXPECT_EQ(made.ID(), nextID) << "the structure takes the counter's next number";
            ASSERT_EQ(history->UndoCaptions().size(), steps.size() + 1);
            EXPECT_EQ(history->UndoCaptions().front(), TranslateText("Νέο τεχνικό"));
            // Messages say what was made: the structure's name and station
            // (the click's, from the road set's start).
            const std::string station = StationTextDec(made.KmPos() + lse.StartKilometer());
            const std::string said =
                std::string(GetParam()) == "EN"
                    ? "New structure \"" + made.Name() + "\" at station " + station + "."
                    : "Νέο τεχνικό «" + made.Name() + "» στη Χ.Θ. " + station + ".";
            EXPECT_NE(Plan()->MessagesText().find(said), std::string::npos) << Plan()->MessagesText();
            Show("tlbLse");
            EXPECT_TRUE(CloseAsks());
            const auto placed = BlockDigests(*Form->Project);
            ASSERT_NE(ChangedBlocks(file, placed), "");

            Form->Action("mi_Undo")->trigger();
            QApplication::processEvents();
            EXPECT_EQ(lse.Texnika.Count(), structures);
            EXPECT_EQ(ChangedBlocks(file, BlockDigests(*Form->Project)), "") << "Undo gives the profile back";
            EXPECT_FALSE(CloseAsks());
            Form->Action("mi_Redo")->trigger();
            QApplication::processEvents();
            EXPECT_EQ(ChangedBlocks(placed, BlockDigests(*Form->Project)), "") << "Redo gives the structure back";

            // Delete All > Structures frees every structure: the steps before
            // it keep their records, and Undo of both gives the file back.
            ASSERT_NO_FATAL_FAILURE(Run("tlbLse", "mi_DelAllTexnika"));
            EXPECT_TRUE(lse.Texnika.Empty());
            ASSERT_EQ(history->UndoCaptions().size(), steps.size() + 2);
            EXPECT_EQ(history->UndoCaptions().front(),
                      TranslateText("Διαγραφή Όλων") + " " + TranslateText("Τεχνικών"));
            const auto deleted = BlockDigests(*Form->Project);
            Form->Action("mi_Undo")->trigger();
            QApplication::processEvents();
            EXPECT_EQ(ChangedBlocks(placed, BlockDigests(*Form->Project)), "") << "Undo gives every structure back";
            Form->Action("mi_Undo")->trigger();
            QApplication::processEvents();
            EXPECT_EQ(ChangedBlocks(file, BlockDigests(*Form->Project)), "");
            EXPECT_FALSE(CloseAsks());
            Form->Action("mi_Redo")->trigger();
            Form->Action("mi_Redo")->trigger();
            QApplication::processEvents();
            EXPECT_EQ(ChangedBlocks(deleted, BlockDigests(*Form->Project)), "");
            Form->CloseFile(false);
        }
}

// Plan > Parcels > New Parcel drawn with the mouse finished without a
// word: Messages say what was made and its area (the corners' shoelace
// area, about 30 m x 40 m), in the interface's language.
TEST_P(ComputedAndPlacedSteps, ANewParcelSaysInMessagesWhatWasMade)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrizForm* plan = Plan();
    ASSERT_NE(plan, nullptr);
    auto* work = dynamic_cast<parcels::TKthmErgo*>(Form->Project->KthmErgo.get());
    ASSERT_NE(work, nullptr);
    TGrx& view = *plan->Grx();
    const double cx = 1000, cy = 1000;
    view.SetExtents(cx - 100, cx + 100, cy - 100, cy + 100);
    QWidget* control = plan->PolyraControl;
    control->repaint();
    QApplication::processEvents();
    const size_t parcels0 = work->Kthmata().size();
    plan->Command("mi_NewKthma")->trigger();
    QApplication::processEvents();
    ASSERT_NE(plan->MouseFunc(), 0);
    // The corners where the clicks fall, and the area they enclose by the
    // shoelace formula.
    std::vector<std::pair<double, double>> corners;
    for (const auto& [dx, dy] : std::vector<std::pair<double, double>>{{-15, -20}, {15, -20}, {15, 20}, {-15, 20}}) {
        double px = 0, py = 0;
        view.WorldToPixel(cx + dx, cy + dy, px, py);
        const QPoint at(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
        double wx = 0, wy = 0;
        view.PixelToWorld(at.x(), at.y(), wx, wy);
        corners.emplace_back(wx, wy);
        QTest::mouseMove(control, at);
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
    }
    double twice = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& [x1, y1] = corners[i];
        const auto& [x2, y2] = corners[(i + 1) % corners.size()];
        twice += x1 * y2 - x2 * y1;
    }
    char area[32];
    std::snprintf(area, sizeof area, "%.2f", std::abs(twice) / 2);
    QTest::keyClick(control, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(work->Kthmata().size(), parcels0 + 1);
    const parcels::TKthma& made = *work->Kthmata().back();
    ASSERT_TRUE(made.Name().empty()) << "a new parcel has no name yet";
    const std::string said = std::string(GetParam()) == "EN" ? std::string("New parcel: area ") + area + " m²."
                                                             : std::string("Νέο κτήμα: εμβαδό ") + area + " m².";
    EXPECT_NE(plan->MessagesText().find(said), std::string::npos) << plan->MessagesText();
    Form->CloseFile(false);
}

// Plan > Printing > Pages to New Drawing (and Print Pages to a PDF File)
// asked for the file in the program's working folder: each starts in the
// project's folder, as the program's other file questions do.
TEST_P(ComputedAndPlacedSteps, ThePagesFileQuestionsStartInTheProjectsFolder)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrizForm* plan = Plan();
    ASSERT_NE(plan, nullptr);
    plan->AskSaveFileName = nullptr;
    const bool remembered = RememberLastExportDir;
    RememberLastExportDir = false;
    for (const char* entry : {"mi_PrintToDrawing", "mi_PrintPdf2"}) {
        SCOPED_TRACE(entry);
        std::vector<std::string> folders;
        TEachShown<QFileDialog> cancel([&](QFileDialog& d) {
            folders.push_back(d.directory().absolutePath().toStdString());
            d.reject();
        });
        QAction* a = plan->findChild<QAction*>(entry);
        ASSERT_NE(a, nullptr);
        a->trigger();
        QApplication::processEvents();
        ASSERT_EQ(folders.size(), 1u) << "the command asks for its file";
        EXPECT_EQ(fs::path(folders[0]), fs::canonical(File.parent_path()));
    }
    RememberLastExportDir = remembered;
    Form->CloseFile(false);
}

// File > Export > Road to KML with no road picked said "You must select a
// road." and stopped: it offers the choice of the project's roads, and the
// road chosen is written.
TEST_P(ComputedAndPlacedSteps, RoadToKmlWithNothingPickedOffersTheChoiceOfARoad)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrizForm* plan = Plan();
    ASSERT_NE(plan, nullptr);
    plan->Grx()->ClearSelected();
    plan->Grx()->SetCurrentItem(nullptr);
    const fs::path kml = Program.Root / "road.kml";
    plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return kml.string(); };
    int choices = 0;
    plan->ExecDialog = [&](QDialog& d) {
        choices += dynamic_cast<TSelectRoadForm*>(&d) != nullptr;
        return static_cast<int>(QDialog::Accepted);
    };
    Program.Messages.clear();
    plan->findChild<QAction*>("mi_ExportKML")->trigger();
    QApplication::processEvents();
    plan->ExecDialog = nullptr;
    plan->ChooseFile = nullptr;
    EXPECT_EQ(choices, 1) << "the roads are offered";
    EXPECT_EQ(std::find(Program.Messages.begin(), Program.Messages.end(), TranslateText("Πρέπει να επιλέξετε ένα δρόμο.")),
              Program.Messages.end());
    ASSERT_TRUE(fs::exists(kml));
    EXPECT_GT(fs::file_size(kml), 0u);
    Form->CloseFile(false);
}

INSTANTIATE_TEST_SUITE_P(Interface, ComputedAndPlacedSteps, ::testing::Values("EL", "EN"),
                         [](const ::testing::TestParamInfo<const char*>& I) { return std::string(I.param); });

}  // namespace
}  // namespace vialtro::testing
