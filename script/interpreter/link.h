#pragma once
// The interface between script values and native code. A link knows the
// program object a value is bound to and a short path of tokens (a member
// name, an element index, a request for the length) that says which part of
// that object the interpreter wants now. Native get, set and execute
// procedures read the path and answer with values made through the link's
// factories.
#include "script/interpreter/symbol.h"

#include <cstdint>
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

enum TLinkTokenTag : uint8_t { ltEndOfLink, ltLength, ltName, ltIndex };

struct TLinkToken {
    TLinkTokenTag Tag = ltEndOfLink;
    std::string AsName;
    int32_t AsIndex = 0;
};

// One argument of a call into a native procedure.
class TLinkArgument {
public:
    TLinkArgument(std::string name, TType* form, TValue* value)
        : Name(std::move(name)), Form(form), Value(value)
    {
    }
    std::string Name;  // the declared name, or "self"
    TType* Form;
    TValue* Value;
};

using TLinkArguments = std::vector<std::unique_ptr<TLinkArgument>>;

// The argument list of one call. Each argument value evaluated for the call
// is held against the collection (its count raised by one) until the list
// is freed, since a later argument may run statements; the instance passed
// as "self" is not held here.
class TArgumentList {
public:
    TArgumentList() = default;
    ~TArgumentList();
    TArgumentList(TArgumentList&& other) noexcept = default;
    TArgumentList& operator=(TArgumentList&& other) = delete;
    TArgumentList(const TArgumentList&) = delete;
    TArgumentList& operator=(const TArgumentList&) = delete;

    void AddHeld(std::string name, TType* form, TValue* value);
    void InsertSelf(TType* form, TValue* instance);

    TLinkArguments Items;

private:
    std::vector<TValue*> FHeld;
};

class TLink {
public:
    explicit TLink(THeap* heap);
    // Every bound value makes its links: their memory comes from the script
    // blocks.
    static void* operator new(size_t size) { return TakeScriptBlock(size); }
    static void operator delete(void* p, size_t size) noexcept { GiveScriptBlock(p, size); }

    // Copies the run time, both bindings and the tokens; the cursor starts
    // at 0 and the arguments are not copied.
    void CopyFrom(const TLink& link);
    void Clear();
    void Push(const std::string& name);
    void Push(int32_t index);
    void PushLength();
    // No tokens: EVialtroError "Link contains no tokens".
    void Pop();
    void Reset() { TokenIndex = 0; }
    bool EndOfLink() const { return TokenIndex >= TokenCount; }

    TLinkTokenTag LookAhead() const;
    // Failures are programming errors of native code (EVialtroError):
    // "No more tokens", "Not a name", "Not an index".
    std::string ReadName(int32_t tokenIndex) const;
    int32_t ReadIndex(int32_t tokenIndex) const;
    std::string PeekName() const { return ReadName(TokenIndex); }
    int32_t PeekIndex() const { return ReadIndex(TokenIndex); }
    std::string MatchName();
    int32_t MatchIndex();
    // MatchIndex within the bounds, else run-time error 6.
    int32_t ValidateIndex(int32_t boundLo, int32_t boundHi);
    TLinkArgument* GetArgument(int32_t index) const;

    TValue* CreateValue(TType* form, bool imported = false);
    // An imported value of type form bound to a program object.
    TValue* CreateValue(TType* form, void* asObject, TGetValueProc getValueProc, TSetValueProc setValueProc);
    TAsVariant* CreateVariant(void* value, bool imported = false);
    TAsBoolean* CreateBoolean(bool value, bool imported = false);
    TAsInteger* CreateInteger(int32_t value, bool imported = false);
    TAsReal* CreateReal(double value, bool imported = false);
    TAsString* CreateString(std::string value, bool imported = false);
    TAsEnumerated* CreateEnumerated(TType* form, int32_t value, bool imported = false);
    TAsType* CreateType(TType* value, bool imported = false);
    TAsList* CreateList(TType* form, bool imported = false);
    TAsStructure* CreateStructure(TType* form, bool imported = false);
    TAsFunction* CreateFunction(TType* form, bool imported = false);
    void Assign(PValue address, TType* addressType, TValue* value);

    // The run's output; StdOutLn adds CR LF.
    void StdOut(const std::string& text) const;
    void StdOutLn(const std::string& text) const;

    TRunTimeServices* RunTime = nullptr;
    THeap* Heap;
    void* AsPointer = nullptr;
    void* AsObject = nullptr;
    // Its size is the capacity, grown by 8 tokens at a time.
    std::vector<TLinkToken> Tokens;
    int32_t TokenCount = 0;
    int32_t TokenIndex = 0;
    // The arguments of a native call; not owned.
    TLinkArguments* Arguments = nullptr;

private:
    void Append(TLinkToken token);
};

}  // namespace vialtro
