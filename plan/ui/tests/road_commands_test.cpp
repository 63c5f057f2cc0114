// The plan window's road, widening, junction and sight commands over the
// sample, each started from its menu or context entry with the dialogs and
// message boxes scripted, and the roads checked afterwards.
#include "road/road.h"
#include "road/road_pi.h"
#include "road/diaplat.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road_services.h"
#include "road/texniko.h"
#include "road/sight/safety_table.h"
#include "road/sight/ui/diatomes_form.h"
#include "diagrams/model/diagrammata.h"
#include "document/road_set.h"

#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_globals.h"
#include "core/translate.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/grx.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Runs the plan window's commands through their menu actions or context menu numbers and answers
// their dialogs and message boxes from fields of the fixture. A test usually selects a road with
// Select, sets Answer or Typed, calls Run, and then compares the road, the recorded Messages, the
// undo history and PlanSessionCounter. The handlers are installed in SetUp and taken out in
// TearDown. A road inspected after an Undo is fetched again from Horiz() and not read through an
// old reference. SightCommands adds the safety table that the sight commands ask RoadServices for.
class RoadCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        vialtro::testing::TOrizSampleTest::SetUp();
        // Records the text and gives the answer that the test has set at that moment, so Answer
        // can be changed between two runs of a command.
        SavedMessages = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return Answer;
        });
        // Keeps the address and reports success, so that no browser is started by a test.
        SavedOpen = SetOpenHandler([this](const std::string& Target) {
            Opened.push_back(Target);
            return true;
        });
        // Stands in for running a dialog modally. An input dialog receives Typed as if the user
        // had entered it, or is cancelled when Typed is empty; other dialogs are accepted as they
        // stand. A test that expects a number to be asked for must therefore set Typed first.
        Form->ExecDialog = [this](QDialog& d) {
            Dialogs.push_back(d.windowTitle().toStdString());
            if (auto* input = qobject_cast<QInputDialog*>(&d)) {
                if (Typed.empty())
                    return int(QDialog::Rejected);
                input->setTextValue(QString::fromStdString(Typed));
            }
            return int(QDialog::Accepted);
        };
    }
    // Undoes SetUp in reverse. Both handlers point into this fixture, so they have to be replaced
    // before it is gone.
    void TearDown() override
    {
        SetOpenHandler(SavedOpen);
        SetMessageBoxHandler(SavedMessages);
        vialtro::testing::TOrizSampleTest::TearDown();
    }
    // The road alone selected, with vertex V current when given.
    TRoad& Select(TRoad& Road, int V = -1)
    {
        // The old selection is cleared first, because commands look at how many roads are
        // selected. SelMode 0 with Item V marks a vertex as the current part; V = -1 leaves the
        // road selected without one.
        TGrx& g = *Form->Grx();
        g.ClearSelected();
        Road.SelectItem();
        g.SetCurrentItem(&Road);
        g.CurrentData.SelMode = 0;
        g.CurrentData.Item = V;
        return Road;
    }
    TRoad& Road0() { return *Horiz().Road(0); }
    // An unknown name is reported and nothing is triggered. The assertion leaves only this helper,
    // so the test that called it carries on.
    void Run(const char* Name)
    {
        QAction* a = Form->Command(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
    }
    // MasterKor is -1 on a widening made by hand; any other value ties it to a vertex and marks it
    // as automatic.
    int AutomaticWidenings(const TRoad& Road) const
    {
        int n = 0;
        for (const auto& d : Road.DiaplatList)
            n += d->MasterKor != -1;
        return n;
    }
    // A new road through the points, calculated.
    TRoad& NewRoadThrough(const std::vector<std::pair<double, double>>& Points)
    {
        TRoad& road = *Horiz().NewRoad(true);
        for (const auto& [x, y] : Points) {
            TRoadPI* pi = road.NewPI(-1);
            pi->X = x;
            pi->Y = y;
            // The default elements are set once the vertex has its coordinates, and the road is
            // calculated only after the last vertex is in.
            pi->DefaultElements();
        }
        road.Calculate();
        return road;
    }
    // A road away from the sample's with one sharp curve, whose lanes need
    // widening.
    TRoad& SharpCurve()
    {
        // The vertices make a right angle with sides of 400 m, so there is one inner vertex,
        // number 1.
        TRoad& road = NewRoadThrough({{60000, 60000}, {60400, 60000}, {60400, 60400}});
        TRoadPI& pi = *road.iPI(1);
        pi.KorType = KorClassic;
        pi.DefaultElements();
        road.Calculate();
        // The radius is set on a curve that has already been calculated, and the second
        // calculation carries it into the road. Without that last step the widening command would
        // meet a road that does not yet follow the radius of 40.
        pi.SetKCKRadius(40);
        road.Calculate();
        return road;
    }
    TDrawingLine& DrawingLine(const std::vector<std::pair<double, double>>& Points)
    {
        TDrawingLine& line = *Form->GetDrawing()->GetDefaultLayer()->NewLine();
        for (const auto& [x, y] : Points)
            line.AddPoint(-1, x, y, 0, false);
        // The limits are worked out after the last point, so that they take in the whole line.
        line.ReCalcLimits();
        return line;
    }
    TMessageBoxHandler SavedMessages;
    TOpenHandler SavedOpen;
    std::vector<std::string> Messages, Dialogs, Opened;
    // The text for the next input dialog; while it is empty, such a dialog is cancelled.
    std::string Typed;
    int Answer = mrOk;
};

// Searches by object name and goes down into submenus, so an entry may move between submenus
// without failing the test.
bool MenuHolds(const QMenu& Menu, const QString& Name)
{
    for (QAction* a : Menu.actions())
        if (a->objectName() == Name || (a->menu() && MenuHolds(*a->menu(), Name)))
            return true;
    return false;
}

// The same search by the number kept in the action's vialtroTag property. A missing property reads
// as 0, so asking for 0 would match an action without a tag; the numbers asked for here are not 0.
bool PopupHolds(const QMenu& Menu, int Id)
{
    for (QAction* a : Menu.actions())
        if ((a->menu() && PopupHolds(*a->menu(), Id)) || a->property("vialtroTag").toInt() == Id)
            return true;
    return false;
}

TEST_F(RoadCommands, EveryCommandIsReachableFromTheRoadMenu)
{
    auto* road = Form->OrizMenu->findChild<QMenu*>("m_Xaraksi");
    ASSERT_NE(road, nullptr);
    // The check inside the loop does not stop the test, so one run names all the entries that are
    // missing.
    for (const char* name :
         {"mi_RecalcRoad", "mi_CalcOriogr", "mi_CalcEpikl", "mi_RecalcRoadSlopes", "mi_CalcDiaplaces",
          "mi_NewAutoDiaplat", "miNewNisidaDiaplat", "mi_MassAutoDiaplats", "mi_AddDiaplacePointers",
          "mi_ResetKorNames", "mi_ResetDiaNames", "mi_UncalcVisibility", "mi_CopyRoadPoly",
          "mi_DiatTable", "mi_DelAllRoads", "mi_DelAllDiaplaces", "mi_DelLseDiagr", "mi_DelAllDiaplat",
          "mi_DelAllInvalidDiaplat", "mi_DelAllParall", "mi_DelOriogrKatal", "mi_ClearTexnika", "mi_CreateLoop",
          "mi_InterCreateDirectRamp", "mi_MergeRoads", "mi_InvertRoad", "mi_RoadPolyToDrawingLine",
          "mi_RoadAxisToDrawingLine", "mi_RoadAxisToDrawingLine2", "mi_OpenGoogleMaps", "mi_CalcVisibilityCurves",
          "mi_CalcAvailableVisibility", "mi_VisibilityLengths", "mi_delSweptPaths"})
        EXPECT_TRUE(MenuHolds(*road, name)) << name;
    // The profile's update from the plan joins the main window's "Έργο".
    auto* project = Form->OrizMenu->findChild<QMenu*>("m_Ergo");
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(MenuHolds(*project, "mi_OriztoLse"));
    // Alt+D starts the widening in a curve.
    EXPECT_EQ(Form->Command("mi_NewAutoDiaplat")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
}

TEST_F(RoadCommands, TheRoadsContextMenuOffersItsCommandsAndRunsThem)
{
    TRoad& road = Select(Road0());
    // The menu is built at the road's first vertex, with that road selected and current.
    Form->BuildOrizPopupMenu(road.iPI(0)->X, road.iPI(0)->Y);
    for (const int id : {610, 460, 461, 481, 462})
        EXPECT_TRUE(PopupHolds(*Form->Generalpopup, id)) << id;
    // The vertex polygon as one drawing line in the current layer.
    TDrawingLayer& layer = *Form->GetDrawing()->CurrentLayer();
    // The count before the command is also the index of the line it adds, which is how the new
    // line is found below.
    const int32_t lines = layer.Count();
    Form->PopupClicked(nullptr, 460, 0, 0);
    ASSERT_EQ(layer.Count(), lines + 1);
    auto* line = dynamic_cast<TDrawingLine*>(layer.Item(lines));
    ASSERT_NE(line, nullptr);
    // One point for each vertex, curves left out: the copy is of the polygon and not of the axis.
    ASSERT_EQ(line->Count(), road.PICount());
    EXPECT_DOUBLE_EQ(line->GetPointX(1), road.iPI(1)->X);
    EXPECT_DOUBLE_EQ(line->GetPointY(1), road.iPI(1)->Y);
}

TEST_F(RoadCommands, ACurveWideningNeedsAnInnerVertex)
{
    TRoad& road = Road0();
    ASSERT_GE(road.PICount(), 3);
    // The first vertex, the last vertex and no vertex at all: none of them lies between two
    // tangents, so the command must refuse all three and leave no undo step.
    for (const int v : {0, road.PICount() - 1, -1}) {
        Messages.clear();
        Select(road, v);
        const size_t widenings = road.DiaplatList.size();
        const int blocks = Form->GetUndo()->BlockCount();
        Run("mi_NewAutoDiaplat");
        EXPECT_EQ(Messages, std::vector<std::string>{"Δεν έχετε επιλέξει ενδιάμεση κορυφή."}) << v;
        EXPECT_EQ(road.DiaplatList.size(), widenings) << v;
        EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks) << v;
    }
    // A part of the road other than a vertex is refused before that.
    Messages.clear();
    Select(road, 1);
    // Set after Select, which puts SelMode back to 0. Vertex 1 would be a valid choice, so the
    // refusal comes from the mode alone, and with a different text.
    Form->Grx()->CurrentData.SelMode = 2;
    Run("mi_NewAutoDiaplat");
    EXPECT_EQ(Messages, std::vector<std::string>{"Πρέπει να επιλέξετε ένα δρόμο."});
}

TEST_F(RoadCommands, MassWideningsOnARoadWithoutInnerVerticesOnlyRemoveTheAutomaticOnes)
{
    // Two vertices make a single straight, so there is no curve that the command could widen.
    TRoad& road = NewRoadThrough({{0, 0}, {200, 0}});
    TDiaplat* automatic = road.NewDiaplat(51);
    ASSERT_NE(automatic, nullptr);
    // Tied to vertex 0 and with the vertex marked, this widening looks as if an earlier run had
    // made it. The second one, with -1, counts as the user's own and must survive.
    automatic->MasterKor = 0;
    road.iPI(0)->AutoDiaplat = true;
    TDiaplat* manual = road.NewDiaplat(51);
    ASSERT_NE(manual, nullptr);
    manual->MasterKor = -1;
    Select(road);
    Typed = "0.50";
    Run("mi_MassAutoDiaplats");
    EXPECT_EQ(AutomaticWidenings(road), 0);
    EXPECT_EQ(road.DiaplatList.size(), 1u);
    EXPECT_FALSE(road.iPI(0)->AutoDiaplat);
    EXPECT_TRUE(Messages.empty());
    // Nothing may be said about widenings in the window's message list either, not just in a box.
    EXPECT_TRUE(Form->MessagesText().find("διαπλάτυνση") == std::string::npos);
}

TEST_F(RoadCommands, MassWideningsAboveAThresholdNoCurveReachesLeaveNone)
{
    TRoad& road = Select(Road0());
    // A threshold far beyond any width, so the automatic widenings go and no new one takes their
    // place. The command still leaves its step in the history.
    Typed = "1000000";
    Run("mi_MassAutoDiaplats");
    EXPECT_EQ(AutomaticWidenings(road), 0);
    for (int i = 0; i < road.PICount(); ++i)
        EXPECT_FALSE(road.iPI(i)->AutoDiaplat) << i;
    // One step takes the command back.
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().front(), "Εισαγωγή διαπλατύνσεων σε καμπύλες");
}

TEST_F(RoadCommands, ABadNumberChangesNothing)
{
    TRoad& road = Select(Road0());
    const int blocks = Form->GetUndo()->BlockCount();
    const size_t widenings = road.DiaplatList.size();
    const int32_t roads = Horiz().Count();
    // Typed is not empty, so the input dialog is accepted and the refusal comes from reading the
    // number. "INF" is refused like the malformed texts. Two commands run for each text, and each
    // gives one message.
    for (const char* text : {"abc", "INF", "1,5e"}) {
        Messages.clear();
        Typed = text;
        Run("mi_MassAutoDiaplats");
        Run("mi_CopyRoadPoly");
        EXPECT_EQ(Messages.size(), 2u) << text;
    }
    EXPECT_EQ(road.DiaplatList.size(), widenings);
    EXPECT_EQ(Horiz().Count(), roads);
    EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks);
}

TEST_F(RoadCommands, InactiveWideningsOfARoadWithoutWideningsOpenNoSession)
{
    TRoad& road = Select(NewRoadThrough({{0, 0}, {100, 0}, {200, 50}}));
    // Whatever widenings the road may hold are dropped, so that the command really finds nothing
    // to delete.
    road.DiaplatList.clear();
    const int session = PlanSessionCounter;
    const int blocks = Form->GetUndo()->BlockCount();
    Run("mi_DelAllInvalidDiaplat");
    // With nothing to delete the command must stop before it opens a session; otherwise the
    // counter would move and the history could gain an empty step.
    EXPECT_EQ(PlanSessionCounter, session);
    EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks);
    // With an inactive and an active one, only the inactive goes.
    TDiaplat* inactive = road.NewDiaplat(51);
    inactive->Valid = false;
    TDiaplat* active = road.NewDiaplat(51);
    active->Valid = true;
    Select(road);
    Run("mi_DelAllInvalidDiaplat");
    EXPECT_GT(PlanSessionCounter, session);
    ASSERT_EQ(road.DiaplatList.size(), 1u);
    // Compares the object itself: the active widening is left in place and not deleted and built
    // again.
    EXPECT_EQ(road.DiaplatList.front().get(), active);
}

TEST_F(RoadCommands, DeletingAllRoadsIsUndoneInOneStep)
{
    const int32_t roads = Horiz().Count();
    ASSERT_GT(roads, 0);
    Run("mi_DelAllRoads");
    EXPECT_EQ(Horiz().Count(), 0);
    // A single Undo must bring back the whole set, however many roads the sample has.
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_EQ(Horiz().Count(), roads);
}

TEST_F(RoadCommands, DeletingParallelsKeepsTheComputedLines)
{
    TRoad& road = Select(Road0());
    road.NewParLine(150);
    road.NewParLine(-150);
    // Counted after the two lines are added, so all - 2 means that exactly the lines computed for
    // the road are left. The sign of the number tells the side, and both sides have to go.
    const size_t all = road.ParLinesList.size();
    Run("mi_DelAllParall");
    EXPECT_EQ(road.ParLinesList.size(), all - 2);
    for (const auto& line : road.ParLinesList)
        EXPECT_NE(std::abs(line->ID), 150);
}

TEST_F(RoadCommands, StructuresAreDeletedOnlyWhenAskedAndComeBackWithUndo)
{
    TRoad& road = Select(Road0());
    road.NewTexniko();
    road.NewTexniko();
    // The answer No must leave both structures in place after one question. The second run answers
    // Yes, with the road selected anew.
    Answer = mrNo;
    Run("mi_ClearTexnika");
    EXPECT_EQ(road.Texnika.size(), 2u);
    ASSERT_EQ(Messages.size(), 1u);
    Answer = mrYes;
    Select(road);
    Run("mi_ClearTexnika");
    EXPECT_TRUE(road.Texnika.empty());
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    // Read through Horiz() and not through the reference above, since Undo may have put another
    // object in the road's place.
    EXPECT_EQ(Horiz().Road(0)->Texnika.size(), 2u);
}

TEST_F(RoadCommands, StationsAreDeletedWithAMessageWhenThereAreNone)
{
    TRoad& road = Select(NewRoadThrough({{0, 0}, {100, 0}}));
    road.DiaPlaceList.clear();
    Run("mi_DelAllDiaplaces");
    EXPECT_EQ(Messages, std::vector<std::string>{"Δεν υπάρχουν διατομές."});
    TRoad& sample = Select(Road0());
    ASSERT_FALSE(sample.DiaPlaceList.empty());
    Run("mi_DelAllDiaplaces");
    EXPECT_TRUE(sample.DiaPlaceList.empty());
    // The deletion also switches AutoDiaPlace off, besides emptying the list.
    EXPECT_FALSE(sample.AutoDiaPlace);
}

TEST_F(RoadCommands, TheStationTableNamesItsRowsWithoutAskingAndIsOneUndoStep)
{
    TRoad& road = Select(Road0());
    ASSERT_GT(road.DiaPlaceList.size(), 10u);
    std::vector<std::string> before;
    for (const auto& d : road.DiaPlaceList)
        before.push_back(d->Name);
    // The user renames the third station to a number of its own and the
    // fifth to a text, then presses OK.
    Form->ExecDialog = [this](QDialog& d) {
        Dialogs.push_back(d.windowTitle().toStdString());
        auto* table = dynamic_cast<sight::TfrmDiatomes*>(&d);
        if (!table)
            return int(QDialog::Rejected);
        // Row 0 holds the headings, so row 3 is the third station, at index 2 in the road's list,
        // and row 5 is the fifth, at index 4. Column 1 holds the name.
        table->Grid()->item(3, 1)->setText("100");
        table->Grid()->item(5, 1)->setText("K5");
        // The OK button is found by its translated text. Clicking it runs the dialog's own closing
        // code, and the result it leaves is handed back to the command.
        for (QPushButton* b : table->findChildren<QPushButton*>())
            if (b->text().toStdString() == TranslateText("Εντάξει"))
                b->click();
        return table->result();
    };
    const int blocks = Form->GetUndo()->BlockCount();
    Run("mi_DiatTable");
    ASSERT_EQ(Dialogs.size(), 1u);
    // Not one question about renaming the stations after them.
    EXPECT_EQ(Messages, std::vector<std::string>{});
    std::vector<std::string> expected = before;
    // Only the two edited stations differ. The stations after the one renamed to 100 keep their
    // names and are not numbered on from it.
    expected[2] = "100";
    expected[4] = "K5";
    std::vector<std::string> names;
    for (const auto& d : road.DiaPlaceList)
        names.push_back(d->Name);
    EXPECT_EQ(names, expected);
    // One step of the history gives the names back.
    EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks + 1);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().front(), "Πίνακας Διατομών Δρόμου");
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    names.clear();
    for (const auto& d : Horiz().Road(0)->DiaPlaceList)
        names.push_back(d->Name);
    EXPECT_EQ(names, before);
}

TEST_F(RoadCommands, RampsNeedTwoSelectedRoads)
{
    // One road is selected where two are needed. Both commands must refuse with the same text and
    // add no interchange.
    Select(Road0());
    for (const char* name : {"mi_CreateLoop", "mi_InterCreateDirectRamp"}) {
        Messages.clear();
        const size_t interchanges = Horiz().InterChangeList.size();
        Run(name);
        EXPECT_EQ(Messages, std::vector<std::string>{"Δεν έχετε επιλέξει 2 δρόμους."}) << name;
        EXPECT_EQ(Horiz().InterChangeList.size(), interchanges);
    }
}

TEST_F(RoadCommands, RoadsFromDrawingLinesSkipArcsAndRepeatedVertices)
{
    // Six points, but only three places: (0, 0), (100, 0) and (200, 80). A repeated vertex would
    // make a side of zero length, so the road gets 3 vertices.
    TDrawingLine& repeated = DrawingLine({{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}, {200, 80}});
    TDrawingLine& arc = DrawingLine({{0, 500}, {100, 500}, {200, 600}});
    // A bulge on the first point turns that side into an arc, and the whole line is then left out
    // with a message.
    arc.GetPoint(0)->AssignBulge(0.3);
    TDrawingLine& plain = DrawingLine({{0, 1000}, {100, 1000}, {150, 1100}, {300, 1100}});
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    for (TDrawingLine* l : {&repeated, &arc, &plain})
        l->SelectItem();
    const int32_t roads = Horiz().Count();
    Form->PopupClicked(nullptr, 801, 0, 0);
    // Three lines are selected and two become roads, added at the end in the order of the lines:
    // first the one with repeated points, then the plain one with its 4 vertices.
    ASSERT_EQ(Horiz().Count(), roads + 2);
    EXPECT_EQ(Horiz().Road(roads)->PICount(), 3);
    EXPECT_EQ(Horiz().Road(roads + 1)->PICount(), 4);
    EXPECT_NE(Form->MessagesText().find("Μία γραμμή έχει τόξα και παραλείπεται."), std::string::npos);
}

TEST_F(RoadCommands, SweptPathsAreDeletedOnBothSidesAndOtherLinesStay)
{
    TRoad& road = Select(Road0());
    // Swept paths are told from other parallels by their number, with the sign giving the side.
    // 301 and -375 must go, while 150 is an ordinary parallel and stays.
    road.NewParLine(301);
    road.NewParLine(-375);
    road.NewParLine(150);
    const size_t all = road.ParLinesList.size();
    Run("mi_delSweptPaths");
    EXPECT_EQ(road.ParLinesList.size(), all - 2);
    EXPECT_EQ(road.ParLineByID(301), nullptr);
    EXPECT_EQ(road.ParLineByID(-375), nullptr);
    EXPECT_NE(road.ParLineByID(150), nullptr);
    // An uncalculated road is refused.
    road.UnCalculate();
    Select(road);
    Run("mi_delSweptPaths");
    // This is the only message recorded, so the first deletion went through without saying
    // anything.
    EXPECT_EQ(Messages, std::vector<std::string>{"Ο δρόμος δεν είναι υπολογισμένος."});
}

TEST_F(RoadCommands, TheWebMapOpensOnlyAWebAddressAtTheSelectionsCentre)
{
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    // With nothing selected, the place clicked is the place shown.
    Form->PopupClicked(nullptr, 462, 1000, 2000);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].rfind("https://", 0), 0u);
    EXPECT_EQ(Opened[0], MapAddressAt(1000, 2000));
    // A selection moves the place to its centre; a point without a value
    // opens nothing.
    TDrawingLine& line = DrawingLine({{10, 20}, {30, 60}});
    line.SelectItem();
    Form->PopupClicked(nullptr, 462, 1000, 2000);
    ASSERT_EQ(Opened.size(), 2u);
    // The centre of the line's extent: (10 + 30) / 2 = 20 and (20 + 60) / 2 = 40. The clicked
    // point is ignored.
    EXPECT_EQ(Opened[1], MapAddressAt(20, 40));
    g.ClearSelected();
    // A NaN coordinate cannot make an address, so the count of opened addresses stays at 2.
    Form->PopupClicked(nullptr, 462, std::nan(""), 0);
    EXPECT_EQ(Opened.size(), 2u);
}

TEST_F(RoadCommands, InvertingARoadWhoseGradeLineIsOlderAsksBothSentencesAtOnce)
{
    TRoad& road = Select(Road0());
    const double firstX = road.iPI(0)->X;
    // Both sentences must come in one box, so a single No is enough to stop the command with the
    // road unchanged.
    Answer = mrNo;
    Run("mi_InvertRoad");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Road0().iPI(0)->X, firstX);
    Answer = mrYes;
    Select(road);
    Run("mi_InvertRoad");
    EXPECT_EQ(road.iPI(0)->X, Horiz().Road(0)->iPI(0)->X);
    // After the inversion another vertex comes first, which shows as a different X at index 0.
    EXPECT_NE(Horiz().Road(0)->iPI(0)->X, firstX);
}

TEST_F(RoadCommands, ACopyOfThePolygonIsANewRoadUndoneInOneStep)
{
    TRoad& road = Select(Road0());
    const int32_t roads = Horiz().Count();
    // The number that the command asks for. A text that is not a number is refused, as
    // ABadNumberChangesNothing shows.
    Typed = "5";
    Run("mi_CopyRoadPoly");
    ASSERT_EQ(Horiz().Count(), roads + 1);
    EXPECT_EQ(Horiz().Road(roads)->PICount(), road.PICount());
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_EQ(Horiz().Count(), roads);
}

// The road set's diagrams, with a red line (code 0) among them.
TDiagrammata* RedLineOf(TRoad& Road)
{
    TRoadSet& set = *Road.GetRoadSet();
    // Diagrams of another type, or none at all, are replaced by an empty TDiagrammata. Ones that
    // fit are kept, and the red line is added only when code 0 is free, so calling this twice does
    // no harm.
    if (!dynamic_cast<TDiagrammata*>(set.Diagrammata.get()))
        set.Diagrammata = std::make_unique<TDiagrammata>(Road.Project());
    auto* diagrams = dynamic_cast<TDiagrammata*>(set.Diagrammata.get());
    if (!diagrams->DiagrammaByCode(0))
        diagrams->NewDiagramma(0, "red");
    return diagrams;
}

// Each road command that changes the road is one step of its name; one
// that finds the road as it would make it (the sample's edge lines,
// superelevation, station names and station data as calculated) says so
// and leaves no step: a step of nothing was recorded before.
TEST_F(RoadCommands, EachRoadCommandTakesOneUndoStepOnTheRoad)
{
    // Session tells whether the command must move PlanSessionCounter, and Changes whether it must
    // leave an undo step.
    struct TCase {
        const char* Command;
        const char* Caption;
        bool Session;
        bool Changes;
    };
    // The rows share one road and run in this order, so a command works on what the earlier ones
    // left behind. The recalculation comes first, and the rows expected to change nothing depend
    // on a road in its calculated state.
    for (const TCase& c : {TCase{"mi_RecalcRoad", "Επανυπολογισμός Δρόμου", true, true},
                           TCase{"mi_CalcOriogr", "Υπολογισμός οριογραμμών", true, false},
                           TCase{"mi_CalcEpikl", "Υπολογισμός διαγράμματος επικλίσεων", true, false},
                           TCase{"mi_ResetKorNames", "Επαναφορά ονομάτων κορυφών", false, true},
                           TCase{"mi_ResetDiaNames", "Επαναφορά ονομάτων διατομών", false, false},
                           TCase{"mi_CalcDiaplaces", "Υπολογισμός στοιχείων διατομών", false, false},
                           TCase{"mi_DelLseDiagr", "Διαγραφή πολυγωνικής ερυθράς", false, true},
                           TCase{"mi_DelOriogrKatal", "Διαγραφή όλων των οριογραμμών κατάληψης", false, true}}) {
        TRoad& road = Select(*Horiz().Road(0));
        // Switched off so that the check at the end can see the recalculation switch it on again.
        road.AutoCalculate = false;
        // A land-take line for the deletion to take: a road without one
        // keeps its history as it is.
        const bool landTake = std::string(c.Command) == "mi_DelOriogrKatal";
        if (landTake && !road.HasLinesFromSec())
            road.NewParLine(102);
        // A red line for its deletion to take: a road without one keeps its
        // history as it is.
        if (std::string(c.Command) == "mi_DelLseDiagr")
            RedLineOf(road);
        const int blocks = Form->GetUndo()->BlockCount();
        const int session = PlanSessionCounter;
        Messages.clear();
        Run(c.Command);
        if (landTake) {
            EXPECT_FALSE(road.HasLinesFromSec());
        }
        // Compares with the value taken just before the command, since the counter runs on from
        // row to row.
        EXPECT_EQ(PlanSessionCounter > session, c.Session) << c.Command;
        if (!c.Changes) {
            EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks) << c.Command;
            // The message is the command's own caption followed by the words that nothing changed,
            // so the user can tell which command had no effect.
            EXPECT_EQ(Messages, std::vector<std::string>{std::string(c.Caption) + ": δεν άλλαξε τίποτα."}) << c.Command;
            continue;
        }
        EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks + 1) << c.Command;
        EXPECT_EQ(Form->GetUndo()->UndoCaptions().front(), c.Caption) << c.Command;
        EXPECT_TRUE(Messages.empty()) << c.Command;
        if (std::string(c.Command) == "mi_RecalcRoad") {
            EXPECT_TRUE(road.AutoCalculate);
            EXPECT_TRUE(road.Calculated);
        }
    }
}

// Reset Station Names over a station renamed: one step of its name, whose
// Undo gives back what Save wrote with the name and whose Redo what it
// wrote after the reset.
TEST_F(RoadCommands, StationNamesResetOverARenamedStationAreOneStepUndoAndRedoGiveBack)
{
    TRoad& road = Select(*Horiz().Road(0));
    TDiaPlace* renamed = nullptr;
    for (const auto& d : road.DiaPlaceList)
        if (d->Code > 0 && road.iPI(d->Koryfh) && d->Code < static_cast<int>(road.Options.cDiaName.size()))
            renamed = d.get();
    ASSERT_NE(renamed, nullptr) << "the sample names a station after its vertex";
    // Written straight into the station, so the history knows nothing of it. The one step counted
    // below belongs to the reset alone.
    renamed->Name = "renamed";
    const std::vector<TProject::TSavedBlock> before = Project->SavedBlocks();
    const int blocks = Form->GetUndo()->BlockCount();
    Run("mi_ResetDiaNames");
    EXPECT_NE(renamed->Name, "renamed");
    ASSERT_EQ(Form->GetUndo()->BlockCount(), blocks + 1);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().front(), "Επαναφορά ονομάτων διατομών");
    const std::vector<TProject::TSavedBlock> after = Project->SavedBlocks();
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    // Compares what would be saved and not the objects in memory, so any other part of the project
    // changed by the command or its Undo would show up too.
    EXPECT_TRUE(Project->SavedBlocks() == before);
    ASSERT_TRUE(Form->GetUndo()->RedoAction());
    EXPECT_TRUE(Project->SavedBlocks() == after);
}

TEST_F(RoadCommands, DeletingTheRedLineForgetsItsProfileBuild)
{
    TRoad& road = Select(Road0());
    TDiagrammata* diagrams = RedLineOf(road);
    // Any number other than -1 will do; -1 is the value that the deletion must leave behind.
    road.BuildInfo.LseBuildNo = 7;
    Run("mi_DelLseDiagr");
    EXPECT_EQ(diagrams->DiagrammaByCode(0), nullptr);
    EXPECT_EQ(road.BuildInfo.LseBuildNo, -1);
    // Without a red line the build stays as it is, and the history too.
    road.BuildInfo.LseBuildNo = 3;
    Select(road);
    const int blocks = Form->GetUndo()->BlockCount();
    Run("mi_DelLseDiagr");
    EXPECT_EQ(road.BuildInfo.LseBuildNo, 3);
    EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks);
}

TEST_F(RoadCommands, AnIslandWideningIsPlacedByMouseOnTheChosenRoad)
{
    TRoad& road = Road0();
    Form->Grx()->ClearSelected();
    // Nothing is selected, so the command has to ask for a road. This answers in place of the
    // selection dialog.
    Form->SelectRoad = [&road](const std::vector<TRoad*>&, bool) { return TRoadSelection{&road, false}; };
    const size_t widenings = road.DiaplatList.size();
    Run("miNewNisidaDiaplat");
    ASSERT_EQ(road.DiaplatList.size(), widenings + 1);
    EXPECT_EQ(road.DiaplatList.back()->ParID, 250);
    // The new widening is already in the road and is the current item while the mouse function
    // waits for the user to place it.
    EXPECT_EQ(Form->MouseFunc(), 401);
    EXPECT_EQ(Form->Grx()->CurrentItem(), road.DiaplatList.back().get());
    Form->IdleAction();
}

TEST_F(RoadCommands, ACurveWideningAtAnInnerVertexReplacesItsOldOnesOnlyWhenAsked)
{
    TRoad& road = SharpCurve();
    const int v = 1;
    Select(road, v);
    Run("mi_NewAutoDiaplat");
    // The curve has no widening yet, so there is nothing to replace and no question is asked.
    ASSERT_TRUE(Messages.empty());
    ASSERT_TRUE(road.iPI(v)->AutoDiaplat) << "the sharp curve needs a widening";
    const size_t made = road.DiaplatList.size();
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().front(), "Νέα διαπλάτυνση σε καμπύλη");
    // Asked again: No keeps the widenings as they are, Yes builds them anew
    // in two steps.
    Answer = mrNo;
    const int blocks = Form->GetUndo()->BlockCount();
    Select(road, v);
    Run("mi_NewAutoDiaplat");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(road.DiaplatList.size(), made);
    EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks);
    Answer = mrYes;
    Select(road, v);
    Run("mi_NewAutoDiaplat");
    // The same number as before shows that the old widenings were replaced and not doubled.
    EXPECT_EQ(road.DiaplatList.size(), made);
    EXPECT_TRUE(road.iPI(v)->AutoDiaplat);
    EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks + 2);
}

TEST_F(RoadCommands, DeletingAllWideningsClearsTheVertexMarksInASession)
{
    TRoad& road = SharpCurve();
    Select(road, 1);
    Run("mi_NewAutoDiaplat");
    ASSERT_FALSE(road.DiaplatList.empty());
    const int session = PlanSessionCounter;
    // Selected again without a vertex: this command works on the whole road, unlike the one that
    // made the widening.
    Select(road);
    Run("mi_DelAllDiaplat");
    EXPECT_TRUE(road.DiaplatList.empty());
    // The marks on the vertices must go along with the widenings. One left behind would claim an
    // automatic widening that no longer exists.
    for (int i = 0; i < road.PICount(); ++i)
        EXPECT_FALSE(road.iPI(i)->AutoDiaplat) << i;
    EXPECT_GT(PlanSessionCounter, session);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().front(), "Διαγραφή όλων των διαπλατύνσεων");
}

TEST_F(RoadCommands, DrawingLinesAndParallelsOfferTheirCopiesAndTheAxisKeepsItsArcs)
{
    TGrx& g = *Form->Grx();
    TDrawingLine& line = DrawingLine({{0, 0}, {100, 0}});
    g.ClearSelected();
    line.SelectItem();
    g.SetCurrentItem(&line);
    // Built at the middle of the line, with that line selected and current, so the entries offered
    // are those for a drawing line.
    Form->BuildOrizPopupMenu(50, 0);
    EXPECT_TRUE(PopupHolds(*Form->Generalpopup, 801));
    EXPECT_TRUE(PopupHolds(*Form->Generalpopup, 806));
    EXPECT_TRUE(PopupHolds(*Form->Generalpopup, 462));
    // The axis at 1 m steps with its curves as arcs, into the default layer.
    TRoad& road = Select(Road0());
    TDrawingLayer& layer = *Form->GetDrawing()->GetDefaultLayer();
    const int32_t lines = layer.Count();
    Form->PopupClicked(nullptr, 481, 0, 0);
    ASSERT_EQ(layer.Count(), lines + 1);
    auto* axis = dynamic_cast<TDrawingLine*>(layer.Item(lines));
    ASSERT_NE(axis, nullptr);
    // Bulges show that the curves were kept as arcs and not broken into short straights.
    EXPECT_TRUE(axis->HasBulges());
    // The axis points are calculated and not copied from the vertices, so the start is compared
    // within a small tolerance.
    EXPECT_NEAR(axis->GetPointX(0), road.iPI(0)->X, 1e-6);
    EXPECT_NEAR(axis->GetPointY(0), road.iPI(0)->Y, 1e-6);
    // A parallel line offers its own copy.
    TParLine* edge = road.ParLineByID(51);
    ASSERT_NE(edge, nullptr);
    g.ClearSelected();
    edge->SelectItem();
    g.SetCurrentItem(edge);
    Form->BuildOrizPopupMenu(road.iPI(0)->X, road.iPI(0)->Y);
    EXPECT_TRUE(PopupHolds(*Form->Generalpopup, 487));
    Form->PopupClicked(nullptr, 487, 0, 0);
    // One line more than after the axis copy: the parallel's copy goes into the same default
    // layer.
    EXPECT_EQ(layer.Count(), lines + 2);
}

// The update hub as the road model reaches it: what it was asked.
class TRecordingHub : public TRoadUpdateHub {
public:
    // Notes the road set and the flags of each request and returns Answer, so a test can play an
    // update that ran or one that did not.
    bool UpdateProfileFromPlan(TProject*, int32_t RoadSetId, int32_t Flags, std::vector<std::string>&) override
    {
        Calls.emplace_back(RoadSetId, Flags);
        return Answer;
    }
    bool UpdateSectionsFromPlan(TProject*, int32_t, int32_t, std::vector<std::string>&) override { return false; }
    std::vector<std::pair<int32_t, int32_t>> Calls;
    bool Answer = true;
};

TEST_F(RoadCommands, TheProfileUpdateAsksTheHubForTheRoadSetAndSaysSoOnlyWhenItRan)
{
    TRecordingHub hub;
    TRoadUpdateHub* saved = RoadServices().UpdateHub;
    // The hub lives on this test's stack, so the former pointer is put back right after the last
    // command, before the results are checked.
    RoadServices().UpdateHub = &hub;
    TRoad& road = Select(Road0());
    Form->PopupClicked(nullptr, 405, 0, 0);
    // The second request is made in the same way but reports that no update ran. Two calls and one
    // message show that the text depends on the hub's answer.
    hub.Answer = false;
    Select(road);
    Form->PopupClicked(nullptr, 405, 0, 0);
    RoadServices().UpdateHub = saved;
    EXPECT_EQ(hub.Calls, (std::vector<std::pair<int32_t, int32_t>>{{road.RoadSetID, 1060}, {road.RoadSetID, 1060}}));
    EXPECT_EQ(Messages, std::vector<std::string>{"Έγινε η ενημέρωση της Μηκοτομής από την Οριζοντιογραφία."});
}

// Adds to RoadCommands a RoadServices entry that makes the safety table the sight commands work
// with. The former entry is kept in Saved and put back in TearDown before the base cleans up, so
// other tests do not see this one.
class SightCommands : public RoadCommands {
protected:
    void SetUp() override
    {
        RoadCommands::SetUp();
        Saved = RoadServices().NewSafetyTable;
        RoadServices().NewSafetyTable = [](TRoad& Road) -> std::unique_ptr<TRoadSafetyTable> {
            return std::make_unique<sight::TSafetyTable>(&Road);
        };
    }
    void TearDown() override
    {
        RoadServices().NewSafetyTable = Saved;
        RoadCommands::TearDown();
    }
    std::function<std::unique_ptr<TRoadSafetyTable>(TRoad&)> Saved;
};

TEST_F(SightCommands, LateralClearanceWithoutOperatingSpeedWarnsAndComputesNothing)
{
    // The road is new and has no vertices, so there is nothing to derive an operating speed from.
    // The command must stop at its warning and leave both free space results null.
    TRoad& road = Select(*Horiz().NewRoad(true));
    Run("mi_CalcVisibilityCurves");
    EXPECT_EQ(Messages, std::vector<std::string>{"Δεν είναι δυνατός ο υπολογισμός της V85"});
    EXPECT_EQ(road.NeededFreeSpaceL, nullptr);
    EXPECT_EQ(road.NeededFreeSpaceR, nullptr);
}

TEST_F(SightCommands, TheTwoLevelGradeWarningsAreDistinctTexts)
{
    // A road without a red line in its set: each command says so in its
    // own words.
    TRoad& road = Select(Road0());
    // The cast also covers a road set without diagrams: it gives null, and then there is no red
    // line to delete.
    if (auto* d = dynamic_cast<TDiagrammata*>(road.GetRoadSet()->Diagrammata.get()))
        d->DeleteDiagram(0);
    Run("mi_CalcVisibilityCurves");
    Select(road);
    Run("mi_VisibilityLengths");
    // Other messages may come along, so only those about the longitudinal grades are kept, in the
    // order of the two commands.
    std::vector<std::string> grades;
    for (const std::string& m : Messages)
        if (m.find("Οι κατά μήκος κλίσεις") != std::string::npos)
            grades.push_back(m);
    ASSERT_EQ(grades.size(), 2u);
    EXPECT_TRUE(grades[0].ends_with("μηδέν.")) << grades[0];
    EXPECT_TRUE(grades[1].ends_with("μηδενικές.")) << grades[1];
    // A line break code must not appear as plain characters in the text shown.
    EXPECT_EQ(grades[0].find("#13"), std::string::npos);
    EXPECT_EQ(Dialogs.size(), 1u);
}

TEST_F(SightCommands, AvailableSightNeedsStationsAndARedLine)
{
    TRoad& bare = Select(NewRoadThrough({{0, 0}, {100, 0}}));
    // The stations are checked before the red line, so a road without stations gets this message
    // and no other.
    bare.DiaPlaceList.clear();
    Run("mi_CalcAvailableVisibility");
    EXPECT_EQ(Messages, std::vector<std::string>{"Ο επιλεγμένος δρόμος δεν έχει διατομές."});
    Messages.clear();
    TRoad& road = Select(Road0());
    if (auto* d = dynamic_cast<TDiagrammata*>(road.GetRoadSet()->Diagrammata.get()))
        d->DeleteDiagram(0);
    Run("mi_CalcAvailableVisibility");
    ASSERT_EQ(Messages.size(), 1u);
    // Only the fixed beginning and the road's name are checked, so the words between and after
    // them are left open.
    EXPECT_EQ(Messages[0].rfind("Πρέπει να γίνει ενημέρωση του ", 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find(road.Name()), std::string::npos);
}

}  // namespace
