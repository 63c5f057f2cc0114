// The video states keep 3D view cameras: their state goes through the
// camera's own stream and copies camera to camera.
#include "view3d/scene/project/video_camera.h"

#include "core/error.h"
#include "document/kes_file.h"
#include "document/record_stream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace vialtro {
namespace {

// Its methods are empty because only its type matters: the last check needs a state camera that is
// not a TVideoCamera.
struct TOtherCamera final : TVideoStateCamera {
    void SetDefaultSettings() override {}
    void CopyFrom(const TVideoStateCamera&) override {}
    void SaveToStream(TStream&) const override {}
    void LoadFromStream(TStream&) override {}
};

TEST(VideoCamera, StateGoesThroughTheCamerasStreamAndCopiesOnlyFromACamera)
{
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("video_camera_" + std::to_string(::getpid()) + ".qzw");
    // The owner is null, so these cameras exist without any view settings behind them.
    const TVideoCameraFactory make = VideoCameraFactory(nullptr);
    std::unique_ptr<TVideoStateCamera> a = make(1.2, 2, 3000);
    auto& camera = dynamic_cast<TVideoCamera&>(*a).Camera;
    a->SetDefaultSettings();
    // Set after SetDefaultSettings, so that the defaults cannot overwrite them. The three
    // coordinates differ, so a swapped axis would show in the checks below.
    camera.AsFree.Initialized = true;
    camera.AsFree.Position = {{{120, 80, -45}}};
    camera.AsFree.Normal = {{{0.6, -0.8, 0}}};
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "Video");
        a->SaveToStream(s);
        // The record is closed before its container, and both before the same path is opened for
        // reading.
        s.Close();
        container->Close();
    }
    std::unique_ptr<TVideoStateCamera> b = make(1.2, 2, 3000);
    {
        auto container = TKesFile::CreateRead(file);
        TRecordStream s(*container, "Video");
        b->LoadFromStream(s);
    }
    std::filesystem::remove(file);
    const TCamera& read = dynamic_cast<TVideoCamera&>(*b).Camera;
    EXPECT_TRUE(read.AsFree.Initialized);
    EXPECT_EQ(read.AsFree.Position.X, 120);
    EXPECT_EQ(read.AsFree.Position.Z, -45);

    std::unique_ptr<TVideoStateCamera> c = make(1.2, 2, 3000);
    c->CopyFrom(*a);
    EXPECT_EQ(dynamic_cast<TVideoCamera&>(*c).Camera.AsFree.Position.Y, 80);
    // The refusal is an exception rather than a silent no-op, so a caller mixing camera kinds
    // learns of it.
    EXPECT_THROW(c->CopyFrom(TOtherCamera{}), EVialtroError);
}

}  // namespace
}  // namespace vialtro
