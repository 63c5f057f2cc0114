// Section stations from a section-station table: the fixed layout after its
// dash line (comments '-'), the CSV one (comments '#'), chainages less the
// road set's start, stations off the road left out, one undo step; a fixed
// table without its dash line or a chainage that is no number adds nothing
// and names the file.
#include "core/error.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/plan_test_project.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;

namespace {

// The road is a 500 m straight, calculated before StartKilometer is set to 1000, so table
// chainages from 1000 to 1500 are the ones that fall on it. The road is made in p's plan, so p
// must outlive the returned reference.
TRoad& StationRoad(test_plan::TPlanProject& p)
{
    TRoad& road = *p.Plan().NewRoad(true);
    test_road::PlainLineOptions(road);
    TRoadPI* a = road.NewPI();
    a->X = 0, a->Y = 0;
    TRoadPI* b = road.NewPI();
    b->X = 500, b->Y = 0;
    road.Calculate(true);
    road.GetRoadSet()->Options.StartKilometer = 1000;
    return road;
}

TEST(StationFile, BothLayoutsAddTheirStationsOnTheRoadInOneUndoStep)
{
    // Both texts hold the same three stations in different layouts. The fixed one adds a byte
    // order mark, blank lines, a comment between stations and extra trailing columns, none of
    // which may turn into a station.
    struct TCase {
        bool Csv;
        std::string Text;
    } cases[] = {
        {false, "\xEF\xBB\xBF" "Header\r\n \r\n \r\nA\r\nB\r\n" + std::string(154, '-') +
                    "\r\n   S1   1100.000   0.000 x\r\n- a comment\r\n\r\n   S2   1250.5 9\r\n   S3   2600 0\r\n"},
        {true, "#header\r\nS1;1100.000;0;\r\n#x\r\nS2;1250.5;\r\nS3;2600;\r\n"},
    };
    for (const TCase& c : cases) {
        test_plan::TPlanProject p;
        TRoad& road = StationRoad(p);
        // Switched off first, so that finding it on after the load shows that the load itself set
        // it.
        road.AutoDiaPlace = false;
        TUndo& undo = *p.Project->OrizUndo;
        // Counted after the road is built, so the difference measured later is the load's alone.
        const int blocks = undo.BlockCount();
        road.LoadFromAsciiDiaplacesText(c.Text, c.Csv, "s.axs");
        ASSERT_EQ(road.DiaPlaceList.size(), 2u) << "the station beyond the road is left out";
        EXPECT_EQ(road.DiaPlaceList[0]->Name, "S1");
        // The road set's start is taken off: 1100 - 1000 = 100, and 1250.5 - 1000 = 250.5. S3
        // would land at 2600 - 1000 = 1600, past the end at 500.
        EXPECT_DOUBLE_EQ(road.DiaPlaceList[0]->KiloPos, 100);
        EXPECT_EQ(road.DiaPlaceList[1]->Name, "S2");
        EXPECT_DOUBLE_EQ(road.DiaPlaceList[1]->KiloPos, 250.5);
        EXPECT_TRUE(road.AutoDiaPlace);
        EXPECT_EQ(undo.BlockCount(), blocks + 1);
        // One undo must empty the list, which shows that both stations went into the same block.
        ASSERT_TRUE(undo.UndoAction());
        EXPECT_TRUE(road.DiaPlaceList.empty());
    }
}

// The cases share one road, so each must leave the station list empty or the check of the next one
// means nothing. Three of them start with a readable S1, which must not survive the failure of a
// later part of the table.
TEST(StationFile, AFixedTableWithoutItsDashLineOrABadChainageAddsNothing)
{
    test_plan::TPlanProject p;
    TRoad& road = StationRoad(p);
    const std::string dash = std::string(154, '-') + "\r\n";
    // Says is a piece the message must contain. Where a chainage is unreadable, that is the
    // rejected text in brackets: "St a 1200" splits at its blank, so "a" stands where the chainage
    // is expected.
    struct TCase {
        const char* What;
        bool Csv;
        std::string Text;
        const char* Says;
    } cases[] = {
        {"no dash line", false, "S1 1100\r\nS2 1200\r\n", "αναμενόμενη"},
        {"a name with a blank", false, dash + "S1 1100\r\nSt a 1200\r\n", "(a)"},
        {"infinity", true, "S1;1100\r\nS2;inf\r\n", "(inf)"},
        {"a word", true, "S1;x1100\r\n", "(x1100)"},
    };
    for (const TCase& c : cases) {
        try {
            road.LoadFromAsciiDiaplacesText(c.Text, c.Csv, "bad.axs");
            // This failure does not end the test, so the remaining cases still run.
            ADD_FAILURE() << c.What << " was read";
        } catch (const EVialtroError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("bad.axs"), std::string::npos) << c.What << ": " << m;
            EXPECT_NE(m.find(c.Says), std::string::npos) << c.What << ": " << m;
        }
        EXPECT_TRUE(road.DiaPlaceList.empty()) << c.What;
    }
}

}  // namespace
