// The recording options dialog edits the recorder's state live and gives it
// back on Cancel; the general options move the program's settings only on OK.
#include "view3d/video/ui/video_settings_forms.h"

#include "core/program_settings.h"
#include "ui/tests/widget_golden.h"
#include "view3d/video/tests/test_camera.h"
#include "view3d/video/video_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include <array>

namespace vialtro {
namespace {

// The window promised a logo and a version stamp that no frame draws (both
// ticked and greyed, any change turning them on): it offers no overlay and
// a change leaves the state's own.
TEST(VideoRecordSettings, NoOverlayIsPromisedAndAChangeSetsTheX265CodeAndRedrawsOnlyForThePicture)
{
    // The state starts with both overlay flags off and another codec than the form's, so the later
    // checks can tell a field left alone from one that was written.
    TT3dVideoState state(test::StandInCameraFactory());
    state.Overlay.Version = false;
    state.Overlay.Logo = false;
    state.Encoding.FCCHandler = MakeFourCC("XVID");
    state.GetDerivedState();
    TT3dVideoRecordSettingsForm form;
    int redraws = 0, updates = 0;
    // Redraws of the picture and refreshes of the display texts are counted apart, because the
    // test expects exactly one of the first and only some of the second.
    form.InvalidateWorld = [&] { ++redraws; };
    form.UpdateDisplay = [&] { ++updates; };
    form.ImportSettings(state);
    // Filling the controls from the state moves sliders too, and that must not count as a change
    // by the user.
    EXPECT_EQ(redraws, 0);
    // A page may exist in the tab widget as long as it is hidden, so the test looks for a visible
    // tab that holds the logo box.
    for (int i = 0; i < form.pcSettings->count(); ++i)
        EXPECT_FALSE(form.pcSettings->isTabVisible(i) && form.pcSettings->widget(i)->isAncestorOf(form.cbOverlayLogo))
            << "the overlay page is offered";
    // One move of the quality slider writes the encoding back at once, without OK: the code goes
    // from XVID to X265 and the quality becomes 7.
    form.trQuality->setValue(7);
    EXPECT_FALSE(state.Overlay.Version);
    EXPECT_FALSE(state.Overlay.Logo);
    EXPECT_EQ(state.Encoding.FCCHandler, MakeFourCC("X265"));
    EXPECT_EQ(state.Encoding.Quality, 7);
    EXPECT_EQ(redraws, 1);
    // The antialiasing levels redraw nothing; the card's level 4 hints 8
    // samples, as level 3 does.
    form.trAntialiasingGPU->setValue(4);
    // The count is still the 1 left by the quality slider.
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(state.Antialiasing.GPU, 4);
    EXPECT_EQ(form.trAntialiasingGPU->toolTip().toStdString(), "8 δείγματα / pixel");
    // Levels 4 and 3 share one hint text, so stepping down must leave it as it was, while level 0
    // has a sentence of its own.
    form.trAntialiasingGPU->setValue(3);
    EXPECT_EQ(form.trAntialiasingGPU->toolTip().toStdString(), "8 δείγματα / pixel");
    form.trAntialiasingGPU->setValue(0);
    EXPECT_EQ(form.trAntialiasingGPU->toolTip().toStdString(), "Καθόλου antialiasing από την κάρτα γραφικών");
    EXPECT_GT(updates, 0);
}

TEST(VideoRecordSettings, CancelRestoresEveryFieldTheDerivedOnesIncluded)
{
    TT3dVideoState state(test::StandInCameraFactory());
    // Each value differs from the one the test sets later (density 1 to 3, CPU level 1 to 3,
    // quality 3 to 10, both flags off to on), so a field that Cancel forgets shows up.
    state.Path = {0, 500, 90};
    state.MotionBlur = {1, false, false, 1};
    state.Antialiasing = {1, 2};
    state.Encoding = {MakeFourCC("FMP4"), 3};
    state.Overlay = {false, false};
    // The sample count is derived from the other fields, so it must be computed before it is read
    // as the expected value and before the form takes the state.
    state.GetDerivedState();
    const int32_t samples = state.MotionBlur.SampleCount;
    TT3dVideoRecordSettingsForm form;
    form.ImportSettings(state);
    form.trMotionBlurDensity->setValue(3);
    form.cbMotionBlurAdaptive->setChecked(true);
    form.cbMotionBlurJittering->setChecked(true);
    form.trAntialiasingCPU->setValue(3);
    form.trQuality->setValue(10);
    // Without this the later check of the sample count would prove nothing: the edits must really
    // have moved it.
    ASSERT_NE(state.MotionBlur.SampleCount, samples);
    // The form has been writing into this very state, so rejecting it has to put the old values
    // back, not merely drop the new ones.
    form.reject();
    EXPECT_EQ(state.MotionBlur.Density, 1);
    EXPECT_FALSE(state.MotionBlur.Adaptive);
    EXPECT_FALSE(state.MotionBlur.Jittering);
    EXPECT_EQ(state.MotionBlur.SampleCount, samples);
    EXPECT_EQ(state.Antialiasing.CPU, 1);
    // No control of the card's level was moved, so 2 must come through both the edits and the
    // restoring.
    EXPECT_EQ(state.Antialiasing.GPU, 2);
    // The quality slider also replaced the code, as the first test shows, so FMP4 here means that
    // the side effect was undone as well.
    EXPECT_EQ(state.Encoding.FCCHandler, MakeFourCC("FMP4"));
    EXPECT_EQ(state.Encoding.Quality, 3);
    EXPECT_FALSE(state.Overlay.Version);
    EXPECT_FALSE(state.Overlay.Logo);
}

TEST(VideoGeneralSettings, CancelLeavesTheSevenSettingsAndOkStoresThem)
{
    // Pointers to the settings let one loop save, preset and compare them, and the index printed
    // on a failure tells which one it was.
    std::array<bool*, 7> settings{&VideoNotificationSound, &VideoAutoFileOpen, &VideoKeepInterruptedRecordings,
                                  &VideoAutoFileName,      &VideoQualityPreview, &VideoAutoRewind,
                                  &VideoIgnoreEncodingState};
    std::array<bool, 7> saved{};
    // Even places become true and odd ones false. This must come before the form is built, since
    // no import call hands it the values.
    for (size_t i = 0; i < settings.size(); ++i)
        saved[i] = *settings[i], *settings[i] = i % 2 == 0;
    {
        TT3dVideoSettingsForm form;
        // Flipping every box makes the expected result the exact inverse of the preset, whichever
        // box belongs to which setting.
        for (QCheckBox* c : form.findChildren<QCheckBox*>())
            c->setChecked(!c->isChecked());
        form.reject();
        for (size_t i = 0; i < settings.size(); ++i)
            EXPECT_EQ(*settings[i], i % 2 == 0) << i;
        // The rejected form still holds the flipped boxes, so storing them now turns place 0 from
        // true to false and place 1 from false to true.
        form.ExportSettings();
        for (size_t i = 0; i < settings.size(); ++i)
            EXPECT_EQ(*settings[i], i % 2 != 0) << i;
    }
    // The settings are shared by the whole program, so other tests would see the pattern if the
    // old values were not put back.
    for (size_t i = 0; i < settings.size(); ++i)
        *settings[i] = saved[i];
}

TEST(VideoProduceSettings, OkGivesTheX265CodeAndTheQualityAndKeepsTheRest)
{
    TT3dVideoProductionState state;
    state.Quality = 3;
    // The test moves no control for this width, so it shows that the export starts from the
    // imported state and not from an empty one.
    state.CustomWidth = 1024;
    state.FCCHandler = int32_t(MakeFourCC("XVID"));
    TT3dVideoProduceSettingsForm form;
    form.ImportSettings(state);
    EXPECT_EQ(form.trQuality->value(), 3);
    // With one codec on offer, the imported XVID code cannot be kept, which is why the export
    // below gives X265.
    EXPECT_EQ(form.coFCCHandler->count(), 1);
    form.trQuality->setValue(8);
    const TT3dVideoProductionState out = form.ExportSettings();
    EXPECT_EQ(out.FCCHandler, int32_t(MakeFourCC("X265")));
    EXPECT_EQ(out.Quality, 8);
    EXPECT_EQ(out.CustomWidth, 1024);
}

TEST(VideoSettingsForms, TheTwoDialogsMatchTheirGoldens)
{
    TT3dVideoState state(test::StandInCameraFactory());
    state.GetDerivedState();
    TT3dVideoRecordSettingsForm record;
    record.ImportSettings(state);
    record.resize(record.sizeHint());
    record.show();
    TT3dVideoSettingsForm general;
    general.resize(general.sizeHint());
    general.show();
    // Showing only queues the layout and paint events; they have to run before the windows are
    // compared with their pictures.
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(record, "video_record_settings"));
    EXPECT_TRUE(testing::WidgetMatchesGolden(general, "video_general_settings"));
}

}  // namespace
}  // namespace vialtro
