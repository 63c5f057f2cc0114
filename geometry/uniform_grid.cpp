/*
 * Stores point and segment items in one array, finds them by id and class, and sorts them into the
 * cells of a 2D grid so that area searches read only nearby items. Keys resolve to array positions
 * through flat per-class tables, with a hash table for the rest. CellArray holds a list head per
 * cell, and the lists run through Heap, whose first HeapPointer slots are in use. Items are
 * created first, then the grid is calibrated, then items are inserted; calibrating again empties
 * the cells. A search sets an area, which becomes a range of cells, then scans that range and
 * tests each entry against class, area and scratchpad.
 */
#include "geometry/uniform_grid.h"

#include "platform/memory_advice.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vialtro {

namespace {

constexpr int32_t MaxCellsPerAxis = 16383;  // a cell coordinate fits 14 bits of a queued cell
// Entries added to the store at a time, when AllocEntry finds no free slot.
constexpr size_t HeapGrowth = 262144;
constexpr size_t ResultGrowth = 256;

// The nearest integer of a cell count, halves to even, within 1 .. 16383.
int32_t CellCount(double v)
{
    // With halves going to even, 2.5 gives 2 and 3.5 gives 4, while 0.4 becomes 0 and is raised to
    // 1 below.
    v = std::nearbyint(v);
    // Written as a negation so that a NaN also ends as one cell.
    if (!(v >= 1))
        return 1;
    // The limit is applied before the cast, because a double beyond the range of int32_t must not
    // be converted.
    return v > MaxCellsPerAxis ? MaxCellsPerAxis : static_cast<int32_t>(v);
}

// Even cells are kept while the vertices that share a column (or a row)
// cost at most this many times what evenly spread vertices would, and
// always for fewer vertices than the least count.
constexpr double CrowdingLimit = 8;
constexpr size_t CrowdingLeastCount = 64;

// Whether Count even columns over l - 0.5 .. l - 0.5 + w crowd the
// coordinates Axis (0 x, 1 y) of the items' vertices: the sum of the
// squares of the columns' counts against that of evenly filled columns.
bool Crowded(const std::vector<gdTItem>& Items, int Axis, double l, double w, int32_t Count)
{
    // The squares of the counts add up to at most n * n, so with 8 columns or fewer the final test
    // cannot exceed the limit and the counting is skipped.
    if (Count <= CrowdingLimit)
        return false;
    std::vector<int64_t> columns(static_cast<size_t>(Count), 0);
    const double width = w / Count;
    size_t vertices = 0;
    for (const gdTItem& item : Items)
        for (int32_t k = 0; k < item.VertexCount; ++k) {
            const gdTVertex& p = item.Vertex[static_cast<size_t>(k)];
            // The column number stays a double until it is clamped, so rounding at the right
            // border or a NaN cannot produce an index outside the array.
            const double f = std::trunc(((Axis == 0 ? p.X : p.Y) - (l - 0.5)) / width);
            ++columns[static_cast<size_t>(f >= Count - 1 ? Count - 1 : f >= 0 ? f : 0)];
            ++vertices;
        }
    if (vertices < CrowdingLeastCount)
        return false;
    double squares = 0;
    for (const int64_t k : columns)
        squares += static_cast<double>(k) * static_cast<double>(k);
    const double n = static_cast<double>(vertices);
    // Even filling makes the left side n * n. With 100 vertices in 10 columns, 10 in each give
    // 1000 * 10 = 10000, far below the limit of 80000, while all 100 in one column give 10000 * 10
    // = 100000, which counts as crowded.
    return squares * Count > CrowdingLimit * n * n;
}

// Count columns from Low to High with about as many of the sorted
// coordinates V in each: a border at every Count-th part of them, rising
// strictly (coinciding coordinates make fewer columns).
std::vector<double> SpreadBorders(const std::vector<double>& V, double Low, double High, int32_t Count)
{
    std::vector<double> borders{Low};
    for (int32_t i = 1; i < Count; ++i) {
        // V must be sorted and not empty. As i is below Count the position stays below V.size():
        // 10 coordinates in 4 columns take borders from positions 2, 5 and 7.
        const double v = V[static_cast<size_t>(static_cast<double>(i) * static_cast<double>(V.size()) / Count)];
        // A border equal to the one before it would make a column of zero width, and one at or
        // past High would break the order with the closing border.
        if (v > borders.back() && v < High)
            borders.push_back(v);
    }
    borders.push_back(High);
    return borders;
}

}  // namespace

// Density is the wanted number of items per cell; MakeCells divides the item count by it.
gdTGrid2D::gdTGrid2D(double pDensity) : Density(pDensity) {}

gdTGrid2D::~gdTGrid2D() = default;

// ---- items ----

const gdTItem& gdTGrid2D::CheckedItem(int32_t ItemIndex) const
{
    if (ItemIndex < 0 || ItemIndex >= Items)
        throw EContainerError("Item not found");
    return Item[static_cast<size_t>(ItemIndex)];
}

gdTGrid2D::TFlatIndex* gdTGrid2D::FlatOf(int32_t ItemClass)
{
    // A linear walk is enough, since SetIndex lets this list grow to 8 classes at most. The
    // pointer returned is valid only until another class is appended.
    for (TFlatIndex& f : FlatIndex)
        if (f.ItemClass == ItemClass)
            return &f;
    return nullptr;
}

bool gdTGrid2D::FindIndex(int32_t ItemId, int32_t ItemClass, int32_t& Index)
{
    // An id within the range of its class's flat table is decided here alone, with -1 standing for
    // an absent key. The hash table need not be asked, because SetIndex moves such keys out of it
    // whenever the table grows.
    if (const TFlatIndex* f = FlatOf(ItemClass); f && ItemId >= 0 && static_cast<size_t>(ItemId) < f->Index.size()) {
        Index = f->Index[static_cast<size_t>(ItemId)];
        return Index >= 0;
    }
    return ItemIndexing.Entries > 0 && ItemIndexing.QueryItem(ItemId, ItemClass, Index);
}

void gdTGrid2D::SetIndex(int32_t ItemId, int32_t ItemClass, int32_t Index)
{
    TFlatIndex* f = FlatOf(ItemClass);
    // The first 8 classes seen with a non-negative id get a flat table. Negative ids and further
    // classes go to the hash table.
    if (!f && ItemId >= 0 && FlatIndex.size() < 8) {
        FlatIndex.push_back(TFlatIndex{ItemClass, {}});
        f = &FlatIndex.back();
    }
    if (f && ItemId >= 0) {
        const size_t size = f->Index.size();
        // The bound ties the table's size to the item array, so one very large id cannot force a
        // huge allocation. With a capacity of 1024 items the table may grow for ids up to 2 * 1024
        // + 1023 = 3071, and a larger id goes to the hash table instead.
        if (static_cast<size_t>(ItemId) >= size &&
            static_cast<int64_t>(ItemId) < 2 * static_cast<int64_t>(std::max<size_t>(Item.capacity(), Items + 1)) + 1024) {
            // The table grows over the ids up to this one; keys of the class
            // that the hash table held in that range move over.
            const size_t grown = std::max({static_cast<size_t>(ItemId) + 1, 2 * size, size_t{1024}});
            // Doubling keeps repeated growth cheap for rising ids: id 1500 on a table of 1024
            // gives max(1501, 2048, 1024) = 2048 slots, the new ones marked absent.
            f->Index.resize(grown, -1);
            if (ItemIndexing.Entries > 0)
                for (size_t id = size; id < grown; ++id) {
                    int32_t moved;
                    // Without this move FindIndex would read -1 for these ids and report items as
                    // missing that are still in the hash table.
                    if (ItemIndexing.RemoveItem(static_cast<int32_t>(id), ItemClass, moved))
                        f->Index[id] = moved;
                }
        }
        if (static_cast<size_t>(ItemId) < f->Index.size()) {
            f->Index[static_cast<size_t>(ItemId)] = Index;
            return;
        }
    }
    ItemIndexing.InsertItem(ItemId, ItemClass, Index);
}

void gdTGrid2D::EraseIndex(int32_t ItemId, int32_t ItemClass)
{
    // The slot is only marked absent and the table never shrinks here, so the id remains the flat
    // table's business.
    if (TFlatIndex* f = FlatOf(ItemClass); f && ItemId >= 0 && static_cast<size_t>(ItemId) < f->Index.size()) {
        f->Index[static_cast<size_t>(ItemId)] = -1;
        return;
    }
    ItemIndexing.RemoveItem(ItemId, ItemClass);
}

int32_t gdTGrid2D::ItemIndexOf(int32_t ItemId, int32_t ItemClass)
{
    int32_t index = -1;
    if (!FindIndex(ItemId, ItemClass, index))
        throw EContainerError("Item not found");
    return index;
}

void gdTGrid2D::ReserveItems(int32_t n)
{
    if (n > 0)
        platform::ReserveAdvised(Item, static_cast<size_t>(n));
}

void gdTGrid2D::PrefetchKey(int32_t ItemId, int32_t ItemClass)
{
    // Only the address of the slot is formed, so the caller can request several keys ahead and
    // look them up later. Keys kept in the hash table are passed over.
    if (const TFlatIndex* f = FlatOf(ItemClass); f && ItemId >= 0 && static_cast<size_t>(ItemId) < f->Index.size())
        __builtin_prefetch(&f->Index[static_cast<size_t>(ItemId)]);
}

void gdTGrid2D::PrefetchItem(int32_t ItemId, int32_t ItemClass)
{
    int32_t index;
    // Unlike ItemIndexOf, a missing key is no error here, as a prefetch is only a hint.
    if (!FindIndex(ItemId, ItemClass, index))
        return;
    // The first and the last byte are both requested because a record may straddle a cache line
    // border.
    const char* record = reinterpret_cast<const char*>(&Item[static_cast<size_t>(index)]);
    __builtin_prefetch(record);
    __builtin_prefetch(record + sizeof(gdTItem) - 1);
}

void gdTGrid2D::AddItem(const gdTItem& item)
{
    int32_t existing;
    if (FindIndex(item.ItemId, item.ItemClass, existing))
        throw EContainerError("Duplicate item");
    // The array grows before the key is registered, so that push_back below needs no new memory
    // once the index already names the slot. The enlarged capacity also raises the id limit that
    // SetIndex applies.
    if (Item.size() == Item.capacity())
        Item.reserve(std::max<size_t>(1024, 2 * Item.size()));
    // Items is still the old count here, which is exactly the position the new record takes.
    SetIndex(item.ItemId, item.ItemClass, Items);
    Item.push_back(item);
    // The pending property set applies to one item only; it is cleared at once so that the next
    // item does not inherit it.
    Item.back().PropertySet = PendingPropertySet;
    PendingPropertySet = 0;
    ++Items;
}

void gdTGrid2D::CreateItem(int32_t ItemId, int32_t ItemClass, double X, double Y)
{
    gdTItem item;
    item.GridClass = gdPoint;
    item.ItemId = ItemId;
    item.ItemClass = ItemClass;
    // The id -1 marks a vertex given by coordinates, in contrast to CreateItemIndex, which records
    // the key of the item it came from.
    item.Vertex[0] = gdTVertex{-1, 0, X, Y};
    item.VertexCount = 1;
    AddItem(item);
}

void gdTGrid2D::CreateItem(int32_t ItemId, int32_t ItemClass, double X1, double Y1, double X2, double Y2)
{
    gdTItem item;
    item.GridClass = gdSegment;
    item.ItemId = ItemId;
    item.ItemClass = ItemClass;
    item.Vertex[0] = gdTVertex{-1, 0, X1, Y1};
    item.Vertex[1] = gdTVertex{-1, 0, X2, Y2};
    item.VertexCount = 2;
    AddItem(item);
}

void gdTGrid2D::CreateItem(int32_t ItemId, int32_t ItemClass, int32_t GridClass, const gdTVertex* Vertex,
                           int32_t VertexCount)
{
    if (VertexCount > 2)
        throw EContainerError("Item has more than two vertices");
    gdTItem item;
    item.GridClass = GridClass;
    item.ItemId = ItemId;
    item.ItemClass = ItemClass;
    // A negative count is stored as 0. From the caller's vertices only X and Y are taken; their id
    // and class fields are dropped.
    item.VertexCount = std::max(VertexCount, 0);
    for (int32_t i = 0; i < item.VertexCount; ++i)
        item.Vertex[static_cast<size_t>(i)] = gdTVertex{-1, 0, Vertex[i].X, Vertex[i].Y};
    AddItem(item);
}

void gdTGrid2D::CreateItemIndex(int32_t ItemId, int32_t ItemClass, int32_t ItemId1, int32_t ItemClass1,
                                int32_t ItemId2, int32_t ItemClass2)
{
    // The duplicate test comes before the ends are looked up, so an existing key is reported even
    // when an end item is missing as well.
    if (int32_t existing; FindIndex(ItemId, ItemClass, existing))
        throw EContainerError("Duplicate item");
    // These references point into the item array. They are used up before AddItem runs, which may
    // reallocate that array.
    const gdTVertex& a = CheckedItem(ItemIndexOf(ItemId1, ItemClass1)).Vertex[0];
    const gdTVertex& b = CheckedItem(ItemIndexOf(ItemId2, ItemClass2)).Vertex[0];
    gdTItem item;
    item.GridClass = gdSegment;
    item.ItemId = ItemId;
    item.ItemClass = ItemClass;
    item.Vertex[0] = gdTVertex{ItemId1, ItemClass1, a.X, a.Y};
    item.Vertex[1] = gdTVertex{ItemId2, ItemClass2, b.X, b.Y};
    item.VertexCount = 2;
    AddItem(item);
}

bool gdTGrid2D::DeleteItem(int32_t ItemId, int32_t ItemClass)
{
    const int32_t index = ItemIndexOf(ItemId, ItemClass);
    // An item still in the cells leaves them first, so that no entry names
    // the index that the last item takes over.
    if (Item[static_cast<size_t>(index)].InGrid)
        RemoveIndex(index);
    // The key goes while the record still stands at its old place; from here on, index is only a
    // slot to be refilled.
    EraseIndex(ItemId, ItemClass);
    const int32_t last = Items - 1;
    if (index != last) {
        // The last item fills the gap, so the array stays dense and deleting needs no shifting.
        // Deleting index 1 of 5 items moves item 4 to slot 1, and its key and cell entries must
        // then say 1.
        gdTItem& moved = Item[static_cast<size_t>(index)];
        moved = Item[static_cast<size_t>(last)];
        SetIndex(moved.ItemId, moved.ItemClass, index);
        if (moved.InGrid && (moved.GridClass == gdPoint || moved.GridClass == gdSegment)) {
            // The cells are computed again from the vertices rather than stored. This finds the
            // entries only while the vertices and the cell borders are the same as when the item
            // was inserted.
            ItemCells(moved, ItemCell);
            for (const TCell& c : ItemCell) {
                int32_t e = CellHead(c.X, c.Y);
                // The moved item's entries still carry its old position, so they are searched by
                // last and not by index.
                while (e >= 0 && Heap[static_cast<size_t>(e)].ItemIndex != last)
                    e = Heap[static_cast<size_t>(e)].Next;
                if (e < 0)
                    throw EContainerError("Item not in grid");
                Heap[static_cast<size_t>(e)].ItemIndex = index;
            }
        }
    }
    Item.pop_back();
    --Items;
    return true;
}

bool gdTGrid2D::IsInGrid(int32_t ItemId, int32_t ItemClass)
{
    return Item[static_cast<size_t>(ItemIndexOf(ItemId, ItemClass))].InGrid;
}

// ---- geometric tests ----

bool gdTGrid2D::NearZero(double v) const { return std::fabs(v) <= (Epsilon == 0 ? 1e-12 : Epsilon); }

bool gdTGrid2D::SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4, double& ex, double& ey) const
{
    // The cross product of the two directions, zero for parallel lines. Parallel segments never
    // count as meeting, even if they overlap.
    const double d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    if (NearZero(d))
        return false;
    // The positions of the meeting point along the first and the second segment, as fractions of
    // their lengths. For (0,0)-(4,4) and (0,4)-(4,0), d is -32 and both fractions are 0.5, which
    // gives the point (2,2).
    const double ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
    const double ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
    // Touching at an end counts as meeting. The negated form also turns away NaN, and ex and ey
    // are written only on success.
    if (!(ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1))
        return false;
    ex = x1 + ua * (x2 - x1);
    ey = y1 + ua * (y2 - y1);
    return true;
}

bool gdTGrid2D::SegmentMeetsCircle(double x1, double y1, double x2, double y2) const
{
    const gdTSearchArea& a = Search.Area;
    const double dx = x2 - x1, dy = y2 - y1;
    // Putting the points of the segment into the circle's equation gives a quadratic in the
    // fraction t along the segment, with the coefficients qa, qb and qc.
    const double qa = dx * dx + dy * dy;
    // A segment too short to have a direction is refused. The separate test for zero matters when
    // Epsilon is 0, because qa is a divisor below.
    if (!(std::sqrt(qa) >= std::sqrt(Epsilon)) || qa == 0)
        return false;
    const double fx = x1 - a.CircleX, fy = y1 - a.CircleY;
    const double qb = 2 * (dx * fx + dy * fy);
    const double qc = fx * fx + fy * fy - a.CircleRadius * a.CircleRadius;
    const double disc = qb * qb - 4 * qa * qc;
    if (!(disc >= 0))
        return false;
    const double r = std::sqrt(disc);
    const double t1 = (-qb - r) / (2 * qa), t2 = (-qb + r) / (2 * qa);
    // A root within 0 .. 1 is a crossing of the rim on the segment itself. With radius 5 around
    // (0,0) and the segment (-10,3)-(10,3) the roots are 0.3 and 0.7, at x = -4 and x = 4. A
    // segment wholly inside has no such root, so LineInSearchArea tests the ends first.
    return (t1 >= 0 && t1 <= 1) || (t2 >= 0 && t2 <= 1);
}

bool gdTGrid2D::SegmentCrossesEdges(double x1, double y1, double x2, double y2, const gdTVertex* v, int32_t n) const
{
    double ex, ey;
    for (int32_t i = 0; i < n; ++i) {
        const gdTVertex& p = v[i];
        // The last vertex is joined to the first, so callers pass the outline without repeating
        // its start.
        const gdTVertex& q = v[i + 1 == n ? 0 : i + 1];
        if (SegmentsIntersect(x1, y1, x2, y2, p.X, p.Y, q.X, q.Y, ex, ey))
            return true;
    }
    return false;
}

// ---- cells ----

gdTGrid2D::TCellRange gdTGrid2D::CellsOf(double x1, double y1, double x2, double y2) const
{
    if (!Calibrated)
        return {};
    return {ColumnOf(std::min(x1, x2)), RowOf(std::min(y1, y2)), ColumnOf(std::max(x1, x2)),
            RowOf(std::max(y1, y2))};
}

void gdTGrid2D::SegmentCells(double x1, double y1, double x2, double y2, std::vector<TCell>& cells) const
{
    cells.clear();
    if (!Calibrated)
        return;
    int32_t ax, ay, bx, by;
    const bool aIn = CellOf(x1, y1, ax, ay), bIn = CellOf(x2, y2, bx, by);
    // Both ends in one cell means the whole segment is in it, as cells are rectangles; no side
    // needs testing.
    if (aIn && bIn && ax == bx && ay == by) {
        cells.push_back({ax, ay});
        return;
    }
    // Ends outside the cells are taken to the border cells; the side tests
    // decide which cells of the range the segment crosses, and the cells of
    // its ends always hold it: a segment that crosses the border between
    // them almost along it meets no other side, and the tests take it for
    // parallel to that one.
    if (!aIn) {
        ax = ColumnOf(x1);
        ay = RowOf(y1);
    }
    if (!bIn) {
        bx = ColumnOf(x2);
        by = RowOf(y2);
    }
    // Only the rectangle of cells spanned by the two ends can be crossed. It is walked by rows
    // from the bottom, and each cell is added at most once, on which the list code relies: it
    // expects one entry per item and cell.
    const int32_t lx = std::min(ax, bx), hx = std::max(ax, bx), ly = std::min(ay, by), hy = std::max(ay, by);
    double ex, ey;
    for (int32_t y = ly; y <= hy; ++y) {
        const double b = CellBottom(y), t = CellBottom(y + 1);
        for (int32_t x = lx; x <= hx; ++x) {
            const double l = CellLeft(x), r = CellLeft(x + 1);
            if ((aIn && x == ax && y == ay) || (bIn && x == bx && y == by) ||
                SegmentsIntersect(x1, y1, x2, y2, l, b, r, b, ex, ey) ||
                SegmentsIntersect(x1, y1, x2, y2, r, b, r, t, ex, ey) ||
                SegmentsIntersect(x1, y1, x2, y2, r, t, l, t, ex, ey) ||
                SegmentsIntersect(x1, y1, x2, y2, l, t, l, b, ex, ey))
                cells.push_back({x, y});
        }
    }
}

void gdTGrid2D::ItemCells(const gdTItem& item, std::vector<TCell>& cells) const
{
    cells.clear();
    // Inserting, removing, deleting and compacting all ask this method for an item's cells, so
    // they agree on where the entries are. An item of any other grid class gets no cells.
    if (item.GridClass == gdPoint) {
        int32_t cx, cy;
        if (CellOf(item.Vertex[0].X, item.Vertex[0].Y, cx, cy))
            cells.push_back({cx, cy});
    } else if (item.GridClass == gdSegment) {
        SegmentCells(item.Vertex[0].X, item.Vertex[0].Y, item.Vertex[1].X, item.Vertex[1].Y, cells);
    }
}

std::vector<int32_t> gdTGrid2D::CellItems(int32_t CellX, int32_t CellY) const
{
    std::vector<int32_t> items;
    // A cell outside the grid yields an empty list and no error.
    if (CellX < 0 || CellX >= CellCountX || CellY < 0 || CellY >= CellCountY)
        return items;
    for (int32_t e = CellHead(CellX, CellY); e >= 0; e = Heap[static_cast<size_t>(e)].Next)
        items.push_back(Heap[static_cast<size_t>(e)].ItemIndex);
    return items;
}

void gdTGrid2D::Calibrate()
{
    if (Items == 0)
        throw EContainerError("Cannot calibrate");
    double l = Item[0].Vertex[0].X, r = l, b = Item[0].Vertex[0].Y, t = b;
    for (const gdTItem& item : Item)
        for (int32_t v = 0; v < item.VertexCount; ++v) {
            const gdTVertex& p = item.Vertex[static_cast<size_t>(v)];
            // A single infinite or NaN coordinate would spoil the extent and thereby every border,
            // so it is refused before anything is changed.
            if (!std::isfinite(p.X) || !std::isfinite(p.Y))
                throw EContainerError("Cannot calibrate");
            l = std::min(l, p.X);
            r = std::max(r, p.X);
            b = std::min(b, p.Y);
            t = std::max(t, p.Y);
        }
    if (!std::isfinite(l) || !std::isfinite(b))
        throw EContainerError("Cannot calibrate");
    // Even cells unless they would crowd the vertices, or their extent is
    // too wide for a double, or too wide for their half-unit margins to
    // keep the outermost vertices inside them.
    const double w = r - l + 1, h = t - b + 1, n = Items / Density;
    // The counts computed here repeat the formula in MakeCells, so that crowding is judged for the
    // very columns and rows that would be made. The extent can be infinite although each
    // coordinate is finite, when r - l overflows.
    if (std::isfinite(w) && std::isfinite(h) && !Crowded(Item, 0, l, w, CellCount(std::sqrt(n * w / h))) &&
        !Crowded(Item, 1, b, h, CellCount(std::sqrt(n * h / w)))) {
        MakeCells(l, r, b, t, Items, nullptr, nullptr);
        int32_t cx, cy;
        // At a magnitude such as 1e17 adding 0.5 changes nothing, so the corners may fall on or
        // past the outer borders. In that case the even cells just made are replaced by the spread
        // ones below.
        if (CellOf(l, b, cx, cy) && CellOf(r, t, cx, cy))
            return;
    }
    std::vector<double> xs, ys;
    xs.reserve(Item.size());
    ys.reserve(Item.size());
    for (const gdTItem& item : Item)
        for (int32_t v = 0; v < item.VertexCount; ++v) {
            xs.push_back(item.Vertex[static_cast<size_t>(v)].X);
            ys.push_back(item.Vertex[static_cast<size_t>(v)].Y);
        }
    // SpreadBorders picks borders by rank, which requires sorted coordinates.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    MakeCells(l, r, b, t, Items, &xs, &ys);
}

void gdTGrid2D::CalibrateTo(double l, double r, double b, double t, int32_t ItemCount)
{
    // The caller's rectangle replaces the extent of the items, so items may lie outside these
    // cells; inserting such an item then throws.
    MakeCells(l, r, b, t, ItemCount, nullptr, nullptr);
}

void gdTGrid2D::MakeCells(double l, double r, double b, double t, int32_t ItemCount, const std::vector<double>* Xs,
                          const std::vector<double>* Ys)
{
    // One unit is added, half of it on each side, so even a single point gets a width and height
    // of 1 and no division by zero follows.
    const double w = r - l + 1, h = t - b + 1;
    const double n = ItemCount / Density;
    const bool finite = std::isfinite(w) && std::isfinite(h);
    const bool spread = ItemCount > 0 && Xs && Ys && !Xs->empty() && !Ys->empty();
    // Checked before any state is touched, so a failed calibration leaves the earlier cells and
    // entries as they were. An infinite extent is accepted only with sorted coordinates to take
    // the borders from.
    if (ItemCount <= 0 || (!finite && !spread))
        throw EContainerError("Cannot calibrate");
    // Every item leaves the cells: the cells are made anew below.
    for (gdTItem& item : Item)
        item.InGrid = false;
    ItemsInGrid.fill(0);
    // The entries are dropped by resetting the fill mark; Heap keeps its memory for the next
    // insertions.
    HeapPointer = 0;
    Width = w;
    Height = h;
    if (spread) {
        // Columns and rows of about as many vertices each, as many columns
        // as rows: by the ranks of the coordinates, every axis spans alike.
        const int32_t count = CellCount(std::sqrt(n));
        Left = l - 0.5;
        Right = r + 0.5;
        Bottom = b - 0.5;
        Top = t + 0.5;
        BorderX = SpreadBorders(*Xs, Left, Right, count);
        BorderY = SpreadBorders(*Ys, Bottom, Top, count);
        // There is one more border than there are columns: -0.5, 3, 7 and 10.5 make three.
        // Coinciding coordinates can leave fewer than count.
        CellCountX = static_cast<int32_t>(BorderX.size()) - 1;
        CellCountY = static_cast<int32_t>(BorderY.size()) - 1;
        // Spread columns differ in width, so this is only their average.
        CellWidth = w / CellCountX;
        CellHeight = h / CellCountY;
    } else {
        // Borders of an earlier spread layout must not remain beside an even one.
        BorderX.clear();
        BorderY.clear();
        // The counts multiply to about n and follow the shape of the extent, which makes the cells
        // nearly square. For n = 100, w = 40 and h = 10 there are sqrt(400) = 20 columns and
        // sqrt(25) = 5 rows.
        CellCountX = CellCount(std::sqrt(n * w / h));
        CellCountY = CellCount(std::sqrt(n * h / w));
        CellWidth = w / CellCountX;
        CellHeight = h / CellCountY;
        // The borders are set out from the centre: for l = 0 and r = 10, w is 11 and mx is 5, so
        // Left is -0.5 and Right is 10.5.
        const double mx = (l + r) / 2, my = (b + t) / 2;
        Left = mx - w / 2;
        Right = mx + w / 2;
        Bottom = my - h / 2;
        Top = my + h / 2;
    }
    // One head per cell, row after row; -1 is an empty list.
    CellArray.assign(static_cast<size_t>(CellCountX) * static_cast<size_t>(CellCountY), -1);
    Calibrated = true;
    // Scans and resume states of earlier searches end here.
    ScanDone = true;
    SearchState.ScanCellEntry = SearchState.CellEntry = SearchStateCopy.CellEntry = -1;
    SearchStateCopy.CellQueue.Clear();
    // The search area itself is kept, but its cell range was counted in the old cells and must be
    // worked out again.
    SetBoundingRectangle();
}

int32_t gdTGrid2D::AllocEntry()
{
    // Resizing can move the store, so references and link pointers into Heap must not be held
    // across this call.
    if (static_cast<size_t>(HeapPointer) == Heap.size())
        Heap.resize(Heap.size() + HeapGrowth);
    return HeapPointer++;
}

// The link (a cell head or an entry's Next) that points at the entry, found
// in the cells of the item that owns it.
int32_t* gdTGrid2D::LinkTo(int32_t entry, const std::vector<TCell>& cells)
{
    for (const TCell& c : cells) {
        // Working with the address of the link lets the caller redirect a cell head and an entry's
        // Next in the same way.
        int32_t* link = &CellHead(c.X, c.Y);
        while (*link >= 0) {
            if (*link == entry)
                return link;
            link = &Heap[static_cast<size_t>(*link)].Next;
        }
    }
    return nullptr;
}

void gdTGrid2D::FreeEntry(int32_t entry)
{
    if (HeapPointer == 0)
        throw EContainerError("Heap is already empty");
    const int32_t last = HeapPointer - 1;
    // The freed entry must already be unlinked. To keep the used slots dense the last entry moves
    // into the gap: freeing 3 of 10 entries copies entry 9 to slot 3, turns the link that held 9
    // into 3 and leaves 9 entries in use.
    if (entry != last) {
        // FreeCells is a separate buffer because RemoveIndex is still iterating over ItemCell when
        // it calls this method.
        ItemCells(Item[static_cast<size_t>(Heap[static_cast<size_t>(last)].ItemIndex)], FreeCells);
        int32_t* link = LinkTo(last, FreeCells);
        if (!link)
            throw EContainerError("CellEntry allocation error");
        Heap[static_cast<size_t>(entry)] = Heap[static_cast<size_t>(last)];
        *link = entry;
    }
    HeapPointer = last;
}

bool gdTGrid2D::InsideCells(const gdTItem& item) const
{
    // Items of other grid classes take no cell entries, so their position cannot be wrong.
    if (item.GridClass != gdPoint && item.GridClass != gdSegment)
        return true;
    int32_t cx, cy;
    for (int32_t v = 0; v < item.VertexCount; ++v)
        if (!CellOf(item.Vertex[static_cast<size_t>(v)].X, item.Vertex[static_cast<size_t>(v)].Y, cx, cy))
            return false;
    return true;
}

void gdTGrid2D::InsertIndex(int32_t index)
{
    gdTItem& item = Item[static_cast<size_t>(index)];
    if (item.InGrid)
        throw EContainerError("Item already in grid");
    if (item.GridClass == gdPoint || item.GridClass == gdSegment) {
        // Tested before the first entry is made, so a refused item leaves no partial entries
        // behind.
        if (!InsideCells(item))
            throw EContainerError("Item outside grid");
        ItemCells(item, ItemCell);
        Heap.reserve(static_cast<size_t>(HeapPointer) + ItemCell.size());
        // A simple entry carries all that a search needs of the item, its key and its only
        // position, so the scan can often do without reading the item.
        const int32_t simple = item.GridClass == gdPoint && item.VertexCount == 1;
        for (const TCell& c : ItemCell) {
            const int32_t e = AllocEntry();
            // The entry goes to the front of its cell's list. The index is fetched first because
            // AllocEntry may move the store.
            Heap[static_cast<size_t>(e)] = gdTCellEntry{index,          CellHead(c.X, c.Y), item.ItemId, item.ItemClass,
                                                        simple,         item.Vertex[0].X,   item.Vertex[0].Y};
            CellHead(c.X, c.Y) = e;
        }
        // Slot 0 counts the items in the cells and the later slots count them by lowest class bit.
        // A segment counts once, however many cells it crosses.
        ++ItemsInGrid[0];
        ++ItemsInGrid[static_cast<size_t>(1 + gdLowestClassBit(item.ItemClass))];
    }
    item.InGrid = true;
}

void gdTGrid2D::RemoveIndex(int32_t index)
{
    gdTItem& item = Item[static_cast<size_t>(index)];
    if (!item.InGrid)
        throw EContainerError("Item not in grid");
    // For items that are neither points nor segments the flag is all there is to undo.
    item.InGrid = false;
    if (item.GridClass != gdPoint && item.GridClass != gdSegment)
        return;
    ItemCells(item, ItemCell);
    for (const TCell& c : ItemCell) {
        int32_t* link = &CellHead(c.X, c.Y);
        while (*link >= 0 && Heap[static_cast<size_t>(*link)].ItemIndex != index)
            link = &Heap[static_cast<size_t>(*link)].Next;
        if (*link < 0)
            throw EContainerError("Item not in grid");
        const int32_t e = *link;
        *link = Heap[static_cast<size_t>(e)].Next;
        // This may renumber the entry at the end of the store, even one of this same item in a
        // later cell. That does no harm, since each cell is searched afresh from its head.
        FreeEntry(e);
    }
    --ItemsInGrid[0];
    --ItemsInGrid[static_cast<size_t>(1 + gdLowestClassBit(item.ItemClass))];
}

void gdTGrid2D::InsertItem(int32_t ItemId, int32_t ItemClass)
{
    if (!Calibrated)
        throw EContainerError("Grid has not been calibrated");
    InsertIndex(ItemIndexOf(ItemId, ItemClass));
}

void gdTGrid2D::RemoveItem(int32_t ItemId, int32_t ItemClass) { RemoveIndex(ItemIndexOf(ItemId, ItemClass)); }

void gdTGrid2D::InsertAll()
{
    if (!Calibrated)
        throw EContainerError("Grid has not been calibrated");
    // The qualifying items in index order; one outside the cells stops the
    // run there, after the items before it went in.
    std::vector<int32_t> pending;
    bool outside = false;
    for (int32_t i = 0; i < Items; ++i) {
        // The flag is tested first because ItemQualifies can run scratchpad actions, which should
        // not touch items that are already in the cells. The current search options and area
        // decide which items go in.
        if (Item[static_cast<size_t>(i)].InGrid || !ItemQualifies(i))
            continue;
        if (!InsideCells(Item[static_cast<size_t>(i)])) {
            outside = true;
            break;
        }
        pending.push_back(i);
    }
    // Inserting in one pass writes each cell's entries side by side. The error for an outside item
    // is raised only afterwards, so the items before it are in the grid when the caller sees it.
    InsertMany(pending);
    if (outside)
        throw EContainerError("Item outside grid");
}

// The store is laid out anew cell by cell, rows from the bottom, each list
// in its order (the new entries newest first, then the cell's earlier
// list), so that a search reads the entries of neighbouring cells from
// neighbouring memory.
void gdTGrid2D::InsertMany(const std::vector<int32_t>& indices)
{
    // Works in three passes: count the entries of each cell, give each cell a contiguous block
    // holding its old list, then fill in the new entries.
    const size_t cells = CellArray.size();
    std::vector<int32_t> fresh(cells, 0), total(cells, 0);
    std::vector<std::pair<int32_t, int32_t>> placed;  // (cell, item)
    placed.reserve(indices.size());
    for (int32_t index : indices) {
        const gdTItem& item = Item[static_cast<size_t>(index)];
        ItemCells(item, ItemCell);
        for (const TCell& c : ItemCell) {
            // Cells are numbered by rows: with 20 columns, x = 3 and y = 2 is cell 43. The limit
            // per axis keeps the largest number within int32_t.
            const int32_t cell = c.Y * CellCountX + c.X;
            placed.emplace_back(cell, index);
            ++fresh[static_cast<size_t>(cell)];
        }
    }
    for (size_t c = 0; c < cells; ++c) {
        int32_t k = fresh[c];
        // The earlier lists are counted by walking them, as no length is stored per cell.
        for (int32_t e = CellArray[c]; e >= 0; e = Heap[static_cast<size_t>(e)].Next)
            ++k;
        total[c] = k;
    }
    const size_t size = static_cast<size_t>(HeapPointer) + placed.size();
    // Entries are linked by int32_t positions. Both this test and the allocation below come before
    // CellArray is rewritten, so a failure leaves the old lists usable.
    if (size > static_cast<size_t>(INT32_MAX))
        throw EContainerError("CellEntry allocation error");
    std::vector<gdTCellEntry> store;
    platform::ReserveAdvised(store, size);
    store.resize(size);
    // fresh[c] becomes the end of cell c's new entries, filled backwards.
    int32_t fill = 0;
    for (size_t c = 0; c < cells; ++c) {
        const int32_t start = fill;
        // The block begins with room for the new entries, and the old ones follow. With start 10,
        // two new entries and one old one, the old entry goes to 12 and slots 10 and 11 are left
        // for the new.
        int32_t at = start + fresh[c];
        for (int32_t e = CellArray[c]; e >= 0; e = Heap[static_cast<size_t>(e)].Next) {
            store[static_cast<size_t>(at)] = Heap[static_cast<size_t>(e)];
            // Neighbours in the block are linked in order; the last link is corrected to -1 once
            // the cell is done.
            store[static_cast<size_t>(at)].Next = at + 1;
            ++at;
        }
        fill = start + total[c];
        if (total[c] > 0)
            store[static_cast<size_t>(fill - 1)].Next = -1;
        // The old head is overwritten only after its list has been copied.
        CellArray[c] = total[c] > 0 ? start : -1;
        fresh[c] = start + fresh[c];
    }
    // By now CellArray holds the start of each block, and adding the cell's total gives its end.
    for (const auto& [cell, index] : placed) {
        const gdTItem& item = Item[static_cast<size_t>(index)];
        // Filling from the back puts the item placed last at the front, the same newest-first
        // order that InsertIndex produces.
        const int32_t at = --fresh[static_cast<size_t>(cell)];
        const int32_t simple = item.GridClass == gdPoint && item.VertexCount == 1;
        // Only the entry in the last slot of the block ends the list; this happens when the cell
        // had no earlier entries.
        const int32_t next = at + 1 < CellArray[static_cast<size_t>(cell)] + total[static_cast<size_t>(cell)] ? at + 1 : -1;
        store[static_cast<size_t>(at)] =
            gdTCellEntry{index, next, item.ItemId, item.ItemClass, simple, item.Vertex[0].X, item.Vertex[0].Y};
    }
    for (int32_t index : indices) {
        gdTItem& item = Item[static_cast<size_t>(index)];
        item.InGrid = true;
        if (item.GridClass == gdPoint || item.GridClass == gdSegment) {
            ++ItemsInGrid[0];
            ++ItemsInGrid[static_cast<size_t>(1 + gdLowestClassBit(item.ItemClass))];
        }
    }
    // The old store is released when this method returns, and the new one has no spare slots, so
    // the next AllocEntry enlarges it.
    Heap.swap(store);
    HeapPointer = static_cast<int32_t>(size);
    // List positions of a search in progress do not survive the new layout.
    ScanDone = true;
    SearchState.ScanCellEntry = SearchState.CellEntry = SearchStateCopy.CellEntry = -1;
}

void gdTGrid2D::RemoveAll()
{
    // Only items that pass the current search options and area are taken out, the counterpart of
    // InsertAll.
    for (int32_t i = 0; i < Items; ++i)
        if (Item[static_cast<size_t>(i)].InGrid && ItemQualifies(i))
            RemoveIndex(i);
}

// ---- search area ----

void gdTGrid2D::SearchAreaBegin(int32_t Mode)
{
    Search.Area.Mode = Mode;
    // Vertices are collected from here on, and SearchAreaEnd derives the circle, rectangle or
    // orientation from them.
    Search.Area.Vertex.clear();
    Search.Area.VertexCount = 0;
}

void gdTGrid2D::Vertex(double X, double Y)
{
    // An area vertex given by coordinates has no item key, which the -1 fields express.
    Search.Area.Vertex.push_back(gdTVertex{-1, -1, X, Y});
    Search.Area.VertexCount = static_cast<int32_t>(Search.Area.Vertex.size());
}

void gdTGrid2D::VertexIndex(int32_t ItemId, int32_t ItemClass)
{
    const gdTVertex& v = CheckedItem(ItemIndexOf(ItemId, ItemClass)).Vertex[0];
    // The key is kept beside the copied position so that ExcludedVertex can leave the defining
    // item out of its own search.
    Search.Area.Vertex.push_back(gdTVertex{ItemId, ItemClass, v.X, v.Y});
    Search.Area.VertexCount = static_cast<int32_t>(Search.Area.Vertex.size());
}

void gdTGrid2D::SearchAreaEnd()
{
    gdTSearchArea& a = Search.Area;
    const gdTVertexArray& v = a.Vertex;
    const int32_t n = std::min(a.VertexCount, static_cast<int32_t>(v.size()));
    if (a.Mode == gdAreaCircle && n == 2) {
        // With two vertices the first is the centre and the second lies on the rim.
        a.CircleX = v[0].X;
        a.CircleY = v[0].Y;
        a.CircleRadius = gdDistance(v[0].X, v[0].Y, v[1].X, v[1].Y);
    } else if (a.Mode == gdAreaCircle && n >= 3) {
        const double x1 = v[0].X, y1 = v[0].Y, x2 = v[1].X, y2 = v[1].Y, x3 = v[2].X, y3 = v[2].Y;
        // The circle through three points; d is zero when they lie on one line. For (0,0), (4,0)
        // and (0,4), d is 32, the centre is (64/32, 64/32) = (2,2) and the radius is about 2.83.
        const double d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
        if (!NearZero(d)) {
            const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
            a.CircleX = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
            a.CircleY = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
            a.CircleRadius = gdDistance(x1, y1, a.CircleX, a.CircleY);
        }
    } else if (a.Mode == gdAreaRectangle && n >= 2) {
        // The two corners may be given in either order, while PointInSearchArea needs the smaller
        // value first.
        a.RectangleX1 = std::min(v[0].X, v[1].X);
        a.RectangleX2 = std::max(v[0].X, v[1].X);
        a.RectangleY1 = std::min(v[0].Y, v[1].Y);
        a.RectangleY2 = std::max(v[0].Y, v[1].Y);
    } else if (a.Mode == gdAreaPolygon) {
        // The sum of the edges' cross products is twice the signed area, positive for a
        // counterclockwise outline. Values within Epsilon of zero give orientation 0.
        double area = 0;
        for (int32_t i = 0; i < n; ++i) {
            const gdTVertex& p = v[static_cast<size_t>(i)];
            const gdTVertex& q = v[static_cast<size_t>(i + 1 == n ? 0 : i + 1)];
            area += p.X * q.Y - p.Y * q.X;
        }
        area /= 2;
        a.Orientation = area > Epsilon ? 1 : (area < -Epsilon ? -1 : 0);
    }
    // This comes last because the cell range of a circle is taken from the centre and radius
    // derived above.
    SetBoundingRectangle();
}

void gdTGrid2D::SearchGrid()
{
    SearchAreaBegin(gdAreaGrid);
    SetBoundingRectangle();
}

void gdTGrid2D::CircleAroundFirstVertex(double Radius)
{
    // Needs one vertex already in the area; the radius is given directly, so SearchAreaEnd is not
    // involved.
    Search.Area.CircleX = Search.Area.Vertex[0].X;
    Search.Area.CircleY = Search.Area.Vertex[0].Y;
    Search.Area.CircleRadius = Radius;
    SetBoundingRectangle();
}

void gdTGrid2D::SearchCircle(double X, double Y, double Radius)
{
    SearchAreaBegin(gdAreaCircle);
    Vertex(X, Y);
    CircleAroundFirstVertex(Radius);
}

void gdTGrid2D::SearchCircle(double X1, double Y1, double X2, double Y2)
{
    SearchAreaBegin(gdAreaCircle);
    Vertex(X1, Y1);
    Vertex(X2, Y2);
    SearchAreaEnd();
}

void gdTGrid2D::SearchCircle(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    SearchAreaBegin(gdAreaCircle);
    Vertex(X1, Y1);
    Vertex(X2, Y2);
    Vertex(X3, Y3);
    SearchAreaEnd();
}

void gdTGrid2D::SearchCircleIndex(int32_t ItemId1, int32_t ItemClass1, double Radius)
{
    // Looked up first so that a missing item throws while the previous search area is still
    // intact.
    ItemIndexOf(ItemId1, ItemClass1);
    SearchAreaBegin(gdAreaCircle);
    VertexIndex(ItemId1, ItemClass1);
    CircleAroundFirstVertex(Radius);
}

void gdTGrid2D::SearchCircleIndex(int32_t ItemId1, int32_t ItemClass1, int32_t ItemId2, int32_t ItemClass2)
{
    SearchAreaBegin(gdAreaCircle);
    VertexIndex(ItemId1, ItemClass1);
    VertexIndex(ItemId2, ItemClass2);
    SearchAreaEnd();
}

void gdTGrid2D::SearchCircleIndex(int32_t ItemId1, int32_t ItemClass1, int32_t ItemId2, int32_t ItemClass2,
                                  int32_t ItemId3, int32_t ItemClass3)
{
    SearchAreaBegin(gdAreaCircle);
    VertexIndex(ItemId1, ItemClass1);
    VertexIndex(ItemId2, ItemClass2);
    VertexIndex(ItemId3, ItemClass3);
    SearchAreaEnd();
}

void gdTGrid2D::SearchRectangle(double X1, double Y1, double X2, double Y2)
{
    SearchAreaBegin(gdAreaRectangle);
    Vertex(X1, Y1);
    Vertex(X2, Y2);
    SearchAreaEnd();
}

void gdTGrid2D::SearchRectangleIndex(int32_t ItemId1, int32_t ItemClass1, int32_t ItemId2, int32_t ItemClass2)
{
    SearchAreaBegin(gdAreaRectangle);
    VertexIndex(ItemId1, ItemClass1);
    VertexIndex(ItemId2, ItemClass2);
    SearchAreaEnd();
}

void gdTGrid2D::SearchTriangle(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    SearchAreaBegin(gdAreaTriangle);
    Vertex(X1, Y1);
    Vertex(X2, Y2);
    Vertex(X3, Y3);
    SearchAreaEnd();
}

void gdTGrid2D::SearchTriangleIndex(int32_t ItemId1, int32_t ItemClass1, int32_t ItemId2, int32_t ItemClass2,
                                    int32_t ItemId3, int32_t ItemClass3)
{
    SearchAreaBegin(gdAreaTriangle);
    VertexIndex(ItemId1, ItemClass1);
    VertexIndex(ItemId2, ItemClass2);
    VertexIndex(ItemId3, ItemClass3);
    SearchAreaEnd();
}

void gdTGrid2D::SearchPolygon(const gdTVertex* VertexArray, int32_t VertexCount)
{
    SearchAreaBegin(gdAreaPolygon);
    for (int32_t i = 0; i < VertexCount; ++i)
        Vertex(VertexArray[i].X, VertexArray[i].Y);
    SearchAreaEnd();
}

void gdTGrid2D::SearchPolygonIndex(const gdTVertex* VertexArray, int32_t VertexCount)
{
    SearchAreaBegin(gdAreaPolygon);
    // Only the id and class of the caller's vertices are read; the positions come from the items
    // they name.
    for (int32_t i = 0; i < VertexCount; ++i)
        VertexIndex(VertexArray[i].ItemId, VertexArray[i].ItemClass);
    SearchAreaEnd();
}

void gdTGrid2D::SetBoundingRectangle()
{
    gdTSearchState& s = SearchState;
    if (!Calibrated) {
        // The last cell lies before the first, an empty range that AreaSearch takes as finished at
        // once.
        s.CellX1 = s.CellY1 = 0;
        s.CellX2 = s.CellY2 = -1;
        return;
    }
    const gdTSearchArea& a = Search.Area;
    const int32_t n = std::min(a.VertexCount, static_cast<int32_t>(a.Vertex.size()));
    // An area without vertices has no extent to narrow the range, so the whole grid is scanned and
    // the exact test decides.
    if (a.Mode == gdAreaGrid || (a.Mode != gdAreaCircle && n == 0)) {
        s.CellX1 = s.CellY1 = 0;
        s.CellX2 = CellCountX - 1;
        s.CellY2 = CellCountY - 1;
        return;
    }
    double x1, y1, x2, y2;
    if (a.Mode == gdAreaCircle) {
        x1 = a.CircleX - a.CircleRadius;
        x2 = a.CircleX + a.CircleRadius;
        y1 = a.CircleY - a.CircleRadius;
        y2 = a.CircleY + a.CircleRadius;
    } else {
        x1 = x2 = a.Vertex[0].X;
        y1 = y2 = a.Vertex[0].Y;
        for (int32_t i = 1; i < n; ++i) {
            x1 = std::min(x1, a.Vertex[static_cast<size_t>(i)].X);
            x2 = std::max(x2, a.Vertex[static_cast<size_t>(i)].X);
            y1 = std::min(y1, a.Vertex[static_cast<size_t>(i)].Y);
            y2 = std::max(y2, a.Vertex[static_cast<size_t>(i)].Y);
        }
    }
    // Coordinates beyond the grid are taken to its border cells, so the range may hold cells that
    // the area does not touch. It is only a first selection; EntryQualifies makes the exact test.
    s.CellX1 = ColumnOf(x1);
    s.CellX2 = ColumnOf(x2);
    s.CellY1 = RowOf(y1);
    s.CellY2 = RowOf(y2);
}

bool gdTGrid2D::PointInSearchArea(double X, double Y) const
{
    const gdTSearchArea& a = Search.Area;
    const int32_t n = std::min(a.VertexCount, static_cast<int32_t>(a.Vertex.size()));
    switch (a.Mode) {
    case gdAreaCircle:
        return gdDistance(X, Y, a.CircleX, a.CircleY) <= a.CircleRadius;
    case gdAreaRectangle:
        return a.RectangleX1 <= X && X <= a.RectangleX2 && a.RectangleY1 <= Y && Y <= a.RectangleY2;
    case gdAreaTriangle: {
        if (n < 3)
            return false;
        const double x1 = a.Vertex[0].X, y1 = a.Vertex[0].Y, x2 = a.Vertex[1].X, y2 = a.Vertex[1].Y;
        const double x3 = a.Vertex[2].X, y3 = a.Vertex[2].Y;
        // Twice the signed area of the triangle. Dividing by it below makes the result independent
        // of the order in which the vertices run.
        const double d = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
        if (d == 0)
            return false;  // three collinear vertices enclose nothing
        // These are the weights of the point with respect to the three vertices, none of them
        // negative inside. For (1,1) in (0,0), (4,0), (0,4) they are 0.5, 0.25 and 0.25. The
        // tolerance lets points on an edge count as inside.
        return ((x2 - X) * (y3 - Y) - (x3 - X) * (y2 - Y)) / d >= -Epsilon &&
               ((x3 - X) * (y1 - Y) - (x1 - X) * (y3 - Y)) / d >= -Epsilon &&
               ((x1 - X) * (y2 - Y) - (x2 - X) * (y1 - Y)) / d >= -Epsilon;
    }
    case gdAreaPolygon: {
        bool inside = false;
        for (int32_t i = 0; i < n; ++i) {
            const gdTVertex& p = a.Vertex[static_cast<size_t>(i)];
            const gdTVertex& q = a.Vertex[static_cast<size_t>(i + 1 == n ? 0 : i + 1)];
            // Counts the edges to the left of the point; an odd number means inside. Taking the
            // upper end of an edge but not the lower counts a shared vertex once where the outline
            // passes through it, and it skips horizontal edges, which would divide by zero.
            if (Y > std::min(p.Y, q.Y) && Y <= std::max(p.Y, q.Y) &&
                X > p.X + (Y - p.Y) / (q.Y - p.Y) * (q.X - p.X))
                inside = !inside;
        }
        return inside;
    }
    default:
        return true;
    }
}

bool gdTGrid2D::LineInSearchArea(double X1, double Y1, double X2, double Y2) const
{
    if (PointInSearchArea(X1, Y1) && PointInSearchArea(X2, Y2))
        return true;
    // Without this option both ends must be inside. With it, a segment that crosses the outline
    // also counts, even if both ends are outside.
    if (!Search.Options.PartiallyInside)
        return false;
    const gdTSearchArea& a = Search.Area;
    switch (a.Mode) {
    case gdAreaCircle:
        return SegmentMeetsCircle(X1, Y1, X2, Y2);
    case gdAreaRectangle: {
        // The corners are listed around the rectangle, so that consecutive ones form its sides.
        const gdTVertex corners[4] = {{-1, -1, a.RectangleX1, a.RectangleY1},
                                      {-1, -1, a.RectangleX2, a.RectangleY1},
                                      {-1, -1, a.RectangleX2, a.RectangleY2},
                                      {-1, -1, a.RectangleX1, a.RectangleY2}};
        return SegmentCrossesEdges(X1, Y1, X2, Y2, corners, 4);
    }
    case gdAreaTriangle:
    case gdAreaPolygon: {
        int32_t n = std::min(a.VertexCount, static_cast<int32_t>(a.Vertex.size()));
        if (a.Mode == gdAreaTriangle)
            n = std::min(n, 3);
        return n >= 2 && SegmentCrossesEdges(X1, Y1, X2, Y2, a.Vertex.data(), n);
    }
    default:
        return true;
    }
}

bool gdTGrid2D::PointsItemInSearchArea(int32_t ItemIndex) const
{
    const gdTItem& item = CheckedItem(ItemIndex);
    // Exclusion concerns point items only; a segment between excluded points can still be found.
    if (ExcludedVertex(item.ItemId, item.ItemClass))
        return false;
    for (int32_t v = 0; v < item.VertexCount; ++v)
        if (!PointInSearchArea(item.Vertex[static_cast<size_t>(v)].X, item.Vertex[static_cast<size_t>(v)].Y))
            return false;
    return true;
}

bool gdTGrid2D::LinesItemInSearchArea(int32_t ItemIndex) const
{
    const gdTItem& item = CheckedItem(ItemIndex);
    // An item with fewer than two vertices has no line to test and passes.
    for (int32_t v = 0; v + 1 < item.VertexCount; ++v)
        if (!LineInSearchArea(item.Vertex[static_cast<size_t>(v)].X, item.Vertex[static_cast<size_t>(v)].Y,
                              item.Vertex[static_cast<size_t>(v + 1)].X, item.Vertex[static_cast<size_t>(v + 1)].Y))
            return false;
    return true;
}

bool gdTGrid2D::ItemInSearchArea(int32_t ItemIndex) const
{
    // A search of the whole grid also bypasses the exclusion of vertices.
    if (Search.Area.Mode == gdAreaGrid)
        return true;
    const gdTItem& item = CheckedItem(ItemIndex);
    if (item.GridClass == gdPoint)
        return PointsItemInSearchArea(ItemIndex);
    if (item.GridClass == gdSegment)
        return LinesItemInSearchArea(ItemIndex);
    return true;
}

// ---- qualification ----

bool gdTGrid2D::Query(int32_t) const { return true; }

bool gdTGrid2D::ScratchpadFunc(int32_t ItemIndex) const
{
    const gdTScratchpad& sp = Search.Scratchpad;
    if (sp.Index < 0 || sp.Index > 3)
        throw EContainerError("Index outside limits");
    const uint8_t b = CheckedItem(ItemIndex).Scratchpad[static_cast<size_t>(sp.Index)];
    // Codes 2 to 7 compare the item's byte with the reference; 1 refuses every item, and 0 or an
    // unknown code accepts it.
    switch (sp.Func) {
    case 1: return false;
    case 2: return b == sp.Reference;
    case 3: return b != sp.Reference;
    case 4: return b < sp.Reference;
    case 5: return b <= sp.Reference;
    case 6: return b > sp.Reference;
    case 7: return b >= sp.Reference;
    default: return true;
    }
}

void gdTGrid2D::ScratchpadOp(int32_t ItemIndex, int32_t Op)
{
    const gdTScratchpad& sp = Search.Scratchpad;
    if (sp.Index < 0 || sp.Index > 3)
        throw EContainerError("Index outside limits");
    CheckedItem(ItemIndex);
    uint8_t& b = Item[static_cast<size_t>(ItemIndex)].Scratchpad[static_cast<size_t>(sp.Index)];
    // The results are cut to one byte, so adding 1 to 255 gives 0 and subtracting 1 from 0 gives
    // 255. Unknown codes leave the byte alone.
    switch (Op) {
    case 1: b = 0; break;
    case 2: b = sp.Clear; break;
    case 3: b = sp.Reference; break;
    case 4: b = static_cast<uint8_t>(b + 1); break;
    case 5: b = static_cast<uint8_t>(b - 1); break;
    case 6: b = static_cast<uint8_t>(b + sp.Reference); break;
    case 7: b = static_cast<uint8_t>(b - sp.Reference); break;
    case 8: b = static_cast<uint8_t>(~sp.Reference); break;
    default: break;
    }
}

bool gdTGrid2D::ItemQualifies(int32_t ItemId, int32_t ItemClass) { return ItemQualifies(ItemIndexOf(ItemId, ItemClass)); }

bool gdTGrid2D::ItemQualifies(int32_t ItemIndex)
{
    const gdTItem& item = CheckedItem(ItemIndex);
    // Each class bit of the item must be among the searched ones: a mask of 6 admits class 4 but
    // not class 12, and class 0 passes any mask.
    if ((Search.Options.ItemClass & item.ItemClass) != item.ItemClass)
        return false;
    if (!ItemInSearchArea(ItemIndex))
        return false;
    // This part comes last because it can change the item's scratchpad; items outside the class or
    // area must stay untouched.
    return QualifiesRest(ItemIndex);
}

bool gdTGrid2D::ExcludedVertex(int32_t ItemId, int32_t ItemClass) const
{
    if (!Search.Options.ExcludeVertices)
        return false;
    const gdTSearchArea& a = Search.Area;
    const int32_t n = std::min(a.VertexCount, static_cast<int32_t>(a.Vertex.size()));
    for (int32_t i = 0; i < n; ++i)
        if (a.Vertex[static_cast<size_t>(i)].ItemId == ItemId && a.Vertex[static_cast<size_t>(i)].ItemClass == ItemClass)
            return true;
    return false;
}

// The qualification rule of the entry's item, from the entry alone as far
// as it can be.
bool gdTGrid2D::EntryQualifies(const gdTCellEntry& entry)
{
    if (!entry.Simple)
        return ItemQualifies(entry.ItemIndex);
    if ((Search.Options.ItemClass & entry.ItemClass) != entry.ItemClass)
        return false;
    // Gives the same answer as ItemInSearchArea for a point with one vertex, but from the copies
    // in the entry. A change to either rule must be made in both.
    if (Search.Area.Mode != gdAreaGrid &&
        (!PointInSearchArea(entry.X, entry.Y) || ExcludedVertex(entry.ItemId, entry.ItemClass)))
        return false;
    // With no scratchpad test or action set, the item is accepted without being read and without a
    // call to Query, which rests on Query accepting every item.
    return PlainScratchpad() || QualifiesRest(entry.ItemIndex);
}

bool gdTGrid2D::PlainScratchpad() const
{
    const gdTScratchpad& sp = Search.Scratchpad;
    return sp.Func == 0 && sp.Op[0] == 0 && sp.Op[1] == 0 && sp.Op[2] == 0;
}

// The qualification rule after the class and the area: the scratchpad's
// test and Query, with their actions.
bool gdTGrid2D::QualifiesRest(int32_t ItemIndex)
{
    const gdTScratchpad& sp = Search.Scratchpad;
    // Three actions belong to three outcomes: Op[0] when the scratchpad test fails, Op[1] when
    // Query refuses the item and Op[2] when it is accepted.
    if (sp.Func != 0 && !ScratchpadFunc(ItemIndex)) {
        ScratchpadOp(ItemIndex, sp.Op[0]);
        return false;
    }
    const bool r = Query(ItemIndex);
    if (const int32_t op = r ? sp.Op[2] : sp.Op[1])
        ScratchpadOp(ItemIndex, op);
    return r;
}

// ---- search levels, scans and results ----

void gdTGrid2D::BeginSearch()
{
    gdTSearchState& s = SearchState;
    // Levels 0 and 1 can be open, so one search may run inside another; -1 means that none is
    // open.
    if (s.SearchLevel >= 1)
        throw EContainerError("Searches nest too deep");
    const size_t level = static_cast<size_t>(++s.SearchLevel);
    // When the stamps of a level run out, the items forget theirs.
    if (s.SearchId[level] == INT32_MAX) {
        // Zero matches no later stamp, as the counter is raised to at least 1 before it is used.
        for (gdTItem& item : Item)
            item.SearchId[level] = 0;
        s.SearchId[level] = 0;
    }
    // A new stamp makes all items count as not yet met, without visiting them.
    ++s.SearchId[level];
    LevelStamped[level] = false;
}

void gdTGrid2D::BeginSearch2()
{
    BeginSearch();
    SearchResultCount = 0;
}

void gdTGrid2D::EndSearch()
{
    if (SearchState.SearchLevel >= 0)
        --SearchState.SearchLevel;
}

void gdTGrid2D::AreaSearch()
{
    SearchResultCount = 0;
    BeginSearch();
    gdTSearchState& s = SearchState;
    // Remembered separately so that the scan goes on comparing its own stamps while a further
    // level is open.
    ScanLevel = s.SearchLevel;
    ScanDone = s.CellX1 > s.CellX2 || s.CellY1 > s.CellY2;
    s.ScanCellX = s.CellX1;
    s.ScanCellY = s.CellY1;
    s.ScanCellEntry = ScanDone ? -1 : CellHead(s.CellX1, s.CellY1);
    srHashTable.Clear();
    srHashTable.OrderSensitive = Search.Options.SearchResults != 2;
}

// The next entry of the area scan whose item was not met before in this
// scan; -1 after the last cell. A point lies in one cell only and needs no
// stamp to be met once.
int32_t gdTGrid2D::ScanNextEntry()
{
    gdTSearchState& s = SearchState;
    const size_t level = static_cast<size_t>(ScanLevel);
    const int32_t stamp = Stamp(ScanLevel);
    for (;;) {
        while (ValidEntry(s.ScanCellEntry)) {
            const int32_t e = s.ScanCellEntry;
            const gdTCellEntry& entry = Heap[static_cast<size_t>(e)];
            // The position moves on before the entry is returned, so the next call continues
            // behind it.
            s.ScanCellEntry = entry.Next;
            if (entry.Simple)
                return e;
            gdTItem& item = Item[static_cast<size_t>(entry.ItemIndex)];
            // A segment has an entry in each cell it crosses; the stamp lets only the first one
            // through. It is set before the item is tested, so a refused segment is not tested
            // again and its scratchpad action runs once per scan.
            if (item.SearchId[level] != stamp) {
                StampItem(item, level);
                return e;
            }
        }
        if (ScanDone || s.ScanCellY > s.CellY2)
            return -1;
        // Cells are visited by rows from the bottom: for columns 2 to 4 and rows 1 to 2 the order
        // is (2,1), (3,1), (4,1), (2,2) and so on.
        if (++s.ScanCellX > s.CellX2) {
            s.ScanCellX = s.CellX1;
            if (++s.ScanCellY > s.CellY2) {
                ScanDone = true;
                return -1;
            }
        }
        s.ScanCellEntry = CellHead(s.ScanCellX, s.ScanCellY);
    }
}

int32_t gdTGrid2D::NextQualifyingEntry()
{
    for (;;) {
        const int32_t e = ScanNextEntry();
        if (e < 0 || EntryQualifies(Heap[static_cast<size_t>(e)]))
            return e;
    }
}

int32_t gdTGrid2D::NextQualifying()
{
    const int32_t e = NextQualifyingEntry();
    return e < 0 ? -1 : Heap[static_cast<size_t>(e)].ItemIndex;
}

void gdTGrid2D::GrowResults()
{
    // Guarantees a slot at position SearchResultCount, where either a result or the blank end
    // record is written.
    if (static_cast<size_t>(SearchResultCount) >= SearchResult.size())
        SearchResult.resize(SearchResult.size() + ResultGrowth);
}

void gdTGrid2D::ReturnItem(int32_t ItemIndex, double EventX, double EventY)
{
    GrowResults();
    gdTResult& r = SearchResult[static_cast<size_t>(SearchResultCount)];
    // A negative index writes a blank record behind the results and does not count it.
    if (ItemIndex < 0) {
        r = gdTResult{};
        return;
    }
    const gdTItem& item = CheckedItem(ItemIndex);
    r = gdTResult{item.ItemId, item.ItemClass, EventX, EventY};
    ++SearchResultCount;
}

void gdTGrid2D::ReturnItemAt(int32_t index)
{
    if (index < 0) {
        EndMarker();
        return;
    }
    const gdTItem& item = Item[static_cast<size_t>(index)];
    // Points report their own position; other items have no single one and report 0, 0.
    if (item.GridClass == gdPoint)
        ReturnItem(index, item.Vertex[0].X, item.Vertex[0].Y);
    else
        ReturnItem(index, 0, 0);
}

void gdTGrid2D::ReturnEntry(int32_t entry)
{
    if (entry < 0) {
        EndMarker();
        return;
    }
    const gdTCellEntry& e = Heap[static_cast<size_t>(entry)];
    if (!e.Simple) {
        ReturnItemAt(e.ItemIndex);
        return;
    }
    // A simple entry is turned into a result from its own fields, without reading the item.
    GrowResults();
    SearchResult[static_cast<size_t>(SearchResultCount++)] = gdTResult{e.ItemId, e.ItemClass, e.X, e.Y};
}

void gdTGrid2D::ReturnItem() { ReturnItemAt(SearchState.CurrentItemIndex); }

void gdTGrid2D::ReturnItem(int32_t ItemId, int32_t ItemClass, double EventX, double EventY)
{
    ReturnItem(ItemIndexOf(ItemId, ItemClass), EventX, EventY);
}

void gdTGrid2D::GetNextItem()
{
    // The value is -1 once the scan is exhausted, and ReturnItem then writes the end marker.
    SearchState.CurrentItemIndex = NextQualifying();
    ReturnItem();
}

void gdTGrid2D::GetNextItems()
{
    // Each call returns a fresh batch, while the scan position is kept, so repeated calls deliver
    // the following items.
    SearchResultCount = 0;
    for (;;) {
        const int32_t e = NextQualifyingEntry();
        ReturnEntry(e);
        // The limit is tested for equality after a result was added, when the count is at least 1.
        // A limit of 0 or below is therefore never met and the scan runs to its end.
        if (e < 0 || SearchResultCount == Search.Options.SearchItems)
            return;
    }
}

void gdTGrid2D::GetItem()
{
    TLevelGuard guard(SearchState);
    AreaSearch();
    GetNextItem();
    EndSearch();
}

void gdTGrid2D::GetItems()
{
    TLevelGuard guard(SearchState);
    AreaSearch();
    GetNextItems();
    EndSearch();
}

// ---- statistics ----

void gdTGrid2D::CalculateStats()
{
    const int32_t n = ItemsInGrid[0];
    // With fewer than two items in the cells the earlier figures stay as they are, and the divisor
    // n - 1 below cannot become zero.
    if (n < 2)
        return;
    Mean = static_cast<double>(n) / (static_cast<double>(CellCountX) * CellCountY);
    double sum = 0;
    for (int32_t head : CellArray) {
        int32_t k = 0;
        for (int32_t e = head; e >= 0; e = Heap[static_cast<size_t>(e)].Next)
            ++k;
        sum += (k - Mean) * (k - Mean);
    }
    Deviation = std::sqrt(sum / (n - 1));
}

}  // namespace vialtro
