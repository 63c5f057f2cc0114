#pragma once
// The named tool windows of a main window: each binds a stable name (such
// as "HorInspector") to one dockable form and to a visible flag that
// survives the form being closed or docked away. The manager turns the
// arrangement into window strings (visibility, and the docked windows of
// each dock panel in dock order) and back, and applies or takes whole dock
// layouts over the four side panels of a main window.
#include "ui/dock_layouts/dock_settings.h"

#include <QRect>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace vialtro {

class TDockableForm;
class TDockableFormBase;
class TDockableWindowManager;
class TDockPanel;

class TDockableWindow {
public:
    TDockableWindow(TDockableWindowManager& AOwner, std::string AName) : Owner(&AOwner), Name(std::move(AName)) {}
    TDockableWindowManager* Owner;
    std::string Name;
    bool Visible = false;
    QWidget* PopupParent = nullptr;  // the window it floats above; null: stays on top
    TDockableForm* Form = nullptr;

    void SetForm(TDockableForm* AForm);
    void Show();
    void Hide();
};

class TDockableWindowManager {
public:
    std::vector<std::unique_ptr<TDockableWindow>> Windows;  // in creation order; forms not owned

    TDockableWindow& NewWindow(std::string Name, QWidget* PopupParent);
    // The first window of that name (ASCII letter case ignored), or null.
    TDockableWindow* GetWindow(std::string_view Name) const;
    // The window of the form; raises "Window %s not found".
    TDockableWindow& GetWindow(const TDockableForm& Form) const;
    std::vector<TDockableWindow*> GetWindowList(std::string_view WindowString) const;
    // The windows docked in the panel (or in its tab host) in dock order.
    std::vector<TDockableWindow*> GetWindowList(const TDockPanel& Panel) const;
    static std::string GetWindowString(const std::vector<TDockableWindow*>& List);
    std::string GetVisibilityString() const;
    std::string GetDockingString(const TDockPanel& Panel) const;
    void ApplyVisibilityString(std::string_view VisibilityString);
    void ApplyDockingString(TDockPanel& Panel, std::string_view WindowString);
    void ApplyFrameSettings(const TDockSettings& DockSettings);
};

// The rectangle moved (and shrunk when needed) to lie on the screen that
// shows most of it, or on the primary screen when none does.
QRect ClampFrameToScreens(const QRect& Frame);

// Moves a top-level window, at the size it will show at, so that it is
// centred on Over (a window, or a widget inside one) and lies on a screen.
// Nothing when Over is missing or not shown.
void CentreWindowOn(QWidget& Window, const QWidget* Over);

// A main window's side of a layout: the manager and the four side panels
// (left, right, top, bottom), and the form a new tab host copies its dock
// groups from.
struct TDockLayoutSites {
    TDockableWindowManager* Manager = nullptr;
    std::array<TDockPanel*, 4> Panels{};
    const TDockableFormBase* TabTemplate = nullptr;
};

// Applies a layout: every side panel undocks its windows; visibility; per
// site the dock size, a tab host when asked for, the docked windows; the
// frames; then the visible windows are shown and the others hidden.
void ApplyDockLayout(const TDockLayoutSites& Sites, const TDockSettings& Layout);
// Applies a layout; a layout that fails to apply gives the screen's default
// layout and one log line (false then). A listed or the current layout
// applied becomes the applied one (AppliedDockSettings).
bool ApplyDockLayoutOrDefault(const TDockLayoutSites& Sites, const TDockSettings& Layout);
// Takes the arrangement into a layout (floating frames; docked windows as
// -1, -1 and their undock size).
void TakeDockLayout(const TDockLayoutSites& Sites, TDockSettings& Layout);

}  // namespace vialtro
