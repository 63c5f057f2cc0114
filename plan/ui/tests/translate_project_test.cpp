// "Μετατόπιση Στοιχείων Έργου" on the sample: the drawing, the roads and the
// current terrain move as ticked, a text that is no number is refused, and
// the shift is one step of the plan's history after the steps before it,
// whose Undo puts the old places back.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "plan/ui/small_plan_dialogs.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

class TranslateProject : public TOrizSampleTest {};

TEST_F(TranslateProject, TheTickedPartsMoveInOneStepAndTheHistoryBeforeItStays)
{
    THoriz& horiz = Horiz();
    TDrawing& drawing = *horiz.Drawing();
    TDrawingLine& line = *drawing.GetDefaultLayer()->NewLine();
    line.AddPoint(-1, 10, 20, 1, false);
    line.AddPoint(-1, 30, 40, 1, false);
    auto* terrains = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    ASSERT_TRUE(terrains && terrains->CurrentTerrain && terrains->CurrentTerrain->PointCount() > 0);
    TTerrain& terrain = *terrains->CurrentTerrain;
    const double terrainX = terrain.GetPoint(0).X();
    ASSERT_FALSE(horiz.RoadList.empty());
    TRoad& road = *horiz.RoadList.front();
    const double piX = road.iPI(0)->X, piY = road.iPI(0)->Y;
    Project->OrizUndo->NewBlock("κάτι");
    Project->OrizUndo->AddAction(3, &road);
    Project->OrizUndo->BlockDone();
    ASSERT_EQ(Project->OrizUndo->UndoCaptions().size(), 1u);
    Project->ForceSave = false;

    QAction* offset = Form->Command("mi_Offset");
    ASSERT_NE(offset, nullptr);
    // An offset that is no number is refused before anything moves.
    std::vector<std::string> boxes;
    const TMessageBoxHandler savedBox = SetMessageBoxHandler([&boxes](const TMessageRequest& r) {
        boxes.push_back(r.Text);
        return int(mrOk);
    });
    std::string y = "όχι αριθμός";
    Form->ExecDialog = [&y](QDialog& d) {
        auto& f = dynamic_cast<TTranslateProjectForm&>(d);
        EXPECT_EQ(f.windowTitle().toStdString(), "Μετατόπιση στοιχείων έργου");
        EXPECT_EQ(f.edXOfs->text(), "0");
        f.edXOfs->setText("100");
        f.edYOfs->setText(QString::fromStdString(y));
        f.edZOfs->setText("2");
        f.chkTerrain->setChecked(false);
        return int(QDialog::Accepted);
    };
    for (const char* bad : {"όχι αριθμός", "INF", ""}) {
        y = bad;
        offset->trigger();
        EXPECT_EQ(line.GetPointX(0), 10) << bad;
        EXPECT_NEAR(road.iPI(0)->X, piX, 1e-9) << bad;
    }
    EXPECT_EQ(boxes, std::vector<std::string>(3, "Μη αποδεκτός αριθμός."));
    EXPECT_EQ(Project->OrizUndo->UndoCaptions().size(), 1u);
    SetMessageBoxHandler(savedBox);
    y = "0";
    offset->trigger();
    EXPECT_EQ(line.GetPointX(0), 110);
    EXPECT_EQ(line.GetPointY(0), 20);
    EXPECT_EQ(line.GetPointZ(0), 3);
    EXPECT_NEAR(road.iPI(0)->X, piX + 100, 1e-9);
    EXPECT_NEAR(road.iPI(0)->Y, piY, 1e-9);
    EXPECT_TRUE(road.Calculated);
    EXPECT_EQ(terrain.GetPoint(0).X(), terrainX) << "the terrain was not ticked";
    EXPECT_EQ(Project->OrizUndo->UndoCaptions(), (std::vector<std::string>{"Μετατόπιση Στοιχείων Έργου", "κάτι"}));
    EXPECT_FALSE(Project->ForceSave) << "the step marks the project, not a flag beside the history";

    // Cancel moves nothing; the terrain alone moves when it alone is ticked.
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    offset->trigger();
    EXPECT_EQ(line.GetPointX(0), 110);
    Form->ExecDialog = [](QDialog& d) {
        auto& f = dynamic_cast<TTranslateProjectForm&>(d);
        f.edXOfs->setText("-5");
        f.chkDesign->setChecked(false);
        f.chkHoriz->setChecked(false);
        return int(QDialog::Accepted);
    };
    offset->trigger();
    EXPECT_EQ(line.GetPointX(0), 110);
    EXPECT_NEAR(road.iPI(0)->X, piX + 100, 1e-9);
    EXPECT_NEAR(terrain.GetPoint(0).X(), terrainX - 5, 1e-9);
    Form->ExecDialog = nullptr;
    // Undo of both shifts puts every part back where it was.
    Project->OrizUndo->UndoAction();
    Project->OrizUndo->UndoAction();
    EXPECT_EQ(line.GetPointX(0), 10);
    EXPECT_EQ(line.GetPointZ(0), 1);
    EXPECT_NEAR(road.iPI(0)->X, piX, 1e-9);
    EXPECT_EQ(terrain.GetPoint(0).X(), terrainX);
}

}  // namespace
