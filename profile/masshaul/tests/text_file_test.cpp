#include "profile/masshaul/tests/mass_haul_test_support.h"

#include "core/program_globals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vialtro {
namespace {

using test::FixtureSections;
using test::SetCurve;
using test::TMessageRecorder;

std::string Golden(const std::string& name)
{
    std::ifstream in(std::string(VIALTRO_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<double> Ordinates(const TBrucknerLine& c)
{
    std::vector<double> v;
    for (int32_t i = 0; i < c.Bruckner->Count(); ++i)
        v.push_back(c.Bruckner->getpoint(i)->Y);
    return v;
}

struct CsvSeparatorScope {
    char old = CsvSeparator;
    explicit CsvSeparatorScope(char c) { CsvSeparator = c; }
    ~CsvSeparatorScope() { CsvSeparator = old; }
};

TEST(MassHaulText, FixtureFilesMatchTheGoldens)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    EXPECT_EQ(c.AsciiFileBytes(false, true), Golden("fixture.txt"));
    CsvSeparatorScope scope(';');
    EXPECT_EQ(c.AsciiFileBytes(true, false), Golden("fixture_no_inserted.csv"));
}

TEST(MassHaulText, FileWithoutInsertedSectionsReadsThemAgain)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    for (char sep : {';', ',', '\t'}) {
        CsvSeparatorScope scope(sep);
        TBrucknerLine r;
        ASSERT_TRUE(r.LoadFromAsciiBytes(c.AsciiFileBytes(true, false), "x.CsV")) << sep;
        EXPECT_EQ(Ordinates(r), Ordinates(c)) << sep;
        EXPECT_EQ(r.Names->getpoint(3)->Caption, "B'");
        EXPECT_EQ(r.SecBuildNo, -1);
    }
    // Inserted sections written are read as sections of their own.
    TBrucknerLine t;
    ASSERT_TRUE(t.LoadFromAsciiBytes(c.AsciiFileBytes(false, true), "x.txt"));
    EXPECT_GE(t.Origmata->Count(), 9);
    EXPECT_EQ(t.Names->getpoint(1)->Caption, "A'");
    EXPECT_FALSE(t.Names->getpoint(1)->ExtraFlag);
}

TEST(MassHaulText, NamesWithBlanksAndSeparatorsSurvive)
{
    TMessageRecorder m;
    const std::string file = "Χ.Θ.,Όνομα\r\n"
                             "0,\"A, \"\"one\"\"\",10,0,0\r\n"
                             "\r\n"
                             "  \r\n"
                             "20, B two ,6,2,0\r\n";
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromAsciiBytes(file, "x.txt"));
    ASSERT_EQ(c.Names->Count(), 3);
    EXPECT_EQ(c.Names->getpoint(0)->Caption, "A, \"one\"");
    EXPECT_EQ(c.Names->getpoint(2)->Caption, "B two");
    TBrucknerLine r;
    ASSERT_TRUE(r.LoadFromAsciiBytes(c.AsciiFileBytes(false, false), "x.txt"));
    EXPECT_EQ(r.Names->getpoint(0)->Caption, "A, \"one\"");
    EXPECT_EQ(r.Names->getpoint(2)->Caption, "B two");
    EXPECT_TRUE(m.Texts.empty());
}

TEST(MassHaulText, HeaderLineIsSkippedEvenWithData)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromAsciiBytes("0,A,5,0,0\r\n20,B,5,0,0\r\n40,C,5,0,0\r\n", "x.txt"));
    EXPECT_EQ(c.Origmata->Count(), 2);
    EXPECT_EQ(c.Origmata->getpoint(0)->X, 20);
}

TEST(MassHaulText, BadLinesNameFileAndLineAndChangeNothing)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"short line", "h\r\n0,A,1,2,0\r\n20,B,1\r\n"},
        {"not a number", "h\r\n0,A,1,2,0\r\n20,B,x,2,0\r\n"},
        {"infinite", "h\r\n0,A,1,2,0\r\n20,B,inf,2,0\r\n"},
        {"not a number at all", "h\r\n0,A,1,2,0\r\n20,B,1,nan,0\r\n"},
        {"beyond the project's range", "h\r\n0,A,1,2,0\r\n2e9,B,1,2,0\r\n"},
    };
    for (const Case& k : cases) {
        TBrucknerLine c;
        ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
        const auto before = Ordinates(c);
        TMessageRecorder m;
        EXPECT_FALSE(c.LoadFromAsciiBytes(k.text, "bad.txt")) << k.what;
        ASSERT_EQ(m.Texts.size(), 1u) << k.what;
        EXPECT_NE(m.Texts[0].find("bad.txt"), std::string::npos) << k.what;
        EXPECT_NE(m.Texts[0].find('3'), std::string::npos) << k.what;
        EXPECT_EQ(Ordinates(c), before) << k.what;
        EXPECT_EQ(c.Origmata->Count(), 9) << k.what;
    }
    for (const char* empty : {"", "header only\r\n", "header\r\n\r\n   \r\n"}) {
        TBrucknerLine c;
        ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
        TMessageRecorder m;
        EXPECT_FALSE(c.LoadFromAsciiBytes(empty, "none.txt"));
        EXPECT_EQ(m.Texts.size(), 1u);
        EXPECT_EQ(c.Origmata->Count(), 9);
    }
    // One station twice with other areas would step one line only.
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    TMessageRecorder m;
    EXPECT_FALSE(c.LoadFromAsciiBytes("h\r\n0,A,1,2,0\r\n0,A,3,2,0\r\n", "twice.txt"));
    EXPECT_EQ(m.Texts.size(), 1u);
    EXPECT_EQ(c.Origmata->Count(), 9);
}

TEST(MassHaulText, RowsAfterAStepTakeTheSectionAtTheirStation)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    ASSERT_TRUE(c.InsertStep(40, 500, dirFront));
    ASSERT_EQ(c.Bruckner->Count(), 10);
    const std::string text = c.AsciiFileBytes(false, true);
    EXPECT_NE(text.find("40.00,C,1.00,5.00,150.00\r\n40.00,C,1.00,5.00,650.00\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("80.00,E,0.00,0.00,515.00\r\n"), std::string::npos) << text;
}

TEST(MassHaulText, GradeLineVerticesAreThousandsOfCubicMetres)
{
    TBrucknerLine c;
    SetCurve(c, {{0, 0}, {20, -2500}, {40, 1000}});
    c.Bruckner->getpoint(1)->ExtraFlag = true;
    const auto all = c.PolyVertices(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].first, 20);
    EXPECT_EQ(all[1].second, -2.5);
    EXPECT_EQ(c.PolyVertices(false).size(), 2u);
}

}  // namespace
}  // namespace vialtro
