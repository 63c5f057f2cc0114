#pragma once
// Lists of items unique by an integer key, as a section set keeps them, and
// the list format they are stored in.
//
// Stored, a list is the header record of a unique list (RKeyListHeader in
// geometry/unique_list.h) followed by the items, each as it writes itself:
// one record of its fields, then the lists it holds. A reader takes only the
// class it expects for a list; items of another known class are passed over
// as that class lays itself out, and a class it does not know ends the
// reading.
#include "core/stream.h"
#include "geometry/unique_list.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// A typed view of a unique list of integer keys (geometry/unique_list.h):
// its items are of class T, a TKeyItem whose key is one of its int32 fields.
template <class T>
class TKeyedList {
public:
    explicit TKeyedList(std::string className) : ClassName(std::move(className)) {}
    TKeyedList(const TKeyedList&) = delete;
    TKeyedList& operator=(const TKeyedList&) = delete;

    int32_t Count() const { return FList.Count(); }
    bool Empty() const { return FList.Count() == 0; }
    // nullptr outside the list.
    T* Item(int32_t index) const { return static_cast<T*>(FList.GetItem(index)); }
    int32_t IndexOf(int32_t key) const { return FList.KeyExist(key); }
    T* Find(int32_t key) const { return Item(IndexOf(key)); }
    // The item inserted at index (appended when index is negative or past
    // the end) and its position; -1, the item freed, when its key is there.
    int32_t Insert(int32_t index, std::unique_ptr<T> item)
    {
        const int32_t at = FList.Insert(index, item.get());
        if (at >= 0)
            (void)item.release();
        return at;
    }
    int32_t Add(std::unique_ptr<T> item) { return Insert(-1, std::move(item)); }
    // Nothing outside the list.
    void Delete(int32_t index)
    {
        if (index >= 0 && index < Count())
            FList.Delete(index);
    }
    void Clear() { FList.Clear(); }
    // Sorted by less; items of equal rank keep their order.
    template <class Less>
    void Sort(Less less)
    {
        FList.Sort([&](const TKeyItem& a, const TKeyItem& b) {
            return less(static_cast<const T&>(a), static_cast<const T&>(b));
        });
    }
    // The key of an item of the list.
    static int32_t KeyOf(const T& item) { return **std::get_if<const int32_t*>(&item.Key); }

    class TIterator {
    public:
        TIterator(const TKeyedList* list, int32_t index) : FList(list), FIndex(index) {}
        T* operator*() const { return FList->Item(FIndex); }
        TIterator& operator++()
        {
            ++FIndex;
            return *this;
        }
        bool operator!=(const TIterator& other) const { return FIndex != other.FIndex; }

    private:
        const TKeyedList* FList;
        int32_t FIndex;
    };
    TIterator begin() const { return TIterator(this, 0); }
    TIterator end() const { return TIterator(this, Count()); }

    // The unique list itself, as it writes itself to a stream.
    const TUniqueList& List() const { return FList; }

    // The class of the items the list makes when it is read.
    std::string ClassName;

private:
    TUniqueList FList{ktInteger};
};

// Passes over count items of a class, each with the lists it holds; false
// for a class whose layout is not known or where the records end.
bool SkipKeyedItems(TStream& St, std::string_view className, int32_t count);
// Passes over one stored list, header and items.
bool SkipKeyedList(TStream& St);

// Writes the list as a unique list does: its header, naming the class of
// its first item, then each item's SaveToStream.
template <class T>
void SaveKeyedList(const TKeyedList<T>& list, TStream& St)
{
    list.List().SaveToStream(St, list.ClassName);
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
    RKeyListHeader header;
    if (!ReadKeyListHeader(St, header))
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
