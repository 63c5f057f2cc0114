// A command of the plan's Alignment menu chosen while a road is being drawn
// with one vertex given. The command ends the drawing, which throws the
// road of one vertex away; a command that had taken the current road (that
// road) before ending the drawing went on with a freed road: New Right Axis
// Shift read it after the drawing had ended (the random-event run's seed
// 9206 offscreen). Every entry of the menu, as the plan builds it, is a row:
// the road being drawn is gone, the sample's roads are as they were, and the
// next road drawn begins.
#include "app/main_form.h"
#include "app/tests/started_program_fixture.h"

#include "document/project.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

// How the road being drawn was begun.
const char* const Beginnings[] = {"mi_NewRoad", "mi_NewCircularRoad"};

struct CommandOnARoadBeingDrawn : ::testing::TestWithParam<const char*> {
    TStartedProgram Program{TStartedProgram::InLanguage("EN")};
    TMainForm* Form = nullptr;
    fs::path File;

    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        Form = MainFormList.front();
        ASSERT_TRUE(Program.OpenSampleInPlan("Sample_EN.qzw", File));
        ASSERT_NE(Plan(), nullptr);
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    TOrizForm* Plan() const { return dynamic_cast<TOrizForm*>(Form->CurrentWorkspace()); }
    const std::vector<std::unique_ptr<TRoad>>& Roads() const
    {
        return dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList;
    }
    // Each road of the plan by its vertices.
    std::vector<std::vector<std::pair<double, double>>> Vertices() const
    {
        std::vector<std::vector<std::pair<double, double>>> all;
        for (const auto& road : Roads()) {
            all.emplace_back();
            for (int i = 0; i < road->PICount(); ++i)
                all.back().emplace_back(road->iPI(i)->X, road->iPI(i)->Y);
        }
        return all;
    }
    // The entries of the plan's Alignment menu and its submenus.
    std::vector<std::string> AlignmentEntries() const
    {
        std::vector<std::string> names;
        QMenu* menu = Plan()->findChild<QMenu*>("m_Xaraksi");
        if (!menu)
            return names;
        const auto walk = [&names](QMenu* m, const auto& self) -> void {
            for (QAction* a : m->actions()) {
                if (a->isSeparator() || a->objectName().isEmpty())
                    continue;
                if (a->menu())
                    self(a->menu(), self);
                else
                    names.push_back(a->objectName().toStdString());
            }
        };
        walk(menu, walk);
        return names;
    }
    // A road begun with Beginning and one click in the middle of the view.
    void BeginARoad(const char* Beginning)
    {
        QAction* begin = Plan()->findChild<QAction*>(Beginning);
        ASSERT_NE(begin, nullptr);
        begin->trigger();
        Pump();
        QWidget* control = Plan()->PolyraControl;
        const QPoint at(control->width() / 2, control->height() / 2);
        QTest::mouseMove(control, at);
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        QTest::mouseMove(control, at + QPoint(9, 7));
        Pump();
        ASSERT_TRUE(Plan()->Grx()->PreviewMode) << "the road is being drawn";
    }
};

TEST_P(CommandOnARoadBeingDrawn, EndsTheDrawingWithoutReadingTheRoadItThrewAway)
{
    const std::vector<std::string> entries = AlignmentEntries();
    ASSERT_GT(entries.size(), 20u) << "the plan's Alignment menu";
    // Every dialog a command opens is closed as it opens, message boxes
    // answered OK.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    closer.start(0);
    const size_t roads = Roads().size();
    const auto vertices = Vertices();
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        const size_t steps = Form->Project->OrizUndo->UndoCaptions().size();
        ASSERT_NO_FATAL_FAILURE(BeginARoad(GetParam()));
        QAction* command = Plan()->findChild<QAction*>(QString::fromStdString(entry));
        ASSERT_NE(command, nullptr);
        if (command->isEnabled())
            command->trigger();
        Pump();
        QTest::keyClick(Plan()->PolyraControl, Qt::Key_Escape);
        Pump();
        ASSERT_FALSE(Plan()->Grx()->PreviewMode) << "the drawing ended";
        // What the command did (every road deleted, a widening begun) goes
        // with its own steps.
        for (QAction* undo = Form->Action("mi_Undo");
             Form->Project->OrizUndo->UndoCaptions().size() > steps && undo->isEnabled();) {
            undo->trigger();
            Pump();
        }
        EXPECT_EQ(Roads().size(), roads) << "the road of one vertex is thrown away";
        EXPECT_EQ(Vertices(), vertices) << "the sample's roads as they were";
    }
    closer.stop();
    ASSERT_NO_FATAL_FAILURE(BeginARoad("mi_NewRoad"));
    QTest::keyClick(Plan()->PolyraControl, Qt::Key_Escape);
    Pump();
    EXPECT_EQ(Roads().size(), roads);
    Form->CloseFile(false);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(PlanRoads, CommandOnARoadBeingDrawn, ::testing::ValuesIn(Beginnings),
                         [](const auto& info) { return std::string(info.param).substr(3); });

}  // namespace
}  // namespace vialtro::testing
