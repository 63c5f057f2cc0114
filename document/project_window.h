#pragma once
// The main window as the project and its histories see it. The shell's main
// window implements it and sets itself as the project's MainForm; a project
// without a window (an auxiliary project, a test) has none, and every step
// that refreshes windows is then skipped.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TUndo;

class IProjectWindow {
public:
    // The captions of the undo (redo) drop-down menu, newest (next) first,
    // at most 15; empty disables the command and clears the button's hint.
    // Choosing entry n undoes (redoes) n blocks.
    virtual void ShowUndoEntries(const std::vector<std::string>& captions) = 0;
    virtual void ShowRedoEntries(const std::vector<std::string>& captions) = 0;
    // The history of the active work window, nothing when it has none.
    virtual TUndo* ActiveUndo() = 0;
    // The road sets changed: windows that list roads read them again.
    virtual void UpdateRoads() = 0;
    // Closes and removes the profile work window of a road set, and the
    // ordinary or composite section work window.
    virtual void DelLseFormGrx(int32_t roadSetId) = 0;
    virtual void DelDiaFormGrx(int32_t roadSetId, bool composite) = 0;
    // Items left the project's plan outside a command of a work window (the
    // repair that Save runs drops a junction or a road still being made) and
    // the views let go of them: what shows a view's selection (the
    // properties) reads it again before anything draws it.
    virtual void PlanItemsLeft() {}

protected:
    ~IProjectWindow() = default;
};

}  // namespace vialtro
