#include "ui/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace vialtro {

namespace {

// The window's frame around its client area; a window not yet framed by
// the window manager is given a title bar and thin edges.
QMargins FrameMargins(const QWidget& Window)
{
    const QRect frame = Window.frameGeometry(), client = Window.geometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
    if (!known.isNull())
        return known;
    const int edge = 4;
    const int title = Window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Window) + edge;
    return {edge, title, edge, edge};
}

class TScreenFitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(Watched); dialog && dialog->isWindow())
                FitIntoScreen(*dialog);
        return QObject::eventFilter(Watched, Event);
    }
};

// A scroll area that asks for its page's whole size: it scrolls only where
// the window cannot be that large.
class TScrolledPage : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const QWidget* page = widget();
        if (!page)
            return QScrollArea::sizeHint();
        const int f = 2 * frameWidth();
        return page->sizeHint().expandedTo(page->minimumSizeHint()).expandedTo(page->minimumSize()) + QSize(f, f);
    }
    QSize minimumSizeHint() const override
    {
        const QWidget* page = widget();
        if (!page)
            return QScrollArea::minimumSizeHint();
        // As wide as the page needs (with room for the scroll bar), as low
        // as a few rows.
        const int f = 2 * frameWidth();
        const int bar = verticalScrollBar()->sizeHint().width();
        const QSize least = page->minimumSizeHint().expandedTo(page->minimumSize());
        return {least.width() + bar + f, std::min(least.height(), 120) + f};
    }
};

}  // namespace

void FitIntoScreen(QWidget& Window)
{
    QScreen* screen = Window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins m = FrameMargins(Window);
    const QSize room(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
    Window.ensurePolished();
    QSize size = Window.size();
    if (!Window.testAttribute(Qt::WA_Resized) && Window.layout())
        size = Window.sizeHint().expandedTo(Window.minimumSizeHint());
    const QSize fitted = size.boundedTo(room).expandedTo(Window.minimumSize());
    if (fitted != Window.size())
        Window.resize(fitted);
    // Inside the area, frame and all.
    QRect frame(Window.pos(), Window.size().grownBy(m));
    if (!area.contains(frame)) {
        const int x = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
        const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
        Window.move(x, y);
    }
}

void InstallScreenFit()
{
    static TScreenFitFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new TScreenFitFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

QScrollArea* ScrolledPage(QWidget* Page)
{
    auto* area = new TScrolledPage;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(Page);
    // The page shows on what lies behind the area, as it did without it.
    area->viewport()->setAutoFillBackground(false);
    Page->setAutoFillBackground(false);
    area->setObjectName(Page->objectName() + "Scroll");
    return area;
}

void WidenForScrolledPages(QWidget& Window)
{
    // Measured as the style will show them.
    Window.ensurePolished();
    int more = 0;
    for (const QScrollArea* area : Window.findChildren<QScrollArea*>()) {
        if (!area->widgetResizable() || !area->widget())
            continue;
        // Rows just shown count, not the measure cached before.
        if (QLayout* rows = area->widget()->layout())
            rows->invalidate();
        const int wants = area->widget()->sizeHint().width() + area->verticalScrollBar()->sizeHint().width() +
                          2 * area->frameWidth();
        // On a page of a tab set the area also has the room a wider page
        // of the set gives it.
        int room = area->sizeHint().width();
        for (const QWidget* w = area; w && w != &Window; w = w->parentWidget())
            if (const auto* tabs = qobject_cast<const QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
                int widest = 0;
                for (int i = 0; i < tabs->count(); ++i)
                    widest = std::max(widest, tabs->widget(i)->sizeHint().width());
                room += widest - w->sizeHint().width();
                break;
            }
        more = std::max(more, wants - room);
    }
    const QSize hint = Window.sizeHint();
    Window.resize(std::max(Window.width(), hint.width() + more), std::max(Window.height(), hint.height()));
}

}  // namespace vialtro
