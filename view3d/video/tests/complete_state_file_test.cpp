// Complete video state files: a 3D object and a video state written to the
// container and the two loose files, and read back without touching the
// scene's list.
#include "view3d/video/complete_state_file.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "core/memory_stream.h"
#include "fuzz/fuzz_scene_host.h"
#include "view3d/video/tests/test_camera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and a host with a single terrain of id 0. Objects are saved with
// a terrain id and not the terrain itself, so a read succeeds only when the host has a terrain of
// that id.
class CompleteStateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("vialtro_complete_state_" + std::to_string(getpid()));
        fs::create_directories(Root);
        Host.Terrains.Terrains.push_back(std::make_unique<TTerrain>(&Host.Terrains));
        Host.Terrains.Terrains.back()->Id = 0;
    }
    void TearDown() override
    {
        // The overload with an error code does not throw when the folder cannot be removed, so
        // cleaning up cannot hide the result of the test.
        std::error_code ec;
        fs::remove_all(Root, ec);
    }
    // Returns the raw contents of one named block of a container. An empty block gives an empty
    // vector and skips the read.
    std::vector<char> BlockBytes(const fs::path& File, const char* Block)
    {
        auto container = TKesFile::CreateRead(File);
        TBlockStream block(*container, Block);
        std::vector<char> bytes(size_t(block.Size()));
        if (!bytes.empty())
            block.Read(bytes.data(), int32_t(bytes.size()));
        return bytes;
    }
    fs::path Root;
    fuzz::THost Host;
};

TEST_F(CompleteStateFile, AnObjectAndItsStateComeBackAndTheLooseFilesHoldTheirBareFields)
{
    TVialtro3d scene(Host);
    // The caller owns the new object, and the scene does not list it. That is why Count is still 0
    // further down.
    std::unique_ptr<TT3dObject> object = scene.NewT3dObject();
    object->Name = "Ground";
    object->TerrainId = 0;
    TT3dVideoState state(test::StandInCameraFactory());
    state.Name = "Walk";
    state.Properties.Width = 640, state.Properties.Height = 360, state.Properties.Rate = 30;
    state.Path = {12.5, 480, 72};
    const fs::path file = Root / "walk.dat", folder = Root / "States";
    SaveCompleteStateFiles(file, folder, *object, state);

    TCompleteState read = ReadCompleteState(file, scene, test::StandInCameraFactory());
    // Neither NewT3dObject nor ReadCompleteState may add to the scene; the object that was read
    // belongs to the returned value.
    EXPECT_EQ(scene.Count(), 0);
    ASSERT_NE(read.Object, nullptr);
    EXPECT_EQ(read.Object->Name, "Ground");
    // Comparing pointers shows that the saved id 0 was resolved to the host's own terrain and not
    // to a copy.
    EXPECT_EQ(read.Object->Terrain, Host.Terrains.Terrains[0].get());
    EXPECT_EQ(read.State->Name, "Walk");
    EXPECT_EQ(read.State->Properties.Width, 640);
    EXPECT_EQ(read.State->Properties.Rate, 30);
    EXPECT_EQ(read.State->Path.Finish, 480);
    EXPECT_EQ(read.State->Path.Speed, 72);

    // The loose files: the fields without record marks, named after the file.
    TMemoryStream bareState, bareObject;
    // Streaming the originals again gives the expected lengths of the loose files. Only the sizes
    // are compared, not the bytes.
    state.SaveToStream(bareState);
    object->SaveToStream(bareObject);
    EXPECT_EQ(int64_t(fs::file_size(CompleteStateLooseStateFile(file, folder))), bareState.DataSize());
    EXPECT_EQ(int64_t(fs::file_size(CompleteStateLooseObjectFile(file, folder))), bareObject.DataSize());
    EXPECT_EQ(CompleteStateLooseStateFile(file, folder).filename(), "walk (msState).dat");
    EXPECT_EQ(CompleteStateLooseObjectFile(file, folder).filename(), "walk (msObject).dat");

    // The two blocks are the fuzz target's seed.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        // Runs only when VIALTRO_UPDATE_GOLDEN is set, so an ordinary run writes nothing into the
        // source tree.
        const std::vector<char> o = BlockBytes(file, CompleteStateObjectBlockName);
        const std::vector<char> s = BlockBytes(file, CompleteStateVideoBlockName);
        const fs::path seed = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                              "fuzz" / "corpus" / "complete_state_file" / "terrain_walk.bin";
        fs::create_directories(seed.parent_path());
        std::ofstream out(seed, std::ios::binary);
        // The seed starts with the object block's length as two bytes, low byte first, so that the
        // two blocks can be told apart. A block of 300 bytes gives 0x2C, 0x01. The object block
        // has to stay below 65536 bytes for this to hold.
        const char length[2] = {char(o.size() & 0xFF), char(o.size() >> 8)};
        out.write(length, 2);
        out.write(o.data(), std::streamsize(o.size()));
        out.write(s.data(), std::streamsize(s.size()));
    }
}

// An object whose terrain is not in the project, or a file without one of
// the blocks, is refused with its own error before anything is made.
TEST_F(CompleteStateFile, MissingBlocksAndObjectsWithoutTheirTerrainAreRefused)
{
    TVialtro3d scene(Host);
    TT3dVideoState state(test::StandInCameraFactory());
    std::unique_ptr<TT3dObject> lost = scene.NewT3dObject();
    // No terrain has id 7. Saving does not mind; the refusal comes when the file is read.
    lost->TerrainId = 7;
    const fs::path file = Root / "lost.dat";
    SaveCompleteStateFiles(file, Root, *lost, state);
    EXPECT_THROW(ReadCompleteState(file, scene, test::StandInCameraFactory()), ECompleteStateError);

    const fs::path empty = Root / "empty.dat";
    // Makes a valid container without any blocks, which is a different case from the missing file
    // two lines below.
    TKesFile::Rewrite(empty)->Close();
    EXPECT_THROW(ReadCompleteState(empty, scene, test::StandInCameraFactory()), ECompleteStateError);
    EXPECT_ANY_THROW(ReadCompleteState(Root / "none.dat", scene, test::StandInCameraFactory()));
    // None of the refused reads may leave a half-made object in the scene.
    EXPECT_EQ(scene.Count(), 0);
}

}  // namespace
}  // namespace vialtro
