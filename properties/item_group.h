#pragma once
// TItemGroup: the selected objects of one exact class, with the names the
// inspector's object selector and filter show for them.
#include <cstdint>
#include <string>
#include <typeinfo>

namespace vialtro {

struct TItemGroup {
    std::string ItemSingular;
    std::string ItemPlural;
    const std::type_info* ItemClass = nullptr;
    int32_t ItemCount = 0;
    bool Selected = true;
};

}  // namespace vialtro
