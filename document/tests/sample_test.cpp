// The sample project of the repository is written by the program itself;
// when the project format grows, the build target sample_project writes it
// again.
#include "document/prefs.h"
#include "project_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vialtro;
using namespace vialtro::testing;
namespace fs = std::filesystem;

namespace {

const fs::path Sample = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";

TEST(SampleProject, CommittedSampleIsWhatTheGeneratorWrites)
{
    TestInstallation installation;
    TempFolder folder;
    const fs::path written = folder / "Sample.qzw";
    const std::string command = "\"" + (fs::path(VIALTRO_BINARY_DIR) / "bin" / "vialtro_make_sample").string() +
                                "\" \"" + written.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(ReadFile(written) == ReadFile(Sample))
        << "the project format changed: build the target sample_project and commit samples/Sample.qzw";
}

TEST(SampleProject, OpensWithItsRoadSetsAndPreferences)
{
    TestInstallation installation;
    TProject project;
    ASSERT_TRUE(project.ReadDocument(Sample));
    ASSERT_EQ(project.Manager->RoadSets.size(), 3u);
    EXPECT_EQ(project.Manager->RoadSets[0]->Name, "Κεντρικός άξονας");
    EXPECT_EQ(project.Manager->RoadSets[2]->Name, "Δρόμος 1");
    EXPECT_FALSE(project.Manager->RoadSets[2]->AutoUpdateSecToOriz);
    EXPECT_EQ(project.Prefs->PrintScaleX(), 500);
    EXPECT_EQ(project.Prefs->DxfLayerRoad, "AXONAS");
    EXPECT_EQ(project.CustomColors.size(), 2u);
    EXPECT_EQ(project.CustomLineWidths.size(), 3u);
    EXPECT_EQ(project.ColorScales.size(), 10u);
}

}  // namespace
