#pragma once
// The station index through which a cross-section set owns its sections:
// one entry per section in station order, with the section's id, name and
// station and the section itself. And the join order of a composite
// section: per joined road, the section of that road it joins.
#include "geometry/unique_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TDiatomh;
class TStream;
class TSplitterItem;

// Two sections of a set never lie closer than this.
inline constexpr double StationTolerance = 0.0005;

class TIndexItem : public TRootKeyId {
public:
    explicit TIndexItem(TCloneable* aOwner = nullptr) : TRootKeyId(aOwner) { Key = &KmAA; }
    ~TIndexItem() override;

    // The station plus the road's start chainage.
    double GetKmPos() const;
    void SetKmAAByKmPos(double aKmPos);
    // The entry a set without sections holds, at the station -1e10: no
    // section of the road.
    bool IsPlaceholder() const { return KmAA <= -1e10; }
    // One entry record; a station below -1e10 is raised to it. False when
    // no record could be read.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    std::string Name = "??";
    double KmAA = -1e10;
    double NewKmAA = 0;
    // The section, owned by the entry.
    std::unique_ptr<TDiatomh> Diatomh;
    bool Checked = false;
};

class TSecIndexList : public TObjectListOf<TIndexItem> {
public:
    explicit TSecIndexList(TCloneable* aOwner = nullptr) : Owner(aOwner) {}
    TSecIndexList(bool AOwnsObjects, TCloneable* aOwner) : TObjectListOf(AOwnsObjects), Owner(aOwner) {}

    // A new entry at its station with the next id; nullptr when another
    // lies within 0.0005.
    TIndexItem* NewItem(const std::string& aName, double aKmAA);
    // An entry at its chainage with the next id; -1, not added, when one
    // lies at the same chainage.
    int32_t Add(TIndexItem* AObject);
    int32_t Insert(int32_t, TIndexItem* AObject) { return Add(AObject); }
    void SetItem(int32_t Index, TIndexItem* AObject) override;
    // The entry at a new station, in station order again; false when
    // another entry lies within 0.0005 of it.
    bool MoveTo(TIndexItem* entry, double aKmAA);

    int32_t idExist(int32_t aval) const;
    // Case counts.
    int32_t IndexOfName(const std::string& aName) const;
    int32_t IndexOfAxisXY(double xAxis, double yAxis, double myEpsilon) const;
    // The first entry within myEpsilon of the station; -1 when none. Found
    // by bisection, with the answer of a scan from the first entry.
    int32_t KmAAExist(double aval, double myEpsilon) const;
    int32_t KmPosExist(double aval, double myEpsilon) const;
    // Where a chainage goes: the first entry whose station is not below it.
    int32_t FindKmPos(double aval) const;
    // Sorted by chainage.
    void SortByKmPos();
    // The chainages of the first and the last section, the placeholder
    // left out; the set's start for both when there is none.
    void ChainageRange(double& First, double& Last) const;
    void Clear() override;
    // The entries of the index block, appended as they come, ids fixed
    // after; the entries read.
    int32_t LoadEntries(TStream& St);
    void SaveEntries(TStream& St) const;

    int32_t idMax = 0;
    TCloneable* Owner;

private:
    double StartKilometer() const;
    // The first position from which a scan for stations around aval can
    // start without missing one.
    int32_t ScanStart(double aval) const;
};

int CompareIndexItemsByKmPos(const TIndexItem& a, const TIndexItem& b);
int CompareSplittersByX(const TSplitterItem& a, const TSplitterItem& b);

// A road of a composite section and the section of it that is joined.
class TDiatJoinOrderItem : public TSUKeyItem {
public:
    TDiatJoinOrderItem()
    {
        sKey = &Order;
        uKey = &RoadId;
    }
    std::string_view ClassName() const override { return "TDiatJoinOrderItem"; }
    void CopyTo(TDiatJoinOrderItem& cln) const;
    // The axis position of the linked section in the main road's frame.
    double XAxis() const;
    bool LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

    bool Valid = true;
    int32_t RoadId = -1;
    int32_t DiaId = -1;
    TDiatomh* Diatomh = nullptr;  // not owned, not stored
    int32_t Order = -1;
};

int CompareJoinItemsByAxisX(const TDiatJoinOrderItem* a, const TDiatJoinOrderItem* b);

class TDiatJoinOrder {
public:
    TDiatJoinOrder();

    // nullptr when the road has a link already.
    TDiatJoinOrderItem* AddDiat(int32_t aRoadId, int32_t aDiaId, TDiatomh* aDiat, int32_t aOrder);
    TDiatJoinOrderItem* AddRoad(int32_t aRoadId, int32_t aOrder);
    void Clear();
    void DelDiat(TDiatJoinOrderItem* aItem);
    void CopyTo(TDiatJoinOrder& cln) const;
    // Every link takes the order of its road in orgDiat, 1000 for a road
    // orgDiat lacks; then sorted.
    void SortSameAs(const TDiatJoinOrder& orgDiat);
    TDiatomh* DiatByOrder(int32_t order) const;
    int32_t OrderOfDiat(const TDiatomh* aDia) const;
    TDiatJoinOrderItem* DiatRec(int32_t order) const;
    TDiatomh* DiatByRoadId(int32_t rId) const;
    TDiatJoinOrderItem* DiatRecByX(int32_t order) const;
    void SortX();
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    bool OneTex = true;
    bool WithOrder = true;
    TObjectListOf<TDiatJoinOrderItem> xDiat{false};
    std::unique_ptr<TSUList> Diat;

private:
    static std::unique_ptr<TSUList> NewLinks();
};

// A stretch of ground of the bench computation.
struct TAnabObj {
    double fx = 0, fy = 0, lx = 0, ly = 0;
    bool Mergable = true;
};

}  // namespace vialtro
