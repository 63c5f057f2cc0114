// The road menu's structure commands on the sample road: a structure is
// computed again only when it is the current item and its road is
// calculated, each refusal says why and changes nothing; all structures
// of a road are computed again at once.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "analysis/culverts/orz_texniko_item.h"
#include "core/message_box.h"
#include "core/msg_event.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/ui/texnika_naming_form.h"
#include "road/road.h"
#include "road/road_services.h"
#include "road/texniko_naming.h"
#include "ui/tests/widget_golden.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Drives the plan window through its own menu commands and catches the messages they raise. Place
// and Trigger act on the window's current item, so a test sets that item first and then compares
// Messages with the exact texts expected.
class OrizStructureCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base only returns from the base's SetUp, so the lines below still
        // run and TearDown always finds Previous set.
        TOrizSampleTest::SetUp();
        TOrzTexnikoItem::Register();
        // Recording the text and answering 0 keeps a command from waiting on a box that nobody
        // closes.
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 0;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so the earlier one goes back before the fixture is
        // taken apart.
        SetMessageBoxHandler(Previous);
        // This hook lives outside the fixture and would otherwise carry over into the next test.
        RoadServices().NewTexniko = nullptr;
        TOrizSampleTest::TearDown();
    }
    // The index is checked: at() throws past the end, and a negative i becomes a huge size_t and
    // throws too.
    TRoad& Road(int i) { return *Horiz().RoadList.at(static_cast<size_t>(i)); }
    // A box culvert placed with the window's tool at a station of the road.
    TOrzTexnikoItem* Place(TRoad& Road, double Station)
    {
        // The tool places on the current item, so the road has to take that place before the
        // command starts.
        Form->Grx()->ClearSelected();
        Form->Grx()->SetCurrentItem(&Road);
        Form->Command("btnNewTexniko")->trigger();
        double x = 0, y = 0;
        int k = -1, e = -1;
        // Fills x and y with the plan point for the station; InsertItemPoint then takes that point
        // instead of a mouse click.
        Road.PointPerpToAxis(Station, 1, x, y, k, e, 0);
        Form->InsertItemPoint(x, y);
        // Relies on the tool appending to Texnika. The list keeps ownership, and the result is
        // null if the last entry is of another type, which the tests check.
        return dynamic_cast<TOrzTexnikoItem*>(Road.Texnika.back().get());
    }
    void Trigger(const char* Name)
    {
        // The assertion leaves only Trigger, not the calling test, so a wrong command name is
        // reported and the test runs on.
        QAction* a = Form->Command(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
    }
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
};

TEST_F(OrizStructureCommands, ResetStructureNeedsAStructureAndACalculatedRoadAndElseChangesNothing)
{
    TRoad& road = Road(0);
    ASSERT_TRUE(road.Calculated);
    TOrzTexnikoItem* culvert = Place(road, 150);
    ASSERT_NE(culvert, nullptr);
    // Placing has already computed the culvert, so a level below 1 further down can only come from
    // the mark set next.
    ASSERT_GE(culvert->CalcLevel(), 1);
    // Marked as waiting for a calculation.
    culvert->EditData().fState.fCalcLevel = 0;
    const int level = culvert->CalcLevel();
    ASSERT_LT(level, 1) << "left uncalculated";
    // A copy taken before the refused commands, to compare with the position afterwards.
    const auto top = culvert->TopL();

    // A drawing line is no structure.
    TDrawingLine* line = Horiz().Drawing()->Layer(0)->NewLine();
    line->AddPoint(-1, 0, 0, 0, false);
    line->AddPoint(-1, 1, 1, 0, false);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(line);
    Messages.clear();
    Trigger("mi_RecalcTexniko");
    // Comparing the whole list also proves that the refusal was given once and nothing else was
    // said.
    EXPECT_EQ(Messages, (std::vector<std::string>{"Πρέπει να επιλέξετε τεχνικό"}));
    EXPECT_EQ(culvert->CalcLevel(), level);

    // The structure on a road that is not calculated.
    Form->Grx()->SetCurrentItem(culvert);
    // Only the flag changes, not the road's geometry. The checks up to its reset are EXPECTs, so a
    // failure among them cannot skip the reset.
    road.Calculated = false;
    Messages.clear();
    Trigger("mi_RecalcTexniko");
    EXPECT_EQ(Messages, (std::vector<std::string>{"Ο δρόμος δεν είναι υπολογισμένος."}));
    EXPECT_EQ(culvert->CalcLevel(), level);
    EXPECT_EQ(culvert->TopL().X, top.X);
    road.Calculated = true;

    // The culvert is still the current item from the refused attempt; the road's flag is the only
    // difference, so it alone decides the outcome.
    Messages.clear();
    Trigger("mi_RecalcTexniko");
    EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
    EXPECT_GE(culvert->CalcLevel(), 1) << "computed again";
}

TEST_F(OrizStructureCommands, ResetAllComputesEveryStructureOfTheRoad)
{
    TRoad& road = Road(0);
    ASSERT_TRUE(road.Calculated);
    // Braces evaluate left to right, so the culvert at 120 is placed before the one at 180.
    std::vector<TOrzTexnikoItem*> culverts{Place(road, 120), Place(road, 180)};
    for (TOrzTexnikoItem* c : culverts) {
        ASSERT_NE(c, nullptr);
        c->EditData().fState.fCalcLevel = 0;
    }
    for (TOrzTexnikoItem* c : culverts)
        ASSERT_LT(c->CalcLevel(), 1) << "left uncalculated";
    Form->Grx()->ClearSelected();
    // Here the road itself is the current item, not one of its structures.
    Form->Grx()->SetCurrentItem(&road);
    Messages.clear();
    Trigger("mi_RecalcAllTexnika");
    EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
    for (TOrzTexnikoItem* c : culverts)
        EXPECT_GE(c->CalcLevel(), 1) << "computed again";
    // Runs on the same selection. Messages is not cleared in between, so the check below covers
    // both commands.
    Trigger("mi_CutPranhForTexnika");
    EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
}

// The import made every row a default box culvert at the row's station
// before it became the file's structure: the road's messages held errors of
// box culverts the file does not hold, each twice, and the file's own. Now
// they are the errors of the file's structures, once each: what Restore
// all says of the same structures.
TEST_F(OrizStructureCommands, ImportedStructuresReportOnlyTheirOwnErrorsOnceEach)
{
    TRoad& road = Road(0);
    ASSERT_TRUE(road.Calculated);
    // Without the sample's own structures, entries 0 and 1 are exactly the two rows of the file.
    road.Texnika.clear();
    // The process id keeps test processes running side by side from sharing one file.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("vialtro-structures-" + std::to_string(::getpid()) + ".csv"))
                                 .string();
    // The file holds the road's starting kilometre plus the metres: with a start of 0, 150 is
    // written as 150.000000.
    const auto station = [&](double metres) { return std::to_string(road.StartKilometer() + metres); };
    // In UTF-8 after its byte-order mark.
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF#\r\n#\r\n1;" << station(150) << ";Σωληνωτός;;S5;;Φ0.800\r\n2;"
                                          << station(180) << ";Κιβωτοειδής;S13;;3.000x90.000;\r\n";
    // The stream above was a temporary, closed at its semicolon, so the file is complete before
    // the import asks for its path.
    Form->ChooseFile = [&](bool, const std::string&, const std::string&) { return file; };
    // Messages without an event are skipped before the type is read. The texts are copied out, so
    // they outlive the ClearRoadMsg that follows.
    const auto errors = [&] {
        std::vector<std::string> texts;
        for (const TRoadMessage& m : road.RoadMsg)
            if (m.Event && m.Event->ErrorType == 2)
                texts.push_back(m.Text);
        return texts;
    };
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    road.ClearRoadMsg();
    Trigger("mi_ImportTexnika");
    // Removed before the first assertion that could leave the test.
    std::filesystem::remove(file);
    ASSERT_EQ(road.Texnika.size(), 2u) << ::testing::PrintToString(Messages);
    // The pipe row has its name in the fifth field and its size in the seventh, the box row in the
    // fourth and sixth. The type word in the third field becomes 1 for the pipe and 0 for the box.
    EXPECT_EQ(road.Texnika[0]->Name(), "S5");
    EXPECT_EQ(road.Texnika[0]->TexType(), 1);
    EXPECT_EQ(road.Texnika[1]->Name(), "S13");
    EXPECT_EQ(road.Texnika[1]->TexType(), 0);
    const std::vector<std::string> imported = errors();
    // Without this the import's errors would be counted again among the recalculation's.
    road.ClearRoadMsg();
    Trigger("mi_RecalcAllTexnika");
    const std::vector<std::string> restored = errors();
    // Equal lists mean the same errors in the same order and number, so one reported twice by the
    // import would fail here.
    EXPECT_EQ(imported, restored);
    // Two empty lists would also be equal, so at least one error is needed for the comparison to
    // mean anything.
    ASSERT_FALSE(restored.empty()) << "the sample's road has no slopes there";
    for (const std::string& e : imported)
        EXPECT_TRUE(e.find("\"S5\"") != std::string::npos || e.find("\"S13\"") != std::string::npos) << e;
    EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
}

TEST_F(OrizStructureCommands, BulkNamingNumbersTheBoxesInStationOrderAndRefusesAStartThatIsNoNumber)
{
    TRoad& road = Road(0);
    // Placed against station order, 180, 150, 120, so numbering by list order would give different
    // names from numbering by station.
    TOrzTexnikoItem* late = Place(road, 180);
    TOrzTexnikoItem* pipe = Place(road, 150);
    TOrzTexnikoItem* early = Place(road, 120);
    ASSERT_TRUE(late && pipe && early);
    pipe->Calculator().SetType(1);
    ASSERT_EQ(pipe->TexType(), 1);
    const std::string pipeName = pipe->Name();
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    bool shown = false;
    // Takes the place of the modal dialog and runs inside the Trigger below. It returns an int,
    // which rules out the ASSERT macros, hence the EXPECT and the early return.
    Form->ExecDialog = [&](QDialog& dialog) {
        auto* f = dynamic_cast<TfrmMazTexnikaNaming*>(&dialog);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0;
        shown = true;
        EXPECT_EQ(f->windowTitle().toStdString(), "Μαζική ονομασία τεχνικών (" + road.Name() + ")");
        EXPECT_EQ(f->lstOperation->currentRow(), 5);
        // The edits each operation reads.
        const bool enabled[6][3] = {{1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1}};
        for (int op = 0; op < 6; ++op) {
            f->lstOperation->setCurrentRow(op);
            EXPECT_EQ(f->txtRectangular->isEnabled(), enabled[op][0]) << op;
            EXPECT_EQ(f->txtCircular->isEnabled(), enabled[op][1]) << op;
            EXPECT_EQ(f->txtNumbering->isEnabled(), enabled[op][2]) << op;
        }
        // Row 1 reads the box prefix and the start number, and leaves pipes alone.
        f->lstOperation->setCurrentRow(1);
        f->txtRectangular->setText("N");
        for (const char* bad : {"1a", "", "1.5", "1,5", "INF"}) {
            Messages.clear();
            f->txtNumbering->setText(bad);
            QTest::mouseClick(f->btnApply, Qt::LeftButton);
            EXPECT_EQ(Messages, (std::vector<std::string>{
                                    "Πρέπει να εισάγετε αριθμητική τιμή για την Αρχή Αρίθμησης"}))
                << bad;
            // A refused start must not have named the first box either.
            EXPECT_NE(early->Name(), "N 1") << bad;
        }
        f->txtNumbering->setText("1");
        Messages.clear();
        QTest::mouseClick(f->btnApply, Qt::LeftButton);
        EXPECT_TRUE(Messages.empty());
        // The boxes at 120 and 180 get 1 and 2; the pipe at 150 between them keeps its name and
        // uses up no number.
        EXPECT_EQ(early->Name(), "N 1");
        EXPECT_EQ(late->Name(), "N 2");
        EXPECT_EQ(pipe->Name(), pipeName);
        // One counter over all, boxes and pipes by their names.
        f->lstOperation->setCurrentRow(5);
        f->txtCircular->setText("P");
        f->txtNumbering->setText("5");
        QTest::mouseClick(f->btnApply, Qt::LeftButton);
        // By station the counter gives 5 to the box at 120, 6 to the pipe at 150 and 7 to the box
        // at 180.
        EXPECT_EQ(early->Name(), "N 5");
        EXPECT_EQ(pipe->Name(), "P 6");
        EXPECT_EQ(late->Name(), "N 7");
        // Without numbering the start is not read.
        f->lstOperation->setCurrentRow(2);
        f->txtNumbering->setText("x");
        Messages.clear();
        QTest::mouseClick(f->btnApply, Qt::LeftButton);
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(pipe->Name(), "P");
        f->resize(f->sizeHint());
        // Compared only after the size hint is applied, with the texts of the steps above still in
        // the edits; changing those steps changes the picture.
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*f, "plan_texnika_naming"));
        QTest::mouseClick(f->btnClose, Qt::LeftButton);
        return f->result();
    };
    Trigger("mi_BatchNameTexnika");
    // The lambda refers to locals of this test, so it is dropped before they go.
    Form->ExecDialog = nullptr;
    // If the dialog never opened, none of the checks inside the lambda would have run.
    EXPECT_TRUE(shown);
}

// Two structures at one station are both named, the earlier in the list
// first, and the counter runs on over them.
TEST_F(OrizStructureCommands, StructuresAtOneStationAreAllNamedInListOrder)
{
    TRoad& road = Road(0);
    // First in the list but last by station, so it must come out as K 3 although it was placed
    // before the other two.
    TOrzTexnikoItem* second = Place(road, 200);
    TOrzTexnikoItem* a = Place(road, 140);
    TOrzTexnikoItem* b = Place(road, 140);
    ASSERT_TRUE(second && a && b);
    ASSERT_EQ(a->KmPos(), b->KmPos());
    MazTexnikaNaming(road, 0, "K", 1, true);
    EXPECT_EQ(a->Name(), "K 1");
    EXPECT_EQ(b->Name(), "K 2");
    EXPECT_EQ(second->Name(), "K 3");
    // With numbering off the start of -1 is not used, and all three boxes share the bare name B.
    NameAllTexCommonNumbering(road, "B", "C", -1, false);
    for (TOrzTexnikoItem* t : {second, a, b})
        EXPECT_EQ(t->Name(), "B");
}

// The naming is one step of the plan's undo history and marks the project
// changed; undoing it brings every name back.
TEST_F(OrizStructureCommands, BulkNamingIsUndoneInOneStepAndMarksTheProjectChanged)
{
    TRoad& road = Road(0);
    TOrzTexnikoItem* a = Place(road, 140);
    TOrzTexnikoItem* b = Place(road, 200);
    ASSERT_TRUE(a && b);
    a->Calculator().SetName("first");
    b->Calculator().SetName("second");
    TProject& project = *road.Project();
    TUndo& undo = *project.OrizUndo;
    // Counted after the placements and the two names set by hand, so the difference is the bulk
    // naming alone.
    const int blocks = undo.BlockCount();
    int changes = 0;
    auto savedOnChange = project.OnChange;
    project.OnChange = [&changes] { ++changes; };
    MazTexnikaNaming(road, 0, "K", 5, true);
    // Put back before the undo, so changes counts only the naming and the callback does not
    // outlive the local it refers to.
    project.OnChange = savedOnChange;
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(a->Name(), "K 5");
    ASSERT_TRUE(undo.UndoAction());
    // Looked up again by position instead of through a and b, so the check holds even if the undo
    // puts new objects in the list; the two placed here are its last entries.
    EXPECT_EQ(dynamic_cast<TOrzTexnikoItem*>(road.Texnika[road.Texnika.size() - 2].get())->Name(), "first");
    EXPECT_EQ(dynamic_cast<TOrzTexnikoItem*>(road.Texnika.back().get())->Name(), "second");
}

}  // namespace
