/*
 * Builds the types, variables and enumeration values of the script language and answers the
 * questions of the type pass. A type holds its members in Fields; the lookup by name and the
 * static result of a dot expression both go through IndexOf. Enumeration values are owned by their
 * type, and constructing one already widens the type's LoBound and HiBound. Assignability is
 * decided by tag, then by element type for lists and by identity for enumerations, classes and
 * functions.
 */
#include "script/interpreter/symbol.h"

#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/symbol_table.h"

namespace vialtro {

std::string TSymbol::GetQualifiedName() const
{
    if (Owner == nullptr)
        return Name;
    // Takes just the owner's own name, not its chain of parents: x in scope f of module M gives
    // "f.x".
    return Owner->Name + "." + Name;
}

TType::TType(std::string name, TTypeTag tag) : TSymbol(std::move(name), stType), Tag(tag) {}

TType::TType(std::string name, TTypeTag tag, const std::vector<std::string>& ofNames)
    : TSymbol(std::move(name), stType), Tag(tag)
{
    // An inverted range, so that the first value sets both ends; three names end with 0 to 2.
    // Without names it stays inverted.
    LoBound = 2147483647;
    HiBound = -2147483647;
    int32_t ordinal = 0;
    for (const std::string& valueName : ofNames)
        AddEnumValue(valueName, ordinal++);
}

TType::TType(std::string name, TTypeTag tag, TType* ofForm) : TSymbol(std::move(name), stType), Tag(tag)
{
    if (tag == tgList)
        OfForm = ofForm;
    else if (tag == tgFunction)
        ReturnType = ofForm;
}

TType::TType(std::string name, TType* returnType, TType* functionOf)
    : TSymbol(std::move(name), stType), Tag(tgFunction), ReturnType(returnType), FunctionOf(functionOf)
{
}

TType::TType(std::string name, TType* parent) : TSymbol(std::move(name), stType), Tag(tgStructure), Parent(parent)
{
    // Copies what the parent holds now, in the same order, so the parent's member i is also member
    // i here and later additions get higher indexes.
    if (parent != nullptr)
        for (const TField& field : parent->Fields)
            AddInherited(field.Name, field.Form);
}

// Defined here because FreeFrames owns TSymbolTable objects, and the header only declares that
// class.
TType::~TType() = default;

void TType::SetRange(int32_t loBound, int32_t hiBound)
{
    LoBound = loBound;
    HiBound = hiBound;
}

TEnumValue* TType::AddEnumValue(std::string name, int32_t data)
{
    // The constructor reads OfNames.back() for the ordinal, so the value must be built before it
    // is appended.
    auto value = std::make_unique<TEnumValue>(std::move(name), this, data);
    TEnumValue* result = value.get();
    OfNames.push_back(std::move(value));
    // The value is found by its bare name from now on.
    if (Owner != nullptr)
        Owner->AddName(result->Name);
    SymbolsChanged();
    return result;
}

void TType::Add(std::string name, TType* form, TTokenLocation location)
{
    Fields.push_back(TField{ftLocal, std::move(name), form, nullptr, std::move(location)});
}

void TType::AddIncluded(std::string name, TType* form, TType* origin, TTokenLocation location)
{
    Fields.push_back(TField{ftIncluded, std::move(name), form, origin, std::move(location)});
    // Two members from the same origin list it once in Includes.
    for (const TType* included : Includes)
        if (included == origin)
            return;
    Includes.push_back(origin);
}

void TType::AddInherited(std::string name, TType* form)
{
    Fields.push_back(TField{ftInherited, std::move(name), form, Parent, {}});
}

void TType::AddArgument(std::string name, TType* form, TTokenLocation location)
{
    Arguments.push_back(TArgument{std::move(name), form, std::move(location)});
}

TEnumValue* TType::EnumValueOf(const std::string& name) const
{
    for (const auto& value : OfNames)
        if (value->Name == name)
            return value.get();
    return nullptr;
}

int TType::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

// Not symmetric: a Real takes an Integer, but an Integer refuses a Real. A class takes only
// itself, not a derived class.
bool TType::CanBeAssigned(const TType* type) const
{
    if (type == nullptr)
        return false;
    switch (Tag) {
    case tgVariant: return true;
    case tgBoolean: return type->Tag == tgBoolean;
    case tgInteger: return type->Tag == tgInteger;
    case tgReal: return type->Tag == tgReal || type->Tag == tgInteger;
    case tgString: return type->Tag == tgString;
    case tgList:
        if (type->Tag != tgList)
            return false;
        if (type == this)
            return true;
        // Recurses through the element types, so a list of Real takes a list of Integer. A list
        // without an element type takes only itself.
        return OfForm != nullptr && OfForm->CanBeAssigned(type->OfForm);
    case tgEnumerated:
    case tgType:
    case tgStructure:
    case tgFunction: return type == this;
    }
    return false;
}

bool TType::EquivalentTo(const TType* type) const
{
    // Requires both directions, which rules out Real with Integer, and Variant with anything but
    // Variant.
    return type != nullptr && CanBeAssigned(type) && type->CanBeAssigned(this);
}

TType* TType::EvaluateIndex() const
{
    if (Tag != tgList)
        RaiseLangRuntimeError(18);
    return OfForm;
}

TType* TType::EvaluateDot(const std::string& identifier) const
{
    if (Tag != tgStructure)
        RaiseLangRuntimeError(17);
    const int index = IndexOf(identifier);
    if (index < 0)
        RaiseLangRuntimeErrorFmt(28, {identifier});
    return Fields[static_cast<size_t>(index)].Form;
}

// The result is null for a function type that has no return type set.
TType* TType::EvaluateCall() const
{
    if (Tag != tgFunction)
        RaiseLangRuntimeError(19);
    return ReturnType;
}

TVariable::TVariable(std::string name, TType* form, bool imported)
    : TSymbol(std::move(name), stVariable), Form(form), Imported(imported)
{
}

TEnumValue::TEnumValue(std::string name, TType* form, int32_t data)
    : TSymbol(std::move(name), stEnumValue), Form(form), Data(data)
{
    if (data == 0 && form != nullptr && !form->OfNames.empty()) {
        // Unsigned: the last ordinal may be the largest integer.
        Data = static_cast<int32_t>(static_cast<uint32_t>(form->OfNames.back()->Data) + 1u);
    }
    if (form != nullptr) {
        // Two separate tests, since the first value of an inverted range has to move both bounds.
        if (Data < form->LoBound)
            form->LoBound = Data;
        if (Data > form->HiBound)
            form->HiBound = Data;
    }
}

}  // namespace vialtro
