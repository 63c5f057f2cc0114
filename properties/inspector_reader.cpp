#include "properties/inspector_reader.h"

#include "core/translate.h"
#include "document/project.h"
#include "geometry/property_page_captions.h"
#include "graphics/drawing_item.h"
#include "graphics/grx_item.h"
#include "properties/drawing_property_bridge.h"
#include "properties/inspectable.h"
#include "properties/inspector_view.h"
#include "properties/property_proxy.h"

namespace vialtro {

std::string TInspectorReader::TProjectTexts::Name() const
{
    return Project ? Project->FName.string() : std::string();
}

std::string TInspectorReader::TProjectTexts::OpenedOn() const
{
    return Project ? Project->GetOpenedOn() : std::string();
}

std::string TInspectorReader::TProjectTexts::SavedOn() const
{
    return Project ? Project->GetSavedOn() : std::string();
}

TInspectorReader::TInspectorReader() : FDrawingBridge(std::make_unique<TDrawingPropertyBridge>(ObjectInspector)) {}
TInspectorReader::~TInspectorReader() = default;

TGrxItem* TInspectorReader::RemapSelectedItem(TGrxItem* item) const
{
    if (!Grx || !item)
        return item;
    if (auto* inspectable = dynamic_cast<IInspectable*>(item))
        if (TGrxItem* sub = inspectable->InspectedSubItem(Grx->SubItemMode(), Grx->SubItem()))
            return sub;
    return item;
}

TGrxItem* TInspectorReader::SelectedItem(int i, int count) const
{
    TGrxItem* item = Grx->Selected(i);
    return count == 1 ? RemapSelectedItem(item) : item;
}

TItemGroup* TInspectorReader::GetItemGroup(const std::type_info& itemClass) const
{
    const int i = GetItemGroupIndex(itemClass);
    return i < 0 ? nullptr : ItemGroups[static_cast<size_t>(i)].get();
}

int TInspectorReader::GetItemGroupIndex(const std::type_info& itemClass) const
{
    for (size_t i = 0; i < ItemGroups.size(); ++i)
        if (*ItemGroups[i]->ItemClass == itemClass)
            return static_cast<int>(i);
    return -1;
}

void TInspectorReader::DropCollected()
{
    FCollectedFresh = false;
    std::vector<TCloneable*>().swap(FCollectedItems);
    FCollectedRuns.clear();
}

void TInspectorReader::Forget()
{
    ItemGroups.clear();
    ItemResults.clear();
    DropCollected();
    ObjectInspector.NewMerge();
    FDrawingBridge->Clear();
}

void TInspectorReader::DoCollectItemGroups()
{
    ItemGroups.clear();
    DropCollected();
    if (!Grx)
        return;
    const int count = Grx->SelectedCount();
    FCollectedItems.reserve(static_cast<size_t>(count));
    TFloatData floatData;
    if (count == 1) {
        floatData.SelMode = Grx->SubItemMode();
        floatData.Item = Grx->SubItem();
    } else {
        floatData.Item = 0;
    }
    TItemGroup* last = nullptr;  // selections are mostly of one class
    for (int i = 0; i < count; ++i) {
        TGrxItem* item = SelectedItem(i, count);
        FCollectedItems.push_back(item);
        if (!item) {
            last = nullptr;
            continue;
        }
        const std::type_info& cls = typeid(*item);
        if (last && *last->ItemClass == cls) {
            ++last->ItemCount;
            ++FCollectedRuns.back().End;
            continue;
        }
        TItemGroup* group = GetItemGroup(cls);
        if (group) {
            ++group->ItemCount;
        } else {
            auto made = std::make_unique<TItemGroup>();
            made->ItemSingular = item->ObjectName(false, floatData);
            made->ItemPlural = item->ObjectName(true, floatData);
            made->ItemClass = &cls;
            made->ItemCount = 1;
            group = made.get();
            ItemGroups.push_back(std::move(made));
        }
        last = group;
        // The bulk flag belongs to the class: the run's first object
        // answers for all of them.
        auto* inspectable = dynamic_cast<IInspectable*>(item);
        FCollectedRuns.push_back({i, i + 1, group, inspectable && inspectable->InspectInBulk()});
    }
    FCollectedFresh = true;
}

void TInspectorReader::ReadProperties(bool allProperties, bool singlePage)
{
    ObjectInspector.AllProperties = allProperties;
    ObjectInspector.SinglePage = singlePage;
    ObjectInspector.NewMerge();
    FDrawingBridge->Clear();  // the merge that used them is gone
    if (Grx && Grx->SelectedCount() > 0)
        ReadSelectedProperties();
    else
        ReadDefaultProperties();
    DropCollected();
    ObjectInspector.EndMerge();
}

bool TInspectorReader::ReadCollectedProperties(TProxyItems*& bulk)
{
    const int count = Grx->SelectedCount();
    if (!FCollectedFresh || FCollectedItems.size() != static_cast<size_t>(count))
        return false;
    // The whole selection of one bulk class: its list is the proxies' list.
    if (FCollectedRuns.size() == 1 && FCollectedRuns.front().InBulk && FCollectedRuns.front().Group->Selected &&
        FCollectedRuns.front().Begin == 0 && FCollectedRuns.front().End == count) {
        ItemResults.assign(static_cast<size_t>(count), true);
        bulk = TProxyItems::Create();
        bulk->Items = std::move(FCollectedItems);
        return true;
    }
    for (const TCollectedRun& run : FCollectedRuns) {
        if (!run.Group->Selected)
            continue;
        std::fill(ItemResults.begin() + run.Begin, ItemResults.begin() + run.End, true);
        const auto first = FCollectedItems.begin() + run.Begin, end = FCollectedItems.begin() + run.End;
        if (run.InBulk) {
            if (!bulk) {
                bulk = TProxyItems::Create();
                bulk->Items.reserve(static_cast<size_t>(count - run.Begin));
            }
            bulk->Items.insert(bulk->Items.end(), first, end);
        } else {
            for (auto it = first; it != end; ++it)
                ReadPropertiesFromItem(static_cast<TGrxItem&>(**it));
        }
    }
    return true;
}

TScriptConditionResult TInspectorReader::EvaluateCondition(TScriptCondition& condition, TGrxItem& item)
{
    TScriptConditionResult result;
    try {
        if (Evaluator->Evaluate(condition, item)) {
            result.Status = rsTrue;
            ++condition.CountTrue;
        } else {
            result.Status = rsFalse;
            ++condition.CountFalse;
        }
    } catch (const std::exception& e) {
        // Any failure of the script counts as an error on the condition and
        // leaves the object in.
        result.Status = rsError;
        result.ErrorPosition = Evaluator->ErrorPosition();
        result.ErrorMessage = e.what();
        ++condition.CountError;
    }
    return result;
}

void TInspectorReader::ReadSelectedProperties()
{
    const bool withConditions = !Conditions.empty() && Evaluator;
    if (withConditions) {
        Evaluator->Begin();
        for (auto& c : Conditions)
            c->CountTrue = c->CountFalse = c->CountError = 0;
    }
    struct TEnd {
        IConditionEvaluator* e;
        ~TEnd() { if (e) e->End(); }
    } end{withConditions ? Evaluator : nullptr};

    const int count = Grx->SelectedCount();
    ItemResults.assign(static_cast<size_t>(count), false);
    TProxyItems* bulk = nullptr;
    struct TRelease {
        TProxyItems*& list;
        ~TRelease() { if (list) list->FreeIfDetached(); }
    } release{bulk};

    // Without conditions, right after the groups were collected, the read
    // takes the collected runs; otherwise it asks the view again.
    if (withConditions || !ReadCollectedProperties(bulk))
        ReadSelectionAgain(bulk, withConditions);

    if (bulk) {
        if (bulk->Count() < MassInspectThreshold) {
            for (TCloneable* obj : bulk->Items)
                ReadPropertiesFromItem(static_cast<TGrxItem&>(*obj));
        } else {
            auto& first = static_cast<TGrxItem&>(*bulk->Items.front());
            ObjectInspector.NewBlock(first.ObjectIdentifier());
            ObjectInspector.PushOwnerObject(bulk);
            dynamic_cast<IInspectable&>(first).RegisterProperties(ObjectInspector);
            ObjectInspector.PopOwnerObject();
            ObjectInspector.EndBlock();
        }
    }
}

void TInspectorReader::ReadSelectionAgain(TProxyItems*& bulk, bool withConditions)
{
    const int count = Grx->SelectedCount();
    // The group and the bulk flag of the class seen last: the flag belongs
    // to the class, so its first object answers for all of them.
    const std::type_info* lastClass = nullptr;
    TItemGroup* group = nullptr;
    bool inBulk = false;
    for (int i = 0; i < count; ++i) {
        TGrxItem* item = SelectedItem(i, count);
        if (!item)
            continue;
        const std::type_info& cls = typeid(*item);
        if (!lastClass || *lastClass != cls) {
            lastClass = &cls;
            group = GetItemGroup(cls);
            auto* inspectable = dynamic_cast<IInspectable*>(item);
            inBulk = inspectable && inspectable->InspectInBulk();
        }
        if (!group || !group->Selected)
            continue;
        bool passes = true;
        if (withConditions)
            for (auto& c : Conditions)
                if (c->Enabled && c->Status == csValid && EvaluateCondition(*c, *item).Status == rsFalse)
                    passes = false;
        ItemResults[static_cast<size_t>(i)] = passes;
        if (!passes)
            continue;
        if (inBulk) {
            if (!bulk) {
                bulk = TProxyItems::Create();
                bulk->Items.reserve(static_cast<size_t>(count - i));
            }
            bulk->Items.push_back(item);
        } else {
            ReadPropertiesFromItem(*item);
        }
    }
}

void TInspectorReader::ReadDefaultProperties()
{
    ObjectInspector.NewBlock("DefaultProperties");
    if (OnFillDefaultProperties)
        OnFillDefaultProperties(ObjectInspector);
    ObjectInspector.PushOwnerObject(static_cast<TCloneable*>(nullptr));
    const std::string page = PropertyPageCaptions.Additional.empty() ? TranslateText("Πρόσθετα#Additional#")
                                                                     : PropertyPageCaptions.Additional;
    ObjectInspector.OpenPage(page);
    ObjectInspector.Open(TranslateText("Έργο"));
    FProjectTexts.Project = Project;
    TProjectTexts& texts = FProjectTexts;
    ObjectInspector.AddString(TranslateText("Όνομα"), MakeGetter<&TProjectTexts::Name>(&texts), TSetProcType{});
    ObjectInspector.AddString(TranslateText("Άνοιγμα"), MakeGetter<&TProjectTexts::OpenedOn>(&texts),
                              TSetProcType{});
    ObjectInspector.AddString(TranslateText("Αποθήκευση#Saved on#"), MakeGetter<&TProjectTexts::SavedOn>(&texts),
                              TSetProcType{});
    ObjectInspector.Close();
    ObjectInspector.ClosePage();
    ObjectInspector.PopOwnerObject();
    ObjectInspector.EndBlock();
}

void TInspectorReader::ReadPropertiesFromItem(TGrxItem& item)
{
    auto* inspectable = dynamic_cast<IInspectable*>(&item);
    ObjectInspector.NewBlock(item.ObjectIdentifier());
    ObjectInspector.PushOwnerObject(&item);
    if (inspectable)
        inspectable->RegisterProperties(ObjectInspector);
    else if (auto* drawing = dynamic_cast<TDrawingItem*>(&item))
        drawing->RegisterProperties(*FDrawingBridge);
    ObjectInspector.PopOwnerObject();
    ObjectInspector.EndBlock();
}

std::vector<TObjectSelectorEntry> TInspectorReader::ObjectSelectorEntries() const
{
    std::vector<TObjectSelectorEntry> entries;
    if (ItemGroups.size() > 1) {
        const int count = Grx ? Grx->SelectedCount() : 0;
        entries.push_back({TranslateText("Διάφορα αντικείμενα") + " (" + std::to_string(count) + ")", nullptr});
    }
    for (const auto& group : ItemGroups)
        entries.push_back({(group->ItemCount == 1 ? group->ItemSingular : group->ItemPlural) + " (" +
                               std::to_string(group->ItemCount) + ")",
                           group.get()});
    entries.push_back({TranslateText("Καμιά επιλογή"), nullptr});
    return entries;
}

void TInspectorReader::KeepItemClasses(const std::vector<const std::type_info*>& classes)
{
    if (!Grx)
        return;
    int i = 0;
    while (i < Grx->SelectedCount()) {
        TGrxItem* item = Grx->Selected(i);
        bool keep = false;
        for (const std::type_info* cls : classes)
            keep = keep || (item && typeid(*item) == *cls);
        if (keep)
            ++i;
        else
            Grx->DeselectItem(item);
    }
}

void TInspectorReader::DoKeepSelected()
{
    if (!Grx)
        return;
    std::vector<TGrxItem*> copy;
    for (int i = 0; i < Grx->SelectedCount(); ++i)
        copy.push_back(Grx->Selected(i));
    for (size_t i = 0; i < copy.size(); ++i)
        if (i < ItemResults.size() && !ItemResults[i])
            Grx->DeselectItem(copy[i]);
    Grx->SelectionChanged();
    std::erase_if(Conditions, [](const std::unique_ptr<TScriptCondition>& c) { return c->Enabled; });
    DoCollectItemGroups();
}

bool TInspectorReader::NextSubItem()
{
    if (!Grx)
        return false;
    if (Grx->SubItem() < Grx->SubItemCount() - 1)
        Grx->SetSubItem(Grx->SubItem() + 1);
    else if (Grx->SubItemWrap())
        Grx->SetSubItem(0);
    else
        return false;
    Grx->SubItemChanged();
    return true;
}

bool TInspectorReader::PrevSubItem()
{
    if (!Grx)
        return false;
    if (Grx->SubItem() > 0)
        Grx->SetSubItem(Grx->SubItem() - 1);
    else if (Grx->SubItemWrap())
        Grx->SetSubItem(Grx->SubItemCount() - 1);
    else
        return false;
    Grx->SubItemChanged();
    return true;
}

}  // namespace vialtro
