/*
 * Paints works with their colour swatches in two places, the rows of an open list and the closed
 * combo box. The delegate handles the rows and an event filter handles the closed box; both read
 * the colour from the item's role data and pass it to one shared painter, so the two look alike.
 * UseWorkColors attaches both to a combo, and AddWorkItem stores the colour they read.
 */
#include "ui/controls/work_color_delegate.h"

#include "engine/colors.h"

#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace vialtro {

// The mask clears the highest byte whatever the exchange leaves there: red as a work colour,
// 0x000000FF, becomes 0x00FF0000.
uint32_t SwapRedBlue(uint32_t Color) { return polyra::vcSwapRedBlue(Color) & 0x00FFFFFFu; }

QColor WorkQColor(uint32_t Color) { return QColor::fromRgb(SwapRedBlue(Color)); }

namespace {

// The item's rectangle, swatch and text; Edit: the combo's edit part, whose
// text stands one pixel lower.
void PaintWorkItem(QPainter& p, const QRect& r, const QBrush& background, const QColor& textColor, uint32_t color,
                   const QString& text, bool Edit, const QFont& font)
{
    p.save();
    p.fillRect(r, background);
    // A row 18 pixels high gets a swatch of 3 by 16; the lower bound keeps the height from going
    // negative in a tiny row.
    p.fillRect(QRect(r.left() + 1, r.top() + 1, 3, std::max(0, r.height() - 2)), WorkQColor(color));
    p.setPen(textColor);
    p.setFont(font);
    p.drawText(QRect(r.left() + 6, r.top() + (Edit ? 1 : 0), std::max(0, r.width() - 6), r.height()),
               Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
}

// A combo box whose edit part shows the current work with its swatch.
class TWorkColorCombo : public QObject {
public:
    using QObject::QObject;
    // Replaces the combo's own painting: true stops the paint event here, while false lets other
    // events through untouched.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* combo = qobject_cast<QComboBox*>(Watched);
        if (!combo || Event->type() != QEvent::Paint)
            return false;
        QStylePainter p(combo);
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.currentText.clear();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        const int i = combo->currentIndex();
        // With no current item the index is -1, and just the empty frame is drawn.
        if (i >= 0) {
            const QVariant c = combo->itemData(i, WorkColorRole);
            PaintWorkItem(p, field, opt.palette.base(), opt.palette.text().color(), c.isValid() ? c.toUInt() : 0,
                          combo->itemText(i), true, combo->font());
        }
        return true;
    }
};

}  // namespace

void TWorkColorDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    const bool selected = Option.state & QStyle::State_Selected;
    const QVariant c = Index.data(WorkColorRole);
    PaintWorkItem(*Painter, Option.rect, selected ? Option.palette.highlight() : Option.palette.base(),
                  selected ? Option.palette.highlightedText().color() : Option.palette.text().color(),
                  c.isValid() ? c.toUInt() : 0, Index.data(Qt::DisplayRole).toString(), false, Option.font);
}

void UseWorkColors(QComboBox* Combo)
{
    // The combo is the parent of both helpers and deletes them with itself; setItemDelegate alone
    // would not take ownership.
    Combo->setItemDelegate(new TWorkColorDelegate(Combo));
    Combo->installEventFilter(new TWorkColorCombo(Combo));
}

void AddWorkItem(QComboBox* Combo, const QString& Text, uint32_t Color, const QVariant& Data)
{
    Combo->addItem(Text, Data);
    Combo->setItemData(Combo->count() - 1, Color, WorkColorRole);
}

}  // namespace vialtro
