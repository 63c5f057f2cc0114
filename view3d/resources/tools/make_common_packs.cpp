// Adds the 3D views' common data (shader texts, codec option blocks, the
// street lamp and its images, the road line patterns) to the common data
// pack named first, keeping the entries it already holds, and writes the
// static texture pack named second. Both get the versions the program
// expects.
#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "view3d/resources/static_packs.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    using namespace vialtro;
    if (argc != 3) {
        std::cerr << "usage: vialtro_make_common_packs COMMON_PACK STATIC_TEXTURE_PACK\n";
        return 2;
    }
    try {
        const std::filesystem::path common = argv[1], textures = argv[2];
        for (const auto& p : {common, textures})
            if (p.has_parent_path())
                std::filesystem::create_directories(p.parent_path());
        // The entries that are not the 3D views' own stay as they are.
        std::vector<std::pair<std::string, std::unique_ptr<TMemoryStream>>> kept;
        if (std::filesystem::exists(common)) {
            TResourceStream old(common, TFileMode::fmRead);
            for (const auto& entry : old.GetFiles()) {
                if (entry.Name.rfind("T3d\\", 0) == 0)
                    continue;
                TMemoryStream& s = old.GetMemoryStream(entry.Name);
                auto copy = std::make_unique<TMemoryStream>();
                copy->WriteBuffer(s.Memory(), int32_t(s.DataSize()));
                kept.emplace_back(entry.Name, std::move(copy));
            }
            old.Close();
        }
        {
            TResourceStream pack(common, TFileMode::fmWrite);
            pack.Version = CommonDataPackVersion;
            for (auto& [name, stream] : kept)
                pack.Store(*stream, name);
            StoreCommonDataEntries(pack);
            pack.Close();
        }
        TResourceStream pack(textures, TFileMode::fmWrite);
        pack.Version = StaticTexturePackVersion;
        StoreStaticTextures(pack);
        pack.Close();
    } catch (const std::exception& e) {
        std::cerr << "vialtro_make_common_packs: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
