#pragma once
// A typical point: one vertex of a module, or the axis of a level. It holds
// a recipe (its Kind, values and their sources) that places it relative to
// earlier points at every station; X and Y keep the last place computed.
// Points refer to other points, to levels' axes and (from section points)
// to slope steps through records of ids, never through addresses, so that
// references survive cloning, saving and copying.
#include "geometry/section_constants.h"
#include "sections/sec_point.h"
#include "sections/typ_root.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TStream;
class TTypikhLookup;
class TTypKlish;
class TTypLevel;
class TTypModule;
class TTypOdostrosia;

// TTypPointRec (sections/sec_point.h), the record a section point keeps of
// the element that generated it, is a reference to a part of a typical
// section: a module point (carriageway,
// level, module, point id not 0), a level's axis (carriageway, level, -1,
// 0), a step of a slope set (-4, -4, set id, index), a step of a
// carriageway's lining (-3, -3, carriageway id, index), or nothing (an
// OdoId of -1, whatever the rest holds).

inline constexpr int32_t TypRecSlopeSet = -4;
inline constexpr int32_t TypRecLining = -3;
// Written in place of an older record's dimension kind.
inline constexpr int32_t TypDimSetMarker = -98765;
// The coordinates of a typical point that has no place.
inline constexpr double TypNoPlace = 1e9;

bool SameTypPointRec(const TTypPointRec& a, const TTypPointRec& b);

// The dimension marks of an older record's dimension kind and place.
TDimSet DimSetFromOldForm(int32_t dimKind, int32_t dimPlace);

class TTypPoint : public TTypRoot {
public:
    explicit TTypPoint(TCloneable* aOwner = nullptr);

    TTypPointRec DxPointRec, DyPointRec, KlishPointRec, Klish2PointRec, MhkosPointRec, SegPointRec;
    int32_t OdostrId = -1;
    int32_t LevelId = -1;
    int32_t ModuleId = -1;
    double X = 0;
    double Y = 0;
    TDimSet DimSet = 0;
    int32_t IsWhat = 0;
    // 0 offset and height, 1 offset and slope, 2 height and slope, 3 length
    // and slope, 4 slope to a segment, 5 two slopes.
    int32_t Kind = 0;
    double Dx = 0;
    double Dy = 0;
    double Mhkos = 0;
    double Klish = 0;
    double Klish2 = 0;
    double SegDx = 0;
    int32_t DxF = 0, DyF = 0, MhkosF = 0, KlishF = 0;
    int32_t DXCalcCode = 0, DYCalcCode = 0, KlishCalcCode = 0, MhkosCalcCode = 0;
    // Compared, neither stored nor copied.
    bool CanChange = true;

    // The place from the owner chain: a level's axis, a module's point, or
    // nowhere (-1, -1, -1).
    void Update();
    bool Undoable() const override { return true; }

    // The typical section that owns the point; nullptr outside one.
    TTypikhLookup* Typikh() const;
    TTypOdostrosia* Odostr() const;
    TTypLevel* Level() const;
    TTypModule* Module() const;
    void SetOdostr(const TTypOdostrosia* o);
    void SetLevel(const TTypLevel* l);
    void SetModule(const TTypModule* m);

    // The references resolved in the point's typical section.
    TTypPoint* DxPoint() const { return Resolve(DxPointRec); }
    TTypPoint* DyPoint() const { return Resolve(DyPointRec); }
    TTypPoint* KlishPoint() const { return Resolve(KlishPointRec); }
    TTypPoint* Klish2Point() const { return Resolve(Klish2PointRec); }
    TTypPoint* MhkosPoint() const { return Resolve(MhkosPointRec); }
    TTypPoint* SegPoint() const { return Resolve(SegPointRec); }
    TTypPoint* Resolve(const TTypPointRec& r) const;

    // The definition onto a point that has its place already: references
    // carried through the points they designate (empty when they resolve
    // to nothing), id included; the target's place and CanChange stay.
    void CopyTo(TTypPoint* tPnt) const;
    // Every stored field unchanged, references as they are.
    void CopyRecsOnlyTo(TTypPoint* tPnt) const;
    void MakeRecsNil();

    bool IsSameWith(const TTypPoint* aVal) const;
    bool isSameDx(const TTypPoint& aVal) const;
    bool isSameDy(const TTypPoint& aVal) const;
    bool isSameKlish(const TTypPoint& aVal) const;
    bool isSameKlish2(const TTypPoint& aVal) const;
    bool isSameMhkos(const TTypPoint& aVal) const;
    bool isSameSeg(const TTypPoint& aVal) const;
    // The same definition to accuracy decimals (the point editor's test).
    bool SameDefinition(const TTypPoint& other, int32_t accuracy) const;

    // Older records (dimension kind and place in place of the marker and
    // the set) are read; the newer form is written.
    // False when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // The definition's values, the id, the drawn place and the marks.
    void CopyValuesTo(TTypPoint& t) const;
};

// The point a record refers to in typ; nullptr for an empty record, a step
// record, without a typical section, or when a step of the chain finds
// nothing.
TTypPoint* ResolveTypPointRef(const TTypPointRec& r, const TTypikhLookup* typ);
// The record that refers to p; the empty record for nullptr.
void SetTypPointRef(const TTypPoint* p, TTypPointRec& r);
// The slope step of a slope set or of a lining a record refers to; nullptr
// for an index outside the table's count.
TTypKlish* ResolveTypKlishRef(const TTypPointRec& r, const TTypikhLookup* typ);
bool RecRefersToPoint(const TTypPointRec& r, const TTypPoint& p);
// Both present, at the same place with the same id.
bool SameTypPointRef(const TTypPoint* a, const TTypPoint* b);
// The text that names a point in messages.
std::string TypPointCaption(const TTypPoint* p);

}  // namespace vialtro
