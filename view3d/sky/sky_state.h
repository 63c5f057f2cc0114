#pragma once
// One named preset of the sky: dome and cloud colours, the sun, moon and
// planet, stars, the lighting it gives the scene, and offsets added to the
// user's cloud and moon settings while it is applied.
#include "engine/color_scale.h"
#include "engine/colors.h"

#include <cstdint>
#include <string>

namespace vialtro {

enum TCelestialBodyBlendFunction : uint8_t { bfAdd = 0, bfBlend = 1 };

struct TT3dSkyStateBody {
    double Phi = 0;
    TCelestialBodyBlendFunction BlendFunction = bfAdd;
    double Intensity = 0, Size = 0;
    bool FlareStatic = false;
    double FlareScale = 0, Flare = 0, LensFlares = 0;
    polyra::vcTColor3 LightColor{0, 0, 0};
};

struct TT3dSkyStateDome {
    polyra::vcTColorScale3 ColorScale;
};

struct TT3dSkyStateClouds {
    bool MultiLayered = false;
    polyra::vcTColorScale3 ColorScale;
    polyra::vcTColor3 SkyColor{0, 0, 0};
};

struct TT3dSkyStateStars {
    double Intensity = 0;
};

struct TT3dSkyStateLighting {
    double Ambient = 0, Diffuse1 = 0, Diffuse2 = 0, Shadows = 0;
};

struct TT3dSkyStateAdjustments {
    double MoonPhase = 0;
    int32_t CloudCover = 0;
    double CloudOffset = 0, CloudSharpness = 0, CloudExtinction = 0, CloudLightSourceZ = 0, CloudBrightness = 0,
           CloudContrast = 0, CloudGamma = 0;
};

class TT3dSkyState {
public:
    std::string Name;
    TT3dSkyStateDome Dome;
    int32_t PrimaryBody = 0;  // 0 the sun, 1 the moon
    TT3dSkyStateBody Sun, Moon, Planet;
    TT3dSkyStateClouds Clouds;
    TT3dSkyStateStars Stars;
    TT3dSkyStateLighting Lighting;
    TT3dSkyStateAdjustments Adjustments;
};

}  // namespace vialtro
