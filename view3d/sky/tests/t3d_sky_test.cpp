// The scene sky on an off-screen OpenGL context (Mesa's llvmpipe in the
// build environment): the moon disc is drawn there and the textures are
// registered with the engine's texture manager.
#include "view3d/sky/t3d_sky.h"

#include "document/kes_file.h"
#include "document/record_stream.h"
#include "drawing_test_support.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/vectors.h"
#include "view3d/resources/synthetic_textures.h"
#include "view3d/resources/common_resources.h"
#include "view3d/sky/celestial_body.h"
#include "view3d/sky/cloud_texture.h"
#include "view3d/sky/sky.h"
#include "view3d/sky/sky_dome.h"
#include "view3d/sky/sky_gl.h"
#include "view3d/sky/sky_plane.h"
#include "view3d/sky/sky_state.h"
#include "view3d/sky/sky_texture_ids.h"
#include "view3d/sky/star_texture.h"
#include "visuals/texture_random.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

namespace vialtro {
namespace {

using namespace polyra;

// The ratio 256 : 160 = 1.6 matches the frustum 1 : 0.625 in RenderFrame. Changing one without the
// other distorts the picture, and the golden pictures depend on both.
constexpr int32_t FrameWidth = 256, FrameHeight = 160;

// Gives every case its own OpenGL context and fills the global texture handles that the sky draws
// with. Both are taken down after the case, so no texture id outlives the context it was
// registered under.
class SkyOnOpenGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        try {
            Context = std::make_unique<vcTOffScreen>(FrameWidth, FrameHeight, 32, 24, 8, 0, false);
        } catch (const std::exception& e) {
            // A skip here leaves out the test body, but TearDown still runs and has to cope with
            // null handles.
            GTEST_SKIP() << "no off-screen OpenGL: " << e.what();
        }
        // Made current before the textures are registered and before a case builds its sky, whose
        // moon disc is drawn in it.
        vcSetContext(Context.get());
        // The common sky textures, drawn as the resources draw them.
        TexSun = Register(*CreateSunTexture());
        TexSunFlare = Register(*CreateSunTexture());
        for (size_t k = 0; k < 3; ++k)
            TexLensFlares[k] = Register(*CreateLensFlareTexture(int32_t(k)));
        TexMoon = Register(*MoonImage());
        // A borrowed pointer to the moon's texture, not a second owner.
        TexPlanet = TexMoon.get();
    }
    void TearDown() override
    {
        // Cleared before TexMoon is reset, or it would point to a deleted object for a moment.
        TexPlanet = nullptr;
        // The unloading comes while the context is still current. Handles that a skipped SetUp
        // left null are passed over.
        for (auto* t : {&TexSun, &TexSunFlare, &TexLensFlares[0], &TexLensFlares[1], &TexLensFlares[2], &TexMoon})
            if (*t) {
                UnloadSkyTexture((*t)->Id);
                t->reset();
            }
        vcSetContext(nullptr);
        Context.reset();
    }
    static std::unique_ptr<TT3dTexture> Register(const vcTSurface& S)
    {
        auto t = std::make_unique<TT3dTexture>();
        // The handle just carries the id. Deleting it does not unregister the texture, which is
        // why TearDown calls UnloadSkyTexture first.
        t->Id = RegisterSkyTexture(S, 0);
        t->Scale = 1;
        return t;
    }
    // A grey disc with darker spots, the stand-in for the moon's image.
    static std::unique_ptr<vcTSurface> MoonImage()
    {
        auto s = std::make_unique<vcTSurface>(64, 64, 32, true);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                // Squares of 8 pixels, dark where the sum of the square's column and row divides
                // by 3: pixel (8, 16) gives 1 + 2 = 3 and is dark, pixel (0, 8) gives 1 and is
                // light.
                const uint32_t g = ((x / 8 + y / 8) % 3 == 0) ? 0x90 : 0xD0;
                s->SetPixel(x, y, 0xFF000000u | (g << 16) | (g << 8) | g);
            }
        return s;
    }

    std::unique_ptr<vcTOffScreen> Context;
};

// A quality-0 sky, applied once (every step, as it is invalidated).
std::unique_ptr<TT3dSky> AppliedSky(int32_t State, int32_t Quality = 0)
{
    auto sky = std::make_unique<TT3dSky>(nullptr);
    sky->CreateSkyObject();
    // Wishes go into ReqSettings; ApplySettings takes them over into Settings and redoes the steps
    // they touch.
    sky->ReqSettings.StateIndex = State;
    sky->ReqSettings.Clouds.Quality = Quality;
    sky->ApplySettings();
    return sky;
}

TEST(SkyPresets, ThirteenStatesInOrder)
{
    TT3dSky sky(nullptr);
    ASSERT_EQ(sky.Settings.States.size(), 13u);
    const char* names[] = {"Ημέρα 1",  "Ημέρα 2", "Ημέρα 3", "Απόγευμα 1", "Απόγευμα 2", "Δύση 1", "Δύση 2",
                           "Δύση 3",   "Δύση 4",  "Δύση 5",  "Νύχτα 1",    "Νύχτα 2",    "Νύχτα 3"};
    // StateIndex is a position in this list, so inserting or reordering presets changes what an
    // index means.
    for (int32_t i = 0; i < 13; ++i)
        EXPECT_EQ(sky.GetState(i).Name, names[i]);
    EXPECT_EQ(sky.GetState(10).PrimaryBody, 1);
    EXPECT_EQ(sky.GetState(12).PrimaryBody, 1);
    // Compared exactly, so a preset angle retyped with fewer digits fails.
    EXPECT_EQ(sky.GetState(0).Sun.Phi, 1.919862151145935);
    EXPECT_EQ(sky.GetState(3).Moon.Phi, 2.0071287155151367);
    for (int32_t i = 0; i < 13; ++i)
        EXPECT_EQ(sky.GetState(i).Planet.Intensity, 0);
    // A new sky starts invalidated, which makes its first ApplySettings run in full.
    EXPECT_TRUE(sky.Invalidated);
    EXPECT_THROW(sky.GetState(13), EVialtroError);
}

TEST(SkyPresets, FogIsLinearFromTheDensityForEveryKind)
{
    TT3dSky sky(nullptr);
    for (TT3dFogKind kind : {fkLinear, fkExp, fkExp2}) {
        sky.Settings.Fog = {kind, 0.1};
        double start = 0, end = 0;
        // The kind has no influence on the range. Both ends go with the inverse of the density:
        // 200 / 0.1 = 2000 and 1500 / 0.1 = 15000, and at density 1 they are 200 and 1500.
        sky.GetFogRange(start, end);
        EXPECT_DOUBLE_EQ(start, 2000);
        EXPECT_DOUBLE_EQ(end, 15000);
    }
    sky.Settings.Fog.Density = 1;
    double start = 0, end = 0;
    sky.GetFogRange(start, end);
    EXPECT_DOUBLE_EQ(start, 200);
    EXPECT_DOUBLE_EQ(end, 1500);
}

TEST(SkyPresets, LoadingARecordWithSunSizeZeroGivesTheDefaults)
{
    // The process id keeps test processes that run at the same time from sharing the file.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / ("t3d_sky_test_" + std::to_string(::getpid()) + ".qzw");
    {
        TT3dSkySettings empty;  // all zero, as a record written empty
        // A state other than 0 shows later that the whole record is replaced, not just its zero
        // fields.
        empty.StateIndex = 5;
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "Sky");
        empty.SaveToStream(s);
        // The stream is closed before the container it writes into.
        s.Close();
        container->Close();
    }
    TT3dSky sky(nullptr);
    // Cleared by hand, so the flag found afterwards can come from nothing but the loading.
    sky.Invalidated = false;
    {
        auto container = TKesFile::CreateRead(file);
        TRecordStream s(*container, "Sky");
        // Loading reports success although the defaults took the place of the record. The inner
        // scope ends the reader before the file is removed.
        EXPECT_TRUE(sky.LoadFromStream(s));
    }
    std::filesystem::remove(file);
    EXPECT_TRUE(sky.Invalidated);
    EXPECT_EQ(sky.ReqSettings.StateIndex, 0);
    EXPECT_EQ(sky.ReqSettings.Sun.Size, 1);
    EXPECT_EQ(sky.ReqSettings.Moon.Phase, 0.75);
}

TEST_F(SkyOnOpenGL, DefaultQualityGives512TexelsAnd7Octaves)
{
    auto sky = AppliedSky(0, 2);
    const TCloudTexture& c = *sky->CloudPlaneLo->Clouds;
    // Quality 2 gives 512 texels and 7 octaves where quality 0 gives 128 and 5. Period 64 times
    // Tiling 8 again makes the texture size.
    EXPECT_EQ(c.TextureSize, 512);
    EXPECT_EQ(c.Octaves, 7);
    EXPECT_EQ(c.Period, 64);
    EXPECT_EQ(c.Tiling, 8);
    EXPECT_DOUBLE_EQ(c.Density, 0.5);
    EXPECT_EQ(c.Steps, 64);
    EXPECT_EQ(c.Texture->Width, 512);
    EXPECT_FALSE(sky->Invalidated);
    // The flag stays set until the user of the sky clears it, as the following cases do between
    // two changes.
    EXPECT_TRUE(sky->LightingChanged);
    EXPECT_TRUE(sky->CloudPlaneLo->Visible);
    EXPECT_FALSE(sky->CloudPlaneHi->Visible);  // "Ημέρα 1" has one layer
}

TEST_F(SkyOnOpenGL, ChangingOnlyTheSunAngleRelightsWithoutRegeneratingTheNoise)
{
    auto sky = AppliedSky(0);
    sky->LightingChanged = false;
    const std::vector<float> values = sky->CloudPlaneLo->Clouds->Values;
    // Starting from the applied settings leaves one differing field, so the flags checked below
    // answer to that field alone.
    sky->ReqSettings.CopyFrom(sky->Settings);
    sky->ReqSettings.Sun.Theta += 0.5;
    sky->ApplySettings();
    const TT3dSky::TApplied& a = sky->LastApplied;
    EXPECT_FALSE(a.G);
    EXPECT_FALSE(a.D);
    EXPECT_TRUE(a.R);
    EXPECT_TRUE(a.S);
    EXPECT_TRUE(a.SV);
    EXPECT_FALSE(a.MV);
    EXPECT_FALSE(a.M);
    EXPECT_FALSE(a.T);
    EXPECT_TRUE(sky->LightingChanged);
    // The noise grid has to be the same to the last bit, since a new sun angle concerns just the
    // light on it.
    EXPECT_EQ(sky->CloudPlaneLo->Clouds->Values, values);
    EXPECT_DOUBLE_EQ(sky->Sun->Theta, sky->Settings.Sun.Theta);
    // A change of the star intensity touches the stars alone.
    sky->LightingChanged = false;
    sky->ReqSettings.CopyFrom(sky->Settings);
    sky->ReqSettings.Stars.Intensity = 0.5;
    sky->ApplySettings();
    EXPECT_TRUE(sky->LastApplied.T);
    EXPECT_FALSE(sky->LastApplied.R || sky->LastApplied.S || sky->LastApplied.G || sky->LastApplied.M);
    EXPECT_FALSE(sky->LightingChanged);
}

TEST_F(SkyOnOpenGL, CyclingToTheNextStateWrapsAndRedoesTheDome)
{
    auto sky = AppliedSky(12);
    sky->ReqSettings.CopyFrom(sky->Settings);
    // (12 + 1) % 13 = 0, the first preset.
    sky->ReqSettings.StateIndex = (sky->Settings.StateIndex + 1) % int32_t(sky->Settings.States.size());
    sky->ApplySettings();
    EXPECT_EQ(sky->Settings.StateIndex, 0);
    EXPECT_TRUE(sky->LastApplied.D);
    EXPECT_TRUE(sky->LastApplied.M);
    EXPECT_TRUE(sky->LastApplied.T);
    EXPECT_TRUE(sky->LastApplied.R);
    // "Νύχτα 3" and "Ημέρα 1" differ in neither layers nor cover nor offset.
    EXPECT_FALSE(sky->LastApplied.G);
    EXPECT_TRUE(sky->LightingChanged);
    // The horizon colour of the first preset, the same 0.9 that the fog case below reads back from
    // OpenGL.
    EXPECT_DOUBLE_EQ(sky->SkyObject->Dome->FogColor.R, 0.9);
}

TEST_F(SkyOnOpenGL, StatesWithCoverMinus20HaveNoCloudsForAnyUserCover)
{
    // 0 and 20 are the ends of the user's range. Added to the preset's -20 they give -20 and 0,
    // and neither leaves any cloud.
    for (int32_t state : {8, 10})
        for (int32_t cover : {0, 20}) {
            auto sky = std::make_unique<TT3dSky>(nullptr);
            sky->CreateSkyObject();
            sky->ReqSettings.StateIndex = state;
            sky->ReqSettings.Clouds.Quality = 0;
            sky->ReqSettings.Clouds.Cover = cover;
            sky->ApplySettings();
            EXPECT_EQ(sky->CloudPlaneLo->Clouds->Density, 0) << state;
            // The top byte is alpha: the texture exists but is fully transparent.
            EXPECT_EQ(sky->CloudPlaneLo->Clouds->Texture->GetPixel(7, 7) >> 24, 0u);
            // A clear sky lets the sun through.
            EXPECT_DOUBLE_EQ(sky->Sun->CloudVisibility, 1);
        }
}

TEST_F(SkyOnOpenGL, GammaClampedToZeroIsShadedWith002)
{
    auto sky = AppliedSky(0);
    sky->ReqSettings.CopyFrom(sky->Settings);
    // -3 is clamped to 0, and 0.02 then takes the place of 0. The gamma bar of the settings dialog
    // writes the same 0.02 at its position 0.
    sky->ReqSettings.Clouds.Gamma = -3;
    sky->ApplySettings();
    EXPECT_TRUE(sky->LastApplied.S);
    EXPECT_FALSE(sky->LastApplied.R);
    EXPECT_DOUBLE_EQ(sky->CloudPlaneLo->Clouds->Gamma, 0.02);
    // "Ημέρα 3" lowers gamma by 0.5: a user gamma of 0.3 clamps to 0 as well.
    auto third = std::make_unique<TT3dSky>(nullptr);
    third->CreateSkyObject();
    third->ReqSettings.StateIndex = 2;
    third->ReqSettings.Clouds.Quality = 0;
    third->ReqSettings.Clouds.Gamma = 0.3;
    third->ApplySettings();
    // 0.3 - 0.5 = -0.2, which is clamped to 0 and replaced likewise, in both layers.
    EXPECT_DOUBLE_EQ(third->CloudPlaneLo->Clouds->Gamma, 0.02);
    EXPECT_DOUBLE_EQ(third->CloudPlaneHi->Clouds->Gamma, 0.02);
}

TEST_F(SkyOnOpenGL, CloudVisibilityScalesTheFlareAndSquaredTheLensFlares)
{
    auto sky = AppliedSky(0);
    // Set by hand to a round factor; a recomputation would overwrite it.
    sky->Sun->CloudVisibility = 0.5;
    // A shading change leaves the sun's cloud visibility as it is.
    sky->ReqSettings.CopyFrom(sky->Settings);
    sky->ReqSettings.Clouds.Contrast = 1.5;
    sky->ApplySettings();
    // An ASSERT, because the products below mean nothing once the visibility has been computed
    // anew.
    ASSERT_FALSE(sky->LastApplied.SV);
    // The flare is scaled once, 0.75 * 0.5 = 0.375, the lens flares by the square, 0.5 * 0.25 =
    // 0.125.
    EXPECT_DOUBLE_EQ(sky->Sun->Flare, 0.75 * 0.5);
    EXPECT_DOUBLE_EQ(sky->Sun->LensFlares, 0.5 * 0.25);
    // Applying again does not compound the factors.
    sky->ReqSettings.Clouds.Contrast = 1.2;
    sky->ApplySettings();
    // The factors are applied to the values of the settings, not to the last result, which would
    // give 0.1875 here.
    EXPECT_DOUBLE_EQ(sky->Sun->Flare, 0.75 * 0.5);
}

TEST_F(SkyOnOpenGL, ACloudVisibilityQueryThatMissesThePlaneGivesOne)
{
    auto sky = AppliedSky(1);
    // Straight down, and along the horizon far below the cap's rim: no hit.
    EXPECT_DOUBLE_EQ(sky->CloudPlaneLo->GetCelestialBodyVisibility(16384, std::numbers::pi / 2, 0), 1);
    vcTVector2 t;
    // 0.2 is measured from the vertical, so the ray goes up steeply and meets the layer near the
    // middle of its texture, at about 0.5.
    EXPECT_TRUE(sky->CloudPlaneLo->GetPositionFromSpherical(16384, 0.2, 0, t));
    EXPECT_NEAR(t.X, 0.5, 0.2);
}

TEST_F(SkyOnOpenGL, LensFlaresLieInTheSamePlacesEveryFrame)
{
    auto sky = AppliedSky(0);
    SharedRandom().SetSeed(3);
    sky->Sun->RenderLensFlares();
    const uint32_t after = SharedRandom().GetSeed();
    SharedRandom().SetSeed(1234);
    sky->Sun->RenderLensFlares();
    // Equal end seeds from the different starts 3 and 1234 show that the flares are placed from a
    // fixed seed of their own.
    EXPECT_EQ(SharedRandom().GetSeed(), after);
    // Eight flares of five draws from the seed 8 (when the body is in front).
    TTextureRandom r(8);
    // Forty draws advance the reference generator to where eight flares of five draws must leave
    // the shared one.
    for (int32_t i = 0; i < 40; ++i)
        r.NextReal();
    TSky& s = *sky->SkyObject;
    s.SetTransformP(vcMatrix4Frustum(-1, 1, -1, 1, 1, 100000, true));
    // Looking along the body's own direction puts it in the middle of the view, so the flares are
    // certain to be drawn.
    s.SetTransformV(vcMatrix4LookAt(vcVector3(0, 0, 0), sky->Sun->GetNormal(), vcVector3(0, 1, 0)));
    SharedRandom().SetSeed(1);
    sky->Sun->RenderLensFlares();
    EXPECT_EQ(SharedRandom().GetSeed(), r.GetSeed());
    // Behind the viewer: nothing drawn, no draws taken.
    s.SetTransformV(vcMatrix4LookAt(vcVector3(0, 0, 0), vcVector3Negate(sky->Sun->GetNormal()), vcVector3(0, 1, 0)));
    SharedRandom().SetSeed(1);
    sky->Sun->RenderLensFlares();
    // The seed is still the 1 set above, so the function returns before it seeds the generator.
    EXPECT_EQ(SharedRandom().GetSeed(), 1u);
}

// One frame of the view's sky from a fixed camera, read back.
std::unique_ptr<vcTSurface> RenderFrame(TT3dSky& Sky, double Azimuth)
{
    // Renders in two passes, the sky in the world and then the flares in pixel coordinates over
    // it. The context of the fixture must be current.
    TSky& s = *Sky.SkyObject;
    const vcTMatrix4 p = vcMatrix4Frustum(-1, 1, -0.625, 0.625, 1, 100000, true);
    const vcTVector3 eye = vcVector3(0, 2, 0);
    // An angle of 1.45 from the vertical is 0.12 rad, about 7 degrees, above the horizon, so both
    // the horizon and the low sky are in the picture.
    const vcTVector3 target = vcVector3Add(eye, vcSphericalToVector3(1, 1.45, Azimuth));
    const vcTMatrix4 v = vcMatrix4LookAt(eye, target, vcVector3(0, 1, 0));
    s.SetTransformP(p);
    s.SetTransformV(v);
    // No terrain hides a body here, so the visibility, which the settings dialog finds by casting
    // rays, is simply set to full.
    for (auto& body : s.Bodies)
        body->Visibility = 1;
    vcGL.glViewport(0, 0, FrameWidth, FrameHeight);
    // The background has the horizon colour, so what the dome leaves uncovered blends in with its
    // rim.
    const vcTColor3 fog = s.Dome->FogColor;
    vcGL.glClearColor(float(fog.R), float(fog.G), float(fog.B), 1);
    vcGL.glClearStencil(0);
    vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    vcGL.glMatrixMode(GL_PROJECTION);
    LoadGLMatrix(p);
    vcGL.glMatrixMode(GL_MODELVIEW);
    LoadGLMatrix(v);
    vcGL.glEnable(GL_BLEND);
    vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    s.RenderWorld();
    vcGL.glMatrixMode(GL_PROJECTION);
    // Bottom is FrameHeight and top is 0, which puts the origin in the upper left corner with y
    // downwards.
    LoadGLMatrix(vcMatrix4Ortho(0, FrameWidth, FrameHeight, 0, -1, 1));
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glLoadIdentity();
    s.RenderScreen();
    vcGL.glDisable(GL_BLEND);
    vcGL.glFinish();
    auto frame = std::make_unique<vcTSurface>(FrameWidth, FrameHeight, 32, true);
    std::vector<uint8_t> pixels(size_t(FrameWidth) * FrameHeight * 4);
    // A row is 256 * 4 = 1024 bytes, a multiple of the default pack alignment of 4, so the rows
    // follow each other without padding.
    vcGL.glReadPixels(0, 0, FrameWidth, FrameHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    for (int32_t y = 0; y < FrameHeight; ++y)
        for (int32_t x = 0; x < FrameWidth; ++x) {
            // OpenGL delivers the bottom row first: y = 0 takes row 159. The bytes come as blue,
            // green, red, hence q[2] for red.
            const uint8_t* q = pixels.data() + (size_t(FrameHeight - 1 - y) * FrameWidth + size_t(x)) * 4;
            frame->SetPixel(x, y, 0xFF000000u | (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0]);
        }
    return frame;
}

TEST_F(SkyOnOpenGL, DayOneFromAFixedCameraMatchesItsPicture)
{
    auto sky = AppliedSky(0, 0);
    // The camera turns to the sun's horizontal angle, so the golden picture depends on that preset
    // value too.
    auto frame = RenderFrame(*sky, sky->Settings.Sun.Theta);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*frame, "sky_day1"));
}

TEST_F(SkyOnOpenGL, NightOneFromAFixedCameraMatchesItsPicture)
{
    auto sky = AppliedSky(10, 0);
    auto frame = RenderFrame(*sky, sky->Settings.Moon.Theta);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*frame, "sky_night1"));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST_F(SkyOnOpenGL, InitFogSetsLinearFogInTheHorizonColourForEveryKind)
{
    auto sky = AppliedSky(0);
    for (TT3dFogKind kind : {fkLinear, fkExp, fkExp2}) {
        sky->Settings.Fog = {kind, 0.1};
        // Saved and restored in each round, so the values read back are those set by this round's
        // InitFog and not left over from the round before.
        vcGL.glPushAttrib(GL_FOG_BIT | GL_ENABLE_BIT | GL_HINT_BIT);
        sky->InitFog();
        GLint mode = 0, hint = 0;
        GLfloat start = 0, end = 0, color[4] = {};
        vcGL.glGetIntegerv(GL_FOG_MODE, &mode);
        vcGL.glGetIntegerv(GL_FOG_HINT, &hint);
        vcGL.glGetFloatv(GL_FOG_START, &start);
        vcGL.glGetFloatv(GL_FOG_END, &end);
        vcGL.glGetFloatv(GL_FOG_COLOR, color);
        EXPECT_EQ(mode, GL_LINEAR);
        EXPECT_EQ(hint, GL_NICEST);
        EXPECT_FLOAT_EQ(start, 2000);
        EXPECT_FLOAT_EQ(end, 15000);
        EXPECT_FLOAT_EQ(color[0], 0.9f);
        EXPECT_FLOAT_EQ(color[2], 1.0f);
        EXPECT_TRUE(vcGL.glIsEnabled(GL_FOG));
        vcGL.glPopAttrib();
    }
}

TEST_F(SkyOnOpenGL, CopiedSkyTakesTheSceneAndSettingsButKeepsItsStates)
{
    auto first = AppliedSky(3);
    auto second = AppliedSky(0);
    second->CopyFrom(*first);
    EXPECT_EQ(second->Settings.StateIndex, 3);
    EXPECT_EQ(second->Settings.States.size(), 13u);
    // Each sky owns its preset objects. A shared pointer value here would tie the copy to the
    // lifetime of its source.
    EXPECT_NE(&second->GetState(3), &first->GetState(3));
    EXPECT_DOUBLE_EQ(second->Sun->Phi, first->Sun->Phi);
    EXPECT_EQ(second->CloudPlaneLo->Clouds->Values, first->CloudPlaneLo->Clouds->Values);
    EXPECT_DOUBLE_EQ(second->SkyObject->Dome->FogColor.R, first->SkyObject->Dome->FogColor.R);
    vcTVector3 light{};
    second->GetLightDirection(light);
    // Users of the light direction may take it as a unit vector.
    EXPECT_NEAR(vcVector3Length(light), 1, 1e-12);
    vcTColor3 color{};
    second->GetLightColor(color);
    EXPECT_DOUBLE_EQ(color.R, 0.725);
    EXPECT_DOUBLE_EQ(second->GetLightAmbient(), 0.25);
    EXPECT_DOUBLE_EQ(second->GetShadows(), 0.6);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST_F(SkyOnOpenGL, ARequestedStateOutsideThePresetsRaisesAndChangesNothing)
{
    auto sky = AppliedSky(4);
    sky->ReqSettings.CopyFrom(sky->Settings);
    sky->ReqSettings.StateIndex = 13;
    // The index is checked before Settings is touched: 13 is one past the last preset, and state 4
    // stays in force.
    EXPECT_THROW(sky->ApplySettings(), EVialtroError);
    EXPECT_EQ(sky->Settings.StateIndex, 4);
    // The next good request applies as usual.
    sky->ReqSettings.StateIndex = 5;
    sky->ApplySettings();
    EXPECT_EQ(sky->Settings.StateIndex, 5);
    EXPECT_TRUE(sky->LastApplied.D);
}

TEST_F(SkyOnOpenGL, AQualityBeyondTheOfferedOnesIsHeldWhenApplied)
{
    auto sky = std::make_unique<TT3dSky>(nullptr);
    sky->CreateSkyObject();
    sky->ReqSettings.Clouds.Quality = -7;
    sky->ApplySettings();
    EXPECT_EQ(sky->CloudPlaneLo->Clouds->TextureSize, 128);
    EXPECT_EQ(sky->CloudPlaneLo->Clouds->Octaves, 5);
    // The limit is applied to the texture alone. Code that reads the quality from Settings has to
    // hold it in range itself.
    EXPECT_EQ(sky->Settings.Clouds.Quality, -7);  // the record keeps what was asked
}

}  // namespace
}  // namespace vialtro
