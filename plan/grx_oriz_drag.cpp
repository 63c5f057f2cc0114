// The plan view while a road vertex or radius is dragged: the road stays out
// of the cached world and each frame draws it again only where it changed.
#include "plan/grx_oriz.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "geometry/kor_element.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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
    return dynamic_cast<TRoad*>(PreItem);
}

bool TGrxOriz::MoveDraggedRoad(const std::function<void()>& Move, TPixelRect& Dirty)
{
    Dirty = {0, 0, ContextWidth() - 1, ContextHeight() - 1};
    {
        // A preview request pending holds back the view's own repaint
        // requests; the part that changed is asked for below.
        const bool pending = Changed || PreChanged || CurrentChanged;
        PreChanged = true;
        TScopedValue<int> moving(FRoadMoves, FRoadMoves + 1);
        try {
            Move();
        } catch (...) {
            if (!pending) {
                PreChanged = false;
                TGrx::ChangePreview();  // the whole window, as before the move
            }
            throw;
        }
    }
    TRoad* road = DraggedRoad();
    if (Changed || !road || !FDragShape.Valid)
        return false;
    // As the frame will find them.
    TScopedValue<int> moving(FRoadMoves, FRoadMoves + 1);
    for (const auto& d : road->DiaplatList)
        TGrx::ReCalcLimits(*d);
    return DragRect(FDragShape, DragShapeOf(*road), Dirty);
}

void TGrxOriz::ChangeWorld()
{
    if (FRoadMoves > 0 && DraggedRoad())
        ChangePreview();
    else
        TGrx2d::ChangeWorld();
}

bool TGrxOriz::OfDraggedRoad(const TGrxItem& Item) const
{
    for (const TCloneable* o = &Item; o; o = o->Owner)
        if (o == FDraggedRoad)
            return true;
    return false;
}

TGrxOriz::TDragShape TGrxOriz::DragShapeOf(TRoad& Road)
{
    TDragShape s;
    s.Valid = true;
    s.Calculated = Road.Calculated;
    s.Vertices.reserve(static_cast<size_t>(Road.PICount()));
    for (int i = 0; i < Road.PICount(); ++i) {
        const TRoadPI& pi = *Road.iPI(i);
        std::vector<double> v{pi.X, pi.Y};
        for (int k = 0; k < pi.ElementCount(); ++k)
            if (const TKorElement* e = pi.Element(k))
                v.insert(v.end(), {e->X1, e->Y1, e->X2, e->Y2, e->Length});
        s.Vertices.push_back(std::move(v));
    }
    for (const auto& line : Road.ParLinesList) {
        std::vector<double> points;
        points.reserve(2 * static_cast<size_t>(line->Count()));
        for (int i = 0; i < line->Count(); ++i)
            if (const TParPoint* p = line->iPoint(i))
                points.insert(points.end(), {p->_X, p->_Y});
        s.Lines.push_back(std::move(points));
    }
    // Widenings and structures follow the axis anywhere along it: each is
    // drawn again wherever it lies.
    const auto box = [&s](const TGrxItem& item) {
        s.Boxes.push_back({item.GetminX(), item.GetminY(), item.GetmaxX(), item.GetmaxY()});
    };
    for (const auto& d : Road.DiaplatList)
        box(*d);
    for (const auto& t : Road.Texnika)
        if (const auto* item = dynamic_cast<const TGrxItem*>(t.get()))
            box(*item);
    s.PreX = CurrentData.PreX;
    s.PreY = CurrentData.PreY;
    s.ExtSnaps = std::any_of(ExtSnaps.begin(), ExtSnaps.end(), [](const TExtSnap& e) { return e.Item != nullptr; });
    return s;
}

void TGrxOriz::RenderSceneDefault()
{
    TRoad* road = DraggedRoad();
    // What this frame draws: nothing when nothing changed.
    const bool any = Changed || PreChanged || CurrentChanged;
    FFrameRect = any ? TPixelRect{0, 0, ContextWidth() - 1, ContextHeight() - 1} : TPixelRect{};
    if (!road) {
        FDragShape = {};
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
    if (!Last.Valid || !Now.Valid || Last.Calculated != Now.Calculated ||
        Last.Vertices.size() != Now.Vertices.size() || Last.Lines.size() != Now.Lines.size() ||
        Last.Boxes.size() != Now.Boxes.size() || Last.ExtSnaps || Now.ExtSnaps)
        return false;
    TPixelBox box;
    const auto add = [this, &box](double x, double y) {
        double px, py;
        WorldToPixel(x, y, px, py);
        box.Add(px, py);
    };
    // A vertex's elements lie between its neighbours' (a curve group stays
    // inside the corner of its tangents), so the vertices next to each
    // changed one bound what moved, before and after.
    const auto vertexPoints = [&add](const std::vector<double>& v) {
        add(v[0], v[1]);
        for (size_t k = 2; k + 5 <= v.size(); k += 5) {
            add(v[k], v[k + 1]);
            add(v[k + 2], v[k + 3]);
        }
    };
    const size_t n = Now.Vertices.size();
    for (size_t i = 0; i < n; ++i) {
        if (Last.Vertices[i] == Now.Vertices[i])
            continue;
        for (size_t j = i > 0 ? i - 1 : 0; j <= std::min(n - 1, i + 1); ++j) {
            vertexPoints(Last.Vertices[j]);
            vertexPoints(Now.Vertices[j]);
        }
    }
    // A line runs between its points: the points next to each changed one,
    // before and after; all of a line whose number of points changed.
    for (size_t l = 0; l < Now.Lines.size(); ++l) {
        const std::vector<double>& was = Last.Lines[l];
        const std::vector<double>& is = Now.Lines[l];
        if (was == is)
            continue;
        const bool same = was.size() == is.size();
        for (size_t i = 0; i + 1 < std::max(was.size(), is.size()); i += 2) {
            if (same && was[i] == is[i] && was[i + 1] == is[i + 1])
                continue;
            for (const std::vector<double>* v : {&was, &is})
                for (size_t j = i >= 2 ? i - 2 : 0; j <= i + 2 && j + 1 < v->size(); j += 2)
                    add((*v)[j], (*v)[j + 1]);
        }
    }
    for (const TDragShape* s : {&Last, &Now}) {
        for (const auto& b : s->Boxes) {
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

void TGrxOriz::DrawDragFrame(TRoad& Road, bool WorldDrawn)
{
    TGrx::ReCalcLimits(Road);
    for (const auto& line : Road.ParLinesList)
        TGrx::ReCalcLimits(*line);
    for (const auto& d : Road.DiaplatList)
        TGrx::ReCalcLimits(*d);
    TDragShape now = DragShapeOf(Road);
    TPixelRect r;
    if (WorldDrawn || !DragRect(FDragShape, now, r))
        r = {0, 0, ContextWidth() - 1, ContextHeight() - 1};
    if (!WorldDrawn)
        vcClearRect(r.X1, r.Y1, r.X2 - r.X1 + 1, r.Y2 - r.Y1 + 1);  // the cached world there
    vcPushState(vcsmScissor);
    vcSetScissor(r.X1, r.Y1, r.X2, r.Y2);
    {
        TScopedValue<TRoad*> dragged(FDraggedRoad, &Road);
        DrawZIndexedItems(TDragPart::RoadOnly);
        DrawSelectedItems(TDragPart::RoadOnly);
    }
    PreDraw();
    DrawExtSnapsPreview();
    DrawCurrent();
    vcPopState();
    FDragShape = std::move(now);
    FFrameRect = r;
}

}  // namespace vialtro
