/*
 * Turns the requested sky settings and a built-in preset into the dome, bodies, stars and cloud
 * layers that are drawn. Callers change ReqSettings; ApplySettings compares it with Settings,
 * copies it over and redoes only the steps whose inputs differ. Clouds pass through generation,
 * ray tracing and shading in that order, each working on the same textures. The light and fog
 * queries read the applied state, not the request. Invalidated forces a full rebuild at the next
 * apply.
 */
#include "view3d/sky/t3d_sky.h"

#include "core/error.h"
#include "core/translate.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/rounding.h"
#include "engine/vectors.h"
#include "view3d/resources/common_resources.h"
#include "view3d/sky/celestial_body.h"
#include "view3d/sky/cloud_texture.h"
#include "view3d/sky/sky.h"
#include "view3d/sky/sky_dome.h"
#include "view3d/sky/sky_plane.h"
#include "view3d/sky/sky_state.h"
#include "view3d/sky/star_texture.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

namespace vialtro {

using namespace polyra;

namespace {

// Polar angles in radians, measured from straight up. Beyond 90 degrees the vector points down,
// and the line through the viewer meets the cloud planes overhead on the opposite side.
constexpr double Deg110 = 1.919862151145935;
constexpr double Deg105 = 1.832595705986023;
constexpr double Deg95 = 1.6580628156661987;
constexpr double Deg115 = 2.0071287155151367;

struct TStop {
    double Value;
    vcTColor3 Color;
};

// Clears first, so a scale can be refilled without keeping old stops.
void FillScale(vcTColorScale3& Scale, std::initializer_list<TStop> Stops)
{
    Scale.Clear();
    for (const TStop& s : Stops)
        Scale.Add(s.Value, s.Color);
}

void SetSun(TT3dSkyState& S, double Phi, double Intensity, double Size, double FlareScale, double Flare,
            double LensFlares, vcTColor3 Light)
{
    S.Sun.Phi = Phi;
    S.Sun.BlendFunction = bfAdd;
    S.Sun.Intensity = Intensity;
    S.Sun.Size = Size;
    S.Sun.FlareScale = FlareScale;
    S.Sun.Flare = Flare;
    S.Sun.LensFlares = LensFlares;
    S.Sun.LightColor = Light;
}

// FlareScale and LensFlares are not set and stay 0, so the user's lens flare factor has no effect
// on the moon in these presets: 0 times anything is 0.
void SetMoon(TT3dSkyState& S, double Phi, double Intensity, double Size, double Flare, vcTColor3 Light)
{
    S.Moon.Phi = Phi;
    S.Moon.BlendFunction = bfAdd;
    S.Moon.Intensity = Intensity;
    S.Moon.Size = Size;
    S.Moon.Flare = Flare;
    S.Moon.LightColor = Light;
}

void SetLighting(TT3dSkyState& S, double Ambient, double Diffuse1, double Diffuse2, double Shadows)
{
    S.Lighting = {Ambient, Diffuse1, Diffuse2, Shadows};
}

double Clamp(double V, double Lo, double Hi) { return std::clamp(V, Lo, Hi); }
// Takes 64 bits so that a cover near the int32 limit plus an adjustment cannot overflow before it
// is clamped.
int32_t EnsureRange(int64_t V, int32_t Lo, int32_t Hi) { return int32_t(std::clamp<int64_t>(V, Lo, Hi)); }
// Rounds halves to even, 2.5 to 2, and holds results beyond int32 to its limits.
int32_t Round(double V) { return vcSaturateToInt32(vcRoundHalfEven(V)); }

// The user's values with the state's adjustments, clamped as they are applied.
struct TCloudInputs {
    // The order of these fields is the order of the values in Inputs, which fills the struct by
    // position.
    bool MultiLayered;
    int32_t Quality, Cover;
    double Offset, Extinction, LightSourceZ, Sharpness, Brightness, Contrast, Gamma, MoonPhase;
};

// ApplySettings compares these clamped sums instead of the raw settings, so a change beyond a
// limit costs nothing: covers 19 and 20 with an adjustment of 2 both give 20, and the clouds are
// not generated again.
TCloudInputs Inputs(const TT3dSkySettings& S, const TT3dSkyState& State)
{
    const TT3dSkyStateAdjustments& a = State.Adjustments;
    return {State.Clouds.MultiLayered,
            std::clamp(S.Clouds.Quality, 0, SkyCloudQualityMax),
            EnsureRange(int64_t(S.Clouds.Cover) + a.CloudCover, 0, 20),
            Clamp(S.Clouds.Offset + a.CloudOffset, 0, 1),
            Clamp(S.Clouds.Extinction + a.CloudExtinction, 0, 5),
            Clamp(S.Clouds.LightSourceZ + a.CloudLightSourceZ, 0, 1),
            Clamp(S.Clouds.Sharpness + a.CloudSharpness, 0, 1),
            Clamp(S.Clouds.Brightness + a.CloudBrightness, -1, 1),
            Clamp(S.Clouds.Contrast + a.CloudContrast, 0, 2),
            Clamp(S.Clouds.Gamma + a.CloudGamma, 0, 2),
            S.Moon.Phase + a.MoonPhase};
}

}  // namespace

// Settings keeps its initial values, state index 0, until the first ApplySettings. The states must
// exist by then, because every apply looks up both the old and the new one.
TT3dSky::TT3dSky(void* AGrx) : Grx(AGrx)
{
    CreateStates();
    SetDefaultSettings();
}

TT3dSky::~TT3dSky()
{
    Settings.States.clear();
    SkyObject.reset();
}

TT3dSkyState* TT3dSky::NewState()
{
    // Each state is allocated on its own, so its address survives growth of the list. The cloud
    // textures rely on this, as they keep a pointer to a state's colour scale.
    Settings.States.push_back(std::make_unique<TT3dSkyState>());
    return Settings.States.back().get();
}

// Uses the applied index; a state that is only requested does not show here yet.
TT3dSkyState& TT3dSky::GetState() const { return GetState(Settings.StateIndex); }

TT3dSkyState& TT3dSky::GetState(int32_t Index) const
{
    // The sign is tested first, since a negative index would turn into a huge size_t.
    if (Index < 0 || size_t(Index) >= Settings.States.size())
        throw EVialtroError("List index out of bounds (" + std::to_string(Index) + ")");
    return *Settings.States[size_t(Index)];
}

// The position of a state in this list is its stored StateIndex: 0 to 2 day, 3 and 4 afternoon, 5
// to 9 sunset, 10 to 12 night. Inserting or reordering would change what saved settings select,
// and the total must stay equal to SkyStateCount.
void TT3dSky::CreateStates()
{
    const vcTColor3 white{1, 1, 1};
    auto state = [this](const char* Name) {
        TT3dSkyState* s = NewState();
        // Translated once, when the state is made, so a later change of language does not rename
        // it.
        s->Name = TranslateText(Name);
        return s;
    };
    TT3dSkyState* s = state("Ημέρα 1");
    FillScale(s->Dome.ColorScale, {{0, {0.9, 0.95, 1}}, {1, {0.6, 0.7, 1}}});
    FillScale(s->Clouds.ColorScale, {{0, {0.5, 0.5, 0.5}}, {1, {1, 1, 1}}});
    s->Clouds.SkyColor = white;
    SetSun(*s, Deg110, 1, 1, 2.5, 0.75, 0.5, white);
    SetLighting(*s, 0.2, 0.8, 0, 0.6);

    s = state("Ημέρα 2");
    FillScale(s->Dome.ColorScale, {{0, {0.675, 0.7125, 0.75}}, {1, {0.45, 0.525, 0.75}}});
    FillScale(s->Clouds.ColorScale, {{0, {0.5, 0.5, 0.5}}, {1, {1, 1, 1}}});
    s->Clouds.MultiLayered = true;
    s->Clouds.SkyColor = white;
    SetSun(*s, Deg110, 1, 1, 2.5, 0.75, 0.5, white);
    SetLighting(*s, 0.2, 0.8, 0, 0.6);

    s = state("Ημέρα 3");
    FillScale(s->Dome.ColorScale, {{0, {0.7, 0.725, 0.75}}, {1, {0.55, 0.6, 0.75}}});
    FillScale(s->Clouds.ColorScale, {{0, {0.5, 0.5, 0.5}}, {1, {0.8, 0.8, 0.8}}});
    s->Clouds.MultiLayered = true;
    s->Clouds.SkyColor = {0.8, 0.8, 0.8};
    SetSun(*s, Deg110, 1, 1, 2.5, 0.5, 0.5, {0.8, 0.8, 0.8});
    SetLighting(*s, 0.3, 0.7, 0, 0.2);
    // Added to the user's values while this state is applied: the default cover 10 becomes 12, a
    // density of 0.6, and the default gamma 1 becomes 0.5.
    s->Adjustments.CloudCover = 2;
    s->Adjustments.CloudLightSourceZ = -0.5;
    s->Adjustments.CloudGamma = -0.5;

    s = state("Απόγευμα 1");
    FillScale(s->Dome.ColorScale,
              {{0, {0.725, 0.6875, 0.6875}}, {0.4, {0.6875, 0.6875, 0.785}}, {1, {0.3125, 0.41, 0.5}}});
    FillScale(s->Clouds.ColorScale, {{0, {0.425, 0.425, 0.425}},
                                     {0.5, {0.575, 0.575, 0.65}},
                                     {0.8, {0.725, 0.6875, 0.6875}},
                                     {1, {0.875, 0.875, 0.875}}});
    s->Clouds.MultiLayered = true;
    s->Clouds.SkyColor = {0.725, 0.65, 0.575};
    SetSun(*s, Deg105, 0.5, 1, 2.5, 0.5, 0, {0.725, 0.65, 0.575});
    // The moon's light colour can be black because the sun stays the primary body here, and
    // GetLightColor asks only that one.
    SetMoon(*s, Deg115, 0.4, 1, 0, {0, 0, 0});
    SetLighting(*s, 0.25, 0.5, 0, 0.6);

    s = state("Απόγευμα 2");
    FillScale(s->Dome.ColorScale,
              {{0, {0.575, 0.5625, 0.5625}}, {0.4, {0.5625, 0.5625, 0.595}}, {1, {0.4375, 0.47, 0.5}}});
    FillScale(s->Clouds.ColorScale, {{0, {0.45, 0.45, 0.45}},
                                     {0.5, {0.55, 0.55, 0.6}},
                                     {0.8, {0.65, 0.625, 0.625}},
                                     {1, {0.75, 0.75, 0.75}}});
    s->Clouds.MultiLayered = true;
    s->Clouds.SkyColor = {0.65, 0.6, 0.55};
    SetSun(*s, Deg105, 0.5, 1, 2.5, 0.5, 0, {0.65, 0.6, 0.55});
    SetMoon(*s, Deg115, 0.2, 1, 0, {0, 0, 0});
    SetLighting(*s, 0.4, 0.35, 0, 0.4);
    s->Adjustments.CloudCover = 2;
    // At the default quality this moves the low layer by 512 * 0.03, rounded to 15 texels.
    s->Adjustments.CloudOffset = 0.03;
    s->Adjustments.CloudExtinction = 1.25;
    s->Adjustments.CloudLightSourceZ = -0.8;

    s = state("Δύση 1");
    FillScale(s->Dome.ColorScale,
              {{0, {0.8, 0.7, 0.5}}, {0.3, {0.8, 0.8, 0.8}}, {0.8, {0.6, 0.7, 1}}, {1, {0.4, 0.5, 1}}});
    FillScale(s->Clouds.ColorScale, {{0, {0.4, 0.4, 0.4}},
                                     {0.7, {0.5, 0.5, 0.5}},
                                     {0.9, {0.8, 0.7, 0.5}},
                                     {0.97, {1, 0.875, 0.625}},
                                     {1, {1, 1, 1}}});
    s->Clouds.MultiLayered = true;
    s->Clouds.SkyColor = {0.9, 0.8, 0.5};
    SetSun(*s, Deg95, 0.75, 1, 2.5, 0.5, 0.75, {0.9, 0.8, 0.5});
    SetLighting(*s, 0.2, 0.8, 0, 0.6);
    s->Adjustments.CloudExtinction = 1.25;

    s = state("Δύση 2");
    FillScale(s->Dome.ColorScale, {{0, {0.8, 0.6, 0.5}}, {0.4, {0.6, 0.6, 0.7}}, {1, {0.2, 0.3, 0.4}}});
    FillScale(s->Clouds.ColorScale,
              {{0, {0.3, 0.3, 0.3}}, {0.5, {0.5, 0.5, 0.5}}, {0.8, {0.8, 0.6, 0.5}}, {1, {1, 0.8, 0.5}}});
    s->Clouds.MultiLayered = true;
    s->Clouds.SkyColor = {0.8, 0.6, 0.5};
    SetSun(*s, Deg95, 0.75, 1, 2.5, 0.75, 0.75, {0.8, 0.6, 0.5});
    SetLighting(*s, 0.2, 0.8, 0, 0.6);

    s = state("Δύση 3");
    FillScale(s->Dome.ColorScale, {{0, {0.6, 0.5, 0.5}}, {0.4, {0.5, 0.5, 0.6}}, {1, {0.3, 0.35, 0.45}}});
    FillScale(s->Clouds.ColorScale,
              {{0, {0.35, 0.35, 0.4}}, {0.5, {0.45, 0.45, 0.5}}, {0.8, {0.6, 0.5, 0.5}}, {1, {0.7, 0.6, 0.5}}});
    s->Clouds.MultiLayered = true;
    s->Clouds.SkyColor = {0.6, 0.5, 0.5};
    // The sun is invisible, with size and intensity 0, but as the primary body it still gives the
    // scene its light direction and colour.
    SetSun(*s, Deg95, 0, 0, 0, 0, 0, {0.6, 0.5, 0.5});
    SetMoon(*s, Deg115, 0.4, 1, 0.5, {0, 0, 0});
    s->Stars.Intensity = 1;
    SetLighting(*s, 0.2, 0.8, 0, 0.6);
    // With the default phase 0.75 the moon stands at 0.3 of a turn.
    s->Adjustments.MoonPhase = -0.45;

    s = state("Δύση 4");
    FillScale(s->Dome.ColorScale, {{0, {0.8, 0.6, 0.2}}, {1, {0.5, 0.5, 0.5}}});
    FillScale(s->Clouds.ColorScale, {{0, {0.4, 0.4, 0.4}}, {0.3, {0.5, 0.5, 0.5}}, {1, {0.8, 0.7, 0.5}}});
    s->Clouds.MultiLayered = true;
    s->Clouds.SkyColor = {0.8, 0.7, 0.4};
    SetSun(*s, Deg95, 0.75, 1, 2.5, 0.5, 0.75, {0.8, 0.7, 0.4});
    SetLighting(*s, 0.2, 0.8, 0, 0.6);
    // Takes away the whole range of 20, so a user's cover from 0 to 20 ends at 0.
    s->Adjustments.CloudCover = -20;

    s = state("Δύση 5");
    FillScale(s->Dome.ColorScale, {{0, {0.65, 0.45, 0.2}}, {0.1, {0.65, 0.5, 0.25}}, {1, {0.5, 0.45, 0.4}}});
    FillScale(s->Clouds.ColorScale, {{0, {0.45, 0.4, 0.35}},
                                     {0.7, {0.5, 0.45, 0.4}},
                                     {0.9, {0.65, 0.55, 0.4}},
                                     {0.97, {0.75, 0.64, 0.465}},
                                     {1, {0.75, 0.7, 0.65}}});
    s->Clouds.SkyColor = {0.575, 0.475, 0.325};
    SetSun(*s, Deg95, 0.75, 1, 2.5, 0.5, 0.75, {0.575, 0.475, 0.325});
    SetLighting(*s, 0.1, 0.4, 0, 0.6);
    s->Adjustments.CloudCover = 2;
    s->Adjustments.CloudLightSourceZ = -0.5;

    s = state("Νύχτα 1");
    FillScale(s->Dome.ColorScale,
              {{0, {0.1, 0.25, 0.4}}, {0.4, {0.1, 0.2, 0.4}}, {0.6, {0.1, 0.18, 0.35}}, {1, {0.1, 0.1, 0.2}}});
    // From here the moon gives the light direction and colour and lights the clouds. The sun keeps
    // its zero defaults and adds nothing to the picture.
    s->PrimaryBody = 1;
    SetMoon(*s, Deg110, 0.75, 1, 1, {0.1, 0.2, 0.4});
    s->Stars.Intensity = 1;
    SetLighting(*s, 0.2, 0.4, 0, 0.8);
    s->Adjustments.MoonPhase = -0.4;
    s->Adjustments.CloudCover = -20;

    s = state("Νύχτα 2");
    FillScale(s->Dome.ColorScale, {{0, {0.15, 0.2, 0.3}}, {0.4, {0.15, 0.19, 0.275}}, {1, {0.15, 0.15, 0.2}}});
    FillScale(s->Clouds.ColorScale, {{0, {0.1125, 0.125, 0.15}}, {1, {0.15, 0.2, 0.3}}});
    s->Clouds.MultiLayered = true;
    s->Clouds.SkyColor = {0.1, 0.18, 0.35};
    SetSun(*s, Deg95, 0, 1, 2.5, 1, 0, {0.1, 0.18, 0.35});
    s->Stars.Intensity = 1;
    SetLighting(*s, 0.2, 0.2, 0, 0.8);
    s->Adjustments.CloudCover = 4;
    // The default sharpness 0.5 falls to 0.25, and the default extinction 2.5 to 1.25 with the
    // next line.
    s->Adjustments.CloudSharpness = -0.25;
    s->Adjustments.CloudExtinction = -1.25;

    s = state("Νύχτα 3");
    FillScale(s->Dome.ColorScale, {{0, {0.025, 0.05, 0.1}}, {1, {0, 0, 0}}});
    FillScale(s->Clouds.ColorScale, {{0, {0, 0, 0}}, {1, {0.125, 0.2, 0.3}}});
    s->Clouds.SkyColor = {0.125, 0.2, 0.3};
    s->PrimaryBody = 1;
    SetMoon(*s, Deg110, 1, 1, 1, {0.125, 0.2, 0.3});
    s->Stars.Intensity = 1;
    SetLighting(*s, 0.2, 0.2, 0, 0.8);
    s->Adjustments.MoonPhase = -0.1;
    s->Adjustments.CloudSharpness = -0.4;
    s->Adjustments.CloudExtinction = -2;
}

void TT3dSky::SetDefaultSettings()
{
    // Only the request changes; the visible sky follows at the next ApplySettings.
    ReqSettings.SetDefaults();
    Invalidated = true;
}

// Builds all objects once, on the first apply. Texture ids are copied here, so textures loaded
// later would not reach the bodies; one that is absent gives id 0.
void TT3dSky::CreateSkyObject()
{
    auto id = [](const std::unique_ptr<TT3dTexture>& T) { return T ? T->Id : 0; };
    SkyObject = std::make_unique<TSky>();
    SkyObject->Dome->Radius = 16384;
    SkyObject->Dome->TilesV = 32;
    SkyObject->Dome->TilesH = 18;
    // Reads the radius and tile counts set above, so it must come after them.
    SkyObject->Dome->GenerateMesh();

    Sun = SkyObject->NewBody();
    Sun->Rho = 16384;
    Sun->TexBodyId = id(TexSun);
    Sun->TexFlareId = id(TexSunFlare);
    for (size_t i = 0; i < 3; ++i)
        Sun->TexLensFlaresId[i] = id(TexLensFlares[i]);

    Moon = SkyObject->NewBody();
    Moon->ImpostorScale = 1024;
    Moon->TextureAutoCreate = true;
    Moon->Rho = 16384;
    Moon->TexSolidId = id(TexMoon);

    Planet = SkyObject->NewBody();
    Planet->Impostor = false;
    Planet->ImpostorScale = 8192;
    Planet->Rho = 16384;
    Planet->TexSolidId = TexPlanet ? TexPlanet->Id : 0;

    // Fills in the dimensions before building the mesh. The tile count has to stay even for
    // GenerateMesh: 32 tiles of 512 make a plane 16384 wide with its rim at 8192.
    auto plane = [](auto* P, int32_t TileSize, double Radius, double Height, double Scale) {
        P->TileSize = TileSize;
        P->TileCount = 32;
        P->Radius = Radius;
        P->Height = Height;
        P->Scale = Scale;
        P->GenerateMesh();
        return P;
    };
    StarPlane = plane(SkyObject->NewPlane<TStarPlane>(), 512, 16384, 512, 8);
    CloudPlaneLo = plane(SkyObject->NewPlane<TCloudPlane>(), 512, 65536, 384, 1);
    CloudPlaneHi = plane(SkyObject->NewPlane<TCloudPlane>(), 1024, 65536, 2048, 1);

    // Replaces whatever the list held. The high clouds stand before the low ones, and both after
    // the bodies and stars.
    SkyObject->Items.clear();
    SkyObject->Items.push_back({Sun, nullptr});
    SkyObject->Items.push_back({Moon, nullptr});
    SkyObject->Items.push_back({Planet, nullptr});
    SkyObject->Items.push_back({nullptr, StarPlane});
    SkyObject->Items.push_back({nullptr, CloudPlaneHi});
    SkyObject->Items.push_back({nullptr, CloudPlaneLo});
}

void TT3dSky::CopyFrom(const TT3dSky& Other)
{
    if (&Other == this)
        return;
    // The drawn objects are copied only when both skies have them; the settings and flags are
    // copied in either case.
    if (SkyObject && Other.SkyObject)
        SkyObject->CopyFrom(*Other.SkyObject);
    Settings.CopyFrom(Other.Settings);
    ReqSettings.CopyFrom(Other.ReqSettings);
    LightingChanged = Other.LightingChanged;
    Invalidated = Other.Invalidated;
}

// Combines a preset with the user's factors: a preset flare of 0.75 and a factor of 0.5 give
// 0.375. The polar angle comes from the preset, the azimuth from the user. ApplySettings calls it
// on every apply because it later multiplies the flares by the cloud visibility, which would
// otherwise build up from one apply to the next.
void TT3dSky::ApplyBody(TCelestialBody& Body, const TT3dSkyStateBody& State, const TT3dSkyBodySettings& S)
{
    Body.Phi = State.Phi;
    Body.Theta = S.Theta;
    Body.Size = State.Size * S.Size;
    Body.BlendFunction = State.BlendFunction;
    Body.Intensity = State.Intensity;
    Body.FlareStatic = State.FlareStatic;
    Body.FlareScale = State.FlareScale;
    Body.Flare = State.Flare * S.Flare;
    Body.LensFlares = State.LensFlares * S.LensFlares;
}

void TT3dSky::ApplySettings()
{
    const TT3dSkyState& oldState = GetState();
    // An index outside the list throws here, before anything has been changed.
    const TT3dSkyState& newState = GetState(ReqSettings.StateIndex);
    const TCloudInputs before = Inputs(Settings, oldState), after = Inputs(ReqSettings, newState);

    TApplied a;
    // Another state or a forced rebuild; it recolours the dome and brings the moon, stars, ray
    // tracing and shading with it.
    a.D = Invalidated || ReqSettings.StateIndex != Settings.StateIndex;
    // New cloud shapes. A change of state alone does not ask for them when the adjusted inputs
    // come out equal.
    a.G = Invalidated || before.MultiLayered != after.MultiLayered || before.Quality != after.Quality ||
          before.Cover != after.Cover || before.Offset != after.Offset;
    // Each flag includes the one before, so a step never works on outdated results of an earlier
    // one. A new extinction ray traces and shades; a new gamma only shades.
    a.R = a.G || a.D || ReqSettings.Sun.Theta != Settings.Sun.Theta || before.Extinction != after.Extinction ||
          before.LightSourceZ != after.LightSourceZ;
    a.S = a.R || before.Sharpness != after.Sharpness || before.Brightness != after.Brightness ||
          before.Contrast != after.Contrast || before.Gamma != after.Gamma;
    a.M = a.D || before.MoonPhase != after.MoonPhase;
    a.T = a.D || ReqSettings.Stars.Intensity != Settings.Stars.Intensity;
    // The bodies' visibility is sampled again only for new cloud shapes or a moved body, since
    // each lookup takes 81 searches of the mesh.
    a.SV = a.G || oldState.Sun.Phi != newState.Sun.Phi || ReqSettings.Sun.Theta != Settings.Sun.Theta;
    a.MV = a.G || oldState.Moon.Phi != newState.Moon.Phi || ReqSettings.Moon.Theta != Settings.Moon.Theta;
    LightingChanged = a.D || a.R;
    // Must follow the comparisons, which need the old values, and precede the steps below, which
    // read Settings. The state references stay valid because the list of states is not copied.
    Settings.CopyFrom(ReqSettings);
    LastApplied = a;
    const TT3dSkyState& state = newState;
    // The first apply finds Invalidated still set by the constructor, so every new object is
    // filled below.
    if (!SkyObject)
        CreateSkyObject();

    if (a.D)
        SkyObject->Dome->SetColors(state.Dome.ColorScale);
    ApplyBody(*Sun, state.Sun, Settings.Sun);
    ApplyBody(*Moon, state.Moon, Settings.Moon);
    if (a.M) {
        // The upright axis tilted by 45 degrees; turning the light about it makes the moon's lit
        // edge lean.
        const vcTVector3 axis = vcMatrix3Transform(vcMatrix3RotationZ(std::numbers::pi / 4), vcVector3(0, 1, 0));
        // Phase counts whole turns: 0.75 with an adjustment of -0.4 leaves 0.35, or 126 degrees.
        // Values outside 0 to 1 simply wrap round.
        const double turn = (Settings.Moon.Phase + state.Adjustments.MoonPhase) * 2 * std::numbers::pi;
        const vcTVector3 light =
            vcMatrix3Transform(vcMatrix3AxisRotation(vcAxisAngle(axis, turn)), vcVector3(0, 0, 1));
        Moon->CreateTexture(light);
        Moon->CreateTextureGlow();
        Moon->SetTexture(*Moon->Texture);
        Moon->SetTextureGlow(*Moon->TextureGlow);
    }
    // The planet has a fixed place, 95 degrees in Phi and 270 in Theta, and takes no user factors.
    // The presets leave its intensity at 0.
    Planet->Phi = 1.6580628156661987;
    Planet->Theta = 4.71238899230957;
    Planet->Size = 1;
    Planet->BlendFunction = state.Planet.BlendFunction;
    Planet->Intensity = state.Planet.Intensity;
    Planet->FlareStatic = state.Planet.FlareStatic;
    Planet->FlareScale = state.Planet.FlareScale;
    Planet->Flare = state.Planet.Flare;
    Planet->LensFlares = state.Planet.LensFlares;
    if (a.T) {
        GenerateStars();
        StarPlane->SetTexture();
    }
    // Generation, ray tracing and shading must run in this order before the textures are
    // registered.
    if (a.G)
        GenerateClouds();
    if (a.R)
        RayTraceClouds();
    if (a.S)
        ShadeClouds();
    if (a.G || a.R || a.S) {
        CloudPlaneLo->SetTexture();
        // The high layer is left alone while hidden. The generating steps skip it in the same way,
        // so its surface may be older than the settings.
        if (state.Clouds.MultiLayered)
            CloudPlaneHi->SetTexture();
    }
    CloudPlaneLo->Visible = true;
    CloudPlaneHi->Visible = state.Clouds.MultiLayered;
    // Light has to pass both layers, so their shares multiply: 0.5 and 0.6 leave 0.3.
    auto visibility = [&](const TCelestialBody& Body) {
        double v = CloudPlaneLo->GetCelestialBodyVisibility(Body.Rho, Body.Phi, Body.Theta);
        if (state.Clouds.MultiLayered)
            v *= CloudPlaneHi->GetCelestialBodyVisibility(Body.Rho, Body.Phi, Body.Theta);
        return v;
    };
    // Comes after the clouds are rebuilt, because it samples the alpha of their surfaces.
    // Otherwise the value kept from an earlier apply is used.
    if (a.SV)
        Sun->CloudVisibility = visibility(*Sun);
    Sun->Flare = Sun->CloudVisibility * Sun->Flare;
    // Squared, so lens flares fade faster than the flare behind clouds: at visibility 0.5 the
    // flare keeps half and the lens flares a quarter.
    Sun->LensFlares = Sun->CloudVisibility * Sun->CloudVisibility * Sun->LensFlares;
    if (a.MV)
        Moon->CloudVisibility = visibility(*Moon);
    Moon->Flare = Moon->CloudVisibility * Moon->Flare;
    Moon->LensFlares = Moon->CloudVisibility * Moon->CloudVisibility * Moon->LensFlares;
    // Cleared last, so a forced rebuild that ends in an exception is tried again at the next
    // apply.
    Invalidated = false;
}

void TT3dSky::GenerateClouds()
{
    const TT3dSkyState& state = GetState();
    const TCloudInputs in = Inputs(Settings, state);
    for (TCloudPlane* plane : {CloudPlaneLo, CloudPlaneHi}) {
        const bool high = plane == CloudPlaneHi;
        if (high && !state.Clouds.MultiLayered)
            continue;
        TCloudTexture& c = *plane->Clouds;
        // Each quality step doubles the side: 0 gives 128 and 3 gives 1024. Octaves grow with it,
        // from 5 to 8.
        c.TextureSize = Round(std::pow(2.0, in.Quality + 7));
        const int32_t offset = Round(c.TextureSize * in.Offset);
        // The high layer starts a full texture width further on and shifts twice as far, so the
        // layers do not show the same pattern: size 512 and offset 0.1 give 51 for the low one and
        // 512 + 102 = 614 for the high one.
        c.ValueOffset = vcVector2i(high ? c.TextureSize + 2 * offset : offset, 0);
        // Cover is already clamped to 0 to 20, so the density stays within 0 to 1.
        c.Density = in.Cover / 20.0;
        c.Animation = false;
        c.Time = 0;
        c.Octaves = in.Quality + 5;
        c.OctaveMask = 0xFFFFFFFFu;
        c.Tiling = high ? 16384 : 8;
        c.Period = c.TextureSize / 8;
        c.Generate();
    }
}

// Finds where the light's line crosses the low plane and lights both layers from that texture
// position. It needs the shapes from GenerateClouds and leaves results that ShadeClouds turns into
// colours.
void TT3dSky::RayTraceClouds()
{
    const TT3dSkyState& state = GetState();
    const TCloudInputs in = Inputs(Settings, state);
    double phi = 0, theta = 0;
    if (state.PrimaryBody == 1) {
        phi = state.Moon.Phi;
        theta = Settings.Moon.Theta;
    } else {
        // The sun lights the clouds for any other body too.
        phi = state.Sun.Phi;
        theta = Settings.Sun.Theta;
    }
    vcTVector2 t = vcVector2(0.5, 0.5);
    // A line too close to the horizon misses the plane, so the angle grows by 2 degrees until it
    // hits.
    while (!CloudPlaneLo->GetPositionFromSpherical(16384, phi, theta, t)) {
        phi += 0.03490658476948738;
        // Past 178 degrees the search gives up and takes the middle. This also ends the loop when
        // the plane has no mesh.
        if (phi > 3.1066860688203057) {
            t = vcVector2(0.5, 0.5);
            break;
        }
    }
    for (TCloudPlane* plane : {CloudPlaneLo, CloudPlaneHi}) {
        const bool high = plane == CloudPlaneHi;
        if (high && !state.Clouds.MultiLayered)
            continue;
        TCloudTexture& c = *plane->Clouds;
        c.SamplingStep = 1;
        c.Steps = 64;
        // The position is in texels, so t.X = 0.25 at size 512 gives 128. The high layer gets the
        // depth with its sign reversed.
        c.Sun = vcVector3(Round(c.TextureSize * t.X), Round(c.TextureSize * t.Y),
                          high ? -in.LightSourceZ : in.LightSourceZ);
        c.Extinction = in.Extinction;
        c.Extinction2 = 0;
        c.RayTrace();
    }
}

// Colours the traced clouds. It runs alone when only sharpness, brightness, contrast or gamma
// changed, so it must not alter what the earlier steps prepared.
void TT3dSky::ShadeClouds()
{
    const TT3dSkyState& state = GetState();
    const TCloudInputs in = Inputs(Settings, state);
    for (TCloudPlane* plane : {CloudPlaneLo, CloudPlaneHi}) {
        if (plane == CloudPlaneHi && !state.Clouds.MultiLayered)
            continue;
        TCloudTexture& c = *plane->Clouds;
        c.Brightness = in.Brightness;
        c.Contrast = in.Contrast;
        // The clamped gamma can be exactly 0; the small value keeps it positive.
        c.Gamma = in.Gamma == 0 ? 0.02 : in.Gamma;
        c.Sharpness = in.Sharpness * 32;
        // A pointer, not a copy: the state must outlive every use of it by the texture.
        c.ColorScale = &state.Clouds.ColorScale;
        c.SkyColor = state.Clouds.SkyColor;
        c.Shade();
    }
}

void TT3dSky::GenerateStars()
{
    TStarTexture& s = *StarPlane->Stars;
    s.TextureSize = 512;
    s.Density = 1.0;
    // A preset without stars gives 0 whatever the user chose, and TStarPlane::Render then draws
    // nothing.
    s.Intensity = GetState().Stars.Intensity * Settings.Stars.Intensity;
    s.Generate();
}

// Leaves Direction as it was when the bodies do not exist yet, so callers should give it a usable
// value first.
void TT3dSky::GetLightDirection(vcTVector3& Direction) const
{
    const int32_t body = GetState().PrimaryBody;
    if (body == 0 && Sun)
        Direction = Sun->GetNormal();
    else if (body == 1 && Moon)
        Direction = Moon->GetNormal();
}

void TT3dSky::GetLightColor(vcTColor3& Color) const
{
    const TT3dSkyState& state = GetState();
    if (state.PrimaryBody == 0)
        Color = state.Sun.LightColor;
    else if (state.PrimaryBody == 1)
        Color = state.Moon.LightColor;
}

// These four come straight from the applied preset, with no user factor.
double TT3dSky::GetLightAmbient() const { return GetState().Lighting.Ambient; }
double TT3dSky::GetLightDiffuse1() const { return GetState().Lighting.Diffuse1; }
double TT3dSky::GetLightDiffuse2() const { return GetState().Lighting.Diffuse2; }
double TT3dSky::GetShadows() const { return GetState().Lighting.Shadows; }

// A higher density draws the fog nearer: 0 gives 2200 to 16500, the default 0.1 gives 2000 to
// 15000, and 1 gives 200 to 1500.
void TT3dSky::GetFogRange(double& Start, double& End) const
{
    Start = (1 - Settings.Fog.Density) * 2000 + 200;
    End = (1 - Settings.Fog.Density) * 15000 + 1500;
}

void TT3dSky::InitFog() const
{
    if (!vcGL.glFogfv)
        return;
    // Fog takes the dome's horizon colour, so distant objects fade into the sky's edge. Before the
    // first apply it is black.
    const vcTColor3 c = SkyObject ? SkyObject->Dome->FogColor : vcTColor3{0, 0, 0};
    const float color[4] = {float(c.R), float(c.G), float(c.B), 1};
    double start = 0, end = 0;
    GetFogRange(start, end);
    vcGL.glFogfv(GL_FOG_COLOR, color);
    // Start and end have an effect in OpenGL only with the linear mode.
    vcGL.glFogi(GL_FOG_MODE, GL_LINEAR);
    vcGL.glFogf(GL_FOG_START, float(start));
    vcGL.glFogf(GL_FOG_END, float(end));
    vcGL.glHint(GL_FOG_HINT, GL_NICEST);
    // Fog stays enabled on return, so the caller has to switch it off after the scene.
    vcGL.glEnable(GL_FOG);
}

bool TT3dSky::LoadFromStream(TStream& Stream)
{
    const bool read = ReqSettings.LoadFromStream(Stream);
    // A sun size of 0 marks a record without usable settings, and the defaults replace everything
    // read, not just the size.
    if (ReqSettings.Sun.Size == 0)
        SetDefaultSettings();
    // Set even when nothing was read, so the next apply rebuilds the whole sky.
    Invalidated = true;
    return read;
}

// Writes the request, so changes not yet applied are saved too.
void TT3dSky::SaveToStream(TStream& Stream) const { ReqSettings.SaveToStream(Stream); }

}  // namespace vialtro
