#pragma once
// The compound values of the script language: lists, class instances and
// function values. An imported list or structure keeps nothing itself and
// reads its elements or members from a program object through its link,
// one access at a time.
#include "script/interpreter/value.h"

#include <deque>

namespace vialtro {

class TAsList : public TValue {
public:
    TAsList(THeap* owner, TType* form, bool imported);

    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluateSizeOf() override;
    TValue* EvaluateListFilter(TRunTimeServices& runTime, const TParserExpression& expression,
                               const std::string& iterator) override;
    TValue* EvaluateListMap(TRunTimeServices& runTime, const TParserExpression& expression,
                            const std::string& iterator) override;
    TValue* EvaluatePlus(TValue* arg) override;
    TValue* EvaluateEqual(TValue* arg) override;
    TValue* EvaluateIndex(TValue* arg) override;
    TValue* EvaluateIndex(TValue* arg1, TValue* arg2) override;
    using TValue::EvaluatePlus;

    // The number of elements (an imported list asks its get procedure).
    int32_t GetCount();
    // The element at a 0-based index, without a bounds check; a stored
    // element learns its slot, so that assigning to it stores into the list.
    TValue* GetItem(int32_t index);
    void Add(TValue* value);
    // Appends the elements of the list arg, in order, where the sum with arg
    // (EvaluatePlus) is of this list's own type; false, with nothing
    // changed, where it would be another list.
    bool AppendList(TValue* arg);
    // Before the element at index (0 to Count).
    void Insert(int32_t index, TValue* value);
    // Moves the later elements down and releases the reference that the
    // vacated last slot held.
    void Remove(int32_t index);
    // The bounds-tested element and range accesses.
    TValue* EvaluateIndex(int32_t index);
    TValue* EvaluateIndex(int32_t first, int32_t last);

    // The slots; their number is the capacity. Slots never move while the
    // list lives, so that an element's slot address stays valid.
    std::deque<TValue*> Items;
    int32_t Count = 0;
    // An imported list whose get procedure checks an index against its
    // current count itself (error 6 with the bounds): a bounds-tested
    // access asks it for no length first.
    bool ChecksIndex = false;

private:
    void Grow();
    TValue* FilterOrMap(TRunTimeServices& runTime, const TParserExpression& expression,
                        const std::string& iterator, bool filter);
};

class TAsStructure : public TValue {
public:
    TAsStructure(THeap* owner, TType* form, bool imported);

    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluateEqual(TValue* arg) override;
    TValue* EvaluateDot(const std::string& arg) override;

    // For native modules: a member's data, or the member itself.
    void* GetPointer(const std::string& name);
    bool GetBoolean(const std::string& name);
    int32_t GetInteger(const std::string& name);
    double GetReal(const std::string& name);
    std::string GetString(const std::string& name);
    TValue* GetValue(const std::string& name);
    void SetPointer(const std::string& name, void* data);
    void SetBoolean(const std::string& name, bool data);
    void SetInteger(const std::string& name, int32_t data);
    void SetReal(const std::string& name, double data);
    void SetString(const std::string& name, std::string data);
    void SetValue(const std::string& name, TValue* value);
    // Every member of value's class stored into the member of that name.
    void IncludeValue(TValue* value);

    // One slot per member of the class, in member order; sized once.
    std::vector<TValue*> Values;

private:
    // The data members' values, in member order.
    std::vector<std::pair<const TField*, TValue*>> DataMembers();
};

class TAsFunction : public TValue {
public:
    TAsFunction(THeap* owner, TType* form, bool imported);

    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluateCall(TRunTimeServices& runTime, const TCallArguments& arguments) override;

    // The instance the function value was last taken from. The heap clears
    // it when that instance is collected while the function value lives
    // on; a function value made for one access of an imported instance
    // holds the instance counted (MemberOfHeld), since nothing else may.
    TValue* MemberOf = nullptr;
    bool MemberOfHeld = false;
};

}  // namespace vialtro
