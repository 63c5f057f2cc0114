// The diagram editor driven as a user would, with scripted message boxes:
// the new-diagram menu, standard and user diagrams, storing the grid in
// station order with the plan road's crossfall switch, the questions before
// edits are lost, mass shifts and copy and paste; and its picture.
#include "road/road.h"
#include "road/road_pi.h"

#include "sections/ui/diag_edit_form.h"

#include "core/message_box.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "ui/controls/grid_extra.h"
#include "ui/dialogs/small_input_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// A plan with one road of road set 3.
class TOneRoadPlan : public TPlanNetworkModel {
public:
    TRoad Road;
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    // Null for an id other than 3. The const_cast is needed because this const lookup hands out a
    // road that the caller may change: storing a crossfall diagram clears its AutoCalcEpikl.
    TCloneable* RoadByRoadSetId(int32_t id) const override { return id == 3 ? const_cast<TRoad*>(&Road) : nullptr; }
    std::vector<int32_t> RoadSetIds() const override { return {3}; }
    std::optional<TBuildInfo> RoadBuildInfo(int32_t) const override { return std::nullopt; }
    bool DeletingRoad(TCloneable&, bool) override { return false; }
    std::optional<std::vector<TSectionStation>> RoadSectionStations(int32_t) const override { return std::nullopt; }
};

// Holds a project, one road's diagram set and the editor. Members are built in the order declared,
// so Project exists before Set takes its address, and Editor is destroyed before the set and
// project it was given.
class DiagramEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A message box ends up here: its text is recorded and the next queued answer returned.
        // With the queue empty the answer is mrOk, so a test that needs Yes, No or Cancel must
        // fill Answers beforehand.
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            if (Answers.empty())
                return static_cast<int>(mrOk);
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        });
        LastDiagramCode = -999;
        TRoadSet* rs = Project.Manager->AddRoadSet(3);
        rs->Name = "Road A";
        auto plan = std::make_unique<TOneRoadPlan>();
        // Taken before the move below empties the unique_ptr; Project owns the plan from then on.
        Plan = plan.get();
        Project.Horiz = std::move(plan);
        Set.RoadSetID = 3;
        Editor.SetDiagrammata(&Project, &Set);
    }
    // The handler captures this, so it must be replaced before the fixture is gone.
    void TearDown() override { SetMessageBoxHandler(OldHandler); }

    // Points are given as station and value. Tests hold the returned reference while adding
    // further diagrams, so it has to stay valid across later NewDiagramma calls.
    TDiagramma& Diagram(int32_t code, std::initializer_list<std::pair<double, double>> pts, const char* name = "")
    {
        TDiagramma& d = Set.NewDiagramma(code, name);
        for (const auto& [x, y] : pts)
            d.AddPoint(-1, x, y, 0);
        return d;
    }
    void Show(TDiagramma* d)
    {
        Editor.CurDiag = d;
        Editor.RefreshDiagramList();
    }
    // The name dialog's answer: OK with the proposal as it stands.
    static void ConfirmNameDialog(std::string* seen)
    {
        // Must be queued before the click that opens the dialog: that call does not return until
        // the dialog is closed, and the timer fires inside the dialog's own event loop. The string
        // is written then, so it must still exist.
        QTimer::singleShot(0, [seen] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<TD_GetTypNameDlg*>(w); d && d->isVisible()) {
                    *seen = d->Name->text().toStdString();
                    d->OKBtn->click();
                    return;
                }
        });
    }

    TMessageBoxHandler OldHandler;
    std::vector<std::string> Messages;
    std::deque<int> Answers;
    TProject Project;
    TOneRoadPlan* Plan = nullptr;
    TDiagrammata Set{&Project, "Road"};
    TDiagEditFrm Editor;
};

TEST_F(DiagramEditor, EmptySetShowsAnEmptyGridAndTwentyKindsToCreate)
{
    Editor.RefreshDiagramList();
    EXPECT_EQ(Editor.CurDiag, nullptr);
    EXPECT_FALSE(Editor.BtnRename->isEnabled());
    EXPECT_FALSE(Editor.BtnDel->isEnabled());
    EXPECT_FALSE(Editor.BtnClear->isEnabled());
    Editor.BuildNewDiagramMenu();
    const QList<QAction*> actions = Editor.pmDiags->actions();
    ASSERT_EQ(actions.size(), 22);
    std::vector<int> codes;
    for (int i = 0; i < 20; ++i)
        codes.push_back(actions[i]->data().toInt());
    // -7 to 7 gives fifteen kinds, and 10, 11, 12, 15 and 16 the other five; 8, 9, 13 and 14 are
    // not offered.
    const std::vector<int> expected{-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 15, 16};
    EXPECT_EQ(codes, expected);
    EXPECT_TRUE(actions[20]->isSeparator());
    EXPECT_EQ(actions[21]->text().toStdString(), "Νέο διάγραμμα γενικής χρήσης");
    EXPECT_EQ(actions[21]->data().toInt(), 100);
}

TEST_F(DiagramEditor, SecondCrossfallDiagramIsRefusedAndTheExistingOneShown)
{
    TDiagramma& four = Diagram(4, {{0, -2.5}, {100, -2.5}}, "Διάγραμμα επικλίσεων δεξιά");
    Diagram(2, {{0, 3.5}});
    Editor.RefreshDiagramList();
    Editor.NewDiagramMenuClick(4);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Υπάρχει ήδη διάγραμμα \"επικλίσεων δεξιά\".");
    EXPECT_EQ(Editor.CurDiag, &four);
    EXPECT_EQ(Set.Count(), 2);
    EXPECT_EQ(Editor.cmbDiag->currentText().toStdString(), four.NameShort());
}

TEST_F(DiagramEditor, UserDiagramsAreProposedWithTheNextFreeNumberAndUserCodes)
{
    std::string seen;
    ConfirmNameDialog(&seen);
    Editor.NewDiagramMenuClick(100);
    EXPECT_EQ(seen, "Νέο Διάγραμμα 1");
    ASSERT_NE(Editor.CurDiag, nullptr);
    EXPECT_EQ(Editor.CurDiag->Code, 100);
    ConfirmNameDialog(&seen);
    Editor.NewDiagramMenuClick(100);
    EXPECT_EQ(seen, "Νέο Διάγραμμα 2");
    EXPECT_EQ(Editor.CurDiag->Code, 101);
    EXPECT_EQ(LastDiagramCode, 101);
}

TEST_F(DiagramEditor, StoredRowsTakeStationOrderAndCrossfallsStopTheRoadsOwnComputation)
{
    // Code and the expected AutoCalcEpikl after storing: code 2 leaves the switch on, the
    // crossfall codes -4 and 4 turn it off.
    const std::pair<int32_t, bool> cases[] = {{2, true}, {-4, false}, {4, false}};
    for (const auto& [code, autoAfter] : cases) {
        // Set again for each case, since storing code -4 has turned it off.
        Plan->Road.AutoCalcEpikl = true;
        TDiagramma& d = Diagram(code, {{0, 1}, {50, 2}});
        // Point counts from 0, so this marks the station at 50, which moves to index 2 once -20 is
        // sorted in.
        d.Point(1)->pCode = 7;
        Show(&d);
        TGridExtra& g = *Editor.dg;
        ASSERT_EQ(g.RowCount(), 3);
        // A row typed before the first: stored in its place.
        g.SetRowCount(4);
        // Cells are addressed by column, then row: column 1 holds the station, column 2 the value.
        // The rows now read 0, 50, -20 and must be stored as -20, 0, 50.
        g.SetCell(1, 3, -20.0);
        g.SetCell(2, 3, 9.0);
        g.SetCell(3, 3, 0.0);
        g.HasChanged = true;
        EXPECT_TRUE(Editor.StoreGrid());
        EXPECT_EQ(Plan->Road.AutoCalcEpikl, autoAfter) << code;
        ASSERT_EQ(d.Count(), 3);
        EXPECT_EQ(d.iPoint(0)->X, -20);
        EXPECT_EQ(d.iPoint(0)->Y, 9);
        EXPECT_EQ(d.iPoint(2)->pCode, 7);  // the linked point's code carried over
        EXPECT_FALSE(Editor.GridChanged());
        // The grid was filled again: its rows show the stored points in order.
        EXPECT_EQ(g.GetCellR(1, 1), -20);
        EXPECT_EQ(g.GetCellR(1, 3), 50);
        // A second store keeps the codes: the rows' links were renewed.
        Editor.StoreGrid();
        EXPECT_EQ(d.iPoint(2)->pCode, 7);
        // Leaves the next case a set with just its own diagram. CurDiag would otherwise keep
        // pointing at a removed one.
        Set.Diags.clear();
        Editor.CurDiag = nullptr;
    }
}

TEST_F(DiagramEditor, CancelOnASwitchKeepsTheOldDiagramAndItsEdits)
{
    TDiagramma& a = Diagram(2, {{0, 3.5}, {100, 3.5}});
    TDiagramma& b = Diagram(3, {{0, 4.5}});
    Show(&a);
    // Station 0 gets 7 instead of 3.5, in the grid alone: the diagram's own point keeps 3.5 until
    // a store.
    Editor.dg->SetCell(2, 1, 7.0);
    Editor.dg->HasChanged = true;
    Answers = {mrCancel};
    // The box is moved before the handler runs, as when a user picks an entry. After Cancel the
    // index has to be back at 0, or the box would name one diagram while the grid shows the other.
    Editor.cmbDiag->setCurrentIndex(1);
    Editor.cmbDiagChange();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("έχει τροποποιηθεί"), std::string::npos);
    EXPECT_EQ(Editor.CurDiag, &a);
    EXPECT_EQ(Editor.cmbDiag->currentIndex(), 0);
    EXPECT_EQ(Editor.dg->GetCellR(2, 1), 7);
    EXPECT_TRUE(Editor.GridChanged());
    EXPECT_EQ(a.iPoint(0)->Y, 3.5);
    // Yes stores and switches.
    Answers = {mrYes};
    Editor.cmbDiag->setCurrentIndex(1);
    Editor.cmbDiagChange();
    EXPECT_EQ(a.iPoint(0)->Y, 7);
    EXPECT_EQ(Editor.CurDiag, &b);
    EXPECT_EQ(LastDiagramCode, 3);
}

TEST_F(DiagramEditor, TinyShiftsChangeNothingAndCopyPasteAppendsRows)
{
    TDiagramma& a = Diagram(2, {{0, 3.5}, {100, 3.5}});
    Show(&a);
    auto shift = [](const char* text) {
        // Queued before btnDxClick opens the number dialog, since that call waits for an answer.
        // The text pointer is copied; the callers pass literals, which live long enough.
        QTimer::singleShot(0, [text] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<TD_GetNumDlg*>(w); d && d->isVisible()) {
                    d->edNum->setText(text);
                    d->OKBtn->click();
                }
        });
    };
    shift("0.000001");
    Editor.btnDxClick();
    EXPECT_FALSE(Editor.GridChanged());
    EXPECT_EQ(Editor.dg->GetCellR(1, 2), 100);
    shift("10");
    Editor.btnDxClick();
    EXPECT_TRUE(Editor.GridChanged());
    EXPECT_EQ(Editor.dg->GetCellR(1, 1), 10);
    EXPECT_EQ(Editor.dg->GetCellR(1, 2), 110);
    EXPECT_FALSE(Editor.btnPaste->isEnabled());
    Editor.btnCopyClick();
    EXPECT_TRUE(Editor.btnPaste->isEnabled());
    Editor.btnPasteClick();
    // The two copied rows follow the two present ones, so the stations read 10, 110, 10, 110;
    // pasting neither merges equal stations nor sorts them.
    EXPECT_EQ(Editor.DataRows(), 4);
    EXPECT_EQ(Editor.dg->GetCellR(1, 4), 110);
    // Nothing shown: paste refuses.
    Editor.CurDiag = nullptr;
    Editor.btnPasteClick();
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), "Δεν υπάρχει επιλεγμένο διάγραμμα.\nΗ επικόλληση των σημείων δεν είναι δυνατή.");
}

TEST_F(DiagramEditor, PairCopyWithOnlyTheRightSideReportsTheMissingLeft)
{
    Diagram(2, {{0, 3.5}, {80, 4}});
    Editor.RefreshDiagramList();
    // Stands for 2 to 3 on the right and -2 to -3 on the left. Code -2 does not exist, so 3 is
    // made, -3 is not, and one message tells of the failure.
    Editor.CopyDiagramPair(2, 3);
    const TDiagramma* k = Set.DiagrammaByCode(3);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Name, "Διάγραμμα πλάτους καταστρώματος δεξιά");
    EXPECT_EQ(k->Count(), 2);
    EXPECT_EQ(Set.DiagrammaByCode(-3), nullptr);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Παρουσιάστηκε πρόβλημα", 0), 0u);
}

TEST_F(DiagramEditor, DrawnDiagramIsAGreenLineBesideTheAxisSimplifiedToItsBends)
{
    // An axis from (0, 0) east to (100, 0): a right offset lies below it.
    for (double x : {0.0, 100.0}) {
        TRoadPI* pi = Plan->Road.NewPI();
        pi->X = x;
        pi->Y = 0;
    }
    Plan->Road.Calculate();
    auto drawing = std::make_unique<TDrawing>(&Project);
    TDrawing* plan = drawing.get();
    Project.PlanDrawing = std::move(drawing);
    if (!plan->GetDefaultLayer())
        plan->NewLayer("0");
    TDrawingLayer& layer = *plan->GetDefaultLayer();
    const int32_t before = layer.Count();
    // Constant 3 up to station 50, then rising to 5: the one bend is at 50. Drawn on the right of
    // an axis along y = 0, value 3 becomes y = -3.
    TDiagramma& d = Diagram(16, {{0, 3}, {50, 3}, {100, 5}});
    Show(&d);
    Editor.btnDrawClick();
    ASSERT_EQ(layer.Count(), before + 1);
    auto* line = dynamic_cast<TDrawingLine*>(layer.Item(layer.Count() - 1));
    ASSERT_NE(line, nullptr);
    // The 201 stations become the bend within the simplification's 5 cm.
    ASSERT_EQ(line->Count(), 3);
    EXPECT_NEAR(line->Items[0]->VertexX(), 0, 1e-6);
    EXPECT_NEAR(line->Items[0]->VertexY(), -3, 1e-6);
    // The simplified vertex may be a station near the bend rather than 50 itself, hence the 1.5.
    // Its y is checked against the value at its own x: at 51 that would be -3.04, not -3.
    EXPECT_NEAR(line->Items[1]->VertexX(), 50, 1.5);
    EXPECT_NEAR(line->Items[1]->VertexY(), -d.ValueAt(line->Items[1]->VertexX()), 1e-6);
    EXPECT_NEAR(line->Items[2]->VertexX(), 100, 1e-6);
    EXPECT_NEAR(line->Items[2]->VertexY(), -5, 1e-6);
    // A left diagram draws to the left.
    TDiagramma& left = Diagram(-4, {{0, 3}, {100, 3}});
    Show(&left);
    Editor.btnDrawClick();
    auto* l = dynamic_cast<TDrawingLine*>(layer.Item(layer.Count() - 1));
    ASSERT_NE(l, nullptr);
    EXPECT_NEAR(l->Items[0]->VertexY(), 3, 1e-6);
}

TEST_F(DiagramEditor, EditorPicture)
{
    TDiagramma& d = Diagram(16, {{0, 0}, {40, 0}, {80, 6}, {160, 6}, {200, 0}}, "Διάγραμμα υπερύψωσης");
    // Grid rows start at 1 and Point at 0, so the points coded 1 to 4 appear in rows 2 to 5; codes
    // 1 and 2 share one colour, 3 and 4 the other.
    d.Point(1)->pCode = 1;
    d.Point(2)->pCode = 2;
    d.Point(3)->pCode = 3;
    d.Point(4)->pCode = 4;
    Diagram(2, {{0, 3.5}}, "Διάγραμμα πλάτους οδοστρώματος δεξιά");
    Editor.CurDiag = &d;
    Editor.resize(560, 300);
    Editor.show();
    QApplication::processEvents();
    EXPECT_EQ(Editor.windowTitle().toStdString(), "Διαγράμματα Δρόμου \"Road A\"");
    // Coded stations in alternating pairs.
    EXPECT_EQ(Editor.dg->CellColor(1, 2), 255u);
    EXPECT_EQ(Editor.dg->CellColor(1, 3), 255u);
    EXPECT_EQ(Editor.dg->CellColor(1, 4), 0xFF0000u);
    EXPECT_EQ(Editor.dg->CellColor(1, 5), 0xFF0000u);
    const QImage image = Editor.grab().toImage();
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "golden" / "diagram_editor.png";
    // On request, or when no picture is stored yet, the current one is written and the test fails,
    // so a run that made its own reference does not count as passed.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN") || !fs::exists(golden)) {
        fs::create_directories(golden.parent_path());
        image.save(QString::fromStdString(golden.string()));
        ADD_FAILURE() << "golden written";
    } else {
        const QImage expected(QString::fromStdString(golden.string()));
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
    Editor.hide();
}

}  // namespace
}  // namespace vialtro
