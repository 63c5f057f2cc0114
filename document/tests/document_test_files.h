#pragma once
// Files for the document tests: a temporary folder, whole-file reads and
// writes, and the golden files under tests/data.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace vialtro::testing {

struct TempFolder {
    std::filesystem::path Path;
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-document-XXXXXX").string();
        // A full disk or an unwritable temporary folder makes mkdtemp fail:
        // say so instead of building a path from a null pointer.
        const char* made = ::mkdtemp(pattern.data());
        if (!made)
            throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
        Path = made;
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }
    std::filesystem::path operator/(const std::string& name) const { return Path / name; }
};

// Empty for a file that cannot be read. The bytes are read at once into a
// string of the file's size: a string stream grows by copying, which for
// the files of several megabytes that the save tests compare again and again
// costs most of their time.
inline std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0)
        return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::filesystem::path GoldenPath(const std::string& name)
{
    return std::filesystem::path(VIALTRO_TEST_DATA) / name;
}

// The golden file's bytes. With VIALTRO_UPDATE_GOLDEN=1 in the environment the
// golden file is first rewritten from actual, for a deliberate format change.
inline std::string Golden(const std::string& name, const std::string& actual)
{
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        WriteFile(GoldenPath(name), actual);
    return ReadFile(GoldenPath(name));
}

// Equal bytes, or the first offset where they differ (no dump of binary data).
inline ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at offset " << i;
}

inline int32_t Int32At(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
    return static_cast<int32_t>(v);
}

inline void PutInt32At(std::string& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
}

inline std::string Int32Bytes(int32_t value)
{
    std::string s(4, '\0');
    PutInt32At(s, 0, value);
    return s;
}

}  // namespace vialtro::testing
