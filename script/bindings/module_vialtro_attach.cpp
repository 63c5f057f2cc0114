/*
 * Binds the variables and the attach function of a script module to the program. A script first
 * calls attach with a Project or a Horizontal value, which stores the project and whether its
 * branch was meant; later reads of horizontal, terrain and design start from these two fields.
 * Each read looks the stored project up again and passes the work to the module that owns the
 * type, with the project's part as the object read. Reading one of these variables before attach,
 * or after attaching the other kind of object, raises a script error.
 */
#include "script/bindings/module_vialtro_attach.h"

#include "script/bindings/binding_support.h"
#include "script/bindings/live_objects.h"
#include "script/bindings/module_vialtro_design.h"
#include "script/bindings/module_vialtro_horizontal.h"
#include "script/bindings/module_vialtro_terrain.h"

#include "core/codepage.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/value.h"
#include "terrain/terrain_set.h"

namespace vialtro {

TValue* TModuleVialtroAttach::GetHorizontal(TLink& link)
{
    // Open only when the project itself is attached. With a branch attached the script already
    // holds the horizontal, so this read is refused, the reverse of terrain and design.
    if (Project == nullptr || Branch)
        RaiseLangRuntimeErrorText("Not attached to a project");
    auto* horizontal = dynamic_cast<TModuleVialtroHorizontal*>(&ImportedModule(*this, "VialtroHorizontal"));
    if (horizontal == nullptr)
        throw EVialtroError("Module VialtroHorizontal not found");
    // LiveProject checks the stored pointer again at each read, since the project may have been
    // closed after attach.
    return ReadAs(link, &LiveProject(Project), [horizontal](TLink& l) { return horizontal->GetHorizontal(l); });
}

TValue* TModuleVialtroAttach::GetTerrain(TLink& link)
{
    // Needs a branch: after attaching a whole project, Branch is false and this raises.
    if (Project == nullptr || !Branch)
        RaiseLangRuntimeErrorText("Not attached to a project branch");
    auto* terrain = dynamic_cast<TModuleVialtroTerrain*>(&ImportedModule(*this, "VialtroTerrain"));
    if (terrain == nullptr)
        throw EVialtroError("Module VialtroTerrain not found");
    // A project with no terrain set, or one of another class, gives no value instead of an error.
    auto* set = dynamic_cast<TTerrainSet*>(LiveProject(Project).TerrainSet.get());
    if (set == nullptr)
        return nullptr;
    return ReadAs(link, set, [terrain](TLink& l) { return terrain->GetTerrainSet(l); });
}

TValue* TModuleVialtroAttach::GetDesign(TLink& link)
{
    if (Project == nullptr || !Branch)
        RaiseLangRuntimeErrorText("Not attached to a project branch");
    auto* design = dynamic_cast<TModuleVialtroDesign*>(&ImportedModule(*this, "VialtroDesign"));
    if (design == nullptr)
        throw EVialtroError("Module VialtroDesign not found");
    // The drawing is found from the project at each read and not kept, so a replaced plan drawing
    // is picked up.
    TDrawing* drawing = DrawingOf(LiveProject(Project));
    if (drawing == nullptr)
        return nullptr;
    return ReadAs(link, drawing, [design](TLink& l) { return design->GetDesign(l); });
}

void TModuleVialtroAttach::BindVariable(TRunTimeServices&, TVariable& variable)
{
    // Each name gets a getter that runs when the script reads the variable, not now. Binding
    // therefore works before anything is attached, and the getters capture this, so the module
    // must outlive the variables.
    TValue* value = variable.Value;
    if (variable.Name == "design") {
        value->GetValueProc = OnMainThread([this](TLink& l) { return GetDesign(l); });
        return;
    }
    if (variable.Name == "view") {
        value->GetValueProc = [](TLink&) -> TValue* { RaiseLangRuntimeErrorText("Not implemented"); };
        return;
    }
    if (variable.Name == "road") {
        // Declared, not offered: a read says so.
        value->GetValueProc = [](TLink&) -> TValue* {
            // Script texts are Windows-1253 bytes.
            RaiseLangRuntimeErrorText(Utf8ToCp1253(TranslateText(
                "Η μεταβλητή road δεν είναι διαθέσιμη: με attach συνδέεται μόνο έργο ή οριζοντιογραφία, όχι δρόμος")));
        };
        return;
    }
    if (variable.Name == "horizontal") {
        value->GetValueProc = OnMainThread([this](TLink& l) { return GetHorizontal(l); });
        return;
    }
    if (variable.Name == "terrain") {
        value->GetValueProc = OnMainThread([this](TLink& l) { return GetTerrain(l); });
        return;
    }
    // What is left must be attach declared as a function. Any other name, or attach declared as
    // something else, raises error 43 with the variable's name.
    if (variable.Name != "attach" || value == nullptr || value->Form == nullptr || value->Form->Tag != tgFunction)
        RaiseLangRuntimeErrorFmt(43, {variable.Name});
    value->Form->ExecuteProc = OnMainThread([this](TLink& link) -> TValue* {
        TValue* object = link.GetArgument(0)->Value;
        // Types are compared by identity, so the argument must have exactly the Project or
        // Horizontal type of the modules imported here.
        TType* project = ModuleType(ImportedModule(*this, "VialtroRoot"), "Project");
        TType* horizontal = ModuleType(ImportedModule(*this, "VialtroHorizontal"), "Horizontal");
        const bool isProject = object != nullptr && object->Form == project;
        const bool isBranch = object != nullptr && object->Form == horizontal;
        // The null argument is caught first: it makes both flags false, so the later tests never
        // touch a null object.
        if ((!isProject && !isBranch) || !object->Imported || !object->Link.Exists())
            RaiseLangRuntimeErrorText("Cannot attach object");
        // Both are bound to their project.
        Project = &LiveProject(object->Link->AsObject);
        // Set after LiveProject has returned. If that lookup raises, both fields keep their former
        // values and an earlier attachment stays in force; a successful second attach replaces the
        // first.
        Branch = isBranch;
        return nullptr;
    });
}

}  // namespace vialtro
