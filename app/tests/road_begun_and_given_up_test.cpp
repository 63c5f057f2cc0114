// A road begun in the plan with the pointer and given up (Escape, another
// command started, or refused at its end) leaves the project exactly as it
// was: no step, no change mark, Save writes the same bytes, and the next
// road made for real gets the road set id and the name it would have had on
// the untouched project. A road left for a command of the Road menu was
// still being drawn when that command recorded its step over it (a step of
// nothing, the Redo offered lost); a road of two vertices on one point,
// refused at its end, left its road set with the profile and sections its
// automatic updates had made, the id handed out and the project marked.
// Each row is a creation command, what it is given and how it ends, in
// English and in Greek, with the history guard watching.
#include "english_plan_window.h"

#include "app/tests/command_checks.h"
#include "app/tests/saved_blocks.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "road/horiz.h"
#include "road/road.h"

#include <QDialog>
#include <QtTest/QTest>

#include <cmath>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

// How the road begun ends.
enum class TEnd { Escape, Refused, OtherCommand };

struct TGivenUpRow {
    const char* Name;
    const char* Command;
    // The clicks given, in pixels from the open ground's point.
    std::vector<QPoint> Clicks;
    TEnd End;
    // The command started while the road is drawn (then Escape).
    const char* Other = nullptr;
    const char* Language = "EN";
};

std::vector<TGivenUpRow> GivenUpRows()
{
    const std::vector<TGivenUpRow> rows = {
        {"NewRoadOneClickEscape", "mi_NewRoad", {{0, 0}}, TEnd::Escape},
        {"NewRoadTwoClicksOnOnePointRefused", "mi_NewRoad", {{0, 0}, {0, 0}}, TEnd::Refused},
        {"NewRoadOneClickLeftForResetVertexNames", "mi_NewRoad", {{0, 0}}, TEnd::OtherCommand, "mi_ResetKorNames"},
        {"NewRoadOneClickLeftForRecalculateRoad", "mi_NewRoad", {{0, 0}}, TEnd::OtherCommand, "mi_RecalcRoad"},
        {"NewRoadOneClickLeftForNewCircularRoad", "mi_NewRoad", {{0, 0}}, TEnd::OtherCommand, "mi_NewCircularRoad"},
        {"CircularRoadCentreEscape", "mi_NewCircularRoad", {{0, 0}}, TEnd::Escape},
        {"CircularRoadOfNoRadiusRefused", "mi_NewCircularRoad", {{0, 0}, {0, 0}}, TEnd::Refused},
        {"CircularRoadCentreLeftForNewRoad", "mi_NewCircularRoad", {{0, 0}}, TEnd::OtherCommand, "mi_NewRoad"},
        {"CircularRoadCentreLeftForResetVertexNames", "mi_NewCircularRoad", {{0, 0}}, TEnd::OtherCommand,
         "mi_ResetKorNames"},
        {"DivergeLeftEscape", "mi_NewDivergeLeft", {}, TEnd::Escape},
        {"DivergeLeftLeftForNewRoad", "mi_NewDivergeLeft", {}, TEnd::OtherCommand, "mi_NewRoad"},
    };
    std::vector<TGivenUpRow> all;
    for (const char* language : {"EN", "EL"})
        for (TGivenUpRow row : rows) {
            row.Language = language;
            all.push_back(row);
        }
    return all;
}

struct RoadBegunAndGivenUp : EnglishPlanWindow, ::testing::WithParamInterface<TGivenUpRow> {
    RoadBegunAndGivenUp() { SetTranslationLanguages("EL", GetParam().Language); }

    // Open ground north of the sample's main road.
    static constexpr double X = 478401.911, Y = 4205470.382;

    THoriz& Horiz() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    TManager& Manager() const { return *Form->Project->Manager; }
    TUndo& History() const { return *Form->Project->OrizUndo; }
    QWidget* View() const { return Plan->PolyraControl; }
    std::map<std::string, std::string> Saved(const char* Name) { return SavedData(*Form->Project, Root / Name); }

    QPoint Ground() const
    {
        double px, py;
        Plan->Grx()->WorldToPixel(X, Y, px, py);
        return QPoint(int(std::lround(px)), int(std::lround(py)));
    }
    // A click of the plan, the pointer brought there as a hand does.
    void Click(QPoint At)
    {
        QTest::mouseMove(View(), At - QPoint(6, 4));
        QTest::mouseMove(View(), At);
        QTest::mouseClick(View(), Qt::LeftButton, {}, At);
        PumpEvents();
    }
    void Key(Qt::Key K)
    {
        QTest::keyClick(View(), K);
        PumpEvents();
    }
    // The plan's entry, run as its menu runs it.
    void Entry(const char* Name)
    {
        QAction* a = Plan->Command(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
        PumpEvents();
    }
    // Alignment > New Road, three clicks on the open ground and Escape: a
    // real road, whose road set is returned.
    const TRoadSet* RealRoad()
    {
        const size_t roads = Horiz().RoadList.size();
        Entry("mi_NewRoad");
        const QPoint at = Ground();
        for (const QPoint& p : {at, at + QPoint(80, 0), at + QPoint(160, 60)})
            Click(p);
        Key(Qt::Key_Escape);
        if (Horiz().RoadList.size() != roads + 1)
            return nullptr;
        return Manager().RoadSetById(Horiz().RoadList.back()->RoadSetID);
    }
    // The sample's longest calculated road, current: the main road a
    // diverge is begun on.
    void MainRoadCurrent()
    {
        TRoad* main = nullptr;
        for (const auto& road : Horiz().RoadList)
            if (road->Calculated && (!main || road->EndXth() > main->EndXth()))
                main = road.get();
        ASSERT_NE(main, nullptr);
        Plan->Grx()->ClearSelected();
        main->SelectItem();
        Plan->Grx()->SetCurrentItem(main);
    }
};

TEST_P(RoadBegunAndGivenUp, LeavesNoStepNoMarkTheSavedBytesAndTheNextRoadsIdAndName)
{
    const TGivenUpRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenSample(std::string(row.Language) == "EN" ? "Sample_EN.qzw" : "Sample.qzw"));
    Form->resize(1366, 728);
    Plan->Grx()->SetExtents(X - 400, X + 400, Y - 400, Y + 400);
    View()->repaint();
    PumpEvents();
    // A command that asks which road is refused the choice.
    Plan->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    ASSERT_FALSE(Form->Project->Modified());
    const auto before = Saved("before.qzw");
    const int32_t maxId = Manager().MaxId;
    const size_t roads = Horiz().RoadList.size(), interchanges = Horiz().InterChangeList.size();

    // What the next road gets on the untouched project: made, then undone.
    const TRoadSet* reference = RealRoad();
    ASSERT_NE(reference, nullptr);
    const int32_t id = reference->Id;
    const std::string name = reference->Name;
    EXPECT_EQ(id, maxId + 1);
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    ASSERT_EQ(ChangedBlocks(before, Saved("undone.qzw")), "");
    // (The automatic updates of the road's creation mark the project outside
    // the history; File > Save clears the mark.)
    Form->Action("mi_SaveFile")->trigger();
    PumpEvents();
    ASSERT_FALSE(Form->Project->Modified());
    ASSERT_EQ(ChangedBlocks(before, Saved("resaved.qzw")), "");
    const std::vector<std::string> undo = History().UndoCaptions(), redo = History().RedoCaptions();

    if (std::string(row.Command) == "mi_NewDivergeLeft") {
        ASSERT_NO_FATAL_FAILURE(MainRoadCurrent());
    }
    ASSERT_NO_FATAL_FAILURE(Entry(row.Command));
    for (const QPoint& p : row.Clicks)
        Click(Ground() + p);
    // (A circle refused ends at its second click.)
    ASSERT_EQ(Plan->Grx()->PreviewMode, row.End != TEnd::Refused || row.Clicks.size() < 2 ||
                                           std::string(row.Command) != "mi_NewCircularRoad")
        << "the creation is under way";
    if (row.End == TEnd::OtherCommand) {
        ASSERT_NO_FATAL_FAILURE(Entry(row.Other));
        EXPECT_EQ(History().UndoCaptions(), undo) << row.Other << " recorded a step";
    }
    Key(Qt::Key_Escape);
    if (row.End == TEnd::Refused) {
        EXPECT_FALSE(Messages.empty()) << "the refusal is told";
    }

    EXPECT_FALSE(Plan->Grx()->PreviewMode);
    EXPECT_EQ(Horiz().RoadList.size(), roads);
    EXPECT_EQ(Horiz().InterChangeList.size(), interchanges);
    EXPECT_EQ(History().UndoCaptions(), undo) << "no step";
    EXPECT_EQ(History().RedoCaptions(), redo) << "the Redo offered stays";
    EXPECT_FALSE(Form->Project->Modified()) << "no change mark";
    EXPECT_EQ(Manager().MaxId, maxId) << "the road set ids handed out";
    EXPECT_EQ(ChangedBlocks(before, Saved("given-up.qzw")), "");

    // The next real road is the one the untouched project would have made.
    Plan->Grx()->SetExtents(X - 400, X + 400, Y - 400, Y + 400);
    View()->repaint();
    PumpEvents();
    const TRoadSet* next = RealRoad();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Id, id);
    EXPECT_EQ(next->Name, name);
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, RoadBegunAndGivenUp, ::testing::ValuesIn(GivenUpRows()),
                         [](const ::testing::TestParamInfo<TGivenUpRow>& i) {
                             return std::string(i.param.Name) + "_" + i.param.Language;
                         });

}  // namespace
}  // namespace vialtro::testing
