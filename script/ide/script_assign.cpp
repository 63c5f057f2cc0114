/*
 * Binds a console variable to plan objects in a fixed order: scope and heap are checked, the old
 * symbol goes, the new variable gets its value, and the name is remembered last.
 */
#include "script/ide/script_assign.h"

#include "script/bindings/item_values.h"
#include "script/bindings/vialtro_run_time.h"
#include "script/ide/assign_variable_form.h"
#include "script/interpreter/compound_values.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/symbol.h"
#include "script/interpreter/symbol_table.h"
#include "script/interpreter/value.h"

namespace vialtro {

void DoAssignToVariable(TVialtroRunTime& runTime, const std::string& name, const std::vector<TGrxItem*>& items)
{
    TSymbolTable* scope = runTime.Scope;
    if (scope == nullptr || !runTime.Heap)
        RaiseLangRuntimeErrorText("No console scope");
    TLink link(runTime.Heap);
    link.RunTime = &runTime;
    // A name already declared in this scope would make the creation below fail, so the old symbol
    // has to go first.
    if (TSymbol* existing = scope->FindSymbol(name))
        scope->DestroySymbol(existing);
    TVariable* variable = nullptr;
    if (items.size() == 1) {
        TValue* value = ItemValue(runTime, *items.front(), link);
        variable = scope->CreateVariable(name, value->Form, value->Imported, value);
    } else {
        TType* listType = runTime.ModuleSystem->CListOfVariant;
        TAsList* list = runTime.Heap->CreateList(listType);
        // The variable holds the list before the values are added; with no items the loop adds
        // nothing and the list stays empty.
        variable = scope->CreateVariable(name, listType, false, list);
        for (TGrxItem* item : items)
            list->Add(ItemValue(runTime, *item, link));
    }
    variable->Location = runTime.CurrentLocation();
    RememberScriptVariableName(ScriptVariableNames, name);
}

}  // namespace vialtro
