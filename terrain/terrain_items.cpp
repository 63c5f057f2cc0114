// The plan-view items of a terrain's points, triangles, edges and lines.
#include "terrain/terrain_items.h"

#include "terrain/terrain.h"
#include "terrain/terrain_point_item.h"
#include "terrain/terrain_view.h"

#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "geometry/plane_geometry.h"
#include "graphics/gamma_colors.h"
#include "graphics/grx.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>

namespace vialtro {

using Kind = TTerrainElementKind;

namespace {

// Gives the views something to pick, snap to, select and draw for terrain elements that are stored
// as plain list records. An item keeps no copy of its element: it finds the record by kind and
// index when asked, through Flags for marks and ForVertices for coordinates, so list changes show
// at once. MakeElementItem creates the items and keeps them at fixed addresses. Selecting a line
// at a place stores a vertex number in the view's CurrentData, which DrawSelected and
// GetSubObjectCenter read back. Line insertion is forwarded to one installed protocol object.
constexpr uint32_t SelectionColor = 0x5454FC;

// Null both for a null view and for a view without the terrain interface, so one test by the
// caller covers the two cases.
ITerrainView* TerrainView(TGrx* grx) { return dynamic_cast<ITerrainView*>(grx); }

// The element's flags, or none for an index outside its list.
TTerrainFlags* Flags(TTerrain& t, Kind k, int32_t i)
{
    if (i < 0)
        return nullptr;
    const size_t u = static_cast<size_t>(i);
    switch (k) {
    case Kind::tePoint: return u < t.PointList.size() ? &t.PointList[u].Flags : nullptr;
    case Kind::teTriangle: return u < t.TriangleList.size() ? &t.TriangleList[u].Flags : nullptr;
    case Kind::teEdge: return u < t.TriangleEdges().size() ? &t.TriangleEdges()[u].Flags : nullptr;
    case Kind::teLine: return u < t.POBList.size() ? &t.POBList[u].Flags : nullptr;
    }
    return nullptr;
}

// The vertex indexes of the element (points of a line may name points
// outside the list after bad input: those are skipped).
template <class F>
void ForVertices(const TTerrain& t, Kind k, int32_t i, F f)
{
    // Bad point numbers are dropped here, so a caller that needs an exact number of vertices must
    // count what it received, as the triangle and edge drawing does.
    auto point = [&](int32_t p) {
        if (p >= 0 && p < t.PointCount())
            f(t.PointList[static_cast<size_t>(p)]);
    };
    // The element index i itself is not tested for triangles, edges and lines: callers must have
    // checked it first, through Valid() or their own range test.
    switch (k) {
    case Kind::tePoint: point(i); break;
    case Kind::teTriangle:
        for (int32_t p : t.TriangleList[static_cast<size_t>(i)].Points)
            point(p);
        break;
    case Kind::teEdge:
        for (int32_t p : t.TriangleEdges()[static_cast<size_t>(i)].Points)
            point(p);
        break;
    case Kind::teLine:
        for (int32_t p : t.POBList[static_cast<size_t>(i)].POBPointList)
            point(p);
        break;
    }
}

// Starts at the empty limits, so an item without readable vertices answers these values unchanged.
struct TBox {
    double MinX = EmptyLimitMin, MinY = EmptyLimitMin, MaxX = EmptyLimitMax, MaxY = EmptyLimitMax;
};

// A type other than pobBreakline counts as closed, including a value that is neither an oasis nor
// a perimeter.
bool ClosedLine(const TTerrainLine& l) { return l.FPOBType != pobBreakline; }

// The k-th point of the line, or null when its number lies outside the terrain's points. Needs a
// line with at least one point, because k is taken modulo the count.
const TTerrainPoint* LinePoint(const TTerrain& t, const TTerrainLine& l, size_t k)
{
    // The modulo lets a caller ask for the point after the last: with 4 points, k = 4 gives point
    // 0, the end of the closing segment.
    const int32_t p = l.POBPointList[k % l.POBPointList.size()];
    return p >= 0 && p < t.PointCount() ? &t.PointList[static_cast<size_t>(p)] : nullptr;
}

// One slot for the whole program, reached by both the setter and the getter. The pointer is merely
// held here, so whoever installed the object keeps it alive until it is replaced.
ITerrainLineInsertion*& InstalledLineInsertion()
{
    static ITerrainLineInsertion* insertion = nullptr;
    return insertion;
}

}  // namespace

ITerrainLineInsertion* SetTerrainLineInsertion(ITerrainLineInsertion* Insertion)
{
    // The old pointer is read before the slot is overwritten, so a caller can put it back later.
    ITerrainLineInsertion* old = InstalledLineInsertion();
    InstalledLineInsertion() = Insertion;
    return old;
}

ITerrainLineInsertion* TerrainLineInsertion() { return InstalledLineInsertion(); }

// Changes the current drawing state and does not restore it. DrawSelected calls it between its
// push and pop for that reason.
void SetTerrainLinePattern(const TTerrain& t, const TTerrainLine& l)
{
    // Used when the terrain has no project or the project has no preferences; with 1000 the line's
    // own factor passes through unchanged.
    double printScale = 1000;
    if (const TProject* project = t.Project())
        if (project->Prefs)
            printScale = project->Prefs->PrintScaleX();
    polyra::vcSetLinePatternOffset(0);
    // A factor of 2 at print scale 500 gives a pattern scale of 2 * 500 / 1000 = 1.
    polyra::vcSetLinePatternScale(l.FLTypeFactor * printScale / 1000);
    polyra::vcSetLinePatternInvert(l.FLTypeInvert);
    const TLineType* type = LineTypeByNumber(l.FLType);
    if (type && type->Pattern)
        polyra::vcSetLinePattern(*type->Pattern);
    else
        polyra::vcSetLinePatternIndex(0xFFFFFFFFu);
}

namespace {

// Emits vertices only, so it belongs between vcBegin and vcEnd. Unreadable points are left out,
// and a strip then joins their neighbours directly.
void LineVertices(const TTerrain& t, const TTerrainLine& l, bool repeatFirst)
{
    for (size_t k = 0; k < l.POBPointList.size(); ++k)
        if (const TTerrainPoint* p = LinePoint(t, l, k))
            polyra::vcVertex2(p->FX, p->FY);
    if (repeatFirst && !l.POBPointList.empty())
        if (const TTerrainPoint* p = LinePoint(t, l, 0))
            polyra::vcVertex2(p->FX, p->FY);
}

}  // namespace

void TTerrain::ElementItemsLeaveViews()
{
    // No item handed out, none held.
    if (FElementItems.empty() && FPointItems.empty())
        return;
    // The owner test limits this to items of this terrain, and the cast leaves alone other kinds
    // of items that have the same owner.
    TGrx::ItemsLeave([this](const TGrxItem* Item) {
        return Item->Owner == this && dynamic_cast<const TTerrainElementItem*>(Item) != nullptr;
    });
}

// Returns the one item of an element, making it at the first request. Points of the list are found
// through an array slot; other elements, and points past the end, through a map that owns them.
// Later requests give the same address, which views rely on.
TTerrainElementItem& TTerrain::MakeElementItem(TTerrainElementKind AKind, int32_t AIndex)
{
    // The kind fills the upper 32 bits and the index the lower. The cast to uint32_t keeps the
    // sign of a negative index out of the kind: -1 becomes 0xFFFFFFFF in the lower half.
    const auto keyOf = [](TTerrainElementKind kind, int32_t index) {
        return (static_cast<uint64_t>(kind) << 32) | static_cast<uint32_t>(index);
    };
    const size_t at = static_cast<size_t>(AIndex);
    // The test against the array size comes first so that, after the point list has shrunk, a
    // point with a slot is still answered from it and gets no second item in the map.
    if (AKind == TTerrainElementKind::tePoint && AIndex >= 0 && (at < FPointItems.size() || AIndex < PointCount())) {
        if (FPointItems.size() <= at) {
            const size_t before = FPointItems.size();
            // Grows to the full point count at once: with 100 points, a request for point 4 makes
            // 100 slots, of which one is filled now and the rest stay null until asked for.
            FPointItems.resize(std::max(static_cast<size_t>(PointCount()), at + 1));
            // Items of points past the end, made before, keep their identity.
            for (size_t i = before; FMapPointItems > 0 && i < FPointItems.size(); ++i)
                if (auto it = FElementItems.find(keyOf(AKind, static_cast<int32_t>(i))); it != FElementItems.end()) {
                    FPointItems[i] = it->second.get();
                    // Ownership moves out of the map before the entry is erased. Erasing first
                    // would destroy the item whose address has just gone into the slot. The object
                    // itself does not move.
                    FMovedPointItems.push_back(std::move(it->second));
                    FElementItems.erase(it);
                    // When this count reaches zero the loop stops, so growing the array costs no
                    // map lookups while no point item lives in the map.
                    --FMapPointItems;
                }
        }
        // The items are built by placement new in raw block storage, which is relied on for the
        // default alignment and no more.
        static_assert(alignof(TTerrainPointItem) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        TTerrainElementItem*& slot = FPointItems[at];
        if (!slot) {
            slot = new (FPointItemBlocks.Slot(AIndex, sizeof(TTerrainPointItem))) TTerrainPointItem(*this, AIndex);
            // Reported after the constructor has finished, so the block store learns of completed
            // items only.
            FPointItemBlocks.Made(AIndex, slot);
        }
        return *slot;
    }
    auto& slot = FElementItems[keyOf(AKind, AIndex)];
    if (!slot) {
        // Adds 1 for a point and 0 for the other kinds. The migration loop above depends on this
        // count matching the point items in the map.
        FMapPointItems += AKind == TTerrainElementKind::tePoint;
        // Points have an item class of their own: the inspector groups and
        // reads items by class.
        if (AKind == TTerrainElementKind::tePoint)
            slot = std::make_unique<TTerrainPointItem>(*this, AIndex);
        else
            slot = std::make_unique<TTerrainElementItem>(*this, AKind, AIndex);
    }
    return *slot;
}

// The terrain goes to the base as owner, which is what ElementItemsLeaveViews compares. The item
// refers to the terrain and must not be used after it is gone.
TTerrainElementItem::TTerrainElementItem(TTerrain& ATerrain, TTerrainElementKind AKind, int32_t AIndex)
    : TGrxItem(&ATerrain), Terrain(ATerrain), Kind(AKind), Index(AIndex)
{
}

// Evaluated anew on every call, so an item can become invalid when its list shrinks and valid
// again when it grows.
bool TTerrainElementItem::Valid() const { return Flags(Terrain, Kind, Index) != nullptr; }

void TTerrainElementItem::DeleteItem()
{
    // Flags would find the edge's record, so without this test the edge would be marked like the
    // other kinds.
    if (Kind == TTerrainElementKind::teEdge)
        return;
    if (TTerrainFlags* f = Flags(Terrain, Kind, Index))
        f->SetDeleted(true);
}

// An item outside its list reads as not selected, and setting its selection does nothing. The
// limits mark below behaves the same way.
bool TTerrainElementItem::GetSelected() const
{
    const TTerrainFlags* f = Flags(Terrain, Kind, Index);
    return f && f->Get(TTerrainFlags::Selected);
}

void TTerrainElementItem::SetSelected(bool value)
{
    if (TTerrainFlags* f = Flags(Terrain, Kind, Index))
        f->Set(TTerrainFlags::Selected, value);
}

bool TTerrainElementItem::GetLimitsInvalidated() const
{
    const TTerrainFlags* f = Flags(Terrain, Kind, Index);
    return f && f->Get(TTerrainFlags::LimitsInvalidated);
}

void TTerrainElementItem::SetLimitsInvalidated(bool value)
{
    if (TTerrainFlags* f = Flags(Terrain, Kind, Index))
        f->Set(TTerrainFlags::LimitsInvalidated, value);
}

namespace {
// Built from the point coordinates on each call and never cached, so a moved point shows without a
// recalculation. The four getters each walk all vertices, which counts for long lines.
TBox Box(const TTerrainElementItem& item)
{
    TBox b;
    if (!item.Valid())
        return b;
    ForVertices(item.Terrain, item.Kind, item.Index, [&](const TTerrainPoint& p) {
        b.MinX = std::min(b.MinX, p.FX);
        b.MinY = std::min(b.MinY, p.FY);
        b.MaxX = std::max(b.MaxX, p.FX);
        b.MaxY = std::max(b.MaxY, p.FY);
    });
    return b;
}
}  // namespace

double TTerrainElementItem::GetmaxX() const { return Box(*this).MaxX; }
double TTerrainElementItem::GetmaxY() const { return Box(*this).MaxY; }
double TTerrainElementItem::GetminX() const { return Box(*this).MinX; }
double TTerrainElementItem::GetminY() const { return Box(*this).MinY; }

void TTerrainElementItem::ReCalcLimits()
{
    SetLimitsInvalidated(false);
    TGrxItem::ReCalcLimits();
}

double TTerrainElementItem::DistFromItem(double xi, double yi, TFloatData&)
{
    if (!Valid())
        return Undefined;
    switch (Kind) {
    case Kind::tePoint: return Terrain.PointList[static_cast<size_t>(Index)].DistFromItem(xi, yi);
    case Kind::teTriangle:
        return Terrain.TriangleList[static_cast<size_t>(Index)].DistFromItem(Terrain, xi, yi);
    case Kind::teEdge: {
        const TTerrainTriangleEdge& e = Terrain.TriangleEdges()[static_cast<size_t>(Index)];
        // The edge can lie in its list and still name points that do not exist, so both ends are
        // tested before they are read.
        if (e.Points[0] < 0 || e.Points[1] < 0 || e.Points[0] >= Terrain.PointCount() ||
            e.Points[1] >= Terrain.PointCount())
            return Undefined;
        const TTerrainPoint& a = Terrain.PointList[static_cast<size_t>(e.Points[0])];
        const TTerrainPoint& b = Terrain.PointList[static_cast<size_t>(e.Points[1])];
        double fx, fy;
        return std::fabs(PerpFootOnSegmentXY(a.FX, a.FY, b.FX, b.FY, xi, yi, fx, fy));
    }
    case Kind::teLine: {
        const TTerrainLine& l = Terrain.POBList[static_cast<size_t>(Index)];
        TGrx* grx = GetGrx();
        // Without a view the tolerance is 0, and only an exact hit on a vertex or a segment gives
        // a distance.
        const double near = grx ? grx->MouseClickNearX : 0;
        double best = 1e100;
        const size_t n = l.POBPointList.size();
        for (size_t k = 0; k < n; ++k)
            if (const TTerrainPoint* p = LinePoint(Terrain, l, k)) {
                // Vertices and segments compete for the same minimum, though a vertex is measured
                // by the point's own rule and a segment by its perpendicular foot.
                const double d = p->DistFromItem(xi, yi);
                if (d <= near)
                    best = std::min(best, d);
            }
        // A closed line of 4 points has 4 segments, the last from point 3 back to point 0; an open
        // one has 3. The test for n > 0 keeps the unsigned n - 1 from wrapping round on an empty
        // line.
        const size_t segments = ClosedLine(l) ? n : (n > 0 ? n - 1 : 0);
        for (size_t k = 0; k < segments && n > 1; ++k) {
            const TTerrainPoint* a = LinePoint(Terrain, l, k);
            const TTerrainPoint* b = LinePoint(Terrain, l, k + 1);
            // A segment with an unreadable end is left out; its neighbours are not joined across
            // the gap.
            if (!a || !b)
                continue;
            double fx, fy;
            const double d = std::fabs(PerpFootOnSegmentXY(a->FX, a->FY, b->FX, b->FY, xi, yi, fx, fy));
            if (d <= near)
                best = std::min(best, d);
        }
        return best;
    }
    }
    return Undefined;
}

// Answers Undefined without touching sX, sY and SnapRes when nothing snaps, so the caller keeps
// the values it had.
double TTerrainElementItem::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    if (!Valid())
        return Undefined;
    TGrx* grx = GetGrx();
    ITerrainView* view = TerrainView(grx);
    if (!grx || !view)
        return Undefined;
    if (Kind == Kind::tePoint) {
        const TTerrainPoint& p = Terrain.PointList[static_cast<size_t>(Index)];
        const double d = p.DistFromItem(xi, yi);
        // The distance must be strictly below the tolerance. Written as a negated comparison, the
        // test also refuses a distance that is not a number.
        if (!view->SnapGroundPoint() || !(grx->MouseSnapNearX > d))
            return Undefined;
        sX = p.FX;
        sY = p.FY;
        SnapRes = SnapTerrainPoint;
        return d;
    }
    if (Kind == Kind::teEdge && view->SnapGroundTriangleLine()) {
        const TTerrainTriangleEdge& e = Terrain.TriangleEdges()[static_cast<size_t>(Index)];
        if (e.Points[0] < 0 || e.Points[1] < 0 || e.Points[0] >= Terrain.PointCount() ||
            e.Points[1] >= Terrain.PointCount())
            return Undefined;
        const TTerrainPoint& a = Terrain.PointList[static_cast<size_t>(e.Points[0])];
        const TTerrainPoint& b = Terrain.PointList[static_cast<size_t>(e.Points[1])];
        double fx = a.FX, fy = a.FY;
        double d = 0;
        // An edge whose ends coincide has no line to drop a foot on, so its first point is the
        // target. Otherwise the foot may lie past the ends: for the edge (0,0) to (10,0) and the
        // cursor at (12,1), the snap is (12,0) at distance 1.
        if (a.FX == b.FX && a.FY == b.FY)
            d = std::hypot(xi - a.FX, yi - a.FY);
        else
            d = std::fabs(PerpFootOnLineXY(a.FX, a.FY, b.FX, b.FY, xi, yi, fx, fy));
        if (!(grx->MouseSnapNearX > d))
            return Undefined;
        sX = fx;
        sY = fy;
        SnapRes = SnapTerrainEdge;
        return d;
    }
    return Undefined;
}

// The corners are expected in ascending order, the smaller x and y first. The partial selection
// argument is ignored.
bool TTerrainElementItem::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool)
{
    if (!Valid())
        return false;
    if (Kind == Kind::tePoint)
        return Terrain.PointList[static_cast<size_t>(Index)].IsItemInBox(aX1, aY1, aX2, aY2);
    if (Kind == Kind::teLine) {
        const TBox b = Box(*this);
        return b.MinX >= aX1 && b.MinY >= aY1 && b.MaxX <= aX2 && b.MaxY <= aY2;
    }
    return false;
}

bool TTerrainElementItem::SelectItem()
{
    const bool again = TGrxItem::SelectItem();
    if (Kind == Kind::teLine && Valid())
        if (TGrx* grx = GetGrx())
            grx->CurrentData.Wrap = ClosedLine(Terrain.POBList[static_cast<size_t>(Index)]);
    return again;
}

bool TTerrainElementItem::SelectItemAt(double xi, double yi)
{
    TGrx* grx = GetGrx();
    // Triangles and edges have no sub-items to choose from, so the base handles them.
    if (!Valid() || !grx || (Kind != Kind::tePoint && Kind != Kind::teLine))
        return TGrxItem::SelectItemAt(xi, yi);
    if (Kind == Kind::tePoint) {
        const bool again = SelectItem();
        // For a point the whole point list plays the part of the sub-items: the number is its
        // place in that list and the count is the list's size.
        grx->CurrentData.Item = Index;
        grx->CurrentData.Count = Terrain.PointCount();
        return again;
    }
    // The base's answer is dropped here, because a line decides by its vertex whether it was hit
    // again.
    SelectItem();
    const TTerrainLine& l = Terrain.POBList[static_cast<size_t>(Index)];
    const int32_t n = l.Count();
    const double near = grx->MouseClickNearX;
    int32_t v = -1;
    double best = 0;
    for (int32_t k = 0; k < n; ++k)
        if (const TTerrainPoint* p = LinePoint(Terrain, l, static_cast<size_t>(k))) {
            const double d = p->DistFromItem(xi, yi);
            // On equal distances the later vertex wins: if vertices 0 and 5 are both 2 away, 5 is
            // taken.
            if (d < near && (v < 0 || d <= best)) {
                v = k;
                best = d;
            }
        }
    const bool vertexHit = v >= 0;
    if (!vertexHit && n > 0) {
        // The segment nearest the click, the later on a tie; a foot outside
        // its segment counts 98765.
        const int32_t segments = ClosedLine(l) ? n : n - 1;
        double bestSegment = 0;
        int32_t s = -1;
        for (int32_t k = 0; k < segments; ++k) {
            const TTerrainPoint* a = LinePoint(Terrain, l, static_cast<size_t>(k));
            const TTerrainPoint* b = LinePoint(Terrain, l, static_cast<size_t>(k + 1));
            if (!a || !b)
                continue;
            double dist = 0, fx, fy;
            const double t = ProjectOnSegmentXY(a->FX, a->FY, b->FX, b->FY, xi, yi, dist, fx, fy);
            // The large value lets a segment with its foot inside win over nearer ones that the
            // click lies beyond. If no foot falls inside, all tie at 98765 and the last readable
            // segment is taken.
            const double d = t >= 0 && t <= 1 ? std::fabs(dist) : 98765;
            if (s < 0 || d <= bestSegment) {
                s = k;
                bestSegment = d;
            }
        }
        // The segment's end vertex becomes current. On a closed line of 4 points the closing
        // segment 3 gives (3 + 1) % 4 = 0.
        if (s >= 0)
            v = (s + 1) % n;
    }
    // Must be worked out before Item is overwritten below. A click that reached a segment and no
    // vertex never counts as a repeat, even if it leads to the same vertex.
    const bool again = vertexHit && v == grx->CurrentData.Item;
    if (v != grx->CurrentData.Item)
        grx->ChangeWorld();
    grx->CurrentData.Item = v;
    grx->CurrentData.Count = n;
    return again;
}

bool TTerrainElementItem::GetSubObjectCenter(double& xc, double& yc) const
{
    if (Kind == Kind::teLine && Valid())
        if (TGrx* grx = GetGrx()) {
            const TTerrainLine& l = Terrain.POBList[static_cast<size_t>(Index)];
            const int32_t v = grx->CurrentData.Item;
            // The view's number may be -1 or may exceed this line's count; such values fall
            // through to the base.
            if (v >= 0 && v < l.Count())
                if (const TTerrainPoint* p = LinePoint(Terrain, l, static_cast<size_t>(v))) {
                    xc = p->FX;
                    yc = p->FY;
                    return true;
                }
        }
    return TGrxItem::GetSubObjectCenter(xc, yc);
}

// The installed protocol is looked up at each call, here and in the three methods below, so
// replacing it takes effect at once.
int TTerrainElementItem::PreCreate(int mode)
{
    if (Kind == TTerrainElementKind::teLine && Valid())
        if (ITerrainLineInsertion* insertion = TerrainLineInsertion())
            return insertion->PreCreate(*this, mode);
    return TGrxItem::PreCreate(mode);
}

int TTerrainElementItem::PreInsert(double px, double py, bool pfinal)
{
    if (Kind == TTerrainElementKind::teLine && Valid())
        if (ITerrainLineInsertion* insertion = TerrainLineInsertion())
            return insertion->PreInsert(*this, px, py, pfinal);
    return TGrxItem::PreInsert(px, py, pfinal);
}

// Has no base call to fall back on: other kinds, and lines without a protocol, draw nothing here.
void TTerrainElementItem::PreDraw()
{
    if (Kind == TTerrainElementKind::teLine && Valid())
        if (ITerrainLineInsertion* insertion = TerrainLineInsertion())
            insertion->PreDraw(*this);
}

int TTerrainElementItem::PreDone()
{
    if (Kind == TTerrainElementKind::teLine && Valid())
        if (ITerrainLineInsertion* insertion = TerrainLineInsertion())
            return insertion->PreDone(*this);
    return TGrxItem::PreDone();
}

void TTerrainElementItem::DrawSelected()
{
    if (!Valid())
        return;
    // Returns before the state is pushed, so no pop is owed. If no protocol is installed, an
    // excluded line goes on to the normal marks but gets no strip, just its vertex markers.
    if (Kind == TTerrainElementKind::teLine &&
        Terrain.GetLine(Index).Flags.Get(TTerrainFlags::Excluded))
        if (ITerrainLineInsertion* insertion = TerrainLineInsertion()) {
            insertion->DrawEdited(*this);
            return;
        }
    using namespace polyra;
    // Paired with the pop at the end. The cases below therefore leave with break; a return would
    // leave the state pushed.
    vcPushState(vcsmColor | vcsmLine | vcsmPolygon);
    switch (Kind) {
    case Kind::tePoint: {
        const TTerrainPoint& p = Terrain.PointList[static_cast<size_t>(Index)];
        SetColorRGB(SelectionColor, 1);
        DrawPointMarker(p.FX, p.FY, 3);
        break;
    }
    case Kind::teTriangle: {
        std::vector<const TTerrainPoint*> v;
        ForVertices(Terrain, Kind, Index, [&](const TTerrainPoint& p) { v.push_back(&p); });
        // Fewer than three readable vertices draw nothing at all, not a partial shape.
        if (v.size() != 3)
            break;
        vcSetColor4f(0, 0, 1, 0.2f);
        vcBegin(vcpmPolygonFilled);
        for (const TTerrainPoint* p : v)
            vcVertex2(p->FX, p->FY);
        vcEnd();
        SetColorRGB(SelectionColor, 1);
        vcBegin(vcpmLineLoop);
        for (const TTerrainPoint* p : v)
            vcVertex2(p->FX, p->FY);
        vcEnd();
        for (const TTerrainPoint* p : v)
            DrawPointMarker(p->FX, p->FY, 3);
        break;
    }
    case Kind::teEdge: {
        std::vector<const TTerrainPoint*> v;
        ForVertices(Terrain, Kind, Index, [&](const TTerrainPoint& p) { v.push_back(&p); });
        if (v.size() != 2)
            break;
        SetColorRGB(SelectionColor, 1);
        vcLine(v[0]->FX, v[0]->FY, v[1]->FX, v[1]->FY);
        DrawPointMarker(v[0]->FX, v[0]->FY, 3);
        DrawPointMarker(v[1]->FX, v[1]->FY, 3);
        break;
    }
    case Kind::teLine: {
        const TTerrainLine& l = Terrain.POBList[static_cast<size_t>(Index)];
        SetTerrainLinePattern(Terrain, l);
        if (!l.Flags.Get(TTerrainFlags::Excluded)) {
            vcSetColor4f(0, 0, 1, 0.5f);
            vcBegin(vcpmLineStrip);
            LineVertices(Terrain, l, ClosedLine(l));
            vcEnd();
        }
        TGrx* grx = GetGrx();
        // The enlarged marker appears only while this item is the view's current one. Otherwise -1
        // is used, which matches no vertex number.
        const int32_t current = grx && grx->CurrentItem() == this ? grx->CurrentData.Item : -1;
        for (size_t k = 0; k < l.POBPointList.size(); ++k)
            if (const TTerrainPoint* p = LinePoint(Terrain, l, k))
                DrawPointMarker(p->FX, p->FY, static_cast<int32_t>(k) == current ? 6 : 3);
        break;
    }
    }
    vcPopState();
}

void TTerrainElementItem::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    if (Kind != Kind::tePoint || !Valid())
        return;
    const TTerrainPoint& p = Terrain.PointList[static_cast<size_t>(Index)];
    polyra::vcPushState(polyra::vcsmColor);
    polyra::vcSetColor4f(1, 1, 1, 0.6f);
    // With neither angle nor scales given, XOff and YOff are a displacement.
    if (aAngle == Undefined && ScaleX == Undefined && ScaleY == Undefined) {
        DrawPointMarker(p.FX + XOff, p.FY + YOff, 3);
    } else if (aAngle != Undefined) {
        // With an angle, XOff and YOff are the centre of the turn and the scales are not used.
        // Point (3,0) turned 90 degrees about (1,0) has dx = 2, dy = 0 and lands on (1,2).
        const double a = aAngle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
        const double dx = p.FX - XOff, dy = p.FY - YOff;
        DrawPointMarker(XOff + dx * c - dy * s, YOff + dx * s + dy * c, 3);
    }
    polyra::vcPopState();
}

namespace {

// A triangle of the terrain filled at 0.2 and outlined in one colour.
void DrawTriangleMark(const TTerrain& T, int32_t Triangle, float R, float G, float B)
{
    // Tested here so that DrawFlipState can pass an edge's triangle numbers as they are; one
    // outside the list, such as -1, is skipped.
    if (Triangle < 0 || Triangle >= static_cast<int32_t>(T.TriangleList.size()))
        return;
    std::vector<const TTerrainPoint*> v;
    ForVertices(T, Kind::teTriangle, Triangle, [&](const TTerrainPoint& p) { v.push_back(&p); });
    if (v.size() != 3)
        return;
    using namespace polyra;
    vcPushState(vcsmColor | vcsmPolygon | vcsmLine);
    vcSetColor4f(R, G, B, 0.2f);
    vcBegin(vcpmPolygonFilled);
    for (const TTerrainPoint* p : v)
        vcVertex2(p->FX, p->FY);
    vcEnd();
    vcSetColor4f(R, G, B, 1);
    vcBegin(vcpmLineLoop);
    for (const TTerrainPoint* p : v)
        vcVertex2(p->FX, p->FY);
    vcEnd();
    vcPopState();
}

}  // namespace

void TTerrainElementItem::DrawHot()
{
    if (Kind != Kind::teTriangle || !Valid())
        return;
    DrawTriangleMark(Terrain, Index, 0, 1, 0);
}

void TTerrainElementItem::DrawFlipState()
{
    if (Kind != Kind::teEdge || !Valid())
        return;
    const TTerrainTriangleEdge& e = Terrain.TriangleEdges()[static_cast<size_t>(Index)];
    // The status belongs to the edge, so it is read once and both triangles get the same colour.
    const bool flips = e.GetFlipStatus(Terrain) == 0;
    for (int32_t t : e.Triangles)
        DrawTriangleMark(Terrain, t, flips ? 0.f : 1.f, flips ? 1.f : 0.f, 0);
}

std::string TTerrainElementItem::PointDesignation() const
{
    if (Kind != Kind::tePoint || !Valid())
        return {};
    // An unnamed point at index 4 is shown as "5".
    const std::string name = Terrain.PointList[static_cast<size_t>(Index)].FName;
    return name.empty() ? std::to_string(Index + 1) : name;
}

std::string TTerrainElementItem::ObjectName(bool Plural, const TFloatData& floatData) const
{
    switch (Kind) {
    case Kind::tePoint:
        if (Plural)
            return TranslateText("Σημεία εδάφους");
        return TranslateTextFmt("Σημείο εδάφους %s", {PointDesignation()});
    case Kind::teTriangle: return TranslateText("Τρίγωνο εδάφους");
    case Kind::teEdge: return TGrxItem::ObjectName(Plural, floatData);
    case Kind::teLine: {
        // A line outside its list is named as a breakline, so its record is never read.
        const int32_t type = Valid() ? Terrain.POBList[static_cast<size_t>(Index)].FPOBType : pobBreakline;
        switch (type) {
        case pobOasis: return TranslateText(Plural ? "Οάσεις" : "Όαση");
        case pobPerimeter: return TranslateText(Plural ? "Περίμετροι" : "Περίμετρος");
        default: return TranslateText(Plural ? "Γραμμές αλλαγής κλίσης" : "Γραμμή αλλαγής κλίσης");
        }
    }
    }
    return {};
}

// Fixed words that do not pass through translation, unlike those of ObjectName.
std::string TTerrainElementItem::ObjectIdentifier() const
{
    switch (Kind) {
    case Kind::tePoint: return "Terrain point";
    case Kind::teTriangle: return "Terrain triangle";
    case Kind::teEdge: return "Terrain triangle edge";
    case Kind::teLine: return "Terrain line";
    }
    return {};
}

}  // namespace vialtro
