// A plan view block of a project as it may be found in a file: the input is
// the block's bytes. Reading it never reads out of bounds, never allocates
// more than the block holds, keeps one setting per drawing layer and road of
// the project whatever the block counts, and leaves a view that can be
// written again.
#include "fuzz_block_file.h"
#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain_set.h"

#include <cmath>
#include <cstdint>

namespace {

class TFuzzContents : public vialtro::TPlanContents {
public:
    std::vector<vialtro::TRoad*> Roads() const override { return RoadList; }
    vialtro::TDrawing* Drawing() const override { return DrawingPtr; }
    vialtro::TTerrainSet* TerrainSet() const override { return Set; }
    std::vector<vialtro::TRoad*> RoadList;
    vialtro::TDrawing* DrawingPtr = nullptr;
    vialtro::TTerrainSet* Set = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        auto container = vialtro::fuzz::BlockFile("plan_view_block.qzw", "Grx0", data, size);
        TProject project;
        TDrawing drawing(&project);
        drawing.NewLayer("Κείμενα");
        TTerrainSet terrains(&project);
        TRoad road(&project);
        road.NewPI();
        road.NewPI()->X = 100;
        auto contents = std::make_unique<TFuzzContents>();
        contents->RoadList = {&road};
        contents->DrawingPtr = &drawing;
        contents->Set = &terrains;
        TGrxOriz view(&project, std::move(contents));
        if (!view.Load(*container, "Grx0"))
            __builtin_trap();  // the block is there
        if (view.ViewVars.DrawingLayers.size() > 2 || view.ViewVars.RoadLayers.size() > 1)
            __builtin_trap();  // never more entries than the project has
        if (!(view.ViewScaleX > 0) || !(view.ViewScaleY > 0) || !std::isfinite(view.ViewX))
            __builtin_trap();
        if (!view.RoadSettings(0) || view.RoadSettings(1) || !view.DrawingLayerSettings(1))
            __builtin_trap();
        container->Close();
        // Written again over the same file, closed now.
        auto out = TKesFile::Rewrite(vialtro::fuzz::TempFilePath("plan_view_block.qzw"));
        view.Save(*out, "Grx0");
        out->Close();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}
