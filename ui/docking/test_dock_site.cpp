/*
 * Keeps dockable forms as child widgets laid out by a zone tree. DockForm adopts a form, inserts
 * its zone and lays the site out, and later shows, hides and resizes change the zones through the
 * tree. FHandler is offered the site's events before QWidget and also paints the titles and
 * splitters. Both work on the one FTree, and errors caught in the visibility, paint and resize
 * handlers are logged there.
 */
#include "ui/docking/test_dock_site.h"

#include "core/log.h"
#include "engine/colors.h"

#include <QEvent>
#include <QPainter>

namespace vialtro {

TTestDockSite::TTestDockSite(QWidget* Parent) : QWidget(Parent)
{
    // The handler keeps working on this tree, so the tree is built first; members go in reverse
    // order, so it also outlives the handler.
    FTree = std::make_unique<TDockTreeEx>(*this, DockMetrics.DockTitleSize, DockMetrics.DockSplitterSize);
    FHandler = std::make_unique<TDockSiteHandler>(*this, *FTree);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FHotTimer.setInterval(50);
    connect(&FHotTimer, &QTimer::timeout, this, [this] { FHandler->DoHotTimer(); });
    FHotTimer.start();
}

TTestDockSite::~TTestDockSite()
{
    // Forms still docked are deleted by ~QWidget, after FTree and FHandler are gone, so their
    // events are cut off from the site here.
    for (QObject* child : children())
        if (auto* form = dynamic_cast<TDockableFormBase*>(child))
            form->removeEventFilter(this);
}

void TTestDockSite::DockForm(TDockableFormBase& Form, TAlign Align, TDockableFormBase* DropForm)
{
    if (Form.parentWidget() != this)
        Form.setParent(this);
    // Show() sends ShowToParent, which eventFilter would hand to the tree before InsertControl has
    // made the zone. The filter is therefore off during the call; removing one that was never
    // installed does nothing.
    Form.removeEventFilter(this);
    Form.show();
    Form.installEventFilter(this);
    FTree->InsertControl(Form, Align, DropForm);
    FTree->ResetBounds(true);
    update();
}

TDockRect TTestDockSite::DockClientRect() const
{
    const QRect r = contentsRect();
    // Right and bottom are exclusive here: a site 300 wide gives 300, where QRect::right() would
    // give 299.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool TTestDockSite::eventFilter(QObject* Watched, QEvent* E)
{
    // A docked form that is shown or hidden gets or gives up its room.
    if (auto* form = dynamic_cast<TDockableFormBase*>(Watched); form && form->parentWidget() == this) {
        // These two events tell of the form's own state within its parent. Hiding the whole site
        // sends neither, so the zones keep their room.
        if (E->type() == QEvent::ShowToParent || E->type() == QEvent::HideToParent) {
            try {
                FTree->ControlVisibilityChanged(*form, E->type() == QEvent::ShowToParent);
            } catch (const std::exception& e) {
                LogLine(std::string("Dock site visibility: ") + e.what());
            }
            update();
        }
    }
    return QWidget::eventFilter(Watched, E);
}

bool TTestDockSite::event(QEvent* E)
{
    if (FHandler->SiteEvent(E))
        return true;
    return QWidget::event(E);
}

void TTestDockSite::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // WA_OpaquePaintEvent stops Qt from clearing the background, so the whole rectangle has to be
    // filled before the handler paints.
    p.fillRect(rect(), QColor::fromRgb(polyra::vcRGBFromTColor(static_cast<int32_t>(0xFF00000Fu))));
    try {
        FHandler->PaintSite(p);
    } catch (const std::exception& e) {
        LogLine(std::string("Dock site paint: ") + e.what());
    }
}

void TTestDockSite::resizeEvent(QResizeEvent*)
{
    try {
        FTree->ResetBounds(false);
        FTree->ResizeZones(true);
    } catch (const std::exception& e) {
        LogLine(std::string("Dock site resize: ") + e.what());
    }
}

}  // namespace vialtro
