#include "sections/tomes.h"

#include "core/log.h"
#include "sections/sec_point.h"

#include <cmath>

namespace vialtro {

std::unique_ptr<TTomhPoint> TTomhPoint::CloneObject() const
{
    auto clone = std::make_unique<TTomhPoint>();
    CloneObject(*clone);
    return clone;
}

void TTomhPoint::CloneObject(TTomhPoint& clone) const
{
    clone.X = X;
    clone.Y = Y;
    clone.t1 = t1;
    clone.t2 = t2;
    clone.s1 = s1;
    clone.s2 = s2;
    clone.p1 = p1;
    clone.p2 = p2;
    clone.inOut1 = inOut1;
    clone.akro1 = akro1;
    clone.akro2 = akro2;
}

// TTomesList

int32_t TTomesList::Add(TTomhPoint* ATomhPoint) { return Insert(-1, ATomhPoint); }

int32_t TTomesList::Insert(int32_t Index, TTomhPoint* ATomhPoint)
{
    if (!ATomhPoint)
        return -1;
    const int32_t at = Index < 0 || Index >= Count() ? Count() : Index;
    InsertAt(at, ATomhPoint);
    ATomhPoint->id = ++idmax;
    return at;
}

namespace {

// The end mark of a crossing on its curve.
int32_t EndMark(const TSecPoint* p, int32_t s)
{
    const auto* owner = p ? dynamic_cast<const TSecPointOwner*>(p->Owner) : nullptr;
    const TSecPointList* points = owner ? owner->IndexedPoints() : nullptr;
    if (!points || !points->OrgFirst || s == 3)
        return -1;
    if (p == points->OrgFirst)
        return 1;
    return p == points->OrgLast ? 2 : -1;
}

}  // namespace

TTomhPoint* TTomesList::NewTomh(double X, double Y, int32_t inOut1, int32_t t1, int32_t s1, int32_t t2, int32_t s2,
                                TSecPoint* p1, TSecPoint* p2)
{
    auto t = std::make_unique<TTomhPoint>();
    t->Owner = this;
    t->X = X;
    t->Y = Y;
    t->inOut1 = inOut1;
    t->t1 = t1;
    t->s1 = s1;
    t->t2 = t2;
    t->s2 = s2;
    t->p1 = p1;
    t->p2 = p2;
    const void* curve1 = p1 ? p1->Owner : nullptr;
    const void* curve2 = p2 ? p2->Owner : nullptr;
    // A crossing whose points lie on other lines than the list's is a
    // fault of its caller, noted in the log (this runs inside a section's
    // computation, on a worker of a pass).
    if (c1 && c1 != curve1)
        LogLine("Invalid interception reference. Curve 1");
    c1 = curve1;
    if (c2 && c2 != curve2)
        LogLine("Invalid interception reference. Curve 2");
    c2 = curve2;
    t->akro1 = EndMark(p1, s1);
    t->akro2 = EndMark(p2, s2);
    TTomhPoint* raw = t.release();
    Add(raw);
    return raw;
}

TTomhPoint* TTomesList::GetItemByID(int32_t Id) const
{
    for (TTomhPoint* t : FItems)
        if (t->id == Id)
            return t;
    return nullptr;
}

void TTomesList::SetItemByID(int32_t Id, TTomhPoint* ATomhPoint)
{
    for (int32_t i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->id == Id) {
            SetItem(i, ATomhPoint);
            return;
        }
}

void TTomesList::Clear()
{
    TObjectListOf::Clear();
    idmax = -1;
}

int32_t TTomesList::Remove(TTomhPoint* ATomhPoint)
{
    const int32_t at = IndexOf(ATomhPoint);
    if (at >= 0)
        Delete(at);
    return at;
}

// TTomes

namespace {

// The distance along a curve from its first point to the crossing.
double AlongCurve(const TTomhPoint& t, const TSecPoint* p, int32_t index)
{
    if (index <= 0 || !p)
        return 0;
    const auto* owner = dynamic_cast<const TSecPointOwner*>(p->Owner);
    const TSecPointList* points = owner ? owner->IndexedPoints() : nullptr;
    const TSecPoint* before = points ? points->GetItem(index - 1) : nullptr;
    if (!before)
        return 0;
    return before->DistF + std::hypot(t.X - before->X(), t.Y - before->Y());
}

}  // namespace

TTomhPoint* TTomes::NewTomh(double X, double Y, int32_t inOut1, int32_t t1, int32_t s1, int32_t t2, int32_t s2,
                            TSecPoint* p1, TSecPoint* p2)
{
    TTomhPoint* t = MainL.NewTomh(X, Y, inOut1, t1, s1, t2, s2, p1, p2);
    FixTomhIdx(*t);
    return t;
}

void TTomes::Add(std::unique_ptr<TTomhPoint> ATomhPoint)
{
    if (!ATomhPoint)
        return;
    TTomhPoint* t = ATomhPoint.release();
    MainL.Add(t);
    FixTomhIdx(*t);
}

void TTomes::FixTomhIdx(const TTomhPoint& t)
{
    idNdx.Add(std::make_unique<TNdxIItem>(t.id, t.id));
    xNdx.Add(std::make_unique<TNdxRItem>(t.id, t.X));
    t1Ndx.Add(std::make_unique<TNdxRItem>(t.id, AlongCurve(t, t.p1, t.t1)));
    t2Ndx.Add(std::make_unique<TNdxRItem>(t.id, AlongCurve(t, t.p2, t.t2)));
}

const TSortedList* TTomes::Order(int32_t SortWay) const
{
    switch (SortWay) {
    case swId: return &idNdx;
    case swCurve1: return &t1Ndx;
    case swCurve2: return &t2Ndx;
    case swX: return &xNdx;
    default: return nullptr;
    }
}

int32_t TTomes::MainId(const TKeyItem* entry)
{
    return entry ? entry->IndexedId() : -1;
}

TTomhPoint* TTomes::GetTomh(int32_t index, int32_t SortWay) const
{
    const TSortedList* order = Order(SortWay);
    const TKeyItem* entry = order ? order->GetItem(index) : nullptr;
    return entry ? MainL.GetItemByID(MainId(entry)) : nullptr;
}

TTomhPoint* TTomes::Step(int32_t& index, int32_t SortWay, int32_t by) const
{
    const TSortedList* order = Order(SortWay);
    if (!order || order->Count() == 0)
        return nullptr;
    const int32_t n = order->Count();
    index += by;
    if (index >= n)
        index = 0;
    else if (index < 0)
        index = n - 1;
    return GetTomh(index, SortWay);
}

TTomhPoint* TTomes::NextTomh(int32_t& index, int32_t SortWay) const { return Step(index, SortWay, 1); }

TTomhPoint* TTomes::PrevTomh(int32_t& index, int32_t SortWay) const { return Step(index, SortWay, -1); }

TTomhPoint* TTomes::Neighbour(int32_t mainid, int32_t SortWay, int32_t by) const
{
    const TTomhPoint* t = TomhByID(mainid);
    const int32_t at = t ? TomhPos(t, SortWay) : -1;
    return at < 0 ? nullptr : GetTomh(at + by, SortWay);
}

TTomhPoint* TTomes::NextTomhByID(int32_t mainid, int32_t SortWay) const { return Neighbour(mainid, SortWay, 1); }

TTomhPoint* TTomes::PrevTomhByID(int32_t mainid, int32_t SortWay) const { return Neighbour(mainid, SortWay, -1); }

int32_t TTomes::TomhPos(const TTomhPoint* ATomhPoint, int32_t SortWay) const
{
    const TSortedList* order = Order(SortWay);
    if (!order || !ATomhPoint)
        return -1;
    for (int32_t i = 0; i < order->Count(); ++i)
        if (MainId(order->GetItem(i)) == ATomhPoint->id)
            return i;
    return -1;
}

int32_t TTomes::Remove(TTomhPoint* ATomhPoint)
{
    const int32_t at = MainL.IndexOf(ATomhPoint);
    if (at < 0)
        return -1;
    const int32_t id = ATomhPoint->id;
    MainL.Delete(at);
    if (id >= 0)
        for (TSortedList* order : {&idNdx, &xNdx, &t1Ndx, &t2Ndx})
            for (int32_t i = 0; i < order->Count(); ++i)
                if (MainId(order->GetItem(i)) == id) {
                    order->Delete(i);
                    break;
                }
    return at;
}

void TTomes::Delete(int32_t index, int32_t SortWay)
{
    if (TTomhPoint* t = GetTomh(index, SortWay))
        Remove(t);
}

void TTomes::Delete(int32_t mainid)
{
    if (TTomhPoint* t = TomhByID(mainid))
        Remove(t);
}

void TTomes::Clear()
{
    idNdx.Clear();
    xNdx.Clear();
    t1Ndx.Clear();
    t2Ndx.Clear();
    MainL.Clear();
}

}  // namespace vialtro
