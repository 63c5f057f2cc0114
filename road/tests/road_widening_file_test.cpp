// The widening file: written and read back the widenings of every line
// group come back, the hard-shoulder groups too in the blank-separated
// layout (after the six groups older readers stop at); a bad row refuses
// the whole file with its name and line and adds nothing; a read is one
// undo step.
#include "core/error.h"
#include "core/program_globals.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/plan_test_project.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

TRoad& NewTestRoad(test_plan::TPlanProject& p)
{
    TRoad& road = *p.Plan().NewRoad(true);
    test_road::PlainLineOptions(road);
    TRoadPI* a = road.NewPI();
    a->X = 0, a->Y = 0;
    test_road::ClothoidVertex(road, 600, 0, 400, 200);
    TRoadPI* c = road.NewPI();
    c->X = 1200, c->Y = 300;
    road.Calculate(true);
    road.GetRoadSet()->Options.StartKilometer = 1000;
    return road;
}

struct TRow {
    int32_t ParId;
    double Xth, Width, Length, R1, R2;
    int32_t Type;
    bool operator==(const TRow&) const = default;
};

std::vector<TRow> Rows(const TRoad& road)
{
    std::vector<TRow> out;
    for (const auto& d : road.DiaplatList)
        out.push_back({d->ParID, d->Xth(), d->Width(), d->Length(), d->R1(), d->R2(), d->DiaplType()});
    std::sort(out.begin(), out.end(), [](const TRow& a, const TRow& b) {
        return a.ParId != b.ParId ? a.ParId < b.ParId : a.Xth < b.Xth;
    });
    return out;
}

TEST(WideningFile, BothLayoutsGiveBackEveryGroupWithTheHardShoulderGroupsLast)
{
    test_plan::TPlanProject p;
    TRoad& road = NewTestRoad(p);
    road.NewDiaplat(-51, 100, 1.5, 40, 0, 0, 2, nullptr);
    road.NewDiaplat(51, 300, 0.75, 30, 0, 0, 2, nullptr);
    road.NewDiaplat(101, 500, 1.25, 50, 0, 0, 1, nullptr);
    road.NewDiaplat(-245, 700, 0.5, 20, 0, 0, 2, nullptr);
    road.DiaplatChanged();
    const std::vector<TRow> want = Rows(road);
    ASSERT_EQ(want.size(), 4u);
    for (bool csv : {false, true}) {
        const std::string text = road.AsciiDiaplatText(csv);
        const std::string zero = csv ? std::string("0") + CsvSeparator + "0" + CsvSeparator + "0" + CsvSeparator +
                                           "0" + CsvSeparator + "0" + CsvSeparator + "0\r\n"
                                     : "0 0 0 0 0 0\r\n";
        size_t zeros = 0;
        for (size_t at = text.find(zero); at != std::string::npos; at = text.find(zero, at + 1))
            ++zeros;
        EXPECT_EQ(zeros, 7u) << text;
        EXPECT_NE(text.find(csv ? "1100.000" : "1100.000 1140.000 0.000 0.000 1.500 2\r\n"), std::string::npos)
            << "chainages carry the start of the road set: " << text;
        test_plan::TPlanProject q;
        TRoad& back = NewTestRoad(q);
        back.LoadFromAsciiDiaplatText(text, csv, "w.wid");
        EXPECT_EQ(Rows(back), want) << (csv ? "CSV" : "blanks");
    }
}

TEST(WideningFile, ABadRowRefusesTheWholeFileNamingItAndItsLine)
{
    test_plan::TPlanProject p;
    TRoad& road = NewTestRoad(p);
    const int blocks = p.Project->OrizUndo->BlockCount();
    const std::string good = "1100 1140 0 0 1.5 2\r\n";
    struct TCase {
        const char* What;
        std::string Text;
        int Line;
    } cases[] = {
        {"a short row", good + "1200 1240 0 0\r\n", 2},
        {"a word", good + "1200 abc 0 0 1 2\r\n", 2},
        {"infinity", good + "1200 inf 0 0 1 2\r\n", 2},
        {"not a number", "nan 1240 0 0 1 2\r\n", 1},
        {"two blanks in a row", "1200  1240 0 0 1 2\r\n", 1},
        {"an end before its start", good + good + "1300 1200 0 0 1 2\r\n", 3},
        {"a byte-order mark", "\xEF\xBB\xBF" + good, 1},
        {"a type that is no integer", "1200 1240 0 0 1 2.5\r\n", 1},
    };
    for (const TCase& c : cases) {
        try {
            road.LoadFromAsciiDiaplatText(c.Text, false, "bad.wid");
            ADD_FAILURE() << c.What << " was read";
        } catch (const EVialtroError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("bad.wid"), std::string::npos) << c.What << ": " << m;
            EXPECT_NE(m.find(" " + std::to_string(c.Line) + ":"), std::string::npos) << c.What << ": " << m;
        }
        EXPECT_TRUE(road.DiaplatList.empty()) << c.What;
    }
    EXPECT_EQ(p.Project->OrizUndo->BlockCount(), blocks);
}

TEST(WideningFile, ZeroRowsMoveToTheNextGroupAndTheReadIsOneUndoStep)
{
    test_plan::TPlanProject p;
    TRoad& road = NewTestRoad(p);
    TUndo& undo = *p.Project->OrizUndo;
    const int blocks = undo.BlockCount();
    // Nothing for -51, 51, -250 and 250; one widening of 101; then the end.
    road.LoadFromAsciiDiaplatText("0 0 0 0 0 0\r\n0 0 0 0 0 0\r\n0 0 0 0 0 0\r\n0 0 0 0 0 0\r\n0 0 0 0 0 0\r\n"
                                  "1400 1450 0 0 1 2\r\n0 0 0 0 0 0\r\n",
                                  false, "g.wid");
    ASSERT_EQ(road.DiaplatList.size(), 1u);
    EXPECT_EQ(road.DiaplatList[0]->ParID, 101);
    EXPECT_DOUBLE_EQ(road.DiaplatList[0]->Xth(), 400);
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_TRUE(road.DiaplatList.empty());
}

}  // namespace
