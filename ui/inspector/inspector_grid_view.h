#pragma once
// TInspectorGridView: the inspector's value grid as the window shows it
// until the shared inspector grid is plugged in: the rows of the presenter
// in two columns (name, value), the current row with an in-place editor (a
// line for typed values, a drop-down list for a list of values), keyboard
// navigation over the selectable rows.
#include "properties/inspector_grid.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace vialtro {

class TInspectorPresenter;
class TPropertyEditor;

class TInspectorGridView : public QWidget {
    Q_OBJECT
public:
    explicit TInspectorGridView(QWidget* parent = nullptr);

    // Rows are filled by the presenter; call Sync after every fill.
    TInspectorRowList Rows;
    TInspectorPresenter* Presenter = nullptr;
    int NameWidth = 128;

    // Places the in-place editor on the current row (none without one).
    void Sync();
    // The row under a point, -1 when none; and a row's rectangle.
    int RowAt(int y) const;
    QRect RowRect(int row) const;
    // The widest integer part of each run of real values of one level,
    // into the rows' RealValueMaxWidth.
    void CalculateRealValueMaxWidths(class QPainter& p);
    // The widths the name and value columns need, measured over every row
    // (-2147483647 when there is no row to measure).
    void GetRequiredColumnWidths(int& reqWidthName, int& reqWidthValue);
    // The hint of the point: the row's property hint, or a hot button's.
    QString HintAt(const QPoint& pt);
    int FullHeight() const { return Rows.GridHeightEx(); }
    // Writes the editor's text through the presenter when it changed.
    void CommitCell();
    QWidget* Editor() const;

    std::function<void()> OnRowChanged;
    // Ctrl+Left (false) and Ctrl+Right (true) on a property row.
    std::function<void(bool)> OnStepItem;
    std::function<void()> OnCommitted;
    // The user dragged the name column's edge (the new width) or a property
    // row's bottom edge (the row and its new height).
    std::function<void(int)> OnNameWidthChanged;
    std::function<void(int, int)> OnRowSized;
    // The edit button of a dialog row (visible with its editor).
    QToolButton* EditButton() const { return FButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // On a list value: the next value, committed.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool HandleKey(QKeyEvent* event);
    void MoveTo(int row);
    void PaintRow(class QPainter& p, int row, bool last);
    // The indentation of the name cell (filled, with the left pointer and
    // the line that closes a deeper level); the rest of the cell.
    QRect DrawIndent(class QPainter& p, const QRect& cell, int row, int borders, bool highlighted);
    int IndentLevel(int row);
    void DrawButtons(class QPainter& p, const QRect& r, TRowData& data);
    // The visible, laid-out button of the row under the point, -1 when none.
    int ButtonAt(int row, const QPoint& pt);
    void CheckButtons(const QPoint& pt);

    // The row whose bottom edge lies at y (within 2 pixels), -1 when none;
    // and whether x is on the name column's edge.
    int RowEdgeAt(int y) const;
    bool OnColumnEdge(int x) const;

    QLineEdit* FLine;
    QComboBox* FList;
    // The editor whose list FList shows; its drawn entries are drawn by it.
    TPropertyEditor* FListEditor = nullptr;
    QToolButton* FButton;
    enum class TDrag { None, Column, Row } FDrag = TDrag::None;
    int FDragRow = -1;
    int FPressedRow = -1;
    const void* FLastHintElement = nullptr;
    std::string FEditStart;
    bool FSyncing = false;
    const QKeyEvent* FSeenKey = nullptr;
};

}  // namespace vialtro
