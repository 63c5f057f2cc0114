#pragma once
// The commands that take drawable items out of the active work window's
// view: delete the selection, cut it to the program's clipboard, and copy
// it. Every removal goes through the work window's undo history.
//
// The view is reached through IDeleteView; the classes of the domain
// libraries join through TDeleteCommands: which items are drawing items
// (the only ones cut and copy take) and which deletions an item refuses (a
// road whose intersections stop it, an access the user keeps). The point
// deletions of lines, roads and parcels and the profile, section and 3D
// branches join with their models.
#include "graphics/clip_list.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TCloneable;
class TGrxItem;
struct TCurrentData;
class TProject;
class TUndo;


class IDeleteView {
public:
    enum class TKind { Plan, Profile, Sections, View3d };
    virtual ~IDeleteView() = default;
    virtual TKind Kind() const = 0;
    // An interactive insertion is being previewed: nothing is deleted.
    virtual bool PreviewMode() const = 0;
    // The selected items, in the order they were selected.
    virtual std::vector<TGrxItem*> Selection() const = 0;
    // The item last picked, or none.
    virtual TGrxItem* CurrentItem() const = 0;
    virtual void ClearSelected() = 0;
    virtual void DeselectItem(TGrxItem* item) = 0;
    // The terrain search seed back to none.
    virtual void ClearZSearchSeed() = 0;
    // The work window refreshes its panels.
    virtual void UpdateForms() {}
    // The current item's picked point (Item) and points picked (Count);
    // none in views without one.
    virtual TCurrentData* CurrentData() { return nullptr; }
    // The command kept for replay is forgotten when it works on the current
    // item (a view without a main window keeps none).
    virtual void ForgetCommandOnCurrentItem() {}
    // What a deletion calculates (a road without the vertex, its
    // junctions) is told as one calculation of the window: its messages,
    // and why a road is left uncalculated, shown when it ends.
    virtual void StartCalculation() {}
    virtual void EndCalculation() {}
};

struct TDeleteCommands {
    std::function<bool(const TGrxItem&)> IsDrawingItem;
    // True keeps the item from this deletion (refused, or deleted by the
    // hook itself with what goes with it); the others still go.
    std::function<bool(TGrxItem&)> RefuseDeletion;
    // The deletion of the current point, or of the whole current item, when
    // it is the only one selected and the mode asks for its point: false
    // when the item is of no class that has one.
    std::function<bool(TProject&, IDeleteView&, TUndo*)> DeleteCurrentItem;
    // Delete on the one item selected whose point was picked by itself (a
    // road's vertex): true when it took the command, Changed when the
    // project changed (a refusal says why and changes nothing).
    std::function<bool(TProject&, IDeleteView&, TUndo*, bool& Changed)> DeletePickedPoint;
    // A view whose mode gives the Delete key a meaning of its own (the
    // profile's drawing breaks): true when it took the command.
    std::function<bool(TProject&, IDeleteView&)> ModeDelete;
    // The state of the container of an item that cannot be recorded by
    // itself (a terrain's element): recorded as modified once per command,
    // before the first of its items goes; nothing for other items.
    std::function<TCloneable*(TGrxItem&)> HolderState;
    // After the block: the container removes what its items marked (the
    // terrain's deletion pass).
    std::function<void(TCloneable&)> FinishHolder;
};
TDeleteCommands& DeleteCommands();

// The clipboard's base point: the centre of the union of the items' limits.
void SetClipBasePoint(const std::vector<TGrxItem*>& items);

// Empties the clipboard and puts clones of the selected drawing items on
// it, last selected first; the base point comes from the selection unless
// the user has just given it.
void Do_Copy(bool BasePointReady, IDeleteView& Grx);

// Mode 2 cut, 1 delete the selection (the picked point of the one item
// selected when it was picked by itself), 0 delete a selection that is not
// empty, -1 delete the current point when the view allows it, else the
// selection. True when the project changed.
bool Do_Delete(TProject& Project, int Mode, IDeleteView& Grx, TUndo* Undo);

}  // namespace vialtro
