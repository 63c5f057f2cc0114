/*
 * Runs the typical-section panel inside a section window and checks that each action reaches the
 * model, the panel's lists and grids, and the undo history. Open builds the window, enters typical
 * mode and sets P, so P is unusable before it; data that the first fill must meet is prepared
 * earlier. Questions take their replies from Answers, which must be filled before the action, and
 * their texts collect in Messages. Data changed directly in the model shows in the controls only
 * after a TUpdate call. The newest undo caption is at the front of the list.
 */
#include "sections/libraries/lib_curve.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/ui/pick_epil_sxedia_dlg.h"
#include "sections/ui/typical_control_form.h"

#include "core/global_texts.h"
#include "core/property_types.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "road/horiz.h"
#include "road/road.h"
#include "core/program_globals.h"
#include "document/translation_file.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "sec_window_fixture.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_pran_form.h"
#include "sections/ui/odos_epend_form.h"
#include "sections/ui/sththaio_form.h"
#include "sections/ui/typical_panel_dialogs.h"
#include "sections/ui/zak_props_form.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"
#include "ui/inspector/property_grid.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <filesystem>

namespace vialtro {
namespace {

// Several passes, because handling one batch of events can post another, as a show does with its
// layout and paint events.
void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class TPanelHost : public ICommonFormHost {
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
};

// The section window on a set of three sections with the three-layer
// typical section "Τυπική Α" and the earthworks one "Τυπική Β", in its
// typical-section mode editing "Τυπική Α".
class TypicalPanel : public testing::SectionWindowTest {
protected:
    static void SetUpTestSuite()
    {
        // A fixed style and font, with the scale of 1 set below, keep the widgets' look the same
        // from run to run, which the golden image tests depend on.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Icons = new testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        // The docking code reads a clock that stands still at 1000, so nothing in it can depend on
        // how fast the test runs. The tear-down takes this clock away again.
        SetDockTickCount([] { return uint32_t(1000); });
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        CurrentDPIScale = 1;
        SetGlobalTexts();
        BuildPropertyTypes();
    }
    static void TearDownTestSuite()
    {
        FreeLineTypes();
        FreeMarkerImages();
        FreeProgramIcons();
        SetDockTickCount(nullptr);
        delete Icons;
    }
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        RegisterSectionView(ProjectModelRegistry());
        InitializeDockCommon(96);
        Set = &SetWithSections(3);
        // AddTypikh takes over the object and returns a reference to the stored one. A and B are
        // therefore borrowed pointers, which the fixture must not delete.
        auto a = std::make_unique<TTypikh>(Set);
        a->DefaultPranh();
        a->Default3Str();
        a->SetName("Τυπική Α");
        A = &Set->AddTypikh(std::move(a));
        auto b = std::make_unique<TTypikh>(Set);
        b->DefaultPranh();
        b->DefaultXom();
        b->SetName("Τυπική Β");
        B = &Set->AddTypikh(std::move(b));
        // Assigned before any test opens the window, so the panel finds a typical section to edit
        // at its first fill.
        Set->AssignTypikh(*Set->TypDiatomh, A, true);
    }
    void TearDown() override
    {
        // The window goes first, while the docking code and the project it was built on still
        // exist. After this P points to nothing.
        Form.reset();
        FinalizeDockCommon();
        SectionWindowTest::TearDown();
    }
    // Shows the window and only then switches it to typical mode, pumping events after each step
    // so that layout is done before a test looks at the panel. P belongs to the form and is valid
    // only as long as the form lives.
    void Open()
    {
        Form.reset(NewDiaForm(Project, 1, false, &Host, nullptr, nullptr));
        ASSERT_NE(Form, nullptr);
        Project.GrxInProject = Form->DiaGrx();
        Form->resize(900, 500);
        Form->show();
        Pump();
        Form->WorkspaceSet();
        Form->SetModeClick(ssTypicals);
        Pump();
        P = Form->TypicalPanel;
    }
    // The history is reached through the typical-editing section and not through the typical
    // section itself. Choosing another typical section thus leads to the same place, and that
    // history has to be emptied by the panel.
    TUndo& Undo() { return *Set->TypDiatomh->SecUndo; }
    static std::vector<std::string> Names(const QComboBox* c)
    {
        std::vector<std::string> n;
        for (int i = 0; i < c->count(); ++i)
            n.push_back(c->itemText(i).toStdString());
        return n;
    }
    // Reads the names from column 1. Widget rows count from 0, whereas the panel's TCurOdoRow
    // counts from 1, so row 0 here is TCurOdoRow 1.
    std::vector<std::string> GridNames() const
    {
        std::vector<std::string> n;
        for (int r = 0; r < P->T_OdoGrid->rowCount(); ++r)
            n.push_back(P->T_OdoGrid->item(r, 1)->text().toStdString());
        return n;
    }
    // The carriageway of side 1 or 2 that is index-th there.
    TTypOdostrosia* Odo(int32_t index, int32_t side) const { return A->Odostrosia(index, side); }

    // Static because the suite set-up is static. TrialPage and TypicalPages inherit that set-up,
    // so it runs once for each of the three suites and the folder is made and deleted each time.
    static inline testing::TempFolder* Icons = nullptr;
    TPanelHost Host;
    std::unique_ptr<TDiaForm> Form;
    TSecProjectModel* Set = nullptr;
    TTypikh* A = nullptr;
    TTypikh* B = nullptr;
    TTypicalControlForm* P = nullptr;
};

TEST_F(TypicalPanel, IsShownInTypicalModeOnlyWithTheTypicalSectionsListedAndTheEditedOneChosen)
{
    Open();
    EXPECT_TRUE(P->isVisible());
    EXPECT_EQ(P->windowTitle().toStdString(), "Στοιχεία Τυπικής");
    EXPECT_EQ(Names(P->TypComboBox), (std::vector<std::string>{"Τυπική Α", "Τυπική Β"}));
    EXPECT_EQ(P->TypComboBox->currentIndex(), 0);
    EXPECT_EQ(P->T_TypikhTabs->tabText(0).toStdString(), "Οδοστρωσίες");
    Form->SetModeClick(ssSections);
    EXPECT_FALSE(P->isVisible());
}

TEST_F(TypicalPanel, UsedByLabelCountsTheSectionsComputedFromTheTypicalSection)
{
    Open();
    struct Case {
        int32_t Users;
        const char* Text;
    };
    for (const Case c : {Case{0, "μη εφαρμοσμένη."}, Case{1, "εφαρμοσμένη σε 1 διατομή."},
                         Case{3, "εφαρμοσμένη σε 3 διατομές."}}) {
        for (int32_t i = 0; i < 3; ++i) {
            // With Users at 1, section 0 gets the id of A and flag 1 while sections 1 and 2 get -1
            // and 0, so the label must use the singular. The cases 0 and 3 cover the other two
            // wordings.
            Set->SecIndex[i]->Diatomh->TypikhId = i < c.Users ? A->id : -1;
            Set->SecIndex[i]->Diatomh->MeTypikh = i < c.Users ? 1 : 0;
        }
        P->TUpdateUsedBy();
        EXPECT_EQ(P->T_UsedByLbl->text().toStdString(), c.Text) << c.Users;
    }
    // A section switched to "by points" keeps the typical section's id but
    // is no longer computed from it.
    Set->SecIndex[0]->Diatomh->MeTypikh = 0;
    P->TUpdateUsedBy();
    // The last case left all three sections in use, so taking one away must give 2.
    EXPECT_EQ(P->T_UsedByLbl->text().toStdString(), "εφαρμοσμένη σε 2 διατομές.");
}

TEST_F(TypicalPanel, ChoosingAnotherTypicalSectionEditsItAndEmptiesTheUndoHistory)
{
    Open();
    P->T_OdoOLCmb->setCurrentIndex(1);
    // Argument 2 stands for the left cut list, T_OdoOLCmb; the caption checked in the next test
    // names the same one.
    P->DefOdosChange(2);
    // There must be a block here, or the zero expected after the switch would prove nothing.
    ASSERT_EQ(Undo().BlockCount(), 1);
    P->TypComboBox->setCurrentIndex(1);
    EXPECT_EQ(Set->TypDiatomh->TypikhId, B->id);
    EXPECT_EQ(P->Typikh(), B);
    EXPECT_EQ(Undo().BlockCount(), 0);
    // Emptying the history must leave recording switched on, or later edits of the new typical
    // section could not be undone.
    EXPECT_TRUE(P->WithUndo);
    // The one being edited again: nothing.
    P->TypComboBoxChange();
    EXPECT_EQ(Set->TypDiatomh->TypikhId, B->id);
}

TEST_F(TypicalPanel, ADefaultCarriagewayChangeIsOneUndoBlockAndNestedBracketsMakeOne)
{
    Open();
    ASSERT_GE(P->T_OdoOLCmb->count(), 2);
    const int32_t was = A->DefOdosOL;
    // Picks whichever of the first two entries is not current, so the default is bound to change.
    P->T_OdoOLCmb->setCurrentIndex(P->T_OdoOLCmb->currentIndex() == 0 ? 1 : 0);
    P->DefOdosChange(2);
    EXPECT_NE(A->DefOdosOL, was);
    // Each list entry carries a pointer to its carriageway as item data, while the model stores
    // only the id. The pointer must come back out as void* before the cast.
    EXPECT_EQ(A->DefOdosOL, static_cast<TTypOdostrosia*>(P->T_OdoOLCmb->currentData().value<void*>())->id);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Αλλαγή οδοστρωσίας Ορύγματος Αρ.");
    EXPECT_FALSE(P->UndoInProgress);

    // The outer bracket encloses two actions that open brackets of their own. The count goes from
    // 1 to 2 and not to 4, and the caption is the outer one, because inner brackets join the block
    // already open.
    P->StartTypUndo("Εξωτερική");
    P->DefOdosChange(2);
    P->BtnNewOdosClick();
    P->StopUndo();
    EXPECT_EQ(Undo().BlockCount(), 2);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Εξωτερική");

    // Without the bracket active (an undo or redo being replayed) no block.
    P->WithUndo = false;
    P->DefOdosChange(2);
    P->WithUndo = true;
    EXPECT_EQ(Undo().BlockCount(), 2);
}

TEST_F(TypicalPanel, TheDefaultListsShowLeftCarriagewaysOnTheLeftAndInnerOnesOnlyWithTwoBranches)
{
    Open();
    std::vector<std::string> left, right;
    // Odo returns null past the last carriageway of a side, which ends the loop without a count.
    for (int32_t i = 0; Odo(i, 1); ++i)
        left.push_back(Odo(i, 1)->Name);
    for (int32_t i = 0; Odo(i, 2); ++i)
        right.push_back(Odo(i, 2)->Name);
    EXPECT_EQ(Names(P->T_OdoELCmb), left);
    EXPECT_EQ(Names(P->T_OdoOLCmb), left);
    EXPECT_EQ(Names(P->T_OdoERCmb), right);
    // The inner lists are crossed: T_OdoELesCmb shows side 2 and T_OdoEResCmb side 1, because the
    // inner edge of a left branch is its right-hand one. They are filled even with one branch,
    // only disabled.
    EXPECT_EQ(Names(P->T_OdoELesCmb), right);
    EXPECT_EQ(Names(P->T_OdoEResCmb), left);
    // A pair takes one grid row, under the name of its left member.
    EXPECT_EQ(GridNames(), left);
    EXPECT_EQ(P->T_OdoELCmb->currentText().toStdString(), A->OdostrosiaById(A->DefOdosEL)->Name);
    EXPECT_FALSE(P->T_OdoELesCmb->isEnabled());
    A->DyoKladoi = true;
    // The flag was set straight in the model, so the panel has to be told to read it again.
    P->TUpdateTypPropsForm();
    EXPECT_TRUE(P->T_OdoELesCmb->isEnabled());
}

TEST_F(TypicalPanel, ACopiedPairIsNamedNewAndTheSourceNamesPartneredAndSelected)
{
    Open();
    const int32_t before = A->Odostrosies.Count();
    TTypOdostrosia* L = Odo(0, 1);
    TTypOdostrosia* R = L->Syzyghs();
    ASSERT_NE(R, nullptr);
    const std::string ln = L->Name, rn = R->Name;
    const int32_t rows = P->T_OdoGrid->rowCount();
    // Row 1 is the first pair, the one L and R were taken from.
    P->TCurOdoRow = 1;
    P->BtnNewOdosClick();
    ASSERT_EQ(A->Odostrosies.Count(), before + 2);
    // The copies are appended with the left one first, so they sit at the old count and one after
    // it. With 4 carriageways before, they would be items 4 and 5.
    auto* nl = static_cast<TTypOdostrosia*>(A->Odostrosies[before]);
    auto* nr = static_cast<TTypOdostrosia*>(A->Odostrosies[before + 1]);
    EXPECT_EQ(nl->Name, "Νέα " + ln);
    EXPECT_EQ(nr->Name, "Νέα " + rn);
    EXPECT_EQ(nl->Side, 1);
    EXPECT_EQ(nr->Side, 2);
    // The copies must be partners of each other. A link left on the source pair would make later
    // renames and deletions reach the wrong carriageway.
    EXPECT_EQ(nl->Syzyghs(), nr);
    EXPECT_EQ(nr->Syzyghs(), nl);
    EXPECT_EQ(nl->Levels.Count(), L->Levels.Count());
    // Two carriageways were added but only one row, since the grid shows pairs. The new row is
    // last, and its index counted from 0 equals the former row count.
    EXPECT_EQ(P->T_OdoGrid->rowCount(), rows + 1);
    EXPECT_EQ(P->T_OdoGrid->currentRow(), rows);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Προσθήκη οδοστρωσίας");
}

TEST_F(TypicalPanel, APairIsDeletedOnlyBeyondTwoCarriagewaysAndTheDefaultsFallToTheFirstOfTheirSide)
{
    Open();
    // Leave one pair: the last pair can never go.
    while (A->Odostrosies.Count() > 2) {
        // The row count is also the last row counted from 1. Each turn removes one pair, so the
        // loop needs one Yes for each question and ends at two carriageways.
        P->TCurOdoRow = P->T_OdoGrid->rowCount();
        Answers.push_back(mrYes);
        P->BtnDelOdosClick();
    }
    Messages.clear();
    P->TCurOdoRow = 1;
    P->BtnDelOdosClick();
    EXPECT_EQ(A->Odostrosies.Count(), 2);
    // No question was put, so the refusal comes before the user is asked. The clear above removed
    // the texts left by the loop.
    EXPECT_TRUE(Messages.empty());

    // Two pairs again; the defaults on the copy; the copy goes.
    P->BtnNewOdosClick();
    TTypOdostrosia* firstL = Odo(0, 1);
    TTypOdostrosia* firstR = Odo(0, 2);
    TTypOdostrosia* newL = Odo(1, 1);
    TTypOdostrosia* newR = Odo(1, 2);
    // All eight defaults are moved to the copy, four to its left member and four to its right one,
    // so that deleting the copy would leave every one of them without a carriageway.
    A->DefOdosEL = A->DefOdosOL = A->DefOdosERes = A->DefOdosORes = newL->id;
    A->DefOdosER = A->DefOdosOR = A->DefOdosELes = A->DefOdosOLes = newR->id;
    const int32_t blocks = Undo().BlockCount();
    P->TCurOdoRow = 2;
    // On No the question has been asked, but neither the count of 4 nor the history may change.
    Answers.push_back(mrNo);
    P->BtnDelOdosClick();
    EXPECT_EQ(A->Odostrosies.Count(), 4);
    EXPECT_EQ(Undo().BlockCount(), blocks);
    EXPECT_EQ(Messages.back(), "Θέλετε σίγουρα να διαγραφεί το σετ οδοστρωσιών \"" + newL->Name + "\"");
    Answers.push_back(mrYes);
    P->BtnDelOdosClick();
    EXPECT_EQ(A->Odostrosies.Count(), 2);
    EXPECT_EQ(Undo().BlockCount(), blocks + 1);
    // Each default falls to the first carriageway of its own side. The inner defaults are crossed
    // here too: those of the right branch take the left carriageway.
    for (int32_t id : {A->DefOdosEL, A->DefOdosOL, A->DefOdosERes, A->DefOdosORes})
        EXPECT_EQ(id, firstL->id);
    for (int32_t id : {A->DefOdosER, A->DefOdosOR, A->DefOdosELes, A->DefOdosOLes})
        EXPECT_EQ(id, firstR->id);
    EXPECT_EQ(P->T_OdoGrid->currentRow(), 0);
}

TEST_F(TypicalPanel, RenamingInTheGridRenamesThePartnerWithoutUndo)
{
    Open();
    TTypOdostrosia* L = Odo(0, 1);
    // Changing the item's text from code raises the same change signal as typing in the cell,
    // which is what starts the rename.
    P->T_OdoGrid->item(0, 1)->setText("Κορμός");
    EXPECT_EQ(L->Name, "Κορμός");
    EXPECT_EQ(L->Syzyghs()->Name, "Κορμός");
    EXPECT_EQ(Undo().BlockCount(), 0);
    // The default lists hold copies of the names, so they must be filled again after a rename.
    EXPECT_NE(P->T_OdoELCmb->findText("Κορμός"), -1);
}

TEST_F(TypicalPanel, SortingByNameOrdersTheGridNaturallyUntilTheNextFullRefresh)
{
    Open();
    TTypOdostrosia* L = Odo(0, 1);
    // Compared as plain text, 10 would come before 9 because the character 1 sorts before 9.
    // Natural order compares the numbers, so 9 comes first, and the pair of names tells the two
    // orders apart.
    L->SetBothNames("Σετ 10");
    P->TCurOdoRow = 1;
    P->BtnNewOdosClick();
    Odo(1, 1)->SetBothNames("Σετ 9");
    P->TUpdateOdoGrid();
    // Emits the header's own signal for column 1, which stands for a click on the name heading.
    // Sort type 1 is by name.
    P->T_OdoGrid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(P->OdoSortType, 1);
    const std::vector<std::string> names = GridNames();
    const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("Σετ 9"), at("Σετ 10"));
    EXPECT_EQ(P->T_OdoGrid->horizontalHeaderItem(1)->text().toStdString(), "Οδοστρωσία ▼");
    // The full refresh returns to sort type 0, and the arrow moves back to the heading of column
    // 0.
    P->TUpdateTypPropsForm();
    EXPECT_EQ(P->OdoSortType, 0);
    EXPECT_EQ(P->T_OdoGrid->horizontalHeaderItem(0)->text().toStdString(), "▼");
}

TEST_F(TypicalPanel, NothingIsRecomputedWhileAPointIsPicked)
{
    Open();
    TDiatomh& d = *Set->TypDiatomh;
    // The 3 serves as a mark: a recompute sets the field to 1, so a 3 still there proves that none
    // took place. While the window is in pending mode the call must return without touching it.
    d.MeTypikh = 3;
    Form->SetPendingMode(true);
    P->UpdateTypikh(true);
    EXPECT_EQ(d.MeTypikh, 3);
    Form->SetPendingMode(false);
    P->UpdateTypikh(true);
    EXPECT_EQ(d.MeTypikh, 1);
}

TEST_F(TypicalPanel, TheSelectionComesBackOnTheLineOfTheSameFourReferences)
{
    Open();
    TDiatomh& d = *Set->TypDiatomh;
    // Computes the section once so that there are lines to choose from.
    P->UpdateTypikh(false);
    TCurve* target = nullptr;
    for (int32_t i = 0; i < d.Curves.Count() && !target; ++i)
        if (d.Curves[i]->Count() >= 2 && !CurveRefIsEmpty(d.Curves[i]->Ref))
            target = d.Curves[i];
    ASSERT_NE(target, nullptr);
    // Copied by value, since the recompute builds the lines again. From here on the checks go by
    // the reference and no longer by the pointer.
    const TCurveRefRec ref = target->Ref;
    target->SelectItem();
    Form->DiaGrx()->SetCurrentItem(target);
    Form->DiaGrx()->CurrentData.Item = 1;
    P->UpdateTypikh(true);
    auto* now = dynamic_cast<TCurve*>(Form->DiaGrx()->CurrentItem());
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(CurveRefEquals(now->Ref, ref));
    EXPECT_EQ(Form->DiaGrx()->CurrentData.Item, 1);
    // The saved selection is used up once it is restored, so a later recompute cannot bring back
    // an old one.
    EXPECT_TRUE(P->CurTypSelection.Empty());
    // The point index is clamped to the line's points.
    P->CurTypSelection.Ref = ref;
    P->CurTypSelection.Item = 1000;
    P->PopTypSelected();
    EXPECT_EQ(Form->DiaGrx()->CurrentData.Item, now->Count() - 1);
}

TEST_F(TypicalPanel, ATypicalSectionWithoutCarriagewaysDisablesThePageInsteadOfFailing)
{
    auto empty = std::make_unique<TTypikh>(Set);
    empty->SetName("Κενή");
    TTypikh* e = &Set->AddTypikh(std::move(empty));
    // Assigned before Open, so the very first fill of the panel meets a typical section with no
    // carriageways.
    Set->AssignTypikh(*Set->TypDiatomh, e, true);
    Open();
    EXPECT_FALSE(P->Tab_Odostr->isEnabled());
    EXPECT_EQ(P->T_OdoGrid->rowCount(), 0);
    // The handlers are called directly because buttons on a disabled page ignore clicks. They have
    // to cope with an empty list themselves.
    P->BtnNewOdosClick();
    P->BtnDelOdosClick();
    EXPECT_EQ(e->Odostrosies.Count(), 0);
}

TEST_F(TypicalPanel, TheCarriagewayPageDrawsAsTheGolden)
{
    Open();
    // A fixed size, with events pumped after it, so that the layout is settled before the image is
    // taken.
    P->resize(320, 560);
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*P, "typical_panel_carriageways"));
}

// ---- the side dialogs ------------------------------------------------------------------------

TEST_F(TypicalPanel, TheSideButtonsOpenOneBarrierOrZakDialogOnTheSidesCarriagewayUntilTheWindowHides)
{
    Open();
    const TDiatomh& d = *Set->TypDiatomh;
    ASSERT_NE(A->OdostrosiaById(d.OdoLid), nullptr);
    ASSERT_NE(A->OdostrosiaById(d.OdoRid), nullptr);
    P->BtnZakL->click();
    // A QPointer turns null when its object is deleted, so the test can watch the dialog disappear
    // without touching freed memory.
    QPointer<TD_ZakPropsForm> zak = PanelZakDialog();
    ASSERT_FALSE(zak.isNull());
    EXPECT_TRUE(zak->isVisible());
    EXPECT_EQ(zak->windowTitle().toStdString(), "ΖΑΚ Αριστερά");
    EXPECT_EQ(zak->OdoId, d.OdoLid);
    EXPECT_TRUE(Form->PendingModeOn());

    // A barrier dialog takes the place of the open Z.A.K. dialog.
    P->BtnBarieraR->click();
    QPointer<TD_SththaioForm> barrier = PanelBarrierDialog();
    ASSERT_FALSE(barrier.isNull());
    EXPECT_EQ(barrier->windowTitle().toStdString(), "Ορισμός ΜΣΟ Δεξιά");
    EXPECT_EQ(barrier->OdoId, d.OdoRid);
    EXPECT_EQ(barrier->x(), 20);
    EXPECT_TRUE(barrier->gbDiaplat->isVisibleTo(barrier));
    Pump();
    // Qt runs a deleteLater issued outside an event loop only when such events are asked for by
    // type, so pumping alone would leave the old dialog alive.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(zak.isNull());
    // The old dialog's closing must not end the pending mode, because the barrier dialog that
    // replaced it still needs it.
    EXPECT_TRUE(Form->PendingModeOn());

    // Hiding the window's forms has to delete the open side dialog, clear the pointer that
    // PanelBarrierDialog returns and end the pending mode. With the mode left on, the panel would
    // stop recomputing.
    Form->HideForms();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(barrier.isNull());
    EXPECT_EQ(PanelBarrierDialog(), nullptr);
    EXPECT_FALSE(Form->PendingModeOn());
}

TEST_F(TypicalPanel, TheZakDialogWritesItsCarriagewayInOneBlockOfThePanelsHistory)
{
    Open();
    TTypOdostrosia* left = A->OdostrosiaById(Set->TypDiatomh->OdoLid);
    ASSERT_NE(left, nullptr);
    // Starts from an empty history, so the one caption counted below can only come from the
    // dialog.
    Undo().Reset();
    P->BtnZakL->click();
    TD_ZakPropsForm* zak = PanelZakDialog();
    ASSERT_NE(zak, nullptr);
    // The automatic flag is switched off along with the typed distance. Both fields are written in
    // a single block, so one undo takes back the two together.
    zak->chkAuto->setChecked(false);
    zak->lbeDx->setText("2.5");
    zak->BtnOK->click();
    EXPECT_DOUBLE_EQ(left->AutoZAKDx, 2.5);
    EXPECT_FALSE(left->AutoZAK);
    ASSERT_EQ(Undo().UndoCaptions().size(), 1u);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Τροποποίηση σταθερού ZAK");
    EXPECT_FALSE(Form->PendingModeOn());
}

TEST_F(TypicalPanel, TheLiningButtonsOpenTheLiningOfTheirSideAndOnlyTheLeftMarksTheProjectChanged)
{
    Open();
    int changes = 0;
    // The callback refers to a local counter, so it is removed again below, before the counter
    // goes out of scope.
    Project.OnChange = [&changes] { ++changes; };
    P->BtnEpendysiR->click();
    // Opening the right lining reports no change, while opening the left one reports exactly one,
    // before anything is edited.
    EXPECT_EQ(changes, 0);
    P->BtnEpendysiL->click();
    EXPECT_EQ(changes, 1);
    Project.OnChange = nullptr;
    std::vector<TD_OdosEpendForm*> open;
    // The lining forms are looked up among the application's top-level widgets. Unlike the barrier
    // and Z.A.K. dialogs, both may be open at once, and the visibility test skips forms already
    // closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TD_OdosEpendForm*>(w); f && f->isVisible())
            open.push_back(f);
    ASSERT_EQ(open.size(), 2u);
    std::vector<int32_t> ids = {open[0]->OdoId, open[1]->OdoId};
    // Qt promises no order for its top-level widgets, so both lists of ids are sorted before they
    // are compared.
    std::sort(ids.begin(), ids.end());
    std::vector<int32_t> want = {Set->TypDiatomh->OdoLid, Set->TypDiatomh->OdoRid};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ids, want);
    for (TD_OdosEpendForm* f : open)
        f->reject();
    // Flushes the deletions now, so that no closed form lives on into the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TypicalPanel, TheSlopeTableOfThePanelIsOneBlockOfItsHistoryAndComputesAgain)
{
    Open();
    // Kind 0 is cut and kind 1 is fill, so this is the first cut set.
    TTypPranes* cut = A->Pranes(0, 0);
    ASSERT_NE(cut, nullptr);
    Undo().Reset();
    EXPECT_TRUE(EditPanelSlopeSet(*P, *cut, [](QDialog& d) {
        auto& f = static_cast<TD_EditPranForm&>(d);
        f.Hlim_Edit->setText("4");
        // Setting text from code does not emit textEdited, only typing does, so the signal is sent
        // by hand to make the dialog take the value.
        emit f.Hlim_Edit->textEdited("4");
        return int(QDialog::Accepted);
    }));
    EXPECT_DOUBLE_EQ(cut->Hlim, 4);
    ASSERT_EQ(Undo().UndoCaptions().size(), 1u);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Μεταβολή πρανούς");
}

// ---- the trial page ------------------------------------------------------------------------

class TrialPage : public TypicalPanel {
protected:
    // The typical diagram of a code made constant.
    TDiagramma& Const(int32_t code, double v)
    {
        TDiagrammata& set = *Set->TypDiagrammata;
        TDiagramma* d = set.DiagrammaByCode(code);
        if (!d)
            d = &set.NewDiagramma(code, "Δ" + std::to_string(code));
        d->ClearPoints();
        // Two points of equal height make the diagram constant between them, so a test does not
        // depend on where the panel's station lies in that range.
        d->NewPoint(0, v);
        d->NewPoint(10, v);
        return *d;
    }
    // Reads the diagram at the station the panel works on. The last argument is a number far from
    // every value the tests expect, so it cannot be mistaken for one.
    double At(int32_t code) { return Set->TypDiagrammata->DiagValueAt(code, P->Station(), -98765); }
};

TEST_F(TrialPage, ALeftTurnRaisesTheRightCrossfallToTwoAndAHalfThenLowersTheLeftToo)
{
    Open();
    Const(-4, -2.5);
    Const(4, -2.5);
    P->TUpdateEpiklLabels();
    // The label shows the crossfall with its sign turned, so -2.5 in the diagram reads 2.5%. The
    // same holds later, when 3.0 reads -3.0%.
    EXPECT_EQ(P->LKlishLbl->text().toStdString(), "2.5%");
    // Ten clicks take diagram 4 from -2.5 to 2.5, which is 0.5 a click, while diagram -4 stays at
    // -2.5. Once the two slopes have the same size, the eleventh click moves both, to 3.0 and
    // -3.0.
    for (int i = 0; i < 10; ++i)
        P->LStrofi->click();
    EXPECT_NEAR(At(4), 2.5, 1e-9);
    EXPECT_NEAR(At(-4), -2.5, 1e-9);
    P->LStrofi->click();
    EXPECT_NEAR(At(4), 3.0, 1e-9);
    EXPECT_NEAR(At(-4), -3.0, 1e-9);
    EXPECT_EQ(P->RKlishLbl->text().toStdString(), "-3.0%");
    EXPECT_EQ(P->LKlishLbl->text().toStdString(), "3.0%");
    // No undo block on this page.
    EXPECT_EQ(Set->TypDiatomh->SecUndo->BlockCount(), 0);
}

TEST_F(TrialPage, ACrossfallWithoutAValueLeavesItsLabelEmpty)
{
    Open();
    Set->TypDiagrammata->DiagrammaByCode(4)->ClearPoints();
    P->TUpdateEpiklLabels();
    // A diagram with no points has no value, which must show as an empty label and not as zero.
    EXPECT_TRUE(P->RKlishLbl->text().isEmpty());
}

TEST_F(TrialPage, TheDeckNarrowsOnlyWhileItStaysWiderThanTheCarriagewayAndFollowsItsWidening)
{
    Open();
    Const(2, 3.5);
    Const(3, 5);
    // The deck goes from 5 to 4.5 and then to 4.0. Another step of 0.5 would make it 3.5, equal to
    // the carriageway, so the remaining four clicks do nothing.
    for (int i = 0; i < 6; ++i)
        P->RKatast->Down->click();
    EXPECT_NEAR(At(3), 4.0, 1e-9);
    // Widening the carriageway from 3.5 to 4.0 would bring it level with the deck, so the deck
    // moves by the same 0.5, from 4.0 to 4.5.
    P->ROdos->Up->click();
    EXPECT_NEAR(At(2), 4.0, 1e-9);
    EXPECT_NEAR(At(3), 4.5, 1e-9);
    const std::string hint = P->ROdos->toolTip().toStdString();
    // The ending is six plain ASCII characters, so cutting by bytes is right even though the Greek
    // text before it takes more than one byte a letter.
    EXPECT_EQ(hint.substr(hint.size() - 6), "(4.0m)");
}

TEST_F(TrialPage, TheHintNamesTheDiagramAndItsValueAtTheStation)
{
    Open();
    Const(-4, -2.5);
    P->TFixHint(P->LEpikl);
    char expected[256];
    // The hint turns the sign as the labels do: the diagram holds -2.5 and the text says 2.5.
    std::snprintf(expected, sizeof expected, "%s (%0.1f%s)", DiagramKindNames(-4).Short.c_str(), 2.5, "%");
    EXPECT_EQ(P->LEpikl->toolTip().toStdString(), expected);
}

TEST_F(TrialPage, TangentSetsEveryPointOfBothCrossfallDiagrams)
{
    Open();
    TDiagramma& l = Const(-4, -1);
    // A third point at another height makes the diagram uneven, so the check fails if only the
    // value at the station is changed.
    l.NewPoint(20, 4);
    Const(4, 3);
    P->EtheiaBtt->click();
    // The left diagram takes the first normal crossfall of the options and the right one the
    // second, both with the sign turned.
    for (const TDiagrammaPoint& p : l.Points())
        EXPECT_EQ(p.Y, -Set->Options.EpNorm[0]);
    for (const TDiagrammaPoint& p : Set->TypDiagrammata->DiagrammaByCode(4)->Points())
        EXPECT_EQ(p.Y, -Set->Options.EpNorm[1]);
}

TEST_F(TrialPage, InitialValuesKeepTheGradeLineAndMainAxisAndReplaceUserDiagrams)
{
    RegisterPlanNetwork(ProjectModelRegistry());
    Project.Horiz = ProjectModelRegistry().PlanNetwork(Project);
    auto* plan = dynamic_cast<THoriz*>(Project.Horiz.get());
    ASSERT_NE(plan, nullptr);
    TRoad* road = plan->NewRoad(false);
    road->RoadSetID = 1;
    // These road options are the source of the initial values checked below, so the road has to be
    // in the project before the button is pressed.
    road->Options.PlatosRight = 3.25;
    road->Options.ErismaRight = 1.5;
    road->Options.EpNormLeft = 2;
    Open();
    // Codes 0 and 10 get values that the reset must keep, and code 150 is a user diagram that it
    // must remove.
    Const(0, 123);
    Const(10, 7);
    Const(150, 9);
    P->btnInitialValues->click();
    EXPECT_NEAR(At(0), 123, 1e-9);
    EXPECT_NEAR(At(10), 7, 1e-9);
    EXPECT_NEAR(At(2), 3.25, 1e-9);
    // Diagram 3 gets the sum of PlatosRight and ErismaRight, 3.25 + 1.5 = 4.75. Diagram -4 gets
    // EpNormLeft with its sign turned, so 2 becomes -2.
    EXPECT_NEAR(At(3), 4.75, 1e-9);
    EXPECT_NEAR(At(-4), -2, 1e-9);
    EXPECT_EQ(Set->TypDiagrammata->DiagrammaByCode(150), nullptr);
}

TEST_F(TrialPage, TheTrialPageDrawsAsTheGolden)
{
    Open();
    Const(-4, -2.5);
    Const(4, -2.5);
    // Const changes only the diagrams, so the labels must be refreshed before the page is drawn.
    P->TUpdateTypPropsForm();
    // "Δοκιμές" is the last page.
    P->T_TypikhTabs->setCurrentIndex(P->T_TypikhTabs->count() - 1);
    P->resize(320, 560);
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*P, "typical_panel_trials"));
}


// ---- the working pages ---------------------------------------------------------------------

class TypicalPages : public TypicalPanel {
protected:
    // The code of the index-th work of a family in the set's catalogue.
    int32_t WorkCode(int32_t family, int32_t index) const
    {
        const TErgasiaItem* w = A->Ergasies()->ErgasiaByFamily(family, index);
        return w ? w->eCode() : 0;
    }
    // A module of a work appended to the drawings of a branch position.
    TTypModule* AddDrawing(int32_t position, int32_t eCode)
    {
        // Positions count from 1 and the array from 0. Position 1 is the left branch, 2 the right
        // one and 3 the single one, so position 3 reads EpilSxedia[2].
        auto* level = static_cast<TTypLevel*>(A->EpilSxedia[static_cast<size_t>(position - 1)]->Levels.First());
        TTypModule* m = level->NewModule(-1);
        m->eCode = eCode;
        return m;
    }
    std::vector<std::string> PranGridNames() const
    {
        std::vector<std::string> n;
        for (int r = 0; r < P->T_PranGrid->rowCount(); ++r)
            n.push_back(P->T_PranGrid->item(r, 1)->text().toStdString());
        return n;
    }
    static std::vector<std::string> NamesOfKind(const TTypikh& t, int32_t kind)
    {
        std::vector<std::string> n;
        for (int32_t i = 0; t.Pranes(i, kind); ++i)
            n.push_back(t.Pranes(i, kind)->Name);
        return n;
    }
    // The first carriageway can speak for all, because levels are added to every carriageway
    // together.
    int32_t LevelCount() const { return A->Odostrosia(0)->Levels.Count(); }
};

TEST_F(TypicalPages, TheSevenPagesComeInTheirOrder)
{
    Open();
    std::vector<std::string> tabs;
    for (int i = 0; i < P->T_TypikhTabs->count(); ++i)
        tabs.push_back(P->T_TypikhTabs->tabText(i).toStdString());
    // The order matters beyond looks: the golden test of the trial page reaches it as the last
    // tab.
    EXPECT_EQ(tabs, (std::vector<std::string>{"Οδοστρωσίες", "Επίπεδα", "Πρανή", "Κλάδοι", "Φυτικά",
                                              "Επιλ. Σχέδια", "Δοκιμές"}));
}

TEST_F(TypicalPages, TheLevelGridListsTheLevelsAndANewLevelIsOneUndoStepInEveryCarriageway)
{
    Open();
    ASSERT_NE(P->T_LevelGrid, nullptr);
    const int32_t n = LevelCount();
    ASSERT_GE(n, 2);
    // Row 0 is the heading, which accounts for the extra row.
    EXPECT_EQ(P->T_LevelGrid->PropRowCount, n + 1);
    // One branch: name and thickness; two: the merged flag too.
    EXPECT_EQ(P->T_LevelGrid->PropColCount, 3);
    // The column comes first, then the row, so this selects the first level in column 1.
    P->T_LevelGrid->SetCurrentCell(1, 1);
    P->BtnNewStrosiClick();
    for (int32_t i = 0; A->Odostrosia(i); ++i)
        EXPECT_EQ(A->Odostrosia(i)->Levels.Count(), n + 1) << i;
    EXPECT_EQ(P->T_LevelGrid->PropRowCount, n + 2);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Προσθήκη επιπέδου");
    // The flag at 1 shows that the section follows the typical section again after the edit.
    EXPECT_EQ(Set->TypDiatomh->MeTypikh, 1);
}

// A thickness typed into the level grid goes to every carriageway as one
// undo step of the grid, and the typical section is computed again.
TEST_F(TypicalPages, AThicknessTypedIntoTheLevelGridIsOneUndoStepAndRecomputes)
{
    Open();
    TDiatomh& d = *Set->TypDiatomh;
    d.MeTypikh = 3;
    P->T_LevelGrid->SetCurrentCell(2, 2);
    // Column 2 is the thickness, and row 2 is the second level, hence Levels[1] in the check.
    // Nothing reaches the model until Commit ends the edit.
    P->T_LevelGrid->SetEditText(2, 2, "0.35");
    P->T_LevelGrid->Commit();
    for (int32_t i = 0; A->Odostrosia(i); ++i)
        EXPECT_DOUBLE_EQ(static_cast<TTypLevel*>(A->Odostrosia(i)->Levels[1])->Paxos, 0.35) << i;
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(d.MeTypikh, 1);
}

// Delete with row 1 selected did nothing and said nothing: it says why the
// first level stays.
TEST_F(TypicalPages, ALevelIsDeletedOnlyOnYesAndTheFirstLevelNeverAndSaysWhy)
{
    Open();
    const int32_t n = LevelCount();
    P->T_LevelGrid->SetCurrentCell(1, 2);
    // Grid row 2 is level index 1, and the question calls it No 2, so the heading row and the
    // zero-based index must not be mixed up.
    const std::string name = A->GetLevelName(1);
    Answers.push_back(mrNo);
    P->BtnDelStrosiClick();
    EXPECT_EQ(LevelCount(), n);
    EXPECT_EQ(Undo().BlockCount(), 0);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), "Θέλετε σίγουρα να διαγραφεί το Επίπεδο No 2\r\"" + name + "\";");
    Answers.push_back(mrYes);
    P->BtnDelStrosiClick();
    EXPECT_EQ(LevelCount(), n - 1);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Διαγραφή επιπέδου");
    Messages.clear();
    P->T_LevelGrid->SetCurrentCell(1, 1);
    // Pressed as a button this time. A disabled button ignores clicks, so it has to stay enabled
    // on the first level for the reason to be given.
    P->BtnDelStrosi->click();
    EXPECT_EQ(LevelCount(), n - 1);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Messages, std::vector<std::string>{"Το πρώτο επίπεδο φέρει το οδόστρωμα και δεν διαγράφεται."});
    // The English interface, with the program's own table.
    const TTranslationFile table =
        ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
    SetTranslations(table.Entries, table.Present);
    SetTranslationLanguages("EL", "EN");
    Messages.clear();
    P->BtnDelStrosi->click();
    // The language and the table are global, so they are put back as soon as the message is
    // recorded and before the checks. The message was translated when it was shown, so it stays in
    // English.
    SetTranslationLanguages("EL", "EL");
    FreeTranslations();
    EXPECT_EQ(LevelCount(), n - 1);
    EXPECT_EQ(Messages, std::vector<std::string>{"The first level carries the carriageway and cannot be deleted."});
}

TEST_F(TypicalPages, TheSlopeGridListsEverySetAndTheDefaultListsFillUnderFillAndCutUnderCut)
{
    Open();
    std::vector<std::string> all;
    for (int32_t i = 0; A->Pranes(i); ++i)
        all.push_back(A->Pranes(i)->Name);
    EXPECT_EQ(PranGridNames(), all);
    EXPECT_EQ(Names(P->T_PranELCmb), NamesOfKind(*A, 1));
    EXPECT_EQ(Names(P->T_PranERCmb), NamesOfKind(*A, 1));
    EXPECT_EQ(Names(P->T_PranOLCmb), NamesOfKind(*A, 0));
    EXPECT_EQ(Names(P->T_PranORCmb), NamesOfKind(*A, 0));
    EXPECT_EQ(P->T_PranOLCmb->currentText().toStdString(), A->PranesById(A->DefPranOrygL)->Name);
    // Choosing another default is one undo step.
    ASSERT_GE(P->T_PranORCmb->count(), 2);
    P->T_PranORCmb->setCurrentIndex(1);
    // Argument 3 stands for the right cut list. Entry 1 there is the second cut set, because the
    // list holds only sets of that kind, so it matches Pranes(1, 0) and not Pranes(1).
    P->DefPranChange(3);
    EXPECT_EQ(A->DefPranOrygR, A->Pranes(1, 0)->id);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Αλλαγή επιλογής πρανούς Ορυγμ. Δεξ.");
}

TEST_F(TypicalPages, ACopiedSlopeSetIsNamedNewAndKeepsItsKindAndSteps)
{
    Open();
    TTypPranes* S = A->Pranes(1);
    // Row 2 counted from 1 is the set at index 1, the one held in S.
    P->TCurPranRow = 2;
    const int32_t n = A->Pranh.Count();
    P->BtnNewPranClick();
    ASSERT_EQ(A->Pranh.Count(), n + 1);
    TTypPranes* c = A->Pranes(n);
    EXPECT_EQ(c->Name, "Νέα " + S->Name);
    EXPECT_EQ(c->Kind, S->Kind);
    EXPECT_EQ(c->Count, S->Count);
    // The copy needs an id of its own, since the defaults refer to slope sets by id.
    EXPECT_NE(c->id, S->id);
    EXPECT_EQ(P->T_PranGrid->currentRow(), n);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Προσθήκη πρανούς");
}

TEST_F(TypicalPages, ASlopeSetGoesOnlyBeyondTwoSetsAndNeverTheOnlyOneOfItsKind)
{
    Open();
    // One fill set, two cut sets.
    ASSERT_EQ(A->PranhCount(1), 1);
    ASSERT_EQ(A->PranhCount(0), 2);
    // Finds a set's row, counted from 1, by the pointer kept in the name cell, and gives 0 when
    // the set is not listed.
    const auto rowOf = [&](const TTypPranes* p) {
        for (int32_t r = 1; r <= P->TPranCount; ++r)
            if (P->T_PranGrid->item(r - 1, 1)->data(Qt::UserRole).value<void*>() == p)
                return r;
        return 0;
    };
    TTypPranes* fill = A->Pranes(0, 1);
    // There are three sets, so the limit of two does not apply here. The set stays because it is
    // the only fill one, and no question is asked.
    P->TCurPranRow = rowOf(fill);
    P->BtnDelPranClick();
    EXPECT_EQ(A->Pranh.Count(), 3);
    EXPECT_TRUE(Messages.empty());

    // The default cut set goes: the defaults fall to the first cut set left.
    TTypPranes* cut = A->PranesById(A->DefPranOrygL);
    ASSERT_NE(cut, nullptr);
    // Both cut defaults now name the set to be deleted, so both have to fall back.
    A->DefPranOrygR = cut->id;
    P->TCurPranRow = rowOf(cut);
    // The name is copied now because the set is about to leave the typical section and is still
    // needed for the expected question.
    const std::string name = cut->Name;
    Answers.push_back(mrYes);
    P->BtnDelPranClick();
    ASSERT_EQ(A->Pranh.Count(), 2);
    EXPECT_EQ(Messages.back(), "Θέλετε σίγουρα να διαγραφεί το πρανές \"" + name + "\"");
    EXPECT_EQ(A->DefPranOrygL, A->Pranes(0, 0)->id);
    EXPECT_EQ(A->DefPranOrygR, A->Pranes(0, 0)->id);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Διαγραφή πρανούς");

    // Two sets left: neither goes.
    Messages.clear();
    for (int32_t r = 1; r <= 2; ++r) {
        P->TCurPranRow = r;
        P->BtnDelPranClick();
    }
    EXPECT_EQ(A->Pranh.Count(), 2);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TypicalPages, TheSlopeTableOpensOnTheSetOfTheRowAndWritesNothingUnchanged)
{
    Open();
    P->TCurPranRow = 2;
    std::string shown;
    // Takes the place of running the dialog modally. It accepts without touching a field, and an
    // accepted but unchanged table must open no undo block.
    P->ExecSlopeTable = [&](QDialog& d) {
        shown = d.findChild<QLabel*>() ? "opened" : "";
        return int(QDialog::Accepted);
    };
    P->BtnEditPranClick();
    EXPECT_EQ(shown, "opened");
    EXPECT_EQ(Undo().BlockCount(), 0);
}

// Typing the stored number again is no edit; a new number is one undo step
// written into the typical section and the typical-editing section.
TEST_F(TypicalPages, RetypingTheStoredNumberInAnAxisEditOrZoneWidthAddsNoUndoBlock)
{
    Open();
    TDiatomh& d = *Set->TypDiatomh;
    // Field reads the typical section and Copy the typical-editing section. Both are functions and
    // not stored numbers, because they are read again after the edit.
    struct Case {
        QLineEdit* Edit;
        std::function<double()> Field, Copy;
        const char* Typed;
        double Wanted;
    };
    const Case cases[] = {
        {P->TK1_HKatastromatos, [&] { return A->AxesRef[2].Dy; }, [&] { return d.AxesRef[2].Dy; }, "-0.25", -0.25},
        {P->TK2_DxL, [&] { return A->AxesRef[0].Dx; }, [&] { return d.AxesRef[0].Dx; }, "-3.5", -3.5},
        {P->TK2_HRKatastromatos, [&] { return A->AxesRef[1].Dy; }, [&] { return d.AxesRef[1].Dy; }, "0.4", 0.4},
        {P->T_FytWidthEL, [&] { return A->FytEpixLeft; }, [&] { return d.FytEpixLeft; }, "2.5", 2.5},
        // Zone widths drop a sign.
        {P->T_FytWidthOR, [&] { return A->FytOrygRight; }, [&] { return d.FytOrygRight; }, "-1.5", 1.5},
    };
    int32_t blocks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edit->objectName().toStdString());
        // Writes the stored value with three decimals, so 0.5 is typed as 0.500. The panel has to
        // compare numbers and not texts to see that nothing changed.
        c.Edit->setText(QString::number(c.Field(), 'f', 3));
        emit c.Edit->textEdited(c.Edit->text());
        EXPECT_EQ(Undo().BlockCount(), blocks);
        c.Edit->setText(c.Typed);
        emit c.Edit->textEdited(c.Edit->text());
        // Each row of the table adds exactly one block, so the count grows by one a turn and
        // reaches 5 at the end.
        EXPECT_EQ(Undo().BlockCount(), ++blocks);
        EXPECT_DOUBLE_EQ(c.Field(), c.Wanted);
        EXPECT_DOUBLE_EQ(c.Copy(), c.Wanted);
    }
    // A check box writes 1 or 0 without comparing.
    P->TK2_DxLApoDiag->setChecked(false);
    P->AxisValueChange(P->TK2_DxLApoDiag);
    EXPECT_EQ(A->AxesRef[0].XApoDiag, 0);
    EXPECT_EQ(d.AxesRef[0].XApoDiag, 0);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Αλλαγή Δχ άξονα Αριστερού κλάδου");
}

TEST_F(TypicalPages, SwitchingToTwoBranchesBuildsTheInnerCarriagewaysAndEnablesTheirControls)
{
    Open();
    EXPECT_TRUE(P->TK1_GBox->isEnabled());
    EXPECT_FALSE(P->TK2_GBox->isEnabled());
    const int32_t before = A->Odostrosies.Count();
    // Ids that no carriageway has, so the switch to two branches must build an inner pair and
    // point these defaults at it.
    A->DefOdosOLes = A->DefOdosORes = -1;
    P->T_Kladoi2->click();
    EXPECT_TRUE(A->DyoKladoi);
    EXPECT_TRUE(Set->TypDiatomh->DyoKladoi);
    EXPECT_EQ(A->Odostrosies.Count(), before + 2);
    EXPECT_NE(A->OdostrosiaById(A->DefOdosOLes), nullptr);
    EXPECT_NE(A->OdostrosiaById(A->DefOdosORes), nullptr);
    EXPECT_TRUE(P->T_OdoELesCmb->isEnabled());
    EXPECT_TRUE(P->TK2_GBox->isEnabled());
    EXPECT_FALSE(P->TK1_GBox->isEnabled());
    // The merged flag column comes with the second branch.
    EXPECT_EQ(P->T_LevelGrid->PropColCount, 4);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Αλλαγή κλάδων");
    // Back to one branch: nothing is built.
    P->T_Kladoi1->click();
    EXPECT_FALSE(A->DyoKladoi);
    // Going back to one branch does not remove the inner pair either: the count stays two above
    // the start.
    EXPECT_EQ(A->Odostrosies.Count(), before + 2);
    EXPECT_FALSE(P->T_OdoELesCmb->isEnabled());
}

TEST_F(TypicalPages, TheTopsoilDepthAndModeEnableTheirControlsAndByPartsDropsTheZoneWidths)
{
    Open();
    TDiatomh& d = *Set->TypDiatomh;
    // The topsoil controls are enabled only with a depth above zero, so the test first makes sure
    // of one.
    ASSERT_GT(A->FytDepth, 0);
    EXPECT_TRUE(P->T_FytAxis->isEnabled());
    // Type 1 works by parts and has no use for the zone widths, so their edits are disabled; the
    // axis mode, type 2, enables them again.
    P->T_FytTmhmata->click();
    EXPECT_EQ(A->FytType, 1);
    EXPECT_EQ(d.FytType, 1);
    EXPECT_FALSE(P->T_FytWidthEL->isEnabled());
    EXPECT_EQ(Undo().UndoCaptions().front(), "Φυτικά κατά τμήματα");
    P->T_FytAxis->click();
    EXPECT_EQ(A->FytType, 2);
    EXPECT_TRUE(P->T_FytWidthEL->isEnabled());
    EXPECT_EQ(Undo().BlockCount(), 2);

    P->T_FytVathos->setText("0");
    emit P->T_FytVathos->textEdited("0");
    EXPECT_EQ(A->FytDepth, 0);
    EXPECT_EQ(d.FytDepth, 0);
    EXPECT_EQ(Undo().BlockCount(), 3);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Αλλαγή βάθους φυτικών");
    for (QWidget* w : std::initializer_list<QWidget*>{P->T_FytAxis, P->T_FytYfistamenosDel, P->T_FytWidthEL})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Removing the existing pavement does not depend on the topsoil depth, so this box stays
    // enabled at depth 0.
    EXPECT_TRUE(P->T_OdoYfistamenosDel->isEnabled());
    // The same depth again: no step.
    emit P->T_FytVathos->textEdited("0");
    EXPECT_EQ(Undo().BlockCount(), 3);

    // Writing the page from the model opens no undo block.
    A->FytDepth = 0.5;
    A->FytType = 3;
    P->TUpdateFytControls();
    // Checking a radio button or filling an edit from the model raises signals as well, and these
    // must not be taken for edits by the user.
    EXPECT_EQ(Undo().BlockCount(), 3);
    EXPECT_TRUE(P->T_FytPranh->isChecked());
    EXPECT_TRUE(P->T_FytWidthEL->isEnabled());
    EXPECT_EQ(P->T_FytVathos->text().toStdString(), "0.500");

    P->T_OdoYfistamenosDel->click();
    // Compared with the box itself and not with a fixed value, so the check holds whichever state
    // the box started in.
    EXPECT_EQ(A->OdoYfistamenosDel, P->T_OdoYfistamenosDel->isChecked());
    EXPECT_EQ(d.OdoYfistamenosDel, P->T_OdoYfistamenosDel->isChecked());
    EXPECT_EQ(Undo().UndoCaptions().front(), "Διόρθωση οδοστρωσίας υφιστάμενου");
}

TEST_F(TypicalPages, TheDrawingsGridListsTheLeftBranchFirstInAtLeastTenRows)
{
    const int32_t w1 = WorkCode(6, 0), w2 = WorkCode(6, 1);
    ASSERT_NE(w1, 0);
    // Added in the order single, right, left, so the grid cannot pass by merely keeping the order
    // of insertion.
    TTypModule* single = AddDrawing(3, w1);
    TTypModule* right = AddDrawing(2, w2);
    TTypModule* left = AddDrawing(1, w1);
    Open();
    ASSERT_GE(P->SxedGrid->rowCount(), 10);
    // With one branch only position 3 is listed, so the left and right drawings are hidden and row
    // 2 is empty.
    EXPECT_EQ(P->SxedModuleOfRow(1), single);
    EXPECT_EQ(P->SxedGrid->item(0, 2)->text().toStdString(), "Μοναδικός");
    EXPECT_EQ(P->SxedModuleOfRow(2), nullptr);

    A->DyoKladoi = true;
    P->TUpdateSxedGrid();
    EXPECT_EQ(P->SxedGrid->rowCount(), 10);
    EXPECT_EQ(P->SxedModuleOfRow(1), left);
    EXPECT_EQ(P->SxedModuleOfRow(2), right);
    EXPECT_EQ(P->SxedGrid->item(0, 1)->text().toStdString(), left->Name());
    EXPECT_EQ(P->SxedGrid->item(0, 2)->text().toStdString(), "Αριστερός");
    EXPECT_EQ(P->SxedGrid->item(1, 2)->text().toStdString(), "Δεξιός");
    EXPECT_EQ(P->SxedGrid->currentRow(), 1);
    for (int i = 0; i < 12; ++i)
        AddDrawing(1, w1);
    P->TUpdateSxedGrid();
    // The left branch now has 13 drawings and the right one 1. That makes 14 rows, above the
    // minimum of ten.
    EXPECT_EQ(P->SxedGrid->rowCount(), 14);
}

TEST_F(TypicalPages, ADrawingIsDeletedOnYesAndTheApplyBoxWritesTheFlagOfTheBranchCount)
{
    const int32_t w1 = WorkCode(6, 0);
    AddDrawing(3, w1);
    TTypModule* second = AddDrawing(3, w1);
    Open();
    auto* level = static_cast<TTypLevel*>(A->EpilSxedia[2]->Levels.First());
    // Widget row 1 is the second drawing, and the question must name that one.
    P->SxedGrid->setCurrentCell(1, 1);
    Answers.push_back(mrNo);
    P->SxedDelClick();
    EXPECT_EQ(level->Modules.Count(), 2);
    EXPECT_EQ(Messages.back(), "Να διαγραφεί το σχέδιο \"" + second->Name() + "\" από την τυπική;");
    Answers.push_back(mrYes);
    P->SxedDelClick();
    EXPECT_EQ(level->Modules.Count(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Διαγραφή επιλεγμένου σχεδίου");
    // An empty row: nothing.
    Messages.clear();
    P->SxedGrid->setCurrentCell(5, 1);
    P->SxedDelClick();
    EXPECT_TRUE(Messages.empty());

    TDiatomh& d = *Set->TypDiatomh;
    ASSERT_FALSE(d.DyoKladoi);
    P->chkEpilSxediaApply->click();
    // With one branch the box writes only the single-branch flag, in the typical section and in
    // the typical-editing section alike. The flag for two branches keeps its value.
    EXPECT_FALSE(A->EpilSxediaApplySingle);
    EXPECT_FALSE(d.EpilSxediaApplySingle);
    EXPECT_TRUE(A->EpilSxediaApplyDouble);
    EXPECT_FALSE(P->SxedGrid->isEnabled());
    EXPECT_EQ(Undo().UndoCaptions().front(), "Μεταβολή επιλεγμένων σχεδίων");
}

TEST_F(TypicalPages, ATypicalSectionWithoutCarriagewaysDisablesEveryWorkingPage)
{
    auto empty = std::make_unique<TTypikh>(Set);
    empty->SetName("Κενή");
    TTypikh* e = &Set->AddTypikh(std::move(empty));
    Set->AssignTypikh(*Set->TypDiatomh, e, true);
    Open();
    for (QWidget* page : {P->Tab_Levels, P->Tab_Pran, P->Tab_Kladoi, P->Tab_Gen, P->Tab_Sxedia})
        EXPECT_FALSE(page->isEnabled()) << page->objectName().toStdString();
    P->BtnNewStrosiClick();
    P->BtnDelStrosiClick();
    P->BtnNewPranClick();
    P->BtnDelPranClick();
    P->SxedDelClick();
    // Only the heading row is left. None of the handlers called above may open an undo block on an
    // empty typical section.
    EXPECT_EQ(P->T_LevelGrid->PropRowCount, 1);
    EXPECT_EQ(Undo().BlockCount(), 0);
}

TEST_F(TypicalPages, NewPlacesALibraryDrawingOnTheSingleBranchAxisAndListsIt)
{
    // Empties the library first, so the drawing added here is the only one the dialog can offer.
    Set->LibGfx.Clear();
    TLibCurve* drawing = Set->LibGfx.Append(TLibGfx::NewCurve());
    drawing->Name = "Τόξο";
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1, 1}, {2, 1}, {3, 0}})
        drawing->NewPoint(-1, x, y);
    Open();
    ASSERT_FALSE(A->DyoKladoi);
    bool picked = false;
    // Stands in for running the window's dialogs. Any dialog other than the drawing picker is
    // rejected, and picked records that the right one came up.
    Form->ExecDialog = [&](QDialog& d) {
        auto* pick = dynamic_cast<TD_PickEpilSxediaDlg*>(&d);
        if (!pick)
            return int(QDialog::Rejected);
        picked = true;
        EXPECT_EQ(pick->ToWhat, TD_PickEpilSxediaDlg::tgEpilSxedia);
        EXPECT_TRUE(pick->ErgPanel->isVisibleTo(pick));
        // Automatic placing is on from the start, which is why OK alone puts the drawing on the
        // axis and no point has to be picked.
        EXPECT_TRUE(pick->AutoPos->isChecked());
        pick->OkBtnClick();
        return int(QDialog::Accepted);
    };
    auto* level = static_cast<TTypLevel*>(A->EpilSxedia[2]->Levels.First());
    const int32_t before = level->Modules.Count();
    P->SxedNewClick();
    EXPECT_TRUE(picked);
    // Placed on the axis by the dialog: the panel lists it at once.
    EXPECT_EQ(level->Modules.Count(), before + 1);
    // The module lookup counts rows from 1, so with no drawings before, the new one is in row 1.
    EXPECT_NE(P->SxedModuleOfRow(before + 1), nullptr);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Εισαγωγή επιλεγμένου σχεδίου");
}

TEST_F(TypicalPages, TheDrawingsPageDrawsAsTheGolden)
{
    Open();
    P->T_TypikhTabs->setCurrentWidget(P->Tab_Sxedia);
    P->resize(320, 560);
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*P, "typical_panel_drawings"));
}

}  // namespace
}  // namespace vialtro
