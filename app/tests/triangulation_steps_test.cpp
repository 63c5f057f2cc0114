// The plan's Calculate triangles, as a user gives it: from the Terrain menu
// or the terrain tool bar's button, on the whole current terrain or on the
// selected points, on a new project's imported points and on the sample's
// survey, whose model it replaces after its question. It changes what Save
// writes, so it is one step of its name: Edit > Undo gives the terrain back
// as it was (no triangles, or the model it replaced), Redo the triangles it
// made, and Close asks; a run that gives the model the terrain had is no
// step. It made no step: the Undo after it took back the import before it,
// and a model replaced by a second run was lost.
#include "app/tests/command_checks.h"
#include "app/tests/ground_points_import.h"
#include "app/tests/started_program_fixture.h"

#include "app/main_form.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

// How the command is given.
enum class TRoute { Menu, ToolButton, SelectedPoints, Perimeter };

// Where it runs.
enum class TGround {
    NewPoints,         // a new project's imported points
    ModelAndNewPoints, // the same, triangulated, then more points imported
    Sample,            // the sample's survey, whose model comes out the same
};

struct TTriangulationRow {
    const char* Name;
    TRoute Route;
    TGround Ground;
};

struct TriangulationSteps : ::testing::TestWithParam<const char*> {
    TStartedProgram Program{TStartedProgram::InLanguage(GetParam())};
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;

    void SetUp() override { ASSERT_TRUE(Program.Started); }
    TTerrain& Ground() { return *dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet).CurrentTerrain; }
    void Pump()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Ground points Offset metres past a grid 50 m apart, 600 m by 400 m,
    // imported from a text file into the plan's current terrain.
    void ImportPoints(double Offset)
    {
        const fs::path file = Program.Root / "ground.csv";
        {
            std::ofstream out(file, std::ios::binary);
            for (int j = 0; j <= 8; ++j)
                for (int i = 0; i <= 12; ++i)
                    out << 1000 + Offset + 50 * i << "," << 2000 + Offset + 50 * j << ","
                        << 100 + 0.3 * i + 0.1 * j * j + Offset / 10 << ",P" << Offset << "_" << j * 13 + i << "\n";
        }
        ImportGroundPoints(*Plan, file);
    }
    // A new project with those points, not yet triangulated.
    void NewProjectWithPoints()
    {
        Plan = NewProjectPlan(Form);
        ASSERT_NE(Plan, nullptr);
        ImportPoints(0);
        ASSERT_EQ(Ground().PointCount(), 13 * 9);
        ASSERT_EQ(Ground().TriangleCount(), 0);
    }
    // The same, triangulated, and more points imported between them.
    void ModelAndNewPoints()
    {
        ASSERT_NO_FATAL_FAILURE(NewProjectWithPoints());
        ASSERT_NO_FATAL_FAILURE(Give(TRoute::Menu));
        ASSERT_GT(Ground().TriangleCount(), 0);
        ImportPoints(25);
        ASSERT_EQ(Ground().PointCount(), 2 * 13 * 9);
    }
    void OpenSample()
    {
        Form = MainFormList.front();
        const std::string name = std::string(GetParam()) == "EN" ? "Sample_EN.qzw" : "Sample.qzw";
        const fs::path file = Program.Root / name;
        fs::copy_file(TStartedProgram::SourceSample(name), file, fs::copy_options::overwrite_existing);
        Form->show();
        ASSERT_TRUE(Form->DoLoadFile(file));
        Form->InitializeProject();
        Form->Action("mi_ShowOriz")->trigger();
        Pump();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
        ASSERT_GT(Ground().TriangleCount(), 0);
    }
    // The points' convex hull drawn as a perimeter (a step of its own).
    void MakePerimeter()
    {
        QAction* hull = Plan->findChild<QAction*>("mi_CalculateConvexHull");
        ASSERT_NE(hull, nullptr);
        hull->trigger();
        Pump();
        ASSERT_EQ(Ground().POBCount(), 1);
        ASSERT_EQ(Ground().GetLine(0).FPOBType, pobPerimeter);
    }
    void Give(TRoute Route)
    {
        const char* name = Route == TRoute::ToolButton ? "tbCalculateTriangles" : "mi_CalculateTriangulation";
        QAction* command = Plan->findChild<QAction*>(name);
        ASSERT_NE(command, nullptr) << name;
        if (Route == TRoute::Perimeter) {
            // The perimeter picked.
            TGrx& view = *Plan->Grx();
            view.ClearSelected();
            Ground().ElementItem(TTerrainElementKind::teLine, 0).SelectItem();
            Plan->SelectionChanged();
            ASSERT_EQ(view.SelectedCount(), 1);
        }
        if (Route == TRoute::SelectedPoints) {
            TGrx& view = *Plan->Grx();
            view.ClearSelected();
            for (int32_t i = 0; i < Ground().PointCount(); ++i)
                Ground().ElementItem(TTerrainElementKind::tePoint, i).SelectItem();
            Plan->SelectionChanged();
            ASSERT_EQ(view.SelectedCount(), Ground().PointCount());
        }
        // Yes to "the computed model will be lost", where asked.
        Program.Messages.clear();
        Program.Answers = {mrYes};
        command->trigger();
        Pump();
        Program.Answers.clear();
        Plan->Grx()->ClearSelected();
        Plan->SelectionChanged();
    }
};

TEST_P(TriangulationSteps, CalculateTrianglesIsOneStepOfItsNameThatUndoAndRedoGiveBackExactly)
{
    const std::vector<TTriangulationRow> rows = {
        {"menu, imported points", TRoute::Menu, TGround::NewPoints},
        {"tool bar button, imported points", TRoute::ToolButton, TGround::NewPoints},
        {"selected points, imported points", TRoute::SelectedPoints, TGround::NewPoints},
        {"a selected perimeter, imported points", TRoute::Perimeter, TGround::NewPoints},
        {"menu, a model replaced", TRoute::Menu, TGround::ModelAndNewPoints},
        {"tool bar button, a model replaced", TRoute::ToolButton, TGround::ModelAndNewPoints},
        {"menu, the sample's survey", TRoute::Menu, TGround::Sample},
    };
    for (const TTriangulationRow& row : rows) {
        SCOPED_TRACE(row.Name);
        switch (row.Ground) {
        case TGround::NewPoints: ASSERT_NO_FATAL_FAILURE(NewProjectWithPoints()); break;
        case TGround::ModelAndNewPoints: ASSERT_NO_FATAL_FAILURE(ModelAndNewPoints()); break;
        case TGround::Sample: ASSERT_NO_FATAL_FAILURE(OpenSample()); break;
        }
        if (row.Route == TRoute::Perimeter) {
            ASSERT_NO_FATAL_FAILURE(MakePerimeter());
        }
        TUndo& history = *Form->Project->OrizUndo;
        const std::vector<std::string> steps = history.UndoCaptions();
        const auto before = BlockDigests(*Form->Project);
        const int32_t trianglesBefore = Ground().TriangleCount();
        ASSERT_NO_FATAL_FAILURE(Give(row.Route));
        ASSERT_GT(Ground().TriangleCount(), 0);
        const auto after = BlockDigests(*Form->Project);
        if (row.Ground == TGround::Sample) {
            // The survey's model computed again is the model it had.
            EXPECT_EQ(ChangedBlocks(before, after), "");
            EXPECT_EQ(history.UndoCaptions(), steps) << "a calculation that changed nothing is no step";
            EXPECT_FALSE(Form->Project->HistoriesModified());
            ASSERT_FALSE(Program.Messages.empty());
            EXPECT_EQ(Program.Messages.back(), TranslateTextFmt("%s: δεν άλλαξε τίποτα.", {TranslateText("Υπολογισμός τριγώνων")}));
            Form->CloseFile(false);
            continue;
        }
        const int32_t made = Ground().TriangleCount();
        EXPECT_NE(ChangedBlocks(before, after), "");
        ASSERT_EQ(history.UndoCaptions().size(), steps.size() + 1) << "Calculate triangles is a step";
        EXPECT_EQ(history.UndoCaptions().front(), TranslateText("Υπολογισμός τριγώνων"));
        EXPECT_TRUE(Program.CloseAsks(*Form));

        Form->Action("mi_Undo")->trigger();
        Pump();
        EXPECT_EQ(Ground().TriangleCount(), trianglesBefore);
        EXPECT_EQ(ChangedBlocks(before, BlockDigests(*Form->Project)), "") << "Undo gives the terrain back as it was";
        EXPECT_EQ(history.UndoCaptions(), steps);

        Form->Action("mi_Redo")->trigger();
        Pump();
        EXPECT_EQ(Ground().TriangleCount(), made);
        EXPECT_EQ(ChangedBlocks(after, BlockDigests(*Form->Project)), "") << "Redo gives the triangles back";
        Form->CloseFile(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Interface, TriangulationSteps, ::testing::Values("EL", "EN"),
                         [](const ::testing::TestParamInfo<const char*>& I) { return std::string(I.param); });

}  // namespace
}  // namespace vialtro::testing
