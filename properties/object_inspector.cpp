#include "properties/object_inspector.h"

#include "core/property_types.h"
#include "core/translate.h"
#include "properties/property_editor.h"
#include "properties/property_error.h"
#include "properties/value_kinds.h"

namespace vialtro {

namespace {

std::unique_ptr<TPropertyGroup> NewRoot(TObjectInspector* collector, const std::string& name)
{
    auto root = std::make_unique<TPropertyGroup>();
    root->Level = -1;
    root->BlockName = name;
    root->Identifier = name;
    root->Name = name;
    root->Collector = collector;
    return root;
}

}  // namespace

TObjectInspector::TObjectInspector() : CurrentMix(NewRoot(this, std::string())) {}

TObjectInspector::~TObjectInspector()
{
    // The editors hold the proxies, which may hold the last reference to a
    // list of proxied objects; the groups refer to those lists.
    FPending.clear();
    FReleaseCursor = 0;
    PropertyEditors.clear();
    PropEditors.clear();
}

void TObjectInspector::NewMerge()
{
    CurrentMix->Properties.clear();
    CurrentMix->InstanceCount = 0;
    PropertyPages.clear();
    PropertyEditors.clear();
    PropertyGroupStack.clear();
    OwnerObjectStack.clear();
    FBlockRoot.reset();
    FPending.clear();
    FReleaseCursor = 0;
    PropertyGroups.clear();
    BlockSet.Clear();
    BlockCount = 0;
}

TPropertyGroup* TObjectInspector::NewBlock(const std::string& name)
{
    // A registration that failed left its block open: drop what it made.
    FPending.clear();
    FReleaseCursor = 0;
    PropertyGroupStack.clear();
    FBlockRoot = NewRoot(this, name);
    BlockSet.Add(name, nullptr);
    PropertyGroupStack.push_back(FBlockRoot.get());
    return FBlockRoot.get();
}

void TObjectInspector::EndBlock()
{
    if (!FBlockRoot)
        return;
    ++BlockCount;
    PropertyGroupStack.clear();
    if (SinglePage)
        FBlockRoot->SkipProperties();
    if (!AllProperties)
        FBlockRoot->FilterProperties();
    FBlockRoot->InsertProperties(*CurrentMix);
    FBlockRoot.reset();
    // What skipping and filtering removed never reached an editor.
    FPending.clear();
    FReleaseCursor = 0;
}

void TObjectInspector::EndMerge()
{
    if (!AllProperties && DisplayMode != dmShowAll)
        CurrentMix->PruneProperties(BlockCount);
    CurrentMix->CreatePages();
}

void TObjectInspector::PushOwnerObject(TCloneable* ownerObject)
{
    OwnerObjectStack.push_back({ownerObject, nullptr});
}

void TObjectInspector::PushOwnerObject(TProxyItems* items)
{
    OwnerObjectStack.push_back({nullptr, items});
}

void TObjectInspector::PopOwnerObject()
{
    if (!OwnerObjectStack.empty())
        OwnerObjectStack.pop_back();
}

TOwnerRef TObjectInspector::CurrentOwner() const
{
    return OwnerObjectStack.empty() ? TOwnerRef{} : OwnerObjectStack.back();
}

TPropertyGroup& TObjectInspector::TopGroup() const
{
    if (PropertyGroupStack.empty())
        throw EPropertyError("TObjectInspector: no open property group");
    return *PropertyGroupStack.back();
}

TPropertyGroup* TObjectInspector::OpenPage(const std::string& name)
{
    TPropertyGroup* page = TopGroup().Open(name, 0);
    page->IsPage = true;
    page->Level = -1;
    return page;
}

TPropertyGroup* TObjectInspector::ClosePage()
{
    return Close();
}

TPropertyGroup* TObjectInspector::Open(const std::string& name, TObjectPropertyAttributes attributes)
{
    return TopGroup().Open(name, attributes);
}

TPropertyGroup* TObjectInspector::Close()
{
    if (PropertyGroupStack.empty())
        return nullptr;
    TPropertyGroup* group = PropertyGroupStack.back();
    PropertyGroupStack.pop_back();
    return group;
}

TGeneralProperty* TObjectInspector::Add(const std::string& name, TPropertyClass propertyClass, void* readPointer,
                                        const TSetProcType& writeProc)
{
    return TopGroup().Add(name, propertyClass, readPointer, writeProc);
}

TGeneralProperty* TObjectInspector::Add(const std::string& name, TPropertyClass propertyClass,
                                        const TGetProcType& readProc, const TSetProcType& writeProc)
{
    return TopGroup().Add(name, propertyClass, readProc, writeProc);
}

TGeneralProperty* TObjectInspector::AddBoolean(const std::string& name, void* readPointer, const TSetProcType& writeProc)
{
    return TopGroup().AddBoolean(name, readPointer, writeProc);
}
TGeneralProperty* TObjectInspector::AddBoolean(const std::string& name, const TGetProcType& readProc,
                                               const TSetProcType& writeProc)
{
    return TopGroup().AddBoolean(name, readProc, writeProc);
}
TGeneralProperty* TObjectInspector::AddInteger(const std::string& name, void* readPointer, const TSetProcType& writeProc)
{
    return TopGroup().AddInteger(name, readPointer, writeProc);
}
TGeneralProperty* TObjectInspector::AddInteger(const std::string& name, const TGetProcType& readProc,
                                               const TSetProcType& writeProc)
{
    return TopGroup().AddInteger(name, readProc, writeProc);
}
TGeneralProperty* TObjectInspector::AddReal(const std::string& name, void* readPointer, const TSetProcType& writeProc)
{
    return TopGroup().AddReal(name, readPointer, writeProc);
}
TGeneralProperty* TObjectInspector::AddReal(const std::string& name, const TGetProcType& readProc,
                                            const TSetProcType& writeProc)
{
    return TopGroup().AddReal(name, readProc, writeProc);
}
TGeneralProperty* TObjectInspector::AddString(const std::string& name, void* readPointer, const TSetProcType& writeProc)
{
    return TopGroup().AddString(name, readPointer, writeProc);
}
TGeneralProperty* TObjectInspector::AddString(const std::string& name, const TGetProcType& readProc,
                                              const TSetProcType& writeProc)
{
    return TopGroup().AddString(name, readProc, writeProc);
}

TGeneralProperty* TObjectInspector::AddTyped(const std::string& name, TPropertyClass propertyClass,
                                             void* readPointer, const TSetProcType& writeProc)
{
    return TopGroup().AddTyped<std::string>(name, propertyClass, readPointer, writeProc);
}

TGeneralProperty* TObjectInspector::AddTyped(const std::string& name, TPropertyClass propertyClass,
                                             const TGetProcType& readProc, const TSetProcType& writeProc)
{
    return TopGroup().AddTyped<int32_t>(name, propertyClass, readProc, writeProc);
}

TPropertyEditor* TObjectInspector::PropertyEditorByType(TPropertyClass propertyClass) const
{
    for (const auto& editor : PropertyEditors)
        if (!editor->Properties.empty() && propertyClass->IsInstance(editor->Properties.front().get()))
            return editor.get();
    return nullptr;
}

TGeneralProperty* TObjectInspector::Keep(std::unique_ptr<TGeneralProperty> property)
{
    FPending.push_back(std::move(property));
    return FPending.back().get();
}

std::unique_ptr<TGeneralProperty> TObjectInspector::Release(TGeneralProperty* property)
{
    // Properties reach their editors in about registration order: look on
    // from the last one released.
    const size_t n = FPending.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (FReleaseCursor + k) % n;
        if (FPending[i].get() == property) {
            FReleaseCursor = i + 1;
            return std::move(FPending[i]);
        }
    }
    throw EPropertyError("TObjectInspector: property not registered in the open block");
}

// ---- flat multi-object grid ----

void TObjectInspector::Start()
{
    PropEditors.clear();
}

TGeneralProperty* TObjectInspector::AddPropertyOfType(const TPropertyType& pType, void* readP,
                                                      const TGetProcType& readF, const TSetProcType& writeP,
                                                      TPropertyClass propertyClass, TCloneable* owner)
{
    std::unique_ptr<TGeneralProperty> property = propertyClass->Create();
    property->ReadP = readP;
    property->ReadF = readF;
    property->WriteP = writeP;
    property->SetOwnerObject(owner);
    property->Collector = this;
    // A grid's column title is its type's name.
    property->Name = pType.Name;
    if (auto* boolean = dynamic_cast<TBooleanProperty*>(property.get());
        boolean && boolean->strYes.empty() && boolean->strNo.empty())
        boolean->SetStrings(TranslateText("Ναι"), TranslateText("Όχι"));
    TGeneralProperty* result = property.get();
    for (auto& editor : PropEditors)
        if (editor->GUID == pType.GUID) {
            property->PropertyEditor = editor.get();
            editor->Properties.push_back(std::move(property));
            editor->Invalidate();
            return result;
        }
    auto editor = std::make_unique<TPropertyEditor>();
    editor->GUID = pType.GUID;
    editor->Name2 = pType.Name;
    property->PropertyEditor = editor.get();
    editor->Properties.push_back(std::move(property));
    PropEditors.push_back(std::move(editor));
    return result;
}

TGeneralProperty* TObjectInspector::AddIndexProperty(const TPropertyType& pType, const TGetProcType& readF,
                                                     const TSetProcType& writeP, TPropertyClass propertyClass,
                                                     TCloneable* owner)
{
    return AddPropertyOfType(pType, nullptr, readF, writeP, propertyClass, owner);
}

TGeneralProperty* TObjectInspector::AddSimpleProperty(const TPropertyType& pType, void* readP,
                                                      const TSetProcType& writeP, TPropertyClass propertyClass,
                                                      TCloneable* owner)
{
    return AddPropertyOfType(pType, readP, TGetProcType{}, writeP, propertyClass, owner);
}

TGeneralProperty* TObjectInspector::AddSimpleProperty(const TPropertyType& pType, const TGetProcType& readF,
                                                      const TSetProcType& writeP, TPropertyClass propertyClass,
                                                      TCloneable* owner)
{
    return AddPropertyOfType(pType, nullptr, readF, writeP, propertyClass, owner);
}

void TObjectInspector::Finish(int objectCount)
{
    ObjectCount = objectCount;
    for (size_t i = PropEditors.size(); i-- > 0;)
        if (static_cast<int>(PropEditors[i]->Properties.size()) != objectCount)
            PropEditors.erase(PropEditors.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace vialtro
