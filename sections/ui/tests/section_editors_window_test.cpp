// The line, point and flag editors as the section window opens them.
#include "core/global_texts.h"
#include "core/program_globals.h"
#include "document/undo.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "sec_window_fixture.h"
#include "sections/sec_point.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_line_form.h"
#include "sections/ui/edit_point_form.h"
#include "sections/ui/section_control_form.h"
#include "sections/ui/set_point_flags_form.h"
#include "sections/view/grx_dia.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/section_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>

namespace vialtro {
namespace {

// A host without a main window: its commands do nothing and its queries return null. It lets the
// section window be opened alone, without docking hosts.
class TNoHost : public ICommonFormHost {
public:
    void SwitchToWorkspace(bool) override {}
    void ReplayLastCommand() override {}
    void PrevItem() override {}
    void NextItem() override {}
    void Redo() override {}
    void ShowWorkspace(int32_t) override {}
    TDockableFormHost* QuickSettingsHost() override { return nullptr; }
    QWidget* ActiveControl() const override { return nullptr; }
    void SetActiveControl(QWidget*) override {}
    void UpdateMainMenu() override {}
    TDockableFormHost* SectionControlsHost() override { return nullptr; }
};

class SectionEditorsInWindow : public testing::SectionWindowTest {
protected:
    // Runs once for all the tests here. The style, font and scale are set so that sizes do not
    // follow the desktop's settings; the icons, marker images and line types are shared by every
    // window opened.
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Icons = new testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        CurrentDPIScale = 1;
        SetGlobalTexts();
    }
    // The icon folder is deleted last, after the icons registered from it are freed.
    static void TearDownTestSuite()
    {
        FreeLineTypes();
        FreeMarkerImages();
        FreeProgramIcons();
        delete Icons;
    }
    void SetUp() override
    {
        // The base class empties the registry, so the section view can be registered only after it
        // has run.
        SectionWindowTest::SetUp();
        RegisterSectionView(ProjectModelRegistry());
        InitializeDockCommon(96);
        // Copied before the edit commands are added, so that TearDown can put back the command
        // table as it was.
        SavedCommands = SectionCommands();
        RegisterSectionEditCommands();
    }
    void TearDown() override
    {
        // The editors point to lines of the section and to the window's view, so they go first,
        // then the window, and the project last with the fixture.
        FreeEditLineForm();
        FreeEditPointForm();
        FreeSetPointFlagsForm();
        Form.reset();
        SectionCommands() = SavedCommands;
        FinalizeDockCommon();
        SectionWindowTest::TearDown();
    }
    void Open()
    {
        Form.reset(NewDiaForm(Project, 1, false, &Host, nullptr, nullptr));
        ASSERT_NE(Form, nullptr);
        // The view is made known to the project before the window is shown and its workspace and
        // forms are set up, as those steps may use it.
        Project.GrxInProject = Form->DiaGrx();
        Form->resize(900, 500);
        Form->show();
        QApplication::processEvents();
        Form->WorkspaceSet();
        Form->InitializeForms();
    }
    // The line selected in the view with point Item current.
    void Select(TCurve* Line, int32_t Item)
    {
        TGrxDia& g = *Form->DiaGrx();
        // Clears first, so that exactly one line is selected; with two, the editors show none.
        // Count and Item must fit the line, Item being counted from 0.
        g.ClearSelected();
        Line->SelectItem();
        g.SetCurrentItem(Line);
        g.CurrentData.Count = Line->Count();
        g.CurrentData.Item = Item;
    }
    static inline testing::TempFolder* Icons = nullptr;
    std::map<std::string, TSectionCommand> SavedCommands;
    // Declared before Form, so it outlives the window that holds its address.
    TNoHost Host;
    std::unique_ptr<TDiaForm> Form;
};

TEST_F(SectionEditorsInWindow, TheLineEditorEditsTheSelectedLineUnderTheWindowsUndoAndSurvivesItsUndo)
{
    TSecProjectModel& set = SetWithSections(2);
    Open();
    Form->MyUpdateMainMenu();
    QAction* entry = Form->Command("Διόρθωση Γραμμής");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    TCurve* design = set.Diatomh->Tex();
    Select(design, 1);
    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Γραμμής"));
    TD_EditLineForm& f = EditLineForm();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(f.dg->curL, design);
    // One title row and two points. Point i stands in row i + 1, so the selected point 1 gives row
    // 2.
    EXPECT_EQ(f.dg->RowCount(), 3);
    EXPECT_EQ(f.dg->pRow, 2);
    TDiaGrid& g = *f.dg;
    g.pCol = g.cY;
    g.pRow = 1;
    g.SetCells(g.cY, 1, "100.5");
    // A value is written when the grid leaves its cell. The text put into row 1 reaches point 0
    // only with this move to row 2, which also makes point 1 current in the view.
    ASSERT_TRUE(g.mSelectCell(g.cY, 2));
    EXPECT_DOUBLE_EQ(design->GetY(0), 100.5);
    TUndo* undo = Form->GetUndo();
    ASSERT_NE(undo, nullptr);
    ASSERT_FALSE(undo->UndoCaptions().empty());
    EXPECT_EQ(undo->UndoCaptions().front(), "Αλλαγή σημείου \"" + design->GetNameId() + "\"");
    // The grid points at the selected point in the view.
    EXPECT_EQ(Form->DiaGrx()->CurrentItem(), design);
    EXPECT_EQ(Form->DiaGrx()->CurrentData.Item, 1);

    // As the main window steps the history: nothing stays selected.
    Form->DiaGrx()->ClearSelected();
    // The undo replaces the section's lines, so design must not be used after it. The checks below
    // fetch the line again through Tex().
    ASSERT_TRUE(undo->UndoAction());
    Form->SelectionChanged();
    EXPECT_DOUBLE_EQ(set.Diatomh->Tex()->GetY(0), 101);
    // The line the grid showed went with the undo: nothing is written to it.
    g.pCol = g.cY;
    g.pRow = 1;
    // The same edit as before, then inserting and deleting a row: with no line bound, each must
    // leave the section alone.
    g.SetCells(g.cY, 1, "99");
    g.mSelectCell(g.cY, 2);
    g.mInsertRow(2);
    g.mDeleteRow(1);
    EXPECT_DOUBLE_EQ(set.Diatomh->Tex()->GetY(0), 101);
    // Showing it again binds it to the section as it is now.
    Select(set.Diatomh->Tex(), 0);
    ShowEditLineForm(&set, Form->DiaGrx(), Form.get(), 0, 0);
    EXPECT_EQ(f.dg->curL, set.Diatomh->Tex());
}

TEST_F(SectionEditorsInWindow, TheLineEditorClosesByItsButtonAndEscapeAndStaysOnlyAboveTheSectionWindow)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    Select(set.Diatomh->Tex(), 1);
    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Γραμμής"));
    TD_EditLineForm& f = EditLineForm();
    ASSERT_TRUE(f.isVisible());
    // Above the section window it belongs to, never over every window of
    // the desktop (the plan, the profile, the program's dialogs).
    EXPECT_FALSE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    // The native window exists only once the form has been shown, and the transient parent can be
    // asked only from it.
    ASSERT_NE(f.windowHandle(), nullptr);
    EXPECT_EQ(f.windowHandle()->transientParent(), Form->window()->windowHandle());

    // Escape typed in the grid closes it.
    QTest::keyClick(f.dg, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());

    // Closing only hides the editor, and the command shows the same form again, so f stays valid
    // throughout.
    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Γραμμής"));
    ASSERT_TRUE(f.isVisible());
    QTest::keyClick(f.cbKind, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());

    // So does its button.
    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Γραμμής"));
    ASSERT_TRUE(f.isVisible());
    ASSERT_NE(f.Button1, nullptr);
    EXPECT_EQ(f.Button1->text().toStdString(), "Εντάξει");
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());

    // The section window going out of sight takes its editor along.
    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Γραμμής"));
    ASSERT_TRUE(f.isVisible());
    Form->hide();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(SectionEditorsInWindow, ThePointAndFlagEditorsOpenOnTheSelectedPoint)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    TCurve* design = set.Diatomh->Tex();
    Select(design, 1);
    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Σημείου"));
    TD_EditPointForm& p = EditPointForm();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.aCurve, design);
    EXPECT_EQ(p.index, 1);
    // Opening one editor hides the other, but p still refers to a living form.
    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Γραμμής"));
    EXPECT_FALSE(p.isVisible());

    ASSERT_TRUE(Form->RunRegistered("Ορισμός σημαιών"));
    TD_SetPointFlagsForm& flags = SetPointFlagsForm();
    EXPECT_TRUE(flags.isVisible());
    EXPECT_EQ(flags.aPoint, &design->Point(1));
    // Box k stands for bit k of DimSet, so box 7 sets 1 << 7, which is 128.
    flags.Boxes[7]->click();
    // The section is computed again after the change, which may add the
    // dimension marks of its own; the slope-start flag must be there.
    EXPECT_NE(design->Point(1).DimSet & (1u << 7), 0u);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().front(), "Υπολογισμός ");
}

TEST_F(SectionEditorsInWindow, ShownEditorsFollowTheSelectionOfTheView)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    TCurve* design = set.Diatomh->Tex();
    TCurve* ground = set.Diatomh->Fys();
    // Point 2 of the ground line is selected below, so it must exist.
    ASSERT_GE(ground->Count(), 3);

    Select(design, 1);
    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Γραμμής"));
    TD_EditLineForm& lines = EditLineForm();
    ASSERT_EQ(lines.dg->curL, design);
    Select(ground, 2);
    Form->SelectionChanged();
    EXPECT_EQ(lines.dg->curL, ground);
    EXPECT_EQ(lines.ComboBox1->currentText().toStdString(), ground->GetNameFamily());

    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Σημείου"));
    TD_EditPointForm& points = EditPointForm();
    ASSERT_TRUE(points.isVisible());
    EXPECT_EQ(points.aCurve, ground);
    EXPECT_EQ(points.index, 2);
    Select(design, 1);
    Form->SelectionChanged();
    EXPECT_EQ(points.aCurve, design);
    EXPECT_EQ(points.index, 1);
    // Two lines selected: no line to edit.
    ground->SelectItem();
    // design is still selected from the step above, so adding the ground line makes two.
    Form->SelectionChanged();
    EXPECT_EQ(points.aCurve, nullptr);

    ASSERT_TRUE(Form->RunRegistered("Ορισμός σημαιών"));
    TD_SetPointFlagsForm& flags = SetPointFlagsForm();
    ASSERT_TRUE(flags.isVisible());
    Select(ground, 1);
    Form->SelectionChanged();
    EXPECT_EQ(flags.aPoint, &ground->Point(1));
    Form->DiaGrx()->ClearSelected();
    Form->SelectionChanged();
    EXPECT_EQ(flags.aPoint, nullptr);
    // A hidden editor is left alone.
    points.hide();
    // aCurve is already null from the steps above. Were the hidden editor followed, this selection
    // would bind it to design.
    Select(design, 0);
    Form->SelectionChanged();
    EXPECT_EQ(points.aCurve, nullptr);
}

TEST_F(SectionEditorsInWindow, TheSectionPanelRebindsTheShownPointEditorToTheSelectionAndANewSection)
{
    TSecProjectModel& set = SetWithSections(2);
    Open();
    TCurve* design = set.Diatomh->Tex();
    Select(design, 1);
    ASSERT_TRUE(Form->RunRegistered("Διόρθωση Σημείου"));
    TD_EditPointForm& points = EditPointForm();
    ASSERT_EQ(points.aCurve, design);
    TCurve* ground = set.Diatomh->Fys();
    Select(ground, 2);
    // SelectionChanged is not called here: refreshing the panel must bind the editor by itself.
    Form->SectionControlForm->Refresh_Controls();
    EXPECT_EQ(points.aCurve, ground);
    EXPECT_EQ(points.index, 2);
    // Another section shown: the editor keeps no line.
    Form->SectionControlForm->DiatomhToForm();
    EXPECT_EQ(points.aCurve, nullptr);
}

}  // namespace
}  // namespace vialtro
