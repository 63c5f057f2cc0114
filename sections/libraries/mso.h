#pragma once
// The barrier definition of one side of a road: the outline of the safety
// barrier that the section model places there, with its work and family
// codes, stored in the section set's own block.
#include "sections/libraries/lib_curve.h"

#include <array>
#include <cstdint>

namespace vialtro {

class TStream;

class TMso {
public:
    TMso() = default;

    // The standard barrier of the side: codes 17 and 14, the 18-point
    // outline of the left side, or for any other side its mirror image
    // traversed backwards.
    void Default();
    // Side, work code, default mark and outline; the family code stays.
    void CopyTo(TMso& aTo) const;
    // A record of the side, the codes, the default mark and reserved bytes,
    // then the outline. Loading keeps the fields of a record cut short;
    // false when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    int32_t side = 1;
    bool isDefault = false;
    int32_t eCode = 0;
    int32_t fCode = 0;
    TLibCurve C;
};

// The two definitions of a set (left, right) read one after the other; an
// outline without points is reset to the standard one of its side (side 1,
// then 2).
void LoadMsoPair(std::array<TMso, 2>& Mso, TStream& St);
void SaveMsoPair(const std::array<TMso, 2>& Mso, TStream& St);

}  // namespace vialtro
