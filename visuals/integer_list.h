#pragma once
// A growable list of 32-bit integers: the group lengths of the segment
// matcher and the road model's own index lists. The count is kept apart
// from the storage, which grows only when it must, to the size needed plus
// 7 or by half, whichever is more; Clear releases it. Indices are 0-based; an index outside the list
// (0..Count - 1, or 0..Count where an item is inserted) raises
// EVialtroError and leaves the list as it was. Every insertion copies the
// new items first, so a list may be inserted into itself.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace vialtro {

class TIntegerList {
public:
    TIntegerList() = default;
    TIntegerList(std::initializer_list<int32_t> AItems);

    int32_t Count() const { return FCount; }
    int32_t GetItem(int32_t Index) const;
    void SetItem(int32_t Index, int32_t AItem);
    int32_t operator[](int32_t Index) const { return GetItem(Index); }

    void Clear();
    void Insert(int32_t Index, std::span<const int32_t> AItems);
    void Insert(int32_t Index, const TIntegerList& AList);
    void Insert(int32_t Index, const TIntegerList& AList, int32_t AStart, int32_t ACount);
    void Insert(int32_t Index, int32_t AItem);
    void Append(std::span<const int32_t> AItems) { Insert(FCount, AItems); }
    void Append(const TIntegerList& AList) { Insert(FCount, AList); }
    void Append(const TIntegerList& AList, int32_t AStart, int32_t ACount) { Insert(FCount, AList, AStart, ACount); }
    void Append(int32_t AItem) { Insert(FCount, AItem); }
    // The removed value; the items after it move one place down.
    int32_t Remove(int32_t Index);
    void Reverse();

    // The items in use.
    std::span<const int32_t> Items() const { return {FItems.data(), static_cast<size_t>(FCount)}; }
    std::vector<int32_t> ToVector() const { return {FItems.begin(), FItems.begin() + FCount}; }

private:
    std::vector<int32_t> FItems;  // the storage; its size is the capacity
    int32_t FCount = 0;

    void CheckIndex(int32_t Index, int32_t Limit) const;
    // Opens a gap of N items at Index (already checked).
    void OpenGap(int32_t Index, int32_t N);
};

}  // namespace vialtro
