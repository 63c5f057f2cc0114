// A resource pack as it comes from disk: opened, listed, every entry fetched
// by name (also under nested Push and Pop), then a missing name. Then the
// readers of the 3D resource stages over the same pack: every entry as text,
// the images by their extension, the 3D Studio models with their maps from
// the pack, the hatch pattern texts, and the backdrop terrain's streams.
#include "core/error.h"
#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/model_3ds.h"
#include "engine/polygon_pattern.h"
#include "engine/surface.h"
#include "fuzz_temp_file.h"
#include "terrain/terrain_dem.h"
#include "view3d/resources/common_resources.h"

#include <exception>
#include <string>

using namespace vialtro;

namespace {

bool EndsWith(const std::string& Name, const char* Extension)
{
    std::string lower = Name;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string e = Extension;
    return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
}

void ReadAsStages(const std::filesystem::path& Path)
{
    TResourceStream pack(Path, TFileMode::fmRead);
    int n = 0;
    bool terrain = false;
    for (const auto& entry : pack.GetFiles()) {
        if (++n > 64)
            break;
        try {
            (void)ReadPackText(pack, entry.Name);
            if (EndsWith(entry.Name, ".bmp") || EndsWith(entry.Name, ".tga"))
                (void)ReadPackImage(pack, entry.Name);
            else if (EndsWith(entry.Name, ".3ds")) {
                std::unique_ptr<TMemoryStream> bytes;
                auto model = ReadPackModel(pack, entry.Name, bytes);
                (void)model->MeshCount;
            } else if (EndsWith(entry.Name, ".pat"))
                (void)ReadPackPatterns(pack, entry.Name).size();
            else if (EndsWith(entry.Name, ".dtd") || EndsWith(entry.Name, ".dtp"))
                terrain = true;
        } catch (const std::exception&) {
        }
    }
    pack.Close();
    if (terrain) {
        try {
            auto dem = ReadBackdropTerrain(Path);
            (void)dem->Usable();
        } catch (const std::exception&) {
        }
    }
    polyra::vcFreePolygonPatterns();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto& path = vialtro::fuzz::WriteTempFile("resource_pack", data, size);
    try {
        TResourceStream pack(path, TFileMode::fmRead);
        int n = 0;
        try {
            for (const auto& entry : pack.GetFiles()) {
                (void)pack.GetMemoryStream(entry.Name).Size();
                if (++n % 2 == 0) {
                    pack.Push();
                    pack.GetMemoryStream(entry.Name);
                    pack.Pop();
                }
                if (n > 2000)
                    break;
            }
        } catch (const EVialtroError&) {
        }
        try {
            pack.GetMemoryStream("no such entry");
        } catch (const EVialtroError&) {
        }
        pack.Close();
    } catch (const EVialtroError&) {
        return 0;
    }
    try {
        ReadAsStages(path);
    } catch (const std::exception&) {
    }
    return 0;
}
