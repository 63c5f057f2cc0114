#pragma once
// TBlockSet: the kinds of object (block names) behind a merge or an editor,
// each with the class of its first object and a count.
#include <string>
#include <typeinfo>
#include <vector>

namespace vialtro {

struct TBlockDescriptor {
    std::string Name;
    const std::type_info* ItemClass = nullptr;
    int Count = 0;
};

class TBlockSet {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TBlockDescriptor GetItem(int subscript) const { return FItems.at(static_cast<size_t>(subscript)); }
    void Clear() { FItems.clear(); }
    // The record of Name (exact comparison) counts one more; a new name is
    // appended with count 1. A later class of the same name is not kept.
    void Add(const std::string& name, const std::type_info* itemClass);

private:
    std::vector<TBlockDescriptor> FItems;
};

}  // namespace vialtro
