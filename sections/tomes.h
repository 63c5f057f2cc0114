#pragma once
// The crossings of two section curves: the records in a main list that
// numbers them, and four sorted indexes that give them in the order of
// their ids, of the distance along the first curve, along the second curve
// and of X. The curve's intersection search fills a set; trimming and
// splitting walk it, drop crossings that must not count and insert the
// rest as points.
#include "geometry/unique_list.h"

#include <cstdint>
#include <memory>

namespace vialtro {

class TSecPoint;
class TTomesList;

class TTomhPoint {
public:
    // A copy of the crossing (not its id or list); into clone when given.
    std::unique_ptr<TTomhPoint> CloneObject() const;
    void CloneObject(TTomhPoint& clone) const;

    TTomesList* Owner = nullptr;
    int32_t id = -1;
    double X = -98765, Y = -98765;
    int32_t inOut1 = -1;
    // Where the crossing lies on each curve: 2 at point t, 3 strictly inside
    // the segment from t - 1 to t, 1 at point t - 1.
    int32_t t1 = -1, s1 = -1, t2 = -1, s2 = -1;
    TSecPoint* p1 = nullptr;
    TSecPoint* p2 = nullptr;
    // 1 at the curve's own first point before its extension, 2 at its own
    // last point; -1 otherwise.
    int32_t akro1 = -1, akro2 = -1;
};

class TTomesList : public TObjectListOf<TTomhPoint> {
public:
    TTomesList() = default;
    explicit TTomesList(bool AOwnsTomhPoints) : TObjectListOf(AOwnsTomhPoints) {}

    bool OwnsTomhPoints() const { return OwnsObjects; }
    // Both number the record after the last id given.
    int32_t Add(TTomhPoint* ATomhPoint);
    int32_t Insert(int32_t Index, TTomhPoint* ATomhPoint);
    // A record of this list with its end marks, appended and numbered. A
    // point of another curve than the earlier records' is reported and the
    // record added all the same.
    TTomhPoint* NewTomh(double X, double Y, int32_t inOut1, int32_t t1, int32_t s1, int32_t t2, int32_t s2,
                        TSecPoint* p1, TSecPoint* p2);
    TTomhPoint* GetItemByID(int32_t Id) const;
    void SetItemByID(int32_t Id, TTomhPoint* ATomhPoint);
    // Ids start again at 0.
    void Clear() override;
    int32_t Remove(TTomhPoint* ATomhPoint);
    TTomhPoint* First() const { return GetItem(0); }
    TTomhPoint* Last() const { return GetItem(Count() - 1); }

    const void* c1 = nullptr;
    const void* c2 = nullptr;

private:
    int32_t idmax = -1;
};

// The orders of a crossing set.
inline constexpr int32_t swId = 0;
inline constexpr int32_t swCurve1 = 1;
inline constexpr int32_t swCurve2 = 2;
inline constexpr int32_t swX = 3;

class TNdxIItem : public TKeyItem {
public:
    TNdxIItem(int32_t aMainId, int32_t aKey) : mainid(aMainId), ikey(aKey) { Key = &ikey; }
    int32_t IndexedId() const override { return mainid; }
    int32_t mainid;
    int32_t ikey;
};

class TNdxRItem : public TKeyItem {
public:
    TNdxRItem(int32_t aMainId, double aKey) : mainid(aMainId), rkey(aKey) { Key = &rkey; }
    int32_t IndexedId() const override { return mainid; }
    int32_t mainid;
    double rkey;
};

class TTomes {
public:
    TTomhPoint* NewTomh(double X, double Y, int32_t inOut1, int32_t t1, int32_t s1, int32_t t2, int32_t s2,
                        TSecPoint* p1, TSecPoint* p2);
    // An existing record, numbered and indexed.
    void Add(std::unique_ptr<TTomhPoint> ATomhPoint);
    // The record's four index entries.
    void FixTomhIdx(const TTomhPoint& ATomhPoint);
    int32_t GetCount() const { return MainL.Count(); }
    // nullptr for a position or order that does not exist.
    TTomhPoint* GetTomh(int32_t index, int32_t SortWay) const;
    TTomhPoint* TomhByID(int32_t mainid) const { return MainL.GetItemByID(mainid); }
    // One step in an order, wrapping at the ends.
    TTomhPoint* NextTomh(int32_t& index, int32_t SortWay) const;
    TTomhPoint* PrevTomh(int32_t& index, int32_t SortWay) const;
    // The record after (before) a record in an order, without wrapping.
    TTomhPoint* NextTomhByID(int32_t mainid, int32_t SortWay) const;
    TTomhPoint* PrevTomhByID(int32_t mainid, int32_t SortWay) const;
    int32_t TomhPos(const TTomhPoint* ATomhPoint, int32_t SortWay) const;
    // Frees the record and drops its index entries; its former position.
    int32_t Remove(TTomhPoint* ATomhPoint);
    void Delete(int32_t index, int32_t SortWay);
    void Delete(int32_t mainid);
    void Clear();

    TTomesList MainL;
    TSortedList idNdx{ktInteger};
    TSortedList xNdx{ktReal};
    TSortedList t1Ndx{ktReal};
    TSortedList t2Ndx{ktReal};

private:
    const TSortedList* Order(int32_t SortWay) const;
    static int32_t MainId(const TKeyItem* entry);
    TTomhPoint* Step(int32_t& index, int32_t SortWay, int32_t by) const;
    TTomhPoint* Neighbour(int32_t mainid, int32_t SortWay, int32_t by) const;
};

}  // namespace vialtro
