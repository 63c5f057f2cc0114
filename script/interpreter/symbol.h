#pragma once
// The symbols of the script language: types, variables and enumeration
// values, and the procedures through which native code serves values.
#include "script/interpreter/token.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TLink;
class TArgumentList;
class TLinkArgument;
class TParserExpression;
class TParserStatement;
class TRunTimeServices;
class TSymbolTable;
class TValue;
class TEnumValue;
class TType;

enum TSymbolTag : uint8_t { stType, stVariable, stEnumValue };

enum TTypeTag : uint8_t {
    tgVariant, tgBoolean, tgInteger, tgReal, tgString, tgEnumerated, tgType, tgList, tgStructure, tgFunction,
};

enum TFieldTag : uint8_t { ftLocal, ftIncluded, ftInherited };

// One member of a class type; a member of a function type is a method.
struct TField {
    TFieldTag Tag = ftLocal;
    std::string Name;
    TType* Form = nullptr;
    // The included type for ftIncluded, the parent class for ftInherited.
    TType* Origin = nullptr;
    TTokenLocation Location;
};

struct TArgument {
    std::string Name;
    TType* Form = nullptr;
    TTokenLocation Location;
};

// The procedures of native code: each bound to the module that attached it.
using TGetValueProc = std::function<TValue*(TLink& link)>;
using TSetValueProc = std::function<void(TValue* value, TLink& link)>;
using TExecuteProc = std::function<TValue*(TLink& link)>;
using TFinalizeProc = std::function<void(TValue& value)>;
// Reads a chain of members below a bound value (p.position.z, the names in
// path) as a Real straight from its program object, without a bound value
// for each step; false when it does not answer, and the chain is then read
// step by step, which raises what there is to raise.
using TReadRealProc =
    std::function<bool(TValue& value, const std::string* const* path, size_t count, double& real)>;

// The address of a counted slot: a variable's value, a list element, a
// structure field.
using PValue = TValue**;

// Blocks for the values, heap entries, symbols and scopes that are made for
// every intermediate result and every call: kept in free lists per thread
// and per size. A block may be given back on any thread.
void* TakeScriptBlock(size_t size);
void GiveScriptBlock(void* p, size_t size) noexcept;

template <class T>
class TScriptBlockAllocator {
public:
    using value_type = T;
    TScriptBlockAllocator() = default;
    template <class U>
    TScriptBlockAllocator(const TScriptBlockAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(TakeScriptBlock(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { GiveScriptBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TScriptBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

class TSymbol {
public:
    TSymbol(std::string name, TSymbolTag tag) : Name(std::move(name)), Tag(tag) {}
    virtual ~TSymbol() = default;
    // A call declares its arguments as variables each time.
    static void* operator new(size_t size) { return TakeScriptBlock(size); }
    static void operator delete(void* p, size_t size) noexcept { GiveScriptBlock(p, size); }
    TSymbol(const TSymbol&) = delete;
    TSymbol& operator=(const TSymbol&) = delete;

    // The owner table's name, ".", the name ("System.Integer"); the name
    // alone for a symbol in no table.
    std::string GetQualifiedName() const;

    TSymbolTable* Owner = nullptr;
    std::string Name;
    TSymbolTag Tag;
    TTokenLocation Location;
};

class TType : public TSymbol {
public:
    // A type of that tag with no members.
    TType(std::string name, TTypeTag tag);
    // An enumeration with one value per name, ordinals 0, 1, 2 ...
    TType(std::string name, TTypeTag tag, const std::vector<std::string>& ofNames);
    // A list type over ofForm (tgList) or a function type returning it
    // (tgFunction); other tags ignore it.
    TType(std::string name, TTypeTag tag, TType* ofForm);
    // A function type with its return type and owning class.
    TType(std::string name, TType* returnType, TType* functionOf);
    // A class type derived from parent (which may be none), taking over
    // every member of the parent in order.
    TType(std::string name, TType* parent);
    ~TType() override;

    void SetRange(int32_t loBound, int32_t hiBound);
    TEnumValue* AddEnumValue(std::string name, int32_t data);
    void Add(std::string name, TType* form, TTokenLocation location);
    void AddIncluded(std::string name, TType* form, TType* origin, TTokenLocation location);
    void AddInherited(std::string name, TType* form);
    void AddArgument(std::string name, TType* form, TTokenLocation location);

    // The index of the first member of that exact name, or -1.
    int IndexOf(const std::string& name) const;
    // The first value of an enumeration with that exact name, or none.
    TEnumValue* EnumValueOf(const std::string& name) const;
    // Whether a value of type `type` may be stored where this type is
    // declared.
    bool CanBeAssigned(const TType* type) const;
    // Answered inline where the answer is yes without looking further: a
    // Variant takes any value of a type.
    bool TakesAnyType(const TType* type) const { return Tag == tgVariant && type != nullptr; }
    bool EquivalentTo(const TType* type) const;
    // Static result types of the type pass.
    TType* EvaluateIndex() const;
    TType* EvaluateDot(const std::string& identifier) const;
    TType* EvaluateCall() const;

    TTypeTag Tag;
    std::vector<std::unique_ptr<TEnumValue>> OfNames;
    int32_t LoBound = 0;
    int32_t HiBound = 0;
    TType* OfForm = nullptr;
    TType* Parent = nullptr;
    std::vector<TType*> Includes;
    std::vector<TField> Fields;
    TFinalizeProc FinalizeProc;
    // For a class whose values a module binds to program objects.
    TReadRealProc ReadRealProc;
    std::vector<TArgument> Arguments;
    TType* ReturnType = nullptr;
    TType* FunctionOf = nullptr;
    bool FunctionImported = false;
    bool FunctionConstructor = false;
    bool FunctionStatic = false;
    const TParserStatement* FunctionStatement = nullptr;
    TExecuteProc ExecuteProc;
    // The scopes of finished calls of a script function that declared
    // nothing beyond its arguments, kept with those variables for the next
    // calls, the deeper calls of a recursion included.
    std::vector<std::unique_ptr<TSymbolTable>> FreeFrames;

    // The argument list and the execution of a call of this function type.
    TArgumentList GetArgumentList(
        TRunTimeServices& runTime, const std::vector<std::unique_ptr<TParserExpression>>& callArguments);
    TValue* FunctionExecute(TRunTimeServices& runTime, TValue* instance, TValue* functionValue,
                            const std::vector<std::unique_ptr<TParserExpression>>& callArguments);
};

class TVariable : public TSymbol {
public:
    TVariable(std::string name, TType* form, bool imported);

    TType* Form;
    bool Imported;
    // A counted reference through the heap.
    TValue* Value = nullptr;
    TType* StaticForm = nullptr;
};

class TEnumValue : public TSymbol {
public:
    // The ordinal is `data`, except that 0 after the type's first value
    // means "the last value's ordinal plus one".
    TEnumValue(std::string name, TType* form, int32_t data);

    TType* Form;
    int32_t Data;
};

}  // namespace vialtro
