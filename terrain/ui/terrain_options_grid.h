#pragma once
// The property grids of the terrain options pages (volume classes and
// chunks, terrain layers): made alike, painted alike, filled from a merged
// collection of an object inspector. Their setters write the model at once
// and find the row's object through the cell being edited.
#include <QRect>

class QWidget;

namespace vialtro {

class TCloneable;
class TObjectInspector;
class TPropertyGrid2;

// A grid in Parent's layout: single border, owner-drawn, grid lines,
// resizable columns, in-place editing with the editor always shown, one
// fixed title row, no fixed column, 16 by 16 header buttons, the current
// row highlighted and kept so without focus, the inspector's editor colours.
TPropertyGrid2* CreateTerrainOptionsGrid(QWidget* Parent);

// Title cells with the column's title, sort mark and buttons; property
// cells read-only, highlighted or plain, their value drawn unless the
// in-place editor covers it; cells without a property grey.
void DrawTerrainOptionsGridCell(TPropertyGrid2& Grid, int Col, int Row, const QRect& Rect);

// The grid rebuilt from the inspector's merged collection, its columns
// sized to their contents and repainted, its first editable cell made
// current; false when the collection gave no editable cell (an empty list:
// a project without volume classes).
bool FillTerrainOptionsGrid(TPropertyGrid2& Grid, TObjectInspector& Inspector);

// The object owning the row of the cell being edited (or of the current
// cell); null when there is none.
TCloneable* TerrainOptionsGridRow(TPropertyGrid2& Grid);
// The object owning the row of a cell.
TCloneable* TerrainOptionsGridRowAt(TPropertyGrid2& Grid, int Col, int Row);

}  // namespace vialtro
