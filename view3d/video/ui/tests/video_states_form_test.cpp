// The video states window edits a copy of an object's states: the current
// state can be neither deleted nor renamed, clones are numbered, deleting
// the last row selects the one above, and ".avs" files exchange the list.
#include "view3d/video/ui/video_states_form.h"

#include "core/global_texts.h"
#include "core/program_settings.h"
#include "ui/tests/widget_golden.h"
#include "view3d/video/tests/test_camera.h"
#include "view3d/video/video_state.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QTableWidget>
#include <QWidget>

#include <filesystem>
#include <unistd.h>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

class VideoStatesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedColumns = VideoStateColumns;
        SavedSort = VideoStateSortColumn, SavedAscending = VideoStateSortAscending;
        VideoStateSortColumn = 0, VideoStateSortAscending = true;
        auto user = States.NewState();
        user->Name = "Νέες παράμετροι";
        user->Tag = vtUser;
        user->Properties.Width = 1024, user->Properties.Height = 576;
        user->GetDerivedState();
        States.States.push_back(std::move(user));
        // Fixed creation times, so the sheet and the list do not follow the clock.
        States.GetState(0).Created = 46022.5;
        States.GetState(1).Created = 46023.25;
    }
    void TearDown() override
    {
        VideoStateColumns = SavedColumns;
        VideoStateSortColumn = SavedSort, VideoStateSortAscending = SavedAscending;
    }
    TT3dObjectVideoStates States{nullptr, nullptr, test::StandInCameraFactory()};
    std::array<TVideoStateColumn, VideoStateColumnCount> SavedColumns{};
    int SavedSort = 0;
    bool SavedAscending = true;
};

TEST_F(VideoStatesWindow, TheCurrentStateCanBeNeitherDeletedNorRenamed)
{
    TT3dVideoStatesForm form;
    form.ImportVideoStates(vmNone, States);
    ASSERT_EQ(form.VideoState->Tag, vtCurrent);
    EXPECT_FALSE(form.tbDeleteState->isEnabled());
    form.DeleteState();
    EXPECT_EQ(form.VideoStates->Count(), 2);
    const int row = form.sgVideoStates->currentRow();
    EXPECT_FALSE(form.sgVideoStates->item(row, 0)->flags() & Qt::ItemIsEditable);
    // A user state takes a name typed into its cell, not one of spaces.
    form.Select(&form.VideoStates->GetState(1));
    EXPECT_TRUE(form.tbDeleteState->isEnabled());
    QTableWidgetItem* cell = form.sgVideoStates->item(form.sgVideoStates->currentRow(), 0);
    ASSERT_TRUE(cell->flags() & Qt::ItemIsEditable);
    cell->setText("   ");
    EXPECT_EQ(form.VideoStates->GetState(1).Name, "Νέες παράμετροι");
    form.sgVideoStates->item(form.sgVideoStates->currentRow(), 0)->setText("Κόμβος");
    EXPECT_EQ(form.VideoStates->GetState(1).Name, "Κόμβος");
}

TEST_F(VideoStatesWindow, ClonesAreNumberedAndDeletingTheLastRowSelectsTheOneAbove)
{
    TT3dVideoStatesForm form;
    form.ImportVideoStates(vmNone, States);
    form.Select(&form.VideoStates->GetState(1));
    form.CloneState();
    EXPECT_EQ(form.VideoState->Name, "Νέες παράμετροι (1)");
    form.Select(&form.VideoStates->GetState(1));
    form.CloneState();
    EXPECT_EQ(form.VideoState->Name, "Νέες παράμετροι (2)");
    EXPECT_EQ(form.VideoState->Tag, vtUser);
    ASSERT_EQ(form.VideoStates->Count(), 4);
    // Sorted by name downwards the first user state is the last row;
    // deleting it selects the row above, the (1) clone.
    form.HeaderClicked(0);
    form.Select(&form.VideoStates->GetState(1));
    ASSERT_EQ(form.sgVideoStates->currentRow(), 3);
    form.DeleteState();
    EXPECT_EQ(form.VideoStates->Count(), 3);
    EXPECT_EQ(form.VideoState->Name, "Νέες παράμετροι (1)");
    // The object's own list is untouched until the caller takes it back.
    EXPECT_EQ(States.Count(), 2);
    form.ExportVideoStates(States);
    EXPECT_EQ(States.Count(), 3);
}

TEST_F(VideoStatesWindow, TheStoreModeAddsAUserStateAndFilesExchangeTheList)
{
    TT3dVideoStatesForm form;
    form.ImportVideoStates(vmStore, States);
    ASSERT_EQ(form.VideoStates->Count(), 3);
    EXPECT_EQ(form.VideoState->Tag, vtUser);
    EXPECT_EQ(form.VideoState->Name, "Νέες παράμετροι (1)");
    const fs::path file = fs::temp_directory_path() / ("states_" + std::to_string(getpid()) + ".avs");
    form.ExportStates(file.string());
    form.ImportStates(file.string());
    // The file's current state comes back as a user state.
    ASSERT_EQ(form.VideoStates->Count(), 6);
    EXPECT_EQ(form.VideoStates->GetState(3).Tag, vtUser);
    fs::remove(file);
    // Clicking the sort column twice gives the first direction back; hiding
    // every column leaves the name column.
    form.HeaderClicked(0);
    EXPECT_FALSE(VideoStateSortAscending);
    form.HeaderClicked(0);
    EXPECT_TRUE(VideoStateSortAscending);
    for (int32_t c = 0; c < VideoStateColumnCount; ++c)
        if (VideoStateColumns[size_t(c)].Visible)
            form.ToggleColumn(c);
    EXPECT_EQ(form.sgVideoStates->columnCount(), 1);
    EXPECT_TRUE(VideoStateColumns[0].Visible);
}

TEST_F(VideoStatesWindow, TheWindowMatchesItsGolden)
{
    TT3dVideoStatesForm form;
    form.ImportVideoStates(vmLoad, States);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "video_states_window"));
}

// Only the batch mode shows the empty batch list, captioned as the states'
// list, beside the states; its buttons and the move to it do nothing, so
// they are off.
TEST_F(VideoStatesWindow, OnlyTheBatchModeShowsTheEmptyBatchListBesideTheStates)
{
    for (const TT3dVideoStateManagerMode mode : {vmNone, vmLoad, vmStore, vmBatch}) {
        SCOPED_TRACE(int(mode));
        TT3dVideoStatesForm form;
        form.ImportVideoStates(mode, States);
        const bool batch = mode == vmBatch;
        EXPECT_EQ(form.pnVideoStatesBatch->isVisibleTo(&form), batch);
        EXPECT_EQ(form.tbMoveRight->isVisible(), batch);
        EXPECT_EQ(form.tbSeparator3->isVisible(), batch);
        if (batch) {
            EXPECT_EQ(form.windowTitle().toStdString(), "Μαζική Εγγραφή");
        }
        EXPECT_EQ(form.gbVideoStates->title().toStdString(), batch ? "Διαθέσιμες" : "Διαθέσιμες / Προς εγγραφή");
        EXPECT_EQ(form.sgVideoStatesBatch->rowCount(), 0);
        ASSERT_EQ(form.sgVideoStatesBatch->columnCount(), form.sgVideoStates->columnCount());
        for (int c = 0; c < form.sgVideoStates->columnCount(); ++c)
            EXPECT_EQ(form.sgVideoStatesBatch->horizontalHeaderItem(c)->text(),
                      form.sgVideoStates->horizontalHeaderItem(c)->text());
        for (QAction* a : {form.tbMoveRight, form.tbCloneStateBatch, form.tbDeleteStateBatch, form.tbResizeColumnsBatch,
                           form.tbMoveUp, form.tbMoveDown, form.tbSetFileName, form.tbSetCodec})
            EXPECT_FALSE(a->isEnabled());
    }
}

TEST_F(VideoStatesWindow, TheBatchModeMatchesItsGolden)
{
    TT3dVideoStatesForm form;
    form.ImportVideoStates(vmBatch, States);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "video_states_window_batch"));
}

}  // namespace
}  // namespace vialtro
