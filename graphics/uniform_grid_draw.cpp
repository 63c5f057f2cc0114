// Debug drawing of the grid index through the engine's immediate-mode
// drawing, in model coordinates: the cell lines, the items, the cells they
// occupy, the search area and the state of a nearest-item search.
#include "graphics/uniform_grid_draw.h"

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
#include <vector>

namespace vialtro {

namespace {

// The dashes of the search lines: eight set, eight clear, from the top bit.
constexpr uint32_t DashedPattern = 0xFF00FF00u;
// With all 32 bits set the line has no gaps. The pattern is engine state, so each dashed line is
// followed by a return to this one, or later lines would be dashed too.
constexpr uint32_t SolidPattern = 0xFFFFFFFFu;

void SetGrey(float level, float opacity) { polyra::vcSetColor4f(level, level, level, opacity); }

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
    // An item of another class draws nothing. A point uses only its first vertex, a segment both.
    if (item.GridClass == gdPoint)
        polyra::vcPoint(item.Vertex[0].X, item.Vertex[0].Y);
    else if (item.GridClass == gdSegment)
        polyra::vcLine(item.Vertex[0].X, item.Vertex[0].Y, item.Vertex[1].X, item.Vertex[1].Y);
}

// Presents the frame and polls the view until Escape has been pressed.
void PresentAndWait(gdTDebugView* view)
{
    // Without a view there is nobody to press Escape, so waiting would never end.
    if (!view)
        return;
    view->Present();
    // The view reports a press once, so one press ends one wait and the next frame waits anew. The
    // pause keeps the loop from taking a whole processor core.
    while (!view->EscapePressed())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

void DrawGrid(const gdTGrid2D& g)
{
    polyra::vcSetColor4f(0, 0.2f, 0.5f, 1);
    // The bound is inclusive because the lines enclose the cells: 4 columns need 5 lines, k from 0
    // to 4, the last at the right side of column 3.
    for (int32_t k = 0; k <= g.CellCountX; ++k) {
        const double x = g.CellLeft(k);
        polyra::vcLine(x, g.Bottom, x, g.Top);
    }
    for (int32_t k = 0; k <= g.CellCountY; ++k) {
        const double y = g.CellBottom(k);
        polyra::vcLine(g.Left, y, g.Right, y);
    }
}

void DrawGridItems(const gdTGrid2D& g)
{
    for (int32_t i = 0; i < g.Items; ++i) {
        const gdTItem& item = g.Item[static_cast<size_t>(i)];
        SetGrey(item.InGrid ? 0.5f : 0.1f, 1);
        DrawItemShape(item);
    }
}

void DrawGridItemCells(const gdTGrid2D& g)
{
    std::vector<gdTGrid2D::TCell> cells;
    for (int32_t i = 0; i < g.Items; ++i) {
        const gdTItem& item = g.Item[static_cast<size_t>(i)];
        // An item outside the cells occupies none, so ItemCells is not asked about it.
        if (!item.InGrid)
            continue;
        g.ItemCells(item, cells);
        for (const gdTGrid2D::TCell& c : cells)
            DrawGridCell(g, 0, c.X, c.Y, 0.2f);
    }
}

// The second parameter has no name because the cell looks the same for each code;
// DrawGridItemCells simply passes 0.
void DrawGridCell(const gdTGrid2D& g, int32_t, int32_t m, int32_t n, float Intensity)
{
    // The right and upper sides are the left and lower sides of the next cell, so neighbours share
    // exactly the same coordinates.
    const double l = g.CellLeft(m), b = g.CellBottom(n), r = g.CellLeft(m + 1), t = g.CellBottom(n + 1);
    polyra::vcSetPolygonFillMode(2);
    polyra::vcSetColor4f(0, 0.2f, 0.5f, Intensity);
    polyra::vcDrawRectangle(l, b, r, t);
    // The second pass draws the outline at full opacity, so the cell's edge stays clear even when
    // its filling is faint.
    polyra::vcSetPolygonFillMode(1);
    polyra::vcSetColor4f(0, 0.2f, 0.5f, 1);
    polyra::vcDrawRectangle(l, b, r, t);
    polyra::vcSetPolygonFillMode(2);
}

// The opacity of a cell of the search: halved when the cell lies farther
// from the search point than the best item found so far.
static float CellIntensity(const gdTGrid2D& g, int32_t m, int32_t n, float Intensity)
{
    // With a best distance of 5, a cell at 7 drops from 0.8 to 0.4, while a cell at exactly 5
    // keeps 0.8.
    return g.CellDistance(m, n) > g.State().CurrentItemDistance ? Intensity / 2 : Intensity;
}

void DrawGridCellType(const gdTGrid2D& g, int32_t CellType, int32_t m, int32_t n, float Intensity)
{
    const double l = g.CellLeft(m), b = g.CellBottom(n);
    const double w = g.CellLeft(m + 1) - l, h = g.CellBottom(n + 1) - b;
    SetGrey(0.5f, CellIntensity(g, m, n, Intensity));
    // Code 0 stands in the middle of its cell, since DrawGridCellDistance adds nothing there.
    // Other codes move to the top to leave room for the distance below.
    if (CellType == 0) {
        SetTextFont(0.6 * std::min(w, h), polyra::vcalCenter);
        polyra::vcMoveTo(l + w / 2, b + h / 2);
    } else {
        SetTextFont(0.6 * std::min(w, h), polyra::vcalTopMiddle);
        // In a square cell of side 10 the code is 6 high and hangs from b + 9 down to b + 3. The
        // distance text, 1 high, stands on b + 1, so the two don't meet.
        polyra::vcMoveTo(l + w / 2, b + h - 0.1 * h);
    }
    polyra::vcTextOutAtCursorF("%d", {CellType});
}

void DrawGridCellDistance(const gdTGrid2D& g, int32_t CellType, int32_t m, int32_t n, float Intensity)
{
    if (CellType == 0)
        return;
    const gdTSearchState& s = g.State();
    const double l = g.CellLeft(m), b = g.CellBottom(n);
    const double w = g.CellLeft(m + 1) - l, h = g.CellBottom(n + 1) - b;
    // Clamping each coordinate of the search point to the cell's range gives the nearest point of
    // the cell. For a cell from (10, 0) to (20, 10) and the search point (4, 7) it is (10, 7); a
    // search point inside the cell is its own nearest point.
    const double nx = std::clamp(s.SearchX, l, l + w), ny = std::clamp(s.SearchY, b, b + h);
    const float opacity = CellIntensity(g, m, n, Intensity);
    polyra::vcSetColor4f(0, 0.8f, 0, opacity);
    polyra::vcSetLinePatternIndex(DashedPattern);
    polyra::vcLine(s.SearchX, s.SearchY, nx, ny);
    polyra::vcSetLinePatternIndex(SolidPattern);
    polyra::vcSetPointSize(2);
    polyra::vcPoint(nx, ny);
    SetGrey(0.5f, opacity);
    SetTextFont(0.1 * std::min(w, h), polyra::vcalBottomMiddle);
    polyra::vcMoveTo(l + w / 2, b + 0.1 * h);
    polyra::vcTextOutAtCursorF("( %f )", {g.CellDistance(m, n)});
}

static void DrawSearchCell(const gdTGrid2D& g, int32_t CellType, int32_t m, int32_t n, float Intensity)
{
    // The filling goes first so that the code and the distance are drawn over it.
    DrawGridCell(g, CellType, m, n, Intensity);
    DrawGridCellType(g, CellType, m, n, Intensity);
    DrawGridCellDistance(g, CellType, m, n, Intensity);
}

void DrawGridCurrentCell(const gdTGrid2D& g)
{
    const gdTSearchState& s = g.State();
    // A current cell outside the grid is skipped, so the search state may hold coordinates that
    // name no cell.
    if (s.CellX >= 0 && s.CellX < g.CellCountX && s.CellY >= 0 && s.CellY < g.CellCountY)
        DrawSearchCell(g, s.CellType, s.CellX, s.CellY, 0.8f);
}

void DrawGridCellQueue(const gdTGrid2D& g)
{
    const TQueue& q = g.State().CellQueue;
    for (int32_t i = 0; i < q.Count(); ++i) {
        const auto c = static_cast<uint32_t>(q.Peek(i));
        // A queued cell is packed into 32 bits: the code in the top 4, x in the next 14 and y in
        // the lowest 14. For example 0x3000C005 is code 3, x 3, y 5. The value is made unsigned
        // first so that the shifts bring in zeros, not copies of a sign bit.
        const int32_t x = static_cast<int32_t>((c >> 14) & 0x3FFF), y = static_cast<int32_t>(c & 0x3FFF);
        // The masks can't give a negative number, so only the upper bounds need a test.
        if (x < g.CellCountX && y < g.CellCountY)
            DrawSearchCell(g, static_cast<int32_t>(c >> 28), x, y, 0.7f);
    }
}

void DrawGridCurrentPoint(const gdTGrid2D& g)
{
    const gdTSearchState& s = g.State();
    // An index outside the items means there is no best item to mark, and it must not be used to
    // index Item.
    if (s.CurrentItemIndex < 0 || s.CurrentItemIndex >= g.Items)
        return;
    // For a segment, too, the mark and the dashed line go to its first vertex.
    const gdTVertex& v = g.Item[static_cast<size_t>(s.CurrentItemIndex)].Vertex[0];
    polyra::vcSetColor4f(1, 0, 0, 1);
    polyra::vcPoint(v.X, v.Y);
    polyra::vcSetLinePatternIndex(DashedPattern);
    polyra::vcLine(s.SearchX, s.SearchY, v.X, v.Y);
    polyra::vcSetLinePatternIndex(SolidPattern);
}

void DrawGridCurrentQueryPoint(const gdTGrid2D& g)
{
    polyra::vcSetColor4f(0, 1, 0, 1);
    polyra::vcPoint(g.State().SearchX, g.State().SearchY);
}

void DrawGridSearchArea(const gdTGrid2D& g)
{
    const gdTSearchState& s = g.State();
    const gdTSearchArea& a = g.Search.Area;
    polyra::vcSetColor4f(0, 0.5f, 1, 0.2f);
    // The cell range includes both ends, hence the + 1: columns 2 to 4 reach from the left side of
    // 2 to the left side of 5. A range whose first cell lies past its last is empty and draws
    // nothing.
    if (s.CellX1 <= s.CellX2 && s.CellY1 <= s.CellY2)
        polyra::vcDrawRectangle(g.CellLeft(s.CellX1), g.CellBottom(s.CellY1), g.CellLeft(s.CellX2 + 1),
                                g.CellBottom(s.CellY2 + 1));
    // The count is limited to the vertices actually stored, and a shape with too few of them is
    // left out below.
    const int32_t n = std::min(a.VertexCount, static_cast<int32_t>(a.Vertex.size()));
    switch (a.Mode) {
    case gdAreaGrid: polyra::vcDrawRectangle(g.Left, g.Top, g.Right, g.Bottom); break;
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

void DrawGridSearch(const gdTGrid2D& g, gdTDebugView* view)
{
    polyra::vcClear();
    // The frame is built from back to front: the grid and the items first, the marks of the search
    // later, the search point last.
    DrawGrid(g);
    DrawGridItems(g);
    DrawGridSearchArea(g);
    DrawGridCurrentCell(g);
    DrawGridCellQueue(g);
    DrawGridCurrentPoint(g);
    DrawGridCurrentQueryPoint(g);
    PresentAndWait(view);
}

void DrawGridScan(const gdTGrid2D& g, gdTDebugView* view)
{
    polyra::vcClear();
    DrawGrid(g);
    DrawGridItems(g);
    DrawGridItemCells(g);
    DrawGridSearchArea(g);
    const int32_t i = g.State().CurrentItemIndex;
    if (i >= 0 && i < g.Items) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        // The whole item is drawn again in red, so a segment shows both its ends, unlike in
        // DrawGridCurrentPoint, which marks one vertex.
        DrawItemShape(g.Item[static_cast<size_t>(i)]);
    }
    PresentAndWait(view);
}

}  // namespace vialtro
