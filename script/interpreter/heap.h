#pragma once
// The reference-counted heap of a run time. Every value a script creates is
// registered here with a count of the variables, list elements, structure
// fields and explicit holders that refer to it. A collection releases the
// values that nothing refers to any more, together with what they held.
//
// A collection takes time in proportion to the entries whose count fell to
// zero (and what they release), not to the whole heap; entries keep their
// registration order.
#include "script/interpreter/symbol.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class THeap;
class TValue;
class TAsVariant;
class TAsBoolean;
class TAsInteger;
class TAsReal;
class TAsString;
class TAsEnumerated;
class TAsType;
class TAsList;
class TAsStructure;
class TAsFunction;

class THeapEntry;
using THeapEntryList = std::list<THeapEntry, TScriptBlockAllocator<THeapEntry>>;

class THeapEntry {
public:
    // Set on creation and whenever the count changes; the heap window
    // reads and clears it.
    bool Modified = true;
    // Set by a query collection when the entry would be collected.
    bool Unreachable = false;
    int32_t RefCount = 0;
    std::unique_ptr<TValue> Value;

    [[gnu::always_inline]] inline void IncRefCount();
    // Below zero: error 0 with code 11.
    [[gnu::always_inline]] inline void DecRefCount();

private:
    friend class THeap;
    void Save();
    [[noreturn]] static void Underflow();
    THeap* Heap = nullptr;
    THeapEntryList::iterator Self;
    bool Candidate = false;     // waiting in the heap's list of zero counts
    bool Released = false;      // released its references in this collection
};

class THeap {
public:
    explicit THeap(TRunTimeServices* owner = nullptr);
    ~THeap();
    THeap(const THeap&) = delete;
    THeap& operator=(const THeap&) = delete;

    TRunTimeServices* Owner;
    // The basic types of the module System, copied in by the run time.
    TType* CVariant = nullptr;
    TType* CBoolean = nullptr;
    TType* CInteger = nullptr;
    TType* CReal = nullptr;
    TType* CString = nullptr;
    TType* CType = nullptr;
    TType* CListOfVariant = nullptr;

    // Appends an entry (modified, count 0) and sets the value's Entry.
    TValue* RegisterValue(std::unique_ptr<TValue> value);

    TAsVariant* CreateVariant(void* value, bool imported = false);
    TAsBoolean* CreateBoolean(bool value, bool imported = false);
    // The one value of each truth that evaluation hands out for literals
    // and the results of comparisons and logic, as a list shares its
    // elements: held by the heap, so that nothing collects it, and counted
    // by more than one holder, so that no store changes it in place.
    TAsBoolean* SharedBoolean(bool value);
    // The same for the small Integers (from SharedIntegerLow up to below
    // SharedIntegerHigh); any other a new value.
    static constexpr int32_t SharedIntegerLow = -128;
    static constexpr int32_t SharedIntegerHigh = 1024;
    TAsInteger* SharedInteger(int32_t value)
    {
        const auto index = static_cast<size_t>(static_cast<int64_t>(value) - SharedIntegerLow);
        if (index < FSharedIntegers.size() && FSharedIntegers[index] != nullptr)
            return FSharedIntegers[index];
        return MakeSharedInteger(value);
    }
    TAsInteger* CreateInteger(int32_t value, bool imported = false);
    TAsReal* CreateReal(double value, bool imported = false);
    TAsString* CreateString(std::string value, bool imported = false);
    TAsEnumerated* CreateEnumerated(TType* form, int32_t value, bool imported = false);
    TAsType* CreateType(TType* value, bool imported = false);
    TAsList* CreateList(TType* form, bool imported = false);
    TAsStructure* CreateStructure(TType* form, bool imported = false);
    TAsFunction* CreateFunction(TType* form, bool imported = false);
    // The default value of a type, by its tag.
    TValue* CreateValue(TType* form, bool imported = false);

    // Stores value into a counted slot declared of addressType: error 16
    // without a slot, error 13 when the type does not take the value; the
    // slot keeps its old value then.
    void Assign(PValue address, TType* addressType, TValue* value);

    // Query mode marks what a normal collection would remove (Unreachable)
    // and leaves every count and Modified flag as it was.
    void DoGarbageCollection(bool query);

    // Every entry as its value's type name and count: "Integer (1), String (0)".
    std::string GetAsText() const;

    const THeapEntryList& Entries() const { return FEntries; }
    size_t EntryCount() const { return FEntries.size(); }

private:
    friend class THeapEntry;
    void BecameZero(THeapEntry& entry)
    {
        if (entry.Candidate)
            return;
        AddCandidate(entry);
    }
    // Out of line, so that every count's change stays small inline.
    [[gnu::noinline]] void AddCandidate(THeapEntry& entry);
    void ReleaseReferences(THeapEntry& entry);

    THeapEntryList FEntries;
    // Entries whose count is, or was, zero since the last collection.
    std::vector<THeapEntry*> FCandidates;
    // The entries a collection releases; kept for its room.
    std::vector<THeapEntry*> FZero;
    // Query mode: the entries whose count or flag a release changed, with
    // what they held before.
    struct RSaved {
        THeapEntry* Entry;
        int32_t RefCount;
        bool Modified;
    };
    std::vector<RSaved>* FSaved = nullptr;
    TAsInteger* MakeSharedInteger(int32_t value);
    // Whether a collected entry's value is a plain Integer that a new one
    // may take over as it is, instead of being freed.
    bool Reusable(const THeapEntry& entry) const;
    // Collected plain Integers, at most MaxSpareIntegers, kept with their
    // entries for the next Integers made: every call's result is one.
    static constexpr size_t MaxSpareIntegers = 256;
    THeapEntryList FSpareIntegers;
    TAsBoolean* FShared[2] = {};
    std::vector<TAsInteger*> FSharedIntegers;
    // Classes whose default instance is being made, against a class that
    // holds a member of its own class.
    std::vector<const TType*> FCreating;
};

// Every count of every value changes here: kept inline.
[[gnu::always_inline]] inline void THeapEntry::IncRefCount()
{
    if (Heap != nullptr && Heap->FSaved != nullptr)
        Save();
    ++RefCount;
    Modified = true;
}

[[gnu::always_inline]] inline void THeapEntry::DecRefCount()
{
    if (RefCount <= 0)
        Underflow();
    if (Heap != nullptr && Heap->FSaved != nullptr)
        Save();
    --RefCount;
    Modified = true;
    if (RefCount == 0 && Heap != nullptr)
        Heap->BecameZero(*this);
}

}  // namespace vialtro
