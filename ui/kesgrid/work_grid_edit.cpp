// The sheet's keys, its in-place editor, and copy, cut and the five pastes
// between ranges of the grid (the platform clipboard is not involved: a
// paste copies the framed cells as they are at the moment of pasting).
#include "ui/kesgrid/work_grid.h"

#include "core/message_box.h"
#include "core/translate.h"

#include <QKeyEvent>

namespace vialtro::kesgrid {

namespace {

// The paste messages by their code.
const char* const PasteMessages[8] = {
    "",
    "Ο προορισμός δεν έχει το ίδιο μέγεθος",
    "Δεν μπορεί να αλλάξει μέρος ενός συγχωνευμένου κελιού",
    "Ο προορισμός πρέπει να είναι μεγαλύτερος",
    "Δεν μπορεί να γίνει μετακίνηση μέσα στην επιλογή",
    "Η μετακίνηση μπορεί να γίνει μόνο οριζόντια ή κατακόρυφα",
    "Δεν μπορεί να μετακινηθεί μέρος της επιλογής",
    "Δεν έχει επιλεγεί τμήμα για επικόλληση",
};

bool Overlap(const TCellRect& a, const TCellRect& b)
{
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

bool IsEmptyRect(const TCellRect& r) { return r.Left > r.Right || r.Top > r.Bottom; }

}  // namespace

// ------------------------------------------------------------------ editor

TInplaceEdit::TInplaceEdit(TWorkGrid& grid) : QLineEdit(grid.viewport()), FGrid(grid)
{
    setFrame(false);
}

void TInplaceEdit::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FGrid.HandleKey(e);
        return;
    case Qt::Key_Tab:
        if (!(mods & Qt::AltModifier)) {
            FGrid.HandleKey(e);
            return;
        }
        break;
    case Qt::Key_Insert:
        if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            FGrid.HandleKey(e);
            return;
        }
        break;
    case Qt::Key_Delete:
        if (mods & Qt::ControlModifier) {
            FGrid.HandleKey(e);
            return;
        }
        break;
    case Qt::Key_Z:
        if ((mods & Qt::ControlModifier) && !(mods & (Qt::ShiftModifier | Qt::AltModifier))) {
            FGrid.HandleKey(e);
            return;
        }
        break;
    case Qt::Key_F2:
        deselect();
        e->accept();
        return;
    default: break;
    }
    QLineEdit::keyPressEvent(e);
}

void TInplaceEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A context menu of the editor keeps the edit going.
    if (e->reason() != Qt::PopupFocusReason && !Detached)
        FGrid.EditorFocusLost();
}

bool TWorkGrid::EditorMode() const { return FInplaceEdit && FInplaceEdit->isVisible(); }

void TWorkGrid::LoadEditor()
{
    FInplaceCol = FCol;
    FInplaceRow = FRow;
    TCellData* cell = FCells->GetCellData(FCol, FRow);
    QRect rect = CellRect(FCol, FRow);
    if (cell->IsMultiCell()) {
        const TCellRect range = cell->MultiRect();
        rect = RangeRect(range);
        cell = FCells->GetCellData(range.Left, range.Top);
    }
    std::string text = cell->Text();
    std::string mask;
    if (OnGetEditMask)
        OnGetEditMask(*this, cell->MultiStartCol(), cell->MultiStartRow(), mask);
    if (OnGetEditText)
        OnGetEditText(*this, cell->MultiStartCol(), cell->MultiStartRow(), text);
    FInplaceEdit->setGeometry(rect.adjusted(0, 0, -1, -1));
    FInplaceEdit->setFont(font());
    // Reset, then the mask, then the text.
    FInplaceEdit->setInputMask(QString());
    FInplaceEdit->clear();
    FInplaceEdit->setMaxLength(32767);
    FInplaceEdit->setInputMask(QString::fromStdString(mask));
    FInplaceEdit->setText(QString::fromStdString(text));
    FInplaceEdit->selectAll();
    FInplaceEdit->show();
    FInplaceEdit->setFocus(Qt::OtherFocusReason);
}

void TWorkGrid::SetEditorMode(bool on)
{
    if (!(FOptions & wgoEditing))
        return;
    if (!on) {
        StoreEditorText();
        FreeEditor();
        return;
    }
    if (IsValidCell(FCol, FRow)) {
        TCellData* cell = FCells->GetCellData(FCol, FRow);
        FixOrigin(cell->MultiStartCol(), cell->MultiStartRow());
    }
    ClearCopyFrame();
    viewport()->update();
    if (!IsValidCell(FCol, FRow))
        return;
    if (!FInplaceEdit) {
        FInplaceEdit = new TInplaceEdit(*this);
    } else if (FInplaceCol != FCol || FInplaceRow != FRow) {
        StoreEditorText();
        FInplaceEdit->hide();
    }
    LoadEditor();
}

void TWorkGrid::StoreEditorText()
{
    if (!FInplaceEdit || !IsValidCell(FInplaceCol, FInplaceRow))
        return;
    TCellData* cell = FCells->GetCellData(FInplaceCol, FInplaceRow)->MultiStartCell();
    const int32_t c = cell->Col(), r = cell->Row();
    const std::string text = FInplaceEdit->text().toStdString();
    if (OnSetEditText)
        OnSetEditText(*this, c, r, text);
    // The listeners hear of the change once it is made.
    FCells->GetCellData(c, r)->SetText(text);
    if (OnChangeCells)
        OnChangeCells(*this, TCellRect{c, r, c, r});
    viewport()->update();
}

void TWorkGrid::FreeEditor()
{
    if (!FInplaceEdit)
        return;
    TInplaceEdit* editor = FInplaceEdit;
    // Detached first, so that its focus loss while hiding stores nothing.
    editor->Detached = true;
    FInplaceEdit = nullptr;
    FInplaceCol = 0;
    FInplaceRow = 0;
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->deleteLater();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

void TWorkGrid::EditorFocusLost()
{
    // The typed text is kept as Enter keeps it; only Escape drops it.
    if (FInplaceEdit)
        SetEditorMode(false);
}

void TWorkGrid::focusOutEvent(QFocusEvent* e)
{
    TGenGrid::focusOutEvent(e);
    CancelMode();
}

// -------------------------------------------------------------------- keys

bool TWorkGrid::StepMoving(int32_t& mc, int32_t& mr, int dc, int dr)
{
    bool movedAtAll = false;
    for (;;) {
        const TCellData* cell = FCells->GetCellData(mc, mr);
        const int32_t start = dc != 0 ? cell->MultiStartCol() : cell->MultiStartRow();
        if (!CanSelectCell(mc + dc, mr + dr))
            break;
        mc += dc;
        mr += dr;
        movedAtAll = true;
        const TCellData* next = FCells->GetCellData(mc, mr);
        if ((dc != 0 ? next->MultiStartCol() : next->MultiStartRow()) != start)
            break;
    }
    return movedAtAll;
}

void TWorkGrid::EnterMove()
{
    const TCellRect sel = FSelection;
    const bool single = sel.Left == sel.Right && sel.Top == sel.Bottom;
    const TCellData* selStart = FCells->StoredCell(sel.Left, sel.Top);
    const bool oneRange = selStart && selStart->IsMultiCell() && !selStart->IsCovered() &&
                          FCells->GetCellData(sel.Left, sel.Top)->MultiRect() == sel;
    const bool whole = single || oneRange;
    const TCellRect area = whole ? TCellRect{FFixedCols, FFixedRows, ColCount() - 1, RowCount() - 1} : sel;
    if (!IsValidCell(FCol, FRow) || IsEmptyRect(area))
        return;
    TCellData* cur = FCells->GetCellData(FCol, FRow);
    const int32_t sc = cur->MultiStartCol(), ec = cur->MultiEndCol(), er = cur->MultiEndRow();
    int32_t nc = 0, nr = 0;
    if (er < area.Bottom) {
        nc = sc;
        nr = er + 1;
    } else if (ec < area.Right) {
        nc = ec + 1;
        nr = area.Top;
    } else {
        nc = area.Left;
        nr = area.Top;
    }
    // Past the ranges that start in an earlier column; a sheet of merged
    // ranges is crossed at most once.
    for (int64_t guard = int64_t(ColCount()) * 2 + 2; guard > 0 && IsValidCell(nc, nr); --guard) {
        TCellData* cell = FCells->GetCellData(nc, nr);
        if (cell->MultiStartCol() >= nc)
            break;
        const int32_t end = cell->MultiEndRow();
        if (end < area.Bottom) {
            nr = end + 1;
        } else if (nc < area.Right) {
            ++nc;
            nr = area.Top;
        } else {
            nc = area.Left;
            nr = area.Top;
        }
    }
    if (nc == FCol && nr == FRow)
        return;
    int32_t startC = nc, startR = nr;
    if (IsValidCell(nc, nr)) {
        TCellData* cell = FCells->GetCellData(nc, nr);
        startC = cell->MultiStartCol();
        startR = cell->MultiStartRow();
    }
    bool allowed = true;
    if (OnSelectCell)
        OnSelectCell(*this, startC, startR, allowed);
    if (!allowed)
        return;
    if (CanSelectCell(nc, FRow))
        FCol = nc;
    if (CanSelectCell(FCol, nr))
        FRow = nr;
    FixOrigin(nc, nr);
    if (whole)
        CollapseSelection();
    viewport()->update();
}

void TWorkGrid::keyPressEvent(QKeyEvent* e) { HandleKey(e); }

void TWorkGrid::HandleKey(QKeyEvent* e)
{
    e->accept();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool shift = (mods & Qt::ShiftModifier) && (FOptions & wgoRangeSelect);
    const bool ctrl = mods & Qt::ControlModifier;
    const bool ctrlAlone = ctrl && !(mods & (Qt::ShiftModifier | Qt::AltModifier));
    if (FStatus != 0)
        return;
    int32_t mc = FCol, mr = FRow;
    if (shift) {
        mc = Col() == FSelection.Left ? FSelection.Right : FSelection.Left;
        mr = Row() == FSelection.Top ? FSelection.Bottom : FSelection.Top;
    }
    const int32_t oldC = mc, oldR = mr, oldLeft = FLeftCol, oldTop = FTopRow;
    bool moved = false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (EditorMode())
            SetEditorMode(false);
        if (!EditorMode())
            EnterMove();
        return;
    case Qt::Key_Escape:
        if (FInplaceEdit) {
            FreeEditor();
        } else {
            ClearCopyFrame();
            viewport()->update();
        }
        return;
    case Qt::Key_PageUp: PageUp(mr); break;
    case Qt::Key_PageDown: PageDown(mr); break;
    case Qt::Key_Home:
        if (ctrl)
            mr = FFixedRows;
        else
            mc = FFixedCols;
        break;
    case Qt::Key_End:
        if (ctrl)
            mr = RowCount() - 1;
        else
            mc = ColCount() - 1;
        break;
    case Qt::Key_Left:
        if (ctrl)
            PageLeft(mc);
        else
            StepMoving(mc, mr, -1, 0);
        break;
    case Qt::Key_Right:
        if (ctrl)
            PageRight(mc);
        else
            StepMoving(mc, mr, 1, 0);
        break;
    case Qt::Key_Up:
        if (ctrl)
            PageUp(mr);
        else
            StepMoving(mc, mr, 0, -1);
        break;
    case Qt::Key_Down:
        if (ctrl)
            PageDown(mr);
        else
            StepMoving(mc, mr, 0, 1);
        break;
    case Qt::Key_Z:
        // Ctrl+Z undoes; with Shift or Alt it does nothing.
        if (ctrlAlone)
            FUndo->Undo();
        if (ctrl)
            return;
        break;
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        if (ctrlAlone) {
            if (e->key() == Qt::Key_C)
                CopySelection();
            else if (e->key() == Qt::Key_X)
                CutSelection();
            else
                PasteSelection(cpPaste);
            viewport()->update();
            return;
        }
        break;
    case Qt::Key_F2: SetEditorMode(true); return;
    default: break;
    }
    moved = mc != oldC || mr != oldR || FLeftCol != oldLeft || FTopRow != oldTop;
    if (moved) {
        FixOrigin(mc, mr);
        UpdateScrollPositions();
        if (shift) {
            SetSelection(FCol, FRow, mc, mr);
        } else if (IsValidCell(mc, mr)) {
            TCellData* cell = FCells->GetCellData(mc, mr);
            const int32_t sc = cell->MultiStartCol(), sr = cell->MultiStartRow();
            bool allowed = true;
            if (OnSelectCell)
                OnSelectCell(*this, sc, sr, allowed);
            if (allowed)
                SetCurrentCell(sc, sr);
        }
        viewport()->update();
        return;
    }
    // Any printable character opens the editor with that character alone.
    const QString text = e->text();
    if (!ctrl && !text.isEmpty() && text[0].isPrint() && !EditorMode()) {
        SetEditorMode(true);
        if (FInplaceEdit) {
            FInplaceEdit->setText(text);
            FInplaceEdit->end(false);
        }
    }
}

// -------------------------------------------------------------- clipboard

void TWorkGrid::ClearCopyFrame()
{
    FSelection2 = {};
    FSelection2Type = -1;
}

void TWorkGrid::CopySelection() { SetCopyFrame(FSelection, 0); }
void TWorkGrid::CutSelection() { SetCopyFrame(FSelection, 1); }

bool TWorkGrid::CheckDestForCopy(const TCellRect& source, const TCellRect& dest, int kind) const
{
    const int32_t sw = source.Right - source.Left, sh = source.Bottom - source.Top;
    const int32_t dw = dest.Right - dest.Left, dh = dest.Bottom - dest.Top;
    if ((dest.Left != source.Left || dest.Top != source.Top) && dw == sw && dh == sh)
        return true;
    return kind == ckTile && (dw > sw || dh > sh);
}

bool TWorkGrid::CopyCells(const TCellRect& source, TCellRect& dest, int kind)
{
    TGridUndo* undo = FCells->Undo();
    if (undo)
        undo->BeginUndo(TranslateText("Αντιγραφή κελιών"));
    const bool accepted = CheckDestForCopy(source, dest, kind);
    if (accepted) {
        const int32_t sw = source.Right - source.Left + 1, sh = source.Bottom - source.Top + 1;
        if (kind == ckTile) {
            dest.Right -= (dest.Right - dest.Left + 1) % sw;
            dest.Bottom -= (dest.Bottom - dest.Top + 1) % sh;
        }
        for (int32_t j = 0; j <= dest.Bottom - dest.Top; ++j)
            for (int32_t i = 0; i <= dest.Right - dest.Left; ++i) {
                // Toward the right or downward the copy runs from the far end.
                int32_t sc = dest.Left < source.Left ? source.Left + i : source.Left + (dest.Right - dest.Left) - i;
                int32_t sr = dest.Top < source.Top ? source.Top + j : source.Top + (dest.Bottom - dest.Top) - j;
                const int32_t dc = sc + dest.Left - source.Left, dr = sr + dest.Top - source.Top;
                if (dc >= ColCount() || dr >= RowCount())
                    continue;
                if (kind == ckTile) {
                    sc = source.Left + (sc - source.Left) % sw;
                    sr = source.Top + (sr - source.Top) % sh;
                }
                if (!IsValidCell(sc, sr) || !IsValidCell(dc, dr))
                    continue;
                TCellData* src = FCells->GetCellData(sc, sr);
                if (kind == ckTile && src->IsMultiCell()) {
                    const int32_t endC = src->MultiEndCol() + dest.Left - source.Left + sw * ((dc - dest.Left) / sw);
                    const int32_t endR = src->MultiEndRow() + dest.Top - source.Top + sh * ((dr - dest.Top) / sh);
                    if (endC > dest.Right || endR > dest.Bottom) {
                        FCells->GetCellData(dc, dr)->UClear();
                        continue;
                    }
                }
                FCells->GetCellData(dc, dr)->CopyFrom(*src);
                if (kind == ckMove && !dest.Contains(sc, sr))
                    FCells->GetCellData(sc, sr)->UDelete();
            }
    }
    if (undo)
        undo->EndUndo();
    return accepted;
}

void TWorkGrid::ShiftCells(const TCellRect& band, bool cols)
{
    FCells->ForEachCell(band, [this, cols](TCellData& cell) {
        const int32_t c = cell.Col() + (cols ? FCB_Value : 0), r = cell.Row() + (cols ? 0 : FCB_Value);
        if (FCells->InStore(c, r))
            FCells->GetCellData(c, r)->CopyFrom(cell);
        cell.UMarkToDelete();
    });
}

int TWorkGrid::Paste(int mode, TCellRect& D)
{
    if (FSelection2Type == -1)
        return 7;
    const TCellRect S = FSelection2;
    D = FSelection;
    const TCellData* start = FCells->StoredCell(D.Left, D.Top);
    const bool oneCell = D.Left == D.Right && D.Top == D.Bottom;
    const bool oneRange = start && start->IsMultiCell() && !start->IsCovered() &&
                          FCells->GetCellData(D.Left, D.Top)->MultiRect() == D;
    if (oneCell || oneRange) {
        D.Right = D.Left + (S.Right - S.Left);
        D.Bottom = D.Top + (S.Bottom - S.Top);
    }
    auto done = [this](const TCellRect& resolved, const TCellRect& changed) {
        FCells->ResolveBorders(ClipToGrid(resolved), true, true, true, true);
        if (OnChangeCells)
            OnChangeCells(*this, ClipToGrid(changed));
    };
    switch (mode) {
    case cpPaste:
        if (!IsWholeRanges(D))
            return 2;
        if (!CopyCells(S, D, ckCopy))
            return 1;
        done(D, D);
        return 0;
    case cpMosaic:
        if (!IsWholeRanges(D))
            return 2;
        if (!CopyCells(S, D, ckTile))
            return 3;
        done(D, D);
        return 0;
    case cpSlide: {
        if (S.Contains(D.Left, D.Top))
            return 4;
        TCellRect A, B, moved;
        if (D.Left == S.Left) {
            const int32_t n = S.Bottom - S.Top + 1;
            if (D.Top < S.Top) {
                A = {D.Left, D.Top, D.Right, S.Top - 1};
                B = {D.Left, D.Top + n, D.Right, S.Top + n - 1};
                moved = {D.Left, D.Top, D.Right, D.Top + n - 1};
            } else {
                A = {D.Left, S.Bottom + 1, D.Right, D.Top - 1};
                B = {D.Left, S.Top, D.Right, D.Top - n - 1};
                moved = {D.Left, D.Top - n, D.Right, D.Top - 1};
            }
        } else if (D.Top == S.Top) {
            const int32_t n = S.Right - S.Left + 1;
            if (D.Left < S.Left) {
                A = {D.Left, D.Top, S.Left - 1, D.Bottom};
                B = {D.Left + n, D.Top, S.Left + n - 1, D.Bottom};
                moved = {D.Left, D.Top, D.Left + n - 1, D.Bottom};
            } else {
                A = {S.Right + 1, D.Top, D.Left - 1, D.Bottom};
                B = {S.Left, D.Top, D.Left - n - 1, D.Bottom};
                moved = {D.Left - n, D.Top, D.Left - 1, D.Bottom};
            }
        } else {
            return 5;
        }
        if (!IsEmptyRect(A) && !IsWholeRanges(A))
            return 2;
        std::unique_ptr<TCells> block = TCells::CreateFrom(*FCells, S, false);
        if (!IsEmptyRect(A)) {
            CopyCells(A, B, ckCopy);
            FCells->ResolveBorders(ClipToGrid(B), true, true, true, true);
        }
        for (int32_t j = 0; j < block->RowCount(); ++j)
            for (int32_t i = 0; i < block->ColCount(); ++i) {
                const int32_t c = moved.Left + i, r = moved.Top + j;
                if (!IsValidCell(c, r))
                    continue;
                TCellData* target = FCells->GetCellData(c, r);
                if (const TCellData* saved = block->StoredCell(i, j))
                    target->CopyFrom(*saved);
                else if (!target->IsDefaultCell())
                    target->CopyFrom(*FCells->DefaultCell());
            }
        const TCellRect changed{std::min(S.Left, moved.Left), std::min(S.Top, moved.Top),
                                std::max(S.Right, moved.Right), std::max(S.Bottom, moved.Bottom)};
        done(moved, changed);
        D = moved;
        return 0;
    }
    case cpMoveDown:
    case cpMoveRight: {
        if (!CheckDestForCopy(S, D, ckCopy))
            return 1;
        const bool down = mode == cpMoveDown;
        const TCellRect R = down ? TCellRect{D.Left, D.Top, D.Right, RowCount() - 1}
                                 : TCellRect{D.Left, D.Top, ColCount() - 1, D.Bottom};
        if (Overlap(S, R))
            return 6;
        if (!IsWholeRanges(R))
            return 2;
        if (down) {
            FCB_Value = S.Bottom - S.Top + 1;
            if (RowCount() - FCB_Value - 1 >= D.Top)
                ShiftCells({D.Left, RowCount() - FCB_Value - 1, D.Right, D.Top}, false);
        } else {
            FCB_Value = S.Right - S.Left + 1;
            if (ColCount() - FCB_Value - 1 >= D.Left)
                ShiftCells({ColCount() - FCB_Value - 1, D.Top, D.Left, D.Bottom}, true);
        }
        FCells->ResolveBorders(ClipToGrid(R), true, true, true, true);
        if (CopyCells(S, D, ckCopy))
            done(D, R);
        return 0;
    }
    default: return 0;
    }
}

void TWorkGrid::PasteSelection(int mode)
{
    if (mode != cpPaste && mode != cpSlide && mode != cpMosaic && mode != cpMoveDown && mode != cpMoveRight)
        return;
    TGridUndo* undo = FCells->Undo();
    if (undo)
        undo->BeginUndo(TranslateText("Επικόλληση"));
    TCellRect D;
    const int code = Paste(mode, D);
    if (code != 0) {
        ShowMessageBoxEx(TranslateText(PasteMessages[code]), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
    } else {
        const TCellRect S = FSelection2;
        if (mode != cpSlide && FSelection2Type == 1) {
            FCells->ForEachCell(S, [&D](TCellData& cell) {
                if (!D.Contains(cell.Col(), cell.Row()))
                    cell.UDelete();
            });
            ClearCopyFrame();
        } else if (Overlap(S, D)) {
            ClearCopyFrame();
        }
        SetSelection(ClipToGrid(D));
    }
    if (undo)
        undo->EndUndo();
    viewport()->update();
}

}  // namespace vialtro::kesgrid
