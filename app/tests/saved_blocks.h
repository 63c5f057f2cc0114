#pragma once
// The blocks of a project's file, those of its views (where each work
// window looks, its picture) aside: what the project holds, block by block.
#include "document/tests/saved_blocks.h"

#include <filesystem>
#include <map>
#include <string>

namespace vialtro::testing {

// The project saved to Copy and read back: each block's bytes under its
// name and index.
inline std::map<std::string, std::string> SavedData(TProject& Project, const std::filesystem::path& Copy)
{
    return SavedBlocks(Project, Copy);
}

}  // namespace vialtro::testing
