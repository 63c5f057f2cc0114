// Reading a road polygon file: the curve values of each kind, values kept
// from the row before, comment rows and rows without coordinates, the CSV
// separator, a bad number refused before any vertex is made; and the test
// road that leaves no road set behind when its file gives no road.
#include "core/folders.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "document/manager.h"
#include "document/project.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "road/tests/plan_test_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace vialtro;

namespace {

using test_plan::TPlanProject;

// The cast is unchecked, so k must be the index of a transition: 0 or 2 in a KorClassic group, 0
// or 4 in a KorTwoClassic one.
double A(const TRoadPI& pi, int k) { return static_cast<const TKlothElement*>(pi.Element(k))->A; }
// The cast's result is used without a null test, so k must be the index of an arc: 1 in a
// KorClassic group, 1 or 3 in a KorTwoClassic one.
double R(const TRoadPI& pi, int k) { return dynamic_cast<const TGeneralCycleElement*>(pi.Element(k))->R; }

}  // namespace

TEST(RoadAsciiPoly, RowsGiveTheirKindsCurveValuesAndKeepEmptyValuesFromTheRowBefore)
{
    TPlanProject pp;
    TRoad& road = *pp.Plan().NewRoad(true);
    road.LoadFromASCIIPolyText("// Column 1: kind\r\n"
                               "# also a comment\r\n"
                               "\r\n"
                               "0,Start,0,0,\r\n"
                               "1,K1,500,100,50,300,60\r\n"
                               "x,K2,1000,0,,250,\r\n"       // no code: the kind stays; A1, A2 kept
                               "5,K3,1500,120,40,200,150,45\r\n"
                               "10,K4,2000,150,\r\n"
                               "1,NoPlace,,5,1,2,3\r\n"      // no X: nothing, but the kind is taken
                               "0,End,2500,0,\r\n",
                               false);
    // Of the ten rows, the two comments, the blank row and NoPlace give no vertex, which leaves
    // Start, K1, K2, K3, K4 and End.
    ASSERT_EQ(road.PICount(), 6);
    EXPECT_EQ(road.iPI(0)->KorType, KorNone);
    EXPECT_EQ(road.iPI(0)->TopLabel, "Start");
    const TRoadPI& k1 = *road.iPI(1);
    EXPECT_EQ(k1.KorType, KorClassic);
    EXPECT_EQ(k1.X, 500);
    EXPECT_EQ(k1.Y, 100);
    EXPECT_DOUBLE_EQ(A(k1, 0), 50);
    EXPECT_DOUBLE_EQ(R(k1, 1), 300);
    EXPECT_DOUBLE_EQ(A(k1, 2), 60);
    // The arc takes the shifts its transitions were completed with.
    EXPECT_GT(static_cast<const TCycleElement*>(k1.Element(1))->e1, 0);
    EXPECT_DOUBLE_EQ(static_cast<const TCycleElement*>(k1.Element(1))->e1,
                     static_cast<const TKlothElement*>(k1.Element(0))->e);
    // K2's code "x" is no number, so kind 1 of K1 stays. Its curve fields are empty, 250, empty:
    // the radius 300 gives way to 250, while 50 and 60 stay from K1.
    const TRoadPI& k2 = *road.iPI(2);
    EXPECT_EQ(k2.KorType, KorClassic);
    EXPECT_DOUBLE_EQ(A(k2, 0), 50);
    EXPECT_DOUBLE_EQ(R(k2, 1), 250);
    EXPECT_DOUBLE_EQ(A(k2, 2), 60);
    // Kind 5 takes four values, 40, 200, 150, 45, which land in elements 0, 1, 3 and 4; element 2,
    // between the two arcs, has no value of its own in the row.
    const TRoadPI& k3 = *road.iPI(3);
    EXPECT_EQ(k3.KorType, KorTwoClassic);
    EXPECT_DOUBLE_EQ(A(k3, 0), 40);
    EXPECT_DOUBLE_EQ(R(k3, 1), 200);
    EXPECT_DOUBLE_EQ(R(k3, 3), 150);
    EXPECT_DOUBLE_EQ(A(k3, 4), 45);
    EXPECT_EQ(road.iPI(4)->KorType, KorAuxiliary);
    // End has its own code 0, which replaces the kind 1 taken from the NoPlace row.
    EXPECT_EQ(road.iPI(5)->KorType, KorNone);
    EXPECT_EQ(road.iPI(5)->TopLabel, "End");
}

TEST(RoadAsciiPoly, CsvFileIsReadWithTheProgramsSeparator)
{
    TPlanProject pp;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vialtro_ascii_poly_test";
    std::filesystem::create_directories(dir);
    // LoadFromASCIIPoly gets a path and no format flag, so the file itself must tell that it is
    // CSV; the upper-case extension has to work too.
    const std::filesystem::path file = dir / "road.CSV";
    const std::string sep(1, CsvSeparator);
    {
        // The inner block closes the stream, so the rows are on disk before the road reads them.
        // Binary mode keeps each \r\n as written.
        std::ofstream out(file, std::ios::binary);
        out << "# header\r\n1" << sep << "A" << sep << "0" << sep << "0" << sep << "\r\n1" << sep << "B" << sep
            << "400" << sep << "50" << sep << "30" << sep << "120" << sep << "30\r\n";
    }
    TRoad& road = *pp.Plan().NewRoad(true);
    road.LoadFromASCIIPoly(file.string());
    ASSERT_EQ(road.PICount(), 2);
    EXPECT_EQ(road.iPI(1)->X, 400);
    EXPECT_DOUBLE_EQ(R(*road.iPI(1), 1), 120);
    std::filesystem::remove_all(dir);
}

TEST(RoadAsciiPoly, BadNumberIsRefusedWithItsLineBeforeAnyVertexIsMade)
{
    // The first row is good in each text and the second holds the bad value: an X with a letter
    // after its digits, then nan and inf among the curve values. The C library's number parsing
    // accepts nan and inf, so they need a refusal of their own.
    for (const char* text : {"1,A,0,0\r\n1,B,12x,5\r\n", "1,A,0,0\r\n1,B,5,5,nan,100,20\r\n",
                             "1,A,0,0\r\n1,B,5,5,1,100,inf\r\n"}) {
        SCOPED_TRACE(text);
        TPlanProject pp;
        TRoad& road = *pp.Plan().NewRoad(true);
        try {
            road.LoadFromASCIIPolyText(text, false);
            ADD_FAILURE() << "not refused";
        } catch (const EVialtroError& e) {
            // Matching just the line number between a space and a colon keeps the check free of
            // the message's wording.
            EXPECT_NE(std::string(e.what()).find(" 2: "), std::string::npos) << e.what();
        }
        // The good first row must not have become a vertex either, so the rows have to be checked
        // before the road is changed.
        EXPECT_EQ(road.PICount(), 0);
    }
}

TEST(RoadAsciiPoly, TestRoadWithoutARoadLeavesNoRoadSetBehind)
{
    // ProjectsFolder is global; it is put back at the end so that later tests find the value they
    // expect.
    const TPath saved = ProjectsFolder;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vialtro_test_oriz";
    std::filesystem::create_directories(dir / "TestProject");
    ProjectsFolder = dir;
    struct TCase {
        const char* Name;
        const char* Text;  // nothing: no file
        bool Road;
        bool Box;
    } cases[] = {
        {"one vertex", "1,A,0,0,\r\n", false, false},
        {"no file", nullptr, false, true},
        {"bad number", "1,A,0,0,\r\n1,B,1,?\r\n", false, true},
        {"three vertices", "1,A,0,0,\r\n1,B,400,60,0,300,0\r\n1,C,900,0,\r\n", true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::filesystem::path file = dir / "TestProject" / "RoadPoly.XYV";
        // The cases share one path, so the file of the case before must go, or "no file" would
        // find the one-vertex text.
        std::filesystem::remove(file);
        if (c.Text) {
            std::ofstream out(file, std::ios::binary);
            out << c.Text;
        }
        TPlanProject pp;
        // The folder after the project is made: making one may set it.
        ProjectsFolder = dir;
        // Counted after the project is made, so sets it may start with do not disturb the
        // comparison.
        const size_t sets = pp.Project->Manager->RoadSets.size();
        // TestOriz takes no arguments: it finds its file through ProjectsFolder and the fixed
        // names TestProject and RoadPoly.XYV.
        TRoad* road = pp.Plan().TestOriz();
        EXPECT_EQ(road != nullptr, c.Road);
        EXPECT_EQ(pp.Plan().Count(), c.Road ? 1 : 0);
        EXPECT_EQ(pp.Project->Manager->RoadSets.size(), sets + (c.Road ? 1 : 0));
        // A file with one vertex gives no road and no message, while a missing file and a bad
        // number each show one box.
        EXPECT_EQ(pp.Boxes.size(), c.Box ? 1u : 0u) << (pp.Boxes.empty() ? std::string() : pp.Boxes.front());
        if (road) {
            EXPECT_TRUE(road->Calculated);
            EXPECT_EQ(road->PICount(), 3);
        }
    }
    ProjectsFolder = saved;
    std::filesystem::remove_all(dir);
}
