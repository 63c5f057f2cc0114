// The searches of the grid index that relate items to a point or to one
// another: nearest items, duplicates and intersections.
//
// The nearest-item search visits cells outwards from the cell of the search
// point through a queue of cells, each with a direction: the start cell
// queues its eight neighbours, a straight direction goes on straight, and a
// diagonal cell goes on diagonally and starts one straight ray along each of
// its axes, so that every cell is reached once. A cell farther from the
// search point than the best item found so far is neither queued nor
// scanned, and nothing behind it is nearer. Each call resumes from the state
// saved when its predecessor met its first candidate, so successive calls
// return items by non-decreasing distance.
#include "geometry/uniform_grid.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Packs a direction into the top 4 bits, the column into the next 14 and the row into the lowest
// 14: direction 5, column 3, row 2 give 0x5000C002. Column and row must lie in 0 to 16383, as
// nothing is masked here and a larger row would run into the column.
constexpr uint32_t QueuedCell(int32_t code, int32_t x, int32_t y)
{
    return (static_cast<uint32_t>(code) << 28) | (static_cast<uint32_t>(x) << 14) | static_cast<uint32_t>(y);
}

}  // namespace

double gdTGrid2D::CellDistance(int32_t x, int32_t y) const
{
    const gdTSearchState& s = SearchState;
    const double l = CellLeft(x), b = CellBottom(y);
    // Clamping gives the point of the cell nearest to the search point, so the result is 0 inside
    // the cell and otherwise a lower bound for any point in it. For a search point (1, 1) and a
    // cell from 4 to 6 by 0 to 2, the nearest point is (4, 1) and the distance 3.
    const double cx = std::clamp(s.SearchX, l, CellLeft(x + 1)), cy = std::clamp(s.SearchY, b, CellBottom(y + 1));
    return gdDistance(s.SearchX, s.SearchY, cx, cy);
}

void gdTGrid2D::QueueCell(int32_t x, int32_t y, int32_t code)
{
    gdTSearchState& s = SearchState;
    // This ends the rays at the border of the search range, and it keeps indices such as -1 from
    // reaching the packing in QueuedCell.
    if (x < s.CellX1 || x > s.CellX2 || y < s.CellY1 || y > s.CellY2)
        return;
    // With no candidate and no radius no cell can be ruled out, so the distance is not computed. A
    // cell exactly at the limit is still queued.
    if (s.CurrentItemIndex >= 0 || Search.Options.SearchRadius < DBL_MAX) {
        const double d = CellDistance(x, y);
        if (d > s.CurrentItemDistance || d > Search.Options.SearchRadius)
            return;
    }
    s.CellQueue.Push(static_cast<int32_t>(QueuedCell(code, x, y)));
}

void gdTGrid2D::QueueNeighbours(int32_t x, int32_t y, int32_t code)
{
    // Directions 1 to 4 are right, up, left and down, and 5 to 8 are the diagonals from upper
    // right round to lower right. From a start at (5, 5), cell (7, 6) is reached through (6, 6)
    // with direction 5 and then to the right with direction 1, and in no other way.
    switch (code) {
    case 0:
        QueueCell(x + 1, y, 1);
        QueueCell(x, y + 1, 2);
        QueueCell(x - 1, y, 3);
        QueueCell(x, y - 1, 4);
        QueueCell(x + 1, y + 1, 5);
        QueueCell(x - 1, y + 1, 6);
        QueueCell(x - 1, y - 1, 7);
        QueueCell(x + 1, y - 1, 8);
        break;
    // Straight rays do not spread sideways, because the cells beside them belong to the diagonals
    // and their rays; queuing those here would visit them twice.
    case 1: QueueCell(x + 1, y, 1); break;
    case 2: QueueCell(x, y + 1, 2); break;
    case 3: QueueCell(x - 1, y, 3); break;
    case 4: QueueCell(x, y - 1, 4); break;
    case 5:
        QueueCell(x + 1, y, 1);
        QueueCell(x + 1, y + 1, 5);
        QueueCell(x, y + 1, 2);
        break;
    case 6:
        QueueCell(x, y + 1, 2);
        QueueCell(x - 1, y + 1, 6);
        QueueCell(x - 1, y, 3);
        break;
    case 7:
        QueueCell(x - 1, y, 3);
        QueueCell(x - 1, y - 1, 7);
        QueueCell(x, y - 1, 4);
        break;
    case 8:
        QueueCell(x, y - 1, 4);
        QueueCell(x + 1, y - 1, 8);
        QueueCell(x + 1, y, 1);
        break;
    default: break;
    }
}

void gdTGrid2D::SaveResume(int32_t entry)
{
    // The best item and its distance are left out of the copy, since each call starts its
    // comparison afresh.
    const gdTSearchState& s = SearchState;
    gdTSearchState& r = SearchStateCopy;
    r.CellType = s.CellType;
    r.CellX = s.CellX;
    r.CellY = s.CellY;
    r.CellEntry = entry;
    r.CellQueue.Assign(s.CellQueue);
}

void gdTGrid2D::RestoreResume()
{
    const gdTSearchState& r = SearchStateCopy;
    gdTSearchState& s = SearchState;
    s.CellType = r.CellType;
    s.CellX = r.CellX;
    s.CellY = r.CellY;
    s.CellEntry = r.CellEntry;
    // The queue is copied back, not shared, so the cells popped in this call are still in the
    // saved state for the next one.
    s.CellQueue.Assign(r.CellQueue);
    // A state saved before the cells changed (a new calibration) starts over
    // from the first cell of the range.
    if (s.CellX < s.CellX1 || s.CellX > s.CellX2 || s.CellY < s.CellY1 || s.CellY > s.CellY2) {
        s.CellX = s.CellX1;
        s.CellY = s.CellY1;
        s.CellType = 0;
        s.CellEntry = -1;
    }
}

void gdTGrid2D::OpenProximity(double X, double Y, int32_t itemIndex)
{
    BeginSearch();
    gdTSearchState& s = SearchState;
    s.SearchItemIndex = itemIndex;
    s.CurrentItemIndex = -1;
    // DBL_MAX lets any finite distance below it count as nearer, so the first candidate needs no
    // special case.
    s.CurrentItemDistance = DBL_MAX;
    s.CellQueue.Clear();
    s.CellEntry = -1;
    s.CellType = 0;
    if (s.CellX1 > s.CellX2 || s.CellY1 > s.CellY2) {
        // No cells to search: nothing is queued and every call finds nothing.
        s.SearchX = X;
        s.SearchY = Y;
    } else {
        const double l = CellLeft(s.CellX1), b = CellBottom(s.CellY1);
        // The upper limits are drawn in by Epsilon, because a point exactly on the far edge would
        // belong to the cell after the last. std::max keeps the limits in order when a range is
        // narrower than Epsilon, as std::clamp requires.
        const double r = CellLeft(s.CellX2 + 1) - Epsilon, t = CellBottom(s.CellY2 + 1) - Epsilon;
        // NaN would pass through the clamp, so it is replaced by the lower edge. A point outside
        // the range is moved to its border, and distances are measured from there: with a range
        // from 0 to 10, X = 25 becomes 10 - Epsilon.
        s.SearchX = std::isnan(X) ? l : std::clamp(X, l, std::max(l, r));
        s.SearchY = std::isnan(Y) ? b : std::clamp(Y, b, std::max(b, t));
        // The start cell is the cell of the search point, also around an
        // item: it is the cell from which every cell lies farther outwards.
        s.CellX = std::clamp(ColumnOf(s.SearchX), s.CellX1, s.CellX2);
        s.CellY = std::clamp(RowOf(s.SearchY), s.CellY1, s.CellY2);
        s.CellEntry = CellHead(s.CellX, s.CellY);
    }
    // GetNextClosestItem begins by restoring the saved state, so the starting state must be saved
    // as well, also for an empty range.
    SaveResume(s.CellEntry);
}

void gdTGrid2D::ProximitySearch(double X, double Y)
{
    SearchResultCount = 0;
    OpenProximity(X, Y, -1);
}

// The search starts at the item's first vertex, and the item's index is kept so that it does not
// find itself. SearchResultCount is left alone, which lets DuplicatesOf add to results already
// collected.
void gdTGrid2D::ProximitySearchIndex(int32_t ItemId, int32_t ItemClass)
{
    const int32_t index = ItemIndexOf(ItemId, ItemClass);
    const gdTVertex& v = Item[static_cast<size_t>(index)].Vertex[0];
    OpenProximity(v.X, v.Y, index);
}

void gdTGrid2D::GetNextClosestItem()
{
    RestoreResume();
    gdTSearchState& s = SearchState;
    s.CurrentItemIndex = -1;
    s.CurrentItemDistance = DBL_MAX;
    const bool hasCells = s.CellX1 <= s.CellX2 && s.CellY1 <= s.CellY2;
    // The best entry's copy of its item's key and first vertex.
    gdTCellEntry best;
    if (hasCells && s.SearchLevel >= 0) {
        const size_t level = static_cast<size_t>(s.SearchLevel);
        const int32_t stamp = Stamp(s.SearchLevel);
        const int32_t mask = Search.Options.ItemClass;
        const double radius = Search.Options.SearchRadius;
        // Before any item carries this level's stamp no item needs reading for it.
        const bool anyStamped = LevelStamped[level];
        bool saved = false;
        for (;;) {
            // In the first cell the chain is entered at the saved entry, in later ones at the
            // cell's head.
            for (int32_t e = s.CellEntry; ValidEntry(e); e = Heap[static_cast<size_t>(e)].Next) {
                const gdTCellEntry& entry = Heap[static_cast<size_t>(e)];
                // The tests up to the distance use just the copy held in the entry. Item is read
                // for the stamp after that, so far or unwanted entries cost little.
                if ((entry.ItemClass & mask) == 0)
                    continue;
                const double d = gdDistance(entry.X, entry.Y, s.SearchX, s.SearchY);
                // A strict comparison keeps the first of several items at equal distance; a later
                // call returns the others. Written as a negation, it also rejects a NaN distance.
                if (!(d < s.CurrentItemDistance) || d > radius)
                    continue;
                const int32_t i = entry.ItemIndex;
                // The stamp marks an item already returned at this level. Without it the next
                // call, which resumes at or before that item, would find it again.
                if (i == s.SearchItemIndex || (anyStamped && Item[static_cast<size_t>(i)].SearchId[level] == stamp) ||
                    !EntryQualifies(entry))
                    continue;
                if (!saved) {
                    // Saving comes before the candidate is recorded. Entries passed so far were
                    // refused for reasons other than a nearer item, and the queue has not yet been
                    // cut by a best distance, so the next call loses nothing by resuming here. The
                    // candidate itself is met again, as a nearer item may be returned first.
                    SaveResume(e);
                    saved = true;
                }
                s.CurrentItemIndex = i;
                s.CurrentItemDistance = d;
                best = entry;
            }
            // Neighbours are queued after the scan, so that an item found in this cell already
            // limits which of them are worth visiting.
            QueueNeighbours(s.CellX, s.CellY, s.CellType);
            // The next queued cell that can still hold a nearer item.
            bool found = false;
            while (!s.CellQueue.IsEmpty()) {
                const uint32_t c = static_cast<uint32_t>(s.CellQueue.Pop());
                const int32_t x = static_cast<int32_t>((c >> 14) & 0x3FFF), y = static_cast<int32_t>(c & 0x3FFF);
                // The distance is tested again although QueueCell tested it, because a nearer item
                // may have been found since the cell was queued.
                if (x < s.CellX1 || x > s.CellX2 || y < s.CellY1 || y > s.CellY2 ||
                    (s.CurrentItemIndex >= 0 && CellDistance(x, y) > s.CurrentItemDistance))
                    continue;
                s.CellType = static_cast<int32_t>(c >> 28);
                s.CellX = x;
                s.CellY = y;
                s.CellEntry = CellHead(x, y);
                found = true;
                break;
            }
            if (!found)
                break;
        }
    }
    // In read-only mode neither a result nor an end marker is written; the caller takes the item
    // from CurrentItemIndex.
    if (!ReadOnly) {
        if (s.CurrentItemIndex >= 0) {
            GrowResults();
            SearchResult[static_cast<size_t>(SearchResultCount++)] = gdTResult{best.ItemId, best.ItemClass, best.X, best.Y};
        } else {
            EndMarker();
        }
    }
    // A search that ends after this call needs no stamp to skip the item next time.
    if (s.CurrentItemIndex >= 0 && s.SearchLevel >= 0 && !SingleClosest)
        StampItem(Item[static_cast<size_t>(s.CurrentItemIndex)], static_cast<size_t>(s.SearchLevel));
}

void gdTGrid2D::GetNextClosestItems()
{
    SearchResultCount = 0;
    do {
        // The loop ends after the call that finds nothing, or as soon as the results number
        // SearchItems.
        GetNextClosestItem();
    } while (SearchState.CurrentItemIndex >= 0 && SearchResultCount != Search.Options.SearchItems);
}

void gdTGrid2D::GetOnlyClosestItem()
{
    SingleClosest = true;
    try {
        GetNextClosestItem();
    } catch (...) {
        // The flag is cleared on the failing path too; left set, it would keep later searches from
        // stamping, and they would return the same item again and again.
        SingleClosest = false;
        throw;
    }
    SingleClosest = false;
}

void gdTGrid2D::GetClosestItem(double X, double Y)
{
    TLevelGuard guard(SearchState);
    ProximitySearch(X, Y);
    SearchResultCount = 0;
    GetOnlyClosestItem();
    EndSearch();
}

void gdTGrid2D::GetClosestItemIndex(int32_t ItemId, int32_t ItemClass)
{
    TLevelGuard guard(SearchState);
    ProximitySearchIndex(ItemId, ItemClass);
    // Needed here because ProximitySearchIndex keeps the old count, and the one result should be
    // the first.
    SearchResultCount = 0;
    GetOnlyClosestItem();
    EndSearch();
}

void gdTGrid2D::GetClosestItems(double X, double Y)
{
    TLevelGuard guard(SearchState);
    ProximitySearch(X, Y);
    GetNextClosestItems();
    EndSearch();
}

void gdTGrid2D::GetClosestItemsIndex(int32_t ItemId, int32_t ItemClass)
{
    TLevelGuard guard(SearchState);
    ProximitySearchIndex(ItemId, ItemClass);
    GetNextClosestItems();
    EndSearch();
}

// ---- duplicates ----

// The items within the search radius of item a, by a nested nearest-item
// search in read-only mode: each reported as a pair with a, or appended
// alone, until none is left or the results reach SearchItems. Whether any
// was found.
bool gdTGrid2D::DuplicatesOf(int32_t a, bool pairs)
{
    TLevelGuard guard(SearchState);
    const gdTItem& itemA = Item[static_cast<size_t>(a)];
    ProximitySearchIndex(itemA.ItemId, itemA.ItemClass);
    bool any = false;
    for (;;) {
        // The mode covers this one call. It is switched off before the item is reported, so that
        // the nested search adds neither its own result nor an end marker between the pairs.
        ReadOnly = true;
        try {
            GetNextClosestItem();
        } catch (...) {
            ReadOnly = false;
            throw;
        }
        ReadOnly = false;
        const int32_t b = SearchState.CurrentItemIndex;
        if (b < 0)
            break;
        any = true;
        const gdTVertex& v = Item[static_cast<size_t>(b)].Vertex[0];
        // Both forms report the position of the item found, not that of item a.
        if (pairs)
            ReturnEvent(a, b, v.X, v.Y);
        else
            ReturnItem(b, v.X, v.Y);
        if (SearchResultCount == Search.Options.SearchItems)
            break;
    }
    EndSearch();
    return any;
}

void gdTGrid2D::GetNextDuplicateItems()
{
    SearchResultCount = 0;
    for (int32_t a = NextQualifying(); a >= 0; a = NextQualifying()) {
        DuplicatesOf(a, true);
        // A full batch returns without an end marker and leaves the outer search open, so the next
        // call goes on from the following item. The marker is written when no qualifying item is
        // left.
        if (SearchResultCount == Search.Options.SearchItems)
            return;
    }
    EndMarker();
}

void gdTGrid2D::GetNextDuplicateItem()
{
    SearchResultCount = 0;
    for (int32_t a = NextQualifying(); a >= 0; a = NextQualifying())
        if (DuplicatesOf(a, false)) {
            const gdTVertex& v = Item[static_cast<size_t>(a)].Vertex[0];
            // Item a comes last, after the items found near it, and just when there are any.
            ReturnItem(a, v.X, v.Y);
            return;
        }
    EndMarker();
}

void gdTGrid2D::GetDuplicateItem()
{
    TLevelGuard guard(SearchState);
    AreaSearch();
    GetNextDuplicateItem();
    EndSearch();
}

void gdTGrid2D::GetDuplicateItems()
{
    TLevelGuard guard(SearchState);
    AreaSearch();
    GetNextDuplicateItems();
    EndSearch();
}

// ---- intersections ----

bool gdTGrid2D::PointIntersectsLineSegment(double X, double Y, double X1, double Y1, double X2, double Y2)
{
    // The cross product of the vectors from the point to the two ends is zero when all three lie
    // on one line. Epsilon is therefore compared with an area, not with a distance.
    const double c = (Y1 - Y) * (X2 - X) - (Y2 - Y) * (X1 - X);
    if (c > Epsilon || c < -Epsilon)
        return false;
    double t;
    // t is the position along the segment, 0 at the first end and 1 at the second. It is taken
    // from x unless the segment is nearly vertical, to avoid dividing by almost zero. For the
    // segment from (0, 0) to (2, 2), the point (1, 1) has t = 0.5 and lies on it, while (3, 3) has
    // t = 1.5 and does not.
    if (std::fabs(X2 - X1) > Epsilon)
        t = (X - X1) / (X2 - X1);
    else if (std::fabs(Y2 - Y1) > Epsilon)
        t = (Y - Y1) / (Y2 - Y1);
    else
        return std::fabs(X - X1) <= Epsilon && std::fabs(Y - Y1) <= Epsilon;
    return t >= 0 && t <= 1;
}

// The intersection of two items, the point before the segment; with
// pointsMeet, two points intersect when they lie within Epsilon.
bool gdTGrid2D::IntersectAny(int32_t a, int32_t b, bool pointsMeet, double& ex, double& ey)
{
    const gdTItem* p = &Item[static_cast<size_t>(a)];
    const gdTItem* q = &Item[static_cast<size_t>(b)];
    // Ordering the pair by class leaves one mixed case to handle below instead of two.
    const bool swapped = q->GridClass < p->GridClass;
    if (swapped)
        std::swap(p, q);
    if (p->GridClass == gdPoint && q->GridClass == gdPoint) {
        if (!pointsMeet)
            return false;
        const gdTItem& first = Item[static_cast<size_t>(a)];
        if (!(gdDistance(p->Vertex[0].X, p->Vertex[0].Y, q->Vertex[0].X, q->Vertex[0].Y) < Epsilon))
            return false;
        ex = first.Vertex[0].X;
        ey = first.Vertex[0].Y;
        return true;
    }
    if (p->GridClass == gdPoint && q->GridClass == gdSegment) {
        // A point that is itself an end of the segment always touches it, so this is not reported
        // as an intersection.
        if (p->ItemId == q->Vertex[0].ItemId || p->ItemId == q->Vertex[1].ItemId)
            return false;
        if (!PointIntersectsLineSegment(p->Vertex[0].X, p->Vertex[0].Y, q->Vertex[0].X, q->Vertex[0].Y,
                                        q->Vertex[1].X, q->Vertex[1].Y))
            return false;
        ex = p->Vertex[0].X;
        ey = p->Vertex[0].Y;
        return true;
    }
    if (p->GridClass == gdSegment && q->GridClass == gdSegment) {
        // Segments that share an end vertex, such as neighbours in a chain of lines, meet there by
        // construction and are left out.
        for (int32_t i = 0; i < 2; ++i)
            for (int32_t j = 0; j < 2; ++j)
                if (p->Vertex[static_cast<size_t>(i)].ItemId == q->Vertex[static_cast<size_t>(j)].ItemId)
                    return false;
        return SegmentsIntersect(p->Vertex[0].X, p->Vertex[0].Y, p->Vertex[1].X, p->Vertex[1].Y, q->Vertex[0].X,
                                 q->Vertex[0].Y, q->Vertex[1].X, q->Vertex[1].Y, ex, ey);
    }
    return false;
}

bool gdTGrid2D::ItemsIntersect(int32_t ItemIndex1, int32_t ItemIndex2, double& EventX, double& EventY)
{
    CheckedItem(ItemIndex1);
    CheckedItem(ItemIndex2);
    return IntersectAny(ItemIndex1, ItemIndex2, false, EventX, EventY);
}

void gdTGrid2D::ReturnEvent(int32_t ItemIndex1, int32_t ItemIndex2, double EventX, double EventY)
{
    // Take the events (4, 7), (4, 9) and (7, 9) with no results and an empty table. Mode 0 returns
    // each item once: 4, 7, 9. Mode 3 puts the first item at the head and then adds the second of
    // each event: 4, 7, 9, 9. The other modes return whole pairs, each pair once: 4, 7, 4, 9, 7,
    // 9.
    switch (Search.Options.SearchResults) {
    case 0:
        if (!srHashTable.QueryItem(ItemIndex1, 0)) {
            srHashTable.InsertItem(ItemIndex1, 0, 0);
            ReturnItem(ItemIndex1, EventX, EventY);
        }
        if (!srHashTable.QueryItem(ItemIndex2, 0)) {
            srHashTable.InsertItem(ItemIndex2, 0, 0);
            ReturnItem(ItemIndex2, EventX, EventY);
        }
        break;
    case 3:
        if (SearchResultCount == 0)
            ReturnItem(ItemIndex1, EventX, EventY);
        ReturnItem(ItemIndex2, EventX, EventY);
        break;
    default:
        if (!srHashTable.QueryItem(ItemIndex1, ItemIndex2)) {
            srHashTable.InsertItem(ItemIndex1, ItemIndex2, 0);
            ReturnItem(ItemIndex1, EventX, EventY);
            ReturnItem(ItemIndex2, EventX, EventY);
        }
        break;
    }
}

// The items of A's cells that qualify and intersect A, each reported once
// for this A by a stamp of the nested level.
void gdTGrid2D::IntersectingOf(int32_t a)
{
    TLevelGuard guard(SearchState);
    ItemCells(Item[static_cast<size_t>(a)], SearchCells);
    // The nested level has a stamp of its own, so marking the items met here does not disturb the
    // outer search that supplies a.
    BeginSearch();
    const size_t level = static_cast<size_t>(SearchState.SearchLevel);
    const int32_t stamp = Stamp(SearchState.SearchLevel);
    double ex = 0, ey = 0;
    for (const TCell& c : SearchCells)
        for (int32_t e = CellHead(c.X, c.Y); e >= 0; e = Heap[static_cast<size_t>(e)].Next) {
            const int32_t b = Heap[static_cast<size_t>(e)].ItemIndex;
            // An item that spans several cells occurs in several chains; the stamp stops it from
            // being reported again from the next one.
            if (b == a || Item[static_cast<size_t>(b)].SearchId[level] == stamp)
                continue;
            if (ItemQualifies(b) && IntersectAny(a, b, false, ex, ey)) {
                ReturnEvent(a, b, ex, ey);
                StampItem(Item[static_cast<size_t>(b)], level);
            }
        }
    EndSearch();
}

void gdTGrid2D::GetNextIntersectingItems()
{
    SearchResultCount = 0;
    for (;;) {
        const int32_t a = NextQualifying();
        if (a < 0)
            break;
        IntersectingOf(a);
        if (SearchResultCount == Search.Options.SearchItems)
            return;
    }
    EndMarker();
}

void gdTGrid2D::GetNextIntersectingItem()
{
    // The class mask is replaced for the length of this call: ItemClass1 chooses the first item of
    // a pair and ItemClass2 its partners. The old mask is put back on the normal and on the
    // failing path.
    const int32_t mask = Search.Options.ItemClass;
    SearchResultCount = 0;
    try {
        do {
            Search.Options.ItemClass = Search.Options.ItemClass1;
            const int32_t a = NextQualifying();
            if (a < 0) {
                EndMarker();
                break;
            }
            Search.Options.ItemClass = Search.Options.ItemClass2;
            // An item without partners adds no result, and the loop goes on to the next until one
            // has some or none is left.
            IntersectingOf(a);
        } while (SearchResultCount == 0);
    } catch (...) {
        Search.Options.ItemClass = mask;
        throw;
    }
    Search.Options.ItemClass = mask;
}

void gdTGrid2D::GetIntersectingItem()
{
    TLevelGuard guard(SearchState);
    AreaSearch();
    GetNextIntersectingItem();
    EndSearch();
}

void gdTGrid2D::GetIntersectingItems()
{
    TLevelGuard guard(SearchState);
    AreaSearch();
    GetNextIntersectingItems();
    EndSearch();
}

bool gdTGrid2D::EntryIntersects(int32_t a, const gdTCellEntry& entry, double& ex, double& ey)
{
    // A simple entry is compared as a point from its own copy, without reading its item. Others
    // take the full test, with pointsMeet set so that two points are treated alike on both paths.
    if (!entry.Simple)
        return IntersectAny(a, entry.ItemIndex, true, ex, ey);
    const gdTItem& item = Item[static_cast<size_t>(a)];
    if (item.GridClass == gdPoint) {
        if (!(gdDistance(item.Vertex[0].X, item.Vertex[0].Y, entry.X, entry.Y) < Epsilon))
            return false;
        ex = item.Vertex[0].X;
        ey = item.Vertex[0].Y;
        return true;
    }
    if (item.GridClass == gdSegment) {
        if (entry.ItemId == item.Vertex[0].ItemId || entry.ItemId == item.Vertex[1].ItemId)
            return false;
        if (!PointIntersectsLineSegment(entry.X, entry.Y, item.Vertex[0].X, item.Vertex[0].Y, item.Vertex[1].X,
                                        item.Vertex[1].Y))
            return false;
        ex = entry.X;
        ey = entry.Y;
        return true;
    }
    return false;
}

void gdTGrid2D::ReturnItem2(int32_t ItemIndex, double EventX, double EventY)
{
    CheckedItem(ItemIndex);
    gdTItem& item = Item[static_cast<size_t>(ItemIndex)];
    // One stamp of level 0 covers repeated calls, so an item that meets several of the items asked
    // about is returned once.
    if (item.SearchId[0] == Stamp(0))
        return;
    ReturnItem(ItemIndex, EventX, EventY);
    StampItem(item, 0);
}

// Works inside a search the caller has opened: it opens no level, uses the cell range of the
// current state and adds to the results without clearing them.
void gdTGrid2D::GetIntersectingItems(int32_t ItemId, int32_t ItemClass)
{
    const int32_t a = ItemIndexOf(ItemId, ItemClass);
    const gdTSearchState& s = SearchState;
    ItemCells(Item[static_cast<size_t>(a)], SearchCells);
    const int32_t mask = Search.Options.ItemClass;
    double ex = 0, ey = 0;
    for (const TCell& c : SearchCells) {
        if (c.X < s.CellX1 || c.X > s.CellX2 || c.Y < s.CellY1 || c.Y > s.CellY2)
            continue;
        for (int32_t e = CellHead(c.X, c.Y); e >= 0; e = Heap[static_cast<size_t>(e)].Next) {
            const gdTCellEntry& entry = Heap[static_cast<size_t>(e)];
            const int32_t b = entry.ItemIndex;
            const int32_t cls = entry.ItemClass;
            // Each class bit of the entry must be in the mask, which is stricter than in
            // GetNextClosestItem: class 3 with mask 1 is refused here but accepted there.
            if (b != a && (cls & mask) == cls && EntryIntersects(a, entry, ex, ey))
                ReturnItem2(b, ex, ey);
        }
    }
}

// ---- segments crossing a segment ----

void gdTGrid2D::PatchSegment(bool exclude, int32_t P1, int32_t P2, double X1, double Y1, double X2, double Y2)
{
    TLevelGuard guard(SearchState);
    SearchResultCount = 0;
    SegmentCells(X1, Y1, X2, Y2, SearchCells);
    BeginSearch();
    const size_t level = static_cast<size_t>(SearchState.SearchLevel);
    const int32_t stamp = Stamp(SearchState.SearchLevel);
    double ex = 0, ey = 0;
    for (const TCell& c : SearchCells)
        for (int32_t e = CellHead(c.X, c.Y); e >= 0; e = Heap[static_cast<size_t>(e)].Next) {
            const int32_t b = Heap[static_cast<size_t>(e)].ItemIndex;
            gdTItem& item = Item[static_cast<size_t>(b)];
            if (item.SearchId[level] == stamp || !ItemQualifies(b))
                continue;
            // Stamped before the geometric test, whatever its outcome, so an item in several cells
            // is tested once.
            StampItem(item, level);
            // P1 and P2 are the vertex ids of the given segment's ends; segments attached to
            // either of them are passed over.
            if (exclude && (item.Vertex[0].ItemId == P1 || item.Vertex[0].ItemId == P2 ||
                            item.Vertex[1].ItemId == P1 || item.Vertex[1].ItemId == P2))
                continue;
            if (SegmentsIntersect(X1, Y1, X2, Y2, item.Vertex[0].X, item.Vertex[0].Y, item.Vertex[1].X,
                                  item.Vertex[1].Y, ex, ey))
                ReturnItem(b, ex, ey);
        }
    EndSearch();
}

// The two zeros are placeholders, not ids: with exclude false they are not looked at.
void gdTGrid2D::SuperPatch(double X1, double Y1, double X2, double Y2) { PatchSegment(false, 0, 0, X1, Y1, X2, Y2); }

void gdTGrid2D::SuperPatch2(int32_t P1, int32_t P2, double X1, double Y1, double X2, double Y2)
{
    PatchSegment(true, P1, P2, X1, Y1, X2, Y2);
}

void gdTGrid2D::SuperPatch(int32_t ItemId, int32_t ItemClass)
{
    TLevelGuard guard(SearchState);
    const int32_t a = ItemIndexOf(ItemId, ItemClass);
    // Checked before a level is opened, so a refused item leaves no search to close.
    if (Item[static_cast<size_t>(a)].GridClass != gdSegment)
        throw EContainerError("Item not a line");
    ItemCells(Item[static_cast<size_t>(a)], SearchCells);
    BeginSearch();
    const size_t level = static_cast<size_t>(SearchState.SearchLevel);
    const int32_t stamp = Stamp(SearchState.SearchLevel);
    double ex = 0, ey = 0;
    for (const TCell& c : SearchCells)
        for (int32_t e = CellHead(c.X, c.Y); e >= 0; e = Heap[static_cast<size_t>(e)].Next) {
            const int32_t b = Heap[static_cast<size_t>(e)].ItemIndex;
            if (b == a || Item[static_cast<size_t>(b)].SearchId[level] == stamp)
                continue;
            // Points lying on the segment are returned as well as segments that cross it, since
            // IntersectAny handles both; pairs that share a vertex id are not.
            if (IntersectAny(a, b, false, ex, ey)) {
                ReturnItem(b, ex, ey);
                StampItem(Item[static_cast<size_t>(b)], level);
            }
        }
    EndSearch();
}

}  // namespace vialtro
