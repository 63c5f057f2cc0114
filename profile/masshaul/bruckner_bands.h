#pragma once
// Which bands the mass-haul and areas diagrams show under the curve, in
// which order, and what each code stands for: stations (0), cut and fill
// areas and their difference (1 to 3), section names (4), distances (5),
// interval volumes of cut, fill and their difference (6 to 8) and the
// ordinates (9). The profile view's band rows draw them from this list.
#include <cstdint>
#include <vector>

namespace vialtro {

class TStream;

// The fixed look of a band code.
struct TBrucknerBandKind {
    const char* Caption;       // a translation key, except "Bruckner"
    bool Translated;
    bool BetweenMode;          // a value between two points, not at one
    uint32_t BackColor;        // packed ARGB
    uint32_t EmptyBackColor;   // 0: the band framework's default
};

// The kind of a code 0 to 9; nullptr for any other.
const TBrucknerBandKind* BrucknerBandKind(int32_t code);

struct TBrucknerBand {
    int32_t Mode = 0;  // the band code
    bool Visible = true;
    bool DrawProjections = false;
};

class TBrucknerBandList {
public:
    std::vector<TBrucknerBand> Bands;

    // The default list: codes 0, 4, 5, 1, 2, 3, 6, 7, 8, 9, projections on
    // the first only.
    void SetState();
    const TBrucknerBand* ByCode(int32_t code) const;
    // One record: the count, then per band Visible (a byte) and its code.
    void SaveToStream(TStream& st) const;
    // Reads the record, then appends each missing code in the default
    // order and turns projections on for the first band. A code outside 0
    // to 9 raises EMassHaulError "Invalid mode for stripe" and a record cut
    // short raises it too; the list is then as before. A code read twice
    // keeps its first place.
    void LoadFromStream(TStream& st);
};

}  // namespace vialtro
