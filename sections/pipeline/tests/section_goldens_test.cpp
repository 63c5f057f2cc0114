// Golden dumps of three sections computed from the default three-layer
// typical section: in cut, in fill and across both. Each dump lists the
// curves with their points and codes, the areas and the computed columns,
// and the messages.
#include "sections/pipeline/tests/section_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// Puts the section's dump and its messages, in the order they were given, into one text, so a
// changed message fails the golden just as a moved point does.
std::string Dump(const TypicalSectionFixture& f, bool ok)
{
    std::string text = DumpSection(*f.dia, ok);
    for (const std::string& m : f.Messages())
        text += "message " + m + "\n";
    return text;
}

void ExpectGolden(const std::string& text, const char* name)
{
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / name;
    // The variable counts as set with any value, even an empty one. A run that writes a golden
    // fails on purpose, so new output can't pass unread.
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the file is read back below. Binary mode on both sides keeps line ends as they are.
        std::ofstream(golden, std::ios::binary) << text;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream was;
    was << in.rdbuf();
    EXPECT_EQ(text, was.str()) << name;
}

}  // namespace

TEST(SectionGoldens, CutFillAndMixedSectionsFromTheDefaultTypicalSection)
{
    struct Case {
        const char* file;
        std::vector<std::pair<double, double>> ground;
    };
    const Case cases[] = {
        {"section_cut.txt", {{-40, 103}, {-10, 103.2}, {0, 103.5}, {12, 103.1}, {40, 102.8}}},
        {"section_fill.txt", {{-40, 95.2}, {-8, 95}, {0, 94.8}, {9, 95.1}, {40, 95.4}}},
        {"section_mixed.txt", {{-40, 108}, {-5, 101.5}, {0, 100}, {6, 98.4}, {40, 92}}},
    };
    for (const Case& k : cases) {
        // A fresh fixture for each ground keeps the curves and messages of one case out of the
        // next dump. The result goes into the text instead of being asserted.
        TypicalSectionFixture f(k.ground);
        const bool ok = f.Compute();
        ExpectGolden(Dump(f, ok), k.file);
    }
}

TEST(SectionGoldens, TwoBranchSectionAcrossCutAndFillFromTheDefaultTypicalSection)
{
    TypicalSectionFixture f({{-60, 107}, {-12, 101.5}, {0, 100}, {14, 98.2}, {60, 93}});
    f.MakeTwoBranches(10, 13.5);
    const bool ok = f.Compute();
    ExpectGolden(Dump(f, ok), "section_two_branches.txt");
}
