// A work window's display options change what its view shows and nothing
// else: one tick in the plan's options (a grid, a legend) greyed the whole
// Printing menu of the main window and hid the print pages until the
// project was read again, since the change re-applied the four lock states
// that the project's opening only shows. Every entry of the main window's
// menus that was enabled before an option's change, in every work window,
// stays enabled after it, and the option takes effect.
#include "app/main_form.h"
#include "app/tests/started_program_fixture.h"

#include "diagrams/ui/diagrams_quick_settings_form.h"
#include "diagrams/ui/diagrams_view_form.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "plan/grx_oriz.h"
#include "plan/ui/oriz_form.h"
#include "profile/model/lse.h"
#include "profile/ui/lse_form.h"
#include "ui/quicksettings/quick_settings_form.h"
#include "ui/workwindow/workspaces.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

void Pump()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Every shown entry of the main window's menu bar as the user finds it
// ("Printing > Print Pages"), and whether it is enabled; a greyed menu's
// entries are not reached. The repeat entry names the last command, which
// the option's change itself is.
void Walk(const QList<QAction*>& Actions, const std::string& Path, std::map<std::string, bool>& Out)
{
    for (QAction* a : Actions) {
        if (a->isSeparator() || !a->isVisible() || a->objectName().contains("Repeat"))
            continue;
        const std::string p = (Path.empty() ? "" : Path + " > ") + a->text().toStdString();
        Out[p] = a->isEnabled();
        if (a->menu() && a->isEnabled())
            Walk(a->menu()->actions(), p, Out);
    }
}

std::map<std::string, bool> MainMenuEntries(TMainForm& Form)
{
    std::map<std::string, bool> out;
    Walk(Form.ShownMenu()->actions(), "", out);
    return out;
}

// The check box of that caption, in the right tree or else in the left
// one (the plan's legends are ticked there), and its tree.
QTreeWidgetItem* CheckBox(TQuickSettingsForm& Settings, const QString& Caption, TQuickSettingsTreeView*& Tree)
{
    for (TQuickSettingsTreeView* t : {Settings.TreeViewR, Settings.TreeViewL})
        for (QTreeWidgetItem* n : t->Nodes())
            if (n->text(0) == Caption) {
                Tree = t;
                return n;
            }
    return nullptr;
}

// The left tree's node of that caption, made the only one selected: the
// right tree shows its options.
void Choose(TQuickSettingsForm& Settings, const QString& Caption)
{
    for (QTreeWidgetItem* n : Settings.TreeViewL->Nodes())
        if (n->text(0) == Caption) {
            Settings.TreeViewL->clearSelection();
            Settings.TreeViewL->setCurrentItem(n);
            n->setSelected(true);
            Pump();
            return;
        }
    ADD_FAILURE() << "no " << Caption.toStdString() << " in the options";
}

struct TOptionCase {
    const char* Name;
    const char* Language;
    const char* Sample;
    // The window shown (a workspace, or -1 for the diagrams window of the
    // profile's road).
    int32_t Workspace;
    // The profile's mode (the drawing mode shows the profile's Drawing menu).
    int32_t LseMode;
    // The left node chosen and the right tree's check box ticked.
    const char* Category;
    const char* Box;
};

struct WorkWindowOptions : ::testing::TestWithParam<TOptionCase> {
    TStartedProgram Program{[] {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = GetParam().Language;
        return options;
    }()};
    TMainForm* Form = nullptr;

    void Open(const char* Sample)
    {
        ASSERT_TRUE(Program.Started);
        const fs::path source = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / Sample;
        const fs::path file = Program.Root / Sample;
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
        Form = MainFormList.front()->LoadFile(file);
        ASSERT_NE(Form, nullptr);
        Form->resize(1366, 768);
        Form->show();
        Pump();
    }
};

TEST_P(WorkWindowOptions, AnOptionsTickLeavesEveryMainMenuEntryEnabledAndTakesEffect)
{
    const TOptionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.Sample));
    TQuickSettingsForm* settings = nullptr;
    if (c.Workspace >= 0) {
        Form->ShowWorkspace(c.Workspace);
        Pump();
        TCommonForm* work = Form->CurrentWorkspace();
        ASSERT_NE(work, nullptr);
        if (auto* lse = dynamic_cast<TLseForm*>(work)) {
            lse->ModeButtonClick(c.LseMode);
            Pump();
        }
        // View > Options (F2).
        Form->Action("mi_QuickSettings")->trigger();
        settings = work->QuickSettingsForm;
    } else {
        // The diagrams of the profile's road.
        Form->ShowWorkspace(WorkspaceProfile);
        Pump();
        Form->Action("mi_DiagramsWindow")->trigger();
        Pump();
        ASSERT_NE(Form->DiagramsViewForm, nullptr);
        Form->DiagramsViewForm->tbQuickSettings->click();
        settings = Form->DiagramsViewForm->QuickSettingsForm;
    }
    Pump();
    ASSERT_NE(settings, nullptr);
    Choose(*settings, QString::fromUtf8(c.Category));
    TQuickSettingsTreeView* tree = nullptr;
    QTreeWidgetItem* box = CheckBox(*settings, QString::fromUtf8(c.Box), tree);
    ASSERT_NE(box, nullptr) << c.Box;
    const int32_t state = TQuickSettingsTreeView::StateIndex(box);
    ASSERT_TRUE(state == 3 || state == 4) << "a check box that can be ticked: " << state;
    const auto* view = dynamic_cast<TGrxOriz*>(Form->WorkspaceForm(WorkspacePlan)->Grx());
    ASSERT_NE(view, nullptr);
    const bool pagesShown = view->ViewVars.PlaisiaVisible;
    const auto before = MainMenuEntries(*Form);
    ASSERT_GT(before.size(), 40u);
    settings->ToggleNode(*tree, box);
    Pump();
    // The option is written: the options read back from the settings show
    // the box the other way.
    settings->UpdateControls();
    Choose(*settings, QString::fromUtf8(c.Category));
    box = CheckBox(*settings, QString::fromUtf8(c.Box), tree);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TQuickSettingsTreeView::StateIndex(box), state == 3 ? 4 : 3);
    const auto after = MainMenuEntries(*Form);
    for (const auto& [entry, enabled] : before)
        if (enabled) {
            const auto at = after.find(entry);
            EXPECT_TRUE(at != after.end() && at->second) << entry << (at == after.end() ? ": gone" : ": greyed");
        }
    // The plan's print pages stay as they were shown.
    EXPECT_EQ(view->ViewVars.PlaisiaVisible, pagesShown);
    // Untick: the menus are as they were at first.
    settings->ToggleNode(*tree, box);
    Pump();
    EXPECT_EQ(MainMenuEntries(*Form), before);
}

const TOptionCase OptionCases[] = {
    {"PlanGridEnglish", "EN", "Sample_EN.qzw", WorkspacePlan, 0, "General", "Grid"},
    {"PlanCrossSectionLegendEnglish", "EN", "Sample_EN.qzw", WorkspacePlan, 0, "Legends", "Cross section"},
    {"PlanGridGreek", "EL", "Sample.qzw", WorkspacePlan, 0, "Γενικά", "Κάνναβος"},
    {"PlanTerrainLegendGreek", "EL", "Sample.qzw", WorkspacePlan, 0, "Υπομνήματα", "Χρωματισμού εδάφους"},
    {"ProfileDrawingModeGridEnglish", "EN", "Sample_EN.qzw", WorkspaceProfile, 4, "General", "Grid"},
    {"ProfileGridGreek", "EL", "Sample.qzw", WorkspaceProfile, 0, "Γενικά", "Κάνναβος"},
    {"SectionsEnglish", "EN", "Sample_EN.qzw", WorkspaceSections, 0, "General", "Grid"},
    {"DiagramsEnglish", "EN", "Sample_EN.qzw", -1, 0, "General", "Grid"},
};

INSTANTIATE_TEST_SUITE_P(EachWorkWindowAndLanguage, WorkWindowOptions, ::testing::ValuesIn(OptionCases),
                         [](const ::testing::TestParamInfo<TOptionCase>& info) { return info.param.Name; });


// The status bar's layer list moves the selected drawing line to another
// layer: the plan's commands follow the layer, and the Printing menu and
// the other kinds' menus stay as they were (the change re-applied every
// lock, as the options did).
TEST(WorkWindowLayerCombo, MovingASelectedLineToAnotherLayerLeavesTheMainMenuAsItWas)
{
    TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
    options.Language = "EN";
    TStartedProgram program{options};
    ASSERT_TRUE(program.Started);
    const fs::path file = program.Root / "Sample_EN.qzw";
    fs::copy_file(fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample_EN.qzw",
                  file);
    TMainForm* form = MainFormList.front()->LoadFile(file);
    ASSERT_NE(form, nullptr);
    form->show();
    Pump();
    form->ShowWorkspace(WorkspacePlan);
    Pump();
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TDrawing* drawing = plan->GetDrawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_GE(drawing->Count(), 2) << "two layers";
    TDrawingItem* line = nullptr;
    for (int32_t i = 0; i < drawing->Count() && !line; ++i)
        if (drawing->Layer(i)->Count() > 0)
            line = drawing->Layer(i)->Item(0);
    ASSERT_NE(line, nullptr);
    plan->Grx()->ClearSelected();
    line->SelectItem();
    plan->Grx()->SetCurrentItem(line);
    plan->SelectionChanged();
    Pump();
    QComboBox* layers = plan->sxLayerCombo;
    ASSERT_TRUE(layers->isEnabled());
    ASSERT_EQ(layers->count(), drawing->Count());
    const std::string layerBefore = line->GetLayerName();
    const auto before = MainMenuEntries(*form);
    const int32_t to = layers->currentIndex() == 0 ? 1 : 0;
    layers->setCurrentIndex(to);
    Q_EMIT layers->activated(to);
    Pump();
    // The line went to the other layer.
    EXPECT_NE(line->GetLayerName(), layerBefore);
    const auto after = MainMenuEntries(*form);
    for (const auto& [entry, enabled] : before)
        if (enabled) {
            const auto at = after.find(entry);
            EXPECT_TRUE(at != after.end() && at->second) << entry << (at == after.end() ? ": gone" : ": greyed");
        }
}

}  // namespace
}  // namespace vialtro::testing
