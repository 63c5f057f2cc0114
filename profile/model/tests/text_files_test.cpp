// The text files of the profile's lines: station and PI tables, fixed and
// CSV, the ".S02" form, their code pages, and reading them back.
#include "profile/model/lse.h"

#include "core/codepage.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "core/text_format.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse_poly_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// A profile of a project with its road set starting at 1000: stations 0,
// 50, 100, 150 with a ground line and a grade line of PIs 0, 70, 150.
struct TProfile {
    TProject Project;
    TLse Lse{&Project};
    TRoadSet* Set = nullptr;
    explicit TProfile(bool withGrade = true)
    {
        Set = Project.Manager->AddRoadSet(-1);
        Lse.SetRoadSetId(Set->Id);
        Set->Options.StartKilometer = 1000;
        TMhkoLine* ground = Lse.NewMLine();
        ground->Props.Name = "Έδαφος";
        const double xs[] = {0, 50, 100, 150};
        const double ys[] = {100, 101.25, 99.5, 102};
        const char* names[] = {"Α1", "Α2", "Α3", "Α4"};
        for (int i = 0; i < 4; ++i) {
            TSection* s = Lse.NewSection(-1);
            s->x = xs[i];
            s->Name = names[i];
            ground->Addpoint(-1, ys[i], i != 2);
        }
        if (withGrade) {
            TPolyLine* grade = Lse.NewPLine();
            grade->KoryfesProps.Name = "Ερυθρά";
            grade->Addpoint(-1, 0, 101);
            grade->Addpoint(-1, 70, 103.5);
            grade->Addpoint(-1, 150, 102.5);
            grade->PIList[1]->SetRadius(2000);
            grade->CalcAllPIs();
        }
    }
};

std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(bytes);
    while (std::getline(in, line)) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "line without CR LF";
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void ExpectGolden(const std::string& bytes, const char* name)
{
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "golden" / name;
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_TRUE(bytes == ReadFile(golden)) << name;
}

// Collects the messages shown instead of showing them.
struct TMessages {
    std::vector<std::string> Shown;
    TMessageBoxHandler Old;
    TMessages()
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 0;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Old); }
};

struct TSetting {
    int& Value;
    int Old;
    TSetting(int& value, int v) : Value(value), Old(value) { Value = v; }
    ~TSetting() { Value = Old; }
};

struct TSeparator {
    char Old = CsvSeparator;
    explicit TSeparator(char c) { CsvSeparator = c; }
    ~TSeparator() { CsvSeparator = Old; }
};

}  // namespace

TEST(ProfileTextFiles, GoldenTablesInTheAnsiCodePage)
{
    TSeparator separator(';');
    TProfile p;
    const std::string table = p.Lse.PolyFileBytes(0, TLse::lfTable);
    ExpectGolden(table, "grade_line_table.txt");
    const std::vector<std::string> lines = Lines(table);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], Utf8ToAnsi("Γραμμή  \"Ερυθρά\""));
    EXPECT_EQ(lines[1], Utf8ToAnsi("Χιλιομετρική θέση αρχής : 1000.000"));
    EXPECT_EQ(lines[3], std::string(114, '-'));
    EXPECT_EQ(lines[4].substr(0, 12), "          K0");
    ExpectGolden(p.Lse.PolyFileBytes(0, TLse::lfCsv), "grade_line_table.csv");
    ExpectGolden(p.Lse.MhkoFileBytes(0, TLse::lfTable), "ground_line_table.txt");
    ExpectGolden(p.Lse.MhkoFileBytes(0, TLse::lfCsv), "ground_line_table.csv");
    ExpectGolden(p.Lse.PolyFileBytes(0, TLse::lfS02), "grade_line.s02");
    EXPECT_EQ(Lines(p.Lse.MhkoFileBytes(0, TLse::lfTable))[3], std::string(97, '-'));
    TProfile bare(false);
    const std::vector<std::string> groundOnly = Lines(bare.Lse.MhkoFileBytes(0, TLse::lfTable));
    EXPECT_EQ(groundOnly[3], std::string(71, '-'));
    EXPECT_EQ(groundOnly[4], "          " + Utf8ToAnsi("Α1") +
                                 "         1000.000          100.000                1");
}

TEST(ProfileTextFiles, InterpolationPIsAreSkippedButCountedAndCloseStationsHaveNoSlope)
{
    TProfile p;
    TPolyLine& grade = *p.Lse.PLines[0];
    grade.Addpoint(2, 110, 103.0);
    grade.PIList[2]->isInterpolation = true;
    grade.Addpoint(-1, 151, 104);
    grade.CalcAllPIs();
    // The line's own spacing keeps PIs 0.001 apart; a line read from an old
    // file may hold them closer.
    grade.PIList[4]->x = 150.00001;
    const std::vector<std::string> lines = Lines(p.Lse.PolyFileBytes(0, TLse::lfTable));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4].substr(0, 12), "          K0");
    EXPECT_EQ(lines[5].substr(0, 12), "          K1");
    EXPECT_EQ(lines[6].substr(0, 12), "          K3");
    EXPECT_EQ(lines[7].substr(0, 12), "          K4");
    // K3's slope comes from the interpolation PI: (102.5 − 103) / 40.
    EXPECT_EQ(lines[6].substr(lines[6].size() - 16), "          -1.250");
    EXPECT_EQ(lines[7].substr(lines[7].size() - 16), "           0.000");
}

TEST(ProfileTextFiles, S02HasTheRadiusOnInnerLinesOnly)
{
    TProfile p;
    TPolyLine& grade = *p.Lse.PLines[0];
    grade.PIList[2]->SetXS(1250);
    grade.CalcAllPIs();
    const std::vector<std::string> lines = Lines(p.Lse.PolyFileBytes(0, TLse::lfS02));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1000.000 101.000");
    EXPECT_EQ(lines[1], "1070.000 103.500 2000.000");
    EXPECT_EQ(lines[2].substr(0, 9), "1250.000 ");
    while (grade.PIList.Count() > 1)
        grade.PIList.Delete(1);
    grade.CalcAllPIs();
    const std::vector<std::string> one = Lines(p.Lse.PolyFileBytes(0, TLse::lfS02));
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0], one[1]);
}

TEST(ProfileTextFiles, OemSettingWritesTablesInCodePage737ButNeverS02AndReadsThemBack)
{
    TSetting oem(OemCharacterSet, 2);
    TProfile p;
    const std::vector<std::string> lines = Lines(p.Lse.PolyFileBytes(0, TLse::lfTable));
    EXPECT_EQ(lines[0], Utf8ToOem("Γραμμή  \"Ερυθρά\""));
    EXPECT_NE(lines[0], Utf8ToAnsi("Γραμμή  \"Ερυθρά\""));
    EXPECT_EQ(p.Lse.PolyFileBytes(0, TLse::lfS02), [] {
        TSetting ansi(OemCharacterSet, 0);
        return TProfile().Lse.PolyFileBytes(0, TLse::lfS02);
    }());
    // An OEM file is read in its own code page: the name comes back.
    const std::string bytes = p.Lse.PolyFileBytes(0, TLse::lfTable);
    ASSERT_TRUE(p.Lse.LoadPolyFromBytes(bytes, TLse::lfTable, -1));
    EXPECT_EQ(p.Lse.PLines[1]->KoryfesProps.Name, "Ερυθρά Νέα");
    TProfile q;
    const std::string groundBytes = q.Lse.MhkoFileBytes(0, TLse::lfTable);
    TProject project;
    TLse fresh(&project);
    ASSERT_TRUE(fresh.LoadMhkoFromBytes(groundBytes, TLse::lfTable, -1));
    EXPECT_EQ(fresh.Sections[0]->Name, "Α1");
}

TEST(ProfileTextFiles, GroundTableRoundTripsIntoANewProfileWithItsStartChainage)
{
    TProfile p;
    const fs::path file = fs::temp_directory_path() / "vialtro-profile-ground.txt";
    ASSERT_TRUE(p.Lse.SaveMhkoToFile(file.string(), 0));
    TProject project;
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    set->Options.StartKilometer = 5;
    TLse fresh(&project);
    fresh.SetRoadSetId(set->Id);
    ASSERT_TRUE(fresh.LoadMhkoFromFile(file.string(), -1));
    fs::remove(file);
    EXPECT_DOUBLE_EQ(set->Options.StartKilometer, 1000);
    ASSERT_EQ(fresh.Sections.Count(), 4);
    ASSERT_EQ(fresh.MLines.Count(), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fresh.Sections[i]->Name, p.Lse.Sections[i]->Name);
        EXPECT_DOUBLE_EQ(fresh.Sections[i]->x, p.Lse.Sections[i]->x);
        EXPECT_DOUBLE_EQ(fresh.MLines[0]->Points[i]->y, p.Lse.MLines[0]->Points[i]->y);
    }
}

TEST(ProfileTextFiles, CsvStatesItsStartChainageInItsMarkedHeader)
{
    // The old reader set the start chainage to 0 for every CSV file; a CSV
    // file states it in its marked header line, so it is kept.
    TSeparator separator(';');
    TProfile p;
    const std::string bytes = p.Lse.MhkoFileBytes(0, TLse::lfCsv);
    TProject project;
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    TLse fresh(&project);
    fresh.SetRoadSetId(set->Id);
    ASSERT_TRUE(fresh.LoadMhkoFromBytes(bytes, TLse::lfCsv, -1));
    EXPECT_DOUBLE_EQ(set->Options.StartKilometer, 1000);
    EXPECT_DOUBLE_EQ(fresh.Sections[3]->x, 150);
    // A file without the line leaves the start chainage alone, data or not.
    set->Options.StartKilometer = 7;
    TLse other(&project);
    other.SetRoadSetId(set->Id);
    ASSERT_TRUE(other.LoadMhkoFromBytes("Σ1;10;100\r\nΣ2;20;101\r\n", TLse::lfCsv, -1));
    EXPECT_DOUBLE_EQ(set->Options.StartKilometer, 7);
    EXPECT_DOUBLE_EQ(other.Sections[1]->x, 13);
    TMessages messages;
    EXPECT_FALSE(other.LoadMhkoFromBytes(Utf8ToAnsi("Χιλιομετρική θέση αρχής : 50\r\nno dashes\r\n"), TLse::lfTable, 0));
    EXPECT_DOUBLE_EQ(set->Options.StartKilometer, 7);
    ASSERT_EQ(messages.Shown.size(), 1u);
}

// A road's stations come from its plan: the current ground line takes a
// file of the same stations (its names and heights), and a file of another
// road's stations (one 0.25 m past the end, one between two stations) is
// refused with its count and first chainage, the profile untouched. It used
// to take the file's stations in place of the road's.
TEST(ProfileTextFiles, AGroundFileOfOtherStationsIsRefusedAndOneOfTheRoadsStationsIsTaken)
{
    TProfile p;
    p.Lse.CurrentMhko = 0;
    const auto stations = [&p] {
        std::vector<std::pair<std::string, double>> out;
        for (int64_t i = 0; i < p.Lse.Sections.Count(); ++i)
            out.emplace_back(p.Lse.Sections[i]->Name, p.Lse.Sections[i]->x);
        return out;
    };
    const auto before = stations();
    for (const std::string& bytes : {std::string("---\r\nB1 1000 1\r\nB2 1050 2\r\nB3 1100 3\r\nEA 1150.25 4\r\n"),
                                     std::string("---\r\nB1 1000 1\r\nB2 1025 2\r\nB3 1100 3\r\nB4 1150 4\r\n")}) {
        TMessages messages;
        EXPECT_FALSE(p.Lse.LoadMhkoFromBytes(bytes, TLse::lfTable, 0));
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_NE(messages.Shown[0].find("1 από τις 4"), std::string::npos) << messages.Shown[0];
        EXPECT_EQ(stations(), before);
        EXPECT_DOUBLE_EQ(p.Lse.MLines[0]->Points[0]->y, 100);
    }
    TMessages messages;
    ASSERT_TRUE(p.Lse.LoadMhkoFromBytes("---\r\nB1 1000 1\r\nB2 1050 2\r\nB3 1100 3\r\nB4 1150.0004 4\r\n",
                                        TLse::lfTable, 0));
    EXPECT_TRUE(messages.Shown.empty());
    ASSERT_EQ(p.Lse.Sections.Count(), 4);
    EXPECT_EQ(p.Lse.Sections[3]->Name, "B4");
    EXPECT_DOUBLE_EQ(p.Lse.MLines[0]->Points[3]->y, 4);
}

TEST(ProfileTextFiles, DecimalCommaAndSpacedNames)
{
    TProject project;
    TLse lse(&project);
    ASSERT_TRUE(lse.LoadMhkoFromBytes(Utf8ToAnsi("---\r\nA 0 100\r\nB 12,5 101,25\r\nΣ 2 20 102\r\n"), TLse::lfTable, -1));
    ASSERT_EQ(lse.Sections.Count(), 3);
    EXPECT_DOUBLE_EQ(lse.Sections[1]->x, 12.5);
    EXPECT_DOUBLE_EQ(lse.MLines[0]->Points[1]->y, 101.25);
    // "Σ 2 20 102": the name is split, the chainage is the second word.
    EXPECT_EQ(lse.Sections[2]->Name, "Σ");
    EXPECT_DOUBLE_EQ(lse.Sections[2]->x, 2);
}

TEST(ProfileTextFiles, MatchedGroundPointsGoToTheStationTheyMatch)
{
    // Points went in file order whichever station matched; each now goes to
    // its station, and a station nothing matches gets an invalid point.
    TProfile p;
    TMhkoLine* second = p.Lse.NewMLine();
    for (int i = 0; i < 4; ++i)
        second->Addpoint(-1, 0, true);
    p.Lse.CurrentMhko = 0;
    const std::string bytes = "---\r\nA 1100 5\r\nB 1000 6\r\nC 1150 7\r\nD 1050.01 8\r\n";
    ASSERT_TRUE(p.Lse.LoadMhkoFromBytes(bytes, TLse::lfTable, 1));
    const TMhkoLine& line = *p.Lse.MLines[1];
    ASSERT_EQ(line.Points.Count(), 4);
    EXPECT_DOUBLE_EQ(line.Points[0]->y, 6);
    EXPECT_FALSE(line.Points[1]->Valid);
    EXPECT_DOUBLE_EQ(line.Points[1]->y, -98765);
    EXPECT_DOUBLE_EQ(line.Points[2]->y, 5);
    EXPECT_DOUBLE_EQ(line.Points[3]->y, 7);
    // A wrong number of rows changes nothing and creates no line.
    TMessages messages;
    EXPECT_FALSE(p.Lse.LoadMhkoFromBytes("---\r\nA 1000 1\r\n", TLse::lfTable, -1));
    EXPECT_EQ(p.Lse.MLines.Count(), 2);
    EXPECT_EQ(messages.Shown.size(), 1u);
}

TEST(ProfileTextFiles, PITableAndS02ReadIntoGradeLines)
{
    TProfile p;
    const std::string table = p.Lse.PolyFileBytes(0, TLse::lfTable);
    ASSERT_TRUE(p.Lse.LoadPolyFromBytes(table, TLse::lfTable, -1));
    ASSERT_EQ(p.Lse.PLines.Count(), 2);
    const TPolyLine& copy = *p.Lse.PLines[1];
    EXPECT_EQ(copy.KoryfesProps.Name, "Ερυθρά Νέα");
    ASSERT_EQ(copy.PIList.Count(), 3);
    EXPECT_DOUBLE_EQ(copy.PIList[1]->x, 70);
    EXPECT_DOUBLE_EQ(copy.PIList[1]->Radius(), 2000);
    ASSERT_TRUE(p.Lse.LoadPolyFromBytes("1000 100\r\n1080 104 1500\r\n\r\n1150 101\r\n", TLse::lfS02, 0));
    const TPolyLine& s02 = *p.Lse.PLines[0];
    ASSERT_EQ(s02.PIList.Count(), 3);
    EXPECT_DOUBLE_EQ(s02.PIList[1]->x, 80);
    EXPECT_DOUBLE_EQ(s02.PIList[1]->Radius(), 1500);
    EXPECT_EQ(s02.KoryfesProps.Name, "");
    // Bad lines are skipped; a file of nothing but bad lines changes nothing.
    EXPECT_FALSE(p.Lse.LoadPolyFromBytes("x y\r\nnan 3\r\ninf 4 5\r\n", TLse::lfS02, 0));
    EXPECT_EQ(p.Lse.PLines[0]->PIList.Count(), 3);
}

// A grade line read from a file whose curve does not fit its tangents
// (R 20,000 at (150, 103) between +-2 %, sides of 150 m): it arrived as it
// was, the stations it overran without a grade elevation. It takes the
// largest radius that fits, 150.03 / tan(atan 0.02) to the centimetre
// below, and the user is told of K1 and both radii; a file whose curves fit
// says nothing.
TEST(ProfileTextFiles, AGradeLineReadWithACurveTooLongForItsTangentsIsFittedAndSaysSo)
{
    TProfile p;
    TMessages messages;
    ASSERT_TRUE(p.Lse.LoadPolyFromBytes("1000 100\r\n1150 103 20000\r\n1300 100\r\n", TLse::lfS02, 0));
    const TPolyLine& line = *p.Lse.PLines[0];
    ASSERT_EQ(line.PIList.Count(), 3);
    const double hand = std::floor(std::hypot(150.0, 3.0) / 0.02 * 100) / 100;
    EXPECT_NEAR(line.PIList[1]->Radius(), hand, 0.02);
    EXPECT_LE(line.PIList[1]->Radius(), hand);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_NE(messages.Shown[0].find("κορυφής K1 "), std::string::npos) << messages.Shown[0];
    EXPECT_NE(messages.Shown[0].find("20000.00 σε " + FixedDecimalsText(line.PIList[1]->Radius(), 2)),
              std::string::npos)
        << messages.Shown[0];
    for (double x = 0; x <= 300; x += 1) {
        double y = 0;
        EXPECT_GE(const_cast<TPolyLine&>(line).Curve.YatX(x, y), 0) << x;
    }
    ASSERT_TRUE(p.Lse.LoadPolyFromBytes("1000 100\r\n1150 103 2000\r\n1300 100\r\n", TLse::lfS02, 0));
    EXPECT_EQ(p.Lse.PLines[0]->PIList[1]->Radius(), 2000);
    EXPECT_EQ(messages.Shown.size(), 1u);
}

// A file's two neighbouring curves, R 20,000 at 1100 and 1200 between
// grades of +-2 % on sides of hypot(100, 2) = 100.02 m: K1 was removed and
// K2 kept at 5,000.99. They share the middle side as the hand fit does,
// 50.01 m each, R 2,500.49 to the centimetre below, and both are named.
TEST(ProfileTextFiles, TwoNeighbouringCurvesTooLongReadFromAFileShareTheirSide)
{
    TProfile p;
    TMessages messages;
    ASSERT_TRUE(p.Lse.LoadPolyFromBytes("1000 100\r\n1100 102 20000\r\n1200 100 20000\r\n1300 102\r\n",
                                        TLse::lfS02, 0));
    const TPolyLine& line = *p.Lse.PLines[0];
    ASSERT_EQ(line.PIList.Count(), 4);
    for (const int k : {1, 2}) {
        EXPECT_NEAR(line.PIList[k]->Radius(), 2500.49, 1e-9) << k;
        EXPECT_TRUE(line.PIList[k]->OkL && line.PIList[k]->OkR) << k;
    }
    ASSERT_EQ(messages.Shown.size(), 1u);
    for (const char* k : {"κορυφής K1 ", "κορυφής K2 "})
        EXPECT_NE(messages.Shown[0].find(std::string(k) + "δεν χωράει ανάμεσα στις γειτονικές της: η ακτίνα της "
                                                        "μειώθηκε από 20000.00 σε 2500.49"),
                  std::string::npos)
            << messages.Shown[0];
}

TEST(ProfileTextFiles, WritersReportABadIndexAndAnEmptyLine)
{
    TProfile p;
    EXPECT_TRUE(p.Lse.PolyFileBytes(3, TLse::lfTable).empty());
    EXPECT_TRUE(p.Lse.PolyFileBytes(-1, TLse::lfS02).empty());
    EXPECT_TRUE(p.Lse.MhkoFileBytes(1, TLse::lfTable).empty());
    EXPECT_FALSE(p.Lse.SaveMhkoToFile((fs::temp_directory_path() / "vialtro-never.txt").string(), 9));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "vialtro-never.txt"));
    EXPECT_FALSE(p.Lse.LoadMhkoFromBytes("---\r\nA 0 1\r\n", TLse::lfTable, 5));
}

// A station knows no profile: a chainage given or asked for is its station
// plus the road's start kilometre (here 1000), read from the profile.
TEST(ProfileTextFiles, ChainagesOfStationsAddTheRoadsStartKilometre)
{
    TProfile p(false);
    TMhkoLine* ground = p.Lse.MLines[0];
    ASSERT_NE(p.Lse.AddSecMhkoPoint(true, ground, 1025, 7), nullptr);
    ASSERT_EQ(p.Lse.Sections.Count(), 5);
    EXPECT_EQ(p.Lse.Sections[1]->x, 25);
    EXPECT_EQ(ground->Points[1]->y, 7);
    EXPECT_EQ(p.Lse.AddSecMhkoPoint(true, ground, 1050.0003, 1), nullptr);  // station 50 is there
    EXPECT_EQ(ground->GetPointXS(1), 1025);
    ground->SetPointXS(1, 1030);
    EXPECT_EQ(p.Lse.Sections[1]->x, 30);
    ground->SetPointXS(1, 900);  // no further than the chainage of station 0
    EXPECT_EQ(p.Lse.Sections[1]->x, 0);
    p.Lse.RemoveSecMhkoPoint(1050.0);
    ASSERT_EQ(p.Lse.Sections.Count(), 4);
    EXPECT_EQ(p.Lse.Sections[2]->x, 100);
    EXPECT_EQ(ground->Points.Count(), 4);
}
