// The video window: the shown page's menus and tool strip move onto the
// window and back, the shown page's entry is disabled, full screen restores
// the exact bounds after a move, a close while the player plays stops it and
// then closes, and the window's look with the player page.
#include "view3d/video/ui/video_form.h"

#include "core/program_settings.h"
#include "engine/off_screen.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "ui/tests/widget_golden.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/ui/display_control.h"
#include "view3d/video/ui/video_form_player.h"
#include "view3d/video/ui/video_form_producer.h"
#include "view3d/video/frame_video.h"
#include "view3d/video/ui/tests/test_video.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <unistd.h>

#include <filesystem>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

using testing::WriteVideo;

// A window with the player as its only page at first. The window is both the page's host and its
// parent, so a page's requests for full screen or a locked selector reach the real window.
class VideoWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("vialtro_video_form_" + std::to_string(getpid()));
        fs::create_directories(Root);
        SavedRewind = VideoAutoRewind;
        Form = new TT3dVideoForm;
        Player = new TT3dVideoFormPlayer(Form, Form);
        // The page is handed over before InitializeClientForms, which leaves it as the shown one.
        Form->SetPage(TT3dVideoForm::fmPlayer, Player);
        Form->InitializeClientForms();
        Form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        VideoAutoRewind = SavedRewind;
        // Deletes the pages too, as the window's children, and so lets go of their videos before
        // the folder is removed.
        delete Form;
        fs::remove_all(Root);
    }
    fs::path Root;
    bool SavedRewind = true;
    TT3dVideoForm* Form = nullptr;
    TT3dVideoFormPlayer* Player = nullptr;
};

TEST_F(VideoWindow, TheShownPageLendsItsMenusAndToolsAndItsEntryIsDisabled)
{
    EXPECT_EQ(Form->Mode(), TT3dVideoForm::fmPlayer);
    EXPECT_FALSE(Form->miView[TT3dVideoForm::fmPlayer]->isEnabled());
    EXPECT_TRUE(Form->tbView[TT3dVideoForm::fmPlayer]->isChecked());
    // Pages not installed cannot be chosen.
    EXPECT_FALSE(Form->miView[TT3dVideoForm::fmRecorder]->isVisible());
    EXPECT_FALSE(Form->miView[TT3dVideoForm::fmRemote]->isVisible());
    EXPECT_FALSE(Form->tbView[TT3dVideoForm::fmRecorder]->isVisible());
    EXPECT_TRUE(Form->tbView[TT3dVideoForm::fmPlayer]->isVisible());
    // Two of the three menus are the page's: with no page shown, below, one is left.
    EXPECT_EQ(Form->mmMainMenu->actions().size(), 3);
    EXPECT_EQ(Player->clTools->parentWidget(), Form);
    // Choosing the shown page again changes nothing.
    Form->SetFormMode(TT3dVideoForm::fmPlayer);
    EXPECT_EQ(Form->mmMainMenu->actions().size(), 3);
    // -1 shows no page. The lent menus leave the bar, the tool strip goes back to its page and the
    // page's entry can be chosen again.
    Form->SetFormMode(-1);
    EXPECT_EQ(Form->mmMainMenu->actions().size(), 1);
    EXPECT_EQ(Player->clTools->parentWidget(), Player);
    EXPECT_TRUE(Form->miView[TT3dVideoForm::fmPlayer]->isEnabled());
}

TEST(VideoWindowContext, TheEngineContextOfTheOpenerIsBackWhenTheWindowGoes)
{
    polyra::vcTOffScreen opener(8, 8);
    // Saves the context that was current before this test, so the last line can bring it back.
    polyra::vcPushState(polyra::vcsmContext);
    polyra::vcSetContext(&opener);
    {
        // Built while the opener's context is current, the one the window has to bring back.
        // Declared first in the block, it is destroyed last, after the page's context is gone.
        TT3dVideoForm form;
        form.SetPage(TT3dVideoForm::fmPlayer, new TT3dVideoFormPlayer(&form, &form));
        form.InitializeClientForms();
        polyra::vcTOffScreen page(8, 8);
        polyra::vcSetContext(&page);  // what a page's rendering leaves current
        // The window now goes while no context is current, so finding the opener afterwards can
        // only be its work.
        polyra::vcSetContext(nullptr);
    }
    EXPECT_EQ(polyra::vcGetContext(), &opener);
    polyra::vcPopState();
}

TEST_F(VideoWindow, FullScreenRestoresTheExactBoundsAlsoAfterAMove)
{
    WriteVideo(Root / "walk.avi", 5);
    Player->OpenFile((Root / "walk.avi").string());
    // A place no default would give, so a window restored to a standard position fails the
    // comparison.
    Form->move(37, 23);
    // The move may reach the window only through events, so they run before the bounds are read.
    QApplication::processEvents();
    const QRect before = Form->geometry();
    Player->EnterFullScreen();
    EXPECT_TRUE(Form->IsFullScreen());
    EXPECT_TRUE(Player->DisplayControl->FullScreen);
    EXPECT_FALSE(Form->mmMainMenu->isVisible());
    // The display fills the window; Escape brings it back into the page.
    EXPECT_EQ(Player->DisplayControl->window(), Form);
    // In its page the display sits in a container whose parent is Content; in full screen that
    // chain is broken, and the end of the test finds it whole again.
    EXPECT_NE(Player->DisplayControl->parentWidget()->parentWidget(), Player->Content);
    // The key goes to the page and not to the display, so the page must handle it although its
    // display is elsewhere.
    QTest::keyClick(Player, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Form->IsFullScreen());
    EXPECT_FALSE(Player->DisplayControl->FullScreen);
    EXPECT_EQ(Form->geometry(), before);
    EXPECT_TRUE(Form->mmMainMenu->isVisible());
    EXPECT_EQ(Player->DisplayControl->parentWidget()->parentWidget(), Player->Content);
}

TEST_F(VideoWindow, AClosingWindowStopsThePlayerThenCloses)
{
    WriteVideo(Root / "walk.avi", 50);
    VideoAutoRewind = false;
    Player->OpenFile((Root / "walk.avi").string());
    Player->VideoPlaySpeed = 0;  // 8 s of video: the close comes first
    // The close comes while the player plays, once it has gone past the
    // first frame.
    QTimer playing;
    // An interval of zero fires whenever events are processed, so the check runs between frames
    // while Play() holds the test.
    playing.setInterval(0);
    QObject::connect(&playing, &QTimer::timeout, Form, [&] {
        if (Player->Status() == TT3dVideoFormPlayer::psPlaying && Player->Position() > 0) {
            // Stopped before the close, so the window is asked only once. A timer found inactive
            // later proves that the close was sent.
            playing.stop();
            Form->close();
        }
    });
    playing.start();
    Player->Play();
    EXPECT_FALSE(playing.isActive()) << "the player never played past its first frame";
    EXPECT_EQ(Player->Status(), TT3dVideoFormPlayer::psOpen);
    EXPECT_LT(Player->Position(), 49);
    // The close during playing only stops the player; the window is still there when Play()
    // returns and goes with the next events.
    EXPECT_TRUE(Form->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), QDialog::Rejected);
}

TEST_F(VideoWindow, AnEncodedVideoOpensOnThePlayerPageWhenAsked)
{
    // A global setting, put back right after the encoding and before the first assertion can leave
    // the test.
    const bool savedOpen = VideoAutoFileOpen;
    VideoAutoFileOpen = true;
    auto* producer = new TT3dVideoFormProducer(Form, Form);
    Form->SetPage(TT3dVideoForm::fmProducer, producer);
    // The producer is shown first, so finding the player page at the end proves that the window
    // changed pages by itself.
    Form->SetFormMode(TT3dVideoForm::fmProducer);
    // A frame file of 160 x 90 to encode.
    {
        // The inner block ends the recorder's life before the producer opens the file.
        vcTVideoRecorderFrames r((Root / "walk.avf").string(), 160, 90, 25);
        r.FrameFormat = 3;
        r.RecordingBegin();
        polyra::vcTSurface s(160, 90, 32, true);
        for (int i = 0; i < 3; ++i)
            r.AppendFrame(s);
        r.RecordingEnd();
    }
    producer->OpenFile((Root / "walk.avf").string());
    // Answers for the user and chooses uncompressed video, so the test needs no codec.
    producer->ChooseCompression = [](vcTVideoRecorderAVI& R, QWidget*) {
        R.FCCHandler = 0;
        return true;
    };
    // An empty hook, so that nothing is shown at the end of the encoding.
    producer->ShowCompleted = [](const vcTVideoRecorderAVI&, uint32_t) {};
    producer->EncodeTo((Root / "out.avi").string());
    VideoAutoFileOpen = savedOpen;
    EXPECT_EQ(Form->Mode(), TT3dVideoForm::fmPlayer);
    ASSERT_NE(Player->VideoPlayer(), nullptr);
    // The three frames of the source have come through the encoding into the video now open in the
    // player.
    EXPECT_EQ(Player->VideoPlayer()->FrameCount, 3);
}

TEST_F(VideoWindow, TheWindowWithThePlayerMatchesItsGolden)
{
    WriteVideo(Root / "walk.avi", 5);
    Player->OpenFile((Root / "walk.avi").string());
    QApplication::processEvents();
    // Nothing needs more than a 1366 x 768 screen.
    EXPECT_LE(Form->minimumSizeHint().height(), 768);
    EXPECT_LE(Form->minimumSizeHint().width(), 1366);
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Form, "video_window_player"));
    // Takes the player's video by reference, so the file must stay open for as long as the form is
    // used.
    TT3dVideoPlayInformationForm info(*Player->VideoPlayer(), Form);
    info.show();
    QApplication::processEvents();
    EXPECT_EQ(info.lbResolution->text(), "160 x 90");
    EXPECT_EQ(info.lbTotalFrames->text(), "5");
    // Five frames at 25 fps last 0.2 s, shown as zero seconds.
    EXPECT_EQ(info.lbDuration->text(), "0:00:00");
    EXPECT_TRUE(testing::WidgetMatchesGolden(info, "video_player_information"));
}

}  // namespace
}  // namespace vialtro
