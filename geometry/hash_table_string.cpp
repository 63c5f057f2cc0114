/*
 * Adapts text keys to the generic hash table. The public calls pass their key through Normal and
 * leave the search to the base class, which can take start slot and step from Probe. Peek and Poke
 * go straight to a slot instead.
 */
#include "geometry/hash_table_string.h"

#include "core/codepage.h"

#include <algorithm>

namespace vialtro {

namespace {

// h and g follow the two loops over the UTF-16 code units.
void HashUnit(uint32_t c, int64_t capacity, int64_t& h, int64_t& g)
{
    h = (h * 31 + c) % capacity;
    // The guard avoids a remainder by 0 at capacity 1. The 64-bit values keep h * 31 + c from
    // overflowing for a 32-bit capacity.
    if (capacity > 1)
        g = (g * 31 + c) % (capacity - 1);
}

}  // namespace

TStringKeyHash::TProbe TStringKeyHash::Probe(const std::string& key, int32_t capacity)
{
    int64_t h = 0, g = 0;
    // ASCII bytes equal their UTF-16 units, so the shortcut saves the conversion without changing
    // the hash.
    const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        for (char c : key)
            HashUnit(static_cast<unsigned char>(c), capacity, h, g);
    } else {
        for (char16_t c : Utf8ToUtf16(key))
            HashUnit(c, capacity, h, g);
    }
    // The step is at least 1, so a probe moves on. "AB" at capacity 11 gives h = 10, then 376 % 11
    // = 2, and g = 5, then 221 % 10 = 1, hence slot 2 and step 2.
    return TProbe{static_cast<uint32_t>(h), capacity > 1 ? static_cast<uint32_t>(g % (capacity - 1)) + 1 : 1};
}

std::string hsTHashTable::Normal(std::string_view key) const
{
    std::string k(key);
    // Bytes of multi-byte UTF-8 characters fall outside a to z and stay intact. Keys stored before
    // CaseSensitive changes are not folded afterwards.
    if (!CaseSensitive)
        for (char& c : k)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return k;
}

bool hsTHashTable::QueryItem(std::string_view Key) { return Query(Normal(Key), nullptr, nullptr); }
bool hsTHashTable::QueryItem(std::string_view Key, int64_t& Data) { return Query(Normal(Key), &Data, nullptr); }
bool hsTHashTable::QueryItem(std::string_view Key, int64_t& Data, int32_t& HashTableIndex)
{
    return Query(Normal(Key), &Data, &HashTableIndex);
}

bool hsTHashTable::InsertItem(std::string_view Key, int64_t Data)
{
    int32_t index;
    return Insert(Normal(Key), Data, index);
}
bool hsTHashTable::InsertItem(std::string_view Key, int64_t Data, int32_t& HashTableIndex)
{
    return Insert(Normal(Key), Data, HashTableIndex);
}

bool hsTHashTable::RemoveItem(std::string_view Key) { return Remove(Normal(Key), nullptr, nullptr); }
bool hsTHashTable::RemoveItem(std::string_view Key, int64_t& Data) { return Remove(Normal(Key), &Data, nullptr); }
bool hsTHashTable::RemoveItem(std::string_view Key, int64_t& Data, int32_t& HashTableIndex)
{
    return Remove(Normal(Key), &Data, &HashTableIndex);
}

void hsTHashTable::Peek(int32_t HashTableIndex, int32_t& State, std::string& Key, int64_t& Data) const
{
    const TSlot& s = SlotAt(HashTableIndex);
    State = s.State;
    Key = s.Key;
    Data = s.Data;
}

void hsTHashTable::Poke(int32_t HashTableIndex, int32_t State, std::string_view Key, int64_t Data)
{
    TSlot& s = SlotAt(HashTableIndex);
    s.State = State;
    // The key is stored as passed, without Normal.
    s.Key = std::string(Key);
    s.Data = Data;
}

void hsTHashTable::RehashItem(std::string_view Key, int64_t Data) { RehashEntry(Normal(Key), Data); }

std::string hsTHashTable::ConvertToString(const uint8_t* Buffer, int32_t Count)
{
    std::u16string units;
    for (int32_t i = 0; i < Count; ++i)
        units.push_back(static_cast<char16_t>(Buffer[i]));
    return Utf16ToUtf8(units);
}

}  // namespace vialtro
