/*
 * Keeps a sparse grid of cells, with an ordered map of rows for each column; a position without a
 * stored cell reads as one shared default cell. GetCellData lends out that default cell with the
 * asked position written into it, and the first setter that changes it goes through BeforeChange,
 * which records undo and then moves that very object into the store. A lent pointer therefore
 * stands for its position only until the next lookup of an empty one. Merged ranges live in the
 * span fields of their cells. A line between two cells may be stored on either side, so setting a
 * border also looks at the facing one.
 */
#include "ui/kesgrid/cells.h"

#include <charconv>

#include "ui/kesgrid/grid_undo.h"

#include <algorithm>
#include <cassert>

namespace vialtro::kesgrid {

namespace {

// In the format word the text size takes bits 8 to 15 and the direction bits 21 to 29, whose nine
// bits hold 0 to 511, enough for a full turn in degrees.
constexpr uint32_t FormatSizeMask = 0xFFu << 8;
constexpr uint32_t FormatDirectionMask = 0x1FFu << 21;

// Relies on the sides being numbered left 0, top 1, right 2, bottom 3, so that opposite sides are
// two apart: right gives (2 + 2) % 4 = 0, left.
TCellSide Opposite(TCellSide side)
{
    return static_cast<TCellSide>((side + 2) % 4);
}

// The step from a cell to its neighbour on a side.
void SideStep(TCellSide side, int32_t& dc, int32_t& dr)
{
    dc = side == SideLeft ? -1 : side == SideRight ? 1 : 0;
    dr = side == SideTop ? -1 : side == SideBottom ? 1 : 0;
}

// Gives 0 for equal ends. The loops that use it test for the end before they step, so such a range
// is still visited once.
int32_t Step(int32_t from, int32_t to) { return to > from ? 1 : to < from ? -1 : 0; }

}  // namespace

TCellRect TCellRect::Normalized() const
{
    return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
}

bool TCellValue::operator==(const TCellValue& o) const
{
    // Two arrays are equal when their contents are; comparing the variants directly would compare
    // the addresses of the shared pointers.
    if (IsArray() && o.IsArray())
        return *std::get<std::shared_ptr<const TCellArray>>(V) == *std::get<std::shared_ptr<const TCellArray>>(o.V);
    return V == o.V;
}

void TCellUserData::Release(TCellUserData* data)
{
    if (!data)
        return;
    if (data->RefCount > 1)
        --data->RefCount;
    else
        delete data;
}

// ---------------------------------------------------------------- TCellData

TCellData::TCellData(TCells* owner) : FOwner(owner) {}

TCellData::~TCellData() { TCellUserData::Release(FData); }

void TCellData::SetText(const std::string& text)
{
    if (text != FText) {
        // Must run while FText still holds the old text, because undo records the cell and Detach
        // copies it as the new default cell.
        BeforeChange();
        if (!FOutside)
            FOwner->ReEvaluate();
    }
    MarkToEvaluate();
    FText = text;
}

TCellValue TCellData::Value()
{
    // A covered cell reads as 0 in formulas, whatever text it kept from before the merge.
    if (IsCovered())
        return TCellValue(0.0);
    if (!FText.empty() && FText[0] == '=') {
        // A formula is computed only when it is first asked for after being marked. Other text is
        // returned as it stands, as a string even when it looks like a number.
        if (!(FFlags & EvaluatedFlag))
            Evaluate();
        return FValue;
    }
    if (!FText.empty())
        return TCellValue(FText);
    return {};
}

void TCellData::Evaluate()
{
    if (FFlags & EvaluatedFlag)
        return;
    // Set first, so that a formula that reaches its own cell reads the
    // previous result instead of recursing.
    FFlags |= EvaluatedFlag;
    // Without an evaluator a formula's value is its own text, the leading '=' included. With one,
    // the text is passed without the '=', and a failed evaluation reads as five asterisks.
    TCellEvaluator* evaluator = FOwner ? FOwner->FEvaluator : nullptr;
    if (!FText.empty() && FText[0] == '=' && evaluator) {
        TCellValue result;
        if (evaluator->Evaluate(FText.substr(1), *this, result))
            FValue = std::move(result);
        else
            FValue = TCellValue(std::string("*****"));
    } else {
        FValue = TCellValue(FText);
    }
}

void TCellData::SetFont(const std::string& name)
{
    // The default font is stored as an empty name, so choosing it by name in a cell without a font
    // of its own changes nothing and records no undo.
    const std::string stored = name == DefaultFontName ? std::string() : name;
    if (stored != FFont) {
        BeforeChange();
        FFont = stored;
    }
}

void TCellData::SetTextColor(uint32_t c)
{
    if (c != FTextColor) {
        BeforeChange();
        FTextColor = c;
    }
}

void TCellData::SetFillColor(uint32_t c)
{
    if (c != FFillColor) {
        BeforeChange();
        FFillColor = c;
    }
}

void TCellData::SetFormatField(uint32_t mask, uint32_t value)
{
    // Replaces only the masked bits. An unchanged word is no change at all, so it neither records
    // undo nor turns a lent default cell into a stored one.
    const uint32_t word = (FFormat & ~mask) | (value & mask);
    if (word != FFormat) {
        BeforeChange();
        FFormat = word;
    }
}

void TCellData::SetFormatBit(int bit, bool on) { SetFormatField(1u << bit, on ? 1u << bit : 0u); }
void TCellData::SetTextAlign(uint32_t a) { SetFormatField(0x3Fu, a); }
void TCellData::SetTextHorAlign(uint32_t a) { SetFormatField(7u, a); }
// The vertical alignment sits three bits up: 2 becomes 16 under the mask 0x38, and the horizontal
// bits 0 to 2 keep their value.
void TCellData::SetTextVerAlign(uint32_t a) { SetFormatField(7u << 3, a << 3); }

int TCellData::TextSize() const
{
    const int size = static_cast<int>((FFormat >> 8) & 0xFFu);
    return size == 0 ? DefaultTextSize : size;
}

void TCellData::SetTextSize(int size)
{
    const uint32_t v = static_cast<uint32_t>(size) & 0xFFu;
    // Compared with the size in effect and not with the stored field, so giving DefaultTextSize to
    // a cell whose field is 0 leaves the 0 there.
    if (static_cast<int>(v) != TextSize()) {
        BeforeChange();
        FFormat = (FFormat & ~FormatSizeMask) | (v << 8);
    }
}

void TCellData::SetTextDirection(int degrees)
{
    SetFormatField(FormatDirectionMask, (static_cast<uint32_t>(degrees) & 0x1FFu) << 21);
}

namespace {

// Merges a style into a border field of the format record.
void MergeBorder(int32_t& field, int32_t style)
{
    // The first style seen is taken, a different one turns the field to mixed, and mixed stays:
    // styles 1, 1, 2 give 1, 1, BorderMixed. A side that is not applicable is never overwritten.
    if (field == BorderNotSeen)
        field = style;
    else if (field != BorderNotApplicable && field != BorderMixed && field != style)
        field = BorderMixed;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds the letters A to Z only; bytes of other alphabets have to match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

// Called for one cell after another. The first call, with multi false, fills the form; later ones
// keep only what the cells share and blank the rest. The first cell must not be a covered one,
// since that leaves the form as it was.
void TCellData::ExportProperties(TCellFormatFields& form, bool multi)
{
    if (IsCovered())
        return;
    const TCellRect& sel = form.Selection;
    // A merged cell is judged by its whole range. In a selection of columns 1 to 3, a plain cell
    // in column 1 gives its left side to LeftBorder and its right side to MidBorder. Selection has
    // to be in normal order for these comparisons.
    const bool onEdge[4] = {MultiStartCol() == sel.Left, MultiStartRow() == sel.Top, MultiEndCol() == sel.Right,
                            MultiEndRow() == sel.Bottom};
    int32_t* fields[4] = {&form.LeftBorder, &form.TopBorder, &form.RightBorder, &form.BottomBorder};
    const std::string size = std::to_string(TextSize());
    if (!multi) {
        form.FontText = Font();
        form.SizeText = size;
        form.TextColor = TextColor();
        form.Bold = TextBold();
        form.Italics = TextItalics();
        form.Underline = TextUnderline();
        form.StrikeOut = TextStrikeOut();
        form.BackgroundColor = FillColor();
        if (form.Multi) {
            // Sides no cell has shown yet have no value, whatever an
            // earlier use of the dialog left there.
            form.MidBorder = BorderNotSeen;
            for (int side = 0; side < 4; ++side)
                *fields[side] = BorderNotSeen;
            for (int side = 0; side < 4; ++side) {
                const int32_t style = static_cast<int32_t>(Border(static_cast<TCellSide>(side)));
                if (onEdge[side])
                    *fields[side] = style;
                else
                    MergeBorder(form.MidBorder, style);
            }
        } else {
            form.MidBorder = BorderNotApplicable;
            for (int side = 0; side < 4; ++side)
                *fields[side] = static_cast<int32_t>(Border(static_cast<TCellSide>(side)));
        }
        form.HorAlign = static_cast<int32_t>(TextHorAlign());
        form.VerAlign = static_cast<int32_t>(TextVerAlign());
        form.TextAngle = TextDirection();
        form.Wrap = TextWrap();
        return;
    }
    // A value the cells do not share becomes an empty text, NoColor, false or -1. Once blanked it
    // stays so, even if later cells agree again.
    if (!form.FontText.empty() && form.FontText != Font())
        form.FontText.clear();
    if (!form.SizeText.empty() && form.SizeText != size)
        form.SizeText.clear();
    if (form.TextColor != NoColor && form.TextColor != TextColor())
        form.TextColor = NoColor;
    form.Bold = form.Bold && TextBold();
    form.Italics = form.Italics && TextItalics();
    form.Underline = form.Underline && TextUnderline();
    form.StrikeOut = form.StrikeOut && TextStrikeOut();
    form.Wrap = form.Wrap && TextWrap();
    if (form.BackgroundColor != NoColor && form.BackgroundColor != FillColor())
        form.BackgroundColor = NoColor;
    for (int side = 0; side < 4; ++side) {
        const int32_t style = static_cast<int32_t>(Border(static_cast<TCellSide>(side)));
        MergeBorder(onEdge[side] ? *fields[side] : form.MidBorder, style);
    }
    if (form.HorAlign != -1 && form.HorAlign != static_cast<int32_t>(TextHorAlign()))
        form.HorAlign = -1;
    if (form.VerAlign != -1 && form.VerAlign != static_cast<int32_t>(TextVerAlign()))
        form.VerAlign = -1;
    if (form.TextAngle != -1 && form.TextAngle != TextDirection())
        form.TextAngle = -1;
}

// The way back from ExportProperties: blank fields are skipped, so a property in which the
// selected cells differed keeps each cell's own value unless the form now holds one.
void TCellData::ImportProperties(const TCellFormatFields& form)
{
    if (IsCovered())
        return;
    const TCellRect& sel = form.Selection;
    const bool onEdge[4] = {MultiStartCol() == sel.Left, MultiStartRow() == sel.Top, MultiEndCol() == sel.Right,
                            MultiEndRow() == sel.Bottom};
    const int32_t sides[4] = {form.LeftBorder, form.TopBorder, form.RightBorder, form.BottomBorder};
    if (!form.FontText.empty())
        SetFont(SameIgnoringCase(form.FontText, DefaultFontName) ? std::string(DefaultFontName) : form.FontText);
    if (!form.SizeText.empty()) {
        // Size 8 is stored as 0, the mark for the default size.
        if (form.SizeText == "8") {
            SetTextSize(0);
        } else {
            int size = 0;
            const char* end = form.SizeText.data() + form.SizeText.size();
            auto res = std::from_chars(form.SizeText.data(), end, size);
            // The whole text has to be a number: "12" sets the size, while "12pt" stops the parse
            // early and leaves the size alone.
            if (res.ec == std::errc() && res.ptr == end)
                SetTextSize(size);
        }
    }
    if (form.TextColor != NoColor)
        SetTextColor(form.TextColor);
    // A switch has no blank state, as false may also mean that the cells differed, so a separate
    // flag tells whether it is to be applied.
    if (form.BoldChanged)
        SetTextBold(form.Bold);
    if (form.ItalicsChanged)
        SetTextItalics(form.Italics);
    if (form.UnderlineChanged)
        SetTextUnderline(form.Underline);
    if (form.StrikeOutChanged)
        SetTextStrikeOut(form.StrikeOut);
    if (form.BackgroundColor != NoColor)
        SetFillColor(form.BackgroundColor);
    for (int side = 0; side < 4; ++side) {
        // Sides inside the selection all take MidBorder. A negative value leaves the side as it
        // is.
        const int32_t value = onEdge[side] ? sides[side] : form.MidBorder;
        if (value >= 0)
            SetBorder(static_cast<TCellSide>(side), static_cast<uint32_t>(value));
    }
    if (form.HorAlign >= 0)
        SetTextHorAlign(static_cast<uint32_t>(form.HorAlign));
    if (form.VerAlign >= 0)
        SetTextVerAlign(static_cast<uint32_t>(form.VerAlign));
    if (form.TextAngle >= 0)
        SetTextDirection(form.TextAngle);
    if (form.WrapChanged)
        SetTextWrap(form.Wrap);
}

// The start cell of a merged range holds the number of columns, the covered cells their distance
// back to it. For columns 2 to 4 the fields are 3, -1 and -2, and from any of them the end is 2 +
// 3 - 1 = 4.
int32_t TCellData::MultiEndCol()
{
    if (FMultiCols == 1)
        return FCol;
    const int32_t start = MultiStartCol();
    return start + FOwner->PeekStart(FCol, FRow).FMultiCols - 1;
}

int32_t TCellData::MultiEndRow()
{
    if (FMultiRows == 1)
        return FRow;
    const int32_t start = MultiStartRow();
    return start + FOwner->PeekStart(FCol, FRow).FMultiRows - 1;
}

// Covered cells hand over to the start of their range. The lookup goes through GetCellData, so it
// can lend the default cell when no start is stored.
TCellData* TCellData::MultiStartCell()
{
    if (!IsCovered() || FOutside)
        return this;
    return FOwner->GetCellData(MultiStartCol(), MultiStartRow());
}

TCellRect TCellData::MultiRect()
{
    return {MultiStartCol(), MultiStartRow(), MultiEndCol(), MultiEndRow()};
}

void TCellData::SetMultiCols(int32_t v)
{
    if (v != FMultiCols) {
        BeforeChange();
        FMultiCols = v;
    }
}

void TCellData::SetMultiRows(int32_t v)
{
    if (v != FMultiRows) {
        BeforeChange();
        FMultiRows = v;
    }
}

void TCellData::SetData(TCellUserData* data)
{
    if (data != FData)
        BeforeChange();
    // The new reference is taken before the old one is released, so that setting the same data
    // again cannot delete it in between.
    if (data)
        data->AddRef();
    TCellUserData::Release(FData);
    FData = data;
}

// The style seen on a side: the cell's own line, or else the line its neighbour holds on the
// facing side. It reads through PeekStart, because GetCellData could move the lent default cell,
// which may be this very cell.
uint32_t TCellData::Border(TCellSide side)
{
    if (FOutside || FCol < 0 || FRow < 0)
        return OwnBorder(side);
    const TCellData* start = this;
    if (IsMultiCell()) {
        // A side of a merged range shows the start cell's style on the
        // range's outline, nothing inside. The start cell stands for the
        // whole range, so it reports all four outer sides.
        start = &FOwner->PeekStart(FCol, FRow);
        const bool isStart = !IsCovered();
        bool outline = false;
        switch (side) {
        case SideLeft: outline = FCol == MultiStartCol(); break;
        case SideTop: outline = FRow == MultiStartRow(); break;
        case SideRight: outline = isStart || FCol == MultiEndCol(); break;
        case SideBottom: outline = isStart || FRow == MultiEndRow(); break;
        }
        if (!outline)
            return 0;
    }
    const uint32_t own = start->OwnBorder(side);
    if (own != 0)
        return own;
    // The neighbour lies beyond the merged range: for columns 2 to 4 the right one is in column 5,
    // taken in this cell's own row.
    int32_t nc = FCol, nr = FRow;
    switch (side) {
    case SideLeft: nc = MultiStartCol() - 1; break;
    case SideTop: nr = MultiStartRow() - 1; break;
    case SideRight: nc = MultiEndCol() + 1; break;
    case SideBottom: nr = MultiEndRow() + 1; break;
    }
    if (!FOwner->InStore(nc, nr))
        return 0;
    return FOwner->PeekStart(nc, nr).OwnBorder(Opposite(side));
}

// Stores the style and removes a different line on the facing side, so that one edge does not
// carry two styles. Setting no line therefore clears the neighbour's line too.
void TCellData::SetBorder(TCellSide side, uint32_t value)
{
    const uint32_t style = value & 7u;
    if (style != OwnBorder(side)) {
        BeforeChange();
        // Each side has three bits: the right side, 2, with style 5 clears the mask 7 << 6 and
        // puts in 5 << 6.
        FBorder = (FBorder & ~(7u << (3 * side))) | (style << (3 * side));
    }
    // The flag ends the work here. The call to the neighbour below passes it, which keeps two
    // cells from calling each other back and forth.
    if ((value & BorderNoNeighbour) || FOutside || FCol < 0 || FRow < 0)
        return;
    // A merged cell faces several neighbours on a side, so the whole edge of its range is walked.
    if (IsMultiCell()) {
        FOwner->ClearFacingBorders(MultiRect(), side == SideLeft, side == SideTop, side == SideRight,
                                   side == SideBottom);
        return;
    }
    int32_t dc = 0, dr = 0;
    SideStep(side, dc, dr);
    if (!FOwner->InStore(FCol + dc, FRow + dr))
        return;
    const uint32_t facing = FOwner->PeekStart(FCol + dc, FRow + dr).OwnBorder(Opposite(side));
    if (facing == 0 || facing == style)
        return;
    // A lent default cell becomes a cell of its own before the neighbour is
    // looked up, which lends the default cell away.
    if (IsDefaultCell())
        BeforeChange();
    if (TCellData* neighbour = NeighbourCell(dc, dr))
        neighbour->SetBorder(Opposite(side), BorderNoNeighbour);
}

// Copies everything but the position, the flags and the owner, which the callers settle. The data
// reference is taken before the old one is released, in case both cells share it.
void TCellData::CopyContentsFrom(const TCellData& source)
{
    FText = source.FText;
    FFont = source.FFont;
    FFormat = source.FFormat;
    FBorder = source.FBorder;
    FTextColor = source.FTextColor;
    FFillColor = source.FFillColor;
    if (source.FData)
        source.FData->AddRef();
    TCellUserData::Release(FData);
    FData = source.FData;
    FMultiCols = source.FMultiCols;
    FMultiRows = source.FMultiRows;
    FValue = source.FValue;
}

// Copies as an edit: undo is recorded and the cell keeps its position. BeforeChange comes first
// because it may clear the default flag, which the next line preserves.
void TCellData::CopyFrom(const TCellData& source)
{
    if (&source == this)
        return;
    BeforeChange();
    FFlags = (source.FFlags & ~DefaultCellFlag) | (FFlags & DefaultCellFlag);
    CopyContentsFrom(source);
    MarkToEvaluate();
}

// Copies as a restore: the position comes along, and nothing is recorded or detached.
void TCellData::RestoreFrom(const TCellData& source)
{
    if (&source == this)
        return;
    FCol = source.FCol;
    FRow = source.FRow;
    FFlags = (source.FFlags & ~DefaultCellFlag) | (FFlags & DefaultCellFlag);
    CopyContentsFrom(source);
}

void TCellData::SaveUndo()
{
    if (FOutside || !FOwner || !FOwner->FUndo)
        return;
    FOwner->FUndo->AddCell(*this);
}

// Turns the lent default cell into a stored one. This object itself goes into the store, so the
// caller's pointer stays valid, and a fresh copy takes over as the default cell. The default cell
// at position -1, -1 is not in the store, so changes made through DefaultCell() alter the default
// itself.
void TCellData::Detach()
{
    if (!IsDefaultCell() || FOutside || !FOwner || !FOwner->InStore(FCol, FRow))
        return;
    assert(FOwner->FDefaultCell.get() == this);
    auto fresh = std::make_unique<TCellData>(FOwner);
    fresh->RestoreFrom(*this);
    fresh->FFlags |= DefaultCellFlag;
    std::unique_ptr<TCellData> self = std::move(FOwner->FDefaultCell);
    FOwner->FDefaultCell = std::move(fresh);
    FFlags &= ~DefaultCellFlag;
    FOwner->PutCellData(FCol, FRow, std::move(self));
}

// Every setter calls this before it writes: undo needs the old state, and Detach copies the fields
// into the new default cell while they are still the defaults.
void TCellData::BeforeChange()
{
    SaveUndo();
    Detach();
}

// Tells a cell that lives in the store from a copy that merely carries the same position; Clear
// and Delete act only on the former.
static bool IsStoredAt(const TCells& cells, const TCellData* cell)
{
    return cells.StoredCell(cell->Col(), cell->Row()) == cell;
}

void TCellData::Clear()
{
    if (IsDefaultCell() || FOutside || !IsStoredAt(*FOwner, this))
        return;
    if (!IsMultiCell()) {
        FOwner->TakeStored(FCol, FRow);  // frees this cell
        return;
    }
    // A cell of a merged range has to stay stored, since its span fields hold the range together.
    // It takes over the default contents and keeps only its spans and position.
    const TCellData& def = *FOwner->FDefaultCell;
    FText = def.FText;
    FFont = def.FFont;
    FFormat = def.FFormat;
    FBorder = def.FBorder;
    FTextColor = def.FTextColor;
    FFillColor = def.FFillColor;
    if (def.FData)
        def.FData->AddRef();
    TCellUserData::Release(FData);
    FData = def.FData;
    FFlags = def.FFlags & ~DefaultCellFlag;
}

void TCellData::Delete()
{
    if (IsDefaultCell() || FOutside || !IsStoredAt(*FOwner, this))
        return;
    FOwner->TakeStored(FCol, FRow);  // frees this cell
}

// The cell stays in the store until GetCellData next looks it up, so pointers to it hold until
// then, and a walk over the cells can mark them without changing the map.
void TCellData::MarkToDelete()
{
    if (IsDefaultCell() || FOutside)
        return;
    FFlags |= DeleteMarkFlag;
}

// The recording variants leave the default cell alone like the plain ones,
// so they record nothing for it either.
void TCellData::UClear()
{
    if (IsDefaultCell() || FOutside)
        return;
    // Recorded first, because Clear may free this cell.
    SaveUndo();
    Clear();
}

void TCellData::UDelete()
{
    if (IsDefaultCell() || FOutside)
        return;
    SaveUndo();
    Delete();
}

void TCellData::UMarkToDelete()
{
    if (IsDefaultCell() || FOutside)
        return;
    SaveUndo();
    MarkToDelete();
}

TCellData* TCellData::AdjacentCell(int32_t dc, int32_t dr)
{
    if (FCol < 0 || FRow < 0 || FOutside || !FOwner->InStore(FCol + dc, FRow + dr))
        return nullptr;
    // For an empty neighbour this lends the default cell. If this cell is the default cell itself,
    // the result is the same object, now at the neighbour's position.
    return FOwner->GetCellData(FCol + dc, FRow + dr);
}

TCellData* TCellData::NeighbourCell(int32_t dc, int32_t dr)
{
    TCellData* cell = AdjacentCell(dc, dr);
    return cell ? cell->MultiStartCell() : nullptr;
}

// ------------------------------------------------------------------- TCells

TCells::TCells(TCellsOwner* owner) : FDefaultCell(std::make_unique<TCellData>(this)), FOwner(owner)
{
    FDefaultCell->FFlags |= DefaultCellFlag;
    // A scratch cell for positions outside the grid: being marked outside, it takes writes without
    // recording undo or entering the store.
    FOutsideCell = std::make_unique<TCellData>(this);
    FOutsideCell->FOutside = true;
}

TCells::~TCells() = default;

// Cells beyond the new size are freed without an undo record, and pointers to them die. Negative
// sizes count as 0.
void TCells::SetSize(int32_t cols, int32_t rows)
{
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    FColumns.resize(static_cast<size_t>(cols));
    if (rows < FRowCount)
        for (TColumn& column : FColumns)
            column.erase(column.lower_bound(rows), column.end());
    FRowCount = rows;
    FDefaultCell->FCol = -1;
    FDefaultCell->FRow = -1;
}

TCellData* TCells::StoredCell(int32_t c, int32_t r) const
{
    if (!InStore(c, r))
        return nullptr;
    const TColumn& column = FColumns[static_cast<size_t>(c)];
    auto it = column.find(r);
    return it == column.end() ? nullptr : it->second.get();
}

// A lookup that changes nothing: it moves no default cell and drops no marked one, so it can be
// used while a lent cell is in hand. Missing cells and positions outside read as the default cell.
const TCellData& TCells::PeekStart(int32_t c, int32_t r) const
{
    const TCellData* cell = StoredCell(c, r);
    if (!cell)
        return *FDefaultCell;
    if (cell->IsCovered()) {
        const TCellData* start = StoredCell(cell->MultiStartCol(), cell->MultiStartRow());
        return start ? *start : *FDefaultCell;
    }
    return *cell;
}

TCellData* TCells::GetCellData(int32_t c, int32_t r)
{
    if (!InStore(c, r)) {
        // Reset on every call, so what was written to an outside position before does not show at
        // the next one.
        FOutsideCell->RestoreFrom(*FDefaultCell);
        FOutsideCell->FCol = c;
        FOutsideCell->FRow = r;
        return FOutsideCell.get();
    }
    TColumn& column = FColumns[static_cast<size_t>(c)];
    auto it = column.find(r);
    if (it != column.end()) {
        // Here a marked cell is really removed, and the position then reads as empty.
        if (!it->second->IsMarkedToDelete())
            return it->second.get();
        column.erase(it);
    }
    FDefaultCell->FCol = c;
    FDefaultCell->FRow = r;
    return FDefaultCell.get();
}

// Taken back to -1, -1, the cell stands for no position, so setters on it change the defaults for
// all empty cells.
TCellData* TCells::DefaultCell()
{
    FDefaultCell->FCol = -1;
    FDefaultCell->FRow = -1;
    return FDefaultCell.get();
}

std::unique_ptr<TCellData> TCells::TakeStored(int32_t c, int32_t r)
{
    if (!InStore(c, r))
        return nullptr;
    TColumn& column = FColumns[static_cast<size_t>(c)];
    auto it = column.find(r);
    if (it == column.end())
        return nullptr;
    std::unique_ptr<TCellData> cell = std::move(it->second);
    column.erase(it);
    return cell;
}

void TCells::PutCellData(int32_t c, int32_t r, std::unique_ptr<TCellData> cell)
{
    // A cell given for a position outside the store is freed, since the pointer was handed over.
    // Inside, it replaces and frees any cell already there.
    if (!InStore(c, r))
        return;
    TColumn& column = FColumns[static_cast<size_t>(c)];
    if (!cell) {
        column.erase(r);
        return;
    }
    cell->FOwner = this;
    cell->FCol = c;
    cell->FRow = r;
    column[r] = std::move(cell);
}

size_t TCells::StoredCount() const
{
    size_t n = 0;
    for (const TColumn& column : FColumns)
        n += column.size();
    return n;
}

// Visits stored cells only, in the direction the range is given: columns 5 to 2 are walked 5, 4,
// 3, 2, and rows likewise.
void TCells::ForEachCell(const TCellRect& range, const std::function<void(TCellData&)>& fn)
{
    const int32_t dc = Step(range.Left, range.Right);
    const int32_t dr = Step(range.Top, range.Bottom);
    const int32_t rowLo = std::min(range.Top, range.Bottom), rowHi = std::max(range.Top, range.Bottom);
    std::vector<int32_t> rows;
    for (int32_t c = range.Left;; c += dc) {
        if (c >= 0 && c < ColCount()) {
            // The rows are taken first, so the callback may change the store.
            rows.clear();
            const TColumn& column = FColumns[static_cast<size_t>(c)];
            for (auto it = column.lower_bound(rowLo); it != column.end() && it->first <= rowHi; ++it)
                rows.push_back(it->first);
            if (dr < 0)
                std::reverse(rows.begin(), rows.end());
            for (int32_t r : rows) {
                // Looked up again for each row, because an earlier callback may have removed or
                // marked the cell.
                TCellData* cell = StoredCell(c, r);
                if (cell && !cell->IsMarkedToDelete())
                    fn(*cell);
            }
        }
        if (c == range.Right)
            break;
    }
}

// Visits empty positions too, each as the lent default cell. The callback must not keep the
// pointer, as the next empty position reuses the object; a cell is stored only if the callback
// changes it.
void TCells::ForEachCellAll(const TCellRect& range, const std::function<void(TCellData&)>& fn)
{
    const int32_t dc = Step(range.Left, range.Right);
    const int32_t dr = Step(range.Top, range.Bottom);
    for (int32_t c = range.Left;; c += dc) {
        if (c >= 0 && c < ColCount())
            for (int32_t r = range.Top;; r += dr) {
                if (r >= 0 && r < FRowCount)
                    fn(*GetCellData(c, r));
                if (r == range.Bottom)
                    break;
            }
        if (c == range.Right)
            break;
    }
}

// Walks the chosen edges of the range and removes a line across an edge that differs from the
// range's own. With skipNone, cells without a line of their own leave the neighbour's alone.
void TCells::FacingBorders(const TCellRect& range, bool left, bool top, bool right, bool bottom, bool skipNone)
{
    TCellRect r = range.Normalized();
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, ColCount() - 1);
    r.Bottom = std::min(r.Bottom, FRowCount - 1);
    if (r.Left > r.Right || r.Top > r.Bottom)
        return;
    // One edge: the cells along it at (c, row) and their neighbours across.
    auto edge = [&](TCellSide side, int32_t from, int32_t to, bool alongRows, int32_t fixed) {
        int32_t dc = 0, dr = 0;
        SideStep(side, dc, dr);
        for (int32_t i = from; i <= to; ++i) {
            const int32_t c = alongRows ? fixed : i, row = alongRows ? i : fixed;
            const uint32_t s = PeekStart(c, row).OwnBorder(side);
            if (skipNone && s == 0)
                continue;
            const uint32_t facing = PeekStart(c + dc, row + dr).OwnBorder(Opposite(side));
            // The flag keeps the neighbour from clearing the range's side in turn. In a merged
            // neighbour the line belongs to its start cell.
            if (facing != 0 && facing != s)
                GetCellData(c + dc, row + dr)->MultiStartCell()->SetBorder(Opposite(side), BorderNoNeighbour);
        }
    };
    // An edge on the border of the grid has no cells across it.
    if (left && r.Left > 0)
        edge(SideLeft, r.Top, r.Bottom, true, r.Left);
    if (right && r.Right < ColCount() - 1)
        edge(SideRight, r.Top, r.Bottom, true, r.Right);
    if (top && r.Top > 0)
        edge(SideTop, r.Left, r.Right, false, r.Top);
    if (bottom && r.Bottom < FRowCount - 1)
        edge(SideBottom, r.Left, r.Right, false, r.Bottom);
}

void TCells::ResolveBorders(const TCellRect& range, bool left, bool top, bool right, bool bottom)
{
    FacingBorders(range, left, top, right, bottom, true);
}

void TCells::ClearFacingBorders(const TCellRect& range, bool left, bool top, bool right, bool bottom)
{
    FacingBorders(range, left, top, right, bottom, false);
}

bool TCells::MergeRange(const TCellRect& range)
{
    const TCellRect r = range.Normalized();
    if (!InStore(r.Left, r.Top) || !InStore(r.Right, r.Bottom))
        return false;
    TCellData* last = GetCellData(r.Right, r.Bottom);
    // Both styles are read before the next GetCellData, which may lend the same default cell to
    // the other corner.
    const uint32_t rightStyle = last->RightBorder();
    const uint32_t bottomStyle = last->BottomBorder();
    TCellData* first = GetCellData(r.Left, r.Top);
    first->SetRightBorder(rightStyle);
    first->SetBottomBorder(bottomStyle);
    for (int32_t c = r.Left; c <= r.Right; ++c)
        for (int32_t row = r.Top; row <= r.Bottom; ++row) {
            TCellData* cell = GetCellData(c, row);
            // Each covered cell gets its distance back to the start: in a range from column 2, the
            // cell in column 4 gets -2. None of these is the plain value 1, so every empty
            // position of the range becomes a stored cell.
            cell->SetMultiCols(r.Left - c);
            cell->SetMultiRows(r.Top - row);
        }
    first = GetCellData(r.Left, r.Top);
    // The loop gave the start cell 0 and 0 as well, so its spans are written last.
    first->SetMultiCols(r.Right - r.Left + 1);
    first->SetMultiRows(r.Bottom - r.Top + 1);
    ResolveBorders(r, true, true, true, true);
    return true;
}

// Works only from the start cell; a covered, plain or empty cell gives false. Covered cells are
// deleted with their contents, and the outline is dealt out to the cells along the edges.
bool TCells::UnMergeRange(int32_t c, int32_t r)
{
    TCellData* start = StoredCell(c, r);
    if (!start || start->IsCovered() || !start->IsMultiCell())
        return false;
    const TCellRect range = start->MultiRect();
    // Read while the range is still merged, as the start cell reports all four outer sides only
    // then.
    const uint32_t styles[4] = {start->LeftBorder(), start->TopBorder(), start->RightBorder(),
                                start->BottomBorder()};
    for (int32_t col = range.Left; col <= range.Right; ++col)
        for (int32_t row = range.Top; row <= range.Bottom; ++row)
            if ((col != c || row != r))
                if (TCellData* covered = StoredCell(col, row))
                    covered->UDelete();
    start->SetMultiCols(1);
    start->SetMultiRows(1);
    // The start's right and bottom lines belonged to the range's outline and would now lie inside
    // it. In a range one column wide, the loop below gives the right line back.
    start->SetRightBorder(BorderNoNeighbour);
    start->SetBottomBorder(BorderNoNeighbour);
    for (int32_t row = range.Top; row <= range.Bottom; ++row) {
        if (styles[SideLeft])
            GetCellData(range.Left, row)->SetLeftBorder(styles[SideLeft] | BorderNoNeighbour);
        if (styles[SideRight])
            GetCellData(range.Right, row)->SetRightBorder(styles[SideRight] | BorderNoNeighbour);
    }
    for (int32_t col = range.Left; col <= range.Right; ++col) {
        if (styles[SideTop])
            GetCellData(col, range.Top)->SetTopBorder(styles[SideTop] | BorderNoNeighbour);
        if (styles[SideBottom])
            GetCellData(col, range.Bottom)->SetBottomBorder(styles[SideBottom] | BorderNoNeighbour);
    }
    ResolveBorders(range, true, true, true, true);
    return true;
}

void TCells::ReEvaluate()
{
    // Once the flag is set further calls return at once, so a run of text changes marks the store
    // a single time.
    if (!FEvaluator || FReEvaluate)
        return;
    for (TColumn& column : FColumns)
        for (auto& [row, cell] : column)
            cell->MarkToEvaluate();
    FReEvaluate = true;
}

// Copies a range into a new block whose cells count from 0, 0. The range is cut to the grid, and
// one wholly outside gives an empty block. The span fields are relative, so a merged range copied
// whole stays merged.
std::unique_ptr<TCells> TCells::CreateFrom(TCells& cells, const TCellRect& range, bool move)
{
    TCellRect r = range.Normalized();
    auto block = std::make_unique<TCells>();
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, cells.ColCount() - 1);
    r.Bottom = std::min(r.Bottom, cells.RowCount() - 1);
    if (r.Left > r.Right || r.Top > r.Bottom)
        return block;
    block->SetSize(r.Right - r.Left + 1, r.Bottom - r.Top + 1);
    cells.ForEachCell(r, [&](TCellData& source) {
        // Copied before the source is marked, because CopyFrom takes over the flags and the
        // block's cell would otherwise be marked for deletion too.
        block->GetCellData(source.Col() - r.Left, source.Row() - r.Top)->CopyFrom(source);
        if (move)
            source.UMarkToDelete();
    });
    return block;
}

void TCells::CopyTo(TCells& cells, const TCellRect& range)
{
    const TCellRect r = range.Normalized();
    // Only the block's stored cells are written, so its empty positions leave the target as it
    // was. The range limits how much is copied; it does not repeat the block.
    ForEachCell({0, 0, r.Right - r.Left, r.Bottom - r.Top}, [&](TCellData& source) {
        const int32_t c = r.Left + source.Col(), row = r.Top + source.Row();
        if (cells.InStore(c, row))
            cells.GetCellData(c, row)->CopyFrom(source);
    });
    // The copied lines win over different ones that cells around the range hold on the same edge.
    cells.ResolveBorders(range, true, true, true, true);
}

}  // namespace vialtro::kesgrid
