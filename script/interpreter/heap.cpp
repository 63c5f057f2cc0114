#include "script/interpreter/heap.h"

#include "script/interpreter/compound_values.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/value.h"

#include <algorithm>

namespace vialtro {

void THeapEntry::Save() { Heap->FSaved->push_back({this, RefCount, Modified}); }

void THeapEntry::Underflow() { RaiseLangRuntimeErrorFmt(0, {11}); }

THeap::THeap(TRunTimeServices* owner) : Owner(owner) {}

THeap::~THeap()
{
    FCandidates.clear();
    FEntries.clear();
    FSpareIntegers.clear();
}


void THeap::AddCandidate(THeapEntry& entry)
{
    entry.Candidate = true;
    FCandidates.push_back(&entry);
}

TValue* THeap::RegisterValue(std::unique_ptr<TValue> value)
{
    THeapEntry& entry = FEntries.emplace_back();
    entry.Heap = this;
    entry.Self = std::prev(FEntries.end());
    entry.Value = std::move(value);
    entry.Value->Entry = &entry;
    BecameZero(entry);
    return entry.Value.get();
}

namespace {

template <class T>
T* Registered(THeap& heap, std::unique_ptr<T> value)
{
    return static_cast<T*>(heap.RegisterValue(std::move(value)));
}

}  // namespace

TAsVariant* THeap::CreateVariant(void* value, bool imported)
{
    return Registered(*this, std::make_unique<TAsVariant>(this, CVariant, value, imported));
}

TAsBoolean* THeap::CreateBoolean(bool value, bool imported)
{
    return Registered(*this, std::make_unique<TAsBoolean>(this, CBoolean, value, imported));
}

TAsBoolean* THeap::SharedBoolean(bool value)
{
    TAsBoolean*& shared = FShared[value ? 1 : 0];
    if (shared == nullptr) {
        shared = CreateBoolean(value);
        shared->IncRefCount();
    }
    return shared;
}

TAsInteger* THeap::MakeSharedInteger(int32_t value)
{
    if (value < SharedIntegerLow || value >= SharedIntegerHigh)
        return CreateInteger(value);
    if (FSharedIntegers.empty())
        FSharedIntegers.resize(static_cast<size_t>(SharedIntegerHigh - SharedIntegerLow), nullptr);
    TAsInteger*& shared = FSharedIntegers[static_cast<size_t>(value - SharedIntegerLow)];
    if (shared == nullptr) {
        shared = CreateInteger(value);
        shared->IncRefCount();
    }
    return shared;
}

bool THeap::Reusable(const THeapEntry& entry) const
{
    const TValue* value = entry.Value.get();
    return value->ValueClass == tgInteger && value->Form == CInteger && !value->Imported &&
           (CInteger == nullptr || !CInteger->FinalizeProc) && !value->Link.Exists() && !value->VarLink.Exists() &&
           !value->GetValueProc && !value->SetValueProc && FSpareIntegers.size() < MaxSpareIntegers;
}

TAsInteger* THeap::CreateInteger(int32_t value, bool imported)
{
    if (!imported && !FSpareIntegers.empty()) {
        // A collected Integer becomes the new one, registered last as a
        // new value is.
        const THeapEntryList::iterator it = FSpareIntegers.begin();
        FEntries.splice(FEntries.end(), FSpareIntegers, it);
        THeapEntry& entry = *it;
        entry.Modified = true;
        entry.Unreachable = false;
        entry.RefCount = 0;
        entry.Released = false;
        entry.Candidate = false;
        auto* integer = static_cast<TAsInteger*>(entry.Value.get());
        integer->Data = value;
        integer->VarAddress = nullptr;
        integer->VarForm = nullptr;
        integer->VarImported = false;
        BecameZero(entry);
        return integer;
    }
    return Registered(*this, std::make_unique<TAsInteger>(this, CInteger, value, imported));
}

TAsReal* THeap::CreateReal(double value, bool imported)
{
    return Registered(*this, std::make_unique<TAsReal>(this, CReal, value, imported));
}

TAsString* THeap::CreateString(std::string value, bool imported)
{
    return Registered(*this, std::make_unique<TAsString>(this, CString, std::move(value), imported));
}

TAsEnumerated* THeap::CreateEnumerated(TType* form, int32_t value, bool imported)
{
    return Registered(*this, std::make_unique<TAsEnumerated>(this, form, value, imported));
}

TAsType* THeap::CreateType(TType* value, bool imported)
{
    return Registered(*this, std::make_unique<TAsType>(this, CType, value, imported));
}

TAsList* THeap::CreateList(TType* form, bool imported)
{
    return Registered(*this, std::make_unique<TAsList>(this, form, imported));
}

TAsFunction* THeap::CreateFunction(TType* form, bool imported)
{
    return Registered(*this, std::make_unique<TAsFunction>(this, form, imported));
}

TAsStructure* THeap::CreateStructure(TType* form, bool imported)
{
    auto structure = std::make_unique<TAsStructure>(this, form, imported);
    if (!imported && form != nullptr) {
        // A class whose default members need an instance of the class
        // itself has no finite default value.
        if (std::find(FCreating.begin(), FCreating.end(), form) != FCreating.end())
            RaiseLangRuntimeErrorTextFmt("Class %s cannot be created: a member needs an instance of the class itself",
                                         {form->Name});
        FCreating.push_back(form);
        structure->Values.assign(form->Fields.size(), nullptr);
        try {
            for (size_t i = 0; i < form->Fields.size(); ++i) {
                TType* fieldForm = form->Fields[i].Form != nullptr ? form->Fields[i].Form : CVariant;
                Assign(&structure->Values[i], fieldForm, CreateValue(fieldForm, false));
            }
        } catch (...) {
            for (TValue*& value : structure->Values)
                if (value != nullptr) {
                    value->DecRefCount();
                    value = nullptr;
                }
            FCreating.pop_back();
            throw;
        }
        FCreating.pop_back();
    }
    return Registered(*this, std::move(structure));
}

TValue* THeap::CreateValue(TType* form, bool imported)
{
    const TTypeTag tag = form != nullptr ? form->Tag : tgVariant;
    switch (tag) {
    case tgVariant: return CreateVariant(nullptr, imported);
    case tgBoolean: return CreateBoolean(false, imported);
    case tgInteger: return CreateInteger(0, imported);
    case tgReal: return CreateReal(0.0, imported);
    case tgString: return CreateString(std::string(), imported);
    case tgEnumerated: return CreateEnumerated(form, 0, imported);
    case tgType: return CreateType(nullptr, imported);
    case tgList: return CreateList(form, imported);
    case tgStructure: return CreateStructure(form, imported);
    case tgFunction: return CreateFunction(form, imported);
    }
    return CreateVariant(nullptr, imported);
}

void THeap::Assign(PValue address, TType* addressType, TValue* value)
{
    if (address == nullptr)
        RaiseLangRuntimeError(16);
    if (value == nullptr)
        RaiseLangRuntimeError(32);
    if (addressType != nullptr && !addressType->TakesAnyType(value->Form) && !addressType->CanBeAssigned(value->Form))
        RaiseLangRuntimeErrorFmt(13, {addressType->GetQualifiedName(),
                                      value->Form != nullptr ? value->Form->GetQualifiedName() : std::string("nil")});
    // The new value is counted first, so that storing the value a slot
    // already holds never lets its count touch zero.
    if (value->Entry != nullptr)
        value->Entry->IncRefCount();
    if (TValue* old = *address; old != nullptr && old->Entry != nullptr)
        old->Entry->DecRefCount();
    *address = value;
}

void THeap::ReleaseReferences(THeapEntry& entry)
{
    entry.Released = true;
    TValue* value = entry.Value.get();
    if (value->Imported)
        return;
    const auto release = [](TValue* held) {
        if (held != nullptr && held->Entry != nullptr && held->Entry->RefCount > 0)
            held->Entry->DecRefCount();
    };
    if (value->ValueClass == tgList) {
        auto* list = static_cast<TAsList*>(value);
        for (int32_t i = 0; i < list->Count; ++i)
            release(list->Items[static_cast<size_t>(i)]);
    } else if (value->ValueClass == tgStructure) {
        for (TValue* field : static_cast<TAsStructure*>(value)->Values)
            release(field);
    } else if (value->ValueClass == tgFunction) {
        auto* function = static_cast<TAsFunction*>(value);
        if (function->MemberOfHeld)
            release(function->MemberOf);
    }
}

void THeap::DoGarbageCollection(bool query)
{
    // Nothing fell to zero since the last collection: nothing to release.
    if (!query && FCandidates.empty())
        return;
    std::vector<RSaved> saved;
    if (query)
        FSaved = &saved;
    // The entries whose count fell to zero release what they hold; what
    // falls to zero on the way joins the list. Each releases once. An entry
    // whose count rose again leaves the list and joins again if it falls.
    // The room of the last collection's list, given back at the end (a
    // finalizer that collects again gets a list of its own).
    struct TRoom {
        std::vector<THeapEntry*>& Kept;
        std::vector<THeapEntry*> List;
        explicit TRoom(std::vector<THeapEntry*>& kept) : Kept(kept) { List.swap(Kept); }
        ~TRoom()
        {
            List.clear();
            Kept.swap(List);
        }
    } room(FZero);
    std::vector<THeapEntry*>& zero = room.List;
    for (size_t i = 0; i < FCandidates.size(); ++i) {
        THeapEntry* entry = FCandidates[i];
        entry->Candidate = false;
        if (entry->RefCount == 0 && !entry->Released) {
            // A number, string or truth value holds nothing.
            if (const TTypeTag tag = entry->Value->ValueClass; tag == tgList || tag == tgStructure || tag == tgFunction)
                ReleaseReferences(*entry);
            else
                entry->Released = true;
            zero.push_back(entry);
        }
    }
    FCandidates.clear();
    if (query) {
        FSaved = nullptr;
        for (THeapEntry& entry : FEntries)
            entry.Unreachable = false;
        for (THeapEntry* entry : zero)
            entry->Unreachable = true;
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            it->Entry->RefCount = it->RefCount;
            it->Entry->Modified = it->Modified;
        }
        // What was waiting before the query waits again.
        for (THeapEntry* entry : zero) {
            entry->Released = false;
            if (entry->RefCount == 0)
                BecameZero(*entry);
        }
        return;
    }
    // A method value that outlives its instance forgets it.
    for (THeapEntry* entry : zero) {
        if (entry->Value->ValueClass != tgStructure)
            continue;
        auto* structure = static_cast<TAsStructure*>(entry->Value.get());
        for (TValue* field : structure->Values) {
            auto* function = field != nullptr && field->ValueClass == tgFunction ? static_cast<TAsFunction*>(field) : nullptr;
            if (function != nullptr && function->MemberOf == structure && function->Entry->RefCount > 0) {
                function->MemberOf = nullptr;
                function->MemberOfHeld = false;
            }
        }
    }
    for (THeapEntry* entry : zero) {
        if (Reusable(*entry))
            FSpareIntegers.splice(FSpareIntegers.end(), FEntries, entry->Self);
        else
            FEntries.erase(entry->Self);
    }
}

std::string THeap::GetAsText() const
{
    std::string text;
    for (const THeapEntry& entry : FEntries) {
        if (!text.empty())
            text += ", ";
        const TType* form = entry.Value->Form;
        text += (form != nullptr ? form->Name : std::string("nil")) + " (" + std::to_string(entry.RefCount) + ")";
    }
    return text;
}

}  // namespace vialtro
