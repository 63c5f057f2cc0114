#include "sections/ui/typical_control_form.h"

#include "core/global_texts.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "road/horiz.h"
#include "road/road.h"
#include "core/program_globals.h"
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
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QGroupBox>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace vialtro {
namespace {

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
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Icons = new testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        SetDockTickCount([] { return uint32_t(1000); });
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        CurrentDPIScale = 1;
        SetGlobalTexts();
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
        Set->AssignTypikh(*Set->TypDiatomh, A, true);
    }
    void TearDown() override
    {
        Form.reset();
        FinalizeDockCommon();
        SectionWindowTest::TearDown();
    }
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
    TUndo& Undo() { return *Set->TypDiatomh->SecUndo; }
    static std::vector<std::string> Names(const QComboBox* c)
    {
        std::vector<std::string> n;
        for (int i = 0; i < c->count(); ++i)
            n.push_back(c->itemText(i).toStdString());
        return n;
    }
    std::vector<std::string> GridNames() const
    {
        std::vector<std::string> n;
        for (int r = 0; r < P->T_OdoGrid->rowCount(); ++r)
            n.push_back(P->T_OdoGrid->item(r, 1)->text().toStdString());
        return n;
    }
    // The carriageway of side 1 or 2 that is index-th there.
    TTypOdostrosia* Odo(int32_t index, int32_t side) const { return A->Odostrosia(index, side); }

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
        for (int32_t i = 0; i < 3; ++i)
            Set->SecIndex[i]->Diatomh->TypikhId = i < c.Users ? A->id : -1;
        P->TUpdateUsedBy();
        EXPECT_EQ(P->T_UsedByLbl->text().toStdString(), c.Text) << c.Users;
    }
}

TEST_F(TypicalPanel, ChoosingAnotherTypicalSectionEditsItAndEmptiesTheUndoHistory)
{
    Open();
    P->T_OdoOLCmb->setCurrentIndex(1);
    P->DefOdosChange(2);
    ASSERT_EQ(Undo().BlockCount(), 1);
    P->TypComboBox->setCurrentIndex(1);
    EXPECT_EQ(Set->TypDiatomh->TypikhId, B->id);
    EXPECT_EQ(P->Typikh(), B);
    EXPECT_EQ(Undo().BlockCount(), 0);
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
    P->T_OdoOLCmb->setCurrentIndex(P->T_OdoOLCmb->currentIndex() == 0 ? 1 : 0);
    P->DefOdosChange(2);
    EXPECT_NE(A->DefOdosOL, was);
    EXPECT_EQ(A->DefOdosOL, static_cast<TTypOdostrosia*>(P->T_OdoOLCmb->currentData().value<void*>())->id);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Αλλαγή οδοστρωσίας Ορύγματος Αρ.");
    EXPECT_FALSE(P->UndoInProgress);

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
    for (int32_t i = 0; Odo(i, 1); ++i)
        left.push_back(Odo(i, 1)->Name);
    for (int32_t i = 0; Odo(i, 2); ++i)
        right.push_back(Odo(i, 2)->Name);
    EXPECT_EQ(Names(P->T_OdoELCmb), left);
    EXPECT_EQ(Names(P->T_OdoOLCmb), left);
    EXPECT_EQ(Names(P->T_OdoERCmb), right);
    EXPECT_EQ(Names(P->T_OdoELesCmb), right);
    EXPECT_EQ(Names(P->T_OdoEResCmb), left);
    EXPECT_EQ(GridNames(), left);
    EXPECT_EQ(P->T_OdoELCmb->currentText().toStdString(), A->OdostrosiaById(A->DefOdosEL)->Name);
    EXPECT_FALSE(P->T_OdoELesCmb->isEnabled());
    A->DyoKladoi = true;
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
    P->TCurOdoRow = 1;
    P->BtnNewOdosClick();
    ASSERT_EQ(A->Odostrosies.Count(), before + 2);
    auto* nl = static_cast<TTypOdostrosia*>(A->Odostrosies[before]);
    auto* nr = static_cast<TTypOdostrosia*>(A->Odostrosies[before + 1]);
    EXPECT_EQ(nl->Name, "Νέα " + ln);
    EXPECT_EQ(nr->Name, "Νέα " + rn);
    EXPECT_EQ(nl->Side, 1);
    EXPECT_EQ(nr->Side, 2);
    EXPECT_EQ(nl->Syzyghs(), nr);
    EXPECT_EQ(nr->Syzyghs(), nl);
    EXPECT_EQ(nl->Levels.Count(), L->Levels.Count());
    EXPECT_EQ(P->T_OdoGrid->rowCount(), rows + 1);
    EXPECT_EQ(P->T_OdoGrid->currentRow(), rows);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Προσθήκη οδοστρωσίας");
}

TEST_F(TypicalPanel, APairIsDeletedOnlyBeyondTwoCarriagewaysAndTheDefaultsFallToTheFirstOfTheirSide)
{
    Open();
    // Leave one pair: the last pair can never go.
    while (A->Odostrosies.Count() > 2) {
        P->TCurOdoRow = P->T_OdoGrid->rowCount();
        Answers.push_back(mrYes);
        P->BtnDelOdosClick();
    }
    Messages.clear();
    P->TCurOdoRow = 1;
    P->BtnDelOdosClick();
    EXPECT_EQ(A->Odostrosies.Count(), 2);
    EXPECT_TRUE(Messages.empty());

    // Two pairs again; the defaults on the copy; the copy goes.
    P->BtnNewOdosClick();
    TTypOdostrosia* firstL = Odo(0, 1);
    TTypOdostrosia* firstR = Odo(0, 2);
    TTypOdostrosia* newL = Odo(1, 1);
    TTypOdostrosia* newR = Odo(1, 2);
    A->DefOdosEL = A->DefOdosOL = A->DefOdosERes = A->DefOdosORes = newL->id;
    A->DefOdosER = A->DefOdosOR = A->DefOdosELes = A->DefOdosOLes = newR->id;
    const int32_t blocks = Undo().BlockCount();
    P->TCurOdoRow = 2;
    Answers.push_back(mrNo);
    P->BtnDelOdosClick();
    EXPECT_EQ(A->Odostrosies.Count(), 4);
    EXPECT_EQ(Undo().BlockCount(), blocks);
    EXPECT_EQ(Messages.back(), "Θέλετε σίγουρα να διαγραφεί το σετ οδοστρωσιών \"" + newL->Name + "\"");
    Answers.push_back(mrYes);
    P->BtnDelOdosClick();
    EXPECT_EQ(A->Odostrosies.Count(), 2);
    EXPECT_EQ(Undo().BlockCount(), blocks + 1);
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
    P->T_OdoGrid->item(0, 1)->setText("Κορμός");
    EXPECT_EQ(L->Name, "Κορμός");
    EXPECT_EQ(L->Syzyghs()->Name, "Κορμός");
    EXPECT_EQ(Undo().BlockCount(), 0);
    EXPECT_NE(P->T_OdoELCmb->findText("Κορμός"), -1);
}

TEST_F(TypicalPanel, SortingByNameOrdersTheGridNaturallyUntilTheNextFullRefresh)
{
    Open();
    TTypOdostrosia* L = Odo(0, 1);
    L->SetBothNames("Σετ 10");
    P->TCurOdoRow = 1;
    P->BtnNewOdosClick();
    Odo(1, 1)->SetBothNames("Σετ 9");
    P->TUpdateOdoGrid();
    P->T_OdoGrid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(P->OdoSortType, 1);
    const std::vector<std::string> names = GridNames();
    const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("Σετ 9"), at("Σετ 10"));
    EXPECT_EQ(P->T_OdoGrid->horizontalHeaderItem(1)->text().toStdString(), "Οδοστρωσία ▼");
    P->TUpdateTypPropsForm();
    EXPECT_EQ(P->OdoSortType, 0);
    EXPECT_EQ(P->T_OdoGrid->horizontalHeaderItem(0)->text().toStdString(), "▼");
}

TEST_F(TypicalPanel, NothingIsRecomputedWhileAPointIsPicked)
{
    Open();
    TDiatomh& d = *Set->TypDiatomh;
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
    P->UpdateTypikh(false);
    TCurve* target = nullptr;
    for (int32_t i = 0; i < d.Curves.Count() && !target; ++i)
        if (d.Curves[i]->Count() >= 2 && !CurveRefIsEmpty(d.Curves[i]->Ref))
            target = d.Curves[i];
    ASSERT_NE(target, nullptr);
    const TCurveRefRec ref = target->Ref;
    target->SelectItem();
    Form->DiaGrx()->SetCurrentItem(target);
    Form->DiaGrx()->CurrentData.Item = 1;
    P->UpdateTypikh(true);
    auto* now = dynamic_cast<TCurve*>(Form->DiaGrx()->CurrentItem());
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(CurveRefEquals(now->Ref, ref));
    EXPECT_EQ(Form->DiaGrx()->CurrentData.Item, 1);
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
    Set->AssignTypikh(*Set->TypDiatomh, e, true);
    Open();
    EXPECT_FALSE(P->Tab_Odostr->isEnabled());
    EXPECT_EQ(P->T_OdoGrid->rowCount(), 0);
    P->BtnNewOdosClick();
    P->BtnDelOdosClick();
    EXPECT_EQ(e->Odostrosies.Count(), 0);
}

TEST_F(TypicalPanel, TheCarriagewayPageDrawsAsTheGolden)
{
    Open();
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
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(zak.isNull());
    EXPECT_TRUE(Form->PendingModeOn());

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
    Undo().Reset();
    P->BtnZakL->click();
    TD_ZakPropsForm* zak = PanelZakDialog();
    ASSERT_NE(zak, nullptr);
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
    Project.OnChange = [&changes] { ++changes; };
    P->BtnEpendysiR->click();
    EXPECT_EQ(changes, 0);
    P->BtnEpendysiL->click();
    EXPECT_EQ(changes, 1);
    Project.OnChange = nullptr;
    std::vector<TD_OdosEpendForm*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TD_OdosEpendForm*>(w); f && f->isVisible())
            open.push_back(f);
    ASSERT_EQ(open.size(), 2u);
    std::vector<int32_t> ids = {open[0]->OdoId, open[1]->OdoId};
    std::sort(ids.begin(), ids.end());
    std::vector<int32_t> want = {Set->TypDiatomh->OdoLid, Set->TypDiatomh->OdoRid};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ids, want);
    for (TD_OdosEpendForm* f : open)
        f->reject();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TypicalPanel, TheSlopeTableOfThePanelIsOneBlockOfItsHistoryAndComputesAgain)
{
    Open();
    TTypPranes* cut = A->Pranes(0, 0);
    ASSERT_NE(cut, nullptr);
    Undo().Reset();
    EXPECT_TRUE(EditPanelSlopeSet(*P, *cut, [](QDialog& d) {
        auto& f = static_cast<TD_EditPranForm&>(d);
        f.Hlim_Edit->setText("4");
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
        d->NewPoint(0, v);
        d->NewPoint(10, v);
        return *d;
    }
    double At(int32_t code) { return Set->TypDiagrammata->DiagValueAt(code, P->Station(), -98765); }
};

TEST_F(TrialPage, ALeftTurnRaisesTheRightCrossfallToTwoAndAHalfThenLowersTheLeftToo)
{
    Open();
    Const(-4, -2.5);
    Const(4, -2.5);
    P->TUpdateEpiklLabels();
    EXPECT_EQ(P->LKlishLbl->text().toStdString(), "2.5%");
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
    EXPECT_TRUE(P->RKlishLbl->text().isEmpty());
}

TEST_F(TrialPage, TheDeckNarrowsOnlyWhileItStaysWiderThanTheCarriagewayAndFollowsItsWidening)
{
    Open();
    Const(2, 3.5);
    Const(3, 5);
    for (int i = 0; i < 6; ++i)
        P->RKatast->Down->click();
    EXPECT_NEAR(At(3), 4.0, 1e-9);
    P->ROdos->Up->click();
    EXPECT_NEAR(At(2), 4.0, 1e-9);
    EXPECT_NEAR(At(3), 4.5, 1e-9);
    const std::string hint = P->ROdos->toolTip().toStdString();
    EXPECT_EQ(hint.substr(hint.size() - 6), "(4.0m)");
}

TEST_F(TrialPage, TheHintNamesTheDiagramAndItsValueAtTheStation)
{
    Open();
    Const(-4, -2.5);
    P->TFixHint(P->LEpikl);
    char expected[256];
    std::snprintf(expected, sizeof expected, "%s (%0.1f%s)", DiagramKindNames(-4).Short.c_str(), 2.5, "%");
    EXPECT_EQ(P->LEpikl->toolTip().toStdString(), expected);
}

TEST_F(TrialPage, TangentSetsEveryPointOfBothCrossfallDiagrams)
{
    Open();
    TDiagramma& l = Const(-4, -1);
    l.NewPoint(20, 4);
    Const(4, 3);
    P->EtheiaBtt->click();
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
    road->Options.PlatosRight = 3.25;
    road->Options.ErismaRight = 1.5;
    road->Options.EpNormLeft = 2;
    Open();
    Const(0, 123);
    Const(10, 7);
    Const(150, 9);
    P->btnInitialValues->click();
    EXPECT_NEAR(At(0), 123, 1e-9);
    EXPECT_NEAR(At(10), 7, 1e-9);
    EXPECT_NEAR(At(2), 3.25, 1e-9);
    EXPECT_NEAR(At(3), 4.75, 1e-9);
    EXPECT_NEAR(At(-4), -2, 1e-9);
    EXPECT_EQ(Set->TypDiagrammata->DiagrammaByCode(150), nullptr);
}

TEST_F(TrialPage, TheTrialPageDrawsAsTheGolden)
{
    Open();
    Const(-4, -2.5);
    Const(4, -2.5);
    P->TUpdateTypPropsForm();
    P->T_TypikhTabs->setCurrentIndex(1);
    P->resize(320, 560);
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*P, "typical_panel_trials"));
}

}  // namespace
}  // namespace vialtro
