// The earth-movement sheet and the profile window's command that previews
// it.
#include "profile/ui/movement_sheet.h"

#include "core/text_helpers.h"
#include "core/translate.h"
#include "geometry/line.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse.h"
#include "profile/print/band_text.h"
#include "profile/print/bruckner_print.h"
#include "profile/ui/lse_form.h"
#include "ui/kesgrid/grid_preview.h"
#include "ui/kesgrid/work_grid.h"

#include <string>

namespace vialtro {

using kesgrid::TCellData;
using kesgrid::TWorkGrid;
using profileprint::BandNumber;
using profileprint::BandRound;

namespace {

// Thick draws the frame, the header and the column edges; Thin only parts the rows of data from
// each other.
constexpr uint32_t Thick = 2, Thin = 1;

// The column comes before the row, as in the grid's own Cells.
void Text(TWorkGrid& g, int32_t c, int32_t r, const std::string& t) { g.Cells(c, r)->SetText(t); }

// A value with its decimals; empty when 0 within 1e-4.
std::string Value(double v, int32_t decs) { return CompareReal1e4(v, 0) == 0 ? std::string() : BandNumber(v, decs); }

}  // namespace

void GenerateMovementTable(const TBrucknerPrint& job, TWorkGrid& grid)
{
    const TBrucknerLine* curve = job.BrucknerLine();
    if (!curve)
        return;
    const TMovementTable& table = curve->MovementTable;
    const int32_t n = table.RowCount();
    // Rows 0 and 1 hold the group titles, row 2 the column numbers, row 3 the units, and the data
    // starts at row 4. With 3 table rows the data takes rows 4 to 6 and the totals row 7, 8 rows
    // in all. An empty table gives 5 rows, with the totals right under the header.
    const int32_t last = n + 4;
    grid.SetRowCount(n + 5);
    grid.SetColCount(9);
    grid.SetFixedRows(4);
    for (int32_t r = 0; r <= 3; ++r)
        for (int32_t c = 0; c <= 8; ++c) {
            TCellData* cell = grid.Cells(c, r);
            cell->SetTextSize(10);
            cell->SetTextHorAlign(kesgrid::HorCentre);
            cell->SetTextBold(true);
        }
    // Divided by 1000 to match the km of the distance columns: an Option_Lf of 500 becomes 0.5
    // before it is written with 3 decimals. The same text goes into both distance titles and the
    // heading of column 5, so the three agree.
    const std::string lf = BandNumber(BandRound(curve->Option_Lf / 1000, 3), 3);
    // The corners are first column, first row, last column, last row, all inclusive. The text of a
    // merged block is set in its top left cell.
    grid.MergeCells(0, 0, 1, 1);
    Text(grid, 0, 0, TranslateText("Χιλιομετρικές θέσεις"));
    grid.MergeCells(2, 0, 6, 0);
    Text(grid, 2, 0, TranslateText("Μεταφορές"));
    grid.Cells(2, 0)->SetTextSize(10);
    grid.Cells(2, 0)->SetTextHorAlign(kesgrid::HorCentre);
    Text(grid, 2, 1, "x<=" + lf);
    grid.MergeCells(3, 1, 6, 1);
    Text(grid, 3, 1, "x>" + lf);
    grid.MergeCells(7, 0, 7, 1);
    Text(grid, 7, 0, TranslateText("Αποθέσεις"));
    grid.MergeCells(8, 0, 8, 1);
    Text(grid, 8, 0, TranslateText("Δάνεια"));
    for (int32_t c = 0; c <= 8; ++c)
        Text(grid, c, 2, std::to_string(c + 1));
    const std::string units[9] = {TranslateText("Από"),
                                  TranslateText("Έως"),
                                  "m3",
                                  "M3",
                                  TranslateText("MAM (km)#Mean transfer distance#"),
                                  TranslateTextFmt("MAM - %s#Mean transfer distance#", {lf}),
                                  "km*m3",
                                  "m3",
                                  "m3"};
    for (int32_t c = 0; c <= 8; ++c)
        Text(grid, c, 3, units[c]);

    grid.MergeCells(0, last, 1, last);
    TCellData* totals = grid.Cells(0, last);
    totals->SetText(TranslateText("Σύνολα:"));
    totals->SetTextBold(true);
    totals->SetTextHorAlign(kesgrid::HorCentre);
    totals->SetTextSize(10);

    // From here on only borders are set. The merged title blocks get theirs through their top left
    // cell, the cells of rows 2 and 3 one by one.
    const auto cell = [&](int32_t c, int32_t r) { return grid.Cells(c, r); };
    cell(0, 0)->SetBottomBorder(Thick);
    cell(0, 0)->SetTopBorder(Thick);
    cell(0, 0)->SetLeftBorder(Thick);
    cell(0, 0)->SetRightBorder(Thick);
    cell(2, 0)->SetBottomBorder(Thick);
    cell(2, 0)->SetTopBorder(Thick);
    cell(7, 0)->SetTopBorder(Thick);
    cell(7, 0)->SetLeftBorder(Thick);
    cell(7, 0)->SetRightBorder(Thick);
    cell(7, 0)->SetBottomBorder(Thick);
    cell(8, 0)->SetTopBorder(Thick);
    cell(8, 0)->SetBottomBorder(Thick);
    cell(8, 0)->SetRightBorder(Thick);
    cell(2, 1)->SetRightBorder(Thick);
    cell(2, 1)->SetBottomBorder(Thick);
    cell(3, 1)->SetBottomBorder(Thick);
    for (int32_t r = 2; r <= 3; ++r) {
        cell(0, r)->SetLeftBorder(Thick);
        for (int32_t c = 0; c <= 8; ++c) {
            cell(c, r)->SetRightBorder(Thick);
            cell(c, r)->SetBottomBorder(Thick);
        }
    }
    // The totals row is included so that the column edges run down through it. A column's right
    // edge is the left border of the next one, so only column 8 needs a right border of its own.
    for (int32_t r = 4; r <= last; ++r) {
        cell(8, r)->SetRightBorder(Thick);
        for (int32_t c = 0; c <= 8; ++c) {
            cell(c, r)->SetLeftBorder(Thick);
            cell(c, r)->SetBottomBorder(Thin);
        }
    }
    // Must follow the loop above, which gives the totals row a thin bottom border like the data
    // rows.
    for (int32_t c = 0; c <= 8; ++c) {
        cell(c, last)->SetTopBorder(Thick);
        cell(c, last)->SetBottomBorder(Thick);
    }
    // Row 3 + n is the last data row; stopping there leaves the totals caption centred.
    for (int32_t r = 4; r <= 3 + n; ++r) {
        cell(0, r)->SetTextHorAlign(kesgrid::HorRight);
        cell(1, r)->SetTextHorAlign(kesgrid::HorRight);
    }
    // Table columns count from 1 and grid columns from 0, so grid column c shows Col(c + 1):
    // column 4 takes Col(5) with 3 decimals. The first two entries of decs only keep the array
    // indexed by grid column, because the stations are written as chainage texts.
    for (int32_t k = 0; k < n; ++k) {
        const TMovementTableRec& row = table.Item(k);
        const int32_t r = 4 + k;
        Text(grid, 0, r, ChainageText(row.Col(1)));
        Text(grid, 1, r, ChainageText(row.Col(2)));
        static const int32_t decs[9] = {0, 0, 2, 2, 3, 3, 2, 2, 2};
        for (int32_t c = 2; c <= 8; ++c)
            Text(grid, c, r, Value(row.Col(c + 1), decs[c]));
    }
    // The number in a sum's name is the table column, one more than the grid column it lands in.
    // Columns 4 and 5 hold mean distances, which do not add up, so they get no total.
    Text(grid, 2, last, Value(table.Sum3(), 2));
    Text(grid, 3, last, Value(table.Sum4(), 2));
    Text(grid, 6, last, Value(table.Sum7(), 2));
    Text(grid, 7, last, Value(table.Sum8(), 2));
    Text(grid, 8, last, Value(table.Sum9(), 2));
}

void RegisterMovementSheetCommand()
{
    LseCommands()["mi_LsePrintMovements"] = [](TLseForm& Form) {
        // Only a profile that has a curve is asked whether its mass haul is up to date; a refusal
        // ends the command before anything is built.
        if (Form.Lse && Form.Lse->BrucknerLine && !Form.MassHaulUpToDate())
            return;
        // Without a profile, or with a print job of another type, job is null and no preview
        // opens.
        auto* job = Form.Lse ? dynamic_cast<TBrucknerPrint*>(Form.Lse->BrucknerPrint.get()) : nullptr;
        if (!job)
            return;
        kesgrid::TfrmKesgridPreview preview(&Form);
        preview.setWindowTitle(QString::fromStdString(TranslateText("Εκτύπωση Πίνακα Κίνησης Γαιών")));
        // The preview is the grid's parent, so the grid lives as long as the dialog, which ends
        // with this call. It is filled before SetGrid hands it over.
        auto* grid = new TWorkGrid(&preview);
        grid->hide();
        GenerateMovementTable(*job, *grid);
        preview.SetGrid(grid);
        Form.ShowModal(preview);
    };
}

}  // namespace vialtro
