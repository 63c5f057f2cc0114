// The plan window's road commands and dialogs answering right, over the
// sample project: the road specifications' clothoid of a new vertex kept in
// its own fields, the vertex table's new and deleted vertices committed as a
// fresh calculation places them, a road of a crossing turned through the
// table with its junction rebuilt as Recalculate Road rebuilds it, road
// commands that ask for the road when none is selected, and a junction on
// roads just typed.
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include "plan/ui/koryfes_list_form.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/road_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "analysis/culverts/orz_texniko_item.h"
#include "core/message_box.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "graphics/grx.h"
#include "junctions/island.h"
#include "plan/ui/select_road_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// Drives the window as a user would, through its commands, dialogs and clicks. Message boxes are
// caught: their texts collect in Messages and each is answered with the current Answer.
class PlanAnswers : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        // The handler reads Answer when a box appears, so a test can change its reply between two
        // commands, or even from inside a dialog.
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return Answer;
        });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture and must not outlive it.
        SetMessageBoxHandler(Previous);
        TOrizSampleTest::TearDown();
    }
    TRoad& Road(int i) { return *Horiz().RoadList.at(static_cast<size_t>(i)); }
    // Makes the road both the selected and the current item and resets what an earlier pick left
    // in the view's current data, so that the next command acts on this road.
    TRoad& Select(TRoad& R)
    {
        TGrx& g = *Form->Grx();
        g.ClearSelected();
        R.SelectItem();
        g.SetCurrentItem(&R);
        g.CurrentData.SelMode = 0;
        g.CurrentData.Item = -1;
        return R;
    }
    // A failed ASSERT in a helper returns from the helper alone and the calling test goes on. The
    // callers therefore check the command's effect themselves.
    void Run(const char* Name)
    {
        QAction* a = Form->Command(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
        Pump();
    }
    // A road through the points, not calculated (as one typed is).
    TRoad& TypedRoad(const std::vector<TRealPoint>& Points)
    {
        // The vertices get their coordinates and nothing else, and Calculate is not called. Tests
        // that need a calculated road must do that themselves.
        TRoad& r = *Horiz().NewRoad(true);
        for (const TRealPoint& p : Points) {
            TRoadPI* pi = r.NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
        }
        // The roads were added to the model directly, so the view's limits are brought up to date
        // by hand.
        Form->Grx()->ReCalcLimits(true);
        return r;
    }
    // Half is half the width, and the height is three quarters of it: 80 shows 160 by 120 units
    // around C.
    void ShowAround(TRealPoint C, double Half)
    {
        Form->show();
        Pump();
        TGrx& g = *Form->Grx();
        g.SetExtents(C.xi - Half, C.xi + Half, C.yi - 0.75 * Half, C.yi + 0.75 * Half);
        // The tolerances are 6 and 15 pixels in plan units, so they must be set after the extents
        // have changed the scale. At 5 pixels per unit they are 1.2 and 3.
        g.MouseClickNearX = g.MouseClickNearY = 6 / g.ViewScaleX;
        g.MouseSnapNearX = g.MouseSnapNearY = 15 / g.ViewScaleX;
    }
    // Sends real key presses because QLineEdit emits textEdited for a user's edits and not for
    // setText, and a form may recompute its other fields on that signal.
    static void Type(QLineEdit* e, const QString& Text)
    {
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, Text);
    }
    // Row counts from 0 but Col from 1, so column 2 is the grid's index 1. The value is written
    // with six decimals, which limits how closely a test can compare it afterwards.
    static void TypeCell(TfrmKoryfesList& List, int Row, int Col, double Value)
    {
        QTableWidgetItem* item = List.Grid->item(Row, Col - 1);
        ASSERT_NE(item, nullptr) << Row << "/" << Col;
        // Setting an item's text from code works on read-only cells too, so the flag is checked
        // here to keep the test to what a user could type.
        ASSERT_TRUE(item->flags() & Qt::ItemIsEditable) << Row << "/" << Col;
        item->setText(QString::number(Value, 'f', 6));
    }
    static void Click(QWidget& Dialog, const char* Button)
    {
        auto* b = Dialog.findChild<QPushButton*>(Button);
        ASSERT_NE(b, nullptr) << Button;
        b->click();
    }
    static void Trigger(QWidget& Dialog, const char* Action)
    {
        auto* a = Dialog.findChild<QAction*>(Action);
        ASSERT_NE(a, nullptr) << Action;
        a->trigger();
    }

    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
    // Tests that want a question declined set this to mrNo first.
    int Answer = mrYes;
};

// The shift of a clothoid of length L into an arc R, from the clothoid's
// series: y(L) - R (1 - cos tau), tau = L / 2R.
double ClothoidShift(double R, double L)
{
    // For R 200 and L 50, t is 0.125, y is about 2.0810 and the arc's part 200 * (1 - cos 0.125)
    // about 1.5605, which leaves a shift of about 0.5205. The series is cut after three terms, so
    // it suits small angles such as these. R must not be zero.
    const double t = L / (2 * R);
    const double y = L * L / (6 * R) * (1 - t * t / 14 + t * t * t * t / 440);
    return y - R * (1 - std::cos(t));
}

TEST_F(PlanAnswers, RoadSpecificationsKeepTheNewVertexClothoidLengthAndShiftInTheirOwnFields)
{
    TRoad& road = Select(Road(0));
    ASSERT_NE(Project->Prefs, nullptr);
    Project->Prefs->KlothEditType = 0;
    const double e = ClothoidShift(200, 50);
    ASSERT_NEAR(e, 0.5206, 1e-3);
    // Changed to mrYes inside the third opening, so that the copy to all vertices is confirmed.
    Answer = mrNo;  // no recalculation of the road on OK
    int opened = 0;
    // Runs in place of the dialog's own loop: it works on the form directly, and its return value
    // is taken as the way the dialog was closed. The cast to a reference throws if a command opens
    // some other dialog.
    Form->ExecDialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TRoadForm&>(d);
        ++opened;
        // Values are typed in the first opening alone. The second and third show whether they came
        // back from the road's options unchanged.
        if (opened == 1) {
            // The parameter is typed; the length and the shift follow.
            Type(form.Edit("Classic_R"), "200");
            Type(form.Edit("Classic_A"), "100");
        }
        // Every opening shows what the first one stored.
        EXPECT_NEAR(form.Edit("Classic_R")->text().toDouble(), 200, 1e-9) << "opening " << opened;
        EXPECT_NEAR(form.Edit("Classic_A")->text().toDouble(), 100, 1e-9) << "opening " << opened;
        // The length follows from the parameter as A * A / R = 100 * 100 / 200 = 50.
        EXPECT_NEAR(form.Edit("Classic_L")->text().toDouble(), 50, 1e-9) << "opening " << opened;
        EXPECT_NEAR(form.Edit("Classic_e")->text().toDouble(), e, 1e-3) << "opening " << opened;
        if (opened == 3) {
            // With the lengths typed, "To all vertices" gives every
            // clothoid vertex the 50 m transitions of A 100 on R 200.
            Project->Prefs->KlothEditType = 1;
            Answer = mrYes;
            Click(form, "btCopyCurve");
        }
        return int(QDialog::Accepted);
    };
    for (int i = 0; i < 3; ++i)
        Run("mi_RoadProperties");
    ASSERT_EQ(opened, 3);
    EXPECT_DOUBLE_EQ(road.Options.Classic_R, 200);
    EXPECT_DOUBLE_EQ(road.Options.Classic_A, 100);
    EXPECT_NEAR(road.Options.Classic_L, 50, 1e-9);
    EXPECT_NEAR(road.Options.Classic_e, e, 1e-3);
    ASSERT_TRUE(road.Calculated);
    int classic = 0;
    // The first and last vertices are left out: they have a neighbour on one side only, so there
    // is no deflection and no curve to check.
    for (int i = 1; i + 1 < road.PICount(); ++i) {
        TRoadPI& pi = *road.iPI(i);
        if (pi.KorType != KorClassic)
            continue;
        ++classic;
        // Elements 0 and 2 are the transitions before and after the arc, which is element 1.
        for (int side : {0, 2}) {
            auto* k = dynamic_cast<TTransitionFields*>(pi.Element(side));
            ASSERT_NE(k, nullptr);
            EXPECT_NEAR(k->L, 50, 1e-6) << pi.TopLabel;
            EXPECT_NEAR(k->A, 100, 1e-6) << pi.TopLabel;
            EXPECT_NEAR(k->e, e, 1e-3) << pi.TopLabel;
        }
        // The curve group of symmetric clothoids is R times the deflection
        // plus one clothoid length.
        const TRoadPI &a = *road.iPI(i - 1), &b = *road.iPI(i + 1);
        // Deflection is signed and in degrees, so its size is taken and turned into radians. Each
        // clothoid uses L / 2R of the turn, which leaves an arc of R * turn - L, and the two
        // clothoids add 2L. For 30 degrees that is 200 * 0.5236 + 50 = 154.72.
        const double turn = std::fabs(Deflection(a.X, a.Y, pi.X, pi.Y, b.X, b.Y)) * std::numbers::pi / 180;
        EXPECT_NEAR(pi.GetAATLength(), 200 * turn + 50, 1e-3) << pi.TopLabel;
    }
    // Shows that the loop really checked some curves, since with no classic vertex it would pass
    // without testing anything.
    EXPECT_GT(classic, 3);
}

// The main road of a fresh copy of the sample, changed by the model itself
// and calculated: what a commit of the vertex table must give.
struct TFreshRoad {
    // The struct owns the project and Road points into it, so the pointer is good only as long as
    // the struct lives.
    TProject Project;
    TRoad* Road = nullptr;
    TFreshRoad()
    {
        // An ASSERT cannot be used in a constructor, because it expands to a return statement with
        // a value.
        EXPECT_TRUE(Project.LoadFromFile(vialtro::testing::TPlanStandIn::SamplePath()));
        Road = dynamic_cast<THoriz&>(*Project.Horiz).RoadList.front().get();
    }
};

TEST_F(PlanAnswers, AVertexInsertedAfterTheCurrentRowOfTheTableCommitsWithoutItsComputedColumnsAndIsNamedInOrder)
{
    TRoad& road = Select(Road(0));
    Project->Prefs->KlothEditType = 0;
    const int count = road.PICount();
    ASSERT_GE(count, 8);
    // The new vertex between the curves of P5 and P6, 10 m off their line.
    const TRoadPI &p5 = *road.iPI(4), &p6 = *road.iPI(5);
    const double len = std::hypot(p6.X - p5.X, p6.Y - p5.Y);
    // The point is 47 percent of the way from P5 to P6, then 10 units to the left along the normal
    // (-dy, dx) / len. With P5 at (0, 0) and P6 at (100, 0) it would be (47, 10).
    const double x = p5.X + 0.47 * (p6.X - p5.X) - 10 * (p6.Y - p5.Y) / len,
                 y = p5.Y + 0.47 * (p6.Y - p5.Y) + 10 * (p6.X - p5.X) / len;
    Form->ExecDialog = [&](QDialog& d) {
        auto& list = dynamic_cast<TfrmKoryfesList&>(d);
        // Rows count from 0 and labels from 1, so row 4 is P5 and the new row comes in at index 5.
        list.Grid->setCurrentCell(4, 1);
        Trigger(list, "tbAppend");
        EXPECT_EQ(list.Grid->rowCount(), count + 1);
        EXPECT_EQ(list.Grid->currentRow(), 5);
        // A new row has no vertex of the road behind it until the table is applied.
        EXPECT_EQ(list.Rows()[5]->Koryfh, nullptr);
        // The station and the curve's derived values are computed, not typed.
        for (int c : {1, 13, 14, 15, 16})
            EXPECT_FALSE(list.Grid->item(5, c - 1)->flags() & Qt::ItemIsEditable) << c;
        TypeCell(list, 5, 2, x);
        TypeCell(list, 5, 3, y);
        // Column 9 takes the radius, and columns 6 and 10 the parameters of the two clothoids.
        // These are the same 300 and 80 that the fresh road gets below.
        TypeCell(list, 5, 9, 300);
        TypeCell(list, 5, 6, 80);
        TypeCell(list, 5, 10, 80);
        Click(list, "ApplyButton");
        // The rows are the road's again: the new one has its vertex.
        EXPECT_EQ(list.Rows()[5]->Koryfh, road.iPI(5));
        EXPECT_FALSE(list.Grid->item(5, 0)->text().isEmpty());
        // Apply has already committed the table, so closing with Rejected must not take the change
        // back.
        return int(QDialog::Rejected);
    };
    const int blocks = Project->OrizUndo->BlockCount();
    Run("mi_RoadKorifes");
    // The streamed text is evaluated only when the expectation fails, and then the list is not
    // empty, so front is never called on an empty list.
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    ASSERT_EQ(road.PICount(), count + 1);
    // The new vertex, its values and the recalculation together form one undo step.
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
    EXPECT_NEAR(road.iPI(5)->X, x, 1e-6);
    EXPECT_NEAR(road.iPI(5)->Y, y, 1e-6);
    // The labels are numbered again along the road: the new vertex at index 5 takes number 6 and
    // the old P6 becomes number 7.
    for (int i = 0; i < road.PICount(); ++i)
        EXPECT_EQ(road.iPI(i)->TopLabel, VertexLabelPrefix() + std::to_string(i + 1));
    ASSERT_TRUE(road.Calculated);

    // Makes the same change directly on the model, without the window, to get the values that the
    // table's commit is measured against.
    TFreshRoad fresh;
    TRoadPI& pi = *fresh.Road->NewPI(5);
    pi.KorType = KorClassic;
    // The elements must exist before the loop below can write the radius, parameter, length and
    // shift into them.
    pi.DefaultElements();
    pi.X = x;
    pi.Y = y;
    for (int side : {0, 2}) {
        auto* k = dynamic_cast<TTransitionFields*>(pi.Element(side));
        ASSERT_NE(k, nullptr);
        k->R = 300;
        k->A = 80;
        // The table derives length and shift from what was typed, but here they must be set by
        // hand: 80 * 80 / 300 is about 21.33.
        k->L = 80 * 80 / 300.0;
        k->e = ClothoidShift(300, k->L);
    }
    dynamic_cast<TCycleElement&>(*pi.Element(1)).R = 300;
    fresh.Road->Calculate();
    ASSERT_TRUE(fresh.Road->Calculated);
    EXPECT_NEAR(road.EndXth(), fresh.Road->EndXth(), 1e-3);
    // The stations of every vertex are compared too, since two roads could end at the same station
    // and still differ on the way.
    for (int i = 0; i < road.PICount(); ++i)
        EXPECT_NEAR(road.iPI(i)->InfoKKiloPos(), fresh.Road->iPI(i)->InfoKKiloPos(), 1e-3) << i;
}

TEST_F(PlanAnswers, AVertexDeletedInTheTableLeavesTheRoadAsAFreshCalculationOrSaysWhyNot)
{
    TRoad& road = Select(Road(0));
    const int count = road.PICount();
    ASSERT_GE(count, 9);
    Form->ExecDialog = [&](QDialog& d) {
        auto& list = dynamic_cast<TfrmKoryfesList&>(d);
        // Row 7 is P8, the same vertex that the fresh road loses through DeletePI(7).
        list.Grid->setCurrentCell(7, 1);
        Trigger(list, "tbDelete");
        Click(list, "ApplyButton");
        return int(QDialog::Rejected);
    };
    Run("mi_RoadKorifes");
    ASSERT_EQ(road.PICount(), count - 1);
    for (int i = 0; i < road.PICount(); ++i)
        EXPECT_EQ(road.iPI(i)->TopLabel, VertexLabelPrefix() + std::to_string(i + 1));
    TFreshRoad fresh;
    fresh.Road->DeletePI(7);
    fresh.Road->Calculate();
    // Either outcome is accepted as long as the table and the plain model agree. The two branches
    // then check what the user is told in each case.
    EXPECT_EQ(road.Calculated, fresh.Road->Calculated);
    if (fresh.Road->Calculated) {
        EXPECT_TRUE(Messages.empty()) << Messages.front();
        EXPECT_NEAR(road.EndXth(), fresh.Road->EndXth(), 1e-3);
    } else {
        // The sample's road cannot be calculated without P8: the table says
        // so, and the plan's messages hold the calculation's reasons.
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0], "Ο δρόμος δεν υπολογίστηκε. Οι αιτίες είναι στα μηνύματα.");
        EXPECT_NE(Form->MessagesText().find("δεν μπορεί να υπολογιστεί"), std::string::npos) << Form->MessagesText();
    }
}

// The corners and the islands of an intersection, as numbers.
std::vector<double> JunctionShape(const TIntersection& X)
{
    // Lists the numbers in a fixed order, so two states of a junction can be compared index by
    // index. The corner arrays are read from 1 to 4, and four points per corner give 32 numbers
    // before the islands begin.
    std::vector<double> v;
    for (int q = 1; q <= 4; ++q)
        for (const TRealPoint& p : {X.ROdo.Center[q], X.ROdo.Main[q], X.ROdo.Sec[q], X.ROdo.Kor[q]}) {
            v.push_back(p.xi);
            v.push_back(p.yi);
        }
    for (const auto& island : X.IslandList)
        for (int i = 0; i < island->Count(); ++i) {
            const TIslandElement* e = island->Element(i);
            // A point adds two numbers, an arc three and a line four, and an element of any other
            // kind adds none. The length thus depends on the islands, and equal lengths must be
            // checked before comparing entries.
            if (const auto* p = dynamic_cast<const TIslandPoint*>(e)) {
                v.insert(v.end(), {p->P.xi, p->P.yi});
            } else if (const auto* a = dynamic_cast<const TIslandArc*>(e)) {
                v.insert(v.end(), {a->K.xi, a->K.yi, a->R});
            } else if (const auto* l = dynamic_cast<const TIslandLine*>(e)) {
                v.insert(v.end(), {l->P1.xi, l->P1.yi, l->P2.xi, l->P2.yi});
            }
        }
    return v;
}

TEST_F(PlanAnswers, ACrossingRoadTurnedInTheVertexTableHasItsJunctionRebuiltAsRecalculateRoadBuildsIt)
{
    // Road 2 west-east, road 3 crossing it at 60 degrees at C.
    const TRealPoint C{478400, 4205400};
    // The angle is in degrees, counterclockwise from the x axis, and a negative s goes to the
    // opposite side of C. along(60, 200) is C plus (100, 173.2).
    const auto along = [&](double Angle, double s) {
        const double a = Angle * std::numbers::pi / 180;
        return TRealPoint{C.xi + s * std::cos(a), C.yi + s * std::sin(a)};
    };
    TRoad& main = TypedRoad({along(0, -300), along(0, 300)});
    TRoad& cross = TypedRoad({along(60, -200), along(60, 200)});
    // Roads made by TypedRoad are not calculated. Doing it here keeps this test apart from the one
    // where the command itself has to calculate them.
    main.Calculate();
    cross.Calculate();
    ASSERT_TRUE(main.Calculated && cross.Calculated);
    ShowAround(C, 80);
    Run("mi_NewIntersection");
    ClickAt(C);
    ASSERT_FALSE(Horiz().InterSectionList.empty());
    // The reference is kept through the table's commit and the recalculation, so the junction has
    // to be rebuilt in place. The comparison of addresses further down checks that the list still
    // holds this same object.
    TIntersection& x = *Horiz().InterSectionList.back();
    ASSERT_TRUE(x.Calculated);
    const std::vector<double> at60 = JunctionShape(x);

    // The crossing road turned to 120 degrees through the table.
    Select(cross);
    Form->ExecDialog = [&](QDialog& d) {
        auto& list = dynamic_cast<TfrmKoryfesList&>(d);
        // Both ends move, mirrored about the vertical through C: the start goes from C + (-100,
        // -173.2) to C + (100, -173.2). The crossing point stays at C.
        const TRealPoint a = along(120, -200), b = along(120, 200);
        TypeCell(list, 0, 2, a.xi);
        TypeCell(list, 0, 3, a.yi);
        TypeCell(list, 1, 2, b.xi);
        TypeCell(list, 1, 3, b.yi);
        Click(list, "ApplyButton");
        return int(QDialog::Rejected);
    };
    Run("mi_RoadKorifes");
    ASSERT_TRUE(cross.Calculated);
    ASSERT_EQ(&x, Horiz().InterSectionList.back().get());
    const std::vector<double> table = JunctionShape(x);
    // Without this, a junction that neither command ever rebuilt would also pass the comparison
    // that follows.
    EXPECT_NE(table, at60);

    // Recalculate Road builds the same junction.
    Form->ExecDialog = nullptr;
    Select(cross);
    Run("mi_RecalcRoad");
    const std::vector<double> recalculated = JunctionShape(x);
    // Fatal, because the loop indexes both lists with the same i.
    ASSERT_EQ(table.size(), recalculated.size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_NEAR(table[i], recalculated[i], 1e-6) << i;
    EXPECT_TRUE(x.Calculated);
}

TEST_F(PlanAnswers, RoadCommandsWithNothingSelectedAskForTheRoad)
{
    for (const char* command : {"btnNewTexniko", "mi_RecalcRoad", "mi_NewDiaplace", "mi_RoadKorifes"}) {
        Form->Grx()->ClearSelected();
        // The current item is cleared as well as the selection, and the assertion below confirms
        // that no road is left for the command to fall back on.
        Form->Grx()->SetCurrentItem(nullptr);
        ASSERT_EQ(Form->CurrentRoad(), nullptr);
        std::vector<std::string> asked;
        Form->ExecDialog = [&](QDialog& d) {
            asked.push_back(d.objectName().toStdString());
            return int(QDialog::Rejected);
        };
        Run(command);
        // Comparing the whole list shows that one dialog opened and no other followed it. After
        // the refusal no mouse tool may have been started either.
        EXPECT_EQ(asked, std::vector<std::string>{"SelectRoadForm"}) << command;
        EXPECT_EQ(Form->MouseFunc(), 0) << command;
    }
    // The road chosen there is the one the structure goes on.
    TOrzTexnikoItem::Register();
    TRoad* chosen = nullptr;
    Form->ExecDialog = [&](QDialog& d) {
        auto* select = dynamic_cast<TSelectRoadForm*>(&d);
        EXPECT_NE(select, nullptr);
        if (!select)
            return int(QDialog::Rejected);
        // Nothing is picked in the dialog, so the road it offers when it opens is taken as the
        // choice.
        chosen = select->SelectedRoad().Road;
        return int(QDialog::Accepted);
    };
    Run("btnNewTexniko");
    ASSERT_NE(chosen, nullptr);
    // The accepted road leads straight to the placing tool with its preview on, and no message
    // appears on the way.
    EXPECT_EQ(Form->MouseFunc(), 401);
    EXPECT_TRUE(Form->Grx()->PreviewMode);
    EXPECT_TRUE(Messages.empty());
    // Escape is sent so that the test does not end with the placing tool still active.
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    Pump();
    // This service is not part of the fixture, so it is cleared by hand and does not carry over
    // into the tests that follow.
    RoadServices().NewTexniko = nullptr;
}

TEST_F(PlanAnswers, ANewIntersectionOnTwoRoadsJustTypedCalculatesThemAndTakesTheClick)
{
    const TRealPoint C{478400, 4205400};
    // The end points of both roads lie symmetrically about C, so the roads cross exactly where the
    // click will come.
    TRoad& a = TypedRoad({{C.xi - 300, C.yi - 30}, {C.xi + 300, C.yi + 30}});
    TRoad& b = TypedRoad({{C.xi + 20, C.yi - 200}, {C.xi - 20, C.yi + 200}});
    ASSERT_FALSE(a.Calculated || b.Calculated);
    ShowAround(C, 80);
    const size_t before = Horiz().InterSectionList.size();
    const int blocks = Project->OrizUndo->BlockCount();
    Run("mi_NewIntersection");
    EXPECT_TRUE(a.Calculated && b.Calculated);
    // Calculating the two roads adds a single undo step, already there before the click places
    // anything.
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
    EXPECT_EQ(Form->MouseFunc(), 401);
    ClickAt(C);
    // The tool ends with the one click that places the junction.
    EXPECT_EQ(Form->MouseFunc(), 0);
    ASSERT_EQ(Horiz().InterSectionList.size(), before + 1);
    EXPECT_TRUE(Horiz().InterSectionList.back()->Calculated);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PlanAnswers, ANewIntersectionWithFewerThanTwoCalculatedRoadsSaysWhatItNeeds)
{
    // Every road's calculation undone but the first's.
    for (int i = 1; i < Horiz().Count(); ++i) {
        // Automatic calculation is switched off before the result is dropped, so that the roads
        // stay uncalculated when the command looks for them. The loop starts at 1, which leaves
        // one calculated road, one fewer than a junction needs.
        Road(i).AutoCalculate = false;
        Road(i).UnCalculate();
    }
    Run("mi_NewIntersection");
    EXPECT_EQ(Form->MouseFunc(), 0);
    ASSERT_EQ(Messages.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text.
    EXPECT_EQ(Messages[0].rfind("Ο κόμβος τοποθετείται όπου τέμνονται δύο υπολογισμένοι ορατοί δρόμοι.", 0), 0u)
        << Messages[0];
    // The rest of the message must name the roads that stand in the way, checked here on the first
    // of them.
    EXPECT_NE(Messages[0].find(Road(1).Name()), std::string::npos) << Messages[0];
}

}  // namespace
