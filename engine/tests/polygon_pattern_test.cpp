// Hatch patterns: the pattern objects and their loaders, and the hatch
// generator's rows, crossings and dash walk.
#include "drawing_test_support.h"
#include "image_test_support.h"

#include "engine/pattern_parser.h"
#include "engine/polygon_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

class HatchTest : public TDrawingTest {
protected:
    void TearDown() override
    {
        vcSetPolygonPattern(nullptr);
        vcFreePolygonPatterns();
        TDrawingTest::TearDown();
    }
    // Generates the hatch of Pattern over the polygon.
    bool Hatch(const std::vector<vcTVector2>& Polygon)
    {
        vcSetPolygonPattern(&Pattern);
        vcHatchReset();
        for (const vcTVector2& p : Polygon)
            vcHatchVertex(p.X, p.Y);
        return vcHatchGenerate();
    }
    static std::vector<vcTVector2> Rectangle(double X1, double Y1, double X2, double Y2)
    {
        return {{{{X1, Y1}}}, {{{X2, Y1}}}, {{{X2, Y2}}}, {{{X1, Y2}}}};
    }
    vcTPolygonPattern Pattern;
};

TEST_F(HatchTest, SpansStartAboveTheLowestEdgeAndIncludeTheHighest)
{
    Pattern.AddLine(0, 0, 0, 0, 1);
    ASSERT_TRUE(Hatch(Rectangle(0, 0, 10, 10)));
    ASSERT_EQ(vcHatchDashCount, 10);
    for (int32_t i = 0; i < 10; ++i) {
        const hpTDash& d = vcHatchDashes[size_t(i)];
        EXPECT_DOUBLE_EQ(d.P1.Y, i + 1);
        EXPECT_DOUBLE_EQ(d.P1.X, 0);
        EXPECT_DOUBLE_EQ(d.P2.X, 10);
    }
}

TEST_F(HatchTest, WalksTheDashListFromThePhaseOfTheSpan)
{
    const double dashes[] = {1, -0.5};
    Pattern.AddLine(0, 0, 0, 0, 1, dashes);
    ASSERT_TRUE(Hatch(Rectangle(0, -0.5, 3, 0.5)));
    ASSERT_EQ(vcHatchDashCount, 2);
    EXPECT_DOUBLE_EQ(vcHatchDashes[0].P1.X, 0);
    EXPECT_DOUBLE_EQ(vcHatchDashes[0].P2.X, 1);
    EXPECT_DOUBLE_EQ(vcHatchDashes[1].P1.X, 1.5);
    EXPECT_DOUBLE_EQ(vcHatchDashes[1].P2.X, 2.5);
    ASSERT_TRUE(Hatch(Rectangle(0.25, -0.5, 3, 0.5)));
    ASSERT_GE(vcHatchDashCount, 1);
    EXPECT_DOUBLE_EQ(vcHatchDashes[0].P2.X - vcHatchDashes[0].P1.X, 0.75);
}

TEST_F(HatchTest, DotsOnlyStrictlyInsideTheSpan)
{
    const double dashes[] = {1, -1, 0, -1};
    Pattern.AddLine(0, 0, 0, 0, 1, dashes);
    ASSERT_TRUE(Hatch(Rectangle(0, -0.5, 2, 0.5)));
    EXPECT_EQ(vcHatchDotCount, 0);
    ASSERT_TRUE(Hatch(Rectangle(0, -0.5, 2.5, 0.5)));
    ASSERT_EQ(vcHatchDotCount, 1);
    EXPECT_DOUBLE_EQ(vcHatchDots[0].X, 2);
}

TEST_F(HatchTest, RowsThroughVerticesCountEachEdgeAboveItsLowerEnd)
{
    Pattern.AddLine(0, 0, 0, 0, 1);
    ASSERT_TRUE(Hatch({{{{5, 0}}}, {{{10, 5}}}, {{{5, 10}}}, {{{0, 5}}}}));
    // Rows 1 to 9; the lowest vertex gives no crossing, the highest a span
    // of length 0 that draws nothing, the side vertices one crossing each.
    ASSERT_EQ(vcHatchDashCount, 9);
    EXPECT_DOUBLE_EQ(vcHatchDashes[4].P1.Y, 5);
    EXPECT_DOUBLE_EQ(vcHatchDashes[4].P1.X, 0);
    EXPECT_DOUBLE_EQ(vcHatchDashes[4].P2.X, 10);
}

TEST_F(HatchTest, ScaleAndOffsetPlaceTheWholeHatch)
{
    const double dashes[] = {1, -1};
    Pattern.AddLine(std::numbers::pi / 2, 0, 0, 0.5, 1, dashes);
    ASSERT_TRUE(Hatch(Rectangle(0, 0, 7, 5)));
    const std::vector<hpTDash> plain(vcHatchDashes.begin(), vcHatchDashes.end());

    vcSetPolygonPatternScale(2);
    ASSERT_TRUE(Hatch(Rectangle(0, 0, 14, 10)));
    ASSERT_EQ(vcHatchDashes.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(vcHatchDashes[i].P1.X, 2 * plain[i].P1.X, 1e-9);
        EXPECT_NEAR(vcHatchDashes[i].P2.Y, 2 * plain[i].P2.Y, 1e-9);
    }

    vcSetPolygonPatternScale(1);
    vcSetPolygonPatternOffset(0.5, 0.25);
    ASSERT_TRUE(Hatch(Rectangle(0.5, 0.25, 7.5, 5.25)));
    ASSERT_EQ(vcHatchDashes.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(vcHatchDashes[i].P1.X, plain[i].P1.X + 0.5, 1e-9);
        EXPECT_NEAR(vcHatchDashes[i].P1.Y, plain[i].P1.Y + 0.25, 1e-9);
    }
}

TEST_F(HatchTest, WalksThatCannotAdvanceEndSolidOrStopAsTooDense)
{
    // An all-zero dash list draws its lines solid instead of dotting one
    // place for ever.
    const double zeros[] = {0, 0};
    Pattern.AddLine(0, 0, 0, 0, 1, zeros);
    ASSERT_TRUE(Hatch(Rectangle(0, 0, 10, 3)));
    ASSERT_EQ(vcHatchDashCount, 3);
    EXPECT_DOUBLE_EQ(vcHatchDashes[0].P2.X - vcHatchDashes[0].P1.X, 10);

    // A tiny line distance, a tiny dash period and a scale of 0 are too dense.
    vcTPolygonPattern tiny;
    tiny.AddLine(0, 0, 0, 0, 1e-12);
    vcSetPolygonPattern(&tiny);
    vcHatchReset();
    for (const vcTVector2& p : Rectangle(0, 0, 10, 10))
        vcHatchVertex(p.X, p.Y);
    EXPECT_FALSE(vcHatchGenerate());
    EXPECT_EQ(vcHatchDashCount, 0);

    Pattern = {};
    const double fine[] = {1e-9, -1e-9};
    Pattern.AddLine(0, 0, 0, 0, 1, fine);
    EXPECT_FALSE(Hatch(Rectangle(0, 0, 1000, 3)));

    Pattern = {};
    Pattern.AddLine(0, 0, 0, 0, 1);
    vcSetPolygonPatternScale(0);
    EXPECT_FALSE(Hatch(Rectangle(0, 0, 10, 10)));
    vcSetPolygonPatternScale(1);

    // Values that are not numbers produce nothing; a line distance of 0 too.
    Pattern = {};
    Pattern.AddLine(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 1);
    Pattern.AddLine(0, 0, 0, 0, 0);
    EXPECT_TRUE(Hatch(Rectangle(0, 0, 10, 10)));
    EXPECT_EQ(vcHatchDashCount + vcHatchDotCount, 0);
}

TEST_F(HatchTest, LoadersConvertDegreesAndAccumulate)
{
    const std::string text = "*CROSS, Crossed\r\n45, 0, 0, 0, 2\r\n-45, 1, 0, 0, 2, 1, -1\r\n*FLAT\r\n0,0,0,0,1\r\n";
    vcLoadPolygonPatternsFromText(text);
    vcLoadPolygonPatternsFromText(text);
    ASSERT_EQ(vcPolygonPatternCount, 4);
    const vcTPolygonPattern& cross = *vcPolygonPatterns[2];
    EXPECT_EQ(cross.Name, "CROSS");
    EXPECT_EQ(cross.Description, "Crossed");
    EXPECT_EQ(cross.FileName, "");
    ASSERT_EQ(cross.LineCount, 2);
    EXPECT_DOUBLE_EQ(cross.Line[0].Angle, 45 * 0.017453292519943295);
    EXPECT_EQ(cross.Line[1].SegmentEnd, (std::vector<double>{1, 2}));
    EXPECT_EQ(cross.Line[1].Length, 2);

    vcTPolygonPattern copy;
    copy.AddLine(0, 0, 0, 0, 5);
    copy.FileName = "mine.pat";
    copy.CopyFrom(cross);
    EXPECT_EQ(copy.Name, "CROSS");
    EXPECT_EQ(copy.FileName, "mine.pat");
    ASSERT_EQ(copy.LineCount, 3);
    EXPECT_EQ(copy.Line[0].Delta.Y, 5);
    EXPECT_DOUBLE_EQ(copy.Line[1].Angle, cross.Line[0].Angle);

    vcFreePolygonPatterns();
    EXPECT_EQ(vcPolygonPatternCount, 0);
}

TEST_F(HatchTest, AMalformedFileIsReportedAndSkipped)
{
    testing::TTempFolder folder;
    const std::string good = "*GOOD\n0, 0, 0, 0, 1\n", bad = "*BAD\n0, 0, 0, 0\n";
    testing::WriteBytes(folder / "good.pat", std::vector<uint8_t>(good.begin(), good.end()));
    testing::WriteBytes(folder / "bad.pat", std::vector<uint8_t>(bad.begin(), bad.end()));
    vcLoadPolygonPatternsFromFile(folder / "good.pat");
    std::string error;
    try {
        vcLoadPolygonPatternsFromFile(folder / "bad.pat");
    } catch (const patterns::EPatternSyntaxError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "[Error] bad.pat(2): A comma was expected (a new line was found instead)\r\n\r\n0, 0, 0, 0>");
    // The patterns read before stay; the next file loads as usual.
    vcLoadPolygonPatternsFromFile(folder / "good.pat");
    ASSERT_EQ(vcPolygonPatternCount, 2);
    EXPECT_EQ(vcPolygonPatterns[1]->Name, "GOOD");
    EXPECT_EQ(vcPolygonPatterns[1]->FileName, "good.pat");
    EXPECT_EQ(vcPolygonPatterns[1]->FilePath, folder.Path.string() + "/");
}

TEST_F(HatchTest, AMalformedFileOfTheFolderIsReportedAndTheOthersLoad)
{
    testing::TTempFolder folder;
    const std::pair<const char*, std::string> files[] = {
        {"b_bad.PAT", "*BAD\n0, 0, 0, 0\n"},
        {"a_first.pat", "*FIRST\n0, 0, 0, 0, 1\n*SECOND\n45, 0, 0, 0, 2\n"},
        {"c_last.pat", "*LAST, with a description\n90, 0, 0, 0, 1\n"},
        {"notes.txt", "not a pattern file"},
    };
    for (const auto& [name, text] : files)
        testing::WriteBytes(folder / name, std::vector<uint8_t>(text.begin(), text.end()));
    std::filesystem::create_directory(folder.Path / "sub.pat");  // a folder, not a file

    const patterns::hpTPatternFolder read = patterns::hpParsePatternFolder(folder.Path.string());
    ASSERT_EQ(read.Files.size(), 2u);
    EXPECT_EQ(read.Files[0].FileName, folder / "a_first.pat");
    ASSERT_EQ(read.Files[0].Patterns.size(), 2u);
    EXPECT_EQ(read.Files[0].Patterns[1].Name, "SECOND");
    EXPECT_EQ(read.Files[1].Patterns[0].Description, "with a description");
    ASSERT_EQ(read.Errors.size(), 1u);
    EXPECT_EQ(read.Errors[0].FileName, folder / "b_bad.PAT");
    EXPECT_EQ(read.Errors[0].Message,
              "[Error] b_bad.PAT(2): A comma was expected (a new line was found instead)\r\n\r\n0, 0, 0, 0>");

    const std::vector<patterns::hpTPatternFileError> errors = vcLoadPolygonPatternsFromFolder(folder.Path.string());
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(vcPolygonPatternCount, 3);
    EXPECT_EQ(vcPolygonPatterns[2]->Name, "LAST");
    EXPECT_EQ(vcPolygonPatterns[2]->FileName, "c_last.pat");
    EXPECT_EQ(vcPolygonPatterns[2]->FilePath, folder.Path.string() + "/");
    EXPECT_NEAR(vcPolygonPatterns[1]->Line[0].Angle, 0.7853981633974483, 1e-15);

    // A folder that cannot be read is one report.
    const patterns::hpTPatternFolder missing = patterns::hpParsePatternFolder(folder / "no such folder");
    EXPECT_TRUE(missing.Files.empty());
    ASSERT_EQ(missing.Errors.size(), 1u);
    EXPECT_EQ(missing.Errors[0].FileName, folder / "no such folder");
}

TEST_F(HatchTest, TheShippedLibraryReads)
{
    vcLoadPolygonPatternsFromFile(std::string(VIALTRO_TEST_DATA) + "/../../../resources/patterns/vialtro.pat");
    EXPECT_GE(vcPolygonPatternCount, 6);
    for (const auto& p : vcPolygonPatterns) {
        EXPECT_FALSE(p->Name.empty());
        EXPECT_FALSE(p->Description.empty());
        EXPECT_GE(p->LineCount, 1) << p->Name;
    }
}

}  // namespace
}  // namespace polyra
