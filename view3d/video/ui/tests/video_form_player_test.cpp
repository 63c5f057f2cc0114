// The player page: an opened AVI shows its first frame and its status texts,
// playing runs to the end and rewinds (or stays with rewinding off), a video
// of one frame ends at once, a close of the window stops playing, the speed
// buttons stop at their ends, a damaged file is reported and leaves the page
// empty, and the page's look with a file open.
#include "view3d/video/ui/video_form_player.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "engine/surface.h"
#include "ui/tests/widget_golden.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/ui/display_control.h"
#include "view3d/video/ui/tests/test_video.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// The window's side as a page sees it.
class TTestHost : public TVideoFormHost {
public:
    // The count goes up before the hook runs, so a hook that reads Queries sees the present call
    // included. With no hook the answer is false and playing goes on.
    bool QueryModalResult(bool) override
    {
        ++Queries;
        return OnQuery ? OnQuery() : false;
    }
    void EnterFullScreen() override { ++FullScreenEntered; }
    void LeaveFullScreen() override { ++FullScreenLeft; }
    void SetPageSelectorEnabled(bool Enabled) override { SelectorEnabled = Enabled; }
    QWidget* FullScreenParent() override { return nullptr; }
    void OpenInPage(int32_t, const std::string&) override {}

    // Runs inside Play(), which returns only when playing has ended, so it is a test's way to look
    // at the page or stop it in the middle.
    std::function<bool()> OnQuery;
    int Queries = 0, FullScreenEntered = 0, FullScreenLeft = 0;
    bool SelectorEnabled = true;
};

using testing::WriteVideo;

// Puts the page and its tool strip into a plain window. The folder's name holds the process id, so
// test processes running side by side do not share files.
class VideoPlayerPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("vialtro_player_" + std::to_string(getpid()));
        fs::create_directories(Root);
        // A global setting that tests overwrite; TearDown puts it back so that no later test
        // inherits the change.
        SavedRewind = VideoAutoRewind;
        Window.resize(900, 600);
        auto* layout = new QVBoxLayout(&Window);
        layout->setContentsMargins(0, 0, 0, 0);
        Page = new TT3dVideoFormPlayer(&Host, &Window);
        // The layout makes the window the strip's parent, so the strip stands above the page
        // instead of inside it.
        layout->addWidget(Page->clTools);
        Page->clTools->show();
        layout->addWidget(Page, 1);
        Window.show();
        // Lets the pending layout and paint events run, so a test starts with the final sizes.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        VideoAutoRewind = SavedRewind;
        // The page goes before the folder, whose video it may still have open, and before Host, to
        // which it was given a pointer. A deleted child leaves its parent's list, so Window does
        // not delete it again.
        delete Page;
        fs::remove_all(Root);
    }

    TTestHost Host;
    QWidget Window;
    TT3dVideoFormPlayer* Page = nullptr;
    fs::path Root;
    bool SavedRewind = true;
};

TEST_F(VideoPlayerPage, AnOpenedVideoShowsItsFirstFrameItsStatusAndItsLook)
{
    EXPECT_FALSE(Page->miPlay->isEnabled());
    EXPECT_TRUE(Page->PanelText(1).isEmpty());
    WriteVideo(Root / "walk.avi", 10);
    Page->OpenFile((Root / "walk.avi").string());
    ASSERT_EQ(Page->Status(), TT3dVideoFormPlayer::psOpen);
    EXPECT_EQ(Page->PanelText(0), "  Αναμονή");
    EXPECT_EQ(Page->PanelText(1), "  160 x 90 (16:9) / 25 fps");
    // Ten frames at 25 fps last 0.4 s, so both times show zero seconds. The text counts frames
    // from 1 and the slider from 0, hence 10 here and a maximum of 9 below.
    EXPECT_EQ(Page->PanelText(2), "  0:00:00 / 0:00:00  (1 / 10)");
    EXPECT_EQ(Page->PanelText(3), "  walk.avi");
    EXPECT_EQ(Page->trMediaPosition->maximum(), 9);
    EXPECT_TRUE(Page->miInformation->isEnabled());
    EXPECT_TRUE(Page->miClose->isEnabled());
    EXPECT_FALSE(Page->miStop->isEnabled());
    EXPECT_TRUE(Page->DisplayControl->Valid);
    EXPECT_TRUE(Page->DisplayControl->TopDown);
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(Window, "video_player_page"));
    // Closing comes after the golden comparison, which needs the first frame on show.
    Page->CloseFile();
    EXPECT_EQ(Page->Status(), TT3dVideoFormPlayer::psNoFile);
    EXPECT_FALSE(Page->DisplayControl->Valid);
    EXPECT_EQ(Page->trMediaPosition->maximum(), 0);
}

TEST_F(VideoPlayerPage, PlayingRunsToTheLastFrameThenRewindsOrStaysWithRewindingOff)
{
    WriteVideo(Root / "walk.avi", 10);
    for (bool rewind : {true, false}) {
        VideoAutoRewind = rewind;
        // Opening again puts each round at the first frame, whatever the round before left.
        Page->OpenFile((Root / "walk.avi").string());
        // A step of the speed scale, not a factor: step 4 reads x4.00 in the status text, while
        // step 0 stretches 0.4 s of video to 1.6 s.
        Page->VideoPlaySpeed = 4;
        bool selectorLockedWhilePlaying = false;
        QString statusWhilePlaying;
        // These values can only be seen during the call to Play(), since the selector is enabled
        // again and the status is back to open when it returns.
        Host.OnQuery = [&] {
            selectorLockedWhilePlaying = !Host.SelectorEnabled;
            statusWhilePlaying = Page->PanelText(0);
            return false;
        };
        Page->Play();
        EXPECT_EQ(Page->Status(), TT3dVideoFormPlayer::psOpen);
        // 9 is the index of the last of ten frames.
        EXPECT_EQ(Page->Position(), rewind ? 0 : 9) << rewind;
        EXPECT_TRUE(selectorLockedWhilePlaying);
        EXPECT_EQ(statusWhilePlaying, "  Αναπαραγωγή (x4.00)");
        EXPECT_TRUE(Host.SelectorEnabled);
    }
}

TEST_F(VideoPlayerPage, AVideoOfOneFrameEndsAtOnce)
{
    WriteVideo(Root / "one.avi", 1);
    Page->OpenFile((Root / "one.avi").string());
    ASSERT_EQ(Page->Status(), TT3dVideoFormPlayer::psOpen);
    Page->Play();
    EXPECT_EQ(Page->Status(), TT3dVideoFormPlayer::psOpen);
    // With no second frame to wait for, playing ends before the host is asked even once.
    EXPECT_EQ(Host.Queries, 0);
}

TEST_F(VideoPlayerPage, ClosingTheWindowWhilePlayingStopsAtTheNextPoll)
{
    WriteVideo(Root / "walk.avi", 10);
    VideoAutoRewind = false;
    Page->OpenFile((Root / "walk.avi").string());
    Page->VideoPlaySpeed = 0;  // 1.6 s: the close comes long before the end
    // Answers true on the third poll. The count must then stay at 3, which shows that the page
    // does not ask again after a yes.
    Host.OnQuery = [&] { return Host.Queries >= 3; };
    Page->Play();
    EXPECT_EQ(Host.Queries, 3);
    EXPECT_EQ(Page->Status(), TT3dVideoFormPlayer::psOpen);
    EXPECT_LT(Page->Position(), 9);
}

TEST_F(VideoPlayerPage, TheSpeedButtonsStopAtTheSlowestAndTheFastestSpeed)
{
    WriteVideo(Root / "walk.avi", 10);
    Page->OpenFile((Root / "walk.avi").string());
    // The scale has steps 0 to 4, so five clicks pass its end from any start. A disabled action
    // ignores trigger(), so the surplus clicks change nothing.
    for (int i = 0; i < 5; ++i)
        Page->tbMediaSlower->trigger();
    EXPECT_EQ(Page->VideoPlaySpeed, 0);
    EXPECT_FALSE(Page->tbMediaSlower->isEnabled());
    EXPECT_TRUE(Page->tbMediaFaster->isEnabled());
    for (int i = 0; i < 5; ++i)
        Page->tbMediaFaster->trigger();
    EXPECT_EQ(Page->VideoPlaySpeed, 4);
    EXPECT_FALSE(Page->tbMediaFaster->isEnabled());
    // Space and Escape do nothing outside full screen.
    QTest::keyClick(Page, Qt::Key_Space);
    QTest::keyClick(Page, Qt::Key_Escape);
    EXPECT_EQ(Page->Status(), TT3dVideoFormPlayer::psOpen);
    EXPECT_EQ(Host.FullScreenLeft, 0);
}

TEST_F(VideoPlayerPage, ADamagedFileIsReportedWithItsPathAndLeavesThePageEmpty)
{
    std::vector<std::string> messages;
    // Collects the messages in place of a box that would wait for a user.
    TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& R) {
        messages.push_back(R.Text);
        return ButtonResult(TMsgButton::OK);
    });
    WriteVideo(Root / "walk.avi", 10);
    // A good video is opened first, so the empty page at the end shows that the failed opening
    // also dropped the earlier one.
    Page->OpenFile((Root / "walk.avi").string());
    const fs::path bad = Root / "bad.avi";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // page reads it.
    std::ofstream(bad) << "RIFF nothing of a video";
    Page->OpenFile(bad.string());
    // Put back before the assertions: a failing ASSERT leaves the test at once, and the handler
    // refers to the local vector.
    SetMessageBoxHandler(saved);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Εμφανίστηκε κάποιο πρόβλημα στην ανάγνωση του αρχείου " + bad.string() +
                               ". Δεν είναι βίντεο που διαβάζει το πρόγραμμα ή είναι κατεστραμμένο.");
    EXPECT_EQ(Page->Status(), TT3dVideoFormPlayer::psNoFile);
    EXPECT_EQ(Page->VideoPlayer(), nullptr);
    EXPECT_FALSE(Page->miPlay->isEnabled());
}

TEST(VideoPlayerInformation, FileSizesRoundHalfToEvenKilobytes)
{
    // 2560 / 1024 is 2.5 and goes down to 2; 3584 / 1024 is 3.5 and goes up to 4. Both halves go
    // to the even neighbour.
    EXPECT_EQ(FormatFileSizeKB(2560), "2 KB");
    EXPECT_EQ(FormatFileSizeKB(3584), "4 KB");
    EXPECT_EQ(FormatFileSizeKB(0), "0 KB");
}

}  // namespace
}  // namespace vialtro
