// The 3D block of a project file, "Vialtro3d (2006.12.22)", and the block of
// the further road models, with a road model that reads one record: the
// input's first byte splits it into the two blocks' bytes. Reading never
// allocates beyond the block, leaves out objects whose terrain is missing
// and keeps LastUpdated inside the list.
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "fuzz_scene_host.h"
#include "fuzz_temp_file.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "view3d/scene/scene_objects.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace vialtro;

using fuzz::THost;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const size_t split = std::min<size_t>(size - 1, size_t(data[0]) * 16);
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("view3d_scene_block.qzw");
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, "Vialtro3d (2006.12.22)");
            block.Write(data + 1 + split, static_cast<int32_t>(size - 1 - split));
            block.Close();
            TBlockStream more = TBlockStream::CreateNew(*container, "Vialtro3d road models");
            more.Write(data + 1, static_cast<int32_t>(split));
            more.Close();
            container->Close();
        }
        THost host;
        host.Terrains.Terrains.push_back(std::make_unique<TTerrain>(&host.Terrains));
        host.Terrains.Terrains.back()->Id = 0;
        TVialtro3d scene(host);
        auto container = TKesFile::CreateRead(file);
        scene.Load(*container);
        if (scene.LastUpdated < -1 || scene.LastUpdated >= scene.Count())
            std::abort();
        for (const auto& o : scene.T3dObjects)
            if (!o->Terrain || (o->CSectionListSet != nullptr) != o->OwnsTerrain())
                std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
