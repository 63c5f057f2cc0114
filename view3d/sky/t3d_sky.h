#pragma once
// The sky of one 3D view: the sky scene (sun, moon, planet, a star plane and
// two cloud planes), thirteen preset states, the applied and the requested
// settings. Applying the requested settings redoes only the texture steps
// whose inputs changed. It also answers the lighting of the scene and sets
// the view's fog.
#include "engine/colors.h"
#include "engine/vector_types.h"
#include "view3d/sky/sky_settings.h"

#include <memory>

namespace vialtro {

class TSky;
class TCelestialBody;
class TCloudPlane;
class TStarPlane;
class TT3dSkyState;

class TT3dSky {
public:
    explicit TT3dSky(void* AGrx);
    ~TT3dSky();
    TT3dSky(const TT3dSky&) = delete;
    TT3dSky& operator=(const TT3dSky&) = delete;

    void* Grx;  // the owner, not owned
    std::unique_ptr<TSky> SkyObject;
    TT3dSkySettings Settings;
    TT3dSkySettings ReqSettings;
    bool LightingChanged = false;
    bool Invalidated = false;
    TCelestialBody* Sun = nullptr;
    TCelestialBody* Moon = nullptr;
    TCelestialBody* Planet = nullptr;
    TCloudPlane* CloudPlaneLo = nullptr;
    TCloudPlane* CloudPlaneHi = nullptr;
    TStarPlane* StarPlane = nullptr;

    // Which texture steps the last ApplySettings redid (for the callers'
    // and the tests' information).
    struct TApplied {
        bool D = false, G = false, R = false, S = false, M = false, T = false, SV = false, MV = false;
    } LastApplied;

    // Needs the common sky textures (ids 0 while they are not loaded).
    void CreateSkyObject();
    // Both skies must have their scenes; the state lists stay their own.
    void CopyFrom(const TT3dSky& Other);
    TT3dSkyState* NewState();
    // Raises EVialtroError for an index outside the states.
    TT3dSkyState& GetState() const;
    TT3dSkyState& GetState(int32_t Index) const;
    void SetDefaultSettings();
    void ApplySettings();
    void GenerateClouds();
    void RayTraceClouds();
    void ShadeClouds();
    void GenerateStars();
    void GetLightDirection(polyra::vcTVector3& Direction) const;
    void GetLightColor(polyra::vcTColor3& Color) const;
    double GetLightAmbient() const;
    double GetLightDiffuse1() const;
    double GetLightDiffuse2() const;
    double GetShadows() const;
    // The fog of the frame being drawn (OpenGL).
    void InitFog() const;
    // The fog's start and end distances.
    void GetFogRange(double& Start, double& End) const;
    bool LoadFromStream(TStream& Stream);
    void SaveToStream(TStream& Stream) const;

private:
    void CreateStates();
    void ApplyBody(TCelestialBody& Body, const struct TT3dSkyStateBody& State, const TT3dSkyBodySettings& Settings);
};

}  // namespace vialtro
