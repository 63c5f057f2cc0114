/*
 * Places captioned panels on a view or a printed page, draws them, and handles dragging, hit tests
 * and hover fading on a view. Drawing and hit testing first refresh VisiblePanels, then lay it out
 * into PlacedPanels, the panels that found room, so both work on the same positions. A drag runs
 * StartMove, UpdateActivePanel for the moves, then StopMove; while it lasts, ActivePanel keeps its
 * dragged position and DrawPanels leaves it out. Only a drop writes a panel's Place here; layouts
 * change just its position and alignment on the target.
 */
#include "graphics/drawable_panel_manager.h"

#include "graphics/grx.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/screen_drawing.h"

#include "engine/context.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vialtro {

using namespace polyra;
using A = TDrawablePanelAlign;

namespace {

// Gives 0 when no tick service is installed.
uint32_t Tick() { return GrxServices().TickCount ? GrxServices().TickCount() : 0; }

// The view's context current for the scope, the previous one back after.
class TViewContextScope {
public:
    // The push comes before the context is changed, so the pop restores the caller's context. When
    // the view has no context yet the current one stays, and the push and pop still balance.
    explicit TViewContextScope(TGrx& View)
    {
        vcPushState(vcsmContext);
        if (vcTContext* c = View.GetContext())
            vcSetContext(c);
    }
    ~TViewContextScope() { vcPopState(); }
    TViewContextScope(const TViewContextScope&) = delete;
    TViewContextScope& operator=(const TViewContextScope&) = delete;
};

// Knows no empty rectangle: an all-zero one would stretch the result to the origin, so callers
// pass only rectangles that are really drawn.
TPanelDevRect Union(const TPanelDevRect& a, const TPanelDevRect& b)
{
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// Each edge is rounded by itself, halves to even, so the size can change by a pixel: edges 0.5 and
// 10.6 become 0 and 11.
TPanelDevRect Rounded(const TPanelArea& r)
{
    auto i = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
    return {i(r.Left), i(r.Top), i(r.Right), i(r.Bottom)};
}

}  // namespace

// Steps through the enum's numeric order, which makes the walk clockwise. alMiddleLeft leads to
// alNone and alNone to alTopLeft, so a caller cycling over the docking places has to step past
// alNone itself.
TDrawablePanelAlign NextDrawablePanelAlign(TDrawablePanelAlign Align)
{
    return Align == A::alMiddleLeft ? A::alNone : static_cast<A>(static_cast<uint8_t>(Align) + 1);
}

TDrawablePanelManager::TDrawablePanelManager(TGrx* AOwner) : View(AOwner)
{
    // The timer starts disabled, and its handler holds this manager's address, which is why the
    // destructor disables and detaches it.
    HotTimer = NewOverlayTimer();
    HotTimer->SetEnabled(false);
    HotTimer->SetInterval(50);
    HotTimer->SetHandler([this] { DoHotTimer(); });
    SetDefaults();
}

// A print manager has no timer; HotTimer stays null and the destructor checks for that.
TDrawablePanelManager::TDrawablePanelManager(IPanelPrintJob* AOwner) : PrintJob(AOwner) { SetDefaults(); }

TDrawablePanelManager::~TDrawablePanelManager()
{
    if (HotTimer) {
        HotTimer->SetEnabled(false);
        HotTimer->SetHandler(nullptr);
    }
}

void TDrawablePanelManager::SetDefaults()
{
    // The docking distance does not scale with DPI, while a view's borders do: at scale 1.5 they
    // are 96 and 48. The guard border is half the dock border, so a dragged panel can reach a
    // docking place and go a little beyond it.
    MaxDockingDistance = 32;
    if (View) {
        DockBorder = 64 * View->DPIScale;
        GuardBorder = 32 * View->DPIScale;
    } else if (PrintJob) {
        DockBorder = 16;
        GuardBorder = 8;
    } else {
        throw EGrxError("Not implemented");
    }
}

double TDrawablePanelManager::RoundIfDev(double X) const { return View ? std::nearbyint(X) : X; }

void TDrawablePanelManager::RequireView(const char* What) const
{
    if (!View)
        throw EGrxError(std::string(What) + ": the panel manager is not a view's");
}

TPanelArea TDrawablePanelManager::GetClientRectangle() const
{
    if (View) {
        TPanelArea a{0, 0, static_cast<double>(View->ContextWidth()), static_cast<double>(View->ContextHeight())};
        View->NarrowPanelArea(a.Left, a.Top, a.Right, a.Bottom);
        return a;
    }
    if (PrintJob)
        return {0, 0, 10 * PrintJob->PageWidth(), 10 * PrintJob->PageHeight()};
    throw EGrxError("Not implemented");
}

void TDrawablePanelManager::GetVisiblePanels()
{
    // The order of this list matters: the layout serves panels from the front, so earlier ones get
    // first choice of the places.
    VisiblePanels.clear();
    if (View)
        View->GetVisiblePanels(VisiblePanels);
    else if (PrintJob)
        PrintJob->GetVisiblePanels(VisiblePanels);
    else
        throw EGrxError("Not implemented");
}

// Walks clockwise from the wanted place to the first one no other visible panel holds. With the
// top left and top middle taken, a request for the top left gives the top right. VisiblePanels
// must be current, and only a settled Align counts as holding a place, not a pending ReqAlign.
TDrawablePanelAlign TDrawablePanelManager::GetAvailableAlign(TDrawablePanelAlign Align,
                                                            const TDrawablePanel* Panel) const
{
    A a = Align;
    while (a != A::alNone) {
        const bool taken = std::any_of(VisiblePanels.begin(), VisiblePanels.end(),
                                       [&](const TDrawablePanel* p) { return p != Panel && p->Align == a; });
        if (!taken)
            return a;
        a = NextDrawablePanelAlign(a);
        if (a == A::alNone)
            a = A::alTopLeft;
        // Back at the start means all eight places are held.
        if (a == Align)
            return A::alNone;
    }
    return A::alNone;
}

TPanelArea TDrawablePanelManager::GetRoomRectangle() const
{
    TPanelArea a = GetClientRectangle();
    if (View)
        View->NarrowPanelRoom(a.Left, a.Top, a.Right, a.Bottom);
    return a;
}

TPanelArea TDrawablePanelManager::GetDockingRectangle(TDrawablePanelAlign Align, double Width, double Height) const
{
    return GetDockingRectangle(GetClientRectangle(), Align, Width, Height, DockBorder);
}

TPanelArea TDrawablePanelManager::GetDockingRectangle(const TPanelArea& c, TDrawablePanelAlign Align, double Width,
                                                      double Height, double Border) const
{
    // Each axis is settled separately, and the places not named in a switch are centred on that
    // axis, without the border. In a client area from 0 to 1000 with a border of 64, a panel 200
    // wide gets x = 64, 736 or 400. Nothing is clamped, so a panel too large for the area sticks
    // out; alNone would come out centred on both axes.
    double x, y;
    switch (Align) {
    case A::alTopLeft:
    case A::alBottomLeft:
    case A::alMiddleLeft: x = c.Left + Border; break;
    case A::alTopRight:
    case A::alMiddleRight:
    case A::alBottomRight: x = c.Right - Border - Width; break;
    default: x = RoundIfDev(c.Left + (c.Right - c.Left - Width) / 2); break;
    }
    switch (Align) {
    case A::alTopLeft:
    case A::alTopMiddle:
    case A::alTopRight: y = c.Top + Border; break;
    case A::alBottomRight:
    case A::alBottomMiddle:
    case A::alBottomLeft: y = c.Bottom - Border - Height; break;
    default: y = RoundIfDev(c.Top + (c.Bottom - c.Top - Height) / 2); break;
    }
    return {x, y, x + Width, y + Height};
}

TDrawablePanelAlign TDrawablePanelManager::GetAlignFromPoint(double X, double Y, double Width, double Height,
                                                            TPanelArea& DockingRectangle) const
{
    // X and Y are the panel's top-left corner, not the mouse. Only the four corners attract, and
    // both offsets must be within MaxDockingDistance. Candidates are ranked by the smaller offset:
    // one off by 5 and 30 beats one off by 10 and 20, and a tie keeps the earlier.
    // DockingRectangle is written only when a corner is found.
    A best = A::alNone;
    double bestDistance = 0;
    for (A a : {A::alTopLeft, A::alTopRight, A::alBottomRight, A::alBottomLeft}) {
        const TPanelArea r = GetDockingRectangle(a, Width, Height);
        const double dx = std::fabs(X - r.Left), dy = std::fabs(Y - r.Top);
        if (dx > MaxDockingDistance || dy > MaxDockingDistance)
            continue;
        const double d = std::min(dx, dy);
        if (best == A::alNone || d < bestDistance) {
            best = a;
            bestDistance = d;
            DockingRectangle = r;
        }
    }
    return best;
}

void TDrawablePanelManager::DockPanel(TDrawablePanelAlign Align, TDrawablePanel& Panel) const
{
    // Uses the panel's Width and Height, so the size has to be calculated first.
    const TPanelArea r = GetDockingRectangle(Align, Panel.Width, Panel.Height);
    Panel.Left = r.Left;
    Panel.Top = r.Top;
    Panel.Align = Align;
}

void TDrawablePanelManager::LayOut(TDrawablePanel& Panel)
{
    // The state determines the size and the size determines the docked position, so the order is
    // fixed.
    Panel.UpdateState();
    Panel.CalculateSize();
    if (Panel.ReqAlign != A::alNone) {
        Panel.Align = GetAvailableAlign(Panel.ReqAlign, &Panel);
        // The request is used up here; later layouts keep the settled Align. If all places were
        // held, Align is now alNone and the panel stays at its own Left and Top.
        Panel.ReqAlign = A::alNone;
    }
    if (Panel.Align != A::alNone)
        DockPanel(Panel.Align, Panel);
}

namespace {

bool Inside(const TPanelArea& r, const TPanelArea& Area)
{
    // Touching the area's edge still counts as inside.
    return r.Left >= Area.Left && r.Top >= Area.Top && r.Right <= Area.Right && r.Bottom <= Area.Bottom;
}

bool Overlap(const TPanelArea& a, const TPanelArea& b)
{
    // Strict comparisons: panels that merely share an edge do not overlap and may sit flush.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TPanelArea AreaOf(const TDrawablePanel& p) { return {p.Left, p.Top, p.Left + p.Width, p.Top + p.Height}; }

}  // namespace

double TDrawablePanelManager::NearBorder() const { return std::min(DockBorder, 8 * (View ? View->DPIScale : 1)); }

bool TDrawablePanelManager::PlaceWithRoom(TDrawablePanel& Panel, const TPanelArea& Area,
                                          const std::vector<TPanelArea>& Taken, bool NearerOnly) const
{
    // The docking places first, then the same places a little in from the
    // room's edges.
    const TPanelArea client = GetClientRectangle();
    for (bool nearer : {false, true}) {
        if (NearerOnly && !nearer)
            continue;
        // Panel.Align must not be alNone: the walk below skips alNone, so the loop would never get
        // back to its start. The caller checks this.
        A a = Panel.Align;
        do {
            const TPanelArea r = nearer ? GetDockingRectangle(Area, a, Panel.Width, Panel.Height, NearBorder())
                                        : GetDockingRectangle(client, a, Panel.Width, Panel.Height, DockBorder);
            if (Inside(r, Area) &&
                std::none_of(Taken.begin(), Taken.end(), [&](const TPanelArea& t) { return Overlap(r, t); })) {
                // Only the position moves, not Align, so the next layout tries the panel's own
                // place first again and it returns there once there is room.
                Panel.Left = r.Left;
                Panel.Top = r.Top;
                return true;
            }
            a = NextDrawablePanelAlign(a);
            if (a == A::alNone)
                a = A::alTopLeft;
        } while (a != Panel.Align);
    }
    return false;
}

void TDrawablePanelManager::LayOutPanels()
{
    PlacedPanels.clear();
    // On paper there is no room check: each visible panel is laid out and counts as placed.
    if (!View) {
        for (TDrawablePanel* p : VisiblePanels) {
            LayOut(*p);
            PlacedPanels.push_back(p);
        }
        return;
    }
    const TPanelArea c = GetRoomRectangle();
    // A second round when a panel found no room: the panels that can
    // shrink leave the height of those left out, and all dock near the
    // edges.
    double reserve = 0;
    for (int round = 0; round < 2; ++round) {
        PlacedPanels.clear();
        std::vector<TPanelArea> taken;
        double missing = 0;
        for (TDrawablePanel* p : VisiblePanels) {
            // The dragged panel is neither sized nor moved here, since the drag owns its position.
            // Its area is taken only for the panels after it in the list.
            if (p == ActivePanel) {
                taken.push_back(AreaOf(*p));
                PlacedPanels.push_back(p);
                continue;
            }
            // Has to be set before LayOut, whose sizing may keep within it. In a room 600 high at
            // scale 1 the first round allows 600 - 16 = 584; if a panel 200 high was left out, the
            // second allows 584 - 208 = 376.
            p->MaxHeight = std::max(0.0, c.Bottom - c.Top - 2 * NearBorder() - reserve);
            LayOut(*p);
            bool room;
            if (p->Align != A::alNone) {
                room = PlaceWithRoom(*p, c, taken, round > 0);
            } else {
                // A free panel is pushed back into the room. The left and top edges win, so one
                // larger than the room starts there and then fails the Inside test. It is not
                // checked against the taken areas, but docked panels after it avoid it.
                p->Left = std::max(c.Left, std::min(p->Left, c.Right - p->Width));
                p->Top = std::max(c.Top, std::min(p->Top, c.Bottom - p->Height));
                room = Inside(AreaOf(*p), c);
            }
            if (!room) {
                missing += p->Height + NearBorder();
                continue;
            }
            taken.push_back(AreaOf(*p));
            PlacedPanels.push_back(p);
        }
        // Panels that still have no room after the second round stay out of PlacedPanels, so they
        // are neither drawn nor hit.
        if (missing == 0)
            break;
        reserve = missing;
    }
}

void TDrawablePanelManager::DrawPanels()
{
    GetVisiblePanels();
    LayOutPanels();
    for (TDrawablePanel* p : PlacedPanels)
        if (p != ActivePanel)
            p->Draw();
}

// ---- dragging ------------------------------------------------------------------------

void TDrawablePanelManager::StartMove(int32_t X, int32_t Y, TDrawablePanel& Panel)
{
    RequireView("StartMove");
    TViewContextScope scope(*View);
    // Set before the scene is rendered, so that DrawPanels leaves this panel out of the frame
    // being kept.
    ActivePanel = &Panel;
    const TPanelDevRect grabbed = Panel.GetDevRect();
    // The offset from the mouse to the panel's corner keeps the grabbed point under the mouse: a
    // panel at 100 grabbed at 130 gives -30, and a move to 150 puts it at 120.
    ActivePanelOffsetX = grabbed.Left - X;
    ActivePanelOffsetY = grabbed.Top - Y;
    // The frame without the panel, kept so that each move restores it.
    View->ChangeWorld();
    View->RenderScene();
    View->CachingOn();
    Panel.UpdateState();
    Panel.CalculateSize();
    // The first move clears all that is drawn here: the panel and the
    // docking place shown beside it.
    ActivePanelLastRect = Panel.GetDevRect();
    TPanelArea dock;
    if (GetAlignFromPoint(Panel.Left, Panel.Top, Panel.Width, Panel.Height, dock) != A::alNone) {
        DrawDockingRectangle(Rounded(dock));
        ActivePanelLastRect = Union(ActivePanelLastRect, Rounded(dock));
    }
    Panel.Draw();
}

void TDrawablePanelManager::UpdateActivePanel(int32_t X, int32_t Y)
{
    RequireView("UpdateActivePanel");
    if (!ActivePanel)
        return;
    TViewContextScope scope(*View);
    TDrawablePanel& p = *ActivePanel;
    // A reference, not a copy: ActivePanelLastRect may be overwritten only at the end, after the
    // old area has been cleared and joined to the updated one.
    const TPanelDevRect& last = ActivePanelLastRect;
    // The extra pixel covers the right and bottom edges, on which the docking outline is drawn.
    vcClearRect(last.Left, last.Top, last.Right - last.Left + 1, last.Bottom - last.Top + 1);
    p.UpdateState();
    p.CalculateSize();
    const TPanelArea c = GetClientRectangle();
    const TPanelArea g{c.Left + GuardBorder, c.Top + GuardBorder, c.Right - GuardBorder, c.Bottom - GuardBorder};
    double x = static_cast<double>(X) + ActivePanelOffsetX, y = static_cast<double>(Y) + ActivePanelOffsetY;
    // Keeps the panel inside the guard border. The right and bottom limits are applied last and
    // win, so a panel wider than the guarded area sticks out on the left.
    x = std::max(x, g.Left);
    y = std::max(y, g.Top);
    if (x + p.Width > g.Right)
        x = g.Right - p.Width;
    if (y + p.Height > g.Bottom)
        y = g.Bottom - p.Height;
    TPanelArea dockArea;
    // Snapping only shows the docking place during the move; the panel keeps following the mouse
    // until StopMove docks it.
    const bool snaps = GetAlignFromPoint(x, y, p.Width, p.Height, dockArea) != A::alNone;
    p.Left = x;
    p.Top = y;
    // Starting with the panel's own rectangle makes the union below harmless when there is no
    // docking place.
    TPanelDevRect dock = p.GetDevRect();
    if (snaps) {
        dock = Rounded(dockArea);
        DrawDockingRectangle(dock);
    }
    p.Draw();
    const TPanelDevRect now = Union(p.GetDevRect(), dock);
    // Covers the old area as well as the new one, so that the place the panel has left is
    // refreshed too.
    const TPanelDevRect shown = Union(now, last);
    vcUpdateRect(shown.Left, shown.Top, shown.Right - shown.Left + 1, shown.Bottom - shown.Top + 1, shown.Left,
                 shown.Top);
    ActivePanelLastRect = now;
}

void TDrawablePanelManager::StopMove(int32_t, int32_t)
{
    RequireView("StopMove");
    if (!ActivePanel)
        return;
    // The drop point is where the last move left the panel, after the guard limits; the mouse
    // position passed in is not used.
    TDrawablePanel& p = *ActivePanel;
    TPanelArea dock;
    const A a = GetAlignFromPoint(p.Left, p.Top, p.Width, p.Height, dock);
    if (a != A::alNone)
        DockPanel(a, p);
    else
        p.Align = A::alNone;
    // Stored after docking, so it holds the settled alignment and position.
    p.Place = {p.Align, p.Left, p.Top};
    // Cleared before the world is marked as changed, so that the next DrawPanels includes the
    // panel again.
    ActivePanel = nullptr;
    View->CachingOff();
    View->ChangeWorld();
}

void TDrawablePanelManager::DrawDockingRectangle(const TPanelDevRect& Rect)
{
    // Line, colour and transformation settings are changed below; the matching pop keeps them from
    // leaking into the panel drawn next.
    vcPushState(vcsmAll);
    vcSetLineSmoothing(false);
    vcSetLinePatternIndex(0x55555555);
    vcSetTransformation(false);
    vcSetColor4f(1, 1, 1, 0.1f);
    const bool hatched = View && View->HatchedPanelDockSites() && DockSitePattern();
    TDrawPntArray area;
    // The fill starts one pixel inside the outline at the left and top; a hatched fill also stops
    // one short at the right and bottom. For edges 10 and 50 it spans 11 to 49 hatched, 11 to 50
    // plain.
    const double inset = hatched ? 1 : 0;
    AddDrawPoint(Rect.Left + 1, Rect.Top + 1, area, 0, 0);
    AddDrawPoint(Rect.Right - inset, Rect.Top + 1, area, 0, 0);
    AddDrawPoint(Rect.Right - inset, Rect.Bottom - inset, area, 0, 0);
    AddDrawPoint(Rect.Left + 1, Rect.Bottom - inset, area, 0, 0);
    FillDrawPoints(area, true, hatched ? DockSitePattern() : nullptr, 0);
    vcSetColor4f(1, 1, 1, 1);
    vcBegin(vcpmLineLoop);
    vcVertex2(Rect.Left, Rect.Top);
    vcVertex2(Rect.Right, Rect.Top);
    vcVertex2(Rect.Right, Rect.Bottom);
    vcVertex2(Rect.Left, Rect.Bottom);
    vcEnd();
    vcPopState();
}

// ---- hit tests and hover -----------------------------------------------------------

bool TDrawablePanelManager::GetPanelFromPoint(int32_t X, int32_t Y, TDrawablePanel*& Panel)
{
    RequireView("GetPanelFromPoint");
    TViewContextScope scope(*View);
    GetVisiblePanels();
    LayOutPanels();
    for (TDrawablePanel* p : PlacedPanels) {
        // Written before the test, so after a false result Panel may point to a panel that was not
        // hit; callers must go by the result.
        Panel = p;
        TPanelDevRect r = p->GetDevRect();
        // The caption bar as drawn, DPI scale included.
        r.Bottom = r.Top + static_cast<int32_t>(std::nearbyint(p->CaptionBarHeight()));
        if (r.Left <= X && X < r.Right && r.Top <= Y && Y < r.Bottom)
            return true;
    }
    return false;
}

bool TDrawablePanelManager::MarkPanels(int32_t X, int32_t Y)
{
    RequireView("MarkPanels");
    TViewContextScope scope(*View);
    GetVisiblePanels();
    LayOutPanels();
    bool changed = false;
    // One tick for all panels, so that fades begun by the same mouse move start together.
    const uint32_t now = Tick();
    for (TDrawablePanel* p : PlacedPanels) {
        TPanelDevRect r = p->GetDevRect();
        r.Top += static_cast<int32_t>(std::nearbyint(p->CaptionBarHeight()));
        // The hot zone is the area below the caption, widened by 32 pixels on each side. For a
        // panel at top 100 with a caption of 32 it starts at 132 - 32 = 100, taking in the caption
        // too.
        const bool marked = r.Left - 32 <= X && X < r.Right + 32 && r.Top - 32 <= Y && Y < r.Bottom + 32;
        if (marked != p->Marked)
            changed = true;
        p->Marked = marked;
        p->HotInfo.SetHot(marked, now);
    }
    // True when at least one panel went in or out of its hot zone. Panels that found no room keep
    // their earlier mark.
    return changed;
}

void TDrawablePanelManager::DoHotTimer()
{
    RequireView("DoHotTimer");
    TViewContextScope scope(*View);
    // No layout is needed, as a fade does not depend on position. It runs over the visible panels,
    // so one left without room goes on fading as well.
    GetVisiblePanels();
    const uint32_t now = Tick();
    for (TDrawablePanel* p : VisiblePanels)
        if (p->HotInfo.UpdateFade(now))
            View->ChangeWorld();
}

}  // namespace vialtro
