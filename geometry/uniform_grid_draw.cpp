// Debug drawing of the grid index through the engine's immediate-mode
// drawing, in model coordinates: the cell lines, the items, the cells they
// occupy, the search area and the state of a nearest-item search.
#include "geometry/uniform_grid.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/state_setters.h"
#include "engine/text_output.h"

#include "engine/surface.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vialtro {

namespace {

// The dashes of the search lines: eight set, eight clear, from the top bit.
constexpr uint32_t DashedPattern = 0xFF00FF00u;
// The methods that draw a dashed line set this pattern again right after it, so that lines drawn
// later come out solid.
constexpr uint32_t SolidPattern = 0xFFFFFFFFu;

void SetGrey(float level, float opacity) { polyra::vcSetColor4f(level, level, level, opacity); }

// Font, styles, height and alignment are set together, so a label does not depend on what an
// earlier label left behind.
void SetTextFont(double height, polyra::vcTRectAlignment alignment)
{
    polyra::vcSetTextFont("Arial");
    polyra::vcSetTextFontStyles(polyra::vcTFontStyles{});
    polyra::vcSetTextHeight(height);
    polyra::vcSetTextAlignment(alignment);
}

// A point item as a point, a segment item as a line, in the current colour.
void DrawItemShape(const gdTItem& item)
{
    // An item of any other class fails both tests and leaves no mark, without an error.
    if (item.GridClass == gdPoint)
        polyra::vcPoint(item.Vertex[0].X, item.Vertex[0].Y);
    else if (item.GridClass == gdSegment)
        polyra::vcLine(item.Vertex[0].X, item.Vertex[0].Y, item.Vertex[1].X, item.Vertex[1].Y);
}

// Presents the frame and polls the view until Escape has been pressed.
void PresentAndWait(gdTDebugView* view)
{
    // Without a view there is nothing to present, so the call returns at once and a search being
    // watched goes on without a pause.
    if (!view)
        return;
    view->Present();
    // The calling thread is held here, so the search that asked for the drawing does not go on
    // until the key is seen. The short sleep keeps the wait from occupying a processor core.
    while (!view->EscapePressed())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

void gdTGrid2D::Draw() const
{
    polyra::vcSetColor4f(0, 0.2f, 0.5f, 1);
    // The bound is inclusive because n columns have n + 1 edges: four columns of width 2.5 from
    // Left = 0 give lines at 0, 2.5, 5, 7.5 and 10. Each position is computed from k, not by
    // repeated addition, so rounding errors do not build up.
    for (int32_t k = 0; k <= CellCountX; ++k) {
        const double x = Left + k * CellWidth;
        polyra::vcLine(x, Bottom, x, Top);
    }
    for (int32_t k = 0; k <= CellCountY; ++k) {
        const double y = Bottom + k * CellHeight;
        polyra::vcLine(Left, y, Right, y);
    }
}

void gdTGrid2D::DrawItems() const
{
    for (int32_t i = 0; i < Items; ++i) {
        const gdTItem& item = Item[static_cast<size_t>(i)];
        SetGrey(item.InGrid ? 0.5f : 0.1f, 1);
        DrawItemShape(item);
    }
}

void gdTGrid2D::DrawItemCells()
{
    for (int32_t i = 0; i < Items; ++i) {
        const gdTItem& item = Item[static_cast<size_t>(i)];
        if (!item.InGrid)
            continue;
        // The cells go into the member ItemCell, which is reused from item to item; this is why
        // the method cannot be const.
        ItemCells(item, ItemCell);
        for (const TCell& c : ItemCell)
            DrawCell(0, c.X, c.Y, 0.2f);
    }
}

void gdTGrid2D::DrawCell(int32_t, int32_t m, int32_t n, float Intensity) const
{
    const double l = Left + m * CellWidth, b = Bottom + n * CellHeight;
    // The rectangle is drawn twice, in mode 2 with the given opacity and in mode 1 at full
    // opacity. Mode 2 is set again at the end, because shapes drawn afterwards, such as those of
    // DrawSearchArea in DrawScan, do not set a mode themselves.
    polyra::vcSetPolygonFillMode(2);
    polyra::vcSetColor4f(0, 0.2f, 0.5f, Intensity);
    polyra::vcDrawRectangle(l, b, l + CellWidth, b + CellHeight);
    polyra::vcSetPolygonFillMode(1);
    polyra::vcSetColor4f(0, 0.2f, 0.5f, 1);
    polyra::vcDrawRectangle(l, b, l + CellWidth, b + CellHeight);
    polyra::vcSetPolygonFillMode(2);
}

// The opacity of a cell of the search: halved when the cell lies farther
// from the search point than the best item found so far.
float gdTGrid2D::CellIntensity(int32_t m, int32_t n, float Intensity) const
{
    // While no item has been found the best distance is DBL_MAX, so no cell is halved. Once an
    // item is found at distance 3, a cell at distance 4 drawn with 0.8 gets 0.4.
    return CellDistance(m, n) > SearchState.CurrentItemDistance ? Intensity / 2 : Intensity;
}

void gdTGrid2D::DrawCellType(int32_t CellType, int32_t m, int32_t n, float Intensity) const
{
    const double l = Left + m * CellWidth, b = Bottom + n * CellHeight;
    SetGrey(0.5f, CellIntensity(m, n, Intensity));
    // The start cell has type 0 and gets no distance label, so its number can take the centre.
    // Other cells carry the number at the top and leave the bottom edge to DrawCellDistance.
    if (CellType == 0) {
        SetTextFont(0.6 * std::min(CellWidth, CellHeight), polyra::vcalCenter);
        polyra::vcMoveTo(l + CellWidth / 2, b + CellHeight / 2);
    } else {
        SetTextFont(0.6 * std::min(CellWidth, CellHeight), polyra::vcalTopMiddle);
        polyra::vcMoveTo(l + CellWidth / 2, b + CellHeight - 0.1 * CellHeight);
    }
    polyra::vcTextOutAtCursorF("%d", {CellType});
}

void gdTGrid2D::DrawCellDistance(int32_t CellType, int32_t m, int32_t n, float Intensity) const
{
    if (CellType == 0)
        return;
    const gdTSearchState& s = SearchState;
    const double l = Left + m * CellWidth, b = Bottom + n * CellHeight;
    // Clamping the search point to the cell's sides gives the nearest point of the cell, as
    // CellDistance does. For the point (1, 1) and a cell from 4 to 6 by 0 to 2 this is (4, 1), at
    // distance 3.
    const double nx = std::clamp(s.SearchX, l, l + CellWidth), ny = std::clamp(s.SearchY, b, b + CellHeight);
    const float opacity = CellIntensity(m, n, Intensity);
    polyra::vcSetColor4f(0, 0.8f, 0, opacity);
    polyra::vcSetLinePatternIndex(DashedPattern);
    polyra::vcLine(s.SearchX, s.SearchY, nx, ny);
    polyra::vcSetLinePatternIndex(SolidPattern);
    polyra::vcSetPointSize(2);
    polyra::vcPoint(nx, ny);
    SetGrey(0.5f, opacity);
    SetTextFont(0.1 * std::min(CellWidth, CellHeight), polyra::vcalBottomMiddle);
    polyra::vcMoveTo(l + CellWidth / 2, b + 0.1 * CellHeight);
    polyra::vcTextOutAtCursorF("( %f )", {CellDistance(m, n)});
}

void gdTGrid2D::DrawSearchCell(int32_t CellType, int32_t m, int32_t n, float Intensity) const
{
    DrawCell(CellType, m, n, Intensity);
    DrawCellType(CellType, m, n, Intensity);
    DrawCellDistance(CellType, m, n, Intensity);
}

void gdTGrid2D::DrawCurrentCell() const
{
    const gdTSearchState& s = SearchState;
    // The cell indices can be left over from an earlier search, since OpenProximity does not set
    // them when the range is empty; they are checked before use.
    if (s.CellX >= 0 && s.CellX < CellCountX && s.CellY >= 0 && s.CellY < CellCountY)
        DrawSearchCell(s.CellType, s.CellX, s.CellY, 0.8f);
}

void gdTGrid2D::DrawCellQueue() const
{
    const TQueue& q = SearchState.CellQueue;
    for (int32_t i = 0; i < q.Count(); ++i) {
        // The cast to unsigned matters: types 8 and above set the top bit, and a signed shift
        // would bring the type back as a negative number. The masks undo the packing of
        // QueuedCell, so 0x5000C002 is type 5, column 3, row 2. Peeking leaves the queue as the
        // search needs it.
        const auto c = static_cast<uint32_t>(q.Peek(i));
        const int32_t x = static_cast<int32_t>((c >> 14) & 0x3FFF), y = static_cast<int32_t>(c & 0x3FFF);
        if (x < CellCountX && y < CellCountY)
            DrawSearchCell(static_cast<int32_t>(c >> 28), x, y, 0.7f);
    }
}

void gdTGrid2D::DrawCurrentPoint() const
{
    const gdTSearchState& s = SearchState;
    // The index is -1 until a search has found a candidate; nothing is drawn then.
    if (s.CurrentItemIndex < 0 || s.CurrentItemIndex >= Items)
        return;
    const gdTVertex& v = Item[static_cast<size_t>(s.CurrentItemIndex)].Vertex[0];
    polyra::vcSetColor4f(1, 0, 0, 1);
    polyra::vcPoint(v.X, v.Y);
    polyra::vcSetLinePatternIndex(DashedPattern);
    polyra::vcLine(s.SearchX, s.SearchY, v.X, v.Y);
    polyra::vcSetLinePatternIndex(SolidPattern);
}

void gdTGrid2D::DrawCurrentQueryPoint() const
{
    polyra::vcSetColor4f(0, 1, 0, 1);
    polyra::vcPoint(SearchState.SearchX, SearchState.SearchY);
}

void gdTGrid2D::DrawSearchArea() const
{
    const gdTSearchState& s = SearchState;
    const gdTSearchArea& a = Search.Area;
    polyra::vcSetColor4f(0, 0.5f, 1, 0.2f);
    // An empty range has its first index above its last and is not drawn. The last column and row
    // belong to the range, hence the + 1 to reach their far edges.
    if (s.CellX1 <= s.CellX2 && s.CellY1 <= s.CellY2)
        polyra::vcDrawRectangle(Left + s.CellX1 * CellWidth, Bottom + s.CellY1 * CellHeight,
                                Left + (s.CellX2 + 1) * CellWidth, Bottom + (s.CellY2 + 1) * CellHeight);
    // The stated count is limited to the vertices really held, so the shapes below never index
    // past the vector.
    const int32_t n = std::min(a.VertexCount, static_cast<int32_t>(a.Vertex.size()));
    switch (a.Mode) {
    case gdAreaGrid: polyra::vcDrawRectangle(Left, Top, Right, Bottom); break;
    case gdAreaCircle: polyra::vcCircle(a.CircleX, a.CircleY, a.CircleRadius); break;
    case gdAreaRectangle:
        if (n >= 2)
            polyra::vcDrawRectangle(a.Vertex[0].X, a.Vertex[0].Y, a.Vertex[1].X, a.Vertex[1].Y);
        break;
    case gdAreaTriangle:
        if (n >= 3)
            polyra::vcTriangle(a.Vertex[0].X, a.Vertex[0].Y, a.Vertex[1].X, a.Vertex[1].Y, a.Vertex[2].X,
                               a.Vertex[2].Y);
        break;
    case gdAreaPolygon:
        if (n >= 3) {
            polyra::vcBegin(polyra::vcpmPolygon);
            for (int32_t i = 0; i < n; ++i)
                polyra::vcVertex2(a.Vertex[static_cast<size_t>(i)].X, a.Vertex[static_cast<size_t>(i)].Y);
            polyra::vcEnd();
        }
        break;
    default: break;
    }
}

void gdTGrid2D::DrawSearch()
{
    // What is drawn later covers what came before, so the grid and items come first and the two
    // points of the search last.
    polyra::vcClear();
    Draw();
    DrawItems();
    DrawSearchArea();
    DrawCurrentCell();
    DrawCellQueue();
    DrawCurrentPoint();
    DrawCurrentQueryPoint();
    PresentAndWait(DebugView);
}

void gdTGrid2D::DrawScan()
{
    polyra::vcClear();
    Draw();
    DrawItems();
    DrawItemCells();
    DrawSearchArea();
    // The current item is drawn again in red over the grey shape that DrawItems gave it; an index
    // outside the item list draws nothing.
    const int32_t i = SearchState.CurrentItemIndex;
    if (i >= 0 && i < Items) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        DrawItemShape(Item[static_cast<size_t>(i)]);
    }
    PresentAndWait(DebugView);
}

}  // namespace vialtro
