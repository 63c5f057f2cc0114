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

namespace vialtro {

class TInspectorPresenter;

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
    int FullHeight() const { return Rows.GridHeightEx(); }
    // Writes the editor's text through the presenter when it changed.
    void CommitCell();
    QWidget* Editor() const;

    std::function<void()> OnRowChanged;
    // Ctrl+Left (false) and Ctrl+Right (true) on a property row.
    std::function<void(bool)> OnStepItem;
    std::function<void()> OnCommitted;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // On a list value: the next value, committed.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool HandleKey(QKeyEvent* event);
    void MoveTo(int row);
    void PaintRow(class QPainter& p, int row);

    QLineEdit* FLine;
    QComboBox* FList;
    std::string FEditStart;
    bool FSyncing = false;
    const QKeyEvent* FSeenKey = nullptr;
};

}  // namespace vialtro
