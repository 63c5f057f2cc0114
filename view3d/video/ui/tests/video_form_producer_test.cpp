// The producer page: stored settings out of range come back as defaults and
// choose the source's own frames, a frame folder opens with its status texts
// and only the single-file export, the custom size keeps its ratio, encoding
// at the typical 10 fps gives a video that ffprobe reads with the frames
// 0, 2, 5, 7, 10, a conversion writes the other container, a failed one is
// reported and leaves the page waiting, and the page's look.
#include "view3d/video/ui/video_form_producer.h"
#include "view3d/video/ui/video_completed_form.h"
#include "view3d/video/ui/video_form_player.h"

#include "core/file_error_text.h"
#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "engine/surface.h"
#include "ui/tests/widget_golden.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/frame_video.h"
#include "view3d/video/tests/production_settings_guard.h"
#include "view3d/video/tests/run_command.h"
#include "view3d/video/video_state.h"
#include "view3d/video/video_tables.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// A host that never asks for a stop, so playing and encoding run to their end.
class TNoHost : public TVideoFormHost {
public:
    bool QueryModalResult(bool) override { return false; }
    void EnterFullScreen() override {}
    void LeaveFullScreen() override {}
    void SetPageSelectorEnabled(bool) override {}
    QWidget* FullScreenParent() override { return nullptr; }
    void OpenInPage(int32_t, const std::string&) override {}
};

// The page is built by MakePage and not by SetUp, because it takes the stored production settings
// when it is built and a test may have to change them first.
class VideoProducerPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("vialtro_producer_" + std::to_string(getpid()));
        fs::create_directories(Root);
        SavedRewind = VideoAutoRewind;
    }
    void TearDown() override
    {
        // Deletes the page too, as the window's child, before the folder with its source is
        // removed. Page must not be used after this.
        Window.reset();
        VideoAutoRewind = SavedRewind;
        fs::remove_all(Root);
    }
    void MakePage()
    {
        Window = std::make_unique<QWidget>();
        Window->resize(900, 600);
        auto* layout = new QVBoxLayout(Window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        Page = new TT3dVideoFormProducer(&Host, Window.get());
        layout->addWidget(Page->clTools);
        Page->clTools->show();
        layout->addWidget(Page, 1);
        Window->show();
        QApplication::processEvents();
    }
    // A frame folder of 160 x 90 at 25 fps, frame k painted with k in red.
    fs::path RecordFolder(int32_t Frames)
    {
        const fs::path target = Root / "walk";
        vcTVideoRecorderFrames r(target.string(), 160, 90, 25);
        // Writes the frames as a folder of pictures instead of one file.
        r.SeparateFiles = true;
        r.FrameFormat = 3;
        // Two digits are enough for the eleven frames that the tests record at most.
        r.FrameIndexDigits = 2;
        r.RecordingBegin();
        polyra::vcTSurface s(160, 90, 32, true);
        // Red grows by 20 a frame: frame 10 gives 200, while frame 13 would need 260 and no longer
        // fit its byte. Green is x + y, at most 159 + 89 = 248, so the remainder never wraps at
        // this size.
        for (int32_t f = 0; f < Frames; ++f) {
            for (int32_t y = 0; y < 90; ++y)
                for (int32_t x = 0; x < 160; ++x)
                    reinterpret_cast<uint32_t*>(s.GetScanlineOffset(y))[x] =
                        0xFF000000u | uint32_t(f * 20) << 16 | uint32_t(x + y) % 256 << 8 | 0x60u;
            r.AppendFrame(s);
        }
        // Ends the recording before the path is handed out, so the page opens a finished folder.
        r.RecordingEnd();
        return target;
    }

    fs::path Root;
    TNoHost Host;
    std::unique_ptr<QWidget> Window;
    TT3dVideoFormProducer* Page = nullptr;
    testing::TProductionSettingsGuard Guard;
    bool SavedRewind = true;
};

TEST_F(VideoProducerPage, StoredSettingsOutOfRangeComeBackAsDefaultsAndTheSourcesOwnFrames)
{
    // Must be set before MakePage; a page already built would not show them.
    ProductionTag = 7;
    ProductionCustomWidth = 100;
    ProductionCustomHeight = 700;
    MakePage();
    // The refused choice falls back to the source's own frames, and the custom size comes back as
    // the pair 1280 x 720.
    EXPECT_TRUE(Page->rbNative->isChecked());
    EXPECT_EQ(Page->edCustomWidth->text(), "1280");
    EXPECT_EQ(Page->edCustomHeight->text(), "720");
    // No source: the own frames have no size, and nothing can be encoded.
    EXPECT_EQ(Page->Settings.State.Width, 0);
    EXPECT_EQ(Page->Settings.State.Rate, 0);
    EXPECT_FALSE(Page->miEncode->isEnabled());
    EXPECT_TRUE(Page->PanelText(0).isEmpty());
}

TEST_F(VideoProducerPage, AFrameFolderOpensWithItsTextsOnlyTheFileExportAndItsLook)
{
    MakePage();
    Page->OpenFile(RecordFolder(11).string());
    ASSERT_EQ(Page->Status(), TT3dVideoFormProducer::psOpen);
    EXPECT_EQ(Page->PanelText(0), "  Αναμονή");
    EXPECT_EQ(Page->PanelText(1), "  160 x 90 (16:9) / 25 fps");
    // Eleven frames at 25 fps last 0.44 s, which shows as zero seconds.
    EXPECT_EQ(Page->PanelText(2), "  0:00:00 / 0:00:00  (1 / 11)");
    EXPECT_EQ(Page->PanelText(5), "  walk");
    EXPECT_EQ(Page->edNativeWidth->text(), "160");
    // The source is already a folder of frames, so only the export to a single file is left to
    // offer.
    EXPECT_TRUE(Page->miExportFile->isEnabled());
    EXPECT_FALSE(Page->miExportFolder->isEnabled());
    EXPECT_TRUE(Page->miEncode->isEnabled());
    // The source's own size is the chosen one and follows the opened video.
    EXPECT_EQ(Page->Settings.State.Width, 160);
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Window, "video_producer_page"));
    // The form takes the open video by reference, so it is built while the page still holds it.
    TT3dVideoProduceInformationForm info(*Page->VideoPlayer(), Window.get());
    EXPECT_EQ(info.lbCodec, nullptr);  // frames have no codec
    EXPECT_EQ(info.lbTotalFrames->text(), "11");
    EXPECT_EQ(info.lbDuration->text(), "0:00:00");
}

TEST_F(VideoProducerPage, TheCustomSizeKeepsItsRatio)
{
    MakePage();
    Page->rbCustom->setChecked(true);
    Page->cbPreserveRatio->setChecked(true);
    // With the ratio kept, a change of one field rewrites the other, so these two edits may not
    // leave exactly 1280 and 720.
    Page->edCustomHeight->setText("720");
    Page->edCustomWidth->setText("1280");
    // Set by hand after the edits, so the next step starts from a known ratio whatever they left
    // behind.
    Page->CurrentCustomRatio = 1280.0 / 720.0;
    // 1000 / (1280 / 720) is 562.5, and the height becomes 562.
    Page->edCustomWidth->setText("1000");
    EXPECT_EQ(Page->edCustomHeight->text(), "562");
    EXPECT_EQ(Page->Settings.State.Width, 1000);
    EXPECT_EQ(Page->Settings.State.Height, 562);
    // Text that is no size is not taken.
    Page->edCustomRate->setText("75");
    EXPECT_NE(Page->Settings.State.Rate, 75);
}

TEST_F(VideoProducerPage, EncodingAtTheTypicalTenFramesASecondTakesEveryTwoAndAHalfthFrame)
{
    // With rewinding off, no return to the first frame can follow the last position collected
    // below.
    VideoAutoRewind = false;
    MakePage();
    Page->OpenFile(RecordFolder(11).string());
    Page->rbTypical->setChecked(true);
    // click() sends the clicked signal as a user's press does; setChecked() would not.
    Page->rbAspect[2]->click();
    Page->trResolution->setValue(0);                       // 256 x 144
    // The slider holds an index into the table of rates, not the rate itself, so the index is
    // looked up.
    Page->trRate->setValue(VideoFrameRateIndex(10));
    // The settings are checked before encoding, since the expected positions hold only for 10 fps.
    ASSERT_EQ(Page->Settings.State.Rate, 10);
    ASSERT_EQ(Page->Settings.State.Width, 256);
    std::vector<int32_t> positions;
    // Stands in for the choice of a codec and returns true to go on. Connecting to the slider
    // here, and not earlier, leaves out the moves made while the source was opened and the
    // controls were set.
    Page->ChooseCompression = [&](vcTVideoRecorderAVI& R, QWidget*) {
        R.FCCHandler = MakeFourCC("MJPG");
        QObject::connect(Page->trMediaPosition, &QSlider::valueChanged, Page,
                         [&](int v) { positions.push_back(v); });
        return true;
    };
    // The finished encoding is told with its frames and size.
    TVideoInformation completed;
    // Keeps the recorder's figures in a local value, because the recorder is only known to be
    // there during this call.
    Page->ShowCompleted = [&](const vcTVideoRecorderAVI& R, uint32_t Time) {
        completed = RecordedVideoInformation(R, true, Time);
    };
    const fs::path avi = Root / "out.avi";
    // Returns when the encoding has ended, so the results can be checked straight away.
    Page->EncodeTo(avi.string());
    EXPECT_EQ(Page->Status(), TT3dVideoFormProducer::psOpen);
    // One output frame takes 25 / 10 = 2.5 source frames: 0, 2.5, 5, 7.5 and 10 are cut to 0, 2,
    // 5, 7 and 10. The slider signals only a changed value, so four positions stand for five
    // frames.
    EXPECT_EQ(positions, (std::vector<int32_t>{2, 5, 7, 10}));  // 0 was already shown
    EXPECT_EQ(completed.FrameCount, 5);
    EXPECT_EQ(completed.Width, 256);
    EXPECT_EQ(completed.Rate, 10);
    EXPECT_GT(completed.FileSize, 0);
    EXPECT_NE(completed.CodecDescription, nullptr);
    // The checks above have already run, so without ffprobe only the reading by an outside program
    // is left out.
    if (std::system("ffprobe -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffprobe is not installed";
    // With -count_frames ffprobe decodes the stream and fills in nb_read_frames, so the number
    // comes from the frames themselves and not from the header. nw=1 leaves out the section lines
    // and gives plain key=value text to search.
    const std::string out = testing::RunCommand(
        "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
        "stream=width,height,r_frame_rate,nb_read_frames -of default=nw=1 '" + avi.string() + "'");
    EXPECT_NE(out.find("width=256"), std::string::npos) << out;
    EXPECT_NE(out.find("height=144"), std::string::npos) << out;
    EXPECT_NE(out.find("r_frame_rate=10/1"), std::string::npos) << out;
    EXPECT_NE(out.find("nb_read_frames=5"), std::string::npos) << out;
}

TEST_F(VideoProducerPage, AConversionWritesTheOtherContainerAndAFailedOneIsReported)
{
    MakePage();
    Page->OpenFile(RecordFolder(4).string());
    Page->ConvertTo((Root / "walk.avf").string());
    EXPECT_EQ(Page->Status(), TT3dVideoFormProducer::psOpen);
    // Reads the new file with a player of its own, apart from the page that wrote it.
    vcTVideoPlayerFrames back((Root / "walk.avf").string());
    back.Open();
    EXPECT_EQ(back.FrameCount, 4);
    std::vector<std::string> messages;
    TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& R) {
        messages.push_back(R.Text);
        return ButtonResult(TMsgButton::OK);
    });
    const fs::path blocked = Root / "taken.avf";
    // Opening a folder for writing fails with EISDIR, the reason expected in the message.
    fs::create_directories(blocked);  // a folder stands where the file should go
    Page->ConvertTo(blocked.string());
    // Put back before the assertions, since a failing ASSERT would leave a handler that refers to
    // a vector already gone.
    SetMessageBoxHandler(saved);
    EXPECT_EQ(Page->Status(), TT3dVideoFormProducer::psOpen);
    ASSERT_EQ(messages.size(), 1u);
    // With the reason, from the program's table.
    EXPECT_EQ(messages[0], "Εμφανίστηκε κάποιο πρόβλημα στην δημιουργία του αρχείου " + blocked.string() + ". " +
                               FileErrorReason(EISDIR) + ".");
    // The failed conversion costs only its target; the source stays open for another try.
    EXPECT_NE(Page->VideoPlayer(), nullptr);
}

// A video that cannot be read, opened in the player (an AVI) or in the
// producer (frames in one file or in a folder of pictures): the message
// names the file and says why in the interface's language. The pages said
// there was a problem reading it and no more.
struct TReadFailureRow {
    const char* Route;  // PlayerAvi, ProducerFile, ProducerFolder
    const char* Kind;   // Damaged, Missing, Folder, UnderAFile, NoHeader
    int Error;          // the system's reason; 0 for a content that is no video
};
// UnderAFile gives ENOTDIR because the path runs through a plain file. NoHeader gives ENOENT
// although the folder exists, because its Header.txt does not.
const TReadFailureRow ReadFailureRows[] = {
    {"PlayerAvi", "Damaged", 0},         {"PlayerAvi", "Missing", ENOENT},      {"PlayerAvi", "Folder", EISDIR},
    {"PlayerAvi", "UnderAFile", ENOTDIR}, {"ProducerFile", "Damaged", 0},       {"ProducerFile", "Missing", ENOENT},
    {"ProducerFile", "UnderAFile", ENOTDIR}, {"ProducerFolder", "Damaged", 0}, {"ProducerFolder", "NoHeader", ENOENT},
};

// Each test gets a language and an index into ReadFailureRows. The translations are global, so
// SetUp loads them and TearDown frees them around every case.
class VideoReadFailure : public ::testing::TestWithParam<std::tuple<std::string, size_t>> {
protected:
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("vialtro_read_failure_" + std::to_string(getpid()));
        fs::create_directories(Root);
        const fs::path table =
            fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path().parent_path() /
            "resources" / "i18n" / "i18n.txt";
        // A fatal failure in SetUp skips the test's body, so a missing table shows here and not as
        // a wrong message later.
        ASSERT_TRUE(LoadTranslations(table)) << table;
        // Greek is the language of the texts in the code; the parameter is the one to show them
        // in.
        SetTranslationLanguages("EL", std::get<0>(GetParam()));
    }
    void TearDown() override
    {
        // Goes back to Greek before the table is freed, so later tests see the texts as written.
        SetTranslationLanguages("EL", "EL");
        FreeTranslations();
        fs::remove_all(Root);
    }
    const TReadFailureRow& Row() const { return ReadFailureRows[std::get<1>(GetParam())]; }
    // Creates on disk what the row describes and returns the path to open. For example,
    // ProducerFolder with Damaged makes the folder walk with a useless Header.txt in it, while
    // PlayerAvi with Missing creates nothing.
    fs::path Target() const
    {
        const std::string route = Row().Route, kind = Row().Kind;
        const std::string name = route == "PlayerAvi" ? "walk.avi" : route == "ProducerFile" ? "walk.vfr" : "walk";
        const fs::path target = Root / name;
        if (kind == "Missing")
            return target;
        // The parent in the returned path is a file, so the system refuses the path before it
        // looks for the name.
        if (kind == "UnderAFile") {
            std::ofstream(Root / "plain") << "x";
            return Root / "plain" / name;
        }
        // A ProducerFolder row needs its folder for both of its kinds; NoHeader is then complete,
        // as nothing is put inside.
        if (kind == "Folder" || route == "ProducerFolder")
            fs::create_directories(target);
        if (kind == "Damaged")
            std::ofstream(route == "ProducerFolder" ? target / "Header.txt" : target) << "RIFF nothing of a video";
        return target;
    }
    fs::path Root;
};

TEST_P(VideoReadFailure, SaysWhichFileAndWhyInTheInterfacesLanguage)
{
    const fs::path target = Target();
    // Keeps whole requests, not only their texts, because the kind of message is checked as well.
    std::vector<TMessageRequest> said;
    const TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& R) {
        said.push_back(R);
        return ButtonResult(TMsgButton::OK);
    });
    // Declared before the window: locals go in reverse order, so the window and the page in it are
    // gone before the host they point to.
    TNoHost host;
    QWidget window;
    TT3dVideoFormClient* page = nullptr;
    if (std::string(Row().Route) == "PlayerAvi")
        page = new TT3dVideoFormPlayer(&host, &window);
    else
        page = new TT3dVideoFormProducer(&host, &window);
    // Both pages are opened through their common base, so one body serves every route.
    page->OpenFile(target.string());
    SetMessageBoxHandler(saved);
    // A system error gives its reason from the table of errors; a readable file that is no video
    // gives the fixed sentence.
    const std::string reason = Row().Error != 0
                                   ? FileErrorReason(Row().Error) + "."
                                   : TranslateText("Δεν είναι βίντεο που διαβάζει το πρόγραμμα ή είναι κατεστραμμένο.");
    const std::string expected =
        TranslateTextFmt("Εμφανίστηκε κάποιο πρόβλημα στην ανάγνωση του αρχείου %s.", {target.string()}) + " " + reason;
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].Text, expected);
    EXPECT_EQ(said[0].Kind, TMsgKind::Error);
    const QString text = QString::fromStdString(said[0].Text);
    // The expected text comes from the same translation calls, so an entry lacking in the table
    // would match it. Looking for letters of the Greek block, 0x0370 to 0x03FF, finds a text left
    // untranslated. The path is part of the message, so the temporary folder's name must hold no
    // Greek letters.
    const bool greek =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0370 && c.unicode() <= 0x03FF; });
    EXPECT_EQ(greek, std::get<0>(GetParam()) == "EL") << said[0].Text;
    // The base pointer is turned back into the page's own type to reach its VideoPlayer().
    if (auto* player = dynamic_cast<TT3dVideoFormPlayer*>(page))
        EXPECT_EQ(player->VideoPlayer(), nullptr);
    else
        EXPECT_EQ(static_cast<TT3dVideoFormProducer*>(page)->VideoPlayer(), nullptr);
}

// Two languages by nine rows make 18 tests; a new row joins both languages by itself.
INSTANTIATE_TEST_SUITE_P(EveryReader, VideoReadFailure,
                         ::testing::Combine(::testing::Values(std::string("EN"), std::string("EL")),
                                            ::testing::Range<size_t>(0, std::size(ReadFailureRows))),
                         [](const auto& Info) {
                             // Gives names such as EN_PlayerAvi_Damaged. They must be unique and
                             // hold only letters, digits and underscores, so a row's texts are
                             // bound by that too.
                             const TReadFailureRow& row = ReadFailureRows[std::get<1>(Info.param)];
                             return std::get<0>(Info.param) + "_" + row.Route + "_" + row.Kind;
                         });

}  // namespace
}  // namespace vialtro
