/*
 * Implements the list on a vector whose size serves as the capacity, with FCount marking how much
 * of it is in use. Insertions check the index, let OpenGap make room and then fill the gap. Slots
 * from FCount on hold leftovers and must not be read as items.
 */
#include "visuals/integer_list.h"

#include "core/error.h"

#include <algorithm>
#include <functional>
#include <string>

namespace vialtro {

TIntegerList::TIntegerList(std::initializer_list<int32_t> AItems)
{
    Append(std::span<const int32_t>(AItems.begin(), AItems.size()));
}

// Limit is itself allowed. Readers pass FCount - 1, which is -1 for an empty list and so rejects
// any index.
void TIntegerList::CheckIndex(int32_t Index, int32_t Limit) const
{
    if (Index < 0 || Index > Limit)
        throw EVialtroError("List index out of bounds (" + std::to_string(Index) + ")");
}

int32_t TIntegerList::GetItem(int32_t Index) const
{
    CheckIndex(Index, FCount - 1);
    return FItems[static_cast<size_t>(Index)];
}

void TIntegerList::SetItem(int32_t Index, int32_t AItem)
{
    CheckIndex(Index, FCount - 1);
    FItems[static_cast<size_t>(Index)] = AItem;
}

void TIntegerList::Clear()
{
    // With the size back at zero, the next single insertion makes 8 slots: 1 needed plus 7.
    FItems = {};
    FCount = 0;
}

void TIntegerList::OpenGap(int32_t Index, int32_t N)
{
    // Added in 64 bits, as the sum could overflow an int32_t before the test below.
    const int64_t needed = int64_t(FCount) + N;
    if (needed > INT32_MAX - 7)
        throw EVialtroError("List capacity exceeded");
    // Half again at least, so that a list built one append at a time
    // grows a number of times logarithmic in its length.
    if (needed > static_cast<int64_t>(FItems.size()))
        FItems.resize(static_cast<size_t>(
            std::min<int64_t>(INT32_MAX - 7, std::max(needed + 7, static_cast<int64_t>(FItems.size()) * 3 / 2))));
    // Copied from the end because the ranges overlap. Opening 2 places at index 1 of 1, 2, 3 moves
    // the 3 to index 4, then the 2 to index 3.
    std::copy_backward(FItems.begin() + Index, FItems.begin() + FCount, FItems.begin() + FCount + N);
    FCount += N;
}

void TIntegerList::Insert(int32_t Index, std::span<const int32_t> AItems)
{
    CheckIndex(Index, FCount);
    // std::less_equal orders unrelated pointers consistently, which the built-in comparison does
    // not promise.
    const std::less_equal<const int32_t*> before;
    if (AItems.empty() || FItems.empty() || !before(FItems.data(), AItems.data()) ||
        !before(AItems.data(), FItems.data() + FItems.size())) {
        OpenGap(Index, static_cast<int32_t>(AItems.size()));
        std::copy(AItems.begin(), AItems.end(), FItems.begin() + Index);
        return;
    }
    // The items are this list's own: copy them before the storage moves.
    const std::vector<int32_t> items(AItems.begin(), AItems.end());
    OpenGap(Index, static_cast<int32_t>(items.size()));
    std::copy(items.begin(), items.end(), FItems.begin() + Index);
}

void TIntegerList::Insert(int32_t Index, const TIntegerList& AList) { Insert(Index, AList.Items()); }

void TIntegerList::Insert(int32_t Index, const TIntegerList& AList, int32_t AStart, int32_t ACount)
{
    // Subtracting avoids an overflow of AStart + ACount. With 5 items and ACount 2, the last valid
    // start is 3.
    if (ACount < 0 || AStart < 0 || AStart > AList.FCount - ACount)
        throw EVialtroError("List index out of bounds (" + std::to_string(AStart) + ")");
    Insert(Index, AList.Items().subspan(static_cast<size_t>(AStart), static_cast<size_t>(ACount)));
}

void TIntegerList::Insert(int32_t Index, int32_t AItem)
{
    CheckIndex(Index, FCount);
    OpenGap(Index, 1);
    FItems[static_cast<size_t>(Index)] = AItem;
}

int32_t TIntegerList::Remove(int32_t Index)
{
    CheckIndex(Index, FCount - 1);
    const int32_t item = FItems[static_cast<size_t>(Index)];
    // A forward copy is right here, since the items move down; the storage keeps its size.
    std::copy(FItems.begin() + Index + 1, FItems.begin() + FCount, FItems.begin() + Index);
    --FCount;
    return item;
}

void TIntegerList::Reverse() { std::reverse(FItems.begin(), FItems.begin() + FCount); }

}  // namespace vialtro
