/*
 * Builds the tree of inspector items during registration, merges the trees of several blocks into
 * one and trims the result for display. Open creates or finds a subgroup and pushes it on the
 * collector's stack, and the Add family creates properties in a group, through a proxy when the
 * group stands for several objects. The Insert methods then move properties from the collector's
 * keeping into editors and count the matching items merged. PruneProperties relies on that count,
 * so it has to follow the merge. The lists hold raw pointers, so dropping an item from one
 * destroys nothing.
 */
#include "properties/property_group.h"

#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_error.h"
#include "properties/property_proxy.h"
#include "properties/value_kinds.h"
#include "properties/visual_states.h"

namespace vialtro {

// The scan runs left to right and consumes a doubled slash as a pair before a single one can
// split: "a//b/c" gives "a/b" and "c". For "a/" the second part is empty but hasSecond is true,
// which tells it apart from a name without a slash.
void SplitPropertyName(const std::string& registered, std::string& first, std::string& second, bool& hasSecond)
{
    first.clear();
    second.clear();
    hasSecond = false;
    std::string* current = &first;
    for (size_t i = 0; i < registered.size(); ++i) {
        const char c = registered[i];
        if (c == '/') {
            if (i + 1 < registered.size() && registered[i + 1] == '/') {
                *current += '/';
                ++i;
            } else {
                current = &second;
                hasSecond = true;
            }
        } else {
            *current += c;
        }
    }
}

TPropertyGroup::TPropertyGroup() = default;

TPropertyGroup* TPropertyGroup::Open(const std::string& name, TObjectPropertyAttributes attributes)
{
    TPropertyGroup* group = nullptr;
    // The search covers properties as well as groups, so a name already taken by a property ends
    // in the exception below.
    const int found = FindProperty(name);
    if (found < 0) {
        auto made = std::make_unique<TPropertyGroup>();
        made->Owner = this;
        const TOwnerRef owner = Collector->CurrentOwner();
        made->SetOwnerObject(owner.Object);
        made->SetOwnerItems(owner.Items);
        made->Attributes = attributes;
        made->Level = Level + 1;
        made->BlockName = BlockName;
        made->Identifier = Identifier + "." + name;
        made->Name = name;
        made->Collector = Collector;
        group = made.get();
        Properties.push_back(group);
        Collector->PropertyGroups.push_back(std::move(made));
    } else {
        group = dynamic_cast<TPropertyGroup*>(Properties[static_cast<size_t>(found)]);
        if (!group)
            throw EPropertyError("TPropertyGroup.Open: Item " + name + " not a property group");
    }
    // A reopened group is pushed as well, so each successful Open needs its own Close.
    Collector->PropertyGroupStack.push_back(group);
    return group;
}

TPropertyGroup* TPropertyGroup::Close()
{
    // No group is passed on: the collector decides what is closed, whichever group this is called
    // on.
    return Collector->Close();
}

// Common end of the Add overloads. A non-null readProc selects the getter, even an empty one;
// otherwise readPointer is stored. A proxy takes the place of the owner object, and moving its
// unique_ptr leaves its address unchanged, so accessors already bound to it stay valid.
TGeneralProperty* TPropertyGroup::NewGeneralProperty(const std::string& name, TPropertyClass propertyClass,
                                                     void* readPointer, const TGetProcType* readProc,
                                                     const TSetProcType& writeProc,
                                                     std::unique_ptr<TPropertyProxy> proxy)
{
    std::unique_ptr<TGeneralProperty> property = propertyClass->Create();
    std::string second;
    bool hasSecond = false;
    SplitPropertyName(name, property->Name, second, hasSecond);
    property->FlatName = hasSecond ? second : property->Name;
    if (readProc)
        property->ReadF = *readProc;
    else
        property->ReadP = readPointer;
    property->WriteP = writeProc;
    // A property without a setter still counts as editable when its class offers an edit dialog.
    property->ReadOnly = !writeProc && !(property->GetAttributes() & paEditDialog);
    property->Owner = this;
    if (proxy)
        property->SetOwnerProxy(std::move(proxy));
    else
        property->SetOwnerObject(OwnerObject());
    property->OwnerProject = OwnerProject;
    property->BlockName = BlockName;
    // The identifier keeps the registered name whole: "A/B" below "Root" becomes "Root.A/B",
    // although Name is "A".
    property->Identifier = Identifier + "." + name;
    property->Level = Level + 1;
    property->Collector = Collector;
    // The collector keeps the property until the merge releases it to an editor; the list gets
    // only the raw pointer.
    TGeneralProperty* result = Collector->Keep(std::move(property));
    Properties.push_back(result);
    return result;
}

TGeneralProperty* TPropertyGroup::Add(const std::string& name, TPropertyClass propertyClass, void* readPointer,
                                      const TSetProcType& writeProc)
{
    // A proxy is built for a value type, which this untyped call does not know.
    if (FOwnerItems)
        throw EPropertyError("Not supported: directly add property with proxy (use typed version)");
    return NewGeneralProperty(name, propertyClass, readPointer, nullptr, writeProc, nullptr);
}

TGeneralProperty* TPropertyGroup::Add(const std::string& name, TPropertyClass propertyClass,
                                      const TGetProcType& readProc, const TSetProcType& writeProc)
{
    if (FOwnerItems)
        throw EPropertyError("Not supported: directly add property with proxy (use typed version)");
    return NewGeneralProperty(name, propertyClass, nullptr, &readProc, writeProc, nullptr);
}

template <class T>
TGeneralProperty* TPropertyGroup::AddTyped(const std::string& name, TPropertyClass propertyClass,
                                           void* readPointer, const TSetProcType& writeProc)
{
    if (!FOwnerItems)
        return Add(name, propertyClass, readPointer, writeProc);
    // One address cannot serve several objects, so only a null pointer passes, and the property is
    // then built with an empty getter.
    if (readPointer)
        throw EPropertyError("Not supported: read pointer property with proxy");
    return AddTyped<T>(name, propertyClass, TGetProcType{}, writeProc);
}

template <class T>
TGeneralProperty* TPropertyGroup::AddTyped(const std::string& name, TPropertyClass propertyClass,
                                           const TGetProcType& readProc, const TSetProcType& writeProc)
{
    if (!FOwnerItems)
        return Add(name, propertyClass, readProc, writeProc);
    // The accessors bind to the raw proxy, so they are made before its ownership moves to the
    // property. An empty writeProc leaves the setter empty, which NewGeneralProperty takes as
    // having no setter.
    auto proxy = std::make_unique<TPropertyProxyOf<T>>(FOwnerItems, readProc, writeProc);
    TGetProcType getter;
    TSetProcType setter;
    if (readProc)
        getter = MakeGetter<&TPropertyProxyOf<T>::GetValue>(proxy.get());
    if (writeProc)
        setter = MakeSetter<&TPropertyProxyOf<T>::SetValue>(proxy.get());
    return NewGeneralProperty(name, propertyClass, nullptr, &getter, setter, std::move(proxy));
}

// The template bodies are visible only in this source, so another value type needs its own pair of
// instantiations here or its callers will not link.
template TGeneralProperty* TPropertyGroup::AddTyped<bool>(const std::string&, TPropertyClass, void*, const TSetProcType&);
template TGeneralProperty* TPropertyGroup::AddTyped<bool>(const std::string&, TPropertyClass, const TGetProcType&, const TSetProcType&);
template TGeneralProperty* TPropertyGroup::AddTyped<double>(const std::string&, TPropertyClass, void*, const TSetProcType&);
template TGeneralProperty* TPropertyGroup::AddTyped<double>(const std::string&, TPropertyClass, const TGetProcType&, const TSetProcType&);
template TGeneralProperty* TPropertyGroup::AddTyped<int32_t>(const std::string&, TPropertyClass, void*, const TSetProcType&);
template TGeneralProperty* TPropertyGroup::AddTyped<int32_t>(const std::string&, TPropertyClass, const TGetProcType&, const TSetProcType&);
template TGeneralProperty* TPropertyGroup::AddTyped<std::string>(const std::string&, TPropertyClass, void*, const TSetProcType&);
template TGeneralProperty* TPropertyGroup::AddTyped<std::string>(const std::string&, TPropertyClass, const TGetProcType&, const TSetProcType&);

TGeneralProperty* TPropertyGroup::AddBoolean(const std::string& name, void* readPointer, const TSetProcType& writeProc)
{
    // The value type matters only in a group of proxied objects; elsewhere AddTyped passes on to
    // Add and drops it.
    return AddTyped<bool>(name, PropertyClassOf<TBooleanProperty>(), readPointer, writeProc);
}
TGeneralProperty* TPropertyGroup::AddBoolean(const std::string& name, const TGetProcType& readProc,
                                             const TSetProcType& writeProc)
{
    return AddTyped<bool>(name, PropertyClassOf<TBooleanProperty>(), readProc, writeProc);
}
TGeneralProperty* TPropertyGroup::AddInteger(const std::string& name, void* readPointer, const TSetProcType& writeProc)
{
    return AddTyped<int32_t>(name, PropertyClassOf<TIntegerProperty>(), readPointer, writeProc);
}
TGeneralProperty* TPropertyGroup::AddInteger(const std::string& name, const TGetProcType& readProc,
                                             const TSetProcType& writeProc)
{
    return AddTyped<int32_t>(name, PropertyClassOf<TIntegerProperty>(), readProc, writeProc);
}
TGeneralProperty* TPropertyGroup::AddReal(const std::string& name, void* readPointer, const TSetProcType& writeProc)
{
    return AddTyped<double>(name, PropertyClassOf<TRealProperty>(), readPointer, writeProc);
}
TGeneralProperty* TPropertyGroup::AddReal(const std::string& name, const TGetProcType& readProc,
                                          const TSetProcType& writeProc)
{
    return AddTyped<double>(name, PropertyClassOf<TRealProperty>(), readProc, writeProc);
}
TGeneralProperty* TPropertyGroup::AddString(const std::string& name, void* readPointer, const TSetProcType& writeProc)
{
    return AddTyped<std::string>(name, PropertyClassOf<TStringProperty>(), readPointer, writeProc);
}
TGeneralProperty* TPropertyGroup::AddString(const std::string& name, const TGetProcType& readProc,
                                            const TSetProcType& writeProc)
{
    return AddTyped<std::string>(name, PropertyClassOf<TStringProperty>(), readProc, writeProc);
}

// Property names are compared as split: one registered as "A/B" is found as "A".
int TPropertyGroup::FindProperty(const std::string& name) const
{
    for (size_t i = 0; i < Properties.size(); ++i)
        if (Properties[i]->Name == name)
            return static_cast<int>(i);
    return -1;
}

bool TPropertyGroup::Matches(const TPropertyGroup& other) const
{
    // Equal aliases alone are no match, so differently named groups that both have an empty alias
    // stay apart.
    return Name == other.Name || Name == other.Alias || Alias == other.Name;
}

TPropertyEditor* TPropertyGroup::NewPropertyEditor()
{
    // The collector owns the editor through a unique_ptr, so the returned pointer survives growth
    // of its list. The editor is still empty, and the caller has to add a property before using
    // it.
    Collector->PropertyEditors.push_back(std::make_unique<TPropertyEditor>());
    return Collector->PropertyEditors.back().get();
}

void TPropertyGroup::InsertProperties(TPropertyGroup& into)
{
    // The static_cast relies on an item being either a group or a general property. This group's
    // own list is left as it was, though its properties now belong to editors.
    for (TObjectProperty* item : Properties) {
        if (auto* group = dynamic_cast<TPropertyGroup*>(item))
            into.InsertPropertyGroup(group);
        else
            into.InsertProperty(static_cast<TGeneralProperty*>(item));
    }
}

// A matching property joins the editor of the existing item and does not appear in this list; only
// the first of its kind does. The raw pointer stays usable after Release because the editor now
// owns the same object.
void TPropertyGroup::InsertProperty(TGeneralProperty* property)
{
    property->Owner = this;
    for (TObjectProperty* item : Properties) {
        auto* existing = dynamic_cast<TGeneralProperty*>(item);
        if (existing && existing->Matches(*property)) {
            existing->PropertyEditor->AddProperty(Collector->Release(property));
            ++existing->InstanceCount;
            return;
        }
    }
    NewPropertyEditor()->AddProperty(Collector->Release(property));
    property->InstanceCount = 1;
    Properties.push_back(property);
}

void TPropertyGroup::InsertPropertyGroup(TPropertyGroup* group)
{
    group->Owner = this;
    for (TObjectProperty* item : Properties) {
        auto* existing = dynamic_cast<TPropertyGroup*>(item);
        if (existing && existing->Matches(*group)) {
            // Only the contents are merged. The incoming group itself stays out of the tree and
            // remains with the collector.
            group->InsertProperties(*existing);
            ++existing->InstanceCount;
            return;
        }
    }
    // A group without a match is adopted with its whole subtree, whose properties need editors now
    // so that later blocks can merge into them. If two blocks both register page P with property
    // X, the first leaves both counts at 1 and the second raises them to 2.
    group->CreateEditors();
    group->InstanceCount = 1;
    Properties.push_back(group);
}

// No matching is done here, so equal names within one adopted group keep separate editors.
void TPropertyGroup::CreateEditors()
{
    for (TObjectProperty* item : Properties) {
        item->InstanceCount = 1;
        if (auto* group = dynamic_cast<TPropertyGroup*>(item))
            group->CreateEditors();
        else
            NewPropertyEditor()->AddProperty(Collector->Release(static_cast<TGeneralProperty*>(item)));
    }
}

// The drop test comes first, so a dropped group is not descended into. A group that is empty after
// descend goes too, even if it was empty before. Survivors keep their order.
template <class Drop, class Descend>
void TPropertyGroup::DropItems(const Drop& drop, const Descend& descend)
{
    std::vector<TObjectProperty*> kept;
    kept.reserve(Properties.size());
    for (TObjectProperty* item : Properties) {
        if (drop(*item))
            continue;
        if (auto* group = dynamic_cast<TPropertyGroup*>(item)) {
            descend(*group);
            if (group->Properties.empty())
                continue;
        }
        kept.push_back(item);
    }
    Properties.swap(kept);
}

void TPropertyGroup::SkipProperties()
{
    DropItems([](const TObjectProperty& item) { return (item.Attributes & paSkipOnSinglePage) != 0; },
              [](TPropertyGroup& group) { group.SkipProperties(); });
}

void TPropertyGroup::FilterProperties()
{
    // A hidden group takes everything below it along, whatever the filter says of its items.
    DropItems([](const TObjectProperty& item) { return !IsPropertyVisible(item.Identifier); },
              [](TPropertyGroup& group) { group.FilterProperties(); });
}

void TPropertyGroup::PruneProperties(int count)
{
    const TObjectInspectorDisplayMode mode = Collector->DisplayMode;
    DropItems(
        [&](const TObjectProperty& item) {
            // With dmShowCommon the count decides at every level; with dmShowCommonGroups only
            // down to level 0, so for count 2 a group at level 0 with count 1 goes, while an item
            // at level 1 with count 1 stays. In other modes only empty groups are removed.
            return item.InstanceCount != count &&
                   ((mode == dmShowCommonGroups && item.Level <= 0) || mode == dmShowCommon);
        },
        [&](TPropertyGroup& group) { group.PruneProperties(count); });
}

// Subgroups are replaced by their contents: A, G(B, C), D appends A, B, C, D. The group must not
// be this one, since appending would invalidate the loop over its list.
void TPropertyGroup::FlattenPropertyGroup(const TPropertyGroup& group)
{
    for (TObjectProperty* item : group.Properties) {
        if (auto* sub = dynamic_cast<TPropertyGroup*>(item))
            FlattenPropertyGroup(*sub);
        else
            Properties.push_back(item);
    }
}

// Only direct items are looked at; a page nested in another group is not collected.
void TPropertyGroup::CreatePages()
{
    for (TObjectProperty* item : Properties)
        if (auto* group = dynamic_cast<TPropertyGroup*>(item); group && group->IsPage)
            Collector->PropertyPages.push_back(group);
}

}  // namespace vialtro
