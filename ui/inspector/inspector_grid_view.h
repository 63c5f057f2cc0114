#pragma once
// TInspectorGridView: the inspector window's value grid. The value grid of
// ui/propgrid configured as the inspector uses it, filled by the presenter,
// its cells painted from the presenter's style (indentation, pointers,
// group gradients, read-only and highlighted colours, aligned decimals),
// its editor's commits, pick lists, dialog button, toggles and hints
// passed to the presenter, and the inspector's keys: selectable rows only,
// Ctrl+Up/Down within the owner's group, Ctrl+Left/Right to the previous
// or next object, Alt+Left/Right through a list's values.
#include "ui/propgrid/value_list_editor.h"

#include <functional>

namespace vialtro {

class TInspectorPresenter;
class TPropertyEditor;

class TInspectorGridView : public propgrid::TValueListEditor {
    Q_OBJECT
public:
    explicit TInspectorGridView(QWidget* parent = nullptr);

    TInspectorPresenter* Presenter = nullptr;
    // The name column's width; Sync gives it to the grid.
    int NameWidth = 128;

    // After every fill: the name column's width, the editor on the current
    // row, a repaint.
    void Sync();
    // The row under a point, -1 when none; and a row's rectangle.
    int RowAt(int y) const;
    QRect RowRect(int row) const { return GetRowRect(row); }
    int FullHeight() const { return GridHeightEx(); }
    // The in-place editor while it shows, else nothing.
    QWidget* Editor() const;
    void Clear() override;

    std::function<void()> OnRowChanged;
    // Ctrl+Left (false) and Ctrl+Right (true) on a property row.
    std::function<void(bool)> OnStepItem;
    std::function<void()> OnCommitted;
    // The user dragged the name column's edge (the new width) or a property
    // row's bottom edge (the row and its new height).
    std::function<void(int)> OnNameWidthChanged;
    std::function<void(int, int)> OnRowSized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void ClickButton(int row, int index) override;

private:
    bool HandleKey(QKeyEvent& event);
    void MoveTo(int row);
    // Writes the current cell's text through the presenter.
    void CommitEdited(int row);
    void PaintCell(class QPainter& p, int row, const QRect& r, bool last);
    // The indentation of the name cell (filled, with the left pointer and
    // the line that closes a deeper level); the rest of the cell.
    QRect DrawIndent(class QPainter& p, const QRect& cell, int row, int borders, bool highlighted);
    int IndentLevel(int row);

    // Counts the fills, to tell whether a commit filled the grid again.
    int FFills = 0;
    bool FMeasured = false;
};

}  // namespace vialtro
