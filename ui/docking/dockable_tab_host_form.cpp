#include "ui/docking/dockable_tab_host_form.h"

#include "ui/docking/dock_panel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

namespace vialtro {

TDockablePageControl::TDockablePageControl(TDockableTabHostForm& Host) : QTabWidget(&Host), FHost(Host)
{
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this] { FHost.TabHostChange(); });
}

TDockableFormBase* TDockablePageControl::DockClient(int32_t Index) const
{
    return dynamic_cast<TDockableFormBase*>(widget(Index));
}

void TDockablePageControl::DockClient(TDockableFormBase& Form)
{
    if (IDockFormSite* site = Form.HostSite())
        site->UndockForm(Form);
    const int index = addTab(&Form, Form.windowTitle());
    Form.installEventFilter(this);
    setTabVisible(index, true);
    setCurrentIndex(index);
    SetTabVisibility();
    FHost.TabHostChange();
}

void TDockablePageControl::RemoveDockClient(TDockableFormBase& Form)
{
    const int index = indexOf(&Form);
    if (index < 0)
        return;
    Form.removeEventFilter(this);
    removeTab(index);
    Form.setParent(nullptr);
    SetTabVisibility();
    if (VisibleDockClientCount() == 0)
        QMetaObject::invokeMethod(&FHost, [host = &FHost] {
            // A tab shown again in the meantime keeps the host.
            if (host->PageControl->VisibleDockClientCount() == 0)
                host->RequestClose();
        }, Qt::QueuedConnection);
}

int32_t TDockablePageControl::VisibleDockClientCount() const
{
    int32_t n = 0;
    for (int i = 0; i < count(); ++i)
        n += isTabVisible(i);
    return n;
}

void TDockablePageControl::ShowTab(TDockableFormBase& Form)
{
    const int index = indexOf(&Form);
    if (index < 0)
        return;
    setTabVisible(index, true);
    setCurrentIndex(index);
    SetTabVisibility();
    FHost.TabHostChange();
}

void TDockablePageControl::HideTab(TDockableFormBase& Form)
{
    const int index = indexOf(&Form);
    if (index < 0)
        return;
    setTabVisible(index, false);
    SetTabVisibility();
    FHost.TabHostChange();
}

int32_t TDockablePageControl::GetPageIndexFromTabIndex(int32_t TabIndex) const
{
    int32_t visible = 0;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i) && visible++ == TabIndex)
            return i;
    return -1;
}

void TDockablePageControl::CloseTabs()
{
    std::vector<TDockableFormBase*> forms;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i))
            if (TDockableFormBase* f = DockClient(i))
                forms.push_back(f);
    for (TDockableFormBase* f : forms)
        f->close();
}

void TDockablePageControl::SetTabVisibility() { tabBar()->setVisible(VisibleDockClientCount() > 1); }

bool TDockablePageControl::eventFilter(QObject* Watched, QEvent* E)
{
    if (Watched == tabBar() && E->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(E);
        if (m->button() == Qt::MiddleButton) {
            const int tab = tabBar()->tabAt(m->pos());
            if (tab >= 0) {
                if (TDockableFormBase* f = DockClient(tab))
                    f->close();
                return true;
            }
        }
    }
    // A form on a page that closes takes its tab with it.
    if (E->type() == QEvent::Close) {
        if (auto* form = dynamic_cast<TDockableFormBase*>(Watched); form && indexOf(form) >= 0) {
            QMetaObject::invokeMethod(this, [this, form] {
                const int index = indexOf(form);
                if (index < 0)
                    return;
                setTabVisible(index, false);
                SetTabVisibility();
                FHost.TabHostChange();
            }, Qt::QueuedConnection);
        }
    }
    return QTabWidget::eventFilter(Watched, E);
}

// ---------------------------------------------------------------------------

TDockableTabHostForm::TDockableTabHostForm(QWidget* Parent) : TDockableFormBase(Parent)
{
    PageControl = new TDockablePageControl(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl);
    AllowDrag = false;
    UndockOnDblClick = false;
    SetDockButtonTags({0, 1});
    resize(643, 341);
    setWindowTitle("DockableTabFormRes");
}

void TDockableTabHostForm::DockToPageControl(TDockableFormBase& Control)
{
    if (auto* other = dynamic_cast<TDockableTabHostForm*>(&Control)) {
        while (other->PageControl->DockClientCount() > 0) {
            TDockableFormBase* f = other->PageControl->DockClient(0);
            other->PageControl->RemoveDockClient(*f);
            PageControl->DockClient(*f);
        }
        return;
    }
    PageControl->DockClient(Control);
}

void TDockableTabHostForm::UndockControls()
{
    while (PageControl->DockClientCount() > 0)
        PageControl->RemoveDockClient(*PageControl->DockClient(0));
}

void TDockableTabHostForm::TabHostChange()
{
    const int index = PageControl->currentIndex();
    if (index < 0 || !PageControl->isTabVisible(index)) {
        // The active page is gone: another visible one, or none and the host closes.
        const int next = PageControl->GetPageIndexFromTabIndex(0);
        if (next >= 0) {
            PageControl->setCurrentIndex(next);
            return;
        }
        setWindowTitle("<None>");
        QMetaObject::invokeMethod(this, [this] {
            if (PageControl->VisibleDockClientCount() == 0)
                RequestClose();
        }, Qt::QueuedConnection);
    } else {
        setWindowTitle(PageControl->widget(index)->windowTitle());
    }
    if (IDockFormSite* site = HostSite())
        site->InvalidateSiteRect(site->SiteWidget()->rect());
}

bool TDockableTabHostForm::TabHostDockOver(const TDockableFormBase& Dragged) const
{
    return dynamic_cast<const TDockableForm*>(&Dragged) && DockGroupSet.count(Dragged.DockGroup) &&
           Dragged.DockGroupId == DockGroupId;
}

bool TDockableTabHostForm::RequestClose()
{
    if (PageControl->VisibleDockClientCount() > 0) {
        // Closing the host closes its forms; the host itself stays until they are gone.
        PageControl->CloseTabs();
        return false;
    }
    // In a dock panel the host stays docked while hidden (its panel
    // collapses); elsewhere it leaves its site.
    IDockFormSite* site = HostSite();
    if (site && !dynamic_cast<TDockPanel*>(site))
        site->UndockForm(*this);
    hide();
    if (PageControl->DockClientCount() == 0)
        deleteLater();
    return true;
}

void TDockableTabHostForm::closeEvent(QCloseEvent* E)
{
    if (RequestClose())
        E->accept();
    else
        E->ignore();
}

TDockableTabHostForm* CreateTabHostForm(const TDockableFormBase& Template)
{
    auto* host = new TDockableTabHostForm(nullptr);
    host->setWindowFlags(Qt::Tool);
    host->DockGroup = Template.DockGroup;
    host->DockGroupSet = Template.DockGroupSet;
    host->DockGroupId = Template.DockGroupId;
    const QScreen* screen = QGuiApplication::primaryScreen();
    host->move(screen ? screen->virtualGeometry().width() : 10000, host->y());
    host->show();
    return host;
}

}  // namespace vialtro
