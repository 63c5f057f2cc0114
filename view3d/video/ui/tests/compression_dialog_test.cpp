// The compression dialog: the recorder's codec is selected, OK takes the
// choice into the recorder, Cancel leaves it alone, and its look.
#include "view3d/video/ui/compression_dialog.h"

#include "ui/tests/widget_golden.h"
#include "view3d/video/video_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include <filesystem>

namespace vialtro {
namespace {

// The order matters to the tests below: the first entry, FMP4, is the expected fallback for an
// unlisted code, and the second, MJPG, is the row picked by index.
std::vector<vcTVideoCodec> FixedCodecs()
{
    // The reference to a five-char array admits only literals of four characters plus the closing
    // zero, so a code of the wrong length does not compile.
    auto codec = [](const char (&fcc)[5], const char* name, const char* description) {
        vcTVideoCodec c;
        c.FCCType = MakeFourCC("vidc");
        c.FCCHandler = MakeFourCC(fcc);
        c.Name = name;
        c.Description = description;
        return c;
    };
    std::vector<vcTVideoCodec> list = {codec("FMP4", "mpeg4", "MPEG-4 part 2"),
                                       codec("MJPG", "mjpeg", "MJPEG (Motion JPEG)"),
                                       codec("H264", "libx264", "libx264 H.264 / AVC / MPEG-4 AVC")};
    // The raw entry sets neither code, so the list also holds a codec with both left as
    // vcTVideoCodec makes them.
    vcTVideoCodec raw;
    raw.Name = "rawvideo";
    raw.Description = "raw video";
    list.push_back(raw);
    return list;
}

TEST(CompressionDialog, TheRequestedCodeIsSelectedWhateverItsCase)
{
    TVideoCompressionDialog d(FixedCodecs(), MakeFourCC("mjpg"), 12);
    EXPECT_EQ(d.SelectedFCCHandler(), MakeFourCC("MJPG"));
    EXPECT_EQ(d.SelectedQuality(), 10);  // held to 0..10
    TVideoCompressionDialog none(FixedCodecs(), MakeFourCC("X265"), 3);
    EXPECT_EQ(none.SelectedFCCHandler(), MakeFourCC("FMP4"));  // the first when not listed
}

TEST(CompressionDialog, OkTakesTheChoiceIntoTheRecorderAndCancelLeavesIt)
{
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("compression_" + std::to_string(::getpid()) + ".avi");
    vcTVideoRecorderAVI r(file.string(), 64, 48, 25);
    r.Codecs = FixedCodecs();
    r.FCCHandler = MakeFourCC("FMP4");
    r.Quality = 2;
    // Cancel has to come first: it expects the starting FMP4 and 2, which the accepted pass
    // replaces with MJPG and 8.
    for (bool accept : {false, true}) {
        // Queued before the modal call below blocks, this runs from the dialog's own event loop,
        // when the dialog is the active modal widget.
        QTimer::singleShot(0, [accept] {
            auto* d = qobject_cast<TVideoCompressionDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->CodecList().setCurrentItem(d->CodecList().topLevelItem(1));
            d->QualityEdit().setValue(8);
            accept ? d->accept() : d->reject();
        });
        EXPECT_EQ(CompressionShowDialog(r, nullptr), accept);
        EXPECT_EQ(r.FCCHandler, MakeFourCC(accept ? "MJPG" : "FMP4"));
        EXPECT_EQ(r.Quality, accept ? 8 : 2);
    }
    std::filesystem::remove(file);
}

TEST(CompressionDialog, TheDialogMatchesItsGolden)
{
    TVideoCompressionDialog d(FixedCodecs(), MakeFourCC("FMP4"), 2);
    d.show();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(d, "video_compression_dialog"));
}

}  // namespace
}  // namespace vialtro
