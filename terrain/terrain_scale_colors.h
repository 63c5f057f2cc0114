#pragma once
// TScaleColors: the packed colours of values in one colour mapping of a
// terrain shading, for the stream builders and the plan drawing.
#include "terrain/terrain_view_settings.h"

#include "core/log.h"
#include "engine/colors.h"

#include <cstdint>

namespace vialtro {

// The colour of a value in a mapping: interpolated in a continuous scale,
// else the colour of its interval. A value beyond a continuous scale takes
// the colour of the nearer end interval (logged once per build), so that
// one stray elevation cannot stop every later build of the set.
class TScaleColors {
public:
    explicit TScaleColors(const TTerrainSetColorMappingCommon& M) : FMapping(M) {}

    uint32_t Packed(double Value)
    {
        const TColorScale2* scale = FMapping.ColorScale.get();
        if (!scale || scale->GetCount() <= 0)
            return 0xFF000000u;
        return polyra::vcColor3ToARGB(Color(*scale, Value), 1.0);
    }

    // The colour of a value in a scale with intervals.
    polyra::vcTColor3 Color(double Value) { return Color(*FMapping.ColorScale, Value); }

private:
    polyra::vcTColor3 Color(const TColorScale2& S, double Value)
    {
        if (!FMapping.Continuous)
            return S.GetColorFromValue(Value);
        try {
            return S.GetColorFromValue(Value, 0);
        } catch (const EColorScaleInterval& e) {
            if (!FLogged) {
                LogLine(e.what());
                FLogged = true;
            }
            const int32_t n = S.GetCount();
            if (n <= 0)
                return polyra::vcTColor3{0, 0, 0};
            return S.GetShadeColor(Value > S.MaxRealValue() ? n - 1 : 0);
        }
    }

    const TTerrainSetColorMappingCommon& FMapping;
    bool FLogged = false;
};

}  // namespace vialtro
