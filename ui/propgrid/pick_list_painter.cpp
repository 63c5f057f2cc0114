#include "ui/propgrid/pick_list_painter.h"

#include "properties/general_property.h"
#include "ui/propgrid/qt_prop_canvas.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vialtro {
namespace {

// The entries of a custom-drawn pick list, painted by the cell's property at
// its list height.
class TPickListDelegate : public QStyledItemDelegate {
public:
    TPickListDelegate(QObject* parent, TGeneralProperty& property)
        : QStyledItemDelegate(parent), FProperty(property), FHeight(std::max(1, property.ListHeight()))
    {
    }
    // As wide as the entry needs to show whole (its sample and its text), at
    // least the width it is given.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QImage measure(1, 1, QImage::Format_RGB32);
        QPainter p(&measure);
        p.setFont(option.font);
        TQtPropCanvas canvas(p);
        const int w = FProperty.CustomDrawWidthOf(canvas, index.data().toString().toStdString());
        return QSize(std::max(option.rect.width(), w), FHeight);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        p->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        // An entry may change the painter's font and pen; the next one
        // starts from the list's own.
        p->save();
        {
            TQtPropCanvas canvas(*p);
            const QRect& r = option.rect;
            FProperty.ListDrawValueAt(index.row(), canvas,
                                      TPropRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, true, true);
        }
        p->restore();
    }

private:
    TGeneralProperty& FProperty;
    int FHeight;
};

}  // namespace

void SetPickListPainter(QListWidget& list, TGeneralProperty* property)
{
    QAbstractItemDelegate* old = list.itemDelegate();
    if (property && (property->GetAttributes() & paCustomDrawValue)) {
        list.setItemDelegate(new TPickListDelegate(&list, *property));
        list.setUniformItemSizes(true);
    } else {
        list.setItemDelegate(new QStyledItemDelegate(&list));
        list.setUniformItemSizes(false);
    }
    if (old && old->parent() == &list)
        old->deleteLater();
}

}  // namespace vialtro
