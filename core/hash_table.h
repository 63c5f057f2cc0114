#pragma once
// Hash tables keyed by a pair of 32-bit integers (the design of
// hash_table_core.h). Three tables of the program are of this kind, each a
// type of its own:
//   uniform_grid_indexing::htTHashTable  the grid index's items: key
//                                        (UserId, UserClass), value ItemIndex
//   hash_table::htTHashTable             edges of meshes and terrains,
//                                        textures: key (Key1, Key2), a 64-bit
//                                        value (a number or a handle)
//   hash_table_object::htTHashTableObject<T>  edges of triangle meshes: key
//                                        (Key1, Key2), a T* that the table
//                                        does not own
//
// Hashing: when OrderSensitive is false and the first key is smaller than
// the second the two are exchanged, and the exchanged pair is the one stored
// (so (a, b) and (b, a) are one key and Peek shows the larger key first).
// The 64-bit value holds the first key in its upper half OR-ed with the
// second key widened with its sign (a negative second key fills the upper
// half, and the value is then the second key alone); its magnitude modulo
// Capacity is the primary slot and its magnitude modulo (Capacity - 1), plus
// one, the probe step.
#include "core/hash_table_core.h"

namespace vialtro {

struct TPairKey {
    int32_t Key1 = 0;
    int32_t Key2 = 0;
    bool operator==(const TPairKey&) const = default;
};

struct TPairKeyHash {
    struct TProbe {
        uint64_t Magnitude;
        int32_t Capacity;
        uint32_t Primary() const { return static_cast<uint32_t>(Magnitude % static_cast<uint64_t>(Capacity)); }
        uint32_t Step() const
        {
            return Capacity > 1 ? static_cast<uint32_t>(Magnitude % static_cast<uint64_t>(Capacity - 1)) + 1 : 1;
        }
    };
    static TProbe Probe(const TPairKey& key, int32_t capacity)
    {
        const uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(key.Key1)) << 32) |
                           static_cast<uint64_t>(static_cast<int64_t>(key.Key2));
        // The magnitude; the most negative value keeps 2 to the power 63.
        return TProbe{static_cast<int64_t>(v) < 0 ? 0 - v : v, capacity};
    }
};

template <class TValue>
class TPairHashTable : public THashTableCore<TPairKey, TValue, TPairKeyHash> {
    using Base = THashTableCore<TPairKey, TValue, TPairKeyHash>;

public:
    bool OrderSensitive = true;

    // The capacity is the first of the table not below the wish.
    explicit TPairHashTable(int64_t ACapacity) : Base(ACapacity) {}

    bool QueryItem(int32_t Key1, int32_t Key2) { return Base::Query(Normal(Key1, Key2), nullptr, nullptr); }
    // The value is meaningful only when the result is true.
    bool QueryItem(int32_t Key1, int32_t Key2, TValue& Data) { return Base::Query(Normal(Key1, Key2), &Data, nullptr); }
    // HashTableIndex: the slot where the probe stopped.
    bool QueryItem(int32_t Key1, int32_t Key2, TValue& Data, int32_t& HashTableIndex)
    {
        return Base::Query(Normal(Key1, Key2), &Data, &HashTableIndex);
    }

    // True when the key was already present (its value is then replaced).
    // An index refers to the layout before a growth that this call caused.
    bool InsertItem(int32_t Key1, int32_t Key2, const TValue& Data)
    {
        int32_t index;
        return Base::Insert(Normal(Key1, Key2), Data, index);
    }
    bool InsertItem(int32_t Key1, int32_t Key2, const TValue& Data, int32_t& HashTableIndex)
    {
        return Base::Insert(Normal(Key1, Key2), Data, HashTableIndex);
    }

    // True when the key was present and is now removed.
    bool RemoveItem(int32_t Key1, int32_t Key2) { return Base::Remove(Normal(Key1, Key2), nullptr, nullptr); }
    bool RemoveItem(int32_t Key1, int32_t Key2, TValue& Data) { return Base::Remove(Normal(Key1, Key2), &Data, nullptr); }
    bool RemoveItem(int32_t Key1, int32_t Key2, TValue& Data, int32_t& HashTableIndex)
    {
        return Base::Remove(Normal(Key1, Key2), &Data, &HashTableIndex);
    }

    // One slot raw; EContainerError "Index outside limits" outside
    // 0 .. Capacity - 1. Poke changes no counter.
    void Peek(int32_t HashTableIndex, int32_t& State, int32_t& Key1, int32_t& Key2, TValue& Data) const
    {
        const auto& s = Base::SlotAt(HashTableIndex);
        State = s.State;
        Key1 = s.Key.Key1;
        Key2 = s.Key.Key2;
        Data = s.Data;
    }
    void Poke(int32_t HashTableIndex, int32_t State, int32_t Key1, int32_t Key2, const TValue& Data)
    {
        auto& s = Base::SlotAt(HashTableIndex);
        s.State = State;
        s.Key = TPairKey{Key1, Key2};
        s.Data = Data;
    }

    // Enters a key as a rehash does: no capacity test and no growth.
    void RehashItem(int32_t Key1, int32_t Key2, const TValue& Data) { Base::RehashEntry(Normal(Key1, Key2), Data); }

private:
    TPairKey Normal(int32_t Key1, int32_t Key2) const
    {
        if (!OrderSensitive && Key1 < Key2)
            return TPairKey{Key2, Key1};
        return TPairKey{Key1, Key2};
    }
};

namespace uniform_grid_indexing {
using htTHashTable = TPairHashTable<int32_t>;
}
namespace hash_table {
using htTHashTable = TPairHashTable<int64_t>;
}
namespace hash_table_object {
template <class T>
using htTHashTableObject = TPairHashTable<T*>;
}

}  // namespace vialtro
