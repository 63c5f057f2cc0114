/*
 * Turns the callbacks of a table run into a sparse grid of cells plus a list of merge ranges, and
 * writes that grid out as semicolon-separated text. Begin must come first: it clears the grid and
 * fixes the column positions that the section rows and the totals then index into. A shared row
 * counter moves down with each section row, the totals and the notes, so calls have to arrive in
 * table order. CsvText reads the row bounds that Totals sets, so it belongs after the run.
 */
#include "sections/earthworks/xom_sheet.h"

#include <algorithm>

#include <charconv>

namespace vialtro {

std::string ColumnLetters(int32_t n)
{
    // Letters have no zero digit, hence the n - 1 before both the remainder and the division. For
    // 52, 51 % 26 gives Z and 51 / 26 leaves 1, which gives A in front: AZ. Zero or a negative n
    // yields an empty string.
    std::string s;
    while (n > 0) {
        s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return s;
}

std::string XomExportFileName(std::string roadName)
{
    for (char& ch : roadName)
        if (ch == '/' || ch == '\\' || ch == '\0' || ch == '\n' || ch == '\r')
            ch = '_';
    // These two names mean directories, not files, and the loop above lets them through.
    if (roadName == "." || roadName == "..")
        roadName = "_";
    return roadName;
}

const TXomCell* TXomSheet::Cell(int32_t row, int32_t col) const
{
    // Uses find, as indexing the map would create an empty cell for each position merely asked
    // about.
    const auto it = Cells.find({row, col});
    return it == Cells.end() ? nullptr : &it->second;
}

std::string TXomSheet::Text(int32_t row, int32_t col) const
{
    const TXomCell* c = Cell(row, col);
    return c ? c->Text : std::string();
}

TXomCell& TXomSheet::Put(int32_t row, int32_t col, const std::string& text)
{
    // Writing a position again replaces its text and drops its number mark but keeps Bold and
    // Boxed. The returned reference stays valid while further cells are added, since map nodes
    // don't move; Begin relies on this.
    TXomCell& c = Cells[{row, col}];
    c.Text = text;
    c.IsNumber = false;
    if (row + 1 > FRowCount)
        FRowCount = row + 1;
    return c;
}

void TXomSheet::PutNumber(int32_t row, int32_t col, double v, int32_t decs, bool bold)
{
    TXomCell& c = Put(row, col, XomFixed(v, decs));
    // The number is the one the text shows.
    double shown = 0;
    // Parsing the text back keeps value and display equal: 2.346 with 2 decimals is stored as
    // 2.35. Text that doesn't parse gives 0.
    const auto r = std::from_chars(c.Text.data(), c.Text.data() + c.Text.size(), shown);
    c.IsNumber = true;
    c.Number = r.ec == std::errc() ? shown : 0;
    c.Decimals = decs;
    c.Bold = c.Bold || bold;
}

void TXomSheet::HeaderCell(int32_t row, int32_t col, const std::string& text)
{
    const auto [first, second] = SplitXomHeader(text);
    Put(row, col, first).Boxed = true;
    // Tests for the backslash itself, not for a non-empty second part, so a header ending in a
    // backslash still gets its empty boxed cell below.
    if (text.find('\\') != std::string::npos)
        Put(row + 1, col, second).Boxed = true;
}

void TXomSheet::Merge(int32_t row1, int32_t col1, int32_t row2, int32_t col2)
{
    // Callers pass ranges without checking them: a heading over a single sub-column comes here as
    // one cell and is dropped, and the one-row layout records no merges at all.
    if (!DoubleLines || (row1 == row2 && col1 == col2) || row2 < row1 || col2 < col1)
        return;
    Merges.push_back({row1, col1, row2, col2});
}

void TXomSheet::Begin(const TXomRun& run)
{
    Cells.clear();
    Merges.clear();
    FRowCount = 0;
    FirstDiaH = LastDiaH = -1;
    LastColumn = 0;
    // Rows increment before they write, so the first section starts on row 12, just below the
    // headers.
    FRowCounter = 11;
    const TXomPinakas& t = run.tXom;
    FixedColumns = t.MeEfMhkh ? 4 : 3;
    int32_t subColumns = 0;
    FFirstColumn.clear();
    for (const TXomSthlhItem* c : t.XomSthles) {
        // With 4 fixed columns and table columns of 2 and 3 sub-columns, the starts are 5 and 7,
        // the earth movement begins at 10, and Width is 9, or 14 with it. A column without
        // sub-columns still gets an entry, which keeps the indexes in step with the row values.
        FFirstColumn.push_back(FixedColumns + subColumns + 1);
        subColumns += c->Yposthles.Count();
    }
    Width = FixedColumns + subColumns + (run.Gaies ? 5 : 0);
    FEarthColumn = FixedColumns + subColumns + 1;

    for (size_t i = 0; i < 5; ++i) {
        const int32_t row = static_cast<int32_t>(i) + 1;
        if (const std::string left = TXomPinakas::ShownTitleLine(t.TitloiL[i]); !left.empty())
            Put(row, 1, left);
        if (const std::string right = TXomPinakas::ShownTitleLine(t.TitloiR[i]); !right.empty())
            Put(row, Width, right);
    }
    Put(7, 1, t.Titlos).Bold = true;
    Merge(7, 1, 7, Width);

    // The fixed columns.
    TXomCell& general = Put(9, 1, t.DefHeaders[xhGeneralItems]);
    general.Bold = general.Boxed = true;
    Merge(9, 1, 9, FixedColumns);
    for (int32_t c = 1; c <= FixedColumns; ++c)
        HeaderCell(10, c, t.DefHeaders[static_cast<size_t>(c)]);

    // Every table column over its sub-columns.
    for (size_t j = 0; j < FFirstColumn.size(); ++j) {
        const TXomSthlhItem& column = *t.XomSthlh(static_cast<int32_t>(j));
        const int32_t first = FFirstColumn[j], count = column.Yposthles.Count();
        if (count == 0)
            continue;
        const int32_t last = first + count - 1;
        const auto [name1, name2] = SplitXomHeader(XomColumnHeading(run.Catalogue, column.sCode));
        TXomCell& h1 = Put(9, first, name1);
        h1.Bold = h1.Boxed = true;
        Merge(9, first, 9, last);
        TXomCell& h2 = Put(10, first, name2);
        h2.Bold = h2.Boxed = true;
        Merge(10, first, 10, last);
        for (int32_t k = 0; k < count; ++k) {
            const int32_t code = column.Yposthlh(k)->ypCode;
            // Codes count from 1 and the titles from 0; a code outside 1 to 20 gets an empty title
            // instead of an out-of-range read.
            const std::string title = code >= 1 && code <= 20 ? t.Yposthlh[static_cast<size_t>(code - 1)] : std::string();
            Put(11, first + k, title).Boxed = true;
        }
        LastColumn = last;
    }

    if (run.Gaies) {
        TXomCell& g = Put(9, FEarthColumn, t.KinGHeaders[xkMainTitle]);
        g.Bold = g.Boxed = true;
        Merge(9, FEarthColumn, 9, FEarthColumn + 4);
        const auto headers = EarthMovementHeaders(run);
        for (int32_t k = 0; k < 5; ++k)
            HeaderCell(10, FEarthColumn + k, headers[static_cast<size_t>(k)]);
        LastColumn = FEarthColumn + 4;
    }
}

void TXomSheet::Row(const TXomRun& run, const TXomRow& row)
{
    int32_t r = ++FRowCounter;
    if (FirstDiaH < 0)
        FirstDiaH = r;
    // Taken before the second increment, so in the two-row layout it is the section's distance
    // row, not its value row.
    LastDiaH = r;
    if (DoubleLines) {
        // The row at list position 0 leaves this cell empty here, while the one-row layout writes
        // its distance too.
        if (row.ListPos > 0)
            PutNumber(r, 3, row.DMinus, 2);
        r = ++FRowCounter;
    } else {
        PutNumber(r, 3, row.DMinus, 2);
    }
    Put(r, 1, XomRowName(row)).Bold = DoubleLines;
    // The chainage to the millimetre, as the printed table has it.
    PutNumber(r, 2, row.Chainage, 3);
    if (run.tXom.MeEfMhkh && row.Missing.empty())
        PutNumber(r, 4, row.L, 2);
    // A section without earthworks: its reason where its values would be.
    if (!row.Missing.empty())
        Put(r, FixedColumns + 1, row.Missing);
    // A blank row carries no values, so nothing is written and a reason put in the first value
    // cell survives.
    for (size_t j = 0; j < row.Values.size() && j < FFirstColumn.size(); ++j)
        for (size_t k = 0; k < row.Values[j].size(); ++k)
            PutNumber(r, FFirstColumn[j] + static_cast<int32_t>(k), row.Values[j][k], 2);
    if (row.HasEarth)
        for (int32_t k = 0; k < 5; ++k)
            PutNumber(r, FEarthColumn + k, row.Earth[static_cast<size_t>(k)], 2);
    FLastValueRow = r;
}

void TXomSheet::Totals(const TXomRun& run, const TXomTotals& totals)
{
    const int32_t r = ++FRowCounter;
    TotalsRow = r;
    TXomCell& label = Put(r, 1, run.tXom.DefHeaders[xhTotal]);
    label.Bold = true;
    Merge(r, 1, r, FixedColumns);
    for (size_t j = 0; j < totals.Totals.size() && j < FFirstColumn.size(); ++j)
        for (size_t k = 0; k < totals.Totals[j].size(); ++k)
            if (totals.Shown[j][k])
                PutNumber(r, FFirstColumn[j] + static_cast<int32_t>(k), totals.Totals[j][k], 2, true);
    if (totals.HasEarth) {
        PutNumber(r, FEarthColumn, totals.SumEpipl, 2, true);
        PutNumber(r, FEarthColumn + 1, totals.SumMetaf, 2, true);
        // Offsets 2 and 3, the two surpluses, get no total.
        PutNumber(r, FEarthColumn + 4, totals.VApArxis, 2, true);
    }
    // The totals count sections not computed: said in the rows below,
    // and how its earth movement is reckoned.
    NoteRow = 0;
    // Each non-empty note takes its own row, and NoteRow ends on the last one, which is how far
    // CsvText must go.
    for (const std::string& note : {XomNotComputedNote(totals.NotComputed), XomEarthMovementNote(run)})
        if (!note.empty()) {
            NoteRow = ++FRowCounter;
            Put(NoteRow, 1, note);
        }

    // The section rows' merges: in columns A to H, a section's two rows,
    // except in column C, where the distance row of the next section joins
    // the value row of this one; the last section stays apart, the totals
    // following it.
    if (DoubleLines && LastDiaH > 0)
        for (int32_t i = 0; i < (LastDiaH - FirstDiaH) / 2; ++i) {
            const int32_t s = FirstDiaH + 2 * i;
            for (int32_t c = 1; c <= 8 && c <= Width; ++c) {
                if (c == 3)
                    Merge(s + 1, c, s + 2, c);
                else
                    Merge(s, c, s + 1, c);
            }
        }
}

std::string TXomSheet::CsvText() const
{
    std::string out;
    // Row 0 and column 0 are never filled by the layout, so the text opens with a line of bare
    // separators and each line starts with one; a Width of 9 means ten separators a line.
    for (int32_t r = 0; r <= std::max(TotalsRow, NoteRow); ++r) {
        for (int32_t c = 0; c <= Width; ++c) {
            const std::string text = Text(r, c);
            if (text.find_first_of(";\"\r\n") == std::string::npos) {
                out += text;
            } else {
                out += '"';
                for (char ch : text) {
                    if (ch == '"')
                        out += '"';
                    out += ch;
                }
                out += '"';
            }
            out += ';';
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace vialtro
