/*
 * Edits the ticks and the order of a list of bands, leaving both fields alone until asked.
 * SetDataToFrame turns sfAxes into rows that each carry a pointer to their band, TBandList turns a
 * drag into a call of DropAt, and GetDataFromFrame reads the rows back into the bands. The bands
 * must outlive the rows, and SetDataToFrame must run again when the set of bands changes.
 */
#include "profile/ui/sort_axes_frame.h"

#include "core/translate.h"
#include "profile/model/line_header.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

constexpr int BandRole = Qt::UserRole;

// The list: rows dragged within it only, each drop moving the dragged row
// by the frame's rule.
class TBandList : public QTreeWidget {
public:
    TBandList(TL_SortAxesFrame& AFrame, QWidget* parent) : QTreeWidget(parent), Frame(AFrame) {}

protected:
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (event->source() != this) {
            event->ignore();
            return;
        }
        QTreeWidget::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent* event) override
    {
        if (event->source() != this) {
            event->ignore();
            return;
        }
        // With single selection the current item is the dragged row; with none the index is -1 and
        // nothing moves.
        const int from = indexOfTopLevelItem(currentItem());
        if (from >= 0)
            Frame.DropAt(from, event->position().toPoint());
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTreeWidget::resizeEvent(event);
        setColumnWidth(0, viewport()->width());
    }

private:
    TL_SortAxesFrame& Frame;
};

}  // namespace

TL_SortAxesFrame::TL_SortAxesFrame(QWidget* parent) : QFrame(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(Tr("Σειρά εμφάνισης στοιχείων πινάκων"), this);
    outer->addWidget(GroupBox1);
    auto* inner = new QVBoxLayout(GroupBox1);
    ListView1 = new TBandList(*this, GroupBox1);
    inner->addWidget(ListView1);
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({Tr("Διαθέσιμες ομάδες στοιχείων")});
    ListView1->setColumnWidth(0, 240);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setDragDropMode(QAbstractItemView::InternalMove);
    ListView1->setDefaultDropAction(Qt::MoveAction);
    ListView1->setAutoScroll(true);
    ListView1->setStyleSheet("QTreeView::item { border-bottom: 1px solid palette(mid); }");
}

void TL_SortAxesFrame::SetDataToFrame()
{
    ListView1->clear();
    Listed.clear();
    if (!sfAxes)
        return;
    // Sorts the host's list itself, not a copy, so from here on its indexes follow AxisOrder.
    sfAxes->SortByAxisOrder();
    for (size_t i = 0; i < sfAxes->Count(); ++i) {
        TLineHeader* band = sfAxes->GetItem(static_cast<int64_t>(i));
        auto* item = new QTreeWidgetItem(ListView1, {QString::fromStdString(band->AxisName)});
        // Without ItemIsDropEnabled a row cannot take another as its child, so the list stays
        // flat.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled &
                       ~Qt::ItemIsEditable);
        item->setCheckState(0, band->PrintAxis ? Qt::Checked : Qt::Unchecked);
        item->setData(0, BandRole, QVariant::fromValue(reinterpret_cast<quintptr>(band)));
        Listed.push_back(band);
    }
    ListView1->setColumnWidth(0, std::max(0, ListView1->viewport()->width() - 18));
}

void TL_SortAxesFrame::GetDataFromFrame()
{
    const auto bandAt = [this](int i) {
        return reinterpret_cast<TLineHeader*>(ListView1->topLevelItem(i)->data(0, BandRole).value<quintptr>());
    };
    // A differing count already means moved, which also keeps the loop from indexing past the end
    // of Listed.
    bool moved = static_cast<size_t>(ListView1->topLevelItemCount()) != Listed.size();
    for (int i = 0; !moved && i < ListView1->topLevelItemCount(); ++i)
        moved = bandAt(i) != Listed[static_cast<size_t>(i)];
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        TLineHeader* band = bandAt(i);
        if (!band)
            continue;
        band->PrintAxis = ListView1->topLevelItem(i)->checkState(0) == Qt::Checked;
        // Orders may have gaps, which a mere change of ticks must keep: bands A, B, C with orders
        // 0, 5, 9 stay so. Once C is dragged to the top, the rows give C 0, A 1 and B 2.
        if (moved)
            band->AxisOrder = i;
    }
}

bool TL_SortAxesFrame::DropAt(int From, const QPoint& Pos)
{
    const int count = ListView1->topLevelItemCount();
    if (From < 0 || From >= count)
        return false;
    QTreeWidgetItem* first = ListView1->topLevelItem(0);
    const int h = ListView1->visualItemRect(first).height();
    QTreeWidgetItem* target = ListView1->itemAt(Pos);
    if (!target) {
        // From 5 pixels above the list down to one row height, the topmost visible row is taken.
        if (Pos.y() >= -5 && Pos.y() <= h) {
            target = ListView1->itemAt(QPoint(0, 0));
        } else {
            // Below the last row: the nearest row above the pointer.
            for (int y = Pos.y(); !target && y > h && h > 0;) {
                // Half a row per step cannot jump over a row. With four rows 20 high, a drop at y
                // 115 tries 105, 95 and 85 and finds row 3 at 75.
                y -= h / 2;
                target = ListView1->itemAt(QPoint(Pos.x(), y));
            }
        }
    }
    if (!target)
        return false;
    const int at = ListView1->indexOfTopLevelItem(target);
    if (at == From)
        return false;
    const int insert = at + (Pos.y() > ListView1->visualItemRect(target).top() + h / 2 ? 1 : 0);
    QTreeWidgetItem* moved = ListView1->takeTopLevelItem(From);
    // Taking the row out shifts the later ones up by one. Row 1 dropped on the lower half of row 3
    // gives insert 4 and so goes in at 3; row 3 dropped on the upper half of row 1 goes in at 1
    // unchanged.
    ListView1->insertTopLevelItem(insert > From ? insert - 1 : insert, moved);
    ListView1->setCurrentItem(moved);
    return true;
}

}  // namespace vialtro
