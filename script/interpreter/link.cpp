/*
 * Keeps the token path that tells native code which part of a bound object is wanted, and the
 * argument values of a call. Pushes write at TokenCount while reads go by TokenIndex: the Peek
 * methods leave that cursor alone and the Match methods step over the token they return. The
 * factories and Assign hand their work to the heap. Misuse by native code raises EVialtroError,
 * whereas an index out of bounds is the script's own run-time error.
 */
#include "script/interpreter/link.h"

#include "core/error.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/run_time_services.h"
#include "script/interpreter/value.h"

namespace vialtro {

TArgumentList::~TArgumentList()
{
    // Lowering a count that something else already lowered would be a
    // fault of its own; a destructor must not raise, so such a value is
    // left alone.
    for (TValue* value : FHeld)
        if (value != nullptr && value->Entry != nullptr && value->Entry->RefCount > 0)
            value->Entry->DecRefCount();
}

// The value goes into two lists: Items is what the native procedure sees, FHeld is what the
// destructor releases. InsertSelf adds to Items only, so the instance's count is neither raised
// nor lowered here.
void TArgumentList::AddHeld(std::string name, TType* form, TValue* value)
{
    value->IncRefCount();
    FHeld.push_back(value);
    Items.push_back(std::make_unique<TLinkArgument>(std::move(name), form, value));
}

void TArgumentList::InsertSelf(TType* form, TValue* instance)
{
    // The instance takes position 0 and moves the declared arguments up by one, so a method finds
    // its first declared argument at index 1.
    Items.insert(Items.begin(), std::make_unique<TLinkArgument>("self", form, instance));
}

TLink::TLink(THeap* heap) : Heap(heap) {}

void TLink::CopyFrom(const TLink& link)
{
    RunTime = link.RunTime;
    AsPointer = link.AsPointer;
    AsObject = link.AsObject;
    // The whole vector is taken, with any slots beyond TokenCount, so its size remains the
    // capacity that Append tests.
    Tokens = link.Tokens;
    TokenCount = link.TokenCount;
    TokenIndex = 0;
}

void TLink::Clear()
{
    // Only the counters fall; the slots keep their old tokens until Append overwrites them.
    // Readers must therefore test against TokenCount and not the vector's size.
    TokenCount = 0;
    TokenIndex = 0;
}

void TLink::Append(TLinkToken token)
{
    // With 8 slots and TokenCount 8 the vector grows to 16, and the new token lands in slot 8.
    if (static_cast<size_t>(TokenCount) >= Tokens.size())
        Tokens.resize(static_cast<size_t>(TokenCount) + 8);
    Tokens[static_cast<size_t>(TokenCount++)] = std::move(token);
}

void TLink::Push(const std::string& name) { Append(TLinkToken{ltName, name, 0}); }

void TLink::Push(int32_t index) { Append(TLinkToken{ltIndex, {}, index}); }

void TLink::PushLength() { Append(TLinkToken{ltLength, {}, 0}); }

void TLink::Pop()
{
    if (TokenCount <= 0)
        throw EVialtroError("Link contains no tokens");
    --TokenCount;
    // Pulls back a cursor that stood past the removed token. With two tokens read and one popped
    // it goes from 2 to 1; left at 2, it would skip the next token pushed.
    if (TokenIndex > TokenCount)
        TokenIndex = TokenCount;
}

TLinkTokenTag TLink::LookAhead() const
{
    // The end of the path is an answer here and not a failure, so native code can test the tag
    // before it reads.
    if (TokenIndex < 0 || TokenIndex >= TokenCount)
        return ltEndOfLink;
    return Tokens[static_cast<size_t>(TokenIndex)].Tag;
}

std::string TLink::ReadName(int32_t tokenIndex) const
{
    if (tokenIndex < 0 || tokenIndex >= TokenCount)
        throw EVialtroError("No more tokens");
    const TLinkToken& token = Tokens[static_cast<size_t>(tokenIndex)];
    if (token.Tag != ltName)
        throw EVialtroError("Not a name");
    return token.AsName;
}

int32_t TLink::ReadIndex(int32_t tokenIndex) const
{
    if (tokenIndex < 0 || tokenIndex >= TokenCount)
        throw EVialtroError("No more tokens");
    const TLinkToken& token = Tokens[static_cast<size_t>(tokenIndex)];
    if (token.Tag != ltIndex)
        throw EVialtroError("Not an index");
    return token.AsIndex;
}

std::string TLink::MatchName()
{
    // PeekName raises before the cursor moves, so a failed match leaves the path where it was.
    std::string name = PeekName();
    ++TokenIndex;
    return name;
}

int32_t TLink::MatchIndex()
{
    const int32_t index = PeekIndex();
    ++TokenIndex;
    return index;
}

int32_t TLink::ValidateIndex(int32_t boundLo, int32_t boundHi)
{
    const int32_t index = MatchIndex();
    // Both bounds are allowed values. The index has already been consumed when the error is
    // raised.
    if (index < boundLo || index > boundHi)
        RaiseLangRuntimeErrorFmt(6, {boundLo, boundHi, index});
    return index;
}

TLinkArgument* TLink::GetArgument(int32_t index) const
{
    if (Arguments == nullptr || index < 0 || static_cast<size_t>(index) >= Arguments->size())
        throw EVialtroError("No call argument " + std::to_string(index));
    return (*Arguments)[static_cast<size_t>(index)].get();
}

TValue* TLink::CreateValue(TType* form, bool imported) { return Heap->CreateValue(form, imported); }

TValue* TLink::CreateValue(TType* form, void* asObject, TGetValueProc getValueProc, TSetValueProc setValueProc)
{
    TValue* value = Heap->CreateValue(form, true);
    // Both links get the same object. The pointer is stored as it is and the link does not free
    // it, so the binding module must keep the object alive.
    value->Link->AsObject = asObject;
    value->VarLink->AsObject = asObject;
    value->GetValueProc = std::move(getValueProc);
    value->SetValueProc = std::move(setValueProc);
    return value;
}

TAsVariant* TLink::CreateVariant(void* value, bool imported) { return Heap->CreateVariant(value, imported); }
TAsBoolean* TLink::CreateBoolean(bool value, bool imported) { return Heap->CreateBoolean(value, imported); }
TAsInteger* TLink::CreateInteger(int32_t value, bool imported) { return Heap->CreateInteger(value, imported); }
TAsReal* TLink::CreateReal(double value, bool imported) { return Heap->CreateReal(value, imported); }
TAsString* TLink::CreateString(std::string value, bool imported)
{
    return Heap->CreateString(std::move(value), imported);
}
TAsEnumerated* TLink::CreateEnumerated(TType* form, int32_t value, bool imported)
{
    return Heap->CreateEnumerated(form, value, imported);
}
TAsType* TLink::CreateType(TType* value, bool imported) { return Heap->CreateType(value, imported); }
TAsList* TLink::CreateList(TType* form, bool imported) { return Heap->CreateList(form, imported); }
TAsStructure* TLink::CreateStructure(TType* form, bool imported) { return Heap->CreateStructure(form, imported); }
TAsFunction* TLink::CreateFunction(TType* form, bool imported) { return Heap->CreateFunction(form, imported); }
void TLink::Assign(PValue address, TType* addressType, TValue* value) { Heap->Assign(address, addressType, value); }

void TLink::StdOut(const std::string& text) const
{
    // Without a run time the text is dropped.
    if (RunTime != nullptr)
        RunTime->StdOut(text);
}

void TLink::StdOutLn(const std::string& text) const { StdOut(text + "\r\n"); }

}  // namespace vialtro
