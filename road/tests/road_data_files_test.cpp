// The superelevation file (both diagrams, or one in CSV), the ground-by-
// section file (stations and terrain points) and the section-station table
// written: what is written reads back, a missing diagram is said and the
// rest written, the end of the road takes a station just past it, the table
// keeps its columns, and a bad row changes nothing and names file and line.
#include "core/codepage.h"
#include "core/error.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/plan_test_project.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// A road set's diagrams by code, read and written as the diagram model does.
class TDiagramsByCode : public TRoadSetDiagrams, public IRoadSetDiagramsRead, public IRoadSetDiagramsWrite {
public:
    TDiagramsByCode() : TRoadSetDiagrams(nullptr) {}
    void SetRoadSetId(int32_t) override {}
    void Clear() override { Points.clear(); }
    void Load(TKesFile&, const std::string&) override {}
    void Save(TKesFile&, const std::string&) override {}
    // A diagram emptied by ResetDiagram still has its entry in the map and so still counts as
    // present.
    bool HasDiagram(int32_t Code) const override { return Points.count(Code) > 0; }
    std::vector<TRealPoint> DiagramPoints(int32_t Code) const override
    {
        const auto it = Points.find(Code);
        return it == Points.end() ? std::vector<TRealPoint>{} : it->second;
    }
    // Interpolates linearly between the points around the station and answers -98765 when there is
    // no value. With points (0, 100) and (500, 110), station 125.5 gives 100 + 10 * 125.5 / 500 =
    // 102.51.
    double ValueAt(int32_t Code, double Station) const override
    {
        const auto it = Points.find(Code);
        if (it == Points.end() || it->second.size() < 2)
            return -98765;
        const auto& p = it->second;
        // Takes the first segment that ends at or after the station, so the points must lie in
        // rising order. A station before the first point continues the first segment backwards;
        // one past the last point falls through to -98765.
        for (size_t i = 1; i < p.size(); ++i)
            if (Station <= p[i].xi)
                return p[i - 1].yi + (p[i].yi - p[i - 1].yi) * (Station - p[i - 1].xi) / (p[i].xi - p[i - 1].xi);
        return -98765;
    }
    void ResetDiagram(int Code, const std::string& Name) override
    {
        // Indexing the map makes the entry if the code is new, so a reset both creates and empties
        // a diagram.
        Points[Code].clear();
        Names[Code] = Name;
    }
    void AddDiagramPoint(int Code, double x, double y, double) override { Points[Code].push_back({x, y}); }
    std::map<int, std::vector<TRealPoint>> Points;
    std::map<int, std::string> Names;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return nullptr; }
};

// A straight road from (0, 0) to (500, 0) whose set starts at 1000, with
// diagrams by code; the hooks and services it uses are put back after.
struct TFilesRoad {
    test_plan::TPlanProject P;
    // The hooks and the service are global. These initializers save them before the constructor's
    // body puts its own in place.
    TRoadHooks SavedHooks = RoadHooks();
    std::function<bool(TProject&, const std::vector<TRoadGroundPoint>&)> SavedAdd = RoadServices().AddTerrainPoints;
    TRoad* Road = nullptr;
    // The road set owns the object; this pointer just gives the tests access to its points.
    TDiagramsByCode* Diagrams = nullptr;
    int EpiklCalls = 0;
    std::vector<TRoadGroundPoint> Ground;
    TFilesRoad()
    {
        Road = P.Plan().NewRoad(true);
        test_road::PlainLineOptions(*Road);
        for (double x : {0.0, 500.0}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x;
            pi->Y = 0;
            pi->TopLabel = x ? "B" : "A";
        }
        Road->Calculate(true);
        // File chainages are 1000 higher than the road's own: 1100 in a file is KiloPos 100.
        Road->GetRoadSet()->Options.StartKilometer = 1000;
        auto diagrams = std::make_unique<TDiagramsByCode>();
        // The pointer has to be taken before the move, which leaves the unique_ptr empty.
        Diagrams = diagrams.get();
        Road->GetRoadSet()->Diagrammata = std::move(diagrams);
        // This lambda and the next capture the fixture, so they must not outlive it; the
        // destructor takes them out again.
        RoadHooks().CalcDiaplacesEpikl = [this](TRoad&) { ++EpiklCalls; };
        RoadServices().AddTerrainPoints = [this](TProject&, const std::vector<TRoadGroundPoint>& g) {
            Ground.insert(Ground.end(), g.begin(), g.end());
            return true;
        };
    }
    ~TFilesRoad()
    {
        // Fixtures that overlap must end in reverse order, as locals do: a second one saves the
        // first one's lambdas and gives them back when it goes.
        RoadHooks() = SavedHooks;
        RoadServices().AddTerrainPoints = SavedAdd;
    }
};

std::string ReadAll(const std::filesystem::path& file)
{
    // Read in binary so that the \r\n endings can be compared as they stand in the file.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(SuperelevationFile, BothDiagramsOrOneInCsvReadBackAndTheRoadStopsComputingItsOwn)
{
    const std::string sep(1, CsvSeparator);
    // LeftRight 0 means both diagrams, 1 the left one with code -4, 2 the right one with code 4.
    // Csv sets the row format, and CsvName tells the reader whether the file's name ends in
    // ".csv".
    struct TCase {
        bool Csv;
        int LeftRight;
        bool CsvName;
        std::vector<int> Codes;
    } cases[] = {{false, 0, false, {-4, 4}}, {true, 1, true, {-4}}, {true, 2, true, {4}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.LeftRight);
        TFilesRoad r;
        // Diagram stations count from the road's start, so 250.25 is written as 1250.250. With
        // both diagrams in one file, a "0 0" row parts the left block from the right one.
        r.Diagrams->Points[-4] = {{0, -2.5}, {100, -2.5}, {250.25, 3}};
        r.Diagrams->Points[4] = {{0, 2.5}, {100, 2.5}, {250.25, -3}};
        std::vector<std::string> missing;
        const std::string text = r.Road->AsciiEpiklText(c.Csv, c.LeftRight, missing);
        EXPECT_TRUE(missing.empty());
        if (c.LeftRight == 0)
            EXPECT_EQ(text, "1000.000 -2.500\r\n1100.000 -2.500\r\n1250.250 3.000\r\n0 0\r\n"
                            "1000.000 2.500\r\n1100.000 2.500\r\n1250.250 -3.000\r\n");
        else
            EXPECT_EQ(text.substr(0, text.find("\r\n")), "1000.000" + sep + (c.LeftRight == 1 ? "-2.500" : "2.500"));
        // Kept as a copy, since the diagrams are cleared before the text is read back.
        const auto written = r.Diagrams->Points;
        r.Diagrams->Points.clear();
        // Switched on first, so that finding it off later shows the load did it: values from a
        // file must not be overwritten by computed ones.
        r.Road->AutoCalcEpikl = true;
        r.Road->LoadFromAsciiEpiklText(text, c.CsvName, c.Csv, c.LeftRight, "s.icl");
        for (const int code : c.Codes) {
            // Indexing would make an empty entry for a missing code, so the size check also
            // catches a diagram that was not read.
            ASSERT_EQ(r.Diagrams->Points[code].size(), 3u) << code;
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(r.Diagrams->Points[code][i].xi, written.at(code)[i].xi, 1e-9);
                EXPECT_NEAR(r.Diagrams->Points[code][i].yi, written.at(code)[i].yi, 1e-9);
            }
        }
        // One entry for each code asked for, so reading one side does not create the other.
        EXPECT_EQ(r.Diagrams->Points.size(), c.Codes.size());
        EXPECT_EQ(r.Diagrams->Names[c.Codes[0]],
                  c.Codes[0] < 0 ? "Διάγραμμα επικλίσεων αριστερά" : "Διάγραμμα επικλίσεων δεξιά");
        EXPECT_FALSE(r.Road->AutoCalcEpikl);
        EXPECT_EQ(r.EpiklCalls, 1);
        if (c.Csv) {
            // Under a name without ".csv" the fields are not split.
            r.Road->LoadFromAsciiEpiklText(text, false, c.Csv, c.LeftRight, "s.txt");
            // The diagram held three points from the load before. That it is now empty shows that
            // the load resets it even when no row yields a point.
            EXPECT_TRUE(r.Diagrams->Points[c.Codes[0]].empty());
        }
    }
}

TEST(SuperelevationFile, AMissingDiagramIsSaidAndTheRestWrittenAndWithoutBothNoFileIsMade)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vialtro_epikl_test";
    std::filesystem::create_directories(dir);
    TFilesRoad r;
    r.Diagrams->Points[-4] = {{0, -2.5}, {500, -2.5}};
    const std::filesystem::path file = dir / "road.icl";
    r.Road->SaveToAsciiEpikl(file.string(), false, 0);
    // The "0 0" row is written even though no right block follows, so the rows before it still
    // count as the left diagram.
    EXPECT_EQ(ReadAll(file), "1000.000 -2.500\r\n1500.000 -2.500\r\n0 0\r\n");
    ASSERT_EQ(r.P.Boxes.size(), 1u);
    EXPECT_NE(r.P.Boxes[0].find("Διάγραμμα επικλίσεων δεξιά"), std::string::npos) << r.P.Boxes[0];
    const std::filesystem::path none = dir / "none.icl";
    // Here just the right diagram is asked for, and it is missing, so nothing is left to write.
    // The error has to come before the file is opened, or an empty file would stay.
    EXPECT_THROW(r.Road->SaveToAsciiEpikl(none.string(), false, 2), EVialtroError);
    EXPECT_FALSE(std::filesystem::exists(none));
    std::filesystem::remove_all(dir);
}

TEST(SuperelevationFile, ABadRowChangesNoDiagramAndNamesTheFileAndLine)
{
    const struct {
        const char* What;
        const char* Text;
        const char* Says;
    } cases[] = {
        {"no number", "1000 2\r\n1100 x2\r\n", " 2: "},
        {"nan", "1000 2\r\n# c\r\n1100 nan\r\n", " 3: "},
        {"infinity", "1000 inf\r\n", " 1: "},
        {"chainages going back", "1000 2\r\n1200 2\r\n1100 3\r\n", " 3: "},
        {"in the right block", "1000 2\r\n0 0\r\n1000 3\r\n1e400 3\r\n", " 4: "},
        {"byte-order mark", "\xEF\xBB\xBF" "1000 2\r\n", " 1: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TFilesRoad r;
        // An old diagram with one point, to show that a refused file does not reset it.
        r.Diagrams->Points[-4] = {{0, -1}};
        try {
            r.Road->LoadFromAsciiEpiklText(c.Text, false, false, 0, "bad.icl");
            ADD_FAILURE() << "read";
        } catch (const EVialtroError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.icl"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
        }
        // Good rows before the bad one must not show up either, so the diagrams may be touched
        // only after the whole text has passed.
        EXPECT_EQ(r.Diagrams->Points.size(), 1u);
        EXPECT_EQ(r.Diagrams->Points[-4].size(), 1u);
        EXPECT_TRUE(r.Road->AutoCalcEpikl);
    }
}

TEST(GroundFile, StationsTakeTheirNamesTheEndTakesOneJustPastItAndPointsLieOnTheSectionLine)
{
    TFilesRoad r;
    TUndo& undo = *r.P.Project->OrizUndo;
    const int blocks = undo.BlockCount();
    // Rows before the first "*" are skipped. After each "*" comes a station, then rows of offset
    // and height. "Out" lies at 1600 on a 500 m road and is dropped with its point. "End" is 5 mm
    // past the end and is moved onto it; "Past" is 20 mm past and is dropped.
    r.Road->LoadFromAsciiGrdText("a header line\r\n*\r\n"
                                 "S1 1100\r\n-5 101.5\r\n# a comment\r\n\r\n5 102.5\r\n7\r\n*\r\n"
                                 "Out 2600\r\n1 50\r\n*\r\n"
                                 "End 1500.005\r\n2 70\r\n*\r\n"
                                 "Past 1500.02\r\n*\r\n",
                                 false, true, "g.grd");
    ASSERT_EQ(r.Road->DiaPlaceList.size(), 2u);
    const TDiaPlace& s1 = *r.Road->DiaPlaceList[0];
    EXPECT_EQ(s1.Name, "S1");
    EXPECT_DOUBLE_EQ(s1.KiloPos, 100);
    EXPECT_EQ(r.Road->DiaPlaceList[1]->Name, "End");
    EXPECT_NEAR(r.Road->DiaPlaceList[1]->KiloPos, 500, 1e-9);
    // The stations together make one undo step, not one each.
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    EXPECT_TRUE(r.Road->AutoDiaPlace);
    EXPECT_EQ(r.EpiklCalls, 1);
    // Three points: two of S1, none of the station off the road, one at the end.
    ASSERT_EQ(r.Ground.size(), 3u);
    // A point is named after its station plus a running number. The row "7" has no height and
    // gives no point, so it takes no number.
    EXPECT_EQ(r.Ground[0].Name, "S11");
    EXPECT_EQ(r.Ground[1].Name, "S12");
    EXPECT_EQ(r.Ground[2].Name, "End1");
    for (const TRoadGroundPoint& g : {r.Ground[0], r.Ground[1]}) {
        EXPECT_NEAR(std::hypot(g.X - s1.X, g.Y - s1.Y), 5, 1e-9) << g.Name;
        // The axis runs along x, so points on the section line share the station's X and differ in
        // Y.
        EXPECT_NEAR(g.X, s1.X, 1e-9) << "across the axis";
    }
    EXPECT_NEAR(r.Ground[0].Y, -r.Ground[1].Y, 1e-9) << "the two offsets on either side";
    EXPECT_LT(r.Ground[1].Y, s1.Y) << "a positive offset lies right of the eastward axis";
    EXPECT_DOUBLE_EQ(r.Ground[0].Z, 101.5);
    EXPECT_DOUBLE_EQ(r.Ground[2].Z, 70);
    // Without ground points the point lines are passed over.
    TFilesRoad q;
    // While q lives, its own lambda receives the terrain points, so points sent by mistake would
    // show in q.Ground.
    q.Road->LoadFromAsciiGrdText("*\r\nS1 1100\r\n-5 101.5\r\n*\r\n", false, false, "g.grd");
    EXPECT_EQ(q.Road->DiaPlaceList.size(), 1u);
    EXPECT_TRUE(q.Ground.empty());
}

TEST(GroundFile, AFileWithoutMarkerOrWithABadNumberAddsNothing)
{
    const std::string sep(1, CsvSeparator);
    // In a CSV file the marker needs a separator after it, as the last case has; a bare "*" does
    // not count there. "12OO" ends in two letters O, not zeros. The bad rows stand after good
    // ones, which must then have no effect.
    const struct {
        const char* What;
        bool Csv;
        std::string Text;
        const char* Says;
    } cases[] = {
        {"no marker", false, "S1 1100\r\n-5 101.5\r\n", "αναμενόμενη"},
        {"a blank marker in a CSV file", true, "*\r\nS1" + sep + "1100\r\n", "αναμενόμενη"},
        {"bad chainage", false, "*\r\nS1 1100\r\n*\r\nS2 12OO\r\n", " 4: "},
        {"bad height", false, "*\r\nS1 1100\r\n1 10\r\n-1 inf\r\n*\r\n", " 4: "},
        {"bad offset", true, "*" + sep + "\r\nS1" + sep + "1100\r\nq" + sep + "10\r\n", " 3: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TFilesRoad r;
        try {
            r.Road->LoadFromAsciiGrdText(c.Text, c.Csv, true, "bad.grd");
            ADD_FAILURE() << "read";
        } catch (const EVialtroError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.grd"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
        }
        // The good S1 row is not added either: the text is read to its end before the road gets a
        // station.
        EXPECT_TRUE(r.Road->DiaPlaceList.empty());
        EXPECT_TRUE(r.Ground.empty());
    }
}

TEST(StationTable, TheFixedTableKeeps154ColumnsAndMissingHeightsAndReadsBack)
{
    TFilesRoad r;
    // Code 0 supplies the design heights: 102.51 at 125.5 and 108 at 400.
    r.Diagrams->Points[0] = {{0, 100}, {500, 110}};
    // Ground rises from 90 by 1 in 100 and ends at x = 300. Station 125.5 gets 91.255; at 400 the
    // hook answers false, so its z must be ignored. Set after the fixture saved the old hooks, it
    // goes away with them.
    RoadHooks().GroundHeight = [](TRoad&, double x, double, double& z) {
        z = 90 + x / 100;
        return x < 300;
    };
    r.Road->AutoDiaPlace = false;
    for (double s : {0.0, 125.5, 400.0}) {
        TDiaPlace* d = r.Road->AddDiaPlace(s);
        ASSERT_NE(d, nullptr);
        // The sigma takes two bytes in UTF-8, so these names show whether columns are padded by
        // characters or by bytes.
        d->Name = s ? "Σ" + std::to_string(static_cast<int>(s)) : "A";
    }
    const std::string text = r.Road->AsciiDiaplacesText(false, "t.axs");
    ASSERT_EQ(text.substr(0, 3), Utf8ByteOrderMark);
    std::vector<std::string> lines;
    // Starts after the three bytes of the mark. The split needs \r\n after each line, the last one
    // included.
    for (size_t at = 3; at < text.size();) {
        const size_t eol = text.find("\r\n", at);
        lines.push_back(text.substr(at, eol - at));
        at = eol + 2;
    }
    // Six heading lines, the last a rule of 154 dashes, then one line for each of the three
    // stations.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Στοιχεία διατομών, αρχείο t.axs");
    EXPECT_EQ(lines[3].find('#'), std::string::npos) << "the context tag is not written";
    EXPECT_EQ(lines[5], std::string(154, '-'));
    for (size_t i = 6; i < 9; ++i)
        EXPECT_EQ(Utf8Length(lines[i]), 154u) << lines[i];
    // The name is right-aligned in 6 places, the chainage with the start kilometre in 10 and the
    // road's own chainage in 8.
    EXPECT_EQ(lines[6].substr(0, 24), "     A  1000.000   0.000");
    EXPECT_NE(lines[7].find("  1125.500 125.500"), std::string::npos) << lines[7];
    EXPECT_NE(lines[7].find("   91.255   102.510"), std::string::npos) << "ground, design: " << lines[7];
    // Missing ground is written as -98765.00 and does not stop the design height, 100 + 10 * 400 /
    // 500 = 108, from being written.
    EXPECT_NE(lines[8].find(" -98765.00   108.000"), std::string::npos) << "off the terrain: " << lines[8];
    EXPECT_EQ(lines[8].substr(lines[8].size() - 7), "      3");
    // What is written reads back into the same stations.
    TFilesRoad back;
    // The text goes in with its byte-order mark, so this reader has to step over it. The second
    // road also starts at 1000, so the chainages come back the same.
    back.Road->LoadFromAsciiDiaplacesText(text, false, "t.axs");
    ASSERT_EQ(back.Road->DiaPlaceList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Road->DiaPlaceList[i]->Name, r.Road->DiaPlaceList[i]->Name);
        EXPECT_NEAR(back.Road->DiaPlaceList[i]->KiloPos, r.Road->DiaPlaceList[i]->KiloPos, 1e-9);
    }
}

TEST(StationTable, CsvFieldsEndInSemicolonsAndTheOemSettingWritesDosGreekWithoutMark)
{
    TFilesRoad r;
    r.Road->AutoDiaPlace = false;
    r.Road->AddDiaPlace(100)->Name = "Σ1";
    const int savedOem = OemCharacterSet;
    const std::string csv = r.Road->AsciiDiaplacesText(true, "t.csv");
    // Ten bytes: three for the mark, one for "#" and two for each of the three Greek letters.
    EXPECT_EQ(csv.substr(0, 3 + 7), std::string(Utf8ByteOrderMark) + "#Στο");
    const size_t row = csv.rfind("Σ1;");
    ASSERT_NE(row, std::string::npos);
    // The 2 taken off the length is the closing \r\n, so the last character of the line is its
    // last separator.
    const std::string line = csv.substr(row, csv.size() - 2 - row);
    // Sixteen fields, each closed by a semicolon, the last one too.
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 16) << line;
    EXPECT_EQ(line.back(), ';');
    EXPECT_NE(line.find(";-98765.00;-98765.00;"), std::string::npos) << "no terrain, no profile: " << line;
    // The setting is global, so it is put back right after the one call that needs it, before a
    // check can fail.
    OemCharacterSet = 2;
    const std::string oem = r.Road->AsciiDiaplacesText(false, "t.axs");
    OemCharacterSet = savedOem;
    EXPECT_NE(oem.substr(0, 3), Utf8ByteOrderMark);
    // The DOS Greek set has one byte for a letter, so the eight-letter word fills eight bytes.
    EXPECT_EQ(oem.substr(0, 8), Utf8ToOem("Στοιχεία"));
    // The two-letter name gets four spaces in front, which keeps the same 6 places as in the UTF-8
    // table.
    EXPECT_NE(oem.find(std::string("    ") + Utf8ToOem("Σ1") + "  1100.000"), std::string::npos);
}
