#pragma once
// Debug drawing of the grid index through the engine's immediate-mode
// drawing, in model coordinates: the cell lines, the items, the cells they
// occupy, the search area and the state of a nearest-item search. Each
// routine draws into the current viewport with the current engine state.
#include <cstdint>

namespace vialtro {

class gdTGrid2D;

// The window that shows the frames of the grid's debug drawing.
class gdTDebugView {
public:
    virtual ~gdTDebugView() = default;
    // Shows what was drawn into the current viewport.
    virtual void Present() = 0;
    // Whether Escape was pressed since the previous call.
    virtual bool EscapePressed() = 0;
};

// The cell lines.
void DrawGrid(const gdTGrid2D& grid);
// Every item, grey 0.5 in the cells and 0.1 outside them.
void DrawGridItems(const gdTGrid2D& grid);
// The cells of every item in the cells.
void DrawGridItemCells(const gdTGrid2D& grid);
// A cell filled at the opacity Intensity and outlined; the fill mode is
// left at filled. CellType is the cell's direction code in a search.
void DrawGridCell(const gdTGrid2D& grid, int32_t CellType, int32_t m, int32_t n, float Intensity);
// A cell's direction code in a search as text, fainter when the cell is
// farther than the best item so far.
void DrawGridCellType(const gdTGrid2D& grid, int32_t CellType, int32_t m, int32_t n, float Intensity);
// For a cell other than the start cell: the dashed line from the search
// point to the cell's nearest point, and the distance as text.
void DrawGridCellDistance(const gdTGrid2D& grid, int32_t CellType, int32_t m, int32_t n, float Intensity);
// The current cell of a nearest-item search, and the queued cells oldest
// first, each with its code and distance.
void DrawGridCurrentCell(const gdTGrid2D& grid);
void DrawGridCellQueue(const gdTGrid2D& grid);
// The best item of a nearest-item search and the dashed line to it.
void DrawGridCurrentPoint(const gdTGrid2D& grid);
// The search point.
void DrawGridCurrentQueryPoint(const gdTGrid2D& grid);
// The area's cell range, then the area itself.
void DrawGridSearchArea(const gdTGrid2D& grid);
// One frame of a nearest-item search: the view cleared, the cell lines,
// the items, the area, the current and the queued cells, the best item and
// the search point; then the frame is presented on the view and the call
// waits until Escape is pressed there. Without a view the frame is only
// drawn.
void DrawGridSearch(const gdTGrid2D& grid, gdTDebugView* view);
// One frame of an area scan: the view cleared, the cell lines, the items
// and their cells, the area and the current item in red; then presented and
// waited on as DrawGridSearch.
void DrawGridScan(const gdTGrid2D& grid, gdTDebugView* view);

}  // namespace vialtro
