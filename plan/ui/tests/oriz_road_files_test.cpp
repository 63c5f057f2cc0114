// The file menu's road entries on the sample: the current road written as
// KML (its folder opened), a refusal without a current road, a road
// polygon file read into a new, calculated road, and one that gives a
// single vertex leaving no road behind; the widening file out and in.
#include "road/horiz.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/tests/shell_output.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "road/road_hooks.h"
#include "road/road_services.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "graphics/grx.h"
#include "platform/gdal_library.h"

#include <QAction>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OrizRoadFiles : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        SavedHooks = RoadHooks();
        SavedServices = RoadServices();
        SavedFactory = ProjectModelRegistry().Diagrams;
        if (WithDiagrams) {
            // The road sets get their diagrams, and the stations the ground
            // of the current terrain, as in the program.
            RegisterDiagrams(ProjectModelRegistry());
            RoadHooks().GroundHeight = [](TRoad& road, double x, double y, double& z) {
                auto* set = road.Project() ? dynamic_cast<TTerrainSet*>(road.Project()->TerrainSet.get()) : nullptr;
                return set && set->CurrentTerrain && set->CurrentTerrain->GetZFromXY(x, y, z);
            };
        }
        TOrizSampleTest::SetUp();
        Dir = fs::temp_directory_path() / ("oriz_road_files_" + std::to_string(::getpid()));
        fs::create_directories(Dir);
        PreviousBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return Answer;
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
        ProjectModelRegistry().Diagrams = SavedFactory;
        RoadServices() = SavedServices;
        RoadHooks() = SavedHooks;
    }
    // The written file against the committed one of the same name.
    void ExpectGolden(const std::string& Name)
    {
        const fs::path golden = fs::path(VIALTRO_TEST_DATA) / Name;
        const std::string text = ReadFile(Dir / Name);
        ASSERT_FALSE(text.empty()) << Name;
        if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1")
            std::ofstream(golden, std::ios::binary) << text;
        EXPECT_TRUE(text == ReadFile(golden)) << Name << " differs from " << golden;
    }
    bool WithDiagrams = false;
    TRoadHooks SavedHooks;
    TRoadServices SavedServices;
    decltype(ProjectModelRegistry().Diagrams) SavedFactory;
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
    // What a question is answered.
    int Answer = 0;
};

TEST_F(OrizRoadFiles, TheCurrentRoadGoesToAKmlFileAndWithoutOneTheRoadsAreOffered)
{
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(nullptr);
    const size_t roads = Horiz().RoadList.size();
    ASSERT_GT(roads, 1u);
    // With no road picked the roads are offered; the choice given up
    // writes nothing.
    size_t offered = 0;
    Form->SelectRoad = [&](const std::vector<TRoad*>& Roads, bool) -> std::optional<TRoadSelection> {
        offered = Roads.size();
        return std::nullopt;
    };
    Trigger("mi_ExportKML", Dir / "none.kml");
    Form->SelectRoad = nullptr;
    EXPECT_EQ(offered, roads);
    EXPECT_FALSE(fs::exists(Dir / "none.kml"));
    EXPECT_TRUE(Messages.empty());
    Form->Grx()->SetCurrentItem(Horiz().RoadList[0].get());
    // The name the question settled is the name written.
    Trigger("mi_ExportKML", Dir / "first.txt");
    EXPECT_TRUE(fs::exists(Dir / "first.txt"));
    EXPECT_FALSE(fs::exists(Dir / "first.kml"));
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
    // The road's own widenings; those of its junction are the junction's,
    // built again after the file is read.
    const auto own = [&road] {
        return std::count_if(road.DiaplatList.begin(), road.DiaplatList.end(),
                             [](const auto& d) { return d->CreatedBy == nullptr; });
    };
    const auto count = own();
    // Only the widenings of the file's line groups are written.
    int64_t grouped = 0;
    for (const auto& d : road.DiaplatList)
        grouped += std::abs(d->ParID) == 51 || std::abs(d->ParID) == 250 || std::abs(d->ParID) == 101 ||
                   std::abs(d->ParID) == 245;
    ASSERT_GT(grouped, 0);
    Trigger("mi_SaveAsciiDiaplat", Dir / "w.wid");
    ASSERT_TRUE(fs::exists(Dir / "w.wid"));
    Trigger("mi_LoadAsciiDiaplat", Dir / "w.wid");
    EXPECT_EQ(own(), count + grouped);
    const size_t read = road.DiaplatList.size();
    {
        std::ofstream f(Dir / "bad.wid", std::ios::binary);
        f << "100 x 0 0 1 2\r\n";
    }
    Trigger("mi_LoadAsciiDiaplat", Dir / "bad.wid");
    EXPECT_EQ(road.DiaplatList.size(), read);
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().find("bad.wid"), std::string::npos) << Messages.back();
}

// The sample's first road as the files the entries write, against the
// committed files (plan coordinates: a coordinate system that cannot be
// read keeps them).
TEST_F(OrizRoadFiles, TheSampleRoadsWideningKmlAndPolygonFilesAreTheCommittedOnes)
{
    const std::string savedCrs = ProjectCrs;
    ProjectCrs = "none";
    TRoad& road = *Horiz().RoadList.at(0);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    Trigger("mi_SaveAsciiDiaplat", Dir / "sample_road.wid");
    Trigger("mi_ExportKML", Dir / "sample_road.kml");
    ProjectCrs = savedCrs;
    Trigger("mi_SaveAsciiRoad", Dir / "sample_road.xyv");
    Trigger("mi_SaveAsciiRoad", Dir / "sample_road.csv");
    // The sample's curves that the version-3 file cannot hold are named
    // first; unanswered, nothing is written, and a yes writes the file.
    Messages.clear();
    Trigger("mi_SaveAsciiRoadV3", Dir / "sample_road_v3.xyv");
    const std::vector<std::string> unheld = road.ASCIIPolyV3Unheld();
    ASSERT_FALSE(unheld.empty()) << "the sample's curves all fit the version-3 file: the test shows nothing";
    ASSERT_EQ(Messages.size(), 1u);
    for (const std::string& name : unheld)
        EXPECT_NE(Messages[0].find(name), std::string::npos) << name << "\n" << Messages[0];
    EXPECT_FALSE(fs::exists(Dir / "sample_road_v3.xyv"));
    Answer = mrYes;
    Trigger("mi_SaveAsciiRoadV3", Dir / "sample_road_v3.xyv");
    Answer = 0;
    Trigger("mi_SaveAsciiRoadS01", Dir / "sample_road.s01");
    for (const char* name : {"sample_road.wid", "sample_road.kml", "sample_road.xyv", "sample_road.csv",
                             "sample_road_v3.xyv"})
        ExpectGolden(name);
    // The sample road has other curves than clothoids between its ends, or
    // its S01 file is committed too.
    if (fs::exists(Dir / "sample_road.s01")) {
        ExpectGolden("sample_road.s01");
    } else {
        ASSERT_FALSE(Messages.empty());
        EXPECT_NE(Messages.back().find("ΠΨΜΟ"), std::string::npos) << Messages.back();
    }
}

// The sample road's KML as GDAL reads it, with either of its KML drivers:
// one feature a placemark (pavement, shoulders and slopes, each an area
// and its outline as a line), each surface one polygon and no two alike,
// in geographic coordinates near the project; a project system that does
// not fit the road's coordinates writes nothing and says so.
TEST_F(OrizRoadFiles, GdalReadsEachSurfaceOfTheSampleRoadsKmlOnceAsAnArea)
{
    TRoad& road = *Horiz().RoadList.at(0);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    // The program starts GDAL, which transforms the plan coordinates.
    ASSERT_TRUE(platform::LoadGdal());
    const std::string savedCrs = ProjectCrs;
    ProjectCrs = "epsg:2100";
    Trigger("mi_ExportKML", Dir / "road.kml");
    ProjectCrs = savedCrs;
    const std::string kml = ReadFile(Dir / "road.kml");
    ASSERT_FALSE(kml.empty());
    size_t placemarks = 0;
    for (size_t at = kml.find("<Placemark>"); at != std::string::npos; at = kml.find("<Placemark>", at + 1))
        ++placemarks;
    ASSERT_GE(placemarks, 6u);
    for (const char* skip : {"LIBKML", "KML"}) {
        SCOPED_TRACE(skip);
        int status = 0;
        const std::string out = vialtro::testing::Shell(
            "ogrinfo --config GDAL_SKIP " + std::string(skip) + " -ro -al '" + (Dir / "road.kml").string() + "'", status);
        ASSERT_EQ(status, 0) << out;
        EXPECT_NE(out.find("Feature Count: " + std::to_string(placemarks)), std::string::npos) << out.substr(0, 3000);
        size_t polygons = 0, lines = 0;
        std::set<std::string> shapes;
        for (size_t at = out.find("\n  LINESTRING "); at != std::string::npos; at = out.find("\n  LINESTRING ", at + 1))
            ++lines;
        for (size_t at = out.find("\n  POLYGON "); at != std::string::npos; at = out.find("\n  POLYGON ", at + 1)) {
            ++polygons;
            shapes.insert(out.substr(at, out.find('\n', at + 1) - at));
            // Longitude and latitude of the first corner: the sample lies
            // near 23.7 E, 38 N.
            double lon = 0, lat = 0;
            ASSERT_EQ(std::sscanf(out.c_str() + out.find("((", at) + 2, "%lf %lf", &lon, &lat), 2);
            EXPECT_NEAR(lon, 23.7, 0.5);
            EXPECT_NEAR(lat, 38, 0.5);
        }
        EXPECT_EQ(polygons, placemarks / 2);
        EXPECT_EQ(lines, placemarks / 2);
        EXPECT_EQ(shapes.size(), polygons) << "a surface written twice";
    }
    ProjectCrs = "epsg:4258";
    Messages.clear();
    Trigger("mi_ExportKML", Dir / "unfit.kml");
    ProjectCrs = savedCrs;
    EXPECT_FALSE(fs::exists(Dir / "unfit.kml"));
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().find("epsg:4258"), std::string::npos) << Messages.back();
}

// The files of what the road set's diagrams and the terrain give: the
// superelevation pairs and the section-station table.
class OrizRoadDiagramFiles : public OrizRoadFiles {
protected:
    OrizRoadDiagramFiles() { WithDiagrams = true; }
};

TEST_F(OrizRoadDiagramFiles, TheSampleRoadsSuperelevationAndStationFilesAreTheCommittedOnes)
{
    TRoad& road = *Horiz().RoadList.at(0);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    Trigger("mi_SaveDiaplaces", Dir / "sample_road.axs");
    Trigger("mi_SaveAsciiEpiklZevgi", Dir / "sample_road.icl");
    for (const std::string& m : Messages)
        ADD_FAILURE() << m;
    for (const char* name : {"sample_road.axs", "sample_road.icl"})
        ExpectGolden(name);
    // What was written reads back into the same diagrams.
    const std::string icl = ReadFile(Dir / "sample_road.icl");
    Trigger("mi_LoadAsciiEpiklZevgi", Dir / "sample_road.icl");
    EXPECT_FALSE(road.AutoCalcEpikl);
    Trigger("mi_SaveAsciiEpiklZevgi", Dir / "again.icl");
    EXPECT_EQ(ReadFile(Dir / "again.icl"), icl);
}

// Stations from a ground-by-section file through its two entries: the
// second also gives the terrain its points; an uncalculated road is refused.
TEST_F(OrizRoadFiles, StationsAndGroundPointsComeFromAGroundFileOfTheCurrentRoad)
{
    TRoad& road = *Horiz().RoadList.at(0);
    ASSERT_TRUE(road.Calculated);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    const size_t count = road.DiaPlaceList.size();
    {
        std::ofstream f(Dir / "g.grd", std::ios::binary);
        f << "ground\r\n*\r\nG1 " << road.StartKilometer() + 12.5 << "\r\n-4 300.5\r\n4 301\r\n*\r\n";
    }
    Trigger("mi_LoadXthFromGrd", Dir / "g.grd");
    ASSERT_EQ(road.DiaPlaceList.size(), count + 1);
    bool found = false;
    for (const auto& d : road.DiaPlaceList)
        found = found || (d->Name == "G1" && std::abs(d->KiloPos - 12.5) < 1e-9);
    EXPECT_TRUE(found);
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    {
        std::ofstream f(Dir / "g2.grd", std::ios::binary);
        f << "ground\r\n*\r\nG2 " << road.StartKilometer() + 17.5 << "\r\n-4 300.5\r\n4 301\r\n*\r\n";
    }
    Trigger("mi_LoadAsciiAcs", Dir / "g2.grd");
    EXPECT_EQ(road.DiaPlaceList.size(), count + 2);
    road.Calculated = false;
    Trigger("mi_LoadXthFromGrd", Dir / "g.grd");
    EXPECT_EQ(road.DiaPlaceList.size(), count + 2);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), TranslateText("Ο δρόμος πρέπει να είναι υπολογισμένος."));
}

// An S01 file makes a new road computed and shown whole, as a road
// polygon file does: its stations run from the file's start chainage, the
// view holds it, and its ends have no curve, as the file gives them (a road
// polygon file written from it says so); one vertex leaves none.
TEST_F(OrizRoadFiles, AnS01FileMakesANewComputedRoadInViewWithItsEndsAsTheFileGivesThem)
{
    const size_t roads = Horiz().RoadList.size();
    {
        std::ofstream f(Dir / "road.s01", std::ios::binary);
        f << "2000\r\n1000 1000 A\r\n1400 1000 300 60 1 60 1 B\r\n1700 1300 C\r\n";
    }
    Trigger("mi_LoadRoadS01", Dir / "road.s01");
    ASSERT_EQ(Horiz().RoadList.size(), roads + 1);
    TRoad& road = *Horiz().RoadList.back();
    EXPECT_EQ(road.PICount(), 3);
    EXPECT_DOUBLE_EQ(road.StartKilometer(), 2000);
    EXPECT_TRUE(road.Calculated);
    // Stations along the road, not all 0.
    EXPECT_GT(road.iPI(1)->KKiloPos, 300);
    EXPECT_GT(road.iPI(2)->KKiloPos, road.iPI(1)->KKiloPos);
    // The view shows the road: its box within the view's, which it fills.
    double left = 0, right = 0, bottom = 0, top = 0;
    Form->Grx()->GetExtents(left, right, bottom, top);
    EXPECT_LE(left, road.GetminX() + 1e-6);
    EXPECT_GE(right, road.GetmaxX() - 1e-6);
    EXPECT_LE(bottom, road.GetminY() + 1e-6);
    EXPECT_GE(top, road.GetmaxY() - 1e-6);
    EXPECT_LT(std::min(right - left, top - bottom), 3 * std::max(road.GetmaxX() - road.GetminX(),
                                                                 road.GetmaxY() - road.GetminY()));
    EXPECT_GT(road.GetmaxX() - road.GetminX(), 600) << "a box about the road";
    EXPECT_EQ(road.iPI(0)->KorType, KorNone);
    EXPECT_EQ(road.iPI(2)->KorType, KorNone);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    Trigger("mi_SaveAsciiRoad", Dir / "again.xyv");
    const std::string again = ReadFile(Dir / "again.xyv");
    EXPECT_NE(again.find("\r\n0,A,1000.000,1000.000,\r\n"), std::string::npos) << again;
    EXPECT_NE(again.find("\r\n0,C,1700.000,1300.000,\r\n"), std::string::npos) << again;
    {
        std::ofstream f(Dir / "one.s01", std::ios::binary);
        f << "0\r\n1000 1000 A\r\n";
    }
    Trigger("mi_LoadRoadS01", Dir / "one.s01");
    EXPECT_EQ(Horiz().RoadList.size(), roads + 1);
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

// Every road file the export menu writes reads back through the import
// entry for it: the polygon files (the road polygon file, its CSV form, the
// version-3 layout, S01) into a new road of the same vertices; the road's
// data files (superelevation in its three forms, widenings, the station
// table in both layouts) into a copy of the road made from a polygon file,
// which then writes the same superelevation and widening files and holds
// the same stations.
TEST_F(OrizRoadDiagramFiles, EveryRoadFileTheExportMenuWritesReadsBackThroughItsImportEntry)
{
    TRoad& road = *Horiz().RoadList.at(0);
    const auto choose = [this](TRoad& r) {
        Form->Grx()->ClearSelected();
        Form->Grx()->SetCurrentItem(&r);
    };
    enum { Kinds, Places };
    static constexpr struct {
        const char* Export;
        const char* Import;
        const char* File;
        int Holds;
    } polygons[] = {{"mi_SaveAsciiRoad", "mi_LoadAsciiRoad", "road.xyv", Kinds},
                    {"mi_SaveAsciiRoad", "mi_LoadAsciiRoad", "road.csv", Kinds},
                    {"mi_SaveAsciiRoadV3", "mi_LoadAsciiRoad", "road_v3.xyv", Places},
                    {"mi_SaveAsciiRoadS01", "mi_LoadRoadS01", "road.s01", Places}};
    std::vector<TRoad*> copies;
    // The version-3 export asks before it writes curves it cannot hold.
    Answer = mrYes;
    for (const auto& p : polygons) {
        SCOPED_TRACE(p.File);
        choose(road);
        Trigger(p.Export, Dir / p.File);
        ASSERT_TRUE(fs::exists(Dir / p.File)) << ::testing::PrintToString(Messages);
        const size_t roads = Horiz().RoadList.size();
        Trigger(p.Import, Dir / p.File);
        ASSERT_EQ(Horiz().RoadList.size(), roads + 1) << ::testing::PrintToString(Messages);
        TRoad& back = *Horiz().RoadList.back();
        ASSERT_EQ(back.PICount(), road.PICount());
        for (int i = 0; i < road.PICount(); ++i) {
            EXPECT_EQ(back.iPI(i)->TopLabel, road.iPI(i)->TopLabel) << i;
            EXPECT_NEAR(back.iPI(i)->X, road.iPI(i)->X, 1e-3) << i;
            EXPECT_NEAR(back.iPI(i)->Y, road.iPI(i)->Y, 1e-3) << i;
            if (p.Holds == Kinds) {
                EXPECT_EQ(back.iPI(i)->KorType, road.iPI(i)->KorType) << i;
            }
        }
        copies.push_back(&back);
    }
    // The road's data go to the copy read from its polygon file, the
    // stations of each layout to a copy of their own (the polygon file's
    // imports are computed roads).
    ASSERT_GE(copies.size(), 2u);
    copies.resize(2);
    for (TRoad* c : copies) {
        ASSERT_TRUE(c->Calculated);
        ASSERT_NE(c->GetRoadSet(), nullptr);
        c->GetRoadSet()->Options.StartKilometer = road.StartKilometer();
        c->Calculate(true);
    }

    static constexpr struct {
        const char* Export;
        const char* Import;
        const char* File;
    } data[] = {{"mi_SaveAsciiEpiklZevgi", "mi_LoadAsciiEpiklZevgi", "both.icl"},
                {"mi_SaveAsciiEpiklAristera", "mi_LoadAsciiEpiklLeft", "left.csv"},
                {"mi_SaveAsciiEpiklDeksia", "mi_LoadAsciiEpiklRight", "right.csv"},
                {"mi_SaveAsciiDiaplat", "mi_LoadAsciiDiaplat", "widenings.wid"},
                {"mi_SaveDiaplaces", "mi_LoadXthFromDiaplaces", "stations.axs"},
                {"mi_SaveDiaplaces", "mi_LoadXthFromDiaplaces", "stations.csv"}};
    ASSERT_FALSE(road.DiaPlaceList.empty());
    for (const auto& d : data) {
        SCOPED_TRACE(d.File);
        Messages.clear();
        choose(road);
        Trigger(d.Export, Dir / d.File);
        ASSERT_TRUE(fs::exists(Dir / d.File)) << ::testing::PrintToString(Messages);
        const bool stations = std::string(d.File).starts_with("stations.");
        TRoad* copy = copies[stations && std::string(d.File).ends_with(".csv") ? 1 : 0];
        if (stations) {
            ASSERT_TRUE(copy->DiaPlaceList.empty());
        }
        choose(*copy);
        Trigger(d.Import, Dir / d.File);
        EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
        if (stations) {
            // Each of the road's stations, by name and station, on the copy.
            EXPECT_EQ(copy->DiaPlaceList.size(), road.DiaPlaceList.size());
            for (const auto& s : road.DiaPlaceList) {
                bool found = false;
                for (const auto& c : copy->DiaPlaceList)
                    found = found || (c->Name == s->Name && std::abs(c->KiloPos - s->KiloPos) < 1e-3);
                EXPECT_TRUE(found) << s->Name << " at " << s->KiloPos;
            }
            continue;
        }
        Trigger(d.Export, Dir / ("again_" + std::string(d.File)));
        EXPECT_EQ(ReadFile(Dir / ("again_" + std::string(d.File))), ReadFile(Dir / d.File));
    }
}

// Both S01 entries show and work whatever the program's language.
TEST_F(OrizRoadFiles, TheS01ImportAndExportShowInEveryLanguage)
{
    const bool loaded = TranslationsLoaded();
    ASSERT_TRUE(LoadTranslations(fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                                 "resources" / "i18n" / "i18n.txt"));
    for (const char* language : {"EL", "EN"}) {
        SCOPED_TRACE(language);
        SetTranslationLanguages("EL", language);
        TearDown();
        SetUp();
        for (const char* name : {"mi_LoadRoadS01", "mi_SaveAsciiRoadS01"}) {
            QAction* a = Form->Command(name);
            ASSERT_NE(a, nullptr) << name;
            EXPECT_TRUE(a->isVisible()) << name;
            EXPECT_TRUE(a->isEnabled()) << name;
            if (std::string(language) == "EN") {
                EXPECT_EQ(a->text().toStdString().find_first_of("\xCE\xCF"), std::string::npos)
                    << a->text().toStdString();
            }
        }
    }
    SetTranslationLanguages("EL", "EL");
    if (!loaded)
        FreeTranslations();
}

}  // namespace
