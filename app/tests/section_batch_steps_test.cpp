// The batch commands of the sections window (Sections > Batch Operations),
// each run on every section of the sample's main road: the benches, walls,
// subgrade and foundation works, the linings, the drawings assigned, the
// slopes rounded, the lines cut or managed, the visibility improved, the
// ground from cross slopes. Only the batch computation and the section
// management recorded their run; the others changed the sections with no
// step (nothing that Undo could take back, and the history of each section
// they reached was wiped, the shown section's too). Each run is now one step
// of its command's name that Undo and Redo give back as Save wrote the file;
// a run that changes nothing records no step and marks nothing. Every
// command the batch menu registers is a row, or is named below with why it
// is not.
#include "road_rooms.h"
#include "sample_window_fixture.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "sections/batch/batch_commands.h"
#include "sections/batch/dia_select_form.h"
#include "sections/batch/maz_mso_form.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "ui/workwindow/section_commands.h"

#include <QPushButton>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

struct SectionBatchSteps : SampleWindow {
    SectionBatchSteps() { RegisterRoadRooms(); }
    ~SectionBatchSteps() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
    }
    TDiaForm* ShowSections()
    {
        const TRoadSet* main = nullptr;
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == "Κεντρικός άξονας")
                main = set.get();
        if (!main)
            return nullptr;
        Form->tlbSecTag = main->Id;
        Form->tlbSecIsComp = false;
        Form->Action("tlbSec")->trigger();
        PumpEvents();
        return dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    }
    std::map<std::string, std::string> Saved() const
    {
        std::map<std::string, std::string> blocks;
        for (const TProject::TSavedBlock& b : Form->Project->SavedBlocks())
            blocks[b.Name + " " + std::to_string(b.Index)] =
                std::to_string(b.Size) + std::string(b.Digest.begin(), b.Digest.end());
        return blocks;
    }
};

// The window's menu entry of the registered command Name, as the user
// chooses it (the history guard sees it).
void RunEntry(TDiaForm& Window, const std::string& Name)
{
    QAction* entry = nullptr;
    for (QAction* a : Window.findChildren<QAction*>())
        if (!entry && a->property("secCommand").toString().toStdString() == Name)
            entry = a;
    ASSERT_NE(entry, nullptr) << Name;
    ASSERT_TRUE(entry->isEnabled()) << Name;
    entry->trigger();
}

// The batch dialog's run on every section, as the user clicks its run
// button with the list as it opens (every section chosen), then Close.
int RunOnEverySection(QDialog& Dialog)
{
    Dialog.show();
    SampleWindow::PumpEvents();
    QPushButton* run = nullptr;
    if (auto* list = dynamic_cast<TD_DiaSelectForm*>(&Dialog))
        run = list->CalcBtn;
    else if (auto* mso = dynamic_cast<TD_MazMSOForm*>(&Dialog))
        run = mso->CalcBtn;
    else
        run = Dialog.findChild<QPushButton*>("btnApply");
    EXPECT_NE(run, nullptr) << Dialog.objectName().toStdString();
    if (run)
        run->click();
    Dialog.hide();
    return QDialog::Accepted;
}

TEST_F(SectionBatchSteps, EachBatchRunIsOneStepThatUndoAndRedoGiveBack)
{
    // The batch commands as the program registers them, for this test.
    struct TBack {
        std::map<std::string, TSectionCommand> Commands;
        ~TBack() { SectionCommands() = Commands; }
    } back{SectionCommands()};
    SectionCommands().clear();
    RegisterBatchSectionCommands();
    std::set<std::string> registered;
    for (const auto& [name, command] : SectionCommands())
        registered.insert(name);
    // The commands run here: a dialog over the chosen sections.
    const std::vector<std::string> rows = {"Στρογγύλευση Πρανών",
                                           "Εισαγωγή Αναβαθμών",
                                           "Εισαγωγή Τοιχίων",
                                           "Διαχείριση ΜΣΟ",
                                           "Εισαγωγή Εξυγιάνσεων",
                                           "Εισαγωγή Θεμελιώσεων",
                                           "Ανάθεση Σχεδίων",
                                           "Διαχείριση Γραμμών",
                                           "Βελτίωση Ορατότητας",
                                           "Δημιουργία Διαγράμματος από Σημείο",
                                           "Έδαφος από Εγκάρσιες Κλίσεις#CSEC#",
                                           "Αφαίρεση Τμήματος Γραμμών",
                                           "Μαζικός Υπολογισμός"};
    // The others, each with why it is no row of this table.
    const std::map<std::string, const char*> others = {
        {"Εκτύπωση Διατομών", "prints"},
        {"Διαχείριση Διατομών", "its deletion, the dialog's first way, has its own test below"},
        {"Στρογγύλευση πρανών", "the shown section's own rounding, whose button "
                                "the window keeps hidden"},
        {"Προδιαγραφές Εκτύπωσης", "the print settings, a dialog of settings"},
        {"Εισαγωγή Επένδυσης Πρανών", "a window left open beside the sections, each apply its own step"},
        {"Εισαγωγή Διατομών", "reads sections from another project's file"},
        {"Αποστολή Γραμμών (Συνθ. Διατομές)", "a composite set's, which the sample has not"},
        {"Προδιαγραφές Σύνθετων", "a composite set's, which the sample has not"},
        {"Εισαγωγή από ASCII: Γραμμών", "reads a text file"},
        {"Εισαγωγή από ASCII: Γραμμών ΧΥΗ", "reads a text file"},
    };
    for (const std::string& name : registered) {
        const bool row = std::find(rows.begin(), rows.end(), name) != rows.end();
        const bool exports = name.rfind("Εξαγωγή", 0) == 0 || name.find(": Εξαγωγή") != std::string::npos;
        EXPECT_TRUE(row || others.count(name) || exports) << "a batch command neither a row nor named: " << name;
    }
    int changed = 0;
    for (const std::string& name : rows) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(registered.count(name));
        // Each row on a fresh copy of the sample.
        while (!MainFormList.empty())
            delete MainFormList.back();
        Form = nullptr;
        std::filesystem::remove(Root / "Sample.qzw");
        ASSERT_NO_FATAL_FAILURE(OpenSample());
        TDiaForm* sections = ShowSections();
        ASSERT_NE(sections, nullptr);
        ASSERT_TRUE(Form->SaveFile());
        ASSERT_FALSE(Form->ProjectModified());
        const auto before = Saved();
        TUndo* history = sections->GetUndo();
        ASSERT_NE(history, nullptr);
        const std::vector<std::string> steps = history->UndoCaptions();
        sections->ExecDialog = RunOnEverySection;
        Answers = std::deque<int>(8, mrYes);
        ASSERT_NO_FATAL_FAILURE(RunEntry(*sections, name));
        PumpEvents();
        Answers.clear();
        sections->ExecDialog = nullptr;
        const auto after = Saved();
        ASSERT_EQ(sections->GetUndo(), history) << "the shown section is the same";
        if (after == before) {
            EXPECT_EQ(history->UndoCaptions(), steps) << "a step of nothing";
            EXPECT_FALSE(Form->ProjectModified());
            continue;
        }
        ++changed;
        const std::vector<std::string> now = history->UndoCaptions();
        ASSERT_EQ(now.size(), steps.size() + 1) << "not one step";
        EXPECT_EQ(now.front(), TranslateText(name.c_str()));
        EXPECT_TRUE(Form->ProjectModified());
        Form->Action("mi_Undo")->trigger();
        PumpEvents();
        EXPECT_TRUE(Saved() == before) << "Undo";
        EXPECT_FALSE(Form->ProjectModified());
        Form->Action("mi_Redo")->trigger();
        PumpEvents();
        EXPECT_TRUE(Saved() == after) << "Redo";
    }
    EXPECT_GE(changed, 5) << "rows that changed the sample's sections";
}

// Section Management's deletion of the chosen sections, the shown one among
// them: the run's step was opened in the shown section's history, which the
// deletion freed before the step was closed (a crash). The first section
// left is shown before the others go; the step is in its history, and Undo
// gives the sections back. Every section chosen: the placeholder is shown
// in their place and the project is marked.
TEST_F(SectionBatchSteps, SectionManagementDeletesTheShownSectionInOneStepThatUndoGivesBack)
{
    struct TBack {
        std::map<std::string, TSectionCommand> Commands;
        ~TBack() { SectionCommands() = Commands; }
    } back{SectionCommands()};
    RegisterBatchSectionCommands();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    TSecProjectModel& set = *sections->Sec;
    const int32_t count = set.SecIndex.Count();
    ASSERT_GT(count, 5);
    // The second section shown, the first three chosen.
    set.DiatomhId = set.SecIndex[1]->id;
    set.ReloadDiatomh();
    sections->AfterLoadingNewDiatomh();
    PumpEvents();
    const int32_t kept = set.SecIndex[3]->id;
    ASSERT_TRUE(Form->SaveFile());
    const auto before = Saved();
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "every section chosen" : "the first three chosen");
        sections->ExecDialog = [all](QDialog& d) {
            auto* f = dynamic_cast<TD_DiaSelectForm*>(&d);
            if (!f)
                return int(QDialog::Rejected);
            f->show();
            PumpEvents();
            for (int32_t i = 0; i < f->RowCount(); ++i)
                if (f->RowChecked(i) != (all || i < 3))
                    f->ToggleRow(i);
            f->CalcBtn->click();
            f->hide();
            return int(QDialog::Accepted);
        };
        Messages.clear();
        Answers = {mrYes};
        ASSERT_NO_FATAL_FAILURE(RunEntry(*sections, "Διαχείριση Διατομών"));
        PumpEvents();
        Answers.clear();
        sections->ExecDialog = nullptr;
        if (all) {
            // The placeholder shown in their place; no section is left to
            // hold a step, and the project is marked.
            ASSERT_EQ(set.SecIndex.Count(), 1);
            EXPECT_EQ(set.SecIndex[0]->Name, "??");
            ASSERT_NE(set.Diatomh, nullptr);
            EXPECT_EQ(set.Diatomh, set.SecIndex[0]->Diatomh.get());
            EXPECT_TRUE(Form->ProjectModified());
            continue;
        }
        ASSERT_EQ(set.SecIndex.Count(), count - 3);
        ASSERT_NE(set.Diatomh, nullptr);
        EXPECT_EQ(set.Diatomh->id(), kept) << "the first section left is shown";
        const auto after = Saved();
        TUndo* history = sections->GetUndo();
        ASSERT_NE(history, nullptr);
        ASSERT_EQ(history->UndoCaptions().size(), 1u);
        EXPECT_EQ(history->UndoCaptions().front(), TranslateText("Διαχείριση Διατομών"));
        Form->Action("mi_Undo")->trigger();
        PumpEvents();
        EXPECT_EQ(set.SecIndex.Count(), count);
        EXPECT_TRUE(Saved() == before) << "Undo";
        Form->Action("mi_Redo")->trigger();
        PumpEvents();
        EXPECT_EQ(set.SecIndex.Count(), count - 3);
        EXPECT_TRUE(Saved() == after) << "Redo";
    }
}

} // namespace
} // namespace vialtro::testing
