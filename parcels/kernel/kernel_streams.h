#pragma once
// The small stream helpers of the parcels' records: a list of strings in one
// record, a plane point as two doubles, and the default looks of a polygon
// set.
#include "parcels/kernel/geometry_primitives.h"

#include <array>
#include <string>
#include <vector>

namespace vialtro {
class TStream;
}

namespace vialtro::parcels {

// One record: the count, then each string as ANSI text.
void SaveStringList(const std::vector<std::string>& List, vialtro::TStream& St);
// Adds each string of the record to List; false when no record came, its
// count is negative or more than the record can hold (then the strings it
// holds are added).
bool LoadStringList(std::vector<std::string>& List, vialtro::TStream& St);
// X then Y as two 8-byte doubles, without record framing.
void WriteVector(vialtro::TStream& St, const TVector2& v);
// False, v unchanged, when the 16 bytes are not there.
bool ReadVector(vialtro::TStream& St, TVector2& v);

struct TPolySetViewSettings {
    std::array<double, 3> fEdgeColor{};
    std::array<double, 3> fMarkerColor{};
    int32_t fMarkers = 0;
    bool fHighlightCurrentEdge = false;
    std::array<double, 3> fHighlightedEdgeColor{};
    bool fHighlightCurrentVertex = false;
    bool fDrawArea = false;
    std::array<double, 4> fAreaColor{};
};
// The normal and the selected look of the parcel polygons.
inline constexpr TPolySetViewSettings DefaultViewSettings{
    {1, 1, 1}, {1, 1, 1}, -1, false, {0.2, 0.8, 0.5}, false, false, {0.1, 0.1, 0.1, 0.2}};
inline constexpr TPolySetViewSettings DefaultSelViewSettings{
    {0, 0, 1}, {0, 0, 1}, 3, true, {0.2, 0.7, 1}, true, false, {0.1, 0.1, 0.8, 0.2}};

}  // namespace vialtro::parcels
