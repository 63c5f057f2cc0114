/*
 * Keeps a table of X, H and relative values in step with the points of curL, in both directions.
 * LineToGrid fills the rows from the line. A typed value goes through isCellValid, which stores it
 * and has RefreshRow recompute the row's other columns, and then UpdateLine writes X and H to the
 * point inside an undo step. HasChanged carries the outcome between these steps, so it is cleared
 * before a check and read right after it. Rows count from 1 below a title row 0, so row r stands
 * for point r - 1. The line and its points can vanish through undo, which is why LineAlive or
 * GetPoint is asked before they are touched.
 */
#include "sections/ui/dia_grid.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/sec_set.h"
#include "sections/section_line_geometry.h"
#include "sections/view/grx_dia.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/string_split.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>

#include <cmath>

namespace vialtro {

namespace {

constexpr uint32_t InterpolationColor = 0xFF0000;

// Value is meant for 96 dots per inch and grows in proportion: 18 becomes 27 at 144 dpi. Unscaled
// grids get Value as it is.
int32_t ScaledSize(int32_t Value, const QWidget& W, bool Scaled)
{
    return Scaled ? static_cast<int32_t>(std::lround(Value * W.logicalDpiX() / 96.0)) : Value;
}

}  // namespace

bool TypicalEditedFamily(int32_t fCode)
{
    return fCode == 1 || fCode == 6 || fCode == 8 || fCode == 13 || fCode == 14;
}

TCurve* SectionLineOf(const TDiatomh* Section, const TGrxItem* Item)
{
    if (!Section || !Item)
        return nullptr;
    for (int32_t i = 0; i < Section->Curves.Count(); ++i)
        if (static_cast<const TGrxItem*>(Section->Curves[i]) == Item)
            return Section->Curves[i];
    return nullptr;
}

// The order must match sKind, because ApplyKindChoice casts the combo's index straight to that
// enum.
const char* const* DiaKindTexts()
{
    static const char* const texts[] = {"Απ. Άξονα και Υψόμετρο", "Δx και Δh από προηγούμενο",
                                        "Δx και Κλίση  από προηγούμενο", "Δh και Κλίση  από προηγούμενο",
                                        "Μήκος και Κλίση  από προηγούμενο"};
    return texts;
}

TDiaGrid::TDiaGrid(QWidget* AOwner, bool Scaled) : TGridExtra(AOwner)
{
    // Seven columns exist here just long enough for the titles below to be set; FixSthles then
    // cuts the table to what curKind shows.
    SetColCount(7);
    SetRowCount(2);
    verticalHeader()->setDefaultSectionSize(ScaledSize(18, *this, Scaled));
    horizontalHeader()->setDefaultSectionSize(ScaledSize(80, *this, Scaled));
    verticalHeader()->setFixedWidth(ScaledSize(27, *this, Scaled));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int32_t c = 1; c < ColCount(); ++c) {
        ColKind[static_cast<size_t>(c)] = geCellKind::geReal;
        ColRW[static_cast<size_t>(c)] = true;
    }
    SetCells(1, 0, "X");
    SetCells(2, 0, "H");
    SetCells(3, 0, TranslateText("Δx"));
    SetCells(4, 0, TranslateText("Δh"));
    SetCells(5, 0, TranslateText("Μήκος"));
    SetCells(6, 0, TranslateText("Κλίση"));
    EqualSize = true;
    curKind = sXY;
    DefCell(1, 1);
    InitializeCols();
    FixSthles();
    SetInterpolationRow(-1);
    // The grid's exit: the focus went from the grid (or its in-place
    // editor) to a widget outside it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
        // A move between the grid and its in-place editor has both ends inside and is no exit. A
        // null Now counts as outside, so losing the focus to no widget at all also commits the
        // point.
        const bool wasIn = Old && (Old == this || isAncestorOf(Old));
        const bool isIn = Now && (Now == this || isAncestorOf(Now));
        if (wasIn && !isIn)
            mOnExit();
    });
}

TDiaGrid::~TDiaGrid() = default;

// Assigns column numbers by curKind. The two values the user types get columns 3 and 4, the two
// derived ones 5 and 6. With sDyKlish, for instance, Δh is column 3 and the slope 4, while Δx (5)
// and length (6) lie past the column count of 5. Code that uses these numbers must therefore
// compare them with ColCount() first.
void TDiaGrid::FixSthles()
{
    cX = 1;
    cY = 2;
    switch (curKind) {
    case sXY: cDx = 3, cDy = 4, cMhkos = 5, cKlish = 6; break;
    case sDxDy: cDx = 3, cDy = 4, cMhkos = 5, cKlish = 6; break;
    case sDxKlish: cDx = 3, cDy = 5, cMhkos = 6, cKlish = 4; break;
    case sDyKlish: cDx = 5, cDy = 3, cMhkos = 6, cKlish = 4; break;
    case sMhkosKlish: cDx = 5, cDy = 6, cMhkos = 3, cKlish = 4; break;
    }
    // Column 0 holds the row number, so X and H need 3 columns, and two relative values more make
    // 5.
    SetColCount(curKind == sXY ? 3 : 5);
    for (int32_t c = 1; c < ColCount(); ++c) {
        ColKind[static_cast<size_t>(c)] = geCellKind::geReal;
        ColRW[static_cast<size_t>(c)] = true;
    }
    SetCells(cX, 0, "X");
    SetCells(cY, 0, "H");
    auto title = [this](int32_t Col, const char* Text) {
        if (Col < ColCount())
            SetCells(Col, 0, TranslateText(Text));
    };
    title(cDx, "Δx");
    title(cDy, "Δh");
    title(cMhkos, "Μήκος");
    title(cKlish, "Κλίση");
    Decimals = DefaultEditDecimals;
}

// Looks curL up by address in the section's list without reading through it, so a pointer to a
// line already gone can be tested. With LineInSection false there is no list to ask, and a
// non-null curL counts as alive: the owner of that line must clear curL itself.
bool TDiaGrid::LineAlive() const
{
    if (!curL)
        return false;
    if (!LineInSection)
        return true;
    const TDiatomh* d = aSec ? aSec->Diatomh : nullptr;
    return d && d->Curves.IndexOf(curL) >= 0;
}

TSecPoint* TDiaGrid::GetPoint(int32_t Row) const
{
    if (Row < 1 || Row >= RowCount() || !LineAlive())
        return nullptr;
    // The stored pointer may be stale; it is just compared with the addresses of the line's
    // present points, never read through.
    auto* p = static_cast<TSecPoint*>(RowObject(Row));
    if (!p)
        return nullptr;
    // A point no longer in the line (undone, deleted elsewhere) is none.
    for (int32_t i = 0; i < curL->Count(); ++i)
        if (&curL->Point(i) == p)
            return p;
    return nullptr;
}

void TDiaGrid::SetPoint(int32_t Row, TSecPoint* Point)
{
    if (Row >= 1 && Row < RowCount())
        SetRowObject(Row, Point);
}

void TDiaGrid::SetRowColor(int32_t Row, uint32_t Color)
{
    if (Row < 1 || Row >= RowCount())
        return;
    for (int32_t c = 1; c < ColCount(); ++c)
        SetCellColor(c, Row, Color);
}

void TDiaGrid::SetInterpolationRow(int32_t Row)
{
    // The old row loses its colour before the index moves on, or it would stay blue. An index that
    // is out of range by now is ignored by SetRowColor.
    if (FInterpolationRow >= 1)
        SetRowColor(FInterpolationRow, 0);
    FInterpolationRow = Row >= 1 && Row < RowCount() ? Row : -1;
    if (FInterpolationRow >= 1)
        SetRowColor(FInterpolationRow, InterpolationColor);
    viewport()->update();
}

// Finds the height at x on the straight line through two neighbouring rows, by crossing that line
// with a vertical at x. An inner row uses the rows on either side: with (0, 10) above and (10, 12)
// below, x = 4 gives 10.8. The given y comes back when there are fewer than three rows or no
// finite crossing.
double TDiaGrid::YFromInterpolation(int32_t Row, double x, double y) const
{
    const int32_t n = RowCount() - 1;
    if (Row < 1 || Row > n || n < 3)
        return y;
    double x1, y1, x2, y2;
    // An end row has a neighbour on one side, so the segment through the two nearest rows is
    // prolonged far beyond the table's end.
    if (Row == 1) {
        x2 = GetCellR(cX, 3);
        y2 = GetCellR(cY, 3);
        ExtendSegment(x2, y2, GetCellR(cX, 2), GetCellR(cY, 2), 1e9, x1, y1);
    } else if (Row == n) {
        x1 = GetCellR(cX, n - 2);
        y1 = GetCellR(cY, n - 2);
        ExtendSegment(x1, y1, GetCellR(cX, n - 1), GetCellR(cY, n - 1), 1e9, x2, y2);
    } else {
        x1 = GetCellR(cX, Row - 1);
        y1 = GetCellR(cY, Row - 1);
        x2 = GetCellR(cX, Row + 1);
        y2 = GetCellR(cY, Row + 1);
    }
    double X = 0, Y = 0;
    bool found = false;
    int codeA = 0, codeB = 0;
    IntersectSegments(x1, y1, x2, y2, x, -1e9, x, 1e9, X, Y, found, codeA, codeB);
    return found && std::isfinite(Y) ? Y : y;
}

// Col names the cell that changed and so decides the direction. A relative column moves the point;
// with another column X and H stand and the relative values are derived from them. In sDxDy, with
// the previous point at (10, 100), typing Δx = 5 beside Δh = 1 gives (15, 101). Row 1 has no
// previous point and is left as it is.
void TDiaGrid::RefreshRow(int32_t Col, int32_t Row)
{
    if (Row < 2 || Row >= RowCount())
        return;
    const double Xp = GetCellR(cX, Row - 1), Hp = GetCellR(cY, Row - 1);
    double X = GetCellR(cX, Row), H = GetCellR(cY, Row);
    auto value = [this, Row](int32_t C) { return C < ColCount() ? GetCellR(C, Row) : 0.0; };
    double dx = value(cDx), dh = value(cDy), len = value(cMhkos), slope = value(cKlish);

    bool relative = false;
    switch (curKind) {
    case sXY: break;
    case sDxDy: relative = Col == cDx || Col == cDy; break;
    case sDxKlish: relative = Col == cDx || Col == cKlish; break;
    case sDyKlish: relative = Col == cDy || Col == cKlish; break;
    case sMhkosKlish: relative = Col == cMhkos || Col == cKlish; break;
    }
    auto fromPoint = [&] {
        dx = X - Xp;
        dh = H - Hp;
        SlopePercent(Xp, Hp, X, H, slope);
        len = DistanceXY(Xp, Hp, X, H);
        // The sign of the length tells the direction: going from X 10 to X 7 at the same height
        // gives -3.
        if (X < Xp)
            len = -len;
    };
    if (relative) {
        switch (curKind) {
        case sDxDy: X = Xp + dx, H = Hp + dh; break;
        case sDxKlish: PointBySlopeAndRun(Xp, Hp, slope, dx, X, H); break;
        case sDyKlish: PointBySlopeAndRise(Xp, Hp, slope, dh, X, H); break;
        case sMhkosKlish: PointBySlopeAndLength(Xp, Hp, slope, len, X, H); break;
        case sXY: break;
        }
        // A definition without a finite result falls back on the X and H still in the cells, so
        // neither infinity nor NaN is written there.
        if (!std::isfinite(X) || !std::isfinite(H)) {
            X = GetCellR(cX, Row);
            H = GetCellR(cY, Row);
        }
        const double keepSlope = slope;
        fromPoint();
        // The typed slope stays as typed where the point lies on it.
        if (curKind != sDxDy)
            slope = keepSlope;
    } else {
        fromPoint();
    }
    // A blue row slides along its neighbours' line: a new X or Δx brings a new H. A change in
    // another column sets the height by hand, which ends the interpolation.
    if (Row == FInterpolationRow) {
        if (Col == cX || Col == cDx) {
            H = YFromInterpolation(Row, X, H);
            fromPoint();
        } else {
            SetInterpolationRow(-1);
        }
    } else if (Row == pRow && FInterpolationRow != -1) {
        SetInterpolationRow(-1);
    }
    SetCell(cX, Row, X);
    SetCell(cY, Row, H);
    if (curKind == sXY)
        return;
    auto put = [this, Row](int32_t C, double V) {
        if (C < ColCount())
            SetCell(C, Row, V);
    };
    put(cDx, dx);
    put(cDy, dh);
    put(cMhkos, len);
    put(cKlish, slope);
}

// Checks the cell's text and, when it is a new number, also stores it and recomputes the row. Text
// still in an open editor must be copied into the cell beforehand. False means the cell may not be
// left; HasChanged tells the caller whether UpdateLine has something to write.
bool TDiaGrid::isCellValid(int32_t ACol, int32_t ARow)
{
    if (ACol < 1 || ARow < 1 || ACol >= ColCount() || ARow >= RowCount() ||
        ColKind[static_cast<size_t>(ACol)] != geCellKind::geReal)
        return TGridExtra::isCellValid(ACol, ARow);
    HasChanged = false;
    const std::string text = Cells(ACol, ARow);
    std::string stored;
    GetCell(ACol, ARow, stored);
    if (text == stored)
        return true;
    // A lone sign or point, or nothing, is no number yet: the text the cell had when it was
    // entered comes back and the move is refused.
    if (text == "+" || text == "-" || text == "." || text.empty()) {
        SetCells(ACol, ARow, LastGoodS);
        return false;
    }
    double v = 0;
    if (!TryReadNumber(text, v) || !std::isfinite(v))
        return false;
    // The value the cell holds, in other words ("0" for "0.000", or the
    // shown rounding of a longer value), changes nothing.
    double held = 0, shown = 0;
    GetCell(ACol, ARow, held);
    if (v == held || (TryReadNumber(stored, shown) && v == shown)) {
        SetCells(ACol, ARow, stored);
        return true;
    }
    SetCell(ACol, ARow, v);
    HasChanged = true;
    // The next row measures its relative values from this one, so it is refreshed too. Passing cX
    // keeps that row's own X and H: later points do not shift along with this one.
    RefreshRow(ACol, ARow);
    if (ARow + 1 < RowCount())
        RefreshRow(cX, ARow + 1);
    return true;
}

// FOpenedUndo remembers whether a block was really opened, so StopUndo closes none that was
// skipped for want of a host or a live line. One flag serves, so these pairs must not be nested.
void TDiaGrid::StartUndo(const char* Caption)
{
    FOpenedUndo = false;
    if (!aCForm || !LineAlive())
        return;
    aCForm->StartDiaUndo(TranslateTextFmt(Caption, {curL->GetNameId()}));
    FOpenedUndo = true;
}

void TDiaGrid::StopUndo()
{
    if (FOpenedUndo && aCForm) {
        // Told before the block closes, so that what the host does in response belongs to the same
        // undo step.
        if (LineInSection)
            aCForm->SectionLinesChanged();
        aCForm->StopUndo();
    }
    FOpenedUndo = false;
}

void TDiaGrid::LineChanged()
{
    if (OnLineChanged)
        OnLineChanged();
}

// Takes X and H from the cells whichever column was typed, so RefreshRow must have run for the row
// first.
void TDiaGrid::UpdateLine(int32_t Row)
{
    if (!WithUpdateLine || !LineAlive())
        return;
    TSecPoint* p = GetPoint(Row);
    // Only a change of the row changes the section, and all of it inside
    // its undo step: a typical section's line edited by hand makes the
    // section one by points, and Undo makes it typical again.
    if (!p || !HasChanged)
        return;
    StartUndo("Αλλαγή σημείου \"%s\"");
    LeaveTypical();
    p->SetX(GetCellR(cX, Row));
    p->SetY(GetCellR(cY, Row));
    StopUndo();
}

// Call it between StartUndo and StopUndo. MeTypikh drops to 0 at the first edit, so further edits
// find nothing left to switch.
void TDiaGrid::LeaveTypical()
{
    TDiatomh* d = aSec ? aSec->Diatomh : nullptr;
    if (d && d->MeTypikh != 0 && LineAlive() && TypicalEditedFamily(curL->fCode)) {
        d->MeTypikh = 0;
        if (aCForm)
            aCForm->ComputeWithPoints();
    }
}

void TDiaGrid::UpdateGrx(int32_t Row)
{
    // Kept even without a view, because LineToGrid reads curI to find the row to return to. Row 3
    // gives point 2.
    curI = Row - 1;
    if (!aGrx)
        return;
    if (LineAlive() && curI >= 0 && curI < curL->Count()) {
        aGrx->ClearSelected();
        curL->SelectItem();
        aGrx->SetCurrentItem(curL);
        aGrx->CurrentData.Count = curL->Count();
        aGrx->CurrentData.Item = curI;
        aGrx->ChangeWorld();
        if (aCForm)
            aCForm->UpdatePnInfo(curI);
    } else {
        aGrx->ClearSelected();
    }
}

void TDiaGrid::FlushPoint()
{
    // The cell is flushed first, since UpdateLine reads the cells and not the editor.
    FlushCell();
    if (Editing())
        if (QWidget* editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    UpdateLine(pRow);
    UpdateGrx(pRow);
    LineChanged();
}

// Runs while pCol and pRow still name the cell being left: that cell is checked and written to the
// line before they take the new position. Returning false refuses the move.
bool TDiaGrid::mSelectCell(int32_t ACol, int32_t ARow)
{
    if (Editing())
        SetCells(pCol, pRow, EditorText());
    HasChanged = false;
    if (!isCellValid(pCol, pRow))
        return false;
    if (HasChanged) {
        UpdateLine(pRow);
        FTypedRow = pRow;
    }
    if (pRow == FInterpolationRow && ARow != pRow)
        SetInterpolationRow(-1);
    if (ARow != pRow)
        FTypedRow = -1;
    pRow = ARow;
    pCol = ACol;
    if (!FFilling)
        UpdateGrx(ARow);
    // Kept as the text isCellValid restores if the entry is left half typed.
    LastGoodS = Cells(ACol, ARow);
    if (ACol < ColCount() && ColRW[static_cast<size_t>(ACol)] && curL && EditCells)
        setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed);
    else
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (!FFilling)
        LineChanged();
    return true;
}

// Gives the new row a place from its neighbours, then adds the matching point to the line. The
// cells come first because NewPoint takes its coordinates from them.
bool TDiaGrid::mInsertRow(int32_t aRow)
{
    if (!EditCells || !EnableInsDel())
        return false;
    // Both this and the interpolation row are read before the base class inserts, as mSelectCell
    // clears the blue row when the cursor leaves it.
    const bool alive = LineAlive();
    const bool hadPoints = alive && curL->Count() > 0;
    const int32_t oldInterpolation = FInterpolationRow;
    if (!TGridExtra::mInsertRow(aRow))
        return false;
    FTypedRow = -1;
    // The rows from aRow on moved one down, the blue one with them.
    FInterpolationRow = oldInterpolation >= aRow ? oldInterpolation + 1 : oldInterpolation;
    const int32_t r = aRow, n = RowCount() - 1;
    auto X = [this](int32_t Row) { return GetCellR(cX, Row); };
    auto H = [this](int32_t Row) { return GetCellR(cY, Row); };
    if (r == 1) {
        if (n - 1 >= 2) {
            // The first step is repeated to the left: rows at (10, 100) and (15, 101) give X = 5
            // and H = 99. The height is worked out here because RefreshRow does nothing for row 1.
            const double x = X(2) - std::fabs(X(2) - X(3));
            SetCell(cX, 1, x);
            SetCell(cY, 1, H(2));
            SetInterpolationRow(1);
            SetCell(cY, 1, YFromInterpolation(1, x, H(2)));
        } else {
            // One row after it: one metre to the left at its height.
            SetCell(cX, 1, X(2) - 1);
            SetCell(cY, 1, H(2));
        }
        RefreshRow(cX, 1);
        RefreshRow(cX, 2);
    } else if (r < n) {
        // Before an ordinary point the new row starts at the midpoint: between (0, 10) and (4, 12)
        // it is (2, 11). Before another type of point it stays unset for the user to fill in.
        TSecPoint* next = GetPoint(r + 1);
        if (next && next->Typos() == spPoint) {
            SetInterpolationRow(r);
            SetCell(cX, r, (X(r - 1) + X(r + 1)) / 2);
            SetCell(cY, r, (H(r - 1) + H(r + 1)) / 2);
        } else {
            SetCell(cX, r, SecPointUnset);
            SetCell(cY, r, SecPointUnset);
        }
        RefreshRow(cX, r);
        RefreshRow(cX, r + 1);
    } else {
        if (r - 1 == 1) {
            SetCell(cX, r, X(r - 1) + 1);
            SetCell(cY, r, H(r - 1));
            RefreshRow(cY, r);
        } else {
            // The row must be marked before RefreshRow below, which then replaces the provisional
            // height 0 by the extrapolated one. After (0, 10) and (5, 11) the new row becomes (10,
            // 12).
            SetInterpolationRow(r);
            SetCell(cX, r, X(r - 1) + std::fabs(X(r - 2) - X(r - 1)));
            SetCell(cY, r, 0.0);
        }
        RefreshRow(cX, r);
    }
    if (alive) {
        // The typed row goes in first, so the line already has a point when the inserted row's
        // follows. Each has its own undo step, so one Undo takes back just the inserted point.
        if (!hadPoints) {
            // The row the user filled in the empty line is its first point.
            const int32_t typed = r == 1 ? 2 : r - 1;
            StartUndo("Νέο σημείο \"%s\"");
            LeaveTypical();
            SetPoint(typed, curL->NewPoint(-1, spPoint, X(typed), H(typed), 0));
            StopUndo();
        }
        StartUndo("Νέο σημείο \"%s\"");
        LeaveTypical();
        SetPoint(r, curL->NewPoint(r - 1, spPoint, X(r), H(r), 0));
        StopUndo();
    }
    // The point was created with the row's values; a leftover true would make UpdateLine open
    // another undo step for nothing.
    HasChanged = false;
    UpdateLine(r);
    UpdateGrx(r);
    LineChanged();
    return true;
}

// Removes the point from the line first and the row afterwards, while row and point still
// correspond.
void TDiaGrid::mDeleteRow(int32_t aRow)
{
    if (!EditCells || !EnableInsDel())
        return;
    if (Editing())
        FlushCell();
    FTypedRow = -1;
    if (TSecPoint* p = GetPoint(aRow)) {
        // Unlinked before the deletion, so the row does not keep the address of a point that is
        // gone.
        SetPoint(aRow, nullptr);
        for (int32_t i = 0; i < curL->Count(); ++i)
            if (&curL->Point(i) == p) {
                StartUndo("Διαγραφή σημείου \"%s\"");
                LeaveTypical();
                curL->DeletePoint(i);
                StopUndo();
                break;
            }
    }
    if (aRow == FInterpolationRow)
        SetInterpolationRow(-1);
    const bool single = RowCount() == 2;
    TGridExtra::mDeleteRow(aRow);
    if (!single && FInterpolationRow > aRow)
        --FInterpolationRow;
    // The row that moved up into the gap, or the new last row if the last was deleted: with five
    // rows, deleting row 5 gives f = 4. Its relative values now refer to a different previous
    // point, hence the refresh; its X and H stay.
    const int32_t f = std::min(aRow, RowCount() - 1);
    HasChanged = false;
    RefreshRow(cX, f);
    UpdateLine(f);
    UpdateGrx(f);
    LineChanged();
}

void TDiaGrid::keyPressEvent(QKeyEvent* E)
{
    const int key = E->key();
    // Qt counts the cells from 0 without titles, the grid from 1 beside its title row and column.
    const int32_t col = currentColumn() + 1, row = currentRow() + 1;
    if (!EditCells || (key != Qt::Key_Return && key != Qt::Key_Enter) || col != ColCount() - 1 ||
        row != RowCount() - 1 || row != pRow || col != pCol)
        return TGridExtra::keyPressEvent(E);
    // The last cell is taken first, as leaving it would take it.
    if (Editing())
        SetCells(pCol, pRow, EditorText());
    HasChanged = false;
    if (!isCellValid(pCol, pRow)) {
        edit(currentIndex());
        return;
    }
    if (HasChanged) {
        UpdateLine(pRow);
        FTypedRow = pRow;
    }
    // The change is already in the line; clearing the flag keeps it from being written twice.
    HasChanged = false;
    if (FTypedRow == row)
        return TGridExtra::keyPressEvent(E);
    // In Qt's numbering this is the first data column of the same row.
    setCurrentCell(row - 1, 0);
}

// Also serves after a change of curKind or of the line itself. Both flags stay set until the last
// DefCell, so filling neither writes to the line nor moves the view's selection.
void TDiaGrid::LineToGrid()
{
    FTypedRow = -1;
    // The cursor moves of the refill are not the user's: the view keeps its
    // selected point.
    FFilling = true;
    WithUpdateLine = false;
    if (LineAlive()) {
        TCurve* line = curL;
        const int32_t col = std::max(pCol, 1);
        const int32_t point = curI;
        SetInterpolationRow(-1);
        ClearGridRows();
        DefCell(1, 1);
        FixSthles();
        curI = point;
        EditCells = true;
        if (line->Count() > 0) {
            SetRowCount(line->Count() + 1);
            // Ascending order matters: RefreshRow reads the row above, which must already hold its
            // X and H.
            for (int32_t i = 0; i < line->Count(); ++i) {
                const int32_t r = i + 1;
                SetCell(0, r, r);
                SetCell(cX, r, line->GetX(i));
                SetCell(cY, r, line->GetY(i));
                SetPoint(r, &line->Point(i));
                RefreshRow(cX, r);
            }
            // Holds the old position within the new table: curI = -1 gives row 1, and a point past
            // the end gives the last row. The column is limited likewise, from 4 to 2 when the
            // kind becomes sXY.
            const int32_t row = std::clamp(point + 1, 1, RowCount() - 1);
            DefCell(std::min(col, ColCount() - 1), row);
        }
    } else {
        // The line is gone, so its address is forgotten and later calls stop at the null test.
        curL = nullptr;
        DefCell(1, 1);
        ClearGridRows();
        FixSthles();
        EditCells = false;
        SetRowCount(2);
        for (int32_t c = 1; c < ColCount(); ++c)
            EmptyCell(c, 1);
        SetPoint(1, nullptr);
    }
    WithUpdateLine = true;
    FFilling = false;
}

void TDiaGrid::ApplyKindChoice(QComboBox* Kinds)
{
    int idx = Kinds->currentIndex();
    // An empty selection (-1) lands here too; the combo is set along with idx so that it shows the
    // kind in use.
    if (idx < 0 || idx > 4) {
        Kinds->setCurrentIndex(0);
        idx = 0;
    }
    const auto kind = static_cast<sKind>(idx);
    if (kind != curKind) {
        // Set before the refill, because FixSthles and RefreshRow inside LineToGrid lay out and
        // compute the columns by curKind.
        curKind = kind;
        LineToGrid();
        InitializeCols();
    }
}

}  // namespace vialtro
