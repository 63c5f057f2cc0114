#include "ui/docking/dockable_window_manager.h"

#include "core/case_fold.h"
#include "core/log.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"

#include "ui/docking/dock_panel.h"
#include "ui/docking/dockable_form_base.h"
#include "ui/docking/dockable_tab_host_form.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace vialtro {

namespace {

int32_t DesktopWidth()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->virtualGeometry().width() : 10000;
}

}  // namespace

void TDockableWindow::SetForm(TDockableForm* AForm)
{
    Form = AForm;
    if (!Form)
        return;
    if (PopupParent) {
        // Floats above its main window.
        if (Form->isWindow() && Form->parentWidget() != PopupParent)
            Form->setParent(PopupParent, Form->windowFlags() | Qt::Tool);
    } else {
        Form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    Form->WindowManager = Owner;
    Form->Window = this;
}

void TDockableWindow::Show()
{
    Visible = true;
    if (Form)
        Form->View();
}

void TDockableWindow::Hide()
{
    Visible = false;
    if (Form)
        Form->close();
}

TDockableWindow& TDockableWindowManager::NewWindow(std::string Name, QWidget* PopupParent)
{
    Windows.push_back(std::make_unique<TDockableWindow>(*this, std::move(Name)));
    Windows.back()->PopupParent = PopupParent;
    return *Windows.back();
}

TDockableWindow* TDockableWindowManager::GetWindow(std::string_view Name) const
{
    for (const auto& w : Windows)
        if (SameTextIgnoringAsciiCase(w->Name, Name))
            return w.get();
    return nullptr;
}

TDockableWindow& TDockableWindowManager::GetWindow(const TDockableForm& Form) const
{
    for (const auto& w : Windows)
        if (w->Form == &Form)
            return *w;
    throw EDockSettingsError("Window " + Form.objectName().toStdString() + " not found");
}

std::vector<TDockableWindow*> TDockableWindowManager::GetWindowList(std::string_view WindowString) const
{
    std::vector<TDockableWindow*> list;
    for (const std::string& name : SplitWindowString(WindowString))
        if (TDockableWindow* w = GetWindow(name))
            list.push_back(w);
    return list;
}

std::vector<TDockableWindow*> TDockableWindowManager::GetWindowList(const TDockPanel& Panel) const
{
    std::vector<TDockableWindow*> list;
    const auto add = [&](TDockableFormBase* client) {
        auto* form = dynamic_cast<TDockableForm*>(client);
        if (!form)
            throw EDockSettingsError("Invalid class typecast");
        list.push_back(&GetWindow(*form));
    };
    if (TDockableTabHostForm* host = Panel.TabHost()) {
        for (int32_t i = 0; i < host->PageControl->DockClientCount(); ++i)
            add(host->PageControl->DockClient(i));
    } else {
        for (TDockableFormBase* client : Panel.DockClients())
            add(client);
    }
    return list;
}

std::string TDockableWindowManager::GetWindowString(const std::vector<TDockableWindow*>& List)
{
    std::string s;
    for (const TDockableWindow* w : List) {
        if (!s.empty())
            s += ',';
        s += w->Name;
    }
    return s;
}

std::string TDockableWindowManager::GetVisibilityString() const
{
    std::vector<TDockableWindow*> visible;
    for (const auto& w : Windows)
        if (w->Visible)
            visible.push_back(w.get());
    return GetWindowString(visible);
}

std::string TDockableWindowManager::GetDockingString(const TDockPanel& Panel) const
{
    return GetWindowString(GetWindowList(Panel));
}

void TDockableWindowManager::ApplyVisibilityString(std::string_view VisibilityString)
{
    const std::vector<TDockableWindow*> named = GetWindowList(VisibilityString);
    for (const auto& w : Windows)
        w->Visible = std::find(named.begin(), named.end(), w.get()) != named.end();
}

void TDockableWindowManager::ApplyDockingString(TDockPanel& Panel, std::string_view WindowString)
{
    const TAlign a = Panel.Align();
    const TAlign side = a == alLeft || a == alRight ? alBottom : alRight;
    for (TDockableWindow* w : GetWindowList(WindowString)) {
        if (!w->Form)
            throw EDockSettingsError("Window " + w->Name + " has no form");
        TDockableForm& form = *w->Form;
        if (form.isWindow())
            form.move(DesktopWidth(), form.y());  // no flash when made visible
        const bool wasVisible = !form.isHidden();
        form.show();
        Panel.ManualDock(form, side);
        if (TDockableTabHostForm* host = Panel.TabHost()) {
            // A page's widget is shown and hidden by its tab; a hidden window has its tab hidden.
            if (!wasVisible)
                host->PageControl->HideTab(form);
        } else {
            form.setVisible(wasVisible);
        }
    }
}

QRect ClampFrameToScreens(const QRect& Frame)
{
    const QScreen* best = nullptr;
    int64_t bestArea = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect i = s->availableGeometry().intersected(Frame);
        const int64_t area = i.isEmpty() ? 0 : int64_t(i.width()) * i.height();
        if (area > bestArea)
            best = s, bestArea = area;
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    if (!best)
        return Frame;
    const QRect g = best->availableGeometry();
    QRect r = Frame;
    r.setWidth(std::clamp(r.width(), 1, std::max(1, g.width())));
    r.setHeight(std::clamp(r.height(), 1, std::max(1, g.height())));
    r.moveLeft(std::clamp(r.left(), g.left(), g.left() + g.width() - r.width()));
    r.moveTop(std::clamp(r.top(), g.top(), g.top() + g.height() - r.height()));
    return r;
}

void CentreWindowOn(QWidget& Window, const QWidget* Over)
{
    if (!Over || !Over->isVisible())
        return;
    Window.adjustSize();
    QRect frame(QPoint(0, 0), Window.frameGeometry().size());
    frame.moveCenter(Over->isWindow() ? Over->frameGeometry().center()
                                      : QRect(Over->mapToGlobal(QPoint(0, 0)), Over->size()).center());
    Window.move(ClampFrameToScreens(frame).topLeft());
}

void TDockableWindowManager::ApplyFrameSettings(const TDockSettings& DockSettings)
{
    for (const auto& w : Windows) {
        if (!w->Form)
            continue;
        const TDockSettingsFrame& f = DockSettings.FindFrame(w->Name);
        if (w->Form->Floating()) {
            if (f.Left == -1 && f.Top == -1) {
                // No place in the layout: the size only; the form keeps the
                // place it has, or is centred on its window when it shows.
                w->Form->resize(f.Width, f.Height);
            } else {
                w->Form->setGeometry(ClampFrameToScreens(QRect(f.Left, f.Top, f.Width, f.Height)));
                w->Form->FloatPlaced = true;
            }
        } else {
            w->Form->UndockWidth = f.Width;
            w->Form->UndockHeight = f.Height;
        }
    }
}

namespace {

// A layout may name windows this main window does not have (a layout
// stored by a program with more of them): each is skipped, with one log
// line however often the layout names it.
void LogUnregisteredWindows(const TDockableWindowManager& Manager, const TDockSettings& Layout)
{
    std::vector<std::string> logged;
    const auto check = [&](std::string_view WindowString) {
        for (const std::string& name : SplitWindowString(WindowString)) {
            if (Manager.GetWindow(name) ||
                std::any_of(logged.begin(), logged.end(),
                            [&](const std::string& l) { return SameTextIgnoringAsciiCase(l, name); }))
                continue;
            logged.push_back(name);
            LogLine("Dock layout: window " + name + " is not registered, skipped");
        }
    };
    check(Layout.Visible);
    for (const TDockSettingsSite& site : Layout.Sites)
        check(site.Docked);
}

}  // namespace

void ApplyDockLayout(const TDockLayoutSites& Sites, const TDockSettings& Layout)
{
    TDockableWindowManager& m = *Sites.Manager;
    LogUnregisteredWindows(m, Layout);
    for (const auto& w : m.Windows)
        if (w->Form)
            w->Form->hide();
    for (TDockPanel* p : Sites.Panels)
        if (p)
            p->UndockControls();
    m.ApplyVisibilityString(Layout.Visible);
    for (size_t i = 0; i < Sites.Panels.size(); ++i) {
        TDockPanel* p = Sites.Panels[i];
        if (!p)
            continue;
        const TDockSettingsSite& site = Layout.Sites[i];
        p->DockSize = site.Size;
        if (site.TabHost && Sites.TabTemplate) {
            TDockableTabHostForm* host = CreateTabHostForm(*Sites.TabTemplate);
            p->ManualDock(*host, alNone);
        }
        m.ApplyDockingString(*p, site.Docked);
    }
    m.ApplyFrameSettings(Layout);
    for (const auto& w : m.Windows)
        if (w->Form && w->Visible)
            w->Form->View();
}

void TakeDockLayout(const TDockLayoutSites& Sites, TDockSettings& Layout)
{
    TDockableWindowManager& m = *Sites.Manager;
    Layout.Visible = m.GetVisibilityString();
    for (size_t i = 0; i < Sites.Panels.size(); ++i) {
        TDockPanel* p = Sites.Panels[i];
        if (!p)
            continue;
        TDockSettingsSite& site = Layout.Sites[i];
        site.TabHost = p->HostsTabHost();
        site.Size = p->DockSize;
        site.Docked = m.GetDockingString(*p);
    }
    for (const auto& w : m.Windows) {
        if (!w->Form)
            continue;
        TDockSettingsFrame& f = Layout.FindFrame(w->Name);
        if (w->Form->Floating() && w->Form->FloatPlaced) {
            const QRect g = w->Form->geometry();
            f.Left = g.left(), f.Top = g.top(), f.Width = g.width(), f.Height = g.height();
        } else if (w->Form->Floating()) {
            // Never shown floating: its size, and no place yet.
            f.Left = f.Top = -1;
            f.Width = w->Form->width();
            f.Height = w->Form->height();
        } else {
            f.Left = f.Top = -1;
            f.Width = w->Form->UndockWidth > 0 ? w->Form->UndockWidth : w->Form->width();
            f.Height = w->Form->UndockHeight > 0 ? w->Form->UndockHeight : w->Form->height();
        }
    }
}

bool ApplyDockLayoutOrDefault(const TDockLayoutSites& Sites, const TDockSettings& Layout)
{
    try {
        ApplyDockLayout(Sites, Layout);
        if (auto* v = dynamic_cast<const TVialtroDockSettings*>(&Layout)) {
            const bool listed = std::any_of(DockSettingsList.begin(), DockSettingsList.end(),
                                            [&](const auto& l) { return l.get() == v; });
            if (listed || v == CurrentDockSettings.get())
                AppliedDockSettings = const_cast<TVialtroDockSettings*>(v);
        }
        return true;
    } catch (const std::exception& e) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const std::string name =
            DefaultDockSettingsName(screen ? screen->size().width() : 1920, screen ? screen->size().height() : 1080);
        LogLine(std::string("The dock layout could not be applied (") + e.what() + "); using " + name);
        ApplyDockLayout(Sites, *MakeDefaultDockSettings(name));
        return false;
    }
}

}  // namespace vialtro
