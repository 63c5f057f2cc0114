#pragma once
// The earthworks table laid out as a sheet of cells, rows and columns
// counted from 1, for the spreadsheet and the text exports: title lines in
// rows 1 to 5, the main title in row 7, the group headers in row 9, the
// headers in rows 10 and 11 (a header with a backslash takes both), then
// the section rows and the totals row. For the spreadsheet every section
// takes two rows (the distance to the previous section on the first, its
// values on the second); for the text file one.
//
// Numbers are kept as numbers rounded to the decimals the table shows,
// with the text the table shows beside them. A row that shows no value
// leaves its cells empty; a section without earthworks has its reason in
// its first value cell.
#include "sections/earthworks/xom_run.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

// The spreadsheet's name of column n >= 1: 1 A, 26 Z, 27 AA, 30 AD.
std::string ColumnLetters(int32_t n);

// The export file name a road's name suggests: folder separators and
// characters no file name takes become "_".
std::string XomExportFileName(std::string roadName);

struct TXomCell {
    std::string Text;
    bool IsNumber = false;
    double Number = 0;
    // The decimals a number is shown with.
    int32_t Decimals = 2;
    bool Bold = false;
    bool Boxed = false;
};

struct TXomRange {
    int32_t Row1 = 0, Col1 = 0, Row2 = 0, Col2 = 0;
    bool operator==(const TXomRange&) const = default;
};

class TXomSheet : public TXomTarget {
public:
    explicit TXomSheet(bool doubleLines) : DoubleLines(doubleLines) {}

    const bool DoubleLines;
    // Columns of the layout (Width) and the number of fixed columns.
    int32_t Width = 0;
    int32_t FixedColumns = 0;
    // First and last row a section starts on; -1 before a run.
    int32_t FirstDiaH = -1, LastDiaH = -1;
    // The last column with a sub-column or earth-movement header.
    int32_t LastColumn = 0;
    int32_t TotalsRow = 0;
    // The last of the rows below the totals that name the sections not
    // computed they count and say how the earth movement is reckoned; 0
    // when none.
    int32_t NoteRow = 0;
    // The rows written, the last one first counted.
    int32_t RowCount() const { return FRowCount; }

    // Cells by (row, column).
    std::map<std::pair<int32_t, int32_t>, TXomCell> Cells;
    // Ranges to merge, in the order they were asked for; none overlaps
    // another.
    std::vector<TXomRange> Merges;

    const TXomCell* Cell(int32_t row, int32_t col) const;
    std::string Text(int32_t row, int32_t col) const;

    void Begin(const TXomRun& run) override;
    void Row(const TXomRun& run, const TXomRow& row) override;
    void Totals(const TXomRun& run, const TXomTotals& totals) override;

    // The text file: rows 0 to the totals row, every line the
    // cells of columns 0 to Width, each followed by ";", CR LF after each
    // line; a cell holding ";", a double quote or a line break is quoted,
    // its quotes doubled.
    std::string CsvText() const;

private:
    TXomCell& Put(int32_t row, int32_t col, const std::string& text);
    void PutNumber(int32_t row, int32_t col, double v, int32_t decs, bool bold = false);
    // A header, split at the backslash over row and row + 1; boxed.
    void HeaderCell(int32_t row, int32_t col, const std::string& text);
    void Merge(int32_t row1, int32_t col1, int32_t row2, int32_t col2);
    int32_t FRowCounter = 11;
    int32_t FRowCount = 0;
    // Per table column, the sheet column of its first sub-column.
    std::vector<int32_t> FFirstColumn;
    int32_t FEarthColumn = 0;
    int32_t FLastValueRow = 0;
};

}  // namespace vialtro
