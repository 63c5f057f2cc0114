// The terrain DXF export settings record as it may be found in a project
// file, read for a project of two terrains. Reading never reads past the
// block and leaves either no terrain entry or one per terrain, each with
// one layer entry per terrain layer; what was read, written and read back
// writes the same bytes.
#include "fuzz_temp_file.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "terrain/export/terrain_dxf_settings.h"
#include "terrain/export/terrain_dxf_settings_record.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"

#include <cstdint>
#include <string>

namespace {

const char* const Block = "Terrain DXF settings (r2011.08.08)";

std::string Bytes(const vialtro::TTerrainSetDxfExportSettings& s, const std::string& file)
{
    using namespace vialtro;
    auto arc = TKesFile::Rewrite(file);
    {
        TRecordStream out = TRecordStream::CreateNew(*arc, Block);
        SaveTerrainSetDxfExportSettings(out, s);
    }
    TBlockStream b(*arc, Block);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void Read(const std::string& bytes, const std::string& file, vialtro::TTerrainSetDxfExportSettings& s,
          const std::vector<vialtro::TTerrain*>& terrains)
{
    using namespace vialtro;
    auto arc = TKesFile::Rewrite(file);
    {
        TBlockStream b = TBlockStream::CreateNew(*arc, Block);
        b.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    TRecordStream in(*arc, Block);
    LoadTerrainSetDxfExportSettings(in, s, terrains);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        const auto& file = fuzz::TempFilePath("terrain_dxf_settings.qzw");
        TTerrain t1(nullptr), t2(nullptr);
        t1.Layers.clear();
        t1.NewLayer();
        t1.NewLayer();
        const std::vector<TTerrain*> terrains{&t1, &t2};
        TTerrainSetDxfExportSettings s(nullptr);
        Read(std::string(reinterpret_cast<const char*>(data), size), file, s, terrains);
        if (!s.Terrains.empty()) {
            if (s.Terrains.size() != terrains.size())
                __builtin_trap();
            for (size_t i = 0; i < terrains.size(); ++i)
                if (s.Terrains[i]->Terrain != terrains[i] || s.Terrains[i]->Layers.size() != terrains[i]->Layers.size())
                    __builtin_trap();
        }
        const std::string first = Bytes(s, file);
        TTerrainSetDxfExportSettings again(nullptr);
        Read(first, file, again, s.Terrains.empty() ? std::vector<TTerrain*>{} : terrains);
        if (Bytes(again, file) != first)
            __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}
