// The environment dialog: the bars show a sky's settings through their
// mappings and give them back, the position buttons wrap, a preview update
// applies the copy (the moon's lens flares off), OK hands back the sky of
// the last preview, and the dialog with its preview drawn through Mesa.
#include "view3d/sky/ui/sky_settings_form.h"
#include "core/tests/test_folders.h"

#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/project_models.h"
#include "profile/model/lse_project_model.h"
#include "road/horiz.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain_start.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_scene.h"
#include "document/translation_file.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "ui/tests/widget_texts.h"
#include "terrain/terrain_dem.h"
#include "view3d/resources/common_resources.h"
#include "view3d/sky/sky_state.h"
#include "view3d/sky/t3d_sky.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Degrees to radians: the bars and the expectations below reckon in degrees, while the settings
// hold angles in radians.
constexpr double Deg = std::numbers::pi / 180;

// Looks a bar up by its name in the shared list and returns a reference into it, not a copy. An
// unknown name throws, so a misspelt or removed bar fails the test that asked for it.
const TSkyTrack& TrackNamed(const char* Name)
{
    for (const TSkyTrack& t : SkyTracks())
        if (std::string(t.Name) == Name)
            return t;
    throw std::runtime_error(Name);
}

TEST(SkySettingsBars, TheDefaultSkyShowsAtItsPositions)
{
    TT3dSkySettings s;
    s.SetDefaults();
    // Bar positions, not setting values. The sun's bar runs backwards at 3.5 degrees a step, so 90
    // stands for about 350 - 3.5 * 90 = 35 degrees.
    const std::pair<const char*, int32_t> cases[] = {
        {"tbSunTheta", 90},      {"tbMoonTheta", 74},       {"tbMoonSize", 25},      {"tbFogDensity", 10},
        {"tbCloudCover", 10},    {"tbCloudSharpness", 50},  {"tbLightExtinction", 50}, {"tbLightSourceZ", 100},
        {"tbCloudBrightness", 50}, {"tbCloudContrast", 50}, {"tbCloudGamma", 50},
    };
    for (const auto& [name, position] : cases)
        EXPECT_EQ(SkyTrackPosition(TrackNamed(name), s), position) << name;
}

TEST(SkySettingsBars, PositionsBecomeSettingsAndBackWithGammaNeverZero)
{
    TT3dSkySettings s;
    s.SetDefaults();
    TrackNamed("tbSunTheta").Write(s, 40);
    // Position 40 gives 350 - 140 = 210 degrees, compared in radians with a small tolerance for
    // the conversion.
    EXPECT_NEAR(s.Sun.Theta, (350 - 3.5 * 40) * Deg, 1e-12);
    TrackNamed("tbCloudGamma").Write(s, 0);
    // Position 0 does not write a gamma of zero but 0.02, which reads back as position 1. This is
    // the one position that does not survive the round trip, and the loop below leaves it out.
    EXPECT_EQ(s.Clouds.Gamma, 0.02);
    EXPECT_EQ(SkyTrackPosition(TrackNamed("tbCloudGamma"), s), 1);
    TrackNamed("tbCloudBrightness").Write(s, 0);
    EXPECT_EQ(s.Clouds.Brightness, -1);
    TrackNamed("tbMoonSize").Write(s, 100);
    EXPECT_EQ(s.Moon.Size, 2.5);
    // Every bar reads back the position it wrote.
    for (const TSkyTrack& t : SkyTracks())
        for (int32_t p : {0, t.Max / 2, t.Max}) {
            // All bars write into the same settings one after another, so each position is read
            // back at once, before another bar can change what it depends on.
            t.Write(s, p);
            if (std::string(t.Name) != "tbCloudGamma" || p != 0) {
                EXPECT_EQ(SkyTrackPosition(t, s), p) << t.Name << " " << p;
            }
        }
    // Stored values beyond a bar, or not numbers, stay on the bar.
    s.Fog.Density = 7;
    // By the bar's scale a density of 0.4 is position 40, so 7 would be 700; it is held to the end
    // of the bar.
    EXPECT_EQ(SkyTrackPosition(TrackNamed("tbFogDensity"), s), 100);
    s.Fog.Density = std::nan("");
    // Converting a NaN to an integer is undefined in C++, so the mapping has to catch it before
    // rounding; the bar then shows 0.
    EXPECT_EQ(SkyTrackPosition(TrackNamed("tbFogDensity"), s), 0);
    s.Sun.Theta = -4 * std::numbers::pi;
    // The angle is -720 degrees, which the mapping takes to (350 + 720) / 3.5, about 306, and so
    // to the upper end at 100.
    EXPECT_EQ(SkyTrackPosition(TrackNamed("tbSunTheta"), s), 100);
}

// The dialog on a view's sky, with an OpenGL context of Mesa for the sky's
// textures and the preview.
class SkySettingsDialog : public ::testing::Test {
protected:
    // Without a working OpenGL context the test is skipped, not failed. The context is made
    // current before the sky is built, because the sky's object and textures need one.
    void SetUp() override
    {
        try {
            Probe = std::make_unique<polyra::vcTOffScreen>(16, 16, 32, 24, 8, 0, false);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no off-screen OpenGL: " << e.what();
        }
        polyra::vcSetContext(Probe.get());
        ViewSky = std::make_unique<TT3dSky>(nullptr);
        ViewSky->CreateSkyObject();
        ViewSky->ReqSettings.Clouds.Quality = 0;
        // Flares are switched on in the source sky so that finding them off after a preview update
        // proves the dialog did it.
        ViewSky->ReqSettings.Moon.LensFlares = 1;
        ViewSky->ApplySettings();
        ViewSky->LightingChanged = false;
    }
    void TearDown() override
    {
        // The sky goes first, while its context is still current, then the context is released.
        // This also runs after a skipped set-up, when both pointers may still be empty.
        ViewSky.reset();
        polyra::vcSetContext(nullptr);
        Probe.reset();
    }
    std::unique_ptr<polyra::vcTOffScreen> Probe;
    std::unique_ptr<TT3dSky> ViewSky;
};

TEST_F(SkySettingsDialog, APreviewUpdateAppliesTheBarsWithTheMoonsLensFlaresOff)
{
    TT3dSkySettingsForm form(nullptr);
    form.ImportSky(nullptr);
    // With no view bound, the fixture's sky is put into the dialog's copy by hand.
    form.Sky->CopyFrom(*ViewSky);
    EXPECT_EQ(form.pcSkySettings->currentIndex(), 0);
    EXPECT_FALSE(form.pcSkySettings->isTabVisible(form.pcSkySettings->count() - 1));  // "Terrain (*)"
    form.Track("tbSunTheta")->setValue(20);  // automatic update on
    // Position 20 gives 350 - 70 = 280 degrees. It is read from the applied settings, so the
    // change of the bar alone has run the update.
    EXPECT_NEAR(form.Sky->Settings.Sun.Theta, (350 - 70) * Deg, 1e-12);
    EXPECT_EQ(form.Sky->Settings.Moon.LensFlares, 0);
    // A setting the test did not touch must come through the update unchanged.
    EXPECT_EQ(form.Sky->Settings.Sun.Size, ViewSky->Settings.Sun.Size);
    EXPECT_TRUE(form.LightingChanged);
    // The automatic update has used up the pending edit, so the manual update button has nothing
    // to do; the lighting flag stays up because the result can now be handed back.
    EXPECT_FALSE(form.SettingsChanged);
    EXPECT_FALSE(form.tbPreviewUpdate->isEnabled());
}

TEST_F(SkySettingsDialog, AViewThatDrewNoSkyYetShowsTheSkyItAsksForAndTakesTheEditBack)
{
    // The sample's 3D view in the editing back end has applied no sky yet.
    const TProjectModelRegistry saved = ProjectModelRegistry();
    // The registry is shared by the whole process, so the test fills an empty one with the models
    // it needs and puts the saved copy back afterwards.
    ProjectModelRegistry() = TProjectModelRegistry{};
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterProfileModel(ProjectModelRegistry());
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    RegisterProjectScene3d();
    {
        TProject project;
        ASSERT_TRUE(project.ReadDocument(fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path().parent_path() /
                                         "samples" / "Sample.qzw"));
        auto* view = dynamic_cast<TGrx3d*>(project.FindOrCreateGrx3d());
        ASSERT_NE(view, nullptr);
        // The precondition of the test: no sky object exists, so the bars can only show what the
        // view has requested.
        ASSERT_EQ(view->Sky->SkyObject, nullptr);
        TT3dSkySettingsForm form(nullptr);
        form.ImportSky(view);
        EXPECT_EQ(form.Track("tbSunTheta")->value(), 90);
        EXPECT_EQ(form.Track("tbCloudCover")->value(), 10);
        EXPECT_EQ(form.Track("tbMoonSize")->value(), 25);
        form.ExportSky();  // nothing previewed: nothing handed back
        EXPECT_EQ(view->Sky->ReqSettings.Clouds.Cover, 10);
        // Automatic update is on, so moving the bar also makes the preview that the next export
        // needs.
        form.Track("tbCloudCover")->setValue(4);
        form.ExportSky();
        EXPECT_EQ(view->Sky->ReqSettings.Clouds.Cover, 4);  // the view applies it at its first sky
        EXPECT_EQ(view->Sky->Settings.Clouds.Cover, 4);
    }
    // The inner block has ended, so the dialog and then the project are gone before the registry
    // changes under them.
    ProjectModelRegistry() = saved;
}

TEST_F(SkySettingsDialog, PositionButtonsWrapAndTheCloudButtonsStopAtTheEnds)
{
    TT3dSkySettingsForm form(nullptr);
    form.ImportSky(nullptr);
    QSlider* sun = form.Track("tbSunTheta");
    sun->setValue(0);
    form.tbSunPositionLeft->click();
    // Stepping left from 0 lands on the far end, 100, and stepping right from there returns to 0.
    EXPECT_EQ(sun->value(), 100);
    form.tbSunPositionRight->click();
    EXPECT_EQ(sun->value(), 0);
    QSlider* moon = form.Track("tbMoonTheta");
    moon->setValue(100);
    form.tbMoonPositionRight->click();
    EXPECT_EQ(moon->value(), 0);
    form.Track("tbMoonPhase")->setValue(100);
    form.tbMoonPhaseChange->click();
    EXPECT_EQ(form.Track("tbMoonPhase")->value(), 0);
    QSlider* cover = form.Track("tbCloudCover");
    cover->setValue(20);
    // Position 20 is the upper end of this bar. The cloud buttons do not wrap, so the one that
    // could go no further is disabled.
    EXPECT_FALSE(form.tbCloudCoverInc->isEnabled());
    EXPECT_TRUE(form.tbCloudCoverDec->isEnabled());
    cover->setValue(0);
    EXPECT_FALSE(form.tbCloudCoverDec->isEnabled());
    // The state button after the last state takes the first.
    form.cbSkyState->setCurrentIndex(form.cbSkyState->count() - 1);
    form.tbSkyStateClick();
    EXPECT_EQ(form.cbSkyState->currentIndex(), 0);
    // The button's caption follows the combo box and shows the name of the state now selected.
    EXPECT_EQ(form.tbSkyState->text().toStdString(), form.Sky->Settings.States[0]->Name);
}

TEST_F(SkySettingsDialog, WithoutAutomaticUpdateTheLastPreviewIsWhatIsHandedBack)
{
    TT3dSkySettingsForm form(nullptr);
    form.ImportSky(nullptr);
    form.tbPreviewAutoUpdate->click();  // off
    // The click toggles the button; the rest of the test means nothing unless the automatic update
    // is really off.
    ASSERT_FALSE(form.tbPreviewAutoUpdate->isChecked());
    form.Track("tbFogDensity")->setValue(40);
    EXPECT_TRUE(form.SettingsChanged);
    EXPECT_TRUE(form.tbPreviewUpdate->isEnabled());
    EXPECT_FALSE(form.LightingChanged);  // nothing previewed: nothing to hand back
    form.tbPreviewUpdate->click();
    EXPECT_EQ(form.Sky->Settings.Fog.Density, 0.4);
    form.Track("tbFogDensity")->setValue(90);  // pending, not previewed
    EXPECT_EQ(form.Sky->Settings.Fog.Density, 0.4);
    // The flag still stands for the earlier preview at 0.4. The pending 90 lives only in the bar
    // until the next update.
    EXPECT_TRUE(form.LightingChanged);
}

// The dialog's picture with its preview: Mesa may round a few pixels
// differently between builds, so a few differences are allowed.
::testing::AssertionResult LooksLikeGolden(const QImage& Drawn, const std::string& Name)
{
    // Both pictures are brought to one format without alpha, so that only colours are compared.
    const QImage image = Drawn.convertToFormat(QImage::Format_RGB32);
    const fs::path drawn = vialtro::testing::OutputFolder() / (Name + ".png");
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / (Name + ".png");
    // Saved before any comparison, so a failing test leaves its picture to look at.
    image.save(QString::fromStdString(drawn.string()), "PNG");
    // With the variable set to 1 the drawn picture replaces the golden one first, and the
    // comparison below then runs against itself.
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1")
        fs::copy_file(drawn, golden, fs::copy_options::overwrite_existing);
    const QImage g = QImage(QString::fromStdString(golden.string())).convertToFormat(QImage::Format_RGB32);
    // A golden file that is missing loads as an empty image and is reported here too. Equal sizes
    // also keep the pixel loop inside both pictures.
    if (g.size() != image.size())
        return ::testing::AssertionFailure() << Name << ": size differs; drawn " << drawn;
    int64_t off = 0;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = g.pixel(x, y);
            // A channel may differ by up to 8: 100 against 108 passes, 100 against 109 counts the
            // pixel as different, once however many channels are off.
            if (std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
                std::abs(qBlue(a) - qBlue(b)) > 8)
                ++off;
        }
    // Up to one pixel in a hundred may differ: for 640 by 480, 3072 pixels pass and 3073 fail.
    if (off * 100 > int64_t(g.width()) * g.height())
        return ::testing::AssertionFailure() << Name << ": " << off << " pixels differ; drawn " << drawn;
    return ::testing::AssertionSuccess();
}

TEST_F(SkySettingsDialog, TheDialogWithItsPreview)
{
    // The backdrop terrain as the resources make it, lit by the sky.
    BackdropTerrain = GenerateBackdropTerrain();
    TT3dSkySettingsForm form(nullptr);
    form.ImportSky(nullptr);
    form.Sky->CopyFrom(*ViewSky);
    form.Camera.Rotate(0.15, 0);  // a little down from level
    form.show();
    // Lets Qt deliver the events of showing the window, so that the layout is settled before the
    // preview is drawn.
    QApplication::processEvents();
    form.RenderPreview();
    ASSERT_FALSE(form.PreviewImage().isNull());
    EXPECT_TRUE(LooksLikeGolden(form.grab().toImage(), "sky_settings_form"));
    // A click on the ground marks the point hit.
    form.PreviewMouseDown(Qt::LeftButton, form.Camera.Viewport.Width / 2, form.Camera.Viewport.Height - 20);
    EXPECT_TRUE(form.HitTerrain);
    form.PreviewMouseDown(Qt::LeftButton, form.Camera.Viewport.Width / 2, 5);
    // Each click decides the flag anew, so a miss clears the hit left by the click before.
    EXPECT_FALSE(form.HitTerrain);  // the sky
    form.hide();
    BackdropTerrain.reset();
}

TEST_F(SkySettingsDialog, NoGreekIsLeftInEnglish)
{
    const fs::path root = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path().parent_path();
    ASSERT_TRUE(LoadTranslations(root / "resources" / "i18n" / "i18n.txt"));
    // The language is set before the dialog is built, so that its texts are made in English.
    SetTranslationLanguages("EL", "EN");
    std::vector<std::pair<std::string, QString>> texts;
    {
        TT3dSkySettingsForm form(nullptr);
        form.ImportSky(nullptr);
        testing::CollectWidgetTexts(form, texts);
        for (QWidget* w : form.findChildren<QWidget*>())
            texts.emplace_back(w->objectName().toStdString(), w->toolTip());
        // Page titles belong to the tab widget, not to the pages, so they are gathered separately,
        // the hidden page included.
        for (int i = 0; i < form.pcSkySettings->count(); ++i)
            texts.emplace_back("page", form.pcSkySettings->tabText(i));
    }
    texts.emplace_back("preview", QString::fromStdString(TranslateText("Η προεπισκόπηση χρειάζεται OpenGL")));
    // The texts are held as copies by now, so the checks below no longer need the translation
    // table.
    FreeTranslations();
    for (const auto& [name, text] : texts)
        if (name != "cbSkyState" && name != "tbSkyState") {  // the presets' own names
            EXPECT_FALSE(testing::HasGreek(text)) << name << ": " << text.toStdString();
        }
}

}  // namespace
}  // namespace vialtro
