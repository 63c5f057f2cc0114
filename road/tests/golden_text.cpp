#include "road/tests/golden_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vialtro::test_junction {

void CheckGoldenText(const std::string& text, const char* name)
{
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / name;
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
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
