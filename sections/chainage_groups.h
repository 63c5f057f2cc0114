#pragma once
// Chainage groups of a section set: chainage ranges, each with one typical
// section and the carriageway and slope choices that apply in it on each
// side in fill and in cut. The set keeps them in its block; the groups form
// derives, edits and applies them.
//
// Stored, the list is a header record (key kind int32, tolerance float64,
// count int32) and one record per group: the two chainages, the typical
// id, the twelve default ids, then the two states and the two-branch flag
// as one byte.
#include "core/stream.h"
#include "geometry/unique_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace vialtro {

class TXThGroupItem : public TKeyItem {
public:
    TXThGroupItem() { Key = &XThStart; }

    std::string_view ClassName() const override { return "TXThGroupItem"; }
    // True when both chainages agree within 0.001 m and the typical, the
    // outer carriageways, the slopes and the branch flag (with two
    // branches, the inner carriageways too) are the same; the states are
    // not looked at.
    bool IsSame(const TXThGroupItem& other) const;
    // Every field copied into target (a new group when none) and returned.
    TXThGroupItem* clone(TXThGroupItem* target = nullptr) const;
    // One group record; false when none was there.
    bool LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

    double XThStart = -1.0;
    double XThEnd = -1.0;
    int32_t TypId = -1;
    int32_t StateL = -1;
    int32_t StateR = -1;
    int32_t DefOdosEL = -1;
    int32_t DefOdosER = -1;
    int32_t DefOdosOL = -1;
    int32_t DefOdosOR = -1;
    int32_t DefOdosELes = -1;
    int32_t DefOdosERes = -1;
    int32_t DefOdosOLes = -1;
    int32_t DefOdosORes = -1;
    int32_t DefPranOrygL = -1;
    int32_t DefPranEpixL = -1;
    int32_t DefPranOrygR = -1;
    int32_t DefPranEpixR = -1;
    bool DyoKladoi = false;
};

// Reads the header record of a group list or layer table: key kind,
// tolerance and count. A record that ends before the count reads a count
// of 0; a key kind outside 0..2 or a count past what the stream still
// holds (at least minRecord bytes a record) gives false.
bool ReadSortedListHeader(TStream& St, int32_t& keyType, double& epsilon, int32_t& count, int32_t minRecord);
void WriteSortedListHeader(TStream& St, int32_t keyType, double epsilon, int32_t count);

// A group list or layer table read whole: the header, then its count of
// records, each into an item newItem makes. A count of 0 leaves the list as
// it was; false when the header or a record cannot be read.
bool LoadSortedListRecords(TSortedList& list, TStream& St, double& epsilon,
                           const std::function<std::unique_ptr<TKeyItem>()>& newItem);
// The header, then every item's record in list order.
void SaveSortedListRecords(const TSortedList& list, TStream& St, double epsilon);

// The owning list of groups in key order (the first chainage). Insertion
// puts a group after those whose key equals its own within the base's
// tolerance; myEpsilon is the list's own tolerance for mySort.
class TXThGroupList : public TSortedList {
public:
    explicit TXThGroupList(int32_t aKeyType = ktReal) : TSortedList(aKeyType) {}

    int32_t Add(std::unique_ptr<TXThGroupItem> item) { return TSortedList::Add(std::unique_ptr<TKeyItem>(item.release())); }
    // The index is not used: the group goes to its key's place.
    int32_t Insert(int32_t, std::unique_ptr<TXThGroupItem> item) { return Add(std::move(item)); }
    // nullptr outside 0..Count()-1.
    TXThGroupItem* Group(int32_t index) const { return static_cast<TXThGroupItem*>(GetItem(index)); }
    // target (a new list of the same key kind when none) emptied and
    // filled with clones of every group, in order.
    TXThGroupList* Clone(TXThGroupList* target) const;
    std::unique_ptr<TXThGroupList> Clone() const;
    // -1, 0 or 1 by the key kind: reals equal within myEpsilon (within a
    // relative same-value test when myEpsilon is 0).
    int myCompare(const TItemKey& a, const TItemKey& b) const;
    // Stable ascending sort by myCompare.
    void mySort();
    // Header and groups; false, the list as it was up to the failing
    // group, where the records cannot be followed. A count of 0 leaves
    // the list as it was.
    bool LoadFromStream(TStream& St, const void* aOwner = nullptr);
    void SaveToStream(TStream& St) const;
    // Whether both lists write the same records.
    bool SavesAs(const TXThGroupList& other) const;

    double myEpsilon = 0.0;

private:
    // Only groups go in, through the owning Insert above.
    using TSortedList::Insert;
};

}  // namespace vialtro
