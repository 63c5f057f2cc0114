/*
 * Keeps a set of 16-bit character codes as one flag each, with a running Count. Inserts and
 * removals all go through SetRange, which keeps Count equal to the number of set flags.
 */
#include "engine/character_set.h"

#include "core/codepage.h"

#include <algorithm>

namespace polyra {

namespace {

// Codes outside 0 to 65535 are cut off, so 65530 to 70000 touches six codes; a reversed range
// touches none.
void SetRange(vcTCharacterSet& S, int32_t Lo, int32_t Hi, bool Value)
{
    Lo = std::max(Lo, 0);
    Hi = std::min(Hi, 65535);
    for (int32_t i = Lo; i <= Hi; ++i)
        if (S.Included[size_t(i)] != Value) {
            S.Included[size_t(i)] = Value;
            S.Count += Value ? 1 : -1;
        }
}

}  // namespace

void vcTCharacterSet::Clear()
{
    Count = 0;
    Included.reset();
}

void vcTCharacterSet::Insert(int32_t Index) { SetRange(*this, Index, Index, true); }
void vcTCharacterSet::Insert(int32_t IndexLo, int32_t IndexHi) { SetRange(*this, IndexLo, IndexHi, true); }
void vcTCharacterSet::Remove(int32_t Index) { SetRange(*this, Index, Index, false); }
void vcTCharacterSet::Remove(int32_t IndexLo, int32_t IndexHi) { SetRange(*this, IndexLo, IndexHi, false); }

void vcTCharacterSet::Insert(std::string_view Characters)
{
    // Works on UTF-16 units, so a character above U+FFFF enters as its two surrogates.
    for (char16_t c : vialtro::Utf8ToUtf16(Characters))
        Insert(int32_t(c));
}

void vcTCharacterSet::Remove(std::string_view Characters)
{
    for (char16_t c : vialtro::Utf8ToUtf16(Characters))
        Remove(int32_t(c));
}

bool vcTCharacterSet::IsSubsetOf(const vcTCharacterSet& CharacterSet) const
{
    // A larger set cannot fit in a smaller one, which spares the full comparison.
    if (CharacterSet.Count < Count)
        return false;
    return (Included & ~CharacterSet.Included).none();
}

}  // namespace polyra
