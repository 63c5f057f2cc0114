#pragma once
// The bands of a profile-type print job as a checklist: the ticked bands
// are printed, and dragging a row sets the order in which the bands are
// stacked under the diagram. The frame edits the host's bands only when
// asked to (GetDataFromFrame) and never owns them.
#include <QFrame>
#include <QTreeWidget>

#include <vector>

class QGroupBox;

namespace vialtro {

class TLineAxesList;
class TLineHeader;

class TL_SortAxesFrame : public QFrame {
public:
    explicit TL_SortAxesFrame(QWidget* parent = nullptr);

    // Sorts sfAxes by AxisOrder and lists its bands in that order, each
    // ticked by PrintAxis.
    void SetDataToFrame();
    // Each listed band's tick into PrintAxis and, once the rows were moved,
    // its row, from 0, into AxisOrder (rows left in the order they were
    // listed keep the orders they came with).
    void GetDataFromFrame();
    // Moves row From as a drop at Pos (the list's viewport coordinates)
    // does: onto the row under Pos, after it when Pos lies in its lower
    // half. False when nothing moves.
    bool DropAt(int From, const QPoint& Pos);

    TLineAxesList* sfAxes = nullptr;  // not owned
    // The bands in the order SetDataToFrame listed them.
    std::vector<const TLineHeader*> Listed;
    QGroupBox* GroupBox1;
    QTreeWidget* ListView1;
};

}  // namespace vialtro
