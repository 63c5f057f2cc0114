// The terrain view settings block of a plan view as it may be found in a
// file, read into the settings of a project of two terrains (the first with
// two layers, the volume with chunks in both classes): the input is the
// block's bytes. Reading never reads out of bounds, never allocates beyond
// the block, leaves one entry per terrain, per layer and per chunk, and the
// settings can be written again.
#include "fuzz_block_file.h"

#include "plan/terrain_set_view_settings.h"
#include "plan/terrain_set_view_settings_store.h"

#include "document/record_stream.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    auto container = vialtro::fuzz::BlockFile("terrain_view_settings.qzw", "Settings", data, size);
    TTerrainSet set;
    set.NewTerrain()->NewLayer();
    set.NewTerrain();
    set.Volume->Cuttings.Chunks.resize(2);
    set.Volume->Fillings.Chunks.resize(1);
    TTerrainSetViewSettings settings(set.Volume.get());
    settings.SetRenderer(static_cast<TGrx*>(nullptr), &set);
    {
        TRecordStream rs(*container, "Settings");
        LoadTerrainSetViewSettings(rs, settings);
    }
    if (settings.Terrain.Count() != 2)
        __builtin_trap();
    for (int32_t i = 0; i < 2; ++i) {
        const TTerrainViewSettings& t = settings.Terrain.GetViewSettings(i);
        if (t.Terrain != set.Terrains[size_t(i)].get() || t.Layers.size() != set.Terrains[size_t(i)]->Layers.size() ||
            !std::isfinite(t.HeightTextDistance) || !std::isfinite(t.ContourSplineFactor))
            __builtin_trap();
    }
    if (settings.Volume.Cuttings.Chunks.size() != 2 || settings.Volume.Fillings.Chunks.size() != 1)
        __builtin_trap();
    const TTerrainSetShading& sh = settings.Terrain.Shading;
    for (auto s : {sh.Points.Source, sh.Lines.Source, sh.Triangles.Source, sh.Contours.Source})
        if (static_cast<uint8_t>(s) > 5)
            __builtin_trap();
    if (!std::isfinite(sh.Triangles.Lighting.Ambient))
        __builtin_trap();
    sh.ColorMapping.Elevation.GetTexture();
    auto out = TKesFile::Rewrite(vialtro::fuzz::TempFilePath("terrain_view_settings_out.qzw"));
    TRecordStream ws = TRecordStream::CreateNew(*out, "Settings");
    SaveTerrainSetViewSettings(ws, settings);
    ws.Close();
    out->Close();
    return 0;
}
