// Alignment > Setting Out > Insert Station Pointers draws a pointer and a
// label for each station of the current road into the plan's drawing. It
// marked the project with no step, so Undo could not take the pointers out
// (the history guard: the drawing changed with no step). Each run is one step
// of its name: the first makes the pointers' layer with them, a second adds
// to the layer; Undo gives back the drawing as Save wrote it before, Redo as
// after.
#include "app/main_form.h"
#include "app/tests/command_checks.h"
#include "app/tests/saved_blocks.h"
#include "app/tests/started_program_fixture.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/road.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

struct StationPointersStep : ::testing::TestWithParam<const char*> {
    std::string Language = GetParam();
    TStartedProgram Program{TStartedProgram::InLanguage(Language)};
    TMainForm* Form = nullptr;
    std::filesystem::path File;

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
    std::map<std::string, std::string> Saved(const char* Name)
    {
        return SavedBlocks(*Form->Project, Program.Root / Name);
    }
    void Trigger(QAction* Entry)
    {
        Entry->trigger();
        Pump();
    }
};

TEST_P(StationPointersStep, EachRunIsOneStepThatUndoAndRedoGiveBack)
{
    TRoad& main = *dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList.front();
    ASSERT_FALSE(main.DiaPlaceList.empty()) << "the sample's road has stations";
    QAction* pointers = Plan()->Command("mi_AddDiaplacePointers");
    ASSERT_NE(pointers, nullptr);
    // No dialog asks for the road.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a dialog: " << d->objectName().toStdString() << " " << d->metaObject()->className();
            d->close();
        }
    });
    closer.start(100);
    TUndo& history = *Form->Project->OrizUndo;
    QAction* undo = Form->Action("mi_Undo");
    QAction* redo = Form->Action("mi_Redo");
    for (const char* run : {"the layer made with the pointers", "more pointers in the layer"}) {
        SCOPED_TRACE(run);
        // The road current, as a click on it makes it.
        Plan()->Grx()->ClearSelected();
        main.SelectItem();
        Plan()->Grx()->SetCurrentItem(&main);
        const auto before = Saved("before.qzw");
        const size_t steps = history.UndoCaptions().size();
        Trigger(pointers);
        const auto after = Saved("after.qzw");
        EXPECT_NE(ChangedBlocks(before, after), "") << "the pointers are drawn";
        ASSERT_EQ(history.UndoCaptions().size(), steps + 1) << "one step";
        EXPECT_EQ(history.UndoCaptions().front(), TranslateText("Εισαγωγή δεικτών διατομών"));
        EXPECT_TRUE(Form->ProjectModified());
        Trigger(undo);
        EXPECT_EQ(ChangedBlocks(before, Saved("undone.qzw")), "") << "the drawing as before";
        Trigger(redo);
        EXPECT_EQ(ChangedBlocks(after, Saved("redone.qzw")), "") << "the drawing as after";
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, StationPointersStep, ::testing::Values("EN", "EL"));

}  // namespace
}  // namespace vialtro::testing
