#include "sections/keyed_list.h"

#include "document/stream_helpers.h"

namespace vialtro {

namespace {

bool SkipRecord(TStream& St)
{
    if (StreamReadRecord(St) < 0)
        return false;
    StreamEndRecord(St);
    return true;
}

// How many lists follow an item's record; -1 for a class not known.
int32_t ListsAfterRecord(std::string_view className)
{
    if (className == "TFamilyItem")
        return 2;
    if (className == "TErgasiaItem" || className == "TSthlhItem" || className == "TXomSthlhItem")
        return 1;
    if (className == "TCodeItem" || className == "TFactorItem" || className == "TCalcedSthlh" ||
        className == "TYposthlhItem" || className == "TConvertItem" || className == "TSecLayerItem" ||
        className == "TOrderItem")
        return 0;
    return -1;
}

}  // namespace

namespace {

// Lists inside items inside lists go no deeper than the catalogue's own.
constexpr int32_t MaxSkipDepth = 4;

bool SkipItems(TStream& St, std::string_view className, int32_t count, int32_t depth);

bool SkipList(TStream& St, int32_t depth)
{
    RKeyListHeader header;
    return ReadKeyListHeader(St, header) && SkipItems(St, header.ClassName, header.Count, depth);
}

bool SkipItems(TStream& St, std::string_view className, int32_t count, int32_t depth)
{
    if (count == 0)
        return true;
    const int32_t lists = ListsAfterRecord(className);
    if (lists < 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!SkipRecord(St))
            return false;
        for (int32_t k = 0; k < lists; ++k)
            if (depth >= MaxSkipDepth || !SkipList(St, depth + 1))
                return false;
    }
    return true;
}

}  // namespace

bool SkipKeyedItems(TStream& St, std::string_view className, int32_t count)
{
    return SkipItems(St, className, count, 0);
}

bool SkipKeyedList(TStream& St) { return SkipList(St, 0); }

}  // namespace vialtro
