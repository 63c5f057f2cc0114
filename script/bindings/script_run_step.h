#pragma once
// TScriptRunStep: what one script run changes in a project is one step of
// that project's history, named "Script: <name>" after what the host calls
// the run (the page of the file, the console's session).
//
// The step is not held open while the run goes on: the run may pause in
// the debugger and the user work in the project meanwhile. Each edit of the
// run (a set procedure, a class function that makes, deletes or edits)
// opens the run's step in the history of a project it changes, records the
// objects it is about to change and closes the step again when it ends. The
// next edit of the same run opens that step again while it is still the
// newest one; once the user undid it or recorded a step after it, the run
// goes on in a new step of the same name.
//
// An object is recorded once a step, with the state it had before the
// step's first edit of it: Undo gives back every object as the run found
// it, Redo as the run left it. A run that changed nothing Save writes
// leaves no step; a run that failed halfway keeps, as one step, what it
// changed before it failed.
#include "document/project.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace vialtro {

class TCloneable;
class TUndo;

class TScriptRunStep {
public:
    // A run begins: its edits make a step of the name the host gave it.
    void Begin(const std::string& RunName, uint64_t Run);
    // The run ended: its steps that changed nothing Save writes are taken
    // back. On the main thread.
    void End();

    // The history of Project with this run's step open in it, for an edit
    // about to change the project; the step is opened again or made now.
    // Opened is told each history this call opened, which the edit closes
    // when it ends. A block another command holds open takes the acts
    // instead. None when the project keeps no history.
    TUndo* Open(TProject& Project, std::vector<TUndo*>& Opened);
    // Obj's state recorded in its project's step before the edit changes
    // it, once a step (an object the history keeps with its owner counts
    // as its owner).
    void RecordModified(TCloneable& Obj, std::vector<TUndo*>& Opened);
    // Whether the project's newest step is this run's: what the run changed
    // there, the history counts as a change of the project.
    bool Holds(TProject& Project);
    // Obj, just made, recorded as made (after Open, before it was made);
    // later edits of it need no record of their own.
    void RecordCreated(TCloneable& Obj, std::vector<TUndo*>& Opened);

private:
    struct TEntry {
        // Only compared with the open projects before any use.
        TProject* Project = nullptr;
        uint64_t Run = 0;
        // The step's block in the project's history.
        uint64_t Block = 0;
        std::unordered_set<const TCloneable*> Recorded;
        // What Save wrote when the step was made.
        std::vector<TProject::TSavedBlock> Before;
    };
    TEntry* EntryOf(const TProject& Project);

    std::string FName;
    uint64_t FRun = 0;
    std::vector<TEntry> FEntries;
};

// The step of the run the running edit belongs to: its project's history
// with the step open, none outside a run's edit (a script run without a
// host step, a program call outside any script).
TUndo* RunStepHistory(TProject& Project);
// Obj recorded as modified in the running edit's step, nothing outside one.
void RecordForRunStep(TCloneable& Obj);
// Obj, made by the running edit, recorded as made in its step (opened by
// RunStepHistory before the edit made it); nothing outside one.
void RecordCreatedForRunStep(TCloneable& Obj);
// Obj deleted as an act of the running edit's step, which takes it out and
// holds it; false, nothing done, outside one.
bool DeleteForRunStep(TCloneable& Obj);

}  // namespace vialtro
