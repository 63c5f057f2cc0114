// A command that records a step started while a new road is being drawn.
// The step took in every road of the plan, the half-made one too, with its
// road set's design; Undo first ends the drawing, which throws a road of one
// vertex away and frees its road set, and then stepped the history onto the
// freed design (a crash, the unsaved project lost). A road of two vertices
// was completed by that end, a step after the command's own, which then
// held a road not yet made: Undo passed over a step of nothing. The command
// now leaves the drawing first, as Escape does: a road of one vertex is
// thrown away, one of two is a step of its own before the command's. Each
// row is a command of the plan that records a step over the roads or the
// current road, run after one click and after two, in English and in Greek;
// the project is then compared with what Save wrote before the drawing began.
#include "app/main_form.h"
#include "app/tests/command_checks.h"
#include "app/tests/saved_blocks.h"
#include "app/tests/started_program_fixture.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/road.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QtTest/QTest>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

using TDrawnRow = std::tuple<const char*, int, const char*>;

// The plan's commands that record one step over every road or over the
// current road (the one being drawn is current), each after the clicks with
// which it has something to change: the calculation's commands and the
// reset of the station names leave a road of one vertex as it is (and so
// record no step).
std::vector<TDrawnRow> DrawnRows()
{
    std::vector<TDrawnRow> cases;
    for (const char* language : {"EN", "EL"})
        for (const char* command : {"mi_ResetPinakakia", "mi_ArrayPinakakiaVertical", "mi_ArrayPinakakiaHorizontal",
                                    "mi_ResetKorNames", "mi_ResetDiaNames", "mi_RecalcRoad", "mi_DecalcRoad",
                                    "mi_DelAllRoads"})
            for (int clicks : {1, 2})
                if (clicks > 1 || (std::string(command).find("calcRoad") == std::string::npos &&
                                   std::string(command) != "mi_ResetDiaNames"))
                    cases.emplace_back(command, clicks, language);
    return cases;
}

struct StepsWhileARoadIsDrawn : ::testing::TestWithParam<TDrawnRow> {
    std::string Language = std::get<2>(GetParam());
    TStartedProgram Program{TStartedProgram::InLanguage(Language)};
    TMainForm* Form = nullptr;
    fs::path File;

    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        Form = MainFormList.front();
        ASSERT_TRUE(Program.OpenSampleInPlan(Language == "EN" ? "Sample_EN.qzw" : "Sample.qzw", File));
        ASSERT_NE(Plan(), nullptr);
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    TOrizForm* Plan() const { return dynamic_cast<TOrizForm*>(Form->CurrentWorkspace()); }
    QWidget* Control() const { return Plan()->PolyraControl; }
    size_t Roads() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList.size(); }
    std::map<std::string, std::string> Saved(const char* Name)
    {
        return SavedBlocks(*Form->Project, Program.Root / Name);
    }
    // A click of the plan at (X, Y) in the world, the pointer moved there.
    void Click(double X, double Y)
    {
        double px, py;
        Plan()->Grx()->WorldToPixel(X, Y, px, py);
        const QPoint at(int(std::lround(px)), int(std::lround(py)));
        QTest::mouseMove(Control(), at - QPoint(6, 4));
        QTest::mouseMove(Control(), at);
        QTest::mouseClick(Control(), Qt::LeftButton, {}, at);
        Pump();
    }
    void Step(const char* Entry)
    {
        Form->Action(Entry)->trigger();
        Pump();
    }
};

TEST_P(StepsWhileARoadIsDrawn, UndoAfterTheStepNeverReachesTheHalfMadeRoadsFreedDesign)
{
    const auto [command, clicks, language] = GetParam();
    // Open ground north of the sample's main road.
    const double X = 478401.911, Y = 4205470.382;
    Plan()->Grx()->SetExtents(X - 400, X + 400, Y - 400, Y + 400);
    Control()->repaint();
    Pump();
    const size_t roads = Roads();
    const auto before = Saved("before.qzw");

    Plan()->Command("mi_NewRoad")->trigger();
    Pump();
    for (int k = 0; k < clicks; ++k)
        Click(X + 80 * k, Y + 30 * k);
    ASSERT_TRUE(Plan()->Grx()->PreviewMode) << "the road is being drawn";
    ASSERT_EQ(Roads(), roads + 1);
    QAction* entry = Plan()->Command(command);
    ASSERT_NE(entry, nullptr) << command;
    const int steps = Form->Project->OrizUndo->BlockCount();
    // A command that then finds no current road asks for one: refused.
    Plan()->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    entry->trigger();
    Pump();
    Plan()->ExecDialog = nullptr;
    EXPECT_FALSE(Plan()->Grx()->PreviewMode) << "the drawing was left first";
    const int made = Form->Project->OrizUndo->BlockCount() - steps;
    // The road of two vertices is a step of its own, the command's own
    // step (when it changed anything) after it.
    ASSERT_GE(made, clicks - 1);
    ASSERT_LE(made, clicks);
    const std::vector<std::string> captions = Form->Project->OrizUndo->UndoCaptions();
    if (clicks > 1) {
        ASSERT_GE(captions.size(), size_t(made));
        EXPECT_EQ(captions[size_t(made) - 1], TranslateText("Νέος Δρόμος")) << "the road's step comes first";
    }
    const int undos = made;
    const auto Each = [&](const char* Entry) {
        for (int k = 0; k < undos; ++k)
            Step(Entry);
    };

    Each("mi_Undo");
    EXPECT_FALSE(Plan()->Grx()->PreviewMode) << "the drawing ended";
    EXPECT_EQ(Roads(), roads);
    EXPECT_EQ(ChangedBlocks(before, Saved("undone.qzw")), "") << "the project as before the drawing began";

    // The steps again and back, each whole.
    Each("mi_Redo");
    Each("mi_Undo");
    EXPECT_EQ(ChangedBlocks(before, Saved("again.qzw")), "") << "the project as before the drawing began";
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, StepsWhileARoadIsDrawn, ::testing::ValuesIn(DrawnRows()),
                         [](const ::testing::TestParamInfo<TDrawnRow>& i) {
                             return std::string(std::get<0>(i.param)).substr(3) + "_After" +
                                    std::to_string(std::get<1>(i.param)) + "Clicks_" + std::get<2>(i.param);
                         });

}  // namespace
}  // namespace vialtro::testing
