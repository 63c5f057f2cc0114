#pragma once
// The dock site of the program: a borderless panel with its own zone tree
// and its own splitter beside it. A side panel shows itself when the first
// window docks and collapses to nothing when the last one leaves; its
// splitter's button minimises and restores it; a centre panel maximises by
// minimising its neighbours. A panel that holds a tab host takes further
// windows as tabs. Only the dockable windows of the panel's dock groups and
// of its creating window (DockGroupId) may dock.
//
// The creator sets the parent, dock groups, DockGroupId, alignment, name and
// size (0 for a collapsed side panel), optionally OnRestore, then calls
// CreateSplitter; a centre panel gets its four AdjacentSites last.
#include "ui/docking/dock_site_handler.h"
#include "ui/docking/dock_tree.h"
#include "ui/docking/dockable_form_base.h"
#include "ui/docking/splitter_ex.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace vialtro {

class TDockableTabHostForm;

// A panel that paints only the background around its children.
class TTransparentPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The drop place of a point in a panel (panel coordinates), by the rules of
// a dock panel: an empty panel takes the whole of B, one window gives
// thirds along the panel's axis (the middle one makes tabs), two or more
// halves; every area is widened by 10 pixels for the test. alNone with an
// empty DockRect when the point is in no area.
TAlign ComputeDockingArea(TAlign PanelAlign, const QRect& B, int32_t DockedCount, bool HoldsTabHost,
                          const QPoint& MousePos, QRect& DockRect);

// The thickness of a dock panel's splitter at a panel's pixels per inch.
int32_t DockPanelSplitterThickness(int32_t PPI);

class TDockPanel : public TTransparentPanel, public IDockSite, public IDockFormSite, public IDockSplitterPanel,
                   public IDockDropTarget {
    Q_OBJECT
public:
    explicit TDockPanel(QWidget* Parent);
    ~TDockPanel() override;

    uint8_t DockGroup = 0;
    std::set<uint8_t> DockGroupSet;
    int32_t DockGroupId = 0;
    int32_t DockSize = 0;  // the size to show with; 0 until the panel first collapses
    int32_t DockInitSize = 0;  // used while DockSize is 0; 0 means a quarter of the parent
    TAlign DockAlign = alNone;  // chosen by the last dock-over; alCustom docks as a tab
    TDockSplitter* DockSplitter = nullptr;
    std::array<QWidget*, 4> AdjacentSites{};
    std::function<void(TDockPanel&)> OnRestore;

    TAlign Align() const;
    void SetAlign(TAlign A);
    void CreateSplitter();
    // Panel coordinates; raises "This should never happen" for an unaligned panel.
    TAlign ComputeDockingRect(QRect& DockRect, const QPoint& MousePos) const;
    int32_t GetDockSize() const;
    void UpdatePanelState(bool MakeVisible, TDockableFormBase* Client);
    // Set once the user drags the panel's splitter: from then on the panel
    // keeps the size the user gave it.
    bool UserSized = false;
    // A top or bottom panel that shows Form (docked in it or as a tab of
    // its tab host) grows so that Form gets the height it needs
    // (IDockedHeight), at most half of the panel's parent; it never shrinks
    // here, and a panel the user sized, a minimised or a collapsed one
    // keeps its size.
    void FitShownClient(TDockableFormBase& Form);

    bool PanelGetSiteInfo(const TDockableFormBase& Client) const;
    // Dock-over at a panel point: sets DockAlign and the proposed rectangle
    // (panel coordinates). False for a refused window or a point outside
    // every drop area.
    bool PanelDockOver(const TDockableFormBase& Source, const QPoint& P, QRect& DockRect);
    bool PanelUndock(const TDockableFormBase& Client) const;
    // Docks the form by DockAlign (alNone: beside DropOn with Align); a
    // ScreenRect gives the form its bounds until the tree lays it out.
    void DockClient(TDockableFormBase& Form, TAlign Align = alNone, TDockableFormBase* DropOn = nullptr,
                    const QRect* ScreenRect = nullptr);
    // The program's ManualDock into the panel.
    void ManualDock(TDockableFormBase& Form, TAlign Align);

    bool HostsTabHost() const;
    TDockableTabHostForm* TabHost() const;
    const std::vector<TDockableFormBase*>& DockClients() const { return FDockClients; }
    int32_t VisibleDockClientCount() const;
    void UndockControls();

    void ClearDockButtonState();
    void UpdateDockButtonState(const QPoint& MousePos);
    void DoHotTimer();

    bool IsMinimized() const;
    void Minimize() override;
    void Restore() override;
    bool HasExtent() const override { return !IsMinimized(); }
    void Expand();
    void Collapse();
    bool GetMaximizeState() const;
    void MaximizeRestore();
    TAlign GetDockEdge(const QPoint& MousePos) const;

    TDockZoneEx* GetControlZone(TDockableFormBase& Control) const;
    void SetControlSize(TDockableFormBase& Control, int32_t Size);
    void ResizeControls(bool UseRatios);
    TDockTreeEx& Tree() { return *FTree; }
    TDockSiteHandler& Handler() { return *FHandler; }

    // IDockSite
    TDockRect DockClientRect() const override;
    void InvalidateSite() override { update(); }
    TDockPoint SiteClientToScreen(const TDockPoint& P) const override { return WidgetClientToScreen(*this, P); }
    TDockPoint SiteScreenToClient(const TDockPoint& P) const override { return WidgetScreenToClient(*this, P); }
    // IDockFormSite
    TDockTreeEx& SiteDockTree() override { return *FTree; }
    QWidget* SiteWidget() override { return this; }
    void InvalidateSiteRect(const QRect& R) override { update(R); }
    void UndockForm(TDockableFormBase& Form) override;
    // IDockDropTarget. A dock-over first proposes the tree's place beside
    // the docked window under the pointer, at its edge nearer the pointer
    // (PositionDockRect); the panel's own drop areas then replace it.
    bool DockOver(TDockableFormBase& Form, const QPoint& Global, QRect& ScreenRect) override;
    void DockDrop(TDockableFormBase& Form) override;
    // The last dock-over's drop window, its side and the rectangle proposed (screen).
    TDockableFormBase* DragDropOn() const { return FDragDropOn; }
    TAlign DragDropAlign() const { return FDragDropAlign; }
    const QRect& DragDockRect() const { return FDragDockRect; }

protected:
    bool event(QEvent* E) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    void DoRemoveDockClient(TDockableFormBase& Form);
    void SetExtent(int32_t Size);
    int32_t Extent() const;
    void Realign();
    void BringWindowToFront();

    std::unique_ptr<TDockTreeEx> FTree;
    std::unique_ptr<TDockSiteHandler> FHandler;
    std::vector<TDockableFormBase*> FDockClients;
    QPointer<TDockableFormBase> FDragDropOn;
    TAlign FDragDropAlign = alNone;
    QRect FDragDockRect;
    QTimer FHotTimer;
    int32_t FStoredSize = 0;
    bool FCollapsed = false;
};

}  // namespace vialtro
