// The file menu's road entries on the sample: the current road written as
// KML (its folder opened), a refusal without a current road, a road
// polygon file read into a new, calculated road, and one that gives a
// single vertex leaving no road behind; the widening file out and in.
// The road headers come before Qt's.
#include "road/horiz.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "graphics/grx.h"

#include <QAction>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

class OrizRoadFiles : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Dir = fs::temp_directory_path() / ("oriz_road_files_" + std::to_string(::getpid()));
        fs::create_directories(Dir);
        PreviousBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 0;
        });
        PreviousOpen = SetOpenHandler([this](const std::string& t) {
            Opened.push_back(t);
            return true;
        });
    }
    void TearDown() override
    {
        SetOpenHandler(PreviousOpen);
        SetMessageBoxHandler(PreviousBox);
        fs::remove_all(Dir);
        TOrizSampleTest::TearDown();
    }
    void Trigger(const char* Name, const fs::path& File)
    {
        Form->ChooseFile = [File](bool, const std::string&, const std::string&) { return File.string(); };
        QAction* a = Form->Command(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
        Form->ChooseFile = nullptr;
    }
    fs::path Dir;
    TMessageBoxHandler PreviousBox;
    TOpenHandler PreviousOpen;
    std::vector<std::string> Messages, Opened;
};

TEST_F(OrizRoadFiles, TheCurrentRoadGoesToAKmlFileAndWithoutOneNothingIsWritten)
{
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(nullptr);
    const size_t roads = Horiz().RoadList.size();
    ASSERT_GT(roads, 1u);
    Trigger("mi_ExportKML", Dir / "none.kml");
    EXPECT_FALSE(fs::exists(Dir / "none.kml"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], TranslateText("Πρέπει να επιλέξετε ένα δρόμο."));
    Form->Grx()->SetCurrentItem(Horiz().RoadList[0].get());
    Trigger("mi_ExportKML", Dir / "first.txt");
    EXPECT_TRUE(fs::exists(Dir / "first.kml"));
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(fs::path(Opened[0]), fs::absolute(Dir));
}

TEST_F(OrizRoadFiles, APolygonFileMakesACalculatedRoadAndOneVertexLeavesNone)
{
    const size_t roads = Horiz().RoadList.size();
    {
        std::ofstream f(Dir / "road.xyv", std::ios::binary);
        f << "0,A,1000,1000,\r\n1,B,1400,1000,60,300,60\r\n0,C,1700,1300,\r\n";
    }
    Trigger("mi_LoadAsciiRoad", Dir / "road.xyv");
    ASSERT_EQ(Horiz().RoadList.size(), roads + 1);
    TRoad& road = *Horiz().RoadList.back();
    EXPECT_EQ(road.PICount(), 3);
    EXPECT_TRUE(road.Calculated);
    {
        std::ofstream f(Dir / "one.xyv", std::ios::binary);
        f << "0,A,1000,1000,\r\n";
    }
    Trigger("mi_LoadAsciiRoad", Dir / "one.xyv");
    EXPECT_EQ(Horiz().RoadList.size(), roads + 1);
}

// The widenings go out and come back through the two entries; a refused
// file says so and adds nothing.
TEST_F(OrizRoadFiles, WideningsAreWrittenAndReadBackAndABadFileAddsNothing)
{
    TRoad& road = *Horiz().RoadList.at(0);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    road.NewDiaplat(51, 100, 1.5, 40, 0, 0, 2, nullptr);
    road.DiaplatChanged();
    const size_t count = road.DiaplatList.size();
    // Only the widenings of the file's line groups are written.
    size_t grouped = 0;
    for (const auto& d : road.DiaplatList)
        grouped += std::abs(d->ParID) == 51 || std::abs(d->ParID) == 250 || std::abs(d->ParID) == 101 ||
                   std::abs(d->ParID) == 245;
    ASSERT_GT(grouped, 0u);
    Trigger("mi_SaveAsciiDiaplat", Dir / "w.wid");
    ASSERT_TRUE(fs::exists(Dir / "w.wid"));
    Trigger("mi_LoadAsciiDiaplat", Dir / "w.wid");
    EXPECT_EQ(road.DiaplatList.size(), count + grouped);
    {
        std::ofstream f(Dir / "bad.wid", std::ios::binary);
        f << "100 x 0 0 1 2\r\n";
    }
    Trigger("mi_LoadAsciiDiaplat", Dir / "bad.wid");
    EXPECT_EQ(road.DiaplatList.size(), count + grouped);
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().find("bad.wid"), std::string::npos) << Messages.back();
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample's first road as the files the entries write, against the
// committed files (plan coordinates: a coordinate system that cannot be
// read keeps them).
TEST_F(OrizRoadFiles, TheSampleRoadsWideningAndKmlFilesAreTheCommittedOnes)
{
    const std::string savedCrs = ProjectCrs;
    ProjectCrs = "none";
    TRoad& road = *Horiz().RoadList.at(0);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    Trigger("mi_SaveAsciiDiaplat", Dir / "sample_road.wid");
    Trigger("mi_ExportKML", Dir / "sample_road.kml");
    ProjectCrs = savedCrs;
    for (const char* name : {"sample_road.wid", "sample_road.kml"}) {
        const fs::path golden = fs::path(VIALTRO_TEST_DATA) / name;
        const std::string text = ReadFile(Dir / name);
        ASSERT_FALSE(text.empty()) << name;
        if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1")
            std::ofstream(golden, std::ios::binary) << text;
        EXPECT_TRUE(text == ReadFile(golden)) << name << " differs from " << golden;
    }
}

// Stations from a section-station table through the import entry.
TEST_F(OrizRoadFiles, StationsComeFromASectionTableOfTheCurrentRoad)
{
    TRoad& road = *Horiz().RoadList.at(0);
    ASSERT_TRUE(road.Calculated);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    const size_t count = road.DiaPlaceList.size();
    {
        std::ofstream f(Dir / "s.csv", std::ios::binary);
        f << "#name;chainage\r\nNEW1;" << road.StartKilometer() + 12.5 << ";\r\n";
    }
    Trigger("mi_LoadXthFromDiaplaces", Dir / "s.csv");
    ASSERT_EQ(road.DiaPlaceList.size(), count + 1);
    bool found = false;
    for (const auto& d : road.DiaPlaceList)
        found = found || (d->Name == "NEW1" && std::abs(d->KiloPos - 12.5) < 1e-9);
    EXPECT_TRUE(found);
}

}  // namespace
