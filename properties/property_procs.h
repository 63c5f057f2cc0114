#pragma once
// TGetProcType and TSetProcType: a getter or setter of a property, held as a
// plain function and the object it is bound to, so that a proxy can bind the
// same function to another object of the same kind. The kind names the
// value type and form (plain or indexed) the function takes.
//
// MakeGetter<&TRoad::GetName>(road) and MakeSetter<&TRoad::SetName>(road)
// build a record from a member function; the kind follows from its type.
#include <cstdint>
#include <string>
#include <type_traits>

namespace vialtro {

class TCloneable;

enum class TProcKind : uint8_t {
    None, Real, Integer, String, Boolean, Object, LongWord,
    IdxReal, IdxInteger, IdxString, IdxBoolean, IdxObject
};

// Turns a model object into the object pointer the function expects;
// absent for functions bound to something that is not a model object.
using TAdoptProc = void* (*)(TCloneable*);

struct TProcBase {
    TProcKind Kind = TProcKind::None;
    void (*Code)() = nullptr;
    void* Object = nullptr;
    TAdoptProc Adopt = nullptr;

    explicit operator bool() const { return Code != nullptr; }
    // Binds the function to another model object of its kind.
    void Rebind(TCloneable* obj) { Object = Adopt ? Adopt(obj) : static_cast<void*>(obj); }
};

struct TGetProcType : TProcBase {};
struct TSetProcType : TProcBase {};

namespace procs {

template <class T> struct ValueKind;
template <> struct ValueKind<double> { static constexpr TProcKind Plain = TProcKind::Real, Idx = TProcKind::IdxReal; };
template <> struct ValueKind<int32_t> { static constexpr TProcKind Plain = TProcKind::Integer, Idx = TProcKind::IdxInteger; };
template <> struct ValueKind<std::string> { static constexpr TProcKind Plain = TProcKind::String, Idx = TProcKind::IdxString; };
template <> struct ValueKind<bool> { static constexpr TProcKind Plain = TProcKind::Boolean, Idx = TProcKind::IdxBoolean; };
template <> struct ValueKind<TCloneable*> { static constexpr TProcKind Plain = TProcKind::Object, Idx = TProcKind::IdxObject; };
template <> struct ValueKind<uint32_t> { static constexpr TProcKind Plain = TProcKind::LongWord, Idx = TProcKind::None; };

// The canonical function types of each kind.
template <class T> using Getter = T (*)(void*);
template <class T> using IdxGetter = T (*)(void*, int);
template <class T> using Setter = void (*)(void*, const T&);
template <class T> using IdxSetter = void (*)(void*, int, const T&);

template <class M> struct MemberTraits;
template <class C, class R, class... A> struct MemberTraits<R (C::*)(A...)> { using Class = C; using Result = R; using Args = void(A...); };
template <class C, class R, class... A> struct MemberTraits<R (C::*)(A...) const> { using Class = C; using Result = R; using Args = void(A...); };

template <class C>
void* AdoptAs(TCloneable* obj)
{
    if constexpr (std::is_base_of_v<TCloneable, C>)
        return static_cast<void*>(static_cast<C*>(obj));
    else
        return static_cast<void*>(obj);
}

template <class C>
constexpr TAdoptProc AdoptOf()
{
    if constexpr (std::is_base_of_v<TCloneable, C>)
        return &AdoptAs<C>;
    else
        return nullptr;
}

template <auto M, class Args> struct GetThunk;
template <auto M> struct GetThunk<M, void()> {
    using C = typename MemberTraits<decltype(M)>::Class;
    using T = std::remove_cvref_t<typename MemberTraits<decltype(M)>::Result>;
    static constexpr TProcKind Kind = ValueKind<T>::Plain;
    static T Call(void* o) { return (static_cast<C*>(o)->*M)(); }
};
template <auto M, class I> struct GetThunk<M, void(I)> {
    using C = typename MemberTraits<decltype(M)>::Class;
    using T = std::remove_cvref_t<typename MemberTraits<decltype(M)>::Result>;
    static constexpr TProcKind Kind = ValueKind<T>::Idx;
    static T Call(void* o, int i) { return (static_cast<C*>(o)->*M)(i); }
};

template <auto M, class Args> struct SetThunk;
template <auto M, class V> struct SetThunk<M, void(V)> {
    using C = typename MemberTraits<decltype(M)>::Class;
    using T = std::remove_cvref_t<V>;
    static constexpr TProcKind Kind = ValueKind<T>::Plain;
    static void Call(void* o, const T& v) { (static_cast<C*>(o)->*M)(v); }
};
template <auto M, class I, class V> struct SetThunk<M, void(I, V)> {
    using C = typename MemberTraits<decltype(M)>::Class;
    using T = std::remove_cvref_t<V>;
    static constexpr TProcKind Kind = ValueKind<T>::Idx;
    static void Call(void* o, int i, const T& v) { (static_cast<C*>(o)->*M)(i, v); }
};

}  // namespace procs

template <auto M>
TGetProcType MakeGetter(typename procs::MemberTraits<decltype(M)>::Class* obj)
{
    using Thunk = procs::GetThunk<M, typename procs::MemberTraits<decltype(M)>::Args>;
    using C = typename procs::MemberTraits<decltype(M)>::Class;
    TGetProcType p;
    p.Kind = Thunk::Kind;
    p.Code = reinterpret_cast<void (*)()>(&Thunk::Call);
    p.Object = static_cast<void*>(obj);
    p.Adopt = procs::AdoptOf<C>();
    return p;
}

template <auto M>
TSetProcType MakeSetter(typename procs::MemberTraits<decltype(M)>::Class* obj)
{
    using Thunk = procs::SetThunk<M, typename procs::MemberTraits<decltype(M)>::Args>;
    using C = typename procs::MemberTraits<decltype(M)>::Class;
    TSetProcType p;
    p.Kind = Thunk::Kind;
    p.Code = reinterpret_cast<void (*)()>(&Thunk::Call);
    p.Object = static_cast<void*>(obj);
    p.Adopt = procs::AdoptOf<C>();
    return p;
}

// Calls a record of the kind its value type names; a record of another kind
// is a programming error (EPropertyError).
[[noreturn]] void RaiseWrongProcKind();

template <class T>
T CallGetter(const TGetProcType& p, int idx)
{
    if (idx < 0) {
        if (p.Kind != procs::ValueKind<T>::Plain) RaiseWrongProcKind();
        return reinterpret_cast<procs::Getter<T>>(p.Code)(p.Object);
    }
    if (p.Kind != procs::ValueKind<T>::Idx) RaiseWrongProcKind();
    return reinterpret_cast<procs::IdxGetter<T>>(p.Code)(p.Object, idx);
}

template <class T>
void CallSetter(const TSetProcType& p, int idx, const T& v)
{
    if (idx < 0) {
        if (p.Kind != procs::ValueKind<T>::Plain) RaiseWrongProcKind();
        reinterpret_cast<procs::Setter<T>>(p.Code)(p.Object, v);
        return;
    }
    if (p.Kind != procs::ValueKind<T>::Idx) RaiseWrongProcKind();
    reinterpret_cast<procs::IdxSetter<T>>(p.Code)(p.Object, idx, v);
}

}  // namespace vialtro
