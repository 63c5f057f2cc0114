// Debug drawing of the grid index through the engine's immediate-mode
// drawing, in model coordinates: the cell lines, the items, the cells they
// occupy, the search area and the state of a nearest-item search.
#include "geometry/uniform_grid.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/state_setters.h"

#include <algorithm>

namespace vialtro {

namespace {

// The dashes of the search lines: eight set, eight clear, from the top bit.
constexpr uint32_t DashedPattern = 0xFF00FF00u;
constexpr uint32_t SolidPattern = 0xFFFFFFFFu;

void SetGrey(float level, float opacity) { polyra::vcSetColor4f(level, level, level, opacity); }

}  // namespace

void gdTGrid2D::Draw() const
{
    polyra::vcSetColor4f(0, 0.2f, 0.5f, 1);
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
        if (item.GridClass == gdPoint)
            polyra::vcPoint(item.Vertex[0].X, item.Vertex[0].Y);
        else if (item.GridClass == gdSegment)
            polyra::vcLine(item.Vertex[0].X, item.Vertex[0].Y, item.Vertex[1].X, item.Vertex[1].Y);
    }
}

void gdTGrid2D::DrawItemCells()
{
    for (int32_t i = 0; i < Items; ++i) {
        const gdTItem& item = Item[static_cast<size_t>(i)];
        if (!item.InGrid)
            continue;
        ItemCells(item, ItemCell);
        for (const TCell& c : ItemCell)
            DrawCell(0, c.X, c.Y, 0.2f);
    }
}

void gdTGrid2D::DrawCell(int32_t, int32_t m, int32_t n, float Intensity) const
{
    const double l = Left + m * CellWidth, b = Bottom + n * CellHeight;
    polyra::vcSetPolygonFillMode(2);
    polyra::vcSetColor4f(0, 0.2f, 0.5f, Intensity);
    polyra::vcDrawRectangle(l, b, l + CellWidth, b + CellHeight);
    polyra::vcSetPolygonFillMode(1);
    polyra::vcSetColor4f(0, 0.2f, 0.5f, 1);
    polyra::vcDrawRectangle(l, b, l + CellWidth, b + CellHeight);
    polyra::vcSetPolygonFillMode(2);
}

void gdTGrid2D::DrawCurrentPoint() const
{
    const gdTSearchState& s = SearchState;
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
    if (s.CellX1 <= s.CellX2 && s.CellY1 <= s.CellY2)
        polyra::vcDrawRectangle(Left + s.CellX1 * CellWidth, Bottom + s.CellY1 * CellHeight,
                                Left + (s.CellX2 + 1) * CellWidth, Bottom + (s.CellY2 + 1) * CellHeight);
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

}  // namespace vialtro
