#include "script/bindings/binding_support.h"

#include "script/bindings/script_run_step.h"
#include "script/bindings/vialtro_application.h"
#include "script/bindings/vialtro_run_time.h"

#include "core/error.h"
#include "document/project.h"
#include "document/undo.h"
#include "script/interpreter/compound_values.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/symbol_table.h"
#include "script/interpreter/value.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

TType* ModuleType(TSymbolTable& module, const std::string& name)
{
    TSymbol* symbol = module.FindSymbolRecursive(name);
    if (symbol == nullptr || symbol->Tag != stType)
        throw EVialtroError("Type " + name + " not found in module " + module.Name);
    return static_cast<TType*>(symbol);
}

TType* ModuleListType(TSymbolTable& module, const std::string& name)
{
    TType* form = module.FindListOfTypeRecursive(name);
    if (form == nullptr)
        throw EVialtroError("List of type " + name + " not found in module " + module.Name);
    return form;
}

TSymbolTable& ImportedModule(TSymbolTable& module, const std::string& name)
{
    for (TSymbolTable* imported : module.Imported)
        if (imported->Name == name)
            return *imported;
    throw EVialtroError("Module " + name + " not found");
}

TValue* BindValue(TLink& link, TType* form, void* object, int32_t index, TGetValueProc get, TSetValueProc set)
{
    TValue* value = link.CreateValue(form, true);
    void* encoded = reinterpret_cast<void*>(static_cast<intptr_t>(index));
    value->Link->AsObject = object;
    value->Link->AsPointer = encoded;
    // The link of writes is made only for a value that can be written.
    if (set) {
        value->VarLink->AsObject = object;
        value->VarLink->AsPointer = encoded;
    }
    value->GetValueProc = std::move(get);
    value->SetValueProc = std::move(set);
    return value;
}

TValue* CheckedList(TValue* list)
{
    list->AsList()->ChecksIndex = true;
    return list;
}

TValue* ReadAs(TLink& link, void* object, const TGetValueProc& getter)
{
    TLink copy(link.Heap);
    copy.CopyFrom(link);
    copy.TokenIndex = link.TokenIndex;
    copy.AsObject = object;
    TValue* value = getter(copy);
    link.TokenIndex = copy.TokenIndex;
    return value;
}

TValue* EmptyVariant(TLink& link) { return link.CreateVariant(nullptr); }

void RaiseProgramFailure(const std::exception& failure) { RaiseLangRuntimeErrorText(ScriptText(failure.what())); }

double FiniteReal(TValue* value, const std::string& what)
{
    const double real = value->ToRealEx();
    if (!std::isfinite(real))
        RaiseLangRuntimeErrorText(what + " must be a finite number (not " +
                                  (std::isnan(real) ? "nan" : real > 0 ? "inf" : "-inf") + ")");
    return real;
}

namespace {

// The innermost edit running on this thread.
thread_local TProjectEdit* RunningEdit = nullptr;

}  // namespace

struct TProjectEdit::TUnmarked {
    TProject* Project;
    std::vector<TProject::TSavedBlock> Blocks;
};

TProjectEdit::TProjectEdit(TLink& link) : FOuter(RunningEdit)
{
    RunningEdit = this;
    // A write's link names no run time; its heap's owner is the run's.
    TRunTimeServices* services = link.RunTime ? link.RunTime : link.Heap ? link.Heap->Owner : nullptr;
    if (auto* runTime = dynamic_cast<TVialtroRunTime*>(services))
        FStep = runTime->RunStep.get();
    // What Save would write of each open project that is not marked, as
    // the outermost edit finds it: the edit marks such a project only when
    // that changed, and a write of the value already there marks nothing.
    if (!FOuter)
        for (TProject* project : VialtroApplication().Projects()) {
            FForceSaveBefore.emplace_back(project, project->ForceSave);
            if (!project->Modified())
                FUnmarked.push_back({project, project->SavedBlocks()});
        }
}

TProjectEdit::~TProjectEdit()
{
    RunningEdit = FOuter;
    // An inner edit's projects are the outer edit's as well, which marks
    // them.
    if (FOuter) {
        for (TProject* project : FReached)
            NoteReachedProject(*project);
        return;
    }
    // Only a project still open: the edit may have closed one.
    const std::vector<TProject*>& open = VialtroApplication().Projects();
    const auto isOpen = [&open](TProject* project) {
        return std::find(open.begin(), open.end(), project) != open.end();
    };
    // The run's step closed in each history this edit opened it in, also
    // after an edit that failed halfway: what it changed stays one step.
    for (TUndo* undo : FOpened)
        for (TProject* project : open)
            if (project->GetUndo() == undo && undo->StartedBlock())
                undo->BlockDone();
    const auto unmarked = [this](TProject* project) {
        return std::any_of(FUnmarked.begin(), FUnmarked.end(),
                           [project](const TUnmarked& u) { return u.Project == project; });
    };
    // What the run's step holds marks the project changed through the
    // history: Undo of the step leaves the project as it was saved, and the
    // edit's own code marking it is undone.
    const auto inStep = [this](TProject* project) { return FStep && !FWithoutStep && FStep->Holds(*project); };
    for (const auto& [project, forceSave] : FForceSaveBefore)
        if (isOpen(project) && inStep(project))
            project->ForceSave = forceSave;
    for (TProject* project : FReached)
        if (FDone && isOpen(project) && !unmarked(project) && !inStep(project))
            project->MarkChanged();
    // A project that was not marked is marked when what Save would write
    // of it changed, even by an edit that failed halfway; one that the
    // edit's own code marked for a write that changed nothing is not.
    for (const TUnmarked& u : FUnmarked) {
        if (!isOpen(u.Project))
            continue;
        const bool reached = std::find(FReached.begin(), FReached.end(), u.Project) != FReached.end();
        if (!reached && !u.Project->ForceSave)
            continue;
        if (inStep(u.Project))
            continue;
        bool changed = true;
        try {
            changed = u.Project->SavedBlocks() != u.Blocks;
        } catch (...) {
        }
        if (changed)
            u.Project->MarkChanged();
        else
            u.Project->ForceSave = false;
    }
}

void TProjectEdit::Done() { FDone = true; }

TProjectEdit* TProjectEdit::Outermost()
{
    TProjectEdit* edit = RunningEdit;
    while (edit && edit->FOuter)
        edit = edit->FOuter;
    return edit;
}

TUndo* RunStepHistory(TProject& Project)
{
    TProjectEdit* edit = TProjectEdit::Outermost();
    if (!edit || !edit->FStep)
        return nullptr;
    return edit->FStep->Open(Project, edit->FOpened);
}

void RecordForRunStep(TCloneable& Obj)
{
    TProjectEdit* edit = TProjectEdit::Outermost();
    if (edit && edit->FStep)
        edit->FStep->RecordModified(Obj, edit->FOpened);
}

void RecordCreatedForRunStep(TCloneable& Obj)
{
    TProjectEdit* edit = TProjectEdit::Outermost();
    if (edit && edit->FStep)
        edit->FStep->RecordCreated(Obj, edit->FOpened);
}

bool DeleteForRunStep(TCloneable& Obj)
{
    TProject* project = Obj.Project();
    TUndo* undo = project ? RunStepHistory(*project) : nullptr;
    if (!undo || !undo->StartedBlock())
        return false;
    undo->AddAction(atDeleted, &Obj);
    return true;
}

void NoteReachedProject(TProject& project)
{
    if (RunningEdit && std::find(RunningEdit->FReached.begin(), RunningEdit->FReached.end(), &project) ==
                           RunningEdit->FReached.end())
        RunningEdit->FReached.push_back(&project);
}

void ChangedWithoutStep()
{
    if (TProjectEdit* edit = TProjectEdit::Outermost())
        edit->FWithoutStep = true;
}

void ReachedNothingSaved()
{
    if (RunningEdit)
        RunningEdit->FReached.clear();
}

void RaiseObjectGone() { RaiseLangRuntimeErrorText("Object no longer exists"); }

TProject& LiveProject(const void* object)
{
    if (object != nullptr)
        for (TProject* project : VialtroApplication().Projects())
            if (project == object) {
                NoteReachedProject(*project);
                return *project;
            }
    RaiseObjectGone();
}

namespace {

TTerrainSet* SetOf(TProject& project) { return dynamic_cast<TTerrainSet*>(project.TerrainSet.get()); }

}  // namespace

TTerrainSet& LiveTerrainSet(const void* object)
{
    if (object != nullptr)
        for (TProject* project : VialtroApplication().Projects())
            if (TTerrainSet* set = SetOf(*project); set == object) {
                NoteReachedProject(*project);
                return *set;
            }
    RaiseObjectGone();
}

TTerrain& LiveTerrain(const void* object)
{
    // The terrain found last, for the same application, stands while no
    // terrain was destroyed since: a loop over a terrain's elements finds
    // it once rather than searching every project at each element.
    struct TFound {
        const void* Object = nullptr;
        TTerrain* Terrain = nullptr;
        TProject* Project = nullptr;
        const IVialtroApplication* Application = nullptr;
        uint64_t Destroyed = 0;
    };
    thread_local TFound found;
    const IVialtroApplication* application = &VialtroApplication();
    const uint64_t destroyed = TTerrain::DestroyedCount();
    if (object != nullptr && object == found.Object && application == found.Application &&
        destroyed == found.Destroyed) {
        NoteReachedProject(*found.Project);
        RecordForRunStep(found.Terrain->ElementsUndoState());
        return *found.Terrain;
    }
    if (object != nullptr)
        for (TProject* project : VialtroApplication().Projects())
            if (TTerrainSet* set = SetOf(*project))
                for (const auto& terrain : set->Terrains)
                    if (terrain.get() == object) {
                        found = TFound{object, terrain.get(), project, application, destroyed};
                        NoteReachedProject(*project);
                        // An edit of the terrain's elements is recorded in
                        // the run's step before it changes them.
                        RecordForRunStep(terrain->ElementsUndoState());
                        return *terrain;
                    }
    RaiseObjectGone();
}

TProject* ProjectOfTerrainSet(const TTerrainSet& set)
{
    for (TProject* project : VialtroApplication().Projects())
        if (SetOf(*project) == &set)
            return project;
    return nullptr;
}

void* ArgumentObject(TValue* value, const TType* form, const char* typeName)
{
    if (value == nullptr || !value->Imported || value->Form != form || !value->Link.Exists() ||
        value->Link->AsObject == nullptr)
        RaiseLangRuntimeErrorText(std::string("Expected a program object of type ") + typeName);
    return value->Link->AsObject;
}

}  // namespace vialtro
