/*
 * Counts objects by block name in a plain list that keeps the order of first appearance.
 */
#include "properties/block_set.h"

namespace vialtro {

void TBlockSet::Add(const std::string& name, const std::type_info* itemClass)
{
    for (auto& item : FItems)
        if (item.Name == name) {
            ++item.Count;
            return;
        }
    FItems.push_back({name, itemClass, 1});
}

}  // namespace vialtro
