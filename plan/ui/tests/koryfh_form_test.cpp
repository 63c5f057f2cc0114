// The vertex data dialog over a road of the sample project: the kinds of its
// list, the completion of each group, its colours, the suggestions, applying
// in one undo block, the questions about unapplied changes, the arrows, the
// two-vertex curves, and letting a vertex go when its road is deleted or an
// undo replaces it.
#include "document/prefs.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_curve.h"
#include "geometry/kloth_element.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "plan/ui/koryfh_form.h"
#include "ui/tests/widget_golden.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

class VertexDialog : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        // Every question is recorded and gets the answer a test has put in Answer, so no message
        // box waits for a user.
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Asked.push_back(r.Text);
            return Answer;
        });
        Road = Horiz().NewRoad(true);
        // Five inner vertices turning left and right by 20 to 30 degrees.
        const double pts[][2] = {{0, 0}, {300, 0}, {600, 120}, {900, 120}, {1200, 0}, {1500, 100}, {1800, 100}};
        for (const auto& p : pts) {
            // Position and kind are set before the default elements are asked for, and the road is
            // calculated once after the loop, when all neighbours of a vertex are in place.
            TRoadPI* pi = Road->NewPI();
            pi->X = p[0];
            pi->Y = p[1];
            pi->KorType = KorClassic;
            pi->DefaultElements();
        }
        Road->Calculate();
        Dialog = std::make_unique<TKoryfhForm>();
    }
    void TearDown() override
    {
        // The dialog goes first, while the road and project it may still point to exist, and the
        // handler is restored before the fixture that its lambda uses is gone.
        Dialog.reset();
        SetMessageBoxHandler(OldHandler);
        TOrizSampleTest::TearDown();
    }
    // Types a value into an edit as the user does.
    static void Type(QLineEdit* e, const QString& text)
    {
        // setText clears the modified flag and does not emit textEdited, which Qt reserves for
        // typing. Both are therefore done by hand, or the completion of the other fields would not
        // start. Tests that want a value without a completion call setText alone.
        e->setText(text);
        e->setModified(true);
        emit e->textEdited(text);
    }
    // Text that is not a number gives 0, so an empty field and a typed 0 look the same here.
    static double Value(const QLineEdit* e) { return e->text().toDouble(); }
    // The form marks a group as wrong through a dynamic property. A group that has never had it
    // reads false.
    static bool Red(const QGroupBox* g) { return g->property("failed").toBool(); }
    TRoadPI& Vertex(int i) { return *Road->iPI(i); }
    // A road whose vertices 1 and 2, d apart, turn right by g1 and g2
    // degrees (one curve over the two fits), and vertex 3 left by 20.
    TRoad& TwoVertexRoad(double g1, double g2, double d)
    {
        TRoad* road = Horiz().NewRoad(true);
        // The directions add up from the x axis, a right turn being negative. For 15, 30 and 310
        // they are -15, -45 and, after the left turn of 20 degrees, -25 degrees. Vertex 2 then
        // lies at about (699.4, -80.2) and vertex 3 at about (1123.7, -504.5).
        const double a1 = -g1 * M_PI / 180, a2 = -(g1 + g2) * M_PI / 180, a3 = a2 + M_PI / 9;
        const double x2 = 400 + d * std::cos(a1), y2 = d * std::sin(a1);
        const double x3 = x2 + 600 * std::cos(a2), y3 = y2 + 600 * std::sin(a2);
        const double pts[][2] = {{0, 0}, {400, 0}, {x2, y2}, {x3, y3}, {x3 + 600 * std::cos(a3), y3 + 600 * std::sin(a3)}};
        for (const auto& p : pts) {
            TRoadPI* pi = road->NewPI();
            pi->X = p[0];
            pi->Y = p[1];
            pi->KorType = KorClassic;
            pi->DefaultElements();
        }
        road->Calculate();
        return *road;
    }
    // How far each arc of the two-vertex curve at vertex 1 misses touching
    // the middle line of its two vertices: the larger miss.
    static double MiddleLineMiss(const TRoad& road)
    {
        // The cross product divided by the line's length is the distance of an arc's centre from
        // the line through the two vertices. An arc touches the line when that equals its radius:
        // a centre 500 away with a radius of 499.9 misses by 0.1. The vertices must not coincide,
        // since the length is a divisor.
        const TRoadPI& v1 = *road.iPI(1);
        const TRoadPI& v2 = *road.iPI(2);
        const double mx = v2.X - v1.X, my = v2.Y - v1.Y, ml = std::hypot(mx, my);
        double miss = 0;
        // Elements 1 and 3 of the first vertex are the two arcs. If either is not an arc, the huge
        // value makes the caller's limit fail.
        for (int k : {1, 3}) {
            const auto* a = dynamic_cast<const TCycleElement*>(v1.Element(k));
            if (!a)
                return 1e9;
            miss = std::max(miss, std::fabs(std::fabs((a->XO - v1.X) * my - (a->YO - v1.Y) * mx) / ml - a->R));
        }
        return miss;
    }
    // The two-vertex tab of vertex 1 of road on the kind of combo index.
    void ShowTwoVertexKind(TRoad& road, int index)
    {
        // The vertex is loaded first, which discards what an earlier pass left in the fields. The
        // handler of the kind is then called directly after the index is set.
        Dialog->FillFormFromKoryfh(road.iPI(1), false);
        Dialog->cmbKoryfiType->setCurrentIndex(index);
        Dialog->KoryfiTypeChange();
    }

    TRoad* Road = nullptr;
    std::unique_ptr<TKoryfhForm> Dialog;
    TMessageBoxHandler OldHandler;
    std::vector<std::string> Asked;
    int Answer = mrNo;
};

}  // namespace

TEST_F(VertexDialog, TheListOffersTheSixKindsInOrderAndAChangedKindLeavesTheRoadAlone)
{
    // The position in the list is not the kind's number: position 3, for example, is kind 2. Tests
    // pass positions to the combo and compare vertices with kinds.
    const int32_t expected[] = {1, 22, 10, 2, 23, 20};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(KoryfhComboKorType(i), expected[i]);
    EXPECT_EQ(Dialog->cmbKoryfiType->count(), 6);
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    EXPECT_EQ(Dialog->cmbKoryfiType->currentIndex(), 0);
    EXPECT_EQ(Dialog->Pages->currentIndex(), 0);
    EXPECT_EQ(Dialog->windowTitle().toStdString(), "Στοιχεία Κορυφής - " + Road->Name());
    EXPECT_FALSE(Dialog->ApplyButton->isEnabled());
    // The parabola kind shows its tab with default elements; the vertex
    // keeps its clothoids until the values are applied.
    Dialog->cmbKoryfiType->setCurrentIndex(3);
    // Changing the kind counts as an edit by the user, so Apply becomes enabled although no field
    // has been typed in.
    Dialog->KoryfiTypeChange();
    EXPECT_EQ(Dialog->Pages->currentIndex(), 3);
    EXPECT_TRUE(Dialog->UserEdit);
    EXPECT_TRUE(Dialog->ApplyButton->isEnabled());
    EXPECT_EQ(Vertex(2).KorType, KorClassic);
    EXPECT_GT(Value(Dialog->edWay4_R), 0);
    ASSERT_TRUE(Dialog->FillKoryfhFromForm());
    EXPECT_EQ(Vertex(2).KorType, KorCubic);
}

TEST_F(VertexDialog, ALengthTypedOnTheArcCompletesItsParameterAndShowsTheRangeInLengths)
{
    // This preference decides which value of a clothoid is typed: 0 the parameter A, 1 the length
    // L, 2 the value e of the two-vertex tab. It is set before the form is filled, because the
    // enabled fields are checked right after filling.
    Project->Prefs->KlothEditType = 1;
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    EXPECT_FALSE(Dialog->edWay1_A1->isEnabled());
    EXPECT_TRUE(Dialog->edWay1_L1->isEnabled());
    Type(Dialog->edWay1_R, "300");
    Type(Dialog->edWay1_L1, "60");
    // A clothoid's parameter is the root of radius times length: 300 times 60 is 18000, whose root
    // is 134.164.
    EXPECT_NEAR(Value(Dialog->edWay1_A1), std::sqrt(300.0 * 60.0), 1e-5);
    EXPECT_NEAR(Value(Dialog->edWay1_A1), 134.164, 1e-3);
    EXPECT_GT(Value(Dialog->edWay1_e1), 0);
    EXPECT_FALSE(Red(Dialog->gbClassic));
    // The range is in lengths: R g / 159.154925 .. R g / 73.2112655 within [R/3, R].
    double Lmin = 0, Lmax = 0;
    ClassicLengthRange(300, Vertex(2).Beta, Lmin, Lmax);
    EXPECT_NE(Dialog->lblParamMinMax->text().indexOf(" < L < "), -1);
    // The label drops trailing zeros, so the expected number is trimmed in the same way: 60.000
    // becomes 60 and 45.250 becomes 45.25.
    EXPECT_TRUE(Dialog->lblParamMinMax->text().startsWith(QString::number(Lmin, 'f', 3).remove(QRegularExpression("\\.?0+$"))));
    EXPECT_TRUE(Dialog->UserEdit);
    EXPECT_TRUE(Dialog->ApplyButton->isEnabled());
}

TEST_F(VertexDialog, AParameterAboveRootPiTimesTheRadiusTurnsTheGroupRed)
{
    Project->Prefs->KlothEditType = 0;
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    // At a radius of 100 the limit is 177.245. A parameter of 60 stays below it, while 200 is
    // above: its length would be 200 squared over 100, or 400, more than pi times the radius,
    // about 314.
    Type(Dialog->edWay1_R, "100");
    Type(Dialog->edWay1_A1, "60");
    Type(Dialog->edWay1_A2, "60");
    EXPECT_FALSE(Red(Dialog->gbClassic));
    Type(Dialog->edWay1_A1, "200");
    EXPECT_TRUE(Red(Dialog->gbClassic));
    // Text that is no number reads 0: no clothoid on that side.
    Type(Dialog->edWay1_A1, "abc");
    EXPECT_FALSE(Red(Dialog->gbClassic));
    EXPECT_EQ(Value(Dialog->edWay1_L1), 0);
}

TEST_F(VertexDialog, TheSuggestedLengthsFollowTheMenuKinds)
{
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    Type(Dialog->edWay1_R, "300");
    double Lmin = 0, Lmax = 0;
    ClassicLengthRange(300, Vertex(2).Beta, Lmin, Lmax);
    // Kind 1 suggests the shortest allowed length, kind 2 the longest and kind 0 the mean of the
    // two, on both sides alike.
    const std::pair<int, double> kinds[] = {{1, Lmin}, {2, Lmax}, {0, (Lmin + Lmax) / 2}};
    for (const auto& [kind, L] : kinds) {
        Dialog->SetClassicLengths(kind);
        // The tolerance is half of the third decimal, and the one for the parameter is wider
        // because a rounded length shifts it a little.
        EXPECT_NEAR(Value(Dialog->edWay1_L1), L, 5e-4) << kind;
        EXPECT_NEAR(Value(Dialog->edWay1_L2), L, 5e-4) << kind;
        EXPECT_NEAR(Value(Dialog->edWay1_A1), std::sqrt(300 * L), 2e-3) << kind;
    }
}

TEST_F(VertexDialog, ApplyingIsOneUndoBlockAndTheFirstAndLastVertexAreNotChanged)
{
    Project->Prefs->KlothEditType = 0;
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    Type(Dialog->edWay1_R, "250");
    Type(Dialog->edWay1_A1, "120");
    ASSERT_TRUE(Dialog->FillKoryfhFromForm());
    const auto captions = Project->OrizUndo->UndoCaptions();
    ASSERT_FALSE(captions.empty());
    // The newest block comes first in the captions.
    EXPECT_EQ(captions.front(), "Αλλαγή στοιχείων κορυφής");
    EXPECT_FALSE(Dialog->UserEdit);
    EXPECT_FALSE(Dialog->ApplyButton->isEnabled());
    // On a classic vertex element 0 is the first clothoid and element 1 the arc.
    const auto* arc = dynamic_cast<const TCycleElement*>(Vertex(2).Element(1));
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->R, 250);
    EXPECT_DOUBLE_EQ(dynamic_cast<const TKlothElement*>(Vertex(2).Element(0))->A, 120);
    // The first vertex is shown but nothing is applied to it.
    Dialog->FillFormFromKoryfh(&Vertex(0), false);
    const int blocks = Project->OrizUndo->BlockCount();
    // Refusal is told by the return value alone, and the unchanged block count shows that no empty
    // undo step was opened for it.
    EXPECT_FALSE(Dialog->FillKoryfhFromForm());
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks);
}

TEST_F(VertexDialog, UnappliedChangesAskAndTheAnswerDecides)
{
    Project->Prefs->KlothEditType = 0;
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    // With nothing edited the function answers mrNo without asking, so callers can go on directly.
    EXPECT_EQ(Dialog->ConfirmAndCommit(), mrNo);
    EXPECT_TRUE(Asked.empty());
    // R is the radius expected on the vertex afterwards, with 0 meaning the one it had before.
    // Only Yes writes the typed 260.
    const struct {
        int Answer;
        int Result;
        double R;
    } cases[] = {{mrCancel, mrCancel, 0}, {mrNo, mrNo, 0}, {mrYes, mrYes, 260}};
    for (const auto& c : cases) {
        Dialog->FillFormFromKoryfh(&Vertex(2), false);
        const double before = dynamic_cast<const TCycleElement*>(Vertex(2).Element(1))->R;
        Type(Dialog->edWay1_R, "260");
        Answer = c.Answer;
        // Cleared just before the call, so the count below covers this one question.
        Asked.clear();
        EXPECT_EQ(Dialog->ConfirmAndCommit(), c.Result);
        ASSERT_EQ(Asked.size(), 1u);
        EXPECT_EQ(Asked[0], "Θέλετε να γίνει εφαρμογή των στοιχείων που αλλάξατε;");
        EXPECT_DOUBLE_EQ(dynamic_cast<const TCycleElement*>(Vertex(2).Element(1))->R, c.R ? c.R : before);
    }
    // Closing with Cancel keeps the dialog open.
    Dialog->show();
    Type(Dialog->edWay1_R, "270");
    Answer = mrCancel;
    Dialog->close();
    EXPECT_TRUE(Dialog->isVisible());
    Answer = mrNo;
    Dialog->close();
    EXPECT_FALSE(Dialog->isVisible());
}

TEST_F(VertexDialog, TheArrowsSkipAuxiliaryVerticesAndStopAtTheEnds)
{
    // Vertices 2 and 3 carry one two-vertex curve.
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    Dialog->cmbKoryfiType->setCurrentIndex(1);
    Dialog->KoryfiTypeChange();
    // Applying the two-vertex kind at vertex 2 also turns its partner, vertex 3, into an auxiliary
    // vertex, which is what the arrows have to step over.
    ASSERT_TRUE(Dialog->FillKoryfhFromForm());
    ASSERT_EQ(Vertex(3).KorType, KorAuxiliary);
    std::vector<int> selected;
    Dialog->SelectVertex = [&](TRoad&, int i) { selected.push_back(i); };
    // From vertex 2 the right arrow lands on 4, and the left arrow returns to 2, then goes to 1.
    // The last click finds no target, so the dialog stays and SelectVertex is not called a fourth
    // time.
    Dialog->BtnRightClick();
    EXPECT_EQ(Dialog->CurrentVertex(), &Vertex(4));
    Dialog->BtnLeftClick();
    EXPECT_EQ(Dialog->CurrentVertex(), &Vertex(2));
    Dialog->BtnLeftClick();
    EXPECT_EQ(Dialog->CurrentVertex(), &Vertex(1));
    Dialog->BtnLeftClick();  // the first vertex is not a target
    EXPECT_EQ(Dialog->CurrentVertex(), &Vertex(1));
    EXPECT_EQ(selected, (std::vector<int>{4, 2, 1}));
    // An auxiliary vertex shows a disabled dialog.
    Dialog->FillFormFromKoryfh(&Vertex(3), false);
    EXPECT_FALSE(Dialog->cmbKoryfiType->isEnabled());
    EXPECT_FALSE(Dialog->Pages->isEnabled());
}

TEST_F(VertexDialog, TheTwoVertexClothoidCurveHasOneSuggestedRadiusAndNoEggValues)
{
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    Dialog->cmbKoryfiType->setCurrentIndex(1);
    Dialog->KoryfiTypeChange();
    EXPECT_EQ(Dialog->Pages->currentIndex(), 1);
    EXPECT_TRUE(Dialog->gbEggValues->isHidden());
    // The radius of this kind is not typed but computed from the two clothoids, and both arcs get
    // the same one.
    EXPECT_FALSE(Dialog->edWay2_R1->isEnabled());
    EXPECT_TRUE(Dialog->BtnDefaults->contextMenuPolicy() != Qt::CustomContextMenu);
    Type(Dialog->edWay2_A1, "80");
    Type(Dialog->edWay2_A2, "80");
    Dialog->EggDefaultsClick();
    EXPECT_GT(Value(Dialog->edWay2_R1), 0);
    EXPECT_EQ(Dialog->edWay2_R1->text(), Dialog->edWay2_R2->text());
    // An empty edit starts no completion.
    Dialog->UserEdit = false;
    Dialog->edWay2_A1->clear();
    Dialog->edWay2_A1->setModified(true);
    Dialog->CalcRestEgg(Dialog->edWay2_A1);
    EXPECT_FALSE(Dialog->UserEdit);
    // The curve over the last inner vertex would take the road's end vertex:
    // refused with a message.
    Dialog->FillFormFromKoryfh(&Vertex(5), false);
    Dialog->cmbKoryfiType->setCurrentIndex(1);
    Dialog->KoryfiTypeChange();
    Asked.clear();
    // Vertex 5 is the last inner one of the seven, so its partner would be the end vertex 6. The
    // values are refused with one message and the end vertex keeps its kind.
    EXPECT_FALSE(Dialog->FillKoryfhFromForm());
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Vertex(6).KorType, KorClassic);
}

TEST_F(VertexDialog, TheBasketCompletionWritesTheOtherPairsAndTheMiddleAngle)
{
    Project->Prefs->KanistrEditType = 0;
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    Dialog->cmbKoryfiType->setCurrentIndex(2);
    Dialog->KoryfiTypeChange();
    EXPECT_EQ(Dialog->Pages->currentIndex(), 2);
    // The arcs are given first and the outer angles last, so the final completion has all five
    // values it needs.
    Type(Dialog->edWay3_R1, "600");
    Type(Dialog->edWay3_R, "300");
    Type(Dialog->edWay3_R2, "600");
    Type(Dialog->edWay3_f1, "5");
    Type(Dialog->edWay3_f2, "5");
    ASSERT_FALSE(Red(Dialog->gbKanistr));
    EXPECT_GT(Value(Dialog->edWay3_e1), 0);
    EXPECT_GT(Value(Dialog->edWay3_KA1), 0);
    // The middle arc takes what the outer ones leave of the turn. Vertex 2 turns by about 21.80
    // degrees, so 5 and 5 leave about 11.80.
    EXPECT_NEAR(Value(Dialog->edWay3_f3), 180 - Vertex(2).Beta - 10, 1e-3);
    ASSERT_TRUE(Dialog->FillKoryfhFromForm());
    EXPECT_EQ(Vertex(2).KorType, KorKanistr);
}

TEST_F(VertexDialog, TheDialogLetsItsVertexGoWhenTheRoadIsDeletedOrTheChangeUndone)
{
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    Type(Dialog->edWay1_R, "280");
    ASSERT_TRUE(Dialog->FillKoryfhFromForm());
    // Undo gives the road its former vertices; the shown one is gone.
    ASSERT_TRUE(Project->OrizUndo->UndoAction());
    EXPECT_EQ(Dialog->CurrentVertex(), nullptr);
    EXPECT_FALSE(Dialog->FillKoryfhFromForm());
    EXPECT_TRUE(Dialog->edWay1_R->text().isEmpty());
    // Deleting the road clears the dialog at once.
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    ASSERT_NE(Dialog->CurrentVertex(), nullptr);
    Project->OrizUndo->NewBlock("delete");
    // The deletion is only recorded in the undo list here; that alone has to make the dialog drop
    // the road's vertex.
    Project->OrizUndo->AddAction(atDeleted, Road);
    Project->OrizUndo->BlockDone();
    EXPECT_EQ(Dialog->CurrentVertex(), nullptr);
    EXPECT_FALSE(Dialog->OKButton->isEnabled());
}

TEST_F(VertexDialog, EachTabMatchesItsGoldenPicture)
{
    Dialog->FillFormFromKoryfh(&Vertex(2), false);
    Dialog->show();
    const char* names[] = {"koryfh_form_classic", "koryfh_form_egg", "koryfh_form_kanistr", "koryfh_form_cubic"};
    // The combo positions that go with the four pictures. Position 5 stands for the two-vertex tab
    // because it also shows the egg values, which position 1 hides.
    const int kinds[] = {0, 5, 2, 3};
    for (int t = 0; t < 4; ++t) {
        // Loading the vertex again returns the form to the vertex's own classic kind, since
        // nothing has been applied. That is why position 0 needs no change of kind below.
        Dialog->FillFormFromKoryfh(&Vertex(2), false);
        if (kinds[t] != 0) {
            Dialog->cmbKoryfiType->setCurrentIndex(kinds[t]);
            Dialog->KoryfiTypeChange();
        }
        Dialog->OKButton->setFocus();
        Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Dialog, names[t]));
    }
}

TEST_F(VertexDialog, AShownDialogFollowsThePlanSelectionAndItsArrowsMoveIt)
{
    TGrx& g = *Form->Grx();
    g.SetCurrentItem(Road);
    // In this mode Item is the index of a vertex of the current road.
    g.CurrentData.SelMode = 0;
    g.CurrentData.Item = 2;
    // Hidden, the dialog does not follow.
    Form->SelectionChanged();
    EXPECT_EQ(Dialog->CurrentVertex(), nullptr);
    // Showing is what links the dialog to the selection: the same SelectionChanged call that was
    // ignored before is followed now.
    Dialog->ShowVertex(Vertex(1));
    ASSERT_TRUE(Dialog->isVisible());
    Form->SelectionChanged();
    EXPECT_EQ(Dialog->CurrentVertex(), &Vertex(2));
    // The arrow selects the next vertex in the view as well.
    Dialog->BtnRightClick();
    EXPECT_EQ(Dialog->CurrentVertex(), &Vertex(3));
    // The arrow writes the new index back into the view's selection, so both agree on the vertex.
    EXPECT_EQ(g.CurrentData.Item, 3);
    EXPECT_EQ(g.CurrentData.Count, Road->PICount());
    // Unapplied values to the shown vertex are asked about first; Cancel
    // keeps the dialog on it.
    Type(Dialog->edWay1_R, "310");
    Answer = mrCancel;
    g.CurrentData.Item = 4;
    Form->SelectionChanged();
    // After Cancel the two differ on purpose: the view has moved to vertex 4, while the dialog
    // stays with the vertex its unapplied radius belongs to.
    EXPECT_EQ(Dialog->CurrentVertex(), &Vertex(3));
    // The typed radius is given up here, so the dialog is not destroyed with a question still
    // open.
    Dialog->UserEdit = false;
    Dialog->hide();
}

TEST_F(VertexDialog, TheEggCurvesRadiusFromTheOtherIteratesWithinItsPassesAndKeepsHalfTheLargestAngle)
{
    // Vertex 3 turns less than vertex 4: R1 is the greater radius.
    Project->Prefs->KlothEditType = 0;
    // Vertex 3 turns by about 21.8 degrees and vertex 4 by about 40.2. The smaller turn gets the
    // greater radius.
    Dialog->FillFormFromKoryfh(&Vertex(3), false);
    Dialog->cmbKoryfiType->setCurrentIndex(5);
    Dialog->KoryfiTypeChange();
    EXPECT_FALSE(Dialog->gbEggValues->isHidden());
    EXPECT_EQ(Dialog->BtnDefaults->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_FALSE(Dialog->BtnDefaults->toolTip().isEmpty());
    // The menu is prepared before its items are looked at, because which of them show depends on
    // the kind and on the two vertices.
    Dialog->EggMenuPopup();
    EXPECT_FALSE(Dialog->mnuCalcR1R2->isVisible());
    EXPECT_TRUE(Dialog->mnuCalcR2->isVisible());
    EXPECT_TRUE(Dialog->mnuCalcR2fromd->isVisible());
    Type(Dialog->edWay2_R1, "900");
    Type(Dialog->edWay2_A1, "150");
    Type(Dialog->edWay2_A2, "120");
    // True asks for R2 from the typed R1, false for the reverse. The iteration reports its passes
    // in LastPasses, and the bound checked here is 21.
    Dialog->EggRadiusFromOther(true);
    EXPECT_GE(Dialog->LastPasses, 1);
    EXPECT_LE(Dialog->LastPasses, 21);
    EXPECT_GT(Dialog->Egg.Usere, 0);
    EXPECT_GT(Dialog->Egg.R2, 0);
    EXPECT_LT(Dialog->Egg.R2, 900);
    EXPECT_NEAR(Value(Dialog->edWay2_R2), Dialog->Egg.R2, 1e-5);
    // The mirror: R1 from that R2 needs at most 31 passes and comes back
    // near the greater radius.
    TEgg E = Dialog->Egg;
    const double d = std::hypot(Vertex(4).X - Vertex(3).X, Vertex(4).Y - Vertex(3).Y);
    const double d1 = 180 - Vertex(3).Beta, d2 = 180 - Vertex(4).Beta;
    ASSERT_LT(d1, d2);
    E.R1 = 0;
    const int passes = EggR1FromR2Passes(E, d, d1, d2, 0);
    EXPECT_LE(passes, 31);
    EXPECT_GT(E.R1, E.R2);
}

TEST_F(VertexDialog, AnEggAngleThatIsNoNumberIsSaidSoAndChangesNothing)
{
    Dialog->FillFormFromKoryfh(&Vertex(3), false);
    Dialog->cmbKoryfiType->setCurrentIndex(5);
    Dialog->KoryfiTypeChange();
    Type(Dialog->edWay2_R1, "900");
    Type(Dialog->edWay2_R2, "400");
    QString asked;
    // Answers as a user who confirms the input box with text that starts like a number but is not
    // one.
    Dialog->AskText = [&](const QString& caption, const QString& prompt, QString& text) {
        asked = caption + "|" + prompt;
        text = "1,5x";
        return true;
    };
    Asked.clear();
    Dialog->EggRadiusFromAngle(true);
    EXPECT_EQ(asked.toStdString(), "Εισαγωγή|Δώστε το ε");
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find("Το ε πρέπει να είναι αριθμός."), std::string::npos);
    // Neither radius was derived from the bad text: R2 still reads what was typed.
    EXPECT_EQ(Dialog->edWay2_R2->text(), "400");
    // A number gives R2 from R1 at that angle, with 3 decimals.
    Dialog->AskText = [](const QString&, const QString&, QString& text) {
        text = "0.5";
        return true;
    };
    Dialog->EggRadiusFromAngle(true);
    EXPECT_DOUBLE_EQ(Dialog->Egg.Usere, 0.5);
    EXPECT_NE(Dialog->edWay2_R2->text(), "400");
    // The two-vertex clothoid curve offers no menu items; the two-arc curve
    // none of the angle items.
    Dialog->cmbKoryfiType->setCurrentIndex(1);
    Dialog->KoryfiTypeChange();
    Dialog->EggMenuPopup();
    EXPECT_FALSE(Dialog->mnuCalcR2->isVisible());
    EXPECT_FALSE(Dialog->mnuCalcR2fromd->isVisible());
    Dialog->cmbKoryfiType->setCurrentIndex(4);
    Dialog->KoryfiTypeChange();
    Dialog->EggMenuPopup();
    EXPECT_TRUE(Dialog->mnuCalcR2->isVisible());
    EXPECT_FALSE(Dialog->mnuCalcR1fromd->isVisible());
}

TEST_F(VertexDialog, APlanThatGoesAwayTakesTheShownVertexWithIt)
{
    // A plan without a project, owned by the test, so that it can be destroyed while the dialog
    // still shows one of its vertices.
    auto plan = std::make_unique<THoriz>(nullptr);
    TRoad* road = plan->NewRoad(false);
    for (double x : {0.0, 300.0, 600.0}) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = x == 300.0 ? 80.0 : 0.0;
        pi->KorType = KorClassic;
        pi->DefaultElements();
    }
    Dialog->FillFormFromKoryfh(road->iPI(1), false);
    ASSERT_EQ(Dialog->CurrentVertex(), road->iPI(1));
    // Destroying the plan destroys the road and its vertices. The dialog has to forget the pointer
    // at that moment, or the calls below would reach freed memory.
    plan.reset();
    EXPECT_EQ(Dialog->CurrentVertex(), nullptr);
    EXPECT_FALSE(Dialog->FillKoryfhFromForm());
}

TEST_F(VertexDialog, TheTwoArcCurveRefitsTheRadiusBesideTheValueTypedSoThatItsArcsMeetOnTheMiddleLine)
{
    TRoad& road = TwoVertexRoad(15, 30, 310);
    struct TCase {
        int EditType;
        const char* Edit;  // the edit typed last
        const char* Text;
        bool R1Kept;  // R1 stays, R2 follows; else the reverse
    };
    // The radius on the side of the typed clothoid gives way: A1, L1 and e1 refit R1, while A2 and
    // L2 refit R2. A typed radius stays and the other one follows.
    const TCase cases[] = {
        {0, "edWay2_R1", "420", true},  {0, "edWay2_R2", "900", false}, {0, "edWay2_A1", "170", false},
        {0, "edWay2_A2", "170", true},  {1, "edWay2_L1", "90", false},  {1, "edWay2_L2", "40", true},
        {2, "edWay2_e1", "0.5", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Edit);
        Project->Prefs->KlothEditType = c.EditType;
        ShowTwoVertexKind(road, 4);
        ASSERT_EQ(Dialog->Pages->currentIndex(), 1);
        EXPECT_TRUE(Dialog->edWay2_R1->isEnabled());
        EXPECT_TRUE(Dialog->BtnDefaults->isEnabled());
        // The clothoids first, then R1: R2 follows it.
        const char* pair[3][2] = {{"edWay2_A1", "edWay2_A2"}, {"edWay2_L1", "edWay2_L2"}, {"edWay2_e1", "edWay2_e2"}};
        const char* values[3] = {"130", "50", "0.3"};
        // Both clothoids of the pair get the same value, in whichever quantity the preference lets
        // the user type.
        for (const char* name : pair[c.EditType])
            Type(Dialog->findChild<QLineEdit*>(name), values[c.EditType]);
        // R2 set without a completion, so that both clothoids complete.
        Dialog->edWay2_R2->setText("800");
        Type(Dialog->edWay2_R1, "500");
        const double R1 = Value(Dialog->edWay2_R1), R2 = Value(Dialog->edWay2_R2);
        EXPECT_EQ(R1, 500);
        // A rough check without clothoids: the tangents 500 tan 7.5 and R2 tan 15 must fill the
        // 310 between the vertices, which gives R2 near 911.
        EXPECT_GT(R2, 500);
        QLineEdit* edit = Dialog->findChild<QLineEdit*>(c.Edit);
        ASSERT_NE(edit, nullptr);
        Type(edit, c.Text);
        EXPECT_FALSE(Red(Dialog->gbEgg));
        const double r1 = Value(Dialog->edWay2_R1), r2 = Value(Dialog->edWay2_R2);
        if (c.R1Kept) {
            // If R1 was the field typed, it keeps the new 420; for the other fields it keeps the
            // 500 from before. The opposite radius must have changed.
            EXPECT_EQ(r1, std::string(c.Edit) == "edWay2_R1" ? 420 : R1);
            EXPECT_NE(r2, R2);
        } else {
            EXPECT_EQ(r2, std::string(c.Edit) == "edWay2_R2" ? 900 : R2);
            EXPECT_NE(r1, R1);
        }
        // The record used for applying has to agree with the shown texts, or the vertex would get
        // other radii than the user sees.
        EXPECT_NEAR(Dialog->Egg.R1, r1, 1e-6);
        EXPECT_NEAR(Dialog->Egg.R2, r2, 1e-6);
        ASSERT_TRUE(Dialog->FillKoryfhFromForm());
        EXPECT_EQ(road.iPI(1)->KorType, KorTwoArcs);
        EXPECT_EQ(road.iPI(2)->KorType, KorAuxiliary);
        EXPECT_FALSE(road.iPI(1)->CalcError);
        // Measured on the applied elements, not on the form, so it also covers the way from the
        // record to the road.
        EXPECT_LT(MiddleLineMiss(road), 1e-5);
    }
}

TEST_F(VertexDialog, TheTwoArcCurvesSuggestedRadiiAndEachRadiusFromTheOtherMeetOnTheMiddleLine)
{
    TRoad& road = TwoVertexRoad(15, 30, 310);
    Project->Prefs->KlothEditType = 0;
    enum { Suggest, R2FromR1, R1FromR2 };
    for (int way : {Suggest, R2FromR1, R1FromR2}) {
        SCOPED_TRACE(way);
        ShowTwoVertexKind(road, 4);
        Type(Dialog->edWay2_A1, "140");
        Type(Dialog->edWay2_A2, "110");
        // A radius set without a completion: only the computation fits the
        // other one to it.
        Dialog->edWay2_R1->setText("450");
        Dialog->edWay2_R2->setText("700");
        // The record is set together with the texts, because setText alone starts no completion
        // that would carry them over.
        Dialog->Egg.R1 = 450;
        Dialog->Egg.R2 = 700;
        if (way == Suggest)
            Dialog->EggDefaultsClick();
        else
            Dialog->EggRadiusFromOther(way == R2FromR1);
        EXPECT_GE(Dialog->LastPasses, 1);
        EXPECT_LE(Dialog->LastPasses, 51);
        // The radius that serves as input must come back unchanged; the suggestion may replace
        // both.
        if (way == R2FromR1) {
            EXPECT_EQ(Value(Dialog->edWay2_R1), 450);
        }
        if (way == R1FromR2) {
            EXPECT_EQ(Value(Dialog->edWay2_R2), 700);
        }
        EXPECT_GT(Dialog->Egg.R1, 0);
        EXPECT_GT(Dialog->Egg.R2, 0);
        // The two-arc kind has no egg clothoid between its arcs, so no egg angle may be left in
        // the record.
        EXPECT_EQ(Dialog->Egg.Usere, 0);
        EXPECT_FALSE(Red(Dialog->gbEgg));
        ASSERT_TRUE(Dialog->FillKoryfhFromForm());
        EXPECT_FALSE(road.iPI(1)->CalcError);
        EXPECT_LT(MiddleLineMiss(road), 1e-5);
    }
}

TEST_F(VertexDialog, TheEggCurvesSuggestedRadiiKeepHalfItsLargestEggAngleAndSolveItsEggClothoid)
{
    TRoad& road = TwoVertexRoad(60, 90, 300);
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        Project->Prefs->KlothEditType = type;
        ShowTwoVertexKind(road, 5);
        // The second pass gives lengths instead of parameters, so the suggestion is tested from
        // both ways of typing.
        Type(type == 0 ? Dialog->edWay2_A1 : Dialog->edWay2_L1, type == 0 ? "80" : "40");
        Type(type == 0 ? Dialog->edWay2_A2 : Dialog->edWay2_L2, type == 0 ? "60" : "30");
        Dialog->EggDefaultsClick();
        const TEgg& E = Dialog->Egg;
        EXPECT_GE(Dialog->LastPasses, 1);
        EXPECT_LE(Dialog->LastPasses, 51);
        // The first vertex turns less: its arc is the greater one.
        const double d = std::hypot(road.iPI(2)->X - road.iPI(1)->X, road.iPI(2)->Y - road.iPI(1)->Y);
        const double d1 = 180 - road.iPI(1)->Beta, d2 = 180 - road.iPI(2)->Beta;
        ASSERT_LT(d1, d2);
        // The turns are 60 and 90 degrees, so the arc at the first vertex must be the wider one.
        EXPECT_GT(E.R1, E.R2);
        EXPECT_GT(E.R2, 0);
        EXPECT_NEAR(Value(Dialog->edWay2_R1), E.R1, 1e-5);
        EXPECT_NEAR(Value(Dialog->edWay2_R2), E.R2, 1e-5);
        // The angle kept is half of the largest one possible for the greater radius, so twice the
        // kept value is compared with that maximum.
        EXPECT_NEAR(2 * E.Usere, MaxEFromGreaterRadiusofEgg(d, E.R1, d1, d2, E.e1, E.e2), 1e-3);
        EXPECT_FALSE(Red(Dialog->gbEgg));
        EXPECT_GT(Value(Dialog->edWay2_A0), 0);
        // The egg clothoid is the piece between two points of one clothoid, so its length is the
        // difference of their distances from its start.
        EXPECT_NEAR(Value(Dialog->edWay2_L0), std::fabs(E.L01 - E.L02), 1e-5);
        ASSERT_TRUE(Dialog->FillKoryfhFromForm());
        EXPECT_FALSE(road.iPI(1)->CalcError);
        const auto* arc1 = dynamic_cast<const TCycleElement*>(road.iPI(1)->Element(1));
        const auto* arc2 = dynamic_cast<const TCycleElement*>(road.iPI(1)->Element(3));
        ASSERT_TRUE(arc1 && arc2);
        // Much tighter than the 1e-5 allowed for the texts: the arcs must carry the radii of the
        // record itself.
        EXPECT_NEAR(arc1->R, E.R1, 1e-9);
        EXPECT_NEAR(arc2->R, E.R2, 1e-9);
    }
}
