#pragma once
// Export of a spreadsheet grid to a workbook: the grid becomes the sheet
// "Vialtro" of a new .xlsx file in the temporary folder, which is then
// opened with the desktop's handler for workbooks. Merged blocks (merged
// row by row, as a merge across does), cell borders, fonts (name, size,
// bold, italic, colour), alignment and text direction and the cells' values
// are transferred; column widths, row heights, fill colours, underline and
// strike-out are not.
//
// Values: a text that is wholly a number is written as that number, a
// formula as its result, any other text as a string, cut to its first 910
// characters. The attributes are written in the order merges, vertical
// borders, horizontal borders, fonts, alignments, values.
#include "ui/kesgrid/cells.h"

#include <functional>
#include <string>

namespace vialtro::kesgrid {

class TWorkGrid;

// Opens a written workbook (the desktop's handler); false when it could not.
using TWorkbookOpener = std::function<bool(const std::string& path)>;
// Replaces the opener (tests); returns the previous one.
TWorkbookOpener SetWorkbookOpener(TWorkbookOpener opener);

// Texts longer than this are cut.
constexpr size_t MaxExportedTextLength = 910;

class TExcelExporter {
public:
    // Writes the grid to a temporary workbook and opens it. A failed write is
    // reported with a message and opens nothing; false then.
    bool ExportToExcel(TWorkGrid& grid);
    // Writes the grid to a workbook file; an empty text, or what failed.
    std::string WriteWorkbook(TWorkGrid& grid, const std::string& path);
};

}  // namespace vialtro::kesgrid
