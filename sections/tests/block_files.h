#pragma once
// Blocks of a container in a temporary folder, for the tests of stored
// sections: written by a callback, read back as bytes or as a record
// stream.
#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vialtro::testing {

class TBlockFile {
public:
    template <class F>
    void Write(const char* name, F&& write)
    {
        auto container = TKesFile::Rewrite(Path());
        TRecordStream s = TRecordStream::CreateNew(*container, name);
        write(s);
        s.Close();
        container->Close();
    }
    std::string Bytes(const char* name) const
    {
        auto container = TKesFile::CreateRead(Path());
        TBlockStream b(*container, name);
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }
    // The container open for reading and the block as a record stream.
    struct TReading {
        std::unique_ptr<TKesFile> Container;
        std::unique_ptr<TRecordStream> Stream;
    };
    TReading Read(const char* name) const
    {
        TReading r;
        r.Container = TKesFile::CreateRead(Path());
        r.Stream = std::make_unique<TRecordStream>(*r.Container, name);
        return r;
    }
    std::filesystem::path Path() const { return Folder.Path / "blocks.qzw"; }

    TempFolder Folder;
};

}  // namespace vialtro::testing
