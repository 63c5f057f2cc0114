#pragma once
// The combo and list boxes that list works show each work with a swatch of
// its colour: the item's whole rectangle in the box's background, a swatch
// 3 pixels wide from one pixel right of the left edge and 2 pixels shorter
// than the item, and the text 6 pixels right of the left edge. The colour
// is the item's WorkColorRole data, a work colour as the catalogue keeps it
// (red in the lowest byte: 0x00BBGGRR); an item without one shows black.
#include <QStyledItemDelegate>

#include <cstdint>

class QComboBox;

namespace vialtro {

// The item data role that holds the work colour.
inline constexpr int WorkColorRole = Qt::UserRole + 77;

// The colour with its lowest and third bytes exchanged, the highest cleared.
uint32_t SwapRedBlue(uint32_t Color);
// A work colour (0x00BBGGRR) as a Qt colour.
QColor WorkQColor(uint32_t Color);

class TWorkColorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
};

// The combo box draws its list and its edit part with the swatches.
void UseWorkColors(QComboBox* Combo);
// Appends an item with its work colour.
void AddWorkItem(QComboBox* Combo, const QString& Text, uint32_t Color, const QVariant& Data = {});

}  // namespace vialtro
