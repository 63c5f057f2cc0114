#include "ui/window_helpers.h"

#include "core/shared_tools.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QToolBar>
#include <QWidget>

namespace vialtro {

namespace {

// Visible and enabled together: an action or a widget.
template <class T>
void SetShown(T* item, bool shown)
{
    item->setVisible(shown);
    item->setEnabled(shown);
}

}  // namespace

void HideMenuItem(QAction* item) { SetShown(item, false); }
void ShowMenuItem(QAction* item) { SetShown(item, true); }
void HideToolButton(QWidget* button) { SetShown(button, false); }
void HideToolBar(QToolBar* toolBar) { SetShown(toolBar, false); }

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
