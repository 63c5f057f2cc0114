#pragma once
// gdTGrid2D: a spatial index of plane items (points and segments) over a
// uniform grid of rectangular cells. The terrain model and triangulation,
// terrain validation, simplification and volumes, the drawing import and the
// parcel work use it to find items by area, by nearness and by intersection.
//
// A caller works in this order: create the grid with a density (the wanted
// average of items per cell); create all items, each identified by the
// caller's pair (ItemId, ItemClass); optionally set Epsilon; Calibrate; set
// the class mask (Search.Options.ItemClass) and InsertAll, or InsertItem per
// item; optionally CalculateStats; then set a search area and run searches,
// reading SearchResultCount and SearchResult after each.
//
// Cells: cell (x, y) covers [CellLeft(x), CellLeft(x + 1)) by
// [CellBottom(y), CellBottom(y + 1)). Calibrate spaces them evenly over the
// items' extent (CellLeft(x) is Left + x CellWidth) unless that would crowd
// most items into a few cells (a cluster beside far points, an extent too
// wide for a double): the borders then follow the spread of the items'
// coordinates along each axis, so that every column and row holds about as
// many of them, and the last column and row hold their far side too. Each
// cell lists its items newest first; a segment is listed in every cell it
// crosses. All
// cell entries live in one dense store that grows by 262144 entries; freeing
// an entry moves the last one into its place.
//
// Searches mark the items they meet with a stamp of their search level, so
// that an item lying in many cells is met once per search and nothing needs
// clearing between searches; searches nest at most two levels deep (an area
// scan and an inner search).
//
// Results: SearchResult[0 .. SearchResultCount - 1], each with the item's key
// and the position where it was met. A search that ends writes an end marker
// (ItemId -1) after the last result, so that after a search that found
// nothing entry 0 holds ItemId -1.
//
// Misuse raises EContainerError with an English text ("Item not found",
// "Duplicate item", "Grid has not been calibrated", ...) and leaves the grid
// usable. An item outside the calibrated extent is refused ("Item outside
// grid"), never written outside the cells. A grid takes no locks: one thread
// uses it at a time.
#include "geometry/data_structures.h"
#include "core/hash_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vialtro {

// One vertex of an item or of a search area; ItemId -1 when it was given by
// coordinates.
struct gdTVertex {
    int32_t ItemId = -1;
    int32_t ItemClass = 0;
    double X = 0;
    double Y = 0;
};
using gdTVertexArray = std::vector<gdTVertex>;

// Grid classes of an item.
inline constexpr int32_t gdPoint = 0;
inline constexpr int32_t gdSegment = 1;

// The distance of two positions, the one measure of every search; where
// the squares overflow (coordinates near the largest doubles), measured
// without them.
inline double gdDistance(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    return std::isfinite(d) ? d : std::hypot(dx, dy);
}

// The lowest set bit of an item class; 0 for class 0.
inline int32_t gdLowestClassBit(int32_t itemClass)
{
    return itemClass == 0 ? 0 : std::countr_zero(static_cast<uint32_t>(itemClass));
}

struct gdTItem {
    int32_t GridClass = gdPoint;  // 0 point, 1 segment; other values take no cells
    int32_t ItemId = 0;
    int32_t ItemClass = 0;         // a set of bits (callers use 1, 2, 4, 8, 16)
    std::array<int32_t, 2> SearchId{};  // the stamps of the two search levels
    bool InGrid = false;
    std::array<uint8_t, 4> Scratchpad{};
    // A point uses the first vertex; a segment runs from the first to the
    // second. The vertices are changed only while the item is out of the cells.
    std::array<gdTVertex, 2> Vertex{};
    int32_t VertexCount = 0;
    int64_t PropertySet = 0;  // the item's property block, 0 when none
};

// Search area modes.
inline constexpr int32_t gdAreaGrid = 0;
inline constexpr int32_t gdAreaCircle = 1;
inline constexpr int32_t gdAreaRectangle = 2;
inline constexpr int32_t gdAreaTriangle = 3;
inline constexpr int32_t gdAreaPolygon = 4;

struct gdTSearchArea {
    int32_t Mode = gdAreaGrid;
    bool InteriorOnly = false;  // kept for callers that set it; no search reads it
    double CircleX = 0, CircleY = 0, CircleRadius = 0;
    double RectangleX1 = 0, RectangleY1 = 0, RectangleX2 = 0, RectangleY2 = 0;
    gdTVertexArray Vertex;
    int32_t VertexCount = 0;
    int32_t Orientation = 0;  // polygons: 1 counter-clockwise, -1 clockwise, 0 degenerate
};

struct gdTSearchOptions {
    int32_t ItemClass = -1;   // class mask of the searches
    int32_t ItemClass1 = -1;  // masks of the first and second item of GetNextIntersectingItem
    int32_t ItemClass2 = -1;
    bool ExcludeVertices = true;  // points that define the area's vertices are outside it
    bool PartiallyInside = true;  // a segment crossing the area's border is inside
    double SearchRadius = DBL_MAX;
    int32_t SearchResults = 0;  // how pairs are reported (ReturnEvent)
    int32_t SearchItems = -1;   // the result count at which a multi-result search stops; -1 never
};

// A test and three actions on one of an item's four scratch bytes, run by
// the qualification rule. The defaults neither filter nor change anything.
struct gdTScratchpad {
    int32_t Index = 0;  // 0 to 3
    uint8_t Clear = 0;
    uint8_t Reference = 0;
    int32_t Func = 0;   // 0 always, 1 never, 2 =, 3 <>, 4 <, 5 <=, 6 >, 7 >= Reference
    std::array<int32_t, 3> Op{};  // on failing the test, on a false and on a true Query
};

struct gdTSearch {
    gdTSearchArea Area;
    gdTSearchOptions Options;
    gdTScratchpad Scratchpad;
};

struct gdTResult {
    int32_t ItemId = -1;
    int32_t ItemClass = 0;
    double EventX = 0;  // where the item was met
    double EventY = 0;
};

// One entry of a cell's list: an item and the next entry (-1 ends the
// list), with a copy of the item's key and first vertex, so that searches
// test most entries without reading the item. Simple: the item is a point
// of one vertex, which the copy describes fully.
struct gdTCellEntry {
    int32_t ItemIndex = -1;
    int32_t Next = -1;
    int32_t ItemId = 0;
    int32_t ItemClass = 0;
    int32_t Simple = 0;
    double X = 0;
    double Y = 0;
};

// The state of a search. A queued cell is direction code * 2^28 + x * 2^14 + y.
struct gdTSearchState {
    int32_t SearchLevel = -1;
    std::array<int32_t, 2> SearchId{};
    int32_t SearchItemIndex = -1;  // the item searched around, -1 for a point
    double SearchX = 0, SearchY = 0;
    int32_t CurrentItemIndex = -1;
    double CurrentItemDistance = DBL_MAX;
    int32_t CellX1 = 0, CellY1 = 0, CellX2 = -1, CellY2 = -1;  // the area's cell range
    int32_t CellType = 0;
    int32_t CellX = 0, CellY = 0;
    int32_t CellEntry = -1;
    TQueue CellQueue{256, 4096};  // grows as a search spreads
    int32_t ScanCellX = 0, ScanCellY = 0, ScanCellEntry = -1;
};

// Property types.
inline constexpr int32_t gdBoolean = 0;
inline constexpr int32_t gdInteger = 1;
inline constexpr int32_t gdReal = 2;

class gdTGrid2D {
public:
    explicit gdTGrid2D(double pDensity);
    virtual ~gdTGrid2D();
    gdTGrid2D(const gdTGrid2D&) = delete;
    gdTGrid2D& operator=(const gdTGrid2D&) = delete;

    // (ItemId, ItemClass) -> index in Item for the keys the flat tables do
    // not hold (see FindIndex); it starts small and grows with its keys.
    uniform_grid_indexing::htTHashTable ItemIndexing{64};
    std::vector<gdTItem> Item;  // Items entries, in creation order
    double Epsilon = 1e-8;      // the tolerance of every geometric test
    int32_t Items = 0;
    // [0] items in the cells; [1 + i] those whose class has i as its lowest set bit.
    std::array<int32_t, 33> ItemsInGrid{};
    bool Calibrated = false;
    double Density = 1;
    double Mean = 0, Deviation = 0;
    double Left = 0, Top = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
    int32_t CellCountX = 0, CellCountY = 0;
    // The mean cell sizes when the borders follow the items: no user finds a
    // cell by them, but by CellOf, ColumnOf, RowOf or CellsOf below.
    double CellWidth = 0, CellHeight = 0;
    // The borders of the columns and rows (CellCountX + 1 and CellCountY + 1
    // values, rising, from Left and Bottom to Right and Top) when they
    // follow the items; empty for evenly spaced cells.
    std::vector<double> BorderX, BorderY;
    double CellLeft(int32_t x) const
    {
        return BorderX.empty() ? Left + x * CellWidth : BorderX[static_cast<size_t>(x)];
    }
    double CellBottom(int32_t y) const
    {
        return BorderY.empty() ? Bottom + y * CellHeight : BorderY[static_cast<size_t>(y)];
    }
    gdTSearch Search;
    int32_t SearchResultCount = 0;
    std::vector<gdTResult> SearchResult;
    uniform_grid_indexing::htTHashTable srHashTable{64};  // the pairs reported by the event searches

    // ---- items ----
    void CreateItem(int32_t ItemId, int32_t ItemClass, double X, double Y);
    void CreateItem(int32_t ItemId, int32_t ItemClass, double X1, double Y1, double X2, double Y2);
    // At most two vertices ("Item has more than two vertices").
    void CreateItem(int32_t ItemId, int32_t ItemClass, int32_t GridClass, const gdTVertex* Vertex, int32_t VertexCount);
    // A segment between the first vertices of two existing items, its
    // vertices carrying their ids and classes.
    void CreateItemIndex(int32_t ItemId, int32_t ItemClass, int32_t ItemId1, int32_t ItemClass1, int32_t ItemId2,
                         int32_t ItemClass2);
    // Removes an item (taking it out of the cells first); the last item
    // moves into its index. True.
    bool DeleteItem(int32_t ItemId, int32_t ItemClass);
    bool IsInGrid(int32_t ItemId, int32_t ItemClass);
    // The index of an item; "Item not found" when there is none.
    int32_t ItemIndexOf(int32_t ItemId, int32_t ItemClass);
    // Room for n items, so that creating them copies nothing.
    void ReserveItems(int32_t n);
    // Hints that a search around the item follows soon, for a caller that
    // runs many such searches in an order of its own: the first fetches the
    // item's key slot into the cache, the second (a few searches later) its
    // record. Neither changes anything.
    void PrefetchKey(int32_t ItemId, int32_t ItemClass);
    void PrefetchItem(int32_t ItemId, int32_t ItemClass);

    // ---- cells ----
    // Sizes the cells from the items ("Cannot calibrate" without items or
    // with a non-finite coordinate); every item leaves the cells first, and
    // the search area's cell range is computed anew.
    void Calibrate();
    // The evenly spaced cells Calibrate makes for ItemCount items whose
    // vertices span l..r, b..t and spread evenly enough, for a caller that
    // keeps its own copy of the items in these cells instead of creating
    // them here ("Cannot calibrate" for no items or a box that is not
    // finite).
    void CalibrateTo(double l, double r, double b, double t, int32_t ItemCount);
    void Reset() { RemoveAll(); }
    void InsertItem(int32_t ItemId, int32_t ItemClass);
    void RemoveItem(int32_t ItemId, int32_t ItemClass);
    // Every qualifying item not yet in the cells, or now in them, in index order.
    void InsertAll();
    void RemoveAll();

    // ---- search area ----
    void SearchAreaBegin(int32_t Mode);
    void Vertex(double X, double Y);
    void VertexIndex(int32_t ItemId, int32_t ItemClass);
    void SearchAreaEnd();
    void SearchGrid();
    void SearchCircle(double X, double Y, double Radius);
    void SearchCircle(double X1, double Y1, double X2, double Y2);
    void SearchCircle(double X1, double Y1, double X2, double Y2, double X3, double Y3);
    void SearchCircleIndex(int32_t ItemId1, int32_t ItemClass1, double Radius);
    void SearchCircleIndex(int32_t ItemId1, int32_t ItemClass1, int32_t ItemId2, int32_t ItemClass2);
    void SearchCircleIndex(int32_t ItemId1, int32_t ItemClass1, int32_t ItemId2, int32_t ItemClass2,
                           int32_t ItemId3, int32_t ItemClass3);
    void SearchRectangle(double X1, double Y1, double X2, double Y2);
    void SearchRectangleIndex(int32_t ItemId1, int32_t ItemClass1, int32_t ItemId2, int32_t ItemClass2);
    void SearchTriangle(double X1, double Y1, double X2, double Y2, double X3, double Y3);
    void SearchTriangleIndex(int32_t ItemId1, int32_t ItemClass1, int32_t ItemId2, int32_t ItemClass2,
                             int32_t ItemId3, int32_t ItemClass3);
    void SearchPolygon(const gdTVertex* VertexArray, int32_t VertexCount);
    // The polygon through the first vertices of the items named by the array's ids and classes.
    void SearchPolygonIndex(const gdTVertex* VertexArray, int32_t VertexCount);
    void SetBoundingRectangle();

    bool PointInSearchArea(double X, double Y) const;
    bool LineInSearchArea(double X1, double Y1, double X2, double Y2) const;
    bool PointsItemInSearchArea(int32_t ItemIndex) const;
    bool LinesItemInSearchArea(int32_t ItemIndex) const;
    bool ItemInSearchArea(int32_t ItemIndex) const;

    // The qualification rule of every search: the class mask, the area, the
    // scratchpad test and Query, with the scratchpad's actions.
    bool ItemQualifies(int32_t ItemId, int32_t ItemClass);
    bool ItemQualifies(int32_t ItemIndex);
    bool Query(int32_t ItemIndex) const;
    bool ScratchpadFunc(int32_t ItemIndex) const;
    void ScratchpadOp(int32_t ItemIndex, int32_t Op);

    // ---- search levels and area searches ----
    void BeginSearch();
    // Also empties the results.
    void BeginSearch2();
    void EndSearch();
    void AreaSearch();
    void GetItem();
    void GetItems();
    void GetNextItem();
    void GetNextItems();
    // The current item (its position as the event for a point, (0, 0) for
    // a segment), or the end marker when there is none.
    void ReturnItem();
    void ReturnItem(int32_t ItemId, int32_t ItemClass, double EventX, double EventY);
    // -1 writes the end marker without counting it.
    void ReturnItem(int32_t ItemIndex, double EventX, double EventY);

    // ---- nearest items, duplicates, intersections ----
    void ProximitySearch(double X, double Y);
    void ProximitySearchIndex(int32_t ItemId, int32_t ItemClass);
    void GetNextClosestItem();
    void GetNextClosestItems();
    void GetClosestItem(double X, double Y);
    void GetClosestItemIndex(int32_t ItemId, int32_t ItemClass);
    void GetClosestItems(double X, double Y);
    void GetClosestItemsIndex(int32_t ItemId, int32_t ItemClass);
    void GetDuplicateItem();
    void GetDuplicateItems();
    void GetNextDuplicateItem();
    void GetNextDuplicateItems();
    bool ItemsIntersect(int32_t ItemIndex1, int32_t ItemIndex2, double& EventX, double& EventY);
    void GetIntersectingItem();
    void GetIntersectingItems();
    void GetNextIntersectingItem();
    void GetNextIntersectingItems();
    // The items that intersect one item; the caller opens and closes the
    // search level (BeginSearch2 ... EndSearch).
    void GetIntersectingItems(int32_t ItemId, int32_t ItemClass);
    void ReturnEvent(int32_t ItemIndex1, int32_t ItemIndex2, double EventX, double EventY);
    void ReturnItem2(int32_t ItemIndex, double EventX, double EventY);
    // The segments crossing a segment.
    void SuperPatch(double X1, double Y1, double X2, double Y2);
    void SuperPatch2(int32_t P1, int32_t P2, double X1, double Y1, double X2, double Y2);
    void SuperPatch(int32_t ItemId, int32_t ItemClass);
    virtual bool PointIntersectsLineSegment(double X, double Y, double X1, double Y1, double X2, double Y2);

    // ---- properties ----
    // A property for every class bit set in ItemClass; one handle numbers it
    // in all of them.
    void CreateProperty(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType);
    void CreateProperty(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType, bool PropertyDefault);
    void CreateProperty(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType, int32_t PropertyDefault);
    void CreateProperty(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType, double PropertyDefault);
    void SetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, bool PropertyDefault);
    void SetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, int32_t PropertyDefault);
    void SetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, double PropertyDefault);
    // The default of the lowest class bit set.
    void GetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, bool& PropertyDefault);
    void GetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, int32_t& PropertyDefault);
    void GetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, double& PropertyDefault);
    // One item's value; both check the property's type ("Type mismatch").
    // An item without a block reads the defaults and gets one on writing.
    void SetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, bool PropertyValue);
    void SetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, int32_t PropertyValue);
    void SetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, double PropertyValue);
    void GetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, bool& PropertyValue);
    void GetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, int32_t& PropertyValue);
    void GetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, double& PropertyValue);
    // A block filled with the class's defaults for the next item to be created.
    void CreatePropertySet(int32_t ItemClass);
    // The offset and the block size of a property in a class (for tests and tools).
    int32_t PropertyOffset(int32_t ClassBit, int32_t PropertyHandle) const;
    int32_t PropertyBlockSize(int32_t ClassBit) const;

    // ---- statistics ----
    // Mean and Deviation of the entries per cell; nothing with fewer than
    // two items in the cells.
    void CalculateStats();

    // A cell by its column and row.
    struct TCell {
        int32_t X, Y;
    };
    // The one way to find the cells of a position or a box, for the grid
    // and every user of its cells alike: even cells and cells whose borders
    // follow the items (where no border is Left + x CellWidth).
    // The cell of a position; false when it lies outside the cells (or the
    // grid is not calibrated).
    bool CellOf(double X, double Y, int32_t& cx, int32_t& cy) const;
    // The column of X and the row of Y, those before the first and past the
    // last taken to them (a coordinate that is not a number to the first).
    int32_t ColumnOf(double X) const;
    int32_t RowOf(double Y) const;
    // The columns X1 .. X2 and rows Y1 .. Y2 of the cells that the box
    // x1..x2, y1..y2 meets, limited to the grid; X2 < X1 when the grid is
    // not calibrated. Every item that meets the box is listed in one of them.
    struct TCellRange {
        int32_t X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
    };
    TCellRange CellsOf(double x1, double y1, double x2, double y2) const;
    // The cells of an item or of a segment, limited to the grid.
    void ItemCells(const gdTItem& item, std::vector<TCell>& cells) const;
    // The distance from the search point of a nearest-item search to a cell.
    double CellDistance(int32_t x, int32_t y) const;
    // The entries of a cell, newest first (for tests and tools).
    std::vector<int32_t> CellItems(int32_t CellX, int32_t CellY) const;
    const gdTSearchState& State() const { return SearchState; }

private:
    // Puts the search level back where a search found it when the search
    // ends, also by an error, so that a failed search leaves no level open.
    struct TLevelGuard {
        gdTSearchState& State;
        int32_t Level;
        explicit TLevelGuard(gdTSearchState& s) : State(s), Level(s.SearchLevel) {}
        ~TLevelGuard() { State.SearchLevel = Level; }
    };
    struct TPropertySet {
        int32_t BlockSize = 0;
        std::array<int32_t, 32> Handle{};
        std::array<int32_t, 32> Type{};
        std::array<int32_t, 32> Offset{};
        std::array<std::array<uint8_t, 8>, 32> Default{};
        int32_t Count = 0;
    };

    void AddItem(const gdTItem& item);
    // The key -> index map. Keys with an id from 0 up of one of the first
    // eight classes seen live in a flat table per class, which covers the
    // ids 0 .. size - 1 and grows while the ids stay dense (below twice the
    // item count); all other keys live in ItemIndexing.
    struct TFlatIndex {
        int32_t ItemClass = 0;
        std::vector<int32_t> Index;  // -1 where no item has the id
    };
    TFlatIndex* FlatOf(int32_t ItemClass);
    bool FindIndex(int32_t ItemId, int32_t ItemClass, int32_t& Index);
    void SetIndex(int32_t ItemId, int32_t ItemClass, int32_t Index);
    void EraseIndex(int32_t ItemId, int32_t ItemClass);
    // A point entry met by a one-item search meets item a (IntersectAny
    // read from the entry's copy, without reading the entry's item).
    bool EntryIntersects(int32_t a, const gdTCellEntry& entry, double& ex, double& ey);
    void CircleAroundFirstVertex(double Radius);
    const gdTItem& CheckedItem(int32_t ItemIndex) const;
    bool NearZero(double v) const;
    bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double& ex, double& ey) const;
    bool SegmentMeetsCircle(double x1, double y1, double x2, double y2) const;
    // The segment crosses an edge of the closed polygon of n vertices.
    bool SegmentCrossesEdges(double x1, double y1, double x2, double y2, const gdTVertex* v, int32_t n) const;
    // The cells over l..r, b..t: even ones, or with Xs and Ys (the sorted
    // coordinates of every vertex) borders at their spread.
    void MakeCells(double l, double r, double b, double t, int32_t ItemCount, const std::vector<double>* Xs,
                   const std::vector<double>* Ys);
    // The cells of a segment, limited to the grid.
    void SegmentCells(double x1, double y1, double x2, double y2, std::vector<TCell>& cells) const;
    int32_t& CellHead(int32_t x, int32_t y) { return CellArray[static_cast<size_t>(y) * CellCountX + x]; }
    int32_t CellHead(int32_t x, int32_t y) const { return CellArray[static_cast<size_t>(y) * CellCountX + x]; }
    void InsertIndex(int32_t index);
    // The vertices of a point or segment lie in the cells.
    bool InsideCells(const gdTItem& item) const;
    // Puts the items (none in the cells yet, all inside them) into the cells at once.
    void InsertMany(const std::vector<int32_t>& indices);
    void RemoveIndex(int32_t index);
    int32_t AllocEntry();
    void FreeEntry(int32_t entry);
    int32_t* LinkTo(int32_t entry, const std::vector<TCell>& cells);
    int32_t Stamp(int32_t level) const { return SearchState.SearchId[static_cast<size_t>(level)]; }
    void StampItem(gdTItem& item, size_t level)
    {
        item.SearchId[level] = SearchState.SearchId[level];
        LevelStamped[level] = true;
    }
    int32_t ScanNextEntry();
    int32_t NextQualifyingEntry();
    int32_t NextQualifying();
    bool EntryQualifies(const gdTCellEntry& entry);
    bool ExcludedVertex(int32_t ItemId, int32_t ItemClass) const;
    bool PlainScratchpad() const;
    bool QualifiesRest(int32_t ItemIndex);
    void ReturnItemAt(int32_t index);
    void ReturnEntry(int32_t entry);
    void GrowResults();
    void EndMarker() { ReturnItem(-1, 0, 0); }
    // Nearest-item search.
    void OpenProximity(double X, double Y, int32_t itemIndex);
    // GetNextClosestItem as the one call of a search, which then ends.
    void GetOnlyClosestItem();
    void QueueCell(int32_t x, int32_t y, int32_t code);
    void QueueNeighbours(int32_t x, int32_t y, int32_t code);
    void SaveResume(int32_t entry);
    void RestoreResume();
    bool IntersectAny(int32_t a, int32_t b, bool pointsMeet, double& ex, double& ey);
    void PatchSegment(bool exclude, int32_t P1, int32_t P2, double X1, double Y1, double X2, double Y2);
    // An entry of the store that names an item; a list position kept across
    // changes of the cells may have become stale.
    bool ValidEntry(int32_t e) const
    {
        return e >= 0 && e < HeapPointer && Heap[static_cast<size_t>(e)].ItemIndex < Items;
    }
    void IntersectingOf(int32_t a);
    bool DuplicatesOf(int32_t a, bool pairs);
    // Properties.
    int32_t PropertySlot(int32_t bit, int32_t handle) const;
    int32_t CheckedSlot(int32_t bit, int32_t handle, int32_t type) const;
    void CreatePropertyFor(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType);
    void SetDefaultBytes(int32_t ItemClass, int32_t handle, int32_t type, const void* value, size_t size);
    uint8_t* PropertyBytes(int32_t ItemId, int32_t ItemClass, int32_t handle, int32_t type, bool writing);
    void FillDefaults(std::vector<uint8_t>& block, int32_t bit) const;

    std::vector<TFlatIndex> FlatIndex;
    std::vector<int32_t> CellArray;  // each cell's first entry, -1 when empty
    std::vector<gdTCellEntry> Heap;  // the cell-entry store
    int32_t HeapPointer = 0;         // its fill mark
    std::vector<TCell> ItemCell, FreeCells, SearchCells;  // scratch cell lists
    gdTSearchState SearchState;
    gdTSearchState SearchStateCopy;  // the resume state of the nearest-item search
    bool ReadOnly = false;           // suppresses the result of GetNextClosestItem
    bool SingleClosest = false;      // GetNextClosestItem is the only call of its search
    int32_t ScanLevel = 0;
    std::array<bool, 2> LevelStamped{};  // an item carries the current stamp of the level
    bool ScanDone = true;
    std::array<TPropertySet, 32> PropertySets{};
    std::vector<int16_t> PropertyIndexing;  // 32 x 1024 slots, made with the first property
    int32_t NextPropertyHandle = 0;
    std::vector<std::vector<uint8_t>> PropertyBlocks;  // PropertySet n refers to block n - 1
    int64_t PendingPropertySet = 0;  // the block of CreatePropertySet for the next item
};

namespace uniform_grid_cells {

// The cell of X among Count even cells of Size from Origin, those before and
// after them taken to the first and last.
inline int32_t EvenCell(double X, double Origin, double Size, int32_t Count)
{
    const double f = std::trunc((X - Origin) / Size);
    if (!(f >= 0))
        return 0;
    return f >= Count - 1 ? Count - 1 : static_cast<int32_t>(f);
}

// The column of X among the rising borders B, those before and after them
// taken to the first and last.
inline int32_t SpreadCell(const std::vector<double>& B, double X)
{
    if (!(X >= B[1]))
        return 0;
    return static_cast<int32_t>(std::upper_bound(B.begin() + 1, B.end() - 1, X) - (B.begin() + 1));
}

}  // namespace uniform_grid_cells

inline int32_t gdTGrid2D::ColumnOf(double X) const
{
    return BorderX.empty() ? uniform_grid_cells::EvenCell(X, Left, CellWidth, CellCountX)
                           : uniform_grid_cells::SpreadCell(BorderX, X);
}

inline int32_t gdTGrid2D::RowOf(double Y) const
{
    return BorderY.empty() ? uniform_grid_cells::EvenCell(Y, Bottom, CellHeight, CellCountY)
                           : uniform_grid_cells::SpreadCell(BorderY, Y);
}

// Even cells hold [Left, Right) by [Bottom, Top); the last column and row
// of cells that follow the items hold their far border too.
inline bool gdTGrid2D::CellOf(double X, double Y, int32_t& cx, int32_t& cy) const
{
    if (!Calibrated)
        return false;
    if (!BorderX.empty()) {
        if (!(X >= BorderX.front() && X <= BorderX.back() && Y >= BorderY.front() && Y <= BorderY.back()))
            return false;
        cx = uniform_grid_cells::SpreadCell(BorderX, X);
        cy = uniform_grid_cells::SpreadCell(BorderY, Y);
        return true;
    }
    const double fx = (X - Left) / CellWidth, fy = (Y - Bottom) / CellHeight;
    if (!(fx >= 0 && fx < CellCountX && fy >= 0 && fy < CellCountY))
        return false;
    cx = static_cast<int32_t>(fx);
    cy = static_cast<int32_t>(fy);
    return true;
}

}  // namespace vialtro
