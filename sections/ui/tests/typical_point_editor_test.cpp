/*
 * Drives the typical point editor and the new typical line dialog as real widgets on a live
 * section window, then checks the model, the undo list and the mouse mode they leave behind. One
 * fixture serves both suites: it builds a project with a typical section assigned, shows the form,
 * selects a module point and opens the editor by its command. Tests change widgets, emit the
 * signals a user would cause, and read results back from the set, the typical section and the
 * section's undo. Message boxes are answered from a queue filled beforehand, and dialogs run by
 * commands go through a replaceable hook, so no test waits for a user.
 */
#include "sections/ui/edit_typical_point_form.h"
#include "sections/ui/new_typ_grammh_dlg.h"
#include "sections/libraries/lib_curve.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/pick_epil_sxedia_dlg.h"
#include "sections/works_catalogue.h"

#include "core/global_texts.h"
#include "core/program_globals.h"
#include "document/undo.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "sec_window_fixture.h"
#include "sections/typical/typ_point.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_line_form.h"
#include "sections/ui/typical_commands.h"
#include "sections/ui/typical_control_form.h"
#include "sections/view/grx_dia.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/section_commands.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>

namespace vialtro {
namespace {

void Pump()
{
    // Handling one event can post others, such as layout and paint requests after a show or
    // resize, so the queue is run several times.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Gives the form a host to be created with. The actions do nothing and both getters return null,
// so a request sent through the host changes nothing outside the form under test.
class TEditorHost : public ICommonFormHost {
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

// The section window in typical-section mode on the three-layer typical
// section, computed, with the editor opened through its command on the
// first module point of a line.
class TypicalPointEditor : public testing::SectionWindowTest {
protected:
    // Runs once per suite name. NewTypicalLine is an alias of this fixture, but googletest treats
    // it as its own suite, so this setup and its teardown run for each name and must leave the
    // globals ready to be built again.
    static void SetUpTestSuite()
    {
        // A fixed style and font keep widget sizes and drawing independent of the desktop theme,
        // which the golden image tests need.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Icons = new testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        // The tick source is constant, so the difference between two readings is 0 and nothing
        // measured with it depends on the speed of the machine.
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
        // The folder goes last because the icons were registered from its path. Icons is a plain
        // static pointer, since it has to outlive the single tests, so it is freed by hand.
        delete Icons;
    }
    // A failed ASSERT in here skips the test body, but TearDown still runs, so TearDown has to
    // cope with a setup that stopped halfway.
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        RegisterSectionView(ProjectModelRegistry());
        InitializeDockCommon(96);
        // The command table is global. It is copied before the two registrations below so that
        // TearDown can put it back without their entries.
        SavedCommands = SectionCommands();
        RegisterSectionEditCommands();
        RegisterTypicalSectionCommands();
        Set = &SetWithSections(2);
        auto a = std::make_unique<TTypikh>(Set);
        a->DefaultPranh();
        a->Default3Str();
        a->SetName("Τυπική Α");
        // Ownership passes to the set here, so the section is filled and named first, and A is
        // just a borrowed pointer to the object the set now holds.
        A = &Set->AddTypikh(std::move(a));
        Set->AssignTypikh(*Set->TypDiatomh, A, true);
        Form.reset(NewDiaForm(Project, 1, false, &Host, nullptr, nullptr));
        ASSERT_NE(Form, nullptr);
        Project.GrxInProject = Form->DiaGrx();
        Form->resize(900, 500);
        Form->show();
        Pump();
        Form->WorkspaceSet();
        Form->SetModeClick(ssTypicals);
        // Borrowed from the form, so E must not be used once Form is reset.
        E = Form->PointEditor;
        // The selection comes before the command, so that the editor has a point to load when it
        // opens.
        ASSERT_TRUE(Select(0));
        ASSERT_TRUE(RunSectionCommand("Διόρθωση σημείου", *Form, Set));
        ASSERT_TRUE(E->isVisible());
    }
    void TearDown() override
    {
        // The form is destroyed first, while the dock support and the project it was built on
        // still exist. The base teardown comes last, mirroring SetUp.
        Form.reset();
        SectionCommands() = SavedCommands;
        FinalizeDockCommon();
        SectionWindowTest::TearDown();
    }
    // Selects the n-th section point (over all lines) made from a module
    // point of the typical section.
    bool Select(int32_t n)
    {
        TDiatomh& d = *Set->TypDiatomh;
        for (int32_t i = 0; i < d.Curves.Count(); ++i) {
            TCurve* line = d.Curves[i];
            for (int32_t k = 0; k < line->Count(); ++k) {
                TTypPoint* p = ResolveTypPointRef(line->Point(k).TypPointRec, A);
                // The order of the tests matters: n is only counted down for a point that passed
                // the first three. With Select(1), the first fitting point sees 1 > 0, is skipped
                // and leaves n at 0; the second sees 0 > 0, which is false, and is selected.
                // Points with IsWhat 2 are passed over without being counted.
                if (!p || !p->Module() || line->Point(k).IsWhat == 2 || n-- > 0)
                    continue;
                Form->DiaGrx()->ClearSelected();
                line->SelectItem();
                Form->DiaGrx()->SetCurrentItem(line);
                Form->DiaGrx()->CurrentData.Count = line->Count();
                Form->DiaGrx()->CurrentData.Item = k;
                // Comes after the line, its point count and the index k are in place, because the
                // editor loads its point from them in response.
                Form->SelectionChanged();
                return true;
            }
        }
        // Reached when fewer than n + 1 points fit. The earlier selection is then left as it was,
        // so callers assert the result.
        return false;
    }
    TUndo& Undo() { return *Set->TypDiatomh->SecUndo; }
    // The point edited made one of a fixed offset and height from the axis,
    // loaded again.
    void OffsetAndHeight()
    {
        // Writes straight to the typical section's own point, outside any undo block, so the tests
        // can still expect a block count of 0 afterwards. PointToForm then reloads the editor,
        // which would otherwise hold the old definition and see a difference.
        TTypPoint* o = E->OriginalPnt();
        o->Kind = 0;
        o->DxF = 0;
        o->DyF = 0;
        E->PointToForm(o);
    }
    void Type(QLineEdit* e, const QString& text)
    {
        // QLineEdit emits textEdited for user typing but not for setText, so the signal is sent by
        // hand to make the editor treat the text as typed.
        e->setText(text);
        emit e->textEdited(text);
    }
    void ClickLabel(QLabel* l)
    {
        // Just the release is sent, without a press. sendEvent delivers it before returning, so
        // the event can live on the stack.
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(l, &up);
    }

    static inline testing::TempFolder* Icons = nullptr;
    TEditorHost Host;
    std::unique_ptr<TDiaForm> Form;
    std::map<std::string, TSectionCommand> SavedCommands;
    TSecProjectModel* Set = nullptr;
    TTypikh* A = nullptr;
    TD_EditTypicalPointForm* E = nullptr;
};

TEST_F(TypicalPointEditor, OpensOnTheSelectedPointsTypicalPointAndFollowsTheSelection)
{
    ASSERT_NE(E->OriginalPnt(), nullptr);
    EXPECT_EQ(E->windowTitle().toStdString(), "Διόρθωση σημείου");
    EXPECT_TRUE(E->windowFlags() & Qt::WindowStaysOnTopHint);
    // The editor works on a point of its own, separate from the one in the typical section. Both
    // must refer to the same place, or a save would go elsewhere.
    EXPECT_TRUE(SameTypPointRef(E->EditPnt(), E->OriginalPnt()));
    EXPECT_EQ(E->CalcWay->currentIndex(), E->OriginalPnt()->Kind);
    EXPECT_TRUE(E->btn_Save->isEnabled());
    const TTypPoint* first = E->OriginalPnt();
    ASSERT_TRUE(Select(1));
    // The editor is not reopened here; the change of selection alone has to load the new point.
    EXPECT_NE(E->OriginalPnt(), first);
    // The menu entry hides it again.
    ASSERT_TRUE(RunSectionCommand("Διόρθωση Σημείου", *Form, Set));
    EXPECT_FALSE(E->isVisible());
}

TEST_F(TypicalPointEditor, SaveOfAnUnchangedPointOrOfAChangeWithinTheDecimalsRecordsNothing)
{
    OffsetAndHeight();
    const double dx = E->OriginalPnt()->Dx;
    E->btn_Save->click();
    EXPECT_EQ(Undo().BlockCount(), 0);
    // Set on the edited point directly, because the field shows three decimals and could not carry
    // the difference. For example 0.5004 and 0.500 are the same at three decimals, so the save
    // must leave the original exactly as it was.
    E->EditPnt()->Dx = dx + 0.0004;
    E->btn_Save->click();
    EXPECT_EQ(Undo().BlockCount(), 0);
    EXPECT_EQ(E->OriginalPnt()->Dx, dx);
    // The text is cut to three decimals, so the 1e-9 comparison below relies on dx having no more
    // than three itself.
    Type(E->Dx, QString::number(dx + 0.25, 'f', 3));
    E->btn_Save->click();
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Αλλαγή ορισμού σημείου");
    EXPECT_NEAR(E->OriginalPnt()->Dx, dx + 0.25, 1e-9);
    // The undo gives the typical point its old definition back.
    const TTypPointRec place = [&] {
        TTypPointRec r;
        // The place is kept as a reference record and not as a pointer, since an undo may put
        // other objects in place of the present ones.
        SetTypPointRef(E->OriginalPnt(), r);
        return r;
    }();
    ASSERT_TRUE(Undo().UndoAction());
    // For the same reason the typical section is looked up again by its id instead of being
    // reached through A.
    const TTypPoint* restored = ResolveTypPointRef(place, Set->TypikhById(Set->TypDiatomh->TypikhId));
    ASSERT_NE(restored, nullptr);
    EXPECT_NEAR(restored->Dx, dx, 1e-9);
}

TEST_F(TypicalPointEditor, CalculationAlwaysRecordsABlockAndRecomputes)
{
    // A value other than the expected 1, so the check below proves that the calculation set it. No
    // field is edited: unlike a save, a calculation records its block even without a change.
    Set->TypDiatomh->MeTypikh = 3;
    E->btn_Calc->click();
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Υπολογισμός τυπικής");
    EXPECT_EQ(Set->TypDiatomh->MeTypikh, 1);
    EXPECT_FALSE(Form->TypicalPanel->UndoInProgress);
}

TEST_F(TypicalPointEditor, APickStaysOpenOnThePointsOwnSectionPointAndEndsOnASourceChange)
{
    E->CalcWay->setCurrentIndex(0);
    // The handler is called directly, and activated is emitted by hand below, because
    // setCurrentIndex does not emit activated.
    E->CalcWayChange();
    E->DxFrom->setCurrentIndex(1);
    emit E->DxFrom->activated(1);
    // isVisibleTo asks whether the label would show if the editor did, so the answer does not
    // depend on the state of the windows above it.
    ASSERT_TRUE(E->DxFromPoint->isVisibleTo(E));
    ClickLabel(E->DxFromPoint);
    // The first click starts the pick, and the editor and the form must agree on it: the form's
    // pending mode goes on and off together with the editor's.
    EXPECT_TRUE(E->InPendingState());
    EXPECT_TRUE(Form->PendingModeOn());
    EXPECT_EQ(E->DxFromPoint->text().toStdString(), "Αποδοχή σημείου");
    // The point's own section point is still the selection: the pick goes on.
    ClickLabel(E->DxFromPoint);
    EXPECT_TRUE(E->InPendingState());
    // A change of a source list ends it.
    emit E->DyFrom->activated(0);
    // The index of the list was not changed; the activated signal is enough to end the pick.
    EXPECT_FALSE(E->InPendingState());
    EXPECT_FALSE(Form->PendingModeOn());
}

TEST_F(TypicalPointEditor, MovingOnWithAnUnsavedChangeAsksOnceAndNoDropsTheChange)
{
    OffsetAndHeight();
    const double dx = E->OriginalPnt()->Dx;
    Type(E->Dx, QString::number(dx + 1, 'f', 3));
    // The answer is queued before the move, because NextItem asks the question while it runs.
    Answers.push_back(mrNo);
    Messages.clear();
    Form->NextItem();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Το σημείο έχει τροποποιηθεί. Να εφαρμοστούν οι αλλαγές;");
    // After the move there may be no typical point behind the selection. OriginalPnt is then null
    // and the comparison falls back to dx itself.
    EXPECT_EQ(E->OriginalPnt() ? E->OriginalPnt()->Dx : dx, dx);
    EXPECT_EQ(Undo().BlockCount(), 0);

    // Yes applies it, inside one undo block.
    ASSERT_TRUE(Select(0));
    OffsetAndHeight();
    Type(E->Dx, QString::number(dx + 1, 'f', 3));
    // Taken before the move, since OriginalPnt follows the selection and would afterwards give
    // another point or null.
    TTypPoint* edited = E->OriginalPnt();
    Answers.push_back(mrYes);
    Form->NextItem();
    EXPECT_NEAR(edited->Dx, dx + 1, 1e-9);
    // The refused change left the count at 0, so this single block comes from the accepted one.
    EXPECT_EQ(Undo().BlockCount(), 1);
}

TEST_F(TypicalPointEditor, KindTwoShowsNoFunctionListOnTheHeightRow)
{
    // The height is given a function source first, so that the list would be shown if kind 2 did
    // not suppress it. Going back to kind 0 must bring it back, which shows that the source choice
    // outlives the change of kind.
    E->EditPnt()->DyF = 4;
    E->DyFrom->setCurrentIndex(4);
    E->CalcWay->setCurrentIndex(2);
    E->CalcWayChange();
    EXPECT_TRUE(E->Dy->isVisibleTo(E));
    EXPECT_FALSE(E->DyFromFunc->isVisibleTo(E));
    E->CalcWay->setCurrentIndex(0);
    E->CalcWayChange();
    EXPECT_TRUE(E->DyFromFunc->isVisibleTo(E));
    EXPECT_EQ(E->EditPnt()->Kind, 0);
}

TEST_F(TypicalPointEditor, AnUndoThatSwapsInCopiesIsFollowedAndAPointThatWentEmptiesTheEditor)
{
    OffsetAndHeight();
    const TTypPointRec before = [&] {
        TTypPointRec r;
        SetTypPointRef(E->OriginalPnt(), r);
        return r;
    }();
    // The typical section's parts replaced by copies: the record still finds
    // the point.
    TTypPoint* now = E->OriginalPnt();
    ASSERT_NE(now, nullptr);
    TTypModule* m = now->Module();
    const double dx = now->Dx;
    Type(E->Dx, QString::number(dx + 2, 'f', 3));
    // CloneObject returns a pointer to a base type, so it is released, cast down and owned again
    // at once.
    auto copy = std::unique_ptr<TTypPoint>(static_cast<TTypPoint*>(now->CloneObject(m).release()));
    // The index is read before the removal, because the replacement has to stand at the same
    // position: a point taken out at 2 is followed by its copy at 2. The old pointer is not used
    // after Remove.
    const int32_t at = m->Points.IndexOf(now);
    m->Points.Remove(now);
    TTypPoint* replacement = copy.release();
    m->Points.Insert(at, replacement);
    EXPECT_EQ(E->OriginalPnt(), replacement);
    // The text was typed before the swap. The save has to carry it into the copy now in the
    // module, not into the object the editor was first loaded from.
    E->btn_Save->click();
    EXPECT_NEAR(replacement->Dx, dx + 2, 1e-9);
    // The point gone: nothing to write to, the editor asks nothing.
    m->Points.Remove(replacement);
    EXPECT_EQ(ResolveTypPointRef(before, A), nullptr);
    EXPECT_EQ(E->OriginalPnt(), nullptr);
    Messages.clear();
    E->btn_Save->click();
    // Both the save and the check for changes must notice the missing point without a message, and
    // the editor then drops its edited point too.
    E->CheckForChanges();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(E->EditPnt(), nullptr);
}

TEST_F(TypicalPointEditor, APointNotMadeFromATypicalPointEmptiesTheEditor)
{
    TCurve* ground = Set->TypDiatomh->Fys();
    ASSERT_GT(ground->Count(), 0);
    Form->DiaGrx()->ClearSelected();
    // Select finds just the points that resolve to a typical point, so this one is selected by
    // hand with the same steps, ending in SelectionChanged.
    Form->DiaGrx()->SetCurrentItem(ground);
    Form->DiaGrx()->CurrentData.Count = ground->Count();
    Form->DiaGrx()->CurrentData.Item = 0;
    Form->SelectionChanged();
    EXPECT_EQ(E->EditPnt(), nullptr);
    EXPECT_FALSE(E->btn_Save->isEnabled());
    EXPECT_TRUE(E->TitleLbl1->text().isEmpty());
}

TEST_F(TypicalPointEditor, TheEditorDrawsAsTheGolden)
{
    // A fixed size, followed by a pump to settle the layout, so that the drawing can be compared
    // with the stored image.
    E->resize(470, 260);
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*E, "typical_point_editor"));
}

// ---- the new typical line dialog ----------------------------------------------------------

using NewTypicalLine = TypicalPointEditor;

TEST_F(NewTypicalLine, OneBranchOffersTheLeftAndRightCarriagewaysAndTwoBranchesFour)
{
    TDiatomh& d = *Set->TypDiatomh;
    TD_NewTypGrammhDlg dlg;
    dlg.LoadStandards(Set);
    ASSERT_EQ(dlg.OdoCombo->count(), 2);
    EXPECT_EQ(dlg.OdoCombo->itemText(0).toStdString(), A->OdostrosiaById(d.OdoLid)->NameSide());
    EXPECT_EQ(dlg.OdoCombo->itemText(1).toStdString(), A->OdostrosiaById(d.OdoRid)->NameSide());
    EXPECT_EQ(dlg.curOdo, A->OdostrosiaById(d.OdoLid));
    d.DyoKladoi = true;
    // The two extra carriageways reuse the ids already present, swapped. The list must still have
    // four entries, so it goes by position and does not merge repeated carriageways.
    d.OdoLesid = d.OdoRid;
    d.OdoResid = d.OdoLid;
    dlg.LoadStandards(Set);
    EXPECT_EQ(dlg.OdoCombo->count(), 4);
}

TEST_F(NewTypicalLine, ACarriagewayChangeResetsTheLevelAndALevelReadsItsWorkAndThickness)
{
    TD_NewTypGrammhDlg dlg;
    dlg.LoadStandards(Set);
    ASSERT_GE(dlg.LevelCombo->count(), 2);
    TTypLevel* first = dlg.curOdo->Level(0);
    char expected[128];
    std::snprintf(expected, sizeof expected, " - %.3f", first->Paxos);
    EXPECT_EQ(dlg.LevelCombo->itemText(0).toStdString(), first->Module(0)->Name() + expected);
    // The texts are built when the standards are loaded, so the new thickness shows only after the
    // reload: 0.2 becomes " - 0.200".
    first->Paxos = 0.2;
    dlg.LoadStandards(Set);
    EXPECT_TRUE(dlg.LevelCombo->itemText(0).endsWith(" - 0.200"));
    // Moved off the first level beforehand, since otherwise the reset to 0 could not be told from
    // no change.
    dlg.LevelCombo->setCurrentIndex(1);
    dlg.OdoCombo->setCurrentIndex(1);
    dlg.OdoComboChange();
    EXPECT_EQ(dlg.LevelCombo->currentIndex(), 0);
    EXPECT_EQ(dlg.curOdo, static_cast<TTypOdostrosia*>(dlg.OdoCombo->itemData(1).value<void*>()));
    EXPECT_EQ(dlg.curLevel, dlg.curOdo->Level(0));
}

TEST_F(NewTypicalLine, TheDefaultWorkIsTheFirstOfFamilySixElseTheLastAndOkStoresThePlaceOfNewLines)
{
    TD_NewTypGrammhDlg dlg;
    // Precondition for the fallback: no work is first in family 6, so the last entry of the list
    // must be chosen.
    ASSERT_EQ(Set->Ergasies->ErgasiaByFamilyOrder(6, 1), nullptr);
    dlg.LoadStandards(Set);
    ASSERT_GE(dlg.CurveCombo->count(), 2);
    EXPECT_EQ(dlg.CurveCombo->currentIndex(), dlg.CurveCombo->count() - 1);
    // A work of family 6 made the first of its family.
    TErgasiaItem* def = nullptr;
    for (int32_t i = 0; i < dlg.CurveCombo->count() && !def; ++i)
        if (auto* w = static_cast<TErgasiaItem*>(dlg.CurveCombo->itemData(i).value<void*>()); w->fCode() == 6)
            def = w;
    ASSERT_NE(def, nullptr);
    // The list entries point at the catalogue's own works, so this change is seen by the next
    // LoadStandards, which then prefers this work to the last one.
    def->OrderInFamily = 1;
    dlg.LoadStandards(Set);
    const auto* chosen = static_cast<const TErgasiaItem*>(dlg.CurveCombo->currentData().value<void*>());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->eCode(), def->eCode());
    EXPECT_TRUE(dlg.OKBtn->isEnabled());
    dlg.LevelCombo->setCurrentIndex(1);
    // The starting values differ from the expected results, so an output that GetValues leaves
    // untouched fails the checks.
    int32_t code = -1;
    std::string name;
    bool lib = true;
    dlg.GetValues(code, name, lib);
    EXPECT_EQ(code, def->eCode());
    EXPECT_EQ(name, def->Name);
    EXPECT_FALSE(lib);
    // GetValues does more than return values: it also records the chosen carriageway and level on
    // the typical section, where new lines take their place from.
    EXPECT_EQ(A->EditOdostrosia, dlg.curOdo);
    EXPECT_EQ(A->EditLevel, dlg.curOdo->Level(1));
}

TEST_F(NewTypicalLine, WithoutAWorkToChooseOkIsDisabled)
{
    TD_NewTypGrammhDlg dlg;
    dlg.LoadStandards(nullptr);
    EXPECT_EQ(dlg.CurveCombo->count(), 0);
    EXPECT_FALSE(dlg.OKBtn->isEnabled());
}

TEST_F(NewTypicalLine, TheCommandStartsALineOfTheChosenWorkInOneUndoBlock)
{
    int shown = 0;
    // Stands in for running the dialog. Returning Accepted without touching it accepts the
    // defaults it was loaded with.
    Form->ExecDialog = [&](QDialog& D) {
        ++shown;
        EXPECT_EQ(D.windowTitle().toStdString(), "Εισαγωγή Γραμμής");
        EXPECT_FALSE(D.findChild<QRadioButton*>("rbLibrary")->isEnabled());
        return static_cast<int>(QDialog::Accepted);
    };
    const int32_t lines = Set->TypDiatomh->Curves.Count();
    ASSERT_TRUE(RunSectionCommand("Εισαγωγή γραμμής τυπικής", *Form, Set));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Set->TypDiatomh->Curves.Count(), lines + 1);
    EXPECT_EQ(Form->MouseFunc(), 401);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Εισαγωγή γραμμής");
    EXPECT_NE(A->EditLevel, nullptr);
    // Ends the drawing mode before the second run. The line count for the cancelled case is taken
    // after this, so a line dropped by the clearing is not blamed on the cancel.
    Form->MyClearActions();
    // Cancelled: nothing.
    Form->ExecDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    const int32_t now = Set->TypDiatomh->Curves.Count();
    RunSectionCommand("Εισαγωγή γραμμής τυπικής", *Form, Set);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_LE(Set->TypDiatomh->Curves.Count(), now);
}

TEST_F(NewTypicalLine, FromTheLibraryThePickerAddsTheDrawingToTheChosenCarriagewayToBeMovedByHand)
{
    // Emptied first so that the drawing added below is the sole one, and the picker can be
    // accepted without choosing.
    Set->LibGfx.Clear();
    TLibCurve* drawing = Set->LibGfx.Append(TLibGfx::NewCurve());
    drawing->Name = "Τόξο";
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1, 1}, {2, 1}, {3, 0}})
        drawing->NewPoint(-1, x, y);
    constexpr const char* Library = "Εισαγωγή γραμμής τυπικής από βιβλιοθήκη";
    // Remembers whether the command was there already, so that the end of the test removes it only
    // if this test added it.
    const bool had = SectionCommands().count(Library) > 0;
    RegisterPickDrawingCommand();
    int32_t chosen = 0;
    bool picked = false;
    // One hook serves two dialogs, told apart by their type. The line dialog comes first, switches
    // to the library and fills chosen; the picker follows and must have been handed that same work
    // code.
    Form->ExecDialog = [&](QDialog& D) {
        if (auto* pick = dynamic_cast<TD_PickEpilSxediaDlg*>(&D)) {
            picked = true;
            EXPECT_EQ(pick->ToWhat, TD_PickEpilSxediaDlg::tgTypModule);
            EXPECT_EQ(pick->eCode, chosen);
            pick->OkBtnClick();
            return static_cast<int>(QDialog::Accepted);
        }
        auto* library = D.findChild<QRadioButton*>("rbLibrary");
        EXPECT_TRUE(library->isEnabled());
        library->setChecked(true);
        if (auto* dlg = dynamic_cast<TD_NewTypGrammhDlg*>(&D)) {
            std::string name;
            bool fromLibrary = false;
            dlg->GetValues(chosen, name, fromLibrary);
        }
        return static_cast<int>(QDialog::Accepted);
    };
    const int32_t lines = Set->TypDiatomh->Curves.Count();
    ASSERT_TRUE(RunSectionCommand("Εισαγωγή γραμμής τυπικής", *Form, Set));
    EXPECT_TRUE(picked);
    EXPECT_NE(chosen, 0);
    EXPECT_EQ(Set->TypDiatomh->Curves.Count(), lines + 1);
    ASSERT_NE(A->EditLevel, nullptr);
    EXPECT_GT(A->EditLevel->Modules.Count(), 0);
    // The window is left in the mode for moving the new drawing by hand, not in the 401 of a line
    // started by drawing.
    EXPECT_EQ(Form->MouseFunc(), 106);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Εισαγωγή γραμμής");
    Form->MyClearActions();
    if (!had)
        SectionCommands().erase(Library);
}

TEST_F(NewTypicalLine, ALibraryDrawingMovedByHandMovesItsModuleAndTheTypicalIsComputedAgainFromIt)
{
    Set->LibGfx.Clear();
    TLibCurve* drawing = Set->LibGfx.Append(TLibGfx::NewCurve());
    drawing->Name = "Τόξο";
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1, 1}, {2, 1}, {3, 0}})
        drawing->NewPoint(-1, x, y);
    constexpr const char* Library = "Εισαγωγή γραμμής τυπικής από βιβλιοθήκη";
    const bool had = SectionCommands().count(Library) > 0;
    RegisterPickDrawingCommand();
    int32_t chosen = 0, base = 0;
    std::vector<TRealPoint> placed;
    Form->ExecDialog = [&](QDialog& D) {
        if (auto* pick = dynamic_cast<TD_PickEpilSxediaDlg*>(&D)) {
            pick->OkBtnClick();
            base = pick->BasePntNo;
            // The points are copied while the picker is open, because its curve must not be relied
            // on after the dialog has closed.
            if (pick->aCurve)
                for (int32_t k = 0; k < pick->aCurve->Count(); ++k)
                    placed.push_back({pick->aCurve->GetX(k), pick->aCurve->GetY(k)});
            return static_cast<int>(QDialog::Accepted);
        }
        if (auto* library = D.findChild<QRadioButton*>("rbLibrary"))
            library->setChecked(true);
        if (auto* dlg = dynamic_cast<TD_NewTypGrammhDlg*>(&D)) {
            std::string name;
            bool fromLibrary = false;
            dlg->GetValues(chosen, name, fromLibrary);
        }
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(RunSectionCommand("Εισαγωγή γραμμής τυπικής", *Form, Set));
    ASSERT_EQ(Form->MouseFunc(), 106);
    ASSERT_GE(base, 1);
    const TRealPoint grip = Form->Pnt[0];
    double px, py;
    Form->DiaGrx()->WorldToPixel(grip.xi + 4, grip.yi - 2, px, py);
    // Mouse positions are rounded to whole pixels, so the drop does not land exactly 4 right and 2
    // down of the grip. That is why the target is read back from DownPos below and not computed.
    const QPointF at(std::round(px), std::round(py));
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, {});
    Form->PolyraControlMouseMove(&move);
    QMouseEvent down(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
    Form->PolyraControlMouseDown(&down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, {});
    Form->PolyraControlMouseUp(&up);
    EXPECT_EQ(Form->MouseFunc(), 0);
    const double tx = Form->DownPos.X, ty = Form->DownPos.Y;
    // Without a real shift, the comparison below would pass for a drawing that had stayed where it
    // was.
    EXPECT_FALSE(tx == grip.xi && ty == grip.yi);
    // The typical section computed from the moved module draws the line
    // as it was placed, shifted so that its base point is where the user
    // let it go.
    ASSERT_EQ(placed.size(), 4u);
    // Looks for a point anywhere on the curve, so the order of the points in the computed line
    // does not matter.
    const auto has = [](const TCurve& c, double x, double y) {
        for (int32_t k = 0; k < c.Count(); ++k)
            if (std::abs(c.GetX(k) - x) < 1e-6 && std::abs(c.GetY(k) - y) < 1e-6)
                return true;
        return false;
    };
    int32_t matching = 0;
    for (const TCurve* c : Set->TypDiatomh->Curves) {
        if (c->eCode() != chosen || c->Count() != 4)
            continue;
        bool all = true;
        for (const TRealPoint& p : placed)
            all = all && has(*c, p.xi + tx - grip.xi, p.yi + ty - grip.yi);
        matching += all;
    }
    // Exactly one: 0 would mean that the module did not follow the drag, and 2 that the line was
    // drawn twice.
    EXPECT_EQ(matching, 1);
    EXPECT_EQ(Undo().UndoCaptions().front(), "Μετακίνηση Αντικειμένων");
    Form->MyClearActions();
    if (!had)
        SectionCommands().erase(Library);
}

TEST_F(NewTypicalLine, TheDialogDrawsAsTheGolden)
{
    TD_NewTypGrammhDlg dlg;
    dlg.LoadStandards(Set);
    // The dialog is drawn at its own preferred size, so a change in its layout or texts shows up
    // in the comparison.
    dlg.resize(dlg.sizeHint());
    dlg.show();
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(dlg, "new_typ_grammh_dlg"));
}

}  // namespace
}  // namespace vialtro
