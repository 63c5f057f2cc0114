#pragma once
// TPropertyGroup: a page or a group of registered items, and the root of a
// block or of the merged tree. Registration opens groups and adds
// properties into it; the merge inserts the items of one block into the
// merged tree. Its list never owns its items: groups belong to the
// collector, properties to their editors.
#include "properties/general_property.h"

#include <string>
#include <vector>

namespace vialtro {

class TPropertyEditor;
class TProxyItems;

enum TPropertyGroupButton : uint8_t { gbClose = 1, gbCollapseExpand = 2, gbPrevNext = 4 };
using TPropertyGroupButtons = uint8_t;

class TPropertyGroup : public TObjectProperty {
public:
    TPropertyGroup();
    std::string GetClassIdentifier() const override { return "TPropertyGroup"; }

    // Opens (or reopens, keeping its first attributes) the group Name below
    // this one and pushes it on the collector's group stack.
    TPropertyGroup* Open(const std::string& name, TObjectPropertyAttributes attributes);
    TPropertyGroup* Close();

    // A property of the class, read through a read pointer or a getter. A
    // registered name "A/B" gives the name A and the flat name B; "//" is
    // one slash.
    TGeneralProperty* Add(const std::string& name, TPropertyClass propertyClass, void* readPointer,
                          const TSetProcType& writeProc);
    TGeneralProperty* Add(const std::string& name, TPropertyClass propertyClass, const TGetProcType& readProc,
                          const TSetProcType& writeProc);
    // As Add; into a group of proxied objects (mass registration) the
    // property reads and writes through a proxy of value type T.
    template <class T>
    TGeneralProperty* AddTyped(const std::string& name, TPropertyClass propertyClass, void* readPointer,
                               const TSetProcType& writeProc);
    template <class T>
    TGeneralProperty* AddTyped(const std::string& name, TPropertyClass propertyClass, const TGetProcType& readProc,
                               const TSetProcType& writeProc);

    TGeneralProperty* AddBoolean(const std::string& name, void* readPointer, const TSetProcType& writeProc);
    TGeneralProperty* AddBoolean(const std::string& name, const TGetProcType& readProc, const TSetProcType& writeProc);
    TGeneralProperty* AddInteger(const std::string& name, void* readPointer, const TSetProcType& writeProc);
    TGeneralProperty* AddInteger(const std::string& name, const TGetProcType& readProc, const TSetProcType& writeProc);
    TGeneralProperty* AddReal(const std::string& name, void* readPointer, const TSetProcType& writeProc);
    TGeneralProperty* AddReal(const std::string& name, const TGetProcType& readProc, const TSetProcType& writeProc);
    TGeneralProperty* AddString(const std::string& name, void* readPointer, const TSetProcType& writeProc);
    TGeneralProperty* AddString(const std::string& name, const TGetProcType& readProc, const TSetProcType& writeProc);

    // The first item named exactly Name; -1 when none.
    int FindProperty(const std::string& name) const;
    bool Matches(const TPropertyGroup& other) const;
    TPropertyEditor* NewPropertyEditor();

    // Merges this group's items into the group.
    void InsertProperties(TPropertyGroup& into);
    void InsertProperty(TGeneralProperty* property);
    void InsertPropertyGroup(TPropertyGroup* group);
    // Every property below gets an editor of its own, every item below an
    // instance count of 1.
    void CreateEditors();
    // Drops the items marked to be skipped on a single page.
    void SkipProperties();
    // Drops the items the property filter hides.
    void FilterProperties();
    // Drops what fewer (or more) than Count blocks registered, by the
    // collector's display mode.
    void PruneProperties(int count);
    // Appends every property below the group, depth first.
    void FlattenPropertyGroup(const TPropertyGroup& group);
    void CreatePages();

    // During a mass registration the objects the group stands for.
    TProxyItems* OwnerItems() const { return FOwnerItems; }
    void SetOwnerItems(TProxyItems* items) { FOwnerItems = items; }

    TPropertyGroupButtons Buttons = gbClose | gbCollapseExpand;
    bool IsPage = false;
    std::vector<TObjectProperty*> Properties;

private:
    TGeneralProperty* NewGeneralProperty(const std::string& name, TPropertyClass propertyClass, void* readPointer,
                                         const TGetProcType* readProc, const TSetProcType& writeProc,
                                         std::unique_ptr<TPropertyProxy> proxy);

    // Removes the items drop names and the groups emptied by descend.
    template <class Drop, class Descend>
    void DropItems(const Drop& drop, const Descend& descend);

    TProxyItems* FOwnerItems = nullptr;
};

// Splits a registered name at its first single slash; "//" is one slash.
void SplitPropertyName(const std::string& registered, std::string& first, std::string& second, bool& hasSecond);

}  // namespace vialtro
