#pragma once
// The golden-text check of the junction tests: the text compared with the
// file of that name in the test's data folder; a missing file (or any file
// while VIALTRO_UPDATE_GOLDEN is set) is written and the check fails, so
// that a new golden is looked at before it is committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vialtro::test_junction {

inline void CheckGoldenText(const std::filesystem::path& Folder, const std::string& text, const std::string& name)
{
    const auto golden = Folder / name;
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << text;
        ADD_FAILURE() << "wrote the golden file " << golden;
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(text, ss.str()) << name;
}

}  // namespace vialtro::test_junction
