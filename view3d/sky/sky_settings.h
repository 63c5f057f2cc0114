#pragma once
// The sky settings of a 3D view: the chosen preset, fog, the sun and moon
// factors on the preset, the cloud parameters and the star intensity. The
// record travels in project blocks and video state files as nine nested
// records (Visible and the state list are never stored or copied).
#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TStream;
class TT3dSkyState;

enum TT3dFogKind : uint8_t { fkLinear = 0, fkExp = 1, fkExp2 = 2 };

struct TT3dFogSettings {
    TT3dFogKind Kind = fkLinear;
    double Density = 0;
};

struct TT3dSkyBodySettings {
    double Theta = 0, Size = 0, Flare = 0, LensFlares = 0, Phase = 0;
};

struct TT3dSkyCloudSettings {
    int32_t Quality = 0;
    int32_t Cover = 0;
    double Offset = 0, Sharpness = 0, Extinction = 0, LightSourceZ = 0, Brightness = 0, Contrast = 0, Gamma = 0;
};

struct TT3dSkyStarSettings {
    double Intensity = 0;
};

struct TT3dSkyLightingSettings {
    bool AffectedByClouds = false;
};

// The number of preset states of a sky; stored indexes are held to them.
constexpr int32_t SkyStateCount = 13;
// The cloud qualities offered (texture side 2^(Quality + 7)).
constexpr int32_t SkyCloudQualityMax = 3;

class TT3dSkySettings {
public:
    TT3dSkySettings();
    ~TT3dSkySettings();
    TT3dSkySettings(const TT3dSkySettings&) = delete;
    TT3dSkySettings& operator=(const TT3dSkySettings&) = delete;

    bool Visible = true;
    // Only the applied settings of a sky hold the states.
    std::vector<std::unique_ptr<TT3dSkyState>> States;
    int32_t StateIndex = 0;
    TT3dFogSettings Fog;
    TT3dSkyBodySettings Sun;
    TT3dSkyBodySettings Moon;
    TT3dSkyCloudSettings Clouds;
    TT3dSkyStarSettings Stars;
    TT3dSkyLightingSettings Lighting;

    // Every field except States and Sun.Phase.
    void SetDefaults();
    void CopyFrom(const TT3dSkySettings& Other);
    void SaveToStream(TStream& Stream) const;
    // Fields that do not come whole, or reals that are not finite, keep
    // their values; StateIndex and Clouds.Quality are held to the presets
    // and the offered qualities. False when no record follows.
    bool LoadFromStream(TStream& Stream);
};

}  // namespace vialtro
