#pragma once
// A project file of this fuzz process holding one block with the input as
// its bytes, for the readers of project blocks.
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "fuzz_temp_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace vialtro::fuzz {

// The container, opened for reading, whose block of that name holds the data.
inline std::unique_ptr<TKesFile> BlockFile(const char* fileName, const char* blockName, const uint8_t* data,
                                           size_t size)
{
    const std::filesystem::path& file = TempFilePath(fileName);
    {
        auto container = TKesFile::Rewrite(file);
        TBlockStream block = TBlockStream::CreateNew(*container, blockName);
        block.Write(data, static_cast<int32_t>(size));
        block.Close();
        container->Close();
    }
    return TKesFile::CreateRead(file);
}

}  // namespace vialtro::fuzz
