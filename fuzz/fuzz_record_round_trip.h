#pragma once
// The round trip of a record reader: the input is the bytes of a block, read
// as one record; the record read is saved, the save read into a second
// record and saved again, and both saves must be equal. A container the
// bytes make unreadable is refused as a whole.
#include "core/error.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_temp_file.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vialtro::fuzz {

template <class T>
std::string SavedRecordBytes(const std::filesystem::path& file, const T& record)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        record.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "R");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

template <class T>
void LoadRecord(const std::filesystem::path& file, T& record)
{
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "R");
    record.LoadFromStream(s);
}

// Make() gives an empty record; Check(first) looks at the record read.
template <class Make, class Check>
void RecordRoundTrip(const char* name, const uint8_t* data, size_t size, Make make, Check check)
{
    const std::filesystem::path& file = TempFilePath((std::string(name) + ".qzw").c_str());
    const std::filesystem::path& copy = TempFilePath((std::string(name) + "_copy.qzw").c_str());
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, "R");
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            container->Close();
        }
        auto first = make();
        LoadRecord(file, *first);
        check(*first);
        const std::string saved = SavedRecordBytes(copy, *first);
        auto second = make();
        LoadRecord(copy, *second);
        if (SavedRecordBytes(file, *second) != saved)
            std::abort();
    } catch (const EVialtroError&) {
    }
}

}  // namespace vialtro::fuzz
