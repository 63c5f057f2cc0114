#pragma once
// TObjectInspector: the property collector. The inspector window opens one
// block per selected object, the object registers its pages, groups and
// properties into it, and the collector merges the blocks into one tree
// (CurrentMix) with one editor per shared property. A second, flat use
// serves the multi-object grids: one editor per property type, one property
// per object, read and written by row.
//
// Calling order of a merge: set AllProperties and SinglePage, NewMerge; per
// object NewBlock, PushOwnerObject, RegisterProperties, PopOwnerObject,
// EndBlock; EndMerge.
#include "properties/block_set.h"
#include "properties/property_group.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TCloneable;
class TPropertyEditor;
class TProxyItems;
struct TPropertyType;

enum TObjectInspectorDisplayMode : uint8_t { dmShowCommon, dmShowCommonGroups, dmShowAll };

// An entry of the owner-object stack: a model object, or the list of
// objects of a mass registration.
struct TOwnerRef {
    TCloneable* Object = nullptr;
    TProxyItems* Items = nullptr;
};

class TObjectInspector {
public:
    TObjectInspector();
    ~TObjectInspector();
    TObjectInspector(const TObjectInspector&) = delete;
    TObjectInspector& operator=(const TObjectInspector&) = delete;

    // ---- tree registration ----
    void NewMerge();
    TPropertyGroup* NewBlock(const std::string& name);
    void EndBlock();
    void EndMerge();
    void PushOwnerObject(TCloneable* ownerObject);
    void PushOwnerObject(TProxyItems* items);
    void PopOwnerObject();
    TOwnerRef CurrentOwner() const;
    TPropertyGroup* OpenPage(const std::string& name);
    TPropertyGroup* ClosePage();
    TPropertyGroup* Open(const std::string& name, TObjectPropertyAttributes attributes = 0);
    TPropertyGroup* Close();
    TGeneralProperty* Add(const std::string& name, TPropertyClass propertyClass, void* readPointer,
                          const TSetProcType& writeProc);
    TGeneralProperty* Add(const std::string& name, TPropertyClass propertyClass, const TGetProcType& readProc,
                          const TSetProcType& writeProc);
    TGeneralProperty* AddBoolean(const std::string& name, void* readPointer, const TSetProcType& writeProc);
    TGeneralProperty* AddBoolean(const std::string& name, const TGetProcType& readProc, const TSetProcType& writeProc);
    TGeneralProperty* AddInteger(const std::string& name, void* readPointer, const TSetProcType& writeProc);
    TGeneralProperty* AddInteger(const std::string& name, const TGetProcType& readProc, const TSetProcType& writeProc);
    TGeneralProperty* AddReal(const std::string& name, void* readPointer, const TSetProcType& writeProc);
    TGeneralProperty* AddReal(const std::string& name, const TGetProcType& readProc, const TSetProcType& writeProc);
    TGeneralProperty* AddString(const std::string& name, void* readPointer, const TSetProcType& writeProc);
    TGeneralProperty* AddString(const std::string& name, const TGetProcType& readProc, const TSetProcType& writeProc);
    // The typed add with a class of its own (a string through a read
    // pointer, an integer through a getter).
    TGeneralProperty* AddTyped(const std::string& name, TPropertyClass propertyClass, void* readPointer,
                               const TSetProcType& writeProc);
    TGeneralProperty* AddTyped(const std::string& name, TPropertyClass propertyClass, const TGetProcType& readProc,
                               const TSetProcType& writeProc);
    // The first editor of the mix whose first property is of the class.
    TPropertyEditor* PropertyEditorByType(TPropertyClass propertyClass) const;
    // The open group that receives registrations.
    TPropertyGroup& TopGroup() const;

    // ---- flat multi-object grid ----
    void Start();
    TGeneralProperty* AddIndexProperty(const TPropertyType& pType, const TGetProcType& readF,
                                       const TSetProcType& writeP, TPropertyClass propertyClass, TCloneable* owner);
    TGeneralProperty* AddSimpleProperty(const TPropertyType& pType, void* readP, const TSetProcType& writeP,
                                        TPropertyClass propertyClass, TCloneable* owner);
    TGeneralProperty* AddSimpleProperty(const TPropertyType& pType, const TGetProcType& readF,
                                        const TSetProcType& writeP, TPropertyClass propertyClass, TCloneable* owner);
    void Finish(int objectCount);
    TPropertyEditor* PropertyEditor(int i) const { return PropEditors.at(static_cast<size_t>(i)).get(); }

    std::vector<std::unique_ptr<TPropertyEditor>> PropEditors;
    int ObjectCount = 0;
    int BlockCount = 0;
    std::unique_ptr<TPropertyGroup> CurrentMix;
    std::vector<TOwnerRef> OwnerObjectStack;
    std::vector<TPropertyGroup*> PropertyGroupStack;
    std::vector<std::unique_ptr<TPropertyEditor>> PropertyEditors;
    std::vector<std::unique_ptr<TPropertyGroup>> PropertyGroups;
    std::vector<TPropertyGroup*> PropertyPages;
    bool AllProperties = false;
    bool SinglePage = false;
    TObjectInspectorDisplayMode DisplayMode = dmShowCommon;
    TBlockSet BlockSet;

private:
    friend class TPropertyGroup;
    // Properties of the open block until an editor takes them.
    TGeneralProperty* Keep(std::unique_ptr<TGeneralProperty> property);
    std::unique_ptr<TGeneralProperty> Release(TGeneralProperty* property);
    TGeneralProperty* AddPropertyOfType(const TPropertyType& pType, void* readP, const TGetProcType& readF,
                                        const TSetProcType& writeP, TPropertyClass propertyClass, TCloneable* owner);

    std::unique_ptr<TPropertyGroup> FBlockRoot;
    std::vector<std::unique_ptr<TGeneralProperty>> FPending;
    size_t FReleaseCursor = 0;
};

}  // namespace vialtro
