// The task and file grids: progress texts and bars, hidden columns and the
// sort column, sorting by title clicks, the selection across refreshes and
// column sizing; the task grid's look.
#include "grid/ui/task_grids.h"

#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QHeaderView>

namespace vialtro {
namespace {

std::unique_ptr<TGridNetTaskDesc> Task(int32_t id, int32_t done, int32_t total, double priority = 1, uint8_t state = 1)
{
    auto t = std::make_unique<TGridNetTaskDesc>();
    t->Id = id;
    t->ItemCountCompleted = done;
    t->ItemCountTotal = total;
    t->Priority = priority;
    t->State = state;
    t->Created = 46000.25 + id / 1440.0;
    if (done > 0) {
        t->CPUTime = done / 86400.0;
        t->CPUWork = done * 1.5;
        t->LastRetired = t->Created + done / 8640.0;
    }
    return t;
}

std::vector<int32_t> ShownIds(const TTaskGrid& g)
{
    std::vector<int32_t> ids;
    for (int r = 0; r < g.rowCount(); ++r)
        if (const TGridNetTaskDesc* t = g.RowTask(r))
            ids.push_back(t->Id);
    return ids;
}

TEST(GridTaskGridTest, ProgressTextAndBarOfCompletedItems)
{
    EXPECT_EQ(GridProgressBarWidth(3, 8), 24);
    EXPECT_EQ(GridProgressBarWidth(1, 3), 21);
    EXPECT_EQ(GridProgressBarWidth(1, 128), 0);  // half a pixel rounds to even
    EXPECT_EQ(GridProgressBarWidth(3, 128), 2);
    EXPECT_EQ(GridProgressBarWidth(5, 0), 0);
    std::vector<std::unique_ptr<TGridNetTaskDesc>> tasks;
    tasks.push_back(Task(1, 3, 8));
    tasks.push_back(Task(2, 0, 0));
    TTaskGrid g;
    g.Tasks = &tasks;
    g.UpdateItems();
    EXPECT_EQ(g.columnCount(), 6);
    EXPECT_EQ(g.item(0, 3)->text(), "3/8 (37.5%)");
    EXPECT_EQ(g.item(1, 3)->text(), "-");
    EXPECT_EQ(g.item(1, 5)->text(), "-");
    EXPECT_EQ(g.item(0, 1)->text(), "Running");
    EXPECT_EQ(g.item(0, 2)->text(), "1.00");
}

TEST(GridTaskGridTest, HiddenColumnsAndTheSortColumnMoveToWhatIsVisible)
{
    std::vector<std::unique_ptr<TGridNetTaskDesc>> tasks;
    tasks.push_back(Task(2, 1, 4, 0.5));
    tasks.push_back(Task(1, 2, 4, 4));
    tasks.push_back(Task(3, 0, 4, 2));
    TTaskGrid g;
    g.Tasks = &tasks;
    g.UpdateItems();
    EXPECT_EQ(ShownIds(g), (std::vector<int32_t>{1, 2, 3}));
    // A click on the priority title sorts by it; a second click reverses.
    g.TitleClick(2);
    g.UpdateItems();
    EXPECT_EQ(ShownIds(g), (std::vector<int32_t>{2, 3, 1}));
    g.TitleClick(2);
    g.UpdateItems();
    EXPECT_EQ(ShownIds(g), (std::vector<int32_t>{1, 3, 2}));
    g.TitleClick(2);
    g.UpdateItems();
    EXPECT_TRUE(g.SortAscending);
    // Hiding the sort column sorts by the first visible one.
    g.ColumnsClick(2);
    EXPECT_EQ(g.SortColumn, 0);
    EXPECT_EQ(ShownIds(g), (std::vector<int32_t>{1, 2, 3}));
    for (std::size_t i = 0; i < g.Columns.size(); ++i)
        g.Columns[i].Visible = false;
    g.UpdateItems();
    EXPECT_EQ(g.columnCount(), 1);
    EXPECT_TRUE(g.Columns[0].Visible);
    EXPECT_EQ(g.Columns[0].Col, 0);
}

TEST(GridTaskGridTest, SelectionFollowsItsTaskAndFallsToTheSamePlaceOrTheLast)
{
    std::vector<std::unique_ptr<TGridNetTaskDesc>> tasks;
    for (int id : {1, 2, 3})
        tasks.push_back(Task(id, 0, 4));
    TTaskGrid g;
    g.Tasks = &tasks;
    g.UpdateItems();
    EXPECT_EQ(g.TaskId, 1);
    g.setCurrentCell(1, 0);
    EXPECT_EQ(g.TaskId, 2);
    g.UpdateItems();
    EXPECT_EQ(g.currentRow(), 1);
    // The selected task goes: the one now at its place is selected.
    tasks.erase(tasks.begin() + 1);
    g.UpdateItems();
    EXPECT_EQ(g.TaskId, 3);
    g.setCurrentCell(1, 0);
    tasks.pop_back();
    g.UpdateItems();
    EXPECT_EQ(g.TaskId, 1);
    tasks.clear();
    g.UpdateItems();
    EXPECT_EQ(g.TaskId, -1);
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.RowTask(0), nullptr);
    EXPECT_EQ(g.GetRowFromTaskId(1), -1);
}

TEST(GridTaskGridTest, ResizedProgressColumnIsSeventyTwoWiderThanItsText)
{
    std::vector<std::unique_ptr<TGridNetTaskDesc>> tasks;
    tasks.push_back(Task(1, 333, 1000));
    TTaskGrid g;
    g.Tasks = &tasks;
    g.UpdateItems();
    g.ResizeColumns();
    const int text = std::max(g.fontMetrics().horizontalAdvance(g.item(0, 3)->text()),
                              g.horizontalHeader()->fontMetrics().horizontalAdvance(g.horizontalHeaderItem(3)->text()));
    EXPECT_EQ(g.columnWidth(3), text + 72 + 1 + 28);
    EXPECT_EQ(g.Columns[3].Width, g.columnWidth(3));
}

TEST(GridFileGridTest, FilesSortByNameSizeAndTimeAndSelectByNameWithoutCase)
{
    std::vector<std::unique_ptr<TGridNetFileDesc>> files;
    for (auto [name, size] : {std::pair{"b.avi", 30}, std::pair{"A.avi", 2000000}, std::pair{"c.avi", 1}}) {
        auto f = std::make_unique<TGridNetFileDesc>();
        f->Name = name;
        f->Size = size;
        f->Time = 46000.5;
        files.push_back(std::move(f));
    }
    TFileGrid g;
    g.Files = &files;
    g.FileName = "C.AVI";
    g.UpdateItems();
    EXPECT_EQ(g.item(0, 0)->text(), "A.avi");
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.GetRowFromFileName("b.AVI"), 1);
    g.TitleClick(1);
    g.UpdateItems();
    EXPECT_EQ(g.item(0, 0)->text(), "c.avi");
    EXPECT_EQ(g.FileName, "C.AVI");
}

TEST(GridTaskGridTest, LooksOfTheTaskGrid)
{
    std::vector<std::unique_ptr<TGridNetTaskDesc>> tasks;
    tasks.push_back(Task(1, 3, 8));
    tasks.push_back(Task(2, 1, 3, 2, 0));
    tasks.push_back(Task(3, 8, 8, 0.5, 2));
    tasks.push_back(Task(4, 0, 0, 1, 3));
    TTaskGrid g;
    g.Tasks = &tasks;
    g.resize(760, 120);
    g.UpdateItems();
    g.setCurrentCell(1, 0);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(g, "grid_task_grid"));
}

}  // namespace
}  // namespace vialtro
