#pragma once
// The cells of the spreadsheet grid and their store.
//
// A cell holds its text as typed, a cached value, a packed format word, a
// packed border word, two colours, the merge fields and an optional user
// payload. The store keeps only the cells that were written, sparsely per
// column, so a sheet of a hundred thousand rows costs only its filled cells;
// every empty position reads as the store's one shared default cell, which
// is lent to that position. A write through any setter turns the lent
// default cell into a stored cell of its own (copy on write), so a caller
// may always write to the cell it was handed.
//
// Borders: each cell holds its own four styles; what a side shows (the
// effective style) falls back to the facing style of the neighbour, and the
// setters keep one style per shared edge by clearing a differing facing
// style of the neighbour.
//
// Merges: the top-left cell of a merged range holds its span (columns, rows);
// every covered cell holds the (zero or negative) offsets to it; a plain
// cell holds (1, 1).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vialtro::kesgrid {

class TCells;
class TCellData;
class TGridUndo;

// A block of cells, both corners included. Walks take the corners in the
// order given; most operations normalise them first.
struct TCellRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TCellRect&) const = default;
    TCellRect Normalized() const;
    bool Contains(int32_t c, int32_t r) const { return c >= Left && c <= Right && r >= Top && r <= Bottom; }
};

// The value of a cell: empty, a number, a string, or a two-dimensional
// array of values (rows of values), which is drawn as "[...]".
struct TCellValue;
using TCellArray = std::vector<std::vector<TCellValue>>;
struct TCellValue {
    std::variant<std::monostate, double, std::string, std::shared_ptr<const TCellArray>> V;
    TCellValue() = default;
    TCellValue(double d) : V(d) {}
    TCellValue(std::string s) : V(std::move(s)) {}
    TCellValue(std::shared_ptr<const TCellArray> a) : V(std::move(a)) {}
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(V); }
    bool IsNumber() const { return std::holds_alternative<double>(V); }
    bool IsString() const { return std::holds_alternative<std::string>(V); }
    bool IsArray() const { return std::holds_alternative<std::shared_ptr<const TCellArray>>(V); }
    double Number() const { return std::get<double>(V); }
    const std::string& String() const { return std::get<std::string>(V); }
    bool operator==(const TCellValue& o) const;
};

// Computes formula results for a store. Evaluate gets the text after the
// "=" and the cell; it returns false on an error.
class TCellEvaluator {
public:
    virtual ~TCellEvaluator() = default;
    virtual bool Evaluate(const std::string& expression, TCellData& cell, TCellValue& result) = 0;
};

// A payload that users of the grid hang on cells. Cells that copy one
// another share it and count their references.
class TCellUserData {
public:
    virtual ~TCellUserData() = default;
    int32_t RefCount = 1;
    // Takes one more reference.
    void AddRef() { ++RefCount; }
    // Gives one back: the count drops while above 1, else the payload is freed.
    static void Release(TCellUserData* data);
};

// Border styles of one side.
enum TBorderStyle : uint32_t {
    BorderNone = 0,
    BorderThin = 1,
    BorderMedium = 2,
    BorderThick = 3,
    BorderDouble = 4,
    BorderThickDouble = 5,
    BorderDotted = 6,
    BorderDashed = 7,
};
// Added to a style given to a border setter: the neighbour is left alone.
constexpr uint32_t BorderNoNeighbour = 256;

enum TCellSide { SideLeft = 0, SideTop = 1, SideRight = 2, SideBottom = 3 };

// Horizontal alignment codes; vertical ones are 0 default (centre), 1 top,
// 2 centre, 3 bottom.
enum THorAlign : uint32_t { HorGeneral = 0, HorLeft = 1, HorCentre = 2, HorRight = 3 };
enum TVerAlign : uint32_t { VerDefault = 0, VerTop = 1, VerCentre = 2, VerBottom = 3 };

constexpr uint32_t DefaultCellFlag = 1u << 31;
constexpr uint32_t DeleteMarkFlag = 1u << 30;
constexpr uint32_t EvaluatedFlag = 1u << 29;

constexpr int DefaultTextSize = 8;
inline const char* const DefaultFontName = "Arial";
constexpr uint32_t DefaultFillColor = 0xFFFFFF;

// The colour of no colour: the cells of a selection differ.
constexpr uint32_t NoColor = 0x1FFFFFFF;
// Border fields of the format record: no inner lines (one cell), no value
// seen yet, the cells differ.
constexpr int32_t BorderNotApplicable = -1;
constexpr int32_t BorderNotSeen = -2;
constexpr int32_t BorderMixed = -3;

// The values of the cell format dialog, carried between the cells and the
// dialog: the cells of a selection describe themselves into it one by one
// (ExportProperties), blanking what differs; after the dialog each takes
// back what is set (ImportProperties). An empty font or size text, NoColor,
// a negative alignment or angle and a border below 0 leave the cells'
// values as they are; the styles and wrapping are written only when their
// change flags are set.
struct TCellFormatFields {
    TCellRect Selection;
    bool Multi = false;
    std::string FontText;
    std::string SizeText;
    uint32_t TextColor = 0;
    bool Bold = false, Italics = false, Underline = false, StrikeOut = false, Wrap = false;
    uint32_t BackgroundColor = DefaultFillColor;
    // Edited under the border colours; never applied to cells.
    uint32_t BorderColor = 0;
    int32_t LeftBorder = 0, TopBorder = 0, RightBorder = 0, BottomBorder = 0;
    int32_t MidBorder = BorderNotApplicable;
    int32_t HorAlign = 0, VerAlign = 0;
    int32_t TextAngle = 0;
    bool WrapChanged = false, BoldChanged = false, ItalicsChanged = false, UnderlineChanged = false,
         StrikeOutChanged = false;
};

// Colours are 0xBBGGRR.
class TCellData {
public:
    explicit TCellData(TCells* owner);
    ~TCellData();
    TCellData(const TCellData&) = delete;
    TCellData& operator=(const TCellData&) = delete;

    int32_t Col() const { return FCol; }
    int32_t Row() const { return FRow; }
    TCells* Owner() const { return FOwner; }
    uint32_t Flags() const { return FFlags; }
    uint32_t FormatWord() const { return FFormat; }
    uint32_t BorderWord() const { return FBorder; }
    bool IsDefaultCell() const { return (FFlags & DefaultCellFlag) != 0; }

    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);
    // The value: 0 for a covered cell, the formula result for a text that
    // starts with "=", the text itself otherwise, empty for an empty text.
    TCellValue Value();

    std::string Font() const { return FFont.empty() ? std::string(DefaultFontName) : FFont; }
    // "Arial" is stored as the empty name.
    void SetFont(const std::string& name);
    uint32_t TextColor() const { return FTextColor; }
    void SetTextColor(uint32_t c);
    uint32_t FillColor() const { return FFillColor; }
    void SetFillColor(uint32_t c);

    uint32_t TextAlign() const { return FFormat & 0x3Fu; }
    void SetTextAlign(uint32_t a);
    uint32_t TextHorAlign() const { return FFormat & 7u; }
    void SetTextHorAlign(uint32_t a);
    uint32_t TextVerAlign() const { return (FFormat >> 3) & 7u; }
    void SetTextVerAlign(uint32_t a);
    // The size in points; a stored 0 reads as the default size 8. Writing
    // keeps the low 8 bits.
    int TextSize() const;
    void SetTextSize(int size);
    bool TextBold() const { return FormatBit(16); }
    void SetTextBold(bool b) { SetFormatBit(16, b); }
    bool TextItalics() const { return FormatBit(17); }
    void SetTextItalics(bool b) { SetFormatBit(17, b); }
    bool TextUnderline() const { return FormatBit(18); }
    void SetTextUnderline(bool b) { SetFormatBit(18, b); }
    bool TextWrap() const { return FormatBit(19); }
    void SetTextWrap(bool b) { SetFormatBit(19, b); }
    bool TextStrikeOut() const { return FormatBit(20); }
    void SetTextStrikeOut(bool b) { SetFormatBit(20, b); }
    // Degrees counter-clockwise; writing keeps the low 9 bits.
    int TextDirection() const { return static_cast<int>((FFormat >> 21) & 0x1FFu); }
    void SetTextDirection(int degrees);

    // The style a side shows (own style, else the facing neighbour's; for a
    // merged range the start cell's style on its outline, 0 inside).
    uint32_t Border(TCellSide side);
    // The cell's own style of a side.
    uint32_t OwnBorder(TCellSide side) const { return (FBorder >> (3 * side)) & 7u; }
    // Writes the own style; without BorderNoNeighbour added, a differing
    // facing style across the edge is cleared.
    void SetBorder(TCellSide side, uint32_t value);
    uint32_t LeftBorder() { return Border(SideLeft); }
    uint32_t TopBorder() { return Border(SideTop); }
    uint32_t RightBorder() { return Border(SideRight); }
    uint32_t BottomBorder() { return Border(SideBottom); }
    void SetLeftBorder(uint32_t v) { SetBorder(SideLeft, v); }
    void SetTopBorder(uint32_t v) { SetBorder(SideTop, v); }
    void SetRightBorder(uint32_t v) { SetBorder(SideRight, v); }
    void SetBottomBorder(uint32_t v) { SetBorder(SideBottom, v); }

    int32_t MultiCols() const { return FMultiCols; }
    int32_t MultiRows() const { return FMultiRows; }
    void SetMultiCols(int32_t v);
    void SetMultiRows(int32_t v);
    bool IsMultiCell() const { return FMultiCols != 1 || FMultiRows != 1; }
    bool IsCovered() const { return FMultiCols <= 0 || FMultiRows <= 0; }
    int32_t MultiStartCol() const { return FMultiCols > 0 ? FCol : FCol + FMultiCols; }
    int32_t MultiStartRow() const { return FMultiRows > 0 ? FRow : FRow + FMultiRows; }
    int32_t MultiEndCol();
    int32_t MultiEndRow();
    TCellData* MultiStartCell();
    TCellRect MultiRect();

    // The transfer to and from the cell format dialog; nothing on a covered
    // cell. With multi false (the first cell) the record takes this cell's
    // values; with multi true (every further cell) what differs is blanked.
    void ExportProperties(TCellFormatFields& form, bool multi);
    void ImportProperties(const TCellFormatFields& form);

    TCellUserData* Data() const { return FData; }
    // Takes a reference to data and releases the previous one.
    void SetData(TCellUserData* data);

    // A plain cell leaves the store (and is freed); a merged one keeps its
    // merge fields and takes the default look. Nothing on the default cell.
    void Clear();
    // The cell leaves the store and is freed, merged or not.
    void Delete();
    void MarkToDelete();
    bool IsMarkedToDelete() const { return (FFlags & DeleteMarkFlag) != 0; }
    void MarkToEvaluate() { FFlags &= ~EvaluatedFlag; }
    void UClear();
    void UDelete();
    void UMarkToDelete();

    // Takes everything but the position and the default mark from source,
    // recording the change first; the value is to be computed again.
    void CopyFrom(const TCellData& source);
    // An exact copy of source, position included, without recording; the
    // default mark of this cell stays as it is.
    void RestoreFrom(const TCellData& source);
    void SaveUndo();
    // The lent default cell becomes the stored cell of its position.
    void Detach();
    void BeforeChange();
    void Evaluate();

    // The cell at an offset, resolved to the start of its merged range;
    // none when this position is negative or the target is outside. An
    // empty target is the default cell lent there: a lent default cell
    // asking this is lent away.
    TCellData* NeighbourCell(int32_t dc, int32_t dr);
    TCellData* AdjacentCell(int32_t dc, int32_t dr);

private:
    friend class TCells;
    bool FormatBit(int bit) const { return (FFormat >> bit) & 1u; }
    void SetFormatBit(int bit, bool on);
    void SetFormatField(uint32_t mask, uint32_t value);
    void CopyContentsFrom(const TCellData& source);

    int32_t FCol = -1;
    int32_t FRow = -1;
    std::string FText;
    std::string FFont;
    uint32_t FFormat = 0;
    uint32_t FBorder = 0;
    uint32_t FFlags = 0;
    int32_t FMultiCols = 1;
    int32_t FMultiRows = 1;
    uint32_t FTextColor = 0;
    uint32_t FFillColor = DefaultFillColor;
    TCellUserData* FData = nullptr;
    TCells* FOwner = nullptr;
    TCellValue FValue;
    // The store's scratch cell handed out for positions outside the store:
    // it reads as the default cell and what is written to it goes nowhere.
    bool FOutside = false;
};

// The grid the store belongs to, told when the store needs it.
class TCellsOwner {
public:
    virtual ~TCellsOwner() = default;
    // Resizes the grid without recording (undo of a size change).
    virtual void ResizeWithoutUndo(int32_t cols, int32_t rows) = 0;
    // An undo put cells back: widen the selection, repaint.
    virtual void AfterUndo() = 0;
};

class TCells {
public:
    explicit TCells(TCellsOwner* owner = nullptr);
    ~TCells();
    TCells(const TCells&) = delete;
    TCells& operator=(const TCells&) = delete;

    // A block sized to range holding copies of the stored cells of cells in
    // range, moved to the origin; with move each source cell is recorded in
    // the source's undo and marked to delete.
    static std::unique_ptr<TCells> CreateFrom(TCells& cells, const TCellRect& range, bool move);
    // Copies this block's stored cells into cells at range's top-left corner
    // and resolves the borders of the destination.
    void CopyTo(TCells& cells, const TCellRect& range);

    int32_t ColCount() const { return static_cast<int32_t>(FColumns.size()); }
    int32_t RowCount() const { return FRowCount; }
    bool InStore(int32_t c, int32_t r) const { return c >= 0 && r >= 0 && c < ColCount() && r < FRowCount; }
    // Negative counts become 0; stored cells outside the new size are freed.
    void SetSize(int32_t cols, int32_t rows);

    // The cell at a position: the stored cell, or the default cell lent to
    // the position. A position outside the store gives a scratch cell that
    // reads as the default cell and keeps nothing written to it.
    TCellData* GetCellData(int32_t c, int32_t r);
    TCellData* Cells(int32_t c, int32_t r) { return GetCellData(c, r); }
    // The stored cell at a position, or none; lends nothing.
    TCellData* StoredCell(int32_t c, int32_t r) const;
    // The default cell at position (-1, -1): writing to it changes the look
    // of every empty position.
    TCellData* DefaultCell();
    // Stores cell at a position (none empties it), freeing what was there.
    void PutCellData(int32_t c, int32_t r, std::unique_ptr<TCellData> cell);
    // Number of stored cells.
    size_t StoredCount() const;

    // Stored cells of a range that are not marked to delete, in walk order
    // (see TCellRect); the callback may change the store.
    void ForEachCell(const TCellRect& range, const std::function<void(TCellData&)>& fn);
    // Every position of a range, empty ones with the lent default cell.
    void ForEachCellAll(const TCellRect& range, const std::function<void(TCellData&)>& fn);

    void ResolveBorders(const TCellRect& range, bool left, bool top, bool right, bool bottom);
    void ClearFacingBorders(const TCellRect& range, bool left, bool top, bool right, bool bottom);

    // Merges a rectangle into one cell: the top-left cell takes the outer
    // right and bottom borders of the bottom-right cell, every cell the
    // merge fields, then the borders are resolved. False (nothing changed)
    // for a rectangle reaching outside the store. The rectangle must not cut
    // through another merged range.
    bool MergeRange(const TCellRect& range);
    // Splits the merged range that starts at a position: covered cells are
    // deleted, the outer borders spread over the edge cells. False when the
    // position is not the start of a merged range.
    bool UnMergeRange(int32_t c, int32_t r);

    TCellsOwner* Owner() const { return FOwner; }
    TGridUndo* Undo() const { return FUndo; }
    void SetUndo(TGridUndo* undo) { FUndo = undo; }
    TCellEvaluator* Evaluator() const { return FEvaluator; }
    void SetEvaluator(TCellEvaluator* e) { FEvaluator = e; }
    // Invalidates every formula result, once between two paints.
    void ReEvaluate();
    bool ReEvaluatePending() const { return FReEvaluate; }
    // Called at the end of every paint.
    void ClearReEvaluate() { FReEvaluate = false; }

private:
    friend class TCellData;
    using TColumn = std::map<int32_t, std::unique_ptr<TCellData>>;
    // The cell a position reads as, resolved to the start of its merged
    // range, without lending the default cell.
    const TCellData& PeekStart(int32_t c, int32_t r) const;
    void FacingBorders(const TCellRect& range, bool left, bool top, bool right, bool bottom, bool skipNone);
    std::unique_ptr<TCellData> TakeStored(int32_t c, int32_t r);

    std::vector<TColumn> FColumns;
    int32_t FRowCount = 0;
    std::unique_ptr<TCellData> FDefaultCell;
    std::unique_ptr<TCellData> FOutsideCell;
    TCellsOwner* FOwner = nullptr;
    TGridUndo* FUndo = nullptr;
    TCellEvaluator* FEvaluator = nullptr;
    bool FReEvaluate = false;
};

}  // namespace vialtro::kesgrid
