// The plan window's entries of the zone colour scales, the slope areas by
// zone and the boundary adjustment: each reached from its menu, the
// adjustment driven by the wheel and ended by the boundary window.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/terrain_boundary_adjust.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/boundaries_form.h"
#include "terrain/ui/color_scale_form.h"
#include "terrain/ui/terrain_slopes_form.h"

#include "plan/ui/oriz_form.h"

#include "plan/ui/tests/oriz_sample_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QRadioButton>
#include <QWheelEvent>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

using namespace vialtro;

namespace {

// The fixture runs each test on the sample project of its base class, with message boxes answered
// by OK instead of being shown. Star() supplies the terrain most tests work on, SelectLine() puts
// one of its lines into the selection, and Wheel() hands wheel events straight to the plan
// window's handlers.
class OrizBoundaryCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        // The base runs first because the lines below read the Project it provides. A failed
        // ASSERT here makes GoogleTest skip the test body, while TearDown still runs and puts the
        // message handler back.
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([](const TMessageRequest&) { return int(mrOk); });
        Set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
        ASSERT_NE(Set, nullptr);
    }
    void TearDown() override
    {
        // The handler is process-wide state, so the saved one goes back before the base takes its
        // own setup down; otherwise later tests would still get automatic OKs.
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    // A new current terrain: a ring of twelve points with every other one
    // pulled in (six notches) as a perimeter drawn clockwise, in a dashed
    // line type, and its centre point.
    TTerrain& Star()
    {
        TTerrain& t = *Set->NewTerrain();
        t.Settings.PointNaming = false;
        t.CurrentLayer = t.NewLayer();
        for (int i = 0; i < 12; ++i) {
            // The minus sign makes the angle fall as i grows, which gives the clockwise order.
            // Even points lie at radius 100 and odd ones at 80: i = 3 has the angle -90 degrees
            // and so lands at (1000, 920).
            const double r = i % 2 ? 80 : 100, a = -i * 2 * std::numbers::pi / 12;
            TTerrainPoint& p = t.NewPoint();
            p.FX = 1000 + r * std::cos(a);
            p.FY = 1000 + r * std::sin(a);
        }
        TTerrainPoint& c = t.NewPoint();
        // The centre is made after the twelve ring points and is not put into the line. It is the
        // inner point that a shrinking perimeter can take in, which turns 12 vertices into 13.
        c.FX = c.FY = 1000;
        // Only the index is kept, and the line is looked up again at each use. The index holds
        // until an adjustment takes the line out; the tests then address the remade line as 0.
        Line = t.NewLine(pobPerimeter).Index;
        for (int i = 0; i < 12; ++i)
            t.GetLine(Line).NewPoint(t, i);
        // The type and its factor are there to be compared after an adjustment, which has to carry
        // them over to the line it makes.
        t.GetLine(Line).FLType = 3;
        t.GetLine(Line).FLTypeFactor = 2.5;
        Set->CurrentTerrain = &t;
        Form->UpdateControls();
        return t;
    }
    void SelectLine(TTerrain& t, int32_t Index)
    {
        // The old selection is cleared so that the line is the only selected item.
        // SelectionChanged() is called by hand because the tests read the entries' captions and
        // enabled state straight afterwards.
        Form->Grx()->ClearSelected();
        t.ElementItem(TTerrainElementKind::teLine, Index).SelectItem();
        Form->SelectionChanged();
    }
    static std::vector<int32_t> Vertices(const TTerrain& t, int32_t Index)
    {
        // The list is returned by value, so a test can hold the original vertices while the line
        // itself is removed and made again.
        return t.POBList[static_cast<size_t>(Index)].POBPointList;
    }
    void Wheel(bool TowardTheUser, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        // An angle delta of 120 is one notch of an ordinary wheel in Qt, negative when it turns
        // toward the user. The position is arbitrary.
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, TowardTheUser ? -120 : 120),
                      Qt::NoButton, Modifiers, Qt::NoScrollPhase, false);
        if (TowardTheUser)
            Form->PolyraControlMouseWheelDown(&e);
        else
            Form->PolyraControlMouseWheelUp(&e);
    }
    TTerrainSet* Set = nullptr;
    int32_t Line = -1;
    TMessageBoxHandler Old;
};

}  // namespace

TEST_F(OrizBoundaryCommands, TheColourScalesEntryWritesBackOnOkOnlyAndDropsTheRoadsSlopeColouring)
{
    auto* plan = dynamic_cast<THoriz*>(Project->Horiz.get());
    ASSERT_NE(plan, nullptr);
    ASSERT_FALSE(plan->RoadList.empty());
    const std::vector<TColorScale> before = Project->ColorScales;
    ASSERT_FALSE(before.empty());
    int shown = 0;
    bool accept = false;
    // One stub serves both runs of the entry: it captures accept by reference, so setting the flag
    // later turns Cancel into OK. Any other dialog is rejected and not counted in shown.
    Form->ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TColorScaleForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        ++shown;
        EXPECT_EQ(form->ColorScales.size(), before.size());
        form->edLimit->setText("0.25");
        // The zone is inserted before the answer is chosen, so the cancelled run has edited the
        // form as well. That the project's scales stay as they were then shows that the edit lived
        // in the form alone.
        form->bnInsertZoneClick();
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    QAction* entry = Form->Command("mi_EditColorScales");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text().toStdString(), "Χρωματικές Κλίμακες");
    // Each road gets an empty tesselation just so that its removal can be seen: it must outlast
    // Cancel and be gone after OK.
    for (const auto& road : plan->RoadList)
        road->SlopeTesselation = std::make_unique<TSlopeTesselation>();
    entry->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Project->ColorScales[0].Count(), before[0].Count());
    EXPECT_NE(plan->RoadList.front()->SlopeTesselation, nullptr);
    accept = true;
    entry->trigger();
    EXPECT_EQ(Project->ColorScales[0].Count(), before[0].Count() + 1);
    for (const auto& road : plan->RoadList)
        EXPECT_EQ(road->SlopeTesselation, nullptr);
}

TEST_F(OrizBoundaryCommands, TheSlopeAreaEntryShowsTheSharedDialogThatTakesTheSelectedLine)
{
    TTerrain& t = Star();
    // The dialog the program makes at its start.
    auto* made = new TTerrainSlopesForm;
    QAction* entry = Form->Command("mi_CalculateTerrainSlopeArea");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    // Shared() must return the very object made above, so the entry shows the existing dialog and
    // does not create a second one.
    TTerrainSlopesForm* form = TTerrainSlopesForm::Shared();
    ASSERT_EQ(form, made);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Project, Project.get());
    EXPECT_EQ(form->LiveGrx(), Form->Grx());
    SelectLine(t, Line);
    form->sbExtentsSelectClick();
    // Twelve are the ring's vertices; the centre point is not part of the selected line and must
    // not be counted.
    EXPECT_EQ(form->Extents.size(), 12u);
    form->hide();
    // The project goes: the dialog lets go of it.
    Form.reset();
    // The form is destroyed before the project, while the dialog outlives both. Its two pointers
    // must therefore be null by now, or it would keep addresses of destroyed objects.
    Project.reset();
    EXPECT_EQ(form->Project, nullptr);
    EXPECT_EQ(form->Grx, nullptr);
    delete form;
}

TEST_F(OrizBoundaryCommands, TheEntriesFollowTheSelectedLinesKind)
{
    TTerrain& t = Star();
    QAction* adjust = Form->Command("mi_AdjustBoundary");
    QAction* first = Form->Command("mi_AdjustBoundary1");
    QAction* second = Form->Command("mi_AdjustBoundary2");
    ASSERT_TRUE(adjust && first && second);
    SelectLine(t, Line);
    EXPECT_TRUE(adjust->isEnabled());
    EXPECT_EQ(first->text().toStdString(), "Διαστολή");
    EXPECT_EQ(second->text().toStdString(), "Συστολή");
    // The kind is changed in place, with the selection untouched, so SelectionChanged() has to be
    // called again for the captions to follow. For an oasis the two captions change places.
    t.GetLine(Line).FPOBType = pobOasis;
    Form->SelectionChanged();
    EXPECT_EQ(first->text().toStdString(), "Συστολή");
    EXPECT_EQ(second->text().toStdString(), "Διαστολή");
    t.GetLine(Line).FPOBType = pobBreakline;
    Form->SelectionChanged();
    EXPECT_FALSE(adjust->isEnabled());
    Form->Grx()->ClearSelected();
    Form->SelectionChanged();
    EXPECT_FALSE(adjust->isEnabled());
}

TEST_F(OrizBoundaryCommands, TheModalAdjustmentCutsNotchesWithTheWindowsWheelAndKeepsTheLinesLook)
{
    TTerrain& t = Star();
    SelectLine(t, Line);
    int wheeled = 0;
    // The stub runs inside trigger(), at the point where the modal window would be open, so its
    // checks see the adjustment half done: function set, line removed, selection empty.
    Form->ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TBoundariesForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_EQ(Form->MouseFunc(), 510);
        EXPECT_EQ(form->MouseFunction, 510);
        // The line is out of the terrain while it is adjusted.
        EXPECT_EQ(t.POBCount(), 0);
        EXPECT_EQ(Form->Grx()->SelectedCount(), 0);
        for (int i = 0; i < 2; ++i) {
            // Each notch toward the user drops one pulled-in vertex from the perimeter, so two of
            // them bring 12 vertices down to the 10 expected below.
            form->Wheel(-120, false);
            ++wheeled;
        }
        // The stub stands in for running the dialog, so it does both halves itself: accept()
        // closes the window with OK, and the return value is what the caller receives.
        form->accept();
        return int(QDialog::Accepted);
    };
    Form->Command("mi_AdjustBoundary1")->trigger();
    EXPECT_EQ(wheeled, 2);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Form->BoundaryAdjustment(), nullptr);
    ASSERT_EQ(t.POBCount(), 1);
    const TTerrainLine& made = t.POBList[0];
    EXPECT_EQ(made.FPOBType, pobPerimeter);
    EXPECT_EQ(made.POBPointList.size(), 10u);
    EXPECT_EQ(made.FLType, 3);
    EXPECT_EQ(made.FLTypeFactor, 2.5);
    // The new line is the one selected.
    ASSERT_EQ(Form->Grx()->SelectedCount(), 1);
    const auto* e = dynamic_cast<const TTerrainElementItem*>(Form->Grx()->SelectedAt(0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Index, 0);
}

TEST_F(OrizBoundaryCommands, TheModelessAdjustmentTakesThePlansWheelWithoutZoomingAndCancelGivesTheLineBack)
{
    TTerrain& t = Star();
    const std::vector<int32_t> original = Vertices(t, Line);
    SelectLine(t, Line);
    TGrx& g = *Form->Grx();
    // The scale is noted so that each wheel step below can be shown to have reached the adjustment
    // and not the zoom.
    const double scale = g.ViewScaleX;
    Form->Command("mi_AdjustBoundary2")->trigger();
    // The function is still 520 after trigger() has returned: the modeless adjustment stays open
    // and is driven by later events.
    ASSERT_EQ(Form->MouseFunc(), 520);
    TBoundaryAdjustment* a = Form->BoundaryAdjustment();
    ASSERT_NE(a, nullptr);
    TBoundariesForm* window = Form->BoundariesForm();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(t.POBCount(), 0);
    // Toward the user: the centre point goes into the perimeter; away: it
    // is taken back; with Shift the range, which only the local mode shows.
    Wheel(true);
    EXPECT_EQ(a->Boundary().size(), 13u);
    EXPECT_EQ(g.ViewScaleX, scale);
    Wheel(false);
    EXPECT_EQ(a->Boundary().size(), 12u);
    window->rbLocalRange->click();
    Wheel(true, Qt::ShiftModifier);
    EXPECT_EQ(a->Range(), 9);
    EXPECT_EQ(g.ViewScaleX, scale);
    // The centre point is taken in once more so that the boundary differs from the original when
    // Esc arrives; without this the restored vertices would prove nothing.
    Wheel(true);
    ASSERT_EQ(a->Boundary().size(), 13u);
    // The keypad's plus zooms the plan from the window, before its controls.
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
    // The key goes to an edit field, which could take a plus as text; the plan has to zoom
    // instead, by a factor of 1.4. The tolerance is relative to the starting scale.
    QApplication::sendEvent(window->edRange, &plus);
    EXPECT_NEAR(g.ViewScaleX, scale * 1.4, 1e-9 * scale);
    const double zoomed = g.ViewScaleX;
    // Esc is Cancel.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window->rbLocalRange, &esc);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Form->BoundaryAdjustment(), nullptr);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(t.POBCount(), 1);
    EXPECT_EQ(Vertices(t, 0), original);
    EXPECT_EQ(t.POBList[0].FLType, 3);
    // The wheel zooms again.
    Wheel(true);
    EXPECT_NE(g.ViewScaleX, zoomed);
}

TEST_F(OrizBoundaryCommands, AnotherCommandEndsAModelessAdjustmentAsItsCancel)
{
    TTerrain& t = Star();
    const std::vector<int32_t> original = Vertices(t, Line);
    SelectLine(t, Line);
    Form->Command("mi_AdjustBoundary2")->trigger();
    ASSERT_NE(Form->BoundaryAdjustment(), nullptr);
    Form->BoundariesForm()->sbBoundary1Click();
    // The boundary has to have changed before the other command arrives, so that getting the
    // original vertices back shows a cancel and not an adjustment that did nothing.
    ASSERT_EQ(Form->BoundaryAdjustment()->Boundary().size(), 13u);
    Form->IdleAction();
    EXPECT_EQ(Form->BoundaryAdjustment(), nullptr);
    EXPECT_EQ(Form->MouseFunc(), 0);
    ASSERT_EQ(t.POBCount(), 1);
    EXPECT_EQ(Vertices(t, 0), original);
    // So does hiding the window's tools.
    SelectLine(t, 0);
    Form->Command("mi_AdjustBoundary2")->trigger();
    ASSERT_NE(Form->BoundaryAdjustment(), nullptr);
    Form->HideForms();
    EXPECT_EQ(Form->BoundaryAdjustment(), nullptr);
    EXPECT_EQ(t.POBCount(), 1);
}

TEST_F(OrizBoundaryCommands, TheContextMenuOfOneOasisOrPerimeterOffersBothAdjustments)
{
    TTerrain& t = Star();
    SelectLine(t, Line);
    ASSERT_NE(Form->Grx()->CurrentItem(), nullptr);
    // The menu is built afresh on each call and read into a map from entry number to caption.
    // Separators and sub-menus are skipped, so only entries of the top level are found.
    const auto entries = [this] {
        TGrx& g = *Form->Grx();
        Form->BuildOrizPopupMenu(g.maxX + 1000, g.maxY + 1000);
        std::map<int, std::string> found;
        for (QAction* a : Form->Generalpopup->actions())
            if (!a->isSeparator() && !a->menu())
                found[a->property("vialtroTag").toInt()] = a->text().toStdString();
        return found;
    };
    std::map<int, std::string> menu = entries();
    EXPECT_EQ(menu[770], "Προσαρμογή περιμέτρου (διαστολή)");
    EXPECT_EQ(menu[780], "Προσαρμογή περιμέτρου (συστολή)");
    t.GetLine(Line).FPOBType = pobOasis;
    menu = entries();
    EXPECT_EQ(menu[770], "Προσαρμογή όασης (συστολή)");
    EXPECT_EQ(menu[780], "Προσαρμογή όασης (διαστολή)");
    t.GetLine(Line).FPOBType = pobBreakline;
    menu = entries();
    // count() looks the entry up without adding it, whereas menu[770] would insert an empty
    // caption.
    EXPECT_EQ(menu.count(770), 0u);
    t.GetLine(Line).FPOBType = pobPerimeter;
    // 770 is the modal adjustment of function 510, 780 the modeless one of 520.
    int modal = 0;
    Form->ExecDialog = [&](QDialog& d) {
        EXPECT_EQ(Form->MouseFunc(), 510);
        ++modal;
        // The window is accepted without a wheel step, and still exactly one line must stand in
        // the terrain afterwards.
        d.accept();
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 770, 0, 0);
    EXPECT_EQ(modal, 1);
    ASSERT_EQ(t.POBCount(), 1);
    SelectLine(t, 0);
    Form->PopupClicked(nullptr, 780, 0, 0);
    EXPECT_EQ(Form->MouseFunc(), 520);
    ASSERT_NE(Form->BoundaryAdjustment(), nullptr);
    Form->BoundariesForm()->bnOk->click();
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(t.POBCount(), 1);
}

// The adjustment took the line out of the terrain and made it again with no
// step and no mark: Undo could not give the line back. An adjustment that
// changes the terrain is one step of the entry's name, which Undo takes back
// whole; one given up that leaves the terrain as it was leaves none.
TEST_F(OrizBoundaryCommands, AnAdjustmentIsOneStepOfItsNameAndOneGivenUpLeavesNone)
{
    TTerrain& t = Star();
    TUndo& undo = *Form->GetUndo();
    // The saved blocks, the captions and the vertices are copies taken before any adjustment; both
    // the cancelled run and the undone one are measured against them.
    const std::vector<TProject::TSavedBlock> before = Project->SavedBlocks();
    const std::vector<std::string> steps = undo.UndoCaptions();
    const std::vector<int32_t> original = Vertices(t, Line);
    // Given up from the modeless window: the line back as it was, no step.
    SelectLine(t, Line);
    Form->PopupClicked(nullptr, 780, 0, 0);
    ASSERT_NE(Form->BoundaryAdjustment(), nullptr);
    Form->CancelAdjustBoundary();
    EXPECT_EQ(undo.UndoCaptions(), steps);
    EXPECT_EQ(Project->SavedBlocks(), before);
    // Two notches cut in the modal window, then OK.
    SelectLine(t, 0);
    Form->ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TBoundariesForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        form->Wheel(-120, false);
        form->Wheel(-120, false);
        form->accept();
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 770, 0, 0);
    Form->ExecDialog = nullptr;
    ASSERT_EQ(t.POBCount(), 1);
    // The vertices must differ here, or the comparison after Undo would pass without Undo having
    // restored anything.
    ASSERT_NE(Vertices(t, 0), original);
    // Two notches and the remaking of the line add up to one caption, and it stands at the front
    // of the list, where the latest step is.
    ASSERT_EQ(undo.UndoCaptions().size(), steps.size() + 1);
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Προσαρμογή περιμέτρου (διαστολή)"));
    Form->Grx()->ClearSelected();
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(Vertices(t, 0), original);
    EXPECT_EQ(Project->SavedBlocks(), before);
}
