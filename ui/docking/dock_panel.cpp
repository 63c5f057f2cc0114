/*
 * Runs a panel at a window's edge into which tool windows are docked, side by side or as tabs.
 * During a drag, DockOver works out the drop area and leaves it in DockAlign and FDragDockRect;
 * DockDrop then passes them to DockClient, which puts the window into FDockClients and the zone
 * tree FTree. FDockClients says who is docked here, while FTree says where, and both have to
 * change together. The panel opens with its first visible window and collapses to extent 0 with
 * its last, whether that window is undocked or just hidden. Minimize and Restore also use extent
 * 0, but leave FCollapsed alone.
 */
#include "ui/docking/dock_panel.h"

#include "core/log.h"
#include "engine/colors.h"
#include "engine/rounding.h"
#include "ui/docking/dock_common.h"
#include "ui/docking/docked_height.h"
#include "ui/docking/dockable_tab_host_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace vialtro {

namespace {

// R and B lie just outside the area, so neighbouring areas that share an edge never both contain a
// point. ToQRect subtracts 1 because QRect's corner points are inclusive.
struct TArea {
    int32_t L, T, R, B;
    TAlign Align;
    bool Contains(const QPoint& P) const { return P.x() >= L && P.x() < R && P.y() >= T && P.y() < B; }
    QRect ToQRect() const { return QRect(QPoint(L, T), QPoint(R - 1, B - 1)); }
};

// The drop areas of a rectangle in their order of testing.
std::vector<TArea> CutAreas(TAlign PanelAlign, int32_t L, int32_t T, int32_t R, int32_t B, int32_t DockedCount)
{
    // Side panels stack their windows, so they are cut by height; the others are cut by width.
    // With one docked window the middle third is alCustom, which DockClient turns into tabs. A
    // height of 100 gives 33 at the top, 33 at the bottom and 34 in the middle. With more windows
    // there are two halves and no tab area.
    const bool column = PanelAlign == alLeft || PanelAlign == alRight;
    if (DockedCount == 1) {
        if (column) {
            const int32_t third = (B - T) / 3;
            return {{L, T, R, T + third, alTop}, {L, B - third, R, B, alBottom}, {L, T + third, R, B - third, alCustom}};
        }
        const int32_t third = (R - L) / 3;
        return {{L, T, L + third, B, alLeft}, {R - third, T, R, B, alRight}, {L + third, T, R - third, B, alCustom}};
    }
    if (column) {
        const int32_t mid = (T + B) / 2;
        return {{L, T, R, mid, alTop}, {L, mid, R, B, alBottom}};
    }
    const int32_t mid = (L + R) / 2;
    return {{L, T, mid, B, alLeft}, {mid, T, R, B, alRight}};
}

QRect InclusiveRect(int32_t L, int32_t T, int32_t R, int32_t B) { return QRect(QPoint(L, T), QPoint(R - 1, B - 1)); }

}  // namespace

void TTransparentPanel::paintEvent(QPaintEvent*)
{
    // The children cover their own rectangles; only the rest is filled.
    QPainter p(this);
    QRegion rest(rect());
    for (QObject* c : children())
        if (auto* w = qobject_cast<QWidget*>(c); w && !w->isHidden() && !w->isWindow())
            rest -= w->geometry();
    p.setClipRegion(rest);
    p.fillRect(rect(), palette().window());
}

TAlign ComputeDockingArea(TAlign PanelAlign, const QRect& B, int32_t DockedCount, bool HoldsTabHost,
                          const QPoint& MousePos, QRect& DockRect)
{
    DockRect = B;
    // These two cases answer with the whole rectangle and do not look at the pointer: a tab host
    // takes the window as a tab, and an empty panel gives it all the room.
    if (HoldsTabHost)
        return alCustom;
    if (DockedCount <= 0)
        return alClient;
    const int32_t l = B.left(), t = B.top(), r = B.left() + B.width(), b = B.top() + B.height();
    const std::vector<TArea> areas = CutAreas(PanelAlign, l, t, r, b, DockedCount);
    // The pointer is tested against areas cut from a rectangle 10 pixels larger on each side, but
    // the rectangle reported is the unwidened one. For a column 300 high with one window, the top
    // area is hit down to 96 (a third of 320, less 10) and shown down to 100.
    const std::vector<TArea> wide = CutAreas(PanelAlign, l - 10, t - 10, r + 10, b + 10, DockedCount);
    for (size_t i = 0; i < wide.size(); ++i)
        if (wide[i].Contains(MousePos)) {
            DockRect = areas[i].ToQRect();
            return areas[i].Align;
        }
    DockRect = QRect();
    return alNone;
}

// ---------------------------------------------------------------------------

TDockPanel::TDockPanel(QWidget* Parent) : TTransparentPanel(Parent)
{
    // The tree comes first because the handler is given a reference to it.
    FTree = std::make_unique<TDockTreeEx>(*this, DockMetrics.DockTitleSize, DockMetrics.DockSplitterSize);
    FHandler = std::make_unique<TDockSiteHandler>(*this, *FTree);
    setMouseTracking(true);
    FHotTimer.setInterval(50);
    connect(&FHotTimer, &QTimer::timeout, this, [this] { DoHotTimer(); });
    FHotTimer.start();
    RegisterDockDropTarget(*this);
}

TDockPanel::~TDockPanel()
{
    // The docked windows are children that QWidget's destructor deletes after this panel's members
    // are gone. Without the filter and the destroyed handler taken off here, their end would call
    // back into a list that no longer exists.
    UnregisterDockDropTarget(*this);
    for (TDockableFormBase* f : FDockClients) {
        f->removeEventFilter(this);
        disconnect(f, &QObject::destroyed, this, nullptr);
    }
    FDockClients.clear();
}

void TDockPanel::BringWindowToFront()
{
    if (QGuiApplication::platformName() != "offscreen")
        window()->raise();
}

TAlign TDockPanel::Align() const { return ControlAlign(*this); }

void TDockPanel::SetAlign(TAlign A) { SetControlAlign(*this, A); }

void TDockPanel::Realign()
{
    if (auto* host = dynamic_cast<TAlignedHost*>(parentWidget()))
        host->Realign();
}

// The panel's size across its edge: width at the left or right, height otherwise. 0 stands for
// both a collapsed and a minimized panel.
int32_t TDockPanel::Extent() const
{
    const TAlign a = Align();
    return a == alLeft || a == alRight ? width() : height();
}

void TDockPanel::SetExtent(int32_t Size)
{
    const TAlign a = Align();
    if (a == alLeft || a == alRight)
        resize(Size, height());
    else
        resize(width(), Size);
    Realign();
}

int32_t DockPanelSplitterThickness(int32_t PPI)
{
    return polyra::vcRoundToInt32(PPI * DockMetrics.DockPanelSplitterSize / 96.0);
}

// The splitter is a sibling of the panel, owned by the same parent, and takes over the panel's
// alignment and object name, so both have to be set before this call. It stays hidden until
// UpdatePanelState opens the panel.
void TDockPanel::CreateSplitter()
{
    QWidget* parent = parentWidget();
    DockSplitter = new TDockSplitter(parent);
    DockSplitter->SetAlign(Align());
    DockSplitter->AutoSnap = false;
    DockSplitter->setObjectName(objectName() + "Splitter");
    const int32_t size = DockPanelSplitterThickness(logicalDpiX());
    DockSplitter->resize(size, size);
    DockSplitter->ResizeStyle = TResizeStyle::rsUpdate;
    DockSplitter->Panel = this;
    DockSplitter->OnMoved = [this](TSplitterEx& s) {
        // From now on FitShownClient leaves the height the user chose alone.
        UserSized = true;
        static_cast<TDockSplitter&>(s).UpdateDockBounds();
    };
    DockSplitter->hide();
}

// Takes the last size in use, then the initial size, then a quarter of the parent: 300 in a parent
// 1200 wide. 0 in either field means that no size is set.
int32_t TDockPanel::GetDockSize() const
{
    if (DockSize != 0)
        return DockSize;
    if (DockInitSize != 0)
        return DockInitSize;
    const QWidget* parent = parentWidget();
    if (!parent)
        return 0;
    const TAlign a = Align();
    return a == alLeft || a == alRight ? parent->contentsRect().width() / 4 : parent->contentsRect().height() / 4;
}

void TDockPanel::UpdatePanelState(bool MakeVisible, TDockableFormBase* Client)
{
    // Closing is refused while two or more windows are visible. One is still allowed, so a caller
    // may close the panel before its last window is hidden.
    if (!MakeVisible && VisibleDockClientCount() > 1)
        throw EDockError("This should not happen");
    const TAlign a = Align();
    if (a != alLeft && a != alRight && a != alTop && a != alBottom)
        return;
    if (DockSplitter)
        DockSplitter->setVisible(MakeVisible);
    if (!MakeVisible) {
        // Remembered before the extent drops to 0, so that GetDockSize can bring the same size
        // back.
        DockSize = Extent();
        FCollapsed = true;
        SetExtent(0);
    } else {
        // Cleared before the client is shown below: that show reaches eventFilter, which would
        // otherwise find the panel collapsed and open it a second time.
        FCollapsed = false;
        SetExtent(GetDockSize());
        if (DockSplitter) {
            const int32_t pw = parentWidget() ? parentWidget()->contentsRect().width() : 0;
            const int32_t ph = parentWidget() ? parentWidget()->contentsRect().height() : 0;
            // Puts the splitter on the panel's inner side. In a parent 1000 wide, a right panel of
            // 250 with a splitter of 17 gets it at 1000 - 250 - 17 = 733.
            switch (a) {
            case alLeft: DockSplitter->move(width(), DockSplitter->y()); break;
            case alRight: DockSplitter->move(pw - width() - DockSplitter->width(), DockSplitter->y()); break;
            case alTop: DockSplitter->move(DockSplitter->x(), height()); break;
            default: DockSplitter->move(DockSplitter->x(), ph - height() - DockSplitter->height()); break;
            }
            Realign();
        }
        if (Client && Client->isHidden())
            Client->show();
    }
}

// Raises a top or bottom panel to the height its window asks for. It never shrinks the panel and
// does nothing once the user has moved the splitter, or while the panel is collapsed, minimized or
// not visible.
void TDockPanel::FitShownClient(TDockableFormBase& Form)
{
    const TAlign a = Align();
    if ((a != alTop && a != alBottom) || UserSized || FCollapsed || IsMinimized() || !isVisible())
        return;
    const auto* needs = dynamic_cast<const IDockedHeight*>(&Form);
    const int32_t needed = needs ? needs->DockedHeightNeeded() : 0;
    QWidget* parent = parentWidget();
    if (needed <= 0 || !parent || !isAncestorOf(&Form))
        return;
    // The layouts settle first (a tab bar shown or hidden), so that what
    // lies between the panel's edge and the form (the zone's caption, the
    // tab bar) is measured as it will be drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QWidget* area = Form.parentWidget() == this || !Form.parentWidget() ? &Form : Form.parentWidget();
    // What the panel needs besides the window. With an extent of 200 and an area 160 high this is
    // 40, so a window asking for 300 wants 340; in a parent 600 high the limit of one half makes
    // that 300.
    const int32_t around = std::max(0, Extent() - area->height());
    const int32_t wanted = std::min(needed + around, parent->contentsRect().height() / 2);
    if (wanted <= Extent())
        return;
    SetExtent(wanted);
    // Kept as the size to reopen with, so that a collapse does not lose the added height.
    DockSize = wanted;
    if (DockSplitter) {
        const int32_t ph = parent->contentsRect().height();
        DockSplitter->move(DockSplitter->x(), a == alTop ? height() : ph - height() - DockSplitter->height());
        Realign();
    }
}

// The first question of a drag: may this window dock here at all? A hidden tab host or a tab host
// being dragged passes without a group test, but PanelDockOver still compares the groups. While a
// visible tab host fills the panel, other windows are refused here.
bool TDockPanel::PanelGetSiteInfo(const TDockableFormBase& Client) const
{
    if (TDockableTabHostForm* host = TabHost(); host && host->isHidden())
        return true;
    if (dynamic_cast<const TDockableTabHostForm*>(&Client))
        return true;
    return !HostsTabHost() && DockGroupSet.count(Client.DockGroup) && Client.DockGroupId == DockGroupId;
}

TAlign TDockPanel::ComputeDockingRect(QRect& DockRect, const QPoint& MousePos) const
{
    const TAlign a = Align();
    if (a == alNone)
        throw EDockError("This should never happen");
    const QWidget* parent = parentWidget();
    int32_t size = DockSize;
    if (size == 0 && parent)
        size = a == alTop || a == alBottom ? parent->contentsRect().height() / 4 : parent->contentsRect().width() / 4;
    QRect B = InclusiveRect(0, 0, width(), height());
    // A collapsed panel has no area of its own, so the size it would open to is used. At the
    // bottom and right it reaches into negative coordinates, as the panel's origin lies at the
    // edge: with size 200 a bottom panel offers rows -200 to -1.
    if (Extent() == 0) {
        switch (a) {
        case alTop: B = InclusiveRect(0, 0, width(), size); break;
        case alBottom: B = InclusiveRect(0, -size, width(), 0); break;
        case alLeft: B = InclusiveRect(0, 0, size, height()); break;
        case alRight: B = InclusiveRect(-size, 0, 0, height()); break;
        default: break;
        }
    }
    // Windows docked here but hidden take no room: the user sees and drops
    // onto the visible ones only.
    return ComputeDockingArea(a, B, VisibleDockClientCount(), HostsTabHost(), MousePos, DockRect);
}

bool TDockPanel::PanelDockOver(const TDockableFormBase& Source, const QPoint& P, QRect& DockRect)
{
    if (!DockGroupSet.count(Source.DockGroup) || Source.DockGroupId != DockGroupId)
        return false;
    // A point outside every drop area refuses the drop (no error mid-drag).
    const TAlign a = ComputeDockingRect(DockRect, P);
    if (a == alNone)
        return false;
    // Held until DockClient uses it up; there it takes precedence over the alignment passed in.
    DockAlign = a;
    return true;
}

// A tab host can be pulled out only when it has no tabs left; other windows decide by AllowDrag.
bool TDockPanel::PanelUndock(const TDockableFormBase& Client) const
{
    if (auto* host = dynamic_cast<const TDockableTabHostForm*>(&Client))
        return host->PageControl->DockClientCount() == 0;
    return Client.AllowDrag;
}

bool TDockPanel::DockOver(TDockableFormBase& Form, const QPoint& Global, QRect& ScreenRect)
{
    if (!isVisible() || !PanelGetSiteInfo(Form))
        return false;
    // The site's influence: its rectangle widened by 10 pixels (a collapsed
    // panel is reached at its edge).
    const TDockPoint c = SiteScreenToClient({Global.x(), Global.y()});
    const QPoint p(c.X, c.Y);
    if (!rect().adjusted(-10, -10, 10, 10).contains(p) && !QRect(-10, -10, width() + 20, height() + 20).contains(p))
        return false;
    // The tree's proposal: beside the docked window under the pointer.
    int32_t flag = 0, code = -1;
    TDockZoneEx* zone = FTree->DoHitTest(p.x(), p.y(), flag, code);
    TDockableFormBase* on = zone ? dynamic_cast<TDockableFormBase*>(zone->ChildControl()) : nullptr;
    // A window cannot be placed beside itself, so hovering over its own place counts as no
    // neighbour.
    if (on == &Form)
        on = nullptr;
    const auto* dockable = dynamic_cast<const TDockableForm*>(on);
    FDragDropOn = on;
    FDragDropAlign = dockable ? dockable->GetDockEdge(p - on->pos()) : GetDockEdge(p);
    const TDockRect proposed = FTree->PositionDockRect(Form, on, FDragDropAlign);
    FDragDockRect = QRect(proposed.Left, proposed.Top, proposed.Width(), proposed.Height());
    QRect r;
    if (!PanelDockOver(Form, p, r))
        return false;
    // The drop area is in panel coordinates, but the drag works on the screen. FDragDockRect keeps
    // the screen form, which DockClient converts back.
    const TDockPoint tl = SiteClientToScreen({r.left(), r.top()});
    FDragDockRect = QRect(QPoint(tl.X, tl.Y), r.size());
    ScreenRect = FDragDockRect;
    return true;
}

void TDockPanel::DockDrop(TDockableFormBase& Form)
{
    try {
        // Placed by the panel's own drop area (DockAlign) or, without one,
        // beside the drag's drop window at its side.
        TDockableFormBase* on = FDragDropOn;
        // The window remembered by the last DockOver may have been undocked or destroyed since.
        // The pointer is only compared with the list and is not followed before it has been found
        // there.
        if (on && std::find(FDockClients.begin(), FDockClients.end(), on) == FDockClients.end())
            on = nullptr;
        const QRect rect = FDragDockRect;
        if (DockAlign == alNone)
            DockClient(Form, FDragDropAlign, on, &rect);
        else
            DockClient(Form, alNone, nullptr, &rect);
    } catch (const std::exception& e) {
        LogLine(std::string("Dock panel drop: ") + e.what());
    }
    FDragDropOn = nullptr;
    FDragDropAlign = alNone;
}

void TDockPanel::DockClient(TDockableFormBase& Form, TAlign Align, TDockableFormBase* DropOn, const QRect* ScreenRect)
{
    // Taken and cleared at once, so that the choice serves one docking only. The nested DockClient
    // call for a new tab host would otherwise see alCustom again and create hosts without end.
    const TAlign how = DockAlign;
    DockAlign = alNone;
    if (how == alCustom) {
        if (TDockableTabHostForm* host = TabHost()) {
            // A tab host whose tabs were all closed stays hidden in its
            // collapsed panel: the window dropped there opens both again.
            const bool reopen = host->isHidden();
            Form.Undock();
            host->DockToPageControl(Form);
            if (reopen)
                UpdatePanelState(true, host);
        } else {
            // The windows already docked go into the new tab host in their
            // order, the hidden ones as hidden tabs, so that the panel keeps
            // them all and holds nothing but the tab host.
            std::vector<TDockableFormBase*> docked;
            // Collected first, since docking the new host and moving the windows into it change
            // FDockClients.
            for (TDockableFormBase* f : FDockClients)
                if (f != &Form)
                    docked.push_back(f);
            TDockableTabHostForm* newHost = CreateTabHostForm(Form);
            DockClient(*newHost);
            for (TDockableFormBase* f : docked) {
                // Read before the move, so that the tab follows the state the window had in the
                // panel.
                const bool hidden = f->isHidden();
                newHost->DockToPageControl(*f);
                if (hidden)
                    newHost->PageControl->HideTab(*f);
            }
            Form.Undock();
            newHost->DockToPageControl(Form);
        }
        BringWindowToFront();
        return;
    }
    if (how != alNone)
        Align = how;
    TDockingScope docking(Form);
    // Each BeginUpdate needs its EndUpdate, which is why the catch block ends the update before it
    // passes the error on.
    FTree->BeginUpdate();
    try {
        if (std::find(FDockClients.begin(), FDockClients.end(), &Form) != FDockClients.end()) {
            // Moved within the panel: out of the tree and back in at the new place.
            FTree->RemoveControl(Form);
            FDockClients.erase(std::find(FDockClients.begin(), FDockClients.end(), &Form));
        } else {
            Form.Undock();
        }
        // Off until the window has been shown, so that eventFilter does not report a change of
        // visibility to the tree for a window not yet inserted there.
        Form.removeEventFilter(this);
        if (Form.parentWidget() != this)
            Form.setParent(this);
        if (ScreenRect && ScreenRect->isValid()) {
            // The drag's rectangle in panel coordinates.
            const TDockPoint tl = SiteScreenToClient({ScreenRect->left(), ScreenRect->top()});
            Form.SetDockBounds({tl.X, tl.Y, tl.X + ScreenRect->width(), tl.Y + ScreenRect->height()});
        }
        FDockClients.push_back(&Form);
        // UndockForm leaves this connection in place, so a window docked again would otherwise
        // collect a second handler. The handler only compares addresses, as the form's own part is
        // already destroyed when the signal comes.
        disconnect(&Form, &QObject::destroyed, this, nullptr);
        connect(&Form, &QObject::destroyed, this, [this](QObject* o) {
            FDockClients.erase(std::remove(FDockClients.begin(), FDockClients.end(), o), FDockClients.end());
        });
        Form.show();
        Form.installEventFilter(this);
        FTree->InsertControl(Form, Align, DropOn);
    } catch (...) {
        FTree->EndUpdate();
        throw;
    }
    FTree->EndUpdate();
    FTree->ResetBounds(true);
    // The window just docked is the only visible one, so the panel has to be opened for it.
    if (VisibleDockClientCount() == 1)
        UpdatePanelState(true, &Form);
    update();
    BringWindowToFront();
}

// Docks from code and not from a drag. A tab host that fills the panel takes the window as a tab
// and Align is not used; otherwise DockAlign is cleared, so that a choice left from a drag does
// not override Align.
void TDockPanel::ManualDock(TDockableFormBase& Form, TAlign Align)
{
    if (TDockableTabHostForm* host = TabHost(); host && &Form != host) {
        Form.Undock();
        host->DockToPageControl(Form);
        return;
    }
    DockAlign = alNone;
    DockClient(Form, Align, nullptr);
}

void TDockPanel::UndockForm(TDockableFormBase& Form)
{
    auto it = std::find(FDockClients.begin(), FDockClients.end(), &Form);
    if (it == FDockClients.end()) {
        FTree->RemoveControl(Form);
        return;
    }
    Form.removeEventFilter(this);
    // Taken off the list before DoRemoveDockClient counts the windows still visible.
    FDockClients.erase(it);
    FTree->RemoveControl(Form);
    DoRemoveDockClient(Form);
}

// Hidden windows may stay docked here; the panel closes when no visible one is left. The test of
// FCollapsed keeps a second call from storing 0 as the size to reopen with.
void TDockPanel::DoRemoveDockClient(TDockableFormBase&)
{
    if (VisibleDockClientCount() == 0 && !FCollapsed)
        UpdatePanelState(false, nullptr);
    update();
}

// True only when the tab host is the sole client, which also makes the static_cast in TabHost
// valid.
bool TDockPanel::HostsTabHost() const
{
    return FDockClients.size() == 1 && dynamic_cast<TDockableTabHostForm*>(FDockClients.front());
}

TDockableTabHostForm* TDockPanel::TabHost() const
{
    return HostsTabHost() ? static_cast<TDockableTabHostForm*>(FDockClients.front()) : nullptr;
}

// Counts by isHidden and not by isVisible, since isVisible is also false for a window whose parent
// is not shown yet.
int32_t TDockPanel::VisibleDockClientCount() const
{
    return static_cast<int32_t>(
        std::count_if(FDockClients.begin(), FDockClients.end(), [](TDockableFormBase* f) { return !f->isHidden(); }));
}

// The loop ends because Undock takes the front window off FDockClients. Visibility is read before
// that call, and a tab host gives up its own tabs first and is closed, not just hidden.
void TDockPanel::UndockControls()
{
    while (!FDockClients.empty()) {
        TDockableFormBase* f = FDockClients.front();
        auto* host = dynamic_cast<TDockableTabHostForm*>(f);
        if (host)
            host->UndockControls();
        const bool wasVisible = !f->isHidden();
        f->Undock();
        if (wasVisible && !host)
            f->hide();
        if (host)
            host->close();
    }
}

void TDockPanel::ClearDockButtonState()
{
    for (TDockableFormBase* f : FDockClients)
        f->ClearDockButtonState();
}

void TDockPanel::UpdateDockButtonState(const QPoint& MousePos)
{
    for (TDockableFormBase* f : FDockClients)
        f->UpdateDockButtonState(MousePos);
}

void TDockPanel::DoHotTimer()
{
    // Runs every 50 milliseconds. Errors are logged here because Qt does not support exceptions
    // leaving an event handler.
    try {
        FHandler->DoHotTimer();
        if (DockSplitter)
            DockSplitter->DoHotTimer();
    } catch (const std::exception& e) {
        LogLine(std::string("Dock panel timer: ") + e.what());
    }
}

bool TDockPanel::IsMinimized() const { return Extent() == 0; }

void TDockPanel::Minimize()
{
    // A second call finds extent 0 and so does not overwrite the stored size.
    if (Extent() != 0) {
        FStoredSize = Extent();
        SetExtent(0);
    }
    if (DockSplitter)
        DockSplitter->UpdateDockBounds();  // its button now restores
}

void TDockPanel::Restore()
{
    if (Extent() == 0 && FStoredSize > 0) {
        SetExtent(FStoredSize);
        if (DockSplitter) {
            // Placed against the panel's own position, after SetExtent has laid out the parent
            // again.
            switch (Align()) {
            case alLeft: DockSplitter->move(x() + width(), DockSplitter->y()); break;
            case alRight: DockSplitter->move(x() - DockSplitter->width(), DockSplitter->y()); break;
            case alTop: DockSplitter->move(DockSplitter->x(), y() + height()); break;
            case alBottom: DockSplitter->move(DockSplitter->x(), y() - DockSplitter->height()); break;
            default: break;
            }
            Realign();
        }
    }
    if (DockSplitter)
        DockSplitter->UpdateDockBounds();
    // Called on every Restore, even if the panel was already open.
    if (OnRestore)
        OnRestore(*this);
}

// Gives this panel more room by minimizing its neighbours; its own state is not touched. Collapse
// brings them back.
void TDockPanel::Expand()
{
    for (QWidget* w : AdjacentSites)
        if (auto* p = dynamic_cast<TDockPanel*>(w))
            p->Minimize();
}

void TDockPanel::Collapse()
{
    for (QWidget* w : AdjacentSites)
        if (auto* p = dynamic_cast<TDockPanel*>(w))
            p->Restore();
}

bool TDockPanel::GetMaximizeState() const
{
    int32_t panels = 0, minimized = 0;
    for (QWidget* w : AdjacentSites)
        if (auto* p = dynamic_cast<TDockPanel*>(w)) {
            ++panels;
            minimized += p->IsMinimized();
        }
    // True while at least one adjacent panel is open: with 2 of 3 minimized, MaximizeRestore still
    // minimizes the third. Without adjacent panels it is false.
    return minimized < panels;
}

void TDockPanel::MaximizeRestore()
{
    if (GetMaximizeState())
        Expand();
    else
        Collapse();
}

// Picks the nearer side along the direction in which windows are lined up. In a panel 200 wide, x
// = 99 gives left; the exact middle, 100, gives right.
TAlign TDockPanel::GetDockEdge(const QPoint& MousePos) const
{
    switch (Align()) {
    case alTop:
    case alBottom: return MousePos.x() < width() - MousePos.x() ? alLeft : alRight;
    case alLeft:
    case alRight: return MousePos.y() < height() - MousePos.y() ? alTop : alBottom;
    default: return alNone;
    }
}

TDockZoneEx* TDockPanel::GetControlZone(TDockableFormBase& Control) const { return FTree->GetZoneFromControl(&Control); }

void TDockPanel::SetControlSize(TDockableFormBase& Control, int32_t Size) { FTree->SetControlSize(Control, Size); }

void TDockPanel::ResizeControls(bool UseRatios) { FTree->ResizeZones(UseRatios); }

TDockRect TDockPanel::DockClientRect() const
{
    // Right and bottom are computed because QRect::right() is one less than left + width.
    const QRect r = contentsRect();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool TDockPanel::eventFilter(QObject* Watched, QEvent* E)
{
    // A docked window that is shown or hidden gets or gives up its room; the
    // last one hidden collapses a side panel, the first one shown opens it.
    if (auto* form = dynamic_cast<TDockableFormBase*>(Watched); form && form->parentWidget() == this) {
        // Qt sends these two when the window itself is shown or hidden, not when the whole main
        // window is, so hiding the main window does not collapse the panel.
        if (E->type() == QEvent::ShowToParent || E->type() == QEvent::HideToParent) {
            const bool shown = E->type() == QEvent::ShowToParent;
            try {
                FTree->ControlVisibilityChanged(*form, shown);
                FTree->ResetBounds(true);
                if (shown && FCollapsed && VisibleDockClientCount() == 1)
                    UpdatePanelState(true, form);
                else if (!shown && !FCollapsed && VisibleDockClientCount() == 0)
                    UpdatePanelState(false, nullptr);
            } catch (const std::exception& e) {
                LogLine(std::string("Dock panel visibility: ") + e.what());
            }
            update();
        }
    }
    return TTransparentPanel::eventFilter(Watched, E);
}

bool TDockPanel::event(QEvent* E)
{
    // The site handler sees each event before the widget does; what it reports as handled goes no
    // further.
    if (FHandler->SiteEvent(E))
        return true;
    return TTransparentPanel::event(E);
}

void TDockPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    try {
        FHandler->PaintSite(p);
    } catch (const std::exception& e) {
        LogLine(std::string("Dock panel paint: ") + e.what());
    }
}

void TDockPanel::resizeEvent(QResizeEvent*)
{
    try {
        // The tree first takes over the new bounds, then its zones divide them by their ratios.
        FTree->ResetBounds(false);
        FTree->ResizeZones(true);
    } catch (const std::exception& e) {
        LogLine(std::string("Dock panel resize: ") + e.what());
    }
}

}  // namespace vialtro
