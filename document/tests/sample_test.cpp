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

// Goes three folders up from the test data and then into samples. A trailing slash in
// VIALTRO_TEST_DATA would use up one of the three steps.
const fs::path Samples = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples";
const fs::path Sample = Samples / "Sample.qzw";
const fs::path EnglishSample = Samples / "Sample_EN.qzw";

TEST(SampleProject, CommittedSamplesAreWhatTheGeneratorWrites)
{
    TestInstallation installation;
    TempFolder folder;
    // The option begins with a space because it is joined straight onto the command; the Greek
    // sample is made with no option.
    for (const auto& [committed, language] : {std::pair{Sample, ""}, std::pair{EnglishSample, " --language EN"}}) {
        const fs::path written = folder / committed.filename();
        // The quotes keep a path with spaces in one piece.
        const std::string command = "\"" + (fs::path(VIALTRO_BINARY_DIR) / "bin" / "vialtro_make_sample").string() +
                                    "\" \"" + written.string() + "\"" + language;
        // Stops the test when the generator fails, as there would be no sound file to compare.
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Compared inside EXPECT_TRUE so that a difference prints the advice below and not the
        // bytes of two project files.
        EXPECT_TRUE(ReadFile(written) == ReadFile(committed))
            << "the project format or a text the sample keeps changed: build the target sample_project and commit "
            << committed.filename();
    }
}

// The English interface opened the Greek sample: its road, terrain and
// typical-section names and the texts its records keep were Greek.
TEST(SampleProject, TheEnglishSampleIsMadeInEnglish)
{
    TestInstallation installation;
    TProject project;
    ASSERT_TRUE(project.ReadDocument(EnglishSample));
    // An assertion, because the lines below index up to 2 and would read past the end of a shorter
    // list.
    ASSERT_EQ(project.Manager->RoadSets.size(), 3u);
    EXPECT_EQ(project.Manager->RoadSets[0]->Name, "Main alignment");
    EXPECT_EQ(project.Manager->RoadSets[1]->Name, "North interchange branch");
    EXPECT_EQ(project.Manager->RoadSets[2]->Name, "Road 1");
    ASSERT_EQ(project.CustomColors.size(), 2u);
    // The layer name is the same in both samples; the language option does not change it.
    EXPECT_EQ(project.Prefs->DxfLayerRoad, "AXONAS");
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
