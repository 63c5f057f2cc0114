#pragma once
// The open-addressing design that every hash table of the program shares:
// one contiguous array of slots, double hashing over a prime capacity, and
// growth to the next capacity of the table when the load passes its
// threshold or the probe chains grow long. The tables with pair keys
// (hash_table.h) and with string keys (hash_table_string.h) put their key
// and value types and their hash functions on it.
//
// A slot is free (state 0), occupied (1) or removed (2, a tombstone that
// lookups probe past). Callers walk a whole table by Peek over every index
// from 0 to Capacity - 1, taking the slots of state 1.
//
// Counters: Entries are the occupied slots; FreeEntries is Capacity less the
// new keys inserted since the last clear; ReservedEntries counts the
// removals since the last clear; Load = (Entries + ReservedEntries) /
// Capacity is updated when a key is added, so that a reused removed slot
// counts twice until the next rehash; Accesses and Probes count the probing
// operations and their extra steps since the last clear.
//
// Growth: after an insertion that raises the load above LoadThreshold (0.5)
// or leaves the probe ratio at ProbeThreshold (4.0) or more, and after a
// lookup or removal that leaves the probe ratio there, the table is rebuilt
// at the next capacity; the probe ratio grows it only while the load is
// above an eighth of its threshold.
//
// Misuse raises EContainerError and leaves the table as it was. A table
// takes no locks: one thread uses it at a time.
#include "core/container_error.h"

#include <array>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace vialtro {

// The capacities a table can have: 1, then for k = 1 to 30 the largest prime
// not above 2 to the power k.
extern const std::array<int32_t, 31> HashTableCapacities;
inline constexpr int32_t MaxHashTableCapacity = 1073741789;
// The first capacity of the table not below the wish (0 or 1 give 1);
// EContainerError "Requested capacity exceeds limits" above the largest.
int32_t HashTableCapacity(int64_t wish);

// Slot states.
inline constexpr int32_t htFree = 0;
inline constexpr int32_t htOccupied = 1;
inline constexpr int32_t htRemoved = 2;

// THash gives a normalised key's probe, an object with the primary slot and
// the step (asked for only when the probe goes on past the primary slot):
//   static THash::TProbe Probe(const TKey& key, int32_t capacity);
//   uint32_t TProbe::Primary() const;   0 <= primary < capacity
//   uint32_t TProbe::Step() const;      1 <= step < max(capacity, 2)
template <class TKey, class TValue, class THash>
class THashTableCore {
public:
    struct TSlot {
        int32_t State = htFree;
        TKey Key{};
        TValue Data{};
    };

    int32_t Capacity = 0;
    int32_t Entries = 0;
    int32_t FreeEntries = 0;
    int32_t ReservedEntries = 0;
    double Load = 0;
    double LoadThreshold = 0.5;
    int32_t Accesses = 0;
    int32_t Probes = 0;
    double ProbesPerAccess = 0;
    double ProbeThreshold = 4.0;

    // Every slot free, every counter 0; the capacity stays. A table whose
    // slots were not written since the last clear is not walked.
    void Clear()
    {
        if (Touched)
            for (TSlot& s : Storage)
                s.State = htFree;
        Touched = false;
        Entries = 0;
        FreeEntries = Capacity;
        ReservedEntries = 0;
        Load = 0;
        Accesses = 0;
        Probes = 0;
        ProbesPerAccess = 0;
    }

    // Rebuilds the table at the first capacity not below the wish, the
    // occupied slots entered again in slot order; again at the next capacity
    // while the load or the probe ratio is still above its threshold (never
    // past the largest capacity). The table is unchanged when the wish is
    // refused, when it cannot hold the entries ("Hash table is filled to
    // capacity") or when memory runs out.
    void Rehash(int64_t wish)
    {
        for (;;) {
            const int32_t capacity = HashTableCapacity(wish);
            if (capacity < Entries)
                throw EContainerError("Hash table is filled to capacity");
            std::vector<TSlot> fresh(static_cast<size_t>(capacity));
            StorageCopy = std::move(Storage);
            Storage = std::move(fresh);
            Capacity = static_cast<int32_t>(Storage.size());
            Touched = false;
            Clear();
            // The old slots are read in order and, for keys that hash
            // cheaply (the pairs), their new primary slots fetched a few
            // entries ahead: the writes land all over the new array, and
            // would otherwise wait for memory one by one.
            constexpr size_t ahead = 16;
            const size_t n = StorageCopy.size();
            for (size_t i = 0; i < n; ++i) {
                if constexpr (std::is_trivially_copyable_v<TKey>)
                    if (i + ahead < n && StorageCopy[i + ahead].State == htOccupied)
                        __builtin_prefetch(&Storage[THash::Probe(StorageCopy[i + ahead].Key, Capacity).Primary()], 1);
                const TSlot& s = StorageCopy[i];
                if (s.State == htOccupied)
                    RehashEntry(s.Key, s.Data);
            }
            std::vector<TSlot>().swap(StorageCopy);
            if (!NeedsGrowth() || Capacity == MaxHashTableCapacity)
                return;
            wish = static_cast<int64_t>(Capacity) + 1;
        }
    }

protected:
    explicit THashTableCore(int64_t wish) : Storage(static_cast<size_t>(HashTableCapacity(wish)))
    {
        Capacity = static_cast<int32_t>(Storage.size());
        Clear();
    }

    // The probe of a lookup or removal: it ends at a free slot or at the
    // occupied slot of the key, passing removed slots, and never visits a
    // slot twice. found tells whether the key is there.
    int32_t FindSlot(const TKey& key, bool& found)
    {
        const auto probe = THash::Probe(key, Capacity);
        uint32_t slot = probe.Primary(), step = 0;
        int32_t probes = 0;
        found = false;
        for (int32_t visited = 1;; ++visited) {
            const TSlot& s = Storage[slot];
            if (s.State == htFree)
                break;
            if (s.State == htOccupied && s.Key == key) {
                found = true;
                break;
            }
            if (visited >= Capacity)
                break;
            if (step == 0)
                step = probe.Step();
            Advance(slot, step);
            ++probes;
        }
        CountAccess(probes);
        return static_cast<int32_t>(slot);
    }

    // The probe of an insertion: the slot of the key when it is present,
    // else the first removed slot passed on the way, else the free slot that
    // ended the probe. It runs past removed slots to the key or a free slot,
    // so that a key is never entered twice.
    int32_t InsertSlot(const TKey& key, bool& present)
    {
        const auto probe = THash::Probe(key, Capacity);
        uint32_t slot = probe.Primary(), step = 0;
        int32_t probes = 0;
        int64_t firstRemoved = -1;
        present = false;
        for (int32_t visited = 1;; ++visited) {
            const TSlot& s = Storage[slot];
            if (s.State == htFree)
                break;
            if (s.State == htOccupied) {
                if (s.Key == key) {
                    present = true;
                    break;
                }
            } else if (firstRemoved < 0) {
                firstRemoved = slot;
            }
            if (visited >= Capacity)
                break;
            if (step == 0)
                step = probe.Step();
            Advance(slot, step);
            ++probes;
        }
        CountAccess(probes);
        if (!present && firstRemoved >= 0)
            slot = static_cast<uint32_t>(firstRemoved);
        if (!present && Storage[slot].State == htOccupied)
            throw EContainerError("Hash table is filled to capacity");
        return static_cast<int32_t>(slot);
    }

    bool Insert(const TKey& key, const TValue& value, int32_t& index)
    {
        if (Capacity == Entries + 1)
            throw EContainerError("Hash table is filled to capacity");
        bool present;
        index = InsertSlot(key, present);
        Store(index, key, value, present);
        if (NeedsGrowth())
            Grow();
        return present;
    }

    bool Query(const TKey& key, TValue* value, int32_t* index)
    {
        bool found;
        const int32_t slot = FindSlot(key, found);
        if (value)
            *value = Storage[slot].Data;
        if (index)
            *index = slot;
        if (ProbesTooLong())
            Grow();
        return found;
    }

    bool Remove(const TKey& key, TValue* value, int32_t* index)
    {
        bool found;
        const int32_t slot = FindSlot(key, found);
        if (value)
            *value = Storage[slot].Data;
        if (index)
            *index = slot;
        if (found) {
            Touched = true;
            Storage[slot].State = htRemoved;
            --Entries;
            ++ReservedEntries;
        }
        if (ProbesTooLong())
            Grow();
        return found;
    }

    // Entering a key while rehashing: no capacity test and no growth.
    void RehashEntry(const TKey& key, const TValue& value)
    {
        bool present;
        const int32_t slot = InsertSlot(key, present);
        Store(slot, key, value, present);
    }

    const TSlot& SlotAt(int32_t index) const
    {
        CheckIndex(index);
        return Storage[static_cast<size_t>(index)];
    }
    TSlot& SlotAt(int32_t index)
    {
        CheckIndex(index);
        Touched = true;
        return Storage[static_cast<size_t>(index)];
    }

private:
    void CheckIndex(int32_t index) const
    {
        if (index < 0 || index >= Capacity)
            throw EContainerError("Index outside limits");
    }

    void Advance(uint32_t& slot, uint32_t step) const
    {
        slot += step;
        if (slot >= static_cast<uint32_t>(Capacity))
            slot -= static_cast<uint32_t>(Capacity);
    }

    // The counters are halved together when one would pass its range, which
    // keeps their ratio.
    void CountAccess(int32_t probes)
    {
        if (Accesses == INT32_MAX || Probes > INT32_MAX - probes) {
            Accesses /= 2;
            Probes /= 2;
        }
        ++Accesses;
        Probes += probes;
        ProbesPerAccess = static_cast<double>(Probes) / Accesses;
    }

    void Store(int32_t index, const TKey& key, const TValue& value, bool present)
    {
        TSlot& s = Storage[static_cast<size_t>(index)];
        if (!present) {
            Touched = true;
            s.State = htOccupied;
            s.Key = key;
            ++Entries;
            --FreeEntries;
            Load = static_cast<double>(Entries + ReservedEntries) / Capacity;
        }
        s.Data = value;
    }

    // Long probe chains grow the table only while it is less than eight
    // times as large as its load needs: keys whose hash values coincide
    // (pairs with the same negative second key) make chains that no
    // capacity shortens, and must not grow it without end.
    bool ProbesTooLong() const { return ProbesPerAccess >= ProbeThreshold && Load > LoadThreshold / 8; }
    bool NeedsGrowth() const { return Load > LoadThreshold || ProbesTooLong(); }

    // Growth asks for the next capacity; a table at the largest one keeps
    // its size and goes on until it is full.
    void Grow()
    {
        if (Capacity < MaxHashTableCapacity)
            Rehash(static_cast<int64_t>(Capacity) + 1);
    }

    std::vector<TSlot> Storage;
    std::vector<TSlot> StorageCopy;  // the old slots while rehashing
    bool Touched = false;            // a slot's state was written since the last clear
};

}  // namespace vialtro
