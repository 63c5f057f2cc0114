#pragma once
// TUndo: an undo history made of blocks of acts. An edit opens a block with
// a caption (NewBlock), records each object it touches (AddAction: created
// after adding it to its container, deleted instead of removing it -- the
// history removes it --, modified before changing it) and closes the block
// (BlockDone). UndoAction and RedoAction undo or redo one whole block.
//
// Acts up to ActPos are done, the others undone (redo records). Who owns an
// acted-on object depends on the act and its state: a created act owns its
// object while undone, a deleted act while done; a modified act always owns
// the stored copy of the other state (Before) and never the object. The
// history frees what its acts own whenever it drops them.
//
// A history holds at most 100 blocks; opening one more drops the oldest
// whole block. The saved position (SavedPos) is the position of the last
// save: the document is unchanged while ActPos equals it. When the acts that
// lead to the saved state are dropped (redo records given up by a new edit,
// the oldest block dropped), that state can no longer be reached and
// SavedPos becomes Unreachable, so the document counts as changed until it
// is saved again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TCloneable;
class TProject;
class IProjectWindow;

enum TActType : int32_t { atHeader = 0, atCreated = 1, atDeleted = 2, atModified = 3 };

struct TAct {
    int32_t ActType = atHeader;
    std::string Text;  // the caption of a block header; "Undo" otherwise
    // A block header's number, unique in its history.
    uint64_t Id = 0;
    // A modified act's stored copy of the other state.
    std::unique_ptr<TCloneable> Before;
    // The object acted on.
    TCloneable* After = nullptr;
    // After, while the act owns it.
    std::unique_ptr<TCloneable> Owned;
    // A deletion recorded as a change of the owner: the object taken out.
    std::unique_ptr<TCloneable> Removed;
};

class TUndo {
public:
    static constexpr int MaxBlocks = 100;
    static constexpr int MaxMenuEntries = 15;
    // A saved position that no undo or redo can reach.
    static constexpr int32_t Unreachable = -2;

    explicit TUndo(TProject* aProject);
    ~TUndo();
    TUndo(const TUndo&) = delete;
    TUndo& operator=(const TUndo&) = delete;

    void NewBlock(const std::string& text);
    // A block for a command that may find nothing to change: what Save
    // would write is taken when it opens, and BlockDone compares it with
    // what Save would write then. When they are the same the block leaves
    // no step (its acts go, the objects stay as they are, the redo records
    // are kept) and, unless Quiet (a step a command takes on its way, such
    // as the calculation of the roads it works on), the user is told that
    // the command changed nothing. Without a project, a block as NewBlock
    // opens.
    void NewCheckedBlock(const std::string& text, bool Quiet = false);
    // The block of an edit that is recorded as it begins and ends later (a
    // vertex picked up, then dropped or let go): a checked block (Quiet)
    // whose check waits for the edit's end. BlockDone closes it at once;
    // EndEditBlock, or BlockDone once ReopenLastBlock opened it again,
    // compares what Save would write with what it wrote when the edit
    // began, and takes the step out, with the redo records given back,
    // when they are the same. Another block, an undo or a redo gives the
    // waiting check up (the step stays; a block that NewBlock opens while
    // the edit has changed nothing Save writes takes the edit's acts in
    // instead, and the edit leaves no step of its own).
    void NewEditBlock(const std::string& text);
    // The end of the edit NewEditBlock began, while its step is the newest:
    // false when it left no step (nothing changed), true otherwise.
    bool EndEditBlock();
    // The step of the edit NewEditBlock began stays as it is, unchecked
    // (one that recorded nothing left no step as its block closed).
    void KeepEditBlock();
    // Records one act in the open block; a deletion takes the object out of
    // its container (or deletes it at once when it cannot be recorded).
    void AddAction(int32_t actType, TCloneable* obj);
    // Records obj as modified in the open block, with the state it had
    // before the edit (a CloneObject the caller took then): for an edit
    // that is recorded only once it is known to have changed something.
    void AddModified(TCloneable* obj, std::unique_ptr<TCloneable> before);
    // The same as a step of its own named Caption, or as an act of the
    // block already started.
    void AddModifiedStep(const std::string& Caption, TCloneable* obj, std::unique_ptr<TCloneable> before);
    // Closes the open block; false when it left no step (it held nothing,
    // or, opened by NewCheckedBlock, changed nothing that Save writes).
    bool BlockDone();
    // The newest block open again, for what an edit recorded when it began
    // changes besides when it ends (a dragged road's junctions, at the
    // drop); BlockDone closes it. False, nothing opened, while a block is
    // open, after an undo or without a block.
    bool ReopenLastBlock();
    // The number of the newest block, open or done, while nothing undone
    // follows it; 0 otherwise.
    uint64_t NewestBlockId() const;
    // Undo or redo one block; true when anything was passed over.
    bool UndoAction();
    bool RedoAction();
    // What the last UndoAction or RedoAction put back in the project: the
    // objects of the block it passed over that are in the project now (the
    // changed ones, and those it brought back). Empty once that block has
    // gone.
    std::vector<TCloneable*> SteppedObjects() const;
    void DeleteRedoRecord();
    // Before a step that its own command takes back when it turns out to
    // have changed nothing (a script run's, an item's edit that ends where
    // it began): the redo records wait aside instead of going with the
    // new step. GiveBackRedo, after the step was taken back, puts them
    // back when the history stands where it stood as they were put aside
    // (they go otherwise, and with the next PutRedoAside or Reset).
    void PutRedoAside();
    void GiveBackRedo();
    // The newest step, done and closed, taken out without undoing it, for
    // a step that turned out to change nothing: its objects stay as they
    // are (an item the view holds stays that item), and the redo records
    // put aside come back (GiveBackRedo). False, nothing done, when the
    // newest act is not a closed step's.
    bool DropUnchangedStep();
    // The open block of a command refused after it began its step: the
    // block closed and, when it recorded anything, undone with no redo
    // record of it, so that the project and the history are as before the
    // command. With RefillMenus the main window's Undo and Redo menus are
    // filled again. True when a step was taken back.
    bool TakeBackOpenBlock(bool RefillMenus);
    // An object that leaves with no act of the history (an item whose
    // creation was thrown away before it was recorded): the acts that name
    // it go, and the steps they leave empty; the rest keeps its order.
    void ForgetObject(const TCloneable* Obj);
    // Gives the history up: every act goes with what it owns; ActPos and
    // SavedPos become -1.
    void Reset();
    // Rebuild the main window's menus (nothing without a main window).
    void FillUndo();
    void FillRedo();
    // The captions the menus show.
    std::vector<std::string> UndoCaptions() const;
    std::vector<std::string> RedoCaptions() const;
    IProjectWindow* MainForm() const;

    int32_t ActPos() const { return FActPos; }
    int32_t SavedPos() const { return FSavedPos; }
    int32_t StartPos() const { return FStartPos; }
    bool StartedBlock() const { return FStartedBlock; }
    // The document was saved in the present state.
    void MarkSaved() { FSavedPos = FActPos; }
    bool AtSavedPos() const { return FActPos == FSavedPos; }
    const std::vector<std::unique_ptr<TAct>>& ActList() const { return FActList; }
    int BlockCount() const;

    TProject* Project;

private:
    void LimitBlocks();
    // The oldest whole block dropped while the history holds more than
    // Blocks blocks.
    void DropOldestBlock(int Blocks);
    // A checked block that changed nothing taken out, the redo records
    // put aside when it opened given back.
    void DropUnchangedBlock();
    // The redo records moved into Into, the saved position into SavedPos
    // (the history's own unreachable when it lay among them).
    void TakeRedoAside(std::vector<std::unique_ptr<TAct>>& Into, int32_t& SavedPos);
    void Swap(TAct& act);
    // Removes the acts from index first on, newest first.
    void DropFrom(int32_t first);

    std::vector<std::unique_ptr<TAct>> FActList;
    int32_t FActPos = -1;
    int32_t FSavedPos = -1;
    bool FStartedBlock = false;
    int32_t FStartPos = -1;
    uint64_t FLastBlockId = 0;
    // The block the last undo or redo passed over, by its number, and
    // which of the two it was.
    uint64_t FSteppedId = 0;
    bool FSteppedUndo = false;
    // While the open block was opened by NewCheckedBlock: what Save wrote
    // then, the redo records put aside and the saved position before it.
    struct TChecked;
    std::unique_ptr<TChecked> FChecked;
    // The redo records PutRedoAside put aside, with where the history stood.
    struct TAside;
    std::unique_ptr<TAside> FAside;
};

// Records obj as modified in its history's open block, when one is open:
// for a routine that changes obj as part of whatever edit called it.
void RecordModifiedInOpenBlock(TCloneable* obj);

// The container that takes an object back or gives it up for the history:
// the nearest undo client above the object.
class TUndoClient;
TUndoClient* NearestUndoClient(TCloneable* obj);

}  // namespace vialtro
