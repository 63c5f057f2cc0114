#pragma once
// TInspectorReader: how the inspector window reads a view's selection into
// its collector. It groups the selected objects by exact class, passes each
// object the kind filter and the script conditions let through, reads
// every object as a block of its own, very large selections of a bulk kind
// through one proxied block, and the default properties when nothing is
// selected. It also gives the object selector's entries and the selection
// edits of the selector and the object filter.
#include "properties/item_group.h"
#include "properties/object_inspector.h"
#include "properties/script_condition.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class IInspectorView;
class TDrawingPropertyBridge;
class TGrxItem;
class TCloneable;
class TProject;
class TProxyItems;

// An entry of the object selector: its text and the group it keeps
// selected (none: the mixed entry and the no-selection entry).
struct TObjectSelectorEntry {
    std::string Text;
    TItemGroup* Group = nullptr;
};

class TInspectorReader {
public:
    TInspectorReader();
    ~TInspectorReader();

    // The object read in place of an object selected alone: its current
    // sub-item when it has one.
    TGrxItem* RemapSelectedItem(TGrxItem* item) const;
    TItemGroup* GetItemGroup(const std::type_info& itemClass) const;
    int GetItemGroupIndex(const std::type_info& itemClass) const;
    void DoCollectItemGroups();
    // Drops what was read from the view before: the item groups, the
    // collected selection and the merge of its objects, which may be gone
    // (a closed project). The script conditions stay.
    void Forget();
    // A merge of the selection (or the default properties) into
    // ObjectInspector; singlePage drops what is marked for multiple pages.
    void ReadProperties(bool allProperties, bool singlePage);
    std::vector<TObjectSelectorEntry> ObjectSelectorEntries() const;
    // Keeps only the selected objects of one of the classes.
    void KeepItemClasses(const std::vector<const std::type_info*>& classes);
    // Deselects the objects the last read let not through and drops the
    // enabled conditions.
    void DoKeepSelected();
    // Steps the current sub-item; true when it changed.
    bool NextSubItem();
    bool PrevSubItem();

    TObjectInspector ObjectInspector;
    std::vector<std::unique_ptr<TItemGroup>> ItemGroups;
    std::vector<std::unique_ptr<TScriptCondition>> Conditions;
    std::vector<bool> ItemResults;
    IInspectorView* Grx = nullptr;
    TProject* Project = nullptr;
    IConditionEvaluator* Evaluator = nullptr;
    std::function<void(TObjectInspector&)> OnFillDefaultProperties;
    // From this many objects of a bulk kind on, one proxied block.
    int MassInspectThreshold = 1000;

private:
    // The project texts the default properties read, bound to the project
    // of the last read.
    struct TProjectTexts {
        TProject* Project = nullptr;
        std::string Name() const;
        std::string OpenedOn() const;
        std::string SavedOn() const;
    };

    void ReadSelectedProperties();
    void ReadDefaultProperties();
    void ReadPropertiesFromItem(TGrxItem& item);
    TScriptConditionResult EvaluateCondition(TScriptCondition& condition, TGrxItem& item);
    // The selected object i of count, remapped when it is selected alone.
    TGrxItem* SelectedItem(int i, int count) const;

    // What the last DoCollectItemGroups saw, for the read that follows it
    // in the same refill (nothing can change the selection in between):
    // the selected objects as read (remapped), and their runs of one class
    // with the class's group and bulk flag. The read takes them instead of
    // asking the view and the objects again, and drops them.
    struct TCollectedRun {
        int Begin = 0, End = 0;
        TItemGroup* Group = nullptr;
        bool InBulk = false;
    };
    void DropCollected();
    // The read of the selection from the collected runs; false when they
    // do not stand for the view's selection now.
    bool ReadCollectedProperties(TProxyItems*& bulk);
    // The read of the selection asking the view and each object.
    void ReadSelectionAgain(TProxyItems*& bulk, bool withConditions);

    std::vector<TCloneable*> FCollectedItems;
    std::vector<TCollectedRun> FCollectedRuns;
    bool FCollectedFresh = false;

    TProjectTexts FProjectTexts;
    // The accessors of the drawing items read last.
    std::unique_ptr<TDrawingPropertyBridge> FDrawingBridge;
};

}  // namespace vialtro
