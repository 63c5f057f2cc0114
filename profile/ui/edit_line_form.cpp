/*
 * Edits the stations, heights and radii of a profile's ground lines and polygons in a grid.
 * FillLineCombo chooses the line, ShowLine binds it to the grid and FillGrid copies the model into
 * the cells. Leaving a cell runs isCellValid, which checks the text and recalculates the dependent
 * cells, and then UpdateLines, which records undo and writes the rows that changed. Inserting and
 * deleting change grid and model together. Grid row r stands for model item r - 1, and grid
 * stations include the start kilometre, which the model leaves out.
 */
#include "profile/ui/edit_line_form.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/undo.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/ui/lse_form.h"
#include "ui/controls/string_split.h"
#include "ui/dialogs/small_input_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

// Shown as the slope of a row with no distance to the row before, where the division has no
// result.
constexpr double NoSlope = 1e12;

const char* const CellInEditText =
    "Είστε σε κατάσταση διόρθωσης σημείου.#13Ολοκληρώστε τη διόρθωση και προσπαθήστε ξανά.";

// Sizes are given for 96 dots per inch and rounded: 80 becomes 120 on a screen of 144.
int32_t Scaled(int32_t Value, const QWidget& W)
{
    return static_cast<int32_t>(std::lround(Value * W.logicalDpiX() / 96.0));
}

// The shortest text that reads back as the same number.
std::string NumberText(double v)
{
    // The shortest form of a double takes far fewer than 64 characters, so the conversion cannot
    // run out of room and its error code is not tested.
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

}  // namespace

// ---------------------------------------------------------------- the grid

TLseGrid::TLseGrid(QWidget* AOwner) : TGridExtra(AOwner)
{
    SetColCount(6);
    SetRowCount(2);
    verticalHeader()->setDefaultSectionSize(Scaled(18, *this));
    verticalHeader()->setFixedWidth(Scaled(27, *this));
    // The grid counts its heading column as column 0, while Qt's column 0 is the first data
    // column. Five widths therefore cover the grid's columns 1 to 5.
    for (int32_t c = 0; c < 5; ++c)
        setColumnWidth(c, Scaled(80, *this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FixSthles();
}

double TLseGrid::StartKm() const { return Lse ? Lse->StartKilometer() : 0.0; }

int32_t TLseGrid::LineCount() const
{
    if (curKind == lKind::lMhko && curM)
        return static_cast<int32_t>(curM->Points.Count());
    if (curKind == lKind::lPoly && curP)
        return static_cast<int32_t>(curP->PIList.Count());
    return 0;
}

TGrxItem* TLseGrid::LineItem() const
{
    if (curKind == lKind::lMhko)
        return curM;
    if (curKind == lKind::lPoly)
        return curP;
    return nullptr;
}

// Keeps just the pointer that matches Kind, so curM and curP are not both set. The cells stay as
// they were; FillGrid has to follow before they are read as belonging to the new line.
void TLseGrid::SetLine(lKind Kind, TMhkoLine* M, TPolyLine* P)
{
    curKind = Kind;
    curM = Kind == lKind::lMhko ? M : nullptr;
    curP = Kind == lKind::lPoly ? P : nullptr;
}

// The position of a column depends on the kind of line: the station is column 1 for a polygon and
// 2 for ground. Other methods must therefore use cXth, cH and the rest, not numbers. The column a
// kind does not have gets index 6, which lies outside the six columns (0 to 5), so tests such as
// ACol == cName do not match there.
void TLseGrid::FixSthles()
{
    if (curKind == lKind::lPoly) {
        cXth = 1, cH = 2, cDx = 3, cKlish = 4, cR = 5, cName = 6;
        ColKind = {geCellKind::geString, geCellKind::geReal, geCellKind::geReal,
                   geCellKind::geReal,   geCellKind::geReal, geCellKind::geReal};
        SetCells(cXth, 0, TranslateText("Χ.Θ."));
        SetCells(cH, 0, "H");
        SetCells(cDx, 0, TranslateText("Δx"));
        SetCells(cKlish, 0, TranslateText("Κλίση"));
        SetCells(cR, 0, TranslateText("Ακτίνα"));
    } else {
        cName = 1, cXth = 2, cH = 3, cDx = 4, cKlish = 5, cR = 6;
        ColKind = {geCellKind::geString, geCellKind::geString, geCellKind::geReal,
                   geCellKind::geReal,   geCellKind::geReal,   geCellKind::geReal};
        SetCells(cName, 0, TranslateText("Διατομή#HOR#"));
        SetCells(cXth, 0, TranslateText("Χ.Θ."));
        SetCells(cH, 0, "H");
        SetCells(cDx, 0, TranslateText("Δx"));
        SetCells(cKlish, 0, TranslateText("Κλίση"));
    }
    for (int32_t c = 1; c < ColCount(); ++c)
        SetCellAlign(c, 0, 1);
    InitializeCols();
}

// An empty stored height marks a ground station without ground, which is different from a height
// of 0. PIs of a polygon are taken to have a height in every case.
bool TLseGrid::HasHeight(int32_t ARow) const
{
    if (curKind != lKind::lMhko)
        return true;
    std::string text;
    GetCell(cH, ARow, text);
    return !text.empty();
}

// The stored number is freed before the empty text is set, so that HasHeight and the comparisons
// do not find an old value behind the blank cell.
void TLseGrid::SetNoValue(int32_t ACol, int32_t ARow)
{
    FreeCell(ACol, ARow);
    SetCells(ACol, ARow, std::string());
}

// ACol names the cell that was changed and decides which others follow from it. With 100 and
// height 50 in the row above, a station of 120 at height 51 gives Δx 20 and slope 5; a typed slope
// of 10 then gives height 50 + 10 * 20 / 100 = 52. The row below also depends on this one, and
// refreshing it is left to the caller.
void TLseGrid::RefreshRow(int32_t ACol, int32_t ARow)
{
    if (ARow < 1 || ARow >= RowCount())
        return;
    if (ARow == 1) {
        if (RowCount() == 2)
            SetCell(cDx, 1, 0.0);
        // No station comes before the first to slope from.
        SetNoValue(cKlish, 1);
        return;
    }
    const double S = GetCellR(cXth, ARow), H = GetCellR(cH, ARow);
    const double S0 = GetCellR(cXth, ARow - 1), H0 = GetCellR(cH, ARow - 1);
    const double D = S - S0;
    // A slope from or to a station without ground is none.
    const bool heights = HasHeight(ARow) && HasHeight(ARow - 1);
    // Dx decides whether there is a slope at all and Run is what the height difference is divided
    // by. After a height edit the first comes from the Δx cell and the second from the two
    // stations.
    const auto slope = [&](double Dx, double Run) {
        if (heights)
            SetCell(cKlish, ARow, Dx == 0 ? NoSlope : (H - H0) / Run * 100);
        else
            SetNoValue(cKlish, ARow);
    };
    if (ACol == cXth) {
        SetCell(cDx, ARow, D);
        slope(D, D);
    } else if (ACol == cH) {
        slope(GetCellR(cDx, ARow), D);
    } else if (ACol == cDx) {
        const double Dx = GetCellR(cDx, ARow);
        SetCell(cXth, ARow, S0 + Dx);
        slope(Dx, Dx);
    } else if (ACol == cKlish) {
        SetCell(cH, ARow, H0 + GetCellR(cKlish, ARow) * GetCellR(cDx, ARow) / 100);
    } else if (ACol == cR) {
        SetCell(cR, ARow, GetCellR(cR, ARow));
    }
}

// Does more than test: a new text that passes is stored, the row is recalculated and the edit is
// passed on to the rows below. On false the stored value stays as it was, and LeaveCell keeps the
// user in the cell. Header cells and a grid without a line count as valid.
bool TLseGrid::isCellValid(int32_t ACol, int32_t ARow)
{
    if (ACol < 1 || ARow < 1 || ACol >= ColCount() || ARow >= RowCount() || curKind == lKind::lNone)
        return true;
    std::string stored;
    GetCell(ACol, ARow, stored);
    const std::string text = Cells(ACol, ARow);
    if (ACol == cName) {
        if (text != stored) {
            SetCell(ACol, ARow, text);
            HasChanged = true;
        }
        return true;
    }
    if (text == stored)
        return true;
    double v = 0;
    if (text == "+" || text == "-")
        return false;
    // A cleared cell or a lone point is taken as 0, except for the station, which must be given. v
    // is still 0 here, so the checks below see the same value.
    if (text.empty() || text == ".") {
        if (ACol == cXth)
            return false;
        SetCell(ACol, ARow, 0.0);
        HasChanged = true;
    } else if (!TryReadNumber(text, v)) {
        return false;
    }
    const bool last = ARow == RowCount() - 1;
    // Stations must rise strictly. Between 100 and 140, 120 passes and 140 does not; with
    // MoveAllNext the upper limit falls away, because the rows below move along by the same
    // amount.
    auto inOrder = [&](double station) {
        if (!RangeCheck || ARow <= 1)
            return true;
        if (station <= GetCellR(cXth, ARow - 1))
            return false;
        return last || MoveAllNext || station < GetCellR(cXth, ARow + 1);
    };
    if (ACol == cXth && !inOrder(v))
        return false;
    // A typed distance is tested as the station it leads to: 25 after a station at 100 is tested
    // as 125.
    if (ACol == cDx && !inOrder(GetCellR(cXth, ARow - 1 >= 1 ? ARow - 1 : ARow) + v))
        return false;
    // No other column depends on the radius, so it is stored without working out a shift for the
    // rows below.
    if (ACol == cR) {
        SetCell(cR, ARow, v);
        HasChanged = true;
        RefreshRow(cR, ARow);
        return true;
    }
    // A slope gives a height from the station before, which needs one.
    if (ACol == cKlish && (ARow <= 1 || !HasHeight(ARow - 1)))
        return false;
    // The old station and height are kept because an edit of Δx or slope moves them indirectly.
    // The shift is read after RefreshRow: changing Δx from 20 to 25 after station 100 moves the
    // station from 120 to 125, so dxAll is 5.
    const double oldS = GetCellR(cXth, ARow), oldH = GetCellR(cH, ARow);
    SetCell(ACol, ARow, v);
    HasChanged = true;
    RefreshRow(ACol, ARow);
    dxAll = GetCellR(cXth, ARow) - oldS;
    dhAll = GetCellR(cH, ARow) - oldH;
    // Either all the rows below move by the shift, or just the next row gets a new Δx and slope,
    // since those two are measured from the row edited here.
    if (MoveAllNext)
        UpdateRest(ARow);
    else if (!last)
        RefreshRow(cXth, ARow + 1);
    return true;
}

// Moves the cells below as one block. Neighbouring rows shift by the same amounts, so their Δx and
// slope stay right and are not calculated again. The model follows later, in UpdateLines.
void TLseGrid::UpdateRest(int32_t ARow)
{
    if (!MoveAllNext)
        return;
    for (int32_t r = ARow + 1; r < RowCount(); ++r) {
        SetCell(cXth, r, GetCellR(cXth, r) + dxAll);
        // A station without ground has no height to move with the others.
        if (HasHeight(r))
            SetCell(cH, r, GetCellR(cH, r) + dhAll);
    }
}

// Compares a grid row with its model item, taking the start kilometre off first: with a start of
// 1000, station 1020 is compared with x = 20. A row without an item does not differ.
bool TLseGrid::RowDiffers(int32_t ARow) const
{
    const int32_t i = ARow - 1;
    const double start = StartKm();
    if (curKind == lKind::lMhko && curM && Lse) {
        if (i < 0 || i >= curM->Points.Count())
            return false;
        const TMhkoPoint* p = curM->Points[i];
        // A station without ground keeps none until a height is typed there.
        if (HasHeight(ARow) && (!p->Valid || p->y != GetCellR(cH, ARow)))
            return true;
        // Stations and names belong to the profile's sections, not to one ground line. They are
        // compared, and in WriteRow written, just when AllowInsDel is set, which for ground
        // FillGrid does for the current line alone.
        if (AllowInsDel && i < Lse->SectionsCount()) {
            const TSection* s = Lse->Sections[i];
            std::string name;
            GetCell(cName, ARow, name);
            return s->x != GetCellR(cXth, ARow) - start || s->Name.str() != name;
        }
        return false;
    }
    if (curKind == lKind::lPoly && curP) {
        if (i < 0 || i >= curP->PIList.Count())
            return false;
        const TLsePolyPI* pi = curP->PIList[i];
        return pi->y != GetCellR(cH, ARow) || pi->x != GetCellR(cXth, ARow) - start ||
               pi->Radius() != GetCellR(cR, ARow);
    }
    return false;
}

// Writes what RowDiffers compares, under the same conditions; a field added to one must be added
// to the other, or its edits will not be noticed. The limits are marked invalid here and
// recalculated once by UpdateLines, after the last row.
void TLseGrid::WriteRow(int32_t ARow)
{
    const int32_t i = ARow - 1;
    const double start = StartKm();
    if (curKind == lKind::lMhko && curM && Lse) {
        if (i < 0 || i >= curM->Points.Count())
            return;
        if (HasHeight(ARow))
            curM->SetPointY(i, GetCellR(cH, ARow));
        if (AllowInsDel && i < Lse->SectionsCount()) {
            TSection* s = Lse->Sections[i];
            s->x = GetCellR(cXth, ARow) - start;
            std::string name;
            GetCell(cName, ARow, name);
            s->SetName(name);
        }
        curM->SetLimitsInvalidated(true);
    } else if (curKind == lKind::lPoly && curP) {
        if (i < 0 || i >= curP->PIList.Count())
            return;
        TLsePolyPI* pi = curP->PIList[i];
        pi->SetY(GetCellR(cH, ARow));
        pi->SetX(GetCellR(cXth, ARow) - start);
        pi->SetRadius(GetCellR(cR, ARow));
    }
}

// Must run before the model is touched, since the action records the state to go back to. A ground
// edit can change sections as well as heights, so it records StationsState, while a polygon
// records itself. Without an undo history the edit goes ahead unrecorded.
void TLseGrid::RecordUndo()
{
    TUndo* undo = Lse ? Lse->GetUndo() : nullptr;
    if (!undo)
        return;
    undo->NewBlock(TranslateText("Επεξεργασία γραμμής"));
    if (curKind == lKind::lMhko)
        undo->AddAction(atModified, &Lse->StationsState);
    else if (curP)
        undo->AddAction(atModified, curP);
    undo->BlockDone();
}

// Compares before writing, so leaving a cell that changed nothing adds no undo step and does not
// mark the profile changed. With MoveAllNext the range reaches the last row, because UpdateRest
// may have moved each of them.
void TLseGrid::UpdateLines(int32_t ARow)
{
    if (curKind == lKind::lNone || ARow < 1 || ARow >= RowCount())
        return;
    const int32_t last = MoveAllNext ? RowCount() - 1 : ARow;
    bool differs = false;
    for (int32_t r = ARow; r <= last && !differs; ++r)
        differs = RowDiffers(r);
    if (!differs)
        return;
    RecordUndo();
    // Stations moved forwards are written from the last row back, so that no
    // PI is held by a neighbour not moved yet.
    if (dxAll > 0 && last > ARow)
        for (int32_t r = last; r >= ARow; --r)
            WriteRow(r);
    else
        for (int32_t r = ARow; r <= last; ++r)
            WriteRow(r);
    if (curM)
        curM->ReCalcLimits();
    // The curves are fitted after all the rows are written, so that the fit sees the final
    // positions of the PIs.
    FitCurvesOfRows(ARow, last);
    if (Lse)
        Lse->Change();
}

// Takes grid rows and passes item indices, one less each. An empty answer means there is nothing
// to report and the radius cells are left alone. Otherwise the radii are read back for all the
// rows before the user is told, so the grid agrees with the polygon.
void TLseGrid::FitCurvesOfRows(int32_t From, int32_t To)
{
    if (curKind != lKind::lPoly || !curP)
        return;
    const std::vector<std::string> said = curP->FitCurves(From - 1, To - 1);
    if (said.empty())
        return;
    for (int32_t r = 1; r < RowCount() && r - 1 < curP->PIList.Count(); ++r)
        SetCell(cR, r, curP->PIList[r - 1]->Radius());
    TPolyLine::TellFit(said);
}

// Makes the view's selection follow the grid row. A line that is already the sole selected item is
// not selected again; just the current item and the count are updated. A row without an item, such
// as the blank row of an empty line, clears the selection.
void TLseGrid::UpdateGrx(int32_t ARow)
{
    curI = ARow - 1;
    if (aGrx) {
        TGrxItem* line = LineItem();
        const int32_t n = LineCount();
        if (!line || curI < 0 || curI >= n) {
            aGrx->ClearSelected();
        } else {
            if (!(aGrx->SelectedCount() == 1 && aGrx->SelectedAt(0) == line)) {
                aGrx->ClearSelected();
                line->SelectItem();
            }
            aGrx->CurrentData.Item = curI;
            aGrx->CurrentData.Count = n;
        }
    }
    if (OnViewChanged)
        OnViewChanged();
}

// Every way out of a cell goes through here: moving, inserting and deleting. Text still in the
// editor is put in the cell first, or it would escape the check. On false the caller must stay
// where it is.
bool TLseGrid::LeaveCell()
{
    if (Editing())
        SetCells(pCol, pRow, EditorText());
    if (!isCellValid(pCol, pRow))
        return false;
    if (HasChanged)
        UpdateLines(pRow);
    return true;
}

// pCol and pRow still name the old cell while LeaveCell runs and change once it agrees. During an
// insert or delete the view is not updated, because grid and model then have different numbers of
// rows.
bool TLseGrid::mSelectCell(int32_t ACol, int32_t ARow)
{
    if (!LeaveCell())
        return false;
    pRow = ARow;
    pCol = ACol;
    if (!FInserting)
        UpdateGrx(ARow);
    LastGoodS = Cells(ACol, ARow);
    const bool writable = EditCells && ACol < ColCount() && ColRW[static_cast<size_t>(ACol)];
    setEditTriggers(writable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    return true;
}

// Works in three steps: the grid gets a row, the row gets values worked out from its neighbours,
// and then the model gets the matching item after undo has been recorded. It refuses if the cell
// being left is not valid, so a pending edit is not mixed with the new row.
bool TLseGrid::mInsertRow(int32_t aRow)
{
    if (!AllowInsDel || curKind == lKind::lNone || !Lse)
        return false;
    if (!LeaveCell())
        return false;
    FInserting = true;
    const bool inserted = TGridExtra::mInsertRow(aRow);
    FInserting = false;
    if (!inserted)
        return false;
    // The number of data rows including the new one; the heading is row 0.
    const int32_t rows = RowCount() - 1;
    const bool ground = curKind == lKind::lMhko;
    // A station inserted beside one without ground has none either.
    const auto height = [&](int32_t row, double h, bool has) {
        if (has)
            SetCell(cH, row, h);
        else
            SetNoValue(cH, row);
    };
    // A new first row goes 20 before the old first one and takes its height. Row 2 is refreshed as
    // well, since it has a row before it now and gets a Δx and a slope.
    if (aRow == 1 && rows > 1) {
        SetCell(cXth, 1, GetCellR(cXth, 2) - 20);
        height(1, GetCellR(cH, 2), HasHeight(2));
        if (ground)
            SetCell(cName, 1, std::string("??"));
        else
            SetCell(cR, 1, 0.0);
        RefreshRow(cXth, 1);
        RefreshRow(cXth, 2);
    } else if (aRow < rows) {
        // Between two rows the midpoint is taken: stations 100 and 140 with heights 50 and 52 give
        // 120 and 51. Ground also needs a height on both sides, and a station after "7" is named
        // "7'".
        SetCell(cXth, aRow, (GetCellR(cXth, aRow - 1) + GetCellR(cXth, aRow + 1)) / 2);
        height(aRow, (GetCellR(cH, aRow - 1) + GetCellR(cH, aRow + 1)) / 2,
               HasHeight(aRow - 1) && HasHeight(aRow + 1));
        if (ground) {
            std::string name;
            GetCell(cName, aRow - 1, name);
            SetCell(cName, aRow, name + "'");
        } else {
            SetCell(cR, aRow, GetCellR(cR, aRow - 1));
        }
        RefreshRow(cXth, aRow);
        RefreshRow(cXth, aRow + 1);
    } else if (aRow > 1) {
        // A row at the end repeats the last distance, or 20 if there is none: 140 with Δx 40 is
        // followed by 180, and a single station at 0 by 20.
        const double dx = GetCellR(cDx, aRow - 1);
        SetCell(cXth, aRow, GetCellR(cXth, aRow - 1) + (dx <= 0 ? 20 : dx));
        height(aRow, GetCellR(cH, aRow - 1), HasHeight(aRow - 1));
        if (ground) {
            // The name is one more than the nearest whole number found going up: after "3" and "A"
            // it is "4", and with no number at all it is "1". The sum is made in 64 bits so that
            // the largest 32-bit number does not overflow.
            std::string name = "1";
            for (int32_t r = aRow - 1; r >= 1; --r) {
                int32_t n = 0;
                std::string s;
                GetCell(cName, r, s);
                if (TryReadInteger(Trimmed(s), n)) {
                    name = std::to_string(static_cast<int64_t>(n) + 1);
                    break;
                }
            }
            SetCell(cName, aRow, name);
        } else {
            SetCell(cR, aRow, 0.0);
        }
        RefreshRow(cXth, aRow);
    }
    // The model, in one step of the history.
    const double start = StartKm();
    RecordUndo();
    // at is the index of the new section, or -1 to append, and idx then finds where it landed. The
    // section gets its station and name before AddSectionPoint gives it a point, and the height is
    // set last because it needs that point.
    auto station = [&](int32_t row, int32_t at) {
        TSection* s = Lse->NewSection(at);
        s->x = GetCellR(cXth, row) - start;
        std::string name;
        GetCell(cName, row, name);
        s->SetName(name);
        const int idx = at < 0 ? Lse->SectionsCount() - 1 : at;
        Lse->AddSectionPoint(idx);
        if (idx < curM->Points.Count() && HasHeight(row))
            curM->SetPointY(idx, GetCellR(cH, row));
    };
    if (ground) {
        // For an empty line the grid already showed one blank row with no item behind it. The
        // first insert therefore writes both rows to the model, so that rows and items match from
        // then on.
        if (!curM->Points.Empty()) {
            station(aRow, aRow - 1);
        } else if (rows >= 2) {
            station(1, -1);
            station(2, -1);
        }
        curM->SetLimitsInvalidated(true);
        curM->ReCalcLimits();
    } else if (curP) {
        // Addpoint can return null, in which case there is no PI to give the radius to.
        auto pi = [&](int32_t row, int at) {
            if (TLsePolyPI* p = curP->Addpoint(at, GetCellR(cXth, row) - start, GetCellR(cH, row)))
                p->SetRadius(GetCellR(cR, row));
        };
        if (!curP->PIList.Empty()) {
            pi(aRow, aRow - 1);
        } else if (rows >= 2) {
            pi(1, -1);
            pi(2, -1);
        }
        // All the PIs are calculated before the fit looks at the new one.
        curP->CalcAllPIs();
        FitCurvesOfRows(aRow, aRow);
    }
    Lse->Change();
    UpdateLines(aRow);
    UpdateGrx(aRow);
    return true;
}

// Removes the item from the model first and the row from the grid second. LeaveCell runs before
// both, while the row numbers still match the items.
void TLseGrid::mDeleteRow(int32_t aRow)
{
    if (!AllowInsDel || curKind == lKind::lNone || !Lse || !EditCells)
        return;
    if (!LeaveCell())
        return;
    const int32_t i = aRow - 1;
    bool fit = false;
    if (i >= 0 && i < LineCount()) {
        RecordUndo();
        if (curKind == lKind::lMhko) {
            curM->DeletePoint(i);
            curM->SetLimitsInvalidated(true);
            curM->ReCalcLimits();
        } else {
            curP->DeletePoint(i);
            curP->CalcAllPIs();
            fit = true;
        }
        Lse->Change();
    }
    // The flag covers deleting too: it keeps mSelectCell from updating the view while the grid
    // still has the row that the model has lost.
    FInserting = true;
    TGridExtra::mDeleteRow(aRow);
    FInserting = false;
    // The PIs on either side now share a tangent. Fitted once the grid has
    // lost the row, so that each radius the fit writes back lands on the
    // row of its PI.
    if (fit)
        FitCurvesOfRows(aRow - 1, aRow);
    // The row that moved up into the gap, or the new last row, has a different neighbour before
    // it, so its Δx and slope are worked out again.
    const int32_t row = std::min(aRow, RowCount() - 1);
    RefreshRow(cXth, row);
    UpdateLines(row);
    UpdateGrx(row);
}

// ---------------------------------------------------------------- the form

TL_EditLineForm::TL_EditLineForm(QWidget* Owner) : QDialog(Owner)
{
    setWindowTitle(QString::fromStdString(TranslateText("Επεξεργασία γραμμής")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    ToolBar1 = new QWidget(this);
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(0, 0, 0, 0);
    auto tool = [&](const char* text) {
        auto* b = new QToolButton(ToolBar1);
        b->setText(QString::fromStdString(TranslateText(text)));
        b->setToolTip(b->text());
        bar->addWidget(b);
        return b;
    };
    BtnAddMhko = tool("Νέα γραμμή εδάφους");
    btnAddPoly = tool("Νέα πολυγωνική");
    BtnRename = tool("Αλλαγή ονόματος");
    ComboBox1 = new QComboBox(ToolBar1);
    ComboBox1->setMinimumContentsLength(16);
    bar->addWidget(ComboBox1, 1);
    BtnDy = tool("Μετατόπιση γραμμής κατακόρυφα");
    layout->addWidget(ToolBar1);
    Panel1 = new QWidget(this);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1, 1);
    auto* bottom = new QHBoxLayout;
    chbMoveNext = new QCheckBox(QString::fromStdString(TranslateText("Μετατόπιση επομένων")), this);
    bottom->addWidget(chbMoveNext);
    bottom->addStretch(1);
    Button1 = new QPushButton(QString::fromStdString(TranslateText("Εντάξει")), this);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
    resize(520, 360);

    connect(BtnAddMhko, &QToolButton::clicked, this, [this] { BtnAddMhkoClick(); });
    connect(btnAddPoly, &QToolButton::clicked, this, [this] { btnAddPolyClick(); });
    connect(BtnRename, &QToolButton::clicked, this, [this] { BtnRenameClick(); });
    connect(BtnDy, &QToolButton::clicked, this, [this] { BtnDyClick(); });
    connect(ComboBox1, &QComboBox::activated, this, [this](int i) { ComboBox1Change(i); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(chbMoveNext, &QCheckBox::toggled, this, [this] { chbMoveNextClick(); });
}

// The grid is made here and not in the constructor, so this must run before the dialog is shown;
// showEvent fills nothing without it. Panel1 owns the grid, while the profile and the view are
// just referred to.
void TL_EditLineForm::InitForm(TLse* ALse, TGrxLse* AGrx)
{
    Lse = ALse;
    aGrx = AGrx;
    dg = new TLseGrid(Panel1);
    Panel1->layout()->addWidget(dg);
    dg->SetLine(lKind::lNone, nullptr, nullptr);
    dg->Lse = ALse;
    dg->aGrx = AGrx;
    dg->RangeCheck = FormRangeCheckXth;
    dg->OnViewChanged = [this] { RedrawView(); };
}

void TL_EditLineForm::RedrawView()
{
    if (auto* form = qobject_cast<TLseForm*>(parentWidget()))
        form->SelectionChanged();
    if (aGrx)
        aGrx->ChangeWorld();
}

// FillLineCombo has to come first, because it binds the line that FillGrid then reads.
void TL_EditLineForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    if (!dg)
        return;
    FillLineCombo();
    FillGrid();
}

// Binds the line to the grid and remembers the item to stand on; the cells are filled by FillGrid.
// A null line, or one of another type, leaves the grid without a line.
void TL_EditLineForm::ShowLine(TGrxItem* Line, int32_t Item)
{
    if (auto* m = dynamic_cast<TMhkoLine*>(Line))
        dg->SetLine(lKind::lMhko, m, nullptr);
    else if (auto* p = dynamic_cast<TPolyLine*>(Line))
        dg->SetLine(lKind::lPoly, nullptr, p);
    else
        dg->SetLine(lKind::lNone, nullptr, nullptr);
    dg->curI = Item;
}

void TL_EditLineForm::SelectAlone(TGrxItem* Line, int32_t Count)
{
    if (!aGrx || !Line)
        return;
    aGrx->ClearSelected();
    Line->SelectItem();
    aGrx->CurrentData.Item = 0;
    aGrx->CurrentData.Count = Count;
    aGrx->ChangeWorld();
}

// Chooses the line to show in this order: the view's current item if it belongs to this profile,
// the line just made when there is no view, and otherwise the first in the list. ComboLines runs
// parallel to the combo box, ground lines before polygons, so an index in one is valid in the
// other.
void TL_EditLineForm::FillLineCombo()
{
    ComboBox1->clear();
    ComboLines.clear();
    dg->SetLine(lKind::lNone, nullptr, nullptr);
    if (aGrx) {
        TGrxItem* current = aGrx->CurrentItem();
        // The pointer is looked up in the profile's own lists, so a selected item that is not one
        // of its lines is not taken up.
        const bool known = current && Lse &&
                           (std::any_of(Lse->PLines.begin(), Lse->PLines.end(),
                                        [&](const auto& l) { return l.get() == current; }) ||
                            std::any_of(Lse->MLines.begin(), Lse->MLines.end(),
                                        [&](const auto& l) { return l.get() == current; }));
        if (known)
            ShowLine(current, aGrx->CurrentData.Item);
    } else if (FMadeLine) {
        // Without a view the line just made is the one selected.
        ShowLine(FMadeLine, 0);
    }
    FMadeLine = nullptr;
    int selected = -1;
    if (Lse) {
        for (const auto& l : Lse->MLines) {
            if (l.get() == dg->LineItem())
                selected = ComboBox1->count();
            ComboBox1->addItem(QString::fromStdString(ShownLineName(l->Props.Name)));
            ComboLines.push_back(l.get());
        }
        for (const auto& l : Lse->PLines) {
            if (l.get() == dg->LineItem())
                selected = ComboBox1->count();
            ComboBox1->addItem(QString::fromStdString(ShownLineName(l->KoryfesProps.Name)));
            ComboLines.push_back(l.get());
        }
    }
    if (selected < 0 && !ComboLines.empty()) {
        selected = 0;
        ShowLine(ComboLines[0], 0);
        SelectAlone(ComboLines[0], dg->LineCount());
    }
    // setCurrentIndex does not send activated, so ComboBox1Change does not run here. ComboIndex
    // remembers the choice so that a refused change can be taken back.
    ComboBox1->setCurrentIndex(selected);
    ComboIndex = selected;
}

// Reloads the cells from the model, so edits not yet written are lost; callers that must keep them
// run UpdateLines first. The current item is put aside while the rows are cleared and restored
// afterwards, so that the cursor returns to it.
void TL_EditLineForm::FillGrid()
{
    const int32_t keep = dg->curI;
    dg->FixSthles();
    dg->ClearGridRows();
    dg->curI = keep;
    dg->HasChanged = false;
    const double start = Lse ? Lse->StartKilometer() : 0.0;
    // Item 4 is found again on row 5. A negative item goes to row 1, and one past the end to the
    // last row.
    auto place = [&] {
        const int32_t row = dg->curI < 0 ? 1 : std::min(dg->curI + 1, dg->RowCount() - 1);
        dg->DefCell(1, row);
    };
    if (dg->curKind == lKind::lMhko) {
        TMhkoLine* m = dg->curM;
        // Stations can be changed, inserted and deleted on the profile's current ground line
        // alone. On the others just height and slope are writable, as the sections are shared
        // between the lines.
        const bool current = Lse && Lse->Fys() == m;
        dg->EditCells = true;
        dg->AllowInsDel = current;
        for (int32_t c = 1; c < dg->ColCount(); ++c)
            dg->ColRW[static_cast<size_t>(c)] = current || c == dg->cH || c == dg->cKlish;
        dg->SetEnableInsDel(current);
        const int32_t n = static_cast<int32_t>(m->Points.Count());
        if (n > 0) {
            dg->SetRowCount(n + 1);
            for (int32_t r = 1; r <= n; ++r) {
                dg->SetCell(0, r, r);
                const bool hasStation = r - 1 < Lse->SectionsCount();
                dg->SetCell(dg->cName, r, hasStation ? Lse->Sections[r - 1]->Name.str() : std::string());
                dg->SetCell(dg->cXth, r, (hasStation ? Lse->Sections[r - 1]->x : 0.0) + start);
                // A station without ground shows no height (its point holds
                // the last one before it, or 0), nor a slope to or from it.
                if (m->Points[r - 1]->Valid)
                    dg->SetCell(dg->cH, r, m->Points[r - 1]->y);
                else
                    dg->SetNoValue(dg->cH, r);
                // Each row is measured from the one above, so the rows are filled and refreshed
                // from the top down.
                dg->RefreshRow(dg->cXth, r);
            }
        }
        place();
    } else if (dg->curKind == lKind::lPoly) {
        TPolyLine* p = dg->curP;
        dg->EditCells = true;
        dg->AllowInsDel = true;
        dg->SetEnableInsDel(true);
        for (int32_t c = 1; c < dg->ColCount(); ++c)
            dg->ColRW[static_cast<size_t>(c)] = true;
        const int32_t n = static_cast<int32_t>(p->PIList.Count());
        if (n > 0) {
            dg->SetRowCount(n + 1);
            for (int32_t r = 1; r <= n; ++r) {
                const TLsePolyPI* pi = p->PIList[r - 1];
                dg->SetCell(dg->cXth, r, pi->x + start);
                dg->SetCell(dg->cH, r, pi->y);
                dg->SetCell(dg->cR, r, pi->Radius());
                dg->RefreshRow(dg->cXth, r);
            }
        }
        place();
    } else {
        dg->EditCells = false;
        dg->AllowInsDel = false;
        dg->SetEnableInsDel(false);
        dg->SetRowCount(2);
        for (int32_t c = 1; c < dg->ColCount(); ++c)
            dg->EmptyCell(c, 1);
        dg->DefCell(1, 1);
    }
    // The cells' write flags follow the columns.
    for (int32_t r = 1; r < dg->RowCount(); ++r)
        for (int32_t c = 1; c < dg->ColCount(); ++c)
            dg->SetCells(c, r, dg->Cells(c, r));
    // Selecting the cell again sets the edit triggers by the write flags that have just changed.
    dg->mSelectCell(dg->pCol, dg->pRow);
}

// Guards the commands that would reload or replace the grid while a cell editor is open. It warns,
// gives the focus back and returns true, and the caller then has to stop.
bool TL_EditLineForm::CellInEdit()
{
    if (!dg || !dg->Editing())
        return false;
    ShowMessageBox(TranslateText(CellInEditText), TMsgKind::Warning);
    if (QWidget* editor = dg->focusWidget())
        editor->setFocus();
    return true;
}

// AskName, when set, takes the place of the dialog. A refusal there empties Value, so callers must
// go by the result before using the name.
bool TL_EditLineForm::AskLineName(std::string& Value, const std::string& Caption, const std::string& Label)
{
    if (AskName) {
        if (AskName(Value, Caption, Label))
            return true;
        Value.clear();
        return false;
    }
    return GetTypNameDialog(Value, Caption, Label, this);
}

void TL_EditLineForm::BtnAddMhkoClick()
{
    if (CellInEdit() || !Lse)
        return;
    std::string name;
    if (!AskLineName(name, TranslateText("Νέο έδαφος"), TranslateText("Όνομα εδάφους")))
        return;
    dg->ClearGridRows();
    // The current ground is fetched before the new line exists. Its heights are then copied point
    // by point, so the new line starts with as many points as the old one.
    TMhkoLine* current = Lse->Fys();
    TMhkoLine* line = Lse->NewMLine();
    line->Props.Name = name;
    if (current && Lse->SectionsCount() > 0)
        for (int64_t i = 0; i < current->Points.Count(); ++i)
            line->Addpoint(-1, current->Points[i]->y, true);
    line->SetLimitsInvalidated(true);
    line->ReCalcLimits();
    if (TUndo* undo = Lse->GetUndo()) {
        undo->NewBlock(TranslateText("Νέα γραμμή εδάφους"));
        undo->AddAction(atCreated, line);
        undo->BlockDone();
    }
    Lse->Change();
    if (aGrx) {
        // Selecting the new line makes it the view's current item, which FillLineCombo looks for.
        // FMadeLine serves the same purpose when there is no view.
        aGrx->ClearSelected();
        line->SelectItem();
    }
    FMadeLine = line;
    FillLineCombo();
    FillGrid();
}

void TL_EditLineForm::btnAddPolyClick()
{
    if (CellInEdit() || !Lse)
        return;
    std::string name;
    if (!AskLineName(name, TranslateText("Νέα πολυγωνική"), TranslateText("Όνομα πολυγωνικής")))
        return;
    TPolyLine* line = Lse->NewPLine();
    // A polygon carries one set of properties for its vertices and one for its curve, and both
    // start with the same name. The combo box shows the first.
    line->KoryfesProps.Name = name;
    line->CurveProps.Name = name;
    if (TUndo* undo = Lse->GetUndo()) {
        undo->NewBlock(TranslateText("Νέα πολυγωνική"));
        undo->AddAction(atCreated, line);
        undo->BlockDone();
    }
    Lse->Change();
    if (aGrx) {
        aGrx->ClearSelected();
        line->SelectItem();
    }
    FMadeLine = line;
    FillLineCombo();
    FillGrid();
}

void TL_EditLineForm::BtnRenameClick()
{
    if (!Lse || ComboIndex < 0 || ComboIndex >= static_cast<int>(ComboLines.size()))
        return;
    TGrxItem* item = ComboLines[static_cast<size_t>(ComboIndex)];
    auto* m = dynamic_cast<TMhkoLine*>(item);
    auto* p = dynamic_cast<TPolyLine*>(item);
    // ComboLines holds ground lines and polygons and nothing else, so p is not null when m is.
    // stored refers to the name inside the line itself, which is why it is assigned after the undo
    // step has recorded the line.
    std::string& stored = m ? m->Props.Name : p->KoryfesProps.Name;
    const std::string format = TranslateText(m ? "Όνομα εδάφους \"%s\"" : "Όνομα πολυγωνικής \"%s\"");
    std::string label = format;
    if (const size_t at = label.find("%s"); at != std::string::npos)
        label.replace(at, 2, stored);
    std::string name = stored;
    if (!AskLineName(name, TranslateText("Αλλαγή ονόματος"), label))
        return;
    if (TUndo* undo = Lse->GetUndo()) {
        undo->NewBlock(TranslateText("Αλλαγή ονόματος"));
        undo->AddAction(atModified, item);
        undo->BlockDone();
    }
    stored = name;
    Lse->Change();
    ComboBox1->setItemText(ComboIndex, QString::fromStdString(ShownLineName(name)));
    ComboBox1->setCurrentIndex(ComboIndex);
}

void TL_EditLineForm::ComboBox1Change(int Index)
{
    // The combo box already shows the new choice at this point, so a refusal must set it back to
    // ComboIndex, the line the grid still holds.
    if (CellInEdit()) {
        ComboBox1->setCurrentIndex(ComboIndex);
        return;
    }
    if (Index < 0 || Index >= static_cast<int>(ComboLines.size()))
        return;
    // Pending edits are written while the grid is still bound to the old line; after ShowLine they
    // would go to the new one.
    if (dg->HasChanged) {
        dg->UpdateLines(dg->pRow);
        dg->UpdateGrx(dg->pRow);
    }
    TGrxItem* line = ComboLines[static_cast<size_t>(Index)];
    ShowLine(line, 0);
    SelectAlone(line, dg->LineCount());
    ComboIndex = Index;
    FillGrid();
}

void TL_EditLineForm::BtnDyClick()
{
    if (CellInEdit() || dg->curKind == lKind::lNone)
        return;
    // The grid counts its heading row and column, Qt does not, hence one less for each. Events are
    // processed and the row is written before the shift reads the model.
    dg->setCurrentCell(dg->pRow - 1, dg->pCol - 1);
    QCoreApplication::processEvents();
    dg->UpdateLines(dg->pRow);
    const int32_t col = dg->pCol, row = dg->pRow;
    dg->DefCell(1, 1);
    const bool ground = dg->curKind == lKind::lMhko;
    const int32_t n = dg->LineCount();
    // These are the model's stations, without the start kilometre: with a start of 1000, the
    // grid's 1020 is 20 here. The range typed by the user is compared with these values.
    auto stationOf = [&](int32_t i) {
        if (ground)
            return i < Lse->SectionsCount() ? Lse->Sections[i]->x : 0.0;
        return dg->curP->PIList[i]->x;
    };
    // The suggested range covers the whole line, from its first station to its last, with a shift
    // of 1.
    std::array<std::string, 3> values{"1", n > 0 ? NumberText(stationOf(0)) : "0",
                                      n > 0 ? NumberText(stationOf(n - 1)) : "0"};
    const std::array<std::string, 3> labels{TranslateText("Μετατόπιση γραμμής κατά Δh"),
                                            TranslateText("Από Χ.Θ."), TranslateText("Έως Χ.Θ.")};
    const std::string caption = TranslateText(ground ? "Μετατόπιση εδάφους" : "Μετατόπιση πολυγωνικής");
    bool ok = false;
    if (AskShift) {
        ok = AskShift(caption, labels, values);
    } else {
        QDialog box(this);
        box.setWindowTitle(QString::fromStdString(caption));
        auto* form = new QFormLayout(&box);
        std::array<QLineEdit*, 3> edits{};
        for (size_t k = 0; k < 3; ++k) {
            edits[k] = new QLineEdit(QString::fromStdString(values[k]), &box);
            form->addRow(QString::fromStdString(labels[k]), edits[k]);
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
        ok = box.exec() == QDialog::Accepted;
        for (size_t k = 0; k < 3; ++k)
            values[k] = edits[k]->text().toStdString();
    }
    if (ok && n > 0) {
        std::array<double, 3> v{};
        // The value 3 means that all three texts could be read. The loop stops at the first that
        // could not, so the message names that one.
        size_t bad = 3;
        for (size_t k = 0; k < 3 && bad == 3; ++k)
            if (!TryReadNumber(Trimmed(values[k]), v[k]))
                bad = k;
        if (bad < 3) {
            ShowMessageBox("'" + values[bad] + "' is not a valid floating point value", TMsgKind::Error);
        } else {
            const double dh = v[0], from = v[1];
            double to = v[2];
            // An end typed with rounding still takes in the last station: for 123.456, a typed
            // 123.45 is 0.006 away and is raised to it.
            if (std::fabs(to - stationOf(n - 1)) <= 0.01)
                to = stationOf(n - 1);
            // A station without ground has no height to shift: it stays
            // without ground.
            const auto shifts = [&](int32_t i) {
                return stationOf(i) >= from && stationOf(i) <= to && (!ground || dg->curM->Points[i]->Valid);
            };
            // If no station lies in the range, or the shift is 0, there is no undo step and the
            // profile is not marked changed.
            bool any = false;
            for (int32_t i = 0; i < n && !any; ++i)
                any = shifts(i);
            if (any && dh != 0) {
                if (TUndo* undo = Lse->GetUndo()) {
                    undo->NewBlock(caption);
                    undo->AddAction(atModified, ground ? static_cast<TCloneable*>(&Lse->StationsState)
                                                       : static_cast<TCloneable*>(dg->curP));
                    undo->BlockDone();
                }
                for (int32_t i = 0; i < n; ++i) {
                    if (!shifts(i))
                        continue;
                    if (ground)
                        dg->curM->SetPointY(i, dg->curM->Points[i]->y + dh);
                    else
                        dg->curP->SetPIY(i, dg->curP->PIList[i]->y + dh);
                }
                if (ground) {
                    dg->curM->SetLimitsInvalidated(true);
                    dg->curM->ReCalcLimits();
                }
                Lse->Change();
            }
        }
    }
    // The grid is reloaded after a cancel too, which takes it off the first cell. The former cell
    // is then selected again, held within the rows and columns there are now.
    FillGrid();
    dg->DefCell(std::min(col, dg->ColCount() - 1), std::min(row, dg->RowCount() - 1));
    RedrawView();
}

// close leads through reject to done, so this button passes the same check as the window's own
// close button.
void TL_EditLineForm::Button1Click() { close(); }

void TL_EditLineForm::chbMoveNextClick()
{
    if (dg)
        dg->MoveAllNext = chbMoveNext->isChecked();
}

// False keeps the dialog open while a cell is being edited. After changes the last row is written
// first, so that a line which has just become empty or non-empty is judged by its final state.
bool TL_EditLineForm::FormCloseQuery()
{
    if (CellInEdit())
        return false;
    if (!dg || !Lse)
        return true;
    if (dg->HasChanged) {
        dg->UpdateLines(dg->pRow);
        dg->UpdateGrx(dg->pRow);
        // Lines left empty go, through the history so that undo brings them
        // back.
        TUndo* undo = Lse->GetUndo();
        std::vector<TCloneable*> empty;
        for (const auto& l : Lse->MLines)
            if (l->Points.Empty())
                empty.push_back(l.get());
        for (const auto& l : Lse->PLines)
            if (l->PIList.Empty())
                empty.push_back(l.get());
        if (undo && !empty.empty()) {
            if (aGrx)
                aGrx->ClearSelected();
            undo->NewBlock(TranslateText("Επεξεργασία γραμμής"));
            // When no ground line with points is left, or no line of either kind, the stations'
            // state is recorded as well, ahead of the deletions and in the same undo block.
            if (static_cast<int64_t>(empty.size()) >= Lse->MLines.Count() + Lse->PLines.Count() ||
                std::all_of(Lse->MLines.begin(), Lse->MLines.end(), [](const auto& l) { return l->Points.Empty(); }))
                undo->AddAction(atModified, &Lse->StationsState);
            for (TCloneable* c : empty)
                undo->AddAction(atDeleted, c);
            undo->BlockDone();
        }
        Lse->FixMLines();
        Lse->FixPLines();
    }
    return true;
}

// Accepting, rejecting and closing the dialog all end here, so this one check covers them.
// Returning without calling the base leaves the dialog open.
void TL_EditLineForm::done(int r)
{
    if (!FormCloseQuery())
        return;
    QDialog::done(r);
}

// The modal run blocks until the dialog closes. The view is then asked for again and redrawn, so
// it shows the lines as they were left.
void RegisterEditLineCommand()
{
    auto run = [](TLseForm& Form) {
        if (!Form.Lse)
            return;
        TL_EditLineForm dialog(&Form);
        dialog.InitForm(Form.Lse, Form.LseGrx());
        Form.ShowModal(dialog);
        Form.UpdateControls();
        if (TGrxLse* grx = Form.LseGrx())
            grx->ChangeWorld();
    };
    LseCommands()["mi_EditCurves"] = run;
}

}  // namespace vialtro
