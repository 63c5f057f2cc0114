#include "ui/kesgrid/grid_undo.h"

#include "core/translate.h"

namespace vialtro::kesgrid {

namespace {

std::unique_ptr<TCellData> SavedCopy(TCells& cells, const TCellData& cell)
{
    auto copy = std::make_unique<TCellData>(&cells);
    copy->RestoreFrom(cell);
    return copy;
}

}  // namespace

TGridUndoRef::TGridUndoRef(TCells& cells, const TCellRect& range)
    : FItemType(RangeRecord), FRange(range), FCells(&cells)
{
    cells.ForEachCell(range, [&](TCellData& cell) { FSaved.push_back(SavedCopy(cells, cell)); });
}

TGridUndoRef::TGridUndoRef(TCells& cells, int32_t oldCols, int32_t oldRows)
    : FItemType(SizeRecord), FCells(&cells), FCols(oldCols), FRows(oldRows)
{
}

TGridUndo::TGridUndo(TCells& cells) : FCells(&cells) {}

void TGridUndo::BeginUndo(const std::string& title)
{
    if (FUndoState < 0)
        return;
    if (FUndoState > 0) {
        ++FUndoState;
        return;
    }
    // Undone items are dropped for good.
    FUndoList.resize(static_cast<size_t>(FNextUndo));
    FUndoList.push_back(std::make_unique<TGridUndoItem>(title));
    FUndoState = 1;
}

void TGridUndo::EndUndo()
{
    if (FUndoState <= 0)
        return;
    if (--FUndoState == 0)
        ++FNextUndo;
}

bool TGridUndo::OpenImplicit(const char* title, bool& opened)
{
    opened = false;
    if (FUndoState < 0)
        return false;
    if (FUndoState == 0) {
        BeginUndo(TranslateText(title));
        opened = true;
    }
    return true;
}

void TGridUndo::AddCell(const TCellData& cell)
{
    bool opened = false;
    if (!OpenImplicit("Αλλαγή κελιού", opened))
        return;
    OpenItem().Objects().emplace_back(SavedCopy(*FCells, cell));
    if (opened)
        EndUndo();
}

void TGridUndo::AddRange(const TCellRect& range)
{
    bool opened = false;
    if (!OpenImplicit("Αλλαγή κελιών", opened))
        return;
    OpenItem().Objects().emplace_back(std::make_unique<TGridUndoRef>(*FCells, range));
    if (opened)
        EndUndo();
}

void TGridUndo::AddDimensionChange(int32_t oldCols, int32_t oldRows)
{
    bool opened = false;
    if (!OpenImplicit("Αλλαγή διάστασης", opened))
        return;
    OpenItem().Objects().emplace_back(std::make_unique<TGridUndoRef>(*FCells, oldCols, oldRows));
    if (opened)
        EndUndo();
}

void TGridUndo::PutBack(const TCellData& saved)
{
    TCells& cells = *FCells;
    if (saved.Col() < 0 && saved.Row() < 0) {
        // The default cell takes the saved look and stays the default cell.
        cells.DefaultCell()->RestoreFrom(saved);
        return;
    }
    if (!cells.InStore(saved.Col(), saved.Row()))
        return;
    TCellData* cell = cells.GetCellData(saved.Col(), saved.Row());
    cell->Detach();
    cell->RestoreFrom(saved);
}

void TGridUndo::Undo()
{
    if (FUndoState != 0 || FNextUndo == 0)
        return;
    --FNextUndo;
    TGridUndoItem& item = *FUndoList[static_cast<size_t>(FNextUndo)];
    // Nothing of the putting back may be recorded.
    TGridUndo* recording = FCells->Undo();
    FCells->SetUndo(nullptr);
    auto& objects = item.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (auto* saved = std::get_if<std::unique_ptr<TCellData>>(&*it)) {
            PutBack(**saved);
            continue;
        }
        const TGridUndoRef& ref = *std::get<std::unique_ptr<TGridUndoRef>>(*it);
        if (ref.ItemType() == TGridUndoRef::SizeRecord) {
            if (TCellsOwner* grid = ref.Cells().Owner())
                grid->ResizeWithoutUndo(ref.Cols(), ref.Rows());
            else
                ref.Cells().SetSize(ref.Cols(), ref.Rows());
            continue;
        }
        ref.Cells().ForEachCell(ref.Range(), [](TCellData& cell) { cell.Delete(); });
        for (const auto& saved : ref.Saved())
            PutBack(*saved);
    }
    FCells->SetUndo(recording);
    if (TCellsOwner* grid = FCells->Owner())
        grid->AfterUndo();
}

std::string TGridUndo::UndoTitle(int32_t idx) const
{
    const int32_t i = FNextUndo - idx - 1;
    if (i < 0 || i >= ItemCount())
        return {};
    return FUndoList[static_cast<size_t>(i)]->Title();
}

std::string TGridUndo::RedoTitle(int32_t idx) const
{
    const int32_t i = FNextUndo + idx;
    if (i < 0 || i >= ItemCount())
        return {};
    return FUndoList[static_cast<size_t>(i)]->Title();
}

void TGridUndo::Clear()
{
    FUndoList.clear();
    FNextUndo = 0;
    // An open block has lost its item: what follows records items of its own.
    if (FUndoState > 0)
        FUndoState = 0;
}

void TGridUndo::DisableUndo()
{
    if (FUndoState == 0)
        FUndoState = -1;
}

void TGridUndo::EnableUndo()
{
    if (FUndoState == -1)
        FUndoState = 0;
}

}  // namespace vialtro::kesgrid
