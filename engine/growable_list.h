#pragma once
// The storage shared by the engine's growable value lists (TListOfVector2,
// TListOfInteger): an array whose length is the capacity and a count of the
// items in use. Appends and insertions grow the capacity to the needed count
// plus 15, so single appends grow it 16 items at a time. Insert and Remove
// check their index and raise the list's class name followed by
// ": Index out of bounds"; GetItem, SetItem and the counted forms do not
// check (the caller keeps them within the list).
#include "core/error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace polyra {

template <class T, class Derived>
class TGrowableList {
public:
    int32_t Count() const { return FCount; }
    int32_t Capacity() const { return int32_t(FItems.size()); }
    const T& GetItem(int32_t Index) const { return FItems[size_t(Index)]; }
    void SetItem(int32_t Index, const T& Value) { FItems[size_t(Index)] = Value; }
    const T& operator[](int32_t Index) const { return FItems[size_t(Index)]; }
    T& operator[](int32_t Index) { return FItems[size_t(Index)]; }
    const T* Data() const { return FItems.data(); }

    void Add(const T& Value) { InsertValues(FCount, &Value, 1); }
    void Append(const T& Value) { InsertValues(FCount, &Value, 1); }
    void Append(const std::vector<T>& Values) { InsertValues(FCount, Values.data(), int32_t(Values.size())); }
    void Append(const Derived& List) { InsertValues(FCount, List.FItems.data(), List.FCount); }
    void Append(const Derived& List, int32_t Start, int32_t ACount)
    {
        InsertValues(FCount, List.FItems.data() + Start, ACount);
    }
    void Insert(int32_t Index, const T& Value)
    {
        if (Index < 0 || Index > FCount)
            OutOfBounds();
        InsertValues(Index, &Value, 1);
    }
    void Insert(int32_t Index, const std::vector<T>& Values)
    {
        InsertValues(Index, Values.data(), int32_t(Values.size()));
    }
    void Insert(int32_t Index, const Derived& List) { Insert(Index, List, 0, List.FCount); }
    void Insert(int32_t Index, const Derived& List, int32_t Start, int32_t ACount)
    {
        for (int32_t k = 0; k < ACount; ++k)
            Insert(Index + k, List.GetItem(Start + k));
    }
    T Remove(int32_t Index)
    {
        if (Index < 0 || Index > FCount - 1)
            OutOfBounds();
        T item = FItems[size_t(Index)];
        for (int32_t k = Index; k + 1 < FCount; ++k)
            FItems[size_t(k)] = FItems[size_t(k + 1)];
        --FCount;
        return item;
    }
    void Reverse()
    {
        for (int32_t i = 0; FCount >= 2 && i < FCount / 2; ++i)
            std::swap(FItems[size_t(i)], FItems[size_t(FCount - 1 - i)]);
    }
    void CopyFrom(const Derived& AList)
    {
        FCount = 0;
        Append(AList);
    }

protected:
    std::vector<T> FItems;
    int32_t FCount = 0;

    void InsertValues(int32_t Index, const T* Values, int32_t N)
    {
        if (N <= 0)
            return;
        std::vector<T> copy(Values, Values + N);  // the values may come from this list
        if (int32_t(FItems.size()) < FCount + N)
            FItems.resize(size_t(FCount + N + 15));
        for (int32_t k = FCount - 1; k >= Index; --k)
            FItems[size_t(k + N)] = FItems[size_t(k)];
        for (int32_t k = 0; k < N; ++k)
            FItems[size_t(Index + k)] = copy[size_t(k)];
        FCount += N;
    }

private:
    [[noreturn]] static void OutOfBounds()
    {
        throw vialtro::EVialtroError(std::string(Derived::ClassName) + ": Index out of bounds");
    }
};

}  // namespace polyra
