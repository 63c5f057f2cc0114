// Video state files: a list written to an ".avs" container comes back merged
// into another list, its current state as a user state; a container without
// the list adds nothing and a file that is no container is refused.
#include "view3d/video/video_states_file.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "view3d/video/tests/test_camera.h"
#include "view3d/video/video_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory named after the process id, made before the test and removed with
// its contents afterwards.
struct TStatesFileFixture : ::testing::Test {
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("video_states_file_" + std::to_string(getpid()));
        fs::create_directories(Root);
    }
    void TearDown() override
    {
        // The overload with an error code does not throw on a failed removal, which would
        // otherwise be counted as a test failure.
        std::error_code ec;
        fs::remove_all(Root, ec);
    }
    fs::path Root;
};

using VideoStatesFile = TStatesFileFixture;

TEST_F(VideoStatesFile, AWrittenListMergesBackWithItsCurrentStateAsAUserState)
{
    TT3dObjectVideoStates list(nullptr, nullptr, test::StandInCameraFactory());
    auto user = list.NewState();
    user->Name = list.GetUniqueName();
    // The tag and the unusual size identify this state after the merge; its name is the plain
    // default, as the new list has no clash.
    user->Tag = vtUser;
    user->Properties.Width = 1024, user->Properties.Height = 576;
    list.States.push_back(std::move(user));
    const fs::path file = Root / "walks.avs";
    SaveVideoStatesFile(file, list);
    {
        // The inner scope closes the container before the merge below opens the same file.
        auto container = TKesFile::CreateRead(file);
        TBlockStream block(*container, VideoStatesBlockName);
        // Must stop the test here if the block is absent, since the buffer is sized from it.
        ASSERT_TRUE(block.HasBlock());
        // The block's bytes are the fuzz target's seed.
        std::vector<char> bytes(size_t(block.Size()));
        block.Read(bytes.data(), int32_t(bytes.size()));
        if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
            const fs::path seed = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                                  "fuzz" / "corpus" / "video_states_file" / "two_states.bin";
            fs::create_directories(seed.parent_path());
            std::ofstream(seed, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        }
    }
    TT3dObjectVideoStates into(nullptr, nullptr, test::StandInCameraFactory());
    MergeVideoStatesFile(file, into);
    // Three states: the target's own current one, the file's current one turned into a user state,
    // and the file's user state, in that order.
    ASSERT_EQ(into.Count(), 3);
    EXPECT_EQ(into.GetState(0).Tag, vtCurrent);
    EXPECT_EQ(into.GetState(1).Tag, vtUser);
    EXPECT_EQ(into.GetState(2).Name, "Νέες παράμετροι");
    EXPECT_EQ(into.GetState(2).Properties.Width, 1024);
}

TEST_F(VideoStatesFile, AContainerWithoutTheListAddsNothingAndOtherFilesAreRefused)
{
    // A valid container that lacks the block is a normal case and adds nothing, unlike the text
    // file below.
    const fs::path empty = Root / "empty.avs";
    {
        auto container = TKesFile::Rewrite(empty);
        container->Close();
    }
    TT3dObjectVideoStates into(nullptr, nullptr, test::StandInCameraFactory());
    MergeVideoStatesFile(empty, into);
    EXPECT_EQ(into.Count(), 1);
    const fs::path text = Root / "notes.avs";
    // The extension is the same as that of a real list, so the refusal rests on the content. The
    // count afterwards shows that the failed merge left the target as it was.
    std::ofstream(text) << "not a container of blocks at all";
    EXPECT_ANY_THROW(MergeVideoStatesFile(text, into));
    EXPECT_EQ(into.Count(), 1);
}

}  // namespace
}  // namespace vialtro
