// The about box: the slide show's timing on an injected clock, its frames
// against the slide routines, the hidden switch of the internal features,
// the 60 Hz animation, its place in the Help menu, and golden pictures at 0
// and 3 seconds.
#include "app/about_form.h"
#include "app/main_form.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/surface.h"
#include "ui/tests/widget_golden.h"
#include "visuals/static_images.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QTimer>

#include <cstring>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// The slides come from the pack in the build tree, so the build must have written it there before
// these tests run.
const fs::path BuiltPack = fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / StaticImagesPackName;

// Each form made by Open reads its clock from Now, so a test moves time by adding to Now and then
// calling Animate. The form's clock refers back to the fixture and must not be used after it. The
// start at 5000 also shows that the form counts from its opening: taken as elapsed time, 5000 ms
// would already show the second slide.
struct AboutBox : ::testing::Test {
    // The switch is a global that the click test flips. It is saved before the test body and put
    // back by the destructor, so the order of the tests does not matter.
    bool SavedInternal = InternalFeaturesEnabled;
    uint32_t Now = 5000;
    static void SetUpTestSuite()
    {
        // A fixed style and font keep the golden pictures independent of the desktop's own theme.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
    }
    AboutBox() { LoadStaticImages(BuiltPack); }
    ~AboutBox() override { InternalFeaturesEnabled = SavedInternal; }
    std::unique_ptr<TAboutForm> Open()
    {
        auto form = std::make_unique<TAboutForm>(nullptr, [this] { return Now; });
        // With the timer stopped, the picture changes only when a test calls Animate, even while
        // events are processed.
        form->AnimationTimer()->stop();
        return form;
    }
    // Builds the expected frame without the form. The arguments first and second are positions in
    // StaticImageOrder, not picture numbers, and u runs from 0, the first slide alone, towards 1,
    // the second.
    static QImage Composed(int32_t first, int32_t second, double u)
    {
        polyra::vcTSurface target(1, 1, 32, true), background(145, 281, 32, true), mask(145, 281, 32, true);
        FillSlideBackground(background, 3, 0);
        FillSlideMask(mask, true, 2, 0);
        ComposeSlideBlend(target, background, mask, *StaticImages[StaticImageOrder[first]],
                          *StaticImages[StaticImageOrder[second]], *StaticOverlays[0], 88, u);
        // The size is read only after the blend, because the target starts as 1 by 1.
        QImage picture(target.Width, target.Height, QImage::Format_RGB32);
        // Rows are copied one at a time, as the surface and the QImage each have their own row
        // addresses.
        for (int32_t y = 0; y < target.Height; ++y)
            std::memcpy(picture.scanLine(y), target.GetScanlineOffset(y), static_cast<size_t>(target.Width) * 4);
        return picture;
    }
    // sendEvent delivers before it returns, so the click has been counted when Click ends and the
    // form need not be shown.
    static void Click(QWidget& w)
    {
        const QPointF p(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, p, w.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, w.mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&w, &release);
    }
};

TEST_F(AboutBox, EachPictureStandsTwoSecondsAndBlendsIntoTheNextOverTwo)
{
    struct Case {
        uint32_t Ms;
        int32_t Current, Next;
        double Blend;
    };
    // A slide takes 4000 ms, and its blend is the time past 2000 divided by 2000: 3500 gives 0.75.
    // At 51000 the thirteenth slide, index 12, is half blended into index 0, and 52000, 13 times
    // 4000, starts the round again.
    for (Case c : {Case{0, 0, 1, 0}, Case{1999, 0, 1, 0}, Case{2000, 0, 1, 0}, Case{3000, 0, 1, 0.5},
                   Case{3500, 0, 1, 0.75}, Case{4000, 1, 2, 0}, Case{48000 + 3000, 12, 0, 0.5}, Case{52000, 0, 1, 0}}) {
        const TAboutForm::TFrame f = TAboutForm::FrameAt(c.Ms);
        EXPECT_EQ(f.Current, c.Current) << c.Ms;
        EXPECT_EQ(f.Next, c.Next) << c.Ms;
        EXPECT_DOUBLE_EQ(f.Blend, c.Blend) << c.Ms;
    }
}

// At 3 seconds the picture is the first slide of the order (7) half
// blended into the second (9); at 4 seconds the second alone.
TEST_F(AboutBox, AtThreeSecondsTheFirstSlideIsHalfBlendedIntoTheSecond)
{
    auto form = Open();
    ASSERT_TRUE(StaticImagesLoaded);
    EXPECT_EQ(StaticImageOrder[0], 7);
    EXPECT_EQ(StaticImageOrder[1], 9);
    EXPECT_EQ(form->Picture(), Composed(0, 1, 0));
    Now += 3000;
    form->Animate();
    EXPECT_EQ(form->Picture(), Composed(0, 1, 0.5));
    // Shows that the blend is visible at all; otherwise the comparison above could also pass on a
    // picture that was never redrawn.
    EXPECT_NE(form->Picture(), Composed(0, 1, 0));
    Now += 1000;
    form->Animate();
    EXPECT_EQ(form->Picture(), Composed(1, 2, 0));
}

// The show used to post itself as fast as the message loop allowed; the
// frame depends on the time alone and a 60 Hz timer draws it.
TEST_F(AboutBox, TheAnimationRunsFromASixtyHertzTimer)
{
    // Built directly, because Open stops the timer that is checked here.
    TAboutForm form(nullptr, [this] { return Now; });
    ASSERT_NE(form.AnimationTimer(), nullptr);
    EXPECT_TRUE(form.AnimationTimer()->isActive());
    // 1000 / 60 is 16.67, and the interval is the whole milliseconds of it.
    EXPECT_EQ(form.AnimationTimer()->interval(), 16);
}

TEST_F(AboutBox, SixClicksOnThePictureSwitchTheInternalFeaturesAndACountStartsAgainEachOpening)
{
    InternalFeaturesEnabled = false;
    {
        auto form = Open();
        EXPECT_EQ(form->lblEnableInternalFeatures->text(), "");
        for (int i = 0; i < 6; ++i)
            Click(*form->pbImage);
        EXPECT_TRUE(InternalFeaturesEnabled);
        EXPECT_EQ(form->lblEnableInternalFeatures->text(), "I");
        // The count starts again after each switch, so six further clicks turn the features off.
        for (int i = 0; i < 6; ++i)
            Click(*form->pbImage);
        EXPECT_FALSE(InternalFeaturesEnabled);
        EXPECT_EQ(form->lblEnableInternalFeatures->text(), "");
        // Five clicks leave the count one short when this form closes. Had the count outlived the
        // form, the single click on the next one would be the sixth and would switch the features
        // on.
        for (int i = 0; i < 5; ++i)
            Click(*form->pbImage);
        EXPECT_FALSE(InternalFeaturesEnabled);
    }
    auto again = Open();
    Click(*again->pbImage);
    EXPECT_FALSE(InternalFeaturesEnabled);
    EXPECT_EQ(again->lblHighDPI->text(), again->logicalDpiX() > 96 ? "H" : "");
}

TEST_F(AboutBox, TellsTheProgramAndItsVersion)
{
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Kestomar Vialtro");
    EXPECT_EQ(form->lbProgramVersion->text(), "3.9.1 Build 2026.05.20");
    EXPECT_TRUE(form->lbloVersions->text().startsWith("GDAL"));
    // The sizes are given for 96 dpi and grow with the screen: at 192 dpi the box is 1006 by 724.
    EXPECT_EQ(form->size(), QSize(503, 362) * (form->logicalDpiX() / 96.0));
    EXPECT_EQ(form->pbImage->size(), QSize(145, 281) * (form->logicalDpiX() / 96.0));
}

TEST_F(AboutBox, OpensFromTheHelpMenu)
{
    WelcomeScreen = false;
    auto* form = new TMainForm();
    QAction* about = form->Action("mi_About");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(form->TopMenu("m_Help")->actions().contains(about));
    bool shown = false;
    // Queued before the trigger, because the modal box keeps trigger from returning until it is
    // closed. The timer fires inside the box's own event loop, notes that it is visible and
    // accepts it. If another window is the active modal one, shown stays false.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<TAboutForm*>(QApplication::activeModalWidget())) {
            shown = box->isVisible();
            box->accept();
        }
    });
    about->trigger();
    EXPECT_TRUE(shown);
    delete form;
}

TEST_F(AboutBox, AtNoughtAndThreeSeconds)
{
    // The program's name in the box is a fixed text; the version and
    // GDAL's line (which depends on the machine) are pinned.
    auto form = Open();
    form->lbloVersions->setText("GDAL");
    form->show();
    // Lets the pending layout and paint events run before the picture is compared.
    QApplication::processEvents();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*form, "about_box_0s"));
    Now += 3000;
    form->Animate();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*form, "about_box_3s"));
}

}  // namespace
