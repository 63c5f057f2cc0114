/*
 * Gives lists, structures, functions and type values their script behaviour: indexing, member
 * access, comparison, copying, texts, filtering and calls. A list or structure either holds its
 * parts in slots or is imported, in which case they are read through its link when asked for.
 * GetCount, GetItem and EvaluateDot hide that difference, and for slots they also note on the
 * value where it is stored, so that an assignment can find the place. Reading a method through a
 * structure binds it to that instance, which TAsFunction::EvaluateCall then passes on.
 */
#include "script/interpreter/compound_values.h"

#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/run_time_services.h"
#include "script/interpreter/symbol_table.h"

#include "platform/stack_room.h"

namespace vialtro {

namespace {

// A token on a value's link for the duration of one read.
class TPathToken {
public:
    // Does not push anything itself: the caller pushes the path part first and then creates the
    // token, whose destructor pops that part even when the read raises.
    explicit TPathToken(TLink& link) : FLink(link) {}
    ~TPathToken() { FLink.Pop(); }
    TPathToken(const TPathToken&) = delete;
    TPathToken& operator=(const TPathToken&) = delete;

private:
    TLink& FLink;
};

// Texts, copies and comparisons walk into the elements and members; a list
// that holds itself, or values nested deeper than any script builds on
// purpose or than the thread's stack holds, raise an error instead of
// exhausting the stack.
class TNestingGuard {
public:
    static constexpr int MaxNesting = 1000;
    TNestingGuard()
    {
        // The stack of a build or a thread that holds fewer levels ends
        // the walk where it runs low.
        if (++Depth > MaxNesting || platform::StackRunningLow()) {
            // The destructor does not run for a constructor that throws, so the level taken above
            // is given back here.
            --Depth;
            RaiseLangRuntimeErrorText("Value nested too deeply (more than 1000 levels, or it holds itself)");
        }
    }
    ~TNestingGuard() { --Depth; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    // One count per thread, shared by lists and structures: a list in a structure in a list makes
    // three levels.
    static thread_local int Depth;
};

thread_local int TNestingGuard::Depth = 0;

std::string PlainName(const TType* type) { return type == nullptr ? std::string("nil") : type->Name; }
TTypeTag TagOf(const TValue* v) { return v->Form == nullptr ? tgVariant : v->Form->Tag; }
bool IsFunctionType(const TType* type) { return type != nullptr && type->Tag == tgFunction; }

}  // namespace

// ---- TAsList ----

TAsList::TAsList(THeap* owner, TType* form, bool imported) : TValue(owner, form, tgList) { Imported = imported; }

// Makes sure that slot Count exists. Items can be longer than Count, because Remove lowers Count
// but keeps the emptied slot, which is then reused.
void TAsList::Grow()
{
    if (static_cast<size_t>(Count) >= Items.size())
        Items.push_back(nullptr);
}

int32_t TAsList::GetCount()
{
    if (!Imported)
        return Count;
    Link->PushLength();
    TPathToken token(*Link);
    return Read()->AsInteger()->Data;
}

TValue* TAsList::GetItem(int32_t index)
{
    if (!Imported) {
        TValue*& slot = Items[static_cast<size_t>(index)];
        TValue* item = slot;
        // Notes where the element is stored and which type the slot accepts, so that an assignment
        // to the value reaches this slot. The address points into Items and lapses when the vector
        // reallocates. The index is not checked here; EvaluateIndex does that.
        item->VarAddress = &slot;
        item->VarForm = Form != nullptr ? Form->OfForm : nullptr;
        item->VarImported = false;
        return item;
    }
    Link->Push(index);
    TPathToken token(*Link);
    return Read();
}

void TAsList::Add(TValue* value)
{
    // Grow comes before the slot's address is taken, since push_back can move the slots. Count
    // rises last, so an assignment that raises leaves the length unchanged.
    Grow();
    Owner->Assign(&Items[static_cast<size_t>(Count)], Form != nullptr ? Form->OfForm : nullptr, value);
    ++Count;
}

void TAsList::Insert(int32_t index, TValue* value)
{
    // An index equal to Count is accepted and appends, whereas Remove stops at Count - 1.
    if (index < 0 || index > Count)
        RaiseLangRuntimeErrorFmt(6, {0, Count, index});
    TType* elementForm = Form != nullptr ? Form->OfForm : nullptr;
    // Checked before anything moves, so that a value of the wrong type cannot leave the list half
    // shifted.
    if (elementForm != nullptr && !elementForm->CanBeAssigned(value->Form))
        RaiseLangRuntimeErrorFmt(13, {elementForm->GetQualifiedName(), value->Form->GetQualifiedName()});
    Grow();
    // Runs from the end so that no element is overwritten before it has moved: inserting x at 1
    // into [a, b, c] puts c in slot 3 and b in slot 2, then x in slot 1.
    for (int32_t i = Count - 1; i >= index; --i)
        Owner->Assign(&Items[static_cast<size_t>(i + 1)], elementForm, Items[static_cast<size_t>(i)]);
    Owner->Assign(&Items[static_cast<size_t>(index)], elementForm, value);
    ++Count;
}

void TAsList::Remove(int32_t index)
{
    if (index < 0 || index >= Count)
        RaiseLangRuntimeErrorFmt(6, {0, Count - 1, index});
    TType* elementForm = Form != nullptr ? Form->OfForm : nullptr;
    for (int32_t i = index + 1; i < Count; ++i)
        Owner->Assign(&Items[static_cast<size_t>(i - 1)], elementForm, Items[static_cast<size_t>(i)]);
    // The shift leaves a surplus reference in the last slot: removing index 0 of [a, b, c] gives
    // b, c, c. The slot is emptied and Count lowered before that reference is released, so the
    // list is already consistent if the release destroys the value.
    TValue*& last = Items[static_cast<size_t>(Count - 1)];
    TValue* held = last;
    last = nullptr;
    --Count;
    if (held != nullptr)
        held->DecRefCount();
}

TValue* TAsList::EvaluateIndex(int32_t index)
{
    // With ChecksIndex set, an imported list goes straight to the element, without the extra
    // length read and the range test below.
    if (Imported && ChecksIndex)
        return GetItem(index);
    const int32_t n = GetCount();
    if (index < 0 || index >= n)
        RaiseLangRuntimeErrorFmt(6, {0, n - 1, index});
    return GetItem(index);
}

TValue* TAsList::EvaluateIndex(int32_t first, int32_t last)
{
    // Imported lists take part with their current elements, read through
    // their link.
    const int32_t n = GetCount();
    // Both ends are inclusive and must be in range, so an empty list refuses any slice. If first
    // is greater than last the loop does not run: on five elements, 1 to 3 gives three elements
    // and 3 to 1 gives an empty list.
    if (first < 0 || first >= n || last < 0 || last >= n)
        RaiseLangRuntimeErrorFmt(8, {0, n - 1});
    TAsList* result = Owner->CreateList(Form);
    for (int32_t i = first; i <= last; ++i)
        result->Add(GetItem(i));
    return result;
}

TValue* TAsList::EvaluateIndex(TValue* arg)
{
    if (TagOf(arg) != tgInteger)
        RaiseLangRuntimeError(5);
    return EvaluateIndex(arg->ToInteger());
}

TValue* TAsList::EvaluateIndex(TValue* arg1, TValue* arg2)
{
    if (TagOf(arg1) != tgInteger || TagOf(arg2) != tgInteger)
        RaiseLangRuntimeError(7);
    return EvaluateIndex(arg1->ToInteger(), arg2->ToInteger());
}

TValue* TAsList::EvaluateSizeOf() { return Owner->CreateInteger(GetCount()); }

TValue* TAsList::EvaluatePlus(TValue* arg)
{
    if (TagOf(arg) != tgList)
        RaiseLangRuntimeError(20);
    TAsList* right = arg->AsList();
    // Equivalent types keep the left list's type; otherwise the result is a list of variants,
    // which can take the elements of both sides.
    TType* form = Form != nullptr && Form->EquivalentTo(right->Form) ? Form : Owner->CListOfVariant;
    TAsList* result = Owner->CreateList(form);
    const int32_t leftCount = GetCount();
    for (int32_t i = 0; i < leftCount; ++i)
        result->Add(GetItem(i));
    const int32_t rightCount = right->GetCount();
    for (int32_t i = 0; i < rightCount; ++i)
        result->Add(right->GetItem(i));
    return result;
}

bool TAsList::AppendList(TValue* arg)
{
    // A false answer, here or after the type test below, means that nothing has been changed.
    // Lists of different types are refused, where EvaluatePlus would build a list of variants.
    if (Imported || TagOf(arg) != tgList)
        return false;
    TAsList* right = arg->AsList();
    if (Form == nullptr || !Form->EquivalentTo(right->Form))
        return false;
    // The count first: a list appended to itself doubles once.
    const int32_t rightCount = right->GetCount();
    for (int32_t i = 0; i < rightCount; ++i)
        Add(right->GetItem(i));
    return true;
}

TValue* TAsList::EvaluateEqual(TValue* arg)
{
    TNestingGuard nesting;
    if (TagOf(arg) == tgVariant)
        return Owner->CreateBoolean(false);
    if (TagOf(arg) != tgList)
        NotApplicableTo(arg);
    TAsList* right = arg->AsList();
    if (Form == nullptr || !Form->EquivalentTo(right->Form))
        RaiseLangRuntimeError(20);
    // The elements are read through GetItem, so that imported lists
    // compare by what they hold.
    const int32_t n = GetCount();
    if (n != right->GetCount())
        return Owner->CreateBoolean(false);
    // The forms of all pairs are compared before any values, so a mismatched pair answers false
    // instead of reaching a comparison that may not apply: [1, "a"] against [2, 5] ends here on
    // the second pair, without comparing 1 with 2.
    for (int32_t i = 0; i < n; ++i)
        if (GetItem(i)->Form != right->GetItem(i)->Form)
            return Owner->CreateBoolean(false);
    for (int32_t i = 0; i < n; ++i)
        if (!GetItem(i)->EvaluateEqual(right->GetItem(i))->ToBooleanEx())
            return Owner->CreateBoolean(false);
    return Owner->CreateBoolean(true);
}

TValue* TAsList::Clone()
{
    TNestingGuard nesting;
    TAsList* copy = Owner->CreateList(Form);
    // Held while the elements are copied: a clone of an imported element
    // may run native code.
    copy->IncRefCount();
    try {
        const int32_t n = GetCount();
        for (int32_t i = 0; i < n; ++i)
            copy->Add(GetItem(i)->Clone());
    } catch (...) {
        copy->DecRefCount();
        throw;
    }
    copy->DecRefCount();
    return copy;
}

std::string TAsList::GetWriteText()
{
    TNestingGuard nesting;
    std::string text = "[";
    const int32_t n = GetCount();
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0)
            text += ", ";
        text += GetItem(i)->GetWriteText();
    }
    return text + "]";
}

std::string TAsList::GetInspectText()
{
    TNestingGuard nesting;
    std::string text = PlainName(Form) + ": [";
    const int32_t n = GetCount();
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0)
            text += ", ";
        text += GetItem(i)->GetInspectText();
    }
    return text + "]";
}

TValue* TAsList::FilterOrMap(TRunTimeServices& runTime, const TParserExpression& expression,
                             const std::string& iterator, bool filter)
{
    // A filter keeps elements of this list and so its type, while a map collects whatever the
    // expression yields, hence variants. For [1, 2, 3] and x > 1 the filter gives [2, 3] and the
    // map [false, true, true]. The result is held because script code runs before it is returned.
    TAsList* result = Owner->CreateList(filter ? Form : Owner->CListOfVariant);
    result->IncRefCount();
    TSymbolTable* previous = runTime.CurrentScope();
    // Declared before the restoring object and therefore destroyed after it, as that object's
    // destructor still uses the scope.
    auto scope = std::make_unique<TSymbolTable>(previous != nullptr ? previous->GetUniqueName("") : "0_", previous);
    // Whichever way the iteration ends, the scope it opened is closed, the
    // iterator's reference released and the result no longer held.
    struct TRestore {
        TRunTimeServices& RunTime;
        TSymbolTable* Previous;
        TSymbolTable* Scope;
        TAsList* Result;
        ~TRestore()
        {
            Scope->DecVariableRefCounts();
            RunTime.SetCurrentScope(Previous);
            if (Result->Entry != nullptr && Result->Entry->RefCount > 0)
                Result->Entry->DecRefCount();
        }
    } restore{runTime, previous, scope.get(), result};
    runTime.SetCurrentScope(scope.get());
    TVariable* variable = nullptr;
    if (!iterator.empty()) {
        // One variable serves the whole iteration and is assigned anew for each element.
        variable = scope->CreateVariable(iterator, Owner->CVariant, false, *Owner);
        variable->Location = runTime.CurrentLocation();
    }
    const int32_t n = GetCount();
    for (int32_t i = 0; i < n; ++i) {
        TValue* element = GetItem(i);
        TValue* outcome = nullptr;
        if (variable != nullptr) {
            Owner->Assign(&variable->Value, Owner->CVariant, element);
            outcome = runTime.Evaluate(expression);
        } else {
            // Without an iterator name the element is entered instead of assigned. Each EnterWith
            // needs its LeaveWith, also when the expression raises, or the element would stay
            // entered after the iteration.
            runTime.EnterWith(element);
            try {
                outcome = runTime.Evaluate(expression);
            } catch (...) {
                runTime.LeaveWith();
                throw;
            }
            runTime.LeaveWith();
        }
        if (filter) {
            // Nothing is converted to a boolean here: any other outcome raises, and one without a
            // form is named nil in the message.
            if (TagOf(outcome) != tgBoolean)
                RaiseLangRuntimeErrorFmt(13, {Owner->CBoolean != nullptr ? Owner->CBoolean->GetQualifiedName()
                                                                         : std::string("System.Boolean"),
                                              outcome->Form != nullptr ? outcome->Form->GetQualifiedName()
                                                                       : std::string("nil")});
            if (outcome->ToBoolean())
                result->Add(element);
        } else {
            result->Add(outcome);
        }
    }
    return result;
}

TValue* TAsList::EvaluateListFilter(TRunTimeServices& runTime, const TParserExpression& expression,
                                    const std::string& iterator)
{
    return FilterOrMap(runTime, expression, iterator, true);
}

TValue* TAsList::EvaluateListMap(TRunTimeServices& runTime, const TParserExpression& expression,
                                 const std::string& iterator)
{
    return FilterOrMap(runTime, expression, iterator, false);
}

// ---- TAsStructure ----

TAsStructure::TAsStructure(THeap* owner, TType* form, bool imported) : TValue(owner, form, tgStructure) { Imported = imported; }

TValue* TAsStructure::EvaluateDot(const std::string& arg)
{
    const int index = Form != nullptr ? Form->IndexOf(arg) : -1;
    if (index < 0)
        RaiseLangRuntimeErrorFmt(28, {arg});
    const TField& field = Form->Fields[static_cast<size_t>(index)];
    TValue* member = nullptr;
    if (Imported) {
        Link->Push(arg);
        TPathToken token(*Link);
        member = Read();
    } else {
        TValue*& slot = Values[static_cast<size_t>(index)];
        member = slot;
        if (member == nullptr)
            RaiseLangRuntimeError(32);
        member->VarAddress = &slot;
        member->VarForm = field.Form;
        member->VarImported = false;
    }
    if (TagOf(member) == tgFunction) {
        // A static function is reached through the type value instead; TAsType::EvaluateDot
        // refuses the opposite case.
        if (member->Form->FunctionStatic)
            RaiseLangRuntimeError(42);
        TAsFunction* function = member->AsFunction();
        // A hold left by an earlier binding is released before MemberOf is overwritten, or that
        // instance's count would stay raised.
        if (function->MemberOfHeld && function->MemberOf != nullptr)
            function->MemberOf->DecRefCount();
        function->MemberOfHeld = false;
        // An own method value is stored in a slot of this same structure, so its pointer back is
        // not counted; a counted one would make the two keep each other alive.
        function->MemberOf = this;
        if (Imported) {
            // A fresh value of this one access: it keeps the instance alive.
            IncRefCount();
            function->MemberOfHeld = true;
        }
    }
    return member;
}

TValue* TAsStructure::EvaluateEqual(TValue* arg)
{
    if (TagOf(arg) == tgVariant)
        return Owner->CreateBoolean(false);
    NotApplicableTo(arg);
}

// Methods are left out. An imported member is read on the spot, which may raise; an own one is
// handed out as stored, so it can be null where EvaluateDot would raise.
std::vector<std::pair<const TField*, TValue*>> TAsStructure::DataMembers()
{
    std::vector<std::pair<const TField*, TValue*>> members;
    if (Form == nullptr)
        return members;
    for (size_t i = 0; i < Form->Fields.size(); ++i) {
        const TField& field = Form->Fields[i];
        if (IsFunctionType(field.Form))
            continue;
        members.emplace_back(&field, Imported ? EvaluateDot(field.Name) : Values[i]);
    }
    return members;
}

namespace {

// The text of each data member of a structure, nil for none. A program
// object's member is read from the program, which may have none to give (a
// vertex without a curve has no curve): such a member shows as nil too.
template <class Text>
std::string MembersText(TAsStructure& s, const std::string& separator, Text text)
{
    std::string out;
    // The index cannot tell whether a separator is due, since skipped methods take up indexes too.
    // A method followed by two members with the texts 1 and 2 gives <1; 2>, without a leading
    // separator.
    bool first = true;
    if (s.Form == nullptr)
        return out;
    for (size_t i = 0; i < s.Form->Fields.size(); ++i) {
        const TField& field = s.Form->Fields[i];
        if (IsFunctionType(field.Form))
            continue;
        if (!first)
            out += separator;
        first = false;
        // Replaced only once the member's text is complete, so a read that raises leaves nil.
        std::string member = "nil";
        if (!s.Imported) {
            if (TValue* value = s.Values[i])
                member = text(*value);
        } else {
            try {
                if (TValue* value = s.EvaluateDot(field.Name))
                    member = text(*value);
            } catch (const ELangRuntimeError&) {
            }
        }
        out += text.Label(field) + member;
    }
    return out;
}

struct TWriteTextOf {
    std::string operator()(TValue& v) const { return v.GetWriteText(); }
    std::string Label(const TField&) const { return {}; }
};

struct TInspectTextOf {
    std::string operator()(TValue& v) const { return v.GetInspectText(); }
    std::string Label(const TField& field) const { return field.Name + " = "; }
};

}  // namespace

std::string TAsStructure::GetWriteText()
{
    TNestingGuard nesting;
    return "<" + MembersText(*this, "; ", TWriteTextOf{}) + ">";
}

std::string TAsStructure::GetInspectText()
{
    TNestingGuard nesting;
    return PlainName(Form) + ": <" + MembersText(*this, "; ", TInspectTextOf{}) + ">";
}

TValue* TAsStructure::Clone()
{
    TNestingGuard nesting;
    // The copy's methods are its own fresh function values; a function
    // value itself cannot be copied.
    TAsStructure* copy = Owner->CreateStructure(Form);
    copy->IncRefCount();
    try {
        for (size_t i = 0; i < Form->Fields.size(); ++i) {
            const TField& field = Form->Fields[i];
            if (IsFunctionType(field.Form))
                continue;
            TValue* member = Imported ? EvaluateDot(field.Name) : Values[i];
            Owner->Assign(&copy->Values[i], field.Form, member->Clone());
        }
    } catch (...) {
        copy->DecRefCount();
        throw;
    }
    copy->DecRefCount();
    return copy;
}

// The typed getters all go through EvaluateDot, so an unknown name raises error 28 and an empty
// own slot error 32 before any conversion.
void* TAsStructure::GetPointer(const std::string& name) { return EvaluateDot(name)->ToPointer(); }
bool TAsStructure::GetBoolean(const std::string& name) { return EvaluateDot(name)->ToBoolean(); }
int32_t TAsStructure::GetInteger(const std::string& name) { return EvaluateDot(name)->ToInteger(); }
double TAsStructure::GetReal(const std::string& name) { return EvaluateDot(name)->ToReal(); }
std::string TAsStructure::GetString(const std::string& name) { return EvaluateDot(name)->ToString(); }
TValue* TAsStructure::GetValue(const std::string& name) { return EvaluateDot(name); }

void TAsStructure::SetValue(const std::string& name, TValue* value)
{
    // Read first to learn the slot and the declared type, so an unknown name or an empty own slot
    // raises before anything is written.
    TValue* member = EvaluateDot(name);
    // An imported structure's members have no slot.
    Owner->Assign(Imported ? nullptr : member->VarAddress, member->VarForm, value);
}

void TAsStructure::SetPointer(const std::string& name, void* data) { SetValue(name, Owner->CreateVariant(data)); }
void TAsStructure::SetBoolean(const std::string& name, bool data) { SetValue(name, Owner->CreateBoolean(data)); }
void TAsStructure::SetInteger(const std::string& name, int32_t data) { SetValue(name, Owner->CreateInteger(data)); }
void TAsStructure::SetReal(const std::string& name, double data) { SetValue(name, Owner->CreateReal(data)); }
void TAsStructure::SetString(const std::string& name, std::string data)
{
    SetValue(name, Owner->CreateString(std::move(data)));
}

void TAsStructure::IncludeValue(TValue* value)
{
    TAsStructure* source = value->AsStructureEx();
    // Follows the source's fields and matches them by name, not position. A name this structure
    // lacks raises partway, with the earlier fields already written; members the source lacks keep
    // their values.
    for (const TField& field : source->Form->Fields)
        SetValue(field.Name, source->EvaluateDot(field.Name));
}

// ---- TAsFunction ----

TAsFunction::TAsFunction(THeap* owner, TType* form, bool imported) : TValue(owner, form, tgFunction) { Imported = imported; }

TValue* TAsFunction::Clone() { NotApplicable(); }
std::string TAsFunction::GetWriteText() { return "*"; }
std::string TAsFunction::GetInspectText() { return "*"; }

TValue* TAsFunction::EvaluateCall(TRunTimeServices& runTime, const TCallArguments& arguments)
{
    // The type supplies the code to run, and MemberOf is the instance that
    // TAsStructure::EvaluateDot bound. A method therefore has to be read through its structure
    // before it is called.
    return Form->FunctionExecute(runTime, MemberOf, this, arguments);
}

// ---- TAsType: static members and constructor calls ----

TValue* TAsType::EvaluateDot(const std::string& arg)
{
    // A type value that holds no type has no members; an enumeration's
    // members are its values (E.A).
    TType* held = GetData();
    if (held != nullptr && held->Tag == tgEnumerated) {
        const TEnumValue* value = held->EnumValueOf(arg);
        if (value == nullptr)
            RaiseLangRuntimeErrorFmt(28, {arg});
        return Owner->CreateEnumerated(held, value->Data);
    }
    const int index = held != nullptr ? held->IndexOf(arg) : -1;
    if (index < 0)
        RaiseLangRuntimeErrorFmt(28, {arg});
    TType* memberForm = held->Fields[static_cast<size_t>(index)].Form;
    const bool importedFunction = IsFunctionType(memberForm) && memberForm->FunctionImported;
    TValue* member = Owner->CreateValue(memberForm, importedFunction);
    if (importedFunction) {
        // The link is emptied first so that its path consists of the function's name alone, with
        // no instance in front.
        member->Link->Clear();
        member->Link->Push(arg);
    }
    // The counterpart of error 42 in TAsStructure::EvaluateDot: a method that is not static needs
    // an instance and cannot be reached through its type.
    if (IsFunctionType(memberForm) && !memberForm->FunctionStatic)
        RaiseLangRuntimeError(36);
    return member;
}

TValue* TAsType::EvaluateCall(TRunTimeServices& runTime, const TCallArguments& arguments)
{
    TType* held = GetData();
    if (held == nullptr || held->Tag != tgStructure)
        RaiseLangRuntimeErrorFmt(41, {PlainName(held)});
    // The first constructor in field order takes the call and gets no instance, only this type
    // value. A structure type without a constructor yields a new value of that type.
    for (const TField& field : held->Fields)
        if (IsFunctionType(field.Form) && field.Form->FunctionConstructor)
            return field.Form->FunctionExecute(runTime, nullptr, this, arguments);
    return Owner->CreateValue(held);
}

}  // namespace vialtro
