#pragma once
// A colour scale of a project: a name and stops of (value, colour), the
// colour components in 0..1, the first stop at value 0. Terrain and road
// views colour slopes and visibility by these scales.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

// A zone: from its value up to the next zone's, in its colour. Specified
// marks a colour the user fixed before the others are interpolated.
struct TColorScaleStop {
    double Value = 0;
    double R = 0, G = 0, B = 0;
    bool Specified = false;
};

struct TColorScaleRgb {
    double R = 0, G = 0, B = 0;
};

struct TColorScale {
    std::string Name;
    std::vector<TColorScaleStop> Stops;

    int32_t Count() const { return static_cast<int32_t>(Stops.size()); }
    void Clear() { Stops.clear(); }
    // A zone at Index (clamped to the ends), later zones moving up.
    void Insert(int32_t Index, double Value, const TColorScaleRgb& Color);
    void Add(double Value, const TColorScaleRgb& Color) { Insert(Count(), Value, Color); }
    // Nothing for an index outside the zones.
    void Delete(int32_t Index);
    // The zone holding Value: zone 0 takes every value below zone 1's.
    // -1 without zones.
    int32_t GetIndexFromValue(double Value) const;
    // The fractional zone position of Value: i - 1 + t between zones i - 1
    // and i (t stepped to Quantums when above 0); a value from the last
    // zone's on, or below zone 1's when zone 0 is infinite, sits on the
    // zone. -1 without zones.
    double GetPositionFromValue(double Value, int32_t Quantums) const;
    // Zones k and k + 1 blended by the fraction of Position; the last
    // zone's colour from the last zone on, the first's below 0; black
    // without zones.
    TColorScaleRgb GetColorFromPosition(double Position) const;
    // The colour of the zone holding Value, unblended.
    TColorScaleRgb GetColorFromValue(double Value) const;
    TColorScaleRgb GetColorFromValue(double Value, int32_t Quantums) const
    {
        return GetColorFromPosition(GetPositionFromValue(Value, Quantums));
    }
    // Name, values and colours; no zone stays marked.
    void CopyFrom(const TColorScale& ColorScale);
};

// The ten scales of a new project, with translated names.
std::vector<TColorScale> DefaultColorScales();

// A stop's colour as the file stores it, 0x00RRGGBB with each component
// times 255, rounded; and back, each byte divided by 255.
unsigned PackScaleColor(const TColorScaleStop& stop);
void UnpackScaleColor(unsigned rgb, TColorScaleStop& stop);

}  // namespace vialtro
