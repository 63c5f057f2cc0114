// The calls of function values: the argument list tested against the
// function type, and the call of a native procedure or of a function
// written in the script.
#include "script/interpreter/compound_values.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/run_time_services.h"
#include "script/interpreter/symbol.h"
#include "script/interpreter/symbol_table.h"

namespace vialtro {

namespace {

std::string QualifiedName(const TType* type) { return type == nullptr ? std::string("nil") : type->GetQualifiedName(); }

}  // namespace

TArgumentList TType::GetArgumentList(TRunTimeServices& runTime, const TCallArguments& callArguments)
{
    if (callArguments.size() != Arguments.size())
        RaiseLangRuntimeErrorFmt(25, {static_cast<int>(callArguments.size()), static_cast<int>(Arguments.size())});
    TArgumentList list;
    for (size_t i = 0; i < Arguments.size(); ++i) {
        const TArgument& declared = Arguments[i];
        TValue* value = runTime.Evaluate(*callArguments[i]);
        if (declared.Form != nullptr && !declared.Form->CanBeAssigned(value->Form))
            RaiseLangRuntimeErrorFmt(26, {declared.Name, QualifiedName(declared.Form), QualifiedName(value->Form)});
        list.AddHeld(declared.Name, declared.Form, value);
    }
    return list;
}

TValue* TType::FunctionExecute(TRunTimeServices& runTime, TValue* instance, TValue* functionValue,
                               const TCallArguments& callArguments)
{
    THeap* heap = functionValue->Owner;
    TArgumentList arguments = GetArgumentList(runTime, callArguments);
    TValue* result = nullptr;
    if (FunctionImported) {
        if (!ExecuteProc)
            RaiseLangRuntimeError(46);
        TLink link(heap);
        link.CopyFrom(*functionValue->Link);
        link.RunTime = &runTime;
        if (instance != nullptr)
            arguments.InsertSelf(instance->Form, instance);
        link.Arguments = &arguments.Items;
        result = ExecuteProc(link);
        if (FunctionConstructor && (result == nullptr || result->Form != FunctionOf))
            RaiseLangRuntimeErrorFmt(40, {FunctionOf != nullptr ? FunctionOf->Name : std::string("nil")});
    } else {
        if (FunctionStatement == nullptr)
            RaiseLangRuntimeError(19);
        TSymbolTable* previous = runTime.CurrentScope();
        auto scope = std::make_unique<TSymbolTable>(Name, Owner);
        // The scope of the call does not outlive it: on any end its
        // variables release their values and the caller's scope is current
        // again.
        struct TRestore {
            TRunTimeServices& RunTime;
            TSymbolTable* Previous;
            TSymbolTable* Scope;
            ~TRestore()
            {
                for (const auto& symbol : Scope->Symbols) {
                    if (symbol->Tag != stVariable)
                        continue;
                    auto* variable = static_cast<TVariable*>(symbol.get());
                    if (variable->Value != nullptr && variable->Value->Entry != nullptr &&
                        variable->Value->Entry->RefCount > 0)
                        variable->Value->Entry->DecRefCount();
                    variable->Value = nullptr;
                }
                RunTime.SetCurrentScope(Previous);
            }
        } restore{runTime, previous, scope.get()};
        runTime.SetCurrentScope(scope.get());
        const TTokenLocation location = runTime.CurrentLocation();
        TValue* self = nullptr;
        if (FunctionConstructor) {
            self = heap->CreateValue(FunctionOf);
        } else if (instance != nullptr) {
            self = instance;
        }
        if (self != nullptr)
            scope->CreateVariable("self", self->Form, false, self)->Location = location;
        for (const auto& argument : arguments.Items)
            scope->CreateVariable(argument->Name, argument->Form, false, argument->Value)->Location = location;
        const RFunctionBodyResult body = runTime.ExecuteFunctionBody(*FunctionStatement);
        if (FunctionConstructor && body.Returned)
            RaiseLangRuntimeError(39);
        result = FunctionConstructor ? self : body.Value;
    }
    if (result == nullptr)
        return heap->CreateVariant(nullptr);
    if (ReturnType != nullptr && !ReturnType->CanBeAssigned(result->Form))
        RaiseLangRuntimeErrorFmt(27, {QualifiedName(ReturnType)});
    return result;
}

}  // namespace vialtro
