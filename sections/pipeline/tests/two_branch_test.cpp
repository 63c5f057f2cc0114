// Sections of two branches computed from the default three-layer typical
// section switched to two branches: the pavement of each branch, the
// design line joined at the main axis, slopes on both sides and the
// closing of every layer into its area.
#include "core/translate.h"
#include "sections/pipeline/tests/section_fixture.h"
#include "sections/typical/typ_odostrosia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>

using namespace vialtro;
using namespace vialtro::test;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

struct GroundCase {
    const char* name;
    TPoints ground;
    int32_t left, right;
};

const GroundCase Grounds[] = {
    {"fill", {{-60, 95}, {60, 95}}, 1, 1},
    {"cut", {{-60, 103}, {60, 103}}, 0, 0},
    {"mixed", {{-60, 108}, {60, 92}}, 0, 1},
};

std::vector<std::string> Errors(const TypicalSectionFixture& f)
{
    std::vector<std::string> e;
    for (int32_t i = 0; i < f.set.Errors->Count(); ++i)
        if (f.set.Errors->Item(i)->Kind == secError)
            e.push_back(f.set.Errors->Item(i)->Msg.Mess);
    return e;
}

std::vector<const TCurve*> PavementCurves(const TDiatomh& d)
{
    std::vector<const TCurve*> v;
    for (const TCurve* c : d.Curves)
        if (c->fCode == 6)
            v.push_back(c);
    return v;
}

// The areas and the columns of a dump, without the curve ids.
std::string AreasAndColumns(const std::string& dump)
{
    static const std::regex ids(R"(curve -?[0-9]+)");
    const size_t at = dump.find("\narea ");
    return at == std::string::npos ? std::string() : std::regex_replace(dump.substr(at), ids, "curve #");
}

void MergeEveryLevel(TTypikh& typ)
{
    for (int32_t o = 0; o < typ.Odostrosies.Count(); ++o)
        for (int32_t l = 0; l < typ.Odostrosia(o)->Levels.Count(); ++l)
            typ.Odostrosia(o)->Level(l)->Eniaio = true;
}

}  // namespace

TEST(TwoBranchSection, SplitLevelsKeepALayerInEachBranchAndEveryLayerCloses)
{
    for (const GroundCase& k : Grounds) {
        SCOPED_TRACE(k.name);
        TypicalSectionFixture f(k.ground);
        f.MakeTwoBranches(10, 13.5);
        ASSERT_TRUE(f.Compute()) << ::testing::PrintToString(f.Messages());
        EXPECT_TRUE(Errors(f).empty()) << ::testing::PrintToString(f.Messages());
        EXPECT_EQ(f.dia->XomStateL, k.left);
        EXPECT_EQ(f.dia->XomStateR, k.right);
        EXPECT_TRUE(f.dia->DyoKladoi && f.dia->ManKladoi);

        // Four layers a branch (three levels and the shoulder), each on its
        // own side of the main axis, each closed into one area.
        std::map<int32_t, int32_t> perBranch;
        for (const TCurve* c : PavementCurves(*f.dia)) {
            ASSERT_TRUE(c->Klados == 1 || c->Klados == 2) << c->id;
            ++perBranch[c->Klados];
            for (int32_t i = 0; i < c->Count(); ++i)
                EXPECT_TRUE(c->Klados == 1 ? c->Point(i).X() < 0 : c->Point(i).X() > 0) << c->id << " " << i;
            int32_t areas = 0;
            for (const TEmbado* e : f.dia->Embada)
                if (e->CurveId == c->id) {
                    ++areas;
                    EXPECT_GT(e->Embado(), 0) << c->id;
                }
            EXPECT_EQ(areas, 1) << c->id;
        }
        EXPECT_EQ(perBranch[1], 4);
        EXPECT_EQ(perBranch[2], 4);

        // The design line runs from ground to ground through both branch
        // axes and meets itself once at the main axis.
        const TCurve& tex = *f.dia->Tex();
        ASSERT_GE(tex.Count(), 7);
        int32_t joints = 0;
        for (int32_t i = 0; i < tex.Count(); ++i)
            if (tex.Point(i).IsWhat == 2 && tex.Point(i).IsWhatSide == 3) {
                ++joints;
                EXPECT_NEAR(tex.Point(i).X(), 0, 1e-9);
            }
        EXPECT_EQ(joints, 1);
        double y = 0;
        int32_t idx = 0;
        for (const TSecPoint* p : {&tex.Point(0), &tex.Point(tex.Count() - 1)}) {
            ASSERT_TRUE(f.dia->Fys()->YatX(p->X(), y, idx, 0));
            EXPECT_NEAR(p->Y(), y - f.dia->FytDepth, 1e-6);
        }
        // A second computation gives the same areas and columns, but for the
        // new ids of the rebuilt curves.
        const std::string once = AreasAndColumns(DumpSection(*f.dia, true));
        ASSERT_TRUE(f.Compute());
        EXPECT_EQ(AreasAndColumns(DumpSection(*f.dia, true)), once);
    }
}

TEST(TwoBranchSection, MergedLevelsBecomeOneLayerAcrossTheMedianClosedBeforeTheShoulders)
{
    for (const GroundCase& k : Grounds) {
        SCOPED_TRACE(k.name);
        TypicalSectionFixture f(k.ground);
        f.MakeTwoBranches(10, 13.5);
        MergeEveryLevel(*f.typ);
        ASSERT_TRUE(f.Compute()) << ::testing::PrintToString(f.Messages());
        EXPECT_TRUE(Errors(f).empty()) << ::testing::PrintToString(f.Messages());
        std::map<int32_t, std::vector<const TCurve*>> byWork;
        for (const TCurve* c : PavementCurves(*f.dia))
            byWork[c->eCode()].push_back(c);
        // One curve for each merged level, crossing the main axis; the two
        // shoulders stay one on each side.
        int32_t shoulderOrder = 1 << 30;
        for (const TCurve* c : byWork[9])
            shoulderOrder = std::min(shoulderOrder, c->CalcOrder());
        EXPECT_EQ(byWork[9].size(), 2u);
        for (int32_t work : {22, 5, 6}) {
            ASSERT_EQ(byWork[work].size(), 1u) << work;
            const TCurve* c = byWork[work][0];
            EXPECT_TRUE(c->isMainStrosi);
            EXPECT_EQ(c->EniaiaIdx, -1);
            double lo = 1e9, hi = -1e9;
            for (int32_t i = 0; i < c->Count(); ++i) {
                lo = std::min(lo, c->Point(i).X());
                hi = std::max(hi, c->Point(i).X());
            }
            EXPECT_LT(lo, -10) << work;
            EXPECT_GT(hi, 10) << work;
            EXPECT_LT(c->CalcOrder(), shoulderOrder) << work;
        }
    }
}

TEST(TwoBranchSection, ACarriagewayNarrowerThanItsBranchOffsetFailsOnItsPoint)
{
    // The carriageway's edge is measured from the main axis: 3.5 m from it
    // lies inside the left branch whose axis is 10 m out, and the base
    // layer's point resting on the surface segment has nothing to meet.
    TypicalSectionFixture f(Grounds[0].ground);
    f.MakeTwoBranches(10, 3.5);
    for (int run = 0; run < 2; ++run) {
        EXPECT_FALSE(f.Compute());
        EXPECT_FALSE(f.dia->CalcOk);
        const std::vector<std::string> e = Errors(f);
        ASSERT_EQ(e.size(), 1u) << ::testing::PrintToString(f.Messages());
        EXPECT_NE(e[0].find(TranslateText("Λάθος ορισμός σημείου :")), std::string::npos) << e[0];
        EXPECT_NE(e[0].find(TranslateTextFmt("Οδ.: %s Γρ.:%s Σημ.:%s", {TranslateText("Επίχωμα"), "", "2"})),
                  std::string::npos)
            << e[0];
    }
}
