/*
 * Keeps the station index of a section set and the join orders that tie a composite section to the
 * sections of other roads. Index entries store stations relative to the set's start and stay in
 * station order, which the searches by station rely on; idMax hands out their ids. A join order
 * holds its links in Diat, which owns them, and refers to the same links again in xDiat, ordered
 * across the section. Loading restores ids only, so the section pointers of the links must be
 * resolved before anything that reads positions.
 */
#include "sections/section_index.h"

#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "sections/diatomh.h"
#include "document/block_stream.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

double StartKilometerOf(const TCloneable* owner)
{
    const auto* set = dynamic_cast<const TSectionSetLink*>(owner);
    return set ? set->SetStartKilometer() : 0;
}

}  // namespace

// TIndexItem

TIndexItem::~TIndexItem() = default;

// KmAA counts from the set's start: with a start of 1000, KmAA 25 is position 1025. An owner that
// is no section set counts as starting at 0.
double TIndexItem::GetKmPos() const { return KmAA + StartKilometerOf(Owner); }

void TIndexItem::SetKmAAByKmPos(double aKmPos) { KmAA = aKmPos - StartKilometerOf(Owner); }

bool TIndexItem::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    // A field cut off keeps the value it had.
    TFieldReader r(St, length);
    std::string name = r.AnsiText();
    if (r.Complete())
        Name = std::move(name);
    const double km = r.Double();
    if (r.Complete()) {
        // A station that is no number is refused.
        if (!std::isfinite(km))
            MarkBlockCorrupt(St);
        // Lower values are raised to -1e10, the station of the placeholder entry.
        KmAA = std::isfinite(km) && km >= -1e10 ? km : -1e10;
    }
    const int32_t stored = r.Int32();
    if (r.Complete())
        id = stored;
    StreamEndRecord(St);
    // A record that is present but cut short still counts as read; false means there was no record
    // at all.
    return true;
}

void TIndexItem::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.AnsiText(Name);
    w.Double(KmAA);
    w.Int32(id);
    StreamEndRecord(St);
}

// TSecIndexList

double TSecIndexList::StartKilometer() const { return StartKilometerOf(Owner); }

void TSecIndexList::ChainageRange(double& First, double& Last) const
{
    // Without a real section both ends are the set's start. Otherwise the first and last entries
    // that are not placeholders give the range, which relies on the list being in station order.
    First = Last = StartKilometer();
    bool any = false;
    for (const TIndexItem* e : *this) {
        if (e->IsPlaceholder())
            continue;
        if (!any)
            First = e->GetKmPos();
        Last = e->GetKmPos();
        any = true;
    }
}

TIndexItem* TSecIndexList::NewItem(const std::string& aName, double aKmAA)
{
    // The ids are used up (a damaged index stored the largest one): no new
    // entry, rather than an id that wraps round onto another's.
    if (idMax == INT32_MAX)
        return nullptr;
    int32_t at = Count();
    for (int32_t i = 0; i < Count(); ++i) {
        const double km = FItems[static_cast<size_t>(i)]->KmAA;
        // The tolerance is tested before the order, so a near neighbour on either side refuses the
        // station. With entries at 10 and 20, 15 goes in at position 1, while 10.0003 returns
        // nullptr.
        if (std::fabs(km - aKmAA) <= StationTolerance)
            return nullptr;
        if (km > aKmAA) {
            at = i;
            break;
        }
    }
    auto* item = new TIndexItem(Owner);
    item->Name = aName;
    item->KmAA = aKmAA;
    item->id = idMax++;
    InsertAt(at, item);
    return item;
}

int CompareIndexItemsByKmPos(const TIndexItem& a, const TIndexItem& b)
{
    const double x = a.GetKmPos(), y = b.GetKmPos();
    if (std::fabs(x - y) <= StationTolerance)
        return 0;
    return x < y ? -1 : 1;
}

// Compares full positions and not KmAA, so an entry whose owner has another start is placed
// correctly. On -1 the object has not entered the list and remains the caller's; on success its
// former id is replaced by a fresh one.
int32_t TSecIndexList::Add(TIndexItem* AObject)
{
    if (!AObject || idMax == INT32_MAX)
        return -1;
    int32_t at = Count();
    for (int32_t i = 0; i < Count(); ++i) {
        const int c = CompareIndexItemsByKmPos(*FItems[static_cast<size_t>(i)], *AObject);
        if (c == 0)
            return -1;
        if (c > 0) {
            at = i;
            break;
        }
    }
    InsertAt(at, AObject);
    AObject->id = idMax++;
    return at;
}

void TSecIndexList::SetItem(int32_t Index, TIndexItem* AObject)
{
    if (Index >= 0 && Index < Count())
        TObjectListOf::SetItem(Index, AObject);
}

bool TSecIndexList::MoveTo(TIndexItem* entry, double aKmAA)
{
    const int32_t from = IndexOf(entry);
    if (from < 0 || !std::isfinite(aKmAA))
        return false;
    // Refusals are decided before the entry is taken out, so false leaves list and entry as they
    // were. The entry itself is skipped, which allows a move smaller than the tolerance.
    for (const TIndexItem* other : FItems)
        if (other != entry && std::fabs(other->KmAA - aKmAA) <= StationTolerance)
            return false;
    // Erasing from the vector removes the pointer without destroying the entry. Moving 10 to 25
    // among 10, 20, 30 leaves 20, 30, and the entry goes back in at position 1.
    FItems.erase(FItems.begin() + from);
    entry->KmAA = aKmAA;
    int32_t at = Count();
    for (int32_t i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->KmAA > aKmAA) {
            at = i;
            break;
        }
    InsertAt(at, entry);
    return true;
}

// The result is the entry's position in the list, not a flag: 0 means found at the front and -1
// not found.
int32_t TSecIndexList::idExist(int32_t aval) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->id == aval)
            return i;
    return -1;
}

int32_t TSecIndexList::IndexOfName(const std::string& aName) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->Name == aName)
            return i;
    return -1;
}

int32_t TSecIndexList::IndexOfAxisXY(double xAxis, double yAxis, double myEpsilon) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        const TDiatomh* d = FItems[static_cast<size_t>(i)]->Diatomh.get();
        // Entries whose section is not in memory are passed over. The tolerance applies to each
        // axis separately, so with 0.01 a section 0.009 off in both still matches.
        if (d && std::fabs(d->HorX - xAxis) <= myEpsilon && std::fabs(d->HorY - yAxis) <= myEpsilon)
            return i;
    }
    return -1;
}

int32_t TSecIndexList::ScanStart(double aval) const
{
    // The entries are in station order up to the tolerance within which
    // two of them may swap places in a sort: a scan that starts one such
    // tolerance before the bisected place meets every candidate.
    const double from = aval - 2 * StationTolerance;
    const auto at = std::lower_bound(FItems.begin(), FItems.end(), from,
                                     [](const TIndexItem* item, double v) { return item->KmAA < v; });
    return static_cast<int32_t>(at - FItems.begin());
}

int32_t TSecIndexList::KmAAExist(double aval, double myEpsilon) const
{
    // Written as a negation so that a tolerance that is no number is refused along with a negative
    // one.
    if (!(myEpsilon >= 0) || std::isnan(aval))
        return -1;
    for (int32_t i = ScanStart(aval - myEpsilon); i < Count(); ++i) {
        const double km = FItems[static_cast<size_t>(i)]->KmAA;
        if (std::fabs(km - aval) <= myEpsilon)
            return i;
        // The scan runs past the upper limit by the same margin ScanStart allows below. For 100
        // with a tolerance of 0.001 it covers 99.998 to 100.002, and the first match in list order
        // is returned, not the nearest.
        if (km > aval + myEpsilon + 2 * StationTolerance)
            break;
    }
    return -1;
}

int32_t TSecIndexList::KmPosExist(double aval, double myEpsilon) const
{
    return KmAAExist(aval - StartKilometer(), myEpsilon);
}

// The position of the first entry at or after the given position, or Count() when there is none,
// so it also serves as an insertion place. With start 1000 and entries at 10 and 20, 1015 gives 1
// and 1030 gives 2.
int32_t TSecIndexList::FindKmPos(double aval) const
{
    const double km = aval - StartKilometer();
    for (int32_t i = ScanStart(km); i < Count(); ++i)
        if (!(FItems[static_cast<size_t>(i)]->KmAA < km))
            return i;
    return Count();
}

void TSecIndexList::SortByKmPos()
{
    // The entries of the list's own set share its start chainage, found
    // once rather than at both ends of every comparison.
    const bool shared = std::all_of(FItems.begin(), FItems.end(), [this](const TIndexItem* e) { return e->Owner == Owner; });
    // With mixed owners each entry has to be measured from its own start, so the comparison by
    // full position is used.
    if (!shared) {
        std::stable_sort(FItems.begin(), FItems.end(), [](const TIndexItem* a, const TIndexItem* b) {
            return CompareIndexItemsByKmPos(*a, *b) < 0;
        });
        return;
    }
    const double start = StartKilometer();
    std::stable_sort(FItems.begin(), FItems.end(), [start](const TIndexItem* a, const TIndexItem* b) {
        const double x = a->KmAA + start, y = b->KmAA + start;
        // The same test as CompareIndexItemsByKmPos, with the start added so that rounding agrees
        // as well. Entries within the tolerance count as equal and keep their order through the
        // stable sort.
        return std::fabs(x - y) > StationTolerance && x < y;
    });
}

void TSecIndexList::Clear()
{
    TObjectListOf::Clear();
    // Ids restart at 0 here, so an id kept from before the clearing may come to name a different
    // entry.
    idMax = 0;
}

int32_t TSecIndexList::LoadEntries(TStream& St)
{
    int32_t count = 0;
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return 0;
    TRecordReader r(St, length);
    r.Int32(count);
    StreamEndRecord(St);
    if (count < 0)
        MarkBlockCorrupt(St);
    int32_t read = 0;
    // The stored count is only an upper limit: reading ends at the first missing record, and the
    // result tells how many entries came in. They are appended in stored order, without sorting.
    for (int32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<TIndexItem>(Owner);
        if (!item->LoadFromStream(St))
            break;
        // Keeps idMax one above the largest id read: 3, 7, 5 leave it at 8. At INT32_MAX it stays
        // there, which makes NewItem and Add refuse further entries.
        if (item->id >= idMax)
            idMax = item->id == INT32_MAX ? item->id : item->id + 1;
        InsertLast(item.release());
        ++read;
    }
    return read;
}

void TSecIndexList::SaveEntries(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(Count());
    StreamEndRecord(St);
    for (const TIndexItem* item : FItems)
        item->SaveToStream(St);
}

int CompareSplittersByX(const TSplitterItem& a, const TSplitterItem& b)
{
    // Offsets such as 1.000000 and 1.000005 count as equal, so sorting does not exchange them.
    if (std::fabs(a.x() - b.x()) <= 0.00001)
        return 0;
    return a.x() < b.x() ? -1 : 1;
}

// TDiatJoinOrderItem

void TDiatJoinOrderItem::CopyTo(TDiatJoinOrderItem& cln) const
{
    cln.Valid = Valid;
    cln.RoadId = RoadId;
    cln.DiaId = DiaId;
    // The copy points to the same section; the section itself is not duplicated.
    cln.Diatomh = Diatomh;
    cln.Order = Order;
}

// A link without a section yields 0, so the order across the section means something only once the
// sections are resolved.
double TDiatJoinOrderItem::XAxis() const { return Diatomh ? Diatomh->Axes[2].X + Diatomh->DistFromMain : 0; }

bool TDiatJoinOrderItem::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    // Diatomh is not part of the record. It has to be found again from RoadId and DiaId after
    // loading.
    TRecordReader r(St, length);
    r.Bool(Valid);
    r.Int32(RoadId);
    r.Int32(DiaId);
    r.Int32(Order);
    StreamEndRecord(St);
    return true;
}

void TDiatJoinOrderItem::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Bool(Valid);
    w.Int32(RoadId);
    w.Int32(DiaId);
    w.Int32(Order);
    StreamEndRecord(St);
}

int CompareJoinItemsByAxisX(const TDiatJoinOrderItem* a, const TDiatJoinOrderItem* b)
{
    // Gives -1 whichever side is null, which is no usable order, so SortX tests for null before
    // calling.
    if (!a || !b)
        return -1;
    const double x = a->XAxis(), y = b->XAxis();
    if (std::fabs(x - y) <= 0.00001)
        return 0;
    return x < y ? -1 : 1;
}

// TDiatJoinOrder

std::unique_ptr<TSUList> TDiatJoinOrder::NewLinks()
{
    // The initialiser of the static runs once, at the first call, so the item class is registered
    // before the first link list exists.
    static const bool registered = [] {
        RegisterSUKeyItemClass("TDiatJoinOrderItem", [] { return std::make_unique<TDiatJoinOrderItem>(); });
        return true;
    }();
    (void)registered;
    auto links = std::make_unique<TSUList>();
    // Lookups by unique key pass a road id, which limits a join order to one link for each road.
    links->SortKey = suKey::kInteger;
    links->UniqueKey = suKey::kInteger;
    return links;
}

TDiatJoinOrder::TDiatJoinOrder() : Diat(NewLinks()) {}

TDiatJoinOrderItem* TDiatJoinOrder::AddDiat(int32_t aRoadId, int32_t aDiaId, TDiatomh* aDiat, int32_t aOrder)
{
    // A road already linked is refused and its existing link stays unchanged.
    if (Diat->uKeyExist(aRoadId) >= 0)
        return nullptr;
    auto* link = new TDiatJoinOrderItem;
    link->RoadId = aRoadId;
    link->DiaId = aDiaId;
    link->Diatomh = aDiat;
    link->Order = aOrder;
    Diat->Add(link);
    xDiat.InsertLast(link);
    // Sorting reads each link's section for its axis, so the new link must be filled in before
    // this call.
    SortX();
    return link;
}

TDiatJoinOrderItem* TDiatJoinOrder::AddRoad(int32_t aRoadId, int32_t aOrder)
{
    if (Diat->uKeyExist(aRoadId) >= 0)
        return nullptr;
    auto* link = new TDiatJoinOrderItem;
    link->RoadId = aRoadId;
    link->Order = aOrder;
    // A link made for a road alone has no section and therefore does not enter xDiat.
    Diat->Add(link);
    return link;
}

void TDiatJoinOrder::SortX()
{
    // The pointers are sorted in a copy and put back. Clearing xDiat does not destroy the links,
    // which Diat owns.
    std::vector<TDiatJoinOrderItem*> links(xDiat.begin(), xDiat.end());
    std::stable_sort(links.begin(), links.end(), [](const TDiatJoinOrderItem* a, const TDiatJoinOrderItem* b) {
        return a && b && CompareJoinItemsByAxisX(a, b) < 0;
    });
    xDiat.Clear();
    for (TDiatJoinOrderItem* link : links)
        xDiat.InsertLast(link);
}

void TDiatJoinOrder::Clear()
{
    // The references go before the links they point to, so xDiat is not left holding destroyed
    // items.
    xDiat.Clear();
    Diat->Clear();
}

void TDiatJoinOrder::DelDiat(TDiatJoinOrderItem* aItem)
{
    // Taken out of xDiat first, since deleting from Diat ends the link's life; the caller must not
    // use aItem afterwards.
    for (int32_t i = xDiat.Count() - 1; i >= 0; --i)
        if (xDiat.GetItem(i) == aItem) {
            xDiat.Delete(i);
            break;
        }
    const int32_t at = Diat->IndexOf(aItem);
    if (at >= 0)
        Diat->Delete(at);
}

void TDiatJoinOrder::CopyTo(TDiatJoinOrder& cln) const
{
    cln.WithOrder = WithOrder;
    cln.OneTex = OneTex;
    // Emptied before the clone's old Diat is replaced below, as its entries point into that list.
    cln.xDiat.Clear();
    auto links = std::make_unique<TSUList>();
    links->myEpsilon = Diat->myEpsilon;
    links->SortKey = Diat->SortKey;
    links->UniqueKey = Diat->UniqueKey;
    for (const TSUKeyItem* item : *Diat) {
        auto copy = std::make_unique<TDiatJoinOrderItem>();
        static_cast<const TDiatJoinOrderItem*>(item)->CopyTo(*copy);
        links->InsertLast(copy.release());
    }
    cln.Diat = std::move(links);
    // The clone's xDiat must refer to the clone's own links, so each is looked up by road id, in
    // the sequence of the original.
    for (const TDiatJoinOrderItem* link : xDiat)
        for (TSUKeyItem* item : *cln.Diat)
            if (static_cast<TDiatJoinOrderItem*>(item)->RoadId == link->RoadId) {
                cln.xDiat.InsertLast(static_cast<TDiatJoinOrderItem*>(item));
                break;
            }
}

void TDiatJoinOrder::SortSameAs(const TDiatJoinOrder& orgDiat)
{
    for (TSUKeyItem* item : *Diat) {
        auto* link = static_cast<TDiatJoinOrderItem*>(item);
        const int32_t at = orgDiat.Diat->uKeyExist(link->RoadId);
        // Roads unknown to the other order get 1000. If that order gives road 5 number 0 and road
        // 7 number 1, links to 7, 9 and 5 receive 1, 1000 and 0 before the sort.
        link->Order = at >= 0 ? static_cast<const TDiatJoinOrderItem*>(orgDiat.Diat->GetItem(at))->Order : 1000;
    }
    Diat->Sort();
}

TDiatJoinOrderItem* TDiatJoinOrder::DiatRec(int32_t order) const
{
    // The argument is a position in Diat, whereas OrderOfDiat returns the Order number stored in
    // the link. The two can differ, for instance after SortSameAs has given out 1000.
    return static_cast<TDiatJoinOrderItem*>(Diat->GetItem(order));
}

TDiatomh* TDiatJoinOrder::DiatByOrder(int32_t order) const
{
    const TDiatJoinOrderItem* link = DiatRec(order);
    // A link marked invalid yields nullptr here, while DiatByRoadId returns its section regardless
    // of Valid.
    return link && link->Valid ? link->Diatomh : nullptr;
}

int32_t TDiatJoinOrder::OrderOfDiat(const TDiatomh* aDia) const
{
    for (const TSUKeyItem* item : *Diat)
        if (static_cast<const TDiatJoinOrderItem*>(item)->Diatomh == aDia)
            return static_cast<const TDiatJoinOrderItem*>(item)->Order;
    return -1;
}

TDiatomh* TDiatJoinOrder::DiatByRoadId(int32_t rId) const
{
    const int32_t at = Diat->uKeyExist(rId);
    return at >= 0 ? DiatRec(at)->Diatomh : nullptr;
}

TDiatJoinOrderItem* TDiatJoinOrder::DiatRecByX(int32_t order) const { return xDiat.GetItem(order); }

bool TDiatJoinOrder::LoadFromStream(TStream& St)
{
    // The former links are dropped before the record is read, so a failed load leaves the join
    // order empty.
    xDiat.Clear();
    Diat = NewLinks();
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TRecordReader r(St, length);
    bool hasLinks = false;
    r.Bool(OneTex);
    r.Bool(WithOrder);
    r.Bool(hasLinks);
    StreamEndRecord(St);
    bool complete = true;
    if (hasLinks)
        complete = Diat->LoadFromStream(St);
    // Every link enters xDiat in the order of Diat, since without sections there is no axis to
    // sort by. SortX is needed once the sections are resolved.
    for (TSUKeyItem* item : *Diat)
        xDiat.InsertLast(static_cast<TDiatJoinOrderItem*>(item));
    return complete;
}

void TDiatJoinOrder::SaveToStream(TStream& St) const
{
    // The flag tells the loader whether a link list follows; an empty list is not written at all.
    const bool hasLinks = Diat && Diat->Count() > 0;
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Bool(OneTex);
    w.Bool(WithOrder);
    w.Bool(hasLinks);
    StreamEndRecord(St);
    if (hasLinks)
        Diat->SaveToStream(St);
}

}  // namespace vialtro
