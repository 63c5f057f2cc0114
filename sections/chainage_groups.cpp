#include "sections/chainage_groups.h"

#include "core/memory_stream.h"

#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

bool TXThGroupItem::IsSame(const TXThGroupItem& o) const
{
    if (std::fabs(XThStart - o.XThStart) > 0.001 || std::fabs(XThEnd - o.XThEnd) > 0.001)
        return false;
    if (TypId != o.TypId || DefOdosEL != o.DefOdosEL || DefOdosER != o.DefOdosER || DefOdosOL != o.DefOdosOL ||
        DefOdosOR != o.DefOdosOR || DyoKladoi != o.DyoKladoi)
        return false;
    if (DyoKladoi && (DefOdosELes != o.DefOdosELes || DefOdosERes != o.DefOdosERes ||
                      DefOdosOLes != o.DefOdosOLes || DefOdosORes != o.DefOdosORes))
        return false;
    return DefPranOrygL == o.DefPranOrygL && DefPranEpixL == o.DefPranEpixL && DefPranOrygR == o.DefPranOrygR &&
           DefPranEpixR == o.DefPranEpixR;
}

TXThGroupItem* TXThGroupItem::clone(TXThGroupItem* target) const
{
    TXThGroupItem* t = target ? target : new TXThGroupItem;
    t->XThStart = XThStart;
    t->XThEnd = XThEnd;
    t->TypId = TypId;
    t->StateL = StateL;
    t->StateR = StateR;
    t->DefOdosEL = DefOdosEL;
    t->DefOdosER = DefOdosER;
    t->DefOdosOL = DefOdosOL;
    t->DefOdosOR = DefOdosOR;
    t->DefOdosELes = DefOdosELes;
    t->DefOdosERes = DefOdosERes;
    t->DefOdosOLes = DefOdosOLes;
    t->DefOdosORes = DefOdosORes;
    t->DefPranOrygL = DefPranOrygL;
    t->DefPranEpixL = DefPranEpixL;
    t->DefPranOrygR = DefPranOrygR;
    t->DefPranEpixR = DefPranEpixR;
    t->DyoKladoi = DyoKladoi;
    return t;
}

bool TXThGroupItem::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    {
        TRecordReader r(St, length);
        r.Double(XThStart);
        r.Double(XThEnd);
        r.Int32(TypId);
        for (int32_t* id : {&DefOdosEL, &DefOdosER, &DefOdosOL, &DefOdosOR, &DefOdosELes, &DefOdosERes,
                            &DefOdosOLes, &DefOdosORes, &DefPranOrygL, &DefPranEpixL, &DefPranOrygR, &DefPranEpixR})
            r.Int32(*id);
        r.Int32(StateL);
        r.Int32(StateR);
        r.Bool(DyoKladoi);
    }
    StreamEndRecord(St);
    return true;
}

void TXThGroupItem::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(XThStart);
    w.Double(XThEnd);
    w.Int32(TypId);
    for (int32_t id : {DefOdosEL, DefOdosER, DefOdosOL, DefOdosOR, DefOdosELes, DefOdosERes, DefOdosOLes, DefOdosORes,
                       DefPranOrygL, DefPranEpixL, DefPranOrygR, DefPranEpixR})
        w.Int32(id);
    w.Int32(StateL);
    w.Int32(StateR);
    w.Bool(DyoKladoi);
    StreamEndRecord(St);
}

bool ReadSortedListHeader(TStream& St, int32_t& keyType, double& epsilon, int32_t& count, int32_t minRecord)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    int32_t kind = keyType;
    double eps = epsilon;
    int32_t n = 0;
    {
        TRecordReader r(St, length);
        r.Int32(kind);
        r.Double(eps);
        r.Int32(n);
    }
    StreamEndRecord(St);
    if (kind < ktInteger || kind > ktString || !std::isfinite(eps))
        return false;
    const int64_t left = std::max<int64_t>(St.Size() - St.Position(), 0);
    if (n < 0 || static_cast<int64_t>(n) * std::max(minRecord, 1) > left)
        return false;
    keyType = kind;
    epsilon = eps;
    count = n;
    return true;
}

void WriteSortedListHeader(TStream& St, int32_t keyType, double epsilon, int32_t count)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(keyType);
    w.Double(epsilon);
    w.Int32(count);
    StreamEndRecord(St);
}

TXThGroupList* TXThGroupList::Clone(TXThGroupList* target) const
{
    TXThGroupList* t = target ? target : new TXThGroupList(KeyType());
    if (t == this)
        return t;
    t->Clear();
    for (const TKeyItem* item : *this)
        t->InsertLast(static_cast<const TXThGroupItem*>(item)->clone());
    return t;
}

std::unique_ptr<TXThGroupList> TXThGroupList::Clone() const
{
    auto t = std::make_unique<TXThGroupList>(KeyType());
    Clone(t.get());
    t->myEpsilon = myEpsilon;
    return t;
}

int TXThGroupList::myCompare(const TItemKey& a, const TItemKey& b) const
{
    if (KeyType() == ktReal && myEpsilon == 0.0) {
        const double x = KeyReal(a), y = KeyReal(b);
        // Equal within the resolution of the smaller magnitude.
        const double tolerance = std::max(std::min(std::fabs(x), std::fabs(y)) * 1e-15, 1e-15);
        if (std::fabs(x - y) <= tolerance)
            return 0;
        return x < y ? -1 : 1;
    }
    return KeyCompare(KeyType(), a, b, myEpsilon);
}

void TXThGroupList::mySort()
{
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int32_t i = 0; i + 1 < Count(); ++i)
            if (myCompare(GetItem(i + 1)->Key, GetItem(i)->Key) < 0) {
                Exchange(i, i + 1);
                exchanged = true;
            }
    }
}

bool LoadSortedListRecords(TSortedList& list, TStream& St, double& epsilon,
                           const std::function<std::unique_ptr<TKeyItem>()>& newItem)
{
    int32_t kind = list.KeyType();
    int32_t count = 0;
    // A record is at least its 4-byte size.
    if (!ReadSortedListHeader(St, kind, epsilon, count, 4))
        return false;
    list.SetKeyType(kind);
    if (count <= 0)
        return true;
    list.Clear();
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TKeyItem> item = newItem();
        if (!item->LoadFromStream(St))
            return false;
        list.Add(std::move(item));
    }
    return true;
}

void SaveSortedListRecords(const TSortedList& list, TStream& St, double epsilon)
{
    WriteSortedListHeader(St, list.KeyType(), epsilon, list.Count());
    for (const TKeyItem* item : list)
        item->SaveToStream(St);
}

bool TXThGroupList::LoadFromStream(TStream& St, const void*)
{
    return LoadSortedListRecords(*this, St, myEpsilon, [] { return std::make_unique<TXThGroupItem>(); });
}

void TXThGroupList::SaveToStream(TStream& St) const { SaveSortedListRecords(*this, St, myEpsilon); }

bool TXThGroupList::SavesAs(const TXThGroupList& other) const
{
    TMemoryStream mine, theirs;
    SaveToStream(mine);
    other.SaveToStream(theirs);
    return mine.DataSize() == theirs.DataSize() &&
           std::equal(mine.Memory(), mine.Memory() + mine.DataSize(), theirs.Memory());
}

}  // namespace vialtro
