/*
 * Implements how script values behave at run time: their memory, reads, writes, conversions and
 * operators, with defaults in TValue and overrides in the classes for single values. Most
 * operators fetch their operand through GetData, which calls Read: a plain value answers itself,
 * an imported one has native code produce a value through its link. Results are new values made by
 * the owning heap, so operands stay unchanged. Write goes the opposite way, into a variable's
 * storage or to native code. An operator that a class does not override ends in a script error
 * raised by the TValue default.
 */
#include "script/interpreter/value.h"

#include "core/codepage.h"
#include "core/log.h"
#include "script/interpreter/compound_values.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <typeinfo>

namespace vialtro {

namespace {

// The value a read answered must be of the reading value's class.
template <class T>
constexpr TTypeTag ClassTagOf()
{
    // A class without a branch of its own falls through to tgFunction, so a new value class must
    // be added here or Same would take function values for it.
    if constexpr (std::is_same_v<T, TAsVariant>)
        return tgVariant;
    else if constexpr (std::is_same_v<T, TAsBoolean>)
        return tgBoolean;
    else if constexpr (std::is_same_v<T, TAsInteger>)
        return tgInteger;
    else if constexpr (std::is_same_v<T, TAsReal>)
        return tgReal;
    else if constexpr (std::is_same_v<T, TAsString>)
        return tgString;
    else if constexpr (std::is_same_v<T, TAsEnumerated>)
        return tgEnumerated;
    else if constexpr (std::is_same_v<T, TAsType>)
        return tgType;
    else if constexpr (std::is_same_v<T, TAsList>)
        return tgList;
    else if constexpr (std::is_same_v<T, TAsStructure>)
        return tgStructure;
    else
        return tgFunction;
}

// Casts to the wanted value class or throws std::bad_cast, which is a C++ exception and not a
// script error. Null throws too, because dynamic_cast of null gives null. The dynamic_cast still
// serves a value whose tag differs but whose class derives from T.
template <class T>
T* Same(TValue* value)
{
    // Every value knows its class: a tag test is the fast path.
    if (value != nullptr && value->ValueClass == ClassTagOf<T>())
        return static_cast<T*>(value);
    T* result = dynamic_cast<T*>(value);
    if (result == nullptr)
        throw std::bad_cast();
    return result;
}

// Signed overflow is undefined in C++, so the sum is formed in unsigned arithmetic and wraps:
// 2147483647 + 1 gives -2147483648.
int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// Keeps the low 32 bits of the product: 65536 * 65536 gives 0.
int32_t WrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Both helpers accept a null type, so an error message can be built for a value that has no Form.
std::string QualifiedName(const TType* type) { return type == nullptr ? std::string("nil") : type->GetQualifiedName(); }
std::string PlainName(const TType* type) { return type == nullptr ? std::string("nil") : type->Name; }

// The characters' order is that of their code points: a byte of the high
// half stands for the character the code page gives it.
char16_t CodePointOf(char c)
{
    // Where char is signed, a byte of the high half is negative and would index before the table
    // without this cast.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x80 ? static_cast<char16_t>(b) : codepage_detail::Cp1253HighHalf[b - 0x80];
}

// Comparing bytes would give another order: in Windows-1253 the euro sign is byte 0x80, below the
// Greek letters, but its code point U+20AC lies above theirs.
bool TextLess(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = CodePointOf(a[i]);
        const char16_t y = CodePointOf(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool IsVariantValue(TValue* v) { return v->Form != nullptr && v->Form->Tag == tgVariant; }
// A value without a Form counts as a variant here but not in IsVariantValue, so the two tests are
// not interchangeable.
TTypeTag TagOf(TValue* v) { return v->Form == nullptr ? tgVariant : v->Form->Tag; }

}  // namespace

// Formats with 15 significant digits, takes the result apart into sign, digits and exponent, and
// lays the digits out again. For 1234.5 the formatted text is 1.23450000000000e+03, the digits
// become 12345 and the exponent 3, so four digits stand before the point and the text is 1234.5.
std::string RealToText(double value)
{
    // These two have no exponent part, which the parsing below depends on, so they must leave
    // first.
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buf[64];
    // One digit before the point and 14 after it. The rounding hides the last bits of a double:
    // 0.1 + 0.2 comes out as 0.3.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string s(buf, r.ptr);
    std::string sign;
    // The sign is set aside so that digits holds digits only. Negative zero keeps its sign.
    if (!s.empty() && s[0] == '-') {
        sign = "-";
        s.erase(0, 1);
    }
    const size_t e = s.find('e');
    int exponent = 0;
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            digits.push_back(s[i]);
    // One digit is kept in any case, so that zero stays "0" and does not become empty.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string text;
    if (digits == "0") {
        text = "0";
    } else if (exponent >= -5 && exponent < 15) {
        // Exponents from -5 to 14 are written out in full; 14 is the largest at which 15 digits
        // still reach the units place.
        if (exponent >= 0) {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                // The zeros dropped above are put back up to the units place: digits 15 with
                // exponent 3 give 1500.
                text = digits + std::string(whole - digits.size(), '0');
            } else {
                text = digits.substr(0, whole) + "." + digits.substr(whole);
            }
        } else {
            // Exponent -5 with the digit 2 puts four zeros after the point: 0.00002.
            text = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
    } else {
        // Scientific form, with the point after the first digit: 2.5e20 becomes 2.5E20.
        text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        text += "E" + std::to_string(exponent);
    }
    text = sign + text;
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::string PointerToText(const void* p)
{
    if (p == nullptr)
        return "nil";
    char buf[32];
    // Pads to at least four hexadecimal digits and never cuts longer ones: 0xAB gives 00AB. The
    // cast makes the argument match the llX format whatever the width of a pointer.
    std::snprintf(buf, sizeof buf, "%04llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

// ---- TValue ----

namespace {

// Blocks of the value classes' sizes, by multiples of 16 bytes, each size
// with a list of free blocks linked through the blocks themselves.
class TValuePool {
public:
    // Sizes are rounded up to this step: 40 bytes go to bucket 3, whose blocks have 48 bytes.
    static constexpr size_t Granule = 16;
    // Bucket 31 is the last one pooled, so requests above 496 bytes go straight to the global
    // operator new and delete.
    static constexpr size_t Buckets = 32;
    // The limit holds for each bucket of each thread's pool; blocks given back beyond it are freed
    // at once, so a burst of values does not hold its memory for good.
    static constexpr uint32_t MaxKept = 4096;
    TValuePool() = default;
    TValuePool(const TValuePool&) = delete;
    TValuePool& operator=(const TValuePool&) = delete;
    ~TValuePool()
    {
        for (TFree* block : FFree) {
            while (block != nullptr) {
                // The link lies inside the block, so it must be read before the block is freed.
                TFree* next = block->Next;
                ::operator delete(block);
                block = next;
            }
        }
    }
    void* Take(size_t size)
    {
        const size_t bucket = (size + Granule - 1) / Granule;
        if (bucket >= Buckets)
            return ::operator new(size);
        // Takes the block given back last, without a search.
        if (TFree* block = FFree[bucket]) {
            FFree[bucket] = block->Next;
            --FCount[bucket];
            return block;
        }
        // Allocates the bucket's full size and not just the size asked for, because the block may
        // come back and then serve a larger request of the same bucket: one taken for 33 bytes
        // must also hold 48.
        return ::operator new(bucket * Granule);
    }
    // The size must be the one given to Take. Another size could file the block under a bucket
    // whose requests it cannot hold.
    void Give(void* p, size_t size) noexcept
    {
        const size_t bucket = (size + Granule - 1) / Granule;
        if (bucket < Buckets && FCount[bucket] < MaxKept) {
            // From here the block's first bytes are the list link, so whatever object lived there
            // must already be destroyed.
            auto* block = static_cast<TFree*>(p);
            block->Next = FFree[bucket];
            FFree[bucket] = block;
            ++FCount[bucket];
            return;
        }
        ::operator delete(p);
    }

private:
    struct TFree {
        TFree* Next;
    };
    TFree* FFree[Buckets] = {};
    uint32_t FCount[Buckets] = {};
};

TValuePool& Pool()
{
    // One pool per thread, so Take and Give need no lock. A block given back on another thread
    // joins that thread's lists, which works because the pool's blocks come from the global
    // operator new.
    thread_local TValuePool pool;
    return pool;
}

}  // namespace

void* TakeScriptBlock(size_t size) { return Pool().Take(size); }

void GiveScriptBlock(void* p, size_t size) noexcept
{
    // Deleting null is legal, but Give would write its link through the pointer.
    if (p != nullptr)
        Pool().Give(p, size);
}

void* TValue::operator new(size_t size) { return TakeScriptBlock(size); }

void TValue::operator delete(void* p, size_t size) noexcept { GiveScriptBlock(p, size); }

TLazyLink::TLazyLink(THeap* heap) : FHeap(heap) {}
// Defined here because link.h makes TLink complete, which destroying the owned link requires.
TLazyLink::~TLazyLink() = default;

// Makes the link at the first call and answers the same one from then on, so state left in it
// lasts until someone resets it.
TLink& TLazyLink::Get()
{
    if (!FLink)
        FLink = std::make_unique<TLink>(FHeap);
    return *FLink;
}

// valueClass tells which C++ class the object is and serves the fast path in Same. form is the
// script type, may be null, and its Tag is what the operators and the Ex conversions test.
TValue::TValue(THeap* owner, TType* form, TTypeTag valueClass)
    : ValueClass(valueClass), Owner(owner), Form(form), VarLink(owner), Link(owner)
{
}

// Runs the type's finalizer, if it has one. The members of the derived class are already destroyed
// at this point, so a finalizer can work only with the TValue part, such as Form and the links.
TValue::~TValue()
{
    if (Form != nullptr && Form->FinalizeProc) {
        try {
            Form->FinalizeProc(*this);
        } catch (const std::exception& e) {
            // A destructor cannot pass the failure on; it goes to the log.
            LogLine(std::string("Script value finalizer failed: ") + e.what());
        }
    }
}

// Raises error 10 with the name of this value's type. Callers count on it not returning: many end
// with this call and have no return statement.
void TValue::NotApplicable() const { RaiseLangRuntimeErrorFmt(10, {PlainName(Form)}); }

// Raises error 11 with the name of the argument's type, for an operator that exists but does not
// take that operand.
void TValue::NotApplicableTo(const TValue* arg) const { RaiseLangRuntimeErrorFmt(11, {PlainName(arg->Form)}); }

// Raises error 13 with the expected and the actual type. fixedName wins over expected and serves
// the kinds for which the callers have no single type to pass: enumerated, structure and function.
void TValue::MustBe(const TType* expected, const char* fixedName) const
{
    const std::string first = fixedName != nullptr ? std::string(fixedName) : QualifiedName(expected);
    RaiseLangRuntimeErrorFmt(13, {first, QualifiedName(Form)});
}

TValue* TValue::EvaluateNot() { NotApplicable(); }
TValue* TValue::EvaluatePlus() { NotApplicable(); }
TValue* TValue::EvaluateMinus() { NotApplicable(); }
TValue* TValue::EvaluateSizeOf() { NotApplicable(); }
// A default that works for a value of any type: it wraps Form in a type value instead of raising
// an error.
TValue* TValue::EvaluateTypeOf() { return Owner->CreateType(Form); }
TValue* TValue::EvaluateCall(TRunTimeServices&, const TCallArguments&) { NotApplicable(); }
TValue* TValue::EvaluateListFilter(TRunTimeServices&, const TParserExpression&, const std::string&) { NotApplicable(); }
TValue* TValue::EvaluateListMap(TRunTimeServices&, const TParserExpression&, const std::string&) { NotApplicable(); }
TValue* TValue::EvaluateAnd(TValue*) { NotApplicable(); }
TValue* TValue::EvaluateOr(TValue*) { NotApplicable(); }
TValue* TValue::EvaluatePlus(TValue*) { NotApplicable(); }
TValue* TValue::EvaluateMinus(TValue*) { NotApplicable(); }
TValue* TValue::EvaluateAsterisk(TValue*) { NotApplicable(); }
TValue* TValue::EvaluateSlash(TValue*) { NotApplicable(); }
TValue* TValue::EvaluateEqual(TValue*) { NotApplicable(); }
// Built on EvaluateEqual, so a class that overrides equality gets this for free, errors included.
// Where equality with nil answers false, this answers true.
TValue* TValue::EvaluateNotEqual(TValue* arg) { return EvaluateEqual(arg)->EvaluateNot(); }
TValue* TValue::EvaluateLess(TValue*) { NotApplicable(); }
TValue* TValue::EvaluateLessOrEqual(TValue* arg)
{
    // Both comparisons run even when the first one holds, and an operand that EvaluateLess refuses
    // raises its error here before equality is tried. That is why 1 == nil is false while 1 <= nil
    // is an error.
    TValue* less = EvaluateLess(arg);
    return less->EvaluateOr(EvaluateEqual(arg));
}
// The negation of less-or-equal: for 3 > 2, less and equal are both false, their "or" is false,
// and the negation gives true.
TValue* TValue::EvaluateGreater(TValue* arg) { return EvaluateLessOrEqual(arg)->EvaluateNot(); }
TValue* TValue::EvaluateGreaterOrEqual(TValue* arg) { return EvaluateLess(arg)->EvaluateNot(); }
TValue* TValue::EvaluateIndex(TValue*) { NotApplicable(); }
TValue* TValue::EvaluateDot(const std::string&) { NotApplicable(); }
TValue* TValue::EvaluateIndex(TValue*, TValue*) { NotApplicable(); }

// Gives the value to take data from. A plain value is its own answer; an imported one is fetched
// anew on each call, so two reads may differ and each one costs a call into native code.
TValue* TValue::Read()
{
    if (!Imported)
        return this;
    // The link is reused from read to read, so it gets the current run time and is reset before it
    // is examined or passed on.
    Link->RunTime = Owner->Owner;
    Link->Reset();
    // When the next link element names a method of the structure, the answer is a function value
    // tied to the link's object, and GetValueProc is not asked. Unknown names and members that are
    // not functions go on to GetValueProc.
    if (Form != nullptr && Form->Tag == tgStructure && Link->LookAhead() == ltName) {
        const int index = Form->IndexOf(Link->PeekName());
        if (index >= 0) {
            TType* memberForm = Form->Fields[static_cast<size_t>(index)].Form;
            if (memberForm != nullptr && memberForm->Tag == tgFunction)
                return Link->CreateValue(memberForm, Link->AsObject, {}, {});
        }
    }
    // Error 44 means that no reader is attached, error 32 below that the reader answered null.
    if (!GetValueProc)
        RaiseLangRuntimeError(44);
    TValue* value = GetValueProc(*Link);
    if (value == nullptr)
        RaiseLangRuntimeError(32);
    // Marks the answer as coming from an imported variable, which sends a later Write on it to
    // SetValueProc and not to the heap.
    value->VarImported = true;
    return value;
}

// Stores value into the variable that this value was read from. An imported variable needs a
// setter, else error 45, and the heap is not touched; otherwise the heap assigns at VarAddress
// under the variable's declared type VarForm.
void TValue::Write(TValue* value)
{
    if (VarImported) {
        if (!SetValueProc)
            RaiseLangRuntimeError(45);
        SetValueProc(value, *VarLink);
        return;
    }
    Owner->Assign(VarAddress, VarForm, value);
}

// These casts go by the C++ class and throw std::bad_cast on a mismatch, so they suit callers that
// have already tested the tag. The Ex versions below test the script type first and raise script
// error 13.
TAsVariant* TValue::AsVariant() { return Same<TAsVariant>(this); }
TAsBoolean* TValue::AsBoolean() { return Same<TAsBoolean>(this); }
TAsInteger* TValue::AsInteger() { return Same<TAsInteger>(this); }
TAsReal* TValue::AsReal() { return Same<TAsReal>(this); }
TAsString* TValue::AsString() { return Same<TAsString>(this); }
TAsEnumerated* TValue::AsEnumerated() { return Same<TAsEnumerated>(this); }
TAsType* TValue::AsType() { return Same<TAsType>(this); }
TAsList* TValue::AsList() { return Same<TAsList>(this); }
TAsStructure* TValue::AsStructure() { return Same<TAsStructure>(this); }
TAsFunction* TValue::AsFunction() { return Same<TAsFunction>(this); }

// A value without a Form passes this test, since TagOf reports it as a variant; the cast then
// decides by class.
TAsVariant* TValue::AsVariantEx()
{
    if (TagOf(this) != tgVariant)
        MustBe(Owner->CVariant);
    return AsVariant();
}
TAsBoolean* TValue::AsBooleanEx()
{
    if (TagOf(this) != tgBoolean)
        MustBe(Owner->CBoolean);
    return AsBoolean();
}
TAsInteger* TValue::AsIntegerEx()
{
    if (TagOf(this) != tgInteger)
        MustBe(Owner->CInteger);
    return AsInteger();
}
TAsReal* TValue::AsRealEx()
{
    if (TagOf(this) != tgReal)
        MustBe(Owner->CReal);
    return AsReal();
}
TAsString* TValue::AsStringEx()
{
    if (TagOf(this) != tgString)
        MustBe(Owner->CString);
    return AsString();
}
TAsEnumerated* TValue::AsEnumeratedEx()
{
    // Each enumeration is a type of its own, so the message names the kind and not one type.
    if (TagOf(this) != tgEnumerated)
        MustBe(nullptr, "System.Enumerated");
    return AsEnumerated();
}
TAsType* TValue::AsTypeEx()
{
    if (TagOf(this) != tgType)
        MustBe(Owner->CType);
    return AsType();
}
TAsList* TValue::AsListEx()
{
    if (TagOf(this) != tgList)
        MustBe(Owner->CListOfVariant);
    return AsList();
}
TAsStructure* TValue::AsStructureEx()
{
    if (TagOf(this) != tgStructure)
        MustBe(nullptr, "System.Structure");
    return AsStructure();
}
TAsFunction* TValue::AsFunctionEx()
{
    if (TagOf(this) != tgFunction)
        MustBe(nullptr, "System.Function");
    return AsFunction();
}

// The To functions go through GetData, so on an imported value each call reads it again.
void* TValue::ToPointer() { return AsVariant()->GetData(); }
bool TValue::ToBoolean() { return AsBoolean()->GetData(); }
int32_t TValue::ToInteger() { return AsInteger()->GetData(); }
double TValue::ToReal() { return AsReal()->GetData(); }
std::string TValue::ToString() { return AsString()->GetData(); }
TType* TValue::ToType() { return AsType()->GetData(); }
void* TValue::ToPointerEx() { return AsVariantEx()->GetData(); }
bool TValue::ToBooleanEx() { return AsBooleanEx()->GetData(); }
int32_t TValue::ToIntegerEx() { return AsIntegerEx()->GetData(); }
// The one Ex conversion that widens: an integer is accepted and turned into a double, which holds
// each 32-bit integer exactly. The operators with mixed operands rely on this.
double TValue::ToRealEx()
{
    if (TagOf(this) == tgInteger)
        return AsInteger()->GetData();
    return AsRealEx()->GetData();
}
std::string TValue::ToStringEx() { return AsStringEx()->GetData(); }
TType* TValue::ToTypeEx() { return AsTypeEx()->GetData(); }

// Without an Entry there is nothing to count and the call has no effect. It answers the value
// itself so that calls can be chained.
TValue* TValue::IncRefCount()
{
    if (Entry != nullptr)
        Entry->IncRefCount();
    return this;
}

TValue* TValue::DecRefCount()
{
    if (Entry != nullptr)
        Entry->DecRefCount();
    return this;
}

// ---- TAsVariant ----

TAsVariant::TAsVariant(THeap* owner, TType* form, void* data, bool imported) : TValue(owner, form, tgVariant), Data(data)
{
    Imported = imported;
}
// Takes Data directly from the answer of Read and not through its GetData, so the answer is not
// read a second time. Same throws when native code answered with another class. The GetData of the
// other classes here works alike.
void* TAsVariant::GetData() { return Same<TAsVariant>(Read())->Data; }
// Copies the data of the moment into a value that is not imported, so the clone no longer follows
// the native variable. The other Clone functions here do the same.
TValue* TAsVariant::Clone() { return Owner->RegisterValue(std::make_unique<TAsVariant>(Owner, Form, GetData(), false)); }
std::string TAsVariant::GetWriteText()
{
    // Only nil has a text; a pointer that is not null raises error 0 with code 7.
    if (GetData() != nullptr)
        RaiseLangRuntimeErrorFmt(0, {7});
    return "nil";
}
std::string TAsVariant::GetInspectText() { return PlainName(Form) + ": " + GetWriteText(); }
// Two variants are equal when they hold the same address. An argument of another type is simply
// unequal, without an error.
TValue* TAsVariant::EvaluateEqual(TValue* arg)
{
    if (IsVariantValue(arg))
        return Owner->CreateBoolean(GetData() == arg->ToPointer());
    return Owner->CreateBoolean(false);
}

// ---- TAsBoolean ----

TAsBoolean::TAsBoolean(THeap* owner, TType* form, bool data, bool imported) : TValue(owner, form, tgBoolean), Data(data)
{
    Imported = imported;
}
bool TAsBoolean::GetData() { return Same<TAsBoolean>(Read())->Data; }
TValue* TAsBoolean::Clone() { return Owner->RegisterValue(std::make_unique<TAsBoolean>(Owner, Form, GetData(), false)); }
std::string TAsBoolean::GetWriteText() { return GetData() ? "true" : "false"; }
std::string TAsBoolean::GetInspectText() { return PlainName(Form) + ": " + GetWriteText(); }
TValue* TAsBoolean::EvaluateNot() { return Owner->CreateBoolean(!GetData()); }
// The argument's type is checked even when this value is false, but its data is read only when
// this value is true. An imported argument is therefore not fetched when the left side settles the
// result; EvaluateOr mirrors this.
TValue* TAsBoolean::EvaluateAnd(TValue* arg)
{
    if (TagOf(arg) != tgBoolean)
        NotApplicableTo(arg);
    return Owner->CreateBoolean(GetData() && arg->ToBoolean());
}
TValue* TAsBoolean::EvaluateOr(TValue* arg)
{
    if (TagOf(arg) != tgBoolean)
        NotApplicableTo(arg);
    return Owner->CreateBoolean(GetData() || arg->ToBoolean());
}
TValue* TAsBoolean::EvaluateEqual(TValue* arg)
{
    // Any value may be compared with a variant, and the answer is false, not error 11. The number,
    // text and enumeration classes below keep this rule.
    if (IsVariantValue(arg))
        return Owner->CreateBoolean(false);
    if (TagOf(arg) != tgBoolean)
        NotApplicableTo(arg);
    return Owner->CreateBoolean(GetData() == arg->ToBoolean());
}

// ---- TAsInteger ----

TAsInteger::TAsInteger(THeap* owner, TType* form, int32_t data, bool imported) : TValue(owner, form, tgInteger), Data(data)
{
    Imported = imported;
}
int32_t TAsInteger::GetData() { return Same<TAsInteger>(Read())->Data; }
TValue* TAsInteger::Clone() { return Owner->RegisterValue(std::make_unique<TAsInteger>(Owner, Form, GetData(), false)); }
std::string TAsInteger::GetWriteText() { return std::to_string(GetData()); }
std::string TAsInteger::GetInspectText() { return PlainName(Form) + ": " + GetWriteText(); }
TValue* TAsInteger::EvaluatePlus() { return Owner->CreateInteger(GetData()); }
// Negation wraps like subtraction: the smallest integer, -2147483648, stays as it is.
TValue* TAsInteger::EvaluateMinus() { return Owner->CreateInteger(WrapSub(0, GetData())); }
// Two integers give an integer that wraps on overflow; a real argument makes the result real: 2 +
// 0.5 gives 2.5. Subtraction and multiplication follow the same rule.
TValue* TAsInteger::EvaluatePlus(TValue* arg)
{
    if (TagOf(arg) == tgInteger)
        return Owner->CreateInteger(WrapAdd(GetData(), arg->ToInteger()));
    if (TagOf(arg) == tgReal)
        return Owner->CreateReal(static_cast<double>(GetData()) + arg->ToReal());
    NotApplicableTo(arg);
}
TValue* TAsInteger::EvaluateMinus(TValue* arg)
{
    if (TagOf(arg) == tgInteger)
        return Owner->CreateInteger(WrapSub(GetData(), arg->ToInteger()));
    if (TagOf(arg) == tgReal)
        return Owner->CreateReal(static_cast<double>(GetData()) - arg->ToReal());
    NotApplicableTo(arg);
}
TValue* TAsInteger::EvaluateAsterisk(TValue* arg)
{
    if (TagOf(arg) == tgInteger)
        return Owner->CreateInteger(WrapMul(GetData(), arg->ToInteger()));
    if (TagOf(arg) == tgReal)
        return Owner->CreateReal(static_cast<double>(GetData()) * arg->ToReal());
    NotApplicableTo(arg);
}
// Division gives a real even for two integers: 7 / 2 is 3.5. A zero divisor raises no script
// error; with IEEE doubles 1 / 0 gives infinity, written as INF.
TValue* TAsInteger::EvaluateSlash(TValue* arg)
{
    if (TagOf(arg) == tgInteger || TagOf(arg) == tgReal)
        return Owner->CreateReal(static_cast<double>(GetData()) / arg->ToRealEx());
    NotApplicableTo(arg);
}
TValue* TAsInteger::EvaluateEqual(TValue* arg)
{
    if (IsVariantValue(arg))
        return Owner->CreateBoolean(false);
    if (TagOf(arg) == tgInteger)
        return Owner->CreateBoolean(GetData() == arg->ToInteger());
    // Comparing as doubles loses nothing of the integer, so 2 equals 2.0 and differs from 2.5.
    if (TagOf(arg) == tgReal)
        return Owner->CreateBoolean(static_cast<double>(GetData()) == arg->ToReal());
    NotApplicableTo(arg);
}
// There is no branch for variants as in EvaluateEqual, so ordering against nil raises error 11.
TValue* TAsInteger::EvaluateLess(TValue* arg)
{
    if (TagOf(arg) == tgInteger)
        return Owner->CreateBoolean(GetData() < arg->ToInteger());
    if (TagOf(arg) == tgReal)
        return Owner->CreateBoolean(static_cast<double>(GetData()) < arg->ToReal());
    NotApplicableTo(arg);
}
TValue* TAsInteger::ConvertToReal() { return Owner->CreateReal(GetData()); }
TValue* TAsInteger::ConvertToString() { return Owner->CreateString(GetWriteText()); }

// ---- TAsReal ----

TAsReal::TAsReal(THeap* owner, TType* form, double data, bool imported) : TValue(owner, form, tgReal), Data(data)
{
    Imported = imported;
}
double TAsReal::GetData() { return Same<TAsReal>(Read())->Data; }
TValue* TAsReal::Clone() { return Owner->RegisterValue(std::make_unique<TAsReal>(Owner, Form, GetData(), false)); }
std::string TAsReal::GetWriteText() { return RealToText(GetData()); }
std::string TAsReal::GetInspectText() { return PlainName(Form) + ": " + GetWriteText(); }
TValue* TAsReal::EvaluatePlus() { return Owner->CreateReal(GetData()); }
TValue* TAsReal::EvaluateMinus() { return Owner->CreateReal(-GetData()); }
TValue* TAsReal::EvaluatePlus(TValue* arg)
{
    // ToRealEx takes either kind, so one branch serves both, and the result is real whatever the
    // argument was.
    if (TagOf(arg) == tgInteger || TagOf(arg) == tgReal)
        return Owner->CreateReal(GetData() + arg->ToRealEx());
    NotApplicableTo(arg);
}
TValue* TAsReal::EvaluateMinus(TValue* arg)
{
    if (TagOf(arg) == tgInteger || TagOf(arg) == tgReal)
        return Owner->CreateReal(GetData() - arg->ToRealEx());
    NotApplicableTo(arg);
}
TValue* TAsReal::EvaluateAsterisk(TValue* arg)
{
    if (TagOf(arg) == tgInteger || TagOf(arg) == tgReal)
        return Owner->CreateReal(GetData() * arg->ToRealEx());
    NotApplicableTo(arg);
}
TValue* TAsReal::EvaluateSlash(TValue* arg)
{
    if (TagOf(arg) == tgInteger || TagOf(arg) == tgReal)
        return Owner->CreateReal(GetData() / arg->ToRealEx());
    NotApplicableTo(arg);
}
TValue* TAsReal::EvaluateEqual(TValue* arg)
{
    if (IsVariantValue(arg))
        return Owner->CreateBoolean(false);
    // Compares exactly, without a tolerance: 0.1 + 0.2 is not equal to 0.3, although RealToText
    // writes both as 0.3.
    if (TagOf(arg) == tgInteger || TagOf(arg) == tgReal)
        return Owner->CreateBoolean(GetData() == arg->ToRealEx());
    NotApplicableTo(arg);
}
TValue* TAsReal::EvaluateLess(TValue* arg)
{
    if (TagOf(arg) == tgInteger || TagOf(arg) == tgReal)
        return Owner->CreateBoolean(GetData() < arg->ToRealEx());
    NotApplicableTo(arg);
}
TValue* TAsReal::ConvertToString() { return Owner->CreateString(GetWriteText()); }

// ---- TAsString ----

TAsString::TAsString(THeap* owner, TType* form, std::string data, bool imported)
    : TValue(owner, form, tgString), Data(std::move(data))
{
    Imported = imported;
}
// Answers a copy, so the text stays valid whatever becomes of the value that Read answered.
std::string TAsString::GetData() { return Same<TAsString>(Read())->Data; }
TValue* TAsString::Clone() { return Owner->RegisterValue(std::make_unique<TAsString>(Owner, Form, GetData(), false)); }
std::string TAsString::GetWriteText() { return GetData(); }
std::string TAsString::GetInspectText() { return PlainName(Form) + ": '" + GetData() + "'"; }
// Counts bytes, which equals characters because script text has one byte per character.
TValue* TAsString::EvaluateSizeOf() { return Owner->CreateInteger(static_cast<int32_t>(GetData().size())); }
// Nothing is converted to text implicitly: a string plus an integer raises error 11.
TValue* TAsString::EvaluatePlus(TValue* arg)
{
    if (TagOf(arg) != tgString)
        NotApplicableTo(arg);
    return Owner->CreateString(GetData() + arg->ToString());
}
TValue* TAsString::EvaluateEqual(TValue* arg)
{
    if (IsVariantValue(arg))
        return Owner->CreateBoolean(false);
    if (TagOf(arg) != tgString)
        NotApplicableTo(arg);
    return Owner->CreateBoolean(GetData() == arg->ToString());
}
TValue* TAsString::EvaluateLess(TValue* arg)
{
    if (TagOf(arg) != tgString)
        NotApplicableTo(arg);
    // Character by character; a proper prefix is less.
    return Owner->CreateBoolean(TextLess(GetData(), arg->ToString()));
}

// ---- TAsEnumerated ----

TAsEnumerated::TAsEnumerated(THeap* owner, TType* form, int32_t data, bool imported)
    : TValue(owner, form, tgEnumerated), Data(data)
{
    Imported = imported;
}
int32_t TAsEnumerated::GetData() { return Same<TAsEnumerated>(Read())->Data; }
TValue* TAsEnumerated::Clone()
{
    return Owner->RegisterValue(std::make_unique<TAsEnumerated>(Owner, Form, GetData(), false));
}
// The first name with this ordinal wins when several share it. An ordinal without a name, which
// arithmetic can produce, is written as a number, as is a value without a Form.
std::string TAsEnumerated::GetWriteText()
{
    const int32_t ordinal = GetData();
    if (Form != nullptr)
        for (const auto& value : Form->OfNames)
            if (value->Data == ordinal)
                return value->Name;
    return std::to_string(ordinal);
}
std::string TAsEnumerated::GetInspectText() { return GetWriteText(); }
// The result keeps the left operand's type and is not checked against its names: with ordinals 0
// to 2, adding 1 to the last gives 3, written as "3". An enumerated argument adds its ordinal.
TValue* TAsEnumerated::EvaluatePlus(TValue* arg)
{
    if (TagOf(arg) == tgInteger)
        return Owner->CreateEnumerated(Form, WrapAdd(GetData(), arg->ToInteger()));
    if (TagOf(arg) == tgEnumerated)
        return Owner->CreateEnumerated(Form, WrapAdd(GetData(), arg->AsEnumerated()->GetData()));
    NotApplicableTo(arg);
}
TValue* TAsEnumerated::EvaluateMinus(TValue* arg)
{
    if (TagOf(arg) == tgInteger)
        return Owner->CreateEnumerated(Form, WrapSub(GetData(), arg->ToInteger()));
    if (TagOf(arg) == tgEnumerated)
        return Owner->CreateEnumerated(Form, WrapSub(GetData(), arg->AsEnumerated()->GetData()));
    NotApplicableTo(arg);
}
// Compares ordinals, with an integer as well as with another enumerated value.
TValue* TAsEnumerated::EvaluateEqual(TValue* arg)
{
    if (IsVariantValue(arg))
        return Owner->CreateBoolean(false);
    if (TagOf(arg) == tgInteger)
        return Owner->CreateBoolean(GetData() == arg->ToInteger());
    if (TagOf(arg) == tgEnumerated)
        return Owner->CreateBoolean(GetData() == arg->AsEnumerated()->GetData());
    NotApplicableTo(arg);
}
TValue* TAsEnumerated::EvaluateLess(TValue* arg)
{
    if (TagOf(arg) == tgInteger)
        return Owner->CreateBoolean(GetData() < arg->ToInteger());
    if (TagOf(arg) == tgEnumerated)
        return Owner->CreateBoolean(GetData() < arg->AsEnumerated()->GetData());
    NotApplicableTo(arg);
}
TValue* TAsEnumerated::ConvertToString() { return Owner->CreateString(GetWriteText()); }

// ---- TAsType (its member access and constructor calls are with the
// compound values) ----

TAsType::TAsType(THeap* owner, TType* form, TType* data, bool imported) : TValue(owner, form, tgType), Data(data)
{
    Imported = imported;
}
// Data may be null; GetWriteText then gives "nil".
TType* TAsType::GetData() { return Same<TAsType>(Read())->Data; }
TValue* TAsType::Clone() { return Owner->RegisterValue(std::make_unique<TAsType>(Owner, Form, GetData(), false)); }
std::string TAsType::GetWriteText() { return PlainName(GetData()); }
std::string TAsType::GetInspectText() { return PlainName(Form) + ": " + GetWriteText(); }
// Type values have no equality at this level, and != raises the same error 10 because it starts
// with EvaluateEqual.
TValue* TAsType::EvaluateEqual(TValue*) { NotApplicable(); }
TValue* TAsType::ConvertToString() { return Owner->CreateString(GetWriteText()); }

}  // namespace vialtro
