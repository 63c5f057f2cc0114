#include "road/texniko_naming.h"

#include "road/road.h"
#include "road/texniko.h"

#include <algorithm>

namespace vialtro {

std::vector<TOrzTexniko*> TexnikaInStationOrder(const TRoad& Road)
{
    std::vector<TOrzTexniko*> list;
    for (const auto& t : Road.Texnika)
        if (t)
            list.push_back(t.get());
    // Structures at one station are all named, in list order.
    std::stable_sort(list.begin(), list.end(),
                     [](const TOrzTexniko* a, const TOrzTexniko* b) { return a->KmPos() < b->KmPos(); });
    return list;
}

void MazTexnikaNaming(TRoad& Road, int TexnikoType, const std::string& BaseName, int BaseNumber, bool Numbering)
{
    for (TOrzTexniko* t : TexnikaInStationOrder(Road)) {
        if (t->TexType() != TexnikoType)
            continue;
        t->Calculator().SetName(Numbering ? BaseName + " " + std::to_string(BaseNumber++) : BaseName);
    }
}

void NameAllTexCommonNumbering(TRoad& Road, const std::string& RectName, const std::string& CircName,
                               int BaseNumber, bool Numbering)
{
    for (TOrzTexniko* t : TexnikaInStationOrder(Road)) {
        std::string name = t->TexType() == 0 ? RectName : t->TexType() == 1 ? CircName : t->Name();
        if (Numbering)
            name += " " + std::to_string(BaseNumber++);
        t->Calculator().SetName(name);
    }
}

}  // namespace vialtro
