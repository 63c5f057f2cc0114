// A DXF file as it may be found: both passes of the reader over the bytes
// into a scratch project with a plan drawing and a terrain, every terrain
// class switched on. Never a crash, a hang or memory that grows with a
// count the file announces; a file the reader refuses leaves the drawing
// and the terrain as they were.
#include "fuzz_temp_file.h"

#include "core/error.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/line_type.h"
#include "terrain/dxf_in/dxf_in.h"
#include "terrain/terrain.h"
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
        try {
            reader.ImportDXFInner(file.string());
        } catch (const vialtro::EVialtroError&) {
        }
        reader.PreProcessing = false;
        reader.ImportClass = {true, true, true, true, true, false};
        const std::string layer = reader.DxfLayer.empty() ? std::string("0") : reader.DxfLayer.front().Name;
        reader.ImportClassLayer = {layer, layer, layer, layer, layer, ""};
        reader.LoadPOB = true;
        reader.MinPointAngleUsed = true;
        reader.PointTextMatching = static_cast<int32_t>(size % 2);
        // The drawing holds one item of its own, which a refused file keeps.
        vialtro::TDrawingLayer* own = drawing.Count() > 0 ? drawing.GetDefaultLayer() : nullptr;
        if (own)
            own->NewLine();
        const size_t layers = drawing.LayerList.size();
        const int32_t lineTypes = vialtro::LineTypeCount();
        try {
            reader.ImportDXFInner(file.string());
        } catch (const vialtro::EVialtroError&) {
            if (drawing.LayerList.size() != layers || (own && own->List.size() != 1) ||
                vialtro::LineTypeCount() != lineTypes || set->CurrentTerrain->PointCount() != 0)
                __builtin_trap();
        }
    }
    return 0;
}
