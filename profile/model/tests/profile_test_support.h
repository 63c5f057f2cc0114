#pragma once
// Helpers of the profile model tests: a block written and read back through
// a container in a temporary folder, and raw record bytes.
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace vialtro::testing {

struct TTempContainer {
    std::filesystem::path Path;
    TTempContainer()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-profile-XXXXXX").string();
        Path = std::filesystem::path(::mkdtemp(pattern.data())) / "profile.qzw";
    }
    ~TTempContainer() { std::filesystem::remove_all(Path.parent_path()); }

    // The bytes of the block that write made.
    std::string Write(const std::function<void(TRecordStream&)>& write) const
    {
        {
            auto container = TKesFile::Rewrite(Path);
            TRecordStream s = TRecordStream::CreateNew(*container, "P");
            write(s);
            s.Close();
            container->Close();
        }
        auto container = TKesFile::CreateRead(Path);
        TBlockStream b(*container, "P");
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }
    // A block of exactly these bytes.
    void WriteRaw(const std::string& bytes) const
    {
        auto container = TKesFile::Rewrite(Path);
        TBlockStream b = TBlockStream::CreateNew(*container, "P");
        b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        b.Close();
        container->Close();
    }
    void Read(const std::function<void(TRecordStream&)>& read) const
    {
        auto container = TKesFile::CreateRead(Path);
        TRecordStream s(*container, "P");
        read(s);
    }
};

inline void PutInt(std::string& s, int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
inline void PutDouble(std::string& s, double v) { s.append(reinterpret_cast<const char*>(&v), 8); }
inline void PutByte(std::string& s, uint8_t v) { s.push_back(static_cast<char>(v)); }
inline void PutText(std::string& s, const std::string& t)
{
    PutInt(s, static_cast<int32_t>(t.size()));
    s += t;
}
// A record of the current block encoding: its size, then its bytes.
inline std::string Record(const std::string& data)
{
    std::string s;
    PutInt(s, static_cast<int32_t>(data.size()));
    return s + data;
}

}  // namespace vialtro::testing
