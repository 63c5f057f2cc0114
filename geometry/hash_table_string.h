#pragma once
// hsTHashTable: a hash table keyed by text, with a 64-bit value (texture
// names, translation keys, terrain point names); the design of
// hash_table_core.h.
//
// Keys are UTF-8 and compared exactly. When CaseSensitive is false a key is
// first upper-cased in the letters a to z only, and the upper-cased key is
// the one stored (Peek returns it so). The hash runs over the key's UTF-16
// code units c: the primary slot starts at 0 and becomes (h * 31 + c) modulo
// Capacity at every unit; the step is the same loop modulo (Capacity - 1),
// plus one. The empty key hashes to slot 0 with step 1.
#include "core/hash_table_core.h"

#include <string>
#include <string_view>

namespace vialtro {

struct TStringKeyHash {
    struct TProbe {
        uint32_t FPrimary, FStep;
        uint32_t Primary() const { return FPrimary; }
        uint32_t Step() const { return FStep; }
    };
    static TProbe Probe(const std::string& key, int32_t capacity);
};

class hsTHashTable : public THashTableCore<std::string, int64_t, TStringKeyHash> {
    using Base = THashTableCore<std::string, int64_t, TStringKeyHash>;

public:
    bool CaseSensitive = true;

    explicit hsTHashTable(int64_t ACapacity) : Base(ACapacity) {}

    bool QueryItem(std::string_view Key);
    // The value is meaningful only when the result is true.
    bool QueryItem(std::string_view Key, int64_t& Data);
    bool QueryItem(std::string_view Key, int64_t& Data, int32_t& HashTableIndex);
    // True when the key was already present (its value is then replaced).
    bool InsertItem(std::string_view Key, int64_t Data);
    bool InsertItem(std::string_view Key, int64_t Data, int32_t& HashTableIndex);
    // True when the key was present and is now removed.
    bool RemoveItem(std::string_view Key);
    bool RemoveItem(std::string_view Key, int64_t& Data);
    bool RemoveItem(std::string_view Key, int64_t& Data, int32_t& HashTableIndex);
    // One slot raw; EContainerError "Index outside limits" outside
    // 0 .. Capacity - 1. Poke changes no counter.
    void Peek(int32_t HashTableIndex, int32_t& State, std::string& Key, int64_t& Data) const;
    void Poke(int32_t HashTableIndex, int32_t State, std::string_view Key, int64_t Data);
    // Enters a key as a rehash does: no capacity test and no growth.
    void RehashItem(std::string_view Key, int64_t Data);

    // Count characters, character i having the code of byte i (0 to 255).
    static std::string ConvertToString(const uint8_t* Buffer, int32_t Count);

private:
    std::string Normal(std::string_view key) const;
};

}  // namespace vialtro
