// A DXF file as it may be found: both passes of the reader over the bytes
// into a scratch project with a plan drawing and a terrain, every terrain
// class switched on. Never a crash, a hang or memory that grows with a
// count the file announces.
#include "fuzz_temp_file.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/line_type.h"
#include "terrain/dxf_in/dxf_in.h"
#include "terrain/terrain_set.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static const bool lineTypes = [] {
        vialtro::CreateLineTypes();
        return true;
    }();
    (void)lineTypes;
    const auto& file = vialtro::fuzz::WriteTempFile("input.dxf", data, size);
    vialtro::TProject project;
    project.TerrainSet = std::make_unique<vialtro::TTerrainSet>(&project);
    auto* set = static_cast<vialtro::TTerrainSet*>(project.TerrainSet.get());
    set->CurrentTerrain = set->NewTerrain();
    vialtro::TDrawing drawing(&project);
    {
        vialtro::TDXFin reader(&project, nullptr);
        reader.Drawing = &drawing;
        reader.PreProcessing = true;
        reader.ImportDXFInner(file.string());
        reader.PreProcessing = false;
        reader.ImportClass = {true, true, true, true, true, false};
        const std::string layer = reader.DxfLayer.empty() ? std::string("0") : reader.DxfLayer.front().Name;
        reader.ImportClassLayer = {layer, layer, layer, layer, layer, ""};
        reader.LoadPOB = true;
        reader.MinPointAngleUsed = true;
        reader.PointTextMatching = static_cast<int32_t>(size % 2);
        reader.ImportDXFInner(file.string());
    }
    return 0;
}
