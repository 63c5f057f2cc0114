#pragma once
// The icon lists of the plan window's state and insertion tool bars: for
// each kind a list of the normal pictures and one of the grey pictures of
// the same icons in the same order, taken from the program's image manager.
#include "ui/image_list.h"

#include <string>
#include <vector>

namespace vialtro {

struct TOrizIconListPair {
    // The kind ("Selectable", "Drawing", "Terrain", "Road", "Cadastre",
    // "Print") and the icon names of both lists, without their suffix.
    std::string Kind;
    std::vector<std::string> Icons;
    // The icons with "[]" and with "[Disabled]".
    TImageList Normal, Disabled;
    TOrizIconListPair(std::string AKind, std::vector<std::string> AIcons, int Size);
};

// The six pairs in their order: the state icons (22 x 22), then the
// drawing, terrain, road, parcels and print icons (32 x 32); empty lists
// without the image manager. An icon the manager does not hold raises its
// "not found" error.
std::vector<TOrizIconListPair> BuildOrizIconLists();

}  // namespace vialtro
