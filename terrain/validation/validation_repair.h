#pragma once
// What the validation window decides and does with the findings of the last
// validation (ValidationData): the system actions it takes by itself (erase
// broken items, drop repeated line vertices, merge coincident points), the
// texts of items and findings, the closed-item statistics, the preview of
// every action and the repair that applies them to the terrain.
//
// The window holds one TValidationRepair per showing; the automatic repair
// (after a failed triangulation of a drawn terrain) runs it without a
// window through SetUpAll and Repair.

#include "terrain/validation/validate_terrain.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TTerrain;

// The user's choice for an item.
inline constexpr int32_t usrNone = 0;
inline constexpr int32_t usrDelete = 1;
inline constexpr int32_t usrEnable = 2;
inline constexpr int32_t usrDisable = 3;

// The action the repair decides by itself.
inline constexpr int32_t sysNone = 0;
inline constexpr int32_t sysErase = 1;
inline constexpr int32_t sysRemove = 2;
inline constexpr int32_t sysMerge1 = 3;
inline constexpr int32_t sysMerge2 = 4;

// The grammatical forms of an item phrase.
enum class TPhraseForm { Nominative, Accusative, Locative };

// One row of the action preview: a general or user row, or an indented
// system row under its group.
struct TRepairActionRow {
    std::string Object;
    std::string Action;
    bool System = false;
};

class TValidationRepair {
public:
    explicit TValidationRepair(TTerrain& AGround) : Ground(AGround) {}

    TTerrain& Ground;
    // What the set-up found.
    bool RelinkRequired = false;
    bool MergeSetUp = false;
    // The window's check boxes "Επανασύνθεση" and "Συγχώνευση".
    bool RelinkChecked = false;
    bool MergeChecked = false;

    // Resets every record's view flag and system action and decides the
    // erasures; clears the two set-up flags.
    void ProcessLists();
    // The removal and merge set-up of one finding of the item (Key, Class).
    void SetUpFinding(const tnTEvent& Event, int64_t Key, int32_t Class);
    // The check boxes' default state from the set-up flags.
    void SetDefaultChecks();
    // ProcessLists, the set-up of every listed finding in tree order
    // (structure, excepted, geometry), then the default checks.
    void SetUpAll();

    bool HasActionSys(int32_t ActionSys) const;
    bool HasAction(int32_t Action, int32_t ActionSys) const;
    // Whether the item named by (Key, Class) has an action; false for none.
    bool NamedHasAction(int64_t Key, int32_t Class) const;
    // The item has an action or every finding names an item that has one.
    bool IsClosed(const tnTRecord& Record) const;
    // The Completed counters and the statistics texts of every kind.
    void UpdateStatistics();

    // ---- texts ----
    std::string ClassString(int64_t Key, int32_t Class, TPhraseForm Form) const;
    // The object column: a line item by its record index.
    std::string ItemString(int64_t Index, int32_t Class) const;
    // The selected-item box: a line item by its key.
    std::string ItemText(int64_t Key, int32_t Class) const;
    std::string ErrorMessage(const tnTEvent& Event) const;
    // "E3318 : Ταυτίζεται με το σημείο 17".
    std::string FindingText(const tnTEvent& Event) const;
    // The tree state image of a finding: 4 resolved, else 1, 2 or 3 by code.
    int32_t FindingImage(const tnTEvent& Event) const;

    // The preview, in the order of the repair.
    std::vector<TRepairActionRow> ActionList() const;

    // Applies everything: Relink, ReorderVertices, Merge, user actions, then
    // the deletion pass. No undo is recorded.
    void Repair();
    void Relink();
    void ReorderVertices();
    void Merge();

    // The final target of a merged point: its chain of merges followed to
    // the end, stopping at a repeat.
    int32_t MergeTarget(int32_t Point) const;
    // The terrain line kind of a line item's record (-1 outside).
    int32_t LineKind(int64_t Key, int32_t Class) const;
};

// The first character in upper case (Latin and Greek).
std::string UpperFirst(const std::string& Text);

}  // namespace vialtro
