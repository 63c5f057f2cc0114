#include "fuzz/fuzz_temp_file.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace vialtro::fuzz {
namespace {

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A target that reads its input from one file and saves to another must get two
// files: with one shared path the save overwrote the input it was comparing with.
TEST(FuzzTempFile, EachNameGetsItsOwnFileAndKeepsIt)
{
    const auto& input = TempFilePath("input.ini");
    const auto& save = TempFilePath("save.ini");
    EXPECT_NE(input, save);
    EXPECT_EQ(&input, &TempFilePath("input.ini"));
    EXPECT_NE(input.filename().string().find("input.ini"), std::string::npos);

    const std::string a = "[a]\r\nx=1\r\n";
    const std::string b = "[b]\r\n";
    WriteTempFile("input.ini", reinterpret_cast<const uint8_t*>(a.data()), a.size());
    WriteTempFile("save.ini", reinterpret_cast<const uint8_t*>(b.data()), b.size());
    EXPECT_EQ(Read(input), a);
    EXPECT_EQ(Read(save), b);
}

}  // namespace
}  // namespace vialtro::fuzz
