// The deletion pass of a terrain and the operations that end in it.
#include "terrain/terrain.h"

#include "geometry/space_helpers.h"

#include <algorithm>
#include <atomic>

namespace vialtro {

namespace {

// Gathers the marked elements of a list at its end: a front index looks for a
// marked element, a back index for an unmarked one, and the two exchange
// through the element's SwapWith.
template <class TList, class TSwap>
void Compact(TList& list, TSwap swap)
{
    // Elements before front are unmarked and those after back are marked. With marks 0 1 0 1 the
    // front stops at 1 and the back at 2; after the swap the list reads 0 0 1 1 and the indexes
    // have crossed. An empty list starts with back at -1 and returns at once. The order of the
    // survivors is not kept, since an element from the end can move forward.
    int32_t front = 0, back = static_cast<int32_t>(list.size()) - 1;
    for (;;) {
        while (front < back && !list[static_cast<size_t>(front)].Flags.GetDeleted())
            ++front;
        while (back > front && list[static_cast<size_t>(back)].Flags.GetDeleted())
            --back;
        if (front >= back)
            return;
        swap(front, back);
        ++front;
        --back;
    }
}


}  // namespace

// Carries out the deletions that callers have requested by setting Deleted flags. Marks spread
// from points to triangles, edges and lines, marked elements are moved to the end of their lists,
// references to them are cleared, and the tails are popped. The marks must stay readable until the
// tails go, because the steps in between still look them up by index.
void TTerrain::PerformDelete()
{
    // The lists are compacted: an item bound to an index would name the
    // element moved into it.
    ElementItemsLeaveViews();
    EnsureTriangleEdges();
    // The count from before the deletion. It stays valid for pointMarked through step 7, as points
    // are popped only in step 8, and it shows afterwards whether a point was removed.
    const int32_t n = PointCount();
    auto pointMarked = [&](int32_t p) {
        return p >= 0 && p < n && PointList[static_cast<size_t>(p)].Flags.GetDeleted();
    };
    // 1-3. The cascade.
    for (TTerrainTriangle& t : TriangleList)
        if (pointMarked(t.Points[0]) || pointMarked(t.Points[1]) || pointMarked(t.Points[2]))
            t.Flags.SetDeleted(true);
    auto triangleGone = [&](int32_t t) {
        return t < 0 || t >= TriangleCount() || TriangleList[static_cast<size_t>(t)].Flags.GetDeleted();
    };
    // A side outside the list counts as gone, so a border edge with sides 3 and -1 falls together
    // with triangle 3. An inner edge stays as long as one of its two triangles does.
    for (TTerrainTriangleEdge& e : TriangleEdges())
        if (triangleGone(e.Triangles[0]) && triangleGone(e.Triangles[1]))
            e.Flags.SetDeleted(true);
    for (TTerrainLine& l : POBList) {
        const auto marked = std::count_if(l.POBPointList.begin(), l.POBPointList.end(), pointMarked);
        // The line is judged by what would be left: with a minimum of 2, a line of 3 entries that
        // loses 2 is marked as a whole.
        if (l.Count() - marked < l.MinimumCount())
            l.Flags.SetDeleted(true);
    }
    // 4. Points, triangles, edges gather their marked elements at the end.
    Compact(PointList, [&](int32_t a, int32_t b) { PointList[static_cast<size_t>(a)].SwapWith(*this, b); });
    Compact(TriangleList, [&](int32_t a, int32_t b) { TriangleList[static_cast<size_t>(a)].SwapWith(*this, b); });
    Compact(TriangleEdges(),
            [&](int32_t a, int32_t b) { TriangleEdges()[static_cast<size_t>(a)].SwapWith(*this, b); });
    // 5. Sides naming a marked triangle open.
    for (TTerrainTriangleEdge& e : TriangleEdges())
        for (int32_t& s : e.Triangles)
            if (s >= 0 && s < TriangleCount() && TriangleList[static_cast<size_t>(s)].Flags.GetDeleted())
                s = -1;
    // 6. Lines.
    Compact(POBList, [&](int32_t a, int32_t b) { POBList[static_cast<size_t>(a)].SwapWith(*this, b); });
    // 7. Entries of marked points.
    for (TTerrainLine& l : POBList)
        for (int32_t k = 0; k < l.Count();) {
            if (pointMarked(l.POBPointList[static_cast<size_t>(k)])) {
                l.DeletePoint(*this, k);
                // For a breakline the index moves on after the call. For other kinds it stays, so
                // the next round examines the entry that then stands at this place.
                if (l.FPOBType == pobBreakline)
                    ++k;
            } else {
                ++k;
            }
        }
    // 8. The tail.
    int32_t removed = 0;
    // The marked elements stand together at the end, so popping can stop at the first unmarked
    // one.
    while (!TriangleList.empty() && TriangleList.back().Flags.GetDeleted()) {
        // Must run while the triangle is still the last in the list.
        ForgetLastTriangle();
        TriangleList.pop_back();
        ++removed;
    }
    while (!TriangleEdges().empty() && TriangleEdges().back().Flags.GetDeleted()) {
        TriangleEdges().pop_back();
        ++removed;
    }
    while (!POBList.empty() && POBList.back().Flags.GetDeleted()) {
        POBList.back().ReplacePointLinks(*this, 0, 0);
        POBList.pop_back();
        ++removed;
    }
    while (!PointList.empty() && PointList.back().Flags.GetDeleted()) {
        PointListRemoveLast();
        ++removed;
    }
    InvalidatePointFans();
    // The generation changes only when points were removed; deleting just triangles or lines keeps
    // the old number.
    if (PointCount() != n)
        NewPointListGeneration();
    // 9. Breaklines split at their markers.
    const int32_t lines = POBCount();
    // The count is fixed before NewLine appends lines. The appended ones need no visit, because
    // they are filled from pieces already cut at the markers.
    for (int32_t i = 0; i < lines; ++i) {
        const auto& entries = POBList[static_cast<size_t>(i)].POBPointList;
        const auto first = std::find(entries.begin(), entries.end(), TerrainLineSplitMarker);
        if (first == entries.end())
            continue;
        const std::vector<int32_t> rest(first, entries.end());
        const int32_t kind = POBList[static_cast<size_t>(i)].FPOBType;
        POBList[static_cast<size_t>(i)].POBPointList.resize(static_cast<size_t>(first - entries.begin()));
        int32_t target = -1;
        for (int32_t p : rest) {
            if (p == TerrainLineSplitMarker) {
                target = NewLine(kind).Index;
                continue;
            }
            POBList[static_cast<size_t>(target)].POBPointList.push_back(p);
        }
    }
    // 10. Lines below their minimum.
    for (TTerrainLine& l : POBList)
        if (l.Count() < l.MinimumCount())
            l.Flags.SetDeleted(true);
    // After DeleteItem the index stays where it is, so the line that takes the freed place is
    // examined too.
    for (int32_t i = 0; i < POBCount();) {
        if (POBList[static_cast<size_t>(i)].Flags.GetDeleted())
            POBList[static_cast<size_t>(i)].DeleteItem(*this);
        else
            ++i;
    }
    // 11. Links.
    LinkPointsToTriangles();
    LinkPointsToLines();
    if (removed > 0)
        InvalidateStreams();
}

void TTerrain::NewPointListGeneration()
{
    // One counter serves all terrains, so two terrains do not receive the same number. The first
    // number given is 1.
    static std::atomic<uint64_t> Generations{0};
    FPointListGeneration = ++Generations;
}

// Decides by the centroid of each triangle: corners (0,0), (3,0) and (0,3) are tested at (1,1).
// Inside chooses whether triangles within the boundary or those beyond it go. Triangles that are
// not chosen, or that name a point outside the list, lose earlier marks and survive.
void TTerrain::DeleteTriangles(const TTerrainLine& Boundary, bool Inside)
{
    FillPointBuffer(Boundary);
    const int32_t n = PointCount();
    for (TTerrainTriangle& t : TriangleList) {
        bool valid = true;
        double cx = 0, cy = 0;
        for (int32_t v : t.Points) {
            if (v < 0 || v >= n) {
                valid = false;
                break;
            }
            cx += PointList[static_cast<size_t>(v)].FX / 3;
            cy += PointList[static_cast<size_t>(v)].FY / 3;
        }
        if (valid && PointInPointBuffer(cx, cy) == Inside)
            t.Flags.SetDeleted(true);
        else
            t.Flags.Unmark();
    }
    PerformDelete();
}

// Returns 1 when a segment of the perimeter crosses a triangle edge, 2 when it crosses a breakline
// and 0 otherwise. The segments are taken in order and the first crossing decides. Segments join
// consecutive entries, so a ring repeats its first point at the end to have its closing side
// tested.
int32_t TTerrain::ValidateBoundary(const TTerrainLine& Perimeter) const
{
    if (Perimeter.Count() < 2)
        return 0;
    const int32_t n = PointCount();
    auto at = [&](int32_t p) -> const TTerrainPoint& { return PointList[static_cast<size_t>(p)]; };
    for (int32_t k = 0; k + 1 < Perimeter.Count(); ++k) {
        const int32_t A = Perimeter.POBPointList[static_cast<size_t>(k)];
        const int32_t B = Perimeter.POBPointList[static_cast<size_t>(k + 1)];
        if (A < 0 || A >= n || B < 0 || B >= n)
            continue;
        auto crosses = [&](int32_t P, int32_t Q) {
            // Segments that share an end point with the perimeter segment meet it there by
            // construction, so they do not count as crossings.
            if (P == A || P == B || Q == A || Q == B || P < 0 || P >= n || Q < 0 || Q >= n)
                return false;
            double x, y;
            return SegmentIntersectionPoint(at(A).FX, at(A).FY, at(B).FX, at(B).FY, at(P).FX, at(P).FY, at(Q).FX,
                                            at(Q).FY, x, y);
        };
        for (const TTerrainTriangleEdge& e : TriangleEdges())
            if (crosses(e.Points[0], e.Points[1]))
                return 1;
        for (const TTerrainLine& l : POBList) {
            if (l.FPOBType != pobBreakline)
                continue;
            for (int32_t s = 0; s + 1 < l.Count(); ++s)
                if (crosses(l.POBPointList[static_cast<size_t>(s)], l.POBPointList[static_cast<size_t>(s + 1)]))
                    return 2;
        }
    }
    return 0;
}

void TTerrain::DeleteAllPoints()
{
    for (TTerrainPoint& p : PointList)
        p.Flags.SetDeleted(true);
    // Marking the points is enough for the triangles as well, since the cascade in PerformDelete
    // takes each triangle that uses one.
    ClearPointTree();
    ClearTriangleTree();
    PerformDelete();
}

void TTerrain::DeleteAllTriangles()
{
    for (TTerrainTriangle& t : TriangleList)
        t.Flags.SetDeleted(true);
    ClearTriangleTree();
    PerformDelete();
    CreateTriangleData(false);
}

void TTerrain::DeleteAllPOB(int32_t APOBType)
{
    // A type of -1 stands for lines of any type.
    for (TTerrainLine& l : POBList)
        if (APOBType == -1 || l.FPOBType == APOBType)
            l.Flags.SetDeleted(true);
    PerformDelete();
}

void TTerrain::DeleteLayerPoints(const TTerrainLayer& Layer)
{
    for (TTerrainPoint& p : PointList)
        if (p.FLayer == &Layer)
            p.Flags.SetDeleted(true);
    PerformDelete();
}

bool TTerrain::DeleteLayer(TTerrainLayer* Layer)
{
    // The last layer is refused, so at least one remains. Both refusals happen before anything is
    // changed.
    if (Layers.size() <= 1)
        return false;
    const int32_t i = LayerIndex(Layer);
    if (i < 0)
        return false;
    if (CurrentLayer == Layer)
        for (const auto& l : Layers)
            if (l.get() != Layer) {
                // Moved to the first other layer before the erase, so that CurrentLayer does not
                // keep pointing at the removed one.
                CurrentLayer = l.get();
                break;
            }
    // Points refer to their layer by a plain pointer, so they have to go before the layer does.
    DeleteLayerPoints(*Layer);
    UnregisterLayer(Layer);
    Layers.erase(Layers.begin() + i);
    return true;
}

void TTerrain::FillPointBuffer(const TTerrainLine& Line) const
{
    // The buffer is refilled from empty on each call, and entries outside the point list are left
    // out.
    ClearPointBuffer();
    for (int32_t p : Line.POBPointList)
        if (p >= 0 && p < PointCount())
            AddToPointBuffer(PointList[static_cast<size_t>(p)].FX, PointList[static_cast<size_t>(p)].FY);
    TrimPointBuffer();
}

void TTerrain::ClearFlags()
{
    Flagged = false;
    // Counted on each call, whether or not a flag was set.
    ++FEditCount;
    for (TTerrainPoint& p : PointList)
        p.Flags.Unmark();
    for (TTerrainTriangle& t : TriangleList)
        t.Flags.Unmark();
    for (TTerrainTriangleEdge& e : TriangleEdges())
        e.Flags.Unmark();
    for (TTerrainLine& l : POBList)
        l.Flags.Unmark();
}

}  // namespace vialtro
