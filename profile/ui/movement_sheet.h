#pragma once
// The earth-movement sheet of a profile's mass-haul curve: its movement
// table laid out in a spreadsheet grid with a four-row header, one row per
// table row and a totals row, for the grid's print preview.
namespace vialtro {

class TBrucknerPrint;
class TLseForm;

namespace kesgrid {
class TWorkGrid;
}

// Fills the empty grid from the movement table of the job's curve:
// RowCount rows + 5, 9 columns, 4 fixed rows. The stations are chainage
// texts; volumes and distances are left empty where they are 0 (within
// 1e-4). Nothing without a curve.
void GenerateMovementTable(const TBrucknerPrint& job, kesgrid::TWorkGrid& grid);

// "Εκτύπωση Πίνακα Κίνησης Γαιών": the sheet of the window's profile in the
// grid's print preview, shown modally.
void RegisterMovementSheetCommand();

}  // namespace vialtro
