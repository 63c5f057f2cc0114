// The execution of the syntax tree: the statements, the declarations and
// the evaluation of expressions against a run time.
#include "core/case_fold.h"
#include "script/interpreter/compound_values.h"
#include "script/interpreter/execute.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/symbol_table.h"
#include "script/interpreter/syntax_tree.h"
#include "script/interpreter/value.h"

#include <algorithm>

namespace vialtro {

namespace {

// Holds a value against the collection while further operands are
// evaluated or a loop runs.
class THold {
public:
    explicit THold(TValue* value) : FValue(value)
    {
        if (FValue != nullptr && FValue->Entry != nullptr)
            FValue->Entry->IncRefCount();
    }
    [[gnu::always_inline]] ~THold()
    {
        if (FValue != nullptr && FValue->Entry != nullptr && FValue->Entry->RefCount > 0)
            FValue->Entry->DecRefCount();
    }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

private:
    TValue* FValue;
};

// Raises the run time's nesting level while a loop runs.
class TLevel {
public:
    explicit TLevel(TRunTime& runTime) : FRunTime(runTime) { ++FRunTime.Level; }
    ~TLevel() { --FRunTime.Level; }
    TLevel(const TLevel&) = delete;
    TLevel& operator=(const TLevel&) = delete;

private:
    TRunTime& FRunTime;
};

// Closes a with-scope opened for one pass, also when an exception passes.
class TWithScope {
public:
    TWithScope(TRunTime& runTime, TValue* value) : FRunTime(runTime) { FRunTime.EnterWith(value); }
    TWithScope(TRunTime& runTime, TValue* value, const std::string& alias, const TTokenLocation& location)
        : FRunTime(runTime)
    {
        FRunTime.EnterWith(value, alias, location);
    }
    ~TWithScope() { FRunTime.LeaveWith(); }
    TWithScope(const TWithScope&) = delete;
    TWithScope& operator=(const TWithScope&) = delete;

private:
    TRunTime& FRunTime;
};

// The value of an expression: the common kinds inline, the others through
// EvaluateValues.
TValue* Eval(TRunTime& runTime, const TParserExpression& e);

// The symbol an identifier names in the current scope, as the run time's
// look-up finds it; reused while the scope and every name space are
// unchanged.
// The symbol at the place in the scope chain where the identifier was found
// before, when it holds a symbol of that name and no scope below it may
// hold the name; else none.
TSymbol* ResolvedInChain(const TSymbolTable* scope, const TParserExpression& e)
{
    if (e.ResolvedDepth < 0 || !e.ModuleName.empty())
        return nullptr;
    const uint64_t bit = TSymbolTable::NameBit(e.Identifier);
    const TSymbolTable* table = scope;
    for (int32_t depth = 0; depth < e.ResolvedDepth; ++depth) {
        if (table == nullptr || (table->NameMask & bit) != 0)
            return nullptr;
        table = table->Parent;
    }
    // An enumeration declared in the table may hold the name as a value
    // ahead of the symbol.
    if (table == nullptr || table->HoldsEnumerations || e.ResolvedIndex >= table->Symbols.size())
        return nullptr;
    TSymbol* symbol = table->Symbols[e.ResolvedIndex].get();
    return symbol->Name == e.Identifier ? symbol : nullptr;
}

// Remembers where in the scope chain a symbol of the chain was found.
void RememberPlace(const TSymbolTable* scope, const TParserExpression& e, const TSymbol* symbol)
{
    e.ResolvedDepth = -1;
    if (symbol == nullptr || symbol->Tag == stEnumValue || !e.ModuleName.empty())
        return;
    int32_t depth = 0;
    for (const TSymbolTable* table = scope; table != nullptr; table = table->Parent, ++depth) {
        if (table != symbol->Owner)
            continue;
        for (size_t i = 0; i < table->Symbols.size(); ++i)
            if (table->Symbols[i].get() == symbol) {
                e.ResolvedDepth = depth;
                e.ResolvedIndex = static_cast<uint32_t>(i);
                return;
            }
        return;
    }
}

[[gnu::noinline]] TSymbol* SearchIdentifier(TRunTime& runTime, const TParserExpression& e, uint64_t generation)
{
    TSymbol* symbol = ResolvedInChain(runTime.Scope, e);
    if (symbol == nullptr) {
        symbol = runTime.LookUpSymbol(e.ModuleName, e.Identifier);
        RememberPlace(runTime.Scope, e, symbol);
    }
    e.ResolvedScope = runTime.Scope;
    e.ResolvedGeneration = generation;
    e.ResolvedSymbol = symbol;
    e.ResolvedLayout = runTime.Scope != nullptr && e.ResolvedDepth >= 0 ? runTime.Scope->Layout : nullptr;
    return symbol;
}

// The symbol at the remembered place from a scope of the layout the
// identifier was resolved from, while no symbol changed anywhere.
inline TSymbol* AtRememberedPlace(const TSymbolTable* scope, const TParserExpression& e)
{
    const TSymbolTable* table = scope;
    for (int32_t depth = 0; depth < e.ResolvedDepth; ++depth)
        table = table->Parent;
    return table->Symbols[e.ResolvedIndex].get();
}

// The symbol an identifier's remembered resolution gives in the current
// scope without a search; none when it must be searched.
[[gnu::always_inline]] inline TSymbol* KnownIdentifier(TRunTime& runTime, const TParserExpression& e, uint64_t generation)
{
    if (e.ResolvedSymbol != nullptr && e.ResolvedGeneration == generation) [[likely]] {
        if (e.ResolvedScope == runTime.Scope) [[likely]]
            return e.ResolvedSymbol;
        if (e.ResolvedLayout != nullptr && runTime.Scope != nullptr && runTime.Scope->Layout == e.ResolvedLayout) {
            e.ResolvedScope = runTime.Scope;
            e.ResolvedSymbol = AtRememberedPlace(runTime.Scope, e);
            return e.ResolvedSymbol;
        }
    }
    return nullptr;
}

inline TSymbol* LookUpIdentifier(TRunTime& runTime, const TParserExpression& e)
{
    const uint64_t generation = SymbolGeneration.load(std::memory_order_relaxed);
    if (TSymbol* symbol = KnownIdentifier(runTime, e, generation)) [[likely]]
        return symbol;
    return SearchIdentifier(runTime, e, generation);
}

// A number or truth value worked out without making values: literals,
// variables that hold a plain Integer, Real or Boolean, and the arithmetic,
// comparisons and logic over them, with the results the value classes give.
// Anything else (calls, members, imported values, operands an operator
// refuses) answers false and the expression is evaluated as values, which
// raises the error where it belongs; what this reads has no side effects,
// so evaluating again changes nothing.
struct RScalar {
    // Only the member of the tag is set: every evaluation makes a few.
    TTypeTag Tag = tgVariant;
    bool B;
    int32_t I;
    double R;
    double AsReal() const { return Tag == tgInteger ? static_cast<double>(I) : R; }
    bool IsNumber() const { return Tag == tgInteger || Tag == tgReal; }
};

int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

RScalar Truth(bool b)
{
    RScalar r;
    r.Tag = tgBoolean;
    r.B = b;
    return r;
}

[[gnu::always_inline]] inline bool ScalarOfValue(const TValue* value, RScalar& out)
{
    if (value == nullptr || value->Imported || value->Form == nullptr || value->Form->Tag != value->ValueClass)
        return false;
    switch (value->ValueClass) {
    case tgBoolean: out.Tag = tgBoolean; out.B = static_cast<const TAsBoolean*>(value)->Data; return true;
    case tgInteger: out.Tag = tgInteger; out.I = static_cast<const TAsInteger*>(value)->Data; return true;
    case tgReal: out.Tag = tgReal; out.R = static_cast<const TAsReal*>(value)->Data; return true;
    default: return false;
    }
}

// Equality and order of two scalars as the value classes answer them;
// false when the class of a raises an error for b.
bool ScalarEqual(const RScalar& a, const RScalar& b, bool& result)
{
    if (a.Tag == tgBoolean) {
        if (b.Tag != tgBoolean)
            return false;
        result = a.B == b.B;
        return true;
    }
    if (!b.IsNumber())
        return false;
    result = a.Tag == tgInteger && b.Tag == tgInteger ? a.I == b.I : a.AsReal() == b.AsReal();
    return true;
}

bool ScalarLess(const RScalar& a, const RScalar& b, bool& result)
{
    if (!a.IsNumber() || !b.IsNumber())
        return false;
    result = a.Tag == tgInteger && b.Tag == tgInteger ? a.I < b.I : a.AsReal() < b.AsReal();
    return true;
}

[[gnu::noinline]] bool MixedScalarOperation(TParserExprOperator code, const RScalar& a, const RScalar& b, RScalar& out)
{
    bool less = false;
    bool equal = false;
    switch (code) {
    case opBinaryPlus:
    case opBinaryMinus:
    case opAsterisk:
        if (!a.IsNumber() || !b.IsNumber())
            return false;
        if (a.Tag == tgInteger && b.Tag == tgInteger) {
            out.Tag = tgInteger;
            out.I = code == opBinaryPlus ? WrapAdd(a.I, b.I) : code == opBinaryMinus ? WrapSub(a.I, b.I) : WrapMul(a.I, b.I);
        } else {
            out.Tag = tgReal;
            const double x = a.AsReal();
            const double y = b.AsReal();
            out.R = code == opBinaryPlus ? x + y : code == opBinaryMinus ? x - y : x * y;
        }
        return true;
    case opSlash:
        if (!a.IsNumber() || !b.IsNumber())
            return false;
        out.Tag = tgReal;
        out.R = a.AsReal() / b.AsReal();
        return true;
    case opEqual:
    case opNotEqual:
        if (!ScalarEqual(a, b, equal))
            return false;
        out = Truth(code == opEqual ? equal : !equal);
        return true;
    case opLess:
    case opGreaterOrEqual:
        if (!ScalarLess(a, b, less))
            return false;
        out = Truth(code == opLess ? less : !less);
        return true;
    case opLessOrEqual:
    case opGreater:
        // As the values answer them: less or equal, and its negation.
        if (!ScalarLess(a, b, less) || !ScalarEqual(a, b, equal))
            return false;
        out = Truth(code == opLessOrEqual ? less || equal : !(less || equal));
        return true;
    case opAnd:
    case opOr:
        if (a.Tag != tgBoolean || b.Tag != tgBoolean)
            return false;
        out = Truth(code == opAnd ? a.B && b.B : a.B || b.B);
        return true;
    default: return false;
    }
}

// The common case inline: two Integers.
[[gnu::always_inline]] inline bool ScalarOperation(TParserExprOperator code, const RScalar& a, const RScalar& b,
                                                   RScalar& out)
{
    if (a.Tag == tgInteger && b.Tag == tgInteger) [[likely]] {
        switch (code) {
        case opBinaryPlus: out.Tag = tgInteger; out.I = WrapAdd(a.I, b.I); return true;
        case opBinaryMinus: out.Tag = tgInteger; out.I = WrapSub(a.I, b.I); return true;
        case opAsterisk: out.Tag = tgInteger; out.I = WrapMul(a.I, b.I); return true;
        case opEqual: out = Truth(a.I == b.I); return true;
        case opNotEqual: out = Truth(a.I != b.I); return true;
        case opLess: out = Truth(a.I < b.I); return true;
        case opLessOrEqual: out = Truth(a.I <= b.I); return true;
        case opGreater: out = Truth(a.I > b.I); return true;
        case opGreaterOrEqual: out = Truth(a.I >= b.I); return true;
        default: break;
        }
    }
    return MixedScalarOperation(code, a, b, out);
}

// The arithmetic, comparisons and logic of two operands.
inline bool IsBinaryScalarOperator(TParserExprOperator code)
{
    return (code >= opAsterisk && code <= opGreaterOrEqual) || code == opAnd || code == opOr;
}

// Those and the signs and not: the operators worked out without values.
bool IsScalarOperator(TParserExprOperator code)
{
    return IsBinaryScalarOperator(code) || code == opUnaryPlus || code == opUnaryMinus || code == opNot;
}

bool TryScalar(TRunTime& runTime, const TParserExpression& e, RScalar& out);

// An operand that is an Integer literal or a variable whose symbol is
// known in this scope, read without a call; anything else the full way.
[[gnu::always_inline]] inline bool OperandScalar(TRunTime& runTime, const TParserExpression& e, RScalar& out)
{
    if (e.Code == opLitInteger) {
        out.Tag = tgInteger;
        out.I = e.Literal.AsInteger;
        return true;
    }
    if (e.Code == opIdentifier && runTime.Scope != nullptr) {
        if (const TSymbol* symbol = KnownIdentifier(runTime, e, SymbolGeneration.load(std::memory_order_relaxed))) {
            if (symbol->Tag != stVariable)
                return false;
            const auto* variable = static_cast<const TVariable*>(symbol);
            return !variable->Imported && ScalarOfValue(variable->Value, out);
        }
    }
    return TryScalar(runTime, e, out);
}

// The variable e names in this scope, when it names one; else none (an
// unknown name included: the full evaluation raises its error).
TVariable* NamedVariable(TRunTime& runTime, const TParserExpression& e)
{
    if (e.Code != opIdentifier || runTime.Scope == nullptr)
        return nullptr;
    TSymbol* symbol = nullptr;
    try {
        symbol = LookUpIdentifier(runTime, e);
    } catch (const ELangRuntimeError&) {
        return nullptr;
    }
    if (symbol == nullptr || symbol->Tag != stVariable)
        return nullptr;
    return static_cast<TVariable*>(symbol);
}

// The list a variable plainly holds, when e names such a variable in this
// scope; else none.
TAsList* PlainListOf(TRunTime& runTime, const TParserExpression& e)
{
    TVariable* variable = NamedVariable(runTime, e);
    if (variable == nullptr)
        return nullptr;
    TValue* value = variable->Value;
    if (variable->Imported || value == nullptr || value->Imported || value->ValueClass != tgList ||
        value->Form == nullptr || value->Form->Tag != tgList)
        return nullptr;
    return static_cast<TAsList*>(value);
}

bool TryScalar(TRunTime& runTime, const TParserExpression& e, RScalar& out)
{
    switch (e.Code) {
    case opMemberAccess: {
        // A chain of members below a variable's bound value that its
        // module reads straight from the program object.
        constexpr size_t MaxPath = 4;
        const std::string* path[MaxPath];
        size_t count = 0;
        const TParserExpression* base = &e;
        for (; base->Code == opMemberAccess && count < MaxPath; base = base->Args[0].get())
            path[count++] = &base->Identifier;
        if (base->Code != opIdentifier || runTime.Scope == nullptr)
            return false;
        TSymbol* symbol = nullptr;
        try {
            symbol = LookUpIdentifier(runTime, *base);
        } catch (const ELangRuntimeError&) {
            return false;
        }
        if (symbol == nullptr || symbol->Tag != stVariable || static_cast<TVariable*>(symbol)->Imported)
            return false;
        TValue* value = static_cast<TVariable*>(symbol)->Value;
        if (value == nullptr || !value->Imported || value->Form == nullptr || !value->Form->ReadRealProc)
            return false;
        std::reverse(path, path + count);
        try {
            if (!value->Form->ReadRealProc(*value, path, count, out.R))
                return false;
        } catch (const ELangException&) {
            return false;
        }
        out.Tag = tgReal;
        return true;
    }
    case opIndex: {
        // An element of a list variable at an Integer within its bounds;
        // anything else (a bad index included) the full way, which raises
        // the error.
        TAsList* list = PlainListOf(runTime, *e.Args[0]);
        RScalar index;
        if (list == nullptr || !OperandScalar(runTime, *e.Args[1], index) || index.Tag != tgInteger ||
            index.I < 0 || index.I >= list->Count)
            return false;
        return ScalarOfValue(list->Items[static_cast<size_t>(index.I)], out);
    }
    case opLitBoolean: out = Truth(e.Literal.AsBoolean); return true;
    case opLitInteger: out.Tag = tgInteger; out.I = e.Literal.AsInteger; return true;
    case opLitReal: out.Tag = tgReal; out.R = e.Literal.AsReal; return true;
    case opIdentifier: {
        const TVariable* variable = NamedVariable(runTime, e);
        return variable != nullptr && !variable->Imported && ScalarOfValue(variable->Value, out);
    }
    case opUnaryPlus:
    case opUnaryMinus:
        if (!TryScalar(runTime, *e.Args[0], out) || !out.IsNumber())
            return false;
        if (e.Code == opUnaryMinus) {
            if (out.Tag == tgInteger)
                out.I = WrapSub(0, out.I);
            else
                out.R = -out.R;
        }
        return true;
    case opNot:
        if (!TryScalar(runTime, *e.Args[0], out) || out.Tag != tgBoolean)
            return false;
        out.B = !out.B;
        return true;
    default: {
        if (!IsBinaryScalarOperator(e.Code))
            return false;
        RScalar a;
        RScalar b;
        return OperandScalar(runTime, *e.Args[0], a) && OperandScalar(runTime, *e.Args[1], b) &&
               ScalarOperation(e.Code, a, b, out);
    }
    }
}

TValue* ScalarValue(THeap& heap, const RScalar& scalar)
{
    switch (scalar.Tag) {
    case tgBoolean: return heap.SharedBoolean(scalar.B);
    case tgInteger: return heap.SharedInteger(scalar.I);
    default: return heap.CreateReal(scalar.R);
    }
}

// The type of the values ScalarValue makes for a scalar of the tag.
const TType* ScalarForm(const THeap& heap, TTypeTag tag)
{
    switch (tag) {
    case tgBoolean: return heap.CBoolean;
    case tgInteger: return heap.CInteger;
    case tgReal: return heap.CReal;
    default: return nullptr;
    }
}

// Stores a scalar into a value of its class that nothing else sees.
bool SetScalar(TValue* value, const RScalar& scalar)
{
    switch (scalar.Tag) {
    case tgBoolean: static_cast<TAsBoolean*>(value)->Data = scalar.B; break;
    case tgInteger: static_cast<TAsInteger*>(value)->Data = scalar.I; break;
    case tgReal: static_cast<TAsReal*>(value)->Data = scalar.R; break;
    default: return false;
    }
    value->Entry->Modified = true;
    return true;
}

bool IsTrue(TRunTime& runTime, const TParserExpression& expression)
{
    if (IsBinaryScalarOperator(expression.Code)) {
        // A comparison of plain operands, the usual condition, inline.
        RScalar a;
        RScalar b;
        RScalar result;
        if (OperandScalar(runTime, *expression.Args[0], a) && OperandScalar(runTime, *expression.Args[1], b) &&
            ScalarOperation(expression.Code, a, b, result) && result.Tag == tgBoolean)
            return result.B;
    } else if (RScalar scalar; TryScalar(runTime, expression, scalar) && scalar.Tag == tgBoolean) {
        return scalar.B;
    }
    return Eval(runTime, expression)->ToBooleanEx();
}

// The variable's current value, marked as read from it.
TValue* ReadVariable(TVariable* variable)
{
    TValue* value = variable->Value;
    if (value == nullptr)
        RaiseLangRuntimeErrorFmt(0, {12});
    value->VarAddress = &variable->Value;
    value->VarForm = variable->Form;
    value->VarImported = variable->Imported;
    return value;
}

TValue* Combine(TParserAssignmentOperator op, TValue* target, TValue* value)
{
    switch (op) {
    case opAssignment: return value;
    case opAsteriskEqual: return target->EvaluateAsterisk(value);
    case opMinusEqual: return target->EvaluateMinus(value);
    case opPlusEqual: return target->EvaluatePlus(value);
    case opSlashEqual: return target->EvaluateSlash(value);
    }
    return value;
}

// Writes a combined value where the target was read from. The target's
// place is taken before the right side runs, since running it may reuse
// the same value object for another read.
TParserExprOperator OperatorOf(TParserAssignmentOperator op)
{
    switch (op) {
    case opAsteriskEqual: return opAsterisk;
    case opMinusEqual: return opBinaryMinus;
    case opPlusEqual: return opBinaryPlus;
    case opSlashEqual: return opSlash;
    case opAssignment: break;
    }
    return opLitVariant;
}

// A list that only its slot and the caller's hold count (so no other name,
// list or the right side holds it).
bool PlainOwnList(TValue* target, PValue address, bool imported)
{
    return !imported && address != nullptr && *address == target && target->Entry != nullptr &&
           target->Entry->RefCount == 2 && target->Form != nullptr && target->Form->Tag == tgList;
}

void Store(TRunTime& runTime, TValue* target, TParserAssignmentOperator op, const TParserExpression& rside)
{
    const PValue address = target->VarAddress;
    TType* const form = target->VarForm;
    const bool imported = target->VarImported;
    TValue* result = nullptr;
    RScalar left;
    RScalar right;
    RScalar combined;
    if (op != opAssignment && ScalarOfValue(target, left) && OperandScalar(runTime, rside, right) &&
        ScalarOperation(OperatorOf(op), left, right, combined)) {
        // Counted only by its slot and by the caller's hold, the target
        // is seen by nothing else: it takes a result of its own class in
        // place of a new value.
        if (!imported && address != nullptr && *address == target && combined.Tag == left.Tag &&
            target->Entry != nullptr && target->Entry->RefCount == 2 && SetScalar(target, combined))
            return;
        result = ScalarValue(*runTime.Heap, combined);
    } else if (op == opAssignment && !imported && address != nullptr && *address == target &&
               target->Entry != nullptr && target->Entry->RefCount == 2 && ScalarOfValue(target, left) &&
               target->Form == ScalarForm(*runTime.Heap, left.Tag) && rside.Code != opCall &&
               TryScalar(runTime, rside, right) &&
               right.Tag == left.Tag) {
        // A plain number or truth value stored over one of its own class
        // that nothing else sees (its slot and the caller's hold count it)
        // takes the new data in place.
        SetScalar(target, right);
        return;
    } else if (op == opPlusEqual && rside.Code == opLitList && rside.Literal.AsList.size() == 1) {
        // l += [x]: the element joins the list without a list of its own
        // when the list would take that list whole (see below); else that
        // list is made of the element as the literal makes it.
        TValue* item = Eval(runTime, *rside.Literal.AsList[0]);
        if (item != target && PlainOwnList(target, address, imported) && !target->Imported &&
            target->Form->EquivalentTo(runTime.ModuleSystem->CListOfVariant)) {
            target->AsList()->Add(item);
            return;
        }
        TAsList* list = runTime.Heap->CreateList(runTime.ModuleSystem->CListOfVariant);
        list->Add(item);
        result = Combine(op, target, list);
    } else {
        TValue* value = Eval(runTime, rside);
        // A list that only its slot and the caller's hold count (so no
        // other name, list or the right side holds it) takes the appended
        // elements itself: building a list element by element copies no
        // list.
        if (op == opPlusEqual && PlainOwnList(target, address, imported) && target->AsList()->AppendList(value))
            return;
        result = Combine(op, target, value);
    }
    target->VarAddress = address;
    target->VarForm = form;
    target->VarImported = imported;
    target->Write(result);
}

TType* ResolveType(TRunTime& runTime, const TAttrType& desc) { return runTime.GetType({}, desc.Name, desc.List); }

void AddSignature(TRunTime& runTime, TType* form, const TAttrFunctionSignature& signature)
{
    for (const auto& argument : signature.Arguments)
        form->AddArgument(argument->Name, ResolveType(runTime, argument->FormDesc), argument->Location);
    form->ReturnType = ResolveType(runTime, signature.ReturnType);
}

// After a pass of a loop body: a break ends the loop, a continue only the
// pass, a return the loop and what is around it.
bool LoopGoesOn(TRunTime& runTime)
{
    switch (runTime.Unwind) {
    case TRunTime::uwNone: return true;
    case TRunTime::uwContinue: runTime.Unwind = TRunTime::uwNone; return true;
    case TRunTime::uwBreak: runTime.Unwind = TRunTime::uwNone; return false;
    case TRunTime::uwReturn: return false;
    }
    return false;
}

// One pass of a for loop with the item: assigned to the iterator (none when
// the iterator holds it already), or entered as a with-scope around the
// body. Answers false after a break.
bool ForPass(TRunTime& runTime, TVariable* iterator, TValue* item, TParserStatement& body)
{
    try {
        if (iterator != nullptr) {
            if (item != nullptr)
                runTime.Heap->Assign(&iterator->Value, iterator->Form, item);
            body.Execute(runTime);
        } else {
            TWithScope with(runTime, item);
            body.Execute(runTime);
        }
    } catch (const ELangBreak&) {
        return false;
    } catch (const ELangContinue&) {
    }
    return LoopGoesOn(runTime);
}

TVariable* EnterLoop(TRunTime& runTime, TParserFor& loop)
{
    if (loop.Iterator.empty()) {
        loop.IteratorVar = nullptr;
        loop.IteratorLocal = false;
        return nullptr;
    }
    TSymbol* symbol = runTime.LookUpSymbol({}, loop.Iterator);
    if (symbol != nullptr) {
        if (symbol->Tag != stVariable)
            RaiseLangRuntimeErrorFmt(0, {10});
        loop.IteratorVar = static_cast<TVariable*>(symbol);
        loop.IteratorLocal = false;
    } else {
        loop.IteratorVar = runTime.Scope->CreateVariable(loop.Iterator, runTime.ModuleSystem->CVariant, false,
                                                         *runTime.Heap);
        loop.IteratorVar->Location = loop.IteratorLocation;
        loop.IteratorLocal = true;
    }
    return loop.IteratorVar;
}

void EvaluateAttribute(TRunTime& runTime, TAttrClassAttribute& attribute, TType* classForm)
{
    if (auto* property = dynamic_cast<TAttrClassProperty*>(&attribute)) {
        classForm->Add(property->Name, ResolveType(runTime, property->FormDesc), property->Location);
    } else if (auto* function = dynamic_cast<TAttrClassFunction*>(&attribute)) {
        TType* form = runTime.Scope->CreateTypeFunction(classForm->Name + "." + function->Name, classForm);
        form->Location = runTime.CurrentLocation();
        AddSignature(runTime, form, function->Signature);
        form->FunctionOf = classForm;
        form->FunctionConstructor = function->IsConstructor;
        form->FunctionStatic = function->IsStatic;
        form->FunctionImported = function->IsExternal;
        form->FunctionStatement = function->Statement.get();
        if (function->IsExternal)
            runTime.Scope->BindClassFunction(runTime, classForm->Name, function->Name, *form);
        classForm->Add(function->Name, form, function->Location);
    } else if (auto* include = dynamic_cast<TAttrClassInclude*>(&attribute)) {
        TType* included = runTime.LookUpType({}, include->Name);
        if (included->Tag != tgStructure)
            RaiseLangRuntimeError(17);
        const std::vector<TField> fields = included->Fields;
        for (const TField& field : fields)
            classForm->AddIncluded(field.Name, field.Form, included, field.Location);
    }
}

// One statement of the type pass of a block, a do-loop body or a module:
// a run-time error ends only that statement.
void ExecuteTypeAbsorbing(TRunTime& runTime, TParserStatement& statement)
{
    try {
        statement.ExecuteType(runTime);
    } catch (const ELangRuntimeError&) {
    }
}

// The iterator of the type pass: an existing variable, or a new one of the
// element type with no value.
void EnterLoopType(TRunTime& runTime, TParserFor& loop, TType* form)
{
    if (loop.Iterator.empty()) {
        loop.IteratorVar = nullptr;
        loop.IteratorLocal = false;
        return;
    }
    TSymbol* symbol = runTime.LookUpSymbol({}, loop.Iterator);
    if (symbol != nullptr) {
        if (symbol->Tag != stVariable)
            RaiseLangRuntimeErrorFmt(0, {10});
        loop.IteratorVar = static_cast<TVariable*>(symbol);
        loop.IteratorLocal = false;
        return;
    }
    loop.IteratorVar = runTime.Scope->CreateVariableStaticForm(loop.Iterator, form, false, form);
    loop.IteratorVar->Location = loop.IteratorLocation;
    loop.IteratorLocal = true;
}

void DefineEnumeration(TRunTime& runTime, const TParserDefEnumeration& statement)
{
    TType* form = runTime.Scope->CreateType(statement.Name, tgEnumerated);
    form->Location = runTime.CurrentLocation();
    for (const auto& value : statement.Values) {
        const int32_t number = value->Expression ? Eval(runTime, *value->Expression)->ToIntegerEx() : 0;
        form->AddEnumValue(value->Name, number);
    }
}

void DefineClass(TRunTime& runTime, const TParserDefClass& statement)
{
    TType* form = nullptr;
    if (!statement.ParentName.empty())
        form = runTime.Scope->CreateTypeClass(statement.Name, runTime.LookUpType({}, statement.ParentName));
    else
        form = runTime.Scope->CreateType(statement.Name, tgStructure);
    form->Location = statement.Location;
    for (const auto& attribute : statement.Attributes)
        EvaluateAttribute(runTime, *attribute, form);
    runTime.Scope->BindType(runTime, statement.Name, *form);
    runTime.Scope->BindClassFunction(runTime, statement.Name, "_destroy", *form);
}

// The function type of a declaration with its arguments and return type.
TType* DefineFunctionType(TRunTime& runTime, const TParserDefFunction& statement)
{
    TType* form = runTime.Scope->CreateTypeFunction("." + statement.Name, nullptr);
    form->Location = runTime.CurrentLocation();
    AddSignature(runTime, form, statement.Signature);
    form->FunctionImported = statement.IsExternal;
    if (!statement.IsExternal)
        form->FunctionStatement = statement.Statement.get();
    return form;
}

}  // namespace

// ---- expressions ----

namespace {

// Every kind of expression, as values.
[[gnu::noinline]] TValue* EvaluateValues(TRunTime& runTime, const TParserExpression& e)
{
    const TTokenLocation* saved = runTime.LocationPtr();
    runTime.SetLocation(e.Location);
    THeap& heap = *runTime.Heap;
    TValue* result = nullptr;
    switch (e.Code) {
    case opLitVariant: result = heap.CreateVariant(const_cast<void*>(e.Literal.AsVariant)); break;
    case opLitBoolean: result = heap.SharedBoolean(e.Literal.AsBoolean); break;
    case opLitInteger: result = heap.SharedInteger(e.Literal.AsInteger); break;
    case opLitReal: result = heap.CreateReal(e.Literal.AsReal); break;
    case opLitString: result = heap.CreateString(e.Literal.AsString); break;
    case opLitList: {
        TAsList* list = heap.CreateList(runTime.ModuleSystem->CListOfVariant);
        {
            THold hold(list);
            for (const auto& item : e.Literal.AsList)
                list->Add(Eval(runTime, *item));
        }
        result = list;
        break;
    }
    case opIdentifier: {
        TSymbol* symbol = LookUpIdentifier(runTime, e);
        if (symbol == nullptr)
            RaiseLangRuntimeErrorFmt(28, {e.Identifier});
        if (symbol->Tag == stType)
            result = heap.CreateType(static_cast<TType*>(symbol));
        else if (symbol->Tag == stVariable)
            result = ReadVariable(static_cast<TVariable*>(symbol));
        else {
            auto* value = static_cast<TEnumValue*>(symbol);
            result = heap.CreateEnumerated(value->Form, value->Data);
        }
        break;
    }
    case opMemberAccess: result = Eval(runTime, *e.Args[0])->EvaluateDot(e.Identifier); break;
    case opCall: {
        TValue* callee = Eval(runTime, *e.Args[0]);
        THold hold(callee);
        result = callee->EvaluateCall(runTime, e.Arguments);
        break;
    }
    case opListFilter:
    case opListMap: {
        TValue* list = Eval(runTime, *e.Args[0]);
        THold hold(list);
        result = e.Code == opListFilter ? list->EvaluateListFilter(runTime, *e.Args[1], e.Identifier)
                                        : list->EvaluateListMap(runTime, *e.Args[1], e.Identifier);
        break;
    }
    case opUnaryPlus: result = Eval(runTime, *e.Args[0])->EvaluatePlus(); break;
    case opUnaryMinus: result = Eval(runTime, *e.Args[0])->EvaluateMinus(); break;
    case opSizeOf: result = Eval(runTime, *e.Args[0])->EvaluateSizeOf(); break;
    case opTypeOf: result = Eval(runTime, *e.Args[0])->EvaluateTypeOf(); break;
    case opNot: result = Eval(runTime, *e.Args[0])->EvaluateNot(); break;
    default: {
        TValue* left = Eval(runTime, *e.Args[0]);
        TValue* right = nullptr;
        {
            THold hold(left);
            right = Eval(runTime, *e.Args[1]);
        }
        // Two plain numbers or truth values, results of calls among them,
        // as the scalar pass combines them.
        if (RScalar a, b, scalar; IsBinaryScalarOperator(e.Code) && ScalarOfValue(left, a) &&
                                   ScalarOfValue(right, b) && ScalarOperation(e.Code, a, b, scalar)) {
            result = ScalarValue(heap, scalar);
            break;
        }
        switch (e.Code) {
        case opIndex: result = left->EvaluateIndex(right); break;
        case opAsterisk: result = left->EvaluateAsterisk(right); break;
        case opSlash: result = left->EvaluateSlash(right); break;
        case opBinaryPlus: result = left->EvaluatePlus(right); break;
        case opBinaryMinus: result = left->EvaluateMinus(right); break;
        case opEqual: result = left->EvaluateEqual(right); break;
        case opNotEqual: result = left->EvaluateNotEqual(right); break;
        case opLess: result = left->EvaluateLess(right); break;
        case opLessOrEqual: result = left->EvaluateLessOrEqual(right); break;
        case opGreater: result = left->EvaluateGreater(right); break;
        case opGreaterOrEqual: result = left->EvaluateGreaterOrEqual(right); break;
        case opAnd: result = left->EvaluateAnd(right); break;
        case opOr: result = left->EvaluateOr(right); break;
        default: RaiseLangRuntimeErrorFmt(0, {1});
        }
        break;
    }
    }
    runTime.SetLocationPtr(saved);
    return result;
}

TValue* Eval(TRunTime& runTime, const TParserExpression& e)
{
    // A variable whose symbol is known in this scope, read in place.
    if (e.Code == opIdentifier && runTime.Scope != nullptr) {
        if (TSymbol* symbol = KnownIdentifier(runTime, e, SymbolGeneration.load(std::memory_order_relaxed));
            symbol != nullptr && symbol->Tag == stVariable && static_cast<TVariable*>(symbol)->Value != nullptr)
            return ReadVariable(static_cast<TVariable*>(symbol));
        return EvaluateValues(runTime, e);
    }
    // Only the result becomes a value; two plain operands inline.
    if (IsBinaryScalarOperator(e.Code)) {
        RScalar a;
        RScalar b;
        RScalar scalar;
        if (OperandScalar(runTime, *e.Args[0], a) && OperandScalar(runTime, *e.Args[1], b) &&
            ScalarOperation(e.Code, a, b, scalar))
            return ScalarValue(*runTime.Heap, scalar);
    } else if (RScalar scalar; IsScalarOperator(e.Code) && TryScalar(runTime, e, scalar)) {
        return ScalarValue(*runTime.Heap, scalar);
    }
    return EvaluateValues(runTime, e);
}

}  // namespace

TValue* EvaluateExpression(TRunTime& runTime, const TParserExpression& e) { return Eval(runTime, e); }

TType* EvaluateType(TRunTime& runTime, const TParserExpression& e)
{
    const TTokenLocation* saved = runTime.LocationPtr();
    runTime.SetLocation(e.Location);
    const TSymbolTable* system = runTime.ModuleSystem;
    TType* result = nullptr;
    switch (e.Code) {
    case opLitVariant: result = system != nullptr ? system->CVariant : nullptr; break;
    case opLitBoolean:
    case opEqual:
    case opNotEqual:
    case opLess:
    case opLessOrEqual:
    case opGreater:
    case opGreaterOrEqual:
    case opNot:
    case opAnd:
    case opOr: result = system != nullptr ? system->CBoolean : nullptr; break;
    case opLitInteger:
    case opSizeOf: result = system != nullptr ? system->CInteger : nullptr; break;
    case opLitReal: result = system != nullptr ? system->CReal : nullptr; break;
    case opLitString: result = system != nullptr ? system->CString : nullptr; break;
    case opTypeOf: result = system != nullptr ? system->CType : nullptr; break;
    case opLitList:
    case opListFilter:
    case opListMap: result = system != nullptr ? system->CListOfVariant : nullptr; break;
    case opIdentifier: {
        TSymbol* symbol = runTime.LookUpSymbol(e.ModuleName, e.Identifier);
        if (symbol == nullptr)
            RaiseLangRuntimeErrorFmt(28, {e.Identifier});
        if (symbol->Tag == stType) {
            result = static_cast<TType*>(symbol);
        } else if (symbol->Tag == stVariable) {
            const auto* variable = static_cast<const TVariable*>(symbol);
            result = variable->Value != nullptr ? variable->Value->Form : variable->StaticForm;
        } else {
            result = static_cast<TEnumValue*>(symbol)->Form;
        }
        break;
    }
    case opIndex:
        if (TType* form = EvaluateType(runTime, *e.Args[0]))
            result = form->EvaluateIndex();
        break;
    case opMemberAccess:
        if (TType* form = EvaluateType(runTime, *e.Args[0])) {
            // A value of an enumeration named by its type (E.A) is of that
            // type; any other member is a structure's.
            const bool enumeration = form->Tag == tgEnumerated && e.Args[0]->Code == opIdentifier &&
                                     runTime.LookUpSymbol(e.Args[0]->ModuleName, e.Args[0]->Identifier) == form;
            if (!enumeration)
                result = form->EvaluateDot(e.Identifier);
            else if (form->EnumValueOf(e.Identifier) != nullptr)
                result = form;
            else
                RaiseLangRuntimeErrorFmt(28, {e.Identifier});
        }
        break;
    case opCall:
        if (TType* form = EvaluateType(runTime, *e.Args[0]))
            result = form->Tag == tgStructure ? form : form->EvaluateCall();
        break;
    case opUnaryPlus:
    case opUnaryMinus:
    case opAsterisk:
    case opSlash:
    case opBinaryPlus:
    case opBinaryMinus: break;
    }
    runTime.SetLocationPtr(saved);
    return result;
}

// ---- statements ----

void TParserStatement::Prologue(TRunTime& runTime)
{
    // A free run (no breakpoints, no command but run, no one listening)
    // only counts the statement and collects now and then.
    if (runTime.BreakpointLists.empty() && !runTime.OnStatement &&
        runTime.Command.Id.load(std::memory_order_relaxed) == pcRun) {
        runTime.Statement = this;
        runTime.SetLocation(Location);
        if ((static_cast<uint32_t>(++runTime.StatementCount) & 15u) == 0)
            runTime.Heap->DoGarbageCollection(false);
        return;
    }
    runTime.BeforeStatement(*this);
}

void TParserStatement::TypePrologue(TRunTime& runTime)
{
    runTime.Statement = this;
    runTime.SetLocation(Location);
    const TParserCommand& command = runTime.Command;
    if (command.LineIndex <= Location.LineIndex - 1 && SameTextIgnoringCase(command.FileName, Location.SourceFile)) {
        runTime.SetExecutionPoint();
        throw ELangRunTimeStopTypeInference();
    }
}

void TParserStatement::Execute(TRunTime& runTime) { Prologue(runTime); }

void TParserStatement::ExecuteType(TRunTime& runTime) { TypePrologue(runTime); }

void TParserBlockStatement::ExecuteType(TRunTime& runTime)
{
    for (const auto& statement : Statements)
        ExecuteTypeAbsorbing(runTime, *statement);
}

void TParserIf::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    ClauseIf->Statement->ExecuteType(runTime);
}

void TParserDoLoop::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    for (const auto& statement : Statements)
        ExecuteTypeAbsorbing(runTime, *statement);
}

void TParserLoop::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    Statement->ExecuteType(runTime);
}

void TParserFor::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    TType* form = runTime.ModuleSystem->CInteger;
    if (!Range) {
        TType* listForm = EvaluateType(runTime, *Expression1);
        if (listForm == nullptr)
            RaiseLangRuntimeErrorFmt(0, {2});
        if (listForm->Tag != tgList)
            RaiseLangRuntimeErrorFmt(10, {listForm->Name});
        form = listForm->EvaluateIndex();
    }
    EnterLoopType(runTime, *this, form);
    Statement->ExecuteType(runTime);
}

void TParserWith::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    TType* form = EvaluateType(runTime, *Expression);
    runTime.EnterWithType(form, Alias, AliasLocation);
    // The scope stays current when the pass stops inside; a run-time error
    // closes it, so that what follows is declared where it belongs.
    try {
        Statement->ExecuteType(runTime);
    } catch (const ELangRuntimeError&) {
        runTime.LeaveWithType();
        throw;
    }
    runTime.LeaveWithType();
}

void TParserImport::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    for (const std::string& name : Names)
        runTime.ImportModule(name, false);
}

void TParserDefEnumeration::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    DefineEnumeration(runTime, *this);
}

void TParserDefClass::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    DefineClass(runTime, *this);
}

void TParserDefFunction::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    TType* form = DefineFunctionType(runTime, *this);
    runTime.Scope->CreateVariableStaticForm(Name, form, IsExternal, form)->Location = runTime.CurrentLocation();
    runTime.EnterFunctionScopeType(Name);
    try {
        for (const TArgument& argument : form->Arguments)
            runTime.Scope->CreateVariableStaticForm(argument.Name, argument.Form, false, argument.Form)->Location =
                argument.Location;
        if (!IsExternal)
            Statement->ExecuteType(runTime);
    } catch (const ELangRuntimeError&) {
        runTime.LeaveWithType();
        throw;
    }
    runTime.LeaveWithType();
}

void TParserVarName::ExecuteType(TRunTime& runTime)
{
    TypePrologue(runTime);
    TType* staticForm = nullptr;
    if (Assignment) {
        if (AssignOp != opAssignment)
            RaiseLangRuntimeError(33);
        staticForm = EvaluateType(runTime, *Assignment);
    }
    if (TSymbol* symbol = runTime.LookUpSymbol({}, Name); symbol != nullptr) {
        if (symbol->Tag == stType)
            RaiseLangRuntimeError(33);
        if (symbol->Tag == stVariable) {
            auto* variable = static_cast<TVariable*>(symbol);
            // An expression of no static type still holds a value of the
            // variable's declared type, unless that is Variant.
            if (staticForm == nullptr && variable->Form != runTime.ModuleSystem->CVariant)
                staticForm = variable->Form;
            variable->StaticForm = staticForm;
        }
        return;
    }
    TType* form = ResolveType(runTime, FormDesc);
    if (staticForm == nullptr && form != runTime.ModuleSystem->CVariant)
        staticForm = form;
    runTime.Scope->CreateVariableStaticForm(Name, form, IsExternal, staticForm)->Location = runTime.CurrentLocation();
}

void TParserDefModule::ExecuteType(TRunTime& runTime)
{
    runTime.Scope = Module;
    for (const auto& statement : Statements)
        ExecuteTypeAbsorbing(runTime, *statement);
}

void TParserIncorrectStatement::Execute(TRunTime& runTime) { Prologue(runTime); }

void TParserBlockStatement::Execute(TRunTime& runTime)
{
    for (const auto& statement : Statements) {
        statement->Execute(runTime);
        if (runTime.Unwind != TRunTime::uwNone)
            return;
    }
}

void TParserIf::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    if (IsTrue(runTime, *ClauseIf->Condition)) {
        ClauseIf->Statement->Execute(runTime);
        return;
    }
    for (const auto& clause : ClausesElseIf) {
        if (IsTrue(runTime, *clause->Condition)) {
            clause->Statement->Execute(runTime);
            return;
        }
    }
    if (ClauseElse)
        ClauseElse->Statement->Execute(runTime);
}

void TParserDoLoop::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    TLevel level(runTime);
    for (;;) {
        try {
            for (const auto& statement : Statements) {
                statement->Execute(runTime);
                if (runTime.Unwind != TRunTime::uwNone)
                    break;
            }
        } catch (const ELangBreak&) {
            return;
        } catch (const ELangContinue&) {
        }
        if (!LoopGoesOn(runTime))
            return;
        // A loop with no statements of its own meets the run's commands at
        // its own line on every pass, so that Stop and Pause reach it.
        if (Statements.empty())
            Prologue(runTime);
        if (LoopKind == 0 && !IsTrue(runTime, *this->Condition))
            return;
        if (LoopKind == 1 && IsTrue(runTime, *this->Condition))
            return;
    }
}

void TParserLoop::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    TLevel level(runTime);
    for (;;) {
        const bool holds = IsTrue(runTime, *this->Condition);
        if (holds != (LoopKind == 0))
            return;
        try {
            Statement->Execute(runTime);
        } catch (const ELangBreak&) {
            return;
        } catch (const ELangContinue&) {
        }
        if (!LoopGoesOn(runTime))
            return;
    }
}

void TParserFor::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    TLevel level(runTime);
    if (Range) {
        TValue* low = Eval(runTime, *Expression1);
        THold holdLow(low);
        TValue* high = Eval(runTime, *Expression2);
        THold holdHigh(high);
        const int64_t first = low->ToIntegerEx();
        const int64_t last = high->ToIntegerEx();
        TVariable* iterator = EnterLoop(runTime, *this);
        for (int64_t v = first; v <= last; ++v) {
            // The iterator's Integer from the pass before, when nothing
            // but the iterator holds it, takes the next number.
            TValue* held = iterator != nullptr && v != first ? iterator->Value : nullptr;
            RScalar current;
            TValue* item = nullptr;
            if (held == nullptr || iterator->Imported || held->Entry == nullptr || held->Entry->RefCount != 1 ||
                !ScalarOfValue(held, current) || current.Tag != tgInteger) {
                item = runTime.Heap->CreateInteger(static_cast<int32_t>(v));
            } else {
                current.I = static_cast<int32_t>(v);
                SetScalar(held, current);
            }
            if (!ForPass(runTime, iterator, item, *Statement))
                return;
        }
        return;
    }
    TValue* value = Eval(runTime, *Expression1);
    if (value->Form == nullptr || value->Form->Tag != tgList)
        RaiseLangRuntimeErrorFmt(10, {value->Form != nullptr ? value->Form->Name : std::string("nil")});
    THold hold(value);
    TAsList* list = value->AsList();
    TVariable* iterator = EnterLoop(runTime, *this);
    const int32_t count = list->GetCount();
    for (int32_t i = 0; i < count; ++i) {
        // The body may have shortened the list.
        TValue* item = list->EvaluateIndex(i);
        if (!ForPass(runTime, iterator, item, *Statement))
            return;
    }
}

void TParserWith::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    TValue* value = Eval(runTime, *Expression);
    TWithScope with(runTime, value, Alias, AliasLocation);
    Statement->Execute(runTime);
}

void TParserBreak::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    runTime.Unwind = TRunTime::uwBreak;
}

void TParserContinue::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    runTime.Unwind = TRunTime::uwContinue;
}

void TParserReturn::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    TValue* value = Expression ? Eval(runTime, *Expression) : nullptr;
    runTime.ReturnValue = value;
    runTime.Unwind = TRunTime::uwReturn;
}

void TParserPrint::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    for (const auto& expression : Expressions)
        runTime.StdOut(Eval(runTime, *expression)->GetInspectText() + "\r\n");
}

void TParserImport::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    for (const std::string& name : Names)
        runTime.ImportModule(name, runTime.Command.Id.load() == pcStepOver);
}

void TParserDelete::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    for (const std::string& name : Names) {
        TSymbol* symbol = runTime.LookUpSymbol({}, name);
        if (symbol == nullptr)
            RaiseLangRuntimeErrorFmt(28, {name});
        if (symbol->Owner != runTime.Scope)
            RaiseLangRuntimeErrorFmt(0, {4});
        runTime.Scope->DestroySymbol(symbol);
    }
}

// ---- declarations ----

void TParserDefEnumeration::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    DefineEnumeration(runTime, *this);
}

void TParserDefClass::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    DefineClass(runTime, *this);
}

void TParserDefFunction::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    TType* form = DefineFunctionType(runTime, *this);
    if (IsExternal) {
        TValue* value = runTime.Heap->CreateValue(form, true);
        TVariable* variable = runTime.Scope->CreateVariable(Name, form, true, value);
        variable->Location = runTime.CurrentLocation();
        runTime.Scope->BindVariable(runTime, *variable);
        return;
    }
    TVariable* variable = runTime.Scope->CreateVariable(Name, form, false, *runTime.Heap);
    variable->Location = runTime.CurrentLocation();
}

void TParserVarName::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    TType* form = nullptr;
    TSymbol* symbol = nullptr;
    if (runTime.Scope != nullptr && ResolvedScope == runTime.Scope &&
        ResolvedGeneration == SymbolGeneration.load(std::memory_order_relaxed)) [[likely]] {
        form = ResolvedForm;
        symbol = ResolvedSymbol;
    } else {
        form = ResolveType(runTime, FormDesc);
        symbol = runTime.LookUpSymbol({}, Name);
        // Read after both: a list type made on the way is counted.
        ResolvedScope = runTime.Scope;
        ResolvedGeneration = SymbolGeneration.load(std::memory_order_relaxed);
        ResolvedForm = form;
        ResolvedSymbol = symbol;
    }
    TValue* target = nullptr;
    if (symbol != nullptr) {
        if (symbol->Tag == stType)
            target = runTime.Heap->CreateType(static_cast<TType*>(symbol));
        else if (symbol->Tag == stVariable)
            target = ReadVariable(static_cast<TVariable*>(symbol));
        else
            target = runTime.Heap->CreateEnumerated(static_cast<TEnumValue*>(symbol)->Form,
                                                    static_cast<TEnumValue*>(symbol)->Data);
    } else if (IsExternal) {
        TValue* value = runTime.Heap->CreateValue(form, true);
        TVariable* variable = runTime.Scope->CreateVariable(Name, form, true, value);
        variable->Location = runTime.CurrentLocation();
        runTime.Scope->BindVariable(runTime, *variable);
        target = ReadVariable(variable);
    } else {
        TVariable* variable = runTime.Scope->CreateVariable(Name, form, false, *runTime.Heap);
        variable->Location = runTime.CurrentLocation();
        target = ReadVariable(variable);
    }
    if (Assignment) {
        THold hold(target);
        Store(runTime, target, AssignOp, *Assignment);
    }
}

void TParserVarExpression::Execute(TRunTime& runTime)
{
    Prologue(runTime);
    TValue* left = nullptr;
    if (const TParserExpression& l = *LSide; l.Code == opIdentifier && runTime.Scope != nullptr) {
        // A variable on the left: its value read in place.
        const TTokenLocation* saved = runTime.LocationPtr();
        runTime.SetLocation(l.Location);
        TSymbol* symbol = LookUpIdentifier(runTime, l);
        if (symbol != nullptr && symbol->Tag == stVariable)
            left = ReadVariable(static_cast<TVariable*>(symbol));
        runTime.SetLocationPtr(saved);
        // s += 2 over a number that only the variable counts: the result
        // of its own class in place, as the store below would put it.
        RScalar a;
        RScalar b;
        RScalar combined;
        if (left != nullptr && RSide && AssignOp != opAssignment && !static_cast<TVariable*>(symbol)->Imported &&
            left->Entry != nullptr && left->Entry->RefCount == 1 && ScalarOfValue(left, a) &&
            OperandScalar(runTime, *RSide, b) && ScalarOperation(OperatorOf(AssignOp), a, b, combined) &&
            combined.Tag == a.Tag) {
            SetScalar(left, combined);
            return;
        }
    }
    else if (l.Code == opIndex) {
        // An element of a list variable at an Integer within its bounds,
        // read in place; a bad index the full way, which raises the error.
        RScalar index;
        if (TAsList* list = PlainListOf(runTime, *l.Args[0]);
            list != nullptr && OperandScalar(runTime, *l.Args[1], index) && index.Tag == tgInteger &&
            index.I >= 0 && index.I < list->Count)
            left = list->GetItem(index.I);
    }
    if (left == nullptr)
        left = Eval(runTime, *LSide);
    THold hold(left);
    if (RSide) {
        Store(runTime, left, AssignOp, *RSide);
        return;
    }
    if (!Statement)
        return;
    if (left->Form == nullptr || left->Form->Tag != tgList)
        RaiseLangRuntimeErrorFmt(11, {left->Form != nullptr ? left->Form->Name : std::string("nil")});
    TAsList* list = left->AsList();
    TLevel level(runTime);
    TSymbolTable* previous = runTime.Scope;
    TSymbolTable scope(previous->GetUniqueName(""), previous);
    struct TRestore {
        TRunTime& RunTime;
        TSymbolTable* Previous;
        TSymbolTable& Scope;
        ~TRestore()
        {
            Scope.DecVariableRefCounts();
            RunTime.Scope = Previous;
        }
    } restore{runTime, previous, scope};
    runTime.Scope = &scope;
    TVariable* iterator = nullptr;
    if (!Iterator.empty()) {
        iterator = scope.CreateVariable(Iterator, runTime.ModuleSystem->CVariant, false, *runTime.Heap);
        iterator->Location = IteratorLocation;
    }
    const int32_t count = list->GetCount();
    for (int32_t i = 0; i < count; ++i) {
        TValue* item = list->EvaluateIndex(i);
        if (iterator != nullptr) {
            runTime.Heap->Assign(&iterator->Value, iterator->Form, item);
            Statement->Execute(runTime);
        } else {
            TWithScope with(runTime, item);
            Statement->Execute(runTime);
        }
        // Break and continue belong to the loop around this statement.
        if (runTime.Unwind != TRunTime::uwNone)
            return;
    }
}

}  // namespace vialtro
