// Complete video state files: the input's first two bytes (low byte first)
// give the length of the object block's bytes that follow; the rest are the
// state block's. Reading either gives an
// object of the scene (not in its list) with its terrain and a state, or
// refuses; the scene's list never changes and nothing crashes.
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "fuzz_scene_host.h"
#include "fuzz_temp_file.h"
#include "view3d/video/complete_state_file.h"
#include "view3d/video/tests/test_camera.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace vialtro;
    if (Size < 2 || Size > (1u << 20))
        return 0;
    const size_t split = std::min<size_t>(Size - 2, size_t(Data[0]) | size_t(Data[1]) << 8);
    const std::filesystem::path& file = fuzz::TempFilePath("complete_state.dat");
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream object = TBlockStream::CreateNew(*container, CompleteStateObjectBlockName);
            object.Write(Data + 2, static_cast<int32_t>(split));
            object.Close();
            TBlockStream state = TBlockStream::CreateNew(*container, CompleteStateVideoBlockName);
            state.Write(Data + 2 + split, static_cast<int32_t>(Size - 2 - split));
            state.Close();
            container->Close();
        }
        fuzz::THost host;
        host.Terrains.Terrains.push_back(std::make_unique<TTerrain>(&host.Terrains));
        host.Terrains.Terrains.back()->Id = 0;
        TVialtro3d scene(host);
        try {
            TCompleteState read = ReadCompleteState(file, scene, test::StandInCameraFactory());
            if (!read.Object || !read.State || !read.Object->Terrain)
                std::abort();
            if (read.State->Properties.Width <= 0 || read.State->Properties.Rate <= 0)
                std::abort();
        } catch (const std::exception&) {
        }
        if (scene.Count() != 0)
            std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
