#pragma once
// TObjectProperty: the base of registered properties and groups. An item
// knows its place in the tree (owner group, level, identifier), the model
// object whose value it stands for, and the number of selected objects that
// contributed it to the merged tree. A property whose owner object is a
// property proxy is a mass property: it stands for every object of the proxy
// and owns the proxy.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace vialtro {

class TCloneable;
class TObjectInspector;
class TPropertyGroup;
class TPropertyProxy;

enum TObjectPropertyAttribute : uint8_t { paOmitInFullName = 1, paSkipOnSinglePage = 2 };
using TObjectPropertyAttributes = uint8_t;

class TObjectProperty {
public:
    TObjectProperty();
    virtual ~TObjectProperty();
    TObjectProperty(const TObjectProperty&) = delete;
    TObjectProperty& operator=(const TObjectProperty&) = delete;

    virtual std::string GetClassIdentifier() const { return "TObjectProperty"; }

    // The model object the value belongs to (nothing for a mass property).
    TCloneable* OwnerObject() const { return FOwnerObject; }
    void SetOwnerObject(TCloneable* obj);
    // Makes the property a mass property owning proxy.
    void SetOwnerProxy(std::unique_ptr<TPropertyProxy> proxy);
    TPropertyProxy* Proxy() const { return FProxy.get(); }
    bool MassProperty() const { return FProxy != nullptr; }

    // The number of objects behind the item: the proxy's items, else 1.
    int Arity() const;
    // Makes item idx of the proxy the one its reads return; nothing without.
    void SelectItem(int idx);
    // The class of the objects behind the item; nothing without owner.
    const std::type_info* ItemClass() const;

    // "Owner's full name" + " " + Name, pages and block roots adding nothing.
    std::string GetFullName() const;
    // The same with this item's own name always added.
    std::string GetFullNameUnomitted() const;
    // The parts of the full name, outermost first.
    void GetFullNameStrings(std::vector<std::string>& names) const;

    TPropertyGroup* Owner = nullptr;
    TCloneable* OwnerProject = nullptr;
    TObjectInspector* Collector = nullptr;
    TObjectPropertyAttributes Attributes = 0;
    std::string BlockName;
    std::string Identifier;
    std::string Name;
    std::string Alias;
    std::string FlatName;
    int32_t Level = 0;
    int32_t InstanceCount = 0;
    // The view's slot: the inspector grid keeps the item's row here.
    void* Data = nullptr;

private:
    TCloneable* FOwnerObject = nullptr;
    std::unique_ptr<TPropertyProxy> FProxy;
};

}  // namespace vialtro
