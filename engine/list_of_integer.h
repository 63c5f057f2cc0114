#pragma once
// TListOfInteger, the growable list of integers (index lists); see
// growable_list.h for its rules. Clear releases the storage.
#include "engine/growable_list.h"

#include <cstdint>

namespace polyra {

class TListOfInteger : public TGrowableList<int32_t, TListOfInteger> {
public:
    static constexpr const char* ClassName = "TListOfInteger";

    void Clear()
    {
        FCount = 0;
        FItems = {};
    }
};

}  // namespace polyra
