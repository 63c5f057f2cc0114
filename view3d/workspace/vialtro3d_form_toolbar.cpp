// The window's tool bar in one or two rows: every button stays reachable
// on screen however narrow the window is between the main window's docks.
#include "view3d/workspace/vialtro3d_form.h"

#include <QAction>
#include <QResizeEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace vialtro {

namespace {

// The width a button takes in its bar.
int ButtonWidth(QToolBar& Bar, QAction* A)
{
    QWidget* w = Bar.widgetForAction(A);
    const int spacing = Bar.style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, &Bar);
    return (w ? w->sizeHint().width() : 0) + spacing;
}

// Commands with a picture show only the picture, wherever they are.
void ShowPictures(QToolBar& Bar)
{
    for (QAction* a : Bar.actions())
        if (!a->icon().isNull())
            if (auto* w = qobject_cast<QToolButton*>(Bar.widgetForAction(a)))
                w->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

}  // namespace

void TVialtro3dForm::resizeEvent(QResizeEvent* E)
{
    TCommonForm::resizeEvent(E);
    FitToolBars();
}

void TVialtro3dForm::FitToolBars()
{
    if (!ToolBar || !ToolBar2)
        return;
    // Every button in order with its width, wherever it stands now.
    std::vector<std::pair<QAction*, int>> buttons;
    for (QToolBar* bar : {ToolBar, ToolBar2})
        for (QAction* a : bar->actions())
            buttons.emplace_back(a, a->isVisible() ? ButtonWidth(*bar, a) : 0);
    const int frame = 2 * ToolBar->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, ToolBar) +
                      ToolBar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, ToolBar) +
                      2 * ToolBar->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, ToolBar);
    const int available = width() - frame;
    // The first row takes what fits; the rest go below.
    size_t split = buttons.size();
    int used = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        used += buttons[i].second;
        if (used > available) {
            split = i;
            break;
        }
    }
    const QList<QAction*> first = ToolBar->actions();
    if (size_t(first.size()) == split && (split == buttons.size()) == ToolBar2->actions().isEmpty())
        return;
    // Both bars refilled in order.
    for (QToolBar* bar : {ToolBar, ToolBar2})
        for (QAction* a : bar->actions())
            bar->removeAction(a);
    for (size_t i = 0; i < buttons.size(); ++i)
        (i < split ? ToolBar : ToolBar2)->addAction(buttons[i].first);
    ShowPictures(*ToolBar);
    ShowPictures(*ToolBar2);
    ToolBar2->setVisible(split < buttons.size());
}

}  // namespace vialtro
