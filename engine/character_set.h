#pragma once
// vcTCharacterSet, a set of UTF-16 code units (0..65535) with its count:
// what a glyph atlas must hold.
#include <bitset>
#include <cstdint>
#include <string_view>

namespace polyra {

struct vcTCharacterSet {
    int32_t Count = 0;
    std::bitset<65536> Included;

    void Clear();
    void Insert(int32_t Index);
    // Every UTF-16 code unit of a UTF-8 text.
    void Insert(std::string_view Characters);
    // Every code from IndexLo to IndexHi; nothing when IndexHi < IndexLo.
    void Insert(int32_t IndexLo, int32_t IndexHi);
    void Remove(int32_t Index);
    void Remove(std::string_view Characters);
    void Remove(int32_t IndexLo, int32_t IndexHi);
    bool Contains(int32_t Index) const { return Index >= 0 && Index < 65536 && Included[size_t(Index)]; }
    // False when the other's Count is smaller, else whether every code of
    // this set is in the other.
    bool IsSubsetOf(const vcTCharacterSet& CharacterSet) const;
    void CopyFrom(const vcTCharacterSet& CharacterSet) { *this = CharacterSet; }
    void CopyTo(vcTCharacterSet& CharacterSet) const { CharacterSet = *this; }
};

}  // namespace polyra
