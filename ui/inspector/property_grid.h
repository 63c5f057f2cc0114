#pragma once
// TPropertyGrid: many objects of one kind as a table, one row per object
// and one column per property. The owner registers index properties in the
// grid's Inspector (Start, AddIndexProperty per column, Finish), then calls
// Fill with the number of objects and the undo history. Every cell is drawn
// and edited through its column's property editor; a value typed into one
// cell goes to every selected row of that column at once, the whole edit
// one undo block (so is a double-click toggle of a run of rows). The grid
// keeps no values: each paint asks the editors. Selections are one column
// wide and any number of rows high.
//
// The Part's grid indexes are kept: column 0 holds the row numbers and row
// 0 the captions (the table's headers), cell (c, r) with c, r >= 1 is
// editor c - 1 for object SortedIndex(r - 1).
#include <QTableView>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TProjectView;
class TGeneralProperty;
class TObjectInspector;
class TPropertyEditor;
class TPropertyGridModel;
class TUndo;

class TPropertyGrid : public QTableView {
    Q_OBJECT
public:
    explicit TPropertyGrid(QWidget* Parent = nullptr);
    ~TPropertyGrid() override;

    void Fill(int32_t ObjectCount, TUndo* AUndo);
    int32_t PropDefColWidths(int32_t Index) const;
    void SetPropDefColWidths(int32_t Index, int32_t Width);
    // The grid's current cell in the Part's indexes (1-based data cells).
    int32_t Col() const;
    int32_t Row() const;
    void SetCurrentCell(int32_t ACol, int32_t ARow);
    // Closes an open cell editor without writing its text.
    void LeaveEditMode();
    // The selected rows of the current column, top and bottom (1-based).
    int32_t SelectionTop() const;
    int32_t SelectionBottom() const;
    // Extends the selection to every data row of the current column.
    void SelectAllRows();
    // The text typed into cell (c, r): pending unless empty or equal to
    // the object's value; applied at once for list, dialog and auto-update
    // columns.
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Text);
    // Applies the pending text to every selected row of the current column.
    void Commit();
    // The double-click toggle of a double-click column: the next list value
    // on every selected row.
    void ToggleSelected();
    TPropertyEditor* ColumnEditor(int32_t ACol) const;
    // The property of cell (c, r): the one its row's object registered.
    TGeneralProperty* CellProperty(int32_t ACol, int32_t ARow) const;
    // The value text of cell (c, r).
    std::string CellText(int32_t ACol, int32_t ARow) const;

    std::function<void()> OnChange;
    // A toggle changed the objects: the work window of Grx refreshes what
    // depends on them (the plan its lock states).
    std::function<void()> OnToggled;
    std::function<int32_t(int32_t Row)> SortedIndex;
    std::unique_ptr<TObjectInspector> Inspector;
    TUndo* Undo = nullptr;
    TProjectView* Grx = nullptr;  // the view redrawn after a change
    bool NeedCommit = false;
    std::string CommitValue;
    bool FillingEditor = true;
    int32_t PropColCount = 0, PropRowCount = 0;
    int32_t PropCol = 1, PropRow = 1;
    int32_t PropDefColWidth, PropDefRowHeight;
    double DPIScale = 1;

protected:
    void keyPressEvent(QKeyEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void mouseDoubleClickEvent(QMouseEvent* E) override;

private:
    int32_t ObjectIndex(int32_t ARow) const;
    // Writes Text to every selected row of the current column as one undo
    // block, recording each owner once; true when any object took it.
    bool ApplyToRows(const std::string& Text, bool Record);
    void DoChange();
    std::vector<int32_t> _PropDefColWidths;
    TPropertyGridModel* FModel;
};

}  // namespace vialtro
