#pragma once
// Keyed items and the lists that keep them unique or sorted by key, as the
// cross-section model, the works catalogue, typical sections, diagrams and
// the print and layer tables keep them. An item's key refers to one of its
// own fields; a list reads it as an integer, a real or a text according to
// its key type. Reals are equal within the list's tolerance; texts compare
// with one fixed collation (case-sensitive), never the process locale.
//
// Every list owns its items unless made with AOwnsObjects false: an owned
// item is freed when it is deleted, replaced or cleared. Lookups and
// insertion positions are linear scans from the first item.
#include "core/container_error.h"
#include "document/cloneable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vialtro {

class TStream;

// A cast of a list's item to a class it is not of.
class EInvalidCast : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// The keyed field of an item.
using TItemKey = std::variant<std::monostate, const int32_t*, const double*, const std::string*>;

// The key read as an integer, a real or a text: a numeric key of the other
// kind converts (a real truncated, 0 outside the int32 range), any other
// key reads as 0 or empty.
int32_t KeyInteger(const TItemKey& key);
double KeyReal(const TItemKey& key);
std::string_view KeyString(const TItemKey& key);

// Two key texts in the fixed collation: negative, 0 or positive.
int CompareKeyText(std::string_view a, std::string_view b);

// Key types of the unique and sorted lists; the root unique list also has
// ktNone, no key.
inline constexpr int32_t ktNone = -1;
inline constexpr int32_t ktInteger = 0;
inline constexpr int32_t ktReal = 1;
inline constexpr int32_t ktString = 2;

// The key a, of the item in the list, against b: -1 when a is below b, 1
// when above, 0 when equal (reals within epsilon); 0 for any other key
// type. An item without a key field compares 1 with any other.
int KeyCompare(int32_t keyType, const TItemKey& a, const TItemKey& b, double epsilon);

inline constexpr double DefaultKeyEpsilon = 0.00001;

// The base of items of the unique and sorted lists.
class TKeyItem {
public:
    using TKey = TItemKey;

    TKeyItem() = default;
    explicit TKeyItem(const void* aOwner) : Owner(aOwner) {}
    virtual ~TKeyItem() = default;
    TKeyItem(const TKeyItem&) = delete;
    TKeyItem& operator=(const TKeyItem&) = delete;

    // The class name stored with a list of such items.
    virtual std::string_view ClassName() const { return "TKeyItem"; }
    // The item's own record; false when none could be read.
    virtual bool LoadFromStream(TStream& St) { return true; }
    virtual void SaveToStream(TStream& St) const {}
    // The id of the object an index entry stands for; -1 for other items.
    virtual int32_t IndexedId() const { return -1; }

    const void* Owner = nullptr;
    // The keyed value, a field of the item itself.
    TKey Key;
};

// The base of items of TSUList, with a sort key and a unique key.
class TSUKeyItem {
public:
    TSUKeyItem() = default;
    virtual ~TSUKeyItem() = default;
    TSUKeyItem(const TSUKeyItem&) = delete;
    TSUKeyItem& operator=(const TSUKeyItem&) = delete;

    virtual std::string_view ClassName() const { return "TSUKeyItem"; }
    virtual bool LoadFromStream(TStream& St) { return true; }
    virtual void SaveToStream(TStream& St) const {}

    TItemKey sKey;
    TItemKey uKey;
};

// A model object that its owning list numbers.
class TRootKeyId : public TCloneable {
public:
    explicit TRootKeyId(TCloneable* aOwner = nullptr) : TCloneable(aOwner) {}

    TItemKey Key;
    int32_t id = -1;
};

// An owning (or not) list of objects; the base of the keyed lists.
template <class T>
class TObjectListOf {
public:
    explicit TObjectListOf(bool AOwnsObjects = true) : OwnsObjects(AOwnsObjects) {}
    virtual ~TObjectListOf() { FreeAll(); }
    TObjectListOf(const TObjectListOf&) = delete;
    TObjectListOf& operator=(const TObjectListOf&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    // nullptr outside the list.
    T* GetItem(int32_t Index) const
    {
        return Index < 0 || Index >= Count() ? nullptr : FItems[static_cast<size_t>(Index)];
    }
    T* operator[](int32_t Index) const { return GetItem(Index); }
    // Replaces the item (an owned one is freed); EListIndexError outside.
    virtual void SetItem(int32_t Index, T* AObject)
    {
        Check(Index);
        T*& slot = FItems[static_cast<size_t>(Index)];
        if (slot != AObject) {
            T* old = slot;
            Removing(old);
            slot = AObject;
            Free(old);
        }
    }
    // Removes the item (an owned one is freed); EListIndexError outside.
    void Delete(int32_t Index)
    {
        Check(Index);
        T* old = FItems[static_cast<size_t>(Index)];
        Removing(old);
        FItems.erase(FItems.begin() + Index);
        Free(old);
    }
    // Removes the item without freeing it: the caller takes it. nullptr
    // outside the list.
    std::unique_ptr<T> Extract(int32_t Index)
    {
        T* item = GetItem(Index);
        if (item) {
            Removing(item);
            FItems.erase(FItems.begin() + Index);
        }
        return std::unique_ptr<T>(item);
    }
    // The item's position, -1 when the list does not hold it.
    int32_t IndexOf(const T* AObject) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == AObject)
                return static_cast<int32_t>(i);
        return -1;
    }
    void Exchange(int32_t I, int32_t J)
    {
        Check(I);
        Check(J);
        std::swap(FItems[static_cast<size_t>(I)], FItems[static_cast<size_t>(J)]);
    }
    virtual void Clear() { FreeAll(); }
    // Room for n items in all, so that a list filled item by item from a
    // known count grows once.
    void Reserve(int32_t n)
    {
        if (n > 0)
            FItems.reserve(static_cast<size_t>(n));
    }
    // Appends the object, no questions asked.
    int32_t InsertLast(T* AObject)
    {
        FItems.push_back(AObject);
        return Count() - 1;
    }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    bool OwnsObjects;

protected:
    // Told of every item about to leave the list (deleted, extracted,
    // replaced; a clear empties the list without telling).
    virtual void Removing(T* item) {}
    void InsertAt(int32_t Index, T* AObject)
    {
        if (Index < 0 || Index >= Count())
            FItems.push_back(AObject);
        else
            FItems.insert(FItems.begin() + Index, AObject);
    }
    void Check(int32_t Index) const
    {
        if (Index < 0 || Index >= Count())
            throw EListIndexError("List index out of bounds (" + std::to_string(Index) + ")");
    }
    void Free(T* item)
    {
        if (OwnsObjects)
            delete item;
    }
    void FreeAll()
    {
        std::vector<T*> items;
        items.swap(FItems);
        for (T* item : items)
            Free(item);
    }
    // The item handed over by Add of a unique_ptr: the list takes it when
    // it was inserted, otherwise it is freed.
    int32_t Adopt(std::unique_ptr<T>& item, int32_t at)
    {
        if (at >= 0)
            (void)item.release();
        return at;
    }

    std::vector<T*> FItems;
};

// A list of keyed items in which no two keys are equal, in the order of
// insertion.
class TUniqueList : public TObjectListOf<TKeyItem> {
public:
    explicit TUniqueList(int32_t aKeyType) : TUniqueList(true, aKeyType) {}
    TUniqueList(bool AOwnsObjects, int32_t aKeyType) : TObjectListOf(AOwnsObjects), FKeyType(aKeyType) {}

    // Inserts at Index (appends when Index is negative or not below the
    // count) unless an item with an equal key is there: the position, or -1
    // with the list unchanged and the object still the caller's.
    int32_t Insert(int32_t Index, TKeyItem* AObject);
    int32_t Add(TKeyItem* AObject) { return Insert(-1, AObject); }
    // As Add; a refused item is freed.
    int32_t Add(std::unique_ptr<TKeyItem> item) { return Adopt(item, Add(item.get())); }

    // The first item whose key equals the value, -1 when none; whatever the
    // key type.
    int32_t KeyExist(int32_t aKey) const;
    int32_t KeyExist(double aKey) const;
    int32_t KeyExist(std::string_view aKey) const;
    int32_t KeyExist(const char* aKey) const { return KeyExist(std::string_view(aKey)); }

    int32_t KeyType() const { return FKeyType; }

    // Sorted by less, which need not look at the keys; items of equal rank
    // keep their order.
    void Sort(const std::function<bool(const TKeyItem&, const TKeyItem&)>& less);

    // A record of the key type, tolerance, count and the items' class name,
    // then each item's record.
    void SaveToStream(TStream& St, std::string_view Classname) const;
    // Reads a list written so; Classname stands for an empty stored name.
    // Items of a known class are created (with aOwner where their class
    // takes one) and added, so a key already present drops its item; any
    // other class reads no items. False when the list's record was missing
    // or cut off.
    bool LoadFromStream(TStream& St, std::string_view Classname, const void* aOwner);

    double myEpsilon = DefaultKeyEpsilon;

private:
    int32_t FKeyType;
};

// A list of keyed items in ascending key order; equal keys keep the order
// of insertion.
class TSortedList : public TObjectListOf<TKeyItem> {
public:
    explicit TSortedList(int32_t aKeyType) : TSortedList(true, aKeyType) {}
    TSortedList(bool AOwnsObjects, int32_t aKeyType) : TObjectListOf(AOwnsObjects), FKeyType(aKeyType) {}

    // Index is not looked at: the item goes after every item whose key is
    // not greater. Its position.
    virtual int32_t Insert(int32_t Index, TKeyItem* AObject);
    int32_t Add(TKeyItem* AObject) { return Insert(-1, AObject); }
    int32_t Add(std::unique_ptr<TKeyItem> item) { return Adopt(item, Add(item.get())); }
    // Replaces only inside the list, without sorting again.
    void SetItem(int32_t Index, TKeyItem* AObject) override;

    int32_t KeyType() const { return FKeyType; }
    // The key kind as read with a stored list; the items held are not
    // ordered again.
    void SetKeyType(int32_t aKeyType) { FKeyType = aKeyType; }
    double myEpsilon = DefaultKeyEpsilon;

private:
    int32_t FKeyType;
};

// A list of model objects, unique by key unless the key type is ktNone,
// that numbers its items as they come.
class TRootUniqueList : public TObjectListOf<TRootKeyId> {
public:
    explicit TRootUniqueList(int32_t aKeyType) : TRootUniqueList(true, aKeyType) {}
    TRootUniqueList(bool AOwnsObjects, int32_t aKeyType) : TObjectListOf(AOwnsObjects), FKeyType(aKeyType) {}

    // As TUniqueList::Insert; the inserted item gets the next id.
    int32_t Insert(int32_t Index, TRootKeyId* AObject);
    int32_t Add(TRootKeyId* AObject) { return Insert(-1, AObject); }
    int32_t Add(std::unique_ptr<TRootKeyId> item) { return Adopt(item, Add(item.get())); }
    // Empties the list; ids start again at 0.
    void Clear() override;
    // The next id after the highest held (0 when empty), for items loaded
    // with their stored ids.
    void FixIdMaxAfterLoad();
    // As TUniqueList::KeyExist; -1 for key type ktNone.
    int32_t KeyExist(int32_t aKey) const;
    int32_t KeyExist(double aKey) const;
    int32_t KeyExist(std::string_view aKey) const;
    int32_t KeyExist(const char* aKey) const { return KeyExist(std::string_view(aKey)); }

    int32_t KeyType() const { return FKeyType; }
    int32_t IdMax() const { return idMax; }
    double myEpsilon = DefaultKeyEpsilon;

protected:
    int32_t idMax = 0;

private:
    int32_t FKeyType;
};

// A list of model objects in ascending key order; items may also go in
// unsorted and be sorted afterwards.
class TRootSortedList : public TObjectListOf<TRootKeyId> {
public:
    explicit TRootSortedList(int32_t aKeyType) : TRootSortedList(true, aKeyType) {}
    TRootSortedList(bool AOwnsObjects, int32_t aKeyType) : TObjectListOf(AOwnsObjects), FKeyType(aKeyType) {}

    virtual int32_t Insert(int32_t Index, TRootKeyId* AObject);
    int32_t Add(TRootKeyId* AObject) { return Insert(-1, AObject); }
    int32_t Add(std::unique_ptr<TRootKeyId> item) { return Adopt(item, Add(item.get())); }
    // Appends when Index is negative, else inserts at Index (appending past
    // the end), keys not looked at.
    int32_t UnsortedInsert(int32_t Index, TRootKeyId* AObject);
    // Ascending order again after unsorted insertions or key changes;
    // equal keys never change places.
    void myBubbleSort();
    void SetItem(int32_t Index, TRootKeyId* AObject) override;

    int32_t KeyType() const { return FKeyType; }
    double myEpsilon = DefaultKeyEpsilon;

private:
    int32_t FKeyType;
};

// The key kinds of TSUList.
enum class suKey : int32_t { kNone = 0, kInteger = 1, kReal = 2, kString = 3 };

// A list of TSUKeyItem items, unique by their unique key and sorted by
// their sort key, each when its kind is set.
class TSUList : public TObjectListOf<TSUKeyItem> {
public:
    TSUList() : TObjectListOf(true), myEpsilon(DefaultKeyEpsilon) {}
    // A list made so compares reals with a relative tolerance until a
    // stream load sets the stored one.
    explicit TSUList(bool AOwnsObjects) : TObjectListOf(AOwnsObjects), myEpsilon(0) {}

    // -1 and the list unchanged when the unique key is taken; otherwise
    // appended, and with a sort key the whole list sorted: the item's
    // position.
    int32_t Add(TSUKeyItem* AObject);
    int32_t Add(std::unique_ptr<TSUKeyItem> item) { return Adopt(item, Add(item.get())); }
    // With a sort key or Index outside the list, as Add; otherwise at Index
    // without a uniqueness test.
    int32_t Insert(int32_t Index, TSUKeyItem* AObject);

    // The highest position whose unique (sort) key equals the value; -1
    // when none or the list's key is of another kind.
    int32_t uKeyExist(int32_t aKey) const;
    int32_t uKeyExist(double aKey) const;
    int32_t uKeyExist(std::string_view aKey) const;
    int32_t sKeyExist(int32_t aKey) const;
    int32_t sKeyExist(double aKey) const;
    int32_t sKeyExist(std::string_view aKey) const;
    void Sort();

    // A record of the key kinds, tolerance, count and the items' class name
    // (one blank for an empty list), then each item's record.
    void SaveToStream(TStream& St) const;
    // Items are read only of the composite join-order class.
    bool LoadFromStream(TStream& St);

    double myEpsilon;
    suKey SortKey = suKey::kNone;
    suKey UniqueKey = suKey::kNone;

private:
    bool RealEqual(double a, double b) const;
    int32_t LastMatch(bool unique, suKey kind, const std::function<bool(const TItemKey&)>& equal) const;
};

// The record that heads a stored unique list: key type, tolerance, item
// count and the items' class name (empty for an empty list).
struct RKeyListHeader {
    int32_t KeyType = ktInteger;
    double Epsilon = DefaultKeyEpsilon;
    int32_t Count = 0;
    std::string ClassName;
    // False when the record was cut off before its last field.
    bool Complete = false;
};

void WriteKeyListHeader(TStream& St, int32_t keyType, double epsilon, int32_t count, std::string_view className);
// False when no record follows. A negative count reads as 0, a tolerance
// outside (0, 1) or not a number as the default.
bool ReadKeyListHeader(TStream& St, RKeyListHeader& header);

// The classes a stored list of items may create, registered by the folders
// that define them. Known class names that no folder registered read no
// items.
using TKeyItemFactory = std::function<std::unique_ptr<TKeyItem>(const void* aOwner)>;
using TSUKeyItemFactory = std::function<std::unique_ptr<TSUKeyItem>()>;
void RegisterKeyItemClass(std::string_view name, TKeyItemFactory factory);
void RegisterSUKeyItemClass(std::string_view name, TSUKeyItemFactory factory);

}  // namespace vialtro
