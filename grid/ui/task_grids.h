#pragma once
// The sortable string grids of the remote video page: logical columns that
// the user shows or hides, sorting by a column chosen by a title click, and
// a selection that follows its task id or file name across refreshes.
// TTaskGrid shows task descriptions (with a progress bar), TFileGrid file
// descriptions.
#include "grid/client_replies.h"

#include <QTableWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;

namespace vialtro {

struct TSortedGridColumn {
    bool Visible = true;
    std::string Caption;
    int32_t Col = -1;
    int32_t Width = 96;
};

class TSortedGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TSortedGrid(QWidget* owner = nullptr);

    void AddColumn(const std::string& caption, bool visible, int32_t width);
    virtual int32_t GetColumnWidth(int32_t col, int32_t row);
    void ResizeColumns();
    // Rows by a logical column: negative, zero or positive.
    virtual int32_t CompareRows(int32_t colIndex, int32_t row1, int32_t row2) const;
    void Sort(int32_t colIndex, bool ascending);
    void StoreColumnWidths();
    // A click on a title: the sort column's toggles the direction, another
    // becomes the sort column.
    void TitleClick(int32_t gridColumn);
    virtual void UpdateItems() = 0;
    // Shows or hides a logical column.
    void ColumnsClick(int32_t index);
    // The column menu: one checked item per logical column.
    void FillColumnsMenu(QMenu& menu);
    // The logical column that a grid column shows, -1 for none.
    int32_t LogicalColumn(int32_t gridColumn) const;
    // The description of a data row (0-based), none for an empty row.
    const void* RowObject(int32_t row) const;

    std::function<void()> OnColumnResized;
    std::function<void()> OnSelectionChanged;
    std::vector<TSortedGridColumn> Columns;
    int32_t SortColumn = 0;
    bool SortAscending = true;

protected:
    // The common steps of UpdateItems around filling the rows of `count`
    // descriptions; `selected` gives the position of the selected one in
    // the list or -1, `select` makes a position the selection.
    void Rebuild(const std::vector<const void*>& list, const std::function<void(int32_t, const void*)>& fill,
                 const std::function<bool(const void*)>& isSelected, const std::function<void(const void*)>& select);
    void SetCell(int32_t row, int32_t logical, const std::string& text);
    // The user selected a row that holds a description.
    virtual void SelectRow(int32_t row) = 0;
    std::vector<const void*> FRows;

private:
    void ExchangeRows(int32_t row1, int32_t row2);
    bool FUpdating = false;
};

class TTaskGrid : public TSortedGrid {
    Q_OBJECT
public:
    explicit TTaskGrid(QWidget* owner = nullptr);
    void UpdateItems() override;
    int32_t GetColumnWidth(int32_t col, int32_t row) override;
    int32_t CompareRows(int32_t colIndex, int32_t row1, int32_t row2) const override;
    void RegisterTask(int32_t row, const TGridNetTaskDesc& task);
    int32_t GetRowFromTaskId(int32_t id) const;
    void SelectRow(int32_t row) override;
    const TGridNetTaskDesc* RowTask(int32_t row) const { return static_cast<const TGridNetTaskDesc*>(RowObject(row)); }

    int32_t TaskId = -1;
    const std::vector<std::unique_ptr<TGridNetTaskDesc>>* Tasks = nullptr;
};

class TFileGrid : public TSortedGrid {
    Q_OBJECT
public:
    explicit TFileGrid(QWidget* owner = nullptr);
    void UpdateItems() override;
    int32_t CompareRows(int32_t colIndex, int32_t row1, int32_t row2) const override;
    void RegisterFile(int32_t row, const TGridNetFileDesc& file);
    int32_t GetRowFromFileName(const std::string& name) const;
    void SelectRow(int32_t row) override;
    const TGridNetFileDesc* RowFile(int32_t row) const { return static_cast<const TGridNetFileDesc*>(RowObject(row)); }

    std::string FileName;
    const std::vector<std::unique_ptr<TGridNetFileDesc>>* Files = nullptr;
};

// The done part of the task grid's 64-pixel progress bar.
int32_t GridProgressBarWidth(int32_t completed, int32_t total);

}  // namespace vialtro
