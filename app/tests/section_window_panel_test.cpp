// The section window's typical-section panel after the project is opened
// again, through the main window on a copy of the sample.
#include "road_rooms.h"
#include "sample_window_fixture.h"
#include "saved_blocks.h"
#include "ergo_admin_choice.h"
#include "section_batch.h"

#include "core/language.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/translation_file.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "road/road_services.h"
#include "profile/model/lse.h"
#include "profile/ui/lse_form.h"
#include "sections/batch/batch_commands.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/earthworks/ui/xom_command.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/ui/section_control_form.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/typical_control_form.h"
#include "sections/ui/import_from_lib_form.h"
#include "sections/ui/maz_sec_info_form.h"
#include "sections/ui/pososta_form.h"
#include "sections/ui/toixia_edit_form.h"
#include "sections/ui/xth_group_form.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/workwindow/section_commands.h"
#include "ui/inspector/inspector_grid_view.h"
#include "ui/propgrid/tab_set.h"
#include "sections/view/grx_dia.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

struct SectionWindowPanel : SampleWindow {
    SectionWindowPanel() { RegisterRoadRooms(); }
    ~SectionWindowPanel() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        RoadServices().UpdateHub = nullptr;
    }
    TRoadSet* Set = nullptr;

    void Open(const std::filesystem::path& File = {})
    {
        if (File.empty()) {
            ASSERT_NO_FATAL_FAILURE(OpenSample());
        } else {
            Form = new TMainForm();
            Form->show();
            ASSERT_TRUE(Form->DoLoadFile(File));
            Form->InitializeProject();
        }
        Set = nullptr;
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == "Κεντρικός άξονας")
                Set = set.get();
        ASSERT_NE(Set, nullptr);
        Messages.clear();
    }
    TSecProjectModel* Sections() const
    {
        return dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(Set->Id, false));
    }
    // The table of the sections window's commands and their steps.
    void CheckEachCommandIsOneStep();
    TDiaForm* ShowSections()
    {
        Form->tlbSecTag = Set->Id;
        Form->tlbSecIsComp = false;
        Form->Action("tlbSec")->trigger();
        PumpEvents();
        return dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    }
    // The sections window in its typical sections' mode.
    TDiaForm* ShowTypicals()
    {
        TDiaForm* sections = ShowSections();
        if (!sections)
            return nullptr;
        sections->findChild<QAction*>("mi_DStateTypikes")->trigger();
        PumpEvents();
        return sections->Sec->State() == ssTypicals ? sections : nullptr;
    }
};

// What the typical panel shows and the preview holds.
struct TPanelState {
    std::string Typical;
    int CarriagewayRows = -1;
    std::vector<std::string> FillCut;
    int PreviewLines = -1;
    bool operator==(const TPanelState&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TPanelState& S)
{
    Out << "typical '" << S.Typical << "', " << S.CarriagewayRows << " carriageway rows, fill/cut lists";
    for (const std::string& c : S.FillCut)
        Out << " [" << c << "]";
    return Out << ", " << S.PreviewLines << " preview lines";
}

TPanelState PanelState(TDiaForm& Window)
{
    TTypicalControlForm& panel = *Window.TypicalPanel;
    TPanelState s;
    s.Typical = panel.TypComboBox->currentText().toStdString();
    s.CarriagewayRows = panel.T_OdoGrid->rowCount();
    for (QComboBox* c : {panel.T_PranELCmb, panel.T_PranERCmb, panel.T_PranOLCmb, panel.T_PranORCmb})
        s.FillCut.push_back(std::to_string(c->count()) + ":" + c->currentText().toStdString());
    int lines = 0;
    if (TDiatomh* d = Window.Sec ? Window.Sec->TypDiatomh.get() : nullptr)
        for (int32_t i = 0; i < d->Curves.Count(); ++i)
            lines += d->Curves[i]->Count() > 0;
    s.PreviewLines = lines;
    return s;
}

// A project saved in the typical-section mode and opened again: the panel
// showed no typical section, a carriageway table without rows and empty
// fill and cut lists, and Calculation did nothing visible until the mode
// was left and taken again. Opened again, the window shows what the mode's
// own switch showed before the save, and its Calculation computes the
// preview.
TEST_F(SectionWindowPanel, AProjectSavedInTheTypicalModeOpensWithItsTypicalSectionInThePanel)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    QAction* typical = sections->findChild<QAction*>("mi_DStateTypikes");
    ASSERT_NE(typical, nullptr);
    typical->trigger();
    PumpEvents();
    ASSERT_EQ(sections->Sec->State(), ssTypicals);
    const TPanelState before = PanelState(*sections);
    ASSERT_FALSE(before.Typical.empty());
    ASSERT_GT(before.CarriagewayRows, 0);
    ASSERT_GT(before.PreviewLines, 1);
    const std::filesystem::path file = Form->Project->FName;
    Form->Action("mi_SaveFile")->trigger();
    ASSERT_FALSE(Form->ProjectModified());
    Form->Action("mi_CloseFile")->trigger();
    ASSERT_EQ(Form->Project, nullptr);
    delete Form;
    Form = nullptr;

    ASSERT_NO_FATAL_FAILURE(Open(file));
    ASSERT_EQ(Sections()->State(), ssTypicals);
    sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(PanelState(*sections), before);
    // Calculation computes the preview afresh to the same lines.
    TDiatomh* preview = sections->Sec->TypDiatomh.get();
    ASSERT_NE(preview, nullptr);
    for (int32_t i = 0; i < preview->Curves.Count(); ++i)
        if (preview->Curves[i]->Count() > 0 && preview->Curves[i] != preview->Fys())
            preview->Curves[i]->ClearPoints();
    sections->TypicalPanel->T_TypCalculate->click();
    PumpEvents();
    EXPECT_EQ(PanelState(*sections), before);
    // The plan and back again leave it so.
    Form->Action("tlbOriz")->trigger();
    PumpEvents();
    ASSERT_EQ(ShowSections(), sections);
    EXPECT_EQ(PanelState(*sections), before);
    EXPECT_TRUE(Messages.empty());
}

// The names of the blocks two saves of the project hold differently.
std::string DifferingBlocks(const std::map<std::string, std::string>& A, const std::map<std::string, std::string>& B)
{
    std::string names;
    for (const auto& [name, bytes] : A)
        if (auto it = B.find(name); it == B.end() || it->second != bytes)
            names += " " + name;
    for (const auto& [name, bytes] : B)
        if (!A.count(name))
            names += " +" + name;
    return names;
}

// An edit of the typical section through the panel, then Undo: every value
// came back, but the typical section's carriageways, levels and slopes were
// numbered anew (twelve ids more), so the file saved after the Undo was not
// the file before the edit. Now Undo gives back the file before, block by
// block.
TEST_F(SectionWindowPanel, UndoOfATypicalSectionEditGivesBackTheFileBeforeIt)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TDiaForm* sections = ShowTypicals();
    ASSERT_NE(sections, nullptr);
    TTypicalControlForm& panel = *sections->TypicalPanel;
    const std::filesystem::path copy = Root / "Saved.qzw";
    const struct {
        const char* Name;
        QPushButton* Button;
        int Answer;
    } rows[] = {
        {"CopyCarriageway", panel.BtnNewOdos, mrYes},
        {"DeleteCarriageway", panel.BtnDelOdos, mrYes},
        {"InnerCarriageway", panel.btnMakeEsoteriki, mrYes},
        {"CopySlope", panel.BtnNewPran, mrYes},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::map<std::string, std::string> before = SavedData(*Form->Project, copy);
        if (row.Button == panel.BtnDelOdos) {
            // A third carriageway to delete, then its own step undone.
            panel.BtnNewOdos->click();
            PumpEvents();
        }
        const std::map<std::string, std::string> edited = SavedData(*Form->Project, copy);
        Answers = {row.Answer};
        ASSERT_TRUE(row.Button->isEnabled());
        row.Button->click();
        PumpEvents();
        Answers.clear();
        const std::map<std::string, std::string> changed = SavedData(*Form->Project, copy);
        ASSERT_FALSE(changed == edited) << "the edit changed nothing";
        QAction* undo = Form->Action("mi_Undo");
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
        PumpEvents();
        const std::map<std::string, std::string> after = SavedData(*Form->Project, copy);
        EXPECT_TRUE(after == edited) << "blocks that differ:" << DifferingBlocks(edited, after);
        // Redo gives back the edit's file, Undo again the file before it.
        QAction* redo = Form->Action("mi_Redo");
        ASSERT_TRUE(redo->isEnabled());
        redo->trigger();
        PumpEvents();
        EXPECT_TRUE(SavedData(*Form->Project, copy) == changed)
            << "blocks that differ after Redo:" << DifferingBlocks(changed, SavedData(*Form->Project, copy));
        undo->trigger();
        PumpEvents();
        EXPECT_TRUE(SavedData(*Form->Project, copy) == edited)
            << "blocks that differ after Undo again:" << DifferingBlocks(edited, SavedData(*Form->Project, copy));
        if (row.Button == panel.BtnDelOdos) {
            undo->trigger();
            PumpEvents();
            EXPECT_TRUE(SavedData(*Form->Project, copy) == before)
                << "blocks that differ:" << DifferingBlocks(before, SavedData(*Form->Project, copy));
        }
    }
}

// The sections window's commands that change what Save writes each record
// one step of their own name, which Undo takes back to the file's blocks as
// they were before the command and Redo gives back as they were after; one
// that finds nothing to change records no step and marks nothing. They
// changed the sections, the road's diagrams or the plan with no step (the
// existing road's cross slopes, the batch computation, the section groups,
// the walls library, the percentages read, the typical section's tries,
// the plan updated from the sections, a section deleted, the sections
// updated from the profile in the sections window, in the profile window
// and in Project > Management), or marked the project beside the
// computation's own step, or marked it with nothing changed (the sections
// updated from a grade line they held already); the history guard failed
// on each.
void SectionWindowPanel::CheckEachCommandIsOneStep()
{
    // What Save writes, block by block, the view's place (the section
    // shown) left aside as the comparison with the file leaves it.
    const auto saved = [this] {
        std::map<std::string, std::string> blocks;
        for (const TProject::TSavedBlock& b : Form->Project->SavedBlocks())
            blocks[b.Name + " " + std::to_string(b.Index)] =
                std::to_string(b.Size) + std::string(b.Digest.begin(), b.Digest.end());
        return blocks;
    };
    // The batch's commands as the program registers them, for this test.
    struct TBack {
        std::map<std::string, TSectionCommand> Commands;
        ~TBack() { SectionCommands() = Commands; }
    } back{SectionCommands()};
    RegisterBatchSectionCommands();
    RegisterXThGroupForm();
    RegisterWallLibraryWindowCommand();
    RegisterImportFromLibForm();
    RegisterXomPinakasCommand();
    RegisterMazSecInfoForm();
    RegisterPosostaForm();
    // The existing road's edge 10 m off the axis on a side, for its cross
    // slopes.
    const auto existingRoad = [](int32_t Code) {
        return [Code](TDiaForm& Window) {
            TDiagramma& edge = Window.Sec->Diagrammata()->ReNewDiagramma(Code, "existing road");
            edge.AddPoint(-1, 0, 10, 0);
            edge.AddPoint(-1, 5000, 10, 0);
        };
    };
    // The axis diagram given a height the grade line does not have, for the
    // update from the profile to take the grade line back.
    const auto offTheGradeLine = [](TDiaForm& Window) {
        TDiagramma* axis = Window.Sec->Diagrammata()->DiagrammaByCode(0);
        ASSERT_NE(axis, nullptr);
        ASSERT_GT(axis->Count(), 1);
        axis->Point(1)->Y -= 1.5;
    };
    // The profile's Project > Update Cross Sections, from the profile window.
    const auto fromTheProfile = [this](TDiaForm&) {
        Form->tlbLseTag = Set->Id;
        Form->Action("tlbLse")->trigger();
        PumpEvents();
        auto* profile = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
        ASSERT_NE(profile, nullptr);
        profile->UpdateControls();
        QAction* entry = profile->findChild<QAction*>("mi_LseToSec");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
    };
    // Project > Management, from the profile to the cross sections with the
    // grade line alone.
    const auto fromTheManager = [this](TDiaForm&) {
        ASSERT_TRUE(InTheRoadsManager(*Form, Set->Id, [](TErgoAdminForm& Dialog) {
            Dialog.ListSource->setCurrentIndex(1);
            Dialog.ListDestination->setCurrentIndex(Dialog.ListDestination->findData(2));
            for (int i = 0; i < Dialog.ListOptions->count(); ++i) {
                QListWidgetItem* option = Dialog.ListOptions->item(i);
                option->setCheckState(option->data(Qt::UserRole).toInt() == 2 ? Qt::Checked : Qt::Unchecked);
            }
            ASSERT_TRUE(Dialog.btnUpdate->isEnabled());
            Dialog.btnUpdate->click();
        })) << "Project > Management did not open";
        // The manager's steps are the plan's, undone from the plan.
        Form->Action("mi_ShowOriz")->trigger();
        PumpEvents();
    };
    enum class THistory { Section, Plan, Profile };
    const struct {
        const char* Name;
        const char* Command;
        // The step's name; empty: the command changes nothing.
        std::string Step;
        std::function<void(TDiaForm&)> Prepare;
        std::function<void(TDiaForm&)> Run;
        // Whose history holds the step.
        THistory History = THistory::Section;
    } rows[] = {
        {"the sections updated from the profile", "Ενημέρωση από Μηκοτομή", TranslateText("Ενημέρωση από Μηκοτομή"),
         offTheGradeLine, nullptr},
        {"the sections updated from the profile whose grade line they hold already", "Ενημέρωση από Μηκοτομή", "",
         [](TDiaForm& Window) { Window.Command("Ενημέρωση από Μηκοτομή")->trigger(); }, nullptr},
        {"the sections updated from the profile, in the profile window", "mi_LseToSec",
         TranslateText("Ενημέρωση Διατομών"), offTheGradeLine, fromTheProfile, THistory::Profile},
        {"the sections updated from the profile whose grade line they hold already, in the profile window",
         "mi_LseToSec", "", [](TDiaForm& Window) { Window.Command("Ενημέρωση από Μηκοτομή")->trigger(); },
         fromTheProfile, THistory::Profile},
        {"the sections updated from the profile, in Project > Management", "mi_ErgoAdmin",
         TranslateText("Ενημέρωση Διατομών"), offTheGradeLine, fromTheManager, THistory::Plan},
        {"the sections updated from the profile whose grade line they hold already, in Project > Management",
         "mi_ErgoAdmin", "", [](TDiaForm& Window) { Window.Command("Ενημέρωση από Μηκοτομή")->trigger(); },
         fromTheManager, THistory::Plan},
        {"the existing road's cross slopes, right", "mi_DYfistEpiklRight",
         TranslateText("Δημιουργία Διαγρ. Επικλ. Υφ. Δρόμου"), existingRoad(5), nullptr},
        {"the existing road's cross slopes, left", "mi_DYfistEpiklLeft",
         TranslateText("Δημιουργία Διαγρ. Επικλ. Υφ. Δρόμου"), existingRoad(-5), nullptr},
        {"the shown section computed", "mi_DCalc",
         TranslateTextFmt("Υπολογισμός %s", {" " + TranslateTextFmt("με Τυπ. \"%s\"", {"Τυπική διατομή"})}), nullptr,
         nullptr},
        {"every section computed in the batch", "mi_DMazCalc", TranslateText("Μαζικός Υπολογισμός"), nullptr,
         [](TDiaForm& Window) { EXPECT_GT(ComputeEverySectionInTheBatch(Window), 0); }},
        {"the section groups: a group given the other number of branches and kept",
         "Διαχείριση Ομάδων Διατομών", TranslateText("Διαχείριση Ομάδων Διατομών"), nullptr,
         [](TDiaForm& Window) {
             bool edited = false;
             QTimer finder;
             QObject::connect(&finder, &QTimer::timeout, [&] {
                 auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                 if (edited || !d || !d->isVisible() || d->objectName() != "XThGroupForm")
                     return;
                 edited = true;
                 auto* box = d->findChild<QComboBox*>("cbKladoi");
                 ASSERT_NE(box, nullptr);
                 box->setCurrentIndex(1 - box->currentIndex());
                 d->findChild<QPushButton*>("btnSave")->click();
                 d->findChild<QPushButton*>("btnOk")->click();
             });
             finder.start(0);
             Window.Command("Διαχείριση Ομάδων Διατομών")->trigger();
             EXPECT_TRUE(edited);
         }},
        {"the typical section's ground tried in a cut", "btnTestCut", TranslateText("Δοκιμή σε όρυγμα"),
         [](TDiaForm& Window) { Window.Command("mi_DStateTypikes")->trigger(); }, nullptr},
        {"the walls library: a table made", "Βιβλιοθήκη Τοιχίων", TranslateText("Βιβλιοθήκη Τοιχίων"), nullptr,
         [this](TDiaForm& Window) {
             Window.ExecDialog = [this](QDialog& d) {
                 auto* form = dynamic_cast<TD_ToixiaEditForm*>(&d);
                 if (!form)
                     return int(QDialog::Rejected);
                 form->AskParams = [](const std::string&, double& I, double& S) {
                     I = 7;
                     S = 3;
                     return true;
                 };
                 Answers = {mrNo};
                 form->BtnNewClick();
                 Answers.clear();
                 return int(QDialog::Accepted);
             };
             Window.Command("Βιβλιοθήκη Τοιχίων")->trigger();
             Window.ExecDialog = nullptr;
         }},
        {"the percentages of the first section read from a text file", "Ποσοστών",
         TranslateText("Εισαγωγή Ποσοστών από ASCII"), nullptr,
         [this](TDiaForm& Window) {
             const TDiatomh* first = Window.Sec->GetCSectionByIndex(0);
             ASSERT_NE(first, nullptr);
             const std::filesystem::path file = Root / "percentages.aps";
             std::ofstream(file) << "\"" << first->Name() << "\" " << first->KmAA() << " 10 20 30 40 0\n";
             Window.ChooseFile = [file](bool, const std::string&, const std::string&) { return file.string(); };
             // By chainage: the question of name or chainage closed.
             QTimer closer;
             QObject::connect(&closer, &QTimer::timeout, [] {
                 if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                     d->reject();
             });
             closer.start(0);
             QAction* import = nullptr;
             for (QAction* a : Window.findChildren<QAction*>("Ποσοστών"))
                 if (a->property("secCommand").toString() == "Εισαγωγή από ASCII: Ποσοστών")
                     import = a;
             ASSERT_NE(import, nullptr);
             import->trigger();
             Window.ChooseFile = nullptr;
             EXPECT_EQ(first->Pososta[0], 10);
         }},
        // A switch of the shown section: its computation, with the set's
        // build stamp, is the step; before, the project was only marked.
        {"the shown section's left central barrier switched", "btnMsoLeft", TranslateText("ΜΣΟ Αριστερά"), nullptr,
         nullptr},
        {"the shown section's right central barrier switched", "btnMsoRight", TranslateText("ΜΣΟ Δεξιά"), nullptr,
         nullptr},
        {"the shown section's oblique values switched", "btnOblique", TranslateText("Λοξά μεγέθη"), nullptr, nullptr},
        // A mode of the window is where the window stands: the sections'
        // mode entered from the typical sections' changed the mode kept in
        // the set's data.
        {"the sections' mode entered from the typical sections'", "mi_DStateDiatomes", "",
         [](TDiaForm& Window) { Window.Command("mi_DStateTypikes")->trigger(); }, nullptr},
        // The earthworks table, Yes to computing the sections not computed,
        // then the table's window closed: the computation is the step.
        {"the earthworks table with the sections not computed computed first", "btnPrintXom",
         TranslateText("Εκτύπωση Πίνακα Χωματισμών"),
         [](TDiaForm& Window) {
             for (int32_t i : {1, 2})
                 Window.Sec->GetCSectionByIndex(i)->CalcOk = false;
         },
         [this](TDiaForm& Window) {
             QTimer closer;
             QObject::connect(&closer, &QTimer::timeout, [] {
                 if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                     d->reject();
             });
             closer.start(0);
             Answers = {mrYes};
             Window.Command("btnPrintXom")->trigger();
             Answers.clear();
             EXPECT_TRUE(Window.Sec->GetCSectionByIndex(1)->CalcOk);
         }},
        // The sections' data and excavated percentages, edited in their
        // tables and kept with OK: their changes had no step.
        {"the sections' data: the second section renamed and moved by 0.25 m", "Στοιχεία Διατομών",
         TranslateText("Στοιχεία Διατομών"), nullptr,
         [](TDiaForm& Window) {
             EXPECT_TRUE(WhileModal<TD_MazSecInfoForm>(
                 [&] { Window.Command("Στοιχεία Διατομών")->trigger(); },
                 [](TD_MazSecInfoForm& d) {
                     d.tGrid->SetCell(1, 2, std::string("Renamed"));
                     d.tGrid->SetCell(2, 2, d.tGrid->GetCellR(2, 2) + 0.25);
                     EXPECT_TRUE(d.OkClick());
                 },
                 false));
             EXPECT_EQ(Window.Sec->GetCSectionByIndex(1)->Name(), "Renamed");
         }},
        {"the excavated percentages: the first section's first given 12.5", "Ποσοστά Προϊόντων Εκσκαφής",
         TranslateText("Ποσοστά Προϊόντων Εκσκαφής"), nullptr,
         [](TDiaForm& Window) {
             EXPECT_TRUE(WhileModal<TD_PosostaForm>(
                 [&] { Window.Command("Ποσοστά Προϊόντων Εκσκαφής")->trigger(); },
                 [](TD_PosostaForm& d) {
                     d.tGrid->item(0, 2)->setText("12.5");
                     d.OkClick();
                 },
                 false));
             EXPECT_EQ(Window.Sec->GetCSectionByIndex(0)->Pososta[0], 12.5);
         }},
        {"the shown section deleted", "btnDelDia", TranslateText("Διαγραφή διατομής"), nullptr,
         [this](TDiaForm& Window) {
             const int32_t sections = Window.Sec->SecIndex.Count();
             Answers = {mrYes};
             Window.Command("btnDelDia")->trigger();
             Answers.clear();
             EXPECT_EQ(Window.Sec->SecIndex.Count(), sections - 1);
         }},
        {"the plan updated from the sections, in the sections window", "Ενημέρωση Οριζοντιογραφίας",
         TranslateText("Ενημέρωση Οριζοντιογραφίας"), nullptr,
         [this](TDiaForm& Window) {
             Answers = {mrYes, mrYes};
             Window.Command("Ενημέρωση Οριζοντιογραφίας")->trigger();
             Answers.clear();
         }},
        {"the plan updated from the sections, in the plan", "mi_SecToHor", TranslateText("Ενημέρωση Οριζοντιογραφίας"),
         nullptr,
         [this](TDiaForm& Window) {
             Form->Action("mi_ShowOriz")->trigger();
             PumpEvents();
             auto* plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
             ASSERT_NE(plan, nullptr);
             auto* road = dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadByRoadSetID(Window.Sec->RoadSetId());
             ASSERT_NE(road, nullptr);
             plan->Grx()->ClearSelected();
             plan->Grx()->SetCurrentItem(road);
             Answers = {mrYes, mrYes};
             plan->findChild<QAction*>("mi_SecToHor")->trigger();
             Answers.clear();
         },
         THistory::Plan},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each row on a fresh copy of the sample.
        delete Form;
        Form = nullptr;
        std::filesystem::remove(Root / "Sample.qzw");
        ASSERT_NO_FATAL_FAILURE(Open());
        TDiaForm* sections = ShowSections();
        ASSERT_NE(sections, nullptr);
        if (row.Prepare)
            row.Prepare(*sections);
        // What the row prepared is the file's.
        ASSERT_TRUE(Form->SaveFile());
        ASSERT_FALSE(Form->ProjectModified());
        const std::map<std::string, std::string> before = saved();
        TLse* profile = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(Set->Id));
        ASSERT_NE(profile, nullptr);
        const auto historyOf = [&] {
            return row.History == THistory::Plan      ? Form->Project->OrizUndo.get()
                   : row.History == THistory::Profile ? profile->LseUndo.get()
                                                      : sections->GetUndo();
        };
        const TUndo* was = historyOf();
        const std::vector<std::string> steps = was->UndoCaptions();
        if (row.Run) {
            row.Run(*sections);
        } else {
            QAction* command = sections->Command(row.Command);
            ASSERT_NE(command, nullptr);
            command->trigger();
        }
        PumpEvents();
        const std::map<std::string, std::string> after = saved();
        // The section shown after a deletion is another, with a history of
        // its own.
        TUndo* history = historyOf();
        const size_t earlier = history == was ? steps.size() : 0;
        if (row.Step.empty()) {
            EXPECT_TRUE(after == before) << "blocks that differ:" << DifferingBlocks(before, after);
            EXPECT_EQ(history->UndoCaptions(), steps);
            EXPECT_FALSE(Form->ProjectModified());
        } else {
            EXPECT_FALSE(after == before) << "the command changed nothing";
            const std::vector<std::string> now = history->UndoCaptions();
            EXPECT_EQ(now.size(), earlier + 1) << "not one step";
            if (now.size() != earlier + 1)
                continue;
            EXPECT_EQ(now.front(), row.Step);
            EXPECT_TRUE(Form->ProjectModified());
            Form->Action("mi_Undo")->trigger();
            PumpEvents();
            EXPECT_TRUE(saved() == before)
                << "blocks that differ after Undo:" << DifferingBlocks(before, saved());
            EXPECT_FALSE(Form->ProjectModified());
            Form->Action("mi_Redo")->trigger();
            PumpEvents();
            EXPECT_TRUE(saved() == after)
                << "blocks that differ after Redo:" << DifferingBlocks(after, saved());
            EXPECT_TRUE(Form->ProjectModified());
        }
    }
}

TEST_F(SectionWindowPanel, EachCommandOfTheSectionsWindowIsOneStepThatUndoAndRedoGiveBack)
{
    CheckEachCommandIsOneStep();
}

// The same in the English interface, whose steps the Edit menu names in
// English. The program runs in one language from its start to its end: the
// English table stays until the project has been saved and read back.
struct SectionWindowPanelInEnglish : SectionWindowPanel {
    std::string SavedLanguage = CurrentLanguage;
    SectionWindowPanelInEnglish()
    {
        const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" /
                                                           "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
    }
    ~SectionWindowPanelInEnglish() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }
};

TEST_F(SectionWindowPanelInEnglish, EachCommandOfTheSectionsWindowIsOneStepThatUndoAndRedoGiveBack)
{
    EXPECT_EQ(TranslateText("Διαγραφή διατομής"), "Delete Cross Section");
    CheckEachCommandIsOneStep();
}

// Typical sections, New Typical Section (based on the current one) through
// the main window: the new typical section is one step, whose Undo gives
// back the file before it and whose Redo the file after; given up in its
// dialog it leaves no step and the file as it was. It changed the set's
// typical sections and the position the set keeps with no step.
TEST_F(SectionWindowPanel, ANewTypicalSectionIsOneStepThatUndoAndRedoGiveBack)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TDiaForm* sections = ShowTypicals();
    ASSERT_NE(sections, nullptr);
    const std::filesystem::path copy = Root / "Saved.qzw";
    const int32_t typicals = sections->Sec->TypikhCount();
    const int32_t shown = sections->Sec->TypDiatomh->TypikhId;
    int result = QDialog::Rejected;
    sections->ExecDialog = [&](QDialog& d) {
        if (auto* name = d.findChild<QLineEdit*>())
            name->setText("Τυπική Νέα");
        return result;
    };
    QAction* command = sections->findChild<QAction*>("btnNewTyp");
    ASSERT_NE(command, nullptr);
    QAction* undo = Form->Action("mi_Undo");
    QAction* redo = Form->Action("mi_Redo");
    const std::map<std::string, std::string> before = SavedData(*Form->Project, copy);
    const bool undoable = undo->isEnabled();
    command->trigger();
    PumpEvents();
    EXPECT_EQ(sections->Sec->TypikhCount(), typicals);
    EXPECT_TRUE(SavedData(*Form->Project, copy) == before)
        << "blocks that differ:" << DifferingBlocks(before, SavedData(*Form->Project, copy));
    EXPECT_EQ(undo->isEnabled(), undoable);
    result = QDialog::Accepted;
    command->trigger();
    PumpEvents();
    ASSERT_EQ(sections->Sec->TypikhCount(), typicals + 1);
    const int32_t madeId = sections->Sec->TypDiatomh->TypikhId;
    EXPECT_NE(madeId, shown);
    const std::map<std::string, std::string> made = SavedData(*Form->Project, copy);
    ASSERT_FALSE(made == before);
    ASSERT_TRUE(undo->isEnabled());
    ASSERT_NE(sections->GetUndo(), nullptr);
    EXPECT_EQ(sections->GetUndo()->UndoCaptions().front(), TranslateText("Νέα τυπική"));
    undo->trigger();
    PumpEvents();
    EXPECT_EQ(sections->Sec->TypikhCount(), typicals);
    EXPECT_EQ(sections->Sec->TypikhById(madeId), nullptr);
    EXPECT_EQ(sections->Sec->TypDiatomh->TypikhId, shown) << "the typical section shown before is shown";
    EXPECT_TRUE(SavedData(*Form->Project, copy) == before)
        << "blocks that differ after Undo:" << DifferingBlocks(before, SavedData(*Form->Project, copy));
    ASSERT_TRUE(redo->isEnabled());
    redo->trigger();
    PumpEvents();
    EXPECT_EQ(sections->Sec->TypikhCount(), typicals + 1);
    EXPECT_EQ(sections->Sec->TypDiatomh->TypikhId, madeId);
    ASSERT_NE(sections->Sec->TypikhById(madeId), nullptr);
    EXPECT_EQ(sections->Sec->TypikhById(madeId)->Name(), "Τυπική Νέα");
    EXPECT_TRUE(SavedData(*Form->Project, copy) == made)
        << "blocks that differ after Redo:" << DifferingBlocks(made, SavedData(*Form->Project, copy));
    sections->ExecDialog = nullptr;
}

// Calculation of a section that cannot be computed: the message named a
// section without a name "??" and repeated the reason's kind and the
// section after the full stop with no space ("Cross section ?? could not
// be computed.[Error] Cross section ??: The line ..."). Now a section
// without a name is named by its station, and each reason stands on a
// line of its own as the computation said it.
TEST_F(SectionWindowPanel, ASectionThatCannotBeComputedIsNamedByItsStationAndItsReasonStandsOnItsOwnLine)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    TDiatomh* d = sections->Sec->Diatomh;
    ASSERT_NE(d, nullptr);
    const std::string named = d->Name();
    const struct {
        const char* Name;
        std::string Section;  // the section's name
        std::string Label;    // what the message calls it
    } rows[] = {
        {"Named", named, named},
        {"WithoutAName", "??", StationTextDec(d->KmAA())},
        {"WithAnEmptyName", "", StationTextDec(d->KmAA())},
    };
    // A ground line of one point cannot be computed.
    TCurve* ground = d->Fys();
    const double x = ground->GetX(0), y = ground->GetY(0);
    ground->ClearPoints();
    ground->NewPoint(-1, spPoint, x, y, 0);
    const std::string reason = TranslateTextFmt("Η γραμμή \"%s\" έχει μόνο ένα σημείο.", {ground->GetName()});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        d->SetName(row.Section);
        Messages.clear();
        sections->SectionControlForm->D_CalcDiatomh->click();
        PumpEvents();
        ASSERT_EQ(Messages.size(), 1u);
        const std::string text = Messages[0].Text;
        const std::string head = TranslateTextFmt("Η διατομή %s δεν υπολογίστηκε.", {row.Label});
        EXPECT_EQ(text.substr(0, head.size() + 1), head + "\n") << text;
        EXPECT_NE(text.find("\n" + reason), std::string::npos) << text;
        EXPECT_EQ(text.find("??"), std::string::npos) << text;
        EXPECT_EQ(text.find(TranslateText("[Λάθος]")), std::string::npos) << text;
    }
    // Each line of the window's messages, cut at the panel's edge, reads
    // whole under the pointer.
    QTreeWidget* list = sections->MessagesView();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->topLevelItemCount(), 0);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_EQ(list->topLevelItem(i)->toolTip(0), list->topLevelItem(i)->text(0)) << i;
    d->SetName(named);
}

// The design line of the shown section selected and in Properties, then
// another section chosen in the panel's list: the line and its labels
// stayed drawn over that section and Properties still showed it.
TEST_F(SectionWindowPanel, ALineSelectedOnTheSectionLeftIsNeitherDrawnNorShownOnTheNextOne)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    TSecProjectModel* set = sections->Sec;
    ASSERT_NE(set, nullptr);
    ASSERT_GE(set->SecIndex.Count(), 2);
    TDiatomh* left = set->Diatomh;
    ASSERT_NE(left, nullptr);
    TCurve* design = left->Tex();
    ASSERT_NE(design, nullptr);
    TGrx& view = *sections->DiaGrx();
    design->SelectItem();
    view.SetCurrentItem(design);
    sections->SelectionChanged();
    TInspector2Form* inspector = sections->GetInspectorForm();
    ASSERT_NE(inspector, nullptr);
    inspector->Refill();
    ASSERT_NE(inspector->ObjectSelector().currentText().toStdString(), TranslateText("Καμιά επιλογή"));
    const int32_t at = set->SecIndex.IndexOf(left->Index);
    sections->SectionControlForm->D_DiatList->setCurrentRow((at + 1) % set->SecIndex.Count());
    PumpEvents();
    ASSERT_NE(set->Diatomh, left);
    EXPECT_TRUE(view.SelectedItems.empty());
    EXPECT_EQ(view.CurrentItem(), nullptr);
    EXPECT_EQ(inspector->ObjectSelector().currentText().toStdString(), TranslateText("Καμιά επιλογή"));
}

// Cross Sections, the topsoil line picked with a click, the Delete key: the
// pick was cleared and nothing deleted, while Edit > Delete on the same
// pick deleted the line. Each route, on a fresh copy of the sample, leaves
// the section as the other does, with a step in the history.
TEST_F(SectionWindowPanel, TheDeleteKeyOnAPickedLineDeletesItAsEditDeleteDoes)
{
    struct TResult {
        int32_t TopsoilPoints = -1;
        int32_t UndoSteps = -1;
        bool operator==(const TResult&) const = default;
    };
    std::vector<TResult> results;
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "the Delete key" : "Edit > Delete");
        while (!MainFormList.empty())
            delete MainFormList.back();
        std::filesystem::remove(Root / "Sample.qzw");
        ASSERT_NO_FATAL_FAILURE(Open());
        TDiaForm* sections = ShowSections();
        ASSERT_NE(sections, nullptr);
        TDiatomh* section = sections->Sec ? sections->Sec->Diatomh : nullptr;
        ASSERT_NE(section, nullptr);
        TCurve* topsoil = section->Fyt();
        ASSERT_NE(topsoil, nullptr);
        ASSERT_GE(topsoil->Count(), 2);
        const int32_t points = topsoil->Count();
        TGrx& view = *sections->DiaGrx();
        sections->PolyraControl->repaint();
        PumpEvents();
        // The middle of the line's longest piece.
        int32_t piece = 0;
        double longest = -1;
        for (int32_t i = 0; i + 1 < topsoil->Count(); ++i) {
            const double d = std::hypot(topsoil->Point(i + 1).X() - topsoil->Point(i).X(),
                                        topsoil->Point(i + 1).Y() - topsoil->Point(i).Y());
            if (d > longest) {
                longest = d;
                piece = i;
            }
        }
        double px = 0, py = 0;
        view.WorldToPixel((topsoil->Point(piece).X() + topsoil->Point(piece + 1).X()) / 2,
                          (topsoil->Point(piece).Y() + topsoil->Point(piece + 1).Y()) / 2, px, py);
        const QPoint at(int(std::lround(px)), int(std::lround(py)));
        QTest::mouseMove(sections->PolyraControl, at);
        QTest::mouseClick(sections->PolyraControl, Qt::LeftButton, {}, at);
        PumpEvents();
        ASSERT_EQ(view.CurrentItem(), topsoil) << "the click picks the topsoil line";
        TUndo* history = sections->GetUndo();
        ASSERT_NE(history, nullptr);
        const auto steps = static_cast<int32_t>(history->UndoCaptions().size());
        Answers = {mrYes, mrYes, mrYes};
        if (key)
            QTest::keyClick(sections->PolyraControl, Qt::Key_Delete);
        else
            Form->Action("mi_Del")->trigger();
        PumpEvents();
        Answers.clear();
        TCurve* after = sections->Sec->Diatomh->Fyt();
        results.push_back({after ? after->Count() : 0, static_cast<int32_t>(history->UndoCaptions().size()) - steps});
        EXPECT_LT(results.back().TopsoilPoints, points) << "the line is deleted";
        EXPECT_EQ(results.back().UndoSteps, 1);
    }
    EXPECT_EQ(results[1], results[0]) << "the key deletes what Edit > Delete deletes";
}

}  // namespace
}  // namespace vialtro::testing

// F11 over Cross Sections brought Properties up floating with the blank
// panel's height, 110 px, its rows cut to one, a window that without a
// window manager cannot be made larger: the floating Properties fit their
// rows as they come up (the form was still hidden when they were fitted)
// and as a pick fills them, and stay on the screen, over each work window,
// in English and in Greek.
TEST_F(SectionWindowPanel, PropertiesShownFloatingByF11ShowEveryRowOnTheScreen)
{
    // The table read, and given up with the windows whatever the test's end.
    struct TTranslated {
        std::string Language = CurrentLanguage;
        TTranslated()
        {
            const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" /
                                                               "Resources" / "Common" / "i18n.alf");
            SetTranslations(table.Entries, table.Present);
        }
        ~TTranslated()
        {
            while (!MainFormList.empty())
                delete MainFormList.back();
            SetTranslationLanguages("EL", Language);
            FreeTranslations();
        }
    } translated;
    const auto expectWhole = [this](TInspector2Form& Inspector, const char* When) {
        SCOPED_TRACE(When);
        PumpEvents();
        ASSERT_TRUE(Inspector.isVisible());
        ASSERT_TRUE(Inspector.isWindow()) << "no layout docks it here";
        TInspectorGridView& grid = Inspector.Grid();
        const QRect at = Inspector.frameGeometry(), screen = Inspector.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(at)) << at.x() << ", " << at.y() << ", " << at.width() << " x " << at.height()
                                         << " on " << screen.width() << " x " << screen.height();
        if (grid.isHidden())
            return;
        if (Inspector.Tabs().isVisible()) {
            EXPECT_GT(grid.geometry().top(), Inspector.Tabs().geometry().bottom()) << "the first row under the page tabs";
        }
        ASSERT_GT(grid.FullHeight(), 40) << "rows to show";
        if (at.height() < screen.height()) {
            EXPECT_GE(grid.viewport()->height(), grid.FullHeight()) << "every row shows, " << at.height() << " px high";
            EXPECT_EQ(grid.TopRow(), grid.FixedRows()) << "from the first";
        }
        // Every value whole beside the names, in the font the grid draws it
        // with and the room its cell wants around it (the window kept its
        // old width and cut the project's "Opened" date), unless the
        // window is as wide as the screen.
        if (at.width() >= screen.width())
            return;
        const QFontMetrics m(grid.font());
        const int room = grid.viewport()->width() - grid.ColWidth(0);
        for (int r = 0; r < grid.GetRowCount(); ++r) {
            const TRowData& data = grid.GetRowData(r);
            if (data.Tag != rdProperty || !data.ObjectProperty)
                continue;
            const QString value = QString::fromStdString(grid.CellText(r));
            EXPECT_LE(m.horizontalAdvance(value) + 8, room)
                << data.ObjectProperty->Name << ": " << value.toStdString() << " in a window " << at.width() << " px wide";
        }
    };
    for (const char* shown : {"EN", "EL"}) {
        SCOPED_TRACE(shown);
        while (!MainFormList.empty())
            delete MainFormList.back();
        std::filesystem::remove(Root / "Sample.qzw");
        SetTranslationLanguages("EL", shown);
        ASSERT_NO_FATAL_FAILURE(Open());
        Form->resize(780, 700);
        for (const char* window : {"tlbSec", "tlbLse", "tlbOriz"}) {
            SCOPED_TRACE(window);
            Form->tlbSecTag = Form->tlbLseTag = Set->Id;
            Form->tlbSecIsComp = false;
            Form->Action(window)->trigger();
            PumpEvents();
            TCommonForm* work = Form->CurrentWorkspace();
            ASSERT_NE(work, nullptr);
            TInspector2Form* inspector = work->GetInspectorForm();
            ASSERT_NE(inspector, nullptr);
            // As narrow as a float from its dock leaves it.
            inspector->resize(255, inspector->height());
            QTest::keyClick(work->PolyraControl, Qt::Key_F11);
            ASSERT_NO_FATAL_FAILURE(expectWhole(*inspector, "F11"));
        }
        // A line of the section picked: many more rows.
        TDiaForm* sections = ShowSections();
        ASSERT_NE(sections, nullptr);
        TCurve* topsoil = sections->Sec && sections->Sec->Diatomh ? sections->Sec->Diatomh->Fyt() : nullptr;
        ASSERT_NE(topsoil, nullptr);
        topsoil->SelectItem();
        sections->DiaGrx()->SetCurrentItem(topsoil);
        sections->SelectionChanged();
        ASSERT_NO_FATAL_FAILURE(expectWhole(*Form->SecInspectorForm, "the topsoil line picked"));
    }
}
