/*
 * Lays out docked windows as a tree of zones: a leaf holds one window, an inner zone divides its
 * area along its orientation. A zone stores only its far edge, as a site coordinate; its near edge
 * is read from the previous sibling, so moving one edge also resizes the neighbour and edges have
 * to be set from first to last. Inserting, removing, showing, hiding and resizing change links and
 * edges first, and Update() then turns them into window, title and splitter rectangles. While
 * FUpdateCount is not zero leaves are not laid out; EndUpdate() catches up. Zone pointers may die
 * in RemoveZone(), so look them up again afterwards.
 */
#include "ui/docking/dock_tree.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// A zone narrower than this, in a tree with an orientation, gets its title strip on the left side
// instead of on top.
constexpr int32_t MinTitleOnTopWidth = 128;

// Rounds halves to the even neighbour, where std::round alone goes away from zero: 2.5 first gives
// 3, the distance is exactly 0.5, and 2 * round(1.25) makes it 2; 3.5 stays 4.
int32_t Round(double X)
{
    double r = std::round(X);
    if (std::fabs(r - X) == 0.5)
        r = 2.0 * std::round(X * 0.5);
    return static_cast<int32_t>(r);
}

}  // namespace

// ---------------------------------------------------------------------------
// Zone geometry

int32_t TDockZoneEx::ChildCount() const
{
    int32_t n = 0;
    for (auto* z = FChildZones; z; z = z->FNextSibling)
        ++n;
    return n;
}

int32_t TDockZoneEx::VisibleChildCount() const
{
    int32_t n = 0;
    for (auto* z = FChildZones; z; z = z->FNextSibling)
        n += z->Visible();
    return n;
}

int32_t TDockZoneEx::TitleSize() const { return FTree->FTitleSize; }

// A leaf is as visible as its window; an inner zone is visible while at least one zone below it
// is. A zone with neither window nor children counts as hidden.
bool TDockZoneEx::Visible() const
{
    if (FChildControl)
        return FChildControl->DockVisible();
    for (auto* z = FChildZones; z; z = z->FNextSibling)
        if (z->Visible())
            return true;
    return false;
}

// Climbs until a zone on the wanted axis has a previous sibling; that sibling's far edge is the
// near edge here. When none is found the zone touches the site's edge. Hidden previous siblings
// need no special care, since ZoneLimit() folds them to zero width.
int32_t TDockZoneEx::GetTopLeft(TDockOrientation Orient) const
{
    for (const TDockZoneEx* z = this; z && z != FTree->FTopZone; z = z->FParentZone)
        if (z->FParentZone && z->FParentZone->FOrientation == Orient && z->FPrevSibling)
            return z->FPrevSibling->ZoneLimit();
    const TDockRect r = FTree->ClientRect();
    return Orient == doHorizontal ? r.Top : r.Left;
}

// The top zone and its only visible child fill the client area whatever their stored limits say.
// Other zones take the span of the nearest ancestor, or of themselves, that is divided along the
// axis; without one they stretch over the whole tree on that axis.
int32_t TDockZoneEx::GetHeightWidth(TDockOrientation Orient) const
{
    const TDockZoneEx* top = FTree->FTopZone;
    if (this == top || (FParentZone == top && top->VisibleChildCount() == 1)) {
        const TDockRect r = FTree->ClientRect();
        return Orient == doHorizontal ? r.Height() : r.Width();
    }
    for (const TDockZoneEx* z = this; z && z != top; z = z->FParentZone)
        if (z->FParentZone && z->FParentZone->FOrientation == Orient)
            return z->ZoneLimit() - z->LimitBegin();
    // The top zone's extent is kept in two places: FTopXYLimit along its own orientation, its
    // FZoneLimit across it. An 800 x 600 tree with doVertical has FTopXYLimit 800 and FZoneLimit
    // 600.
    return Orient == top->FOrientation ? FTree->FTopXYLimit : top->ZoneLimit();
}

// P counts from the zone's top left corner, title strip included, not from the docked window's
// corner.
TDockPoint TDockZoneEx::ClientToScreen(const TDockPoint& P) const
{
    return FTree->FSite.SiteClientToScreen({P.X + Left(), P.Y + Top()});
}

TDockPoint TDockZoneEx::ScreenToClient(const TDockPoint& P) const
{
    const TDockPoint c = FTree->FSite.SiteScreenToClient(P);
    return {c.X - Left(), c.Y - Top()};
}

// The axis on which FZoneLimit is measured: the parent's orientation, or its own for the top zone,
// which has no parent.
TDockOrientation TDockZoneEx::OwnAxis() const { return FParentZone ? FParentZone->FOrientation : FOrientation; }

// Throws while the tree has no orientation, as with a single docked window. Callers that can meet
// this state test IsOrientationSet() first.
int32_t TDockZoneEx::LimitBegin() const
{
    switch (OwnAxis()) {
    case doHorizontal: return Top();
    case doVertical: return Left();
    default: throw EDockError("Zone has no orientation");
    }
}

int32_t TDockZoneEx::LimitSize() const
{
    switch (OwnAxis()) {
    case doHorizontal: return Height();
    case doVertical: return Width();
    default: throw EDockError("Zone has no orientation");
    }
}

bool TDockZoneEx::IsOrientationSet() const
{
    return (FParentZone && FParentZone->FOrientation != doNoOrient) ||
           (this == FTree->FTopZone && FOrientation != doNoOrient);
}

// A hidden zone reports its near edge as its far edge, so it takes no room and the next sibling
// starts where it would have started. FZoneLimit itself is kept. Without an orientation
// LimitBegin() would throw, hence the second test.
int32_t TDockZoneEx::ZoneLimit() const
{
    if (Visible() || !IsOrientationSet())
        return FZoneLimit;
    return LimitBegin();
}

TDockZoneEx* TDockZoneEx::GetFirstVisibleChild() const
{
    for (auto* z = FChildZones; z; z = z->FNextSibling)
        if (z->Visible())
            return z;
    return nullptr;
}

TDockZoneEx* TDockZoneEx::GetLastVisibleChild() const
{
    TDockZoneEx* last = nullptr;
    for (auto* z = FChildZones; z; z = z->FNextSibling)
        if (z->Visible())
            last = z;
    return last;
}

TDockZoneEx* TDockZoneEx::GetFirstVisibleSibling() const
{
    return FParentZone ? FParentZone->GetFirstVisibleChild() : nullptr;
}

TDockZoneEx* TDockZoneEx::GetLastVisibleSibling() const
{
    return FParentZone ? FParentZone->GetLastVisibleChild() : nullptr;
}

TDockZoneEx* TDockZoneEx::GetNextVisibleSibling() const
{
    for (auto* z = FNextSibling; z; z = z->FNextSibling)
        if (z->Visible())
            return z;
    return nullptr;
}

TDockZoneEx* TDockZoneEx::GetPrevVisibleSibling() const
{
    for (auto* z = FPrevSibling; z; z = z->FPrevSibling)
        if (z->Visible())
            return z;
    return nullptr;
}

// The smallest size the resize operations leave: the title strip plus the splitter strip, if there
// is one, with no room for the window.
int32_t TDockZoneEx::GetMinSize() const { return FTree->FTitleSize + (HasSplitter() ? FTree->FSplitterSize : 0); }

// A zone has a splitter when a visible sibling follows. The last one in a nested zone also has one
// if its far edge stops short of the tree's extent on that axis, because another zone then lies
// beyond it.
bool TDockZoneEx::HasSplitter() const
{
    if (GetNextVisibleSibling())
        return true;
    const TDockZoneEx* top = FTree->FTopZone;
    if (!FParentZone)
        return false;
    if (FParentZone != top && FParentZone->FOrientation == top->FOrientation && ZoneLimit() < FTree->FTopXYLimit)
        return true;
    return FParentZone->FOrientation != top->FOrientation && ZoneLimit() < top->ZoneLimit();
}

// Orientations alternate from level to level, so the grandchildren share this zone's axis. The
// last grandchild in each child ends at the same edge and has to move with it, and so on
// downwards.
void TDockZoneEx::ExpandZoneLimit(int32_t NewLimit)
{
    FZoneLimit = NewLimit;
    for (auto* z = FChildZones; z; z = z->FNextSibling)
        if (z->FChildZones) {
            TDockZoneEx* last = z->FChildZones;
            while (last->FNextSibling)
                last = last->FNextSibling;
            last->ExpandZoneLimit(NewLimit);
        }
}

void TDockZoneEx::ResetChildren()
{
    const int32_t visible = VisibleChildCount();
    if (visible == 0 || FOrientation == doNoOrient)
        return;
    const int32_t extent = FOrientation == doHorizontal ? Height() : Width();
    // Each visible child gets an equal share and hidden ones are passed over. For a zone that
    // starts at 0 with extent 301 and three visible children the share is 100 and the limits
    // become 100, 200 and 301: the last child takes the remainder.
    const int32_t share = extent / visible;
    for (auto* z = FChildZones; z; z = z->FNextSibling) {
        if (!z->Visible())
            continue;
        // LimitBegin() reads the previous sibling's limit, which this loop has just set, so the
        // children have to be visited in order.
        z->FZoneLimit = z->FNextSibling ? z->LimitBegin() + share : extent;
        z->Update();
    }
}

void TDockZoneEx::ResetZoneLimits()
{
    for (auto* z = FChildZones; z; z = z->FNextSibling)
        if (z->Visible() && (z->ZoneLimit() < z->LimitBegin() || z->ZoneLimit() > LimitSize() + LimitBeginOfAxis())) {
            // ResetChildren() lays out all the visible children anew, so the first bad limit
            // settles this level; the loop below still checks the levels underneath.
            ResetChildren();
            break;
        }
    for (auto* z = FChildZones; z; z = z->FNextSibling)
        z->ResetZoneLimits();
}

// Only leaves carry rectangles. For a zone of 200 x 100 at the origin under a doHorizontal parent,
// with one visible sibling after it, a title of 20 and a splitter of 4, the window gets 0,20 to
// 200,96, the title 0,0 to 200,20 and the splitter 0,96 to 200,100.
void TDockZoneEx::Update()
{
    if (FChildZones) {
        for (auto* z = FChildZones; z; z = z->FNextSibling)
            z->Update();
        return;
    }
    // While FUpdateCount is not zero the old rectangles stay in place; EndUpdate() brings them up
    // to date.
    if (!FChildControl || !FChildControl->DockVisible() || FTree->FUpdateCount != 0)
        return;
    const TDockOrientation parent = FParentZone ? FParentZone->FOrientation : doNoOrient;
    FChildControl->SetDockOrientation(parent);
    const int32_t width = Width(), height = Height();
    int32_t w = width, h = height;
    // The width test counts only once the tree has an orientation; a window docked alone keeps its
    // title on top however narrow the site is. With an orientation a width of 127 puts the title
    // at the left and 128 puts it on top.
    FTitleOnTop = !((parent == doHorizontal || parent == doVertical) && width < MinTitleOnTopWidth);
    auto reduce = [&] {
        if (parent == doHorizontal)
            h -= FTree->FSplitterSize;
        else if (parent == doVertical)
            w -= FTree->FSplitterSize;
        else
            throw EDockError("This should not happen");
    };
    for (const TDockZoneEx* a = FParentZone; a && a != FTree->FTopZone; a = a->FParentZone)
        if (a->GetNextVisibleSibling()) {
            reduce();
            break;
        }
    const bool splitter = HasSplitter();
    if (splitter)
        reduce();
    const int32_t left = Left(), top = Top();
    TDockRect r{left, top, left + w, top + h};
    if (FTitleOnTop)
        r.Top += FTree->FTitleSize;
    else
        r.Left += FTree->FTitleSize;
    FChildControl->SetDockBounds(r);
    if (FTitleOnTop) {
        // The title covers the zone's full side, less the splitter strip when both would meet in
        // the same corner, so the two rectangles don't overlap.
        FTitleRect = {left, top, left + width, top + FTree->FTitleSize};
        if (parent == doVertical && splitter)
            FTitleRect.Right -= FTree->FSplitterSize;
    } else {
        FTitleRect = {left, top, left + FTree->FTitleSize, top + height};
        if (parent == doHorizontal && splitter)
            FTitleRect.Bottom -= FTree->FSplitterSize;
    }
    // Cleared first, so that a zone that has lost its splitter doesn't keep the old rectangle.
    FSplitterRect = {};
    if (splitter) {
        if (parent == doHorizontal)
            FSplitterRect = {left, top + height - FTree->FSplitterSize, left + width, top + height};
        else
            FSplitterRect = {left + width - FTree->FSplitterSize, top, left + width, top + height};
    }
    // Comes last, because the window is handed the zone and finds the new title and splitter
    // rectangles in it.
    FChildControl->UpdateDockBounds(*this);
}

// ---------------------------------------------------------------------------
// Zone sizes

// A zone alone in an unoriented tree has no size along an axis: not minimised.
bool TDockZoneEx::IsMinimized() const { return IsOrientationSet() && LimitSize() == GetMinSize(); }

// True when each other visible sibling is down to its minimum size. A zone with no visible sibling
// is not maximised, although it fills its parent. The sizes decide here, not the FMaximized flag.
bool TDockZoneEx::IsMaximized() const
{
    if (!FParentZone)
        return false;
    bool any = false;
    for (auto* z = FParentZone->FChildZones; z; z = z->FNextSibling)
        if (z != this && z->Visible()) {
            any = true;
            if (!z->IsMinimized())
                return false;
        }
    return any;
}

bool TDockZoneEx::CanBeMinimized() const
{
    return FParentZone && FParentZone->VisibleChildCount() > 1 && LimitSize() > GetMinSize();
}

// There must be a visible sibling, and the siblings must still have client room that this zone
// could take.
bool TDockZoneEx::CanBeMaximized() const
{
    return FParentZone && FParentZone->VisibleChildCount() > 1 &&
           FTree->SumChildClientSizes(FParentZone) > ClientSize();
}

// GrowZone() needs these sizes as they were: once one limit moves, LimitSize() of the next sibling
// gives another number.
void TDockZoneEx::StoreChildrenSizes()
{
    for (auto* z = FChildZones; z; z = z->FNextSibling)
        if (z->Visible())
            z->FOldSize = z->LimitSize();
}

void TDockZoneEx::ClearState()
{
    FMinimized = FMaximized = false;
    FStoredSize = 0;
}

// Moves only the far edge, so the next visible sibling gains or loses the difference and its
// minimised or maximised state is dropped as well. ASize is not checked against GetMinSize();
// callers do that. An unchanged size leaves the states alone.
void TDockZoneEx::SetSize(int32_t ASize)
{
    if (ASize == LimitSize())
        return;
    ClearState();
    if (TDockZoneEx* next = GetNextVisibleSibling())
        next->ClearState();
    FZoneLimit = LimitBegin() + ASize;
}

// ---------------------------------------------------------------------------
// The tree

TDockTreeEx::TDockTreeEx(IDockSite& Site, int32_t TitleSize, int32_t SplitterSize)
    : FSite(Site), FSplitterSize(SplitterSize), FTitleSize(TitleSize)
{
    FTopZone = NewZone();
}

TDockTreeEx::~TDockTreeEx() = default;

// FZones owns the zones; the links between them are plain pointers.
TDockZoneEx* TDockTreeEx::NewZone()
{
    FZones.push_back(std::make_unique<TDockZoneEx>(*this));
    return FZones.back().get();
}

// Clears the pointers that would outlive the zone, so a splitter drag or a replacement under way
// ends by itself. The zone's neighbours are not touched: unlink it before the call.
void TDockTreeEx::FreeZone(TDockZoneEx* Zone)
{
    if (FSizingZone == Zone)
        FSizingZone = nullptr;
    if (FReplacementZone == Zone)
        FReplacementZone = nullptr;
    std::erase_if(FZones, [Zone](const auto& z) { return z.get() == Zone; });
}

void TDockTreeEx::EndUpdate()
{
    // The layout runs only when the outermost block ends. A surplus call is evened out by setting
    // the count back to 0.
    if (--FUpdateCount <= 0) {
        FUpdateCount = 0;
        UpdateAll();
    }
}

bool TDockTreeEx::HasVisibleClients() const
{
    bool any = false;
    ForEachAt(nullptr, [&](TDockZoneEx& z) { any = any || (z.FChildControl && z.FChildControl->DockVisible()); });
    return any;
}

void TDockTreeEx::UpdateAll()
{
    if (FUpdateCount != 0 || !HasVisibleClients())
        return;
    // Goes through UpdateZone(), which skips inner zones: their Update() descends to the leaves,
    // so each leaf would be laid out several times.
    ForEachAt(nullptr, [&](TDockZoneEx& z) { UpdateZone(z); });
}

void TDockTreeEx::UpdateZone(TDockZoneEx& Zone)
{
    if (FUpdateCount == 0 && !Zone.FChildZones)
        Zone.Update();
}

void TDockTreeEx::ClearZoneState(TDockZoneEx& Zone)
{
    if (FUpdateCount == 0)
        Zone.ClearState();
}

void TDockTreeEx::LayOutSubtree(TDockZoneEx* Zone)
{
    if (!Zone)
        return;
    Zone->Update();
    FSite.InvalidateSite();
}

TDockZoneEx* TDockTreeEx::FindControlZone(IDockClient* Control) const
{
    // Inner zones have a null FChildControl, so a null argument would otherwise match one of them.
    if (!Control)
        return nullptr;
    TDockZoneEx* found = nullptr;
    ForEachAt(nullptr, [&](TDockZoneEx& z) {
        // The walk has no early exit; testing found keeps the first match.
        if (!found && z.FChildControl == Control)
            found = &z;
    });
    return found;
}

TDockZoneEx& TDockTreeEx::ZoneOf(IDockClient& Control) const
{
    TDockZoneEx* zone = FindControlZone(&Control);
    if (!zone)
        throw EDockError("The window is not docked in this dock site");
    return *zone;
}

// Docks a shown window beside DropCtl, or at the end of the whole tree when DropCtl is null or not
// docked here. A hidden window is ignored, and a window already docked here is moved.
void TDockTreeEx::InsertControl(IDockClient& Control, TAlign InsertAt, IDockClient* DropCtl)
{
    if (!Control.DockVisible())
        return;
    // During a replacement the new window takes over the reserved zone with its size and place;
    // the tree's shape doesn't change.
    if (FReplacementZone) {
        FReplacementZone->FChildControl = &Control;
        FReplacementZone->Update();
        return;
    }
    // Has to come before the test for an empty tree, because taking out the only window empties
    // it.
    if (TDockZoneEx* old = FindControlZone(&Control); old && FTopZone->FChildZones)
        RemoveZone(old);
    if (!FTopZone->FChildZones) {
        TDockRect r = ClientRect();
        r.Top += FTitleSize;
        // The first window fills the client area below its title. The tree gets no orientation
        // yet; the second window decides it.
        Control.SetDockBounds(r);
        TDockZoneEx* zone = NewZone();
        zone->FChildControl = &Control;
        zone->FParentZone = FTopZone;
        FTopZone->FChildZones = zone;
        FTopZone->Update();
        FSite.InvalidateSite();
        return;
    }
    // Looked up only after the window's old zone is gone: RemoveZone() may move the drop window
    // into its parent zone and free the one it had.
    TDockZoneEx* drop = FindControlZone(DropCtl);
    if (InsertAt == alNone || InsertAt == alClient)
        InsertAt = alRight;
    TDockOrientation orient = doNoOrient;
    if (InsertAt == alTop || InsertAt == alBottom)
        orient = doHorizontal;
    else if (InsertAt == alLeft || InsertAt == alRight)
        orient = doVertical;
    const bool after = InsertAt == alBottom || InsertAt == alRight;
    // The second window sets the direction. Docked at alRight in an 800 x 600 site, the tree
    // becomes doVertical with FTopXYLimit 800 along it and FZoneLimit 600 across it.
    if (FTopZone->ChildCount() == 1) {
        TDockZoneEx* child = FTopZone->FChildZones;
        const int32_t w = child->Width(), h = child->Height();
        FTopZone->FOrientation = orient;
        if (orient == doHorizontal) {
            FTopZone->FZoneLimit = w;
            FTopXYLimit = h;
        } else if (orient == doVertical) {
            FTopZone->FZoneLimit = h;
            FTopXYLimit = w;
        }
    }
    TDockZoneEx* zone = NewZone();
    zone->FChildControl = &Control;
    const TDockOrientation dropOrient = drop && drop->FParentZone ? drop->FParentZone->FOrientation : FTopZone->FOrientation;
    if (orient == doNoOrient)
        orient = dropOrient;
    // If the parent already divides in the wanted direction the zone joins the row; otherwise a
    // new inner zone with the other orientation has to hold both, which keeps the orientations
    // alternating.
    if (orient == dropOrient)
        InsertSibling(zone, drop, after);
    else
        InsertNewParent(zone, drop, orient, after);
    CalculateZoneRatios(FTopZone);
    FSite.InvalidateSite();
}

// Without a sibling the zone goes to the start or end of the top zone's children. The whole row is
// then shared out equally, so earlier sizes in it are lost.
void TDockTreeEx::InsertSibling(TDockZoneEx* NewZone, TDockZoneEx* SiblingZone, bool InsertAfter)
{
    if (!SiblingZone) {
        SiblingZone = FTopZone->FChildZones;
        if (InsertAfter)
            while (SiblingZone->FNextSibling)
                SiblingZone = SiblingZone->FNextSibling;
    }
    TDockZoneEx* parent = SiblingZone->FParentZone;
    NewZone->FParentZone = parent;
    if (InsertAfter) {
        NewZone->FNextSibling = SiblingZone->FNextSibling;
        if (SiblingZone->FNextSibling)
            SiblingZone->FNextSibling->FPrevSibling = NewZone;
        SiblingZone->FNextSibling = NewZone;
        NewZone->FPrevSibling = SiblingZone;
    } else {
        NewZone->FPrevSibling = SiblingZone->FPrevSibling;
        if (SiblingZone->FPrevSibling)
            SiblingZone->FPrevSibling->FNextSibling = NewZone;
        else
            parent->FChildZones = NewZone;
        SiblingZone->FPrevSibling = NewZone;
        NewZone->FNextSibling = SiblingZone;
    }
    parent->ResetChildren();
    parent->ResetZoneLimits();
}

// Only limits measured along Orient change. Limits are site coordinates, so a factor of 0.5 halves
// positions and sizes alike: 200 and 400 become 100 and 200.
void TDockTreeEx::ScaleZone(TDockZoneEx& Zone, double ScaleBy, TDockOrientation Orient)
{
    ForEachAt(&Zone, [&](TDockZoneEx& z) {
        if (z.FParentZone && z.FParentZone->FOrientation == Orient)
            z.FZoneLimit = Round(z.FZoneLimit * ScaleBy);
    });
}

void TDockTreeEx::ShiftZone(TDockZoneEx& Zone, int32_t ShiftBy, TDockOrientation Orient)
{
    ForEachAt(&Zone, [&](TDockZoneEx& z) {
        if (&z != FTopZone && z.FParentZone && z.FParentZone->FOrientation == Orient)
            z.FZoneLimit += ShiftBy;
    });
}

void TDockTreeEx::InsertNewParent(TDockZoneEx* NewZone, TDockZoneEx* SiblingZone, TDockOrientation ParentOrientation,
                                  bool InsertAfter)
{
    // The parameter NewZone hides the method of the same name, so the call has to be qualified.
    TDockZoneEx* inner = TDockTreeEx::NewZone();
    inner->FOrientation = ParentOrientation;
    if (SiblingZone) {
        // The new inner zone takes over the sibling's edge and links, so the rest of the row keeps
        // its layout. They have to be copied before the sibling's own links are rewritten below.
        inner->FZoneLimit = SiblingZone->FZoneLimit;
        inner->FParentZone = SiblingZone->FParentZone;
        inner->FPrevSibling = SiblingZone->FPrevSibling;
        inner->FNextSibling = SiblingZone->FNextSibling;
        if (inner->FPrevSibling)
            inner->FPrevSibling->FNextSibling = inner;
        else
            inner->FParentZone->FChildZones = inner;
        if (inner->FNextSibling)
            inner->FNextSibling->FPrevSibling = inner;
        TDockZoneEx* first = InsertAfter ? SiblingZone : NewZone;
        TDockZoneEx* second = InsertAfter ? NewZone : SiblingZone;
        inner->FChildZones = first;
        first->FParentZone = second->FParentZone = inner;
        first->FPrevSibling = nullptr;
        first->FNextSibling = second;
        second->FPrevSibling = first;
        second->FNextSibling = nullptr;
    } else {
        // Without a sibling the whole old tree becomes one child of a new top zone. The new top
        // runs across the old one, so the two extents trade places: FZoneLimit 600 and FTopXYLimit
        // 800 become 800 and 600.
        TDockZoneEx* old = FTopZone;
        inner->FZoneLimit = FTopXYLimit;
        FTopXYLimit = old->FZoneLimit;
        FTopZone = inner;
        old->FParentZone = NewZone->FParentZone = inner;
        if (InsertAfter) {
            inner->FChildZones = old;
            old->FNextSibling = NewZone;
            NewZone->FPrevSibling = old;
            ScaleZone(*old, 0.5, ParentOrientation);
        } else {
            inner->FChildZones = NewZone;
            NewZone->FNextSibling = old;
            old->FPrevSibling = NewZone;
            ScaleZone(*old, 0.5, ParentOrientation);
            ShiftZone(*old, inner->FZoneLimit / 2, ParentOrientation);
            NewZone->FZoneLimit = inner->FZoneLimit / 2;
        }
        UpdateAll();
    }
    inner->ResetChildren();
    inner->ResetZoneLimits();
    UpdateAll();
}

void TDockTreeEx::RemoveControl(IDockClient& Control)
{
    if (TDockZoneEx* zone = FindControlZone(&Control)) {
        // During a replacement the zone stays in the tree without a window, waiting for
        // InsertControl() to fill it.
        if (zone == FReplacementZone)
            zone->FChildControl = nullptr;
        else
            RemoveZone(zone);
    }
    Control.SetDockOrientation(doNoOrient);
    CalculateZoneRatios(FTopZone);
    FSite.InvalidateSite();
}

// Unlinks a leaf and repairs the tree so that no inner zone below the top is left with a single
// child. The cases go by ChildCount(), so hidden siblings count. Zone and possibly its parent and
// sibling are freed here.
void TDockTreeEx::RemoveZone(TDockZoneEx* Zone)
{
    const std::string failed = "Error removing control from dock tree";
    if (!Zone)
        throw EDockError(failed + " - Dock zone not found");
    if (!Zone->FChildControl)
        throw EDockError(failed + " - Dock zone has no control");
    TDockZoneEx* parent = Zone->FParentZone;
    const int32_t count = parent->ChildCount();
    if (count == 1) {
        // The tree is empty now; dropping the orientation lets the next windows choose it afresh.
        parent->FChildZones = nullptr;
        parent->FOrientation = doNoOrient;
    } else if (count == 2) {
        TDockZoneEx* other = Zone->FPrevSibling ? Zone->FPrevSibling : Zone->FNextSibling;
        other->FPrevSibling = other->FNextSibling = nullptr;
        parent->FChildZones = other;
        if (!other->FChildZones) {
            if (parent == FTopZone) {
                other->FZoneLimit = FTopZone->LimitSize();
                other->Update();
            } else {
                // A nested parent left with one window becomes that window's leaf. It keeps its
                // own limit, so the row around it doesn't move.
                parent->FChildControl = other->FChildControl;
                parent->FOrientation = doNoOrient;
                parent->FChildZones = nullptr;
                FreeZone(other);
            }
            LayOutSubtree(parent);
        } else if (parent == FTopZone) {
            // The remaining inner zone becomes the top, and its axis runs across the old one.
            // FTopXYLimit has to be used before the next line overwrites it: with 800 along and
            // 600 across, the new top gets FZoneLimit 800 and FTopXYLimit 600.
            other->ExpandZoneLimit(FTopXYLimit);
            FTopXYLimit = FTopZone->FZoneLimit;
            other->FParentZone = nullptr;
            FTopZone = other;
            FreeZone(parent);
            UpdateAll();
        } else {
            // The remaining sibling divides along the same axis as the grandparent, so its
            // children move up into the grandparent's row in place of the parent. Their limits are
            // site coordinates and stay valid; only the last one is set to the parent's edge.
            TDockZoneEx* grand = parent->FParentZone;
            TDockZoneEx* firstChild = other->FChildZones;
            TDockZoneEx* lastChild = firstChild;
            for (auto* c = firstChild; c; c = c->FNextSibling) {
                c->FParentZone = grand;
                lastChild = c;
            }
            firstChild->FPrevSibling = parent->FPrevSibling;
            lastChild->FNextSibling = parent->FNextSibling;
            if (parent->FPrevSibling)
                parent->FPrevSibling->FNextSibling = firstChild;
            else
                grand->FChildZones = firstChild;
            if (parent->FNextSibling)
                parent->FNextSibling->FPrevSibling = lastChild;
            lastChild->FZoneLimit = parent->FZoneLimit;
            FreeZone(parent);
            FreeZone(other);
            LayOutSubtree(grand);
        }
    } else {
        TDockZoneEx* prev = Zone->FPrevSibling;
        TDockZoneEx* next = Zone->FNextSibling;
        if (prev)
            prev->FNextSibling = next;
        else
            parent->FChildZones = next;
        if (next)
            next->FPrevSibling = prev;
        // The previous zone takes over the room: with limits 100, 200 and 300, removing the second
        // sets the first to 200. If the first is removed the next needs no new limit, since its
        // near edge falls back by itself.
        if (prev) {
            prev->ExpandZoneLimit(Zone->FZoneLimit);
            prev->Update();
        } else if (next) {
            next->Update();
        }
        LayOutSubtree(parent);
    }
    // Last, because the zone's links and limit are read above. Its parent may be freed by now, but
    // FreeZone() only compares addresses.
    FreeZone(Zone);
}

// Frees a whole branch, children first; each inner call moves FChildZones on to the next child,
// which ends the loop. Nothing is laid out, and pruning the top leaves FTopZone null.
void TDockTreeEx::PruneZone(TDockZoneEx* Zone)
{
    while (Zone->FChildZones)
        PruneZone(Zone->FChildZones);
    if (Zone->FPrevSibling)
        Zone->FPrevSibling->FNextSibling = Zone->FNextSibling;
    else if (Zone->FParentZone)
        Zone->FParentZone->FChildZones = Zone->FNextSibling;
    if (Zone->FNextSibling)
        Zone->FNextSibling->FPrevSibling = Zone->FPrevSibling;
    if (Zone == FTopZone)
        FTopZone = nullptr;
    FreeZone(Zone);
}

void TDockTreeEx::ResetBounds(bool Force)
{
    // FOldRect is not updated on this way out, so a size change that came while no window was
    // shown is still noticed on a later call.
    if (!FTopZone || !HasVisibleClients() || FReplacementZone)
        return;
    const TDockRect r = ClientRect();
    if (r == FOldRect && !Force)
        return;
    FOldRect = r;
    if (FTopZone->FOrientation == doHorizontal) {
        FTopZone->FZoneLimit = r.Width();
        FTopXYLimit = r.Height();
    } else if (FTopZone->FOrientation == doVertical) {
        FTopZone->FZoneLimit = r.Height();
        FTopXYLimit = r.Width();
    }
    SetNewBounds(nullptr);
    UpdateAll();
}

// Passes a changed outer size down the tree. Only the last visible zone of each row moves its far
// edge: when the width goes from 800 to 1000, limits 400 and 800 become 400 and 1000. A null Zone
// starts at the top.
void TDockTreeEx::SetNewBounds(TDockZoneEx* Zone)
{
    auto visit = [&](auto& self, TDockZoneEx* z) -> void {
        for (; z; z = z->GetNextVisibleSibling()) {
            if (!z->Visible())
                continue;
            // A zone and its grandparent have their far edges on the same axis, so the last zone
            // ends where the grandparent ends. Parents are visited before children, so that edge
            // is already the new one.
            if (z != FTopZone && !z->GetNextVisibleSibling() && z->FParentZone)
                z->FZoneLimit = z->FParentZone == FTopZone ? FTopXYLimit : z->FParentZone->FParentZone->ZoneLimit();
            self(self, z->GetFirstVisibleChild());
        }
    };
    TDockZoneEx* start = Zone ? Zone->GetFirstVisibleChild() : FTopZone->GetFirstVisibleChild();
    visit(visit, start);
    FSite.InvalidateSite();
}

// The whole zone with its title and splitter, in site coordinates; an empty rectangle for a window
// that is not docked here.
TDockRect TDockTreeEx::GetControlBounds(IDockClient& Control) const
{
    TDockZoneEx* z = FindControlZone(&Control);
    if (!z)
        return {};
    return {z->Left(), z->Top(), z->Left() + z->Width(), z->Top() + z->Height()};
}

int32_t TDockTreeEx::VisibleDockClientCount() const
{
    int32_t count = 0;
    ForEachAt(nullptr, [&](TDockZoneEx& z) { count += z.FChildControl && z.FChildControl->DockVisible() ? 1 : 0; });
    return count;
}

// Returns screen coordinates, ready to show as the drop preview. When no docked window is visible
// the whole client area is proposed.
TDockRect TDockTreeEx::PositionDockRect(IDockClient& /*Client*/, IDockClient* DropCtl, TAlign DropAlign) const
{
    const int32_t visible = VisibleDockClientCount();
    TDockRect r;
    if (DropCtl && DropCtl->DockOrientation() != doNoOrient && visible > 1) {
        // The half of the window dropped on, on the drop side.
        r = DropCtl->DockBounds();
        // Half sizes round down and are taken from the drop side: a window from 0 to 201 proposes
        // 0 to 100 for alLeft and 101 to 201 for alRight.
        const int32_t halfW = r.Width() / 2, halfH = r.Height() / 2;
        switch (DropAlign) {
        case alLeft: r.Right = r.Left + halfW; break;
        case alRight: r.Left = r.Right - halfW; break;
        case alTop: r.Bottom = r.Top + halfH; break;
        case alBottom: r.Top = r.Bottom - halfH; break;
        default: break;
        }
    } else {
        // The site's client area (inside its margins), its half on the drop
        // side beside a shown window.
        r = ClientRect();
        const int32_t midX = r.Left + r.Width() / 2, midY = r.Top + r.Height() / 2;
        if (visible > 0)
            switch (DropAlign) {
            case alLeft: r.Right = midX; break;
            case alRight: r.Left = midX; break;
            case alTop: r.Bottom = midY; break;
            case alBottom: r.Top = midY; break;
            default: break;
            }
    }
    const TDockPoint tl = FSite.SiteClientToScreen({r.Left, r.Top});
    return {tl.X, tl.Y, tl.X + r.Width(), tl.Y + r.Height()};
}

// Reserves the window's zone: the next RemoveControl() of that window only empties it and
// InsertControl() fills it again. Null ends the replacement, because FindControlZone() then
// returns null; InsertControl() doesn't end it.
void TDockTreeEx::SetReplacingControl(IDockClient* Control) { FReplacementZone = FindControlZone(Control); }

// Keeps a hidden window's zone in the tree and gives its room to a neighbour, then takes the room
// back when the window is shown again. A window without a zone is docked when it is shown.
void TDockTreeEx::ControlVisibilityChanged(IDockClient& Control, bool Visible)
{
    TDockZoneEx* zone = FindControlZone(&Control);
    if (!zone) {
        if (!Visible)
            return;
        const TDockRect c = Control.DockBounds();
        int32_t flag = 0, code = -1;
        // The window's last bounds tell where it belongs: the zone under their top left corner
        // becomes the drop target, and comparing the two rectangles picks the side, alRight if
        // nothing else fits.
        TDockZoneEx* at = DoHitTest(c.Left, c.Top, flag, code);
        TAlign align = alRight;
        if (at && at->FChildControl) {
            const TDockRect d = at->FChildControl->DockBounds();
            if (d.Top >= c.Top && c.Bottom < d.Bottom && c.Right >= d.Right)
                align = alTop;
            else if (d.Left >= c.Left && c.Right < d.Right && c.Bottom >= d.Bottom)
                align = alLeft;
            else if (c.Top >= (d.Top + d.Bottom) / 2)
                align = alBottom;
        }
        InsertControl(Control, align, at ? at->FChildControl : nullptr);
        return;
    }
    TDockZoneEx* parent = zone->FParentZone;
    if (!Visible) {
        // Uses FZoneLimit directly, because ZoneLimit() gives the near edge for a zone whose
        // window is already hidden and the saved size would be 0.
        zone->FOldSize = zone->IsOrientationSet() ? zone->FZoneLimit - zone->LimitBegin() : 0;
        // With no visible zone before it, nothing has to be moved: the next zone's near edge falls
        // back over the hidden one.
        if (TDockZoneEx* prev = zone->GetPrevVisibleSibling())
            prev->ExpandZoneLimit(zone->FZoneLimit);
        LayOutSubtree(parent);
    } else {
        if (parent && parent->VisibleChildCount() > 1 && zone->FOldSize != 0) {
            // The room a neighbour must keep after giving back the old size. With a title of 20
            // and a splitter of 4 this is 38: a previous zone of 200 can return 150, which leaves
            // 50, but not 170, which leaves 30.
            const int32_t need = FTitleSize + FSplitterSize + 14;
            TDockZoneEx* prev = zone->GetPrevVisibleSibling();
            TDockZoneEx* next = zone->GetNextVisibleSibling();
            if (prev && prev->ZoneLimit() - prev->LimitBegin() - zone->FOldSize >= need) {
                // The previous zone draws back and this zone ends where the previous one ended
                // before, so the zones after it don't move.
                prev->FZoneLimit = prev->ZoneLimit() - zone->FOldSize;
                zone->FZoneLimit = prev->FZoneLimit + zone->FOldSize;
                prev->ResetZoneLimits();
            } else if (next && next->ZoneLimit() - zone->FOldSize - zone->LimitBegin() >= need) {
                zone->FZoneLimit = zone->LimitBegin() + zone->FOldSize;
                next->ResetZoneLimits();
            } else if (prev || next) {
                // Neither neighbour can spare the old size, so the whole row is shared out
                // equally.
                parent->ResetChildren();
            }
        } else if (parent && parent->VisibleChildCount() > 1) {
            parent->ResetChildren();
        }
        LayOutSubtree(parent);
    }
    CalculateZoneRatios(FTopZone);
    FSite.InvalidateSite();
}

// ---------------------------------------------------------------------------
// Hit testing

TDockZoneEx* TDockTreeEx::DoHitTest(int32_t X, int32_t Y, int32_t& HTFlag, int32_t& HTCode) const
{
    HTFlag = HTNothing;
    HTCode = -1;
    TDockZoneEx* found = nullptr;
    // A docked window under the point.
    ForEachAt(nullptr, [&](TDockZoneEx& z) {
        if (!found && z.FChildControl && z.FChildControl->DockVisible() && z.FChildControl->DockBounds().Contains(X, Y))
            found = &z;
    });
    if (found) {
        HTFlag = HTDockClient;
        return found;
    }
    auto search = [&](auto& self, TDockZoneEx* z) -> TDockZoneEx* {
        for (; z; z = z->GetNextVisibleSibling()) {
            if (!z->Visible())
                continue;
            const TDockOrientation p = z->FParentZone ? z->FParentZone->FOrientation : doNoOrient;
            const int32_t limit = z->ZoneLimit();
            const int32_t along = p == doHorizontal ? Y : X;
            if (p != doNoOrient && z->HasSplitter() && limit - FSplitterSize <= along && along <= limit) {
                HTFlag = HTDockSplitter;
                return z;
            }
            if (z->FChildControl) {
                const int32_t l = z->Left(), t = z->Top();
                // Worked out from the zone and not from FTitleRect. It spans the zone's full side,
                // splitter strip included, so the splitter has to be tested before it.
                const TDockRect title = z->FTitleOnTop ? TDockRect{l, t, l + z->Width(), t + FTitleSize}
                                                       : TDockRect{l, t, l + FTitleSize, t + z->Height()};
                if (title.Contains(X, Y)) {
                    const int32_t tag = z->FChildControl->DockButtonAt(X, Y);
                    HTFlag = tag >= 0 ? HTDockButton : HTDockCaption;
                    HTCode = tag;
                    return z;
                }
            }
            if (TDockZoneEx* inner = self(self, z->GetFirstVisibleChild()))
                return inner;
        }
        return nullptr;
    };
    return search(search, FTopZone->GetFirstVisibleChild());
}

// ---------------------------------------------------------------------------
// Size operations

int32_t TDockTreeEx::SumPrevClientSizes(const TDockZoneEx& Zone) const
{
    int32_t sum = 0;
    for (auto* z = Zone.GetPrevVisibleSibling(); z; z = z->GetPrevVisibleSibling())
        sum += z->ClientSize();
    return sum;
}

int32_t TDockTreeEx::SumNextClientSizes(const TDockZoneEx& Zone) const
{
    int32_t sum = 0;
    for (auto* z = Zone.GetNextVisibleSibling(); z; z = z->GetNextVisibleSibling())
        sum += z->ClientSize();
    return sum;
}

int32_t TDockTreeEx::SumChildClientSizes(const TDockZoneEx* Zone) const
{
    int32_t sum = 0;
    for (auto* z = Zone->FChildZones; z; z = z->FNextSibling)
        if (z->Visible())
            sum += z->ClientSize();
    return sum;
}

// Returns the size reached, which differs from ASize when the minimum stops it or no neighbour can
// take the room. Callers compare the two.
int32_t TDockTreeEx::ShrinkZone(TDockZoneEx& Zone, int32_t ASize, bool AllowPrev)
{
    ASize = std::max(ASize, Zone.GetMinSize());
    if (Zone.GetNextVisibleSibling()) {
        Zone.SetSize(ASize);
    } else if (TDockZoneEx* prev = Zone.GetPrevVisibleSibling(); AllowPrev && prev) {
        // The last zone's far edge is fixed, so it shrinks by letting the previous zone grow. With
        // 100 before it, 80 of its own and 30 wanted, the previous zone becomes 150.
        prev->SetSize(prev->LimitSize() + Zone.LimitSize() - ASize);
    }
    LayOutSubtree(Zone.FParentZone);
    return Zone.LimitSize();
}

// Takes room from the zones after it first and, if allowed, from those before it. The zone must
// have a parent. The size reached is returned and may be less than ASize.
int32_t TDockTreeEx::GrowZone(TDockZoneEx& Zone, int32_t ASize, bool AllowPrev)
{
    Zone.FParentZone->StoreChildrenSizes();
    int32_t need = ASize - Zone.LimitSize();
    const int32_t take = std::min(need, SumNextClientSizes(Zone));
    if (take > 0) {
        // The following zones give up their room, nearest first; the zone's
        // far edge moves by what they give.
        std::vector<TDockZoneEx*> next;
        for (auto* z = Zone.GetNextVisibleSibling(); z; z = z->GetNextVisibleSibling())
            next.push_back(z);
        int32_t remaining = take;
        for (TDockZoneEx* z : next) {
            if (remaining <= 0)
                break;
            // Each zone gives what it can down to its minimum. Starting from three zones of 100,
            // with a title of 20 and a splitter of 4, a take of 120 brings the second to 24,
            // giving 76, and the third to 56, giving 44.
            z->FNewSize = std::max(z->GetMinSize(), z->FOldSize - remaining);
            remaining -= z->FOldSize - z->FNewSize;
        }
        Zone.SetSize(Zone.FOldSize + take);
        int32_t begin = Zone.ZoneLimit();
        for (TDockZoneEx* z : next) {
            const int32_t size = z->FNewSize ? z->FNewSize : z->FOldSize;
            // The last visible zone keeps its far edge, which is also the parent's; it changes
            // size through its near edge alone.
            if (z->GetNextVisibleSibling())
                z->FZoneLimit = begin + size;
            begin += size;
            z->FNewSize = 0;
        }
        need -= take;
    }
    if (AllowPrev && need > 0 && SumPrevClientSizes(Zone) > 0) {
        std::vector<TDockZoneEx*> changed;
        for (auto* z = Zone.GetPrevVisibleSibling(); z && need > 0; z = z->GetPrevVisibleSibling()) {
            z->FNewSize = std::max(z->GetMinSize(), z->FOldSize - need);
            need -= z->FOldSize - z->FNewSize;
            changed.push_back(z);
        }
        // Applied from the farthest zone to the nearest, because SetSize() counts from the near
        // edge, which the zone before it has to have settled. The growing zone's far edge stays,
        // so it gains what they give up.
        for (auto it = changed.rbegin(); it != changed.rend(); ++it)
            (*it)->SetSize((*it)->FNewSize);
    }
    LayOutSubtree(Zone.FParentZone);
    return Zone.LimitSize();
}

int32_t TDockTreeEx::SetZoneSize(TDockZoneEx& Zone, int32_t ASize, bool AllowPrev)
{
    const int32_t size = Zone.LimitSize();
    if (ASize < size)
        return ShrinkZone(Zone, ASize, AllowPrev);
    if (ASize > size)
        return GrowZone(Zone, ASize, AllowPrev);
    return ASize;
}

// Moves the edge between a zone and its next visible sibling; the last visible zone has no such
// edge and is left alone.
void TDockTreeEx::SlideZoneLimit(TDockZoneEx& Zone, int32_t NewLimit)
{
    if (!Zone.GetNextVisibleSibling())
        return;
    if (NewLimit < Zone.LimitBegin() + Zone.GetMinSize()) {
        // The edge was pulled past the zone's minimum, so the zones before it are pushed together
        // too. With limits 100, 200 and 300, a minimum of 24 and an edge pulled to 80, the
        // overshoot is 120: the second zone gives 76, the first 44, and the limits become 56 and
        // 80.
        int32_t overshoot = Zone.ZoneLimit() - NewLimit;
        std::vector<TDockZoneEx*> changed;
        for (TDockZoneEx* z = &Zone; z && overshoot > 0; z = z->GetPrevVisibleSibling()) {
            const int32_t size = z->LimitSize();
            z->FNewSize = std::max(z->GetMinSize(), size - overshoot);
            overshoot -= size - z->FNewSize;
            changed.push_back(z);
        }
        for (auto it = changed.rbegin(); it != changed.rend(); ++it)
            (*it)->SetSize((*it)->FNewSize);
    } else {
        // Previous zones are kept out of it, so the near edge stays put and only the zones after
        // the edge make or fill room.
        SetZoneSize(Zone, NewLimit - Zone.LimitBegin(), false);
    }
    LayOutSubtree(Zone.FParentZone);
}

void TDockTreeEx::MaximizeZone(IDockClient& Control)
{
    TDockZoneEx& zone = ZoneOf(Control);
    TDockZoneEx* parent = zone.FParentZone;
    const int32_t before = zone.LimitSize();
    // All the client room in the row plus this zone's own strips, which leaves the siblings at
    // their minimum.
    const int32_t target = SumChildClientSizes(parent) + zone.GetMinSize();
    if (SetZoneSize(zone, target, true) != target)
        return;
    // States are cleared before the new one is set: clearing also resets FStoredSize, and
    // SetSize() clears it during the resize. That is why the old size is held in a local until
    // now.
    ForEachAt(parent->FChildZones, [&](TDockZoneEx& z) { ClearZoneState(z); });
    zone.FMaximized = true;
    zone.FMinimized = false;
    zone.FStoredSize = before;
    CalculateZoneRatios(parent);
    LayOutSubtree(parent);
}

void TDockTreeEx::MinimizeZone(IDockClient& Control)
{
    TDockZoneEx& zone = ZoneOf(Control);
    const int32_t before = zone.LimitSize();
    // A zone with no visible neighbour to take the room can't reach the minimum and is not marked.
    if (SetZoneSize(zone, zone.GetMinSize(), true) != zone.GetMinSize())
        return;
    zone.FMinimized = true;
    zone.FMaximized = false;
    zone.FStoredSize = before;
    CalculateZoneRatios(zone.FParentZone);
    LayOutSubtree(zone.FParentZone);
}

void TDockTreeEx::RestoreZone(IDockClient& Control)
{
    TDockZoneEx& zone = ZoneOf(Control);
    const int32_t before = zone.LimitSize();
    const int32_t stored = zone.FStoredSize;
    // If nothing moved, the state and the stored size are kept.
    if (SetZoneSize(zone, stored, true) == before)
        return;
    zone.ClearState();
    CalculateZoneRatios(zone.FParentZone);
    LayOutSubtree(zone.FParentZone);
}

// Size is meant for the window; the strips are added to get the zone's size, so 200 with a title
// of 20 and a splitter of 4 asks for 224.
void TDockTreeEx::SetControlSize(IDockClient& Control, int32_t Size)
{
    TDockZoneEx& zone = ZoneOf(Control);
    SetZoneSize(zone, Size + FTitleSize + (zone.HasSplitter() ? FSplitterSize : 0), true);
}

// Remembers each visible child's share of the row, such as 0.25 for 150 of 600, for
// ApplyZoneRatios() to use after the site's size changes. Only this one level is covered.
void TDockTreeEx::CalculateZoneRatios(TDockZoneEx* Zone)
{
    if (!Zone || !Zone->GetFirstVisibleChild() || Zone->FOrientation == doNoOrient)
        return;
    const double size = Zone->LimitSizeOfAxis();
    for (auto* z = Zone->FChildZones; z; z = z->FNextSibling)
        if (z->Visible())
            z->FStoredSizeFactor = size > 0 ? z->LimitSize() / size : 0;
}

void TDockTreeEx::ApplyZoneRatios(TDockZoneEx* Zone)
{
    if (!Zone || !Zone->GetFirstVisibleChild() || Zone->FOrientation == doNoOrient)
        return;
    const int32_t size = Zone->LimitSizeOfAxis();
    TDockZoneEx* last = Zone->GetLastVisibleChild();
    for (auto* z = Zone->GetFirstVisibleChild(); z; z = z->GetNextVisibleSibling()) {
        // The last visible zone takes what is left, so rounding leaves no gap: three equal shares
        // of 1000 give 333, 333 and 334.
        int32_t s = z == last ? Zone->LimitBeginOfAxis() + size - z->LimitBegin() : Round(z->FStoredSizeFactor * size);
        z->SetSize(std::max(s, z->GetMinSize()));
    }
    UpdateAll();
    FSite.InvalidateSite();
}

// Shares the row equally among its visible zones, the last taking the remainder, and drops their
// states, since the stored sizes no longer match the layout.
void TDockTreeEx::ResetZones(TDockZoneEx* Zone)
{
    if (!Zone || Zone->FOrientation == doNoOrient)
        return;
    const int32_t visible = Zone->VisibleChildCount();
    if (visible == 0)
        return;
    const int32_t size = Zone->LimitSizeOfAxis(), share = size / visible;
    TDockZoneEx* last = Zone->GetLastVisibleChild();
    for (auto* z = Zone->GetFirstVisibleChild(); z; z = z->GetNextVisibleSibling()) {
        z->FZoneLimit = z == last ? Zone->LimitBeginOfAxis() + size : z->LimitBegin() + share;
        z->ClearState();
    }
    UpdateAll();
    FSite.InvalidateSite();
}

void TDockTreeEx::ResizeZones(bool UseRatios)
{
    if (UseRatios)
        ApplyZoneRatios(FTopZone);
    else
        ResetZones(FTopZone);
}

// Starts a splitter drag. The zone is held by pointer between events; FreeZone() resets it if the
// zone goes away meanwhile, and later moves then do nothing.
void TDockTreeEx::SplitterMouseDown(TDockZoneEx& Zone, int32_t X, int32_t Y)
{
    FSizingZone = &Zone;
    FSizePosX = X;
    FSizePosY = Y;
}

void TDockTreeEx::SplitterMouseMove(int32_t X, int32_t Y)
{
    if (!FSizingZone)
        return;
    FSizePosX = X;
    FSizePosY = Y;
    TDockZoneEx* zone = FSizingZone;
    const bool horizontal = zone->FParentZone && zone->FParentZone->FOrientation == doHorizontal;
    // The splitter strip ends at the zone's limit, so half its width is added to keep its middle
    // under the pointer: with a strip of 4 and the pointer at 100 the limit is 102 and the strip
    // runs from 98 to 102.
    SlideZoneLimit(*zone, FSplitterSize / 2 + (horizontal ? Y : X));
    // Zones nested in the moved ones end at the same edges and have to follow before the layout is
    // computed.
    SetNewBounds(zone->FParentZone);
    LayOutSubtree(zone->FParentZone);
}

void TDockTreeEx::SplitterMouseUp()
{
    if (!FSizingZone)
        return;
    // Applies the last known point once more, then stores the ratios, so that a later
    // ResizeZones() by ratio keeps the proportions the user dragged.
    SplitterMouseMove(FSizePosX, FSizePosY);
    CalculateZoneRatios(FTopZone);
    FSizingZone = nullptr;
}

}  // namespace vialtro
