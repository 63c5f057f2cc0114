// The block of a 3D view as a project file holds it: the input is the bytes
// of the view's block, and then of the terrain-settings block all views
// share, read by a view over two terrain objects. Reading keeps the current
// object within the list (or none), the elevation finite, the kept video
// states bounded and every record within its length.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "view3d/scene/grx3d.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace vialtro;

class THost : public TVialtro3dHost {
public:
    TTerrainSet Terrains{nullptr};
    TTerrainSet& TerrainSet() override { return Terrains; }
    TTerrain* CurrentTerrain() override { return nullptr; }
    std::string RoadSetName(int32_t) override { return {}; }
    bool IsRoadReadyFor3D(int32_t, std::string&) override { return false; }
    std::unique_ptr<TT3dRoadModel> NewCSectionList(int32_t, const TT3dObject&) override { return nullptr; }
    std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain&, TT3dRoadModel&, const TProgressCallback&) override
    {
        return nullptr;
    }
    void RegisterT3dObject(TT3dObject&) override {}
    void UnregisterT3dObject(TT3dObject&) override {}
};

void Check(const TGrx3d& View, const TVialtro3d& Scene)
{
    if (View.CurrentT3dObjectIndex() < -1 || View.CurrentT3dObjectIndex() >= Scene.Count())
        std::abort();
    if (!std::isfinite(View.Elevation) || View.VideoStatesBytes.size() > (size_t(64) << 20))
        std::abort();
    if (View.ViewSettings->T3dObjectViewSettings.size() != size_t(Scene.Count()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    THost host;
    TVialtro3d scene(host);
    for (int32_t id : {1, 2}) {
        host.Terrains.Terrains.push_back(std::make_unique<TTerrain>(&host.Terrains));
        TTerrain& t = *host.Terrains.Terrains.back();
        t.Id = id;
        t.CurrentLayer = t.NewLayer();
        scene.AddTerrain(t);
    }
    TGrx3d view(nullptr, scene);
    try {
        auto container = fuzz::BlockFile("view3d_view_block.qzw", "Grx0", data, size);
        view.Load(*container, "Grx0");
    } catch (const std::exception&) {
    }
    Check(view, scene);
    try {
        auto container = fuzz::BlockFile("view3d_view_block_terrain.qzw", T3dTerrainSettingsBlockName, data, size);
        view.Load(*container, "Grx0");
    } catch (const std::exception&) {
    }
    Check(view, scene);
    return 0;
}
