// The user's print defaults of a profile in its ini file: which file is
// read, which sections are written, how far counts of the file are trusted
// and that a damaged value cannot break the layout.
#include "profile/print/print_defaults.h"

#include "core/my_ini_file.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace vialtro;

namespace {

// An ini object writes itself back when released: every one of these tests
// writes into this file of the temporary folder, removed after each test.
std::filesystem::path Scratch()
{
    // The process id keeps test processes that run at the same time apart. Within one process the
    // path is the same for every call, so the tests of the fixture share one file.
    return std::filesystem::temp_directory_path() / ("vialtro_prn_scratch_" + std::to_string(getpid()) + ".ini");
}

// A profile with its print job, built fresh for each test and starting without the lines that
// Lines() adds.
struct TDefaultsFixture : ::testing::Test {
    TDefaultsFixture()
    {
        // Must come before the profile is built: Job() relies on Printing being a TLEktyp.
        RegisterProfilePrintJob();
        Lse = std::make_unique<TLse>();
    }
    ~TDefaultsFixture() override
    {
        // The hook is static and would outlive the test. The body of the destructor runs before
        // the members are destroyed, so Lse still exists here.
        TLse::NewPrintJob = nullptr;
        std::error_code ec;
        // With the error code a failed removal does not throw, which in a destructor would end the
        // whole test run.
        std::filesystem::remove(Scratch(), ec);
    }
    // The cast is to a reference, so a Printing of another type throws std::bad_cast instead of
    // giving null.
    TLEktyp& Job() const { return dynamic_cast<TLEktyp&>(Lse->Printing); }
    void Lines(int grounds, int grades) const
    {
        for (int i = 0; i < grounds; ++i)
            Lse->NewMLine()->Props.Name = "ground " + std::to_string(i);
        for (int i = 0; i < grades; ++i)
            Lse->NewPLine()->CurveProps.Name = "grade " + std::to_string(i);
    }
    std::unique_ptr<TLse> Lse;
};

// The defaults of a job as ini text. The text is taken before the local ini is released, so the
// result does not depend on the scratch file.
std::string Saved(const TLEktyp& job)
{
    TMyIniFile ini(Scratch(), "");
    SaveLsePrintDefaults(job, ini);
    return ini.Text();
}

TEST_F(TDefaultsFixture, TwoGradeLinesSaveTenIndexedSectionsAndTheCurrentOnesFive)
{
    Lines(1, 2);
    Lse->SetCurrentPoly(1);
    Lse->PLines[1]->SlopeProps.AxisName = "second slope";
    TMyIniFile ini(Scratch(), "");
    SaveLsePrintDefaults(Job(), ini);
    // Five names for each of two lines give the ten sections, numbered from 0.
    for (const char* name : {"TangentLine", "RedLine", "Slope", "TangentSlope", "RealLength"})
        for (int i : {0, 1})
            EXPECT_TRUE(ini.SectionExists(std::string(name) + " " + std::to_string(i))) << name << i;
    EXPECT_FALSE(ini.SectionExists("TangentLine 2"));
    for (const char* name : {"PLine", "RedLine", "Slope", "TangentSlope", "RealLength"})
        EXPECT_TRUE(ini.SectionExists(name)) << name;
    EXPECT_EQ(ini.ReadString("Slope", "AxisName", ""), "second slope");
    // The fallback of -1 tells a missing key from a stored count.
    EXPECT_EQ(ini.ReadInteger("LsePrintOptions", "TangentLinesCount", -1), 2);
    EXPECT_EQ(ini.ReadInteger("LsePrintOptions", "TerrainLinesCount", -1), 1);
    EXPECT_TRUE(ini.SectionExists("Mandatory Points"));
    EXPECT_TRUE(ini.SectionExists("Structures"));
    EXPECT_TRUE(ini.SectionExists("General elements 0"));
    EXPECT_TRUE(ini.SectionExists("Default axis 0"));
}

TEST_F(TDefaultsFixture, DefaultsOfThreeGroundLinesReadOnlyTheLinesTheProfileHas)
{
    Lines(3, 0);
    // The colours 100, 101 and 102 mark the lines, so a shifted index would show.
    for (int i = 0; i < 3; ++i)
        Lse->MLines[i]->Props.Color = 100 + i;
    std::string text = Saved(Job());

    auto other = std::make_unique<TLse>();
    auto& job = dynamic_cast<TLEktyp&>(other->Printing);
    other->NewMLine();
    other->NewMLine();
    TMyIniFile ini(Scratch(), text);
    ASSERT_TRUE(LoadLsePrintDefaults(job, ini));
    // The third stored line must not add one to a profile of two. Being an ASSERT, it also guards
    // the indexing below.
    ASSERT_EQ(other->MLines.Count(), 2);
    EXPECT_EQ(other->MLines[0]->Props.Color, 100);
    EXPECT_EQ(other->MLines[1]->Props.Color, 101);
}

TEST_F(TDefaultsFixture, MissingOptionsSectionChangesNothing)
{
    Job().PrintScaleX = 500;
    TMyIniFile ini(Scratch(), "[General elements 0]\nCode=3\nColor=7\n");
    EXPECT_FALSE(LoadLsePrintDefaults(Job(), ini));
    EXPECT_EQ(Job().PrintScaleX, 500);
    // The section of the page item is present and well formed, yet without the options section it
    // is not applied.
    EXPECT_NE(Job().DefPrints.ByCode(3)->Color, 7);
}

TEST_F(TDefaultsFixture, PageItemOfUnknownCodeChangesNoStyle)
{
    // Comparing the whole saved text covers every style that is written, not just the one a wrong
    // match might hit.
    std::string before = Saved(Job());
    TMyIniFile ini(Scratch(),
                   "[LsePrintOptions]\nCountDefPrints=1\n[General elements 0]\nCode=9999\nColor=7\nName=x\n");
    ASSERT_TRUE(LoadLsePrintDefaults(Job(), ini));
    EXPECT_EQ(Saved(Job()), before);
}

TEST_F(TDefaultsFixture, PageItemAndBandStylesGoToTheStyleOfTheSameCode)
{
    // The band is item 1 of the job but section 0 of the file, so matching by position would
    // rename the wrong one.
    int code = Job().DefAxes.GetItem(1)->code;
    std::string text = "[LsePrintOptions]\nScaleX=2000\nScaleY=200\nCountDefPrints=1\nCountDefAxes=1\n"
                       "[General elements 0]\nCode=3\nColor=77\n[Default axis 0]\nCode=" +
                       std::to_string(code) + "\nAxisName=renamed\n";
    TMyIniFile ini(Scratch(), text);
    ASSERT_TRUE(LoadLsePrintDefaults(Job(), ini));
    EXPECT_EQ(Job().DefPrints.ByCode(3)->Color, 77);
    EXPECT_EQ(Job().DefAxes.ByCode(code)->AxisName, "renamed");
    EXPECT_EQ(Job().PrintScaleX, 2000);
    EXPECT_EQ(Job().PrintScaleY, 200);
}

// The layout divides by the scales: a zero, negative, huge or unreadable
// scale in the file keeps the scale the profile has.
TEST_F(TDefaultsFixture, ScaleBelowOneInTheFileKeepsTheCurrentScale)
{
    // 0.2 is positive but still below one, and the load as a whole succeeds for each value.
    for (const char* value : {"0", "-5", "0.2", "1e30", "nan", "abc"}) {
        // Set again on each pass, so one accepted value cannot spoil the checks of the next.
        Job().PrintScaleX = 1000;
        Job().PrintScaleY = 100;
        TMyIniFile ini(Scratch(),
                       std::string("[LsePrintOptions]\nScaleX=") + value + "\nScaleY=" + value + "\n");
        ASSERT_TRUE(LoadLsePrintDefaults(Job(), ini));
        EXPECT_EQ(Job().PrintScaleX, 1000) << value;
        EXPECT_EQ(Job().PrintScaleY, 100) << value;
    }
    EXPECT_FALSE(PrintScaleAccepted(0));
    EXPECT_TRUE(PrintScaleAccepted(1));
}

// Counts larger than the sections in the file read only what is there.
TEST_F(TDefaultsFixture, CountsBeyondTheSectionsOfTheFileReadWhatExists)
{
    TMyIniFile ini(Scratch(), "[LsePrintOptions]\nCountDefPrints=2000000000\nCountDefAxes=-4\n"
                                 "[General elements 0]\nCode=3\nColor=55\n");
    ASSERT_TRUE(LoadLsePrintDefaults(Job(), ini));
    EXPECT_EQ(Job().DefPrints.ByCode(3)->Color, 55);
}

TEST(LsePrintDefaultsFile, OlderFileIsReadOnlyWhenTheNewOneIsAbsent)
{
    auto dir = std::filesystem::temp_directory_path() / ("vialtro_prn_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(LsePrintDefaultsToRead(dir).filename(), "PelvoPrn.ini");
    // The temporary stream closes at the end of the statement, so the file exists before the next
    // check.
    std::ofstream(dir / "PelvoPrn.ini") << "[LsePrintOptions]\n";
    EXPECT_EQ(LsePrintDefaultsToRead(dir).filename(), "PelvoPrn.ini");
    std::ofstream(dir / "VialtroPrn.ini") << "[LsePrintOptions]\n";
    // With both files present the newer name wins.
    EXPECT_EQ(LsePrintDefaultsToRead(dir).filename(), "VialtroPrn.ini");
    EXPECT_EQ(LsePrintDefaultsToWrite(dir).filename(), "VialtroPrn.ini");
    std::filesystem::remove_all(dir);
}

}  // namespace
