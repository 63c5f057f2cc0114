// The plan view while a road vertex or radius is dragged: the road stays out
// of the cached world and each frame draws it again only where it changed.
#include "plan/grx_oriz.h"

#include "engine/immediate_2d.h"
#include "engine/current_state.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "engine/write_spans.h"
#include "geometry/kor_element.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vialtro {

using namespace polyra;

namespace {

// Pixels around what changed: line widths, anti-aliasing and the pointer's
// marker.
constexpr double DragMargin = 24;

// Sets a member for one pass and puts it back, also when the pass throws.
template <typename T>
class TScopedValue {
public:
    TScopedValue(T& Target, T Value) : FTarget(Target), FOld(Target) { FTarget = Value; }
    ~TScopedValue() { FTarget = FOld; }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& FTarget;
    T FOld;
};

struct TPixelBox {
    double X1 = DBL_MAX, Y1 = DBL_MAX, X2 = -DBL_MAX, Y2 = -DBL_MAX;
    bool Empty() const { return X1 > X2; }
    void Add(double X, double Y)
    {
        X1 = std::min(X1, X);
        Y1 = std::min(Y1, Y);
        X2 = std::max(X2, X);
        Y2 = std::max(Y2, Y);
    }
};

}  // namespace

TRoad* TGrxOriz::DraggedRoad() const
{
    if (!PreviewMode || WorldCaching != TWorldCaching::wcOn || !PreItem || PreItem != CurrentItem())
        return nullptr;
    if (CurrentData.PreMode != RoadMoveVertex && CurrentData.PreMode != RoadSetRadius)
        return nullptr;
    return dynamic_cast<TRoad*>(PreItem.get());
}

bool TGrxOriz::MoveDraggedRoad(const std::function<void()>& Move, TPixelRect& Dirty)
{
    Dirty = {0, 0, ContextWidth() - 1, ContextHeight() - 1};
    FMoved = false;
    {
        // The part that changed is asked for below.
        TScopedValue<int> moving(FRoadMoves, FRoadMoves + 1);
        MoveHoldingPreviewRequest(Move);
    }
    TRoad* road = DraggedRoad();
    if (Changed || !road || !FDragShape.Valid)
        return false;
    // As the frame will find them; the frame draws what is worked out here.
    TScopedValue<int> moving(FRoadMoves, FRoadMoves + 1);
    RenewDragLimits(*road);
    DragShapeOf(*road, FMovedShape);
    FMovedRectValid = DragRect(FDragShape, FMovedShape, FMovedRect);
    FMoved = true;
    Dirty = FMovedRect;
    return FMovedRectValid;
}

void TGrxOriz::ChangeWorld()
{
    if (FRoadMoves > 0 && DraggedRoad()) {
        ChangePreview();
        return;
    }
    // Whatever changed was not the move the frame is waiting for.
    FMoved = false;
    TGrx2d::ChangeWorld();
}

bool TGrxOriz::OfDraggedRoad(const TGrxItem& Item) const
{
    for (const TCloneable* o = &Item; o; o = o->Owner) {
        if (o == FDraggedRoad)
            return true;
        // An intersection is drawn from its roads as they are now.
        if (const auto* x = dynamic_cast<const TIntersection*>(o); x && FDraggedRoad)
            if (x->MainRoad() == FDraggedRoad || x->SecRoad() == FDraggedRoad)
                return true;
    }
    return false;
}

bool TGrxOriz::AnyExtSnap() const
{
    return std::any_of(ExtSnaps.begin(), ExtSnaps.end(), [](const TExtSnap& e) { return e.Item != nullptr; });
}

void TGrxOriz::DragShapeOf(TRoad& Road, TDragShape& Shape)
{
    TDragShape& s = Shape;
    s.Valid = true;
    s.Calculated = Road.Calculated;
    s.VertexData.clear();
    s.VertexStart.clear();
    s.VertexStart.push_back(0);
    for (int i = 0; i < Road.PICount(); ++i) {
        const TRoadPI& pi = *Road.iPI(i);
        s.VertexData.push_back(pi.X);
        s.VertexData.push_back(pi.Y);
        for (int k = 0; k < pi.ElementCount(); ++k)
            if (const TKorElement* e = pi.Element(k))
                s.VertexData.insert(s.VertexData.end(), {e->X1, e->Y1, e->X2, e->Y2, e->Length});
        s.VertexStart.push_back(s.VertexData.size());
    }
    s.LineData.clear();
    s.LineStart.clear();
    s.LineStart.push_back(0);
    size_t points = 0;
    for (const auto& line : Road.ParLinesList)
        points += line->ParPoints.size();
    s.LineData.resize(TDragShape::LineStride * points);
    double* at = s.LineData.data();
    for (const auto& line : Road.ParLinesList) {
        for (const auto& p : line->ParPoints)
            if (p) {
                *at++ = p->_X;
                *at++ = p->_Y;
                *at++ = p->_W;
            }
        s.LineStart.push_back(static_cast<size_t>(at - s.LineData.data()));
    }
    s.LineData.resize(static_cast<size_t>(at - s.LineData.data()));
    // Widenings and structures follow the axis anywhere along it: each is
    // drawn again wherever it lies.
    s.Boxes.clear();
    const auto box = [&s](const TGrxItem& item) {
        s.Boxes.push_back({item.GetminX(), item.GetminY(), item.GetmaxX(), item.GetmaxY()});
    };
    for (const auto& d : Road.DiaplatList)
        box(*d);
    for (const auto& t : Road.Texnika)
        if (const auto* item = dynamic_cast<const TGrxItem*>(t.get()))
            box(*item);
    if (const auto* plan = dynamic_cast<const THoriz*>(Road.Owner))
        for (const auto& x : plan->InterSectionList)
            if (x->MainRoad() == &Road || x->SecRoad() == &Road)
                box(*x);
    // The direction arrows sit half way along the road: a move anywhere
    // takes them along it. A road without them keeps an empty box.
    std::array<double, 4> arrows{1, 1, 0, 0};
    if (!Road.DirectionArrowsBox(arrows[0], arrows[1], arrows[2], arrows[3]))
        arrows = {1, 1, 0, 0};
    s.Boxes.push_back(arrows);
    s.PreX = CurrentData.PreX;
    s.PreY = CurrentData.PreY;
    s.ExtSnaps = AnyExtSnap();
}

void TGrxOriz::RenderSceneDefault()
{
    TRoad* road = DraggedRoad();
    // What this frame draws: nothing when nothing changed.
    const bool any = Changed || PreChanged || CurrentChanged;
    FFrameRect = any ? TPixelRect{0, 0, ContextWidth() - 1, ContextHeight() - 1} : TPixelRect{};
    FFrameRowsKnown = false;
    if (!road) {
        FDragShape = {};
        FMoved = false;
        FRoadSpans.clear();
        TGrx2d::RenderSceneDefault();
        return;
    }
    if (!any || ContextWidth() <= 0 || ContextHeight() <= 0)
        return TGrx2d::RenderSceneDefault();
    // The base loads the transform and the pick tolerances; the layers are
    // drawn here.
    const bool world = Changed || !FDragShape.Valid;
    Changed = PreChanged = CurrentChanged = false;
    TGrx2d::RenderSceneDefault();
    vcSetClearColor4f(0.005f, 0.005f, 0.005f, 1);
    double l, r, b, t;
    GetExtents(l, r, b, t);
    MaxLineStep = 4 * std::max(std::fabs(r - l), std::fabs(t - b));
    MaxScreenStep = 2 * std::max(ContextWidth(), ContextHeight());
    if (world) {
        // The world without the road, cached. What its limits report while
        // it draws is drawn now (as the base does).
        CachingOff();
        vcClear();
        {
            TScopedValue<TRoad*> dragged(FDraggedRoad, road);
            TScopedValue<TDragPart> part(FDragPart, TDragPart::WithoutRoad);
            Draw();
        }
        CachingOn();
        Changed = false;
    }
    // The road's limits, renewed for the frame, report changes of its own.
    {
        TScopedValue<int> moving(FRoadMoves, FRoadMoves + 1);
        DrawDragFrame(*road, world);
    }
    PreChanged = CurrentChanged = false;
}

bool TGrxOriz::DragRect(const TDragShape& Last, const TDragShape& Now, TPixelRect& Rect)
{
    const int32_t w = ContextWidth(), h = ContextHeight();
    Rect = {0, 0, w - 1, h - 1};
    if (!Last.Valid || !Now.Valid || Last.Calculated != Now.Calculated || Last.VertexCount() != Now.VertexCount() ||
        Last.LineCount() != Now.LineCount() || Last.Boxes.size() != Now.Boxes.size() || Last.ExtSnaps ||
        Now.ExtSnaps)
        return false;
    TPixelBox box;
    // The view's mapping to pixels, taken once: it is the same for every
    // point (rotation and scale about the view's centre).
    double ox, oy, xx, xy, yx, yy;
    WorldToPixel(ViewX, ViewY, ox, oy);
    WorldToPixel(ViewX + 1, ViewY, xx, xy);
    WorldToPixel(ViewX, ViewY + 1, yx, yy);
    xx -= ox, xy -= oy, yx -= ox, yy -= oy;
    const auto add = [&](double x, double y) {
        const double dx = x - ViewX, dy = y - ViewY;
        box.Add(ox + dx * xx + dy * yx, oy + dx * xy + dy * yy);
    };
    const auto vertex = [](const TDragShape& s, size_t i) {
        return std::pair{s.VertexData.data() + s.VertexStart[i], s.VertexData.data() + s.VertexStart[i + 1]};
    };
    // A vertex's curve group lies in the corner of its tangents, between the
    // vertex and the ends of the group: those points bound it, before and
    // after. A vertex that moved takes the sides of the polygon to its
    // neighbours with it.
    const auto groupPoints = [&add](const double* v, const double* end) {
        add(v[0], v[1]);
        for (const double* e = v + 2; e + 5 <= end; e += 5) {
            add(e[0], e[1]);
            add(e[2], e[3]);
        }
    };
    const size_t n = Now.VertexCount();
    for (size_t i = 0; i < n; ++i) {
        const auto [was, wasEnd] = vertex(Last, i);
        const auto [is, isEnd] = vertex(Now, i);
        if (std::equal(was, wasEnd, is, isEnd))
            continue;
        groupPoints(was, wasEnd);
        groupPoints(is, isEnd);
        if (was[0] == is[0] && was[1] == is[1])
            continue;
        for (size_t j : {i - 1, i + 1})
            if (j < n)
                for (const TDragShape* s : {&Last, &Now}) {
                    const double* v = vertex(*s, j).first;
                    add(v[0], v[1]);
                }
    }
    // A line runs between its points: the points next to each changed one
    // (moved, or at another offset), before and after; all of a line whose
    // number of points changed.
    constexpr size_t k = TDragShape::LineStride;
    for (size_t l = 0; l < Now.LineCount(); ++l) {
        const double* was = Last.LineData.data() + Last.LineStart[l];
        const size_t wasSize = Last.LineStart[l + 1] - Last.LineStart[l];
        const double* is = Now.LineData.data() + Now.LineStart[l];
        const size_t isSize = Now.LineStart[l + 1] - Now.LineStart[l];
        if (std::equal(was, was + wasSize, is, is + isSize))
            continue;
        const bool same = wasSize == isSize;
        for (size_t i = 0; i + k <= std::max(wasSize, isSize); i += k) {
            if (same && std::equal(was + i, was + i + k, is + i))
                continue;
            for (const auto& [v, size] : {std::pair{was, wasSize}, std::pair{is, isSize}})
                for (size_t j = i >= k ? i - k : 0; j <= i + k && j + k <= size; j += k)
                    add(v[j], v[j + 1]);
        }
    }
    for (const TDragShape* s : {&Last, &Now}) {
        for (const auto& b : s->Boxes) {
            // An item without limits yet (a widening made but not drawn)
            // adds nothing; its empty box would stretch the rectangle over
            // the whole window.
            if (!(b[0] <= b[2] && b[1] <= b[3]))
                continue;
            add(b[0], b[1]);
            add(b[2], b[1]);
            add(b[0], b[3]);
            add(b[2], b[3]);
        }
        add(s->PreX, s->PreY);
    }
    if (box.Empty())
        return false;
    Rect.X1 = static_cast<int32_t>(std::clamp(std::floor(box.X1 - DragMargin), 0.0, double(w - 1)));
    Rect.Y1 = static_cast<int32_t>(std::clamp(std::floor(box.Y1 - DragMargin), 0.0, double(h - 1)));
    Rect.X2 = static_cast<int32_t>(std::clamp(std::ceil(box.X2 + DragMargin), 0.0, double(w - 1)));
    Rect.Y2 = static_cast<int32_t>(std::clamp(std::ceil(box.Y2 + DragMargin), 0.0, double(h - 1)));
    return true;
}

// The limits of the road, its lines and its widenings. A move that made the
// road's lines again (the whole calculation of a road with widenings) leaves
// them all to renew; renewed with the move, they tell their change while the
// move's request for a frame is still open, and the frame finds them done.
void TGrxOriz::RenewDragLimits(TRoad& Road)
{
    TGrx::ReCalcLimits(Road);
    for (const auto& line : Road.ParLinesList)
        TGrx::ReCalcLimits(*line);
    for (const auto& d : Road.DiaplatList)
        TGrx::ReCalcLimits(*d);
}

void TGrxOriz::DrawDragFrame(TRoad& Road, bool WorldDrawn)
{
    RenewDragLimits(Road);
    // The move before the frame worked out the road's shape and what to
    // draw again; a pointer or snap changed since then works them out anew.
    const bool moved = FMoved && !WorldDrawn && FMovedShape.PreX == CurrentData.PreX &&
                       FMovedShape.PreY == CurrentData.PreY && FMovedShape.ExtSnaps == AnyExtSnap();
    FMoved = false;
    TPixelRect r = FMovedRect;
    bool part = FMovedRectValid;
    if (!moved) {
        DragShapeOf(Road, FMovedShape);
        part = DragRect(FDragShape, FMovedShape, r);
    }
    if (WorldDrawn || !part)
        r = {0, 0, ContextWidth() - 1, ContextHeight() - 1};
    RedrawRoadSpans(r, WorldDrawn, [&] {
        vcPushState(vcsmScissor);
        // Lines and polygons are cut where the whole window cuts them, and
        // only their pixels inside the rectangle are written: cut at the
        // rectangle, a line that crosses its edge would be drawn a little
        // differently from the same line in a frame of the whole window.
        vcSetScissorCut(r.X1, r.Y1, r.X2, r.Y2, 0, 0, ContextWidth() - 1, ContextHeight() - 1);
        {
            struct TCut {
                ~TCut() { vcEndScissorCut(); }
            } cut;
            {
                TScopedValue<TRoad*> dragged(FDraggedRoad, &Road);
                DrawZIndexedItems(TDragPart::RoadOnly);
                DrawSelectedItems(TDragPart::RoadOnly);
            }
            PreDraw();
            DrawExtSnapsPreview();
            DrawCurrent();
        }
        vcPopState();
    });
    std::swap(FDragShape, FMovedShape);
    FFrameRect = r;
}

// The surface holds the cached world with the road drawn over it. Where a
// row of the rectangle holds only the world, neither the road of the last
// frame nor the one of this frame has to be put back or shown: the engine
// notes, row by row, the columns its drawing of the road may have written.
void TGrxOriz::RedrawRoadSpans(TPixelRect& Rect, bool WorldDrawn, const std::function<void()>& Draw)
{
    vcTSurface* surface = vcCurrentState.Viewport ? vcCurrentState.Viewport->Surface : nullptr;
    const int32_t w = ContextWidth(), h = ContextHeight();
    const bool cached = surface && surface->Caching && surface->BytesPerPixel == 4 && surface->Width == w &&
                        surface->Height == h && surface->PixelBuffer.Offset && surface->PixelBufferCache.Offset &&
                        surface->PixelBufferCache.Width == w && surface->PixelBufferCache.Height == h &&
                        vcCurrentState.Viewport->FX == 0 && vcCurrentState.Viewport->FY == 0;
    if (!cached || WorldDrawn || FRoadSpans.size() != static_cast<size_t>(h))
        FRoadSpans.clear();
    const bool known = !FRoadSpans.empty();
    // Without the rows of the road drawn before, all of the window is put
    // back and drawn again.
    if (!known)
        Rect = {0, 0, w - 1, h - 1};
    const TPixelRect& r = Rect;
    const auto row = [](const vcTMemorySurface& m, int32_t y) {
        return reinterpret_cast<uint32_t*>(m.Offset + int64_t(y) * m.Pitch);
    };
    // Per row of the rectangle, the columns put back.
    std::vector<std::pair<int32_t, int32_t>> restored;
    if (!WorldDrawn) {
        if (known) {
            restored.resize(static_cast<size_t>(r.Y2 - r.Y1 + 1));
            for (int32_t y = r.Y1; y <= r.Y2; ++y) {
                const auto [a, b] = FRoadSpans[static_cast<size_t>(y)];
                const int32_t x1 = std::max(a, r.X1), x2 = std::min(b, r.X2);
                restored[static_cast<size_t>(y - r.Y1)] = {x1, x2};
                if (x1 <= x2)
                    std::memcpy(reinterpret_cast<uint32_t*>(surface->GetPixelOffset(0, y)) + x1,
                                row(surface->PixelBufferCache, y) + x1, size_t(x2 - x1 + 1) * 4);
            }
        } else {
            vcClearRect(r.X1, r.Y1, r.X2 - r.X1 + 1, r.Y2 - r.Y1 + 1);  // the cached world there
        }
    }
    const bool noting = cached && vcBeginWriteSpans();
    {
        struct TNoting {
            ~TNoting() { vcEndWriteSpans(); }
        } ending;
        Draw();
    }
    if (!noting)
        return;
    const std::vector<int32_t>&first = vcWriteSpans.First, &last = vcWriteSpans.Last;
    if (!known) {
        FRoadSpans.assign(static_cast<size_t>(h), {0, -1});
        for (int32_t y = 0; y < h; ++y)
            if (first[size_t(y)] <= last[size_t(y)])
                FRoadSpans[size_t(y)] = {first[size_t(y)], last[size_t(y)]};
        return;
    }
    // The rows of the rectangle again; outside it, a row keeps what it held.
    FFrameRows.assign(static_cast<size_t>(r.Y2 - r.Y1 + 1), {0, -1});
    FFrameRowsKnown = true;
    for (int32_t y = r.Y1; y <= r.Y2; ++y) {
        auto& span = FRoadSpans[static_cast<size_t>(y)];
        // Written only inside the rectangle, the scissor of the drawing.
        const int32_t a = std::max(first[size_t(y)], r.X1), b = std::min(last[size_t(y)], r.X2);
        const bool drawn = a <= b;
        // Changed: what was put back and what was drawn.
        auto [c1, c2] = restored[static_cast<size_t>(y - r.Y1)];
        if (drawn) {
            c1 = c1 <= c2 ? std::min(c1, a) : a;
            c2 = std::max(c2, b);
        }
        if (c1 <= c2)
            FFrameRows[static_cast<size_t>(y - r.Y1)] = {c1, c2};
        // The row's span: what lies outside the rectangle, and what was drawn.
        int32_t s1 = INT32_MAX, s2 = INT32_MIN;
        if (span.first <= span.second) {
            if (span.first < r.X1) {
                s1 = span.first;
                s2 = std::min(span.second, r.X1 - 1);
            }
            if (span.second > r.X2) {
                s1 = std::min(s1, std::max(span.first, r.X2 + 1));
                s2 = span.second;
            }
        }
        if (drawn) {
            s1 = std::min(s1, a);
            s2 = std::max(s2, b);
        }
        span = s1 <= s2 ? std::pair{s1, s2} : std::pair{0, -1};
    }
}

}  // namespace vialtro
