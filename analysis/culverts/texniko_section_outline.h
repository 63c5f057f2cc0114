#pragma once
// The vertical section of a culvert as it is drawn, in section coordinates
// (X along the axis from the centre, negative on the left; Y the level),
// built from the culvert as its last calculation left it: the invert and
// top ends, the slab under the invert, the top slab, the line H0 above the
// invert, the top line, the coping marks of heads in fill, the ground (the
// terrain surface and the section lowered by the topsoil) and the
// embankment section in three pieces (first segment, middle run, last
// segment).
#include "engine/vector_types.h"

#include <vector>

namespace vialtro {

struct TOrzTexnikoData;

using polyra::vcTVector2;

struct TTexnikoSectionOutline {
    vcTVector2 BL{}, BR{}, TL{}, TR{};
    vcTVector2 BottomSlab[4]{}, TopSlab[4]{};  // closed
    vcTVector2 H0Line[2]{}, TopLine[2]{};
    bool LeftCoping = false, RightCoping = false;
    vcTVector2 LeftCopingMark[2]{}, RightCopingMark[2]{};
    std::vector<vcTVector2> Terrain, Ground;
    std::vector<vcTVector2> PranesFirst, PranesMiddle, PranesLast;
};

// Below calculation level 3 the top ends stand the design height above the
// invert ends instead of at the stored top ends.
TTexnikoSectionOutline SectionOutline(const TOrzTexnikoData& Data);

}  // namespace vialtro
