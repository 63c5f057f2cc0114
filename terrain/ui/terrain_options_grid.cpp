/*
 * Builds, fills and paints the property grids of the terrain option pages, and finds the object
 * behind a grid row. CreateTerrainOptionsGrid sets up an empty grid whose cells are painted by
 * DrawTerrainOptionsGridCell; FillTerrainOptionsGrid then loads it from an object inspector and
 * can be called again to reload it. The row lookups go from a cell's property to its owner object.
 * Row 0 is the header, so data starts at row 1.
 */
#include "terrain/ui/terrain_options_grid.h"

#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/propgrid/property_grid2.h"

#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Converts pixels meant for 96 dpi to the widget's screen: 16 becomes 20 at 120 dpi. Without a
// screen the size stays unchanged.
int Scaled(const QWidget& W, int Pixels)
{
    const double dpi = W.screen() ? W.screen()->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::nearbyint(Pixels * dpi / 96.0));
}

}  // namespace

TPropertyGrid2* CreateTerrainOptionsGrid(QWidget* Parent)
{
    auto* grid = new TPropertyGrid2(Parent);
    if (Parent->layout())
        Parent->layout()->addWidget(grid);
    grid->setFrameShape(QFrame::Box);
    grid->DefaultDrawing = false;
    grid->SetOptions(propgrid::goFixedVertLine | propgrid::goFixedHorzLine | propgrid::goVertLine |
                     propgrid::goHorzLine | propgrid::goColSizing | propgrid::goEditing |
                     propgrid::goAlwaysShowEditor);
    grid->setFocusPolicy(Qt::ClickFocus);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    // Rows stay in the model's order: classes by index, chunks and layers
    // as their owner keeps them.
    grid->SortColumn = -1;
    grid->Color = Parent->palette().color(QPalette::Base);
    grid->ButtonWidth = Scaled(*Parent, 16);
    grid->ButtonHeight = Scaled(*Parent, 16);
    grid->HighlightCurrentRow = true;
    grid->KeepHighlight = true;
    grid->EditorColor = InspectorColors().CellColors[1][0];
    grid->EditorColorHighlight = InspectorColors().CellColors[1][1];
    // The handler is stored in the grid it captures, so the raw pointer needs no separate
    // ownership.
    grid->OnDrawCell = [grid](propgrid::TCustomGrid&, int c, int r, const QRect& rect, propgrid::TGridDrawStates) {
        DrawTerrainOptionsGridCell(*grid, c, r, rect);
    };
    return grid;
}

void DrawTerrainOptionsGridCell(TPropertyGrid2& Grid, int Col, int Row, const QRect& Rect)
{
    QPainter& p = *Grid.Canvas();
    const TInspectorColorScheme& colors = InspectorColors();
    if (Row == 0) {
        p.fillRect(Rect, Grid.FixedColor);
        if (Col >= static_cast<int>(Grid.Columns.size()))
            return;
        TPropertyGridColumn& column = *Grid.Columns[size_t(Col)];
        // 0 means no sort mark, 1 ascending, 2 descending. With SortColumn at -1 no column
        // matches, so the mark is 0.
        const int mark = Col == Grid.SortColumn ? (Grid.SortAscending ? 1 : 2) : 0;
        DrawPropertyNameParts(p, Rect, column.Names, nsArrow, mark, Col == Grid.Col());
        column.DrawButtons(p, Rect);
        return;
    }
    TGeneralProperty* q = Grid.CellProperty(Col, Row);
    // A cell without a property is filled grey and gets no value.
    if (!q) {
        p.fillRect(Rect, QColor(128, 128, 128));
        return;
    }
    const bool current = Col == Grid.Col() && Row == Grid.Row();
    const propgrid::TInplaceEdit* editor = Grid.InplaceEditor();
    const bool editing = editor && editor->hasFocus();
    const bool highlighted = current && Grid.HighlightCurrentRow && (editing || Grid.KeepHighlight);
    // Read-only takes precedence over the highlight: a read-only current cell still gets colour 2,
    // not 1.
    p.fillRect(Rect, colors.CellColors[1][q->ReadOnly ? 2 : highlighted ? 1 : 0]);
    // While the inplace editor has focus it shows the current cell's value itself, so only the
    // background is painted here.
    if (!(current && editing) && Col < static_cast<int>(Grid.Columns.size()))
        DrawPropertyValue(p, Rect, *q, Grid.IndicateApproximation, Grid.AlignDecimalNumbers,
                          Grid.Columns[size_t(Col)]->RealValueMaxWidth);
}

bool FillTerrainOptionsGrid(TPropertyGrid2& Grid, TObjectInspector& Inspector)
{
    Grid.HideEdit();
    Grid.UpdateFromObjectInspector(Inspector);
    Grid.CalculateRequiredColumnWidths();
    for (size_t c = 0; c < Grid.Columns.size() && static_cast<int>(c) < Grid.ColCount(); ++c) {
        const TPropertyGridColumn& column = *Grid.Columns[c];
        // The wider of header and values decides, plus padding: needs of 50 and 70 give 90 at 96
        // dpi.
        Grid.SetColWidth(static_cast<int>(c), Scaled(Grid, 20) + std::max(column.ReqWidthName, column.ReqWidthValues));
    }
    Grid.viewport()->update();
    int c = 0, r = 0;
    // False means that no cell can be selected; the grid is filled all the same, but no current
    // cell is set.
    if (!Grid.GetFirstSelectable(c, r))
        return false;
    Grid.SetCurrentCell(c, r);
    return true;
}

TCloneable* TerrainOptionsGridRowAt(TPropertyGrid2& Grid, int Col, int Row)
{
    TGeneralProperty* p = Grid.CellProperty(Col, Row);
    return p ? p->OwnerObject() : nullptr;
}

// The property in the editor decides first; the current cell is only the fallback. Null when that
// is the header or has no property.
TCloneable* TerrainOptionsGridRow(TPropertyGrid2& Grid)
{
    if (TGeneralProperty* p = Grid.EditorProperty())
        if (TCloneable* row = p->OwnerObject())
            return row;
    return Grid.Row() >= 1 ? TerrainOptionsGridRowAt(Grid, Grid.Col(), Grid.Row()) : nullptr;
}

}  // namespace vialtro
