#pragma once
// A dock site of its own for trying the docking core: a widget that holds a
// zone tree of dockable forms, paints their titles and splitters, runs the
// 50 ms hover timer and passes its mouse events to the tree.
#include "ui/docking/dock_site_handler.h"
#include "ui/docking/dock_tree.h"
#include "ui/docking/dockable_form_base.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace vialtro {

class TTestDockSite : public QWidget, public IDockSite, public IDockFormSite {
    Q_OBJECT
public:
    explicit TTestDockSite(QWidget* Parent = nullptr);
    ~TTestDockSite() override;

    // Docks the form (made a child of the site) beside DropForm.
    void DockForm(TDockableFormBase& Form, TAlign Align, TDockableFormBase* DropForm);
    TDockTreeEx& Tree() { return *FTree; }
    TDockSiteHandler& Handler() { return *FHandler; }
    QTimer& HotTimer() { return FHotTimer; }

    // IDockSite
    TDockRect DockClientRect() const override;
    void InvalidateSite() override { update(); }
    TDockPoint SiteClientToScreen(const TDockPoint& P) const override { return WidgetClientToScreen(*this, P); }
    TDockPoint SiteScreenToClient(const TDockPoint& P) const override { return WidgetScreenToClient(*this, P); }
    // IDockFormSite
    TDockTreeEx& SiteDockTree() override { return *FTree; }
    QWidget* SiteWidget() override { return this; }
    void InvalidateSiteRect(const QRect& R) override { update(R); }

protected:
    bool event(QEvent* E) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    std::unique_ptr<TDockTreeEx> FTree;
    std::unique_ptr<TDockSiteHandler> FHandler;
    QTimer FHotTimer;
};

}  // namespace vialtro
