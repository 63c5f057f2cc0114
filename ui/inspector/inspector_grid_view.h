#pragma once
// TInspectorGridView: the inspector window's value grid. The value grid of
// ui/propgrid configured as the inspector uses it, filled by the presenter,
// its cells painted from the presenter's style (indentation, pointers,
// group gradients, read-only and highlighted colours, aligned decimals),
// its editor's commits, pick lists, dialog button, toggles and hints
// passed to the presenter, and the inspector's keys: selectable rows only,
// Ctrl+Up/Down within the owner's group, Ctrl+Left/Right to the previous
// or next object, Alt+Left/Right through a list's values.
#include "ui/painted_texts.h"
#include "ui/propgrid/value_list_editor.h"

#include <functional>
#include <map>
#include <string>

namespace vialtro {

class TInspectorPresenter;
class TPropertyEditor;

class TInspectorGridView : public propgrid::TValueListEditor, public IPaintedTexts {
    Q_OBJECT
public:
    explicit TInspectorGridView(QWidget* parent = nullptr);

    TInspectorPresenter* Presenter = nullptr;
    // The name column's width; Sync gives it to the grid. Where the names
    // painted need more and the grid has room beside the values', the
    // column shows wider until the user drags its edge.
    int NameWidth = 128;
    // The names of the property rows shown, each in its cell.
    std::vector<TPaintedText> PaintedTexts() const override;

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

    // The name column's width for the rows painted last and the grid's
    // width: NameWidth, or wider where fewer names and values are cut so,
    // the values keeping a third of the grid.
    int FittedNameWidth();
    // Gives a property row whose name was painted cut the height of two
    // lines, and its own height again once the name fits on one; whether a
    // row changed.
    bool WrapCutNames();
    // Whether the name broken between words takes at most two lines of the
    // width.
    bool FitsTwoLines(const std::string& Name, int Width) const;
    // The name column's width that shows the row's name on two lines; the
    // largest int where names do not wrap or the name cannot.
    int TwoLineWidth(const TRowData& Data);
    // The narrowest text widths of the names on two lines (-1: never).
    std::map<std::string, int> FTwoLineWidths;
    // The rows made taller for their names, with their own heights.
    std::map<int, int> FWrapped;
    // The user dragged the name column's edge: it keeps that width.
    bool FNamesDragged = false;
    // Counts the fills, to tell whether a commit filled the grid again.
    int FFills = 0;
    bool FMeasured = false;
};

}  // namespace vialtro
