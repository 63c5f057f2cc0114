/*
 * Binds an item either to one model object or to a proxy it owns, and builds its names from the
 * owner chain. Setting one binding drops the other, so the queries that ask the proxy first never
 * meet a leftover object. Names are built recursively: the owner's part comes first, then the
 * item's own.
 */
#include "properties/object_property.h"

#include "document/cloneable.h"
#include "properties/property_group.h"
#include "properties/property_proxy.h"

namespace vialtro {

// Both are defined here because the header only forward declares the proxy, and unique_ptr needs
// the complete type to delete it.
TObjectProperty::TObjectProperty() = default;
TObjectProperty::~TObjectProperty() = default;

void TObjectProperty::SetOwnerObject(TCloneable* obj)
{
    FProxy.reset();
    FOwnerObject = obj;
}

void TObjectProperty::SetOwnerProxy(std::unique_ptr<TPropertyProxy> proxy)
{
    FOwnerObject = nullptr;
    FProxy = std::move(proxy);
}

int TObjectProperty::Arity() const
{
    return FProxy ? FProxy->Arity() : 1;
}

void TObjectProperty::SelectItem(int idx)
{
    if (FProxy)
        FProxy->SelectItem(idx);
}

const std::type_info* TObjectProperty::ItemClass() const
{
    if (FProxy)
        return FProxy->ItemClass();
    if (FOwnerObject)
        return &typeid(*FOwnerObject);
    return nullptr;
}

std::string TObjectProperty::GetFullName() const
{
    if (Level < 0)
        return {};
    std::string result = Owner ? Owner->GetFullName() : std::string();
    if (!(Attributes & paOmitInFullName)) {
        if (!result.empty())
            result += ' ';
        result += Name;
    }
    return result;
}

std::string TObjectProperty::GetFullNameUnomitted() const
{
    if (Level < 0)
        return {};
    // Only this item's own omit flag is ignored; the owners still apply theirs through
    // GetFullName.
    std::string result = Owner ? Owner->GetFullName() : std::string();
    if (!result.empty())
        result += ' ';
    result += Name;
    return result;
}

void TObjectProperty::GetFullNameStrings(std::vector<std::string>& names) const
{
    if (Level < 0) {
        names.clear();
        return;
    }
    if (Owner)
        Owner->GetFullNameStrings(names);
    else
        names.clear();
    if (!(Attributes & paOmitInFullName))
        names.push_back(Name);
}

}  // namespace vialtro
