#pragma once
// Shared helpers of the program modules: look-ups of the types their texts
// declare, bound values that carry an element index beside their object,
// the checks that a value's program object still exists, and the hand-over
// of every program-module call to the main thread.
#include "core/codepage.h"
#include "core/error.h"
#include "core/main_thread_call.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/symbol.h"
#include "script/interpreter/value.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vialtro {

class TCloneable;
class TProject;
class TSymbolTable;
class TTerrain;
class TTerrainSet;

// The program keeps its texts in UTF-8, a script in the bytes of the Greek
// code page its files are written in: a text crosses converted each way
// (a character the code page lacks reaches the script as '?').
inline std::string ScriptText(std::string_view programText) { return Utf8ToCp1253(programText); }
inline std::string ProgramText(TValue* value) { return Cp1253ToUtf8(value->ToStringEx()); }

// The type or list type of that name among the module's symbols and then
// the modules it imports; a plain exception ("Type X not found in module
// M", "List of type X not found in module M") when the texts lack it.
TType* ModuleType(TSymbolTable& module, const std::string& name);
TType* ModuleListType(TSymbolTable& module, const std::string& name);
// The imported module of that name ("Module X not found").
TSymbolTable& ImportedModule(TSymbolTable& module, const std::string& name);

// An imported value of form bound to object and, for an element of a list
// the object holds, the element's index (-1 for none).
TValue* BindValue(TLink& link, TType* form, void* object, int32_t index, TGetValueProc get, TSetValueProc set);
inline int32_t BoundIndex(const TLink& link) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(link.AsPointer)); }
// A read of a variable answered as the same read of a value bound to
// object: the getter runs on a copy of the link with that object, and the
// link goes on where the getter left the copy.
TValue* ReadAs(TLink& link, void* object, const TGetValueProc& getter);
// A Variant with no data.
TValue* EmptyVariant(TLink& link);

// The imported module of that name as its class ("Module X not found").
template <class T>
T& ImportedModuleAs(TSymbolTable& module, const std::string& name)
{
    auto* found = dynamic_cast<T*>(&ImportedModule(module, name));
    if (found == nullptr)
        throw EVialtroError("Module " + name + " not found");
    return *found;
}

// The program object of a value, checked against what is open now: a
// project among the open projects, a terrain set or terrain of one of
// them. A value whose object is gone raises "Object no longer exists".
TProject& LiveProject(const void* object);
TTerrainSet& LiveTerrainSet(const void* object);
TTerrain& LiveTerrain(const void* object);
// The project of a live terrain set (none for a set without project).
TProject* ProjectOfTerrainSet(const TTerrainSet& set);
[[noreturn]] void RaiseObjectGone();

// The program object behind an argument or assigned value: its link's
// object, or a run-time error when the value holds none or is of another
// type than form.
void* ArgumentObject(TValue* value, const TType* form, const char* typeName);

// The Real of a value that a program object is to store as a measure:
// NaN and the infinities raise "<what> must be a finite number (not nan)".
double FiniteReal(TValue* value, const std::string& what);

// A failure of the program (a model's exception) raised again as a
// run-time error with its message: the run ends, the program goes on.
[[noreturn]] void RaiseProgramFailure(const std::exception& failure);

// A bound list value whose get procedure checks each index it is asked
// for against the list's current count (ValidateIndex): its elements are
// read without a length request before each.
TValue* CheckedList(TValue* list);

// A list value bound to object (and index): the length request answers
// count(link), the index request element(link, i) for i checked against
// 0 .. count - 1; both read the program's list anew at each access.
template <class Count, class Element>
TValue* ListValue(TLink& link, TType* form, void* object, int32_t index, Count count, Element element);

// A String member read by read(link) and written by write(link, text).
template <class Read, class Write>
TValue* StringMember(TLink& link, Read read, Write write);

// What a script changes is saved with the project of the object it
// reached: the Live checks note the project of each object they find, and
// an edit (a set procedure, a class function that makes, deletes or edits)
// that succeeded marks the projects noted while it ran changed. Edits nest.
void NoteReachedProject(TProject& project);
// The running edit changed nothing that is saved (a write the program
// ignores): it marks no project.
void ReachedNothingSaved();
// The running edit changes what no step of the history holds (a terrain's
// contours, which the program's own contouring records in none either):
// the project is marked changed by the edit itself, whatever the run's
// step holds besides.
void ChangedWithoutStep();
class TScriptRunStep;
class TUndo;
class TProjectEdit {
public:
    // An edit of the run link belongs to: what it changes goes into that
    // run's step of the project's history (script_run_step.h).
    explicit TProjectEdit(TLink& link);
    ~TProjectEdit();
    TProjectEdit(const TProjectEdit&) = delete;
    TProjectEdit& operator=(const TProjectEdit&) = delete;
    // The edit succeeded: when the outermost edit ends, the projects it
    // reached are marked changed, those that were not marked only when what
    // Save would write of them changed.
    void Done();

private:
    TProjectEdit* FOuter;
    bool FDone = false;
    std::vector<TProject*> FReached;
    // Each project not marked when the edit began, with its saved blocks.
    struct TUnmarked;
    std::vector<TUnmarked> FUnmarked;
    // Each open project's own mark when the outermost edit began.
    std::vector<std::pair<TProject*, bool>> FForceSaveBefore;
    bool FWithoutStep = false;
    // The run's step, and the histories in which this edit opened it.
    TScriptRunStep* FStep = nullptr;
    std::vector<TUndo*> FOpened;
    // The outermost edit running, which holds the run's step open.
    static TProjectEdit* Outermost();
    friend void NoteReachedProject(TProject& project);
    friend void ReachedNothingSaved();
    friend void ChangedWithoutStep();
    friend TUndo* RunStepHistory(TProject& Project);
    friend void RecordForRunStep(TCloneable& Obj);
    friend void RecordCreatedForRunStep(TCloneable& Obj);
};

// The same procedure, run on the main thread: a get or execute procedure
// (Link) or a set procedure (Value, Link), the set procedure an edit. The procedure is kept as it is,
// so that a small one makes a procedure that needs no allocation. Script
// errors pass; any other exception becomes a run-time error.
template <class F>
auto OnMainThread(F proc)
{
    if constexpr (std::is_invocable_v<F&, TLink&>) {
        return TGetValueProc([proc](TLink& link) -> TValue* {
            try {
                if (!MainThreadRunnerSet())
                    return proc(link);
                TValue* result = nullptr;
                RunOnMainThread([&] { result = proc(link); });
                return result;
            } catch (const ELangException&) {
                throw;
            } catch (const std::exception& failure) {
                RaiseProgramFailure(failure);
            }
        });
    } else {
        return TSetValueProc([proc](TValue* value, TLink& link) {
            const auto edit = [&] {
                TProjectEdit projectEdit(link);
                proc(value, link);
                projectEdit.Done();
            };
            try {
                if (!MainThreadRunnerSet())
                    return edit();
                RunOnMainThread(edit);
            } catch (const ELangException&) {
                throw;
            } catch (const std::exception& failure) {
                RaiseProgramFailure(failure);
            }
        });
    }
}

// The execute procedure of the class function of that name, run on the
// main thread: the readers ("get...") and the selection's "select" and
// "deselect" as they are, every other function as an edit.
template <class F>
TExecuteProc ClassFunction(const std::string& name, F proc)
{
    if (name.rfind("get", 0) == 0 || name == "select" || name == "deselect")
        return OnMainThread(std::move(proc));
    return OnMainThread([proc](TLink& link) -> TValue* {
        TProjectEdit edit(link);
        TValue* result = proc(link);
        edit.Done();
        return result;
    });
}

template <class Read, class Write>
TValue* StringMember(TLink& link, Read read, Write write)
{
    return BindValue(link, link.Heap->CString, link.AsObject, BoundIndex(link),
                     OnMainThread([read](TLink& l) -> TValue* { return l.CreateString(ScriptText(read(l))); }),
                     OnMainThread([write](TValue* value, TLink& l) {
                         const std::string text = ProgramText(value);
                         write(l, text);
                     }));
}

template <class Count, class Element>
TValue* ListValue(TLink& link, TType* form, void* object, int32_t index, Count count, Element element)
{
    return CheckedList(BindValue(link, form, object, index, OnMainThread([count, element](TLink& l) -> TValue* {
        const int32_t n = count(l);
        if (l.LookAhead() == ltLength)
            return l.CreateInteger(n);
        if (l.LookAhead() != ltIndex)
            return nullptr;
        return element(l, l.ValidateIndex(0, n - 1));
    }), {}));
}

}  // namespace vialtro
