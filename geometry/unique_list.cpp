#include "geometry/unique_list.h"

#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace vialtro {

int32_t KeyInteger(const TItemKey& key)
{
    if (const auto* i = std::get_if<const int32_t*>(&key))
        return **i;
    if (const auto* d = std::get_if<const double*>(&key)) {
        const double v = **d;
        if (std::isfinite(v) && v > std::numeric_limits<int32_t>::min() - 1.0 &&
            v < std::numeric_limits<int32_t>::max() + 1.0)
            return static_cast<int32_t>(v);
    }
    return 0;
}

double KeyReal(const TItemKey& key)
{
    if (const auto* d = std::get_if<const double*>(&key))
        return **d;
    if (const auto* i = std::get_if<const int32_t*>(&key))
        return **i;
    return 0;
}

std::string_view KeyString(const TItemKey& key)
{
    if (const auto* s = std::get_if<const std::string*>(&key))
        return **s;
    return {};
}

namespace {

// The root collation at tertiary strength: letters in the order of the
// Unicode collation, upper and lower case different. One per thread, as a
// collator's comparisons are not safe to share.
icu::Collator* KeyCollator()
{
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            return std::unique_ptr<icu::Collator>();
        c->setStrength(icu::Collator::TERTIARY);
        return c;
    }();
    return collator.get();
}

}  // namespace

int CompareKeyText(std::string_view a, std::string_view b)
{
    if (a == b)
        return 0;
    if (icu::Collator* c = KeyCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                  icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        if (U_SUCCESS(status) && r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
    }
    // Texts the collation holds equal (or no collation): by their bytes, so
    // that only equal texts compare 0.
    return a < b ? -1 : 1;
}

int KeyCompare(int32_t keyType, const TItemKey& a, const TItemKey& b, double epsilon)
{
    // An item without a key field equals no other and sorts after it.
    if ((keyType == ktInteger || keyType == ktReal || keyType == ktString) &&
        (std::holds_alternative<std::monostate>(a) || std::holds_alternative<std::monostate>(b)))
        return 1;
    switch (keyType) {
    case ktInteger: {
        const int32_t x = KeyInteger(a), y = KeyInteger(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case ktReal: {
        const double x = KeyReal(a), y = KeyReal(b);
        if (std::fabs(x - y) <= epsilon)
            return 0;
        return y > x ? -1 : 1;
    }
    case ktString: {
        const int r = CompareKeyText(KeyString(a), KeyString(b));
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    default: return 0;
    }
}

namespace {

template <class T>
int32_t FirstEqualKey(const std::vector<T*>& items, int32_t keyType, const TItemKey& key, double epsilon)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (KeyCompare(keyType, items[i]->Key, key, epsilon) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

// The first position whose key is greater than key; the count when none.
template <class T>
int32_t SortedPosition(const std::vector<T*>& items, int32_t keyType, const TItemKey& key, double epsilon)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (KeyCompare(keyType, items[i]->Key, key, epsilon) > 0)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(items.size());
}

template <class T>
int32_t IntegerKeyIndex(const std::vector<T*>& items, int32_t v)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (KeyInteger(items[i]->Key) == v)
            return static_cast<int32_t>(i);
    return -1;
}

template <class T>
int32_t RealKeyIndex(const std::vector<T*>& items, double v, double epsilon)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (std::fabs(KeyReal(items[i]->Key) - v) <= epsilon)
            return static_cast<int32_t>(i);
    return -1;
}

template <class T>
int32_t StringKeyIndex(const std::vector<T*>& items, std::string_view v)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (CompareKeyText(KeyString(items[i]->Key), v) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

std::map<std::string, TKeyItemFactory, std::less<>>& KeyItemClasses()
{
    static std::map<std::string, TKeyItemFactory, std::less<>> classes;
    return classes;
}

std::map<std::string, TSUKeyItemFactory, std::less<>>& SUKeyItemClasses()
{
    static std::map<std::string, TSUKeyItemFactory, std::less<>> classes;
    return classes;
}

// How a stored list creates the items of a known class.
struct RKnownClass {
    std::string_view Name;
    bool TakesOwner;
    bool ClearsFirst;
};
constexpr RKnownClass KnownKeyItemClasses[] = {
    {"TFamilyItem", true, false},    {"TErgasiaItem", true, false},  {"TSthlhItem", true, false},
    {"TCodeItem", false, false},     {"TFactorItem", false, false},  {"TCalcedSthlh", false, false},
    {"TXomSthlhItem", false, false}, {"TSecLayerItem", false, true}, {"TYposthlhItem", false, false},
    {"TConvertItem", false, true},
};
constexpr std::string_view JoinOrderItemClass = "TDiatJoinOrderItem";

// The record's length for a reader, -1 (unbounded) on a stream without
// records.
int64_t RecordBound(TStream& St, int32_t length)
{
    return TRecordStream::Of(St) ? length : -1;
}

// A stored tolerance: outside (0, 1), or not a number, it is the default.
double SaneEpsilon(double e)
{
    return std::isfinite(e) && e > 0 && e < 1 ? e : DefaultKeyEpsilon;
}

}  // namespace

void RegisterKeyItemClass(std::string_view name, TKeyItemFactory factory)
{
    KeyItemClasses().insert_or_assign(std::string(name), std::move(factory));
}

void RegisterSUKeyItemClass(std::string_view name, TSUKeyItemFactory factory)
{
    SUKeyItemClasses().insert_or_assign(std::string(name), std::move(factory));
}

// TUniqueList

int32_t TUniqueList::Insert(int32_t Index, TKeyItem* AObject)
{
    if (!AObject)
        return -1;
    if (FItems.empty()) {
        FItems.push_back(AObject);
        return 0;
    }
    if (FirstEqualKey(FItems, FKeyType, AObject->Key, myEpsilon) >= 0)
        return -1;
    if (Index < 0 || Index >= Count()) {
        FItems.push_back(AObject);
        return Count() - 1;
    }
    InsertAt(Index, AObject);
    return Index;
}

int32_t TUniqueList::KeyExist(int32_t aKey) const { return IntegerKeyIndex(FItems, aKey); }
int32_t TUniqueList::KeyExist(double aKey) const { return RealKeyIndex(FItems, aKey, myEpsilon); }
int32_t TUniqueList::KeyExist(std::string_view aKey) const { return StringKeyIndex(FItems, aKey); }

void TUniqueList::Sort(const std::function<bool(const TKeyItem&, const TKeyItem&)>& less)
{
    std::stable_sort(FItems.begin(), FItems.end(), [&](const TKeyItem* a, const TKeyItem* b) { return less(*a, *b); });
}

void WriteKeyListHeader(TStream& St, int32_t keyType, double epsilon, int32_t count, std::string_view className)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(keyType);
    w.Double(epsilon);
    w.Int32(count);
    w.AnsiText(className);
    StreamEndRecord(St);
}

bool ReadKeyListHeader(TStream& St, RKeyListHeader& header)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TFieldReader r(St, RecordBound(St, length));
    header.KeyType = r.Int32();
    header.Epsilon = SaneEpsilon(r.Double());
    header.Count = std::max(r.Int32(), 0);
    header.ClassName = r.AnsiText();
    header.Complete = r.Complete();
    StreamEndRecord(St);
    return true;
}

void TUniqueList::SaveToStream(TStream& St, std::string_view) const
{
    WriteKeyListHeader(St, FKeyType, myEpsilon, Count(),
                       FItems.empty() ? std::string_view() : FItems.front()->ClassName());
    for (const TKeyItem* item : FItems)
        item->SaveToStream(St);
}

bool TUniqueList::LoadFromStream(TStream& St, std::string_view Classname, const void* aOwner)
{
    RKeyListHeader header;
    if (!ReadKeyListHeader(St, header))
        return false;
    FKeyType = header.KeyType;
    myEpsilon = header.Epsilon;
    const int32_t count = header.Count;
    const bool complete = header.Complete;
    std::string name = std::move(header.ClassName);
    if (name.empty())
        name = std::string(Classname);
    const RKnownClass* known = nullptr;
    for (const RKnownClass& k : KnownKeyItemClasses)
        if (k.Name == name)
            known = &k;
    const auto found = KeyItemClasses().find(name);
    if (!known || found == KeyItemClasses().end())
        return complete;
    if (known->ClearsFirst && count > 0)
        Clear();
    // Each item reads a record of its own: a count past the records the
    // block holds ends where they do.
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TKeyItem> item = found->second(known->TakesOwner ? aOwner : nullptr);
        if (!item || !item->LoadFromStream(St))
            return false;
        Add(std::move(item));
    }
    return complete;
}

// TSortedList

int32_t TSortedList::Insert(int32_t, TKeyItem* AObject)
{
    if (!AObject)
        return -1;
    const int32_t at = SortedPosition(FItems, FKeyType, AObject->Key, myEpsilon);
    InsertAt(at, AObject);
    return at;
}

void TSortedList::SetItem(int32_t Index, TKeyItem* AObject)
{
    if (Index >= 0 && Index < Count())
        TObjectListOf::SetItem(Index, AObject);
}

// TRootUniqueList

int32_t TRootUniqueList::Insert(int32_t Index, TRootKeyId* AObject)
{
    if (!AObject)
        return -1;
    int32_t at = 0;
    if (FItems.empty()) {
        FItems.push_back(AObject);
    } else {
        if (FKeyType != ktNone && FirstEqualKey(FItems, FKeyType, AObject->Key, myEpsilon) >= 0)
            return -1;
        at = Index < 0 || Index >= Count() ? Count() : Index;
        InsertAt(at, AObject);
    }
    AObject->id = idMax++;
    return at;
}

void TRootUniqueList::Clear()
{
    TObjectListOf::Clear();
    idMax = 0;
}

void TRootUniqueList::FixIdMaxAfterLoad()
{
    int32_t next = 0;
    for (const TRootKeyId* item : FItems)
        if (item->id >= next)
            next = item->id == std::numeric_limits<int32_t>::max() ? item->id : item->id + 1;
    idMax = next;
}

int32_t TRootUniqueList::KeyExist(int32_t aKey) const
{
    return FKeyType == ktNone ? -1 : IntegerKeyIndex(FItems, aKey);
}
int32_t TRootUniqueList::KeyExist(double aKey) const
{
    return FKeyType == ktNone ? -1 : RealKeyIndex(FItems, aKey, myEpsilon);
}
int32_t TRootUniqueList::KeyExist(std::string_view aKey) const
{
    return FKeyType == ktNone ? -1 : StringKeyIndex(FItems, aKey);
}

// TRootSortedList

int32_t TRootSortedList::Insert(int32_t, TRootKeyId* AObject)
{
    if (!AObject)
        return -1;
    const int32_t at = SortedPosition(FItems, FKeyType, AObject->Key, myEpsilon);
    InsertAt(at, AObject);
    return at;
}

int32_t TRootSortedList::UnsortedInsert(int32_t Index, TRootKeyId* AObject)
{
    if (!AObject)
        return -1;
    const int32_t at = Index < 0 || Index >= Count() ? Count() : Index;
    InsertAt(at, AObject);
    return at;
}

void TRootSortedList::myBubbleSort()
{
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (size_t i = 0; i + 1 < FItems.size(); ++i)
            if (KeyCompare(FKeyType, FItems[i + 1]->Key, FItems[i]->Key, myEpsilon) < 0) {
                std::swap(FItems[i], FItems[i + 1]);
                exchanged = true;
            }
    }
}

void TRootSortedList::SetItem(int32_t Index, TRootKeyId* AObject)
{
    if (Index >= 0 && Index < Count())
        TObjectListOf::SetItem(Index, AObject);
}

// TSUList

bool TSUList::RealEqual(double a, double b) const
{
    const double tolerance =
        myEpsilon > 0 ? myEpsilon : std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
    return std::fabs(a - b) <= tolerance;
}

int32_t TSUList::LastMatch(bool unique, suKey kind,
                           const std::function<bool(const TItemKey&)>& equal) const
{
    if ((unique ? UniqueKey : SortKey) != kind)
        return -1;
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const TSUKeyItem* item = FItems[static_cast<size_t>(i)];
        if (equal(unique ? item->uKey : item->sKey))
            return i;
    }
    return -1;
}

int32_t TSUList::uKeyExist(int32_t aKey) const
{
    return LastMatch(true, suKey::kInteger, [&](const TItemKey& k) { return KeyInteger(k) == aKey; });
}
int32_t TSUList::uKeyExist(double aKey) const
{
    return LastMatch(true, suKey::kReal, [&](const TItemKey& k) { return RealEqual(KeyReal(k), aKey); });
}
int32_t TSUList::uKeyExist(std::string_view aKey) const
{
    return LastMatch(true, suKey::kString, [&](const TItemKey& k) { return CompareKeyText(KeyString(k), aKey) == 0; });
}
int32_t TSUList::sKeyExist(int32_t aKey) const
{
    return LastMatch(false, suKey::kInteger, [&](const TItemKey& k) { return KeyInteger(k) == aKey; });
}
int32_t TSUList::sKeyExist(double aKey) const
{
    return LastMatch(false, suKey::kReal, [&](const TItemKey& k) { return RealEqual(KeyReal(k), aKey); });
}
int32_t TSUList::sKeyExist(std::string_view aKey) const
{
    return LastMatch(false, suKey::kString, [&](const TItemKey& k) { return CompareKeyText(KeyString(k), aKey) == 0; });
}

int32_t TSUList::Add(TSUKeyItem* AObject)
{
    if (!AObject)
        return -1;
    int32_t taken = -1;
    switch (UniqueKey) {
    case suKey::kInteger: taken = uKeyExist(KeyInteger(AObject->uKey)); break;
    case suKey::kReal: taken = uKeyExist(KeyReal(AObject->uKey)); break;
    case suKey::kString: taken = uKeyExist(KeyString(AObject->uKey)); break;
    case suKey::kNone: break;
    }
    if (taken >= 0)
        return -1;
    FItems.push_back(AObject);
    if (SortKey == suKey::kNone)
        return Count() - 1;
    Sort();
    return IndexOf(AObject);
}

int32_t TSUList::Insert(int32_t Index, TSUKeyItem* AObject)
{
    if (SortKey != suKey::kNone || Index < 0 || Index >= Count())
        return Add(AObject);
    if (!AObject)
        return -1;
    InsertAt(Index, AObject);
    return Index;
}

void TSUList::Sort()
{
    if (FItems.size() < 2 || SortKey == suKey::kNone)
        return;
    // A merge sort: a comparison of reals within a tolerance is not a
    // strict order, and a merge never leaves the range on such input.
    switch (SortKey) {
    case suKey::kInteger:
        std::stable_sort(FItems.begin(), FItems.end(), [](const TSUKeyItem* a, const TSUKeyItem* b) {
            return KeyInteger(a->sKey) < KeyInteger(b->sKey);
        });
        break;
    case suKey::kReal:
        std::stable_sort(FItems.begin(), FItems.end(), [this](const TSUKeyItem* a, const TSUKeyItem* b) {
            const double x = KeyReal(a->sKey), y = KeyReal(b->sKey);
            return x < y && !RealEqual(x, y);
        });
        break;
    case suKey::kString:
        std::stable_sort(FItems.begin(), FItems.end(), [](const TSUKeyItem* a, const TSUKeyItem* b) {
            return CompareKeyText(KeyString(a->sKey), KeyString(b->sKey)) < 0;
        });
        break;
    case suKey::kNone: break;
    }
}

void TSUList::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(static_cast<int32_t>(SortKey));
    w.Int32(static_cast<int32_t>(UniqueKey));
    w.Double(myEpsilon);
    w.Int32(Count());
    w.AnsiText(FItems.empty() ? std::string_view(" ") : FItems.front()->ClassName());
    StreamEndRecord(St);
    for (const TSUKeyItem* item : FItems)
        item->SaveToStream(St);
}

bool TSUList::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TFieldReader r(St, RecordBound(St, length));
    // Kinds outside the enumeration mean no key.
    const auto kind = [](int32_t stored) {
        const int32_t k = stored & 0xFF;
        return k <= static_cast<int32_t>(suKey::kString) ? static_cast<suKey>(k) : suKey::kNone;
    };
    SortKey = kind(r.Int32());
    UniqueKey = kind(r.Int32());
    myEpsilon = SaneEpsilon(r.Double());
    int32_t count = r.Int32();
    const std::string name = r.AnsiText();
    const bool complete = r.Complete();
    StreamEndRecord(St);
    if (count < 0)
        count = 0;
    const auto found = SUKeyItemClasses().find(name);
    if (name != JoinOrderItemClass || found == SUKeyItemClasses().end())
        return complete;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TSUKeyItem> item = found->second();
        if (!item || !item->LoadFromStream(St))
            return false;
        Add(std::move(item));
    }
    return complete;
}

}  // namespace vialtro
