#pragma once
// The blocks a project writes to its file, those of its views (where each
// work window looks, its picture) aside: what the project holds, for tests
// that compare the project before and after a command or its undo.
#include "document/kes_file.h"
#include "document/project.h"

#include <filesystem>
#include <map>
#include <string>

namespace vialtro::testing {

// The blocks of a project file, each by its name and part, the views' and
// the thumbnail's aside.
inline std::map<std::string, std::string> FileBlocks(const std::filesystem::path& File)
{
    std::map<std::string, std::string> blocks;
    auto file = TKesFile::CreateRead(File);
    const auto& directory = file->Directory();
    for (int32_t i = 0; i < static_cast<int32_t>(directory.size()); ++i) {
        if (directory[i].Status != 1)
            continue;
        const std::string name = file->GetBlockName(i);
        if (name.rfind("Grx", 0) == 0 || name.rfind("Thumbnail", 0) == 0)
            continue;
        auto block = file->OpenBlock(i);
        if (!block)
            continue;
        std::string bytes(static_cast<size_t>(block->BlockSize), '\0');
        file->ReadBlock(block.get(), bytes.data(), block->BlockSize);
        file->CloseBlock(block);
        blocks[name + " " + std::to_string(directory[i].Index)] = std::move(bytes);
    }
    return blocks;
}

inline std::map<std::string, std::string> SavedBlocks(TProject& Project, const std::filesystem::path& Copy)
{
    Project.SaveToFile(Copy, true, nullptr);
    return FileBlocks(Copy);
}

}  // namespace vialtro::testing
