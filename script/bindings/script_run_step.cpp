#include "script/bindings/script_run_step.h"

#include "script/bindings/vialtro_application.h"

#include "core/translate.h"
#include "document/cloneable.h"
#include "document/undo.h"

#include <algorithm>

namespace vialtro {

namespace {

bool IsOpen(const TProject* project)
{
    const std::vector<TProject*>& open = VialtroApplication().Projects();
    return std::find(open.begin(), open.end(), project) != open.end();
}

}  // namespace

void TScriptRunStep::Begin(const std::string& RunName, uint64_t Run)
{
    FName = RunName;
    FRun = Run;
    FEntries.clear();
}

void TScriptRunStep::End()
{
    std::vector<TEntry> entries = std::move(FEntries);
    FEntries.clear();
    for (TEntry& entry : entries) {
        if (!IsOpen(entry.Project))
            continue;
        TUndo* undo = entry.Project->GetUndo();
        // Only the step while it is the newest and closed: one undone, or
        // followed by another, is the user's to keep.
        if (!undo || undo->StartedBlock() || undo->NewestBlockId() != entry.Block)
            continue;
        if (entry.Project->SavedBlocks() != entry.Before)
            continue;
        // The run changed nothing: the history as it was before it, the
        // redo records with it.
        undo->DropUnchangedStep();
    }
}

TScriptRunStep::TEntry* TScriptRunStep::EntryOf(const TProject& Project)
{
    for (TEntry& entry : FEntries)
        if (entry.Project == &Project)
            return &entry;
    return nullptr;
}

bool TScriptRunStep::Holds(TProject& Project)
{
    const TEntry* entry = EntryOf(Project);
    TUndo* undo = Project.GetUndo();
    return entry && undo && entry->Run == FRun && entry->Block != 0 && undo->NewestBlockId() == entry->Block;
}

TUndo* TScriptRunStep::Open(TProject& Project, std::vector<TUndo*>& Opened)
{
    TUndo* undo = Project.GetUndo();
    if (!undo)
        return nullptr;
    if (std::find(Opened.begin(), Opened.end(), undo) != Opened.end())
        return undo;
    // Another command's block is open: the edit's acts are part of it.
    if (undo->StartedBlock())
        return undo;
    TEntry* entry = EntryOf(Project);
    if (entry && entry->Run == FRun && entry->Block != 0 && undo->NewestBlockId() == entry->Block &&
        undo->ReopenLastBlock()) {
        Opened.push_back(undo);
        return undo;
    }
    if (!entry) {
        FEntries.push_back(TEntry{});
        entry = &FEntries.back();
        entry->Project = &Project;
    }
    entry->Run = FRun;
    entry->Recorded.clear();
    entry->Before = Project.SavedBlocks();
    const std::string name = FName.empty() ? TranslateText("Κονσόλα") : FName;
    // The redo records wait until the run's end knows whether it changed
    // anything.
    undo->PutRedoAside();
    undo->NewBlock(TranslateTextFmt("Σενάριο: %s", {name}));
    entry->Block = undo->NewestBlockId();
    Opened.push_back(undo);
    return undo;
}

void TScriptRunStep::RecordModified(TCloneable& Obj, std::vector<TUndo*>& Opened)
{
    // An object the history does not record by itself is kept with its
    // owner, whose whole state the act holds.
    TCloneable* kept = Obj.Undoable() ? &Obj : Obj.Owner && Obj.Owner->Undoable() ? Obj.Owner : nullptr;
    TProject* project = kept ? kept->Project() : nullptr;
    if (!project)
        return;
    // Recorded already in the step that is still the newest: a loop over
    // one terrain's points opens the step once.
    if (TEntry* entry = EntryOf(*project)) {
        TUndo* history = project->GetUndo();
        const bool opened = std::find(Opened.begin(), Opened.end(), history) != Opened.end();
        if (history && entry->Run == FRun && entry->Block != 0 && (opened || !history->StartedBlock()) &&
            history->NewestBlockId() == entry->Block && entry->Recorded.count(kept) != 0)
            return;
    }
    TUndo* undo = Open(*project, Opened);
    if (!undo)
        return;
    TEntry* entry = EntryOf(*project);
    const bool ours = entry && std::find(Opened.begin(), Opened.end(), undo) != Opened.end();
    if (ours && !entry->Recorded.insert(kept).second)
        return;
    undo->AddAction(atModified, kept);
}

void TScriptRunStep::RecordCreated(TCloneable& Obj, std::vector<TUndo*>& Opened)
{
    TProject* project = Obj.Project();
    TUndo* undo = project ? Open(*project, Opened) : nullptr;
    if (!undo)
        return;
    undo->AddAction(atCreated, &Obj);
    if (TEntry* entry = EntryOf(*project); entry && std::find(Opened.begin(), Opened.end(), undo) != Opened.end())
        entry->Recorded.insert(&Obj);
}

}  // namespace vialtro
