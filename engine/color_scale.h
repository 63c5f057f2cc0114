#pragma once
// Colour scales: an ordered list of zones, each a lower threshold value with
// a colour, that maps a number (a height, a slope, a gradient position) to
// the colour of the zone holding it, or to a colour blended between
// neighbouring zones, optionally in equal steps. vcTColorScale3 holds RGB
// colours (terrain colouring), vcTColorScale4 RGBA colours (polygon
// gradients, the program's colour scales); the two behave the same.
//
// Zones are kept by value in ascending order of Value (Add and SetItem do
// not check the order; callers add in ascending order). Every lookup of an
// empty scale gives black with alpha 0; an index outside the list raises
// EVialtroError "List index out of bounds (i)".
#include "engine/colors.h"

#include <cstdint>
#include <vector>

namespace polyra {

struct vcTColorZone3 {
    double Value = 0;  // the zone's lower threshold
    vcTColor3 Color{0, 0, 0};
    bool Specified = false;  // free for the owner; the scale never reads or sets it
};

struct vcTColorZone4 {
    double Value = 0;
    vcTColor4 Color{0, 0, 0, 0};
    bool Specified = false;
};

template <class TZone, class TColor>
class vcTColorScaleOf {
public:
    int32_t Count() const { return int32_t(FItems.size()); }
    TZone& GetItem(int32_t Index);
    const TZone& GetItem(int32_t Index) const;
    // Replaces the zone at the index (the order is not checked).
    void SetItem(int32_t Index, const TZone& Zone);
    void Clear() { FItems.clear(); }
    void Delete(int32_t Index);
    // Inserts a zone at its ordered place with the colour of the zone before
    // that place (zone 0's colour at the front); a zone of an equal value
    // takes that colour instead. Needs at least one zone.
    void Insert(double Value);
    void Insert(double Value, const TColor& Color);
    // Appends a zone; when the last zone has the same value, that zone
    // takes the colour instead.
    void Add(double Value, const TColor& Color);
    // The zone holding the value: the last whose Value is not above it, or
    // zone 0 for a value below the first threshold.
    int32_t GetIndexFromValue(double Value) const;
    // The fractional zone position of the value, in Quantums equal steps per
    // zone when Quantums > 0; 0 below the first threshold, Count - 1 at or
    // above the last.
    double GetPositionFromValue(double Value, int32_t Quantums) const;
    // The colour blended between zones floor(P) and floor(P) + 1 by the
    // fraction of P, every channel.
    TColor GetColorFromPosition(double Position) const;
    // The colour of the zone holding the value, unblended.
    TColor GetColorFromValue(double Value) const;
    TColor GetColorFromValue(double Value, int32_t Quantums) const;
    void CopyFrom(const vcTColorScaleOf& Scale);

private:
    void InsertZone(int32_t Index, double Value, const TColor& Color);
    // The first zone whose Value is above (Strict) or at least the value.
    int32_t FirstFrom(double Value, bool Strict) const;

    std::vector<TZone> FItems;
};

class vcTColorScale3 : public vcTColorScaleOf<vcTColorZone3, vcTColor3> {};
class vcTColorScale4 : public vcTColorScaleOf<vcTColorZone4, vcTColor4> {};

}  // namespace polyra
