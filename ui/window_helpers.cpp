#include "ui/window_helpers.h"

#include "core/shared_tools.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QToolBar>
#include <QWidget>

namespace vialtro {

void HideMenuItem(QAction* item)
{
    item->setVisible(false);
    item->setEnabled(false);
}

void ShowMenuItem(QAction* item)
{
    item->setVisible(true);
    item->setEnabled(true);
}

void HideToolButton(QWidget* button)
{
    button->setVisible(false);
    button->setEnabled(false);
}

void HideToolBar(QToolBar* toolBar)
{
    toolBar->setVisible(false);
    toolBar->setEnabled(false);
}

void RotateBitmap(QImage& bitmap, int angle)
{
    if (angle != 90 && angle != 180)
        return;
    const QImage copy = bitmap.copy();
    const int w = copy.width(), h = copy.height();
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int x = angle == 90 ? h - 1 - j : w - 1 - i;
            const int y = angle == 90 ? i : j;
            if (x >= 0 && x < w && y >= 0 && y < h)
                bitmap.setPixel(x, y, copy.pixel(i, j));
        }
    }
}

void PrepareColorCombo(QComboBox* combo, bool withExtraItem)
{
    combo->clear();
    const size_t count = DrawingColors.size() + (withExtraItem ? 2 : 1);
    for (size_t i = 0; i < count; ++i)
        combo->addItem(QString());
}

}  // namespace vialtro
