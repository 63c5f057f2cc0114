#pragma once
// Lists of items unique by an integer key, as a section set keeps them, and
// the list format they are stored in.
//
// Stored, a list is a header record (key type int32, key tolerance double,
// item count int32, the class name of its items as ANSI text, empty for an
// empty list) followed by the items, each as it writes itself: one record of
// its fields, then the lists it holds. A reader takes only the class it
// expects for a list; items of another known class are passed over as that
// class lays itself out, and a class it does not know ends the reading.
#include "document/stream.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// A list owning its items; T answers Key(). No two items have the same key.
template <class T>
class TKeyedList {
public:
    explicit TKeyedList(std::string className) : ClassName(std::move(className)) {}
    TKeyedList(const TKeyedList&) = delete;
    TKeyedList& operator=(const TKeyedList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    // nullptr outside the list.
    T* Item(int32_t index) const
    {
        return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
    }
    int32_t IndexOf(int32_t key) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i]->Key() == key)
                return static_cast<int32_t>(i);
        return -1;
    }
    T* Find(int32_t key) const { return Item(IndexOf(key)); }
    // The item inserted at index (appended when index is negative or past
    // the end) and its position; -1, the item freed, when its key is there.
    int32_t Insert(int32_t index, std::unique_ptr<T> item)
    {
        if (!item || IndexOf(item->Key()) >= 0)
            return -1;
        if (index < 0 || index > Count())
            index = Count();
        FItems.insert(FItems.begin() + index, std::move(item));
        return index;
    }
    int32_t Add(std::unique_ptr<T> item) { return Insert(-1, std::move(item)); }
    void Delete(int32_t index)
    {
        if (index >= 0 && index < Count())
            FItems.erase(FItems.begin() + index);
    }
    void Clear() { FItems.clear(); }
    // Sorted by less; items of equal rank keep their order.
    template <class Less>
    void Sort(Less less)
    {
        std::stable_sort(FItems.begin(), FItems.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
    }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    // The class name written in the header.
    std::string ClassName;

private:
    std::vector<std::unique_ptr<T>> FItems;
};

// The header of a stored list.
struct RKeyedListHeader {
    int32_t KeyType = 0;
    double Tolerance = 0;
    int32_t Count = 0;
    std::string ClassName;
};

inline constexpr double KeyedListTolerance = 1e-5;

void WriteKeyedListHeader(TStream& St, int32_t count, std::string_view className);
// False when no header record follows. A negative count reads as 0.
bool ReadKeyedListHeader(TStream& St, RKeyedListHeader& header);
// Passes over count items of a class, each with the lists it holds; false
// for a class whose layout is not known or where the records end.
bool SkipKeyedItems(TStream& St, std::string_view className, int32_t count);
// Passes over one stored list, header and items.
bool SkipKeyedList(TStream& St);

// Writes the list: its header, then each item's SaveToStream.
template <class T>
void SaveKeyedList(const TKeyedList<T>& list, TStream& St)
{
    WriteKeyedListHeader(St, list.Count(), list.Empty() ? std::string_view() : std::string_view(list.ClassName));
    for (const auto& item : list)
        item->SaveToStream(St);
}

// Reads a stored list into list (appending): the header, then, when the
// header names one of the accepted classes (the first when it names none),
// each item made by make(className) and read by its LoadFromStream. An item
// whose key is there already is freed. Items of another known class are
// passed over. False where the stream ended or could not be followed; what
// was read stays.
template <class T, class Make>
bool LoadKeyedList(TKeyedList<T>& list, TStream& St, std::initializer_list<std::string_view> accepted, Make make)
{
    RKeyedListHeader header;
    if (!ReadKeyedListHeader(St, header))
        return false;
    std::string_view cls = header.ClassName;
    if (cls.empty())
        cls = *accepted.begin();
    if (std::find(accepted.begin(), accepted.end(), cls) == accepted.end())
        return SkipKeyedItems(St, cls, header.Count);
    for (int32_t i = 0; i < header.Count; ++i) {
        std::unique_ptr<T> item = make(cls);
        if (!item->LoadFromStream(St))
            return false;
        list.Add(std::move(item));
    }
    return true;
}

}  // namespace vialtro
