#pragma once
// A form that docks into the program's dock sites and shows, while docked,
// a title strip painted by the site with a row of small title buttons.
// TDockableForm is the ordinary dockable window: it answers its title
// buttons (system menu, close, maximise, minimise) through the site's zone
// tree.
#include "ui/docking/dock_common.h"
#include "ui/docking/dock_tree.h"

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QMenu;

namespace vialtro {

class TDockableFormBase;
class TDockableWindow;
class TDockableWindowManager;

// What a docked form asks of the dock site that holds it.
class IDockFormSite {
public:
    virtual ~IDockFormSite() = default;
    virtual TDockTreeEx& SiteDockTree() = 0;
    virtual QWidget* SiteWidget() = 0;
    // Repaint part of the site (no erase).
    virtual void InvalidateSiteRect(const QRect& R) = 0;
    // Takes a docked form out of the site (it stays a child until reparented).
    virtual void UndockForm(TDockableFormBase& Form);
};

// Which standard title buttons a form has: bit 0 system, 1 close, 2
// maximise, 3 minimise, 4 maximise panel.
using TDockButtonTags = std::set<int32_t>;

class TDockableFormBase : public QWidget, public IDockClient {
    Q_OBJECT
public:
    explicit TDockableFormBase(QWidget* Parent = nullptr);
    ~TDockableFormBase() override;

    uint8_t DockGroup = 0;
    std::set<uint8_t> DockGroupSet;
    int32_t DockGroupId = 0;
    bool DockActive = false;
    QRect TitleRect;
    THotInfo TitleHotInfo;
    QRect CaptionRect;
    std::vector<std::unique_ptr<TDockButton>> DockButtons;
    bool AllowDrag = true, UndockOnDblClick = false;
    std::function<void(TDockableFormBase&)> OnCaptionClick, OnCaptionDblClick;
    TDockButton *bnSystem = nullptr, *bnClose = nullptr, *bnMaximize = nullptr, *bnMinimize = nullptr,
                *bnMaximizePanel = nullptr;

    TDockButton& AddDockButton();
    void SetDockButtonTags(const TDockButtonTags& Tags);
    const TDockButtonTags& DockButtonTags() const { return FDockButtonTags; }
    TDockButton& GetDockButtonFromTag(int32_t Tag);
    TDockButton* GetDockButtonFromPos(const QPoint& Pos);
    void UpdateDockButtons(TDockZoneEx& Zone);
    void UpdateDockButtonBounds(TDockZoneEx& Zone);
    void UpdateDockButtonState(const QPoint& MousePos);
    void ClearDockButtonState();
    void DoHotTimer();
    // The title shows the form active (bold caption) or not, the hover
    // fade cleared, the host site repainted. The focus entering the form
    // activates it, leaving it deactivates it.
    void SetDockActive(bool Active);

    // The site that holds the form, or null when floating.
    IDockFormSite* HostSite() const;
    // Takes the form out of its dock site or tab host; it is then a hidden
    // tool window over the window it belongs to (FloatParent).
    void Undock();
    // Undocks and shows the form as a floating tool window at that screen rectangle.
    void ManualFloat(const QRect& ScreenRect);
    // The screen rectangle the form floats at when undocked from where it
    // sits: the top-left of its zone, its undock size.
    QRect FloatRect() const;
    bool Floating() const { return isWindow(); }
    // The window a floating form belongs to (null: none).
    virtual QWidget* FloatParent() const { return nullptr; }
    // The size the form takes when it floats next.
    int32_t UndockWidth = 0, UndockHeight = 0;
    // The form has a floating place of its own: one a layout gave it, one
    // the user dragged it to, or the one it had when it last showed
    // floating. A floating form without one is centred on its window when
    // it shows.
    bool FloatPlaced = false;
    TDockZoneEx* GetZone() const;

    // IDockClient
    bool DockVisible() const override { return !isHidden(); }
    TDockRect DockBounds() const override;
    void SetDockBounds(const TDockRect& R) override;
    void SetDockOrientation(TDockOrientation Value) override { FDockOrientation = Value; }
    TDockOrientation DockOrientation() const override { return FDockOrientation; }
    void UpdateDockBounds(TDockZoneEx& Zone) override;
    int32_t DockButtonAt(int32_t X, int32_t Y) const override;

    // Called by the dock machinery around a drag of the form by its title and
    // around docking or floating it (the platform's start-dock, end-dock and
    // dock handling).
    virtual void DragStarts() {}
    virtual void DragEnds() {}
    virtual void DockingStarts() {}
    virtual void DockingEnds() {}
    // Docking notifications that a hosting form passes on to its hosted forms.
    virtual void HostDockStart() {}
    virtual void HostDockEnd() {}
    virtual void DockStart() {}
    virtual void DockEnd() {}

    virtual void dbSystemClick(TDockButton&) {}
    virtual void dbCloseClick(TDockButton&) {}
    virtual void dbMaximizeClick(TDockButton&) {}
    virtual void dbMinimizeClick(TDockButton&) {}
    virtual void dbRestoreClick(TDockButton&) {}
    virtual void dbMaximizePanelClick(TDockButton&) {}

private:
    void FocusChanged(QWidget* Old, QWidget* Now);
    void InvalidateTitle(const QRect& R);
    TDockButtonTags FDockButtonTags;
    TDockOrientation FDockOrientation = doNoOrient;
    QMetaObject::Connection FFocusConnection;
};

// DockingStarts of a form on creation, DockingEnds when the scope is left
// (also by an exception).
class TDockingScope {
public:
    explicit TDockingScope(TDockableFormBase& Form) : FForm(Form) { FForm.DockingStarts(); }
    ~TDockingScope();
    TDockingScope(const TDockingScope&) = delete;
    TDockingScope& operator=(const TDockingScope&) = delete;

private:
    TDockableFormBase& FForm;
};

class TDockableForm : public TDockableFormBase {
    Q_OBJECT
public:
    explicit TDockableForm(QWidget* Parent = nullptr);
    ~TDockableForm() override;
    bool ShowNoActivate = false;
    // The named window of the form and its manager (null when none).
    TDockableWindowManager* WindowManager = nullptr;
    TDockableWindow* Window = nullptr;

    // Shows the form, without activation when ShowNoActivate; a floating
    // form without a place of its own first goes to PlaceFloating.
    void MakeVisible();
    // Centres the floating form on its window (FloatParent), or on the
    // available area of the screen without one, kept on a screen; the form
    // then has its place.
    void PlaceFloating();
    // Brings the form into view: its dock panel is opened, its tab shown.
    void View();
    // The same for the program rather than the user (a panel that follows
    // the selection, the forms of a work window shown again with it): a
    // floating form comes up without taking the keyboard from the window
    // the user works in.
    void ViewWithoutActivating();
    // alNone when floating; else the nearer end of the host panel's axis.
    TAlign GetDockEdge(const QPoint& MousePos) const;
    void dbMaximizePanelClick(TDockButton& Button) override;
    // The popup parent of the form's named window.
    QWidget* FloatParent() const override;

    void dbSystemClick(TDockButton& Button) override;
    void dbCloseClick(TDockButton& Button) override;
    void dbMaximizeClick(TDockButton& Button) override;
    void dbMinimizeClick(TDockButton& Button) override;
    void dbRestoreClick(TDockButton& Button) override;
    // The system menu as last built (for callers and tests).
    QMenu* SystemMenu() const { return FSystemMenu; }
    // Where the system menu of the button opens, in site coordinates.
    QPoint SystemMenuPoint(const TDockButton& Button, bool& AlignRight) const;

protected:
    // A closed form marks its named window not visible.
    void closeEvent(QCloseEvent* E) override;

private:
    void BuildSystemMenu();
    QMenu* FSystemMenu = nullptr;
};

// The drop zone of a point in a form's client area: fifths at the sides
// (top and bottom widened to the full width) and the centre.
TAlign GetZoneDockAlign(const QSize& Client, const QPoint& P, QRect& Zone);
// Whether a dragged form may drop on a form at a point: the dock group test,
// then any zone in a dock panel, a tab host only in the centre.
bool DockableFormAcceptsDrop(const TDockableFormBase& Target, const TDockableFormBase& Dragged, bool DraggedIsTabHost,
                             bool TargetInPanel, TAlign Zone);

}  // namespace vialtro
