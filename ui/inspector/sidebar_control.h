#pragma once
// TSidebarControl: the 16-pixel strip at the right of the inspector's value
// grid. Level with each row it shows the right-hand pointer of the current
// row, the selection mark the user sets by clicking, the number of objects
// that hold a property when fewer than the objects read, or a small dot
// that reacts to the mouse; its hint names the kinds behind a property.
#include <QWidget>

namespace vialtro {

class TInspectorGridView;
class TInspectorPresenter;

class TSidebarControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int StripWidth = 16;

    TSidebarControl(TInspectorGridView& editor, TInspectorPresenter& presenter, QWidget* parent = nullptr);
    // Forgets the hinted property (before every fill).
    void Clear() { FLastHintRow = -1; }
    int GetRowFromPosition(int y) const;
    // The hint of the row under the point (empty over a group).
    QString HintAt(int y) const;

    std::function<void()> OnSelectionChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void CheckButtons(const QPoint& p);

    TInspectorGridView& FEditor;
    TInspectorPresenter& FPresenter;
    int FLastHintRow = -1;
};

}  // namespace vialtro
