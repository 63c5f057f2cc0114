#pragma once
// The points of section curves and areas: one vertex in section coordinates
// (X across the road, smaller on the left; Y the elevation) with the codes
// of its curve, its side of the axis and the marks the computation puts on
// it. A plain point, a circle (a point with a radius) and an arc (radius,
// centre and end point). The points of a curve live in a TSecPointList,
// which owns them and remembers the curve's own first and last point while
// the curve is extended for trimming. A point draws nothing itself: its
// curve draws it.
#include "geometry/section_constants.h"
#include "geometry/unique_list.h"
#include "graphics/grx_item.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace vialtro {

class TSecPoint;
class TSecPointList;

// The value of an unset coordinate, and the marker of the newer point
// record.
inline constexpr double SecPointUnset = -98765;
inline constexpr int32_t SecPointRecordMarker = -98765;

// Point kinds.
inline constexpr int32_t spPoint = 1;
inline constexpr int32_t spCircle = 2;
inline constexpr int32_t spArc = 3;

// Sides of the axis.
inline constexpr int32_t sdLeft = 1;
inline constexpr int32_t sdRight = 2;
inline constexpr int32_t sdCentre = 3;

// The typical-section element that generated a point: carriageway, level,
// module and point ids. OdoId -1 is no link; OdoId = LvlId = -4 names slope
// PntId of slope set ModId, OdoId = LvlId = -3 slope PntId of the lining of
// carriageway ModId.
// The typical sections name their references between points with the same
// record.
struct TTypPointRec : TRefRec {
    int32_t PntId = -1;
    friend bool operator==(const TTypPointRec& a, const TTypPointRec& b)
    {
        return a.OdoId == b.OdoId && a.LvlId == b.LvlId && a.ModId == b.ModId && a.PntId == b.PntId;
    }
};

// The codes of a curve that its new points take.
struct RSecPointCodes {
    int32_t fCode = 0;
    int32_t eCode = 0;
    int32_t eId = -1;
    int32_t Klados = -1;
    int32_t Road = 0;
};

// What a point asks of its owner: a section curve hands out its codes and
// its point list; areas and other owners do not.
class TSecPointOwner {
public:
    virtual ~TSecPointOwner() = default;
    // The codes for a new point; false when the owner hands out none.
    virtual bool NewPointCodes(RSecPointCodes& codes) const = 0;
    // The list a point's position is counted in; nullptr for none.
    virtual const TSecPointList* IndexedPoints() const = 0;
};

class TSecPoint : public TBoundedGrxItem {
public:
    explicit TSecPoint(TCloneable* aOwner = nullptr);
    // The same, for an owner known as the source of the codes and as a
    // drawable item (either may be nullptr).
    TSecPoint(TCloneable* aOwner, const TSecPointOwner* source, TGrxItem* ownerItem);
    // Plain points come from a pool of blocks (TBlockPool), so that the
    // lines a section computation makes and drops point by point, and the
    // millions of points a project reads on several threads at once, cost
    // no trip through the allocator (circles and arcs, of other sizes, do).
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    double X() const { return _X; }
    double Y() const { return _Y; }
    bool PenUp() const { return _PenUp; }
    int32_t Typos() const { return _Typos; }
    // The coordinate stored, the owner's limits marked invalid.
    void SetX(double aX);
    void SetY(double aY);
    void SetPenUp(bool value) { _PenUp = value; }

    // The geometry to t through its setters (nothing for nullptr).
    virtual void CopyXY(TSecPoint* t) const;
    // Every attribute but the geometry and the kind.
    void CopyProperties(TSecPoint* t) const;
    // The 1-based position in the owner curve's point list; 0 outside a
    // curve.
    int32_t GetIndex() const;

    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Cross section point"; }
    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    // The fields of the record as they lie in it, and back from the size
    // bytes a record held (the base's part: the limits marked invalid).
    static constexpr int MostFieldBytes = 69 + 5 * 8;
    uint8_t* PutFields(uint8_t* at) const;
    void GetFields(const uint8_t* bytes, int size);

    // The flags and codes first, behind the base's flags, then the reals:
    // a set holds millions of points, and so they take no padding.
    bool _PenUp = false;
    TTypPointRec TypPointRec;
    int32_t fCode = 0;
    int32_t eCode = 0;
    int32_t eId = -1;
    int32_t Side = sdCentre;
    int32_t Klados = -1;
    int32_t Road = 0;
    int32_t FytFlag = -1;
    TDimSet DimSet = 0;
    int32_t IsWhat = -1;
    int32_t IsWhatSide = -1;
    int32_t Tomh = -1;
    int32_t InOut = 0;
    bool isNew = false;
    double _X = SecPointUnset;
    double _Y = SecPointUnset;
    double DistF = 0;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // Kind, position through the setters, then the attributes.
    void AssignTo(TCloneable& clone) const override;
    // The kind's own geometry after the sixteen common fields: its count
    // of doubles, them, and those a record held stored back (the first
    // `count`, through the setters).
    virtual int ExtraCount() const { return 0; }
    virtual void GetExtra(double* v) const {}
    virtual void SetExtra(const double* v, int count) {}
    void Invalidate();

    int32_t _Typos = spPoint;

private:
    // The owner as a drawable item, as made.
    TGrxItem* FOwnerItem = nullptr;
};

class TSecCircle : public TSecPoint {
public:
    explicit TSecCircle(TCloneable* aOwner = nullptr);
    TSecCircle(TCloneable* aOwner, const TSecPointOwner* source, TGrxItem* ownerItem);
    double r() const { return _R; }
    // Stores the absolute value.
    void Setr(double value);

    void CopyXY(TSecPoint* t) const override;
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Cross section circle"; }

    double _R = 0;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
    int ExtraCount() const override;
    void GetExtra(double* v) const override;
    void SetExtra(const double* v, int count) override;
};

class TSecArc : public TSecPoint {
public:
    explicit TSecArc(TCloneable* aOwner = nullptr);
    TSecArc(TCloneable* aOwner, const TSecPointOwner* source, TGrxItem* ownerItem);
    double r() const { return _R; }
    double xk() const { return _Xk; }
    double yk() const { return _Yk; }
    double xt() const { return _Xt; }
    double yt() const { return _Yt; }
    // The radius keeps its sign.
    void Setr(double value);
    void Setxk(double value);
    void Setyk(double value);
    void Setxt(double value);
    void Setyt(double value);

    void CopyXY(TSecPoint* t) const override;
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Cross section arc"; }

    double _R = 0, _Xk = 0, _Yk = 0, _Xt = 0, _Yt = 0;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
    int ExtraCount() const override;
    void GetExtra(double* v) const override;
    void SetExtra(const double* v, int count) override;
};

// The kind bits of circles and arcs (their classes, whatever the stored
// kind says), and the point as one when it is one: a bit test instead of
// a cast, for the loops over every point of a line.
inline constexpr uint32_t ckSecCircle = 1u << 9;
inline constexpr uint32_t ckSecArc = 1u << 10;
inline TSecCircle* AsCircle(TSecPoint* p) { return p && p->HasKind(ckSecCircle) ? static_cast<TSecCircle*>(p) : nullptr; }
inline const TSecCircle* AsCircle(const TSecPoint* p)
{
    return p && p->HasKind(ckSecCircle) ? static_cast<const TSecCircle*>(p) : nullptr;
}
inline TSecArc* AsArc(TSecPoint* p) { return p && p->HasKind(ckSecArc) ? static_cast<TSecArc*>(p) : nullptr; }
inline const TSecArc* AsArc(const TSecPoint* p)
{
    return p && p->HasKind(ckSecArc) ? static_cast<const TSecArc*>(p) : nullptr;
}

// A new point of the stored kind (1, 2, 3); nullptr for any other kind.
std::unique_ptr<TSecPoint> NewSecPointOfKind(int32_t kind, TCloneable* aOwner);
std::unique_ptr<TSecPoint> NewSecPointOfKind(int32_t kind, TCloneable* aOwner, const TSecPointOwner* source,
                                             TGrxItem* ownerItem);

// One point of a curve or area as it follows the owner's record: a record
// of its kind and the point's own record inside.
void SaveSecPointRecord(TStream& St, const TSecPoint& p);
// The next point record: make (kind) gives a new point of the kind, or
// nullptr to skip the record, and the point reads itself. False when no
// record was there.
bool ReadSecPointRecord(TStream& St, const std::function<TSecPoint*(int32_t kind)>& make);

// The points of a curve or area. OrgFirst and OrgLast, never owned, are the
// curve's own first and last point while it is extended; a point leaving
// the list is forgotten as either.
class TSecPointList : public TObjectListOf<TSecPoint> {
public:
    TSecPointList() = default;
    explicit TSecPointList(bool AOwnsSecPoints) : TObjectListOf(AOwnsSecPoints) {}

    bool OwnsSecPoints() const { return OwnsObjects; }
    void SetOwnsSecPoints(bool value) { OwnsObjects = value; }

    int32_t Add(TSecPoint* ASecPoint);
    int32_t Add(std::unique_ptr<TSecPoint> point) { return Add(point.release()); }
    // Before Index; appended when Index is negative or not below the count.
    void Insert(int32_t Index, TSecPoint* ASecPoint);
    // The former index, -1 when the list does not hold the point.
    int32_t Remove(TSecPoint* ASecPoint);
    // Removed without being freed: the caller's.
    using TObjectListOf::Extract;
    std::unique_ptr<TSecPoint> Extract(TSecPoint* Item);
    void Clear() override;
    TSecPoint* First() const { return GetItem(0); }
    TSecPoint* Last() const { return GetItem(Count() - 1); }
    // The first point at or after AStartAt of class C (AExact) or derived
    // from it; -1 when none.
    template <class C>
    int32_t FindInstanceOf(bool AExact, int32_t AStartAt) const
    {
        for (int32_t i = std::max(AStartAt, 0); i < Count(); ++i) {
            const TSecPoint* p = GetItem(i);
            if (AExact ? typeid(*p) == typeid(C) : dynamic_cast<const C*>(p) != nullptr)
                return i;
        }
        return -1;
    }

    TSecPoint* OrgFirst = nullptr;
    TSecPoint* OrgLast = nullptr;

protected:
    void Removing(TSecPoint* item) override;
};

// Hands Expand the corners that bound each point of a list: a plain point
// itself, a circle or an arc the box of its whole circle.
template <class F>
void ForEachLimitCorner(const TSecPointList& Points, F&& Expand)
{
    for (const TSecPoint* p : Points) {
        if (const auto* a = AsArc(p)) {
            const double r = a->r() < 0 ? -a->r() : a->r();
            Expand(a->xk() - r, a->yk() - r);
            Expand(a->xk() + r, a->yk() + r);
        } else if (const auto* c = AsCircle(p)) {
            Expand(c->X() - c->r(), c->Y() - c->r());
            Expand(c->X() + c->r(), c->Y() + c->r());
        } else
            Expand(p->X(), p->Y());
    }
}

}  // namespace vialtro
