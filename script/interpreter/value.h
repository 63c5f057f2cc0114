#pragma once
// The values of the script language. Every value is an object of one of ten
// classes derived from TValue and knows its type; the operators of the
// language are virtual operations of the value classes, asked of the left
// operand. Values are made, counted and collected by their heap; a value
// that stands for data in a program object (imported) reads that data
// through its get procedure each time it is used.
//
// String values hold single-byte Windows-1253 text: one character, one
// byte.
#include "script/interpreter/symbol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class THeap;
class THeapEntry;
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

using TCallArguments = std::vector<std::unique_ptr<TParserExpression>>;

// A value's link, made when it is first used: most values never bind to
// program code, and a value is made for every intermediate result.
class TLazyLink {
public:
    explicit TLazyLink(THeap* heap);
    ~TLazyLink();
    TLazyLink(const TLazyLink&) = delete;
    TLazyLink& operator=(const TLazyLink&) = delete;
    TLink* operator->() { return &Get(); }
    TLink& operator*() { return Get(); }
    TLink& Get();
    bool Exists() const { return FLink != nullptr; }

private:
    THeap* FHeap;
    std::unique_ptr<TLink> FLink;
};

class TValue {
public:
    TValue(THeap* owner, TType* form, TTypeTag valueClass);
    // Calls the type's finalize procedure, then frees both links.
    virtual ~TValue();
    TValue(const TValue&) = delete;
    // Values are made for every intermediate result: their memory comes
    // from free lists kept per thread and per size.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;
    TValue& operator=(const TValue&) = delete;

    // The operations in their slot order. Each answers a new value of the
    // same heap. The base raises error 10 with the value's own type name
    // unless said otherwise.
    virtual TValue* Clone() = 0;
    virtual std::string GetWriteText() = 0;
    virtual std::string GetInspectText() = 0;
    virtual TValue* EvaluateNot();
    virtual TValue* EvaluatePlus();
    virtual TValue* EvaluateMinus();
    virtual TValue* EvaluateSizeOf();
    // A type value holding the value's type.
    TValue* EvaluateTypeOf();
    virtual TValue* EvaluateCall(TRunTimeServices& runTime, const TCallArguments& arguments);
    virtual TValue* EvaluateListFilter(TRunTimeServices& runTime, const TParserExpression& expression,
                                       const std::string& iterator);
    virtual TValue* EvaluateListMap(TRunTimeServices& runTime, const TParserExpression& expression,
                                    const std::string& iterator);
    virtual TValue* EvaluateAnd(TValue* arg);
    virtual TValue* EvaluateOr(TValue* arg);
    virtual TValue* EvaluatePlus(TValue* arg);
    virtual TValue* EvaluateMinus(TValue* arg);
    virtual TValue* EvaluateAsterisk(TValue* arg);
    virtual TValue* EvaluateSlash(TValue* arg);
    virtual TValue* EvaluateEqual(TValue* arg);
    // Derived from the ones above, never overridden.
    TValue* EvaluateNotEqual(TValue* arg);
    virtual TValue* EvaluateLess(TValue* arg);
    TValue* EvaluateLessOrEqual(TValue* arg);
    TValue* EvaluateGreater(TValue* arg);
    TValue* EvaluateGreaterOrEqual(TValue* arg);
    virtual TValue* EvaluateIndex(TValue* arg);
    virtual TValue* EvaluateDot(const std::string& arg);
    virtual TValue* EvaluateIndex(TValue* arg1, TValue* arg2);

    // The value whose data is meant: the value itself unless imported.
    TValue* Read();
    // Stores value where this value was read from.
    void Write(TValue* value);

    // The value as its class; another class is a programming error
    // (std::bad_cast).
    TAsVariant* AsVariant();
    TAsBoolean* AsBoolean();
    TAsInteger* AsInteger();
    TAsReal* AsReal();
    TAsString* AsString();
    TAsEnumerated* AsEnumerated();
    TAsType* AsType();
    TAsList* AsList();
    TAsStructure* AsStructure();
    TAsFunction* AsFunction();
    // The same when the type's tag matches, else error 13.
    TAsVariant* AsVariantEx();
    TAsBoolean* AsBooleanEx();
    TAsInteger* AsIntegerEx();
    TAsReal* AsRealEx();
    TAsString* AsStringEx();
    TAsEnumerated* AsEnumeratedEx();
    TAsType* AsTypeEx();
    TAsList* AsListEx();
    TAsStructure* AsStructureEx();
    TAsFunction* AsFunctionEx();
    // The data of a value of that class.
    void* ToPointer();
    bool ToBoolean();
    int32_t ToInteger();
    double ToReal();
    std::string ToString();
    TType* ToType();
    // The same when the tag matches, else error 13; ToRealEx widens an
    // integer.
    void* ToPointerEx();
    bool ToBooleanEx();
    int32_t ToIntegerEx();
    double ToRealEx();
    std::string ToStringEx();
    TType* ToTypeEx();

    // Both return the value.
    TValue* IncRefCount();
    TValue* DecRefCount();

    // The class of this value object, fixed when it is made.
    const TTypeTag ValueClass;
    THeap* Owner;
    THeapEntry* Entry = nullptr;
    TType* Form;
    PValue VarAddress = nullptr;
    TLazyLink VarLink;
    TType* VarForm = nullptr;
    bool VarImported = false;
    bool Imported = false;
    TGetValueProc GetValueProc;
    TSetValueProc SetValueProc;
    TLazyLink Link;

protected:
    [[noreturn]] void NotApplicable() const;
    [[noreturn]] void NotApplicableTo(const TValue* arg) const;
    [[noreturn]] void MustBe(const TType* expected, const char* fixedName = nullptr) const;
};

class TAsVariant : public TValue {
public:
    TAsVariant(THeap* owner, TType* form, void* data, bool imported);
    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluateEqual(TValue* arg) override;
    void* GetData();
    void* Data;
};

class TAsBoolean : public TValue {
public:
    TAsBoolean(THeap* owner, TType* form, bool data, bool imported);
    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluateNot() override;
    TValue* EvaluateAnd(TValue* arg) override;
    TValue* EvaluateOr(TValue* arg) override;
    TValue* EvaluateEqual(TValue* arg) override;
    bool GetData();
    bool Data;
};

class TAsInteger : public TValue {
public:
    TAsInteger(THeap* owner, TType* form, int32_t data, bool imported);
    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluatePlus() override;
    TValue* EvaluateMinus() override;
    TValue* EvaluatePlus(TValue* arg) override;
    TValue* EvaluateMinus(TValue* arg) override;
    TValue* EvaluateAsterisk(TValue* arg) override;
    TValue* EvaluateSlash(TValue* arg) override;
    TValue* EvaluateEqual(TValue* arg) override;
    TValue* EvaluateLess(TValue* arg) override;
    TValue* ConvertToReal();
    TValue* ConvertToString();
    int32_t GetData();
    int32_t Data;
};

class TAsReal : public TValue {
public:
    TAsReal(THeap* owner, TType* form, double data, bool imported);
    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluatePlus() override;
    TValue* EvaluateMinus() override;
    TValue* EvaluatePlus(TValue* arg) override;
    TValue* EvaluateMinus(TValue* arg) override;
    TValue* EvaluateAsterisk(TValue* arg) override;
    TValue* EvaluateSlash(TValue* arg) override;
    TValue* EvaluateEqual(TValue* arg) override;
    TValue* EvaluateLess(TValue* arg) override;
    TValue* ConvertToString();
    double GetData();
    double Data;
};

class TAsString : public TValue {
public:
    TAsString(THeap* owner, TType* form, std::string data, bool imported);
    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluateSizeOf() override;
    TValue* EvaluatePlus(TValue* arg) override;
    TValue* EvaluateEqual(TValue* arg) override;
    TValue* EvaluateLess(TValue* arg) override;
    std::string GetData();
    std::string Data;
};

class TAsEnumerated : public TValue {
public:
    TAsEnumerated(THeap* owner, TType* form, int32_t data, bool imported);
    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluatePlus(TValue* arg) override;
    TValue* EvaluateMinus(TValue* arg) override;
    TValue* EvaluateEqual(TValue* arg) override;
    TValue* EvaluateLess(TValue* arg) override;
    TValue* ConvertToString();
    int32_t GetData();
    int32_t Data;
};

class TAsType : public TValue {
public:
    TAsType(THeap* owner, TType* form, TType* data, bool imported);
    TValue* Clone() override;
    std::string GetWriteText() override;
    std::string GetInspectText() override;
    TValue* EvaluateEqual(TValue* arg) override;
    // Class.member: a static member of the held class type.
    TValue* EvaluateDot(const std::string& arg) override;
    // Class(arguments): a new instance of the held class type.
    TValue* EvaluateCall(TRunTimeServices& runTime, const TCallArguments& arguments) override;
    TValue* ConvertToString();
    TType* GetData();
    TType* Data;
};

// The text of a real: at most 15 significant digits, fixed or with an
// exponent ("1E20", "1E-7"), "NAN", "INF", "-INF"; ".0" appended when a
// finite value's text has no ".".
std::string RealToText(double value);
// The text of a pointer in a variant literal: "nil" for none, else the
// address in upper-case hexadecimal with at least four digits.
std::string PointerToText(const void* p);

}  // namespace vialtro
