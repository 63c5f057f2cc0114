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

// Evaluates the call's arguments in order, each tested against its declared
// type, and hands each to hold(declared, value) before the next one runs.
template <class F>
void EvaluateArguments(const std::vector<TArgument>& declaredArguments, TRunTimeServices& runTime,
                       const TCallArguments& callArguments, F&& hold)
{
    if (callArguments.size() != declaredArguments.size())
        RaiseLangRuntimeErrorFmt(
            25, {static_cast<int>(callArguments.size()), static_cast<int>(declaredArguments.size())});
    for (size_t i = 0; i < declaredArguments.size(); ++i) {
        const TArgument& declared = declaredArguments[i];
        TValue* value = runTime.Evaluate(*callArguments[i]);
        if (declared.Form != nullptr && !declared.Form->TakesAnyType(value->Form) &&
            !declared.Form->CanBeAssigned(value->Form))
            RaiseLangRuntimeErrorFmt(26, {declared.Name, QualifiedName(declared.Form), QualifiedName(value->Form)});
        hold(declared, value);
    }
}

// The argument values of a call of a script function, held against the
// collection until the call's variables hold them; a few in place.
class THeldArguments {
public:
    THeldArguments() = default;
    ~THeldArguments()
    {
        for (size_t i = 0; i < FCount; ++i) {
            TValue* value = (*this)[i];
            if (value != nullptr && value->Entry != nullptr && value->Entry->RefCount > 0)
                value->Entry->DecRefCount();
        }
    }
    THeldArguments(const THeldArguments&) = delete;
    THeldArguments& operator=(const THeldArguments&) = delete;
    void Add(TValue* value)
    {
        if (value->Entry != nullptr)
            value->Entry->IncRefCount();
        if (FCount < InPlace)
            FFew[FCount] = value;
        else
            FMore.push_back(value);
        ++FCount;
    }
    size_t size() const { return FCount; }
    TValue* operator[](size_t i) const { return i < InPlace ? FFew[i] : FMore[i - InPlace]; }
    // The value, whose hold its taker's slot now keeps.
    TValue* Transfer(size_t i)
    {
        TValue*& slot = i < InPlace ? FFew[i] : FMore[i - InPlace];
        TValue* value = slot;
        slot = nullptr;
        return value;
    }

private:
    static constexpr size_t InPlace = 4;
    TValue* FFew[InPlace] = {};
    std::vector<TValue*, TScriptBlockAllocator<TValue*>> FMore;
    size_t FCount = 0;
};

// Copies a position over another, each part only where it differs: the
// calls of a recursion alternate between a few call sites of one file. A
// scanned text is scanned under one file name: positions in the same text
// are in the same file.
void AssignLocation(TTokenLocation& to, const TTokenLocation& from)
{
    to.CharIndex = from.CharIndex;
    to.LineIndex = from.LineIndex;
    to.LineCol = from.LineCol;
    if (to.SourceText == from.SourceText && to.SourceText != nullptr)
        return;
    if (to.SourceText != from.SourceText)
        to.SourceText = from.SourceText;
    if (to.SourceFile != from.SourceFile)
        to.SourceFile = from.SourceFile;
}

}  // namespace

TArgumentList TType::GetArgumentList(TRunTimeServices& runTime, const TCallArguments& callArguments)
{
    TArgumentList list;
    EvaluateArguments(Arguments, runTime, callArguments, [&list](const TArgument& declared, TValue* value) {
        list.AddHeld(declared.Name, declared.Form, value);
    });
    return list;
}

namespace {

// The most finished calls' scopes a function keeps.
constexpr size_t MaxFreeFrames = 64;

// Whether a finished call's scope holds exactly the arguments' variables,
// as a new call would declare them, so that the next call may take it. Its
// layout stays only while no symbol was added or removed, so its names are
// the arguments' still.
bool FrameReusable(const TType& function, const TSymbolTable& scope)
{
    if (scope.Layout != &function || scope.HoldsEnumerations || scope.Parent != function.Owner ||
        scope.Symbols.size() != function.Arguments.size() || function.FreeFrames.size() >= MaxFreeFrames)
        return false;
    for (size_t i = 0; i < scope.Symbols.size(); ++i) {
        const TSymbol& symbol = *scope.Symbols[i];
        if (symbol.Tag != stVariable)
            return false;
        const auto& variable = static_cast<const TVariable&>(symbol);
        if (variable.Form != function.Arguments[i].Form || variable.Imported || variable.StaticForm != nullptr)
            return false;
    }
    return true;
}

// The call of a function written in the script: a scope of its own below
// the one it was declared in, with self and the arguments as variables.
TValue* ExecuteScriptFunction(TType& function, TRunTimeServices& runTime, TValue* instance, THeap* heap,
                              THeldArguments& arguments)
{
    if (function.FunctionStatement == nullptr)
        RaiseLangRuntimeError(19);
    TSymbolTable* previous = runTime.CurrentScope();
    // A call without self takes the scope a finished call left, with its
    // argument variables declared already.
    const bool plain = !function.FunctionConstructor && instance == nullptr;
    std::unique_ptr<TSymbolTable> scope;
    bool reused = false;
    if (plain && !function.FreeFrames.empty()) {
        scope = std::move(function.FreeFrames.back());
        function.FreeFrames.pop_back();
        reused = scope->Layout == &function && scope->Parent == function.Owner &&
                 scope->Symbols.size() == arguments.size();
        if (!reused)
            scope.reset();
    }
    if (!scope)
        scope = std::make_unique<TSymbolTable>(function.Name, function.Owner);
    // The scope of the call does not outlive it: on any end its variables
    // release their values and the caller's scope is current again; after a
    // call that ended normally and declared nothing more, the function
    // keeps the scope for its next call.
    struct TRestore {
        TRunTimeServices& RunTime;
        TSymbolTable* Previous;
        std::unique_ptr<TSymbolTable>& Scope;
        TType& Function;
        const bool& Reused;
        bool Keep = false;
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
            // A scope taken again that still holds its function's layout
            // had nothing declared in it: it is reusable as it was.
            if (Keep && ((Reused && Scope->Layout == &Function && Function.FreeFrames.size() < MaxFreeFrames) ||
                         FrameReusable(Function, *Scope)))
                Function.FreeFrames.push_back(std::move(Scope));
        }
    } restore{runTime, previous, scope, function, reused};
    runTime.SetCurrentScope(scope.get());
    static const TTokenLocation NoLocation;
    const TTokenLocation* at = runTime.CurrentLocationPtr();
    const TTokenLocation& location = at != nullptr ? *at : NoLocation;
    TValue* self = nullptr;
    if (function.FunctionConstructor) {
        self = heap->CreateValue(function.FunctionOf);
    } else if (instance != nullptr) {
        self = instance;
    }
    if (self != nullptr)
        scope->CreateVariable("self", self->Form, false, self)->Location = location;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const TArgument& declared = function.Arguments[i];
        if (reused) {
            // The argument was tested against its declared type, and the
            // variable, empty since the last call, keeps its hold.
            auto* variable = static_cast<TVariable*>(scope->Symbols[i].get());
            variable->Value = arguments.Transfer(i);
            AssignLocation(variable->Location, location);
        } else {
            scope->CreateVariable(declared.Name, declared.Form, false, arguments[i])->Location = location;
        }
    }
    // A new scope of a call without self holds its function's layout.
    if (plain && !reused)
        scope->Layout = &function;
    const RFunctionBodyResult body = runTime.ExecuteFunctionBody(*function.FunctionStatement);
    if (function.FunctionConstructor && body.Returned)
        RaiseLangRuntimeError(39);
    restore.Keep = plain;
    return function.FunctionConstructor ? self : body.Value;
}

}  // namespace

TValue* TType::FunctionExecute(TRunTimeServices& runTime, TValue* instance, TValue* functionValue,
                               const TCallArguments& callArguments)
{
    THeap* heap = functionValue->Owner;
    TValue* result = nullptr;
    if (FunctionImported) {
        TArgumentList arguments = GetArgumentList(runTime, callArguments);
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
        THeldArguments arguments;
        EvaluateArguments(Arguments, runTime, callArguments,
                          [&arguments](const TArgument&, TValue* value) { arguments.Add(value); });
        result = ExecuteScriptFunction(*this, runTime, instance, heap, arguments);
    }
    if (result == nullptr)
        return heap->CreateVariant(nullptr);
    if (ReturnType != nullptr && !ReturnType->TakesAnyType(result->Form) && !ReturnType->CanBeAssigned(result->Form))
        RaiseLangRuntimeErrorFmt(27, {QualifiedName(ReturnType)});
    return result;
}

}  // namespace vialtro
