#pragma once
// The undo list of one spreadsheet grid: titled items holding the earlier
// state of every cell a command changed and the earlier size of the grid.
// It lives in memory beside the cells and has nothing to do with the
// project's own undo history.
//
// The store hands every cell to AddCell before it changes (while the grid
// records undo); commands bracket their work with BeginUndo and EndUndo so
// that one command makes one item, titled by the outermost block. A change
// outside any block is an item of its own. Undo puts the last closed item
// back, its records taken last to first, so a cell recorded twice ends as
// it was before the item began. Undone items stay (RedoCount) until the next
// change drops them; there is no redo.
#include "ui/kesgrid/cells.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vialtro::kesgrid {

// A recorded range (its stored cells as they were) or a recorded size.
class TGridUndoRef {
public:
    enum TItemType { RangeRecord = 0, SizeRecord = 1 };
    TGridUndoRef(TCells& cells, const TCellRect& range);
    TGridUndoRef(TCells& cells, int32_t oldCols, int32_t oldRows);

    TItemType ItemType() const { return FItemType; }
    const TCellRect& Range() const { return FRange; }
    int32_t Cols() const { return FCols; }
    int32_t Rows() const { return FRows; }
    TCells& Cells() const { return *FCells; }
    const std::vector<std::unique_ptr<TCellData>>& Saved() const { return FSaved; }

private:
    TItemType FItemType;
    TCellRect FRange;
    TCells* FCells;
    int32_t FCols = 0;
    int32_t FRows = 0;
    // The stored cells of the range when it was recorded.
    std::vector<std::unique_ptr<TCellData>> FSaved;
};

class TGridUndoItem {
public:
    using TRecord = std::variant<std::unique_ptr<TCellData>, std::unique_ptr<TGridUndoRef>>;
    explicit TGridUndoItem(std::string title) : FUndoTitle(std::move(title)) {}
    const std::string& Title() const { return FUndoTitle; }
    std::vector<TRecord>& Objects() { return FUndoObjects; }
    size_t ObjectCount() const { return FUndoObjects.size(); }

private:
    std::string FUndoTitle;
    std::vector<TRecord> FUndoObjects;
};

class TGridUndo {
public:
    // The list of the grid whose store is cells; the store's owner (the
    // grid), when it has one, is resized and told after an undo.
    explicit TGridUndo(TCells& cells);

    void BeginUndo(const std::string& title);
    void EndUndo();
    void AddCell(const TCellData& cell);
    void AddRange(const TCellRect& range);
    void AddDimensionChange(int32_t oldCols, int32_t oldRows);
    void Undo();
    // There is no redo: it does nothing.
    void Redo() {}
    int32_t UndoCount() const { return FNextUndo; }
    int32_t RedoCount() const { return static_cast<int32_t>(FUndoList.size()) - FNextUndo; }
    // idx 0 is the next item to undo (the next to redo); callers pass idx
    // below UndoCount (RedoCount).
    std::string UndoTitle(int32_t idx) const;
    std::string RedoTitle(int32_t idx) const;
    void Clear();
    void DisableUndo();
    void EnableUndo();

    // -1 recording disabled, 0 idle, n > 0 the depth of open blocks.
    int32_t UndoState() const { return FUndoState; }
    int32_t ItemCount() const { return static_cast<int32_t>(FUndoList.size()); }
    const TGridUndoItem& Item(int32_t idx) const { return *FUndoList[static_cast<size_t>(idx)]; }

private:
    // Opens an implicit item when no block is open; false while disabled.
    bool OpenImplicit(const char* title, bool& opened);
    TGridUndoItem& OpenItem() { return *FUndoList[static_cast<size_t>(FNextUndo)]; }
    void PutBack(const TCellData& saved);

    std::vector<std::unique_ptr<TGridUndoItem>> FUndoList;
    int32_t FNextUndo = 0;
    int32_t FUndoState = 0;
    TCells* FCells;
};

}  // namespace vialtro::kesgrid
